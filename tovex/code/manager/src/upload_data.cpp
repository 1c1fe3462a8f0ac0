/*
 * Runs nuvra-client as a child process to upload report files or list those already stored, and
 * probes whether the network is reachable. A request passes from UploadData through TaskScheduler
 * to a TaskWorker, which blocks its own thread until the process ends. The outcome returns as a
 * queued signal: the scheduler retires the thread, then UploadData looks up the task's kind to
 * choose which signal to emit. Uploads rely on the cached network result, so isNetworkAccess has
 * to have succeeded before uploadDingDing accepts a file.
 */
#include "upload_data.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkConfigurationManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include "settings.h"

namespace kovo {
namespace tovex {

namespace {

// Applies to one thread at a time: the scheduler's destructor joins its tasks in turn, so two
// tasks still busy can hold it for about 6 s.
constexpr int kJoinTimeoutMs = 3000;
constexpr int kNetworkCacheMs = 30000;
constexpr int kProbeTimeoutMs = 10000;

// The kind of a listing is the worker's listing type.
static_assert(UploadData::kListingKind == TaskWorker::kListingTask, "listing kinds differ");

} // namespace

// ---------------------------------------------------------------------------
// TaskWorker

TaskWorker::TaskWorker(int type, const QString& program, const QStringList& arguments, int task_id, int timeout_ms,
                       const QProcessEnvironment& environment)
    : process_(new QProcess(this)),
      type_(type),
      program_(program),
      arguments_(arguments),
      task_id_(task_id),
      timeout_ms_(timeout_ms),
      environment_(environment)
{
}

// After a timeout the killed process may not be reaped yet when the worker is deleted. Waiting
// here keeps QProcess from being destroyed while its child still runs; the wait returns as soon as
// the process ends.
TaskWorker::~TaskWorker()
{
    qDebug() << Q_FUNC_INFO;
    if (process_->state() != QProcess::NotRunning) {
        process_->terminate();
        process_->waitForFinished(timeout_ms_);
    }
}

// Blocks the worker's thread from start to end of the process, so the thread's quit takes effect
// only once this returns. Each path emits exactly one of sigTaskFinished and sigTaskError, which
// is what lets the scheduler retire the task.
void TaskWorker::onRunTask()
{
    // The arguments and the environment are not logged: they carry the
    // drive account.
    qDebug().noquote() << "Task id:" << task_id_ << ", Command:" << program_;
    emit sigTaskStarted(task_id_);

    // With no environment set, QProcess lets the child inherit that of this program.
    if (!environment_.isEmpty()) {
        process_->setProcessEnvironment(environment_);
    }
    process_->start(program_, arguments_, QIODevice::ReadWrite);
    if (!process_->waitForStarted(kStartTimeoutMs)) {
        qWarning().noquote() << "Failed to start process:" << process_->errorString();
        emit sigTaskError(task_id_, tr("Failed to start process") + QStringLiteral(": ") + process_->errorString());
        return;
    }
    // The child's output is collected by QProcess while this waits, so it can be read in one go
    // afterwards.
    if (!process_->waitForFinished(timeout_ms_)) {
        qWarning() << "Process execution timeout or error.";
        emit sigTaskError(task_id_, tr("Process execution timeout or error."));
        // The error is already queued for the scheduler at this point. kill does not wait for the
        // process to go; the destructor does that if it is still running.
        process_->kill();
        return;
    }
    // A crash first: the exit code of a crashed process is no exit code.
    if (process_->exitStatus() != QProcess::NormalExit) {
        qWarning() << "Cmd execution failed with exit status:" << process_->exitStatus()
                   << process_->readAllStandardOutput();
        emit sigTaskError(task_id_, tr("Process execution failed with exit status") + QStringLiteral(": ") +
                                        QString::number(int(process_->exitStatus())));
        return;
    }
    if (process_->exitCode() != 0) {
        qWarning() << "Cmd execution failed with exit code:" << process_->exitCode()
                   << process_->readAllStandardOutput();
        emit sigTaskError(task_id_, tr("Process execution failed with exit code") + QStringLiteral(": ") +
                                        QString::number(process_->exitCode()));
        return;
    }

    // Stays an invalid variant for every type but the listing, whose output is the only one
    // parsed.
    QVariant result;
    if (type_ == kListingTask) {
        QByteArray output = process_->readAllStandardOutput();
        const int brace = output.indexOf('{');
        // Drops text printed ahead of the first object: in 'ok {"fileName":"a"}' the brace is at
        // 3, so three bytes go. At 0 there is nothing to cut, and at -1 the output holds no object
        // and gives an empty list.
        if (brace > 0) {
            output.remove(0, brace);
        }
        result = extractFileNames(output);
    }
    emit sigTaskFinished(task_id_, result);
}

// Matches only objects with no braces inside, so the enclosing levels of the listing need not be
// known. From {"list":[{"fileName":"a"},{"fileName":"b"}]} the outer object is passed over and the
// two inner ones give a and b. Duplicates are kept.
QStringList TaskWorker::extractFileNames(const QByteArray& output)
{
    const QRegularExpression flatObject(QStringLiteral("\\{[^{}]*\\}"));
    QStringList names;
    QRegularExpressionMatchIterator it = flatObject.globalMatch(QString::fromUtf8(output));
    while (it.hasNext()) {
        const QString text = it.next().captured(0);
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError) {
            qWarning().noquote() << "Failed to parse JSON document: " + text;
            // One unreadable object costs only its own name; the rest of the listing still counts.
            continue;
        }
        const QJsonValue name = document.object().value(QStringLiteral("fileName"));
        // A missing key gives an undefined value, which is no string, so objects without a file
        // name are skipped silently.
        if (name.isString()) {
            names << name.toString();
        }
    }
    return names;
}

// ---------------------------------------------------------------------------
// TaskScheduler

TaskScheduler::TaskScheduler(QObject* parent) : QObject(parent) {}

TaskScheduler::~TaskScheduler()
{
    qDebug() << Q_FUNC_INFO << "start";
    QMutexLocker locker(&mutex_);
    for (const QPair<QThread*, TaskWorker*>& task : qAsConst(tasks_)) {
        // Disconnected first: a worker whose thread ends is deleted with it.
        disconnect(task.second, nullptr, this, nullptr);
        task.first->quit();
        // A task still running its process is left to end on its own; its
        // thread and worker then delete themselves and its result is dropped.
        task.first->wait(kJoinTimeoutMs);
    }
    tasks_.clear();
    qDebug() << Q_FUNC_INFO << "end";
}

// The worker is built here but works on the new thread: started triggers onRunTask there, and its
// signals come back queued to the scheduler's thread. Both objects delete themselves once the
// thread has finished, so nobody else may delete them.
int TaskScheduler::addTask(int type, const QString& program, const QStringList& arguments, int timeout_ms,
                           const QProcessEnvironment& environment)
{
    QMutexLocker locker(&mutex_);
    const int id = ++counter_;
    auto* thread = new QThread;
    thread->setObjectName(QStringLiteral("TaskThread_%1").arg(id));
    auto* worker = new TaskWorker(type, program, arguments, id, timeout_ms, environment);
    // The QProcess is a child of the worker and moves along with it. The worker must have no
    // parent, since Qt refuses to move an object that has one.
    worker->moveToThread(thread);

    connect(thread, &QThread::started, worker, &TaskWorker::onRunTask);
    connect(worker, &TaskWorker::sigTaskStarted, this, &TaskScheduler::sigTaskStarted);
    connect(worker, &TaskWorker::sigTaskFinished, this, &TaskScheduler::onHandleTaskFinished);
    connect(worker, &TaskWorker::sigTaskError, this, &TaskScheduler::onHandleTaskError);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(thread, &QThread::finished, worker, &QObject::deleteLater);

    // Entered before the thread starts, so that the end of even a very short task finds its entry
    // in retire.
    tasks_.insert(id, qMakePair(thread, worker));
    thread->start(QThread::InheritPriority);
    return id;
}

// Does nothing for an id no longer in the map. The lock covers only the lookup and removal, so the
// join below does not hold up other users of the map.
void TaskScheduler::retire(int task_id)
{
    QThread* thread = nullptr;
    {
        QMutexLocker locker(&mutex_);
        const auto it = tasks_.find(task_id);
        if (it == tasks_.end()) {
            return;
        }
        thread = it->first;
        tasks_.erase(it);
    }
    // The pointer outlives its map entry: the thread's deleteLater needs the event loop of the
    // thread that created it, which does not run during this wait.
    thread->quit();
    thread->wait(kJoinTimeoutMs);
}

// The task is forgotten before its end is announced, and no lock is held
// while receivers run: a receiver may start the next task at once.
void TaskScheduler::onHandleTaskFinished(int task_id, QVariant result)
{
    retire(task_id);
    emit sigTaskFinished(task_id, result);
}

void TaskScheduler::onHandleTaskError(int task_id, QString error)
{
    retire(task_id);
    emit sigTaskError(task_id, error);
}

// ---------------------------------------------------------------------------
// UploadData

UploadData::UploadData(QObject* parent)
    : QObject(parent),
      scheduler_(new TaskScheduler(this)),
      network_(new QNetworkAccessManager(this)),
      cacheTimer_(new QTimer(this))
{
    // The timer does no work when it fires; being active is what marks the cached network result
    // as still valid.
    cacheTimer_->setSingleShot(true);
    cacheTimer_->setInterval(kNetworkCacheMs);
    connect(scheduler_, &TaskScheduler::sigTaskFinished, this, &UploadData::onTaskFinished);
    connect(scheduler_, &TaskScheduler::sigTaskError, this, &UploadData::onTaskError);
    // Readies the system's network information before the first check.
    QTimer::singleShot(0, this, [] { isNetworkOnline(); });
}

UploadData::~UploadData()
{
    qDebug() << Q_FUNC_INFO;
}

bool UploadData::isNetworkOnline()
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QNetworkConfigurationManager manager;
    return manager.isOnline();
    QT_WARNING_POP
}

