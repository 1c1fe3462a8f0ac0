// Kinematics and conversions between the base frame, user frames and tools.

#include <array>
#include <cmath>
#include <iostream>

#include "legacy/service_impl.h"
#include "zorv_sdk/math/robot_math.h"

using namespace zorv_robot_namespace;
using namespace kovo::legacy;
namespace rm = kovo::robot_math;

// Solves forward and inverse kinematics, calibrates tools and user frames, and converts poses
// between the base, the user frame and the tool. Poses are combined as six-value vectors through
// poseTrans and poseInverse, and splitPose turns the outcome back into position and quaternion.
// The user frame conversions depend on calculate_Feature_Poses, which needs a robot set by the
// login, while forward kinematics for a waypoint is computed from the maps and the tool offset
// stored in the Impl.
int ServiceInterface::quaternionToRPY(const Ori &ori, Rpy &rpy)
{
    const auto v = rm::quaternionToRpy({ori.w, ori.x, ori.y, ori.z});
    rpy = Rpy{v[0], v[1], v[2]};
    return ResultSuccess;
}

int ServiceInterface::RPYToQuaternion(const Rpy &rpy, Ori &ori)
{
    const auto v = rm::rpyToQuaternion({rpy.roll, rpy.pitch, rpy.yaw});
    // Both conversions use the order w, x, y, z, so the identity is Ori{1, 0, 0, 0}.
    ori = Ori{v[0], v[1], v[2], v[3]};
    return ResultSuccess;
}

int ServiceInterface::robotServiceRobotIk(const double *referenceJointAngle, const Pos &position, const Ori &ori,
                                          wayPoint_S &wayPoint)
{
    if (!referenceJointAngle)
        return ResultParamError;
    return guarded([&] {
        auto ik = requireRobot(*impl)->getRobotAlgorithm()->inverseToolKinematics(toVector(referenceJointAngle, 6),
                                                                                  poseOf(position, ori));
        // The waypoint is filled whatever code the solver gives, with zeros for joints it did not
        // deliver, so callers must check the returned code before they use the angles.
        const auto q = padded(std::get<0>(ik));
        for (int i = 0; i < 6; ++i)
            wayPoint.jointAngles[i] = q[i];
        wayPoint.position = position;
        wayPoint.orientation = ori;
        return std::get<1>(ik);
    });
}

int ServiceInterface::calculate_Feature_Poses(const CoordCalibrateByJointAngleAndTool &coord,
                                              std::vector<double> &userFrame)
{
    // Every other type is refused here, and baseToUserCoordinate relies on this for the types it
    // does not handle itself.
    if (coord.coordinateType != 2)
        return ResultParamError;
    return guarded([&]() -> int {
        auto algorithm = requireRobot(*impl)->getRobotAlgorithm();
        std::vector<std::vector<double>> points;
        bool failed = false;
        for (const auto &set : coord.jointAngleSets) {
            auto fk = algorithm->forwardKinematics(toVector(set, 6));
            failed = failed || std::get<1>(fk) != 0;
            points.push_back(std::get<0>(fk));
        }
        if (failed)
            return ResultForwardKinFailed;
        // Appending the tool pose moves each point from the pose that forward kinematics gave to
        // the end of coord.tool. An identity tool would change nothing and is skipped.
        if (!isIdentityTool(coord.tool)) {
            const auto tool = poseOf(coord.tool);
            for (auto &p : points)
                p = rm::poseTrans(p, tool);
        }
        // A local frame, so userFrame changes only when the calibration succeeds.
        std::vector<double> frame;
        if (!rm::calibrateCoordinate(points, calibrationMethodOf(coord.calibrationMethod), frame))
            return ResultCoordCalibrationError;
        userFrame = frame;
        return ResultSuccess;
    });
}

