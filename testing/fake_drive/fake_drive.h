#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "http_server.h"

namespace kovo::testing {

// A fake of the cloud drive's open interface and of the object storage it
// hands uploads to, on one loopback HTTPS port. It checks what the real
// services check: the application key and secret, the access token header,
// the query and body members, the storage request's signature (recomputed with
// the key secret it issued), its security token, and the uploaded bytes'
// MD5 against the one announced when the upload was asked for. Failures can
// be scripted; every request is recorded.
class FakeDrive {
public:
    struct Account {
        std::string appKey = "fake-app-key";
        std::string appSecret = "fake-app-secret";
        std::string unionId = "fake-union-id";
        std::string spaceId = "20240601";
    };

    struct Script {
        bool tokenUnauthorized = false;        // 401 on the token request
        int failListingPage = -1;              // 500 on this listing page (0 the first)
        bool endlessListing = false;           // every page hands out another nextToken
        std::optional<std::string> bucket;     // bucket announced for uploads
        std::optional<std::string> endPoint;   // storage host announced for uploads
        std::optional<std::string> objectKey;  // media id announced for uploads
        std::string securityTokenSuffix;       // appended to the announced security token
        bool putForbidden = false;             // 403 on the object put
        bool registrationFails = false;        // 500 on the file registration
        // Broken answers.
        bool dropTokenRequest = false;         // the token request's connection closes unanswered
        bool listingNotJson = false;           // a listing answer that is not JSON
        bool listingSizeAsText = false;        // listed entries carry fileSize as a text
        bool uploadInfoWithoutGrant = false;   // upload information without stsUploadInfo
        // Answered (200) to a valid token request in place of a fresh token.
        std::optional<nlohmann::ordered_json> tokenAnswer;
        // The answer of this kind ("token", "listing" or "uploadInfo") carries
        // an extra member "padding" of paddingBytes characters.
        std::string paddedAnswer;
        std::size_t paddingBytes = 0;
        bool paddedUntilClose = false;         // ... and announces no length
        // The answer of this kind starts with a member "nested": arrays one
        // inside the other, nestedLevels deep (the answer itself is level 1),
        // the innermost holding a number.
        std::string nestedAnswer;
        std::size_t nestedLevels = 0;
        // Lost and silent peers.
        bool stallTokenRequest = false;        // the token request is never answered
        std::optional<std::uint64_t> dropPutAfter;   // the put's connection closes after these body bytes
        std::optional<std::uint64_t> stallPutAfter;  // the put stops being read after these, never answered
    };

    // What the upload information grants for one object.
    struct Grant {
        std::string keyId;
        std::string keySecret;
        std::string securityToken;  // as the storage expects it, without any suffix
        std::string bucket;
        std::string objectKey;
        std::string endPoint;
        std::string md5Hex;  // announced digest of the object's bytes
    };

    struct StoredObject {
        std::string bucket;
        std::string key;
        std::uint64_t size = 0;
        std::string md5Hex;
    };

    struct Exchange {
        HttpRequest request;
        HttpResponse response;
    };

    FakeDrive() : FakeDrive(Account{}) {}
    explicit FakeDrive(Account account);
    ~FakeDrive();

    std::uint16_t port() const;
    std::string openApiEndpoint() const;  // "https://127.0.0.1:<port>"
    const std::string& caFile() const;
    const Account& account() const { return account_; }

    void setScript(const Script& script);
    // The folder's contents as listing entries, oldest first.
    void setFiles(std::vector<nlohmann::ordered_json> files);
    std::vector<nlohmann::ordered_json> files() const;

    std::vector<Exchange> exchanges() const;
    // Exchanges whose decoded path starts with `prefix` and, when given, whose
    // method matches.
    std::vector<Exchange> exchangesTo(const std::string& prefix, const std::string& method = "") const;
    std::vector<StoredObject> objects() const;
    std::vector<std::string> issuedAccessTokens() const;
    std::vector<Grant> grants() const;

    // A grant as the upload information would hand out, for putting an object
    // by other means (a baseline client).
    Grant grantUpload(const std::string& md5Hex);
    // The Authorization field value of a signed PUT.
    static std::string signPut(const Grant& grant, const std::string& contentMd5, const std::string& contentType,
                               const std::string& date);

private:
    std::optional<HttpResponse> precheck(const HttpRequest& request);
    HttpResponse handle(const HttpRequest& request);
    HttpResponse handleToken(const HttpRequest& request);
    HttpResponse handleListing(const HttpRequest& request);
    HttpResponse handleUploadInfo(const HttpRequest& request, const std::string& parentId);
    HttpResponse handleRegistration(const HttpRequest& request);
    std::optional<HttpResponse> checkStorageRequest(const HttpRequest& request, Grant& grant);
    HttpResponse handlePut(const HttpRequest& request);
    HttpResponse jsonAnswer(int status, const nlohmann::ordered_json& body);
    // A 200 answer of the body, with the scripted padding when `kind` is the
    // padded answer.
    HttpResponse paddedAnswer(const std::string& kind, nlohmann::ordered_json body);
    HttpResponse storageError(int status, const std::string& code, const std::string& message);
    Grant makeGrantLocked(const std::string& md5Hex);
    std::string randomHex(std::size_t bytes);

    Account account_;
    mutable std::mutex mutex_;
    Script script_;
    std::vector<nlohmann::ordered_json> files_;
    std::vector<std::string> tokens_;
    std::map<std::string, Grant> grants_;  // by key id
    std::vector<StoredObject> objects_;
    std::vector<Exchange> exchanges_;
    // Ids and request ids; atomic so that answers can be made under mutex_.
    std::atomic<std::uint64_t> counter_{0};
    std::unique_ptr<HttpServer> server_;
};

}  // namespace kovo::testing
