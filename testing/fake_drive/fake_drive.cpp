/*
 * Plays both halves of an upload service on one HTTPS server: a JSON interface that hands out
 * tokens, listings and upload grants, and an object store that takes signed puts. An upload runs
 * token, upload information, put, registration, and these leave their results in tokens_, grants_,
 * objects_ and files_ in turn for later requests to be checked against. A PUT is judged on its
 * headers by precheck and again by handlePut once its body is in; other methods are sorted out by
 * handle. Connection threads and the test thread share this state under mutex_, which is not
 * recursive, so functions that lock it must be called without it.
 */
#include "fake_drive.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <random>

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

namespace kovo::testing {
namespace {

using ojson = nlohmann::ordered_json;

// Used when the script names no bucket. The grant records whichever one was announced, and a put
// has to name that same one.
constexpr const char* kDefaultBucket = "zorv-fake-bucket";
// Compared with the absolute difference, so a Date 900 seconds to either side of the local clock
// passes and 901 does not.
constexpr int kMaxSkewSeconds = 15 * 60;

// Splits the path before any decoding, so an encoded slash stays inside its segment:
// "/a/b%2Fc?x=1" gives "a" and "b%2Fc". Callers decode just the segment they need. Empty segments
// are kept, as the callers count positions.
std::vector<std::string> rawSegments(const std::string& target) {
    const std::string path = target.substr(0, target.find('?'));
    std::vector<std::string> out;
    std::size_t start = 1;
    // The bound includes path.size() so that a trailing slash still yields its empty last segment:
    // "/a/" gives "a" and "".
    while (start <= path.size()) {
        const auto slash = path.find('/', start);
        out.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return out;
}

std::string base64(const unsigned char* data, std::size_t len) {
    // Four characters for each started group of three bytes, so 20 bytes need 4 * 7 = 28.
    // EVP_EncodeBlock also writes a closing zero, which lands on the string's own terminator.
    std::string out(4 * ((len + 2) / 3), '\0');
    out.resize(static_cast<std::size_t>(
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(len))));
    return out;
}

// The raw 20-byte digest is encoded, not its hex form, which makes a signature 28 characters long.
std::string hmacSha1Base64(const std::string& key, const std::string& data) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
         data.size(), mac, &len);
    return base64(mac, len);
}

// Content-MD5 carries base64 of the 16 digest bytes, while the server reports the digest as 32 hex
// digits, so the digits are turned back into bytes first.
std::string hexToBase64(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return base64(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Upper-case digits are refused because the digest is later compared as text with bodyMd5Hex,
// which the server writes in lower case.
bool isMd5Hex(const std::string& text) {
    return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::string isoNow() {
    const std::time_t now = std::time(nullptr);
    std::tm tm {};
    // Handlers run on several connection threads, and gmtime_r fills the local tm instead of a
    // buffer shared by all of them.
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

std::optional<std::time_t> parseHttpDate(const std::string& text) {
    std::tm tm {};
    const char* end = strptime(text.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &tm);
    // strptime returns the place where it stopped, so text left over after GMT is refused just
    // like a mismatch. An absent Date header arrives here as an empty text and fails too.
    if (!end || *end != '\0') return std::nullopt;
    // timegm reads the fields as UTC. mktime would apply the machine's time zone and shift the
    // result of the skew check.
    return timegm(&tm);
}

}  // namespace

// The callbacks run on the server's connection threads: precheck on the request head alone, handle
// once the body has been read, and the recorder when an answer or a scripted cut has been settled.
FakeDrive::FakeDrive(Account account) : account_(std::move(account)) {
    server_ = std::make_unique<HttpServer>(
        [this](const HttpRequest& r) { return precheck(r); }, [this](const HttpRequest& r) { return handle(r); },
        [this](const HttpRequest& request, const HttpResponse& response) {
            // By now precheck or handle has returned and released mutex_, so it can be taken again
            // here.
            std::lock_guard<std::mutex> lock(mutex_);
            exchanges_.push_back(Exchange{request, response});
        });
}

// The callbacks use the other members, so the server's threads must have ended before those
// members go.
FakeDrive::~FakeDrive() { server_.reset(); }

std::uint16_t FakeDrive::port() const { return server_->port(); }
std::string FakeDrive::openApiEndpoint() const { return "https://127.0.0.1:" + std::to_string(port()); }
const std::string& FakeDrive::caFile() const { return server_->caFile(); }

// Replaces the whole script: a field left unset in the new one returns to its default. Handlers
// read script_ only while they hold the lock, so a request already under way may meet the new
// values at its next locked step.
void FakeDrive::setScript(const Script& script) {
    std::lock_guard<std::mutex> lock(mutex_);
    script_ = script;
}

// Entries are taken as they are. handleListing serves them in this order, and handleRegistration
// adds new ones at the end.
void FakeDrive::setFiles(std::vector<ojson> files) {
    std::lock_guard<std::mutex> lock(mutex_);
    files_ = std::move(files);
}

std::vector<ojson> FakeDrive::files() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return files_;
}

std::vector<FakeDrive::Exchange> FakeDrive::exchanges() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return exchanges_;
}

// Filters the copy that exchanges() makes under the lock, so mutex_ must not be held here and the
// server may go on recording meanwhile.
std::vector<FakeDrive::Exchange> FakeDrive::exchangesTo(const std::string& prefix, const std::string& method) const {
    std::vector<Exchange> out;
    for (auto& e : exchanges()) {
        // rfind from position 0 can match only at the start, which makes it a prefix test.
        if (e.request.path.rfind(prefix, 0) == 0 && (method.empty() || e.request.method == method)) out.push_back(e);
    }
    return out;
}

std::vector<FakeDrive::StoredObject> FakeDrive::objects() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return objects_;
}

