#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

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

} // namespace tovex_test
