#include "relmo/relmo.h"

#include <exception>

#include <QMessageLogger>
#include <QThread>
#include <QtDebug>

#include "relmo/callback_scope.h"
#include "relmo/relmo_private.h"
#include "zorv_sdk/common/zorv_exception.h"

namespace kovo {
namespace zorv_sdk {

using common_interface::OperationalModeType;
using common_interface::RobotModeType;
using common_interface::RuntimeState;
using common_interface::SafetyModeType;
using common_interface::ZorvException;

namespace {

constexpr int kRpcOffset = 4;
constexpr int kRtdeOffset = 10;
constexpr int kScriptOffset = 2;
constexpr int kRequestTimeoutMs = 100;

// A client's connect, whose exceptions (a host that is no numeric address,
// a socket option refused) count as a failed connect.
template <class F>
int connectResult(F connect, int failure)
{
    try {
        return connect();
    } catch (const std::exception &e) {
        qCritical().noquote() << e.what();
        return failure;
    }
}

// Backslash escapes of the script channel's error texts: "\\" a backslash,
// "\n" a line feed, "\t" a tab; any other escaped character is dropped with
// its backslash; a backslash at the very end stays.
QString unescapeScriptText(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const char next = text[++i];
        if (next == '\\') {
            out += '\\';
        } else if (next == 'n') {
            out += '\n';
        } else if (next == 't') {
            out += '\t';
        }
    }
    return QString::fromStdString(out);
}

// A script error text as the controller writes it: quoted JSON string text.
QString cleanScriptText(const std::string &data)
{
    QString text = unescapeScriptText(data);
    if (text.size() >= 5 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"'))) {
        text = text.mid(1, text.size() - 2);
    }
    return text;
}

}  // namespace

// ---------------------------------------------------------------------------
// Private: lifetime

Relmo::Private::Private(Relmo *owner) : q(owner) {}

Relmo::Private::~Private()
{
    releaseClients();
}

void Relmo::Private::releaseClients()
{
    // The real-time, script and RPC references go first, then the cache,
    // whose destruction logs the clients out and disconnects them.
    relmo_detail::releaseOutsideCallbacks(std::move(rtde), std::move(script), std::move(rpc), std::move(state));
}

Relmo::Private::Entry::Entry(Private &d) : d_(d)
{
    std::lock_guard<std::mutex> lock(d_.gateMutex);
    if (d_.q.load() == nullptr) {
        return;
    }
    ++d_.inside[std::this_thread::get_id()];
    entered_ = true;
}

Relmo::Private::Entry::~Entry()
{
    if (!entered_) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(d_.gateMutex);
        auto it = d_.inside.find(std::this_thread::get_id());
        if (--it->second == 0) {
            d_.inside.erase(it);
        }
    }
    d_.gateChanged.notify_all();
}

bool Relmo::Private::detach()
{
    const auto self = std::this_thread::get_id();
    bool calledFromInside = false;
    {
        std::unique_lock<std::mutex> lock(gateMutex);
        q = nullptr;
        {
            std::lock_guard<std::mutex> turn(connectMutex);  // a connect waiting for its turn gives up
        }
        connectTurnFree.notify_all();
        // Frames on this thread are the ones destroying the Relmo: they see
        // `q` gone when the emission returns.
        gateChanged.wait(lock, [&] { return inside.empty() || (inside.size() == 1 && inside.begin()->first == self); });
        calledFromInside = !inside.empty();
    }
    rpc->setEventHandler(nullptr);
    rtde->setEventHandler(nullptr);

    std::list<Worker> all;
    {
        std::lock_guard<std::mutex> lock(workersMutex);
        stopping = true;
        all.swap(workers);
    }
    stopRequested.notify_all();
    for (Worker &worker : all) {
        if (worker.thread.get_id() == self) {
            worker.thread.detach();  // it holds the Private and ends after its callback
        } else {
            worker.thread.join();
        }
    }
    return !calledFromInside;
}