std::vector<std::string> FakeDrive::issuedAccessTokens() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tokens_;
}

// Comes out ordered by key id as text, not by time of issue: the id starting "STS.fake10" sorts
// before the one starting "STS.fake2".
std::vector<FakeDrive::Grant> FakeDrive::grants() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Grant> out;
    for (const auto& [id, grant] : grants_) out.push_back(grant);
    return out;
}

// Counts bytes, not characters: 16 bytes give 32 lower-case digits.
std::string FakeDrive::randomHex(std::size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    RAND_bytes(raw.data(), static_cast<int>(raw.size()));
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : raw) {
        out += kHex[c >> 4];
        out += kHex[c & 0xf];
    }
    return out;
}

// mutex_ must be held, as script_ is read and grants_ written. Scripted values go into the stored
// grant as well, so a put is checked against exactly what was announced.
FakeDrive::Grant FakeDrive::makeGrantLocked(const std::string& md5Hex) {
    Grant grant;
    // This number keeps key ids distinct even if the random parts repeat, which matters because
    // grants_ is keyed by them. The counter is shared with request and file ids, so grant numbers
    // have gaps.
    const std::string id = std::to_string(++counter_);
    grant.keyId = "STS.fake" + id + randomHex(4);
    grant.keySecret = randomHex(20);
    grant.securityToken = "CAIS" + randomHex(24);
    grant.bucket = script_.bucket.value_or(kDefaultBucket);
    grant.endPoint = script_.endPoint.value_or("127.0.0.1:" + std::to_string(port()));
    grant.objectKey = script_.objectKey.value_or("dingdrive/" + id + "/" + randomHex(8));
    grant.md5Hex = md5Hex;
    // Nothing removes a grant again, so the same one can serve several puts.
    grants_[grant.keyId] = grant;
    return grant;
}

// Issues the same kind of grant as handleUploadInfo, but md5Hex is not checked here. It must be 32
// lower-case hex digits, or no body can match it in handlePut.
FakeDrive::Grant FakeDrive::grantUpload(const std::string& md5Hex) {
    std::lock_guard<std::mutex> lock(mutex_);
    return makeGrantLocked(md5Hex);
}

