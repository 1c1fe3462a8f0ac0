// The state cache let go last by the real-time client's polling thread, once
// while the program runs and once while it exits, after relmo's own teardown
// at exit: what it hands over for release then is kept, and reaches nothing
// of that teardown (the address checker and ThreadSanitizer would see it).

#include <QtTest>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "relmo_test_support.h"

using fake_controller::Controller;
using kovo::zorv_sdk::RealtimeRobotState;
using namespace relmo_test;

namespace {

// The polling thread waits in a receiver of the cache's changes, inside the
// cache's callback, which holds the cache, until it is let go.
struct Hold
{
    std::mutex mutex;
    std::condition_variable changed;
    bool inside = false;
    bool letGo = false;
    bool cacheGone = false;
};

Hold &hold()
{
    static Hold *const h = new Hold;  // used while the program exits
    return *h;
}

void holdInReceiver(RealtimeRobotState *state)
{
    Hold &h = hold();
    std::lock_guard<std::mutex> lock(h.mutex);
    h.inside = h.letGo = h.cacheGone = false;
    QObject::connect(
        state, &RealtimeRobotState::runtimeStateChanged, state,
        [] {
            Hold &h = hold();
            std::unique_lock<std::mutex> lock(h.mutex);
            h.inside = true;
            h.changed.notify_all();
            h.changed.wait_for(lock, std::chrono::seconds(60), [&] { return h.letGo; });
        },
        Qt::DirectConnection);
    QObject::connect(state, &QObject::destroyed, [] {
        Hold &h = hold();
        std::lock_guard<std::mutex> lock(h.mutex);
        h.cacheGone = true;
        h.changed.notify_all();
    });
}

bool waitInside()
{
    Hold &h = hold();
    std::unique_lock<std::mutex> lock(h.mutex);
    return h.changed.wait_for(lock, std::chrono::milliseconds(kWaitMs), [&] { return h.inside; });
}

// Lets the polling thread go and waits until it has let the cache go.
bool letTheCacheGo()
{
    Hold &h = hold();
    std::unique_lock<std::mutex> lock(h.mutex);
    h.letGo = true;
    h.changed.notify_all();
    return h.changed.wait_for(lock, std::chrono::milliseconds(kWaitMs), [&] { return h.cacheGone; });
}

// Runs after relmo's teardown at exit: registered before relmo first hands
// anything over for release.
void letGoAtExit()
{
    if (!letTheCacheGo()) {
        std::fprintf(stderr, "the cache held at exit was not let go\n");
        std::_Exit(1);
    }
}

// A Relmo whose cache is held on the polling thread; the Relmo and the
// test's own reference to the cache are gone.
bool cacheHeldPastTheRelmo(Controller &controller)
{
    auto relmo = std::make_unique<Relmo>();
    if (!connectAndLogin(*relmo, controller) || relmo->selectRobot(0) != 0) {
        return false;
    }
    holdInReceiver(relmo->getRealTimeState().get());
    controller.setRuntimeState("Running");
    if (!waitInside()) {
        return false;
    }
    relmo.reset();
    return true;
}

}  // namespace

class ExitTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(std::atexit(letGoAtExit), 0); }

    void cacheLetGoOnThePollingThread()
    {
        // The first hand-over starts relmo's releaser, whose teardown at exit
        // therefore comes before letGoAtExit.
        {
            Controller controller(controllerOptions(198));
            QVERIFY(cacheHeldPastTheRelmo(controller));
            QVERIFY(letTheCacheGo());
        }
        // Again, let go only at exit (the controller is gone by then).
        Controller controller(controllerOptions(199));
        QVERIFY(cacheHeldPastTheRelmo(controller));
    }
};

QTEST_GUILESS_MAIN(ExitTest)
#include "exit_test.moc"
