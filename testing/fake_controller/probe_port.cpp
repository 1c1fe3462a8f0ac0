#include "probe_port.h"

namespace fake_controller {

ProbePort::ProbePort(const std::string &address, uint16_t port, Mode mode) : acceptor_(io_)
{
    const asio::ip::tcp::endpoint endpoint(asio::ip::make_address(address), port);
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(asio::socket_base::reuse_address(true));
    acceptor_.bind(endpoint);
    if (mode == Mode::Silent) {
        // A backlog of 0 holds one finished handshake; with that taken by a
        // connection of our own that is never accepted, the kernel drops
        // every further SYN, as a host that does not answer would.
        acceptor_.listen(0);
        port_ = acceptor_.local_endpoint().port();
        filler_ = std::make_unique<asio::ip::tcp::socket>(io_);
        filler_->connect(asio::ip::tcp::endpoint(endpoint.address(), port_));
        return;
    }
    acceptor_.listen();
    port_ = acceptor_.local_endpoint().port();
    acceptNext();
    thread_ = std::thread([this] { io_.run(); });
}

ProbePort::~ProbePort()
{
    io_.stop();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void ProbePort::acceptNext()
{
    auto socket = std::make_shared<asio::ip::tcp::socket>(io_);
    acceptor_.async_accept(*socket, [this, socket](const asio::error_code &error) {
        if (error) {
            return;  // closed
        }
        ++accepted_;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            sockets_.push_back(socket);
        }
        acceptNext();
    });
}

}  // namespace fake_controller
