/*
 * Serves the RPC methods and real-time topics of a pretend robot controller from one in-memory
 * model, which a test sets and reads through the public methods. The constructor binds both
 * services to one address, then registers handlers that read or change the model under mutex_. No
 * thread here moves the model forward: mode steps fall due by the clock but are applied when the
 * mode is asked for, and a motion ends after a number of RPC polls. modeNow and tick expect the
 * caller to hold mutex_, while walk and startMotion take it themselves. Kinematics are the
 * identity, so the six joint values double as the flange pose.
 */
#include "legacy_controller.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <thread>

namespace fake_controller {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kPi = 3.14159265358979323846;

using Matrix = std::array<std::array<double, 3>, 3>;

Matrix multiply(const Matrix &a, const Matrix &b)
{
    // The sums below accumulate with +=, so the matrix has to start at zero.
    Matrix m{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k)
                m[r][c] += a[r][k] * b[k][c];
    return m;
}

// Rz(yaw) * Ry(pitch) * Rx(roll).
Matrix rotation(double roll, double pitch, double yaw)
{
    const double cr = std::cos(roll), sr = std::sin(roll);
    const double cp = std::cos(pitch), sp = std::sin(pitch);
    const double cy = std::cos(yaw), sy = std::sin(yaw);
    const Matrix rx{{{1, 0, 0}, {0, cr, -sr}, {0, sr, cr}}};
    const Matrix ry{{{cp, 0, sp}, {0, 1, 0}, {-sp, 0, cp}}};
    const Matrix rz{{{cy, -sy, 0}, {sy, cy, 0}, {0, 0, 1}}};
    // Roll about x is applied to a vector first and yaw about z last, all about the fixed axes. A
    // yaw of pi/2 alone turns the x axis onto y.
    return multiply(rz, multiply(ry, rx));
}

// Inverse of rotation(): the bottom row holds -sin(pitch), cos(pitch)*sin(roll) and
// cos(pitch)*cos(roll), and the first column gives yaw. The hypot is |cos(pitch)|, so pitch comes
// back within -pi/2 to pi/2; a pitch given outside that range returns as an equivalent triple. At
// exactly +-pi/2 the matrix fixes just a combination of roll and yaw, not the two apart.
std::array<double, 3> angles(const Matrix &m)
{
    return {std::atan2(m[2][1], m[2][2]), std::atan2(-m[2][0], std::hypot(m[0][0], m[1][0])),
            std::atan2(m[1][0], m[0][0])};
}

// Pads with zeros or cuts to six elements, so the pose and joint code can index 0 to 5 whatever a
// client sent: {1, 2} becomes {1, 2, 0, 0, 0, 0}.
std::vector<double> six(std::vector<double> v)
{
    v.resize(6, 0.0);
    return v;
}

// Reads a list of numbers leniently. A missing key, or a value that is not an array, gives an
// empty list, which the move handlers take as no target. An element that is not a number becomes
// 0.0, so the others keep their positions: [1, "x", 3] gives {1, 0, 3}.
std::vector<double> doubles(const json &params, const char *key)
{
    if (!params.is_object() || !params.contains(key) || !params[key].is_array())
        return {};
    std::vector<double> out;
    for (const auto &v : params[key])
        out.push_back(v.is_number() ? v.get<double>() : 0.0);
    return out;
}

RpcReply ok(json value)
{
    return RpcReply::withResult(std::move(value));
}

// Each inner pair starts with a string, so the JSON library builds an object of four lists. The
// lists have six entries, one per joint.
json defaultKinematics()
{
    return json{{"alpha", {0.0, -kPi / 2, kPi, kPi, -kPi / 2, kPi / 2}},
                {"a", {0.0, 0.0, 0.408, 0.376, 0.0, 0.0}},
                {"d", {0.122, 0.1215, 0.0, 0.0, 0.1025, 0.094}},
                {"theta", {kPi, -kPi / 2, 0.0, -kPi / 2, 0.0, 0.0}}};
}

}  // namespace

