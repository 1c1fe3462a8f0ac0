// The guided-move worker against the fake controller: the commands each move
// sends, and the waits it bounds.

#include <chrono>
#include <cmath>

#include <gtest/gtest.h>

#include "force_control/guide_traj_move.h"
#include "force_fixture.h"
#include "zorv_sdk/common/zorv_exception.h"

namespace {

using namespace std::chrono_literals;
using fake_controller::RpcReply;
using force_test::expectPose;
using force_test::json;
using force_test::Six;
using kovo::zorv_sdk::GuideTrajMove;
using kovo::zorv_sdk::SpiralParams;
using kovo::zorv_sdk::ZigzagParams;

// Drives a GuideTrajMove against the fake controller and checks the requests that arrive there. A
// start call hands its move to a worker and returns; `stop()` joins that worker, so the tests read
// recorded calls and captured output only after it. The scene supplies pose, steadiness and
// execution id, and `once` or `on` replaces such a reply for one request or for good. Zig-zag
// points come from a table of offsets, while the spiral, line, failure and time-limit cases are
// separate tests.
const Six kStart{0.1, 0.2, 0.3, 0.0, 0.0, 0.0};

// Starts from the connected, logged-in clients of ControllerTest and puts the tool at `kStart`,
// which the expected poses below build on.
class GuideTest : public force_test::ControllerTest
{
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so this line still
        // runs; GoogleTest then skips the test body.
        scene_.setPose(kStart);
    }

    // Built from `rpc_` before SetUp connects it, which works because base members are constructed
    // first. It is also destroyed before the client and the fake service.
    GuideTrajMove guide_{rpc_};
};

// --- Zig-zag points ----------------------------------------------------------

struct ZigzagCase
{
    const char *name;
    ZigzagParams params;
    // Counts from 0, unlike `lateral_axis` in the params, which counts from 1: in OneCycle, main
    // axis 2 moves z while lateral axis 2 moves y.
    int mainAxis;
    std::vector<Six> offsets;  // from the start pose, one per point
};

ZigzagParams zigzag(double cycles, double amplitude, int lateral, double advance, double rotAmplitude = 0.0)
{
    ZigzagParams p;
    p.cycles = cycles;
    p.amplitude = amplitude;
    p.lateral_axis = lateral;
    p.advance = advance;
    p.rot_amplitude = rotAmplitude;
    return p;
}

class ZigzagTest : public GuideTest, public ::testing::WithParamInterface<ZigzagCase>
{
};

TEST_P(ZigzagTest, SendsOneBlendedLinePerPoint)
{
    const ZigzagCase &c = GetParam();
    testing::internal::CaptureStdout();
    guide_.startZigzag(c.params, c.mainAxis);
    guide_.stop();  // joins the worker: every command is sent
    const std::string out = testing::internal::GetCapturedStdout();

    // The size is asserted before the loop because `lines` and `c.offsets` are indexed together.
    const auto lines = calls("MotionControl", "moveLine");
    ASSERT_EQ(lines.size(), c.offsets.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        // Adding offsets value by value is enough here because `kStart` has no rotation, so tool
        // and base axes agree. The turned start pose has its own test below.
        Six target = kStart;
        for (size_t j = 0; j < 6; ++j) {
            target[j] += c.offsets[i][j];
        }
        expectPose(lines[i]["pose"], target, "point " + std::to_string(i + 1));
        EXPECT_EQ(lines[i]["a"], 1.0);
        EXPECT_EQ(lines[i]["v"], 0.1);
        EXPECT_EQ(lines[i]["blend_radius"], 0.1);
        EXPECT_EQ(lines[i]["duration"], 0.0);
    }
    // Rows without points, NoCycle and LateralOutOfRange, expect no moveLine at all, and their
    // output is left unchecked.
    if (!c.offsets.empty()) {
        EXPECT_NE(out.find("start_pose: [ 0.1, 0.2, 0.3, 0, 0, 0 ]\n"), std::string::npos) << out;
        EXPECT_NE(out.find("target_pose: [ "), std::string::npos) << out;
    }
}

