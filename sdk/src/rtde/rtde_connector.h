#pragma once

#include <asio.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "common/sof_frame.h"
#include "rtde/payload_dispatcher.h"
#include "rtde/rtde_log.h"
#include "zorv_sdk/rtde/rtde_recipe.h"

namespace kovo {
namespace zorv_sdk {

/// How long a send waits for its write: 100 ms, or the number of
/// milliseconds in ZORV_RTDE_SEND_WAIT_MS (1 to 60000). A test rig on a busy
/// machine raises it, where a thread may wait longer than 100 ms for a core.
std::chrono::milliseconds defaultSendWait();

/// Time limits of a connector. The defaults are the channel's; tests shorten
/// them through RtdeInternalAccess.
struct RtdeTimings
{
    std::chrono::milliseconds connectInfoWait{10000};  ///< connect information / UDP map answer
    std::chrono::milliseconds loginWait{1000};
    std::chrono::milliseconds sendWait{defaultSendWait()};
    std::chrono::milliseconds pingPeriod{1000};        ///< TCP
    std::chrono::milliseconds statsPeriod{5000};       ///< TCP
};

/// The words a connector logs where the transports differ.
struct RtdeTexts
{
    const char *loginSucceed;
    const char *loginTimeout;
    const char *setTopicNotConnected;  ///< null: not tested (UDP)
    const char *setTopicNotLogined;
    const char *runOutInput;
    const char *runOutOutput;
    const char *removeNotConnected;    ///< null: not tested (UDP)
    const char *removeNotLogined;
    const char *publishNotConnected;   ///< null: not tested (UDP)
    const char *publishNotLogined;
    const char *sendNotLogined;
    const char *sendTimeout;
    const char *sendFailed;
    const char *disconnected;
    const char *disconnectFailed;
    const char *recvConnectInfoFailed;  ///< null: not used (UDP raises instead)
};

/// A connector's current socket (or what holds it), swapped under a lock:
/// connect installs it, close and detach take it away.
template <typename T>
class SocketSlot
{
public:
    std::shared_ptr<T> get()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return held_;
    }
    void set(std::shared_ptr<T> held)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        held_ = std::move(held);
    }
    std::shared_ptr<T> take()
    {
        std::shared_ptr<T> held;
        std::lock_guard<std::mutex> lock(mutex_);
        held.swap(held_);
        return held;
    }

private:
    std::mutex mutex_;
    std::shared_ptr<T> held_;
};

/// After a non-blocking receive found nothing (errno says why): waits until
/// the socket is readable or the deadline passes. No error: receive again.
asio::error_code waitReadable(int fd, std::chrono::steady_clock::time_point deadline);

/// What the three real-time connectors (TCP, UDP, local stream socket) share:
/// flags, maps, chanel pools and recipes, the subscriber table, the polling
/// thread with its event loop, and one queue through which every write
/// (data, recipes, pings) reaches the socket in order.
///
/// Threads: the program's threads call the public operations; the polling
/// thread runs the event loop while the client is logged in, and with it every
/// read, write completion, timer and subscriber. Socket operations after
/// connect run on the polling thread (posted there while it runs the loop).
///
/// Locks: `lock_` (re-entrant) serialises connect, disconnect, send over its
/// wait, setTopic and the map getters, and is never taken by the polling
/// thread but inside disconnect; `loopMutex_` (after `lock_`) guards the
/// polling thread's wait and its entering and leaving the loop, so that a
/// sender waiting for the loop never keeps it out; `tableMutex_` guards pools
/// and recipes; the dispatcher guards subscribers.
class RtdeConnector
{
public:
    RtdeConnector(RtdeTransportKind kind, const RtdeTexts &texts);
    virtual ~RtdeConnector();

    RtdeConnector(const RtdeConnector &) = delete;
    RtdeConnector &operator=(const RtdeConnector &) = delete;

    virtual int connect(const std::string &host, int port) = 0;
    bool hasConnected() const { return connected_; }
    bool hasConnected1(std::function<void(bool)> callback);
    virtual int login(const std::string &user, const std::string &password);
    bool hasLogined() const { return loggedIn_; }
    int logout();
    int disconnect();
    int getProtocolVersion() const { return protocolVersion_; }
    std::map<std::string, int> getInputMaps();
    std::map<std::string, int> getOutputMaps();
    int setTopic(bool toServer, const std::vector<std::string> &names, double frequency, int chanel);
    int removeTopic(bool toServer, int chanel);
    std::unordered_map<int, common_interface::RtdeRecipe> getRegisteredInputRecipe();
    std::unordered_map<int, common_interface::RtdeRecipe> getRegisteredOutputRecipe();
    int subscribe(int chanel, std::function<void(InputParser &)> callback);
    int publish(int chanel, const std::function<void(OutputBuilder &)> &build);
    int setEventHandler(std::function<void(int)> handler);
    void setLogHandler(LogHandler handler) { log_.set(std::move(handler)); }

    /// Frames a payload (mode 0) and writes it within the send wait. Whether
    /// it goes out, and on which connection, is decided under `lock_`: once
    /// that connection is gone the payload never goes out on another.
    int send(const std::vector<uint8_t> &payload);

    RtdeTimings timings;  ///< read at connect, login, send and each timer tick
    RtdeLogSink &log() { return log_; }

