/*
 * Runs the blocking robot sequences: power off, disconnect, select and wait for a mode. Power-off
 * and disconnect both go through powerOff, which sends the command and leaves the waiting to
 * waitRobotMode. The waits read the real-time state between slices of event handling and look for
 * a stop request on each round, so slots of the calling thread can run in the middle of a call.
 * SDK failures mostly end as a log line and a false result, but waitRobotMode and getRobotFullType
 * catch nothing themselves.
 */
#include "relmo_helper.h"

#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QThread>

#include <exception>
#include <functional>

#include "relmo/relmo.h"
#include "settings.h"
#include "zorv_sdk/common/zorv_exception.h"

namespace kovo {
namespace tovex {

using common_interface::RobotModeType;
using common_interface::ZorvException;
using zorv_sdk::Relmo;

namespace {

// Only written into the log lines of disconnectRobot.
constexpr int kLoggedPort = 30000;
constexpr int kPowerOffWaitMs = 6000;
// Five passes of 1000 ms make up the longest wait of selectRobot, 5 seconds.
constexpr int kSelectPasses = 5;
constexpr int kSelectPassMs = 1000;
constexpr int kEventSliceMs = 100;

// The owner of this thread wants it to end: waits give up early.
bool stopRequested()
{
    QThread* thread = QThread::currentThread();
    return thread != nullptr && thread->isInterruptionRequested();
}

// One slice of a wait: this thread's pending events, then a short pause so
// that a long wait does not keep a processor busy.
void serveEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, kEventSliceMs);
    QThread::msleep(1);
}

RobotModeType cachedMode(Relmo& relmo)
{
    // Without a state the result is NoController, so callers can compare modes without testing for
    // null.
    const auto state = relmo.getRealTimeState();
    return state ? state->getRobotModeType() : RobotModeType::NoController;
}

enum class PowerOff
{
    Off,
    Failed,
    // Sent and accepted; the wait for PowerOff was cut short by a stop.
    Unconfirmed,
};

// Three results are needed because the callers judge a stopped wait differently: disconnectRobot
// goes on to close the connection, while powerOffRobot reports false.
PowerOff powerOff(const std::shared_ptr<Relmo>& relmo)
{
    if (!relmo) {
        return PowerOff::Failed;
    }
    try {
        if (!relmo->hasConnected()) {
            qWarning() << "power off robot FAILED: not connected.";
            return PowerOff::Failed;
        }
        if (!relmo->hasLogined()) {
            qWarning() << "power off robot FAILED: not login.";
            return PowerOff::Failed;
        }
        // An arm that is already off gets no second command and causes no wait.
        if (cachedMode(*relmo) == RobotModeType::PowerOff) {
            return PowerOff::Off;
        }
        qDebug() << "poweroff start time:" << QDateTime::currentDateTime().toString(Qt::TextDate);
        const int result = relmo->getRobotManage()->poweroff();
        if (result != 0) {
            qWarning().noquote().nospace() << QStringLiteral("Power off error [%1]\n").arg(result);
            return PowerOff::Failed;
        }
        // The command's result only tells that it was accepted; the mode shows when the arm is
        // really off.
        const bool off = RelmoHelper::waitRobotMode(relmo, RobotModeType::PowerOff, kPowerOffWaitMs);
        qDebug() << "poweroff end time:" << QDateTime::currentDateTime().toString(Qt::TextDate)
                 << int(cachedMode(*relmo)) << int(RobotModeType::PowerOff);
        // A stop request counts only when the mode was not reached, so an arm that is off reads as
        // Off even if a stop came in meanwhile.
        return off ? PowerOff::Off : stopRequested() ? PowerOff::Unconfirmed : PowerOff::Failed;
    } catch (const std::exception& e) {
        qCritical() << e.what();
        return PowerOff::Failed;
    }
}

} // namespace

