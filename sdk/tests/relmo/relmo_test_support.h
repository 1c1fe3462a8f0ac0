#pragma once

// What the relmo tests share: a fake controller on a loopback address of the
// test's own, a recorder of Relmo's signals from any thread, a capture of the
// Qt log lines, and bounded waits that keep the test thread's events going.
//
// Loopback addresses 127.0.1.N, one per test function (ctest runs the test
// programs in parallel and the controller's ports are fixed):
//   error_text_test      none
//   connection_test      1 to 39
//   dispatch_test        40 to 69
//   profinet_test        70 to 89
//   state_cache_test     90 to 139
//   information_test     140 to 169
//   lifetime_test        170 to 197
//   exit_test            198 and 199

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QThread>
#include <QVariant>
#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "controller.h"
#include "relmo/relmo.h"

namespace relmo_test {

using kovo::common_interface::OperationalModeType;
using kovo::common_interface::RobotModeType;
using kovo::common_interface::RobotMsg;
using kovo::common_interface::RuntimeState;
using kovo::common_interface::SafetyModeType;
using kovo::zorv_sdk::Relmo;

constexpr int kBasePort = 30000;
constexpr int kWaitMs = 5000;

inline std::string address(int n)
{
    return "127.0.1." + std::to_string(n);
}

inline fake_controller::ControllerOptions controllerOptions(int n, std::vector<std::string> robots = {"rob1"})
{
    fake_controller::ControllerOptions options;
    options.address = address(n);
    options.basePort = kBasePort;
    options.robots = std::move(robots);
    return options;
}

/// ThreadSanitizer does not see Qt's own locking: a slot connected on one
/// thread and run on another gets an explicit hand-over (both sides pass
/// through one mutex), so that what the connecting thread set up is seen as
/// done before the slot runs.
inline void handOver()
{
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
}

/// A slot without arguments, run on the emitting thread.
template <class Sender, class Signal, class F>
QMetaObject::Connection connectDirect(Sender *sender, Signal signal, F slot)
{
    auto connection = QObject::connect(
        sender, signal, sender,
        [slot](auto &&...) {
            handOver();
            slot();
        },
        Qt::DirectConnection);
    handOver();
    return connection;
}

/// Polls the condition, serving the test thread's events, until it holds or
/// the time runs out.
inline bool waitUntil(const std::function<bool()> &condition, int timeoutMs = kWaitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) {
            return condition();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return true;
}

/// Serves the test thread's events for a while (for "nothing more happens").
inline void serveEvents(int ms)
{
    waitUntil([] { return false; }, ms);
}

/// One emitted signal: its name and its arguments.
struct Emission
{
    QString name;
    QVariantList args;
    Qt::HANDLE thread;
};

/// Every signal of a Relmo, in emission order, from any thread. The Relmo
/// may outlive the recorder (it is made after it): its slots keep what they
/// write to alive and are disconnected when the recorder goes.
class SignalRecorder
{
    struct Log
    {
        std::mutex mutex;
        std::vector<Emission> emissions;
        std::function<void(const Emission &)> onEmission;
    };
    std::shared_ptr<Log> log_ = std::make_shared<Log>();
    std::vector<QMetaObject::Connection> connections_;

public:
    explicit SignalRecorder(Relmo *relmo) { attach(relmo); }
    ~SignalRecorder()
    {
        for (const auto &connection : connections_) {
            QObject::disconnect(connection);
        }
    }
    SignalRecorder(const SignalRecorder &) = delete;
    SignalRecorder &operator=(const SignalRecorder &) = delete;

    std::vector<Emission> all() const
    {
        std::lock_guard<std::mutex> lock(log_->mutex);
        return log_->emissions;
    }
    std::vector<Emission> named(const QString &name) const
    {
        std::vector<Emission> out;
        for (const auto &e : all()) {
            if (e.name == name) {
                out.push_back(e);
            }
        }
        return out;
    }
    int count(const QString &name) const { return static_cast<int>(named(name).size()); }
    QStringList names() const
    {
        QStringList out;
        for (const auto &e : all()) {
            out << e.name;
        }
        return out;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(log_->mutex);
        log_->emissions.clear();
    }
    bool waitFor(const QString &name, int count = 1, int timeoutMs = kWaitMs) const
    {
        return waitUntil([&] { return this->count(name) >= count; }, timeoutMs);
    }
    /// The last emission of that signal (empty name when none).
    Emission last(const QString &name) const
    {
        const auto list = named(name);
        return list.empty() ? Emission{} : list.back();
    }

