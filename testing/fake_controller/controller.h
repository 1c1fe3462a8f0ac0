#pragma once

// One whole controller on one address: the RPC, real-time and script services
// on the fixed offsets from a base port, as a program that reaches all three
// channels from one address and one base port expects them, with a small
// model of the robots behind them.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "http_service.h"
#include "plugin_service.h"
#include "probe_port.h"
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
    /// Robot mode of every robot at the start.
    std::string initialMode = "PowerOff";
    /// How long power-on, start-up and power-off take (see Controller).
    std::chrono::milliseconds modeDelay{200};
    /// The control program's probe port (Controller::kProbePort). Off by
    /// default: the port number is fixed, so only one controller per address
    /// can have it.
    bool withProbe = false;
    ProbePort::Mode probeMode = ProbePort::Mode::Accept;
    /// Custom hardware parameters by key, in place of the model's.
    std::map<std::string, std::string> customParameters;
    /// The plugin query port (Controller::kPluginPort) and the web pendant's
    /// HTTP service (Controller::kHttpPort). Off by default, as the probe.
    bool withPlugins = false;
    bool withHttp = false;
    /// Their answers in place of the defaults.
    std::optional<PluginReply> pluginReply;
    std::map<std::string, HttpAnswer> httpAnswers;

    /// Scenario form: {"address", "base_port", "robots", "user", "password",
    /// "initial_mode", "mode_delay_ms", "probe", "custom_parameters",
    /// "plugins", "http"}; a custom parameter that is not a string is
    /// answered with its JSON text; "plugins" and "http" take true or the service's
    /// answers: {"reply": PluginReply form} and {"paths": {path: HttpAnswer
    /// form}}.
    static ControllerOptions fromJson(const nlohmann::json &value);
    /// The scenario's "plugins" and "http" members.
    void readPendantServices(const nlohmann::json &value);
};

/// The three services of one controller, listening before the constructor
/// returns: RPC on base + 4, real-time data exchange (TCP) on base + 10 and
/// the script channel on base + 2, all on the same address. Each service
/// stays reachable for scripting and records.
///
/// Behind them, a model of the robots answers what a client reads at login
/// and power-on, over RPC and on every real-time output topic:
/// - robot modes: "<robot>.RobotManage.poweron" gives PowerOn at once and
///   Idle after the mode delay; "startup" BrakeReleasing, then Running;
///   "poweroff" PowerOff after the delay. Topics "R<n>_robot_mode" and
///   "<robot>.RobotState.getRobotModeType" show the same mode.
/// - joint positions: six per robot, all zero at the start;
///   "<robot>.MotionControl.moveJoint" with six numbers as "q" puts the robot
///   there at once and answers 0 (other "q": JSON-RPC -32602). Reads of
///   "<robot>.RobotState.getJointPositions" and topics "R<n>_actual_q" show
///   them.
/// - plain answers for the robot information reads (types, versions, ids,
///   IO counts, limits, kinematics and its compensation, the TCP offset set
///   last, none at first); a method scripted on the RPC service (on/once)
///   wins over the model.
/// - what the legacy interface asks besides (its start-up, power, brakes
///   and every other rs_ function): settings and commands answer 0, moves
///   other than moveJoint arrive at once without moving the joints, the
///   program commands set the runtime state, the pose arithmetic
///   (Math.poseTrans and the quaternion conversions) is computed, and
///   queries without a model answer the values of a robot standing still.
/// - controller registers for RegisterControl.getBool and getInt32.
/// - what an exam reads: the controller software's version (full text
///   "0.33.0-rc.5", code 33000, hash "5f1c0a7"; above every minimum version
///   an exam asks for) and custom hardware parameters by key
///   (RobotConfig.getHardwareCustomParameters, any robot): "date" is the
///   clock (see setClock), the serial numbers, boot versions, gear, motor
///   and torque-constant lists are those of a complete robot; a key without
///   an answer gets the empty text, which is how a controller says that its
///   software does not know the key.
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

    // --- Robot messages -------------------------------------------------------
    /// One robot message as the controller writes it.
    static nlohmann::json robotMessage(int code, const std::vector<std::string> &args,
                                       const std::string &level = "INFO", const std::string &source = "rob1",
                                       uint64_t timestamp = 0);
    /// Sends one frame carrying the list on each client's "R1_message" topic
    /// (which otherwise carries empty lists at its rate); false when no
    /// client has registered that topic.
    bool pushRobotMessages(const nlohmann::json &messages);
    /// Sends a frame with a raw value in place of the message list.
    bool pushRobotMessageValue(const nlohmann::json &value);
    /// Waits until a client has registered the robot message topic.
    bool waitForMessageTopic(std::chrono::milliseconds timeout);

    // --- Robot model ------------------------------------------------------------
    /// Sets the mode of a robot (index from 0) now, by its name ("Idle").
    void setRobotMode(int robot, const std::string &mode);
    std::string robotMode(int robot) const;
    void setSafetyMode(int robot, const std::string &mode);
    void setRuntimeState(const std::string &state);
    /// A fixed value for an output variable in place of the model's
    /// ("R1_actual_TCP_force", "runtime_context", ...).
    void setTopicValue(const std::string &name, const nlohmann::json &value);

    // --- Registers ----------------------------------------------------------------
    void setRegister(const std::string &key, const nlohmann::json &value);
    /// "__internal.pn_server.slots_ready" reads 1 from the n-th read on
    /// (1: at once); 0 until then, and always 0 for n = 0 (the default).
    void setSlotsReadyAfter(int reads);
    /// The PROFINET slot registers: one list of index values per slot.
    void setPnTable(const std::vector<std::vector<int>> &slots);
    /// How often a register was read.
    int registerReads(const std::string &key) const;

    // --- Exam reads ---------------------------------------------------------------
    /// The control program's port that a client probes before connecting.
    static constexpr uint16_t kProbePort = 50000;
    /// The probe port; std::logic_error when the options left it out.
    ProbePort &probe();
    /// The answer to getHardwareCustomParameters for `key`; "" for a key the
    /// software does not know.
    void setCustomParameter(const std::string &key, const std::string &value);
    /// Any other reply for `key` (an error, a delay, no reply).
    void setCustomParameterReply(const std::string &key, RpcReply reply);
    /// How often `key` was read.
    int customParameterReads(const std::string &key) const;
    /// "date" answers "yyyy-MM-dd hh:mm:ss.zzz <zone>": the host's local time
    /// moved by `offset`. Without a call: no offset and the host's own zone
    /// name ($TZ, else the zone file /etc/localtime names, else "UTC").
    void setClock(std::chrono::milliseconds offset, const std::string &zone);
    /// The answer to getKinematicsParam: real false (theoretical) or true.
    void setKinematics(bool real, const nlohmann::json &parameters);

    // --- Pendant services -----------------------------------------------------------
    /// The port that lists the installed plugins ("list plugins").
    static constexpr uint16_t kPluginPort = 29999;
    /// The web pendant's HTTP service. It answers "/api/health" with
    /// {"success": true} and "/api/network/get-wireless-config" with a
    /// running access point until told otherwise.
    static constexpr uint16_t kHttpPort = 8090;
    /// std::logic_error when the options left them out.
    PluginService &plugins();
    HttpService &http();

    /// One step of what "startup" does to the robot's mode: `mode` from
    /// `after` the call on.
    struct ModeStep
    {
        std::string mode;
        std::chrono::milliseconds after{0};
    };
    /// The modes "startup" goes through, in place of BrakeReleasing at once
    /// and Running after the mode delay. An empty list restores that.
    void setStartupSequence(std::vector<ModeStep> steps);

    // --- Further answers -------------------------------------------------------------
    /// Answers asked before the model's own for every request without a
    /// scripted reply; the first that gives a reply wins. They run on the RPC
    /// service's thread, without the controller's lock held. Returns an id
    /// for removeAnswer.
    int addAnswer(RpcService::Handler handler);
    /// Once this returns, the answer is no longer running or asked.
    void removeAnswer(int id);

