// Jogs in joint, base, tool and user frames, teach stop, stops and fast
// stops, and control of the runtime program.

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

#include "legacy_fixture.h"
#include "zorv_sdk/math/robot_math.h"

namespace {

using namespace legacy_test;

constexpr double kPi = kovo::robot_math::kPi;

std::vector<double> doubles(const json &value)
{
    return value.get<std::vector<double>>();
}

class LegacyTeachTest : public LegacyTest
{
protected:
    void SetUp() override
    {
        LegacyTest::SetUp();
        login();
        JointVelcAccParam velc{{0.1, 0.2, 0.3, 0.4, 0.5, 0.6}};
        ASSERT_EQ(service.robotServiceSetGlobalMoveJointMaxVelc(velc), 0);
        service.robotServiceSetGlobalMoveEndMaxLineAcc(0.7);
        service.robotServiceSetGlobalMoveEndMaxLineVelc(0.25);
        service.robotServiceSetGlobalMoveEndMaxAngleAcc(1.5);
        service.robotServiceSetGlobalMoveEndMaxAngleVelc(0.5);
    }

    json last(const std::string &name)
    {
        const auto all = calls(name);
        return all.empty() ? json() : all.back();
    }

    void teachIn(int type, int method = 0, const double (*sets)[6] = nullptr)
    {
        CoordCalibrateByJointAngleAndTool coord;
        ServiceInterface::initCoordCalibrateByJointAngleAndToolDataType(coord);
        coord.coordinateType = type;
        coord.calibrationMethod = method;
        if (sets)
            std::memcpy(coord.jointAngleSets, sets, sizeof(coord.jointAngleSets));
        ASSERT_EQ(service.robotServiceSetTeachCoordinateSystem(coord), 0);
    }
};

TEST_F(LegacyTeachTest, JointAndBaseJogs)
{
    EXPECT_EQ(service.robotServiceTeachStart(TEACH_JOINT3, false), 0);
    json call = last("MotionControl.speedJoint");
    EXPECT_EQ(doubles(call.at("qd")), (std::vector<double>{0, 0, -0.3, 0, 0, 0}));
    EXPECT_EQ(call.at("a"), 1.5);  // the end angle acceleration
    EXPECT_EQ(call.at("t"), 100.0);

    EXPECT_EQ(service.robotServiceTeachStart(TEACH_MOV_X, true), 0);
    call = last("MotionControl.speedLine");
    EXPECT_EQ(doubles(call.at("xd")), (std::vector<double>{0.25, 0, 0, 0, 0, 0}));
    EXPECT_EQ(call.at("a"), 0.7);
    EXPECT_EQ(call.at("t"), 100.0);
    EXPECT_EQ(service.robotServiceTeachStart(TEACH_ROT_Y, false), 0);
    EXPECT_EQ(doubles(last("MotionControl.speedLine").at("xd")), (std::vector<double>{0, 0, 0, 0, -0.5, 0}));

    // An unknown mode keeps the last kind and sends zeros.
    EXPECT_EQ(service.robotServiceTeachStart(static_cast<teach_mode>(0), true), 0);
    EXPECT_EQ(doubles(last("MotionControl.speedLine").at("xd")), std::vector<double>(6, 0.0));
    EXPECT_EQ(calls("MotionControl.speedLine").size(), 3u);
    service.robotServiceTeachStart(TEACH_JOINT1, true);
    EXPECT_EQ(service.robotServiceTeachStart(static_cast<teach_mode>(13), true), 0);
    EXPECT_EQ(doubles(last("MotionControl.speedJoint").at("qd")), std::vector<double>(6, 0.0));

    // The controller's answer passes unchanged.
    controller->rpc().once(method("MotionControl.speedJoint"), RpcReply::withResult(-7));
    EXPECT_EQ(service.robotServiceTeachStart(TEACH_JOINT2, true), -7);
}

TEST_F(LegacyTeachTest, JogsInTheToolFrame)
{
    teachIn(1);
    // Identity orientation: the rotation axis stays z.
    EXPECT_EQ(service.robotServiceTeachStart(TEACH_ROT_Z, true), 0);
    expectNear(doubles(last("MotionControl.speedLine").at("xd")), {0, 0, 0, 0, 0, 0.5}, 1e-12);

    // The tool turned a quarter about z: its y is the base's -x.
    controller->setJoints({0.3, 0.2, 0.1, 0, 0, kPi / 2});
    EXPECT_EQ(service.robotServiceTeachStart(TEACH_MOV_Y, true), 0);
    expectNear(doubles(last("MotionControl.speedLine").at("xd")), {-0.25, 0, 0, 0, 0, 0}, 1e-12);
    EXPECT_EQ(service.robotServiceTeachStart(TEACH_ROT_X, false), 0);
    expectNear(doubles(last("MotionControl.speedLine").at("xd")), {0, 0, 0, 0, -0.5, 0}, 1e-12);

    // Joint jogs are not turned.
    EXPECT_EQ(service.robotServiceTeachStart(TEACH_JOINT6, true), 0);
    EXPECT_EQ(doubles(last("MotionControl.speedJoint").at("qd")), (std::vector<double>{0, 0, 0, 0, 0, 0.6}));
}

TEST_F(LegacyTeachTest, JogsInAUserFrame)
{
    // The sets are taken as poses; methods 0 to 2 use them in the order
    // second, first, third. Origin (1, 1, 0), X towards +y: a quarter turn.
    const double sets[3][6] = {{1, 2, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}};
    teachIn(2, 0, sets);
    EXPECT_EQ(service.robotServiceTeachStart(TEACH_MOV_X, true), 0);
    expectNear(doubles(last("MotionControl.speedLine").at("xd")), {0, 0.25, 0, 0, 0, 0}, 1e-12);

    // Other methods take them in the given order. Method 4: X along the
    // normal of the three points.
    const double ordered[3][6] = {{1, 1, 0, 0, 0, 0}, {1, 2, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}};
    teachIn(2, 4, ordered);
    EXPECT_EQ(service.robotServiceTeachStart(TEACH_MOV_X, true), 0);
    expectNear(doubles(last("MotionControl.speedLine").at("xd")), {0, 0, 0.25, 0, 0, 0}, 1e-12);

    // A frame that cannot be calibrated does not turn.
    const double line[3][6] = {{0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}};
    teachIn(2, 0, line);
    EXPECT_EQ(service.robotServiceTeachStart(TEACH_MOV_Y, true), 0);
    expectNear(doubles(last("MotionControl.speedLine").at("xd")), {0, 0.25, 0, 0, 0, 0}, 1e-12);
}

TEST_F(LegacyTeachTest, StopsByTheKindOfTheLastMove)
{
    service.robotServiceTeachStart(TEACH_MOV_Z, true);
    EXPECT_EQ(service.robotServiceTeachStop(), 0);
    json stop = last("MotionControl.stopLine");
    EXPECT_EQ(stop.at("acc"), 0.7);
    EXPECT_EQ(stop.at("acc_rot"), 0.0);

    const double q[6] = {};
    service.robotServiceJointMove(q, false);
    EXPECT_EQ(service.robotServiceTeachStop(), 0);
    EXPECT_EQ(last("MotionControl.stopJoint").at("acc"), 1.5);

    // No program: the stops stop the motion.
    EXPECT_EQ(service.robotMoveStop(), 0);
    EXPECT_EQ(calls("MotionControl.stopJoint").size(), 2u);
    service.robotServiceLineMove(q, false);
    EXPECT_EQ(service.robotMoveFastStop(), 0);
    EXPECT_EQ(calls("MotionControl.stopLine").size(), 2u);
    EXPECT_TRUE(controller->calls("RuntimeMachine.abort").empty());

    // A running program is aborted (fast) or stopped instead.
    controller->rpc().on("RuntimeMachine.getStatus", RpcReply::withResult("Running"));
    controller->rpc().once("RuntimeMachine.abort", RpcReply::withResult(4));
    EXPECT_EQ(service.robotMoveFastStop(), 4);
    EXPECT_EQ(service.robotMoveStop(), 0);
    EXPECT_EQ(controller->calls("RuntimeMachine.abort").size(), 1u);
    EXPECT_EQ(controller->calls("RuntimeMachine.stop").size(), 1u);
    EXPECT_EQ(calls("MotionControl.stopLine").size(), 2u);
}

TEST_F(LegacyTeachTest, ProgramControl)
{
    controller->rpc().once("RuntimeMachine.pause", RpcReply::withResult(3));
    EXPECT_EQ(service.rootServiceRobotMoveControl(RobotMovePause), 3);
    EXPECT_EQ(service.rootServiceRobotMoveControl(RobotMoveStop), 0);
    EXPECT_EQ(service.rootServiceRobotMoveControl(RobotMoveContinue), 0);
    EXPECT_EQ(controller->calls("RuntimeMachine.stop").size(), 1u);
    EXPECT_EQ(controller->calls("RuntimeMachine.resume").size(), 1u);
    const size_t before = controller->methods().size();
    EXPECT_EQ(service.rootServiceRobotMoveControl(static_cast<RobotMoveControlCommand>(3)), 10002);
    EXPECT_EQ(controller->methods().size(), before);  // nothing sent

    controller->rpc().once("RuntimeMachine.stop", RpcReply::withError(-32000, "x"));
    EXPECT_EQ(service.rootServiceRobotMoveControl(RobotMoveStop), 10008);
}

TEST_F(LegacyTeachTest, FastStopEndsAWaitInAnotherThread)
{
    controller->setMotionPolls(-1);  // a motion that never ends
    std::atomic<int> result{-100};
    std::thread mover([&] {
        const double q[6] = {0.1, 0, 0, 0, 0, 0};
        result = service.robotServiceJointMove(q, true);
    });
    // Once the wait has seen the motion, stop it.
    ASSERT_TRUE(zorv_test::eventually([&] { return calls("MotionControl.getExecId").size() >= 3; }));
    EXPECT_EQ(service.robotMoveFastStop(), 0);
    mover.join();
    EXPECT_EQ(result, 0);
}

}  // namespace
