#include "script/connector_script_stream.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include <asio/ip/tcp.hpp>

#include "common/log_macros.h"
#include "common/socket_util.h"
#include "script/detail_script_writer.h"

namespace kovo {
namespace zorv_sdk {

namespace {

const std::string kMarker = "\r\n\r\n";

/// Reads the whole file at path in pieces of 512 bytes. Fails with the
/// system's reason when the file cannot be opened or a read fails (a folder).
std::error_code readFile(const std::string &path, std::string &content)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::error_code(errno, std::system_category());
    }
    std::error_code error;
    char piece[512];
    for (;;) {
        const ssize_t n = ::read(fd, piece, sizeof(piece));
        if (n > 0) {
            content.append(piece, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            error = std::error_code(errno, std::system_category());
            break;
        }
    }
    ::close(fd);
    return error;
}

}  // namespace

#define SCRIPT_LOG(level) ZORV_LOG(logHandler_, (level))

ConnectorScriptStream::ConnectorScriptStream(const Profile &profile)
    : profile_(profile),
      reader_(profile.tcp ? ScriptReplyReader::Transport::Tcp : ScriptReplyReader::Transport::Local, logHandler_)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);  // the thread starts by taking it
    thread_ = std::thread([this] {
        recvPolling();
        // Let go of from a callback on this thread: the transport goes here,
        // with nothing of it used afterwards.
        std::shared_ptr<ConnectorScript> last = std::move(retired_);
    });
    threadId_ = thread_.get_id();
}

ConnectorScriptStream::~ConnectorScriptStream()
{
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        running_ = false;
        logined_ = false;
        wakeup_.notify_all();
    }
    {
        // Ends the read in progress and the loop that waits for it.
        std::lock_guard<std::mutex> lock(linkMutex_);
        if (link_) {
            std::error_code ignored;
            link_->socket.close(ignored);
            link_->context.stop();
        }
    }
    if (thread_.joinable()) {
        if (onReceiveThread()) {
            thread_.detach();  // freed by the receive thread itself, as it ends
        } else {
            thread_.join();
        }
    }
}

void ConnectorScriptStream::letGo(std::shared_ptr<ConnectorScript> self)
{
    abandoned_ = true;
    if (!onReceiveThread()) {
        return;  // `self` goes here, or with the last operation that holds a share
    }
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        running_ = false;
        logined_ = false;
        wakeup_.notify_all();
    }
    // The client is gone: nothing more reaches the program's handlers,
    // callbacks or log.
    {
        std::lock_guard<std::mutex> lock(handlerMutex_);
        eventHandler_ = nullptr;
    }
    reader_.variableUpdate = nullptr;
    reader_.scriptError = nullptr;
    reader_.scriptError2 = nullptr;
    logHandler_ = [](int, const char *, int, const std::string &) {};
    retired_ = std::move(self);
}

void ConnectorScriptStream::reportLoss()
{
    std::function<void(int)> handler;
    {
        std::lock_guard<std::mutex> lock(handlerMutex_);
        handler = eventHandler_;
    }
    if (handler) {
        handler(1);
    }
}

int ConnectorScriptStream::beginConnect(const char *warning, std::unique_lock<std::recursive_mutex> &lock)
{
    // The probe runs before the lock is taken: its event handler may call
    // back (reconnect, or let go of the transport).
    const bool up = hasConnected();
    lock = std::unique_lock<std::recursive_mutex>(mutex_);
    if (abandoned_) {
        return -1;
    }
    if (up || connected_) {
        SCRIPT_LOG(kLogWarning) << warning;
        return 1;
    }
    return 0;
}

void ConnectorScriptStream::setLogHandler(LogHandler handler)
{
    if (handler) {
        logHandler_ = std::move(handler);
    }
}

int ConnectorScriptStream::setEventHandler(std::function<void(int)> handler)
{
    std::lock_guard<std::mutex> lock(handlerMutex_);
    eventHandler_ = std::move(handler);
    return 0;
}

int ConnectorScriptStream::subscribeVariableUpdate(VariableUpdateCallback callback)
{
    reader_.variableUpdate = std::move(callback);
    return 0;
}

int ConnectorScriptStream::subscribeScriptError2(ScriptError2Callback callback)
{
    reader_.scriptError2 = std::move(callback);
    return 0;
}

int ConnectorScriptStream::subscribeScriptError(ScriptErrorCallback callback)
{
    reader_.scriptError = std::move(callback);
    return 0;
}

std::shared_ptr<ConnectorScriptStream::Link> ConnectorScriptStream::currentLink()
{
    std::lock_guard<std::mutex> lock(linkMutex_);
    return link_;
}

std::shared_ptr<ConnectorScriptStream::Link> ConnectorScriptStream::newLink()
{
    std::lock_guard<std::mutex> lock(linkMutex_);
    auto fresh = std::make_shared<Link>(++links_);
    if (link_) {
        std::error_code ignored;
        link_->socket.close(ignored);
    }
    // A receive thread still reading the old link keeps its own reference.
    link_ = fresh;
    return fresh;
}

