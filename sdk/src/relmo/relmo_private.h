#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

#include <QMap>
#include <QString>

#include "relmo/relmo.h"

namespace kovo {
namespace zorv_sdk {

// Everything a Relmo holds. It outlives the QObject while a callback or a
// background thread still runs on it: callbacks hold it weakly and take a
// strong reference for their run; `q` points at the Relmo until its
// destructor begins, which then waits for the callbacks on other threads.
class __attribute__((visibility("hidden"))) Relmo::Private : public std::enable_shared_from_this<Relmo::Private>
{
public:
    explicit Private(Relmo *owner);
    ~Private();

    /// A callback's (or background thread's) hold on the Relmo: while one is
    /// held, the destructor on another thread waits. False when the Relmo is
    /// already gone.
    class Entry
    {
    public:
        explicit Entry(Private &d);
        ~Entry();
        Entry(const Entry &) = delete;
        Entry &operator=(const Entry &) = delete;
        explicit operator bool() const { return entered_; }

    private:
        Private &d_;
        bool entered_ = false;
    };

    /// Calls f with the Relmo when it still exists; false when it is gone,
    /// before or after f (a receiver may destroy it during the emission).
    template <class F>
    bool signal(F &&f)
    {
        Relmo *relmo = q.load();
        if (relmo == nullptr) {
            return false;
        }
        f(relmo);
        return q.load() != nullptr;
    }
    bool alive() const { return q.load() != nullptr; }

    using SessionTag = RealtimeRobotState::SessionTag;
    /// signal() for what the controller reports of its robots, tagged with
    /// the session it came in: emitted only while that session is current.
    /// False when it is not, before or after the emission (a receiver may
    /// end it): then nothing more of the report may act.
    template <class F>
    bool robotSignal(SessionTag tag, F &&f)
    {
        return state->current(tag) && signal(std::forward<F>(f)) && state->current(tag);
    }
    /// Called where the state cache emits a change: tells it on the Relmo's
    /// thread (queued from another), only while the change's session is
    /// current there.
    void forwardChange(std::function<void(Relmo *)> emission);

    /// The destructor's part: closes the entries and waits for those of other
    /// threads, silences the clients' handlers, stops and joins the
    /// background threads (one running this very destructor is let go).
    /// True when no frame of the calling thread is inside the Relmo, so that
    /// nothing uses the clients any more.
    bool detach();
    /// Lets the clients and the cache go, in their order.
    void releaseClients();

    // --- Connection, login, selection (relmo.cpp) ------------------------------
    /// One connect at a time: a connect's turn, waited for while another
    /// thread's connect is under way. A handler called back inside this
    /// thread's own connect needs none. False when the wait ended because
    /// the Relmo is being destroyed.
    class ConnectTurn
    {
    public:
        explicit ConnectTurn(Private &d);
        ~ConnectTurn();
        ConnectTurn(const ConnectTurn &) = delete;
        ConnectTurn &operator=(const ConnectTurn &) = delete;
        explicit operator bool() const { return granted_; }

    private:
        Private &d_;
        bool granted_ = false;
        bool taken_ = false;  // this frame holds the turn
    };
    int connect(const QString &ip, int port);
    /// connect()'s work, done in its turn; connect() emits connected()
    /// after the turn is over.
    int connectClients(const QString &ip, int port);
    int login(const QString &user, const QString &password);
    int disconnectFromServer();
    /// Disconnects the three clients. The RPC client's result.
    int closeLinks();
    bool hasConnected();
    bool hasLogined();
    int selectRobot(int robotIndex);
    /// Tells the end of a session: the mode signals, logined(false),
    /// disconnected().
    void sendDisconnectedSignal();
    void onClientEvent(int event);
    void onScriptError(const std::string &data);
    void onScriptError2(const std::string &data, const std::string &traceback);
    void onVariableUpdate(const std::string &name, const std::string &value);
    std::shared_ptr<common_interface::RobotInterface> currentRobotRpcInterface();
    int robotIndex() const;

    // --- Robot messages (robot_message_dispatch.cpp) ---------------------------
    void robotMessageCallback(InputParser &parser);

    // --- PROFINET address table (pn_address_table.cpp) ----------------------------
    /// The loader of a session (it ends with it).
    void initPNCacheData(SessionTag tag);
    void pnValueChanged(const std::vector<std::string> &args);
    void startPnLoader(SessionTag tag);
    /// Runs f now, or, while this thread loads the PROFINET table under its
    /// lock, right after the load releases it.
    static void runOutsideTableLoad(std::function<void()> f);

    /// Runs work on a background thread that the destructor stops and joins.
    void startWorker(std::function<void()> work);
    /// Waits up to `wait` unless the Relmo is being destroyed; false then.
    bool pause(std::chrono::milliseconds wait);

    std::atomic<Relmo *> q;

    // Selection: written by the caller's thread, read by the real-time thread.
    mutable std::mutex selection;
    QString robotName;
    int robotIndexValue = -1;
    std::vector<std::string> robotNames;
    std::shared_ptr<RpcClient> rpc;
    std::shared_ptr<RtdeClient> rtde;
    std::shared_ptr<ScriptClient> script;
    std::shared_ptr<RealtimeRobotState> state;
    bool selected = false;
    QMap<int, QString> lastScripts;
    std::atomic<bool> icmConnected{false};
    std::atomic<bool> pnServerConnected{false};

    struct PnAddressTable
    {
        std::shared_mutex lock;
        std::vector<std::vector<uint8_t>> rows;
    } pnTable;

private:
    std::mutex connectMutex;
    std::condition_variable connectTurnFree;
    std::thread::id connecting;  // the thread whose connect has the turn

    std::mutex gateMutex;
    std::condition_variable gateChanged;
    std::map<std::thread::id, int> inside;

    struct Worker
    {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::mutex workersMutex;
    std::condition_variable stopRequested;
    bool stopping = false;
    std::list<Worker> workers;
};

}  // namespace zorv_sdk
}  // namespace kovo
