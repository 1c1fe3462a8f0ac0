#pragma once

// What the IO exam tests share: fake controllers whose IO is wired (a master
// and a slave, or a master in loopback standing in for a PLC) on loopback
// addresses of the test case's own, since the base port is fixed:
//   fake_controller_program_tests  127.0.6.1 to 9 (testing/fake_controller)
//   io_worker_test                 127.0.6.10 to 49
//   io_page_test                   127.0.6.50 to 149

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QtTest>

#include <memory>
#include <optional>
#include <string>

#include "controller.h"
#include "io_wiring.h"
#include "relmo/relmo.h"
#include "robot_test_support.h"

namespace tovex_test {

// A controller at 127.0.6.<n> on the base port the page uses, robot idle.
inline fake_controller::ControllerOptions ioOptions(int n)
{
    fake_controller::ControllerOptions options;
    options.address = "127.0.6." + std::to_string(n);
    options.basePort = kRobotBasePort;
    options.initialMode = "Idle";
    return options;
}

// A wired pair at 127.0.6.<master> and 127.0.6.<slave>; loopback (a PLC on
// the master's IO) when `slave` is 0.
inline std::unique_ptr<fake_controller::IoRig> ioRig(int master, int slave = 0)
{
    std::optional<fake_controller::ControllerOptions> slaveOptions;
    if (slave != 0) {
        slaveOptions = ioOptions(slave);
    }
    return std::make_unique<fake_controller::IoRig>(ioOptions(master), slaveOptions);
}

// The request time-out the main window gives the main connection.
constexpr int kMainRequestTimeoutMs = 2000;

// Connected with that time-out, logged in and with robot 0 selected; null
// when any step failed.
inline std::shared_ptr<kovo::zorv_sdk::Relmo> ioRelmo(const fake_controller::Controller& controller)
{
    auto relmo = std::make_shared<kovo::zorv_sdk::Relmo>();
    relmo->getRpcClient()->setRequestTimeout(kMainRequestTimeoutMs);
    if (relmo->connect(robotAddress(controller), controller.basePort()) != 0 ||
        relmo->login(QStringLiteral("user"), QStringLiteral("password")) != 0 || relmo->selectRobot(0) != 0) {
        return nullptr;
    }
    return relmo;
}

// The controller reports this control-box type.
inline void setControlBoxType(fake_controller::Controller& controller, const std::string& type)
{
    controller.rpc().on(controller.robots().front() + ".RobotConfig.getControlBoxType",
                        fake_controller::RpcReply::withResult(type));
}

// The values of an int signal as they reach this (the GUI) thread: queued
// behind whatever the sender posted to this thread before emitting.
class QueuedInts : public QObject
{
public:
    template <class Sender, class Signal>
    QueuedInts(Sender* sender, Signal signal)
    {
        QObject::connect(sender, signal, this, [this](int value) { values.append(value); });
    }

    int last() const { return values.isEmpty() ? -1 : values.last(); }

    QList<int> values;
};

} // namespace tovex_test
