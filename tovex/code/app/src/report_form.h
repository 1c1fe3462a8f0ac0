#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class QFileSystemWatcher;
class QTimer;
class ProgressMessageBox;

namespace Ui {
class ReportForm;
}

namespace kovo {
namespace tovex {

class LazyTableWidget;
struct ReportData;
class UploadData;

// The exam reports in "<working directory>/report" (not its sub-folders),
// whether the drive already holds each, filters, deleting, and uploading
// every report the drive lacks. An upload run shows its progress in a
// progress box over the window and ends when every report has been counted
// as uploaded or failed, or when the run times out.
class ReportForm : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kUploadTimeoutMs = 300000;
    static constexpr int kMaxAttempts = 4;

    explicit ReportForm(QWidget* parent = nullptr);
    ~ReportForm() override;

    LazyTableWidget* table() const { return table_; }
    ProgressMessageBox* progressBox() const { return progressBox_; }
    QTimer* timeoutTimer() const { return timeoutTimer_; }
    UploadData* uploader() const { return uploader_.get(); }
    // "<working directory>/./report"
    static QString reportDir();

public slots:
    void onReportDirectoryChanged(QString filepath);
    void on_cmb_upload_status_currentIndexChanged(int index);
    void on_cmb_test_object_currentIndexChanged(int index);
    void on_pbn_delete_all_clicked();
    void on_pbn_complete_all_clicked();
    void on_pbn_refresh_clicked();
    void onUploadDingDingFinished(int task_id, bool success);

private:
    void initialScan();
    QStringList listFiles() const;
    // Starts uploads of `data` until one starts or its attempts are used
    // up; false when it counts as failed.
    bool startUpload(ReportData& data);
    // Counts the report as failed; `reason`, when given, follows on a line
    // of its own.
    void countFailed(const QString& path, const QString& reason = QString());
    void countUploaded(const QString& path);
    void setProgress();
    void checkCompletion();
    void complete();
    void onUploadTimeout();
    void endRun();
    void showExitButton(bool shown);
    QString countsLine() const;

    Ui::ReportForm* ui_;
    QFileSystemWatcher* watcher_;
    LazyTableWidget* table_ = nullptr;
    ProgressMessageBox* progressBox_ = nullptr;
    QTimer* timeoutTimer_;
    std::shared_ptr<UploadData> uploader_;
    int uploaded_ = 0;
    int failed_ = 0;
    int total_ = 0;
    bool running_ = false;
    // The error of the last task that failed: a failed upload's result
    // comes right after its error.
    QString lastError_;
    // The report of each upload task under way, so that a result finds its
    // entry without searching the list.
    QHash<int, QString> taskPaths_;
};

} // namespace tovex
} // namespace kovo
