#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "zorv_sdk/force_control/force_control.h"

namespace kovo {
namespace common_interface {
class RobotInterface;
}  // namespace common_interface

namespace zorv_sdk {

class RpcClient;

/// The robot interface of the first robot the client names, or null (no
/// client, not logged in). May throw the client's ZorvException.
std::shared_ptr<common_interface::RobotInterface> firstRobot(const std::shared_ptr<RpcClient> &rpc);

/// Moves the tool while the controller holds a force target: a speed line, a
/// line to a point, a spiral or a zig-zag, each on a worker thread of its own
/// that first waits for the robot to rest. A start joins the previous worker
/// first, so the commands of one move are all sent before the next begins.
/// The workers report failures on standard error and end.
class GuideTrajMove
{
public:
    /// How long a worker waits for the robot to rest, and waitMotionDone for
    /// a started motion to end.
    static constexpr std::chrono::milliseconds kDefaultWaitLimit{30000};

    explicit GuideTrajMove(std::shared_ptr<RpcClient> rpc);
    /// Joins a worker that is still running.
    ~GuideTrajMove();

    GuideTrajMove(const GuideTrajMove &) = delete;
    GuideTrajMove &operator=(const GuideTrajMove &) = delete;

    /// speedLine(xd, 1.2, t).
    void startSpeedLine(const std::vector<double> &xd, double t);
    /// moveLine(pose, 2.0, v, 0, 0).
    void startMoveLine(const std::vector<double> &pose, double v);
    /// A line to the start point, then the spiral around the current pose.
    void startSpiral(const SpiralParams &params);
    /// One blended line per zig-zag point along main axis k (0 to 5); nothing
    /// for cycles of 0 or less.
    void startZigzag(const ZigzagParams &params, int k);

    /// Joins the worker, then stops the robot when it is not at rest. Passes
    /// the controller's ZorvException on.
    void stop();
    /// 0 once the controller's current motion ended; -1 when none started
    /// within about 300 ms or it did not end within the wait limit.
    int waitMotionDone();

    /// For tests: a shorter wait limit.
    void setWaitLimit(std::chrono::milliseconds limit) { waitLimitMs_ = limit.count(); }

private:
    template <class Work>
    void start(Work work);
    /// Polls isSteady every 10 ms; false when the limit passed first.
    bool waitForRest(common_interface::RobotInterface &robot);

    std::shared_ptr<RpcClient> rpc_;
    std::mutex mutex_;  // guards the worker handle
    std::thread worker_;
    std::atomic<std::chrono::milliseconds::rep> waitLimitMs_{kDefaultWaitLimit.count()};
};

}  // namespace zorv_sdk
}  // namespace kovo
