#include "jsonrpc/client.h"

#include <climits>
#include <utility>

#include "common/bounded_json.h"

namespace jsonrpccxx {

namespace {

std::string errorText(int code, const std::string &message, const json *data)
{
    std::string text = std::to_string(code) + ": " + message;
    if (data) {
        text += ", data: " + data->dump();
    }
    return text;
}

// "code" must be written as a negative whole number (a minus sign, no
// fraction, no exponent) and fit an int.
bool validErrorCode(const json &code)
{
    if (!code.is_number_integer() || code.is_number_unsigned()) {
        return false;
    }
    const auto value = code.get<json::number_integer_t>();
    return value <= 0 && value >= INT_MIN;
}

}  // namespace

JsonRpcException::JsonRpcException(int code, std::string message)
    : code_(code), message_(std::move(message)), hasData_(false), text_(errorText(code_, message_, nullptr))
{
}

JsonRpcException::JsonRpcException(int code, std::string message, json data)
    : code_(code), message_(std::move(message)), data_(std::move(data)), hasData_(true),
      text_(errorText(code_, message_, &data_))
{
}

JsonRpcClient::JsonRpcClient(IClientConnector &connector, version v) : connector_(connector), version_(v)
{
}

namespace {

// A string as the JSON library writes it. Plain ASCII without quotes,
// backslashes or control characters goes as it is; anything else through
// the library, which escapes it or throws for bytes that are not UTF-8.
void appendString(std::string &out, const std::string &text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x80 || c == '"' || c == '\\') {
            out += json(text).dump();
            return;
        }
    }
    out += '"';
    out += text;
    out += '"';
}

}  // namespace

std::string JsonRpcClient::BuildRequest(const std::string &id, const std::string &name, const named_parameter &params)
{
    // What the library's compact dump of the request object writes, written
    // member by member without building the object: "id", "jsonrpc",
    // "method" and "params" in this (sorted) order, the parameters in their
    // map's ascending key order, strict UTF-8 (a string that is not UTF-8
    // throws here, before anything is sent).
    std::string text;
    text.reserve(64 + id.size() + name.size() + 32 * params.size());
    text += "{\"id\":";
    appendString(text, id);
    text += ",\"jsonrpc\":\"2.0\",\"method\":";
    appendString(text, name);
    if (!params.empty()) {
        text += ",\"params\":{";
        bool first = true;
        for (const auto &param : params) {
            if (!first) {
                text += ',';
            }
            first = false;
            appendString(text, param.first);
            text += ':';
            text += param.second.dump();
        }
        text += '}';
    }
    text += '}';
    return text;
}

json JsonRpcClient::CheckReply(const std::string &reply)
{
    json value;
    try {
        value = kovo::zorv_sdk::bounded_json::parse(reply, kMaxReplyDepth);
    } catch (const json::parse_error &e) {
        throw JsonRpcException(parse_error, std::string("invalid JSON response from server: ") + e.what());
    }
    return CheckReplyValue(std::move(value));
}

json JsonRpcClient::CheckReplyValue(json value)
{
    if (value.is_object()) {
        const auto error = value.find("error");
        if (error != value.end() && error->is_object()) {
            const auto code = error->find("code");
            const auto message = error->find("message");
            if (code == error->end() || !validErrorCode(*code) || message == error->end() || !message->is_string()) {
                throw JsonRpcException(internal_error, "invalid error response: \"code\" (negative number) and "
                                                       "\"message\" (string) are required");
            }
            const auto data = error->find("data");
            if (data != error->end()) {
                throw JsonRpcException(code->get<int>(), message->get<std::string>(), *data);
            }
            throw JsonRpcException(code->get<int>(), message->get<std::string>());
        }
        if (error != value.end() && error->is_string()) {
            throw JsonRpcException(internal_error, error->get<std::string>());
        }
        const auto result = value.find("result");
        if (result != value.end() && value.contains("id")) {
            return std::move(*result);
        }
    }
    throw JsonRpcException(internal_error, "invalid server response: neither \"result\" nor \"error\" fields found");
}

json JsonRpcClient::CallMethodNamed(const std::string &id, const std::string &name, const named_parameter &params)
{
    const std::string request = BuildRequest(id, name, params);
    return CheckReply(connector_.Send(request));
}

}  // namespace jsonrpccxx
