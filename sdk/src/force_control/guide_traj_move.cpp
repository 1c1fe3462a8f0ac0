/*
 * Sends guided motions to the first robot from one background thread at a time. Each public start
 * call packs copies of its arguments into a lambda and hands it to start(), which ends the
 * previous move through stop() and then runs the lambda once the robot is at rest. The handle
 * worker_ is joined and replaced under mutex_, and the joiner holds that lock while it waits. Code
 * that runs on the worker, waitMotionDone included, must therefore never take mutex_, or the join
 * would deadlock.
 */
#include "force_control/guide_traj_move.h"

#include <cmath>
#include <exception>
#include <utility>

#include "force_control/progress.h"
#include "zorv_sdk/common/records.h"
#include "zorv_sdk/math/robot_math.h"
#include "zorv_sdk/rpc/rpc_client.h"

namespace kovo {
namespace zorv_sdk {

using common_interface::RobotInterface;
using namespace std::chrono_literals;

std::shared_ptr<RobotInterface> firstRobot(const std::shared_ptr<RpcClient> &rpc)
{
    if (!rpc) {
        return nullptr;
    }
    const auto names = rpc->getRobotNames();
    if (names.empty()) {
        return nullptr;
    }
    return rpc->getRobotInterface(names.front());
}

GuideTrajMove::GuideTrajMove(std::shared_ptr<RpcClient> rpc) : rpc_(std::move(rpc))
{
}

GuideTrajMove::~GuideTrajMove()
{
    // The worker's lambda uses this, so it has to end before the members go; destroying a joinable
    // std::thread would also terminate the process. No stop is sent here, unlike in stop().
    std::lock_guard<std::mutex> lock(mutex_);
    if (worker_.joinable()) {
        worker_.join();
    }
}

// Joins the previous worker, then runs work(robot) on a new one. Failures of
// the worker end it with a line on standard error: nothing may escape a
// thread.
template <class Work>
void GuideTrajMove::start(Work work)
{
    // Called before the lock is taken, because stop() locks the same non-recursive mutex. If it
    // throws, the caller gets the exception and no new worker starts.
    stop();
    std::lock_guard<std::mutex> lock(mutex_);
    if (worker_.joinable()) {
        worker_.join();  // another caller's start came in between
    }
    worker_ = std::thread([this, work = std::move(work)]() mutable {
        try {
            const auto robot = firstRobot(rpc_);
            if (!robot) {
                errorLine("guided move: the RPC client names no robot (not logged in?)");
                return;
            }
            if (!waitForRest(*robot)) {
                errorLine("guided move: the robot did not come to rest within " +
                          std::to_string(waitLimitMs_.load()) + " ms; move not sent");
                return;
            }
            work(*robot);
        } catch (const std::exception &e) {
            errorLine(std::string("guided move failed: ") + e.what());
        } catch (...) {
            errorLine("guided move failed");
        }
    });
}

bool GuideTrajMove::waitForRest(RobotInterface &robot)
{
    // Rest is tested before the deadline, so a robot already at rest passes even with a limit of
    // 0. The limit is read once; changing it later does not affect a wait in progress.
    const auto state = robot.getRobotState();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitLimitMs_.load());
    while (!state->isSteady()) {
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

void GuideTrajMove::startSpeedLine(const std::vector<double> &xd, double t)
{
    start([xd, t](RobotInterface &robot) { robot.getMotionControl()->speedLine(xd, 1.2, t); });
}

void GuideTrajMove::startMoveLine(const std::vector<double> &pose, double v)
{
    start([pose, v](RobotInterface &robot) { robot.getMotionControl()->moveLine(pose, 2.0, v, 0.0, 0.0); });
}

void GuideTrajMove::startSpiral(const SpiralParams &params)
{
    start([this, params](RobotInterface &robot) {
        const std::vector<double> centre = robot.getRobotState()->getTcpPose();
        if (centre.size() != 6) {
            errorLine("guided move: the controller's TCP pose has " + std::to_string(centre.size()) +
                      " values; spiral not sent");
            return;
        }
        common_interface::SpiralParameters spiral;
        spiral.frame = centre;
        spiral.plane = params.plane;
        // Signed total angle in radians: direction -1 with 3 turns gives about -18.85.
        spiral.angle = params.direction * params.turns * 2.0 * robot_math::kPi;
        spiral.spiral = params.spiral;
        spiral.helix = params.helix;

        std::vector<double> first = centre;
        // Equal shifts in the first two components put the start point one radius from the centre:
        // a radius of 0.01 shifts each by about 0.00707.
        first[0] += std::sqrt(2.0) * params.radius / 2.0;
        first[1] += std::sqrt(2.0) * params.radius / 2.0;
        progressLine("center pose: [" + joinValues(centre, ", ") + "]  start pose: [" + joinValues(first, ", ") +
                     "]");

        const auto motion = robot.getMotionControl();
        motion->moveLine(first, 0.0025, 0.1, 0.0, 0.0);
        waitMotionDone();
        motion->moveSpiral(spiral, 0.0, 0.0025, 0.1, 0.0);
    });
}

void GuideTrajMove::startZigzag(const ZigzagParams &params, int k)
{
    // Both early exits still call stop(), so a refused or empty zig-zag ends the previous move all
    // the same.
    if (params.cycles <= 0.0) {
        stop();
        return;
    }
    // lateral_axis counts from 1 but k from 0, hence the subtraction here and the k + 1 in the
    // message.
    const int side = params.lateral_axis - 1;
    if (k < 0 || k > 5 || side < 0 || side > 5) {
        stop();
        errorLine("guided move: zig-zag axes must be 1 to 6 (main " + std::to_string(k + 1) + ", lateral " +
                  std::to_string(params.lateral_axis) + "); nothing sent");
        return;
    }
    start([params, k, side](RobotInterface &robot) {
        const std::vector<double> origin = robot.getRobotState()->getTcpPose();
        progressLine("start_pose: [ " + joinValues(origin, ", ") + " ]");
        const double points = 4.0 * params.cycles;
        const double step = params.advance > 0.0 ? params.advance / points : 0.0;
        const auto motion = robot.getMotionControl();
        double sign = 1.0;
        // With cycles 1 and advance 0.04, points is 4 and step 0.01: i runs from 1 to 3, at 0.01,
        // 0.02 and 0.03 along k, with lateral offsets +amplitude, 0 and -amplitude. An advance of
        // 0 or less leaves only the lateral swing.
        for (int i = 1; points > i; ++i) {
            std::vector<double> offset(6, 0.0);
            offset[k] = step * i;
            if (i % 2 == 1) {
                offset[side] = sign * (side < 3 ? params.amplitude : params.rot_amplitude);
                sign = -sign;
            }
            // Every target is computed from the origin, not from the previous target, so rounding
            // does not add up.
            const std::vector<double> target = robot_math::poseTrans(origin, offset);
            progressLine("target_pose: [ " + joinValues(target, ", ") + " ]");
            motion->moveLine(target, 1.0, 0.1, 0.1, 0.0);
        }
    });
}

void GuideTrajMove::stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (worker_.joinable()) {
            worker_.join();
        }
    }
    // Checked only after the join: the worker can send no more lines by now, but those it sent may
    // still be running. The lock is already released during these calls.
    const auto robot = firstRobot(rpc_);
    if (robot && !robot->getRobotState()->isSteady()) {
        robot->getMotionControl()->stopLine(1.2, 1.2);
    }
}

int GuideTrajMove::waitMotionDone()
{
    const auto robot = firstRobot(rpc_);
    if (!robot) {
        return -1;
    }
    const auto motion = robot->getMotionControl();
    int id = motion->getExecId();
    // An id of -1 means no motion is executing, which is also the case just before a sent one
    // begins. Seven reads with six pauses of 50 ms give it time; a motion that begins and ends
    // between two reads counts as not started.
    for (int reads = 0; id == -1; ++reads) {
        if (reads == 6) {
            return -1;
        }
        std::this_thread::sleep_for(50ms);
        id = motion->getExecId();
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitLimitMs_.load());
    // Waits for the id to return to -1, not merely to change, so motions that follow directly are
    // waited for too, all within the one limit.
    while (id != -1) {
        if (std::chrono::steady_clock::now() >= end) {
            errorLine("guided move: motion " + std::to_string(id) + " still running after " +
                      std::to_string(waitLimitMs_.load()) + " ms");
            return -1;
        }
        std::this_thread::sleep_for(50ms);
        id = motion->getExecId();
    }
    return 0;
}

}  // namespace zorv_sdk
}  // namespace kovo
