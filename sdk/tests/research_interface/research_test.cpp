// The research interface against the fake controller: its RPC service on the
// fixed port 30004 and its research peer streaming state datagrams. Each
// test case has its own loopback address 127.0.9.N.

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "research_peer.h"
#include "rpc_service.h"
#include "zorv_sdk/common/zorv_exception.h"
#include "zorv_sdk/research_interface/robot.h"
#include "zorv_test_support.h"

namespace {

using namespace std::chrono_literals;
using fake_controller::ResearchCommand;
using fake_controller::ResearchFault;
using fake_controller::ResearchPeer;
using fake_controller::RpcReply;
using fake_controller::RpcService;
using kovo::common_interface::ZorvException;
using kovo::research_interface::JointPositions;
using kovo::research_interface::Robot;
using kovo::research_interface::RobotState;
using nlohmann::json;

// The RPC port is the same throughout, so the slot is what keeps the cases apart: address(5) gives
// 127.0.9.5. A new case needs a slot that no other case uses.
std::string address(int slot)
{
    return "127.0.9." + std::to_string(slot);
}

// A research login setting for one scope.
struct LoginSetting
{
    // The 1 makes setenv replace a value that is already there. The destructor removes the
    // variable rather than putting an earlier value back, and it works from the stored pointer, so
    // the name must outlive this object, as a string literal does.
    LoginSetting(const char *name, const char *value) : name(name) { setenv(name, value, 1); }
    ~LoginSetting() { unsetenv(name); }
    const char *name;
};

// A case calls start() first, because on(), once() and robot() reach through rpc_ and peer_, which
// are null until then. It then adjusts the canned replies, makes a Robot and drives it, and
// afterwards judges what the two fakes recorded: calls() and servoPeriods() read the RPC side,
// commandsOf() the datagram side. A Robot held in the test body is destroyed before the fakes,
// which live as long as the fixture.
class ResearchTest : public ::testing::Test
{
protected:
    // The controller of this test case, at 127.0.9.<slot>.
    void start(int slot, std::string user = "research_control", std::string password = "1")
    {
        fake_controller::RpcServiceOptions options;
        options.address = address(slot);
        options.port = 30004;
        options.user = std::move(user);
        options.password = std::move(password);
        rpc_ = std::make_unique<RpcService>(options);
        // The standing answers of a controller that is ready to work. Cases replace one with on()
        // or put single replies ahead of it with once(). The -1 for getExecId is what lets movej
        // end: it tells that no move is running.
        on("RobotState", "getRobotModeType", "Running");
        on("RobotState", "getSafetyModeType", "Normal");
        on("RobotConfig", "setHardwareCustomParameters", 0);
        on("MotionControl", "setServoModeSelect", 0);
        on("MotionControl", "getServoModeSelect", 4);
        on("MotionControl", "getExecId", -1);
        on("MotionControl", "moveJoint", 0);
        on("RobotManage", "poweron", 0);
        on("RobotManage", "startup", 0);
        fake_controller::ResearchPeerOptions peerOptions;
        peerOptions.address = address(slot);
        // Only the address is chosen here. The port stays with the peer, which is why robot() asks
        // the peer for it.
        peer_ = std::make_unique<ResearchPeer>(peerOptions);
    }

    std::unique_ptr<Robot> robot()
    {
        return std::make_unique<Robot>(peer_->address(), peer_->port());
    }

    // Sets the standing reply of a method under the "rob1." prefix. Methods without that prefix,
    // such as getRobotNames, have to be set on rpc_ directly.
    void on(const std::string &area, const std::string &operation, json result)
    {
        rpc_->on("rob1." + area + "." + operation, RpcReply::withResult(std::move(result)));
    }
    // The reply serves one request and goes ahead of the standing one. Several calls queue up:
    // after PowerOff and Idle, a third mode query gets the standing Running again.
    void once(const std::string &area, const std::string &operation, json result)
    {
        rpc_->once("rob1." + area + "." + operation, RpcReply::withResult(std::move(result)));
    }

