/*
 * Carries the connection life of a stream transport, from connect through the read chain to
 * closing, for TCP and local stream sockets alike. A connect opens a socket, reads and stores the
 * connect information, and only then marks the client connected. After that each finished read
 * hands its bytes to the frame parser and starts the next one. Reads, writes and closures hold
 * their own share of the socket, so a late completion can be told from one on the current
 * connection.
 */
#include "rtde/rtde_stream_connector.h"

#include "common/socket_util.h"

namespace kovo {
namespace zorv_sdk {

template <typename Protocol>
RtdeStreamConnector<Protocol>::RtdeStreamConnector(RtdeTransportKind kind, const RtdeTexts &texts)
    : RtdeConnector(kind, texts)
{
}

template <typename Protocol>
RtdeStreamConnector<Protocol>::~RtdeStreamConnector()
{
    stopPolling();
    closeSocket();
}

template <typename Protocol>
int RtdeStreamConnector<Protocol>::connect(const std::string &host, int port)
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    if (connected_) {
        RTDE_LOG(log_, kLogWarning) << "RTDE client already connected";
        return 1;
    }
    const std::shared_ptr<Socket> socket = openConnection(host, port);
    if (!socket)
        return -1;
    std::string text;
    const asio::error_code error = readConnectInfo(socket->native_handle(), text);
    if (error) {
        RTDE_LOG(log_, kLogError) << texts_.recvConnectInfoFailed << error.message();
        asio::error_code ignored;
        socket->close(ignored);  // kept, closed, until the next connect
        return -1;
    }
    // Malformed connect information raises here; the socket is closed before the error goes on to
    // the caller, and `connected_` stays false.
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

template <typename Protocol>
int RtdeStreamConnector<Protocol>::doRead()
{
    auto socket = current();
    if (!connected_ || !socket) {
        reportNotConnected();
        return -1;
    }
    // One read at a time per socket: a second would share `receiveBuffer_` with the one still
    // waiting.
    if (readPending_ == socket)
        return 0;
    // Bytes that arrived behind the connect information come before anything the socket still
    // holds, so they are parsed before the next read starts. Swapping them out feeds them once,
    // and `leftoverMutex_` is free again while subscribers run.
    std::vector<uint8_t> left;
    {
        std::lock_guard<std::mutex> lock(leftoverMutex_);
        left.swap(leftover_);
    }
    if (!left.empty())
        feed(left.data(), left.size());
    readPending_ = socket;
    socket->async_read_some(asio::buffer(receiveBuffer_),
                            [this, socket](const asio::error_code &error, size_t bytes) { onRead(socket, error, bytes); });
    return 0;
}

template <typename Protocol>
void RtdeStreamConnector<Protocol>::onRead(const std::shared_ptr<Socket> &socket, const asio::error_code &error,
                                           size_t bytes)
{
    onReadEnd();
    // A late completion of a replaced socket must not clear the mark of a read already waiting on
    // the new one.
    if (readPending_ == socket)
        readPending_.reset();
    if (socket != current())
        return;  // a socket that disconnect or a new connect dropped
    if (!connected_) {
        reportNotConnected();
        return;
    }
    if (error == asio::error::eof) {
        // The server closed the connection: the link is lost.
        RTDE_LOG(log_, kLogError) << "RTDE client recv package failed: " << error.message();
        disconnectLink(socket);
        return;
    }
    if (error) {
        RTDE_LOG(log_, kLogError) << "RTDE client recv package failed: " << error.message();
        // An aborted read on a closed socket is the result of closing it, so it is not counted as
        // a failure.
        if (socket->is_open() || error != asio::error::operation_aborted) {
            RTDE_LOG(log_, kLogError) << "Data: " << receivedText(bytes);
            // Failures count in a row, since a good read sets the counter back to 0: the first
            // three leave the connection up, the fourth closes it.
            if (++readFailures_ > 3) {
                RTDE_LOG(log_, kLogError) << "RTDE client recv retry fail\n";
                disconnectLink(socket);
            } else if (!keepsAlive()) {
                doRead();  // without a ping there would be nothing left to wait for
            }
        }
        return;
    }
    feed(receiveBuffer_.data(), bytes);
    readFailures_ = 0;
    doRead();
}

template <typename Protocol>
void RtdeStreamConnector<Protocol>::reportNotConnected()
{
    // Disconnect logs out before it clears `connected_`: a read that finds
    // the client logged out was ended by it, which is no failure.
    if (loggedIn_)
        RTDE_LOG(log_, kLogError) << "doRead FAILED: RTDE client has not connected";
}

template <typename Protocol>
void RtdeStreamConnector<Protocol>::asyncWrite(const std::shared_ptr<void> &link,
                                               const std::shared_ptr<std::vector<uint8_t>> &bytes,
                                               std::function<void(const asio::error_code &)> done)
{
    auto socket = std::static_pointer_cast<Socket>(link);
    // The completion holds `socket` and `bytes`, because both must outlive the asynchronous write.
    asio::async_write(*socket, asio::buffer(*bytes),
                      [socket, bytes, done](const asio::error_code &error, size_t) { done(error); });
}

template <typename Protocol>
asio::error_code RtdeStreamConnector<Protocol>::closeSocket()
{
    auto socket = slot_.take();
    return socket ? cancelAndClose(*socket) : asio::error_code();
}

template <typename Protocol>
std::function<void()> RtdeStreamConnector<Protocol>::detachSocket()
{
    // The slot is emptied now, not when the closure runs, so a socket installed in between is left
    // alone.
    return [socket = slot_.take()] {
        if (socket)
            cancelAndClose(*socket);
    };
}

template <typename Protocol>
bool RtdeStreamConnector<Protocol>::socketClosed()
{
    auto socket = current();
    return socket && !socket->is_open();
}

// The member definitions are visible only here, so a further protocol needs its own instantiation
// line.
template class RtdeStreamConnector<asio::ip::tcp>;
template class RtdeStreamConnector<asio::local::stream_protocol>;

}  // namespace zorv_sdk
}  // namespace kovo