int ServiceInterface::baseToUserCoordinate(const Pos &flangePosition, const Ori &flangeOri,
                                           const CoordCalibrateByJointAngleAndTool &coord, const ToolInEndDesc &tool,
                                           Pos &userPosition, Ori &userOri)
{
    // The end of the tool in the base frame: flange first, then tool. The order matters, since the
    // tool offset is given along the flange's axes.
    const auto end = rm::poseTrans(poseOf(flangePosition, flangeOri), poseOf(tool));
    if (coord.coordinateType == 0) {
        splitPose(end, userPosition, userOri);
        return ResultSuccess;
    }
    if (coord.coordinateType == 1) {
        if (isIdentityTool(coord.tool)) {
            userPosition = tool.position;
            userOri = tool.orientation;
        } else {
            userPosition = Pos{0.0, 0.0, 0.0};
            userOri = Ori{1.0, 0.0, 0.0, 0.0};
        }
        return ResultSuccess;
    }
    std::vector<double> frame;
    const int result = calculate_Feature_Poses(coord, frame);
    if (result != ResultSuccess)
        return result;
    // Takes the frame off on the left, which leaves the end as seen from the frame. With an
    // unrotated frame at x = 1 and the end at x = 3, the result is x = 2.
    splitPose(rm::poseTrans(rm::poseInverse(frame), end), userPosition, userOri);
    return ResultSuccess;
}

int ServiceInterface::userToBaseCoordinate(const Pos &userPosition, const Ori &userOri,
                                           const CoordCalibrateByJointAngleAndTool &coord, const ToolInEndDesc &tool,
                                           Pos &flangePosition, Ori &flangeOri)
{
    // The given pose is that of the tool's end, so the tool is taken off on the right. Without
    // rotation, a tool of z = 0.1 and a pose at z = 0.5 put the flange at z = 0.4.
    const auto toolInverse = rm::poseInverse(poseOf(tool));
    const auto given = poseOf(userPosition, userOri);
    if (coord.coordinateType == 0) {
        splitPose(rm::poseTrans(given, toolInverse), flangePosition, flangeOri);
        return ResultSuccess;
    }
    if (coord.coordinateType == 2) {
        std::vector<double> frame;
        const int result = calculate_Feature_Poses(coord, frame);
        if (result != ResultSuccess)
            return result;
        // Frame first, then the pose within it, then the tool taken off: the reverse of
        // baseToUserCoordinate, so the two undo each other for type 2.
        splitPose(rm::poseTrans(rm::poseTrans(frame, given), toolInverse), flangePosition, flangeOri);
        return ResultSuccess;
    }
    flangePosition = Pos{0.0, 0.0, 0.0};
    flangeOri = Ori{1.0, 0.0, 0.0, 0.0};
    return ResultSuccess;
}

int ServiceInterface::getTargetWaypointByPosition(const wayPoint_S &source,
                                                  const CoordCalibrateByJointAngleAndTool &coord,
                                                  const Pos &toolEndPosition, const ToolInEndDesc &tool,
                                                  wayPoint_S &target)
{
    Ori ori{};
    if (coord.coordinateType == 0) {
        ori = source.orientation;
    } else if (coord.coordinateType == 2) {
        Pos ignored{};
        // Only the orientation is wanted: the source seen from the user frame, so that it goes
        // into userToBaseCoordinate in the same frame as toolEndPosition.
        const int result = baseToUserCoordinate(source.position, source.orientation, coord, tool, ignored, ori);
        if (result != ResultSuccess)
            return result;
    } else {
        return ResultParamError;
    }
    Pos flange{};
    Ori flangeOri{};
    const int result = userToBaseCoordinate(toolEndPosition, ori, coord, tool, flange, flangeOri);
    if (result != ResultSuccess)
        return result;
    // The source's joints are the solver's reference, and its orientation is what the target gets;
    // of the conversion only the flange position is used.
    return robotServiceRobotIk(source.jointAngles, flange, source.orientation, target);
}