// Chains two poses: b is given in the frame of a, and the result is in the frame a is given in.
// The offset of b is turned by a's rotation before it is added, so the order of arguments matters.
// With a = {1, 0, 0, 0, 0, pi/2} and b = {1, 0, 0, 0, 0, 0} the result is {1, 1, 0, 0, 0, pi/2}.
std::vector<double> LegacyController::poseTrans(const std::vector<double> &a0, const std::vector<double> &b0)
{
    const std::vector<double> a = six(a0), b = six(b0);
    const Matrix ra = rotation(a[3], a[4], a[5]);
    const Matrix rb = rotation(b[3], b[4], b[5]);
    std::vector<double> out(6, 0.0);
    for (int r = 0; r < 3; ++r)
        out[r] = a[r] + ra[r][0] * b[0] + ra[r][1] * b[1] + ra[r][2] * b[2];
    const auto rpy = angles(multiply(ra, rb));
    std::copy(rpy.begin(), rpy.end(), out.begin() + 3);
    return out;
}

// Gives the pose that poseTrans combines with p0 to the identity. The transpose of a rotation
// matrix is its inverse, so the position is minus the transpose times p. For {1, 0, 0, 0, 0, pi/2}
// that is {0, 1, 0, 0, 0, -pi/2}.
std::vector<double> LegacyController::poseInverse(const std::vector<double> &p0)
{
    const std::vector<double> p = six(p0);
    const Matrix r = rotation(p[3], p[4], p[5]);
    Matrix t{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            t[i][j] = r[j][i];
    std::vector<double> out(6, 0.0);
    for (int i = 0; i < 3; ++i)
        out[i] = -(t[i][0] * p[0] + t[i][1] * p[1] + t[i][2] * p[2]);
    const auto rpy = angles(t);
    std::copy(rpy.begin(), rpy.end(), out.begin() + 3);
    return out;
}

// Works on half angles and answers in the order w, x, y, z. A yaw of pi/2 alone gives about
// {0.707, 0, 0, 0.707}. Fewer than three angles give four zeros, which is no rotation;
// quaternionToRpy turns that back into zero angles.
std::vector<double> LegacyController::rpyToQuaternion(const std::vector<double> &rpy)
{
    if (rpy.size() < 3)
        return {0, 0, 0, 0};
    const double cr = std::cos(rpy[0] / 2), sr = std::sin(rpy[0] / 2);
    const double cp = std::cos(rpy[1] / 2), sp = std::sin(rpy[1] / 2);
    const double cy = std::cos(rpy[2] / 2), sy = std::sin(rpy[2] / 2);
    return {cr * cp * cy + sr * sp * sy, sr * cp * cy - cr * sp * sy, cr * sp * cy + sr * cp * sy,
            cr * cp * sy - sr * sp * cy};
}

std::vector<double> LegacyController::quaternionToRpy(const std::vector<double> &q)
{
    if (q.size() < 4)
        return {0, 0, 0};
    // Dividing by the length lets a client send a quaternion of another scale: {2, 0, 0, 2} still
    // means a yaw of pi/2. A zero length has no direction to normalise, hence the early return.
    const double n = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    if (n == 0.0)
        return {0, 0, 0};
    const double w = q[0] / n, x = q[1] / n, y = q[2] / n, z = q[3] / n;
    // Rounding can push the sine slightly past 1 near a pitch of +-pi/2, and asin would then
    // return NaN.
    const double sinp = std::max(-1.0, std::min(1.0, 2 * (w * y - z * x)));
    return {std::atan2(2 * (w * x + y * z), 1 - 2 * (x * x + y * y)), std::asin(sinp),
            std::atan2(2 * (w * z + x * y), 1 - 2 * (y * y + z * z))};
}

// The prefix has to match the robot name given to the RPC service in the constructor. Tests need
// the same full name for calls().
std::string LegacyController::robotMethod(const std::string &name)
{
    return "rob1." + name;
}

LegacyController::LegacyController(int hint, int basePort, const std::string &network) : basePort_(basePort)
{
    kinematicsReal_ = defaultKinematics();
    kinematicsTheoretical_ = defaultKinematics();
    compensation_ = json{{"alpha", {0.0, 0.001, 0.0, 0.0, 0.0, 0.0}},
                         {"a", {0.0, 0.0, 0.002, 0.0, 0.0, 0.0}},
                         {"d", {0.0, 0.0, 0.0, 0.0, 0.001, 0.0}},
                         {"theta", {0.0, 0.0, 0.0, 0.003, 0.0, 0.0}}};
    // Each delay counts from the RPC call, not from the step before it. After "poweron" the mode
    // is PowerOn at once and Idle 100 ms after the call.
    transitions_["poweron"] = {{"PowerOn", std::chrono::milliseconds(0)}, {"Idle", std::chrono::milliseconds(100)}};
    transitions_["startup"] = {{"BrakeReleasing", std::chrono::milliseconds(0)},
                               {"Running", std::chrono::milliseconds(100)}};
    transitions_["poweroff"] = {{"PowerOffing", std::chrono::milliseconds(0)},
                                {"PowerOff", std::chrono::milliseconds(50)}};

    // Tries up to 254 host numbers, starting at the hint. rtde_ is created last, so it is set only
    // when both services came up, and that ends the loop.
    for (int k = 0; k < 254 && !rtde_; ++k) {
        // Keeps the host number within 1 to 254 and wraps round. Hint 254 tries 254, then 1. The
        // extra + 254 covers a negative remainder: hint 0 gives -1, then 253, and so host 254.
        const int n = ((hint - 1 + k) % 254 + 254) % 254 + 1;
        // The number is appended as it is, so the network string has to end with its dot.
        address_ = network + std::to_string(n);
        RpcServiceOptions rpcOptions;
        rpcOptions.address = address_;
        rpcOptions.port = static_cast<uint16_t>(basePort + 4);
        rpcOptions.robots = {"rob1"};
        RtdeServiceOptions rtdeOptions;
        rtdeOptions.address = address_;
        rtdeOptions.port = static_cast<uint16_t>(basePort + 10);
        try {
            rpc_ = std::make_unique<RpcService>(rpcOptions);
            rtde_ = std::make_unique<RtdeService>(rtdeOptions);
        } catch (const std::exception &) {
            // Both services must share one address. If the second fails to start, the first is
            // dropped too before the next address is tried.
            rpc_.reset();
            rtde_.reset();
        }
    }
    if (!rtde_)
        throw std::runtime_error("fake legacy controller: no free address in " + network + "0/24");
    // The three register different method names, so none of them replaces a handler of another.
    installDefaults();
    install();
    installIo();
}

LegacyController::~LegacyController()
{
    // The real-time values read the model: stop the service first.
    rtde_.reset();
    // The RPC handlers hold this as well, so their service goes before the mutex and the model are
    // destroyed.
    rpc_.reset();
}

// RPC goes on answering. chanelOf reads the real-time service, so it must not be called after
// this.
void LegacyController::stopRealtime()
{
    rtde_.reset();
}

void LegacyController::setRobotMode(const std::string &mode)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Without this, a step still pending from an earlier power call would later overwrite the mode
    // set here.
    pending_.clear();
    mode_ = mode;
}

