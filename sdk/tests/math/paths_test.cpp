// Further pose operations, vector helpers, arcs and spirals.

#include "math_test_util.h"

namespace rm = kovo::robot_math;
using namespace math_test;

namespace {

TEST(RobotMathPoseUtilities, AddEqualAndAngles)
{
    // Positions are added component by component, without being turned by the first pose;
    // rotations are multiplied, first pose on the left.
    expectVecNear(rm::poseAdd({1, 2, 3, 0, 0, 0}, {1, 1, 1, 0, 0, 0}), {2, 3, 4, 0, 0, 0}, 1e-12);
    Random rnd;
    for (int i = 0; i < 30; ++i) {
        const Vec a = rnd.pose(), b = rnd.pose();
        const Vec sum = rm::poseAdd(a, b);
        expectVecNear({sum[0], sum[1], sum[2]}, {a[0] + b[0], a[1] + b[1], a[2] + b[2]}, 1e-12);
        expectMatrixNear(rotationOfPose(sum), rotationOfPose(a) * rotationOfPose(b), 1e-9);
        // The rotation that takes b to a. Eigen reports its angle between 0 and pi, the short way
        // round.
        const double angle = Eigen::AngleAxisd(rotationOfPose(a) * rotationOfPose(b).transpose()).angle();
        EXPECT_NEAR(rm::poseAngleDistance(a, b), angle, 1e-9);
    }
    // The positions differ by 5 in each axis, yet the result is the quarter turn of yaw: distance
    // plays no part.
    EXPECT_NEAR(rm::poseAngleDistance({0, 0, 0, 0, 0, 0}, {5, 5, 5, 0, 0, kPi / 2}), kPi / 2, 1e-12);

    struct EqualCase { const char *what; Vec a, b; double eps; bool equal; };
    // Yaw pi and -pi are one orientation whose quaternions may differ in sign, so they must
    // compare equal. Two short poses are unequal even with the same values.
    const EqualCase cases[] = {
        {"itself", {1, 2, 3, 0.1, 0.2, 0.3}, {1, 2, 3, 0.1, 0.2, 0.3}, 1e-9, true},
        {"zero pose", Vec(6, 0.0), Vec(6, 0.0), 1e-9, true},
        {"yaw pi and -pi (q and -q)", {1, 0, 0, 0, 0, kPi}, {1, 0, 0, 0, 0, -kPi}, 1e-9, true},
        {"moved", {1, 2, 3, 0, 0, 0}, {1, 2, 3.1, 0, 0, 0}, 1e-3, false},
        {"turned", {1, 2, 3, 0, 0, 0}, {1, 2, 3, 0, 0, 0.01}, 1e-3, false},
        {"within eps", {1, 2, 3, 0, 0, 0}, {1, 2, 3.0001, 0, 0, 0}, 1e-3, true},
        {"short", {1, 2, 3}, {1, 2, 3}, 1e-3, false},
    };
    for (const EqualCase &c : cases)
        EXPECT_EQ(rm::poseEqual(c.a, c.b, c.eps), c.equal) << c.what;

    const Vec a{0, 0, 0, 0, 0, 0}, b{0, 0, 0, 0, 0, 0.3};
    // Yaw 0.3 swings X and Y by 0.3 and leaves Z where it was, so the axis index decides which
    // angle is reported.
    EXPECT_NEAR(rm::poseAxisAngle(a, b, 0), 0.3, 1e-12);
    EXPECT_NEAR(rm::poseAxisAngle(a, b, 1), 0.3, 1e-12);
    // Looser than its neighbours: near a cosine of 1 a rounding error of 1e-16 already amounts to
    // an angle of about 1.4e-8.
    EXPECT_NEAR(rm::poseAxisAngle(a, b, 2), 0.0, 1e-7);
    // An axis outside 0 to 2 yields 0.0, which a caller cannot tell from parallel axes.
    EXPECT_EQ(rm::poseAxisAngle(a, b, 3), 0.0);
    EXPECT_EQ(rm::poseAxisAngle(a, b, -1), 0.0);
    EXPECT_NEAR(rm::vectorAngle({1, 0, 0}, {-2, 0, 0}), kPi, 1e-12);
    EXPECT_NEAR(rm::vectorAngle({1, 1, 0}, {0, 3, 0}), kPi / 4, 1e-12);
}

TEST(RobotMathPoseUtilities, InterpolatePose)
{
    const Vec a{0, 0, 0, 4.0, 0, 0}, b{2, 4, 6, 0, 0, 7.0};  // angles outside the ranges on purpose
    // Outside 0 to 1 the nearer pose is returned as it was given. Roll 4.0 stays 4.0 and is not
    // wrapped to about -2.28, hence the exact comparison.
    EXPECT_EQ(rm::interpolatePose(a, b, -1), a);
    EXPECT_EQ(rm::interpolatePose(a, b, 2), b);
    EXPECT_TRUE(rm::interpolatePose(a, {1, 2}, 0.5).empty());
    const Eigen::Quaterniond qa(rotationOfPose(a)), qb(rotationOfPose(b));
    for (double t : {0.0, 0.25, 0.5, 1.0}) {
        const Vec p = rm::interpolatePose(a, b, t);
        expectVecNear({p[0], p[1], p[2]}, {2 * t, 4 * t, 6 * t}, 1e-12);
        // Compared as rotations because the computed angles need not match the out-of-range ones
        // put in, even at t = 0 and t = 1.
        expectMatrixNear(rotationOfPose(p), qa.slerp(t, qb).toRotationMatrix(), 1e-9);
    }
}

TEST(RobotMathPoseUtilities, TransformWrenchKeepsPower)
{
    // A force along X acting 1 above the origin of frame b has the moment (0, 0, 1) x (1, 0, 0) =
    // (0, 1, 0) about that origin.
    expectVecNear(rm::transformWrench({0, 0, 1, 0, 0, 0}, {1, 0, 0, 0, 0, 0}), {1, 0, 0, 0, 1, 0}, 1e-12);
    EXPECT_EQ(rm::transformWrench({0, 0, 1}, Vec(6, 1.0)), Vec(6, 0.0));
    Random rnd;
    for (int i = 0; i < 50; ++i) {
        const Vec pose = rnd.pose();
        const Eigen::Matrix3d r = rotationOfPose(pose);
        const Eigen::Vector3d p = pos(pose);
        const Eigen::Vector3d f = rnd.vector(10), m = rnd.vector(10), v = rnd.vector(1), w = rnd.vector(1);
        const Vec wb = rm::transformWrench(pose, {f[0], f[1], f[2], m[0], m[1], m[2]});
        // The same rigid motion seen from frame b.
        const Eigen::Vector3d wB = r * w;
        // Moving the reference point from p to the origin of b adds p x wB to the velocity. This
        // is the counterpart of the lever arm in the wrench.
        const Eigen::Vector3d vB = r * v + p.cross(wB);
        // Power is the same in both frames, so the two lever-arm terms must cancel. A wrong sign
        // or a missing rotation in the wrench breaks the equality without the test repeating the
        // wrench formula.
        EXPECT_NEAR(f.dot(v) + m.dot(w), pos(wb).dot(vB) + Eigen::Vector3d(wb[3], wb[4], wb[5]).dot(wB), 1e-9);
    }
}

TEST(RobotMathPoseUtilities, MoveInBaseAndAlign)
{
    Random rnd;
    for (int i = 0; i < 30; ++i) {
        const Vec pose = rnd.pose();
        const Eigen::Vector3d v = rnd.vector(1), w = rnd.vector(1);
        const Vec moved = rm::poseMoveInBase(pose, {v[0], v[1], v[2], w[0], w[1], w[2]});
        expectVecNear({moved[0], moved[1], moved[2]}, {pose[0] + v[0], pose[1] + v[1], pose[2] + v[2]}, 1e-12);
        // The last three values form a rotation vector in base axes: its length is the angle. It
        // stands on the left of the old rotation; on the right it would turn about the pose's own
        // axes.
        expectMatrixNear(rotationOfPose(moved), Eigen::AngleAxisd(w.norm(), w.normalized()) * rotationOfPose(pose), 1e-9);

        const Vec ref = rnd.pose();
        const Vec aligned = rm::alignToReferenceFrame(pose, ref);
        const Eigen::Matrix3d ra = rotationOfPose(aligned);
        // Tolerance 0 demands an exact copy of the position, since aligning changes nothing but
        // the orientation.
        expectVecNear({aligned[0], aligned[1], aligned[2]}, {pose[0], pose[1], pose[2]}, 0);
        expectMatrixNear(Eigen::Vector3d(ra.col(2)), Eigen::Vector3d(rotationOfPose(pose).col(2)), 1e-9);
        // With Z kept, one turn about Z is left free. It is used to make the new X perpendicular
        // to the reference's Y.
        EXPECT_NEAR(ra.col(0).dot(rotationOfPose(ref).col(1)), 0.0, 1e-9);
    }
    // A zero rotation vector has no axis to normalise, so this case checks that the orientation
    // simply stays.
    expectVecNear(rm::poseMoveInBase({1, 2, 3, 0.1, 0.2, 0.3}, {1, 1, 1, 0, 0, 0}), {2, 3, 4, 0.1, 0.2, 0.3}, 1e-12);
    // Short poses give six zeros here, a valid-looking pose and not an empty result.
    EXPECT_EQ(rm::poseMoveInBase({1, 2}, Vec(6, 0.0)), Vec(6, 0.0));
    EXPECT_EQ(rm::alignToReferenceFrame({1, 2}, Vec(6, 0.0)), Vec(6, 0.0));
}

TEST(RobotMathPoseUtilities, MatrixForms)
{
    Random rnd;
    for (int i = 0; i < 30; ++i) {
        const Vec pose = rnd.pose();
        const Vec m = rm::poseToMatrix(pose);
        ASSERT_EQ(m.size(), 16u);
        const Eigen::Matrix4d expected = refTransform(pose).matrix();
        // The sixteen values are stored row by row, which puts the translation at indexes 3, 7 and
        // 11.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(m[4 * r + c], expected(r, c), 1e-14);
        // The angles themselves can be compared because the random pitch lies within the range a
        // conversion returns.
        expectVecNear(rm::matrixToPose(m), pose, 1e-9);
    }
    EXPECT_EQ(rm::matrixToPose(Vec(15, 1.0)), Vec(6, 0.0));
}

TEST(RobotMathPoseUtilities, AxisAngleRotations)
{
    Random rnd;
    for (int i = 0; i < 50; ++i) {
        const Eigen::Vector3d axis = rnd.vector(2);
        // Starts at 1e-5 to stay clear of the tiny angles that are treated as no rotation, checked
        // at the end of this test.
        const double angle = rnd.uniform(1e-5, kPi);
        const Eigen::Matrix3d expected = Eigen::AngleAxisd(angle, axis.normalized()).toRotationMatrix();
        expectMatrixNear(rm::axisAngleToRotationMatrix(axis, angle), expected, 1e-12);
        const Vec rpy = rm::axisAngleToRpy(axis, angle);
        expectMatrixNear(refRotation(rpy[0], rpy[1], rpy[2]), expected, 1e-9);
    }
    // Angle 0: the axis becomes X and the angle the length of the given vector.
    expectMatrixNear(rm::axisAngleToRotationMatrix({0, 0, 2}, 0.0),
                     Eigen::AngleAxisd(2.0, Eigen::Vector3d::UnitX()).toRotationMatrix(), 1e-12);
    // The sine terms of 1e-7 are expected to be dropped altogether. As the helper compares with a
    // strict less-than, 1e-300 lets nothing but an exact identity through.
    expectMatrixNear(rm::axisAngleToRotationMatrix({0, 0, 1}, 1e-7), Eigen::Matrix3d::Identity(), 0.0 + 1e-300);
}

TEST(RobotMathPoseUtilities, RotationArrayToQuaternionCoversEveryBranch)
{
    // Half turns have trace -1 and a quaternion with w = 0, so dividing by w is impossible and the
    // largest diagonal entry has to be used. The turns of 3.0 rad near X, Y and Z make each of the
    // three entries the largest, with axis components of both signs.
    std::vector<Eigen::Matrix3d> rotations = {
        Eigen::Matrix3d::Identity(),
        Eigen::AngleAxisd(kPi, Eigen::Vector3d::UnitX()).toRotationMatrix(),
        Eigen::AngleAxisd(kPi, Eigen::Vector3d::UnitY()).toRotationMatrix(),
        Eigen::AngleAxisd(kPi, Eigen::Vector3d::UnitZ()).toRotationMatrix(),
        Eigen::AngleAxisd(3.0, Eigen::Vector3d(1, 0.2, -0.1).normalized()).toRotationMatrix(),
        Eigen::AngleAxisd(3.0, Eigen::Vector3d(0.1, -1, 0.2).normalized()).toRotationMatrix(),
        Eigen::AngleAxisd(3.0, Eigen::Vector3d(-0.2, 0.1, 1).normalized()).toRotationMatrix(),
    };
    Random rnd;
    for (int i = 0; i < 30; ++i)
        rotations.push_back(rnd.rotation());
    for (const Eigen::Matrix3d &r : rotations) {
        rm::RotationArray m;
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                m[row][col] = r(row, col);
        // With one value already present, the quaternion must land at indexes 1 to 4, in the order
        // w, x, y, z.
        Vec q{42};  // appended to
        rm::rotationArrayToQuaternion(m, q);
        ASSERT_EQ(q.size(), 5u);
        const Eigen::Quaterniond got(q[1], q[2], q[3], q[4]);
        EXPECT_NEAR(got.norm(), 1.0, 1e-12);
        // Compared as matrices because q and -q describe the same rotation and either sign is
        // acceptable.
        expectMatrixNear(got.toRotationMatrix(), r, 1e-12);
    }
    // Comparisons with NaN are false, so no diagonal entry can be chosen as the largest. Nothing
    // may be appended then, and a caller sees this by the unchanged size.
    rm::RotationArray bad{};
    bad[0][0] = std::nan("");
    bad[1][1] = std::nan("");
    bad[2][2] = std::nan("");
    Vec q;
    rm::rotationArrayToQuaternion(bad, q);
    EXPECT_TRUE(q.empty());
    // Zero counts as positive: a result of 0 would wipe out a value multiplied by the sign.
    EXPECT_EQ(rm::signOf(0.0), 1.0);
    EXPECT_EQ(rm::signOf(-0.5), -1.0);
    EXPECT_DOUBLE_EQ(rm::norm4(1, 2, 2, 4), 5.0);
}

TEST(RobotMathVectors, HelpersAndShortInput)
{
    const Vec a{1, 2, 3}, b{4, 5, 6, 99};  // extra values are ignored
    EXPECT_EQ(rm::vecSub(a, b), (Vec{-3, -3, -3}));
    EXPECT_EQ(rm::vecDiv(a, 2), (Vec{0.5, 1, 1.5}));
    EXPECT_EQ(rm::vecDot(a, b), 32.0);
    EXPECT_DOUBLE_EQ(rm::vecNorm({3, 4, 0}), 5.0);
    EXPECT_EQ(rm::vecCross(a, b), (Vec{-3, 6, -3}));
    EXPECT_EQ(rm::crossOfVectors(a, b), rm::vecCross(a, b));
    // The edges' cross product has length about 1.4e-4 here and 0.14 in the next line, so the
    // tolerance lies between these two values.
    EXPECT_TRUE(rm::pointsCollinear({0, 0, 0}, {1, 1, 1}, {2, 2, 2.0001}));
    EXPECT_FALSE(rm::pointsCollinear({0, 0, 0}, {1, 1, 1}, {2, 2, 2.1}));

    const Vec shortVec{1, 2};
    // Fewer than three values produce zeros, not an error. A zero norm or dot product may
    // therefore also mean bad input.
    EXPECT_EQ(rm::vecSub(shortVec, b), Vec(3, 0.0));
    EXPECT_EQ(rm::vecDiv(shortVec, 2), Vec(3, 0.0));
    EXPECT_EQ(rm::vecDot(a, shortVec), 0.0);
    EXPECT_EQ(rm::vecNorm(shortVec), 0.0);
    EXPECT_EQ(rm::vecCross(shortVec, a), Vec(3, 0.0));
    // Short input is reported as not collinear, so false does not prove that the three points span
    // a plane.
    EXPECT_FALSE(rm::pointsCollinear(shortVec, a, b));
}

TEST(RobotMathCircle, CentreAndRadius)
{
    Vec center;
    double radius = 0;
    ASSERT_TRUE(rm::circleFromPoints({1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, center, radius));
    expectVecNear(center, {0, 0, 0}, 1e-12);
    EXPECT_NEAR(radius, 1.0, 1e-12);

    Random rnd;
    for (int i = 0; i < 30; ++i) {
        const Eigen::Vector3d c = rnd.vector(2);
        // Two columns of a random rotation are perpendicular unit vectors and span the plane of
        // the circle.
        const Eigen::Matrix3d frame = rnd.rotation();
        const double r = rnd.uniform(0.1, 3);
        std::vector<Vec> pts;
        // The three ranges do not overlap and end below 2 pi, which keeps the points in order
        // within a single turn.
        for (double angle : {rnd.uniform(0, 2), rnd.uniform(2, 4), rnd.uniform(4, 6)}) {
            const Eigen::Vector3d p = c + r * (std::cos(angle) * frame.col(0) + std::sin(angle) * frame.col(1));
            pts.push_back({p[0], p[1], p[2]});
        }
        ASSERT_TRUE(rm::circleFromPoints(pts[0], pts[1], pts[2], center, radius));
        expectVecNear(center, {c[0], c[1], c[2]}, 1e-9);
        EXPECT_NEAR(radius, r, 1e-9);
    }

    struct Case { const char *what; Vec p1, p2, p3; };
    // Points in a line have no finite circle, and two equal points leave infinitely many. Both
    // must be refused, as must a point with two values.
    const Case failures[] = {
        {"collinear", {0, 0, 0}, {1, 1, 1}, {2, 2, 2}},
        {"p2 on p1", {1, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {"p3 on p1", {1, 0, 0}, {0, 1, 0}, {1, 0, 0}},
        {"short", {1, 0}, {0, 1, 0}, {-1, 0, 0}},
    };
    for (const Case &c : failures)
        EXPECT_FALSE(rm::circleFromPoints(c.p1, c.p2, c.p3, center, radius)) << c.what;
}

TEST(RobotMathArc, InterpolateArcSamplesUpToTheEnd)
{
    const Vec start{1, 0, 0, 0, 0, 0}, via{0.7071, 0.7071, 0, 0, 0, 0}, end{0, 1, 0, 0, 0, 1.0};
    const rm::Path path = rm::interpolateArc(start, 0, via, end, 0, 0.5);
    // The sweep is pi/2, about 1.571, and the step is an angle: samples fall at 0, 0.5, 1.0 and
    // 1.5. Unlike a line, the arc does not add its end pose.
    ASSERT_EQ(path.size(), 4u);
    for (std::size_t i = 0; i < path.size(); ++i) {
        const double s = 0.5 * static_cast<double>(i);
        // The via point is rounded to 0.7071 and lies slightly off the unit circle, so the fitted
        // circle is a little off too. That is why 1e-4 is used.
        expectVecNear({path[i][0], path[i][1], path[i][2]}, {std::cos(s), std::sin(s), 0}, 1e-4);
        EXPECT_NEAR(path[i][5], s / (kPi / 2), 1e-4);  // yaw slerped from 0 to 1 over the sweep
    }

    // Degenerate circles fall back to the straight line, with its offsets.
    const Vec lineEnd{4, 0, 0, 0, 0, 0};
    // The via point lies on the line from start to end, so there is no circle. Comparing whole
    // paths shows that offset and step are passed on, now as distances and not angles.
    EXPECT_EQ(rm::interpolateArc(start, 0.5, {2, 0, 0, 0, 0, 0}, lineEnd, 0, 1),
              rm::interpolateLine(start, 0.5, lineEnd, 0, 1));
    EXPECT_EQ(rm::interpolateArc(start, 0, start, lineEnd, 0, 1), rm::interpolateLine(start, 0, lineEnd, 0, 1));
    // Three equal points give an empty path, whereas interpolateLine on a line without length
    // returns one pose.
    EXPECT_TRUE(rm::interpolateArc(start, 0, start, start, 0, 1).empty());
    // Nearly straight: below 1e-5 of bend the line is sampled (every 1 of
    // distance), above it the wide circle (every 1 rad, so its start alone).
    const Vec far{3, 0, 0, 0, 0, 0};
    for (const auto &[bend, line] : {std::pair{0.9e-5, true}, std::pair{1.1e-5, false}}) {
        const rm::Path path = rm::interpolateArc(start, 0, {2, bend, 0, 0, 0, 0}, far, 0, 1);
        // At a bend of 1.1e-5 the radius is about 45,000 and the sweep about 4.4e-5 rad, far below
        // the step of 1 rad. The line of length 2 has samples at 0, 1 and 2.
        EXPECT_EQ(path.size(), line ? 3u : 1u) << bend;
        if (line) {
            EXPECT_EQ(path, rm::interpolateLine(start, 0, far, 0, 1));
        }
    }
    EXPECT_TRUE(rm::interpolateArc(start, 0, via, {0, 1}, 0, 1).empty());
    // A step that does not advance gives no path instead of running forever.
    EXPECT_TRUE(rm::interpolateArc(start, 0, via, end, 0, 0.0).empty());
    EXPECT_TRUE(rm::interpolateArc(start, 0, via, end, 0, -0.1).empty());
}

// Points at 0, pi/2 and pi on the unit circle. Their yaw grows more slowly than the circle angle,
// so turning with the circle and slerping between poses give different results.
const Vec kP1{1, 0, 0, 0, 0, 0}, kP2{0, 1, 0, 0, 0, 0.6}, kP3{-1, 0, 0, 0, 0, 1.2};

TEST(RobotMathArc, MiddlePoseOfTheClosingArc)
{
    // Half circle p1 -> p2 -> p3: the pose lies halfway along p3 -> p1.
    Vec out;
    // Mode 1 slerps between the taught poses: halfway from yaw 1.2 back to 0 is 0.6. The position
    // is at 3 pi/2 on the circle.
    ASSERT_TRUE(rm::arcMiddlePose(kP1, kP2, kP3, 1, out));
    expectVecNear(out, {0, -1, 0, 0, 0, 0.6}, 1e-9);
    out.clear();
    ASSERT_TRUE(rm::arcMiddlePose(kP1, kP2, kP3, 0, out));
    // A turn of 3 pi/2 from p1 appears as yaw -pi/2 after wrapping.
    expectVecNear(out, {0, -1, 0, 0, 0, -kPi / 2}, 1e-9);  // p1's orientation turned with the circle

    out.clear();
    EXPECT_FALSE(rm::arcMiddlePose(kP1, kP2, kP3, 2, out));
    // The position is written before the mode is rejected, so a failed call can leave three values
    // behind. Callers must go by the return value.
    expectVecNear(out, {0, -1, 0}, 1e-9);
    EXPECT_FALSE(rm::arcMiddlePose(kP1, {0, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}, 1, out));
    EXPECT_FALSE(rm::arcMiddlePose(kP1, kP2, {1, 2}, 1, out));
}

TEST(RobotMathArc, ArcByFraction)
{
    std::vector<Vec> out{{9}};
    // A quarter of the circle: middle at pi/4, end at pi/2.
    ASSERT_TRUE(rm::arcByFraction(kP1, kP2, kP3, 0, 0.25, out));
    // The old entry {9} is gone: the output is replaced, not appended to. It holds start, middle
    // and end.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], kP1);
    const double h = std::sqrt(0.5);
    // The fraction counts whole turns: 0.25 * 2 pi = pi/2 for the end and half of that for the
    // middle. Mode 0 adds the same angle to p1's yaw.
    expectVecNear(out[1], {h, h, 0, 0, 0, kPi / 4}, 1e-9);
    expectVecNear(out[2], {0, 1, 0, 0, 0, kPi / 2}, 1e-9);

    ASSERT_TRUE(rm::arcByFraction(kP1, kP2, kP3, 1, 0.25, out));
    expectVecNear(out[1], {h, h, 0, 0, 0, 0.3}, 1e-9);  // halfway from p1's orientation to p2's
    // The end's orientation is slerped towards p3's by the middle's share of
    // p3's angle (pi/4 of pi), not by the end angle's.
    expectVecNear(out[2], {0, 1, 0, 0, 0, 0.3}, 1e-9);
    // Past p2 the middle is p2 itself, so the end takes p2's share (pi/2 of pi).
    ASSERT_TRUE(rm::arcByFraction(kP1, kP2, kP3, 1, 0.9, out));
    // The end lies at 1.8 pi and half of that, 0.9 pi, is beyond p2 at pi/2. The taught pose is
    // then copied, so it can be compared exactly.
    EXPECT_EQ(out[1], kP2);
    // The position follows the full 1.8 pi, but yaw takes the share (pi/2) / pi = 0.5 of p3's 1.2,
    // giving 0.6.
    expectVecNear(out[2], {std::cos(1.8 * kPi), std::sin(1.8 * kPi), 0, 0, 0, 0.6}, 1e-9);

    // Half the circle: the middle is p2 itself.
    ASSERT_TRUE(rm::arcByFraction(kP1, kP2, kP3, 1, 0.5, out));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1], kP2);
    expectVecNear({out[2][0], out[2][1], out[2][2]}, {-1, 0, 0}, 1e-9);

    // Fractions outside 0 to 1 are refused, not clamped.
    EXPECT_FALSE(rm::arcByFraction(kP1, kP2, kP3, 1, 1.5, out));
    EXPECT_FALSE(rm::arcByFraction(kP1, kP2, kP3, 1, -0.1, out));
    // An unknown mode stops at the first orientation it needs.
    EXPECT_FALSE(rm::arcByFraction(kP1, kP2, kP3, 2, 0.5, out));
    // At 0.5 the middle is a plain copy of p2 and needs no orientation, so the failure comes at
    // the end pose. At 0.25 the middle must be computed, and p1 alone remains.
    EXPECT_EQ(out, (std::vector<Vec>{kP1, kP2}));
    EXPECT_FALSE(rm::arcByFraction(kP1, kP2, kP3, 2, 0.25, out));
    EXPECT_EQ(out, (std::vector<Vec>{kP1}));
}

TEST(RobotMathSpiral, RadiusAndHeightGrowPerTurn)
{
    const Vec start{1, 0, 0, 0, 0, 0}, center{0, 0, 0, 0, 0, 0};
    // Axis 0 puts the helper point in the XY plane: the spiral turns about +Z.
    const auto points = rm::interpolateSpiral(start, center, 0, 2 * kPi, 0.5, 0.2, kPi / 2);
    // Radius and height grow in proportion to the angle. After a quarter turn the radius is 1 +
    // 0.5 / 4 = 1.125 and the height 0.2 / 4 = 0.05.
    const std::vector<Vec> expected = {
        {1, 0, 0}, {0, 1.125, 0.05}, {-1.25, 0, 0.1}, {0, -1.375, 0.15}, {1.5, 0, 0.2}};
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        expectVecNear(points[i], expected[i], 1e-12);

    // Start on the line through the helper point: the helper is moved off it.
    const auto shifted = rm::interpolateSpiral({2, 2, 0, 0, 0, 0}, center, 0, kPi, 0, 0, kPi / 4);
    // Half a turn in steps of pi/4 makes four intervals, and both ends are included.
    ASSERT_EQ(shifted.size(), 5u);
    // Without growth the points keep the start's distance from the centre, sqrt(2 * 2 + 2 * 2),
    // even though the helper point was moved.
    for (const Vec &p : shifted)
        EXPECT_NEAR(pos(p).norm(), std::sqrt(8.0), 1e-9);
    expectVecNear(shifted.front(), {2, 2, 0}, 1e-12);

    // The other axes, and a negative total angle: the last point alone, its
    // angle taken as |totalAngle| and its radius and height shrinking.
    const double r = std::sqrt(0.5);
    struct Case { int axis; double total; std::vector<Vec> points; };
    // In the first row a quarter turn has radius 1.1 along (0, r, r) and height 0.2 along (0, -r,
    // r), which sum to (0, 0.9 r, 1.3 r). In the last row radius and height change by a negative
    // quarter: 1 - 0.1 = 0.9 and -0.2.
    const Case cases[] = {
        {1, kPi, {{1, 0, 0}, {0, 0.9 * r, 1.3 * r}, {-1.2, -0.4 * r, 0.4 * r}}},  // about (0, -1, 1)
        {2, kPi, {{1, 0, 0}, {0, -0.2, 1.1}, {-1.2, -0.4, 0}}},                    // about -Y
        {0, -kPi / 2, {{0, 0.9, -0.2}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "axis " << c.axis << ", total " << c.total);
        const auto got = rm::interpolateSpiral(start, center, c.axis, c.total, 0.4, 0.8, kPi / 2);
        ASSERT_EQ(got.size(), c.points.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            expectVecNear(got[i], c.points[i], 1e-12);
    }

    // An unknown axis, a short start and a step of 0 are each answered with an empty list.
    EXPECT_TRUE(rm::interpolateSpiral(start, center, 3, kPi, 0, 0, 0.1).empty());
    EXPECT_TRUE(rm::interpolateSpiral({1, 0}, center, 0, kPi, 0, 0, 0.1).empty());
    EXPECT_TRUE(rm::interpolateSpiral(start, center, 0, kPi, 0, 0, 0.0).empty());
}

// Ranges far beyond any real path give no path rather than all the memory
// there is.
TEST(RobotMathPathLimits, HugeRangesAndTinyStepsGiveNoPath)
{
    const Vec start{0, 0, 0, 0, 0, 0}, end{1, 0, 0, 0, 0, 0}, via{0.5, 0.5, 0, 0, 0, 0};
    // A negative end offset extends the line beyond its end, here to 1e300, which would take about
    // as many samples at step 1.
    EXPECT_TRUE(rm::interpolateLine(start, 0, end, -1e300, 1).empty());
    EXPECT_TRUE(rm::interpolateLine(start, -1e300, end, 0, 1).empty());
    EXPECT_TRUE(rm::interpolateLine(start, 0, end, 0, 1e-300).empty());
    // The three points lie on a half circle, so this step would need about 3e12 samples. The
    // refusal must come before memory is reserved for them.
    EXPECT_TRUE(rm::interpolateArc(start, 0, via, end, 0, 1e-12).empty());
    // The names are swapped on purpose: the spiral starts at (1, 0, 0) around the origin, because
    // a start on the centre would have no radius.
    EXPECT_TRUE(rm::interpolateSpiral(end, start, 0, 1e300, 0, 0, 1).empty());
    EXPECT_TRUE(rm::interpolateSpiral(end, start, 0, 1, 0, 0, 1e-300).empty());
    // Long real paths stay whole.
    const double step = 1.0 / 16384;  // exact, so the count is too
    // The step is a power of two, so adding it up involves no rounding: 16384 intervals and the
    // first pose make 16385. A lower limit on path length would break this.
    EXPECT_EQ(rm::interpolateLine(start, 0, end, 0, step).size(), 16385u);
    // Here the same step is an angle and the range is 1 rad, which gives the same count.
    EXPECT_EQ(rm::interpolateSpiral(end, start, 0, 1, 0, 0, step).size(), 16385u);
}

}  // namespace
