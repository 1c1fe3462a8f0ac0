/*
 * Plays the server end of an RTDE link over TCP, a local socket or UDP: it greets clients with
 * connect information, records the recipes and inputs they send, and pushes frames back on the
 * recipes' schedules. One I/O thread accepts clients or reads datagrams, a stream connection has a
 * reader thread of its own, and pushLoop writes the due frames. Received payloads go through
 * onPayload, which fills the tables that pushLoop and sendBurst read. Shared state is guarded by
 * mutex_, and changed_ wakes waiting threads and callers. Socket writes happen under a separate
 * write mutex, with mutex_ released.
 */
#include "rtde_service.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "rtde_wire.h"

namespace fake_controller {

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

// Reads errno, so it must be called straight after the failing system call, before another call
// can overwrite the value.
[[noreturn]] void fail(const std::string &what)
{
    throw std::runtime_error("fake rtde service: " + what + ": " + std::strerror(errno));
}

// The number of a name is its position in the array, not its place in the sorted map:
// input_bit_registers0_to_31 is 0 and speed_slider_fraction is 8. A name inserted in the middle
// shifts those after it.
std::map<std::string, int> defaultInputs()
{
    std::map<std::string, int> map;
    const char *names[] = {"input_bit_registers0_to_31", "input_bit_registers32_to_63", "input_int_registers_0",
                           "input_int_registers_1",      "input_double_registers_0",    "input_double_registers_1",
                           "standard_digital_output_mask", "standard_digital_output",  "speed_slider_fraction"};
    int i = 0;
    for (const char *name : names)
        map[name] = i++;
    return map;
}

// Numbers run on from the global names through the robots in turn. The 5 global names take 0 to 4
// and a robot has 40 names, so R1_is_simulation_enabled is 5, R2_is_simulation_enabled is 45 and
// R4_message is 164.
std::map<std::string, int> defaultOutputs()
{
    std::map<std::string, int> map;
    int i = 0;
    const char *global[] = {"timestamp", "runtime_state", "runtime_context", "modbus_signals", "modbus_signals_errors"};
    for (const char *name : global)
        map[name] = i++;
    const char *perRobot[] = {
        "is_simulation_enabled", "target_speed_fraction", "actual_payload", "actual_q", "actual_qd",
        "actual_current", "robot_mode", "safety_mode", "actual_TCP_pose", "actual_TCP_speed", "actual_tool_pose",
        "handle_status", "actual_TCP_force", "actual_TCP_force_sensor", "enc_tick_count", "actual_joint_voltage",
        "joint_temperatures", "joint_mode", "actual_main_voltage", "actual_robot_voltage", "actual_robot_current",
        "collision_level", "masterboard_temperature", "controlbox_humidity", "standard_digital_input_bits",
        "tool_digital_input_bits", "configurable_digital_input_bits", "link_digital_input_bits",
        "standard_digital_output_bits", "tool_digital_output_bits", "configurable_digital_output_bits",
        "link_digital_output_bits", "standard_analog_input_values", "tool_analog_input_values",
        "standard_analog_output_values", "tool_analog_output_values", "target_q", "target_qd", "target_current",
        "message"};
    for (int robot = 1; robot <= 4; ++robot)
        for (const char *name : perRobot)
            map["R" + std::to_string(robot) + "_" + name] = i++;
    return map;
}

// Without this, the kernel may hold back small writes to merge them, which would delay short
// frames and blur the single-byte writes of the ByteByByte style.
void setNoDelay(int fd)
{
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
}

// Writes everything unless `closing` turns true meanwhile.
bool writeAll(int fd, const uint8_t *data, size_t size, const std::atomic<bool> &closing)
{
    while (size > 0) {
        if (closing)
            return false;
        // MSG_DONTWAIT makes a full send buffer return EAGAIN instead of blocking the thread, and
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE
        // that would end the process.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            data += n;
            size -= static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Waits up to 50 ms for room. The result of the poll is not needed: the loop looks at
            // `closing` again and the next send shows whether there is space or an error.
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, 50);
            continue;
        }
        return false;
    }
    return true;
}

}  // namespace

// State of one client. It is shared between the service's lists, its reader thread and writers
// that took a copy of the pointer, so it outlives its removal from served_. A UDP client uses only
// the address, number, tables and faults; it has no descriptor or reader of its own.
struct RtdeService::Connection
{
    int fd = -1;                      // stream transports
    std::vector<uint8_t> udpAddress;  // UDP: sockaddr bytes of the client
    // Held for a whole message so that writers do not mix their bytes, and also while fd is
    // closed. A thread that needs both locks takes this one before mutex_, as acceptLoop does;
    // taking it with mutex_ held could deadlock.
    std::mutex writeMutex;
    std::atomic<bool> closing{false};
    std::thread reader;

