/*
 * Keeps one RTDE connection and the thread that serves it. Login wakes the polling thread, which
 * runs the asio loop until a logout, a disconnect or a stop; received bytes go through the frame
 * parser to the dispatcher, and publish turns a message into CBOR, frames it and waits while the
 * loop writes it. The caller connects first (unless the transport is connectionless), then logs
 * in, then sets topics. `lock_` guards the connection state and maps, `loopMutex_` decides whether
 * the socket belongs to the polling thread, and `tableMutex_` guards the chanel tables; where
 * `lock_` and `loopMutex_` are both held, `lock_` is taken first.
 */
#include "rtde/rtde_connector.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

#include "common/settings.h"
#include "rtde/rtde_json.h"

namespace kovo {
namespace zorv_sdk {

using common_interface::RtdeRecipe;
using nlohmann::json;

namespace {

// The largest payload send() accepts: 65535 bytes pass, 65536 are refused before anything is
// queued.
constexpr size_t kMaxFramePayloadMode0 = 0xFFFF;
// Compared after each read that lacks the terminator, so the text can pass this size by less than
// one read buffer before it is refused.
constexpr size_t kMaxConnectInfo = 16 * 1024 * 1024;
// Counts whole frames, including the one being written, because its bytes are subtracted only when
// its write completes.
constexpr size_t kMaxQueuedBytes = 4 * 1024 * 1024;
// One past the last topic chanel (0 to 99), so a recipe message cannot share a chanel taken from
// the pools.
constexpr int kRecipeChanel = 100;
constexpr int kChanels = 100;
constexpr const char *kSendWaitVariable = "ZORV_RTDE_SEND_WAIT_MS";

std::map<std::string, int> readMap(const json &value)
{
    if (!value.is_object())
        rtde_json::typeError("object", value);
    std::map<std::string, int> map;
    for (auto it = value.begin(); it != value.end(); ++it)
        map[it.key()] = rtde_json::toInt32(it.value());
    return map;
}

}  // namespace

// Judges the `errno` of the receive that has just failed, so no other call may come between the
// two. Success does not promise data, it only means "try the receive again".
asio::error_code waitReadable(int fd, std::chrono::steady_clock::time_point deadline)
{
    if (errno == EINTR)
        return asio::error_code();
    if (errno != EAGAIN && errno != EWOULDBLOCK)
        return asio::error_code(errno, asio::error::get_system_category());
    // The cast drops fractions, and the poll below adds 1 to make up for it: 5.7 ms left becomes 5
    // and polls for 6, while 0.4 ms left becomes 0 and counts as timed out.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
        return asio::error::timed_out;
    // The result of poll is not needed: after a timeout or a signal the caller receives again,
    // gets EAGAIN and comes back here, where the deadline decides.
    pollfd p{fd, POLLIN, 0};
    ::poll(&p, 1, static_cast<int>(left.count()) + 1);
    return asio::error_code();
}

RtdeConnector::RtdeConnector(RtdeTransportKind kind, const RtdeTexts &texts)
    : kind_(kind),
      texts_(texts),
      dispatcher_(kind, log_),
      frameParser_([this](const uint8_t *payload, size_t length, uint8_t) {
          // The result is kept while afterPayload() runs, so that this step follows the dispatch
          // whatever the dispatch returned.
          const int result = dispatcher_.onPayload(payload, length, loggedIn_);
          afterPayload();
          return result;
      }),
      receiveBuffer_(10240, 0)
{
    resetState();
    // Holds the new thread at its first lock until `pollingThreadId_` is set; without it, the
    // thread could ask onPollingThread() before the id is known.
    std::lock_guard<std::mutex> lock(loopMutex_);  // the thread starts by taking it
    pollingThread_ = std::thread([this] {
        pollLoop();
        if (freeOnExit_)
            delete this;  // handed over by retireOnPollingThread; nothing of it is used after this
    });
    pollingThreadId_ = pollingThread_.get_id();
}

// Also runs on the polling thread itself after retireOnPollingThread(). The thread is detached by
// then, so stopPolling() finds nothing to join and the thread does not wait for itself.
RtdeConnector::~RtdeConnector()
{
    stopPolling();
}

// The flags change under `loopMutex_`, so the polling thread cannot test them, miss the notify and
// then sleep. Stopping the loop also ends a run_one_for() that is still waiting.
void RtdeConnector::stopFlags()
{
    {
        std::lock_guard<std::mutex> lock(loopMutex_);
        running_ = false;
        loggedIn_ = false;
        ++epoch_;
        wake_.notify_all();
    }
    loop_.stop();
}

// Must be called from another thread, since a thread cannot join itself. A second call finds the
// thread no longer joinable and only sets the flags again.
void RtdeConnector::stopPolling()
{
    stopFlags();
    if (pollingThread_.joinable())
        pollingThread_.join();
}

// For a caller on the polling thread that has already given up ownership: the object deletes
// itself later, so nobody else may delete it after this.
void RtdeConnector::retireOnPollingThread()
{
    stopFlags();
    // The client is gone: nothing more reaches the program's handlers,
    // subscribers or log.
    {
        std::lock_guard<std::recursive_mutex> lock(lock_);
        eventHandler_ = nullptr;
    }
    dispatcher_.clear();
    log_.silence();
    // The thread is inside a callback of this connector: it frees the
    // connector once it has left the loop, and is never joined.
    freeOnExit_ = true;
    pollingThread_.detach();
}

// ---------------------------------------------------------------------------
// Polling thread

void RtdeConnector::pollLoop()
{
    // One round waits for a login, starts reading, runs the loop until the login ends, then drains
    // the posted work before giving the socket back.
    for (;;) {
        uint64_t epoch;
        bool run;
        {
            // Not `lock_`: a sender holds that while it waits for this thread.
            std::unique_lock<std::mutex> lock(loopMutex_);
            // A plain `if` is enough: after a spurious wake `run` is false and the round simply
            // starts over.
            if (running_ && !loggedIn_)
                wake_.wait(lock);
            // Tells a waiting login() that the thread has taken notice. login() clears it under
            // the same mutex in which it sets `loggedIn_`, so a value from an earlier round cannot
            // answer for the new one.
            pollingStarted_ = true;
            if (!running_)
                return;
            // Catches a logout followed at once by a login, when `loggedIn_` is true again before
            // the loop looks. With epoch 4 copied here, the logout makes it 5, the inner loop sees
            // the difference and a new round begins.
            epoch = epoch_;
            run = loggedIn_;
            // From here until the drain below clears it, other threads must hand the socket and
            // the queued writes to this thread instead of touching them.
            inLoop_ = run;
        }
        if (!run)
            continue;
        dispatcher_.cutWindows();  // a window across a logout is not whole
        // A stopped asio loop returns at once from its run calls until it is restarted.
        if (loop_.stopped())
            loop_.restart();
        if (!loopStarted_) {
            loopStarted_ = true;
            onLoopStart();
        }
        if (doRead() == 0) {
            RTDE_LOG(log_, kLogInfo) << "Start RTDE polling...";
            while (loggedIn_ && running_ && epoch_ == epoch) {
                // Bounded, so that a pause or the end is seen even when no
                // handler becomes ready.
                if (loop_.run_one_for(std::chrono::milliseconds(50)) == 0 && loop_.stopped()) {
                    // Stopped on purpose by stopFlags(): a restart here would undo that.
                    if (!running_)
                        break;
                    loop_.restart();  // ran out of work: wait a little instead of turning
                    std::unique_lock<std::mutex> lock(loopMutex_);
                    wake_.wait_for(lock, std::chrono::milliseconds(10));
                }
                if (socketClosed() && loggedIn_)
                    loggedIn_ = false;
            }
            RTDE_LOG(log_, kLogInfo) << "Pause RTDE polling...";
        } else {
            // Reading could not start. The pause keeps the thread from spinning, as the next round
            // tries again for as long as the login stands.
            std::unique_lock<std::mutex> lock(loopMutex_);
            wake_.wait_for(lock, std::chrono::milliseconds(20));
        }
        // Runs what other threads posted meanwhile (closes, failed writes),
        // and leaves the loop only when nothing of it is left: a close that
        // disconnect posts as the loop ends would otherwise wait for the next
        // login, the connection left open.
        for (;;) {
            if (running_) {
                if (loop_.stopped())
                    loop_.restart();
                loop_.poll();
            }
            // Disconnect posts its work under this same mutex. Either it posts before this check
            // and the count keeps the drain going, or it comes later, finds `inLoop_` false and
            // closes the socket itself.
            std::lock_guard<std::mutex> lock(loopMutex_);
            if (!running_ || postedWork_ == 0) {
                inLoop_ = false;
                break;
            }
        }
    }
}

void RtdeConnector::postToLoop(std::function<void()> work)
{
    // Raised before the post and lowered after the work has run, so the drain cannot read 0 while
    // work is still queued or running.
    ++postedWork_;
    asio::post(loop_, [this, work = std::move(work)] {
        work();
        --postedWork_;
    });
}

void RtdeConnector::feed(const uint8_t *data, size_t size)
{
    // disconnectIf() raises `session_`, so the first bytes after a reconnect reset the parser once
    // and later calls leave it alone.
    if (parserSession_ != session_) {
        frameParser_.reset();  // a frame begun on an earlier connection
        parserSession_ = session_;
    }
    frameParser_.parse(data, size);
}

std::string RtdeConnector::receivedText(size_t bytes) const
{
    // Clamped so that a reported count larger than the buffer cannot read past its end.
    const size_t size = std::min(bytes, receiveBuffer_.size());
    return std::string(receiveBuffer_.begin(), receiveBuffer_.begin() + static_cast<std::ptrdiff_t>(size));
}

// ---------------------------------------------------------------------------
// Writes: one queue, one write on the socket at a time.

void RtdeConnector::enqueueWrite(std::shared_ptr<void> link, std::shared_ptr<std::vector<uint8_t>> bytes,
                                 std::function<void(bool)> done)
{
    // Only queues the request. The queue, its byte count and `writing_` are then handled on the
    // loop, which is why they need no lock of their own here.
    asio::post(loop_, [this, link = std::move(link), bytes = std::move(bytes), done = std::move(done)]() mutable {
        if (!link || link != currentLink()) {
            if (done)
                done(false);  // its connection is gone: never written on another
            return;
        }
        // With 4,190,000 bytes waiting, a frame of 4,304 just reaches the limit of 4,194,304 and
        // is taken; one of 5,000 is refused, and the frames already queued stay.
        if (writeBytes_ + bytes->size() > kMaxQueuedBytes) {
            RTDE_LOG(log_, kLogError) << texts_.sendFailed << "too many bytes waiting to be written";
            if (done)
                done(false);
            return;
        }
        writeBytes_ += bytes->size();
        writes_.push_back(PendingWrite{std::move(bytes), std::move(done), std::move(link)});
        if (!writing_)
            startNextWrite();
    });
}

// Call only with no write in flight. It first drops the leading entries of earlier connections,
// telling their senders they failed, and clears `writing_` if nothing is left.
void RtdeConnector::startNextWrite()
{
    const std::shared_ptr<void> current = currentLink();
    while (!writes_.empty() && writes_.front().link != current) {
        PendingWrite stale = std::move(writes_.front());
        writes_.pop_front();
        writeBytes_ -= stale.bytes->size();
        if (stale.done)
            stale.done(false);
    }
    if (writes_.empty()) {
        writing_ = false;
        return;
    }
    writing_ = true;
    // The entry stays at the front while it is written; onWriteDone() relies on that when it takes
    // the front as the finished write.
    const PendingWrite &next = writes_.front();
    asyncWrite(next.link, next.bytes, [this](const asio::error_code &error) { onWriteDone(error); });
}

void RtdeConnector::onWriteDone(const asio::error_code &error)
{
    // Taken off the queue and subtracted before any callback runs, so the queue is already
    // consistent when the next write starts.
    PendingWrite write = std::move(writes_.front());
    writes_.pop_front();
    writeBytes_ -= write.bytes->size();
    writing_ = false;
    // Tested before the error, so a failure on an old connection cannot close its successor.
    if (write.link != currentLink()) {
        // The connection this write belonged to is gone; the next write may
        // be meant for the one that replaced it.
        if (write.done)
            write.done(false);
        startNextWrite();
        return;
    }
    if (error) {
        RTDE_LOG(log_, kLogError) << texts_.sendFailed << error.message();
        if (write.done)
            write.done(false);  // before disconnect, which may wait for the sender's lock
        // `writing_` is already false, so this empties the whole queue. A connectionless transport
        // stays usable: the next enqueueWrite() starts writing again.
        failWrites();
        if (!connectionless())
            disconnectLink(write.link);
        return;
    }
    if (write.done)
        write.done(true);
    startNextWrite();
}

void RtdeConnector::failWrites()
{
    // The write in flight (the front, while writing) finishes by itself.
    const size_t keep = writing_ ? 1 : 0;
    // Works from the back so that the front survives while asyncWrite() still uses its bytes. With
    // three entries and a write in flight, the third and then the second fail and the first stays.
    while (writes_.size() > keep) {
        PendingWrite write = std::move(writes_.back());
        writes_.pop_back();
        writeBytes_ -= write.bytes->size();
        if (write.done)
            write.done(false);
    }
}

std::chrono::milliseconds defaultSendWait()
{
    return std::chrono::milliseconds(numberSetting(kSendWaitVariable, 100, 1, 60000));
}

// Blocks until the polling thread reports the write or `timings.sendWait` runs out. 0 means the
// write completed without error, not that the peer has handled the message.
int RtdeConnector::send(const std::vector<uint8_t> &payload)
{
    if (payload.size() > kMaxFramePayloadMode0) {
        RTDE_LOG(log_, kLogError) << "RTDE send refused: a payload of " << payload.size()
                                  << " bytes does not fit a frame (at most " << kMaxFramePayloadMode0 << ")";
        return -1;
    }
    auto frame = std::make_shared<std::vector<uint8_t>>();
    packFrame(0, payload, *frame);
    std::unique_lock<std::recursive_mutex> lock(lock_);
    // Disconnect and connect wait for the lock: the connection seen here is
    // the one the frame is written on, or it is not written at all.
    std::shared_ptr<void> link = loggedIn_ ? currentLink() : nullptr;
    if (!link) {
        lock.unlock();
        RTDE_LOG(log_, kLogError) << texts_.sendNotLogined;
        return -1;
    }
    // Shared with the callback, because the write may finish after this function has timed out and
    // returned. The timeout does not withdraw the frame, so it can still go out after a -1.
    auto result = std::make_shared<std::promise<bool>>();
    std::future<bool> written = result->get_future();
    enqueueWrite(std::move(link), std::move(frame), [result](bool ok) { result->set_value(ok); });
    const bool answered = written.wait_for(timings.sendWait) == std::future_status::ready;
    lock.unlock();
    if (!answered) {
        RTDE_LOG(log_, kLogError) << texts_.sendTimeout;
        return -1;
    }
    return written.get() ? 0 : -1;
}

// ---------------------------------------------------------------------------
// Connection state

asio::error_code RtdeConnector::closeSocketSafely()
{
    // When the close is handed to the polling thread, the success returned only says that it was
    // posted.
    std::lock_guard<std::mutex> loop(loopMutex_);
    if (onPollingThread() || !inLoop_)
        return closeSocket();  // the polling thread cannot enter the loop meanwhile
    postToLoop(detachSocket());
    return asio::error_code();
}

asio::error_code RtdeConnector::readConnectInfo(int fd, std::string &text)
{
    // One deadline covers the whole text, so a peer sending it in small pieces does not extend the
    // wait.
    const auto deadline = std::chrono::steady_clock::now() + timings.connectInfoWait;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof(buffer), MSG_DONTWAIT);
        if (n > 0) {
            // The terminator has three characters, so up to two may have arrived earlier. If 50
            // bytes end in "}\n", the search starts at 48 and finds the match there once the last
            // "\n" arrives.
            const size_t searchFrom = text.size() >= 2 ? text.size() - 2 : 0;
            text.append(buffer, static_cast<size_t>(n));
            const size_t end = text.find("}\n\n", searchFrom);
            if (end != std::string::npos) {
                std::lock_guard<std::mutex> lock(leftoverMutex_);
                // Bytes after the terminator already belong to the stream that follows and are
                // kept for it. From "{}\n\nAB", `end` is 1: the text keeps its first 4 bytes and
                // "AB" goes to `leftover_`.
                leftover_.assign(text.begin() + static_cast<std::ptrdiff_t>(end + 3), text.end());
                text.resize(end + 3);
                return asio::error_code();
            }
            if (text.size() > kMaxConnectInfo)
                return asio::error::message_size;
            continue;
        }
        if (n == 0)
            return asio::error::eof;
        if (const asio::error_code error = waitReadable(fd, deadline))
            return error;
    }
}