bool ServiceInterface::circleFourthPoint(const std::vector<double> &p1, const std::vector<double> &p2,
                                         const std::vector<double> &p3, std::vector<double> &p4)
{
    if (p1.size() < 3 || p2.size() < 3 || p3.size() < 3)
        return false;
    const auto pose = [](const std::vector<double> &p) { return std::vector<double>{p[0], p[1], p[2], 0, 0, 0}; };
    std::vector<double> middle;
    if (!rm::arcMiddlePose(pose(p1), pose(p2), pose(p3), 1, middle) || middle.size() < 3)
        return false;
    // Appends three values and clears nothing, so a p4 that is to hold just the point must come in
    // empty.
    p4.insert(p4.end(), middle.begin(), middle.begin() + 3);
    return true;
}

int ServiceInterface::robotServiceOriMatrixToQuaternion(const double *matrix, Ori &ori)
{
    if (!matrix)
        return ResultParamError;
    rm::RotationArray m{};
    // matrix holds nine values row by row; element 5 is row 1, column 2.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[r][c] = matrix[3 * r + c];
    std::vector<double> q;
    rm::rotationArrayToQuaternion(m, q);
    // ori keeps its value when the conversion does not give four numbers.
    if (q.size() == 4)
        ori = Ori{q[0], q[1], q[2], q[3]};
    return ResultSuccess;
}

namespace {

// Four rows (alpha, a, d, theta) of six values from a kinematics map; a
// missing key or a short list reads as zeros.
std::vector<std::vector<double>> dhTable(const KinematicsMap &map)
{
    std::vector<std::vector<double>> table;
    for (const char *key : {"alpha", "a", "d", "theta"}) {
        const auto it = map.find(key);
        table.push_back(padded(it == map.end() ? std::vector<double>() : it->second));
    }
    return table;
}

int forwardKinematics(const ServiceInterface::Impl &d, const double *jointAngle, bool compensated, int index,
                      wayPoint_S &wayPoint)
{
    std::vector<std::vector<double>> table, compensation;
    std::vector<double> tool;
    {
        // The tables and the tool offset are copied under one lock and the computation runs
        // without it, so loadKinematics does not have to wait for it. Maps that were never loaded
        // read as zeros.
        std::lock_guard<std::mutex> lock(d.kinematicsMutex);
        table = dhTable(d.theoreticalKinematics);
        if (compensated)
            compensation = dhTable(d.kinematicsCompensation);
        tool = d.tcpOffset;
    }
    const auto q = toVector(jointAngle, 6);
    std::vector<double> pose;
    // The waypoint is touched only past this test; on failure it keeps its old content.
    if (rm::forwardKinematicsDh(pose, q, tool, table, compensation, index) < 0)
        return ResultForwardKinFailed;
    for (int i = 0; i < 6; ++i)
        wayPoint.jointAngles[i] = q[i];
    splitPose(pose, wayPoint.position, wayPoint.orientation);
    return ResultSuccess;
}

// [position, roll, pitch, yaw] of a waypoint, the orientation converted by
// the controller.
std::vector<double> controllerPose(kovo::common_interface::Math &math, const Pos &position, const Ori &ori)
{
    const auto rpy = padded(math.quaternionToRpy({ori.w, ori.x, ori.y, ori.z}), 3);
    return {position.x, position.y, position.z, rpy[0], rpy[1], rpy[2]};
}

// The controller identifies the TCP offset of the flange poses.
int identifyTool(kovo::common_interface::Math &math, const std::vector<std::vector<double>> &poses, ToolInEndDesc &tool)
{
    auto identified = math.tcpOffsetIdentify(poses);
    // A short offset from the controller is filled up with zeros, and tool is written whatever the
    // code, so callers must look at the returned value before they use it.
    const auto offset = padded(std::get<0>(identified));
    const auto q = padded(math.rpyToQuaternion({offset[3], offset[4], offset[5]}), 4);
    tool.position = Pos{offset[0], offset[1], offset[2]};
    tool.orientation = Ori{q[0], q[1], q[2], q[3]};
    return std::get<1>(identified);
}

}  // namespace

