// The IO exam worker against fake controllers whose IO is wired: a master
// and a slave wired output to input, or a master in loopback (a PLC). Levels
// travel as they do on a robot: set over RPC, seen on the real-time topics.

#include <QElapsedTimer>
#include <QtTest>

#include <memory>

#include "io_auto_test_cell.h"
#include "io_auto_test_thread.h"
#include "io_test_support.h"
#include "test_support.h"

using fake_controller::IoGroup;
using kovo::tovex::Io;
using kovo::tovex::IoAutoTestCell;
using kovo::tovex::IoAutoTestThread;
using kovo::tovex::IoTestStatus;
using kovo::zorv_sdk::Relmo;
using namespace tovex_test;

namespace {

constexpr int kPass = int(IoTestStatus::Pass);
constexpr int kNg = int(IoTestStatus::NG);
constexpr int kNoTest = int(IoTestStatus::NoTest);
constexpr int kRunLimitMs = 20000;

std::shared_ptr<IoAutoTestCell> cell(const QString& name, Io::IoType type, Io::InterfaceType interface, bool input,
                                     int index, int signal = 1)
{
    return IoAutoTestCell::create(std::make_shared<Io>(name, type, interface, input, index, signal), nullptr);
}

// One point of each kind the exam drives, in both directions.
IoAutoTestThread::Cells everyKind()
{
    return {cell(QStringLiteral("SI0"), Io::Digital, Io::Configurable, true, 0),
            cell(QStringLiteral("SO1"), Io::Digital, Io::Configurable, false, 1),
            cell(QStringLiteral("AI0"), Io::Analog, Io::Standard, true, 0, 1),
            cell(QStringLiteral("AO1"), Io::Analog, Io::Standard, false, 1, 2),
            cell(QStringLiteral("DI2"), Io::Digital, Io::Standard, true, 2),
            cell(QStringLiteral("DO3"), Io::Digital, Io::Standard, false, 3)};
}

QList<int> statuses(const IoAutoTestThread::Cells& cells)
{
    QList<int> out;
    for (const auto& c : cells) {
        out << c->getStatus();
    }
    return out;
}

// Waits until the worker has been idle since `done` progress values came in.
bool waitForRun(IoAutoTestThread& worker, const QueuedInts& progress, int count)
{
    QElapsedTimer timer;
    timer.start();
    while ((worker.isRunning() || progress.values.size() < count) && timer.elapsed() < kRunLimitMs) {
        QTest::qWait(10);
    }
    QCoreApplication::sendPostedEvents();
    return !worker.isRunning() && progress.values.size() == count;
}

// Waits until the controller has answered `count` output operations.
bool waitForWrites(const fake_controller::IoRig& rig, const fake_controller::Controller& controller, int count)
{
    QElapsedTimer timer;
    timer.start();
    while (rig.wiring->outputWrites(controller) < count && timer.elapsed() < kRunLimitMs) {
        QTest::qWait(5);
    }
    return rig.wiring->outputWrites(controller) >= count;
}

} // namespace

class IoWorkerTest : public QObject
{
    Q_OBJECT

private slots:
    void robotRobotRunPassesEveryWiredPoint()
    {
        auto rig = ioRig(10, 11);
        auto master = ioRelmo(*rig->master);
        auto slave = ioRelmo(*rig->slave);
        QVERIFY(master && slave);
        IoAutoTestThread worker;
        QueuedInts progress(&worker, &IoAutoTestThread::sigProgressChanged);
        const auto cells = everyKind();

        worker.startRobotTest(cells, master, slave, 3000);
        QVERIFY(waitForRun(worker, progress, cells.size()));
        QCOMPARE(progress.values, (QList<int>{1, 2, 3, 4, 5, 6}));
        QCOMPARE(statuses(cells), QVector<int>(cells.size(), kPass).toList());
        // Inputs of the tested slave are driven by the slave, outputs by the
        // master; every output ends at its "false" level.
        QCOMPARE(rig->wiring->outputWrites(*rig->slave), 6);
        QCOMPARE(rig->wiring->outputWrites(*rig->master), 6);
        QCOMPARE(rig->wiring->analogOutput(*rig->master, 1), IoAutoTestThread::kFalseLevel);
        QCOMPARE(rig->wiring->analogOutput(*rig->slave, 0), IoAutoTestThread::kFalseLevel);
        QVERIFY(!rig->wiring->digitalOutput(*rig->master, IoGroup::StandardDigital, 3));
    }

