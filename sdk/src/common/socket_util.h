#pragma once

// Socket steps the RPC, real-time and script links share.

#include <system_error>

#include <asio/error.hpp>

namespace kovo {
namespace zorv_sdk {

/// Looks at a stream socket without waiting and without taking a byte out of
/// it (its blocking mode stays as it is): no error while the connection is
/// alive, with or without data waiting; eof once the peer has closed it;
/// otherwise the receive's error.
asio::error_code peekConnection(int fd);

/// Sets the socket's receive and send time-outs (SO_RCVTIMEO, SO_SNDTIMEO),
/// for which asio has no option. Both are tried; the first failure's error.
std::error_code setSocketTimeouts(int fd, int milliseconds);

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
