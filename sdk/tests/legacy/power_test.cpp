// Start-up, shutdown, power, brakes and the robot control commands against
// the fake's robot modes (real-time mode for the waits, RPC mode for the
// report).

#include <algorithm>

#include "legacy_fixture.h"

namespace {

using namespace legacy_test;

class LegacyPowerTest : public LegacyTest
{
protected:
    // Start-up with its outputs captured.
    int startup(ROBOT_SERVICE_STATE &state, std::string &out)
    {
        // The braces zero what is not set below, which is why the first two values of "cog" and
        // all of "aom" are expected as 0.
        ToolDynamicsParam payload{};
        payload.payloadMass = 1.5;
        payload.payloadCentreZ = 0.05;
        for (int i = 0; i < 6; ++i)
            payload.toolInertia.inertia[i] = 0.01 * (i + 1);
        testing::internal::CaptureStdout();
        // The state is written by the service through the reference, while the printed report is
        // the only other output. Both are handed back, so a test can check them along with the
        // result.
        const int result = service.rootServiceRobotStartup(payload, 7, true, true, 3, state, false);
        out = testing::internal::GetCapturedStdout();
        return result;
    }

    // Counts from the beginning of the test, login included, so compare it with an earlier count.
    size_t kinematicsCalls() const { return calls("RobotConfig.getKinematicsParam").size(); }

