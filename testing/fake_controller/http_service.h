#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tcp_listener.h"

namespace fake_controller {

/// What the HTTP service answers on one path.
struct HttpAnswer
{
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    /// Before the answer goes out.
    std::chrono::milliseconds delay{0};
    /// Reads the request and never answers; the connection stays open until
    /// the client gives up or the service ends.
    bool hang = false;

    static HttpAnswer json(const nlohmann::json &body, int status = 200);
    static HttpAnswer text(std::string body, int status = 200);
    static HttpAnswer hanging();

    /// Scenario form: {"status": 200, "json": value | "body": "text",
    /// "delay_ms": 0, "hang": false}. A member of the wrong type throws
    /// ScenarioError naming it.
    static HttpAnswer fromJson(const nlohmann::json &value);
};

/// One request as the service received it.
struct HttpRequestRecord
{
    std::string method;
    std::string target;  ///< as sent: path and query
    std::map<std::string, std::string> headers;  ///< names in lower case
    std::string body;
};

/// A plain HTTP/1.1 service as a controller's web services run it: one
/// request per connection (the answer says "Connection: close"), answers by
/// path (the target without its query); a path without an answer gets 404.
/// Requests whose head is larger than 64 KiB or malformed get 400. Listening
/// before the constructor returns.
class HttpService
{
public:
    /// Port 0: chosen by the system, see port(). std::system_error when the
    /// address cannot be bound.
    HttpService(const std::string &address, uint16_t port);
    ~HttpService();

    HttpService(const HttpService &) = delete;
    HttpService &operator=(const HttpService &) = delete;

    uint16_t port() const { return host_.port(); }

    /// The answer to every following request for `path` ("/api/health").
    void on(const std::string &path, HttpAnswer answer);

    /// Every request received, in arrival order.
    std::vector<HttpRequestRecord> requests() const;
    /// How many requests asked for `path`.
    size_t requestCount(const std::string &path) const;
    /// Waits until at least `count` requests have arrived in all.
    bool waitForRequests(size_t count, std::chrono::milliseconds timeout) const;

private:
    struct Session;

    void readNext(const std::shared_ptr<Session> &session);
    void respond(const std::shared_ptr<Session> &session, HttpRequestRecord request);

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<std::string, HttpAnswer> answers_;
    std::vector<HttpRequestRecord> requests_;
    SessionHost<Session> host_;  // last: its thread stops first
};

}  // namespace fake_controller