// Builds the text that checkStorageRequest rebuilds from the received headers, so the two must
// change together. An empty contentMd5 or contentType still takes up its line. The security token
// is the only x-oss- header signed here, so a request that sends another one will not match.
std::string FakeDrive::signPut(const Grant& grant, const std::string& contentMd5, const std::string& contentType,
                               const std::string& date) {
    const std::string toSign = "PUT\n" + contentMd5 + "\n" + contentType + "\n" + date + "\n" +
                               "x-oss-security-token:" + grant.securityToken + "\n/" + grant.bucket + "/" +
                               grant.objectKey;
    return "OSS " + grant.keyId + ":" + hmacSha1Base64(grant.keySecret, toSign);
}

HttpResponse FakeDrive::jsonAnswer(int status, const ojson& body) {
    return HttpResponse{status,
                        {{"content-type", "application/json;charset=utf-8"},
                         {"x-acs-request-id", "fake-request-" + std::to_string(++counter_)}},
                        body.dump()};
}

// Locks mutex_ itself, which is why the handlers close their own locked blocks before calling it.
// Padding and nesting are chosen separately and may both apply to one answer.
HttpResponse FakeDrive::paddedAnswer(const std::string& kind, ojson body) {
    bool untilClose = false;
    std::size_t nested = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (script_.paddedAnswer == kind) {
            // ordered_json keeps the order of insertion, so the padding follows the real members
            // and a reader meets those first.
            body["padding"] = std::string(script_.paddingBytes, 'x');
            untilClose = script_.paddedUntilClose;
        }
        if (script_.nestedAnswer == kind) nested = script_.nestedLevels;
    }
    HttpResponse response = jsonAnswer(200, body);
    response.untilClose = untilClose;
    // The answer object counts as one level, so 3 levels write two arrays, "nested":[[0]], while 0
    // or 1 adds nothing.
    if (nested > 1) {
        // Written as text: the value itself would be too deep to build here.
        const std::string arrays = std::string(nested - 1, '[') + "0" + std::string(nested - 1, ']');
        // Position 1 is just behind the opening brace that dump() writes. The comma is needed only
        // when other members follow.
        response.body.insert(1, "\"nested\":" + arrays + (body.empty() ? "" : ","));
    }
    return response;
}

// The storage half reports its errors in XML, unlike the JSON of the drive half, so a client has
// to tell them apart by the host it asked.
HttpResponse FakeDrive::storageError(int status, const std::string& code, const std::string& message) {
    return HttpResponse{status,
                        {{"content-type", "application/xml"}},
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Error>\n  <Code>" + code +
                            "</Code>\n  <Message>" + message + "</Message>\n</Error>\n"};
}

// An empty result lets the server go on to the body. Methods other than PUT pass straight through
// and are judged in handle.
std::optional<HttpResponse> FakeDrive::precheck(const HttpRequest& request) {
    if (request.method != "PUT") return std::nullopt;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A scripted cut comes before every check, so it hits badly signed puts as well. With both
        // set the drop wins, because stall is made its opposite.
        if (script_.dropPutAfter || script_.stallPutAfter) {
            HttpResponse cut;
            cut.drop = script_.dropPutAfter.has_value();
            cut.stall = !cut.drop;
            cut.bodyBytesFirst = cut.drop ? *script_.dropPutAfter : *script_.stallPutAfter;
            return cut;
        }
    }
    // Filled by the check but not needed here; handlePut repeats the check to get its own copy.
    Grant grant;
    return checkStorageRequest(request, grant);
}

