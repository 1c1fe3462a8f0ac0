/*
 * Tests the IO points of one or two robots on a worker thread while the calling thread stays free.
 * A start call packs its arguments into a Run, which gets the next ticket and is queued to this
 * object's event loop, so runs execute one after another. For each cell a run sets an output,
 * polls an input for the level and posts the verdict to the cell. Control flows back through the
 * tickets: `posted` and `finished` tell whether a run is still due, and `abortUpTo` is the last
 * ticket that must end.
 */
#include "io_auto_test_thread.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <limits>

#include "io_auto_test_cell.h"
#include "relmo/relmo.h"
#include "zorv_sdk/common/zorv_exception.h"

namespace kovo {
namespace tovex {

using common_interface::ZorvException;
using zorv_sdk::Relmo;

namespace {

constexpr int kRobotTruePollMs = 10;
constexpr int kRobotFalsePollMs = 100;
constexpr int kPlcTruePollMs = 10;
// Used twice per PLC point: after the input has shown "true", before the output is driven back,
// and after the wait for "false", before the next point.
constexpr int kPlcSettleMs = 300;
constexpr int kPlcFalsePollMs = 50;
constexpr int kJoinMs = 3000;
constexpr int kEventSliceMs = 100;
// A wait for the end of the runs sleeps at most this long between rounds of
// event serving.
constexpr std::chrono::milliseconds kStopNap{5};

constexpr int kVoltage = 1;
constexpr int kCurrent = 2;

} // namespace

IoAutoTestThread::IoAutoTestThread(QObject* parent) : QObject(parent), thread(new QThread())
{
    thread->setObjectName(QStringLiteral("IoAutoTestThread"));
    moveToThread(thread.get());
    thread->start(QThread::InheritPriority);
    while (!thread->isRunning()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, kEventSliceMs);
    }
    // Returns once the worker's event loop has executed the lambda, so the constructor leaves
    // behind a loop that serves queued runs. A blocking queued call to one's own thread deadlocks,
    // so the caller must be on another one.
    QMetaObject::invokeMethod(
        this, [] { qDebug() << "IoAutoTestThread started"; }, Qt::BlockingQueuedConnection);
}

IoAutoTestThread::~IoAutoTestThread()
{
    qDebug() << Q_FUNC_INFO << "start";
    // A run still in progress would use this object after it is gone: end
    // every run, cut the waits short and join without a limit (a run then
    // ends within one poll or pause and one remote call).
    {
        std::lock_guard<std::mutex> locker(abortMutex);
        // The largest ticket covers the run in progress and the queued ones. It is set before
        // `quitting`: a wait for "true" cut short by `quitting` returns false, and the run must
        // then see the abort and leave instead of recording NG.
        abortUpTo = std::numeric_limits<quint64>::max();
    }
    quitting = true;
    thread->quit();
    if (!thread->wait(kJoinMs)) {
        qWarning() << Q_FUNC_INFO << "the IO test is still ending";
        // A QThread must not be destroyed while its thread runs, so this join has no limit.
        thread->wait();
    }
    qDebug() << Q_FUNC_INFO << "end";
}

void IoAutoTestThread::post(std::shared_ptr<Run> run)
{
    {
        std::lock_guard<std::mutex> locker(runningMutex);
        // Counted before the run is queued, so isRunning() and stop() see it at once. The first
        // ticket is 1, so the initial `abortUpTo` of 0 ends nothing.
        run->ticket = ++posted;
    }
    // Queued to this object, which lives on the worker thread.
    QMetaObject::invokeMethod(
        this,
        [this, run] {
            if (run->plc) {
                runPlcTest(*run);
            } else {
                runRobotTest(*run);
            }
            // Reached after an aborted run too, since both run methods leave their loop by break.
            // Without it `finished` would stay behind `posted` and stop() would not return.
            finish(*run);
        },
        Qt::QueuedConnection);
}

void IoAutoTestThread::startRobotTest(Cells cells, std::shared_ptr<Relmo> master, std::shared_ptr<Relmo> slave,
                                      int timeoutPerIoMs)
{
    auto run = std::make_shared<Run>();
    run->cells = std::move(cells);
    run->master = std::move(master);
    run->slave = std::move(slave);
    run->timeoutPerIoMs = timeoutPerIoMs;
    post(std::move(run));
}

void IoAutoTestThread::startPlcTest(Cells cells, std::shared_ptr<Relmo> master, int timeoutPerIoMs)
{
    auto run = std::make_shared<Run>();
    run->plc = true;
    run->cells = std::move(cells);
    run->master = std::move(master);
    run->timeoutPerIoMs = timeoutPerIoMs;
    post(std::move(run));
}

// With three runs posted and one finished, `last` is 3: tickets 2 and 3 are told to end, and the
// call waits until `finished` reaches 3. A run posted while events are served here gets ticket 4
// and is neither aborted nor waited for.
void IoAutoTestThread::stop()
{
    quint64 last = 0;
    {
        std::lock_guard<std::mutex> locker(runningMutex);
        last = posted;
    }
    {
        std::lock_guard<std::mutex> locker(abortMutex);
        // The maximum keeps the mark from moving back, so a ticket once told to end stays so.
        abortUpTo = std::max(abortUpTo, last);
    }
    for (;;) {
        {
            std::unique_lock<std::mutex> locker(runningMutex);
            // The lock is released before events are served below, because a handler may call
            // isRunning() or start a run, and both take this mutex.
            if (runEnded.wait_for(locker, kStopNap, [this, last] { return finished >= last; })) {
                return;
            }
        }
        // Statuses and progress of the run arrive meanwhile.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::DialogExec, kEventSliceMs);
    }
}

bool IoAutoTestThread::isRunning() const
{
    std::lock_guard<std::mutex> locker(runningMutex);
    return finished < posted;
}

void IoAutoTestThread::setVoltageDeviation(double deviation)
{
    // The worker reads this at each check of a voltage point, so a change also affects a run in
    // progress.
    voltageDeviation = deviation;
}

void IoAutoTestThread::setCurrentDeviation(double deviation)
{
    currentDeviation = deviation;
}

bool IoAutoTestThread::abortRequested(quint64 ticket) const
{
    std::lock_guard<std::mutex> locker(abortMutex);
    return ticket <= abortUpTo;
}

void IoAutoTestThread::pause(int ms) const
{
    // A sleep already begun is not interrupted; `quitting` keeps later ones from starting.
    if (!quitting) {
        QThread::msleep(static_cast<unsigned long>(ms));
    }
}

bool IoAutoTestThread::waitForLevel(const std::shared_ptr<Relmo>& reader, const std::shared_ptr<Io>& io, bool value,
                                    int timeoutMs, int pollMs)
{
    // A negative time-out counts as 0, and even then the level is checked once. The steady clock
    // keeps changes of the wall clock out of the wait.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        if (checkIoValue(reader, io, value)) {
            return true;
        }
        pause(pollMs);
        // An abort by ticket is not looked at here, so stop() lets a wait run to its level or its
        // time-out; `quitting` cuts it short.
        if (Clock::now() > deadline || quitting) {
            return false;
        }
    }
}