void Relmo::Private::startWorker(std::function<void()> work)
{
    auto self = shared_from_this();
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::lock_guard<std::mutex> lock(workersMutex);
    if (stopping) {
        return;
    }
    for (auto it = workers.begin(); it != workers.end();) {
        if (it->done->load()) {
            it->thread.join();
            it = workers.erase(it);
        } else {
            ++it;
        }
    }
    workers.push_back(Worker{std::thread([self, work = std::move(work), done] {
                                 try {
                                     work();
                                 } catch (const std::exception &e) {
                                     // Nothing to hand it to: the thread's caller has returned long ago.
                                     qCritical().noquote() << "Relmo background work failed:" << e.what();
                                 }
                                 done->store(true);
                             }),
                             done});
}

bool Relmo::Private::pause(std::chrono::milliseconds wait)
{
    std::unique_lock<std::mutex> lock(workersMutex);
    return !stopRequested.wait_for(lock, wait, [this] { return stopping; });
}

int Relmo::Private::robotIndex() const
{
    std::lock_guard<std::mutex> lock(selection);
    return robotIndexValue;
}

// ---------------------------------------------------------------------------
// Private: connection and login

Relmo::Private::ConnectTurn::ConnectTurn(Private &d) : d_(d)
{
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(d_.connectMutex);
    if (d_.connecting == self) {
        granted_ = true;  // called back inside this thread's connect
        return;
    }
    d_.connectTurnFree.wait(lock, [this] { return d_.connecting == std::thread::id() || !d_.alive(); });
    if (!d_.alive() || d_.connecting != std::thread::id()) {
        return;  // the Relmo is being destroyed, also when the turn came free at that moment
    }
    d_.connecting = self;
    granted_ = taken_ = true;
}

Relmo::Private::ConnectTurn::~ConnectTurn()
{
    if (!taken_) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(d_.connectMutex);
        d_.connecting = std::thread::id();
    }
    d_.connectTurnFree.notify_all();
}

int Relmo::Private::connect(const QString &ip, int port)
{
    // A connect waits for the one under way, so that two never try the same
    // client at once (and one reports a failure of the other's attempt):
    // then it finds connected what that one connected.
    int result = 0;
    {
        const ConnectTurn turn(*this);
        if (!turn) {
            return common_interface::error_code::kConnectFailed;  // the Relmo is going: nobody gets it
        }
        result = connectClients(ip, port);
    }
    // Out of the turn: a receiver may connect again, or destroy the Relmo.
    if (result == 0) {
        signal([&](Relmo *relmo) { emit relmo->connected(ip, port); });
    }
    return result;
}

int Relmo::Private::connectClients(const QString &ip, int port)
{
    // A client still logged in from an earlier login cannot log in again.
    // When a link of that login was lost, those that outlived it are closed
    // too, and all three are connected anew; the end of their session is
    // reported here unless that was done already (the script link has no
    // report of its own).
    if (!hasConnected() && (rpc->hasLogined() || rtde->hasLogined() || script->hasLogined())) {
        const bool ended = state->endSession();
        closeLinks();
        if (ended) {
            sendDisconnectedSignal();
        }
        if (!alive()) {
            return 0;
        }
    }
    const std::string host = ip.toStdString();
    auto forgetSelection = [this] {
        state->reset();
        std::lock_guard<std::mutex> lock(selection);
        robotName.clear();
        robotIndexValue = -1;
    };
    int result = 0;

    if (!rpc->hasConnected()) {
        forgetSelection();
        const int r = connectResult([&] { return rpc->connect(host, port + kRpcOffset); },
                                    common_interface::error_code::kConnectFailed);
        if (r < 0) {
            qCritical().noquote().nospace() << "Connected to RPC Server " << ip << ":" << port + kRpcOffset << " FAILED";
            return r;
        }
        qInfo().noquote().nospace() << "Connected to RPC Server " << ip << ":" << port + kRpcOffset;
        result = r;
    }
    if (!alive()) {
        return result;
    }
    if (!rtde->hasConnected()) {
        forgetSelection();
        const int r = connectResult([&] { return rtde->connect(host, port + kRtdeOffset); }, -1);
        if (r != 0) {
            qCritical().noquote().nospace() << "Connected to RTDE Server " << ip << ":" << port + kRtdeOffset
                                            << " FAILED";
            result = r;
        } else {
            qInfo().noquote().nospace() << "Connected to RTDE Server " << ip << ":" << port + kRtdeOffset;
        }
    }
    if (!alive()) {
        return result;
    }
    if (!script->hasConnected()) {
        forgetSelection();
        const int r = connectResult([&] { return script->connect(host, port + kScriptOffset); }, -1);
        if (r != 0) {
            qCritical().noquote().nospace() << "Connected to SCRIPT Server " << ip << ":" << port + kScriptOffset
                                            << " FAILED";
            result = r;
        } else {
            qInfo().noquote().nospace() << "Connected to SCRIPT Server " << ip << ":" << port + kScriptOffset;
        }
    }
    return result;
}

