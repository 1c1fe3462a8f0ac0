#pragma once

// Conversions of single JSON values as the real-time channel reads them.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace kovo {
namespace zorv_sdk {
namespace rtde_json {

using json = nlohmann::json;

/// Raises the JSON library's type error "type must be <expected>, but is <type>".
[[noreturn]] inline void typeError(const char *expected, const json &value)
{
    throw json::type_error::create(302, std::string("type must be ") + expected + ", but is " + value.type_name(),
                                   &value);
}

/// A number (floating point truncated toward zero) or true/false as 1/0.
/// A floating-point value outside the int range is an out-of-range error.
inline int toInt32(const json &value)
{
    switch (value.type()) {
    case json::value_t::number_integer:
        return static_cast<int>(value.get_ref<const json::number_integer_t &>());
    case json::value_t::number_unsigned:
        return static_cast<int>(value.get_ref<const json::number_unsigned_t &>());
    case json::value_t::number_float: {
        const double d = value.get_ref<const json::number_float_t &>();
        if (!(d > -2147483649.0 && d < 2147483648.0))
            throw json::out_of_range::create(406, "number overflow converting " + value.dump() + " to int", &value);
        return static_cast<int>(d);
    }
    case json::value_t::boolean:
        return value.get_ref<const json::boolean_t &>() ? 1 : 0;
    default:
        typeError("number", value);
    }
}

/// A number (floating point truncated toward zero); booleans are a type error.
inline int64_t toInt64(const json &value)
{
    switch (value.type()) {
    case json::value_t::number_integer:
        return value.get_ref<const json::number_integer_t &>();
    case json::value_t::number_unsigned:
        return static_cast<int64_t>(value.get_ref<const json::number_unsigned_t &>());
    case json::value_t::number_float: {
        const double d = value.get_ref<const json::number_float_t &>();
        if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0))
            throw json::out_of_range::create(406, "number overflow converting " + value.dump() + " to int64", &value);
        return static_cast<int64_t>(d);
    }
    default:
        typeError("number", value);
    }
}

/// Raises the type error that dumping the value would raise for a text that
/// is not valid UTF-8 (keys included); the value itself is not dumped.
void checkUtf8(const json &value);

}  // namespace rtde_json
}  // namespace zorv_sdk
}  // namespace kovo
