// The exam run: which items run for each test object and each gate outcome,
// the progress it reports, the overall status, single-item runs, refusals,
// the robot's release at the end, and shutting the exam thread down.

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "exam_test_support.h"
#include "relmo_helper.h"
#include "robot_test_support.h"
#include "settings.h"
#include "test_manager.h"
#include "test_support.h"

using fake_controller::Controller;
using fake_controller::RpcReply;
using kovo::tovex::RelmoHelper;
using kovo::tovex::Settings;
using kovo::tovex::TestItemInterface;
using kovo::tovex::TestManager;
using kovo::zorv_sdk::Relmo;
using namespace tovex_test;

using Status = TestItemInterface::TestStatus;
using Results = QMap<int, int>; // id -> status an item returns (PassTest when absent)

Q_DECLARE_METATYPE(Results)

namespace {

constexpr int kWaitMs = 10000;
// The length of a list, not its highest id, is the last progress value of a run: ten here, fifteen
// for the controller list.
const QList<int> kRobotIds = {1, 7, 10, 11, 12, 13, 14, 15, 16, 17};
const QList<int> kControllerIds = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 18, 19};

QList<int> range(int from, int to)
{
    QList<int> out;
    for (int i = from; i <= to; ++i) {
        out << i;
    }
    return out;
}

// The ids of the items that ran, in order, and the threads they ran on.
class RunLog
{
public:
    void add(int id)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Id and thread name go in under one lock, so entry n of both lists belongs to the same
        // run.
        ids_ << id;
        threads_ << QThread::currentThread()->objectName();
    }
    QList<int> ids() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A copy leaves the lock, because tests poll this list while the exam thread still adds to
        // it.
        return ids_;
    }
    QStringList threads() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return threads_;
    }

private:
    mutable std::mutex mutex_;
    QList<int> ids_;
    QStringList threads_;
};

// An item that logs its run and returns the result chosen for it; `during`
// (when set) runs inside its test, on the exam thread.
class LoggedItem : public FakeItem
{
public:
    LoggedItem(int id, RunLog* log) : FakeItem(id, QStringLiteral("Check %1").arg(id)), log_(log) {}

    TestStatus test(std::shared_ptr<Relmo> relmo) override
    {
        // Logged before `during` runs: a test that sees the id in the log knows that the item has
        // started and may still be blocked in its hook.
        log_->add(id());
        if (during) {
            during(relmo);
        }
        return FakeItem::test(relmo);
    }

    // Has to be set before the run starts, since the exam thread reads it without a lock.
    std::function<void(std::shared_ptr<Relmo>)> during;

private:
    RunLog* log_;
};

// The manager's signals as they reach the GUI thread, in order:
// "status <n>", "index <n>", "poweroff failed".
class Events : public QObject
{
public:
    explicit Events(TestManager* manager)
    {
        // With `this` as the context, signals emitted on the exam thread are queued to the thread
        // Events lives on, so list needs no lock. A signal emitted on that same thread is recorded
        // at once, which is why fullRun finds "status 1" right after test() returns.
        connect(manager, &TestManager::sigGlobalTestStatusChanged, this,
                [this](Status s) { list << QStringLiteral("status %1").arg(int(s)); });
        connect(manager, &TestManager::sigTestIndexChanged, this,
                [this](int n) { list << QStringLiteral("index %1").arg(n); });
        connect(manager, &TestManager::sigPowerOffFailed, this,
                [this] { list << QStringLiteral("poweroff failed"); });
    }

    bool waitForEnd(int timeoutMs = kWaitMs)
    {
        QElapsedTimer timer;
        timer.start();
        // Queued signals arrive only while events are processed, so sleeping alone would wait in
        // vain; the short sleep keeps the loop from using a whole core.
        while (!ended() && timer.elapsed() < timeoutMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(1);
        }
        // Anything queued with the end status.
        QCoreApplication::processEvents();
        return ended();
    }
    bool ended() const
    {
        for (const QString& e : list) {
            // 2, 3 and 4 are pass, warning and NG; 1 means testing and does not end a run.
            if (e == QLatin1String("status 2") || e == QLatin1String("status 3") || e == QLatin1String("status 4")) {
                return true;
            }
        }
        return false;
    }
    QList<int> indexes() const
    {
        QList<int> out;
        for (const QString& e : list) {
            if (e.startsWith(QLatin1String("index "))) {
                out << e.mid(6).toInt();
            }
        }
        return out;
    }
    int endStatus() const
    {
        for (const QString& e : list) {
            if (e.startsWith(QLatin1String("status ")) && e != QLatin1String("status 1")) {
                // "status 4" gives 4, the text after the seven characters of the prefix; the -1
                // below tells that no end status came.
                return e.mid(7).toInt();
            }
        }
        return -1;
    }