bool Relmo::Private::hasConnected()
{
    return rpc->hasConnected() && script->hasConnected() && rtde->hasConnected();
}

bool Relmo::Private::hasLogined()
{
    if (!rpc->hasLogined() || !script->hasLogined() || !rtde->hasLogined()) {
        return false;
    }
    std::lock_guard<std::mutex> lock(selection);
    return selected;
}

int Relmo::Private::login(const QString &user, const QString &password)
{
    if (!hasConnected()) {
        return -1;
    }
    const std::string name = user.toStdString();
    const std::string secret = password.toStdString();
    int result = -1;
    try {
        result = rpc->login(name, secret);
    } catch (const std::exception &e) {
        qCritical().noquote() << e.what();  // the robot names could not be read
    }
    if (result != 0) {
        qCritical().noquote() << "Login to RPC Server FAILED";
        return -1;
    }
    if (rtde->login(name, secret) != 0) {
        qCritical().noquote() << "Login to RTDE Server FAILED";
        return -2;
    }
    if (script->login(name, secret) != 0) {
        qCritical().noquote() << "Login to Script Server FAILED";
        return -3;
    }

    state->beginSession();
    try {
        state->updateRobotInformationOnLogin();
    } catch (const std::exception &e) {
        // Only the runtime state read is not guarded by the read itself.
        qCritical().noquote() << "Read robot information at login FAILED:" << e.what();
    }
    std::vector<std::string> names = state->getRobotNames();
    {
        std::lock_guard<std::mutex> lock(selection);
        robotNames = std::move(names);
    }

    const int chanel = rtde->setTopic(false, {"R1_message"}, 200, 0);
    if (chanel < 0) {
        qCritical().noquote() << "Subscribe to robot message FAILED: channel not assigned.";
        return -1;
    }
    std::weak_ptr<Private> weak = shared_from_this();
    const int subscribed = rtde->subscribe(chanel, [weak](InputParser &parser) {
        relmo_detail::CallbackScope scope;
        auto d = weak.lock();
        if (!d) {
            return;
        }
        Entry entry(*d);
        if (entry) {
            d->robotMessageCallback(parser);
        }
    });
    if (subscribed != 0) {
        qCritical().noquote() << "Subscribe to robot message FAILED";
    } else {
        qInfo().noquote().nospace() << "Subscribe R1_message channel: " << chanel;
    }

    state->configSubscribe();
    signal([](Relmo *relmo) { emit relmo->logined(true); });
    return 0;
}

int Relmo::Private::closeLinks()
{
    rtde->disconnect();
    script->disconnect();
    return rpc->disconnect();
}

int Relmo::Private::disconnectFromServer()
{
    // Nothing of the session acts once its end was asked for: not even what
    // is under way while the links close. Their closing is reported here,
    // once, not by their events.
    state->endSession();
    const int result = closeLinks();
    {
        std::lock_guard<std::mutex> lock(selection);
        robotName.clear();
        robotIndexValue = -1;
        selected = false;
        lastScripts.clear();
    }
    sendDisconnectedSignal();
    return result;
}

void Relmo::Private::sendDisconnectedSignal()
{
    const int index = robotIndex();
    state->writeRecord(index, state->callerTag(),
                       [](RobotStateRecord &r) { r.robot_mode = RobotModeType::NoController; });
    if (!signal([&](Relmo *relmo) { emit relmo->robotModeChanged(index, RobotModeType::NoController); })) {
        return;
    }
    state->writeRecord(index, state->callerTag(),
                       [](RobotStateRecord &r) { r.safety_mode = SafetyModeType::Undefined; });
    if (!signal([&](Relmo *relmo) { emit relmo->safetyModeChanged(index, SafetyModeType::Undefined); })) {
        return;
    }
    if (!signal([](Relmo *relmo) { emit relmo->logined(false); })) {
        return;
    }
    signal([](Relmo *relmo) { emit relmo->disconnected(); });
}

