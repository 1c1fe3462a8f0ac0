#pragma once

// Sweep support: calls one public operation against the fake controller and
// checks that it reaches the controller under its own remote name, with
// exactly the named parameters of the operation table beside the tests
// (operation_keys.txt), and that a scripted result comes back converted to
// the operation's result type.
//
// Everything is derived from the member-function pointer: each argument
// gets a value of its type that no other position of the call gets, so a
// key bound to the wrong argument shows; the reply is a distinctive value of
// the result type (never the mock value, so a proxy that answers locally
// fails). One line per operation:
//
//   class MotionSweep : public sweep::SweepTest {};
//
//   TEST_F(MotionSweep, MotionControl)
//   {
//       auto mc = target(robot()->getMotionControl(), "rob1.MotionControl.");
//       SWEEP(mc, MotionControl, moveJoint);          // "rob1.MotionControl.moveJoint"
//   }
//
// Each line checks that exactly one request arrived, that its "method" is the
// expected name, that its "params" are the table's keys bound to the
// arguments in order (and absent for an operation without parameters), and
// that the result equals the scripted value. Within one test, two lines
// reaching the same remote name fail, and every operation the table lists
// for a class the test sweeps must have been swept.

#include <array>
#include <cstdint>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "facade_fixture.h"
#include "proxies/mock_values.h"
#include "zorv_sdk/zorv_api.h"

namespace sweep {

using nlohmann::json;

// ---------------------------------------------------------------------------
// Scripted replies: Scripted<T>::make(seed) gives the reply text of a value of
// T and the value it must read as. `seed` varies the elements of lists,
// tuples and maps so that a swapped or dropped element shows.

template <class T>
struct Reply
{
    json wire;
    T value;
};

template <class T, class Enable = void>
struct Scripted
{
    // A result type without a scripted reply: add a specialisation below.
    static_assert(sizeof(T) == 0, "no scripted reply for this result type");
};

template <class T>
struct ScriptedNumber
{
    static Reply<T> make(T base, int seed)
    {
        const T v = static_cast<T>(base + static_cast<T>(seed));
        return {json(v), v};
    }
};

// false: the mock value of bool is true.
template <>
struct Scripted<bool>
{
    static Reply<bool> make(int) { return {json(false), false}; }
};
template <>
struct Scripted<short>
{
    static Reply<short> make(int seed) { return ScriptedNumber<short>::make(7, seed); }
};
template <>
struct Scripted<int>
{
    static Reply<int> make(int seed) { return ScriptedNumber<int>::make(7, seed); }
};
template <>
struct Scripted<int64_t>
{
    // Beyond 32 bits.
    static Reply<int64_t> make(int seed) { return ScriptedNumber<int64_t>::make(-(int64_t(1) << 40), seed); }
};
// Above the largest int.
template <>
struct Scripted<unsigned int>
{
    static Reply<unsigned int> make(int seed) { return ScriptedNumber<unsigned int>::make(3000000007u, seed); }
};
// Above 2^63: a signed read on the way would change it.
template <>
struct Scripted<uint64_t>
{
    static Reply<uint64_t> make(int seed)
    {
        return ScriptedNumber<uint64_t>::make(9223372036854775813ull, seed);
    }
};
template <>
struct Scripted<float>
{
    static Reply<float> make(int seed) { return ScriptedNumber<float>::make(1.5F, seed); }
};
template <>
struct Scripted<double>
{
    static Reply<double> make(int seed) { return ScriptedNumber<double>::make(1.5, seed); }
};
// Characters travel as signed numbers; negative ones show a sign slip.
template <>
struct Scripted<char>
{
    static Reply<char> make(int seed)
    {
        const int n = -23 + seed;
        return {json(n), static_cast<char>(static_cast<signed char>(n))};
    }
};
template <>
struct Scripted<std::string>
{
    static Reply<std::string> make(int seed)
    {
        const std::string s = "swept \xC3\xA9 " + std::to_string(seed);
        return {json(s), s};
    }
};

// Enumerations: by a name that is neither the first of the table (what an
// unknown name reads as) nor the mock value's; the seed picks among them.
template <class E>
struct Scripted<E, std::enable_if_t<std::is_enum<E>::value>>
{
    static Reply<E> make(int seed)
    {
        const json fallback = static_cast<E>(std::numeric_limits<std::underlying_type_t<E>>::min());
        const json mock = kovo::jsonrpc_client::defaultValue<E>();
        std::vector<E> names;
        for (int v = -2; v <= 64; ++v) {
            const E e = static_cast<E>(v);
            const json name = e;
            if (name != fallback && name != mock && name.get<E>() == e) {
                names.push_back(e);
            }
        }
        if (names.empty()) {
            ADD_FAILURE() << "no distinctive name for an enumeration";
            return {fallback, fallback.get<E>()};
        }
        const E e = names[names.size() - 1 - static_cast<size_t>(seed) % names.size()];
        return {json(e), e};
    }
};

template <>
struct Scripted<kovo::common_interface::RobotMsg>
{
    static Reply<kovo::common_interface::RobotMsg> make(int seed)
    {
        kovo::common_interface::RobotMsg msg;
        msg.level = kovo::common_interface::TraceLevel::WARNING;
        msg.timestamp = 9223372036854775809ull + static_cast<uint64_t>(seed);
        msg.code = 7 + seed;
        msg.source = "sweep";
        msg.args = {"a", std::to_string(seed)};
        return {json{{"level", "WARNING"},
                     {"timestamp", msg.timestamp},
                     {"code", msg.code},
                     {"source", msg.source},
                     {"args", msg.args}},
                msg};
    }
};

// Lists of six.
template <class T>
struct Scripted<std::vector<T>>
{
    static Reply<std::vector<T>> make(int seed)
    {
        Reply<std::vector<T>> r{json::array(), {}};
        for (int i = 0; i < 6; ++i) {
            Reply<T> e = Scripted<T>::make(seed + i);
            r.wire.push_back(std::move(e.wire));
            r.value.push_back(std::move(e.value));
        }
        return r;
    }
};

template <class T, size_t N>
struct Scripted<std::array<T, N>>
{
    static Reply<std::array<T, N>> make(int seed)
    {
        Reply<std::array<T, N>> r{json::array(), {}};
        for (size_t i = 0; i < N; ++i) {
            Reply<T> e = Scripted<T>::make(seed + static_cast<int>(i));
            r.wire.push_back(std::move(e.wire));
            r.value[i] = std::move(e.value);
        }
        return r;
    }
};

// Maps as objects of two members.
template <class Map>
struct ScriptedMap
{
    static Reply<Map> make(int seed)
    {
        Reply<Map> r{json::object(), {}};
        for (int i = 0; i < 2; ++i) {
            const std::string key = "k" + std::to_string(seed + i);
            Reply<typename Map::mapped_type> e = Scripted<typename Map::mapped_type>::make(seed + i);
            r.wire[key] = std::move(e.wire);
            r.value.emplace(key, std::move(e.value));
        }
        return r;
    }
};
template <class V>
struct Scripted<std::unordered_map<std::string, V>> : ScriptedMap<std::unordered_map<std::string, V>>
{
};
template <class V>
struct Scripted<std::map<std::string, V>> : ScriptedMap<std::map<std::string, V>>
{
};

// Tuples and pairs as arrays, each element from its own seed.
template <class... T>
struct Scripted<std::tuple<T...>>
{
    static Reply<std::tuple<T...>> make(int seed) { return build(seed, std::index_sequence_for<T...>()); }