    // Under the service's mutex_.
    int number = 0;  // from 1, in the order of acceptance
    std::map<int, Schedule> schedules;  // output topics being pushed
    // Current recipe by (to_server, chanel), for both directions. Output recipes with no positive
    // frequency stay here too, which is what lets sendBurst send them.
    std::map<std::pair<bool, int>, json> topics;
    std::optional<RtdeFaults> faults;  // its own, in place of the service's
};

RtdeService::RtdeService(RtdeServiceOptions options) : options_(std::move(options))
{
    // The defaults must be in place before the I/O thread starts, because that thread reads these
    // maps without changing them when it builds the connect information.
    if (options_.inputs.empty())
        options_.inputs = defaultInputs();
    if (options_.outputs.empty())
        options_.outputs = defaultOutputs();
    // The pipe comes before the I/O thread, which polls its read end. The socket is bound, and for
    // streams listening, before the constructor returns, so a client can connect at once.
    if (::pipe(wakePipe_) != 0)
        fail("pipe");
    if (options_.transport == RtdeTransport::Udp)
        setUpUdp();
    else
        setUpStream();
    pushThread_ = std::thread([this] { pushLoop(); });
}

RtdeService::~RtdeService()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    // Two kinds of sleeper have to be woken: threads waiting on changed_, and the I/O thread
    // inside poll, which sees only descriptors. The byte is never read, so the pipe stays readable
    // until the I/O thread has noticed it.
    changed_.notify_all();
    const char byte = 'x';
    (void)!::write(wakePipe_[1], &byte, 1);
    // The I/O thread is joined first because it is the one that adds to all_. Once it has ended,
    // the list taken below is complete and no reader thread can be missed.
    if (ioThread_.joinable())
        ioThread_.join();
    if (pushThread_.joinable())
        pushThread_.join();
    std::vector<std::shared_ptr<Connection>> all;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        served_.clear();
        // The list is moved out so that the lock is free during the joins: dropConnection takes
        // mutex_ itself, and a reader needs it to finish.
        all.swap(all_);
    }
    for (auto &connection : all)
        dropConnection(connection, false);
    if (listenFd_ >= 0)
        ::close(listenFd_);
    ::close(wakePipe_[0]);
    ::close(wakePipe_[1]);
    if (options_.transport == RtdeTransport::Uds)
        ::unlink(socketPath_.c_str());
}

void RtdeService::setUpStream()
{
    if (options_.transport == RtdeTransport::Tcp) {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listenFd_ < 0)
            fail("socket");
        // Allows a fixed port to be bound again while connections of an earlier run are still in
        // TIME_WAIT.
        int one = 1;
        ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
        bindToAddress();
    } else {
        // Keeps generated paths apart when one process runs several services: with process id 4321
        // the first is /tmp/zorv_rtde_4321_0.sock and the second ends in _1.sock. A path given in
        // the options does not advance the counter.
        static std::atomic<int> counter{0};
        socketPath_ = options_.socketPath.empty()
                          ? "/tmp/zorv_rtde_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + ".sock"
                          : options_.socketPath;
        ::unlink(socketPath_.c_str());
        listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listenFd_ < 0)
            fail("socket");
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // The comparison is >= because the terminating null must fit as well. On Linux sun_path
        // has 108 bytes, so the longest accepted path has 107 characters. This check is also what
        // keeps the strcpy below within bounds.
        if (socketPath_.size() >= sizeof(addr.sun_path))
            throw std::runtime_error("fake rtde service: socket path too long");
        std::strcpy(addr.sun_path, socketPath_.c_str());
        if (::bind(listenFd_, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0)
            fail("bind " + socketPath_);
    }
    if (::listen(listenFd_, 8) != 0)
        fail("listen");
    ioThread_ = std::thread([this] { acceptLoop(); });
}

// One datagram socket serves as both the receiving and the sending end, so there is no listen or
// accept; udpLoop learns of a client from its map request.
void RtdeService::setUpUdp()
{
    listenFd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0)
        fail("socket");
    bindToAddress();
    ioThread_ = std::thread([this] { udpLoop(); });
}

void RtdeService::bindToAddress()
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(options_.port);
    if (::inet_pton(AF_INET, options_.address.c_str(), &addr.sin_addr) != 1)
        throw std::runtime_error("fake rtde service: bad address " + options_.address);
    if (::bind(listenFd_, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0)
        fail("bind");
    // Reads the address back because port 0 in the options lets the system choose, and only the
    // bound socket knows the result. Local sockets do not come through here, so port_ is not set
    // for them.
    socklen_t length = sizeof(addr);
    ::getsockname(listenFd_, reinterpret_cast<sockaddr *>(&addr), &length);
    port_ = ntohs(addr.sin_port);
}

// Numbers come out in order of acceptance, as served_ is only appended to. With UDP there is at
// most one, that of the latest client to send the map request.
std::vector<int> RtdeService::liveConnections() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<int> numbers;
    for (const auto &connection : served_)
        numbers.push_back(connection->number);
    return numbers;
}

