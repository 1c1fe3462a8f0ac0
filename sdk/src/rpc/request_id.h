#pragma once

#include <string>

namespace kovo {
namespace jsonrpc_client {

/// A new request id: 16 characters drawn uniformly from the 62 digits and
/// letters, in groups of 8, 4 and 4 joined by "-" (18 characters). One
/// generator for the whole library; any thread may call.
std::string makeRequestId();

}  // namespace jsonrpc_client
}  // namespace kovo