bool ConnectorScriptStream::hasConnected()
{
    if (!connected_) {
        return false;
    }
    std::shared_ptr<Link> link;
    bool alive = false;
    {
        std::lock_guard<std::mutex> lock(linkMutex_);
        link = link_;
        if (link && link->socket.is_open()) {
            alive = !peekConnection(link->socket.native_handle());
        }
        if (alive) {
            return true;
        }
    }
    // Closed by the peer, reset or otherwise broken. Whoever clears the flag
    // first reports the loss, so it is reported once.
    if (!connected_.exchange(false)) {
        return false;
    }
    // Logged out before the link goes: the receive thread, which reads
    // without the lock, must not see a login without a link and start a
    // second read session on nothing.
    logined_ = false;
    {
        std::lock_guard<std::mutex> lock(linkMutex_);
        if (link) {
            std::error_code ignored;
            link->socket.cancel(ignored);
        }
        if (link_ == link) {
            link_.reset();
        }
    }
    reportLoss();
    return false;
}

int ConnectorScriptStream::login(const std::string &, const std::string &)
{
    if (!hasConnected()) {
        return -1;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        logined_ = true;
        polling_ = false;
        wakeup_.notify_all();
    }
    if (onReceiveThread()) {
        // The event handler logging in again after a reconnect: the thread
        // reads once it is back from the handler.
        SCRIPT_LOG(kLogInfo) << profile_.loginDone;
        return 0;
    }
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        if (polling_) {
            SCRIPT_LOG(kLogInfo) << profile_.loginDone;
            return 0;
        }
        std::this_thread::yield();
        auto elapsed =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
        if (elapsed > 1000000) {
            SCRIPT_LOG(kLogError) << profile_.loginTimeout << elapsed << "us";
            return -1;
        }
    }
}

bool ConnectorScriptStream::hasLogined()
{
    return logined_;
}

int ConnectorScriptStream::logout()
{
    logined_ = false;
    SCRIPT_LOG(kLogInfo) << profile_.logout;
    return 0;
}

int ConnectorScriptStream::disconnect()
{
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (!connected_) {
            return 0;
        }
        // Logged out before the flag goes: a read that finds the link gone
        // and the client logged out was ended here, and is no failure.
        logined_ = false;
        if (!connected_.exchange(false)) {
            return 0;  // a probe found the link broken meanwhile, and reported it
        }
        std::error_code cancelError;
        {
            std::lock_guard<std::mutex> linkLock(linkMutex_);
            if (link_) {
                cancelError = cancelAndClose(link_->socket);
                link_.reset();
            }
        }
        if (cancelError) {
            SCRIPT_LOG(kLogInfo) << profile_.disconnectFailed << cancelError.message();
            return -1;
        }
        SCRIPT_LOG(kLogInfo) << "SCRIPT Tcp client disconnected.";
        wakeup_.notify_all();
    }
    // Last, with no lock held: the handler may reconnect or destroy the client.
    reportLoss();
    return 0;
}

void ConnectorScriptStream::recvPolling()
{
    while (running_) {
        {
            std::unique_lock<std::recursive_mutex> lock(mutex_);
            if (running_ && !logined_) {
                wakeup_.wait(lock);
            }
            polling_ = true;
        }
        if (!running_) {
            return;
        }
        if (logined_) {
            readSession();
        }
    }
}

void ConnectorScriptStream::readSession()
{
    // The session stays with the link it started on; a connect that
    // replaces the link closes the old socket, which ends this session.
    auto link = currentLink();
    if (link && link->context.stopped()) {
        link->context.restart();
    }
    doRead(link);
    SCRIPT_LOG(kLogInfo) << "Start zorv_script recv polling...";
    while (logined_) {
        if (link != currentLink()) {
            break;  // connected anew (by a handler on this thread): read there
        }
        if (!link || link->context.run_one() == 0) {
            // Nothing left to wait for: the link is closed or gone.
            logined_ = false;
        }
    }
    SCRIPT_LOG(kLogInfo) << "Pause zorv_script recv polling...";
}

int ConnectorScriptStream::doRead(const std::shared_ptr<Link> &link)
{
    if (!connected_ || !link) {
        // Still logged in: the link was lost (a failed write) or never there.
        if (logined_) {
            SCRIPT_LOG(kLogError) << "doRead FAILED: SCRIPT client has not connected, socket will be closed";
        }
        return -1;
    }
    if (readingLink_ == link) {
        // The read re-armed before the last pause is still pending.
        return 0;
    }
    std::lock_guard<std::mutex> lock(linkMutex_);
    if (profile_.tcp) {
        std::error_code ignored;
        link->socket.set_option(asio::ip::tcp::no_delay(true), ignored);
    }
    readBuffer_.fill(0);
    readingLink_ = link;
    ++readsStarted_;
    Link *raw = link.get();
    link->socket.async_read_some(asio::buffer(readBuffer_), [this, raw](const std::error_code &error, std::size_t bytes) {
        onReceive(raw, error, bytes);
    });
    return 0;
}

