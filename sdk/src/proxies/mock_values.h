#pragma once

// Mock values of the interface's enumerations and robot messages, beside
// those of the plain types in rpc/default_value.h.

#include "rpc/default_value.h"
#include "zorv_sdk/common/enums.h"
#include "zorv_sdk/common/records.h"

namespace kovo {
namespace jsonrpc_client {

namespace detail {

template <typename T, T value>
struct MockConstant
{
    static T make() { return value; }
};

}  // namespace detail

template <>
struct MockValue<common_interface::AxisModeType>
    : detail::MockConstant<common_interface::AxisModeType, common_interface::AxisModeType::NoController>
{
};
template <>
struct MockValue<common_interface::OperationalModeType>
    : detail::MockConstant<common_interface::OperationalModeType, common_interface::OperationalModeType::Automatic>
{
};
template <>
struct MockValue<common_interface::RobotControlModeType>
    : detail::MockConstant<common_interface::RobotControlModeType, common_interface::RobotControlModeType::Unknown>
{
};
template <>
struct MockValue<common_interface::RobotModeType>
    : detail::MockConstant<common_interface::RobotModeType, common_interface::RobotModeType::NoController>
{
};
template <>
struct MockValue<common_interface::RuntimeState>
    : detail::MockConstant<common_interface::RuntimeState, common_interface::RuntimeState::Stopped>
{
};
template <>
struct MockValue<common_interface::SafeguedStopType>
    : detail::MockConstant<common_interface::SafeguedStopType, common_interface::SafeguedStopType::None>
{
};
template <>
struct MockValue<common_interface::SafetyModeType>
    : detail::MockConstant<common_interface::SafetyModeType, common_interface::SafetyModeType::Undefined>
{
};
template <>
struct MockValue<common_interface::StandardInputAction>
    : detail::MockConstant<common_interface::StandardInputAction, common_interface::StandardInputAction::Default>
{
};
template <>
struct MockValue<common_interface::StandardOutputRunState>
    : detail::MockConstant<common_interface::StandardOutputRunState, common_interface::StandardOutputRunState::None>
{
};
template <>
struct MockValue<common_interface::JointServoModeType>
    : detail::MockConstant<common_interface::JointServoModeType, common_interface::JointServoModeType::Unknown>
{
};
template <>
struct MockValue<common_interface::JointStateType>
    : detail::MockConstant<common_interface::JointStateType, common_interface::JointStateType::Idle>
{
};

template <>
struct MockValue<common_interface::RobotMsg>
{
    static common_interface::RobotMsg make() { return {0, common_interface::TraceLevel::INFO, 0, "src", {}}; }
};

}  // namespace jsonrpc_client
}  // namespace kovo
