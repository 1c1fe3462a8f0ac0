#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "common/sof_frame.h"
#include "zorv_sdk/common/log.h"

namespace kovo {
namespace zorv_sdk {

/// The request text as it may be quoted in messages and log lines: the
/// digest line of a login text is replaced by "***".
std::string redactRequest(const std::string &request);

/// Turns the byte chunks read for one request into its reply: frames the
/// stream, takes the control replies, and drops JSON replies whose "id"
/// is not the request's. Not thread-safe.
class ReplyReader
{
public:
    ReplyReader();

    /// A new request: any frame in progress is dropped, no reply is held.
    /// The request text must outlive the request.
    void begin(const std::string &request);

    /// Feeds one chunk and returns the frame parser's result for it (the
    /// result of its last step: 1 when that step dropped a frame, 0 when it
    /// took one or was an ordinary step, negative on a bad frame mark or
    /// length). A reply payload that is not JSON, or is nested deeper than
    /// jsonrpccxx::kMaxReplyDepth, throws the JSON library's parse error.
    int feed(const uint8_t *data, size_t size, const LogHandler &log);

    /// 0 when no frame is in progress.
    int state() const { return parser_.state(); }

    /// Moves the taken reply out; false when none was taken since begin().
    bool takeReply(std::string &reply);
    /// Moves the taken reply's JSON value out, when it was parsed (a JSON
    /// reply, not a control text's); false otherwise.
    bool takeParsed(nlohmann::json &value);

private:
    int onPayload(const uint8_t *payload, size_t length, const LogHandler &log);

    FrameParser parser_;
    const std::string *request_ = nullptr;
    bool idKnown_ = false;
    std::optional<nlohmann::json> requestId_;  // empty for a control text
    bool hasReply_ = false;
    std::string reply_;
    bool hasParsed_ = false;
    nlohmann::json parsed_;
};

}  // namespace zorv_sdk
}  // namespace kovo
