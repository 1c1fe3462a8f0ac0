/*
 * Checks whether the controller takes its robot type from a forced setting, using up to two custom
 * parameters. A source other than "CONFIG" passes; with "CONFIG" the hardware interface version
 * decides between a fault and a warning. `test` settles the verdict through `fault`, `warning` or
 * `success`, and the queued status signal then has the GUI thread redraw the status and the tips,
 * which `mutex_` guards.
 */
#include "robot_type_test_item.h"

#include <QDebug>
#include <QMutexLocker>

#include "relmo/relmo.h"
#include "test_item_frame.h"
#include "ui_robot_type_test_item.h"
#include "zorv_sdk/common/zorv_exception.h"

namespace kovo {
namespace tovex {

using common_interface::ZorvException;

RobotTypeTestItem::RobotTypeTestItem(int id, QWidget* parent)
    : TestItemInterface(id, parent), ui(new Ui::RobotTypeTestItem)
{
    ui->setupUi(this);
    setName(tr("Forces the validation of the specified robot type"));
    setTitle(tr("Robot type"));
    init();
}

RobotTypeTestItem::~RobotTypeTestItem()
{
    delete ui;
}

void RobotTypeTestItem::init()
{
    // Connected before the first reset and queued, so that status changes made on the exam thread
    // touch the widgets on the GUI thread only.
    connect(this, &TestItemInterface::sigStatusChanged, this, &RobotTypeTestItem::onStatusChanged,
            Qt::QueuedConnection);
    reset();
    updateUi();
    TestItemFrame::showHeader(this, ui->lbl_title, ui->frm_status, ui->lbl_status);
}

void RobotTypeTestItem::reset()
{
    TestItemFrame::reset(this, {mutex_, tips_});
}

void RobotTypeTestItem::updateUi()
{
    QMutexLocker locker(&mutex_);
    TestItemFrame::showTips(ui->frm_tips, ui->lbl_tips, tips_);
}

void RobotTypeTestItem::onStatusChanged(TestStatus old_status, TestStatus new_status)
{
    Q_UNUSED(old_status)
    TestItemFrame::showStatus(ui->frm_status, ui->lbl_status, new_status);
    updateUi();
}

void RobotTypeTestItem::fault(const QString& msg)
{
    TestItemFrame::conclude(this, NG, QtDebugMsg, msg, tr("Tips:") + QLatin1Char(' ') + msg, {mutex_, tips_});
}

void RobotTypeTestItem::warning(const QString& msg)
{
    TestItemFrame::conclude(this, Warning, QtDebugMsg, msg, tr("Tips:") + QLatin1Char(' ') + msg, {mutex_, tips_});
}

void RobotTypeTestItem::success()
{
    // Hands over the tips and their mutex as well, as `fault` and `warning` do, since this pass
    // comes with a text.
    TestItemFrame::pass(this, tr("The robot type is not mandatory."), {mutex_, tips_});
}

void RobotTypeTestItem::clearResults()
{
    reset();
}

TestItemInterface::TestStatus RobotTypeTestItem::test(std::shared_ptr<zorv_sdk::Relmo> relmo)
{
    qDebug() << "Start test:" << id() << name();
    reset();
    setStatus(Testing);
    try {
        if (!relmo->hasLogined()) {
            fault(tr("Robot login failed."));
            return status();
        }
        const QString source = TestItemFrame::customParameter(relmo, "robot_type_source");
        qDebug().noquote() << "get_control_robot_type_source:" << source;
        // The match is exact and case-sensitive: "config" or an empty value takes the passing
        // branch.
        if (source == QLatin1String("CONFIG")) {
            // Asked for only once the type is known to be forced. "CONFIG" with "ROBOT_DRIVER" is
            // a fault, "CONFIG" with another version a warning.
            if (TestItemFrame::customParameter(relmo, "hardware_interface_version") == QLatin1String("ROBOT_DRIVER")) {
                fault(tr("The new protocol cannot mandate a robot type!"));
            } else {
                warning(tr("The old protocol robot and specifies the type of robot!"));
            }
        } else {
            success();
        }
    } catch (const ZorvException& e) {
        // A ZorvException from the login check or a parameter read ends in NG, with its message as
        // the tip.
        fault(QString::fromUtf8(e.what()));
    }
    return status();
}

} // namespace tovex
} // namespace kovo