void ConnectorScriptStream::onReceive(Link *link, const std::error_code &error, std::size_t bytes)
{
    if (readingLink_.get() == link) {
        readingLink_.reset();
    }
    auto current = currentLink();
    const bool isCurrent = current.get() == link;

    if (error) {
        // End of stream counts as a lost link too: reading on would only
        // get the same empty completion again and again.
        bool open;
        {
            std::lock_guard<std::mutex> lock(linkMutex_);
            open = link->socket.is_open();
        }
        if (isCurrent && (open || error != asio::error::operation_aborted)) {
            disconnect();
            SCRIPT_LOG(kLogError) << profile_.recvFailed << error.message();
        }
    } else if (bytes > 0) {
        if (link->number != readerLink_) {
            // A batch cut short by the end of an earlier connection is no
            // part of this one's replies.
            reader_.reset();
            readerLink_ = link->number;
        }
        reader_.feed(readBuffer_.data(), bytes);
        bytesReceived_ += bytes;
        ++chunksReceived_;
    }

    if (connected_ && isCurrent) {
        doRead(current);
    }
}

std::error_code ConnectorScriptStream::writeAll(Socket &socket, const std::string &bytes)
{
    // Never blocks inside send(), so the outcome does not depend on the
    // socket's blocking mode; a write that makes no progress for the send
    // time-out fails.
    const int fd = socket.native_handle();
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n >= 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            return std::error_code(errno, std::system_category());
        }
        pollfd waitFor{fd, POLLOUT, 0};
        int ready = ::poll(&waitFor, 1, profile_.sendTimeoutMs);
        if (ready == 0) {
            return std::error_code(ETIMEDOUT, std::system_category());
        }
        if (ready < 0 && errno != EINTR) {
            return std::error_code(errno, std::system_category());
        }
    }
    return {};
}

int ConnectorScriptStream::sendText(const std::string &text, const Profile::SendTexts &texts, bool checkMarker,
                                    bool &lost)
{
    if (checkMarker) {
        auto at = text.find(kMarker);
        if (at != std::string::npos && at != text.size() - kMarker.size()) {
            SCRIPT_LOG(kLogError) << "Script send fail! The script contains '\\r\\n\\r\\n' at index [" << at << "]"
                                  << std::endl;
            return -1;
        }
    }
    auto link = currentLink();
    std::error_code error = link ? writeAll(link->socket, text + kMarker) : asio::error::bad_descriptor;
    if (!error) {
        return 0;
    }
    SCRIPT_LOG(kLogError) << texts.writeFailed << error.message();
    lost = connected_.exchange(false);
    if (link) {
        std::lock_guard<std::mutex> lock(linkMutex_);
        // The closed socket stays until the next connect; the receive thread
        // finds it closed and clears the logged-in flag.
        link->socket.close();
    }
    return -1;
}

bool ConnectorScriptStream::readyToSend(const Profile::SendTexts &texts)
{
    if (!connected_) {
        SCRIPT_LOG(kLogError) << texts.notConnected;
        return false;
    }
    if (!logined_) {
        SCRIPT_LOG(kLogError) << texts.notLogined;
        return false;
    }
    return true;
}

int ConnectorScriptStream::sendString(const std::string &script)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!readyToSend(profile_.sendString)) {
        return -1;
    }
    bool lost = false;  // not reported for a script text
    return sendText(script, profile_.sendString, true, lost);
}

int ConnectorScriptStream::sendFile(const std::string &path)
{
    bool lost = false;
    int result = -1;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (!readyToSend(profile_.sendFile)) {
            return -1;
        }
        std::string content;
        if (const std::error_code error = readFile(path, content)) {
            // Nothing is sent: an empty script would pass for the file.
            SCRIPT_LOG(kLogError) << (profile_.tcp ? "SCRIPT Tcp client send FAILED: " : "SCRIPT client send FAILED: ")
                                  << "cannot read " << path << ": " << error.message();
            return -1;
        }
        result = sendText(content, profile_.sendFile, true, lost);
    }
    if (lost) {
        reportLoss();  // last, with no lock held
    }
    return result;
}

int ConnectorScriptStream::send(const std::string &name, std::function<int(ScriptWriter &)> writer)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!readyToSend(profile_.send)) {
        return -1;
    }
    detail::ScriptWriter scriptWriter(name);
    writer(scriptWriter);
    bool lost = false;  // not reported for a written script
    return sendText(scriptWriter.str(), profile_.send, false, lost);
}

#undef SCRIPT_LOG

}  // namespace zorv_sdk
}  // namespace kovo