void Relmo::Private::onClientEvent(int event)
{
    // The first loss of a session ends it at once and is reported; what
    // follows until the next login (another link lost, links this object
    // closes itself) is not.
    if (event != 1 || !state->endSession()) {
        return;
    }
    // A lost link can be noticed inside the cache's callback, which holds
    // the cache's lock: the report waits until the lock is released.
    auto self = shared_from_this();
    state->runUnlocked([self] {
        runOutsideTableLoad([self] {
            Entry entry(*self);
            if (entry) {
                self->sendDisconnectedSignal();
            }
        });
    });
}

void Relmo::Private::forwardChange(std::function<void(Relmo *)> emission)
{
    Relmo *relmo = q.load();
    if (relmo == nullptr) {
        return;
    }
    const SessionTag tag = state->changeTag();
    auto deliver = [weak = std::weak_ptr<Private>(shared_from_this()), tag, emission = std::move(emission)] {
        auto d = weak.lock();
        if (d && d->alive() && d->state->current(tag)) {
            d->signal(emission);
        }
    };
    // As an automatic connection would: at once on the Relmo's own thread.
    if (QThread::currentThread() == relmo->thread()) {
        deliver();
    } else {
        QMetaObject::invokeMethod(relmo, std::move(deliver), Qt::QueuedConnection);
    }
}

// ---------------------------------------------------------------------------
// Private: selection

int Relmo::Private::selectRobot(int robotIndexWanted)
{
    if (robotIndexWanted < 0) {
        state->reset();
        int old;
        {
            std::lock_guard<std::mutex> lock(selection);
            robotName.clear();
            old = robotIndexValue;
        }
        if (!signal([](Relmo *relmo) { emit relmo->runtimeStateChanged(RuntimeState::Stopped); }) ||
            !signal([&](Relmo *relmo) { emit relmo->robotModeChanged(old, RobotModeType::Disconnected); }) ||
            !signal([&](Relmo *relmo) { emit relmo->safetyModeChanged(old, SafetyModeType::Undefined); })) {
            return 0;
        }
        std::lock_guard<std::mutex> lock(selection);
        robotIndexValue = -1;
        return 0;
    }

    {
        std::lock_guard<std::mutex> lock(selection);
        const int count = static_cast<int>(robotNames.size());
        if (robotIndexWanted >= count) {
            qWarning().noquote().nospace() << "Relmo select robot of " << robotIndexWanted << " out of range(0, "
                                           << count << ")";
            return -1;
        }
        const QString name = QString::fromStdString(robotNames[static_cast<size_t>(robotIndexWanted)]);
        if (name == robotName) {
            return 0;
        }
        robotName = name;
        robotIndexValue = robotIndexWanted;
        selected = true;
    }
    state->selectRobot(robotIndexWanted);

    const int i = robotIndexWanted;
    const bool stillHere =
        signal([&](Relmo *relmo) { emit relmo->runtimeStateChanged(state->getRuntimeState()); }) &&
        signal([&](Relmo *relmo) { emit relmo->robotModeChanged(i, state->getRobotModeType()); }) &&
        signal([&](Relmo *relmo) { emit relmo->safetyModeChanged(i, state->getSafetyModeType()); }) &&
        signal([&](Relmo *relmo) { emit relmo->operationalModeChanged(i, state->getOperationalMode()); }) &&
        signal([&](Relmo *relmo) { emit relmo->linkModeChanged(i, state->isLinkModeEnabled()); }) &&
        signal([&](Relmo *relmo) { emit relmo->freedriveEnabled(i, state->isFreedriveEnabled()); }) &&
        signal([&](Relmo *relmo) { emit relmo->slowDownChanged(i, state->getSlowDownLevel()); });
    if (!stillHere) {
        return 0;
    }

    const bool pnConnected = rpc->getRegisterControl()->getBool("__internal.pn_server.connected", false);
    pnServerConnected = pnConnected;
    qDebug().noquote() << "pn_server connected:" << pnConnected;
    if (pnConnected) {
        startPnLoader(state->callerTag());
    }
    return 0;
}

