#pragma once

#include <QObject>
#include <QVector>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class QThread;

namespace kovo {
namespace zorv_sdk {
class Relmo;
}

namespace tovex {

class Io;
class IoAutoTestCell;

// Runs IO exams on its own thread "IoAutoTestThread", one point after the
// other: drives an output to its "true" level, waits for the matching input
// to show it, drives it back to "false" and waits again; the point passes
// when both levels were seen in time. Outputs are set over RPC, inputs are
// read from the robot's real-time state cache.
//
// Robot-robot: two control boxes wired IO to IO; the master (the sound test
// device) drives its outputs into the slave's inputs and the slave's outputs
// into its own inputs. Robot-PLC: a PLC copies each output of the master back
// to the input of the same kind and number.
//
// Statuses go to the cells on the GUI thread, each before the progress
// signal that counts it. Public operations are for the GUI thread; the
// destructor ends a run in progress (without statuses for the point in hand)
// and joins the thread.
class IoAutoTestThread : public QObject
{
    Q_OBJECT

public:
    using Cells = QVector<std::shared_ptr<IoAutoTestCell>>;

    static constexpr double kTrueLevel = 9.0;  // analog "true", voltage or current alike
    static constexpr double kFalseLevel = 5.0; // analog "false"

    // Returns once the thread's event loop runs. Made without a parent: it
    // moves to its own thread.
    explicit IoAutoTestThread(QObject* parent = nullptr);
    ~IoAutoTestThread() override;

    IoAutoTestThread(const IoAutoTestThread&) = delete;
    IoAutoTestThread& operator=(const IoAutoTestThread&) = delete;

    // Queue one run over a copy of the cells and return at once; runs queued
    // behind another start when it has ended. `timeoutPerIoMs` bounds each of
    // a point's two waits.
    void startRobotTest(Cells cells, std::shared_ptr<zorv_sdk::Relmo> master,
                        std::shared_ptr<zorv_sdk::Relmo> slave, int timeoutPerIoMs);
    void startPlcTest(Cells cells, std::shared_ptr<zorv_sdk::Relmo> master, int timeoutPerIoMs);
    // Ends the runs queued so far: the one in progress stops at its next
    // point, or after the "true" wait of the point in hand; queued ones do
    // not start. Returns when they have ended, serving the calling thread's
    // events meanwhile. Not for the worker's own thread.
    void stop();
    // A run is queued or in progress.
    bool isRunning() const;
    // Largest accepted distance of an analog input from its target level, for
    // voltage (signal type 1) and current (2) points. 0.1 each at the start.
    void setVoltageDeviation(double deviation);
    void setCurrentDeviation(double deviation);

    // Sets the robot's output of the point's kind and index (standard analog,
    // standard or configurable digital) to the level of `value`; other points
    // set nothing. Controller failures are logged, not thrown.
    void setIoValue(std::shared_ptr<zorv_sdk::Relmo> robot, std::shared_ptr<Io> io, bool value);
    // Whether the robot's input of the point's kind and index shows the level
    // of `value`, read from the state cache.
    bool checkIoValue(std::shared_ptr<zorv_sdk::Relmo> robot, std::shared_ptr<Io> io, bool value);

signals:
    // Points finished so far in the current run (1 to N), after each point.
    void sigProgressChanged(int value);

private:
    using Clock = std::chrono::steady_clock;

    // What one run works on; released on the GUI thread when the run ends.
    struct Run
    {
        quint64 ticket = 0;
        bool plc = false;
        Cells cells;
        std::shared_ptr<zorv_sdk::Relmo> master;
        std::shared_ptr<zorv_sdk::Relmo> slave;
        int timeoutPerIoMs = 0;
    };

    // Numbers the run and queues it on the worker thread.
    void post(std::shared_ptr<Run> run);
    void runRobotTest(Run& run);
    void runPlcTest(Run& run);
    // Polls until the reader's input shows the level (true) or the time-out
    // has passed (false); checks before each pause.
    bool waitForLevel(const std::shared_ptr<zorv_sdk::Relmo>& reader, const std::shared_ptr<Io>& io, bool value,
                      int timeoutMs, int pollMs);
    bool abortRequested(quint64 ticket) const;
    void pause(int ms) const;
    void postStatus(const std::shared_ptr<IoAutoTestCell>& cell, int status);
    // Ends a run: its cells and robots go back to the GUI thread, where the
    // last of their holders may release them.
    void finish(Run& run);

    double getAnalogInputValue(const std::shared_ptr<zorv_sdk::Relmo>& robot, const std::shared_ptr<Io>& io);
    bool getDigitalInputValue(const std::shared_ptr<zorv_sdk::Relmo>& robot, const std::shared_ptr<Io>& io);

    std::unique_ptr<QThread> thread;
    // Runs are numbered as they are queued; `running` is true while any
    // queued run has not ended.
    mutable std::mutex runningMutex;
    std::condition_variable runEnded;
    quint64 posted = 0;
    quint64 finished = 0;
    // Runs numbered up to here are to end.
    mutable std::mutex abortMutex;
    quint64 abortUpTo = 0;
    // The worker is going: waits end at their next poll.
    std::atomic<bool> quitting{false};
    std::atomic<double> voltageDeviation{0.1};
    std::atomic<double> currentDeviation{0.1};
};

} // namespace tovex
} // namespace kovo
