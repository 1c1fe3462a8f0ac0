#pragma once

// Socket steps the RPC, real-time and script links share.

#include <string>
#include <system_error>

#include <sys/socket.h>

#include <asio/error.hpp>

namespace kovo {
namespace zorv_sdk {

/// A port a connection can go to; anything else is refused rather than cut
/// to 16 bits.
constexpr bool validPort(int port)
{
    return port >= 1 && port <= 65535;
}

/// "port <n> is outside 1 to 65535", for the refusal's log line or error.
std::string portOutOfRange(int port);

/// Looks at a stream socket without waiting and without taking a byte out of
/// it (its blocking mode stays as it is): no error while the connection is
/// alive, with or without data waiting; eof once the peer has closed it, also
/// while unread data waits; the socket's pending error when it failed.
asio::error_code peekConnection(int fd);

/// Sets the socket's receive and send time-outs (SO_RCVTIMEO, SO_SNDTIMEO),
/// for which asio has no option. Both are tried; the first failure's error.
std::error_code setSocketTimeouts(int fd, int milliseconds);

/// Connects a blocking socket to `address`, waiting at most `milliseconds`
/// for the answer (asio's blocking connect waits without a limit once the
/// kernel's wait for the send time-out has run out). The socket is blocking
/// again afterwards. timed_out when nothing answered in time; the attempt
/// is then dropped, so that no more connection requests leave for it.
asio::error_code connectWithin(int fd, const sockaddr *address, socklen_t length, int milliseconds);

/// Cancels what waits on a socket and closes it; the cancel's error.
template <typename Socket>
asio::error_code cancelAndClose(Socket &socket)
{
    asio::error_code error;
    socket.cancel(error);
    asio::error_code ignored;
    socket.close(ignored);
    return error;
}

}  // namespace zorv_sdk
}  // namespace kovo
