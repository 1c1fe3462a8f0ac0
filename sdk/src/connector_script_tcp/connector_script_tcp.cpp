/*
 * Connects the script channel over TCP; the rest is left to the stream base class, which
 * kTcpProfile supplies with texts and the time-out. connect asks beginConnect first, then opens,
 * configures and connects the link's socket, and calls setConnected last. A bad port and a failed
 * open or connect are logged and give -1, while a bad address text or a refused socket option
 * throws.
 */
#include "connector_script_tcp/connector_script_tcp.h"

#include <system_error>

#include <asio/ip/tcp.hpp>

#include "common/log_macros.h"
#include "common/socket_util.h"

namespace kovo {
namespace zorv_sdk {

namespace {

// The socket's receive and send time-outs; the send time-out also bounds
// the connect and a stalled write.
constexpr int kSocketTimeoutMs = 10000;

const ConnectorScriptStream::Profile kTcpProfile = {
    true,
    "Script Client login",
    "RTDE client login TIMEOUT: ",
    "Script Tcp Client logout",
    "SCRIPT Tcp client disconnected FAILED: ",
    "Script Tcp client recv package failed: ",
    {"SCRIPT Tcp client send FAILED: not connected", "SCRIPT client send FAILED: not logined",
     "SCRIPT Tcp client write FAILED: "},
    {"SCRIPT Tcp client send FAILED: not connected", "SCRIPT Tcp client send FAILED: not logined",
     "SCRIPT Tcp client write FAILED: "},
    {"SCRIPT Tcp client send FAILED: not connected", "SCRIPT Tcp client send FAILED: not logined",
     "SCRIPT Tcp client write FAILED: "},
    kSocketTimeoutMs,
};

}  // namespace

ConnectorScriptTcp::ConnectorScriptTcp() : ConnectorScriptStream(kTcpProfile)
{
}

ConnectorScriptTcp::~ConnectorScriptTcp() = default;

int ConnectorScriptTcp::connect(const std::string &address, int port)
{
    // Declared before the lock, so it is destroyed after it: the mutex is released while self is
    // still held.
    const auto self = keepAlive();
    // Still empty here; what beginConnect locks into it stays locked until connect returns or
    // throws.
    std::unique_lock<std::recursive_mutex> lock;
    if (const int early = beginConnect("SCRIPT client already connected", lock)) {
        return early;
    }
    if (!validPort(port)) {
        ZORV_LOG(logHandler(), kLogError) << "SCRIPT client connected FAILED: " << portOutOfRange(port);
        return -1;
    }
    auto link = newLink();

    // A text that is not a numeric address throws here. The socket is opened
    // for the address's own family, so IPv6 addresses work too.
    const asio::ip::tcp::endpoint endpoint(asio::ip::make_address(address), static_cast<unsigned short>(port));
    // The generic form lets the link's socket serve any stream family; its size is that of the
    // address held, 16 bytes for IPv4 and 28 for IPv6.
    const asio::generic::stream_protocol::endpoint target(endpoint);
    std::error_code error;
    link->socket.open(target.protocol(), error);
    if (error) {
        ZORV_LOG(logHandler(), kLogError) << "SCRIPT client connected FAILED: " << error.message();
        return -1;
    }
    link->socket.set_option(asio::ip::tcp::no_delay(true));
    link->socket.set_option(asio::socket_base::send_buffer_size(kSendBufferSize));
    if (const std::error_code failed = setSocketTimeouts(link->socket.native_handle(), kSocketTimeoutMs)) {
        throw std::system_error(failed, "setsockopt");
    }

    error = connectWithin(link->socket.native_handle(), target.data(), static_cast<socklen_t>(target.size()),
                          kSocketTimeoutMs);
    if (error) {
        ZORV_LOG(logHandler(), kLogError) << "SCRIPT client connected FAILED: " << error.message();
        return -1;
    }
    // Reached only with the options set and the connect complete, so the early returns and throws
    // above skip it.
    setConnected();
    return 0;
}

}  // namespace zorv_sdk
}  // namespace kovo
