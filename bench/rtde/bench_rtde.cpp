// Real-time channel figures, each against a baseline measured in the same run:
//  1. frame-to-subscriber latency and lost frames at 500 Hz and 1 kHz over
//     TCP, UDP and the local socket, beside the fake controller's own send
//     jitter (scheduled time to the moment it built the frame);
//  2. in-process cost of one received frame, from frame parsing to the
//     subscriber's last pop (time and heap allocations), beside the JSON
//     library's bare CBOR decode of the same payload.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "common/sof_frame.h"
#include "connector_rtde_uds/connector_rtde_uds.h"
#include "rtde/payload_dispatcher.h"
#include "rtde/rtde_internal.h"
#include "rtde_service.h"
#include "zorv_sdk/rtde/rtde_client.h"

// --- Heap allocation count -------------------------------------------------------
// Every form of new ends in malloc and every delete in free.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

// Runs as one process that is both ends of the channel: an in-process service stamps each frame, a
// client's callback on another thread reads the stamps back, and the differences become rows of
// percentiles. The second half skips sockets and threads, feeding one prepared byte buffer again
// and again through parser, dispatcher and subscriber. Replaced allocation operators count into
// one process-wide counter, which that half reads before and after its timed loop, so an
// allocation on any other thread would be counted too.
static std::atomic<uint64_t> gAllocations{0};

