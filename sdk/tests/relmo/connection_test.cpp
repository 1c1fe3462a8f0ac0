// Relmo's connection, login, robot selection, scripts and disconnection
// against the fake controller.

#include <QtTest>

#include <thread>

#include "relmo_test_support.h"
#include "zorv_sdk/common/zorv_exception.h"

using fake_controller::Controller;
using fake_controller::RpcReply;
using nlohmann::json;
using namespace relmo_test;

namespace {

// Tests pass this text to connect() and build the expected log lines and signal arguments from it,
// so both sides of a comparison use the same spelling of the address.
QString ip(const Controller &controller)
{
    return QString::fromStdString(controller.address());
}

// The recipes the client sent, as (segments, frequency, chanel).
std::vector<std::tuple<json, double, int>> outputTopics(Controller &controller)
{
    // Keeps the order in which the recipes arrived, so a test can check the order of subscription
    // by index. A recipe without "to_server" counts as input and is skipped. A missing "frequency"
    // or "chanel" turns into 0.0 or -1, which the checks on the first topic (200.0 and channel 0)
    // would show as a mismatch.
    std::vector<std::tuple<json, double, int>> topics;
    for (const json &recipe : controller.rtde().recipes()) {
        if (!recipe.value("to_server", true)) {
            topics.emplace_back(recipe["segments"], recipe.value("frequency", 0.0), recipe.value("chanel", -1));
        }
    }
    return topics;
}

// One reply batch of the script channel.
std::string scriptReply(const json &event)
{
    // The empty line ends the batch. dump() without an indent writes one line and escapes line
    // breaks inside strings, so the terminator can't turn up early within the event itself.
    return event.dump() + "\r\n\r\n";
}

}  // namespace

// Each test builds its own Controller with a number no other test or row here uses. Where both
// exist, the Controller is declared before the Relmo, so the Relmo is destroyed first, while its
// peer is still there. Slots ending in _data fill the rows for the test of the same name.
class ConnectionTest : public QObject
{
    Q_OBJECT

private slots:
    void connectsTheThreeChannelsInOrderAndLogsIn()
    {
        Controller controller(controllerOptions(1));
        LogCapture log;
        Relmo relmo;
        SignalRecorder signals_(&relmo);

        QCOMPARE(relmo.connect(ip(controller), kBasePort), 0);
        QCOMPARE(signals_.count("connected"), 1);
        QCOMPARE(signals_.last("connected").args, (QVariantList{ip(controller), kBasePort}));
        QCOMPARE(int(controller.rpc().connections()), 1);
        QCOMPARE(controller.rtde().connections(), 1);
        // The script link is waited for, which allows the controller's side to count it a little
        // after connect() has returned.
        QVERIFY(controller.script().waitForConnections(1, std::chrono::milliseconds(kWaitMs)));
        const QString at = ip(controller) + QLatin1Char(':');
        QStringList connects;
        // Other log lines are ignored, but failure lines start with the same prefix and end in
        // "FAILED", so a failed channel would spoil the comparison as surely as a wrong order
        // would.
        for (const auto &line : log.lines()) {
            if (line.text.startsWith(QLatin1String("Connected to "))) {
                connects << line.text;
            }
        }
        QCOMPARE(connects, (QStringList{"Connected to RPC Server " + at + "30004",
                                        "Connected to RTDE Server " + at + "30010",
                                        "Connected to SCRIPT Server " + at + "30002"}));
        QVERIFY(relmo.hasConnected());
        QVERIFY(!relmo.hasLogined());

        // Connected already: nothing is tried or logged, and it still reports success.
        log.clear();
        QCOMPARE(relmo.connect(ip(controller), kBasePort), 0);
        // The signal is emitted again although no link was made: its count goes to 2 while the
        // connection counts stay at 1. Receivers must cope with a repeated "connected".
        QCOMPARE(signals_.count("connected"), 2);
        QCOMPARE(int(controller.rpc().connections()), 1);
        QCOMPARE(controller.rtde().connections(), 1);
        QCOMPARE(log.count("Connected to "), 0);

        QCOMPARE(relmo.login("user", "password"), 0);
        QCOMPARE(signals_.count("logined"), 1);
        QCOMPARE(signals_.last("logined").args.value(0).toBool(), true);
        // The channel in this line is the "chanel" value of the first recipe, checked below as 0.
        QVERIFY(log.has(QtInfoMsg, "Subscribe R1_message channel: 0"));
        // The robot message topic first, then the three state topics.
        QVERIFY(controller.rtde().waitForRecipes(4, std::chrono::milliseconds(kWaitMs)));
        const auto topics = outputTopics(controller);
        QCOMPARE(int(topics.size()), 4);
        QCOMPARE(std::get<0>(topics[0]), json({"R1_message"}));
        QCOMPARE(std::get<1>(topics[0]), 200.0);
        QCOMPARE(std::get<2>(topics[0]), 0);
        // The state topics are told apart by frequency alone, in the fixed order 50, 1, 10. Adding
        // a topic or reordering the subscriptions in the login breaks these indexes.
        QCOMPARE(std::get<1>(topics[1]), 50.0);
        QCOMPARE(std::get<1>(topics[2]), 1.0);
        QCOMPARE(std::get<1>(topics[3]), 10.0);
        QCOMPARE(relmo.getRobotNames(), (std::vector<std::string>{"rob1"}));
        QVERIFY(!relmo.hasLogined());  // no robot selected yet
        QCOMPARE(relmo.selectRobot(0), 0);
        QVERIFY(relmo.hasLogined());
    }

