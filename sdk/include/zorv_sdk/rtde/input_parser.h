#pragma once

#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include "zorv_sdk/common/enums.h"
#include "zorv_sdk/common/records.h"
#include "zorv_sdk/global.h"
#include "zorv_sdk/rtde/rtde_recipe.h"

namespace kovo {
namespace zorv_sdk {

struct RtdeInternalAccess;

/// Read cursor over the values of one received real-time frame. A subscriber
/// gets one positioned on the first value; each pop takes the next value and
/// converts it. A pop past the last value returns the type's empty value (0,
/// false, 0.0, empty list) and does not advance. A value of the
/// wrong JSON type raises the JSON library's error (popDouble,
/// popVectorDouble, popVectorVectorDouble and the gripper reading never do).
///
/// Copies share one record; a parser handed to a subscriber is valid only
/// during that call.
class ZORV_SDK_EXPORT InputParser
{
public:
    InputParser();
    ~InputParser();
    InputParser(const InputParser &other);
    InputParser &operator=(const InputParser &other);

    bool popBool();
    int popInt32();
    int64_t popInt64();
    int16_t popInt16();
    /// Any number; NaN for every other value.
    double popDouble();
    char popChar();
    std::vector<int> popVectorInt();
    std::vector<int16_t> popVectorInt16();
    /// Non-numbers inside the list read as NaN; a non-list gives an empty list.
    std::vector<double> popVectorDouble();
    std::vector<std::vector<double>> popVectorVectorDouble();
    std::vector<common_interface::JointStateType> popVectorJointStateType();
    common_interface::RobotModeType popRobotModeType();
    common_interface::OperationalModeType popOperationalModeType();
    common_interface::SafetyModeType popSafetyModeType();
    common_interface::RuntimeState popRuntimeState();
    std::vector<common_interface::RobotMsg> popRobotMsgVector();
    /// Mass, centre of gravity, aom, inertia.
    std::tuple<double, std::vector<double>, std::vector<double>, std::vector<double>> popPayload();
    std::vector<common_interface::GripperStatus> popGripperStatusVector();

    class Impl;

private:
    friend struct RtdeInternalAccess;
    explicit InputParser(std::shared_ptr<Impl> record);
    std::shared_ptr<Impl> d_;
};

}  // namespace zorv_sdk
}  // namespace kovo