int ServiceInterface::robotServiceRobotFk(const double *jointAngle, int count, wayPoint_S &wayPoint)
{
    if (!jointAngle || count != 6)
        return ResultParamError;
    return forwardKinematics(*impl, jointAngle, true, 5, wayPoint);
}

int ServiceInterface::robotServiceRobotFk(const double *jointAngle, int count, bool, double, wayPoint_S &wayPoint)
{
    if (!jointAngle || count < 0 || count > 6)
        return ResultParamError;
    // The unnamed bool and double change nothing. Six joint values are read whatever count is;
    // count only sets the index, so 6 gives index 5 and 3 gives index 2.
    return forwardKinematics(*impl, jointAngle, false, count - 1, wayPoint);
}

int ServiceInterface::robotServiceRobotIk(const Pos &position, const Ori &ori, std::vector<wayPoint_S> &wayPoints)
{
    return guarded([&] {
        auto all = requireRobot(*impl)->getRobotAlgorithm()->inverseToolKinematicsAll(poseOf(position, ori));
        const auto &solutions = std::get<0>(all);
        // Resizing drops surplus entries, so no solutions leave an empty list. Each waypoint
        // repeats the given position and orientation beside its own joints.
        wayPoints.resize(solutions.size());
        for (size_t i = 0; i < solutions.size(); ++i) {
            const auto q = padded(solutions[i]);
            for (int j = 0; j < 6; ++j)
                wayPoints[i].jointAngles[j] = q[j];
            wayPoints[i].position = position;
            wayPoints[i].orientation = ori;
        }
        return std::get<1>(all);
    });
}

int ServiceInterface::robotServiceToolCalibration(const std::vector<wayPoint_S> &wayPoints, char, ToolInEndDesc &tool)
{
    auto math = impl->rpcClient->getMath();
    // Room for 32 poses; at throws std::out_of_range for a 33rd.
    std::array<std::vector<double>, 32> taught;
    for (size_t i = 0; i < wayPoints.size(); ++i)
        taught.at(i) = controllerPose(*math, wayPoints[i].position, wayPoints[i].orientation);
    return identifyTool(*math, std::vector<std::vector<double>>(taught.begin(), taught.begin() + wayPoints.size()),
                        tool);
}

int ServiceInterface::robotServiceToolCalibration(const std::vector<wayPoint_S> &positions,
                                                  const std::vector<wayPoint_S> &orientations,
                                                  ToolKinematicsOriCalibrateMathod, ToolInEndDesc &tool)
{
    if (positions.size() < orientations.size())
        return ResultParamError;  // each orientation needs its position
    auto math = impl->rpcClient->getMath();
    std::array<std::vector<double>, 6> taught;
    // Entry i pairs the position of one list with the orientation of the other; positions beyond
    // the number of orientations are not used.
    for (size_t i = 0; i < orientations.size(); ++i)
        taught.at(i) = controllerPose(*math, positions[i].position, orientations[i].orientation);
    return identifyTool(*math, std::vector<std::vector<double>>(taught.begin(), taught.begin() + orientations.size()),
                        tool);
}

int ServiceInterface::robotServiceCheckUserCoordinate(const CoordCalibrateByJointAngleAndTool &coord)
{
    std::vector<double> frame;
    return calculate_Feature_Poses(coord, frame);
}

