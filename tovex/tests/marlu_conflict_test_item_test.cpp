// Exam item 4: judged from the statuses of the two pendant items alone.

#include <QtTest>

#include "exam_test_support.h"
#include "item_test_support.h"
#include "marlu_conflict_test_item.h"

using kovo::tovex::MarluConflictTestItem;
using kovo::tovex::TestItemInterface;
using namespace tovex_test;

class MarluConflictTestItemTest : public QObject
{
    Q_OBJECT

private slots:
    // Only PassTest counts as running; NoTest, Testing, Warning and NG all count as not running.
    // Both running gives Warning, exactly one gives PassTest without a tip, and none gives NG. So
    // Warning with PassTest passes, while Warning with Warning is NG.
    void outcomes_data()
    {
        QTest::addColumn<int>("wired");
        QTest::addColumn<int>("web");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("tip");

        const int no = TestItemInterface::NoTest;
        const int pass = TestItemInterface::PassTest;
        const int warn = TestItemInterface::Warning;
        const int ng = TestItemInterface::NG;
        const QString both = QStringLiteral("WiredMarlu and WebMarlu run simultaneously.");
        const QString neither = QStringLiteral("Neither WiredMarlu nor WebMarlu is running.");

        QTest::newRow("both") << pass << pass << warn << both;
        QTest::newRow("wired only, web never ran") << pass << no << pass << "";
        QTest::newRow("wired only, web NG") << pass << ng << pass << "";
        QTest::newRow("web only, wired warning") << warn << pass << pass << "";
        QTest::newRow("web only, wired still testing") << int(TestItemInterface::Testing) << pass << pass << "";
        QTest::newRow("neither ran") << no << no << ng << neither;
        QTest::newRow("both warnings") << warn << warn << ng << neither;
        QTest::newRow("wired NG, web warning") << ng << warn << ng << neither;
    }

    void outcomes()
    {
        QFETCH(int, wired);
        QFETCH(int, web);
        QFETCH(int, status);
        QFETCH(QString, tip);

        // The fakes are declared before the item, so they are destroyed after it and the pointers
        // it was given stay valid for its whole life.
        FakeItem wired_item(2, QStringLiteral("wired"));
        FakeItem web_item(3, QStringLiteral("web"));
        wired_item.setStatus(TestItemInterface::TestStatus(wired));
        web_item.setStatus(TestItemInterface::TestStatus(web));
        MarluConflictTestItem item(4);
        item.setWiredMarluTestItem(&wired_item);
        item.setWebMarluTestItem(&web_item);
        QCOMPARE(int(runItem(item, nullptr)), status);
        QCOMPARE(int(item.status()), status);
        QCOMPARE(labelText(item, "lbl_tips"), tip);
        // The frame appears only together with a tip, so a plain pass shows no empty box.
        QCOMPARE(shown(item, "frm_tips"), !tip.isEmpty());
        // The "Tips: " prefix belongs to the tip: without one, details() is empty and does not
        // consist of a bare prefix.
        QCOMPARE(item.details(), tip.isEmpty() ? QString() : QStringLiteral("Tips: ") + tip);
    }

    // Neither setter has been called at first, then only the one for the web item. One missing
    // item is enough for NG, even though the web item has passed and would otherwise decide for
    // PassTest.
    void missingItems()
    {
        FakeItem web_item(3, QStringLiteral("web"));
        web_item.setStatus(TestItemInterface::PassTest);
        MarluConflictTestItem item(4);
        QCOMPARE(runItem(item, nullptr), TestItemInterface::NG);
        QCOMPARE(labelText(item, "lbl_tips"),
                 QStringLiteral("Failed to obtain WiredMarlu or WebMarlu test items.wired_marlu_test_item_ = 0, "
                                "web_marlu_test_item_ = 0"));
        item.setWebMarluTestItem(&web_item);
        QCOMPARE(runItem(item, nullptr), TestItemInterface::NG);
        QCOMPARE(labelText(item, "lbl_tips"),
                 QStringLiteral("Failed to obtain WiredMarlu or WebMarlu test items.wired_marlu_test_item_ = 0, "
                                "web_marlu_test_item_ = %1")
                     .arg(QString::number(quintptr(&web_item), 16)));
    }

    void form()
    {
        // Set up before the item is built, so that the texts it fetches come back as
        // "<context:source>". The name and title use the context with namespaces, the tips label
        // the bare class name; changing either context would lose the translation.
        MarkedTranslations marked;
        MarluConflictTestItem item(4);
        QCOMPARE(item.name(),
                 QStringLiteral("<kovo::tovex::MarluConflictTestItem:WiredMarlu and WebMarlu do not conflict>"));
        QCOMPARE(item.title(), QStringLiteral("<kovo::tovex::MarluConflictTestItem:Marlu do not conflict>"));
        QCOMPARE(labelText(item, "lbl_tips_title"), QStringLiteral("<MarluConflictTestItem:Tips:>"));
        QVERIFY(!shown(item, "frm_tips"));
    }
};

QTEST_MAIN(MarluConflictTestItemTest)
#include "marlu_conflict_test_item_test.moc"
