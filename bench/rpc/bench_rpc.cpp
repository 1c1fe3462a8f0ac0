// bench_rpc: the cost of one typed call (int and six-double results) over the
// link against the fake controller on loopback, and of one call through an
// interface object of an RpcClient (the proxy's path to its client). The headline is its ratio to
// a bare client (a blocking socket that writes the request frame and reads
// the reply frame, nothing more) against the same fake controller; beside it
// the ratio to a raw TCP ping-pong of the same bytes against a server that
// answers at once. The three are sampled in turn, round by round, so that a
// busy machine weighs on all of them alike. Then four threads share one
// client for a second: calls per second and how many calls found the link
// busy (-4).

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>
#include <nlohmann/json.hpp>

#include "connector_asio/connector_asio.h"
#include "rpc/json_rpc_client.h"
#include "rpc/request_id.h"
#include "rpc_frames.h"
#include "rpc_service.h"
#include "zorv_sdk/common/zorv_exception.h"
#include "zorv_sdk/rpc/rpc_client.h"

namespace {

using Clock = std::chrono::steady_clock;
using fake_controller::RpcReply;
using fake_controller::RpcService;
using kovo::jsonrpc_client::JsonRpcClient;
using kovo::jsonrpc_client::makeRequestId;
using tcp = asio::ip::tcp;

constexpr int kWarmup = 1000;
constexpr int kRounds = 20000;  // enough samples for a steady 99th percentile

struct Stats
{
    double p50;
    double p99;
};

Stats percentiles(std::vector<double> micros)
{
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros[static_cast<size_t>(q * (micros.size() - 1))]; };
    return {at(0.50), at(0.99)};
}

double timed(const std::function<void()> &call)
{
    const auto start = Clock::now();
    call();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Each round times every call once, in turn.
std::vector<Stats> measureInTurn(const std::vector<std::function<void()>> &calls)
{
    for (int i = 0; i < kWarmup; ++i) {
        for (const auto &call : calls) {
            call();
        }
    }
    std::vector<std::vector<double>> micros(calls.size());
    for (auto &m : micros) {
        m.reserve(kRounds);
    }
    for (int i = 0; i < kRounds; ++i) {
        // Each call leads in turn, so that none always follows the same one.
        for (size_t k = 0; k < calls.size(); ++k) {
            const size_t c = (k + static_cast<size_t>(i)) % calls.size();
            micros[c].push_back(timed(calls[c]));
        }
    }
    std::vector<Stats> stats;
    for (auto &m : micros) {
        stats.push_back(percentiles(std::move(m)));
    }
    return stats;
}

// A server that answers every frame of `requestSize` bytes with `reply`.
class PongServer
{
public:
    PongServer(size_t requestSize, std::string reply)
        : acceptor_(io_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)), requestSize_(requestSize),
          reply_(std::move(reply))
    {
        thread_ = std::thread([this] {
            tcp::socket socket(io_);
            acceptor_.accept(socket);
            socket.set_option(tcp::no_delay(true));
            std::string request(requestSize_, '\0');
            asio::error_code error;
            while (!error) {
                asio::read(socket, asio::buffer(&request[0], request.size()), error);
                if (!error) {
                    asio::write(socket, asio::buffer(reply_), error);
                }
            }
        });
    }
    ~PongServer() { thread_.join(); }
    uint16_t port() const { return acceptor_.local_endpoint().port(); }

private:
    asio::io_context io_;
    tcp::acceptor acceptor_;
    size_t requestSize_;
    std::string reply_;
    std::thread thread_;
};

// A blocking client of one connection: writes a request frame, reads the
// reply frame.
class BareClient
{
public:
    explicit BareClient(uint16_t port) : socket_(io_)
    {
        socket_.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
        socket_.set_option(tcp::no_delay(true));
    }

    void call(const std::string &frame)
    {
        asio::write(socket_, asio::buffer(frame));
        char header[8];
        asio::read(socket_, asio::buffer(header));
        const size_t length = (size_t(uint8_t(header[4])) << 24) | (size_t(uint8_t(header[5])) << 16) |
                              (size_t(uint8_t(header[6])) << 8) | size_t(uint8_t(header[7]));
        payload_.resize(length);
        asio::read(socket_, asio::buffer(&payload_[0], length));
    }

private:
    asio::io_context io_;
    tcp::socket socket_;
    std::string payload_;
};

