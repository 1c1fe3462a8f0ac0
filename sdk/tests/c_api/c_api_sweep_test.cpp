// Every function of the C header that takes an interface pointer, called
// once with harmless arguments made from its parameter types: it must reach
// the remote operation of its own name (alarm1, pause1 and abort1 those of
// alarm, pause and abort), and send exactly one request. The list is
// generated from the header, so a function added there is swept too.

#include <array>
#include <cstring>
#include <set>
#include <string>

#include "c_api_fixture.h"

namespace c_api_test {
namespace {

// Memory every pointer argument may point into: large enough for any fixed
// read or write, rows and name lists included.
struct Pool
{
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
    }

    std::array<double, 64> doubles{};
    std::array<int, 64> ints{};
    std::array<float, 64> floats{};
    std::array<unsigned char, 64> bytes{};
    std::array<std::array<char, 256>, 8> buffers{};
    std::vector<char *> names;
    std::array<std::array<double, 16>, 8> rowStore{};
    std::vector<double *> rows;
    const char *strings[2] = {"x", nullptr};
    CircleParametersC circle{};
    SpiralParametersC spiral{};
    EnvelopingC enveloping{};
    TrajConfigC traj{};
    SafetyParametersC safety{};
    PlanContextC plan{};
    RobotMsgC messages[4];
};

// One argument of type T. Counts and sizes are 1: every rows and lists
// argument then stays within the pool.
template <class T>
struct Arg;

template <class T>
struct Scalar
{
    static T get(Pool &) { return T(1); }
};
template <>
struct Arg<int> : Scalar<int>
{
};
template <>
struct Arg<double> : Scalar<double>
{
};
template <>
struct Arg<float> : Scalar<float>
{
};
template <>
struct Arg<bool> : Scalar<bool>
{
};
template <>
struct Arg<char> : Scalar<char>
{
};
template <>
struct Arg<int16_t> : Scalar<int16_t>
{
};
template <>
struct Arg<uint16_t> : Scalar<uint16_t>
{
};
template <>
struct Arg<uint32_t> : Scalar<uint32_t>
{
};
template <>
struct Arg<uint64_t> : Scalar<uint64_t>
{
};

#define ZORV_SWEEP_ARG(T, expr)          \
    template <>                          \
    struct Arg<T>                        \
    {                                    \
        static T get(Pool &p) { return expr; } \
    };
ZORV_SWEEP_ARG(const double *, p.doubles.data())
ZORV_SWEEP_ARG(double *, p.doubles.data())
ZORV_SWEEP_ARG(const int *, p.ints.data())
ZORV_SWEEP_ARG(int *, p.ints.data())
ZORV_SWEEP_ARG(const float *, p.floats.data())
ZORV_SWEEP_ARG(float *, p.floats.data())
ZORV_SWEEP_ARG(const bool *, reinterpret_cast<const bool *>(p.bytes.data()))
ZORV_SWEEP_ARG(const uint8_t *, p.bytes.data())
ZORV_SWEEP_ARG(const char *, "x")
ZORV_SWEEP_ARG(char *, p.buffers[7].data())
ZORV_SWEEP_ARG(char **, p.names.data())
ZORV_SWEEP_ARG(const char **, p.strings)
ZORV_SWEEP_ARG(double **, p.rows.data())
ZORV_SWEEP_ARG(const CircleParametersC *, &p.circle)
ZORV_SWEEP_ARG(const SpiralParametersC *, &p.spiral)
ZORV_SWEEP_ARG(const TrajConfigC *, &p.traj)
ZORV_SWEEP_ARG(const SafetyParametersC *, &p.safety)
ZORV_SWEEP_ARG(PlanContextC *, &p.plan)
ZORV_SWEEP_ARG(RobotMsgC *, p.messages)
#undef ZORV_SWEEP_ARG

// Calls f with the object and made-up arguments; frees what it hands out.
template <class R, class Self, class... A>
void callWith(R (*f)(Self *, A...), Self *self, Pool &pool)
{
    R result = f(self, Arg<A>::get(pool)...);
    if constexpr (std::is_pointer<R>::value) {
        std::free(result);
    }
}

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

// The functions that have no remote operation behind them.
const std::set<std::string> kWithoutCall = {"getVecInt32",  "getVecFloat",  "getVecDouble",        "setVecInt32",
                                            "setVecFloat",  "setVecDouble", "modbusGetSignalNames"};

TEST_F(CApiSweep, EveryFunctionReachesItsOwnOperation)
{
    Pool pool;
    int swept = 0;
#define SWEEP(Class, name)                                                                      \
    {                                                                                           \
        SCOPED_TRACE(#name);                                                                    \
        const size_t before = sent();                                                           \
        callWith(&name, handle(static_cast<Class *>(nullptr)), pool);                           \
        if (kWithoutCall.count(#name) != 0) {                                                   \
            EXPECT_EQ(sent(), before);                                                          \
        } else {                                                                                \
            ASSERT_EQ(sent(), before + 1);                                                      \
            EXPECT_EQ(lastRequest().value("method", ""), remote(#Class, #name));                \
        }                                                                                       \
        ++swept;                                                                                \
    }
#include "c_api_functions.inc"
#undef SWEEP
    EXPECT_GT(swept, 500);
}

}  // namespace
}  // namespace c_api_test