    void plcRunPassesEveryPointCopiedBack()
    {
        auto rig = ioRig(12);
        auto master = ioRelmo(*rig->master);
        QVERIFY(master);
        IoAutoTestThread worker;
        QueuedInts progress(&worker, &IoAutoTestThread::sigProgressChanged);
        const auto cells = everyKind();

        worker.startPlcTest(cells, master, 3000);
        QVERIFY(waitForRun(worker, progress, cells.size()));
        QCOMPARE(statuses(cells), QVector<int>(cells.size(), kPass).toList());
        QCOMPARE(rig->wiring->outputWrites(*rig->master), 12);
    }

    // A bit stuck low fails at "true" and leaves the output high; one stuck
    // high fails at "false" with the output back low. The rest still pass.
    void stuckBitsFailTheirPoints_data()
    {
        QTest::addColumn<bool>("plc");
        QTest::newRow("robot-robot") << false;
        QTest::newRow("robot-PLC") << true;
    }
    void stuckBitsFailTheirPoints()
    {
        QFETCH(bool, plc);
        auto rig = plc ? ioRig(13) : ioRig(14, 15);
        fake_controller::Controller& reader = plc ? *rig->master : *rig->slave;
        // Output DO3 is read on the reader's DI3; configurable output SO1 on its CI1.
        rig->wiring->setStuckBit(reader, IoGroup::StandardDigital, 3, false);
        rig->wiring->setStuckBit(reader, IoGroup::ConfigurableDigital, 1, true);
        auto master = ioRelmo(*rig->master);
        auto slave = plc ? nullptr : ioRelmo(*rig->slave);
        QVERIFY(master && (plc || slave));
        IoAutoTestThread worker;
        QueuedInts progress(&worker, &IoAutoTestThread::sigProgressChanged);
        const auto cells = everyKind();

        if (plc) {
            worker.startPlcTest(cells, master, 1200);
        } else {
            worker.startRobotTest(cells, master, slave, 1200);
        }
        QVERIFY(waitForRun(worker, progress, cells.size()));
        QCOMPARE(statuses(cells), (QList<int>{kPass, kNg, kPass, kPass, kPass, kNg}));
        QVERIFY(rig->wiring->digitalOutput(*rig->master, IoGroup::StandardDigital, 3));
        QVERIFY(!rig->wiring->digitalOutput(*rig->master, IoGroup::ConfigurableDigital, 1));
    }

    // With no time to wait, a level counts only when the first check sees it.
    void timeoutZeroChecksOnce()
    {
        auto rig = ioRig(16, 17);
        rig->wiring->setStuckBit(*rig->slave, IoGroup::StandardDigital, 3, true);  // high before the run
        rig->wiring->setStuckBit(*rig->master, IoGroup::StandardDigital, 2, false);
        auto master = ioRelmo(*rig->master);
        auto slave = ioRelmo(*rig->slave);
        QVERIFY(master && slave);
        QTRY_VERIFY(slave->getRealTimeState()->getStandardDigitalInput(3));
        IoAutoTestThread worker;
        QueuedInts progress(&worker, &IoAutoTestThread::sigProgressChanged);
        const IoAutoTestThread::Cells cells = {cell(QStringLiteral("DO3"), Io::Digital, Io::Standard, false, 3),
                                               cell(QStringLiteral("DI2"), Io::Digital, Io::Standard, true, 2)};

        worker.startRobotTest(cells, master, slave, 0);
        QVERIFY(waitForRun(worker, progress, 2));
        QCOMPARE(statuses(cells), (QList<int>{kNg, kNg}));
        // DO3 passed "true" at once and went on to "false"; DI2 stopped at "true".
        QVERIFY(!rig->wiring->digitalOutput(*rig->master, IoGroup::StandardDigital, 3));
        QVERIFY(rig->wiring->digitalOutput(*rig->slave, IoGroup::StandardDigital, 2));
    }

