#include "connector_asio/reply_reader.h"

#include "common/log_macros.h"

namespace kovo {
namespace zorv_sdk {

namespace {

const std::string kLoginPrefix = "__login__";
const std::string kLoggingPrefix = "__enable_server_logging__";
const std::string kShutdownPrefix = "__tp_shutdown__";

bool startsWith(const std::string &text, const std::string &prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(const std::string &text, const std::string &suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::string redactRequest(const std::string &request)
{
    const std::string head = kLoginPrefix + "\n";
    if (!startsWith(request, head)) {
        return request;
    }
    const size_t userEnd = request.find('\n', head.size());
    if (userEnd == std::string::npos) {
        return request;
    }
    const size_t digestEnd = request.find('\n', userEnd + 1);
    return request.substr(0, userEnd + 1) + "***" +
           (digestEnd == std::string::npos ? std::string() : request.substr(digestEnd));
}

ReplyReader::ReplyReader() = default;

void ReplyReader::begin(const std::string &request)
{
    parser_.reset();
    request_ = request;
    idKnown_ = false;
    requestId_.reset();
    hasReply_ = false;
    reply_.clear();
}

int ReplyReader::feed(const uint8_t *data, size_t size, const LogHandler &log)
{
    return parser_.parse(data, size, [this, &log](const uint8_t *payload, size_t length, uint8_t) {
        return onPayload(payload, length, log) != 0 ? 1 : 0;
    });
}

bool ReplyReader::takeReply(std::string &reply)
{
    if (!hasReply_) {
        return false;
    }
    reply = std::move(reply_);
    reply_.clear();
    hasReply_ = false;
    return true;
}

int ReplyReader::onPayload(const uint8_t *payload, size_t length, const LogHandler &log)
{
    if (length == 0) {
        return 1;
    }
    std::string text(reinterpret_cast<const char *>(payload), length);

    const bool control = startsWith(text, kLoginPrefix) || startsWith(text, kLoggingPrefix) ||
                         startsWith(text, kShutdownPrefix);
    if (startsWith(text, kLoginPrefix) && !endsWith(text, "SUCCEED") && endsWith(text, "FAILED")) {
        ZORV_LOG(log, kLogWarning) << "login failed";
    }
    if (!control) {
        if (!idKnown_) {
            // A control text (login, shutdown, server logging) has no id: a
            // JSON reply with an "id" that arrives meanwhile belongs to an
            // earlier request.
            if (!startsWith(request_, "__")) {
                const nlohmann::json request = nlohmann::json::parse(request_);
                const auto id = request.find("id");  // end() for anything but an object
                requestId_ = id != request.end() ? *id : nlohmann::json();
            }
            idKnown_ = true;
        }
        const nlohmann::json reply = nlohmann::json::parse(text);
        if (reply.is_object()) {
            const auto id = reply.find("id");
            if (id != reply.end() && (!requestId_ || *id != *requestId_)) {
                ZORV_LOG(log, kLogDebug) << "JsonRPC id unmatch request: " << redactRequest(request_)
                                         << " reply: " << text;
                return 1;
            }
        }
    }
    hasReply_ = true;
    reply_ = std::move(text);
    return 0;
}

}  // namespace zorv_sdk
}  // namespace kovo
