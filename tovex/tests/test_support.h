#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <QtGlobal>

#include <mutex>
#include <vector>

#include "utils.h"

namespace tovex_test {

// A fresh work folder for one test: $TOVEX_WS points into a temporary folder
// and becomes the current directory; both are restored afterwards.
class TempWorkspace
{
public:
    TempWorkspace() : previousDir_(QDir::currentPath()), previousWs_(qgetenv("TOVEX_WS"))
    {
        qputenv("TOVEX_WS", (tmp_.path() + QStringLiteral("/ws")).toUtf8());
        kovo::tovex::Utils::setWorkingDirectory(kovo::tovex::Utils::getWorkspacePath());
    }
    ~TempWorkspace()
    {
        QDir::setCurrent(previousDir_);
        if (previousWs_.isNull()) {
            qunsetenv("TOVEX_WS");
        } else {
            qputenv("TOVEX_WS", previousWs_);
        }
    }
    TempWorkspace(const TempWorkspace&) = delete;
    TempWorkspace& operator=(const TempWorkspace&) = delete;

    QString path() const { return tmp_.path() + QStringLiteral("/ws"); }
    QString file(const QString& relative) const { return path() + QLatin1Char('/') + relative; }

private:
    QTemporaryDir tmp_;
    QString previousDir_;
    QByteArray previousWs_;
};

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeAll(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

// Every log line of its lifetime, with the name of the thread that wrote it.
// One standard mutex guards the current log and its lines, so that lines
// written on other threads neither race nor outlive the log (and the thread
// checker sees the locking).
class ThreadLog
{
public:
    struct Line
    {
        QtMsgType type;
        QString text;
        QString thread;
    };

    ThreadLog()
    {
        std::lock_guard<std::mutex> lock(mutex());
        current() = this;
        previous_ = qInstallMessageHandler(&ThreadLog::handler);
    }
    ~ThreadLog()
    {
        qInstallMessageHandler(previous_);
        std::lock_guard<std::mutex> lock(mutex());
        current() = nullptr;
    }
    ThreadLog(const ThreadLog&) = delete;
    ThreadLog& operator=(const ThreadLog&) = delete;

    QList<Line> lines() const
    {
        std::lock_guard<std::mutex> lock(mutex());
        QList<Line> copy;
        for (const Line& line : lines_) {
            copy.append(line);
        }
        return copy;
    }

    // How many lines contain `part`.
    int count(const QString& part) const
    {
        int n = 0;
        for (const Line& line : lines()) {
            n += line.text.contains(part) ? 1 : 0;
        }
        return n;
    }

    // The first line containing `part`; an empty line when there is none.
    Line find(const QString& part) const
    {
        for (const Line& line : lines()) {
            if (line.text.contains(part)) {
                return line;
            }
        }
        return Line{QtDebugMsg, QString(), QString()};
    }

private:
    static void handler(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        const QString thread = QThread::currentThread()->objectName();
        std::lock_guard<std::mutex> lock(mutex());
        if (ThreadLog* log = current()) {
            log->lines_.push_back({type, text, thread});
        }
    }
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static ThreadLog*& current()
    {
        static ThreadLog* log = nullptr;
        return log;
    }

    QtMessageHandler previous_ = nullptr;
    std::vector<Line> lines_;
};

} // namespace tovex_test
