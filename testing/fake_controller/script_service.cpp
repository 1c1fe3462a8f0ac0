/*
 * Plays the server end of a script connection on one service thread, which polls a wake
 * descriptor, the listener and the open connections. Bytes read are added to a shared record and
 * cut into scripts, and a handler's replies leave from that same thread, while sendReply() writes
 * from its caller's thread. mutex_ guards the record, counters, connection list and command queue,
 * and changed_ wakes the waiting calls. Closing or shutting a socket is queued to the service
 * thread, so poll() does not watch a descriptor closed under it. The listener must exist before
 * start() launches the thread.
 */
#include "script_service.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <future>
#include <system_error>

namespace fake_controller {

namespace {

const std::string kMarker = "\r\n\r\n";

// Call it straight after the failed call, before anything else can overwrite errno.
[[noreturn]] void throwErrno(const char *what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

// One accepted client, shared between the service's list and callers that are sending, so it lives
// until the last of them lets go. The service's mutex_ guards partial, ended and writeShut;
// sendMutex guards changes to fd.
struct ScriptService::Connection
{
    explicit Connection(int socketFd) : fd(socketFd) {}
    ~Connection() { closeFd(false); }

    // Called with sendMutex free; closes at most once.
    void closeFd(bool abortive)
    {
        std::lock_guard<std::mutex> lock(sendMutex);
        // A second close could hit a descriptor number the system has since given to something
        // else.
        if (fd < 0) {
            return;
        }
        if (abortive) {
            // Linger on with zero seconds makes close() on TCP drop unsent data and send a reset
            // instead of a normal end of stream.
            linger hard{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof(hard));
        }
        ::close(fd);
        fd = -1;
    }

    // Holds the lock for the whole text, so a handler's reply and a test's reply on one connection
    // do not interleave.
    bool sendAll(const std::string &bytes)
    {
        std::lock_guard<std::mutex> lock(sendMutex);
        std::size_t done = 0;
        while (done < bytes.size()) {
            if (fd < 0) {
                return false;
            }
            // send() may take only a part: with 4 of 10 bytes taken, the next round offers the
            // last 6. MSG_NOSIGNAL turns a write to a departed client into an error instead of a
            // SIGPIPE, which would end the test process.
            ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    std::mutex sendMutex;
    // Atomic because run() and readFrom() read it without holding sendMutex.
    std::atomic<int> fd;
    std::string partial;      // bytes after the last complete script
    bool ended = false;       // closed by either side; no longer read
    bool writeShut = false;   // we sent our end of stream
};

ScriptService::ScriptService() : ScriptService("127.0.0.1", 0) {}

ScriptService::ScriptService(const std::string &address, std::uint16_t port)
{
    listenTcp(address, port);
    start();
}

ScriptService::ScriptService(const std::string &socketPath) : local_(true), path_(socketPath)
{
    listenLocal();
    start();
}

ScriptService::~ScriptService()
{
    // The flag goes up before the wake so that the loop sees it on its next check. The descriptors
    // are closed only after the join, as the thread polls them until then.
    stopping_ = true;
    wake();
    if (thread_.joinable()) {
        thread_.join();
    }
    connections_.clear();
    if (listenFd_ >= 0) {
        ::close(listenFd_);
    }
    if (wakeFd_ >= 0) {
        ::close(wakeFd_);
    }
    if (local_) {
        ::unlink(path_.c_str());
    }
}

void ScriptService::listenTcp(const std::string &host, std::uint16_t port)
{
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) {
        throwErrno("script service socket");
    }
    int on = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    // A fixed receive buffer (inherited by accepted sockets) keeps the kernel
    // from growing the window: a peer that stops reading stalls a long write
    // whatever the host's buffer limits.
    int receiveBuffer = 1024 * 1024;  // the kernel doubles it
    ::setsockopt(listenFd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof(receiveBuffer));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // inet_pton() returns 0 for text that is not a dotted IPv4 address and leaves errno alone, so
    // the error is built from EINVAL.
    if (::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
        throw std::system_error(EINVAL, std::generic_category(), "script service address " + host);
    }
    address.sin_port = htons(port);
    if (::bind(listenFd_, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
        throwErrno("script service bind");
    }
    if (::listen(listenFd_, 16) != 0) {
        throwErrno("script service listen");
    }
    // With port 0 the system picks the port at bind, and getsockname() is how it is learned.
    socklen_t length = sizeof(address);
    ::getsockname(listenFd_, reinterpret_cast<sockaddr *>(&address), &length);
    port_ = ntohs(address.sin_port);
}

void ScriptService::listenLocal()
{
    sockaddr_un address{};
    // The path needs room for its closing zero byte: a sun_path of 108 bytes takes 107 characters
    // at most. Checking before the unlink means a refused path removes nothing.
    if (path_.size() >= sizeof(address.sun_path)) {
        throw std::system_error(ENAMETOOLONG, std::generic_category(), "script service socket path");
    }
    ::unlink(path_.c_str());
    listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) {
        throwErrno("script service socket");
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
    if (::bind(listenFd_, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
        throwErrno("script service bind");
    }
    if (::listen(listenFd_, 16) != 0) {
        throwErrno("script service listen");
    }
}

void ScriptService::start()
{
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) {
        throwErrno("script service eventfd");
    }
    thread_ = std::thread([this] { run(); });
}

// Adds one to the eventfd counter, which makes poll() return. Several wakes may merge into one, so
// run() takes the whole command queue each time.
void ScriptService::wake()
{
    std::uint64_t one = 1;
    ssize_t ignored = ::write(wakeFd_, &one, sizeof(one));
    (void)ignored;
}

// Rebuilds the poll set on each pass: slot 0 is the wake descriptor, slot 1 the listener while it
// is open, then the connections. poll() has no time-out, so a change made from another thread
// needs a wake() to take effect.
void ScriptService::run()
{
    std::vector<pollfd> fds;
    // Runs parallel to the connection slots: fds[firstConnection + k] belongs to polled[k].
    std::vector<std::shared_ptr<Connection>> polled;
    while (!stopping_) {
        fds.clear();
        polled.clear();
        fds.push_back({wakeFd_, POLLIN, 0});
        if (listenFd_ >= 0) {
            fds.push_back({listenFd_, POLLIN, 0});
        }
        std::size_t firstConnection = fds.size();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // With reading off, neither bytes nor a client's close are noticed until it is on
            // again.
            if (reading_) {
                for (const auto &connection : connections_) {
                    if (!connection->ended && connection->fd >= 0) {
                        fds.push_back({connection->fd, POLLIN, 0});
                        polled.push_back(connection);
                    }
                }
            }
        }
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (fds[0].revents != 0) {
            std::uint64_t count = 0;
            // Resets the counter to zero; otherwise poll() would keep returning at once.
            ssize_t ignored = ::read(wakeFd_, &count, sizeof(count));
            (void)ignored;
            std::deque<std::function<void()>> commands;
            {
                // The commands are taken out under the lock but run without it, because they lock
                // mutex_ themselves.
                std::lock_guard<std::mutex> lock(mutex_);
                commands.swap(commands_);
            }
            for (auto &command : commands) {
                command();
            }
            // The commands may have changed the sockets: poll afresh.
            continue;
        }
        // firstConnection is 2 only when the listener holds slot 1; without a listener, fds[1]
        // would be a connection.
        if (firstConnection == 2 && fds[1].revents != 0) {
            acceptOne();
        }
        for (std::size_t i = firstConnection; i < fds.size(); ++i) {
            if (fds[i].revents != 0) {
                readFrom(polled[i - firstConnection]);
            }
        }
    }
}

void ScriptService::acceptOne()
{
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
        return;
    }
    if (!local_) {
        int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Ended connections stay in the list until the destructor, which is why its users check the
    // ended flag.
    connections_.push_back(std::make_shared<Connection>(fd));
    ++accepted_;
    changed_.notify_all();
}

void ScriptService::readFrom(const std::shared_ptr<Connection> &connection)
{
    char buffer[65536];
    ssize_t n = ::recv(connection->fd, buffer, sizeof(buffer), MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
        return;
    }
    // Zero is the client's end of stream; remaining errors, such as a reset, end the connection
    // the same way.
    if (n <= 0) {
        endConnection(connection, false);
        return;
    }

    std::vector<std::string> complete;
    std::function<std::string(const std::string &)> handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        received_.append(buffer, static_cast<std::size_t>(n));
        // Only the new bytes (and a marker's start before them) are searched:
        // a long script arrives in many reads.
        const std::size_t known = connection->partial.size();
        connection->partial.append(buffer, static_cast<std::size_t>(n));
        // Backs up three bytes to catch a split marker. With "ab\r\n\r" held, known is 5 and the
        // search starts at 2; a "\n" arriving next completes the marker there and the script is
        // "ab".
        std::size_t at = connection->partial.find(kMarker, known < kMarker.size() ? 0 : known - (kMarker.size() - 1));
        // One read can finish several scripts: "a\r\n\r\nb\r\n\r\nc" gives "a" and "b" and leaves
        // "c" in partial.
        while (at != std::string::npos) {
            complete.push_back(connection->partial.substr(0, at));
            connection->partial.erase(0, at + kMarker.size());
            at = connection->partial.find(kMarker);
        }
        scripts_.insert(scripts_.end(), complete.begin(), complete.end());
        // Copied so that it runs without mutex_ held and may itself call locking methods such as
        // scripts().
        handler = scriptHandler_;
        changed_.notify_all();
    }
    if (handler) {
        for (const auto &script : complete) {
            std::string reply = handler(script);
            if (!reply.empty()) {
                connection->sendAll(reply);
            }
        }
    }
}

void ScriptService::endConnection(const std::shared_ptr<Connection> &connection, bool abortive)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A reset can reach a connection that its client has already closed; the flag keeps
        // closed_ from counting it twice.
        if (!connection->ended) {
            connection->ended = true;
            ++closed_;
            changed_.notify_all();
        }
    }
    connection->closeFd(abortive);
}

std::shared_ptr<ScriptService::Connection> ScriptService::current() const
{
    // A client's connect can return before the service thread accepted it.
    std::shared_ptr<Connection> found;
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(5), [&] {
        // Newest first. A connection whose sending side was shut by closeClient() is passed over
        // although it is still being read.
        for (auto it = connections_.rbegin(); it != connections_.rend(); ++it) {
            if (!(*it)->ended && !(*it)->writeShut) {
                found = *it;
                return true;
            }
        }
        return false;
    });
    return found;
}

