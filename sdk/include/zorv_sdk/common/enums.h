#pragma once

// Enumerations of the SDK interface and their JSON forms. On the wire an
// enumeration is always its name, never its number. Each name table is
// ordered: the first row is the fallback both ways (an unknown value writes
// the first name, an unknown or non-string JSON value reads as the first
// value), and where two rows share a value the first one names it.

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "zorv_sdk/global.h"

namespace kovo {
namespace common_interface {

enum class RobotModeType : int32_t
{
    NoController = -1,
    Disconnected = 0,
    ConfirmSafety = 1,
    Booting = 2,
    PowerOff = 3,
    PowerOn = 4,
    Idle = 5,
    BrakeReleasing = 6,
    BackDrive = 7,
    Running = 8,
    Maintaince = 9,
    Error = 10,
    PowerOffing = 11,
};

enum class SafetyModeType : int32_t
{
    Undefined = 0,
    Normal = 1,
    ReducedMode = 2,
    Recovery = 3,
    Violation = 4,
    ProtectiveStop = 5,
    SafeguardStop = 6,
    SystemEmergencyStop = 7,
    RobotEmergencyStop = 8,
    Fault = 9,
};

enum class RuntimeState : int32_t
{
    Running = 0,
    Retracting = 1,
    Pausing = 2,
    Paused = 3,
    Stopping = 5,
    Stopped = 6,
    Aborting = 7,
};

enum class OperationalModeType : int32_t
{
    Disabled = 0,
    Automatic = 1,
    Manual = 2,
};

enum class JointStateType : int32_t
{
    Poweroff = 0,
    Idle = 2,
    Fault = 3,
    Running = 4,
    Bootload = 5,
};

enum class JointServoModeType : int32_t
{
    Unknown = -1,
    Open = 0,
    Current = 1,
    Velocity = 2,
    Position = 3,
    Torque = 4,
};

enum class RobotControlModeType : int32_t
{
    Unknown = 0,
    Position = 1,
    Speed = 2,
    Servo = 3,
    Freedrive = 4,
    Force = 5,
    Torque = 6,
    Collision = 7,
};

enum class AxisModeType : int32_t
{
    NoController = -1,
    Disconnected = 0,
    PowerOff = 1,
    BrakeReleasing = 2,
    Running = 4,
    Fault = 5,
};

enum class SafeguedStopType : int32_t
{
    None = 0,
    SafeguedStopIOInput = 1,
    SafeguedStop3PE = 2,
    SafeguedStopOperational = 3,
};

enum class TraceLevel : int32_t
{
    FATAL = 0,
    ERROR = 1,
    WARNING = 2,
    INFO = 3,
    DEBUG = 4,
};

enum class TaskFrameType : int32_t
{
    NONE = 0,
    POINT_FORCE = 1,
    FRAME_FORCE = 2,
    MOTION_FORCE = 3,
    TOOL_FORCE = 4,
};

enum class StandardInputAction : int32_t
{
    Default = 0,
    Handguide = 1,
    GoHome = 2,
    StartProgram = 3,
    StopProgram = 4,
    PauseProgram = 5,
    PopupDismiss = 6,
    PowerOn = 7,
    PowerOff = 8,
    ResumeProgram = 9,
    SlowDown1 = 10,
    SlowDown2 = 11,
    SafeStop = 12,
    RunningGuard = 13,
    MoveToFirstPoint = 14,
    xSlowDown1 = 15,
    xSlowDown2 = 16,
    ConveyorTrack = 17,
    xConveyorTrack = 18,
    UnlockProtectiveStop = 19,
};

enum class StandardOutputRunState : int32_t
{
    None = 0,
    StopLow = 1,
    StopHigh = 2,
    RunningHigh = 3,
    PausedHigh = 4,
    AtHome = 5,
    Handguiding = 6,
    PowerOn = 7,
    InternalEmergencyStop = 8,
    RobotEmergencyStop = 8,
    ExternalEmergencyStop = 9,
    SystemEmergencyStop = 9,
    SystemError = 10,
    NotSystemError = 11,
    RobotOperable = 12,
    OperationalMode = 13,
    SafeguardStop = 14,
    ProtectiveStop = 15,
    ProgramAborted = 16,
};

/// Actions and run states of the safety IO; no operation carries them on the
/// wire yet, and only their value 0 is named so far.
enum class SafetyInputAction : int32_t
{
    Default = 0,
};

enum class SafetyOutputRunState : int32_t
{
    None = 0,
};

enum class EnvelopingShape : int32_t
{
    Cube = 1,
    Column = 2,
    Stl = 3,
};

enum class PayloadIdentifyMoveAxis : int32_t
{
    Joint_2_6 = 0,
    Joint_3_6 = 1,
    Joint_4_6 = 2,
    Joint_4_5_6 = 3,
};

// The JSON hooks, found by argument-dependent lookup; the name tables live
// in the library.
#define ZORV_ENUM_JSON_(E)                                            \
    ZORV_SDK_EXPORT void to_json(nlohmann::json &j, const E &value); \
    ZORV_SDK_EXPORT void from_json(const nlohmann::json &j, E &value);

ZORV_ENUM_JSON_(RobotModeType)
ZORV_ENUM_JSON_(SafetyModeType)
ZORV_ENUM_JSON_(RuntimeState)
ZORV_ENUM_JSON_(OperationalModeType)
ZORV_ENUM_JSON_(JointStateType)
ZORV_ENUM_JSON_(JointServoModeType)
ZORV_ENUM_JSON_(RobotControlModeType)
ZORV_ENUM_JSON_(AxisModeType)
ZORV_ENUM_JSON_(SafeguedStopType)
ZORV_ENUM_JSON_(TraceLevel)
ZORV_ENUM_JSON_(TaskFrameType)
ZORV_ENUM_JSON_(StandardInputAction)
ZORV_ENUM_JSON_(StandardOutputRunState)
ZORV_ENUM_JSON_(EnvelopingShape)
ZORV_ENUM_JSON_(PayloadIdentifyMoveAxis)

#undef ZORV_ENUM_JSON_

}  // namespace common_interface
}  // namespace kovo
