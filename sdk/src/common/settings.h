#pragma once

// The library's settings: environment variables with built-in defaults, so
// that texts such as logins are configured, not compiled in.

#include <string>

namespace kovo {
namespace zorv_sdk {

/// The value of the environment variable `name`, or `fallback` when it is
/// not set.
std::string setting(const char *name, const char *fallback);

/// The whole number in the environment variable `name` when it lies within
/// [`least`, `most`], otherwise `fallback`.
long numberSetting(const char *name, long fallback, long least, long most);

}  // namespace zorv_sdk
}  // namespace kovo
