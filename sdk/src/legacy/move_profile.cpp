// The move profile and the global waypoints that the moves read.

#include <cstdio>
#include <iostream>

#include "legacy/service_impl.h"

using namespace zorv_robot_namespace;
using namespace kovo::legacy;

namespace {

// The joint and angle limits are round degree figures plus 0.01, turned into radians. The margin
// lets the round figure pass after conversion: 9600 degrees/s^2 is about 167.5516 and stays below
// 167.5518.
constexpr double kJointMaxAcc = 167.55178272438084;  // 9600.01 degrees/s^2
constexpr double kJointMaxVelc = 8.726820792896847;  // 500.01 degrees/s
constexpr double kEndMaxLineAcc = 80.01;
constexpr double kEndMaxLineVelc = 5.01;
constexpr double kEndMaxAngleAcc = 34.90675957281179;  // 2000.01 degrees/s^2
constexpr double kEndMaxAngleVelc = 3.141767186514992;  // 180.01 degrees/s

// Zero and negative values fail, the limit itself passes, and NaN fails because both comparisons
// are false for it.
bool inRange(double value, double limit)
{
    return value > 0.0 && value <= limit;
}

// The first value out of (0, limit] is reported; all six are stored only
// when every one passes.
int setSix(const JointVelcAccParam &param, double limit, const char *format, double (&out)[6])
{
    // Checking is a separate pass before the copy, so a bad sixth value cannot leave five new ones
    // behind. With {1, 2, 9, 1, 1, 1} against kJointMaxVelc, the 9 is printed beside 8.726821 and
    // out keeps its old contents.
    for (double value : param.values) {
        if (!inRange(value, limit)) {
            // The format arrives as a variable, so each caller's text must hold two floating-point
            // conversions, the value first and the limit second.
            std::printf(format, value, limit);
            std::fflush(stdout);
            return ResultParamError;
        }
    }
    for (int i = 0; i < 6; ++i)
        out[i] = param.values[i];
    return ResultSuccess;
}

int setOne(double value, double limit, const char *format, double &out)
{
    if (!inRange(value, limit)) {
        std::printf(format, value, limit);
        std::fflush(stdout);
        return ResultParamError;
    }
    out = value;
    return ResultSuccess;
}

// A ratio outside the open range (0, 1) becomes 1.0 instead of an error, which is why both ratio
// setters can return success for whatever they get: 0.5 stays 0.5, while 0, 1.7 and NaN give 1.0.
double ratioOrOne(double ratio)
{
    return ratio > 0.0 && ratio < 1.0 ? ratio : 1.0;
}

}  // namespace

// Resets the joint and line limits, the waypoints, the blend radius, the loop count and the
// relative offset. The end angle limits, the jerk ratios, the playback cycle and the arrival-ahead
// settings keep their values.
int ServiceInterface::robotServiceInitGlobalMoveProfile()
{
    Impl &d = *impl;
    for (int i = 0; i < 6; ++i) {
        d.jointMaxAcc[i] = 25.0;
        d.jointMaxVelc[i] = 25.0;
    }
    d.endMaxLineAcc = 3.0;
    d.endMaxLineVelc = 3.0;
    std::lock_guard<std::mutex> lock(d.waypointMutex);
    d.globalWaypoints.clear();
    // robotServiceSetGlobalBlendRadius refuses 0, so that setter cannot bring this value back once
    // a radius has been set.
    d.blendRadius = 0.0F;
    d.circularLoopTimes = 0;
    initMoveRelativeDataType(d.relativeOffset);
    initToolInEndDescDataType(d.profileTool);
    // With type 0 the moves take the offset as given and apply it ahead of the target pose.
    d.relativeCoordinate.coordinateType = 0;
    return ResultSuccess;
}

// A refused set leaves the six old values in force. A joint move passes on what largestOrZero
// makes of the six, not the array itself.
int ServiceInterface::robotServiceSetGlobalMoveJointMaxAcc(const JointVelcAccParam &acc)
{
    return setSix(acc, kJointMaxAcc, "moveMaxAcc %f is greater than %f!\n", impl->jointMaxAcc);
}