    void refusedRpcStopsTheConnect()
    {
        // RPC is the first channel tried, so its refusal ends the connect with -8 before the other
        // two are attempted: both of their connection counts stay at 0. The option must be changed
        // before the Controller is built from it.
        auto options = controllerOptions(2);
        options.withRpc = false;
        Controller controller(options);
        LogCapture log;
        Relmo relmo;
        SignalRecorder signals_(&relmo);
        QCOMPARE(relmo.connect(ip(controller), kBasePort), -8);
        QVERIFY(log.has(QtCriticalMsg, "Connected to RPC Server " + ip(controller) + ":30004 FAILED"));
        QCOMPARE(controller.rtde().connections(), 0);
        QCOMPARE(controller.script().connectionCount(), 0);
        QCOMPARE(signals_.count("connected"), 0);
        QVERIFY(!relmo.hasConnected());
    }

    void failedRealTimeConnectIsReportedAfterTheScriptConnect()
    {
        // Unlike a refused RPC link, a refused real-time link doesn't cut the connect short: the
        // script link is still made, and just then does connect() return -1. "connected" is not
        // emitted, and a login on this half-made connection is refused with -1.
        auto options = controllerOptions(3);
        options.withRtde = false;
        Controller controller(options);
        LogCapture log;
        Relmo relmo;
        SignalRecorder signals_(&relmo);
        QCOMPARE(relmo.connect(ip(controller), kBasePort), -1);
        QVERIFY(log.has(QtCriticalMsg, "Connected to RTDE Server " + ip(controller) + ":30010 FAILED"));
        QVERIFY(controller.script().waitForConnections(1, std::chrono::milliseconds(kWaitMs)));
        QCOMPARE(signals_.count("connected"), 0);
        QCOMPARE(relmo.login("user", "password"), -1);
    }

    void badAddressIsAFailedConnect()
    {
        Relmo relmo;
        LogCapture log;
        // A host name that can't be resolved gives the same -8 and the same log line as a refused
        // RPC port, and the line is written once.
        QCOMPARE(relmo.connect(QStringLiteral("no.such.host"), kBasePort), -8);
        QCOMPARE(log.count(QtCriticalMsg, "Connected to RPC Server no.such.host:30004 FAILED"), 1);
    }

    void loginBeforeConnect()
    {
        Relmo relmo;
        LogCapture log;
        // Without a connection the login returns -1 quietly: it writes no log line at all, unlike
        // the login failures in the tests below.
        QCOMPARE(relmo.login("user", "password"), -1);
        QVERIFY2(log.lines().empty(), qPrintable(log.dump()));
    }