void ScriptService::runOnServiceThread(std::function<void()> command)
{
    // Shared with the queued command, so the promise still exists if the command runs after the
    // wait below has given up.
    auto done = std::make_shared<std::promise<void>>();
    auto finished = done->get_future();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        commands_.push_back([command = std::move(command), done] {
            command();
            done->set_value();
        });
    }
    wake();
    finished.wait_for(std::chrono::seconds(10));
}

int ScriptService::connectionCount() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return accepted_;
}

bool ScriptService::waitForConnections(int count, Ms timeout) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return accepted_ >= count; });
}

bool ScriptService::waitForClosed(int count, Ms timeout) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return closed_ >= count; });
}

std::string ScriptService::received() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

std::vector<std::string> ScriptService::scripts() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return scripts_;
}

bool ScriptService::waitForBytes(std::size_t count, Ms timeout) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return received_.size() >= count; });
}

bool ScriptService::waitForScripts(std::size_t count, Ms timeout) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return scripts_.size() >= count; });
}

// Leaves the connections' partial text alone, so a script begun before the call is still recorded
// whole. The connection counters go on too.
void ScriptService::clearReceived()
{
    std::lock_guard<std::mutex> lock(mutex_);
    received_.clear();
    scripts_.clear();
}

void ScriptService::onScript(std::function<std::string(const std::string &)> handler)
{
    std::lock_guard<std::mutex> lock(mutex_);
    scriptHandler_ = std::move(handler);
}

