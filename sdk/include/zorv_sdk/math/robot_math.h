#pragma once

// Local robot math: pose arithmetic, rotation conversions, frames,
// kinematics, paths and calibration fits.
//
// Conventions used throughout:
//  - pose: 6 doubles [x, y, z, roll, pitch, yaw], rotation Rz(yaw)*Ry(pitch)*Rx(roll),
//    mapping a point of its own frame to the reference frame (p_ref = R*p + t);
//  - quaternion vector: 4 doubles [w, x, y, z];
//  - wrench: 6 doubles [fx, fy, fz, mx, my, mz];
//  - angles in radians; positions in the caller's unit.
// Every function is pure, never throws and never logs. An argument of the
// wrong length gives a zero-filled result of the result's length, 0, an empty
// list, false or a negative code, as documented per function.
//
// Nothing here is exported from a library: every library that needs these
// functions carries its own copy, so all declarations are hidden, and the
// header is not installed with the SDK's public headers.

#include <array>
#include <cmath>
#include <vector>

#include <Eigen/Core>
#include <Eigen/Geometry>
#include <Eigen/SVD>

#if defined(__GNUC__)
#pragma GCC visibility push(hidden)
#endif

namespace kovo {
namespace robot_math {

using Pose = std::vector<double>;
using Path = std::vector<std::vector<double>>;
/// 3x3 matrix as a plain array, row by row.
using RotationArray = std::array<std::array<double, 3>, 3>;

constexpr double kPi = 3.14159265358979323846;

namespace detail {

/// The first three values of a pose or point; the caller checks the length.
inline Eigen::Vector3d position(const std::vector<double> &v)
{
    return Eigen::Vector3d(v[0], v[1], v[2]);
}

/// Advances s by step; false when the step would not move it (zero, negative,
/// NaN, or too small for s), so that sampling loops always end.
inline bool advance(double &s, double step)
{
    const double next = s + step;
    if (!(next > s))
        return false;
    s = next;
    return true;
}

/// Most points a sampled path may hold: far above any real path (a metre at a
/// micrometre's step), low enough that a huge range or a tiny step is refused
/// instead of allocating without end.
constexpr double kMaxPathPoints = 1e6;

/// True when sampling from `from` to `to` every `step` would give more than
/// kMaxPathPoints points. A step that does not advance is left to advance().
inline bool tooManyPoints(double from, double to, double step)
{
    return (to - from) / step >= kMaxPathPoints;
}

/// Orthonormal factor of the polar decomposition of m, from a full SVD, with
/// the sign fix on the first singular direction. Equals m for a proper
/// rotation; for an improper one (determinant -1) it is the proper rotation
/// this decomposition yields, which is what left-handed frames are turned into.
inline Eigen::Matrix3d polarRotation(const Eigen::Matrix3d &m)
{
    Eigen::JacobiSVD<Eigen::Matrix3d> svd(m, Eigen::ComputeFullU | Eigen::ComputeFullV);
    const double x = (svd.matrixU() * svd.matrixV().transpose()).determinant();
    Eigen::Matrix3d u = svd.matrixU();
    u.col(0) /= x;
    return u * svd.matrixV().transpose();
}

/// Normalised AngleAxis(yaw, Z) * AngleAxis(pitch, Y) * AngleAxis(roll, X).
inline Eigen::Quaterniond rpyQuaternion(double roll, double pitch, double yaw)
{
    Eigen::Quaterniond q = Eigen::Quaterniond(Eigen::AngleAxisd(yaw, Eigen::Vector3d::UnitZ())) *
                           Eigen::Quaterniond(Eigen::AngleAxisd(pitch, Eigen::Vector3d::UnitY())) *
                           Eigen::Quaterniond(Eigen::AngleAxisd(roll, Eigen::Vector3d::UnitX()));
    q.normalize();
    return q;
}

}  // namespace detail

// ---- Rotations and pose arithmetic ------------------------------------------

/// Rotation matrix Rz(yaw) * Ry(pitch) * Rx(roll).
Eigen::Matrix3d rpyToRotationMatrix(double roll, double pitch, double yaw);

/// [roll, pitch, yaw] of a rotation matrix; roll and yaw in [-pi, pi], pitch in
/// [-pi/2, pi/2]. In gimbal lock (|pitch| > pi/2 - 1e-12) roll is 0.
inline Eigen::Vector3d rotationMatrixToRpy(const Eigen::Matrix3d &r)
{
    constexpr double kGimbalLimit = kPi / 2.0 - 1e-12;
    const double pitch = std::atan2(-r(2, 0), std::sqrt(r(0, 0) * r(0, 0) + r(1, 0) * r(1, 0)));
    if (std::abs(pitch) > kGimbalLimit)
        return Eigen::Vector3d(0.0, pitch, std::atan2(-r(0, 1), r(1, 1)));
    return Eigen::Vector3d(std::atan2(r(2, 1), r(2, 2)), pitch, std::atan2(r(1, 0), r(0, 0)));
}

/// Unit quaternion [w, x, y, z] of [roll, pitch, yaw]; four zeros unless rpy
/// holds 3 values.
std::vector<double> rpyToQuaternion(const std::vector<double> &rpy);

/// Roll, pitch and yaw of q, through the unit-quaternion matrix formula
/// applied to q as given (not normalised first).
inline void quaternionToRpyAngles(const Eigen::Quaterniond &q, double &roll, double &pitch, double &yaw)
{
    const Eigen::Vector3d rpy = rotationMatrixToRpy(q.toRotationMatrix());
    roll = rpy[0];
    pitch = rpy[1];
    yaw = rpy[2];
}

/// [roll, pitch, yaw] of a quaternion [w, x, y, z] taken as given; three zeros
/// unless q holds 4 values.
std::vector<double> quaternionToRpy(const std::vector<double> &q);

/// Spherical interpolation from q0 (t = 0) to q1 (t = 1), along the shorter
/// arc; t is not clamped. The result is normalised. Four zeros when either
/// vector holds fewer than 4 values.
inline std::vector<double> quaternionSlerp(const std::vector<double> &q0, const std::vector<double> &q1,
                                           double t)
{
    // The threshold is a single-precision constant on purpose.
    constexpr double kLinearThreshold = static_cast<double>(0.99995f);
    if (q0.size() < 4 || q1.size() < 4)
        return std::vector<double>(4, 0.0);
    Eigen::Vector4d start_q(q0[0], q0[1], q0[2], q0[3]);
    Eigen::Vector4d end_q(q1[0], q1[1], q1[2], q1[3]);
    double d = start_q.dot(end_q);
    if (d < 0.0) {
        end_q = -end_q;
        d = -d;
    }
    double k0 = 1.0 - t;
    double k1 = t;
    if (!(d > kLinearThreshold)) {
        const double s = std::sqrt(1.0 - d * d);
        const double theta = std::atan2(s, d);
        k0 = std::sin((1.0 - t) * theta) / s;
        k1 = std::sin(t * theta) / s;
    }
    const Eigen::Vector4d lerp_q = (k0 * start_q + k1 * end_q).normalized();
    return {lerp_q[0], lerp_q[1], lerp_q[2], lerp_q[3]};
}

/// Rigid transform of a pose. A vector that does not hold 6 values gives the
/// identity transform.
inline Eigen::Isometry3d poseToIsometry(const std::vector<double> &pose)
{
    Eigen::Isometry3d t = Eigen::Isometry3d::Identity();
    if (pose.size() != 6)
        return t;
    t.linear() = detail::rpyQuaternion(pose[3], pose[4], pose[5]).toRotationMatrix();
    t.translation() = detail::position(pose);
    return t;
}

/// Pose of a transform. The rotation is the orthonormal factor of the linear
/// part (see detail::polarRotation), so a left-handed or scaled linear part
/// still gives a proper rotation.
inline std::vector<double> isometryToPose(const Eigen::Isometry3d &t)
{
    std::vector<double> pose(6, 0.0);
    pose[0] = t.translation()[0];
    pose[1] = t.translation()[1];
    pose[2] = t.translation()[2];
    const Eigen::Quaterniond q(detail::polarRotation(t.linear()));
    quaternionToRpyAngles(q, pose[3], pose[4], pose[5]);
    return pose;
}

/// Inverse of a pose; six zeros unless it holds 6 values.
std::vector<double> poseInverse(const std::vector<double> &pose);

/// Composition from * delta (t = t_from + R_from * t_delta, R = R_from * R_delta);
/// six zeros unless both hold 6 values.
std::vector<double> poseTrans(const std::vector<double> &from, const std::vector<double> &delta);

/// [a.xyz - b.xyz, rpy(Ra * Rb^T)]: plain position difference, relative
/// rotation; six zeros unless both hold 6 values.
std::vector<double> poseSub(const std::vector<double> &a, const std::vector<double> &b);

/// Euclidean distance of the two positions (orientations ignored); 0 unless
/// both hold 6 values.
double poseDistance(const std::vector<double> &a, const std::vector<double> &b);

/// Wrench of frame a expressed in the orientation of frame b, T_b_a being the
/// pose of a in b. Force and torque are only rotated: no lever-arm term. Six
/// zeros unless both hold 6 values.
std::vector<double> rotateWrench(const std::vector<double> &T_b_a, const std::vector<double> &wrench);

// ---- Frames, kinematics and straight paths ----------------------------------

/// Frame from three taught points (positions of three 6-value poses): origin
/// p0, first axis towards p1, first plane through p2. method 0..5 picks the
/// axis order (0: X along p0->p1, Y towards p2, Z normal; odd methods are
/// left-handed and get the proper rotation of isometryToPose). Returns false,
/// frame untouched, for a bad list, coincident or collinear points or a method
/// outside 0..5.
bool calibrateCoordinate(const std::vector<std::vector<double>> &points, int method,
                         std::vector<double> &frame);

/// Turns the frame of pose so that one axis follows the direction V_in_a
/// (given in the pose's reference frame); the position is kept.
/// mode 1: Y along the direction, X as close to the old X as possible.
/// mode 2: Z kept, X turned towards the direction (the pose is returned
/// unchanged when the direction is parallel to Z).
/// Any other mode: an empty vector.
std::vector<double> getTaskFrame(const std::vector<double> &pose, const Eigen::Vector3d &V_in_a, int mode);

/// Forward kinematics in the modified DH convention: joint i contributes
/// Rx(alpha_i) * Tx(a_i) * Tz(d_i) * Rz(theta_i + q_i). dh and dh_comp hold
/// four rows (alpha, a, d, theta offset) of at least index + 1 values; an empty
/// dh_comp means no compensation. index k >= 0 gives the frame of joint k, -1
/// all joints followed by tool (six zeros when tool is not 6 long).
/// Returns 0; -1 (q or dh empty), -2 (not four rows, or rows too short),
/// -4 (index out of range), leaving pose untouched on failure.
int forwardKinematicsDh(std::vector<double> &pose, const std::vector<double> &q, const std::vector<double> &tool,
                        const std::vector<std::vector<double>> &dh,
                        const std::vector<std::vector<double>> &dh_comp, int index);

/// Poses along the straight line start->end, one every step of distance from
/// startOffset while below L - endOffset, then one at L - endOffset; the
/// orientation is slerped. Empty when a pose is not 6 long, when step does
/// not advance (zero, negative or too small) or when the path would hold more
/// than detail::kMaxPathPoints poses. A line of zero length gives the end pose
/// alone.
Path interpolateLine(const std::vector<double> &start, double startOffset, const std::vector<double> &end,
                     double endOffset, double step);

// ---- Pose utilities ---------------------------------------------------------

/// [a.xyz + b.xyz, rotation qa * qb]; six zeros unless both hold 6 values.
std::vector<double> poseAdd(const std::vector<double> &a, const std::vector<double> &b);

/// Positions and quaternions (q or -q) approximately equal in Eigen's
/// isApprox sense with precision eps; false unless both hold 6 values.
bool poseEqual(const std::vector<double> &a, const std::vector<double> &b, double eps);

/// Angle in [0, pi] of the relative rotation Ra * Rb^-1; 0 unless both hold 6 values.
double poseAngleDistance(const std::vector<double> &a, const std::vector<double> &b);

/// Angle between axis k (0 X, 1 Y, 2 Z) of the two poses; 0 for bad lengths or k.
double poseAxisAngle(const std::vector<double> &a, const std::vector<double> &b, int k);

/// Angle between two vectors, in [0, pi].
double vectorAngle(const Eigen::Vector3d &a, const Eigen::Vector3d &b);

/// Pose between a (t = 0) and b (t = 1): linear position, slerped orientation.
/// t < 0 gives a, t > 1 gives b unchanged; empty unless both hold 6 values.
std::vector<double> interpolatePose(const std::vector<double> &a, const std::vector<double> &b, double t);

/// Wrench of frame a expressed in frame b, with the lever-arm term of the
/// translation of T_b_a; six zeros unless both hold 6 values.
std::vector<double> transformWrench(const std::vector<double> &T_b_a, const std::vector<double> &wrench);

/// Moves pose by [v_b, w_b] given in the base frame: position + v_b, and the
/// rotation vector w_b applied about the base axes. Six zeros unless both hold 6.
std::vector<double> poseMoveInBase(const std::vector<double> &pose, const std::vector<double> &motion);

/// tar's position with tar's Z axis, X normal to ref's Y axis and to that Z.
/// Six zeros unless both hold 6 values.
std::vector<double> alignToReferenceFrame(const std::vector<double> &tar, const std::vector<double> &ref);

/// Pose of a 4x4 matrix given row by row; six zeros unless 16 values.
std::vector<double> matrixToPose(const std::vector<double> &m);

/// 4x4 matrix of a pose, row by row (16 values).
std::vector<double> poseToMatrix(const std::vector<double> &pose);

/// [roll, pitch, yaw] of axisAngleToRotationMatrix(axis, angle).
std::vector<double> axisAngleToRpy(const Eigen::Vector3d &eigen_axis, double angle);

/// Rodrigues rotation. An angle below 1e-10 turns the axis into X; an angle of
/// exactly 0 takes the length of the given axis vector; below 1e-6 the
/// identity.
Eigen::Matrix3d axisAngleToRotationMatrix(const Eigen::Vector3d &axis, double angle);

/// rpyToRotationMatrix as a plain array.
RotationArray rpyToRotationArray(double roll, double pitch, double yaw);

/// Appends the unit quaternion w, x, y, z of a rotation array to q (nothing
/// for non-finite input).
void rotationArrayToQuaternion(const RotationArray &m, std::vector<double> &q);

double norm4(double a, double b, double c, double d);

/// 1 for values >= 0, else -1.
double signOf(double v);

// 3-vector helpers: they read the first three values; an argument with fewer
// gives three zeros (or 0, or false).
std::vector<double> vecSub(const std::vector<double> &a, const std::vector<double> &b);
std::vector<double> vecDiv(const std::vector<double> &a, double s);
double vecDot(const std::vector<double> &a, const std::vector<double> &b);
double vecNorm(const std::vector<double> &a);
std::vector<double> vecCross(const std::vector<double> &a, const std::vector<double> &b);
std::vector<double> crossOfVectors(const std::vector<double> &a, const std::vector<double> &b);
/// True when every component of (p2 - p1) x (p3 - p1) is below 0.001 in magnitude.
bool pointsCollinear(const std::vector<double> &p1, const std::vector<double> &p2, const std::vector<double> &p3);

// ---- Arcs and spirals -------------------------------------------------------

/// Circle through three points (first three values of each): center (resized
/// to 3) and radius. False for collinear or coincident points.
bool circleFromPoints(const std::vector<double> &p1, const std::vector<double> &p2, const std::vector<double> &p3,
                      std::vector<double> &center, double &radius);

/// Poses on the circle through the positions of start, via and end, every
/// step radians from start, up to (not including) end; orientation slerped
/// from start to end. Degenerate circles fall back to interpolateLine. Empty
/// for bad lengths, all points together, a step that does not advance, or
/// more than detail::kMaxPathPoints poses.
Path interpolateArc(const std::vector<double> &start, double startOffset, const std::vector<double> &via,
                    const std::vector<double> &end, double endOffset, double step);

/// Appends the pose (position, then rpy) halfway along the part of the circle
/// p1, p2, p3 that runs from p3 back to p1. mode 1: orientation slerped
/// halfway from p1 to p3; mode 0: p1's orientation turned with the circle.
/// False for bad lengths, no circle, or another mode (then after the position).
bool arcMiddlePose(const std::vector<double> &p1, const std::vector<double> &p2, const std::vector<double> &p3,
                   int mode, std::vector<double> &out);

/// Start, middle and end poses of the arc from p1 that covers fraction
/// (0..1) of the full circle through p1, p2, p3. out is cleared first.
bool arcByFraction(const std::vector<double> &p1, const std::vector<double> &p2, const std::vector<double> &p3,
                   int mode, double fraction, std::vector<std::vector<double>> &out);

/// Points of a spiral starting at start's position around center, turning
/// about an axis picked by axis (0, 1, 2), its radius growing by radiusPerTurn
/// and its height by heightPerTurn per turn, one point every stepAngle, then
/// one at totalAngle. Empty for bad lengths or axis, a step that does not
/// advance, or more than detail::kMaxPathPoints points.
std::vector<std::vector<double>> interpolateSpiral(const std::vector<double> &start, const std::vector<double> &center,
                                                   int axis, double totalAngle, double radiusPerTurn,
                                                   double heightPerTurn, double stepAngle);

// ---- Planes, boxes, mass properties, fits -----------------------------------

/// Plane [a, b, c, d] (a*x + b*y + c*z + d = 0) normal to the pose's Z axis,
/// offset along +Z from the position, with its normal along -Z. Four zeros
/// unless the pose holds 6 values.
std::vector<double> planeFromPose(const std::vector<double> &pose, double offset);

/// Pose whose Z axis is n and whose origin lies at the signed distance
/// (side ? 1 : -1)*(a + b) from the base origin along n.
std::vector<double> poseFromPlane(const Eigen::Vector3d &n, double a, double b, bool side);

/// Copy of v with (side ? -1 : 1)*(a + b) appended.
std::vector<double> offsetPlane(const std::vector<double> &v, double a, double b, bool side);

/// Six planes of the box of edge lengths size (3) along the pose's axes,
/// centred on its position; values are <= 0 inside. The fourth column of
/// planes must be zero on entry. Nothing changes unless pose holds 6 and size 3 values.
void boxPlanes(const std::vector<double> &pose, const std::vector<double> &size, double planes[6][4]);

/// a*x + b*y + c*z + d of a point (0 when it holds fewer than 3 values).
double planeValue(const double plane[4], const std::vector<double> &point);

/// 1 inside or on the boundary of the box, -1 outside (or for a short point).
int pointInBox(const double planes[6][4], const std::vector<double> &point);

/// Mass-weighted centre of two bodies; zero when the total mass is not positive.
std::array<double, 3> combineCentreOfMass(double m1, const std::array<double, 3> &c1, double m2,
                                          const std::array<double, 3> &c2);

/// Inertia (column by column) of end effector and load together, about the
/// combined centre c_total; each body's inertia is about its own centre of
/// mass, all centres in one frame. Nine zeros when m_total is 0.
std::array<double, 9> combineInertia(double m_ee, const std::array<double, 3> &c_ee, const std::array<double, 9> &I_ee,
                                     double m_load, const std::array<double, 3> &c_load,
                                     const std::array<double, 9> &I_load, double m_total,
                                     const std::array<double, 3> &c_total);

/// Cross-product matrix: skewMatrix(a) * b == a x b.
Eigen::Matrix3d skewMatrix(const Eigen::Vector3d &v);

/// Least-squares plane x . X + plane[3] = 0 (plane[3] = +-1) with its normal
/// on the side of p. plane is resized to 4. False for fewer than 3 points, a
/// point or p not 3 long, or a mean residual above 0.5. Planes through the
/// origin cannot be fitted this way.
bool fitPlane(const std::vector<std::vector<double>> &points, const std::vector<double> &p,
              std::vector<double> &plane);

/// Unit normal of the best plane through the points (first three values of
/// each), pointing away from the origin side of their centroid. Zero for no
/// points or a point with fewer than 3 values.
Eigen::Vector3d fitPlaneNormal(const std::vector<std::vector<double>> &points);

/// Levelling correction [0, 0, scale*dz, scale*rx, scale*ry, scale*rz] from
/// heights read at equal angles on a circle of the given radius. False (out
/// untouched) for 3 readings or fewer, a null argument or a failed fit.
bool levelFromRingReadings(const std::vector<double> &readings, const double *reference, const double *radius,
                           const double *scale, std::vector<double> &out);

/// Tool point (flange coordinates) from flange poses whose tool tip touched
/// one plane through planePoints. tcp takes 3 values; stats gets the mean and
/// RMS of |residual| and the largest |residual| appended. Returns 0; -1 for 2
/// plane points or fewer, -2 for 3 poses or fewer, -3 for a pose not 6 long,
/// -4 when no plane normal can be fitted.
int calibrateTcpOnPlane(std::vector<double> &tcp, std::vector<double> &stats,
                        const std::vector<std::vector<double>> &planePoints,
                        const std::vector<std::vector<double>> &poses);

/// One touch observation: the flange rotation (rotation vector) and position.
struct ToolPointEstimator
{
    Eigen::Vector3d rotation_vector;
    Eigen::Vector3d position;

