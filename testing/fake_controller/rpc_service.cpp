/*
 * Serves JSON-RPC and a few plain-text handshake messages in frames over TCP and, if a path is
 * set, over a local socket. One thread runs io_; each accepted connection becomes a session that
 * reads frames, records them and answers them in turn. plan() settles the reply and its bytes from
 * scripts, handlers and built-in answers, and the session carries out the delay, splitting, close
 * or reset. Callers change replies and read counts from other threads, so that state is guarded by
 * mutex_, while sockets and timers are used on the io thread.
 */
#include "rpc_service.h"

#include <array>
#include <bitset>
#include <cstdio>
#include <cstdlib>
#include <future>

#include <asio/ip/tcp.hpp>
#include <asio/local/stream_protocol.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/write.hpp>

#include "rpc_frames.h"
#include "scenario.h"
#include "tcp_listener.h"

namespace fake_controller {

using nlohmann::json;

namespace {

// plan() looks for these marks before it tries to parse JSON, and uses them as method names for
// scripted replies.
const std::string kLogin = "__login__";
const std::string kLogging = "__enable_server_logging__";
const std::string kShutdown = "__tp_shutdown__";

bool startsWith(const std::string &text, const std::string &prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

std::string setting(const char *name, const char *fallback)
{
    const char *value = std::getenv(name);
    return value ? value : fallback;
}

// Returns at least one element, and a trailing newline adds an empty last one, so a text of two
// terminated lines gives three.
std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        out.push_back(text.substr(start, end - start));
    }
    out.push_back(text.substr(start));
    return out;
}

ReplyId replyIdFromText(const std::string &text)
{
    if (text == "wrong") {
        return ReplyId::Wrong;
    }
    if (text == "null") {
        return ReplyId::Null;
    }
    if (text == "missing") {
        return ReplyId::Missing;
    }
    // Unrecognised text, including a misspelling, also means the request's own id.
    return ReplyId::Same;
}

}  // namespace

RpcReply RpcReply::withResult(json result)
{
    RpcReply reply;
    reply.kind = Kind::Result;
    reply.result = std::move(result);
    return reply;
}

RpcReply RpcReply::withError(int code, std::string message)
{
    RpcReply reply;
    reply.kind = Kind::Error;
    reply.errorCode = code;
    reply.errorMessage = std::move(message);
    return reply;
}

RpcReply RpcReply::withError(int code, std::string message, json data)
{
    RpcReply reply = withError(code, std::move(message));
    reply.errorData = std::move(data);
    return reply;
}

RpcReply RpcReply::rawText(std::string payload)
{
    RpcReply reply;
    reply.kind = Kind::Raw;
    reply.raw = std::move(payload);
    return reply;
}

RpcReply RpcReply::noReply()
{
    RpcReply reply;
    reply.kind = Kind::NoReply;
    return reply;
}

RpcReply RpcReply::closeConnection()
{
    RpcReply reply;
    reply.kind = Kind::Close;
    return reply;
}

RpcReply RpcReply::resetConnection()
{
    RpcReply reply;
    reply.kind = Kind::Reset;
    return reply;
}

// Turns one scenario object into a reply. If several kinds are given, the first in the order
// error, raw, no_reply, close, reset, result wins; an object with none of them yields a null
// result. The id and transport settings are read for whichever kind was chosen.
RpcReply RpcReply::fromJson(const json &value)
{
    using scenario::member;
    scenario::object(value, "");
    RpcReply reply;
    if (value.contains("error")) {
        const json &error = scenario::object(value.at("error"), "error");
        try {
            const auto code = scenario::required<int>(error, "code");
            const auto message = scenario::required<std::string>(error, "message");
            reply = error.contains("data") ? withError(code, message, error.at("data")) : withError(code, message);
        } catch (const ScenarioError &e) {
            throw e.under("error");
        }
    } else if (value.contains("raw")) {
        reply = rawText(scenario::as<std::string>(value.at("raw"), "raw"));
    } else if (member(value, "no_reply", false)) {
        reply = noReply();
    } else if (member(value, "close", false)) {
        reply = closeConnection();
    } else if (member(value, "reset", false)) {
        reply = resetConnection();
    } else {
        reply = withResult(value.value("result", json()));
    }
    reply.id = replyIdFromText(member(value, "id", std::string("same")));
    reply.delay = std::chrono::milliseconds(member(value, "delay_ms", 0));
    reply.splitEvery = member(value, "split_every", size_t(0));
    reply.bytesBefore = member(value, "garbage_before", std::string());
    reply.bytesAfter = member(value, "garbage_after", std::string());
    reply.framesBefore = member(value, "frames_before", std::vector<std::string>());
    return reply;
}

