#include "connector_rtde_tcp/connector_rtde_tcp.h"

#include <sys/socket.h>
#include <sys/time.h>

#include <algorithm>
#include <cmath>

namespace kovo {
namespace zorv_sdk {

namespace {

const RtdeTexts kTexts = {
    "RTDE client login succeed.",
    "RTDE client login TIMEOUT: ",
    "setTopic: RTDE client has not connected",
    "setTopic: RTDE client has not logined",
    "setTopic: Run out of input chanels.",
    "setTopic: Run out of Output chanels.",
    "RTDE client has not connected",
    "RTDE client has not logined",
    "publish: RTDE client has not connected",
    "publish: RTDE client has not logined",
    "RTDE send TIMEOUT",
    "RTDE send failed: ",
    "RTDE client disconnected.",
    "RTDE client disconnect FAILED: ",
};

const std::string kPing("__ping__\0", 9);

std::string printable(const std::vector<uint8_t> &buffer, size_t bytes)
{
    return std::string(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(std::min(bytes, buffer.size())));
}

}  // namespace

AsioTcp::AsioTcp()
    : RtdeConnector(RtdeTransportKind::Tcp, fileName(__FILE__), kTexts), pingTimer_(loop_), statsTimer_(loop_)
{
}

AsioTcp::~AsioTcp()
{
    stopPolling();
    closeSocket();
}

std::shared_ptr<AsioTcp::Socket> AsioTcp::current()
{
    std::lock_guard<std::mutex> lock(socketMutex_);
    return socket_;
}

int AsioTcp::connect(const std::string &host, int port)
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    if (connected_) {
        RTDE_LOG(log_, kLogWarning) << "RTDE client already connected";
        return 1;
    }
    closeSocketSafely();
    auto socket = std::make_shared<Socket>(loop_);
    asio::error_code error;
    socket->open(asio::ip::tcp::v4(), error);
    if (!error) {
        socket->set_option(asio::socket_base::keep_alive(true), error);
        socket->set_option(asio::ip::tcp::no_delay(true), error);
        timeval limit{10, 0};
        ::setsockopt(socket->native_handle(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
        ::setsockopt(socket->native_handle(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
    }
    const asio::ip::address address = asio::ip::make_address(host);  // raises for a name
    {
        std::lock_guard<std::mutex> socketLock(socketMutex_);
        socket_ = socket;
    }
    if (!error)
        socket->connect(asio::ip::tcp::endpoint(address, static_cast<unsigned short>(port)), error);
    if (error) {
        RTDE_LOG(log_, kLogError) << "RTDE client connect info FAILED: " << error.message();
        return -1;
    }
    std::string text;
    error = readConnectInfo(socket->native_handle(), text);
    if (error) {
        RTDE_LOG(log_, kLogError) << "RTDE client recv connect info FAILED: " << error.message();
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

int AsioTcp::doRead()
{
    if (!connected_) {
        RTDE_LOG(log_, kLogError) << "doRead FAILED: RTDE client has not connected";
        return -1;
    }
    auto socket = current();
    if (!socket) {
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
    asio::error_code ignored;
    socket->set_option(asio::ip::tcp::no_delay(true), ignored);
    readPending_ = socket;
    socket->async_read_some(asio::buffer(receiveBuffer_),
                            [this, socket](const asio::error_code &error, size_t bytes) { onRead(socket, error, bytes); });
    return 0;
}

void AsioTcp::onRead(const std::shared_ptr<Socket> &socket, const asio::error_code &error, size_t bytes)
{
    silentTicks_ = 0;
    if (readPending_ == socket)
        readPending_.reset();
    if (socket != current())
        return;  // a socket that disconnect or a new connect dropped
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
            }
        }
        // No new read: the ping keeps running and a dead link ends in a
        // failed ping write.
        return;
    }
    if (!connected_) {
        RTDE_LOG(log_, kLogError) << "doRead FAILED: RTDE client has not connected";
        return;
    }
    feed(receiveBuffer_.data(), bytes);
    readFailures_ = 0;
    doRead();
}

void AsioTcp::asyncWrite(const std::shared_ptr<std::vector<uint8_t>> &bytes,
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

asio::error_code AsioTcp::closeSocket()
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

std::function<void()> AsioTcp::detachSocket()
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

bool AsioTcp::socketClosed()
{
    auto socket = current();
    return socket && !socket->is_open();
}

void AsioTcp::onLoopStart()
{
    armPing();
    armStatistics();
}

void AsioTcp::armPing()
{
    pingTimer_.expires_after(timings.pingPeriod);
    pingTimer_.async_wait([this](const asio::error_code &error) {
        if (error)
            return;
        sendPing();
        armPing();
    });
}

void AsioTcp::armStatistics()
{
    statsTimer_.expires_after(timings.statsPeriod);
    statsTimer_.async_wait([this](const asio::error_code &error) {
        if (error)
            return;
        checkStatistics();
        armStatistics();
    });
}

void AsioTcp::sendPing()
{
    const int previous = silentTicks_++;
    if (previous < 2 || !connected_ || !loggedIn_)
        return;
    enqueueWrite(std::make_shared<std::vector<uint8_t>>(kPing.begin(), kPing.end()), nullptr);
}

void AsioTcp::checkStatistics()
{
    for (const auto &entry : dispatcher_.takeCounts()) {
        const int chanel = entry.first;
        const int count = entry.second;
        double frequency = 0.0;
        bool messageTopic = false;
        {
            std::lock_guard<std::mutex> tables(tableMutex_);
            auto recipe = outputRecipes_.find(chanel);
            if (recipe != outputRecipes_.end()) {
                frequency = recipe->second.frequency;
                const auto &segments = recipe->second.segments;
                static const std::string suffix = "_message";
                messageTopic = segments.size() == 1 && segments[0].size() >= suffix.size() &&
                               segments[0].compare(segments[0].size() - suffix.size(), suffix.size(), suffix) == 0;
            }
        }
        const double wanted = std::ceil(5.0 * frequency * 0.8);
        int expected = wanted >= 2147483647.0 ? 2147483647 : wanted > 0 ? static_cast<int>(wanted) : 0;
        if (messageTopic)
            expected = 0;
        if (count < expected) {
            RTDE_LOG(log_, kLogWarning) << "The chanel " << chanel << " of RTDE received " << count << " packages "
                                        << "less than " << frequency * 5.0 << " in " << 5 << " seconds";
        }
    }
}

}  // namespace zorv_sdk
}  // namespace kovo