int ServiceInterface::robotServiceUserCoordinateCalibration(const CoordCalibrateByJointAngleAndTool &coord,
                                                            double *baseOriginInUser, double *baseRotationInUser,
                                                            double *userOriginInBase)
{
    if (!baseOriginInUser || !baseRotationInUser || !userOriginInBase)
        return ResultParamError;
    std::vector<double> frame;
    const int result = calculate_Feature_Poses(coord, frame);
    if (result != ResultSuccess)
        return result;
    // frame is the user frame in the base, so its inverse is the base seen from the user frame.
    // Without rotation, an origin at x = 2 gives userOriginInBase x = 2 and baseOriginInUser x =
    // -2.
    const auto inverse = rm::poseInverse(frame);
    Ori ori{};
    RPYToQuaternion(Rpy{inverse[3], inverse[4], inverse[5]}, ori);
    const auto matrix = quaternionToMatrix(ori);
    for (int i = 0; i < 3; ++i) {
        userOriginInBase[i] = frame[i];
        baseOriginInUser[i] = inverse[i];
    }
    for (int i = 0; i < 9; ++i)
        baseRotationInUser[i] = matrix[i];
    return ResultSuccess;
}

int ServiceInterface::baseToBaseAdditionalTool(const Pos &flangePosition, const Ori &flangeOri,
                                               const ToolInEndDesc &tool, Pos &toolEndPosition, Ori &toolEndOri)
{
    splitPose(rm::poseTrans(poseOf(flangePosition, flangeOri), poseOf(tool)), toolEndPosition, toolEndOri);
    return ResultSuccess;
}

int ServiceInterface::userCoordPointToBasePoint(const Pos &userPoint, const CoordCalibrateByJointAngleAndTool &coord,
                                                Pos &basePoint)
{
    // A frame that could not be calibrated is the identity.
    std::vector<double> frame(6, 0.0);
    // Works on the joint sets and the method alone; coord.tool and coord.coordinateType are not
    // looked at here.
    const int result = userFrameFromJointAngles(*impl, coord.calibrationMethod, coord.jointAngleSets, frame);
    if (result != ResultSuccess)
        return result;
    // Only the first three values of the answer count: the rotation given with the point turns the
    // axes at the point but does not move it.
    const auto point = padded(impl->rpcClient->getMath()->poseTrans(
                                  frame, {userPoint.x, userPoint.y, userPoint.z, rm::kPi / 2, 0.0, 0.0}),
                              3);
    basePoint = Pos{point[0], point[1], point[2]};
    return result;
}

int ServiceInterface::endOrientation2ToolOrientation(const Ori &toolInFlange, const Ori &flangeOri, Ori &toolOri)
{
    const Pos zero{0.0, 0.0, 0.0};
    Pos ignored{};
    // With both positions zero only rotations are combined, the flange first and then the tool
    // within it.
    splitPose(rm::poseTrans(poseOf(zero, flangeOri), poseOf(zero, toolInFlange)), ignored, toolOri);
    return ResultSuccess;
}

int ServiceInterface::toolOrientation2EndOrientation(const Ori &toolInFlange, const Ori &toolOri, Ori &flangeOri)
{
    const Pos zero{0.0, 0.0, 0.0};
    Pos ignored{};
    // The inverse of the tool's rotation is appended, so this undoes
    // endOrientation2ToolOrientation for the same toolInFlange.
    splitPose(rm::poseTrans(poseOf(zero, toolOri), rm::poseInverse(poseOf(zero, toolInFlange))), ignored, flangeOri);
    return ResultSuccess;
}

int ServiceInterface::poseTrans(const PositionAndQuaternion &a, const PositionAndQuaternion &b,
                                PositionAndQuaternion &result)
{
    // The operands change places: result is b followed by a, so a is taken along the axes of b.
    // The order matters as soon as a rotation is involved. Both are read in full before result is
    // written, so result may be the same object as a or b.
    const auto pose = rm::poseTrans(poseOf(b.position, b.orientation), poseOf(a.position, a.orientation));
    splitPose(pose, result.position, result.orientation);
    return ResultSuccess;
}

int ServiceInterface::poseInv(const PositionAndQuaternion &pose, PositionAndQuaternion &result)
{
    // The inverse is complete before result is written, so pose and result may be one object.
    splitPose(rm::poseInverse(poseOf(pose.position, pose.orientation)), result.position, result.orientation);
    return ResultSuccess;
}
