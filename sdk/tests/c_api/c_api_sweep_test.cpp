// Every function of the C header that takes an interface pointer, called
// once with arguments made from its parameter types: it must send exactly one
// request, to the remote operation of its own name (alarm1, pause1 and abort1
// those of alarm, pause and abort), with each argument under the named
// parameter that the header's parameter name gives. The list is generated
// from the header, so a function added there is swept too.
//
// A function with an output is called three times more: with the output null
// (refused before the request), and with real answers in the operation's
// wire format, one holding one value more than the output's documented count
// and one holding a single value. Each output is a heap block of exactly its
// count, so the address checker sees a write past it; what lands in it, the
// result and rpc_errorCode are checked against the header's rule for that
// kind of output.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "c_api_fixture.h"

namespace c_api_test {
namespace {

// One marked argument: the named parameter that must carry it.
struct Mark
{
    std::string name;
    json value;  // a number, a text, or the first element of a list
};

// The documented number of elements behind a pointer parameter, where it is
// not the default of its type (below, at Arg): "function.parameter", or
// "parameter" for a name that means the same in every function. Counts,
// sizes and lengths passed beside a pointer are 1 in the sweep.
const std::map<std::string, size_t> kCounts = {
    // Arrays in.
    {"rotv", 3}, {"rpy", 3}, {"distances", 3}, {"v_in_b", 3}, {"V_in_a", 3}, {"gravity", 3}, {"cog", 3},
    {"aom", 3}, {"com", 3}, {"quant", 4}, {"F_b_a_old", 9}, {"inertia", 9}, {"inertial", 9},
    // Results of Math.
    {"quaternionToRpy.result", 3}, {"rpyToQuaternion.result", 4}, {"tcpOffsetIdentify.result", 3},
    // Outputs of 3 doubles and joint vectors.
    {"getGravity.out", 3},
    {"getPauseJointPositions.q", ZORV_C_MAX_JOINTS},
    {"getHomePosition.out", ZORV_C_MAX_JOINTS},
    {"getJointMaxPositions.out", ZORV_C_MAX_JOINTS},
    {"getJointMinPositions.out", ZORV_C_MAX_JOINTS},
    {"getJointMaxSpeeds.out", ZORV_C_MAX_JOINTS},
    {"getJointMaxAccelerations.out", ZORV_C_MAX_JOINTS},
    {"getLimitJointMaxPositions.out", ZORV_C_MAX_JOINTS},
    {"getLimitJointMinPositions.out", ZORV_C_MAX_JOINTS},
    {"getLimitJointMaxSpeeds.out", ZORV_C_MAX_JOINTS},
    {"getLimitJointMaxAccelerations.out", ZORV_C_MAX_JOINTS},
    {"getJointPositions.out", ZORV_C_MAX_JOINTS},
    {"getJointSpeeds.out", ZORV_C_MAX_JOINTS},
    {"getJointAccelerations.out", ZORV_C_MAX_JOINTS},
    {"getJointTorqueSensors.out", ZORV_C_MAX_JOINTS},
    {"getJointContactTorques.out", ZORV_C_MAX_JOINTS},
    {"getJointCurrents.out", ZORV_C_MAX_JOINTS},
    {"getJointVoltages.out", ZORV_C_MAX_JOINTS},
    {"getJointTemperatures.out", ZORV_C_MAX_JOINTS},
    {"getJointTargetPositions.out", ZORV_C_MAX_JOINTS},
    {"getJointTargetSpeeds.out", ZORV_C_MAX_JOINTS},
    {"getJointTargetAccelerations.out", ZORV_C_MAX_JOINTS},
    {"getJointTargetTorques.out", ZORV_C_MAX_JOINTS},
    {"getJointTargetCurrents.out", ZORV_C_MAX_JOINTS},
    {"getJointPositionsHistory.q", ZORV_C_MAX_JOINTS},
    // Ints out.
    {"getJointFirmwareVersions.versions", ZORV_C_MAX_JOINTS},
    {"getJointHardwareVersions.versions", ZORV_C_MAX_JOINTS},
    {"getJointState.states", ZORV_C_MAX_JOINTS},
    {"getJointServoMode.modes", ZORV_C_MAX_JOINTS},
    {"modbusGetSignalTypes.out", 1}, {"modbusGetSignalValues.out", 1}, {"modbusGetSignalErrors.out", 1},
    {"getTriggInterrupts.out", 1},
    // Records of the runtime.
    {"getExecutionStatus.out", 200}, {"getExecutionStatus1.out", 204},
    // Read and written by nothing.
    {"getVecInt32.default_value", 0}, {"getVecInt32.out", 0}, {"getVecFloat.default_value", 0},
    {"getVecFloat.out", 0}, {"getVecDouble.default_value", 0}, {"getVecDouble.out", 0},
    {"setVecInt32.value", 0}, {"setVecFloat.value", 0}, {"setVecDouble.value", 0},
    {"modbusGetSignalNames.names", 0},
};

// What a call of the sweep is answered, and what it is given.
enum class Phase
{
    Mock,    // no scripted answer: the failed call's mock value is written
    Null,    // the output pointer is null
    Longer,  // one value more than the output's count
    Single,  // a single value
};

// How a C function writes its output, by the rules of the header.
enum class Shape
{
    Fixed,     // results of Math and RobotAlgorithm: the first values, zeros where fewer
    Exact,     // 6 or 3 doubles: zeros where fewer, a longer answer refused
    Joints,    // one value per joint, at most ZORV_C_MAX_JOINTS, a longer answer refused
    Ints,      // at most count ints; the number the answer held
    Text,      // a text cut to its buffer; the size it needs
    Bytes,     // at most len bytes; the number the answer held
    Names,     // names cut to their buffers, then NULL; the number when cut
    Rows,      // rows into a NULL-terminated table, more refused
    Plan,      // PlanContextC
    Status,    // the two texts (and the int) of an execution status
    Messages,  // RobotMsgC records
};

// A value written nowhere by the C layer: what an untouched output holds.
constexpr int kUnwritten = -7;
// The doubles of a row of joint values.
constexpr size_t kRow = ZORV_C_MAX_JOINTS;

// The output of one call: its shape, its documented count, and its content.
struct Output
{
    Shape shape;
    size_t count;
    std::function<json()> read;  // valid while the call's pool lives
};

// The memory of one call: every pointer argument gets a heap block of
// exactly its documented count, so that the sanitizer sees any read or write
// past it. Each input argument carries a value of its own position (a mark),
// so that an argument handed to the wrong parameter shows.
class Pool
{
public:
    Pool(std::string function, Phase phase) : phase(phase), function_(std::move(function)) {}
    ~Pool()
    {
        for (void *b : blocks_) {
            std::free(b);
        }
    }
    Pool(const Pool &) = delete;
    Pool &operator=(const Pool &) = delete;

