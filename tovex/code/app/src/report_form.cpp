/*
 * Keeps a table of report files in step with a folder and runs one batch upload at a time. The
 * batch is started by on_pbn_complete_all_clicked, which handles events itself while it waits and
 * between uploads, so results, folder changes and the timeout can all arrive before it returns.
 * Each result comes back through onUploadDingDingFinished, which counts the report or tries it
 * again. running_ marks a batch in progress, and any step that has let events run must test it
 * again. The batch is complete when uploaded_ plus failed_ equals total_, and each way out goes
 * through endRun.
 */
#include "report_form.h"

#include <QCoreApplication>
#include <algorithm>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemWatcher>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <utility>
#include <vector>

#include "lazy_table_widget.h"
#include "message_box.h"
#include "progress_message_box.h"
#include "skin.h"
#include "ui_report_form.h"
#include "upload_data.h"
#include "utils.h"

namespace kovo {
namespace tovex {

namespace {

// Upper limit for one round of event handling while the drive listing is awaited.
constexpr int kEventRoundMs = 100;
constexpr int kBetweenReportsMs = 10;
constexpr int kRefreshDelayMs = 100;

} // namespace

ReportForm::ReportForm(QWidget* parent)
    : QWidget(parent), ui_(new Ui::ReportForm), watcher_(new QFileSystemWatcher(this)), timeoutTimer_(new QTimer(this))
{
    ui_->setupUi(this);

    uploader_ = std::make_shared<UploadData>();
    progressBox_ = new ProgressMessageBox(parent ? parent->window() : nullptr);
    timeoutTimer_->setSingleShot(true);
    timeoutTimer_->setInterval(kUploadTimeoutMs);
    connect(timeoutTimer_, &QTimer::timeout, progressBox_, [this]() { onUploadTimeout(); });

    // The table and the page share one uploader.
    table_ = new LazyTableWidget(uploader_, this);
    table_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ui_->vly_report_form->addWidget(table_);

    // Queued, so a result is not handled inside uploadDingDing itself: startUpload first gets to
    // store the path of the task, without which the result could not be matched to a report.
    connect(uploader_.get(), &UploadData::sigUploadDingDingFinished, this, &ReportForm::onUploadDingDingFinished,
            Qt::QueuedConnection);
    // A failed task's error is sent right before its result: queued alike,
    // it reaches the page just before that result.
    connect(
        uploader_.get(), &UploadData::sigUploadError, this, [this](const QString& error) { lastError_ = error; },
        Qt::QueuedConnection);

    watcher_->addPath(reportDir());
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &ReportForm::onReportDirectoryChanged);

    // Runs once the event loop is reached, after the constructor has finished.
    QTimer::singleShot(0, this, [this]() { initialScan(); });

    Skin::setPropertyPlus("qproperty", QStringLiteral("pbn_8"), ui_->pbn_delete_all);
    Skin::setPropertyPlus("qproperty", QStringLiteral("pbn_6"), ui_->pbn_complete_all);
}

ReportForm::~ReportForm()
{
    qDebug() << "kovo::tovex::ReportForm::~ReportForm";
    delete ui_;
}

QString ReportForm::reportDir()
{
    return Utils::getCurrentPath() + QStringLiteral("/./report");
}

QStringList ReportForm::listFiles() const
{
    const QDir dir(reportDir());
    QStringList paths;
    const QFileInfoList files =
        dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& info : files) {
        paths << info.absoluteFilePath();
    }
    return paths;
}

void ReportForm::initialScan()
{
    QList<ReportData> reports;
    for (const QString& path : listFiles()) {
        if (isReportFile(path)) {
            ReportData data;
            data.filePath = path;
            reports << data;
        }
    }
    table_->setReports(reports);
    table_->updateUploadedFilenames();
}

void ReportForm::onReportDirectoryChanged(QString /*filepath*/)
{
    // Only the new files need the folder's order, so the folder is read
    // unsorted and just they are sorted.
    // Each file of the folder, and whether an entry of the list has it.
    const QString folder = QDir(reportDir()).absolutePath() + QLatin1Char('/');
    // Entries are matched by exact string, so the keys use the cleaned absolute folder path;
    // reportDir holds a "/./" that absolutePath removes.
    QHash<QString, bool> present;
    for (QDirIterator it(reportDir(), QDir::Files | QDir::NoDotAndDotDot); it.hasNext();) {
        it.next();
        present.insert(folder + it.fileName(), false);
    }
    const QList<ReportData> current = table_->reports();
    QList<ReportData> updated;
    updated.reserve(present.size());
    // Entries whose file still exists are carried over whole, so their upload status, task id and
    // retry count survive a folder change during a batch.
    for (const ReportData& report : current) {
        const auto file = present.find(report.filePath);
        if (file != present.end()) {
            *file = true;
            updated << report;
        }
    }
    // By name, case ignored, as the folder lists them; the folder part is
    // the same for all.
    std::vector<std::pair<QString, QString>> added;
    for (auto file = present.cbegin(); file != present.cend(); ++file) {
        if (!*file) {
            added.emplace_back(file.key().toLower(), file.key());
        }
    }
    // The hash yields its files in arbitrary order. Pairs compare by lowered path first and by
    // real path on a tie. With B and D listed and D, a and C in the folder, the new list is D, a,
    // C: B is dropped, D stays in front, and the new ones follow in order.
    std::sort(added.begin(), added.end());
    for (const auto& file : added) {
        ReportData data;
        data.filePath = file.second;
        updated << data;
    }
    table_->setReports(updated);
}