    // The RPC client refuses a login text that would break its framing.
    void refusedRpcLogin()
    {
        Controller controller(controllerOptions(4));
        LogCapture log;
        Relmo relmo;
        SignalRecorder signals_(&relmo);
        QCOMPARE(relmo.connect(ip(controller), kBasePort), 0);
        // The line break is the trouble here, as the login exchange separates its parts with line
        // breaks (see the "__login__\nSUCCEED" reply further down). The refusal comes before the
        // real-time client logs in, and the connection stays usable: the next login succeeds
        // without a new connect.
        QCOMPARE(relmo.login("admin", "two\nlines"), -1);
        QVERIFY(log.has(QtCriticalMsg, "Login to RPC Server FAILED"));
        QCOMPARE(signals_.count("logined"), 0);
        QVERIFY(!relmo.getRtdeClient()->hasLogined());
        QCOMPARE(relmo.login("admin", "right"), 0);
    }

    void unreadableRobotNamesFailTheLogin()
    {
        Controller controller(controllerOptions(5));
        // Reading the robot names is part of the login's RPC step, so an error there gives the
        // same -1 and the same log line as a refused login.
        controller.rpc().on("getRobotNames", RpcReply::withError(-32000, "not ready"));
        LogCapture log;
        Relmo relmo;
        QCOMPARE(relmo.connect(ip(controller), kBasePort), 0);
        QCOMPARE(relmo.login("user", "password"), -1);
        QVERIFY(log.has(QtCriticalMsg, "Login to RPC Server FAILED"));
    }

    // A client that drops out while the RPC login is under way fails its own login.
    void laterLoginFailures_data()
    {
        // "result" tells which step failed: -2 for the real-time client and -3 for the script
        // client, against -1 for the RPC step. "n" gives each row its own controller number.
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("realTime");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("text");
        QTest::newRow("real-time") << 6 << true << -2 << "Login to RTDE Server FAILED";
        QTest::newRow("script") << 7 << false << -3 << "Login to Script Server FAILED";
    }

    void laterLoginFailures()
    {
        QFETCH(int, n);
        QFETCH(bool, realTime);
        QFETCH(int, result);
        QFETCH(QString, text);
        Controller controller(controllerOptions(n));
        // The delay holds the RPC login open for 300 ms, which is the window in which the other
        // client is dropped. The request timeout of 2000 ms set below has to stay well above it,
        // or the RPC step itself could fail and the result would be -1.
        RpcReply slowLogin = RpcReply::rawText("__login__\nSUCCEED");
        slowLogin.delay = std::chrono::milliseconds(300);
        controller.rpc().once("__login__", slowLogin);
        LogCapture log;
        Relmo relmo;
        relmo.getRpcClient()->setRequestTimeout(2000);
        QCOMPARE(relmo.connect(ip(controller), kBasePort), 0);
        // Counted before the thread starts, because connecting may already have sent requests.
        // With the count taken here, "one more" can only be reached by a request of the login.
        // Taken inside the thread, it could already include that request, and the wait would run
        // on for a further one.
        const size_t requests = controller.rpc().received().size();
        // Drops the chosen client while the main thread is blocked in login() waiting for the slow
        // reply. When the RPC step then succeeds, the login moves on to a client that is no longer
        // connected and fails at exactly that step.
        std::thread dropper([&] {
            controller.rpc().waitForRequests(requests + 1, std::chrono::milliseconds(kWaitMs));
            if (realTime) {
                relmo.getRtdeClient()->disconnect();
            } else {
                relmo.getScriptClient()->disconnect();
            }
        });
        QCOMPARE(relmo.login("user", "password"), result);
        dropper.join();
        QVERIFY(log.has(QtCriticalMsg, text));
    }

