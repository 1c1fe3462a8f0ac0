// Joint and line moves, the follow-mode joint move and the arrival waits.

#include <thread>

#include "legacy/service_impl.h"
#include "zorv_sdk/math/robot_math.h"

using namespace zorv_robot_namespace;
using namespace kovo::legacy;
namespace rm = kovo::robot_math;

namespace {

constexpr int kMoveQueuedAlready = 13;  // the controller's answer that counts as success without a wait
// robotWaitMotionFinish counts its time-out in steps of a literal 50, so a change here must be
// made there as well.
constexpr auto kPoll = std::chrono::milliseconds(50);

// The offset of a move as a pose: in the user frame of the sets (type 2,
// turned into the base frame) or as given.
std::vector<double> offsetPose(ServiceInterface::Impl &d, const MoveRelative &relative,
                               const CoordCalibrateByJointAngleAndTool &coord)
{
    // For type 2 the user frame comes from the calibration method and its joint angle sets, and
    // the result is already in the base frame.
    if (coord.coordinateType == 2)
        return offsetToBase(d, relative.positionOffset, relative.orientationOffset, coord.calibrationMethod,
                            coord.jointAngleSets);
    // Types 0 and 1 both end here with the same pose; the caller tells them apart by how it
    // combines that pose with the target.
    const Pos p{relative.positionOffset[0], relative.positionOffset[1], relative.positionOffset[2]};
    return poseOf(p, relative.orientationOffset);
}

// Shifts the target joint angles by the global relative offset. 0, 10011 or
// 21104.
int applyRelativeOffset(ServiceInterface::Impl &d, const ServiceInterface::Impl::RobotPtr &robot,
                        std::vector<double> &q)
{
    // The angles go to a pose, the pose is shifted, and inverse kinematics leads back to angles. q
    // is written only at the end, so a failure leaves the caller's target as it was.
    const auto offset = offsetPose(d, d.relativeOffset, d.relativeCoordinate);
    auto fk = robot->getRobotAlgorithm()->forwardKinematics(q);
    if (std::get<1>(fk) != 0)
        return ResultForwardKinFailed;
    const auto &pose = std::get<0>(fk);
    // The argument order picks the frame. Type 1 puts the offset after the pose, so it follows the
    // pose's own axes; otherwise it comes first and follows the base axes.
    const auto target = d.relativeCoordinate.coordinateType == 1 ? rm::poseTrans(pose, offset)
                                                                 : rm::poseTrans(offset, pose);
    // Inverse kinematics gets the robot's present joint positions as its reference, not the
    // unshifted target.
    auto ik = robot->getRobotAlgorithm()->inverseKinematics(robot->getRobotState()->getJointPositions(), target);
    if (std::get<1>(ik) != 0)
        return kResultOffsetIkFailed;
    q = std::get<0>(ik);
    return ResultSuccess;
}

}  // namespace

int ServiceInterface::robotServiceJointMove(const wayPoint_S &wayPoint, bool block)
{
    return guarded([&]() -> int {
        auto robot = requireRobot(*impl);
        Impl &d = *impl;
        // The kind is 0 for joint moves and 1 for line moves. It is set before the steps that can
        // fail, so a refused move changes it too.
        d.lastMoveKind = 0;
        std::vector<double> q = toVector(wayPoint.jointAngles, 6);
        if (d.relativeOffset.enabled) {
            const int result = applyRelativeOffset(d, robot, q);
            if (result != ResultSuccess)
                return result;
        }
        const int r = robot->getMotionControl()->moveJoint(q, largestOrZero(d.jointMaxAcc),
                                                           largestOrZero(d.jointMaxVelc), d.blendRadius, 0.0);
        // Only an answer of 0 leads to a wait. With kMoveQueuedAlready the call returns success at
        // once, even when block is true.
        if (r == 0)
            return block ? waitarrive() : ResultSuccess;
        return r == kMoveQueuedAlready ? ResultSuccess : ResultFailed;
    });
}

int ServiceInterface::robotServiceJointMove(const double *jointAngle, bool block)
{
    if (!jointAngle)
        return ResultParamError;
    // Just the joint angles are filled in. The pose stays zero, which does no harm because the
    // waypoint overload reads the angles alone.
    wayPoint_S wayPoint{};
    for (int i = 0; i < 6; ++i)
        wayPoint.jointAngles[i] = jointAngle[i];
    return robotServiceJointMove(wayPoint, block);
}

