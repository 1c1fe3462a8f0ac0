/*
 * Takes the robot from whatever mode it is in through PowerOff to Idle, then fills the attached
 * RobotInfo. `test` runs these steps in order and blocks while it waits; a failed check, a refused
 * power-on or a timeout goes through `fault` and ends the run. The queued status signal brings the
 * verdict to the widgets, with `mutex_` guarding the tips shared by the two threads.
 */
#include "power_on_test_item.h"

#include <QDateTime>
#include <QDebug>
#include <QMutexLocker>

#include <exception>

#include "relmo/relmo.h"
#include "relmo_helper.h"
#include "robot_info.h"
#include "test_item_frame.h"
#include "ui_power_on_test_item.h"
#include "zorv_sdk/interface/robot_config.h"
#include "zorv_sdk/interface/robot_manage.h"

namespace kovo {
namespace tovex {

using common_interface::RobotModeType;

namespace {

// Milliseconds: the robot rests for 5 s before the power-on and then has 30 s to reach Idle.
constexpr int kSettleMs = 5000;
constexpr int kSettlePauseMs = 500;
constexpr int kPowerOnWaitMs = 30000;

// Local time down to the millisecond, so that the start and end lines in the log give the duration
// of a power-on.
QString now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}

} // namespace

PowerOnTestItem::PowerOnTestItem(int id, QWidget* parent) : TestItemInterface(id, parent), ui(new Ui::PowerOnTestItem)
{
    ui->setupUi(this);
    setName(tr("Power on successful"));
    setTitle(tr("Power on"));
    init();
}

PowerOnTestItem::~PowerOnTestItem()
{
    delete ui;
}

void PowerOnTestItem::init()
{
    connect(this, &TestItemInterface::sigStatusChanged, this, &PowerOnTestItem::onStatusChanged,
            Qt::QueuedConnection);
    reset();
    // Called directly, since the queued slot cannot run before control returns to the event loop.
    updateUi();
    TestItemFrame::showHeader(this, ui->lbl_title, ui->frm_status, ui->lbl_status);
}

void PowerOnTestItem::reset()
{
    TestItemFrame::reset(this, {mutex_, tips_});
}

void PowerOnTestItem::updateUi()
{
    QMutexLocker locker(&mutex_);
    TestItemFrame::showTips(ui->frm_tips, ui->lbl_tips, tips_);
}

void PowerOnTestItem::onStatusChanged(TestStatus old_status, TestStatus new_status)
{
    Q_UNUSED(old_status)
    TestItemFrame::showStatus(ui->frm_status, ui->lbl_status, new_status);
    updateUi();
}

void PowerOnTestItem::fault(const QString& msg)
{
    TestItemFrame::conclude(this, NG, QtWarningMsg, msg, tr("Tips: ") + msg, {mutex_, tips_});
}

void PowerOnTestItem::success()
{
    TestItemFrame::pass(this);
}

void PowerOnTestItem::clearResults()
{
    reset();
}

TestItemInterface::TestStatus PowerOnTestItem::test(std::shared_ptr<zorv_sdk::Relmo> relmo)
{
    qDebug() << "Start test:" << id() << name();
    reset();
    setStatus(Testing);
    // What an earlier run read described the robot of an earlier exam: until
    // this run reads the descriptions anew, the later items find none.
    if (RobotInfo* info = TestItemFrame::robotInfo(relmo)) {
        info->clear();
    }
    try {
        if (!relmo->hasConnected()) {
            fault(tr("power on robot FAILED: not connected."));
            return status();
        }
        if (!relmo->hasLogined()) {
            fault(tr("power on robot FAILED: not login."));
            return status();
        }
        // A robot that is already Idle or Running is powered off as well; otherwise the wait for
        // Idle below could be met by an earlier power-on.
        if (relmo->getRealTimeState()->getRobotModeType() != RobotModeType::PowerOff) {
            qDebug() << "RobotModeType is not PowerOff, run powerOffRobot.";
            RelmoHelper::powerOffRobot(relmo);
        }
        // The robot settles before it is powered on, whatever it was in.
        TestItemFrame::waitFor(kSettleMs, [] { return false; }, kSettlePauseMs);
        // The condition given to the wait is always false and tells nothing about a stop, so the
        // stop is asked for here, before anything is powered.
        if (TestItemFrame::stopRequested()) {
            fault(QString()); // the exam is being stopped: no power-on
            return status();
        }

        qDebug().noquote() << "poweron start time:" << now();
        // A non-zero code ends the run at once and is shown in the tip; zero is not yet a pass, as
        // the robot must still reach Idle.
        const int result = relmo->getRobotManage()->poweron();
        if (result != 0) {
            fault(tr("Power on error [%1]").arg(result));
            return status();
        }
        // The outcome is kept in a variable so that the end time is logged on a timeout too.
        const bool idle = RelmoHelper::waitRobotMode(relmo, RobotModeType::Idle, kPowerOnWaitMs);
        qDebug().noquote() << "poweron end time:" << now();
        if (!idle) {
            fault(tr("Power on timeout."));
            return status();
        }

        // A missing description does not fail the power-on: the items that
        // judge against it warn on their own, and the others still examine
        // the robot.
        if (RobotInfo* info = TestItemFrame::robotInfo(relmo)) {
            // A false result is only logged, and the control box description is still tried. An
            // exception from these calls goes to the catch block and ends in a fault.
            const QString robotType = RelmoHelper::getRobotFullType(relmo);
            if (!info->setRobotType(robotType)) {
                qWarning().noquote() << "Robot description file" << robotType + QStringLiteral(".conf")
                                     << "could not be read completely; power-on passes regardless";
            }
            const QString boxType = QString::fromStdString(relmo->getRobotConfig()->getControlBoxType());
            if (!info->setControlboxType(boxType)) {
                qWarning().noquote() << "Control box description file" << boxType + QStringLiteral(".conf")
                                     << "could not be read completely; power-on passes regardless";
            }
        }
        success();
    } catch (const std::exception& e) {
        // Also reached by an exception thrown before `poweron()`; the log then has an end time
        // without a start time.
        qDebug().noquote() << "poweron end time:" << now();
        fault(tr("Power on error") + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
    return status();
}

} // namespace tovex
} // namespace kovo