// Everything a storage put is checked for before its body is read.
std::optional<HttpResponse> FakeDrive::checkStorageRequest(const HttpRequest& request, Grant& grant) {
    // A storage host by name carries the bucket as its first label
    // ("<bucket>.<endpoint>/<key>"); an address takes it as the first path
    // segment ("/<bucket>/<key>").
    const std::string rawPath = request.target.substr(0, request.target.find('?'));
    std::string host = request.header("host");
    // Without a port rfind finds nothing and the whole host stays; "b.example:8443" becomes
    // "b.example". An empty or bracketed host is cleared and so uses the path form.
    host = host.empty() || host.front() == '[' ? std::string() : host.substr(0, host.rfind(':'));
    // Digits and dots alone count as an address. A single other character makes it a name, with
    // localhost as the exception.
    const bool byName = !host.empty() && host != "localhost" &&
                        host.find_first_not_of("0123456789.") != std::string::npos;
    std::string bucket, key;
    if (byName) {
        bucket = host.substr(0, host.find('.'));
        // Everything after the first slash is the key, further slashes included.
        key = HttpServer::percentDecode(rawPath.substr(1));
        if (key.empty()) return storageError(400, "InvalidObjectName", "expected a path of /<object key>");
    } else {
        const auto segments = rawSegments(request.target);
        // An empty second segment is refused too, so a key in the path form cannot begin with a
        // slash written as such.
        if (segments.size() < 2 || segments[1].empty()) {
            return storageError(400, "InvalidObjectName", "expected a path of /<bucket>/<object key>");
        }
        bucket = HttpServer::percentDecode(segments[0]);
        // Skips the leading slash, the bucket and the slash after it: for "/bkt/a/b" that is 3 + 2
        // = 5, leaving "a/b". The bucket's length is taken before decoding because rawPath is not
        // decoded either.
        key = HttpServer::percentDecode(rawPath.substr(segments[0].size() + 2));
    }

    const std::string auth = request.header("authorization");
    // Base64 contains no colon, so the last one always separates the signature, even if the key id
    // had a colon of its own.
    const auto colon = auth.rfind(':');
    if (auth.rfind("OSS ", 0) != 0 || colon == std::string::npos) {
        return storageError(403, "AccessDenied", "missing or malformed Authorization");
    }
    // The prefix check puts the colon at index 4 or later, so the subtraction cannot wrap around.
    const std::string keyId = auth.substr(4, colon - 4);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (script_.putForbidden) return storageError(403, "AccessDenied", "scripted: the put is forbidden");
        const auto it = grants_.find(keyId);
        if (it == grants_.end()) return storageError(403, "InvalidAccessKeyId", "unknown access key id");
        // Copied out so that the remaining checks can run after the lock is released.
        grant = it->second;
    }
    // The stored token lacks the script's suffix, so a client that sends back a token announced
    // with a visible suffix is turned away here.
    if (request.header("x-oss-security-token") != grant.securityToken) {
        return storageError(403, "InvalidSecurityToken", "the security token does not match the key");
    }
    if (bucket != grant.bucket || key != grant.objectKey) {
        return storageError(403, "AccessDenied", "the grant does not cover " + bucket + "/" + key);
    }
    const auto date = parseHttpDate(request.header("date"));
    // Tested ahead of the signature, so a stale request gets this code even when it is signed
    // correctly.
    if (!date || std::abs(std::difftime(std::time(nullptr), *date)) > kMaxSkewSeconds) {
        return storageError(403, "RequestTimeTooSkewed", "missing, malformed or skewed Date");
    }
    // The signed text needs these headers sorted by name, and the map does that. The names are
    // already in lower case from parseHead.
    std::map<std::string, std::string> ossHeaders;
    for (const auto& [name, value] : request.headers) {
        if (name.rfind("x-oss-", 0) == 0) ossHeaders[name] = value;
    }
    // An absent header reads as an empty text and still takes up its line, as in signPut.
    std::string toSign = request.method + "\n" + request.header("content-md5") + "\n" +
                         request.header("content-type") + "\n" + request.header("date") + "\n";
    for (const auto& [name, value] : ossHeaders) toSign += name + ":" + value + "\n";
    // Bucket and key are in decoded form, so the client must sign the plain key and not the
    // percent-encoded one it sends.
    toSign += "/" + bucket + "/" + key;
    if (auth.substr(colon + 1) != hmacSha1Base64(grant.keySecret, toSign)) {
        return storageError(403, "SignatureDoesNotMatch", "the request signature does not match");
    }
    return std::nullopt;
}

