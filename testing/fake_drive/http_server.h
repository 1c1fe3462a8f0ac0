#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tls_identity.h"

namespace kovo::testing {

struct HttpRequest {
    std::string method;
    std::string target;  // as sent: path and query, still encoded
    std::string path;    // decoded
    std::vector<std::pair<std::string, std::string>> query;  // decoded, in order
    std::map<std::string, std::string> headers;              // names in lower case
    std::string body;    // kept when at most kKeptBodyLimit bytes
    std::uint64_t bodySize = 0;
    std::string bodyMd5Hex;
    double bodySeconds = 0;  // from the first body byte awaited to the last read

    static constexpr std::uint64_t kKeptBodyLimit = 1 << 20;

    std::string header(const std::string& lowerName) const;
    std::optional<std::string> queryValue(const std::string& name) const;
};

struct HttpResponse {
    int status = 200;
    // The server adds content-length (and connection: close when it closes);
    // an observer sees the fields as sent.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    bool drop = false;  // close the connection instead of answering
    bool stall = false;  // never answer; wait until the client gives up
    // With drop or stall from a precheck: the body bytes read before that.
    std::uint64_t bodyBytesFirst = 0;
    // No content-length: the body ends where the server closes the connection.
    bool untilClose = false;
};

// A small HTTP/1.1 server over TLS on 127.0.0.1, ephemeral port, one thread
// per connection, keep-alive, "Expect: 100-continue". Bodies need a
// Content-Length and are streamed through an MD5 digest, so large uploads are
// never held in memory. Listening before the constructor returns.
class HttpServer {
public:
    // Sees the request line and header fields before any body byte is read;
    // an answer rejects the request (a client that waits for 100 Continue then
    // sends no body, and the connection is closed). An answer that drops or
    // stalls is carried out once its bodyBytesFirst have been read.
    using Precheck = std::function<std::optional<HttpResponse>(const HttpRequest&)>;
    using Handler = std::function<HttpResponse(const HttpRequest&)>;
    // Sees each request with the answer it got.
    using Observer = std::function<void(const HttpRequest&, const HttpResponse&)>;

    HttpServer(Precheck precheck, Handler handler, Observer observer);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    std::uint16_t port() const { return port_; }
    const std::string& caFile() const { return identity_.caFile(); }

    static std::string percentDecode(const std::string& text);

private:
    struct Connection {
        int fd = -1;
        std::thread thread;
        std::atomic<bool> done{false};
    };

    void acceptLoop();
    void serve(Connection& connection);
    // Waits until the client closes the connection or the server stops.
    void awaitClose(const Connection& connection);

    TlsIdentity identity_;
    Precheck precheck_;
    Handler handler_;
    Observer observer_;
    int listen_fd_ = -1;
    int wake_pipe_[2] = {-1, -1};
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::list<std::unique_ptr<Connection>> connections_;
    std::thread accept_thread_;
};

}  // namespace kovo::testing
