#pragma once

#include <QByteArray>
#include <QString>

namespace kovo {
namespace tovex {

// One request to the web pendant's HTTP service on the controller under
// exam, whose address the settings hold. Static only, no state; runs on
// the calling (exam) thread.
class ControllerHttp
{
public:
    ControllerHttp() = delete;

    // How long one request may take before it counts as failed.
    static constexpr int kTimeoutMs = 10000;

    struct Reply
    {
        bool ok = false;      // a complete answer with a success status
        bool stopped = false; // no answer: the thread was asked to stop first
        QString error;        // why not, for the log
        QByteArray body;
    };

    // The controller address of the settings when it is an IPv4 address in
    // dotted decimal form (surrounding blanks aside); empty otherwise, so
    // that no other text ever becomes part of a URL.
    static QString controllerAddress();

    // GET of `url_template` with %1 replaced by the controller address. Waits
    // at most `timeout_ms` for the whole answer while this thread's events
    // run, and gives up early when the thread is asked to stop. A wait that
    // ends before the answer is complete (its thread's event loop told to
    // quit) is never taken for an answer. No proxy: the controller is on the
    // local network.
    static Reply get(const QString& url_template, int timeout_ms = kTimeoutMs);
};

} // namespace tovex
} // namespace kovo
