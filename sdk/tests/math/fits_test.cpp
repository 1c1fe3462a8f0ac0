// Planes, boxes, mass properties and calibration fits, checked against
// synthetic data with known answers.

#include "math_test_util.h"

namespace rm = kovo::robot_math;
using namespace math_test;

namespace {

// A plane is four numbers (a, b, c, d), and its value at a point is ax + by + cz + d, which is
// zero on the plane.
TEST(RobotMathPlanes, PlaneAndPoseForms)
{
    // The normal points against the pose's z axis. For a pose at height 1 the value is 1 - z: zero
    // at z = 1 and negative above it.
    expectVecNear(rm::planeFromPose({0, 0, 1, 0, 0, 0}, 0), {0, 0, -1, 1}, 1e-15);
    // The two distances are added, 1 + 1 = 2, and the flag chooses the side: true goes along the
    // normal, false against it.
    expectVecNear(rm::poseFromPlane({0, 0, 1}, 1, 1, true), {0, 0, 2, 0, 0, 0}, 1e-15);
    expectVecNear(rm::poseFromPlane({0, 0, 1}, 1, 1, false), {0, 0, -2, 0, 0, 0}, 1e-15);
    // Here the normal keeps its direction, so the plane at z = 2 has the last number -2. This is
    // the opposite sign convention to planeFromPose.
    EXPECT_EQ(rm::offsetPlane({0, 0, 1}, 1, 1, true), (Vec{0, 0, 1, -2}));
    EXPECT_EQ(rm::offsetPlane({0, 0, 1}, 1, 1, false), (Vec{0, 0, 1, 2}));

    Random rnd;
    for (int i = 0; i < 30; ++i) {
        const Vec pose = rnd.pose();
        const double offset = rnd.uniform(-1, 1);
        const Vec plane = rm::planeFromPose(pose, offset);
        const Eigen::Vector3d z = rotationOfPose(pose).col(2);
        const Eigen::Vector3d onPlane = pos(pose) + offset * z;
        const Eigen::Vector3d above = onPlane + 0.5 * z;
        EXPECT_NEAR(rm::planeValue(plane.data(), {onPlane[0], onPlane[1], onPlane[2]}), 0.0, 1e-12);
        // Half a unit along z gives exactly -0.5, so the normal has unit length and the value is a
        // signed distance.
        EXPECT_NEAR(rm::planeValue(plane.data(), {above[0], above[1], above[2]}), -0.5, 1e-12);

        const Eigen::Vector3d n = rnd.vector(2);
        const Vec fromPlane = rm::poseFromPlane(n, 0.3, 0.4, false);
        expectMatrixNear(Eigen::Vector3d(rotationOfPose(fromPlane).col(2)), Eigen::Vector3d(n.normalized()), 1e-9);
        // The normal comes in with an arbitrary length and must be normalised: the distance is 0.3
        // + 0.4 = 0.7 whatever the length of n, and the false flag makes it negative.
        expectMatrixNear(Eigen::Vector3d(pos(fromPlane)), Eigen::Vector3d(-0.7 * n.normalized()), 1e-12);
    }
    // Z along X: the second helper axis is used.
    const Vec alongX = rm::poseFromPlane({3, 0, 0}, 1, 0, true);
    expectMatrixNear(Eigen::Vector3d(rotationOfPose(alongX).col(2)), Eigen::Vector3d(Eigen::Vector3d::UnitX()), 1e-12);
    // A pose with fewer than six numbers gives four zeros instead of a plane.
    EXPECT_EQ(rm::planeFromPose({0, 0, 1}, 0), Vec(4, 0.0));
}

TEST(RobotMathPlanes, PointInBox)
{
    double planes[6][4] = {};
    // The sizes are full edge lengths, so edges of 2 centred on the origin put the faces at -1 and
    // 1.
    rm::boxPlanes({0, 0, 0, 0, 0, 0}, {2, 2, 2}, planes);
    EXPECT_EQ(rm::pointInBox(planes, {0.5, 0.5, 0.5}), 1);
    EXPECT_EQ(rm::pointInBox(planes, {1, 1, 1}), 1);  // on the boundary
    EXPECT_EQ(rm::pointInBox(planes, {1.5, 0, 0}), -1);
    // A point with two coordinates gives the same -1 as a point outside, so the result does not
    // tell the two apart.
    EXPECT_EQ(rm::pointInBox(planes, {0, 0}), -1);

    Random rnd;
    for (int i = 0; i < 20; ++i) {
        const Vec pose = rnd.pose();
        const Vec size{rnd.uniform(0.2, 2), rnd.uniform(0.2, 2), rnd.uniform(0.2, 2)};
        double box[6][4] = {};
        rm::boxPlanes(pose, size, box);
        const Eigen::Matrix3d r = rotationOfPose(pose);
        for (int k = 0; k < 50; ++k) {
            // The point is drawn in the box's own frame, where inside simply means within half an
            // edge on each axis. Only then is it moved to the base frame, which gives an answer
            // independent of the planes.
            const Eigen::Vector3d local = rnd.vector(1.5);
            bool inside = true, nearEdge = false;
            for (int a = 0; a < 3; ++a) {
                inside = inside && std::abs(local[a]) <= size[a] / 2;
                // Within 1e-9 of a face, rounding in the rotation could put the point on either
                // side, so such points are skipped below.
                nearEdge = nearEdge || std::abs(std::abs(local[a]) - size[a] / 2) < 1e-9;
            }
            if (nearEdge)
                continue;
            const Eigen::Vector3d p = pos(pose) + r * local;
            EXPECT_EQ(rm::pointInBox(box, {p[0], p[1], p[2]}), inside ? 1 : -1);
        }
    }
    double untouched[6][4] = {};
    // A pose with three numbers is refused silently and the caller's planes stay as they were.
    rm::boxPlanes({0, 0, 0}, {1, 1, 1}, untouched);
    for (const auto &row : untouched)
        for (double v : row)
            EXPECT_EQ(v, 0.0);
}

// Solid box of mass m and edges (a, b, c), turned by r: inertia about its centre.
Eigen::Matrix3d boxInertia(double m, double a, double b, double c, const Eigen::Matrix3d &r)
{
    // Each axis uses the squares of the other two edges. With mass 12 and edges 1, 2, 3 the
    // moments are 13, 10 and 5. The next line turns them into the outer frame as R * I * R^T.
    const Eigen::Vector3d d(b * b + c * c, a * a + c * c, a * a + b * b);
    return r * (m / 12.0 * d.asDiagonal().toDenseMatrix()) * r.transpose();
}

std::array<double, 9> toArray(const Eigen::Matrix3d &m)
{
    std::array<double, 9> out;
    // Writes through the map into the array, column by column. Inertia tensors are symmetric, so
    // row order would give the same numbers.
    Eigen::Map<Eigen::Matrix3d>(out.data()) = m;
    return out;
}

TEST(RobotMathMass, CombinedCentreAndInertiaFollowTheParallelAxisTheorem)
{
    // Equal masses at 0 and 2 meet at 1. With no mass at all the result is the origin, where a
    // plain weighted mean would divide zero by zero.
    EXPECT_EQ(rm::combineCentreOfMass(1, {0, 0, 0}, 1, {2, 0, 0}), (std::array<double, 3>{1, 0, 0}));
    EXPECT_EQ(rm::combineCentreOfMass(0, {5, 5, 5}, 0, {2, 0, 0}), (std::array<double, 3>{0, 0, 0}));

    Random rnd;
    for (int i = 0; i < 20; ++i) {
        const double m1 = rnd.uniform(0.5, 3), m2 = rnd.uniform(0.1, 2);
        const Eigen::Vector3d c1 = rnd.vector(0.2), c2 = rnd.vector(0.3);
        const Eigen::Matrix3d i1 = boxInertia(m1, 0.1, 0.2, 0.05, rnd.rotation());
        const Eigen::Matrix3d i2 = boxInertia(m2, 0.3, 0.1, 0.1, rnd.rotation());
        const auto c = rm::combineCentreOfMass(m1, {c1[0], c1[1], c1[2]}, m2, {c2[0], c2[1], c2[2]});
        const Eigen::Vector3d cTotal = (m1 * c1 + m2 * c2) / (m1 + m2);
        expectVecNear({c[0], c[1], c[2]}, {cTotal[0], cTotal[1], cTotal[2]}, 1e-14);

        // What a body's inertia gains when the reference point lies d away from its own centre of
        // mass: m * (|d|^2 * I - d * d^T).
        const auto shift = [](double m, const Eigen::Vector3d &d) {
            return Eigen::Matrix3d(m * (d.squaredNorm() * Eigen::Matrix3d::Identity() - d * d.transpose()));
        };
        // Each tensor is given about its own body's centre, so both are moved to the common centre
        // before they are added.
        const Eigen::Matrix3d expected = i1 + shift(m1, c1 - cTotal) + i2 + shift(m2, c2 - cTotal);
        const auto got = rm::combineInertia(m1, {c1[0], c1[1], c1[2]}, toArray(i1), m2, {c2[0], c2[1], c2[2]},
                                            toArray(i2), m1 + m2, c);
        expectMatrixNear(Eigen::Map<const Eigen::Matrix3d>(got.data()), expected, 1e-12);

        // A body without mass brings no inertia, whatever its tensor says.
        const auto alone = rm::combineInertia(m1, {c1[0], c1[1], c1[2]}, toArray(i1), 0.0, {1, 1, 1}, toArray(i2),
                                              m1, {c1[0], c1[1], c1[2]});
        // Taken about c1 itself the first body needs no shift, so exactly its own tensor must
        // remain.
        expectMatrixNear(Eigen::Map<const Eigen::Matrix3d>(alone.data()), i1, 1e-12);
    }
    // A total mass of zero gives a zero tensor, although both bodies bring mass and inertia of
    // their own.
    EXPECT_EQ(rm::combineInertia(1, {1, 0, 0}, toArray(Eigen::Matrix3d::Identity()), 1, {0, 1, 0},
                                 toArray(Eigen::Matrix3d::Identity()), 0, {0, 0, 0}),
              (std::array<double, 9>{}));

    const Eigen::Vector3d a(1, -2, 0.5), b(0.3, 0.7, -1.1);
    // The matrix stands for the cross product: multiplying it by b must equal a x b.
    expectMatrixNear(rm::skewMatrix(a) * b, a.cross(b), 1e-15);
}

// Points on n.X = d, with n a unit vector.
std::vector<Vec> planePoints(Random &rnd, const Eigen::Vector3d &n, double d, int count, double noise)
{
    // With n of unit length, e1 and e2 are unit vectors lying in the plane. The points spread
    // along these two, and the noise moves them along n only, so it is their distance from the
    // plane.
    const Eigen::Vector3d e1 = n.unitOrthogonal(), e2 = n.cross(e1);
    std::vector<Vec> points;
    for (int i = 0; i < count; ++i) {
        const Eigen::Vector3d p = d * n + rnd.uniform(-1, 1) * e1 + rnd.uniform(-1, 1) * e2 + rnd.uniform(-noise, noise) * n;
        points.push_back({p[0], p[1], p[2]});
    }
    return points;
}

TEST(RobotMathFits, FitPlane)
{
    Vec plane(4, 0.0);
    // The points satisfy x + y + z = 1. The result is scaled until the last number is 1 in
    // magnitude, here -1, and the reference vector settles the sign.
    ASSERT_TRUE(rm::fitPlane({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {1, 1, 1}, plane));
    expectVecNear(plane, {1, 1, 1, -1}, 1e-12);

    Random rnd;
    for (int i = 0; i < 20; ++i) {
        const Eigen::Vector3d n = rnd.vector(1).normalized();
        // The scaled form divides the normal by the distance to the origin, so the planes are kept
        // at least 0.5 away from it.
        const double d = rnd.uniform(0.5, 2);
        const auto points = planePoints(rnd, n, d, 30, 1e-6);
        Vec fitted;
        // A reference ten times as long changes nothing: only the side it points to matters.
        ASSERT_TRUE(rm::fitPlane(points, {10 * n[0], 10 * n[1], 10 * n[2]}, fitted));
        expectVecNear(fitted, {n[0] / d, n[1] / d, n[2] / d, -1}, 1e-4);
        ASSERT_TRUE(rm::fitPlane(points, {-n[0], -n[1], -n[2]}, fitted));
        // Turning the reference round flips all four numbers. The plane is the same, described
        // from the other side.
        expectVecNear(fitted, {-n[0] / d, -n[1] / d, -n[2] / d, 1}, 1e-4);

        const Eigen::Vector3d normal = rm::fitPlaneNormal(planePoints(rnd, n, d, 30, 1e-3));
        EXPECT_NEAR(normal.dot(n), 1.0, 1e-4);  // pointing away from the origin
    }

    struct Case { const char *what; std::vector<Vec> points; Vec p; };
    // Every point needs exactly three coordinates, also the later ones. The last row lies in z =
    // 0, and a plane through the origin has no form with a last number of 1 or -1.
    const Case failures[] = {
        {"two points", {{1, 0, 0}, {0, 1, 0}}, {1, 1, 1}},
        {"short reference", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {1, 1}},
        {"long point", {{1, 0, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {1, 1, 1}},
        {"short later point", {{1, 0, 0}, {0, 1}, {0, 0, 1}}, {1, 1, 1}},
        {"through the origin", {{1, 0, 0}, {0, 1, 0}, {-1, -1, 0}}, {0, 0, 1}},
    };
    for (const Case &c : failures) {
        // The fives show that a failed fit leaves the caller's plane alone.
        Vec untouched{5, 5, 5, 5};
        EXPECT_FALSE(rm::fitPlane(c.points, c.p, untouched)) << c.what;
        EXPECT_EQ(untouched, (Vec{5, 5, 5, 5})) << c.what;
    }
    // Without points there is no direction, and the answer is the zero vector, which a caller must
    // not take for a unit normal.
    EXPECT_EQ(rm::fitPlaneNormal({}), Eigen::Vector3d::Zero());
}

TEST(RobotMathFits, LevelFromRingReadings)
{
    const double reference = 1.5, radius = 0.3, scale = 2.0, one = 1.0;
    Vec out;
    ASSERT_TRUE(rm::levelFromRingReadings({2, 2, 2, 2}, &reference, &radius, &scale, out));
    // Equal readings mean no tilt. The height is the mean reading minus the reference, times the
    // scale: (2 - 1.5) * 2 = 1.
    expectVecNear(out, {0, 0, 1.0, 0, 0, 0}, 1e-12);

    // A tilted plane through (0, 0, 2): the correction turns Z onto its normal.
    const Eigen::Vector3d n = Eigen::Vector3d(0.05, -0.03, 1).normalized();
    Vec readings;
    for (int j = 0; j < 8; ++j) {
        const double a = j * 2 * kPi / 8;
        // Height of the tilted plane above the ring at angle a, from solving n.X = n.(0, 0, 2) for
        // z. The eight readings lie 45 degrees apart, so the tilt cancels out of their mean and
        // leaves 2.
        readings.push_back(2.0 - (n[0] * radius * std::cos(a) + n[1] * radius * std::sin(a)) / n[2]);
    }
    ASSERT_TRUE(rm::levelFromRingReadings(readings, &reference, &radius, &one, out));
    EXPECT_NEAR(out[2], 0.5, 1e-12);
    expectMatrixNear(Eigen::Vector3d(refRotation(out[3], out[4], out[5]).col(2)), Eigen::Vector3d(n), 1e-9);
    Vec scaled;
    ASSERT_TRUE(rm::levelFromRingReadings(readings, &reference, &radius, &scale, scaled));
    // The scale multiplies the angles as well as the height, so a scale of 2 doubles the whole
    // correction.
    expectVecNear(scaled, {0, 0, 2 * out[2], 2 * out[3], 2 * out[4], 2 * out[5]}, 1e-12);

    Vec untouched{7};
    // Three readings are too few, and a missing reference is refused too. In both cases the output
    // keeps its old content.
    EXPECT_FALSE(rm::levelFromRingReadings({2, 2, 2}, &reference, &radius, &scale, untouched));
    EXPECT_FALSE(rm::levelFromRingReadings({2, 2, 2, 2}, nullptr, &radius, &scale, untouched));
    EXPECT_EQ(untouched, Vec{7});
}

// Flange poses whose tool tip (tcp in flange coordinates) lies at the given base points.
std::vector<Vec> flangePoses(Random &rnd, const Eigen::Vector3d &tcp, const std::vector<Eigen::Vector3d> &tips)
{
    std::vector<Vec> poses;
    for (const Eigen::Vector3d &tip : tips) {
        // Roll and pitch stay within 0.8 rad, so pitch keeps clear of the quarter turn where roll
        // and yaw can no longer be told apart.
        const Vec rpy{rnd.uniform(-0.8, 0.8), rnd.uniform(-0.8, 0.8), rnd.uniform(-kPi, kPi)};
        // The tip lies at t + R * tcp, so the flange has to stand at tip - R * tcp.
        const Eigen::Vector3d t = tip - refRotation(rpy[0], rpy[1], rpy[2]) * tcp;
        poses.push_back({t[0], t[1], t[2], rpy[0], rpy[1], rpy[2]});
    }
    return poses;
}

TEST(RobotMathCalibration, TcpOnPlaneRecoversTheToolPoint)
{
    Random rnd;
    const Eigen::Vector3d tcp(0.01, -0.02, 0.15);
    const Eigen::Vector3d n = Eigen::Vector3d(0.1, 0.2, 1).normalized();
    const double d = 0.4;
    std::vector<Eigen::Vector3d> tips;
    for (const Vec &p : planePoints(rnd, n, d, 8, 0.0))
        tips.push_back(pos(p));
    // The statistics start with one entry to show that the fit appends to them, while the tool
    // point is replaced.
    Vec result, stats{-1};
    ASSERT_EQ(rm::calibrateTcpOnPlane(result, stats, planePoints(rnd, n, d, 5, 0.0), flangePoses(rnd, tcp, tips)), 0);
    expectVecNear(result, {tcp[0], tcp[1], tcp[2]}, 1e-9);
    // The old entry and three new figures. The tips lie exactly on the plane, so all three are
    // zero.
    ASSERT_EQ(stats.size(), 4u);
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_NEAR(stats[i], 0.0, 1e-9);

    const auto plane3 = planePoints(rnd, n, d, 3, 0.0);
    // Four poses are the least that will do: the fit has four unknowns, the three coordinates of
    // the tool point and a constant along the normal.
    const auto poses4 = flangePoses(rnd, tcp, {tips.begin(), tips.begin() + 4});
    struct Case { const char *what; std::vector<Vec> plane, poses; int code; };
    // Each kind of bad input has its own code: too few plane points, too few poses, a pose without
    // six numbers, a plane point without three.
    const Case failures[] = {
        {"two plane points", {plane3[0], plane3[1]}, poses4, -1},
        {"three poses", plane3, {poses4[0], poses4[1], poses4[2]}, -2},
        {"short pose", plane3, {poses4[0], poses4[1], poses4[2], {1, 2, 3}}, -3},
        {"short plane point", {plane3[0], plane3[1], {1, 2}}, poses4, -4},
    };
    for (const Case &c : failures) {
        Vec untouchedTcp{9}, untouchedStats{9};
        EXPECT_EQ(rm::calibrateTcpOnPlane(untouchedTcp, untouchedStats, c.plane, c.poses), c.code) << c.what;
        EXPECT_EQ(untouchedTcp, Vec{9});
        EXPECT_EQ(untouchedStats, Vec{9});
    }
}

// Touches that miss the plane by known amounts: the residuals of the fit are
// those misses, so the statistics are their mean magnitude, RMS and maximum.
TEST(RobotMathCalibration, TcpOnPlaneStatisticsOfNoisyTouches)
{
    Random rnd(7);
    const Eigen::Vector3d tcp(0.02, 0.01, 0.12);
    const Eigen::Vector3d n = Eigen::Vector3d(-0.2, 0.1, 1).normalized();
    const double d = 0.3;
    std::vector<Eigen::Vector3d> tips;
    for (const Vec &p : planePoints(rnd, n, d, 9, 0.0))
        tips.push_back(pos(p));
    std::vector<Vec> poses = flangePoses(rnd, tcp, tips);

    // The fit's unknowns enter through rows [n^T R_i, 1]; misses orthogonal to
    // those columns leave the tool point where it is and come back as residuals.
    Eigen::MatrixXd a(static_cast<Eigen::Index>(poses.size()), 4);
    // One row per touch: how its distance along n depends on the tool point, followed by a 1 for
    // the constant.
    for (Eigen::Index i = 0; i < a.rows(); ++i)
        a.row(i) << n.transpose() * rotationOfPose(poses[static_cast<std::size_t>(i)]), 1.0;
    Eigen::VectorXd miss = Eigen::VectorXd::Zero(a.rows());
    miss.head<4>() << 1e-3, -4e-3, 2e-3, -0.5e-3;
    const Eigen::MatrixXd q = a.householderQr().householderQ();
    // The first four columns of q span the columns of a. Taking away the projection onto them
    // leaves misses that no choice of the unknowns could explain.
    miss -= q.leftCols<4>() * (q.leftCols<4>().transpose() * miss);
    // Moving a flange along n moves its tip by the same amount. The rotations do not change, so
    // the matrix above still describes these poses.
    for (std::size_t i = 0; i < poses.size(); ++i)
        for (int k = 0; k < 3; ++k)
            poses[i][static_cast<std::size_t>(k)] += miss[static_cast<Eigen::Index>(i)] * n[k];

    Vec result, stats;
    ASSERT_EQ(rm::calibrateTcpOnPlane(result, stats, planePoints(rnd, n, d, 6, 0.0), poses), 0);
    // The tool point is exact although the touches miss the plane by up to millimetres, because
    // the misses were made invisible to the unknowns.
    expectVecNear(result, {tcp[0], tcp[1], tcp[2]}, 1e-9);
    const double count = static_cast<double>(miss.size());
    // The list was empty this time, so the three figures start at index 0.
    ASSERT_EQ(stats.size(), 3u);
    EXPECT_NEAR(stats[0], miss.cwiseAbs().sum() / count, 1e-12);
    EXPECT_NEAR(stats[1], std::sqrt(miss.squaredNorm() / count), 1e-12);
    EXPECT_NEAR(stats[2], miss.cwiseAbs().maxCoeff(), 1e-12);
    // The mean is strictly below the RMS, and the RMS below the maximum, only when the magnitudes
    // differ. The order shows that no two figures could be swapped unnoticed.
    EXPECT_LT(stats[0], stats[1]);  // uneven misses: the three figures differ
    EXPECT_LT(stats[1], stats[2]);
}

TEST(RobotMathCalibration, TcpByTouchRecoversToolAndTouchPoint)
{
    Random rnd;
    const Eigen::Vector3d tcp(-0.03, 0.02, 0.2), touch(0.5, -0.1, 0.3);
    // All six poses put the tip on the same point with different orientations, and that is what
    // makes the tool offset observable.
    const auto poses = flangePoses(rnd, tcp, std::vector<Eigen::Vector3d>(6, touch));
    Vec result;
    ASSERT_TRUE(rm::calibrateTcpByTouch(poses, result));
    expectVecNear(result, {tcp[0], tcp[1], tcp[2]}, 1e-9);

    std::vector<Eigen::Isometry3d> flanges;
    for (const Vec &p : poses)
        flanges.push_back(refTransform(p));
    // The two vectors passed in are far from both answers, and the solver must still arrive at the
    // true tool and touch points.
    const rm::ToolPointResult solved = rm::solveToolPoint(flanges, Eigen::Vector3d(1, 1, 1), Eigen::Vector3d(-1, 0, 2));
    EXPECT_TRUE(solved.converged);
    expectMatrixNear(solved.tool_point, tcp, 1e-9);
    expectMatrixNear(solved.touch_point, touch, 1e-9);
    // The bound is the square of the 1e-9 used for the points.
    EXPECT_NEAR(solved.cost, 0.0, 1e-18);
    for (const Eigen::Isometry3d &f : flanges)
        expectMatrixNear(rm::ToolPointEstimator(f).residual(tcp, touch), Eigen::Vector3d::Zero(), 1e-12);

    Vec untouched{9};
    // An empty list and a pose with three numbers are both refused, and the output stays as it
    // was.
    EXPECT_FALSE(rm::calibrateTcpByTouch({}, untouched));
    EXPECT_FALSE(rm::calibrateTcpByTouch({poses[0], {1, 2, 3}}, untouched));
    EXPECT_EQ(untouched, Vec{9});
    // With no flanges there is nothing to solve, and converged is how the caller learns of it.
    EXPECT_FALSE(rm::solveToolPoint({}, Eigen::Vector3d::Zero(), Eigen::Vector3d::Zero()).converged);
}

TEST(RobotMathGain, SoftHardDegreeCurve)
{
    const auto rows = rm::softHardDegreeToKp({0, 0.25, 1, 1.5});
    ASSERT_EQ(rows.size(), 2u);
    // The curve is made of straight pieces. 0.25 lies midway between 0.1 and 0.4, whose values are
    // 0.05 and 0.1, so it gives 0.075. Above 1 the result is 0 and not the last value.
    expectVecNear(rows[0], {0.01, 0.075, 1, 0}, 1e-15);
    EXPECT_EQ(rows[0], rows[1]);
    // The first four inputs give the values at the joints of the curve. Below 0 the result is 0
    // again, and 0.675, midway between 0.55 and 0.8, gives 0.4, midway between 0.2 and 0.6.
    expectVecNear(rm::softHardDegreeToKp({0.1, 0.4, 0.55, 0.8, -0.01, 0.675})[0],
                  {0.05, 0.1, 0.2, 0.6, 0, 0.4}, 1e-15);
    // Both rows exist even for empty input, so a caller can index them without checking the outer
    // size.
    EXPECT_EQ(rm::softHardDegreeToKp({}), (std::vector<Vec>{{}, {}}));
}

}  // namespace
