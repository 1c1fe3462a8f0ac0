// Destroying a Relmo while its callbacks run, from receivers of its own
// signals on every thread that emits them, and while the program still holds
// (and calls) the interface objects that it handed out.

#include <QtTest>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <thread>

#include "relmo_test_support.h"
#include "silent_listener.h"
#include "zorv_sdk/common/zorv_exception.h"

using fake_controller::Controller;
using kovo::common_interface::ZorvException;
using nlohmann::json;
using namespace relmo_test;

namespace {

constexpr int kRpcOffset = 4;  // the RPC channel's port from the base port

json msg(int code, std::vector<std::string> args)
{
    return Controller::robotMessage(code, args);
}

// The controller saw every client connection of one Relmo end.
bool clientsGone(Controller &controller, int disconnects = 1)
{
    return controller.rtde().waitForDisconnects(disconnects, std::chrono::milliseconds(kWaitMs)) &&
           controller.script().waitForClosed(disconnects, std::chrono::milliseconds(kWaitMs));
}

// A Relmo on the heap, connected, logged in and with robot 0 selected, that a
// receiver may delete; the test deletes it at the end unless that happened.
struct HeapRelmo
{
    explicit HeapRelmo(Controller &controller) : relmo(new Relmo)
    {
        ok = connectAndLogin(*relmo, controller) && relmo->selectRobot(0) == 0 &&
             controller.waitForMessageTopic(std::chrono::milliseconds(kWaitMs));
    }
    ~HeapRelmo() { destroy(); }
    /// Deletes it (once) from whatever thread calls this; `deleted` turns
    /// true when the deletion is over.
    void destroy()
    {
        Relmo *doomed = relmo;
        if (!claimed.exchange(true)) {
            delete doomed;
            deleted = true;
        }
    }

    Relmo *relmo;
    std::atomic<bool> claimed{false};
    std::atomic<bool> deleted{false};
    bool ok = false;
};

}  // namespace

class LifetimeTest : public QObject
{
    Q_OBJECT

private slots:
    // Messages keep coming while the test thread destroys Relmo after Relmo.
    void destroyWhileMessagesStream()
    {
        Controller controller(controllerOptions(170));
        std::atomic<bool> stop{false};
        std::atomic<int> received{0};
        struct Joiner
        {
            std::atomic<bool> &stop;
            std::thread &thread;
            ~Joiner()
            {
                stop = true;
                if (thread.joinable()) {
                    thread.join();
                }
            }
        };
        std::thread pusher([&] {
            bool on = false;
            while (!stop) {
                on = !on;
                controller.pushRobotMessages(json::array({msg(30083, {on ? "true" : "false"}), msg(16, {"1"}),
                                                          msg(30045, {"RobotModeType.PowerOff"})}));
                std::this_thread::sleep_for(std::chrono::milliseconds(1));  // pacing, not synchronisation
            }
        });
        Joiner joiner{stop, pusher};
        for (int round = 0; round < 4; ++round) {
            auto relmo = std::make_unique<Relmo>();
            connectDirect(relmo.get(), &Relmo::freedriveEnabled, [&] { ++received; });
            LogCapture log;
            QVERIFY2(connectAndLogin(*relmo, controller), qPrintable(log.dump()));
            QCOMPARE(relmo->selectRobot(0), 0);
            const int before = received;
            QVERIFY(waitUntil([&] { return received > before + 5; }));
            relmo.reset();
            QVERIFY(clientsGone(controller, round + 1));
        }
    }

    // A receiver on the real-time thread destroys the Relmo halfway through a
    // list: the rest of the list is not dispatched.
    void destroyFromARealTimeReceiver()
    {
        Controller controller(controllerOptions(171));
        HeapRelmo h(controller);
        QVERIFY(h.ok);
        std::atomic<int> after{0};
        connectDirect(h.relmo, &Relmo::taskDeleted, [&] { h.destroy(); });
        connectDirect(h.relmo, &Relmo::popupDismiss, [&] { ++after; });
        QVERIFY(controller.pushRobotMessages(json::array({msg(16, {"1"}), msg(2, {"x"}), msg(99999, {})})));
        QVERIFY(waitUntil([&] { return h.deleted.load(); }));
        QVERIFY(clientsGone(controller));
        QCOMPARE(after.load(), 0);
    }

