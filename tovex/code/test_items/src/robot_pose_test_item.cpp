/*
 * Reads the gravity vector from the configuration of a running robot and passes if it has three
 * components of which at least one is not zero. `test` stores the vector before judging it, so
 * that both the fault details and the widgets can show a rejected value. The exam thread writes
 * the vector and the tips, the GUI thread reads them in `updateUi`, and `mutex_` covers both.
 */
#include "robot_pose_test_item.h"

#include <QDebug>
#include <QMutexLocker>
#include <QStringList>

#include "relmo/relmo.h"
#include "test_item_frame.h"
#include "ui_robot_pose_test_item.h"
#include "zorv_sdk/common/zorv_exception.h"
#include "zorv_sdk/interface/robot_config.h"

namespace kovo {
namespace tovex {

using common_interface::RobotModeType;
using common_interface::ZorvException;

RobotPoseTestItem::RobotPoseTestItem(int id, QWidget* parent)
    : TestItemInterface(id, parent), ui(new Ui::RobotPoseTestItem)
{
    ui->setupUi(this);
    setName(tr("The robot installation posture has been written and conforms to the specification"));
    setTitle(tr("Robot pose"));
    init();
}

RobotPoseTestItem::~RobotPoseTestItem()
{
    delete ui;
}

// Takes no lock itself, so the caller must hold `mutex_`. Components 0, 0 and -9.81 give "{0.00,
// 0.00, -9.81}", an empty vector gives "{}". Rounding is for display only: 0.001 reads as 0.00 but
// counts as not zero in `test`.
QString RobotPoseTestItem::gravityText() const
{
    QStringList parts;
    for (double g : gravity_) {
        parts << QString::number(g, 'f', 2);
    }
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

void RobotPoseTestItem::init()
{
    connect(this, &TestItemInterface::sigStatusChanged, this, &RobotPoseTestItem::onStatusChanged,
            Qt::QueuedConnection);
    reset();
    updateUi();
    TestItemFrame::showHeader(this, ui->lbl_title, ui->frm_status, ui->lbl_status);
}

void RobotPoseTestItem::reset()
{
    // The vector is cleared together with the tips, so that a new run does not show the reading of
    // the last one.
    TestItemFrame::reset(this, {mutex_, tips_}, [this] { gravity_.clear(); });
}

void RobotPoseTestItem::updateUi()
{
    QMutexLocker locker(&mutex_);
    ui->lbl_gravity->setText(gravityText());
    // Hidden while there is no reading, which keeps the bare "{}" off the screen.
    ui->frm_gravity->setVisible(!gravity_.empty());
    TestItemFrame::showTips(ui->frm_tips, ui->lbl_tips, tips_);
}

void RobotPoseTestItem::onStatusChanged(TestStatus old_status, TestStatus new_status)
{
    Q_UNUSED(old_status)
    TestItemFrame::showStatus(ui->frm_status, ui->lbl_status, new_status);
    updateUi();
}

void RobotPoseTestItem::fault(const QString& msg)
{
    // The text is copied in a scope of its own because `conclude` is handed the same mutex, and a
    // default QMutex locked twice by one thread deadlocks.
    QString gravity;
    {
        QMutexLocker locker(&mutex_);
        gravity = gravityText();
    }
    const QString details =
        tr("Tips:") + QLatin1Char(' ') + msg + QStringLiteral("\r\n") + tr("Gravity: %1").arg(gravity);
    TestItemFrame::conclude(this, NG, QtWarningMsg, msg, details, {mutex_, tips_});
}

void RobotPoseTestItem::clearResults()
{
    reset();
}

TestItemInterface::TestStatus RobotPoseTestItem::test(std::shared_ptr<zorv_sdk::Relmo> relmo)
{
    qDebug() << "Start test:" << id() << name();
    reset();
    setStatus(Testing);
    try {
        if (!relmo->hasLogined()) {
            fault(tr("Robot not login."));
            return status();
        }
        if (relmo->getRealTimeState()->getRobotModeType() != RobotModeType::Running) {
            fault(tr("RobotModeType is not Running, cannot get gravity."));
            return status();
        }
        // Read into a local before locking, so that the GUI thread is not held up while the
        // controller answers.
        const std::vector<double> gravity = relmo->getRobotConfig()->getGravity();
        QString text;
        {
            QMutexLocker locker(&mutex_);
            gravity_ = gravity;
            text = gravityText();
        }
        // A component that is not a number counts as not zero.
        const bool written = gravity.size() == 3 && (gravity[0] != 0.0 || gravity[1] != 0.0 || gravity[2] != 0.0);
        // {0, 0} fails on its size, which is tested before any indexing, and {0, 0, 0} on its
        // values; {0, 0, -9.81} passes.
        if (!written) {
            fault(tr("Gravity data is not compliant."));
            return status();
        }
        TestItemFrame::pass(this, tr("Gravity: %1").arg(text));
    } catch (const ZorvException& e) {
        fault(QString::fromUtf8(e.what()));
    }
    return status();
}

} // namespace tovex
} // namespace kovo