void ReportForm::on_cmb_upload_status_currentIndexChanged(int index)
{
    // The row of the combo box is passed on as the filter value, so its entries must stay in the
    // order setStatusFilter expects.
    table_->setStatusFilter(index);
}

void ReportForm::on_cmb_test_object_currentIndexChanged(int index)
{
    table_->setTypeFilter(index);
}

void ReportForm::on_pbn_refresh_clicked()
{
    table_->updateUploadedFilenames();
}

void ReportForm::on_pbn_delete_all_clicked()
{
    const QList<ReportData> current = table_->reports();
    const int uploaded = static_cast<int>(std::count_if(current.begin(), current.end(), [](const ReportData& r) {
        return r.uploadStatus == ReportData::kUploaded;
    }));
    if (uploaded == 0) {
        return;
    }
    // "Uploaded" means only that the drive holds a file of the same name.
    const QMessageBox::StandardButton answer = MessageBox::question(
        this, tr("Confirm"),
        tr("Delete %1 reports whose names are on DingTalk Drive from this computer?").arg(uploaded),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes) {
        return;
    }
    QList<ReportData> kept;
    // Walks the same snapshot that was counted for the question, so the reports chosen here are
    // the ones the user confirmed.
    for (const ReportData& report : current) {
        if (report.uploadStatus == ReportData::kUploaded) {
            QFile::remove(report.filePath);
        } else {
            kept << report;
        }
    }
    table_->setReports(kept);
}

void ReportForm::showExitButton(bool shown)
{
    if (auto* exit = progressBox_->findChild<QPushButton*>(QStringLiteral("pbn_exit"))) {
        exit->setVisible(shown);
    }
}

QString ReportForm::countsLine() const
{
    return (tr("Total") + QStringLiteral(": %1, ") + tr("Uploaded") + QStringLiteral(": %2, ") + tr("Failed") +
            QStringLiteral(": %3."))
        .arg(total_)
        .arg(uploaded_)
        .arg(failed_);
}

void ReportForm::on_pbn_complete_all_clicked()
{
    if (running_) {
        return;
    }
    // Set before any events are handled, because a second click can be delivered by the loops
    // below and must find the batch running.
    running_ = true;
    showExitButton(false);
    progressBox_->start(tr("Complete All Reports Upload"));
    progressBox_->appendDescription(tr("Fetching data from DingTalk Drive"));
    // The run ends by itself at the latest when this fires, whatever the
    // uploader does.
    timeoutTimer_->start();

    // Keeps the window responsive while waiting. If the listing does not finish, the timeout
    // clears running_ and ends the loop.
    while (table_->isListingPending() && running_) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, kEventRoundMs);
        QThread::msleep(0);
    }
    // onUploadTimeout has already reported the end and cleaned up, so nothing is left to do.
    if (!running_) {
        return;
    }

    if (!uploader_->isNetworkAccess()) {
        qWarning() << "Network access fail. Cancel upload.";
        progressBox_->appendDescription(tr("Network access failed. Upload cancelled."));
        progressBox_->slotFailed();
        showExitButton(true);
        endRun();
        return;
    }
    if (!running_) {
        return;
    }
    progressBox_->appendDescription(tr("Upload all missing reports to DingTalk Drive. If there are many reports to "
                                       "upload, this process may take a while. Please be patient."));

    // Only paths are kept, since the table's list may be replaced while events run; each entry is
    // fetched afresh when its turn comes.
    QStringList paths;
    for (const ReportData& report : table_->reports()) {
        if (report.uploadStatus != ReportData::kUploaded) {
            paths << report.filePath;
        }
    }
    uploaded_ = 0;
    failed_ = 0;
    total_ = paths.size();
    if (paths.isEmpty()) {
        progressBox_->appendDescription(countsLine());
        progressBox_->appendDescription(tr("Successfully uploaded all missing reports to DingTalk Drive."));
        progressBox_->slotFinished();
        showExitButton(true);
        endRun();
        QTimer::singleShot(kRefreshDelayMs, table_, &LazyTableWidget::refreshIfVisible);
        return;
    }

    for (const QString& path : paths) {
        if (!running_) {
            return;
        }
        ReportData data = table_->getReportData(path);
        // startUpload adds one per attempt, so the first attempt becomes number 0 and the last,
        // with kMaxAttempts at 4, number 3. Refused starts and failed uploads draw on the same
        // count: after one refusal and one failed upload, two attempts remain.
        data.retryCount = -1;
        const bool started = startUpload(data);
        // Stores the new task id before events are handled again, because a result is accepted
        // only if the entry carries its id.
        table_->updateReportData(data);
        if (!started) {
            countFailed(path);
            checkCompletion();
        }
        // Lets results and the timeout in between two starts, which is why the loop tests running_
        // on each pass.
        QCoreApplication::processEvents(QEventLoop::AllEvents, kBetweenReportsMs);
    }
}

