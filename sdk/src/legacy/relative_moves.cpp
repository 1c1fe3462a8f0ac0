// Rotate moves, relative moves and moves to a target position.

#include <cmath>

#include "legacy/service_impl.h"
#include "zorv_sdk/math/robot_math.h"

using namespace zorv_robot_namespace;
using namespace kovo::legacy;
namespace rm = kovo::robot_math;

// Turns the tool about an axis, shifts it by an offset, or moves it to a position while keeping
// its orientation. Rotate moves build a target pose from the current one and send it as a line
// move. Relative moves request the current pose itself and let the controller's path offset supply
// the shift. Moves to a position first assemble a reference waypoint from the live robot state,
// solve for the target waypoint, and pass it to the ordinary line or joint move if that succeeded.
int ServiceInterface::robotServiceGetRotateAxisUserToBase(const Ori &ori, const double *userAxis, double *baseAxis)
{
    if (!userAxis || !baseAxis)
        return ResultParamError;
    const auto m = quaternionToMatrix(ori);
    // Copied first, so userAxis and baseAxis may be the same array; otherwise writing the first
    // component would spoil the other two.
    const double a[3] = {userAxis[0], userAxis[1], userAxis[2]};
    // Multiplies row by row. For a frame turned 90 degrees about z, the user axis (1, 0, 0)
    // becomes (0, 1, 0) in the base.
    for (int r = 0; r < 3; ++r)
        baseAxis[r] = m[3 * r] * a[0] + m[3 * r + 1] * a[1] + m[3 * r + 2] * a[2];
    return ResultSuccess;
}

// Turns the TCP in place by angle, in radians, at the end-effector line limits. coordinateType 1
// takes the axis in the tool's frame, type 2 in a user frame, and other values in the base frame.
int ServiceInterface::robotServiceRotateMove(const CoordCalibrateByJointAngleAndTool &frame, const double *rotateAxis,
                                             double angle, bool block)
{
    if (!rotateAxis)
        return ResultParamError;
    return guarded([&]() -> int {
        auto robot = requireRobot(*impl);
        Impl &d = *impl;
        d.relativeCoordinate = frame;

        double axis[3] = {rotateAxis[0], rotateAxis[1], rotateAxis[2]};
        if (frame.coordinateType == 2) {
            std::vector<double> user(6, 0.0);
            userFrameFromJointAngles(d, frame.calibrationMethod, frame.jointAngleSets, user);
            Ori ori{};
            // Only the orientation of the user frame matters for a direction, so its first three
            // entries are not used.
            RPYToQuaternion(Rpy{user[3], user[4], user[5]}, ori);
            const double given[3] = {axis[0], axis[1], axis[2]};
            robotServiceGetRotateAxisUserToBase(ori, given, axis);
        }
        // The axis is used as given, not normalised.
        const double s = std::sin(angle / 2.0);
        Rpy rpy{};
        // The quaternion takes half the angle: a quarter turn about (0, 0, 1) gives (0.707, 0, 0,
        // 0.707), that is a yaw of about 1.571 and no roll or pitch.
        quaternionToRPY(Ori{std::cos(angle / 2.0), axis[0] * s, axis[1] * s, axis[2] * s}, rpy);
        const std::vector<double> rotation{0.0, 0.0, 0.0, rpy.roll, rpy.pitch, rpy.yaw};

        const auto current = padded(robot->getRobotState()->getTcpPose());
        auto math = d.rpcClient->getMath();
        // The order decides the axes: a rotation after the current pose acts about the tool's
        // axes, one before it about the base axes.
        auto target = padded(frame.coordinateType == 1 ? math->poseTrans(current, rotation)
                                                       : math->poseTrans(rotation, current));
        // A base rotation also swings the position around the base origin: a TCP at x = 0.5 would
        // go to y = 0.5 for a yaw of 90 degrees. Restoring the position leaves a pure change of
        // orientation.
        for (int k = 0; k < 3; ++k)
            target[k] = current[k];
        const int r =
            robot->getMotionControl()->moveLine(target, d.endMaxLineAcc, d.endMaxLineVelc, d.blendRadius, 0.0);
        return block ? waitarrive() : r;
    });
}

int ServiceInterface::robotServiceRotateMoveToWaypoint(const wayPoint_S &wayPoint, bool block)
{
    const wayPoint_S copy = wayPoint;
    return robotServiceLineMove(copy, block);
}

int ServiceInterface::robotServiceGetRotateTargetWaypiont(const wayPoint_S &start, const double *rotateAxis,
                                                          double angle, wayPoint_S &target)
{
    if (!rotateAxis)
        return ResultParamError;
    target = start;
    target.orientation = Ori{angle, rotateAxis[0], rotateAxis[1], rotateAxis[2]};
    return ResultSuccess;
}

