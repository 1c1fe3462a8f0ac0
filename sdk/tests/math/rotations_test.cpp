// Rotation conversions and pose arithmetic, checked against Eigen's own
// angle-axis products, quaternions and transforms.

#include "math_test_util.h"

namespace rm = kovo::robot_math;
using namespace math_test;

namespace {

// Pitch values at and around gimbal lock, plus ordinary ones.
const double kPitches[] = {0.0, 0.7, -1.2, kPi / 2, -kPi / 2, kPi / 2 - 1e-9, -kPi / 2 + 1e-9,
                           kPi / 2 - 1e-13, -kPi / 2 + 1e-13, kPi / 2 + 1e-7};

TEST(RobotMathRotation, MatrixMatchesAngleAxisProduct)
{
    Random rnd;
    for (int i = 0; i < 200; ++i) {
        const double r = rnd.uniform(-4, 4), p = rnd.uniform(-4, 4), y = rnd.uniform(-4, 4);
        expectMatrixNear(rm::rpyToRotationMatrix(r, p, y), refRotation(r, p, y), 1e-14);
        const rm::RotationArray a = rm::rpyToRotationArray(r, p, y);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                EXPECT_EQ(a[row][col], rm::rpyToRotationMatrix(r, p, y)(row, col));
    }
}

TEST(RobotMathRotation, RoundTripsKeepTheRotationEvenNearGimbalLock)
{
    Random rnd;
    for (double pitch : kPitches) {
        // Roll and yaw are ill-conditioned just outside gimbal lock: the
        // error grows as 1 / cos(pitch) until the lock takes over.
        const double c = std::abs(std::cos(pitch));
        const double tol = c > 1e-12 ? 1e-9 + 1e-15 / c : 1e-9;
        for (int i = 0; i < 50; ++i) {
            const double roll = rnd.uniform(-kPi, kPi), yaw = rnd.uniform(-kPi, kPi);
            const Eigen::Matrix3d expected = refRotation(roll, pitch, yaw);
            SCOPED_TRACE(testing::Message() << "rpy " << roll << " " << pitch << " " << yaw);

            const Eigen::Vector3d viaMatrix = rm::rotationMatrixToRpy(expected);
            expectMatrixNear(refRotation(viaMatrix[0], viaMatrix[1], viaMatrix[2]), expected, tol);
            expectRpyInRange({viaMatrix[0], viaMatrix[1], viaMatrix[2]}, 0);

            const Vec q = rm::rpyToQuaternion({roll, pitch, yaw});
            const Eigen::Quaterniond refQ(expected);
            EXPECT_NEAR(std::abs(Eigen::Vector4d(q[1], q[2], q[3], q[0]).dot(refQ.coeffs())), 1.0, 1e-12);
            const Vec viaQuaternion = rm::quaternionToRpy(q);
            expectMatrixNear(refRotation(viaQuaternion[0], viaQuaternion[1], viaQuaternion[2]), expected, tol);

            const Vec pose = rm::isometryToPose(refTransform({1, 2, 3, roll, pitch, yaw}));
            expectMatrixNear(rotationOfPose(pose), expected, tol);
        }
    }
}

TEST(RobotMathRotation, GimbalLockPutsEverythingIntoYaw)
{
    struct Case { Vec rpy; Vec expected; };
    const Case cases[] = {
        {{0.3, kPi / 2, 0.5}, {0.0, kPi / 2, 0.2}},
        {{0.3, -kPi / 2, 0.5}, {0.0, -kPi / 2, 0.8}},
        // Just inside the strict limit |pitch| > pi/2 - 1e-12 on either side.
        {{0.3, kPi / 2 - 0.5e-12, 0.5}, {0.0, kPi / 2 - 0.5e-12, 0.2}},
        {{0.3, kPi / 2 - 2e-12, 0.5}, {0.3, kPi / 2 - 2e-12, 0.5}},
    };
    for (const Case &c : cases) {
        const Eigen::Vector3d rpy = rm::rotationMatrixToRpy(rm::rpyToRotationMatrix(c.rpy[0], c.rpy[1], c.rpy[2]));
        SCOPED_TRACE(testing::Message() << "pitch " << c.rpy[1]);
        EXPECT_NEAR(rpy[0], c.expected[0], 1e-3);  // roll is set to exactly 0 only in gimbal lock
        EXPECT_NEAR(rpy[1], c.expected[1], 1e-14);
        EXPECT_NEAR(rpy[2], c.expected[2], 1e-3);
        if (c.expected[0] == 0.0)
            EXPECT_EQ(rpy[0], 0.0);
        else
            EXPECT_NE(rpy[0], 0.0);
    }
}

TEST(RobotMathRotation, QuaternionConversionEdgeValues)
{
    expectVecNear(rm::rpyToQuaternion({0, 0, 0}), {1, 0, 0, 0}, 0);
    expectVecNear(rm::rpyToQuaternion({0, 0}), {0, 0, 0, 0}, 0);
    expectVecNear(rm::rpyToQuaternion({0, 0, 0, 0}), {0, 0, 0, 0}, 0);
    // The matrix formula applied without normalising gives the identity here.
    for (const Vec &q : {Vec{1, 0, 0, 0}, Vec{2, 0, 0, 0}, Vec{0, 0, 0, 0}})
        expectVecNear(rm::quaternionToRpy(q), {0, 0, 0}, 0);
    expectVecNear(rm::quaternionToRpy({1, 0, 0}), {0, 0, 0}, 0);
    expectVecNear(rm::quaternionToRpy({1, 0, 0, 0, 0}), {0, 0, 0}, 0);

    Random rnd;
    for (int i = 0; i < 20; ++i) {
        const Vec q = rm::rpyToQuaternion(rnd.rpy());
        expectVecNear(rm::quaternionToRpy({-q[0], -q[1], -q[2], -q[3]}), rm::quaternionToRpy(q), 1e-12);
        double r, p, y;
        rm::quaternionToRpyAngles(Eigen::Quaterniond(q[0], q[1], q[2], q[3]), r, p, y);
        expectVecNear({r, p, y}, rm::quaternionToRpy(q), 0);
    }
}

Vec fromEigen(const Eigen::Quaterniond &q)
{
    return {q.w(), q.x(), q.y(), q.z()};
}

// Same rotation: q equal to +-reference.
void expectSameQuaternion(const Vec &q, const Eigen::Quaterniond &reference, double tol)
{
    const double dot = Eigen::Vector4d(q[1], q[2], q[3], q[0]).dot(reference.normalized().coeffs());
    EXPECT_NEAR(std::abs(dot), 1.0, tol);
    EXPECT_NEAR(Eigen::Vector4d(q[0], q[1], q[2], q[3]).norm(), 1.0, 1e-12);
}

TEST(RobotMathRotation, SlerpMatchesEigen)
{
    Random rnd;
    for (int i = 0; i < 100; ++i) {
        const Eigen::Quaterniond q0(rnd.rotation()), q1(rnd.rotation());
        for (double t : {0.0, 0.1, 0.5, 0.77, 1.0})
            expectSameQuaternion(rm::quaternionSlerp(fromEigen(q0), fromEigen(q1), t), q0.slerp(t, q1), 1e-10);
    }
    // Unnormalised inputs come out normalised, along the same path.
    const Eigen::Quaterniond a(Eigen::AngleAxisd(0.4, Eigen::Vector3d::UnitZ()));
    const Eigen::Quaterniond b(Eigen::AngleAxisd(1.4, Eigen::Vector3d::UnitZ()));
    expectSameQuaternion(rm::quaternionSlerp({a.w(), a.x(), a.y(), a.z()},
                                             {b.w() * 1e-3, b.x() * 1e-3, b.y() * 1e-3, b.z() * 1e-3}, 0.0),
                         a, 1e-12);
}

TEST(RobotMathRotation, SlerpThresholdIsTheSinglePrecisionConstant)
{
    // 0.99995f is 0.99994999170... as a double. Between it and 0.99995 the
    // weights are linear (normalised lerp); below it they are spherical. The
    // two differ by about 1e-8 at t = 0.25 for angles this small.
    const double t = 0.25;
    const Vec q0{1, 0, 0, 0};
    for (double d : {0.9999499970, 0.9999499900}) {
        const Vec q1{d, std::sqrt(1 - d * d), 0, 0};
        const Eigen::Vector4d lerp = ((1 - t) * Eigen::Vector4d(1, 0, 0, 0) + t * Eigen::Vector4d(q1[0], q1[1], 0, 0)).normalized();
        const Eigen::Quaterniond spherical = Eigen::Quaterniond(1, 0, 0, 0).slerp(t, Eigen::Quaterniond(q1[0], q1[1], 0, 0));
        const Vec expected = d > static_cast<double>(0.99995f) ? Vec{lerp[0], lerp[1], 0, 0} : fromEigen(spherical);
        ASSERT_GT(std::abs(lerp[1] - spherical.x()), 1e-9);  // the two really differ here
        expectVecNear(rm::quaternionSlerp(q0, q1, t), expected, 1e-12);
    }
}

TEST(RobotMathRotation, SlerpEndsSignFlipAndExtrapolation)
{
    const Vec q{0.5, 0.5, -0.5, 0.5};
    const Vec scaled{1.0, 1.0, -1.0, 1.0};
    // q and -q: the flip makes d = 1 and the linear weights apply.
    expectVecNear(rm::quaternionSlerp(scaled, {-1, -1, 1, -1}, 0.5), q, 1e-15);

    const Eigen::Quaterniond q0(Eigen::AngleAxisd(0.3, Eigen::Vector3d(1, 2, 3).normalized()));
    const Eigen::Quaterniond q1(Eigen::AngleAxisd(1.1, Eigen::Vector3d(-1, 0, 2).normalized()));
    const Vec negQ1{-q1.w(), -q1.x(), -q1.y(), -q1.z()};
    expectVecNear(rm::quaternionSlerp(fromEigen(q0), negQ1, 0.0), fromEigen(q0), 1e-12);
    // At t = 1 the sign-adjusted end comes back.
    const Vec endQ = q0.dot(q1) >= 0 ? fromEigen(q1) : negQ1;
    expectVecNear(rm::quaternionSlerp(fromEigen(q0), negQ1, 1.0), endQ, 1e-12);
    // t = 2 goes on along the same great circle: q1 * q0^-1 * q1.
    expectSameQuaternion(rm::quaternionSlerp(fromEigen(q0), fromEigen(q1), 2.0), q1 * q0.inverse() * q1, 1e-10);

    expectVecNear(rm::quaternionSlerp({1, 0, 0}, fromEigen(q1), 0.5), {0, 0, 0, 0}, 0);
}

TEST(RobotMathPose, IsometryConversionsMatchEigen)
{
    Random rnd;
    for (int i = 0; i < 100; ++i) {
        const Vec pose = rnd.pose();
        const Eigen::Isometry3d t = rm::poseToIsometry(pose);
        expectMatrixNear(t.matrix(), refTransform(pose).matrix(), 1e-14);
        expectVecNear(rm::isometryToPose(t), pose, 1e-9);
    }
    // Lengths other than 6 give the identity transform.
    EXPECT_TRUE(rm::poseToIsometry({1, 2, 3}).isApprox(Eigen::Isometry3d::Identity()));
}

TEST(RobotMathPose, LeftHandedLinearPartBecomesAProperRotation)
{
    Random rnd;
    for (int i = 0; i < 50; ++i) {
        const Eigen::Matrix3d r = rnd.rotation();
        Eigen::Isometry3d t = Eigen::Isometry3d::Identity();
        t.linear() = r;
        t.linear().col(rnd.uniform(0, 1) < 0.5 ? 1 : 2) *= -1.0;  // one axis mirrored
        const Vec pose = rm::isometryToPose(t);
        const Eigen::Matrix3d proper = rotationOfPose(pose);
        EXPECT_NEAR(proper.determinant(), 1.0, 1e-12);
        // The result differs from the mirrored matrix by one reflection.
        const Eigen::Matrix3d reflection = t.linear().transpose() * proper;
        expectMatrixNear(reflection, reflection.transpose(), 1e-9);
        EXPECT_NEAR(reflection.determinant(), -1.0, 1e-9);
        EXPECT_NEAR(reflection.trace(), 1.0, 1e-9);
    }
    // A scaled rotation keeps its rotation.
    Eigen::Isometry3d scaled = Eigen::Isometry3d::Identity();
    scaled.linear() = 3.0 * refRotation(0.1, 0.2, 0.3);
    expectVecNear(rm::isometryToPose(scaled), {0, 0, 0, 0.1, 0.2, 0.3}, 1e-12);
}

TEST(RobotMathPose, InverseAndCompositionIdentities)
{
    Random rnd;
    const Vec zero(6, 0.0);
    for (int i = 0; i < 100; ++i) {
        const Vec a = rnd.pose(), b = rnd.pose(), c = rnd.pose();
        const Eigen::Isometry3d product = refTransform(a) * refTransform(b);
        expectMatrixNear(refTransform(rm::poseTrans(a, b)).matrix(), product.matrix(), 1e-12);
        expectMatrixNear(refTransform(rm::poseInverse(a)).matrix(), refTransform(a).inverse().matrix(), 1e-12);
        expectVecNear(rm::poseTrans(a, rm::poseInverse(a)), zero, 1e-9);
        expectVecNear(rm::poseTrans(rm::poseInverse(a), a), zero, 1e-9);
        expectMatrixNear(refTransform(rm::poseTrans(rm::poseTrans(a, b), c)).matrix(),
                         refTransform(rm::poseTrans(a, rm::poseTrans(b, c))).matrix(), 1e-12);
        expectRpyInRange(rm::poseTrans(a, b));
    }
    expectVecNear(rm::poseInverse({1, 2, 3, 0, 0, 0}), {-1, -2, -3, 0, 0, 0}, 0);
    // Angles outside the ranges come back as their equivalents inside them.
    const Vec wrapped = rm::poseTrans({0, 0, 0, kPi + 0.1, 0, 0}, zero);
    expectVecNear(wrapped, {0, 0, 0, -kPi + 0.1, 0, 0}, 1e-12);
}

TEST(RobotMathPose, SubAndDistance)
{
    Random rnd;
    for (int i = 0; i < 50; ++i) {
        const Vec a = rnd.pose(), b = rnd.pose();
        const Vec d = rm::poseSub(a, b);
        expectVecNear({d[0], d[1], d[2]}, {a[0] - b[0], a[1] - b[1], a[2] - b[2]}, 1e-12);
        expectMatrixNear(rotationOfPose(d), rotationOfPose(a) * rotationOfPose(b).transpose(), 1e-9);
        EXPECT_NEAR(rm::poseDistance(a, b), std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]), 1e-12);
    }
    EXPECT_DOUBLE_EQ(rm::poseDistance({0, 0, 0, 0, 0, 0}, {3, 4, 0, 1, 1, 1}), 5.0);
}

