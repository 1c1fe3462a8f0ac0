#pragma once

#include <QCoreApplication>
#include <QString>

#include <memory>

#include "zorv_sdk/common/enums.h"

namespace kovo {
namespace zorv_sdk {
class Relmo;
}

namespace tovex {

// Robot sequences that the exam and its items share around one Relmo
// connection. Static only, no state. Each operation runs on the caller's
// thread and blocks it; the waits keep that thread's events serviced (at
// most 100 ms at a time) and end early when the thread is asked to
// stop (QThread::requestInterruption), so an exam thread can always be
// joined within its own time-outs.
class RelmoHelper
{
    Q_DECLARE_TR_FUNCTIONS(kovo::tovex::RelmoHelper)

public:
    RelmoHelper() = delete;

    // Powers the arm off and then closes the connection. True when the robot
    // is disconnected afterwards (or was not connected); false for an empty
    // pointer, a failed power-off (the connection then stays open) or a
    // failed disconnect. A power-off that the robot accepted but whose wait
    // for PowerOff a stop request cut short is no failure.
    static bool disconnectRobot(std::shared_ptr<zorv_sdk::Relmo> relmo);

    // Sends the power-off command unless the real-time state already reads
    // PowerOff, then waits up to 6000 ms for PowerOff. True when the arm is
    // powered off; every failure (not connected, not logged in, refused
    // command, exception) gives false.
    static bool powerOffRobot(std::shared_ptr<zorv_sdk::Relmo> relmo);

    // Selects the robot at `index` and gives the real-time stream up to five
    // seconds to deliver its first state. True when the selection was made
    // (also when the state did not arrive in time) and for index -1, which
    // does nothing.
    static bool selectRobot(std::shared_ptr<zorv_sdk::Relmo> relmo, int index);

    // Polls the real-time state until it reads `mode` or `timeout_ms` have
    // passed; then asks the controller once. Throws the SDK's ZorvException
    // when that query fails. `relmo` must not be empty.
    static bool waitRobotMode(std::shared_ptr<zorv_sdk::Relmo> relmo, common_interface::RobotModeType mode,
                              int timeout_ms);

    // "<type>_<sub-type>" (or the type alone when there is no sub-type) from
    // the real-time state. Empty when both are empty; the robot selection is
    // then dropped. `relmo` must not be empty.
    static QString getRobotFullType(std::shared_ptr<zorv_sdk::Relmo> relmo);
};

} // namespace tovex
} // namespace kovo
