/*
 * Answers HTTP requests from a table of scripted replies, with one Session holding the state of a
 * connection. readNext collects bytes until head and body are complete, then respond picks the
 * answer by path, records the request, wakes waiting callers and sends the bytes when the
 * session's timer expires. The answer table and the request record are shared with the calling
 * threads under mutex_. Requests that cannot be parsed or are too large get a 400 and are not
 * recorded.
 */
#include "http_service.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <sstream>

#include <asio/steady_timer.hpp>
#include <asio/write.hpp>

#include "scenario.h"

namespace fake_controller {

namespace {

constexpr size_t kMaxHead = 64 * 1024;
// A larger announced body is refused as soon as the head is parsed, without waiting for the body.
constexpr size_t kMaxBody = 1024 * 1024;

std::string lower(std::string text)
{
    // The character goes in as unsigned char because tolower is undefined for negative values
    // other than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string trim(const std::string &text)
{
    const size_t first = text.find_first_not_of(" \t");
    // A text of blanks only must end here: substr with npos as its start would throw.
    if (first == std::string::npos) {
        return std::string();
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

const char *reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        // Any other status still needs a phrase, so 418 goes out as "418 Status".
        return "Status";
    }
}

// Parses the request head (up to and without the blank line); false when it
// is not a request line followed by header fields.
bool parseHead(const std::string &head, HttpRequestRecord &request)
{
    std::istringstream lines(head);
    std::string line;
    if (!std::getline(lines, line)) {
        return false;
    }
    // getline cuts at the line feed and leaves the carriage return of each line end behind.
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    std::istringstream first(line);
    std::string version;
    // Fails with fewer than three words. Only the "HTTP/" prefix is checked, so HTTP/1.0 passes as
    // well.
    if (!(first >> request.method >> request.target >> version) || version.compare(0, 5, "HTTP/") != 0) {
        return false;
    }
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // The first colon divides the field, so a value may hold more of them: "Host:
        // localhost:8080" is stored as "host" with "localhost:8080". A field name that is sent
        // twice keeps the later value.
        const size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0) {
            return false;
        }
        request.headers[lower(trim(line.substr(0, colon)))] = trim(line.substr(colon + 1));
    }
    return true;
}

}  // namespace

HttpAnswer HttpAnswer::json(const nlohmann::json &body, int status)
{
    HttpAnswer answer;
    answer.status = status;
    answer.body = body.dump();
    return answer;
}

HttpAnswer HttpAnswer::text(std::string body, int status)
{
    HttpAnswer answer;
    answer.status = status;
    answer.body = std::move(body);
    answer.contentType = "text/plain";
    return answer;
}

HttpAnswer HttpAnswer::hanging()
{
    HttpAnswer answer;
    answer.hang = true;
    return answer;
}

HttpAnswer HttpAnswer::fromJson(const nlohmann::json &value)
{
    using scenario::member;
    scenario::object(value, "");
    HttpAnswer answer;
    // "json" wins when both forms are given. Status, delay and hang are laid over the result
    // afterwards, so {"body": "x", "status": 503} is a plain text 503.
    if (value.contains("json")) {
        answer = json(value.at("json"));
    } else if (value.contains("body")) {
        answer = text(scenario::as<std::string>(value.at("body"), "body"));
    }
    answer.status = member(value, "status", answer.status);
    answer.delay = std::chrono::milliseconds(member(value, "delay_ms", int(answer.delay.count())));
    answer.hang = member(value, "hang", answer.hang);
    return answer;
}

// State of one connection. The pending read and timer handlers hold shared pointers to it, so it
// outlives the call that started them.
struct HttpService::Session
{
    explicit Session(asio::ip::tcp::socket s) : socket(std::move(s)), timer(socket.get_executor()) {}

    asio::ip::tcp::socket socket;
    asio::steady_timer timer;
    std::array<char, 4096> buffer{};
    // Holds the head at first; once that is parsed and cut off, the body starts at its first byte.
    std::string received;
    bool headDone = false;
    HttpRequestRecord request;
    size_t bodySize = 0;
    bool responded = false;
};

// host_ is declared last, so the mutex and the tables already exist when it is built and its
// callback can first run.
HttpService::HttpService(const std::string &address, uint16_t port)
    : host_(address, port, [this](const std::shared_ptr<Session> &session) { readNext(session); })
{
}

HttpService::~HttpService() = default;

void HttpService::on(const std::string &path, HttpAnswer answer)
{
    std::lock_guard<std::mutex> lock(mutex_);
    answers_.insert_or_assign(path, std::move(answer));
}

std::vector<HttpRequestRecord> HttpService::requests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

