// Exam item 16 against the fake controller: one row per way the start-up
// can end, with the robot modes the controller goes through.

#include <QtTest>

#include <chrono>

#include "exam_test_support.h"
#include "item_test_support.h"
#include "release_brakes_test_item.h"

using fake_controller::Controller;
using fake_controller::RpcReply;
using kovo::tovex::ReleaseBrakesTestItem;
using kovo::tovex::TestItemInterface;
using namespace tovex_test;
using namespace std::chrono_literals;

namespace {

// How far the connection has come before the item runs. The rows carry it as an int, which the
// plain enum converts to.
enum Link
{
    Fresh,
    ConnectedOnly,
    LoggedIn,
};

TuneController modes(std::vector<Controller::ModeStep> steps)
{
    // The steps are captured by value, because the function runs in outcomes() long after the
    // row's list has gone.
    return [steps](Controller& c) { c.setStartupSequence(steps); };
}

} // namespace

class ReleaseBrakesTestItemTest : public QObject
{
    Q_OBJECT

private slots:
    void outcomes_data()
    {
        // Different in each row, and 99 is left to runs(), so no two rigs here share a number.
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("link");
        QTest::addColumn<TuneController>("answers");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<int>("startups"); // start-up requests the controller saw

        const int ng = TestItemInterface::NG;
        const int pass = TestItemInterface::PassTest;
        // Leaves the controller as it is, so the first row shows its default start-up.
        const TuneController plain = [](Controller&) {};

        QTest::newRow("brakes released, running") << 90 << int(LoggedIn) << plain << pass << "" << 1;
        QTest::newRow("releasing for a while, then running")
            << 91 << int(LoggedIn) << modes({{"BrakeReleasing", 0ms}, {"Running", 1500ms}}) << pass << "" << 1;
        // Running alone is not a pass: BrakeReleasing has to be seen on the way there.
        QTest::newRow("straight to running")
            << 92 << int(LoggedIn) << modes({{"Running", 0ms}}) << ng << "Startup failed." << 1;
        // The same modes as a pass, but BrakeReleasing comes 1600 ms after the request, which is
        // too late. In the row with number 91 it is there at once and the robot may then take 1500
        // ms to run.
        QTest::newRow("releasing only after a second")
            << 93 << int(LoggedIn) << modes({{"PowerOn", 0ms}, {"BrakeReleasing", 1600ms}, {"Running", 1700ms}})
            << ng << "Startup failed." << 1;
        // The request is answered, but with a result other than zero, and the tip shows that
        // number in brackets.
        QTest::newRow("start-up refused")
            << 94 << int(LoggedIn)
            << TuneController([](Controller& c) { c.rpc().on("rob1.RobotManage.startup", RpcReply::withResult(5)); })
            << ng << "Power on error [5]" << 1;
        // Here the call itself fails. The tip joins the method name and the code with a dash, so
        // the code -32000 gives two dashes in a row.
        QTest::newRow("start-up fails")
            << 95 << int(LoggedIn)
            << TuneController([](Controller& c) {
                   c.rpc().on("rob1.RobotManage.startup", RpcReply::withError(-32000, "safety stop"));
               })
            << ng << "rob1.RobotManage.startup--32000: safety stop" << 1;
        // Zero start-ups in this row and the next: the item has to give up before it sends a
        // request.
        QTest::newRow("not connected") << 96 << int(Fresh) << plain << ng << "power on robot FAILED: not connected."
                                       << 0;
        QTest::newRow("not logged in") << 97 << int(ConnectedOnly) << plain << ng
                                       << "power on robot FAILED: not login." << 0;
        // Slow (20 s): the brakes are released but the robot never runs.
        QTest::newRow("slow: never running")
            << 98 << int(LoggedIn) << modes({{"BrakeReleasing", 0ms}}) << ng << "Startup timeout." << 1;
    }

    void outcomes()
    {
        QFETCH(int, n);
        QFETCH(int, link);
        QFETCH(TuneController, answers);
        QFETCH(int, status);
        QFETCH(QString, tip);
        QFETCH(int, startups);

        ItemRig rig(n, onBlock4(n));
        // The answers are set before the connection is made and the item starts, so the first
        // start-up request already meets them.
        answers(rig.controller());
        std::shared_ptr<kovo::zorv_sdk::Relmo> relmo;
        if (link == LoggedIn) {
            relmo = rig.relmo();
        } else {
            // A bare client for the two lower states. Fresh leaves it unconnected; ConnectedOnly
            // connects, where 0 means success, but does not log in.
            relmo = std::make_shared<kovo::zorv_sdk::Relmo>();
            if (link == ConnectedOnly) {
                QCOMPARE(relmo->connect(robotAddress(rig.controller()), rig.controller().basePort()), 0);
            }
        }
        QVERIFY(relmo);
        ReleaseBrakesTestItem item(16);
        checkRun(item, relmo, status, tip);
        // "Tips:" and the message with no blank between; a pass leaves nothing.
        QCOMPARE(item.details(), tip.isEmpty() ? QString() : QStringLiteral("Tips:") + tip);
        // Counted at the controller, so a request that was repeated or sent without a login shows
        // up even when the tip is right.
        QCOMPARE(callCount(rig.controller(), "rob1.RobotManage.startup"), startups);
    }

    // A second run starts from scratch: the tips of a failed run are gone
    // after a pass.
    void runs()
    {
        ItemRig rig(99, onBlock4(99));
        // Only the first start-up gets this answer; the second run meets the default behaviour and
        // can pass.
        rig.controller().rpc().once("rob1.RobotManage.startup", RpcReply::withResult(3));
        auto relmo = rig.relmo();
        QVERIFY(relmo);
        ReleaseBrakesTestItem item(16);
        QCOMPARE(runItem(item, relmo), TestItemInterface::NG);
        QCOMPARE(labelText(item, "lbl_tips"), QStringLiteral("Power on error [3]"));
        QCOMPARE(runItem(item, relmo), TestItemInterface::PassTest);
        // The whole tips frame has to be hidden again, not just emptied, and the details must be
        // empty with it.
        QVERIFY(!shown(item, "frm_tips"));
        QCOMPARE(item.details(), QString());
        QCOMPARE(labelText(item, "lbl_status"), QStringLiteral("Pass Test"));
    }

    void form()
    {
        // Has to exist before the item is built, so that the texts the item takes over come marked
        // with their context.
        MarkedTranslations marked;
        ReleaseBrakesTestItem item(16);
        QCOMPARE(item.name(), QStringLiteral("<kovo::tovex::ReleaseBrakesTestItem:Release the brake successfully>"));
        QCOMPARE(item.title(), QStringLiteral("<kovo::tovex::ReleaseBrakesTestItem:Release breakes>"));
        // This label is looked up under the class name without its namespace, unlike the name and
        // title above, so a translation needs entries under both contexts.
        QCOMPARE(labelText(item, "lbl_tips_title"), QStringLiteral("<ReleaseBrakesTestItem:Tips:>"));
        QVERIFY(!shown(item, "frm_tips"));
    }
};

QTEST_MAIN(ReleaseBrakesTestItemTest)
#include "release_brakes_test_item_test.moc"
