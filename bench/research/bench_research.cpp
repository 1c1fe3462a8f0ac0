// The research interface's control loop at the controller's 1 kHz pace,
// against a baseline measured in the same run: the fake peer's own send
// jitter. Jitter is the deviation of each period from the nominal 1 ms; the
// loop's period runs from one callback to the next, the peer's from one sent
// state to the next, over the same stretch of time.
//
// The fixed RPC port 30004 is taken on 127.0.9.254.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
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
constexpr int kRounds = 5000;  // five seconds
constexpr int kWarmUp = 200;

struct Spread
{
    double p50 = 0, p99 = 0, worst = 0, rms = 0;  // microseconds
};

// Deviations of consecutive intervals from the nominal period.
Spread jitter(const std::vector<Clock::time_point> &times)
{
    std::vector<double> us;
    double squares = 0;
    for (size_t i = 1; i < times.size(); ++i) {
        const double d = std::chrono::duration<double, std::micro>(times[i] - times[i - 1] - kPeriod).count();
        us.push_back(std::fabs(d));
        squares += d * d;
    }
    Spread s;
    if (us.empty())
        return s;
    std::sort(us.begin(), us.end());
    auto at = [&](double q) { return us[std::min(us.size() - 1, static_cast<size_t>(q * (us.size() - 1) + 0.5))]; };
    s.p50 = at(0.5);
    s.p99 = at(0.99);
    s.worst = us.back();
    s.rms = std::sqrt(squares / static_cast<double>(us.size()));
    return s;
}

// The interface prints every state it receives; the figures need a quiet
// standard output.
class QuietStdout
{
public:
    QuietStdout()
    {
        std::fflush(stdout);
        saved_ = ::dup(1);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::close(null);
    }
    ~QuietStdout()
    {
        std::fflush(stdout);
        ::dup2(saved_, 1);
        ::close(saved_);
    }

private:
    int saved_;
};

}  // namespace

int main()
{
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

    std::vector<Clock::time_point> rounds;
    std::vector<uint64_t> ids;
    rounds.reserve(kRounds + kWarmUp);
    ids.reserve(kRounds + kWarmUp);
    {
        QuietStdout quiet;
        Robot robot(kAddress, peer.port());
        robot.setControlPeriod(1000);
        robot.read([](const RobotState &) { return true; });
        robot.control(
            [&](const RobotState &state, double) {
                rounds.push_back(Clock::now());
                ids.push_back(state.id);
                JointPositions p;
                for (size_t i = 0; i < 7; ++i)
                    p.q[i] = state.q[i];
                p.motion_finished = rounds.size() == static_cast<size_t>(kRounds + kWarmUp);
                return p;
            },
            false, 0.0, false);
    }

    const std::vector<Clock::time_point> loop(rounds.begin() + kWarmUp, rounds.end());
    std::vector<Clock::time_point> sends;
    for (const auto &t : peer.sendTimes())
        if (t >= loop.front() && t <= loop.back())
            sends.push_back(t);
    size_t repeated = 0, skipped = 0;
    for (size_t i = kWarmUp + 1; i < ids.size(); ++i) {
        repeated += ids[i] == ids[i - 1] ? 1 : 0;
        skipped += ids[i] > ids[i - 1] + 1 ? ids[i] - ids[i - 1] - 1 : 0;
    }

    const Spread l = jitter(loop);
    const Spread s = jitter(sends);
    std::printf("research control loop at 1 kHz over loopback (%zu rounds; baseline: the peer's send jitter)\n",
                loop.size());
    std::printf("  loop period jitter us   p50 %7.1f  p99 %7.1f  worst %8.1f  rms %7.1f  (states repeated %zu, "
                "skipped %zu)\n",
                l.p50, l.p99, l.worst, l.rms, repeated, skipped);
    std::printf("  peer send jitter us     p50 %7.1f  p99 %7.1f  worst %8.1f  rms %7.1f  (%zu sends)\n", s.p50, s.p99,
                s.worst, s.rms, sends.size());
    std::printf("  ratio loop / peer       p50 %7.2f  p99 %7.2f  rms %7.2f\n", s.p50 > 0 ? l.p50 / s.p50 : 0.0,
                s.p99 > 0 ? l.p99 / s.p99 : 0.0, s.rms > 0 ? l.rms / s.rms : 0.0);
    return 0;
}
