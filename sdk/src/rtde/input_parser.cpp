#include <cmath>
#include <limits>

#include "rtde/rtde_internal.h"
#include "rtde/rtde_json.h"

namespace kovo {
namespace zorv_sdk {

using common_interface::GripperStatus;
using nlohmann::json;
using namespace rtde_json;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double numberOrNaN(const json &value)
{
    return value.is_number() ? value.get<double>() : kNaN;
}

std::vector<double> doublesOrEmpty(const json &value)
{
    std::vector<double> out;
    if (!value.is_array())
        return out;
    out.reserve(value.size());
    for (const auto &element : value)
        out.push_back(numberOrNaN(element));
    return out;
}

const json &arrayOrTypeError(const json &value)
{
    if (!value.is_array())
        typeError("array", value);
    return value;
}

// A list pop: an array converted element by element; anything else is a
// type error.
template <typename T, typename Convert>
std::vector<T> popList(InputParser::Impl &record, Convert convert)
{
    std::vector<T> out;
    const json *value = record.next();
    if (!value)
        return out;
    out.reserve(arrayOrTypeError(*value).size());
    for (const auto &element : *value)
        out.push_back(convert(element));
    return out;
}

template <typename Enum>
Enum popEnum(InputParser::Impl &record)
{
    const json *value = record.next();
    return value ? value->get<Enum>() : static_cast<Enum>(0);
}

std::vector<double> strictDoubles(const json &value)
{
    std::vector<double> out;
    out.reserve(arrayOrTypeError(value).size());
    for (const auto &element : value) {
        if (!element.is_number())
            typeError("number", element);
        out.push_back(element.get<double>());
    }
    return out;
}

// Reads the members in field order; the first missing or mistyped one ends
// the reading, leaving the later fields at their initial values.
GripperStatus readGripper(const json &element)
{
    GripperStatus g;
    if (!element.is_object())
        return g;
    auto text = [&](const char *key, std::string &out) {
        auto it = element.find(key);
        if (it == element.end() || !it->is_string())
            return false;
        out = it->get<std::string>();
        return true;
    };
    auto flag = [&](const char *key, bool &out) {
        auto it = element.find(key);
        if (it == element.end() || !it->is_boolean())
            return false;
        out = it->get<bool>();
        return true;
    };
    auto number = [&](const char *key, double &out) {
        auto it = element.find(key);
        if (it == element.end() || !it->is_number())
            return false;
        out = it->get<double>();
        return true;
    };
    auto integer = [&](const char *key, int &out) {
        auto it = element.find(key);
        if (it == element.end() || !(it->is_number() || it->is_boolean()))
            return false;
        try {
            out = toInt32(*it);
        } catch (const json::exception &) {
            return false;
        }
        return true;
    };
    (void)(text("name", g.name) && flag("is_connected", g.is_connected) && flag("is_enabled", g.is_enabled) &&
           number("position", g.position) && number("velocity", g.velocity) && number("force", g.force) &&
           number("angle", g.angle) && number("r_velocity", g.r_velocity) && number("torque", g.torque) &&
           flag("object_detection", g.object_detection) && flag("motion_state", g.motion_state) &&
           number("voltage", g.voltage) && number("temperature", g.temperature) &&
           integer("status_code", g.status_code));
    return g;
}

}  // namespace

InputParser::InputParser() : d_(std::make_shared<Impl>()) {}
InputParser::InputParser(std::shared_ptr<Impl> record) : d_(std::move(record)) {}
InputParser::~InputParser() = default;
InputParser::InputParser(const InputParser &other) = default;
InputParser &InputParser::operator=(const InputParser &other) = default;

bool InputParser::popBool()
{
    const json *value = d_->next();
    if (!value)
        return false;
    if (!value->is_boolean())
        typeError("boolean", *value);
    return value->get<bool>();
}

int InputParser::popInt32()
{
    const json *value = d_->next();
    return value ? toInt32(*value) : 0;
}

int64_t InputParser::popInt64()
{
    const json *value = d_->next();
    return value ? toInt64(*value) : 0;
}

int16_t InputParser::popInt16()
{
    const json *value = d_->next();
    return value ? static_cast<int16_t>(toInt32(*value)) : 0;
}

double InputParser::popDouble()
{
    const json *value = d_->next();
    return value ? numberOrNaN(*value) : 0.0;
}

char InputParser::popChar()
{
    const json *value = d_->next();
    return value ? static_cast<char>(toInt32(*value)) : '\0';
}

std::vector<int> InputParser::popVectorInt()
{
    return popList<int>(*d_, toInt32);
}

std::vector<int16_t> InputParser::popVectorInt16()
{
    return popList<int16_t>(*d_, [](const json &element) { return static_cast<int16_t>(toInt32(element)); });
}

std::vector<double> InputParser::popVectorDouble()
{
    const json *value = d_->next();
    return value ? doublesOrEmpty(*value) : std::vector<double>();
}

std::vector<std::vector<double>> InputParser::popVectorVectorDouble()
{
    std::vector<std::vector<double>> out;
    const json *value = d_->next();
    if (!value || !value->is_array())
        return out;
    out.reserve(value->size());
    for (const auto &row : *value)
        out.push_back(doublesOrEmpty(row));
    return out;
}

std::vector<common_interface::JointStateType> InputParser::popVectorJointStateType()
{
    return popList<common_interface::JointStateType>(
        *d_, [](const json &element) { return element.get<common_interface::JointStateType>(); });
}

common_interface::RobotModeType InputParser::popRobotModeType()
{
    return popEnum<common_interface::RobotModeType>(*d_);
}

common_interface::OperationalModeType InputParser::popOperationalModeType()
{
    return popEnum<common_interface::OperationalModeType>(*d_);
}

common_interface::SafetyModeType InputParser::popSafetyModeType()
{
    return popEnum<common_interface::SafetyModeType>(*d_);
}

common_interface::RuntimeState InputParser::popRuntimeState()
{
    return popEnum<common_interface::RuntimeState>(*d_);
}

std::vector<common_interface::RobotMsg> InputParser::popRobotMsgVector()
{
    return popList<common_interface::RobotMsg>(
        *d_, [](const json &element) { return element.get<common_interface::RobotMsg>(); });
}

std::tuple<double, std::vector<double>, std::vector<double>, std::vector<double>> InputParser::popPayload()
{
    const json *value = d_->next();
    if (!value)
        return std::make_tuple(0.0, std::vector<double>(), std::vector<double>(), std::vector<double>());
    const json &payload = arrayOrTypeError(*value);
    (void)payload.at(3);  // fewer than four elements: the library's out-of-range error
    if (!payload[0].is_number())
        typeError("number", payload[0]);
    return std::make_tuple(payload[0].get<double>(), strictDoubles(payload[1]), strictDoubles(payload[2]),
                           strictDoubles(payload[3]));
}

std::vector<GripperStatus> InputParser::popGripperStatusVector()
{
    return popList<GripperStatus>(*d_, readGripper);
}

}  // namespace zorv_sdk
}  // namespace kovo
