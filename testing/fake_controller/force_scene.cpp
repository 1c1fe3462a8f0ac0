/*
 * Scripts fixed RPC replies for one arm and feeds the real-time service from functions that
 * compute their value when called. Motion is stored as a start pose, a velocity and a start time,
 * from which poseAt works out the pose on demand, so no thread or timer has to advance it. setPose
 * and setVelocity restart that motion, while the RPC pose answer changes with setPose alone. The
 * motion and the force share one mutex, which is released before either service is called.
 */
#include "force_scene.h"

#include <utility>

namespace fake_controller {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

ForceScene::ForceScene(RpcService &rpc, RtdeService &rtde, std::string robot)
    : rpc_(rpc), rtde_(rtde), robot_(std::move(robot))
{
    for (const char *operation : {"fcEnable", "fcDisable", "setDynamicModelContact", "setDynamicModelInsert",
                                  "setDynamicModelSearch", "setTargetForce"}) {
        rpc_.on(method("ForceControl", operation), RpcReply::withResult(0));
    }
    rpc_.on(method("ForceControl", "isFcEnabled"), RpcReply::withResult(false));
    rpc_.on(method("ForceControl", "toolContact"), RpcReply::withResult(1));
    for (const char *operation : {"moveLine", "speedLine", "moveSpiral", "stopLine", "moveJoint"}) {
        rpc_.on(method("MotionControl", operation), RpcReply::withResult(0));
    }
    rpc_.on(method("MotionControl", "getExecId"), RpcReply::withResult(-1));
    rpc_.on(method("RobotState", "isSteady"), RpcReply::withResult(true));
    setPose(std::vector<double>(6, 0.0));

    // pose() locks mutex_ itself, so this function must not lock it as the two below do.
    rtde_.setValueFunction("R1_actual_TCP_pose", [this](const RtdeFrameInfo &) { return json(pose()); });
    rtde_.setValueFunction("R1_actual_TCP_speed", [this](const RtdeFrameInfo &) {
        std::lock_guard<std::mutex> lock(mutex_);
        return json(velocity_);
    });
    for (const char *name : {"R1_actual_TCP_force", "R1_actual_TCP_force_sensor"}) {
        rtde_.setValueFunction(name, [this](const RtdeFrameInfo &) {
            std::lock_guard<std::mutex> lock(mutex_);
            return json(force_);
        });
    }
}

ForceScene::~ForceScene()
{
    // setValue replaces the functions under the service's lock: none of them
    // runs once it returns.
    // Our lock is never held while calling the service: the service holds
    // its own while it calls our functions.
    std::vector<double> pose, velocity, force;
    {
        // One lock covers all the copies, so the values left behind belong to the same moment.
        std::lock_guard<std::mutex> lock(mutex_);
        pose = poseAt(Clock::now());
        velocity = velocity_;
        force = force_;
    }
    rtde_.setValue("R1_actual_TCP_pose", json(pose));
    rtde_.setValue("R1_actual_TCP_speed", json(velocity));
    rtde_.setValue("R1_actual_TCP_force", json(force));
    rtde_.setValue("R1_actual_TCP_force_sensor", json(force));
}

std::string ForceScene::method(const std::string &area, const std::string &operation) const
{
    return robot_ + "." + area + "." + operation;
}

void ForceScene::setPose(const std::vector<double> &pose)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        origin_ = pose;
        velocity_.assign(6, 0.0);
        since_ = Clock::now();
    }
    // Scripted as a fixed reply, outside the locked block above; later motion does not reach it.
    rpc_.on(method("RobotState", "getTcpPose"), RpcReply::withResult(pose));
}

void ForceScene::setVelocity(const std::vector<double> &velocity)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto now = Clock::now();
    // The pose reached so far must be taken while the old velocity and start time still stand, or
    // the published pose would jump. After 2 s at 0.1 from 0, the new motion starts at 0.2.
    origin_ = poseAt(now);
    velocity_ = velocity;
    since_ = now;
}

void ForceScene::setForce(const std::vector<double> &force)
{
    std::lock_guard<std::mutex> lock(mutex_);
    force_ = force;
}

std::vector<double> ForceScene::pose() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return poseAt(Clock::now());
}

// Takes no lock, so callers hold mutex_ while it reads the motion fields.
std::vector<double> ForceScene::poseAt(Clock::time_point when) const
{
    const double seconds = std::chrono::duration<double>(when - since_).count();
    std::vector<double> pose = origin_;
    // Stops at the shorter of the two lists; pose components without a velocity stay where they
    // are.
    for (size_t i = 0; i < pose.size() && i < velocity_.size(); ++i) {
        pose[i] += velocity_[i] * seconds;
    }
    return pose;
}

}  // namespace fake_controller
