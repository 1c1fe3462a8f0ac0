/*
 * Uploads a file to a bucket over HTTPS, signing the request from its own headers. A caller builds
 * a Client with create, which refuses an unusable endpoint or credentials before any transfer, and
 * then calls putFile. That opens the file, chooses the URL form, computes the signature and hands
 * the open handle to the HTTP client, whose connection is kept between puts. The bucket name goes
 * into the URL unencoded and putFile does not check it, so checkBucketName has to be called first.
 * Failures come back as text, with storage refusals worded by failureText.
 */
#include "handler/object_storage.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <regex>

#include "tools/text.h"

namespace kovo::nuvra::objectstorage {
namespace {

constexpr const char* kContentType = "application/octet-stream";

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Day and month names come from fixed tables because strftime would follow the locale. The tm
// fields are offsets: tm_year 124 and tm_mon 0 print as "Jan" and 2024.
std::string httpDate() {
    const std::time_t now = std::time(nullptr);
    std::tm tm {};
    gmtime_r(&now, &tm);
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[tm.tm_wday], tm.tm_mday,
                  kMonths[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

// "HTTP 403 AccessDenied: message" from the storage's XML error body.
std::string failureText(const tools::HttpResponse& response) {
    std::string text = "HTTP " + std::to_string(response.status);
    std::smatch m;
    static const std::regex code("<Code>([^<]*)</Code>");
    static const std::regex message("<Message>([^<]*)</Message>");
    // Each element is optional: a body with neither, such as a proxy's page, leaves just "HTTP
    // 502".
    if (std::regex_search(response.body, m, code)) text += " " + m[1].str();
    if (std::regex_search(response.body, m, message)) text += ": " + m[1].str();
    return text;
}

}  // namespace

MaybeError checkBucketName(const std::string& bucket) {
    // The length test comes first, so front() and back() are not reached for an empty name. "a-b"
    // passes; "ab" is too short and "-ab" starts with a hyphen.
    bool ok = bucket.size() >= 3 && bucket.size() <= 63 && bucket.front() != '-' && bucket.back() != '-';
    for (char c : bucket) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) ok = false;
    }
    if (ok) return std::nullopt;
    return Error{"bucket name " + tools::quote(bucket) +
                 " is invalid: 3 to 63 characters of a-z, 0-9 and \"-\", neither first nor last \"-\""};
}

Client::Client(std::string host, std::string keyId, std::string keySecret, std::string securityToken)
    : host_(std::move(host)),
      key_id_(std::move(keyId)),
      key_secret_(std::move(keySecret)),
      security_token_(std::move(securityToken)) {}

MaybeError Client::create(const std::string& endpoint, const std::string& keyId,
                          const std::string& keySecret, const std::string& securityToken,
                          std::unique_ptr<Client>& client) {
    const auto host = tools::httpsHost(endpoint);
    if (!host) {
        return Error{"invalid storage endpoint " + tools::quote(endpoint) +
                     ": expected a host name or address with an optional port"};
    }
    // Both go into header fields: a line end inside would add fields of its own.
    const std::string token = tools::trimSpace(securityToken);
    // The token is checked after trimming, in the form that will be sent. The key secret needs no
    // such check, as it only feeds the HMAC. Bytes are read as unsigned so that those from 0x80 up
    // do not count as below 0x20.
    for (const std::string* field : {&keyId, &token}) {
        for (unsigned char c : *field) {
            if (c < 0x20 || c == 0x7f) return Error{"invalid storage credentials: control character"};
        }
    }
    return guarded([&]() -> MaybeError {
        // The constructor is private, so make_unique cannot reach it. Creating the HTTP client may
        // throw, which guarded turns into an Error; `client` then keeps its former value.
        client.reset(new Client(std::string(*host), keyId, keySecret, token));
        return std::nullopt;
    });
}

MaybeError Client::putFile(const std::string& bucket, const std::string& key, const std::string& path) {
    if (key.empty()) return Error{"object key is empty"};
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return Error{"open " + path + ": " + std::strerror(errno)};
    struct stat st {};
    // The size is taken from the open handle, not the path, so it describes the very file that is
    // streamed even if the path is replaced meanwhile.
    if (::fstat(fileno(file.get()), &st) != 0) return Error{"stat " + path + ": " + std::strerror(errno)};

    // A bucket cannot be a sub-domain of an address literal: those are
    // addressed by path.
    const std::string url = tools::isIpLiteralHost(host_)
                                ? "https://" + host_ + "/" + bucket + "/" + tools::percentEncode(key, true)
                                : "https://" + bucket + "." + host_ + "/" + tools::percentEncode(key, true);
    // One string serves both the signature and the Date header; formatting the time twice could
    // cross a second and make them differ.
    const std::string date = httpDate();
    std::string canonicalHeaders;
    if (!security_token_.empty()) canonicalHeaders = "x-oss-security-token:" + security_token_ + "\n";
    // The storage rebuilds this text from the request, so every part must equal what is sent. The
    // empty line is the place of Content-MD5, which is not sent. The key stands here unencoded,
    // unlike in the URL: bucket "abc" and key "d/e f" end the text with "/abc/d/e f".
    const std::string toSign = std::string("PUT\n") + "\n" + kContentType + "\n" + date + "\n" +
                               canonicalHeaders + "/" + bucket + "/" + key;

    std::vector<std::string> headers = {
        "Date: " + date,
        std::string("Content-Type: ") + kContentType,
        "Authorization: OSS " + key_id_ + ":" + tools::hmacSha1Base64(key_secret_, toSign),
    };
    if (!security_token_.empty()) headers.push_back("x-oss-security-token: " + security_token_);

    tools::HttpResponse response;
    if (auto err = http_.putFile(url, headers, file.get(), static_cast<std::int64_t>(st.st_size), response)) {
        return err;
    }
    if (response.status < 200 || response.status > 299) return Error{failureText(response)};
    return std::nullopt;
}

}  // namespace kovo::nuvra::objectstorage
