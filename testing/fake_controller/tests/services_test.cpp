// The fake controller's services as a long session meets them: the RPC
// service's record of requests stays within its bound, and the real-time
// service serves several clients at once, each with its own topics, while
// the faults a test injects act on every connection or on the one it names.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "controller.h"
#include "rpc_frames.h"
#include "rpc_service.h"
#include "rtde_service.h"
#include "zorv_sdk/rpc/rpc_client.h"
#include "zorv_sdk/rtde/rtde_client.h"
#include "zorv_test_support.h"

namespace {

using fake_controller::Controller;
using fake_controller::RpcService;
using fake_controller::RtdeService;
using kovo::zorv_sdk::InputParser;
using kovo::common_interface::RuntimeState;
using kovo::zorv_sdk::RtdeClient;
using nlohmann::json;
using zorv_test::Collector;
using zorv_test::kWait;

std::string request(size_t n)
{
    return json{{"id", std::to_string(n)}, {"jsonrpc", "2.0"}, {"method", "m"}}.dump();
}

// More requests than the record keeps, sent in one stream without waiting
// for the replies: the newest are kept, in order, and the count goes on.
TEST(RpcServiceRecord, KeepsTheNewestRequestsWithinItsBound)
{
    RpcService service;
    constexpr size_t kMore = 3;
    constexpr size_t kSent = RpcService::kKeptRequests + kMore;
    std::string bytes;
    for (size_t n = 0; n < kSent; ++n) {
        bytes += fake_controller::rpcFrame(request(n));
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(service.port());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof(to)), 0);
    for (size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        ASSERT_GT(n, 0);
        sent += static_cast<size_t>(n);
    }
    EXPECT_TRUE(service.waitForRequests(kSent, kWait));
    const std::vector<std::string> kept = service.received();
    ASSERT_EQ(kept.size(), RpcService::kKeptRequests);
    EXPECT_EQ(kept.front(), request(kMore));
    EXPECT_EQ(kept.back(), request(kSent - 1));
    EXPECT_FALSE(service.waitForRequests(kSent + 1, std::chrono::milliseconds(0)));
    EXPECT_EQ(service.unknownMethods(), std::set<std::string>{"m"});
    ::close(fd);
}

/// The values a subscriber popped.
class Values : public Collector<int>
{
public:
    bool waitForValue(int value) const
    {
        return waitUntil([value](const std::vector<int> &all) { return std::count(all.begin(), all.end(), value) > 0; },
                         kWait);
    }
    bool has(int value) const
    {
        const auto values = all();
        return std::count(values.begin(), values.end(), value) > 0;
    }
};

/// A client logged in to the service whose frames on one chanel are counted.
struct Client
{
    explicit Client(const RtdeService &service)
    {
        rtde.setLogHandler(log.handler());
        rtde.setEventHandler([this](int event) { events.add(event); });
        EXPECT_EQ(rtde.connect("127.0.0.1", service.port()), 0);
        EXPECT_EQ(rtde.login("u", "p"), 0);
    }
    int listen(const std::vector<std::string> &names, int chanel)
    {
        const int taken = rtde.setTopic(false, names, 200, chanel);
        rtde.subscribe(taken, [this](InputParser &p) { values.add(p.popInt32()); });
        return taken;
    }

    zorv_test::LogCapture log;
    Values values;
    Collector<int> events;
    RtdeClient rtde{0};
};

