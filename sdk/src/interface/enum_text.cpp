#include "zorv_sdk/interface/enum_text.h"

#include <nlohmann/json.hpp>

namespace kovo {
namespace common_interface {

namespace {

// The value's name from its JSON table. A value outside the table writes the
// table's first name, which reads back as another value: that is how it shows.
template <class E>
std::string enumText(const char *type, E value)
{
    const nlohmann::json name = value;
    // "Unkown" is the controller's own spelling.
    return std::string(type) + '.' + (name.get<E>() == value ? name.get<std::string>() : "Unkown");
}

}  // namespace

std::string toString(RobotModeType mode)
{
    return enumText("RobotModeType", mode);
}

std::string toString(SafetyModeType mode)
{
    return enumText("SafetyModeType", mode);
}

}  // namespace common_interface
}  // namespace kovo