    void missingMessageTopicFailsTheLogin()
    {
        Controller controller(controllerOptions(8));
        // Takes the controller's usual connect info and removes one output topic, so everything
        // else about the session stays normal. It is replaced before connect(), so that the client
        // sees the shortened list from the start.
        json info = json::parse(controller.rtde().connectInfoJson());
        info["output"].erase("R1_message");
        controller.rtde().setConnectInfoText(info.dump() + "\n\n");
        LogCapture log;
        Relmo relmo;
        relmo.getRpcClient()->setRequestTimeout(2000);  // room for a busy machine
        SignalRecorder signals_(&relmo);
        QCOMPARE(relmo.connect(ip(controller), kBasePort), 0);
        QCOMPARE(relmo.login("user", "password"), -1);
        QVERIFY(log.has(QtCriticalMsg, "Subscribe to robot message FAILED: channel not assigned."));
        QCOMPARE(signals_.count("logined"), 0);
        QVERIFY(relmo.getRpcClient()->hasLogined());  // the logins stay
    }

    void selectRobot()
    {
        Controller controller(controllerOptions(9, {"rob1", "rob2"}));
        LogCapture log;
        Relmo relmo;
        SignalRecorder signals_(&relmo);
        // The valid range is printed as (0, number of names). Before the login there are no names,
        // so even index 0 is out of range(0, 0). With two robots, index 2 is the first one
        // refused, and a refused selection leaves the index at -1.
        QCOMPARE(relmo.selectRobot(0), -1);  // no names before login
        QVERIFY(log.has(QtWarningMsg, "Relmo select robot of 0 out of range(0, 0)"));
        QVERIFY(connectAndLogin(relmo, controller));
        QCOMPARE(relmo.getRobotNames(), (std::vector<std::string>{"rob1", "rob2"}));

        QCOMPARE(relmo.selectRobot(2), -1);
        QVERIFY(log.has(QtWarningMsg, "Relmo select robot of 2 out of range(0, 2)"));
        QCOMPARE(relmo.getRobotIndex(), -1);

        // With no robot selected the two getters differ: getRobotConfig() throws, while getDH()
        // returns a complete table of zeros, five entries with six values under "a". A caller
        // can't tell from getDH() alone that nothing is selected.
        QVERIFY_EXCEPTION_THROWN(relmo.getRobotConfig(), kovo::common_interface::ZorvException);
        const auto zeroDh = relmo.getDH(true);
        QCOMPARE(zeroDh.at("a"), std::vector<double>(6, 0.0));
        QCOMPARE(int(zeroDh.size()), 5);

        // Signals still on their way from the login are let in first and then cleared, so the
        // exact list of seven below comes from the selection alone.
        serveEvents(100);
        signals_.clear();
        QCOMPARE(relmo.selectRobot(1), 0);
        QCOMPARE(signals_.names(), (QStringList{"runtimeStateChanged", "robotModeChanged", "safetyModeChanged",
                                                "operationalModeChanged", "linkModeChanged", "freedriveEnabled",
                                                "slowDownChanged"}));
        const auto all = signals_.all();
        // runtimeStateChanged carries just the state. The other six begin with the robot index,
        // here 1.
        QCOMPARE(all[0].args.value(0).value<RuntimeState>(), RuntimeState::Stopped);
        QCOMPARE(all[1].args, (QVariantList{1, QVariant::fromValue(RobotModeType::PowerOff)}));
        QCOMPARE(all[2].args, (QVariantList{1, QVariant::fromValue(SafetyModeType::Normal)}));
        QCOMPARE(all[3].args, (QVariantList{1, QVariant::fromValue(OperationalModeType::Manual)}));
        QCOMPARE(all[4].args, (QVariantList{1, false}));
        QCOMPARE(all[5].args, (QVariantList{1, false}));
        QCOMPARE(all[6].args, (QVariantList{1, 0}));
        QCOMPARE(relmo.getRobotName(), QStringLiteral("rob2"));
        QCOMPARE(relmo.getRobotIndex(), 1);
        QVERIFY(relmo.hasLogined());
        QCOMPARE(relmo.getRobotConfig()->getDof(), 6);
        // The same call that gave zeros before the selection now returns the controller's value.
        // The recorded call starts with "rob2.", which shows that the request went to the selected
        // robot and not to the first one.
        QCOMPARE(relmo.getDH(true).at("a").at(1), -0.399);
        QVERIFY(controller.calls().back() == "rob2.RobotConfig.getKinematicsParam");
        QCOMPARE(controller.registerReads("__internal.pn_server.connected"), 1);

        // The same robot again: nothing happens.
        signals_.clear();
        QCOMPARE(relmo.selectRobot(1), 0);
        QVERIFY(signals_.all().empty());

        // None: three signals for the old index; the selection counts as made.
        QCOMPARE(relmo.selectRobot(-1), 0);
        QCOMPARE(signals_.names(), (QStringList{"runtimeStateChanged", "robotModeChanged", "safetyModeChanged"}));
        QCOMPARE(signals_.all()[1].args, (QVariantList{1, QVariant::fromValue(RobotModeType::Disconnected)}));
        QCOMPARE(signals_.all()[2].args, (QVariantList{1, QVariant::fromValue(SafetyModeType::Undefined)}));
        QCOMPARE(relmo.getRobotIndex(), -1);
        QVERIFY(relmo.getRobotName().isEmpty());
        QVERIFY(relmo.hasLogined());

        signals_.clear();
        // After deselecting, robot 1 counts as a new selection again and all seven signals are
        // repeated, unlike the silent second selection above.
        QCOMPARE(relmo.selectRobot(1), 0);
        QCOMPARE(signals_.all().size(), size_t(7));
    }

