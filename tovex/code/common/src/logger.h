#pragma once

#include <QFile>
#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QDateTime;

namespace kovo {
namespace tovex {
namespace logkit {

enum class Level { Trace = 0, Debug, Info, Warn, Error, Fatal, Off };

// Five characters: "TRACE", "DEBUG", "INFO ", "WARN ", "ERROR", "FATAL".
QString levelText(Level level);

// `time` as "yyyy-MM-dd hh:mm:ss.zzz" in ASCII digits, whatever the locale.
// Safe from any thread: the toolkit's own date formatting asks the system
// locale, which is not thread-safe on first use and then gives an empty text.
QString timeText(const QDateTime& time);

// Level text, blank, "yyyy-MM-dd hh:mm:ss.zzz", blank, text. The time thus
// fills characters 6 to 28 and the text starts at character 30.
QString formatLine(Level level, const QDateTime& time, const QString& text);

// Receives every line on the logger's writer thread, in order.
class Destination
{
public:
    virtual ~Destination() = default;
    virtual void write(const QString& line, Level level) = 0;
};
using DestinationPtr = std::shared_ptr<Destination>;

struct RotationPolicy
{
    bool enabled = true;
    qint64 maxSize = 512 * 1024; // bytes of line text before a rotation
    int backups = 5;             // old files kept: ".1" (newest) .. ".N"
};

// Appends UTF-8 lines to a file, flushed line by line. With rotation, a line
// that makes the running size pass `maxSize` first moves the file to ".1"
// (older files shift up, the oldest beyond `backups` goes) and then starts
// the new file. A file that could not be (re)opened gets no further lines.
class FileDestination : public Destination
{
public:
    FileDestination(const QString& path, const RotationPolicy& policy);
    ~FileDestination() override;

    void write(const QString& line, Level level) override;

private:
    bool open();
    void rotate();

    QString path_;
    RotationPolicy policy_;
    QFile file_;
    qint64 size_ = 0;
};

// Hands every line to a slot `member` (QString message, int level) of
// `receiver`, queued, so the slot runs on the receiver's thread. A destroyed
// receiver simply stops getting lines.
class FunctorDestination : public QObject, public Destination
{
    Q_OBJECT
public:
    FunctorDestination(QObject* receiver, const char* member);

    void write(const QString& line, Level level) override;

signals:
    void sigLog(const QString& message, int level);
};

// One ordered writer thread behind a queue: callers format their line and
// return at once; the writer passes each line to every destination in the
// order they were added. Once stopped, the logger writes every later line
// itself, on the caller's thread.
class Logger
{
public:
    // The process-wide logger; never destroyed (threads may still log while
    // the process ends), but stopped at exit so that nothing queued is lost.
    static Logger& instance();

    Logger();
    // Stops the writer (see stop).
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    void setLoggingLevel(Level level) { level_.store(static_cast<int>(level)); }
    Level loggingLevel() const { return static_cast<Level>(level_.load()); }

    void addDestination(const DestinationPtr& destination);
    void removeDestination(const DestinationPtr& destination);

    // Queues `text` at `level` with the current local time; lines below the
    // threshold are dropped.
    void write(Level level, const QString& text);

    // Waits until every queued line is written; false on time-out.
    bool waitForDone(int timeoutMs);

    // Writes everything queued, ends the writer thread and from then on
    // writes each line at once on the thread that logs it. Lines logged
    // meanwhile wait until the queue is written, so the order holds. Called
    // on the writer thread itself (by a destination), it only marks the stop.
    void stop();

private:
    struct Entry
    {
        QString line;
        Level level;
    };

    void run();
    void deliver(const Entry& entry);
    // Whether the caller is the running writer thread (a destination that
    // logs, which holds the destinations: its line can only be queued).
    // Called under the queue mutex.
    bool onWriter() const;

    std::atomic<int> level_{static_cast<int>(Level::Info)};

    std::mutex destinationsMutex_;
    std::vector<DestinationPtr> destinations_;

    std::mutex queueMutex_;
    std::condition_variable queueChanged_;
    std::deque<Entry> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    bool drained_ = false; // the writer has written its last queued line
    std::mutex joinMutex_;
    std::thread writer_;
    const std::thread::id writerId_;
};

} // namespace logkit
} // namespace tovex
} // namespace kovo
