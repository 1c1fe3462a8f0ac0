// Receive statistics on real five-second windows; each case takes up to
// half a minute of waiting.

#include <atomic>
#include <set>
#include <string>
#include <thread>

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
using zorv_test::eventually;
using zorv_test::LogCapture;

// Chanel 0 gets the 50 frames a second of its topic; chanel 1, on the same
// rate, gets none: the controller leaves its frames out, so every whole
// window of it is short and its warning shows that a round has run.
class RtdeReceiveStatistics : public ::testing::Test
{
protected:
    static constexpr const char *kChanel0 = "The chanel 0 of RTDE received ";
    static constexpr const char *kRound = "The chanel 1 of RTDE received 0 packages less than 250 in 5 seconds";

    void SetUp() override
    {
        mute({1});
        client.setLogHandler(log.handler());
    }

    void mute(std::set<int> chanels)
    {
        RtdeFaults faults;
        faults.mutedOutputs = std::move(chanels);
        service.setFaults(faults);
    }

    /// Connects, logs in, registers both topics and subscribes them.
    void start(std::chrono::milliseconds perFrame = 0ms)
    {
        ASSERT_EQ(client.connect("127.0.0.1", service.port()), 0);
        ASSERT_EQ(client.login("u", "p"), 0);
        ASSERT_EQ(client.setTopic(false, {"timestamp"}, 50, 0), 0);
        ASSERT_EQ(client.setTopic(false, {"timestamp"}, 50, 1), 1);
        client.subscribe(0, [this, perFrame](InputParser &) {
            if (perFrame > 0ms)
                std::this_thread::sleep_for(perFrame);
            ++frames;
        });
        client.subscribe(1, [](InputParser &) {});
    }

    /// Waits for the nth round in all that warned about chanel 1.
    bool rounds(int n) { return eventually([&] { return log.count(kRound) >= n; }, 30s); }

    RtdeService service;
    LogCapture log;
    RtdeClient client{0};
    std::atomic<int> frames{0};
};

TEST_F(RtdeReceiveStatistics, ConnectionThatStaysUpWarnsOnlyAboutTheShortChanel)
{
    start();
    ASSERT_TRUE(rounds(2)) << log.dump();
    EXPECT_EQ(log.count(kChanel0), 0) << log.dump();
    EXPECT_EQ(log.find(kRound).level, kovo::kLogWarning);
    EXPECT_GT(frames, 200);
}

// A reconnect inside a window leaves a part of a window on each side: neither
// is held against a whole window's quota. A chanel whose frames stop after
// it is still reported.
TEST_F(RtdeReceiveStatistics, ReconnectInsideAWindowIsNoShortfall)
{
    start();
    ASSERT_TRUE(rounds(1)) << log.dump();
    std::this_thread::sleep_for(2500ms);  // into the window; anywhere in it shows the fault
    ASSERT_EQ(client.disconnect(), 0);
    start();
    const int before = log.count(kRound);
    ASSERT_TRUE(rounds(before + 1)) << log.dump();
    EXPECT_EQ(log.count(kChanel0), 0) << log.dump();

    mute({0, 1});
    ASSERT_TRUE(eventually([&] { return log.count(kChanel0) > 0; }, 30s)) << log.dump();
    EXPECT_EQ(log.count(kChanel0), 1) << log.dump();
}

// The round that a logout held back comes at the login and finds every
// window cut; the next window is a whole one again.
TEST_F(RtdeReceiveStatistics, LogoutLongerThanAWindowIsNoShortfall)
{
    start();
    ASSERT_TRUE(rounds(1)) << log.dump();
    // Frames that queued up while logged out would be counted after the
    // login: the controller sends none meanwhile.
    mute({0, 1});
    ASSERT_EQ(client.logout(), 0);
    std::this_thread::sleep_for(7500ms);  // past the next round's time, into the window after it
    const int before = log.count(kRound);
    ASSERT_EQ(client.login("u", "p"), 0);
    mute({1});
    // Two rounds: a line of chanel 0 in the first is surely logged by the second.
    ASSERT_TRUE(rounds(before + 2)) << log.dump();
    EXPECT_EQ(log.count(kChanel0), 0) << log.dump();
}

// 30 ms a frame takes about 33 frames a second off a 50 Hz topic, under the
// 40 that the check expects.
TEST_F(RtdeReceiveStatistics, SubscriberThatFallsBehindIsReported)
{
    start(30ms);
    ASSERT_TRUE(eventually([&] { return log.count(kChanel0) > 0; }, 30s)) << log.dump() << frames;
    const std::string line = log.find(kChanel0).message;
    const int count = std::stoi(line.substr(std::string(kChanel0).size()));
    EXPECT_LT(count, 200) << line;
    EXPECT_GT(count, 0) << line;
}

}  // namespace
