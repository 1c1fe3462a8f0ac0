#pragma once

// Enumerations of the SDK interface and their JSON forms. On the wire an
// enumeration is always its name, never its number. Each name table is
// ordered: the first row is the fallback both ways (an unknown value writes
// the first name, an unknown or non-string JSON value reads as the first
// value), and where two rows share a value the first one names it.

#include <cstdint>

#include <nlohmann/json.hpp>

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

// The tables below are the wire names, rows in their significant order
// (some out of numeric order, some names misspelt as the controller spells
// them). The JSON library's conversion builds each table once, on first use.

NLOHMANN_JSON_SERIALIZE_ENUM(RobotModeType, {
    {RobotModeType::NoController, "NoController"},
    {RobotModeType::Disconnected, "Disconnected"},
    {RobotModeType::ConfirmSafety, "ConfirmSafety"},
    {RobotModeType::Booting, "Booting"},
    {RobotModeType::PowerOff, "PowerOff"},
    {RobotModeType::PowerOn, "PowerOn"},
    {RobotModeType::Idle, "Idle"},
    {RobotModeType::BrakeReleasing, "BrakeReleasing"},
    {RobotModeType::BackDrive, "BackDrive"},
    {RobotModeType::Running, "Running"},
    {RobotModeType::Maintaince, "Maintaince"},
    {RobotModeType::Error, "Error"},
    {RobotModeType::PowerOffing, "PowerOffing"},
})

NLOHMANN_JSON_SERIALIZE_ENUM(SafetyModeType, {
    {SafetyModeType::Undefined, "Undefined"},
    {SafetyModeType::Normal, "Normal"},
    {SafetyModeType::ReducedMode, "ReducedMode"},
    {SafetyModeType::Recovery, "Recovery"},
    {SafetyModeType::Violation, "Violation"},
    {SafetyModeType::ProtectiveStop, "ProtectiveStop"},
    {SafetyModeType::SafeguardStop, "SafeguardStop"},
    {SafetyModeType::SystemEmergencyStop, "SystemEmergencyStop"},
    {SafetyModeType::RobotEmergencyStop, "RobotEmergencyStop"},
    {SafetyModeType::Fault, "Fault"},
})

NLOHMANN_JSON_SERIALIZE_ENUM(RuntimeState, {
    {RuntimeState::Running, "Running"},
    {RuntimeState::Retracting, "Retracting"},
    {RuntimeState::Pausing, "Pausing"},
    {RuntimeState::Paused, "Paused"},
    {RuntimeState::Stopping, "Stopping"},
    {RuntimeState::Stopped, "Stopped"},
    {RuntimeState::Aborting, "Aborting"},
})

NLOHMANN_JSON_SERIALIZE_ENUM(OperationalModeType, {
    {OperationalModeType::Disabled, "Disabled"},
    {OperationalModeType::Automatic, "Automatic"},
    {OperationalModeType::Manual, "Manual"},
})

NLOHMANN_JSON_SERIALIZE_ENUM(JointStateType, {
    {JointStateType::Poweroff, "Poweroff"},
    {JointStateType::Idle, "Idle"},
    {JointStateType::Fault, "Fault"},
    {JointStateType::Running, "Running"},
    {JointStateType::Bootload, "Bootload"},
})

NLOHMANN_JSON_SERIALIZE_ENUM(JointServoModeType, {
    {JointServoModeType::Unknown, "Unknown"},
    {JointServoModeType::Open, "Open"},
    {JointServoModeType::Current, "Current"},
    {JointServoModeType::Velocity, "Velocity"},
    {JointServoModeType::Position, "Position"},
    {JointServoModeType::Torque, "Torque"},
})

NLOHMANN_JSON_SERIALIZE_ENUM(RobotControlModeType, {
    {RobotControlModeType::Unknown, "Unknown"},
    {RobotControlModeType::Position, "Position"},
    {RobotControlModeType::Speed, "Speed"},
    {RobotControlModeType::Servo, "Servo"},
    {RobotControlModeType::Freedrive, "Freedrive"},
    {RobotControlModeType::Force, "Force"},
    {RobotControlModeType::Torque, "Torque"},
    {RobotControlModeType::Collision, "Collision"},
})

NLOHMANN_JSON_SERIALIZE_ENUM(AxisModeType, {
    {AxisModeType::NoController, "NoController"},
    {AxisModeType::Disconnected, "Disconnected"},
    {AxisModeType::PowerOff, "PowerOff"},
    {AxisModeType::BrakeReleasing, "BrakeReleasing"},
    {AxisModeType::Running, "Running"},
    {AxisModeType::Fault, "Fault"},
})

NLOHMANN_JSON_SERIALIZE_ENUM(SafeguedStopType, {
    {SafeguedStopType::None, "None"},
    {SafeguedStopType::SafeguedStopIOInput, "SafeguedStopIOInput"},
    {SafeguedStopType::SafeguedStop3PE, "SafeguedStop3PE"},
    {SafeguedStopType::SafeguedStopOperational, "SafeguedStopOperational"},
})