void IoAutoTestThread::postStatus(const std::shared_ptr<IoAutoTestCell>& cell, int status)
{
    if (!cell) {
        return;
    }
    IoAutoTestCell* target = cell.get();
    // The captured pointer keeps the cell alive until the event has been served in the cell's own
    // thread.
    QMetaObject::invokeMethod(
        target, [cell, status] { cell->setStatus(status); }, Qt::QueuedConnection);
}

void IoAutoTestThread::finish(Run& run)
{
    // The run may hold the last reference to a cell or a robot connection,
    // objects of the GUI thread that are destroyed there only.
    QObject* home = run.master ? static_cast<QObject*>(run.master.get()) : run.slave.get();
    // The release event needs a receiver: the first cell that is not null, or else a robot. With
    // neither there is nothing to release.
    for (const auto& cell : run.cells) {
        if (cell) {
            home = cell.get();
            break;
        }
    }
    if (home) {
        // The references are moved, not copied: a copy left in the run would be dropped on the
        // worker thread and might be the last one.
        QMetaObject::invokeMethod(
            home,
            [cells = std::move(run.cells), master = std::move(run.master), slave = std::move(run.slave)] {
                Q_UNUSED(cells);
                Q_UNUSED(master);
                Q_UNUSED(slave);
            },
            Qt::QueuedConnection);
    }
    run.cells.clear();
    run.master.reset();
    run.slave.reset();
    {
        std::lock_guard<std::mutex> locker(runningMutex);
        // Counted after the release event is queued, so that event has been posted by the time
        // stop() returns.
        ++finished;
    }
    runEnded.notify_all();
}

void IoAutoTestThread::runRobotTest(Run& run)
{
    const quint64 ticket = run.ticket;
    const int timeoutPerIoMs = run.timeoutPerIoMs;
    int done = 0;
    for (const auto& cell : run.cells) {
        if (abortRequested(ticket)) {
            break;
        }
        // A null cell or a cell without an IO is not skipped: nothing is set, the wait runs to its
        // time-out, and the point still counts in the progress.
        const std::shared_ptr<Io> io = cell ? cell->getIo() : nullptr;
        // Inputs of the tested slave are driven by the master, and the other way round.
        const bool input = io && io->isInput();
        const std::shared_ptr<Relmo>& driver = input ? run.slave : run.master;
        const std::shared_ptr<Relmo>& reader = input ? run.master : run.slave;

        setIoValue(driver, io, true);
        const bool high = waitForLevel(reader, io, true, timeoutPerIoMs, kRobotTruePollMs);
        // Asked before the result is judged. Leaving here posts neither a status nor progress for
        // this point.
        if (abortRequested(ticket)) {
            break;
        }
        if (!high) {
            // The output stays at its "true" level.
            postStatus(cell, int(IoTestStatus::NG));
        } else {
            setIoValue(driver, io, false);
            const bool low = waitForLevel(reader, io, false, timeoutPerIoMs, kRobotFalsePollMs);
            postStatus(cell, int(low ? IoTestStatus::Pass : IoTestStatus::NG));
        }
        emit sigProgressChanged(++done);
    }
}