    void disconnectReportsOnce()
    {
        Controller controller(controllerOptions(10));
        Relmo relmo;
        QVERIFY(connectAndLogin(relmo, controller));
        QCOMPARE(relmo.selectRobot(0), 0);
        serveEvents(100);
        // Recorded only from here, after pending events were served, so the list of names holds
        // nothing but what the disconnect itself emits.
        SignalRecorder signals_(&relmo);
        QCOMPARE(relmo.disconnectFromServer(), 0);
        QCOMPARE(signals_.names(), (QStringList{"robotModeChanged", "safetyModeChanged", "logined", "disconnected"}));
        const auto all = signals_.all();
        // The mode signals carry index -1, not the robot that was selected (0). This differs from
        // selectRobot(-1), which reports the old index, and from a selected robot's changes, which
        // carry its own index.
        QCOMPARE(all[0].args, (QVariantList{-1, QVariant::fromValue(RobotModeType::NoController)}));
        QCOMPARE(all[1].args, (QVariantList{-1, QVariant::fromValue(SafetyModeType::Undefined)}));
        QCOMPARE(all[2].args, (QVariantList{false}));
        QVERIFY(!relmo.hasConnected());
        QVERIFY(!relmo.hasLogined());
        QCOMPARE(relmo.getRobotIndex(), -1);
        // Checks the closing from the controller's side too, as hasConnected() only shows Relmo's
        // own view.
        QVERIFY(controller.rtde().waitForDisconnects(1, std::chrono::milliseconds(kWaitMs)));
        QVERIFY(controller.script().waitForClosed(1, std::chrono::milliseconds(kWaitMs)));

        // A new login tells the robots' changes again; the selection was
        // forgotten.
        QVERIFY(connectAndLogin(relmo, controller));
        QVERIFY(!relmo.hasLogined());
        QCOMPARE(relmo.selectRobot(0), 0);
        // Cleared so that a mode signal from the selection can't satisfy the wait. Only the change
        // to Idle, made after this, can.
        signals_.clear();
        controller.setRobotMode(0, "Idle");
        QVERIFY(waitUntil([&] {
            return signals_.last("robotModeChanged").args == QVariantList{0, QVariant::fromValue(RobotModeType::Idle)};
        }));
    }