void report(const char *what, const Stats &sdk, const Stats &bare, const Stats &raw)
{
    std::printf("%s\n"
                "  ratio sdk / bare client vs the same fake:  p50 %5.2f   p99 %5.2f\n"
                "  ratio sdk / raw ping-pong baseline:        p50 %5.2f   p99 %5.2f\n"
                "    sdk typed call vs fake:   p50 %7.1f us  p99 %7.1f us\n"
                "    bare client vs fake:      p50 %7.1f us  p99 %7.1f us\n"
                "    raw ping-pong baseline:   p50 %7.1f us  p99 %7.1f us\n",
                what, sdk.p50 / bare.p50, sdk.p99 / bare.p99, sdk.p50 / raw.p50, sdk.p99 / raw.p99, sdk.p50, sdk.p99,
                bare.p50, bare.p99, raw.p50, raw.p99);
}

}  // namespace

int main()
{
    RpcService service;
    const std::vector<double> pose{0.1, -0.25, 0.5, 3.14159, -1.5, 0.75};
    service.on("Bench.getInt", RpcReply::withResult(42));
    service.on("Bench.getPose", RpcReply::withResult(pose));

    kovo::zorv_sdk::ConnectorAsio link;
    link.setLogHandler([](int, const char *, int, const std::string &) {});
    if (link.connect("127.0.0.1", service.port()) != 0) {
        std::fprintf(stderr, "bench_rpc: cannot connect to the fake controller\n");
        return 1;
    }
    link.forceLogined(true);
    link.setRequestTimeout(2000);
    JsonRpcClient client(link, jsonrpccxx::version::v2);

    kovo::zorv_sdk::RpcClient rpc;
    rpc.setLogHandler([](int, const char *, int, const std::string &) {});
    rpc.setRequestTimeout(2000);
    if (rpc.connect("127.0.0.1", service.port()) != 0 || rpc.login("bench", "bench") != 0) {
        std::fprintf(stderr, "bench_rpc: cannot log in to the fake controller\n");
        return 1;
    }
    service.on("rob1.RobotManage.poweron", RpcReply::withResult(0));
    const auto manage = rpc.getRobotInterface("rob1")->getRobotManage();

    struct Case
    {
        const char *what;
        const char *method;
        nlohmann::json result;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"typed call, int", "Bench.getInt", 42,
         [&] { client.call<int>(makeRequestId(), "Bench.getInt", {}); }},
        {"typed call, six doubles", "Bench.getPose", pose,
         [&] { client.call<std::vector<double>>(makeRequestId(), "Bench.getPose", {}); }},
        {"interface object of an RpcClient, int", "rob1.RobotManage.poweron", 0, [&] { manage->poweron(); }},
    };
    for (const Case &c : cases) {
        // The same bytes: a request as the SDK writes it and the reply the
        // fake controller sends for it.
        const std::string id = makeRequestId();
        const std::string request = fake_controller::rpcFrame(jsonrpccxx::JsonRpcClient::BuildRequest(id, c.method, {}));
        const std::string reply =
            fake_controller::rpcFrame(nlohmann::json{{"id", id}, {"jsonrpc", "2.0"}, {"result", c.result}}.dump());
        BareClient bare(service.port());
        PongServer server(request.size(), reply);
        BareClient pingPong(server.port());
        const std::vector<Stats> stats = measureInTurn({
            c.call,
            [&] { bare.call(request); },
            [&] { pingPong.call(request); },
        });
        report(c.what, stats[0], stats[1], stats[2]);
    }

    constexpr int kThreads = 4;
    std::atomic<long> calls{0};
    std::atomic<long> busy{0};
    std::atomic<long> failed{0};
    const auto until = Clock::now() + std::chrono::seconds(1);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            while (Clock::now() < until) {
                try {
                    client.call<std::vector<double>>(makeRequestId(), "Bench.getPose", {});
                    ++calls;
                } catch (const kovo::common_interface::ZorvException &e) {
                    ++(e.code() == kovo::common_interface::error_code::kBusy ? busy : failed);
                }
            }
        });
    }
    const auto start = Clock::now();
    for (auto &thread : threads) {
        thread.join();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%d threads, one client: %.0f calls/s, %ld busy (-4), %ld other failures\n", kThreads,
                static_cast<double>(calls) / seconds, busy.load(), failed.load());
    return 0;
}
