/*
 * Runs HTTPS requests on one reused curl handle and collects each answer in memory up to a fixed
 * bound. send and putFile set what differs between them (method, body source, time limits) and
 * then call perform, which sets the common options, runs the transfer and fills the response
 * through the callbacks. Options stay on the handle between requests, so each path must overwrite
 * or reset what the other one set. The handle is shared state without a lock, so one client must
 * not be used by two threads at once.
 */
#include "tools/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <stdexcept>

#include "tools/settings.h"

namespace kovo::nuvra::tools {
namespace {

constexpr long kConnectTimeoutS = 15;
// A put slower than this for settings::timeoutSeconds() is given up.
constexpr long kLowSpeedBytesPerS = 1024;

// Every answer of the drive and the storage is small (a token, a listing page
// of a few dozen entries, an upload description, an error text); one past
// this is refused rather than held in memory.
constexpr std::size_t kMaxAnswerBytes = 4 << 20;

// Where an answer's header fields and body go, with the bytes taken so far.
struct Received {
    HttpResponse& response;
    std::size_t bytes = 0;
    bool tooLarge = false;

    // False (and tooLarge) when n more bytes would pass the bound.
    bool take(std::size_t n) {
        // `bytes` does not pass the bound, so the subtraction cannot wrap, while adding n first
        // might. With 4194000 of 4194304 bytes taken, 304 more fit and 305 are refused.
        if (n > kMaxAnswerBytes - bytes) {
            tooLarge = true;
            return false;
        }
        bytes += n;
        return true;
    }
};

// Returning fewer bytes than were offered makes curl stop with a write error; perform tells this
// case apart by `tooLarge`.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* received = static_cast<Received*>(user);
    if (!received->take(size * count)) return 0;  // ends the transfer
    received->response.body.append(data, size * count);
    return size * count;
}

// curl calls this once for each complete header line, including the status line and the closing
// blank line. A line of `ETag:  "x"` is stored as the name ETag and the value "x" with the outer
// blanks removed.
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* received = static_cast<Received*>(user);
    if (!received->take(size * count)) return 0;
    auto* headers = &received->response.headers;
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
        headers->clear();  // an interim answer (100 Continue) came before
        return size * count;
    }
    const auto colon = line.find(':');
    // The blank line that ends the header block has no colon and is dropped here.
    if (colon == std::string::npos) return size * count;
    std::string value = line.substr(colon + 1);
    const auto first = value.find_first_not_of(" \t");
    value = first == std::string::npos ? std::string() : value.substr(first);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
    headers->emplace_back(line.substr(0, colon), value);
    return size * count;
}

std::size_t onRead(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto* file = static_cast<std::FILE*>(user);
    const std::size_t n = std::fread(buffer, 1, size * count, file);
    // A return of 0 means end of file to curl, so a read error has to abort instead of passing for
    // a finished body.
    if (n == 0 && std::ferror(file)) return CURL_READFUNC_ABORT;
    return n;
}

// curl keeps only the pointer to the list, so this object has to outlive the transfer.
struct HeaderList {
    curl_slist* list = nullptr;
    explicit HeaderList(const std::vector<std::string>& headers) {
        for (const auto& h : headers) list = curl_slist_append(list, h.c_str());
    }
    ~HeaderList() { curl_slist_free_all(list); }
};

}  // namespace

HttpClient::HttpClient() {
    static std::once_flag once;
    // Global set-up is done once per process, before the first handle, even when several threads
    // create clients together.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    curl_ = curl_easy_init();
    if (!curl_) throw std::runtime_error("cannot create an HTTP transfer handle");
    ca_file_ = settings::caFile();
    timeout_s_ = settings::timeoutSeconds();
}

HttpClient::~HttpClient() { curl_easy_cleanup(curl_); }

