// Track moves along the global waypoints and sampled tracks.

#include <iostream>

#include "legacy/service_impl.h"
#include "zorv_sdk/math/robot_math.h"

using namespace zorv_robot_namespace;
using namespace kovo::legacy;
namespace rm = kovo::robot_math;

namespace {

// [position, roll, pitch, yaw] of a waypoint; the controller converts the
// orientation.
std::vector<double> waypointPose(kovo::zorv_sdk::RpcClient &client, const wayPoint_S &w)
{
    // The scalar part w goes first in the list. Padding to three values lets the return line read
    // rpy[0] to rpy[2] without a size test.
    const auto rpy =
        padded(client.getMath()->quaternionToRpy({w.orientation.w, w.orientation.x, w.orientation.y, w.orientation.z}),
               3);
    return {w.position.x, w.position.y, w.position.z, rpy[0], rpy[1], rpy[2]};
}

// The robot must already stand at the first waypoint: 0, 21007, or 21104
// when no joint angles of the pose were found.
int startCheck(const ServiceInterface::Impl::RobotPtr &robot, const std::vector<double> &pose, double threshold)
{
    std::vector<double> q;
    if (!jointsOfPose(robot, pose, q))
        return kResultOffsetIkFailed;
    // The comparison is made in joint space, so the same tool pose reached with another arm
    // configuration does not pass. With a threshold of 1e-4 a distance of 0.00005 passes and
    // 0.00015 fails; the arc and circle limit of 2e-4 accepts both.
    const double distance = jointDistance(robot->getRobotState()->getJointPositions(), q);
    return distance < threshold ? ResultSuccess : kResultTrackStartMismatch;
}

}  // namespace

int ServiceInterface::robotServiceTrackMove(move_track subMoveMode, bool block)
{
    if (subMoveMode != TRACK_LINES && subMoveMode != TRACK_JOINT_SPLINE && subMoveMode != TRACK_ARC &&
        subMoveMode != TRACK_CIRCLE)
        return kResultUnsupported;
    int result = guarded([&]() -> int {
        auto robot = requireRobot(*impl);
        auto motion = robot->getMotionControl();
        Impl &d = *impl;
        kovo::zorv_sdk::RpcClient &client = *d.rpcClient;
        // This is also the answer for an empty waypoint list in the line and spline modes, whose
        // loops then do not run.
        int r = kResultUnsupported;
        // Held until the lambda returns, including the waits between blocking line moves, so the
        // list cannot change under the reference below. Code called from here must not lock this
        // mutex again, as std::mutex is not recursive.
        std::lock_guard<std::mutex> lock(d.waypointMutex);
        const auto &points = d.globalWaypoints;

        switch (subMoveMode) {
        case TRACK_LINES:
            for (const auto &w : points) {
                const auto pose = waypointPose(client, w);
                if (motion->moveLine(pose, d.endMaxLineAcc, d.endMaxLineVelc, 0.0, 0.0) != 0) {
                    r = ResultFailed;
                } else if (!block) {
                    r = ResultSuccess;
                } else {
                    std::vector<double> q;
                    if (!jointsOfPose(robot, pose, q))
                        return kResultOffsetIkFailed;
                    r = awaitArrival(d);  // a failed poll ends the track
                }
            }
            return r;
        case TRACK_JOINT_SPLINE:
            for (size_t i = 0; i < points.size(); ++i) {
                // The start is checked once, before the first spline point is sent. A mismatch
                // leaves its code in r, and the test below ends the loop with no motion command
                // given.
                if (i == 0)
                    r = startCheck(robot, waypointPose(client, points[0]), 1e-4);
                if (r != ResultSuccess)
                    break;
                r = motion->moveSpline(toVector(points[i].jointAngles, 6), d.endMaxLineAcc, d.endMaxLineVelc, 0.0);
                if (r == 0 && i + 1 == points.size()) {
                    // The call with an empty point list closes the spline after the last waypoint
                    // was accepted. Three waypoints therefore make four moveSpline calls.
                    r = motion->moveSpline({}, d.endMaxLineAcc, d.endMaxLineVelc, 0.0);
                    std::cout << "end spline " << std::endl;
                }
            }
            return r;
        case TRACK_ARC:
            if (points.size() != 3)
                return ResultParamError;
            // The first waypoint is where the robot already stands, so it is checked and not sent.
            // The second lies on the way and the third is the end of the arc.
            r = startCheck(robot, waypointPose(client, points[0]), 2e-4);
            if (r == ResultSuccess)
                r = motion->moveCircle(waypointPose(client, points[1]), waypointPose(client, points[2]),
                                       d.endMaxLineAcc, d.endMaxLineVelc, d.blendRadius, 0.0);
            return r;
        default: {  // TRACK_CIRCLE
            if (points.size() != 3)
                return ResultParamError;
            const auto p0 = waypointPose(client, points[0]);
            r = startCheck(robot, p0, 2e-4);
            if (r != ResultSuccess)
                return r;
            const auto p1 = waypointPose(client, points[1]);
            const auto p2 = waypointPose(client, points[2]);
            std::vector<double> fourth;
            // A full circle is driven as two arcs: p0 through p1 to p2, then p2 through this
            // fourth point back to p0.
            if (!circleFourthPoint(p0, p1, p2, fourth))
                return ResultParamError;  // three points on one line: no circle to move on
            // The fourth point is computed as a position, so it takes the orientation of p2, where
            // the second arc begins.
            const std::vector<double> p3{fourth[0], fourth[1], fourth[2], p2[3], p2[4], p2[5]};
            // Two loops send four arcs. With a count of zero nothing moves and r is still the
            // success from startCheck.
            for (int loop = 0; loop < d.circularLoopTimes; ++loop) {
                motion->moveCircle(p1, p2, d.endMaxLineAcc, d.endMaxLineVelc, d.blendRadius, 0.0);
                r = motion->moveCircle(p3, p0, d.endMaxLineAcc, d.endMaxLineVelc, d.blendRadius, 0.0);
            }
            return r;
        }
        }
    });
    // The final wait runs after the lambda has ended, so the waypoint lock is free while the robot
    // finishes.
    if (result == ResultSuccess && block)
        result = waitarrive();
    return result;
}

