// The force-control component against the fake controller's force scene:
// what each task start configures, each task's outcomes, failure codes, and
// the monitor thread's behaviour around them.

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <thread>
#include <type_traits>

#include <gtest/gtest.h>

#include "force_fixture.h"
#include "zorv_sdk/common/zorv_exception.h"

namespace {

using namespace std::chrono_literals;
using fake_controller::RpcReply;
using force_test::ControllerTest;
using force_test::ForceTest;
using force_test::json;
using force_test::kZero;
using force_test::Six;
using kovo::common_interface::TaskFrameType;
using kovo::zorv_sdk::ForceControl;
using Clock = std::chrono::steady_clock;

// The pose the tool rests in until a test moves it: (0.1, 0.2, 0.3), unturned. Inserts and
// searches send it as their feature.
const Six kStart = force_test::kStartPose;

// --- What a task start sends ----------------------------------------------------

TEST_F(ForceTest, TouchConfiguresTheControllerAndReachesItsForce)
{
    zorv_test::Collector<int> states;
    // Registered before the start so that the first state is not missed. The lambda refers to a
    // local while fc_ belongs to the fixture, so the task must be ended by fcExit before the test
    // returns.
    fc_->registerStateCallBack([&](int state) { states.add(state); });

    ForceControl::TouchParams p;
    p.wrench = {0, 0, -10, 0, 0, 0};
    p.distance = 1.0;
    p.timeout = 5000;
    testing::internal::CaptureStdout();
    ASSERT_EQ(fc_->fcTouch(p), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("fcEnable pose: [0.1, 0.2, 0.3, 0, 0, 0] \n"), std::string::npos) << out;

    const auto contact = calls("ForceControl", "setDynamicModelContact");
    ASSERT_EQ(contact.size(), 1u);
    EXPECT_EQ(contact[0]["env_stiff"], json(kZero));
    const Six damp = contact[0]["damp_scale"].get<Six>();
    // Only the pressed direction, z, gets a damping of its own: (100 - 20) / 1980, about 0.0404.
    // The other five keep 0.5.
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(damp[i], i == 2 ? (100.0 - 20.0) / 1980.0 : 0.5) << i;
    }
    EXPECT_EQ(contact[0]["stiff_scale"], json(Six(6, 0.5)));
    const auto target = calls("ForceControl", "setTargetForce");
    ASSERT_EQ(target.size(), 1u);
    // What p does not set shows the defaults: a zero feature, six compliant directions, limits of
    // 0.1 and the tool frame.
    EXPECT_EQ(target[0], (json{{"feature", kZero},
                               {"compliance", std::vector<bool>(6, true)},
                               {"wrench", {0, 0, -10, 0, 0, 0}},
                               {"limits", Six(6, 0.1)},
                               {"type", "TOOL_FORCE"}}));
    EXPECT_EQ(calls("ForceControl", "fcEnable").size(), 1u);

    // Beyond the target of -10; a force equal to it would not end the touch.
    scene_.setForce({0, 0, -12, 0, 0, 0});  // contact
    EXPECT_EQ(fc_->fcWaitCondition(), 1);
    // The state arrives on the monitor thread, possibly a little after the wait has returned, so
    // it is waited for.
    ASSERT_TRUE(states.waitFor(1));
    EXPECT_EQ(states.all().front(), 1);

    EXPECT_EQ(fc_->fcExit(), 0);  // force control reads as off: nothing to disable
    EXPECT_TRUE(calls("ForceControl", "fcDisable").empty());
}

// Axis 2 means index 1: force 8 becomes -8 there, and the current pose becomes the feature of a
// FRAME_FORCE target. The single limit 0.02 is spread over six values.
TEST_F(ForceTest, InsertPressesAlongItsAxisAtTheCurrentPose)
{
    ForceControl::InsertParams p;
    p.axis = 2;
    p.force = 8;
    p.limit = 0.02;
    p.force_limits = {0, 30, 0, 0, 0, 0};
    p.damp_scale = Six(6, 0.3);
    p.pattern = 2;
    p.depth = 0.01;
    p.time = 4000;
    // Must be set before the start, which asks whether force control is on. The same answer at the
    // exit is why fcDisable is called below, unlike in the touch test.
    rpcService_.on(scene_.method("ForceControl", "isFcEnabled"), RpcReply::withResult(true));
    ASSERT_EQ(fc_->fcInsert(p), 0);

    const auto model = calls("ForceControl", "setDynamicModelInsert");
    ASSERT_EQ(model.size(), 1u);
    EXPECT_EQ(model[0], (json{{"damp_scale", Six(6, 0.3)}, {"stiff_scale", Six(6, 0.5)}}));
    const auto target = calls("ForceControl", "setTargetForce");
    ASSERT_EQ(target.size(), 1u);
    EXPECT_EQ(target[0], (json{{"feature", kStart},
                               {"compliance", std::vector<bool>(6, true)},
                               {"wrench", {0, -8, 0, 0, 0, 0}},
                               {"limits", Six(6, 0.02)},
                               {"type", "FRAME_FORCE"}}));
    EXPECT_TRUE(calls("ForceControl", "fcEnable").empty());  // already on

    // Pattern 2: a line to the depth along the axis, at 1.2 x depth / time.
    EXPECT_EQ(fc_->fcExit(), 0);  // joins the guided move
    // Read only after fcExit: the guided move runs beside the test, and before the join its call
    // may not have been sent yet.
    const auto lines = calls("MotionControl", "moveLine");
    ASSERT_EQ(lines.size(), 1u);
    // The depth adds to the position along the insertion axis: y goes from 0.2 to 0.2 + 0.01 =
    // 0.21.
    force_test::expectPose(lines[0]["pose"], {0.1, 0.21, 0.3, 0.0, 0.0, 0.0}, "depth point");
    EXPECT_DOUBLE_EQ(lines[0]["v"].get<double>(), 1.2 * 0.01 / 4000);
    EXPECT_EQ(calls("ForceControl", "fcDisable").size(), 1u);
}

TEST_F(ForceTest, InsertSpeedLineIsTurnedIntoTheBaseFrame)
{
    // A quarter turn about z puts the tool's x axis on base y. The pose has to be in place before
    // the start, which reads it.
    scene_.setPose({0.1, 0.2, 0.3, 0.0, 0.0, M_PI / 2});
    ForceControl::InsertParams p;
    p.axis = 1;
    p.pattern = 1;
    p.depth = 0.01;
    p.time = 2000;
    ASSERT_EQ(fc_->fcInsert(p), 0);
    fc_->fcExit();
    const auto speeds = calls("MotionControl", "speedLine");
    ASSERT_EQ(speeds.size(), 1u);
    const Six xd = speeds[0]["xd"].get<Six>();
    const double v = 1.2 * 0.01 / 2000;
    // The cosine of M_PI / 2 is not exactly zero in doubles, so x is compared with a tolerance,
    // tiny beside v = 1.2 x 0.01 / 2000 = 6e-6.
    EXPECT_NEAR(xd[0], 0.0, 1e-15);
    EXPECT_NEAR(xd[1], v, 1e-15);  // tool x is base y
    EXPECT_EQ(speeds[0]["t"], 2000.0);
}

TEST_F(ForceTest, SearchPressesWithTranslationsCompliant)
{
    ForceControl::SearchParams p;
    p.axis = 3;
    p.force = 2.5;
    // The target below still carries limits of 0.1, which shows that this value was left out.
    p.limit = 7;  // not used
    ASSERT_EQ(fc_->fcSearch(p), 0);
    const auto target = calls("ForceControl", "setTargetForce");
    ASSERT_EQ(target.size(), 1u);
    // Unlike an insert, a search holds the three rotations. The force 2.5 along axis 3 is sent as
    // -2.5 at index 2.
    EXPECT_EQ(target[0], (json{{"feature", kStart},
                               {"compliance", {true, true, true, false, false, false}},
                               {"wrench", {0, 0, -2.5, 0, 0, 0}},
                               {"limits", Six(6, 0.1)},
                               {"type", "FRAME_FORCE"}}));
    EXPECT_EQ(calls("ForceControl", "setDynamicModelSearch").size(), 1u);
    EXPECT_EQ(calls("ForceControl", "fcEnable").size(), 1u);
    fc_->fcExit();
    EXPECT_TRUE(calls("MotionControl", "moveLine").empty());  // pattern 0: no guided move
}