uint16_t RtdeService::clientPort() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Nothing is stored until a UDP client has sent the map request, so the answer is 0 before
    // that and for stream transports.
    if (udpClient_.size() < sizeof(sockaddr_in))
        return 0;
    sockaddr_in addr;
    // The address is kept as plain bytes; copying it into a sockaddr_in avoids reading them
    // through a pointer of the wrong type or alignment.
    std::memcpy(&addr, udpClient_.data(), sizeof(addr));
    return ntohs(addr.sin_port);
}

std::string RtdeService::connectInfoJson() const
{
    json info;
    info["protocol"] = options_.protocol;
    info["version"] = options_.version;
    info["input"] = options_.inputs;
    info["output"] = options_.outputs;
    return info.dump();
}

// The caller must hold mutex_, which guards the override. An override goes out exactly as given,
// so a stream test that wants the closing blank line has to include it; only the generated text
// gets it added, and only on streams, since a datagram marks its own end.
std::string RtdeService::connectInfoText(bool stream) const
{
    if (hasConnectInfoOverride_)
        return connectInfoOverride_;
    return stream ? connectInfoJson() + "\n\n" : connectInfoJson();
}

void RtdeService::setConnectInfoText(const std::string &text)
{
    std::lock_guard<std::mutex> lock(mutex_);
    connectInfoOverride_ = text;
    // A separate flag, so that an empty text also counts as an override. Connections greeted
    // earlier are not affected.
    hasConnectInfoOverride_ = true;
}

void RtdeService::setValue(const std::string &name, const json &value)
{
    std::lock_guard<std::mutex> lock(mutex_);
    values_[name] = value;
    // frameFor looks for a function before a value, so a function left here would hide the new
    // value.
    valueFunctions_.erase(name);
}

// A value set earlier stays stored but is hidden while the function exists. frameFor calls the
// function with mutex_ held, so it must not call back into methods of this service that take that
// lock.
void RtdeService::setValueFunction(const std::string &name, RtdeValueFunction function)
{
    std::lock_guard<std::mutex> lock(mutex_);
    valueFunctions_[name] = std::move(function);
}

void RtdeService::setFaults(const RtdeFaults &faults, int connection)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Setting faults for every connection also drops the individual overrides, so all clients
        // follow faults_ again, as later ones will. Naming a connection that is not being served
        // changes nothing.
        if (connection == kEveryConnection) {
            faults_ = faults;
            for (auto &each : served_)
                each->faults.reset();
        } else {
            for (auto &each : targets(connection))
                each->faults = faults;
        }
    }
    // Wakes a reader held by stopReading and a push thread that had nothing to push, so that both
    // look at the new faults.
    changed_.notify_all();
}

RtdeFaults RtdeService::faults(int connection) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // At most one connection has a given number, so the loop returns on its first pass or not at
    // all. A number that is not served falls through to the service's own faults.
    if (connection != kEveryConnection)
        for (const auto &each : targets(connection))
            return faultsOf(*each);
    return faults_;
}

// The caller must hold mutex_. Only served connections are considered, so a number whose client
// has gone gives an empty list, and sends to it report false.
std::vector<std::shared_ptr<RtdeService::Connection>> RtdeService::targets(int connection) const
{
    if (connection == kEveryConnection)
        return served_;
    std::vector<std::shared_ptr<Connection>> named;
    for (const auto &each : served_)
        if (each->number == connection)
            named.push_back(each);
    return named;
}

// The returned reference points into the connection or the service and holds only under mutex_;
// callers that write afterwards copy it first. A connection's own faults replace the service's as
// a whole and are not merged.
const RtdeFaults &RtdeService::faultsOf(const Connection &connection) const
{
    return connection.faults ? *connection.faults : faults_;
}

// ---------------------------------------------------------------------------
// Stream transports

void RtdeService::acceptLoop()
{
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Looked at before accepting, so that a client arriving during shutdown is not taken in.
        if (fds[1].revents)
            return;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        if (options_.transport == RtdeTransport::Tcp)
            setNoDelay(fd);
        auto connection = std::make_shared<Connection>();
        connection->fd = fd;
        // The reader starts before anyone else can see the connection.
        connection->reader = std::thread([this, connection] { readLoop(connection); });

        std::string info;
        bool silent;
        RtdeWriteStyle style;
        // The connect information is the first thing on the connection: no
        // other writer gets it before that is written.
        std::unique_lock<std::mutex> firstWrite(connection->writeMutex);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            all_.push_back(connection);  // joined by the destructor
            // The connection is already in all_ at this point, so its running reader is still
            // joined by the destructor even though it is never served or greeted.
            if (stopping_)
                return;
            served_.push_back(connection);
            connection->number = ++connections_;
            // A new connection has no faults of its own yet, so the service's apply. A silent one
            // is still numbered and served; it just gets no connect information. The values are
            // copied because the write happens after mutex_ is released.
            silent = faults_.silent;
            style = faults_.style;
            info = connectInfoText(true);
        }
        if (!silent) {
            const auto *data = reinterpret_cast<const uint8_t *>(info.data());
            if (style == RtdeWriteStyle::ByteByByte) {
                for (size_t i = 0; i < info.size(); ++i)
                    writeAll(fd, data + i, 1, connection->closing);
            } else {
                writeAll(fd, data, info.size(), connection->closing);
            }
        }
        firstWrite.unlock();
        // Notified after the greeting, so callers of waitForConnections and the push thread are
        // woken once it has been written, although a check made earlier can already see the new
        // count.
        changed_.notify_all();
    }
}

