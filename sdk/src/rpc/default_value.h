#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace kovo {
namespace jsonrpc_client {

/// The mock value of a remote operation's result type: answered by mock
/// records and by failed calls in exception-free mode. A new value each call.
template <typename T>
struct MockValue;  // one specialisation per result type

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

inline std::vector<double> zeros(size_t n)
{
    return std::vector<double>(n, 0.0);
}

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
    static std::tuple<std::vector<std::string>, int> make() { return {{"str"}, 0}; }
};
template <>
struct MockValue<std::tuple<std::vector<std::vector<double>>, int>>
{
    static std::tuple<std::vector<std::vector<double>>, int> make()
    {
        return {std::vector<std::vector<double>>(6, detail::zeros(6)), 0};
    }
};

}  // namespace jsonrpc_client
}  // namespace kovo
