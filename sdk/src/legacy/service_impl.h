#pragma once

// The implementation record of ServiceInterface and the helpers its
// operations share.

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "zorv_sdk/common/zorv_exception.h"
#include "zorv_sdk/interface/robot_interface.h"
#include "zorv_sdk/legacy/service_interface.h"
#include "zorv_sdk/rpc/rpc_client.h"
#include "zorv_sdk/rtde/rtde_client.h"

namespace kovo {
namespace legacy {

using KinematicsMap = std::unordered_map<std::string, std::vector<double>>;

/// Waits of the legacy operations. Variables, so that tests can shorten them.
struct Timing
{
    /// How long a wait for the robot to arrive may last before it gives up
    /// with 10007. Generous: a legacy move has no duration to bound it by.
    std::chrono::milliseconds arrivalBound{600000};
    /// Pause between the attempts of the power-on hand-shake.
    std::chrono::milliseconds handshakePause{1000};
    /// Pause between two readings of the robot mode in start-up and shutdown.
    std::chrono::milliseconds modePoll{100};
    /// How long the controller may take to accept a path buffer or to finish
    /// a move group.
    std::chrono::milliseconds readyBound{60000};
};
extern Timing timing;

/// Lets the real-time handlers reach the implementation record only while it
/// lives. The record's owner closes the gate before the record goes; closing
/// waits for a running handler, unless it is called from inside that handler
/// (a callback that destroys the interface), which cannot be waited for.
class HandlerGate
{
public:
    /// False once the gate is closed: the handler must not run.
    bool enter();
    void leave();
    /// True when called from inside a running handler.
    bool close();
    /// Whether close() was called: a handler stops calling callbacks then.
    bool closed();

private:
    std::mutex mutex_;
    std::condition_variable left_;
    bool closed_ = false;
    int running_ = 0;
    std::thread::id thread_;
};

/// The threads that run a callback of one interface at the moment, of any
/// kind: the real-time handlers and the log callback. An operation that
/// waits for the real-time thread, or reconnects the RPC link that a log
/// line's request holds, cannot complete on one of them.
class CallbackThreads
{
public:
    /// Counts the calling thread in while it lives.
    class Inside
    {
    public:
        explicit Inside(CallbackThreads &threads);
        ~Inside();
        Inside(const Inside &) = delete;
        Inside &operator=(const Inside &) = delete;

    private:
        CallbackThreads &threads_;
    };

    bool runsHere() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::thread::id> threads_;  // one entry per running callback
};

/// A C callback and the user data handed back with it.
template <class F>
struct Slot
{
    F function = nullptr;
    void *arg = nullptr;
};

}  // namespace legacy
}  // namespace kovo

// Internal: kept out of the library's exported symbols.
struct __attribute__((visibility("hidden"))) ServiceInterface::Impl
{
    using RobotPtr = std::shared_ptr<kovo::common_interface::RobotInterface>;

    Impl();
    /// Closes the handlers' gate and lets go of the real-time client in a way
    /// that never ends its thread from that thread.
    ~Impl();

    std::shared_ptr<kovo::zorv_sdk::RpcClient> rpcClient;
    std::shared_ptr<kovo::zorv_sdk::RtdeClient> rtdeClient;

    /// The first robot's interface; set by login, read from any thread.
    RobotPtr robot() const;
    void setRobot(RobotPtr robot);

    std::atomic<int> robotType{-1};
    int stateTopic = -1;
    int messageTopic = -1;
    int ioTopic = -1;
    int safetyTopic = -1;

