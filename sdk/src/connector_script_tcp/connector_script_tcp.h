#pragma once

#include <string>

#include "script/connector_script_stream.h"

namespace kovo {
namespace zorv_sdk {

/// Script channel over TCP.
class ConnectorScriptTcp final : public ConnectorScriptStream
{
public:
    ConnectorScriptTcp();
    ~ConnectorScriptTcp() override;

    /// address: numeric IPv4 or IPv6 (anything else throws std::system_error).
    /// 0 connected, 1 already connected, -1 failed (also when nothing
    /// answers within the socket's 10 s time-out).
    int connect(const std::string &address, int port) override;
};

}  // namespace zorv_sdk
}  // namespace kovo
