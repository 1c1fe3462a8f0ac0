#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

namespace fake_controller {

/// A TCP port that a client only probes: it connects and closes again. The
/// service reads and writes nothing; accepted connections stay open until the
/// client closes them or the service ends. Listening before the constructor
/// returns.
class ProbePort
{
public:
    enum class Mode {
        Accept,  ///< every connection is accepted
        Silent,  ///< listens, but its queue is full: a client's connect gets no answer at all
    };

    /// Port 0: chosen by the system, see port(). std::system_error when the
    /// address cannot be bound.
    ProbePort(const std::string &address, uint16_t port, Mode mode = Mode::Accept);
    ~ProbePort();

    ProbePort(const ProbePort &) = delete;
    ProbePort &operator=(const ProbePort &) = delete;

    uint16_t port() const { return port_; }
    /// Connections accepted so far.
    size_t connections() const { return accepted_.load(); }

private:
    void acceptNext();

    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
    uint16_t port_ = 0;
    std::atomic<size_t> accepted_{0};
    std::mutex mutex_;
    std::vector<std::shared_ptr<asio::ip::tcp::socket>> sockets_;
    std::unique_ptr<asio::ip::tcp::socket> filler_;  // Silent: the one connection that fills the queue
    std::thread thread_;
};

}  // namespace fake_controller
