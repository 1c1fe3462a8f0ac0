// Cases that run on the channel's real time limits; labelled slow.

#include <atomic>

#include <gtest/gtest.h>

#include "rtde_service.h"
#include "zorv_sdk/rtde/rtde_client.h"
#include "zorv_test_support.h"

namespace {

using namespace std::chrono_literals;
using fake_controller::RtdeFaults;
using fake_controller::RtdeService;
using kovo::zorv_sdk::InputParser;
using kovo::zorv_sdk::RtdeClient;

// Real timing: pings leave from the third quiet second on, and not while
// frames arrive. The ticks come every second and the count starts again at
// each completed read, so the first ping leaves more than two and at most
// three seconds after the last frame.
TEST(RtdeClientTcpSlow, PingsAfterTwoQuietSeconds)
{
    RtdeService service;
    RtdeClient client(0);
    ASSERT_EQ(client.connect("127.0.0.1", service.port()), 0);
    ASSERT_EQ(client.login("u", "p"), 0);
    ASSERT_EQ(client.setTopic(false, {"timestamp"}, 5, 0), 0);
    std::atomic<std::chrono::steady_clock::rep> lastFrame{0};
    client.subscribe(0, [&](InputParser &) { lastFrame = std::chrono::steady_clock::now().time_since_epoch().count(); });
    EXPECT_FALSE(service.waitForPings(1, 3500ms)) << "frames keep the link busy";

    ASSERT_EQ(client.removeTopic(false, 0), 0);
    ASSERT_TRUE(service.waitForPings(2, 5000ms));
    const auto times = service.pingTimes();
    const std::chrono::steady_clock::time_point last{std::chrono::steady_clock::duration(lastFrame.load())};
    EXPECT_GE(times[0] - last, 2000ms) << "no ping within the first two quiet seconds";
    EXPECT_LE(times[0] - last, 3000ms + 700ms) << "a ping by the third";
    EXPECT_GE(times[1] - times[0], 950ms);
    EXPECT_LE(times[1] - times[0], 1700ms);
}

TEST(RtdeClientTcpSlow, ConnectInformationWaitIsTenSeconds)
{
    RtdeService service;
    RtdeFaults faults;
    faults.silent = true;
    service.setFaults(faults);
    zorv_test::LogCapture log;
    RtdeClient client(0);
    client.setLogHandler(log.handler());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(client.connect("127.0.0.1", service.port()), -1);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, 9500ms);
    EXPECT_LT(waited, 20s);
    EXPECT_EQ(log.count("RTDE client recv connect info FAILED: Connection timed out"), 1);
}

}  // namespace
