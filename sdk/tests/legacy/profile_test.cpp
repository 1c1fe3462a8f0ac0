// The move profile and the global waypoints: limits, messages, initial
// values. None of these needs a controller, except the waypoint of joint
// angles.

#include <cmath>
#include <cstring>

#include "legacy_fixture.h"
#include "zorv_sdk/math/robot_math.h"

namespace {

using namespace legacy_test;

// Upper limits of the joint setters. The limit itself is accepted, anything above it is refused.
// The messages show six decimals, so the first one is printed as 167.551783.
constexpr double kAccLimit = 167.55178272438084;
constexpr double kVelcLimit = 8.726820792896847;

// The same value for all joints; a test then changes single entries.
JointVelcAccParam six(double v)
{
    JointVelcAccParam p;
    for (double &x : p.values)
        x = v;
    return p;
}

TEST(LegacyProfile, JointLimitsTestEachValueAndStoreAllOrNothing)
{
    ServiceInterface s;
    JointVelcAccParam acc = six(kAccLimit);
    EXPECT_EQ(s.robotServiceSetGlobalMoveJointMaxAcc(acc), 0);
    JointVelcAccParam read{};
    s.robotServiceGetGlobalMoveJointMaxAcc(read);
    EXPECT_EQ(read.values[3], kAccLimit);

    // Joint 2 is out of range and joint 0 is valid. If values were stored while being tested,
    // joint 0 would read 1.0 afterwards.
    acc.values[2] = 0.0;
    acc.values[0] = 1.0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(s.robotServiceSetGlobalMoveJointMaxAcc(acc), 10002);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "moveMaxAcc 0.000000 is greater than 167.551783!\n");
    s.robotServiceGetGlobalMoveJointMaxAcc(read);
    EXPECT_EQ(read.values[0], kAccLimit);  // nothing stored

    JointVelcAccParam velc = six(1.0);
    // Only the last joint is too fast, so the test must reach the end of the array.
    velc.values[5] = 9.0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(s.robotServiceSetGlobalMoveJointMaxVelc(velc), 10002);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "moveMaxVelc 9.000000 is greater than 8.726821!\n");
    s.robotServiceGetGlobalMoveJointMaxVelc(read);
    EXPECT_EQ(read.values[0], 25.0);  // unchanged
    // The limit itself passes, and a negative value is refused as well.
    EXPECT_EQ(s.robotServiceSetGlobalMoveJointMaxVelc(six(kVelcLimit)), 0);
    EXPECT_EQ(s.robotServiceSetGlobalMoveJointMaxVelc(six(-1.0)), 10002);
}

TEST(LegacyProfile, EndLimitsAndTheirMessages)
{
    struct Row
    {
        // Setter and getter as member pointers, so that one loop can test all four limits.
        int (ServiceInterface::*set)(double);
        void (ServiceInterface::*get)(double &);
        double limit;
        // The name printed in the message. It does not always follow the method's name: the line
        // velocity prints "moveMaxVelc".
        const char *text;
    };
    const Row rows[] = {
        {&ServiceInterface::robotServiceSetGlobalMoveEndMaxLineAcc,
         &ServiceInterface::robotServiceGetGlobalMoveEndMaxLineAcc, 80.01, "moveEndMaxLineAcc"},
        {&ServiceInterface::robotServiceSetGlobalMoveEndMaxLineVelc,
         &ServiceInterface::robotServiceGetGlobalMoveEndMaxLineVelc, 5.01, "moveMaxVelc"},
        {&ServiceInterface::robotServiceSetGlobalMoveEndMaxAngleAcc,
         &ServiceInterface::robotServiceGetGlobalMoveEndMaxAngleAcc, 34.90675957281179, "moveEndMaxAngleAcc"},
        {&ServiceInterface::robotServiceSetGlobalMoveEndMaxAngleVelc,
         &ServiceInterface::robotServiceGetGlobalMoveEndMaxAngleVelc, 3.141767186514992, "moveEndMaxAngleVelc"},
    };
    for (const Row &row : rows) {
        // A new service for each row, so the value after construction can be read before anything
        // is set.
        ServiceInterface s;
        double value = 0.0;
        (s.*row.get)(value);
        EXPECT_EQ(value, 1.0) << row.text;  // value after construction
        EXPECT_EQ((s.*row.set)(row.limit), 0) << row.text;
        (s.*row.get)(value);
        EXPECT_EQ(value, row.limit);
        // Zero, a negative value and one just above the limit. The step of 1e-6 is the smallest
        // that %f still shows: 80.01 becomes 80.010001.
        for (double bad : {0.0, -1.0, row.limit + 1e-6}) {
            testing::internal::CaptureStdout();
            EXPECT_EQ((s.*row.set)(bad), 10002) << row.text << " " << bad;
            char expected[128];
            // Both numbers are rounded by the same format as the service's message, so the limits
            // need not be written out a second time.
            std::snprintf(expected, sizeof(expected), "%s %f is greater than %f!\n", row.text, bad, row.limit);
            EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
        }
        (s.*row.get)(value);
        // None of the refused values may have replaced the stored limit.
        EXPECT_EQ(value, row.limit);
    }
}