// Members left out keep the defaults of a fresh RpcServiceOptions. Replies go into the caller's
// map, not into the options, and replace an entry of the same method name.
RpcServiceOptions RpcServiceOptions::fromJson(const json &value, std::map<std::string, RpcReply> &methods)
{
    using scenario::member;
    scenario::object(value, "");
    RpcServiceOptions options;
    options.address = member(value, "address", options.address);
    options.port = member(value, "port", options.port);
    options.socketPath = member(value, "socket", options.socketPath);
    options.versionCode = member(value, "version", options.versionCode);
    options.robots = member(value, "robots", options.robots);
    options.axes = member(value, "axes", options.axes);
    options.user = member(value, "user", options.user);
    options.password = member(value, "password", options.password);
    if (value.contains("methods")) {
        for (const auto &item : scenario::object(value.at("methods"), "methods").items()) {
            try {
                methods[item.key()] = RpcReply::fromJson(item.value());
            } catch (const ScenarioError &e) {
                throw e.under("\"" + item.key() + "\"").under("methods");  // quoted: names hold dots
            }
        }
    }
    return options;
}

// Writes, for each byte of head, password and tail, the number of its one bits. The counts run
// from 0 to 8, so the digest has one digit per byte: the bytes of "abc" contribute 3, 3 and 4.
std::string RpcService::expectedDigest(const std::string &password)
{
    const std::string text = setting("ZORV_RPC_LOGIN_HEAD", "kovo-rpc-login-head!") + password +
                             setting("ZORV_RPC_LOGIN_TAIL", "kovo-rpc-login-tail-0123456789abcdefghijklmnopqrst");
    std::string digest;
    for (unsigned char c : text) {
        digest += std::to_string(std::bitset<8>(c).count());
    }
    return digest;
}

// ---------------------------------------------------------------------------

struct RpcService::Session : std::enable_shared_from_this<Session>
{
    explicit Session(RpcService &owner) : service(owner), timer(owner.io_) {}
    virtual ~Session() = default;
    virtual void start() = 0;
    virtual void close() = 0;

    RpcService &service;
    asio::steady_timer timer;  // delays and the gaps of split replies, one at a time
    RpcFrameReader reader;
    std::deque<std::string> pending;
    // Set from taking a request until it is answered; meanwhile further requests wait in pending.
    // This also keeps the one timer from serving two replies at once.
    bool busy = false;
};

// The part of a session that depends on the socket type. The asynchronous handlers hold self, so
// the session outlives the operations still outstanding.
template <class Socket>
struct RpcService::SessionOn : RpcService::Session
{
    SessionOn(RpcService &owner, Socket s) : Session(owner), socket(std::move(s)) {}

    void start() override
    {
        // Without reading, the connection stays open and unanswered; the entry made by track()
        // then keeps the session alive, as no handler does.
        if (service.options_.readRequests) {
            read();
        }
    }

    // Errors are ignored because the client may already be gone. Cancelling the timer aborts a
    // waiting delay or split gap, whose handler then does nothing.
    void close() override
    {
        asio::error_code ignored;
        socket.shutdown(asio::socket_base::shutdown_both, ignored);
        socket.close(ignored);
        timer.cancel();
    }

    void read()
    {
        auto self = shared_from_this();
        socket.async_read_some(asio::buffer(buffer), [this, self](const asio::error_code &error, size_t n) {
            if (error) {
                close();
                return;
            }
            reader.feed(buffer.data(), n);
            std::string payload;
            while (reader.next(payload)) {
                // Recorded on arrival, so received() can list requests that are still waiting for
                // an answer or never get one.
                service.record(payload);
                pending.push_back(payload);
            }
            // A broken stream ends the connection before processNext() runs, so complete requests
            // from the same chunk are recorded but not answered.
            if (reader.broken()) {
                close();
                return;
            }
            processNext();
            // Reading goes on while a reply is delayed, so later requests still queue up and a
            // close by the client is noticed.
            read();
        });
    }

