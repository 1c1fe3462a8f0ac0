#pragma once

#include <exception>
#include <string>

#include "zorv_sdk/global.h"

namespace kovo {
namespace common_interface {

/// SDK error codes carried by ZorvException and returned by connect().
namespace error_code {
constexpr int kNotConnected = -1;
constexpr int kNotLogined = -2;
constexpr int kSocketNotOpen = -3;
constexpr int kBusy = -4;
constexpr int kSendFailed = -5;
constexpr int kRequestTimeout = -6;
constexpr int kRecvFailed = -7;
constexpr int kConnectFailed = -8;
constexpr int kInvalidRequest = -9;
constexpr int kMethodNotFound = -10;
constexpr int kInvalidParams = -11;
constexpr int kInternalError = -12;
constexpr int kServerError = -13;
constexpr int kParseError = -14;
constexpr int kVersionMismatch = -15;
constexpr int kVersionQueryFailed = -99999;
}  // namespace error_code

/// The one exception type of the SDK: an SDK error code and a message.
class ZORV_SDK_EXPORT ZorvException : public std::exception
{
public:
    /// The message is taken unchanged.
    ZorvException(int code, const std::string &message);
    /// The message is prefix + "-" + text.
    ZorvException(int code, const std::string &prefix, const std::string &text);
    ZorvException(const ZorvException &other);
    ZorvException &operator=(const ZorvException &other);
    ~ZorvException() override;

    /// The message; valid as long as the exception lives.
    const char *what() const noexcept override;
    /// One of the SDK error codes (a few raisers put a raw JSON-RPC code here).
    int code() const noexcept { return code_; }

private:
    int code_;
    std::string message_;
};

}  // namespace common_interface
}  // namespace kovo