void *operator new(std::size_t size)
{
    // Relaxed order is enough: only the total matters, and no other data is published through the
    // counter.
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here; asking for at least one
    // byte gives a zero-size new a pointer of its own.
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void *operator new[](std::size_t size)
{
    // Forwards instead of calling malloc, so an array allocation is counted exactly once.
    return operator new(size);
}
void operator delete(void *p) noexcept
{
    std::free(p);
}
void operator delete[](void *p) noexcept
{
    std::free(p);
}
// Compilers may call the sized forms instead of the plain ones, so these must also pair with
// malloc; free needs no size.
void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void *p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using fake_controller::RtdeService;
using fake_controller::RtdeServiceOptions;
using fake_controller::RtdeTransport;
using kovo::zorv_sdk::InputParser;
using kovo::zorv_sdk::RtdeClient;
using nlohmann::json;

// Service and subscriber share this monotonic clock within one process, so their stamps can be
// subtracted directly. The epoch is arbitrary: only differences mean anything.
int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

struct Spread
{
    double p50 = 0, p99 = 0, worst = 0;  // microseconds
};

// Takes its samples by value because it sorts them. An empty set gives all zeros, so a run without
// frames still prints a row.
Spread spread(std::vector<int64_t> ns)
{
    Spread s;
    if (ns.empty())
        return s;
    std::sort(ns.begin(), ns.end());
    // Nearest rank: adding 0.5 rounds the position before truncation. With 1000 samples, p99 is
    // 0.99 * 999 + 0.5 = 989.51, so index 989, and p50 is index 500. The result goes from
    // nanoseconds to microseconds.
    auto at = [&](double q) { return ns[std::min(ns.size() - 1, static_cast<size_t>(q * (ns.size() - 1) + 0.5))] / 1000.0; };
    s.p50 = at(0.50);
    s.p99 = at(0.99);
    s.worst = ns.back() / 1000.0;
    return s;
}

// --- 1. Latency over the three transports ---------------------------------------------

void latency(RtdeTransport transport, double rate, std::chrono::milliseconds duration)
{
    RtdeServiceOptions options;
    options.transport = transport;
    options.outputs = {{"seq", 0}, {"scheduled_ns", 1}, {"sent_ns", 2}};
    RtdeService service(options);
    service.setValueFunction("seq", [](const fake_controller::RtdeFrameInfo &info) { return info.seq; });
    service.setValueFunction("scheduled_ns", [](const fake_controller::RtdeFrameInfo &info) {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(info.scheduled.time_since_epoch()).count();
    });
    // Read while the frame's values are being gathered, so encoding and sending the frame count as
    // latency, not as jitter.
    service.setValueFunction("sent_ns", [](const fake_controller::RtdeFrameInfo &) { return nowNs(); });

    const int mode = transport == RtdeTransport::Tcp ? 0 : transport == RtdeTransport::Uds ? 1 : 2;
    RtdeClient client(mode);
    client.setLogHandler([](int, const char *, int, const std::string &) {});
    if (transport == RtdeTransport::Uds) {
        // The cast is unchecked and holds only for a client built with mode 1, hence the
        // condition. The path has to be in place before connect.
        static_cast<kovo::zorv_sdk::AsioUds &>(kovo::zorv_sdk::RtdeInternalAccess::connector(client))
            .setSocketPath(service.socketPath());
    }
    if (client.connect("127.0.0.1", service.port()) != 0 || client.login("bench", "bench") != 0) {
        std::printf("  connect failed\n");
        return;
    }
    // Room for the nominal count plus 100 spare, such as 500 * 2000 / 1000 + 100 = 1100. Reserving
    // up front keeps reallocation out of the callback.
    const size_t expected = static_cast<size_t>(rate * duration.count() / 1000.0) + 100;
    std::vector<int64_t> latencies, jitters;
    std::vector<uint64_t> seqs;
    latencies.reserve(expected);
    jitters.reserve(expected);
    seqs.reserve(expected);
    std::atomic<bool> recording{true};
    // Subscribed before setTopic starts the flow, so the first frames find a subscriber.
    client.subscribe(0, [&](InputParser &p) {
        // Taken before any pop, so that decoding the values is not part of the latency.
        const int64_t received = nowNs();
        // Pops follow the order of the names given to setTopic; change both together.
        const int64_t seq = p.popInt64();
        const int64_t scheduled = p.popInt64();
        const int64_t sent = p.popInt64();
        // Beyond the reserved size a frame is left out of all three vectors, which keeps them
        // equally long.
        if (!recording || seqs.size() >= expected)
            return;
        seqs.push_back(static_cast<uint64_t>(seq));
        latencies.push_back(received - sent);
        jitters.push_back(sent - scheduled);
    });
    if (client.setTopic(false, {"seq", "scheduled_ns", "sent_ns"}, rate, 0) != 0) {
        std::printf("  setTopic failed\n");
        return;
    }
    std::this_thread::sleep_for(duration);
    // Cleared before logout, so that frames arriving during shutdown do not enter the figures. The
    // vectors have no lock: they are read only after the pause below.
    recording = false;
    client.logout();
    std::this_thread::sleep_for(20ms);  // the polling thread leaves its last callback

    uint64_t lost = 0;
    // Gaps between the first and last frame recorded: sequence 10 to 19 with 8 frames gives 19 -
    // 10 + 1 - 8 = 2 lost. Frames missing before the first or after the last do not show.
    if (!seqs.empty())
        lost = seqs.back() - seqs.front() + 1 - seqs.size();
    const Spread l = spread(latencies);
    const Spread j = spread(jitters);
    const char *name = transport == RtdeTransport::Tcp ? "TCP" : transport == RtdeTransport::Udp ? "UDP" : "local";
    std::printf("  %-5s %5.0f Hz  frames %6zu  lost %4llu  latency us p50 %7.1f p99 %7.1f worst %8.1f"
                "  | send jitter us p50 %6.1f p99 %7.1f worst %8.1f  | p99 ratio %5.2f\n",
                name, rate, seqs.size(), static_cast<unsigned long long>(lost), l.p50, l.p99, l.worst, j.p50, j.p99,
                j.worst, j.p99 > 0 ? l.p99 / j.p99 : 0.0);
}

// --- 2. In-process cost per frame ------------------------------------------------------

json realisticFrame()
{
    const json six = json::array({0.1, -1.2, 2.3, -3.4, 4.5, -5.6});
    json frame = json::array({0, "Running", json::array({1, 42}), 1700000000123456789LL});
    for (int i = 0; i < 12; ++i)
        frame.push_back(six);
    frame.push_back("Idle");
    frame.push_back("Normal");
    frame.push_back(true);
    frame.push_back(0.75);
    frame.push_back(123456789);
    frame.push_back(-987654321);
    frame.push_back(24.5);
    frame.push_back(false);
    frame.push_back(3);
    frame.push_back("Manual");
    return frame;  // chanel and 25 values
}

void cost()
{
    const json frame = realisticFrame();
    const std::vector<uint8_t> payload = json::to_cbor(frame);
    std::vector<uint8_t> wire;
    kovo::zorv_sdk::packFrame(0, payload, wire);

    kovo::zorv_sdk::RtdeLogSink sink;
    sink.set([](int, const char *, int, const std::string &) {});
    kovo::zorv_sdk::PayloadDispatcher dispatcher(kovo::zorv_sdk::RtdeTransportKind::Tcp, sink);
    double checksum = 0;
    dispatcher.subscribe(0, [&](InputParser &p) {
        checksum += static_cast<double>(p.popRuntimeState());
        checksum += p.popVectorInt().size();
        // Only the low bit is added: the whole timestamp, about 1.7e18, would swamp the other
        // terms in a double.
        checksum += static_cast<double>(p.popInt64() & 1);
        for (int i = 0; i < 12; ++i)
            checksum += p.popVectorDouble()[0];
        checksum += static_cast<double>(p.popRobotModeType());
        checksum += static_cast<double>(p.popSafetyModeType());
        checksum += p.popBool();
        checksum += p.popDouble();
        checksum += p.popInt32();
        checksum += p.popInt32();
        checksum += p.popDouble();
        checksum += p.popBool();
        checksum += p.popInt32();
        checksum += static_cast<double>(p.popOperationalModeType());
    });
    kovo::zorv_sdk::FrameParser parser([&](const uint8_t *data, size_t length, uint8_t) {
        return dispatcher.onPayload(data, length, true);
    });

    // About a second of work each, in batches, after a short warm-up.
    auto measure = [&](auto &&step) {
        // Untimed rounds first, so that one-off setup and buffer growth stay out of the averages.
        for (int i = 0; i < 200; ++i)
            step();
        const uint64_t allocationsBefore = gAllocations.load();
        const auto start = Clock::now();
        uint64_t rounds = 0;
        while (Clock::now() - start < 1s) {
            // The clock is read once per 100 steps, which spreads its own cost thinly.
            for (int i = 0; i < 100; ++i)
                step();
            rounds += 100;
        }
        // Time is read again after the loop, so the last batch's overrun past one second is
        // divided by rounds that include it.
        const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / rounds;
        const double allocations = static_cast<double>(gAllocations.load() - allocationsBefore) / rounds;
        return std::make_pair(ns, allocations);
    };
    size_t sink2 = 0;
    const auto baseline = measure([&] { sink2 += json::from_cbor(payload).size(); });
    // Each step feeds one complete frame, so the parser is back at a frame start for the next.
    const auto ours = measure([&] { parser.parse(wire.data(), wire.size()); });

    std::printf("  payload %zu bytes, %zu values (12 lists of six doubles)\n", payload.size(), frame.size() - 1);
    std::printf("  bare CBOR decode (baseline): %8.0f ns  %6.1f allocations per frame\n", baseline.first,
                baseline.second);
    std::printf("  frame -> subscriber pops:    %8.0f ns  %6.1f allocations per frame\n", ours.first, ours.second);
    std::printf("  ratio to baseline:           %8.2fx  %6.2fx\n", ours.first / baseline.first,
                ours.second / baseline.second);
    // Each baseline round adds 26, the array's size, so sink2 is never 1; the compiler still has
    // to compute both sums to decide.
    if (checksum == 0.123 || sink2 == 1)
        std::printf("%f\n", checksum);  // keeps the work observable
}

}  // namespace

int main()
{
    std::printf("rtde frame-to-subscriber latency (2 s per row; baseline: the fake's send jitter)\n");
    // Six rows, each with its own service and client, so no connection or sample carries over
    // between them.
    for (RtdeTransport transport : {RtdeTransport::Tcp, RtdeTransport::Udp, RtdeTransport::Uds})
        for (double rate : {500.0, 1000.0})
            latency(transport, rate, 2000ms);
    std::printf("rtde in-process cost per received frame\n");
    cost();
    return 0;
}