    static double marked(size_t position) { return 100.0 + static_cast<double>(position); }
    static std::string text(size_t position) { return std::string(1, static_cast<char>('a' + position)) + "-mark"; }
    void mark(const char *name, json value) { marks.push_back({name, std::move(value)}); }

    // The documented count of a parameter of this function; `fallback` when
    // the table has none (no fallback: the table must have it).
    size_t count(const char *name, std::optional<size_t> fallback)
    {
        for (const std::string &key : {function_ + "." + name, std::string(name)}) {
            const auto it = kCounts.find(key);
            if (it != kCounts.end()) {
                used.insert(key);
                return it->second;
            }
        }
        if (!fallback) {
            ADD_FAILURE() << function_ << "." << name << " has no documented count";
            return 0;
        }
        return *fallback;
    }

    // n elements on the heap, each `fill`.
    template <class T>
    T *block(size_t n, T fill = T())
    {
        auto *b = static_cast<T *>(std::malloc(n * sizeof(T)));
        blocks_.push_back(b);
        std::fill(b, b + n, fill);
        return b;
    }

    // An input array of n elements carrying the mark of its position.
    template <class T>
    const T *input(const char *name, size_t position, size_t n)
    {
        mark(name, marked(position));
        return block<T>(n, static_cast<T>(marked(position)));
    }

    // A NUL-terminated text of exactly its length and NUL.
    const char *textBlock(const std::string &value)
    {
        char *b = block<char>(value.size() + 1);
        std::memcpy(b, value.c_str(), value.size() + 1);
        return b;
    }