int ServiceInterface::robotServiceSetGlobalMoveJointMaxVelc(const JointVelcAccParam &velc)
{
    return setSix(velc, kJointMaxVelc, "moveMaxVelc %f is greater than %f!\n", impl->jointMaxVelc);
}

void ServiceInterface::robotServiceGetGlobalMoveJointMaxAcc(JointVelcAccParam &acc)
{
    for (int i = 0; i < 6; ++i)
        acc.values[i] = impl->jointMaxAcc[i];
}

void ServiceInterface::robotServiceGetGlobalMoveJointMaxVelc(JointVelcAccParam &velc)
{
    for (int i = 0; i < 6; ++i)
        velc.values[i] = impl->jointMaxVelc[i];
}

int ServiceInterface::robotServiceSetGlobalMoveEndMaxLineAcc(double acc)
{
    return setOne(acc, kEndMaxLineAcc, "moveEndMaxLineAcc %f is greater than %f!\n", impl->endMaxLineAcc);
}

int ServiceInterface::robotServiceSetGlobalMoveEndMaxLineVelc(double velc)
{
    // The line velocity reports with the joint velocity's text.
    return setOne(velc, kEndMaxLineVelc, "moveMaxVelc %f is greater than %f!\n", impl->endMaxLineVelc);
}

int ServiceInterface::robotServiceSetGlobalMoveEndMaxAngleAcc(double acc)
{
    return setOne(acc, kEndMaxAngleAcc, "moveEndMaxAngleAcc %f is greater than %f!\n", impl->endMaxAngleAcc);
}

int ServiceInterface::robotServiceSetGlobalMoveEndMaxAngleVelc(double velc)
{
    return setOne(velc, kEndMaxAngleVelc, "moveEndMaxAngleVelc %f is greater than %f!\n", impl->endMaxAngleVelc);
}

void ServiceInterface::robotServiceGetGlobalMoveEndMaxLineAcc(double &acc)
{
    acc = impl->endMaxLineAcc;
}

void ServiceInterface::robotServiceGetGlobalMoveEndMaxLineVelc(double &velc)
{
    velc = impl->endMaxLineVelc;
}

void ServiceInterface::robotServiceGetGlobalMoveEndMaxAngleAcc(double &acc)
{
    acc = impl->endMaxAngleAcc;
}

void ServiceInterface::robotServiceGetGlobalMoveEndMaxAngleVelc(double &velc)
{
    velc = impl->endMaxAngleVelc;
}

int ServiceInterface::robotServiceSetJerkAccRatio(double ratio)
{
    impl->jerkAccRatio = ratioOrOne(ratio);
    return ResultSuccess;
}

int ServiceInterface::robotServiceSetAngleJerkAccRatio(double ratio)
{
    impl->angleJerkAccRatio = ratioOrOne(ratio);
    return ResultSuccess;
}

void ServiceInterface::robotServiceGetJerkAccRatio(double &ratio)
{
    ratio = impl->jerkAccRatio;
}

void ServiceInterface::robotServiceGetAngleJerkAccRatio(double &ratio)
{
    ratio = impl->angleJerkAccRatio;
}

void ServiceInterface::robotServiceClearGlobalWayPointVector()
{
    std::lock_guard<std::mutex> lock(impl->waypointMutex);
    impl->globalWaypoints.clear();
}

// Waypoints are appended in call order and duplicates are kept. The pose and the joint angles are
// stored as given, without comparing one with the other.
int ServiceInterface::robotServiceAddGlobalWayPoint(const wayPoint_S &wayPoint)
{
    std::lock_guard<std::mutex> lock(impl->waypointMutex);
    impl->globalWaypoints.push_back(wayPoint);
    return ResultSuccess;
}

