#pragma once

#include <atomic>

#include <nlohmann/json_fwd.hpp>

#include "jsonrpc/client_connector.h"

namespace kovo {
namespace jsonrpc_client {

/// The kit's connector with the connection's exception-free flag: while it is
/// set, failed typed calls return mock values instead of throwing. The link
/// itself never reads it.
class IClientConnector : public jsonrpccxx::IClientConnector
{
public:
    std::atomic<bool> exceptionFree{false};

    /// The reply text that the last Send on the calling thread returned,
    /// already parsed by the transport (the same value a parse of the text
    /// gives), so that the call need not parse it again; taken once. False
    /// when the transport has none.
    virtual bool takeParsedReply(nlohmann::json &reply)
    {
        (void)reply;
        return false;
    }
};

}  // namespace jsonrpc_client
}  // namespace kovo
