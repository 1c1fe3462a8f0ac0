// A program that ends right after a callback ended its own context. The
// context's real-time client cannot be ended on its own thread and is left
// for later; the end of the program must not tear it down under that thread,
// which may still be on its way out of the callback.

#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "rs_fixture.h"

namespace {

using namespace rs_test;

struct Ended
{
    RsHandle handle = 0;
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    bool go = false;
};

// Never destroyed: the callback's thread may still use it as the program ends.
Ended &ended()
{
    static Ended *e = new Ended();
    return *e;
}

// Ends its own context, then goes on its way only as the program ends.
void endsItsOwnContext(const JointStatus *, int, void *)
{
    Ended &e = ended();
    std::unique_lock<std::mutex> lock(e.mutex);
    if (e.done)
        return;
    rs_destory_context(e.handle);
    e.done = true;
    e.changed.notify_all();
    e.changed.wait_for(lock, zorv_test::kWait, [&e] { return e.go; });
}

// Runs in a process of its own and ends it once the callback ended its
// context; the fake controller goes first, so that only the callback's thread
// still runs.
[[noreturn]] void endTheProgramDuringTheCallback()
{
    auto controller = std::make_unique<LegacyController>(addressHint(), 30000, "127.0.10.");
    Ended &e = ended();
    if (rs_create_context(&e.handle) != 0 ||
        rs_login(e.handle, controller->address().c_str(), controller->basePort()) != 0 ||
        rs_setcallback_realtime_joint_status(e.handle, endsItsOwnContext, nullptr) != 0) {
        std::_Exit(2);
    }
    std::unique_lock<std::mutex> lock(e.mutex);
    if (!e.changed.wait_for(lock, zorv_test::kWait, [&e] { return e.done; }))
        std::_Exit(3);
    lock.unlock();
    controller.reset();
    lock.lock();
    e.go = true;
    e.changed.notify_all();
    lock.unlock();
    std::exit(0);
}

TEST(RsProgramEnd, EndsCleanlyRightAfterACallbackEndedItsOwnContext)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(endTheProgramDuringTheCallback(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
