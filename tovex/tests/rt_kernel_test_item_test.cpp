// Exam item 6 against the fake controller: one row per way the item ends.

#include <QtTest>

#include "exam_test_support.h"
#include "more_items_test_support.h"
#include "rt_kernel_test_item.h"
#include "test_item_frame.h"

using fake_controller::Controller;
using fake_controller::RpcReply;
using kovo::tovex::RTKernelTestItem;
using kovo::tovex::TestItemInterface;
using namespace tovex_test;

// Checks how RTKernelTestItem judges the controller's version and its "is_rt_kernel" answer. A row
// of outcomes_data() carries a callable that prepares the fake controller; outcomes() applies it,
// runs the item with or without a login, and compares status, texts, badge and the number of
// reads. The read count shows how far the item got: 0 means it ended before asking for the
// parameter. form() looks at the texts of an item that has not run.
class RTKernelTestItemTest : public QObject
{
    Q_OBJECT

private slots:
    void outcomes_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("login");
        // The column holds a callable, so a row can set plain answers or make a particular call
        // fail.
        QTest::addColumn<TuneController>("answers");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<int>("reads"); // of "is_rt_kernel"

        const QString oldKovo = QStringLiteral("The KOVO version does not support this test item. The minimum "
                                               "supported versions are 0.29.5-rc.7.");
        const QString noKey = QStringLiteral("The KOVO version does not support this test item. The minimum "
                                             "supported versions are 0.31.0-alpha.129 and 0.29.2-beta.25.");
        const QString pass = QStringLiteral("The system is a real-time kernel.");
        const QString notRt = QStringLiteral(
            "The current system is not a real-time kernel. Please investigate and reinstall the system.");
        const auto answer = [](const char* version, const char* value) {
            // The lambda copies the two pointers, not the text. It runs in outcomes(), long after
            // this function has returned, so pass string literals, which outlive it.
            return TuneController([=](Controller& c) {
                setVersion(c, version);
                c.setCustomParameter("is_rt_kernel", value);
            });
        };
        const int pass_ = TestItemInterface::PassTest;
        const int warn = TestItemInterface::Warning;
        const int ng = TestItemInterface::NG;

