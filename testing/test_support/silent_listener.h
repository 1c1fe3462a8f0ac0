#pragma once

// A TCP address that never answers a connection request, as a host behind a
// firewall that drops or a pulled cable: a loopback listener with a backlog
// of 0 whose one queued connection is never accepted. The kernel drops every
// further request to it while the queue is full, so a connect neither
// succeeds nor is refused. No root rights are needed. The connects that
// wait on it show in the kernel's socket table, so a test can tell that one
// is under way, and that none is left once the client has given up.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <future>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace zorv_test {

/// How long a test waits for a connect to a SilentListener to end: far past
/// the clients' 10 s connect time-out on a busy machine, far short of the
/// kernel's own two minutes of retries.
constexpr std::chrono::seconds kSilentConnectWait{60};

/// What a client's connect to a SilentListener and a disconnect made while
/// that connect waited returned.
struct SilentConnect
{
    bool seenWaiting = false;  ///< the connect's request was seen under way
    bool ended = false;        ///< both calls returned in time
    int connect = 1;
    int disconnect = 1;
};

class SilentListener
{
public:
    /// Listens on `address` (numeric IPv4) at `port`, 0 for any free one.
    explicit SilentListener(const std::string &address = "127.0.0.1", uint16_t port = 0)
    {
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(port);
        if (::inet_pton(AF_INET, address.c_str(), &at.sin_addr) != 1) {
            throw std::invalid_argument("not an IPv4 address: " + address);
        }
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        socklen_t length = sizeof(at);
        if (::bind(listener_, reinterpret_cast<sockaddr *>(&at), sizeof(at)) != 0 || ::listen(listener_, 0) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr *>(&at), &length) != 0) {
            fail("listen");
        }
        address_ = address;
        port_ = ntohs(at.sin_port);
        char remote[16];
        std::snprintf(remote, sizeof(remote), "%08X:%04X", at.sin_addr.s_addr, static_cast<unsigned>(port_));
        remote_ = remote;
        filler_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::connect(filler_, reinterpret_cast<sockaddr *>(&at), sizeof(at)) != 0) {
            fail("fill the queue");
        }
        // Ready once the filler sits in the accept queue, which is then full.
        pollfd queued{listener_, POLLIN, 0};
        if (::poll(&queued, 1, 5000) != 1) {
            fail("wait for the queue");
        }
    }
    ~SilentListener() { close(); }

    SilentListener(const SilentListener &) = delete;
    SilentListener &operator=(const SilentListener &) = delete;

    uint16_t port() const { return port_; }

    /// Connects `client` (connect(host, port), disconnect()) to the listener
    /// on a thread of its own and, once that connect waits, disconnects it
    /// from another. Should the connect not end in kSilentConnectWait, the
    /// call returns only when it does.
    template <class Client>
    SilentConnect connectAndDisconnect(Client &client) const
    {
        SilentConnect outcome;
        auto connecting = std::async(std::launch::async, [&] { return client.connect(address_, port_); });
        outcome.seenWaiting = waitForAttempts(1);
        auto disconnecting = std::async(std::launch::async, [&] { return client.disconnect(); });
        outcome.ended = connecting.wait_for(kSilentConnectWait) == std::future_status::ready &&
                        disconnecting.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        if (outcome.ended) {
            outcome.connect = connecting.get();
            outcome.disconnect = disconnecting.get();
        }
        return outcome;
    }

    /// Sockets of this network namespace whose connect to the listener
    /// waits for an answer (state SYN-SENT).
    int attempts() const
    {
        std::ifstream table("/proc/net/tcp");
        std::string line;
        std::getline(table, line);  // the heading
        int count = 0;
        while (std::getline(table, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state;
            fields >> slot >> local >> remote >> state;
            count += remote == remote_ && state == "02" ? 1 : 0;
        }
        return count;
    }

    /// Waits until `count` connects wait on the listener.
    bool waitForAttempts(int count, std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) const
    {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (attempts() != count) {
            if (std::chrono::steady_clock::now() >= end) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

private:
    void close()
    {
        if (filler_ >= 0) {
            ::close(filler_);
        }
        if (listener_ >= 0) {
            ::close(listener_);
        }
        filler_ = listener_ = -1;
    }
    [[noreturn]] void fail(const std::string &step)
    {
        close();
        throw std::runtime_error("silent listener: " + step + " failed");
    }

    int listener_ = -1;
    int filler_ = -1;
    std::string address_;
    uint16_t port_ = 0;
    std::string remote_;  // the listener as the socket table writes it
};

}  // namespace zorv_test
