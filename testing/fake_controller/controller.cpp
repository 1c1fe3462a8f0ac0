/*
 * Keeps a small model of a robot controller in memory and serves it over RPC, real-time, script
 * and probe ports. An RPC request goes to answer(), which tries added handlers first, then the
 * calls it computes itself, then a table of fixed replies; output variables come from
 * topicValue(), which reads the same model. Robot modes are stored as timed phases, so no thread
 * has to switch them: each read picks the phase that is due. mutex_ guards the model and
 * answersMutex_ the added handlers. The model is filled before the services start, and they are
 * stopped before it goes away.
 */
#include "controller.h"

#include <algorithm>
#include <stdexcept>

#include "legacy_controller.h"
#include "scenario.h"

namespace fake_controller {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

// Joints of every robot of the model (RobotConfig.getDof).
constexpr size_t kJoints = 6;

// Built from doubles, so the elements stay floating point and are written as 0.0, not 0.
json zeros(size_t n)
{
    return json(std::vector<double>(n, 0.0));
}

// compare() clamps the count to the length of the text, so a text shorter than the prefix simply
// does not match.
bool startsWith(const std::string &text, const std::string &prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Answers of the robot information reads, by "<Class>.<operation>".
const std::map<std::string, json> &robotDefaults()
{
    // Keys leave out the robot's name, so all robots share these replies. A command listed here
    // only gets its return value from the table; the mode changes of poweron, startup and poweroff
    // are made in robotAnswer(). As a local static the table is built once, even if several
    // service threads ask first at the same time.
    static const std::map<std::string, json> defaults = {
        {"RobotConfig.getDof", kJoints},
        {"RobotConfig.getRobotType", "zr5"},
        {"RobotConfig.getRobotSubType", "B0"},
        {"RobotConfig.getControlBoxType", "cb_s1"},
        {"RobotConfig.getTcpMaxSpeeds", json({2.0, 2.0, 2.0, 3.1, 3.1, 3.1})},
        {"RobotConfig.getTcpMaxAccelerations", json({5.0, 5.0, 5.0, 6.2, 6.2, 6.2})},
        {"RobotConfig.getJointMaxPositions", json({6.28, 6.28, 3.14, 6.28, 6.28, 6.28})},
        {"RobotConfig.getJointMinPositions", json({-6.28, -6.28, -3.14, -6.28, -6.28, -6.28})},
        {"RobotConfig.getJointMaxSpeeds", json({3.1, 3.1, 3.1, 3.1, 3.1, 3.1})},
        {"RobotConfig.getJointMaxAccelerations", json({31.0, 31.0, 31.0, 31.0, 31.0, 31.0})},
        {"RobotConfig.getGravity", json({0.0, 0.0, -9.81})},
        // Nothing to compensate, at any temperature.
        {"RobotConfig.getKinematicsCompensate",
         json{{"alpha", zeros(6)}, {"a", zeros(6)}, {"d", zeros(6)}, {"theta", zeros(6)}}},
        {"RobotManage.getOperationalMode", "Manual"},
        {"RobotManage.isLinkModeEnabled", false},
        {"RobotManage.isFreedriveEnabled", false},
        {"RobotState.getMasterBoardUniqueId", "MB-0001"},
        {"RobotState.getSlaveBoardUniqueId", "SB-0001"},
        {"RobotState.getMasterBoardFirmwareVersion", 101},
        {"RobotState.getMasterBoardHardwareVersion", 102},
        {"RobotState.getSlaveBoardFirmwareVersion", 103},
        {"RobotState.getSlaveBoardHardwareVersion", 104},
        {"RobotState.getSlowDownLevel", 0},
        {"RobotState.getJointUniqueIds", json({"J1", "J2", "J3", "J4", "J5", "J6"})},
        {"RobotState.getJointFirmwareVersions", json({201, 202, 203, 204, 205, 206})},
        {"RobotState.getJointHardwareVersions", json({301, 302, 303, 304, 305, 306})},
        {"RobotState.getToolUniqueId", "TL-0001"},
        {"RobotState.getToolFirmwareVersion", 105},
        {"RobotState.getToolHardwareVersion", 106},
        {"RobotState.getPedestalUniqueId", "PD-0001"},
        {"RobotState.getPedestalFirmwareVersion", 107},
        {"RobotState.getPedestalHardwareVersion", 108},
        {"IoControl.getStandardDigitalInputNum", 16},
        {"IoControl.getConfigurableDigitalInputNum", 16},
        {"IoControl.getStandardDigitalOutputNum", 16},
        {"IoControl.getConfigurableDigitalOutputNum", 16},
        {"IoControl.getStandardAnalogInputNum", 2},
        {"IoControl.getStandardAnalogOutputNum", 2},
        {"IoControl.getStaticLinkInputNum", 8},
        {"IoControl.getStaticLinkOutputNum", 8},
        {"IoControl.getToolDigitalOutputNum", 4},
        {"IoControl.getToolDigitalInputNum", 4},
        {"IoControl.getToolAnalogInputNum", 2},
        {"IoControl.getToolAnalogOutputNum", 1},
        {"IoControl.getHandleIoStatus", 0},
        {"RobotManage.poweroff", 0},
        {"RobotManage.poweron", 0},
        {"RobotManage.startup", 0},
        // What the legacy interface asks besides: accepted settings and
        // commands (moves that arrive at once), and plain values of a robot
        // standing still.
        {"RobotConfig.setPayload", 0},
        {"RobotConfig.setToolInertial", 0},
        {"RobotConfig.setCollisionLevel", 0},
        {"RobotConfig.getCollisionLevel", 6},
        {"RobotConfig.setCollisionStopType", 0},
        {"RobotConfig.confirmSafetyParameters", 0},
        {"RobotConfig.firmwareUpdate", 0},
        {"RobotManage.releaseRobotBrake", 0},
        {"RobotManage.lockRobotBrake", 0},
        {"RobotManage.freedrive", 0},
        {"RobotManage.setSim", 0},
        {"RobotManage.isSimulationEnabled", false},
        {"RobotManage.setUnlockProtectiveStop", 0},
        {"RobotManage.setOperationalMode", 0},
        {"ForceControl.fcEnable", 0},
        {"ForceControl.fcDisable", 0},
        {"MotionControl.moveLine", 0},
        {"MotionControl.moveSpline", 0},
        {"MotionControl.moveCircle", 0},
        {"MotionControl.getExecId", -1},
        {"MotionControl.getTrajectoryQueueSize", 0},
        {"MotionControl.followJoint", 0},
        {"MotionControl.servoJoint", 0},
        {"MotionControl.speedJoint", 0},
        {"MotionControl.speedLine", 0},
        {"MotionControl.stopJoint", 0},
        {"MotionControl.stopLine", 0},
        {"MotionControl.setEndPath", 0},
        {"MotionControl.setSpeedFraction", 0},
        {"MotionControl.pathBufferAlloc", 0},
        {"MotionControl.pathBufferAppend", 0},
        {"MotionControl.pathBufferEval", 0},
        {"MotionControl.pathBufferValid", true},
        {"MotionControl.movePathBuffer", 0},
        {"MotionControl.pathBufferFree", 0},
        {"MotionControl.pathOffsetEnable", 0},
        {"MotionControl.pathOffsetSet", 0},
        {"MotionControl.pathOffsetDisable", 0},
        {"IoControl.getStandardDigitalInput", false},
        {"IoControl.getStandardDigitalOutput", false},
        {"IoControl.setStandardDigitalOutput", 0},
        {"IoControl.setStandardDigitalOutputPulse", 0},
        {"IoControl.getStandardAnalogInput", 0.0},
        {"IoControl.getStandardAnalogOutput", 0.0},
        {"IoControl.setStandardAnalogOutput", 0},
        {"IoControl.getConfigurableDigitalInputs", 0},
        {"IoControl.getConfigurableDigitalOutputs", 0},
        {"IoControl.getStaticLinkInputs", 0},
        {"IoControl.getStaticLinkOutputs", 0},
        {"IoControl.isToolIoInput", true},
        {"IoControl.setToolIoInput", 0},
        {"IoControl.getToolDigitalInput", false},
        {"IoControl.setToolDigitalOutput", 0},
        {"IoControl.setToolDigitalOutputPulse", 0},
        {"IoControl.getToolAnalogInput", 0.0},
        {"IoControl.getToolVoltageOutputDomain", 0},
        {"IoControl.setToolVoltageOutputDomain", 0},
        {"RobotState.getTcpPose", zeros(6)},
        {"RobotState.getTcpForceSensors", zeros(6)},
        {"RobotState.getJointSpeeds", zeros(kJoints)},
        {"RobotState.getJointTargetSpeeds", zeros(kJoints)},
        {"RobotState.getJointTargetCurrents", zeros(kJoints)},
        {"RobotState.getJointTemperatures", json(std::vector<double>(kJoints, 35.0))},
        {"RobotState.getJointServoMode", json(std::vector<std::string>(kJoints, "Position"))},
        {"RobotState.getJointCurrents", zeros(kJoints)},
        {"RobotState.getJointVoltages", json(std::vector<double>(kJoints, 48.0))},
        {"RobotState.getRobotVoltage", 48.0},
        {"RobotState.getControlBoxTemperature", 35.0},
        {"RobotState.getRobotCurrent", 1.0},
        {"RobotAlgorithm.forwardKinematics", json::array({zeros(6), 0})},
        {"RobotAlgorithm.inverseKinematics", json::array({zeros(kJoints), 0})},
        {"RobotAlgorithm.inverseToolKinematics", json::array({zeros(kJoints), 0})},
        {"RobotAlgorithm.inverseToolKinematicsAll", json::array({json::array({zeros(kJoints)}), 0})},
    };
    return defaults;
}

// The runtime state each program command leaves.
const std::map<std::string, std::string> &runtimeCommands()
{
    // These methods carry no robot name, so answer() looks up the full method text. The current
    // state is not consulted: a pause while "Stopped" still leaves "Paused".
    static const std::map<std::string, std::string> commands = {
        {"RuntimeMachine.start", "Running"},
        {"RuntimeMachine.resume", "Running"},
        {"RuntimeMachine.pause", "Paused"},
        {"RuntimeMachine.stop", "Stopped"},
        {"RuntimeMachine.abort", "Stopped"},
    };
    return commands;
}

// Reads a list of numbers leniently. A missing key or a value that is no array gives an empty
// list, while an element that is no number becomes 0.0 so the others keep their places: [1, "x",
// 3] gives 1.0, 0.0, 3.0.
std::vector<double> doubles(const json &params, const char *key)
{
    // value() throws on anything but an object, so params of another kind are sorted out first.
    const json value = params.is_object() ? params.value(key, json()) : json();
    std::vector<double> out;
    if (value.is_array()) {
        for (const json &element : value) {
            out.push_back(element.is_number() ? element.get<double>() : 0.0);
        }
    }
    return out;
}

json kinematics(bool real)
{
    const double offset = real ? 0.001 : 0.0;
    return json{{"a", json({0.0, -0.4 + offset, -0.35, 0.0, 0.0, 0.0})},
                {"d", json({0.12, 0.0, 0.0, 0.11, 0.1, 0.09})},
                {"alpha", json({0.0, -1.5708, 0.0, 0.0, -1.5708, 1.5708})},
                {"theta", zeros(6)},
                {"beta", zeros(6)}};
}

// The model's value of an output variable other than the modes.
json plainTopicValue(const std::string &variable)
{
    // Looked up without the "R<n>_" prefix, so these values are the same for every robot.
    static const std::map<std::string, json> values = {
        {"timestamp", 0},
        {"runtime_context", json({0, 0})},
        {"modbus_signals", json::array()},
        {"modbus_signals_errors", json::array()},
        {"is_simulation_enabled", false},
        {"target_speed_fraction", 1.0},
        {"actual_payload", json({0.0, zeros(3), zeros(3), zeros(9)})},
        {"handle_status", 0},
        {"enc_tick_count", json({0, 0, 0, 0, 0, 0})},
        {"joint_mode", json({"Idle", "Idle", "Idle", "Idle", "Idle", "Idle"})},
        {"actual_main_voltage", 48.0},
        {"actual_robot_voltage", 48.0},
        {"actual_robot_current", 1.0},
        {"collision_level", 6},
        {"masterboard_temperature", 35.0},
        {"controlbox_humidity", 40.0},
        {"standard_digital_input_bits", 0},
        {"tool_digital_input_bits", 0},
        {"configurable_digital_input_bits", 0},
        {"link_digital_input_bits", 0},
        {"standard_digital_output_bits", 0},
        {"tool_digital_output_bits", 0},
        {"configurable_digital_output_bits", 0},
        {"link_digital_output_bits", 0},
        {"standard_analog_input_values", json({0.0, 0.0})},
        {"tool_analog_input_values", json({0.0, 0.0})},
        {"standard_analog_output_values", json({0.0, 0.0})},
        {"tool_analog_output_values", json({0.0})},
        {"message", json::array()},
    };
    auto found = values.find(variable);
    // A variable missing from the table is answered with six zeros, not with an error, so a new
    // per-robot vector needs no entry here. One of another shape does.
    return found != values.end() ? found->second : zeros(6);
}

}  // namespace

// A key that is absent keeps the default of ControllerOptions, so a scenario names only what it
// changes. A key of the wrong type makes value() throw.
ControllerOptions ControllerOptions::fromJson(const json &value)
{
    ControllerOptions options;
    options.address = value.value("address", options.address);
    options.basePort = value.value("base_port", options.basePort);
    options.robots = value.value("robots", options.robots);
    options.user = value.value("user", options.user);
    options.password = value.value("password", options.password);
    options.initialMode = value.value("initial_mode", options.initialMode);
    // value() returns the type of its default, hence the count as a plain int, in milliseconds.
    options.modeDelay = std::chrono::milliseconds(value.value("mode_delay_ms", int(options.modeDelay.count())));
    options.withProbe = value.value("probe", options.withProbe);
    // A parameter the controller answers with JSON text may be written as
    // JSON in the scenario: it is answered with that value's text.
    if (const auto found = value.find("custom_parameters"); found != value.end()) {
        for (const auto &parameter : scenario::object(*found, "custom_parameters").items()) {
            // A string is taken as it stands, without quotes; other values are written out, so
            // {"a":1} becomes the text {"a":1}.
            options.customParameters[parameter.key()] =
                parameter.value().is_string() ? parameter.value().get<std::string>() : parameter.value().dump();
        }
    }
    options.readPendantServices(value);
    return options;
}

// The order matters: the per-robot state and the custom parameters are in place before the first
// service starts, because a client may connect and ask as soon as a port is open.
Controller::Controller(ControllerOptions options) : options_(std::move(options))
{
    const auto now = Clock::now();
    // Adds one entry per robot to each of the four lists, so an index from robotIndex() is valid
    // in all of them. The first phase starts at the present moment, which gives modeNow() a phase
    // to find from the outset.
    for (size_t i = 0; i < options_.robots.size(); ++i) {
        phases_.push_back({Phase{options_.initialMode, now}});
        safety_.push_back("Normal");
        joints_.push_back(zeros(kJoints));
        tcpOffsets_.push_back(std::vector<double>(6, 0.0));  // no tool
    }
    for (const auto &parameter : options_.customParameters) {
        setCustomParameter(parameter.first, parameter.second);
    }

    if (options_.withRpc) {
        RpcServiceOptions rpc;
        rpc.address = options_.address;
        // The base port plus the offset must fit into 16 bits, as the cast would wrap a larger
        // sum. The same holds for the ports below.
        rpc.port = static_cast<uint16_t>(options_.basePort + kRpcOffset);
        rpc.robots = options_.robots;
        rpc.user = options_.user;
        rpc.password = options_.password;
        rpc_ = std::make_unique<RpcService>(rpc);
        // The handler captures this and runs on the service's threads, so answer() has to take the
        // locks itself.
        rpc_->setHandler([this](const std::string &method, const json &params) { return answer(method, params); });
    }
    if (options_.withRtde) {
        RtdeServiceOptions rtde;
        rtde.transport = RtdeTransport::Tcp;
        rtde.address = options_.address;
        rtde.port = static_cast<uint16_t>(options_.basePort + kRtdeOffset);
        rtde_ = std::make_unique<RtdeService>(rtde);
        // The service offers four robots' variables; a controller with more
        // offers theirs too.
        json info = json::parse(rtde_->connectInfoJson());
        // A reference into info, so the variables added below are part of the text dumped from it.
        json &outputs = info.at("output");
        if (options_.robots.size() > 4) {
            int next = 0;
            for (const auto &output : outputs.items()) {
                // Finds the first free number: if the highest one in use is 90, the added
                // variables start at 91.
                next = std::max(next, output.value().get<int>() + 1);
            }
            // Iterates over a copy because the loop inserts into outputs; the copy also limits the
            // work to the variables offered at the start.
            const json first = outputs;
            for (size_t robot = 5; robot <= options_.robots.size(); ++robot) {
                for (const auto &output : first.items()) {
                    if (startsWith(output.key(), "R1_")) {
                        // substr(2) keeps everything after "R1", so for the fifth robot
                        // "R1_actual_q" gives "R5_actual_q" under the next free number.
                        outputs["R" + std::to_string(robot) + output.key().substr(2)] = next++;
                    }
                }
            }
            // info is only a parsed copy, so the extended list has to be handed back to the
            // service as text.
            rtde_->setConnectInfoText(info.dump() + "\n\n");
        }
        // Every output variable follows the model.
        for (const auto &output : outputs.items()) {
            const std::string name = output.key();
            // Runs over the extended list, so the added robots are covered too. The name is
            // captured by value since the loop variable is gone when the function is called; the
            // value is looked up at that time, not here.
            rtde_->setValueFunction(name, [this, name](const RtdeFrameInfo &) { return topicValue(name); });
        }
    }
    if (options_.withScript) {
        script_ = std::make_unique<ScriptService>(options_.address,
                                                  static_cast<uint16_t>(options_.basePort + kScriptOffset));
    }
    // The probe listens on kProbePort itself and does not move with basePort.
    if (options_.withProbe) {
        probe_ = std::make_unique<ProbePort>(options_.address, kProbePort, options_.probeMode);
    }
    startPendantServices();
}

// The explicit resets keep the shutdown independent of the order in which the members are
// declared. Left to the compiler, members go in reverse order of declaration, and a service could
// outlive the state its handlers read.
Controller::~Controller()
{
    // The services go first: their threads call into the model.
    http_.reset();
    plugins_.reset();
    probe_.reset();
    script_.reset();
    rtde_.reset();
    rpc_.reset();
}

// Throws when the service was switched off in the options, so a wrong test setup fails with a
// clear message and not on a null pointer. rtde() and script() do the same.
RpcService &Controller::rpc()
{
    if (!rpc_) {
        throw std::logic_error("fake controller: started without its RPC service");
    }
    return *rpc_;
}

RtdeService &Controller::rtde()
{
    if (!rtde_) {
        throw std::logic_error("fake controller: started without its real-time service");
    }
    return *rtde_;
}

ScriptService &Controller::script()
{
    if (!script_) {
        throw std::logic_error("fake controller: started without its script service");
    }
    return *script_;
}

// Works through the throwing accessors, so dropping a channel that was never started is reported
// as an error.
void Controller::drop(Channel channel)
{
    switch (channel) {
    case Channel::Rpc:
        rpc().closeConnections();
        break;
    case Channel::Rtde:
        rtde().closeClient();
        break;
    case Channel::Script:
        script().closeClient();
        break;
    }
}

std::vector<std::string> Controller::calls() const
{
    std::vector<std::string> methods;
    // Without an RPC service there were no calls, so this returns an empty list where rpc() would
    // throw.
    if (!rpc_) {
        return methods;
    }
    for (const std::string &payload : rpc_->received()) {
        // With exceptions turned off, malformed text parses to a discarded value. That is no
        // object, so such a payload is skipped, as is a request without a method name.
        const json request = json::parse(payload, nullptr, false);
        if (request.is_object() && request.contains("method") && request["method"].is_string()) {
            methods.push_back(request["method"].get<std::string>());
        }
    }
    return methods;
}

// ---------------------------------------------------------------------------
// Robot messages

json Controller::robotMessage(int code, const std::vector<std::string> &args, const std::string &level,
                              const std::string &source, uint64_t timestamp)
{
    // args stays a JSON array even when it is empty, and its elements are strings, so a number has
    // to be passed as text.
    return json{{"timestamp", timestamp}, {"level", level}, {"code", code}, {"source", source}, {"args", args}};
}

// Finds the chanel on which a connection registered the message topic, or -1. The segments must be
// exactly ["R1_message"]: a topic that lists another variable beside it does not count.
int Controller::messageChanel(int connection)
{
    for (const auto &topic : rtde().topics(connection)) {
        // value() returns a temporary; binding it to a const reference keeps it alive to the end
        // of the loop body.
        const json &segments = topic.second.value("segments", json::array());
        if (!topic.first.first && segments == json::array({"R1_message"})) {
            return topic.first.second;
        }
    }
    return -1;
}

// Passes the value on unchanged and does not check that it is a list.
bool Controller::pushRobotMessages(const json &messages)
{
    return pushRobotMessageValue(messages);
}

// The chanel is looked up for each client because clients may have registered the topic under
// different numbers. The payload is [chanel, value]. The result is true if at least one client was
// sent the message; clients without the topic are passed over.
bool Controller::pushRobotMessageValue(const json &value)
{
    // Each client on the chanel it registered the topic on.
    bool sent = false;
    for (const int connection : rtde().liveConnections()) {
        const int chanel = messageChanel(connection);
        if (chanel >= 0 && rtde().sendPayload(json::array({chanel, value}), connection)) {
            sent = true;
        }
    }
    return sent;
}

// Looks for the topic before it looks at the clock, so a topic that is already registered gives
// true even with a timeout of zero.
bool Controller::waitForMessageTopic(std::chrono::milliseconds timeout)
{
    const auto end = Clock::now() + timeout;
    while (messageChanel(RtdeService::kEveryConnection) < 0) {
        if (Clock::now() >= end) {
            return false;
        }
        // Wakes up early when one more recipe arrives. A recipe that came in just after the check
        // above is already in the count, so the wait would then be for one too many; the limit of
        // 20 ms makes the loop look again in that case, and bounds how far the timeout is overrun.
        rtde().waitForRecipes(rtde().recipes().size() + 1, std::chrono::milliseconds(20));
    }
    return true;
}

// ---------------------------------------------------------------------------
// Robot model

std::string Controller::modeNow(int robot) const
{
    // Does not lock: the caller must hold mutex_.
    const auto now = Clock::now();
    std::string mode;
    // The last phase in the list that has begun wins, so phases have to be stored in order of
    // time. With "PowerOn" from now and "Idle" from now + 200 ms, a read after 50 ms gives
    // "PowerOn" and one after 250 ms "Idle". If no phase had begun the mode would be empty, so
    // each list starts with one that applies at once.
    for (const Phase &phase : phases_.at(static_cast<size_t>(robot))) {
        if (phase.from <= now) {
            mode = phase.mode;
        }
    }
    return mode;
}

void Controller::setRobotMode(int robot, const std::string &mode)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Replaces the whole list, so changes still due from an earlier power on or startup are
    // cancelled. A bad index throws: at() checks the range, and a negative number turns into a
    // huge one in the cast.
    phases_.at(static_cast<size_t>(robot)) = {Phase{mode, Clock::now()}};
}

