/*
 * Runs exam items one after another on a worker thread, either the whole selection or one item
 * with what it depends on. A request is checked under the mutex, marks the status Testing and is
 * queued to the worker, where runTests reads the test object from the settings and hands over to
 * runAll or runOne. Both finish through setGlobalTestStatus, which releases the robot before it
 * stores the end status, so the next request is accepted only after that release.
 */
#include "test_manager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include "relmo_helper.h"
#include "settings.h"

namespace kovo {
namespace tovex {

namespace {

using Status = TestItemInterface::TestStatus;

// Only the wait before a warning is logged; after it the join goes on without a limit.
constexpr int kJoinMs = 3000;
constexpr int kStartSliceMs = 100;

// These ids must match the ones the items are created with, since gates and prerequisites find
// items by number alone.
constexpr int kConnectId = 1;
constexpr int kPowerOnId = 7;
constexpr int kReleaseBrakesId = 16;

// The item whose PassTest lets `id` run in a full run; 0 for none.
int gateOf(int id)
{
    // Gates form a chain: if item 1 fails, item 7 is skipped and its gate stays NoTest, which in
    // turn blocks 10 to 16, and the missing result of 16 blocks 17.
    if (id >= 2 && id <= 9) {
        return kConnectId;
    }
    if (id >= 10 && id <= 16) {
        return kPowerOnId;
    }
    if (id == 17) {
        return kReleaseBrakesId;
    }
    return 0;
}

// What a single-item run of `id` runs first, in order.
QList<int> prerequisitesOf(int id)
{
    if (id >= 2 && id <= 9) {
        return {kConnectId};
    }
    if (id >= 10 && id <= 16) {
        return {kConnectId, kPowerOnId};
    }
    // This is the gate chain of gateOf written out from its start: 17 needs 16, 16 needs 7, 7
    // needs 1. A change to one function has to be made in the other.
    if (id == 17) {
        return {kConnectId, kPowerOnId, kReleaseBrakesId};
    }
    return {};
}

bool isEnd(Status status)
{
    return status == TestItemInterface::PassTest || status == TestItemInterface::Warning ||
           status == TestItemInterface::NG;
}

// An item that returns no end status has not passed; taking its value as the
// exam's would leave the exam unfinished.
Status endStatus(Status status)
{
    return isEnd(status) ? status : TestItemInterface::NG;
}

// The owner is shutting the thread down.
bool stopRequested()
{
    return QThread::currentThread()->isInterruptionRequested();
}

} // namespace

TestManager::TestManager()
{
    qDebug() << Q_FUNC_INFO << "start" << QThread::currentThreadId();
    TestItemInterface::registerStatusType();

    thread_ = new QThread();
    thread_->setObjectName(QStringLiteral("TestManagerThread"));
    // From here on, calls queued to this object run on the worker. The move is possible because
    // the object has no parent.
    moveToThread(thread_);
    thread_->start(QThread::InheritPriority);
    while (!thread_->isRunning()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, kStartSliceMs);
    }
    mutex_ = new QMutex();
    // Blocks until the worker's event loop has handled one call, so the constructor does not
    // return before queued runs can be served.
    QMetaObject::invokeMethod(
        this, [] { qDebug() << "TestManagerThread started" << QThread::currentThreadId(); },
        Qt::BlockingQueuedConnection);
}

TestManager::~TestManager()
{
    qDebug() << Q_FUNC_INFO << "start" << QThread::currentThreadId();
    // Killing the thread could leave the connection's locks held; instead the
    // run stops at its next wait or item, and a call under way ends by its
    // own time-out.
    thread_->requestInterruption();
    // quit() takes effect only when control returns to the event loop, so a run in progress must
    // first end through the interruption request.
    thread_->quit();
    if (!thread_->wait(kJoinMs)) {
        qWarning() << "TestManagerThread still busy; waiting for its calls to time out";
        thread_->wait();
    }
    // A QThread must not be deleted while it runs, so this has to follow the wait.
    delete thread_;
    delete mutex_;
    qDebug() << Q_FUNC_INFO << "end";
}

void TestManager::setRelmo(std::shared_ptr<zorv_sdk::Relmo> relmo)
{
    relmo_ = std::move(relmo);
}

void TestManager::addTestItem(TestItemInterface* item)
{
    // The order of these calls is the run order, and the id of the last item becomes the progress
    // total when no selection applies.
    items_.append(item);
}

TestItemInterface* TestManager::getTestItem(int id)
{
    for (TestItemInterface* item : qAsConst(items_)) {
        if (item && item->id() == id) {
            return item;
        }
    }
    return nullptr;
}

void TestManager::setRobotTestItems(const QList<int>& ids)
{
    if (robotIds_ != ids) {
        robotIds_ = ids;
    }
}

void TestManager::setControllerTestItems(const QList<int>& ids)
{
    if (controllerIds_ != ids) {
        controllerIds_ = ids;
    }
}

void TestManager::test(TestItemInterface* item)
{
    if (!relmo_) {
        qDebug().noquote() << tr("Testing. Skip.");
        return;
    }
    {
        // The inner scope frees the mutex before setGlobalTestStatus locks it again; the mutex is
        // not recursive, so holding it here would deadlock.
        QMutexLocker locker(mutex_);
        if (globalStatus_ == TestItemInterface::Testing) {
            qDebug().noquote() << tr("Testing. Skip.");
            return;
        }
    }
    // Set before the run is queued, so a second request is refused even if the worker has not
    // started yet.
    setGlobalTestStatus(TestItemInterface::Testing);
    QMetaObject::invokeMethod(this, [this, item] { runTests(item); }, Qt::QueuedConnection);
}

void TestManager::setGlobalTestStatus(TestItemInterface::TestStatus status)
{
    // The lock is held through the robot's release and the signals, so a test() call made
    // meanwhile waits. A slot connected directly to these signals must not call test() or this
    // method.
    QMutexLocker locker(mutex_);
    if (status == globalStatus_) {
        return;
    }
    if (status == TestItemInterface::Testing) {
        qDebug().noquote() << tr("Test start.");
    } else if (isEnd(status)) {
        if (relmo_ && !RelmoHelper::disconnectRobot(relmo_)) {
            qWarning() << "Power off at the end of the exam FAILED; the robot stays connected";
            emit sigPowerOffFailed();
        }
        qDebug().noquote() << tr("Test end.");
    }
    globalStatus_ = status;
    emit sigGlobalTestStatusChanged(status);
}

void TestManager::runTests(TestItemInterface* item)
{
    const QString object = Settings::getTestObject();
    QList<int> selection; // empty: every item
    if (object == QString::fromStdString(testObjectToString(Robot))) {
        selection = robotIds_;
    } else if (object == QString::fromStdString(testObjectToString(Controller))) {
        selection = controllerIds_;
    }
    int total = selection.size();
    if (selection.isEmpty()) {
        // Uses the last id as the count, which holds while ids run from 1 without gaps: items 1 to
        // 19 give 19.
        total = !items_.isEmpty() && items_.last() ? items_.last()->id() : 0;
    }
    if (item) {
        runOne(item, total);
    } else {
        runAll(selection, total);
    }
}

void TestManager::runAll(const QList<int>& selection, int total)
{
    // A gate item left out of the selection stays NoTest, so the items that depend on it are
    // skipped.
    QMap<int, Status> gates{{kConnectId, TestItemInterface::NoTest},
                            {kPowerOnId, TestItemInterface::NoTest},
                            {kReleaseBrakesId, TestItemInterface::NoTest}};
    Status overall = TestItemInterface::PassTest;
    // An item of the selection that did not run keeps the exam from passing.
    bool incomplete = false;
    int ran = 0;
    for (TestItemInterface* item : qAsConst(items_)) {
        if (!item) {
            continue;
        }
        const int id = item->id();
        if (!selection.isEmpty() && !selection.contains(id)) {
            continue;
        }
        if (stopRequested()) {
            incomplete = true;
            break;
        }
        QThread::msleep(1);
        if (id > 1) {
            // Without a selection, item 10 reports 9. With the selection 1, 7, 10 it reports 2,
            // its position in the list.
            emit sigTestIndexChanged(selection.isEmpty() ? id - 1 : selection.indexOf(id));
        }
        const int gate = gateOf(id);
        // Only PassTest opens a gate; a Warning on item 7 also skips 10 to 16.
        if (gate != 0 && gates.value(gate) != TestItemInterface::PassTest) {
            incomplete = true;
            continue;
        }
        const Status returned = item->test(relmo_);
        if (!isEnd(returned) && stopRequested()) {
            // The stop ended it before it judged anything.
            incomplete = true;
            break;
        }
        const Status status = endStatus(returned);
        ++ran;
        if (gates.contains(id)) {
            gates[id] = status;
        }
        overall = overall == TestItemInterface::NG ? TestItemInterface::NG : status;
    }
    // Lowers a pass only, so an NG stays NG. If no item ran, the initial PassTest becomes a
    // Warning.
    if ((incomplete || ran == 0) && overall == TestItemInterface::PassTest) {
        overall = TestItemInterface::Warning;
    }
    emit sigTestIndexChanged(total);
    setGlobalTestStatus(overall);
}

void TestManager::runOne(TestItemInterface* item, int total)
{
    QThread::msleep(1);
    for (int id : prerequisitesOf(item->id())) {
        TestItemInterface* prerequisite = getTestItem(id);
        // A prerequisite that was never added is passed over and does not fail the run.
        if (!prerequisite) {
            continue;
        }
        // The stop is checked first, so no further call to the robot starts after it. For item 17,
        // a Warning from item 7 ends the run as NG, and neither 16 nor 17 runs.
        if (stopRequested() || endStatus(prerequisite->test(relmo_)) != TestItemInterface::PassTest) {
            setGlobalTestStatus(TestItemInterface::NG);
            return;
        }
        QThread::msleep(1);
    }
    if (stopRequested()) {
        setGlobalTestStatus(TestItemInterface::NG);
        return;
    }
    setGlobalTestStatus(endStatus(item->test(relmo_)));
    emit sigTestIndexChanged(total);
}

} // namespace tovex
} // namespace kovo
