// The home page as an operator uses it: the address, the test object, Start,
// the rows' Manual and Details buttons, progress, counts, row styles and
// saving the report; the exam runs on the page's own test manager.

#include <QAbstractButton>
#include <QApplication>
#include <QAtomicInt>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTranslator>
#include <QtTest>

#include <memory>
#include <vector>

#include "exam_test_support.h"
#include "home_form.h"
#include "ip_address.h"
#include "robot_test_support.h"
#include "settings.h"
#include "test_support.h"
#include "toast_form.h"
#include "widget_test_support.h"

using fake_controller::Controller;
using fake_controller::RpcReply;
using kovo::tovex::ExamReportReaders;
using kovo::tovex::HomeForm;
using kovo::tovex::Settings;
using kovo::tovex::TestItemInterface;
using kovo::tovex::ToastForm;
using kovo::zorv_sdk::Relmo;
using namespace tovex_test;

using Status = TestItemInterface::TestStatus;

namespace {

// Bounds both sides of a run: the waits on the GUI side and the hold inside an item. A test that
// fails early and never releases its item still lets the exam thread finish after ten seconds, so
// the page can be destroyed.
constexpr int kWaitMs = 10000;
const QString kNothingToSave = QStringLiteral("There is no exam result to save. Start an exam, then save its report.");
// Row numbers are these ids minus one. The two lists overlap (1, 7, 10, 11, 12 and 16 are in both)
// and together cover 1 to 19. Their sizes, 10 and 15, are the totals the tests expect in the
// progress text and counts, so changing a list means changing those numbers too.
const QList<int> kRobotIds = {1, 7, 10, 11, 12, 13, 14, 15, 16, 17};
const QList<int> kControllerIds = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 18, 19};

// An item that can be held inside its test until released.
class HeldItem : public FakeItem
{
public:
    // The name becomes the text of the row's name label, so item 3 shows as "Check 3".
    explicit HeldItem(int id) : FakeItem(id, QStringLiteral("Check %1").arg(id)) {}

    // Ignores the connection and reports whatever `result` the test has set, so an exam runs the
    // same with or without a robot. The item is counted before its status changes: a `ran` of 1
    // means the test was entered, not that it is over.
    TestStatus test(std::shared_ptr<Relmo>) override
    {
        ran.fetchAndAddOrdered(1);
        setStatus(Testing);
        QElapsedTimer timer;
        timer.start();
        // The acquire load pairs with the storeRelease in the tests, as the flag is changed from
        // another thread than the one waiting here. The short sleep keeps the wait from using a
        // whole core, and a timed-out hold ends with the normal result.
        while (hold.loadAcquire() && timer.elapsed() < kWaitMs) {
            QThread::msleep(1);
        }
        setStatus(result);
        return result;
    }

    // 0 lets the item run straight through. A test that wants the exam to stand still must set
    // this before it clicks Start, or the item may already be past the loop.
    QAtomicInt hold{0};
    // Tells an item that was skipped from one that ran, which the status alone cannot do once a
    // start or a reset has put it back to NoTest.
    QAtomicInt ran{0};
};

// The page as the main window sets it up, shown on the offscreen screen.
struct Page
{
    // The order matters. Items go in by rising id, so row and vector index are both id minus one,
    // and the id lists are in place before resetTest() lays out the rows. That reset uses the
    // stored test object, so a test that needs another object must store it before it builds a
    // Page.
    explicit Page(std::shared_ptr<Relmo> r = std::make_shared<Relmo>()) : relmo(std::move(r))
    {
        for (int id = 1; id <= 19; ++id) {
            items.push_back(std::make_unique<HeldItem>(id));
        }
        form = std::make_unique<HomeForm>(relmo);
        for (auto& item : items) {
            // The form gets plain pointers and the vector keeps ownership, so the form must not
            // outlive the items or delete them.
            form->addTestItem(item.get());
        }
        form->setRobotTestItems(kRobotIds);
        form->setControllerTestItems(kControllerIds);
        form->resetTest();
        form->setUsername(QStringLiteral("tester"));
        // Mode 1 is the one that shows the Manual column, which several tests click.
        form->setExamMode(1);
        form->resize(1000, 800);
        form->show();
    }
    ~Page()
    {
        form.reset(); // the exam thread ends before the items go
    }

