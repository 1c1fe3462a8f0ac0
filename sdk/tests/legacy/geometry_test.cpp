// The geometry helpers of the legacy interface against references computed
// here from first principles.

#include <cmath>

#include "legacy_fixture.h"
#include "zorv_sdk/math/robot_math.h"

namespace {

using namespace legacy_test;
namespace lg = kovo::legacy;

// Expected values are worked out with plain trigonometry or simple numbers and compared with what
// the geometry helpers return. Most tests need no connection, since the helpers they call compute
// locally. The last one logs in first, because building a user frame asks the controller for the
// flange pose of each joint set. Outputs are often filled with a marker value beforehand, which
// shows whether a call appends, overwrites or leaves them alone.
constexpr double kPi = kovo::robot_math::kPi;

// The rotation Rz(yaw) * Ry(pitch) * Rx(roll), written out.
void rotation(double roll, double pitch, double yaw, double (&r)[3][3])
{
    // On a column vector roll acts first and yaw last. With yaw = pi/2 alone, cy = 0 and sy = 1,
    // so the first column is (0, 1, 0): x turns into y.
    const double cr = std::cos(roll), sr = std::sin(roll);
    const double cp = std::cos(pitch), sp = std::sin(pitch);
    const double cy = std::cos(yaw), sy = std::sin(yaw);
    const double m[3][3] = {{cy * cp, cy * sp * sr - sy * cr, cy * sp * cr + sy * sr},
                            {sy * cp, sy * sp * sr + cy * cr, sy * sp * cr - cy * sr},
                            {-sp, cp * sr, cp * cr}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = m[i][j];
}

// A point moved by a pose.
std::vector<double> transform(const std::vector<double> &pose, const std::vector<double> &p)
{
    // The pose holds x, y, z, roll, pitch, yaw. The point is rotated first and shifted afterwards;
    // the other order would rotate the shift as well.
    double r[3][3];
    rotation(pose[3], pose[4], pose[5], r);
    std::vector<double> out(3);
    for (int i = 0; i < 3; ++i)
        out[i] = pose[i] + r[i][0] * p[0] + r[i][1] * p[1] + r[i][2] * p[2];
    return out;
}

TEST(LegacyGeometry, JointDistanceAndIdentityTool)
{
    // Lists of unequal length give -1, which no real distance can be. Otherwise the result is the
    // Euclidean norm of the differences: sqrt(3 * 3 + 4 * 4) = 5.
    EXPECT_EQ(lg::jointDistance({1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5}), -1.0);
    EXPECT_DOUBLE_EQ(lg::jointDistance({0, 0, 0, 0, 0, 3}, {0, 0, 0, 0, 4, 0}), 5.0);

    // The comparison is made per component with a small tolerance: deviations of 9e-6 pass, while
    // 2e-5 in the position or 1e-4 in the quaternion does not.
    const struct
    {
        ToolInEndDesc tool;
        bool identity;
    } rows[] = {
        {{{0, 0, 0}, {1, 0, 0, 0}}, true},
        {{{9e-6, -9e-6, 0}, {1 - 9e-6, 9e-6, 0, -9e-6}}, true},
        {{{0, 0, 2e-5}, {1, 0, 0, 0}}, false},
        {{{0, 0, 0}, {-1, 0, 0, 0}}, false},  // the same rotation, another quaternion
        {{{0, 0, 0}, {1, 0, 1e-4, 0}}, false},
    };
    for (const auto &row : rows)
        EXPECT_EQ(lg::isIdentityTool(row.tool), row.identity);
}

TEST(LegacyGeometry, QuaternionToMatrixOfTheNormalisedQuaternion)
{
    const Ori q{2.0, -1.0, 0.5, 3.0};  // not unit
    // The squared length is 14.25, so using the components undivided would give a matrix that also
    // scales.
    const double n = std::sqrt(4.0 + 1.0 + 0.25 + 9.0);
    const double w = q.w / n, x = q.x / n, y = q.y / n, z = q.z / n;
    const double expected[9] = {1 - 2 * y * y - 2 * z * z, 2 * x * y - 2 * z * w, 2 * x * z + 2 * y * w,
                                2 * x * y + 2 * z * w, 1 - 2 * x * x - 2 * z * z, 2 * y * z - 2 * x * w,
                                2 * x * z - 2 * y * w, 2 * y * z + 2 * x * w, 1 - 2 * x * x - 2 * y * y};
    // The nine values come row by row: index 1 is row 0, column 1, and index 3 is row 1, column 0.
    // Mixing these up would yield the inverse rotation.
    const auto m = lg::quaternionToMatrix(q);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(m[i], expected[i], 1e-12) << i;
}

TEST(LegacyGeometry, CalibrationMethodMapping)
{
    // Methods 3 to 5 repeat 0 to 2, methods 6 to 8 become 3 to 5, and everything else tried here,
    // -1 included, falls back to 0.
    const int expected[] = {0, 1, 2, 0, 1, 2, 3, 4, 5, 0, 0};
    for (int method = 0; method <= 10; ++method)
        EXPECT_EQ(lg::calibrationMethodOf(method), expected[method]) << method;
    EXPECT_EQ(lg::calibrationMethodOf(-1), 0);
}

TEST(LegacyGeometry, QuaternionAndRpyConversions)
{
    const Rpy rpy{0.1, -0.2, 0.3};
    Ori ori{};
    EXPECT_EQ(ServiceInterface::RPYToQuaternion(rpy, ori), 0);
    // Quaternions are built from half angles, hence 0.05, -0.1 and 0.15 for 0.1, -0.2 and 0.3.
    const double cr = std::cos(0.05), sr = std::sin(0.05), cp = std::cos(-0.1), sp = std::sin(-0.1),
                 cy = std::cos(0.15), sy = std::sin(0.15);
    EXPECT_NEAR(ori.w, cr * cp * cy + sr * sp * sy, 1e-12);
    EXPECT_NEAR(ori.x, sr * cp * cy - cr * sp * sy, 1e-12);
    EXPECT_NEAR(ori.y, cr * sp * cy + sr * cp * sy, 1e-12);
    EXPECT_NEAR(ori.z, cr * cp * sy - sr * sp * cy, 1e-12);
    Rpy back{};
    EXPECT_EQ(ServiceInterface::quaternionToRPY(ori, back), 0);
    // The way back is unique because the pitch is far from a quarter turn, where roll and yaw can
    // no longer be told apart.
    EXPECT_NEAR(back.roll, 0.1, 1e-12);
    EXPECT_NEAR(back.pitch, -0.2, 1e-12);
    EXPECT_NEAR(back.yaw, 0.3, 1e-12);
}

TEST(LegacyGeometry, FourthPointOfACircle)
{
    ServiceInterface s;
    std::vector<double> out{7.0};
    // The points lie at 0, 90 and 180 degrees of the unit circle. The arc left over runs from 180
    // to 360 degrees, so its middle is at 270 degrees, which is (0, -1, 0).
    ASSERT_TRUE(s.circleFourthPoint({1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, out));
    ASSERT_EQ(out.size(), 4u);  // appended
    EXPECT_EQ(out[0], 7.0);
    expectNear({out[1], out[2], out[3]}, {0, -1, 0}, 1e-12);

    // The other way round the circle: the middle of the arc from p3 back to p1.
    out.clear();
    ASSERT_TRUE(s.circleFourthPoint({1, 0, 0}, {0, -1, 0}, {-1, 0, 0}, out));
    expectNear(out, {0, 1, 0}, 1e-12);

    // An arc of less than half the circle, moved into a tilted plane.
    const std::vector<double> place{0.3, -0.2, 1.0, 0.4, -0.7, 1.1};
    // The second point sits at 1 rad, about 57 degrees, between the other two. It fixes the
    // direction of travel: the taught arc covers 90 degrees, the rest 270, and 90 + 135 = 225.
    const double c = std::cos(1.0), s1 = std::sin(1.0);
    out.clear();
    ASSERT_TRUE(s.circleFourthPoint(transform(place, {2, 0, 0}), transform(place, {2 * c, 2 * s1, 0}),
                                    transform(place, {0, 2, 0}), out));
    // From p3 (90 degrees) back to p1 (0 degrees) the long way: its middle is at 225 degrees.
    expectNear(out, transform(place, {2 * std::cos(5 * kPi / 4), 2 * std::sin(5 * kPi / 4), 0}), 1e-9);

    // Points on one line, or two of them equal: no circle, nothing appended.
    out = {1.0};
    EXPECT_FALSE(s.circleFourthPoint({0, 0, 0}, {1, 1, 1}, {2, 2, 2}, out));
    EXPECT_FALSE(s.circleFourthPoint({0, 0, 0}, {0, 0, 0}, {2, 1, 1}, out));
    // A point with two coordinates instead of three is refused in the same way.
    EXPECT_FALSE(s.circleFourthPoint({0, 0}, {0, 1, 0}, {2, 1, 1}, out));
    EXPECT_EQ(out, std::vector<double>{1.0});
}

TEST(LegacyGeometry, RotateAxisAndRotateTargetWaypoint)
{
    ServiceInterface s;
    const double axis[3] = {1, 0, 0};
    double out[3] = {};
    EXPECT_EQ(s.robotServiceGetRotateAxisUserToBase(Ori{2, 0, 0, 0}, axis, out), 0);  // not unit: normalised
    expectNear(vec(out, 3), {1, 0, 0}, 1e-12);
    // w = z = sqrt(0.5) is a quarter turn about z, which carries the x axis onto y.
    EXPECT_EQ(s.robotServiceGetRotateAxisUserToBase(Ori{std::sqrt(0.5), 0, 0, std::sqrt(0.5)}, axis, out), 0);
    expectNear(vec(out, 3), {0, 1, 0}, 1e-12);
    const double tilted[3] = {0, 2, 0};
    // Half angle 0.5 means a turn of 1 rad about x. The axis keeps its length of 2, so only the
    // quaternion is normalised, not the vector.
    EXPECT_EQ(s.robotServiceGetRotateAxisUserToBase(Ori{std::cos(0.5), std::sin(0.5), 0, 0}, tilted, out), 0);
    expectNear(vec(out, 3), {0, 2 * std::cos(1.0), 2 * std::sin(1.0)}, 1e-12);

    wayPoint_S start{};
    start.position = Pos{1, 2, 3};
    start.jointAngles[4] = 0.5;
    start.orientation = Ori{1, 0, 0, 0};
    wayPoint_S target{};
    EXPECT_EQ(s.robotServiceGetRotateTargetWaypiont(start, tilted, 0.75, target), 0);
    EXPECT_EQ(target.position.z, 3.0);
    EXPECT_EQ(target.jointAngles[4], 0.5);
    EXPECT_EQ(target.orientation.w, 0.75);
    EXPECT_EQ(target.orientation.y, 2.0);
}

// GoogleTest does not allow TEST and TEST_F in one suite, so the test that needs the fixture gets
// a suite name of its own.
class LegacyGeometryTest : public LegacyTest
{
};

TEST_F(LegacyGeometryTest, UserFrameAndOffsetThroughTheControllersKinematics)
{
    login();
    ServiceInterface::Impl &d = ServiceInterfaceAccess::impl(service);
    // The identity robot: the flange positions are the joint sets' first
    // values. Origin (1, 1, 0), X towards +y, the plane through -x.
    const double sets[3][6] = {{1, 1, 0, 0, 0, 0}, {1, 2, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}};
    std::vector<double> frame(6, 9.0);
    // X is (1, 2, 0) - (1, 1, 0) = (0, 1, 0). Crossing it with the direction (-1, 0, 0) to the
    // third point gives Z = (0, 0, 1), so the frame is a pure yaw of pi/2 at the origin point.
    EXPECT_EQ(lg::userFrameFromJointAngles(d, 0, sets, frame), 0);
    expectNear(frame, {1, 1, 0, 0, 0, kPi / 2}, 1e-12);
    std::vector<double> method9(6, 9.0);
    EXPECT_EQ(lg::userFrameFromJointAngles(d, 9, sets, method9), 0);
    expectNear(method9, frame, 1e-12);

    // The offset (0.1, 0, 0) of that frame is (0, 0.1, 0) in the base frame.
    const float position[3] = {0.1F, 0.0F, 0.0F};
    // Only the frame's rotation is applied to an offset; adding its origin would give (1, 1.1, 0).
    // The expected value is widened from 0.1F because that float differs from 0.1 by about 1.5e-9,
    // more than the tolerance.
    const auto offset = lg::offsetToBase(d, position, Ori{1, 0, 0, 0}, 0, sets);
    expectNear(offset, {0, static_cast<double>(0.1F), 0, 0, 0, 0}, 1e-9);

    // One reply reports code 0 and one code 3: a single failing point is enough for 10011, and the
    // caller's vector stays as it was.
    controller->rpc().once(method("RobotAlgorithm.forwardKinematics"), kinematicsReply({}, 0));
    controller->rpc().once(method("RobotAlgorithm.forwardKinematics"), kinematicsReply({}, 3));
    std::vector<double> untouched{5.0};
    EXPECT_EQ(lg::userFrameFromJointAngles(d, 0, sets, untouched), 10011);
    EXPECT_EQ(untouched, std::vector<double>{5.0});
    // A frame that cannot be computed leaves the offset as given.
    controller->rpc().once(method("RobotAlgorithm.forwardKinematics"), kinematicsReply({}, 3));
    expectNear(lg::offsetToBase(d, position, Ori{1, 0, 0, 0}, 0, sets), {static_cast<double>(0.1F), 0, 0, 0, 0, 0},
               1e-9);
}

}  // namespace
