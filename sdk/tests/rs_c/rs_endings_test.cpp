// Contexts ended while their callbacks run: by a callback of their own, by a
// callback of another context, by two callbacks that end each other's, by
// the main thread during a slow callback, and by rs_uninitialize while another
// thread or the callback itself ends them. The user data of every callback is
// a heap block that the test frees as soon as the rules let it, so that the
// address checker sees any callback that comes too late.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "rs_fixture.h"

namespace {

using namespace rs_test;

/// A one-way signal between threads; every wait is bounded.
class Flag
{
public:
    void raise()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        up_ = true;
        changed_.notify_all();  // under the lock: the waiter may free this at once
    }
    bool wait()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, zorv_test::kWait, [this] { return up_; });
    }
    bool isUp()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return up_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool up_ = false;
};

/// The user data of one context's callbacks. Only the first call does
/// anything: it says it started, with `slow` waits until told that the ending
/// began and then takes a while longer (so that an ending that does not wait
/// for it returns before it finished), runs `first`, and says it finished.
struct Watch
{
    std::function<void()> first;
    bool slow = false;
    std::atomic<int> calls{0};
    Flag started;
    Flag ending;
    Flag finished;
};

void onCall(void *arg)
{
    auto *w = static_cast<Watch *>(arg);
    if (w->calls++ > 0)
        return;
    w->started.raise();
    if (w->slow) {
        w->ending.wait();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (w->first)
        w->first();
    w->finished.raise();
}

/// Which callbacks carry the watch, and what makes them run.
enum class Kind
{
    Push,   // joint status, road point, end speed and step: state updates at their rate
    Event,  // robot events: a safety update that the test sends
    Log,    // log lines: the login, on a thread of the test
};

class RsEndingTest;

struct Ending
{
    const char *name;
    Kind kind;
    void (*run)(RsEndingTest &t);
};

void PrintTo(const Ending &ending, std::ostream *out)
{
    *out << ending.name;
}

class RsEndingTest : public RsTest, public ::testing::WithParamInterface<Ending>
{
public:
    // Whatever still runs on a context ends before the contexts and the
    // fake controllers go.
    void TearDown() override
    {
        for (int i : {0, 1}) {
            if (legacyGate[i])
                settle(i);
        }
        RsTest::TearDown();
    }

    /// Context i (0 or 1, each on a controller of its own) with its
    /// callbacks carrying watch[i], and what makes them run started.
    void start(int i)
    {
        LegacyController &c = controllerOf(i);
        const Kind kind = GetParam().kind;
        if (kind == Kind::Event) {
            fake_controller::RtdeFaults faults;
            faults.pushOutputs = false;  // events come from the test only
            c.rtde().setFaults(faults);
        }
        handle[i] = create();
        legacyGate[i] = ServiceInterfaceAccess::impl(service(handle[i])).gate;
        callbackGate[i] = kovo::c_api::rs::findContext(handle[i])->gate();
        void *arg = watch[i].get();
        switch (kind) {
        case Kind::Push:
            ASSERT_EQ(rs_login(handle[i], c.address().c_str(), c.basePort()), 0);
            ASSERT_EQ(rs_setcallback_realtime_joint_status(
                          handle[i], [](const JointStatus *, int, void *a) { onCall(a); }, arg),
                      0);
            ASSERT_EQ(rs_setcallback_realtime_roadpoint(handle[i], [](const wayPoint_S *, void *a) { onCall(a); }, arg),
                      0);
            ASSERT_EQ(rs_setcallback_realtime_end_speed(handle[i], [](double, void *a) { onCall(a); }, arg), 0);
            ASSERT_EQ(rs_setcallback_movep_step_num(handle[i], [](int, void *a) { onCall(a); }, arg), 0);
            break;
        case Kind::Event:
            ASSERT_EQ(rs_login(handle[i], c.address().c_str(), c.basePort()), 0);
            ASSERT_EQ(
                rs_setcallback_robot_event(handle[i], [](const RobotEventInfoC *, void *a) { onCall(a); }, arg), 0);
            ASSERT_TRUE(c.rtde().sendPayload(json::array({c.chanelOf("R1_safety_mode"), "ReducedMode"})));
            break;
        case Kind::Log:
            ASSERT_EQ(rs_setcallback_robot_loginfo(handle[i], [](LOG_LEVEL, const char *, void *a) { onCall(a); }, arg),
                      0);
            logins[i] = std::thread([this, i, &c] { rs_login(handle[i], c.address().c_str(), c.basePort()); });
            break;
        }
    }

    /// Waits until what was running on context i has ended: its update, or
    /// its login.
    void settle(int i)
    {
        legacyGate[i]->close();
        if (logins[i].joinable())
            logins[i].join();
    }

    LegacyController &controllerOf(int i)
    {
        if (i == 0)
            return *controller;
        if (!second)
            second = std::make_unique<LegacyController>(addressHint() % 254 + 1, 30000, "127.0.10.");
        return *second;
    }

    std::unique_ptr<Watch> watch[2] = {std::make_unique<Watch>(), std::make_unique<Watch>()};
    RsHandle handle[2] = {};
    std::shared_ptr<kovo::c_api::rs::CallbackGate> callbackGate[2];
    std::atomic<int> result[2] = {{-1}, {-1}};
    std::atomic<bool> otherFinished{false};  // when the ending called from a callback returned
    std::atomic<bool> everyEndingWaited{false};

private:
    std::unique_ptr<LegacyController> second;
    std::shared_ptr<kovo::legacy::HandlerGate> legacyGate[2];
    std::thread logins[2];
};

// A callback destroys its own context: at once, and nothing of the same
// update or login reaches the callbacks after.
void endsItsOwn(RsEndingTest &t)
{
    t.watch[0]->first = [&t] { t.result[0] = rs_destory_context(t.handle[0]); };
    t.start(0);
    ASSERT_TRUE(t.watch[0]->finished.wait());
    EXPECT_EQ(t.result[0], 0);
    t.settle(0);
    EXPECT_EQ(t.watch[0]->calls, 1);
    EXPECT_EQ(rs_logout(t.handle[0]), 1002);
    t.watch[0].reset();
}

// A callback of context 0 destroys context 1 while a slow callback of 1
// runs: the destroy returns after that callback, and its data may go.
void endsAnother(RsEndingTest &t)
{
    t.watch[1]->slow = true;
    t.watch[0]->first = [&t] {
        if (!t.watch[1]->started.wait())
            return;
        t.watch[1]->ending.raise();
        t.result[0] = rs_destory_context(t.handle[1]);
        t.otherFinished = t.watch[1]->finished.isUp();
    };
    t.start(1);
    t.start(0);
    ASSERT_TRUE(t.watch[0]->finished.wait());
    EXPECT_EQ(t.result[0], 0);
    EXPECT_TRUE(t.otherFinished) << "the destroy returned while the other context's callback ran";
    t.watch[1].reset();
    EXPECT_EQ(rs_destory_context(t.handle[0]), 0);
    t.watch[0].reset();
}

// Each context's callback destroys the other context while both run: both
// destroys return.
void endEachOther(RsEndingTest &t)
{
    for (int i : {0, 1}) {
        t.watch[i]->first = [&t, i] {
            if (t.watch[1 - i]->started.wait())
                t.result[i] = rs_destory_context(t.handle[1 - i]);
        };
    }
    t.start(0);
    t.start(1);
    ASSERT_TRUE(t.watch[0]->finished.wait()) << "a destroy hangs";
    ASSERT_TRUE(t.watch[1]->finished.wait()) << "a destroy hangs";
    EXPECT_EQ(t.result[0], 0);
    EXPECT_EQ(t.result[1], 0);
    t.watch[0].reset();
    t.watch[1].reset();
}

// The main thread destroys the context while its slow callback runs: the
// destroy returns after the callback, and its data may go.
void mainEnds(RsEndingTest &t)
{
    t.watch[0]->slow = true;
    t.start(0);
    ASSERT_TRUE(t.watch[0]->started.wait());
    t.watch[0]->ending.raise();
    EXPECT_EQ(rs_destory_context(t.handle[0]), 0);
    EXPECT_TRUE(t.watch[0]->finished.isUp()) << "the destroy returned while the callback ran";
    t.watch[0].reset();
}

// The same for every context at once.
void mainUninitializes(RsEndingTest &t)
{
    for (int i : {0, 1}) {
        t.watch[i]->slow = true;
        t.start(i);
    }
    for (int i : {0, 1}) {
        ASSERT_TRUE(t.watch[i]->started.wait());
        t.watch[i]->ending.raise();
    }
    EXPECT_EQ(rs_uninitialize(), 0);
    for (int i : {0, 1}) {
        EXPECT_TRUE(t.watch[i]->finished.isUp()) << "context " << i;
        t.watch[i].reset();
    }
}

// A callback of context 0 ends every context while a slow callback of 1
// runs: it waits for that one, not for itself.
void uninitializesInACallback(RsEndingTest &t)
{
    t.watch[1]->slow = true;
    t.watch[0]->first = [&t] {
        if (!t.watch[1]->started.wait())
            return;
        t.watch[1]->ending.raise();
        t.result[0] = rs_uninitialize();
        t.otherFinished = t.watch[1]->finished.isUp();
    };
    t.start(1);
    t.start(0);
    ASSERT_TRUE(t.watch[0]->finished.wait());
    EXPECT_EQ(t.result[0], 0);
    EXPECT_TRUE(t.otherFinished) << "rs_uninitialize returned while the other context's callback ran";
    EXPECT_EQ(rs_logout(t.handle[0]), 1002);
    EXPECT_EQ(rs_logout(t.handle[1]), 1002);
    t.watch[1].reset();
    t.settle(0);
    t.watch[0].reset();
}

// Context 0 is being ended elsewhere, by `end` on another thread or in its
// own callback, when the main thread calls rs_uninitialize: that returns only
// after the callback too, and its data may go. The callback ends only once
// every ending that should wait for it waits.
void uninitializeDuringAnEnding(RsEndingTest &t, int (*end)(RsHandle), bool inTheCallback)
{
    t.watch[0]->first = [&t, end, inTheCallback] {
        if (inTheCallback)
            t.result[0] = end(t.handle[0]);
        const size_t waiting = inTheCallback ? 1 : 2;
        t.everyEndingWaited = zorv_test::eventually([&] { return t.callbackGate[0]->closers() == waiting; });
    };
    t.start(0);
    ASSERT_TRUE(t.watch[0]->started.wait());
    std::thread other;
    if (!inTheCallback)
        other = std::thread([&t, end] { t.result[0] = end(t.handle[0]); });
    // The ending began once the handle names no context.
    bool loggedIn = false;
    EXPECT_TRUE(zorv_test::eventually([&] { return rs_get_login_status(t.handle[0], &loggedIn) == 1002; }));
    EXPECT_EQ(rs_uninitialize(), 0);
    EXPECT_TRUE(t.watch[0]->finished.isUp()) << "rs_uninitialize returned while the callback ran";
    t.watch[0].reset();
    if (other.joinable())
        other.join();
    EXPECT_EQ(t.result[0], 0);
    EXPECT_TRUE(t.everyEndingWaited);
}

void uninitializeWhileAnotherThreadDestroys(RsEndingTest &t)
{
    uninitializeDuringAnEnding(t, rs_destory_context, false);
}

void uninitializeWhileAnotherThreadUninitializes(RsEndingTest &t)
{
    uninitializeDuringAnEnding(t, [](RsHandle) { return rs_uninitialize(); }, false);
}

void uninitializeAfterACallbackEndedItsOwn(RsEndingTest &t)
{
    uninitializeDuringAnEnding(t, rs_destory_context, true);
}

// Whatever a callback looked up before the ending, it does not start after.
TEST(RsCallbackGate, NoCallbackEntersAClosedGate)
{
    kovo::c_api::rs::CallbackGate gate;
    ASSERT_TRUE(gate.enter());
    gate.leave();
    gate.close();
    EXPECT_FALSE(gate.enter());
}

TEST_P(RsEndingTest, CallbacksAreOverWhenTheEndingSaysSo)
{
    GetParam().run(*this);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, RsEndingTest,
    ::testing::Values(Ending{"PushEndsItsOwnContext", Kind::Push, endsItsOwn},
                      Ending{"EventEndsItsOwnContext", Kind::Event, endsItsOwn},
                      Ending{"LogEndsItsOwnContext", Kind::Log, endsItsOwn},
                      Ending{"PushEndsAnother", Kind::Push, endsAnother},
                      Ending{"EventEndsAnother", Kind::Event, endsAnother},
                      Ending{"PushEndEachOther", Kind::Push, endEachOther},
                      Ending{"LogEndEachOther", Kind::Log, endEachOther},
                      Ending{"MainEndsDuringASlowEvent", Kind::Event, mainEnds},
                      Ending{"MainEndsDuringASlowJointStatus", Kind::Push, mainEnds},
                      Ending{"MainEndsDuringASlowLogLine", Kind::Log, mainEnds},
                      Ending{"MainUninitializesDuringSlowCallbacks", Kind::Push, mainUninitializes},
                      Ending{"UninitializeFromACallback", Kind::Event, uninitializesInACallback},
                      Ending{"UninitializeWhileAnotherThreadDestroys", Kind::Push,
                             uninitializeWhileAnotherThreadDestroys},
                      Ending{"UninitializeWhileAnotherThreadUninitializes", Kind::Push,
                             uninitializeWhileAnotherThreadUninitializes},
                      Ending{"UninitializeAfterACallbackEndedItsOwn", Kind::Push,
                             uninitializeAfterACallbackEndedItsOwn}),
    [](const ::testing::TestParamInfo<Ending> &info) { return std::string(info.param.name); });

}  // namespace
