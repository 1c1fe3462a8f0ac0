// The research interface's control loop at the controller's 1 kHz pace,
// timed where the controller sees it: from the moment the peer sends a state
// to the moment it receives the command that answers it (the command with
// that state's id). A state that no command answers counts as unanswered.
//
// Baseline, against the same peer in the same run: a bare UDP echo that
// answers each 980-byte state with a 229-byte command carrying its id and
// positions, and does nothing else. It runs a second time with the receive
// buffer of the research socket (4096 bytes, room for a few states): what
// that buffer loses when the client stalls is not the loop's doing. The loop
// runs twice per block: with standard output kept as a user has it (here a
// pipe that another thread reads, as a terminal would) and with standard
// output sent to /dev/null. Blocks alternate the four, so that a busy
// machine weighs on all alike.
//
//   bench_research [callback microseconds]   (default 0: an empty callback)
//
// The fixed RPC port 30004 is taken on 127.0.9.254.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "research_peer.h"
#include "rpc_service.h"
#include "zorv_sdk/research_interface/robot.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using kovo::research_interface::JointPositions;
using kovo::research_interface::Robot;
using kovo::research_interface::RobotState;

constexpr const char *kAddress = "127.0.9.254";
constexpr auto kPeriod = 1000us;
constexpr int kBlocks = 3;
constexpr int kRounds = 2000;  // answered states measured per block and variant
constexpr int kWarmUp = 100;   // rounds before them, not measured

enum Variant { kEcho, kSmallEcho, kKept, kQuiet, kVariants };
const char *const kNames[kVariants] = {"bare UDP echo (baseline)", "bare UDP echo, 4096-byte buffer",
                                       "research loop, stdout kept", "research loop, stdout to /dev/null"};

struct Figures
{
    std::vector<double> latencies;  // microseconds, of the answered states
    size_t states = 0;              // sent within the measured stretch
    size_t unanswered = 0;
};

double percentile(const std::vector<double> &sorted, double q)
{
    if (sorted.empty())
        return 0.0;
    return sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5))];
}

// The states the peer sent with ids from `first` to `last`, and when the
// first command with each id came back.
void measure(const fake_controller::ResearchPeer &peer, uint64_t first, uint64_t last, Figures &out)
{
    std::unordered_map<uint64_t, Clock::time_point> answered;
    for (const auto &command : peer.commands()) {
        if (command.command == 1 && command.id >= first && command.id <= last)
            answered.emplace(command.id, command.received);  // keeps the first
    }
    const auto ids = peer.sentIds();
    const auto times = peer.sendTimes();
    for (size_t i = 0; i < ids.size() && i < times.size(); ++i) {
        if (ids[i] < first || ids[i] > last)
            continue;
        ++out.states;
        const auto found = answered.find(ids[i]);
        if (found == answered.end()) {
            ++out.unanswered;
            continue;
        }
        out.latencies.push_back(std::chrono::duration<double, std::micro>(found->second - times[i]).count());
    }
}

// Busy for the given time, as a callback that computes would be.
void work(std::chrono::microseconds cost)
{
    const auto end = Clock::now() + cost;
    while (Clock::now() < end) {
    }
}

// Standard output of the research loop: a pipe drained by a thread, or
// /dev/null; restored when done.
class Stdout
{
public:
    explicit Stdout(bool kept)
    {
        std::fflush(stdout);
        saved_ = ::dup(1);
        if (kept) {
            int ends[2];
            if (::pipe(ends) != 0) {
                std::perror("pipe");
                std::exit(1);
            }
            ::dup2(ends[1], 1);
            ::close(ends[1]);
            reader_ = std::thread([fd = ends[0]] {
                std::array<char, 65536> buffer;
                while (::read(fd, buffer.data(), buffer.size()) > 0) {
                }
                ::close(fd);
            });
        } else {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::close(null);
        }
    }
    ~Stdout()
    {
        std::fflush(stdout);
        ::dup2(saved_, 1);  // closes the pipe's last write end: the reader ends
        ::close(saved_);
        if (reader_.joinable())
            reader_.join();
    }

private:
    int saved_;
    std::thread reader_;
};

// One block of the research loop; the ids of the states its callback saw.
std::vector<uint64_t> researchBlock(uint16_t port, bool kept, std::chrono::microseconds cost)
{
    std::vector<uint64_t> seen;
    seen.reserve(kRounds + kWarmUp);
    Stdout out(kept);
    Robot robot(kAddress, port);
    robot.setControlPeriod(1000);
    robot.read([](const RobotState &) { return true; });
    robot.control(
        [&](const RobotState &state, double) {
            if (cost.count() > 0)
                work(cost);
            seen.push_back(state.id);
            JointPositions p;
            std::copy(std::begin(state.q), std::end(state.q), p.q.begin());
            p.motion_finished = seen.size() == static_cast<size_t>(kRounds + kWarmUp);
            return p;
        },
        false, 0.0, false);
    return seen;
}

