// Login on both channels, the real-time topics, the robot type table, the
// kinematics parameters, logout and the power-on hand-shake.

#include <atomic>

#include "legacy_fixture.h"

namespace {

using namespace legacy_test;

// Runs logins of the service interface against the fake controller and compares both ends: the
// result codes and outputs the interface gives, and the calls, connections and topics the fake
// recorded. Robot type, mode and scripted replies are set on the fake before the login that should
// meet them, because login reads them on its way. A login that must succeed with the fixture's own
// interface goes mostly through login(), which also waits for the first state updates; failing
// ones call robotServiceLogin directly, often on a fresh interface. Console messages are checked
// by capturing standard output around a single call.
class LegacyLoginTest : public LegacyTest
{
protected:
    // One complete read of the tables makes three calls, two of the first method and one of the
    // second, so the tests compare this sum with 0 or 3.
    size_t kinematicsCalls() const
    {
        return calls("RobotConfig.getKinematicsParam").size() + calls("RobotConfig.getKinematicsCompensate").size();
    }
};

TEST_F(LegacyLoginTest, ConnectsBothChannelsAndRegistersFourTopics)
{
    // Set to the opposite of the expected value, so the check fails if the call leaves its output
    // unwritten.
    bool connected = true;
    service.robotServiceGetConnectStatus(connected);
    EXPECT_FALSE(connected);

    login();
    service.robotServiceGetConnectStatus(connected);
    EXPECT_TRUE(connected);
    EXPECT_EQ(service.getRobotType(), robot_zorv_k6);

    // Each row is one topic. The names are compared as a vector, so their order within a topic
    // counts as well as their presence.
    const struct
    {
        std::vector<std::string> names;
        double frequency;
    } expected[] = {
        {{"R1_robot_mode", "R1_actual_q", "R1_actual_current", "R1_target_q", "R1_target_qd", "R1_joint_temperatures",
          "R1_actual_TCP_pose", "R1_actual_qd", "R1_actual_joint_voltage", "R1_target_current", "R1_actual_TCP_speed"},
         50.0},
        {{"R1_message"}, 200.0},
        {{"R1_standard_digital_input_bits", "R1_standard_digital_output_bits"}, 10.0},
        {{"R1_safety_mode"}, 20.0},
    };
    // Polled because login() waits only for the first robot and safety modes, which says nothing
    // about how many topics the fake holds by then.
    ASSERT_TRUE(zorv_test::eventually([&] { return controller->rtde().topics().size() == 4; }));
    const auto topics = controller->rtde().topics();
    for (const auto &topic : expected) {
        // A topic is found by its first name, so the first names of the rows must differ. A
        // negative number ends the test before it is used as a key.
        const int chanel = controller->chanelOf(topic.names.front());
        ASSERT_GE(chanel, 0) << topic.names.front();
        const json &recipe = topics.at({false, chanel});
        EXPECT_EQ(recipe.at("segments").get<std::vector<std::string>>(), topic.names);
        EXPECT_EQ(recipe.at("frequency").get<double>(), topic.frequency);
    }
    // Running at login: the three kinematics tables were read.
    EXPECT_EQ(calls("RobotConfig.getKinematicsParam").size(), 2u);
    // An assertion that ends the test, since the next line indexes the first call.
    ASSERT_EQ(calls("RobotConfig.getKinematicsCompensate").size(), 1u);
    EXPECT_EQ(calls("RobotConfig.getKinematicsCompensate")[0].at("ref_temperature"), 20.0);
}

TEST_F(LegacyLoginTest, PortsComeFromTheBasePort)
{
    // A controller on another base port: RPC at base + 4, real time at + 10.
    LegacyController other(addressHint() + 100, 31000);
    EXPECT_EQ(other.rpc().port(), 31004);
    EXPECT_EQ(other.rtde().port(), 31010);
    ServiceInterface s;
    // Only the base port is passed: 31000 must lead the interface to 31004 and 31010, and the
    // connection counts below show that both were reached.
    EXPECT_EQ(s.robotServiceLogin(other.address().c_str(), 31000, "u", "p"), 0);
    EXPECT_EQ(other.rpc().connections(), 1u);
    EXPECT_EQ(other.rtde().connections(), 1);
}

TEST_F(LegacyLoginTest, RobotTypeTableExactAndCaseSensitive)
{
    // The order of the rows matters, because one interface is used throughout. KR8_P sets 68, and
    // the three names after it (a trailing space, lower case, empty) match nothing, so 68 must
    // survive each of those logins.
    const std::pair<const char *, int> rows[] = {
        {"K8_P", 64},        {"zorv_k6-UOW", 24}, {"K31_2761_E", 902}, {"zorv_k6QZ", 501},
        {"zorv_kR36_21", 61}, {"zorv_V7", 12},    {"KR8_P", 68},
        // No row: the type stays as it was.
        {"KR8_P ", 68},      {"kr8_p", 68},      {"", 68},
    };
    for (const auto &row : rows) {
        controller->setRobotType(row.first);
        login();  // login again reads the type again
        EXPECT_EQ(service.getRobotType(), row.second) << "'" << row.first << "'";
    }
    // Every login registered its topics afresh, in place of the earlier ones.
    ASSERT_TRUE(zorv_test::eventually([&] { return controller->rtde().topics().size() == 4; }));
}

TEST_F(LegacyLoginTest, SecondFormReturnsTypeAndCompensationGroups)
{
    controller->setRobotType("zorv_k21");
    // Each list has values of its own, so a mix-up of two groups would show. The short theta list
    // checks that a group of the wrong length is replaced as a whole, not filled up from its five
    // values.
    json compensation = {{"alpha", {1, 2, 3, 4, 5, 6}},
                         {"a", {0.1, 0.2, 0.3, 0.4, 0.5, 0.6}},
                         {"d", {-1, -2, -3, -4, -5, -6}},
                         {"theta", {7, 8, 9, 10, 11}}};  // five values: taken as zeros
    controller->setKinematics(json::object(), json::object(), compensation);
    // Starts as a type other than the expected one, so a login that does not write it is noticed.
    RobotType type = robot_K29;
    RobotDhPara dh;
    // The marker 42 tells an untouched array from a zeroed one: reserved must keep it, while theta
    // must lose it and become zeros.
    for (double &v : dh.reserved)
        v = 42.0;
    for (double &v : dh.theta)
        v = 42.0;
    ASSERT_EQ(service.robotServiceLogin(controller->address().c_str(), controller->basePort(), "u", "p", type, dh), 0);
    EXPECT_EQ(type, robot_zorv_k21);
    // vec() copies the six elements, so the comparison is by value; the bare arrays would not
    // compare with a vector.
    EXPECT_EQ(vec(dh.alpha), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(vec(dh.a), (std::vector<double>{0.1, 0.2, 0.3, 0.4, 0.5, 0.6}));
    EXPECT_EQ(vec(dh.d), (std::vector<double>{-1, -2, -3, -4, -5, -6}));
    EXPECT_EQ(vec(dh.theta), std::vector<double>(6, 0.0));
    EXPECT_EQ(vec(dh.reserved), std::vector<double>(6, 42.0));  // never written

    // A failed login leaves the outputs alone.
    RobotDhPara untouched = dh;
    ServiceInterface s;
    EXPECT_EQ(s.robotServiceLogin("127.0.0.1", 1, "u", "p", type, untouched), 10003);
    EXPECT_EQ(vec(untouched.alpha), vec(dh.alpha));
}

TEST_F(LegacyLoginTest, KinematicsReadAgainWhenPowerOnTurnsIdle)
{
    // Must precede the login: in PowerOn the tables are not read, which the count of 0 confirms.
    controller->setRobotMode("PowerOn");
    login();
    EXPECT_EQ(kinematicsCalls(), 0u);

    // Let a state update with PowerOn arrive, then the robot becomes Idle.
    std::atomic<int> frames{0};
    // The callback serves as a counter of state updates, with the counter passed through its user
    // argument. It is atomic because the test reads it while updates keep arriving.
    service.robotServiceRegisterMovepStepNumNotifyCallback(
        [](int, void *arg) { ++*static_cast<std::atomic<int> *>(arg); }, &frames);
    // Without this wait the change to Idle could come before PowerOn was handled, and there would
    // be no transition to react to.
    ASSERT_TRUE(zorv_test::eventually([&] { return frames > 0; }));
    controller->setRobotMode("Idle");
    ASSERT_TRUE(zorv_test::eventually([&] { return kinematicsCalls() == 3; }));
    // Idle stays Idle: no further reloads.
    const int seen = frames;
    // Waits for at least four more updates, for example from 10 to 14, so that a reload repeated
    // on each Idle update would have had time to raise the count.
    ASSERT_TRUE(zorv_test::eventually([&] { return frames > seen + 3; }));
    EXPECT_EQ(kinematicsCalls(), 3u);
}

TEST_F(LegacyLoginTest, Failures)
{
    ServiceInterface nothing;
    EXPECT_EQ(nothing.robotServiceLogin("127.0.0.1", 1, "u", "p"), 10003);  // nothing listens
    EXPECT_EQ(nothing.robotServiceLogin("no-such-host", controller->basePort(), "u", "p"), 10003);
    // The three null cases take each string argument in turn. They give 10002, distinct from the
    // 10003 of a connection that cannot be made.
    EXPECT_EQ(nothing.robotServiceLogin(nullptr, controller->basePort(), "u", "p"), 10002);
    EXPECT_EQ(nothing.robotServiceLogin("127.0.0.1", controller->basePort(), nullptr, "p"), 10002);
    EXPECT_EQ(nothing.robotServiceLogin("127.0.0.1", controller->basePort(), "u", nullptr), 10002);

    // A controller that names no robot.
    fake_controller::RpcServiceOptions options;
    options.robots = {};
    fake_controller::RpcService empty(options);
    ServiceInterface s;
    // Login adds 4 to the base port for RPC, so 4 is taken off here: a service on 40004 is reached
    // through base 40000.
    EXPECT_EQ(s.robotServiceLogin("127.0.0.1", empty.port() - 4, "u", "p"), 10024);

    // A link failure on the way gives its code.
    controller->rpc().once(method("RobotConfig.getTcpOffset"), RpcReply::withError(-32000, "no"));
    // The scripted error is served once and waits for the next login, which a fresh interface
    // makes. The RPC error -32000 must surface as 10008.
    ServiceInterface failing;
    EXPECT_EQ(failing.robotServiceLogin(controller->address().c_str(), controller->basePort(), "u", "p"), 10008);
}

TEST_F(LegacyLoginTest, NoRealTimeChannelEndsTheLoginWithMinusOne)
{
    // Only the real-time side is stopped; RPC still answers, so the login gets past its first
    // channel and fails at the second.
    controller->stopRealtime();
    // Capturing has to start before the login and is ended by GetCapturedStdout, before the
    // expectations print anything.
    testing::internal::CaptureStdout();
    const int result = service.robotServiceLogin(controller->address().c_str(), controller->basePort(), "u", "p");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, -1);
    EXPECT_NE(out.find("Set message topic fail!\n"), std::string::npos) << out;
}

TEST_F(LegacyLoginTest, UnreadableRealTimeConnectInformationIsAFailedConnection)
{
    // The text is valid JSON but has a number as its protocol. The outcome must be the same as
    // with no real-time channel at all: -1 and the same message.
    controller->rtde().setConnectInfoText("{\"protocol\": 5}\n\n");
    testing::internal::CaptureStdout();
    const int result = service.robotServiceLogin(controller->address().c_str(), controller->basePort(), "u", "p");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Set message topic fail!\n"), std::string::npos);
    EXPECT_EQ(result, -1);
}

// Needs no controller, so it uses no fixture. The lambdas state their return type because one that
// only throws would otherwise return void. A standard exception and a thrown int both give 10001,
// while the library's own exception keeps its meaning: -6 becomes 10007.
TEST(LegacyGuard, OtherExceptionsBecomeFailed)
{
    EXPECT_EQ(kovo::legacy::guarded([]() -> int { throw std::out_of_range("x"); }), 10001);
    EXPECT_EQ(kovo::legacy::guarded([]() -> int { throw 5; }), 10001);
    EXPECT_EQ(kovo::legacy::guarded([]() -> int { throw kovo::common_interface::ZorvException(-6, "t"); }), 10007);
}

// Logout ends the session as the interface reports it, but not the link: the RPC connection count
// stays at 1 after it, and the second login uses the same connection.
TEST_F(LegacyLoginTest, LogoutKeepsTheConnections)
{
    login();
    EXPECT_EQ(service.robotServiceLogout(), 0);
    bool connected = true;
    service.robotServiceGetConnectStatus(connected);
    EXPECT_FALSE(connected);
    EXPECT_EQ(controller->rpc().connections(), 1u);
    login();
    EXPECT_EQ(controller->rpc().connections(), 1u);
    service.robotServiceGetConnectStatus(connected);
    EXPECT_TRUE(connected);
}

TEST_F(LegacyLoginTest, HandShakePowersOnAndStartsUp)
{
    controller->setRobotMode("PowerOff");
    login();
    testing::internal::CaptureStdout();
    EXPECT_EQ(service.robotServiceRobotHandShake(true), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    // Both messages are searched for as one string, so their order and the lack of output between
    // them are checked too.
    EXPECT_NE(out.find("power on success!\nRobot start up success!\n"), std::string::npos) << out;
    EXPECT_EQ(calls("RobotManage.startup").size(), 1u);
    ASSERT_TRUE(zorv_test::eventually([&] { return controller->robotMode() == "Running"; }));
}

TEST_F(LegacyLoginTest, HandShakeReportsARobotThatNeverReachesIdle)
{
    controller->setRobotMode("PowerOff");
    // Replaces what the fake does on power-on: it goes to PowerOn at once and stays there, so the
    // hand-shake's wait for Idle runs out.
    controller->setTransition("poweron", {{"PowerOn", 0ms}});
    login();
    // The controller accepted the power-on, but the robot stayed in PowerOn.
    EXPECT_EQ(service.robotServiceRobotHandShake(false), 10001);
    EXPECT_EQ(calls("RobotManage.startup").size(), 0u);
    EXPECT_EQ(calls("RobotState.getRobotModeType").size(), 11u);  // login, then ten attempts

    // This reply stays in force until it is replaced, which is why the refused start-up below
    // first sets it back to 0.
    controller->rpc().on(method("RobotManage.poweron"), RpcReply::withResult(5));
    testing::internal::CaptureStdout();
    // A refusal by the controller comes back unchanged as 5, unlike the 10001 of a robot that
    // accepted but did not get to Idle.
    EXPECT_EQ(service.robotServiceRobotHandShake(true), 5);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Robot power on failed!\n"), std::string::npos);

    // A refused start-up is reported with its own result.
    controller->rpc().on(method("RobotManage.poweron"), RpcReply::withResult(0));
    // Already Idle, so the hand-shake gets past its wait and reaches the start-up call that is to
    // be refused.
    controller->setRobotMode("Idle");
    controller->rpc().on(method("RobotManage.startup"), RpcReply::withResult(7));
    testing::internal::CaptureStdout();
    EXPECT_EQ(service.robotServiceRobotHandShake(true), 7);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Robot start up failed!\n"), std::string::npos);
}

}  // namespace