// Prepares the target from the profile inside guarded, then hands it to the plain joint move,
// which picks up the limits and blend radius stored here.
int ServiceInterface::robotServiceJointMove(const MoveProfile_t &profile, const double *jointAngle, bool block)
{
    if (!jointAngle)
        return ResultParamError;
    std::vector<double> q;
    const int result = guarded([&]() -> int {
        auto robot = requireRobot(*impl);
        Impl &d = *impl;
        d.lastMoveKind = 0;
        // The profile overwrites the global limits, and they stay in force for later moves; the
        // blend radius and tool below do the same.
        for (int i = 0; i < 6; ++i) {
            d.jointMaxAcc[i] = profile.jointMaxAcc[i];
            d.jointMaxVelc[i] = profile.jointMaxVelc[i];
        }
        d.blendRadius = static_cast<float>(profile.blendRadius);
        d.profileTool = profile.toolInEnd;

        const auto offset = offsetPose(d, profile.relativeMove, profile.userCoord);
        auto fk = robot->getRobotAlgorithm()->forwardKinematics(toVector(jointAngle, 6));
        if (std::get<1>(fk) != 0)
            return ResultForwardKinFailed;
        std::vector<double> target = std::get<0>(fk);
        // For type 1 the offset goes into the target itself. For the other types the target stays
        // as given and the controller shifts the path.
        if (profile.userCoord.coordinateType == 1) {
            target = rm::poseTrans(target, offset);
        } else {
            // The controller's path offset shifts the move instead.
            auto motion = robot->getMotionControl();
            motion->pathOffsetEnable();
            motion->pathOffsetSet(offset, 0);
        }
        auto ik = robot->getRobotAlgorithm()->inverseKinematics(robot->getRobotState()->getJointPositions(), target);
        if (std::get<1>(ik) != 0)
            return kResultOffsetIkFailed;
        // The pointer overload reads six values through q.data(), so q must hold at least six.
        q = padded(std::get<0>(ik));
        return ResultSuccess;
    });
    if (result != ResultSuccess)
        return result;
    // This goes through the waypoint overload, so an enabled global relative offset is applied
    // there on top of the profile's.
    return robotServiceJointMove(q.data(), block);
}

// Passes the controller's own code back unchanged. It does not wait, and the global limits, the
// relative offset and lastMoveKind play no part.
int ServiceInterface::robotServiceFollowModeJointMove(const double *jointAngle)
{
    if (!jointAngle)
        return ResultParamError;
    return guarded([&] { return requireRobot(*impl)->getMotionControl()->followJoint(toVector(jointAngle, 6)); });
}

int ServiceInterface::robotServiceLineMove(const wayPoint_S &wayPoint, bool block)
{
    return guarded([&]() -> int {
        auto robot = requireRobot(*impl);
        Impl &d = *impl;
        d.lastMoveKind = 1;
        // The target is rebuilt from the joint angles; the position and orientation in the
        // waypoint are not read. That way a relative offset reaches the line's end pose through q.
        std::vector<double> q = toVector(wayPoint.jointAngles, 6);
        if (d.relativeOffset.enabled) {
            const int result = applyRelativeOffset(d, robot, q);
            if (result != ResultSuccess)
                return result;
        }
        // This must follow the offset step, since q may have been replaced by the shifted angles.
        auto fk = robot->getRobotAlgorithm()->forwardKinematics(q);
        if (std::get<1>(fk) != 0)
            return ResultForwardKinFailed;
        const int r =
            robot->getMotionControl()->moveLine(std::get<0>(fk), d.endMaxLineAcc, d.endMaxLineVelc, d.blendRadius, 0.0);
        if (r == 0)
            return block ? waitarrive() : ResultSuccess;
        return r == kMoveQueuedAlready ? ResultSuccess : ResultFailed;
    });
}

int ServiceInterface::robotServiceLineMove(const double *jointAngle, bool block)
{
    if (!jointAngle)
        return ResultParamError;
    wayPoint_S wayPoint{};
    for (int i = 0; i < 6; ++i)
        wayPoint.jointAngles[i] = jointAngle[i];
    return robotServiceLineMove(wayPoint, block);
}