std::string LegacyController::robotMode()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return modeNow();
}

void LegacyController::setSafetyMode(const std::string &mode)
{
    std::lock_guard<std::mutex> lock(mutex_);
    safety_ = mode;
}

// Replaces the whole list for that call. Steps must be in order of delay, because modeNow stops at
// the first one not yet due. A transition already under way keeps its old steps, since walk has
// copied them; an empty list makes the call leave the mode alone.
void LegacyController::setTransition(const std::string &call, Transition steps)
{
    std::lock_guard<std::mutex> lock(mutex_);
    transitions_[call] = std::move(steps);
}

// Ends a running motion where the test puts the robot; otherwise a later tick would move the
// joints on to the old target.
void LegacyController::setJoints(const std::vector<double> &q)
{
    std::lock_guard<std::mutex> lock(mutex_);
    joints_ = q;
    moving_ = false;
}

// Does not count as a poll, so a test can look at the joints without bringing the end of a motion
// nearer.
std::vector<double> LegacyController::joints()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return joints_;
}

// Applies from the next motion on, since startMotion copies the number. 0 ends the motion at the
// first poll, and a negative number keeps it running until the test calls setJoints or changes the
// target with a new motion.
void LegacyController::setMotionPolls(int polls)
{
    std::lock_guard<std::mutex> lock(mutex_);
    motionPolls_ = polls;
}

void LegacyController::setRobotType(const std::string &name)
{
    std::lock_guard<std::mutex> lock(mutex_);
    robotType_ = name;
}

// Kept at the length given: getTcpOffset answers it unchanged, and the pose math pads it with
// zeros when it is used.
void LegacyController::setTcpOffset(const std::vector<double> &offset)
{
    std::lock_guard<std::mutex> lock(mutex_);
    tcpOffset_ = offset;
}

std::vector<double> LegacyController::tcpOffset()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return tcpOffset_;
}