bool ScriptService::sendReply(const std::vector<std::string> &writes)
{
    // Chosen once, so the whole reply goes to one client even if another connects meanwhile.
    auto connection = current();
    if (!connection) {
        return false;
    }
    for (const auto &write : writes) {
        if (!connection->sendAll(write)) {
            return false;
        }
    }
    return true;
}

bool ScriptService::sendReply(const std::string &bytes)
{
    return sendReply(std::vector<std::string>{bytes});
}

void ScriptService::closeClient()
{
    auto connection = current();
    if (!connection) {
        return;
    }
    // The connection counts as closed only when the client closes its own side and readFrom() sees
    // the end of stream.
    runOnServiceThread([this, connection] {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            connection->writeShut = true;
        }
        // End of stream for the client; we read on until it closes too.
        std::lock_guard<std::mutex> lock(connection->sendMutex);
        if (connection->fd >= 0) {
            ::shutdown(connection->fd, SHUT_WR);
        }
    });
}

void ScriptService::resetClient()
{
    auto connection = current();
    if (!connection) {
        return;
    }
    runOnServiceThread([this, connection] { endConnection(connection, true); });
}

void ScriptService::stopReading()
{
    std::lock_guard<std::mutex> lock(mutex_);
    reading_ = false;
    // The thread may be asleep in poll() on the old set of connections; the wake makes it build a
    // new one.
    wake();
}

void ScriptService::resumeReading()
{
    std::lock_guard<std::mutex> lock(mutex_);
    reading_ = true;
    wake();
}

void ScriptService::refuseConnections()
{
    // After start(), listenFd_ is touched only on the service thread until the join, so it needs
    // no lock.
    runOnServiceThread([this] {
        if (listenFd_ >= 0) {
            ::close(listenFd_);
            listenFd_ = -1;
        }
    });
}

}  // namespace fake_controller
