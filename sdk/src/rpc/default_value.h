#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kovo {
namespace jsonrpc_client {

/// The mock value of a remote operation's result type: answered by mock
/// records and by failed calls in exception-free mode. A new value each call.
/// Numbers, strings, lists and maps are here; the interface's own result
/// types are in proxies/mock_values.h.
template <typename T>
struct MockValue;

template <typename T>
T defaultValue()
{
    return MockValue<T>::make();
}

/// The mock string: the three letters str between double quotes.
inline std::string mockString()
{
    return "\"str\"";
}

namespace detail {

template <typename T>
struct MockZero
{
    static T make() { return T(0); }
};

}  // namespace detail

template <>
struct MockValue<bool>
{
    static bool make() { return true; }
};
template <>
struct MockValue<char> : detail::MockZero<char>
{
};
template <>
struct MockValue<short> : detail::MockZero<short>
{
};
template <>
struct MockValue<int> : detail::MockZero<int>
{
};
template <>
struct MockValue<unsigned int> : detail::MockZero<unsigned int>
{
};
template <>
struct MockValue<uint64_t> : detail::MockZero<uint64_t>
{
};
template <>
struct MockValue<float> : detail::MockZero<float>
{
};
template <>
struct MockValue<double> : detail::MockZero<double>
{
};
template <>
struct MockValue<std::string>
{
    static std::string make() { return mockString(); }
};

// Lists hold six mock elements.
template <typename T>
struct MockValue<std::vector<T>>
{
    static std::vector<T> make() { return std::vector<T>(6, defaultValue<T>()); }
};

template <typename V>
struct MockValue<std::unordered_map<std::string, V>>
{
    static std::unordered_map<std::string, V> make() { return {{mockString(), defaultValue<V>()}}; }
};

}  // namespace jsonrpc_client
}  // namespace kovo
