/*
 * Serves a fixed text query over TCP and lets a test choose how the answer arrives or fails to.
 * The host hands each new connection to readNext, which records what comes in and keeps one read
 * pending until the connection ends. When the recorded bytes begin with the full request, answer
 * takes a copy of the current reply and sends it through the session's timer. One mutex guards the
 * reply, the request texts and the closed count, which callers share with the I/O handlers.
 */
#include "plugin_service.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <asio/steady_timer.hpp>
#include <asio/write.hpp>

#include "scenario.h"

namespace fake_controller {

using nlohmann::json;

PluginReply PluginReply::plugins(const json &object)
{
    return raw(object.dump());
}

PluginReply PluginReply::raw(std::string bytes)
{
    PluginReply reply;
    reply.bytes = std::move(bytes);
    return reply;
}

PluginReply PluginReply::silent()
{
    PluginReply reply;
    reply.kind = Kind::Silent;
    return reply;
}

PluginReply PluginReply::close()
{
    PluginReply reply;
    reply.kind = Kind::Close;
    return reply;
}

// The first form present wins, in the order plugins, raw, silent, close; with none of them the
// reply is an answer of no bytes. The timing members are read last because each form replaces the
// whole reply and would discard them.
PluginReply PluginReply::fromJson(const json &value)
{
    using scenario::member;
    scenario::object(value, "");
    PluginReply reply;
    if (value.contains("plugins")) {
        reply = plugins(scenario::object(value.at("plugins"), "plugins"));
    } else if (value.contains("raw")) {
        reply = raw(scenario::as<std::string>(value.at("raw"), "raw"));
    } else if (member(value, "silent", false)) {
        reply = silent();
    } else if (member(value, "close", false)) {
        reply = close();
    }
    reply.delay = std::chrono::milliseconds(member(value, "delay_ms", int(reply.delay.count())));
    reply.firstPart = member(value, "first_part", reply.firstPart);
    reply.restAfter = std::chrono::milliseconds(member(value, "rest_after_ms", int(reply.restAfter.count())));
    return reply;
}

// The handlers capture the session by shared pointer, so its buffer, socket and timer outlive the
// operations using them.
struct PluginService::Session
{
    explicit Session(asio::ip::tcp::socket s) : socket(std::move(s)), timer(socket.get_executor()) {}

    asio::ip::tcp::socket socket;
    asio::steady_timer timer;
    std::array<char, 4096> buffer{};
    std::string request;  // under the service's mutex
    bool answered = false;
};

PluginService::PluginService(const std::string &address, uint16_t port)
    : reply_(PluginReply::plugins(json{{"zorv_marlu", "1.8.2"}, {"io_panel", "0.4.0"}})),
      host_(address, port, [this](const std::shared_ptr<Session> &session) {
          changed_.notify_all();
          readNext(session);
      })
{
}

PluginService::~PluginService() = default;

void PluginService::setReply(PluginReply reply)
{
    std::lock_guard<std::mutex> lock(mutex_);
    reply_ = std::move(reply);
}

// The session list is fetched before the mutex is taken, so the host is not called with it held.
std::vector<std::string> PluginService::requests() const
{
    const auto sessions = host_.sessions();
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> texts;
    for (const auto &session : sessions) {
        texts.push_back(session->request);
    }
    return texts;
}

size_t PluginService::connections() const
{
    return host_.count();
}

// The count is a total since construction, not since this call: to wait for a second closing, pass
// 2. False means the timeout passed first.
bool PluginService::waitForClosed(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return closed_ >= count; });
}

// Reads until the client closes, recording every byte; the answer goes out
// once the request is complete.
void PluginService::readNext(const std::shared_ptr<Session> &session)
{
    session->socket.async_read_some(asio::buffer(session->buffer), [this, session](const asio::error_code &error,
                                                                                    size_t n) {
        bool complete = false;
        bool wrong = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            session->request.append(session->buffer.data(), n);
            // Compares only as much as has arrived, since a request may come in pieces. "list"
            // compares 4 bytes, matches and waits for more; "lisp" is wrong at once; "list
            // plugins" plus a line end compares 12 bytes and is complete.
            const size_t have = std::min(session->request.size(), std::strlen(kRequest));
            wrong = session->request.compare(0, have, kRequest, have) != 0;
            complete = !wrong && have == std::strlen(kRequest) && !session->answered;
            if (complete) {
                session->answered = true;
            }
            // Counted under the lock so that a thread in waitForClosed cannot miss the change.
            if (error) {
                ++closed_;
            }
        }
        if (error) {
            changed_.notify_all();
            asio::error_code ignored;
            session->timer.cancel(ignored);
            session->socket.close(ignored);
            return;
        }
        if (wrong && !session->answered) {
            asio::error_code ignored;
            // Shutting down rather than closing makes the next read end with an error, and that
            // path does the counting and the close.
            session->socket.shutdown(asio::socket_base::shutdown_both, ignored);
        } else if (complete) {
            answer(session);
        }
        readNext(session);
    });
}

// The reply is copied when the request completes, so a later setReply does not alter an answer
// still waiting for its delay.
void PluginService::answer(const std::shared_ptr<Session> &session)
{
    PluginReply reply;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        reply = reply_;
    }
    if (reply.kind == PluginReply::Kind::Silent) {
        return;
    }
    session->timer.expires_after(reply.delay);
    session->timer.async_wait([session, reply](const asio::error_code &error) {
        if (error) {
            return;
        }
        asio::error_code ignored;
        if (reply.kind == PluginReply::Kind::Close) {
            session->socket.shutdown(asio::socket_base::shutdown_both, ignored);
            return;
        }
        // With 10 bytes, a firstPart of 4 sends 4 and later 6; 0, or 10 and above, sends
        // everything at once.
        const size_t first =
            reply.firstPart > 0 && reply.firstPart < reply.bytes.size() ? reply.firstPart : reply.bytes.size();
        // Shared with the second wait, because this handler's own reply may be gone when that wait
        // ends.
        auto rest = std::make_shared<std::string>(reply.bytes.substr(first));
        asio::write(session->socket, asio::buffer(reply.bytes.data(), first), ignored);
        if (rest->empty()) {
            return;
        }
        session->timer.expires_after(reply.restAfter);
        session->timer.async_wait([session, rest](const asio::error_code &error) {
            if (!error) {
                asio::error_code ignored;
                asio::write(session->socket, asio::buffer(*rest), ignored);
            }
        });
    });
}

}  // namespace fake_controller
