#include "connector_asio/connector_asio.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <vector>

#include <asio/ip/address.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/local/stream_protocol.hpp>
#include <asio/steady_timer.hpp>
#include <asio/write.hpp>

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

struct TimerGuard
{
    asio::steady_timer &request;
    asio::steady_timer &write;
    ~TimerGuard()
    {
        request.cancel();
        write.cancel();
    }
};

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

ConnectorAsio::ConnectorAsio() = default;

ConnectorAsio::~ConnectorAsio()
{
    // The socket goes before the event loop it was made on.
    std::lock_guard<std::mutex> lock(linkMutex_);
    socket_.reset();
    ioContext_.reset();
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
        readPending_ = false;
        writePending_ = false;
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
            socket->connect(asio::ip::tcp::endpoint(address, static_cast<unsigned short>(port)), error);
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
    if (wasConnected && ioContext_) {
        ioContext_->stop();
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
    bool hasSocket = false;
    {
        std::lock_guard<std::mutex> guard(linkMutex_);
        hasSocket = socket_ != nullptr;
    }
    if (!hasSocket) {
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
    return this->request(request, requestTimeout_);
}

void ConnectorAsio::setupNoDelay()
{
    if (!local_ && socket_) {
        socket_->set_option(asio::ip::tcp::no_delay(true));
    }
}

std::string ConnectorAsio::request(const std::string &text, int timeoutMs)
{
    auto frame = std::make_shared<std::vector<uint8_t>>();
    packFrame(1, text, *frame);

    std::shared_ptr<asio::io_context> io;
    std::shared_ptr<Socket> socket;
    {
        std::lock_guard<std::mutex> guard(linkMutex_);
        io = ioContext_;
        socket = socket_;
    }
    setupNoDelay();
    io->restart();
    if (!connected_) {
        // Closed from another thread just before the loop was made runnable.
        throw ZorvException(ec::kRecvFailed, readFailed(text, asio::error::operation_aborted));
    }

    lastResponse_.clear();
    timerResult_.reset();
    readResult_.reset();
    writeTimedOut_ = false;

    const int number = ++requestCount_;
    asio::steady_timer timer(*io);
    timer.expires_after(std::chrono::milliseconds(timeoutMs));
    timer.async_wait([this, number](const asio::error_code &error) {
        if (number == requestCount_) {
            timerResult_ = error;
        }
    });
    // asio ignores the socket's send time-out: a write still running when
    // this expires has stalled.
    asio::steady_timer writeTimer(*io);
    writeTimer.expires_after(std::chrono::milliseconds(std::min(timeoutMs, kSocketTimeoutMs)));
    writeTimer.async_wait([this, number](const asio::error_code &error) {
        if (!error && number == requestCount_ && writePending_) {
            writeTimedOut_ = true;
        }
    });
    TimerGuard guard{timer, writeTimer};

    const auto start = std::chrono::steady_clock::now();
    writePending_ = true;
    asio::async_write(*socket, asio::buffer(*frame),
                      [this, frame](const asio::error_code &error, std::size_t) { writeHandler(error); });

    for (;;) {
        if (io->run_one() == 0) {
            break;  // stopped
        }
        if (readResult_) {
            break;
        }
        if (writeTimedOut_ || (timerResult_ && writePending_)) {
            // Part of the frame may be out: the stream cannot carry another
            // request, so the link is closed.
            closeDuringRequest();
            readResult_ = asio::error::timed_out;
            throw ZorvException(ec::kSendFailed,
                                "RPC send failed: " + asio::error_code(asio::error::timed_out).message());
        }
        if (timerResult_) {
            const auto elapsed =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
            throw ZorvException(ec::kRequestTimeout, "RPC request timeout. request: " + redactRequest(text) +
                                                         " timer ec:" + timerResult_->message() +
                                                         " time: " + std::to_string(elapsed.count()) + " ms");
        }
    }
    if (!readResult_) {
        throw ZorvException(ec::kRecvFailed, readFailed(text, asio::error::operation_aborted));
    }
    if (*readResult_) {
        throw ZorvException(ec::kRecvFailed, readFailed(text, *readResult_));
    }
    return lastResponse_;
}

void ConnectorAsio::writeHandler(const asio::error_code &error)
{
    writePending_ = false;
    if (error) {
        closeDuringRequest();
        readResult_ = error;
        throw ZorvException(ec::kSendFailed, "RPC send failed: " + error.message());
    }
    // A read left outstanding by a timed-out request serves this one too.
    if (!readPending_) {
        readSome();
    }
}

void ConnectorAsio::readSome()
{
    if (!socket_) {
        return;
    }
    setupNoDelay();
    recvBuffer_.fill(0);
    readPending_ = true;
    socket_->async_read_some(asio::buffer(recvBuffer_),
                             [this](const asio::error_code &error, std::size_t bytes) { onReceive(error, bytes); });
}

void ConnectorAsio::onReceive(const asio::error_code &error, std::size_t bytes)
{
    readPending_ = false;
    if (error == asio::error::eof) {
        return;  // the request ends by its time-out
    }
    if (error) {
        closeDuringRequest();
        readResult_ = error;
        throw ZorvException(ec::kRecvFailed, "RPC client recv package failed: " + error.message());
    }

    const LogHandler log = getLogHandler();
    const int result = reader_.feed(recvBuffer_.data(), bytes, log);
    if (reader_.takeReply(lastResponse_)) {
        readResult_ = asio::error_code();
    }
    if (result < 0) {
        return;  // a bad frame mark: the request ends by its time-out
    }
    if (result == 0 && reader_.state() == 0) {
        return;
    }
    if (!connected_) {
        return;
    }
    ZORV_LOG(log, kLogDebug) << "Read more ...";
    const auto *text = reinterpret_cast<const char *>(recvBuffer_.data());
    ZORV_LOG(log, kLogDebug) << std::string(text, strnlen(text, recvBuffer_.size()));
    readSome();
}

}  // namespace zorv_sdk
}  // namespace kovo
