#include "probe_port.h"

#include "tcp_listener.h"

namespace fake_controller {

ProbePort::ProbePort(const std::string &address, uint16_t port, Mode mode) : acceptor_(io_)
{
    if (mode == Mode::Silent) {
        // A backlog of 0 holds one finished handshake; with that taken by a
        // connection of our own that is never accepted, the kernel drops
        // every further SYN, as a host that does not answer would.
        port_ = listenOn(acceptor_, address, port, 0);
        filler_ = std::make_unique<asio::ip::tcp::socket>(io_);
        filler_->connect(asio::ip::tcp::endpoint(asio::ip::make_address(address), port_));
        return;
    }
    port_ = listenOn(acceptor_, address, port);
    acceptLoop(acceptor_, [this](asio::ip::tcp::socket s) {
        ++accepted_;
        std::lock_guard<std::mutex> lock(mutex_);
        sockets_.push_back(std::make_shared<asio::ip::tcp::socket>(std::move(s)));
    });
    thread_ = std::thread([this] { io_.run(); });
}

ProbePort::~ProbePort()
{
    io_.stop();
    if (thread_.joinable()) {
        thread_.join();
    }
}

}  // namespace fake_controller
