/*
 * Runs a small HTTP/1.1 server over TLS on a loopback port, with one accepting thread and one
 * thread per connection. For each request a connection thread reads and parses the head, asks
 * precheck_, reads and hashes the body, asks handler_, reports to observer_ and writes the answer.
 * The callbacks steer the connection through flags in their HttpResponse: drop and stall leave the
 * client without an answer, and untilClose marks the end of the body by closing. For shutdown,
 * stopping_ and a wake pipe end the accepting thread first, and then the sockets are shut down to
 * release the others.
 */
#include "http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/ssl.h>

namespace kovo::testing {
namespace {

// Tested before each further read, so the buffer can exceed it by up to one read before the 431 is
// sent.
constexpr std::size_t kMaxHeaderBytes = 64 * 1024;

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// plain char can hold.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    // A value of blanks alone becomes empty; without this test the arithmetic below would start
    // from npos.
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

const char* reason(int status) {
    switch (status) {
        case 100: return "Continue";
        case 200: return "OK";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 411: return "Length Required";
        case 431: return "Request Header Fields Too Large";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

// Blocking TLS reads and writes with a small look-ahead buffer.
class TlsStream {
public:
    // Only borrows the socket. The descriptor belongs to the Connection and is closed after its
    // thread has been joined.
    TlsStream(SSL_CTX* ctx, int fd) : ssl_(SSL_new(ctx)) {
        if (ssl_) SSL_set_fd(ssl_, fd);
    }
    ~TlsStream() {
        if (ssl_) {
            // Sends the TLS closing notice, by which a client can tell a body that ends with the
            // connection from one that was cut off.
            SSL_shutdown(ssl_);
            SSL_free(ssl_);
        }
    }
    bool handshake() { return ssl_ && SSL_accept(ssl_) == 1; }

    // Reads more bytes into the buffer; false at the end of the stream.
    bool fill() {
        char chunk[16384];
        const int n = SSL_read(ssl_, chunk, sizeof chunk);
        // End of stream, errors and the receive timeout set in acceptLoop all look the same here,
        // and callers answer each by giving up the connection.
        if (n <= 0) return false;
        buffer.append(chunk, static_cast<std::size_t>(n));
        return true;
    }
    bool write(const std::string& data) {
        std::size_t sent = 0;
        while (sent < data.size()) {
            const int n = SSL_write(ssl_, data.data() + sent, static_cast<int>(data.size() - sent));
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    // Bytes received but not yet used. It outlives a single request, because one read may bring a
    // head together with its body or with the start of the next request.
    std::string buffer;

private:
    SSL* ssl_;
};

// The answer's header fields as they go on the wire.
HttpResponse withFraming(HttpResponse response, bool close) {
    // Without a length the client can find the end of the body only by the close, so untilClose
    // also forces the connection header below.
    if (!response.untilClose) response.headers.emplace_back("content-length", std::to_string(response.body.size()));
    if (close || response.untilClose) response.headers.emplace_back("connection", "close");
    return response;
}

std::string serialize(const HttpResponse& response) {
    std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + reason(response.status) + "\r\n";
    for (const auto& [name, value] : response.headers) out += name + ": " + value + "\r\n";
    out += "\r\n";
    out += response.body;
    return out;
}

bool parseHead(const std::string& head, HttpRequest& request) {
    std::size_t lineEnd = head.find("\r\n");
    const std::string line = head.substr(0, lineEnd);
    const auto sp1 = line.find(' ');
    const auto sp2 = line.rfind(' ');
    // Method, target and version need two separate spaces; with a single one both searches meet at
    // the same place and the line is refused.
    if (sp1 == std::string::npos || sp2 == sp1) return false;
    request.method = line.substr(0, sp1);
    request.target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    if (line.compare(sp2 + 1, 5, "HTTP/") != 0) return false;

    std::size_t pos = lineEnd + 2;
    while (pos < head.size()) {
        const auto end = head.find("\r\n", pos);
        const std::string field = head.substr(pos, end - pos);
        // The caller cuts the head off before its blank line, so the last field has no line end
        // and finishes the loop.
        pos = end == std::string::npos ? head.size() : end + 2;
        if (field.empty()) continue;
        const auto colon = field.find(':');
        if (colon == std::string::npos) return false;
        // Names are stored in lower case, which is what header() expects to be asked for. A
        // repeated field replaces the earlier value.
        request.headers[lower(field.substr(0, colon))] = trim(field.substr(colon + 1));
    }

    const auto question = request.target.find('?');
    // Decoded for comparing paths, while target stays raw for callers that must tell an encoded
    // slash from a real one.
    request.path = HttpServer::percentDecode(request.target.substr(0, question));
    if (question != std::string::npos) {
        const std::string query = request.target.substr(question + 1);
        std::size_t start = 0;
        // Splits at & and = before decoding, so encoded ones stay inside their value. Empty items
        // are skipped: "a=1&&b" gives a with "1" and b with an empty value.
        while (start <= query.size()) {
            const auto amp = query.find('&', start);
            const std::string item = query.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
            if (!item.empty()) {
                const auto eq = item.find('=');
                request.query.emplace_back(HttpServer::percentDecode(item.substr(0, eq)),
                                           eq == std::string::npos ? std::string()
                                                                   : HttpServer::percentDecode(item.substr(eq + 1)));
            }
            if (amp == std::string::npos) break;
            start = amp + 1;
        }
    }
    return true;
}

}  // namespace

// An absent header and an empty one look the same to the caller.
std::string HttpRequest::header(const std::string& lowerName) const {
    const auto it = headers.find(lowerName);
    return it == headers.end() ? std::string() : it->second;
}

// The first of several equal names wins. Unlike header(), this tells a missing value from an empty
// one, which the listing's nextToken depends on.
std::optional<std::string> HttpRequest::queryValue(const std::string& name) const {
    for (const auto& [key, value] : query) {
        if (key == name) return value;
    }
    return std::nullopt;
}

// Makes a single pass, so "%252F" becomes "%2F" and no further. A percent sign without two hex
// digits behind it is kept as it is, and so is a plus sign.
std::string HttpServer::percentDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() + 0 && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

HttpServer::HttpServer(Precheck precheck, Handler handler, Observer observer)
    : precheck_(std::move(precheck)), handler_(std::move(handler)), observer_(std::move(observer)) {
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listen_fd_ < 0) throw std::runtime_error("fake drive: socket failed");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, which getsockname reads back below.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    // The destructor does not run when a constructor throws, so the socket has to be closed by
    // hand on failure.
    if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_fd_, 64) != 0 ||
        ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0 ||
        ::pipe2(wake_pipe_, O_CLOEXEC) != 0) {
        ::close(listen_fd_);
        throw std::runtime_error("fake drive: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(addr.sin_port);
    // Started last, when the socket is listening and port_ is set, so a client may connect as soon
    // as the constructor returns.
    accept_thread_ = std::thread([this] { acceptLoop(); });
}

HttpServer::~HttpServer() {
    // Set before the wake byte is written, so that threads released below find it true and do not
    // begin another round.
    stopping_ = true;
    const char byte = 1;
    (void)!::write(wake_pipe_[1], &byte, 1);
    // Once this thread is gone nothing adds to or erases from connections_, so the joining loop
    // further down needs no lock.
    accept_thread_.join();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Shutting down wakes threads blocked on the socket but keeps the descriptor number
        // reserved. Closing it now could let the number be reused while a thread still works with
        // it.
        for (auto& c : connections_) ::shutdown(c->fd, SHUT_RDWR);
    }
    for (auto& c : connections_) {
        c->thread.join();
        ::close(c->fd);
    }
    ::close(listen_fd_);
    ::close(wake_pipe_[0]);
    ::close(wake_pipe_[1]);
}

void HttpServer::acceptLoop() {
    // A client that closes first makes the next write raise SIGPIPE; blocked
    // here (and in the connection threads, which inherit the mask), the write
    // fails with EPIPE instead of ending the test process.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

    while (!stopping_) {
        // Waits without a time limit, so the pipe is the only thing that can end the wait when no
        // client comes.
        pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {wake_pipe_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents) break;
        const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        // After 30 seconds without incoming data a read fails, so a silent client cannot hold its
        // thread in a read for good.
        timeval timeout{30, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);

        std::lock_guard<std::mutex> lock(mutex_);
        // Finished connections are cleaned up when the next one arrives, and the remaining ones by
        // the destructor. Until then their sockets stay open.
        for (auto it = connections_.begin(); it != connections_.end();) {
            if ((*it)->done) {
                (*it)->thread.join();
                ::close((*it)->fd);
                it = connections_.erase(it);
            } else {
                ++it;
            }
        }
        auto connection = std::make_unique<Connection>();
        connection->fd = fd;
        // The Connection lives on the heap, so this reference stays valid when the list grows or
        // other entries are erased.
        Connection& ref = *connection;
        connections_.push_back(std::move(connection));
        // done is set last, so the join that follows it returns promptly. Cleaning up happens on
        // this same accepting thread, so ref.thread is assigned before anyone looks at it, even if
        // serve returns at once.
        ref.thread = std::thread([this, &ref] {
            serve(ref);
            ref.done = true;
        });
    }
}

void HttpServer::serve(Connection& connection) {
    TlsStream stream(identity_.serverContext(), connection.fd);
    if (!stream.handshake()) return;

    while (!stopping_) {
        std::size_t headEnd;
        // Looks through bytes left over from the previous round before reading, so a request sent
        // early is not missed.
        while ((headEnd = stream.buffer.find("\r\n\r\n")) == std::string::npos) {
            if (stream.buffer.size() > kMaxHeaderBytes) {
                stream.write(serialize(withFraming(HttpResponse{431, {}, {}}, true)));
                return;
            }
            if (!stream.fill()) return;
        }
        HttpRequest request;
        const std::string head = stream.buffer.substr(0, headEnd);
        stream.buffer.erase(0, headEnd + 4);
        if (!parseHead(head, request)) {
            stream.write(serialize(withFraming(HttpResponse{400, {}, "malformed request"}, true)));
            return;
        }
        // Bodies are measured by Content-Length alone. With any transfer encoding the start of the
        // next request could not be found, so the connection ends.
        if (!request.header("transfer-encoding").empty()) {
            stream.write(serialize(withFraming(HttpResponse{411, {}, "a Content-Length is required"}, true)));
            return;
        }
        std::uint64_t length = 0;
        const std::string lengthText = request.header("content-length");
        if (!lengthText.empty()) {
            // stoull by itself would accept a sign or ignore trailing text, so anything but digits
            // is refused first.
            if (lengthText.find_first_not_of("0123456789") != std::string::npos) {
                stream.write(serialize(withFraming(HttpResponse{400, {}, "bad Content-Length"}, true)));
                return;
            }
            length = std::stoull(lengthText);
        }
        const bool expectContinue = lower(request.header("expect")) == "100-continue";

        // Asked before 100 Continue goes out, so a waiting client can be refused without sending
        // its body.
        std::optional<HttpResponse> rejected = precheck_ ? precheck_(request) : std::nullopt;
        if (rejected && (rejected->drop || rejected->stall)) {
            // Cut in the middle of the body: a connection lost, or a peer
            // that stops reading and never answers.
            if (expectContinue && length > 0 && !stream.write("HTTP/1.1 100 Continue\r\n\r\n")) return;
            // A cut point beyond the body falls back to its end: 1000 with a body of 300 bytes
            // reads 300.
            std::uint64_t remaining = std::min(length, rejected->bodyBytesFirst);
            while (remaining > 0) {
                if (stream.buffer.empty() && !stream.fill()) return;
                const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, stream.buffer.size()));
                stream.buffer.erase(0, take);
                remaining -= take;
            }
            // Records the bytes taken before the cut, not the declared length; the digest stays
            // empty.
            request.bodySize = std::min(length, rejected->bodyBytesFirst);
            if (observer_) observer_(request, *rejected);
            // Shutting the socket down first keeps the TLS closing notice from going out, so the
            // client sees a lost connection. A stall leaves it open until the client gives up.
            if (rejected->drop) {
                ::shutdown(connection.fd, SHUT_RDWR);
            } else {
                awaitClose(connection);
            }
            return;
        }
        if (rejected && expectContinue) {
            // The client has sent no body and may not; closing is the only
            // way to leave the stream in a known state.
            const HttpResponse response = withFraming(*rejected, true);
            if (observer_) observer_(request, response);
            stream.write(serialize(response));
            return;
        }
        // A request still marked as rejected here did not wait for permission, so its body is on
        // the way. It is read to the end like any other, which leaves the stream ready for the
        // next request.
        if (expectContinue && length > 0 && !stream.write("HTTP/1.1 100 Continue\r\n\r\n")) return;

        // The unique_ptr frees the context on the early return as well, when the client leaves in
        // the middle of the body.
        std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> md5(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        EVP_DigestInit_ex(md5.get(), EVP_md5(), nullptr);
        // A longer body is known to the handler only by its size and digest, and request.body
        // stays empty.
        const bool keep = length <= HttpRequest::kKeptBodyLimit;
        const auto started = std::chrono::steady_clock::now();
        std::uint64_t remaining = length;
        while (remaining > 0) {
            if (stream.buffer.empty() && !stream.fill()) return;
            // Takes no more than this body still needs, so the bytes of a following request stay
            // in the buffer.
            const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, stream.buffer.size()));
            EVP_DigestUpdate(md5.get(), stream.buffer.data(), take);
            if (keep) request.body.append(stream.buffer, 0, take);
            stream.buffer.erase(0, take);
            remaining -= take;
        }
        request.bodySeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        request.bodySize = length;
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int digestLen = 0;
        EVP_DigestFinal_ex(md5.get(), digest, &digestLen);
        static constexpr char kHex[] = "0123456789abcdef";
        // The 16 bytes become 32 lower-case digits, the form in which FakeDrive compares digests.
        for (unsigned int i = 0; i < digestLen; ++i) {
            request.bodyMd5Hex += kHex[digest[i] >> 4];
            request.bodyMd5Hex += kHex[digest[i] & 0xf];
        }

        const bool close = lower(request.header("connection")) == "close";
        // The handler is not asked about a request that precheck_ has already refused.
        const HttpResponse response = withFraming(rejected ? *rejected : handler_(request), close);
        // Reported before the answer is written, so a client that has its answer will find the
        // exchange already recorded.
        if (observer_) observer_(request, response);
        if (response.drop) return;
        if (response.stall) {
            awaitClose(connection);
            return;
        }
        // Goes round for another request only if the whole answer went out and neither side wants
        // the connection closed.
        if (!stream.write(serialize(response)) || close || response.untilClose) return;
    }
}

// Keeps the thread and the socket without reading, so the client sees a peer that is there but
// silent. It ends when the client closes or when the destructor shuts the socket down, which wakes
// the poll.
void HttpServer::awaitClose(const Connection& connection) {
    // Only the end of the stream is asked for: unread bytes do not wake it.
    pollfd p{connection.fd, POLLRDHUP, 0};
    while (!stopping_) {
        if (::poll(&p, 1, -1) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL))) return;
    }
}

}  // namespace kovo::testing
