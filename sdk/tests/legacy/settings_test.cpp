// Joint data, speed settings, cached records, versions, the two clients, and
// every operation the SDK no longer supports (one table).

#include <cmath>
#include <cstring>
#include <functional>

#include "legacy_fixture.h"
#include "zorv_sdk/rpc/rpc_client.h"
#include "zorv_sdk/rtde/rtde_client.h"

namespace {

using namespace legacy_test;
using kovo::common_interface::ZorvException;

using LegacySettingsTest = LoggedInTest;

// The call drops each value's fraction toward zero, with no scaling, and answers 30000 even when
// all its queries succeed. That code therefore does not mean the records are empty, and a caller
// must not discard them on seeing it.
TEST_F(LegacySettingsTest, JointCommonDataTruncatedWithoutUnits)
{
    answer("RobotState.getJointCurrents", {1.9, -2.7, 0, 0, 0, 0});
    answer("RobotState.getJointTemperatures", {35.8, 36.1, 0, 0, 0, 0});
    answer("RobotState.getJointServoMode", {"Position", "Torque", "Open", "Open", "Open", "Open"});
    answer("RobotState.getJointTargetCurrents", {0.5, 0, 0, 0, 0, 0});
    answer("RobotState.getJointTargetSpeeds", {3.9, 0, 0, 0, 0, 0});
    answer("RobotState.getJointTargetPositions", {-0.7, 1.2, 0, 0, 0, 0});
    answer("RobotConfig.getJointMaxSpeeds", {3.14, 3.14, 0, 0, 0, 0});
    answer("RobotConfig.getJointMaxAccelerations", {12.5, 0, 0, 0, 0, 0});
    answer("RobotConfig.getJointMinPositions", {-6.28, 0, 0, 0, 0, 0});
    answer("RobotConfig.getJointMaxPositions", {6.28, 0, 0, 0, 0, 0});
    JointCommonData data[2];
    // Fills both records with a byte that is not zero, so bytes the call leaves alone can be told
    // from bytes it sets to zero. The checks on the reserved fields rest on this.
    std::memset(data, 0x5a, sizeof(data));
    EXPECT_EQ(service.robotServiceGetJointCommonData(data, 2), 30000);
    EXPECT_EQ(copyOf(data[0].current), 1);
    // -2.7 becomes -2. Rounding down or to the nearest whole number would give -3.
    EXPECT_EQ(copyOf(data[1].current), -2);
    EXPECT_EQ(copyOf(data[0].temperature), 35);
    // The mode texts become numbers: "Position" gives 3 and "Torque" gives 4.
    EXPECT_EQ(copyOf(data[0].servoMode), 3);
    EXPECT_EQ(copyOf(data[1].servoMode), 4);
    EXPECT_EQ(copyOf(data[0].targetCurrent), 0);
    EXPECT_EQ(copyOf(data[0].targetSpeed), 3);
    // Positions lose their fraction too, so -0.7 reads as 0 and 1.2 as 1.
    EXPECT_EQ(copyOf(data[0].targetPosition), 0);
    EXPECT_EQ(copyOf(data[1].targetPosition), 1);
    EXPECT_EQ(copyOf(data[0].maxSpeed), 3);
    EXPECT_EQ(copyOf(data[0].maxAcceleration), 12);
    EXPECT_EQ(copyOf(data[0].minPosition), -6);
    EXPECT_EQ(copyOf(data[0].maxPosition), 6);
    EXPECT_EQ(data[0].reserved1[0], 0x5a);  // unnamed bytes untouched
    EXPECT_EQ(data[0].reserved3[23], 0x5a);
    // Every list asked anew for every joint.
    EXPECT_EQ(calls("RobotState.getJointCurrents").size(), 2u);
    EXPECT_EQ(calls("RobotConfig.getJointMaxPositions").size(), 2u);

    // The request total is taken first to show that the next two calls reach no controller method.
    // A count of zero still gives the usual 30000, while a null array gives -1.
    const size_t requests = controller->methods().size();
    EXPECT_EQ(service.robotServiceGetJointCommonData(data, 0), 30000);
    EXPECT_EQ(service.robotServiceGetJointCommonData(nullptr, 2), -1);
    EXPECT_EQ(controller->methods().size(), requests);

    // A failure keeps the records filled before it.
    std::memset(data, 0, sizeof(data));
    // Queued answers are used up in order. The first record gets 6.28 as its upper limit, and the
    // same query for the second record gets the error.
    controller->rpc().once(method("RobotConfig.getJointMaxPositions"), RpcReply::withResult({6.28, 0, 0, 0, 0, 0}));
    controller->rpc().once(method("RobotConfig.getJointMaxPositions"), RpcReply::withError(-32000, "x"));
    EXPECT_EQ(service.robotServiceGetJointCommonData(data, 2), 10008);
    EXPECT_EQ(copyOf(data[0].maxPosition), 6);
    // The array was cleared before this call, so -2 shows that the second record was partly filled
    // before its last query failed. After 10008 a record can hold a mix of new and old fields.
    EXPECT_EQ(copyOf(data[1].current), -2);
}

TEST_F(LegacySettingsTest, ForceAndSpeed)
{
    answer("RobotState.getTcpForceSensors", {1, 2, 3, 4, 5, 6});
    double forces[6] = {};
    EXPECT_EQ(service.robotServiceGetRealtimeForceData(forces), 0);
    EXPECT_EQ(vec(forces), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    // A controller error leaves this call as an exception. The joint data call above turns the
    // same kind of error into the code 10008, so callers need a different guard for each.
    controller->rpc().once(method("RobotState.getTcpForceSensors"), RpcReply::withError(-32000, "x"));
    EXPECT_THROW(service.robotServiceGetRealtimeForceData(forces), ZorvException);

    EXPECT_EQ(service.robotServiceScriptRunSetSpeedLimitPercent(50), 0);
    // The percentage is divided by 100 on its way to the controller, so 50 is sent as 0.5.
    EXPECT_EQ(calls("MotionControl.setSpeedFraction").back().at("fraction"), 0.5);

    // Regulated speed: the first joint's speed over the reference.
    EXPECT_EQ(service.robotServiceEnableRegulateSpeedMode(false), 0);
    EXPECT_TRUE(calls("RobotState.getJointSpeeds").empty());
    RegulateSpeedModeParamConfig_t param;
    std::memset(&param, 0, sizeof(param));
    param.speedReference = 2.0;
    // The reference has to be stored before the mode is switched on, because switching on divides
    // by it.
    EXPECT_EQ(service.robotServiceSetRegulateSpeedModeParam(param), 0);
    // Only the first value may count. 1.0 over the reference 2.0 gives the fraction 0.5, and the
    // nines would give 4.5 if another joint were used.
    answer("RobotState.getJointSpeeds", {1.0, 9, 9, 9, 9, 9});
    EXPECT_EQ(service.robotServiceEnableRegulateSpeedMode(true), 0);
    EXPECT_EQ(calls("MotionControl.setSpeedFraction").back().at("fraction"), 0.5);
    answer("RobotState.getJointSpeeds", {2.5, 0, 0, 0, 0, 0});
    // 2.5 over 2.0 is 1.25, more than full speed, so the call answers 10002. The list stays at two
    // entries: one from the 50 percent call and one from the accepted ratio.
    EXPECT_EQ(service.robotServiceEnableRegulateSpeedMode(true), 10002);
    EXPECT_EQ(calls("MotionControl.setSpeedFraction").size(), 2u);
    // Without a reference there is no fraction.
    param.speedReference = 0.0;
    service.robotServiceSetRegulateSpeedModeParam(param);
    // With speed and reference both zero the ratio would be 0/0, which is not a number. It must be
    // refused like a ratio above 1, with nothing sent.
    answer("RobotState.getJointSpeeds", {0, 0, 0, 0, 0, 0});
    EXPECT_EQ(service.robotServiceEnableRegulateSpeedMode(true), 10002);
    EXPECT_EQ(calls("MotionControl.setSpeedFraction").size(), 2u);
}

// Set then get of a cached record, and its state before the set.
template <class Record>
void roundTrip(std::function<int(const Record &)> set, std::function<int(Record &)> get, int setResult)
{
    // Starts from 0x33 in every byte, so a getter that wrote nothing, or just some of the fields,
    // would fail the comparison with zeros. Before the first set the record must read as all
    // zeros.
    Record before;
    std::memset(&before, 0x33, sizeof(before));
    EXPECT_EQ(get(before), 0);
    Record zero;
    std::memset(&zero, 0, sizeof(zero));
    EXPECT_EQ(std::memcmp(&before, &zero, sizeof(zero)), 0);
    Record value;
    // Gives neighbouring bytes different values: 1, 8, 15 and so on, wrapping at 256, so byte 37
    // holds 260 - 256 = 4. Because 7 is odd the pattern repeats only after 256 bytes, and a
    // shifted or dropped field shows up in the comparison.
    for (size_t i = 0; i < sizeof(value); ++i)
        reinterpret_cast<unsigned char *>(&value)[i] = static_cast<unsigned char>(i * 7 + 1);
    // The expected code is a parameter because a setter may answer something other than 0 and
    // still keep the record. The read that follows has to match either way.
    EXPECT_EQ(set(value), setResult);
    Record read;
    EXPECT_EQ(get(read), 0);
    EXPECT_EQ(std::memcmp(&read, &value, sizeof(value)), 0);
}

// Uses a plain interface with no login, so setting and reading these records must work without a
// controller session.
TEST(LegacySettings, CachedRecordsAreKeptWhole)
{
    ServiceInterface s;
    // The record type is spelled out because the compiler cannot deduce it from lambdas passed as
    // std::function. The getter takes an extra number, 3 here, which the setter has no counterpart
    // for, and the stored record still comes back.
    roundTrip<RobotRecongnitionParam>(
        [&](const RobotRecongnitionParam &r) { return s.robotServiceSetRobotRecognitionParam(r); },
        [&](RobotRecongnitionParam &r) { return s.robotServiceGetRobotRecognitionParam(3, r); }, 0);
    roundTrip<SeamTracking>([&](const SeamTracking &r) { return s.robotServiceSetSeamTrackingParameters(r); },
                            [&](SeamTracking &r) { return s.robotServiceGetSeamTrackingParameters(r); }, 0);
    // This setter answers 30000, yet the value is stored and read back whole. Changing it to drop
    // the record would break the round trip even if the code stayed the same.
    roundTrip<RobotBaseParameters>(
        [&](const RobotBaseParameters &r) { return s.robotServiceSetRobotBaseParameters(r); },
        [&](RobotBaseParameters &r) { return s.robotServiceGetRobotBaseParameters(r); }, 30000);
    roundTrip<RegulateSpeedModeParamConfig_t>(
        [&](const RegulateSpeedModeParamConfig_t &r) { return s.robotServiceSetRegulateSpeedModeParam(r); },
        [&](RegulateSpeedModeParamConfig_t &r) { return s.robotServiceGetRegulateSpeedModeParam(r); }, 0);
    roundTrip<RobotJointsParameter>(
        [&](const RobotJointsParameter &r) { return s.robotServiceSetRobotJointsParameter(r); },
        [&](RobotJointsParameter &r) { return s.robotServiceGetRobotJointsParameter(r); }, 0);
}

TEST_F(LegacySettingsTest, FirmwareVersionsAndClients)
{
    // A null pointer with length 0 is accepted and sent as an empty string, not refused.
    EXPECT_EQ(service.robotServiceUpdateRobotBoardFirmware(UPDATE_BOARD_FIRMWARE_DEFAULT, nullptr, 0), 0);
    EXPECT_EQ(calls("RobotConfig.firmwareUpdate").at(0).at("fw"), "");
    // The controller's own number becomes the return value, so 2 comes back as 2 and is not mapped
    // to an SDK code.
    controller->rpc().once(method("RobotConfig.firmwareUpdate"), RpcReply::withResult(2));
    EXPECT_EQ(service.robotServiceUpdateRobotBoardFirmware(UPDATE_BOARD_FIRMWARE_DEFAULT, "abc", 3), 2);
    bool flag = true;
    // The result is asked for through the same controller method as the update itself. The flag
    // starts true so that the false written here can be seen; an answer of 1 then turns it true.
    EXPECT_EQ(service.robotServiceGetBoardFirmwareUpdateResultService(flag), 0);
    EXPECT_FALSE(flag);
    controller->rpc().once(method("RobotConfig.firmwareUpdate"), RpcReply::withResult(1));
    EXPECT_EQ(service.robotServiceGetBoardFirmwareUpdateResultService(flag), 0);
    EXPECT_TRUE(flag);
    controller->rpc().once(method("RobotConfig.firmwareUpdate"), RpcReply::withError(-32000, "x"));
    // Here the controller error comes back as 10008, unlike the version query further down, which
    // throws.
    EXPECT_EQ(service.robotServiceGetBoardFirmwareUpdateResultService(flag), 10008);

    std::string text = "kept";
    // Success is reported although the text is left as it was, so a caller cannot take 0 as a sign
    // that a name was written.
    EXPECT_EQ(service.robotServiceGetRobotEthernetDeviceName(text), 0);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(service.robotServiceGetServerVersionInfo(text), 0);
    EXPECT_EQ(text, "26001");
    controller->rpc().once("SystemInfo.getControlSoftwareVersionCode", RpcReply::withError(-32000, "x"));
    EXPECT_THROW(service.robotServiceGetServerVersionInfo(text), ZorvException);
    EXPECT_EQ(service.getVersion(), "0.26.0");
    // A new interface that never logged in gives the same text, so the version does not depend on
    // a session.
    EXPECT_EQ(ServiceInterface().getVersion(), "0.26.0");

    // The clients are shared and outlive the interface.
    auto rpc = service.getRpcClient();
    auto rtde = service.getRtdeClient();
    // An assert and not an expect, because the lines below dereference both pointers and must not
    // run if one is null.
    ASSERT_TRUE(rpc && rtde);
    EXPECT_EQ(rpc, service.getRpcClient());
    EXPECT_TRUE(rtde->hasConnected());
    // From here on the checks go through the two local pointers and not through service. Those
    // pointers keep the clients alive, still logged in and connected.
    owned.reset();
    EXPECT_TRUE(rpc->hasLogined());
    EXPECT_TRUE(rtde->hasConnected());
}

// Runs on an interface that has never logged in, so each operation must give its answer without
// needing a session.
TEST(LegacyUnsupported, EveryOneAnswers30000AndTouchesNothing)
{
    ServiceInterface s;
    Pos pos{1, 2, 3};
    Ori ori{1, 0, 0, 0};
    ToolInEndDesc tool{};
    wayPoint_S w{};
    w.position.x = 5;
    // Two points, so that both clearing the list and appending to it would change the size checked
    // at the end.
    std::vector<wayPoint_S> points(2);
    std::vector<PositionAndQuaternion> poses(1);
    RobotJointOffset offset{{1}};
    AdmittancePatam_t admittance{{2}};
    WeaveMove weave{{3}};
    int encoder = 7;
    double force = 8, distance = 9;
    const unsigned int perMeter = 100;
    // The lambdas capture by reference, so the calls work on the very locals that are checked
    // after the loop. The null file names and arrays are passed on purpose: 30000 must come back
    // without any of them being needed.
    const std::vector<std::pair<const char *, std::function<int()>>> rows = {
        {"SetConveyorEncoderReset", [&] { return s.robotServiceSetConveyorEncoderReset(); }},
        {"SetConveyorStartup", [&] { return s.robotServiceSetConveyorStartup(); }},
        {"SetConveyorStop", [&] { return s.robotServiceSetConveyorStop(); }},
        {"SetConveyorDir", [&] { return s.robotServiceSetConveyorDir(1); }},
        {"SetConveyorVelc", [&] { return s.robotServiceSetConveyorVelc(0.1); }},
        {"SetEncoderValPerMeter", [&] { return s.robotServiceSetEncoderValPerMeter(perMeter); }},
        {"SetStartWindowUpstream", [&] { return s.robotServiceSetStartWindowUpstream(0.1); }},
        {"SetStartWindowDownstream", [&] { return s.robotServiceSetStartWindowDownstream(0.1); }},
        {"SetConveyorTrackDownstream", [&] { return s.robotServiceSetConveyorTrackDownstream(0.1); }},
        {"AppendObject2ConveyorTrackQueue", [&] { return s.robotServiceAppendObject2ConveyorTrackQueue(pos, ori, 1); }},
        {"EnableConveyorTrack", [&] { return s.robotServiceEnableConveyorTrack(); }},
        {"GetConveyorEncoderVal", [&] { return s.robotServiceGetConveyorEncoderVal(encoder); }},
        {"SetRobotConveyorTrackMaxVelc", [&] { return s.robotServiceSetRobotConveyorTrackMaxVelc(1); }},
        {"SetRobotConveyorTrackMaxAcc", [&] { return s.robotServiceSetRobotConveyorTrackMaxAcc(1); }},
        {"SetRobotConveyorSystemDelay", [&] { return s.robotServiceSetRobotConveyorSystemDelay(1); }},
        {"CurrentIP", [&] { return s.robotServiceSetJointParam_CurrentIP(1, 2); }},
        {"CurrentII", [&] { return s.robotServiceSetJointParam_CurrentII(1, 2); }},
        {"CurrentID", [&] { return s.robotServiceSetJointParam_CurrentID(1, 2); }},
        {"SpeedP", [&] { return s.robotServiceSetJointParam_SpeedP(1, 2); }},
        {"SpeedI", [&] { return s.robotServiceSetJointParam_SpeedI(1, 2); }},
        {"SpeedD", [&] { return s.robotServiceSetJointParam_SpeedD(1, 2); }},
        {"SpeedDS", [&] { return s.robotServiceSetJointParam_SpeedDS(1, 2); }},
        {"PosP", [&] { return s.robotServiceSetJointParam_PosP(1, 2); }},
        {"PosI", [&] { return s.robotServiceSetJointParam_PosI(1, 2); }},
        {"PosD", [&] { return s.robotServiceSetJointParam_PosD(1, 2); }},
        {"PosDS", [&] { return s.robotServiceSetJointParam_PosDS(1, 2); }},
        {"JointSaveDataFlash", [&] { return s.robotServiceJointSaveDataFlash(1); }},
        {"SetRobotJointOffset", [&] { return s.robotServiceSetRobotJointOffset(offset); }},
        {"RefreshRobotArmParamter", [&] { return s.robotServiceRefreshRobotArmParamter(); }},
        {"GetAdmittance", [&] { return s.robotServiceGetForceControlModeAdmittancePatam(admittance); }},
        {"SetAdmittance", [&] { return s.robotServiceSetForceControlModeAdmittancePatam(admittance); }},
        {"GetExploreForce", [&] { return s.robotServiceGetForceControlModeExploreForceParam(force, distance); }},
        {"SetExploreForce", [&] { return s.robotServiceSetForceControlModeExploreForceParam(1, 2); }},
        {"EnableForceControlModeService", [&] { return s.robotServicEnableForceControlModeService(true); }},
        {"EnableForceControlPlan", [&] { return s.robotServiceEnableForceControlPlan(true); }},
        {"SetForceDeviation", [&] { return s.robotServiceSetForceDeviation(nullptr); }},
        {"SetForceMaxValue", [&] { return s.robotServiceSetForceMaxValue(nullptr); }},
        {"SetForceControlStiffness", [&] { return s.robotServiceSetForceControlStiffness(nullptr); }},
        {"SetForceControlDamp", [&] { return s.robotServiceSetForceControlDamp(nullptr); }},
        {"SetForceControlMass", [&] { return s.robotServiceSetForceControlMass(nullptr); }},
        {"ForceControlCalibrationZero", [&] { return s.robotServiceForceControlCalibrationZero(); }},
        {"parseFileAsRoadpointCollection",
         [&] { return s.parseFileAsRoadpointCollection(nullptr, POSITION_ORIENTATION_DEFAULT, nullptr, tool, points); }},
        {"parsePoseListeAsRoadpointCollection",
         [&] { return s.parsePoseListeAsRoadpointCollection(nullptr, tool, poses, points); }},
        {"parseRoadPointFileAndCacheResult",
         [&] { return s.parseRoadPointFileAndCacheResult(nullptr, nullptr, tool, w); }},
        {"HandlePosesFromFile", [&] { return s.HandlePosesFromFile(nullptr, nullptr, tool, points); }},
        {"tarselRoadPointHandle", [&] { return s.tarselRoadPointHandle(nullptr, nullptr, tool, w); }},
        {"moveCacheTrack", [&] { return s.moveCacheTrack(); }},
        {"moveTarselTrack", [&] { return s.moveTarselTrack(); }},
        {"SetRobotCameraCalib", [&] { return s.robotServiceSetRobotCameraCalib(tool); }},
        {"SetRobotTool", [&] { return s.robotServiceSetRobotTool(tool); }},
        {"SetWeaveMoveParameters", [&] { return s.robotServiceSetWeaveMoveParameters(weave); }},
    };
    // Guards against a row lost by accident. Whoever adds or removes an operation must change this
    // number too, or the test stops before the loop.
    ASSERT_EQ(rows.size(), 51u);
    // The name is printed on a mismatch because the lambda itself cannot say which call failed.
    // The loop carries on after a failure, so one run reports every wrong row.
    for (const auto &row : rows)
        EXPECT_EQ(row.second(), 30000) << row.first;
    // Output arguments keep their earlier values, so a caller that ignores the 30000 goes on
    // working with whatever it had put there.
    EXPECT_EQ(encoder, 7);
    EXPECT_EQ(force, 8.0);
    EXPECT_EQ(distance, 9.0);
    EXPECT_EQ(points.size(), 2u);
    EXPECT_EQ(w.position.x, 5.0);
    EXPECT_EQ(offset.values[0], 1.0);
    EXPECT_EQ(admittance.values[0], 2.0);
}

}  // namespace
