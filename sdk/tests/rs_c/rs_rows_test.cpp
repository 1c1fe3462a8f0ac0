// The rs_ functions that do more than pass their arguments on: range tests,
// fixed arguments, the context's coordinate system, lists copied into caller
// arrays, changed results; and a few plain rows end to end.

#include <cmath>
#include <cstring>
#include <functional>

#include "rs_fixture.h"

namespace {

using namespace rs_test;

// Drives rs_ functions through real contexts and checks what each call leaves behind: its result
// code, the output arguments, the state inside the legacy interface and the calls the fake
// controller recorded. Most tests walk a table of rows, and outputs often start from an odd value
// so that an untouched one shows. Recorded calls pile up during a test, so checks look at the last
// call or at the growth in number. Tests that send their own frames switch off the fake's pushing
// before login. Where a callback writes to a local collector, the context must be destroyed before
// that collector leaves scope, because TearDown runs too late for that.
std::vector<double> doubles(const json &value)
{
    return value.get<std::vector<double>>();
}

// Adds nothing to RsTest but a suite name of its own. Each test still starts with an empty
// registry and the counter at 0, so its first context has handle 0.
class RsRowsTest : public RsTest
{
};

// Two limits apply here. Values of 0 and below, and 0.06, are refused with 1003, while 0.05 is
// still accepted. A value such as 0.0005 passes that test but is refused further in, and the
// caller still gets 0, so a result of 0 does not prove that the radius was stored.
TEST_F(RsRowsTest, BlendRadiusRange)
{
    const struct
    {
        double radius;
        int result;
        float stored;  // the interface's radius afterwards, from 0.02
    } rows[] = {
        {0.05, 0, 0.05F},
        {0.06, 1003, 0.02F},
        {0.0, 1003, 0.02F},
        {-0.01, 1003, 0.02F},
        {0.0005, 0, 0.02F},  // the interface refuses it; not reported
    };
    const RsHandle handle = create();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.radius);
        // Back to 0.02 before each row, so that a refused value shows as an unchanged radius.
        // Without it, the 0.06 row would find the 0.05 stored by the row before.
        ASSERT_EQ(rs_set_blend_radius(handle, 0.02), 0);
        EXPECT_EQ(rs_set_blend_radius(handle, row.radius), row.result);
        EXPECT_FLOAT_EQ(service(handle).robotServiceGetGlobalBlendRadius(), row.stored);
    }
}

// The accepted range is 1 to 1000, both ends included. A refused count gives 1003 and leaves the
// stored one as it was.
TEST_F(RsRowsTest, CircularLoopTimesRange)
{
    const struct
    {
        int times;
        int result;
        int stored;  // from 3
    } rows[] = {{1000, 0, 1000}, {1, 0, 1}, {1001, 1003, 3}, {0, 1003, 3}, {-5, 1003, 3}};
    const RsHandle handle = create();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.times);
        // 3 is no row's input, so finding it afterwards can only mean that the row's value was not
        // stored.
        ASSERT_EQ(rs_set_circular_loop_times(handle, 3), 0);
        EXPECT_EQ(rs_set_circular_loop_times(handle, row.times), row.result);
        EXPECT_EQ(service(handle).robotServiceGetGlobalCircularLoopTimes(), row.stored);
    }
}

// One call takes 0 to 3000 rows of six joint angles. A count outside that range gives 1003 and
// appends nothing, not even the rows that would have fitted.
TEST_F(RsRowsTest, OfflineTrackRowsUpToThreeThousand)
{
    const RsHandle handle = create();
    // Reads the size under the track's own mutex, since the track is shared state of the
    // interface.
    auto trackSize = [&] {
        auto &d = ServiceInterfaceAccess::impl(service(handle));
        std::lock_guard<std::mutex> lock(d.offlineTrackMutex);
        return d.offlineTrack.size();
    };
    // One row more than the limit, 18006 values, so the buffer really holds what the refused call
    // with 3001 announces.
    std::vector<double> rows(3001 * 6);
    // The period 997 is no multiple of the row length 6, so the rows sampled below differ: row 0
    // starts with 0.0, row 1234 with 0.425 (7404 % 997 = 425) and row 2999 with 0.048. A waypoint
    // taken from the wrong row would be noticed.
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = 0.001 * static_cast<double>(i % 997);

    EXPECT_EQ(rs_append_offline_track_waypoint(handle, rows.data(), 3001), 1003);
    EXPECT_EQ(rs_append_offline_track_waypoint(handle, rows.data(), -1), 1003);
    EXPECT_EQ(trackSize(), 0u) << "nothing appended";
    // A null array matters only when there are rows to read: with a count of 1 it gives 1002, with
    // a count of 0 the call succeeds and does nothing.
    EXPECT_EQ(rs_append_offline_track_waypoint(handle, nullptr, 1), 1002);
    EXPECT_EQ(rs_append_offline_track_waypoint(handle, nullptr, 0), 0);

    EXPECT_EQ(rs_append_offline_track_waypoint(handle, rows.data(), 3000), 0);
    ASSERT_EQ(trackSize(), 3000u);
    // Each row became the waypoint of its flange pose.
    auto &d = ServiceInterfaceAccess::impl(service(handle));
    // The first, a middle and the last row stand for all 3000. The reference pose comes from
    // rs_forward_kin on the same six angles.
    for (size_t i : {size_t{0}, size_t{1234}, size_t{2999}}) {
        wayPoint_S expected{};
        ASSERT_EQ(rs_forward_kin(handle, &rows[i * 6], &expected), 0);
        const wayPoint_S &w = d.offlineTrack[i];
        // The angles are copied, not computed, so they must match bit for bit; the pose is
        // compared with floating-point tolerance.
        EXPECT_EQ(std::memcmp(w.jointAngles, &rows[i * 6], sizeof(w.jointAngles)), 0) << i;
        EXPECT_DOUBLE_EQ(w.position.x, expected.position.x) << i;
        EXPECT_DOUBLE_EQ(w.orientation.w, expected.orientation.w) << i;
    }
}