bool RelmoHelper::disconnectRobot(std::shared_ptr<Relmo> relmo)
{
    if (!relmo) {
        return false;
    }
    try {
        // Nothing to close counts as success, so a repeated call does no harm.
        if (!relmo->hasConnected()) {
            return true;
        }
        const QString address = Settings::getIpAddress();
        qInfo().nospace() << "Disconnected from " << address << ":" << kLoggedPort;
        // A stop cuts the wait for PowerOff, not the power-off: the robot
        // goes on to it, and the connection closes as after a confirmed one.
        if (powerOff(relmo) == PowerOff::Failed) {
            return false;
        }
        // This comes after the power-off because powerOff needs an open, logged-in connection to
        // send its command.
        if (relmo->disconnectFromServer() != 0) {
            qWarning().nospace() << "Disconnect from " << address << ":" << kLoggedPort << " FAILED";
            return false;
        }
        return true;
    } catch (const ZorvException& e) {
        qWarning() << e.what();
        return false;
    }
}

bool RelmoHelper::powerOffRobot(std::shared_ptr<Relmo> relmo)
{
    // Unconfirmed becomes false here, since the arm was not seen to be off.
    return powerOff(relmo) == PowerOff::Off;
}

bool RelmoHelper::selectRobot(std::shared_ptr<Relmo> relmo, int index)
{
    if (!relmo) {
        return false;
    }
    // Index -1 is accepted before the connection is checked, so it succeeds even when not
    // connected.
    if (index == -1) {
        return true;
    }
    try {
        if (!relmo->hasConnected()) {
            qWarning() << "Select robot FAILED: not connected.";
            return false;
        }
        if (relmo->selectRobot(index) != 0) {
            return false;
        }
        const auto state = relmo->getRealTimeState();
        if (!state) {
            return true;
        }
        RobotModeType mode = state->getRobotModeType();
        qDebug().nospace() << "get robot state : " << int(mode);
        // Gives the real-time stream time to deliver the first state of the
        // newly selected robot; the selection stands either way.
        for (int pass = 0; pass < kSelectPasses && !stopRequested(); ++pass) {
            if (mode != RobotModeType::Disconnected) {
                break;
            }
            QElapsedTimer timer;
            timer.start();
            // The mode is read again only after the full second, so a state arriving early in a
            // pass is noticed at the end of that pass.
            while (timer.elapsed() < kSelectPassMs && !stopRequested()) {
                serveEvents();
            }
            mode = state->getRobotModeType();
            qDebug().nospace() << "check robot state : " << int(mode);
        }
        return true;
    } catch (const ZorvException& e) {
        qDebug() << e.what();
        return false;
    }
}

bool RelmoHelper::waitRobotMode(std::shared_ptr<Relmo> relmo, RobotModeType mode, int timeout_ms)
{
    QElapsedTimer timer;
    timer.start();
    // With a timeout of 0 the loop is skipped and the single query below decides.
    while (timer.elapsed() < timeout_ms && !stopRequested()) {
        if (cachedMode(*relmo) == mode) {
            return true;
        }
        serveEvents();
    }
    // This query also runs after a stop request or a time-out, so a mode that the real-time state
    // has not shown yet can still give true.
    return relmo->getRobotState()->getRobotModeType() == mode;
}

QString RelmoHelper::getRobotFullType(std::shared_ptr<Relmo> relmo)
{
    const auto state = relmo->getRealTimeState();
    const QString type = state ? QString::fromStdString(state->getRobotType()) : QString();
    const QString subType = state ? QString::fromStdString(state->getRobotSubType()) : QString();
    // Type "A" with sub-type "B" gives "A_B"; without a sub-type it gives "A".
    const QString fullType = subType.isEmpty() ? type : type + QLatin1Char('_') + subType;
    qInfo() << "Robot full type is" << fullType;
    if (!fullType.isEmpty()) {
        return fullType;
    }
    // Calls the SDK directly, because selectRobot of this class returns at once for -1 and would
    // leave the selection as it is.
    relmo->selectRobot(-1);
    qWarning() << tr("Access to robot failed, There are no valid robot models.");
    return QString();
}

} // namespace tovex
} // namespace kovo