HttpResponse FakeDrive::handlePut(const HttpRequest& request) {
    Grant grant;
    // Repeats what precheck did on the head, this time to obtain the grant; it is filled whenever
    // nothing is rejected.
    if (auto rejected = checkStorageRequest(request, grant)) return *rejected;
    const std::string contentMd5 = request.header("content-md5");
    // The header is optional, but once present it must agree with the bytes received, apart from
    // being part of the signature.
    if (!contentMd5.empty() && contentMd5 != hexToBase64(request.bodyMd5Hex)) {
        return storageError(400, "InvalidDigest", "the body does not match Content-MD5");
    }
    // Holds with or without Content-MD5: the bytes must be the ones whose digest the grant was
    // issued for.
    if (request.bodyMd5Hex != grant.md5Hex) {
        return storageError(400, "InvalidDigest", "the body does not match the announced MD5");
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // A second put under the same key adds another entry instead of replacing the first;
    // handleRegistration relies on the later one being further back.
    objects_.push_back(StoredObject{grant.bucket, grant.objectKey, request.bodySize, request.bodyMd5Hex});
    return HttpResponse{200, {{"etag", "\"" + request.bodyMd5Hex + "\""}}, {}};
}

HttpResponse FakeDrive::handle(const HttpRequest& request) {
    // Comes before any look at the path, so an object key that resembles a drive path still
    // reaches the storage half.
    if (request.method == "PUT") return handlePut(request);
    const auto segments = rawSegments(request.target);
    // Has to come before the token check below, since this is where a client gets its first token.
    if (request.method == "POST" && request.path == "/v1.0/oauth2/accessToken") return handleToken(request);

    // In /v1.0/drive/spaces/<space>/files the space is segment 3. The upload information path has
    // two more, the parent id at 5 and "uploadInfos" at 6.
    const bool drive = segments.size() >= 5 && segments[0] == "v1.0" && segments[1] == "drive" &&
                       segments[2] == "spaces" && segments[4] == "files";
    if (!drive) return jsonAnswer(404, {{"code", "NotFound"}, {"message", "no such resource"}});

    // Every drive request carries a token this fake issued.
    const std::string token = request.header("x-acs-dingtalk-access-token");
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (token.empty() || std::find(tokens_.begin(), tokens_.end(), token) == tokens_.end()) {
            return jsonAnswer(401, {{"code", "InvalidAuthentication"}, {"message", "invalid access token"}});
        }
    }
    // Looked at after the token, so a request with both wrong gets the 401.
    if (HttpServer::percentDecode(segments[3]) != account_.spaceId) {
        return jsonAnswer(404, {{"code", "spaceNotExist"}, {"message", "no such space"}});
    }
    if (segments.size() == 5 && request.method == "GET") return handleListing(request);
    if (segments.size() == 5 && request.method == "POST") return handleRegistration(request);
    if (segments.size() == 7 && segments[6] == "uploadInfos" && request.method == "GET") {
        return handleUploadInfo(request, HttpServer::percentDecode(segments[5]));
    }
    // A known path with an unexpected method ends here as well and gets 404.
    return jsonAnswer(404, {{"code", "NotFound"}, {"message", "no such resource"}});
}

HttpResponse FakeDrive::handleToken(const HttpRequest& request) {
    // With exceptions off, broken JSON gives a discarded value. That is no object, so it is
    // answered with 400 further down instead of throwing.
    const auto body = nlohmann::json::parse(request.body, nullptr, false);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Scripted cuts and refusals come before the credentials are compared, so they apply to
        // wrong ones as well. A drop wins over a stall.
        if (script_.dropTokenRequest || script_.stallTokenRequest) {
            HttpResponse cut;
            cut.drop = script_.dropTokenRequest;
            cut.stall = !cut.drop;
            return cut;
        }
        if (script_.tokenUnauthorized) {
            return jsonAnswer(401, {{"code", "Unauthorized"}, {"message", "scripted: token refused"}});
        }
    }
    // contains must come before each lookup, because operator[] on a const value has no defined
    // result for a missing key.
    if (!body.is_object() || !body.contains("appKey") || !body.contains("appSecret") ||
        body["appKey"] != account_.appKey || body["appSecret"] != account_.appSecret) {
        return jsonAnswer(400, {{"code", "invalidClientIdOrSecret"}, {"message", "wrong application key or secret"}});
    }
    std::string token = randomHex(16);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Returns before anything is stored, so a token in the scripted answer gets 401 from
        // handle unless it was also issued normally.
        if (script_.tokenAnswer) return jsonAnswer(200, *script_.tokenAnswer);
        tokens_.push_back(token);
    }
    // The lifetime is only announced. handle goes on accepting the token as long as this object
    // lives.
    return paddedAnswer("token", {{"accessToken", token}, {"expireIn", 7200}});
}

