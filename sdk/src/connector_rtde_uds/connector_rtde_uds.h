#pragma once

#include "rtde/rtde_stream_connector.h"

namespace kovo {
namespace zorv_sdk {

/// The real-time connector over the controller's local stream socket: the
/// TCP protocol without ping and receive statistics.
class AsioUds : public RtdeStreamConnector<asio::local::stream_protocol>
{
public:
    /// The controller's socket.
    static constexpr const char *kSocketPath = "/run/kovo/rtde.socket";

    AsioUds();
    ~AsioUds() override;

    /// Where connect goes; tests point it at their own server.
    void setSocketPath(const std::string &path);

protected:
    /// Host and port are not used: the connector always connects to its
    /// socket path.
    std::shared_ptr<Socket> openConnection(const std::string &host, int port) override;

private:
    std::string path_ = kSocketPath;  // under lock_
};

}  // namespace zorv_sdk
}  // namespace kovo
