// Every function of the C header that takes an interface pointer, called
// once with arguments made from its parameter types: it must send exactly one
// request, to the remote operation of its own name (alarm1, pause1 and abort1
// those of alarm, pause and abort), with each argument under the named
// parameter that the header's parameter name gives. The list is generated
// from the header, so a function added there is swept too.

#include <array>
#include <cstdlib>
#include <utility>
#include <cstring>
#include <set>
#include <string>

#include "c_api_fixture.h"

namespace c_api_test {
namespace {

// One marked argument: the named parameter that must carry it.
struct Mark
{
    std::string name;
    json value;  // a number, a text, or the first element of a list
};

// Memory every pointer argument may point into, one area per argument
// position, each large enough for any fixed read or write, rows and name
// lists included. Each input argument carries a value of its own position
// (a mark), so that an argument handed to the wrong parameter shows.
struct Pool
{
    static constexpr size_t kPositions = 12;

    Pool()
    {
        for (auto &b : buffers) {
            b.fill('\0');
            names.push_back(b.data());
        }
        names.push_back(nullptr);
        for (auto &r : rowStore) {
            r.fill(0.0);
            rows.push_back(r.data());
        }
        rows.push_back(nullptr);
        traj.envelopings = &enveloping;
        std::memset(messages, 0, sizeof(messages));
        for (size_t i = 0; i < kPositions; ++i) {
            doubles[i].fill(marked(i));
            ints[i].fill(static_cast<int>(marked(i)));
            bytes[i].fill(static_cast<uint8_t>(marked(i)));
            texts[i] = std::string(1, static_cast<char>('a' + i)) + "-mark";
            lists[i][0] = texts[i].c_str();
        }
        flags.fill(1);
    }

    static double marked(size_t position) { return 100.0 + static_cast<double>(position); }
    void mark(const char *name, json value) { marks.push_back({name, std::move(value)}); }

    std::array<std::array<double, 64>, kPositions> doubles{};
    std::array<std::array<int, 64>, kPositions> ints{};
    std::array<std::array<uint8_t, 64>, kPositions> bytes{};
    std::array<std::string, kPositions> texts;
    std::array<std::array<const char *, 2>, kPositions> lists{};
    std::array<bool, 64> flags{};
    std::array<double, 64> out{};
    std::array<int, 64> intOut{};
    std::array<float, 64> floats{};
    std::array<std::array<char, 256>, 8> buffers{};
    std::vector<char *> names;
    std::array<std::array<double, 16>, 8> rowStore{};
    std::vector<double *> rows;
    CircleParametersC circle{};
    SpiralParametersC spiral{};
    EnvelopingC enveloping{};
    TrajConfigC traj{};
    SafetyParametersC safety{};
    PlanContextC plan{};
    RobotMsgC messages[8];  // a mock answer holds six
    std::vector<Mark> marks;
};

// Counts, sizes and lengths stay 1, so that every rows and lists argument
// stays within its area.
bool isCount(const std::string &name)
{
    return name == "count" || name == "size" || name == "len" ||
           (name.size() > 6 && name.compare(name.size() - 6, 6, "_count") == 0);
}

// One argument of type T at a position, with the parameter name the header
// gives it.
template <class T>
struct Arg;

template <class T>
struct Number
{
    static T get(Pool &p, size_t i, const char *name)
    {
        if (isCount(name)) {
            return T(1);
        }
        const T value = static_cast<T>(Pool::marked(i));
        p.mark(name, value);
        return value;
    }
};
template <>
struct Arg<int> : Number<int>
{
};
template <>
struct Arg<double> : Number<double>
{
};
template <>
struct Arg<float> : Number<float>
{
};
template <>
struct Arg<char> : Number<char>
{
};
template <>
struct Arg<int16_t> : Number<int16_t>
{
};
template <>
struct Arg<uint16_t> : Number<uint16_t>
{
};
template <>
struct Arg<uint32_t> : Number<uint32_t>
{
};
template <>
struct Arg<uint64_t> : Number<uint64_t>
{
};
template <>
struct Arg<bool>
{
    static bool get(Pool &, size_t, const char *) { return true; }
};

#define ZORV_SWEEP_ARG(T, expr)                                           \
    template <>                                                           \
    struct Arg<T>                                                         \
    {                                                                     \
        static T get(Pool &p, size_t i, const char *name)                 \
        {                                                                 \
            (void)i, (void)name;                                          \
            return expr;                                                  \
        }                                                                 \
    };
ZORV_SWEEP_ARG(const double *, (p.mark(name, Pool::marked(i)), p.doubles[i].data()))
ZORV_SWEEP_ARG(const int *, (p.mark(name, Pool::marked(i)), p.ints[i].data()))
ZORV_SWEEP_ARG(const uint8_t *, (p.mark(name, Pool::marked(i)), p.bytes[i].data()))
ZORV_SWEEP_ARG(const char *, (p.mark(name, p.texts[i]), p.texts[i].c_str()))
ZORV_SWEEP_ARG(const char **, (p.mark(name, p.texts[i]), p.lists[i].data()))
ZORV_SWEEP_ARG(const bool *, p.flags.data())
ZORV_SWEEP_ARG(const float *, p.floats.data())
ZORV_SWEEP_ARG(double *, p.out.data())
ZORV_SWEEP_ARG(int *, p.intOut.data())
ZORV_SWEEP_ARG(float *, p.floats.data())
ZORV_SWEEP_ARG(char *, p.buffers[7].data())
ZORV_SWEEP_ARG(char **, p.names.data())
ZORV_SWEEP_ARG(double **, p.rows.data())
ZORV_SWEEP_ARG(const CircleParametersC *, &p.circle)
ZORV_SWEEP_ARG(const SpiralParametersC *, &p.spiral)
ZORV_SWEEP_ARG(const TrajConfigC *, &p.traj)
ZORV_SWEEP_ARG(const SafetyParametersC *, &p.safety)
ZORV_SWEEP_ARG(PlanContextC *, &p.plan)
ZORV_SWEEP_ARG(RobotMsgC *, p.messages)
#undef ZORV_SWEEP_ARG

// Calls f with the object and marked arguments; frees what it hands out.
template <class R, class Self, class... A, size_t... I>
void callWith(R (*f)(Self *, A...), Self *self, Pool &pool, const std::vector<const char *> &names,
              std::index_sequence<I...>)
{
    R result = f(self, Arg<A>::get(pool, I, names.at(I))...);
    if constexpr (std::is_pointer<R>::value) {
        std::free(result);
    }
}

template <class R, class Self, class... A>
void callWith(R (*f)(Self *, A...), Self *self, Pool &pool, const std::vector<const char *> &names)
{
    ASSERT_EQ(names.size(), sizeof...(A)) << "the parameter names read from the header";
    callWith(f, self, pool, names, std::index_sequence_for<A...>());
}

// Whether a parameter's value carries the mark: the number or text itself,
// or, for lists, their first element (a text's first character for bytes).
bool carries(const json &value, const json &mark)
{
    if (value.is_array()) {
        if (value.empty()) {
            return false;
        }
        if (mark.is_string() && value.front().is_number()) {
            return value.front().get<int>() == mark.get<std::string>().front();
        }
        return carries(value.front(), mark);
    }
    if (value.is_string() && mark.is_number()) {
        return true;  // an enumeration by name: its number is not shown
    }
    return value == mark;
}

// The functions that have no remote operation behind them.
const std::set<std::string> kWithoutCall = {"getVecInt32",  "getVecFloat",  "getVecDouble",        "setVecInt32",
                                            "setVecFloat",  "setVecDouble", "modbusGetSignalNames"};

class CApiSweep : public CApiTest
{
public:
    // The remote name of a C function of that class.
    std::string remote(const std::string &className, const std::string &name) const
    {
        static const std::set<std::string> controllerWide = {"Math", "SystemInfo", "RuntimeMachine",
                                                             "RegisterControl", "Socket", "Serial"};
        std::string op = name;
        if (name == "alarm1" || name == "pause1" || name == "abort1") {
            op.pop_back();
        }
        return (controllerWide.count(className) != 0 ? "" : "rob1.") + className + "." + op;
    }

