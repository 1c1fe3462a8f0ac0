// The wire names of the enumerations, behind the JSON hooks declared in
// enums.h.

#include "zorv_sdk/common/enums.h"

#include <nlohmann/json.hpp>

namespace kovo {
namespace common_interface {

namespace {
namespace names {

// Rows in their significant order (some out of numeric order, some names
// misspelt as the controller spells them). The JSON library's conversion
// builds each table once, on first use.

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

}  // namespace names
}  // namespace

// The tables above sit in an unnamed namespace, so argument-dependent lookup on an enum of
// common_interface does not reach them. This macro writes the pair of functions that the lookup
// does find, each passing its arguments on to the table of the same type. The names:: qualifier
// matters: a plain to_json(j, value) inside the body would pick the forwarder itself, an exact
// non-template match, and recurse without end. The forwarders are ordinary functions with external
// linkage, so other source files can link to them, while the tables and their template conversions
// stay private to this one.
#define ZORV_ENUM_JSON_(E)                                                             \
    void to_json(nlohmann::json &j, const E &value) { names::to_json(j, value); }     \
    void from_json(const nlohmann::json &j, E &value) { names::from_json(j, value); }

// A new enumeration needs its table above and its line here, or the table is never used. Both
// directions search the table from the top and take the first match; when nothing matches they
// fall back to the first row and do not throw. So the text "Foo", or a JSON number such as 3,
// reads as SafetyModeType::Undefined, and as RuntimeState::Running for that type. Likewise a value
// without a row is written under the first row's name. Moving another row to the top therefore
// changes what unknown input means, and swapping two rows with equal values changes the name that
// is written.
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
