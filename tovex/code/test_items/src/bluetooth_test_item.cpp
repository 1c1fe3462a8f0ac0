/*
 * Judges whether the Bluetooth service is off, from the "bluetooth_status" text the controller
 * returns. A run clears the last result, sets Testing, then reaches one verdict through fault,
 * warning or success. Status changes are queued to the widget's thread, where onStatusChanged
 * redraws the status and the tips. The tips text is the state both sides share, guarded by the
 * mutex.
 */
#include "bluetooth_test_item.h"

#include <QDebug>
#include <QMutexLocker>

#include "relmo/relmo.h"
#include "test_item_frame.h"
#include "ui_bluetooth_test_item.h"
#include "zorv_sdk/common/zorv_exception.h"

namespace kovo {
namespace tovex {

using common_interface::ZorvException;

BluetoothTestItem::BluetoothTestItem(int id, QWidget* parent)
    : TestItemInterface(id, parent), ui(new Ui::BluetoothTestItem)
{
    ui->setupUi(this);
    setName(tr("The system bluetooth service check"));
    setTitle(tr("Bluetooth service"));
    init();
}

BluetoothTestItem::~BluetoothTestItem()
{
    delete ui;
}

void BluetoothTestItem::init()
{
    // Queued because test runs on the exam thread while widgets may be touched only on the GUI
    // thread. It also keeps the slot from running inside a caller that holds mutex_, which
    // updateUi locks and which is not recursive.
    connect(this, &TestItemInterface::sigStatusChanged, this, &BluetoothTestItem::onStatusChanged,
            Qt::QueuedConnection);
    reset();
    updateUi();
    TestItemFrame::showHeader(this, ui->lbl_title, ui->frm_status, ui->lbl_status);
}

void BluetoothTestItem::reset()
{
    TestItemFrame::reset(this, {mutex_, tips_});
}

void BluetoothTestItem::updateUi()
{
    QMutexLocker locker(&mutex_);
    TestItemFrame::showTips(ui->frm_tips, ui->lbl_tips, tips_);
}

void BluetoothTestItem::onStatusChanged(TestStatus old_status, TestStatus new_status)
{
    Q_UNUSED(old_status)
    TestItemFrame::showStatus(ui->frm_status, ui->lbl_status, new_status);
    updateUi();
}

void BluetoothTestItem::fault(const QString& msg)
{
    TestItemFrame::conclude(this, NG, QtDebugMsg, msg, tr("Tips:") + QLatin1Char(' ') + msg, {mutex_, tips_});
}

// Differs from fault only in the status passed on, which sets a controller that gives no answer
// apart from one with the service running.
void BluetoothTestItem::warning(const QString& msg)
{
    TestItemFrame::conclude(this, Warning, QtDebugMsg, msg, tr("Tips:") + QLatin1Char(' ') + msg, {mutex_, tips_});
}

void BluetoothTestItem::success()
{
    TestItemFrame::pass(this, tr("The system bluetooth service is closed."), {mutex_, tips_});
}

void BluetoothTestItem::clearResults()
{
    reset();
}

// Needs a session that is already logged in; it does not connect by itself. A ZorvException from
// the SDK becomes an NG verdict instead of leaving the method.
TestItemInterface::TestStatus BluetoothTestItem::test(std::shared_ptr<zorv_sdk::Relmo> relmo)
{
    qDebug() << "Start test:" << id() << name();
    reset();
    setStatus(Testing);
    try {
        if (!relmo->hasLogined()) {
            fault(tr("Robot login failed."));
            return status();
        }
        const QString answer = TestItemFrame::customParameter(relmo, "bluetooth_status");
        qInfo().noquote().nospace() << "kovo::tovex::BluetoothTestItem::test" << " bluetooth_status: " << answer;
        // An empty answer is taken as a controller without this parameter. The comparisons are
        // exact: "disable" passes and "enable" fails, while another text such as "Disable" falls
        // to the last branch and fails as a lookup error.
        if (answer.isEmpty()) {
            warning(tr("The KOVO version does not support this bluetooth test item. The minimum supported versions "
                       "are 0.29.6-rc.27 and 0.31.0-rc.62 and 0.32.0-alpha.252 ."));
        } else if (answer == QLatin1String("disable")) {
            success();
        } else if (answer == QLatin1String("enable")) {
            fault(tr("The system bluetooth service is opened. Please close bluetooth service."));
        } else {
            fault(tr("The system bluetooth service lookup command error. Please initialize the system."));
        }
    } catch (const ZorvException& e) {
        fault(QString::fromUtf8(e.what()));
    }
    return status();
}

} // namespace tovex
} // namespace kovo
