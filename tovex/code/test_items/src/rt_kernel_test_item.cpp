/*
 * Asks the controller whether its kernel is real-time and turns the answer into a pass, a warning
 * or an NG. `test` runs from top to bottom, and each of its branches ends in one of `success`,
 * `warning` or `fault`, which store the tips before they set the status. The status change then
 * reaches `onStatusChanged` as a queued call, where the form reads the tips back under `mutex_`.
 */
#include "rt_kernel_test_item.h"

#include <QDebug>
#include <QMutexLocker>

#include "relmo/relmo.h"
#include "test_item_frame.h"
#include "ui_rt_kernel_test_item.h"
#include "zorv_sdk/common/zorv_exception.h"
#include "zorv_sdk/interface/system_info.h"

namespace kovo {
namespace tovex {

using common_interface::ZorvException;

namespace {

constexpr const char* kMinimumVersion = "0.29.5-rc.7";

} // namespace

RTKernelTestItem::RTKernelTestItem(int id, QWidget* parent)
    : TestItemInterface(id, parent), ui(new Ui::RTKernelTestItem)
{
    ui->setupUi(this);
    setName(tr("The system is real-time kernel"));
    setTitle(tr("RT Kernel"));
    init();
}

RTKernelTestItem::~RTKernelTestItem()
{
    delete ui;
}

void RTKernelTestItem::init()
{
    // Queued, so the slot runs from the event loop of the item's own thread although `test` sets
    // the status on another one; widgets must not be touched from there.
    connect(this, &TestItemInterface::sigStatusChanged, this, &RTKernelTestItem::onStatusChanged,
            Qt::QueuedConnection);
    reset();
    updateUi();
    TestItemFrame::showHeader(this, ui->lbl_title, ui->frm_status, ui->lbl_status);
}

void RTKernelTestItem::reset()
{
    TestItemFrame::reset(this, {mutex_, tips_});
}

void RTKernelTestItem::updateUi()
{
    // QMutex is not recursive by default, so no caller may hold `mutex_` when it gets here.
    QMutexLocker locker(&mutex_);
    TestItemFrame::showTips(ui->frm_tips, ui->lbl_tips, tips_);
}

void RTKernelTestItem::onStatusChanged(TestStatus old_status, TestStatus new_status)
{
    Q_UNUSED(old_status)
    TestItemFrame::showStatus(ui->frm_status, ui->lbl_status, new_status);
    updateUi();
}

void RTKernelTestItem::fault(const QString& msg)
{
    TestItemFrame::conclude(this, NG, QtDebugMsg, msg, tr("Tips:") + QLatin1Char(' ') + msg, {mutex_, tips_});
}

void RTKernelTestItem::warning(const QString& msg)
{
    TestItemFrame::conclude(this, Warning, QtDebugMsg, msg, tr("Tips:") + QLatin1Char(' ') + msg, {mutex_, tips_});
}

void RTKernelTestItem::success()
{
    TestItemFrame::pass(this, tr("The system is a real-time kernel."), {mutex_, tips_});
}

void RTKernelTestItem::clearResults()
{
    reset();
}

TestItemInterface::TestStatus RTKernelTestItem::test(std::shared_ptr<zorv_sdk::Relmo> relmo)
{
    qDebug() << "Start test:" << id() << name();
    reset();
    setStatus(Testing);
    try {
        if (!relmo->hasLogined()) {
            fault(tr("Robot login failed."));
            return status();
        }
        const QString version = QString::fromStdString(relmo->getSystemInfo()->getControlSoftwareFullVersion());
        // An empty version does not count as below the minimum, so it passes this gate and the
        // parameter decides. 0.29.5-rc.10 passes too, because 10 and 7 are compared as numbers.
        if (TestItemFrame::isBelow(version, QLatin1String(kMinimumVersion))) {
            warning(tr("The KOVO version does not support this test item. The minimum supported versions are "
                       "0.29.5-rc.7."));
            return status();
        }
        const QString answer = TestItemFrame::customParameter(relmo, "is_rt_kernel");
        if (answer.isEmpty()) {
            warning(tr("The KOVO version does not support this test item. The minimum supported versions are "
                       "0.31.0-alpha.129 and 0.29.2-beta.25."));
        } else if (answer == QLatin1String("true")) {
            // Only the exact text "true" gets here; any other answer that is not empty, "True"
            // included, ends in NG.
            success();
        } else {
            fault(tr("The current system is not a real-time kernel. Please investigate and reinstall the system."));
        }
    } catch (const ZorvException& e) {
        fault(QString::fromUtf8(e.what()));
    }
    return status();
}

} // namespace tovex
} // namespace kovo