private:
    struct Phase
    {
        std::string mode;
        std::chrono::steady_clock::time_point from;
    };

    std::optional<RpcReply> answer(const std::string &method, const nlohmann::json &params);
    std::optional<RpcReply> examAnswer(const std::string &method, const nlohmann::json &params);
    void startPendantServices();
    std::string dateText() const;  // under mutex_
    std::optional<nlohmann::json> robotAnswer(int robot, const std::string &call);
    nlohmann::json topicValue(const std::string &name);
    std::string modeNow(int robot) const;  // under mutex_
    int robotIndex(const std::string &name) const;
    int messageChanel(int connection);  // -1: not registered there

    ControllerOptions options_;

    mutable std::mutex mutex_;
    std::vector<std::vector<Phase>> phases_;  // per robot, in time order
    std::vector<std::string> safety_;
    std::vector<nlohmann::json> joints_;  // per robot
    std::vector<std::vector<double>> tcpOffsets_;  // per robot
    nlohmann::json executionStatus_ = nlohmann::json::array({"", "IDLE"});  // of the latest command
    std::string runtimeState_ = "Stopped";
    std::map<std::string, nlohmann::json> topicValues_;
    std::map<std::string, nlohmann::json> registers_;
    std::map<std::string, int> registerReads_;
    int slotsReadyAfter_ = 0;
    std::map<std::string, RpcReply> customParameters_;
    std::map<std::string, int> customParameterReads_;
    std::chrono::milliseconds clockOffset_{0};
    std::string clockZone_;
    std::map<bool, nlohmann::json> kinematics_;
    std::vector<ModeStep> startupSequence_;
    std::mutex answersMutex_;  // held while the further answers run
    std::map<int, RpcService::Handler> answers_;
    int nextAnswer_ = 0;

    std::unique_ptr<RpcService> rpc_;
    std::unique_ptr<RtdeService> rtde_;
    std::unique_ptr<ScriptService> script_;
    std::unique_ptr<ProbePort> probe_;
    std::unique_ptr<PluginService> plugins_;
    std::unique_ptr<HttpService> http_;
};

}  // namespace fake_controller