    // Gives null when the name is unknown or belongs to a widget of another type. The helpers
    // below use the result at once, so a renamed widget shows up as a crash here and not as a
    // failed comparison.
    template <class T>
    T* find(const char* name) const
    {
        return form->findChild<T*>(QString::fromLatin1(name));
    }
    QPushButton* button(const char* name) const { return find<QPushButton>(name); }
    QString text(const char* label) const { return find<QLabel>(label)->text(); }
    QTableWidget* table() const { return find<QTableWidget>("tbw_test"); }
    QProgressBar* progress() const { return find<QProgressBar>("prb_test"); }
    QComboBox* combo() const { return find<QComboBox>("cmb_test_object"); }
    IPAddress* ip() const { return find<IPAddress>("ip_address"); }

    // The button inside the cell of row `row` (Details: column 3, Manual: 4).
    QPushButton* rowButton(int row, int column) const
    {
        // No name is given, so this relies on the cell holding a single button. Rows count from 0:
        // row 13, column 4 is the Manual button of item 14.
        return table()->cellWidget(row, column)->findChild<QPushButton*>();
    }
    // The name is needed because column 2 holds two labels, lbl_icon and lbl_status. Column 0
    // holds lbl_id and column 1 holds lbl_name.
    QLabel* rowLabel(int row, int column, const char* name) const
    {
        return table()->cellWidget(row, column)->findChild<QLabel*>(QString::fromLatin1(name));
    }
    // Rows of other test objects are hidden and not removed, so the row number still gives the id:
    // a visible row 6 is item 7. This holds only while the items are added in order from 1.
    QList<int> visibleIds() const
    {
        QList<int> out;
        for (int row = 0; row < table()->rowCount(); ++row) {
            if (!table()->isRowHidden(row)) {
                out << row + 1;
            }
        }
        return out;
    }
    // Counts as shown: no test, pass, warning, NG.
    QList<int> counts() const
    {
        // toInt() gives 0 for text that is not a number, so a damaged label looks like a real zero
        // here. Where that difference matters the tests compare the label's text instead.
        return {text("lbl_result_no_test").toInt(), text("lbl_result_pass_test").toInt(),
                text("lbl_result_warning").toInt(), text("lbl_result_ng").toInt()};
    }
    // The Start button being enabled again is taken as the end of the exam. Call this only after a
    // start has disabled it, or it returns true at once. Events are processed by hand because the
    // exam thread's status changes reach the widgets through this thread's event loop. False means
    // the time ran out.
    bool waitForEnd() const
    {
        QElapsedTimer timer;
        timer.start();
        while (!button("pbn_start_test")->isEnabled() && timer.elapsed() < kWaitMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(1);
        }
        // One more pass, so that updates queued around the moment the button was enabled are also
        // shown before the caller compares texts and counts.
        QCoreApplication::processEvents();
        return button("pbn_start_test")->isEnabled();
    }
    // Ids run from 1 to 19; there is no range check.
    HeldItem& item(int id) { return *items[size_t(id - 1)]; }

    // Keep this order. Members are destroyed from the last to the first, so the form goes before
    // the items it points to, and the connection goes last, as the destructor above also demands.
    std::shared_ptr<Relmo> relmo;
    std::vector<std::unique_ptr<HeldItem>> items;
    std::unique_ptr<HomeForm> form;
};

QStringList reportFiles(const QString& folder)
{
    // Does not look into subfolders, and a folder that does not exist gives an empty list, so "no
    // report yet" needs no special case. The names come sorted by name, not by age.
    return QDir(folder).entryList(QDir::Files);
}

} // namespace