    // Stopped during a "true" wait: the wait runs out, the point gets no
    // status and no progress, and the points after it are not tried.
    void stopDuringTrueWait()
    {
        auto rig = ioRig(18, 19);
        rig->wiring->setStuckBit(*rig->slave, IoGroup::StandardDigital, 3, false);
        auto master = ioRelmo(*rig->master);
        auto slave = ioRelmo(*rig->slave);
        QVERIFY(master && slave);
        IoAutoTestThread worker;
        QueuedInts progress(&worker, &IoAutoTestThread::sigProgressChanged);
        const IoAutoTestThread::Cells cells = {cell(QStringLiteral("DO3"), Io::Digital, Io::Standard, false, 3),
                                               cell(QStringLiteral("DO2"), Io::Digital, Io::Standard, false, 2)};

        worker.startRobotTest(cells, master, slave, 1500);
        QVERIFY(waitForWrites(*rig, *rig->master, 1));
        worker.stop();
        QVERIFY(!worker.isRunning());
        QCoreApplication::sendPostedEvents();
        QVERIFY(progress.values.isEmpty());
        QCOMPARE(statuses(cells), (QList<int>{kNoTest, kNoTest}));
        QCOMPARE(rig->wiring->outputWrites(*rig->master), 1);
        QVERIFY(rig->wiring->digitalOutput(*rig->master, IoGroup::StandardDigital, 3));
    }

    // Stopped during a "false" wait: that point still ends with its status
    // and progress; the run ends before the next point.
    void stopDuringFalseWait_data()
    {
        QTest::addColumn<bool>("plc");
        QTest::newRow("robot-robot") << false;
        QTest::newRow("robot-PLC") << true;
    }
    void stopDuringFalseWait()
    {
        QFETCH(bool, plc);
        auto rig = plc ? ioRig(20) : ioRig(21, 22);
        rig->wiring->setStuckBit(plc ? *rig->master : *rig->slave, IoGroup::StandardDigital, 3, true);
        auto master = ioRelmo(*rig->master);
        auto slave = plc ? nullptr : ioRelmo(*rig->slave);
        QVERIFY(master && (plc || slave));
        IoAutoTestThread worker;
        QueuedInts progress(&worker, &IoAutoTestThread::sigProgressChanged);
        const IoAutoTestThread::Cells cells = {cell(QStringLiteral("DO3"), Io::Digital, Io::Standard, false, 3),
                                               cell(QStringLiteral("DO2"), Io::Digital, Io::Standard, false, 2)};

        if (plc) {
            worker.startPlcTest(cells, master, 1500);
        } else {
            worker.startRobotTest(cells, master, slave, 1500);
        }
        QVERIFY(waitForWrites(*rig, *rig->master, 2));
        worker.stop();
        QVERIFY(!worker.isRunning());
        QCoreApplication::sendPostedEvents();
        QCOMPARE(progress.values, QList<int>{1});
        QCOMPARE(statuses(cells), (QList<int>{kNg, kNoTest}));
        QCOMPARE(rig->wiring->outputWrites(*rig->master), 2);
    }

    // Stop ends the runs queued so far, also one that has not begun; a stop
    // with nothing running returns at once and the next run goes normally.
    void stopEndsQueuedRuns()
    {
        auto rig = ioRig(23);
        auto master = ioRelmo(*rig->master);
        QVERIFY(master);
        IoAutoTestThread worker;
        QueuedInts progress(&worker, &IoAutoTestThread::sigProgressChanged);
        worker.stop();
        QVERIFY(!worker.isRunning());

        const IoAutoTestThread::Cells first = {cell(QStringLiteral("DO0"), Io::Digital, Io::Standard, false, 0)};
        const IoAutoTestThread::Cells second = {cell(QStringLiteral("DO1"), Io::Digital, Io::Standard, false, 1)};
        worker.startPlcTest(first, master, 3000);
        worker.startPlcTest(second, master, 3000);
        QVERIFY(worker.isRunning());
        worker.stop();
        QVERIFY(!worker.isRunning());
        QVERIFY(rig->wiring->outputWrites(*rig->master) <= 2);
        QVERIFY(!rig->wiring->digitalOutput(*rig->master, IoGroup::StandardDigital, 1));
        QCOMPARE(second.first()->getStatus(), kNoTest);

        worker.startPlcTest(second, master, 3000);
        QVERIFY(waitForRun(worker, progress, progress.values.size() + 1));
        QCOMPARE(second.first()->getStatus(), kPass);
    }

    void emptyRunEmitsNothing()
    {
        IoAutoTestThread worker;
        QueuedInts progress(&worker, &IoAutoTestThread::sigProgressChanged);
        worker.startRobotTest({}, nullptr, nullptr, 100);
        QTRY_VERIFY(!worker.isRunning());
        QCoreApplication::sendPostedEvents();
        QVERIFY(progress.values.isEmpty());
    }

