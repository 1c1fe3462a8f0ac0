/*
 * Matches framed payloads to the request being waited for. feed hands bytes to the frame parser,
 * which passes payloads to onPayload; that either drops a payload or stores it as the reply, and
 * takeReply and takeParsed then move the text and the JSON value out. begin must come first for a
 * request, since the id to match is worked out from the text it points to. Texts opening with one
 * of the control prefixes skip the JSON and id steps.
 */
#include "connector_asio/reply_reader.h"

#include "common/bounded_json.h"
#include "common/log_macros.h"
#include "jsonrpc/common.h"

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

// The "id" of a request text, read without parsing it all when the text
// opens as the call layer writes it: {"id":"<plain text>",... The id is then
// the text between the quotes. Anything else is parsed.
nlohmann::json requestIdOf(const std::string &request)
{
    static const std::string head = "{\"id\":\"";
    if (startsWith(request, head)) {
        for (size_t i = head.size(); i < request.size(); ++i) {
            const auto byte = static_cast<unsigned char>(request[i]);
            if (byte == '\\' || byte < 0x20) {
                break;  // escaped or not plain: parse it
            }
            if (byte == '"') {
                // The closing quote counts only before ',' or '}'. For {"id":"42","method":... the
                // head is 7 characters and the quote sits at index 9, so substr(7, 2) gives 42;
                // other spacing falls back to the parser.
                if (i + 1 < request.size() && (request[i + 1] == ',' || request[i + 1] == '}')) {
                    return request.substr(head.size(), i - head.size());
                }
                break;
            }
        }
    }
    const nlohmann::json parsed = nlohmann::json::parse(request);
    const auto id = parsed.find("id");  // end() for anything but an object
    return id != parsed.end() ? *id : nlohmann::json();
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
    // The digest runs to the next line break, or to the end when there is none:
    // "__login__\nbob\n3434\n0.26.0\n" becomes "__login__\nbob\n***\n0.26.0\n".
    const size_t digestEnd = request.find('\n', userEnd + 1);
    return request.substr(0, userEnd + 1) + "***" +
           (digestEnd == std::string::npos ? std::string() : request.substr(digestEnd));
}

ReplyReader::ReplyReader() = default;

void ReplyReader::begin(const std::string &request)
{
    parser_.reset();
    request_ = &request;
    idKnown_ = false;
    requestId_.reset();
    hasReply_ = false;
    reply_.clear();
    // parsed_ keeps its old value; hasParsed_ is what makes it readable.
    hasParsed_ = false;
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

bool ReplyReader::takeParsed(nlohmann::json &value)
{
    if (!hasParsed_) {
        return false;
    }
    value = std::move(parsed_);
    hasParsed_ = false;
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
        // The text is still taken as the reply below, so takeReply hands the failure on.
        ZORV_LOG(log, kLogWarning) << "login failed";
    }
    nlohmann::json reply;
    if (!control) {
        // Worked out at the first JSON payload after begin and kept, so later payloads do not read
        // the request again.
        if (!idKnown_) {
            // A control text (login, shutdown, server logging) has no id: a
            // JSON reply with an "id" that arrives meanwhile belongs to an
            // earlier request.
            if (!startsWith(*request_, "__")) {
                requestId_ = requestIdOf(*request_);
            }
            idKnown_ = true;
        }
        // Throws before any reply field is touched, so an unreadable payload leaves a held reply
        // as it was.
        reply = bounded_json::parse(text, jsonrpccxx::kMaxReplyDepth);
        if (reply.is_object()) {
            const auto id = reply.find("id");
            // A reply without an id is taken. Ids compare as JSON values, so the number 7 does not
            // match the string "7".
            if (id != reply.end() && (!requestId_ || *id != *requestId_)) {
                ZORV_LOG(log, kLogDebug) << "JsonRPC id unmatch request: " << redactRequest(*request_)
                                         << " reply: " << text;
                return 1;
            }
        }
    }
    // An earlier reply not yet taken is overwritten.
    hasReply_ = true;
    reply_ = std::move(text);
    hasParsed_ = !control;
    parsed_ = std::move(reply);
    return 0;
}

}  // namespace zorv_sdk
}  // namespace kovo
