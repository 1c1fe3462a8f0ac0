#include "connector_asio/connector_asio.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include <asio/ip/address.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/local/stream_protocol.hpp>

#include "common/log_macros.h"
#include "common/socket_util.h"
#include "connector_asio/login_text.h"
#include "zorv_sdk/common/zorv_exception.h"

namespace kovo {
namespace zorv_sdk {

using common_interface::ZorvException;
namespace ec = common_interface::error_code;

namespace {

constexpr auto kLockWait = std::chrono::milliseconds(100);

std::mutex &pathMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::string &localPath()
{
    static std::string path = "/run/kovo/rpc.socket";
    return path;
}

using Clock = std::chrono::steady_clock;

// The reply the last Send on this thread returned, as the link parsed it for
// its id check; the typed call takes it instead of parsing the text again.
struct ParsedReply
{
    const ConnectorAsio *link = nullptr;
    nlohmann::json value;
};
thread_local ParsedReply parsedReply;

}  // namespace

std::string rpcLocalSocketPath()
{
    std::lock_guard<std::mutex> lock(pathMutex());
    return localPath();
}

void setRpcLocalSocketPath(const std::string &path)
{
    std::lock_guard<std::mutex> lock(pathMutex());
    localPath() = path;
}

void ConnectorAsio::TimedMutex::lock()
{
    std::unique_lock<std::mutex> lock(mutex_);
    released_.wait(lock, [this] { return !locked_; });
    locked_ = true;
}

bool ConnectorAsio::TimedMutex::try_lock_for(std::chrono::milliseconds wait)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (!released_.wait_for(lock, wait, [this] { return !locked_; })) {
        return false;
    }
    locked_ = true;
    return true;
}

void ConnectorAsio::TimedMutex::unlock()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        locked_ = false;
    }
    released_.notify_one();
}

// The request lock, tried for a while. On the thread that already holds it
// (a handler of the program called back from inside a request) it counts as
// held but is not taken again.
class ConnectorAsio::RequestLock
{
public:
    RequestLock(ConnectorAsio &link, std::chrono::milliseconds wait) : link_(link)
    {
        if (link_.owner_.load() == std::this_thread::get_id()) {
            reentrant_ = true;
        } else if (link_.requestMutex_.try_lock_for(wait)) {
            acquired_ = true;
            link_.owner_ = std::this_thread::get_id();
        }
    }
    // Waits as long as needed.
    explicit RequestLock(ConnectorAsio &link) : link_(link)
    {
        link_.requestMutex_.lock();
        acquired_ = true;
        link_.owner_ = std::this_thread::get_id();
    }
    ~RequestLock()
    {
        if (acquired_) {
            link_.owner_ = std::thread::id();
            link_.requestMutex_.unlock();
        }
    }
    RequestLock(const RequestLock &) = delete;
    RequestLock &operator=(const RequestLock &) = delete;

    bool acquired() const { return acquired_; }
    bool held() const { return acquired_ || reentrant_; }
    bool reentrant() const { return reentrant_; }

private:
    ConnectorAsio &link_;
    bool acquired_ = false;
    bool reentrant_ = false;
};

ConnectorAsio::ConnectorAsio() : wakeFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    if (wakeFd_ < 0) {
        throw std::system_error(errno, std::system_category(), "eventfd");
    }
}

ConnectorAsio::~ConnectorAsio()
{
    {
        // The socket goes before the event loop it was made on.
        std::lock_guard<std::mutex> lock(linkMutex_);
        socket_.reset();
        ioContext_.reset();
    }
    ::close(wakeFd_);
}

void ConnectorAsio::wake()
{
    woken_ = true;
    const uint64_t one = 1;
    ssize_t ignored = ::write(wakeFd_, &one, sizeof(one));
    (void)ignored;
}

void ConnectorAsio::drainWake()
{
    // Read only when a wake-up was sent: a request that nobody woke pays no
    // system call for it. One sent after this look comes back as a spurious
    // wake-up of the next wait, which looks at the link and goes on.
    if (woken_.exchange(false)) {
        uint64_t count = 0;
        ssize_t ignored = ::read(wakeFd_, &count, sizeof(count));
        (void)ignored;
    }
}

bool ConnectorAsio::takeParsedReply(nlohmann::json &reply)
{
    if (parsedReply.link != this) {
        return false;
    }
    parsedReply.link = nullptr;
    reply = std::move(parsedReply.value);
    return true;
}

void ConnectorAsio::setLogHandler(LogHandler handler)
{
    if (!handler) {
        return;
    }
    std::lock_guard<std::mutex> lock(handlerMutex_);
    logHandler_ = std::move(handler);
}

int ConnectorAsio::setEventHandler(EventHandler handler)
{
    std::lock_guard<std::mutex> lock(handlerMutex_);
    eventHandler_ = std::move(handler);
    return 0;
}

