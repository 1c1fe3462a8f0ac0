// Exam item 7 against the fake controller's robot model. Every run that
// gets past the login waits the 5 s settle; the two rows marked slow wait
// for the 30 s power-on limit.

#include <QElapsedTimer>
#include <QtTest>


#include "item_test_support.h"
#include "power_on_test_item.h"

using fake_controller::Controller;
using fake_controller::ControllerOptions;
using fake_controller::RpcReply;
using kovo::tovex::PowerOnTestItem;
using kovo::tovex::RobotInfo;
using kovo::tovex::TestItemInterface;
using namespace tovex_test;

namespace {

// The robot and control box of the description fixtures.
void describedRobot(Controller& c)
{
    // Type and subtype are joined with an underscore to name the robot's description file, so
    // these answers stand for ZR5_A. The control box type is a file name by itself.
    c.rpc().on("rob1.RobotConfig.getRobotType", RpcReply::withResult("ZR5"));
    c.rpc().on("rob1.RobotConfig.getRobotSubType", RpcReply::withResult("A"));
    c.rpc().on("rob1.RobotConfig.getControlBoxType", RpcReply::withResult("CB_S1"));
}

} // namespace

// Runs the power-on item once for each row of the outcome table, then covers the two states before
// login separately. Each run is judged from both sides: what the item shows and logs, and which
// calls reached the controller.
class PowerOnTestItemTest : public QObject
{
    Q_OBJECT

private slots:
    void outcomes_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<TuneOptions>("options");
        QTest::addColumn<TuneController>("answers");
        QTest::addColumn<bool>("describe");  // a RobotInfo is attached
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<int>("powerOffs");  // power-off commands sent
        QTest::addColumn<int>("atLeastMs");  // the run took at least this long
        QTest::addColumn<QString>("warned"); // a warning line names this missing file

        const int pass = TestItemInterface::PassTest;
        const int ng = TestItemInterface::NG;
        // The robot starts switched off and takes the given time for a mode change. That delay
        // decides whether the power-on ends within the item's limit.
        const auto off = [](int delay_ms) {
            return TuneOptions([delay_ms](ControllerOptions& o) {
                o.initialMode = "PowerOff";
                o.modeDelay = std::chrono::milliseconds(delay_ms);
            });
        };
        // The initial mode is left at its default here. The row that uses this expects one
        // power-off command before the power-on.
        const TuneOptions idle = [](ControllerOptions& o) { o.modeDelay = std::chrono::milliseconds(200); };