// Runs on the connection's own thread until the peer ends the stream, the connection is dropped or
// the service stops. It is also the one place that closes the descriptor; dropConnection only
// shuts it down or sets linger and then waits for this thread.
void RtdeService::readLoop(std::shared_ptr<Connection> connection)
{
    RtdeStreamReader reader(
        [this, connection](uint8_t, const std::vector<uint8_t> &payload) {
            int number;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                number = connection->number;
            }
            onPayload(payload, connection.get(), number);
        },
        [this] {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                pingTimes_.push_back(Clock::now());
            }
            changed_.notify_all();
        });
    std::vector<uint8_t> buffer(65536);
    bool peerClosed = false;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // While stopReading holds, the data stays in the kernel's buffers, so a client that
            // keeps sending finally meets a full socket. Both ways of ending are part of the
            // condition, else a stalled reader could not be joined.
            changed_.wait(lock, [&] { return !faultsOf(*connection).stopReading || stopping_ || connection->closing; });
            if (stopping_ || connection->closing)
                break;
        }
        pollfd p{connection->fd, POLLIN, 0};
        // The short timeout brings the loop back to the check above, so a change of faults or a
        // drop is noticed within about 50 ms even when the client sends nothing.
        const int ready = ::poll(&p, 1, 50);
        if (ready <= 0)
            continue;
        const ssize_t n = ::recv(connection->fd, buffer.data(), buffer.size(), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // An end seen after dropConnection has set `closing` is the service's own doing and
            // must not count as a disconnect by the client.
            peerClosed = !connection->closing;
            break;
        }
        reader.feed(buffer.data(), static_cast<size_t>(n));
    }
    {
        // A writer uses fd under this mutex, so it cannot be closed in the middle of a write and
        // its number reused for another socket. The -1 makes later writes return false.
        std::lock_guard<std::mutex> write(connection->writeMutex);
        connection->closing = true;
        ::close(connection->fd);
        connection->fd = -1;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (peerClosed)
            ++disconnects_;
        // Finds nothing when dropClients has already taken the connection out. It stays in all_
        // either way, so that its thread can be joined.
        served_.erase(std::remove(served_.begin(), served_.end(), connection), served_.end());
    }
    changed_.notify_all();
}

void RtdeService::dropConnection(const std::shared_ptr<Connection> &connection, bool abortive)
{
    {
        std::lock_guard<std::mutex> write(connection->writeMutex);
        if (connection->fd >= 0) {
            if (abortive) {
                // Linger on with a time of zero makes the reader's close discard unsent data and
                // reset a TCP connection. Without it, the shutdown below lets the client read what
                // was sent and then see the end of the stream.
                linger l{1, 0};
                ::setsockopt(connection->fd, SOL_SOCKET, SO_LINGER, &l, sizeof(l));
            } else {
                ::shutdown(connection->fd, SHUT_WR);
            }
        }
        connection->closing = true;
    }
    {
        // The reader checks `closing` under this lock before it waits: taken
        // here, the notification cannot fall between its check and its wait.
        std::lock_guard<std::mutex> lock(mutex_);
    }
    changed_.notify_all();
    if (connection->reader.joinable()) {
        // A thread cannot join itself. If this runs on the reader, the loop ends by itself once
        // `closing` is seen, and the destructor joins it later.
        if (connection->reader.get_id() == std::this_thread::get_id())
            return;
        connection->reader.join();
    }
}

void RtdeService::closeClient(int connection)
{
    dropClients(false, connection);
}

void RtdeService::resetClient(int connection)
{
    dropClients(true, connection);
}

void RtdeService::dropClients(bool abortive, int connection)
{
    if (options_.transport == RtdeTransport::Udp)
        return;  // nothing to close
    std::vector<std::shared_ptr<Connection>> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        dropped = targets(connection);
        // Taken out of served_ under the lock, so pushes planned from now on skip these clients.
        // The drops follow without the lock, since they join readers that need it.
        for (const auto &each : dropped)
            served_.erase(std::remove(served_.begin(), served_.end(), each), served_.end());
    }
    for (const auto &each : dropped)
        dropConnection(each, abortive);
}