LogHandler ConnectorAsio::getLogHandler()
{
    std::lock_guard<std::mutex> lock(handlerMutex_);
    return logHandler_;
}

void ConnectorAsio::notify(int event)
{
    EventHandler handler;
    {
        std::lock_guard<std::mutex> lock(handlerMutex_);
        handler = eventHandler_;
    }
    if (handler) {
        handler(event);
    }
}

std::string ConnectorAsio::lastRequest() const
{
    std::lock_guard<std::mutex> lock(lastRequestMutex_);
    return lastRequest_;
}

void ConnectorAsio::setLastRequest(const std::string &request)
{
    std::lock_guard<std::mutex> lock(lastRequestMutex_);
    lastRequest_ = request;
}

std::string ConnectorAsio::readFailed(const std::string &request, const asio::error_code &error) const
{
    return "RPC read failed. request: " + redactRequest(request) + " error: " + error.message();
}

int ConnectorAsio::connect(const std::string &host, int port)
{
    const bool local = host.empty() && port == 0;
    if (!local && !validPort(port)) {
        // Refused before anything changes: the link stays as it is.
        ZORV_LOG(getLogHandler(), kLogError)
            << "Connect to " << host << ":" << port << " FAILED: " << portOutOfRange(port);
        return ec::kConnectFailed;
    }
    RequestLock lock(*this);
    const std::string target = local ? rpcLocalSocketPath() : host + ":" + std::to_string(port);

    bool hadSocket = false;
    {
        std::lock_guard<std::mutex> guard(linkMutex_);
        hadSocket = socket_ != nullptr;
        dropSocket();
    }
    if (hadSocket) {
        ZORV_LOG(getLogHandler(), kLogDebug) << "Disconnect before connect to " << target;
    }

    auto io = std::make_shared<asio::io_context>(1);
    auto socket = std::make_shared<Socket>(*io);
    // The new socket and loop replace the old ones on every way out, as the
    // old socket is gone already.
    auto publish = [&] {
        std::lock_guard<std::mutex> guard(linkMutex_);
        socket_ = socket;
        ioContext_ = io;
        local_ = local;
    };

    asio::error_code error;
    try {
        if (local) {
            socket->open(asio::generic::stream_protocol(AF_UNIX, 0));
        } else {
            socket->open(asio::generic::stream_protocol(AF_INET, IPPROTO_TCP));
            socket->set_option(asio::socket_base::keep_alive(true));
            socket->set_option(asio::ip::tcp::no_delay(true));
        }
        if (const std::error_code failed = setSocketTimeouts(socket->native_handle(), kSocketTimeoutMs)) {
            throw asio::system_error(failed, "set_option");
        }
        if (local) {
            socket->connect(asio::local::stream_protocol::endpoint(target), error);
        } else {
            const asio::ip::address address = asio::ip::make_address(host);  // throws for a non-numeric text
            const asio::ip::tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
            error = connectWithin(socket->native_handle(), endpoint.data(), static_cast<socklen_t>(endpoint.size()),
                                  kSocketTimeoutMs);
        }
    } catch (...) {
        publish();
        throw;
    }
    publish();

    if (error) {
        ZORV_LOG(getLogHandler(), kLogError) << "Connect to " << target << " FAILED: " << error.message();
        return ec::kConnectFailed;
    }
    ZORV_LOG(getLogHandler(), kLogInfo) << "Connect to " << target;
    connected_ = true;
    return 0;
}

bool ConnectorAsio::shutDown(bool haveLock, asio::error_code &cancelError)
{
    const bool wasConnected = connected_.exchange(false);
    if (wasConnected) {
        logined_ = false;
    }
    std::lock_guard<std::mutex> guard(linkMutex_);
    if (haveLock) {
        const asio::error_code error = dropSocket();
        if (wasConnected) {
            cancelError = error;
        }
    }
    if (wasConnected && !haveLock) {
        wake();  // a request running on another thread ends
    }
    return wasConnected;
}

void ConnectorAsio::releaseClosedSocket()
{
    if (connected_) {
        return;
    }
    std::lock_guard<std::mutex> guard(linkMutex_);
    dropSocket();
}

asio::error_code ConnectorAsio::dropSocket()
{
    asio::error_code cancelError;
    if (socket_) {
        cancelError = cancelAndClose(*socket_);
        socket_.reset();
    }
    return cancelError;
}

int ConnectorAsio::disconnectWith(bool haveLock, bool &lost)
{
    lost = false;
    asio::error_code cancelError;
    if (!shutDown(haveLock, cancelError)) {
        if (haveLock) {
            releaseClosedSocket();
        }
        return 0;
    }
    if (cancelError) {
        return ec::kNotConnected;
    }
    ZORV_LOG(getLogHandler(), kLogInfo) << "RPC client disconnected.";
    lost = true;
    return 0;
}