void RtdeConnector::storeConnectInfo(const std::string &text)
{
    // Everything is parsed into locals before the lock is taken, so a text that makes the parsing
    // throw leaves the old maps and version in place. "protocol" must be a string, but its value
    // is not used.
    const json info = json::parse(text);
    (void)info.at("protocol").get<std::string>();
    const int version = rtde_json::toInt32(info.at("version"));
    auto inputs = readMap(info.at("input"));
    auto outputs = readMap(info.at("output"));
    std::lock_guard<std::recursive_mutex> lock(lock_);
    inputMap_ = std::move(inputs);
    outputMap_ = std::move(outputs);
    protocolVersion_ = version;
}

bool RtdeConnector::hasConnected1(std::function<void(bool)> callback)
{
    // Stores the callback without calling it; the return value is the state at this moment.
    std::lock_guard<std::recursive_mutex> lock(lock_);
    connectionCallback_ = std::move(callback);
    return connected_;
}

// Both arguments are ignored: logging in here means letting the polling thread start reading.
int RtdeConnector::login(const std::string &, const std::string &)
{
    if (!connectionless() && !connected_)
        return -1;
    {
        std::lock_guard<std::mutex> lock(loopMutex_);
        loggedIn_ = true;
        pollingStarted_ = false;
        wake_.notify_all();
    }
    if (onPollingThread()) {
        // A handler or subscriber logging in again: the thread reads once
        // it is back from the callback; waiting here would only time out.
        RTDE_LOG(log_, kLogInfo) << texts_.loginSucceed;
        return 0;
    }
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        if (pollingStarted_) {
            RTDE_LOG(log_, kLogInfo) << texts_.loginSucceed;
            return 0;
        }
        const auto waited =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
        if (waited > timings.loginWait) {
            RTDE_LOG(log_, kLogError) << texts_.loginTimeout << waited.count() << "us";
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

// Leaves the socket, the maps and the topics as they are, so login() can follow without a new
// connect. The polling thread notices when its current loop step ends, within about 50 ms unless a
// handler runs longer.
int RtdeConnector::logout()
{
    loggedIn_ = false;
    ++epoch_;
    return 0;
}

int RtdeConnector::disconnect()
{
    return disconnectIf(nullptr);
}

// For a failed write: does nothing if the connection has been replaced since.
int RtdeConnector::disconnectLink(const std::shared_ptr<void> &link)
{
    return disconnectIf(&link);
}

int RtdeConnector::disconnectIf(const std::shared_ptr<void> *only)
{
    std::function<void(int)> handler;
    {
        std::lock_guard<std::recursive_mutex> lock(lock_);
        // A repeated disconnect or an outdated link ends here with 0, so the event handler is not
        // called again for the same connection.
        if (!connected_ || (only && *only != currentLink()))
            return 0;
        loggedIn_ = false;
        connected_ = false;
        ++session_;
        ++epoch_;
        asio::error_code error;
        {
            // The socket and the queued writes are the polling thread's while
            // it runs the loop: then they are handed to it.
            std::lock_guard<std::mutex> loop(loopMutex_);
            // Holding `loopMutex_` keeps the polling thread from entering the loop between this
            // test and the close.
            if (onPollingThread() || !inLoop_) {
                error = closeSocket();
                failWrites();
            } else {
                postToLoop(detachSocket());
                postToLoop([this] { failWrites(); });
            }
        }
        // Locks `lock_` again, which works because it is recursive. Topics are forgotten here and
        // must be set again after a reconnect.
        resetState();
        // The state already says disconnected at this point; a close error only changes the result
        // to -1 and skips the event handler.
        if (error) {
            RTDE_LOG(log_, kLogError) << texts_.disconnectFailed << error.message();
            return -1;
        }
        RTDE_LOG(log_, kLogInfo) << texts_.disconnected;
        wake_.notify_one();
        handler = eventHandler_;
    }
    // Last, with no lock held: the handler may reconnect, or destroy the
    // client (and with it this connector).
    if (handler)
        handler(1);
    return 0;
}

// Puts back the state before any connect: chanels 0 to 99 free in both directions, no maps, no
// recipes, version -1. Each mutex is released before the next is taken.
void RtdeConnector::resetState()
{
    {
        std::lock_guard<std::mutex> lock(tableMutex_);
        freeInputChanels_.clear();
        freeOutputChanels_.clear();
        for (int chanel = 0; chanel < kChanels; ++chanel) {
            freeInputChanels_.insert(chanel);
            freeOutputChanels_.insert(chanel);
        }
        inputRecipes_.clear();
        outputRecipes_.clear();
    }
    {
        std::lock_guard<std::recursive_mutex> lock(lock_);
        inputMap_.clear();
        outputMap_.clear();
    }
    {
        std::lock_guard<std::mutex> lock(leftoverMutex_);
        leftover_.clear();
    }
    protocolVersion_ = -1;
    dispatcher_.clear();
    onReset();
}

std::map<std::string, int> RtdeConnector::getInputMaps()
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    return inputMap_;
}

std::map<std::string, int> RtdeConnector::getOutputMaps()
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    return outputMap_;
}