        QTest::newRow("off already, descriptions loaded")
            << 60 << off(200) << TuneController(describedRobot) << true << pass << "" << 0 << 5000 << "";
        QTest::newRow("idle, powered off first, no description attached")
            << 61 << idle << TuneController([](Controller&) {}) << false << pass << "" << 1 << 5000 << "";
        // The controller answers, but with the non-zero result 7, which must appear in the tip.
        // The run still takes 5 s, so a refusal does not shorten the settle.
        QTest::newRow("power-on refused")
            << 62 << off(200) << TuneController([](Controller& c) { c.rpc().on("rob1.RobotManage.poweron", RpcReply::withResult(7)); })
            << true << ng << "Power on error [7]" << 0 << 5000 << "";
        // Here the call itself fails, and the tip carries the method, the error code and the
        // message instead of a bare result number.
        QTest::newRow("power-on fails on the wire")
            << 63 << off(200)
            << TuneController([](Controller& c) {
                   c.rpc().on("rob1.RobotManage.poweron", RpcReply::withError(-32000, "robot busy"));
               })
            << true << ng << "Power on error: rob1.RobotManage.poweron--32000: robot busy" << 0 << 5000 << "";
        QTest::newRow("no robot description: passes, logged")
            << 64 << off(200)
            << TuneController([](Controller& c) {
                   describedRobot(c);
                   // Replaces the subtype that describedRobot() has just set, so it must come
                   // second. ZR5 and Z then name ZR5_Z.conf, which is missing: the item still
                   // passes and only logs a warning.
                   c.rpc().on("rob1.RobotConfig.getRobotSubType", RpcReply::withResult("Z"));
               })
            << true << pass << "" << 0 << 5000 << "Robot description file ZR5_Z.conf";
        QTest::newRow("no control box description: passes, logged")
            << 65 << off(200)
            << TuneController([](Controller& c) {
                   describedRobot(c);
                   c.rpc().on("rob1.RobotConfig.getControlBoxType", RpcReply::withResult("CB_X"));
               })
            << true << pass << "" << 0 << 5000 << "Control box description file CB_X.conf";
        // The idle mode comes after 29 s, just inside the 30 s limit, so the item must still pass.
        // With the 5 s settle the run lasts at least 29 + 5 = 34 s.
        QTest::newRow("slow: idle after 29 s")
            << 66 << off(29000) << TuneController(describedRobot) << true << pass << "" << 0 << 34000 << "";
        // A delay of 600000 ms is ten minutes, far beyond the limit, so the wait has to give up.
        // The least duration is the settle plus the full limit, 5 + 30 = 35 s.
        QTest::newRow("slow: stays powered on")
            << 67 << off(600000) << TuneController(describedRobot) << true << ng << "Power on timeout." << 0 << 35000 << "";
    }

    void outcomes()
    {
        QFETCH(int, n);
        QFETCH(TuneOptions, options);
        QFETCH(TuneController, answers);
        QFETCH(bool, describe);
        QFETCH(int, status);
        QFETCH(QString, tip);
        QFETCH(int, powerOffs);
        QFETCH(int, atLeastMs);
        QFETCH(QString, warned);

        ItemRig rig(n, options);
        answers(rig.controller());
        // Rows without a description leave this null, and everything below that reads it depends
        // on the same flag.
        RobotInfo* info = describe ? rig.withDescriptions() : nullptr;
        QVERIFY(!describe || info);
        if (info) {
            // What an earlier exam read, which this run must not leave standing.
            QVERIFY(info->setRobotType(QStringLiteral("ZR5_A")) && info->setControlboxType(QStringLiteral("CB_S1")));
        }
        auto relmo = rig.relmo();
        QVERIFY(relmo);

        // Counted after the login, so that reads made up to this point are not charged to the run.
        const int boxReads = callCount(rig.controller(), "rob1.RobotConfig.getControlBoxType");
        PowerOnTestItem item(7);
        // Has to exist before the run starts, so that the item's log lines are caught.
        ThreadLog log;
        QElapsedTimer timer;
        timer.start();
        checkRun(item, relmo, status, tip);
        // Only a lower bound is checked: a busy machine may take longer, but a shorter run would
        // mean that a wait was skipped.
        QVERIFY2(timer.elapsed() >= atLeastMs, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(item.details(), tip.isEmpty() ? QString() : QStringLiteral("Tips: ") + tip);
        QCOMPARE(callCount(rig.controller(), "rob1.RobotManage.poweroff"), powerOffs);
        // Exactly one command is expected in every row, the refused and failed ones included, so
        // the item must not retry.
        QCOMPARE(callCount(rig.controller(), "rob1.RobotManage.poweron"), 1);
        if (status == TestItemInterface::PassTest) {
            QCOMPARE(QString::fromStdString(rig.controller().robotMode(0)), QStringLiteral("Idle"));
        }
        if (!describe) {
            // With no description attached there is nothing to fill in, so the run must not ask
            // for the control box type again.
            QCOMPARE(callCount(rig.controller(), "rob1.RobotConfig.getControlBoxType"), boxReads);
        } else {
            // What this run could read is loaded; a failed run or a missing
            // file leaves that part empty and marked as not read.
            const bool passed = status == TestItemInterface::PassTest;
            // The two parts are judged separately. A warning that starts with "Robot" means
            // robotRead is false while boxRead stays true, so one missing file must not cost the
            // other part. After a failed run both are false.
            const bool robotRead = passed && !warned.startsWith(QLatin1String("Robot"));
            const bool boxRead = passed && !warned.startsWith(QLatin1String("Control box"));
            QCOMPARE(info->hasRobotDescription(), robotRead);
            QCOMPARE(info->hasControlBoxDescription(), boxRead);
            QCOMPARE(info->getJointNames().size(), robotRead ? 6 : 0);
            QCOMPARE(info->getIoConfigures().size(), std::size_t(boxRead ? 11 : 0));
        }
        // When no line matches, the returned text is empty, which is what rows without an expected
        // warning compare with.
        const ThreadLog::Line line = log.find(QStringLiteral("description file"));
        if (warned.isEmpty()) {
            QCOMPARE(line.text, QString());
        } else {
            QVERIFY2(line.text.startsWith(warned), qPrintable(line.text));
            QCOMPARE(line.type, QtWarningMsg);
        }
    }

    void needsALoggedInRobot()
    {
        ItemRig rig(68);
        PowerOnTestItem item(7);
        // A bare connection object is used instead of the one from the rig, which comes logged in.
        // It starts unconnected and is then connected without a login, so both early refusals can
        // be tested.
        auto relmo = std::make_shared<kovo::zorv_sdk::Relmo>();
        QCOMPARE(runItem(item, relmo), TestItemInterface::NG);
        QCOMPARE(labelText(item, "lbl_tips"), QStringLiteral("power on robot FAILED: not connected."));

        QCOMPARE(relmo->connect(QString::fromStdString(rig.controller().address()), kRobotBasePort), 0);
        // The same item runs a second time, so this also shows that the new tip replaces the one
        // from the first run.
        QCOMPARE(runItem(item, relmo), TestItemInterface::NG);
        QCOMPARE(labelText(item, "lbl_tips"), QStringLiteral("power on robot FAILED: not login."));
        QCOMPARE(item.details(), QStringLiteral("Tips: power on robot FAILED: not login."));
        // Neither attempt may reach the controller with a power-on command.
        QCOMPARE(callCount(rig.controller(), "rob1.RobotManage.poweron"), 0);
        // The label combines the number given to the constructor with a longer text, while title()
        // returns the short name without a number.
        QCOMPARE(labelText(item, "lbl_title"), QStringLiteral("7. Power on successful"));
        QCOMPARE(item.title(), QStringLiteral("Power on"));
    }
};

QTEST_MAIN(PowerOnTestItemTest)
#include "power_on_test_item_test.moc"