// ---------------------------------------------------------------------------
// UDP

void RtdeService::udpLoop()
{
    std::vector<uint8_t> sender;  // of the datagram being read
    RtdeStreamReader reader(
        [this, &sender](uint8_t, const std::vector<uint8_t> &payload) {
            int number = 0;
            // Payloads change the tables of the client served now, whoever sent them, while
            // `number` follows the sender. If A asks first and B second, A is 1 and B is 2 and
            // alone served: a recipe from A then changes B's topics, yet an input from A is
            // recorded under 1. A sender that never asked has number 0.
            std::shared_ptr<Connection> client;  // its topics are the ones recipes change
            {
                std::lock_guard<std::mutex> lock(mutex_);
                auto found = udpNumbers_.find(sender);
                if (found != udpNumbers_.end())
                    number = found->second;
                if (!served_.empty())
                    client = served_.front();
            }
            onPayload(payload, client.get(), number);
        },
        nullptr);
    std::vector<uint8_t> buffer(65536);
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The wait is bounded, and its outcome is checked again below, since it can end by
            // timeout with stopReading still set. Only the service's faults are looked at: one
            // socket is read for all senders.
            changed_.wait_for(lock, std::chrono::milliseconds(50), [&] { return !faults_.stopReading || stopping_; });
            if (stopping_)
                return;
            if (faults_.stopReading)
                continue;
        }
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
        if (::poll(fds, 2, 50) <= 0)
            continue;
        if (fds[1].revents)
            return;
        sockaddr_storage from{};
        socklen_t fromLength = sizeof(from);
        const ssize_t n = ::recvfrom(listenFd_, buffer.data(), buffer.size(), 0,
                                     reinterpret_cast<sockaddr *>(&from), &fromLength);
        if (n < 0)
            continue;
        const std::string text(reinterpret_cast<const char *>(buffer.data()), static_cast<size_t>(n));
        // A datagram equal to the map request is how a client announces itself; anything else goes
        // to the frame reader.
        if (text == kRtdeMapRequest) {
            std::string info;
            bool silent;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                udpClient_.assign(reinterpret_cast<uint8_t *>(&from), reinterpret_cast<uint8_t *>(&from) + fromLength);
                auto client = std::make_shared<Connection>();
                client->udpAddress = udpClient_;
                client->number = ++connections_;
                udpNumbers_[udpClient_] = client->number;
                // The new client replaces the one before it, whose topics and schedules go with
                // it. The same address asking again also starts with empty tables and gets a new
                // number, and connections_ counts it again.
                served_.assign(1, client);
                silent = faults_.silent;
                info = connectInfoText(false);
            }
            changed_.notify_all();
            if (!silent) {
                std::lock_guard<std::mutex> write(udpWriteMutex_);
                ::sendto(listenFd_, info.data(), info.size(), 0, reinterpret_cast<sockaddr *>(&from), fromLength);
            }
            continue;
        }
        // Must be set before feeding, because the payload callback looks up the sender's number
        // through this variable.
        sender.assign(reinterpret_cast<uint8_t *>(&from), reinterpret_cast<uint8_t *>(&from) + fromLength);
        reader.feed(buffer.data(), static_cast<size_t>(n));
    }
}

// ---------------------------------------------------------------------------
// Payloads from the client

void RtdeService::onPayload(const std::vector<uint8_t> &payload, Connection *tables, int number)
{
    // CBOR is tried first and JSON text second, both without exceptions. If neither parses, the
    // value is discarded, is therefore no array, and is counted in badPayloads_ below.
    json value = json::from_cbor(payload, true, false);
    if (value.is_discarded())
        value = json::parse(payload.begin(), payload.end(), nullptr, false);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!value.is_array() || value.empty() || !value[0].is_number_integer()) {
            // Anything other than an array starting with an integer ends up here, including an
            // empty array. A first element of 100 followed by an object is a recipe; other arrays,
            // even one starting with 100 without an object next, are stored as inputs.
            ++badPayloads_;
        } else if (value[0].get<int>() == 100 && value.size() > 1 && value[1].is_object()) {
            const json &recipe = value[1];
            recipes_.push_back(recipe);
            const bool toServer = recipe.value("to_server", false);
            const int chanel = recipe.value("chanel", -1);
            const double frequency = recipe.value("frequency", 0.0);
            // A recipe without segments and with frequency 0 takes the topic away. It is still
            // recorded in recipes_, so waitForRecipes counts removals too.
            const bool removal = recipe.value("segments", json::array()).empty() && frequency == 0.0;
            const auto key = std::make_pair(toServer, chanel);
            if (!tables) {
                // A recipe from no client served: recorded, nothing pushed.
            } else if (removal) {
                tables->topics.erase(key);
                if (!toServer)
                    tables->schedules.erase(chanel);
            } else {
                tables->topics[key] = recipe;
                if (!toServer) {
                    // A new recipe for the same chanel replaces the schedule as a whole, with its
                    // timing and sequence. At a frequency of 125 the period is 8 ms and the first
                    // frame is due 8 ms from now. Without a positive frequency the period is left
                    // at its default, and pushLoop passes over periods that are not positive.
                    Schedule schedule;
                    schedule.recipe = recipe;
                    if (frequency > 0) {
                        schedule.period = std::chrono::duration_cast<Clock::duration>(
                            std::chrono::duration<double>(1.0 / frequency));
                    }
                    schedule.next = Clock::now() + schedule.period;
                    tables->schedules[chanel] = schedule;
                }
            }
        } else {
            inputs_[value[0].get<int>()].push_back(value);
            // Kept in step with inputs_: both lists grow under the same lock, so the same index
            // gives an input and the number of its sender.
            inputConnections_[value[0].get<int>()].push_back(number);
        }
    }
    changed_.notify_all();
}

