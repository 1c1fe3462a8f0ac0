#pragma once

#include <exception>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

// A small JSON-RPC 2.0 client kit: request building, reply checking and the
// exception that carries a JSON-RPC error.
namespace jsonrpccxx {

using json = nlohmann::json;

/// Named parameters of one call, kept in ascending byte order of the names.
using named_parameter = std::map<std::string, json>;

/// Protocol version a client speaks.
enum class version { v2 };

/// Standard JSON-RPC error codes.
enum error_type : int {
    parse_error = -32700,
    invalid_request = -32600,
    method_not_found = -32601,
    invalid_params = -32602,
    internal_error = -32603,
};

/// Replies nested deeper than this are refused as unreadable (the reply
/// object is level 1; the deepest result read, a list of robot messages with
/// their argument lists, is level 4). Deeper values would overflow the stack
/// in the recursive copies and dumps of an error's "data".
constexpr int kMaxReplyDepth = 64;

/// A JSON-RPC error: the peer's error object, or a reply that failed the
/// checks. what() is "<code>: <message>", followed by ", data: <data>" when
/// the error carried a "data" member.
class JsonRpcException : public std::exception
{
public:
    JsonRpcException(int code, std::string message);
    JsonRpcException(int code, std::string message, json data);

    int Code() const noexcept { return code_; }
    const std::string &Message() const noexcept { return message_; }
    /// Null when the error had no "data" member (or when it was null).
    const json &Data() const noexcept { return data_; }
    bool HasData() const noexcept { return hasData_; }

    const char *what() const noexcept override { return text_.c_str(); }

private:
    int code_;
    std::string message_;
    json data_;
    bool hasData_;
    std::string text_;
};

}  // namespace jsonrpccxx
