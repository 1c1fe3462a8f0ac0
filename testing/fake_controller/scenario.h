#pragma once

// Reading a scenario by hand-written JSON: each member is checked against the
// type it must have, so a slip in the file ends with the member's name rather
// than with the JSON library's bare type error (or a silently wrapped port).

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace fake_controller {

/// A scenario member of the wrong type; what() names the member
/// ("rtde.port"). An empty member stands for the value being read itself.
class ScenarioError : public std::runtime_error
{
public:
    ScenarioError(const std::string &member, const std::string &problem)
        : std::runtime_error(member.empty() ? problem : member + ": " + problem), member_(member), problem_(problem)
    {
    }

    const std::string &member() const { return member_; }

    /// The same error seen from the object that holds the member.
    ScenarioError under(const std::string &parent) const
    {
        return ScenarioError(member_.empty() ? parent : parent + "." + member_, problem_);
    }

private:
    std::string member_;
    std::string problem_;
};

namespace scenario {

/// The value as the error shows it: numbers by value, the rest by kind.
inline std::string shown(const nlohmann::json &value)
{
    return value.is_number() ? value.dump() : std::string(value.type_name());
}

template <class T>
std::string expected()
{
    if constexpr (std::is_same_v<T, bool>) {
        return "true or false";
    } else if constexpr (std::is_integral_v<T>) {
        return "an integer from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
               std::to_string(std::numeric_limits<T>::max());
    } else if constexpr (std::is_same_v<T, std::string>) {
        return "a string";
    } else {
        static_assert(std::is_same_v<T, std::vector<std::string>>, "no scenario reading for this type");
        return "a list of strings";
    }
}

/// The value as a T, or ScenarioError naming `member`.
template <class T>
T as(const nlohmann::json &value, const std::string &member)
{
    bool fits = false;
    if constexpr (std::is_same_v<T, bool>) {
        fits = value.is_boolean();
    } else if constexpr (std::is_integral_v<T>) {
        if (value.is_number_unsigned()) {
            fits = value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        } else if (value.is_number_integer()) {
            fits = std::is_signed_v<T> &&
                   value.get<std::int64_t>() >= static_cast<std::int64_t>(std::numeric_limits<T>::min());
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        fits = value.is_string();
    } else {
        fits = value.is_array();
        for (const auto &item : value) {
            fits = fits && item.is_string();
        }
    }
    if (!fits) {
        throw ScenarioError(member, "must be " + expected<T>() + ", not " + shown(value));
    }
    return value.get<T>();
}

/// The value itself when it is an object.
inline const nlohmann::json &object(const nlohmann::json &value, const std::string &member)
{
    if (!value.is_object()) {
        throw ScenarioError(member, "must be an object, not " + shown(value));
    }
    return value;
}

/// The member `key` of an object as a T, or `fallback` when it is absent.
template <class T>
T member(const nlohmann::json &object, const std::string &key, T fallback)
{
    const auto found = object.find(key);
    return found == object.end() ? fallback : as<T>(*found, key);
}

/// The member `key` of an object as a T; absent is an error too.
template <class T>
T required(const nlohmann::json &object, const std::string &key)
{
    const auto found = object.find(key);
    if (found == object.end()) {
        throw ScenarioError(key, "is missing");
    }
    return as<T>(*found, key);
}

}  // namespace scenario
}  // namespace fake_controller
