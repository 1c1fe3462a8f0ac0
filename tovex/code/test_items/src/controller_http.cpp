/*
 * Fetches one URL from the controller and turns Qt's asynchronous reply into a blocking call. A
 * local event loop runs until the reply finishes, while one timer enforces the deadline and
 * another polls for a stop request; both end the wait by aborting the reply. The two flags they
 * set are what later tells a timeout from a stop and from a network error.
 */
#include "controller_http.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <memory>

#include "settings.h"
#include "test_item_frame.h"

namespace kovo {
namespace tovex {

namespace {

// Bounds how late a stop request is noticed while the loop runs.
constexpr int kStopPollMs = 100;

} // namespace

// Comparing with `toString` rejects text that Qt can parse but would write differently, and the
// protocol check rejects IPv6.
QString ControllerHttp::controllerAddress()
{
    const QString text = Settings::getIpAddress().trimmed();
    QHostAddress address;
    if (!address.setAddress(text) || address.protocol() != QAbstractSocket::IPv4Protocol ||
        address.toString() != text) {
        return QString();
    }
    return text;
}

ControllerHttp::Reply ControllerHttp::get(const QString& url_template, int timeout_ms)
{
    Reply result;
    const QString address = controllerAddress();
    if (address.isEmpty()) {
        result.error = QStringLiteral("the controller address \"%1\" is not an IPv4 address")
                           .arg(Settings::getIpAddress());
        return result;
    }

    auto manager = std::make_unique<QNetworkAccessManager>();
    manager->setProxy(QNetworkProxy::NoProxy);
    const QNetworkRequest request(QUrl(url_template.arg(address), QUrl::TolerantMode));
    QNetworkReply* reply = manager->get(request);

    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    bool timed_out = false;
    bool stopped = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    // The flag is set before `abort`, because aborting finishes the reply and so quits the loop.
    QObject::connect(&deadline, &QTimer::timeout, reply, [reply, &timed_out] {
        timed_out = true;
        reply->abort();
    });
    QTimer stop_poll;
    QObject::connect(&stop_poll, &QTimer::timeout, reply, [reply, &stopped] {
        if (TestItemFrame::stopRequested()) {
            stopped = true;
            reply->abort();
        }
    });
    // A reply that is already finished needs no wait, so neither timer is started.
    if (!reply->isFinished()) {
        deadline.start(timeout_ms);
        stop_poll.start(kStopPollMs);
        loop.exec();
    }
    deadline.stop();
    stop_poll.stop();
    if (!reply->isFinished()) {
        // The loop ended before the answer did: the thread's own event loop
        // was told to quit, as the exam's shut-down does. What came so far
        // is no answer.
        stopped = TestItemFrame::stopRequested();
        reply->abort();
    }

    result.stopped = stopped;
    if (reply->error() != QNetworkReply::NoError) {
        // Both aborts leave the same Qt error in the reply, so the flags are asked before its own
        // error text.
        result.error = timed_out ? QStringLiteral("no answer within %1 ms").arg(timeout_ms)
                       : stopped ? QStringLiteral("stopped")
                                 : reply->errorString();
    } else {
        result.ok = true;
        result.body = reply->readAll();
    }
    reply->deleteLater();
    return result;
}

} // namespace tovex
} // namespace kovo
