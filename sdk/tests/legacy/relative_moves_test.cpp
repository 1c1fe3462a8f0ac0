// Rotate moves, relative moves through the controller's path offset, and
// moves to a target position keeping the current orientation.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "legacy_fixture.h"
#include "zorv_sdk/math/robot_math.h"

namespace {

using namespace legacy_test;
namespace rm = kovo::robot_math;
using kovo::common_interface::ZorvException;

constexpr double kPi = rm::kPi;

std::vector<double> doubles(const json &value)
{
    return value.get<std::vector<double>>();
}

// The types used in this file are 0 for the base frame, 1 for the tool frame and 2 for a user
// frame. The initialiser runs first, so the type set here isn't overwritten.
CoordCalibrateByJointAngleAndTool frame(int type)
{
    CoordCalibrateByJointAngleAndTool f;
    ServiceInterface::initCoordCalibrateByJointAngleAndToolDataType(f);
    f.coordinateType = type;
    return f;
}

// A user frame turned a quarter about z (with the identity robot).
CoordCalibrateByJointAngleAndTool quarterTurnFrame()
{
    auto f = frame(2);
    // The robot is the identity, so each joint set is also a pose. The first point, (1, 1, 0), is
    // the origin, the second lies along x and the third along y. The frame's x is therefore the
    // base's y, and its y is the base's negative x.
    const double sets[3][6] = {{1, 1, 0, 0, 0, 0}, {1, 2, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}};
    std::memcpy(f.jointAngleSets, sets, sizeof(sets));
    return f;
}

// With the identity robot, the joint angles set here are also the TCP pose, so one vector serves
// for both in the expected values. The tests read the calls that reached the controller to see
// what was really commanded.
class LegacyRelativeTest : public LegacyTest
{
protected:
    void SetUp() override
    {
        LegacyTest::SetUp();
        controller->setJoints(current);
        login();
    }

    // Gives a null value if there was no such call. Looking up a field of it with at() then
    // throws, so the test fails instead of passing on missing data.
    json lastCall(const std::string &name)
    {
        const auto all = calls(name);
        return all.empty() ? json() : all.back();
    }