// RotationSide shows the switch of amplitude: lateral axis 4 is the first rotation, so the swing
// is the 0.1 of `rot_amplitude` and the 0.01 of `amplitude` goes unused.
INSTANTIATE_TEST_SUITE_P(
    Points, ZigzagTest,
    ::testing::Values(
        // Three points for a whole cycle: the side swings out, back, out the other way.
        ZigzagCase{"OneCycle", zigzag(1, 0.01, 2, 0.004), 2,
                   {{0, 0.01, 0.001, 0, 0, 0}, {0, 0, 0.002, 0, 0, 0}, {0, -0.01, 0.003, 0, 0, 0}}},
        ZigzagCase{"HalfCycle", zigzag(0.5, 0.01, 1, 0.002), 2, {{0.01, 0, 0.001, 0, 0, 0}}},
        ZigzagCase{"NoCycle", zigzag(0, 0.01, 1, 0.002), 2, {}},
        ZigzagCase{"RotationSide", zigzag(1, 0.01, 4, 0.004, 0.1), 2,
                   {{0, 0, 0.001, 0.1, 0, 0}, {0, 0, 0.002, 0, 0, 0}, {0, 0, 0.003, -0.1, 0, 0}}},
        ZigzagCase{"NoAdvance", zigzag(1, 0.01, 1, 0.0), 2,
                   {{0.01, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {-0.01, 0, 0, 0, 0, 0}}},
        ZigzagCase{"LateralOutOfRange", zigzag(1, 0.01, 7, 0.004), 2, {}}),
    [](const ::testing::TestParamInfo<ZigzagCase> &info) { return std::string(info.param.name); });

// With the tool turned 90 degrees about z, a swing of 0.01 along tool x must appear in base y,
// taking 0.2 to 0.21. Half a cycle gives the single point, and zero advance keeps z at 0.3.
TEST_F(GuideTest, ZigzagOffsetsFollowTheStartPoseFrame)
{
    const Six turned{0.1, 0.2, 0.3, 0.0, 0.0, M_PI / 2};  // tool x along base y
    scene_.setPose(turned);
    guide_.startZigzag(zigzag(0.5, 0.01, 1, 0.0), 2);
    guide_.stop();
    const auto lines = calls("MotionControl", "moveLine");
    ASSERT_EQ(lines.size(), 1u);
    expectPose(lines[0]["pose"], {0.1, 0.21, 0.3, 0.0, 0.0, M_PI / 2}, "turned point");
}

// --- Spiral, lines --------------------------------------------------------------

TEST_F(GuideTest, SpiralApproachesItsFirstPointThenSpirals)
{
    // The wait after the approach has to see a motion running before it can see it end. This one
    // reply supplies the running read; later reads fall back to the scene's own answer.
    rpcService_.once(scene_.method("MotionControl", "getExecId"), RpcReply::withResult(4));  // the approach runs
    SpiralParams p;
    p.turns = 2;
    p.direction = -1;
    p.plane = 1;
    p.spiral = 0.001;
    p.helix = 0.002;
    p.radius = 0.01;
    testing::internal::CaptureStdout();
    guide_.startSpiral(p);
    guide_.stop();
    const std::string out = testing::internal::GetCapturedStdout();

    // The first point lies on the circle at 45 degrees, so x and y both move by radius * sqrt(2) /
    // 2 and its distance from the centre is the full 0.01.
    const double shift = std::sqrt(2.0) * 0.01 / 2;  // about 0.00707
    const auto lines = calls("MotionControl", "moveLine");
    ASSERT_EQ(lines.size(), 1u);
    expectPose(lines[0]["pose"], {0.1 + shift, 0.2 + shift, 0.3, 0, 0, 0}, "first point");
    EXPECT_EQ(lines[0]["a"], 0.0025);
    EXPECT_EQ(lines[0]["v"], 0.1);

    const auto spirals = calls("MotionControl", "moveSpiral");
    ASSERT_EQ(spirals.size(), 1u);
    const json &param = spirals[0]["param"];
    expectPose(param["frame"], kStart, "centre");
    EXPECT_EQ(param["plane"], 1);
    // Two turns of 2 * pi with direction -1 give -4 * pi.
    EXPECT_NEAR(param["angle"].get<double>(), -4 * M_PI, 1e-12);
    EXPECT_EQ(param["spiral"], 0.001);
    EXPECT_EQ(param["helix"], 0.002);
    EXPECT_EQ(spirals[0]["blend_radius"], 0.0);
    EXPECT_EQ(spirals[0]["v"], 0.0025);
    EXPECT_EQ(spirals[0]["a"], 0.1);
    EXPECT_EQ(spirals[0]["t"], 0.0);
    // The spiral goes out after the approach was seen to end.
    const auto order = methods();
    const auto spiralAt = std::find(order.begin(), order.end(), scene_.method("MotionControl", "moveSpiral"));
    // Two reads are the least that can show an end: one that finds the approach running and one
    // that finds it over.
    EXPECT_GE(std::count(order.begin(), spiralAt, scene_.method("MotionControl", "getExecId")), 2);
    // The printed 0.107071 is 0.1 + 0.00707107 at the six significant digits a stream uses by
    // default.
    EXPECT_NE(out.find("center pose: [0.1, 0.2, 0.3, 0, 0, 0]  start pose: [0.107071, 0.207071, 0.3, 0, 0, 0]"),
              std::string::npos)
        << out;
}

TEST_F(GuideTest, SpeedLineAndMoveLineSendTheirOneCommand)
{
    guide_.startSpeedLine({0, 0, 0.01, 0, 0, 0}, 2.5);
    // No `stop()` is needed between the two starts, since a start first finishes off the previous
    // worker. Both commands are therefore on record after the one stop below.
    guide_.startMoveLine({0.1, 0.2, 0.29, 0, 0, 0}, 0.05);
    guide_.stop();
    const auto speeds = calls("MotionControl", "speedLine");
    ASSERT_EQ(speeds.size(), 1u);
    // Comparing the whole object also catches a missing or an extra parameter. The integer zeros
    // match doubles because the JSON library compares numbers by value.
    EXPECT_EQ(speeds[0], (json{{"xd", {0, 0, 0.01, 0, 0, 0}}, {"a", 1.2}, {"t", 2.5}}));
    const auto lines = calls("MotionControl", "moveLine");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              (json{{"pose", {0.1, 0.2, 0.29, 0, 0, 0}}, {"a", 2.0}, {"v", 0.05}, {"blend_radius", 0.0}, {"duration", 0.0}}));
}

