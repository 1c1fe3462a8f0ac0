// The robot sequences of RelmoHelper against the fake controller's robot
// model (power-on, start-up and power-off take its mode delay).

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <memory>

#include "relmo_helper.h"
#include "robot_test_support.h"
#include "settings.h"
#include "test_support.h"
#include "zorv_sdk/common/zorv_exception.h"

using fake_controller::Controller;
using fake_controller::RpcReply;
using kovo::common_interface::RobotModeType;
using kovo::common_interface::ZorvException;
using kovo::tovex::RelmoHelper;
using kovo::tovex::Settings;
using kovo::zorv_sdk::Relmo;
using namespace tovex_test;

namespace {

// Upper limit for waits that normally end much sooner; it bounds a failing test and is no expected
// duration.
constexpr int kWaitMs = 5000;

// As a number, which the test macros print.
int cachedMode(Relmo& relmo)
{
    // Reads the state the client already holds and asks the controller nothing, so it does not
    // disturb the call counts.
    return int(relmo.getRealTimeState()->getRobotModeType());
}

constexpr int mode(RobotModeType m)
{
    return int(m);
}

} // namespace

class RelmoHelperTest : public QObject
{
    Q_OBJECT

private slots:
    void emptyOrClosedConnection()
    {
        ThreadLog log;
        // Without a client object all three calls answer false and log nothing, even for index -1.
        QVERIFY(!RelmoHelper::disconnectRobot(nullptr));
        QVERIFY(!RelmoHelper::powerOffRobot(nullptr));
        QVERIFY(!RelmoHelper::selectRobot(nullptr, -1));
        QVERIFY(log.lines().isEmpty());

        auto relmo = std::make_shared<Relmo>();
        // With an object that is not connected, -1 is accepted because it only drops the
        // selection, and disconnecting succeeds because there is nothing to close.
        QVERIFY(RelmoHelper::selectRobot(relmo, -1));
        QVERIFY(RelmoHelper::disconnectRobot(relmo));
        QVERIFY(log.lines().isEmpty());

        // Power-off and selecting a real index do need the connection, and both say so in the log.
        QVERIFY(!RelmoHelper::powerOffRobot(relmo));
        QCOMPARE(log.find("power off robot FAILED").text, QStringLiteral("power off robot FAILED: not connected."));
        QVERIFY(!RelmoHelper::selectRobot(relmo, 0));
        QCOMPARE(log.find("Select robot FAILED").text, QStringLiteral("Select robot FAILED: not connected."));
    }

    void powerOffWaitsForTheMode()
    {
        auto options = robotOptions(1);
        // Long enough to tell a call that waits for the mode from one that returns after the
        // command. The bound of 250 below leaves 50 ms for timing differences.
        options.modeDelay = std::chrono::milliseconds(300);
        Controller controller(options);
        auto relmo = loggedInRelmo(controller);
        QVERIFY(relmo);
        // The client must know the robot as Idle first, since the decision to send a power-off
        // depends on the mode.
        QTRY_COMPARE_WITH_TIMEOUT(cachedMode(*relmo), mode(RobotModeType::Idle), kWaitMs);

        ThreadLog log;
        QElapsedTimer timer;
        timer.start();
        QVERIFY(RelmoHelper::powerOffRobot(relmo));
        QVERIFY(timer.elapsed() >= 250); // it waited for the robot, not for the command
        QCOMPARE(callCount(controller, "rob1.RobotManage.poweroff"), 1);
        // Read with no further wait: when the call returns true, the client has already seen
        // PowerOff.
        QCOMPARE(cachedMode(*relmo), mode(RobotModeType::PowerOff));
        QCOMPARE(log.count("poweroff start time:"), 1);
        QVERIFY(log.find("poweroff end time:").text.endsWith(QLatin1String(" 3 3")));
        // Powering off alone leaves the connection open; closing it is the task of
        // disconnectRobot.
        QVERIFY(relmo->hasConnected());

        // Already off: no command, no time lines.
        QVERIFY(RelmoHelper::powerOffRobot(relmo));
        QCOMPARE(callCount(controller, "rob1.RobotManage.poweroff"), 1);
        QCOMPARE(log.count("poweroff start time:"), 1);
    }

