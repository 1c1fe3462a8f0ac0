// The C entry: the client's life, its handles and who may use them, its
// callbacks, and how failures reach a C caller.

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "c_api_fixture.h"
#include "c_api_session.h"
#include "zorv_test_support.h"

namespace c_api_test {
namespace {

using namespace std::chrono_literals;

// There is no result to compare: the test passes when the call returns.
TEST(CApiClient, DestroyingNullDoesNothing)
{
    rpc_destroy_client(nullptr);
}

// The two bad addresses get different codes, -8 for text that is no address and -1 for a null
// pointer, and neither attempt leaves the client counted as connected.
TEST(CApiClient, ConnectFailuresAreCodes)
{
    RpcClient *client = newClient();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(rpc_connect(client, "not an address", 30004), -8);
    EXPECT_EQ(rpc_connect(client, nullptr, 30004), -1);
    EXPECT_FALSE(rpc_hasConnected(client));
    rpc_destroy_client(client);
}

TEST_F(CApiTest, NamesAreCopiedWithinTheGivenBuffers)
{
    // Three marks and the NUL fill the buffer, so an untouched one can be told from one that
    // received a cut name.
    char first[4] = "###";
    char *names[2] = {first, nullptr};
    // The arguments after the list are the count of buffers and the size of each. With count 0 the
    // call still answers how many names there are.
    EXPECT_EQ(rpc_getRobotNames(client, names, 0, 3), 1);
    EXPECT_STREQ(first, "###");  // no buffer given
    // Size 3 leaves room for two characters and the NUL, so "rob1" arrives as "ro". The result
    // stays the number of names and does not show the cut.
    EXPECT_EQ(rpc_getRobotNames(client, names, 1, 3), 1);
    EXPECT_STREQ(first, "ro");  // cut to its buffer
    EXPECT_EQ(rpc_getAxisNames(client, nullptr, 0, 0), 1);
    EXPECT_EQ(rpc_getAxisInterface(client, "nope"), nullptr);
    EXPECT_NE(rpc_getAxisInterface(client, "axis1"), nullptr);
    // The lookup by name lends the same pointer that the fixture got through the robot interface,
    // so a caller may mix both ways.
    EXPECT_EQ(rpc_getSyncMove(client, "rob1"), sync);
    EXPECT_EQ(rpc_getTrace(client, "rob1"), trace);
    // An axis name is accepted here as well as a robot name, while a name that is neither gives
    // null.
    EXPECT_NE(rpc_getSyncMove(client, "axis1"), nullptr);
    EXPECT_EQ(rpc_getTrace(client, "nope"), nullptr);
}

// The login's name lists answer their number to a null list of count 0 and
// refuse, as every output does, what they could not write into. Each row
// follows a call that succeeded, so that a code left over shows; a refused
// row leaves the buffer as it was.
TEST_F(CApiTest, LoginNameListsRefuseWhatTheyCannotWriteInto)
{
    // Scripted so that every row can start from a call that succeeds.
    service.on("rob1.RobotState.isPowerOn", RpcReply::withResult(true));
    using Get = int (*)(RpcClient *, char **, int, int);
    // One row is one call: list says whether the buffer list or a null pointer is passed, and
    // written is what the buffer must hold afterwards, "#####" meaning untouched. Size 0 is
    // refused even when count is 0 and a list is given, but a null list with count 0 and size 0 is
    // a valid question for the number.
    const struct
    {
        const char *name;
        Get get;
        bool list;
        int count;
        int size;
        int expected;
        const char *written;
    } rows[] = {
        {"robots: the number alone", rpc_getRobotNames, false, 0, 0, 1, "#####"},
        {"axes: the number alone", rpc_getAxisNames, false, 0, 0, 1, "#####"},
        {"robots: one buffer", rpc_getRobotNames, true, 1, 5, 1, "rob1"},
        {"axes: one buffer of one byte", rpc_getAxisNames, true, 1, 1, 1, ""},
        {"robots: no buffer", rpc_getRobotNames, true, 0, 1, 1, "#####"},
        {"robots: size 0", rpc_getRobotNames, true, 1, 0, -1, "#####"},
        {"axes: size 0", rpc_getAxisNames, true, 1, 0, -1, "#####"},
        {"axes: size 0 without a buffer", rpc_getAxisNames, true, 0, 0, -1, "#####"},
        {"robots: null list of count 1", rpc_getRobotNames, false, 1, 5, -1, "#####"},
        {"axes: null list of count 1", rpc_getAxisNames, false, 1, 5, -1, "#####"},
        {"robots: negative count", rpc_getRobotNames, true, -1, 5, -1, "#####"},
        {"axes: null list of negative count", rpc_getAxisNames, false, -1, 5, -1, "#####"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Five marks and a NUL: "rob1" with size 5 just fits, and size 1 leaves room for the NUL
        // alone, which reads back as an empty text.
        char buffer[6] = "#####";
        char *list[1] = {buffer};
        // This sets the thread's code to 0, so a -1 seen below can only come from the row's own
        // call.
        ASSERT_TRUE(isPowerOn(state));
        EXPECT_EQ(row.get(client, row.list ? list : nullptr, row.count, row.size), row.expected);
        // A result of zero or more is a number of names, not a code, so the last error must then
        // read 0.
        EXPECT_EQ(rpc_errorCode(client), row.expected < 0 ? row.expected : 0);
        EXPECT_STREQ(buffer, row.written);
    }
}

// A client that is connected but not logged in reports zero names. That is an answer and not a
// refusal, and the buffer keeps its text.
TEST(CApiClient, NoNamesBeforeLogin)
{
    fake_controller::RpcService service;
    RpcClient *client = newClient();
    ASSERT_EQ(rpc_connect(client, "127.0.0.1", service.port()), 0);
    char buffer[16] = "untouched";
    char *names[1] = {buffer};
    EXPECT_EQ(rpc_getRobotNames(client, names, 1, 16), 0);
    EXPECT_STREQ(buffer, "untouched");
    rpc_destroy_client(client);
}

TEST_F(CApiTest, UnknownRobotIsNullWithoutAnError)
{
    // Leaves a known code on this thread, against which the lookups below can be seen to change it
    // or not.
    EXPECT_EQ(getDof(config), 0);  // not scripted: fails with -10
    EXPECT_EQ(rpc_errorCode(client), -10);
    EXPECT_EQ(rpc_getRobotInterface(client, "rob9"), nullptr);
    // In exception-free mode the failed lookup neither clears nor replaces the earlier -10, so
    // null is the only sign of an unknown robot.
    EXPECT_EQ(rpc_errorCode(client), -10);
    ASSERT_EQ(rpc_set_exception_free(client, false), 0);
    EXPECT_EQ(rpc_getRobotInterface(client, "rob9"), nullptr);  // nothing thrown into C
    // With exceptions on, the same lookup also records -1 as the thread's last error.
    EXPECT_EQ(rpc_errorCode(client), -1);
}

TEST_F(CApiTest, FailedCallGivesTheMockValueOrTheCode)
{
    // Exception-free from the start: the mock value, the code on this thread.
    double q[6] = {9, 9, 9, 9, 9, 9};
    // The result 0 looks like success and the nines are overwritten with zeros, so in this mode
    // only rpc_errorCode tells the caller that the call failed.
    EXPECT_EQ(getJointPositions(state, q), 0);
    EXPECT_EQ(doubles(q, 6), json({0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(rpc_errorCode(client), -10);
    int other = 0;
    // The last error belongs to the thread that made the call: a thread that has made none reads 0
    // while this one still reads -10.
    std::thread([&] { other = rpc_errorCode(client); }).join();
    EXPECT_EQ(other, 0);
    // The mock keeps to each output's own count: three values of gravity, no
    // row of solutions.
    std::vector<double> gravity(6, -1);
    // The buffer has six places though gravity has three numbers, so the last three would show a
    // mock that wrote too much.
    EXPECT_EQ(getGravity(config, gravity.data()), 0);
    EXPECT_EQ(rpc_errorCode(client), -10);
    EXPECT_EQ(gravity, (std::vector<double>{0, 0, 0, -1, -1, -1}));
    std::vector<double> solution(ZORV_C_MAX_JOINTS, -1);
    // The table of rows ends with a null pointer. One row is offered and must stay at -1, as the
    // mock has no solutions to copy.
    double *solutions[2] = {solution.data(), nullptr};
    EXPECT_EQ(inverseKinematicsAll(algorithm, q, solutions), 0);
    EXPECT_EQ(rpc_errorCode(client), -10);
    EXPECT_EQ(solution, std::vector<double>(ZORV_C_MAX_JOINTS, -1));

    // With exceptions on, the C caller gets the code in place of the value.
    ASSERT_EQ(rpc_set_exception_free(client, false), 0);
    // An error answered by the controller reaches C as -13, whatever its own number, here -32000.
    // A method that is not scripted gives -10 instead.
    service.on("rob1.MotionControl.moveJoint", RpcReply::withError(-32000, "refused"));
    EXPECT_EQ(moveJoint(motion, q, 1, 1, 0, 0), -13);
    EXPECT_EQ(rpc_errorCode(client), -13);
    service.on("rob1.RobotState.isPowerOn", RpcReply::withResult(true));
    EXPECT_TRUE(isPowerOn(state));
    EXPECT_EQ(rpc_errorCode(client), 0);  // each operation clears it first
    // A bool has no room for a code, so even with exceptions on the result is false and the code
    // has to be asked for.
    EXPECT_FALSE(isSteady(state));
    EXPECT_EQ(rpc_errorCode(client), -10);
    // The same holds for a record returned by value: its numbers are zero after a failure.
    EXPECT_EQ(getDynamicModel(force).m[0], 0.0);
}

// A number outside the range of the result's type cannot be read as it: the
// call fails with -14, as an answer of the wrong type does, and the thread's
// last error says so. One that fits is read, a fraction cut toward zero.
TEST_F(CApiTest, AnswersOutsideTheirTypesRangeAreUnreadable)
{
    // In this mode a function returning int gives the code itself, so the rows can tell a failure
    // from a mock value of 0.
    ASSERT_EQ(rpc_set_exception_free(client, false), 0);
    std::vector<int> versions(ZORV_C_MAX_JOINTS, 7);
    // The values sit at or just past a limit. 4294967297 is 2^32 + 1 and would read as 1 if only
    // its low 32 bits were kept; 4294967295 is the largest unsigned 32-bit number and passes;
    // -32768.5 is cut to -32768 and still fits; 1e39 is beyond the largest float, about 3.4e38.
    // Unsigned and float results cannot carry -14, so they give 0 and leave the code to
    // rpc_errorCode.
    const struct
    {
        const char *method;
        json answer;
        std::function<json()> call;
        json expected;  // what the C function returned
        int code;       // rpc_errorCode after it
    } rows[] = {
        {"rob1.RobotConfig.getCollisionLevel", -1e300, [&] { return json(getCollisionLevel(config)); }, -14, -14},
        {"rob1.RobotConfig.getCollisionLevel", 4294967297u, [&] { return json(getCollisionLevel(config)); }, -14,
         -14},
        {"rob1.RobotConfig.getDof", 2.7, [&] { return json(getDof(config)); }, 2, 0},
        {"rob1.IoControl.getStandardDigitalInputs", 4294967296u,
         [&] { return json(getStandardDigitalInputs(io)); }, 0, -14},
        {"rob1.IoControl.getStandardDigitalInputs", 4294967295u,
         [&] { return json(getStandardDigitalInputs(io)); }, 4294967295u, 0},
        {"SystemInfo.getControlSystemTime", -1, [&] { return json(getControlSystemTime(info)); }, 0, -14},
        {"RegisterControl.getInt16Register", 32768, [&] { return json(getInt16Register(registers, 0)); }, -14, -14},
        {"RegisterControl.getInt16Register", -32768.5, [&] { return json(getInt16Register(registers, 0)); },
         -32768, 0},
        {"RegisterControl.getFloatInput", 1e39, [&] { return json(getFloatInput(registers, 0)); }, 0.0, -14},
        {"rob1.RobotState.getJointFirmwareVersions", json::array({1, 2, 3, 4, 5, 1e10}),
         [&] { return json(getJointFirmwareVersions(state, versions.data())); }, -14, -14},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.method) + " answering " + row.answer.dump());
        // Some methods appear in several rows, so each row scripts its own answer right before its
        // call.
        service.once(row.method, RpcReply::withResult(row.answer));
        EXPECT_EQ(row.call(), row.expected);
        EXPECT_EQ(rpc_errorCode(client), row.code);
    }
    // Five of the six firmware versions fit and only the last, 1e10, does not. None of them may be
    // copied, so the whole list has to be checked before the first write.
    EXPECT_EQ(versions, std::vector<int>(ZORV_C_MAX_JOINTS, 7)) << "nothing written";
    // Exception-free: the mock value, and the code for rpc_errorCode.
    ASSERT_EQ(rpc_set_exception_free(client, true), 0);
    // The answer is that of the first row; only the mode differs, and the result turns from -14
    // into 0.
    service.once("rob1.RobotConfig.getCollisionLevel", RpcReply::withResult(-1e300));
    EXPECT_EQ(getCollisionLevel(config), 0);
    EXPECT_EQ(rpc_errorCode(client), -14);
}

TEST_F(CApiTest, PointersThatAreNotLiveAreRefusedWithoutARequest)
{
    // Every call below must be stopped inside the client, so this number may not change.
    const size_t before = sent();
    double out[6];
    EXPECT_EQ(getTcpPose(nullptr, out), -1);
    EXPECT_EQ(rpc_errorCode(client), -1);
    // The pointer is live, but it was lent as a RobotState. Being known is not enough; its class
    // has to match too.
    EXPECT_EQ(poseDistance(reinterpret_cast<Math *>(state), nullptr, nullptr), 0.0);  // another class
    EXPECT_EQ(rpc_errorCode(nullptr), -1);
    // The address of a local variable stands for a pointer the library never lent.
    int stack = 0;
    EXPECT_EQ(getDof(reinterpret_cast<RobotConfig *>(&stack)), -1);
    EXPECT_EQ(rpc_login(reinterpret_cast<RpcClient *>(&stack), "u", "p"), -1);
    // A function that returns a pointer has only null to say that it refused.
    EXPECT_EQ(robot_getRobotState(reinterpret_cast<RobotInterface *>(math)), nullptr);
    EXPECT_EQ(moveJoint(motion, nullptr, 1, 1, 0, 0), -1);  // a required array
    EXPECT_EQ(textmsg(trace, nullptr), -1);
    EXPECT_EQ(sent(), before);
}

// A refused call leaves its code for rpc_errorCode, as a failed one does:
// after each, the code is the result. Each row follows a call that
// succeeded, so a code left over shows.
TEST_F(CApiTest, RefusedCallsLeaveTheirCodeForRpcErrorCode)
{
    service.on("rob1.RobotState.isPowerOn", RpcReply::withResult(true));
    // Seven numbers are one too many for a pose, so this call is sent and fails only when its
    // answer is read.
    service.on("rob1.RobotState.getTcpPose", RpcReply::withResult({1, 2, 3, 4, 5, 6, 7}));
    double six[6] = {};
    char text[4] = "abc";
    char *list[2] = {text, nullptr};
    int ints[2] = {};
    // All rows but the last are refused before anything is sent. The last one fails with -14 on
    // the answer scripted above.
    const struct
    {
        const char *name;
        std::function<int()> call;
        int expected;
    } rows[] = {
        {"null vector out", [&] { return getTcpForce(state, nullptr); }, -1},
        {"null fixed result", [&] { return poseAdd(math, six, six, nullptr); }, -1},
        {"null joint vector out", [&] { return getJointPositions(state, nullptr); }, -1},
        {"null rows", [&] { return inverseKinematicsAll(algorithm, six, nullptr); }, -1},
        {"text of size 0", [&] { return getName(config, text, 0); }, -1},
        {"names of size 0", [&] { return getTcpForceSensorNames(config, list, 1, 0); }, -1},
        {"negative count", [&] { return modbusGetSignalTypes(registers, ints, -1); }, -1},
        {"answer too long", [&] { return getTcpPose(state, six); }, -14},
    };
    const size_t before = sent();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Resets the code to 0 and costs one request per row, which the total at the end counts.
        ASSERT_TRUE(isPowerOn(state));
        ASSERT_EQ(rpc_errorCode(client), 0);
        EXPECT_EQ(row.call(), row.expected);
        EXPECT_EQ(rpc_errorCode(client), row.expected);
    }
    // Eight rows make eight isPowerOn requests, and getTcpPose adds the ninth; the seven refused
    // calls add none.
    EXPECT_EQ(sent(), before + 9) << "one request per row, and the long answer's";
}

TEST_F(CApiTest, RobotPointersExpireAtLogoutControllerOnesStay)
{
    ASSERT_EQ(rpc_logout(client), 0);
    const size_t before = sent();
    double q[6];
    // The pointer was valid until the logout. It is now refused in the client, and the request
    // count below stays the same.
    EXPECT_EQ(getJointPositions(state, q), -1);
    EXPECT_EQ(robot_getRobotState(robot), nullptr);
    EXPECT_EQ(sent(), before);

    ASSERT_EQ(rpc_login(client, "user", "secret"), 0);
    // Logging in again does not revive old pointers, even for the same robot: each one has to be
    // fetched anew through rpc_getRobotInterface.
    EXPECT_EQ(getJointPositions(state, q), -1);  // still the old one
    RobotInterface *again = rpc_getRobotInterface(client, "rob1");
    ASSERT_NE(again, nullptr);
    RobotState *fresh = robot_getRobotState(again);
    service.on("rob1.RobotState.getJointPositions", RpcReply::withResult({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(getJointPositions(fresh, q), 0);
    EXPECT_EQ(q[5], 6);

    // Pointers lent by the client itself, not by a robot, are the same after the new login and
    // still work.
    EXPECT_EQ(rpc_getMath(client), math);
    service.on("Math.poseDistance", RpcReply::withResult(2.5));
    EXPECT_EQ(poseDistance(math, q, q), 2.5);
}

TEST(CApiClient, DestroyedClientAndItsPointersAreRefused)
{
    fake_controller::RpcService service;
    RpcClient *client = newClient();
    ASSERT_EQ(rpc_connect(client, "127.0.0.1", service.port()), 0);
    ASSERT_EQ(rpc_login(client, "u", "p"), 0);
    Math *math = rpc_getMath(client);
    // Takes one pointer lent through a robot and one lent by the client, since destroying the
    // client must end both kinds.
    RobotState *state = robot_getRobotState(rpc_getRobotInterface(client, "rob1"));
    ASSERT_NE(state, nullptr);
    rpc_destroy_client(client);
    const size_t before = service.received().size();
    double q[6];
    EXPECT_EQ(getJointPositions(state, q), -1);
    // A double cannot tell a refusal from a distance of zero, so the result is the plain 0.0.
    EXPECT_EQ(poseDistance(math, q, q), 0.0);
    EXPECT_EQ(rpc_hasConnected(client), false);
    rpc_destroy_client(client);  // twice: ignored
    EXPECT_EQ(service.received().size(), before);
}

TEST(CApiClient, DestroyWaitsForTheCallRunningOnAnotherThread)
{
    fake_controller::RpcService service;
    RpcClient *client = newClient();
    ASSERT_EQ(rpc_connect(client, "127.0.0.1", service.port()), 0);
    ASSERT_EQ(rpc_login(client, "u", "p"), 0);
    RpcReply slow = RpcReply::withResult(5);
    // Keeps the call running long enough for the destroy below to arrive in the middle of it.
    slow.delay = 300ms;
    service.on("rob1.RobotState.getSlowDownLevel", slow);
    RobotState *state = robot_getRobotState(rpc_getRobotInterface(client, "rob1"));

    std::atomic<int> level{0};
    std::thread caller([&] { level = getSlowDownLevel(state); });
    // The fifth request is the slow call itself. Without this wait the destroy could come first,
    // and the call would be refused instead of running.
    ASSERT_TRUE(service.waitForRequests(5, zorv_test::kWait));  // version, login, two name lists, the call
    // The call in flight still needs its connection and its answer, so destroying may not cut it
    // off.
    rpc_destroy_client(client);
    EXPECT_EQ(getSlowDownLevel(state), -1);  // refused at once, though the client still lives for the call
    caller.join();
    // The call that was already running gets the controller's real answer and no error code.
    EXPECT_EQ(level.load(), 5);
    EXPECT_EQ(getSlowDownLevel(state), -1);
}

// C callbacks without a context: they report into these.
zorv_test::Collector<std::string> logLines;
// The callback types carry no user pointer, so the results have to go into variables at namespace
// scope, which the test clears before use.
zorv_test::Collector<int> events;

extern "C" void logToCollector(int level, const char *file, int line, const char *message)
{
    // The line number is reduced to 1 or 0, that is, whether one was given at all, so an entry
    // does not depend on where the library logs.
    logLines.add(std::to_string(level) + " " + file + ":" + std::to_string(line > 0) + " " + message);
}

extern "C" void eventToCollector(int event)
{
    events.add(event);
}

TEST(CApiClient, LogAndEventCallbacks)
{
    // Both collectors outlive the test, so entries from an earlier run in the same process would
    // satisfy the waits below.
    logLines.clear();
    events.clear();
    fake_controller::RpcService service;
    RpcClient *client = newClient();
    // Both handlers are set before connecting, because the version line checked below is logged
    // while the connection is made.
    rpc_setLogHandler(client, &logToCollector);
    ASSERT_EQ(rpc_setEventHandler(client, &eventToCollector), 0);
    ASSERT_EQ(rpc_connect(client, "127.0.0.1", service.port()), 0);
    EXPECT_TRUE(logLines.waitFor(1));
    bool sawVersion = false;
    for (const auto &line : logLines.all()) {
        sawVersion = sawVersion || zorv_test::contains(line, "SDK INTERFACE VERSION: 0.26.0");
    }
    EXPECT_TRUE(sawVersion);

    service.closeConnections();
    // The client notices the loss on its own time, so the state is polled until it changes.
    EXPECT_TRUE(zorv_test::eventually([&] { return !rpc_hasConnected(client); }));
    EXPECT_TRUE(events.waitFor(1));
    // The handler has been in place since before the connect, and the size of 1 checked at the end
    // shows that no second event came.
    EXPECT_EQ(events.all().front(), 1);

    // Null takes the callbacks away again.
    ASSERT_EQ(rpc_setEventHandler(client, nullptr), 0);
    rpc_setLogHandler(client, nullptr);
    // Counted only after the handler is gone. The same connect and loss as before then have to
    // leave both collectors as they are.
    const size_t lines = logLines.size();
    ASSERT_EQ(rpc_connect(client, "127.0.0.1", service.port()), 0);
    service.closeConnections();
    EXPECT_TRUE(zorv_test::eventually([&] { return !rpc_hasConnected(client); }));
    EXPECT_EQ(logLines.size(), lines);
    EXPECT_EQ(events.size(), 1u);
    rpc_destroy_client(client);
}

TEST_F(CApiTest, ShutdownSendsTheControlText)
{
    EXPECT_EQ(rpc_shutdown(client), 0);
    // The fixture's connect and login have already made four requests, so the fifth is the one
    // sent by the shutdown.
    ASSERT_TRUE(service.waitForRequests(5, zorv_test::kWait));
    EXPECT_TRUE(zorv_test::contains(service.received().back(), "__tp_shutdown__"));
    // The shutdown ends neither the login nor the connection; the client has to disconnect by
    // itself.
    EXPECT_TRUE(rpc_hasLogined(client));
    EXPECT_EQ(rpc_disconnect(client), 0);
    EXPECT_FALSE(rpc_hasConnected(client));
}

TEST(CApiClient, SessionWrittenInC)
{
    fake_controller::RpcService service;
    service.on("rob1.RobotState.getJointPositions", RpcReply::withResult({0.1, 0.2, 0.3, 0.4, 0.5, 0.6}));
    service.on("rob1.RobotConfig.getName", RpcReply::withResult("rob1"));
    service.on("rob1.MotionControl.moveJoint", RpcReply::withResult(0));
    double joints[ZORV_C_MAX_JOINTS] = {};
    char name[16] = {};
    // The session returns 0 or the line at which it failed, so the number in a failure message
    // leads to the C statement.
    ASSERT_EQ(c_session("127.0.0.1", service.port(), joints, name, sizeof(name)), 0)
        << "failed at that line of c_api_session.c";
    EXPECT_EQ(joints[5], 0.6);
    EXPECT_STREQ(name, "rob1");
    // The move is the last thing the session asks of the controller, so its request is the last
    // one received.
    const auto move = json::parse(service.received().at(service.received().size() - 1));
    EXPECT_EQ(move["method"], "rob1.MotionControl.moveJoint");
    // The last joint was answered as 0.6 and goes out as 0.7, which shows that the session worked
    // on what it had read. The comparison allows for rounding in the last bits.
    EXPECT_DOUBLE_EQ(move["params"]["q"][5].get<double>(), 0.7);
}

}  // namespace
}  // namespace c_api_test