int ServiceInterface::robotServiceLineMove(const MoveProfile_t &profile, const double *jointAngle, bool block)
{
    if (!jointAngle)
        return ResultParamError;
    return guarded([&]() -> int {
        auto robot = requireRobot(*impl);
        Impl &d = *impl;
        d.lastMoveKind = 1;
        // These line limits remain set after the move, as does the blend radius.
        d.endMaxLineAcc = profile.endMaxLineAcc;
        d.endMaxLineVelc = profile.endMaxLineVelc;
        d.blendRadius = static_cast<float>(profile.blendRadius);
        d.profileTool = profile.toolInEnd;

        const auto offset = offsetToBase(d, profile.relativeMove.positionOffset,
                                         profile.relativeMove.orientationOffset,
                                         profile.userCoord.calibrationMethod, profile.userCoord.jointAngleSets);
        auto fk = robot->getRobotAlgorithm()->forwardKinematics(toVector(jointAngle, 6));
        if (std::get<1>(fk) != 0)
            return ResultForwardKinFailed;
        // The loop below writes entries 0 to 5, so the pose must have six entries before the
        // offset is added.
        std::vector<double> target = padded(std::get<0>(fk));
        for (int k = 0; k < 6; ++k)
            target[k] += offset[k];
        if (robot->getMotionControl()->moveLine(target, d.endMaxLineAcc, d.endMaxLineVelc, d.blendRadius, 0.0) != 0)
            return ResultFailed;
        if (!block)
            return ResultSuccess;
        // This wait compares joints instead of watching the execution id, so the target pose is
        // first turned into angles. The move has already been accepted here: an inverse kinematics
        // error does not mean that the arm stands still.
        std::vector<double> q;
        if (!jointsOfPose(robot, target, q))
            return kResultOffsetIkFailed;
        return waitJointsReached(robot, q) ? ResultSuccess : ResultRequestTimeout;
    });
}

int ServiceInterface::waitarrive()
{
    return guarded([this] { return awaitArrival(*impl); });
}

namespace kovo {
namespace legacy {

// Waits in two phases, first briefly for a motion to start, then for its execution id to change.
// Success can also mean a fast stop or that no motion was seen, so it does not prove that the
// target was reached.
int awaitArrival(ServiceInterface::Impl &d)
{
    // Clearing both first keeps a stop or marker from before this wait from ending it.
    d.fastStopRequested = false;
    d.interruptMarker = 0;
    // A poll that fails throws: the motion may still run, so it is no end.
    const auto motion = requireRobot(d)->getMotionControl();
    // An id of -1 means nothing is executing. Four polls allow about 200 ms for a start; if the id
    // is still -1 afterwards, the second phase returns success at once.
    for (int i = 0; i < 4; ++i) {
        if (motion->getExecId() != -1 || d.fastStopRequested)
            break;
        // A nonzero marker becomes the result itself, and it is looked at only while waiting for
        // the start.
        const int marker = d.interruptMarker;
        if (marker != 0)
            return marker;
        std::this_thread::sleep_for(kPoll);
    }

    const auto end = std::chrono::steady_clock::now() + timing.arrivalBound;
    const int first = motion->getExecId();
    for (;;) {
        if (d.fastStopRequested)
            return ResultSuccess;
        const int id = motion->getExecId();
        // A changed id means the next queued move has taken over: going from 3 to 4 ends the wait
        // just as going from 3 to -1 does.
        if (id != first || id == -1)
            return ResultSuccess;
        if (std::chrono::steady_clock::now() >= end)
            return ResultRequestTimeout;
        std::this_thread::sleep_for(kPoll);
    }
}

}  // namespace legacy
}  // namespace kovo

// Waits until nothing is executing, so a change from one move to the next does not end it, unlike
// awaitArrival. A timeoutMs of 0 or less means no time-out from the caller.
int ServiceInterface::robotWaitMotionFinish(int timeoutMs)
{
    return guarded([&]() -> int {
        auto motion = requireRobot(*impl)->getMotionControl();
        int n = 0;
        int id = motion->getExecId();
        const int size = motion->getTrajectoryQueueSize();
        if (id == -1 && size == 0)
            return ResultSuccess;
        // Moves are queued but none runs yet. With no time-out, six sleeps pass, about 300 ms,
        // before the error; with timeoutMs at 100, the time-out comes after two sleeps.
        while (id == -1) {
            if (timeoutMs > 0 && timeoutMs <= 50 * n)
                return ResultRequestTimeout;
            if (n++ > 5)
                return ResultMotionVariableError;  // no motion started
            std::this_thread::sleep_for(kPoll);
            id = motion->getExecId();
        }
        // Without a time-out of the caller's, the arrival bound ends the wait.
        const auto end = std::chrono::steady_clock::now() + timing.arrivalBound;
        for (;;) {
            if (motion->getExecId() == -1)
                return ResultSuccess;
            if (timeoutMs > 0) {
                // n carries on from the start phase, so the time-out covers both. After three
                // start polls, a limit of 1000 leaves 17 sleeps, or 850 ms. Time spent in the
                // calls is not counted, so the real wait can be longer.
                if (timeoutMs <= 50 * n++)
                    return ResultRequestTimeout;
            } else if (std::chrono::steady_clock::now() >= end) {
                return ResultRequestTimeout;
            }
            std::this_thread::sleep_for(kPoll);
        }
    });
}