    void powerOffNeedsALogin()
    {
        Controller controller(robotOptions(2));
        auto relmo = std::make_shared<Relmo>();
        // Connected but without a login, which is the next condition checked after the connection.
        QCOMPARE(relmo->connect(robotAddress(controller), controller.basePort()), 0);
        ThreadLog log;
        QVERIFY(!RelmoHelper::powerOffRobot(relmo));
        QVERIFY(log.find("power off robot FAILED").text == QStringLiteral("power off robot FAILED: not login."));
        // The refusal is decided on this side, so the controller sees no command.
        QCOMPARE(callCount(controller, "rob1.RobotManage.poweroff"), 0);
    }

    void disconnectPowersOffThenCloses()
    {
        TempWorkspace ws;
        Controller controller(robotOptions(3));
        Settings::setIpAddress(robotAddress(controller));
        auto relmo = loggedInRelmo(controller);
        QVERIFY(relmo);
        QTRY_COMPARE_WITH_TIMEOUT(cachedMode(*relmo), mode(RobotModeType::Idle), kWaitMs);

        ThreadLog log;
        QVERIFY(RelmoHelper::disconnectRobot(relmo));
        QVERIFY(!relmo->hasConnected());
        QCOMPARE(callCount(controller, "rob1.RobotManage.poweroff"), 1);
        // Asked of the controller, because the closed client receives no more states.
        QCOMPARE(QString::fromStdString(controller.robotMode(0)), QStringLiteral("PowerOff"));
        QCOMPARE(log.find("Disconnected from ").text, QStringLiteral("Disconnected from \"127.0.2.3\":30000"));
        QCOMPARE(log.count("Disconnect from "), 0); // the failure line
    }

    void refusedPowerOffKeepsTheConnection()
    {
        TempWorkspace ws;
        Controller controller(robotOptions(4));
        Settings::setIpAddress(robotAddress(controller));
        // An answer with a nonzero result means that the robot refused, and the connection must
        // then survive.
        controller.rpc().on("rob1.RobotManage.poweroff", RpcReply::withResult(7));
        auto relmo = loggedInRelmo(controller);
        QVERIFY(relmo);
        QTRY_COMPARE_WITH_TIMEOUT(cachedMode(*relmo), mode(RobotModeType::Idle), kWaitMs);

        ThreadLog log;
        QVERIFY(!RelmoHelper::disconnectRobot(relmo));
        QVERIFY(relmo->hasConnected());
        QCOMPARE(log.find("Disconnected from ").text, QStringLiteral("Disconnected from \"127.0.2.4\":30000"));
        // The line break at the end is part of the logged text.
        QCOMPARE(log.find("Power off error").text, QStringLiteral("Power off error [7]\n"));
        QCOMPARE(log.find("Power off error").type, QtWarningMsg);
    }

    // On a thread asked to stop, a power-off the robot accepted is not
    // confirmed, since the wait for PowerOff ends at once; the release goes on
    // and closes the connection all the same. A refused one still keeps it.
    void stopCutsTheWaitNotThePowerOff_data()
    {
        // The first two columns choose the case: disconnectRobot or powerOffRobot, and whether the
        // controller refuses. The last two hold the expected answer and whether the client is
        // still connected afterwards.
        QTest::addColumn<bool>("release");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("connected");
        QTest::newRow("release, accepted") << true << false << true << false;
        QTest::newRow("release, refused") << true << true << false << true;
        // The answer is false although the command was accepted, because this call promises the
        // mode and the wait for it was cut short.
        QTest::newRow("power-off alone, accepted") << false << false << false << true;
    }