    // Requests are answered one after the other, in arrival order.
    void processNext()
    {
        if (busy || pending.empty() || !socket.is_open()) {
            return;
        }
        busy = true;
        const std::string payload = std::move(pending.front());
        pending.pop_front();
        auto bytes = std::make_shared<std::string>();
        // The reply is settled here, before any delay: a queued once() reply is used up and
        // handlers have run by now, so later changes affect only later requests.
        const RpcReply reply = service.plan(payload, *bytes);
        auto self = shared_from_this();
        auto act = [this, self, kind = reply.kind, bytes, piece = reply.splitEvery]() {
            if (kind == RpcReply::Kind::NoReply) {
                // Nothing is sent and replied() is not called, so waitForReplies() does not count
                // this request.
                busy = false;
                processNext();
            } else if (kind == RpcReply::Kind::Close) {
                close();
            } else if (kind == RpcReply::Kind::Reset) {
                asio::error_code ignored;
                // A linger time of 0 makes close() drop unsent data and send a TCP reset instead
                // of the normal end of stream.
                socket.set_option(asio::socket_base::linger(true, 0), ignored);
                socket.close(ignored);
                timer.cancel();
            } else {
                send(bytes, 0, piece);
            }
        };
        if (reply.delay.count() > 0) {
            timer.expires_after(reply.delay);
            timer.async_wait([act](const asio::error_code &error) {
                if (!error) {
                    act();
                }
            });
        } else {
            act();
        }
    }

    // Writes one piece per call and continues with the rest 20 ms after it is written; a piece of
    // 0 means the whole reply. Ten bytes with piece 4 go out as 4, 4 and 2. The handlers hold the
    // shared string, which must live until the last write completes.
    void send(const std::shared_ptr<std::string> &bytes, size_t offset, size_t piece)
    {
        const size_t n = piece ? std::min(piece, bytes->size() - offset) : bytes->size() - offset;
        auto self = shared_from_this();
        asio::async_write(socket, asio::buffer(bytes->data() + offset, n),
                          [this, self, bytes, offset, n, piece](const asio::error_code &error, size_t) {
                              if (error) {
                                  close();
                                  return;
                              }
                              const size_t next = offset + n;
                              if (next < bytes->size()) {
                                  timer.expires_after(std::chrono::milliseconds(20));
                                  timer.async_wait([this, self, bytes, next, piece](const asio::error_code &e) {
                                      if (!e) {
                                          send(bytes, next, piece);
                                      }
                                  });
                                  return;
                              }
                              // Cleared only after the last piece, so replies cannot interleave,
                              // and before processNext(), which would otherwise return at once.
                              busy = false;
                              service.replied();
                              processNext();
                          });
    }

    std::shared_ptr<SessionOn> shared_from_this()
    {
        return std::static_pointer_cast<SessionOn>(Session::shared_from_this());
    }

    Socket socket;
    std::array<char, 4096> buffer{};
};

struct RpcService::Listeners
{
    explicit Listeners(asio::io_context &io) : tcp(io), local(io) {}
    asio::ip::tcp::acceptor tcp;
    asio::local::stream_protocol::acceptor local;
};

// Both listeners are set up before the thread starts, so a bind failure on the local socket is
// thrown while no thread is running yet.
RpcService::RpcService(RpcServiceOptions options)
    : options_(std::move(options)), listeners_(std::make_unique<Listeners>(io_))
{
    using asio::ip::tcp;
    port_ = listenOn(listeners_->tcp, options_.address, options_.port);
    acceptLoop(listeners_->tcp, [this](tcp::socket s) {
        asio::error_code ignored;
        // Without TCP_NODELAY the system could hold back small writes and merge the pieces of a
        // split reply.
        s.set_option(tcp::no_delay(true), ignored);
        auto session = std::make_shared<SessionOn<tcp::socket>>(*this, std::move(s));
        track(session);
        session->start();
    });

    if (!options_.socketPath.empty()) {
        using asio::local::stream_protocol;
        // A socket file left at this path would make bind fail with the address in use.
        std::remove(options_.socketPath.c_str());
        listeners_->local.open(stream_protocol());
        listeners_->local.bind(stream_protocol::endpoint(options_.socketPath));
        listeners_->local.listen();
        acceptLoop(listeners_->local, [this](stream_protocol::socket s) {
            auto session = std::make_shared<SessionOn<stream_protocol::socket>>(*this, std::move(s));
            track(session);
            session->start();
        });
    }

    thread_ = std::thread([this] { io_.run(); });
}

