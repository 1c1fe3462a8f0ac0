// The odd corners of the ForceControl, GripperInterface, RobotAlgorithm, Math
// and RuntimeMachine operations: keys that differ from what the name
// suggests, look-alike operations with their own remote names, values whose
// JSON type matters (a string under a line-number key, flags as booleans,
// frame types by name, a record under a capitalised key) and results read
// from arrays of mixed members.

#include <functional>

#include "traps_support.h"
#include "zorv_sdk/interface/force_control.h"
#include "zorv_sdk/interface/gripper_interface.h"
#include "zorv_sdk/interface/math.h"
#include "zorv_sdk/interface/robot_algorithm.h"
#include "zorv_sdk/interface/robot_interface.h"
#include "zorv_sdk/interface/runtime_machine.h"

namespace {

using namespace kovo::common_interface;
using nlohmann::json;
using Vec = std::vector<double>;
using Vecs = std::vector<Vec>;
using Strings = std::vector<std::string>;

using AlgoTraps = facade_test::TrapTest;

// One table drives the whole test. The setup fetches the interface objects and fills two records,
// then each row pairs a remote name and a reply with a lambda that makes the call and the JSON
// expected as its parameters, and runTraps takes the finished table at the end. Result checks sit
// inside the lambdas, so a row whose lambda has no EXPECT, such as the one for gripperMove, is
// about the request alone.
TEST_F(AlgoTraps, RequestsAndResults)
{
    // ForceControl comes from rob1 and RobotAlgorithm from rob2, so the rows expect different
    // prefixes, "rob1.ForceControl." and "rob2.RobotAlgorithm.", and a call sent under the other
    // robot's name would not match. The gripper, math and runtime objects come straight from the
    // client, and their remote names carry no robot prefix.
    auto fc = client_.getRobotInterface("rob1")->getForceControl();
    auto ra = client_.getRobotInterface("rob2")->getRobotAlgorithm();
    auto gripper = client_.getGripperInterface();
    auto math = client_.getMath();
    auto runtime = client_.getRuntimeMachine();
    // The lambdas below dereference these pointers without a check of their own. ASSERT_TRUE
    // returns from the test body when one of them is null, so no row is built or run in that case.
    ASSERT_TRUE(fc && ra && gripper && math && runtime);

    // max_velocity is deliberately not set here: the expected TrajConfig object still lists it as
    // an empty array, so the row also checks that an unfilled list is sent and not dropped.
    TrajConfig traj;
    Enveloping column;
    column.shape = EnvelopingShape::Column;
    column.ep_args = {0.5, 1.5};
    column.stl_path = "column.stl";
    traj.envelopings = {column};
    // Set as an enumerator but expected in the request as the text "Joint_4_5_6", just as the
    // shape above is expected as "Column". A change of enumerator here needs the matching change
    // of the string in the table.
    traj.move_axis = PayloadIdentifyMoveAxis::Joint_4_5_6;
    // The four lists hold different values (0.1, 1.0, -1.0 and 2.0), so a list sent under another
    // one's key changes the request. Keep them distinct when editing.
    traj.init_joint = {0.1};
    traj.upper_joint_bound = {1.0};
    traj.lower_joint_bound = {-1.0};
    traj.max_acceleration = {2.0};

    // This one record is passed for both param1 and param2 of needVibrationRecalib. The members
    // not filled here, inertia, stiff_section and stiff_param, are expected as empty arrays.
    VibrationRecalibrationParameter vib;
    vib.mass = 3.0;
    vib.cog = {0.25};
    vib.points = {{1.0, 2.0}};
    // Must mirror vib member by member; a value changed above has to change here too. nlohmann
    // turns a braced list into an object when each element is a pair starting with a string, and
    // into an array otherwise, so {0.25} becomes [0.25] and {{1.0, 2.0}} becomes [[1.0, 2.0]].
    // Empty lists need json::array(), because an empty brace pair does not produce an array.
    const json vibJson = {{"mass", 3.0},
                          {"cog", {0.25}},
                          {"inertia", json::array()},
                          {"points", {{1.0, 2.0}}},
                          {"stiff_section", json::array()},
                          {"stiff_param", json::array()}};

    // Each row gives a description, the remote name, the scripted reply, the call and the expected
    // params, with nullptr for a call without arguments. Write expected numbers in the form the
    // operation sends: enterCritical(2) is called with an int but expects 2.0, while the lineno of
    // setPlanContext stays 7. nlohmann stores the two forms as different types, although its ==
    // treats 2 and 2.0 as equal. Replies that are lists use json::array so that the brace rule for
    // objects cannot reinterpret them.
    const facade_test::TrapCase cases[] = {
        // ForceControl
        {"frame type by name, compliance flags as booleans", "rob1.ForceControl.setTargetForce", 3,
         [&] { EXPECT_EQ(fc->setTargetForce({}, {true, false, true}, {1.0}, {2.0}, TaskFrameType::FRAME_FORCE), 3); },
         {{"feature", json::array()},
          {"compliance", {true, false, true}},
          {"wrench", {1.0}},
          {"limits", {2.0}},
          {"type", "FRAME_FORCE"}}},
        {"frame type outside the table goes as NONE", "rob1.ForceControl.setTargetForce", 0,
         [&] { fc->setTargetForce({}, {}, {}, {}, static_cast<TaskFrameType>(9)); },
         {{"feature", json::array()},
          {"compliance", json::array()},
          {"wrench", json::array()},
          {"limits", json::array()},
          {"type", "NONE"}}},
        {"setDynamicModel sends m, d and k", "rob1.ForceControl.setDynamicModel", 1,
         [&] { EXPECT_EQ(fc->setDynamicModel({1.0}, {2.0}, {3.0}), 1); },
         {{"m", {1.0}}, {"d", {2.0}}, {"k", {3.0}}}},
        {"setDynamicModel1 is its own operation with the contact keys", "rob1.ForceControl.setDynamicModel1", 2,
         [&] { EXPECT_EQ(fc->setDynamicModel1({1.0}, {2.0}, {3.0}), 2); },
         {{"env_stiff", {1.0}}, {"damp_scale", {2.0}}, {"stiff_scale", {3.0}}}},
        {"isCondFullfiled keeps its spelling; false is not the mock", "rob1.ForceControl.isCondFullfiled", false,
         [&] { EXPECT_FALSE(fc->isCondFullfiled()); }, nullptr},
        {"condition on orientation ends with outside and timeout", "rob1.ForceControl.setCondOrient", 0,
         [&] { fc->setCondOrient({0.0}, 1, 2, true, 4); },
         {{"frame", {0.0}}, {"max_angle", 1.0}, {"max_rot", 2.0}, {"outside", true}, {"timeout", 4.0}}},
        {"supervision of orientation has no timeout", "rob1.ForceControl.setSupvOrient", 0,
         [&] { fc->setSupvOrient({0.0}, 1, 2, true); },
         {{"frame", {0.0}}, {"max_angle", 1.0}, {"max_rot", 2.0}, {"outside", true}}},
        {"advanced condition takes its type as a string", "rob1.ForceControl.setCondAdvanced", 0,
         [&] { fc->setCondAdvanced("POINT_FORCE", {}, 0.5); },
         {{"type", "POINT_FORCE"}, {"args", json::array()}, {"timeout", 0.5}}},
        {"soft float selection as booleans", "rob1.ForceControl.setSoftFloatParams", 0,
         [&] { fc->setSoftFloatParams(false, {false, true}, {50.0}, {0.5}, {}, {9.0}); },
         {{"joint_space", false},
          {"select", {false, true}},
          {"stiff_percent", {50.0}},
          {"stiff_damp_ratio", {0.5}},
          {"force_threshold", json::array()},
          {"force_limit", {9.0}}}},
        {"sensor limits are set by fcSetSensorLimits", "rob1.ForceControl.fcSetSensorLimits", 0,
         [&] { fc->fcSetSensorLimits({10.0}); }, {{"limits", {10.0}}}},
        {"dynamic model reads three lists in order", "rob1.ForceControl.fcCalDynamicModel",
         json::array({{1.0}, {2.0, 2.5}, {3.0}}),
         [&] {
             // The middle list has two elements and the others one, so lists read in the wrong
             // order fail on length as well as on value. The expected side names Vec because
             // make_tuple cannot deduce a type from bare braces.
             EXPECT_EQ(fc->fcCalDynamicModel({4.0}, {5.0}, {6.0}), std::make_tuple(Vec{1.0}, Vec{2.0, 2.5}, Vec{3.0}));
         },
         {{"env_stiff", {4.0}}, {"damp_scale", {5.0}}, {"stiff_scale", {6.0}}}},

        // GripperInterface
        {"scan sends no gripper name and reads a pair, extra members ignored", "GripperInterface.gripperScanDevices",
         json::array({{"g1", "g2"}, 2, "extra"}),
         [&] { EXPECT_EQ(gripper->gripperScanDevices("m1", "/dev/ttyS1"), std::make_tuple(Strings{"g1", "g2"}, 2)); },
         {{"model", "m1"}, {"device_name", "/dev/ttyS1"}}},
        {"move sends the name alone", "GripperInterface.gripperMove", 0, [&] { gripper->gripperMove("g1"); },
         {{"name", "g1"}}},
        {"enable false as a boolean", "GripperInterface.gripperEnable", 0,
         [&] { gripper->gripperEnable("g1", false); }, {{"name", "g1"}, {"enable", false}}},
        {"mount pose: an empty pose still goes out", "GripperInterface.gripperSetMountPose", 0,
         [&] { gripper->gripperSetMountPose("g1", {}, false); },
         {{"name", "g1"}, {"pose", json::array()}, {"enable_collision", false}}},

        // RuntimeMachine
        {"setLabel sends its text under lineno", "RuntimeMachine.setLabel", 0,
         [&] { runtime->setLabel(2, "loop_start"); }, {{"tid", 2}, {"lineno", "loop_start"}}},
        {"setPlanContext sends lineno as a number", "RuntimeMachine.setPlanContext", 0,
         [&] { runtime->setPlanContext(2, 7, "note"); }, {{"tid", 2}, {"lineno", 7}, {"comment", "note"}}},
        {"getStatus reads the state by name", "RuntimeMachine.getStatus", "Paused",
         [&] { EXPECT_EQ(runtime->getStatus(), RuntimeState::Paused); }, nullptr},
        {"getRuntimeState is a second remote name", "RuntimeMachine.getRuntimeState", "Retracting",
         [&] { EXPECT_EQ(runtime->getRuntimeState(), RuntimeState::Retracting); }, nullptr},
        {"task -1 and a plan context of mixed members", "RuntimeMachine.getAdvancePlanContext",
         json::array({-1, 12, "main"}),
         [&] { EXPECT_EQ(runtime->getAdvancePlanContext(-1), std::make_tuple(-1, 12, std::string("main"))); },
         {{"tid", -1}}},
        {"execution status with its int", "RuntimeMachine.getExecutionStatus1",
         json::array({"setTcpOffset", "FINISHED", 3}),
         [&] {
             // Both texts are compared as strings, so "FINISHED" arrives unconverted here, unlike
             // the getStatus row, where the reply "Paused" must read as RuntimeState::Paused.
             EXPECT_EQ(runtime->getExecutionStatus1(),
                       std::make_tuple(std::string("setTcpOffset"), std::string("FINISHED"), 3));
         },
         nullptr},
        {"preloaded program by index", "RuntimeMachine.getPreloadProgram", "movej(q)",
         [&] { EXPECT_EQ(runtime->getPreloadProgram(3), "movej(q)"); }, {{"index", 3}}},
        {"critical section time-out as a double", "RuntimeMachine.enterCritical", 0,
         [&] { runtime->enterCritical(2); }, {{"timeout", 2.0}}},
        {"triggInterrupt: distance and delay like triggBegin", "RuntimeMachine.triggInterrupt", 0,
         [&] { runtime->triggInterrupt(0.5, 2); }, {{"distance", 0.5}, {"delay", 2.0}}},
        {"new task: daemon false as a boolean", "RuntimeMachine.newTask", 0, [&] { runtime->newTask(false); },
         {{"daemon", false}}},

        // RobotAlgorithm
        {"trajectory configuration as one object under TrajConfig", "rob2.RobotAlgorithm.generatePayloadIdentifyTraj",
         5, [&] { EXPECT_EQ(ra->generatePayloadIdentifyTraj("traj1", traj), 5); },
         {{"name", "traj1"},
          {"TrajConfig",
           {{"envelopings", {{{"shape", "Column"}, {"ep_args", {0.5, 1.5}}, {"stl_path", "column.stl"}}}},
            {"move_axis", "Joint_4_5_6"},
            {"init_joint", {0.1}},
            {"upper_joint_bound", {1.0}},
            {"lower_joint_bound", {-1.0}},
            {"max_velocity", json::array()},
            {"max_acceleration", {2.0}}}}}},
        {"two equal records both sent whole", "rob2.RobotAlgorithm.needVibrationRecalib", 1,
         [&] { EXPECT_EQ(ra->needVibrationRecalib(vib, vib, 0.0), 1); },
         {{"param1", vibJson}, {"param2", vibJson}, {"threshold", 0.0}}},
        {"force sensor: forces first, mass as a number", "rob2.RobotAlgorithm.calibrateTcpForceSensor3",
         json::array({{0.1, 0.2}, -2}),
         [&] {
             // Every argument has its own value, so a swap of forces and poses would show as
             // [[2.0]] under "forces". The reply's second member, -2, is expected back as plain
             // data in the tuple: a negative number there is part of the result and must not turn
             // into an exception.
             EXPECT_EQ(ra->calibrateTcpForceSensor3({{1.0}}, {{2.0}}, 0.75, {3.0}), std::make_tuple(Vec{0.1, 0.2}, -2));
         },
         {{"forces", {{1.0}}}, {"poses", {{2.0}}}, {"mass", 0.75}, {"cog", {3.0}}}},
        {"force sensor, second form: five members", "rob2.RobotAlgorithm.calibrateTcpForceSensor2",
         json::array({{1.0}, {2.0}, 3.5, {4.0}, 5.5}),
         [&] {
             // Lists and numbers alternate in the reply and no value repeats, so each of the five
             // tuple members can match just its own position. The empty first argument must still
             // appear in the request, as an empty array under "forces".
             EXPECT_EQ(ra->calibrateTcpForceSensor2({}, {{2.0}}),
                       std::make_tuple(Vec{1.0}, Vec{2.0}, 3.5, Vec{4.0}, 5.5));
         },
         {{"forces", json::array()}, {"poses", {{2.0}}}}},
        {"payload result: a number first", "rob2.RobotAlgorithm.getPayloadIdentifyResult",
         json::array({1.25, {1.0}, {2.0}, {3.0}}),
         [&] { EXPECT_EQ(ra->getPayloadIdentifyResult(), std::make_tuple(1.25, Vec{1.0}, Vec{2.0}, Vec{3.0})); },
         nullptr},
        {"inverseKinematics1 keeps its digit; the int member passes as it is",
         "rob2.RobotAlgorithm.inverseKinematics1", json::array({{0.5}, -7}),
         [&] { EXPECT_EQ(ra->inverseKinematics1({1.0}, {2.0}, {3.0}), std::make_tuple(Vec{0.5}, -7)); },
         {{"qnear", {1.0}}, {"pose", {2.0}}, {"tcp_offset", {3.0}}}},
        {"vibration parameters from a record cache", "rob2.RobotAlgorithm.calibVibrationParams1",
         json::array({{{1.0}, {2.0}}, 0}),
         [&] { EXPECT_EQ(ra->calibVibrationParams1("cache1", {0.1}), std::make_tuple(Vecs{{1.0}, {2.0}}, 0)); },
         {{"record_cache_name", "cache1"}, {"tool_offset", {0.1}}}},
        {"payload calculation query has no params", "rob2.RobotAlgorithm.payloadCalculateFinished", 1,
         [&] { EXPECT_EQ(ra->payloadCalculateFinished(), 1); }, nullptr},

        // Math
        {"reference frame: three numbers under V_in_a", "Math.transferRefFrame", json::array({1.0, 2.0}),
         [&] { EXPECT_EQ(math->transferRefFrame({0.0}, {1.0, 2.0, 3.0}, 1), (Vec{1.0, 2.0})); },
         {{"F_b_a_old", {0.0}}, {"V_in_a", {1.0, 2.0, 3.0}}, {"type", 1}}},
        {"sensor distances, then three doubles", "Math.getDeltaPoseBySensorDistance", json::array({0.5}),
         [&] { math->getDeltaPoseBySensorDistance({1.0, 2.0}, 3, 4, 5); },
         {{"distances", {1.0, 2.0}}, {"position", 3.0}, {"radius", 4.0}, {"track_scale", 5.0}}},
        {"a zero tolerance is still sent; false read as false", "Math.poseEqual", false,
         [&] { EXPECT_FALSE(math->poseEqual({1.0}, {1.0}, 0)); }, {{"p1", {1.0}}, {"p2", {1.0}}, {"eps", 0.0}}},
    };

    // The lambdas capture the interface objects and records by reference, so they have to run
    // while this scope is alive. Keep this call in the same function as the locals, after the
    // table, and do not store the cases for later use.
    runTraps(cases, facade_test::TrapNumbers::AsWritten);
}

}  // namespace
