#pragma once

// The listening side the fake's TCP services share.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

namespace fake_controller {

/// Opens `acceptor` on address:port (port 0: chosen by the system), reusing
/// the address, and listens; returns the port bound. std::system_error when
/// the address cannot be bound.
inline uint16_t listenOn(asio::ip::tcp::acceptor &acceptor, const std::string &address, uint16_t port,
                         int backlog = asio::socket_base::max_listen_connections)
{
    const asio::ip::tcp::endpoint endpoint(asio::ip::make_address(address), port);
    acceptor.open(endpoint.protocol());
    acceptor.set_option(asio::socket_base::reuse_address(true));
    acceptor.bind(endpoint);
    acceptor.listen(backlog);
    return acceptor.local_endpoint().port();
}

/// Accepts one connection after the other, handing each socket to `start` on
/// the I/O thread, until the acceptor closes or its I/O context stops.
template <class Acceptor, class Start>
void acceptLoop(Acceptor &acceptor, Start start)
{
    acceptor.async_accept([&acceptor, start](const asio::error_code &error, typename Acceptor::protocol_type::socket s) {
        if (error) {
            return;  // the service ends
        }
        start(std::move(s));
        acceptLoop(acceptor, start);
    });
}

/// A TCP service's connections: listening before the constructor returns,
/// an I/O thread of its own, and every session kept (made from its socket)
/// until the end, when their sockets are closed. Declared last in its owner,
/// so that the thread has stopped before the owner's state goes.
template <class Session>
class SessionHost
{
public:
    /// Runs on the I/O thread for each new session, once it is kept.
    using Accepted = std::function<void(const std::shared_ptr<Session> &)>;

    SessionHost(const std::string &address, uint16_t port, Accepted accepted)
        : acceptor_(io_), accepted_(std::move(accepted))
    {
        port_ = listenOn(acceptor_, address, port);
        acceptLoop(acceptor_, [this](asio::ip::tcp::socket socket) {
            auto session = std::make_shared<Session>(std::move(socket));
            {
                std::lock_guard<std::mutex> lock(mutex_);
                sessions_.push_back(session);
            }
            accepted_(session);
        });
        thread_ = std::thread([this] { io_.run(); });
    }

    ~SessionHost()
    {
        io_.stop();
        if (thread_.joinable()) {
            thread_.join();
        }
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto &session : sessions_) {
            asio::error_code ignored;
            session->socket.close(ignored);
        }
    }

    SessionHost(const SessionHost &) = delete;
    SessionHost &operator=(const SessionHost &) = delete;

    uint16_t port() const { return port_; }

    /// The sessions so far, in connection order.
    std::vector<std::shared_ptr<Session>> sessions() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return sessions_;
    }

    size_t count() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return sessions_.size();
    }

private:
    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
    uint16_t port_ = 0;
    Accepted accepted_;
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Session>> sessions_;
    std::thread thread_;
};

}  // namespace fake_controller