    QStringList list;
};

// A manager with the 19 items in id order and the two id lists.
struct Exam
{
    explicit Exam(std::shared_ptr<Relmo> r = std::make_shared<Relmo>()) : relmo(std::move(r))
    {
        manager = std::make_unique<TestManager>();
        manager->setRelmo(relmo);
        for (int id = 1; id <= 19; ++id) {
            items.push_back(std::make_unique<LoggedItem>(id, &runs));
            manager->addTestItem(items.back().get());
        }
        manager->setRobotTestItems(kRobotIds);
        manager->setControllerTestItems(kControllerIds);
        events = std::make_unique<Events>(manager.get());
    }

    void setResults(const Results& results)
    {
        for (auto it = results.begin(); it != results.end(); ++it) {
            item(it.key()).result = Status(it.value());
        }
    }

    // Ids start at 1, so id 7 is items[6]; valid ids are 1 to 19.
    LoggedItem& item(int id) { return *items[size_t(id - 1)]; }

    // The order of these fields matters: they are destroyed from the last to the first, so the
    // manager goes before the items it points to, and the items before the log they write to.
    RunLog runs;
    std::shared_ptr<Relmo> relmo;
    std::vector<std::unique_ptr<LoggedItem>> items;
    std::unique_ptr<TestManager> manager;
    std::unique_ptr<Events> events;
};

} // namespace

class TestManagerTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init() before and cleanup() after each test function and each data row, so a
    // row gets a work folder of its own.
    void init() { ws_ = std::make_unique<TempWorkspace>(); }
    void cleanup() { ws_.reset(); }

    // Which items run for each test object and each gate outcome, the
    // progress before each and at the end, and the overall status.
    void fullRun_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<Results>("results");
        QTest::addColumn<QList<int>>("ran");
        QTest::addColumn<QList<int>>("progress");
        QTest::addColumn<int>("overall");

        const QString all = QStringLiteral("Robot and Controller");
        // Progress counts places in the list, not ids, and skipped items are counted too: the rows
        // below that run three items still expect 1 to 19.
        const QList<int> allProgress = range(1, 18) << 19;
        QList<int> robotProgress = range(1, 9) << 10;
        QList<int> controllerProgress = range(1, 14) << 15;
        const int pass = TestItemInterface::PassTest;
        const int warning = TestItemInterface::Warning;
        const int ng = TestItemInterface::NG;

        QTest::newRow("all, every item passes") << all << Results{} << range(1, 19) << allProgress << pass;
        QTest::newRow("robot, every item passes") << "Robot" << Results{} << kRobotIds << robotProgress << pass;
        QTest::newRow("controller, every item passes")
            << "Controller" << Results{} << kControllerIds << controllerProgress << pass;
        // The name has to match exactly: "Robots" is not taken for "Robot" but falls back to all
        // 19 items.
        QTest::newRow("unknown object runs every item")
            << "Robots" << Results{} << range(1, 19) << allProgress << pass;
        // Sixteen items did not run: the exam has not passed.
        QTest::newRow("all, connect warning") << all << Results{{1, warning}} << QList<int>{1, 18, 19}
                                              << allProgress << warning;
        // Item 1 gates items 2 to 17, and a warning is enough to close the gate; 18 and 19 run
        // regardless.
        QTest::newRow("all, connect warning, last item NG")
            << all << Results{{1, warning}, {19, ng}} << QList<int>{1, 18, 19} << allProgress << ng;
        QTest::newRow("all, connect NG") << all << Results{{1, ng}} << QList<int>{1, 18, 19} << allProgress << ng;
        // Item 7 gates 10 to 17, so 8 and 9 still run after its NG.
        QTest::newRow("all, power-on NG")
            << all << Results{{7, ng}} << (range(1, 9) << 18 << 19) << allProgress << ng;
        // Item 16 gates item 17 alone, again with a mere warning.
        QTest::newRow("all, brake release warning")
            << all << Results{{16, warning}} << (range(1, 16) << 18 << 19) << allProgress << warning;
        QTest::newRow("all, early NG then passes") << all << Results{{3, ng}} << range(1, 19) << allProgress << ng;
        // NG sticks, as the row above shows, but a warning from an item that gates nothing gives
        // way to later passes; as the last result it stays, as in the next row.
        QTest::newRow("all, warning then passes")
            << all << Results{{3, warning}} << range(1, 19) << allProgress << pass;
        QTest::newRow("all, warning last") << all << Results{{19, warning}} << range(1, 19) << allProgress << warning;
        QTest::newRow("robot, connect NG") << "Robot" << Results{{1, ng}} << QList<int>{1} << robotProgress << ng;
        // Of the gated items the controller list holds 10, 11, 12 and 16, so 11 of its 15 items
        // run.
        QTest::newRow("controller, power-on warning")
            << "Controller" << Results{{7, warning}} << (range(1, 9) << 18 << 19) << controllerProgress << warning;
        QTest::newRow("an item without an end status counts as NG")
            << all << Results{{5, TestItemInterface::Testing}} << range(1, 19) << allProgress << ng;
    }

    void fullRun()
    {
        QFETCH(QString, object);
        QFETCH(Results, results);
        QFETCH(QList<int>, ran);
        QFETCH(QList<int>, progress);
        QFETCH(int, overall);

        Settings::setTestObject(object);
        Exam exam;
        exam.setResults(results);
        exam.manager->test(nullptr);
        // Testing is announced on the calling thread, before the run starts.
        QCOMPARE(exam.events->list, QStringList{"status 1"});
        QVERIFY(exam.events->waitForEnd());

        QCOMPARE(exam.runs.ids(), ran);
        const QStringList threads = exam.runs.threads();
        // The set folds equal names into one, so a single item run on another thread would show up
        // as a second entry.
        QCOMPARE(QSet<QString>(threads.begin(), threads.end()), QSet<QString>{"TestManagerThread"});
        QCOMPARE(exam.events->indexes(), progress);
        QCOMPARE(exam.events->endStatus(), overall);
        // The end status comes last, after the final progress.
        QCOMPARE(exam.events->list.last(), QStringLiteral("status %1").arg(overall));
        for (int id = 1; id <= 19; ++id) {
            const bool didRun = ran.contains(id);
            QCOMPARE(exam.item(id).status() != TestItemInterface::NoTest, didRun);
        }
    }

    void singleItemRun_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<Results>("results");
        QTest::addColumn<QList<int>>("ran");
        QTest::addColumn<QStringList>("events");

        // In a single run the progress jumps to its end value, after the end status; the rows in
        // which a prerequisite stops the run expect no progress at all.
        QTest::newRow("item 17 after its three prerequisites")
            << 17 << Results{} << QList<int>{1, 7, 16, 17} << QStringList{"status 1", "status 2", "index 19"};
        QTest::newRow("item 14 while power-on fails")
            << 14 << Results{{7, TestItemInterface::NG}} << QList<int>{1, 7} << QStringList{"status 1", "status 4"};
        // The warning sits on a prerequisite, so the run ends in NG (4); a warning on the
        // requested item itself, as in the next row, ends in a warning (3).
        QTest::newRow("item 3 while connect warns")
            << 3 << Results{{1, TestItemInterface::Warning}} << QList<int>{1} << QStringList{"status 1", "status 4"};
        QTest::newRow("item 18 has no prerequisite")
            << 18 << Results{{18, TestItemInterface::Warning}} << QList<int>{18}
            << QStringList{"status 1", "status 3", "index 19"};
        QTest::newRow("item 1 alone") << 1 << Results{{1, TestItemInterface::NG}} << QList<int>{1}
                                      << QStringList{"status 1", "status 4", "index 19"};
    }

    void singleItemRun()
    {
        QFETCH(int, id);
        QFETCH(Results, results);
        QFETCH(QList<int>, ran);
        QFETCH(QStringList, events);

        Exam exam;
        exam.setResults(results);
        exam.manager->test(&exam.item(id));
        QVERIFY(exam.events->waitForEnd());
        QCOMPARE(exam.runs.ids(), ran);
        QCOMPARE(exam.events->list, events);
        if (!ran.contains(id)) {
            QCOMPARE(exam.item(id).status(), TestItemInterface::NoTest);
        }
    }

    void singleItemRunSkipsMissingPrerequisites()
    {
        Settings::setTestObject(QStringLiteral("Robot"));
        RunLog runs;
        TestManager manager;
        manager.setRelmo(std::make_shared<Relmo>());
        manager.setRobotTestItems(kRobotIds);
        LoggedItem powerOn(7, &runs);
        LoggedItem dh(14, &runs);
        manager.addTestItem(&powerOn);
        manager.addTestItem(&dh);
        Events events(&manager);
        manager.test(&dh);
        QVERIFY(events.waitForEnd());
        // Item 14 needs 1 and 7, but 1 was not added; it is passed over instead of stopping the
        // run.
        QCOMPARE(runs.ids(), (QList<int>{7, 14}));
        // The end value is the length of the robot list, 10, although two items were added.
        QCOMPARE(events.list, (QStringList{"status 1", "status 2", "index 10"}));
        QCOMPARE(manager.getTestItem(14), &dh);
        QCOMPARE(manager.getTestItem(1), nullptr);
    }

    void refusedWithoutRelmoOrWhileTesting()
    {
        ThreadLog log;
        {
            TestManager manager;
            Events events(&manager);
            manager.test(nullptr);
            QCoreApplication::processEvents();
            QVERIFY(events.list.isEmpty());
            // A missing client is refused with the same log line as a call during a run, so this
            // one counts towards the 3 below (1 + 2).
            QCOMPARE(log.count("Testing. Skip."), 1);
        }

        Exam exam;
        QAtomicInt release(0);
        exam.item(1).during = [&](std::shared_ptr<Relmo>) {
            QElapsedTimer timer;
            timer.start();
            while (!release.loadAcquire() && timer.elapsed() < kWaitMs) {
                QThread::msleep(1);
            }
        };
        exam.manager->test(nullptr);
        // Once item 1 is logged the run stands in its hook, so the two calls below come while it
        // is testing.
        QTRY_COMPARE_WITH_TIMEOUT(exam.runs.ids().size(), 1, kWaitMs);
        exam.manager->test(&exam.item(18));
        exam.manager->test(nullptr);
        QCOMPARE(log.count("Testing. Skip."), 3);
        release.storeRelease(1);
        QVERIFY(exam.events->waitForEnd());
        QCOMPARE(exam.runs.ids(), range(1, 19));
        QCOMPARE(exam.events->list.count(QStringLiteral("status 1")), 1);
        QCOMPARE(log.count("Test start."), 1);
        QCOMPARE(log.count("Test end."), 1);

        // A new run is accepted once the last one ended.
        exam.manager->test(&exam.item(18));
        // waitForEnd would return at once here, since the list still holds the end status of the
        // first run; the second "index 19" marks the end of the new one.
        QTRY_VERIFY_WITH_TIMEOUT(exam.events->list.count(QStringLiteral("index 19")) == 2, kWaitMs);
    }

    void settingTheSameStatusDoesNothing()
    {
        Exam exam;
        ThreadLog log;
        // A new manager already has NoTest, so this call emits nothing, like the second NG.
        exam.manager->setGlobalTestStatus(TestItemInterface::NoTest);
        exam.manager->setGlobalTestStatus(TestItemInterface::NG);
        exam.manager->setGlobalTestStatus(TestItemInterface::NG);
        QCoreApplication::processEvents();
        QCOMPARE(exam.events->list, QStringList{"status 4"});
        QCOMPARE(log.count("Test end."), 1);
    }

    // Every run ends with the robot powered off and the connection closed,
    // before the end status is announced.
    void endOfRunReleasesTheRobot()
    {
        Controller controller(robotOptions(30));
        Settings::setIpAddress(robotAddress(controller));
        auto relmo = loggedInRelmo(controller);
        QVERIFY(relmo);
        // The client has to have seen Idle first, so that the run starts with a powered robot and
        // the PowerOff checked below is the work of the run.
        QTRY_VERIFY_WITH_TIMEOUT(relmo->getRealTimeState()->getRobotModeType() ==
                                     kovo::common_interface::RobotModeType::Idle,
                                 kWaitMs);
        Exam exam(relmo);
        // Starts as true, so the check below fails if no end status is seen.
        bool connectedAtEnd = true;
        // A direct connection runs the lambda on the emitting thread while the status is being
        // announced; a queued one would look later and could not show that the connection was
        // closed beforehand.
        connect(exam.manager.get(), &TestManager::sigGlobalTestStatusChanged, this,
                [&](Status s) { connectedAtEnd = s == TestItemInterface::Testing || relmo->hasConnected(); },
                Qt::DirectConnection);
        exam.manager->test(&exam.item(18));
        QVERIFY(exam.events->waitForEnd());
        QVERIFY(!connectedAtEnd);
        QVERIFY(!relmo->hasConnected());
        QCOMPARE(QString::fromStdString(controller.robotMode(0)), QStringLiteral("PowerOff"));
        QVERIFY(!exam.events->list.contains(QStringLiteral("poweroff failed")));
    }

    void failedPowerOffAtTheEndIsReported()
    {
        Controller controller(robotOptions(31));
        controller.rpc().on("rob1.RobotManage.poweroff", RpcReply::withResult(3));
        auto relmo = loggedInRelmo(controller);
        QVERIFY(relmo);
        QTRY_VERIFY_WITH_TIMEOUT(relmo->getRealTimeState()->getRobotModeType() ==
                                     kovo::common_interface::RobotModeType::Idle,
                                 kWaitMs);
        Exam exam(relmo);
        exam.manager->test(&exam.item(18));
        QVERIFY(exam.events->waitForEnd());
        // A refused power-off is reported before the end status and leaves the result of the exam
        // at pass (2); the connection then stays open.
        QCOMPARE(exam.events->list, (QStringList{"status 1", "poweroff failed", "status 2", "index 19"}));
        QVERIFY(relmo->hasConnected());
    }

    // The manager's owner ends a run that waits on the robot without killing
    // the thread: the wait gives up, the robot is still told to power off.
    // The stop cuts the wait for PowerOff, not the power-off: the connection
    // closes, and only a refused power-off is reported. An item that the stop
    // ended before it judged anything (no end status) leaves the exam
    // incomplete, not NG.
    void destroyingTheManagerStopsARunningExam_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("stopped"); // the item running at the stop
        QTest::addColumn<int>("itemEnds");
        QTest::newRow("power-off accepted") << false << 1 << int(TestItemInterface::PassTest);
        QTest::newRow("power-off refused") << true << 1 << int(TestItemInterface::PassTest);
        QTest::newRow("item not judged") << false << 2 << int(TestItemInterface::NoTest);
    }

    void destroyingTheManagerStopsARunningExam()
    {
        QFETCH(bool, refused);
        QFETCH(int, stopped);
        QFETCH(int, itemEnds);
        auto options = robotOptions(32);
        options.modeDelay = std::chrono::milliseconds(500); // still on its way when the wait ends
        Controller controller(options);
        if (refused) {
            controller.rpc().on("rob1.RobotManage.poweroff", RpcReply::withResult(3));
        }
        auto relmo = loggedInRelmo(controller);
        QVERIFY(relmo);
        Settings::setTestObject(QStringLiteral("Robot and Controller"));
        auto exam = std::make_unique<Exam>(relmo);
        exam->item(stopped).result = Status(itemEnds);
        QAtomicInt waited(0);
        exam->item(stopped).during = [&](std::shared_ptr<Relmo> r) {
            // No item here brings the robot to Running, and the limit of 60 s is far above the 3 s
            // allowed below, so coming back in time shows that the stop cut the wait.
            RelmoHelper::waitRobotMode(r, kovo::common_interface::RobotModeType::Running, 60000);
            waited.storeRelease(1);
        };
        // Recorded on the thread that emits: the end status comes while the
        // owner waits for the thread.
        QSignalSpy statuses(exam->manager.get(), &TestManager::sigGlobalTestStatusChanged);
        QSignalSpy powerOffFailed(exam->manager.get(), &TestManager::sigPowerOffFailed);
        exam->manager->test(nullptr);
        // With stopped = 2, item 1 has finished and item 2 is in its hook when the manager goes.
        QTRY_COMPARE_WITH_TIMEOUT(exam->runs.ids().size(), stopped, kWaitMs);

        ThreadLog log;
        QElapsedTimer timer;
        timer.start();
        exam->manager.reset();
        QVERIFY(timer.elapsed() < 3000);
        QCOMPARE(waited.loadAcquire(), 1);
        QCOMPARE(exam->runs.ids(), range(1, stopped)); // no further item started
        // The items before the stop passed, the rest never ran: the exam is
        // incomplete, not a pass.
        QCOMPARE(statuses.size(), 2);
        // Entry 0 is the start of the run and entry 1 its end status, which is Warning in all
        // three rows.
        QCOMPARE(statuses.at(1).at(0).value<Status>(), TestItemInterface::Warning);
        const auto calls = controller.calls();
        QVERIFY(std::count(calls.begin(), calls.end(), "rob1.RobotManage.poweroff") == 1);
        QCOMPARE(log.count("Power off at the end of the exam FAILED"), refused ? 1 : 0);
        QCOMPARE(powerOffFailed.size(), refused ? 1 : 0);
        QCOMPARE(relmo->hasConnected(), refused);
        if (!refused) {
            // The mode follows the accepted call after 500 ms, so it is polled instead of read
            // once.
            QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(controller.robotMode(0)), QStringLiteral("PowerOff"),
                                      kWaitMs);
        }
    }

private:
    std::unique_ptr<TempWorkspace> ws_;
};

QTEST_MAIN(TestManagerTest)
#include "test_manager_test.moc"
