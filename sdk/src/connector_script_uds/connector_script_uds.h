#pragma once

#include <string>

#include "script/connector_script_stream.h"

namespace kovo {
namespace zorv_sdk {

/// Script channel over the controller's local stream socket.
class ConnectorScriptUds final : public ConnectorScriptStream
{
public:
    /// The fixed socket path of the controller.
    static constexpr const char *kSocketPath = "/run/kovo/script.socket";

    ConnectorScriptUds();
    ~ConnectorScriptUds() override;

    /// Connects to the socket at address; port is not used.
    /// 0 connected, 1 already connected, -1 failed.
    int connect(const std::string &address, int port) override;

    /// The path ScriptClient connects to: kSocketPath unless a test chose
    /// another with setSocketPathForTesting (an empty path restores it).
    static std::string socketPath();
    static void setSocketPathForTesting(const std::string &path);
};

}  // namespace zorv_sdk
}  // namespace kovo