    // Whichever links the controller drops, connecting and logging in again
    // brings the whole Relmo back: each robot message and each change comes
    // once, as before.
    void recoveryAfterALostLink_data()
    {
        QTest::addColumn<int>("n");
        // The channels are stored as int, which needs no meta-type declaration of its own for a
        // QtTest column, and are cast back to the enum when they are dropped.
        QTest::addColumn<QList<int>>("channels");
        QTest::newRow("RPC") << 15 << QList<int>{int(Controller::Channel::Rpc)};
        QTest::newRow("real-time") << 16 << QList<int>{int(Controller::Channel::Rtde)};
        QTest::newRow("script") << 17 << QList<int>{int(Controller::Channel::Script)};
        QTest::newRow("RPC and script") << 18
                                        << QList<int>{int(Controller::Channel::Rpc), int(Controller::Channel::Script)};
        QTest::newRow("real-time and script")
            << 19 << QList<int>{int(Controller::Channel::Rtde), int(Controller::Channel::Script)};
    }

    void recoveryAfterALostLink()
    {
        QFETCH(int, n);
        QFETCH(QList<int>, channels);
        Controller controller(controllerOptions(n));
        Relmo relmo;
        QVERIFY(connectAndLogin(relmo, controller));
        QCOMPARE(relmo.selectRobot(0), 0);
        SignalRecorder signals_(&relmo);
        for (const int channel : channels) {
            controller.drop(Controller::Channel(channel));
        }
        // The loss is noticed some time after the drop. Losing any one of the three links is
        // enough to end hasConnected(), and connecting before it is noticed could find the clients
        // still "connected" and do nothing.
        QVERIFY(waitUntil([&] { return !relmo.hasConnected(); }));

        QCOMPARE(relmo.connect(ip(controller), kBasePort), 0);
        QCOMPARE(relmo.login("user", "password"), 0);
        QCOMPARE(relmo.selectRobot(0), 0);
        QVERIFY(relmo.hasLogined());
        // The recorder was made after the first login, so these counts cover the loss and the
        // recovery only. One "disconnected" is expected even in the rows that drop two links.
        QCOMPARE(signals_.count("disconnected"), 1);
        QCOMPARE(signals_.count("connected"), 1);
        QCOMPARE(signals_.last("logined").args, QVariantList{true});

        signals_.clear();
        controller.setRobotMode(0, "Idle");
        QVERIFY(waitUntil([&] {
            return signals_.last("robotModeChanged").args == QVariantList{0, QVariant::fromValue(RobotModeType::Idle)};
        }));
        // A message pushed before the topic is subscribed again would have no receiver, so the
        // test waits for the subscription first.
        QVERIFY(controller.waitForMessageTopic(std::chrono::milliseconds(kWaitMs)));
        QVERIFY(controller.pushRobotMessages(json::array({Controller::robotMessage(16, {"7"})})));
        QVERIFY(signals_.waitFor("taskDeleted"));
        serveEvents(200);  // a second subscription would deliver it again
        QCOMPARE(signals_.count("taskDeleted"), 1);
        QCOMPARE(signals_.count("robotModeChanged"), 1);
    }

    void scriptsPerRobot()
    {
        Controller controller(controllerOptions(11, {"rob1", "rob2"}));
        Relmo relmo;
        // An empty script returns 1 and is neither stored nor sent. The later empty call therefore
        // leaves "textmsg(2)" in place, and the controller ends up with exactly two scripts.
        QCOMPARE(relmo.sendScript(""), 1);
        QVERIFY(relmo.getScript().empty());
        QVERIFY(connectAndLogin(relmo, controller));
        QCOMPARE(relmo.sendScript("textmsg(1)"), 0);  // stored for index -1
        QCOMPARE(relmo.getScript(), std::string("textmsg(1)"));
        QCOMPARE(relmo.selectRobot(1), 0);
        // Scripts are kept per robot index: the one stored under -1 isn't visible once robot 1 is
        // selected, and robot 1 has none of its own yet.
        QVERIFY(relmo.getScript().empty());
        QCOMPARE(relmo.sendScript("textmsg(2)"), 0);
        QCOMPARE(relmo.sendScript(""), 1);
        QCOMPARE(relmo.getScript(), std::string("textmsg(2)"));
        QVERIFY(controller.script().waitForScripts(2, std::chrono::milliseconds(kWaitMs)));
        QCOMPARE(controller.script().scripts(), (std::vector<std::string>{"textmsg(1)", "textmsg(2)"}));
    }

