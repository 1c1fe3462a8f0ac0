/*
 * Checks, time limits and connects raw socket descriptors with direct system calls, handing
 * failures back as error codes instead of throwing. The descriptor stays the caller's: nothing
 * here closes it. Both the liveness check and the timed connect rest on poll, repeat it when a
 * signal interrupts it, and fetch the socket's own error through SO_ERROR. The timed connect
 * switches the descriptor to non-blocking for its duration, so no other thread should use the
 * socket meanwhile.
 */
#include "common/socket_util.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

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
    // Tested before the hang-up flags because a reset connection can raise both, and would
    // otherwise pass for an orderly end. Reading SO_ERROR also clears it, so a later call may
    // report eof for the same socket.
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
    // 1500 ms becomes 1 s and 500000 µs, which keeps the microseconds below one million. Zero
    // means no time limit to the socket layer, not an immediate time-out.
    const timeval limit{milliseconds / 1000, (milliseconds % 1000) * 1000};
    std::error_code first;
    for (const int option : {SO_RCVTIMEO, SO_SNDTIMEO}) {
        if (::setsockopt(fd, SOL_SOCKET, option, &limit, sizeof(limit)) != 0 && !first) {
            first = std::error_code(errno, std::system_category());
        }
    }
    return first;
}

asio::error_code connectWithin(int fd, const sockaddr *address, socklen_t length, int milliseconds)
{
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) {
        return asio::error_code(errno, asio::system_category());
    }
    // Puts the original flags back on every return below. It is created only after the switch to
    // non-blocking has worked, and the return values already hold their error codes when its
    // destructor makes another system call.
    struct Restore
    {
        int fd;
        int flags;
        ~Restore() { ::fcntl(fd, F_SETFL, flags); }
    } restore{fd, flags};

    if (::connect(fd, address, length) == 0) {
        return {};
    }
    if (errno != EINPROGRESS) {
        return asio::error_code(errno, asio::system_category());
    }
    using Clock = std::chrono::steady_clock;
    // A fixed deadline on the steady clock, so neither interrupted waits nor a change of the
    // system time stretch the limit.
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        // Rounded up, so that a remaining 0.4 ms waits 1 ms; rounding down would give 0 and end
        // the attempt before its deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            // The kernel would go on sending requests for minutes.
            sockaddr none{};
            // Connecting to an AF_UNSPEC address dissolves the pending attempt while the
            // descriptor stays open.
            none.sa_family = AF_UNSPEC;
            ::connect(fd, &none, sizeof(none));
            return asio::error::timed_out;
        }
        pollfd state{fd, POLLOUT, 0};
        // poll takes an int, so a longer wait is capped at 1 << 30 ms, about 12 days, and the loop
        // then waits again for what is left.
        const int ready = ::poll(&state, 1, static_cast<int>(std::min<decltype(left)>(left, 1 << 30)));
        if (ready > 0) {
            break;
        }
        if (ready < 0 && errno != EINTR) {
            return asio::error_code(errno, asio::system_category());
        }
    }
    // Being ready means that the attempt has ended, not that it succeeded: a refused connection
    // also wakes the poll. SO_ERROR tells the two apart, with 0 for success.
    int error = 0;
    socklen_t size = sizeof(error);
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) {
        error = errno;
    }
    return error ? asio::error_code(error, asio::system_category()) : asio::error_code();
}

}  // namespace zorv_sdk
}  // namespace kovo
