// RtdeClient against the fake controller's real-time service, one table over
// the three transports where the behaviour is shared.

#include <sys/socket.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <future>
#include <map>
#include <set>
#include <system_error>
#include <thread>

#include <gtest/gtest.h>

#include "connector_rtde_tcp/connector_rtde_tcp.h"
#include "connector_rtde_uds/connector_rtde_uds.h"
#include "rtde/rtde_internal.h"
#include "rtde_service.h"
#include "rtde_wire.h"
#include "silent_listener.h"
#include "zorv_test_support.h"

namespace {

using namespace std::chrono_literals;
using fake_controller::RtdeFaults;
using fake_controller::RtdeService;
using fake_controller::RtdeServiceOptions;
using fake_controller::RtdeTransport;
using fake_controller::RtdeWriteStyle;
using kovo::zorv_sdk::InputParser;
using kovo::zorv_sdk::OutputBuilder;
using kovo::zorv_sdk::RtdeClient;
using kovo::zorv_sdk::RtdeConnector;
using kovo::zorv_sdk::RtdeInternalAccess;
using nlohmann::json;
using zorv_test::eventually;
using zorv_test::LogCapture;

int modeOf(RtdeTransport transport)
{
    return transport == RtdeTransport::Tcp ? 0 : transport == RtdeTransport::Uds ? 1 : 2;
}

// What a subscriber pops.
using Inbox = zorv_test::Collector<json>;

class RtdeClientTest : public ::testing::TestWithParam<RtdeTransport>
{
protected:
    RtdeTransport transport() const { return GetParam(); }
    bool udp() const { return transport() == RtdeTransport::Udp; }
    bool tcp() const { return transport() == RtdeTransport::Tcp; }

    std::unique_ptr<RtdeService> startService(RtdeFaults faults = RtdeFaults())
    {
        RtdeServiceOptions options;
        options.transport = transport();
        options.inputs = {{"in_a", 0}, {"in_b", 1}};
        options.outputs = {{"out_q", 0}, {"out_flag", 1}, {"out_mode", 2}, {"out_messages", 3}, {"R1_message", 4},
                           {"out_count", 5}};
        auto service = std::make_unique<RtdeService>(options);
        service->setFaults(faults);
        return service;
    }

    // A client pointed at the service, with short time limits.
    std::unique_ptr<RtdeClient> makeClient(const RtdeService &service)
    {
        auto client = std::make_unique<RtdeClient>(modeOf(transport()));
        client->setLogHandler(log.handler());
        RtdeConnector &connector = RtdeInternalAccess::connector(*client);
        connector.timings.connectInfoWait = 500ms;
        connector.timings.loginWait = 1000ms;
        if (transport() == RtdeTransport::Uds)
            static_cast<kovo::zorv_sdk::AsioUds &>(connector).setSocketPath(service.socketPath());
        return client;
    }

    std::unique_ptr<RtdeClient> connectedClient(const RtdeService &service)
    {
        auto client = makeClient(service);
        EXPECT_EQ(client->connect("127.0.0.1", service.port()), 0);
        EXPECT_EQ(client->login("user", "password"), 0);
        return client;
    }