TEST_F(GuideTest, NextStartWaitsUntilThePreviousMoveIsSent)
{
    // The first worker waits for rest for a while; the second start must not overtake it.
    for (int i = 0; i < 10; ++i) {
        // These replies are used up one per query, so the robot counts as restless for ten queries
        // and then steady again.
        rpcService_.once(scene_.method("RobotState", "isSteady"), RpcReply::withResult(false));
    }
    guide_.startSpeedLine({0, 0, 0.01, 0, 0, 0}, 1.0);
    guide_.startMoveLine({0.1, 0.2, 0.29, 0, 0, 0}, 0.05);
    guide_.stop();
    const auto order = methods();
    const auto speed = std::find(order.begin(), order.end(), scene_.method("MotionControl", "speedLine"));
    const auto line = std::find(order.begin(), order.end(), scene_.method("MotionControl", "moveLine"));
    // Both commands must be found first; an iterator at the end would make the comparison of
    // positions meaningless.
    ASSERT_NE(speed, order.end());
    ASSERT_NE(line, order.end());
    EXPECT_LT(speed - order.begin(), line - order.begin());
}

// --- Stop, failures and bounds ----------------------------------------------------

TEST_F(GuideTest, RestlessRobotGivesUpAfterTheLimitAndStopHaltsIt)
{
    // `on` keeps answering false, so only the wait limit can end the worker's wait.
    rpcService_.on(scene_.method("RobotState", "isSteady"), RpcReply::withResult(false));
    guide_.setWaitLimit(150ms);
    testing::internal::CaptureStderr();
    const auto begin = std::chrono::steady_clock::now();
    guide_.startMoveLine(kStart, 0.1);
    guide_.stop();
    const auto took = std::chrono::steady_clock::now() - begin;
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(calls("MotionControl", "moveLine").empty());
    EXPECT_NE(err.find("did not come to rest within 150 ms"), std::string::npos) << err;
    // A loose bound for slow machines: it shows that the wait ends, not that it takes exactly 150
    // ms.
    EXPECT_LT(took, 3s);
    // Stopped twice: by the start, which stops first, and by the stop.
    const auto stops = calls("MotionControl", "stopLine");
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[0], (json{{"acc", 1.2}, {"acc_rot", 1.2}}));
}

TEST_F(GuideTest, SteadyRobotIsNotStopped)
{
    guide_.stop();
    EXPECT_TRUE(calls("MotionControl", "stopLine").empty());
    // One steadiness query decides whether a stop command is needed; a steady answer ends the
    // matter without a stopLine.
    EXPECT_EQ(calls("RobotState", "isSteady").size(), 1u);
}