// ---------------------------------------------------------------------------
// Frames to the client

json RtdeService::frameFor(int chanel, Schedule &schedule)
{
    // The function values see the sequence number before the increment and the time the frame was
    // due, not the time it is built, so values computed from it do not pick up scheduling jitter.
    RtdeFrameInfo info{chanel, schedule.seq++, schedule.next};
    json array = json::array({chanel});
    for (const auto &name : schedule.recipe.value("segments", json::array())) {
        const std::string key = name.is_string() ? name.get<std::string>() : std::string();
        auto function = valueFunctions_.find(key);
        if (function != valueFunctions_.end()) {
            array.push_back(function->second(info));
            continue;
        }
        auto value = values_.find(key);
        // A segment that has neither a function nor a value becomes 0, which keeps the positions
        // aligned with the recipe: chanel 3 with segments "timestamp" (set to 1.5) and an unset
        // name gives [3, 1.5, 0].
        array.push_back(value != values_.end() ? value->second : json(0));
    }
    return array;
}

std::vector<uint8_t> RtdeService::encode(const std::vector<json> &arrays, const RtdeFaults &faults) const
{
    static const std::string junk = "#junk#S";
    std::vector<uint8_t> out;
    for (const auto &array : arrays) {
        // The junk goes before each frame, not just the first: two arrays become junk, frame,
        // junk, frame in one buffer, so the client has to find the frame start again each time.
        if (faults.style == RtdeWriteStyle::Batched)
            out.insert(out.end(), junk.begin(), junk.end());
        const auto frame = rtdeFrame(faults.frameMode, rtdePayload(array, faults.jsonText));
        out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
}

bool RtdeService::writeTo(Connection &connection, const std::vector<uint8_t> &bytes, RtdeWriteStyle style)
{
    if (options_.transport == RtdeTransport::Udp) {
        std::lock_guard<std::mutex> write(udpWriteMutex_);
        const auto *to = reinterpret_cast<const sockaddr *>(connection.udpAddress.data());
        const auto toLength = static_cast<socklen_t>(connection.udpAddress.size());
        if (style == RtdeWriteStyle::ByteByByte) {
            // Each byte travels as a datagram of its own, and the results are not looked at, so
            // this style reports true for UDP.
            for (uint8_t byte : bytes)
                ::sendto(listenFd_, &byte, 1, 0, to, toLength);
            return true;
        }
        return ::sendto(listenFd_, bytes.data(), bytes.size(), 0, to, toLength) == static_cast<ssize_t>(bytes.size());
    }
    // Held over the whole message, so frames from pushLoop and from the send methods cannot
    // interleave, even when written byte by byte.
    std::lock_guard<std::mutex> write(connection.writeMutex);
    if (connection.fd < 0)
        return false;
    if (style == RtdeWriteStyle::ByteByByte) {
        for (size_t i = 0; i < bytes.size(); ++i)
            if (!writeAll(connection.fd, bytes.data() + i, 1, connection.closing))
                return false;
        return true;
    }
    return writeAll(connection.fd, bytes.data(), bytes.size(), connection.closing);
}

bool RtdeService::writeArrays(Connection &connection, const std::vector<json> &arrays, const RtdeFaults &faults)
{
    // In the Whole style each array is a write of its own, which for UDP means one datagram per
    // frame, and the first failure stops the rest. The other styles join all arrays into one
    // buffer first.
    if (faults.style == RtdeWriteStyle::Whole) {
        for (const auto &array : arrays)
            if (!writeTo(connection, encode({array}, faults), faults.style))
                return false;
        return true;
    }
    return writeTo(connection, encode(arrays, faults), faults.style);
}

bool RtdeService::writeToTargets(int connection, const std::function<bool(Connection &, const RtdeFaults &)> &write)
{
    std::vector<std::pair<std::shared_ptr<Connection>, RtdeFaults>> to;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Takes a copy of the pointers and faults so that the writes run without mutex_. A client
        // that leaves meanwhile stays alive through its pointer, and the write to it returns false
        // once its descriptor is closed.
        for (const auto &each : targets(connection))
            to.emplace_back(each, faultsOf(*each));
    }
    bool written = false;
    // The write stands before the || on purpose: the other way round, one success would skip the
    // remaining clients. The result is true if at least one client was written to.
    for (const auto &each : to)
        written = write(*each.first, each.second) || written;
    return written;
}