NLOHMANN_JSON_SERIALIZE_ENUM(TraceLevel, {
    {TraceLevel::FATAL, "FATAL"},
    {TraceLevel::ERROR, "ERROR"},
    {TraceLevel::WARNING, "WARNING"},
    {TraceLevel::INFO, "INFO"},
    {TraceLevel::DEBUG, "DEBUG"},
})

NLOHMANN_JSON_SERIALIZE_ENUM(TaskFrameType, {
    {TaskFrameType::NONE, "NONE"},
    {TaskFrameType::FRAME_FORCE, "FRAME_FORCE"},
    {TaskFrameType::POINT_FORCE, "POINT_FORCE"},
    {TaskFrameType::MOTION_FORCE, "MOTION_FORCE"},
    {TaskFrameType::TOOL_FORCE, "TOOL_FORCE"},
})

NLOHMANN_JSON_SERIALIZE_ENUM(StandardInputAction, {
    {StandardInputAction::Default, "Default"},
    {StandardInputAction::Handguide, "Handguide"},
    {StandardInputAction::PowerOn, "PowerOn"},
    {StandardInputAction::StartProgram, "StartProgram"},
    {StandardInputAction::StopProgram, "StopProgram"},
    {StandardInputAction::PauseProgram, "PauseProgram"},
    {StandardInputAction::ResumeProgram, "ResumeProgram"},
    {StandardInputAction::SlowDown1, "SlowDown1"},
    {StandardInputAction::SlowDown2, "SlowDown2"},
    {StandardInputAction::xSlowDown1, "xSlowDown1"},
    {StandardInputAction::xSlowDown2, "xSlowDown2"},
    {StandardInputAction::SafeStop, "SafeStop"},
    {StandardInputAction::RunningGuard, "RunningGuard"},
    {StandardInputAction::PowerOff, "PowerOff"},
    {StandardInputAction::MoveToFirstPoint, "MoveToFirstPoint"},
    {StandardInputAction::PopupDismiss, "PopupDismiss"},
    {StandardInputAction::GoHome, "GoHome"},
    {StandardInputAction::ConveyorTrack, "ConveyorTrack"},
    {StandardInputAction::xConveyorTrack, "xConveyorTrack"},
    {StandardInputAction::UnlockProtectiveStop, "UnlockProtectiveStop"},
})

// 8 and 9 have two names each; reading takes all four, writing the first.
NLOHMANN_JSON_SERIALIZE_ENUM(StandardOutputRunState, {
    {StandardOutputRunState::None, "None"},
    {StandardOutputRunState::Handguiding, "Handguiding"},
    {StandardOutputRunState::PowerOn, "PowerOn"},
    {StandardOutputRunState::StopLow, "StopLow"},
    {StandardOutputRunState::StopHigh, "StopHigh"},
    {StandardOutputRunState::RunningHigh, "RunningHigh"},
    {StandardOutputRunState::PausedHigh, "PausedHigh"},
    {StandardOutputRunState::AtHome, "AtHome"},
    {StandardOutputRunState::InternalEmergencyStop, "InternalEmergencyStop"},
    {StandardOutputRunState::ExternalEmergencyStop, "ExternalEmergencyStop"},
    {StandardOutputRunState::RobotEmergencyStop, "RobotEmergencyStop"},
    {StandardOutputRunState::SystemEmergencyStop, "SystemEmergencyStop"},
    {StandardOutputRunState::SystemError, "SystemError"},
    {StandardOutputRunState::NotSystemError, "NotSystemError"},
    {StandardOutputRunState::RobotOperable, "RobotOperable"},
    {StandardOutputRunState::OperationalMode, "OperationalMode"},
    {StandardOutputRunState::SafeguardStop, "SafeguardStop"},
    {StandardOutputRunState::ProtectiveStop, "ProtectiveStop"},
    {StandardOutputRunState::ProgramAborted, "ProgramAborted"},
})

NLOHMANN_JSON_SERIALIZE_ENUM(EnvelopingShape, {
    {EnvelopingShape::Cube, "Cube"},
    {EnvelopingShape::Column, "Column"},
    {EnvelopingShape::Stl, "Stl"},
})

NLOHMANN_JSON_SERIALIZE_ENUM(PayloadIdentifyMoveAxis, {
    {PayloadIdentifyMoveAxis::Joint_2_6, "Joint_2_6"},
    {PayloadIdentifyMoveAxis::Joint_3_6, "Joint_3_6"},
    {PayloadIdentifyMoveAxis::Joint_4_6, "Joint_4_6"},
    {PayloadIdentifyMoveAxis::Joint_4_5_6, "Joint_4_5_6"},
})

}  // namespace common_interface
}  // namespace kovo