    // A table of n pointers, the last one NULL, the others to `each`.
    template <class T>
    T **table(size_t n, const std::function<T *()> &each)
    {
        T **t = block<T *>(n, nullptr);
        for (size_t i = 0; i + 1 < n; ++i) {
            t[i] = each();
        }
        return t;
    }

    // An output of count values of T, read as a list; null in the Null
    // phase.
    template <class T>
    T *numbers(Shape shape, size_t n)
    {
        if (phase == Phase::Null) {
            output = Output{shape, n, nullptr};
            return nullptr;
        }
        T *b = block<T>(n, static_cast<T>(kUnwritten));
        output = Output{shape, n, [b, n] { return json(std::vector<T>(b, b + n)); }};
        return b;
    }

    // An output of n bytes (text buffers and byte records), read whole.
    char *bytes(Shape shape, size_t n)
    {
        if (phase == Phase::Null) {
            output = Output{shape, n, nullptr};
            return nullptr;
        }
        char *b = block<char>(n, '#');
        output = Output{shape, n, [b, n] { return json(std::string(b, n)); }};
        return b;
    }

    // A table of n entries, NULL last, the others to `each`; read as its
    // first entry's content (`first`) and whether the last entry is NULL.
    template <class T>
    T **outputTable(Shape shape, size_t n, const std::function<T *()> &each,
                    const std::function<json(const T *)> &first)
    {
        if (phase == Phase::Null) {
            output = Output{shape, n - 1, nullptr};
            return nullptr;
        }
        T **t = table<T>(n, each);
        output = Output{shape, n - 1, [t, n, first] { return json{first(t[0]), t[n - 1] == nullptr}; }};
        return t;
    }

    // A record output, zeroed, read by `read`.
    template <class T>
    T *record(Shape shape, size_t n, const std::function<json(const T *)> &read)
    {
        if (phase == Phase::Null) {
            output = Output{shape, n, nullptr};
            return nullptr;
        }
        T *b = block<T>(n);
        std::memset(static_cast<void *>(b), 0, n * sizeof(T));
        output = Output{shape, n, [b, read] { return read(b); }};
        return b;
    }

    // The shape of a char * output of this function.
    Shape charShape() const
    {
        if (function_ == "getVecChar") {
            return Shape::Bytes;
        }
        if (function_ == "getExecutionStatus" || function_ == "getExecutionStatus1") {
            return Shape::Status;
        }
        return Shape::Text;
    }

