// Joint and line moves, the relative offset, the profile overloads and the
// arrival waits, against the fake robot (identity kinematics).

#include <atomic>
#include <cctype>
#include <cmath>
#include <cstring>
#include <future>

#include "legacy_fixture.h"
#include "zorv_sdk/math/robot_math.h"

namespace {

using namespace legacy_test;

// Checks the moves by what reaches the controller and by how their waits end. A test sets limits
// or an offset on the interface, or scripts replies on the fake, issues a move, then reads the
// recorded call back with lastCall(). Because the fake's kinematics are the identity, joint angles
// and poses are the same six numbers, so expected targets can be worked out by hand. Waits are
// judged by the number of polls the fake counted, mostly of getExecId, as a difference from a
// count taken beforehand where earlier polls exist. The last part cuts running waits short from a
// second thread.
constexpr double kPi = kovo::robot_math::kPi;

// Throws when the value is not an array of numbers. Together with at(), which throws on the null
// that lastCall() gives when there was no call, a missing move fails the test instead of comparing
// as empty.
std::vector<double> doubles(const json &value)
{
    return value.get<std::vector<double>>();
}

// Reads six elements without a check, so q must hold at least that many.
wayPoint_S waypoint(const std::vector<double> &q)
{
    wayPoint_S w;
    // Position and orientation hold anything: only the joint angles count.
    w.position = Pos{9, 9, 9};
    // Not a unit quaternion: its length is 0.6. A move that used it would not get a proper
    // rotation.
    w.orientation = Ori{0.3, 0.3, 0.3, 0.3};
    for (int i = 0; i < 6; ++i)
        w.jointAngles[i] = q[i];
    return w;
}

// A profile with distinct limits and no offset; tests change single fields of the copy they get.
MoveProfile_t profile()
{
    MoveProfile_t p;
    // Has to come before the three init calls below, or it would wipe the defaults they fill in.
    std::memset(&p, 0, sizeof(p));
    for (int i = 0; i < 6; ++i) {
        // Gives 1 to 6, so the largest, 6.0, is the acceleration that JointMoveWithProfile expects
        // in the call.
        p.jointMaxAcc[i] = 1.0 + i;
        p.jointMaxVelc[i] = 0.5;
    }
    p.endMaxLineAcc = 0.7;
    p.endMaxLineVelc = 0.2;
    p.blendRadius = 0.05;
    ServiceInterface::initMoveRelativeDataType(p.relativeMove);
    ServiceInterface::initCoordCalibrateByJointAngleAndToolDataType(p.userCoord);
    ServiceInterface::initToolInEndDescDataType(p.toolInEnd);
    return p;
}

using LegacyMoveTest = LoggedInTest;

TEST_F(LegacyMoveTest, JointMoveSendsTheJointAnglesAndTheGlobalProfile)
{
    // The controller takes one acceleration and one speed, and the interface sends the largest of
    // the six. Here these are 5 (fifth joint) and 0.3 (second joint), so picking the first or last
    // element would fail.
    JointVelcAccParam acc{{1, 2, 3, 4, 5, 2.5}};
    JointVelcAccParam velc{{0.1, 0.3, 0.2, 0.1, 0.1, 0.1}};
    ASSERT_EQ(service.robotServiceSetGlobalMoveJointMaxAcc(acc), 0);
    ASSERT_EQ(service.robotServiceSetGlobalMoveJointMaxVelc(velc), 0);
    ASSERT_EQ(service.robotServiceSetGlobalBlendRadius(0.02F), 0);
    const std::vector<double> q{0.1, -0.2, 0.3, -0.4, 0.5, -0.6};
    EXPECT_EQ(service.robotServiceJointMove(waypoint(q), false), 0);
    const json call = lastCall("MotionControl.moveJoint");
    EXPECT_EQ(doubles(call.at("q")), q);
    EXPECT_EQ(call.at("a"), 5.0);
    EXPECT_EQ(call.at("v"), 0.3);
    // The radius was given as a float, and 0.02F widened to double is not the double 0.02, so the
    // expected value is widened the same way.
    EXPECT_EQ(call.at("blend_radius"), static_cast<double>(0.02F));
    EXPECT_EQ(call.at("duration"), 0.0);

    // The array form: the same move.
    EXPECT_EQ(service.robotServiceJointMove(q.data(), false), 0);
    EXPECT_EQ(doubles(lastCall("MotionControl.moveJoint").at("q")), q);
    EXPECT_EQ(calls("MotionControl.getExecId").size(), 0u);  // no wait
}

// For plain moves 0 and 13 count as success and other answers become 10001. The scripted replies
// are served once each, so every one must be used up by the very next call.
TEST_F(LegacyMoveTest, ControllerAnswersOfTheMove)
{
    const std::vector<double> q(6, 0.1);
    controller->rpc().once(method("MotionControl.moveJoint"), RpcReply::withResult(13));
    EXPECT_EQ(service.robotServiceJointMove(q.data(), true), 0);  // 13: success without a wait
    // Although the move was blocking, 13 must skip the wait altogether; one poll would already
    // fail this.
    EXPECT_EQ(calls("MotionControl.getExecId").size(), 0u);
    controller->rpc().once(method("MotionControl.moveLine"), RpcReply::withResult(13));
    EXPECT_EQ(service.robotServiceLineMove(q.data(), true), 0);
    EXPECT_EQ(calls("MotionControl.getExecId").size(), 0u);

    controller->rpc().once(method("MotionControl.moveJoint"), RpcReply::withResult(5));
    EXPECT_EQ(service.robotServiceJointMove(q.data(), true), 10001);
    controller->rpc().once(method("MotionControl.moveLine"), RpcReply::withResult(-1));
    EXPECT_EQ(service.robotServiceLineMove(q.data(), false), 10001);
    // A line move first turns the joint angles into a pose, so failed forward kinematics ends it
    // with 10011.
    controller->rpc().once(method("RobotAlgorithm.forwardKinematics"), kinematicsReply({}, 1));
    EXPECT_EQ(service.robotServiceLineMove(q.data(), false), 10011);

    // Link failures become result codes; nothing throws.
    controller->rpc().once(method("MotionControl.moveJoint"), RpcReply::withError(-32000, "refused"));
    EXPECT_EQ(service.robotServiceJointMove(q.data(), false), 10008);
    // A reply that cannot be parsed is treated like an error reply: both give 10008.
    controller->rpc().once(method("MotionControl.moveJoint"), RpcReply::rawText("not json"));
    EXPECT_EQ(service.robotServiceJointMove(q.data(), false), 10008);
    // The cast gives the null the pointer type of the array form, so overload resolution picks
    // that form.
    EXPECT_EQ(service.robotServiceJointMove(static_cast<const double *>(nullptr), false), 10002);

    // An interface without a login answers 10004 in both forms, and the blocking one does not
    // start to wait.
    ServiceInterface never;
    EXPECT_EQ(never.robotServiceJointMove(q.data(), false), 10004);
    EXPECT_EQ(never.robotServiceLineMove(waypoint(q), true), 10004);
}

// The joint angles go through forward kinematics and the result is sent as the target pose. The
// global line limits are used here, not the joint limits.
TEST_F(LegacyMoveTest, LineMoveGoesToThePoseOfTheJointAngles)
{
    ASSERT_EQ(service.robotServiceSetGlobalMoveEndMaxLineAcc(0.4), 0);
    ASSERT_EQ(service.robotServiceSetGlobalMoveEndMaxLineVelc(0.25), 0);
    const std::vector<double> q{0.4, 0.3, 0.2, 0.1, 0.0, -0.1};
    EXPECT_EQ(service.robotServiceLineMove(waypoint(q), false), 0);
    const json call = lastCall("MotionControl.moveLine");
    EXPECT_EQ(doubles(call.at("pose")), q);  // the identity robot
    EXPECT_EQ(call.at("a"), 0.4);
    EXPECT_EQ(call.at("v"), 0.25);
}

TEST_F(LegacyMoveTest, BlockingMoveWaitsForTheScriptedArrival)
{
    controller->setMotionPolls(3);
    const std::vector<double> q{0.5, 0.4, 0.3, 0.2, 0.1, 0.0};
    EXPECT_EQ(service.robotServiceJointMove(q.data(), true), 0);
    EXPECT_EQ(controller->joints(), q);
    // A lower bound, as the number of polls depends on timing; three polls in motion need at least
    // a fourth to notice the end.
    EXPECT_GE(calls("MotionControl.getExecId").size(), 4u);

    // A scripted id sequence: two polls of -1, then the motion, then another id.
    controller->rpc().on(method("MotionControl.moveLine"), RpcReply::withResult(0));
    // Replies are served in order. The two -1 are the phase before the start, 7 is then the motion
    // being followed, and the change to 8 ends the wait, which makes six polls in all.
    for (int id : {-1, -1, 7, 7, 7, 8})
        controller->rpc().once(method("MotionControl.getExecId"), RpcReply::withResult(id));
    const size_t before = calls("MotionControl.getExecId").size();
    EXPECT_EQ(service.robotServiceLineMove(q.data(), true), 0);
    EXPECT_EQ(calls("MotionControl.getExecId").size() - before, 6u);
}

// A stop request must not outlive its moment: if it stayed pending, the next blocking move would
// return at once with 0 while the robot was still on its way. The result alone cannot show that,
// so the final joints and the polls are checked too.
TEST_F(LegacyMoveTest, AFastStopBeforeTheMoveDoesNotEndItsWait)
{
    ASSERT_EQ(service.robotMoveFastStop(), 0);  // nothing waits for it
    controller->setMotionPolls(3);
    const std::vector<double> q{0.1, 0.4, 0.3, 0.2, 0.1, 0.0};
    // Taken after the stop, so that only polls of the move's own wait are counted.
    const size_t before = calls("MotionControl.getExecId").size();
    EXPECT_EQ(service.robotServiceJointMove(q.data(), true), 0);
    EXPECT_EQ(controller->joints(), q) << "the wait ran until the robot arrived";
    EXPECT_GE(calls("MotionControl.getExecId").size() - before, 4u);
}

TEST_F(LegacyMoveTest, NeverArrivingRobotIsBounded)
{
    // With -1 the fake's motion does not end, so only the arrival bound can stop the two waits.
    controller->setMotionPolls(-1);
    const std::vector<double> q(6, 0.2);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(service.robotServiceJointMove(q.data(), true), 10007);
    // The argument 0 sets no shorter limit, yet the wait still ends with 10007.
    EXPECT_EQ(service.robotWaitMotionFinish(0), 10007);
    // Two waits of 600 ms come to about 1.2 s, which leaves room for a slow machine while still
    // catching a wait without a bound.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
}

TEST_F(LegacyMoveTest, WaitWithoutMotion)
{
    EXPECT_EQ(service.waitarrive(), 0);
    EXPECT_EQ(calls("MotionControl.getExecId").size(), 6u);  // four start polls, two end polls
    // A failed poll is no end of motion: the wait ends with its code.
    controller->rpc().on(method("MotionControl.getExecId"), RpcReply::withError(-32000, "x"));
    EXPECT_EQ(service.waitarrive(), 10008);
    // One more than the six above: the first failed poll ends the wait without a retry.
    EXPECT_EQ(calls("MotionControl.getExecId").size(), 7u);
    ServiceInterface never;
    EXPECT_EQ(never.waitarrive(), 10004);
}

TEST_F(LegacyMoveTest, EventBeforeTheMotionStartsEndsTheWait)
{
    std::atomic<bool> queued{false};
    // The message is queued from inside the first poll, so it arrives when the wait has surely
    // begun. exchange() returns the old value, so only the first call queues it; each poll answers
    // -1, so no motion appears.
    controller->rpc().handle(method("MotionControl.getExecId"), [&](const json &) {
        if (!queued.exchange(true))
            controller->queueMessages(json::array({json{
                {"timestamp", 1}, {"level", "ERROR"}, {"code", 30014}, {"source", "rob1"}, {"args", {"1"}}}}));
        return RpcReply::withResult(-1);
    });
    EXPECT_EQ(service.waitarrive(), -1);
}

// Ends with 0, whereas a robot message in the same phase ends the wait with -1.
TEST_F(LegacyMoveTest, FastStopBeforeTheMotionStartsEndsTheWait)
{
    auto &d = ServiceInterfaceAccess::impl(service);
    // What a fast stop from another thread does before anything else.
    controller->rpc().handle(method("MotionControl.getExecId"), [&d](const json &) {
        // Set from inside a poll, so the request falls after the wait has begun. A stop made
        // before a move does not count, as AFastStopBeforeTheMoveDoesNotEndItsWait checks.
        d.fastStopRequested = true;
        return RpcReply::withResult(-1);
    });
    EXPECT_EQ(service.waitarrive(), 0);
    EXPECT_EQ(calls("MotionControl.getExecId").size(), 2u);  // one start poll, then the end phase's first
}

TEST_F(LegacyMoveTest, WaitMotionFinish)
{
    EXPECT_EQ(service.robotWaitMotionFinish(0), 0);  // nothing executing, nothing queued
    EXPECT_EQ(calls("MotionControl.getExecId").size(), 1u);

    // Queued, never started: six pauses, then 10018.
    controller->rpc().on(method("MotionControl.getTrajectoryQueueSize"), RpcReply::withResult(1));
    const size_t before = calls("MotionControl.getExecId").size();
    EXPECT_EQ(service.robotWaitMotionFinish(0), 10018);
    // One first poll and one after each of the six pauses.
    EXPECT_EQ(calls("MotionControl.getExecId").size() - before, 7u);
    // With a time-out shorter than the start wait.
    EXPECT_EQ(service.robotWaitMotionFinish(120), 10007);

    // Running, then ending.
    controller->setMotionPolls(4);
    const std::vector<double> q(6, 0.3);
    ASSERT_EQ(service.robotServiceJointMove(q.data(), false), 0);
    // The time-out is only an upper limit: four polls of motion end long before it, and the result
    // is 0.
    EXPECT_EQ(service.robotWaitMotionFinish(1000), 0);
    EXPECT_EQ(controller->joints(), q);

    // Running longer than the time-out.
    controller->setMotionPolls(-1);
    ASSERT_EQ(service.robotServiceJointMove(q.data(), false), 0);
    EXPECT_EQ(service.robotWaitMotionFinish(120), 10007);
}

// Takes one offset through the three frames in turn. The chain is forward kinematics, shift,
// inverse kinematics for a joint move; a line move sends the shifted pose itself.
TEST_F(LegacyMoveTest, RelativeOffsetShiftsTheTarget)
{
    // The present joints differ from the targets below, so the check of qnear can tell which of
    // them starts the inverse kinematics.
    controller->setJoints({0, 0, 0, 0, 0, kPi / 2});
    MoveRelative relative;
    ServiceInterface::initMoveRelativeDataType(relative);
    relative.enabled = true;
    // 0.25 is exact as a float, so widening it adds no error and the tight tolerance of 1e-12
    // holds.
    relative.positionOffset[0] = 0.25F;

    // In the base frame: the target pose moves along the base's x.
    ASSERT_EQ(service.robotServiceSetMoveRelativeParam(relative), 0);
    // The sixth value is the turn about z in the identity robot. It does not affect a base frame
    // offset: only x changes, from 0.1 to 0.35.
    const std::vector<double> q{0.1, 0.2, 0.3, 0, 0, kPi / 2};
    EXPECT_EQ(service.robotServiceJointMove(q.data(), false), 0);
    expectNear(doubles(lastCall("MotionControl.moveJoint").at("q")), {0.35, 0.2, 0.3, 0, 0, kPi / 2}, 1e-12);
    // The search starts from where the robot stands, not from the target.
    EXPECT_EQ(doubles(lastCall("RobotAlgorithm.inverseKinematics").at("qnear")), controller->joints());

    // In the end frame: along the end's x, which is the base's y here.
    CoordCalibrateByJointAngleAndTool end;
    ServiceInterface::initCoordCalibrateByJointAngleAndToolDataType(end);
    end.coordinateType = 1;
    ASSERT_EQ(service.robotServiceSetMoveRelativeParam(relative, end), 0);
    EXPECT_EQ(service.robotServiceLineMove(q.data(), false), 0);
    // The end is turned a quarter about z, so its x points along the base's y: 0.2 + 0.25 = 0.45,
    // and x stays 0.1.
    expectNear(doubles(lastCall("MotionControl.moveLine").at("pose")), {0.1, 0.45, 0.3, 0, 0, kPi / 2}, 1e-12);

    // In a user frame turned a quarter about z: along the base's y again.
    CoordCalibrateByJointAngleAndTool user = end;
    user.coordinateType = 2;
    // Three taught points, which are also poses here. From the first to the second is the base's
    // +y, the user frame's x; from the first to the third is the base's -x, its y.
    const double sets[3][6] = {{1, 1, 0, 0, 0, 0}, {1, 2, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}};
    // Copies all 18 values in one go, which relies on the field having the same three by six
    // layout of doubles.
    std::memcpy(user.jointAngleSets, sets, sizeof(sets));
    ASSERT_EQ(service.robotServiceSetMoveRelativeParam(relative, user), 0);
    // Without a turn of the end, the end frame lies along the base. A shift in y can therefore
    // only come from the user frame.
    const std::vector<double> flat{0.1, 0.2, 0.3, 0, 0, 0};
    EXPECT_EQ(service.robotServiceJointMove(flat.data(), false), 0);
    expectNear(doubles(lastCall("MotionControl.moveJoint").at("q")), {0.1, 0.45, 0.3, 0, 0, 0}, 1e-9);

    // Kinematics failures of the offset.
    controller->rpc().on(method("RobotAlgorithm.inverseKinematics"), kinematicsReply({}, -5));
    EXPECT_EQ(service.robotServiceJointMove(q.data(), false), 21104);
    // The inverse kinematics still fail from the step before, so getting 10011 rather than 21104
    // shows that the forward step comes first.
    controller->rpc().on(method("RobotAlgorithm.forwardKinematics"), kinematicsReply({}, -5));
    EXPECT_EQ(service.robotServiceJointMove(q.data(), false), 10011);

    // Disabled: exactly the given joint angles.
    relative.enabled = false;
    // Both kinematics replies still report failure, so the success below shows that a disabled
    // offset does not depend on them.
    service.robotServiceSetMoveRelativeParam(relative);
    EXPECT_EQ(service.robotServiceJointMove(waypoint(q), false), 0);
    EXPECT_EQ(doubles(lastCall("MotionControl.moveJoint").at("q")), q);
}

// The profile form handles the offset in two ways, by frame: in the base frame the target is left
// alone and the controller gets a path offset; in the end frame the target itself is shifted and
// no path offset is set.
TEST_F(LegacyMoveTest, JointMoveWithProfile)
{
    MoveProfile_t p = profile();
    // 0.05 is not exact as a float, which is why the expected offset below is widened from 0.05F.
    p.relativeMove.positionOffset[2] = 0.05F;
    const std::vector<double> q{0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
    EXPECT_EQ(service.robotServiceJointMove(p, q.data(), false), 0);
    // Base frame: the target stays, the controller's path offset shifts it.
    ASSERT_EQ(calls("MotionControl.pathOffsetEnable").size(), 1u);
    const json offset = lastCall("MotionControl.pathOffsetSet");
    expectNear(doubles(offset.at("offset")), {0, 0, static_cast<double>(0.05F), 0, 0, 0}, 1e-12);
    EXPECT_EQ(offset.at("type"), 0);
    const json move = lastCall("MotionControl.moveJoint");
    expectNear(doubles(move.at("q")), q, 1e-12);
    EXPECT_EQ(move.at("a"), 6.0);
    EXPECT_EQ(move.at("v"), 0.5);
    EXPECT_EQ(move.at("blend_radius"), static_cast<double>(0.05F));

    // The profile's limits stay for later plain moves; negative limits give 0.
    for (double &a : p.jointMaxAcc)
        a = -1.0;
    p.userCoord.coordinateType = 1;  // end frame: the offset moves the target itself
    EXPECT_EQ(service.robotServiceJointMove(p, q.data(), false), 0);
    // Still 1 from the first move: the end frame case must not switch the path offset on again.
    EXPECT_EQ(calls("MotionControl.pathOffsetEnable").size(), 1u);
    // A plain move after the profile move shows that the profile replaced the global limits. All
    // six accelerations were -1, so the 0.0 below comes from the rule for negative limits and not
    // from the largest value.
    EXPECT_EQ(service.robotServiceJointMove(q.data(), false), 0);
    EXPECT_EQ(lastCall("MotionControl.moveJoint").at("a"), 0.0);

    // In the end frame the shifted target needs inverse kinematics, so their failure stops the
    // move with 21104.
    controller->rpc().once(method("RobotAlgorithm.inverseKinematics"), kinematicsReply({}, 2));
    EXPECT_EQ(service.robotServiceJointMove(p, q.data(), false), 21104);
}

TEST_F(LegacyMoveTest, LineMoveWithProfile)
{
    MoveProfile_t p = profile();
    // Differs from robotServiceSetMoveRelativeParam, where a cleared flag turns the offset off.
    p.relativeMove.enabled = false;  // not read: the offset applies
    p.relativeMove.positionOffset[1] = 0.125F;
    const std::vector<double> q{0.1, 0.2, 0.3, 0.0, 0.1, 0.2};
    EXPECT_EQ(service.robotServiceLineMove(p, q.data(), false), 0);
    const json move = lastCall("MotionControl.moveLine");
    // Only y moves: 0.2 + 0.125 = 0.325, with 0.125 exact as a float.
    expectNear(doubles(move.at("pose")), {0.1, 0.325, 0.3, 0.0, 0.1, 0.2}, 1e-12);
    EXPECT_EQ(move.at("a"), 0.7);
    EXPECT_EQ(move.at("v"), 0.2);

    // Blocking: the joint angles of the target are found and reached.
    controller->setMotionPolls(5);
    // Without an offset the target's joint angles are q itself, so the robot's final joints can be
    // compared with it.
    p.relativeMove.positionOffset[1] = 0.0F;
    EXPECT_EQ(service.robotServiceLineMove(p, q.data(), true), 0);
    expectNear(controller->joints(), q, 1e-12);

    // The plain line move takes the same answer as success, so the two forms must not share their
    // check of the result.
    controller->rpc().once(method("MotionControl.moveLine"), RpcReply::withResult(13));
    EXPECT_EQ(service.robotServiceLineMove(p, q.data(), false), 10001);  // 13 is no success here
}

// The blocking form needs the joint angles of its target, to know when they are reached. The
// failure reply is permanent, so each attempt meets it; after twelve the call gives up with 21104.
TEST_F(LegacyMoveTest, FailedInverseKinematicsReturnsItsCodeAndTheProcessLives)
{
    controller->rpc().on(method("RobotAlgorithm.inverseKinematics"), kinematicsReply({}, -1));
    const size_t before = calls("RobotAlgorithm.inverseKinematics").size();
    const std::vector<double> q(6, 0.1);
    EXPECT_EQ(service.robotServiceLineMove(profile(), q.data(), true), 21104);
    EXPECT_EQ(calls("RobotAlgorithm.inverseKinematics").size() - before, 12u);
}

// No mapping of codes here: -7 comes back as it is, where the other moves would answer 10001.
TEST_F(LegacyMoveTest, FollowModeReturnsTheControllersResult)
{
    const std::vector<double> q(6, 0.4);
    EXPECT_EQ(service.robotServiceFollowModeJointMove(q.data()), 0);
    EXPECT_EQ(controller->joints(), q);
    controller->rpc().once(method("MotionControl.followJoint"), RpcReply::withResult(-7));
    EXPECT_EQ(service.robotServiceFollowModeJointMove(q.data()), -7);
}

// ---- A wait cut short -----------------------------------------------------------

// What ends a blocking joint move's wait, other than the robot arriving.
enum class Cut { None, Logout, LinkClosed, LinkReset, RequestTimeout, FastStop, EventBeforeStart };

// One case of the cut tests: what cuts the wait and the code that the blocking call must then
// return.
struct CutRow
{
    const char *name;
    Cut cut;
    int result;
};

// GoogleTest finds this by argument type and prints the row's name instead of its raw bytes.
void PrintTo(const CutRow &row, std::ostream *out)
{
    *out << row.name;
}

// GoogleTest allows only letters, digits and underscores in these names, so the rest is dropped:
// "link closed" becomes "linkclosed". Names must still differ after that.
std::string cutName(const ::testing::TestParamInfo<CutRow> &info)
{
    std::string name;
    // The cast matters because isalnum() is undefined for negative values, which a plain char can
    // have.
    for (const char *c = info.param.name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
    return name;
}

// SetUp() prepares a motion that ends by itself only in the None case, then cutDuring() starts the
// blocking call on a second thread and cuts it from the test's own thread. The test compares the
// returned code with that of its row.
class LegacyWaitCutTest : public LoggedInTest, public ::testing::WithParamInterface<CutRow>
{
protected:
    size_t polls(const char *name = "MotionControl.getExecId") const { return calls(name).size(); }

    /// Runs the operation on another thread; once the wait has polled
    /// `name` three more times, cuts it as the row says.
    int cutDuring(const std::function<int()> &operation, const char *name = "MotionControl.getExecId")
    {
        const Cut cut = GetParam().cut;
        // Taken before the thread starts, so polls made by the operation cannot slip into the base
        // count.
        const size_t before = polls(name);
        // The async policy forces a real thread; a deferred call would not run until get(), and no
        // poll would ever be seen.
        auto result = std::async(std::launch::async, operation);
        // These two cases need no action from here: the robot arrives by itself, or the handler
        // installed in SetUp() sends the message.
        if (cut != Cut::None && cut != Cut::EventBeforeStart) {
            // Three new polls show that the wait is truly under way. It is an expectation and not
            // an assertion because a fatal assertion cannot be used in a function that returns a
            // value.
            EXPECT_TRUE(zorv_test::eventually([&] { return polls(name) >= before + 3; }));
            switch (cut) {
            case Cut::Logout:
                EXPECT_EQ(service.robotServiceLogout(), 0);
                break;
            case Cut::LinkClosed:
                controller->rpc().closeConnections();
                break;
            case Cut::LinkReset:
                // Served to the next poll, so the link breaks while a request is open; LinkClosed
                // instead closes the connections directly. The two give different codes, 10010 and
                // 10007.
                controller->rpc().once(method(name), RpcReply::resetConnection());
                break;
            case Cut::RequestTimeout:
                controller->rpc().once(method(name), RpcReply::noReply());
                break;
            default:  // Cut::FastStop
                EXPECT_EQ(service.robotMoveFastStop(), 0);
                break;
            }
        }
        // Reports a wait that does not end in time. get() below still blocks until the operation
        // returns, so the thread does not outlive the objects it uses.
        EXPECT_EQ(result.wait_for(zorv_test::kWait), std::future_status::ready) << "the wait goes on";
        return result.get();
    }

    void SetUp() override
    {
        // Must come first: the login creates the session whose RPC client is changed below, and
        // the fixture's short waits are already in place for the longer bound to override. They
        // are restored when the fixture is destroyed.
        LoggedInTest::SetUp();
        // Only the cut ends the wait: the robot arrives only when nothing
        // cuts it, and the arrival bound lies far beyond the test's waits.
        kovo::legacy::timing.arrivalBound = 20s;
        const Cut cut = GetParam().cut;
        controller->setMotionPolls(cut == Cut::None ? 6 : -1);
        if (cut == Cut::RequestTimeout) {
            // Shortens the time a request may stay unanswered, so that the poll without a reply
            // fails well before the arrival bound would end the wait with the same 10007.
            ASSERT_EQ(ServiceInterfaceAccess::impl(service).rpcClient->setRequestTimeout(500), 0);
        }
        if (cut == Cut::EventBeforeStart) {
            // No motion starts; a robot message arrives before the first
            // poll is answered.
            auto &d = ServiceInterfaceAccess::impl(service);
            // Takes the place of the fake's own answer, so each poll reports that nothing is
            // executing, even after the move was accepted.
            controller->rpc().handle(method("MotionControl.getExecId"), [this, &d](const json &) {
                controller->queueMessages(json::array({json{
                    {"timestamp", 1}, {"level", "ERROR"}, {"code", 30014}, {"source", "rob1"}, {"args", {"1"}}}}));
                // Holds back the reply until the interface has noted the message. The first answer
                // therefore finds the interruption already there, and the order does not depend on
                // the speed of two channels.
                zorv_test::eventually([&d] { return d.interruptMarker != 0; });
                return RpcReply::withResult(-1);
            });
        }
    }
};

TEST_P(LegacyWaitCutTest, BlockingJointMove)
{
    const std::vector<double> q{0.5, 0.4, 0.3, 0.2, 0.1, 0.0};
    EXPECT_EQ(cutDuring([&] { return service.robotServiceJointMove(q.data(), true); }), GetParam().result);
    // The code alone is not enough: a fast stop returns 0 just as an arrival does, and only the
    // joints tell them apart.
    if (GetParam().cut == Cut::None)
        EXPECT_EQ(controller->joints(), q);
    else
        EXPECT_NE(controller->joints(), q);
}

// Logout gives 10004, the code of an interface that was not logged in, while a lost link gives the
// code of the failed poll.
INSTANTIATE_TEST_SUITE_P(
    Cuts, LegacyWaitCutTest,
    ::testing::Values(CutRow{"arrives", Cut::None, 0}, CutRow{"logout", Cut::Logout, 10004},
                      CutRow{"link closed", Cut::LinkClosed, 10007}, CutRow{"link reset", Cut::LinkReset, 10010},
                      CutRow{"request time-out", Cut::RequestTimeout, 10007},
                      CutRow{"fast stop", Cut::FastStop, 0},
                      CutRow{"event before the motion starts", Cut::EventBeforeStart, -1}),
    cutName);

// The other waits: each ends with the code of its failed poll.
using LegacyOtherWaitCutTest = LegacyWaitCutTest;

TEST_P(LegacyOtherWaitCutTest, TrackOfLinesStopsAtTheLineWhoseWaitFailed)
{
    wayPoint_S w{};
    // The identity rotation, a valid unit quaternion; unlike in waypoint(), position and
    // orientation describe the points of the track here.
    w.orientation = Ori{1, 0, 0, 0};
    for (double x : {0.1, 0.2, 0.3}) {
        w.position = Pos{x, 0.2, 0.3};
        ASSERT_EQ(service.robotServiceAddGlobalWayPoint(w), 0);
    }
    EXPECT_EQ(cutDuring([&] { return service.robotServiceTrackMove(TRACK_LINES, true); }), GetParam().result);
    // Three points were added, but the second line must not be sent once the wait for the first
    // has failed.
    EXPECT_EQ(calls("MotionControl.moveLine").size(), 1u);
}

TEST_P(LegacyOtherWaitCutTest, WaitMotionFinish)
{
    const std::vector<double> q(6, 0.3);
    // Sent without a wait, so the motion is running and the wait under test is that of
    // robotWaitMotionFinish alone.
    ASSERT_EQ(service.robotServiceJointMove(q.data(), false), 0);
    EXPECT_EQ(cutDuring([&] { return service.robotWaitMotionFinish(0); }), GetParam().result);
}

// The wait of the joint angles reached, which the relative moves share.
TEST_P(LegacyOtherWaitCutTest, LineMoveWithProfile)
{
    const std::vector<double> q{0.1, 0.2, 0.3, 0.0, 0.1, 0.2};
    // This wait compares joint positions instead of following an execution id, so the polls
    // counted and the reply withheld must be those of getJointPositions.
    EXPECT_EQ(cutDuring([&] { return service.robotServiceLineMove(profile(), q.data(), true); },
                        "RobotState.getJointPositions"),
              GetParam().result);
}

// Only two cuts are repeated for these waits: one made on the interface's side and one in which a
// poll itself fails.
INSTANTIATE_TEST_SUITE_P(Cuts, LegacyOtherWaitCutTest,
                         ::testing::Values(CutRow{"logout", Cut::Logout, 10004},
                                           CutRow{"request time-out", Cut::RequestTimeout, 10007}),
                         cutName);

}  // namespace