// The three replies change under one lock, so a query can't see a mix within one call. They are
// answered as given, and nothing computes with them.
void LegacyController::setKinematics(json real, json theoretical, json compensation)
{
    std::lock_guard<std::mutex> lock(mutex_);
    kinematicsReal_ = std::move(real);
    kinematicsTheoretical_ = std::move(theoretical);
    compensation_ = std::move(compensation);
}

// Appends to the messages that the R1_message topic has not yet taken.
void LegacyController::queueMessages(const json &messages)
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto &m : messages)
        messages_.push_back(m);
}

// Replaces the whole board model, including outputs that a client has set over RPC.
void LegacyController::setBoardIo(const BoardIo &io)
{
    std::lock_guard<std::mutex> lock(mutex_);
    board_ = io;
}

LegacyController::BoardIo LegacyController::boardIo()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return board_;
}

void LegacyController::setToolIo(const ToolIo &io)
{
    std::lock_guard<std::mutex> lock(mutex_);
    tool_ = io;
}

LegacyController::ToolIo LegacyController::toolIo()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return tool_;
}

// Collects the params of the received requests with this exact full name, "rob1." included where
// the method has it. A request without params adds a null, so the size of the result is still the
// number of calls.
std::vector<json> LegacyController::calls(const std::string &method) const
{
    std::vector<json> out;
    for (const auto &payload : rpc_->received()) {
        // With exceptions off, an unparsable payload gives a discarded value, which is not an
        // object and so is skipped.
        const json request = json::parse(payload, nullptr, false);
        if (request.is_object() && request.value("method", json()) == method)
            out.push_back(request.value("params", json()));
    }
    return out;
}

// Keeps the order of the received list and its repeats, so a test can check a sequence of calls.
std::vector<std::string> LegacyController::methods() const
{
    std::vector<std::string> out;
    for (const auto &payload : rpc_->received()) {
        const json request = json::parse(payload, nullptr, false);
        if (request.is_object() && request.contains("method") && request["method"].is_string())
            out.push_back(request["method"].get<std::string>());
    }
    return out;
}