void ConnectorAsio::closeDuringRequest()
{
    bool lost = false;
    disconnectWith(true, lost);
    eventDue_ = eventDue_ || lost;
}

bool ConnectorAsio::owesEvent(const RequestLock &lock, bool lost)
{
    if (lost && lock.reentrant()) {
        // Called back on the thread whose request holds the link: that
        // request reports the loss once it has let the link go.
        eventDue_ = true;
        return false;
    }
    return lost;
}

int ConnectorAsio::disconnect()
{
    bool lost = false;
    int result = 0;
    {
        RequestLock lock(*this, kLockWait);
        result = disconnectWith(lock.held(), lost);
        lost = owesEvent(lock, lost);
    }
    // Last, with no lock held: the handler may reconnect or destroy the client.
    if (lost) {
        notify(1);
    }
    return result;
}

bool ConnectorAsio::hasConnected()
{
    bool lost = false;
    {
        RequestLock lock(*this, kLockWait);
        if (!connected_) {
            return false;
        }
        asio::error_code error = asio::error::bad_descriptor;
        {
            std::lock_guard<std::mutex> guard(linkMutex_);
            if (socket_ && socket_->is_open()) {
                error = peekConnection(socket_->native_handle());
            }
        }
        if (!error) {
            return true;
        }
        ZORV_LOG(getLogHandler(), kLogDebug) << "Check connection with server FAILED: " << error.message();
        asio::error_code ignored;
        lost = owesEvent(lock, shutDown(lock.held(), ignored));
    }
    if (lost) {
        notify(1);
    }
    return false;
}

int ConnectorAsio::login(const std::string &user, const std::string &password)
{
    if (!connected_) {
        return 0;
    }
    if (user.find('\n') != std::string::npos || password.find('\n') != std::string::npos) {
        ZORV_LOG(getLogHandler(), kLogError)
            << "RPC Client login refused: user name and password must not contain a line feed";
        return ec::kNotLogined;
    }
    logined_ = true;
    try {
        Send(loginText(user, password));
    } catch (const std::exception &e) {
        ZORV_LOG(getLogHandler(), kLogWarning) << "login Send exception: " << e.what();
    } catch (...) {
    }
    ZORV_LOG(getLogHandler(), kLogInfo) << "RPC Client login";
    return 0;
}

bool ConnectorAsio::hasLogined()
{
    return logined_;
}

int ConnectorAsio::setRequestTimeout(int milliseconds)
{
    if (milliseconds > 0) {
        requestTimeout_ = milliseconds;
    }
    return 0;
}

int ConnectorAsio::getRequestTimeout()
{
    return requestTimeout_;
}

int ConnectorAsio::logout()
{
    logined_ = false;
    ZORV_LOG(getLogHandler(), kLogInfo) << "RPC Client logout";
    return 0;
}

void ConnectorAsio::forceLogined(bool forced)
{
    forced_ = forced;
}

std::string ConnectorAsio::Send(const std::string &request)
{
    parsedReply.link = nullptr;
    bool lost = false;
    std::string reply;
    try {
        reply = sendLocked(request, lost);
    } catch (...) {
        if (lost) {
            notify(1);  // after the link was let go; the handler may reconnect
        }
        throw;
    }
    if (lost) {
        notify(1);
    }
    return reply;
}

std::string ConnectorAsio::sendLocked(const std::string &request, bool &lost)
{
    RequestLock lock(*this, kLockWait);
    if (!connected_) {
        logined_ = false;
        if (lock.acquired()) {
            releaseClosedSocket();
        }
        throw ZorvException(ec::kNotConnected, "RPC client has not connected");
    }
    if (!forced_ && !logined_) {
        throw ZorvException(ec::kNotLogined, "RPC client has not logined");
    }
    std::shared_ptr<Socket> socket;
    {
        std::lock_guard<std::mutex> guard(linkMutex_);
        socket = socket_;
    }
    if (!socket) {
        connected_ = false;
        logined_ = false;
        throw ZorvException(ec::kSocketNotOpen, "RPC client socket has not open");
    }
    // A handler called back from inside a request on this thread gets the
    // same answer as another thread: the link is in use.
    if (!lock.acquired()) {
        throw ZorvException(ec::kBusy, "RPC client is busy(" + redactRequest(lastRequest()) + ")");
    }

    setLastRequest(request);
    reader_.begin(request);
    // Runs before the lock goes, on every way out.
    struct Release
    {
        ConnectorAsio &link;
        bool &lost;
        ~Release()
        {
            link.releaseClosedSocket();
            lost = link.eventDue_;
            link.eventDue_ = false;
        }
    } release{*this, lost};
    std::string reply = this->request(request, requestTimeout_, *socket);
    if (reader_.takeParsed(parsedReply.value)) {
        parsedReply.link = this;
    }
    return reply;
}

