#include "zorv_sdk/interface/enum_text.h"

namespace kovo {
namespace common_interface {

std::string toString(RobotModeType mode)
{
    // The controller's own spellings, "Maintaince" and "Unkown" included.
    switch (static_cast<int>(mode)) {
    case -1: return "RobotModeType.NoController";
    case 0: return "RobotModeType.Disconnected";
    case 1: return "RobotModeType.ConfirmSafety";
    case 2: return "RobotModeType.Booting";
    case 3: return "RobotModeType.PowerOff";
    case 4: return "RobotModeType.PowerOn";
    case 5: return "RobotModeType.Idle";
    case 6: return "RobotModeType.BrakeReleasing";
    case 7: return "RobotModeType.BackDrive";
    case 8: return "RobotModeType.Running";
    case 9: return "RobotModeType.Maintaince";
    case 10: return "RobotModeType.Error";
    case 11: return "RobotModeType.PowerOffing";
    default: return "RobotModeType.Unkown";
    }
}

std::string toString(SafetyModeType mode)
{
    switch (static_cast<int>(mode)) {
    case 0: return "SafetyModeType.Undefined";
    case 1: return "SafetyModeType.Normal";
    case 2: return "SafetyModeType.ReducedMode";
    case 3: return "SafetyModeType.Recovery";
    case 4: return "SafetyModeType.Violation";
    case 5: return "SafetyModeType.ProtectiveStop";
    case 6: return "SafetyModeType.SafeguardStop";
    case 7: return "SafetyModeType.SystemEmergencyStop";
    case 8: return "SafetyModeType.RobotEmergencyStop";
    case 9: return "SafetyModeType.Fault";
    default: return "SafetyModeType.Unkown";
    }
}

}  // namespace common_interface
}  // namespace kovo
