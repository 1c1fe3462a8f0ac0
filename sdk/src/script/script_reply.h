#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "zorv_sdk/common/log.h"

namespace kovo {
namespace zorv_sdk {

using VariableUpdateCallback = std::function<void(const std::string &name, const std::string &value)>;
using ScriptErrorCallback = std::function<void(const std::string &data)>;
using ScriptError2Callback = std::function<void(const std::string &data, const std::string &traceback)>;

/// A JSON value as script-language text: arrays and objects in braces
/// ({1,2}, {a = 1}), null as nil, strings and numbers as compact JSON.
std::string valueToScriptText(const nlohmann::json &value);

/// The reading side of a script transport: gathers the chunks read from the
/// socket into batches ended by "\r\n\r\n", cuts each batch into JSON
/// objects and hands variable updates and script errors to the callbacks.
/// Used on one thread at a time.
class ScriptReplyReader
{
public:
    enum class Transport { Tcp, Local };

    /// Text gathered without an end marker beyond this is dropped.
    static constexpr std::size_t kMaxPendingText = 16u * 1024u * 1024u;
    /// Replies nested deeper than this are refused.
    static constexpr int kMaxNesting = 512;

    /// handler is read at each log line (the transport may replace it).
    ScriptReplyReader(Transport transport, const LogHandler &handler, std::size_t maxPendingText = kMaxPendingText);

    /// Handles one chunk as read from the socket.
    void feed(const char *data, std::size_t size);
    /// Forgets a batch in progress: a new connection starts afresh.
    void reset();
    /// Handles one object text; 0 handled, -1 failed (logged as a warning).
    int processReply(std::string text);

    std::size_t pendingSize() const { return pendingText_.size(); }

    VariableUpdateCallback variableUpdate;
    ScriptErrorCallback scriptError;
    ScriptError2Callback scriptError2;

private:
    bool completesBatch(const char *data, std::size_t size) const;
    void processBatch(std::string batch);

    Transport transport_;
    const LogHandler &logHandler_;
    std::size_t maxPendingText_;
    std::string pendingText_;
    bool discarding_ = false;       // dropping the rest of an oversized batch
    bool updateDelivered_ = false;  // local socket: one update per batch
};

}  // namespace zorv_sdk
}  // namespace kovo
