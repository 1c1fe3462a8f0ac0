// The traps among the operations of MotionControl, SyncMove and AxisInterface:
// misspelt keys, arguments whose order differs from their neighbours', records
// under one key, integers that must stay integers, a JSON text that must go
// out as a string, pair results, enumerations by name, task sets, and the
// queries that answer their mock value when they fail.

#include <algorithm>
#include <functional>

#include "traps_support.h"
#include "zorv_sdk/interface/robot_interface.h"
#include "zorv_sdk/zorv_api.h"

namespace facade_test {
namespace {

using namespace kovo::common_interface;
using nlohmann::json;
using Vec = std::vector<double>;
using Hold = std::tuple<std::string, Vec>;

// Checks the requests and results of MotionControl and SyncMove on "rob1" and of SyncMove and
// AxisInterface on "axis1". SetUp fetches the four handles, and the first test sends a table of
// calls through runTraps. The second test looks at the last request itself, because the order of a
// task set is not fixed and a row could not state it. The third scripts no replies at all, so that
// its calls fail in exception-free mode and show their mock values.
class MotionTraps : public TrapTest
{
protected:
    void SetUp() override
    {
        // Comes before the lookups because they go through client_, which the base fixture
        // provides.
        TrapTest::SetUp();
        auto robot = client_.getRobotInterface("rob1");
        // Stops SetUp before the getters below would be called through a null pointer; the test
        // body is then not run either.
        ASSERT_NE(robot, nullptr);
        motion_ = robot->getMotionControl();
        sync_ = robot->getSyncMove();
        // SyncMove is reached in two ways: through the robot handle for requests that start with
        // "rob1.", and from the client by axis name for those that start with "axis1.".
        axisSync_ = client_.getSyncMove("axis1");
        axis_ = client_.getAxisInterface("axis1");
        // The axis handles come from separate lookups by name, so finding the robot says nothing
        // about them. The tests use both without looking again.
        ASSERT_NE(axisSync_, nullptr);
        ASSERT_NE(axis_, nullptr);
    }

