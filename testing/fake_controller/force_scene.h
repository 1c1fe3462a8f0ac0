#pragma once

// A robot arm under force control, as the controller's RPC and real-time
// services show it to the force-control component: the force-control,
// motion and state calls it makes are answered, and the TCP pose, speed,
// force and force-sensor values are published on the real-time channel
// from a simple model (a pose moving at a constant velocity, a force that
// is set).

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "rpc_service.h"
#include "rtde_service.h"

namespace fake_controller {

class ForceScene
{
public:
    /// Scripts the RPC service's answers for `robot` and the real-time
    /// service's values. Defaults: every setting call answers 0, force
    /// control reads as off, toolContact answers 1, the robot is steady, no
    /// motion runs (getExecId -1), the pose is zero and at rest, no force.
    ForceScene(RpcService &rpc, RtdeService &rtde, std::string robot = "rob1");
    /// Leaves the last values published as fixed values.
    ~ForceScene();

    ForceScene(const ForceScene &) = delete;
    ForceScene &operator=(const ForceScene &) = delete;

    /// The TCP pose from now on; also the answer of getTcpPose. Stops the
    /// pose.
    void setPose(const std::vector<double> &pose);
    /// From now on the published pose moves by `velocity` per second (and the
    /// published speed is this velocity); getTcpPose keeps the pose set last.
    void setVelocity(const std::vector<double> &velocity);
    /// The measured TCP force (and force-sensor value) from now on.
    void setForce(const std::vector<double> &force);

    /// The published pose at this moment.
    std::vector<double> pose() const;

    /// "<robot>.<area>.<operation>", the method name of a robot call.
    std::string method(const std::string &area, const std::string &operation) const;

private:
    std::vector<double> poseAt(std::chrono::steady_clock::time_point when) const;

    RpcService &rpc_;
    RtdeService &rtde_;
    std::string robot_;

    mutable std::mutex mutex_;
    std::vector<double> origin_ = std::vector<double>(6, 0.0);
    std::vector<double> velocity_ = std::vector<double>(6, 0.0);
    std::chrono::steady_clock::time_point since_ = std::chrono::steady_clock::now();
    std::vector<double> force_ = std::vector<double>(6, 0.0);
};

}  // namespace fake_controller
