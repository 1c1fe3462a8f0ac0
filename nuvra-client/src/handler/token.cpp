#include "handler/token.h"

#include "handler/open_client.h"

namespace kovo::nuvra::token {

MaybeError Get(const std::string& appKey, const std::string& appSecret, std::string& accessToken) {
    accessToken.clear();
    std::unique_ptr<openapi::Client> client;
    if (auto err = openapi::CreateClient(client)) return err;
    const nlohmann::ordered_json body = {{"appKey", appKey}, {"appSecret", appSecret}};
    openapi::Answer answer;
    if (auto err = client->call("POST", "/v1.0/oauth2/accessToken", {}, &body, nullptr, answer)) return err;
    const auto token = answer.body.find("accessToken");
    if (token == answer.body.end() || token->is_null()) {
        return Error{"invalid access token answer: no accessToken"};
    }
    if (!token->is_string()) return Error{"invalid access token answer: accessToken is not a text"};
    const std::string& text = token->get_ref<const std::string&>();
    // The token goes into a header field of every later request: a line end
    // inside would add fields of its own.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) return Error{"invalid access token answer: accessToken holds a control character"};
    }
    accessToken = text;
    return std::nullopt;
}

}  // namespace kovo::nuvra::token