// Takes six joint angles and works out the matching pose by forward kinematics, so the stored
// waypoint carries both.
int ServiceInterface::robotServiceAddGlobalWayPoint(const double *jointAngle)
{
    if (!jointAngle)
        return ResultParamError;
    return guarded([&]() -> int {
        const auto q = toVector(jointAngle, 6);
        auto fk = requireRobot(*impl)->getRobotAlgorithm()->forwardKinematics(q);
        // The second tuple element is the status. A nonzero one ends the call before the list is
        // touched.
        if (std::get<1>(fk) != 0)
            return ResultFailed;
        // Value initialization zeroes the fields that are not filled in below.
        wayPoint_S wayPoint{};
        splitPose(std::get<0>(fk), wayPoint.position, wayPoint.orientation);
        for (int i = 0; i < 6; ++i)
            wayPoint.jointAngles[i] = q[i];
        // The lock is taken only after the kinematics call, so other users of the list do not wait
        // for the robot's answer.
        std::lock_guard<std::mutex> lock(impl->waypointMutex);
        impl->globalWaypoints.push_back(wayPoint);
        return ResultSuccess;
    });
}

void ServiceInterface::robotServiceGetGlobalWayPointVector(std::vector<wayPoint_S> &wayPointVector)
{
    // The caller's vector is replaced by a copy made under the lock, so later changes to the list
    // do not show in it.
    std::lock_guard<std::mutex> lock(impl->waypointMutex);
    wayPointVector = impl->globalWaypoints;
}

float ServiceInterface::robotServiceGetGlobalBlendRadius()
{
    return impl->blendRadius;
}

int ServiceInterface::robotServiceSetGlobalBlendRadius(float value)
{
    // The test is written as a negated range so that NaN is refused too. 0.05 passes, 0 and 1.5 do
    // not, and a refusal keeps the old radius.
    if (!(value >= 0.001F && value <= 1.0F)) {
        std::cout << "Blend Radius is out of range!" << std::endl;
        return ResultMotionVariableError;
    }
    impl->blendRadius = value;
    return ResultSuccess;
}

double ServiceInterface::robotServiceGetTrackPlaybackCycle()
{
    return impl->trackPlaybackCycle;
}

int ServiceInterface::robotServiceSetTrackPlaybackCycle(double second)
{
    impl->trackPlaybackCycle = second;
    return ResultSuccess;
}

int ServiceInterface::robotServiceGetGlobalCircularLoopTimes()
{
    return impl->circularLoopTimes;
}

void ServiceInterface::robotServiceSetGlobalCircularLoopTimes(int times)
{
    impl->circularLoopTimes = times;
}

// Without a coordinate argument, any frame set earlier is dropped and type 0 takes its place. A
// caller who wants a frame must use the other overload each time.
int ServiceInterface::robotServiceSetMoveRelativeParam(const MoveRelative &relative)
{
    impl->relativeOffset = relative;
    impl->relativeCoordinate = CoordCalibrateByJointAngleAndTool{};
    impl->relativeCoordinate.coordinateType = 0;
    return ResultSuccess;
}

int ServiceInterface::robotServiceSetMoveRelativeParam(const MoveRelative &relative,
                                                       const CoordCalibrateByJointAngleAndTool &coord)
{
    // The offset's own enabled flag decides whether the waypoint moves apply it; storing it here
    // moves nothing.
    impl->relativeOffset = relative;
    impl->relativeCoordinate = coord;
    return ResultSuccess;
}

// Lowers the flag but keeps the stored distance; robotServiceSetArrivalAheadDistanceMode raises
// the flag again along with a new distance.
int ServiceInterface::robotServiceSetNoArrivalAhead()
{
    impl->arrivalAheadEnabled = false;
    return ResultSuccess;
}

int ServiceInterface::robotServiceSetArrivalAheadDistanceMode(double distance)
{
    impl->arrivalAheadDistance = distance;
    impl->arrivalAheadEnabled = true;
    return ResultSuccess;
}

int ServiceInterface::robotServiceSetArrivalAheadTimeMode(double second)
{
    impl->arrivalAheadTime = second;
    return ResultSuccess;
}

// The distance becomes the global blend radius, so it must lie in 0.001 to 1.0 and it affects
// later moves that read that radius. The arrival-ahead flag is left alone.
int ServiceInterface::robotServiceSetArrivalAheadBlendDistanceMode(double distance)
{
    return robotServiceSetGlobalBlendRadius(static_cast<float>(distance));
}

int ServiceInterface::robotServiceSetTeachCoordinateSystem(const CoordCalibrateByJointAngleAndTool &coord)
{
    impl->teachCoordinate = coord;
    return ResultSuccess;
}
