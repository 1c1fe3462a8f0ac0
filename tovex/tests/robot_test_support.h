#pragma once

// What the tovex tests that talk to a robot share: a fake controller on a
// loopback address of the test function's own, since its ports are fixed and
// ctest runs the test programs in parallel:
//   relmo_helper_test   127.0.2.1 to 29
//   test_manager_test   127.0.2.30 to 39
//   home_form_test      127.0.2.40 to 49
//   main_window_test    127.0.2.50 to 59

#include <QString>

#include <algorithm>
#include <memory>
#include <string>

#include "controller.h"
#include "relmo/relmo.h"

namespace tovex_test {

constexpr int kRobotBasePort = 30000;
constexpr int kRpcTimeoutMs = 2000;  // as the exam program sets it

inline fake_controller::ControllerOptions robotOptions(int n)
{
    fake_controller::ControllerOptions options;
    options.address = "127.0.2." + std::to_string(n);
    options.basePort = kRobotBasePort;
    options.initialMode = "Idle";
    return options;
}

inline QString robotAddress(const fake_controller::Controller& controller)
{
    return QString::fromStdString(controller.address());
}

// How often the controller was called with `method`.
inline int callCount(const fake_controller::Controller& controller, const std::string& method)
{
    const auto calls = controller.calls();
    return int(std::count(calls.begin(), calls.end(), method));
}

// A Relmo connected, logged in and with robot 0 selected; null when any step failed.
inline std::shared_ptr<kovo::zorv_sdk::Relmo> loggedInRelmo(const fake_controller::Controller& controller)
{
    auto relmo = std::make_shared<kovo::zorv_sdk::Relmo>();
    // The request time-out the exam program sets: the Relmo's own 100 ms is
    // short for a busy machine.
    relmo->getRpcClient()->setRequestTimeout(kRpcTimeoutMs);
    if (relmo->connect(robotAddress(controller), controller.basePort()) != 0 ||
        relmo->login(QStringLiteral("user"), QStringLiteral("password")) != 0 || relmo->selectRobot(0) != 0) {
        return nullptr;
    }
    return relmo;
}

} // namespace tovex_test
