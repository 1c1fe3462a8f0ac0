// Start-up, shutdown, power, brakes and the legacy robot control commands.

#include <iostream>
#include <thread>

#include "legacy/service_impl.h"

using namespace zorv_robot_namespace;
using namespace kovo::legacy;
using kovo::common_interface::RobotModeType;

namespace {

// Brings the robot from power-off to running and back, and carries out numbered control commands.
// Start-up sends the payload, the collision class and the power-on, then follows lastRobotMode,
// which the real-time state handler refreshes, through two bounded polls with the startup request
// between them. Shutdown stops the program runtime, cuts the power and, if asked, polls the
// controller directly. Control commands are sorted first, and those that need the robot are then
// mapped to its requests.
constexpr int kPowerOnReadings = 200;
// A sleep of timing.modePoll follows a reading that decides nothing, so the counts bound the three
// waits at 200, 100 and 100 such pauses.
constexpr int kStartupReadings = 100;
constexpr int kShutdownQueries = 100;

// lastRobotMode is compared as an int, so the enumerators are converted first.
int mode(RobotModeType m)
{
    return static_cast<int>(m);
}

// The line and the state the start-up reports for a robot mode.
struct ModeReport
{
    RobotModeType mode;
    const char *line;
    int state;  // -1: the state output is not written
};

// A mode without an entry, such as PowerOffing, prints no line and leaves the caller's state as it
// was.
constexpr ModeReport kModeReports[] = {
    {RobotModeType::NoController, "Robot mode is NoController", ROBOT_SERVICE_NO_CONTROLLER},
    {RobotModeType::Disconnected, "Robot mode is disconnected", -1},
    {RobotModeType::ConfirmSafety, "Robot mode is ConfirmSafety", -1},
    {RobotModeType::Booting, "Robot mode is Booting", ROBOT_SERVICE_BOOTING},
    {RobotModeType::PowerOff, "Robot mode is PowerOff", ROBOT_SERVICE_POWER_OFF},
    {RobotModeType::PowerOn, "Robot mode is PowerOn", -1},
    {RobotModeType::Idle, "Robot mode is Idle", ROBOT_SERVICE_IDLE},
    {RobotModeType::BrakeReleasing, "Robot mode is BrakeReleasing", -1},
    {RobotModeType::BackDrive, "Robot mode is BackDrive", -1},
    {RobotModeType::Running, "Robot mode is Running", ROBOT_SERVICE_RUNNING},
    {RobotModeType::Maintaince, "Robot mode is Maintaince", -1},
    {RobotModeType::Error, "Robot mode is error", -1},
};

}  // namespace

// Succeeds when the Running mode is seen after the startup request. The state output is written
// for some modes and left alone for others, so the caller should initialise it. The unnamed
// parameters have no effect.
int ServiceInterface::rootServiceRobotStartup(const ToolDynamicsParam &payload, unsigned char collisionClass, bool,
                                              bool, int, ROBOT_SERVICE_STATE &state, bool)
{
    Impl &d = *impl;
    // From one of this object's callbacks the waits below could not see the
    // modes that the real-time thread brings: the answer of a busy link,
    // before anything is sent.
    if (d.inOwnCallback())
        return ResultSendRequestError;
    // The results of these three calls are not looked at; the mode polled below decides whether
    // the start-up goes on.
    robotServiceSetToolDynamicsParam(payload);
    robotServiceSetRobotCollisionClass(collisionClass, CollisionModeStopType2);
    robotServicePowerControl(true);

    return guarded([&]() -> int {
        // The waits read the mode that the real-time state updates keep.
        bool powered = false;
        for (int reading = 0; reading < kPowerOnReadings; ++reading) {
            const int m = d.lastRobotMode;
            // Running counts as powered too, so a robot that is already up passes at once.
            // PowerOff is not among the modes that give up here, because it is the normal mode to
            // start from.
            if (m == mode(RobotModeType::Idle) || m == mode(RobotModeType::BrakeReleasing) ||
                m == mode(RobotModeType::Running)) {
                powered = true;
                break;
            }
            if (m == mode(RobotModeType::NoController) || m == mode(RobotModeType::Disconnected) ||
                m == mode(RobotModeType::Error))
                break;
            std::this_thread::sleep_for(timing.modePoll);
        }

        auto robot = requireRobot(d);
        int r = ResultFailed;
        // The startup request is sent only after a powered mode was seen; otherwise r stays
        // ResultFailed.
        if (powered && robot->getRobotManage()->startup() == 0) {
            for (int reading = 0; reading < kStartupReadings; ++reading) {
                const int m = d.lastRobotMode;
                if (m == mode(RobotModeType::Running)) {
                    r = ResultSuccess;
                    break;
                }
                // Here PowerOff and PowerOffing do end the wait: power was already seen, so they
                // mean that it was lost again.
                if (m == mode(RobotModeType::PowerOff) || m == mode(RobotModeType::NoController) ||
                    m == mode(RobotModeType::Disconnected) || m == mode(RobotModeType::Error) ||
                    m == mode(RobotModeType::PowerOffing))
                    break;
                std::this_thread::sleep_for(timing.modePoll);
            }
        }
        // The kinematics are loaded for a running robot only, while the move profile below is
        // reset after a failed start as well.
        if (r == ResultSuccess)
            d.loadKinematics(robot);
        robotServiceInitGlobalMoveProfile();

        // Asked from the controller anew, so the reported mode can be later than the one that
        // ended the polls.
        const RobotModeType now = robot->getRobotState()->getRobotModeType();
        for (const ModeReport &report : kModeReports) {
            if (report.mode != now)
                continue;
            std::cout << report.line << std::endl;
            if (report.state >= 0)
                state = static_cast<ROBOT_SERVICE_STATE>(report.state);
        }
        return r;
    });
}