    // Waits until the real-time mode that the waits read is the fake's.
    void modeSeen(int mode)
    {
        // The service learns of a new mode some time after setRobotMode. Without this wait a
        // start-up could still act on the mode before it. A failed assertion here leaves only this
        // helper; the calling test goes on.
        auto &d = ServiceInterfaceAccess::impl(service);
        ASSERT_TRUE(zorv_test::eventually([&] { return d.lastRobotMode == mode; }));
    }
};

TEST_F(LegacyPowerTest, StartupFromPowerOff)
{
    controller->setRobotMode("PowerOff");
    login();
    // Any radius other than 0 will do; it makes the reset at the end visible.
    service.robotServiceSetGlobalBlendRadius(0.5F);
    const size_t before = kinematicsCalls();
    // Starts with a value other than the expected one, so the check proves that the state was
    // written.
    ROBOT_SERVICE_STATE state = ROBOT_SERVICE_NO_CONTROLLER;
    std::string out;
    EXPECT_EQ(startup(state, out), 0);
    EXPECT_EQ(state, ROBOT_SERVICE_RUNNING);
    EXPECT_EQ(out, "Robot mode is Running\n");

    // Payload and collision class first, then power, then the start-up.
    const json payload = calls("RobotConfig.setPayload").at(0);
    EXPECT_EQ(payload.at("m"), 1.5);
    EXPECT_EQ(payload.at("cog"), (std::vector<double>{0, 0, 0.05}));
    EXPECT_EQ(payload.at("aom"), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(payload.at("inertia").size(), 6u);
    EXPECT_EQ(calls("RobotConfig.setCollisionLevel").at(0).at("level"), 7);
    EXPECT_EQ(calls("RobotConfig.setCollisionStopType").at(0).at("type"), 2);
    const auto order = controller->methods();
    // Position of the first request with this name, or order.size() if there was none.
    const auto at = [&](const std::string &m) {
        return std::find(order.begin(), order.end(), method(m)) - order.begin();
    };
    EXPECT_LT(at("RobotConfig.setPayload"), at("RobotManage.poweron"));
    EXPECT_LT(at("RobotManage.poweron"), at("RobotManage.startup"));
    // Fresh kinematics parameters (read after the start-up), and the profile
    // back to its start.
    EXPECT_GE(kinematicsCalls(), before + 2);
    // Searches from the back for the last read. The expression below turns the reverse iterator
    // into a forward index: if the last of 10 requests is the read, rend - lastRead is 1 and the
    // index is 0.
    const auto lastRead = std::find(order.rbegin(), order.rend(), method("RobotConfig.getKinematicsParam"));
    EXPECT_LT(at("RobotManage.startup"), order.rend() - lastRead - 1);
    EXPECT_EQ(service.robotServiceGetGlobalBlendRadius(), 0.0F);
}

TEST_F(LegacyPowerTest, StartupWhileRunningStillStartsUp)
{
    login();
    ROBOT_SERVICE_STATE state = ROBOT_SERVICE_IDLE;
    std::string out;
    // With no transitions the fake keeps its mode through both calls. The start-up request must go
    // out even though the robot is running already.
    controller->setTransition("poweron", {});
    controller->setTransition("startup", {});
    EXPECT_EQ(startup(state, out), 0);
    EXPECT_EQ(calls("RobotManage.startup").size(), 1u);
    EXPECT_EQ(state, ROBOT_SERVICE_RUNNING);
}

TEST_F(LegacyPowerTest, StartupWhileTheBrakesReleaseCountsAsPowered)
{
    controller->setRobotMode("BrakeReleasing");
    // Power-on changes nothing here, so the robot stays in mode 6 and the wait for power has to
    // accept that mode.
    controller->setTransition("poweron", {});
    login();
    modeSeen(6);
    // Only the start-up request leads to Running, so the final state shows that the service went
    // past the power wait.
    controller->setTransition("startup", {{"Running", 0ms}});
    ROBOT_SERVICE_STATE state = ROBOT_SERVICE_IDLE;
    std::string out;
    EXPECT_EQ(startup(state, out), 0);
    EXPECT_EQ(calls("RobotManage.startup").size(), 1u);
    EXPECT_EQ(state, ROBOT_SERVICE_RUNNING);
}

TEST_F(LegacyPowerTest, StartupOfADisconnectedRobotEndsAtOnce)
{
    controller->setRobotMode("Disconnected");
    // Power-on must not bring the robot back, or the disconnected mode would be gone before the
    // service looks at it.
    controller->setTransition("poweron", {});
    login();
    modeSeen(0);
    // Any pause would make this test outlast its time limit.
    kovo::legacy::timing.modePoll = std::chrono::seconds(2);
    // The controller reports PowerOff for the final report.
    controller->rpc().on(method("RobotState.getRobotModeType"), RpcReply::withResult("PowerOff"));
    service.robotServiceSetGlobalBlendRadius(0.5F);
    // The report must overwrite this with POWER_OFF, even though the start-up itself fails.
    ROBOT_SERVICE_STATE state = ROBOT_SERVICE_RUNNING;
    std::string out;
    EXPECT_EQ(startup(state, out), 10001);
    EXPECT_EQ(state, ROBOT_SERVICE_POWER_OFF);
    EXPECT_EQ(out, "Robot mode is PowerOff\n");
    EXPECT_TRUE(calls("RobotManage.startup").empty());
    EXPECT_EQ(service.robotServiceGetGlobalBlendRadius(), 0.0F);  // reset all the same
}

TEST_F(LegacyPowerTest, StartupFailures)
{
    // Power-on has no effect in this test, so each case runs in the mode that it sets itself.
    controller->setTransition("poweron", {});
    login();
    ROBOT_SERVICE_STATE state = ROBOT_SERVICE_RUNNING;
    std::string out;

    // Stays in PowerOn: 200 readings, then 10001; the state is not written.
    controller->rpc().on(method("RobotState.getRobotModeType"), RpcReply::withResult("PowerOn"));
    controller->setRobotMode("PowerOn");
    // The real-time mode has to arrive first, as the RPC answer set above serves only the report.
    modeSeen(4);
    state = ROBOT_SERVICE_RUNNING;
    EXPECT_EQ(startup(state, out), 10001);
    EXPECT_EQ(state, ROBOT_SERVICE_RUNNING);
    EXPECT_EQ(out, "Robot mode is PowerOn\n");

    // Refused start-up, and a start-up that falls back to PowerOff.
    controller->setRobotMode("Idle");
    modeSeen(5);
    // The controller's own code 3 is not passed on; a refusal becomes 10001.
    controller->rpc().once(method("RobotManage.startup"), RpcReply::withResult(3));
    EXPECT_EQ(startup(state, out), 10001);
    // This time the request is accepted, but the robot ends in PowerOff, which gives the same
    // 10001.
    controller->setTransition("startup", {{"PowerOff", 0ms}});
    controller->rpc().on(method("RobotState.getRobotModeType"), RpcReply::withResult("Error"));
    EXPECT_EQ(startup(state, out), 10001);
    EXPECT_EQ(out, "Robot mode is error\n");

    // A link failure in the start-up call skips the rest.
    controller->setRobotMode("Idle");
    modeSeen(5);
    controller->rpc().once(method("RobotManage.startup"), RpcReply::withError(-32000, "x"));
    // An error reply gives 10008 and no report is printed, unlike the refusals above.
    EXPECT_EQ(startup(state, out), 10008);
    EXPECT_EQ(out, "");
}

TEST_F(LegacyPowerTest, Shutdown)
{
    login();
    EXPECT_EQ(service.robotServiceRobotShutdown(true), 0);
    EXPECT_EQ(controller->robotMode(), "PowerOff");
    const auto order = controller->methods();
    // If no stop was sent, find gives the end of the list, and the comparison below fails as it
    // should.
    const auto stop = std::find(order.begin(), order.end(), "RuntimeMachine.stop");
    const auto off = std::find(order.begin(), order.end(), method("RobotManage.poweroff"));
    EXPECT_LT(stop, off);

    // A robot that never powers off is reported.
    controller->setRobotMode("Running");
    // From here on the fake ignores power-off, so the wait must run out.
    controller->setTransition("poweroff", {});
    EXPECT_EQ(service.robotServiceRobotShutdown(true), 10001);
    const size_t queries = calls("RobotState.getRobotModeType").size();
    EXPECT_EQ(service.robotServiceRobotShutdown(false), 0);
    EXPECT_EQ(calls("RobotState.getRobotModeType").size(), queries);  // no wait
    // All three shutdowns sent the request. The argument decides only whether the service waits
    // for the result.
    EXPECT_EQ(calls("RobotManage.poweroff").size(), 3u);
}

TEST_F(LegacyPowerTest, PowerAndBrakes)
{
    login();
    // Here the controller's code is handed through as it is, 4 in this case, while an error reply
    // still becomes 10008.
    controller->rpc().once(method("RobotManage.poweron"), RpcReply::withResult(4));
    EXPECT_EQ(service.robotServicePowerControl(true), 4);
    EXPECT_EQ(service.robotServicePowerControl(false), 0);
    EXPECT_EQ(calls("RobotManage.poweroff").size(), 1u);
    controller->rpc().once(method("RobotManage.releaseRobotBrake"), RpcReply::withResult(-3));
    EXPECT_EQ(service.robotServiceReleaseBrake(), -3);
    controller->rpc().once(method("RobotManage.releaseRobotBrake"), RpcReply::withError(-32000, "x"));
    EXPECT_EQ(service.robotServiceReleaseBrake(), 10008);
}

TEST_F(LegacyPowerTest, RobotControlCommands)
{
    login();
    const struct
    {
        int command;
        const char *call;
        // A null value means that the parameters of the call are not compared.
        json params;
    } rows[] = {
        {0, "RobotManage.releaseRobotBrake", json()},
        {4, "ForceControl.fcDisable", json()},
        {5, "ForceControl.fcEnable", json()},
        {21, "RobotManage.freedrive", json{{"enable", true}}},
        {22, "RobotManage.freedrive", json{{"enable", false}}},
        {36, "RobotManage.poweroff", json()},
        {40, "RobotConfig.setCollisionStopType", json{{"type", 2}}},
        {41, "RobotConfig.setCollisionStopType", json{{"type", 0}}},
    };
    for (const auto &row : rows) {
        controller->rpc().once(method(row.call), RpcReply::withResult(9));  // answers are not looked at
        // Two rows may use the same method, as 21 and 22 do, so the count is compared with the one
        // before the command.
        const size_t before = calls(row.call).size();
        EXPECT_EQ(service.rootServiceRobotControl(static_cast<RobotControlCommand>(row.command)), 0) << row.command;
        // Ends the test if nothing was sent, since back() below needs at least one call.
        ASSERT_EQ(calls(row.call).size(), before + 1) << row.command;
        if (!row.params.is_null()) {
            EXPECT_EQ(calls(row.call).back(), row.params) << row.command;
        }
    }

    // Brake: a fast stop, then the brakes locked.
    EXPECT_EQ(service.rootServiceRobotControl(RobotBrakeAndStop), 0);
    EXPECT_EQ(controller->calls("RuntimeMachine.getStatus").size(), 1u);
    EXPECT_EQ(calls("RobotManage.lockRobotBrake").size(), 1u);

    const size_t requests = controller->methods().size();
    // These commands are accepted without sending anything. The ones in the next loop are refused
    // with -1, also without a request.
    for (int command : {2, 3, 8, 15, 37})
        EXPECT_EQ(service.rootServiceRobotControl(static_cast<RobotControlCommand>(command)), 0) << command;
    for (int command : {16, 42, -3, 1000})
        EXPECT_EQ(service.rootServiceRobotControl(static_cast<RobotControlCommand>(command)), -1) << command;
    EXPECT_EQ(controller->methods().size(), requests);

    // An answer of 9 was ignored above, but an error reply is not: it comes back as 10008.
    controller->rpc().once(method("ForceControl.fcEnable"), RpcReply::withError(-32000, "x"));
    EXPECT_EQ(service.rootServiceRobotControl(ForceControlEnable), 10008);
}

}  // namespace
