#pragma once

// One whole controller on one address: the RPC, real-time and script services
// on the fixed offsets from a base port, as a program that reaches all three
// channels from one address and one base port expects them.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "rpc_service.h"
#include "rtde_service.h"
#include "script_service.h"

namespace fake_controller {

struct ControllerOptions
{
    std::string address = "127.0.0.1";
    uint16_t basePort = 30000;
    std::vector<std::string> robots{"rob1"};
    /// When `user` is set, the RPC service accepts only this login.
    std::string user;
    std::string password;
    /// Channels to leave out: a client's connect to them is refused.
    bool withRpc = true;
    bool withRtde = true;
    bool withScript = true;

    /// Scenario form: {"address", "base_port", "robots", "user", "password"}.
    static ControllerOptions fromJson(const nlohmann::json &value);
};

/// The three services of one controller, listening before the constructor
/// returns: RPC on base + 4, real-time data exchange (TCP) on base + 10 and
/// the script channel on base + 2, all on the same address. Each service
/// stays reachable for scripting and records.
class Controller
{
public:
    static constexpr uint16_t kRpcOffset = 4;
    static constexpr uint16_t kRtdeOffset = 10;
    static constexpr uint16_t kScriptOffset = 2;

    enum class Channel { Rpc, Rtde, Script };

    explicit Controller(ControllerOptions options = ControllerOptions());
    ~Controller();

    Controller(const Controller &) = delete;
    Controller &operator=(const Controller &) = delete;

    const std::string &address() const { return options_.address; }
    uint16_t basePort() const { return options_.basePort; }
    const std::vector<std::string> &robots() const { return options_.robots; }

    /// The services; std::logic_error for one left out by the options.
    RpcService &rpc();
    RtdeService &rtde();
    ScriptService &script();

    /// Closes the client connections of one channel (end of stream for the
    /// client); the service goes on listening.
    void drop(Channel channel);

    /// The method of every JSON-RPC request received, in arrival order (the
    /// login and control texts are not requests and are left out).
    std::vector<std::string> calls() const;

private:
    ControllerOptions options_;
    std::unique_ptr<RpcService> rpc_;
    std::unique_ptr<RtdeService> rtde_;
    std::unique_ptr<ScriptService> script_;
};

}  // namespace fake_controller