    void stopCutsTheWaitNotThePowerOff()
    {
        QFETCH(bool, release);
        QFETCH(bool, refused);
        QFETCH(bool, result);
        QFETCH(bool, connected);
        TempWorkspace ws;
        auto options = robotOptions(14);
        options.modeDelay = std::chrono::milliseconds(500); // still on its way when the wait ends
        Controller controller(options);
        Settings::setIpAddress(robotAddress(controller));
        if (refused) {
            controller.rpc().on("rob1.RobotManage.poweroff", RpcReply::withResult(7));
        }
        auto relmo = loggedInRelmo(controller);
        QVERIFY(relmo);
        QTRY_COMPARE_WITH_TIMEOUT(cachedMode(*relmo), mode(RobotModeType::Idle), kWaitMs);

        // Starts as the opposite of what is expected, so a thread that never stores its answer
        // fails the test.
        bool answer = !result;
        std::unique_ptr<QThread> thread(QThread::create([&] {
            // The thread asks itself once it runs, since a request made before the start would be
            // lost. The flag is thus set before the wait begins, with no race.
            QThread::currentThread()->requestInterruption();
            answer = release ? RelmoHelper::disconnectRobot(relmo) : RelmoHelper::powerOffRobot(relmo);
        }));
        thread->start();
        // The lambda works on locals by reference, so the thread has to end before they are read
        // or go out of scope.
        QVERIFY(thread->wait(kWaitMs));
        QCOMPARE(answer, result);
        QCOMPARE(relmo->hasConnected(), connected);
        // The stop request does not hold back the command itself, in any of the rows.
        QCOMPARE(callCount(controller, "rob1.RobotManage.poweroff"), 1);
        if (!refused) {
            // The robot finishes on its own after 500 ms. Only the controller can show this, as
            // the client may already be disconnected.
            QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(controller.robotMode(0)), QStringLiteral("PowerOff"),
                                      kWaitMs);
        }
    }

    void powerOffFailingOnTheWireIsFalse()
    {
        Controller controller(robotOptions(5));
        controller.rpc().on("rob1.RobotManage.poweroff", RpcReply::withError(-32000, "robot busy"));
        auto relmo = loggedInRelmo(controller);
        QVERIFY(relmo);
        QTRY_COMPARE_WITH_TIMEOUT(cachedMode(*relmo), mode(RobotModeType::Idle), kWaitMs);
        ThreadLog log;
        // An error reply turns into a false answer with a critical log line; the exception does
        // not leave this call, unlike in waitRobotMode.
        QVERIFY(!RelmoHelper::powerOffRobot(relmo));
        QVERIFY(log.find("robot busy").type == QtCriticalMsg);
    }

    void waitRobotMode()
    {
        Controller controller(robotOptions(6));
        auto relmo = loggedInRelmo(controller);
        QVERIFY(relmo);
        QTRY_COMPARE_WITH_TIMEOUT(cachedMode(*relmo), mode(RobotModeType::Idle), kWaitMs);
        const std::string query = "rob1.RobotState.getRobotModeType";

        // Reached while waiting; a timer of this thread runs during the wait.
        int before = callCount(controller, query);
        // Fires only if this thread's events are processed during the wait. A wait that blocked
        // them would never see Running and would time out.
        QTimer::singleShot(150, [&] { controller.setRobotMode(0, "Running"); });
        QVERIFY(RelmoHelper::waitRobotMode(relmo, RobotModeType::Running, kWaitMs));
        // No extra query: a mode that arrives in time is recognised from the client's own state.
        QCOMPARE(callCount(controller, query), before);

        // Not reached: after the time-out the controller is asked once.
        QElapsedTimer timer;
        timer.start();
        // The robot stays in Running, so the full 300 ms pass, and one direct query follows before
        // the answer is false.
        QVERIFY(!RelmoHelper::waitRobotMode(relmo, RobotModeType::PowerOff, 300));
        QVERIFY(timer.elapsed() >= 300);
        QCOMPARE(callCount(controller, query), before + 1);

        // No time: only the controller's answer counts, whatever the cache says.
        controller.rpc().on(query, RpcReply::withResult("BrakeReleasing"));
        // The robot model is still in Running here, so this succeeds only through the controller's
        // scripted reply.
        QVERIFY(RelmoHelper::waitRobotMode(relmo, RobotModeType::BrakeReleasing, 0));
        QCOMPARE(callCount(controller, query), before + 2);

        // A failing query reaches the caller.
        controller.rpc().on(query, RpcReply::withError(-32000, "no state"));
        QVERIFY_EXCEPTION_THROWN(RelmoHelper::waitRobotMode(relmo, RobotModeType::Idle, 0), ZorvException);
    }

    // The exam thread's owner stops it by asking: a long wait ends at once.
    void waitEndsWhenItsThreadIsAskedToStop()
    {
        Controller controller(robotOptions(7));
        auto relmo = loggedInRelmo(controller);
        QVERIFY(relmo);
        // Starts as true, so false at the end has to come from the wait.
        bool result = true;
        std::unique_ptr<QThread> thread(QThread::create(
            [&] { result = RelmoHelper::waitRobotMode(relmo, RobotModeType::Running, 60000); }));
        thread->start();
        // Gives the thread time to get into its wait, so that the request interrupts a wait under
        // way.
        QThread::msleep(100);
        QElapsedTimer timer;
        timer.start();
        thread->requestInterruption();
        QVERIFY(thread->wait(kWaitMs));
        // Far below the 60000 ms the wait was given, so ending early can only come from the
        // request.
        QVERIFY(timer.elapsed() < 2000);
        QVERIFY(!result);
    }

    void selectRobot()
    {
        Controller controller(robotOptions(8));
        auto relmo = loggedInRelmo(controller);
        QVERIFY(relmo);
        QTRY_COMPARE_WITH_TIMEOUT(cachedMode(*relmo), mode(RobotModeType::Idle), kWaitMs);

        ThreadLog log;
        // The controller has a single robot, so index 1 names none and the call is refused.
        QVERIFY(!RelmoHelper::selectRobot(relmo, 1)); // out of range
        QVERIFY(RelmoHelper::selectRobot(relmo, 0));
        QCOMPARE(relmo->getRobotIndex(), 0);
        QCOMPARE(log.find("get robot state").text, QStringLiteral("get robot state : 5"));
        // A usable state was there at the first look, so nothing was checked again.
        QCOMPARE(log.count("check robot state"), 0);
    }

    // Slow (five seconds): the selection stands when no state arrives.
    void selectRobotGivesTheStreamFiveSeconds()
    {
        auto options = robotOptions(9);
        // In this mode the selection finds no usable state and keeps looking until its time is up.
        options.initialMode = "Disconnected";
        Controller controller(options);
        auto relmo = loggedInRelmo(controller);
        QVERIFY(relmo);
        QTRY_COMPARE_WITH_TIMEOUT(cachedMode(*relmo), mode(RobotModeType::Disconnected), kWaitMs);

        ThreadLog log;
        QElapsedTimer timer;
        timer.start();
        // True even after the wait ran out: a missing state delays the selection but does not undo
        // it.
        QVERIFY(RelmoHelper::selectRobot(relmo, 0));
        QVERIFY(timer.elapsed() >= 5000);
        QCOMPARE(log.count("get robot state : 0"), 1);
        // Five repeated checks over at least 5000 ms, which is about one a second.
        QCOMPARE(log.count("check robot state : 0"), 5);
    }

    void robotFullType_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("subType");
        QTest::addColumn<QString>("fullType");
        QTest::newRow("type and sub-type") << 10 << "zr5" << "B0" << "zr5_B0";
        QTest::newRow("no sub-type") << 11 << "zr5" << "" << "zr5";
        // The underscore belongs to the sub-type: it appears whenever there is a sub-type, even
        // with nothing before it, and is missing when there is none.
        QTest::newRow("sub-type only") << 12 << "" << "B0" << "_B0";
        QTest::newRow("neither") << 13 << "" << "" << "";
    }

    void robotFullType()
    {
        QFETCH(int, n);
        QFETCH(QString, type);
        QFETCH(QString, subType);
        QFETCH(QString, fullType);
        Controller controller(robotOptions(n));
        // Type and sub-type come from two separate requests, so each row scripts both answers.
        controller.rpc().on("rob1.RobotConfig.getRobotType", RpcReply::withResult(type.toStdString()));
        controller.rpc().on("rob1.RobotConfig.getRobotSubType", RpcReply::withResult(subType.toStdString()));
        auto relmo = loggedInRelmo(controller);
        QVERIFY(relmo);

        ThreadLog log;
        QCOMPARE(RelmoHelper::getRobotFullType(relmo), fullType);
        // The information line is logged in every row, also when the full type is empty.
        QCOMPARE(log.find("Robot full type is").type, QtInfoMsg);
        if (fullType.isEmpty()) {
            // With no type at all the selection is dropped and a warning logged; in the other rows
            // robot 0 stays selected.
            QCOMPARE(relmo->getRobotIndex(), -1);
            QCOMPARE(log.find("no valid robot models").type, QtWarningMsg);
        } else {
            QCOMPARE(relmo->getRobotIndex(), 0);
            QCOMPARE(log.count("no valid robot models"), 0);
        }
    }
};

QTEST_MAIN(RelmoHelperTest)
#include "relmo_helper_test.moc"