std::shared_ptr<common_interface::RobotInterface> Relmo::Private::currentRobotRpcInterface()
{
    std::string name;
    {
        std::lock_guard<std::mutex> lock(selection);
        name = robotName.toStdString();
    }
    return rpc->getRobotInterface(name);
}

// ---------------------------------------------------------------------------
// Private: script channel

void Relmo::Private::onScriptError(const std::string &data)
{
    const QString text = cleanScriptText(data);
    signal([&](Relmo *relmo) { emit relmo->scriptError(text); });
}

void Relmo::Private::onScriptError2(const std::string &data, const std::string &traceback)
{
    const QString text = cleanScriptText(data);
    const QString trace = cleanScriptText(traceback);
    signal([&](Relmo *relmo) { emit relmo->scriptError2(text, trace); });
}

void Relmo::Private::onVariableUpdate(const std::string &name, const std::string &value)
{
    const QString n = QString::fromStdString(name);
    const QString v = QString::fromStdString(value);
    signal([&](Relmo *relmo) { emit relmo->variableUpdate(n, v); });
}

// ---------------------------------------------------------------------------
// Relmo

Relmo::Relmo(QObject *parent) : QObject(parent)
{
    buildErrorMessageTable();
    qRegisterMetaType<OperationalModeType>("OperationalModeType");
    qRegisterMetaType<RobotModeType>("RobotModeType");
    qRegisterMetaType<SafetyModeType>("SafetyModeType");
    qRegisterMetaType<RuntimeState>("RuntimeState");
    qRegisterMetaType<common_interface::RobotMsg>("RobotMsg");
    qRegisterMetaType<OperationalModeType>("kovo::common_interface::OperationalModeType");
    qRegisterMetaType<RobotModeType>("kovo::common_interface::RobotModeType");
    qRegisterMetaType<SafetyModeType>("kovo::common_interface::SafetyModeType");
    qRegisterMetaType<RuntimeState>("kovo::common_interface::RuntimeState");

    d_ = std::make_shared<Private>(this);
    Private &d = *d_;
    d.rpc = std::make_shared<RpcClient>(0);
    d.rtde = std::make_shared<RtdeClient>(0);
    d.script = std::make_shared<ScriptClient>(0);
    d.rpc->setRequestTimeout(kRequestTimeoutMs);

    const LogHandler log = [](int level, const char *file, int line, const std::string &message) {
        relmo_detail::CallbackScope scope;
        onSdkLog(level, file, line, message);
    };
    d.rpc->setLogHandler(log);
    d.rtde->setLogHandler(log);
    d.script->setLogHandler(log);

    // Every callback holds the Private only weakly and enters it for its run.
    const std::weak_ptr<Private> weak = d_;
    auto onEvent = [weak](int event) {
        relmo_detail::CallbackScope scope;
        if (auto p = weak.lock()) {
            Private::Entry entry(*p);
            if (entry) {
                p->onClientEvent(event);
            }
        }
    };
    d.rpc->setEventHandler(onEvent);
    d.rtde->setEventHandler(onEvent);
    d.script->subscribeScriptError([weak](const std::string &data) {
        relmo_detail::CallbackScope scope;
        if (auto p = weak.lock()) {
            Private::Entry entry(*p);
            if (entry) {
                p->onScriptError(data);
            }
        }
    });
    d.script->subscribeScriptError2([weak](const std::string &data, const std::string &traceback) {
        relmo_detail::CallbackScope scope;
        if (auto p = weak.lock()) {
            Private::Entry entry(*p);
            if (entry) {
                p->onScriptError2(data, traceback);
            }
        }
    });
    d.script->subscribeVariableUpdate([weak](const std::string &name, const std::string &value) {
        relmo_detail::CallbackScope scope;
        if (auto p = weak.lock()) {
            Private::Entry entry(*p);
            if (entry) {
                p->onVariableUpdate(name, value);
            }
        }
    });

    d.state = std::make_shared<RealtimeRobotState>(d.rpc, d.rtde);
    // The cache's changes are told on this object's thread, each only while
    // its session is current there: one of a session whose end was reported
    // meanwhile is dropped, however late it is delivered.
    auto forward = [weak](std::function<void(Relmo *)> emission) {
        relmo_detail::CallbackScope scope;
        if (auto p = weak.lock()) {
            Private::Entry entry(*p);
            if (entry) {
                p->forwardChange(std::move(emission));
            }
        }
    };
    QObject::connect(
        d.state.get(), &RealtimeRobotState::runtimeStateChanged, this,
        [forward](RuntimeState state) { forward([state](Relmo *relmo) { emit relmo->runtimeStateChanged(state); }); },
        Qt::DirectConnection);
    QObject::connect(
        d.state.get(), &RealtimeRobotState::safetyModeChanged, this,
        [forward](int index, SafetyModeType mode) {
            forward([index, mode](Relmo *relmo) { emit relmo->safetyModeChanged(index, mode); });
        },
        Qt::DirectConnection);
    QObject::connect(
        d.state.get(), &RealtimeRobotState::robotModeChanged, this,
        [forward](int index, RobotModeType mode) {
            forward([index, mode](Relmo *relmo) { emit relmo->robotModeChanged(index, mode); });
        },
        Qt::DirectConnection);
}

