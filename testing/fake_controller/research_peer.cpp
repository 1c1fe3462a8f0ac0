/*
 * Runs a UDP endpoint on one thread that paces outgoing state datagrams and collects commands
 * between them. run() waits in ppoll until a datagram arrives or the next state is due, then hands
 * over to receiveAll() or sendDue(). The first datagram received supplies the client address,
 * without which nothing is sent. Setters and getters meet the thread only through mutex_, and
 * changed_ wakes the waitFor methods once a command or a regular state is recorded. The sockets
 * exist before the thread starts and are closed after it has been joined.
 */
#include "research_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace fake_controller {

using Clock = std::chrono::steady_clock;

namespace {

template <class T>
void putLe(std::vector<uint8_t> &bytes, size_t offset, T value)
{
    uint8_t raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    // Little-endian on the wire, whatever the host.
    const uint16_t probe = 1;
    const bool little = *reinterpret_cast<const uint8_t *>(&probe) == 1;
    for (size_t i = 0; i < sizeof(T); ++i) {
        // A big-endian host stores the most significant byte first, so the copy runs backwards
        // there: for a uint32_t, wire byte 0 comes from raw[3].
        bytes[offset + i] = raw[little ? i : sizeof(T) - 1 - i];
    }
}

// The caller must make sure that sizeof(T) bytes are there. Copying byte by byte also allows a
// double at an unaligned offset such as 12.
template <class T>
T getLe(const uint8_t *bytes)
{
    uint8_t raw[sizeof(T)];
    const uint16_t probe = 1;
    const bool little = *reinterpret_cast<const uint8_t *>(&probe) == 1;
    for (size_t i = 0; i < sizeof(T); ++i) {
        raw[little ? i : sizeof(T) - 1 - i] = bytes[i];
    }
    T value;
    std::memcpy(&value, raw, sizeof(T));
    return value;
}

// Returns a bound socket that the caller must close; a bad address or a failed bind closes it here
// before throwing. With port 0 the system picks a port, which getsockname() reports through
// boundPort.
int boundSocket(const std::string &address, uint16_t port, uint16_t *boundPort)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        throw std::runtime_error(std::string("research peer: socket: ") + std::strerror(errno));
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    if (::inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1) {
        ::close(fd);
        throw std::runtime_error("research peer: bad address " + address);
    }
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    if (::bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof(local)) != 0) {
        const std::string error = std::strerror(errno);
        ::close(fd);
        throw std::runtime_error("research peer: bind " + address + ":" + std::to_string(port) + ": " + error);
    }
    socklen_t length = sizeof(local);
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&local), &length);
    if (boundPort) {
        *boundPort = ntohs(local.sin_port);
    }
    return fd;
}

}  // namespace

ResearchPeer::ResearchPeer(ResearchPeerOptions options) : options_(std::move(options))
{
    fd_ = boundSocket(options_.address, options_.port, &port_);
    try {
        // Same address but another port, so a state sent from here comes from a source the client
        // did not address. A constructor that throws gets no destructor call, hence the explicit
        // close of fd_.
        foreignFd_ = boundSocket(options_.address, 0, nullptr);
    } catch (...) {
        ::close(fd_);
        throw;
    }
    thread_ = std::thread([this] { run(); });
}

ResearchPeer::~ResearchPeer()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    // run() checks stop_ once per pass, so the join can take up to 5 ms when idle, or until the
    // next state is due.
    thread_.join();
    ::close(fd_);
    ::close(foreignFd_);
}

void ResearchPeer::setStreaming(bool on)
{
    std::lock_guard<std::mutex> lock(mutex_);
    streaming_ = on;
}

void ResearchPeer::stopAfter(uint64_t id)
{
    std::lock_guard<std::mutex> lock(mutex_);
    lastId_ = id;
}

void ResearchPeer::setModes(int32_t robotMode, int32_t safetyMode)
{
    std::lock_guard<std::mutex> lock(mutex_);
    robotMode_ = robotMode;
    safetyMode_ = safetyMode;
}

void ResearchPeer::setError(int32_t error)
{
    std::lock_guard<std::mutex> lock(mutex_);
    error_ = error;
}

void ResearchPeer::inject(ResearchFault fault, int count, size_t length)
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (int i = 0; i < count; ++i) {
        injected_.push_back({fault, length});
    }
}

std::vector<ResearchCommand> ResearchPeer::commands() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return commands_;
}

int ResearchPeer::badDatagrams() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return bad_;
}

std::vector<uint64_t> ResearchPeer::sentIds() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return sentIds_;
}

std::vector<uint64_t> ResearchPeer::faultIds() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return faultIds_;
}

std::vector<Clock::time_point> ResearchPeer::sendTimes() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return sendTimes_;
}

std::vector<Clock::time_point> ResearchPeer::dueTimes() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return dueTimes_;
}

bool ResearchPeer::waitForCommands(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return commands_.size() >= count; });
}

bool ResearchPeer::waitForStates(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    // Injected faults do not count here, since sendDue() records them in faultIds_ alone.
    return changed_.wait_for(lock, timeout, [&] { return sentIds_.size() >= count; });
}

