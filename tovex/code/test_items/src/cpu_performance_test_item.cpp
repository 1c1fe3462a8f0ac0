/*
 * Judges the CPU frequency mode the controller reports: "performance" passes, an empty answer
 * gives a warning and other text gives NG. The software version is read on the way, but only for
 * the log. `test` ends through `fault`, `warning` or `success`, which hand the tips text and its
 * mutex to the shared frame helper; the queued status signal then makes the form show that text.
 */
#include "cpu_performance_test_item.h"

#include <QDebug>
#include <QMutexLocker>

#include "relmo/relmo.h"
#include "test_item_frame.h"
#include "ui_cpu_performance_test_item.h"
#include "zorv_sdk/common/zorv_exception.h"
#include "zorv_sdk/interface/system_info.h"

namespace kovo {
namespace tovex {

using common_interface::ZorvException;

namespace {

// Releases whose controller software is not the newest the item knows of;
// an older one is only noted in the log.
constexpr const char* kNewestReleases[] = {"0.29.5-rc.27", "0.29.6-rc.9", "0.31.0-rc.34", "0.31.1-beta.18",
                                           "0.32.0-alpha.167"};

} // namespace

CpuPerformanceTestItem::CpuPerformanceTestItem(int id, QWidget* parent)
    : TestItemInterface(id, parent), ui(new Ui::CpuPerformanceTestItem)
{
    ui->setupUi(this);
    setName(tr("CPU's scalang-governor configuration is performance"));
    setTitle(tr("Cpu Performance"));
    init();
}

CpuPerformanceTestItem::~CpuPerformanceTestItem()
{
    delete ui;
}

void CpuPerformanceTestItem::init()
{
    // The status is set on the exam thread; the queued connection moves the widget update to the
    // GUI thread.
    connect(this, &TestItemInterface::sigStatusChanged, this, &CpuPerformanceTestItem::onStatusChanged,
            Qt::QueuedConnection);
    // Connected and cleared first, then drawn, so the form starts out without tips.
    reset();
    updateUi();
    TestItemFrame::showHeader(this, ui->lbl_title, ui->frm_status, ui->lbl_status);
}

void CpuPerformanceTestItem::reset()
{
    TestItemFrame::reset(this, {mutex_, tips_});
}

void CpuPerformanceTestItem::updateUi()
{
    // Held while the label is filled, so `test` cannot change the text halfway.
    QMutexLocker locker(&mutex_);
    TestItemFrame::showTips(ui->frm_tips, ui->lbl_tips, tips_);
}

void CpuPerformanceTestItem::onStatusChanged(TestStatus old_status, TestStatus new_status)
{
    Q_UNUSED(old_status)
    TestItemFrame::showStatus(ui->frm_status, ui->lbl_status, new_status);
    updateUi();
}

void CpuPerformanceTestItem::fault(const QString& msg)
{
    TestItemFrame::conclude(this, NG, QtWarningMsg, msg, tr("Tips:") + QLatin1Char(' ') + msg, {mutex_, tips_});
}

void CpuPerformanceTestItem::warning(const QString& msg)
{
    // Differs from `fault` in the status and the log level; the tips have the same form.
    TestItemFrame::conclude(this, Warning, QtDebugMsg, msg, tr("Tips:") + QLatin1Char(' ') + msg, {mutex_, tips_});
}

void CpuPerformanceTestItem::success()
{
    TestItemFrame::pass(this, tr("The CPU's scalang-governor configuration is set to performance."), {mutex_, tips_});
}

void CpuPerformanceTestItem::clearResults()
{
    reset();
}

TestItemInterface::TestStatus CpuPerformanceTestItem::test(std::shared_ptr<zorv_sdk::Relmo> relmo)
{
    qDebug() << "Start test:" << id() << name();
    reset();
    setStatus(Testing);
    try {
        // Without a login the item ends here, before the version and the mode are requested.
        if (!relmo->hasLogined()) {
            fault(tr("Robot not login."));
            return status();
        }
        const QString version = QString::fromStdString(relmo->getSystemInfo()->getControlSoftwareFullVersion());
        qInfo().noquote().nospace() << "kovo::tovex::CpuPerformanceTestItem::test"
                                    << " The KOVO version: " << version;
        // The loop stops at the first release the version is below, so one run logs the advice at
        // most once.
        for (const char* release : kNewestReleases) {
            if (TestItemFrame::isBelow(version, QLatin1String(release))) {
                qWarning() << "The KOVO version need upgrade.";
                break;
            }
        }
        const QString mode = TestItemFrame::customParameter(relmo, "cpu_freq_mode");
        qInfo().noquote().nospace() << "kovo::tovex::CpuPerformanceTestItem::test" << " cpu_freq_mode: " << mode;
        // An empty mode is taken as a controller that does not know the parameter, which is a
        // warning and not NG. The comparison below is exact, so "Performance" with a capital would
        // be NG.
        if (mode.isEmpty()) {
            warning(tr("The KOVO version does not support this cpu_performance test item. The minimum supported "
                       "versions are 0.29.6-rc.27 and 0.31.0-rc.62 and 0.32.0-alpha.252 ."));
        } else if (mode == QLatin1String("performance")) {
            success();
        } else {
            fault(tr("CPU's scalang-governor configuration is not performance. Please initialize the system."));
        }
    } catch (const ZorvException& e) {
        // An SDK error in the version or the mode request ends the item as NG, with the SDK's text
        // as the tip.
        fault(QString::fromUtf8(e.what()));
    }
    return status();
}

} // namespace tovex
} // namespace kovo