int RtdeConnector::setEventHandler(std::function<void(int)> handler)
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    eventHandler_ = std::move(handler);
    return 0;
}

// ---------------------------------------------------------------------------
// Topics

bool RtdeConnector::checkRecipe(const std::vector<std::string> &names, const std::map<std::string, int> &map)
{
    // An empty list of names passes.
    for (const auto &name : names) {
        if (map.find(name) == map.end()) {
            RTDE_LOG(log_, kLogError) << "Cannot find " << name << " in input/output map";
            return false;
        }
    }
    return true;
}

// Returns the chanel taken (0 to 99), -1 when refused or not sent, or -2 when the direction has no
// free chanel.
int RtdeConnector::setTopic(bool toServer, const std::vector<std::string> &names, double frequency, int chanel)
{
    // The text doubles as a switch: a transport that leaves it null skips the connection check and
    // relies on the login check alone.
    if (texts_.setTopicNotConnected && !connected_) {
        RTDE_LOG(log_, kLogError) << texts_.setTopicNotConnected;
        return -1;
    }
    if (!loggedIn_) {
        RTDE_LOG(log_, kLogError) << texts_.setTopicNotLogined;
        return -1;
    }
    std::lock_guard<std::recursive_mutex> lock(lock_);
    RtdeRecipe recipe;
    recipe.to_server = toServer;
    recipe.frequency = frequency;
    recipe.trigger = 0;
    recipe.segments = names;
    if (!checkRecipe(names, toServer ? inputMap_ : outputMap_)) {
        RTDE_LOG(log_, kLogError) << "Check recipe FAILED";
        return -1;
    }
    {
        std::lock_guard<std::mutex> tables(tableMutex_);
        // Each direction has its own pool, so chanel 5 can serve an input and an output topic at
        // the same time.
        auto &pool = toServer ? freeInputChanels_ : freeOutputChanels_;
        if (pool.empty()) {
            RTDE_LOG(log_, kLogError) << (toServer ? texts_.runOutInput : texts_.runOutOutput);
            return -2;
        }
        // The requested chanel is only a wish. If 5 is taken or the number is out of range, the
        // first entry of the pool is used, so callers must go by the returned number.
        auto found = pool.find(chanel);
        if (found == pool.end())
            found = pool.begin();
        recipe.chanel = *found;
        pool.erase(found);
        (toServer ? inputRecipes_ : outputRecipes_)[recipe.chanel] = recipe;
    }
    // `tableMutex_` is released by now, so the recipe getters are not held up while publish waits
    // for the write.
    if (publish(kRecipeChanel, [&recipe](OutputBuilder &builder) { builder.push(recipe); }) != 0)
        return -1;  // the chanel stays taken
    return recipe.chanel;
}

