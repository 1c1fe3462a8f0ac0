// Track moves along the global waypoints and sampled tracks, against the
// fake robot (identity kinematics: a waypoint whose pose equals its joint
// angles is where the robot stands when its joints are those angles).

#include <cmath>

#include "legacy_fixture.h"
#include "zorv_sdk/math/robot_math.h"

namespace {

using namespace legacy_test;

std::vector<double> doubles(const json &value)
{
    return value.get<std::vector<double>>();
}

// The waypoint of the identity robot at the pose.
wayPoint_S at(const std::vector<double> &pose)
{
    // Starts from zeros so that fields not set here have a defined value. The pose needs six
    // numbers: x, y, z, roll, pitch, yaw.
    wayPoint_S w{};
    w.position = Pos{pose[0], pose[1], pose[2]};
    // This direction is converted locally. The way back to roll, pitch and yaw is asked of the
    // controller when the moves are sent.
    ServiceInterface::RPYToQuaternion(Rpy{pose[3], pose[4], pose[5]}, w.orientation);
    // With identity kinematics the pose numbers serve as joint angles too, so setJoints(pose)
    // places the robot exactly on this waypoint.
    for (int i = 0; i < 6; ++i)
        w.jointAngles[i] = pose[i];
    return w;
}

// Gives every track test the same line limits and blend radius, and fills the global waypoint list
// that the track moves read.
class LegacyTrackTest : public LegacyTest
{
protected:
    void SetUp() override
    {
        LegacyTest::SetUp();
        login();
        service.robotServiceSetGlobalMoveEndMaxLineAcc(0.5);
        service.robotServiceSetGlobalMoveEndMaxLineVelc(0.1);
        // The radius is a float, so the value that reaches the controller is 0.01F widened to
        // double and not 0.01. Checks have to compare with the widened number.
        service.robotServiceSetGlobalBlendRadius(0.01F);
    }

    // Appends to the global list, so a test that wants other waypoints must clear it first. A
    // failed ASSERT leaves this helper only, and the test itself goes on.
    void add(const std::vector<std::vector<double>> &poses)
    {
        for (const auto &pose : poses)
            ASSERT_EQ(service.robotServiceAddGlobalWayPoint(at(pose)), 0);
    }

    // Adds up the three kinds of move over the whole test, so 0 means that no track motion has
    // been sent so far.
    size_t moves()
    {
        return calls("MotionControl.moveLine").size() + calls("MotionControl.moveSpline").size() +
               calls("MotionControl.moveCircle").size();
    }

