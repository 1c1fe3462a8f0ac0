#pragma once

#include <atomic>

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
};

}  // namespace jsonrpc_client
}  // namespace kovo
