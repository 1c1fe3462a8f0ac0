// RpcClient against the fake controller: connect with the interface-version
// check, login with the name update, logout, control texts, copies, and the
// interface objects that outlive their client.

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>

#include <gtest/gtest.h>

#include "connector_asio/connector_asio.h"
#include "rpc/json_rpc_client.h"
#include "rpc_service.h"
#include "zorv_sdk/common/zorv_exception.h"
#include "zorv_sdk/rpc/rpc_client.h"
#include "zorv_test_support.h"

namespace {

using fake_controller::RpcReply;
using fake_controller::RpcService;
using fake_controller::RpcServiceOptions;
using kovo::common_interface::ZorvException;
using kovo::jsonrpc_client::JsonRpcClient;
using kovo::zorv_sdk::RpcClient;
using namespace zorv_test;

// Sent by connect() to learn the server's interface version. The tests also look for it inside the
// received payloads to count those queries.
const std::string kVersionMethod = "SystemInfo.getInterfaceVersionCode";

// Names the robots and the axis that the login test expects and that the entries of kHeld ask for,
// among them rob2 and ax1.
RpcServiceOptions twoRobots()
{
    RpcServiceOptions options;
    options.robots = {"rob1", "rob2"};
    options.axes = {"ax1"};
    return options;
}

// Counts payloads, not occurrences: one that contains the part twice still counts once.
size_t countOf(const std::vector<std::string> &payloads, const std::string &part)
{
    return static_cast<size_t>(std::count_if(payloads.begin(), payloads.end(),
                                             [&](const std::string &p) { return contains(p, part); }));
}

class Client : public ::testing::Test
{
protected:
    // The handlers are set before a test connects, so that the log and the events are complete
    // from the first connect on.
    Client() : service(twoRobots())
    {
        client.setLogHandler(capture.handler());
        client.setEventHandler([this](int event) { events.add(event); });
        // Room for a slow machine (or a sanitizer); the default's own cases
        // use clients of their own.
        client.setRequestTimeout(1000);
    }

    int connect() { return client.connect("127.0.0.1", service.port()); }