bool ReportForm::startUpload(ReportData& data)
{
    for (;;) {
        if (data.retryCount >= kMaxAttempts - 1) {
            return false;
        }
        data.taskId = uploader_->uploadDingDing(data.filePath);
        ++data.retryCount;
        if (data.taskId != -1) {
            taskPaths_.insert(data.taskId, data.filePath);
            return true;
        }
    }
}

void ReportForm::setProgress()
{
    // Failed reports count as progress too, and the division rounds down: 2 uploaded and 1 failed
    // of 7 give 42. Callers must raise their counter first.
    progressBox_->setProgressValue(total_ > 0 ? (uploaded_ + failed_) * 100 / total_ : 100);
}

void ReportForm::countFailed(const QString& path, const QString& reason)
{
    ++failed_;
    setProgress();
    progressBox_->appendDescription(tr("Upload failed") +
                                    QStringLiteral("(%1/%2): %3").arg(uploaded_ + failed_).arg(total_).arg(path));
    if (!reason.isEmpty()) {
        progressBox_->appendDescription(reason);
    }
}

void ReportForm::countUploaded(const QString& path)
{
    ++uploaded_;
    setProgress();
    progressBox_->appendDescription(tr("Upload complete") +
                                    QStringLiteral("(%1/%2): %3").arg(uploaded_ + failed_).arg(total_).arg(path));
}

void ReportForm::onUploadDingDingFinished(int task_id, bool success)
{
    qDebug() << "UploadData::sigUploadDingDingFinished" << task_id << success << uploaded_;
    // Taken out before the test of running_, so results that arrive after a timeout do not leave
    // their paths behind.
    const QString path = taskPaths_.take(task_id);
    if (!running_) {
        return;
    }
    // The entry that holds the task, unless the list has lost it or it has
    // been replaced since.
    const std::optional<ReportData> found = table_->findReportData(path);
    // If task 7 outlived a timed-out batch and a new one has since stored task 9 for the same
    // file, the late result of 7 does not match and is not counted.
    if (found && found->taskId == task_id) {
        ReportData data = *found;
        if (success) {
            data.uploadStatus = ReportData::kUploaded;
            data.taskId = -1;
            table_->updateReportData(data);
            countUploaded(data.filePath);
        } else {
            // A retry that cannot be started counts the report as failed, so
            // the run still completes.
            const bool started = startUpload(data);
            if (!started) {
                data.taskId = -1;
            }
            table_->updateReportData(data);
            if (!started) {
                countFailed(data.filePath, lastError_);
            }
        }
    }
    checkCompletion();
}

void ReportForm::checkCompletion()
{
    // Reached after failed starts as well as results, since the last report to be counted may be
    // either. The test of running_ keeps a finished batch from completing twice.
    if (running_ && total_ > 0 && uploaded_ + failed_ == total_) {
        complete();
    }
}

void ReportForm::complete()
{
    progressBox_->appendDescription(countsLine());
    if (failed_ == 0) {
        progressBox_->appendDescription(tr("Successfully uploaded all missing reports to DingTalk Drive."));
    }
    // The box is set to finished even when some reports failed; the counts line tells how many.
    progressBox_->slotFinished();
    showExitButton(true);
    endRun();
    QTimer::singleShot(kRefreshDelayMs, table_, &LazyTableWidget::refreshIfVisible);
}

void ReportForm::onUploadTimeout()
{
    if (!running_) {
        return;
    }
    // If the box is no longer visible, the batch ends without a message.
    if (progressBox_->isVisible()) {
        progressBox_->appendDescription(countsLine());
        progressBox_->appendDescription(
            tr("Upload to DingTalk Drive timed out. Please check your network and try uploading again."));
        progressBox_->slotFailed();
        showExitButton(true);
    }
    // Uploads under way are not cancelled here; a result that comes while no batch runs is
    // discarded by onUploadDingDingFinished.
    endRun();
    QTimer::singleShot(kRefreshDelayMs, table_, &LazyTableWidget::refreshIfVisible);
}

void ReportForm::endRun()
{
    // This is also the stop signal for on_pbn_complete_all_clicked, which may be further up the
    // call stack, inside one of its event rounds.
    running_ = false;
    if (timeoutTimer_->isActive()) {
        timeoutTimer_->stop();
    }
}

} // namespace tovex
} // namespace kovo
