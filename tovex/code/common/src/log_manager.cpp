/*
 * Sends Qt's log output two ways: messages are echoed to standard output at once and, when
 * configured, passed to the logger's queue. instance() sets up the logger and only then hooks the
 * handler into Qt; setLogFilePath and setLogForm attach a file and a form as destinations. The
 * handler is static and needs only the atomic flag and the logger, so it touches neither the
 * instance nor instanceMutex.
 */
#include "log_manager.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMessageLogContext>
#include <QObject>

#include <atomic>
#include <cstdio>
#include <mutex>

#include "logger.h"
#include "utils.h"

namespace kovo {
namespace tovex {

namespace {

constexpr qint64 kMaxLogSize = 512 * 1024;
constexpr int kLogBackups = 5;

std::mutex instanceMutex;
LogManager* theInstance = nullptr;
std::atomic<bool> configured{false};

// Qt numbers QtInfoMsg after QtFatalMsg, so the types cannot be compared or cast as levels and are
// mapped one by one.
logkit::Level toLevel(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return logkit::Level::Debug;
    case QtWarningMsg: return logkit::Level::Warn;
    case QtCriticalMsg: return logkit::Level::Error;
    case QtFatalMsg: return logkit::Level::Fatal;
    case QtInfoMsg: return logkit::Level::Info;
    }
    return logkit::Level::Debug;
}

} // namespace

LogManager* LogManager::instance()
{
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (!theInstance) {
        theInstance = new LogManager;
        logkit::Logger::instance().setLoggingLevel(logkit::Level::Trace);
        // Set before the handler is installed, so that the first message it gets already reaches
        // the logger.
        configured = true;
        qInstallMessageHandler(&LogManager::messageHandler);
    }
    return theInstance;
}

void LogManager::setLogFilePath(const QString& path)
{
    logFilePath_ = path.isEmpty() ? Utils::getCurrentPath() + QStringLiteral("/log/tovex.log") : path;

    logkit::Logger& logger = logkit::Logger::instance();
    // Removal waits for a line being delivered, so the logger no longer uses the old file once it
    // returns.
    if (fileDestination_) {
        logger.removeDestination(fileDestination_);
        fileDestination_.reset();
    }

    // For "log/tovex.log" the cut is 3 and the folder "log". For "/tovex.log" it is 0 and the
    // folder empty: the root needs no creating.
    int cut = logFilePath_.lastIndexOf(QLatin1Char('/'));
    if (cut < 0) {
        cut = logFilePath_.lastIndexOf(QLatin1Char('\\'));
    }
    if (cut < 0) {
        return;
    }
    const QString folder = logFilePath_.left(cut);
    QDir dir = QDir::current();
    if (!folder.isEmpty() && !dir.cd(folder)) {
        dir.mkpath(folder);
    }

    logkit::RotationPolicy policy;
    policy.enabled = true;
    policy.maxSize = kMaxLogSize;
    policy.backups = kLogBackups;
    fileDestination_ = std::make_shared<logkit::FileDestination>(logFilePath_, policy);
    logger.addDestination(fileDestination_);
}

QString LogManager::logFilePath() const
{
    return logFilePath_;
}

void LogManager::setLogForm(QObject* form)
{
    if (!form) {
        return;
    }
    logForm_ = form;
    // The slot is looked up by its text at run time, so renaming it in the form still compiles but
    // connects nothing.
    logkit::Logger::instance().addDestination(
        std::make_shared<logkit::FunctorDestination>(form, SLOT(slotWriteLog(QString, int))));
}

void LogManager::messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QString location = QStringLiteral("%1:%2")
                                 .arg(context.file ? QFileInfo(QString::fromUtf8(context.file)).fileName() : QString())
                                 .arg(context.line);

    // One write per line so that lines of different threads stay whole.
    const QByteArray echo = logkit::timeText(QDateTime::currentDateTime()).toLatin1()
        + ' ' + location.toLocal8Bit() + ' ' + message.toLocal8Bit() + '\n';
    std::fwrite(echo.constData(), 1, static_cast<size_t>(echo.size()), stdout);
    std::fflush(stdout);

    if (!configured) {
        return;
    }
    logkit::Logger& logger = logkit::Logger::instance();
    const logkit::Level level = toLevel(type);
    if (logger.loggingLevel() <= level) {
        logger.write(level, location + QLatin1Char(' ') + message);
        if (type == QtFatalMsg) {
            // The process ends right after this: write out everything
            // queued, this line included.
            logger.stop();
        }
    }
}

} // namespace tovex
} // namespace kovo