// The counts in the record come from the caller and are checked against the array sizes, 4
// positions and 3 orientations, before any point is read. A count beyond them or below 0 gives
// 1003, and the controller is not asked.
TEST_F(RsRowsTest, ToolCalibrationCountsWithinTheRecord)
{
    const RsHandle handle = loggedIn();
    // The reply pairs the identified offset with a result code of 0. Its third number, 0.03, is
    // what tool.position.z must show after a successful row.
    controller->rpc().on("Math.tcpOffsetIdentify",
                         RpcReply::withResult(json::array({{0.01, 0.02, 0.03, 0.0, 0.0, 0.0}, 0})));
    ToolCalibrationPoints points{};
    // The x values 0.1, 0.2, 0.3 and 0.4 number the points, so the last pose sent tells how many
    // points were used.
    for (int i = 0; i < 4; ++i)
        points.positionPoints[i].position = Pos{0.1 * (i + 1), 0.0, 0.0};
    // Identity quaternions, w first. Left at zero, they would not be rotations.
    for (int i = 0; i < 3; ++i)
        points.orientationPoints[i].orientation = Ori{1.0, 0.0, 0.0, 0.0};
    const struct
    {
        int positions;
        int orientations;
        int result;
        size_t poses;  // poses sent to the controller
    } rows[] = {
        {4, 3, 0, 3},        // the whole record
        {2, 2, 0, 2},        // the first points only
        {5, 3, 1003, 0},     // beyond the position points
        {4, 4, 1003, 0},     // beyond the orientation points
        {-1, 0, 1003, 0},
        {0, -1, 1003, 0},
        {1, 2, 10002, 0},    // the interface: an orientation without its position
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::to_string(row.positions) + "/" + std::to_string(row.orientations));
        // Calls of earlier rows stay recorded, so each row compares against the number before it.
        const size_t before = controller->calls("Math.tcpOffsetIdentify").size();
        points.positionPointCount = row.positions;
        points.orientationPointCount = row.orientations;
        ToolInEndDesc tool{};
        EXPECT_EQ(rs_tool_calibration(handle, &points, &tool), row.result);
        const auto sent = controller->calls("Math.tcpOffsetIdentify");
        // 0 poses marks the refused rows: whether 1003 or 10002, nothing may have been sent.
        if (row.poses == 0) {
            EXPECT_EQ(sent.size(), before);
            continue;
        }
        ASSERT_EQ(sent.size(), before + 1);
        const auto poses = sent.back().at("poses");
        ASSERT_EQ(poses.size(), row.poses);
        // With 4 positions and 3 orientations, three poses are sent and the last has x = 0.3. The
        // fourth position has no orientation to go with it and stays out.
        EXPECT_DOUBLE_EQ(poses.back().at(0).get<double>(), 0.1 * static_cast<double>(row.poses));
        EXPECT_DOUBLE_EQ(tool.position.z, 0.03);
    }
    // The record still holds the last row's counts, 1 and 2, which alone would give 10002. Getting
    // 1002 for the null tool shows that the null test comes first.
    ToolInEndDesc tool{};
    EXPECT_EQ(rs_tool_calibration(handle, nullptr, &tool), 1002);
    EXPECT_EQ(rs_tool_calibration(handle, &points, nullptr), 1002);
}

// Grade and mode travel to the controller as one number, grade + 32 * mode: 6 with mode 1 gives
// 38, and 3 with mode 2 gives 67. With mode 0 the grade goes out unchanged.
TEST_F(RsRowsTest, CollisionClassWithMode)
{
    const RsHandle handle = loggedIn();
    const struct
    {
        int grade;
        int mode;
        int level;
    } rows[] = {{6, 1, 38}, {6, 0, 6}, {3, 2, 67}};
    for (const auto &row : rows) {
        EXPECT_EQ(rs_set_collision_class2(handle, row.grade, row.mode), 0);
        EXPECT_EQ(calls("RobotConfig.setCollisionLevel").back().at("level"), row.level);
    }
    // The form without a mode sends the bare grade, as mode 0 would.
    EXPECT_EQ(rs_set_collision_class(handle, 4), 0);
    EXPECT_EQ(calls("RobotConfig.setCollisionLevel").back().at("level"), 4);
    // The getter asks the controller instead of repeating the 4 just set, so the fake's fixed 6
    // comes back.
    int grade = -1;
    EXPECT_EQ(rs_get_collision_class(handle, &grade), 0);
    EXPECT_EQ(grade, 6) << "the fake's answer";
}