// Without wait, success means that the requests were made, not that the power is off.
int ServiceInterface::robotServiceRobotShutdown(bool wait)
{
    return guarded([&]() -> int {
        auto robot = requireRobot(*impl);
        impl->rpcClient->getRuntimeMachine()->stop();
        robot->getRobotManage()->poweroff();
        if (!wait)
            return ResultSuccess;
        auto state = robot->getRobotState();
        for (int query = 0; query < kShutdownQueries; ++query) {
            // Queries the controller instead of lastRobotMode, so this wait does not depend on
            // real-time updates arriving.
            if (state->getRobotModeType() == RobotModeType::PowerOff)
                return ResultSuccess;
            std::this_thread::sleep_for(timing.modePoll);
        }
        return ResultFailed;  // the robot did not power off
    });
}

int ServiceInterface::robotServicePowerControl(bool on)
{
    return guarded([&] {
        auto manage = requireRobot(*impl)->getRobotManage();
        return on ? manage->poweron() : manage->poweroff();
    });
}

int ServiceInterface::robotServiceReleaseBrake()
{
    return guarded([&] { return requireRobot(*impl)->getRobotManage()->releaseRobotBrake(); });
}

int ServiceInterface::rootServiceRobotControl(RobotControlCommand command)
{
    // This first switch needs no robot: the bare numbers answer success without doing anything,
    // and unknown commands answer -1. Commands that break go on to the second switch.
    switch (static_cast<int>(command)) {
    case 2: case 3: case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 13: case 14: case 15: case 37:
        return ResultSuccess;
    case RobotReleaseBrake:
        robotServiceReleaseBrake();
        return ResultSuccess;
    case RobotBrakeAndStop:
    case ForceControlDisable:
    case ForceControlEnable:
    case FreedriveEnable:
    case FreedriveDisable:
    case RobotPowerOff:
    case CollisionStopTypeTwo:
    case CollisionStopTypeZero:
        break;
    default:
        return -1;
    }
    return guarded([&]() -> int {
        auto robot = requireRobot(*impl);
        switch (command) {
        case RobotBrakeAndStop:
            // The motion is stopped before the brakes are locked.
            robotMoveFastStop();
            robot->getRobotManage()->lockRobotBrake();
            break;
        case ForceControlDisable:
            robot->getForceControl()->fcDisable();
            break;
        case ForceControlEnable:
            robot->getForceControl()->fcEnable();
            break;
        case FreedriveEnable:
        case FreedriveDisable:
            // One call serves both commands; the comparison gives true for FreedriveEnable and
            // false for FreedriveDisable.
            robot->getRobotManage()->freedrive(command == FreedriveEnable);
            break;
        case RobotPowerOff:
            robot->getRobotManage()->poweroff();
            break;
        case CollisionStopTypeTwo:
            robot->getRobotConfig()->setCollisionStopType(2);
            break;
        // The default is sound only because the first switch let nothing else through. A command
        // added there with a break but not here would set the collision stop type to 0.
        default:  // CollisionStopTypeZero
            robot->getRobotConfig()->setCollisionStopType(0);
            break;
        }
        return ResultSuccess;
    });
}
