#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

class QObject;
class QMessageLogContext;

namespace kovo {
namespace tovex {

namespace logkit {
class Destination;
}

// Routes every Qt message: echoed to standard output and queued to the
// process-wide logger, which writes it on its own thread to "log/tovex.log"
// (512 KiB per file, 5 old files) and to the log page.
class LogManager
{
public:
    // The first call configures the logger (threshold Trace) and installs
    // messageHandler; later calls return the same instance.
    static LogManager* instance();

    // Logs to `path`; an empty path means "<working directory>/log/tovex.log".
    // The folder is created when missing. A path without any "/" or "\" gets
    // no file (standard output and the log page only). A second call moves
    // the log to the new file.
    void setLogFilePath(const QString& path);
    QString logFilePath() const;

    // Feeds every later line to the slot slotWriteLog(QString message, int
    // level) of `form` (the log page), queued to the form's thread. Null does
    // nothing.
    void setLogForm(QObject* form);

    static void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);

private:
    LogManager() = default;

    QString logFilePath_;
    QObject* logForm_ = nullptr;
    std::shared_ptr<logkit::Destination> fileDestination_;
};

} // namespace tovex
} // namespace kovo