    LogCapture log;
};

TEST_P(RtdeClientTest, ConnectReadsTheMapsAndLogsIn)
{
    auto service = startService();
    auto client = makeClient(*service);
    EXPECT_EQ(client->getProtocolVersion(), -1);
    EXPECT_EQ(client->login("user", "password"), -1) << "no login before connect";
    EXPECT_EQ(client->connect("127.0.0.1", service->port()), 0);
    EXPECT_EQ(client->getProtocolVersion(), 1);
    EXPECT_EQ(client->getInputMaps(), (std::map<std::string, int>{{"in_a", 0}, {"in_b", 1}}));
    EXPECT_EQ(client->getOutputMaps().size(), 6U);
    EXPECT_EQ(client->hasConnected(), !udp());
    EXPECT_EQ(client->hasConnected1([](bool) {}), !udp());
    EXPECT_EQ(client->connect("127.0.0.1", service->port()), udp() ? 0 : 1);
    EXPECT_EQ(client->login("user", "password"), 0);
    EXPECT_TRUE(client->hasLogined());
    EXPECT_TRUE(log.waitFor("Start RTDE polling..."));
    EXPECT_EQ(client->logout(), 0);
    EXPECT_FALSE(client->hasLogined());
    EXPECT_TRUE(log.waitFor("Pause RTDE polling..."));
    EXPECT_EQ(client->disconnect(), udp() ? -1 : 0);
}

TEST_P(RtdeClientTest, ConnectGivesUpOnASilentServer)
{
    RtdeFaults faults;
    faults.silent = true;
    auto service = startService(faults);
    auto client = makeClient(*service);
    const auto start = std::chrono::steady_clock::now();
    if (udp()) {
        EXPECT_THROW(client->connect("127.0.0.1", service->port()), std::system_error);
    } else {
        EXPECT_EQ(client->connect("127.0.0.1", service->port()), -1);
        const std::string text = tcp() ? "RTDE client recv connect info FAILED: " : "RTDE Uds client recv connect info FAILED: ";
        EXPECT_EQ(log.count(text + "Connection timed out"), 1);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_FALSE(client->hasConnected());
}

TEST_P(RtdeClientTest, BadConnectInformationFailsConnect)
{
    auto service = startService();
    const std::string end = udp() ? "" : "\n\n";
    const std::string good = R"({"protocol":"p","version":3,"input":{"a":1},"output":{"b":2},"extra":[1]})";
    struct Case
    {
        std::string text;
        bool accepted;
    } cases[] = {
        {R"({"protocol":"p","version":3,"input":{}})" + end, false},                        // no output
        {R"({"protocol":5,"version":3,"input":{},"output":{}})" + end, false},              // protocol not text
        {R"({"protocol":"p","version":"3","input":{},"output":{}})" + end, false},          // version not a number
        {"[1,2}" + end, false},                                                              // not JSON
        {good + end, true},                                                                  // extra keys are fine
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        service->setConnectInfoText(c.text);
        auto client = makeClient(*service);
        if (c.accepted) {
            EXPECT_EQ(client->connect("127.0.0.1", service->port()), 0);
            EXPECT_EQ(client->getProtocolVersion(), 3);
        } else {
            EXPECT_ANY_THROW(client->connect("127.0.0.1", service->port()));
            EXPECT_FALSE(client->hasConnected());
            EXPECT_EQ(client->getProtocolVersion(), -1);
        }
    }
    if (udp()) {
        // The UDP answer ends at its first blank.
        service->setConnectInfoText(R"({"protocol": "p","version":3,"input":{},"output":{}})");
        auto client = makeClient(*service);
        EXPECT_ANY_THROW(client->connect("127.0.0.1", service->port()));
    }
}

TEST_P(RtdeClientTest, HostMustBeANumericAddress)
{
    auto service = startService();
    auto client = makeClient(*service);
    if (transport() == RtdeTransport::Uds) {
        EXPECT_EQ(client->connect("robot.local", 1), 0) << "the local socket ignores host and port";
        return;
    }
    EXPECT_THROW(client->connect("localhost", service->port()), std::system_error);
    EXPECT_TRUE(log.lines().empty());
}

// A port outside 1 to 65535 is refused, never cut to 16 bits (which would
// reach the service at port + 65536). The local socket has no port.
TEST_P(RtdeClientTest, PortOutsideTheRangeIsRefused)
{
    if (transport() == RtdeTransport::Uds)
        GTEST_SKIP() << "no port";
    auto service = startService();
    auto client = makeClient(*service);
    for (const int port : {0, -1, 65536, int(service->port()) + 65536}) {
        SCOPED_TRACE(port);
        if (udp()) {
            EXPECT_THROW(client->connect("127.0.0.1", port), std::system_error);
        } else {
            EXPECT_EQ(client->connect("127.0.0.1", port), -1);
            EXPECT_EQ(log.count("RTDE client connect info FAILED: port " + std::to_string(port) +
                                " is outside 1 to 65535"),
                      1);
        }
    }
    EXPECT_EQ(service->connections(), 0);
    EXPECT_FALSE(client->hasConnected());
}

TEST_P(RtdeClientTest, TopicsSendTheirExactRecipes)
{
    auto service = startService();
    auto client = connectedClient(*service);
    EXPECT_EQ(client->setTopic(false, {"out_q", "out_flag"}, 50, 3), 3);
    EXPECT_EQ(client->setTopic(true, {"in_a"}, 0, 3), 3) << "the directions count apart";
    EXPECT_EQ(client->setTopic(false, {}, 10, 3), 0) << "taken: the lowest free chanel";
    EXPECT_EQ(client->setTopic(false, {"out_q"}, 10, 250), 1) << "out of range: the lowest free chanel";
    EXPECT_EQ(client->setTopic(false, {"out_q", "nope"}, 10, 5), -1);
    EXPECT_EQ(log.count("Cannot find nope in input/output map"), 1);
    EXPECT_EQ(log.count("Check recipe FAILED"), 1);
    ASSERT_TRUE(service->waitForRecipes(4, 2000ms));
    auto recipes = service->recipes();
    ASSERT_EQ(recipes.size(), 4U);
    EXPECT_EQ(recipes[0].dump(),
              R"({"chanel":3,"frequency":50.0,"segments":["out_q","out_flag"],"to_server":false,"trigger":0})");
    EXPECT_EQ(recipes[1].dump(), R"({"chanel":3,"frequency":0.0,"segments":["in_a"],"to_server":true,"trigger":0})");
    EXPECT_EQ(recipes[2].dump(), R"({"chanel":0,"frequency":10.0,"segments":[],"to_server":false,"trigger":0})");
    EXPECT_EQ(client->getRegisteredOutputRecipe().at(3).chanel, 3);
    EXPECT_EQ(client->getRegisteredInputRecipe().at(3).segments, std::vector<std::string>{"in_a"});

    EXPECT_EQ(client->removeTopic(false, 3), 0);
    EXPECT_EQ(client->removeTopic(false, 100), -1) << "chanel 100 carries recipes";
    EXPECT_EQ(client->removeTopic(true, -1), -1);
    ASSERT_TRUE(service->waitForRecipes(5, 2000ms));
    EXPECT_EQ(service->recipes()[4].dump(),
              R"({"chanel":3,"frequency":0.0,"segments":[],"to_server":false,"trigger":0})");
    EXPECT_EQ(service->recipes().size(), 5U);
    EXPECT_EQ(client->getRegisteredOutputRecipe().count(3), 0U);
    EXPECT_EQ(client->setTopic(false, {"out_q"}, 10, 3), 3) << "the removed chanel is free again";
}

// Removing an output topic also drops its subscriber: a frame the server
// still sends on that chanel finds nobody.
TEST_P(RtdeClientTest, RemovingAnOutputTopicDropsItsSubscriber)
{
    auto service = startService();
    auto client = connectedClient(*service);
    Inbox inbox;
    Inbox inputSide;
    ASSERT_EQ(client->setTopic(false, {"out_flag"}, 0, 4), 4);
    ASSERT_EQ(client->setTopic(true, {"in_a"}, 0, 5), 5);
    client->subscribe(4, [&](InputParser &p) { inbox.add(p.popBool()); });
    client->subscribe(5, [&](InputParser &p) { inputSide.add(p.popInt32()); });
    ASSERT_TRUE(service->sendPayload(json::array({4, true})));
    ASSERT_TRUE(inbox.waitFor(1));

    ASSERT_EQ(client->removeTopic(false, 4), 0);
    ASSERT_EQ(client->removeTopic(true, 5), 0);
    ASSERT_TRUE(service->sendPayloads({json::array({4, false}), json::array({5, 7})}));
    EXPECT_TRUE(log.waitFor("Cannot find chanel 4"));
    EXPECT_TRUE(inputSide.waitFor(1)) << "an input topic's removal leaves the subscriber";
    EXPECT_EQ(inbox.size(), 1U);
}

TEST_P(RtdeClientTest, TheHundredAndFirstChanelFails)
{
    auto service = startService();
    auto client = connectedClient(*service);
    std::set<int> chanels;
    for (int i = 0; i < 100; ++i)
        chanels.insert(client->setTopic(true, {"in_a"}, 1, 0));
    EXPECT_EQ(chanels.size(), 100U);
    EXPECT_EQ(*chanels.begin(), 0);
    EXPECT_EQ(*chanels.rbegin(), 99);
    EXPECT_EQ(client->setTopic(true, {"in_a"}, 1, 0), -2);
    EXPECT_EQ(log.count(tcp() ? "setTopic: Run out of input chanels." : "setTopic: Run out of input channels."), 1);
    EXPECT_EQ(client->setTopic(false, {"out_q"}, 1, 0), 0) << "the output direction is still free";
}

TEST_P(RtdeClientTest, NotLoggedInIsRefused)
{
    auto service = startService();
    auto client = makeClient(*service);
    EXPECT_EQ(client->setTopic(false, {"out_q"}, 1, 0), -1);
    EXPECT_EQ(client->removeTopic(false, 0), 1);
    EXPECT_EQ(client->publish(0, [](OutputBuilder &) {}), -1);
    const char *expected[3][3] = {
        {"setTopic: RTDE client has not connected", "RTDE client has not connected",
         "publish: RTDE client has not connected"},
        {"setTopic: RTDE UDP client has not logined", "RTDE UDP client has not logined",
         "publish: RTDE UDP client has not logined"},
        {"setTopic: RTDEUds  client has not connected", "RTDE Uds client has not connected",
         "publish: RTDE Uds client has not connected"},
    };
    const auto &texts = expected[static_cast<int>(transport())];
    for (const char *text : texts)
        EXPECT_EQ(log.count(text), 1) << text;
    if (udp()) {
        EXPECT_EQ(client->login("u", "p"), -1) << "no socket before connect";
    }
}

TEST_P(RtdeClientTest, SubscribersReceivePushedValues)
{
    auto service = startService();
    const json messages = json::array({{{"level", "ERROR"}, {"timestamp", 12}, {"code", 7}, {"source", "R1"},
                                        {"args", {"x"}}}});
    service->setValue("out_q", json::array({0.1, 0.2, 0.3, 0.4, 0.5, 0.6}));
    service->setValue("out_flag", true);
    service->setValue("out_mode", "Running");
    service->setValue("out_messages", messages);
    service->setValueFunction("out_count", [](const fake_controller::RtdeFrameInfo &info) { return info.seq; });
    Inbox inbox;
    auto client = connectedClient(*service);
    const int chanel = client->setTopic(false, {"out_q", "out_flag", "out_mode", "out_messages", "out_count"}, 200, 4);
    ASSERT_EQ(chanel, 4);
    client->subscribe(chanel, [&](InputParser &p) {
        json frame;
        frame["q"] = p.popVectorDouble();
        frame["flag"] = p.popBool();
        frame["mode"] = static_cast<int>(p.popRobotModeType());
        auto list = p.popRobotMsgVector();
        frame["code"] = list.empty() ? 0 : list[0].code;
        frame["count"] = p.popInt64();
        inbox.add(frame);
    });
    ASSERT_TRUE(inbox.waitFor(5));
    auto frames = inbox.all();
    EXPECT_EQ(frames[0]["q"], json::array({0.1, 0.2, 0.3, 0.4, 0.5, 0.6}));
    EXPECT_EQ(frames[0]["flag"], true);
    EXPECT_EQ(frames[0]["mode"], 8);
    EXPECT_EQ(frames[0]["code"], 7);
    for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_GT(frames[i]["count"].get<int>(), frames[i - 1]["count"].get<int>()) << "in order";
}

TEST_P(RtdeClientTest, PublishReachesTheServer)
{
    auto service = startService();
    auto client = connectedClient(*service);
    const int chanel = client->setTopic(true, {"in_a", "in_b"}, 0, 4);
    ASSERT_EQ(chanel, 4);
    EXPECT_EQ(client->publish(chanel, [](OutputBuilder &b) { b.push(1).push(std::vector<double>{0.5, 1.5}); }), 0);
    EXPECT_EQ(client->publish(chanel, [](OutputBuilder &) {}), 0);
    EXPECT_EQ(client->publish(chanel, nullptr), -1);
    ASSERT_TRUE(service->waitForInputs(chanel, 2, 2000ms));
    EXPECT_EQ(service->inputs(chanel)[0].dump(), "[4,1,[0.5,1.5]]");
    EXPECT_EQ(service->inputs(chanel)[1].dump(), "[4]");
    EXPECT_EQ(log.count("publish [4,1,[0.5,1.5]]"), 1);
    EXPECT_EQ(service->badPayloads(), 0);
}

TEST_P(RtdeClientTest, PayloadsTooLongForAFrameAreRefused)
{
    auto service = startService();
    auto client = connectedClient(*service);
    EXPECT_EQ(client->publish(9, [](OutputBuilder &b) { b.push(std::string(70000, 'x')); }), -1);
    EXPECT_EQ(log.count("RTDE send refused: a payload of "), 1);
    EXPECT_EQ(client->publish(9, [](OutputBuilder &b) { b.push(std::string(60000, 'x')); }), 0);
    ASSERT_TRUE(service->waitForInputs(9, 1, 2000ms));
    EXPECT_EQ(service->inputs(9).size(), 1U);
    EXPECT_EQ(service->inputs(9)[0][1].get<std::string>().size(), 60000U);
    EXPECT_EQ(service->badPayloads(), 0);
}

// A publish from a subscriber times out, as its write needs the polling
// thread. The write left in the queue still goes out whole and in order on
// its own connection, but never on one made while the thread was held up.
TEST_P(RtdeClientTest, PublishFromASubscriberTimesOutWithoutHanging)
{
    for (const bool reconnect : {false, true}) {
        SCOPED_TRACE(reconnect ? "connected anew meanwhile" : "same connection");
        log.clear();
        auto service = startService();
        std::promise<int> result;
        std::promise<void> resume;
        std::shared_future<void> resumed = resume.get_future().share();
        std::atomic<bool> once{false};
        auto client = connectedClient(*service);
        client->subscribe(6, [&](InputParser &) {
            if (once.exchange(true))
                return;
            result.set_value(client->publish(6, [](OutputBuilder &b) { b.push(1); }));
            resumed.wait_for(zorv_test::kWait);  // the polling thread stays here until told
        });
        ASSERT_TRUE(service->sendPayload(json::array({6})));
        auto future = result.get_future();
        ASSERT_EQ(future.wait_for(3s), std::future_status::ready);
        EXPECT_EQ(future.get(), -1);
        EXPECT_EQ(log.count(udp() ? "RTDE UDP send TIMEOUT" : "RTDE send TIMEOUT"), 1);
        if (reconnect) {
            ASSERT_EQ(udp() ? client->logout() : client->disconnect(), 0);
            ASSERT_EQ(client->connect("127.0.0.1", service->port()), 0);
        }
        resume.set_value();
        if (reconnect) {
            ASSERT_EQ(client->login("u", "p"), 0);
        }
        EXPECT_EQ(client->publish(6, [](OutputBuilder &b) { b.push(2); }), 0);
        ASSERT_TRUE(eventually([&] {
            const auto all = service->inputs(6);
            return !all.empty() && all.back().dump() == "[6,2]";
        }));
        std::vector<std::string> received;
        for (const auto &input : service->inputs(6))
            received.push_back(input.dump());
        const std::vector<std::string> expected =
            reconnect ? std::vector<std::string>{"[6,2]"} : std::vector<std::string>{"[6,1]", "[6,2]"};
        EXPECT_EQ(received, expected);
    }
}

// The event handler runs where the connection ended: on the program's thread
// for its disconnect, on the polling thread for a lost link. A topic set up
// anew from there answers -1, as its send cannot complete on that thread,
// yet its recipe goes out once the handler returns and its frames come.
TEST_P(RtdeClientTest, TopicSetUpFromTheHandlerOfALostLink)
{
    if (udp())
        GTEST_SKIP() << "UDP has no connection to lose";
    auto service = startService();
    service->setValue("out_flag", true);
    Inbox inbox;
    zorv_test::Collector<std::string> where;
    zorv_test::Collector<int> results;
    std::atomic<bool> reconnect{false};
    auto client = connectedClient(*service);
    RtdeInternalAccess::connector(*client).timings.sendWait = 100ms;
    const auto program = std::this_thread::get_id();
    client->setEventHandler([&](int) {
        where.add(std::this_thread::get_id() == program                     ? "program"
                  : RtdeInternalAccess::connector(*client).onPollingThread() ? "polling"
                                                                              : "other");
        if (!reconnect)
            return;
        results.add(client->connect("127.0.0.1", service->port()));
        results.add(client->login("u", "p"));
        results.add(client->setTopic(false, {"out_flag"}, 100, 3));
    });
    ASSERT_EQ(client->disconnect(), 0);
    ASSERT_EQ(client->connect("127.0.0.1", service->port()), 0);
    ASSERT_EQ(client->login("u", "p"), 0);
    reconnect = true;
    const size_t recipes = service->recipes().size();
    service->closeClient();
    ASSERT_TRUE(results.waitFor(3));
    EXPECT_EQ(where.all(), (std::vector<std::string>{"program", "polling"}));
    EXPECT_EQ(results.all(), (std::vector<int>{0, 0, -1}));
    EXPECT_EQ(log.count("RTDE send TIMEOUT"), 1);
    ASSERT_TRUE(service->waitForRecipes(recipes + 1, 2000ms));
    EXPECT_EQ(client->getRegisteredOutputRecipe().count(3), 1u);
    client->subscribe(3, [&](InputParser &p) { inbox.add(p.popBool()); });
    EXPECT_TRUE(inbox.waitFor(1));
    client->setEventHandler(nullptr);
}

// A logout that lands between publish's own check and the write: the send
// refuses under the lock, tells the program with nothing locked, and the
// value never goes out, not even after the next login.
TEST_P(RtdeClientTest, PublishRacingALogoutIsRefused)
{
    auto service = startService();
    auto client = connectedClient(*service);
    const std::string refusal =
        udp() ? "publish: RTDE UDP client has not logined" : "RTDE send failed because client has not logined yet";
    std::atomic<bool> once{false};
    std::future<std::map<std::string, int>> other;
    zorv_test::Collector<std::string> seen;
    client->setLogHandler(
        [&, capture = log.handler()](int level, const char *file, int line, const std::string &message) {
            capture(level, file, line, message);
            if (message.rfind("publish [", 0) == 0 && !once.exchange(true))
                client->logout();
            if (message == refusal) {
                // Another thread gets in: nothing is locked meanwhile.
                other = std::async(std::launch::async, [&] { return client->getInputMaps(); });
                seen.add(other.wait_for(zorv_test::kWait) == std::future_status::ready ? "free" : "locked");
            }
        });
    EXPECT_EQ(client->publish(6, [](OutputBuilder &b) { b.push(1); }), -1);
    EXPECT_EQ(seen.all(), std::vector<std::string>{"free"});
    EXPECT_EQ(log.count(udp() ? "RTDE UDP send TIMEOUT" : "RTDE send TIMEOUT"), 0);

    ASSERT_EQ(client->login("u", "p"), 0);
    EXPECT_EQ(client->publish(6, [](OutputBuilder &b) { b.push(2); }), 0);
    ASSERT_TRUE(service->waitForInputs(6, 1, 2000ms));
    std::vector<std::string> received;
    for (const auto &input : service->inputs(6))
        received.push_back(input.dump());
    EXPECT_EQ(received, std::vector<std::string>{"[6,2]"});
}

// Frames in every shape the server may write them reach the subscriber whole
// and in order.
TEST_P(RtdeClientTest, FrameShapesAndCodings)
{
    struct Case
    {
        const char *name;
        uint8_t mode;
        bool jsonText;
        RtdeWriteStyle style;
    } cases[] = {
        {"mode 1 frames", 1, false, RtdeWriteStyle::Whole},
        {"JSON text payloads", 0, true, RtdeWriteStyle::Whole},
        {"byte by byte", 0, false, RtdeWriteStyle::ByteByByte},
        {"several per write with junk between", 0, false, RtdeWriteStyle::Batched},
        {"mode 1, JSON text, batched", 1, true, RtdeWriteStyle::Batched},
    };
    auto service = startService();
    Inbox inbox;
    auto client = connectedClient(*service);
    client->subscribe(8, [&](InputParser &p) { inbox.add(json::array({p.popInt32(), p.popVectorDouble()})); });
    size_t expected = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RtdeFaults faults;
        faults.frameMode = c.mode;
        faults.jsonText = c.jsonText;
        faults.style = c.style;
        service->setFaults(faults);
        std::vector<json> arrays;
        for (int i = 0; i < 3; ++i)
            arrays.push_back(json::array({8, static_cast<int>(expected) + i, {1.5, 2.5}}));
        ASSERT_TRUE(service->sendPayloads(arrays));
        expected += arrays.size();
        ASSERT_TRUE(inbox.waitFor(expected));
    }
    auto all = inbox.all();
    ASSERT_EQ(all.size(), expected);
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i], json::array({static_cast<int>(i), {1.5, 2.5}}));
}

