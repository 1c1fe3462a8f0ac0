// The PROFINET address table: loads from the controller's registers and
// value updates from robot messages.

#include <QElapsedTimer>
#include <QtTest>

#include <atomic>
#include <memory>

#include "relmo_test_support.h"

using fake_controller::Controller;
using nlohmann::json;
using namespace relmo_test;

namespace {

using Table = std::vector<std::vector<uint8_t>>;

const char *const kReady = "__internal.pn_server.slots_ready";
const char *const kConnected = "__internal.pn_server.connected";

// A controller and a Relmo logged in to it, robot 0 selected.
struct Setup
{
    explicit Setup(int n, const std::function<void(Controller &)> &prepare = nullptr)
        : controller(controllerOptions(n)), relmo(std::make_unique<Relmo>())
    {
        if (prepare) {
            prepare(controller);
        }
        ok = connectAndLogin(*relmo, controller) && relmo->selectRobot(0) == 0 &&
             controller.waitForMessageTopic(std::chrono::milliseconds(kWaitMs));
    }

    bool push(const std::vector<json> &messages) { return controller.pushRobotMessages(json(messages)); }

    Controller controller;
    std::unique_ptr<Relmo> relmo;
    bool ok = false;
};

// Holds the first read of one register (see HeldReply).
HeldReply registerHold(Controller &controller, const std::string &key)
{
    return HeldReply(controller, [key](const std::string &method, const json &params) {
        return method == "RegisterControl.getInt32" && params.value("key", std::string()) == key;
    });
}

json pnValue(std::vector<std::string> args)
{
    return Controller::robotMessage(30, args);
}

}  // namespace

class ProfinetTest : public QObject
{
    Q_OBJECT

private slots:
    void valueUpdatesGrowTheTable()
    {
        LogCapture log;
        Setup setup(70);
        QVERIFY(setup.ok);
        QVERIFY(setup.relmo->getPnAddressData().empty());
        QVERIFY(setup.push({pnValue({"2", "1", "3", "300"})}));
        QVERIFY(waitUntil([&] { return !setup.relmo->getPnAddressData().empty(); }));
        QCOMPARE(setup.relmo->getPnAddressData(), (Table{{}, {0, 0, 0, 44}}));

        // Slot 0, the lowest int as slot, a negative index, too few arguments
        // or a slot far beyond any device change nothing; the last message
        // shows all came through.
        QVERIFY(setup.push({pnValue({"0", "1", "1", "9"}), pnValue({"-2147483648", "1", "0", "9"}),
                            pnValue({"1", "1", "-1", "9"}), pnValue({"1", "1", "2"}),
                            pnValue({"2000000000", "1", "0", "9"}), pnValue({"1", "1", "1", "-1"})}));
        QVERIFY(waitUntil([&] { return setup.relmo->getPnAddressData().front().size() == 2; }));
        QCOMPARE(setup.relmo->getPnAddressData(), (Table{{0, 255}, {0, 0, 0, 44}}));
        QCOMPARE(log.count(QtWarningMsg, "PNIO value change out of range ignored"), 1);
    }

    void loadAtSelection()
    {
        LogCapture log;
        Setup setup(71, [](Controller &c) {
            c.setRegister(kConnected, true);
            c.setPnTable({{1, 2, 300}, {}, {7}});
            c.setSlotsReadyAfter(3);
        });
        QVERIFY(setup.ok);
        QVERIFY(log.waitFor("The PN address table data is ready!"));
        QCOMPARE(setup.relmo->getPnAddressData(), (Table{{1, 2, 44}, {}, {7}}));
        QCOMPARE(setup.controller.registerReads(kReady), 3);
        QVERIFY(log.has(QtDebugMsg, "pn_server connected: true"));

        // A later load replaces the whole table.
        setup.controller.setPnTable({{5}});
        setup.controller.setSlotsReadyAfter(1);
        log.clear();
        QVERIFY(setup.push({Controller::robotMessage(31, {"true"})}));
        QVERIFY(log.waitFor("The PN address table data is ready!"));
        QCOMPARE(setup.relmo->getPnAddressData(), (Table{{5}}));
    }

    void loadWhenTheServerComesUp()
    {
        LogCapture log;
        Setup setup(72, [](Controller &c) {
            c.setPnTable({{9, 8}});
            c.setSlotsReadyAfter(1);
        });
        QVERIFY(setup.ok);
        QCOMPARE(setup.controller.registerReads(kReady), 0);  // not connected at selection
        QVERIFY(setup.push({Controller::robotMessage(31, {"true"})}));
        QVERIFY(log.waitFor("The PN address table data is ready!"));
        QCOMPARE(setup.relmo->getPnAddressData(), (Table{{9, 8}}));
        QVERIFY(log.has(QtDebugMsg, "pn_server connected changed: true"));
    }

    void loaderStopsWhenTheServerGoes()
    {
        LogCapture log;
        Setup setup(73, [](Controller &c) { c.setRegister(kConnected, true); });
        QVERIFY(setup.ok);
        QVERIFY(waitUntil([&] { return setup.controller.registerReads(kReady) >= 2; }));
        QVERIFY(setup.push({Controller::robotMessage(31, {"false"})}));
        QVERIFY(log.waitFor("Exit the ready pn address table: pn_server disconnected!"));
        QVERIFY(setup.relmo->getPnAddressData().empty());
        QCOMPARE(log.count("The PN address table data is ready!"), 0);
    }

