// How each argument type of the interface is written as a named parameter:
// the JSON library's own conversion (enumerations by name and records by
// their JSON forms through the hooks of common_interface), except characters,
// which go as signed 8-bit numbers whatever the platform's char.

#include <nlohmann/json.hpp>

#include "proxies/record.h"
#include "zorv_sdk/interface/types.h"

namespace kovo {
namespace jsonrpc_client {

namespace {

nlohmann::json toParam(char c)
{
    return static_cast<signed char>(c);
}

nlohmann::json toParam(const std::vector<char> &chars)
{
    nlohmann::json array = nlohmann::json::array();
    for (char c : chars) {
        array.push_back(static_cast<signed char>(c));
    }
    return array;
}

template <class T>
nlohmann::json toParam(const T &value)
{
    return value;
}

}  // namespace

template <class T>
void writeParam(nlohmann::json &out, const void *value)
{
    out = toParam(*static_cast<const T *>(value));
}

#define ZORV_PARAM_TYPE(...) template void writeParam<__VA_ARGS__>(nlohmann::json &, const void *);
ZORV_PARAM_TYPE(bool)
ZORV_PARAM_TYPE(char)
ZORV_PARAM_TYPE(int)
ZORV_PARAM_TYPE(int16_t)
ZORV_PARAM_TYPE(uint8_t)
ZORV_PARAM_TYPE(uint16_t)
ZORV_PARAM_TYPE(uint32_t)
ZORV_PARAM_TYPE(uint64_t)
ZORV_PARAM_TYPE(float)
ZORV_PARAM_TYPE(double)
ZORV_PARAM_TYPE(std::string)
ZORV_PARAM_TYPE(std::vector<bool>)
ZORV_PARAM_TYPE(std::vector<char>)
ZORV_PARAM_TYPE(std::vector<int>)
ZORV_PARAM_TYPE(std::vector<uint8_t>)
ZORV_PARAM_TYPE(std::vector<float>)
ZORV_PARAM_TYPE(std::vector<double>)
ZORV_PARAM_TYPE(std::vector<std::string>)
ZORV_PARAM_TYPE(std::vector<std::vector<double>>)
ZORV_PARAM_TYPE(std::array<double, 3>)
ZORV_PARAM_TYPE(std::unordered_set<std::string>)
ZORV_PARAM_TYPE(std::unordered_map<std::string, std::vector<double>>)
ZORV_PARAM_TYPE(common_interface::OperationalModeType)
ZORV_PARAM_TYPE(common_interface::StandardInputAction)
ZORV_PARAM_TYPE(common_interface::StandardOutputRunState)
ZORV_PARAM_TYPE(common_interface::TaskFrameType)
ZORV_PARAM_TYPE(common_interface::TraceLevel)
ZORV_PARAM_TYPE(common_interface::CircleParameters)
ZORV_PARAM_TYPE(common_interface::SpiralParameters)
ZORV_PARAM_TYPE(common_interface::TrajConfig)
ZORV_PARAM_TYPE(common_interface::VibrationRecalibrationParameter)
ZORV_PARAM_TYPE(common_interface::WObjectData)
ZORV_PARAM_TYPE(common_interface::RobotSafetyParameterRange)
#undef ZORV_PARAM_TYPE

}  // namespace jsonrpc_client
}  // namespace kovo
