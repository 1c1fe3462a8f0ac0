#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <QtGlobal>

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
        current_ = this;
        previous_ = qInstallMessageHandler(&ThreadLog::handler);
    }
    ~ThreadLog()
    {
        qInstallMessageHandler(previous_);
        current_ = nullptr;
    }
    ThreadLog(const ThreadLog&) = delete;
    ThreadLog& operator=(const ThreadLog&) = delete;

    QList<Line> lines() const
    {
        QMutexLocker locker(&mutex_);
        return lines_;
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
        if (ThreadLog* log = current_) {
            QMutexLocker locker(&log->mutex_);
            log->lines_.append({type, text, QThread::currentThread()->objectName()});
        }
    }

    static inline ThreadLog* current_ = nullptr;
    QtMessageHandler previous_ = nullptr;
    mutable QMutex mutex_;
    QList<Line> lines_;
};

} // namespace tovex_test