    /// The params of every request for "rob1.<area>.<operation>", in order.
    std::vector<json> calls(const std::string &area, const std::string &operation) const
    {
        std::vector<json> out;
        for (const auto &payload : rpc_->received()) {
            // With false as the third argument a text that is not JSON gives a discarded value
            // instead of an exception. The login text is such a payload, and the is_object() test
            // then skips it.
            const json request = json::parse(payload, nullptr, false);
            if (request.is_object() && request.value("method", std::string()) == "rob1." + area + "." + operation) {
                // A request without "params" adds an empty object, so the size of the result still
                // equals the number of requests.
                out.push_back(request.value("params", json::object()));
            }
        }
        return out;
    }

    /// Whether control calls its callback; one round when it does.
    static bool controlRuns(Robot &robot)
    {
        // The callback reports a finished motion in its first round, and the last argument of
        // control is false, so the loop ends there. When research control is off the callback is
        // not reached and the flag stays false.
        bool called = false;
        robot.control([&](const RobotState &, double) {
            called = true;
            JointPositions p;
            p.motion_finished = true;
            return p;
        }, false, 0.0, false);
        return called;
    }

    /// What construction throws, if anything.
    std::optional<ZorvException> constructionError()
    {
        // Standard error is captured to keep the expected complaints out of the test output. The
        // exception is copied out of the handler so that it outlives the catch block. A Robot that
        // is made without an error is destroyed again at once.
        testing::internal::CaptureStderr();
        std::optional<ZorvException> error;
        try {
            robot();
        } catch (const ZorvException &e) {
            error = e;
        }
        testing::internal::GetCapturedStderr();
        return error;
    }

    // The same RPC method also carries other settings, such as the "[joint_func]" text of movej,
    // so only texts that begin with the period's key are kept. Comparing rfind from position 0
    // with 0 is a test for that prefix.
    std::vector<std::string> servoPeriods() const
    {
        std::vector<std::string> out;
        for (const auto &params : calls("RobotConfig", "setHardwareCustomParameters")) {
            const std::string text = params.value("param", std::string());
            if (text.rfind("set_servo_period = ", 0) == 0) {
                out.push_back(text);
            }
        }
        return out;
    }

    // Kind 0 is the keep-alive and kind 1 the answer to a control round. Datagrams may still be on
    // their way when the sending call returns, so cases that count kind 1 wrap this in
    // eventually().
    std::vector<ResearchCommand> commandsOf(int32_t kind) const
    {
        std::vector<ResearchCommand> out;
        for (const auto &command : peer_->commands()) {
            if (command.command == kind) {
                out.push_back(command);
            }
        }
        return out;
    }