// Finds the number under which a recipe is known, going by the name of its first segment; later
// segments are not compared. Scans every millisecond and gives up with -1 after about 5 s.
int LegacyController::chanelOf(const std::string &name) const
{
    // The client learns its chanel before the recipe arrives here: wait a little.
    const auto end = Clock::now() + std::chrono::seconds(5);
    for (;;) {
        for (const auto &topic : rtde_->topics()) {
            if (topic.first.first)
                continue;
            const json segments = topic.second.value("segments", json::array());
            if (!segments.empty() && segments[0] == name)
                return topic.first.second;
        }
        // Checked after the scan, so the topics are looked through at least once.
        if (Clock::now() >= end)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Call with mutex_ held. Applies the steps that have fallen due, oldest first, and returns the
// mode reached. If several are due at one query, the last one wins and the modes between are not
// seen.
std::string LegacyController::modeNow()
{
    const auto now = Clock::now();
    while (!pending_.empty() && pending_.front().second <= now) {
        mode_ = pending_.front().first;
        pending_.erase(pending_.begin());
    }
    return mode_;
}

// Starts the mode steps of a power call. Takes mutex_ itself, so the caller must not hold it.
void LegacyController::walk(const std::string &call)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // A new call cancels what is left of the previous one. With the default steps, "startup" 50 ms
    // after "poweron" drops the pending Idle and goes to BrakeReleasing.
    pending_.clear();
    const auto now = Clock::now();
    // A call without a list gets an empty one here, and the mode stays as it is.
    for (const auto &step : transitions_[call])
        pending_.emplace_back(step.first, now + step.second);
    // Applies the steps with zero delay now, so the mode has already changed when the RPC answer
    // goes out.
    modeNow();
}

// Takes mutex_ itself, so the caller must not hold it. The joints stay at their old values until
// tick ends the motion. A start during a motion replaces its target, restarts the poll count and
// gets a new id.
void LegacyController::startMotion(const std::vector<double> &target)
{
    std::lock_guard<std::mutex> lock(mutex_);
    target_ = target;
    moving_ = true;
    remaining_ = motionPolls_;
    ++execId_;
}

// Call with mutex_ held. Counts one poll and returns the id of the running motion, or -1 when
// there is none. With two motion polls, the first two calls return the id, and the third puts the
// joints on the target and returns -1.
int LegacyController::tick()
{
    if (!moving_)
        return -1;
    // A negative count means a motion that does not end by polling.
    if (remaining_ < 0)
        return execId_;
    if (remaining_ > 0) {
        --remaining_;
        return execId_;
    }
    moving_ = false;
    joints_ = target_;
    return -1;
}

void LegacyController::install()
{
    RpcService &rpc = *rpc_;
    const auto on = [&rpc](const std::string &name, RpcHandler handler) {
        rpc.handle(robotMethod(name), std::move(handler));
    };

    // State.
    on("RobotState.getJointPositions", [this](const json &) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Counts the poll before reading, so the poll that ends the motion already answers the
        // target. getExecId counts down the same number, so a client that uses both methods gets
        // to the end sooner.
        tick();
        return ok(joints_);
    });
    on("RobotState.getJointTargetPositions", [this](const json &) {
        std::lock_guard<std::mutex> lock(mutex_);
        return ok(moving_ ? target_ : joints_);
    });
    on("RobotState.getTcpPose", [this](const json &) {
        std::lock_guard<std::mutex> lock(mutex_);
        // The joint values stand for the flange pose, and the tool offset is added to them. Joints
        // {1, 0, 0, 0, 0, 0} with an offset of 0.1 in z give a pose of {1, 0, 0.1, 0, 0, 0}.
        return ok(poseTrans(joints_, tcpOffset_));
    });
    on("RobotState.getRobotModeType", [this](const json &) {
        std::lock_guard<std::mutex> lock(mutex_);
        return ok(modeNow());
    });
    on("RobotState.getSafetyModeType", [this](const json &) {
        std::lock_guard<std::mutex> lock(mutex_);
        return ok(safety_);
    });

    // Configuration.
    on("RobotConfig.getTcpOffset", [this](const json &) {
        std::lock_guard<std::mutex> lock(mutex_);
        return ok(tcpOffset_);
    });
    on("RobotConfig.setTcpOffset", [this](const json &params) {
        std::lock_guard<std::mutex> lock(mutex_);
        tcpOffset_ = doubles(params, "offset");
        // The change is complete before the answer, so a client that goes on to ask for the
        // execution status finds it finished.
        executionStatus_ = {"setTcpOffset", "FINISHED"};
        return ok(0);
    });
    // Registered without the robot prefix, as the method belongs to the controller and not to one
    // robot.
    rpc.handle("RuntimeMachine.getExecutionStatus", [this](const json &) {
        std::lock_guard<std::mutex> lock(mutex_);
        return ok(executionStatus_);
    });
    on("RobotConfig.getRobotType", [this](const json &) {
        std::lock_guard<std::mutex> lock(mutex_);
        return ok(robotType_);
    });
    on("RobotConfig.getKinematicsParam", [this](const json &params) {
        std::lock_guard<std::mutex> lock(mutex_);
        return ok(params.value("real", false) ? kinematicsReal_ : kinematicsTheoretical_);
    });
    on("RobotConfig.getKinematicsCompensate", [this](const json &) {
        std::lock_guard<std::mutex> lock(mutex_);
        return ok(compensation_);
    });

    // Kinematics of the identity robot.
    on("RobotAlgorithm.forwardKinematics", [](const json &params) {
        return ok(json::array({six(doubles(params, "q")), 0}));
    });
    on("RobotAlgorithm.inverseKinematics", [](const json &params) {
        return ok(json::array({six(doubles(params, "pose")), 0}));
    });
    on("RobotAlgorithm.inverseToolKinematics", [this](const json &params) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Takes the tool offset back off the wanted TCP pose. Moving to the result makes
        // getTcpPose answer that pose again.
        return ok(json::array({poseTrans(doubles(params, "pose"), poseInverse(tcpOffset_)), 0}));
    });
    on("RobotAlgorithm.inverseToolKinematicsAll", [this](const json &params) {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto q = poseTrans(doubles(params, "pose"), poseInverse(tcpOffset_));
        // The same solution as above, in a list of one, because this method answers a list of
        // solutions.
        return ok(json::array({json::array({q}), 0}));
    });
    on("RobotAlgorithm.pathMovej", [](const json &params) {
        const auto q1 = six(doubles(params, "q1")), q2 = six(doubles(params, "q2"));
        const double d = params.value("d", 0.01);
        double distance = 0.0;
        for (int i = 0; i < 6; ++i)
            distance += (q2[i] - q1[i]) * (q2[i] - q1[i]);
        distance = std::sqrt(distance);
        // d is the largest distance between points, so the step count is rounded up: a distance of
        // 0.025 with d = 0.01 gives 3 steps and 4 points. The 1e-9 stops a rounding error from
        // adding a step when the division comes out whole. Equal ends, or a d of zero or less,
        // give one step, which is just the two end points.
        const int steps = d > 0.0 ? std::max(1, static_cast<int>(std::ceil(distance / d - 1e-9))) : 1;
        json path = json::array();
        for (int s = 0; s <= steps; ++s) {
            std::vector<double> q(6);
            for (int i = 0; i < 6; ++i)
                q[i] = q1[i] + (q2[i] - q1[i]) * s / steps;
            path.push_back(q);
        }
        return ok(path);
    });

    // Motion.
    const auto move = [this](const char *key) {
        return [this, key](const json &params) {
            const auto target = doubles(params, key);
            if (!target.empty())
                startMotion(six(target));
            return ok(0);
        };
    };
    on("MotionControl.moveJoint", move("q"));
    on("MotionControl.moveLine", move("pose"));
    on("MotionControl.moveSpline", move("q"));
    on("MotionControl.moveCircle", move("end_pose"));
    on("MotionControl.getExecId", [this](const json &) {
        std::lock_guard<std::mutex> lock(mutex_);
        // A client waiting for -1 here is what brings the motion to its end.
        return ok(tick());
    });
    on("MotionControl.getTrajectoryQueueSize", [](const json &) { return ok(0); });
    for (const char *name : {"MotionControl.pathOffsetEnable", "MotionControl.pathOffsetSet",
                             "MotionControl.pathOffsetDisable"})
        on(name, [](const json &) { return ok(0); });
    on("MotionControl.followJoint", [this](const json &params) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Puts the joints there at once, with no motion id and no polls to wait for.
        joints_ = six(doubles(params, "q"));
        return ok(0);
    });

    // Power.
    for (const char *call : {"poweron", "startup", "poweroff"}) {
        on(std::string("RobotManage.") + call, [this, call](const json &) {
            // call points to a string literal, so the copied pointer stays valid for as long as
            // the handler does.
            walk(call);
            return ok(0);
        });
    }

    // Controller-wide math.
    rpc.handle("Math.poseTrans", [](const json &params) {
        // These three depend on their parameters alone, so they need no lock.
        return ok(poseTrans(doubles(params, "pose_from"), doubles(params, "pose_from_to")));
    });
    rpc.handle("Math.quaternionToRpy",
               [](const json &params) { return ok(quaternionToRpy(doubles(params, "quant"))); });
    rpc.handle("Math.rpyToQuaternion",
               [](const json &params) { return ok(rpyToQuaternion(doubles(params, "rpy"))); });

    // Real-time values.
    RtdeService &rtde = *rtde_;
    rtde.setValueFunction("R1_robot_mode", [this](const RtdeFrameInfo &) {
        std::lock_guard<std::mutex> lock(mutex_);
        return json(modeNow());
    });
    rtde.setValueFunction("R1_safety_mode", [this](const RtdeFrameInfo &) {
        std::lock_guard<std::mutex> lock(mutex_);
        return json(safety_);
    });
    rtde.setValueFunction("R1_actual_q", [this](const RtdeFrameInfo &) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Does not call tick: real-time frames use up no polls. A motion seen through this topic
        // reaches its target only once RPC polls have ended it.
        return json(joints_);
    });
    rtde.setValueFunction("R1_target_q", [this](const RtdeFrameInfo &) {
        std::lock_guard<std::mutex> lock(mutex_);
        return json(moving_ ? target_ : joints_);
    });
    rtde.setValueFunction("R1_actual_TCP_pose", [this](const RtdeFrameInfo &) {
        std::lock_guard<std::mutex> lock(mutex_);
        return json(poseTrans(joints_, tcpOffset_));
    });
    rtde.setValueFunction("R1_message", [this](const RtdeFrameInfo &) {
        std::lock_guard<std::mutex> lock(mutex_);
        json out = json::array();
        // The swap empties the queue, so each message goes out once, and a second read before new
        // ones are queued gets an empty list.
        out.swap(messages_);
        return out;
    });
    for (const char *name : {"R1_actual_current", "R1_target_qd", "R1_joint_temperatures", "R1_actual_qd",
                             "R1_actual_joint_voltage", "R1_target_current", "R1_actual_TCP_speed"})
        rtde.setValue(name, std::vector<double>(6, 0.0));
}

