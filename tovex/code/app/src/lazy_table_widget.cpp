/*
 * Shows a long list of reports through a table that holds one page of rows at a time. `reports_`
 * is the full list, `filtered_` holds the positions that pass the filters, and the scroll bar's
 * value is the offset into `filtered_` where the page begins. refresh() filters, sets the scroll
 * range and fills the rows; scrolling repeats just the last stage. `lock_` guards the lists and
 * the path index and is not recursive, so it is released before a refresh. Upload states arrive
 * later, when a listing requested from the uploader has finished.
 */
#include "lazy_table_widget.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMovie>
#include <QMutexLocker>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTextStream>
#include <QWheelEvent>

#include "skin.h"
#include "upload_data.h"
#include "utils.h"

namespace kovo {
namespace tovex {

namespace {

constexpr int kColumnName = 0;
constexpr int kColumnStatus = 1;
constexpr int kColumnAction = 2;

} // namespace

// The name and the ending are checked first because they need no file access, so a file that fails
// them is never opened.
bool isReportFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.fileName().startsWith(QLatin1String("re")) || !path.endsWith(QLatin1String(".txt"))) {
        return false;
    }
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return false;
    }
    QTextStream in(&file);
    return in.readLine().trimmed() == QLatin1String("TOVEX-REPORT");
}

// The name alone does not decide: a file called re_rob_1.txt with another first line gives -1, not
// 1. Each call with a fitting name therefore reads from the file.
int getReportType(const QString& path)
{
    if (!isReportFile(path)) {
        return -1;
    }
    const QString name = QFileInfo(path).fileName();
    if (name.startsWith(QLatin1String("re_rob_"))) {
        return 1;
    }
    if (name.startsWith(QLatin1String("re_box_"))) {
        return 2;
    }
    return 0;
}

void TableWidget::wheelEvent(QWheelEvent* event)
{
    // An ignored event goes on to the parent, where LazyTableWidget::wheelEvent() turns it into a
    // page step.
    event->ignore();
}

LazyTableWidget::LazyTableWidget(std::shared_ptr<UploadData> uploader, QWidget* parent)
    : QWidget(parent),
      table_(new TableWidget(this)),
      scrollBar_(new QScrollBar(Qt::Vertical, this)),
      loadingLabel_(new QLabel(table_)),
      movie_(new QMovie(QStringLiteral("img:refresh.gif"), QByteArray(), loadingLabel_)),
      uploader_(std::move(uploader))
{
    qRegisterMetaType<ReportData>("kovo::tovex::ReportData");

    table_->setObjectName(QStringLiteral("tbw_reports"));
    table_->setColumnCount(3);
    table_->setHorizontalHeaderLabels({tr("Report name"), tr("Uoload status"), tr("Action")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setAlternatingRowColors(true);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setShowGrid(false);
    table_->verticalHeader()->setVisible(false);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The table holds a single page, so its own bar could not reach the rest; scrollBar_ counts
    // filtered reports instead.
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->verticalHeader()->setDefaultSectionSize(kRowHeight);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(table_);
    layout->addWidget(scrollBar_);
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int) { fillRows(); });
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &LazyTableWidget::onSelectionChanged);

    loadingLabel_->setFixedSize(70, 70);
    loadingLabel_->setScaledContents(true);
    loadingLabel_->setMovie(movie_);
    loadingLabel_->hide();
    auto* overlay = new QHBoxLayout(table_);
    overlay->addWidget(loadingLabel_, 0, Qt::AlignCenter);

    if (uploader_) {
        // Queued, so that the answer is handled after updateUploadedFilenames() has stored its
        // number, even if the uploader emits during the call. Handled directly, the reset to -1
        // would then be overwritten and the listing would seem pending for good.
        connect(uploader_.get(), &UploadData::sigUploadedFilenamesFinished, this,
                &LazyTableWidget::onUploadedFilenamesFinished, Qt::QueuedConnection);
    }
}

LazyTableWidget::~LazyTableWidget()
{
    qDebug() << "kovo::tovex::LazyTableWidget::~LazyTableWidget";
}

void LazyTableWidget::setReports(const QList<ReportData>& reports)
{
    {
        QMutexLocker locker(&lock_);
        // A list that still shares its data with `reports_`, such as an unchanged result of
        // reports(), has the same entries, so the path index stays valid.
        if (!reports_.isSharedWith(reports)) {
            reports_ = reports;
            indexed_ = false;
        }
    }
    // Called outside the lock, because filter() takes it again.
    refreshIfVisible();
}