// The join comes before the teardown so that no handler runs while listeners_ is destroyed; the
// acceptors must go before io_, which they refer to.
RpcService::~RpcService()
{
    io_.stop();
    thread_.join();
    listeners_.reset();
    if (!options_.socketPath.empty()) {
        std::remove(options_.socketPath.c_str());
    }
}

void RpcService::on(const std::string &method, RpcReply reply)
{
    std::lock_guard<std::mutex> lock(mutex_);
    replies_[method] = std::move(reply);
}

void RpcService::once(const std::string &method, RpcReply reply)
{
    std::lock_guard<std::mutex> lock(mutex_);
    onceReplies_[method].push_back(std::move(reply));
}

void RpcService::setHandler(Handler handler)
{
    std::lock_guard<std::mutex> lock(mutex_);
    handler_ = std::move(handler);
}

void RpcService::handle(const std::string &method, RpcHandler handler)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Wrapped to the general handler's signature, dropping the method name, so computed() can ask
    // both kinds in the same way.
    handlers_[method] = [handler = std::move(handler)](const std::string &, const json &params) {
        return std::optional<RpcReply>(handler(params));
    };
}

void RpcService::setVersionCode(int code)
{
    std::lock_guard<std::mutex> lock(mutex_);
    options_.versionCode = code;
}

std::vector<std::string> RpcService::received() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return std::vector<std::string>(received_.begin(), received_.end());
}

bool RpcService::waitForRequests(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    // Uses the running count, as received_ keeps only the latest kKeptRequests and its size would
    // stop growing.
    return changed_.wait_for(lock, timeout, [&] { return receivedCount_ >= count; });
}

std::set<std::string> RpcService::unknownMethods() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return unknownMethods_;
}

size_t RpcService::connections() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return accepted_;
}

// Closes the sessions on the io thread, where their sockets are used, and waits up to 5 seconds
// for that. Call it from another thread: inside a handler the posted work could not start until
// the wait had expired. The listeners stay open, so clients can connect again.
void RpcService::closeConnections()
{
    // Shared with the posted task, which may still set it after the wait has timed out.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    asio::post(io_, [this, done] {
        std::vector<std::shared_ptr<Session>> sessions;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Copied so that close() runs without mutex_ held.
            sessions = sessions_;
        }
        for (auto &session : sessions) {
            session->close();
        }
        done->set_value();
    });
    finished.wait_for(std::chrono::seconds(5));
}

void RpcService::record(const std::string &payload)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (received_.size() == kKeptRequests) {
            received_.pop_front();
        }
        received_.push_back(payload);
        ++receivedCount_;
    }
    changed_.notify_all();
}

bool RpcService::waitForReplies(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return repliesSent_ >= count; });
}

void RpcService::replied()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++repliesSent_;
    }
    changed_.notify_all();
}

void RpcService::track(const std::shared_ptr<Session> &session)
{
    std::lock_guard<std::mutex> lock(mutex_);
    ++accepted_;
    sessions_.push_back(session);
}

// Replies queued by once() are used up first, in order; after them the standing reply of on()
// applies and is copied, so it can serve again.
std::optional<RpcReply> RpcService::scripted(const std::string &method)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto queued = onceReplies_.find(method);
    if (queued != onceReplies_.end() && !queued->second.empty()) {
        RpcReply reply = std::move(queued->second.front());
        queued->second.pop_front();
        return reply;
    }
    auto it = replies_.find(method);
    if (it != replies_.end()) {
        return it->second;
    }
    return std::nullopt;
}

// The answer of the general handler (JSON-RPC objects only), else of the
// method's own; none when neither is set or the general one passes. A handler
// that throws answers -32603.
std::optional<RpcReply> RpcService::computed(const std::string &method, const json &request)
{
    // value() throws on anything but an object, so a batch or a bare value gets null params.
    const json params = request.is_object() ? request.value("params", json()) : json();
    const auto ask = [&](const Handler &handler) -> std::optional<RpcReply> {
        if (!handler) {
            return std::nullopt;
        }
        try {
            return handler(method, params);
        } catch (const std::exception &e) {
            return RpcReply::withError(-32603, e.what());
        }
    };
    std::optional<RpcReply> reply;
    if (request.is_object()) {
        Handler general;
        {
            // The handler is copied under mutex_ and called without it, so it may itself call on()
            // or once() without a deadlock.
            std::lock_guard<std::mutex> lock(mutex_);
            general = handler_;
        }
        reply = ask(general);
    }
    if (!reply) {
        Handler own;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            const auto it = handlers_.find(method);
            if (it != handlers_.end()) {
                own = it->second;
            }
        }
        reply = ask(own);
    }
    return reply;
}

