/*
 * Adds each log line as a table row, drops the oldest row once the table is full, and keeps the
 * first two columns as wide as their widest cell. slotWriteLog splits the line and has countRow
 * enter the new cells in a tally of widths per column, from which fitColumns reads the largest. A
 * style change marks the tallies stale, and remeasure rebuilds them before the next line is
 * counted. Separately, scrollHold_ decides whether an inserted row scrolls the table to the
 * bottom.
 */
#include "log_form.h"

#include <QDebug>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidgetItem>
#include <QTimer>

#include "log_manager.h"
#include "ui_log_form.h"

namespace kovo {
namespace tovex {

LogForm::LogForm(QWidget* parent) : QWidget(parent), ui_(new Ui::LogForm), returnTimer_(new QTimer(this))
{
    ui_->setupUi(this);
    LogManager::instance()->setLogForm(this);

    QHeaderView* header = ui_->tbw_record->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignCenter);
    // Columns 0 and 1 are sized by the page (fitColumns).
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    ui_->tbw_record->installEventFilter(this);

    returnTimer_->setInterval(kReturnMs);
    connect(returnTimer_, &QTimer::timeout, this, &LogForm::onReturnTimeout);

    QScrollBar* bar = ui_->tbw_record->verticalScrollBar();
    connect(ui_->tbw_record->model(), &QAbstractItemModel::rowsInserted, this, [this]() {
        if (!scrollHold_) {
            ui_->tbw_record->scrollToBottom();
        }
    });
    connect(bar, &QScrollBar::sliderPressed, this, [this]() { scrollHold_ = true; });
    connect(bar, &QScrollBar::sliderReleased, this, [this, bar]() {
        // Released above the bottom, the hold stays on until onReturnTimeout lifts it; starting a
        // timer that already runs begins its wait anew.
        if (bar->value() < bar->maximum()) {
            returnTimer_->start();
        } else {
            scrollHold_ = false;
        }
    });
}

LogForm::~LogForm()
{
    qDebug() << "kovo::tovex::LogForm::~LogForm";
    delete ui_;
}

bool LogForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui_->tbw_record && event->type() == QEvent::StyleChange && !widthsStale_) {
        // A new skin restyles the table more than once: one pass for all.
        widthsStale_ = true;
        // Queued, so it runs after the current burst of style events; it finds the flag cleared if
        // slotWriteLog has remeasured first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (widthsStale_) {
                    remeasure();
                }
            },
            Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void LogForm::slotWriteLog(QString message, int /*level*/)
{
    QTableWidget* table = ui_->tbw_record;
    // Measured as the header measures: in the table's own style.
    table->ensurePolished();
    // countRow below may subtract the oldest row; measured in the new style, its widths would not
    // match tallies taken in the old one.
    if (widthsStale_) {
        remeasure();
    }
    if (table->rowCount() >= kMaxRows) {
        // Must come before the removal, because countRow measures the cells of the row while they
        // are in the table.
        countRow(0, -1);
        table->removeRow(0);
    }
    // Characters 5 and 29 are separators and are dropped. A line of 20 characters gives a
    // shortened time and an empty text.
    const QString level = message.mid(0, 5);
    const QString time = message.mid(6, 23);
    const QString text = message.mid(30);
    auto* msgItem = new QTableWidgetItem(text);
    msgItem->setToolTip(text);
    const int row = table->rowCount();
    table->insertRow(row);
    table->setItem(row, 0, new QTableWidgetItem(level));
    table->setItem(row, 1, new QTableWidgetItem(time));
    table->setItem(row, 2, msgItem);
    countRow(row, 1);
    fitColumns();
}

void LogForm::countRow(int row, int delta)
{
    QTableWidget* table = ui_->tbw_record;
    for (int column = 0; column < int(widths_.size()); ++column) {
        const int width = table->sizeHintForIndex(table->model()->index(row, column)).width();
        int& cells = widths_[column][width];
        cells += delta;
        // With 40 -> 2, taking out one such cell leaves 40 -> 1 and the next drops the key, so
        // lastKey in fitColumns belongs to a cell still shown.
        if (cells <= 0) {
            widths_[column].remove(width);
        }
    }
}

void LogForm::fitColumns()
{
    QHeaderView* header = ui_->tbw_record->horizontalHeader();
    for (int column = 0; column < int(widths_.size()); ++column) {
        const int contents = widths_[column].isEmpty() ? 0 : widths_[column].lastKey();
        header->resizeSection(column, qMax(contents, header->sectionSizeHint(column)));
    }
}

void LogForm::remeasure()
{
    widthsStale_ = false;
    for (auto& widths : widths_) {
        widths.clear();
    }
    for (int row = 0; row < ui_->tbw_record->rowCount(); ++row) {
        countRow(row, 1);
    }
    fitColumns();
}

void LogForm::onReturnTimeout()
{
    returnTimer_->stop();
    scrollHold_ = false;
    ui_->tbw_record->scrollToBottom();
}

} // namespace tovex
} // namespace kovo