    /// True on the polling thread, where subscribers and handlers run.
    bool onPollingThread() const { return std::this_thread::get_id() == pollingThreadId_; }
    /// For a connector (made with new) whose owner goes from a callback on
    /// the polling thread: stops the thread, which frees the connector when
    /// it is back from the callback. The owner forgets the connector.
    void retireOnPollingThread();
    /// Ends the polling thread (not from the polling thread itself): no
    /// subscriber or handler runs after it. Every connector's destructor calls
    /// it first, while its own members still live.
    void stopPolling();

protected:
    // --- Transport hooks (polling thread unless said otherwise) -------------
    /// Starts one asynchronous read; 0, or -1 when there is nothing to read.
    virtual int doRead() = 0;
    /// The current socket (or what holds it) as a handle that tells the
    /// connections apart; null while there is none. Any thread.
    virtual std::shared_ptr<void> currentLink() = 0;
    /// Starts the asynchronous write of one buffer on the socket of `link`
    /// (a handle from currentLink), current or not.
    virtual void asyncWrite(const std::shared_ptr<void> &link, const std::shared_ptr<std::vector<uint8_t>> &bytes,
                            std::function<void(const asio::error_code &)> done) = 0;
    /// Cancels and closes the current socket and forgets it. On the polling
    /// thread, or anywhere while the polling thread is out of the loop.
    virtual asio::error_code closeSocket() = 0;
    /// Hands the current socket to a closure that closes it; used where the
    /// loop may be running on another thread.
    virtual std::function<void()> detachSocket() = 0;
    /// The socket exists and is closed (the inner loop then ends the login).
    virtual bool socketClosed() = 0;
    /// First entry into the loop (TCP arms its timers).
    virtual void onLoopStart() {}
    /// The connection was lost or closed; TCP clears its own counters.
    virtual void onReset() {}
    /// After each payload's dispatch (TCP runs a statistics round that is due).
    virtual void afterPayload() {}

    /// True on UDP, which has no connected state.
    bool connectionless() const { return kind_ == RtdeTransportKind::Udp; }
    /// Closes the socket on the right thread.
    asio::error_code closeSocketSafely();
    /// Hands work to the polling thread while it runs the loop; the thread
    /// does not leave the loop before the work has run. Under `loopMutex_`.
    void postToLoop(std::function<void()> work);
    /// Hands received bytes to the frame parser (and so to the subscribers).
    void feed(const uint8_t *data, size_t size);
    /// The first `bytes` of the receive buffer as text, for a failed read's log.
    std::string receivedText(size_t bytes) const;
    /// Queues bytes for writing on `link`, in order with every other write;
    /// they are dropped (`done`, optional, learns false) once `link` is no
    /// longer the current one. Any thread.
    void enqueueWrite(std::shared_ptr<void> link, std::shared_ptr<std::vector<uint8_t>> bytes,
                      std::function<void(bool)> done);
    /// Closes the connection of `link` as disconnect does (event 1), unless
    /// it has been replaced or closed meanwhile: a failure of a read or write
    /// ends only the connection it happened on.
    int disconnectLink(const std::shared_ptr<void> &link);
    /// Parses stored connect information text into version and maps; raises
    /// the JSON library's errors.
    void storeConnectInfo(const std::string &text);
    /// Reads from a blocking stream socket until "}\n\n" or the deadline;
    /// bytes after the end mark go to `leftover_`.
    asio::error_code readConnectInfo(int fd, std::string &text);
    void resetState();

    RtdeTransportKind kind_;
    RtdeTexts texts_;
    RtdeLogSink log_;
    std::recursive_mutex lock_;
    std::mutex loopMutex_;
    std::condition_variable wake_;  // with loopMutex_
    asio::io_context loop_;
    std::atomic<bool> running_{true};
    std::atomic<bool> connected_{false};
    std::atomic<bool> loggedIn_{false};
    std::atomic<bool> pollingStarted_{false};
    std::atomic<bool> inLoop_{false};      // the polling thread runs the loop (changed under loopMutex_)
    std::atomic<int> postedWork_{0};       // handed over by postToLoop and not yet run
    std::atomic<uint64_t> session_{0};     // grows at every disconnect: parser state
    std::atomic<uint64_t> epoch_{0};       // grows at every logout and disconnect: the loop pauses
    std::atomic<int> protocolVersion_{-1};
    std::map<std::string, int> inputMap_;   // under lock_
    std::map<std::string, int> outputMap_;  // under lock_
    std::function<void(bool)> connectionCallback_;
    std::function<void(int)> eventHandler_;  // under lock_

    std::mutex tableMutex_;
    std::set<int> freeInputChanels_;
    std::set<int> freeOutputChanels_;
    std::unordered_map<int, common_interface::RtdeRecipe> inputRecipes_;
    std::unordered_map<int, common_interface::RtdeRecipe> outputRecipes_;
    PayloadDispatcher dispatcher_;

    std::mutex leftoverMutex_;
    std::vector<uint8_t> leftover_;  // read past the connect information

    // Polling thread only.
    FrameParser frameParser_;
    uint64_t parserSession_ = 0;
    int readFailures_ = 0;
    std::vector<uint8_t> receiveBuffer_;

private:
    void stopFlags();

    struct PendingWrite
    {
        std::shared_ptr<std::vector<uint8_t>> bytes;
        std::function<void(bool)> done;
        std::shared_ptr<void> link;  // the connection the bytes were meant for
    };
    void pollLoop();
    // `only`: a link whose connection alone may be closed; null: the current one.
    int disconnectIf(const std::shared_ptr<void> *only);
    void startNextWrite();
    void onWriteDone(const asio::error_code &error);
    void failWrites();
    bool checkRecipe(const std::vector<std::string> &names, const std::map<std::string, int> &map);

    std::deque<PendingWrite> writes_;  // polling thread only
    size_t writeBytes_ = 0;
    bool writing_ = false;
    bool loopStarted_ = false;
    bool freeOnExit_ = false;  // polling thread only
    std::thread::id pollingThreadId_;
    std::thread pollingThread_;
};

}  // namespace zorv_sdk
}  // namespace kovo
