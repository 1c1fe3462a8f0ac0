// Kinematics and conversions between the base frame, user frames and tools.

#include <cmath>
#include <iostream>

#include "legacy/service_impl.h"
#include "zorv_sdk/math/robot_math.h"

using namespace zorv_robot_namespace;
using namespace kovo::legacy;
namespace rm = kovo::robot_math;

int ServiceInterface::quaternionToRPY(const Ori &ori, Rpy &rpy)
{
    const auto v = rm::quaternionToRpy({ori.w, ori.x, ori.y, ori.z});
    rpy = Rpy{v[0], v[1], v[2]};
    return ResultSuccess;
}

int ServiceInterface::RPYToQuaternion(const Rpy &rpy, Ori &ori)
{
    const auto v = rm::rpyToQuaternion({rpy.roll, rpy.pitch, rpy.yaw});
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
        if (!isIdentityTool(coord.tool)) {
            const auto tool = poseOf(coord.tool);
            for (auto &p : points)
                p = rm::poseTrans(p, tool);
        }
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
    splitPose(rm::poseTrans(rm::poseInverse(frame), end), userPosition, userOri);
    return ResultSuccess;
}

int ServiceInterface::userToBaseCoordinate(const Pos &userPosition, const Ori &userOri,
                                           const CoordCalibrateByJointAngleAndTool &coord, const ToolInEndDesc &tool,
                                           Pos &flangePosition, Ori &flangeOri)
{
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
    p4.insert(p4.end(), middle.begin(), middle.begin() + 3);
    return true;
}

int ServiceInterface::robotServiceOriMatrixToQuaternion(const double *matrix, Ori &ori)
{
    if (!matrix)
        return ResultParamError;
    rm::RotationArray m{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[r][c] = matrix[3 * r + c];
    std::vector<double> q;
    rm::rotationArrayToQuaternion(m, q);
    if (q.size() == 4)
        ori = Ori{q[0], q[1], q[2], q[3]};
    return ResultSuccess;
}