namespace {

// The current TCP pose, shifted by the controller's path offset while the
// move is queued. `joint` chooses a joint move over a line move.
int moveByRelative(ServiceInterface::Impl &d,
                   const CoordCalibrateByJointAngleAndTool &frame, const MoveRelative &relative, bool block,
                   bool joint)
{
    auto robot = requireRobot(d);
    const auto offset = offsetToBase(d, relative.positionOffset, relative.orientationOffset, frame.calibrationMethod,
                                     frame.jointAngleSets);
    const auto current = padded(robot->getRobotState()->getTcpPose());
    // The joint move takes one acceleration and one speed for all joints, so the largest of the
    // per-joint limits is passed. The line move uses the end-effector limits instead.
    const double a = largestOrZero(d.jointMaxAcc);
    const double v = largestOrZero(d.jointMaxVelc);
    auto motion = robot->getMotionControl();

    int result = ResultSuccess;
    std::vector<double> q;
    // The offset has to be enabled and set before the move is queued, since the move's own target
    // is the unshifted pose. If enabling fails, the set request is skipped.
    if (motion->pathOffsetEnable() != 0 || motion->pathOffsetSet(offset, 0) != 0) {
        result = ResultFailed;
    } else {
        int r;
        if (joint) {
            // The present joint angles are passed along with the pose, as a pose alone can have
            // several joint solutions.
            auto ik = robot->getRobotAlgorithm()->inverseKinematics(robot->getRobotState()->getJointPositions(),
                                                                    current);
            if (std::get<1>(ik) >= 0)
                q = std::get<0>(ik);
            r = motion->moveJoint(q, a, v, d.blendRadius, 0.0);
        } else {
            r = motion->moveLine(current, d.endMaxLineAcc, d.endMaxLineVelc, d.blendRadius, 0.0);
        }
        if (r != 0)
            result = ResultMotionRequestError;
        else if (motion->pathOffsetDisable() != 0)
            result = ResultFailed;
    }

    if (block) {
        // The arrival is judged against the unshifted pose's joint angles.
        if (!joint && !jointsOfPose(robot, current, q))
            return kResultOffsetIkFailed;
        // A timeout replaces success only, so an earlier error code still reaches the caller.
        if (!waitJointsReached(robot, q) && result == ResultSuccess)
            result = ResultRequestTimeout;
    }
    return result;
}

}  // namespace

int ServiceInterface::robotMoveLineToTargetPositionByRelative(const CoordCalibrateByJointAngleAndTool &frame,
                                                              const MoveRelative &relative, bool block)
{
    return guarded([&] { return moveByRelative(*impl, frame, relative, block, false); });
}

int ServiceInterface::robotMoveJointToTargetPositionByRelative(const CoordCalibrateByJointAngleAndTool &frame,
                                                               const MoveRelative &relative, bool block)
{
    return guarded([&] { return moveByRelative(*impl, frame, relative, block, true); });
}

// Takes the live TCP pose and joints as the reference and hands them to
// getTargetWaypointByPosition, whose result is returned unchanged. The answer thus depends on
// where the robot stands at the time of the call.
int ServiceInterface::getJointAngleByTargetPositionKeepCurrentOri(const CoordCalibrateByJointAngleAndTool &frame,
                                                                  const Pos &position, const ToolInEndDesc &tool,
                                                                  wayPoint_S &wayPoint)
{
    auto robot = requireRobot(*impl);
    const auto current = padded(robot->getRobotState()->getTcpPose());
    const auto joints = padded(robot->getRobotState()->getJointPositions());
    // Ori starts with the scalar part, as the cosine in robotServiceRotateMove shows, and the four
    // values are taken over in the order the controller returns them.
    const auto q = padded(impl->rpcClient->getMath()->rpyToQuaternion({current[3], current[4], current[5]}), 4);
    wayPoint_S reference{};
    reference.position = Pos{current[0], current[1], current[2]};
    reference.orientation = Ori{q[0], q[1], q[2], q[3]};
    for (int i = 0; i < 6; ++i)
        reference.jointAngles[i] = joints[i];
    return getTargetWaypointByPosition(reference, frame, position, tool, wayPoint);
}

// jointAngle must have room for six values. They are written on success alone, so a failure leaves
// the caller's array as it was.
int ServiceInterface::getJointAngleByTargetPositionKeepCurrentOri(const CoordCalibrateByJointAngleAndTool &frame,
                                                                  const Pos &position, const ToolInEndDesc &tool,
                                                                  double *jointAngle)
{
    if (!jointAngle)
        return ResultParamError;
    wayPoint_S wayPoint{};
    const int result = getJointAngleByTargetPositionKeepCurrentOri(frame, position, tool, wayPoint);
    if (result == ResultSuccess)
        for (int i = 0; i < 6; ++i)
            jointAngle[i] = wayPoint.jointAngles[i];
    return result;
}

// When no target waypoint is found, that error is returned and no move is requested.
int ServiceInterface::robotMoveLineToTargetPosition(const CoordCalibrateByJointAngleAndTool &frame,
                                                    const Pos &position, const ToolInEndDesc &tool, bool block)
{
    wayPoint_S wayPoint{};
    const int result = getJointAngleByTargetPositionKeepCurrentOri(frame, position, tool, wayPoint);
    return result != ResultSuccess ? result : robotServiceLineMove(wayPoint, block);
}

// Finds its target exactly like the line variant; the path differs, as the joints are interpolated
// and the TCP need not follow a straight line.
int ServiceInterface::robotMoveJointToTargetPosition(const CoordCalibrateByJointAngleAndTool &frame,
                                                     const Pos &position, const ToolInEndDesc &tool, bool block)
{
    wayPoint_S wayPoint{};
    const int result = getJointAngleByTargetPositionKeepCurrentOri(frame, position, tool, wayPoint);
    return result != ResultSuccess ? result : robotServiceJointMove(wayPoint, block);
}