// Expects the method, body and time limits to be set on the handle already.
MaybeError HttpClient::perform(const std::string& url, const std::vector<std::string>& headers,
                               HttpResponse& response) {
    response = HttpResponse{};
    HeaderList list(headers);
    char errbuf[CURL_ERROR_SIZE] = {0};

    curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl_, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca_file_.empty()) curl_easy_setopt(curl_, CURLOPT_CAINFO, ca_file_.c_str());
    // Keeps curl from using signals for its time-outs, which would disturb a program with several
    // threads.
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl_, CURLOPT_VERBOSE, 0L);
    // A short overall limit also shortens connecting: with 5 seconds configured the limit is 5,
    // with 60 it is 15.
    curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT, std::min(kConnectTimeoutS, timeout_s_));
    curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, list.list);
    Received received{response};
    // Refuses an answer by its declared length before the body is read; the count in Received
    // covers answers that declare none.
    curl_easy_setopt(curl_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxAnswerBytes));
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &received);
    curl_easy_setopt(curl_, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl_, CURLOPT_HEADERDATA, &received);
    curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, errbuf);

    const CURLcode rc = curl_easy_perform(curl_);
    // The list, error buffer and `received` are locals while the handle lives on, so their
    // pointers are removed before they dangle.
    curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, nullptr);
    curl_easy_setopt(curl_, CURLOPT_HEADERDATA, nullptr);
    // Tested before the general failure, because a callback that stopped the transfer would
    // otherwise be reported as a plain write error.
    if (received.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        response = HttpResponse{};
        return Error{"the answer is larger than " + std::to_string(kMaxAnswerBytes) + " bytes"};
    }
    if (rc != CURLE_OK) {
        std::string text = curl_easy_strerror(rc);
        // The buffer often holds more detail than the general text, and is added only when it says
        // something different.
        if (errbuf[0] != '\0' && text != errbuf) text += std::string(": ") + errbuf;
        return Error{text};
    }
    curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &response.status);
    return std::nullopt;
}

MaybeError HttpClient::send(const std::string& method, const std::string& url,
                            const std::vector<std::string>& headers, const std::string* body,
                            HttpResponse& response) {
    // Undoes the upload mode of an earlier putFile and starts from a plain GET; setting POSTFIELDS
    // below turns the request into a POST. The low-speed limit is switched off too, since the
    // total time-out applies here.
    curl_easy_setopt(curl_, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(curl_, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl_, CURLOPT_TIMEOUT, timeout_s_);
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, 0L);
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, 0L);
    if (body) {
        // curl does not copy these bytes, so `body` must stay unchanged until perform returns. The
        // explicit size lets it contain zero bytes.
        curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, body->data());
        curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
    }
    // A custom name replaces only the word in the request line; whether a body is sent still
    // follows from the options above.
    curl_easy_setopt(curl_, CURLOPT_CUSTOMREQUEST, method == "GET" || method == "POST" ? nullptr : method.c_str());
    MaybeError err = perform(url, headers, response);
    // Left in place, the name would also replace the PUT of a later putFile.
    curl_easy_setopt(curl_, CURLOPT_CUSTOMREQUEST, nullptr);
    return err;
}

MaybeError HttpClient::putFile(const std::string& url, const std::vector<std::string>& headers,
                               std::FILE* file, std::int64_t size, HttpResponse& response) {
    curl_easy_setopt(curl_, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl_, CURLOPT_READFUNCTION, onRead);
    curl_easy_setopt(curl_, CURLOPT_READDATA, file);
    curl_easy_setopt(curl_, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    // No total limit, as a large file may rightly take long. With a time-out of 60, the put ends
    // once the rate has stayed below 1024 bytes per second for 60 seconds.
    curl_easy_setopt(curl_, CURLOPT_TIMEOUT, 0L);
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytesPerS);
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, timeout_s_);
    MaybeError err = perform(url, headers, response);
    curl_easy_setopt(curl_, CURLOPT_UPLOAD, 0L);
    // The caller owns `file` and may close it after this call, so the handle must not keep it.
    curl_easy_setopt(curl_, CURLOPT_READDATA, nullptr);
    return err;
}

}  // namespace kovo::nuvra::tools