QList<ReportData> LazyTableWidget::reports() const
{
    QMutexLocker locker(&lock_);
    // Shared until one side changes: a writer copies the list then, under
    // the lock.
    return reports_;
}

ReportData LazyTableWidget::getReportData(const QString& path)
{
    {
        QMutexLocker locker(&lock_);
        const int found = positionOf(path);
        if (found != -1) {
            return reports_.at(found);
        }
        // At the cap the first entry makes room and the others move down by one: a path found at 5
        // is now at 4, so the index is dropped and rebuilt at the next look. Below the cap no
        // entry moves, and adding the new path to the index is enough.
        if (reports_.size() >= kMaxReports) {
            reports_.removeFirst();
            indexed_ = false;
        }
        ReportData added;
        added.filePath = path;
        reports_.append(added);
        if (indexed_) {
            positions_.insert(path, reports_.size() - 1);
        }
    }
    refreshIfVisible();
    // Built afresh instead of read back, since the lock is released and the list may have changed.
    ReportData added;
    added.filePath = path;
    return added;
}

std::optional<ReportData> LazyTableWidget::findReportData(const QString& path) const
{
    QMutexLocker locker(&lock_);
    const int found = positionOf(path);
    if (found == -1) {
        return std::nullopt;
    }
    return reports_.at(found);
}

bool LazyTableWidget::updateReportData(const ReportData& data)
{
    QMutexLocker locker(&lock_);
    const int found = positionOf(data.filePath);
    if (found == -1) {
        return false;
    }
    // The path equals the old one, so the index stays right. No refresh is started here; rows on
    // screen keep their earlier copy until the next one.
    reports_[found] = data;
    return true;
}

// Even a lookup may rebuild the index, so const callers need the lock as well. For the paths a, b,
// a the loop inserts a at 2, b at 1 and a again at 0, so a gives 0.
int LazyTableWidget::positionOf(const QString& path) const
{
    if (!indexed_) {
        positions_.clear();
        positions_.reserve(reports_.size());
        // Backwards, so that the first of equal paths stays.
        for (int i = reports_.size() - 1; i >= 0; --i) {
            positions_.insert(reports_.at(i).filePath, i);
        }
        indexed_ = true;
    }
    return positions_.value(path, -1);
}

void LazyTableWidget::setStatusFilter(int filter)
{
    statusFilter_ = filter;
    refreshIfVisible();
}

void LazyTableWidget::setTypeFilter(int filter)
{
    // 0 turns the filter off. Reports of type 0 match no other filter value, so they show only
    // then.
    typeFilter_ = filter;
    refreshIfVisible();
}

void LazyTableWidget::updateUploadedFilenames()
{
    if (pendingListing_ != -1) {
        qDebug() << "Refreshing the report upload status...";
        return;
    }
    {
        QMutexLocker locker(&lock_);
        if (reports_.isEmpty()) {
            qDebug() << "No local files detected. Skipping report upload status refresh.";
            return;
        }
    }
    qDebug() << "kovo::tovex::LazyTableWidget::updateUploadedFilenames";
    // -1 means that no listing was started, which includes having no uploader; the table then
    // stays enabled.
    pendingListing_ = uploader_ ? uploader_->getUploadedFilenames() : -1;
    if (pendingListing_ != -1) {
        setLoading(true);
    }
}

// Reports are matched by file name alone, so equal names in different folders get the same state.
// A report absent from the listing goes back to not uploaded, whatever it was before.
void LazyTableWidget::onUploadedFilenamesFinished(QStringList uploaded_filenames)
{
    {
        const QSet<QString> uploaded(uploaded_filenames.cbegin(), uploaded_filenames.cend());
        QMutexLocker locker(&lock_);
        for (int i = 0; i < reports_.size(); ++i) {
            // This reference points into the list, and the write through reports_[i] below may
            // move a shared list to new storage, so the path is used before it. Without a
            // separator lastIndexOf() gives -1, and the whole path is the name.
            const QString& path = reports_.at(i).filePath;
            // The name after the last separator, as QFileInfo gives it, without its cost per report.
            const int status = uploaded.contains(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1))
                                   ? ReportData::kUploaded
                                   : ReportData::kNotUploaded;
            // Written only where it changes: a list shared with a reader is then copied only when needed.
            if (reports_.at(i).uploadStatus != status) {
                reports_[i].uploadStatus = status;
            }
        }
    }
    setLoading(false);
    refreshIfVisible();
    pendingListing_ = -1;
}