    template <size_t... I>
    static Reply<std::tuple<T...>> build(int seed, std::index_sequence<I...>)
    {
        std::tuple<Reply<T>...> parts{Scripted<T>::make(seed + 10 * static_cast<int>(I))...};
        return {json::array({std::get<I>(parts).wire...}), std::tuple<T...>(std::get<I>(parts).value...)};
    }
};
template <class A, class B>
struct Scripted<std::pair<A, B>>
{
    static Reply<std::pair<A, B>> make(int seed)
    {
        Reply<A> a = Scripted<A>::make(seed);
        Reply<B> b = Scripted<B>::make(seed + 10);
        return {json::array({a.wire, b.wire}), {a.value, b.value}};
    }
};

// ---------------------------------------------------------------------------
// Arguments: Distinct<T>::make(seed) gives a value of T for each seed (the
// argument's position, from 1), different from the other positions' values.

template <class T, class Enable = void>
struct Distinct
{
    // An argument type without distinct values: add a specialisation below.
    static_assert(sizeof(T) == 0, "no distinct argument value for this type");
};

// Alternating, so that two flags of one call differ.
template <>
struct Distinct<bool>
{
    static bool make(int seed) { return seed % 2 == 1; }
};
// Negative: a sign slip shows.
template <>
struct Distinct<char>
{
    static char make(int seed) { return static_cast<char>(static_cast<signed char>(-20 - seed)); }
};
template <class T>
struct Distinct<T, std::enable_if_t<std::is_integral<T>::value && !std::is_same<T, bool>::value &&
                                    !std::is_same<T, char>::value>>
{
    static T make(int seed) { return static_cast<T>(10 + seed); }
};
template <class T>
struct Distinct<T, std::enable_if_t<std::is_floating_point<T>::value>>
{
    static T make(int seed) { return static_cast<T>(seed) + static_cast<T>(0.25); }
};
template <>
struct Distinct<std::string>
{
    static std::string make(int seed) { return "s" + std::to_string(seed) + " \xC3\xA9"; }
};
// Enumerations: a different name of the table for each position.
template <class E>
struct Distinct<E, std::enable_if_t<std::is_enum<E>::value>>
{
    static E make(int seed)
    {
        std::vector<E> named;
        for (int v = -2; v <= 64; ++v) {
            const E e = static_cast<E>(v);
            const json name = e;
            if (name.get<E>() == e) {
                named.push_back(e);
            }
        }
        return named.at(static_cast<size_t>(seed) % named.size());
    }
};
template <class T>
struct Distinct<std::vector<T>>
{
    static std::vector<T> make(int seed) { return {Distinct<T>::make(seed), Distinct<T>::make(seed + 20)}; }
};
template <class T, size_t N>
struct Distinct<std::array<T, N>>
{
    static std::array<T, N> make(int seed)
    {
        std::array<T, N> values{};
        for (size_t i = 0; i < N; ++i) {
            values[i] = Distinct<T>::make(seed + 20 * static_cast<int>(i));
        }
        return values;
    }
};
template <class T>
struct Distinct<std::set<T>>
{
    static std::set<T> make(int seed) { return {Distinct<T>::make(seed), Distinct<T>::make(seed + 20)}; }
};
template <class T>
struct Distinct<std::unordered_set<T>>
{
    static std::unordered_set<T> make(int seed) { return {Distinct<T>::make(seed), Distinct<T>::make(seed + 20)}; }
};
template <class V>
struct Distinct<std::unordered_map<std::string, V>>
{
    static std::unordered_map<std::string, V> make(int seed)
    {
        return {{"k" + std::to_string(seed), Distinct<V>::make(seed)}};
    }
};
template <class V>
struct Distinct<std::map<std::string, V>>
{
    static std::map<std::string, V> make(int seed) { return {{"k" + std::to_string(seed), Distinct<V>::make(seed)}}; }
};
// Records: one member carries the position.
template <>
struct Distinct<kovo::common_interface::CircleParameters>
{
    static kovo::common_interface::CircleParameters make(int seed)
    {
        kovo::common_interface::CircleParameters r;
        r.a = Distinct<double>::make(seed);
        return r;
    }
};
template <>
struct Distinct<kovo::common_interface::SpiralParameters>
{
    static kovo::common_interface::SpiralParameters make(int seed)
    {
        kovo::common_interface::SpiralParameters r;
        r.angle = Distinct<double>::make(seed);
        return r;
    }
};
template <>
struct Distinct<kovo::common_interface::TrajConfig>
{
    static kovo::common_interface::TrajConfig make(int seed)
    {
        kovo::common_interface::TrajConfig r;
        r.init_joint = Distinct<std::vector<double>>::make(seed);
        return r;
    }
};
template <>
struct Distinct<kovo::common_interface::VibrationRecalibrationParameter>
{
    static kovo::common_interface::VibrationRecalibrationParameter make(int seed)
    {
        kovo::common_interface::VibrationRecalibrationParameter r;
        r.mass = Distinct<double>::make(seed);
        return r;
    }
};
template <>
struct Distinct<kovo::common_interface::WObjectData>
{
    static kovo::common_interface::WObjectData make(int seed)
    {
        kovo::common_interface::WObjectData r;
        r.attach_frame = Distinct<std::string>::make(seed);
        return r;
    }
};
template <>
struct Distinct<kovo::common_interface::RobotSafetyParameterRange>
{
    static kovo::common_interface::RobotSafetyParameterRange make(int seed)
    {
        kovo::common_interface::RobotSafetyParameterRange r;
        r.tool_inclination = Distinct<float>::make(seed);
        return r;
    }
};

template <class... A, size_t... I>
std::tuple<A...> distinctArguments(std::index_sequence<I...>)
{
    return std::tuple<A...>(Distinct<A>::make(static_cast<int>(I) + 1)...);
}

template <class... A, size_t... I>
json expectedParams(const std::vector<std::string> &keys, const std::tuple<A...> &args, std::index_sequence<I...>)
{
    json params = json::object();
    (void)std::initializer_list<int>{(params[keys.at(I)] = json(std::get<I>(args)), 0)...};
    return params;
}

// ---------------------------------------------------------------------------
// The operation table: "Class.operation" -> parameter keys in argument order.

inline const std::map<std::string, std::vector<std::string>> &operationKeys()
{
    static const std::map<std::string, std::vector<std::string>> table = [] {
        std::map<std::string, std::vector<std::string>> rows;
        std::ifstream in(ZORV_OPERATION_KEYS);
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') {
                continue;
            }
            std::istringstream words(line);
            std::string name;
            words >> name;
            std::vector<std::string> keys;
            for (std::string key; words >> key;) {
                keys.push_back(key);
            }
            rows.emplace(name, keys);
        }
        return rows;
    }();
    return table;
}

