/*
 * Gives the upload tests a local target for the network probe, a writer for the drive settings and
 * a recorder for what an UploadData reports. A test starts a ProbeServer, passes its url() to
 * DriveAccount::write, attaches an UploadEvents to the UploadData and only then starts tasks and
 * calls waitFor. The server and the recorder both work through Qt signals, so the thread's event
 * loop has to run for requests to be answered and for queued results to arrive.
 */
#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QtTest>

#include "test_support.h"
#include "upload_data.h"

namespace tovex_test {

// A plain-HTTP server on loopback that answers every request with an empty
// 200 and counts the requests by method.
class ProbeServer : public QObject
{
public:
    ProbeServer()
    {
        // Port 0 lets the system pick a free port, so parallel runs do not collide; url() reads
        // the chosen port back.
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting connections, so the queue is
            // drained until it returns null.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // A request can arrive in pieces, so bytes are gathered per socket until the
                    // blank line that ends the headers.
                    buffer_[socket] += socket->readAll();
                    if (!buffer_[socket].contains("\r\n\r\n")) {
                        return;
                    }
                    // take() also drops the socket's buffer entry. For "HEAD / HTTP/1.1" the text
                    // before the first space, "HEAD", is recorded.
                    requests << QString::fromLatin1(buffer_.take(socket).split(' ').value(0));
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    // Closes only after the pending reply is written; the disconnected signal then
                    // deletes the socket.
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort()); }

    QStringList requests;

private:
    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> buffer_;
};

// The drive account and probe address, written where the settings read them
// ("./config/tovex.ini" of the working directory).
struct DriveAccount
{
    QString appKey;
    QString appSecret;
    QString unionId;
    QString folderId;

    void write(const QString& probeUrl) const
    {
        // The QSettings destructor writes the values out, so the file is complete when write()
        // returns.
        QSettings ini(QStringLiteral("./config/tovex.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("drive/app_key"), appKey);
        ini.setValue(QStringLiteral("drive/app_secret"), appSecret);
        ini.setValue(QStringLiteral("drive/union_id"), unionId);
        ini.setValue(QStringLiteral("drive/folder_id"), folderId);
        ini.setValue(QStringLiteral("drive/network_probe_url"), probeUrl);
    }
};

// The end of every task of an UploadData, in the order its signals came.
class UploadEvents : public QObject
{
public:
    explicit UploadEvents(kovo::tovex::UploadData* upload)
    {
        using kovo::tovex::UploadData;
        // Passing this as the context makes the lambdas run in the recorder's own thread, so
        // events needs no lock even if a signal is emitted elsewhere.
        connect(upload, &UploadData::sigUploadError, this,
                [this](const QString& error) { events << QStringLiteral("error: ") + error; });
        connect(upload, &UploadData::sigUploadDingDingFinished, this, [this](int id, bool success) {
            events << QStringLiteral("upload %1 %2").arg(id).arg(success ? "ok" : "failed");
        });
        connect(upload, &UploadData::sigUploadedFilenamesFinished, this, [this](const QStringList& names) {
            events << QStringLiteral("listing [%1]").arg(names.join(QLatin1Char(',')));
        });
    }

    // Waits (bounded) until `count` events have come.
    bool waitFor(int count, int timeoutMs = 30000)
    {
        // Counts everything recorded since construction, not just new events, and returns at once
        // if enough have already come. qWaitFor keeps processing events meanwhile.
        return QTest::qWaitFor([this, count] { return events.size() >= count; }, timeoutMs);
    }

    QStringList events;
};

} // namespace tovex_test
