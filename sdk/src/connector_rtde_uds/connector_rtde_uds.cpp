#include "connector_rtde_uds/connector_rtde_uds.h"

#include <algorithm>

namespace kovo {
namespace zorv_sdk {

namespace {

const RtdeTexts kTexts = {
    "RTDE Uds client login succeed.",
    "RTDE Uds client login TIMEOUT: ",
    "setTopic: RTDEUds  client has not connected",
    "setTopic: RTDE Uds client has not logined",
    "setTopic: Run out of input channels.",
    "setTopic: Run out of Output channels.",
    "RTDE Uds client has not connected",
    "RTDE Uds client has not logined",
    "publish: RTDE Uds client has not connected",
    "publish: RTDE Uds client has not logined",
    "RTDE send TIMEOUT",
    "RTDE send failed: ",
    "RTDE Uds client disconnected.",
    "RTDE Uds client disconnect FAILED: ",
};

std::string printable(const std::vector<uint8_t> &buffer, size_t bytes)
{
    return std::string(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(std::min(bytes, buffer.size())));
}

}  // namespace

AsioUds::AsioUds() : RtdeConnector(RtdeTransportKind::Uds, fileName(__FILE__), kTexts) {}

AsioUds::~AsioUds()
{
    stopPolling();
    closeSocket();
}

void AsioUds::setSocketPath(const std::string &path)
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    path_ = path;
}

std::shared_ptr<AsioUds::Socket> AsioUds::current()
{
    std::lock_guard<std::mutex> lock(socketMutex_);
    return socket_;
}

int AsioUds::connect(const std::string &, int)
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    if (connected_) {
        RTDE_LOG(log_, kLogWarning) << "RTDE client already connected";
        return 1;
    }
    if (current()) {
        closeSocketSafely();
        RTDE_LOG(log_, kLogDebug) << "Disconnect before connect to " << path_;
    } else {
        RTDE_LOG(log_, kLogInfo) << "connecting to " << path_;
    }
    auto socket = std::make_shared<Socket>(loop_);
    {
        std::lock_guard<std::mutex> socketLock(socketMutex_);
        socket_ = socket;
    }
    asio::error_code error;
    socket->connect(asio::local::stream_protocol::endpoint(path_), error);
    if (error) {
        RTDE_LOG(log_, kLogError) << "Connect to " << kSocketPath << " FAILED: " << error.message();
        return -1;
    }
    RTDE_LOG(log_, kLogInfo) << "Connect to RTDE Uds successed";
    std::string text;
    error = readConnectInfo(socket->native_handle(), text);
    if (error) {
        RTDE_LOG(log_, kLogError) << "RTDE Uds client recv connect info FAILED: " << error.message();
        asio::error_code ignored;
        socket->close(ignored);  // kept, closed, until the next connect
        return -1;
    }
    try {
        storeConnectInfo(text);
    } catch (...) {
        asio::error_code ignored;
        socket->close(ignored);
        throw;
    }
    connected_ = true;
    return 0;
}

int AsioUds::doRead()
{
    auto socket = current();
    if (!connected_ || !socket) {
        RTDE_LOG(log_, kLogError) << "doRead FAILED: RTDE client has not connected";
        return -1;
    }
    if (readPending_ == socket)
        return 0;
    std::vector<uint8_t> left;
    {
        std::lock_guard<std::mutex> lock(leftoverMutex_);
        left.swap(leftover_);
    }
    if (!left.empty())
        feed(left.data(), left.size());
    std::fill(receiveBuffer_.begin(), receiveBuffer_.end(), 0);
    readPending_ = socket;
    socket->async_read_some(asio::buffer(receiveBuffer_),
                            [this, socket](const asio::error_code &error, size_t bytes) { onRead(socket, error, bytes); });
    return 0;
}

void AsioUds::onRead(const std::shared_ptr<Socket> &socket, const asio::error_code &error, size_t bytes)
{
    if (readPending_ == socket)
        readPending_.reset();
    if (socket != current())
        return;  // a socket that disconnect or a new connect dropped
    if (!connected_) {
        RTDE_LOG(log_, kLogError) << "doRead FAILED: RTDE client has not connected";
        return;
    }
    if (error == asio::error::eof) {
        // The server closed the connection: the link is lost.
        RTDE_LOG(log_, kLogError) << "RTDE client recv package failed: " << error.message();
        disconnect();
        return;
    }
    if (error) {
        RTDE_LOG(log_, kLogError) << "RTDE client recv package failed: " << error.message();
        if (socket->is_open() || error != asio::error::operation_aborted) {
            RTDE_LOG(log_, kLogError) << "Data: " << printable(receiveBuffer_, bytes);
            if (++readFailures_ > 3) {
                RTDE_LOG(log_, kLogError) << "RTDE client recv retry fail\n";
                disconnect();
            } else {
                doRead();  // without a timer there would be nothing left to wait for
            }
        }
        return;
    }
    feed(receiveBuffer_.data(), bytes);
    readFailures_ = 0;
    doRead();
}

void AsioUds::asyncWrite(const std::shared_ptr<std::vector<uint8_t>> &bytes,
                         std::function<void(const asio::error_code &)> done)
{
    auto socket = current();
    if (!socket) {
        asio::post(loop_, [done] { done(asio::error::not_connected); });
        return;
    }
    asio::async_write(*socket, asio::buffer(*bytes),
                      [socket, bytes, done](const asio::error_code &error, size_t) { done(error); });
}

asio::error_code AsioUds::closeSocket()
{
    std::shared_ptr<Socket> socket;
    {
        std::lock_guard<std::mutex> lock(socketMutex_);
        socket.swap(socket_);
    }
    asio::error_code error;
    if (socket) {
        socket->cancel(error);
        asio::error_code ignored;
        socket->close(ignored);
    }
    return error;
}

std::function<void()> AsioUds::detachSocket()
{
    std::shared_ptr<Socket> socket;
    {
        std::lock_guard<std::mutex> lock(socketMutex_);
        socket.swap(socket_);
    }
    return [socket] {
        if (!socket)
            return;
        asio::error_code ignored;
        socket->cancel(ignored);
        socket->close(ignored);
    };
}

bool AsioUds::socketClosed()
{
    auto socket = current();
    return socket && !socket->is_open();
}

}  // namespace zorv_sdk
}  // namespace kovo