    // Turned about z only, by 0.4, so the tool's z axis stays parallel to the base's. The expected
    // values with a tool length rely on this.
    const std::vector<double> current{0.1, 0.2, 0.3, 0.0, 0.0, 0.4};
};

TEST_F(LegacyRelativeTest, RotateMoveKeepsThePosition)
{
    const double z[3] = {0, 0, 1};
    EXPECT_EQ(service.robotServiceRotateMove(frame(0), z, 0.0, false), 0);
    // A rotation by 0 must send the current pose back unchanged.
    expectNear(doubles(lastCall("MotionControl.moveLine").at("pose")), current, 1e-12);

    // About the base's x: R * C, position kept.
    const double x[3] = {1, 0, 0};
    EXPECT_EQ(service.robotServiceRotateMove(frame(0), x, 0.3, false), 0);
    auto expected = rm::poseTrans({0, 0, 0, 0.3, 0, 0}, current);
    // Multiplying from the left turns the position about the base's origin as well, so the
    // expected pose takes its position back from the current one.
    std::copy(current.begin(), current.begin() + 3, expected.begin());
    expectNear(doubles(lastCall("MotionControl.moveLine").at("pose")), expected, 1e-9);
    const json product = controller->calls("Math.poseTrans").back();
    // The current pose is the right-hand factor of the product sent to the controller, which
    // confirms the order R * C.
    expectNear(doubles(product.at("pose_from_to")), current, 1e-12);

    // About the tool's x: C * R.
    EXPECT_EQ(service.robotServiceRotateMove(frame(1), x, 0.3, false), 0);
    // For C * R the result can be written directly: the turn of 0.3 about the tool's x is followed
    // by the 0.4 about z, which are the roll and the yaw of the pose.
    expectNear(doubles(lastCall("MotionControl.moveLine").at("pose")), {0.1, 0.2, 0.3, 0.3, 0.0, 0.4}, 1e-9);

    // About the user frame's x, which is the base's y.
    const auto user = quarterTurnFrame();
    EXPECT_EQ(service.robotServiceRotateMove(user, x, 0.3, false), 0);
    expected = rm::poseTrans({0, 0, 0, 0, 0.3, 0}, current);
    std::copy(current.begin(), current.begin() + 3, expected.begin());
    expectNear(doubles(lastCall("MotionControl.moveLine").at("pose")), expected, 1e-9);
    // The frame stays as the relative moves' frame.
    const auto &stored = ServiceInterfaceAccess::impl(service).relativeCoordinate;
    EXPECT_EQ(stored.coordinateType, 2);
    EXPECT_EQ(stored.jointAngleSets[1][1], 2.0);
}

TEST_F(LegacyRelativeTest, RotateMoveResults)
{
    const double z[3] = {0, 0, 1};
    controller->rpc().once(method("MotionControl.moveLine"), RpcReply::withResult(5));
    EXPECT_EQ(service.robotServiceRotateMove(frame(0), z, 0.1, false), 5);  // unmapped
    controller->rpc().once(method("MotionControl.moveLine"), RpcReply::withResult(5));
    // The same reply of 5 gives 0 when blocking: the result of the move request is then not what
    // is returned.
    EXPECT_EQ(service.robotServiceRotateMove(frame(0), z, 0.1, true), 0);  // the wait's result
    controller->rpc().once(method("RobotState.getTcpPose"), RpcReply::withError(-32000, "x"));
    EXPECT_EQ(service.robotServiceRotateMove(frame(0), z, 0.1, false), 10008);
    EXPECT_EQ(service.robotServiceRotateMove(frame(0), nullptr, 0.1, false), 10002);

    // To a waypoint: the line move to its joint angles.
    wayPoint_S w{};
    for (int i = 0; i < 6; ++i)
        w.jointAngles[i] = 0.05 * i;
    EXPECT_EQ(service.robotServiceRotateMoveToWaypoint(w, false), 0);
    // The waypoint's position stays zero here, so the commanded pose can only come from its joint
    // angles, 0 to 0.25 in steps of 0.05.
    expectNear(doubles(lastCall("MotionControl.moveLine").at("pose")), vec(w.jointAngles), 1e-12);
}

TEST_F(LegacyRelativeTest, RelativeLineMoveThroughThePathOffset)
{
    MoveRelative relative;
    ServiceInterface::initMoveRelativeDataType(relative);
    // 0.125 is exact in float and double, so the offset can be compared for equality after the
    // conversion.
    relative.positionOffset[2] = 0.125F;
    controller->setMotionPolls(3);
    EXPECT_EQ(service.robotMoveLineToTargetPositionByRelative(frame(0), relative, true), 0);
    EXPECT_EQ(doubles(lastCall("MotionControl.pathOffsetSet").at("offset")),
              (std::vector<double>{0, 0, 0.125, 0, 0, 0}));
    EXPECT_EQ(lastCall("MotionControl.pathOffsetSet").at("type"), 0);
    expectNear(doubles(lastCall("MotionControl.moveLine").at("pose")), current, 1e-12);  // the unshifted pose
    EXPECT_EQ(calls("MotionControl.pathOffsetDisable").size(), 1u);
    const auto order = controller->methods();
    const auto at = [&](const std::string &m) {
        // Gives the index of the first such call. Only one relative move has run so far, so the
        // indices all belong to that move and show its order.
        return std::find(order.begin(), order.end(), method(m)) - order.begin();
    };
    EXPECT_LT(at("MotionControl.pathOffsetEnable"), at("MotionControl.pathOffsetSet"));
    EXPECT_LT(at("MotionControl.pathOffsetSet"), at("MotionControl.moveLine"));
    EXPECT_LT(at("MotionControl.moveLine"), at("MotionControl.pathOffsetDisable"));

    // Refusals.
    controller->rpc().once(method("MotionControl.pathOffsetEnable"), RpcReply::withResult(2));
    EXPECT_EQ(service.robotMoveLineToTargetPositionByRelative(frame(0), relative, false), 10001);
    controller->rpc().once(method("MotionControl.pathOffsetSet"), RpcReply::withResult(2));
    EXPECT_EQ(service.robotMoveLineToTargetPositionByRelative(frame(0), relative, false), 10001);
    controller->rpc().once(method("MotionControl.moveLine"), RpcReply::withResult(2));
    EXPECT_EQ(service.robotMoveLineToTargetPositionByRelative(frame(0), relative, false), 10019);
    EXPECT_EQ(calls("MotionControl.pathOffsetDisable").size(), 1u);  // left enabled
    controller->rpc().once(method("MotionControl.pathOffsetDisable"), RpcReply::withResult(2));
    // The offset is disabled even when the caller doesn't wait for the move, and a refusal of that
    // last step still decides the result.
    EXPECT_EQ(service.robotMoveLineToTargetPositionByRelative(frame(0), relative, false), 10001);

    // No joint angles for the arrival: its code, and the process lives.
    controller->rpc().on(method("RobotAlgorithm.inverseKinematics"), kinematicsReply({}, -1));
    EXPECT_EQ(service.robotMoveLineToTargetPositionByRelative(frame(0), relative, true), 21104);
}

TEST_F(LegacyRelativeTest, RelativeJointMove)
{
    JointVelcAccParam acc{{1, 2, 3, 4, 5, 6}};
    service.robotServiceSetGlobalMoveJointMaxAcc(acc);
    MoveRelative relative;
    ServiceInterface::initMoveRelativeDataType(relative);
    relative.positionOffset[0] = 0.25F;
    // In the quarter-turned user frame the offset is along the base's y.
    EXPECT_EQ(service.robotMoveJointToTargetPositionByRelative(quarterTurnFrame(), relative, true), 0);
    // Only the frame's rotation applies to an offset; its origin (1, 1, 0) is not added. So 0.25
    // along the frame's x becomes 0.25 along the base's y.
    expectNear(doubles(lastCall("MotionControl.pathOffsetSet").at("offset")), {0, 0.25, 0, 0, 0, 0}, 1e-9);
    const json move = lastCall("MotionControl.moveJoint");
    // The target is the current joint angles; the displacement comes from the path offset alone.
    expectNear(doubles(move.at("q")), current, 1e-12);
    // The single acceleration sent is 6, the largest of the six limits set above, which is also
    // the last.
    EXPECT_EQ(move.at("a"), 6.0);

    // Without joint angles the move goes out empty; the refusal leaves the path
    // offset enabled.
    controller->rpc().once(method("RobotAlgorithm.inverseKinematics"), kinematicsReply({}, -2));
    controller->rpc().once(method("MotionControl.moveJoint"), RpcReply::withResult(3));
    // The successful move above has already disabled the offset once, so the count is compared
    // with its value from here.
    const size_t disabled = calls("MotionControl.pathOffsetDisable").size();
    EXPECT_EQ(service.robotMoveJointToTargetPositionByRelative(frame(0), relative, true), 10019);
    EXPECT_TRUE(lastCall("MotionControl.moveJoint").at("q").empty());
    EXPECT_EQ(calls("MotionControl.pathOffsetDisable").size(), disabled);
}

TEST_F(LegacyRelativeTest, TargetPositionKeepingTheOrientation)
{
    const Pos target{0.4, -0.1, 0.2};
    const ToolInEndDesc tool{{0, 0, 0}, {1, 0, 0, 0}};
    wayPoint_S w{};
    EXPECT_EQ(service.getJointAngleByTargetPositionKeepCurrentOri(frame(0), target, tool, w), 0);
    EXPECT_NEAR(w.position.x, 0.4, 1e-12);
    EXPECT_NEAR(w.position.z, 0.2, 1e-12);
    // The position is the target's, and the rotation is the current one, 0.4 about z.
    expectNear(vec(w.jointAngles), {0.4, -0.1, 0.2, 0, 0, 0.4}, 1e-9);
    const json ik = lastCall("RobotAlgorithm.inverseToolKinematics");
    // The current joint angles are passed as the starting point, which decides between several
    // solutions.
    EXPECT_EQ(doubles(ik.at("qnear")), current);

    // A tool 0.1 along z: the flange stays 0.1 behind the target.
    const ToolInEndDesc longTool{{0, 0, 0.1}, {1, 0, 0, 0}};
    EXPECT_EQ(service.getJointAngleByTargetPositionKeepCurrentOri(frame(0), target, longTool, w), 0);
    // The tool points along the base's z, so the flange is at 0.2 - 0.1 = 0.1.
    EXPECT_NEAR(w.position.z, 0.1, 1e-12);

    // A target position in the tool frame is refused as a bad parameter.
    EXPECT_EQ(service.getJointAngleByTargetPositionKeepCurrentOri(frame(1), target, tool, w), 10002);

    // Filled with 7 to show that a failure leaves the caller's array untouched. The solver's own
    // code, -3, is returned as it is.
    double q[6] = {7, 7, 7, 7, 7, 7};
    controller->rpc().once(method("RobotAlgorithm.inverseToolKinematics"), kinematicsReply({}, -3));
    EXPECT_EQ(service.getJointAngleByTargetPositionKeepCurrentOri(frame(0), target, tool, q), -3);
    EXPECT_EQ(vec(q), std::vector<double>(6, 7.0));
    EXPECT_EQ(service.getJointAngleByTargetPositionKeepCurrentOri(frame(0), target, tool, q), 0);
    expectNear(vec(q), {0.4, -0.1, 0.2, 0, 0, 0.4}, 1e-9);

    // Reading the current pose is not guarded: its failure reaches the caller.
    controller->rpc().once(method("RobotState.getTcpPose"), RpcReply::withError(-32000, "x"));
    EXPECT_THROW(service.getJointAngleByTargetPositionKeepCurrentOri(frame(0), target, tool, w), ZorvException);
}

TEST_F(LegacyRelativeTest, MovesToATargetPosition)
{
    const Pos target{0.4, -0.1, 0.2};
    const ToolInEndDesc tool{{0, 0, 0}, {1, 0, 0, 0}};
    EXPECT_EQ(service.robotMoveLineToTargetPosition(frame(0), target, tool, false), 0);
    expectNear(doubles(lastCall("MotionControl.moveLine").at("pose")), {0.4, -0.1, 0.2, 0, 0, 0.4}, 1e-9);
    EXPECT_EQ(service.robotMoveJointToTargetPosition(frame(0), target, tool, false), 0);
    expectNear(doubles(lastCall("MotionControl.moveJoint").at("q")), {0.4, -0.1, 0.2, 0, 0, 0.4}, 1e-9);
    // The refusal of the tool frame applies to the moves as well as to the calculation of the
    // joint angles.
    EXPECT_EQ(service.robotMoveJointToTargetPosition(frame(1), target, tool, false), 10002);

    // In the quarter-turned user frame: the target (0.1, 0, 0) of that frame is
    // (1, 1.1, 0) in the base frame.
    EXPECT_EQ(service.robotMoveLineToTargetPosition(quarterTurnFrame(), Pos{0.1, 0, 0}, tool, false), 0);
    const auto pose = doubles(lastCall("MotionControl.moveLine").at("pose"));
    EXPECT_NEAR(pose[0], 1.0, 1e-9);
    EXPECT_NEAR(pose[1], 1.1, 1e-9);
    EXPECT_NEAR(pose[2], 0.0, 1e-9);
    // The orientation kept is the one in the base frame; the frame's quarter turn is not added to
    // the 0.4.
    EXPECT_NEAR(pose[5], 0.4, 1e-9);
}

}  // namespace