    // Script events arrive on the script client's thread as JSON; their texts
    // lose the quotes and escapes of their JSON form.
    void scriptEvents()
    {
        Controller controller(controllerOptions(12));
        Relmo relmo;
        SignalRecorder signals_(&relmo);
        QVERIFY(connectAndLogin(relmo, controller));
        QVERIFY(controller.script().sendReply(scriptReply({{"event", "error"}, {"data", "abc"}, {"traceback", "line\t3"}})));
        QVERIFY(signals_.waitFor("scriptError2"));
        QCOMPARE(signals_.last("scriptError2").args, (QVariantList{"abc", "line\t3"}));
        // The short text behaves differently: "abc" arrived bare above, but "ab" keeps the quotes
        // of its JSON form. In the traceback the quotes inside the text vanish as well, so say
        // "hi" arrives as say hi. The count of 2 is needed because the first error is already
        // recorded.
        QVERIFY(controller.script().sendReply(scriptReply({{"event", "error"}, {"data", "ab"}, {"traceback", "say \"hi\""}})));
        QVERIFY(signals_.waitFor("scriptError2", 2));
        QCOMPARE(signals_.last("scriptError2").args, (QVariantList{"\"ab\"", "say hi"}));
        QVERIFY(controller.script().sendReply(scriptReply({{"event", "updateVariable"}, {"name", "count"}, {"value", 5}})));
        QVERIFY(signals_.waitFor("variableUpdate"));
        // Values are delivered as text whatever their JSON type, so the number 5 arrives as "5".
        QCOMPARE(signals_.last("variableUpdate").args, (QVariantList{"count", "5"}));
        QCOMPARE(signals_.count("scriptError1"), 0);
    }

    // A second connect started while one is under way (a double click, or a
    // blocking connect beside a background one) waits for it and then finds
    // the clients connected: both succeed, each link is made once and no
    // failure is logged. The version query is slow, so that they overlap.
    void connectsAtOnce_data()
    {
        QTest::addColumn<bool>("blocking");
        QTest::newRow("two nonblock_connect2") << false;
        QTest::newRow("connect beside nonblock_connect") << true;
    }

    void connectsAtOnce()
    {
        QFETCH(bool, blocking);
        Controller controller(controllerOptions(20));
        // The 200 ms delay keeps the first connect busy long enough for the second to start, and
        // stays far below the request timeout of 2000 ms, so slowness alone can't fail the
        // connect.
        RpcReply slowVersion = RpcReply::withResult(26000);
        slowVersion.delay = std::chrono::milliseconds(200);
        controller.rpc().on("SystemInfo.getInterfaceVersionCode", slowVersion);
        LogCapture log;
        Relmo relmo;
        relmo.getRpcClient()->setRequestTimeout(2000);
        SignalRecorder signals_(&relmo);
        std::mutex mutex;
        std::vector<int> results;
        // The callbacks run on other threads than the test, so each access to the results goes
        // through the mutex until both have arrived.
        auto add = [&](int result) {
            std::lock_guard<std::mutex> lock(mutex);
            results.push_back(result);
        };
        if (blocking) {
            // This form reports a bool, which is mapped to 0 or -1 so that both rows can be
            // checked the same way. The returned 0 only says that the attempt was started.
            QCOMPARE(relmo.nonblock_connect(ip(controller), kBasePort, [&](bool ok) { add(ok ? 0 : -1); }), 0);
            // The blocking connect must not begin first. Once the controller counts an RPC
            // connection, the background attempt is under way.
            QVERIFY(waitUntil([&] { return controller.rpc().connections() == 1; }));
            add(relmo.connect(ip(controller), kBasePort));
        } else {
            QCOMPARE(relmo.nonblock_connect2(ip(controller), kBasePort, add), 0);
            QCOMPARE(relmo.nonblock_connect2(ip(controller), kBasePort, add), 0);
        }
        QVERIFY(waitUntil([&] {
            std::lock_guard<std::mutex> lock(mutex);
            return results.size() == 2;
        }));
        // Joined into one text so that a failure shows both results at once.
        QCOMPARE(QString::number(results[0]) + ' ' + QString::number(results[1]), QStringLiteral("0 0"));
        QVERIFY2(!log.dump().contains(QLatin1String("FAILED")), qPrintable(log.dump()));
        QCOMPARE(log.count(QtInfoMsg, "Connected to RTDE Server "), 1);
        QCOMPARE(int(controller.rpc().connections()), 1);
        QCOMPARE(controller.rtde().connections(), 1);
        QVERIFY(relmo.hasConnected());
        QCOMPARE(relmo.login("user", "password"), 0);
        QCOMPARE(relmo.selectRobot(0), 0);
    }