// --- Guided moves of insert and search ----------------------------------------------------

struct GuidedCase
{
    // Also becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char *name;
    std::function<int(ForceControl &)> start;
    std::vector<Six> lines;  // targets of moveLine, in order
    double spiralAngle;      // of the one moveSpiral; NAN: none
    // Only the number of speedLine calls is compared; their values are checked in
    // InsertSpeedLineIsTurnedIntoTheBaseFrame.
    size_t speedLines = 0;
};

// rot_amplitude keeps its default. lateral is an axis from 1 to 6; the bad-record cases pass 0 and
// 7 on purpose.
kovo::zorv_sdk::ZigzagParams zigzag(double cycles, double amplitude, int lateral, double advance)
{
    kovo::zorv_sdk::ZigzagParams z;
    z.cycles = cycles;
    z.amplitude = amplitude;
    z.lateral_axis = lateral;
    z.advance = advance;
    return z;
}

// An insertion along z with a line (pattern 2) or a speed line (pattern 1).
std::function<int(ForceControl &)> insertLine(int pattern, double depth, double time)
{
    // Captures by copy, because the function is called long after insertLine has returned. The
    // axis keeps its default, z, so a depth of 0.01 leads to z = 0.31.
    return [=](ForceControl &fc) {
        ForceControl::InsertParams p;
        p.pattern = pattern;
        p.depth = depth;
        p.time = time;
        return fc.fcInsert(p);
    };
}

// Only what fixes the start point and the angle is set: the angle is turns x 2 pi x direction, the
// start depends on radius.
kovo::zorv_sdk::SpiralParams spiral(double turns, double direction, double radius)
{
    kovo::zorv_sdk::SpiralParams p;
    p.turns = turns;
    p.direction = direction;
    p.radius = radius;
    return p;
}

// GoogleTest finds this by argument-dependent lookup; without it, a failing case would be printed
// as raw bytes.
void PrintTo(const GuidedCase &c, std::ostream *out)  // as its name
{
    *out << c.name;
}

class GuidedTest : public ForceTest, public ::testing::WithParamInterface<GuidedCase>
{
};

// Starts the case's task, ends it, and compares the motion commands the controller received: lines
// in order, the number of speed lines, and at most one spiral.
TEST_P(GuidedTest, StartsItsGuidedMove)
{
    const GuidedCase &c = GetParam();
    // Only one poll gets this answer, so the guided move first sees another motion running and
    // still has to be sent afterwards.
    rpcService_.once(scene_.method("MotionControl", "getExecId"), RpcReply::withResult(4));  // an approach runs
    // Keeps the component's own printing out of the test log; the text is dropped below.
    testing::internal::CaptureStdout();
    ASSERT_EQ(c.start(*fc_), 0);
    fc_->fcExit();  // joins the guided move
    testing::internal::GetCapturedStdout();

    const auto lines = calls("MotionControl", "moveLine");
    // Stops here on a mismatch, since the loop indexes both lists by the same i.
    ASSERT_EQ(lines.size(), c.lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        force_test::expectPose(lines[i]["pose"], c.lines[i], "line " + std::to_string(i + 1));
    }
    EXPECT_EQ(calls("MotionControl", "speedLine").size(), c.speedLines);
    const auto spirals = calls("MotionControl", "moveSpiral");
    // NAN is unequal to itself, so a comparison with == could not recognise the mark for no
    // spiral.
    if (std::isnan(c.spiralAngle)) {
        EXPECT_TRUE(spirals.empty());
    } else {
        ASSERT_EQ(spirals.size(), 1u);
        force_test::expectPose(spirals[0]["param"]["frame"], kStart, "spiral centre");
        EXPECT_NEAR(spirals[0]["param"]["angle"].get<double>(), c.spiralAngle, 1e-12);
    }
}

// The tool rests at (0.1, 0.2, 0.3) unturned: offsets add to the position.
INSTANTIATE_TEST_SUITE_P(
    Patterns, GuidedTest,
    ::testing::Values(
        // The insert zig-zag advances by the depth, not by its own advance:
        // 0.008 / 4 per point along y, swinging along x.
        GuidedCase{"InsertZigzag",
                   [](ForceControl &fc) {
                       // One cycle has 4 points, so each step along y is 0.008 / 4 = 0.002 while x
                       // swings by 0.01: 0.11, 0.1, 0.09. The expected lines stop one short of the
                       // fourth point. Had the zig-zag's own advance of 0.5 been used, the first
                       // step would be 0.125.
                       ForceControl::InsertParams p;
                       p.axis = 2;
                       p.depth = 0.008;
                       p.pattern = 4;
                       p.zigzag = zigzag(1, 0.01, 1, 0.5);
                       return fc.fcInsert(p);
                   },
                   {{0.11, 0.202, 0.3, 0, 0, 0}, {0.1, 0.204, 0.3, 0, 0, 0}, {0.09, 0.206, 0.3, 0, 0, 0}},
                   NAN},
        // The search zig-zag keeps its advance: 0.004 over 4 x 0.5 points.
        GuidedCase{"SearchZigzag",
                   [](ForceControl &fc) {
                       // Half a cycle has 2 points, each 0.004 / 2 = 0.002 further along x. One
                       // line is expected, at x = 0.102, with the swing of 0.02 on axis 3 taking z
                       // to 0.32.
                       ForceControl::SearchParams p;
                       p.axis = 1;
                       p.pattern = 4;
                       p.zigzag = zigzag(0.5, 0.02, 3, 0.004);
                       return fc.fcSearch(p);
                   },
                   {{0.102, 0.2, 0.32, 0, 0, 0}}, NAN},
        // Lines need a depth and a time above 0, however small.
        GuidedCase{"InsertLineWithoutTime", insertLine(2, 0.01, 0), {}, NAN},
        GuidedCase{"InsertLineWithoutDepth", insertLine(2, 0, 1000), {}, NAN},
        GuidedCase{"InsertLineInHalfAMillisecond", insertLine(2, 0.01, 0.5), {{0.1, 0.2, 0.31, 0, 0, 0}}, NAN},
        GuidedCase{"InsertSpeedWithoutTime", insertLine(1, 0.01, 0), {}, NAN, 0},
        GuidedCase{"InsertSpeedWithoutDepth", insertLine(1, 0, 1000), {}, NAN, 0},
        GuidedCase{"InsertSpeedInHalfAMillisecond", insertLine(1, 0.01, 0.5), {}, NAN, 1},
        // A spiral starts at sqrt(2) x radius / 2 from the centre in x and y.
        GuidedCase{"InsertSpiral",
                   [](ForceControl &fc) {
                       // Two turns at direction 1 give 2 x 2 pi = 4 pi. The radius 0.01 puts the
                       // start 0.00707 from the centre in both x and y.
                       ForceControl::InsertParams p;
                       p.pattern = 3;
                       p.spiral = spiral(2, 1, 0.01);
                       return fc.fcInsert(p);
                   },
                   {{0.1 + 0.00707106781186548, 0.2 + 0.00707106781186548, 0.3, 0, 0, 0}}, 4 * M_PI},
        GuidedCase{"SearchSpiral",
                   [](ForceControl &fc) {
                       // A negative direction turns the sign of the angle and nothing else: 1.5 x
                       // 2 pi x -1 = -3 pi, with the start still on the positive side, 0.01414
                       // away.
                       ForceControl::SearchParams p;
                       p.pattern = 3;
                       p.spiral = spiral(1.5, -1, 0.02);
                       return fc.fcSearch(p);
                   },
                   {{0.1 + 0.0141421356237310, 0.2 + 0.0141421356237310, 0.3, 0, 0, 0}}, -3 * M_PI}),
    [](const ::testing::TestParamInfo<GuidedCase> &info) { return std::string(info.param.name); });