    explicit ToolPointEstimator(const Eigen::Isometry3d &flange);
    /// touch - (R * tcp + position)
    Eigen::Vector3d residual(const Eigen::Vector3d &tcp, const Eigen::Vector3d &touch) const;
};

struct ToolPointResult
{
    Eigen::Vector3d tool_point = Eigen::Vector3d::Zero();   ///< flange coordinates
    Eigen::Vector3d touch_point = Eigen::Vector3d::Zero();  ///< base coordinates
    double cost = 0.0;  ///< half the sum of squared residuals, per residual
    bool converged = false;
};

/// Least-squares tool and touch point from flange transforms that all put the
/// tool tip on one fixed point. Where the data leave them undetermined, the
/// solution closest to the guesses is taken.
ToolPointResult solveToolPoint(const std::vector<Eigen::Isometry3d> &flanges, const Eigen::Vector3d &tcpGuess,
                               const Eigen::Vector3d &touchGuess);

/// solveToolPoint from flange poses, zero guesses; tcp takes the tool point.
/// False (tcp untouched) for no poses, a pose not 6 long or a non-finite result.
bool calibrateTcpByTouch(const std::vector<std::vector<double>> &toolPoses, std::vector<double> &tcp);

/// Piecewise-linear soft/hard degree (0..1) to stiffness gain; values outside
/// 0..1 give 0. Two identical rows of n values.
std::vector<std::vector<double>> softHardDegreeToKp(const std::vector<double> &degrees);

}  // namespace robot_math
}  // namespace kovo

#if defined(__GNUC__)
#pragma GCC visibility pop
#endif