        QTest::newRow("pass") << 1 << true << answer("0.33.0-rc.5", "true") << pass_ << pass << 1;
        // The controller would answer well here, so the NG can come from the missing login alone.
        QTest::newRow("not logged in") << 2 << false << answer("0.33.0-rc.5", "true") << ng << "Robot login failed."
                                       << 0;
        // rc.6 is one below the minimum rc.7. The version check ends the item, hence no read of
        // the parameter.
        QTest::newRow("below the minimum") << 3 << true << answer("0.29.5-rc.6", "true") << warn << oldKovo << 0;
        // A plain "0.29.5" is expected to rank below "0.29.5-rc.7" and so to give the warning,
        // unlike the usual semantic versioning order.
        QTest::newRow("release below its pre-release")
            << 4 << true << answer("0.29.5", "true") << warn << oldKovo << 0;
        QTest::newRow("at the minimum") << 5 << true << answer("0.29.5-rc.7", "true") << pass_ << pass << 1;
        // 10 is above 7 as a number but below it as text, so this row fails if the pre-release
        // part is compared as a string.
        QTest::newRow("pre-release number by value") << 6 << true << answer("0.29.5-rc.10", "true") << pass_ << pass
                                                     << 1;
        // An empty version skips the comparison: the parameter is still read and decides the
        // result.
        QTest::newRow("no version: no gate") << 7 << true << answer("", "true") << pass_ << pass << 1;
        // An empty value means the controller does not know the key. That is a warning with a text
        // of its own, not the "not a real-time kernel" verdict.
        QTest::newRow("key unknown") << 8 << true << answer("0.33.0-rc.5", "") << warn << noKey << 1;
        // The value has to be exactly "true"; this row and the next two expect NG for other
        // spellings and values.
        QTest::newRow("capital True") << 9 << true << answer("0.33.0-rc.5", "True") << ng << notRt << 1;
        QTest::newRow("digit 1") << 10 << true << answer("0.33.0-rc.5", "1") << ng << notRt << 1;
        QTest::newRow("false") << 11 << true << answer("0.33.0-rc.5", "false") << ng << notRt << 1;
        // No version is set here, so the one the rig starts with has to pass the version check;
        // the expected single read depends on it.
        QTest::newRow("read refused")
            << 12 << true
            << TuneController([](Controller& c) {
                   c.setCustomParameterReply("is_rt_kernel", RpcReply::withError(-32000, "busy"));
               })
            << ng << refusedRead("busy") << 1;
        // A failing version call is NG, unlike the empty version above, and the item stops before
        // the parameter.
        QTest::newRow("version read refused")
            << 13 << true
            << TuneController([](Controller& c) {
                   c.rpc().on("SystemInfo.getControlSoftwareFullVersion",
                              RpcReply::withError(-32601, "no such method"));
               })
            << ng << "SystemInfo.getControlSoftwareFullVersion--32601: no such method" << 0;
    }

    void outcomes()
    {
        QFETCH(int, n);
        QFETCH(bool, login);
        QFETCH(TuneController, answers);
        QFETCH(int, status);
        QFETCH(QString, tip);
        QFETCH(int, reads);

        ItemRig rig(n, onBlock4(n));
        answers(rig.controller());
        auto relmo = login ? rig.relmo() : std::make_shared<kovo::zorv_sdk::Relmo>();
        // Ends the row here when the rig has no Relmo to give, before the item is run with a null
        // pointer.
        QVERIFY(relmo);
        RTKernelTestItem item(6);
        QCOMPARE(int(runItem(item, relmo)), status);
        // The status runItem() returns and the one the item keeps have to agree.
        QCOMPARE(int(item.status()), status);
        QCOMPARE(labelText(item, "lbl_tips"), tip);
        QVERIFY(shown(item, "frm_tips"));
        // Form C: a pass shows its own sentence; the rest "Tips:", a blank, the message.
        QCOMPARE(item.details(), status == TestItemInterface::PassTest ? tip : QStringLiteral("Tips: ") + tip);
        QCOMPARE(rig.controller().customParameterReads("is_rt_kernel"), reads);
        // The badge takes its look from the "test_status" property of frm_status, so the property
        // has to follow the status. The row's int is cast back to the enum to look up the expected
        // value.
        QCOMPARE(item.findChild<QWidget*>(QStringLiteral("frm_status"))->property("test_status").toString(),
                 kovo::tovex::TestItemFrame::badgeValue(TestItemInterface::TestStatus(status)));
    }

    void form()
    {
        // Has to come before the item, whose texts are expected in the marked form
        // "<context:source text>".
        MarkedTranslations marked;
        RTKernelTestItem item(6);
        QCOMPARE(item.objectName(), QStringLiteral("RTKernelTestItem"));
        QCOMPARE(item.name(), QStringLiteral("<kovo::tovex::RTKernelTestItem:The system is real-time kernel>"));
        QCOMPARE(item.title(), QStringLiteral("<kovo::tovex::RTKernelTestItem:RT Kernel>"));
        QCOMPARE(labelText(item, "lbl_title"),
                 QStringLiteral("6. <kovo::tovex::RTKernelTestItem:The system is real-time kernel>"));
        // This label is looked up under the context without the namespace, the texts above under
        // the full class name. A translation needs entries in both contexts.
        QCOMPARE(labelText(item, "lbl_tips_title"), QStringLiteral("<RTKernelTestItem:Tips:>"));
        QVERIFY(!shown(item, "frm_tips"));
    }
};

QTEST_MAIN(RTKernelTestItemTest)
#include "rt_kernel_test_item_test.moc"
