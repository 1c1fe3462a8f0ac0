// Exam item 5 against the fake controller: the control box's "date" answer
// against a fixed local clock, one row per branch and boundary.

#include <QTimeZone>
#include <QtTest>

#include <functional>

#include "control_box_time_test_item.h"
#include "item_test_support.h"

using fake_controller::RpcReply;
using kovo::tovex::ControlBoxTimeTestItem;
using kovo::tovex::TestItemInterface;
using namespace tovex_test;

namespace {

// The local clock of every row.
const QDateTime kLocal(QDate(2026, 3, 14), QTime(12, 0, 0, 500));
// The zzz part keeps three digits of milliseconds, which the boundary rows need: -1999 ms must
// reach the item as 11:59:58.501, one step away from the failing 11:59:58.500.
const QString kFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz");

// Asking the system at run time keeps the expected texts right on a workstation in any zone.
QString localZone()
{
    return QString::fromUtf8(QTimeZone::systemTimeZoneId());
}

// The control box's answer: the local clock moved by `ms`, in the format,
// then the zone ("" for the workstation's own).
QString boxDate(int ms, const QString& zone = QString())
{
    // An empty zone is replaced here, so this helper cannot produce an answer without one; rows
    // that need a malformed answer spell it out. boxDate(-2000) gives "2026-03-14 11:59:58.500 "
    // and then the local zone.
    return kLocal.addMSecs(ms).toString(kFormat) + QLatin1Char(' ') + (zone.isEmpty() ? localZone() : zone);
}

} // namespace

// Runs the item against scripted "date" answers and checks the result, the labels, the frames and
// the details text. The table rows go through outcomes() with the item's clock pinned to kLocal,
// while the remaining slots cover a missing login, a refused read and the item's own clock. Each
// run gives ItemRig a different number, 40 to 54, so a new row needs an unused one.
class ControlBoxTimeTestItemTest : public QObject
{
    Q_OBJECT

private slots:
    void outcomes_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("date"); // the answer to "date"
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("boxTime"); // as the form shows it
        QTest::addColumn<QString>("boxZone");

        // Row values must have exactly the column's type, so the enum values are copied into ints
        // first.
        const int pass = TestItemInterface::PassTest;
        const int ng = TestItemInterface::NG;
        const QString apart =
            QStringLiteral("The time difference between the control box and the local time is greater than 2 seconds.");
        const QString invalid = QStringLiteral("Control box time is invalid.");
        const QString z = localZone();

