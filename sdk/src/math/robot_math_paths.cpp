// Further pose operations, small vector helpers, and circle-segment and
// spiral path generators.

#include <algorithm>

#include "zorv_sdk/math/robot_math.h"

namespace kovo {
namespace robot_math {

using detail::advance;
using detail::position;

namespace {

constexpr double kTwoPi = 2.0 * kPi;

std::vector<double> toVector(const Eigen::Vector3d &v)
{
    return {v[0], v[1], v[2]};
}

std::vector<double> poseOf(const Eigen::Vector3d &p, const std::vector<double> &rpy)
{
    return {p[0], p[1], p[2], rpy[0], rpy[1], rpy[2]};
}

// Reads indices 3 to 5 without a size check, so callers must have made sure of six numbers.
Eigen::Quaterniond poseQuaternion(const std::vector<double> &pose)
{
    return detail::rpyQuaternion(pose[3], pose[4], pose[5]);
}

// Angle in [0, 2pi) of a point given in a circle's own frame.
double circleAngle(double x, double y)
{
    // atan2 answers in (-pi, pi], so points below the X axis are raised by a full turn: (0, -1)
    // changes from -pi/2 to 3pi/2.
    double angle = std::atan2(y, x);
    if (y < 0.0)
        angle += kTwoPi;
    return angle;
}

// Centre of the circle through p1 and the points p1 + d1, p1 + d2.
Eigen::Vector3d circleCentre(const Eigen::Vector3d &p1, const Eigen::Vector3d &d1, const Eigen::Vector3d &d2)
{
    // Sets up plane coordinates with p1 at zero, the second point at (a, 0) and the third at (b,
    // c). The offsets must be non-zero and not parallel, since their length and cross product are
    // divisors.
    const Eigen::Vector3d u = d1 / d1.norm();
    const Eigen::Vector3d temw = d2.cross(d1);
    const Eigen::Vector3d w = temw / temw.norm();
    const Eigen::Vector3d v = w.cross(u);
    const double a = d1.dot(u);
    const double b = d2.dot(u);
    const double c = d2.dot(v);
    // The centre lies at (a/2, k), on the perpendicular bisector of the first chord, and k makes
    // it equally far from the third point. For a = 2, b = 0, c = 2 this gives k = (1 + 4 - 1) / 4
    // = 1.
    const double k = ((b - a / 2.0) * (b - a / 2.0) + c * c - (a / 2.0) * (a / 2.0)) / (2.0 * c);
    return p1 + (a / 2.0) * u + k * v;
}

// The frame of the circle through three poses' positions: origin at the
// centre, X towards p1, Z along the normal that makes p1 -> p2 -> p3 turn
// positively.
class CircleFrame
{
public:
    /// False for a pose that is not six numbers or points on no circle.
    bool build(const std::vector<double> &p1, const std::vector<double> &p2, const std::vector<double> &p3)
    {
        if (p1.size() != 6 || p2.size() != 6 || p3.size() != 6)
            return false;
        std::vector<double> c;
        if (!circleFromPoints(p1, p2, p3, c, rad_))
            return false;
        const Eigen::Vector3d center = position(c);
        // Crossing successive chords makes the normal depend on the order of the points, so
        // exchanging p1 and p3 reverses the direction of positive angles.
        const Eigen::Vector3d a = (position(p2) - position(p1)).cross(position(p3) - position(p2)).normalized();
        const Eigen::Vector3d n = (position(p1) - center) / rad_;
        // Completes a right-handed frame, since n and a are perpendicular unit vectors; n, o and a
        // then form the rotation's columns.
        const Eigen::Vector3d o = a.cross(n);
        RotationArray eerot;
        for (int r = 0; r < 3; ++r) {
            eerot[r][0] = n[r];
            eerot[r][1] = o[r];
            eerot[r][2] = a[r];
        }
        std::vector<double> quat;
        // The conversion appends to its output, so quat must start empty. It appends nothing when
        // NaN entries defeat its comparisons, which the size test below detects.
        rotationArrayToQuaternion(eerot, quat);
        if (quat.size() != 4)
            return false;
        const std::vector<double> rpy = quaternionToRpy(quat);
        t_ = poseOf(center, rpy);
        // Kept alongside t_ so that localPosition does not have to invert the frame at each call.
        inv_t_ = poseInverse(t_);
        return true;
    }