    // The three positions do not lie on one line despite the name, and the same poses serve for
    // the lines, the spline and the arc.
    const std::vector<std::vector<double>> line{{0.1, 0.2, 0.3, 0, 0, 0.5}, {0.2, 0.2, 0.3, 0.1, 0, 0.5},
                                                {0.3, 0.1, 0.3, 0, 0.2, 0}};
};

TEST_F(LegacyTrackTest, UnknownTypesAndEmptyLists)
{
    // An unsupported type gives the same 30000 as an empty list for lines or a spline, while an
    // arc without waypoints gives 10002.
    EXPECT_EQ(service.robotServiceTrackMove(static_cast<move_track>(4), false), 30000);
    EXPECT_EQ(service.robotServiceTrackMove(TRACK_LINES, true), 30000);
    EXPECT_EQ(service.robotServiceTrackMove(TRACK_JOINT_SPLINE, false), 30000);
    EXPECT_EQ(service.robotServiceTrackMove(TRACK_ARC, false), 10002);
    // Two waypoints are still one short of the three that an arc or a circle takes.
    add({line[0], line[1]});
    EXPECT_EQ(service.robotServiceTrackMove(TRACK_ARC, false), 10002);
    EXPECT_EQ(service.robotServiceTrackMove(TRACK_CIRCLE, false), 10002);
    EXPECT_EQ(moves(), 0u);
}

TEST_F(LegacyTrackTest, LinesGoOnAfterARefusalAndReportTheLast)
{
    add(line);
    controller->rpc().once(method("MotionControl.moveLine"), RpcReply::withResult(0));
    // The second line is refused with 4. The third gets the fake's normal answer, and since only
    // the last answer counts, the track reports 0.
    controller->rpc().once(method("MotionControl.moveLine"), RpcReply::withResult(4));
    EXPECT_EQ(service.robotServiceTrackMove(TRACK_LINES, false), 0);
    const auto sent = calls("MotionControl.moveLine");
    ASSERT_EQ(sent.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        expectNear(doubles(sent[i].at("pose")), line[i], 1e-12);
        EXPECT_EQ(sent[i].at("a"), 0.5);
        EXPECT_EQ(sent[i].at("v"), 0.1);
        // Lines go out without blending although SetUp has set a global radius.
        EXPECT_EQ(sent[i].at("blend_radius"), 0.0);
    }
    // The orientation is converted by the controller, once per waypoint.
    EXPECT_EQ(controller->calls("Math.quaternionToRpy").size(), 3u);

    controller->rpc().once(method("MotionControl.moveLine"), RpcReply::withResult(0));
    controller->rpc().once(method("MotionControl.moveLine"), RpcReply::withResult(0));
    controller->rpc().once(method("MotionControl.moveLine"), RpcReply::withResult(9));
    // The refusal of the last line is reported as 10001. The controller's own 9 does not reach the
    // caller.
    EXPECT_EQ(service.robotServiceTrackMove(TRACK_LINES, false), 10001);
}

TEST_F(LegacyTrackTest, BlockingLinesEndOneByOne)
{
    add(line);
    controller->setMotionPolls(2);
    EXPECT_EQ(service.robotServiceTrackMove(TRACK_LINES, true), 0);
    // The robot ends on the last waypoint, which identity kinematics lets us read directly from
    // the joints.
    expectNear(controller->joints(), line[2], 1e-12);
    // Arrival is judged in joint angles, so each target pose is converted once.
    EXPECT_EQ(calls("RobotAlgorithm.inverseKinematics").size(), 3u);  // one per line
    // Each line ended before the next was sent: ids 1, 2, 3 were each polled.
    EXPECT_GE(calls("MotionControl.getExecId").size(), 3u * 4u);
}

// Spline and arc both compare the present joint angles with the first waypoint before they send
// anything, each with its own tolerance.
TEST_F(LegacyTrackTest, SplineStartsOnlyAtTheFirstWaypoint)
{
    add({line[0]});
    controller->setJoints(line[0]);
    // The service prints a line when it ends the spline. Capturing it allows the exact text, with
    // its trailing blank, to be checked.
    testing::internal::CaptureStdout();
    EXPECT_EQ(service.robotServiceTrackMove(TRACK_JOINT_SPLINE, false), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "end spline \n");
    const auto sent = calls("MotionControl.moveSpline");
    // One waypoint makes two calls: its joint angles, then an empty q that closes the spline.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(doubles(sent[0].at("q")), line[0]);
    EXPECT_EQ(sent[0].at("a"), 0.5);
    EXPECT_EQ(sent[0].at("v"), 0.1);
    EXPECT_TRUE(sent[1].at("q").empty());

    // 0.001 rad away in one joint: not at the first waypoint.
    auto off = line[0];
    off[4] += 0.001;
    controller->setJoints(off);
    EXPECT_EQ(service.robotServiceTrackMove(TRACK_JOINT_SPLINE, false), 21007);
    // Still the two calls from before, so the start check refuses before anything is sent.
    EXPECT_EQ(calls("MotionControl.moveSpline").size(), 2u);

    // 1.5e-4 rad: too far for the spline, close enough for the arc.
    service.robotServiceClearGlobalWayPointVector();
    // Needed because add() appends: without it the single waypoint from above would stay in front.
    add(line);
    off = line[0];
    // An offset of 1.5e-4 lies between the two tolerances, so the same position is refused for one
    // track and accepted for the other.
    off[2] += 1.5e-4;
    controller->setJoints(off);
    EXPECT_EQ(service.robotServiceTrackMove(TRACK_JOINT_SPLINE, false), 21007);
    EXPECT_EQ(service.robotServiceTrackMove(TRACK_ARC, false), 0);
    const auto arc = calls("MotionControl.moveCircle");
    // The robot already stands at the first waypoint, so a single call with the second as via
    // point and the third as end describes the arc.
    ASSERT_EQ(arc.size(), 1u);
    expectNear(doubles(arc[0].at("via_pose")), line[1], 1e-12);
    expectNear(doubles(arc[0].at("end_pose")), line[2], 1e-12);
    EXPECT_EQ(arc[0].at("blend_radius"), static_cast<double>(0.01F));

    // The spline passes a refusal of the controller through.
    controller->setJoints(line[0]);
    controller->rpc().once(method("MotionControl.moveSpline"), RpcReply::withResult(0));
    // The first waypoint is accepted and the next call is refused. The code -3 comes back as it
    // is, unlike the 10001 that lines report.
    controller->rpc().once(method("MotionControl.moveSpline"), RpcReply::withResult(-3));
    EXPECT_EQ(service.robotServiceTrackMove(TRACK_JOINT_SPLINE, false), -3);
}

TEST_F(LegacyTrackTest, FullCircles)
{
    // Points at 0, 90 and 180 degrees on the unit circle about the origin. The yaws 0, 0.3 and 0.6
    // differ so that each sent orientation can be traced to its waypoint.
    const std::vector<std::vector<double>> circle{{1, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0.3}, {-1, 0, 0, 0, 0, 0.6}};
    add(circle);
    controller->setJoints(circle[0]);
    service.robotServiceSetGlobalCircularLoopTimes(0);
    // Zero loops is a valid request: it succeeds at once, even when blocking, and sends nothing.
    EXPECT_EQ(service.robotServiceTrackMove(TRACK_CIRCLE, true), 0);
    EXPECT_EQ(moves(), 0u);

    service.robotServiceSetGlobalCircularLoopTimes(2);
    EXPECT_EQ(service.robotServiceTrackMove(TRACK_CIRCLE, false), 0);
    const auto sent = calls("MotionControl.moveCircle");
    ASSERT_EQ(sent.size(), 4u);
    // A loop is two arcs, so two loops make four calls. The first arc runs over the second
    // waypoint to the third. The other returns to the first waypoint over a computed point
    // opposite the second, here (0, -1, 0).
    for (int loop = 0; loop < 2; ++loop) {
        expectNear(doubles(sent[2 * loop].at("via_pose")), circle[1], 1e-12);
        expectNear(doubles(sent[2 * loop].at("end_pose")), circle[2], 1e-12);
        // The fourth point, with the third waypoint's orientation.
        expectNear(doubles(sent[2 * loop + 1].at("via_pose")), {0, -1, 0, 0, 0, 0.6}, 1e-9);
        expectNear(doubles(sent[2 * loop + 1].at("end_pose")), circle[0], 1e-12);
    }

    // Three points on one line: no circle, nothing moves.
    service.robotServiceClearGlobalWayPointVector();
    add({{0, 0, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0}, {2, 2, 2, 0, 0, 0}});
    // Standing on the first waypoint lets the start check pass, so the 10002 below comes from the
    // geometry.
    controller->setJoints({0, 0, 0, 0, 0, 0});
    EXPECT_EQ(service.robotServiceTrackMove(TRACK_CIRCLE, false), 10002);
    EXPECT_EQ(calls("MotionControl.moveCircle").size(), 4u);
}

TEST_F(LegacyTrackTest, StartCheckWithoutJointAnglesReturnsItsCode)
{
    add(line);
    controller->setJoints(line[0]);
    // A lasting reply, not a single one: every conversion now yields no joint angles and the code
    // -1.
    controller->rpc().on(method("RobotAlgorithm.inverseKinematics"), kinematicsReply({}, -1));
    EXPECT_EQ(service.robotServiceTrackMove(TRACK_ARC, false), 21104);
    // The start check asks twelve times before it gives up with 21104, and it sends no arc.
    EXPECT_EQ(calls("RobotAlgorithm.inverseKinematics").size(), 12u);
    EXPECT_EQ(service.robotServiceTrackMove(TRACK_LINES, true), 21104);
    EXPECT_EQ(moves(), 1u);  // the first line went out before its arrival could be judged
}

TEST_F(LegacyTrackTest, SampledStraightLine)
{
    std::vector<wayPoint_S> points(1);
    const double start[6] = {0, 0, 0, 0, 0, 0};
    const double end[6] = {0.5, 0, 0, 0, 0, 0.5};
    // Kind 1 samples a straight line. Its length 0.5 at a spacing of 0.125 gives four steps and so
    // five points.
    EXPECT_EQ(service.robotServiceGetTrackAtResolutionLength(1, 0.125, start, end, points), 0);
    ASSERT_EQ(points.size(), 1u + 5u);  // appended: 0, 0.125, 0.25, 0.375, then the end
    for (size_t i = 1; i < points.size(); ++i) {
        // Share of the path covered at point i. For i = 3 it is 0.125 * 2 / 0.5 = 0.5, so both x
        // and yaw must be 0.25. Position and orientation advance by the same share.
        const double s = 0.125 * (i - 1) / 0.5;
        EXPECT_NEAR(points[i].position.x, 0.5 * s, 1e-12) << i;
        Rpy rpy{};
        ServiceInterface::quaternionToRPY(points[i].orientation, rpy);
        EXPECT_NEAR(rpy.yaw, 0.5 * s, 1e-9) << i;
        // Joint angles of the identity robot: the pose itself.
        EXPECT_NEAR(points[i].jointAngles[0], 0.5 * s, 1e-12) << i;
        EXPECT_NEAR(points[i].jointAngles[5], 0.5 * s, 1e-9) << i;
    }
    const json ik = calls("RobotAlgorithm.inverseToolKinematics").back();
    EXPECT_EQ(doubles(ik.at("qnear")), controller->joints());  // near the target joint angles

    points.clear();
    EXPECT_EQ(service.robotServiceGetTrackAtResolutionLength(1, -1.0, start, end, points), 0);
    // A negative spacing falls back to one millimetre: 0.5 / 0.001 makes 500 steps and about 501
    // points. The range leaves room for rounding at the end of the path.
    EXPECT_GE(points.size(), 500u);  // every millimetre
    EXPECT_LE(points.size(), 502u);

    // Joint angles the controller cannot give: zeros.
    controller->rpc().on(method("RobotAlgorithm.inverseToolKinematics"), RpcReply::withError(-32000, "x"));
    points.clear();
    // The call still succeeds and the positions are still filled in, so a caller cannot tell from
    // the result that the joint angles are missing.
    EXPECT_EQ(service.robotServiceGetTrackAtResolutionLength(1, 0.25, start, end, points), 0);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points.back().jointAngles[0], 0.0);
    EXPECT_NEAR(points.back().position.x, 0.5, 1e-12);
}

