// Exam item 18 against the fake controller: one row per way the item ends,
// with the log's upgrade note, which never changes the result.

#include <QtTest>

#include "cpu_performance_test_item.h"
#include "exam_test_support.h"
#include "more_items_test_support.h"
#include "test_item_frame.h"

using fake_controller::Controller;
using fake_controller::RpcReply;
using kovo::tovex::CpuPerformanceTestItem;
using kovo::tovex::TestItemInterface;
using namespace tovex_test;

// Each row scripts a controller, runs the item once and checks the result, the tip, the details,
// the log and the number of reads. The version decides only whether the upgrade note is logged,
// and the cpu_freq_mode answer decides the result. form() checks the texts and the hidden tip of
// an item that has not run.
class CpuPerformanceTestItemTest : public QObject
{
    Q_OBJECT

private slots:
    void outcomes_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("login");
        // A function rather than a value, so that a row can set parameters or refuse a read;
        // outcomes() calls it before the item runs.
        QTest::addColumn<TuneController>("answers");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<bool>("note"); // the upgrade note in the log

        const QString noKey = QStringLiteral(
            "The KOVO version does not support this cpu_performance test item. The minimum supported versions are "
            "0.29.6-rc.27 and 0.31.0-rc.62 and 0.32.0-alpha.252 .");
        const QString pass = QStringLiteral("The CPU's scalang-governor configuration is set to performance.");
        const QString notPerformance =
            QStringLiteral("CPU's scalang-governor configuration is not performance. Please initialize the system.");
        // The lambda copies the pointers, not the characters, and runs later in outcomes(). Pass
        // string literals, since a temporary string's buffer would be gone by then.
        const auto answer = [](const char* version, const char* value) {
            return TuneController([=](Controller& c) {
                setVersion(c, version);
                c.setCustomParameter("cpu_freq_mode", value);
            });
        };
        // The underscore keeps the status apart from pass, which is the tip text.
        const int pass_ = TestItemInterface::PassTest;
        const int warn = TestItemInterface::Warning;
        const int ng = TestItemInterface::NG;

        QTest::newRow("pass") << 20 << true << answer("0.33.0-rc.5", "performance") << pass_ << pass << false;
        QTest::newRow("not logged in") << 21 << false << answer("0.33.0-rc.5", "performance") << ng
                                       << "Robot not login." << false;
        QTest::newRow("older release noted, still passes")
            << 22 << true << answer("0.31.0-rc.40", "performance") << pass_ << pass << true;
        // Together with the next row this pins the boundary: alpha.166 is noted and alpha.167 is
        // not, with the same result for both.
        QTest::newRow("just below the newest release")
            << 23 << true << answer("0.32.0-alpha.166", "performance") << pass_ << pass << true;
        QTest::newRow("the newest release") << 24 << true << answer("0.32.0-alpha.167", "performance") << pass_
                                            << pass << false;
        // The failure comes from "powersave", not from the old version, which only adds the note.
        QTest::newRow("oldest known") << 25 << true << answer("0.29.5-rc.26", "powersave") << ng << notPerformance
                                      << true;
        // An empty version is not treated as an old one, so nothing is logged.
        QTest::newRow("no version: no note") << 26 << true << answer("", "performance") << pass_ << pass << false;
        // An empty value means the key is not supported and gives a warning, whereas a wrong value
        // or a refused read gives NG.
        QTest::newRow("key unknown") << 27 << true << answer("0.31.0-rc.40", "") << warn << noKey << true;
        QTest::newRow("ondemand") << 28 << true << answer("0.33.0-rc.5", "ondemand") << ng << notPerformance << false;
        // The value is compared with its case, so only lowercase "performance" passes.
        QTest::newRow("capital Performance")
            << 29 << true << answer("0.33.0-rc.5", "Performance") << ng << notPerformance << false;
        QTest::newRow("read refused")
            << 30 << true
            << TuneController([](Controller& c) {
                   c.setCustomParameterReply("cpu_freq_mode", RpcReply::withError(-32000, "busy"));
               })
            << ng << refusedRead("busy") << false;
    }

    void outcomes()
    {
        QFETCH(int, n);
        QFETCH(bool, login);
        QFETCH(TuneController, answers);
        QFETCH(int, status);
        QFETCH(QString, tip);
        QFETCH(bool, note);

        ItemRig rig(n, onBlock4(n));
        answers(rig.controller());
        // Without a login the item still gets a valid object, just one that was never connected.
        auto relmo = login ? rig.relmo() : std::make_shared<kovo::zorv_sdk::Relmo>();
        QVERIFY(relmo);
        CpuPerformanceTestItem item(18);
        // Created before the run so that the messages logged during it can be counted below.
        ThreadLog log;
        QCOMPARE(int(runItem(item, relmo)), status);
        QCOMPARE(int(item.status()), status);
        QCOMPARE(labelText(item, "lbl_tips"), tip);
        // Every row expects a visible tip, passing ones included; only the "Tips: " prefix in the
        // details is left out on a pass.
        QVERIFY(shown(item, "frm_tips"));
        QCOMPARE(item.details(), status == TestItemInterface::PassTest ? tip : QStringLiteral("Tips: ") + tip);
        QCOMPARE(log.count(QStringLiteral("The KOVO version need upgrade.")), note ? 1 : 0);
        if (note) {
            // Looked up only when the note is expected, because otherwise there is no message to
            // find.
            QCOMPARE(log.find(QStringLiteral("The KOVO version need upgrade.")).type, QtWarningMsg);
        }
        // Exactly one read when logged in, even if it is refused, so a retry would fail this
        // check. Without a login the controller is not asked.
        QCOMPARE(rig.controller().customParameterReads("cpu_freq_mode"), login ? 1 : 0);
    }

    void form()
    {
        // Must be in place before the item is built, so that the texts set during construction are
        // marked too.
        MarkedTranslations marked;
        CpuPerformanceTestItem item(18);
        QCOMPARE(item.name(), QStringLiteral("<kovo::tovex::CpuPerformanceTestItem:CPU's scalang-governor "
                                             "configuration is performance>"));
        QCOMPARE(item.title(), QStringLiteral("<kovo::tovex::CpuPerformanceTestItem:Cpu Performance>"));
        // The context differs by origin: this label has the bare class name, while name() and
        // title() use the one with namespaces. A translation filed under the wrong context would
        // not be found.
        QCOMPARE(labelText(item, "label"), QStringLiteral("<CpuPerformanceTestItem:Tips:>"));
        QCOMPARE(labelText(item, "lbl_status"), QStringLiteral("<QObject/test_item:No Test>"));
        QVERIFY(!shown(item, "frm_tips"));
    }
};

QTEST_MAIN(CpuPerformanceTestItemTest)
#include "cpu_performance_test_item_test.moc"