// The C record has room for eight solutions. A longer answer is cut to the first eight and still
// counts as success; a shorter one fills only its own entries.
TEST_F(RsRowsTest, ClosedFormInverseKinematicsKeepsEightSolutions)
{
    const RsHandle handle = loggedIn();
    // Two more solutions than the record can hold. The first angle is 0.1 times the index, so
    // order and position can be checked after the copy.
    json ten = json::array();
    for (int i = 0; i < 10; ++i)
        ten.push_back({0.1 * i, 0, 0, 0, 0, 0});
    const Pos pos{0.3, 0.2, 0.1};
    const Ori ori{1, 0, 0, 0};
    const struct
    {
        json solutions;
        int code;
        int count;  // solutionCount afterwards, from -7
    } rows[] = {
        {ten, 0, 8},
        {json::array({ten[0], ten[1]}), 0, 2},
        {json::array(), 0, 0},
        {ten, -23, -7},  // a failure copies nothing
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.solutions.size());
        // Replaces the reply of the row before; the second element is the code that the rs_
        // function hands back.
        controller->rpc().on(method("RobotAlgorithm.inverseToolKinematicsAll"),
                             RpcReply::withResult(json::array({row.solutions, row.code})));
        IkSolutions out{};
        out.solutionCount = -7;
        // A marker in the third entry. It must survive the rows with no solution, with two
        // solutions and with a failure; only the row with eight overwrites it.
        out.solutions[2].jointAngles[0] = 99.0;
        EXPECT_EQ(rs_inverse_kin_closed_form(handle, &pos, &ori, &out), row.code);
        EXPECT_EQ(out.solutionCount, row.count);
        // For the failed row the count is still -7, so this loop does not run at all.
        for (int i = 0; i < row.count; ++i) {
            EXPECT_DOUBLE_EQ(out.solutions[i].jointAngles[0], 0.1 * i);
            // The reply holds joint angles only; each solution's position is the one asked for,
            // whose x is 0.3.
            EXPECT_DOUBLE_EQ(out.solutions[i].position.x, 0.3);
        }
        if (row.count < 3) {
            EXPECT_EQ(out.solutions[2].jointAngles[0], 99.0) << "beyond the solutions nothing is written";
        }
    }
}

// The position handed to a move is read in the coordinate system kept in the context, so the same
// call can succeed or fail depending on the last rs_set_user_coord or rs_set_base_coord.
TEST_F(RsRowsTest, MovesToAPositionUseTheContextsCoordinateSystem)
{
    // Set before login so that the robot stands at a known pose; the last value, 0.4, comes back
    // in the pose sent below.
    controller->setJoints({0.1, 0.2, 0.3, 0.0, 0.0, 0.4});
    const RsHandle handle = loggedIn();
    const ToolInEndDesc tool = identityTool();
    const Pos target{0.5, -0.2, 0.3};
    auto lastPose = [&](const char *name) { return doubles(calls(name).back().at("pose")); };

    // A fresh context moves in the base frame.
    EXPECT_EQ(rs_move_line_to(handle, &target, &tool, false), 0);
    // The position is the target's. The target carries no orientation, so the rotation (0, 0, 0.4)
    // is the one the robot already has.
    expectNear(lastPose("MotionControl.moveLine"), {0.5, -0.2, 0.3, 0.0, 0.0, 0.4}, 1e-9);

    CoordCalibrateByJointAngleAndTool end{};
    end.coordinateType = 1;  // the end frame: no target position in it
    end.calibrationMethod = 3;
    end.tool = tool;
    // Storing the end frame succeeds; the refusal comes only with the moves, as 10002.
    EXPECT_EQ(rs_set_user_coord(handle, &end), 0);
    EXPECT_EQ(rs_move_line_to(handle, &target, &tool, false), 10002);
    EXPECT_EQ(rs_move_joint_to(handle, &target, &tool, false), 10002);

    EXPECT_EQ(rs_set_base_coord(handle), 0);
    EXPECT_EQ(rs_move_joint_to(handle, &target, &tool, false), 0);
    // Exactly one call: the joint move refused in the end frame never reached the controller.
    EXPECT_EQ(calls("MotionControl.moveJoint").size(), 1u);
    // Going back to the base frame changes only the coordinate type of the stored record. Code
    // that later sets just the type again would find the old method and tool.
    const CoordCalibrateByJointAngleAndTool kept = kovo::c_api::rs::findContext(handle)->userCoordinate();
    EXPECT_EQ(kept.coordinateType, 0);
    EXPECT_EQ(kept.calibrationMethod, 3) << "the method and the tool stay";
    EXPECT_DOUBLE_EQ(kept.tool.orientation.w, 1.0);

    // Missing records give 1002, unlike the 10002 for a coordinate system that cannot be used.
    EXPECT_EQ(rs_set_user_coord(handle, nullptr), 1002);
    EXPECT_EQ(rs_move_line_to(handle, nullptr, &tool, false), 1002);
    EXPECT_EQ(rs_move_line_to(handle, &target, nullptr, false), 1002);
}

// Each row runs twice, once with a living context and once with a handle that names none. The
// functions do not agree on the answer for an unknown handle: some give 1, others 1002, so a
// caller cannot test for one value alone.
TEST_F(RsRowsTest, ResultsChangedOrFixed)
{
    const RsHandle handle = loggedIn();
    const struct
    {
        const char *name;
        // std::function holds both the plain rs_ functions and the lambdas that supply extra
        // arguments.
        std::function<int(RsHandle)> call;
        int withContext;
        int withoutContext;
        const char *remote;  // the controller method called, if any
    } rows[] = {
        {"enter reduce mode", rs_enter_reduce_mode, 0, 1, nullptr},
        {"exit reduce mode", rs_exit_reduce_mode, 0, 1, nullptr},
        {"project start-up with 0", rs_project_startup, 1, 1, nullptr},
        {"project stop", rs_project_stop, 0, 1, "RuntimeMachine.stop"},
        {"client run", rs_set_client_status_run, 0, 1002, "RuntimeMachine.start"},
        {"client stop", rs_set_client_status_stop, 0, 1002, "RuntimeMachine.stop"},
        {"client pause", rs_set_client_status_pause, 0, 1002, "RuntimeMachine.pause"},
        {"client continue", rs_set_client_status_continue, 0, 1002, "RuntimeMachine.resume"},
        {"move pause", rs_move_pause, 0, 1002, "RuntimeMachine.pause"},
        {"move continue", rs_move_continue, 0, 1002, "RuntimeMachine.resume"},
        {"dynamics identification results",
         [](RsHandle h) {
             // The count must stay untouched. If it were written, the lambda would return -99,
             // which no row expects, and the row would fail.
             int results[4];
             int count = -1;
             const int r = rs_get_dynidentify_results(h, results, 4, &count);
             return count == -1 ? r : -99;
         },
         1, 1, nullptr},
        {"excitation track", [](RsHandle h) { return rs_startup_excit_traj_track(h, "track.txt", -3, 7); }, 30000,
         1002, nullptr},
        {"parse file",
         [](RsHandle h) {
             // The same -99 trick as above: 30000 must come back with the count still at -1.
             const double reference[6] = {};
             const ToolInEndDesc tool = identityTool();
             wayPoint_S points[2];
             int count = -1;
             const int r = rs_parse_file_as_roadpoint_collection(h, "poses.txt", 0, reference, &tool, points, 2,
                                                                  &count);
             return count == -1 ? r : -99;
         },
         30000, 1002, nullptr},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Several rows share a controller method, RuntimeMachine.stop for one, so the expected
        // number is counted from here and not from zero.
        const size_t before = row.remote ? controller->calls(row.remote).size() : 0;
        // Keeps what the calls print out of the test's output. GoogleTest allows one stdout
        // capture at a time, so each must be fetched before the next begins.
        testing::internal::CaptureStdout();
        EXPECT_EQ(row.call(handle), row.withContext);
        // The fixture resets the counter and this test creates a single context, so 999 names
        // none.
        EXPECT_EQ(row.call(999), row.withoutContext);
        testing::internal::GetCapturedStdout();
        if (row.remote) {
            // One more call, not two: the call with the unknown handle must not reach the
            // controller.
            EXPECT_EQ(controller->calls(row.remote).size(), before + 1);
        }
    }
}