// Registers fixed answers that leave the model alone. A stop answered here does not end a running
// motion, and servoJoint does not move the joints.
void LegacyController::installDefaults()
{
    RpcService &rpc = *rpc_;
    const auto answer = [&rpc](const std::string &name, json value) {
        // The value is captured by copy because the handler outlives this call. Names are taken as
        // given, so callers add the robot prefix where it is needed.
        rpc.handle(name, [value](const json &) { return ok(value); });
    };
    for (const char *name :
         {"MotionControl.speedJoint", "MotionControl.speedLine", "MotionControl.stopJoint", "MotionControl.stopLine",
          "MotionControl.servoJoint", "MotionControl.setEndPath", "MotionControl.setSpeedFraction",
          "MotionControl.pathBufferAlloc", "MotionControl.pathBufferAppend", "MotionControl.pathBufferEval",
          "MotionControl.pathBufferFree", "MotionControl.movePathBuffer", "RobotManage.releaseRobotBrake",
          "RobotManage.lockRobotBrake", "RobotManage.freedrive", "RobotManage.setSim",
          "RobotManage.setUnlockProtectiveStop", "RobotManage.setOperationalMode", "ForceControl.fcEnable",
          "ForceControl.fcDisable", "RobotConfig.setPayload", "RobotConfig.setToolInertial",
          "RobotConfig.setCollisionLevel", "RobotConfig.setCollisionStopType", "RobotConfig.confirmSafetyParameters",
          "RobotConfig.firmwareUpdate"})
        answer(robotMethod(name), 0);
    answer(robotMethod("MotionControl.pathBufferValid"), true);
    answer(robotMethod("RobotManage.isSimulationEnabled"), false);
    answer(robotMethod("RobotManage.isFreedriveEnabled"), false);
    answer(robotMethod("RobotConfig.getCollisionLevel"), 6);
    answer(robotMethod("RobotConfig.getHardwareCustomParameters"), "PNP");
    for (const char *name : {"RuntimeMachine.stop", "RuntimeMachine.pause", "RuntimeMachine.resume",
                             "RuntimeMachine.abort", "RuntimeMachine.start"})
        answer(name, 0);
    answer("RuntimeMachine.getStatus", "Stopped");
    answer("RuntimeMachine.getAdvancePtr", -1);
    answer("RuntimeMachine.getMainPtr", -1);
    answer("SystemInfo.getControlSoftwareVersionCode", 26001);
}