class HomeFormTest : public QObject
{
    Q_OBJECT

private slots:
    // Called before each test function and each data row. The tests count on starting clean: one
    // saves a report, and another expects the report folder to be empty before its first exam.
    void init() { ws_ = std::make_unique<TempWorkspace>(); }
    // Also runs after a failed check has left a test early. Toasts are top-level windows of their
    // own, so destroying the page is not enough to get rid of them.
    void cleanup()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<ToastForm*>(w)) {
                w->close();
            }
        }
        // Deferred deletions are not carried out by a plain processEvents() call, so they are sent
        // here by hand, while the workspace still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ws_.reset();
    }

    // Builds a bare HomeForm, because Page calls resetTest() and would hide the state right after
    // construction. "Robot" is stored since it is not the combo's first entry: if filling the
    // combo wrote its current entry back, the setting would turn into "Robot and Controller" and
    // the first comparison would fail.
    void constructionKeepsTheStoredSettings()
    {
        Settings::setTestObject(QStringLiteral("Robot"));
        Settings::setIpAddress(QStringLiteral("10.1.2.3"));
        HomeForm form(std::make_shared<Relmo>());
        QCOMPARE(Settings::getTestObject(), QStringLiteral("Robot"));
        auto* combo = form.findChild<QComboBox*>(QStringLiteral("cmb_test_object"));
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->itemText(0), QStringLiteral("Robot and Controller"));
        QCOMPARE(combo->currentText(), QStringLiteral("Robot"));
        auto* ip = form.findChild<IPAddress*>(QStringLiteral("ip_address"));
        QVERIFY(ip);
        QCOMPARE(ip->parentWidget()->objectName(), QStringLiteral("wd_ip_address"));
        QCOMPARE(ip->getIP(), QStringLiteral("10.1.2.3"));
        auto* progress = form.findChild<QProgressBar*>(QStringLiteral("prb_test"));
        QCOMPARE(progress->maximum(), 0); // busy until the first reset
        QVERIFY(form.findChild<QPushButton*>(QStringLiteral("pbn_save_report"))->isEnabled());
        QCOMPARE(form.findChild<QPushButton*>(QStringLiteral("pbn_save_report"))->property("qproperty").toString(),
                 QStringLiteral("pbn_6"));
        for (const char* name : {"lbl_result_no_test", "lbl_result_pass_test", "lbl_result_warning", "lbl_result_ng"}) {
            QCOMPARE(form.findChild<QLabel*>(QString::fromLatin1(name))->text(), QStringLiteral("0"));
        }
    }

    // The combo's entries and the stored text are translated apart (with and
    // without the item disambiguation); in Chinese they still meet.
    void chineseComboFollowsTheStoredObject()
    {
        QTranslator chinese;
        QVERIFY(chinese.load(QStringLiteral(TOVEX_TEST_TRANSLATIONS "/tovex_zh_CN.qm")));
        // Installed before the page is built, so that its texts are looked up in Chinese from the
        // start. The inner block ends the page before the translator is removed. If a check fails
        // and returns early, the translator's own destructor removes it.
        QCoreApplication::installTranslator(&chinese);
        Settings::setTestObject(QStringLiteral("Controller"));
        {
            Page page;
            QCOMPARE(page.combo()->currentIndex(), 2);
            QCOMPARE(page.combo()->currentText(), QStringLiteral("控制柜"));
            QCOMPARE(page.rowButton(0, 3)->text(), QStringLiteral("详情"));
            QCOMPARE(page.text("lbl_test_result"), QStringLiteral("未测试"));
            QCOMPARE(page.progress()->text(), QStringLiteral("测试进度：0%(0/15)"));
        }
        QCoreApplication::removeTranslator(&chinese);
    }

    void resetShowsTheTestObjectsRows_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QList<int>>("rows");
        QList<int> all;
        for (int id = 1; id <= 19; ++id) {
            all << id;
        }
        // The plain string literals end up in a QString column, as QTestData's stream operator for
        // const char* stores a QString.
        QTest::newRow("robot and controller") << "Robot and Controller" << all;
        QTest::newRow("robot") << "Robot" << kRobotIds;
        QTest::newRow("controller") << "Controller" << kControllerIds;
    }

    void resetShowsTheTestObjectsRows()
    {
        QFETCH(QString, object);
        QFETCH(QList<int>, rows);
        Settings::setTestObject(object);
        Page page;
        QCOMPARE(page.visibleIds(), rows);
        QCOMPARE(page.progress()->maximum(), rows.size());
        QCOMPARE(page.progress()->text(), QStringLiteral("Test progress: 0%(0/%1)").arg(rows.size()));
        // Nothing has run, so the whole total stands in the first count. The extra parentheses
        // keep the macro from splitting the list at its commas.
        QCOMPARE(page.counts(), (QList<int>{rows.size(), 0, 0, 0}));
        QCOMPARE(page.text("lbl_test_result"), QStringLiteral("No Test"));
    }

    void startRunsTheExamAndShowsItsProgress()
    {
        Settings::setTestObject(QStringLiteral("Robot"));
        Page page;
        // Item 1 is the first of the exam, so holding it freezes the run at a known point and the
        // checks below cannot race with its end.
        page.item(1).hold.storeRelease(1);
        // The click is handled before this call returns, so the disabled buttons can be checked
        // without waiting. The row's "Testing" text comes from the exam thread and has to be
        // waited for.
        QTest::mouseClick(page.button("pbn_start_test"), Qt::LeftButton);

        // Disabled before the first item starts; Details stays usable.
        QVERIFY(!page.button("pbn_start_test")->isEnabled());
        QVERIFY(!page.button("pbn_save_report")->isEnabled());
        QVERIFY(!page.rowButton(0, 4)->isEnabled());
        QVERIFY(page.rowButton(0, 3)->isEnabled());
        QVERIFY(!page.ip()->isEnabled());
        QVERIFY(!page.combo()->isEnabled());
        QCOMPARE(page.text("lbl_test_result"), QStringLiteral("Testing"));
        QTRY_COMPARE_WITH_TIMEOUT(page.rowLabel(0, 2, "lbl_status")->text(), QStringLiteral("Testing"), kWaitMs);
        QCOMPARE(page.rowLabel(0, 2, "lbl_icon")->property("test_status").toString(), QStringLiteral("testing"));
        QCOMPARE(page.counts(), (QList<int>{9, 0, 0, 0})); // an item under test is in no count

        page.item(1).hold.storeRelease(0);
        QVERIFY(page.waitForEnd());
        QCOMPARE(page.text("lbl_test_result"), QStringLiteral("Pass Test"));
        QCOMPARE(page.counts(), (QList<int>{0, 10, 0, 0}));
        QCOMPARE(page.progress()->value(), 10);
        QCOMPARE(page.progress()->text(), QStringLiteral("Test progress: 100%(10/10)"));
        QVERIFY(page.button("pbn_save_report")->isEnabled());
        QVERIFY(page.rowButton(0, 4)->isEnabled());
        QVERIFY(page.ip()->isEnabled());
        QVERIFY(page.combo()->isEnabled());
        // Item 2 belongs only to the controller list, so a robot exam must not run it, although
        // the page holds it all the time.
        QCOMPARE(page.item(2).ran.loadAcquire(), 0);

        // A reset after the run clears the counts but not the result's buttons.
        page.form->resetTest();
        QCOMPARE(page.counts(), (QList<int>{10, 0, 0, 0}));
        QCOMPARE(page.text("lbl_test_result"), QStringLiteral("No Test"));
        QVERIFY(page.button("pbn_save_report")->isEnabled());
    }

    // Every start drops what earlier runs left, also in items this exam
    // skips; a change of the test object while it runs (from the setting
    // page) leaves the running exam's rows, items and counts alone.
    void examStartClearsAndIgnoresObjectChanges()
    {
        Settings::setTestObject(QStringLiteral("Robot"));
        Page page;
        // Item 5 is not in the robot exam and item 14 is. HeldItem::test() never touches the
        // details, and item 1 is held, so the cleared values seen after the click can only come
        // from the start itself.
        page.item(5).setStatus(TestItemInterface::Warning);
        page.item(5).setDetails(QStringLiteral("from an earlier exam"));
        page.item(14).setDetails(QStringLiteral("from an earlier exam"));
        QSignalSpy testing(page.form.get(), &HomeForm::sigTestingChanged);
        page.item(1).hold.storeRelease(1);
        QTest::mouseClick(page.button("pbn_start_test"), Qt::LeftButton);
        // The spy is read right after the click: the signal comes once with true before any item
        // has finished, and a second time with false at the end.
        QCOMPARE(testing.count(), 1);
        QCOMPARE(testing.at(0).at(0).toBool(), true);
        QCOMPARE(page.item(5).details(), QString());
        QCOMPARE(page.item(5).status(), TestItemInterface::NoTest);
        QCOMPARE(page.item(14).details(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(page.rowLabel(0, 2, "lbl_status")->text(), QStringLiteral("Testing"), kWaitMs);

        // Storing the object changes nothing on the page by itself; the slot is called by hand in
        // place of the setting page.
        Settings::setTestObject(QStringLiteral("Robot and Controller"));
        page.form->onTestObjectChanged();
        QCOMPARE(page.visibleIds(), kRobotIds);
        QCOMPARE(page.rowLabel(0, 2, "lbl_status")->text(), QStringLiteral("Testing"));
        QCOMPARE(page.counts(), (QList<int>{9, 0, 0, 0}));

        page.item(1).hold.storeRelease(0);
        QVERIFY(page.waitForEnd());
        QCOMPARE(page.counts(), (QList<int>{0, 10, 0, 0}));
        QCOMPARE(page.progress()->text(), QStringLiteral("Test progress: 100%(10/10)"));
        QCOMPARE(testing.count(), 2);
        QCOMPARE(testing.at(1).at(0).toBool(), false);
        // After the exam a change applies again.
        page.form->onTestObjectChanged();
        QCOMPARE(page.visibleIds().size(), 19);
    }

    // Sixteen items skipped behind a warning: the page does not show a pass.
    void skippedItemsAreNotAPass()
    {
        Settings::setTestObject(QStringLiteral("Robot and Controller"));
        Page page;
        page.item(1).result = TestItemInterface::Warning;
        QTest::mouseClick(page.button("pbn_start_test"), Qt::LeftButton);
        QVERIFY(page.waitForEnd());
        QCOMPARE(page.text("lbl_test_result"), QStringLiteral("Warning"));
        // Item 1 gives the warning, two items still pass and 16 are not run: 16 + 2 + 1 = 19. The
        // progress reaches 19 as well, so skipped items count as done there and a full bar does
        // not mean that all items ran.
        QCOMPARE(page.counts(), (QList<int>{16, 2, 1, 0}));
        QCOMPARE(page.progress()->value(), 19);
    }

    void rowStylesAndCountsFollowTheStatus()
    {
        Page page;
        HeldItem& item = page.item(3);
        item.setStatus(TestItemInterface::Testing);
        // The item leaves the no-test count (19 to 18) and enters none of the others until it has
        // a result.
        QCOMPARE(page.counts(), (QList<int>{18, 0, 0, 0}));
        item.setStatus(TestItemInterface::NG);
        QCOMPARE(page.counts(), (QList<int>{18, 0, 0, 1}));
        QLabel* icon = page.rowLabel(2, 2, "lbl_icon");
        QCOMPARE(icon->property("test_status").toString(), QStringLiteral("NG"));
        QCOMPARE(icon->size(), QSize(12, 12));
        QCOMPARE(page.rowLabel(2, 0, "lbl_id")->property("test_status").toString(), QStringLiteral("NG"));
        QCOMPARE(page.rowLabel(2, 1, "lbl_name")->property("test_status").toString(), QStringLiteral("NG"));
        QCOMPARE(page.rowLabel(2, 2, "lbl_status")->property("test_status").toString(), QStringLiteral("NG"));
        QCOMPARE(page.rowLabel(2, 2, "lbl_status")->text(), QStringLiteral("NG"));
        QCOMPARE(page.rowLabel(2, 1, "lbl_name")->text(), QStringLiteral("Check 3"));

        item.setStatus(TestItemInterface::Warning);
        QCOMPARE(icon->property("test_status").toString(), QStringLiteral("warning"));
        QCOMPARE(icon->size(), QSize(8, 8));
        // Only NG marks the id label. The style property must be emptied when the status moves on,
        // or the row would keep its NG look.
        QCOMPARE(page.rowLabel(2, 0, "lbl_id")->property("test_status").toString(), QString());
        QCOMPARE(page.counts(), (QList<int>{18, 0, 1, 0}));

        // A count that is not a number reads as 0.
        page.find<QLabel>("lbl_result_pass_test")->setText(QStringLiteral("many"));
        page.find<QLabel>("lbl_result_warning")->setText(QStringLiteral("?"));
        // Counts move by one from what the labels show. Leaving Warning takes 1 from "?", read as
        // 0, and gives -1; entering PassTest adds 1 to "many", also read as 0, and gives 1.
        item.setStatus(TestItemInterface::PassTest);
        QCOMPARE(page.text("lbl_result_warning"), QStringLiteral("-1"));
        QCOMPARE(page.text("lbl_result_pass_test"), QStringLiteral("1"));

        // A reset brings the no-test count to the total whatever it showed.
        item.setStatus(TestItemInterface::NG);
        page.form->resetTest();
        // The change to NG took the pass count from 1 to 0, and the reset then took NG from 1 to
        // 0. The warning count keeps its -1, since no item left or entered Warning: the reset does
        // not write zeros into these labels.
        QCOMPARE(page.counts(), (QList<int>{19, 0, -1, 0}));
        QCOMPARE(icon->property("test_status").toString(), QStringLiteral("no_test"));
    }

    void manualRunsOneItemAfterItsPrerequisites()
    {
        Page page;
        // Item 14 depends on items 1 and 7. With 7 failing, 14 must stay unrun, so its final
        // NoTest can only come from the reset at the start. The counts follow: 1 passes, 7 is NG,
        // and the other 17 of 19 have no test.
        page.item(7).result = TestItemInterface::NG;
        page.item(14).setStatus(TestItemInterface::Warning); // from an earlier run
        QTest::mouseClick(page.rowButton(13, 4), Qt::LeftButton);
        QVERIFY(page.waitForEnd());
        QCOMPARE(page.item(1).ran.loadAcquire(), 1);
        QCOMPARE(page.item(7).ran.loadAcquire(), 1);
        QCOMPARE(page.item(14).ran.loadAcquire(), 0);
        QCOMPARE(page.item(14).status(), TestItemInterface::NoTest); // reset before the run
        QCOMPARE(page.text("lbl_test_result"), QStringLiteral("NG"));
        QCOMPARE(page.counts(), (QList<int>{17, 1, 0, 1}));
        // A single item's run is an exam that ran: its report can be saved.
        MessageBoxAnswerer answerer;
        QTest::mouseClick(page.button("pbn_save_report"), Qt::LeftButton);
        QVERIFY2(answerer.seen().isEmpty(), qPrintable(answerer.texts().join(QLatin1Char('|'))));
        QVERIFY(!reportFiles(QStringLiteral("report")).isEmpty());
    }

    void examModeShowsOrHidesManual()
    {
        Page page;
        QVERIFY(!page.table()->isColumnHidden(4));
        page.form->setExamMode(0);
        QVERIFY(page.table()->isColumnHidden(4));
        page.form->setExamMode(2);
        // Page starts in mode 1, so the column has to go and come back within one page. Modes 2
        // and 3 are set in a row and must leave it hidden.
        page.form->setExamMode(3);
        QVERIFY(page.table()->isColumnHidden(4));
        page.form->setExamMode(1);
        QVERIFY(!page.table()->isColumnHidden(4));
    }

    void detailsButtonAsksForTheItem()
    {
        Page page;
        QSignalSpy spy(page.form.get(), &HomeForm::sigGotoDetails);
        QTest::mouseClick(page.rowButton(4, 3), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 5);
        QCOMPARE(page.form->getTestItem(5), &page.item(5));
        // 20 is the first id past the last item; an unknown id gives null, so callers have to
        // check.
        QCOMPARE(page.form->getTestItem(20), nullptr);
    }

    void comboStoresTheTestObject()
    {
        Page page;
        QSignalSpy spy(page.form.get(), &HomeForm::sigTestObjectChanged);
        page.combo()->setFocus();
        // A key press takes the path of an operator's own choice: from entry 0 to entry 1, which
        // stores the object, emits the signal and changes the rows. Setting the text through the
        // form, as below, must do none of these.
        QTest::keyClick(page.combo(), Qt::Key_Down);
        QCOMPARE(page.combo()->currentText(), QStringLiteral("Robot"));
        QCOMPARE(Settings::getTestObject(), QStringLiteral("Robot"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(page.visibleIds(), kRobotIds);
        QCOMPARE(page.progress()->maximum(), 10);

        // Selecting by text stores nothing and emits nothing.
        page.form->updateSelectTestObject(QStringLiteral("controller"));
        QCOMPARE(page.combo()->currentIndex(), -1);
        page.form->updateSelectTestObject(QStringLiteral("Controller"));
        QCOMPARE(page.combo()->currentIndex(), 2);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(Settings::getTestObject(), QStringLiteral("Robot"));

        // Shown again, the combo follows a change made elsewhere.
        Settings::setTestObject(QStringLiteral("Robot and Controller"));
        // Showing the page updates the combo only. The rows and the total stay those of "Robot",
        // which is why 10 is still the previous total in the next step.
        page.form->hide();
        page.form->show();
        QCOMPARE(page.combo()->currentIndex(), 0);

        // An unknown stored text: items reset and progress back to 0 with the previous total.
        Settings::setTestObject(QStringLiteral("Robots"));
        page.item(2).setStatus(TestItemInterface::PassTest);
        page.form->onTestObjectChanged();
        QCOMPARE(page.item(2).status(), TestItemInterface::NoTest);
        QCOMPARE(page.progress()->maximum(), 10);
        QCOMPARE(page.visibleIds(), kRobotIds);
    }

    void addressIsSavedAndReturnStarts()
    {
        Page page;
        const QList<QLineEdit*> fields = page.ip()->findChildren<QLineEdit*>();
        QCOMPARE(fields.size(), 4);
        // The address is stored while it is being typed, without Return or a change of focus. Only
        // the first part is compared, since the other three fields keep what they held.
        fields[0]->clear();
        QTest::keyClicks(fields[0], QStringLiteral("127"));
        QVERIFY(Settings::getIpAddress().startsWith(QLatin1String("127.")));

        page.item(1).hold.storeRelease(1);
        QTest::keyClick(fields[3], Qt::Key_Return);
        QVERIFY(!page.button("pbn_start_test")->isEnabled());
        // Waits until item 1 is inside its test, so that the second Return surely falls into the
        // run. The final count of 1 shows that this key press did not queue another exam either.
        QTRY_COMPARE_WITH_TIMEOUT(page.item(1).ran.loadAcquire(), 1, kWaitMs);

        // During the run Return does nothing: the start button is disabled.
        ThreadLog log;
        QTest::keyClick(fields[3], Qt::Key_Return);
        QCOMPARE(log.count("Testing. Skip."), 0);
        page.item(1).hold.storeRelease(0);
        QVERIFY(page.waitForEnd());
        QCOMPARE(page.item(1).ran.loadAcquire(), 1);
    }

    void saveWritesTheReportsOfTheTestObject()
    {
        Settings::setTestObject(QStringLiteral("Robot"));
        Page page;
        // Before any exam the button is enabled, but it only tells the
        // operator that there is nothing to save yet.
        QVERIFY(page.button("pbn_save_report")->isEnabled());
        {
            MessageBoxAnswerer answerer;
            QTest::mouseClick(page.button("pbn_save_report"), Qt::LeftButton);
            QCOMPARE(answerer.texts(), QStringList{kNothingToSave});
            QCOMPARE(answerer.seen().first().title, QStringLiteral("Tips"));
        }
        QVERIFY(reportFiles(QStringLiteral("report")).isEmpty());

        ExamReportReaders readers;
        // A fixed answer in place of a query to a robot. The part in parentheses is what the
        // report's file name carries: "ZR5(SN-7)" leads to "re_rob_SN-7_".
        readers.robotInfo = [](TestItemInterface*) { return QStringLiteral("ZR5(SN-7)"); };
        page.form->setReportReaders(readers);
        QTest::mouseClick(page.button("pbn_start_test"), Qt::LeftButton);
        QVERIFY(page.waitForEnd());
        // Another operator logs in before the report is saved: it still
        // names the one who ran the exam.
        page.form->setUsername(QStringLiteral("QA2"));
        QTest::mouseClick(page.button("pbn_save_report"), Qt::LeftButton);
        const QStringList files = reportFiles(QStringLiteral("report"));
        QCOMPARE(files.size(), 1);
        QVERIFY(files[0].startsWith(QLatin1String("re_rob_SN-7_")));
        const QByteArray text = readAll(QStringLiteral("report/") + files[0]);
        QVERIFY(text.startsWith("TOVEX-REPORT\r\nExam username: tester\r\n"));
        QVERIFY(text.contains("Robot type: ZR5(SN-7)\r\n"));
        QVERIFY(text.contains(": All 10, Pass Test 10, Warning 0, NG 0, No Test 0.\r\n"));
        QVERIFY(reportFiles(QStringLiteral("report/robot_and_control")).isEmpty());

        // A change of the test object drops the exam's results: nothing to save again.
        page.form->onTestObjectChanged();
        {
            MessageBoxAnswerer answerer;
            QTest::mouseClick(page.button("pbn_save_report"), Qt::LeftButton);
            QCOMPARE(answerer.texts(), QStringList{kNothingToSave});
        }
        QCOMPARE(reportFiles(QStringLiteral("report")).size(), 1);

        // The next exam, one item run by hand, is the new operator's.
        QTest::mouseClick(page.rowButton(0, 4), Qt::LeftButton);
        QVERIFY(page.waitForEnd());
        QTest::mouseClick(page.button("pbn_save_report"), Qt::LeftButton);
        QStringList newer = reportFiles(QStringLiteral("report"));
        QCOMPARE(newer.size(), 2);
        // The list is sorted by name, so the new report may come first or second. Removing the
        // known one leaves the new one at index 0.
        newer.removeOne(files[0]);
        QVERIFY(readAll(QStringLiteral("report/") + newer[0]).startsWith("TOVEX-REPORT\r\nExam username: QA2\r\n"));
    }

    // The robot stays powered and connected after the exam: the operator is told.
    void failedPowerOffAtTheEndIsShown()
    {
        Controller controller(robotOptions(40));
        // The fake controller answers the power-off call with 9, which the page must treat as a
        // failure. HeldItem never uses the connection, so this failure comes from the end of the
        // exam and not from the item.
        controller.rpc().on("rob1.RobotManage.poweroff", RpcReply::withResult(9));
        Settings::setIpAddress(robotAddress(controller));
        auto relmo = loggedInRelmo(controller);
        QVERIFY(relmo);
        // The page is built only once the real-time state says Idle, so the exam does not start on
        // a state that has not arrived yet.
        QTRY_VERIFY_WITH_TIMEOUT(relmo->getRealTimeState()->getRobotModeType() ==
                                     kovo::common_interface::RobotModeType::Idle,
                                 kWaitMs);
        Page page(relmo);
        MessageBoxAnswerer answerer;
        QTest::mouseClick(page.rowButton(17, 4), Qt::LeftButton); // item 18 alone
        QVERIFY(page.waitForEnd());
        // The box may appear a little after Start is enabled again, so it is waited for
        // separately. The answerer has to live until then.
        QTRY_COMPARE_WITH_TIMEOUT(answerer.seen().size(), 1, kWaitMs);
        QVERIFY(answerer.seen().at(0).text.contains(QLatin1String("could not be powered off")));
        QVERIFY(relmo->hasConnected());
    }

private:
    std::unique_ptr<TempWorkspace> ws_;
};

QTEST_MAIN(HomeFormTest)
#include "home_form_test.moc"
