// Rotation conversions, pose arithmetic, frames, forward kinematics and
// straight-line paths.

#include "zorv_sdk/math/robot_math.h"

namespace kovo {
namespace robot_math {

using detail::position;

namespace {

// Bounds the largest absolute component, not the length, so nearlyZero accepts a vector only when
// x, y and z are each within 1e-12 of zero.
constexpr double kZeroComponent = 1e-12;
// Compared with the length left after projecting a unit vector, which is the sine of its angle to
// the removed axis; 1e-4 therefore means within about 0.006 degrees of parallel.
constexpr double kTaskFrameMinProjection = 1e-4;

bool nearlyZero(const Eigen::Vector3d &v)
{
    return v.cwiseAbs().maxCoeff() <= kZeroComponent;
}

// Stores the axes as columns exactly as given, with no scaling or orthogonalising, so callers must
// pass unit, mutually perpendicular vectors.
Eigen::Isometry3d frameOf(const Eigen::Vector3d &x, const Eigen::Vector3d &y, const Eigen::Vector3d &z,
                          const Eigen::Vector3d &origin)
{
    Eigen::Isometry3d t = Eigen::Isometry3d::Identity();
    t.linear().col(0) = x;
    t.linear().col(1) = y;
    t.linear().col(2) = z;
    t.translation() = origin;
    return t;
}

}  // namespace

// Closed form of Rz(yaw) * Ry(pitch) * Rx(roll) with angles in radians, so roll acts first about
// the fixed axes. With yaw = pi/2 and the others zero, the first column is (0, 1, 0).
Eigen::Matrix3d rpyToRotationMatrix(double roll, double pitch, double yaw)
{
    const double cr = std::cos(roll), sr = std::sin(roll);
    const double cp = std::cos(pitch), sp = std::sin(pitch);
    const double cy = std::cos(yaw), sy = std::sin(yaw);
    Eigen::Matrix3d r;
    r << cy * cp, cy * sp * sr - sy * cr, cy * sp * cr + sy * sr,
         sy * cp, sy * sp * sr + cy * cr, sy * sp * cr - cy * sr,
         -sp, cp * sr, cp * cr;
    return r;
}

// The result is ordered w, x, y, z. A wrong size yields four zeros, which represent no rotation,
// unlike the identity (1, 0, 0, 0).
std::vector<double> rpyToQuaternion(const std::vector<double> &rpy)
{
    if (rpy.size() != 3)
        return std::vector<double>(4, 0.0);
    const Eigen::Quaterniond q = detail::rpyQuaternion(rpy[0], rpy[1], rpy[2]);
    return {q.w(), q.x(), q.y(), q.z()};
}

std::vector<double> quaternionToRpy(const std::vector<double> &q)
{
    if (q.size() != 4)
        return std::vector<double>(3, 0.0);
    std::vector<double> rpy(3, 0.0);
    // Eigen's four-number constructor takes w first, matching the order rpyToQuaternion returns,
    // although Eigen's own coeffs() run x, y, z, w.
    quaternionToRpyAngles(Eigen::Quaterniond(q[0], q[1], q[2], q[3]), rpy[0], rpy[1], rpy[2]);
    return rpy;
}

// Composes from * delta, so delta is read in from's own axes. From (1, 0, 0) with yaw pi/2, a
// delta of (1, 0, 0) without rotation lands at (1, 1, 0). Swapping the arguments gives a different
// pose.
std::vector<double> poseTrans(const std::vector<double> &from, const std::vector<double> &delta)
{
    if (from.size() != 6 || delta.size() != 6)
        return std::vector<double>(6, 0.0);
    const Eigen::Matrix3d r_from = rpyToRotationMatrix(from[3], from[4], from[5]);
    const Eigen::Matrix3d r_delta = rpyToRotationMatrix(delta[3], delta[4], delta[5]);
    const Eigen::Vector3d t_new = position(from) + r_from * position(delta);
    const Eigen::Vector3d euler_new = rotationMatrixToRpy(r_from * r_delta);
    return {t_new[0], t_new[1], t_new[2], euler_new[0], euler_new[1], euler_new[2]};
}

// Subtracts positions component by component in the shared frame and takes a * b^-1 for the
// rotation. It therefore undoes poseAdd(result, b) and not poseTrans, which rotates the offset
// first.
std::vector<double> poseSub(const std::vector<double> &a, const std::vector<double> &b)
{
    if (a.size() != 6 || b.size() != 6)
        return std::vector<double>(6, 0.0);
    const Eigen::Quaterniond qa = detail::rpyQuaternion(a[3], a[4], a[5]);
    const Eigen::Quaterniond qb = detail::rpyQuaternion(b[3], b[4], b[5]);
    Eigen::Isometry3d t = Eigen::Isometry3d::Identity();
    t.linear() = (qa * qb.inverse()).toRotationMatrix();
    t.translation() = position(a) - position(b);
    return isometryToPose(t);
}

// Orientation plays no part. Malformed input returns 0.0, the same value as two coincident
// positions, so sizes need checking beforehand if the difference matters.
double poseDistance(const std::vector<double> &a, const std::vector<double> &b)
{
    if (a.size() != 6 || b.size() != 6)
        return 0.0;
    return (position(a) - position(b)).norm();
}

// Builds a frame with its origin at the first point from the direction to the second and the plane
// holding the third. The output is written only on success.
bool calibrateCoordinate(const std::vector<std::vector<double>> &points, int method, std::vector<double> &frame)
{
    if (points.size() != 3 || method < 0 || method > 5)
        return false;
    for (const auto &p : points)
        if (p.size() != 6)
            return false;
    const Eigen::Vector3d p0 = position(points[0]);
    const Eigen::Vector3d ox = (position(points[1]) - p0).normalized();
    // Eigen leaves a zero vector unchanged when normalising, so a second point that coincides with
    // the first is caught here.
    if (nearlyZero(ox))
        return false;
    const Eigen::Vector3d oy_in_plane = (position(points[2]) - p0).normalized();
    if (nearlyZero(oy_in_plane))
        return false;
    const Eigen::Vector3d oz = ox.cross(oy_in_plane).normalized();
    if (nearlyZero(oz))
        return false;
    // Needs no normalising, being the cross product of two perpendicular unit vectors. It lies in
    // the measured plane, on the third point's side.
    const Eigen::Vector3d oy = oz.cross(ox);

    Eigen::Isometry3d t3;
    switch (method) {
    case 0: t3 = frameOf(ox, oy, oz, p0); break;
    case 1: t3 = frameOf(ox, oz, oy, p0); break;
    case 2: t3 = frameOf(oy, oz, ox, p0); break;
    case 3: t3 = frameOf(oy, ox, oz, p0); break;
    case 4: t3 = frameOf(oz, ox, oy, p0); break;
    // The range check at the top leaves method 5 as the one value that reaches this label.
    default: t3 = frameOf(oz, oy, ox, p0); break;
    }
    frame = isometryToPose(t3);
    return true;
}

// Turns the axes of a pose while keeping its origin. V_in_a is combined directly with the pose's
// axis columns, so it must be given in the frame the pose itself is expressed in. Modes other than
// 1 and 2 return an empty vector.
std::vector<double> getTaskFrame(const std::vector<double> &pose, const Eigen::Vector3d &V_in_a, int mode)
{
    if (mode != 1 && mode != 2)
        return {};
    const Eigen::Isometry3d T_b_a_old = poseToIsometry(pose);
    const Eigen::Matrix3d r_old = detail::polarRotation(T_b_a_old.linear());
    const Eigen::Vector3d t_old = T_b_a_old.translation();
    const Eigen::Vector3d x_old = r_old.col(0);
    const Eigen::Vector3d z_old = r_old.col(2);

    if (mode == 1) {
        const Eigen::Vector3d y_new = V_in_a.normalized();
        // Multiplying by I - y * y^T removes the part along y_new, leaving the old X as close as
        // it can be while perpendicular to the new Y. For an unrotated pose and V = (0, 0, 5), X
        // stays (1, 0, 0) and Z becomes (0, -1, 0).
        const Eigen::Matrix3d p = Eigen::Matrix3d::Identity() - y_new * y_new.transpose();
        Eigen::Vector3d x_new = p * x_old;
        Eigen::Vector3d z_new;
        // Old X nearly parallel to the new Y leaves too little to normalise reliably. Old Z is
        // then perpendicular enough to take over, and X follows from Y and Z.
        if (x_new.norm() < kTaskFrameMinProjection) {
            z_new = (p * z_old).normalized();
            x_new = y_new.cross(z_new).normalized();
        } else {
            x_new.normalize();
            z_new = x_new.cross(y_new).normalized();
        }
        return isometryToPose(frameOf(x_new, y_new, z_new, t_old));
    }

    const Eigen::Vector3d v = V_in_a.normalized();
    const Eigen::Matrix3d p = Eigen::Matrix3d::Identity() - z_old * z_old.transpose();
    Eigen::Vector3d x_new = p * v;
    // V along the old Z gives no direction for X, and neither does a zero V, so the pose is
    // returned unchanged.
    if (x_new.norm() < kTaskFrameMinProjection)
        return pose;
    x_new.normalize();
    const Eigen::Vector3d y_new = z_old.cross(x_new).normalized();
    return isometryToPose(frameOf(x_new, y_new, z_old, t_old));
}

// Chains the joint transforms up to the chosen joint. Rows of dh hold alpha, a, d and theta, with
// one column per joint, and dh_comp adds corrections in the same layout. Returns -1 for empty
// input, -2 for tables of the wrong shape and -4 for a bad index; pose is untouched in those
// cases.
int forwardKinematicsDh(std::vector<double> &pose, const std::vector<double> &q, const std::vector<double> &tool,
                        const std::vector<std::vector<double>> &dh,
                        const std::vector<std::vector<double>> &dh_comp, int index)
{
    if (q.empty() || dh.empty())
        return -1;
    const int n = static_cast<int>(q.size());
    const std::vector<std::vector<double>> zero_comp(4, std::vector<double>(q.size(), 0.0));
    const std::vector<std::vector<double>> &comp = dh_comp.empty() ? zero_comp : dh_comp;
    if (dh.size() != 4 || comp.size() != 4)
        return -2;
    if (index >= n || index < -1)
        return -4;
    const int last = index == -1 ? n - 1 : index;
    // Rows must reach the last joint used; reading past them is no answer.
    for (int row = 0; row < 4; ++row)
        if (static_cast<int>(dh[row].size()) <= last || static_cast<int>(comp[row].size()) <= last)
            return -2;

    pose.assign(6, 0.0);
    for (int i = 0; i <= last; ++i) {
        const double alpha = dh[0][i] + comp[0][i];
        const double a = dh[1][i] + comp[1][i];
        const double d = dh[2][i] + comp[2][i];
        const double theta = dh[3][i] + comp[3][i] + q[i];
        Eigen::Isometry3d ti = Eigen::Isometry3d::Identity();
        // Eigen's rotate and translate multiply on the right, so the calls read in matrix order:
        // Rx(alpha), Tx(a), Tz(d), Rz(theta). The alpha turn must precede the shifts, because d
        // runs along the already tilted Z.
        ti.rotate(Eigen::AngleAxisd(alpha, Eigen::Vector3d::UnitX()));
        ti.translate(Eigen::Vector3d(a, 0.0, 0.0));
        ti.translate(Eigen::Vector3d(0.0, 0.0, d));
        ti.rotate(Eigen::AngleAxisd(theta, Eigen::Vector3d::UnitZ()));
        pose = poseTrans(pose, isometryToPose(ti));
    }
    // The tool is attached to the last joint alone; an explicit index returns the bare joint
    // frame, even when it names the last joint.
    if (index == -1)
        pose = poseTrans(pose, tool);
    return 0;
}

// Samples the straight segment by distance, trimmed by the two offsets. With length 10, offsets 1
// and 2 and step 3, the samples lie at 1, 4, 7 and 8. An empty path reports rejected input.
Path interpolateLine(const std::vector<double> &start, double startOffset, const std::vector<double> &end,
                     double endOffset, double step)
{
    if (start.size() != 6 || end.size() != 6)
        return {};
    const Eigen::Vector3d d = position(end) - position(start);
    const double length = d.norm();
    const std::vector<double> q1 = rpyToQuaternion({start[3], start[4], start[5]});
    const std::vector<double> q2 = rpyToQuaternion({end[3], end[4], end[5]});
    // Position and orientation share the fraction f of the untrimmed length, so a trimmed end also
    // stops short of the end orientation.
    const auto poseAt = [&](double f) {
        const Eigen::Vector3d p = position(start) + f * d;
        const std::vector<double> rpy = quaternionToRpy(quaternionSlerp(q1, q2, f));
        return std::vector<double>{p[0], p[1], p[2], rpy[0], rpy[1], rpy[2]};
    };

    // No distance to sample: the path is where it ends.
    if (length == 0.0)
        return {poseAt(1.0)};

    const double limit = length - endOffset;
    if (detail::tooManyPoints(startOffset, limit, step))
        return {};
    Path points;
    double s = startOffset;
    while (s < limit) {
        points.push_back(poseAt(s / length));
        if (!detail::advance(s, step))
            return {};  // no path, rather than no end
    }
    // Added outside the loop so that the path finishes exactly at the limit, even when step does
    // not divide the distance.
    points.push_back(poseAt(limit / length));
    return points;
}

}  // namespace robot_math
}  // namespace kovo
