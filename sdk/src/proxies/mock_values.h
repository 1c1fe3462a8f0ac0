/*
 * Extends MockValue to the interface's own result types, so that Record::call has something to
 * return in mock mode or when it gets no client. The compiler picks a specialization by the exact
 * result type, and its static make() builds a new value on each call, so no state is shared.
 * Enumerations inherit make() from a common helper, while messages and tuples write their own
 * because they hold strings and vectors. A specialization must be seen before its type is first
 * used through MockValue, which is why record.cpp includes this header ahead of its
 * instantiations.
 */
#pragma once

// Mock values of the interface's own result types: enumerations, robot
// messages and tuples. Numbers, strings, lists and maps are in
// rpc/default_value.h.

#include <string>
#include <tuple>
#include <vector>

#include "rpc/default_value.h"
#include "zorv_sdk/common/enums.h"
#include "zorv_sdk/common/records.h"

namespace kovo {
namespace jsonrpc_client {

namespace detail {

// The value is a template argument and so is fixed at compile time. That suits enumerators; a
// std::string or std::vector cannot be passed this way.
template <typename T, T value>
struct MockConstant
{
    static T make() { return value; }
};

inline std::vector<double> zeros(size_t n)
{
    // The parentheses select the constructor that takes a count and a value, so zeros(6) has six
    // elements. Braces would prefer the element-list constructor and read the two arguments as two
    // elements.
    return std::vector<double>(n, 0.0);
}

}  // namespace detail

// The body can stay empty because make() is inherited, and a struct inherits publicly by default,
// so MockValue<AxisModeType>::make() is callable from outside.
template <>
struct MockValue<common_interface::AxisModeType>
    : detail::MockConstant<common_interface::AxisModeType, common_interface::AxisModeType::NoController>
{
};
// The enumerator is named outright instead of relying on value-initialisation, which would give
// whichever enumerator equals zero, if there is one.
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
// In record.cpp this type is a result only as the element of a vector, never alone; the same holds
// for JointStateType and RobotMsg.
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
    // The braces fill the message by position, so they have to follow the order in which RobotMsg
    // takes its parts. The final {} leaves the last part empty.
    static common_interface::RobotMsg make() { return {0, common_interface::TraceLevel::INFO, 0, "src", {}}; }
};

// Tuples: strings inside them are the bare letters str.
template <>
struct MockValue<std::tuple<int, int, std::string>>
{
    static std::tuple<int, int, std::string> make() { return {0, 0, "str"}; }
};
template <>
struct MockValue<std::tuple<double, std::vector<double>, std::vector<double>, std::vector<double>>>
{
    static std::tuple<double, std::vector<double>, std::vector<double>, std::vector<double>> make()
    {
        // The order of the parts is part of the type: this tuple starts with its number, while the
        // one with the number in third place is a separate specialization.
        return {0.0, detail::zeros(6), detail::zeros(6), detail::zeros(6)};
    }
};
template <>
struct MockValue<std::tuple<std::string, double>>
{
    static std::tuple<std::string, double> make() { return {"str", 0.0}; }
};
template <>
struct MockValue<std::tuple<std::string, std::string>>
{
    static std::tuple<std::string, std::string> make() { return {"str", "str"}; }
};
template <>
struct MockValue<std::tuple<std::string, std::string, int>>
{
    // The integer is 1 here, while the integers in the other tuples of this header are 0, so a
    // test cannot expect zero throughout.
    static std::tuple<std::string, std::string, int> make() { return {"str", "str", 1}; }
};
template <>
struct MockValue<std::tuple<std::string, std::vector<double>>>
{
    static std::tuple<std::string, std::vector<double>> make() { return {"str", detail::zeros(6)}; }
};
template <>
struct MockValue<std::tuple<std::vector<double>, int>>
{
    // Serves three Math operations: calculateCircleFourthPoint, calibrateCoordinate and
    // tcpOffsetIdentify.
    static std::tuple<std::vector<double>, int> make() { return {detail::zeros(6), 0}; }
};
template <>
struct MockValue<std::tuple<std::vector<double>, std::vector<double>, double, std::vector<double>>>
{
    static std::tuple<std::vector<double>, std::vector<double>, double, std::vector<double>> make()
    {
        return {detail::zeros(6), detail::zeros(6), 0.0, detail::zeros(6)};
    }
};
template <>
struct MockValue<std::tuple<std::vector<double>, std::vector<double>, double, std::vector<double>, double>>
{
    static std::tuple<std::vector<double>, std::vector<double>, double, std::vector<double>, double> make()
    {
        // The lists have 6, 3 and 2 elements, unlike the other tuples of lists, where each list of
        // numbers has 6. Code that indexes the second or third list up to 5 would run past its
        // end.
        return {detail::zeros(6), detail::zeros(3), 0.0, detail::zeros(2), 0.0};
    }
};
template <>
struct MockValue<std::tuple<std::vector<double>, std::vector<double>, std::vector<double>>>
{
    static std::tuple<std::vector<double>, std::vector<double>, std::vector<double>> make()
    {
        return {detail::zeros(6), detail::zeros(6), detail::zeros(6)};
    }
};
template <>
struct MockValue<std::tuple<std::vector<std::string>, int>>
{
    // The inner braces build a list with one string, so code that reads the first element also
    // works in mock mode.
    static std::tuple<std::vector<std::string>, int> make() { return {{"str"}, 0}; }
};
template <>
struct MockValue<std::tuple<std::vector<std::vector<double>>, int>>
{
    static std::tuple<std::vector<std::vector<double>>, int> make()
    {
        // The outer parentheses again mean count and value: six copies of a six-element row, 36
        // zeros in all.
        return {std::vector<std::vector<double>>(6, detail::zeros(6)), 0};
    }
};

}  // namespace jsonrpc_client
}  // namespace kovo