bool RtdeService::sendPayloads(const std::vector<json> &arrays, int connection)
{
    return writeToTargets(connection, [&](Connection &to, const RtdeFaults &faults) {
        return writeArrays(to, arrays, faults);
    });
}

// The frame is built once with the caller's mode and written whole. The frame mode, text form and
// write style in the faults do not apply here, unlike in sendPayloads.
bool RtdeService::sendFrame(uint8_t mode, const std::vector<uint8_t> &payload, int connection)
{
    const auto frame = rtdeFrame(mode, payload);
    return writeToTargets(connection,
                          [&](Connection &to, const RtdeFaults &) { return writeTo(to, frame, RtdeWriteStyle::Whole); });
}

bool RtdeService::sendRaw(const std::vector<uint8_t> &bytes, int connection)
{
    return writeToTargets(connection,
                          [&](Connection &to, const RtdeFaults &) { return writeTo(to, bytes, RtdeWriteStyle::Whole); });
}

int RtdeService::sendBurst(int chanel, int count, std::chrono::milliseconds window, int connection)
{
    struct Frame
    {
        std::shared_ptr<Connection> to;
        json array;
        RtdeFaults faults;
    };
    const auto start = Clock::now();
    int written = 0;
    for (int i = 0; i < count; ++i) {
        // Frames are spread from the start of the window in whole milliseconds: a count of 5 over
        // 100 ms gives 0, 20, 40, 60 and 80 ms, and a count of 3 gives 0, 33 and 66. Computing
        // from `start` keeps delays from adding up.
        const auto due = start + window * i / std::max(count, 1);
        std::this_thread::sleep_until(due);
        std::vector<Frame> frames;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (const auto &each : targets(connection)) {
                // Looked up again for each frame, so a recipe changed or removed during the burst
                // takes effect at once. The burst ends when no target took the frame.
                auto topic = each->topics.find(std::make_pair(false, chanel));
                if (topic == each->topics.end())
                    continue;
                // A temporary schedule, so the burst counts its sequence from 0 and leaves that of
                // the regular pushes alone. Muting and pushOutputs are not consulted.
                Schedule schedule;
                schedule.recipe = topic->second;
                schedule.seq = static_cast<uint64_t>(i);
                schedule.next = due;
                frames.push_back(Frame{each, frameFor(chanel, schedule), faultsOf(*each)});
            }
        }
        int out = 0;
        for (const Frame &frame : frames)
            out += writeArrays(*frame.to, {frame.array}, frame.faults) ? 1 : 0;
        if (out == 0)
            break;
        ++written;
        std::lock_guard<std::mutex> lock(mutex_);
        // Counts frames per client, while the return value counts rounds: a burst of 5 to two
        // clients returns 5 and adds 10 here.
        framesPushed_ += out;
    }
    return written;
}