    // Calls one function and checks its request (one per signature, so that
    // the test stays quick to compile).
    template <class F, class Self>
    void sweep(F function, Self *self, const std::string &className, const std::string &name,
               const std::vector<const char *> &names)
    {
        SCOPED_TRACE(name);
        ++swept_;
        Pool pool;
        const size_t before = sent();
        callWith(function, self, pool, names);
        if (kWithoutCall.count(name) != 0) {
            EXPECT_EQ(sent(), before);
            return;
        }
        ASSERT_EQ(sent(), before + 1);
        const json request = lastRequest();
        EXPECT_EQ(request.value("method", ""), remote(className, name));
        const json params = request.value("params", json::object());
        for (const auto &mark : pool.marks) {
            if (params.contains(mark.name)) {
                EXPECT_TRUE(carries(params[mark.name], mark.value))
                    << mark.name << " = " << params[mark.name].dump() << ", mark " << mark.value;
                ++checked_;
            }
        }
    }

    int swept_ = 0;
    int checked_ = 0;

    Math *handle(Math *) { return math; }
    SystemInfo *handle(SystemInfo *) { return info; }
    RuntimeMachine *handle(RuntimeMachine *) { return runtime; }
    RegisterControl *handle(RegisterControl *) { return registers; }
    Socket *handle(Socket *) { return socket; }
    Serial *handle(Serial *) { return serial; }
    RobotConfig *handle(RobotConfig *) { return config; }
    MotionControl *handle(MotionControl *) { return motion; }
    ForceControl *handle(ForceControl *) { return force; }
    IoControl *handle(IoControl *) { return io; }
    SyncMove *handle(SyncMove *) { return sync; }
    RobotAlgorithm *handle(RobotAlgorithm *) { return algorithm; }
    RobotManage *handle(RobotManage *) { return manage; }
    RobotState *handle(RobotState *) { return state; }
    Trace *handle(Trace *) { return trace; }
};

TEST_F(CApiSweep, EveryFunctionReachesItsOwnOperationWithItsArgumentsInPlace)
{
#define SWEEP(Class, function, ...) \
    sweep(&function, handle(static_cast<Class *>(nullptr)), #Class, #function, {__VA_ARGS__});
#include "c_api_functions.inc"
#undef SWEEP
    EXPECT_GT(swept_, 500);
    EXPECT_GT(checked_, 550);
}

}  // namespace
}  // namespace c_api_test