        QTest::newRow("same time") << 40 << boxDate(0) << pass << "" << "2026-03-14 12:00:00.500" << z;
        QTest::newRow("1.999 s behind") << 41 << boxDate(-1999) << pass << "" << "2026-03-14 11:59:58.501" << z;
        // The limit itself fails: 1999 ms passes and 2000 ms does not, in both directions.
        QTest::newRow("2.000 s behind") << 42 << boxDate(-2000) << ng << apart << "2026-03-14 11:59:58.500" << z;
        QTest::newRow("1.999 s ahead") << 43 << boxDate(1999) << pass << "" << "2026-03-14 12:00:02.499" << z;
        QTest::newRow("2.000 s ahead") << 44 << boxDate(2000) << ng << apart << "2026-03-14 12:00:02.500" << z;
        // Only the hour differs, so comparing just the minutes and seconds would miss it.
        QTest::newRow("an hour ahead") << 45 << boxDate(3600000) << ng << apart << "2026-03-14 13:00:00.500" << z;
        // This answer passes whatever the local zone is, but its time still has to be within the
        // limit; here it is 1500 ms behind.
        QTest::newRow("CST is not compared")
            << 46 << boxDate(-1500, QStringLiteral("CST")) << pass << "" << "2026-03-14 11:59:59.000" << "CST";
        // The clocks agree, so the zone alone causes the failure.
        QTest::newRow("another zone, same clock")
            << 47 << boxDate(0, QStringLiteral("Mars/Olympus")) << ng
            << "The time zone of the control box is different from the local time zone."
            << "2026-03-14 12:00:00.500" << "Mars/Olympus";
        // Flips the case of the local zone so that it differs in nothing else: "Europe/Paris"
        // becomes "europe/paris", and an all-lowercase name becomes uppercase.
        QTest::newRow("zone compared exactly")
            << 48 << boxDate(0, z.toLower() == z ? z.toUpper() : z.toLower()) << ng
            << "The time zone of the control box is different from the local time zone."
            << "2026-03-14 12:00:00.500" << (z.toLower() == z ? z.toUpper() : z.toLower());
        // A time that does not fit the format is shown as empty, yet the zone after it is still
        // shown.
        QTest::newRow("no milliseconds")
            << 49 << QStringLiteral("2026-03-14 12:00:00 ") + z << ng << invalid << "" << z;
        QTest::newRow("unsupported (empty)") << 50 << "" << ng << invalid << "" << "";
        // With no blank to split at, the whole answer ends up as the zone and the time stays
        // empty.
        QTest::newRow("no blank") << 51 << "2026-03-14T12:00:00.500" << ng << invalid << ""
                                  << "2026-03-14T12:00:00.500";
    }

    void outcomes()
    {
        QFETCH(int, n);
        QFETCH(QString, date);
        QFETCH(int, status);
        QFETCH(QString, tip);
        QFETCH(QString, boxTime);
        QFETCH(QString, boxZone);

        ItemRig rig(n);
        rig.controller().setCustomParameter("date", date.toStdString());
        ControlBoxTimeTestItem item(5);
        // Without the pinned clock the item would compare against the real time and the 1 ms
        // boundaries could not be tested.
        item.setClock([] { return kLocal; });
        auto relmo = rig.relmo();
        QVERIFY(relmo);
        QCOMPARE(int(runItem(item, relmo)), status);
        QCOMPARE(labelText(item, "lbl_tips"), tip);
        QCOMPARE(shown(item, "frm_tips"), !tip.isEmpty());
        QCOMPARE(labelText(item, "lbl_control_box_time"), boxTime);
        QCOMPARE(labelText(item, "lbl_control_box_time_zone"), boxZone);
        QCOMPARE(labelText(item, "lbl_local_time"), QStringLiteral("2026-03-14 12:00:00.500"));
        QCOMPARE(labelText(item, "lbl_local_time_zone"), localZone());
        // These frames follow the box time, not the result: the 2.000 s rows fail and still show
        // them, while an unreadable time hides them even if a zone was found.
        QCOMPARE(shown(item, "frm_info"), !boxTime.isEmpty());
        QCOMPARE(shown(item, "frm_control_box_time"), !boxTime.isEmpty());
        QCOMPARE(item.getLocalTime(), QStringLiteral("2026-03-14 12:00:00.500 ") + localZone());

        // The three texts are filled in by a single arg() call, so a percent sign inside one is
        // not expanded again. An empty answer leaves both places blank, giving "Control box time:
        // , Local time: ...".
        const QString info = QStringLiteral("Control box time: %1 %2, Local time: 2026-03-14 12:00:00.500 %3")
                                 .arg(boxTime, boxZone, localZone());
        QCOMPARE(item.details(), tip.isEmpty() ? info : QStringLiteral("Tips: ") + tip + QStringLiteral("\r\n") + info);
    }

    void notLoggedIn()
    {
        ItemRig rig(52);
        // This object is never connected, unlike the one from rig.relmo(). The rig exists only so
        // that the reads can be counted.
        auto relmo = std::make_shared<kovo::zorv_sdk::Relmo>();
        ControlBoxTimeTestItem item(5);
        QCOMPARE(runItem(item, relmo), TestItemInterface::NG);
        QCOMPARE(labelText(item, "lbl_tips"), QStringLiteral("Robot login failed."));
        // The login check has to come before the read, so the controller must not have been asked.
        QCOMPARE(rig.controller().customParameterReads("date"), 0);
        QVERIFY(!shown(item, "frm_info"));
    }

    void failedRead()
    {
        ItemRig rig(53);
        // The call itself fails here, unlike the empty answer in the table, so the tip carries the
        // method, code and message instead of the invalid time text.
        rig.controller().setCustomParameterReply("date", RpcReply::withError(-32000, "no clock"));
        ControlBoxTimeTestItem item(5);
        QCOMPARE(runItem(item, rig.relmo()), TestItemInterface::NG);
        QCOMPARE(labelText(item, "lbl_tips"),
                 QStringLiteral("rob1.RobotConfig.getHardwareCustomParameters--32000: no clock"));
    }

    // The controller's own clock passes against the real one.
    void liveClock()
    {
        ItemRig rig(54, [](fake_controller::ControllerOptions&) {});
        // No clock is pinned on the item in this test. The local zone is passed explicitly because
        // a differing zone would fail the item even with equal times.
        rig.controller().setClock(std::chrono::milliseconds(0), localZone().toStdString());
        ControlBoxTimeTestItem item(5);
        QCOMPARE(runItem(item, rig.relmo()), TestItemInterface::PassTest);
        QVERIFY(!shown(item, "frm_tips"));
        QVERIFY(shown(item, "frm_info"));
        QCOMPARE(item.title(), QStringLiteral("Controlbox time"));
        // The 5 comes from the constructor argument, and the label carries a longer text than
        // title().
        QCOMPARE(labelText(item, "lbl_title"), QStringLiteral("5. Control box time is accurate"));
    }
};

// Supplies main() for this test program. The moc file is included after it because the Q_OBJECT
// class is declared in this source file, not in a header.
QTEST_MAIN(ControlBoxTimeTestItemTest)
#include "control_box_time_test_item_test.moc"
