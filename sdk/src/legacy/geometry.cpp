// Geometry shared by the motion, kinematics and coordinate operations.

#include <algorithm>
#include <cmath>
#include <thread>

#include <Eigen/Geometry>

#include "legacy/service_impl.h"
#include "zorv_sdk/math/robot_math.h"

using namespace zorv_robot_namespace;

namespace kovo {
namespace legacy {

// Converts between the legacy position, quaternion and tool records and the pose vectors of x, y,
// z, roll, pitch and yaw that robot_math and the controller's algorithm take, and builds on them
// to compute user frames, solve poses and wait for joints to arrive. Records go in through poseOf
// and come back through splitPose. A user frame comes from forward kinematics on three joint sets,
// whose poses are then handed to the calibration.
std::vector<double> toVector(const double *values, size_t count)
{
    return std::vector<double>(values, values + count);
}

std::vector<double> poseOf(const Pos &position, const Ori &ori)
{
    Rpy rpy{};
    ServiceInterface::quaternionToRPY(ori, rpy);
    return {position.x, position.y, position.z, rpy.roll, rpy.pitch, rpy.yaw};
}

std::vector<double> poseOf(const ToolInEndDesc &tool)
{
    return poseOf(tool.position, tool.orientation);
}

void splitPose(const std::vector<double> &pose0, Pos &position, Ori &ori)
{
    const auto pose = padded(pose0);
    position = Pos{pose[0], pose[1], pose[2]};
    ServiceInterface::RPYToQuaternion(Rpy{pose[3], pose[4], pose[5]}, ori);
}

std::vector<double> padded(std::vector<double> values, size_t n)
{
    // Cuts as well as fills: with n = 6, eight values lose the last two and four values gain two
    // zeros.
    values.resize(n, 0.0);
    return values;
}

double largestOrZero(const double (&values)[6])
{
    // Starting at 0 makes this the floor: a list of negative values gives 0.
    double largest = 0.0;
    for (double v : values)
        largest = std::max(largest, v);
    return largest;
}

double jointDistance(const std::vector<double> &a, const std::vector<double> &b)
{
    if (a.size() != b.size())
        return -1.0;
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(sum);
}

bool isIdentityTool(const ToolInEndDesc &tool)
{
    constexpr double eps = 1e-5;
    return std::fabs(tool.position.x) < eps && std::fabs(tool.position.y) < eps && std::fabs(tool.position.z) < eps &&
           std::fabs(tool.orientation.w - 1.0) < eps && std::fabs(tool.orientation.x) < eps &&
           std::fabs(tool.orientation.y) < eps && std::fabs(tool.orientation.z) < eps;
}

std::array<double, 9> quaternionToMatrix(const Ori &ori)
{
    // Eigen's constructor takes w first. Normalising keeps the matrix a rotation when the
    // quaternion is not of unit length.
    const Eigen::Matrix3d m = Eigen::Quaterniond(ori.w, ori.x, ori.y, ori.z).normalized().toRotationMatrix();
    std::array<double, 9> out{};
    // Stored row by row: row 1, column 2 lands in element 5.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out[3 * r + c] = m(r, c);
    return out;
}

int calibrationMethodOf(int legacyMethod)
{
    switch (legacyMethod) {
    case 1:
    case 4:
        return 1;
    case 2:
    case 5:
        return 2;
    case 6:
        return 3;
    case 7:
        return 4;
    case 8:
        return 5;
    default:  // 0, 3 and every other value
        return 0;
    }
}

// All three sets are solved before failed is looked at. A failed solution leaves frame untouched,
// and offsetToBase counts on that for its zero frame.
int userFrameFromJointAngles(ServiceInterface::Impl &impl, int method, const double (&sets)[3][6],
                             std::vector<double> &frame)
{
    auto algorithm = requireRobot(impl)->getRobotAlgorithm();
    std::vector<std::vector<double>> poses;
    bool failed = false;
    for (const auto &set : sets) {
        auto fk = algorithm->forwardKinematics(toVector(set, 6));
        failed = failed || std::get<1>(fk) != 0;
        poses.push_back(std::get<0>(fk));
    }
    if (failed)
        return ResultForwardKinFailed;
    robot_math::calibrateCoordinate(poses, calibrationMethodOf(method), frame);
    return ResultSuccess;
}

std::vector<double> offsetToBase(ServiceInterface::Impl &impl, const float (&position)[3], const Ori &ori,
                                 int method, const double (&sets)[3][6])
{
    // A frame that cannot be computed stays six zeros: the identity.
    std::vector<double> user(6, 0.0);
    userFrameFromJointAngles(impl, method, sets, user);
    const Pos p{position[0], position[1], position[2]};
    const std::vector<double> offset = poseOf(p, ori);
    // Turns an offset given along the user frame's axes into the same motion in base coordinates.
    // With a frame at the origin turned 90 degrees about z, an offset of 1 along x becomes 1 along
    // y.
    return robot_math::poseTrans(robot_math::poseTrans(user, offset), robot_math::poseInverse(user));
}

bool waitJointsReached(const ServiceInterface::Impl::RobotPtr &robot, const std::vector<double> &target)
{
    auto state = robot->getRobotState();
    const auto end = std::chrono::steady_clock::now() + timing.arrivalBound;
    for (;;) {
        // Compared before the time is checked, so joints already in place count even with a bound
        // of zero.
        if (jointDistance(state->getJointPositions(), target) < 1e-4)
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool jointsOfPose(const ServiceInterface::Impl::RobotPtr &robot, const std::vector<double> &pose,
                  std::vector<double> &joints)
{
    auto state = robot->getRobotState();
    auto algorithm = robot->getRobotAlgorithm();
    for (int attempt = 0; attempt < 12; ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Each try starts from the joints as they are now. A code of 0 or above counts as solved;
        // after twelve failures joints is left unchanged.
        auto ik = algorithm->inverseKinematics(state->getJointPositions(), pose);
        if (std::get<1>(ik) >= 0) {
            joints = std::get<0>(ik);
            return true;
        }
    }
    return false;
}

}  // namespace legacy
}  // namespace kovo
