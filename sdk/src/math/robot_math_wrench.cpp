// Pose inverse and wrench rotation. Kept apart from the rest of the module
// because relmo compiles its own copy of this file (both libraries keep the
// symbols hidden, so the two copies never meet).

#include "zorv_sdk/math/robot_math.h"

namespace kovo {
namespace robot_math {

std::vector<double> poseInverse(const std::vector<double> &pose)
{
    if (pose.size() != 6)
        return std::vector<double>(6, 0.0);
    return isometryToPose(poseToIsometry(pose).inverse(Eigen::Isometry));
}

std::vector<double> rotateWrench(const std::vector<double> &T_b_a, const std::vector<double> &wrench)
{
    if (T_b_a.size() != 6 || wrench.size() != 6)
        return std::vector<double>(6, 0.0);
    const Eigen::Matrix3d r = detail::polarRotation(poseToIsometry(T_b_a).linear());
    const Eigen::Vector3d f_b = r * Eigen::Vector3d(wrench[0], wrench[1], wrench[2]);
    const Eigen::Vector3d t_b = r * Eigen::Vector3d(wrench[3], wrench[4], wrench[5]);
    return {f_b[0], f_b[1], f_b[2], t_b[0], t_b[1], t_b[2]};
}

}  // namespace robot_math
}  // namespace kovo