    void failedReadKeepsWhatWasLoaded()
    {
        LogCapture log;
        Setup setup(74, [](Controller &c) {
            c.setRegister(kConnected, true);
            c.setPnTable({{1, 2}, {3}});
            c.setRegister("__internal.pn_server.slot2_index_number", "not a number");
            c.setSlotsReadyAfter(1);
        });
        QVERIFY(setup.ok);
        QVERIFY(log.waitFor("The PN address table data is ready!"));
        QCOMPARE(setup.relmo->getPnAddressData(), (Table{{1, 2}}));
        QCOMPARE(log.count(QtWarningMsg, "kovo::zorv_sdk::Relmo::initPNCacheData"), 1);
    }

    // A read of the load loses the link: the report waits until the table is
    // free again, so its receivers may read it.
    void linkLostDuringALoad()
    {
        LogCapture log;
        Setup setup(77);
        QVERIFY(setup.ok);
        using fake_controller::RpcReply;
        for (int value : {1, 1, 3, 7}) {  // ready, slots, indexes of slot 1, its index 0
            setup.controller.rpc().once("RegisterControl.getInt32", RpcReply::withResult(value));
        }
        setup.controller.rpc().once("RegisterControl.getInt32", RpcReply::resetConnection());
        std::atomic<int> disconnects{0};
        std::atomic<int> rowsSeen{-1};
        Relmo *relmo = setup.relmo.get();
        connectDirect(relmo, &Relmo::disconnected, [&, relmo] {
            rowsSeen = int(relmo->getPnAddressData().size());
            ++disconnects;
        });
        QVERIFY(setup.push({Controller::robotMessage(31, {"true"})}));
        if (!waitUntil([&] { return disconnects.load() == 1; })) {
            setup.relmo.release();  // stuck threads: leave them so that the test can fail
            QFAIL("the lost link was not reported");
        }
        QVERIFY(log.waitFor("kovo::zorv_sdk::Relmo::initPNCacheData"));
        QCOMPARE(rowsSeen.load(), 0);
        serveEvents(200);
        QCOMPARE(disconnects.load(), 1);
    }

    // A load whose session ends (here the real-time link is lost; the RPC
    // link stays up) stops where it got to, as one whose read failed: the
    // rows read whole stay. The read of the second slot's size is held
    // until the end was reported.
    void loadOfAnEndedSessionStops()
    {
        LogCapture log;
        Setup setup(78, [](Controller &c) {
            c.setPnTable({{1, 2}, {3}});
            c.setSlotsReadyAfter(1);
        });
        QVERIFY(setup.ok);
        SignalRecorder recorder(setup.relmo.get());
        HeldReply hold = registerHold(setup.controller, "__internal.pn_server.slot2_index_number");
        QVERIFY(setup.push({Controller::robotMessage(31, {"true"})}));
        QVERIFY(hold.waitForCall());
        setup.controller.drop(Controller::Channel::Rtde);
        const bool reported = recorder.waitFor("disconnected");
        hold.release();
        QVERIFY(reported);
        QVERIFY(log.waitFor("The PN address table data is ready!"));
        QCOMPARE(setup.relmo->getPnAddressData(), (Table{{1, 2}}));
    }

    // A loader that waits for the slots stops once its session ended, also
    // when the links are logged in again meanwhile (here the real-time
    // client, by the test itself, while the loader's read is held).
    void loaderOfAnEndedSessionStops()
    {
        LogCapture log;
        Setup setup(79);
        QVERIFY(setup.ok);
        SignalRecorder recorder(setup.relmo.get());
        HeldReply hold = registerHold(setup.controller, kReady);
        QVERIFY(setup.push({Controller::robotMessage(31, {"true"})}));
        QVERIFY(hold.waitForCall());
        setup.controller.drop(Controller::Channel::Rtde);
        const bool reported = recorder.waitFor("disconnected");
        auto rtde = setup.relmo->getRtdeClient();
        const bool again = reported && rtde->connect(setup.controller.address(), kBasePort + 10) == 0 &&
                           rtde->login("user", "password") == 0 && setup.relmo->hasLogined();
        hold.release();
        QVERIFY(again);
        QVERIFY(log.waitFor("Exit the ready pn address table: login out!"));
    }

    // 101 polls, 100 ms apart, then it gives up.
    void pollLimit()
    {
        LogCapture log;
        Setup setup(75, [](Controller &c) { c.setRegister(kConnected, true); });
        QVERIFY(setup.ok);
        QVERIFY(log.waitFor("pn_server ready timeout!", 20000));
        QCOMPARE(setup.controller.registerReads(kReady), 101);
        QVERIFY(setup.relmo->getPnAddressData().empty());
    }

    // A Relmo destroyed while its loader polls does not wait out the polls.
    void destructionStopsTheLoader()
    {
        LogCapture log;
        Setup setup(76, [](Controller &c) { c.setRegister(kConnected, true); });
        QVERIFY(setup.ok);
        QVERIFY(waitUntil([&] { return setup.controller.registerReads(kReady) >= 2; }));
        QElapsedTimer timer;
        timer.start();
        setup.relmo.reset();
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        const int reads = setup.controller.registerReads(kReady);
        serveEvents(300);
        QCOMPARE(setup.controller.registerReads(kReady), reads);
    }
};

QTEST_GUILESS_MAIN(ProfinetTest)
#include "profinet_test.moc"