    const Phase phase;
    std::vector<Mark> marks;
    std::set<std::string> used;  // table entries asked for
    std::optional<Output> output;

private:
    std::string function_;
    std::vector<void *> blocks_;
};

// Trajectory records whose envelopings point to one record each.
const TrajConfigC *trajectory(Pool &p, size_t n)
{
    TrajConfigC *t = p.block<TrajConfigC>(n);
    for (size_t k = 0; k < n; ++k) {
        t[k].envelopings = p.block<EnvelopingC>(1);
    }
    return t;
}

// A NULL-terminated list of one text carrying the mark of its position.
const char **textList(Pool &p, size_t position, const char *name)
{
    p.mark(name, Pool::text(position));
    char **list = p.table<char>(2, [&] { return const_cast<char *>(p.textBlock(Pool::text(position))); });
    return const_cast<const char **>(list);
}

// Counts, sizes and lengths stay 1, so that every pointer beside them has a
// count that does not depend on the call.
bool isCount(const std::string &name)
{
    return name == "count" || name == "size" || name == "len" || name == "num" ||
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

// A double * output: the results of Math and RobotAlgorithm are named
// result; joint vectors have the count of a joint vector; the others hold 6
// or 3.
double *doublesOut(Pool &p, const char *name)
{
    const size_t n = p.count(name, 6);
    const Shape shape =
        std::string(name) == "result" ? Shape::Fixed : n == ZORV_C_MAX_JOINTS ? Shape::Joints : Shape::Exact;
    return p.numbers<double>(shape, n);
}

// An int * output: a joint vector, or a list bounded by its count.
int *intsOut(Pool &p, const char *name)
{
    const size_t n = p.count(name, std::nullopt);
    return p.numbers<int>(n == ZORV_C_MAX_JOINTS ? Shape::Joints : Shape::Ints, n);
}

// The defaults of the documented counts by type: six doubles, ints and
// flags; bytes, text buffers and records one; one name or row with the
// closing NULL; a row of ZORV_C_MAX_JOINTS doubles.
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
ZORV_SWEEP_ARG(const double *, p.input<double>(name, i, p.count(name, 6)))
ZORV_SWEEP_ARG(const int *, p.input<int>(name, i, p.count(name, 6)))
ZORV_SWEEP_ARG(const uint8_t *, p.input<uint8_t>(name, i, p.count(name, 1)))
ZORV_SWEEP_ARG(const float *, p.input<float>(name, i, p.count(name, std::nullopt)))
ZORV_SWEEP_ARG(const bool *, p.block<bool>(p.count(name, 6), true))
ZORV_SWEEP_ARG(const char *, (p.mark(name, Pool::text(i)), p.textBlock(Pool::text(i))))
ZORV_SWEEP_ARG(const char **, textList(p, i, name))
ZORV_SWEEP_ARG(double *, doublesOut(p, name))
ZORV_SWEEP_ARG(int *, intsOut(p, name))
ZORV_SWEEP_ARG(float *, p.block<float>(p.count(name, std::nullopt)))
ZORV_SWEEP_ARG(char *, p.bytes(p.charShape(), p.count(name, 1)))
ZORV_SWEEP_ARG(char **, p.outputTable<char>(
                            Shape::Names, p.count(name, 2), [&] { return p.block<char>(1, '#'); },
                            [](const char *b) { return json(std::string(b, 1)); }))
ZORV_SWEEP_ARG(double **, p.outputTable<double>(
                              Shape::Rows, p.count(name, 2),
                              [&] { return p.block<double>(ZORV_C_MAX_JOINTS, kUnwritten); },
                              [](const double *row) { return json(std::vector<double>(row, row + kRow)); }))
ZORV_SWEEP_ARG(const CircleParametersC *, p.block<CircleParametersC>(p.count(name, 1)))
ZORV_SWEEP_ARG(const SpiralParametersC *, p.block<SpiralParametersC>(p.count(name, 1)))
ZORV_SWEEP_ARG(const TrajConfigC *, trajectory(p, p.count(name, 1)))
ZORV_SWEEP_ARG(const SafetyParametersC *, p.block<SafetyParametersC>(p.count(name, 1)))
ZORV_SWEEP_ARG(PlanContextC *, p.record<PlanContextC>(Shape::Plan, p.count(name, 1), [](const PlanContextC *c) {
                   return json{c->tid, c->lineno, std::string(c->comment, sizeof(c->comment))};
               }))
ZORV_SWEEP_ARG(RobotMsgC *, p.record<RobotMsgC>(Shape::Messages, p.count(name, 1), [](const RobotMsgC *m) {
                   return json{m->timestamp, m->level, m->code, std::string(m->source, sizeof(m->source))};
               }))
#undef ZORV_SWEEP_ARG

// Calls f with the object and marked arguments; frees what it hands out.
// The result when it is an int.
template <class R, class Self, class... A, size_t... I>
std::optional<int> callWith(R (*f)(Self *, A...), Self *self, Pool &pool, const std::vector<const char *> &names,
                            std::index_sequence<I...>)
{
    R result = f(self, Arg<A>::get(pool, I, names.at(I))...);
    if constexpr (std::is_pointer<R>::value) {
        std::free(result);
    }
    if constexpr (std::is_same<R, int>::value) {
        return result;
    } else {
        return std::nullopt;
    }
}

template <class R, class Self, class... A>
std::optional<int> callWith(R (*f)(Self *, A...), Self *self, Pool &pool, const std::vector<const char *> &names)
{
    EXPECT_EQ(names.size(), sizeof...(A)) << "the parameter names read from the header";
    if (names.size() != sizeof...(A)) {
        return std::nullopt;
    }
    return callWith(f, self, pool, names, std::index_sequence_for<A...>());
}

// ---- Real answers -------------------------------------------------------------

// Operations that answer a tuple of their values and an int code.
const std::set<std::string> kWithCode = {
    "Math.calculateCircleFourthPoint",
    "Math.calibrateCoordinate",
    "Math.tcpOffsetIdentify",
    "RobotAlgorithm.calcJacobian",
    "RobotAlgorithm.calibWorkpieceCoordinatePara",
    "RobotAlgorithm.forwardDynamics",
    "RobotAlgorithm.forwardDynamics1",
    "RobotAlgorithm.forwardKinematics",
    "RobotAlgorithm.forwardKinematics1",
    "RobotAlgorithm.forwardToolKinematics",
    "RobotAlgorithm.inverseKinematics",
    "RobotAlgorithm.inverseKinematics1",
    "RobotAlgorithm.inverseKinematicsAll",
    "RobotAlgorithm.inverseKinematicsAll1",
    "RobotAlgorithm.inverseToolKinematics",
    "RobotAlgorithm.inverseToolKinematicsAll",
};

// Joint vectors of an enumeration, answered by name: the name and its value.
const std::map<std::string, std::pair<std::string, int>> kEnumerations = {
    {"getJointState", {"Running", 4}},
    {"getJointServoMode", {"Position", 3}},
};

// 1, 2, ... n.
std::vector<double> counting(size_t n)
{
    std::vector<double> v(n);
    for (size_t i = 0; i < n; ++i) {
        v[i] = static_cast<double>(i + 1);
    }
    return v;
}

// v padded with `fill` to n values.
json padded(std::vector<double> v, size_t n, double fill)
{
    v.resize(n, fill);
    return json(v);
}

json message(const std::string &source)
{
    return {{"level", "WARNING"}, {"timestamp", 17}, {"code", 42}, {"source", source}, {"args", json::array()}};
}

// A text of n bytes: `text` cut to n - 1, then NULs.
std::string field(const std::string &text, size_t n)
{
    std::string f = text.substr(0, n - 1);
    f.resize(n, '\0');
    return f;
}

// The controller's answer to a function of that class whose output is o.
json answer(const Output &o, Phase phase, const std::string &className, const std::string &function)
{
    const bool longer = phase == Phase::Longer;
    json values;
    switch (o.shape) {
    case Shape::Fixed:
    case Shape::Exact:
    case Shape::Joints:
    case Shape::Ints: {
        const size_t n = longer ? o.count + 1 : 1;
        const auto e = kEnumerations.find(function);
        values = e != kEnumerations.end() ? json(std::vector<std::string>(n, e->second.first)) : json(counting(n));
        break;
    }
    case Shape::Text:
        values = std::string(longer ? o.count : 0, 'a');
        break;
    case Shape::Bytes:
        values = std::vector<int>(longer ? o.count + 1 : 1, '0');
        break;
    case Shape::Names:
        values = longer ? json(std::vector<std::string>(o.count + 1, "n")) : json({""});
        break;
    case Shape::Rows:
        values = longer ? json(std::vector<json>(o.count + 1, counting(ZORV_C_MAX_JOINTS + 1))) : json({{1}});
        break;
    case Shape::Plan:
        values = {3, 4, std::string(longer ? 100 : 0, 'c')};
        break;
    case Shape::Status:
        values = {std::string(longer ? 100 : 0, 'a'), std::string(longer ? 100 : 0, 'b')};
        if (o.count > 200) {
            values.push_back(5);
        }
        break;
    case Shape::Messages:
        values = longer ? json({message(std::string(100, 's')), message("t")}) : json({message("s")});
        break;
    }
    if (kWithCode.count(className + "." + function) != 0) {
        return {values, 0};
    }
    return values;
}

// What a call with a real answer returns and leaves in its output.
struct Expected
{
    int result;
    json content;
};

Expected expected(const Output &o, Phase phase, const std::string &function)
{
    const bool longer = phase == Phase::Longer;
    const size_t n = o.count;
    const auto e = kEnumerations.find(function);
    const double one = e != kEnumerations.end() ? e->second.second : 1.0;
    switch (o.shape) {
    case Shape::Fixed:
        return {0, longer ? json(counting(n)) : padded({1}, n, 0)};
    case Shape::Exact:
        return longer ? Expected{-14, padded({}, n, kUnwritten)} : Expected{0, padded({1}, n, 0)};
    case Shape::Joints:
        return longer ? Expected{-14, padded({}, n, kUnwritten)} : Expected{0, padded({one}, n, kUnwritten)};
    case Shape::Ints:
        return longer ? Expected{static_cast<int>(n) + 1, counting(n)} : Expected{1, padded({1}, n, kUnwritten)};
    case Shape::Text:
        return longer ? Expected{static_cast<int>(n) + 1, field(std::string(n, 'a'), n)}
                      : Expected{0, std::string(1, '\0') + std::string(n - 1, '#')};
    case Shape::Bytes:
        return longer ? Expected{static_cast<int>(n) + 1, std::string(n, '0')}
                      : Expected{1, std::string(1, '0') + std::string(n - 1, '#')};
    case Shape::Names:
        return {longer ? static_cast<int>(n) + 1 : 0, json{std::string(1, '\0'), true}};
    case Shape::Rows:
        return longer ? Expected{-14, json{padded({}, ZORV_C_MAX_JOINTS, kUnwritten), true}}
                      : Expected{0, json{padded({1}, ZORV_C_MAX_JOINTS, kUnwritten), true}};
    case Shape::Plan:
        return {0, json{3, 4, field(std::string(longer ? 100 : 0, 'c'), 100)}};
    case Shape::Status: {
        std::string bytes =
            field(std::string(longer ? 100 : 0, 'a'), 100) + field(std::string(longer ? 100 : 0, 'b'), 100);
        if (n > 200) {
            const int32_t code = 5;
            bytes.append(reinterpret_cast<const char *>(&code), sizeof(code));
        }
        return {0, bytes};
    }
    case Shape::Messages:
        return {0, json{17, 2, 42, field(longer ? std::string(100, 's') : "s", 100)}};
    }
    return {0, nullptr};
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
        Pool pool(name, Phase::Mock);
        const size_t before = sent();
        callWith(function, self, pool, names);
        used_.insert(pool.used.begin(), pool.used.end());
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
        if (pool.output) {
            answered(function, self, className, name, names, *pool.output);
        }
    }

    // The calls of a function with an output: with the two real answers, then
    // refused for a null one.
    template <class F, class Self>
    void answered(F function, Self *self, const std::string &className, const std::string &name,
                  const std::vector<const char *> &names, const Output &output)
    {
        ++withOutput_;
        for (const Phase phase : {Phase::Longer, Phase::Single}) {
            SCOPED_TRACE(phase == Phase::Longer ? "one value more" : "a single value");
            const json reply = answer(output, phase, className, name);
            service.on(remote(className, name), RpcReply::withResult(reply));
            Pool pool(name, phase);
            const size_t before = sent();
            const std::optional<int> result = callWith(function, self, pool, names);
            const Expected e = expected(output, phase, name);
            EXPECT_EQ(sent(), before + 1);
            EXPECT_EQ(result, e.result) << "answer " << reply.dump();
            EXPECT_EQ(rpc_errorCode(client), e.result == -14 ? -14 : 0);
            ASSERT_TRUE(pool.output && pool.output->read);
            EXPECT_EQ(pool.output->read(), e.content) << "answer " << reply.dump();
        }
        {
            SCOPED_TRACE("null output");
            Pool pool(name, Phase::Null);
            const size_t before = sent();
            const std::optional<int> result = callWith(function, self, pool, names);
            // peek alone takes a null array: it writes nothing (the single value
            // answers it).
            const bool accepted = output.shape == Shape::Messages;
            EXPECT_EQ(result, accepted ? 0 : -1);
            EXPECT_EQ(rpc_errorCode(client), accepted ? 0 : -1);
            EXPECT_EQ(sent(), before + (accepted ? 1 : 0));
        }
    }

    int swept_ = 0;
    int checked_ = 0;
    int withOutput_ = 0;
    std::set<std::string> used_;  // entries of the table of counts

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
    EXPECT_GE(withOutput_, 112);
    for (const auto &entry : kCounts) {
        EXPECT_EQ(used_.count(entry.first), 1u) << entry.first << ": a count that no parameter has";
    }
}

}  // namespace
}  // namespace c_api_test