TEST_F(GuideTest, FailedCommandEndsTheWorkerNotTheProcess)
{
    // Only the first moveLine is refused. The client turns the error into an exception on the
    // worker, which has to be caught there, because an exception leaving a thread's function
    // terminates the process.
    rpcService_.once(scene_.method("MotionControl", "moveLine"), RpcReply::withError(-32000, "motion refused"));
    testing::internal::CaptureStderr();
    guide_.startMoveLine(kStart, 0.1);
    guide_.stop();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("guided move failed: "), std::string::npos) << err;
    EXPECT_NE(err.find("motion refused"), std::string::npos) << err;

    guide_.startMoveLine(kStart, 0.1);  // the next move still goes out
    guide_.stop();
    // The refused request counts too, as the service recorded it before answering with the error.
    EXPECT_EQ(calls("MotionControl", "moveLine").size(), 2u);
}

TEST_F(GuideTest, NoRobotBeforeLogin)
{
    // Needs a connection of its own because the fixture's client is already logged in. Declared
    // first, the service outlives the client and the mover that use it.
    fake_controller::RpcService service;
    auto client = std::make_shared<kovo::zorv_sdk::RpcClient>();
    client->setLogHandler([](int, const char *, int, const std::string &) {});
    client->setRequestTimeout(5000);  // room for a busy machine, as in the fixture
    ASSERT_EQ(client->connect(service.address(), service.port()), 0);
    GuideTrajMove guide(client);
    testing::internal::CaptureStderr();
    guide.startMoveLine(kStart, 0.1);
    guide.stop();
    // Without a robot the wait reports -1 instead of throwing, the same value as for a motion
    // never seen to run.
    EXPECT_EQ(guide.waitMotionDone(), -1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("names no robot"), std::string::npos) << err;
}

TEST_F(GuideTest, WaitMotionDone)
{
    // A motion that runs for three reads, then ends.
    for (int i = 0; i < 3; ++i) {
        rpcService_.once(scene_.method("MotionControl", "getExecId"), RpcReply::withResult(9));
    }
    EXPECT_EQ(guide_.waitMotionDone(), 0);
    // Three running reads and the one that finds the motion over.
    EXPECT_EQ(calls("MotionControl", "getExecId").size(), 4u);

    // No motion: the first read and six more, 50 ms apart.
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(guide_.waitMotionDone(), -1);
    // Six pauses of 50 ms make 300 ms; the bound leaves 10 ms of slack. The count below goes from
    // 4 to 11 reads.
    EXPECT_GE(std::chrono::steady_clock::now() - begin, 290ms);
    EXPECT_EQ(calls("MotionControl", "getExecId").size(), 4u + 7u);

    // A motion that does not end within the limit.
    rpcService_.on(scene_.method("MotionControl", "getExecId"), RpcReply::withResult(9));
    // Here the motion is seen running, so the seven-read allowance for a start does not apply and
    // the limit of 120 ms ends the wait.
    guide_.setWaitLimit(120ms);
    testing::internal::CaptureStderr();
    EXPECT_EQ(guide_.waitMotionDone(), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("still running"), std::string::npos);
}

TEST_F(GuideTest, FailedPollIsNoEndOfTheMotion)
{
    rpcService_.on(scene_.method("MotionControl", "getExecId"), RpcReply::withError(-32000, "link trouble"));
    // In the default mode the failure leaves `waitMotionDone` as an exception, so a caller cannot
    // mistake it for a finished motion.
    EXPECT_THROW(guide_.waitMotionDone(), kovo::common_interface::ZorvException);

    // Exception-free, the failed poll reads as a motion that does not end.
    rpc_->setExceptionFree(true);
    // The short limit matters in this mode: with no exception to end it, the wait runs until its
    // time is up.
    guide_.setWaitLimit(120ms);
    testing::internal::CaptureStderr();
    EXPECT_EQ(guide_.waitMotionDone(), -1);
    testing::internal::GetCapturedStderr();
    // Throwing mode must be back before the spiral starts, since the check on "guided move failed"
    // relies on the approach wait throwing inside the worker.
    rpc_->setExceptionFree(false);

    // The spiral's approach wait passes the failure on: the spiral is not sent.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    guide_.startSpiral(SpiralParams());
    guide_.stop();
    const std::string err = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_NE(err.find("guided move failed: "), std::string::npos) << err;
    EXPECT_TRUE(calls("MotionControl", "moveSpiral").empty());
}

}  // namespace