// Returns 1 when not connected or not logged in, -1 for a chanel out of range, and otherwise 0,
// even if the message to the peer could not be sent.
int RtdeConnector::removeTopic(bool toServer, int chanel)
{
    if (texts_.removeNotConnected && !connected_) {
        RTDE_LOG(log_, kLogError) << texts_.removeNotConnected;
        return 1;
    }
    if (!loggedIn_) {
        RTDE_LOG(log_, kLogError) << texts_.removeNotLogined;
        return 1;
    }
    if (chanel < 0 || chanel >= kChanels) {
        RTDE_LOG(log_, kLogError) << "removeTopic: chanel " << chanel << " is outside 0 to " << kChanels - 1;
        return -1;
    }
    RtdeRecipe recipe;
    recipe.to_server = toServer;
    recipe.chanel = chanel;
    recipe.frequency = 0.0;
    recipe.trigger = 0;
    {
        std::lock_guard<std::mutex> tables(tableMutex_);
        if (toServer) {
            freeInputChanels_.insert(chanel);
            inputRecipes_.erase(chanel);
        } else {
            freeOutputChanels_.insert(chanel);
            outputRecipes_.erase(chanel);
        }
    }
    // Only an output topic delivers data to this side, so only there is a dispatcher entry
    // dropped. An input topic with the same number leaves the subscriber alone.
    if (!toServer)
        dispatcher_.remove(chanel);
    publish(kRecipeChanel, [&recipe](OutputBuilder &builder) { builder.push(recipe); });
    return 0;
}