// Chooses the reply for one payload and composes the bytes to send. A scripted reply comes before
// handlers and these before the built-in answers, so a script can override even a login. Handshake
// texts skip the handlers, and a payload that does not parse skips scripts and handlers alike.
RpcReply RpcService::plan(const std::string &payload, std::string &bytes)
{
    json id;  // null unless the request has one
    std::string method;
    std::optional<RpcReply> reply;

    if (startsWith(payload, kLogin)) {
        method = kLogin;
        reply = scripted(method);
        if (!reply) {
            const std::vector<std::string> fields = lines(payload);
            // The first line must match in full, since the prefix test also lets a longer word
            // through. The fourth line must exist but is not compared; with no user configured,
            // any login of this shape succeeds.
            bool accepted = fields.size() >= 4 && fields[0] == kLogin;
            if (accepted && !options_.user.empty()) {
                accepted = fields[1] == options_.user && fields[2] == expectedDigest(options_.password);
            }
            reply = RpcReply::rawText(kLogin + (accepted ? "\nSUCCEED" : "\nFAILED"));
        }
    } else if (startsWith(payload, kLogging) || startsWith(payload, kShutdown)) {
        method = startsWith(payload, kLogging) ? kLogging : kShutdown;
        reply = scripted(method);
        if (!reply) {
            reply = RpcReply::rawText(method + "\nOK");
        }
    } else {
        json request;
        try {
            request = json::parse(payload);
        } catch (const json::parse_error &) {
            reply = RpcReply::withError(-32700, "Parse error");
        }
        if (!reply) {
            if (request.is_object()) {
                id = request.value("id", json());
                if (request.contains("method") && request["method"].is_string()) {
                    method = request["method"].get<std::string>();
                }
            }
            // A request without a string method, such as a batch, is looked up under the empty
            // name.
            reply = scripted(method);
        }
        if (!reply) {
            reply = computed(method, request);
        }
        if (!reply) {
            std::lock_guard<std::mutex> lock(mutex_);
            if (method == "SystemInfo.getInterfaceVersionCode") {
                reply = RpcReply::withResult(options_.versionCode);
            } else if (method == "getRobotNames") {
                reply = RpcReply::withResult(options_.robots);
            } else if (method == "getAxisNames") {
                reply = RpcReply::withResult(options_.axes);
            } else {
                // The cap bounds the set; once it is full, further names get the same error but
                // are not noted.
                if (unknownMethods_.size() < kKeptRequests) {
                    unknownMethods_.insert(method);
                }
                reply = RpcReply::withError(-32601, "Method not found");
            }
        }
    }

    // bytesBefore and bytesAfter go out unframed, while each of framesBefore gets its own header.
    // For NoReply, Close and Reset the session sends none of this.
    bytes = reply->bytesBefore;
    for (const std::string &frame : reply->framesBefore) {
        bytes += rpcFrame(frame);
    }
    if (reply->kind == RpcReply::Kind::Raw) {
        bytes += rpcFrame(reply->raw);
    } else if (reply->kind == RpcReply::Kind::Result || reply->kind == RpcReply::Kind::Error) {
        json body = json::object();
        body["jsonrpc"] = "2.0";
        switch (reply->id) {
        case ReplyId::Same:
            body["id"] = id;
            break;
        case ReplyId::Wrong:
            // A string id is used without its quotes, other types by their JSON text: abc gives
            // wrong-abc and 7 gives wrong-7.
            body["id"] = "wrong-" + (id.is_string() ? id.get<std::string>() : id.dump());
            break;
        case ReplyId::Null:
            body["id"] = nullptr;
            break;
        case ReplyId::Missing:
            break;
        }
        if (reply->kind == RpcReply::Kind::Result) {
            body["result"] = reply->result;
        } else {
            json error = {{"code", reply->errorCode}, {"message", reply->errorMessage}};
            if (reply->errorData) {
                error["data"] = *reply->errorData;
            }
            body["error"] = error;
        }
        bytes += rpcFrame(body.dump());
    }
    bytes += reply->bytesAfter;
    return *reply;
}

}  // namespace fake_controller
