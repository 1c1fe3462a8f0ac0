#pragma once

#include "rtde/rtde_connector.h"

namespace kovo {
namespace zorv_sdk {

/// The real-time connector over TCP: connect information after the accept,
/// mode 0 frames both ways, a keep-alive ping after two quiet seconds and a
/// five-second check of the receive rates.
class AsioTcp : public RtdeConnector
{
public:
    AsioTcp();
    ~AsioTcp() override;

    int connect(const std::string &host, int port) override;
    /// One statistics round: warns about chanels that received fewer frames
    /// than 80 % of their rate over five seconds, then starts the counts anew.
    void checkStatistics();

protected:
    int doRead() override;
    void asyncWrite(const std::shared_ptr<std::vector<uint8_t>> &bytes,
                    std::function<void(const asio::error_code &)> done) override;
    asio::error_code closeSocket() override;
    std::function<void()> detachSocket() override;
    bool socketClosed() override;
    void onLoopStart() override;

private:
    using Socket = asio::ip::tcp::socket;
    std::shared_ptr<Socket> current();
    void onRead(const std::shared_ptr<Socket> &socket, const asio::error_code &error, size_t bytes);
    void armPing();
    void armStatistics();
    void sendPing();

    asio::steady_timer pingTimer_;
    asio::steady_timer statsTimer_;
    int silentTicks_ = 0;  // polling thread
    std::mutex socketMutex_;
    std::shared_ptr<Socket> socket_;
    std::shared_ptr<Socket> readPending_;  // polling thread: the socket a read waits on
};

}  // namespace zorv_sdk
}  // namespace kovo