// One block of the bare echo over its own socket; the ids it answered.
std::vector<uint64_t> echoBlock(uint16_t port, bool smallBuffer)
{
    std::vector<uint64_t> seen;
    seen.reserve(kRounds + kWarmUp);
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    ::inet_pton(AF_INET, kAddress, &peer.sin_addr);
    ::connect(fd, reinterpret_cast<const sockaddr *>(&peer), sizeof(peer));
    const int buffer = 4096;
    if (smallBuffer)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof(buffer));
    std::array<uint8_t, fake_controller::kResearchCommandSize> command{};
    ::send(fd, command.data(), command.size(), 0);  // a keep-alive: the peer streams to us
    std::array<uint8_t, fake_controller::kResearchStateSize + 1> state{};
    while (seen.size() < static_cast<size_t>(kRounds + kWarmUp)) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0)
            continue;
        const ssize_t n = ::recv(fd, state.data(), state.size(), 0);
        if (n != static_cast<ssize_t>(fake_controller::kResearchStateSize))
            continue;
        const int32_t kind = 1;
        std::memcpy(command.data(), state.data(), 8);              // id
        std::memcpy(command.data() + 8, &kind, 4);                 // joint positions
        std::memcpy(command.data() + 12, state.data() + 140, 56);  // q
        ::send(fd, command.data(), command.size(), 0);
        uint64_t id;
        std::memcpy(&id, state.data(), 8);
        seen.push_back(id);
    }
    ::close(fd);
    return seen;
}

void print(const char *name, Figures &f)
{
    std::sort(f.latencies.begin(), f.latencies.end());
    std::printf("  %-36s %8.1f %8.1f %9.1f   %zu/%zu (%.2f%%)\n", name, percentile(f.latencies, 0.5),
                percentile(f.latencies, 0.99), f.latencies.empty() ? 0.0 : f.latencies.back(), f.unanswered,
                f.states, f.states ? 100.0 * static_cast<double>(f.unanswered) / static_cast<double>(f.states) : 0.0);
}

}  // namespace

int main(int argc, char **argv)
{
    const std::chrono::microseconds cost(argc > 1 ? std::atoi(argv[1]) : 0);

    fake_controller::RpcServiceOptions options;
    options.address = kAddress;
    options.port = 30004;
    fake_controller::RpcService rpc(options);
    for (const auto &[method, result] : std::vector<std::pair<std::string, nlohmann::json>>{
             {"rob1.RobotConfig.setHardwareCustomParameters", 0},
             {"rob1.MotionControl.setServoModeSelect", 0},
             {"rob1.MotionControl.getServoModeSelect", 4}}) {
        rpc.on(method, fake_controller::RpcReply::withResult(result));
    }
    fake_controller::ResearchPeerOptions peerOptions;
    peerOptions.address = kAddress;
    peerOptions.period = kPeriod;
    fake_controller::ResearchPeer peer(peerOptions);

    Figures figures[kVariants];
    for (int block = 0; block < kBlocks; ++block) {
        for (int v = 0; v < kVariants; ++v) {
            const auto seen = v == kEcho || v == kSmallEcho ? echoBlock(peer.port(), v == kSmallEcho)
                                                            : researchBlock(peer.port(), v == kKept, cost);
            // From the first measured state to the last one handled: every
            // state the peer sent in between is this client's to answer.
            measure(peer, seen[kWarmUp], seen.back(), figures[v]);
        }
    }

    std::printf("research state-to-command latency at 1 kHz over loopback (%d blocks of %d states; callback %lld us)\n",
                kBlocks, kRounds, static_cast<long long>(cost.count()));
    std::printf("  %-36s %8s %8s %9s   %s\n", "", "p50 us", "p99 us", "worst us", "unanswered");
    for (int v = 0; v < kVariants; ++v)
        print(kNames[v], figures[v]);
    const double echo50 = percentile(figures[kEcho].latencies, 0.5);
    const double echo99 = percentile(figures[kEcho].latencies, 0.99);
    for (int v : {kKept, kQuiet}) {
        std::printf("  ratio %-30s p50 %5.2f  p99 %5.2f  unanswered %.2f%%\n",
                    v == kKept ? "(stdout kept) / echo" : "(stdout /dev/null) / echo",
                    echo50 > 0 ? percentile(figures[v].latencies, 0.5) / echo50 : 0.0,
                    echo99 > 0 ? percentile(figures[v].latencies, 0.99) / echo99 : 0.0,
                    figures[v].states ? 100.0 * static_cast<double>(figures[v].unanswered) /
                                            static_cast<double>(figures[v].states)
                                      : 0.0);
    }
    return 0;
}
