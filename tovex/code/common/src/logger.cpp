/*
 * Turns log calls into formatted lines and writes them in order to a changeable list of
 * destinations. Logger::write formats on the calling thread and queues; run takes the entries one
 * at a time on the writer thread and hands them to deliver. queueMutex_ guards the queue and the
 * flags busy_, stopping_ and drained_, while destinationsMutex_ guards the list and is held during
 * the destinations' writes. A destination may itself log, so queueMutex_ must never be held while
 * destinationsMutex_ is taken.
 */
#include "logger.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>

namespace kovo {
namespace tovex {
namespace logkit {

namespace {

// Goes straight to standard error, since a message sent through the logger would come back to the
// destination that failed.
void complain(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace

QString levelText(Level level)
{
    switch (level) {
    case Level::Trace: return QStringLiteral("TRACE");
    case Level::Debug: return QStringLiteral("DEBUG");
    case Level::Info: return QStringLiteral("INFO ");
    case Level::Warn: return QStringLiteral("WARN ");
    case Level::Error: return QStringLiteral("ERROR");
    case Level::Fatal: return QStringLiteral("FATAL");
    case Level::Off: break;
    }
    return QStringLiteral("OFF  ");
}

QString timeText(const QDateTime& time)
{
    const QDate d = time.date();
    const QTime t = time.time();
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d.%03d", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                             t.second(), t.msec());
}

QString formatLine(Level level, const QDateTime& time, const QString& text)
{
    return levelText(level) + QLatin1Char(' ') + timeText(time) + QLatin1Char(' ') + text;
}

// --- FileDestination ---------------------------------------------------------

FileDestination::FileDestination(const QString& path, const RotationPolicy& policy)
    : path_(path), policy_(policy), file_(path)
{
    if (!open()) {
        complain(QStringLiteral("QsLog: could not open log file ") + path_);
    }
}

FileDestination::~FileDestination() = default;

bool FileDestination::open()
{
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        return false;
    }
    // Appending continues a file from an earlier run, so its present size counts towards the next
    // rotation.
    size_ = file_.size();
    return true;
}

void FileDestination::write(const QString& line, Level)
{
    // Without an open file there is nothing to count or rotate; retrying
    // here would move the old files and complain again on every line.
    if (!file_.isOpen()) {
        return;
    }
    const QByteArray bytes = line.toUtf8();
    if (policy_.enabled) {
        // Counts UTF-8 bytes without the line break. With a limit of 524288, a size of 524200 and
        // a line of 100 bytes give 524300, so the file is rotated first and the line opens the new
        // one.
        size_ += bytes.size();
        if (size_ > policy_.maxSize) {
            rotate();
            if (!file_.isOpen()) {
                return;
            }
        }
    }
    file_.write(bytes);
    file_.write("\n", 1);
    file_.flush();
}

void FileDestination::rotate()
{
    file_.close();

    const auto backup = [this](int n) { return path_ + QLatin1Char('.') + QString::number(n); };
    int existing = 0;
    // Counts backups without a gap from ".1", stopping one short of the limit. With 5 allowed and
    // all present it stops at 4, so ".4" replaces ".5" and the oldest is gone.
    while (existing < policy_.backups - 1 && QFile::exists(backup(existing + 1))) {
        ++existing;
    }
    // From the highest number down, so that no backup is overwritten before it has moved.
    for (int n = existing; n >= 1; --n) {
        const QString from = backup(n);
        const QString to = backup(n + 1);
        // QFile::rename refuses an existing target, so it is removed first.
        if (QFile::exists(to)) {
            QFile::remove(to);
        }
        if (!QFile::rename(from, to)) {
            complain(QStringLiteral("QsLog: could not rename backup ") + from + QStringLiteral(" to ") + to);
        }
    }
    if (policy_.backups > 0) {
        const QString first = backup(1);
        if (QFile::exists(first)) {
            QFile::remove(first);
        }
        if (!QFile::rename(path_, first)) {
            complain(QStringLiteral("QsLog: could not rename log ") + path_ + QStringLiteral(" to ") + first);
        }
    } else {
        QFile::remove(path_);
    }

    if (!open()) {
        complain(QStringLiteral("QsLog: could not reopen log file ") + path_);
    }
}

// --- FunctorDestination ------------------------------------------------------

FunctorDestination::FunctorDestination(QObject* receiver, const char* member)
{
    connect(this, SIGNAL(sigLog(QString, int)), receiver, member, Qt::QueuedConnection);
}

void FunctorDestination::write(const QString& line, Level level)
{
    // The level travels as an int because a queued signal needs argument types known to Qt's
    // meta-object system.
    emit sigLog(line, static_cast<int>(level));
}

// --- Logger ------------------------------------------------------------------

Logger& Logger::instance()
{
    static Logger* const logger = [] {
        auto* created = new Logger;
        // Returning from main or calling exit ends every thread, the writer
        // too, whatever it still had queued.
        std::atexit([] { instance().stop(); });
        return created;
    }();
    return *logger;
}

// Relies on the declaration order: the mutexes, queue and flags come before writer_ because run
// uses them at once, and writerId_ comes after it. The id is copied because joining clears the one
// in writer_.
Logger::Logger() : writer_([this] { run(); }), writerId_(writer_.get_id()) {}

Logger::~Logger()
{
    stop();
}

void Logger::addDestination(const DestinationPtr& destination)
{
    if (!destination) {
        return;
    }
    std::lock_guard<std::mutex> lock(destinationsMutex_);
    destinations_.push_back(destination);
}

void Logger::removeDestination(const DestinationPtr& destination)
{
    std::lock_guard<std::mutex> lock(destinationsMutex_);
    destinations_.erase(std::remove(destinations_.begin(), destinations_.end(), destination), destinations_.end());
}

void Logger::write(Level level, const QString& text)
{
    if (level == Level::Off || static_cast<int>(level) < level_.load()) {
        return;
    }
    Entry entry{formatLine(level, QDateTime::currentDateTime(), text), level};
    {
        std::unique_lock<std::mutex> lock(queueMutex_);
        if (!stopping_ || onWriter()) {
            queue_.push_back(std::move(entry));
            lock.unlock();
            queueChanged_.notify_all();
            return;
        }
        // The writer may still be working through the queue; waiting keeps this line behind the
        // earlier ones.
        queueChanged_.wait(lock, [this] { return drained_; });
    }
    deliver(entry);
}

bool Logger::waitForDone(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(queueMutex_);
    // An empty queue is not enough: the last entry leaves it before it is written, and busy_
    // covers that time.
    return queueChanged_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                  [this] { return queue_.empty() && !busy_; });
}

void Logger::stop()
{
    {
        std::unique_lock<std::mutex> lock(queueMutex_);
        stopping_ = true;
        queueChanged_.notify_all();
        if (onWriter()) {
            return; // never join a thread from itself
        }
        queueChanged_.wait(lock, [this] { return drained_; });
    }
    // Several threads may stop the logger at once: the first joins, the others find nothing
    // joinable.
    std::lock_guard<std::mutex> lock(joinMutex_);
    if (writer_.joinable()) {
        writer_.join();
    }
}

bool Logger::onWriter() const
{
    // Once the writer has ended, its id may be reused by a new thread.
    return !drained_ && std::this_thread::get_id() == writerId_;
}

void Logger::deliver(const Entry& entry)
{
    std::lock_guard<std::mutex> destinationsLock(destinationsMutex_);
    for (const DestinationPtr& destination : destinations_) {
        destination->write(entry.line, entry.level);
    }
}

void Logger::run()
{
    std::unique_lock<std::mutex> lock(queueMutex_);
    for (;;) {
        queueChanged_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // Tests the queue and not stopping_, so a stop with three lines waiting still writes all
        // three first.
        if (queue_.empty()) {
            // Stopping, and everything is written: later lines go straight
            // to the destinations.
            drained_ = true;
            lock.unlock();
            queueChanged_.notify_all();
            return;
        }
        Entry entry = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        deliver(entry);
        lock.lock();
        busy_ = false;
        queueChanged_.notify_all();
    }
}

} // namespace logkit
} // namespace tovex
} // namespace kovo
