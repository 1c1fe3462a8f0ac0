/*
 * Opens the local stream socket for the real-time connector and leaves the rest of the protocol to
 * the stream base class. openConnection closes a current connection, opens a new socket, installs
 * it and connects it to path_; a null result means failure. setSocketPath changes path_ under
 * lock_ and affects the next connect, not an open connection.
 */
#include "connector_rtde_uds/connector_rtde_uds.h"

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
    "RTDE send failed because client has not logined yet",
    "RTDE send TIMEOUT",
    "RTDE send failed: ",
    "RTDE Uds client disconnected.",
    "RTDE Uds client disconnect FAILED: ",
    "RTDE Uds client recv connect info FAILED: ",
};

}  // namespace

AsioUds::AsioUds() : RtdeStreamConnector(RtdeTransportKind::Uds, kTexts) {}

AsioUds::~AsioUds()
{
    // Runs before the base class and the members are destroyed, so polling ends while the object
    // is still whole.
    stopPolling();
}

void AsioUds::setSocketPath(const std::string &path)
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    path_ = path;
}

std::shared_ptr<AsioUds::Socket> AsioUds::openConnection(const std::string &, int)
{
    if (current()) {
        closeSocketSafely();
        RTDE_LOG(log_, kLogDebug) << "Disconnect before connect to " << path_;
    } else {
        RTDE_LOG(log_, kLogInfo) << "connecting to " << path_;
    }
    // Opened before it becomes the current socket, which the polling thread
    // looks at; connect would open it too, but then under the thread's eyes.
    auto socket = std::make_shared<Socket>(loop_);
    asio::error_code error;
    socket->open(asio::local::stream_protocol(), error);
    install(socket);
    // A failed open skips the connect, so its error is the one reported. The socket is already
    // installed by then, and a failure here does not take it back.
    if (!error)
        socket->connect(asio::local::stream_protocol::endpoint(path_), error);
    if (error) {
        RTDE_LOG(log_, kLogError) << "Connect to " << kSocketPath << " FAILED: " << error.message();
        return nullptr;
    }
    RTDE_LOG(log_, kLogInfo) << "Connect to RTDE Uds successed";
    return socket;
}

}  // namespace zorv_sdk
}  // namespace kovo
