#pragma once

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QMovie;
class QScrollBar;

namespace kovo {
namespace tovex {

class UploadData;

// One exam report of the report page. Two entries are the same report when
// their paths are equal.
struct ReportData
{
    static constexpr int kUploaded = 1;
    static constexpr int kNotUploaded = 2;

    QString filePath;
    int uploadStatus = kNotUploaded;
    int taskId = -1;    // upload task under way, -1 none
    int retryCount = 0; // starts of the current upload run

    bool operator==(const ReportData& other) const
    {
        return filePath == other.filePath && uploadStatus == other.uploadStatus && taskId == other.taskId &&
               retryCount == other.retryCount;
    }
};

// A report file: name beginning "re", path ending ".txt" (both
// case-sensitive), readable, first line "TOVEX-REPORT" (surrounding blanks
// ignored).
bool isReportFile(const QString& path);
// -1 not a report file, 1 robot ("re_rob_"), 2 control box ("re_box_"), 0 other.
int getReportType(const QString& path);

// A table widget that leaves wheel events to the widget around it.
class TableWidget : public QTableWidget
{
    Q_OBJECT

public:
    using QTableWidget::QTableWidget;

protected:
    void wheelEvent(QWheelEvent* event) override;
};

// The report list of the report page. Holds every report but fills only the
// rows that fit its height; its own scroll bar moves through the list. The
// upload state comes from a listing of the drive folder.
class LazyTableWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 40;
    static constexpr int kMaxReports = 1000;

    LazyTableWidget(std::shared_ptr<UploadData> uploader, QWidget* parent = nullptr);
    ~LazyTableWidget() override;

    // Replaces the list (entries in page order) and refreshes when visible.
    void setReports(const QList<ReportData>& reports);
    // A copy of the list, taken under the lock.
    QList<ReportData> reports() const;
    // A copy of the entry for `path`; a missing one is first appended
    // (the oldest entry goes when the list holds kMaxReports).
    ReportData getReportData(const QString& path);
    // A copy of the entry for `path`, or none; the list stays as it is.
    std::optional<ReportData> findReportData(const QString& path) const;
    // Writes `data` over the entry with the same path; false when there is
    // none (the list changed meanwhile).
    bool updateReportData(const ReportData& data);

    void setStatusFilter(int filter);
    void setTypeFilter(int filter);

    // Starts a drive listing unless one is pending or the list is empty.
    void updateUploadedFilenames();
    bool isListingPending() const { return pendingListing_ != -1; }

    void refreshIfVisible();

    TableWidget* table() const { return table_; }
    QScrollBar* scrollBar() const { return scrollBar_; }
    int visibleRows() const { return visibleRows_; }

public slots:
    void onUploadedFilenamesFinished(QStringList uploaded_filenames);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool passes(const ReportData& report) const;
    void refresh();
    void filter();
    void updateScrollBar();
    void fillRows();
    void fillRow(int row, const ReportData& report);
    void setLoading(bool loading);
    // The first position of `path` in reports_, or -1; the lock is held.
    int positionOf(const QString& path) const;
    void onSelectionChanged();

    TableWidget* table_;
    QScrollBar* scrollBar_;
    QLabel* loadingLabel_;
    QMovie* movie_;
    std::shared_ptr<UploadData> uploader_;
    int visibleRows_ = 0;
    mutable QMutex lock_;
    QList<ReportData> reports_;
    QList<int> filtered_; // positions in reports_
    // Path of each report: its first position in reports_, so that finding
    // an entry costs the same however long the list is. Built at the first
    // look after the list changed.
    mutable QHash<QString, int> positions_;
    mutable bool indexed_ = false;
    // The selection belongs to a report, not to a row: the rows are refilled
    // as the list scrolls or changes.
    QString selectedPath_;
    bool filling_ = false;
    int statusFilter_ = 0;
    int typeFilter_ = 0;
    int pendingListing_ = -1;
};

} // namespace tovex
} // namespace kovo

Q_DECLARE_METATYPE(kovo::tovex::ReportData)