// Rows that fix an argument of the operation, ignore its result or convert
// C arrays: what reaches the interface or the controller, and the result.
TEST_F(RsRowsTest, FixedArgumentsAndConvertedArrays)
{
    // The mode is set before login, and loggedIn(true) then waits until the first updates were
    // handled, so the cases do not race with them.
    controller->setRobotMode("Running");
    const RsHandle handle = loggedIn(true);
    auto &d = ServiceInterfaceAccess::impl(service(handle));
    // Returns a copy made under the mutex, so the checks can look at it without holding the lock.
    auto waypoints = [&] {
        std::lock_guard<std::mutex> lock(d.waypointMutex);
        return d.globalWaypoints;
    };
    const double q[6] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
    const double rows[12] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1};
    // The cases run in order and build on each other. The first leaves one waypoint, the next two
    // must keep it at one, and the fourth clears the list; likewise the negative CAN bus count
    // relies on the two calls recorded before it.
    const struct
    {
        const char *name;
        std::function<int()> call;
        int result;
        std::function<void()> check;
    } cases[] = {
        {"add waypoint", [&] { return rs_add_waypoint(handle, q); }, 0,
         [&] {
             ASSERT_EQ(waypoints().size(), 1u);
             EXPECT_EQ(waypoints()[0].jointAngles[5], 0.6);
         }},
        {"add waypoint whose kinematics fails: not reported",
         [&] {
             // The reply carries no pose and the code -1. The waypoint is not added, yet the
             // function returns 0, so only the list shows the failure.
             controller->rpc().once(method("RobotAlgorithm.forwardKinematics"),
                                    RpcReply::withResult(json::array({json::array(), -1})));
             return rs_add_waypoint(handle, q);
         },
         0, [&] { EXPECT_EQ(waypoints().size(), 1u); }},
        {"add waypoint without angles: not reported", [&] { return rs_add_waypoint(handle, nullptr); }, 0,
         [&] { EXPECT_EQ(waypoints().size(), 1u); }},
        {"remove all waypoints", [&] { return rs_remove_all_waypoint(handle); }, 0,
         [&] { EXPECT_TRUE(waypoints().empty()); }},
        {"init global move profile",
         [&] {
             // 9 is stored first so that the 0 found afterwards must come from the reset.
             rs_set_circular_loop_times(handle, 9);
             return rs_init_global_move_profile(handle);
         },
         0, [&] { EXPECT_EQ(service(handle).robotServiceGetGlobalCircularLoopTimes(), 0); }},
        {"relative offset on base",
         [&] {
             // This form takes no coordinate system from the caller; the check finds type 0 stored
             // along with the offset.
             MoveRelative relative{};
             relative.enabled = true;
             relative.positionOffset[2] = 0.05F;
             relative.orientationOffset.w = 1.0;
             return rs_set_relative_offset_on_base(handle, &relative);
         },
         0,
         [&] {
             EXPECT_TRUE(d.relativeOffset.enabled);
             EXPECT_FLOAT_EQ(d.relativeOffset.positionOffset[2], 0.05F);
             EXPECT_EQ(d.relativeCoordinate.coordinateType, 0);
         }},
        {"relative offset on user",
         [&] {
             MoveRelative relative{};
             relative.enabled = true;
             relative.orientationOffset.w = 1.0;
             // Type 2 and one angle in the third set mark the record, so the check can tell that
             // the caller's coordinate system arrived with its arrays.
             CoordCalibrateByJointAngleAndTool user{};
             user.coordinateType = 2;
             user.jointAngleSets[2][0] = 0.7;
             return rs_set_relative_offset_on_user(handle, &relative, &user);
         },
         0,
         [&] {
             EXPECT_EQ(d.relativeCoordinate.coordinateType, 2);
             EXPECT_EQ(d.relativeCoordinate.jointAngleSets[2][0], 0.7);
         }},
        {"waypoints to the CAN bus, one per row",
         [&] { return rs_set_waypoints_to_canbus(handle, rows, 2); }, 0,
         [&] {
             // Twelve values with a count of 2 become two calls of six joints. The second must
             // hold 0.6 down to 0.1, with no tolerance because nothing is computed.
             const auto sent = calls("MotionControl.servoJoint");
             ASSERT_EQ(sent.size(), 2u);
             expectNear(doubles(sent[1].at("q")), vec(rows + 6), 0.0);
         }},
        {"waypoints to the CAN bus, negative count", [&] { return rs_set_waypoints_to_canbus(handle, rows, -1); },
         1003, [&] { EXPECT_EQ(calls("MotionControl.servoJoint").size(), 2u); }},
        {"quaternion of roll, pitch and yaw",
         [&] {
             // A yaw of 90 degrees is a quaternion with w = cos 45° and z = sin 45°, both about
             // 0.7071.
             const Rpy rpy{0.0, 0.0, M_PI / 2};
             Ori ori{};
             const int r = rs_rpy_to_quaternion(handle, &rpy, &ori);
             EXPECT_NEAR(ori.w, std::sqrt(0.5), 1e-12);
             EXPECT_NEAR(ori.z, std::sqrt(0.5), 1e-12);
             return r;
         },
         0, [] {}},
        {"roll, pitch and yaw of a quaternion",
         [&] {
             // The reverse about the x axis: w and x both at about 0.7071 make a roll of 90
             // degrees.
             const Ori ori{std::sqrt(0.5), std::sqrt(0.5), 0.0, 0.0};
             Rpy rpy{};
             const int r = rs_quaternion_to_rpy(handle, &ori, &rpy);
             EXPECT_NEAR(rpy.roll, M_PI / 2, 1e-12);
             return r;
         },
         0, [] {}},
        {"joint status of six joints",
         [&] {
             // Each per-joint query gets the same six numbers; the 6.5 at the end identifies the
             // sixth joint and would lose its fraction in an integer.
             for (const char *name : {"getJointCurrents", "getJointSpeeds", "getJointVoltages",
                                      "getJointTemperatures", "getJointTargetCurrents", "getJointTargetSpeeds",
                                      "getJointTargetPositions"})
                 controller->rpc().on(method(std::string("RobotState.") + name),
                                      RpcReply::withResult({1, 2, 3, 4, 5, 6.5}));
             // The function is given no array size. The seventh entry, filled with a byte pattern,
             // shows that it stops after six.
             JointStatus status[7];
             std::memset(status, 0x5A, sizeof(status));
             const int r = rs_get_joint_status(handle, status);
             const float targetSpeed = status[5].targetSpeed;  // packed: read by value
             EXPECT_EQ(targetSpeed, 6.5F);
             EXPECT_EQ(reinterpret_cast<const unsigned char *>(&status[6])[0], 0x5A) << "six, no more";
             return r;
         },
         0, [] {}},
        {"tool output by name",
         [&] { return rs_set_tool_do_status(handle, "T_DI/O_02", IO_STATUS_ON); }, 0,
         [&] { EXPECT_EQ(calls("IoControl.setToolDigitalOutput").size(), 1u); }},
        {"tool input by name",
         [&] {
             // Starts at -1 so that the 0.0 checked below must have been written.
             double value = -1.0;
             const int r = rs_get_tool_io_status(handle, "T_DI/O_01", &value);
             EXPECT_EQ(value, 0.0);
             return r;
         },
         0, [] {}},
        {"offline track started", [&] { return rs_startup_offline_track(handle); }, 0,
         [&] { EXPECT_EQ(calls("MotionControl.pathBufferAlloc").size(), 1u); }},
        {"shutdown waits for power-off",
         [&] {
             // This call leaves the robot in PowerOff, so a case added after it would start from
             // there.
             testing::internal::CaptureStdout();
             const int r = rs_robot_shutdown(handle);
             testing::internal::GetCapturedStdout();
             return r;
         },
         0, [&] { EXPECT_EQ(controller->robotMode(), "PowerOff") << "it waited for the walk to end"; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), c.result);
        // An ASSERT_ that fails inside a check leaves only that lambda; the remaining cases still
        // run.
        c.check();
    }
}