TEST_F(ForceTest, ConstantForceEndsWithTheControllersMotion)
{
    rpcService_.on(scene_.method("ForceControl", "toolContact"), RpcReply::withResult(0));  // no contact
    // The polls in order: no motion twice, then motion 12 twice. After these the scene's own
    // answer takes over, which the wait takes for the end of motion 12 and returns 4.
    for (int id : {-1, -1, 12, 12}) {
        rpcService_.once(scene_.method("MotionControl", "getExecId"), RpcReply::withResult(id));
    }
    ForceControl::ConstantParams p;
    // Set to 500 so that a change shows: with toolContact answering 0, the model below is sent
    // zeros instead.
    p.env_stiff = Six(6, 500);
    p.wrench = {0, 0, -5, 0, 0, 0};
    p.timeout = 10000;
    ASSERT_EQ(fc_->fcConstant(p), 0);
    EXPECT_EQ(calls("ForceControl", "toolContact")[0]["direction"], json(std::vector<bool>(6, true)));
    EXPECT_EQ(calls("ForceControl", "setDynamicModelContact")[0]["env_stiff"], json(kZero));
    const auto target = calls("ForceControl", "setTargetForce");
    ASSERT_EQ(target.size(), 1u);
    // The defaults of a constant force differ from a touch's: limits of 0.005 instead of 0.1, and
    // the frame that follows the motion.
    EXPECT_EQ(target[0]["limits"], json(Six(6, 0.005)));
    EXPECT_EQ(target[0]["type"], "MOTION_FORCE");

    testing::internal::CaptureStdout();
    EXPECT_EQ(fc_->fcWaitCondition(), 4);
    const std::string out = testing::internal::GetCapturedStdout();
    // The leading 1 and 2 mark the two stages of the wait: before a motion is seen, and while it
    // runs.
    EXPECT_NE(out.find("1  exec_id: -1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("2  exec_id: 12\n"), std::string::npos) << out;
    fc_->fcExit();
}

// A poll of the execution id that fails is no end of the motion: it passes
// out, or (exception-free) reads as a motion, so that the time-out ends the wait.
TEST_F(ForceTest, ConstantForceWaitTakesNoFailedPollForTheMotionsEnd)
{
    // Stays in force for the whole test, so the start and both waits meet the same failing poll.
    rpcService_.on(scene_.method("MotionControl", "getExecId"), RpcReply::withError(-32000, "link trouble"));
    ForceControl::ConstantParams p;
    // Short, because the second wait can only end by it.
    p.timeout = 300;
    testing::internal::CaptureStdout();
    ASSERT_EQ(fc_->fcConstant(p), 0);
    EXPECT_THROW(fc_->fcWaitCondition(), kovo::common_interface::ZorvException);

    // The same task is waited for again: the exception left it running, and now the failing poll
    // no longer throws, so the time-out of 300 ms gives -100.
    rpc_->setExceptionFree(true);
    EXPECT_EQ(fc_->fcWaitCondition(), -100);
    testing::internal::GetCapturedStdout();
    // Put back before the exit, so that a failure there would be thrown and not just read as a
    // value.
    rpc_->setExceptionFree(false);
    EXPECT_EQ(fc_->fcExit(), 0);
}

// --- Outcomes ---------------------------------------------------------------------

struct OutcomeCase
{
    // Used in the test's name as well, so it must be unique and free of spaces.
    const char *name;
    Six velocity;  // of the pose once the task runs
    Six force;     // measured once the task runs
    std::function<int(ForceControl &)> start;
    int expected;
    // An empty vector means no jump. Six zeros would be a real pose and move the tool to the
    // origin.
    Six jump = {};  // when set, where the pose jumps once the task runs
};

// Presses along -z with 10, so the rows below give forces just under, at and just beyond -10.
ForceControl::TouchParams touch(double distance, double timeout)
{
    ForceControl::TouchParams p;
    p.wrench = {0, 0, -10, 0, 0, 0};
    p.distance = distance;
    p.timeout = timeout;
    return p;
}

// Takes out the one direction in which touch() has a target, so that even a large force there must
// not end the task.
ForceControl::TouchParams touchNotCompliantInZ(double timeout)
{
    ForceControl::TouchParams p = touch(1.0, timeout);
    p.compliance = {true, true, false, true, true, true};
    return p;
}

// The depth of 0.02 is small beside the speeds used: at 0.5 per second it is passed after about 40
// ms, well before a time-out of 300 or 5000 ms.
ForceControl::InsertParams insert(Six forceLimits, double time, int axis = 3)
{
    ForceControl::InsertParams p;
    p.axis = axis;
    p.depth = 0.02;
    p.time = time;
    p.force_limits = forceLimits;
    return p;
}

ForceControl::SearchParams search(double timeout, int axis = 3)
{
    ForceControl::SearchParams p;
    p.axis = axis;
    p.timeout = timeout;
    return p;
}

void PrintTo(const OutcomeCase &c, std::ostream *out)  // as its name
{
    *out << c.name;
}

class OutcomeTest : public ForceTest, public ::testing::WithParamInterface<OutcomeCase>
{
};

// Starts the case's task, then lets the scene move or press, and compares the state the wait
// returns. The exit must give 0 whatever the outcome was.
TEST_P(OutcomeTest, TaskEndsWithItsState)
{
    const OutcomeCase &c = GetParam();
    ASSERT_EQ(c.start(*fc_), 0);
    // Comes after the start, because travel counts from the pose the task began in. A jump made
    // earlier would just be the starting pose.
    if (!c.jump.empty()) {
        scene_.setPose(c.jump);
    }
    scene_.setVelocity(c.velocity);
    scene_.setForce(c.force);
    const auto begin = Clock::now();
    EXPECT_EQ(fc_->fcWaitCondition(), c.expected);
    if (c.expected == -100) {
        // The clock starts after the task does, so slightly less than 300 ms may be measured; 250
        // leaves room for that and still shows that the wait did not end early.
        EXPECT_GE(Clock::now() - begin, 250ms);  // not before the 300 ms time-out
    }
    EXPECT_EQ(fc_->fcExit(), 0);
}

const Six kStill = kZero;
const Six kDown{0, 0, -0.5, 0, 0, 0};    // 0.5 per second along -z
const Six kAlongX{0.5, 0, 0, 0, 0, 0};
const Six kAlongY{0, 0.5, 0, 0, 0, 0};
// Beyond the limit of -30 in InsertForceLimit, and used again with zero limits, where it must not
// end the task.
const Six kPress{0, 0, -40, 0, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    States, OutcomeTest,
    ::testing::Values(
        OutcomeCase{"TouchReached", kStill, {0, 0, -10.5, 0, 0, 0},
                    [](ForceControl &fc) { return fc.fcTouch(touch(1.0, 5000)); }, 1},
        OutcomeCase{"TouchBelowTarget", kStill, {0, 0, -9.5, 0, 0, 0},
                    [](ForceControl &fc) { return fc.fcTouch(touch(1.0, 300)); }, -100},
        OutcomeCase{"TouchAtTarget", kStill, {0, 0, -10, 0, 0, 0},
                    [](ForceControl &fc) { return fc.fcTouch(touch(1.0, 300)); }, -100},
        OutcomeCase{"TouchAtSmallTargetAlongX", kStill, {0.5, 0, 0, 0, 0, 0},
                    [](ForceControl &fc) {
                        // The target moves to x and shrinks to 0.5. The measured 0.5 equals it, so
                        // the touch runs into its time-out; the next row measures 0.6 and ends
                        // with 1.
                        ForceControl::TouchParams p = touch(1.0, 300);
                        p.wrench = {0.5, 0, 0, 0, 0, 0};
                        return fc.fcTouch(p);
                    },
                    -100},
        OutcomeCase{"TouchSmallTargetAlongX", kStill, {0.6, 0, 0, 0, 0, 0},
                    [](ForceControl &fc) {
                        ForceControl::TouchParams p = touch(1.0, 5000);
                        p.wrench = {0.5, 0, 0, 0, 0, 0};
                        return fc.fcTouch(p);
                    },
                    1},
        // The force is beyond the target, but in a direction that is not compliant.
        OutcomeCase{"TouchNotCompliant", kStill, {0, 0, -10.5, 0, 0, 0},
                    [](ForceControl &fc) { return fc.fcTouch(touchNotCompliantInZ(300)); }, -100},
        OutcomeCase{"TouchTooFar", {0.5, 0, 0, 0, 0, 0}, kStill,
                    [](ForceControl &fc) { return fc.fcTouch(touch(0.05, 400)); }, -1},  // 0.05 in 100 ms
        // Travel of exactly the limit is not beyond it (0.3 - 0.25 is exact).
        OutcomeCase{"TouchAtDistance", kStill, kStill, [](ForceControl &fc) { return fc.fcTouch(touch(0.25, 300)); },
                    -100, {0.1, 0.2, 0.3 - 0.25, 0, 0, 0}},
        OutcomeCase{"InsertDepth", kDown, kStill,
                    [](ForceControl &fc) { return fc.fcInsert(insert(kZero, 5000)); }, 2},
        OutcomeCase{"InsertAtDepth", kStill, kStill,
                    [](ForceControl &fc) {
                        // The depth is raised to 0.25 to equal the jump exactly. Depth has to be
                        // exceeded, so the insertion times out although the tool is there.
                        ForceControl::InsertParams p = insert(kZero, 300);
                        p.depth = 0.25;
                        return fc.fcInsert(p);
                    },
                    -100, {0.1, 0.2, 0.3 - 0.25, 0, 0, 0}},
        OutcomeCase{"InsertDepthAlongX", kAlongX, kStill,
                    [](ForceControl &fc) { return fc.fcInsert(insert(kZero, 5000, 1)); }, 2},
        // Travel along another axis than the insertion's is no depth.
        OutcomeCase{"InsertTravelAcrossItsAxis", kDown, kStill,
                    [](ForceControl &fc) { return fc.fcInsert(insert(kZero, 300, 1)); }, -100},
        OutcomeCase{"InsertForceLimit", kStill, kPress,
                    [](ForceControl &fc) { return fc.fcInsert(insert({0, 0, -30, 0, 0, 0}, 5000)); }, -3},
        OutcomeCase{"InsertZeroLimitsNeverTrip", kStill, kPress,
                    [](ForceControl &fc) { return fc.fcInsert(insert(kZero, 300)); }, -100},
        OutcomeCase{"SearchFound", kDown, kStill, [](ForceControl &fc) { return fc.fcSearch(search(5000)); }, 3},
        OutcomeCase{"SearchFoundAlongY", kAlongY, kStill,
                    [](ForceControl &fc) { return fc.fcSearch(search(5000, 2)); }, 3},
        OutcomeCase{"SearchTimeout", kStill, kPress, [](ForceControl &fc) { return fc.fcSearch(search(300)); },
                    -100}),
    [](const ::testing::TestParamInfo<OutcomeCase> &info) { return std::string(info.param.name); });

// Runs a touch that reaches its force and then one that cannot. A state kept from the first would
// make the second wait return 1 at once.
TEST_F(ForceTest, EachTaskStartsWithoutTheLastOutcome)
{
    scene_.setForce({0, 0, -20, 0, 0, 0});
    ASSERT_EQ(fc_->fcTouch(touch(1.0, 5000)), 0);
    ASSERT_EQ(fc_->fcWaitCondition(), 1);
    ASSERT_EQ(fc_->fcExit(), 0);

    scene_.setForce(kZero);
    // The component works on cached real-time values. Starting before the zero force has arrived
    // would let the second touch see -20 and rightly end with 1.
    ASSERT_TRUE(zorv_test::eventually([&] { return fc_->getTaskForce(TaskFrameType::FRAME_FORCE, kZero) == kZero; }));
    ASSERT_EQ(fc_->fcTouch(touch(1.0, 300)), 0);
    EXPECT_EQ(fc_->fcWaitCondition(), -100);
    fc_->fcExit();
}

TEST_F(ForceTest, WaitReturnsWhenTheTaskIsEndedOrNoneRuns)
{
    EXPECT_EQ(fc_->fcWaitCondition(), 0);  // nothing started
    ASSERT_EQ(fc_->fcTouch(touch(1.0, 60000)), 0);
    // std::launch::async makes the wait run on its own thread at once; a deferred call would not
    // begin before get().
    auto waiting = std::async(std::launch::async, [&] { return fc_->fcWaitCondition(); });
    // Gives the other thread time to enter the wait, so that the exit really has a waiter to wake.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(fc_->fcExit(), 0);
    // Five seconds is far below the task's time-out of 60, so being ready by then can only come
    // from the exit.
    ASSERT_EQ(waiting.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(waiting.get(), 0);
}

// --- Failures ---------------------------------------------------------------------

struct FailureCase
{
    const char *name;
    const char *area;
    const char *operation;  // answers `code`
    std::function<int(ForceControl &)> start;
    // Must be an operation of the ForceControl area, since that is where the test looks for it.
    const char *notCalled;  // the next step, never reached ("" for none)
};

class FailureTest : public ForceTest, public ::testing::WithParamInterface<FailureCase>
{
};

// Lets one step answer -7 and expects the start to hand that very code back and to stop there,
// without the step that would follow.
TEST_P(FailureTest, FirstNonZeroResultIsReturned)
{
    const FailureCase &c = GetParam();
    rpcService_.on(scene_.method(c.area, c.operation), RpcReply::withResult(-7));
    EXPECT_EQ(c.start(*fc_), -7);
    // Reads the first character: an empty text marks a row whose failing step is the last one,
    // with nothing after it to look for.
    if (*c.notCalled) {
        EXPECT_TRUE(calls("ForceControl", c.notCalled).empty()) << c.notCalled;
    }
}

// The steps of a start run in the order model, target, enable, and each row names the one after
// its failing step. The four kinds of task share this order but not the model call.
INSTANTIATE_TEST_SUITE_P(
    Codes, FailureTest,
    ::testing::Values(
        FailureCase{"TouchModel", "ForceControl", "setDynamicModelContact",
                    [](ForceControl &fc) { return fc.fcTouch(touch(1, 1000)); }, "setTargetForce"},
        FailureCase{"TouchTarget", "ForceControl", "setTargetForce",
                    [](ForceControl &fc) { return fc.fcTouch(touch(1, 1000)); }, "fcEnable"},
        FailureCase{"TouchEnable", "ForceControl", "fcEnable",
                    [](ForceControl &fc) { return fc.fcTouch(touch(1, 1000)); }, ""},
        FailureCase{"ConstantModel", "ForceControl", "setDynamicModelContact",
                    [](ForceControl &fc) { return fc.fcConstant(ForceControl::ConstantParams()); }, "setTargetForce"},
        FailureCase{"InsertModel", "ForceControl", "setDynamicModelInsert",
                    [](ForceControl &fc) { return fc.fcInsert(ForceControl::InsertParams()); }, "setTargetForce"},
        FailureCase{"InsertEnable", "ForceControl", "fcEnable",
                    [](ForceControl &fc) { return fc.fcInsert(ForceControl::InsertParams()); }, ""},
        FailureCase{"SearchTarget", "ForceControl", "setTargetForce",
                    [](ForceControl &fc) { return fc.fcSearch(ForceControl::SearchParams()); }, "fcEnable"}),
    [](const ::testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.name); });

TEST_F(ForceTest, FailedTargetLeavesNoTaskRunning)
{
    // A positive code this time: a result other than 0 is a failure, whatever its sign.
    rpcService_.on(scene_.method("ForceControl", "setTargetForce"), RpcReply::withResult(3));
    ASSERT_EQ(fc_->fcTouch(touch(1, 60000)), 3);
    // If the failed start had left its task behind, this would block until the time-out of 60
    // seconds.
    EXPECT_EQ(fc_->fcWaitCondition(), 0);  // returns at once
}

TEST_F(ForceTest, ControllerErrorPassesOut)
{
    rpcService_.on(scene_.method("ForceControl", "setTargetForce"), RpcReply::withError(-32000, "no force sensor"));
    try {
        // An error reply, unlike a nonzero result, is not turned into a return value but thrown to
        // the caller.
        fc_->fcTouch(touch(1, 1000));
        FAIL() << "no exception";
    } catch (const kovo::common_interface::ZorvException &e) {
        // The message has to say which operation failed, since the caller sees only one start
        // function.
        EXPECT_NE(std::string(e.what()).find("setTargetForce"), std::string::npos) << e.what();
    }
}

// One value above the range and one below it, over the two tasks that take an axis. Both refusals
// go into one captured text, of which the insert's is checked.
TEST_F(ForceTest, AxisOutsideOneToSixIsRefusedBeforeAnyCall)
{
    const size_t before = rpcService_.received().size();
    ForceControl::InsertParams insert;
    insert.axis = 7;
    ForceControl::SearchParams search;
    search.axis = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(fc_->fcInsert(insert), -1);
    EXPECT_EQ(fc_->fcSearch(search), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("axis 7 is outside 1 to 6"), std::string::npos);
    EXPECT_EQ(rpcService_.received().size(), before);
}

// A record that does not hold together: the start names the field and sends nothing.
struct BadRecord
{
    const char *name;
    std::function<int(ForceControl &)> start;
    // Searched for as a part of the error output, so a row may give just the piece that matters to
    // it.
    const char *complaint;
};

void PrintTo(const BadRecord &c, std::ostream *out)  // as its name
{
    *out << c.name;
}

class BadRecordTest : public ForceTest, public ::testing::WithParamInterface<BadRecord>
{
};

TEST_P(BadRecordTest, IsRefusedBeforeAnythingIsSent)
{
    // Counted before the start, because the fixture's own requests are already in the list.
    const size_t before = rpcService_.received().size();
    testing::internal::CaptureStderr();
    EXPECT_EQ(GetParam().start(*fc_), -1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(GetParam().complaint), std::string::npos) << err;
    EXPECT_EQ(rpcService_.received().size(), before);
}

// Makes a start function from a good record and a change that spoils it. Params must be named in
// the call, as in started<Touch>(...), because a lambda gives the compiler nothing to deduce a
// std::function argument from.
template <class Params>
std::function<int(ForceControl &)> started(Params params, std::function<void(Params &)> spoil)
{
    // Works on the function's own copy, once, while the case is being built; the lambda then keeps
    // the spoilt record.
    spoil(params);
    return [params](ForceControl &fc) {
        // Chosen at compile time for each Params. With a plain if, the branches for the other
        // record types would have to compile as well, and they do not accept this one.
        if constexpr (std::is_same<Params, ForceControl::TouchParams>::value) {
            return fc.fcTouch(params);
        } else if constexpr (std::is_same<Params, ForceControl::ConstantParams>::value) {
            return fc.fcConstant(params);
        } else if constexpr (std::is_same<Params, ForceControl::InsertParams>::value) {
            return fc.fcInsert(params);
        } else {
            return fc.fcSearch(params);
        }
    };
}

using Touch = ForceControl::TouchParams;
using Constant = ForceControl::ConstantParams;
using Insert = ForceControl::InsertParams;
using Search = ForceControl::SearchParams;

// The vector rows cover sizes that are too long, too short and empty, since the check is for
// exactly 6. The times cover NaN and both infinities, which share one message.
INSTANTIATE_TEST_SUITE_P(
    Fields, BadRecordTest,
    ::testing::Values(
        BadRecord{"TouchNanTimeout", started<Touch>(touch(1, 5000), [](Touch &p) { p.timeout = NAN; }),
                  "ForceControl::fcTouch: timeout nan is not a finite time; task not started"},
        BadRecord{"TouchInfiniteTimeout", started<Touch>(touch(1, 5000), [](Touch &p) { p.timeout = INFINITY; }),
                  "fcTouch: timeout inf is not a finite time"},
        BadRecord{"TouchFeature", started<Touch>(touch(1, 5000), [](Touch &p) { p.feature.push_back(0); }),
                  "ForceControl::fcTouch: feature has 7 values instead of 6; task not started"},
        BadRecord{"TouchCompliance", started<Touch>(touch(1, 5000), [](Touch &p) { p.compliance = {true, true}; }),
                  "fcTouch: compliance has 2 values instead of 6"},
        BadRecord{"TouchWrench", started<Touch>(touch(1, 5000), [](Touch &p) { p.wrench = {0, 0, -10}; }),
                  "fcTouch: wrench has 3 values instead of 6"},
        BadRecord{"TouchEnvStiff", started<Touch>(touch(1, 5000), [](Touch &p) { p.env_stiff.clear(); }),
                  "fcTouch: env_stiff has 0 values instead of 6"},
        BadRecord{"TouchStiffScale", started<Touch>(touch(1, 5000), [](Touch &p) { p.stiff_scale.pop_back(); }),
                  "fcTouch: stiff_scale has 5 values instead of 6"},
        BadRecord{"TouchLimits", started<Touch>(touch(1, 5000), [](Touch &p) { p.limits.resize(12, 0.1); }),
                  "fcTouch: limits has 12 values instead of 6"},
        BadRecord{"TouchAllEmpty", started<Touch>(touch(1, 5000),
                                                  [](Touch &p) {
                                                      // Six fields are wrong at once and the row expects
                                                      // limits to be named, so it also fixes which field
                                                      // is looked at first.
                                                      p.feature.clear();
                                                      p.compliance.clear();
                                                      p.wrench.clear();
                                                      p.env_stiff.clear();
                                                      p.stiff_scale.clear();
                                                      p.limits.clear();
                                                  }),
                  "fcTouch: limits has 0 values instead of 6"},
        BadRecord{"ConstantInfiniteTimeout", started<Constant>({}, [](Constant &p) { p.timeout = -INFINITY; }),
                  "ForceControl::fcConstant: timeout -inf is not a finite time; task not started"},
        BadRecord{"ConstantFeature", started<Constant>({}, [](Constant &p) { p.feature.clear(); }),
                  "fcConstant: feature has 0 values"},
        BadRecord{"ConstantCompliance", started<Constant>({}, [](Constant &p) { p.compliance.push_back(true); }),
                  "fcConstant: compliance has 7 values"},
        BadRecord{"ConstantWrench", started<Constant>({}, [](Constant &p) { p.wrench = {0, 0, -5}; }),
                  "fcConstant: wrench has 3 values"},
        BadRecord{"ConstantEnvStiff", started<Constant>({}, [](Constant &p) { p.env_stiff.pop_back(); }),
                  "fcConstant: env_stiff has 5 values"},
        BadRecord{"ConstantDampScale", started<Constant>({}, [](Constant &p) { p.damp_scale = {0.5, 0.5}; }),
                  "fcConstant: damp_scale has 2 values"},
        BadRecord{"ConstantStiffScale", started<Constant>({}, [](Constant &p) { p.stiff_scale.clear(); }),
                  "fcConstant: stiff_scale has 0 values"},
        BadRecord{"ConstantLimits", started<Constant>({}, [](Constant &p) { p.limits.clear(); }),
                  "fcConstant: limits has 0 values"},
        BadRecord{"InsertNanTime", started<Insert>({}, [](Insert &p) { p.time = NAN; }),
                  "ForceControl::fcInsert: time nan is not a finite time; task not started"},
        BadRecord{"InsertForceLimits", started<Insert>({}, [](Insert &p) { p.force_limits = {0, 0, -30}; }),
                  "fcInsert: force_limits has 3 values"},
        BadRecord{"InsertDampScale", started<Insert>({}, [](Insert &p) { p.damp_scale.clear(); }),
                  "fcInsert: damp_scale has 0 values"},
        BadRecord{"InsertStiffScale", started<Insert>({}, [](Insert &p) { p.stiff_scale.push_back(0.5); }),
                  "fcInsert: stiff_scale has 7 values"},
        BadRecord{"InsertZigzagAxis0", started<Insert>({},
                                                       [](Insert &p) {
                                                           // Needed for the check to happen: without pattern 4
                                                           // the same axis 0 is accepted, as
                                                           // EdgesOfGoodRecordsStart shows.
                                                           p.pattern = 4;
                                                           p.zigzag = zigzag(1, 0.01, 0, 0);
                                                       }),
                  "ForceControl::fcInsert: zigzag.lateral_axis 0 is outside 1 to 6; task not started"},
        BadRecord{"SearchInfiniteTimeout", started<Search>({}, [](Search &p) { p.timeout = INFINITY; }),
                  "ForceControl::fcSearch: timeout inf is not a finite time"},
        BadRecord{"SearchDampScale", started<Search>({}, [](Search &p) { p.damp_scale.resize(3); }),
                  "fcSearch: damp_scale has 3 values"},
        BadRecord{"SearchStiffScale", started<Search>({}, [](Search &p) { p.stiff_scale.clear(); }),
                  "fcSearch: stiff_scale has 0 values"},
        BadRecord{"SearchZigzagAxis7", started<Search>({},
                                                       [](Search &p) {
                                                           // 7 is the first value above the range, as 0 in the
                                                           // insert's row is the last one below it.
                                                           p.pattern = 4;
                                                           p.zigzag = zigzag(1, 0.01, 7, 0.004);
                                                       }),
                  "fcSearch: zigzag.lateral_axis 7 is outside 1 to 6"}),
    [](const ::testing::TestParamInfo<BadRecord> &info) { return std::string(info.param.name); });

// A negative time-out is a time: the task ends at once. The zig-zag is checked
// only when it is used, up to the last axis.
TEST_F(ForceTest, EdgesOfGoodRecordsStart)
{
    ASSERT_EQ(fc_->fcTouch(touch(1, -5)), 0);
    EXPECT_EQ(fc_->fcWaitCondition(), -100);
    EXPECT_EQ(fc_->fcExit(), 0);

    ForceControl::InsertParams p;
    p.zigzag.lateral_axis = 0;  // not read without pattern 4
    EXPECT_EQ(fc_->fcInsert(p), 0);
    // The exit between the starts ends each task before the next one begins.
    EXPECT_EQ(fc_->fcExit(), 0);

    ForceControl::SearchParams last;  // the last axes
    // 6 is the upper end of the range for both axes, so a check that left out the last axis would
    // refuse this record.
    last.axis = 6;
    last.pattern = 4;
    last.zigzag.lateral_axis = 6;
    EXPECT_EQ(fc_->fcSearch(last), 0);
    EXPECT_EQ(fc_->fcExit(), 0);
}

// With neither client, the starts and the exit answer -1, the wait returns at once because no task
// runs, and the force reads as zeros. Nothing here may throw or touch a null client.
TEST(ForceControlAlone, WithoutRpcClientEveryTaskIsRefused)
{
    ForceControl fc(nullptr, nullptr);
    EXPECT_EQ(fc.fcTouch(ForceControl::TouchParams()), -1);
    EXPECT_EQ(fc.fcConstant(ForceControl::ConstantParams()), -1);
    EXPECT_EQ(fc.fcInsert(ForceControl::InsertParams()), -1);
    EXPECT_EQ(fc.fcSearch(ForceControl::SearchParams()), -1);
    EXPECT_EQ(fc.fcExit(), -1);
    EXPECT_EQ(fc.fcWaitCondition(), 0);
    EXPECT_EQ(fc.getTaskForce(TaskFrameType::POINT_FORCE, kZero), kZero);
}

TEST_F(ControllerTest, ComponentBuiltBeforeLoginRefusesTasks)
{
    // Comes before the construction, because the test is about a component that was built while no
    // one was logged in.
    rpc_->logout();
    ForceControl fc(rpc_, nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(fc.fcTouch(ForceControl::TouchParams()), -1);
    EXPECT_EQ(fc.fcExit(), -1);
    // A POINT_FORCE frame needs the TCP pose from the controller, so this cannot fall back to
    // zeros as it does without a client.
    EXPECT_THROW(fc.getTaskForce(TaskFrameType::POINT_FORCE, kZero), std::runtime_error);  // no TCP pose to ask
    // The capture began after the construction, so this text comes from the calls and not from the
    // constructor.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("names no robot"), std::string::npos);
}

TEST_F(ForceTest, MonitorSurvivesControllerFailuresAndStillTimesOut)
{
    // A POINT_FORCE frame makes the monitor ask for the TCP pose every round.
    rpcService_.on(scene_.method("RobotState", "getTcpPose"), RpcReply::withError(-32000, "pose unavailable"));
    ForceControl::TouchParams p = touch(1.0, 300);
    // The record stores the frame as a plain int, hence the cast.
    p.frame_type = static_cast<int>(TaskFrameType::POINT_FORCE);
    testing::internal::CaptureStderr();
    ASSERT_EQ(fc_->fcTouch(p), 0);
    // The time-out must still be counted although each round of the monitor fails on the pose.
    EXPECT_EQ(fc_->fcWaitCondition(), -100);
    fc_->fcExit();
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string line = "ForceControl monitor: force monitor: ";
    // Checked first: if the line were missing, find and rfind would both give npos and the next
    // comparison would pass.
    ASSERT_NE(err.find(line), std::string::npos) << err;
    // The first and the last occurrence are the same place only if the line is there once,
    // although the failure repeats with each round for 300 ms.
    EXPECT_EQ(err.find(line), err.rfind(line)) << "reported more than once:\n" << err;
}

// Ends the task and destroys the component from inside the callback, which runs on the monitor
// thread. That thread cannot join itself, so a plain join in either call would hang or throw.
TEST_F(ForceTest, StateCallbackMayEndTheTaskAndDestroyTheComponent)
{
    std::promise<void> done;
    fc_->registerStateCallBack([&](int state) {
        // A promise can be fulfilled only once; the check of fc_ keeps a later state from getting
        // here after the component is gone.
        if (state == 1 && fc_) {
            fc_->fcExit();
            fc_.reset();  // from the monitor thread itself
            // Reached through the lambda's captures after the reset, so the running callback must
            // stay alive beyond the component that called it.
            done.set_value();
        }
    });
    scene_.setForce({0, 0, -20, 0, 0, 0});
    ASSERT_EQ(fc_->fcTouch(touch(1.0, 5000)), 0);
    ASSERT_EQ(done.get_future().wait_for(5s), std::future_status::ready);
    EXPECT_EQ(calls("ForceControl", "isFcEnabled").size(), 2u);  // the start and the exit
}

// Catches fcExit returning while a callback is still running. The callback marks itself as inside
// for 20 ms, so a return in that time would leave inside at 1.
TEST_F(ForceTest, NoStateCallbackRunsOnceExitReturns)
{
    std::atomic<int> inside{0};
    // Hides the fixture's calls() within this test. Both values are atomic because the monitor
    // thread writes them and the test reads them.
    std::atomic<int> calls{0};
    fc_->registerStateCallBack([&](int) {
        inside = 1;
        ++calls;
        std::this_thread::sleep_for(20ms);  // a slow callback
        inside = 0;
    });
    scene_.setForce({0, 0, -20, 0, 0, 0});
    ASSERT_EQ(fc_->fcTouch(touch(1.0, 5000)), 0);
    // Waits for a second call, so the exit comes while states are still being reported and is
    // likely to meet a callback at work.
    ASSERT_TRUE(zorv_test::eventually([&] { return calls >= 2; }));
    EXPECT_EQ(fc_->fcExit(), 0);
    EXPECT_EQ(inside, 0);
}

TEST_F(ForceTest, DestroyedComponentGivesBackItsTopic)
{
    // One component holds one topic; this is the count that must go back to zero.
    EXPECT_EQ(rtdeService_.topics().size(), 1u);
    const auto begin = Clock::now();
    fc_.reset();
    // The destructor has to wake the monitor thread and not wait for some interval of its own to
    // pass.
    EXPECT_LT(Clock::now() - begin, 1s);  // an idle component goes at once
    // Polled, because the service learns of the removal over the connection, while the client's
    // own list below is already up to date.
    EXPECT_TRUE(zorv_test::eventually([&] { return rtdeService_.topics().empty(); }));
    EXPECT_TRUE(rtde_->getRegisteredOutputRecipe().empty());
}

// --- Real-time subscription ------------------------------------------------------

TEST_F(ControllerTest, TopicsAreGivenBackSoTheHundredAndFirstComponentSeesTheForce)
{
    // The 0.001 at the end makes the value unlike that of other tests, so equality shows that it
    // is this scene's force that came through.
    const Six force{0, 0, -20, 0, 0, 0.001};
    scene_.setForce(force);
    // A hundred topics use up the client's chanels, as the NoFreeChanel case shows. If the
    // components built and destroyed here kept theirs, the next one would get none.
    for (int i = 0; i < 100; ++i) {
        ForceControl passing(rpc_, rtde_);
    }
    {
        ForceControl fc(rpc_, rtde_);
        ASSERT_TRUE(zorv_test::eventually([&] { return fc.getTaskForce(TaskFrameType::FRAME_FORCE, kZero) == force; }))
            << "real-time log:\n" << rtdeLog_.dump();
        ForceControl::TouchParams p = touch(1.0, 5000);
        ASSERT_EQ(fc.fcTouch(p), 0);
        EXPECT_EQ(fc.fcWaitCondition(), 1);
        EXPECT_EQ(fc.fcExit(), 0);
    }
    // Stands outside the inner block, so the last component is already destroyed and must have
    // given its topic back too.
    EXPECT_TRUE(zorv_test::eventually([&] { return rtdeService_.topics().empty(); }));
}

TEST_F(ControllerTest, TopicOnChanelZeroServesAndIsGivenBack)
{
    ASSERT_EQ(rtde_->setTopic(false, {"R1_actual_TCP_pose"}, 1.0, 1), 1);  // chanel 1 is taken
    const Six force{0, 0, 0, 0, 0, 0.003};
    scene_.setForce(force);
    {
        ForceControl fc(rpc_, rtde_);
        // Chanel 0 is a valid answer of setTopic. A component that took 0 for a failure would
        // refuse the search below.
        ASSERT_EQ(rtde_->getRegisteredOutputRecipe().count(0), 1u);
        EXPECT_TRUE(
            zorv_test::eventually([&] { return fc.getTaskForce(TaskFrameType::FRAME_FORCE, kZero) == force; }));
        EXPECT_EQ(fc.fcSearch(ForceControl::SearchParams()), 0);
        EXPECT_EQ(fc.fcExit(), 0);
    }
    // One topic remains: the test's own on chanel 1, which the component must not remove along
    // with its own.
    EXPECT_TRUE(zorv_test::eventually([&] { return rtdeService_.topics().size() == 1; }));
    EXPECT_EQ(rtdeService_.topics().count({false, 1}), 1u);
}

// A topic of an earlier session is not the component's to remove: after a
// reconnection the client may have given its chanel to another topic.
TEST_F(ControllerTest, TopicOfAnotherSessionIsLeftAlone)
{
    // Held by pointer so that it can be destroyed in the middle of the test, after the second
    // component has taken over its chanel.
    auto before = std::make_unique<ForceControl>(rpc_, rtde_);
    ASSERT_EQ(rtde_->disconnect(), 0);
    ASSERT_EQ(rtde_->connect("127.0.0.1", rtdeService_.port()), 0);
    ASSERT_EQ(rtde_->login("user", "secret"), 0);
    ForceControl after(rpc_, rtde_);
    ASSERT_EQ(rtde_->getRegisteredOutputRecipe().count(1), 1u);  // the chanel of the first one again

    // The old component still remembers chanel 1. Removing it now would cut off the component that
    // holds it in the new session.
    before.reset();
    // A new value, set only after the destruction: seeing it proves that the values still flow,
    // not just that the last ones are cached.
    const Six force{0, 0, 0, 0, 0, 0.002};
    scene_.setForce(force);
    EXPECT_TRUE(zorv_test::eventually([&] { return after.getTaskForce(TaskFrameType::FRAME_FORCE, kZero) == force; }));
    EXPECT_EQ(rtde_->getRegisteredOutputRecipe().count(1), 1u);
}

// One way to make the component's subscription fail, and the code that setTopic then gives.
struct SubscriptionFailure
{
    const char *name;
    std::function<void(kovo::zorv_sdk::RtdeClient &)> cause;
    const char *answer;  // of setTopic
};

void PrintTo(const SubscriptionFailure &c, std::ostream *out)  // as its name
{
    *out << c.name;
}

class SubscriptionFailureTest : public ControllerTest, public ::testing::WithParamInterface<SubscriptionFailure>
{
};

// Breaks the subscription, builds a component on it, and expects the three tasks that watch
// real-time values to be refused with a reason, while the constant force still starts.
TEST_P(SubscriptionFailureTest, TasksThatWatchTheRealTimeValuesDoNotStart)
{
    // Done before the component is built, since it subscribes in its constructor. The capture
    // follows for the same reason: the first message is printed there.
    GetParam().cause(*rtde_);
    testing::internal::CaptureStderr();
    ForceControl fc(rpc_, rtde_);
    // Taken after the construction, so that only requests of the three refused starts would count.
    const size_t before = rpcService_.received().size();
    EXPECT_EQ(fc.fcTouch(touch(1.0, 5000)), -1);
    EXPECT_EQ(fc.fcInsert(ForceControl::InsertParams()), -1);
    EXPECT_EQ(fc.fcSearch(ForceControl::SearchParams()), -1);
    EXPECT_EQ(rpcService_.received().size(), before);  // nothing sent
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(std::string("ForceControl: the real-time subscription failed (setTopic answered ") +
                       GetParam().answer + ")"),
              std::string::npos)
        << err;
    for (const char *operation : {"fcTouch", "fcInsert", "fcSearch"}) {
        EXPECT_NE(err.find(std::string("ForceControl::") + operation +
                           ": no real-time values (the subscription failed); task not started"),
                  std::string::npos)
            << err;
    }

    // A constant force reads no real-time values.
    EXPECT_EQ(fc.fcConstant(ForceControl::ConstantParams()), 0);
    EXPECT_EQ(fc.fcExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, SubscriptionFailureTest,
    ::testing::Values(SubscriptionFailure{"NoFreeChanel",
                                          [](kovo::zorv_sdk::RtdeClient &rtde) {
                                              // Takes up the chanels so that the component's own
                                              // setTopic finds none free and answers -2. ASSERT_GE
                                              // is allowed here because the lambda returns
                                              // nothing.
                                              for (int i = 0; i < 100; ++i) {
                                                  ASSERT_GE(rtde.setTopic(false, {"R1_actual_TCP_pose"}, 1.0, 0), 0);
                                              }
                                          },
                                          "-2"},
                      SubscriptionFailure{"NotLoggedIn", [](kovo::zorv_sdk::RtdeClient &rtde) { rtde.logout(); },
                                          "-1"},
                      SubscriptionFailure{"NotConnected",
                                          [](kovo::zorv_sdk::RtdeClient &rtde) { rtde.disconnect(); }, "-1"}),
    [](const ::testing::TestParamInfo<SubscriptionFailure> &info) { return std::string(info.param.name); });

// --- Task force ----------------------------------------------------------------------

TEST_F(ForceTest, TaskForceInTheFramesOfTheCachedValues)
{
    scene_.setPose({0.1, 0.2, 0.3, 0.0, 0.0, M_PI / 2});
    scene_.setForce({1, 2, 3, 0.1, 0.2, 0.3});
    ASSERT_TRUE(zorv_test::eventually(
        [&] { return fc_->getTaskForce(TaskFrameType::FRAME_FORCE, kZero) == Six{1, 2, 3, 0.1, 0.2, 0.3}; }));
    // The tool frame turned by 90 degrees about z: base x is tool -y.
    ASSERT_TRUE(zorv_test::eventually([&] {
        // Waited for separately from the force, because the new pose may arrive later. Tool x lies
        // on base y and tool y on base -x, so (1, 2, 3) reads as (2, -1, 3).
        const Six f = fc_->getTaskForce(TaskFrameType::TOOL_FORCE, kZero);
        return std::fabs(f[0] - 2) < 1e-9 && std::fabs(f[1] + 1) < 1e-9 && std::fabs(f[2] - 3) < 1e-9;
    }));
    // Another frame type: the base frame.
    EXPECT_EQ(fc_->getTaskForce(TaskFrameType::NONE, kZero), (Six{1, 2, 3, 0.1, 0.2, 0.3}));

    // This frame takes the pose by a request and not from the cached values: one call, one more
    // getTcpPose.
    const size_t asked = calls("RobotState", "getTcpPose").size();
    fc_->getTaskForce(TaskFrameType::POINT_FORCE, {0, 0, 1, 0, 0, 0});
    EXPECT_EQ(calls("RobotState", "getTcpPose").size(), asked + 1);

    // A feature that does not hold six values is thrown back to the caller, not padded with zeros.
    EXPECT_THROW(fc_->getTaskForce(TaskFrameType::FRAME_FORCE, {0, 0, 0}), std::invalid_argument);
}

// The task frame of POINT_FORCE turns its y axis from the tool towards the
// feature point; that of MOTION_FORCE its x axis along the tool's motion
// about the feature's z axis. The measured force (1, 2, 3) and torque
// (0.1, 0.2, 0.3) are given along the frame's axes X, Y, Z (derived by hand
// in each row).
struct FrameCase
{
    const char *name;
    TaskFrameType type;
    Six feature;
    Six pose;      // POINT_FORCE: the TCP pose
    Six velocity;  // MOTION_FORCE: the TCP speed
    // Each value is a dot product with one axis. For Y = (0, -1, -1) / sqrt(2) the force gives (-2
    // - 3) / sqrt(2) = -5 x kHalf and the torque (-0.2 - 0.3) / sqrt(2) = -0.5 x kHalf.
    Six expected;
};

void PrintTo(const FrameCase &c, std::ostream *out)  // as its name
{
    *out << c.name;
}

class TaskFrameTest : public ForceTest, public ::testing::WithParamInterface<FrameCase>
{
};

TEST_P(TaskFrameTest, ForceAlongTheTaskFrame)
{
    const FrameCase &c = GetParam();
    scene_.setPose(c.pose);
    scene_.setVelocity(c.velocity);
    scene_.setForce({1, 2, 3, 0.1, 0.2, 0.3});
    // Lives outside the lambda so that the last reading is still there to be reported when the
    // polling gives up.
    Six force;
    // Pose, speed and force reach the component in their own time, so early readings may mix old
    // and new values; the polling goes on until the six agree.
    const auto near = [&] {
        force = fc_->getTaskForce(c.type, c.feature);
        for (size_t i = 0; i < 6; ++i) {
            if (std::fabs(force[i] - c.expected[i]) > 1e-9) {
                return false;
            }
        }
        return true;
    };
    // The six are compared again only after a failure, to show which of them are off.
    if (!zorv_test::eventually(near)) {
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_NEAR(force[i], c.expected[i], 1e-9) << "value " << i;
        }
    }
}

// For the rows with an axis halfway between two others. MotionClimbing: X = (1, 1, 0) / sqrt(2)
// gives (1 + 2) x kHalf for the force, and Y = (-1, 1, 0) / sqrt(2) gives (-1 + 2) x kHalf.
constexpr double kHalf = 0.70710678118654752;  // 1 / sqrt(2)

// The values are only turned, not moved: in FrameTurned the feature lies 0.4 away, yet the torque
// is just (0.2, -0.1, 0.3), with no lever arm added. In MotionUnderTiltedFeature nothing of the
// motion is left across the feature's z axis, so the expected X is the feature's own y axis, (0,
// 0, 1).
INSTANTIATE_TEST_SUITE_P(
    Frames, TaskFrameTest,
    ::testing::Values(
        // The feature lies 0.3 along -y of the tool: Y = (0, -1, 0), X = (1, 0, 0), Z = (0, 0, -1).
        FrameCase{"PointTowardsMinusY", TaskFrameType::POINT_FORCE, {0, 0, 0.5, 0, 0, 0}, {0, 0.3, 0.5, 0, 0, 0},
                  kZero, {1, -2, -3, 0.1, -0.2, -0.3}},
        // Y = (0, -1, -1) / sqrt(2), X = (1, 0, 0), Z = X x Y = (0, 1, -1) / sqrt(2).
        FrameCase{"PointDiagonal", TaskFrameType::POINT_FORCE, kZero, {0, 0.2, 0.2, 0, 0, 0}, kZero,
                  {1, -5 * kHalf, -kHalf, 0.1, -0.5 * kHalf, -0.1 * kHalf}},
        // A feature turned by 90 degrees about z sees the tool 0.3 along its
        // own x: Y = (-1, 0, 0), X = its x axis (0, 1, 0), Z = (0, 0, 1).
        FrameCase{"PointTurnedFeature", TaskFrameType::POINT_FORCE, {0, 0, 0.5, 0, 0, M_PI / 2},
                  {0, 0.3, 0.5, 0, 0, 0}, kZero, {2, -1, 3, 0.2, -0.1, 0.3}},
        // Motion along +y relative to the feature: X = (0, 1, 0), Z = (0, 0, 1), Y = (-1, 0, 0).
        FrameCase{"MotionAlongY", TaskFrameType::MOTION_FORCE, {0.1, 0, 0, 0, 0, 0}, kStart,
                  {0.1, 0.5, 0, 0, 0, 0}, {2, -1, 3, 0.2, -0.1, 0.3}},
        // The rising part of the motion is dropped: X = (1, 1, 0) / sqrt(2), Y = (-1, 1, 0) / sqrt(2).
        FrameCase{"MotionClimbing", TaskFrameType::MOTION_FORCE, kZero, kStart, {0.3, 0.3, 0.7, 0, 0, 0},
                  {3 * kHalf, kHalf, 3, 0.3 * kHalf, 0.1 * kHalf, 0.3}},
        // A feature turned over keeps its z = (0, 0, -1): X = (1, 0, 0), Y = (0, -1, 0).
        // A feature tilted by 90 degrees about x has z = (0, -1, 0); motion
        // along its own z (base -y): X = (0, 0, 1), Y = (-1, 0, 0).
        FrameCase{"MotionUnderTiltedFeature", TaskFrameType::MOTION_FORCE, {0, 0, 0, M_PI / 2, 0, 0}, kStart,
                  {0, -0.5, 0, 0, 0, 0}, {3, -1, -2, 0.3, -0.1, -0.2}},
        // FRAME_FORCE: the feature itself, here turned by 90 degrees about z.
        FrameCase{"FrameTurned", TaskFrameType::FRAME_FORCE, {0.4, 0, 0, 0, 0, M_PI / 2}, kStart, kZero,
                  {2, -1, 3, 0.2, -0.1, 0.3}},
        FrameCase{"MotionUnderTurnedFeature", TaskFrameType::MOTION_FORCE, {0, 0, 0, M_PI, 0, 0}, kStart,
                  {0.5, 0, 0, 0, 0, 0}, {1, -2, -3, 0.1, -0.2, -0.3}}),
    [](const ::testing::TestParamInfo<FrameCase> &info) { return std::string(info.param.name); });

}  // namespace