// Waits for the answer in a nested event loop, so other events, including further calls of this
// method, can be handled before it returns.
bool UploadData::isNetworkAccess()
{
    if (cacheTimer_->isActive()) {
        return networkAccess_;
    }
    // Started before the probe, so a call arriving during the nested loop gets the previous result
    // instead of sending a second request. The validity therefore includes the probe: one that
    // takes 10 s leaves 20 s of the 30 s.
    cacheTimer_->start();
    networkChecked_ = true;
    if (!isNetworkOnline()) {
        qWarning() << "Network offline.";
        networkAccess_ = false;
        return false;
    }
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    if (network_->networkAccessible() != QNetworkAccessManager::Accessible) {
        network_->setNetworkAccessible(QNetworkAccessManager::Accessible);
    }
    QT_WARNING_POP

    QNetworkReply* reply = network_->head(QNetworkRequest(QUrl(Settings::getNetworkProbeUrl())));
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Aborting makes the reply emit finished, so a timeout leaves the loop the same way as an
    // answer and shows up below as an error.
    connect(&timer, &QTimer::timeout, reply, &QNetworkReply::abort);
    timer.start(kProbeTimeoutMs);
    // A reply already finished will not signal again, and the loop would then have nothing to end
    // it.
    if (!reply->isFinished()) {
        loop.exec();
    }
    if (!reply->isFinished()) {
        // The loop ended before the answer did: this thread's event loops
        // were told to quit. What came so far is no answer.
        reply->abort();
    }

    networkAccess_ = false;
    // HTTP error statuses such as 404 or 503 set an error too, so a server that answers with one
    // counts as no access.
    if (reply->error() != QNetworkReply::NoError) {
        qWarning().noquote() << "Network request error: " + reply->errorString();
    } else {
        qDebug() << "Network reply finished.";
        networkAccess_ = true;
    }
    reply->deleteLater();
    return networkAccess_;
}