ConnectorAsio::Wait ConnectorAsio::waitFor(int fd, short events, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        const auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero()) {
            return Wait::TimedOut;
        }
        // Rounded up, so that the deadline has passed when poll runs out.
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
        pollfd fds[2] = {{fd, events, 0}, {wakeFd_, POLLIN, 0}};
        const int ready = ::poll(fds, 2, static_cast<int>(std::min<decltype(ms)>(ms, 1 << 30)));
        if (ready <= 0) {
            continue;  // interrupted, or the time is up: looked at above
        }
        if (fds[1].revents != 0) {
            woken_ = false;
            uint64_t count = 0;
            ssize_t ignored = ::read(wakeFd_, &count, sizeof(count));
            (void)ignored;
            return Wait::Woken;
        }
        return Wait::Ready;  // also an error or hang-up, which the next call on the socket reports
    }
}

[[noreturn]] void ConnectorAsio::failSend(const asio::error_code &error)
{
    // Part of the frame may be out: the stream cannot carry another request,
    // so the link is closed.
    closeDuringRequest();
    throw ZorvException(ec::kSendFailed, "RPC send failed: " + error.message());
}

// The calling thread drives the socket itself: it writes the frame, then
// waits in poll for the reply's bytes, the request's deadline, or another
// thread closing the link (which wakes the poll).
std::string ConnectorAsio::request(const std::string &text, int timeoutMs, Socket &socket)
{
    drainWake();  // a wake-up left by a close that no request saw
    if (!connected_) {
        // Closed from another thread just before the request began.
        throw ZorvException(ec::kRecvFailed, readFailed(text, asio::error::operation_aborted));
    }
    const int fd = socket.native_handle();
    frame_.clear();
    packFrame(1, text, frame_);

    const auto start = Clock::now();
    const auto deadline = start + std::chrono::milliseconds(timeoutMs);
    // The socket's send time-out does not apply to these non-blocking
    // writes: a write still running when this passes has stalled.
    const auto writeDeadline = start + std::chrono::milliseconds(std::min(timeoutMs, kSocketTimeoutMs));
    const auto aborted = [&] {
        return ZorvException(ec::kRecvFailed, readFailed(text, asio::error::operation_aborted));
    };

    for (size_t sent = 0; sent < frame_.size();) {
        const ssize_t n = ::send(fd, frame_.data() + sent, frame_.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n >= 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            failSend(asio::error_code(errno, asio::system_category()));
        }
        const Wait wait = waitFor(fd, POLLOUT, writeDeadline);
        if (wait == Wait::TimedOut) {
            failSend(asio::error::timed_out);
        }
        if (wait == Wait::Woken && !connected_) {
            throw aborted();
        }
    }

    // Reading stops at the end of the stream, at a bad frame mark, and after
    // a chunk that ends outside a frame without a reply; the request then
    // ends by its time-out (or by a close).
    bool reading = true;
    bool haveLog = false;
    LogHandler log;
    for (;;) {
        if (!connected_ || !socket.is_open()) {
            throw aborted();  // closed by another thread, or by a handler on this one
        }
        const Wait wait = waitFor(reading ? fd : -1, POLLIN, deadline);
        if (wait == Wait::TimedOut) {
            const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
            throw ZorvException(ec::kRequestTimeout, "RPC request timeout. request: " + redactRequest(text) +
                                                         " timer ec:" + asio::error_code().message() +
                                                         " time: " + std::to_string(elapsed.count()) + " ms");
        }
        if (wait == Wait::Woken) {
            continue;
        }
        const ssize_t n = ::recv(fd, recvBuffer_.data(), recvBuffer_.size(), MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) {
                continue;
            }
            const asio::error_code error(errno, asio::system_category());
            closeDuringRequest();
            throw ZorvException(ec::kRecvFailed, "RPC client recv package failed: " + error.message());
        }
        if (n == 0) {
            reading = false;  // end of stream
            continue;
        }
        const auto bytes = static_cast<size_t>(n);
        if (!haveLog) {
            log = getLogHandler();
            haveLog = true;
        }
        const int result = reader_.feed(recvBuffer_.data(), bytes, log);
        std::string reply;
        if (reader_.takeReply(reply)) {
            return reply;
        }
        if (result < 0 || (result == 0 && reader_.state() == 0) || !connected_) {
            reading = false;
            continue;
        }
        ZORV_LOG(log, kLogDebug) << "Read more ...";
        const auto *chunk = reinterpret_cast<const char *>(recvBuffer_.data());
        ZORV_LOG(log, kLogDebug) << std::string(chunk, strnlen(chunk, bytes));
    }
}

}  // namespace zorv_sdk
}  // namespace kovo
