#include "script/script_reply.h"

#include <cstring>
#include <exception>
#include <utility>

#include "common/bounded_json.h"
#include "common/log_macros.h"

namespace kovo {
namespace zorv_sdk {

namespace {

constexpr char kMarker[] = "\r\n\r\n";
constexpr std::size_t kMarkerSize = 4;

// The characters of the ECMAScript class \s in the classic locale.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

std::string valueToScriptText(const nlohmann::json &value)
{
    switch (value.type()) {
    case nlohmann::json::value_t::array: {
        std::string text = "{";
        bool first = true;
        for (const auto &element : value) {
            if (!first) {
                text += ',';
            }
            first = false;
            text += valueToScriptText(element);
        }
        return text + "}";
    }
    case nlohmann::json::value_t::object: {
        std::string text = "{";
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first) {
                text += ',';
            }
            first = false;
            text += it.key();
            text += " = ";
            text += valueToScriptText(it.value());
        }
        return text + "}";
    }
    case nlohmann::json::value_t::null:
        return "nil";
    default:
        return value.dump();
    }
}

ScriptReplyReader::ScriptReplyReader(Transport transport, const LogHandler &handler, std::size_t maxPendingText)
    : transport_(transport), logHandler_(handler), maxPendingText_(maxPendingText)
{
}

bool ScriptReplyReader::completesBatch(const char *data, std::size_t size) const
{
    // Only the chunk just read counts: a marker split over two reads ends
    // the batch through the short-chunk rule.
    const bool endsWithMarker = size >= kMarkerSize && std::memcmp(data + size - kMarkerSize, kMarker, kMarkerSize) == 0;
    if (transport_ == Transport::Tcp) {
        return size <= kMarkerSize || endsWithMarker;
    }
    return size < kMarkerSize || endsWithMarker;
}

void ScriptReplyReader::reset()
{
    pendingText_.clear();
    discarding_ = false;
    updateDelivered_ = false;
}

void ScriptReplyReader::feed(const char *data, std::size_t size)
{
    if (size == 0) {
        return;
    }
    if (!completesBatch(data, size)) {
        if (discarding_) {
            return;
        }
        if (pendingText_.size() + size > maxPendingText_) {
            ZORV_LOG(logHandler_, kLogError)
                << "Script reply exceeds " << maxPendingText_ << " bytes without an end marker, dropped";
            pendingText_.clear();
            pendingText_.shrink_to_fit();
            discarding_ = true;
            return;
        }
        pendingText_.append(data, size);
        return;
    }
    if (discarding_) {
        // The end of the oversized batch: start afresh after it.
        discarding_ = false;
        return;
    }
    pendingText_.append(data, size);
    updateDelivered_ = false;
    processBatch(std::exchange(pendingText_, std::string()));
}

void ScriptReplyReader::processBatch(std::string batch)
{
    // Objects are cut where a closing brace, whitespace and an opening brace
    // meet; each cut keeps its brace on both sides.
    const std::size_t size = batch.size();
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < size) {
        if (batch[i] != '}') {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < size && isSpace(batch[j])) {
            ++j;
        }
        if (j > i + 1 && j < size && batch[j] == '{') {
            std::string object = start == 0 ? std::string() : std::string("{");
            object.append(batch, start, i - start);
            object += '}';
            processReply(std::move(object));
            start = j + 1;
            i = j + 1;
        } else {
            i = j;
        }
    }
    if (start != 0) {
        batch.replace(0, start, "{");
    }
    processReply(std::move(batch));
}

int ScriptReplyReader::processReply(std::string text)
{
    // Put back an opening brace (and the quote after it) that went missing
    // from the start of the object.
    if (!text.empty() && text[0] == '"') {
        text.insert(0, "{");
    } else if (text.size() < 2 || text[0] != '{' || text[1] != '"') {
        text.insert(0, "{\"");
    }

    try {
        const nlohmann::json reply = bounded_json::parse(text, kMaxNesting);
        auto event = reply.find("event");
        if (event == reply.end()) {
            return 0;
        }
        static const nlohmann::json null;
        auto member = [&reply](const char *key) -> const nlohmann::json & {
            auto it = reply.find(key);
            return it == reply.end() ? null : *it;
        };

        // The local socket delivers only the first update of a batch; the
        // flag is set before the name is read, so a bad name uses it up too.
        if (variableUpdate && *event == "updateVariable" && (transport_ == Transport::Tcp || !updateDelivered_)) {
            std::string value = valueToScriptText(member("value"));
            updateDelivered_ = true;
            std::string name = member("name").get<std::string>();
            const VariableUpdateCallback callback = variableUpdate;  // the callback may replace it
            callback(name, value);
        }
        if (*event == "error") {
            // Copies: a callback may replace itself.
            if (const ScriptError2Callback callback = scriptError2) {
                auto traceback = reply.find("traceback");
                callback(member("data").dump(), traceback == reply.end() ? std::string() : traceback->dump());
            } else if (const ScriptErrorCallback callback = scriptError) {
                callback(member("data").dump());
            }
        }
        return 0;
    } catch (const std::exception &e) {
        ZORV_LOG(logHandler_, kLogWarning)
            << "Parse json string |" << text << "| FAILED:" << e.what();
        return -1;
    }
}

}  // namespace zorv_sdk
}  // namespace kovo
