#include "handler/open_client.h"

#include "tools/settings.h"
#include "tools/text.h"

namespace kovo::nuvra::openapi {
namespace {

using ojson = nlohmann::ordered_json;

// Answers nested deeper than this are refused; the drive's own nest three
// levels. An ordered object copies its members as it grows, one call per
// level, so a deeply nested member would overflow the stack.
constexpr int kMaxAnswerDepth = 64;

// The answer's value, discarded when it is not JSON. Nothing deeper than
// kMaxAnswerDepth is built; when there was such a part, `tooDeep` is set and
// the value is incomplete.
ojson parseAnswer(const std::string& body, bool& tooDeep) {
    auto bound = [&tooDeep](int depth, ojson::parse_event_t event, ojson&) {
        // `depth` counts the arrays and objects around the one that starts.
        if ((event == ojson::parse_event_t::object_start || event == ojson::parse_event_t::array_start) &&
            depth >= kMaxAnswerDepth) {
            tooDeep = true;
        }
        return !tooDeep;
    };
    return ojson::parse(body, bound, false);
}

std::string failureText(const tools::HttpResponse& response) {
    std::string text = "HTTP " + std::to_string(response.status);
    const auto body = nlohmann::json::parse(response.body, nullptr, false);
    if (body.is_object()) {
        const auto code = body.find("code");
        const auto message = body.find("message");
        if (code != body.end() && code->is_string()) text += " " + code->get<std::string>();
        if (message != body.end() && message->is_string()) text += ": " + message->get<std::string>();
    }
    return text;
}

}  // namespace

Client::Client(std::string base) : base_(std::move(base)) {}

MaybeError Client::call(const std::string& method, const std::string& path, const Query& query,
                        const nlohmann::ordered_json* body, const std::string* accessToken,
                        Answer& answer) {
    // Whatever the request throws is its failure, not the caller's.
    return guarded([&]() -> MaybeError {
        std::string url = base_ + path;
        char sep = '?';
        for (const auto& [name, value] : query) {
            url += sep + tools::percentEncode(name) + "=" + tools::percentEncode(value);
            sep = '&';
        }
        std::vector<std::string> headers = {"Accept: application/json"};
        std::string payload;
        if (body) {
            headers.emplace_back("Content-Type: application/json; charset=utf-8");
            // A text that is not UTF-8 fails the request: altered, it would name
            // another file or folder than the other requests of the upload.
            try {
                payload = body->dump();
            } catch (const nlohmann::json::type_error&) {
                return Error{"cannot send " + method + " " + path + ": its body holds a text that is not valid UTF-8"};
            }
        }
        if (accessToken) headers.push_back("x-acs-dingtalk-access-token: " + *accessToken);
        // No "Expect: 100-continue" round trip for small bodies.
        headers.emplace_back("Expect:");

        tools::HttpResponse response;
        if (auto err = http_.send(method, url, headers, body ? &payload : nullptr, response)) return err;
        if (response.status < 200 || response.status > 299) return Error{failureText(response)};

        answer.headers = std::move(response.headers);
        bool tooDeep = false;
        answer.body = parseAnswer(response.body, tooDeep);
        if (tooDeep) {
            return Error{"invalid answer to " + method + " " + path + ": nested deeper than " +
                         std::to_string(kMaxAnswerDepth) + " levels"};
        }
        if (!answer.body.is_object()) {
            return Error{"invalid answer to " + method + " " + path + ": not a JSON object"};
        }
        return std::nullopt;
    });
}

MaybeError CreateClient(std::unique_ptr<Client>& client) {
    std::string base = settings::openApiEndpoint();
    while (!base.empty() && base.back() == '/') base.pop_back();
    if (!tools::httpsHost(base)) {
        return Error{"invalid open-interface address " + tools::quote(base) + ": expected https://host[:port]"};
    }
    return guarded([&]() -> MaybeError {
        client = std::make_unique<Client>(base);
        return std::nullopt;
    });
}

std::string drivePath(const std::string& spaceId, const std::vector<std::string>& after) {
    std::string path = "/v1.0/drive/spaces/" + tools::percentEncode(spaceId) + "/files";
    for (const auto& segment : after) path += "/" + tools::percentEncode(segment);
    return path;
}

}  // namespace kovo::nuvra::openapi
