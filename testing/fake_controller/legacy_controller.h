#pragma once

// A controller as the SDK's legacy flat interface reaches it: the RPC service
// on base port + 4 and the real-time service on base port + 10 of one
// loopback address 127.0.7.N, with a small robot model behind the remote
// methods that interface calls.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "rpc_service.h"
#include "rtde_service.h"

namespace fake_controller {

/// The robot model:
/// - one robot, "rob1", whose kinematics is the identity: the flange pose of
///   the joint angles q is q itself read as [x, y, z, roll, pitch, yaw], so
///   forward and inverse kinematics are exact; the TCP pose is the flange
///   pose times the TCP offset;
/// - a motion (moveJoint, moveLine, moveSpline, moveCircle) gets a new
///   execution id and lasts `motionPolls` polls of getExecId or
///   getJointPositions, after which the joints stand at its target and the id
///   reads -1; a negative count makes a motion that never arrives;
/// - poweron, startup and poweroff walk the robot mode through their
///   transitions (mode and delay), which the real-time robot mode follows;
/// - Math.poseTrans, Math.quaternionToRpy and Math.rpyToQuaternion are
///   computed here.
/// - the control box's IO (BoardIo) and the tool's IO (ToolIo) are read and
///   set through IoControl;
/// - every other call that the legacy interface makes and that needs no
///   model (setters, stops, path buffers, runtime commands) answers 0, and
///   queries without a model answer fixed values.
/// Replies set on rpc() with `on` or `once` take precedence over the model.
class LegacyController
{
public:
    struct BoardIo
    {
        int configurableInputs = 16;
        int linkInputs = 16;
        int configurableOutputs = 16;
        int linkOutputs = 8;
        uint32_t configurableInputBits = 0;
        uint32_t linkInputBits = 0;
        uint32_t configurableOutputBits = 0;
        uint32_t linkOutputBits = 0;
        std::vector<bool> userInputs = std::vector<bool>(8, false);
        std::vector<bool> userOutputs = std::vector<bool>(8, false);
        std::vector<double> analogInputs = std::vector<double>(2, 0.0);
        std::vector<double> analogOutputs = std::vector<double>(4, 0.0);
    };

    struct ToolIo
    {
        std::vector<bool> isInput = std::vector<bool>(4, true);
        std::vector<bool> inputs = std::vector<bool>(4, false);
        std::vector<bool> outputs = std::vector<bool>(4, false);
        std::vector<double> analogInputs = std::vector<double>(2, 0.0);
        int voltage = 0;
    };

    using Transition = std::vector<std::pair<std::string, std::chrono::milliseconds>>;

    /// Listens on 127.0.7.N (or `network` + N) for the first N from `hint`
    /// (1 to 254, wrapping) whose two ports are free.
    explicit LegacyController(int hint, int basePort = 30000, const std::string &network = "127.0.7.");
    ~LegacyController();

    LegacyController(const LegacyController &) = delete;
    LegacyController &operator=(const LegacyController &) = delete;

    const std::string &address() const { return address_; }
    int basePort() const { return basePort_; }
    RpcService &rpc() { return *rpc_; }
    RtdeService &rtde() { return *rtde_; }

    /// Stops the real-time service: the port refuses connections from now on.
    void stopRealtime();

    /// "rob1." + name, the remote name of a per-robot method.
    static std::string robotMethod(const std::string &name);

    // --- Model ------------------------------------------------------------
    void setRobotMode(const std::string &mode);
    std::string robotMode();
    void setSafetyMode(const std::string &mode);
    /// The modes a power call walks through; each applies after its delay
    /// from the call. Calls: "poweron", "startup", "poweroff".
    void setTransition(const std::string &call, Transition steps);
    void setJoints(const std::vector<double> &q);
    std::vector<double> joints();
    void setMotionPolls(int polls);
    void setRobotType(const std::string &name);
    void setTcpOffset(const std::vector<double> &offset);
    std::vector<double> tcpOffset();
    /// Answers of getKinematicsParam(true), (false) and
    /// getKinematicsCompensate (objects of six-value lists).
    void setKinematics(nlohmann::json real, nlohmann::json theoretical, nlohmann::json compensation);
    /// Robot messages sent once, with the next frame of the message topic.
    void queueMessages(const nlohmann::json &messages);
    void setBoardIo(const BoardIo &io);
    BoardIo boardIo();
    void setToolIo(const ToolIo &io);
    ToolIo toolIo();

    // --- Records ------------------------------------------------------------
    /// The params of every call of the method (full remote name), in order.
    std::vector<nlohmann::json> calls(const std::string &method) const;
    /// The full remote names of every JSON-RPC call, in order.
    std::vector<std::string> methods() const;
    /// Chanel of the registered output topic whose first value is `name`;
    /// -1 when none is registered within 5 s.
    int chanelOf(const std::string &name) const;

    // Pose helpers of the model, for tests that need the model's answers.
    static std::vector<double> poseTrans(const std::vector<double> &a, const std::vector<double> &b);
    static std::vector<double> poseInverse(const std::vector<double> &p);
    static std::vector<double> rpyToQuaternion(const std::vector<double> &rpy);
    static std::vector<double> quaternionToRpy(const std::vector<double> &q);

private:
    void install();
    void installIo();
    void installDefaults();
    void startMotion(const std::vector<double> &target);
    // Advances the motion by one poll; the execution id it reports.
    int tick();
    std::string modeNow();  // applies due transitions; model lock held
    void walk(const std::string &call);

    std::string address_;
    int basePort_;
    std::unique_ptr<RpcService> rpc_;
    std::unique_ptr<RtdeService> rtde_;

    std::mutex mutex_;
    std::string mode_ = "Running";
    std::string safety_ = "Normal";
    std::vector<std::pair<std::string, std::chrono::steady_clock::time_point>> pending_;
    std::map<std::string, Transition> transitions_;
    std::vector<double> joints_ = std::vector<double>(6, 0.0);
    std::vector<double> target_;
    bool moving_ = false;
    int remaining_ = 0;
    int execId_ = 0;
    int motionPolls_ = 2;
    std::string robotType_ = "zorv_k6";
    std::vector<double> tcpOffset_ = std::vector<double>(6, 0.0);
    nlohmann::json kinematicsReal_, kinematicsTheoretical_, compensation_;
    nlohmann::json messages_ = nlohmann::json::array();
    BoardIo board_;
    ToolIo tool_;
    std::vector<std::string> executionStatus_{"", "IDLE"};
};

}  // namespace fake_controller
