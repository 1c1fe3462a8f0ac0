#pragma once

#include <string>

namespace jsonrpccxx {

/// The transport under a JsonRpcClient: one request text in, the text of its
/// reply out. Failures are thrown.
class IClientConnector
{
public:
    virtual ~IClientConnector() = default;
    virtual std::string Send(const std::string &request) = 0;
};

}  // namespace jsonrpccxx