TEST(RtdeServiceClients, SeveralAtOnceEachWithItsOwnTopics)
{
    RtdeService service;
    service.setValue("R1_handle_status", 7);
    service.setValue("R2_handle_status", 8);
    Client first(service);
    ASSERT_EQ(first.listen({"R1_handle_status"}, 4), 4);
    ASSERT_TRUE(first.values.waitFor(1));
    Client second(service);
    ASSERT_EQ(second.listen({"R2_handle_status"}, 9), 9);
    // Both are pushed to, each its own topic, while the other is served.
    ASSERT_TRUE(second.values.waitFor(3));
    const size_t before = first.values.size();
    ASSERT_TRUE(first.values.waitFor(before + 3)) << first.log.dump();
    EXPECT_EQ(first.values.all().back(), 7);
    EXPECT_EQ(second.values.all().back(), 8);
    EXPECT_EQ(service.liveConnections(), (std::vector<int>{1, 2}));
    EXPECT_EQ(service.topics(1).size(), 1u);
    EXPECT_EQ(service.topics(1).count({false, 4}), 1u);
    EXPECT_EQ(service.topics(2).count({false, 9}), 1u);
    EXPECT_EQ(service.topics().size(), 2u);

    // Named: only that connection gets the frame, or loses its link.
    ASSERT_TRUE(service.sendPayload(json::array({9, -1}), 2));
    ASSERT_TRUE(second.values.waitForValue(-1));
    EXPECT_FALSE(service.sendPayload(json::array({9, -1}), 3)) << "no connection 3";
    service.closeClient(1);
    ASSERT_TRUE(first.events.waitFor(1));
    EXPECT_FALSE(first.values.has(-1));
    const size_t served = second.values.size();
    EXPECT_TRUE(second.values.waitFor(served + 3));
    EXPECT_EQ(second.events.size(), 0u);
    EXPECT_EQ(service.liveConnections(), std::vector<int>{2});

    // Unnamed: every connection served.
    Client third(service);
    ASSERT_TRUE(zorv_test::eventually([&] { return service.liveConnections().size() == 2; }));
    service.closeClient();
    EXPECT_TRUE(second.events.waitFor(1));
    EXPECT_TRUE(third.events.waitFor(1));
    EXPECT_TRUE(service.liveConnections().empty());
    EXPECT_EQ(service.connections(), 3);
}

// Faults set for one connection leave the others as they were; set for
// every connection they replace the named ones.
TEST(RtdeServiceClients, FaultsForOneConnectionOrForEvery)
{
    RtdeService service;
    Client first(service);
    Client second(service);
    ASSERT_EQ(first.listen({"R1_handle_status"}, 1), 1);
    ASSERT_EQ(second.listen({"R1_handle_status"}, 1), 1);
    ASSERT_TRUE(first.values.waitFor(1));
    ASSERT_TRUE(second.values.waitFor(1));
    fake_controller::RtdeFaults muted;
    muted.mutedOutputs = {1};
    service.setFaults(muted, 1);
    EXPECT_EQ(service.faults(1).mutedOutputs, std::set<int>{1});
    EXPECT_TRUE(service.faults(2).mutedOutputs.empty());
    EXPECT_TRUE(service.faults().mutedOutputs.empty());
    // Two pushes to the other one: the round of pushes under way when the
    // fault came has been written. The muted one still gets what is injected
    // (behind every frame pushed to it), and no pushed frame after it.
    ASSERT_TRUE(second.values.waitFor(second.values.size() + 2));
    ASSERT_TRUE(service.sendPayload(json::array({1, -1})));
    ASSERT_TRUE(first.values.waitForValue(-1));
    ASSERT_TRUE(second.values.waitForValue(-1));
    const size_t mutedAt = first.values.size();
    const size_t pushedAt = second.values.size();
    ASSERT_TRUE(second.values.waitFor(pushedAt + 5));
    EXPECT_EQ(first.values.size(), mutedAt);

    service.setFaults(muted);
    EXPECT_EQ(service.faults().mutedOutputs, std::set<int>{1});
    EXPECT_EQ(service.faults(2).mutedOutputs, std::set<int>{1});
    service.setFaults(fake_controller::RtdeFaults());
    EXPECT_TRUE(service.faults(1).mutedOutputs.empty());
    EXPECT_TRUE(service.faults(2).mutedOutputs.empty());
    EXPECT_TRUE(first.values.waitFor(mutedAt + 3));
}