size_t HttpService::requestCount(const std::string &path) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return size_t(std::count_if(requests_.begin(), requests_.end(), [&](const HttpRequestRecord &request) {
        // Without a '?' find gives npos and the whole target is compared; "/api/health?x=1" counts
        // for "/api/health".
        return request.target.substr(0, request.target.find('?')) == path;
    }));
}

bool HttpService::waitForRequests(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    // The condition is tested before waiting, so requests that are already in return true at once;
    // a timeout returns false. The mutex is released during the wait, which lets respond add to
    // the list.
    return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

// Starts a single read; the handler calls this method again for as long as more input is wanted.
void HttpService::readNext(const std::shared_ptr<Session> &session)
{
    session->socket.async_read_some(
        asio::buffer(session->buffer), [this, session](const asio::error_code &error, size_t n) {
            // The end of the stream arrives as an error too. Cancelling the timer makes a delayed
            // answer that is still pending give up.
            if (error) {
                asio::error_code ignored;
                session->timer.cancel(ignored);
                session->socket.close(ignored);
                return;
            }
            if (session->responded) {
                readNext(session);  // one request per connection: the rest is ignored
                return;
            }
            session->received.append(session->buffer.data(), n);
            if (!session->headDone) {
                // Searches all bytes received so far, since the blank line may be split over two
                // reads.
                const size_t end = session->received.find("\r\n\r\n");
                if (end == std::string::npos) {
                    if (session->received.size() > kMaxHead) {
                        session->responded = true;
                        respond(session, HttpRequestRecord{});
                        return;
                    }
                    readNext(session);
                    return;
                }
                session->headDone = true;
                // The size is tested again because the read that passes the limit may also bring
                // the blank line.
                const bool parsed = end <= kMaxHead && parseHead(session->received.substr(0, end), session->request);
                session->received.erase(0, end + 4);
                const auto field = session->request.headers.find("content-length");
                const std::string length = field != session->request.headers.end() ? field->second : "";
                bool sized = true;
                // stoul throws for text that is no number and for one out of range; both lead to
                // the 400 below.
                try {
                    session->bodySize = length.empty() ? 0 : std::stoul(length);
                } catch (const std::exception &) {
                    sized = false;
                }
                if (!parsed || !sized || session->bodySize > kMaxBody) {
                    session->responded = true;
                    // An empty record, not the half-filled one, is passed on: respond takes an
                    // empty method as the sign of a bad request.
                    respond(session, HttpRequestRecord{});
                    return;
                }
            }
            // With a Content-Length of 10 and 4 bytes here, another read follows; headDone keeps
            // the head from being parsed again.
            if (session->received.size() < session->bodySize) {
                readNext(session);
                return;
            }
            session->request.body = session->received.substr(0, session->bodySize);
            session->responded = true;
            respond(session, session->request);
            // Keeps a read pending so that the client's close is noticed while the answer is
            // delayed or hanging.
            readNext(session);
        });
}

void HttpService::respond(const std::shared_ptr<Session> &session, HttpRequestRecord request)
{
    HttpAnswer answer;
    if (request.method.empty()) {
        answer = HttpAnswer::text("bad request", 400);
    } else {
        // The path is copied out first because the request is moved into the record below.
        // Requests answered with 404 are recorded as well.
        const std::string path = request.target.substr(0, request.target.find('?'));
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = answers_.find(path);
        answer = found != answers_.end() ? found->second : HttpAnswer::text("no such path", 404);
        requests_.push_back(std::move(request));
    }
    changed_.notify_all();
    // Comes after the recording and the wake-up, so a hanging request can still be waited for and
    // counted.
    if (answer.hang) {
        return;
    }
    std::string bytes = "HTTP/1.1 " + std::to_string(answer.status) + " " + reason(answer.status) + "\r\n" +
                        "Content-Type: " + answer.contentType + "\r\n" +
                        "Content-Length: " + std::to_string(answer.body.size()) + "\r\n" +
                        "Connection: close\r\n\r\n" + answer.body;
    // The timer handler shares ownership of the bytes, as this function returns before they are
    // written.
    auto out = std::make_shared<std::string>(std::move(bytes));
    session->timer.expires_after(answer.delay);
    session->timer.async_wait([session, out](const asio::error_code &error) {
        if (error) {
            return;
        }
        asio::error_code ignored;
        asio::write(session->socket, asio::buffer(*out), ignored);
        // Closes only the sending side, which tells the client that the answer is complete.
        session->socket.shutdown(asio::socket_base::shutdown_send, ignored);
    });
}

}  // namespace fake_controller