Relmo::~Relmo()
{
    std::shared_ptr<Private> d = std::move(d_);
    // The cache may outlive this object on another thread (a callback holding
    // it last): nothing of this object's teardown may reach it after this,
    // and nothing of the session acts any more (a read under way stores
    // nothing more, its frame tells no mode).
    QObject::disconnect(d->state.get(), nullptr, this, nullptr);
    d->state->endSession();
    if (d->detach()) {
        d->releaseClients();
    }
    // Otherwise a frame of this thread (the callback or call whose receiver
    // destroys this Relmo) still uses them: they go with the Private, once
    // that frame has finished with it.
}

void Relmo::onSdkLog(int level, const char *file, int line, const std::string &message)
{
    QMessageLogger logger(file, line, nullptr);
    switch (level) {
    case 0:
        logger.fatal("%s", message.c_str());
        break;
    case 1:
        logger.critical("%s", message.c_str());
        break;
    case 2:
        logger.warning("%s", message.c_str());
        break;
    case 3:
        logger.info("%s", message.c_str());
        break;
    case 4:
    case 5:
        logger.debug("%s", message.c_str());
        break;
    default:
        break;
    }
}

int Relmo::connect(const QString &ip, int port)
{
    auto d = d_;
    Private::Entry entry(*d);
    return d->connect(ip, port);
}

int Relmo::nonblock_connect(const QString &ip, int port, std::function<void(bool)> callback)
{
    return nonblock_connect2(ip, port, callback ? std::function<void(int)>([callback](int result) {
        callback(result == 0);
    })
                                                : std::function<void(int)>());
}

int Relmo::nonblock_connect2(const QString &ip, int port, std::function<void(int)> callback)
{
    Private *d = d_.get();  // the worker holds the Private for its run
    d->startWorker([d, ip, port, callback = std::move(callback)] {
        Private::Entry entry(*d);
        if (!entry) {
            return;
        }
        const int result = d->connect(ip, port);
        if (callback && d->alive()) {
            callback(result);
        }
    });
    return 0;
}

int Relmo::login(const QString &user, const QString &password)
{
    auto d = d_;
    Private::Entry entry(*d);
    return d->login(user, password);
}

int Relmo::disconnectFromServer()
{
    auto d = d_;
    Private::Entry entry(*d);
    return d->disconnectFromServer();
}

bool Relmo::hasConnected()
{
    auto d = d_;
    Private::Entry entry(*d);
    return d->hasConnected();
}

bool Relmo::hasLogined()
{
    auto d = d_;
    return d->hasLogined();
}

int Relmo::selectRobot(int robot_index)
{
    auto d = d_;
    Private::Entry entry(*d);
    return d->selectRobot(robot_index);
}

QString Relmo::getRobotName() const
{
    std::lock_guard<std::mutex> lock(d_->selection);
    return d_->robotName;
}

int Relmo::getRobotIndex() const
{
    return d_->robotIndex();
}

std::vector<std::string> Relmo::getRobotNames()
{
    std::lock_guard<std::mutex> lock(d_->selection);
    return d_->robotNames;
}