// A program and tovex (or relmo) against one controller: both hear the robot
// messages, each on the chanel it registered.
TEST(ControllerClients, RobotMessagesReachEveryClient)
{
    fake_controller::ControllerOptions options;
    options.address = "127.0.11.8";
    Controller controller(options);
    std::vector<std::unique_ptr<RtdeClient>> clients;
    std::vector<std::unique_ptr<Collector<std::string>>> heard;
    for (int chanel : {0, 5}) {
        auto client = std::make_unique<RtdeClient>(0);
        client->setLogHandler([](int, const char *, int, const std::string &) {});
        auto messages = std::make_unique<Collector<std::string>>();
        ASSERT_EQ(client->connect(options.address, options.basePort + Controller::kRtdeOffset), 0);
        ASSERT_EQ(client->login("u", "p"), 0);
        ASSERT_EQ(client->setTopic(false, {"R1_message"}, 20, chanel), chanel);
        client->subscribe(chanel, [box = messages.get()](InputParser &p) {
            for (const auto &message : p.popRobotMsgVector()) {
                box->add(message.args.empty() ? std::string() : message.args.front());
            }
        });
        clients.push_back(std::move(client));
        heard.push_back(std::move(messages));
    }
    ASSERT_TRUE(zorv_test::eventually([&] {
        return controller.rtde().topics(1).size() == 1 && controller.rtde().topics(2).size() == 1;
    }));
    ASSERT_TRUE(controller.pushRobotMessages(json::array({Controller::robotMessage(1, {"hello"})})));
    for (const auto &messages : heard) {
        ASSERT_TRUE(messages->waitFor(1));
        EXPECT_EQ(messages->all(), std::vector<std::string>{"hello"});
    }
}

// What the healthy model keeps for the legacy interface: the TCP offset set
// last, the finished command that the legacy set-up waits for, the runtime
// state of the program commands, and the pose arithmetic computed.
TEST(ControllerModel, KeepsWhatTheLegacyInterfaceSets)
{
    fake_controller::ControllerOptions options;
    options.address = "127.0.11.7";
    Controller controller(options);
    kovo::zorv_sdk::RpcClient rpc;
    rpc.setLogHandler([](int, const char *, int, const std::string &) {});
    rpc.setRequestTimeout(5000);
    ASSERT_EQ(rpc.connect(options.address, options.basePort + Controller::kRpcOffset), 0);
    ASSERT_EQ(rpc.login("u", "p"), 0);
    auto config = rpc.getRobotInterface("rob1")->getRobotConfig();
    auto runtime = rpc.getRuntimeMachine();
    EXPECT_EQ(config->getTcpOffset(), std::vector<double>(6, 0.0));
    EXPECT_EQ(runtime->getExecutionStatus(), std::make_tuple(std::string(), std::string("IDLE")));
    const std::vector<double> tool{0, 0, 0.1, 0, 0, 0};
    EXPECT_EQ(config->setTcpOffset(tool), 0);
    EXPECT_EQ(config->getTcpOffset(), tool);
    EXPECT_EQ(runtime->getExecutionStatus(), std::make_tuple(std::string("setTcpOffset"), std::string("FINISHED")));
    for (const auto &[command, state] : std::vector<std::pair<std::function<int()>, RuntimeState>>{
             {[&] { return runtime->start(); }, RuntimeState::Running},
             {[&] { return runtime->pause(); }, RuntimeState::Paused},
             {[&] { return runtime->resume(); }, RuntimeState::Running},
             {[&] { return runtime->stop(); }, RuntimeState::Stopped},
             {[&] { return runtime->start(); }, RuntimeState::Running},
             {[&] { return runtime->abort(); }, RuntimeState::Stopped}}) {
        EXPECT_EQ(command(), 0);
        EXPECT_EQ(runtime->getStatus(), state);
    }
    const std::vector<double> pose{1, 2, 3, 0, 0, 0};
    EXPECT_EQ(rpc.getMath()->poseTrans(pose, pose), (std::vector<double>{2, 4, 6, 0, 0, 0}));
}

}  // namespace