// Holds mutex_ except while it sleeps, waits or writes. Each round finds the earliest due time,
// waits for it, builds the due frames under the lock and then sends them without it.
void RtdeService::pushLoop()
{
    struct Batch
    {
        std::shared_ptr<Connection> to;
        std::vector<json> arrays;
        RtdeFaults faults;
    };
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        auto due = Clock::time_point::max();
        for (const auto &connection : served_) {
            if (!faultsOf(*connection).pushOutputs)
                continue;
            for (const auto &entry : connection->schedules)
                if (entry.second.period.count() > 0)
                    due = std::min(due, entry.second.next);
        }
        if (due == Clock::time_point::max()) {
            // Nothing is scheduled, so it sleeps until notified. New recipes, changed faults and
            // the destructor all notify, and the loop then works everything out afresh.
            changed_.wait(lock);
            continue;
        }
        if (Clock::now() < due) {
            // Sleep without the lock to keep the timing of the pushes tight;
            // a change of schedules is picked up at the next round.
            lock.unlock();
            // Slept in slices of at most 20 ms, because a sleeping thread is not reached by
            // changed_: a stop or an earlier schedule is noticed after one slice at the latest.
            std::this_thread::sleep_until(std::min(due, Clock::now() + std::chrono::milliseconds(20)));
            lock.lock();
            continue;
        }
        std::vector<Batch> batches;
        const auto now = Clock::now();
        for (const auto &connection : served_) {
            const RtdeFaults &faults = faultsOf(*connection);
            if (!faults.pushOutputs)
                continue;
            Batch batch{connection, {}, faults};
            for (auto &entry : connection->schedules) {
                Schedule &schedule = entry.second;
                if (schedule.period.count() <= 0 || schedule.next > now)
                    continue;
                // The sequence still advances for a muted frame, so once unmuted, the value
                // functions see a gap where the frames were left out.
                if (faults.mutedOutputs.count(entry.first))
                    ++schedule.seq;  // the frame is due but left out
                else
                    batch.arrays.push_back(frameFor(entry.first, schedule));
                // Advancing from the due time, not from now, keeps the average rate. A short lag
                // is made up at one frame per round. With a period of 10 ms, a frame handled 1500
                // ms late leaves a lag of 1490 ms, so the next one moves to 10 ms from now.
                schedule.next += schedule.period;
                if (now - schedule.next > std::chrono::seconds(1))
                    schedule.next = now + schedule.period;  // fell far behind: no catch-up burst
            }
            if (!batch.arrays.empty())  // else every due frame was muted
                batches.push_back(std::move(batch));
        }
        if (batches.empty())
            continue;
        // A slow client can make a write wait, and holding mutex_ meanwhile would stop the readers
        // and callers. The batches own copies of all they need, so the tables may change during
        // the writes.
        lock.unlock();
        int written = 0;
        for (const Batch &batch : batches)
            if (writeArrays(*batch.to, batch.arrays, batch.faults))
                written += static_cast<int>(batch.arrays.size());
        lock.lock();
        framesPushed_ += written;
    }
}

// ---------------------------------------------------------------------------
// Records

std::vector<json> RtdeService::recipes() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return recipes_;
}

// Recipes now in force, keyed by (to_server, chanel); removed ones are gone, unlike in recipes().
// Only clients still served contribute.
std::map<std::pair<bool, int>, json> RtdeService::topics(int connection) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::map<std::pair<bool, int>, json> all;
    for (const auto &each : targets(connection))  // oldest first: the newer one's entry stays
        for (const auto &topic : each->topics)
            all[topic.first] = topic.second;
    return all;
}

std::vector<json> RtdeService::inputs(int chanel) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = inputs_.find(chanel);
    return found == inputs_.end() ? std::vector<json>() : found->second;
}

std::vector<std::pair<int, json>> RtdeService::inputsByConnection(int chanel) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::pair<int, json>> all;
    auto found = inputs_.find(chanel);
    if (found == inputs_.end())
        return all;
    // Cannot throw: onPayload adds to both maps together, so a chanel found in one is in the
    // other.
    const std::vector<int> &numbers = inputConnections_.at(chanel);
    for (size_t i = 0; i < found->second.size(); ++i)
        all.emplace_back(numbers[i], found->second[i]);
    return all;
}

int RtdeService::badPayloads() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return badPayloads_;
}

// Only stream connections record pings; udpLoop gives its reader no ping callback, so this stays 0
// with UDP.
int RtdeService::pings() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(pingTimes_.size());
}

std::vector<Clock::time_point> RtdeService::pingTimes() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return pingTimes_;
}

int RtdeService::connections() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return connections_;
}

// Counts stream clients that ended the connection or failed while being read, not those dropped by
// closeClient, resetClient or the destructor.
int RtdeService::disconnects() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return disconnects_;
}

int RtdeService::framesPushed() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return framesPushed_;
}

// `done` runs with mutex_ held, so it must read the fields directly; calling a getter such as
// pings() would lock the same mutex twice. It is checked before the first wait, so a condition
// already met returns true at once, and false means the timeout passed.
bool RtdeService::waitUntil(std::chrono::milliseconds timeout, const std::function<bool()> &done) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, done);
}

bool RtdeService::waitForRecipes(size_t count, std::chrono::milliseconds timeout) const
{
    return waitUntil(timeout, [&] { return recipes_.size() >= count; });
}

// Counts are totals since the start, not since the call. To wait for something new, ask for the
// present count plus one; this holds for the other waits as well.
bool RtdeService::waitForInputs(int chanel, size_t count, std::chrono::milliseconds timeout) const
{
    return waitUntil(timeout, [&] {
        auto found = inputs_.find(chanel);
        return found != inputs_.end() && found->second.size() >= count;
    });
}

bool RtdeService::waitForPings(int count, std::chrono::milliseconds timeout) const
{
    return waitUntil(timeout, [&] { return static_cast<int>(pingTimes_.size()) >= count; });
}

bool RtdeService::waitForConnections(int count, std::chrono::milliseconds timeout) const
{
    return waitUntil(timeout, [&] { return connections_ >= count; });
}

bool RtdeService::waitForDisconnects(int count, std::chrono::milliseconds timeout) const
{
    return waitUntil(timeout, [&] { return disconnects_ >= count; });
}

}  // namespace fake_controller