    void destroyFromAScriptReceiver()
    {
        Controller controller(controllerOptions(172));
        HeapRelmo h(controller);
        QVERIFY(h.ok);
        connectDirect(h.relmo, &Relmo::variableUpdate, [&] { h.destroy(); });
        QVERIFY(controller.script().sendReply(json{{"event", "updateVariable"}, {"name", "n"}, {"value", 1}}.dump() +
                                              "\r\n\r\n"));
        QVERIFY(waitUntil([&] { return h.deleted.load(); }));
        QVERIFY(clientsGone(controller));
    }

    // The lost RPC link is found by the state cache's callback; the report
    // reaches a receiver that destroys the Relmo.
    void destroyWhenTheLinkIsLost()
    {
        Controller controller(controllerOptions(173));
        HeapRelmo h(controller);
        QVERIFY(h.ok);
        std::atomic<int> disconnects{0};
        connectDirect(h.relmo, &Relmo::disconnected, [&] {
            ++disconnects;
            h.destroy();
        });
        controller.drop(Controller::Channel::Rpc);
        QVERIFY(waitUntil([&] { return h.deleted.load(); }));
        QVERIFY(clientsGone(controller));
        QCOMPARE(disconnects.load(), 1);
    }

    // On the test thread, in the middle of a selection's signals.
    void destroyDuringSelection()
    {
        Controller controller(controllerOptions(174, {"rob1", "rob2"}));
        HeapRelmo h(controller);
        QVERIFY(h.ok);
        int emitted = 0;
        connectDirect(h.relmo, &Relmo::robotModeChanged, [&] { h.destroy(); });
        connectDirect(h.relmo, &Relmo::slowDownChanged, [&] { ++emitted; });
        const int reads = controller.registerReads("__internal.pn_server.connected");
        QCOMPARE(h.relmo->selectRobot(1), 0);
        QVERIFY(h.deleted.load());
        QCOMPARE(emitted, 0);
        QCOMPARE(controller.registerReads("__internal.pn_server.connected"), reads);
        QVERIFY(clientsGone(controller));
    }

    void destroyFromTheConnectThread()
    {
        Controller controller(controllerOptions(175));
        auto *relmo = new Relmo;
        std::atomic<bool> deleted{false};
        std::atomic<int> callbacks{0};
        connectDirect(relmo, &Relmo::connected, [relmo, &deleted] {
            delete relmo;
            deleted = true;
        });
        QCOMPARE(relmo->nonblock_connect(QString::fromStdString(controller.address()), kBasePort,
                                         [&](bool) { ++callbacks; }),
                 0);
        QVERIFY(waitUntil([&] { return deleted.load(); }));
        QVERIFY(clientsGone(controller));
        QCOMPARE(callbacks.load(), 0);  // the Relmo was gone before its result
    }

    void destroyFromTheConnectCallback()
    {
        Controller controller(controllerOptions(176));
        auto *relmo = new Relmo;
        std::atomic<bool> deleted{false};
        std::atomic<int> connectResult{1};
        QCOMPARE(relmo->nonblock_connect2(QString::fromStdString(controller.address()), kBasePort,
                                          [relmo, &connectResult, &deleted](int result) {
                                              connectResult = result;
                                              delete relmo;
                                              deleted = true;
                                          }),
                 0);
        QVERIFY(waitUntil([&] { return deleted.load(); }));
        QCOMPARE(connectResult.load(), 0);
        QVERIFY(clientsGone(controller));
    }

