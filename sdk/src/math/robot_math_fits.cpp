// Planes, boxes, mass properties, least-squares fits and tool-point
// calibrations.

#include <limits>

#include <Eigen/Cholesky>
#include <Eigen/Eigenvalues>
#include <Eigen/QR>

#include "zorv_sdk/math/robot_math.h"

namespace kovo {
namespace robot_math {

using detail::position;

namespace {

Eigen::Vector3d toEigen(const std::array<double, 3> &v)
{
    return Eigen::Vector3d(v[0], v[1], v[2]);
}

// Returns a matrix by value, so nothing refers to m afterwards. combineInertia writes its result
// through the same column-wise layout.
Eigen::Matrix3d toEigen(const std::array<double, 9> &m)
{
    return Eigen::Map<const Eigen::Matrix3d>(m.data());  // column by column
}

Eigen::Matrix3d rotationOfVector(const Eigen::Vector3d &rotation_vector)
{
    const double angle = rotation_vector.norm();
    // A zero vector has no axis, and dividing by its length would fill the matrix with NaN.
    if (angle == 0.0)
        return Eigen::Matrix3d::Identity();
    return Eigen::AngleAxisd(angle, rotation_vector / angle).toRotationMatrix();
}

}  // namespace

// Gives (-z, z . t + offset) for the pose's Z axis z and origin t, so planeValue is zero at
// distance offset from the origin along Z and negative beyond it. An unrotated pose at height 2
// with offset 0.5 gives (0, 0, -1, 2.5).
std::vector<double> planeFromPose(const std::vector<double> &pose, double offset)
{
    if (pose.size() != 6)
        return std::vector<double>(4, 0.0);
    const Eigen::Isometry3d t = poseToIsometry(pose);
    const Eigen::Vector3d z = detail::polarRotation(t.linear()).col(2);
    return {-z[0], -z[1], -z[2], z.dot(t.translation()) + offset};
}

// Puts the origin at distance a + b from zero along n, or against n when side is false, with Z
// along n. The length of n cancels out of the position, but n must not be zero because its length
// is a divisor.
std::vector<double> poseFromPlane(const Eigen::Vector3d &n, double a, double b, bool side)
{
    const double k = (side ? 1.0 : -1.0) * (a + b) / n.norm();
    const Eigen::Vector3d origin = k * n;
    const Eigen::Vector3d oz = n;
    Eigen::Vector3d oy = oz.cross(Eigen::Vector3d::UnitX());
    // An n parallel to X makes the cross product vanish, so Y serves as the helper instead. For n
    // = (1, 0, 0) the new axes are then X = (0, 1, 0), Y = (0, 0, 1) and Z = n.
    if (oy.cwiseAbs().maxCoeff() <= 1e-12)
        oy = oz.cross(Eigen::Vector3d::UnitY());
    const Eigen::Vector3d ox = oy.cross(oz);
    Eigen::Isometry3d t = Eigen::Isometry3d::Identity();
    t.linear().col(0) = ox.normalized();
    t.linear().col(1) = oy.normalized();
    t.linear().col(2) = oz.normalized();
    t.translation() = origin;
    return isometryToPose(t);
}

// Appends the constant term to a normal. The sign is opposite to the one in poseFromPlane, so for
// a unit normal and equal arguments the plane contains the origin which that method returns.
std::vector<double> offsetPlane(const std::vector<double> &v, double a, double b, bool side)
{
    std::vector<double> res = v;
    res.push_back((side ? -1.0 : 1.0) * (a + b));
    return res;
}

void boxPlanes(const std::vector<double> &pose, const std::vector<double> &size, double planes[6][4])
{
    if (pose.size() != 6 || size.size() != 3)
        return;
    const RotationArray r = rpyToRotationArray(pose[3], pose[4], pose[5]);
    for (int i = 0; i < 3; ++i) {
        double along = 0.0;  // e_i . p
        for (int j = 0; j < 3; ++j) {
            // Column i of the rotation is the box's axis i. Plane i faces against that axis and
            // plane i + 3 along it, so both normals point out of the box.
            planes[i][j] = -r[j][i];
            planes[i + 3][j] = r[j][i];
            along += r[j][i] * pose[j];
        }
        planes[i][3] += along;
        planes[i + 3][3] = -planes[i][3];
    }
    // With outward normals, subtracting half the edge length moves each face outwards from the
    // centre. Planes k and k + 3 share an axis, hence the k % 3.
    for (int k = 0; k < 6; ++k)
        planes[k][3] -= size[k % 3] / 2.0;
}

// The sign tells the side of the plane, and the value is a distance only when the normal has unit
// length. Elements past the third are ignored, so a full pose may be passed; a short point gives
// 0.0, as if it lay on the plane.
double planeValue(const double plane[4], const std::vector<double> &point)
{
    if (point.size() < 3)
        return 0.0;
    return plane[0] * point[0] + plane[1] * point[1] + plane[2] * point[2] + plane[3];
}

// Expects outward normals as laid out by boxPlanes. The result is 1 or -1 and never 0, so it must
// not be used directly as a truth value.
int pointInBox(const double planes[6][4], const std::vector<double> &point)
{
    // Tested before the loop because planeValue would answer 0.0 for a short point, which counts
    // as inside.
    if (point.size() < 3)
        return -1;
    for (int k = 0; k < 6; ++k) {
        const double dist = planeValue(planes[k], point);
        // The strict comparison lets points exactly on a face count as inside.
        if (dist > 0.0)
            return -1;
    }
    return 1;
}

std::array<double, 3> combineCentreOfMass(double m1, const std::array<double, 3> &c1, double m2,
                                          const std::array<double, 3> &c2)
{
    const double m = m1 + m2;
    // Written as a negated comparison so that a NaN mass is turned away along with zero and
    // negative totals. Masses 1 and 3 at x = 0 and x = 0.4 give x = 0.3.
    if (!(m > 0.0))
        return {0.0, 0.0, 0.0};
    return {(m1 * c1[0] + m2 * c2[0]) / m, (m1 * c1[1] + m2 * c2[1]) / m, (m1 * c1[2] + m2 * c2[2]) / m};
}

// Expects each inertia about its own body's centre of mass, with the axes of both bodies parallel.
// m_total and c_total are taken as given, so they must agree with the separate masses, as
// combineCentreOfMass computes the centre.
std::array<double, 9> combineInertia(double m_ee, const std::array<double, 3> &c_ee, const std::array<double, 9> &I_ee,
                                     double m_load, const std::array<double, 3> &c_load,
                                     const std::array<double, 9> &I_load, double m_total,
                                     const std::array<double, 3> &c_total)
{
    std::array<double, 9> result{};
    if (m_total == 0.0)
        return result;
    // A body without mass contributes nothing, whatever its inertia array holds.
    const Eigen::Matrix3d inertia_ee = m_ee == 0.0 ? Eigen::Matrix3d::Zero() : toEigen(I_ee);
    const Eigen::Matrix3d inertia_load = m_load == 0.0 ? Eigen::Matrix3d::Zero() : toEigen(I_load);
    const Eigen::Matrix3d s_ee = skewMatrix(toEigen(c_ee));
    const Eigen::Matrix3d s_load = skewMatrix(toEigen(c_load));
    const Eigen::Matrix3d s_total = skewMatrix(toEigen(c_total));
    // Each body to the flange origin, then the sum back to the common centre.
    const Eigen::Matrix3d inertia_ee_flange = inertia_ee - m_ee * s_ee * s_ee;
    // This is the parallel axis theorem, since -S * S equals |c|^2 * I - c * c^T. A mass of 2 at
    // (0, 0, 0.1) adds 0.02 about X and Y and nothing about Z.
    const Eigen::Matrix3d inertia_load_flange = inertia_load - m_load * s_load * s_load;
    const Eigen::Matrix3d inertia_total_flange = inertia_ee_flange + inertia_load_flange;
    // The sign is reversed because the shift now goes towards the centre of mass, where inertia is
    // smallest.
    const Eigen::Matrix3d I_total = inertia_total_flange + m_total * s_total * s_total;
    Eigen::Map<Eigen::Matrix3d>(result.data()) = I_total;
    return result;
}

// Multiplying the result by a vector w gives the cross product v x w.
Eigen::Matrix3d skewMatrix(const Eigen::Vector3d &v)
{
    Eigen::Matrix3d input_hat;
    input_hat << 0.0, -v[2], v[1],
                 v[2], 0.0, -v[0],
                 -v[1], v[0], 0.0;
    return input_hat;
}

// Solves x . q = -1 over the points in the least-squares sense, so the form assumes a plane that
// misses the origin. The four numbers satisfy x . q + d = 0, and the normal is not scaled to unit
// length.
bool fitPlane(const std::vector<std::vector<double>> &points, const std::vector<double> &p,
              std::vector<double> &plane)
{
    if (points.size() < 3 || p.size() != 3)
        return false;
    for (const auto &point : points)
        if (point.size() != 3)
            return false;
    const Eigen::Index count = static_cast<Eigen::Index>(points.size());
    Eigen::MatrixX3d W(count, 3);
    for (Eigen::Index i = 0; i < count; ++i)
        W.row(i) = position(points[i]).transpose();
    const Eigen::VectorXd b = Eigen::VectorXd::Constant(count, -1.0);
    Eigen::Vector3d x = (W.transpose() * W).colPivHouseholderQr().solve(W.transpose() * b);
    if ((W * x - b).norm() / static_cast<double>(count) > 0.5)
        return false;
    double d = 1.0;
    // Normal and constant change sign together, which keeps the same plane but turns the normal
    // towards p. Points on z = 2 give x = (0, 0, -0.5); with p = (0, 0, 1) the plane becomes (0,
    // 0, 0.5, -1).
    if (x.dot(position(p)) < 0.0) {
        x = -x;
        d = -1.0;
    }
    plane = {x[0], x[1], x[2], d};
    return true;
}

// Takes the direction in which the centred points spread least. Unlike fitPlane it also handles
// planes through the origin. A zero vector signals empty input or a point with too few numbers.
Eigen::Vector3d fitPlaneNormal(const std::vector<std::vector<double>> &points)
{
    if (points.empty())
        return Eigen::Vector3d::Zero();
    for (const auto &point : points)
        if (point.size() < 3)
            return Eigen::Vector3d::Zero();
    const Eigen::Index num_points = static_cast<Eigen::Index>(points.size());
    Eigen::MatrixX3d points_mat(num_points, 3);
    for (Eigen::Index i = 0; i < num_points; ++i)
        points_mat.row(i) = position(points[i]).transpose();
    const Eigen::RowVector3d centroid = points_mat.colwise().mean();
    const Eigen::MatrixX3d centered = points_mat.rowwise() - centroid;
    const Eigen::Matrix3d cov = centered.transpose() * centered / static_cast<double>(num_points);
    const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> eig(cov);
    // The solver sorts eigenvalues in increasing order, so column 0 belongs to the smallest one.
    Eigen::Vector3d normal = eig.eigenvectors().col(0);
    // An eigenvector's sign is arbitrary; this fixes it so that the normal points from the origin
    // towards the points' side.
    if (normal.dot(centroid.transpose()) < 0.0)
        normal = -normal;
    return normal.normalized();
}

// Treats the readings as heights at equal angles around a circle and derives a height and tilt
// correction from their mean and fitted plane. The three pointers each supply one number, and null
// is rejected. At least four readings are needed.
bool levelFromRingReadings(const std::vector<double> &readings, const double *reference, const double *radius,
                           const double *scale, std::vector<double> &out)
{
    const std::size_t count = readings.size();
    if (count <= 3 || !reference || !radius || !scale)
        return false;
    double mean = 0.0;
    for (double r : readings)
        mean += r;
    mean /= static_cast<double>(count);
    const double dz = mean - *reference;

    std::vector<std::vector<double>> points;
    for (std::size_t j = 0; j < count; ++j) {
        // The readings must be in order of increasing angle, starting on the X axis; four of them
        // fall at 0, 90, 180 and 270 degrees.
        const double angle = static_cast<double>(j) * 2.0 * kPi / static_cast<double>(count);
        points.push_back({*radius * std::cos(angle), *radius * std::sin(angle), readings[j]});
    }
    std::vector<double> plane(4, 0.0);
    // fitPlane uses only the sign of the dot product with this vector, so its huge Z merely asks
    // for a normal that points upwards.
    const std::vector<double> plane_direction{0.0, 0.0, std::numeric_limits<double>::max()};
    if (!fitPlane(points, plane_direction, plane))
        return false;

    Eigen::Vector3d n = Eigen::Vector3d(plane[0], plane[1], plane[2]).normalized();
    // Tilt components below 1e-6 are cleared so that a level ring takes the branch without
    // rotation, where no tilt axis could be formed.
    for (int i = 0; i < 3; ++i)
        if (std::abs(n[i]) < 1e-6)
            n[i] = 0.0;
    if (n.x() != 0.0 || n.y() != 0.0) {
        // This is Z x n, the horizontal axis about which Z turns onto the normal.
        const Eigen::Vector3d t = Eigen::Vector3d(-n.y(), n.x(), 0.0).normalized();
        double angle = std::acos(n.z() / n.norm());
        if (std::abs(angle - kPi) < 1e-6)
            angle = 0.0;
        const Eigen::Vector3d rpy = rotationMatrixToRpy(axisAngleToRotationMatrix(t, angle));
        out = {0.0, 0.0, *scale * dz, *scale * rpy[0], *scale * rpy[1], *scale * rpy[2]};
    } else {
        out = {0.0, 0.0, *scale * dz, 0.0, 0.0, 0.0};
    }
    return true;
}

// Finds the tool point from poses in which it touches one plane. planePoints supply only the
// normal; the plane's offset is solved for as a fourth unknown, so four poses are the minimum. tcp
// is replaced, while the statistics are appended to stats.
int calibrateTcpOnPlane(std::vector<double> &tcp, std::vector<double> &stats,
                        const std::vector<std::vector<double>> &planePoints,
                        const std::vector<std::vector<double>> &poses)
{
    if (planePoints.size() <= 2)
        return -1;
    if (poses.size() <= 3)
        return -2;
    for (const auto &pose : poses)
        if (pose.size() != 6)
            return -3;
    Eigen::Vector3d n = fitPlaneNormal(planePoints);
    // Catches the zero vector with which fitPlaneNormal reports unusable points.
    if (n.norm() < 1e-6)
        return -4;
    n.normalize();

    // n . (R * tcp + t) + offset = 0 for every pose: linear in (tcp, offset).
    const Eigen::Index m = static_cast<Eigen::Index>(poses.size());
    Eigen::MatrixXd A(m, 4);
    Eigen::VectorXd B(m);
    for (Eigen::Index i = 0; i < m; ++i) {
        const Eigen::Isometry3d T_base_flange = poseToIsometry(poses[i]);
        const Eigen::Matrix3d R = T_base_flange.linear();
        const Eigen::Vector3d t = T_base_flange.translation();
        A.row(i) << n.transpose() * R, 1.0;
        B[i] = -n.dot(t);
    }
    // Solves the 4 x 4 normal equations. The poses must differ in orientation, because with a
    // fixed R the first three columns of A are constant and tcp cannot be separated from the
    // offset.
    const Eigen::Vector4d X = (A.transpose() * A).ldlt().solve(A.transpose() * B);
    const Eigen::VectorXd residuals = A * X - B;

    tcp = {X[0], X[1], X[2]};
    const double count = static_cast<double>(m);
    // The normal has unit length, so the residuals are distances; the order is mean absolute, root
    // mean square, then largest.
    stats.push_back(residuals.cwiseAbs().sum() / count);
    stats.push_back(std::sqrt(residuals.squaredNorm() / count));
    stats.push_back(residuals.cwiseAbs().maxCoeff());
    return 0;
}

ToolPointEstimator::ToolPointEstimator(const Eigen::Isometry3d &flange)
    : position(flange.translation())
{
    const Eigen::AngleAxisd aa(detail::polarRotation(flange.linear()));
    rotation_vector = aa.angle() * aa.axis();
}

// Turns the tool point into the base frame with the stored flange pose and returns what is left to
// the touch point, so zero means the two meet.
Eigen::Vector3d ToolPointEstimator::residual(const Eigen::Vector3d &tcp, const Eigen::Vector3d &touch) const
{
    return touch - (rotationOfVector(rotation_vector) * tcp + position);
}

// Finds one tool point and one fixed touch point that agree across the flange poses. With no
// poses, or a non-finite solution, the guesses are handed back as the result.
ToolPointResult solveToolPoint(const std::vector<Eigen::Isometry3d> &flanges, const Eigen::Vector3d &tcpGuess,
                               const Eigen::Vector3d &touchGuess)
{
    ToolPointResult result;
    result.tool_point = tcpGuess;
    result.touch_point = touchGuess;
    if (flanges.empty())
        return result;

    // The residuals touch - (R_i * tcp + t_i) are linear in x = (tcp, touch):
    // [-R_i  I] x = t_i. Least squares in closed form; the minimum-norm step
    // from the guesses settles whatever the observations leave open.
    std::vector<ToolPointEstimator> observations;
    observations.reserve(flanges.size());
    for (const auto &flange : flanges)
        observations.emplace_back(flange);
    const Eigen::Index rows = 3 * static_cast<Eigen::Index>(observations.size());
    Eigen::MatrixXd A(rows, 6);
    Eigen::VectorXd b(rows);
    for (std::size_t i = 0; i < observations.size(); ++i) {
        const Eigen::Index r = 3 * static_cast<Eigen::Index>(i);
        // Each pose fills three rows: the tool point enters through -R_i and the common touch
        // point through the identity.
        A.block<3, 3>(r, 0) = -rotationOfVector(observations[i].rotation_vector);
        A.block<3, 3>(r, 3) = Eigen::Matrix3d::Identity();
        b.segment<3>(r) = observations[i].position;
    }
    Eigen::Matrix<double, 6, 1> guess;
    guess << tcpGuess, touchGuess;
    // Solving for the step instead of x keeps undetermined directions near the guesses. One
    // unrotated flange at height 1 with zero guesses splits the difference: tool z = -0.5 and
    // touch z = 0.5.
    const Eigen::Matrix<double, 6, 1> x = guess + A.completeOrthogonalDecomposition().solve(b - A * guess);
    if (!x.allFinite())
        return result;

    result.tool_point = x.head<3>();
    result.touch_point = x.tail<3>();
    double sum = 0.0;
    for (const auto &observation : observations)
        sum += observation.residual(result.tool_point, result.touch_point).squaredNorm();
    // Half the mean squared residual component, with three components per pose, so costs stay
    // comparable between different numbers of poses.
    result.cost = 0.5 * sum / static_cast<double>(rows);
    result.converged = true;
    return result;
}

// Expects poses in which the tool tip rests on the same fixed point. tcp is written only after the
// solver reports success.
bool calibrateTcpByTouch(const std::vector<std::vector<double>> &toolPoses, std::vector<double> &tcp)
{
    if (toolPoses.empty())
        return false;
    std::vector<Eigen::Isometry3d> _tool_poses;
    for (const auto &pose : toolPoses) {
        if (pose.size() != 6)
            return false;
        _tool_poses.push_back(poseToIsometry(pose));
    }
    // With zero guesses the solver returns the smallest solution wherever the poses leave a
    // direction open.
    const Eigen::Vector3d internal_tcp_guess = Eigen::Vector3d::Zero();
    const Eigen::Vector3d internal_touch_guess = Eigen::Vector3d::Zero();
    const ToolPointResult result = solveToolPoint(_tool_poses, internal_tcp_guess, internal_touch_guess);
    if (!result.converged)
        return false;
    tcp = {result.tool_point[0], result.tool_point[1], result.tool_point[2]};
    return true;
}

std::vector<std::vector<double>> softHardDegreeToKp(const std::vector<double> &degrees)
{
    static constexpr double soft_hard_degree_[] = {0.0, 0.1, 0.4, 0.55, 0.8, 1.0};
    static constexpr double KP[] = {0.01, 0.05, 0.1, 0.2, 0.6, 1.0};
    constexpr int kSegments = 5;
    std::vector<double> row(degrees.size(), 0.0);
    for (std::size_t i = 0; i < degrees.size(); ++i) {
        const double v = degrees[i];
        for (int k = 0; k < kSegments; ++k) {
            // An inner knot satisfies two neighbouring segments. The later one overwrites the
            // earlier, which is harmless because the segments meet there.
            if (soft_hard_degree_[k] <= v && v <= soft_hard_degree_[k + 1])
                row[i] = KP[k] + (KP[k + 1] - KP[k]) / (soft_hard_degree_[k + 1] - soft_hard_degree_[k]) *
                                     (v - soft_hard_degree_[k]);
        }
    }
    return {row, row};
}

}  // namespace robot_math
}  // namespace kovo
