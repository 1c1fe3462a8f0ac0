#pragma once

#include <string>

#include "tools/error.h"

namespace kovo::nuvra::token {

// The application's access token from its key and secret; an empty token
// and the failure when the request fails.
MaybeError Get(const std::string& appKey, const std::string& appSecret, std::string& accessToken);

}  // namespace kovo::nuvra::token