using facade_test::same;

// ---------------------------------------------------------------------------

/// An interface object and the prefix of its remote names ("rob1.RobotConfig.",
/// "axis1.AxisInterface.", "Math.").
template <class C>
struct Target
{
    std::shared_ptr<C> object;
    std::string prefix;
};

/// A fake controller with the robots rob1 and rob2 and the axis axis1, and a
/// client logged in to it; the sweep of one operation.
class SweepTest : public facade_test::ControllerTest
{
protected:
    template <class C>
    static Target<C> target(std::shared_ptr<C> object, std::string prefix)
    {
        return {std::move(object), std::move(prefix)};
    }

    std::shared_ptr<kovo::common_interface::RobotInterface> robot() { return client_.getRobotInterface("rob1"); }

    /// Calls `op` (the operation `name` of `className`) on the target with
    /// distinct arguments after scripting the reply of `method`, and checks
    /// request and result.
    template <class C, class R, class... A>
    void sweep(const Target<C> &t, R (C::*op)(A...), const std::string &className, const std::string &name,
               const std::string &method)
    {
        ASSERT_NE(t.object, nullptr) << "no object for " << method;

        EXPECT_TRUE(reached_.insert(method).second) << method << " is reached by a second operation";
        classes_.insert(className);
        swept_.insert(className + "." + name);
        const auto row = operationKeys().find(className + "." + name);
        ASSERT_NE(row, operationKeys().end()) << className << "." << name << " is not in the operation table";
        ASSERT_EQ(row->second.size(), sizeof...(A)) << "keys in the table and arguments of the operation";

        const Reply<R> reply = Scripted<R>::make(0);
        EXPECT_FALSE(same(reply.value, kovo::jsonrpc_client::defaultValue<R>()))
            << "the scripted reply " << reply.wire.dump() << " equals the mock value";
        service_.on(method, fake_controller::RpcReply::withResult(reply.wire));

        using Args = std::tuple<std::decay_t<A>...>;
        Args args = distinctArguments<std::decay_t<A>...>(std::index_sequence_for<A...>());
        const json params = expectedParams(row->second, args, std::index_sequence_for<A...>());
        const size_t before = service_.received().size();
        try {
            const R result = std::apply([&](auto &...a) { return ((*t.object).*op)(a...); }, args);
            EXPECT_TRUE(same(result, reply.value))
                << "reply " << reply.wire.dump() << " read as " << ::testing::PrintToString(result);
        } catch (const kovo::common_interface::ZorvException &e) {
            ADD_FAILURE() << "failed with " << e.code() << ": " << e.what();
        }

        const std::vector<std::string> received = service_.received();
        ASSERT_EQ(received.size(), before + 1) << "requests sent by one call";
        const json request = json::parse(received.back(), nullptr, false);
        ASSERT_TRUE(request.is_object()) << received.back();
        EXPECT_EQ(request.value("method", json()), method) << received.back();
        if (row->second.empty()) {
            EXPECT_FALSE(request.contains("params")) << received.back();
        } else {
            EXPECT_EQ(request.value("params", json()), params)
                << "sent " << received.back() << "\nexpected params " << params.dump();
        }
    }

    // Every operation the table lists for a class this test swept was swept.
    void TearDown() override
    {
        for (const auto &row : operationKeys()) {
            const std::string className = row.first.substr(0, row.first.find('.'));
            if (classes_.count(className) > 0) {
                EXPECT_EQ(swept_.count(row.first), 1u) << row.first << " was not swept";
            }
        }
    }

private:
    std::set<std::string> reached_;
    std::set<std::string> classes_;
    std::set<std::string> swept_;
};

}  // namespace sweep

/// Sweeps Class::op of the target, expecting the remote name prefix + "op".
#define SWEEP(target_, Class, op)                                                  \
    do {                                                                           \
        SCOPED_TRACE(#op);                                                         \
        const auto &sweep_target_ = (target_);                                     \
        sweep(sweep_target_, &Class::op, #Class, #op, sweep_target_.prefix + #op); \
    } while (0)
