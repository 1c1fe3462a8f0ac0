#pragma once

#include <string>

namespace kovo {
namespace zorv_sdk {

/// The interface version the SDK speaks, sent with the login.
constexpr const char *kInterfaceVersion = "0.26.0";

/// Environment settings holding the two texts around the password in the
/// login digest; they must equal the controller's.
constexpr const char *kLoginHeadVariable = "ZORV_RPC_LOGIN_HEAD";
constexpr const char *kLoginTailVariable = "ZORV_RPC_LOGIN_TAIL";
/// Their defaults (20 and 50 characters).
constexpr const char *kDefaultLoginHead = "kovo-rpc-login-head!";
constexpr const char *kDefaultLoginTail = "kovo-rpc-login-tail-0123456789abcdefghijklmnopqrst";

/// One decimal digit per byte of head + password + tail: the number of one
/// bits of that byte.
std::string loginDigest(const std::string &password);

/// "__login__\n" user "\n" digest "\n" version "\n".
std::string loginText(const std::string &user, const std::string &password);

}  // namespace zorv_sdk
}  // namespace kovo