TEST_F(LegacyTrackTest, SampledJointPathWithoutTcpOffset)
{
    // A tool offset of 0.2 would shift the sampled poses. The service sets it to zero for the
    // sampling and then has to put this value back.
    controller->setTcpOffset({0, 0, 0.2, 0, 0, 0});
    std::vector<wayPoint_S> points;
    const double start[6] = {0, 0, 0, 0, 0, 0};
    const double end[6] = {0.2, 0, 0, 0, 0, 0};
    for (int kind : {0, 5}) {  // any kind but 1 is a joint path
        points.clear();
        EXPECT_EQ(service.robotServiceGetTrackAtResolutionLength(kind, 0.1, start, end, points), 0);
        // A path of 0.2 at a spacing of 0.1 gives the start, one point between and the end.
        EXPECT_EQ(points.size(), 3u);
        EXPECT_NEAR(points[1].position.x, 0.1, 1e-12);
        const json sampled = calls("RobotAlgorithm.pathMovej").back();
        EXPECT_EQ(sampled.at("d"), 0.1);
        EXPECT_EQ(sampled.at("r1"), 0.0);
        EXPECT_EQ(controller->tcpOffset(), (std::vector<double>{0, 0, 0.2, 0, 0, 0}));  // set back
    }
    const auto offsets = calls("RobotConfig.setTcpOffset");
    // Two runs with two writes each: zero before the sampling, the old offset after it.
    ASSERT_EQ(offsets.size(), 4u);
    EXPECT_EQ(doubles(offsets[0].at("offset")), std::vector<double>(6, 0.0));

    // Set back also when the sampling fails.
    controller->rpc().once(method("RobotAlgorithm.pathMovej"), RpcReply::withError(-32000, "x"));
    EXPECT_EQ(service.robotServiceGetTrackAtResolutionLength(0, 0.1, start, end, points), 10008);
    // Without this step an error would leave the controller working with a zero tool offset after
    // the call.
    EXPECT_EQ(controller->tcpOffset(), (std::vector<double>{0, 0, 0.2, 0, 0, 0}));
    // A missing start is refused with 10002 instead of being read.
    EXPECT_EQ(service.robotServiceGetTrackAtResolutionLength(0, 0.1, nullptr, end, points), 10002);
}

}  // namespace