    LogCapture capture;  // these outlive the client, which logs while it goes
    Collector<int> events;
    // Declared before the client and so destroyed after it: the controller is still there while
    // the client closes its link.
    RpcService service;
    RpcClient client;
};

TEST_F(Client, InterfaceVersionCheck)
{
    struct Case
    {
        const char *what;
        RpcReply reply;
        int result;
        bool staysConnected;
    };
    // Later than the default request time-out, which applies here because the fresh clients do not
    // change it. The fixture's client, with its 1000 ms, would wait long enough to get this
    // answer.
    RpcReply late = RpcReply::withResult(26000);
    late.delay = std::chrono::milliseconds(250);
    // The version is a number with three decimal digits each for the last two parts: 1002003 is
    // 1.2.3 and 26000 is 0.26.0. A different first part gives -15 and closes the link. When the
    // version cannot be learned the link stays up, with -6 for an unknown method and -7 for the
    // other failures.
    const std::vector<Case> cases = {
        {"0.26.0", RpcReply::withResult(26000), 0, true},
        {"0.99.999", RpcReply::withResult(99999), 0, true},
        {"1.2.3", RpcReply::withResult(1002003), -15, false},
        {"unknown method", RpcReply::withError(-32601, "Method not found"), -6, true},
        {"server error", RpcReply::withError(-32000, "down"), -7, true},
        {"not a number", RpcReply::withResult("x"), -7, true},
        {"late answer", late, -7, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        // A new client for each case, because a client whose version check has passed does not ask
        // again while it stays connected.
        RpcClient fresh;
        fresh.setLogHandler(log.handler());
        service.once(kVersionMethod, c.reply);
        EXPECT_EQ(fresh.connect("127.0.0.1", service.port()), c.result);
        EXPECT_EQ(fresh.hasConnected(), c.staysConnected);
        EXPECT_FALSE(fresh.hasLogined());
        // In the cases where a version was read, the case's name is also the version text expected
        // in the log.
        if (c.result == 0 || c.result == -15) {
            EXPECT_TRUE(log.count(containing("SDK INTERFACE VERSION: 0.26.0")) > 0);
            EXPECT_TRUE(log.count(containing(std::string("SERVER INTERFACE VERSION: ") + c.what)) > 0);
        } else {
            // A query that failed is logged at the info level, although connect() returns an error
            // code for it.
            EXPECT_EQ(log.find(containing("SDK getInterfaceVersionCode error: ")).level, kovo::kLogInfo);
        }
    }
}

TEST_F(Client, FailedVersionCheckIsRepeatedByTheNextConnect)
{
    // The reply serves one request only, so the second connect gets the service's normal answer.
    service.once(kVersionMethod, RpcReply::withError(-32601, "Method not found"));
    ASSERT_EQ(connect(), -6);
    EXPECT_TRUE(client.hasConnected());
    EXPECT_FALSE(client.hasLogined());
    EXPECT_EQ(connect(), 0);
    EXPECT_EQ(countOf(service.received(), kVersionMethod), 2u);
    EXPECT_EQ(connect(), 0);  // checked now: nothing more is sent
    EXPECT_EQ(countOf(service.received(), kVersionMethod), 2u);
}

TEST_F(Client, ExceptionFreeModeDoesNotHideAFailedVersionQuery)
{
    // In this mode a failed call returns a mock value instead of throwing. That value must not
    // pass for the server's version, so connect() still reports the failure.
    client.setExceptionFree(true);
    service.once(kVersionMethod, RpcReply::withError(-32000, "down"));
    EXPECT_EQ(connect(), -7);
    // The error code of the call itself is kept beside the result of connect(): -32000 maps to
    // -13.
    EXPECT_EQ(client.errorCode(), -13);
}

TEST_F(Client, ConnectWhenConnectedAndAfterADrop)
{
    ASSERT_EQ(connect(), 0);
    EXPECT_EQ(connect(), 0);
    // The one payload is the version query of the first connect; the second connect neither sends
    // nor opens anything.
    EXPECT_EQ(service.received().size(), 1u);
    EXPECT_EQ(service.connections(), 1u);

    service.closeConnections();
    // The drop is noticed by the probe inside connect, which connects anew.
    int result = -1;
    // Closing at the service's end may take a moment to be seen, and until then connect() finds
    // its link in order and returns 0. So it is repeated, at most 50 times, until the service
    // counts a second connection.
    for (int i = 0; i < 50 && service.connections() < 2; ++i) {
        result = connect();
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(service.connections(), 2u);
    // The new connection is checked afresh, as the controller behind it may have changed.
    EXPECT_EQ(countOf(service.received(), kVersionMethod), 2u);
    // One event for the drop, and none for the connection made afterwards.
    EXPECT_EQ(events.all(), std::vector<int>{1});
}

TEST_F(Client, ConnectArguments)
{
    // An empty host goes with port 0, which selects the local socket; with another port it is an
    // error that is thrown, not returned. A connection that cannot be made is returned as -8.
    EXPECT_THROW(client.connect("", 1234), std::system_error);
    EXPECT_EQ(client.connect("127.0.0.2", 1), -8);
}

TEST_F(Client, LoginLearnsNamesAndLogoutForgetsRobots)
{
    ASSERT_EQ(connect(), 0);
    // Connecting alone does not fetch the names; login does.
    EXPECT_TRUE(client.getRobotNames().empty());
    EXPECT_EQ(client.login("u", "p"), 0);
    EXPECT_TRUE(client.hasLogined());
    EXPECT_EQ(client.getRobotNames(), (std::vector<std::string>{"rob1", "rob2"}));
    EXPECT_EQ(client.getAxisNames(), std::vector<std::string>{"ax1"});
    // Asking twice gives the same object, not a new one for each call.
    EXPECT_EQ(client.getRobotInterface("rob1"), client.getRobotInterface("rob1"));
    // An unknown axis gives a null pointer even in the throwing mode, while an unknown robot
    // throws. Only in exception-free mode do the two behave alike.
    EXPECT_EQ(client.getAxisInterface("nope"), nullptr);
    try {
        client.getRobotInterface("nope");
        ADD_FAILURE() << "no exception";
    } catch (const ZorvException &e) {
        EXPECT_EQ(e.code(), -1);
        EXPECT_STREQ(e.what(), "No candidate robot names");
    }

    EXPECT_EQ(client.logout(), 0);
    EXPECT_FALSE(client.hasLogined());
    // Logout clears the robots but leaves the axis names, so afterwards rob1 is refused like a
    // name that never existed.
    EXPECT_TRUE(client.getRobotNames().empty());
    EXPECT_EQ(client.getAxisNames(), std::vector<std::string>{"ax1"});
    EXPECT_THROW(client.getRobotInterface("rob1"), ZorvException);

    client.setExceptionFree(true);
    EXPECT_EQ(client.getRobotInterface("rob1"), nullptr);
    EXPECT_EQ(client.getAxisInterface("nope"), nullptr);
}

TEST_F(Client, RobotNamesRefused)
{
    ASSERT_EQ(connect(), 0);
    service.on("getRobotNames", RpcReply::withError(-32601, "Method not found"));
    try {
        client.login("u", "p");
        ADD_FAILURE() << "no exception";
    } catch (const ZorvException &e) {
        EXPECT_EQ(e.code(), -32601);
        // The text is the method, a hyphen, then the code and message; the second hyphen is the
        // minus sign of -32601.
        EXPECT_STREQ(e.what(), "getRobotNames--32601: Method not found");
    }
    // The robot names are asked for first, and the exception leaves login() before the axis names
    // are requested.
    EXPECT_EQ(countOf(service.received(), "getAxisNames"), 0u);

    // The refusal set with on() still holds, but now it does not stop login(), which goes on to
    // the axis names and returns 0.
    client.setExceptionFree(true);
    EXPECT_EQ(client.login("u", "p"), 0);
    EXPECT_EQ(countOf(service.received(), "getAxisNames"), 1u);
    EXPECT_EQ(client.getAxisNames(), std::vector<std::string>{"ax1"});
}

TEST_F(Client, RobotNamesLinkFailureCarriesCodeMinusOne)
{
    ASSERT_EQ(connect(), 0);
    service.on("getRobotNames", RpcReply::noReply());
    try {
        client.login("u", "p");
        ADD_FAILURE() << "no exception";
    } catch (const ZorvException &e) {
        // There is no JSON-RPC code to pass on when no reply came, so the exception carries -1.
        // Only the start of the text is compared, since the request that follows contains an id
        // made for that call.
        EXPECT_EQ(e.code(), -1);
        EXPECT_TRUE(startsWith(e.what(), "getRobotNames-RPC request timeout. request: ")) << e.what();
    }
}

// Control texts separate their parts with a line feed, as ControlTexts shows, so a user name
// containing one is refused with -2 before anything is sent.
TEST_F(Client, LoginRefusedLocallyForALineFeed)
{
    ASSERT_EQ(connect(), 0);
    const size_t before = service.received().size();
    EXPECT_EQ(client.login("u\n", "p"), -2);
    EXPECT_FALSE(client.hasLogined());
    EXPECT_EQ(service.received().size(), before);
}

TEST_F(Client, ControlTexts)
{
    ASSERT_EQ(connect(), 0);
    // Success without effect: before a login these calls return 0, and the service has still seen
    // only the version query.
    EXPECT_EQ(client.shutdown(), 0);  // not logged in: nothing sent
    EXPECT_EQ(client.enableServerRpcLogging(true), 0);
    EXPECT_EQ(service.received().size(), 1u);

    ASSERT_EQ(client.login("u", "p"), 0);
    EXPECT_EQ(client.enableServerRpcLogging(true), 0);
    EXPECT_EQ(client.enableServerRpcLogging(false), 0);
    EXPECT_EQ(client.shutdown(), 0);
    const auto received = service.received();
    // Guards the step back from end() below. Just the last three payloads are compared, because
    // the login has sent requests of its own before them.
    ASSERT_GE(received.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(received.end() - 3, received.end()),
              (std::vector<std::string>{"__enable_server_logging__\ntrue", "__enable_server_logging__\nfalse",
                                        "__tp_shutdown__"}));

    // Unlike the calls before the login, this one is really sent, and the missing reply reaches
    // the caller as an exception.
    service.once("__tp_shutdown__", RpcReply::noReply());
    EXPECT_THROW(client.shutdown(), ZorvException);
}

TEST_F(Client, CopiesShareTheConnection)
{
    // Hides the fixture's collector, whose client is not used here. It is declared before the
    // clients because the last of them reports its close into it.
    Collector<int> events;
    auto original = std::make_unique<RpcClient>();
    original->setEventHandler([&](int event) { events.add(event); });
    ASSERT_EQ(original->connect("127.0.0.1", service.port()), 0);
    ASSERT_EQ(original->login("u", "p"), 0);

    // From here three handles share one connection. The reset leaves two, the assignment to copy
    // leaves one, and the assignment to assigned releases the last, which alone raises the event.
    RpcClient copy(*original);
    RpcClient assigned;
    assigned = copy;
    original.reset();
    EXPECT_TRUE(events.all().empty());
    EXPECT_TRUE(copy.hasLogined());
    EXPECT_EQ(copy.getRobotNames(), (std::vector<std::string>{"rob1", "rob2"}));

    copy = RpcClient();  // one handle left
    EXPECT_TRUE(events.all().empty());
    EXPECT_TRUE(assigned.hasConnected());
    assigned = RpcClient();  // the last handle: logged out and disconnected
    EXPECT_EQ(events.all(), std::vector<int>{1});
}

TEST_F(Client, CreateAndDestroy)
{
    RpcClient *made = createRpcClient(0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->connect("127.0.0.1", service.port()), 0);
    // Destroyed while still connected: a disconnect beforehand is not required. A null pointer is
    // accepted as well, and the tests below rely on that.
    destroyRpcClient(made);
    destroyRpcClient(nullptr);
}

// An event handler that calls back into its client, for each way the link
// can be found closed: the program's disconnect, a failed probe, and a read
// failure inside a remote call (the handler then runs on the calling thread).
TEST(ClientHandler, CallsBackIntoItsClient)
{
    // The nine combinations of trigger and action run one after another, each with its own service
    // and client, so that nothing carries over.
    enum class Trigger { Disconnect, Probe, CallFails };
    enum class Action { Reconnect, Disconnect, Destroy };
    const std::string kCall = "SystemInfo.getControlSoftwareVersionCode";
    for (const Trigger trigger : {Trigger::Disconnect, Trigger::Probe, Trigger::CallFails}) {
        for (const Action action : {Action::Reconnect, Action::Disconnect, Action::Destroy}) {
            SCOPED_TRACE("trigger " + std::to_string(int(trigger)) + ", action " + std::to_string(int(action)));
            RpcService service;
            LogCapture log;
            RpcClient *client = createRpcClient(0);
            client->setLogHandler(log.handler());
            Collector<int> inHandler;  // what the handler's own calls returned
            // The client is captured by reference, so that the test sees the null pointer set by
            // the destroy action.
            client->setEventHandler([&](int) {
                if (action == Action::Reconnect) {
                    inHandler.add(client->connect("127.0.0.1", service.port()));
                    inHandler.add(client->login("u", "p"));
                } else if (action == Action::Disconnect) {
                    inHandler.add(client->disconnect());
                } else {
                    destroyRpcClient(client);
                    // Cleared before the result is added, since the test waits for a result and
                    // then looks at the pointer.
                    client = nullptr;
                    inHandler.add(0);
                }
            });
            ASSERT_EQ(client->connect("127.0.0.1", service.port()), 0);
            ASSERT_EQ(client->login("u", "p"), 0);

            // A handler called while the client holds a lock that the handler needs would block
            // for good. The time limit turns that into a failure instead of a stalled run.
            const bool finished = finishesWithin([&] {
                if (trigger == Trigger::Disconnect) {
                    EXPECT_EQ(client->disconnect(), 0);
                } else if (trigger == Trigger::Probe) {
                    service.closeConnections();
                    // The results are looked at first: after the destroy action the pointer is
                    // null, and the short circuit keeps it from being used. Otherwise
                    // hasConnected() is itself the probe that notices the drop.
                    EXPECT_TRUE(eventually([&] { return !inHandler.all().empty() || !client->hasConnected(); }));
                } else {
                    service.once(kCall, RpcReply::resetConnection());
                    try {
                        client->getSystemInfo()->getControlSoftwareVersionCode();
                        ADD_FAILURE() << "the call did not fail";
                    } catch (const ZorvException &e) {
                        // The call reports its own failure even when the handler has meanwhile
                        // reconnected or destroyed the client.
                        EXPECT_EQ(e.code(), -7);
                    }
                }
            });
            ASSERT_TRUE(finished) << "hangs";
            ASSERT_TRUE(inHandler.waitFor(1));
            for (int result : inHandler.all()) {
                EXPECT_EQ(result, 0);
            }
            if (action == Action::Reconnect) {
                // The new connection works.
                service.once(kCall, RpcReply::withResult(5));
                EXPECT_TRUE(client->hasConnected());
                EXPECT_EQ(client->getSystemInfo()->getControlSoftwareVersionCode(), 5);
            }
            if (action == Action::Disconnect) {
                EXPECT_FALSE(client->hasConnected());
                // The handler's disconnect finds the link already closed, returns 0 and does not
                // raise a second event.
                EXPECT_EQ(inHandler.size(), 1u) << "one event";
            }
            if (client) {
                // Destruction reports the close as well. Without this the handler would run once
                // more and call into the client again.
                client->setEventHandler(nullptr);
                destroyRpcClient(client);
            }
        }
    }
}

// A client made as a C program makes it, logging to `log`.
RpcClient *clientLoggingTo(LogCapture &log)
{
    RpcClient *client = createRpcClient(0);
    // The log must outlive the client, which still writes its logout and disconnect there. The
    // caller owns the client and ends it with destroyRpcClient.
    client->setLogHandler(log.handler());
    client->setRequestTimeout(1000);
    return client;
}

// The log lines of a teardown: its logout and its disconnect.
std::vector<std::string> teardownLines(const LogCapture &log)
{
    // Keeps order and repetition, so that one comparison shows that each step ran once and that
    // the logout came first.
    std::vector<std::string> lines;
    for (const auto &line : log.lines()) {
        if (line.message == "RPC Client logout" || line.message == "RPC client disconnected.") {
            lines.push_back(line.message);
        }
    }
    return lines;
}

// The destruction reports the close too: the handler's calls into the client
// being destroyed answer as on a closed link and start nothing new.
TEST(ClientHandler, CallsIntoItsClientWhileItIsDestroyed)
{
    RpcService service;
    LogCapture log;
    RpcClient *client = clientLoggingTo(log);
    Collector<std::string> inHandler;
    client->setEventHandler([&](int event) {
        if (inHandler.size() > 0) {
            return;  // once: a broken teardown would go round again
        }
        inHandler.add("event " + std::to_string(event));
        inHandler.add(client->hasConnected() ? "connected" : "closed");
        inHandler.add("connect " + std::to_string(client->connect("127.0.0.1", service.port())));
        inHandler.add(client->hasLogined() ? "logged in" : "logged out");
        inHandler.add("disconnect " + std::to_string(client->disconnect()));
    });
    ASSERT_EQ(client->connect("127.0.0.1", service.port()), 0);
    ASSERT_EQ(client->login("u", "p"), 0);
    // Taken after the login, so that the comparison below shows whether the handler's calls or the
    // teardown sent a further request.
    const size_t requests = service.received().size();

    ASSERT_TRUE(finishesWithin([&] { destroyRpcClient(client); })) << "hangs";
    // The close is reported after the link is down, so hasConnected() is already false. The
    // handler's connect gets -8, the code of a connection that cannot be made, and its disconnect
    // has nothing left to do.
    EXPECT_EQ(inHandler.all(), (std::vector<std::string>{"event 1", "closed", "connect -8", "logged out",
                                                         "disconnect 0"}));
    EXPECT_EQ(service.connections(), 1u);
    EXPECT_EQ(service.received().size(), requests);
    // Logged out, then disconnected.
    EXPECT_EQ(teardownLines(log), (std::vector<std::string>{"RPC Client logout", "RPC client disconnected."}));
}

// The handler copies the client being destroyed, as passing it by value
// would, and keeps a second copy past the destruction. Neither starts a
// teardown of its own: the client logs out and disconnects once, and the
// kept copy answers as a closed link.
TEST(ClientHandler, CopiesMadeWhileItIsDestroyedStartNoSecondTeardown)
{
    RpcService service;
    LogCapture log;
    RpcClient *client = clientLoggingTo(log);
    // Holds a copy that lives on after destroyRpcClient has returned.
    std::unique_ptr<RpcClient> kept;
    Collector<std::string> inHandler;
    client->setEventHandler([&](int event) {
        inHandler.add("event " + std::to_string(event));
        {
            // This copy ends inside the handler, in the middle of the teardown. Normally the end
            // of the last handle logs out and disconnects, and that must not start over here.
            RpcClient copy(*client);
            inHandler.add("copy connect " + std::to_string(copy.connect("127.0.0.1", service.port())));
        }
        if (!kept) {
            kept = std::make_unique<RpcClient>(*client);
        }
    });
    ASSERT_EQ(client->connect("127.0.0.1", service.port()), 0);
    ASSERT_EQ(client->login("u", "p"), 0);

    ASSERT_TRUE(finishesWithin([&] { destroyRpcClient(client); })) << "hangs";
    EXPECT_EQ(inHandler.all(), (std::vector<std::string>{"event 1", "copy connect -8"}));
    EXPECT_EQ(teardownLines(log), (std::vector<std::string>{"RPC Client logout", "RPC client disconnected."}));

    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->hasConnected());
    EXPECT_EQ(kept->connect("127.0.0.1", service.port()), -8);
    EXPECT_THROW(kept->login("u", "p"), ZorvException) << "as before any connect: the names cannot be read";
    EXPECT_FALSE(kept->hasLogined());
    // The last copy goes now, with its client already torn down: the collector keeps its two
    // entries, and the service has seen one connection throughout.
    kept.reset();
    EXPECT_EQ(inHandler.size(), 2u) << "no further event";
    EXPECT_EQ(service.connections(), 1u);
}

// One interface object of each kind that a client hands out, taken from the
// client, with one of its calls (its result as an int) and that call's mock
// value.
struct Held
{
    const char *kind;
    // Works in two steps: it takes the object while the client is logged in and returns a function
    // that makes the call later, possibly after the client is gone.
    std::function<std::function<int()>(RpcClient &)> take;
    // What the call returns in exception-free mode, converted to int; a bool whose mock value is
    // true counts as 1.
    int mock;
};

// The object is an expression appended to the client, such as getMath(), and the call is appended
// to that object. The inner function holds the interface object by value but not the client, so it
// stays callable after the client's destruction. Commas within an argument are fine as long as
// they are inside parentheses, as in poseEqual({}, {}, 0.0).
#define ZORV_HELD(kind, object, call, mock)                          \
    Held{kind,                                                       \
         [](RpcClient &c) -> std::function<int()> {                  \
             auto held = c.object;                                   \
             return [held] { return static_cast<int>(held->call); }; \
         },                                                          \
         mock}
// An object's name needs a robot or axis that twoRobots() provides, so the service used with this
// table must be made with those options.
const std::vector<Held> kHeld = {
    ZORV_HELD("Math", getMath(), poseEqual({}, {}, 0.0), 1),
    ZORV_HELD("Socket", getSocket(), socketClose("s"), 0),
    ZORV_HELD("Serial", getSerial(), serialClose("s"), 0),
    ZORV_HELD("SystemInfo", getSystemInfo(), getControlSoftwareVersionCode(), 0),
    ZORV_HELD("RuntimeMachine", getRuntimeMachine(), abort(), 0),
    ZORV_HELD("RegisterControl", getRegisterControl(), modbusDeleteAllSignals(), 0),
    ZORV_HELD("GripperInterface", getGripperInterface(), gripperDelete("g"), 0),
    ZORV_HELD("RobotConfig", getRobotInterface("rob1")->getRobotConfig(), getCollisionLevel(), 0),
    ZORV_HELD("MotionControl", getRobotInterface("rob1")->getMotionControl(), clearPath(), 0),
    ZORV_HELD("ForceControl", getRobotInterface("rob1")->getForceControl(), fcDisable(), 0),
    ZORV_HELD("IoControl", getRobotInterface("rob1")->getIoControl(), getConfigurableDigitalInputNum(), 0),
    ZORV_HELD("SyncMove", getRobotInterface("rob1")->getSyncMove(), frameDeleteAll(), 0),
    ZORV_HELD("RobotAlgorithm", getRobotInterface("rob1")->getRobotAlgorithm(), payloadCalculateFinished(), 0),
    ZORV_HELD("RobotManage", getRobotInterface("rob1")->getRobotManage(), poweron(), 0),
    ZORV_HELD("RobotState", getRobotInterface("rob1")->getRobotState(), getMasterBoardFirmwareVersion(), 0),
    ZORV_HELD("Trace", getRobotInterface("rob1")->getTrace(), textmsg("t"), 0),
    ZORV_HELD("RobotInterface, its getter after the client", getRobotInterface("rob2"), getRobotManage()->poweroff(), 0),
    ZORV_HELD("AxisInterface", getAxisInterface("ax1"), clearAxisError(), 0),
    ZORV_HELD("the axis's SyncMove", getSyncMove("ax1"), frameDeleteAll(), 0),
    ZORV_HELD("the axis's Trace", getTrace("ax1"), textmsg("t"), 0),
};
#undef ZORV_HELD

// A call refused for a client that is gone: the closed link's code and text,
// or in exception-free mode the mock value; the thread's last error is -1.
void expectNotConnected(const std::function<int()> &call, bool exceptionFree, int mock)
{
    // Reset first, so that the -1 checked at the end comes from this call and not from an earlier
    // one on the same thread.
    JsonRpcClient::setErrorCode(0);
    if (exceptionFree) {
        EXPECT_EQ(call(), mock);
    } else {
        try {
            call();
            ADD_FAILURE() << "the call did not fail";
        } catch (const ZorvException &e) {
            // The code and text are those of a call on a closed link, so a program needs no
            // separate handling for an object whose client is gone.
            EXPECT_EQ(e.code(), -1);
            EXPECT_STREQ(e.what(), "RPC client has not connected");
        }
    }
    EXPECT_EQ(JsonRpcClient::errorCode(), -1);
}

RpcClient *loggedInClient(const RpcService &service, LogCapture &log)
{
    RpcClient *client = clientLoggingTo(log);
    // These checks do not stop the test: a client is returned even when one fails, and the caller
    // still has to destroy it.
    EXPECT_EQ(client->connect("127.0.0.1", service.port()), 0);
    EXPECT_EQ(client->login("u", "p"), 0);
    return client;
}

TEST(HeldInterfaces, FailAsNotConnectedOnceTheirClientIsGone)
{
    RpcService service(twoRobots());
    LogCapture log;
    for (const bool exceptionFree : {false, true}) {
        for (const Held &held : kHeld) {
            SCOPED_TRACE(std::string(held.kind) + (exceptionFree ? ", exception-free" : ""));
            RpcClient *client = loggedInClient(service, log);
            const std::function<int()> call = held.take(*client);
            // The mode of the moment the client goes counts.
            client->setExceptionFree(exceptionFree);
            destroyRpcClient(client);
            // Counted after the destruction, so that only the refused call could change the
            // number; it must not reach the service.
            const size_t requests = service.received().size();
            expectNotConnected(call, exceptionFree, held.mock);
            EXPECT_EQ(service.received().size(), requests);
        }
    }
}

// A worker calls through a held object while the client is destroyed. The
// destruction waits for the call under way (the controller has it, and its
// reply comes later than a disconnect would wait for the link), which ends
// with its reply; every call after it is refused as not connected. The
// destruction comes from the test thread, or from the event handler of
// another client, called back inside a call of that client (whose call is
// not one to wait for).
TEST(HeldInterfaces, CallsUnderWayWhileTheClientIsDestroyed)
{
    const std::string kMethod = "rob1.RobotManage.poweron";
    const std::string kOtherCall = "SystemInfo.getControlSoftwareVersionCode";
    struct Case
    {
        bool exceptionFree;
        bool fromOtherHandler;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(std::string(c.exceptionFree ? "exception-free" : "throwing") +
                     (c.fromOtherHandler ? ", from another client's handler" : ""));
        RpcService service;
        RpcReply late = RpcReply::withResult(7);
        // Long enough that the destruction begins while a call waits for its reply, and well below
        // the 1000 ms set by clientLoggingTo().
        late.delay = std::chrono::milliseconds(250);  // within the request time-out
        service.on(kMethod, late);
        LogCapture log;
        RpcClient *client = loggedInClient(service, log);
        client->setExceptionFree(c.exceptionFree);
        const auto manage = client->getRobotInterface("rob1")->getRobotManage();
        // The exchange hands the pointer out once, so the client is destroyed once whoever calls
        // destroy(). Later calls pass a null pointer, which destroyRpcClient accepts.
        std::atomic<RpcClient *> doomed{client};
        const auto destroy = [&] { destroyRpcClient(doomed.exchange(nullptr)); };
        std::unique_ptr<RpcClient, void (*)(RpcClient *)> other(loggedInClient(service, log), destroyRpcClient);
        // This handler also runs when the other client is itself destroyed at the end of the case;
        // by then the pointer has normally been taken and nothing happens.
        other->setEventHandler([&](int) { destroy(); });

        Collector<std::string> results;
        std::atomic<bool> stop{false};
        std::thread worker([&] {
            while (!stop) {
                // The error code belongs to the thread and is cleared before each call, so a
                // result reads "7 0" for an answered call and ends in -1 for a refused one.
                JsonRpcClient::setErrorCode(0);
                std::string result;
                try {
                    result = std::to_string(manage->poweron());
                } catch (const ZorvException &e) {
                    result = e.what();
                }
                results.add(result + " " + std::to_string(JsonRpcClient::errorCode()));
            }
        });
        // A failed ASSERT returns from the test at once, and destroying a std::thread that was not
        // joined ends the program. Declared last, this object goes first: it stops the worker and
        // joins it while everything the worker uses still exists.
        struct Joiner
        {
            std::atomic<bool> &stop;
            std::thread &thread;
            ~Joiner()
            {
                stop = true;
                thread.join();
            }
        } joiner{stop, worker};

        // The second call is under way: one has ended before it.
        ASSERT_TRUE(eventually([&] { return countOf(service.received(), kMethod) >= 2; }));
        ASSERT_TRUE(finishesWithin([&] {
            if (c.fromOtherHandler) {
                // The reset makes the other client's call fail. Its handler then runs on this
                // thread, inside that call, and destroys the first client from there.
                service.once(kOtherCall, RpcReply::resetConnection());
                EXPECT_THROW(other->getSystemInfo()->getControlSoftwareVersionCode(), ZorvException);
            } else {
                destroy();
            }
        })) << "hangs";
        // Shows that the destruction really took place, which in the handler case depends on the
        // event having been raised.
        ASSERT_EQ(doomed, nullptr);
        // Waits for three results beyond those present now. The first may still belong to the call
        // that was under way, so the later ones are sure to be refusals.
        ASSERT_TRUE(results.waitFor(results.size() + 3));
        stop = true;
        // Answered calls, then refused ones only.
        const std::string refused = c.exceptionFree ? "0 -1" : "RPC client has not connected -1";
        const std::vector<std::string> all = results.all();
        const auto firstRefused = std::find_if(all.begin(), all.end(), [](const std::string &r) { return r != "7 0"; });
        // The first call had ended and the second was under way when the destruction began, so at
        // least two answers of 7 must come before a refusal.
        EXPECT_GE(firstRefused - all.begin(), 2);
        // Once a call has been refused no later one may be answered, so the rest of the list must
        // be the same refusal.
        for (auto it = firstRefused; it != all.end(); ++it) {
            EXPECT_EQ(*it, refused) << "call " << (it - all.begin());
        }
    }
}

// The destruction comes from a handler two calls deep on the destroying
// thread: a call fails and its handler reconnects and calls again, that call
// fails too and its handler destroys the client. Neither call is waited for.
TEST(HeldInterfaces, DestroyedFromAHandlerTwoCallsDeep)
{
    RpcService service;
    LogCapture log;
    RpcClient *client = loggedInClient(service, log);
    // Taken once, before the link first breaks, and used again after the handler has reconnected:
    // the object follows its client and not one particular connection.
    const auto manage = client->getRobotInterface("rob1")->getRobotManage();
    int events = 0;
    client->setEventHandler([&](int) {
        // The poweron call fails and raises event 1; within it poweroff fails and raises event 2,
        // which destroys the client. Then poweroff throws into the first handler, which returns,
        // and poweron throws to the test.
        if (++events == 1) {
            EXPECT_EQ(client->connect("127.0.0.1", service.port()), 0);
            EXPECT_EQ(client->login("u", "p"), 0);
            service.once("rob1.RobotManage.poweroff", RpcReply::resetConnection());
            EXPECT_THROW(manage->poweroff(), ZorvException);
        } else {
            destroyRpcClient(client);
        }
    });
    service.once("rob1.RobotManage.poweron", RpcReply::resetConnection());
    ASSERT_TRUE(finishesWithin([&] { EXPECT_THROW(manage->poweron(), ZorvException); })) << "hangs";
    EXPECT_EQ(events, 2);
    // The pointer to the client is no longer valid here, but the interface object still is. The
    // mock value is unused in the throwing mode.
    expectNotConnected([&] { return manage->poweron(); }, false, 0);
}

TEST(ClientLocalSocket, EmptyHostAndPortZero)
{
    // The process id keeps test programs running at the same time from sharing one socket file.
    const std::string path = std::string(::testing::TempDir()) + "zorv-client-" + std::to_string(::getpid()) + ".socket";
    RpcServiceOptions options;
    options.socketPath = path;
    RpcService service(options);
    // Has to come before the connect, which is given neither host nor port and finds the socket
    // through this path.
    kovo::zorv_sdk::setRpcLocalSocketPath(path);
    RpcClient client;
    client.setRequestTimeout(1000);  // room for a busy machine, as in the fixture
    EXPECT_EQ(client.connect("", 0), 0);
    EXPECT_EQ(client.login("u", "p"), 0);
    // The options name no robots, so this is the service's default name. The tests above that make
    // a service without options use rob1 for the same reason.
    EXPECT_EQ(client.getRobotNames(), std::vector<std::string>{"rob1"});
    // The path is set by a free function and not on the client, so without this line clients made
    // later in the same process would look for the test's socket.
    kovo::zorv_sdk::setRpcLocalSocketPath("/run/kovo/rpc.socket");
}

}  // namespace