    // ---- Real-time state -------------------------------------------------------
    const std::shared_ptr<kovo::legacy::HandlerGate> gate = std::make_shared<kovo::legacy::HandlerGate>();
    // Shared with the handlers and the log adapter, which may outlive the record.
    const std::shared_ptr<kovo::legacy::CallbackThreads> callbackThreads =
        std::make_shared<kovo::legacy::CallbackThreads>();
    /// Whether the calling thread runs one of this interface's callbacks.
    bool inOwnCallback() const { return callbackThreads->runsHere(); }
    // Held by the handlers while they read the frame and update the state
    // below; callbacks are called after it is released.
    std::mutex callbackMutex;
    std::atomic<int> lastRobotMode{-1};
    kovo::legacy::Slot<zorv_robot_namespace::RealTimeJointStatusCallback> jointStatusCallback;
    kovo::legacy::Slot<zorv_robot_namespace::RealTimeRoadPointCallback> roadPointCallback;
    kovo::legacy::Slot<zorv_robot_namespace::RealTimeEndSpeedCallback> endSpeedCallback;
    kovo::legacy::Slot<zorv_robot_namespace::RobotEventCallback> robotEventCallback;
    kovo::legacy::Slot<zorv_robot_namespace::RobotMovepStepNumCallback> movepStepCallback;
    std::atomic<bool> pushEnabled{true};
    uint64_t lastDigitalInputs = 0;
    uint64_t lastDigitalOutputs = 0;
    int lastSafetyMode = 0;
    std::atomic<int> interruptMarker{0};
    /// The end speed of the last state update (m/s).
    std::atomic<double> endSpeed{0.0};
    std::atomic<bool> fastStopRequested{false};

    // ---- Kinematics (written by login, start-up and the real-time thread) ------
    mutable std::mutex kinematicsMutex;
    kovo::legacy::KinematicsMap realKinematics;
    kovo::legacy::KinematicsMap theoreticalKinematics;
    kovo::legacy::KinematicsMap kinematicsCompensation;
    std::vector<double> tcpOffset = std::vector<double>(6, 0.0);
    /// Reads the three maps from the controller and stores them.
    void loadKinematics(const RobotPtr &robot);
    std::vector<double> currentTcpOffset() const;

    // ---- Move profile (caller's thread) -------------------------------------------
    double jointMaxAcc[6];
    double jointMaxVelc[6];
    double endMaxLineAcc = 1.0;
    double endMaxLineVelc = 1.0;
    double endMaxAngleAcc = 1.0;
    double endMaxAngleVelc = 1.0;
    zorv_robot_namespace::ToolInEndDesc profileTool{};
    double jerkAccRatio = 1.0;
    double angleJerkAccRatio = 1.0;
    float blendRadius = 0.0F;
    double trackPlaybackCycle = 0.0;
    int circularLoopTimes = 0;
    std::mutex waypointMutex;
    std::vector<zorv_robot_namespace::wayPoint_S> globalWaypoints;
    zorv_robot_namespace::MoveRelative relativeOffset{};
    zorv_robot_namespace::CoordCalibrateByJointAngleAndTool relativeCoordinate{};
    bool arrivalAheadEnabled = false;
    double arrivalAheadDistance = 0.0;
    double arrivalAheadTime = 0.0;
    zorv_robot_namespace::CoordCalibrateByJointAngleAndTool teachCoordinate{};

    int lastMoveKind = 0;  ///< 0 joint, 1 line

    // ---- Offline track and streaming ------------------------------------------------
    std::mutex offlineTrackMutex;
    std::vector<zorv_robot_namespace::wayPoint_S> offlineTrack;
    std::atomic<bool> tcp2CanbusMode{true};

    // ---- Copies of what was last sent or set (caller's thread) -----------------------
    zorv_robot_namespace::ToolDynamicsParam toolDynamics{};
    zorv_robot_namespace::ToolInEndDesc toolKinematics{};
    int collisionLevel = 0;
    std::vector<double> jointRangeMin = std::vector<double>(6, 0.0);
    std::vector<double> jointRangeMax = std::vector<double>(6, 0.0);
    zorv_robot_namespace::RobotRecongnitionParam recognitionParam{};
    zorv_robot_namespace::SeamTracking seamTracking{};
    zorv_robot_namespace::RobotBaseParameters baseParameters{};
    zorv_robot_namespace::RegulateSpeedModeParamConfig_t regulateSpeedParam{};
    zorv_robot_namespace::RobotJointsParameter jointsParameter{};

    // ---- Real-time handlers (polling thread) ----------------------------------
    void onState(kovo::zorv_sdk::InputParser &parser);
    void onMessage(kovo::zorv_sdk::InputParser &parser);
    void onIo(kovo::zorv_sdk::InputParser &parser);
    void onSafety(kovo::zorv_sdk::InputParser &parser);

private:
    mutable std::mutex robotMutex;
    RobotPtr robotInterface;
};