TEST(LegacyProfile, BlendRadiusJerkRatiosAndSettingsStoredAsGiven)
{
    ServiceInterface s;
    EXPECT_EQ(s.robotServiceSetGlobalBlendRadius(0.001F), 0);
    EXPECT_EQ(s.robotServiceSetGlobalBlendRadius(1.0F), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(s.robotServiceSetGlobalBlendRadius(0.0F), 10018);
    EXPECT_EQ(s.robotServiceSetGlobalBlendRadius(1.5F), 10018);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Blend Radius is out of range!\nBlend Radius is out of range!\n");
    // The two refused values left the last accepted radius in place.
    EXPECT_EQ(s.robotServiceGetGlobalBlendRadius(), 1.0F);
    // This mode stores its distance as the blend radius and has the same upper bound. 0.25 is
    // exact as a float, so the comparison may be exact too.
    EXPECT_EQ(s.robotServiceSetArrivalAheadBlendDistanceMode(0.25), 0);
    EXPECT_EQ(s.robotServiceGetGlobalBlendRadius(), 0.25F);
    // Captured only to keep the message out of the test output.
    testing::internal::CaptureStdout();
    EXPECT_EQ(s.robotServiceSetArrivalAheadBlendDistanceMode(2.0), 10018);
    testing::internal::GetCapturedStdout();

    // Pairs of the value given and the value read back. Zero and negative ratios are stored as 1.0
    // and the setter still returns 0; ratios between 0 and 1 are kept.
    const std::pair<double, double> ratios[] = {{1.0, 1.0}, {-0.5, 1.0}, {0.0, 1.0}, {0.3, 0.3}, {0.999, 0.999}};
    for (const auto &r : ratios) {
        double read = 0.0;
        EXPECT_EQ(s.robotServiceSetJerkAccRatio(r.first), 0);
        s.robotServiceGetJerkAccRatio(read);
        EXPECT_EQ(read, r.second) << r.first;
        EXPECT_EQ(s.robotServiceSetAngleJerkAccRatio(r.first), 0);
        s.robotServiceGetAngleJerkAccRatio(read);
        EXPECT_EQ(read, r.second) << r.first;
    }

    // Neither the cycle nor the loop count has a range test, so negative values come back
    // unchanged.
    EXPECT_EQ(s.robotServiceSetTrackPlaybackCycle(-3.5), 0);
    EXPECT_EQ(s.robotServiceGetTrackPlaybackCycle(), -3.5);
    s.robotServiceSetGlobalCircularLoopTimes(-2);
    EXPECT_EQ(s.robotServiceGetGlobalCircularLoopTimes(), -2);
}

TEST(LegacyProfile, InitialProfileResetsWhatItOwns)
{
    ServiceInterface s;
    wayPoint_S w{};
    // Everything set from here on differs from its initial value, so what was reset and what was
    // kept can be told apart.
    w.jointAngles[0] = 1.0;
    s.robotServiceAddGlobalWayPoint(w);
    s.robotServiceSetGlobalBlendRadius(0.5F);
    s.robotServiceSetGlobalCircularLoopTimes(4);
    s.robotServiceSetGlobalMoveEndMaxAngleAcc(2.0);
    s.robotServiceSetJerkAccRatio(0.5);

    EXPECT_EQ(s.robotServiceInitGlobalMoveProfile(), 0);
    // Starts with three entries to show that the getter replaces the caller's contents instead of
    // adding to them.
    std::vector<wayPoint_S> points(3);
    s.robotServiceGetGlobalWayPointVector(points);
    EXPECT_TRUE(points.empty());
    // The reset stores 0, a radius that the setter refuses with 10018.
    EXPECT_EQ(s.robotServiceGetGlobalBlendRadius(), 0.0F);
    EXPECT_EQ(s.robotServiceGetGlobalCircularLoopTimes(), 0);
    JointVelcAccParam joints{};
    s.robotServiceGetGlobalMoveJointMaxVelc(joints);
    EXPECT_EQ(joints.values[5], 25.0);  // above the setter's limit, set without its test
    s.robotServiceGetGlobalMoveJointMaxAcc(joints);
    EXPECT_EQ(joints.values[0], 25.0);
    double value = 0.0;
    s.robotServiceGetGlobalMoveEndMaxLineAcc(value);
    // Differs from the 1.0 that a newly built service has, so construction and this call do not
    // give the same profile.
    EXPECT_EQ(value, 3.0);
    s.robotServiceGetGlobalMoveEndMaxLineVelc(value);
    EXPECT_EQ(value, 3.0);
    s.robotServiceGetGlobalMoveEndMaxAngleAcc(value);
    EXPECT_EQ(value, 2.0);  // kept
    s.robotServiceGetJerkAccRatio(value);
    EXPECT_EQ(value, 0.5);  // kept
}

TEST(LegacyProfile, GlobalWaypointsAreCopies)
{
    ServiceInterface s;
    wayPoint_S w{};
    w.position.x = 0.5;
    EXPECT_EQ(s.robotServiceAddGlobalWayPoint(w), 0);
    // Changes the caller's waypoint after it was added; the first stored one must keep 0.5.
    w.position.x = 0.7;
    EXPECT_EQ(s.robotServiceAddGlobalWayPoint(w), 0);
    std::vector<wayPoint_S> points;
    s.robotServiceGetGlobalWayPointVector(points);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].position.x, 0.5);
    EXPECT_EQ(points[1].position.x, 0.7);
    s.robotServiceClearGlobalWayPointVector();
    s.robotServiceGetGlobalWayPointVector(points);
    EXPECT_TRUE(points.empty());
}