void LazyTableWidget::setLoading(bool loading)
{
    // Disabling the table also blocks the buttons in its rows; the scroll bar is a sibling and
    // stays usable.
    table_->setEnabled(!loading);
    loadingLabel_->setVisible(loading);
    if (loading) {
        movie_->start();
    } else {
        movie_->stop();
    }
}

void LazyTableWidget::refreshIfVisible()
{
    if (isVisible()) {
        refresh();
    }
}

void LazyTableWidget::refresh()
{
    // The order matters: the scroll range needs the new count of filtered reports, and the rows
    // need the offset and `visibleRows_` that follow from it.
    filter();
    updateScrollBar();
    fillRows();
}

bool LazyTableWidget::passes(const ReportData& report) const
{
    // The status is compared first because the type check may open the file; with the type filter
    // at 0 no file is read.
    return (statusFilter_ == 0 || statusFilter_ == report.uploadStatus) &&
           (typeFilter_ == 0 || typeFilter_ == getReportType(report.filePath));
}

void LazyTableWidget::filter()
{
    QMutexLocker locker(&lock_);
    filtered_.clear();
    for (int i = 0; i < reports_.size(); ++i) {
        if (passes(reports_.at(i))) {
            filtered_.append(i);
        }
    }
}

void LazyTableWidget::updateScrollBar()
{
    visibleRows_ = height() / kRowHeight;
    int count = 0;
    {
        // The lock ends before the scroll bar is touched: a new range can clamp the value,
        // valueChanged then calls fillRows() at once, and that takes the lock itself.
        QMutexLocker locker(&lock_);
        count = filtered_.size();
    }
    // This is the largest offset: a height of 400 gives 10 rows, and 25 filtered reports give 15,
    // so the last page covers positions 15 to 24 of `filtered_`.
    const int maximum = count - visibleRows_;
    if (maximum < 1) {
        scrollBar_->setRange(0, 0);
        scrollBar_->hide();
    } else {
        scrollBar_->setRange(0, maximum);
        scrollBar_->setPageStep(visibleRows_);
        scrollBar_->show();
    }
}

void LazyTableWidget::fillRows()
{
    QList<ReportData> rows;
    {
        QMutexLocker locker(&lock_);
        for (int i = scrollBar_->value(); i < filtered_.size() && rows.size() < visibleRows_; ++i) {
            const int position = filtered_.at(i);
            // The list may have changed since filter() ran, so a position can lie past the end or
            // lead to a report that no longer passes; such entries are left out.
            if (position < reports_.size() && passes(reports_.at(position))) {
                rows.append(reports_.at(position));
            }
        }
    }
    // The selection calls below emit selectionChanged, and the flag keeps onSelectionChanged()
    // from taking that for the user's choice. Otherwise scrolling the selected report out of view
    // would clear `selectedPath_`, and its highlight would not come back.
    filling_ = true;
    if (table_->rowCount() > visibleRows_ + 1) {
        table_->setRowCount(visibleRows_ + 1);
    }
    table_->setRowCount(visibleRows_ + 1);
    int selectedRow = -1;
    for (int row = 0; row < rows.size(); ++row) {
        fillRow(row, rows.at(row));
        if (!selectedPath_.isEmpty() && rows.at(row).filePath == selectedPath_) {
            selectedRow = row;
        }
    }
    if (rows.size() < table_->rowCount()) {
        table_->setRowCount(rows.size());
    }
    // The selected report keeps its highlight wherever it is shown now, and
    // no other report gets it.
    if (selectedRow != -1) {
        table_->selectRow(selectedRow);
    } else {
        table_->selectionModel()->clear();
    }
    filling_ = false;
}

void LazyTableWidget::onSelectionChanged()
{
    if (filling_) {
        return;
    }
    const QModelIndexList rows = table_->selectionModel()->selectedRows(kColumnAction);
    const QTableWidgetItem* action = rows.isEmpty() ? nullptr : table_->item(rows.first().row(), kColumnAction);
    selectedPath_ = action ? action->data(Qt::UserRole).value<ReportData>().filePath : QString();
}