    double radius() const { return rad_; }

    // Uses just the first three numbers of the point, and the zero rotation in the delta leaves
    // its position unaffected. The first three numbers returned are the coordinates in the
    // circle's frame.
    std::vector<double> localPosition(const std::vector<double> &point) const
    {
        return poseTrans(inv_t_, {point[0], point[1], point[2], 0.0, 0.0, 0.0});
    }

    // Measured from p1, which sits at angle 0 because the frame's X axis points at it. Any
    // distance from the circle is ignored.
    double angleOf(const std::vector<double> &point) const
    {
        const std::vector<double> local = localPosition(point);
        return circleAngle(local[0], local[1]);
    }

    Eigen::Vector3d positionAt(double phi) const
    {
        return position(poseTrans(t_, {rad_ * std::cos(phi), rad_ * std::sin(phi), 0.0, 0.0, 0.0, 0.0}));
    }

    // p1's orientation carried along to the angle phi.
    std::vector<double> turnedOrientation(const std::vector<double> &p1, double phi) const
    {
        const std::vector<double> local1 = localPosition(p1);
        const std::vector<double> rlpose1{local1[0], local1[1], local1[2], 0.0, 0.0, 0.0};
        const std::vector<double> rlpose4{rad_ * std::cos(phi), rad_ * std::sin(phi), 0.0, 0.0, 0.0, phi};
        const std::vector<double> a = poseTrans(p1, poseInverse(poseTrans(rlpose1, t_)));
        const std::vector<double> b = poseTrans(rlpose4, t_);
        const std::vector<double> turned = poseTrans(a, b);
        // The position part of the product is dropped; callers take the position from positionAt.
        return {turned[3], turned[4], turned[5]};
    }

private:
    // These three are filled by build(), which has to return true before the other methods give
    // meaningful answers.
    double rad_ = 0.0;
    std::vector<double> t_;
    std::vector<double> inv_t_;
};

// Orientation slerped from p1's towards target's at f.
std::vector<double> slerpedOrientation(const std::vector<double> &p1, const std::vector<double> &target, double f)
{
    // At f = 0 the result has p1's orientation and at f = 1 the target's; both positions are
    // ignored.
    return quaternionToRpy(quaternionSlerp(rpyToQuaternion({p1[3], p1[4], p1[5]}),
                                           rpyToQuaternion({target[3], target[4], target[5]}), f));
}

}  // namespace

// Counterpart of poseSub: positions add in the shared frame without being rotated, while the
// rotations multiply as a * b. It differs from poseTrans, which turns b's position by a's rotation
// first.
std::vector<double> poseAdd(const std::vector<double> &a, const std::vector<double> &b)
{
    if (a.size() != 6 || b.size() != 6)
        return std::vector<double>(6, 0.0);
    Eigen::Isometry3d t = Eigen::Isometry3d::Identity();
    t.linear() = (poseQuaternion(a) * poseQuaternion(b)).toRotationMatrix();
    t.translation() = position(a) + position(b);
    return isometryToPose(t);
}

bool poseEqual(const std::vector<double> &a, const std::vector<double> &b, double eps)
{
    if (a.size() != 6 || b.size() != 6)
        return false;
    // isApprox scales eps by the smaller of the two lengths, so the tolerance shrinks near the
    // origin. Two zero positions match, but zero against a tiny non-zero position does not.
    if (!position(a).isApprox(position(b), eps))
        return false;
    const Eigen::Vector4d qa = poseQuaternion(a).coeffs();
    const Eigen::Vector4d qb = poseQuaternion(b).coeffs();
    // q and -q describe the same rotation, so either sign has to be accepted.
    return qa.isApprox(qb, eps) || qa.isApprox(-qb, eps);
}

// Reduces the relative rotation a * b^-1 to a single angle about its own axis, between 0 and pi.
// Malformed input gives 0.0, as equal orientations do.
double poseAngleDistance(const std::vector<double> &a, const std::vector<double> &b)
{
    if (a.size() != 6 || b.size() != 6)
        return 0.0;
    const Eigen::Matrix3d ra = poseQuaternion(a).toRotationMatrix();
    const Eigen::Matrix3d rb = poseQuaternion(b).toRotationMatrix();
    return Eigen::AngleAxisd(ra * rb.inverse()).angle();
}

// Compares one axis of the two poses, k = 0, 1 or 2 for X, Y or Z. A turn about that very axis
// goes unnoticed: poses that differ in yaw alone give 0 for k = 2 when roll and pitch are zero.
double poseAxisAngle(const std::vector<double> &a, const std::vector<double> &b, int k)
{
    if (a.size() != 6 || b.size() != 6 || k < 0 || k >= 3)
        return 0.0;
    const Eigen::Matrix3d r1 = rpyToRotationMatrix(a[3], a[4], a[5]);
    const Eigen::Matrix3d r2 = rpyToRotationMatrix(b[3], b[4], b[5]);
    return vectorAngle(r1.col(k), r2.col(k));
}

double vectorAngle(const Eigen::Vector3d &a, const Eigen::Vector3d &b)
{
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos would
    // return NaN; the clamp prevents that.
    const double dot = std::clamp(a.normalized().dot(b.normalized()), -1.0, 1.0);
    return std::acos(dot);
}

// Moves in a straight line while slerping the orientation. Outside 0 to 1 the nearer end pose is
// returned as given; inside, the angles go through a matrix, so they may come back as an
// equivalent triple.
std::vector<double> interpolatePose(const std::vector<double> &a, const std::vector<double> &b, double t)
{
    if (a.size() != 6 || b.size() != 6)
        return {};
    if (t < 0.0)
        return a;
    if (t > 1.0)
        return b;
    const Eigen::Vector3d trans1 = position(a);
    const Eigen::Vector3d trans2 = position(b);
    Eigen::Isometry3d pose = Eigen::Isometry3d::Identity();
    pose.linear() = poseQuaternion(a).slerp(t, poseQuaternion(b)).toRotationMatrix();
    pose.translation() = trans1 + t * (trans2 - trans1);
    return isometryToPose(pose);
}

// Re-expresses a wrench, force first and torque second, in the frame and about the origin that
// T_b_a is given in.
std::vector<double> transformWrench(const std::vector<double> &T_b_a, const std::vector<double> &wrench)
{
    if (T_b_a.size() != 6 || wrench.size() != 6)
        return std::vector<double>(6, 0.0);
    const Eigen::Isometry3d t = poseToIsometry(T_b_a);
    const Eigen::Matrix3d r = detail::polarRotation(t.linear());
    const Eigen::Vector3d p_b = t.translation();
    const Eigen::Vector3d f_b = r * Eigen::Vector3d(wrench[0], wrench[1], wrench[2]);
    // Uses the force already turned into the new frame, because p_b is expressed there. With no
    // rotation, p_b = (0, 0, 1) and force (1, 0, 0), the added torque is (0, 1, 0).
    const Eigen::Vector3d t_b = r * Eigen::Vector3d(wrench[3], wrench[4], wrench[5]) + p_b.cross(f_b);
    return {f_b[0], f_b[1], f_b[2], t_b[0], t_b[1], t_b[2]};
}

// Applies a motion given in base axes: the first three numbers shift the position, and the last
// three form a rotation vector, whose direction is the axis and whose length is the angle, not
// roll, pitch and yaw.
std::vector<double> poseMoveInBase(const std::vector<double> &pose, const std::vector<double> &motion)
{
    if (pose.size() != 6 || motion.size() != 6)
        return std::vector<double>(6, 0.0);
    const Eigen::Isometry3d T_b_a = poseToIsometry(pose);
    const Eigen::Matrix3d r = T_b_a.linear();
    const Eigen::Vector3d T_b = T_b_a.translation() + Eigen::Vector3d(motion[0], motion[1], motion[2]);
    // Brings the rotation vector into the pose's own axes so that it can be multiplied on the
    // right below; r * exp(r^-1 * w) equals exp(w) * r, the same turn made about the base axes.
    const Eigen::Vector3d R_tmp = r.inverse() * Eigen::Vector3d(motion[3], motion[4], motion[5]);
    const double angle = R_tmp.norm();
    // A vanishing rotation has no dependable direction, so X stands in; with an angle below 1e-10
    // the choice makes no practical difference.
    const Eigen::Vector3d axis = angle < 1e-10 ? Eigen::Vector3d::UnitX() : Eigen::Vector3d(R_tmp.normalized());
    const Eigen::Matrix3d rotation = Eigen::AngleAxisd(angle, axis).toRotationMatrix();
    const Eigen::Vector3d rpy = rotationMatrixToRpy(r * rotation);
    return {T_b[0], T_b[1], T_b[2], rpy[0], rpy[1], rpy[2]};
}

// Keeps the position and Z axis of tar and turns it about that Z until its Y is as close as
// possible to the Y of ref.
std::vector<double> alignToReferenceFrame(const std::vector<double> &tar, const std::vector<double> &ref)
{
    if (tar.size() != 6 || ref.size() != 6)
        return std::vector<double>(6, 0.0);
    const RotationArray R_tar = rpyToRotationArray(tar[3], tar[4], tar[5]);
    const RotationArray R_ref = rpyToRotationArray(ref[3], ref[4], ref[5]);
    const std::vector<double> z_tar{R_tar[0][2], R_tar[1][2], R_tar[2][2]};
    const std::vector<double> y_ref{R_ref[0][1], R_ref[1][1], R_ref[2][1]};
    const Eigen::Vector3d z = position(z_tar);
    // X is perpendicular to both the reference Y and the kept Z, so those two must not be
    // parallel. For two unrotated poses, Y x Z gives X and nothing changes.
    const Eigen::Vector3d x_tar = position(crossOfVectors(y_ref, z_tar)).normalized();
    const Eigen::Vector3d y_tar = z.cross(x_tar).normalized();
    Eigen::Matrix3d r;
    r.col(0) = x_tar;
    r.col(1) = y_tar;
    r.col(2) = z;
    const Eigen::Vector3d rpy = rotationMatrixToRpy(r);
    return {tar[0], tar[1], tar[2], rpy[0], rpy[1], rpy[2]};
}

// Reads the 16 numbers row by row, so the translation sits at indices 3, 7 and 11. Any other size
// gives a zero pose.
std::vector<double> matrixToPose(const std::vector<double> &m)
{
    if (m.size() != 16)
        return std::vector<double>(6, 0.0);
    Eigen::Isometry3d t;
    t.matrix() = Eigen::Map<const Eigen::Matrix<double, 4, 4, Eigen::RowMajor>>(m.data());
    return isometryToPose(t);
}

std::vector<double> poseToMatrix(const std::vector<double> &pose)
{
    std::vector<double> m(16);
    // The row-major map is needed because Eigen stores matrices by column; without it the array
    // would hold the transpose, and matrixToPose could not read it back.
    Eigen::Map<Eigen::Matrix<double, 4, 4, Eigen::RowMajor>>(m.data()) = poseToIsometry(pose).matrix();
    return m;
}

std::vector<double> axisAngleToRpy(const Eigen::Vector3d &eigen_axis, double angle)
{
    return toVector(rotationMatrixToRpy(axisAngleToRotationMatrix(eigen_axis, angle)));
}

Eigen::Matrix3d axisAngleToRotationMatrix(const Eigen::Vector3d &axis, double angle)
{
    const Eigen::Vector3d unit = angle < 1e-10 ? Eigen::Vector3d::UnitX() : Eigen::Vector3d(axis.normalized());
    if (angle == 0.0)
        angle = axis.norm();
    if (angle < 1e-6)
        return Eigen::Matrix3d::Identity();
    const double c = std::cos(angle), s = std::sin(angle), v = 1.0 - c;
    const double x = unit[0], y = unit[1], z = unit[2];
    Eigen::Matrix3d r;
    // Rodrigues' formula, which holds only for a unit axis. For the Z axis it reduces to the plane
    // rotation with c and s in the upper left block and 1 in the corner.
    r << c + v * x * x, v * x * y - s * z, v * x * z + s * y,
         v * x * y + s * z, c + v * y * y, v * y * z - s * x,
         v * x * z - s * y, v * y * z + s * x, c + v * z * z;
    return r;
}

// Entries are addressed as [row][column], so axis i of the rotated frame is read as a[0][i],
// a[1][i], a[2][i].
RotationArray rpyToRotationArray(double roll, double pitch, double yaw)
{
    const Eigen::Matrix3d m = rpyToRotationMatrix(roll, pitch, yaw);
    RotationArray a;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            a[r][c] = m(r, c);
    return a;
}

// Takes the four magnitudes from the diagonal and the signs from the off-diagonal entries, then
// appends w, x, y, z to q without clearing it.
void rotationArrayToQuaternion(const RotationArray &m, std::vector<double> &q)
{
    // Rounding can make a diagonal sum slightly negative where the true value is zero, and the
    // square root would then be NaN.
    const auto root = [](double v) { return std::sqrt(std::max(v, 0.0)); };
    double q0 = root((m[0][0] + m[1][1] + m[2][2] + 1.0) / 4.0);
    double q1 = root((m[0][0] - m[1][1] - m[2][2] + 1.0) / 4.0);
    double q2 = root((-m[0][0] + m[1][1] - m[2][2] + 1.0) / 4.0);
    double q3 = root((-m[0][0] - m[1][1] + m[2][2] + 1.0) / 4.0);
    // The largest component is taken as positive and the signs of the others follow from it;
    // m[2][1] - m[1][2], for example, is 4 * q0 * q1. Choosing the largest keeps these products
    // away from zero. A half turn about X has q0 = 0 and q1 = 1, so it goes to the second branch.
    if (q0 >= q1 && q0 >= q2 && q0 >= q3) {
        q1 *= signOf(m[2][1] - m[1][2]);
        q2 *= signOf(m[0][2] - m[2][0]);
        q3 *= signOf(m[1][0] - m[0][1]);
    } else if (q1 >= q0 && q1 >= q2 && q1 >= q3) {
        q0 *= signOf(m[2][1] - m[1][2]);
        q2 *= signOf(m[1][0] + m[0][1]);
        q3 *= signOf(m[0][2] + m[2][0]);
    } else if (q2 >= q0 && q2 >= q1 && q2 >= q3) {
        q0 *= signOf(m[0][2] - m[2][0]);
        q1 *= signOf(m[1][0] + m[0][1]);
        q3 *= signOf(m[2][1] + m[1][2]);
    } else if (q3 >= q0 && q3 >= q1 && q3 >= q2) {
        q0 *= signOf(m[1][0] - m[0][1]);
        q1 *= signOf(m[2][0] + m[0][2]);
        q2 *= signOf(m[2][1] + m[1][2]);
    } else {
        // With ordinary numbers one component is always the largest, so this is reached only when
        // NaN makes the comparisons fail; q is then left as it was.
        return;
    }
    const double r = norm4(q0, q1, q2, q3);
    q.insert(q.end(), {q0 / r, q1 / r, q2 / r, q3 / r});
}

double norm4(double a, double b, double c, double d)
{
    return std::sqrt(a * a + b * b + c * c + d * d);
}

// Zero counts as positive, so multiplying by the result changes a sign but never wipes out a
// component.
double signOf(double v)
{
    return v >= 0.0 ? 1.0 : -1.0;
}

// Works on the first three elements, as do the other vec helpers, so full poses may be passed.
// Input that is too short gives zeros, which look the same as a genuine zero difference.
std::vector<double> vecSub(const std::vector<double> &a, const std::vector<double> &b)
{
    if (a.size() < 3 || b.size() < 3)
        return std::vector<double>(3, 0.0);
    return toVector(position(a) - position(b));
}

std::vector<double> vecDiv(const std::vector<double> &a, double s)
{
    if (a.size() < 3)
        return std::vector<double>(3, 0.0);
    return toVector(position(a) / s);
}

double vecDot(const std::vector<double> &a, const std::vector<double> &b)
{
    if (a.size() < 3 || b.size() < 3)
        return 0.0;
    return position(a).dot(position(b));
}

double vecNorm(const std::vector<double> &a)
{
    if (a.size() < 3)
        return 0.0;
    return position(a).norm();
}

std::vector<double> vecCross(const std::vector<double> &a, const std::vector<double> &b)
{
    if (a.size() < 3 || b.size() < 3)
        return std::vector<double>(3, 0.0);
    return toVector(position(a).cross(position(b)));
}

std::vector<double> crossOfVectors(const std::vector<double> &a, const std::vector<double> &b)
{
    return vecCross(a, b);
}

// Bounds the components of the cross product of two sides, a quantity that grows with the side
// lengths and is not a pure angle. Perpendicular sides of 1 and 0.02 give 0.02 and are not
// collinear. Short input returns false.
bool pointsCollinear(const std::vector<double> &p1, const std::vector<double> &p2, const std::vector<double> &p3)
{
    if (p1.size() < 3 || p2.size() < 3 || p3.size() < 3)
        return false;
    const Eigen::Vector3d n = (position(p2) - position(p1)).cross(position(p3) - position(p1));
    return n.cwiseAbs().maxCoeff() < 0.001;
}

bool circleFromPoints(const std::vector<double> &p1, const std::vector<double> &p2, const std::vector<double> &p3,
                      std::vector<double> &center, double &radius)
{
    if (p1.size() < 3 || p2.size() < 3 || p3.size() < 3)
        return false;
    const Eigen::Vector3d d1 = position(p2) - position(p1);
    const Eigen::Vector3d d2 = position(p3) - position(p1);
    const Eigen::Vector3d nv = (d1 / d1.norm()).cross(d2 / d2.norm());
    // Collinear points give an exact zero; coincident ones a 0/0.
    if (nv.isZero(0.0) || !nv.allFinite())
        return false;
    const Eigen::Vector3d c = circleCentre(position(p1), d1, d2);
    center = toVector(c);
    // Measured from p1; center and radius are left untouched when the method fails.
    radius = (c - position(p1)).norm();
    return true;
}

Path interpolateArc(const std::vector<double> &start, double startOffset, const std::vector<double> &via,
                    const std::vector<double> &end, double endOffset, double step)
{
    if (start.size() != 6 || via.size() != 6 || end.size() != 6)
        return {};
    const Eigen::Vector3d mp1 = position(start), mp2 = position(via), mp3 = position(end);
    const Eigen::Vector3d d12 = mp2 - mp1, d13 = mp3 - mp1;
    const double len12 = d12.norm(), len13 = d13.norm();
    if (len12 < 1e-4 && len13 < 1e-4)
        return {};
    // One chord is too short to define a circle, so the motion falls back to the straight line
    // from start to end. If both chords are short there is no motion left to sample.
    if (len12 < 1e-4 || len13 < 1e-4)
        return interpolateLine(start, startOffset, end, endOffset, step);
    // Dividing by the chord lengths makes this a measure of the angle between them, independent of
    // the arc's size.
    const Eigen::Vector3d nv = (d12 / len12).cross(d13 / len13);
    if (nv.isZero(0.0) || nv.cwiseAbs().sum() < 1e-5)
        return interpolateLine(start, startOffset, end, endOffset, step);

    const Eigen::Vector3d pc = circleCentre(mp1, d12, d13);
    const double r = (pc - mp1).norm();
    // Oriented so that going from start through via to end is a positive turn; the sweep below
    // therefore follows the side on which via lies.
    const Eigen::Vector3d a = (mp2 - mp1).cross(mp3 - mp2).normalized();
    const Eigen::Vector3d n = (mp1 - pc) / r;
    const Eigen::Vector3d o = a.cross(n);
    Eigen::Matrix4d t = Eigen::Matrix4d::Identity();
    t.block<3, 1>(0, 0) = n;
    t.block<3, 1>(0, 1) = o;
    t.block<3, 1>(0, 2) = a;
    t.block<3, 1>(0, 3) = pc;
    // Expresses the end point in the circle's frame, where start is at angle 0. A three-quarter
    // arc reads as 3pi/2 here and not as -pi/2.
    const Eigen::Vector4d e = t.inverse() * Eigen::Vector4d(mp3[0], mp3[1], mp3[2], 1.0);
    const double sweep = circleAngle(e[0], e[1]);
    if (detail::tooManyPoints(0.0, sweep, step))
        return {};

    const std::vector<double> q1 = rpyToQuaternion({start[3], start[4], start[5]});
    const std::vector<double> q2 = rpyToQuaternion({end[3], end[4], end[5]});
    Path points;
    // s is an angle in radians about the centre, and s / sweep drives the slerp, so orientation
    // changes in proportion to the arc travelled.
    for (double s = 0.0; s < sweep;) {
        const Eigen::Vector4d p = t * Eigen::Vector4d(r * std::cos(s), r * std::sin(s), 0.0, 1.0);
        points.push_back(poseOf(p.head<3>(), quaternionToRpy(quaternionSlerp(q1, q2, s / sweep))));
        if (!advance(s, step))
            return {};
    }
    return points;
}

bool arcMiddlePose(const std::vector<double> &p1, const std::vector<double> &p2, const std::vector<double> &p3,
                   int mode, std::vector<double> &out)
{
    CircleFrame circle;
    if (!circle.build(p1, p2, p3))
        return false;
    const double theta2 = circle.angleOf(p2);
    const double theta3 = circle.angleOf(p3);
    const double phi = theta2 > theta3 ? theta3 / 2.0 : theta3 / 2.0 + kPi;
    const Eigen::Vector3d pos = circle.positionAt(phi);
    out.insert(out.end(), {pos[0], pos[1], pos[2]});
    std::vector<double> rpy;
    // Mode 1 blends halfway between the orientations of p1 and p3, while mode 0 works from p1's
    // orientation and the angle phi, without looking at p3's.
    if (mode == 1)
        rpy = slerpedOrientation(p1, p3, 0.5);
    else if (mode == 0)
        rpy = circle.turnedOrientation(p1, phi);
    else
        return false;
    out.insert(out.end(), rpy.begin(), rpy.end());
    return true;
}

bool arcByFraction(const std::vector<double> &p1, const std::vector<double> &p2, const std::vector<double> &p3,
                   int mode, double fraction, std::vector<std::vector<double>> &out)
{
    // The negated form also rejects NaN, which would pass a plain test for being below 0 or above
    // 1.
    if (!(fraction >= 0.0 && fraction <= 1.0))
        return false;
    CircleFrame circle;
    if (!circle.build(p1, p2, p3))
        return false;
    const double theta2 = circle.angleOf(p2);
    const double theta3 = circle.angleOf(p3);
    // The fraction refers to the whole circle, not to the arc from p1 to p3, so 0.25 is a quarter
    // turn from p1 wherever p3 lies.
    double phi = kTwoPi * fraction;
    double middle, endAngle;
    if (theta2 > theta3) {
        phi = -phi;
        middle = phi > theta2 - kTwoPi ? phi / 2.0 + kTwoPi : theta2;
        endAngle = phi + kTwoPi;
    } else {
        // An arc that ends at or before p2 gets its own midpoint; a longer one passes through p2
        // itself. With p2 at pi/2, fraction 0.125 gives middle pi/8 and end pi/4, while 0.5 gives
        // middle pi/2 and end pi.
        middle = phi <= theta2 ? phi / 2.0 : theta2;
        endAngle = phi;
    }

    out.clear();
    out.push_back(p1);
    // Exact comparison works here because middle is a plain copy of theta2 when p2 is to be used;
    // p2 then goes out unchanged, with its own orientation.
    if (middle != theta2) {
        std::vector<double> rpy;
        if (mode == 1)
            rpy = slerpedOrientation(p1, p2, middle / theta2);
        else if (mode == 0)
            rpy = circle.turnedOrientation(p1, middle);
        else
            return false;
        out.push_back(poseOf(circle.positionAt(middle), rpy));
    } else {
        out.push_back(p2);
    }

    std::vector<double> rpy;
    if (mode == 1) {
        double f = middle / theta3;
        if (f > 1.0)
            f = (kTwoPi - middle) / (kTwoPi - theta3);
        rpy = slerpedOrientation(p1, p3, f);
    } else if (mode == 0) {
        rpy = circle.turnedOrientation(p1, endAngle);
    } else {
        return false;
    }
    out.push_back(poseOf(circle.positionAt(endAngle), rpy));
    return true;
}

// Produces positions of three numbers, without orientation, on a curve that begins at start and
// winds around center while radius and height grow in proportion to the angle. A bad size or axis
// gives an empty result.
std::vector<std::vector<double>> interpolateSpiral(const std::vector<double> &start, const std::vector<double> &center,
                                                   int axis, double totalAngle, double radiusPerTurn,
                                                   double heightPerTurn, double stepAngle)
{
    if (start.size() != 6 || center.size() != 6)
        return {};
    std::vector<double> p3 = center;
    switch (axis) {
    // A helper point beside the centre fixes the plane of the turn together with start. The axis
    // argument only chooses in which two coordinates the helper is displaced.
    case 0: p3[0] += 0.02; p3[1] += 0.02; break;
    case 1: p3[1] += 0.02; p3[2] += 0.02; break;
    case 2: p3[2] += 0.02; p3[0] += 0.02; break;
    default: return {};
    }
    if (pointsCollinear(start, center, p3))
        p3[axis] += 0.01;

    const Eigen::Vector3d c = position(center);
    // Start lies on the frame's X axis, at angle 0. It must differ from center, since this
    // direction cannot be formed otherwise.
    const Eigen::Vector3d n = (position(start) - c).normalized();
    const Eigen::Vector3d w = position(p3) - c;
    const Eigen::Vector3d a = n.cross(w).normalized();
    const Eigen::Vector3d o = a.cross(n).normalized();
    Eigen::Matrix3d p2_rotation;
    p2_rotation.col(0) = n;
    p2_rotation.col(1) = o;
    p2_rotation.col(2) = a;

    const double r0 = (c - position(start)).norm();
    const double kr = radiusPerTurn / kTwoPi;
    const double kh = heightPerTurn / kTwoPi;
    // The angle sets the direction while s sets radius and height. With r0 = 1, 0.5 of radius and
    // 0.2 of height per turn, s = pi gives radius 1.25 and height 0.1.
    const auto pointAt = [&](double angle, double s) {
        const double radius = r0 + kr * s;
        return toVector(p2_rotation * Eigen::Vector3d(radius * std::cos(angle), radius * std::sin(angle), kh * s) + c);
    };

    if (detail::tooManyPoints(0.0, totalAngle, stepAngle))
        return {};
    std::vector<std::vector<double>> points;
    for (double s = 0.0; s < totalAngle;) {
        points.push_back(pointAt(s, s));
        if (!advance(s, stepAngle))
            return {};
    }
    // Closes the path at totalAngle itself when stepAngle does not divide it: a total of 1.0 with
    // steps of 0.4 gives 0, 0.4, 0.8 and 1.0.
    points.push_back(pointAt(std::abs(totalAngle), totalAngle));
    return points;
}

}  // namespace robot_math
}  // namespace kovo