// googletest wants one fixture class per test suite, so the test that needs a controller has a
// suite apart from the plain ones above.
class LegacyProfileTest : public LegacyTest
{
};

TEST_F(LegacyProfileTest, WaypointOfJointAnglesByTheControllersKinematics)
{
    login();
    // The expected height of 0.3 and the quarter turn below match the third and the sixth angle
    // given here.
    const double q[6] = {0.1, 0.2, 0.3, 0.0, 0.0, kovo::robot_math::kPi / 2};
    EXPECT_EQ(service.robotServiceAddGlobalWayPoint(q), 0);
    // From now on the kinematics answer carries the code -1. The waypoint is then refused with
    // 10001 and not stored, so one point remains.
    controller->rpc().on(method("RobotAlgorithm.forwardKinematics"), kinematicsReply({}, -1));
    EXPECT_EQ(service.robotServiceAddGlobalWayPoint(q), 10001);

    std::vector<wayPoint_S> points;
    service.robotServiceGetGlobalWayPointVector(points);
    ASSERT_EQ(points.size(), 1u);
    // The joint angles are stored exactly as given; only position and orientation come from the
    // controller's answer.
    EXPECT_EQ(vec(points[0].jointAngles), vec(q));
    EXPECT_NEAR(points[0].position.z, 0.3, 1e-12);
    // Yaw of a quarter turn: (cos 45deg, 0, 0, sin 45deg).
    EXPECT_NEAR(points[0].orientation.w, std::sqrt(0.5), 1e-12);
    // A quaternion holds half the angle, so a turn of pi / 2 gives cos(pi / 4) = sin(pi / 4) =
    // sqrt(0.5).
    EXPECT_NEAR(points[0].orientation.z, std::sqrt(0.5), 1e-12);

    EXPECT_EQ(ServiceInterface().robotServiceAddGlobalWayPoint(q), 10004);  // never logged in
}

}  // namespace
