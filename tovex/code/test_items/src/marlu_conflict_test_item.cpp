/*
 * Derives a verdict from two other items instead of from the robot: one pass between them is a
 * pass, two are a warning and none is a fault. Both pointers have to be set and both items
 * finished before `test` runs, since it reads their statuses once and does not wait. The verdict
 * reaches the widgets through the queued status signal, whose slot redraws the status and the
 * tips.
 */
#include "marlu_conflict_test_item.h"

#include <QDebug>
#include <QMutexLocker>

#include "test_item_frame.h"
#include "ui_marlu_conflict_test_item.h"

namespace kovo {
namespace tovex {

namespace {

// Base 16 without a prefix; a null pointer gives "0", which tells in the fault text which item is
// absent.
QString hex(const void* pointer)
{
    return QString::number(quintptr(pointer), 16);
}

} // namespace

MarluConflictTestItem::MarluConflictTestItem(int id, QWidget* parent)
    : TestItemInterface(id, parent), ui(new Ui::MarluConflictTestItem)
{
    ui->setupUi(this);
    setName(tr("WiredMarlu and WebMarlu do not conflict"));
    setTitle(tr("Marlu do not conflict"));
    init();
}

MarluConflictTestItem::~MarluConflictTestItem()
{
    delete ui;
}

void MarluConflictTestItem::init()
{
    // Queued, because the status changes on the exam thread while widgets may only be touched on
    // the GUI thread.
    connect(this, &TestItemInterface::sigStatusChanged, this, &MarluConflictTestItem::onStatusChanged,
            Qt::QueuedConnection);
    reset();
    updateUi();
    TestItemFrame::showHeader(this, ui->lbl_title, ui->frm_status, ui->lbl_status);
}

void MarluConflictTestItem::reset()
{
    TestItemFrame::reset(this, {mutex_, tips_});
}

void MarluConflictTestItem::updateUi()
{
    QMutexLocker locker(&mutex_);
    TestItemFrame::showTips(ui->frm_tips, ui->lbl_tips, tips_);
}

void MarluConflictTestItem::onStatusChanged(TestStatus old_status, TestStatus new_status)
{
    Q_UNUSED(old_status)
    TestItemFrame::showStatus(ui->frm_status, ui->lbl_status, new_status);
    updateUi();
}

void MarluConflictTestItem::fault(const QString& msg)
{
    TestItemFrame::conclude(this, NG, QtWarningMsg, msg, tr("Tips: ") + msg, {mutex_, tips_});
}

void MarluConflictTestItem::warning(const QString& msg)
{
    TestItemFrame::conclude(this, Warning, QtDebugMsg, msg, tr("Tips: ") + msg, {mutex_, tips_});
}

void MarluConflictTestItem::success()
{
    TestItemFrame::pass(this);
}

void MarluConflictTestItem::clearResults()
{
    reset();
}

TestItemInterface::TestStatus MarluConflictTestItem::test(std::shared_ptr<zorv_sdk::Relmo> relmo)
{
    Q_UNUSED(relmo)
    qDebug() << "Start test:" << id() << name();
    reset();
    setStatus(Testing);

    if (!wired_marlu_test_item_ || !web_marlu_test_item_) {
        fault(tr("Failed to obtain WiredMarlu or WebMarlu test items.") +
              QStringLiteral("wired_marlu_test_item_ = %1, web_marlu_test_item_ = %2")
                  .arg(hex(wired_marlu_test_item_), hex(web_marlu_test_item_)));
        return status();
    }
    // Only PassTest counts: an item that warned, failed or never ran is taken as not running.
    // Wired at NG and web at PassTest give false and true, hence a pass.
    const bool wired = wired_marlu_test_item_->status() == PassTest;
    const bool web = web_marlu_test_item_->status() == PassTest;
    if (wired && web) {
        warning(tr("WiredMarlu and WebMarlu run simultaneously."));
    } else if (wired || web) {
        success();
    } else {
        fault(tr("Neither WiredMarlu nor WebMarlu is running."));
    }
    return status();
}

} // namespace tovex
} // namespace kovo