std::unordered_map<int, RtdeRecipe> RtdeConnector::getRegisteredInputRecipe()
{
    // The copy is made under the lock, so the caller can walk it while topics change.
    std::lock_guard<std::mutex> tables(tableMutex_);
    return inputRecipes_;
}

std::unordered_map<int, RtdeRecipe> RtdeConnector::getRegisteredOutputRecipe()
{
    std::lock_guard<std::mutex> tables(tableMutex_);
    return outputRecipes_;
}

// ---------------------------------------------------------------------------
// Payloads

int RtdeConnector::subscribe(int chanel, std::function<void(InputParser &)> callback)
{
    // Needs no connection or login. resetState() clears the dispatcher, so a subscription does not
    // outlast a disconnect.
    dispatcher_.subscribe(chanel, std::move(callback));
    return 0;
}

int RtdeConnector::publish(int chanel, const std::function<void(OutputBuilder &)> &build)
{
    if (texts_.publishNotConnected && !connected_) {
        RTDE_LOG(log_, kLogError) << texts_.publishNotConnected;
        return -1;
    }
    if (!loggedIn_) {
        RTDE_LOG(log_, kLogError) << texts_.publishNotLogined;
        return -1;
    }
    // The message is an array whose first element is the chanel; the callback adds its values
    // through the builder.
    json message = json::array({chanel});
    OutputBuilder builder;
    // The builder writes into this local message, so the callback must not keep the builder for
    // use after it returns.
    RtdeInternalAccess::record(builder).message = &message;
    if (!build)
        return -1;
    build(builder);
    RTDE_LOG(log_, kLogInfo) << "publish " << message.dump();
    return send(json::to_cbor(message)) == 0 ? 0 : -1;
}

}  // namespace zorv_sdk
}  // namespace kovo