// Fills the whole datagram with the pattern first and then overwrites the named fields. The caller
// must hold mutex_, as the modes and the error are read here.
std::vector<uint8_t> ResearchPeer::state(uint64_t id) const
{
    std::vector<uint8_t> bytes(kResearchStateSize);
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = fillByte(i, id);
    }
    putLe<uint64_t>(bytes, 0, id);
    putLe<int32_t>(bytes, 12, robotMode_);
    putLe<int32_t>(bytes, 16, safetyMode_);
    putLe<int32_t>(bytes, 20, error_);
    for (size_t i = 0; i < 7; ++i) {
        // The values identify their state: for id 5, index 2 gets 0.005 + 2 = 2.005 at offset 156.
        putLe<double>(bytes, 140 + 8 * i, static_cast<double>(id) * 0.001 + static_cast<double>(i));
    }
    return bytes;
}

void ResearchPeer::run()
{
    ::prctl(PR_SET_TIMERSLACK, 1UL);  // wake on time: the period is short
    Clock::time_point due{};
    bool scheduled = false;
    for (;;) {
        bool sending;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_) {
                return;
            }
            // With lastId_ 3, ids 1 to 3 go out, then nextId_ is 4 and the stream rests until the
            // limit changes.
            sending = streaming_ && haveClient_ && (lastId_ == 0 || nextId_ <= lastId_);
        }
        if (sending && !scheduled) {
            // Starting or resuming puts the first state one full period ahead, so a pause leaves
            // no backlog.
            due = Clock::now() + options_.period;
            scheduled = true;
        } else if (!sending) {
            scheduled = false;
        }
        // Setters do not interrupt ppoll, so the idle loop wakes every 5 ms to notice stop_ and
        // changed streaming settings.
        auto wait = std::chrono::nanoseconds(std::chrono::milliseconds(5));
        if (scheduled) {
            // A due time already past gives 0, since ppoll rejects a negative timeout.
            wait = std::max(std::chrono::nanoseconds(0), std::chrono::nanoseconds(due - Clock::now()));
        }
        timespec timeout{static_cast<time_t>(wait.count() / 1000000000), static_cast<long>(wait.count() % 1000000000)};
        pollfd p{fd_, POLLIN, 0};
        ::ppoll(&p, 1, &timeout, nullptr);
        if (p.revents & POLLIN) {
            receiveAll();
        }
        if (scheduled && Clock::now() >= due) {
            sendDue(due);
            // Advancing from the due time, not from now, keeps lateness from adding up. After a
            // short delay the late states follow at once, one per pass; with a 1 ms period, being
            // more than 10 ms past the next due time drops the backlog instead.
            due += options_.period;
            if (Clock::now() > due + 10 * options_.period) {
                due = Clock::now() + options_.period;  // fell far behind: start over
            }
        }
    }
}

void ResearchPeer::receiveAll()
{
    for (;;) {
        // Larger than a command, so an overlong datagram shows its wrong length and is not cut to
        // a valid 229 bytes.
        uint8_t buffer[2048];
        sockaddr_in from{};
        socklen_t length = sizeof(from);
        const ssize_t n = ::recvfrom(fd_, buffer, sizeof(buffer), MSG_DONTWAIT, reinterpret_cast<sockaddr *>(&from),
                                     &length);
        if (n < 0) {
            return;
        }
        const auto now = Clock::now();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Any datagram, even one of the wrong length, makes its sender the target of the
            // following states.
            client_.assign(reinterpret_cast<uint8_t *>(&from), reinterpret_cast<uint8_t *>(&from) + sizeof(from));
            haveClient_ = true;
            if (static_cast<size_t>(n) != kResearchCommandSize) {
                ++bad_;
            } else {
                ResearchCommand command;
                command.id = getLe<uint64_t>(buffer);
                command.command = getLe<int32_t>(buffer + 8);
                for (size_t i = 0; i < 7; ++i) {
                    command.q[i] = getLe<double>(buffer + 12 + 8 * i);
                }
                command.motion_finished = buffer[228];
                command.allZero = true;
                for (size_t i = 0; i < kResearchCommandSize; ++i) {
                    command.allZero = command.allZero && buffer[i] == 0;
                }
                // The reserved block starts where q ends, 12 + 7 * 8 = 68, and runs up to
                // motion_finished at 228.
                command.reservedZero = std::all_of(buffer + 68, buffer + 228, [](uint8_t b) { return b == 0; });
                command.received = now;
                commands_.push_back(command);
            }
        }
        changed_.notify_all();
    }
}

// run() calls this only in a pass that found a known client, so client_ holds a full sockaddr_in.
// Id, state and fault are settled under mutex_, while the send itself runs without it.
void ResearchPeer::sendDue(Clock::time_point due)
{
    std::vector<uint8_t> bytes;
    sockaddr_in to{};
    bool faulty = false;
    int fd = fd_;
    uint64_t id;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::memcpy(&to, client_.data(), sizeof(to));
        // A fault uses up its id too: with Missing at id 4, the client sees 3 followed by 5.
        id = nextId_++;
        bytes = state(id);
        if (!injected_.empty()) {
            const Injected next = injected_.front();
            injected_.pop_front();
            faulty = true;
            faultIds_.push_back(id);
            switch (next.fault) {
            case ResearchFault::Short:
                bytes.resize(next.length);
                break;
            case ResearchFault::Oversized:
                bytes.resize(next.length, 0x5a);
                break;
            case ResearchFault::Missing:
                return;
            case ResearchFault::Foreign:
                fd = foreignFd_;
                break;
            }
        }
    }
    ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof(to));
    const auto sent = Clock::now();
    if (!faulty) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The three lists grow together, so equal indexes describe the same state.
            sentIds_.push_back(id);
            sendTimes_.push_back(sent);
            dueTimes_.push_back(due);
        }
        changed_.notify_all();
    }
}

}  // namespace fake_controller
