#pragma once

#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QVariant>

class QNetworkAccessManager;
class QProcess;
class QThread;
class QTimer;

namespace kovo {
namespace tovex {

// Runs one program to its end on the thread it was moved to and judges how
// it ended. Started directly with its argument list: no shell in between.
class TaskWorker : public QObject
{
    Q_OBJECT

public:
    // Task type 1: the standard output is a listing whose file names are the
    // result.
    static constexpr int kListingTask = 1;
    static constexpr int kStartTimeoutMs = 30000;

    TaskWorker(int type, const QString& program, const QStringList& arguments, int task_id, int timeout_ms,
               const QProcessEnvironment& environment);
    ~TaskWorker() override;

    // The "fileName" texts of the flat JSON objects in a listing output, in
    // output order.
    static QStringList extractFileNames(const QByteArray& output);

signals:
    void sigTaskStarted(int task_id);
    // Exit code 0 after a normal exit; the result is the listed names (type 1)
    // or an invalid variant.
    void sigTaskFinished(int task_id, QVariant result);
    // Not started, not finished in time, crashed or a non-zero exit code.
    void sigTaskError(int task_id, QString error);

public slots:
    void onRunTask();

private:
    QProcess* process_;
    int type_;
    QString program_;
    QStringList arguments_;
    int task_id_;
    int timeout_ms_;
    QProcessEnvironment environment_;
};

// One thread and one worker per task; ids count from 1 and are never reused.
// Lives on the GUI thread; results arrive there.
class TaskScheduler : public QObject
{
    Q_OBJECT

public:
    explicit TaskScheduler(QObject* parent = nullptr);
    ~TaskScheduler() override;

    // Starts `program` with `arguments` and `environment` on a thread named
    // "TaskThread_<id>"; it must end within `timeout_ms`. Returns the id.
    int addTask(int type, const QString& program, const QStringList& arguments, int timeout_ms,
                const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

signals:
    void sigTaskStarted(int task_id);
    void sigTaskFinished(int task_id, QVariant result);
    void sigTaskError(int task_id, QString error);

private slots:
    void onHandleTaskFinished(int task_id, QVariant result);
    void onHandleTaskError(int task_id, QString error);

private:
    // Ends the task's thread and forgets the task.
    void retire(int task_id);

    QMap<int, QPair<QThread*, TaskWorker*>> tasks_;
    QMutex mutex_;
    int counter_ = 0;
};

// Hands report files to nuvra-client (beside the program) and lists the
// reports already on the drive, each request a task of its own; the drive
// account comes from the settings, the key and secret through the child's
// environment only. Lives on the GUI thread.
class UploadData : public QObject
{
    Q_OBJECT

public:
    static constexpr int kListingKind = 1;
    static constexpr int kUploadKind = 2;
    static constexpr int kTaskTimeoutMs = 120000;

    explicit UploadData(QObject* parent = nullptr);
    ~UploadData() override;

    // Starts the upload of one file; the task id, or -1 (with sigUploadError)
    // for an empty path or while the cached network check is negative.
    int uploadDingDing(const QString& filepath);
    // Starts a listing of the drive folder; the task id, or -1 (with
    // sigUploadError) once a network check has come out negative. Before any
    // check the listing is tried: it fails by itself without a network.
    int getUploadedFilenames();
    // Whether the internet is reachable: the system's online state and a HEAD
    // request to the probe address (at most 10 s). Cached for 30 s.
    bool isNetworkAccess();

signals:
    void sigUploadError(const QString& error = QString());
    void sigUploadedFilenamesFinished(const QStringList& upload_filenames);
    void sigUploadDingDingFinished(int task_id, bool success);

private:
    static bool isNetworkOnline();
    int startTask(int kind, const QStringList& arguments);
    int refuseTask();
    // The task's kind, taken out of the map; 0 when unknown.
    int takeKind(int task_id);
    void onTaskFinished(int task_id, const QVariant& result);
    void onTaskError(int task_id, const QString& error);

    TaskScheduler* scheduler_;
    QNetworkAccessManager* network_;
    QMutex mutex_;
    QMap<int, int> kinds_;
    bool networkAccess_ = false;
    bool networkChecked_ = false;
    QTimer* cacheTimer_;
};

} // namespace tovex
} // namespace kovo