int Relmo::sendScript(const std::string &script)
{
    if (script.empty()) {
        return 1;
    }
    auto d = d_;
    {
        std::lock_guard<std::mutex> lock(d->selection);
        d->lastScripts[d->robotIndexValue] = QString::fromStdString(script);
    }
    return d->script->sendString(script);
}

std::string Relmo::getScript() const
{
    std::lock_guard<std::mutex> lock(d_->selection);
    return d_->lastScripts.value(d_->robotIndexValue).toStdString();
}

std::unordered_map<std::string, std::vector<double>> Relmo::getDH(bool real)
{
    auto d = d_;
    Private::Entry entry(*d);
    try {
        return d->currentRobotRpcInterface()->getRobotConfig()->getKinematicsParam(real);
    } catch (const std::exception &e) {
        qCritical().noquote() << e.what();
    }
    std::unordered_map<std::string, std::vector<double>> zeros;
    for (const char *key : {"a", "d", "alpha", "theta", "beta"}) {
        zeros[key] = std::vector<double>(6, 0.0);
    }
    return zeros;
}

QString Relmo::getErrorCodeMsg(int code)
{
    return lookupErrorCodeMsg(code);
}

bool Relmo::icmIsConnected()
{
    return d_->icmConnected.load();
}

std::vector<std::vector<uint8_t>> Relmo::getPnAddressData()
{
    std::shared_lock<std::shared_mutex> lock(d_->pnTable.lock);
    return d_->pnTable.rows;
}

std::shared_ptr<common_interface::SystemInfo> Relmo::getSystemInfo()
{
    return d_->rpc->getSystemInfo();
}

std::shared_ptr<common_interface::RuntimeMachine> Relmo::getRuntimeMachine()
{
    return d_->rpc->getRuntimeMachine();
}

std::shared_ptr<common_interface::RegisterControl> Relmo::getRegisterControl()
{
    return d_->rpc->getRegisterControl();
}

std::shared_ptr<common_interface::GripperInterface> Relmo::getGripperInterface()
{
    return d_->rpc->getGripperInterface();
}

std::shared_ptr<common_interface::RobotConfig> Relmo::getRobotConfig()
{
    return d_->currentRobotRpcInterface()->getRobotConfig();
}

std::shared_ptr<common_interface::MotionControl> Relmo::getMotionControl()
{
    return d_->currentRobotRpcInterface()->getMotionControl();
}

std::shared_ptr<common_interface::ForceControl> Relmo::getForceControl()
{
    return d_->currentRobotRpcInterface()->getForceControl();
}

std::shared_ptr<common_interface::IoControl> Relmo::getIoControl()
{
    return d_->currentRobotRpcInterface()->getIoControl();
}

std::shared_ptr<common_interface::SyncMove> Relmo::getSyncMove()
{
    return d_->currentRobotRpcInterface()->getSyncMove();
}

std::shared_ptr<common_interface::RobotAlgorithm> Relmo::getRobotAlgorithm()
{
    return d_->currentRobotRpcInterface()->getRobotAlgorithm();
}

std::shared_ptr<common_interface::RobotManage> Relmo::getRobotManage()
{
    return d_->currentRobotRpcInterface()->getRobotManage();
}

std::shared_ptr<common_interface::RobotState> Relmo::getRobotState()
{
    return d_->currentRobotRpcInterface()->getRobotState();
}

std::shared_ptr<common_interface::Trace> Relmo::getTrace()
{
    return d_->currentRobotRpcInterface()->getTrace();
}

std::shared_ptr<common_interface::RobotInterface> Relmo::getRobotInterface(const std::string &name)
{
    return d_->rpc->getRobotInterface(name);
}

std::shared_ptr<RealtimeRobotState> Relmo::getRealTimeState()
{
    return d_->state;
}

std::shared_ptr<RpcClient> Relmo::getRpcClient()
{
    return d_->rpc;
}

std::shared_ptr<RtdeClient> Relmo::getRtdeClient()
{
    return d_->rtde;
}

std::shared_ptr<ScriptClient> Relmo::getScriptClient()
{
    return d_->script;
}

}  // namespace zorv_sdk
}  // namespace kovo