// Each callback kind reaches its own function with its own arg and the
// values of the update (or of the log line).
TEST_F(RsRowsTest, EveryCallbackReachesItsFunction)
{
    fake_controller::RtdeFaults faults;
    faults.pushOutputs = false;  // frames come from the test only
    controller->rtde().setFaults(faults);
    const RsHandle handle = create();
    using Values = zorv_test::Collector<double>;
    // One collector per callback, passed as its arg. A callback wired to another's function or arg
    // would leave its own collector empty or with a wrong value.
    Values joints, road, speed, steps, log;
    // Registered before the login, since the login itself writes the log line expected below.
    ASSERT_EQ(rs_setcallback_robot_loginfo(
                  handle,
                  [](LOG_LEVEL, const char *text, void *arg) { static_cast<Values *>(arg)->add(std::strlen(text)); },
                  &log),
              0);
    ASSERT_EQ(rs_login(handle, controller->address().c_str(), controller->basePort()), 0);
    EXPECT_GT(log.size(), 0u) << "the login logs its interface version";
    ASSERT_EQ(rs_setcallback_realtime_joint_status(
                  handle,
                  [](const JointStatus *s, int size, void *arg) {
                      // A size other than six is recorded as -1.0, so it fails the comparison with
                      // 0.5 further down.
                      static_cast<Values *>(arg)->add(size == 6 ? s[5].position : -1.0);
                  },
                  &joints),
              0);
    ASSERT_EQ(rs_setcallback_realtime_roadpoint(
                  handle, [](const wayPoint_S *w, void *arg) { static_cast<Values *>(arg)->add(w->jointAngles[5]); },
                  &road),
              0);
    ASSERT_EQ(rs_setcallback_realtime_end_speed(
                  handle, [](double v, void *arg) { static_cast<Values *>(arg)->add(v); }, &speed),
              0);
    ASSERT_EQ(rs_setcallback_movep_step_num(
                  handle, [](int step, void *arg) { static_cast<Values *>(arg)->add(step); }, &steps),
              0);
    // The 0.5 in the first array is the sixth joint's position, seen by both the joint status and
    // the road point callback. The 2 in the last array is the only speed component, so the end
    // speed is 2.0.
    const json zeros = {0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(controller->rtde().sendPayload(json::array({controller->chanelOf("R1_robot_mode"), "Running",
                                                            {0, 0, 0, 0, 0, 0.5}, zeros, zeros, zeros, zeros, zeros,
                                                            zeros, zeros, zeros, {0, 0, 2, 0, 0, 0}})));
    // Because the step number is delivered last, waiting for it alone is enough; the other
    // collectors already hold their values.
    ASSERT_TRUE(steps.waitFor(1));  // the last of the update
    EXPECT_EQ(joints.all(), std::vector<double>{0.5});
    EXPECT_EQ(road.all(), std::vector<double>{0.5});
    EXPECT_EQ(speed.all(), std::vector<double>{2.0});
    EXPECT_EQ(steps.all(), std::vector<double>{0.0});
    EXPECT_EQ(rs_destory_context(handle), 0);  // before the collectors it writes to
}

// The speed comes from the last state update, but the function also depends on queries to the
// controller and fails when one of them does.
TEST_F(RsRowsTest, EndSpeedOfTheLastStateUpdate)
{
    fake_controller::RtdeFaults faults;
    faults.pushOutputs = false;  // frames come from the test only
    controller->rtde().setFaults(faults);
    const RsHandle handle = create();
    // Any value that neither a success nor a zeroed output would leave; it must survive the failed
    // call.
    float speed = 1.5F;
    testing::internal::CaptureStderr();
    EXPECT_EQ(rs_get_robot_end_speed(handle, &speed), 10004) << "not logged in";
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(speed, 1.5F);
    ASSERT_EQ(rs_login(handle, controller->address().c_str(), controller->basePort()), 0);
    // Answers for the further quantities queried along with the speed. Only the speed is handed
    // out, but a failing voltage query makes the whole call fail below.
    for (const char *name : {"RobotState.getRobotCurrent", "RobotState.getRobotVoltage",
                             "RobotState.getControlBoxTemperature"})
        controller->rpc().on(method(name), RpcReply::withResult(1.0));
    EXPECT_EQ(rs_get_robot_end_speed(handle, &speed), 0);
    EXPECT_EQ(speed, 0.0F) << "no state update yet";

    // The TCP speed (0.3, -0.4, 1.2, then rotation) of a state update: 1.3 m/s.
    zorv_test::Collector<double> pushed;
    ASSERT_EQ(rs_setcallback_realtime_end_speed(
                  handle, [](double v, void *arg) { static_cast<zorv_test::Collector<double> *>(arg)->add(v); },
                  &pushed),
              0);
    const json zeros = {0, 0, 0, 0, 0, 0};
    // Only the first three components count: sqrt(0.09 + 0.16 + 1.44) = 1.3. The three 5s are
    // rotation and would push the result far above that if they were included.
    ASSERT_TRUE(controller->rtde().sendPayload(json::array({controller->chanelOf("R1_robot_mode"), "Running", zeros,
                                                            zeros, zeros, zeros, zeros, zeros, zeros, zeros, zeros,
                                                            {0.3, -0.4, 1.2, 5, 5, 5}})));
    // The callback's arrival shows that the update was handled, so the query after it sees the new
    // speed.
    ASSERT_TRUE(pushed.waitFor(1));
    EXPECT_EQ(rs_get_robot_end_speed(handle, &speed), 0);
    EXPECT_FLOAT_EQ(speed, static_cast<float>(std::sqrt(0.09 + 0.16 + 1.44)));
    // Callback and query must agree; the callback delivers a double, the query a float.
    EXPECT_FLOAT_EQ(speed, static_cast<float>(pushed.all()[0]));

    // A failed query writes nothing.
    controller->rpc().on(method("RobotState.getRobotVoltage"), RpcReply::withError(-32000, "x"));
    // A fresh marker, since the variable still holds the 1.3 of the successful query.
    speed = -1.0F;
    testing::internal::CaptureStderr();
    EXPECT_EQ(rs_get_robot_end_speed(handle, &speed), 10008);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(speed, -1.0F);
    // The voltage query is still set to fail, yet the null output gives 1002 and not 10008.
    EXPECT_EQ(rs_get_robot_end_speed(handle, nullptr), 1002);
    EXPECT_EQ(rs_destory_context(handle), 0);  // before the collector it writes to
}

// The lookup needs no context: this test creates none. Codes without a text, among them 1002 from
// this layer, give an empty string and not null, so the result can be printed as it is.
TEST_F(RsRowsTest, ErrorTextsForAnyHandle)
{
    const char *text = rs_get_error_information_by_errcode(999, 10002);
    EXPECT_STREQ(text, "Parameter error.");
    // EXPECT_EQ on two char pointers compares addresses, not characters: a second lookup leaves
    // the first pointer valid.
    EXPECT_EQ(rs_get_error_information_by_errcode(0, 10002), text) << "the same text, where it was";
    EXPECT_STREQ(rs_get_error_information_by_errcode(1, 11028), "call continue return error.");
    EXPECT_STREQ(rs_get_error_information_by_errcode(1, 1002), "");
    EXPECT_STREQ(rs_get_error_information_by_errcode(1, -5), "");
}

// The caller passes its array's capacity and gets back the number of records written. A list that
// does not fit is cut without an error, so a count equal to the capacity may mean that there were
// more.
TEST_F(RsRowsTest, BoardIoConfigIntoACallerArray)
{
    const RsHandle handle = loggedIn();
    std::vector<RobotIoDesc> all;
    // The interface's own list is the reference. It must be longer than the small capacity used
    // below, or nothing would be cut.
    ASSERT_EQ(service(handle).robotServiceGetBoardIOConfig({RobotControllerDI}, all), 0);
    ASSERT_GT(all.size(), 3u);

    // Five entries of spare room: the count must be the length of the list, not the capacity.
    std::vector<RobotIoDesc> configs(all.size() + 5);
    int count = -1;
    EXPECT_EQ(rs_get_board_io_config(handle, RobotControllerDI, configs.data(), static_cast<int>(configs.size()),
                                     &count),
              0);
    ASSERT_EQ(count, static_cast<int>(all.size()));
    EXPECT_STREQ(configs[count - 1].ioName, all.back().ioName);
    EXPECT_EQ(configs[0].ioValue, -1.0);

    // Room for three but a capacity of 2; the third record is the guard that must keep its byte
    // pattern.
    RobotIoDesc three[3];
    std::memset(three, 0x5A, sizeof(three));
    EXPECT_EQ(rs_get_board_io_config(handle, RobotControllerDI, three, 2, &count), 0);
    EXPECT_EQ(count, 2);
    EXPECT_STREQ(three[1].ioName, all[1].ioName);
    EXPECT_EQ(three[2].ioId[0], 0x5A) << "beyond the capacity nothing is written";

    // Reset so that the refused type shows that a failure leaves the count alone.
    count = -1;
    EXPECT_EQ(rs_get_board_io_config(handle, RobotControllerAI, configs.data(), 4, &count), 10002);
    EXPECT_EQ(count, -1);
    // A null array is refused with 1002 while the capacity is above 0. With a capacity of 0 it is
    // accepted, and the count is then 0, not the number of records available.
    EXPECT_EQ(rs_get_board_io_config(handle, RobotControllerDI, nullptr, 4, &count), 1002);
    EXPECT_EQ(rs_get_board_io_config(handle, RobotControllerDI, configs.data(), 4, nullptr), 1002);
    EXPECT_EQ(rs_get_board_io_config(handle, RobotControllerDI, nullptr, 0, &count), 0);
    EXPECT_EQ(count, 0);
}

// The C side passes a bare array that must hold six ranges, one per joint, as no length goes with
// it. Each joint gets different limits, -1 to 1 for the first up to -6 to 6 for the last, so a
// shifted copy would show.
TEST_F(RsRowsTest, JointRangeOfMotion)
{
    const RsHandle handle = create();
    JointRangeOfMotionRange ranges[6];
    for (int i = 0; i < 6; ++i)
        ranges[i] = {-1.0 - i, 1.0 + i};
    EXPECT_EQ(rs_set_robot_joint_motion_range(handle, ranges, true), 0);
    JointRangeOfMotion stored{};
    EXPECT_EQ(service(handle).robotServiceGetJointRangeOfMotion(stored), 0);
    EXPECT_DOUBLE_EQ(stored.range[0].minValue, -1.0);
    EXPECT_DOUBLE_EQ(stored.range[5].minValue, -6.0);
    EXPECT_DOUBLE_EQ(stored.range[5].maxValue, 6.0);
    EXPECT_EQ(rs_set_robot_joint_motion_range(handle, nullptr, true), 1002);
}

// Enumerations leave through plain int pointers. Each output starts at a value that is not the
// expected one, so that a missing write shows.
TEST_F(RsRowsTest, EnumerationOutputs)
{
    // The robot starts powered off, so that the start-up at the end has something to do.
    controller->setRobotMode("PowerOff");
    const RsHandle handle = loggedIn(true);
    int state = -1;
    EXPECT_EQ(rs_get_robot_state(handle, &state), 0);
    EXPECT_EQ(state, RobotStopped) << "the fake's program is stopped";
    int type = -1;
    EXPECT_EQ(rs_set_tool_power_type(handle, TOOL_POWER_24V), 0);
    EXPECT_EQ(rs_get_tool_power_type(handle, &type), 0);
    EXPECT_EQ(type, TOOL_POWER_24V);
    EXPECT_EQ(rs_get_work_mode(handle, nullptr), 1002);

    ToolDynamicsParam payload{};
    payload.payloadMass = 1.0;
    // The state reached is a second result beside the return code: 0 says that the call worked,
    // this says where the robot ended up.
    int reached = 99;
    testing::internal::CaptureStdout();
    EXPECT_EQ(rs_robot_startup(handle, &payload, 6, true, true, 0, &reached), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(reached, ROBOT_SERVICE_RUNNING);
    EXPECT_EQ(rs_robot_startup(handle, &payload, 6, true, true, 0, nullptr), 1002);
}

TEST_F(RsRowsTest, RobotEventsAsCRecords)
{
    fake_controller::RtdeFaults faults;
    faults.pushOutputs = false;  // frames come from the test only
    controller->rtde().setFaults(faults);
    // Without settling: the fake pushes no frames here, so a wait for the first updates could not
    // succeed.
    const RsHandle handle = loggedIn();
    // Holds its own copy of the text, so the checks do not depend on how long the callback's
    // record lives.
    struct Event
    {
        int type;
        int code;
        std::string content;
    };
    zorv_test::Collector<Event> events;
    ASSERT_EQ(rs_setcallback_robot_event(
                  handle,
                  [](const RobotEventInfoC *e, void *arg) {
                      static_cast<zorv_test::Collector<Event> *>(arg)->add({e->eventType, e->eventCode, e->eventContent});
                  },
                  &events),
              0);
    const int safety = controller->chanelOf("R1_safety_mode");
    // A change of the safety mode arrives as a robot event; ReducedMode becomes code 12 with its
    // text.
    ASSERT_TRUE(controller->rtde().sendPayload(json::array({safety, "ReducedMode"})));
    ASSERT_TRUE(events.waitFor(1));
    EXPECT_EQ(events.all()[0].code, 12);
    EXPECT_EQ(events.all()[0].content, "Enter reduce mode.");

    // A null function removes the callback and counts as success.
    EXPECT_EQ(rs_setcallback_robot_event(handle, nullptr, nullptr), 0);
    ASSERT_TRUE(controller->rtde().sendPayload(json::array({safety, "Normal"})));
    // A later event that reaches a callback shows that the first one was
    // handled; none reaches the removed one.
    zorv_test::Collector<int> later;
    ASSERT_EQ(rs_setcallback_robot_event(
                  handle, [](const RobotEventInfoC *e, void *arg) { static_cast<zorv_test::Collector<int> *>(arg)->add(e->eventCode); },
                  &later),
              0);
    ASSERT_TRUE(controller->rtde().sendPayload(json::array({safety, "ReducedMode"})));
    ASSERT_TRUE(later.waitFor(1));
    // Still the one event from before the removal: neither Normal nor the second ReducedMode was
    // added.
    EXPECT_EQ(events.size(), 1u);
    // Further frames may still raise events: the context goes before the
    // collectors its callback writes to.
    EXPECT_EQ(rs_destory_context(handle), 0);
}

// A null array goes to the operation as it is and gets its answer; only the
// rows this layer reads itself give 1002.
TEST_F(RsRowsTest, NullArraysGetTheOperationsAnswer)
{
    // Created but not logged in, so none of these answers comes from a controller.
    const RsHandle handle = create();
    // The answers differ by operation: 10002, -1 or even 0, where the caller gets no sign that
    // nothing was done. The two rows that take a count of 1 give 1002, because this layer has to
    // read their arrays itself.
    const struct
    {
        const char *name;
        std::function<int()> call;
        int expected;
    } rows[] = {
        {"rs_get_realtime_force_data", [&] { return rs_get_realtime_force_data(handle, nullptr); }, 10002},
        {"rs_forward_kin", [&] { wayPoint_S w{}; return rs_forward_kin(handle, nullptr, &w); }, 10002},
        {"rs_move_line", [&] { return rs_move_line(handle, nullptr, false); }, 10002},
        {"rs_get_joint_status", [&] { return rs_get_joint_status(handle, nullptr); }, -1},
        {"rs_set_waypoint_to_canbus", [&] { return rs_set_waypoint_to_canbus(handle, nullptr); }, -1},
        {"rs_add_waypoint", [&] { return rs_add_waypoint(handle, nullptr); }, 0},
        {"rs_set_reduce_para", [&] { return rs_set_reduce_para(handle, 1.0, nullptr, 6); }, 0},
        {"rs_append_offline_track_waypoint",
         [&] { return rs_append_offline_track_waypoint(handle, nullptr, 1); }, 1002},
        {"rs_set_waypoints_to_canbus", [&] { return rs_set_waypoints_to_canbus(handle, nullptr, 1); }, 1002},
    };
    for (const auto &row : rows)
        EXPECT_EQ(row.call(), row.expected) << row.name;
}

// Functions that hand their arguments on, followed from the C call to the controller or the stored
// setting and back.
TEST_F(RsRowsTest, PlainRowsReachTheController)
{
    controller->setJoints({0.1, 0.2, 0.3, 0.0, 0.0, 0.4});
    const RsHandle handle = loggedIn();
    wayPoint_S here{};
    EXPECT_EQ(rs_get_current_waypoint(handle, &here), 0);
    EXPECT_DOUBLE_EQ(here.jointAngles[5], 0.4);

    // Differs from the current joints only in the first angle and must arrive exactly, hence the
    // tolerance of 0.
    const double target[6] = {0.2, 0.2, 0.3, 0.0, 0.0, 0.4};
    EXPECT_EQ(rs_move_joint(handle, target, false), 0);
    expectNear(doubles(calls("MotionControl.moveJoint").back().at("q")), vec(target), 0.0);
    EXPECT_EQ(rs_move_joint(handle, nullptr, false), 10002) << "the interface's own check";

    // Written and read back by name; starting the value at -1 shows that the read delivered the
    // 1.0.
    EXPECT_EQ(rs_set_board_io_status_by_name(handle, RobotUserDO, "U_DO_02", 1.0), 0);
    double value = -1.0;
    EXPECT_EQ(rs_get_board_io_status_by_name(handle, RobotUserDO, "U_DO_02", &value), 0);
    EXPECT_EQ(value, 1.0);
    EXPECT_EQ(rs_set_board_io_status_by_name(handle, RobotUserDO, nullptr, 1.0), 1002);

    // Six different values, so that reading back a 6 in the last place shows that the whole array
    // made the round trip.
    JointVelcAccParam acc{{1, 2, 3, 4, 5, 6}};
    EXPECT_EQ(rs_set_global_joint_maxacc(handle, &acc), 0);
    JointVelcAccParam back{};
    EXPECT_EQ(rs_get_global_joint_maxacc(handle, &back), 0);
    EXPECT_EQ(back.values[5], 6.0);
    EXPECT_EQ(rs_set_global_joint_maxacc(handle, nullptr), 1002);

    // A failure of the link becomes its result code.
    controller->rpc().on(method("RobotState.getJointPositions"), RpcReply::fromJson({{"error", {{"code", -32603}, {"message", "x"}}}}));
    // The error code -32603 in the controller's reply becomes 10006, while the -32000 in the end
    // speed test becomes 10008. The capture keeps what the failure prints to stderr out of the
    // test's output.
    testing::internal::CaptureStderr();
    EXPECT_EQ(rs_get_current_waypoint(handle, &here), 10006);
    testing::internal::GetCapturedStderr();
}

}  // namespace
