#include "common/socket_util.h"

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
    char byte = 0;
    for (;;) {
        const ssize_t n = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        if (n > 0) {
            return {};
        }
        if (n == 0) {
            return asio::error::eof;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return {};
        }
        return asio::error_code(errno, asio::system_category());
    }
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