std::string Controller::robotMode(int robot) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return modeNow(robot);
}

void Controller::setSafetyMode(int robot, const std::string &mode)
{
    std::lock_guard<std::mutex> lock(mutex_);
    safety_.at(static_cast<size_t>(robot)) = mode;
}

void Controller::setRuntimeState(const std::string &state)
{
    std::lock_guard<std::mutex> lock(mutex_);
    runtimeState_ = state;
}

// Pins a variable under its full name, such as "R1_robot_mode". topicValue() looks here first, so
// later changes of the model no longer show in that variable, while the RPC answers still follow
// the model.
void Controller::setTopicValue(const std::string &name, const json &value)
{
    std::lock_guard<std::mutex> lock(mutex_);
    topicValues_[name] = value;
}

int Controller::robotIndex(const std::string &name) const
{
    for (size_t i = 0; i < options_.robots.size(); ++i) {
        if (options_.robots[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Called by the real-time service for each output variable. Pinned values go first, then the
// runtime state, then the per-robot state, and last the fixed values.
json Controller::topicValue(const std::string &name)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto fixed = topicValues_.find(name);
    if (fixed != topicValues_.end()) {
        return fixed->second;
    }
    if (name == "runtime_state") {
        return runtimeState_;
    }
    // "R<n>_<variable>"
    std::string variable = name;
    int robot = -1;
    const size_t underscore = name.find('_');
    // "R2_actual_q" gives robot 1, counted from zero, and the variable "actual_q". A name without
    // the prefix, such as "runtime_context", is kept whole. If no number follows the R, atoi gives
    // 0 and the robot stays -1, that is, unknown.
    if (name.size() > 2 && name[0] == 'R' && underscore != std::string::npos) {
        robot = std::atoi(name.substr(1, underscore - 1).c_str()) - 1;
        variable = name.substr(underscore + 1);
    }
    // The service offers variables for four robots even when the model has fewer. With one robot,
    // "R3_robot_mode" reads "Disconnected", "R3_safety_mode" reads "Undefined" and "R3_actual_q"
    // falls through to zeros.
    const bool known = robot >= 0 && robot < static_cast<int>(phases_.size());
    if (variable == "robot_mode") {
        return known ? modeNow(robot) : "Disconnected";
    }
    if (variable == "safety_mode") {
        return known ? safety_[static_cast<size_t>(robot)] : "Undefined";
    }
    if (variable == "actual_q" && known) {
        return joints_[static_cast<size_t>(robot)];
    }
    return plainTopicValue(variable);
}

// ---------------------------------------------------------------------------
// RPC answers

int Controller::addAnswer(RpcService::Handler handler)
{
    // The handler is stored under the number before it is raised, so the returned id is the one
    // removeAnswer() needs.
    std::lock_guard<std::mutex> lock(answersMutex_);
    answers_.emplace(nextAnswer_, std::move(handler));
    return nextAnswer_++;
}

// An unknown id is ignored. answer() holds the same lock while it runs the handlers, so once this
// returns the handler is no longer running and what it refers to may be destroyed.
void Controller::removeAnswer(int id)
{
    std::lock_guard<std::mutex> lock(answersMutex_);
    answers_.erase(id);
}

// The first branch that matches decides, so an added handler can override any built-in answer. An
// empty result means that nothing here knows the method.
std::optional<RpcReply> Controller::answer(const std::string &method, const json &params)
{
    {
        // The handlers run under this lock, so one that calls addAnswer() or removeAnswer() would
        // block itself. mutex_ is not held here, which leaves handlers free to change the model
        // through the setters.
        std::lock_guard<std::mutex> lock(answersMutex_);
        for (const auto &further : answers_) {
            if (auto reply = further.second(method, params)) {
                return reply;
            }
        }
    }
    if (auto reply = examAnswer(method, params)) {
        return reply;
    }
    if (method == "RuntimeMachine.getStatus") {
        std::lock_guard<std::mutex> lock(mutex_);
        return RpcReply::withResult(runtimeState_);
    }
    // The new state shows at once in RuntimeMachine.getStatus and in the "runtime_state" variable,
    // as both read runtimeState_.
    if (const auto command = runtimeCommands().find(method); command != runtimeCommands().end()) {
        std::lock_guard<std::mutex> lock(mutex_);
        runtimeState_ = command->second;
        return RpcReply::withResult(0);
    }
    if (method == "Math.tcpOffsetIdentify") {
        return RpcReply::withResult(json::array({zeros(6), 0}));
    }
    // The pose arithmetic the legacy interface has the controller do.
    if (method == "Math.poseTrans") {
        return RpcReply::withResult(
            LegacyController::poseTrans(doubles(params, "pose_from"), doubles(params, "pose_from_to")));
    }
    if (method == "Math.rpyToQuaternion") {
        return RpcReply::withResult(LegacyController::rpyToQuaternion(doubles(params, "rpy")));
    }
    if (method == "Math.quaternionToRpy") {
        return RpcReply::withResult(LegacyController::quaternionToRpy(doubles(params, "quant")));
    }
    // Changed by RobotConfig.setTcpOffset below. There is one status for the whole controller, not
    // one per robot.
    if (method == "RuntimeMachine.getExecutionStatus") {
        std::lock_guard<std::mutex> lock(mutex_);
        return RpcReply::withResult(executionStatus_);
    }
    if (method == "RuntimeMachine.getAdvancePtr" || method == "RuntimeMachine.getMainPtr") {
        return RpcReply::withResult(-1);
    }
    if (method == "RegisterControl.modbusGetSignalNames") {
        return RpcReply::withResult(json::array());
    }
    if (method == "RegisterControl.getBool" || method == "RegisterControl.getInt32") {
        const std::string key = params.value("key", std::string());
        std::lock_guard<std::mutex> lock(mutex_);
        // Counts every read of the key, whether or not a value is set; the first read gives 1.
        const int reads = ++registerReads_[key];
        if (key == "__internal.pn_server.slots_ready") {
            // With slotsReadyAfter_ at 3, the first two reads answer 0 and the third and later
            // ones 1. At zero or below the slots never become ready.
            return RpcReply::withResult(slotsReadyAfter_ > 0 && reads >= slotsReadyAfter_ ? 1 : 0);
        }
        // getBool and getInt32 share one table, and the stored value is returned without
        // conversion, so it must have the type the caller expects. An unset register gives the
        // request's default_value, or null if there is none.
        auto found = registers_.find(key);
        return RpcReply::withResult(found != registers_.end() ? found->second : params.value("default_value", json()));
    }
    // Only the first dot separates the robot's name: "rob1.RobotConfig.getDof" gives "rob1" and
    // "RobotConfig.getDof". A class without a robot that no branch above handled fails the name
    // lookup and goes unanswered.
    const size_t dot = method.find('.');
    if (dot == std::string::npos) {
        return std::nullopt;
    }
    const int robot = robotIndex(method.substr(0, dot));
    if (robot < 0) {
        return std::nullopt;
    }
    const std::string call = method.substr(dot + 1);
    if (call == "RobotConfig.getKinematicsParam") {
        return RpcReply::withResult(kinematics(params.value("real", false)));
    }
    if (call == "RobotConfig.getHardwareCustomParameters") {
        const std::string param = params.value("param", std::string());
        return RpcReply::withResult(param == "hardware_interface_version" ? "2.1.0"
                                    : param == "joints_model_type_str"    ? "M1,M1,M2,M3,M3,M3"
                                                                          : "");
    }
    if (call == "RobotConfig.setTcpOffset") {
        std::lock_guard<std::mutex> lock(mutex_);
        // Stored as sent, whatever its length, and returned like that by getTcpOffset.
        tcpOffsets_.at(static_cast<size_t>(robot)) = doubles(params, "offset");
        executionStatus_ = json::array({"setTcpOffset", "FINISHED"});
        return RpcReply::withResult(0);
    }
    if (call == "RobotAlgorithm.pathMovej") {
        // The path is just its two end points, with nothing interpolated between them.
        return RpcReply::withResult(json::array({doubles(params, "q1"), doubles(params, "q2")}));
    }
    if (call == "MotionControl.moveJoint") {
        const json q = params.value("q", json());
        // Exactly six numbers are accepted. A list of five is refused with the JSON-RPC code for
        // invalid parameters, and the joints stay where they were.
        const bool valid = q.is_array() && q.size() == kJoints &&
                           std::all_of(q.begin(), q.end(), [](const json &value) { return value.is_number(); });
        if (!valid) {
            return RpcReply::withError(-32602, "Invalid params");
        }
        std::lock_guard<std::mutex> lock(mutex_);
        // The move arrives at once: the next getJointPositions and the "actual_q" variable already
        // show the target.
        joints_.at(static_cast<size_t>(robot)) = q;
        return RpcReply::withResult(0);
    }
    // mutex_ must not be held here, as robotAnswer() takes it and a std::mutex cannot be locked
    // twice by one thread. This is why the branches above lock one by one.
    if (auto result = robotAnswer(robot, call)) {
        return RpcReply::withResult(*result);
    }
    return std::nullopt;
}

// Answers from the model where it holds the value. The three power commands first lay out new
// phases and then, like all other calls, take their reply from robotDefaults().
std::optional<json> Controller::robotAnswer(int robot, const std::string &call)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto &phases = phases_.at(static_cast<size_t>(robot));
    const auto now = Clock::now();
    if (call == "RobotState.getRobotModeType") {
        return json(modeNow(robot));
    }
    if (call == "RobotState.getSafetyModeType") {
        return json(safety_.at(static_cast<size_t>(robot)));
    }
    if (call == "RobotState.getJointPositions" || call == "RobotState.getJointTargetPositions") {
        return joints_.at(static_cast<size_t>(robot));
    }
    if (call == "RobotConfig.getTcpOffset") {
        return json(tcpOffsets_.at(static_cast<size_t>(robot)));
    }
    if (call == "RobotManage.poweron") {
        // The current mode is not checked, so the command works from any state: "PowerOn" applies
        // at once and "Idle" after modeDelay.
        phases = {Phase{"PowerOn", now}, Phase{"Idle", now + options_.modeDelay}};
    } else if (call == "RobotManage.startup" && !startupSequence_.empty()) {
        // The current mode lasts until the first step is due. The right side is evaluated before
        // the assignment, so modeNow() still reads the old phases.
        phases = {Phase{modeNow(robot), now}};
        for (const ModeStep &step : startupSequence_) {
            // Each delay counts from the startup call, not from the step before: steps of 100 and
            // 300 ms begin at those times. They have to be listed in rising order for modeNow().
            phases.push_back(Phase{step.mode, now + step.after});
        }
    } else if (call == "RobotManage.startup") {
        phases = {Phase{"BrakeReleasing", now}, Phase{"Running", now + options_.modeDelay}};
    } else if (call == "RobotManage.poweroff") {
        // The robot keeps its mode for modeDelay before it reads "PowerOff".
        phases = {Phase{modeNow(robot), now}, Phase{"PowerOff", now + options_.modeDelay}};
    }
    // The power commands need their entries in the table as well; without one the mode would
    // change and the call would still go unanswered.
    auto found = robotDefaults().find(call);
    if (found == robotDefaults().end()) {
        return std::nullopt;
    }
    return found->second;
}

// ---------------------------------------------------------------------------
// Registers

void Controller::setRegister(const std::string &key, const json &value)
{
    std::lock_guard<std::mutex> lock(mutex_);
    registers_[key] = value;
}

void Controller::setSlotsReadyAfter(int reads)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Compared with the total number of reads of the key, so reads made before this call count
    // too.
    slotsReadyAfter_ = reads;
}

// Writes the table as the registers a client reads one by one. Slots are numbered from 1 and
// indexes from 0: {{5, 7}} sets slot_number to 1, slot1_index_number to 2, slot1.index0 to 5 and
// slot1.index1 to 7. The lock is held throughout, so no read falls between the counts and their
// entries. Entries of a larger earlier table stay stored, and only the new counts leave them out.
void Controller::setPnTable(const std::vector<std::vector<int>> &slots)
{
    std::lock_guard<std::mutex> lock(mutex_);
    registers_["__internal.pn_server.slot_number"] = slots.size();
    for (size_t s = 0; s < slots.size(); ++s) {
        const std::string slot = "__internal.pn_server.slot" + std::to_string(s + 1);
        registers_[slot + "_index_number"] = slots[s].size();
        for (size_t i = 0; i < slots[s].size(); ++i) {
            registers_[slot + ".index" + std::to_string(i)] = slots[s][i];
        }
    }
}

// A key that was never read gives 0, and looking it up adds no entry. Reads answered by an added
// handler are not included, since they do not reach the register branch of answer().
int Controller::registerReads(const std::string &key) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = registerReads_.find(key);
    return found != registerReads_.end() ? found->second : 0;
}

}  // namespace fake_controller