/// The implementation record behind an interface object (for the tests).
struct ServiceInterfaceAccess
{
    static ServiceInterface::Impl &impl(ServiceInterface &service) { return *service.impl; }
};

namespace kovo {
namespace legacy {

// ---- Result codes --------------------------------------------------------------

/// The result code of an SDK error code.
int resultOfSdkError(int code);
/// The legacy event type of a controller message code.
int eventTypeOf(int code);
/// The level the log print callback gets for an SDK log level.
zorv_robot_namespace::LOG_LEVEL logLevelOf(int sdkLevel);

/// Writes the exception's text and a line end to standard error; its result.
int reportException(const common_interface::ZorvException &e);
/// The same for any other exception: 10001.
int reportOther(const char *what);

/// Runs an operation that never throws: a link failure becomes its result
/// code, any other exception 10001.
template <class F>
int guarded(F &&operation)
{
    try {
        return operation();
    } catch (const common_interface::ZorvException &e) {
        return reportException(e);
    } catch (const std::exception &e) {
        return reportOther(e.what());
    } catch (...) {
        return reportOther("unknown exception");
    }
}

/// The robot interface, or ZorvException -2 before a login.
ServiceInterface::Impl::RobotPtr requireRobot(const ServiceInterface::Impl &impl);

// ---- Pose helpers ----------------------------------------------------------------

std::vector<double> toVector(const double *values, size_t count);
/// [x, y, z, roll, pitch, yaw] of a position and an orientation.
std::vector<double> poseOf(const zorv_robot_namespace::Pos &position, const zorv_robot_namespace::Ori &ori);
std::vector<double> poseOf(const zorv_robot_namespace::ToolInEndDesc &tool);
/// Position and orientation of a pose (six values).
void splitPose(const std::vector<double> &pose, zorv_robot_namespace::Pos &position, zorv_robot_namespace::Ori &ori);
/// The vector padded with zeros (or cut) to n values.
std::vector<double> padded(std::vector<double> values, size_t n = 6);
double largestOrZero(const double (&values)[6]);

// ---- Geometry -----------------------------------------------------------------------

/// Distance of two vectors of equal length over all elements; -1 when the
/// lengths differ.
double jointDistance(const std::vector<double> &a, const std::vector<double> &b);
bool isIdentityTool(const zorv_robot_namespace::ToolInEndDesc &tool);
/// Row-major rotation matrix of the normalised quaternion.
std::array<double, 9> quaternionToMatrix(const zorv_robot_namespace::Ori &ori);
/// The frame calibration method of a legacy calibration method.
int calibrationMethodOf(int legacyMethod);
/// The user frame of three joint-angle sets: 0, or 10011 when the
/// controller's forward kinematics fails for one of them (frame untouched).
int userFrameFromJointAngles(ServiceInterface::Impl &impl, int method, const double (&sets)[3][6],
                             std::vector<double> &frame);
/// A relative offset given in the user frame of the sets, in the base frame.
std::vector<double> offsetToBase(ServiceInterface::Impl &impl, const float (&position)[3],
                                 const zorv_robot_namespace::Ori &ori, int method, const double (&sets)[3][6]);
/// Polls the joint angles every millisecond until they are within 1e-4 of
/// the target; false when the arrival bound passed first. Link failures pass.
bool waitJointsReached(const ServiceInterface::Impl::RobotPtr &robot, const std::vector<double> &target);
/// What ServiceInterface::waitarrive does, but a poll that fails passes its
/// exception to the caller.
int awaitArrival(ServiceInterface::Impl &impl);
/// Joint angles of a pose near the current ones: up to 12 attempts, 1 ms
/// apart, each succeeding with a code of 0 or more. False when all fail.
bool jointsOfPose(const ServiceInterface::Impl::RobotPtr &robot, const std::vector<double> &pose,
                  std::vector<double> &joints);

// ---- IO -----------------------------------------------------------------------------

/// One IO entry of a list: zeroed, the name cut to fit with its terminator.
zorv_robot_namespace::RobotIoDesc ioEntry(int type, const std::string &name, int address, double value);

}  // namespace legacy
}  // namespace kovo