// Does not probe by itself: before the first isNetworkAccess call the flag is false and the upload
// is refused. A refusal emits sigUploadError before returning -1, and no sigUploadDingDingFinished
// follows.
int UploadData::uploadDingDing(const QString& filepath)
{
    if (filepath.isEmpty()) {
        qWarning() << "Filepath is empty.";
        emit sigUploadError(QStringLiteral("Filepath is empty."));
        return -1;
    }
    if (!networkAccess_) {
        return refuseTask();
    }
    return startTask(kUploadKind, {QStringLiteral("upload"), QStringLiteral("-f"), filepath});
}

// The report page lists the drive when it opens, before any upload run has
// checked the network: refusing then would leave every report shown as not
// uploaded, and Refresh doing nothing, until the first upload run.
int UploadData::getUploadedFilenames()
{
    if (networkChecked_ && !networkAccess_) {
        return refuseTask();
    }
    return startTask(kListingKind, {QStringLiteral("get")});
}

int UploadData::refuseTask()
{
    qWarning() << "Network access fail.";
    emit sigUploadError(QStringLiteral("Network access failed."));
    return -1;
}

int UploadData::startTask(int kind, const QStringList& command)
{
    // The key and the secret go through the environment, never the command
    // line, where every local user could read them.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("NUVRA_APP_KEY"), Settings::getDriveAppKey());
    environment.insert(QStringLiteral("NUVRA_APP_SECRET"), Settings::getDriveAppSecret());
    const QStringList arguments = command + QStringList{QStringLiteral("-u"), Settings::getDriveUnionId(),
                                                        QStringLiteral("-p"), Settings::getDriveFolderId()};
    const QString program =
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/nuvra-client"));

    const int id = scheduler_->addTask(kind, program, arguments, kTaskTimeoutMs, environment);
    QMutexLocker locker(&mutex_);
    // The id exists only after addTask returns. Recording it this late works because the task's
    // end is delivered through this thread's event loop, which cannot run until startTask has
    // returned.
    kinds_.insert(id, kind);
    return id;
}

// Taking the entry out makes a task's end count once; an unknown id yields 0, which matches no
// case in the callers' switches.
int UploadData::takeKind(int task_id)
{
    QMutexLocker locker(&mutex_);
    return kinds_.take(task_id);
}

void UploadData::onTaskFinished(int task_id, const QVariant& result)
{
    qDebug() << "Task finished:" << task_id << ", result:" << result;
    switch (takeKind(task_id)) {
    case kListingKind:
        emit sigUploadedFilenamesFinished(result.toStringList());
        break;
    case kUploadKind:
        emit sigUploadDingDingFinished(task_id, true);
        break;
    default:
        break;
    }
}

// The general error goes out first, then the signal that closes the request. A failed listing ends
// with an empty list, so only the preceding sigUploadError tells it from a folder without files.
void UploadData::onTaskError(int task_id, const QString& error)
{
    qDebug() << "Task error:" << task_id << "Error:" << error;
    emit sigUploadError(error);
    switch (takeKind(task_id)) {
    case kListingKind:
        emit sigUploadedFilenamesFinished(QStringList());
        break;
    case kUploadKind:
        emit sigUploadDingDingFinished(task_id, false);
        break;
    default:
        break;
    }
}

} // namespace tovex
} // namespace kovo