    std::unique_ptr<RpcService> rpc_;
    std::unique_ptr<ResearchPeer> peer_;
};

// The next state is read and accepted: research control stays on.
const auto kAccept = [](const RobotState &) { return true; };

// --- Construction ----------------------------------------------------------------------

TEST_F(ResearchTest, ConstructionSendsAKeepAliveAndLogsIn)
{
    start(1);
    auto r = robot();
    // The keep-alive arrives on its own time after construction. The ASSERT also guards the next
    // line, since front() needs a command to be there.
    ASSERT_TRUE(peer_->waitForCommands(1, zorv_test::kWait));
    const ResearchCommand first = peer_->commands().front();
    EXPECT_TRUE(first.allZero);  // 229 bytes, all zero
    int logins = 0;
    for (const auto &payload : rpc_->received()) {
        // Only the marker and the user name are compared, which leaves the password digest out of
        // this check. A second login during construction would make the sum 2.
        logins += payload.rfind("__login__\nresearch_control\n", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(logins, 1);
}

// This case builds its own peer because start() would also open the RPC service whose absence is
// tested.
TEST_F(ResearchTest, NoRpcServiceStopsConstructionWithAClearError)
{
    fake_controller::ResearchPeerOptions options;
    options.address = address(2);
    ResearchPeer peer(options);  // datagrams would flow, but no RPC service listens
    testing::internal::CaptureStderr();
    try {
        Robot r(peer.address(), peer.port());
        FAIL() << "made without an RPC link";
    } catch (const ZorvException &e) {
        // The same code that ConnectorAsio::connect returns for a failed connection, here carried
        // by the exception.
        EXPECT_EQ(e.code(), -8);
        EXPECT_NE(std::string(e.what()).find("RPC connect to 127.0.9.2:30004 failed"), std::string::npos)
            << e.what();
    }
    testing::internal::GetCapturedStderr();
}

// The login call's own outcome decides: its result, or the error of the name
// query that ends it.
TEST_F(ResearchTest, RefusedLoginStopsConstruction)
{
    // The service expects "another" while the interface logs in with its default password. The
    // link's login returns 0 even when the controller refuses it, so the refusal shows only in the
    // name query that follows, and its error code is the one construction reports.
    start(3, "research_control", "another");
    // A controller that refused the login answers no request of that link.
    rpc_->on("getRobotNames", RpcReply::withError(-32000, "not logged in"));
    auto error = constructionError();
    ASSERT_TRUE(error) << "made with a refused login";
    EXPECT_EQ(error->code(), -32000);
    std::string what = error->what();
    EXPECT_NE(what.find("RPC login to 127.0.9.3:30004 as research_control failed: "), std::string::npos) << what;
    EXPECT_NE(what.find("not logged in"), std::string::npos) << what;

    // A login the link refuses itself: nothing is sent.
    LoginSetting user("ZORV_RESEARCH_USER", "research\ncontrol");
    // The name query is still set to fail with -32000. Getting -2 instead shows that construction
    // stopped at the login itself, before that query.
    error = constructionError();
    ASSERT_TRUE(error) << "made with a refused login";
    EXPECT_EQ(error->code(), -2);
    what = error->what();
    EXPECT_NE(what.find("was refused"), std::string::npos) << what;
}

// The service is given the same name and password as the two variables, and not the defaults that
// the other cases log in with. Both variables are removed when the test body ends, so later cases
// get the defaults back.
TEST_F(ResearchTest, LoginComesFromTheSettings)
{
    start(4, "lab", "s3cret");
    LoginSetting user("ZORV_RESEARCH_USER", "lab");
    LoginSetting password("ZORV_RESEARCH_PASSWORD", "s3cret");
    EXPECT_NO_THROW(robot());
}

// A controller slower than the link's default of 100 ms still lets the
// interface in.
TEST_F(ResearchTest, SlowControllerIsWaitedFor)
{
    start(18);
    auto slow = RpcReply::withResult(26000);
    // With a limit of 100 ms a reply after 250 ms would end the query with the time-out error, and
    // construction with it. The interface therefore has to raise the limit before it asks for the
    // version.
    slow.delay = std::chrono::milliseconds(250);
    rpc_->on("SystemInfo.getInterfaceVersionCode", slow);
    EXPECT_FALSE(constructionError());
}

TEST_F(ResearchTest, InvalidHostIsReported)
{
    testing::internal::CaptureStderr();
    // No controller is started, since the text cannot be turned into an address. The failure is
    // told twice, as a line on standard error and as an exception, and both are checked.
    EXPECT_THROW(Robot("not an address", 1), ZorvException);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Invalid address/ Address not supported"),
              std::string::npos);
}

// --- Research control on and off ---------------------------------------------------------

TEST_F(ResearchTest, ControlPeriodIsOneOfTwo)
{
    start(5);
    auto r = robot();
    // A refused period leaves the one in force unchanged: the first read below still uses 5000.
    EXPECT_EQ(r->setControlPeriod(2000), -1);
    // Refusing the first state makes read switch research control on and off again straight away,
    // which is the shortest way to see which period it sends.
    r->read([](const RobotState &) { return false; });
    EXPECT_EQ(r->setControlPeriod(1000), 0);
    // Zero is refused as well, so the second read goes on with the 1000 that was accepted before
    // it.
    EXPECT_EQ(r->setControlPeriod(0), -1);
    r->read([](const RobotState &) { return false; });
    // Each read: the control period on, the normal one off again.
    EXPECT_EQ(servoPeriods(), (std::vector<std::string>{"set_servo_period = 5000", "set_servo_period = 5000",
                                                        "set_servo_period = 1000", "set_servo_period = 5000"}));
    const auto modes = calls("MotionControl", "setServoModeSelect");
    // Two reads with one switch to mode 4 and one back to mode 0 each make four requests.
    ASSERT_EQ(modes.size(), 4u);
    EXPECT_EQ(modes[0]["mode"], 4);
    EXPECT_EQ(modes[1]["mode"], 0);
}

TEST_F(ResearchTest, RefusedStateEndsResearchControlAtOnce)
{
    start(6);
    auto r = robot();
    int states = 0;
    uint64_t id = 0;
    testing::internal::CaptureStdout();
    r->read([&](const RobotState &state) {
        ++states;
        // The id is kept so that the printed line can be tied to this very state and not to
        // another one from the stream.
        id = state.id;
        return false;
    });
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(states, 1);
    // The wording is matched letter for letter as the interface prints it, so the two have to
    // change together. The blank after the id stops a longer id with the same first digits from
    // matching.
    EXPECT_NE(out.find("Recieved RobotState: " + std::to_string(id) + " "), std::string::npos) << out;
    EXPECT_EQ(calls("MotionControl", "setServoModeSelect").back()["mode"], 0);

    // The running flag is clear: control does nothing.
    testing::internal::CaptureStderr();
    // Empty standard error means that the loop did not even announce its start, and the empty
    // command list below that no answer went out.
    EXPECT_FALSE(controlRuns(*r));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(commandsOf(1).empty());
}

TEST_F(ResearchTest, ControlBeforeReadDoesNothing)
{
    start(7);
    auto r = robot();
    EXPECT_FALSE(controlRuns(*r));
    // No mode request at all: control does not switch research control on by itself, that is the
    // work of read.
    EXPECT_TRUE(calls("MotionControl", "setServoModeSelect").empty());
}

TEST_F(ResearchTest, ReadGivesUpWhenTheControllerFallsSilent)
{
    start(8);
    // Streaming is stopped before the Robot exists, so no earlier state can be waiting in its
    // socket.
    peer_->setStreaming(false);
    auto r = robot();
    bool called = false;
    testing::internal::CaptureStderr();
    r->read([&](const RobotState &) {
        called = true;
        return true;
    });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(called);
    EXPECT_NE(err.find("Failed to communicate with reserach_control thread, please check reserach_control thread!"),
              std::string::npos)
        << err;
    // Twenty failed receives make read give up: 21 commands less the one from construction.
    EXPECT_EQ(commandsOf(0).size(), 21u);  // the first keep-alive and one per failed receive
    EXPECT_EQ(calls("MotionControl", "setServoModeSelect").back()["mode"], 0);
}

TEST_F(ResearchTest, StatesWithAnErrorEndReadAfterTenRounds)
{
    start(9);
    // The error and both modes are set before the Robot is made, so the states it reads carry them
    // from the start. The first mode is the robot's and the second the safety mode.
    peer_->setError(12);
    peer_->setModes(10, 5);  // Error, ProtectiveStop
    auto r = robot();
    int states = 0;
    testing::internal::CaptureStderr();
    r->read([&](const RobotState &) {
        ++states;
        return true;
    });
    const std::string err = testing::internal::GetCapturedStderr();
    // States with an error are still handed to the callback, and this callback accepts them, so it
    // is the repeated error that ends read. The state that first shows it and ten more make 11.
    EXPECT_EQ(states, 11);
    EXPECT_NE(err.find("robot error , ModeType: RobotModeType.Error SafetyModeType: SafetyModeType.ProtectiveStop"),
              std::string::npos)
        << err;
    EXPECT_EQ(calls("MotionControl", "setServoModeSelect").back()["mode"], 0);
}

// --- The control loop ----------------------------------------------------------------------

TEST_F(ResearchTest, ControlAnswersEveryStateWithItsId)
{
    start(10);
    auto r = robot();
    // This capture covers read and control together, and standard error is captured separately
    // further down. The two streams are independent, so the captures may overlap.
    testing::internal::CaptureStdout();
    r->read(kAccept);
    std::vector<uint64_t> seen;
    std::vector<double> gaps;
    testing::internal::CaptureStderr();
    const auto begin = std::chrono::steady_clock::now();
    r->control([&](const RobotState &state, double dt) {
        seen.push_back(state.id);
        gaps.push_back(dt);
        JointPositions p;
        for (size_t i = 0; i < 7; ++i) {
            // The peer fills q[j] with id * 0.001 + j, so an added 0.5 ties a command to its
            // state: for id 200, q[2] is 2.2 and the command must hold 2.7. A command that mixed
            // the id of one state with the positions of another would fail below.
            p.q[i] = state.q[i] + 0.5;
        }
        // The id was stored above, so the condition holds in round 300 itself. That round is
        // answered too, which gives 300 commands, the last of them with the flag set.
        p.motion_finished = seen.size() == 300;
        return p;
    }, true, 1.0, false);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    // The last datagrams may reach the peer after control has returned. The test must stop here if
    // they do not, since the loop below uses the same index for commands and seen.
    ASSERT_TRUE(zorv_test::eventually([&] { return commandsOf(1).size() == 300; }));

    const auto commands = commandsOf(1);
    // Read after the commands on purpose: the peer goes on streaming, and a later list is sure to
    // hold the ids that were answered.
    const auto sent = peer_->sentIds();
    const std::set<uint64_t> sentSet(sent.begin(), sent.end());
    for (size_t i = 0; i < commands.size(); ++i) {
        EXPECT_EQ(commands[i].id, seen[i]) << i;
        EXPECT_TRUE(sentSet.count(commands[i].id)) << "never sent: " << commands[i].id;
        for (size_t j = 0; j < 7; ++j) {
            EXPECT_DOUBLE_EQ(commands[i].q[j], static_cast<double>(commands[i].id) * 0.001 + j + 0.5) << i;
        }
        EXPECT_TRUE(commands[i].reservedZero) << i;
        EXPECT_EQ(commands[i].motion_finished, i + 1 == commands.size() ? 1 : 0) << i;
    }
    // States keep coming in order: each round answers the newest one it read.
    for (size_t i = 1; i < seen.size(); ++i) {
        // Equal ids pass, because a round may run before a newer state has arrived and then works
        // on the same one again.
        EXPECT_GE(seen[i], seen[i - 1]);
    }
    // Each round is given the time since the one before: together no more
    // than the loop took.
    double sum = 0;
    for (double gap : gaps) {
        sum += gap;
    }
    // Both sides are in seconds. The clock was read before control was entered and again after it
    // returned, so its span encloses the gaps.
    EXPECT_LE(sum, took);
    std::ostringstream line;  // the id, then the seven positions in the general format
    line << "Recieved RobotState: " << seen.back() << " ";
    for (size_t i = 0; i < 7; ++i) {
        // The default stream format is what the interface's output has to match: for id 1234 the
        // line goes on with 1.234,2.234,3.234 and so on up to 7.234.
        line << (i ? "," : "") << static_cast<double>(seen.back()) * 0.001 + static_cast<double>(i);
    }
    // The line feed makes sure that nothing follows the seventh position. The second search starts
    // one character further on and leaves the line feed out, so a repeated line with something
    // added would be found too.
    const size_t at = out.find(line.str() + "\n");
    ASSERT_NE(at, std::string::npos) << line.str();
    EXPECT_EQ(out.find(line.str(), at + 1), std::string::npos) << "written twice: " << line.str();
    EXPECT_NE(err.find("move finished.\ncontrol exit.\n"), std::string::npos) << err;
    EXPECT_EQ(calls("MotionControl", "setServoModeSelect").back()["mode"], 0);

    // Research control is off: the loop does not run again before a read.
    EXPECT_FALSE(controlRuns(*r));
}

// Before any state arrives the loop answers a zeroed one.
TEST_F(ResearchTest, ControlStartsFromAZeroedState)
{
    start(17);
    peer_->stopAfter(1);  // the one state read takes
    auto r = robot();
    testing::internal::CaptureStdout();
    r->read(kAccept);
    std::vector<uint8_t> first;
    testing::internal::CaptureStderr();
    r->control([&](const RobotState &state, double) {
        // Looking at the object as plain bytes covers its unnamed parts and padding as well, not
        // just the fields a test can name. The bytes are copied within the callback and compared
        // once control is over.
        const auto *bytes = reinterpret_cast<const uint8_t *>(&state);
        first.assign(bytes, bytes + sizeof(state));
        JointPositions p;
        p.motion_finished = true;
        return p;
    }, false, 0.0, false);
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(first, std::vector<uint8_t>(sizeof(RobotState), 0));
    ASSERT_TRUE(zorv_test::eventually([&] { return commandsOf(1).size() == 1; }));
    // The zeroed state is answered like a received one, with its own id of 0.
    EXPECT_EQ(commandsOf(1)[0].id, 0u);
}

TEST_F(ResearchTest, StateWithAnErrorIsAnsweredBeforeTheLoopEnds)
{
    start(15);
    auto r = robot();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    r->read(kAccept);
    int rounds = 0;
    uint64_t failing = 0;  // the first state that reported an error
    r->control([&](const RobotState &state, double) {
        // The error is raised while the loop runs. It shows up in a later round, because states
        // without it may already be on their way.
        if (++rounds == 30) {
            peer_->setError(7);
        }
        // Zero marks that no failing state was seen yet, so only the first one is kept.
        if (state.error != 0 && failing == 0) {
            failing = state.id;
        }
        return JointPositions();
    }, false, 0.0, false);
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();

    ASSERT_NE(failing, 0u);
    // Equal counts show that no callback result was left unsent, the one for the failing state
    // included.
    ASSERT_TRUE(zorv_test::eventually([&] { return commandsOf(1).size() == static_cast<size_t>(rounds); }))
        << commandsOf(1).size() << " commands for " << rounds << " rounds";
    // The last command answers the first failing state, so the loop ended in that same round and
    // did not go on to the next state.
    EXPECT_EQ(commandsOf(1).back().id, failing);
}

// Bytes the interface does not name are handed on as the controller sent them.
TEST_F(ResearchTest, UnreadStateBytesReachTheCallbacksUnchanged)
{
    start(16);
    auto r = robot();
    // The first byte of each state part that the interface does not read,
    // and the byte after its end.
    const std::vector<std::pair<size_t, size_t>> unread{{8, 12}, {24, 140}, {196, 980}};
    std::vector<std::string> mismatches;
    int checked = 0;
    const auto check = [&](const RobotState &state) {
        if (state.id == 0) {
            return;  // nothing received yet
        }
        ++checked;
        const auto *bytes = reinterpret_cast<const uint8_t *>(&state);
        for (const auto &[begin, end] : unread) {
            for (size_t i = begin; i < end; ++i) {
                // The expected byte depends on both the position and the id, so shifted bytes and
                // leftovers of an earlier state are noticed.
                if (bytes[i] != ResearchPeer::fillByte(i, state.id)) {
                    mismatches.push_back("state " + std::to_string(state.id) + " byte " + std::to_string(i));
                    // One entry for a state is enough, the rest of its bytes would only repeat it.
                    return;
                }
            }
        }
    };
    testing::internal::CaptureStdout();
    r->read([&](const RobotState &state) {
        check(state);
        return true;
    });
    int rounds = 0;
    r->control([&](const RobotState &state, double) {
        check(state);
        JointPositions p;
        p.motion_finished = ++rounds == 20;
        return p;
    }, false, 0.0, false);
    testing::internal::GetCapturedStdout();
    // One state from read and at least one from control. Without this check an empty list of
    // mismatches could also mean that nothing was compared.
    EXPECT_GE(checked, 2);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(mismatches.empty()) << mismatches.front();
}

TEST_F(ResearchTest, DamagedMissingAndForeignStatesAreNotAnswered)
{
    start(11);
    auto r = robot();
    testing::internal::CaptureStdout();
    r->read(kAccept);
    int rounds = 0;
    r->control([&](const RobotState &, double) {
        if (++rounds == 20) {
            // A state is 980 bytes long, so 979 and 981 lie just outside on either side. The
            // faults are queued from within the loop, and the 100 rounds after this one give them
            // time to pass before the motion is finished.
            peer_->inject(ResearchFault::Short, 1, 979);
            peer_->inject(ResearchFault::Oversized, 1, 1200);
            peer_->inject(ResearchFault::Missing, 3);
            peer_->inject(ResearchFault::Foreign, 2);
            peer_->inject(ResearchFault::Oversized, 1, 981);
        }
        JointPositions p;
        p.motion_finished = rounds == 120;
        return p;
    }, false, 0.0, false);
    const std::string out = testing::internal::GetCapturedStdout();

    ASSERT_TRUE(zorv_test::eventually([&] { return commandsOf(1).size() == 120; }));
    const auto faults = peer_->faultIds();
    // The sum of the injected counts: 1 + 1 + 3 + 2 + 1.
    ASSERT_EQ(faults.size(), 8u);
    const std::set<uint64_t> damaged(faults.begin(), faults.end());
    for (const auto &command : commandsOf(1)) {
        // The ids of the states that were never sent are in this set too, so an answer with a
        // made-up id in sequence would be caught.
        EXPECT_FALSE(damaged.count(command.id)) << "answered a damaged state " << command.id;
    }
    EXPECT_NE(out.find("Recieved RobotState failed: 979\n"), std::string::npos) << out;
    // The printed number is the whole length of the datagram, not one cut down to the size of a
    // state.
    EXPECT_NE(out.find("Recieved RobotState failed: 1200\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Recieved RobotState failed: 981\n"), std::string::npos) << out;
}

TEST_F(ResearchTest, KeepRunningEndsOnlyOnAnError)
{
    start(12);
    auto r = robot();
    testing::internal::CaptureStdout();
    r->read(kAccept);
    int rounds = 0;
    testing::internal::CaptureStderr();
    r->control([&](const RobotState &, double) {
        if (++rounds == 50) {
            // The modes are changed before the error, so that a state with the error already shows
            // the modes expected in the message below.
            peer_->setModes(8, 7);
            peer_->setError(3);
        }
        JointPositions p;
        // Each round reports a finished motion, yet the loop goes on because the last argument of
        // control is true. That is also why "move finished." must not be printed.
        p.motion_finished = true;
        return p;
    }, false, 0.0, true);
    const std::string err = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_GT(rounds, 50);
    EXPECT_NE(err.find("control start."), std::string::npos);
    EXPECT_EQ(err.find("move finished."), std::string::npos);
    EXPECT_NE(err.find("robot error , ModeType: RobotModeType.Running SafetyModeType: SafetyModeType.SystemEmergencyStop"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("control exit."), std::string::npos);
}

// --- Start-up and joint moves ---------------------------------------------------------------

TEST_F(ResearchTest, StartupPowersAnOffRobotOn)
{
    start(13);
    auto r = robot();
    // The two queued replies walk startup through its steps: PowerOff makes it power the robot on,
    // Idle makes it send the startup request, and the standing Running ends the wait.
    once("RobotState", "getRobotModeType", "PowerOff");
    once("RobotState", "getRobotModeType", "Idle");
    testing::internal::CaptureStdout();
    EXPECT_EQ(r->startup(), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Robot Is PowerOn...\n"), std::string::npos);
    EXPECT_EQ(calls("RobotManage", "poweron").size(), 1u);
    EXPECT_EQ(calls("RobotManage", "startup").size(), 1u);
    EXPECT_EQ(servoPeriods(), std::vector<std::string>{"set_servo_period = 5000"});

    on("RobotState", "getSafetyModeType", "Fault");
    testing::internal::CaptureStdout();
    EXPECT_EQ(r->startup(), -1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Robot Safety Mode Is Error : SafetyModeType.Fault"),
              std::string::npos);
    // The service remembers requests from the whole case, so this is still the one call of the
    // first startup. A safety fault has to stop the second before it powers anything on.
    EXPECT_EQ(calls("RobotManage", "poweron").size(), 1u);
}

TEST_F(ResearchTest, MovejLeavesResearchControlAndMovesSixJoints)
{
    start(14);
    auto r = robot();
    once("MotionControl", "setServoModeSelect", 1);  // refused once
    // The queued 5 is seen once and the standing -1 after it ends the wait, hence the two
    // getExecId calls at the end.
    once("MotionControl", "getExecId", 5);            // the move runs, then ends
    JointPositions p;
    p.q = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7};
    EXPECT_EQ(r->movej(p), 0);
    // The joint text must be the first setting sent. servoPeriods() leaves it out, so the period
    // list below holds the one entry for leaving research control.
    EXPECT_EQ(calls("RobotConfig", "setHardwareCustomParameters").front()["param"],
              "[joint_func] \n vff_gain=[0, 0, 0, 0, 0, 0] \n");
    EXPECT_EQ(calls("MotionControl", "setServoModeSelect").size(), 2u);
    EXPECT_EQ(servoPeriods(), std::vector<std::string>{"set_servo_period = 5000"});
    const auto moves = calls("MotionControl", "moveJoint");
    ASSERT_EQ(moves.size(), 1u);
    // Seven positions go in and six come out: the 0.7 is not passed on. Acceleration and speed are
    // movej's own values, as the caller gives none.
    EXPECT_EQ(moves[0], (json{{"q", {0.1, 0.2, 0.3, 0.4, 0.5, 0.6}}, {"a", 2.0}, {"v", 1.0},
                              {"blend_radius", 0.0}, {"duration", 0.0}}));
    EXPECT_EQ(calls("MotionControl", "getExecId").size(), 2u);
}

}  // namespace