// Serves files_ in pages, where nextToken is "page-" and an index into files_. With 120 entries
// and maxResults 50 the tokens are page-50 and page-100, and the third page has 20 entries and no
// token.
HttpResponse FakeDrive::handleListing(const HttpRequest& request) {
    // Presence is what counts: the first page still has to send nextToken, with an empty value.
    for (const char* member : {"unionId", "parentId", "maxResults", "orderType", "nextToken"}) {
        if (!request.queryValue(member)) {
            return jsonAnswer(400, {{"code", "MissingParameter"}, {"message", std::string("missing ") + member}});
        }
    }
    if (*request.queryValue("unionId") != account_.unionId) {
        return jsonAnswer(403, {{"code", "Forbidden.AccessDenied"}, {"message", "unknown user"}});
    }
    const std::string maxText = *request.queryValue("maxResults");
    const std::string next = *request.queryValue("nextToken");
    int max = 0;
    std::size_t offset = 0;
    // stoi and stoul throw for text without a number or out of range, and a wrong prefix throws
    // into the same handler, so these all end as one 400.
    try {
        max = std::stoi(maxText);
        if (!next.empty()) {
            if (next.rfind("page-", 0) != 0) throw std::invalid_argument("token");
            offset = std::stoul(next.substr(5));
        }
    } catch (const std::exception&) {
        return jsonAnswer(400, {{"code", "InvalidParameter"}, {"message", "bad maxResults or nextToken"}});
    }
    // The lower bound also keeps the division and the casts below from meeting zero or a negative
    // number.
    if (max < 1 || max > 50) return jsonAnswer(400, {{"code", "InvalidParameter"}, {"message", "maxResults out of range"}});

    ojson body = ojson::object();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The page number is offset / max, so page-100 with 50 per page is page 2. The sign test
        // comes first because the default of -1 means no failure.
        if (script_.failListingPage >= 0 && offset / static_cast<std::size_t>(max) ==
                                                static_cast<std::size_t>(script_.failListingPage)) {
            return jsonAnswer(500, {{"code", "InternalError"}, {"message", "scripted: listing page failed"}});
        }
        if (script_.listingNotJson) {
            return HttpResponse{200, {{"content-type", "application/json"}}, "<html>gateway error</html>"};
        }
        ojson files = ojson::array();
        // An offset at or beyond the end gives an empty list, not an error.
        for (std::size_t i = offset; i < files_.size() && i < offset + static_cast<std::size_t>(max); ++i) {
            files.push_back(files_[i]);
            if (script_.listingSizeAsText && files.back().contains("fileSize")) {
                // Only the copy in the answer is changed: a number 42 becomes the text "42", while
                // files_ keeps the number.
                files.back()["fileSize"] = files.back()["fileSize"].dump();
            }
        }
        body["files"] = std::move(files);
        // The endless script hands out a token even past the last entry, where the pages are empty
        // but the token keeps rising.
        if (script_.endlessListing || offset + static_cast<std::size_t>(max) < files_.size()) {
            body["nextToken"] = "page-" + std::to_string(offset + static_cast<std::size_t>(max));
        }
    }
    return paddedAnswer("listing", std::move(body));
}

