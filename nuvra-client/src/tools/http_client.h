#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tools/error.h"

typedef void CURL;

namespace kovo::nuvra::tools {

struct HttpResponse {
    long status = 0;
    // Header fields of the final response, names as received, in order.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

// One HTTPS connection reused across requests. Only https is spoken, the peer
// is always verified (against settings::caFile() when that is set), redirects
// are not followed, nothing is traced, and an answer (header fields and body)
// of more than 4 MiB is refused as an error.
class HttpClient {
public:
    // Throws std::runtime_error when no transfer handle can be made.
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // A request with an optional in-memory body (nullptr: none), bounded by a
    // total time-out. An error only when no answer came; any status is an answer.
    MaybeError send(const std::string& method, const std::string& url,
                    const std::vector<std::string>& headers, const std::string* body,
                    HttpResponse& response);

    // PUT of `size` bytes streamed from `file`: the body is never held in
    // memory. Bounded by a minimum transfer rate rather than a total time.
    MaybeError putFile(const std::string& url, const std::vector<std::string>& headers,
                       std::FILE* file, std::int64_t size, HttpResponse& response);

private:
    MaybeError perform(const std::string& url, const std::vector<std::string>& headers,
                       HttpResponse& response);

    CURL* curl_ = nullptr;
    std::string ca_file_;
    long timeout_s_ = 60;
};

}  // namespace kovo::nuvra::tools
