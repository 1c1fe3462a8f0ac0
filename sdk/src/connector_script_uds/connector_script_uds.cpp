/*
 * Connects the script channel over a local stream socket, with texts from kUdsProfile and the rest
 * from the stream base class. connect takes the path from its address argument and ignores the
 * port; it does not consult socketPath itself, so an override reaches it only through a caller
 * that passes that path on. The override is shared by the whole process and guarded by pathMutex.
 */
#include "connector_script_uds/connector_script_uds.h"

#include <mutex>
#include <system_error>

#include <asio/local/stream_protocol.hpp>

#include "common/log_macros.h"

namespace kovo {
namespace zorv_sdk {

namespace {

const ConnectorScriptStream::Profile kUdsProfile = {
    false,
    "Script Uds Client login",
    "Script Uds client login TIMEOUT: ",
    "Script Uds Client logout",
    "SCRIPT Uds client disconnected FAILED: ",
    "Script Uds client recv package failed: ",
    {"SCRIPT Uds client send FAILED: not connected", "SCRIPT Uds client send FAILED: not logined",
     "SCRIPT Uds client write FAILED: "},
    {"SCRIPT Uds client send FAILED: not connected", "SCRIPT Uds client send FAILED: not logined",
     "SCRIPT Uds client write FAILED: "},
    {"SCRIPT client send FAILED: not connected", "SCRIPT client send FAILED: not logined",
     "SCRIPT client write FAILED: "},
    -1,
};

std::mutex pathMutex;
std::string pathOverride;

}  // namespace

ConnectorScriptUds::ConnectorScriptUds() : ConnectorScriptStream(kUdsProfile)
{
}

ConnectorScriptUds::~ConnectorScriptUds() = default;

std::string ConnectorScriptUds::socketPath()
{
    std::lock_guard<std::mutex> lock(pathMutex);
    // Returned by value, so the caller's copy stays valid after the lock is released. An empty
    // override means the default path, so setting an empty text restores it.
    return pathOverride.empty() ? std::string(kSocketPath) : pathOverride;
}

void ConnectorScriptUds::setSocketPathForTesting(const std::string &path)
{
    std::lock_guard<std::mutex> lock(pathMutex);
    pathOverride = path;
}

int ConnectorScriptUds::connect(const std::string &address, int)
{
    const auto self = keepAlive();
    std::unique_lock<std::recursive_mutex> lock;
    if (const int early = beginConnect("RTDE client already connected", lock)) {
        return early;
    }
    auto link = newLink();

    std::error_code error;
    // Turns a throw from the endpoint into error, so a path that is too long ends in the same log
    // line and -1 as a failed open or connect.
    try {
        const asio::local::stream_protocol::endpoint endpoint(address);
        const asio::generic::stream_protocol::endpoint target(endpoint);
        link->socket.open(target.protocol(), error);
        if (!error) {
            link->socket.connect(target, error);
        }
    } catch (const std::system_error &e) {
        // A path too long for a socket address.
        error = e.code();
    }
    if (error) {
        ZORV_LOG(logHandler(), kLogError) << "Connect to " << address << " FAILED: " << error.message();
        return -1;
    }
    ZORV_LOG(logHandler(), kLogInfo) << "Connect to Script Uds successed";
    // Throws on failure, before setConnected is reached.
    link->socket.set_option(asio::socket_base::send_buffer_size(kSendBufferSize));
    setConnected();
    return 0;
}

}  // namespace zorv_sdk
}  // namespace kovo
