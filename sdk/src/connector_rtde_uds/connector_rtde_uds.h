#pragma once

#include "rtde/rtde_connector.h"

namespace kovo {
namespace zorv_sdk {

/// The real-time connector over the controller's local stream socket: the
/// TCP protocol without ping and receive statistics.
class AsioUds : public RtdeConnector
{
public:
    /// The controller's socket.
    static constexpr const char *kSocketPath = "/run/kovo/rtde.socket";

    AsioUds();
    ~AsioUds() override;

    /// Host and port are not used: the connector always connects to its
    /// socket path.
    int connect(const std::string &host, int port) override;

    /// Where connect goes; tests point it at their own server.
    void setSocketPath(const std::string &path);

protected:
    int doRead() override;
    void asyncWrite(const std::shared_ptr<std::vector<uint8_t>> &bytes,
                    std::function<void(const asio::error_code &)> done) override;
    asio::error_code closeSocket() override;
    std::function<void()> detachSocket() override;
    bool socketClosed() override;

private:
    using Socket = asio::local::stream_protocol::socket;
    std::shared_ptr<Socket> current();
    void onRead(const std::shared_ptr<Socket> &socket, const asio::error_code &error, size_t bytes);

    std::string path_ = kSocketPath;  // under lock_
    std::mutex socketMutex_;
    std::shared_ptr<Socket> socket_;
    std::shared_ptr<Socket> readPending_;  // polling thread
};

}  // namespace zorv_sdk
}  // namespace kovo