    // Every output call fails: the failure is logged on the worker's
    // thread and each point ends NG after its time-out.
    void robotNotConnected()
    {
        ThreadLog log;
        auto master = std::make_shared<Relmo>();
        IoAutoTestThread worker;
        QueuedInts progress(&worker, &IoAutoTestThread::sigProgressChanged);
        const IoAutoTestThread::Cells cells = {cell(QStringLiteral("DO0"), Io::Digital, Io::Standard, false, 0),
                                               cell(QStringLiteral("AO0"), Io::Analog, Io::Standard, false, 0)};
        worker.startPlcTest(cells, master, 100);
        QVERIFY(waitForRun(worker, progress, 2));
        QCOMPARE(statuses(cells), (QList<int>{kNg, kNg}));
        int failures = 0;
        for (const auto& line : log.lines()) {
            failures += line.type == QtDebugMsg && line.thread == QLatin1String("IoAutoTestThread") &&
                        line.text.contains(QLatin1String("No candidate robot names"));
        }
        QCOMPARE(failures, 2);
        QCOMPARE(log.count(QStringLiteral("IoAutoTestThread started")), 1);
    }

    // Analog checks: strictly within the deviation of the target level,
    // the voltage or current deviation by signal type, none for another type.
    void analogChecks()
    {
        auto rig = ioRig(24);
        rig->wiring->setStuckValue(*rig->master, 0, 9.5);
        rig->wiring->setStuckValue(*rig->master, 1, 5.25);
        auto master = ioRelmo(*rig->master);
        QVERIFY(master);
        QTRY_COMPARE(master->getRealTimeState()->getStandardAnalogInput(0), 9.5);
        QTRY_COMPARE(master->getRealTimeState()->getStandardAnalogInput(1), 5.25);
        ThreadLog log;
        IoAutoTestThread worker;
        const auto voltage0 = std::make_shared<Io>(QStringLiteral("AI0"), Io::Analog, Io::Standard, true, 0, 1);
        const auto current0 = std::make_shared<Io>(QStringLiteral("AI0"), Io::Analog, Io::Standard, true, 0, 2);
        const auto voltage1 = std::make_shared<Io>(QStringLiteral("AI1"), Io::Analog, Io::Standard, true, 1, 1);
        const auto other = std::make_shared<Io>(QStringLiteral("AI1"), Io::Analog, Io::Standard, true, 1, 3);
        const auto tool = std::make_shared<Io>(QStringLiteral("TAI0"), Io::Analog, Io::Tool, true, 0, 1);

        worker.setVoltageDeviation(0.5);
        worker.setCurrentDeviation(0.75);
        QVERIFY(!worker.checkIoValue(master, voltage0, true)); // |9.5 - 9| is not below 0.5
        QVERIFY(worker.checkIoValue(master, current0, true));
        QVERIFY(!worker.checkIoValue(master, current0, false));
        QVERIFY(worker.checkIoValue(master, voltage1, false));
        worker.setVoltageDeviation(0.25);
        QVERIFY(!worker.checkIoValue(master, voltage1, false)); // |5.25 - 5| is not below 0.25
        worker.setCurrentDeviation(0.0);
        QVERIFY(!worker.checkIoValue(master, current0, true));
        QVERIFY(!worker.checkIoValue(master, other, false));
        QCOMPARE(log.count(QStringLiteral("Unkown type error.")), 1);
        QVERIFY(!worker.checkIoValue(master, tool, false)); // tool inputs read 0.0
        QVERIFY(!worker.checkIoValue(nullptr, voltage0, true));
        QVERIFY(!worker.checkIoValue(master, nullptr, true));
    }

    // Destroying the worker in the middle of a run ends the run first; the
    // point in hand gets no status.
    void destroyedDuringRun()
    {
        auto rig = ioRig(25);
        rig->wiring->setStuckBit(*rig->master, IoGroup::StandardDigital, 0, false);
        auto master = ioRelmo(*rig->master);
        QVERIFY(master);
        const IoAutoTestThread::Cells cells = {cell(QStringLiteral("DO0"), Io::Digital, Io::Standard, false, 0)};
        auto worker = std::make_unique<IoAutoTestThread>();
        worker->startPlcTest(cells, master, 60000);
        QVERIFY(waitForWrites(*rig, *rig->master, 1));
        QElapsedTimer timer;
        timer.start();
        worker.reset();
        QVERIFY2(timer.elapsed() < 30000, "the run was not cut short");
        QCoreApplication::sendPostedEvents();
        QCOMPARE(cells.first()->getStatus(), kNoTest);
    }
};

QTEST_MAIN(IoWorkerTest)
#include "io_worker_test.moc"