TEST(RobotMathPose, WrongLengthsGiveZeros)
{
    const Vec good{1, 2, 3, 0.1, 0.2, 0.3};
    const Vec zero6(6, 0.0);
    for (const Vec &bad : {Vec{}, Vec{1, 2, 3, 4, 5}, Vec{1, 2, 3, 4, 5, 6, 7}}) {
        SCOPED_TRACE(testing::Message() << "length " << bad.size());
        EXPECT_EQ(rm::poseInverse(bad), zero6);
        EXPECT_EQ(rm::poseTrans(bad, good), zero6);
        EXPECT_EQ(rm::poseTrans(good, bad), zero6);
        EXPECT_EQ(rm::poseSub(bad, good), zero6);
        EXPECT_EQ(rm::poseSub(good, bad), zero6);
        EXPECT_EQ(rm::poseDistance(bad, good), 0.0);
        EXPECT_EQ(rm::rotateWrench(bad, good), zero6);
        EXPECT_EQ(rm::rotateWrench(good, bad), zero6);
    }
}

TEST(RobotMathPose, RotateWrenchTurnsForceAndTorqueOnly)
{
    expectVecNear(rm::rotateWrench({5, 5, 5, 0, 0, kPi}, {1, 2, 3, 4, 5, 6}), {-1, -2, 3, -4, -5, 6}, 1e-12);

    // Power f.v + m.w is the same in both frames when the twist is turned alike.
    Random rnd;
    for (int i = 0; i < 50; ++i) {
        const Vec pose = rnd.pose();
        const Eigen::Vector3d f = rnd.vector(10), m = rnd.vector(10), v = rnd.vector(1), w = rnd.vector(1);
        const Vec wb = rm::rotateWrench(pose, {f[0], f[1], f[2], m[0], m[1], m[2]});
        const Eigen::Matrix3d r = rotationOfPose(pose);
        const double powerA = f.dot(v) + m.dot(w);
        const double powerB = Eigen::Vector3d(wb[0], wb[1], wb[2]).dot(r * v) + Eigen::Vector3d(wb[3], wb[4], wb[5]).dot(r * w);
        EXPECT_NEAR(powerA, powerB, 1e-9);
        // Back into the tool frame through the inverse pose, as relmo does with its TCP offset.
        const Vec back = rm::rotateWrench(rm::poseInverse(pose), wb);
        expectVecNear(back, {f[0], f[1], f[2], m[0], m[1], m[2]}, 1e-9);
    }
}

}  // namespace