TEST_P(RtdeClientTest, BadFramesAreSkipped)
{
    auto service = startService();
    Inbox inbox;
    auto client = connectedClient(*service);
    client->subscribe(8, [&](InputParser &p) { inbox.add(p.popInt32()); });
    ASSERT_TRUE(service->sendPayload(json::array({55, true})));  // nobody subscribed
    ASSERT_TRUE(service->sendFrame(0, {'a', 'b', 'c'}));         // neither CBOR nor JSON
    ASSERT_TRUE(service->sendRaw(fake_controller::rtdeFrameHeader(1, 0x7FFFFFFF)));  // a huge announced length
    ASSERT_TRUE(service->sendRaw({'S', 'O', 'F', 7, 0, 1, 'x'}));                      // an unknown mode
    ASSERT_TRUE(service->sendPayload(json::array({8, 1})));
    ASSERT_TRUE(inbox.waitFor(1));
    EXPECT_EQ(inbox.all()[0], 1);
    EXPECT_TRUE(log.waitFor("Cannot find chanel 55"));
    EXPECT_TRUE(log.waitFor(udp() ? "RTDE UDP parse_error: " : "RTDE parse_error: "));
    EXPECT_TRUE(client->hasLogined());
}

// A payload nested far deeper than any topic, which a reader that descends
// per level cannot take without overflowing the stack, is refused like any
// bad frame, and the next frame arrives.
TEST_P(RtdeClientTest, DeeplyNestedPayloadsAreRefused)
{
    std::ifstream file(ZORV_FUZZ_CORPUS_DIR "/fuzz_rtde_payload/nested-arrays.bin", std::ios::binary);
    const std::vector<uint8_t> found((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_EQ(found.size(), 4072U);
    // A UDP datagram of the client holds at most 10240 bytes.
    const size_t levels = udp() ? 10000 : 1000000;
    std::vector<uint8_t> cbor(levels, 0x81);  // an array of one element, nested
    cbor.push_back(0x07);
    const std::string text = std::string(levels / 2, '[') + std::string(levels / 2, ']');
    const std::vector<std::vector<uint8_t>> payloads = {found, cbor, std::vector<uint8_t>(text.begin(), text.end())};

    auto service = startService();
    Inbox inbox;
    auto client = connectedClient(*service);
    client->subscribe(8, [&](InputParser &p) { inbox.add(p.popInt32()); });
    for (size_t i = 0; i < payloads.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(service->sendFrame(payloads[i].size() > 0xFFFF ? 1 : 0, payloads[i]));
        ASSERT_TRUE(service->sendPayload(json::array({8, static_cast<int>(i)})));
        ASSERT_TRUE(inbox.waitFor(i + 1));
        EXPECT_EQ(inbox.all()[i], static_cast<int>(i));
        EXPECT_EQ(log.count(udp() ? "RTDE UDP parse_error: " : "RTDE parse_error: "), static_cast<int>(i + 1));
    }
    EXPECT_EQ(log.count("len: " + std::to_string(text.size()) + " data: "), 1);
    EXPECT_TRUE(client->hasLogined());
}

TEST_P(RtdeClientTest, ServerThatStopsReadingNeverHangsTheClient)
{
    auto service = startService();
    auto client = connectedClient(*service);
    RtdeFaults faults;
    faults.stopReading = true;
    service->setFaults(faults);
    const std::string chunk(60000, 'x');
    int refused = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 200 && refused < 3; ++i)
        refused += client->publish(1, [&](OutputBuilder &b) { b.push(chunk); }) != 0;
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
    if (!udp()) {
        EXPECT_EQ(refused, 3) << "a stream fills up and sends time out";
    }
    // Reading again, the server gets whole frames only.
    faults.stopReading = false;
    service->setFaults(faults);
    EXPECT_TRUE(eventually([&] { return client->publish(2, [](OutputBuilder &b) { b.push(5); }) == 0; }, 10s));
    ASSERT_TRUE(service->waitForInputs(2, 1, 5000ms));
    EXPECT_EQ(service->badPayloads(), 0);
    EXPECT_TRUE(client->hasLogined());
}

TEST_P(RtdeClientTest, DisconnectForgetsTheSession)
{
    if (udp())
        GTEST_SKIP() << "UDP has no connection to close";
    auto service = startService();
    service->setValue("out_flag", true);
    Inbox inbox;
    std::atomic<int> events{0};
    auto client = connectedClient(*service);
    client->setEventHandler([&](int event) { events += event == 1; });
    ASSERT_EQ(client->setTopic(false, {"out_flag"}, 100, 0), 0);
    client->subscribe(0, [&](InputParser &p) { inbox.add(p.popBool()); });
    ASSERT_TRUE(inbox.waitFor(1));
    EXPECT_EQ(client->disconnect(), 0);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(client->disconnect(), 0);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(client->getProtocolVersion(), -1);
    EXPECT_TRUE(client->getOutputMaps().empty());
    EXPECT_TRUE(client->getRegisteredOutputRecipe().empty());
    EXPECT_FALSE(client->hasLogined());
    EXPECT_TRUE(service->waitForDisconnects(1, 2000ms));

    // A new session works and the old subscriber is gone.
    const size_t before = inbox.size();
    ASSERT_EQ(client->connect("127.0.0.1", service->port()), 0);
    ASSERT_EQ(client->login("u", "p"), 0);
    ASSERT_EQ(client->setTopic(false, {"out_flag"}, 100, 0), 0);
    EXPECT_TRUE(log.waitFor("Cannot find chanel 0"));
    EXPECT_EQ(inbox.size(), before);
}

// The server going away is reported once, whichever way it goes.
TEST_P(RtdeClientTest, LostConnectionIsReportedOnce)
{
    if (udp())
        GTEST_SKIP() << "UDP has no connection to lose";
    for (bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset" : "end of stream");
        log.clear();  // the lines of the client of the round before
        auto service = startService();
        std::atomic<int> events{0};
        auto client = makeClient(*service);
        RtdeInternalAccess::connector(*client).timings.pingPeriod = 50ms;
        ASSERT_EQ(client->connect("127.0.0.1", service->port()), 0);
        ASSERT_EQ(client->login("u", "p"), 0);
        client->setEventHandler([&](int event) { events += event == 1; });
        if (reset)
            service->resetClient();
        else
            service->closeClient();
        EXPECT_TRUE(eventually([&] { return events == 1; }, 5s));
        EXPECT_EQ(log.count(tcp() ? "RTDE client disconnected." : "RTDE Uds client disconnected."), 1) << log.dump();
        if (reset && tcp()) {
            // The failed read is not enough on its own: the ping that follows
            // fails and ends the link.
            EXPECT_EQ(log.count("RTDE send failed: "), 1);
        }
        EXPECT_FALSE(client->hasConnected());
        EXPECT_FALSE(client->hasLogined());
        EXPECT_EQ(client->publish(1, [](OutputBuilder &b) { b.push(1); }), -1);
        std::this_thread::sleep_for(200ms);  // room for a second report, which must not come
        EXPECT_EQ(events, 1);
        EXPECT_EQ(client->disconnect(), 0);
        EXPECT_EQ(events, 1);
        // And the client can come back.
        ASSERT_EQ(client->connect("127.0.0.1", service->port()), 0);
        EXPECT_EQ(client->login("u", "p"), 0);
    }
}

// A session the program ends while a subscriber runs, from its own thread or
// from the subscriber: the read that the disconnect ends is no failed read.
TEST_P(RtdeClientTest, DisconnectWhileASubscriberRunsIsNoFailedRead)
{
    if (udp())
        GTEST_SKIP() << "UDP has no connection to close";
    for (const bool bySubscriber : {false, true}) {
        SCOPED_TRACE(bySubscriber ? "by the subscriber" : "by the program");
        log.clear();
        auto service = startService();
        auto client = connectedClient(*service);
        std::promise<void> entered;
        std::promise<void> disconnected;
        std::shared_future<void> ended = disconnected.get_future().share();
        std::atomic<bool> once{false};
        zorv_test::Collector<int> left;
        client->subscribe(6, [&](InputParser &) {
            if (once.exchange(true))
                return;
            if (bySubscriber) {
                client->disconnect();
            } else {
                entered.set_value();
                ended.wait_for(zorv_test::kWait);  // the program disconnects meanwhile
            }
            left.add(0);
        });
        ASSERT_TRUE(service->sendPayload(json::array({6})));
        if (!bySubscriber) {
            ASSERT_EQ(entered.get_future().wait_for(zorv_test::kWait), std::future_status::ready);
            EXPECT_EQ(client->disconnect(), 0);
            disconnected.set_value();
        }
        ASSERT_TRUE(left.waitFor(1));
        // The read after the subscriber's return comes before the pause.
        ASSERT_TRUE(log.waitFor("Pause RTDE polling..."));
        EXPECT_TRUE(service->waitForDisconnects(1, 2000ms));
        EXPECT_EQ(log.count(kovo::kLogError, ""), 0) << log.dump();
    }
}

// Quick rounds of connect, login and disconnect while the polling thread
// runs: the thread checker watches the socket hand-over.
TEST_P(RtdeClientTest, QuickReconnects)
{
    if (udp())
        GTEST_SKIP() << "UDP has no connection to close";
    auto service = startService();
    auto client = makeClient(*service);
    for (int round = 0; round < 20; ++round) {
        ASSERT_EQ(client->connect("127.0.0.1", service->port()), 0) << "round " << round;
        ASSERT_EQ(client->login("u", "p"), 0) << "round " << round;
        EXPECT_EQ(client->disconnect(), 0);
    }
}

// Publishers race a program that ends the session and starts the next one
// (UDP, which has no disconnect: logs out and connects anew). Every connect
// and login succeeds, also with more publishers waiting for their writes than
// fit into the login's wait, each disconnect is reported once, and no value
// whose publish failed reaches the server on a connection logged in after
// the failure. Before each login every publisher finishes a publish begun
// after the connect: one that raced the disconnect has failed by then, and
// its value must not go out on the new connection.
TEST_P(RtdeClientTest, PublishesRacingReconnectsStayOnTheirConnection)
{
    constexpr int kCycles = 100;
    constexpr int kPublishers = 10;
    constexpr int kChanel = 1;
    auto service = startService();
    auto client = makeClient(*service);
    // Each publish logs its message or its refusal: all other lines are kept.
    client->setLogHandler([capture = log.handler()](int level, const char *file, int line, const std::string &message) {
        if (message.rfind("publish", 0) != 0 && message.rfind("RTDE send failed because", 0) != 0)
            capture(level, file, line, message);
    });
    std::atomic<int> events{0};
    client->setEventHandler([&](int event) { events += event == 1; });

    std::atomic<int> logins{0};  // logins begun: the number of the newest connection logged in
    std::atomic<int> connects{0};
    std::vector<std::atomic<int>> finished(kPublishers);  // per publisher: connects seen as its last publish began
    std::atomic<int> sent{0};
    std::atomic<bool> stop{false};
    // Per publisher: (publisher, count) of each failed publish, and the
    // logins begun by the time it had failed.
    std::vector<std::map<std::pair<int, int>, int>> failed(kPublishers);
    std::vector<std::thread> publishers;
    struct Join
    {
        std::atomic<bool> &stop;
        std::vector<std::thread> &threads;
        ~Join()
        {
            stop = true;
            for (auto &thread : threads)
                if (thread.joinable())
                    thread.join();
        }
    } join{stop, publishers};
    for (int p = 0; p < kPublishers; ++p) {
        publishers.emplace_back([&, p] {
            for (int n = 0; !stop; ++n) {
                const int began = connects;
                if (client->publish(kChanel, [&](OutputBuilder &b) { b.push(p).push(n); }) == 0) {
                    ++sent;
                } else {
                    failed[p][{p, n}] = logins;
                }
                finished[p] = began;
                if (!client->hasLogined())
                    std::this_thread::sleep_for(50us);  // refused while logged out: no need to spin
            }
        });
    }

    for (int cycle = 1; cycle <= kCycles; ++cycle) {
        if (cycle > 1) {
            ASSERT_EQ(udp() ? client->logout() : client->disconnect(), 0);
        }
        ASSERT_EQ(client->connect("127.0.0.1", service->port()), 0) << "cycle " << cycle << "\n" << log.dump();
        connects = cycle;
        ASSERT_TRUE(eventually([&] {
            return std::all_of(finished.begin(), finished.end(), [&](const std::atomic<int> &f) { return f == cycle; });
        })) << "cycle " << cycle;
        logins = cycle;
        ASSERT_EQ(client->login("u", "p"), 0) << "cycle " << cycle << "\n" << log.dump();
        const int before = sent;
        ASSERT_TRUE(eventually([&] { return sent >= before + kPublishers; })) << "cycle " << cycle;
    }
    stop = true;
    for (auto &thread : publishers)
        thread.join();
    // Behind a last value the server has read everything of the last connection.
    ASSERT_EQ(client->publish(kChanel, [](OutputBuilder &b) { b.push(-1); }), 0);
    ASSERT_TRUE(eventually([&] {
        const auto all = service->inputsByConnection(kChanel);
        return !all.empty() && all.back().second.at(1) == -1;
    }));
    EXPECT_EQ(client->disconnect(), udp() ? -1 : 0);
    EXPECT_EQ(events, udp() ? 0 : kCycles);

    int late = 0;
    for (const auto &input : service->inputsByConnection(kChanel)) {
        if (input.second.size() != 3)
            continue;
        const std::pair<int, int> id{input.second[1].get<int>(), input.second[2].get<int>()};
        const auto &mine = failed.at(static_cast<size_t>(id.first));
        const auto found = mine.find(id);
        if (found != mine.end() && input.first > found->second)
            ++late;
    }
    EXPECT_EQ(late, 0) << "values whose publish had failed came on a connection logged in later";
    EXPECT_EQ(service->badPayloads(), 0);
}

// A lost connection is ended only while it is still the current one: a
// program that connected anew in between (here from the log handler, which
// the loss calls first) keeps its new connection, and hears of one loss. The
// loss shows in a read (end of stream) or in a write (a ping after a reset).
TEST_P(RtdeClientTest, LossEndsOnlyTheConnectionItHappenedOn)
{
    if (udp())
        GTEST_SKIP() << "UDP has no connection to lose";
    struct Row
    {
        const char *name;
        bool reset;
        const char *lossLine;
    };
    for (const Row &row : {Row{"end of stream", false, "RTDE client recv package failed"},
                           Row{"reset", true, "RTDE send failed: "}}) {
        if (row.reset && !tcp())
            continue;  // only TCP pings
        SCOPED_TRACE(row.name);
        log.clear();
        auto service = startService();
        auto client = makeClient(*service);
        RtdeInternalAccess::connector(*client).timings.pingPeriod = 50ms;
        ASSERT_EQ(client->connect("127.0.0.1", service->port()), 0);
        ASSERT_EQ(client->login("u", "p"), 0);
        std::atomic<int> events{0};
        client->setEventHandler([&](int event) { events += event == 1; });
        zorv_test::Collector<int> inLog;  // what the log handler's calls returned
        std::atomic<bool> once{false};
        client->setLogHandler(
            [&, capture = log.handler()](int level, const char *file, int line, const std::string &message) {
                capture(level, file, line, message);
                if (message.rfind(row.lossLine, 0) == 0 && !once.exchange(true)) {
                    inLog.add(client->disconnect());
                    inLog.add(client->connect("127.0.0.1", service->port()));
                }
            });
        if (row.reset)
            service->resetClient();
        else
            service->closeClient();
        ASSERT_TRUE(inLog.waitFor(2)) << log.dump();
        EXPECT_EQ(inLog.all(), (std::vector<int>{0, 0}));
        // The polling thread is past the loss once the login gets through.
        EXPECT_EQ(client->login("u", "p"), 0) << log.dump();
        EXPECT_TRUE(client->hasConnected());
        EXPECT_EQ(events, 1);
        EXPECT_EQ(client->publish(6, [](OutputBuilder &b) { b.push(3); }), 0);
        EXPECT_TRUE(service->waitForInputs(6, 1, 2000ms));
    }
}

// The server sees every session end as disconnect returns, also when the
// polling thread leaves its loop (woken by a pushed frame) just before
// disconnect hands it the socket to close. The race is narrow: many rounds
// make one run of the test meet it.
TEST_P(RtdeClientTest, EveryDisconnectClosesTheConnection)
{
    constexpr int kRounds = 1600;
    if (udp())
        GTEST_SKIP() << "UDP has no connection to close";
    auto service = startService();
    zorv_test::Collector<int> frames;  // outlives the client, whose subscriber fills it
    auto client = makeClient(*service);
    // Thousands of waits: each with room for a busy machine.
    RtdeConnector &connector = RtdeInternalAccess::connector(*client);
    connector.timings.connectInfoWait = zorv_test::kWait;
    connector.timings.loginWait = zorv_test::kWait;
    connector.timings.sendWait = zorv_test::kWait;
    for (int round = 0; round < kRounds; ++round) {
        ASSERT_EQ(client->connect("127.0.0.1", service->port()), 0) << "round " << round;
        ASSERT_EQ(client->login("u", "p"), 0) << "round " << round;
        client->subscribe(0, [&](InputParser &) { frames.add(0); });
        ASSERT_EQ(client->setTopic(false, {"out_flag"}, 10000, 0), 0) << "round " << round;
        // Frames keep coming: the polling thread turns while disconnect runs.
        ASSERT_TRUE(frames.waitFor(frames.size() + 2)) << "round " << round;
        if (round % 2 == 1) {
            // Every other session is logged out first: disconnect comes once
            // the polling thread has left its loop.
            ASSERT_EQ(client->logout(), 0) << "round " << round;
            ASSERT_TRUE(eventually([&] { return log.count("Pause RTDE polling...") == round + 1; }))
                << "round " << round;
        }
        ASSERT_EQ(client->disconnect(), 0) << "round " << round;
        ASSERT_TRUE(service->waitForDisconnects(round + 1, 5000ms)) << "round " << round << ": the socket stayed open";
    }
}

TEST_P(RtdeClientTest, DestroyingALoggedInClientDisconnects)
{
    auto service = startService();
    std::atomic<int> events{0};
    {
        auto client = connectedClient(*service);
        client->setEventHandler([&](int event) { events += event == 1; });
        RtdeClient copy(0);
        copy = *client;  // shares the client: the last one tears down
        {
            const RtdeClient second(*client);  // another share, gone first
        }
        client.reset();
        EXPECT_TRUE(copy.hasLogined());
        EXPECT_EQ(events, 0);
    }
    EXPECT_EQ(events, udp() ? 0 : 1);
    if (!udp()) {
        EXPECT_TRUE(service->waitForDisconnects(1, 2000ms));
    }
}

// The teardown's event reaches a handler that calls into the client being
// torn down (destroyed, or its last copy assigned another client): it answers
// as on a closed link and starts nothing new.
TEST_P(RtdeClientTest, HandlerCallsIntoItsClientWhileItIsTornDown)
{
    if (udp())
        GTEST_SKIP() << "UDP has no connection to close";
    for (const bool assign : {false, true}) {
        SCOPED_TRACE(assign ? "assigned" : "destroyed");
        auto service = startService();
        RtdeClient *client = connectedClient(*service).release();
        zorv_test::Collector<std::string> inHandler;
        client->setEventHandler([&](int event) {
            if (inHandler.size() > 0)
                return;  // once: a broken teardown would go round again
            inHandler.add("event " + std::to_string(event));
            inHandler.add(client->hasConnected() ? "connected" : "closed");
            inHandler.add("connect " + std::to_string(client->connect("127.0.0.1", service->port())));
            inHandler.add("login " + std::to_string(client->login("u", "p")));
            inHandler.add("disconnect " + std::to_string(client->disconnect()));
        });
        ASSERT_TRUE(zorv_test::finishesWithin([&] {
            if (assign)
                *client = RtdeClient(modeOf(transport()));
            else
                destroyRtdeClient(client);
        })) << "hangs";
        EXPECT_EQ(inHandler.all(), (std::vector<std::string>{"event 1", "closed", "connect -1", "login -1",
                                                             "disconnect 0"}));
        EXPECT_EQ(service->connections(), 1);
        EXPECT_TRUE(service->waitForDisconnects(1, 2000ms));
        if (assign)
            destroyRtdeClient(client);
    }
}

// A subscriber still running while its client is destroyed from another
// thread finds the client closed: nothing new starts.
TEST_P(RtdeClientTest, SubscriberCallsIntoItsClientWhileItIsDestroyed)
{
    auto service = startService();
    RtdeClient *client = connectedClient(*service).release();
    zorv_test::Collector<std::string> inSubscriber;
    std::promise<void> entered;
    std::atomic<bool> once{false};
    client->subscribe(6, [&](InputParser &) {
        if (once.exchange(true))
            return;
        entered.set_value();
        // The destruction has begun: logged out, and the connection closed.
        inSubscriber.add(eventually([&] { return !client->hasLogined() && !client->hasConnected(); }) ? "closed"
                                                                                                      : "open");
        inSubscriber.add("connect " + std::to_string(client->connect("127.0.0.1", service->port())));
        inSubscriber.add("login " + std::to_string(client->login("u", "p")));
    });
    ASSERT_TRUE(service->sendPayload(json::array({6})));
    ASSERT_EQ(entered.get_future().wait_for(zorv_test::kWait), std::future_status::ready);
    ASSERT_TRUE(zorv_test::finishesWithin([&] { destroyRtdeClient(client); })) << "hangs";
    EXPECT_EQ(inSubscriber.all(), (std::vector<std::string>{"closed", "connect -1", "login -1"}));
    EXPECT_EQ(service->connections(), 1);
}

// The teardown's event handler copies the client, as passing it by value
// would, and keeps a second copy past the teardown, whether the program or a
// subscriber destroyed the client. Neither copy starts a teardown of its own:
// the client goes once, and the kept copy answers as a closed link.
TEST_P(RtdeClientTest, CopiesMadeDuringTheTeardownStartNoSecondOne)
{
    if (udp())
        GTEST_SKIP() << "UDP has no connection to close";
    for (const bool bySubscriber : {false, true}) {
        SCOPED_TRACE(bySubscriber ? "destroyed by a subscriber" : "destroyed by the program");
        auto service = startService();
        RtdeClient *client = connectedClient(*service).release();
        std::unique_ptr<RtdeClient> kept;
        zorv_test::Collector<std::string> inHandler;
        client->setEventHandler([&](int event) {
            inHandler.add("event " + std::to_string(event));
            {
                RtdeClient copy(*client);
                inHandler.add("copy connect " + std::to_string(copy.connect("127.0.0.1", service->port())));
            }
            if (!kept)
                kept = std::make_unique<RtdeClient>(*client);
        });
        if (bySubscriber) {
            std::promise<void> destroyed;
            std::atomic<bool> once{false};
            client->subscribe(6, [&](InputParser &) {
                if (once.exchange(true))
                    return;
                destroyRtdeClient(client);
                destroyed.set_value();
            });
            ASSERT_TRUE(service->sendPayload(json::array({6})));
            ASSERT_EQ(destroyed.get_future().wait_for(zorv_test::kWait), std::future_status::ready) << "hangs";
        } else {
            ASSERT_TRUE(zorv_test::finishesWithin([&] { destroyRtdeClient(client); })) << "hangs";
        }
        EXPECT_EQ(inHandler.all(), (std::vector<std::string>{"event 1", "copy connect -1"}));
        ASSERT_TRUE(kept);
        EXPECT_FALSE(kept->hasConnected());
        EXPECT_FALSE(kept->hasLogined());
        EXPECT_EQ(kept->connect("127.0.0.1", service->port()), -1);
        EXPECT_EQ(kept->login("u", "p"), -1);
        // Every call answers as on a closed link; none reaches the connector,
        // which a subscriber's teardown has handed to the polling thread.
        EXPECT_FALSE(kept->hasConnected1([](bool) {}));
        EXPECT_EQ(kept->setTopic(false, {"out_flag"}, 10, 0), -1);
        EXPECT_EQ(kept->removeTopic(false, 0), 1);
        EXPECT_EQ(kept->publish(0, [](OutputBuilder &) {}), -1);
        EXPECT_EQ(kept->subscribe(0, [](InputParser &) {}), 0);
        EXPECT_EQ(kept->setEventHandler([](int) {}), 0);
        kept->setLogHandler(log.handler());
        EXPECT_EQ(kept->getProtocolVersion(), -1);
        EXPECT_TRUE(kept->getInputMaps().empty());
        EXPECT_TRUE(kept->getOutputMaps().empty());
        EXPECT_TRUE(kept->getRegisteredInputRecipe().empty());
        EXPECT_TRUE(kept->getRegisteredOutputRecipe().empty());
        EXPECT_EQ(kept->logout(), 0);
        EXPECT_EQ(kept->disconnect(), 0);
        ASSERT_TRUE(zorv_test::finishesWithin([&] { kept.reset(); })) << "hangs";
        EXPECT_EQ(inHandler.size(), 2u) << "no further event";
        EXPECT_EQ(service->connections(), 1);
        EXPECT_TRUE(service->waitForDisconnects(1, 2000ms));
    }
}

// The event handler and a subscriber may call back into their client:
// reconnect, disconnect or destroy it, on the program's thread or on the
// polling thread.
TEST_P(RtdeClientTest, CallbacksCallBackIntoTheClient)
{
    enum class Trigger { ProgramDisconnects, ServerCloses, Subscriber };
    enum class Action { Reconnect, Disconnect, Destroy };
    for (const Trigger trigger : {Trigger::ProgramDisconnects, Trigger::ServerCloses, Trigger::Subscriber}) {
        if (udp() && trigger != Trigger::Subscriber)
            continue;  // no connection, no event
        for (const Action action : {Action::Reconnect, Action::Disconnect, Action::Destroy}) {
            SCOPED_TRACE("trigger " + std::to_string(int(trigger)) + ", action " + std::to_string(int(action)));
            auto service = startService();
            Inbox inbox;  // outlives the client, whose subscriber fills it
            RtdeClient *client = connectedClient(*service).release();
            zorv_test::Collector<int> results;  // what the callback's own calls returned
            std::atomic<bool> acted{false};
            auto act = [&] {
                if (acted.exchange(true))
                    return;
                if (action == Action::Reconnect) {
                    if (trigger == Trigger::Subscriber && !udp())
                        results.add(client->disconnect());
                    results.add(client->connect("127.0.0.1", service->port()));
                    results.add(client->login("u", "p"));
                } else if (action == Action::Disconnect) {
                    results.add(client->disconnect() == (udp() ? -1 : 0) ? 0 : 1);
                } else {
                    destroyRtdeClient(client);
                    client = nullptr;
                    results.add(0);
                }
            };
            if (trigger == Trigger::Subscriber)
                client->subscribe(6, [&](InputParser &) { act(); });
            else
                client->setEventHandler([&](int) { act(); });

            ASSERT_TRUE(zorv_test::finishesWithin([&] {
                if (trigger == Trigger::ProgramDisconnects)
                    EXPECT_EQ(client->disconnect(), 0);
                else if (trigger == Trigger::ServerCloses)
                    service->closeClient();
                else
                    EXPECT_TRUE(service->sendPayload(json::array({6})));
            })) << "hangs";
            ASSERT_TRUE(results.waitFor(action == Action::Reconnect ? 2 : 1));
            EXPECT_TRUE(eventually([&] { return results.size() == (action != Action::Reconnect ? 1u
                                                                  : trigger == Trigger::Subscriber && !udp() ? 3u
                                                                                                               : 2u); }));
            for (int result : results.all())
                EXPECT_EQ(result, 0);
            if (action == Action::Reconnect) {
                // Reading again, on the new connection.
                client->subscribe(7, [&](InputParser &p) { inbox.add(p.popInt32()); });
                EXPECT_TRUE(eventually([&] { return service->sendPayload(json::array({7, 1})) && inbox.waitFor(1, 100ms); }));
            }
            if (action == Action::Destroy && trigger == Trigger::Subscriber && !udp()) {
                EXPECT_TRUE(service->waitForDisconnects(1, 2000ms)) << "closed by the destruction";
            }
            if (client) {
                client->setEventHandler(nullptr);
                client->subscribe(6, nullptr);
                destroyRtdeClient(client);
            }
        }
    }
}

TEST_P(RtdeClientTest, SecondLoginTimesOutAndStaysLoggedIn)
{
    auto service = startService();
    Inbox inbox;
    auto client = connectedClient(*service);
    RtdeInternalAccess::connector(*client).timings.loginWait = 200ms;
    EXPECT_EQ(client->login("u", "p"), -1);
    EXPECT_EQ(log.count(udp() ? "RTDE UDP client login TIMEOUT: " : tcp() ? "RTDE client login TIMEOUT: "
                                                                          : "RTDE Uds client login TIMEOUT: "),
              1);
    EXPECT_TRUE(client->hasLogined());
    client->subscribe(3, [&](InputParser &p) { inbox.add(p.popInt32()); });
    service->sendPayload(json::array({3, 4}));
    EXPECT_TRUE(inbox.waitFor(1)) << "still reading";
}

// Each record's file and line are those of the statement that wrote it,
// whether in the transport's own code or in the code the transports share.
TEST_P(RtdeClientTest, LogRecordsPointAtTheStatementThatWroteThem)
{
    auto service = startService();
    auto client = connectedClient(*service);
    ASSERT_EQ(client->setTopic(true, {"in_a"}, 0, 3), 3);
    EXPECT_EQ(client->setTopic(true, {"nothing"}, 0, 3), -1);
    EXPECT_EQ(client->publish(3, [](OutputBuilder &b) { b.push(1); }), 0);
    ASSERT_TRUE(service->sendFrame(0, {'a', 'b', 'c'}));  // neither CBOR nor JSON
    ASSERT_TRUE(service->sendPayload(json::array({42})));  // no subscriber
    EXPECT_TRUE(log.waitFor("Cannot find chanel 42"));
    client->logout();
    EXPECT_TRUE(log.waitFor("Pause RTDE polling..."));
    client->disconnect();

    std::set<std::string> files;
    for (const auto &line : log.lines()) {
        files.insert(line.file);
        const std::string statement = zorv_test::sourceLine(ZORV_SDK_SOURCE_DIR, line.file, line.line);
        EXPECT_NE(statement.find("LOG("), std::string::npos)
            << line.file << ":" << line.line << " is not a log statement: \"" << statement << "\" for "
            << line.message;
    }
    EXPECT_EQ(files.count("rtde_connector.cpp"), 1U);
    EXPECT_EQ(files.count("payload_dispatcher.cpp"), 1U);
}

INSTANTIATE_TEST_SUITE_P(Transports, RtdeClientTest,
                         ::testing::Values(RtdeTransport::Tcp, RtdeTransport::Udp, RtdeTransport::Uds),
                         [](const auto &info) {
                             return info.param == RtdeTransport::Tcp   ? std::string("Tcp")
                                    : info.param == RtdeTransport::Udp ? std::string("Udp")
                                                                       : std::string("Uds");
                         });

// --- Transport-specific cases -----------------------------------------------------

TEST(RtdeClientModes, ModeSelectsTheConnector)
{
    EXPECT_NE(dynamic_cast<kovo::zorv_sdk::AsioTcp *>(&RtdeInternalAccess::connector(*std::make_unique<RtdeClient>())),
              nullptr);
    for (int mode : {2, -1, 1000}) {
        RtdeClient client(mode);
        EXPECT_FALSE(client.hasConnected1([](bool) {}));
        EXPECT_EQ(client.disconnect(), -1);
    }
    RtdeClient uds(1);
    EXPECT_NE(dynamic_cast<kovo::zorv_sdk::AsioUds *>(&RtdeInternalAccess::connector(uds)), nullptr);
    destroyRtdeClient(nullptr);
    destroyRtdeClient(createRtdeClient(0));
}

// A UDP client logged in to its own service, taking chanel 1 into `inbox`.
class RtdeClientUdp : public ::testing::Test
{
protected:
    static RtdeServiceOptions udpOptions()
    {
        RtdeServiceOptions options;
        options.transport = RtdeTransport::Udp;
        return options;
    }

    void SetUp() override
    {
        client.setLogHandler(log.handler());
        ASSERT_EQ(client.connect("127.0.0.1", service.port()), 0);
        ASSERT_EQ(client.login("u", "p"), 0);
        client.subscribe(1, [this](InputParser &p) { inbox.add(p.popInt32()); });
    }

    RtdeService service{udpOptions()};
    LogCapture log;
    Inbox inbox;
    RtdeClient client{2};
};

// A datagram that a read takes after logout is not handed on, although the
// read was started while logged in.
TEST_F(RtdeClientUdp, NoDatagramIsHandedOnAfterLogout)
{
    std::atomic<bool> secondSent{false};
    client.subscribe(1, [this, &secondSent](InputParser &p) {
        const int value = p.popInt32();
        inbox.add(value);
        if (value == 1) {
            // The second datagram waits in the socket when the read after
            // this one starts.
            EXPECT_TRUE(eventually([&] { return secondSent.load(); }));
            client.logout();
        }
    });
    ASSERT_TRUE(service.sendPayload(json::array({1, 1})));
    ASSERT_TRUE(service.sendPayload(json::array({1, 2})));
    secondSent = true;
    ASSERT_TRUE(log.waitFor("Pause RTDE polling..."));
    // The polling thread takes the second datagram as it pauses, and drops
    // it; a login in that moment would take it as its own.
    EXPECT_FALSE(inbox.waitFor(2, 200ms));

    ASSERT_EQ(client.login("u", "p"), 0);
    ASSERT_TRUE(service.sendPayload(json::array({1, 3})));
    ASSERT_TRUE(inbox.waitFor(2));
    EXPECT_EQ(inbox.all(), (std::vector<json>{1, 3}));
}

TEST_F(RtdeClientUdp, DatagramsFromOtherSendersAreDropped)
{

    const int other = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(other, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(service.clientPort());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const auto forged = fake_controller::rtdeFrame(0, fake_controller::rtdePayload(json::array({1, 666})));
    ::sendto(other, forged.data(), forged.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof(to));
    ::close(other);
    ASSERT_TRUE(log.waitFor("RTDE UDP client dropped a datagram from "));
    ASSERT_TRUE(service.sendPayload(json::array({1, 7})));
    ASSERT_TRUE(inbox.waitFor(1));
    EXPECT_EQ(inbox.all(), std::vector<json>{7});
}

TEST_F(RtdeClientUdp, OversizedDatagramIsAFailedReadAndReadingGoesOn)
{
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(service.sendRaw(std::vector<uint8_t>(12000, 'S')));
    ASSERT_TRUE(log.waitFor("RTDE UDP client recv retry fail"));
    EXPECT_EQ(log.count("RTDE UDP client recv package failed: "), 4);
    EXPECT_TRUE(client.hasLogined());
    ASSERT_TRUE(service.sendPayload(json::array({1, 3})));
    ASSERT_TRUE(inbox.waitFor(1));
}

TEST(RtdeClientUds, FailedConnectNamesTheFixedPath)
{
    LogCapture log;
    RtdeClient client(1);
    client.setLogHandler(log.handler());
    auto &uds = static_cast<kovo::zorv_sdk::AsioUds &>(RtdeInternalAccess::connector(client));
    uds.setSocketPath("/tmp/zorv_rtde_no_such_socket");
    EXPECT_EQ(client.connect("", 0), -1);
    EXPECT_EQ(log.count("connecting to /tmp/zorv_rtde_no_such_socket"), 1);
    EXPECT_EQ(log.count("Connect to /run/kovo/rtde.socket FAILED: "), 1);
    EXPECT_EQ(client.connect("", 0), -1);
    EXPECT_EQ(log.find("Disconnect before connect to ").level, kovo::kLogDebug);
}

// Nothing answers the connection request: the connect ends after the
// socket's time-out, not after the kernel's minutes of retries, and leaves
// no request behind. A disconnect meanwhile waits for it and finds nothing
// to close.
TEST(RtdeClientTcp, ConnectToAnAddressThatNeverAnswersTimesOut)
{
    const zorv_test::SilentListener silent;
    LogCapture log;
    zorv_test::Collector<int> events;
    RtdeClient client(0);
    client.setLogHandler(log.handler());
    client.setEventHandler([&](int event) { events.add(event); });
    const zorv_test::SilentConnect outcome = silent.connectAndDisconnect(client);
    ASSERT_TRUE(outcome.ended) << "still connecting";
    EXPECT_TRUE(outcome.seenWaiting);
    EXPECT_EQ(outcome.connect, -1);
    EXPECT_EQ(outcome.disconnect, 0);
    EXPECT_EQ(log.count(kovo::kLogError, "RTDE client connect info FAILED: Connection timed out"), 1) << log.dump();
    EXPECT_EQ(silent.attempts(), 0);
    EXPECT_FALSE(client.hasConnected());
    EXPECT_EQ(events.size(), 0U);

    RtdeService service;
    EXPECT_EQ(client.connect("127.0.0.1", service.port()), 0);
}

// A read asked for while logged in on no connection is still a failure; only
// the one a disconnect ended (it logs out first) is not.
TEST(RtdeClientTcp, ReadWhileLoggedInWithoutAConnectionFails)
{
    struct Unconnected : kovo::zorv_sdk::AsioTcp
    {
        int readLoggedIn()
        {
            loggedIn_ = true;  // no notify: the polling thread keeps waiting
            const int result = doRead();
            loggedIn_ = false;
            return result;
        }
    };
    LogCapture log;
    Unconnected connector;
    connector.setLogHandler(log.handler());
    EXPECT_EQ(connector.readLoggedIn(), -1);
    EXPECT_GE(log.count(kovo::kLogError, "doRead FAILED: RTDE client has not connected"), 1);
}

// Frames the server sent between the connect information and the login wait
// in the connection and arrive after the login.
TEST(RtdeClientTcp, FramesBeforeLoginArriveAfterIt)
{
    RtdeService service;
    Inbox inbox;
    RtdeClient client(0);
    ASSERT_EQ(client.connect("127.0.0.1", service.port()), 0);
    client.subscribe(2, [&](InputParser &p) { inbox.add(p.popInt32()); });
    ASSERT_TRUE(service.sendPayload(json::array({2, 11})));
    std::this_thread::sleep_for(50ms);  // let the frame sit in the connection
    EXPECT_EQ(inbox.size(), 0U);
    ASSERT_EQ(client.login("u", "p"), 0);
    ASSERT_TRUE(inbox.waitFor(1));
    EXPECT_EQ(inbox.all()[0], 11);
}

// Bytes the server sent right behind the connect information are kept for
// the frame reader, not lost or mistaken for part of the information.
TEST(RtdeClientTcp, FrameRightBehindTheConnectInformation)
{
    RtdeService service;
    const auto frame = fake_controller::rtdeFrame(0, fake_controller::rtdePayload(json::array({2, 12})));
    service.setConnectInfoText(service.connectInfoJson() + "\n\n" + std::string(frame.begin(), frame.end()));
    Inbox inbox;
    RtdeClient client(0);
    ASSERT_EQ(client.connect("127.0.0.1", service.port()), 0);
    client.subscribe(2, [&](InputParser &p) { inbox.add(p.popInt32()); });
    ASSERT_EQ(client.login("u", "p"), 0);
    ASSERT_TRUE(inbox.waitFor(1));
    EXPECT_EQ(inbox.all()[0], 12);
}

TEST(RtdeClientTcp, ReceiveRateWarning)
{
    RtdeServiceOptions options;
    options.outputs = {{"out_q", 0}, {"R1_message", 1}};
    RtdeService service(options);
    RtdeFaults faults;
    faults.pushOutputs = false;  // frames come only from the bursts below
    service.setFaults(faults);
    LogCapture log;
    std::atomic<int> received{0};
    std::atomic<int> fences{0};
    RtdeClient client(0);
    client.setLogHandler(log.handler());
    auto &tcp = static_cast<kovo::zorv_sdk::AsioTcp &>(RtdeInternalAccess::connector(client));
    tcp.timings.statsPeriod = std::chrono::hours(1);  // rounds run when the test says
    // A frame is counted after its subscriber returns: a later frame's
    // subscriber on the same thread shows that the burst before is counted.
    auto countedUpTo = [&](int frames) {
        const int fence = fences + 1;
        return service.sendBurst(1, 1, 0ms) == 1 && eventually([&] { return fences == fence; }) &&
               received == frames;
    };
    ASSERT_EQ(client.connect("127.0.0.1", service.port()), 0);
    ASSERT_EQ(client.login("u", "p"), 0);
    ASSERT_EQ(client.setTopic(false, {"out_q"}, 50, 0), 0);
    ASSERT_EQ(client.setTopic(false, {"R1_message"}, 50, 1), 1);
    ASSERT_EQ(client.setTopic(false, {"R1_message", "out_q"}, 50, 2), 2);
    ASSERT_TRUE(service.waitForRecipes(3, 2000ms));
    for (int chanel : {0, 2})
        client.subscribe(chanel, [&](InputParser &) { ++received; });
    client.subscribe(1, [&](InputParser &) { ++fences; });
    tcp.checkStatistics();
    EXPECT_EQ(log.count("The chanel "), 0) << "a window that a subscribe began is not whole";

    ASSERT_EQ(service.sendBurst(0, 199, 0ms), 199);
    ASSERT_TRUE(countedUpTo(199));
    tcp.checkStatistics();
    EXPECT_EQ(log.count("The chanel 0 of RTDE received 199 packages less than 250 in 5 seconds"), 1);
    EXPECT_EQ(log.count("The chanel 1 "), 0) << "a lone message topic never warns";
    EXPECT_EQ(log.count("The chanel 2 of RTDE received 0 packages less than 250 in 5 seconds"), 1);
    EXPECT_EQ(log.find("The chanel 0 ").level, kovo::kLogWarning);

    ASSERT_EQ(service.sendBurst(0, 200, 0ms), 200);
    ASSERT_TRUE(countedUpTo(399));
    tcp.checkStatistics();
    EXPECT_EQ(log.count("The chanel 0 "), 1) << "200 frames are enough";

    // Nor is a window that a logout cut, or that a reconnect's subscribe began.
    ASSERT_EQ(client.logout(), 0);
    ASSERT_EQ(client.login("u", "p"), 0);
    ASSERT_EQ(service.sendBurst(0, 199, 0ms), 199);
    ASSERT_TRUE(countedUpTo(598));
    tcp.checkStatistics();
    EXPECT_EQ(log.count("The chanel 0 "), 1) << log.dump();
    ASSERT_EQ(service.sendBurst(0, 199, 0ms), 199);
    ASSERT_TRUE(countedUpTo(797));
    tcp.checkStatistics();
    EXPECT_EQ(log.count("The chanel 0 of RTDE received 199 packages"), 2) << "whole again after one round";

    ASSERT_EQ(client.disconnect(), 0);
    ASSERT_EQ(client.connect("127.0.0.1", service.port()), 0);
    ASSERT_EQ(client.login("u", "p"), 0);
    ASSERT_EQ(client.setTopic(false, {"out_q"}, 50, 0), 0);
    ASSERT_EQ(client.setTopic(false, {"R1_message"}, 50, 1), 1);
    ASSERT_TRUE(service.waitForRecipes(5, 2000ms));
    client.subscribe(0, [&](InputParser &) { ++received; });
    client.subscribe(1, [&](InputParser &) { ++fences; });
    ASSERT_EQ(service.sendBurst(0, 199, 0ms), 199);
    ASSERT_TRUE(countedUpTo(996));
    tcp.checkStatistics();
    EXPECT_EQ(log.count("The chanel 0 "), 2) << log.dump();
}

// A test rig on a busy machine gives sends more room through the
// environment; anything but a whole number of 1 to 60000 ms keeps 100 ms.
TEST(RtdeSendWait, ComesFromTheEnvironmentWithinItsRange)
{
    const struct
    {
        const char *value;  // null: unset
        long ms;
    } cases[] = {{nullptr, 100}, {"99999999999999999999", 100}, {"2500", 2500}, {"1", 1}, {"60000", 60000},
                 {"0", 100},     {"60001", 100}, {"-5", 100},  {"12x", 100},  {"", 100}};
    for (const auto &c : cases) {
        if (c.value)
            ::setenv("ZORV_RTDE_SEND_WAIT_MS", c.value, 1);
        else
            ::unsetenv("ZORV_RTDE_SEND_WAIT_MS");
        RtdeClient client(0);
        EXPECT_EQ(RtdeInternalAccess::connector(client).timings.sendWait.count(), c.ms)
            << (c.value ? c.value : "(unset)");
    }
    ::unsetenv("ZORV_RTDE_SEND_WAIT_MS");
}

}  // namespace
