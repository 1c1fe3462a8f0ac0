// Exam item 17 against the fake controller: one row per gravity answer and
// robot mode.

#include <QtTest>

#include <nlohmann/json.hpp>

#include "item_test_support.h"
#include "robot_pose_test_item.h"

using fake_controller::ControllerOptions;
using fake_controller::RpcReply;
using kovo::tovex::RobotPoseTestItem;
using kovo::tovex::TestItemInterface;
using namespace tovex_test;

// Qt Test finds the private slots by name and calls outcomes() once for each row that
// outcomes_data() adds. Each row scripts a robot mode and a gravity reply, runs a new item against
// that rig, then compares status, tip, form and details text. notLoggedIn() needs no rig and
// covers the run without a login.
class RobotPoseTestItemTest : public QObject
{
    Q_OBJECT

private slots:
    void outcomes_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("gravity"); // the answer as JSON; "error" for an error reply
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("shown"); // the form's gravity text, "" when hidden

        // The status column is declared as int and QTest checks the streamed type, so the enum
        // values are converted first.
        const int ng = TestItemInterface::NG;
        const QString bad = QStringLiteral("Gravity data is not compliant.");
        QTest::newRow("installed upright") << 190 << "Running" << "[0, 0, -9.81]" << int(TestItemInterface::PassTest)
                                           << "" << "{0.00, 0.00, -9.81}";
        // Passes although it displays the same text as the all-zero row: 0.001 rounds to 0.00 on
        // screen, so the verdict has to come from the unrounded values.
        QTest::newRow("one component") << 191 << "Running" << "[0.001, 0, 0]" << int(TestItemInterface::PassTest) << ""
                                       << "{0.00, 0.00, 0.00}";
        QTest::newRow("all zero") << 192 << "Running" << "[0, 0, 0]" << ng << bad << "{0.00, 0.00, 0.00}";
        QTest::newRow("two components") << 193 << "Running" << "[0, -9.81]" << ng << bad << "{0.00, -9.81}";
        QTest::newRow("four components") << 194 << "Running" << "[0, 0, -9.81, 0]" << ng << bad
                                         << "{0.00, 0.00, -9.81, 0.00}";
        QTest::newRow("none") << 195 << "Running" << "[]" << ng << bad << "";
        // The gravity reply here would pass, so only the mode can cause the NG.
        QTest::newRow("robot idle") << 196 << "Idle" << "[0, 0, -9.81]" << ng
                                    << "RobotModeType is not Running, cannot get gravity." << "";
        // The tip is the method name, a hyphen, the code -32000 and the message, hence the double
        // hyphen.
        QTest::newRow("read fails") << 197 << "Running" << "error" << ng
                                    << "rob1.RobotConfig.getGravity--32000: no pose" << "";
    }

    void outcomes()
    {
        QFETCH(int, n);
        QFETCH(QString, mode);
        QFETCH(QString, gravity);
        QFETCH(int, status);
        QFETCH(QString, tip);
        QFETCH(QString, shown);

        ItemRig rig(n, [&mode](ControllerOptions& o) { o.initialMode = mode.toStdString(); });
        // The reply must be registered before the run. "error" is not valid JSON, so the
        // conditional also keeps it away from parse(), which would throw.
        rig.controller().rpc().on("rob1.RobotConfig.getGravity",
                                  gravity == QLatin1String("error")
                                      ? RpcReply::withError(-32000, "no pose")
                                      : RpcReply::withResult(nlohmann::json::parse(gravity.toStdString())));
        RobotPoseTestItem item(17);
        checkRun(item, rig.relmo(), status, tip);
        // The qualifier is needed because the fetched local shown hides the helper function of
        // that name.
        QCOMPARE(tovex_test::shown(item, "frm_gravity"), !shown.isEmpty());
        if (!shown.isEmpty()) {
            QCOMPARE(labelText(item, "lbl_gravity"), shown);
        }
        // A hidden form still yields a gravity line, with "{}" as its value. A tip goes first, so
        // no components gives "Tips: Gravity data is not compliant.\r\nGravity: {}".
        const QString line = QStringLiteral("Gravity: ") + (shown.isEmpty() ? QStringLiteral("{}") : shown);
        QCOMPARE(item.details(), tip.isEmpty() ? line : QStringLiteral("Tips: ") + tip + QStringLiteral("\r\n") + line);
    }

    void notLoggedIn()
    {
        // Title and hidden form are checked before the run, which pins the state the constructor
        // leaves.
        RobotPoseTestItem item(17);
        QCOMPARE(labelText(item, "lbl_title"),
                 QStringLiteral("17. The robot installation posture has been written and conforms to the specification"));
        QVERIFY(!tovex_test::shown(item, "frm_gravity"));
        QCOMPARE(runItem(item, std::make_shared<kovo::zorv_sdk::Relmo>()), TestItemInterface::NG);
        QCOMPARE(labelText(item, "lbl_tips"), QStringLiteral("Robot not login."));
        QCOMPARE(item.details(), QStringLiteral("Tips: Robot not login.\r\nGravity: {}"));
    }
};

QTEST_MAIN(RobotPoseTestItemTest)
#include "robot_pose_test_item_test.moc"
