#include "common/socket_util.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <cerrno>

namespace kovo {
namespace zorv_sdk {

std::string portOutOfRange(int port)
{
    return "port " + std::to_string(port) + " is outside 1 to 65535";
}

asio::error_code peekConnection(int fd)
{
    // The peer's end shows here even behind unread bytes, which a peek
    // would take for a live connection.
    pollfd state{fd, POLLIN | POLLRDHUP, 0};
    int ready;
    do {
        ready = ::poll(&state, 1, 0);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) {
        return asio::error_code(errno, asio::system_category());
    }
    if (ready == 0) {
        return {};  // nothing waiting, nothing ended
    }
    if (state.revents & POLLNVAL) {
        return asio::error::bad_descriptor;
    }
    if (state.revents & POLLERR) {
        int error = 0;
        socklen_t length = sizeof(error);
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error != 0) {
            return asio::error_code(error, asio::system_category());
        }
    }
    if (state.revents & (POLLRDHUP | POLLHUP | POLLERR)) {
        return asio::error::eof;
    }
    return {};  // bytes waiting on a live connection
}

std::error_code setSocketTimeouts(int fd, int milliseconds)
{
    const timeval limit{milliseconds / 1000, (milliseconds % 1000) * 1000};
    std::error_code first;
    for (const int option : {SO_RCVTIMEO, SO_SNDTIMEO}) {
        if (::setsockopt(fd, SOL_SOCKET, option, &limit, sizeof(limit)) != 0 && !first) {
            first = std::error_code(errno, std::system_category());
        }
    }
    return first;
}

}  // namespace zorv_sdk
}  // namespace kovo