void LegacyController::installIo()
{
    RpcService &rpc = *rpc_;
    const auto on = [&rpc](const std::string &name, RpcHandler handler) {
        rpc.handle(robotMethod("IoControl." + name), std::move(handler));
    };
    // A query of the IO model under the lock.
    const auto read = [this](std::function<json(BoardIo &, ToolIo &, const json &)> f) {
        return [this, f](const json &params) {
            std::lock_guard<std::mutex> lock(mutex_);
            return ok(f(board_, tool_, params));
        };
    };
    // A request without an index means element 0.
    const auto index = [](const json &params) { return params.value("index", 0); };
    // Element of a list; a bad index is the controller's error.
    const auto at = [](const auto &list, int i) -> json {
        if (i < 0 || i >= static_cast<int>(list.size()))
            throw std::out_of_range("index");
        return json(list[i]);
    };
    // Like read, but for functions that use at(): its exception becomes an RPC error reply. Other
    // exceptions pass through.
    const auto guardedRead = [this](std::function<json(BoardIo &, ToolIo &, const json &)> f) {
        return [this, f](const json &params) {
            std::lock_guard<std::mutex> lock(mutex_);
            try {
                return ok(f(board_, tool_, params));
            } catch (const std::out_of_range &) {
                return RpcReply::withError(-32000, "index out of range");
            }
        };
    };

    // For the configurable and link IO the number and the levels are separate fields, so a test
    // has to set them to agree. The standard IO further down counts its lists instead.
    on("getConfigurableDigitalInputNum", read([](BoardIo &b, ToolIo &, const json &) { return b.configurableInputs; }));
    on("getConfigurableDigitalInputs", read([](BoardIo &b, ToolIo &, const json &) { return b.configurableInputBits; }));
    on("getStaticLinkInputNum", read([](BoardIo &b, ToolIo &, const json &) { return b.linkInputs; }));
    on("getStaticLinkInputs", read([](BoardIo &b, ToolIo &, const json &) { return b.linkInputBits; }));
    on("getConfigurableDigitalOutputNum",
       read([](BoardIo &b, ToolIo &, const json &) { return b.configurableOutputs; }));
    on("getConfigurableDigitalOutputs",
       read([](BoardIo &b, ToolIo &, const json &) { return b.configurableOutputBits; }));
    on("getStaticLinkOutputNum", read([](BoardIo &b, ToolIo &, const json &) { return b.linkOutputs; }));
    on("getStaticLinkOutputs", read([](BoardIo &b, ToolIo &, const json &) { return b.linkOutputBits; }));
    on("getStandardDigitalInputNum",
       read([](BoardIo &b, ToolIo &, const json &) { return static_cast<int>(b.userInputs.size()); }));
    on("getStandardDigitalOutputNum",
       read([](BoardIo &b, ToolIo &, const json &) { return static_cast<int>(b.userOutputs.size()); }));
    on("getStandardAnalogInputNum",
       read([](BoardIo &b, ToolIo &, const json &) { return static_cast<int>(b.analogInputs.size()); }));
    on("getStandardAnalogOutputNum",
       read([](BoardIo &b, ToolIo &, const json &) { return static_cast<int>(b.analogOutputs.size()); }));
    // Capturing by copy keeps at and index inside the handler, which runs after these locals are
    // gone.
    on("getStandardDigitalInput",
       guardedRead([=](BoardIo &b, ToolIo &, const json &p) { return at(b.userInputs, index(p)); }));
    on("getStandardDigitalOutput",
       guardedRead([=](BoardIo &b, ToolIo &, const json &p) { return at(b.userOutputs, index(p)); }));
    on("getStandardAnalogInput",
       guardedRead([=](BoardIo &b, ToolIo &, const json &p) { return at(b.analogInputs, index(p)); }));
    on("getStandardAnalogOutput",
       guardedRead([=](BoardIo &b, ToolIo &, const json &p) { return at(b.analogOutputs, index(p)); }));
    on("setStandardDigitalOutput", guardedRead([=](BoardIo &b, ToolIo &, const json &p) {
           // Called for its range check alone: it throws before the unchecked write below could go
           // past the end of the list.
           at(b.userOutputs, index(p));
           b.userOutputs[index(p)] = p.value("value", false);
           return json(0);
       }));
    on("setStandardAnalogOutput", guardedRead([=](BoardIo &b, ToolIo &, const json &p) {
           at(b.analogOutputs, index(p));
           b.analogOutputs[index(p)] = p.value("value", 0.0);
           return json(0);
       }));
    on("setStandardDigitalOutputPulse", guardedRead([=](BoardIo &b, ToolIo &, const json &p) {
           // A pulse is checked for a valid index and accepted, but the stored level does not
           // change.
           at(b.userOutputs, index(p));
           return json(0);
       }));

    on("getToolDigitalInput", guardedRead([=](BoardIo &, ToolIo &t, const json &p) { return at(t.inputs, index(p)); }));
    on("isToolIoInput", guardedRead([=](BoardIo &, ToolIo &t, const json &p) { return at(t.isInput, index(p)); }));
    on("getToolAnalogInput",
       guardedRead([=](BoardIo &, ToolIo &t, const json &p) { return at(t.analogInputs, index(p)); }));
    on("setToolIoInput", guardedRead([=](BoardIo &, ToolIo &t, const json &p) {
           at(t.isInput, index(p));
           // A request without "input" makes the pin an input.
           t.isInput[index(p)] = p.value("input", true);
           return json(0);
       }));
    on("setToolDigitalOutput", guardedRead([=](BoardIo &, ToolIo &t, const json &p) {
           at(t.outputs, index(p));
           t.outputs[index(p)] = p.value("value", false);
           return json(0);
       }));
    on("setToolDigitalOutputPulse", guardedRead([=](BoardIo &, ToolIo &t, const json &p) {
           at(t.outputs, index(p));
           return json(0);
       }));
    // The voltage is a single value with no index, so the plain read is enough here and in the
    // setter.
    on("getToolVoltageOutputDomain", read([](BoardIo &, ToolIo &t, const json &) { return t.voltage; }));
    on("setToolVoltageOutputDomain", read([](BoardIo &, ToolIo &t, const json &p) {
           t.voltage = p.value("domain", 0);
           return json(0);
       }));
}

}  // namespace fake_controller
