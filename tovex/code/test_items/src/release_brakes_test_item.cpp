/*
 * Asks the controller to start up and then follows the robot mode through two stages,
 * BrakeReleasing and Running, each with its own time limit. `test` ends at the first check or
 * stage that fails; `fault` and `success` settle the verdict, which is read back with `status()`.
 * A queued slot shows the result on the GUI thread, and `mutex_` guards the tips that both threads
 * use.
 */
#include "release_brakes_test_item.h"

#include <QDebug>
#include <QMutexLocker>

#include "relmo/relmo.h"
#include "relmo_helper.h"
#include "test_item_frame.h"
#include "ui_release_brakes_test_item.h"
#include "zorv_sdk/common/zorv_exception.h"
#include "zorv_sdk/interface/robot_manage.h"

namespace kovo {
namespace tovex {

using common_interface::RobotModeType;
using common_interface::ZorvException;

namespace {

// Milliseconds. The second limit starts when the first wait ends: brakes seen releasing after 400
// ms still leave the full 20 s for Running, so the two waits together take about 21 s at most.
constexpr int kBrakeReleasingWaitMs = 1000;
constexpr int kRunningWaitMs = 20000;

} // namespace

ReleaseBrakesTestItem::ReleaseBrakesTestItem(int id, QWidget* parent)
    : TestItemInterface(id, parent), ui(new Ui::ReleaseBrakesTestItem)
{
    ui->setupUi(this);
    setName(tr("Release the brake successfully"));
    setTitle(tr("Release breakes"));
    init();
}

ReleaseBrakesTestItem::~ReleaseBrakesTestItem()
{
    delete ui;
}

void ReleaseBrakesTestItem::init()
{
    connect(this, &TestItemInterface::sigStatusChanged, this, &ReleaseBrakesTestItem::onStatusChanged,
            Qt::QueuedConnection);
    reset();
    updateUi();
    TestItemFrame::showHeader(this, ui->lbl_title, ui->frm_status, ui->lbl_status);
}

void ReleaseBrakesTestItem::reset()
{
    TestItemFrame::reset(this, {mutex_, tips_});
}

void ReleaseBrakesTestItem::updateUi()
{
    // Held until the label is filled, so that the exam thread cannot replace the text while it is
    // being read.
    QMutexLocker locker(&mutex_);
    TestItemFrame::showTips(ui->frm_tips, ui->lbl_tips, tips_);
}

void ReleaseBrakesTestItem::onStatusChanged(TestStatus old_status, TestStatus new_status)
{
    Q_UNUSED(old_status)
    TestItemFrame::showStatus(ui->frm_status, ui->lbl_status, new_status);
    updateUi();
}

void ReleaseBrakesTestItem::fault(const QString& msg)
{
    // Passes the debug level for the log, so several callers in `test` write a warning of their
    // own first.
    TestItemFrame::conclude(this, NG, QtDebugMsg, msg, tr("Tips:") + msg, {mutex_, tips_});
}

void ReleaseBrakesTestItem::success()
{
    TestItemFrame::pass(this);
}

void ReleaseBrakesTestItem::clearResults()
{
    reset();
}

TestItemInterface::TestStatus ReleaseBrakesTestItem::test(std::shared_ptr<zorv_sdk::Relmo> relmo)
{
    qDebug() << "Start test:" << id() << name();
    reset();
    setStatus(Testing);
    try {
        if (!relmo->hasConnected()) {
            qWarning() << "power on robot FAILED: not connected.";
            fault(tr("power on robot FAILED: not connected."));
            return status();
        }
        if (!relmo->hasLogined()) {
            qWarning() << "power on robot FAILED: not login.";
            fault(tr("power on robot FAILED: not login."));
            return status();
        }
        // Zero only lets the run go on; whether the robot really starts is judged by the modes it
        // goes through.
        const int result = relmo->getRobotManage()->startup();
        if (result != 0) {
            qWarning().noquote() << QStringLiteral("Power on error [%1]").arg(result);
            fault(tr("Power on error [%1]").arg(result));
            return status();
        }
        // Waited for first, so that a robot that never begins to release its brakes is failed
        // after a second and not after the long wait for Running.
        if (!RelmoHelper::waitRobotMode(relmo, RobotModeType::BrakeReleasing, kBrakeReleasingWaitMs)) {
            qDebug() << "No BrakeReleasing, startup failed.";
            fault(QStringLiteral("Startup failed."));
            return status();
        }
        if (!RelmoHelper::waitRobotMode(relmo, RobotModeType::Running, kRunningWaitMs)) {
            fault(QStringLiteral("Startup timeout."));
            return status();
        }
        success();
    } catch (const ZorvException& e) {
        fault(QString::fromUtf8(e.what()));
    }
    return status();
}

} // namespace tovex
} // namespace kovo