    // The destructor waits for a connect under way and drops its result.
    void destroyWhileConnecting()
    {
        Controller controller(controllerOptions(177));
        fake_controller::RpcReply slowVersion = fake_controller::RpcReply::withResult(26000);
        slowVersion.delay = std::chrono::milliseconds(60);  // within the request time-out
        controller.rpc().on("SystemInfo.getInterfaceVersionCode", slowVersion);
        std::atomic<int> callbacks{0};
        {
            Relmo relmo;
            relmo.nonblock_connect(QString::fromStdString(controller.address()), kBasePort, [&](bool) { ++callbacks; });
        }
        // Whatever the connect got to, nothing of it stays open.
        QVERIFY(waitUntil([&] {
            return controller.rtde().disconnects() == controller.rtde().connections() &&
                   controller.script().waitForClosed(controller.script().connectionCount(), std::chrono::milliseconds(0));
        }));
        QCOMPARE(callbacks.load(), 0);
    }

    // The connect to an address that never answers ends with the RPC link's
    // time-out and reports the failure.
    void connectToAnAddressThatNeverAnswers()
    {
        const zorv_test::SilentListener silent(address(178));
        auto result = std::make_shared<std::atomic<int>>(1);
        auto *relmo = new Relmo;  // not destroyed while still connecting, should the test fail
        QCOMPARE(relmo->nonblock_connect2(QString::fromStdString(address(178)), silent.port() - kRpcOffset,
                                          [result](int r) { *result = r; }),
                 0);
        QVERIFY(waitUntil([&] { return *result != 1; }, kSilentWaitMs));
        QCOMPARE(result->load(), -8);
        QCOMPARE(silent.attempts(), 0);
        delete relmo;
    }

    // A window closed while its connect waits on an address that never
    // answers: the destructor waits for the connect, which ends with its
    // time-out, and drops its result.
    void destroyWhileConnectingToAnAddressThatNeverAnswers()
    {
        const zorv_test::SilentListener silent(address(179));
        auto callbacks = std::make_shared<std::atomic<int>>(0);
        auto deleted = std::make_shared<std::atomic<bool>>(false);
        auto *relmo = new Relmo;
        QCOMPARE(relmo->nonblock_connect2(QString::fromStdString(address(179)), silent.port() - kRpcOffset,
                                          [callbacks](int) { ++*callbacks; }),
                 0);
        QVERIFY(silent.waitForAttempts(1));
        std::thread closer([relmo, deleted] {
            delete relmo;
            *deleted = true;
        });
        const bool closed = waitUntil([&] { return deleted->load(); }, kSilentWaitMs);
        closed ? closer.join() : closer.detach();
        QVERIFY(closed);
        QCOMPARE(callbacks->load(), 0);
        QCOMPARE(silent.attempts(), 0);
    }