// With a time-out of 1000 ms a point takes up to about 2.6 s plus the robot calls: two waits of
// one second and two settle pauses of 300 ms.
void IoAutoTestThread::runPlcTest(Run& run)
{
    const quint64 ticket = run.ticket;
    const int timeoutPerIoMs = run.timeoutPerIoMs;
    const std::shared_ptr<Relmo>& master = run.master;
    int done = 0;
    for (const auto& cell : run.cells) {
        if (abortRequested(ticket)) {
            break;
        }
        const std::shared_ptr<Io> io = cell ? cell->getIo() : nullptr;
        setIoValue(master, io, true);
        const bool high = waitForLevel(master, io, true, timeoutPerIoMs, kPlcTruePollMs);
        if (abortRequested(ticket)) {
            break;
        }
        if (!high) {
            postStatus(cell, int(IoTestStatus::NG));
        } else {
            pause(kPlcSettleMs);
            setIoValue(master, io, false);
            const bool low = waitForLevel(master, io, false, timeoutPerIoMs, kPlcFalsePollMs);
            pause(kPlcSettleMs);
            postStatus(cell, int(low ? IoTestStatus::Pass : IoTestStatus::NG));
        }
        emit sigProgressChanged(++done);
    }
}

void IoAutoTestThread::setIoValue(std::shared_ptr<Relmo> robot, std::shared_ptr<Io> io, bool value)
{
    if (!robot || !io) {
        return;
    }
    try {
        const Io::IoType type = io->getIoType();
        const Io::InterfaceType interface = io->getInterfaceType();
        if (type == Io::Analog && interface == Io::Standard) {
            if (auto control = robot->getIoControl()) {
                control->setStandardAnalogOutput(io->getIndex(), value ? kTrueLevel : kFalseLevel);
            }
        } else if (type == Io::Digital && interface == Io::Standard) {
            if (auto control = robot->getIoControl()) {
                control->setStandardDigitalOutput(io->getIndex(), value);
            }
        } else if (type == Io::Digital && interface == Io::Configurable) {
            if (auto control = robot->getIoControl()) {
                control->setConfigurableDigitalOutput(io->getIndex(), value);
            }
        }
    } catch (const ZorvException& e) {
        // The caller is not told; in a run the failure shows as an input that does not reach its
        // level in time.
        qDebug() << e.what();
    }
}

bool IoAutoTestThread::checkIoValue(std::shared_ptr<Relmo> robot, std::shared_ptr<Io> io, bool value)
{
    if (!robot || !io) {
        return false;
    }
    switch (io->getIoType()) {
    case Io::Analog: {
        double deviation = 0.0;
        if (io->getSignalType() == kVoltage) {
            deviation = voltageDeviation;
        } else if (io->getSignalType() == kCurrent) {
            deviation = currentDeviation;
        } else {
            qDebug() << "Unkown type error.";
            return false;
        }
        const double target = value ? kTrueLevel : kFalseLevel;
        // The bound is strict: with a deviation of 0.1 and a target of 9.0, a reading of 9.05
        // matches and 9.2 does not. A deviation of 0 accepts nothing.
        return std::fabs(getAnalogInputValue(robot, io) - target) < deviation;
    }
    case Io::Digital:
        return getDigitalInputValue(robot, io) == value;
    }
    return false;
}

double IoAutoTestThread::getAnalogInputValue(const std::shared_ptr<Relmo>& robot, const std::shared_ptr<Io>& io)
{
    if (io->getInterfaceType() != Io::Standard) {
        // The fallback of 0.0 is 9.0 and 5.0 away from the two levels, so with the initial
        // deviation of 0.1 it matches neither.
        return 0.0;
    }
    const auto state = robot->getRealTimeState();
    return state ? state->getStandardAnalogInput(io->getIndex()) : 0.0;
}

bool IoAutoTestThread::getDigitalInputValue(const std::shared_ptr<Relmo>& robot, const std::shared_ptr<Io>& io)
{
    const auto state = robot->getRealTimeState();
    if (!state) {
        // A missing state reads as false, so a wait for the "true" level cannot succeed on it.
        return false;
    }
    switch (io->getInterfaceType()) {
    case Io::Standard:
        return state->getStandardDigitalInput(io->getIndex());
    case Io::Configurable:
        return state->getConfigurableDigitalInput(io->getIndex());
    default:
        return false;
    }
}

} // namespace tovex
} // namespace kovo
