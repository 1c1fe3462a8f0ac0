#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <asio/io_context.hpp>
#include <nlohmann/json.hpp>

namespace fake_controller {

/// The "id" of a scripted reply.
enum class ReplyId { Same, Wrong, Null, Missing };

/// What the RPC service answers to one request.
struct RpcReply
{
    enum class Kind {
        Result,   ///< {"id", "jsonrpc", "result"}
        Error,    ///< {"id", "jsonrpc", "error": {"code", "message"[, "data"]}}
        Raw,      ///< `raw` as the payload of one frame, as it is
        NoReply,  ///< nothing is sent
        Close,    ///< the connection is closed instead of answering (end of stream)
        Reset,    ///< the connection is reset instead of answering
    };
    Kind kind = Kind::Result;
    nlohmann::json result;
    int errorCode = 0;
    std::string errorMessage;
    std::optional<nlohmann::json> errorData;
    std::string raw;

    ReplyId id = ReplyId::Same;
    std::chrono::milliseconds delay{0};
    /// Extra frames (payloads) sent in the same write, before the reply.
    std::vector<std::string> framesBefore;
    /// Unframed bytes in the same write, before and after the reply frame.
    std::string bytesBefore;
    std::string bytesAfter;
    /// When not 0, the bytes go out in pieces of this size, 20 ms apart.
    size_t splitEvery = 0;

    static RpcReply withResult(nlohmann::json result);
    static RpcReply withError(int code, std::string message);
    static RpcReply withError(int code, std::string message, nlohmann::json data);
    static RpcReply rawText(std::string payload);
    static RpcReply noReply();
    static RpcReply closeConnection();
    static RpcReply resetConnection();

    /// Scenario form: {"result": v} | {"error": {"code", "message"[, "data"]}}
    /// | {"raw": "text"} | {"no_reply": true} | {"close": true} | {"reset": true}, with the
    /// optional members "id" ("same", "wrong", "null", "missing"),
    /// "delay_ms", "split_every", "garbage_before", "garbage_after" and
    /// "frames_before" (list of payload texts). A member of the wrong type
    /// throws ScenarioError naming it.
    static RpcReply fromJson(const nlohmann::json &value);
};

/// Computes the answer to one call from the request's "params" (null when
/// the request has none); runs on the service's I/O thread.
using RpcHandler = std::function<RpcReply(const nlohmann::json &params)>;

struct RpcServiceOptions
{
    std::string address = "127.0.0.1";
    uint16_t port = 0;            ///< 0: chosen by the system, see port()
    std::string socketPath;       ///< also listen on this local socket when set
    int versionCode = 26000;      ///< answer of the interface-version query
    std::vector<std::string> robots{"rob1"};
    std::vector<std::string> axes;
    /// When `user` is set only this login is accepted; otherwise every
    /// well-formed login is.
    std::string user;
    std::string password;
    bool readRequests = true;     ///< false: accepts, then never reads (a stalled peer)

    /// Scenario form: {"address", "port", "socket", "version", "robots",
    /// "axes", "user", "password", "methods": {name: reply}}; see
    /// RpcReply::fromJson. Scripted methods are returned in `methods`. A
    /// member of the wrong type throws ScenarioError naming it
    /// ("methods.name.delay_ms").
    static RpcServiceOptions fromJson(const nlohmann::json &value, std::map<std::string, RpcReply> &methods);
};

/// The controller's RPC service as the SDK sees it: SOF mode-1 frames
/// carrying the login text, the control texts and JSON-RPC 2.0 requests,
/// one reply frame per request, in order, per connection. Built-in answers:
/// "__login__" (accepted or refused), "SystemInfo.getInterfaceVersionCode",
/// "getRobotNames", "getAxisNames", "__enable_server_logging__",
/// "__tp_shutdown__"; any other method is -32601 unless scripted. It sends
/// nothing that was not asked for. Listening before the constructor returns.
class RpcService
{
public:
    explicit RpcService(RpcServiceOptions options = RpcServiceOptions());
    ~RpcService();

    RpcService(const RpcService &) = delete;
    RpcService &operator=(const RpcService &) = delete;

    uint16_t port() const { return port_; }
    const std::string &address() const { return options_.address; }
    const std::string &socketPath() const { return options_.socketPath; }

    /// The answer to every call of `method` (a method name, or "__login__",
    /// "__enable_server_logging__", "__tp_shutdown__" for the control texts).
    void on(const std::string &method, RpcReply reply);
    /// The answer to the next call of `method` only; queued before `on`.
    void once(const std::string &method, RpcReply reply);
    /// Answers the calls of a JSON-RPC method through the handler, after any
    /// queued `once` reply, any `on` reply for it and the general handler
    /// (setHandler). A handler that throws answers -32603.
    void handle(const std::string &method, RpcHandler handler);
    void setVersionCode(int code);
    /// Answers computed per request: called on the service thread with the
    /// method name and the "params" member (null when absent) of each JSON-RPC
    /// request that has no scripted reply; a value is the answer, none falls
    /// through to the built-in answers.
    using Handler = std::function<std::optional<RpcReply>(const std::string &method, const nlohmann::json &params)>;
    void setHandler(Handler handler);

    /// How many of the newest payloads received() keeps: a program run
    /// against the service for hours holds no more than these.
    static constexpr size_t kKeptRequests = 10000;

    /// The payloads received, in arrival order: every one, or the newest
    /// kKeptRequests once more have come.
    std::vector<std::string> received() const;
    /// Waits until at least `count` payloads have arrived in all (also those
    /// received() no longer keeps).
    bool waitForRequests(size_t count, std::chrono::milliseconds timeout) const;
    /// The methods of the JSON-RPC requests that nothing answered, so that
    /// they got the built-in -32601 "Method not found".
    std::set<std::string> unknownMethods() const;
    /// Waits until at least `count` replies have been written out in all.
    bool waitForReplies(size_t count, std::chrono::milliseconds timeout) const;
    /// Connections accepted so far.
    size_t connections() const;
    /// Closes every client connection (the clients see end of stream).
    void closeConnections();

    /// The login digest the service expects for a password: one digit per
    /// byte of head + password + tail, its number of one bits. The head and
    /// tail come from ZORV_RPC_LOGIN_HEAD and ZORV_RPC_LOGIN_TAIL.
    static std::string expectedDigest(const std::string &password);

private:
    struct Session;
    template <class Socket>
    struct SessionOn;
    struct Listeners;

    friend struct Session;
    template <class Socket>
    friend struct SessionOn;

    // The reply plan for one received payload (runs on the I/O thread).
    RpcReply plan(const std::string &payload, std::string &bytes);
    std::optional<RpcReply> scripted(const std::string &method);
    std::optional<RpcReply> computed(const std::string &method, const nlohmann::json &request);
    void record(const std::string &payload);
    void track(const std::shared_ptr<Session> &session);
    void replied();

    RpcServiceOptions options_;
    asio::io_context io_;
    std::unique_ptr<Listeners> listeners_;
    uint16_t port_ = 0;
    std::thread thread_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<std::string, RpcReply> replies_;
    std::map<std::string, std::deque<RpcReply>> onceReplies_;
    Handler handler_;
    std::map<std::string, Handler> handlers_;  // handle(): always an answer
    std::deque<std::string> received_;  // the newest kKeptRequests
    size_t receivedCount_ = 0;          // all payloads received
    std::set<std::string> unknownMethods_;
    size_t repliesSent_ = 0;
    std::vector<std::shared_ptr<Session>> sessions_;  // kept until the service ends
    size_t accepted_ = 0;
};

}  // namespace fake_controller