    /// Runs once per emission, on the emitting thread, after it is recorded.
    std::function<void(const Emission &)> &onEmission = log_->onEmission;

private:
    template <class Signal>
    void on(Relmo *relmo, Signal signal, const char *name)
    {
        connections_.push_back(QObject::connect(
            relmo, signal, relmo,
            [log = log_, name](auto... args) {
                handOver();
                Emission emission{QString::fromLatin1(name), QVariantList{QVariant::fromValue(args)...},
                                  QThread::currentThreadId()};
                std::function<void(const Emission &)> then;
                {
                    std::lock_guard<std::mutex> lock(log->mutex);
                    log->emissions.push_back(emission);
                    then = log->onEmission;
                }
                if (then) {
                    then(emission);
                }
            },
            Qt::DirectConnection));
        handOver();
    }

    void attach(Relmo *r)
    {
        on(r, &Relmo::connected, "connected");
        on(r, &Relmo::disconnected, "disconnected");
        on(r, &Relmo::logined, "logined");
        on(r, &Relmo::popup, "popup");
        on(r, &Relmo::popupDismiss, "popupDismiss");
        on(r, &Relmo::systemHalt, "systemHalt");
        on(r, qOverload<const QString &>(&Relmo::scriptError), "scriptError1");
        on(r, qOverload<int, const QString &>(&Relmo::scriptError), "scriptError");
        on(r, &Relmo::scriptError2, "scriptError2");
        on(r, &Relmo::variableUpdate, "variableUpdate");
        on(r, &Relmo::runtimeStateChanged, "runtimeStateChanged");
        on(r, &Relmo::freedriveEnabled, "freedriveEnabled");
        on(r, qOverload<int, QString, int, int, const QString &>(&Relmo::robotMessageRecieved), "robotMessageRecieved");
        on(r, qOverload<int, const QString &, int, const RobotMsg &>(&Relmo::robotMessageRecieved), "robotMessage");
        on(r, &Relmo::operationalModeChanged, "operationalModeChanged");
        on(r, &Relmo::linkModeChanged, "linkModeChanged");
        on(r, &Relmo::safetyModeChanged, "safetyModeChanged");
        on(r, &Relmo::robotModeChanged, "robotModeChanged");
        on(r, &Relmo::robotTypeChanged, "robotTypeChanged");
        on(r, &Relmo::slowDownChanged, "slowDownChanged");
        on(r, &Relmo::runtimeContextUpdated, "runtimeContextUpdated");
        on(r, &Relmo::interpContextUpdated, "interpContextUpdated");
        on(r, &Relmo::taskDeleted, "taskDeleted");
        on(r, &Relmo::icmStatusChanged, "icmStatusChanged");
        on(r, &Relmo::pnioDeviceChanged, "pnioDeviceChanged");
        on(r, &Relmo::pnioNetworkChanged, "pnioNetworkChanged");
        on(r, &Relmo::teachPendantEnabledChanged, "teachPendantEnabledChanged");
        on(r, &Relmo::modbusSignalCreated, "modbusSignalCreated");
        on(r, &Relmo::modbusSignalRemoved, "modbusSignalRemoved");
        on(r, &Relmo::jointMovedDuringPoweroff, "jointMovedDuringPoweroff");
        on(r, &Relmo::robotCollisionOccurred, "robotCollisionOccurred");
        on(r, &Relmo::robotToolSensorChanged, "robotToolSensorChanged");
        on(r, &Relmo::robotToolSensorRemoved, "robotToolSensorRemoved");
        on(r, &Relmo::robotToolSensorStatusChanged, "robotToolSensorStatusChanged");
        on(r, &Relmo::programLoaded, "programLoaded");
    }

};

/// Qt log lines of the whole program, from any thread, while one exists.
class LogCapture
{
public:
    struct Line
    {
        QtMsgType type;
        QString text;
        QString file;
        int line;
    };

