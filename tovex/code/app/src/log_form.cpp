#include "log_form.h"

#include <QDebug>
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
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(2, QHeaderView::Stretch);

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

void LogForm::slotWriteLog(QString message, int /*level*/)
{
    QTableWidget* table = ui_->tbw_record;
    if (table->rowCount() >= kMaxRows) {
        table->removeRow(0);
    }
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
}

void LogForm::onReturnTimeout()
{
    returnTimer_->stop();
    scrollHold_ = false;
    ui_->tbw_record->scrollToBottom();
}

} // namespace tovex
} // namespace kovo
