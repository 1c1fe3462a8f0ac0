#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/error.h"
#include "tools/http_client.h"

// The client of the drive's open interface, shared by the request handlers.
namespace kovo::nuvra::openapi {

using Query = std::vector<std::pair<std::string, std::string>>;

struct Answer {
    std::vector<std::pair<std::string, std::string>> headers;
    nlohmann::ordered_json body;  // always an object
};

class Client {
public:
    explicit Client(std::string base);

    // One request. `path` is already encoded; query values are encoded here.
    // `accessToken` (nullptr: none) goes into "x-acs-dingtalk-access-token".
    // A failure when no answer came, the status is not 2xx, the body is not
    // a JSON object, or the request threw.
    MaybeError call(const std::string& method, const std::string& path, const Query& query,
                    const nlohmann::ordered_json* body, const std::string* accessToken,
                    Answer& answer);

private:
    std::string base_;
    tools::HttpClient http_;
};

// Makes a client for the configured open-interface address (https only).
MaybeError CreateClient(std::unique_ptr<Client>& client);

// "/v1.0/drive/spaces/<space>/files" and deeper, each segment percent-encoded.
std::string drivePath(const std::string& spaceId, const std::vector<std::string>& after = {});

}  // namespace kovo::nuvra::openapi