// Kind 1 samples a straight line between two poses; other kinds count as 0 and sample a joint move
// between two sets of joint angles. Both start and end must point to six values. Results are
// appended to points, which is not cleared.
int ServiceInterface::robotServiceGetTrackAtResolutionLength(int kind, double step, const double *start,
                                                             const double *end, std::vector<wayPoint_S> &points)
{
    if (!start || !end)
        return ResultParamError;
    // A zero or negative step cannot advance along the path, so it is replaced by 0.001.
    if (step <= 0.0)
        step = 0.001;
    if (kind != 1)
        kind = 0;
    return guarded([&]() -> int {
        auto robot = requireRobot(*impl);
        const auto from = toVector(start, 6), to = toVector(end, 6);
        std::vector<std::vector<double>> samples;
        if (kind == 0) {
            // The joint path of the flange: sampled with no TCP offset.
            auto config = robot->getRobotConfig();
            // The offset is a setting of the robot, not of this call, so it must be put back on
            // both ways out. The catch restores it and rethrows, which lets guarded turn the
            // failure into a result code.
            const auto saved = config->getTcpOffset();
            config->setTcpOffset(std::vector<double>(6, 0.0));
            try {
                samples = robot->getRobotAlgorithm()->pathMovej(from, 0.0, to, 0.0, step);
            } catch (...) {
                config->setTcpOffset(saved);
                throw;
            }
            config->setTcpOffset(saved);
        } else {
            samples = rm::interpolateLine(from, 0.0, to, 0.0, step);
        }
        // The same target joint angles serve as the starting guess for every sample; the solution
        // of one sample is not passed on to the next.
        const auto qnear = padded(robot->getRobotState()->getJointTargetPositions());
        for (const auto &s : samples) {
            // A sample without six values has no complete pose and is skipped, so fewer points may
            // be added than were sampled.
            if (s.size() != 6)
                continue;
            wayPoint_S w{};
            w.position = Pos{s[0], s[1], s[2]};
            const auto q = rm::rpyToQuaternion({s[3], s[4], s[5]});
            w.orientation = Ori{q[0], q[1], q[2], q[3]};
            // The pose is filled in before this call because it is the input, while w also
            // receives the output. It runs after the saved TCP offset was restored.
            robotServiceRobotIk(qnear.data(), w.position, w.orientation, w);
            points.push_back(w);
        }
        return ResultSuccess;
    });
}
