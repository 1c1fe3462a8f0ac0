#pragma once

// Reading a reply's "result" as the type of the call: the JSON library's own
// conversion, except that a number outside the range of a whole-number type
// or of float cannot be read as that type. The library would wrap an integer
// into the type's range and convert a floating value beyond it with undefined
// behaviour; here either fails as unreadable, with the library's out-of-range
// exception. A fraction is still cut toward zero, and true and false still
// read as 1 and 0 where the library reads them so.

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "jsonrpc/common.h"

namespace jsonrpccxx {

namespace result_detail {

/// Scalars whose range a JSON number can leave: every whole-number type but
/// bool, and float.
template <class T>
constexpr bool kRanged = (std::is_integral<T>::value && !std::is_same<T, bool>::value) || std::is_same<T, float>::value;

/// Types that hold a ranged scalar somewhere (also in a list or a tuple).
template <class T>
struct Holds : std::integral_constant<bool, kRanged<T>>
{
};
template <class E, class A>
struct Holds<std::vector<E, A>> : Holds<E>
{
};
template <class... Ts>
struct Holds<std::tuple<Ts...>> : std::integral_constant<bool, (Holds<Ts>::value || ...)>
{
};

template <class T>
std::string rangeText()
{
    std::ostringstream text;
    if (std::is_floating_point<T>::value) {
        text.precision(std::numeric_limits<T>::max_digits10);
    }
    text << +std::numeric_limits<T>::lowest() << " to " << +std::numeric_limits<T>::max();
    return text.str();
}

template <class T>
[[noreturn]] void outOfRange(const json &value)
{
    throw json::out_of_range::create(406, "number overflow: " + value.dump() + " is outside " + rangeText<T>(),
                                     &value);
}

template <class T>
T readScalar(const json &value)
{
    if (!value.is_number()) {
        return value.get<T>();  // a boolean where the library takes one, else its type error
    }
    if constexpr (std::is_floating_point<T>::value) {
        const double number = value.get<double>();
        if (!(std::fabs(number) <= std::numeric_limits<T>::max())) {
            outOfRange<T>(value);
        }
        return static_cast<T>(number);
    } else {
        using Limits = std::numeric_limits<T>;
        bool fits;
        if (value.is_number_unsigned()) {
            fits = value.get<json::number_unsigned_t>() <= static_cast<std::uint64_t>(Limits::max());
        } else if (value.is_number_integer()) {
            const auto number = value.get<json::number_integer_t>();
            fits = std::is_signed<T>::value
                       ? number >= static_cast<std::int64_t>(Limits::min()) &&
                             number <= static_cast<std::int64_t>(Limits::max())
                       : number >= 0 && static_cast<std::uint64_t>(number) <= static_cast<std::uint64_t>(Limits::max());
        } else {
            // Cut toward zero, then within [min, max]: max + 1 is 2^digits,
            // exact in a double where max itself may not be.
            const double whole = std::trunc(value.get<double>());
            const double end = std::ldexp(1.0, Limits::digits);
            fits = whole >= (std::is_signed<T>::value ? -end : 0.0) && whole < end;
        }
        if (!fits) {
            outOfRange<T>(value);
        }
        return value.get<T>();
    }
}

template <class T>
T read(const json &value);

template <class Tuple, size_t... I>
Tuple readTuple(const json &value, std::index_sequence<I...>)
{
    return Tuple(read<std::tuple_element_t<I, Tuple>>(value.at(I))...);
}

template <class T>
struct Reader
{
    static T read(const json &value) { return readScalar<T>(value); }
};
template <class E, class A>
struct Reader<std::vector<E, A>>
{
    static std::vector<E, A> read(const json &value)
    {
        if (!value.is_array()) {
            return value.get<std::vector<E, A>>();  // the library's type error
        }
        std::vector<E, A> out;
        out.reserve(value.size());
        for (const json &element : value) {
            out.push_back(result_detail::read<E>(element));
        }
        return out;
    }
};
template <class... Ts>
struct Reader<std::tuple<Ts...>>
{
    static std::tuple<Ts...> read(const json &value)
    {
        if (!value.is_array()) {
            return value.get<std::tuple<Ts...>>();  // the library's type error
        }
        return readTuple<std::tuple<Ts...>>(value, std::index_sequence_for<Ts...>());
    }
};

template <class T>
T read(const json &value)
{
    if constexpr (Holds<T>::value) {
        return Reader<T>::read(value);
    } else {
        return value.get<T>();
    }
}

}  // namespace result_detail

/// A reply's "result" as T; throws the JSON library's exceptions for a value
/// that cannot be read as T.
template <class T>
T readResult(const json &result)
{
    return result_detail::read<T>(result);
}

}  // namespace jsonrpccxx