HttpResponse FakeDrive::handleUploadInfo(const HttpRequest& request, const std::string& parentId) {
    for (const char* member : {"unionId", "fileName", "fileSize", "md5", "addConflictPolicy"}) {
        if (!request.queryValue(member)) {
            return jsonAnswer(400, {{"code", "MissingParameter"}, {"message", std::string("missing ") + member}});
        }
    }
    const std::string size = *request.queryValue("fileSize");
    if (*request.queryValue("unionId") != account_.unionId || parentId.empty() || size.empty() ||
        size.find_first_not_of("0123456789") != std::string::npos || !isMd5Hex(*request.queryValue("md5"))) {
        return jsonAnswer(400, {{"code", "InvalidParameter"}, {"message", "bad upload information request"}});
    }
    Grant grant;
    std::string suffix;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Leaves before a grant is made, so grants() does not grow for this answer.
        if (script_.uploadInfoWithoutGrant) return HttpResponse{200, {}, R"({"protocol":"HEADER_SIGNATURE"})"};
        grant = makeGrantLocked(*request.queryValue("md5"));
        // The suffix goes only into the announced token below; the grant keeps the plain one for
        // comparison.
        suffix = script_.securityTokenSuffix;
    }
    // mediaId is the object key: the client puts the bytes under it and later names it in the
    // registration.
    ojson sts = {{"accessKeyId", grant.keyId},
                 {"accessKeySecret", grant.keySecret},
                 {"accessToken", grant.securityToken + suffix},
                 {"accessTokenExpirationMillis", 1717228800000},
                 {"bucket", grant.bucket},
                 {"endPoint", grant.endPoint},
                 {"internalEndPoint", "internal.invalid"},
                 {"mediaId", grant.objectKey}};
    return paddedAnswer("uploadInfo", {{"protocol", "HEADER_SIGNATURE"}, {"stsUploadInfo", sts}});
}

HttpResponse FakeDrive::handleRegistration(const HttpRequest& request) {
    const auto body = nlohmann::json::parse(request.body, nullptr, false);
    for (const char* member : {"addConflictPolicy", "fileName", "fileType", "mediaId", "parentId", "unionId"}) {
        // The type test lets the later conversions to std::string go through, as they would throw
        // for a number or null.
        if (!body.is_object() || !body.contains(member) || !body[member].is_string()) {
            return jsonAnswer(400, {{"code", "MissingParameter"}, {"message", std::string("missing ") + member}});
        }
    }
    if (body["unionId"] != account_.unionId || body["fileType"] != "file") {
        return jsonAnswer(400, {{"code", "InvalidParameter"}, {"message", "bad registration"}});
    }
    // Held to the end, so finding the object and replacing the entry are one step. Only helpers
    // that do not lock, such as jsonAnswer, may be called from here on.
    std::lock_guard<std::mutex> lock(mutex_);
    if (script_.registrationFails) {
        return jsonAnswer(500, {{"code", "InternalError"}, {"message", "scripted: registration failed"}});
    }
    const std::string mediaId = body["mediaId"];
    // Searching from the back finds the latest put when a key was used more than once.
    const auto object = std::find_if(objects_.rbegin(), objects_.rend(),
                                     [&](const StoredObject& o) { return o.key == mediaId; });
    if (object == objects_.rend()) {
        return jsonAnswer(400, {{"code", "mediaIdNotExist"}, {"message", "no object was put under mediaId"}});
    }
    const std::string name = body["fileName"];
    const std::string parent = body["parentId"];
    const std::string now = isoNow();
    // The extension is what follows the last dot: "a.tar.gz" gives "gz", and a name without a dot
    // gives an empty text.
    const auto dot = name.rfind('.');
    ojson entry = {{"contentType", "application/octet-stream"},
                   {"createTime", now},
                   {"creator", account_.unionId},
                   {"fileExtension", dot == std::string::npos ? "" : name.substr(dot + 1)},
                   {"fileId", std::to_string(++counter_)},
                   {"fileName", name},
                   {"filePath", "/" + name},
                   {"fileSize", object->size},
                   {"fileType", "file"},
                   {"modifier", account_.unionId},
                   {"modifyTime", now},
                   {"parentId", parent},
                   {"spaceId", account_.spaceId}};
    // An entry with the same name and parent gives way, and the new one goes to the end, which
    // keeps files_ oldest first. The defaults allow entries from setFiles to lack these members.
    files_.erase(std::remove_if(files_.begin(), files_.end(),
                                [&](const ojson& f) { return f.value("fileName", "") == name && f.value("parentId", "") == parent; }),
                 files_.end());
    files_.push_back(entry);
    return jsonAnswer(200, entry);
}

}  // namespace kovo::testing