    // A connect reports the lost script link of the last session, and a
    // receiver of that report connects again: inside the first connect, on
    // its thread, it needs no turn of its own.
    void reconnectFromTheReportOfALostLink()
    {
        Controller controller(controllerOptions(21));
        Relmo relmo;
        QVERIFY(connectAndLogin(relmo, controller));
        QCOMPARE(relmo.selectRobot(0), 0);
        controller.drop(Controller::Channel::Script);
        QVERIFY(controller.script().waitForClosed(1, std::chrono::milliseconds(kWaitMs)));
        std::vector<int> inReceiver;
        // The direct connection runs the receiver inside the emitting call, so the inner connect()
        // is nested in the outer one. If it waited for the outer connect to finish, neither could
        // ever return.
        connectDirect(&relmo, &Relmo::disconnected,
                      [&] { inReceiver.push_back(relmo.connect(ip(controller), kBasePort)); });
        QCOMPARE(relmo.connect(ip(controller), kBasePort), 0);
        // One entry of 0 means that the receiver ran exactly once and that its nested connect
        // succeeded. The outer connect succeeds as well.
        QCOMPARE(inReceiver, std::vector<int>{0});
        QVERIFY(relmo.hasConnected());
        QCOMPARE(relmo.login("user", "password"), 0);
    }

    void nonBlockingConnects()
    {
        Controller controller(controllerOptions(13));
        Relmo relmo;
        SignalRecorder signals_(&relmo);
        std::mutex mutex;
        std::vector<int> results;
        Qt::HANDLE callbackThread = nullptr;
        QCOMPARE(relmo.nonblock_connect(ip(controller), kBasePort, [&](bool ok) {
            std::lock_guard<std::mutex> lock(mutex);
            results.push_back(ok ? 1 : 0);
            // Written under the same lock as the result, so once the test has seen the result it
            // can read the thread without a further lock.
            callbackThread = QThread::currentThreadId();
        }),
                 0);
        QVERIFY(waitUntil([&] {
            std::lock_guard<std::mutex> lock(mutex);
            return results.size() == 1;
        }));
        QCOMPARE(results, std::vector<int>{1});
        QVERIFY(callbackThread != QThread::currentThreadId());
        QCOMPARE(signals_.count("connected"), 1);
        // "connected" is emitted on the same background thread that runs the callback. A receiver
        // connected directly therefore doesn't run on the caller's thread.
        QCOMPARE(signals_.last("connected").thread, callbackThread);

        Relmo refused;
        QCOMPARE(refused.nonblock_connect2(QStringLiteral("127.0.1.14"), kBasePort, [&](int result) {
            std::lock_guard<std::mutex> lock(mutex);
            results.push_back(result);
        }),
                 0);
        QVERIFY(waitUntil([&] {
            std::lock_guard<std::mutex> lock(mutex);
            return results.size() == 2;
        }));
        // The failure code reaches the callback unchanged: -8, as a blocking connect returns for a
        // refused RPC link. The call that started the attempt had still returned 0.
        QCOMPARE(results.back(), -8);
        // A null callback is accepted: the attempt starts and returns 0, with nobody told how it
        // ends.
        QCOMPARE(refused.nonblock_connect2(QStringLiteral("127.0.1.14"), kBasePort, nullptr), 0);
    }
};

// Runs the tests with a QCoreApplication, so there is an event loop for queued signals but no
// display is needed. The moc include that follows is required because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_GUILESS_MAIN(ConnectionTest)
#include "connection_test.moc"
