#pragma once

#include "rtde/rtde_connector.h"

namespace kovo {
namespace zorv_sdk {

/// The real-time connector over UDP: the map request and its answer stand in
/// for the connect information; one frame per datagram; no connection state,
/// so no disconnect and no event. Only datagrams from the server's endpoint
/// are taken.
class AsioUdp : public RtdeConnector
{
public:
    AsioUdp();
    ~AsioUdp() override;

    /// 0, or raises: a host that is no numeric address, socket errors, no
    /// answer within the wait, an answer that is no connect information.
    int connect(const std::string &host, int port) override;
    /// -1 before any connect (there is no socket to read from).
    int login(const std::string &user, const std::string &password) override;

protected:
    int doRead() override;
    std::shared_ptr<void> currentLink() override { return current(); }
    void asyncWrite(const std::shared_ptr<void> &link, const std::shared_ptr<std::vector<uint8_t>> &bytes,
                    std::function<void(const asio::error_code &)> done) override;
    asio::error_code closeSocket() override;
    std::function<void()> detachSocket() override;
    bool socketClosed() override;

private:
    struct Link
    {
        explicit Link(asio::io_context &loop) : socket(loop) {}
        asio::ip::udp::socket socket;
        asio::ip::udp::endpoint server;
    };
    std::shared_ptr<Link> current() { return slot_.get(); }
    void onRead(const std::shared_ptr<Link> &link, const asio::error_code &error, size_t bytes);
    std::string receiveAnswer(Link &link);

    SocketSlot<Link> slot_;
    // Polling thread only.
    std::shared_ptr<Link> readPending_;
    asio::ip::udp::endpoint senderEndpoint_;
    asio::steady_timer retryTimer_;
};

}  // namespace zorv_sdk
}  // namespace kovo
