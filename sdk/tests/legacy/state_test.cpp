// Payload and tool parameters, work mode, collision class, and the legacy
// state records filled from the controller's answers.

#include <cmath>
#include <cstring>

#include "legacy_fixture.h"
#include "zorv_sdk/math/robot_math.h"

namespace {

using namespace legacy_test;

// Turns a JSON array into a vector of doubles, so it can be compared with a plain list or handed
// to expectNear.
std::vector<double> doubles(const json &value)
{
    return value.get<std::vector<double>>();
}

using LegacyStateTest = LoggedInTest;

TEST_F(LegacyStateTest, PayloadAndTool)
{
    ToolDynamicsParam payload{};
    payload.payloadCentreX = 0.01;
    payload.payloadCentreY = 0.02;
    payload.payloadCentreZ = 0.03;
    payload.payloadMass = 2.5;
    for (int i = 0; i < 6; ++i)
        payload.toolInertia.inertia[i] = i + 1;
    // The controller's answer 8 is handed back unchanged. A nonzero result here does not undo the
    // storing, which the comparison with the last payload further down depends on.
    controller->rpc().once(method("RobotConfig.setPayload"), RpcReply::withResult(8));
    EXPECT_EQ(service.robotServiceSetToolDynamicsParam(payload), 8);  // stored all the same
    const json sent = calls("RobotConfig.setPayload").at(0);
    EXPECT_EQ(doubles(sent.at("cog")), (std::vector<double>{0.01, 0.02, 0.03}));
    EXPECT_EQ(doubles(sent.at("inertia")), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    // Removing the payload goes through a different controller method, setToolInertial, with zero
    // mass and six zero inertia values. It leaves the stored payload alone, so reading afterwards
    // gives the earlier one.
    EXPECT_EQ(service.robotServiceSetNoneToolDynamicsParam(), 0);
    const json none = calls("RobotConfig.setToolInertial").at(0);
    EXPECT_EQ(none.at("m"), 0.0);
    EXPECT_EQ(doubles(none.at("inertial")), std::vector<double>(6, 0.0));
    ToolDynamicsParam read{};
    EXPECT_EQ(service.robotServiceGetToolDynamicsParam(read), 0);
    EXPECT_EQ(std::memcmp(&read, &payload, sizeof(read)), 0);  // the last payload, not zeros

    // A quarter turn about z, with the scalar part first: half of 90 degrees is 45, and its cosine
    // and sine are both sqrt(0.5). The controller gets position and angles in one list, so this
    // becomes 0, 0, 0.2, 0, 0, pi/2.
    const ToolInEndDesc tool{{0, 0, 0.2}, {std::sqrt(0.5), 0, 0, std::sqrt(0.5)}};
    EXPECT_EQ(service.robotServiceSetToolKinematicsParam(tool), 0);
    expectNear(doubles(calls("RobotConfig.setTcpOffset").back().at("offset")), {0, 0, 0.2, 0, 0, kovo::robot_math::kPi / 2},
               1e-12);
    // Sends six zeros to the controller but does not touch the stored tool, so the read below
    // still finds 0.2 for z. What the getter returns can differ from what the controller has in
    // force.
    EXPECT_EQ(service.robotServiceSetNoneToolKinematicsParam(), 0);
    EXPECT_EQ(doubles(calls("RobotConfig.setTcpOffset").back().at("offset")), std::vector<double>(6, 0.0));
    ToolInEndDesc readTool{};
    EXPECT_EQ(service.robotServiceGetToolKinematicsParam(readTool), 0);
    EXPECT_EQ(readTool.position.z, 0.2);

    // The offset counts when the controller reports it finished: seven looks.
    controller->rpc().on("RuntimeMachine.getExecutionStatus", RpcReply::withResult({"setTcpOffset", "RUNNING"}));
    // The sets above may already have asked for the status, so the seven looks are counted as a
    // difference.
    const size_t before = controller->calls("RuntimeMachine.getExecutionStatus").size();
    EXPECT_EQ(service.robotServiceSetToolKinematicsParam(tool), -1);
    EXPECT_EQ(controller->calls("RuntimeMachine.getExecutionStatus").size() - before, 7u);
    // FINISHED is not enough by itself. The name must be setTcpOffset too, or the end of some
    // other command would be taken for the end of this one.
    controller->rpc().on("RuntimeMachine.getExecutionStatus", RpcReply::withResult({"moveLine", "FINISHED"}));
    EXPECT_EQ(service.robotServiceSetToolKinematicsParam(tool), -1);
}

TEST_F(LegacyStateTest, WorkModeAndCollision)
{
    // Starts as the opposite of the expected mode, so the check fails if the call writes nothing.
    RobotWorkMode mode = RobotModeReal;
    answer("RobotManage.isSimulationEnabled", true);
    EXPECT_EQ(service.robotServiceGetRobotWorkMode(mode), 0);
    EXPECT_EQ(mode, RobotModeSimulator);
    // The mode is sent as a yes or no for simulation: real gives false and simulator gives true.
    EXPECT_EQ(service.robotServiceSetRobotWorkMode(RobotModeReal), 0);
    EXPECT_EQ(calls("RobotManage.setSim").back().at("enable"), false);
    EXPECT_EQ(service.robotServiceSetRobotWorkMode(RobotModeSimulator), 0);
    EXPECT_EQ(calls("RobotManage.setSim").back().at("enable"), true);
    // A value outside the two modes is answered with 0 but sends nothing, so the list stays at two
    // entries. Success here does not prove that the mode changed.
    EXPECT_EQ(service.robotServiceSetRobotWorkMode(static_cast<RobotWorkMode>(2)), 0);
    EXPECT_EQ(calls("RobotManage.setSim").size(), 2u);

    int level = 0;
    EXPECT_EQ(service.robotServiceGetRobotCollisionCurrentService(level), 0);
    EXPECT_EQ(level, 6);
    // The stop type request decides the result: its answer 3 is returned, although the level
    // request was made as well.
    controller->rpc().once(method("RobotConfig.setCollisionStopType"), RpcReply::withResult(3));
    EXPECT_EQ(service.robotServiceSetRobotCollisionClass(9, CollisionModeStopType2), 3);
    EXPECT_EQ(calls("RobotConfig.setCollisionLevel").back().at("level"), 9);
    EXPECT_EQ(calls("RobotConfig.setCollisionStopType").back().at("type"), 2);
    EXPECT_EQ(service.robotServiceSetRobotCollisionClass(9, CollisionModeStopType1), 0);
    EXPECT_EQ(calls("RobotConfig.setCollisionStopType").back().at("type"), 1);
    const size_t levels = calls("RobotConfig.setCollisionLevel").size();
    // The two-argument form checks the level before sending. 32 and -1 both give 10001 and the
    // number of level requests does not move, while 9 above was accepted.
    EXPECT_EQ(service.robotServiceSetRobotCollisionClass(32, CollisionModeStopType2), 10001);
    EXPECT_EQ(service.robotServiceSetRobotCollisionClass(-1, CollisionModeStopType2), 10001);
    EXPECT_EQ(calls("RobotConfig.setCollisionLevel").size(), levels);
    EXPECT_EQ(service.robotServiceSetRobotCollisionClass(32), 0);  // the one-argument form takes any level
    EXPECT_EQ(calls("RobotConfig.setCollisionLevel").back().at("level"), 32);

    // The answer to the unlock request is passed straight back as the result.
    controller->rpc().once(method("RobotManage.setUnlockProtectiveStop"), RpcReply::withResult(2));
    EXPECT_EQ(service.robotServiceCollisionRecover(), 2);
}

TEST_F(LegacyStateTest, DeviceInformation)
{
    answer("RobotState.getJointFirmwareVersions", {1001, 1002, 1003, 1004, 1005, 1006});
    // The last version has nine digits, more than its text field can hold, to show what happens on
    // overflow.
    answer("RobotState.getJointHardwareVersions", {21, 22, 23, 24, 25, 123456789});
    answer("RobotState.getToolFirmwareVersion", 77);
    answer("RobotState.getToolHardwareVersion", 7);
    RobotDevInfo info;
    // With no zero bytes in the record beforehand, the text checks below pass only if the call
    // writes the terminators itself.
    std::memset(&info, 0x5a, sizeof(info));
    EXPECT_EQ(service.robotServiceGetRobotDevInfoService(info), 0);
    EXPECT_EQ(info.infoType, 0);
    EXPECT_STREQ(info.numberText, "0");
    EXPECT_STREQ(info.jointVersions[0].firmwareVersion, "1001");
    EXPECT_STREQ(info.jointVersions[4].hardwareVersion, "25");
    // Seven digits and the terminator are kept, so an overlong version loses its end but stays a
    // valid string and does not run into the next field.
    EXPECT_STREQ(info.jointVersions[5].hardwareVersion, "1234567");  // cut to the field
    EXPECT_STREQ(info.toolVersion.firmwareVersion, "77");
    EXPECT_STREQ(info.toolVersion.hardwareVersion, "7");
    EXPECT_EQ(info.reserved[0], 0x5a);  // not written
}

TEST_F(LegacyStateTest, IoConfiguration)
{
    PACKED config;
    std::memset(&config, 0x5a, sizeof(config));
    EXPECT_EQ(service.robotServiceGetRobotIoConfigService(config), 0);
    // The wiring mode is looked up as a named hardware parameter, so this exact name is part of
    // what the controller must understand.
    EXPECT_EQ(calls("RobotConfig.getHardwareCustomParameters").at(0).at("param"), "ifacebrd_func.io_mode");
    EXPECT_EQ(config.ioMode, 0);
    EXPECT_EQ(config.digitalInputCount, 8);
    EXPECT_EQ(config.digitalOutputCount, 8);
    EXPECT_EQ(config.analogInputCount, 2);
    EXPECT_EQ(config.analogOutputCount, 4);
    EXPECT_EQ(config.reserved[0], 0x5a);

    // The text NPN gives mode 1, while the standing answer used in the first call gave 0.
    answer("RobotConfig.getHardwareCustomParameters", "NPN");
    EXPECT_EQ(service.robotServiceGetRobotIoConfigService(config), 0);
    EXPECT_EQ(config.ioMode, 1);
    answer("RobotConfig.getHardwareCustomParameters", "npn");  // the comparison is exact
    // 9 is neither of the two modes, so finding it again after the failure shows that an unknown
    // text leaves the old mode in place.
    config.ioMode = 9;
    EXPECT_EQ(service.robotServiceGetRobotIoConfigService(config), 10001);
    EXPECT_EQ(config.ioMode, 9);
}

TEST_F(LegacyStateTest, ProgramStateTable)
{
    // Seven controller states fold into three. The ones in between are the easy ones to get wrong:
    // Pausing and Retracting still count as running, Stopping counts as paused, and Aborting
    // counts as stopped.
    const std::pair<const char *, RobotState> rows[] = {
        {"Running", RobotRunning}, {"Retracting", RobotRunning}, {"Pausing", RobotRunning},
        {"Paused", RobotPaused},   {"Stopping", RobotPaused},     {"Stopped", RobotStopped},
        {"Aborting", RobotStopped},
    };
    for (const auto &row : rows) {
        controller->rpc().on("RuntimeMachine.getStatus", RpcReply::withResult(row.first));
        // Set to a value that no row expects, so a call that returns 0 without writing the state
        // is caught in each round.
        RobotState state = static_cast<RobotState>(-1);
        EXPECT_EQ(service.robotServiceGetRobotCurrentState(state), 0);
        EXPECT_EQ(state, row.second) << row.first;
    }
}

TEST_F(LegacyStateTest, SmallQueries)
{
    bool flag = false;
    EXPECT_EQ(service.robotServiceGetMacCommunicationStatus(flag), 0);
    EXPECT_TRUE(flag);
    EXPECT_EQ(service.robotServiceGetIsRealRobotExist(flag), 0);
    EXPECT_TRUE(flag);
    // Only the flag tells that no robot is there. The call itself still answers 0, so callers have
    // to look at both.
    answer("RobotState.getRobotModeType", "Disconnected");
    EXPECT_EQ(service.robotServiceGetIsRealRobotExist(flag), 0);
    EXPECT_FALSE(flag);

    // The joint range is kept here; joint 6 turning -180..180 sets the flag.
    EXPECT_EQ(service.robotServiceGetJoint6Rotate360EnableFlag(flag), 0);
    EXPECT_FALSE(flag);
    JointRangeOfMotion range;
    std::memset(&range, 0, sizeof(range));
    // Set to true here so that the later read, which starts from false, can show that the getter
    // leaves this field out.
    range.enable = true;
    // Gives each joint its own range, so mixed-up joints show: index 2 gets -1 - 2 = -3 up to 1 +
    // 2 = 3. Index 5 is then replaced by the full turn.
    for (int i = 0; i < 6; ++i)
        range.range[i] = {-1.0 - i, 1.0 + i};
    range.range[5] = {-180.0, 180.0};
    EXPECT_EQ(service.robotServiceSetJointRangeOfMotion(range), 0);
    EXPECT_EQ(service.robotServiceGetJoint6Rotate360EnableFlag(flag), 0);
    EXPECT_TRUE(flag);
    // Narrowing just the upper end to 90 clears the flag, so both ends have to match. The flag
    // follows the range set last and does not stay on once it has been true.
    range.range[5].maxValue = 90.0;
    service.robotServiceSetJointRangeOfMotion(range);
    EXPECT_EQ(service.robotServiceGetJoint6Rotate360EnableFlag(flag), 0);
    EXPECT_FALSE(flag);
    range.range[5].maxValue = 180.0;
    service.robotServiceSetJointRangeOfMotion(range);
    JointRangeOfMotion read;
    std::memset(&read, 0, sizeof(read));
    EXPECT_EQ(service.robotServiceGetJointRangeOfMotion(read), 0);
    EXPECT_FALSE(read.enable);  // not written
    EXPECT_EQ(read.range[2].minValue, -3.0);
    EXPECT_EQ(read.range[2].maxValue, 3.0);

    // The two lists are paired by joint: index 4 takes -5 from the minimums and 5 from the
    // maximums.
    answer("RobotConfig.getJointMinPositions", {-1, -2, -3, -4, -5, -6});
    answer("RobotConfig.getJointMaxPositions", {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(service.robotServiceGetJointPositionLimit(read), 0);
    EXPECT_EQ(read.range[4].minValue, -5.0);
    EXPECT_EQ(read.range[4].maxValue, 5.0);

    controller->setJoints({0.1, 0.2, 0.3, 0.4, 0.5, 0.6});
    JointParam joints{};
    EXPECT_EQ(service.robotServiceGetJointAngleInfo(joints), 0);
    EXPECT_EQ(joints.jointAngles[5], 0.6);
    answer("RobotState.getTcpForceSensors", {1, 2, 3, 4, 5, 6});
    ForceSensorData force{};
    EXPECT_EQ(service.robotServerGetToolForceSensorData(force), 0);
    EXPECT_EQ(force.values[3], 4.0);
}

TEST_F(LegacyStateTest, JointStatusWithoutConversions)
{
    // Values of both signs show that the fraction is dropped toward zero: 1.9 gives 1 and -1.9
    // gives -1, not -2.
    answer("RobotState.getJointCurrents", {1.9, -1.9, 0, 0, 0, 0});
    answer("RobotState.getJointSpeeds", {2.7, 0, 0, 0, 0, 0});
    answer("RobotState.getJointVoltages", {48.5, 0, 0, 0, 0, 0});
    answer("RobotState.getJointTemperatures", {30.25, 0, 0, 0, 0, 0});
    answer("RobotState.getJointTargetCurrents", {-0.5, 0, 0, 0, 0, 0});
    answer("RobotState.getJointTargetSpeeds", {0.25, 0, 0, 0, 0, 0});
    answer("RobotState.getJointTargetPositions", {0.75, 0, 0, 0, 0, 0});
    controller->setJoints({0.5, 0, 0, 0, 0, 0});
    JointStatus status[6];
    std::memset(status, 0, sizeof(status));
    status[0].errorCode = 12;
    EXPECT_EQ(service.robotServiceGetRobotJointStatus(status, 6), 0);
    EXPECT_EQ(copyOf(status[0].current), 1);  // amperes, truncated
    EXPECT_EQ(copyOf(status[1].current), -1);
    // The measured speed is a whole number, 2.7 becoming 2, but the target speed below keeps its
    // fraction as 0.25. Code that compares the two must allow for this.
    EXPECT_EQ(copyOf(status[0].speed), 2);
    EXPECT_EQ(copyOf(status[0].position), 0.5F);
    EXPECT_EQ(copyOf(status[0].voltage), 48.5F);
    EXPECT_EQ(copyOf(status[0].temperature), 30.25F);
    // -0.5 is cut to 0, so a small target current cannot be told from none.
    EXPECT_EQ(copyOf(status[0].targetCurrent), 0);
    EXPECT_EQ(copyOf(status[0].targetSpeed), 0.25F);
    EXPECT_EQ(copyOf(status[0].targetPosition), 0.75F);
    EXPECT_EQ(copyOf(status[0].errorCode), 12);  // untouched

    const size_t before = controller->methods().size();
    // A count of zero still costs the full round of queries, unlike the joint common data call,
    // which sends nothing in that case. A null array is refused with -1 before the first query.
    EXPECT_EQ(service.robotServiceGetRobotJointStatus(status, 0), 0);
    EXPECT_EQ(controller->methods().size(), before + 8);  // eight queries, nothing written
    EXPECT_EQ(service.robotServiceGetRobotJointStatus(nullptr, 6), -1);
    EXPECT_EQ(controller->methods().size(), before + 8);
}

TEST_F(LegacyStateTest, Diagnosis)
{
    answer("RobotState.getRobotCurrent", 2.5);
    answer("RobotState.getRobotVoltage", 48.0);
    // The box temperature is cut to a whole number, 41.9 to 41, while the arm's current and
    // voltage keep their fractions.
    answer("RobotState.getControlBoxTemperature", 41.9);
    answer("RobotManage.isFreedriveEnabled", true);
    // The first two flags follow the robot mode and the last two follow the safety mode. Running
    // and BackDrive mean powered with brakes released, Idle and PowerOn mean powered with brakes
    // on, and PowerOff and Error mean neither. A safety mode of Fault raises neither stop flag.
    const struct
    {
        const char *mode;
        const char *safety;
        int powered, released, robotStop, systemStop;
    } rows[] = {
        {"Running", "Normal", 1, 1, 0, 0},     {"BackDrive", "RobotEmergencyStop", 1, 1, 1, 0},
        {"Idle", "SystemEmergencyStop", 1, 0, 0, 1}, {"PowerOn", "Normal", 1, 0, 0, 0},
        {"PowerOff", "Fault", 0, 0, 0, 0},     {"Error", "Normal", 0, 0, 0, 0},
    };
    for (const auto &row : rows) {
        answer("RobotState.getRobotModeType", row.mode);
        answer("RobotState.getSafetyModeType", row.safety);
        RobotDiagnosis d;
        // Refilled in each round with a byte that is neither 0 nor 1, so each flag must really be
        // written and nothing carries over from the row before.
        std::memset(&d, 0x77, sizeof(d));
        EXPECT_EQ(service.robotServiceGetRobotDiagnosisInfo(d), 0);
        EXPECT_EQ(d.armPowered, row.powered) << row.mode;
        EXPECT_EQ(d.brakeReleased, row.released) << row.mode;
        EXPECT_EQ(d.robotEmergencyStop, row.robotStop) << row.safety;
        EXPECT_EQ(d.systemEmergencyStop, row.systemStop) << row.safety;
        EXPECT_EQ(copyOf(d.robotCurrent), 2.5F);
        EXPECT_EQ(copyOf(d.robotVoltage), 48.0F);
        EXPECT_EQ(d.controlBoxTemperature, 41);
        EXPECT_EQ(d.freeDriveEnabled, 1);
        EXPECT_EQ(d.reserved1, 0x77);  // not written
    }
}

TEST_F(LegacyStateTest, ProgramCommandsAndCompatibility)
{
    // With argument 1 the pause request goes out and its answer, 5, is returned as it is.
    controller->rpc().once("RuntimeMachine.pause", RpcReply::withResult(5));
    EXPECT_EQ(service.robotServiceSetRobotVrixPause(1), 5);
    EXPECT_EQ(service.robotServiceSetRobotVrixPause(2), 0);
    // Argument 2 reverses the meaning of the call. After the two calls with 2 there is one start
    // on record and no stop, in spite of the method's name.
    EXPECT_EQ(service.robotServiceSetRobotVrixStop(2), 0);
    EXPECT_EQ(controller->calls("RuntimeMachine.start").size(), 1u);
    EXPECT_EQ(controller->calls("RuntimeMachine.stop").size(), 0u);
    // Argument 1 is the one that really stops the program: the stop count goes from 0 to 1 while
    // the start count stays at 1.
    EXPECT_EQ(service.robotServiceSetRobotVrixStop(1), 0);
    EXPECT_EQ(controller->calls("RuntimeMachine.resume").size(), 1u);
    EXPECT_EQ(controller->calls("RuntimeMachine.start").size(), 1u);
    EXPECT_EQ(controller->calls("RuntimeMachine.stop").size(), 1u);

    // None of the calls from here to the end of the test may reach the controller, and the last
    // line compares against this total.
    const size_t before = controller->methods().size();
    // Arguments other than 1 and 2 are refused with -1, shown with a value below the pair and one
    // above it.
    EXPECT_EQ(service.robotServiceSetRobotVrixPause(0), -1);
    EXPECT_EQ(service.robotServiceSetRobotVrixStop(3), -1);
    RobotGravityComponent gravity{{1, 2, 3}};
    // The record keeps its earlier content, here 3 in the last place, so a caller must check for
    // 30000 before using it.
    EXPECT_EQ(service.robotServiceGetRobotGravityComponent(gravity), 30000);
    EXPECT_EQ(gravity.values[2], 3.0);
    EXPECT_EQ(service.robotServiceSetEnableForceTeachWhenProjectIsRunning(true), 30000);
    EXPECT_EQ(service.robotServiceJointPosRecover(true), 30000);
    EXPECT_EQ(service.robotServiceSetRobotAtOriginPose(), 30000);
    // This call and the six after it answer 0 although no request goes out. The result cannot be
    // used to tell whether the controller did anything.
    EXPECT_EQ(service.robotServiceSetRobotMaxACC(5), 0);
    EXPECT_EQ(service.robotServiceSetRobotProjectStartup(), 0);
    EXPECT_EQ(service.robotServiceSetRobotProjectStop(), 0);
    EXPECT_EQ(service.robotServiceSetRobotVrixError(nullptr, 0), 0);
    EXPECT_EQ(service.robotServiceClearSystemEmergencyStop(1), 0);
    EXPECT_EQ(service.robotServiceClearReducedModeError(1), 0);
    EXPECT_EQ(service.robotServiceRobotSafetyguardResetSucc(1), 0);
    // These two return a bool, not a code, so false is their way of saying that the mode was not
    // changed.
    EXPECT_FALSE(service.robotServiceEnterRobotReduceMode());
    EXPECT_FALSE(service.robotServiceExitRobotReduceMode());
    EXPECT_EQ(controller->methods().size(), before);
}

}  // namespace
