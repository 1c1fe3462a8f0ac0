#pragma once

#include <string>

#include "zorv_sdk/common/enums.h"
#include "zorv_sdk/global.h"

namespace kovo {
namespace common_interface {

/// "RobotModeType." followed by the value's name ("RobotModeType.Idle");
/// "RobotModeType.Unkown" for a value without a name.
ZORV_SDK_EXPORT std::string toString(RobotModeType mode);

/// "SafetyModeType." followed by the value's name ("SafetyModeType.Normal");
/// "SafetyModeType.Unkown" for a value without a name.
ZORV_SDK_EXPORT std::string toString(SafetyModeType mode);

}  // namespace common_interface
}  // namespace kovo