    // Two connects at once; the one with the turn reports the lost script
    // link of the last session, and a receiver of that report destroys the
    // Relmo while the other connect waits for its turn: that one gives up.
    void destroyWhileAConnectWaitsForItsTurn()
    {
        Controller controller(controllerOptions(183));
        HeapRelmo h(controller);
        QVERIFY(h.ok);
        // The receiver waits until both connects were asked for, so that the
        // test thread does not ask a destroyed Relmo.
        std::mutex mutex;
        std::condition_variable asked;
        bool bothAsked = false;
        connectDirect(h.relmo, &Relmo::disconnected, [&] {
            std::unique_lock<std::mutex> lock(mutex);
            asked.wait_for(lock, std::chrono::milliseconds(kWaitMs), [&] { return bothAsked; });
            lock.unlock();
            h.destroy();
        });
        controller.drop(Controller::Channel::Script);
        QVERIFY(controller.script().waitForClosed(1, std::chrono::milliseconds(kWaitMs)));
        std::atomic<int> callbacks{0};
        const QString ip = QString::fromStdString(controller.address());
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(h.relmo->nonblock_connect2(ip, kBasePort, [&](int) { ++callbacks; }), 0);
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            bothAsked = true;
        }
        asked.notify_all();
        QVERIFY(waitUntil([&] { return h.deleted.load(); }));
        QVERIFY(clientsGone(controller));
        QCOMPARE(callbacks.load(), 0);
    }

    // One object of each of the Relmo's getters, held past the Relmo: each
    // call fails as on a closed link, or answers its mock value in
    // exception-free mode, and none reaches the controller.
    void heldInterfacesAfterTheRelmo_data()
    {
        QTest::addColumn<bool>("exceptionFree");
        QTest::newRow("throwing") << false;
        QTest::newRow("exception-free") << true;
    }

    void heldInterfacesAfterTheRelmo()
    {
        QFETCH(bool, exceptionFree);
        Controller controller(controllerOptions(181));
        auto relmo = std::make_unique<Relmo>();
        QVERIFY(connectAndLogin(*relmo, controller));
        QCOMPARE(relmo->selectRobot(0), 0);
        struct Held
        {
            const char *getter;
            std::function<int()> call;
        };
        Relmo &r = *relmo;
        const std::vector<Held> held = {
            {"getSystemInfo", [o = r.getSystemInfo()] { return o->getControlSoftwareVersionCode(); }},
            {"getRuntimeMachine", [o = r.getRuntimeMachine()] { return o->abort(); }},
            {"getRegisterControl", [o = r.getRegisterControl()] { return o->modbusDeleteAllSignals(); }},
            {"getGripperInterface", [o = r.getGripperInterface()] { return o->gripperDelete("g"); }},
            {"getRobotConfig", [o = r.getRobotConfig()] { return o->getCollisionLevel(); }},
            {"getMotionControl", [o = r.getMotionControl()] { return o->clearPath(); }},
            {"getForceControl", [o = r.getForceControl()] { return o->fcDisable(); }},
            {"getIoControl", [o = r.getIoControl()] { return o->getConfigurableDigitalInputNum(); }},
            {"getSyncMove", [o = r.getSyncMove()] { return o->frameDeleteAll(); }},
            {"getRobotAlgorithm", [o = r.getRobotAlgorithm()] { return o->payloadCalculateFinished(); }},
            {"getRobotManage", [o = r.getRobotManage()] { return o->poweron(); }},
            {"getRobotState", [o = r.getRobotState()] { return o->getMasterBoardFirmwareVersion(); }},
            {"getTrace", [o = r.getTrace()] { return o->textmsg("t"); }},
            {"getRobotInterface", [o = r.getRobotInterface("rob1")] { return o->getRobotManage()->poweroff(); }},
        };
        r.getRpcClient()->setExceptionFree(exceptionFree);
        relmo.reset();
        QVERIFY(clientsGone(controller));
        const size_t calls = controller.calls().size();
        for (const Held &h : held) {
            try {
                const int result = h.call();
                QVERIFY2(exceptionFree, h.getter);
                QCOMPARE(result, 0);
            } catch (const ZorvException &e) {
                QVERIFY2(!exceptionFree, h.getter);
                QCOMPARE(e.code(), -1);
                QCOMPARE(e.what(), "RPC client has not connected");
            }
        }
        QCOMPARE(kovo::zorv_sdk::RpcClient().errorCode(), -1);
        QCOMPARE(controller.calls().size(), calls);
    }

    // A worker calls through an object of the Relmo while the test thread
    // deletes it (a window closes while a worker still works): nothing
    // crashes, the call under way at the deletion ends first with its reply
    // (which comes later than a disconnect waits for the link), and every
    // call made after it fails as on a closed link.
    void workerCallsWhileTheRelmoIsDeleted()
    {
        const std::string kMethod = "rob1.RobotManage.poweron";
        Controller controller(controllerOptions(182));
        fake_controller::RpcReply late = fake_controller::RpcReply::withResult(7);
        late.delay = std::chrono::milliseconds(400);  // within the request time-out
        controller.rpc().on(kMethod, late);
        auto *relmo = new Relmo;
        QVERIFY(connectAndLogin(*relmo, controller));
        QCOMPARE(relmo->selectRobot(0), 0);
        const auto manage = relmo->getRobotManage();
        std::atomic<bool> deleted{false};
        std::mutex mutex;
        QStringList results;  // of every call, in order
        int afterwards = 0;   // calls begun after the deletion
        std::thread worker([&] {
            for (;;) {
                const bool after = deleted;
                QString result;
                try {
                    result = QString::number(manage->poweron());
                } catch (const ZorvException &e) {
                    result = QString::number(e.code()) + QLatin1Char(' ') + QString::fromUtf8(e.what());
                }
                std::lock_guard<std::mutex> lock(mutex);
                results << result;
                if (after && ++afterwards == 3) {
                    return;
                }
            }
        });
        struct Joiner
        {
            std::atomic<bool> &deleted;
            std::thread &thread;
            ~Joiner()
            {
                deleted = true;  // a failed check leaves the Relmo; the calls then count as "after"
                thread.join();
            }
        } joiner{deleted, worker};
        // The second call is under way: the controller has it, one ended before it.
        QVERIFY(waitUntil([&] {
            const auto calls = controller.calls();
            return std::count(calls.begin(), calls.end(), kMethod) >= 2;
        }));
        delete relmo;
        deleted = true;
        QVERIFY(waitUntil([&] {
            std::lock_guard<std::mutex> lock(mutex);
            return afterwards == 3;
        }));
        std::lock_guard<std::mutex> lock(mutex);
        // Answered calls, the one under way among them, then refused ones only.
        const auto firstRefused =
            std::find_if(results.begin(), results.end(), [](const QString &r) { return r != QLatin1String("7"); });
        QVERIFY2(firstRefused - results.begin() >= 2, qPrintable(results.join(QStringLiteral(", "))));
        for (auto it = firstRefused; it != results.end(); ++it) {
            QCOMPARE(*it, QStringLiteral("-1 RPC client has not connected"));
        }
    }

    // The RPC client itself held past the Relmo (a reference from its getter)
    // lives on, but the Relmo's end logs it out and disconnects it.
    void heldRpcClientAfterTheRelmo()
    {
        Controller controller(controllerOptions(184));
        auto relmo = std::make_unique<Relmo>();
        QVERIFY(connectAndLogin(*relmo, controller));
        const auto rpc = relmo->getRpcClient();
        relmo.reset();
        QVERIFY(clientsGone(controller));
        QVERIFY(!rpc->hasLogined());
        QVERIFY(!rpc->hasConnected());
    }

    // The Relmo lets its own references to the clients go before the cache,
    // so the clients go with the cache and no later: the RPC client closes by
    // its own end, which lets calls under way end first.
    void clientsGoWithTheCache()
    {
        Controller controller(controllerOptions(185));
        auto relmo = std::make_unique<Relmo>();
        QVERIFY(connectAndLogin(*relmo, controller));
        const std::weak_ptr<kovo::zorv_sdk::RpcClient> rpc = relmo->getRpcClient();
        const std::weak_ptr<kovo::zorv_sdk::RtdeClient> rtde = relmo->getRtdeClient();
        // Clients still alive when the cache went; the cache may go on another thread.
        const auto seen = std::make_shared<std::atomic<int>>(-1);
        QObject::connect(relmo->getRealTimeState().get(), &QObject::destroyed,
                         [seen, rpc, rtde] { *seen = int(!rpc.expired()) + int(!rtde.expired()); });
        relmo.reset();
        QVERIFY(waitUntil([&] { return *seen >= 0; }));
        QCOMPARE(seen->load(), 0);
        QVERIFY(clientsGone(controller));
    }

private:
    static constexpr int kSilentWaitMs = int(std::chrono::milliseconds(zorv_test::kSilentConnectWait).count());
};

QTEST_GUILESS_MAIN(LifetimeTest)
#include "lifetime_test.moc"
