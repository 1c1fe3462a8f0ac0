#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tcp_listener.h"

namespace fake_controller {

/// What the plugin service does once a connection has sent "list plugins".
struct PluginReply
{
    enum class Kind {
        Answer,  ///< writes `bytes`, then keeps the connection open
        Silent,  ///< writes nothing and keeps the connection open
        Close,   ///< closes the connection without writing
    };
    Kind kind = Kind::Answer;
    std::string bytes;
    /// Before anything is written (or the connection closed).
    std::chrono::milliseconds delay{0};
    /// When not 0, only the first `firstPart` bytes go out at first and the
    /// rest `restAfter` later: a reader that takes what has arrived gets a
    /// cut-off answer.
    size_t firstPart = 0;
    std::chrono::milliseconds restAfter{500};

    /// The JSON object of plugin names and versions, as one write.
    static PluginReply plugins(const nlohmann::json &object);
    /// Any bytes (empty, plain text, an array, a cut-off object).
    static PluginReply raw(std::string bytes);
    static PluginReply silent();
    static PluginReply close();

    /// Scenario form: {"plugins": {name: version}} | {"raw": "text"} |
    /// {"silent": true} | {"close": true}, with "delay_ms", "first_part" and
    /// "rest_after_ms". A member of the wrong type throws ScenarioError.
    static PluginReply fromJson(const nlohmann::json &value);
};

/// The controller's plugin query port: a client connects, writes the 12
/// bytes "list plugins" (no line end) and reads one answer, a JSON object of
/// plugin names and versions. A connection whose first bytes are anything
/// else is closed unanswered. Every byte a connection sends is recorded until
/// it closes. Listening before the constructor returns.
class PluginService
{
public:
    static constexpr const char *kRequest = "list plugins";

    /// Port 0: chosen by the system, see port(). std::system_error when the
    /// address cannot be bound.
    PluginService(const std::string &address, uint16_t port);
    ~PluginService();

    PluginService(const PluginService &) = delete;
    PluginService &operator=(const PluginService &) = delete;

    uint16_t port() const { return host_.port(); }

    /// The answer to every following query; the default names two plugins.
    void setReply(PluginReply reply);

    /// What each connection has sent so far, in connection order.
    std::vector<std::string> requests() const;
    /// Connections accepted so far.
    size_t connections() const;
    /// Waits until `count` connections have been closed by their client (or
    /// the service), so their requests are complete.
    bool waitForClosed(size_t count, std::chrono::milliseconds timeout) const;

private:
    struct Session;

    void readNext(const std::shared_ptr<Session> &session);
    void answer(const std::shared_ptr<Session> &session);

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    PluginReply reply_;
    size_t closed_ = 0;
    SessionHost<Session> host_;  // last: its thread stops first
};

}  // namespace fake_controller
