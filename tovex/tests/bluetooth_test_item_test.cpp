// Exam item 19 against the fake controller: one row per way the item ends.

#include <QtTest>

#include "bluetooth_test_item.h"
#include "exam_test_support.h"
#include "item_test_support.h"
#include "test_item_frame.h"

using fake_controller::Controller;
using fake_controller::RpcReply;
using kovo::tovex::BluetoothTestItem;
using kovo::tovex::TestItemInterface;
using namespace tovex_test;

// Sets the controller's "bluetooth_status" parameter, runs the item once and compares the status,
// the tip, the details text and the number of reads. The rows of outcomes_data() carry a function
// that prepares the controller, and outcomes() calls it before the item runs. form() needs no
// controller: it checks the texts and the hidden tip frame of a newly built item.
class BluetoothTestItemTest : public QObject
{
    Q_OBJECT

private slots:
    void outcomes_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("login");
        // The column holds a function because the controller does not exist yet when the rows are
        // built.
        QTest::addColumn<TuneController>("answers");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("tip");

        const QString noKey = QStringLiteral(
            "The KOVO version does not support this bluetooth test item. The minimum supported versions are "
            "0.29.6-rc.27 and 0.31.0-rc.62 and 0.32.0-alpha.252 .");
        const QString lookupError =
            QStringLiteral("The system bluetooth service lookup command error. Please initialize the system.");
        // The lambda copies the pointer, not the text, and runs after this function has returned.
        // That works because the arguments are string literals; a temporary string's c_str() would
        // dangle.
        const auto answer = [](const char* value) {
            return TuneController([=](Controller& c) { c.setCustomParameter("bluetooth_status", value); });
        };
        // Stored as int because Qt Test requires the streamed type to match the column's type; the
        // enum value itself would be rejected.
        const int ng = TestItemInterface::NG;

        QTest::newRow("disable") << 40 << true << answer("disable") << int(TestItemInterface::PassTest)
                                 << "The system bluetooth service is closed.";
        QTest::newRow("enable") << 41 << true << answer("enable") << ng
                                << "The system bluetooth service is opened. Please close bluetooth service.";
        // The comparison is case-sensitive: "Disable" is treated like unreadable output, not like
        // "disable".
        QTest::newRow("capital Disable") << 42 << true << answer("Disable") << ng << lookupError;
        QTest::newRow("lookup error text") << 43 << true << answer("systemctl: command not found") << ng
                                           << lookupError;
        // An empty value ends in Warning rather than NG, since it is taken as a version without
        // this parameter.
        QTest::newRow("key unknown") << 44 << true << answer("") << int(TestItemInterface::Warning) << noKey;
        QTest::newRow("not logged in") << 45 << false << answer("disable") << ng << "Robot login failed.";
        QTest::newRow("read refused")
            << 46 << true
            << TuneController([](Controller& c) {
                   // Replaces the reply itself, so the read fails with an error, whereas the empty
                   // value above is a read that succeeds.
                   c.setCustomParameterReply("bluetooth_status", RpcReply::withError(-32000, "busy"));
               })
            << ng << refusedRead("busy");
    }

    void outcomes()
    {
        QFETCH(int, n);
        QFETCH(bool, login);
        QFETCH(TuneController, answers);
        QFETCH(int, status);
        QFETCH(QString, tip);

        ItemRig rig(n, onBlock4(n));
        // The parameter has to be set before the item runs, as the item reads it once during the
        // run.
        answers(rig.controller());
        auto relmo = rig.relmo(login);
        QVERIFY(relmo);
        BluetoothTestItem item(19);
        checkRun(item, relmo, status, tip);
        // A pass shows its tip unchanged in the details; other results put "Tips: " in front.
        QCOMPARE(item.details(), status == TestItemInterface::PassTest ? tip : QStringLiteral("Tips: ") + tip);
        // Without a login nothing is read.
        QCOMPARE(rig.controller().customParameterReads("bluetooth_status"), login ? 1 : 0);
    }

    void form()
    {
        // Must precede the item, whose texts are translated while it is built. A text that
        // bypassed translation would lack the angle brackets.
        MarkedTranslations marked;
        BluetoothTestItem item(19);
        QCOMPARE(item.name(), QStringLiteral("<kovo::tovex::BluetoothTestItem:The system bluetooth service check>"));
        QCOMPARE(item.title(), QStringLiteral("<kovo::tovex::BluetoothTestItem:Bluetooth service>"));
        // The form's own labels use the class name without namespaces as their context, unlike the
        // texts above.
        QCOMPARE(labelText(item, "label"), QStringLiteral("<BluetoothTestItem:Tips:>"));
        QCOMPARE(labelText(item, "lbl_title"),
                 QStringLiteral("19. <kovo::tovex::BluetoothTestItem:The system bluetooth service check>"));
        QVERIFY(!shown(item, "frm_tips"));
    }
};

QTEST_MAIN(BluetoothTestItemTest)
#include "bluetooth_test_item_test.moc"