    std::shared_ptr<MotionControl> motion_;
    std::shared_ptr<SyncMove> sync_;
    // Has the same type as sync_, so mixing up the two still compiles. The mistake would show only
    // in the prefix of the method name in the request.
    std::shared_ptr<SyncMove> axisSync_;
    std::shared_ptr<AxisInterface> axis_;
};

// The records and the weaving text are captured by reference and read when runTraps makes the
// calls, so they are filled in first and must not change between the table and the end of the
// test.
TEST_F(MotionTraps, RequestsAndResults)
{
    // The scalar members all have different values, so that two of them sent under each other's
    // key would not match the expected params.
    SpiralParameters spiral;
    spiral.frame = {0.1, 0.2};
    // An integer member among floating ones. JSON equality would accept 2.0 for 2, so the row also
    // looks for "plane":2, with its comma. The comma follows because keys are sorted and "spiral"
    // comes after "plane".
    spiral.plane = 2;
    spiral.angle = 0.5;
    spiral.spiral = 0.25;
    spiral.helix = -1.5;

    // Its members travel together under the one key "param", unlike moveSpiral, where the record
    // is followed by four separate numbers.
    CircleParameters circle;
    circle.pose_via = {1.0};
    // An empty target has to go out as an empty array and not be left out. The expected params say
    // json::array() for it, since empty braces in an nlohmann list would not give an array.
    circle.pose_to = {};
    circle.a = 0.5;
    circle.v = 0.25;
    circle.blend_radius = 0.125;
    circle.duration = 2.5;
    circle.helix = 3.5;
    circle.spiral = 4.5;
    circle.direction = -1.0;
    // Must stay an integer on its way out. The fragment "loop_times":3, rules out 3.0, which would
    // pass as equal in the comparison of values.
    circle.loop_times = 3;

    // The spaces after the colons and the comma are there on purpose. If the text were parsed and
    // written again, nlohmann's compact form would drop them and the row would fail. The fragment
    // also shows the inner quotes escaped, which proves that a string was sent and not an object.
    const std::string weave = R"({"amplitude": 0.01, "type": "SINE"})";

    // Neighbouring arguments get different numbers, so a swap shows. moveJoint and moveSpiral both
    // end in 1, 2, 3, 4, but the first sends them as a, v, blend_radius, duration and the second
    // as blend_radius, v, a, t. The keys are part of the protocol: "delay_sacle" has to stay as it
    // is spelt, or the two tracking rows fail. Fragments such as "offset":2.0} and
    // "tick_per_meter":2000} tell floating numbers from integers, which compare equal as JSON
    // values. The closing brace makes sure that the number ends there.
    const TrapCase cases[] = {
        // MotionControl: keys, order and forms
        {"tracking joint target: the last value under the misspelt key", "rob1.MotionControl.trackJoint", 0,
         [&] { motion_->trackJoint({1.0, 2.0}, 0.5, 0.25, 0.125); },
         {{"q", {1.0, 2.0}}, {"t", 0.5}, {"smooth_scale", 0.25}, {"delay_sacle", 0.125}}, nullptr},
        {"tracking Cartesian target: same misspelt key", "rob1.MotionControl.trackCartesian", 0,
         [&] { motion_->trackCartesian({}, 0.5, 0.25, 0.125); },
         {{"pose", json::array()}, {"t", 0.5}, {"smooth_scale", 0.25}, {"delay_sacle", 0.125}}, nullptr},
        {"joint move: a, v, blend radius, duration", "rob1.MotionControl.moveJoint", 0,
         [&] { motion_->moveJoint({0, 0, 0, 0, 0, 0, 7}, 1, 2, 3, 4); },
         {{"q", {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 7.0}}, {"a", 1.0}, {"v", 2.0}, {"blend_radius", 3.0}, {"duration", 4.0}},
         nullptr},
        {"spiral: record whole under param, v before a", "rob1.MotionControl.moveSpiral", 0,
         [&] { motion_->moveSpiral(spiral, 1, 2, 3, 4); },
         {{"param", {{"frame", {0.1, 0.2}}, {"plane", 2}, {"angle", 0.5}, {"spiral", 0.25}, {"helix", -1.5}}},
          {"blend_radius", 1.0}, {"v", 2.0}, {"a", 3.0}, {"t", 4.0}},
         "\"plane\":2,"},
        {"circle record whole under param, loop count an integer", "rob1.MotionControl.moveCircle2", 0,
         [&] { motion_->moveCircle2(circle); },
         {{"param",
           {{"pose_via", {1.0}}, {"pose_to", json::array()}, {"a", 0.5}, {"v", 0.25}, {"blend_radius", 0.125},
            {"duration", 2.5}, {"helix", 3.5}, {"spiral", 4.5}, {"direction", -1.0}, {"loop_times", 3}}}},
         "\"loop_times\":3,"},
        {"servo with axes: extq second", "rob1.MotionControl.servoJointWithAxes", 0,
         [&] { motion_->servoJointWithAxes({1}, {9}, 2, 3, 4, 5, 6); },
         {{"q", {1.0}}, {"extq", {9.0}}, {"a", 2.0}, {"v", 3.0}, {"t", 4.0}, {"lookahead_time", 5.0}, {"gain", 6.0}},
         nullptr},
        {"Cartesian servo with axes: extq second", "rob1.MotionControl.servoCartesianWithAxes", 0,
         [&] { motion_->servoCartesianWithAxes({1}, {9}, 2, 3, 4, 5, 6); },
         {{"pose", {1.0}}, {"extq", {9.0}}, {"a", 2.0}, {"v", 3.0}, {"t", 4.0}, {"lookahead_time", 5.0}, {"gain", 6.0}},
         nullptr},
        {"servo with an axis group: group name, then extq last", "rob1.MotionControl.servoJointWithAxisGroup", 0,
         [&] { motion_->servoJointWithAxisGroup({1}, 2, 3, 4, 5, 6, "grp", {9}); },
         {{"q", {1.0}}, {"a", 2.0}, {"v", 3.0}, {"t", 4.0}, {"lookahead_time", 5.0}, {"gain", 6.0},
          {"group_name", "grp"}, {"extq", {9.0}}},
         nullptr},
        {"intersection: ragged lists of lists unchanged", "rob1.MotionControl.moveIntersection", 0,
         [&] { motion_->moveIntersection({{1, 2, 3}, {}, {4}}, 1, 2, 3, 4, 5, 6); },
         {{"poses", {{1.0, 2.0, 3.0}, json::array(), {4.0}}}, {"a", 1.0}, {"v", 2.0}, {"main_pipe_radius", 3.0},
          {"sub_pipe_radius", 4.0}, {"normal_distance", 5.0}, {"normal_alpha", 6.0}},
         nullptr},
        {"encoder ticks go as an integer", "rob1.MotionControl.setConveyorTrackEncoder", 0,
         [&] { motion_->setConveyorTrackEncoder(1, 2000); }, {{"encoder_id", 1}, {"tick_per_meter", 2000}},
         "\"tick_per_meter\":2000}"},
        {"sensor offset goes as one floating number", "rob1.MotionControl.setConveyorTrackSensorOffset", 0,
         [&] { motion_->setConveyorTrackSensorOffset(1, 2); }, {{"encoder_id", 1}, {"offset", 2.0}},
         "\"offset\":2.0}"},
        {"joint offset: same keys as the path offset", "rob1.MotionControl.jointOffsetSet", 0,
         [&] { motion_->jointOffsetSet({0.5}, 1); }, {{"offset", {0.5}}, {"type", 1}}, nullptr},
        {"path offset: its own method", "rob1.MotionControl.pathOffsetSet", 0,
         [&] { motion_->pathOffsetSet({0.5}, 1); }, {{"offset", {0.5}}, {"type", 1}}, nullptr},
        {"path offset limits: v before a", "rob1.MotionControl.pathOffsetLimits", 0,
         [&] { motion_->pathOffsetLimits(1, 2); }, {{"v", 1.0}, {"a", 2.0}}, nullptr},
        {"path buffer evaluation: empty name and lists still go out", "rob1.MotionControl.pathBufferEval", 0,
         [&] { motion_->pathBufferEval("", {}, {}, 0.5); },
         {{"name", ""}, {"a", json::array()}, {"v", json::array()}, {"t", 0.5}}, nullptr},
        {"weaving parameters: a JSON text sent as one string", "rob1.MotionControl.weaveStart", 0,
         [&] { motion_->weaveStart(weave); }, {{"params", weave}},
         R"("params":"{\"amplitude\": 0.01, \"type\": \"SINE\"}")"},
        {"weaving update: the same", "rob1.MotionControl.weaveUpdateParameters", 0,
         [&] { motion_->weaveUpdateParameters("not json {"); }, {{"params", "not json {"}}, nullptr},
        {"flags as booleans, each under its own key", "rob1.MotionControl.stopMove", 0,
         [&] { motion_->stopMove(true, false); }, {{"quick", true}, {"all_tasks", false}},
         "\"all_tasks\":false,\"quick\":true"},
        {"store path flag as a boolean", "rob1.MotionControl.storePath", 0, [&] { motion_->storePath(true); },
         {{"keep_sync", true}}, "\"keep_sync\":true"},
        {"start move: no params member", "rob1.MotionControl.startMove", 0,
         [&] { EXPECT_EQ(motion_->startMove(), 0); }, nullptr, nullptr},
        {"no motion executing reads -1", "rob1.MotionControl.getExecId", -1,
         [&] { EXPECT_EQ(motion_->getExecId(), -1); }, nullptr, nullptr},
        {"work-object hold from a pair, the string first", "rob1.MotionControl.getWorkObjectHold",
         json::array({"tool_a", {0.5, 1.5}}),
         [&] { EXPECT_EQ(motion_->getWorkObjectHold(), Hold("tool_a", {0.5, 1.5})); }, nullptr, nullptr},
        {"work-object hold: a third member is ignored", "rob1.MotionControl.getWorkObjectHold",
         json::array({"", json::array(), 7}), [&] { EXPECT_EQ(motion_->getWorkObjectHold(), Hold("", {})); },
         nullptr, nullptr},
        {"work-object hold: one member fails locally", "rob1.MotionControl.getWorkObjectHold",
         json::array({"tool_a"}), [&] { expectFailure([&] { motion_->getWorkObjectHold(); }, -14); }, nullptr,
         nullptr},
        {"work-object hold: the members swapped fail locally", "rob1.MotionControl.getWorkObjectHold",
         json::array({{0.5}, "tool_a"}), [&] { expectFailure([&] { motion_->getWorkObjectHold(); }, -14); },
         nullptr, nullptr},
        {"conveyor queue as a list of ints", "rob1.MotionControl.getConveyorTrackQueue", json::array({3, -1}),
         [&] { EXPECT_EQ(motion_->getConveyorTrackQueue(2), (std::vector<int>{3, -1})); }, {{"encoder_id", 2}},
         nullptr},
        {"future path points of any lengths", "rob1.MotionControl.getFuturePathPointsJoint",
         json::array({{1.0}, json::array()}),
         [&] { EXPECT_EQ(motion_->getFuturePathPointsJoint(), (std::vector<Vec>{{1.0}, {}})); }, nullptr, nullptr},
        {"conveyor switch answers false", "rob1.MotionControl.conveyorTrackSwitch", false,
         [&] { EXPECT_FALSE(motion_->conveyorTrackSwitch(0)); }, {{"encoder_id", 0}}, nullptr},
        {"an int result that is a text fails locally", "rob1.MotionControl.getQueueSize", "3",
         [&] { expectFailure([&] { motion_->getQueueSize(); }, -14); }, nullptr, nullptr},

        // SyncMove
        {"task set as an array", "rob1.SyncMove.syncMoveOn", 0,
         [&] { sync_->syncMoveOn("s1", {"task_b"}); },
         {{"syncident", "s1"}, {"taskset", {"task_b"}}}, nullptr},
        {"empty task set as an empty array", "rob1.SyncMove.waitSyncTasks", 0,
         [&] { sync_->waitSyncTasks("", {}); }, {{"syncident", ""}, {"taskset", json::array()}}, nullptr},
        {"axis group move: a then v", "rob1.SyncMove.axisGroupMoveJoint", 0,
         [&] { sync_->axisGroupMoveJoint("g", {1}, 2, 3); }, {{"group_name", "g"}, {"q", {1.0}}, {"a", 2.0}, {"v", 3.0}},
         nullptr},
        {"axis group speed: a then t", "rob1.SyncMove.axisGroupSpeedJoint", 0,
         [&] { sync_->axisGroupSpeedJoint("g", {1}, 2, 3); },
         {{"group_name", "g"}, {"qd", {1.0}}, {"a", 2.0}, {"t", 3.0}}, nullptr},
        {"frame pose: name, relative frame, reference frame", "rob1.SyncMove.frameGetPose", json::array({0.5}),
         [&] { EXPECT_EQ(sync_->frameGetPose("f", "rel", "ref"), Vec{0.5}); },
         {{"name", "f"}, {"rel_frame", "rel"}, {"ref_frame", "ref"}}, nullptr},
        {"an axis's own SyncMove: the axis prefix, no params", "axis1.SyncMove.isSyncMoveOn", false,
         [&] { EXPECT_FALSE(axisSync_->isSyncMoveOn()); }, nullptr, nullptr},
        {"segment answered with a bool", "axis1.SyncMove.syncMoveSegment", false,
         [&] { EXPECT_FALSE(axisSync_->syncMoveSegment(-1)); }, {{"id", -1}}, nullptr},

        // AxisInterface
        {"follow: phase then err", "axis1.AxisInterface.followAnotherAxis", 0,
         [&] { axis_->followAnotherAxis("axis2", 0.5, 0.25); },
         {{"target_name", "axis2"}, {"phase", 0.5}, {"err", 0.25}}, nullptr},
        {"axis move: pos, v, a, duration as numbers", "axis1.AxisInterface.moveExtJoint", 0,
         [&] { axis_->moveExtJoint(1, 2, 3, 4); }, {{"pos", 1.0}, {"v", 2.0}, {"a", 3.0}, {"duration", 4.0}},
         "\"params\":{\"a\":3.0,\"duration\":4.0,\"pos\":1.0,\"v\":2.0}"},
        {"axis speed: v, a, duration", "axis1.AxisInterface.speedExtJoint", 0,
         [&] { axis_->speedExtJoint(1, 2, 3); }, {{"v", 1.0}, {"a", 2.0}, {"duration", 3.0}}, nullptr},
        {"lower limit: the name without Axis", "axis1.AxisInterface.getExtMinPosition", -0.5,
         [&] { EXPECT_EQ(axis_->getExtMinPosition(), -0.5); }, nullptr, nullptr},
        {"axis mode by name", "axis1.AxisInterface.getAxisModeType", "Running",
         [&] { EXPECT_EQ(axis_->getAxisModeType(), AxisModeType::Running); }, nullptr, nullptr},
        {"axis mode: an unknown name reads as the first", "axis1.AxisInterface.getAxisModeType", "running",
         [&] { EXPECT_EQ(axis_->getAxisModeType(), AxisModeType::NoController); }, nullptr, nullptr},
        {"axis mode: a number reads as the first", "axis1.AxisInterface.getAxisModeType", 4,
         [&] { EXPECT_EQ(axis_->getAxisModeType(), AxisModeType::NoController); }, nullptr, nullptr},
    };
    // The rows with odd replies show two kinds of reading. The work-object hold is strict: a third
    // member is ignored, but ["tool_a"] alone or the two members swapped fail with -14. The axis
    // mode is lenient: "running" in small letters and the number 4 both read as NoController
    // without an error, so a caller cannot tell an unreadable mode from a controller that is
    // really absent.
    runTraps(cases);
}

// A set of several tasks goes out whole, in whatever order the set yields.
TEST_F(MotionTraps, TaskSetGoesOutWhole)
{
    // The reply is set up before the call, as the request would otherwise meet no scripted answer
    // and fail.
    service_.on("rob1.SyncMove.syncMoveOn", fake_controller::RpcReply::withResult(0));
    sync_->syncMoveOn("s", {"a", "b", "c"});
    // Copies the array out of the request into a vector that can be sorted. The conversion throws
    // if taskset is no array or holds something other than texts, so it checks the form as well.
    auto tasks = lastRequest()["params"]["taskset"].get<std::vector<std::string>>();
    // Sorting takes the order of the set out of the comparison. Vector equality still compares the
    // sizes, so a task that was lost or sent twice makes the test fail.
    std::sort(tasks.begin(), tasks.end());
    EXPECT_EQ(tasks, (std::vector<std::string>{"a", "b", "c"}));
}

// Callers poll getExecId for -1 and pathBufferValid for true: in exception-free
// mode a failed call answers the mock value instead, and leaves the code.
TEST_F(MotionTraps, FailedQueriesAnswerTheMockValueInExceptionFreeMode)
{
    // No reply is scripted in this test, so the calls below fail. In this mode they return a mock
    // value that can be compared.
    client_.setExceptionFree(true);
    // Not the -1 that stands for no motion executing: a loop that waits for -1 would go on after a
    // failure unless it also reads errorCode.
    EXPECT_EQ(motion_->getExecId(), 0);
    // A call that finds no scripted reply leaves -10, which sets it apart from the -14 of a reply
    // with the wrong form.
    EXPECT_EQ(client_.errorCode(), -10);
    // A loop that waits for true would end here at once, although no buffer was ever looked at.
    EXPECT_TRUE(motion_->pathBufferValid("b"));
    EXPECT_TRUE(motion_->isServoModeEnabled());
    // The parentheses matter: six zeros, not a list made of the numbers 6 and 0. It looks like a
    // real joint position, so the values alone do not give the failure away.
    EXPECT_EQ(motion_->getPauseJointPositions(), Vec(6, 0.0));
    // The string comes first, as in a real reply. Neither part is empty, so testing the result for
    // emptiness does not detect the failure.
    EXPECT_EQ(motion_->getWorkObjectHold(), Hold("str", Vec(6, 0.0)));
    // Six copies of a text that includes its own quotation marks, five characters each, unlike the
    // plain str of the work-object hold above.
    EXPECT_EQ(motion_->pathBufferList(), std::vector<std::string>(6, "\"str\""));
    EXPECT_TRUE(axisSync_->isSyncMoveOn());
    // The same value as for an unknown mode name in the table, so NoController can mean a real
    // answer, an unreadable one or a failed call. Only the last is seen here to leave a code.
    EXPECT_EQ(axis_->getAxisModeType(), AxisModeType::NoController);
    // The calls went through three different handles, but the code is read in one place, on
    // client_. It is therefore to be read right after the call it belongs to.
    EXPECT_EQ(client_.errorCode(), -10);
}

}  // namespace
}  // namespace facade_test