    LogCapture()
    {
        std::lock_guard<std::mutex> lock(mutex());
        current() = this;
        previous_ = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(previous_);
        std::lock_guard<std::mutex> lock(mutex());
        current() = nullptr;
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    std::vector<Line> lines() const
    {
        std::lock_guard<std::mutex> lock(mutex());
        return lines_;
    }
    int count(QtMsgType type, const QString &prefix) const
    {
        int n = 0;
        for (const auto &l : lines()) {
            n += (l.type == type && l.text.startsWith(prefix)) ? 1 : 0;
        }
        return n;
    }
    int count(const QString &prefix) const
    {
        int n = 0;
        for (const auto &l : lines()) {
            n += l.text.startsWith(prefix) ? 1 : 0;
        }
        return n;
    }
    bool has(QtMsgType type, const QString &text) const
    {
        for (const auto &l : lines()) {
            if (l.type == type && l.text == text) {
                return true;
            }
        }
        return false;
    }
    bool waitFor(const QString &prefix, int timeoutMs = kWaitMs) const
    {
        return waitUntil([&] { return count(prefix) > 0; }, timeoutMs);
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(mutex());
        lines_.clear();
    }
    QString dump() const
    {
        QString out;
        for (const auto &l : lines()) {
            out += QString::number(int(l.type)) + QLatin1Char(' ') + l.text + QLatin1Char('\n');
        }
        return out;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        std::lock_guard<std::mutex> lock(mutex());
        if (current() != nullptr) {
            current()->lines_.push_back(Line{type, text, QString::fromLatin1(context.file), context.line});
        }
    }
    static std::mutex &mutex()
    {
        static std::mutex m;
        return m;
    }
    static LogCapture *&current()
    {
        static LogCapture *capture = nullptr;
        return capture;
    }

    QtMessageHandler previous_ = nullptr;
    std::vector<Line> lines_;
};

/// Holds the controller's reply to the first request that matches (by its
/// method, or by method and parameters) until released, or until this goes;
/// later ones are answered at once. The controller's model answers them.
class HeldReply
{
public:
    using Match = std::function<bool(const std::string &method, const nlohmann::json &params)>;

    HeldReply(fake_controller::Controller &controller, Match match)
        : controller_(controller), match_(std::move(match))
    {
        id_ = controller_.addAnswer([this](const std::string &method, const nlohmann::json &params) {
            if (match_(method, params)) {
                std::unique_lock<std::mutex> lock(mutex_);
                if (++calls_ == 1) {
                    changed_.notify_all();
                    changed_.wait_for(lock, std::chrono::seconds(60), [this] { return released_; });
                }
            }
            return std::optional<fake_controller::RpcReply>();
        });
    }
    HeldReply(fake_controller::Controller &controller, std::string method)
        : HeldReply(controller, [method](const std::string &m, const nlohmann::json &) { return m == method; })
    {
    }
    ~HeldReply()
    {
        release();
        controller_.removeAnswer(id_);
    }
    HeldReply(const HeldReply &) = delete;
    HeldReply &operator=(const HeldReply &) = delete;

    bool waitForCall()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(kWaitMs), [this] { return calls_ > 0; });
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    int calls() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }

private:
    fake_controller::Controller &controller_;
    const Match match_;
    int id_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int calls_ = 0;
    bool released_ = false;
};

/// Connects the Relmo to the controller and logs it in; true when both worked.
/// Its RPC requests get at least 2 s first: the default 100 ms is a real
/// controller's, and a busy machine (or a sanitizer) can take longer.
inline bool connectAndLogin(Relmo &relmo, const fake_controller::Controller &controller)
{
    if (relmo.getRpcClient()->getRequestTimeout() < 2000) {
        relmo.getRpcClient()->setRequestTimeout(2000);
    }
    return relmo.connect(QString::fromStdString(controller.address()), controller.basePort()) == 0 &&
           relmo.login(QStringLiteral("user"), QStringLiteral("password")) == 0;
}

}  // namespace relmo_test
