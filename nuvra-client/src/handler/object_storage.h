#pragma once

#include <memory>
#include <string>

#include "tools/error.h"
#include "tools/http_client.h"

// The object-storage client: puts one object with a temporary key pair and
// security token, each request signed with the key secret.
namespace kovo::nuvra::objectstorage {

// The storage's bucket naming rule: 3 to 63 of "a"-"z", "0"-"9" and "-",
// neither first nor last "-".
MaybeError checkBucketName(const std::string& bucket);

class Client {
public:
    // `endpoint` is "https://" and a host name or address with an optional
    // port; anything else is refused, since it becomes part of a URL.
    static MaybeError create(const std::string& endpoint, const std::string& keyId,
                             const std::string& keySecret, const std::string& securityToken,
                             std::unique_ptr<Client>& client);

    // Puts the whole file as `key` into `bucket`, streamed from disk.
    MaybeError putFile(const std::string& bucket, const std::string& key, const std::string& path);

private:
    Client(std::string host, std::string keyId, std::string keySecret, std::string securityToken);

    std::string host_;  // host[:port]
    std::string key_id_;
    std::string key_secret_;
    std::string security_token_;
    tools::HttpClient http_;
};

}  // namespace kovo::nuvra::objectstorage
