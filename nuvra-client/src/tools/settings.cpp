/*
 * Reads each setting from the environment anew on every call, so nothing is cached and a change
 * shows at the next call; a variable set to an empty value counts as unset.
 */
#include "tools/settings.h"

#include <cstdlib>

#ifndef NUVRA_DEFAULT_SPACE_ID
#define NUVRA_DEFAULT_SPACE_ID ""
#endif

namespace kovo::nuvra::settings {
namespace {

constexpr const char* kDefaultOpenApiEndpoint = "https://api.dingtalk.com";

std::string env(const char* name, const char* fallback = "") {
    const char* value = std::getenv(name);
    return (value && *value) ? std::string(value) : std::string(fallback);
}

}  // namespace

std::string openApiEndpoint() { return env("NUVRA_OPENAPI_ENDPOINT", kDefaultOpenApiEndpoint); }
std::string caFile() { return env("NUVRA_CA_FILE"); }
std::string spaceId() { return env("NUVRA_SPACE_ID", NUVRA_DEFAULT_SPACE_ID); }
long timeoutSeconds() {
    constexpr long kDefault = 60;
    const std::string text = env("NUVRA_TIMEOUT_SECONDS");
    // Six digits at most, so std::stol can neither overflow nor throw: "999999" passes, while
    // "1000000", "-5" and "1.5" give 60.
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return kDefault;
    const long seconds = std::stol(text);
    return seconds > 0 ? seconds : kDefault;
}

std::string appKey() { return env("NUVRA_APP_KEY"); }
std::string appSecret() { return env("NUVRA_APP_SECRET"); }

}  // namespace kovo::nuvra::settings