// Items and cell widgets are made once per row and reused. Whatever depends on the report must be
// set outside the creation blocks, or a reused row would go on showing the previous report.
void LazyTableWidget::fillRow(int row, const ReportData& report)
{
    const QFileInfo info(report.filePath);
    QTableWidgetItem* name = table_->item(row, kColumnName);
    if (!name) {
        name = new QTableWidgetItem;
        name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        table_->setItem(row, kColumnName, name);
    }
    // Keeps the text before the first dot: re_rob_1.2.txt is shown as re_rob_1.
    name->setText(info.fileName().section(QLatin1Char('.'), 0, 0));

    const bool uploaded = report.uploadStatus == ReportData::kUploaded;
    QTableWidgetItem* status = table_->item(row, kColumnStatus);
    if (!status) {
        status = new QTableWidgetItem;
        table_->setItem(row, kColumnStatus, status);
    }
    status->setText(uploaded ? QStringLiteral(" ") : QStringLiteral("  "));
    auto* statusCell = qobject_cast<QFrame*>(table_->cellWidget(row, kColumnStatus));
    if (!statusCell) {
        statusCell = new QFrame;
        auto* layout = new QHBoxLayout(statusCell);
        layout->setSpacing(8);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* icon = new QLabel(statusCell);
        // Later refills find the two labels by their object names, so a name must change in both
        // places together.
        icon->setObjectName(QStringLiteral("lbl_upload_status_icon"));
        icon->setFixedSize(8, 8);
        auto* text = new QLabel(statusCell);
        text->setObjectName(QStringLiteral("lbl_upload_status"));
        layout->addStretch();
        layout->addWidget(icon);
        layout->addWidget(text);
        layout->addStretch();
        table_->setCellWidget(row, kColumnStatus, statusCell);
    }
    Skin::setPropertyPlus("uploaded", uploaded, statusCell->findChild<QLabel*>(QStringLiteral("lbl_upload_status_icon")));
    statusCell->findChild<QLabel*>(QStringLiteral("lbl_upload_status"))
        ->setText(uploaded ? QObject::tr("Already uploaded", "report_upload_status")
                           : QObject::tr("Not uploaded", "report_upload_status"));

    QTableWidgetItem* action = table_->item(row, kColumnAction);
    if (!action) {
        action = new QTableWidgetItem;
        table_->setItem(row, kColumnAction, action);
    }
    // The button handlers and onSelectionChanged() read the report from this item, so it is
    // renewed with each refill.
    action->setData(Qt::UserRole, QVariant::fromValue(report));
    // The handlers are connected once per row; connecting at each refill would make one click run
    // them several times.
    if (!table_->cellWidget(row, kColumnAction)) {
        auto* cell = new QFrame;
        auto* layout = new QHBoxLayout(cell);
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* open = new QPushButton(cell);
        open->setObjectName(QStringLiteral("pbn_open_folder"));
        open->setFixedSize(28, 28);
        auto* remove = new QPushButton(cell);
        remove->setObjectName(QStringLiteral("pbn_delete_report"));
        remove->setFixedSize(28, 28);
        layout->addStretch();
        layout->addWidget(open);
        layout->addStretch();
        layout->addWidget(remove);
        layout->addStretch();
        table_->setCellWidget(row, kColumnAction, cell);
        // The row's item tells which report the row shows at the moment of the click.
        connect(open, &QPushButton::clicked, this, [this, action]() {
            Utils::showInExplorer(action->data(Qt::UserRole).value<ReportData>().filePath);
        });
        connect(remove, &QPushButton::clicked, this, [action]() {
            // Deletes the file alone; the entry stays in `reports_` until the list is changed
            // elsewhere.
            QFile::remove(action->data(Qt::UserRole).value<ReportData>().filePath);
        });
    }
}

void LazyTableWidget::wheelEvent(QWheelEvent* event)
{
    // Moves by a whole page. At value 10 with 10 visible rows and a maximum of 15, a step down
    // aims at 20 and is held at 15.
    const int step = event->angleDelta().y() < 1 ? visibleRows_ : -visibleRows_;
    scrollBar_->setValue(qBound(scrollBar_->minimum(), scrollBar_->value() + step, scrollBar_->maximum()));
    // Accepted at either end of the list too, so the event does not go on to a widget further out.
    event->accept();
}

void LazyTableWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    refreshIfVisible();
}

void LazyTableWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Refreshes asked for while the widget was hidden were skipped by refreshIfVisible(); this one
    // catches up with the list, the filters and the height.
    refresh();
}

} // namespace tovex
} // namespace kovo
