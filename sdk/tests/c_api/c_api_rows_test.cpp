// One row per argument and result shape of the C functions: the C call, the
// remote method and named parameters the controller receives, its scripted
// answer, and what the C caller gets back.

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "c_api_fixture.h"

namespace c_api_test {
namespace {

using Call = std::function<json(CApiTest &)>;

// One C call with all that surrounds it. The test scripts the answer under the method, runs the
// call, looks for the params in the request and compares what the call gave back with the output.
struct Row
{
    std::string shape;   // test name
    std::string method;  // remote method; empty: no request may be sent
    // Keys that the request has beyond these are accepted, so a row may name just the ones it is
    // about, and an empty object asks for nothing.
    json params;         // the named parameters (objects compare key by key)
    json answer;         // the controller's result
    // Takes the fixture as an argument because the table is built before any test has logged in,
    // when there are no interface pointers yet.
    Call call;           // makes the C call and gives what the caller got
    // Compared as a whole. Where there is more than one value it is a list, usually the return
    // code first and then the buffers with their guard elements.
    json output;
};

// GoogleTest prints a row with this when a test fails; without it the message would show the raw
// bytes of the struct.
std::ostream &operator<<(std::ostream &out, const Row &row)
{
    return out << row.shape;
}

// Every key of `expected` is in `actual` with an equal value; objects nest,
// also inside lists of the same length.
::testing::AssertionResult contains(const json &actual, const json &expected, const std::string &path = "params")
{
    // The comparison is one-sided: only the expected keys are walked. An empty expected object
    // therefore matches any value.
    if (expected.is_object()) {
        for (const auto &item : expected.items()) {
            // A value that is no object has no keys, so it is reported as missing the key before
            // at() could throw on it.
            if (!actual.is_object() || !actual.contains(item.key())) {
                return ::testing::AssertionFailure() << path << "." << item.key() << " missing in " << actual.dump();
            }
            // The path grows with the depth, for example params.TrajConfig.envelopings[0].shape,
            // so that a failure names the exact place.
            auto inner = contains(actual.at(item.key()), item.value(), path + "." + item.key());
            if (!inner) {
                return inner;
            }
        }
        return ::testing::AssertionSuccess();
    }
    // Lists of different length do not enter here. They fall through to the plain comparison
    // below, which fails and shows both in full, so one number too many in a request is always
    // caught.
    if (expected.is_array() && actual.is_array() && expected.size() == actual.size()) {
        for (size_t i = 0; i < expected.size(); ++i) {
            auto inner = contains(actual[i], expected[i], path + "[" + std::to_string(i) + "]");
            if (!inner) {
                return inner;
            }
        }
        return ::testing::AssertionSuccess();
    }
    // Numbers are compared by value and not by JSON type, so a 3 in the request matches a 3.0 in
    // the row.
    if (actual != expected) {
        return ::testing::AssertionFailure() << path << ": " << actual.dump() << " != " << expected.dump();
    }
    return ::testing::AssertionSuccess();
}

// Six different numbers with mixed signs and fractions, all exact in binary: a swapped or dropped
// element shows, and equality needs no tolerance.
const double kPose[6] = {0.5, -1, 2, 3.25, 4, -5};
const json kPoseJson = {0.5, -1, 2, 3.25, 4, -5};
const json kSix = {1, 2, 3, 4, 5, 6};

// A bool array holding the raw bytes given (any non-zero byte means true).
struct Flags
{
    explicit Flags(std::vector<unsigned char> b) : bytes(std::move(b)) {}
    // Points into bytes, so the pointer is good only as long as this object lives.
    const bool *get() const { return reinterpret_cast<const bool *>(bytes.data()); }
    std::vector<unsigned char> bytes;
};

// Caller buffers for name lists: count pointers to size-byte buffers.
struct Buffers
{
    // Each buffer starts full of marks, so what the C function did not write stays visible.
    Buffers(int count, int size) : storage(static_cast<size_t>(count), std::string(static_cast<size_t>(size), '#'))
    {
        for (auto &s : storage) {
            // The storage already has its final size here. Adding strings later could move them
            // and leave these pointers dangling, and so would copying the whole object.
            pointers.push_back(&s[0]);
        }
        // The list has one entry more than there are buffers, since the C functions close the list
        // with NULL behind the last name. Setting it here also gives names() an end when nothing
        // was written.
        pointers.push_back(nullptr);
    }
    // The entries up to the first NULL, as texts.
    json names() const
    {
        json list = json::array();
        // Stops at the first NULL and not at the number of buffers: with four buffers and two
        // names, only the two are listed.
        for (char *const *p = pointers.data(); *p != nullptr; ++p) {
            list.push_back(std::string(*p));
        }
        return list;
    }
    std::vector<std::string> storage;
    std::vector<char *> pointers;
};

// A trajectory whose one enveloping has that shape, six numbers and a path
// that fills its field without a NUL.
const TrajConfigC *trajOf(int shape)
{
    // The record returned points to this enveloping, so both have to outlive the function. Each
    // call overwrites them, so a result must be used before the next call.
    static EnvelopingC enveloping;
    static TrajConfigC traj;
    // Starts from zero each time; otherwise the path written for shape 3 would still be there for
    // a later shape 2.
    enveloping = EnvelopingC{};
    enveloping.shape = shape;
    for (int i = 0; i < 6; ++i) {
        // Six numbers are set whatever the shape, and the rows show how many are sent on: the
        // first five for shape 2, "Column", and none for shape 3, "Stl".
        enveloping.ep_args[i] = i + 1;
    }
    if (shape == 3) {
        // Fills the field to its last byte. The row expects 104 characters, so reading must stop
        // at the end of the field and not look for a NUL beyond it.
        std::memset(enveloping.stl_path, 'p', sizeof(enveloping.stl_path));
    }
    traj = TrajConfigC{};
    traj.envelopings = &enveloping;
    return &traj;
}

json message(std::string source, std::vector<std::string> args)
{
    // A message as the controller would answer it. The level is a name here and reaches the C
    // caller as the number 2; the timestamp 17 and the code 42 are what the rows expect back.
    return {{"level", "WARNING"}, {"timestamp", 17}, {"code", 42}, {"source", source}, {"args", args}};
}

// Rows about what the C functions send. Fixed-length arrays are given one element more than is
// needed, such as a final 99: if it were read, the list in the request would be longer than the
// expected one and the row would fail. Null lists are expected as empty lists, and enumerations go
// in as numbers and out as names.
std::vector<Row> inputRows()
{
    return {
        {"ScalarsAndPose", "rob1.MotionControl.moveJoint",
         {{"q", kPoseJson}, {"a", 1.5}, {"v", 2.5}, {"blend_radius", 0.25}, {"duration", 3.0}}, 7,
         [](CApiTest &t) { return json(moveJoint(t.motion, kPose, 1.5, 2.5, 0.25, 3)); }, 7},
        {"Float", "Serial.serialOpen",
         {{"device", "/dev/ttyS0"}, {"baud", 115200}, {"stop_bits", 1.5}, {"even", 2}, {"serial_name", "s1"}}, 0,
         [](CApiTest &t) { return json(serialOpen(t.serial, "/dev/ttyS0", 115200, 1.5F, 2, "s1")); }, 0},
        {"FlagsAnyNonZeroByte", "rob1.ForceControl.setTargetForce",
         {{"feature", kPoseJson},
          {"compliance", {true, false, true, false, false, true}},
          {"wrench", kPoseJson},
          {"limits", kPoseJson},
          {"type", "FRAME_FORCE"}},
         3,
         [](CApiTest &t) {
             // The bytes 2 and 255 have to arrive as true just like 1, so the request reads true,
             // false, true, false, false, true.
             const Flags flags({1, 0, 2, 0, 0, 255});
             // The last argument, 2, is sent as the name "FRAME_FORCE".
             return json(setTargetForce(t.force, kPose, flags.get(), kPose, kPose, 2));
         },
         3},
        {"Char", "Socket.socketSendByte", {{"value", -23}, {"socket_name", "k"}}, 1,
         [](CApiTest &t) { return json(socketSendByte(t.socket, static_cast<char>(-23), "k")); }, 1},
        {"Unsigned32In", "RegisterControl.getBoolInput", {{"address", 3000000007u}}, false,
         [](CApiTest &t) { return json(getBoolInput(t.registers, 3000000007u)); }, false},
        {"Unsigned64In", "RegisterControl.variableUpdated", {{"key", "k"}, {"since", 9223372036854775813ull}}, true,
         [](CApiTest &t) { return json(variableUpdated(t.registers, "k", 9223372036854775813ull)); }, true},
        {"Int16In", "RegisterControl.setInt16Register", {{"address", 7}, {"value", -5}}, 0,
         [](CApiTest &t) { return json(setInt16Register(t.registers, 7, -5)); }, 0},
        {"Unsigned16In", "RegisterControl.modbusSetOutputSignal", {{"signal_name", "sig"}, {"value", 65535}}, 0,
         [](CApiTest &t) { return json(modbusSetOutputSignal(t.registers, "sig", 65535)); }, 0},
        {"EnumerationIn", "rob1.RobotManage.setOperationalMode", {{"mode", "Manual"}}, 0,
         [](CApiTest &t) { return json(setOperationalMode(t.manage, 2)); }, 0},
        {"Text", "rob1.Trace.textmsg", {{"msg", "h\xC3\xA9llo"}}, 0,
         [](CApiTest &t) { return json(textmsg(t.trace, "h\xC3\xA9llo")); }, 0},
        {"NineAndArrayOfThree", "Math.transferRefFrame",
         {{"F_b_a_old", {1, 2, 3, 4, 5, 6, 7, 8, 9}}, {"V_in_a", {10, 11, 12}}, {"type", 1}}, kSix,
         [](CApiTest &t) {
             // Nine numbers are sent from f and three from v; neither array comes with a length,
             // so the function has to know both.
             const double f[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 99};
             const double v[4] = {10, 11, 12, 99};
             // The seventh element is a guard: the six numbers of the answer go before it, and it
             // must still be -1 afterwards.
             double out[7] = {0, 0, 0, 0, 0, 0, -1};
             const int r = transferRefFrame(t.math, f, v, 1, out);
             return json{r, doubles(out, 7)};
         },
         {0, {1, 2, 3, 4, 5, 6, -1}}},
        {"ThreeThreeAndNine", "rob1.RobotConfig.setPayload",
         {{"m", 2.5}, {"cog", {1, 2, 3}}, {"aom", {4, 5, 6}}, {"inertia", {1, 2, 3, 4, 5, 6, 7, 8, 9}}}, 0,
         [](CApiTest &t) {
             // Three, three and nine numbers are read from these arrays, and each ends in a 99
             // that may not be sent.
             const double cog[4] = {1, 2, 3, 99}, aom[4] = {4, 5, 6, 99};
             const double inertia[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 99};
             return json(setPayload(t.config, 2.5, cog, aom, inertia));
         },
         0},
        {"IntsNull", "rob1.RobotManage.handguideMode", {{"freeAxes", json::array()}, {"feature", kPoseJson}}, 0,
         [](CApiTest &t) { return json(handguideMode(t.manage, nullptr, kPose)); }, 0},
        {"IntsSix", "rob1.RobotManage.handguideMode", {{"freeAxes", {1, 0, 1, 0, 1, 0}}}, 0,
         [](CApiTest &t) {
             // Six entries are read. The 9 behind them may not be sent, and the null pointer in
             // the row above gives an empty list instead.
             const int axes[7] = {1, 0, 1, 0, 1, 0, 9};
             return json(handguideMode(t.manage, axes, kPose));
         },
         0},
        {"Rows", "rob1.MotionControl.pathBufferAppend",
         {{"name", "buf"}, {"waypoints", {kPoseJson, kSix, kPoseJson}}}, 0,
         [](CApiTest &t) {
             // Three rows of six numbers lie one after the other, followed by one guard element.
             double rows[19];
             std::memcpy(rows, kPose, sizeof(kPose));
             for (int i = 0; i < 6; ++i) {
                 // The middle row becomes 1 to 6, unlike its neighbours, so a wrong step from row
                 // to row would show in the request.
                 rows[6 + i] = i + 1;
             }
             std::memcpy(rows + 12, kPose, sizeof(kPose));
             rows[18] = 99;
             // The last argument counts rows and not numbers: 3 means that 18 doubles are read.
             return json(pathBufferAppend(t.motion, "buf", rows, 3));
         },
         0},
        {"StringList", "rob1.Trace.alarm", {{"level", "WARNING"}, {"code", 42}, {"args", {"x"}}}, 0,
         [](CApiTest &t) {
             // The list has no count; the NULL entry ends it. The level 2 in the call is sent as
             // "WARNING".
             const char *args[] = {"x", nullptr};
             return json(alarm1(t.trace, 2, 42, args));
         },
         0},
        {"StringListNull", "rob1.Trace.alarm", {{"args", json::array()}}, 0,
         [](CApiTest &t) { return json(alarm1(t.trace, 1, 0, nullptr)); }, 0},
        {"StringSetCollapses", "rob1.SyncMove.syncMoveOn", {{"syncident", "id"}, {"taskset", {"a"}}}, 0,
         [](CApiTest &t) {
             // The parameter is a set, so the name given twice is sent once.
             const char *tasks[] = {"a", "a", nullptr};
             return json(syncMoveOn(t.sync, "id", tasks));
         },
         0},
        {"StringSetNull", "rob1.SyncMove.waitSyncTasks", {{"syncident", "id"}, {"taskset", json::array()}}, 0,
         [](CApiTest &t) { return json(waitSyncTasks(t.sync, "id", nullptr)); }, 0},
        {"TextAsBytes", "Serial.serialSendAllString", {{"is_check", true}, {"str", {97, -61, -87}}}, 0,
         [](CApiTest &t) { return json(serialSendAllString(t.serial, true, "a\xC3\xA9", "s1")); }, 0},
        {"BytesWithLength", "RegisterControl.setVecChar", {{"key", "k"}, {"value", {97, 0, 98}}}, 0,
         [](CApiTest &t) { return json(setVecChar(t.registers, "k", "a\0bc", 3)); }, 0},
        {"UnsignedBytes", "RegisterControl.modbusSendCustomCommand",
         {{"IP", "10.0.0.1"}, {"slave_number", 1}, {"function_code", 16}, {"data", {255, 0}}}, 0,
         [](CApiTest &t) {
             // The length passed is 2, so the 7 must stay behind. The bytes are unsigned: 255 has
             // to arrive as 255 and not as -1.
             const uint8_t data[3] = {255, 0, 7};
             return json(modbusSendCustomCommand(t.registers, "10.0.0.1", 1, 16, data, 2));
         },
         0},
        {"CircleRecord", "rob1.MotionControl.moveCircle2",
         {{"param",
           {{"pose_via", kPoseJson},
            {"pose_to", kSix},
            {"a", 1},
            {"v", 2},
            {"blend_radius", 3},
            {"duration", 4},
            {"helix", 5},
            {"spiral", 6},
            {"direction", 7},
            {"loop_times", 8}}}},
         0,
         [](CApiTest &t) {
             // Starts from zero, so the request holds nothing but what is set below.
             CircleParametersC c{};
             std::memcpy(c.pose_via, kPose, sizeof(kPose));
             for (int i = 0; i < 6; ++i) {
                 c.pose_to[i] = i + 1;
             }
             // With loop_times below, every scalar field gets its own number from 1 to 8, so two
             // fields exchanged on the way would show.
             c.a = 1, c.v = 2, c.blend_radius = 3, c.duration = 4, c.helix = 5, c.spiral = 6, c.direction = 7;
             c.loop_times = 8;
             return json(moveCircle2(t.motion, &c));
         },
         0},
        {"SpiralRecord", "rob1.MotionControl.moveSpiral",
         {{"param", {{"frame", kPoseJson}, {"plane", 2}, {"angle", 0.5}, {"spiral", 0.25}, {"helix", 0.125}}},
          {"blend_radius", 1},
          {"v", 2},
          {"a", 3},
          {"t", 4}},
         0,
         [](CApiTest &t) {
             SpiralParametersC s{};
             std::memcpy(s.frame, kPose, sizeof(kPose));
             s.plane = 2, s.angle = 0.5, s.spiral = 0.25, s.helix = 0.125;
             // The numbers 1, 2, 3 and 4 are sent as blend_radius, v, a and t, which fixes the
             // order of the C arguments.
             return json(moveSpiral(t.motion, &s, 1, 2, 3, 4));
         },
         0},
        {"TrajectoryRecordFirstEnvelopingOnly", "rob1.RobotAlgorithm.generatePayloadIdentifyTraj",
         {{"name", "t"},
          {"TrajConfig",
           {{"envelopings", {{{"shape", "Cube"}, {"ep_args", {1, 2, 3, 4, 5, 6, 0, 0, 0}}, {"stl_path", "a.stl"}}}},
            {"move_axis", "Joint_4_6"},
            {"init_joint", {1, 2, 3, 4, 5, 6, 7}},
            {"max_velocity", {0.5}},
            {"max_acceleration", {0.25}}}}},
         0,
         [](CApiTest &t) {
             // The record holds a pointer to envelopings but no count. Two are supplied here, and
             // the expected list has just the first.
             EnvelopingC e[2] = {};
             e[0].shape = 1;
             e[1].shape = 2;
             for (int i = 0; i < 6; ++i) {
                 // Six numbers are set, while the request for shape 1, "Cube", has nine: the last
                 // three are sent as the zeros they were initialised to.
                 e[0].ep_args[i] = i + 1;
             }
             std::strcpy(e[0].stl_path, "a.stl");
             TrajConfigC c{};
             c.envelopings = e;
             // Sent as the name "Joint_4_6".
             c.move_axis = 2;
             for (int i = 0; i < 7; ++i) {
                 c.init_joint[i] = i + 1;
             }
             // Both limits are single numbers in C but are sent as lists of one element, {0.5} and
             // {0.25}.
             c.max_velocity = 0.5;
             c.max_acceleration = 0.25;
             return json(generatePayloadIdentifyTraj(t.algorithm, "t", &c));
         },
         0},
        {"EnvelopingColumnFiveNumbers", "rob1.RobotAlgorithm.generatePayloadIdentifyTraj",
         {{"TrajConfig", {{"envelopings", {{{"shape", "Column"}, {"ep_args", {1, 2, 3, 4, 5}}, {"stl_path", ""}}}}}}},
         0, [](CApiTest &t) { return json(generatePayloadIdentifyTraj(t.algorithm, "t", trajOf(2))); }, 0},
        {"EnvelopingStlNoNumbersWholePath", "rob1.RobotAlgorithm.generatePayloadIdentifyTraj",
         {{"TrajConfig",
           {{"envelopings", {{{"shape", "Stl"}, {"ep_args", json::array()}, {"stl_path", std::string(104, 'p')}}}}}}},
         0, [](CApiTest &t) { return json(generatePayloadIdentifyTraj(t.algorithm, "t", trajOf(3))); }, 0},
        {"SafetyRecord", "rob1.RobotConfig.confirmSafetyParameters",
         {{"parameters",
           {{"params", {{{"qmin", {-1, -2, -3, -4, -5, -6, -7}}, {"power", 1.5}}, {{"tcp_speed", 2.5}}}},
            {"safety_home", {1, 2, 3, 4, 5, 6, 7}},
            {"tools", {{0, 0, 0, 0}, {0, 0, 0, 0}, {0.5, 0, 0, 0}}},
            {"allow_manual_high_speed", 1}}}},
         0,
         [](CApiTest &t) {
             // What is not set below stays zero, and the zeros count: the tools are expected as
             // three full lists of four numbers.
             SafetyParametersC p{};
             for (int i = 0; i < 7; ++i) {
                 // Numbers each place differently, with qmin running from -1 to -7, so all seven
                 // joints are checked in their order.
                 p.params[0].qmin[i] = -(i + 1.0F);
                 p.safety_home[i] = i + 1.0F;
             }
             p.params[0].power = 1.5F;
             // Both entries of params are sent. A different field is set in each, so they cannot
             // be mistaken for one another.
             p.params[1].tcp_speed = 2.5F;
             // Marks the first number of the third tool, which fixes the order of the two indices.
             p.tools[2][0] = 0.5F;
             p.allow_manual_high_speed = 1;
             return json(confirmSafetyParameters(t.config, &p));
         },
         0},
    };
}

// Rows about what the C caller gets back. Buffers start with a filler and mostly end in a guard
// element, so the output tells apart what was written, what was filled with zeros and what was
// left alone. An empty method marks a call that has to be refused without a request. Where a row
// expects -14, the buffers must still hold their filler, since an answer that does not fit may not
// be written in part.
std::vector<Row> outputRows()
{
    return {
        {"FixedShortAnswerFillsZeros", "Math.poseAdd", {{"p1", kPoseJson}, {"p2", kPoseJson}}, {1, 2, 3},
         [](CApiTest &t) {
             // Three numbers are answered for six places: the nines behind them become zeros, and
             // the guard stays -1.
             double out[7] = {9, 9, 9, 9, 9, 9, -1};
             const int r = poseAdd(t.math, kPose, kPose, out);
             return json{r, doubles(out, 7)};
         },
         {0, {1, 2, 3, 0, 0, 0, -1}}},
        {"FixedFour", "Math.rpyToQuaternion", {{"rpy", {1, 2, 3}}}, {1, 2, 3, 4, 5},
         [](CApiTest &t) {
             const double rpy[3] = {1, 2, 3};
             // Four numbers are taken from an answer of five. The fifth would overwrite the guard.
             double out[5] = {0, 0, 0, 0, -1};
             const int r = rpyToQuaternion(t.math, rpy, out);
             return json{r, doubles(out, 5)};
         },
         {0, {1, 2, 3, 4, -1}}},
        {"FixedWithStatus", "Math.tcpOffsetIdentify", {{"poses", {kPoseJson, kSix}}}, {{0.1, 0.2, 0.3, 0.4}, -5},
         [](CApiTest &t) {
             double rows[12];
             std::memcpy(rows, kPose, sizeof(kPose));
             for (int i = 0; i < 6; ++i) {
                 rows[6 + i] = i + 1;
             }
             // The answer is a pair. The first three of its four numbers go here, and its second
             // part, -5, becomes the return value.
             double out[4] = {0, 0, 0, -1};
             const int r = tcpOffsetIdentify(t.math, rows, 2, out);
             return json{r, doubles(out, 4)};
         },
         {-5, {0.1, 0.2, 0.3, -1}}},
        {"JacobianFirstSix", "rob1.RobotAlgorithm.calcJacobian", {{"q", kPoseJson}, {"base_or_end", true}},
         {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 0},
         [](CApiTest &t) {
             // Nine numbers are answered and the first six are copied. This function cuts a long
             // answer, where getTcpPose fails on one.
             double out[7] = {0, 0, 0, 0, 0, 0, -1};
             const int r = calcJacobian(t.algorithm, kPose, true, out);
             return json{r, doubles(out, 7)};
         },
         {0, {1, 2, 3, 4, 5, 6, -1}}},
        {"FixedNullRefused", "", nullptr, nullptr,
         [](CApiTest &t) { return json(forwardKinematics(t.algorithm, kPose, nullptr)); }, -1},
        {"WholeVector", "rob1.RobotState.getJointPositions", json::object(), {1, 2, 3, 4, 5, 6, 7},
         [](CApiTest &t) {
             // Has room for seven joints and a guard; all seven numbers answered have to arrive.
             double out[8] = {0, 0, 0, 0, 0, 0, 0, -1};
             const int r = getJointPositions(t.state, out);
             return json{r, doubles(out, 8)};
         },
         {0, {1, 2, 3, 4, 5, 6, 7, -1}}},
        {"JointVectorLongerThanTheMaximumWritesNothing", "rob1.RobotState.getJointTargetSpeeds", json::object(),
         {1, 2, 3, 4, 5, 6, 7, 8},
         [](CApiTest &t) {
             // The buffer holds eight elements, so the maximum is seven. The eight numbers
             // answered are one too many, and not even the first seven are written.
             std::vector<double> out(ZORV_C_MAX_JOINTS + 1, 9);
             const int r = getJointTargetSpeeds(t.state, out.data());
             return json{r, rpc_errorCode(t.client), out};
         },
         {-14, -14, std::vector<double>(8, 9)}},
        {"SixVectorShortAnswerFillsZeros", "rob1.RobotState.getTcpForce", json::object(), {1, 2, 3},
         [](CApiTest &t) {
             // A short answer is filled up with zeros to six here too, so no filler is left for
             // the caller to take for a reading.
             double out[7] = {9, 9, 9, 9, 9, 9, -1};
             const int r = getTcpForce(t.state, out);
             return json{r, doubles(out, 7)};
         },
         {0, {1, 2, 3, 0, 0, 0, -1}}},
        {"SixVectorLongerWritesNothing", "rob1.RobotState.getTcpPose", json::object(), {1, 2, 3, 4, 5, 6, 7},
         [](CApiTest &t) {
             // Seven numbers for six places give -14 and an untouched buffer, where the short
             // answer in the row above succeeds.
             double out[7] = {9, 9, 9, 9, 9, 9, -1};
             const int r = getTcpPose(t.state, out);
             return json{r, rpc_errorCode(t.client), doubles(out, 7)};
         },
         {-14, -14, {9, 9, 9, 9, 9, 9, -1}}},
        {"GravityThree", "rob1.RobotConfig.getGravity", json::object(), {0, 0.5, -9.81},
         [](CApiTest &t) {
             // Gravity always takes three places, whatever the number of joints.
             double out[4] = {9, 9, 9, -1};
             const int r = getGravity(t.config, out);
             return json{r, doubles(out, 4)};
         },
         {0, {0, 0.5, -9.81, -1}}},
        {"GravityLongerWritesNothing", "rob1.RobotConfig.getGravity", json::object(), {0, 0.5, -9.81, 1},
         [](CApiTest &t) {
             // A fourth number makes the call fail, and the first three are not written either.
             double out[4] = {9, 9, 9, -1};
             const int r = getGravity(t.config, out);
             return json{r, doubles(out, 4)};
         },
         {-14, {9, 9, 9, -1}}},
        {"WholeVectorWithArgument", "rob1.RobotState.getJointPositionsHistory", {{"steps", 3}}, kSix,
         [](CApiTest &t) {
             // The history call takes an argument, and 3 has to arrive under the name steps.
             double out[6] = {};
             const int r = getJointPositionsHistory(t.state, 3, out);
             return json{r, doubles(out, 6)};
         },
         {0, kSix}},
        {"WholeVectorNullRefused", "", nullptr, nullptr,
         [](CApiTest &t) { return json(getTcpPose(t.state, nullptr)); }, -1},
        {"EnumerationVector", "rob1.RobotState.getJointState", json::object(),
         {"Idle", "Fault", "Running", "Poweroff", "Bootload", "Idle"},
         [](CApiTest &t) {
             // State names become numbers: Idle is 2, Fault 3, Running 4, Poweroff 0 and Bootload
             // 5. The six answers therefore read 2, 3, 4, 0, 5, 2.
             int out[6] = {};
             const int r = getJointState(t.state, out);
             return json{r, std::vector<int>(out, out + 6)};
         },
         {0, {2, 3, 4, 0, 5, 2}}},
        {"EnumerationVectorLongerWritesNothing", "rob1.RobotState.getJointServoMode", json::object(),
         json(std::vector<std::string>(ZORV_C_MAX_JOINTS + 1, "Position")),
         [](CApiTest &t) {
             // The limit on the number of joints holds for lists of enumerations too: eight names
             // are refused, and every element stays -1.
             std::vector<int> out(ZORV_C_MAX_JOINTS + 1, -1);
             const int r = getJointServoMode(t.state, out.data());
             return json{r, out};
         },
         {-14, std::vector<int>(8, -1)}},
        {"EnumerationOut", "rob1.RobotState.getRobotModeType", json::object(), "Running",
         [](CApiTest &t) { return json(getRobotModeType(t.state)); }, 8},
        {"BoolOut", "rob1.RobotState.isSteady", json::object(), false,
         [](CApiTest &t) { return json(isSteady(t.state)); }, false},
        {"DoubleOut", "rob1.RobotState.getMainVoltage", json::object(), 48.5,
         [](CApiTest &t) { return json(getMainVoltage(t.state)); }, 48.5},
        {"FloatOut", "RegisterControl.getFloatInput", {{"address", 2}}, 1.5,
         [](CApiTest &t) { return json(getFloatInput(t.registers, 2)); }, 1.5},
        {"Int16Out", "RegisterControl.getInt16Register", {{"address", 2}}, -300,
         [](CApiTest &t) { return json(getInt16Register(t.registers, 2)); }, -300},
        {"Unsigned32Out", "rob1.IoControl.getStandardDigitalInputs", json::object(), 3000000007u,
         [](CApiTest &t) { return json(getStandardDigitalInputs(t.io)); }, 3000000007u},
        {"Unsigned64Out", "SystemInfo.getControlSystemTime", json::object(), 9223372036854775813ull,
         [](CApiTest &t) { return json(getControlSystemTime(t.info)); }, 9223372036854775813ull},
        {"TextFits", "rob1.RobotConfig.getName", json::object(), "arm-7",
         [](CApiTest &t) {
             char buf[8];
             std::memset(buf, '#', sizeof(buf));
             // Size 6 is exactly the five characters of "arm-7" and the NUL, and the result 0
             // means that nothing was cut.
             const int r = getName(t.config, buf, 6);
             // Reads seven bytes by length and not up to the NUL, so that the mark behind the end
             // is compared as well.
             return json{r, std::string(buf, 7)};
         },
         {0, std::string("arm-7\0#", 7)}},
        {"TextCutReportsItsSize", "rob1.RobotConfig.getHardwareCustomParameters", {{"param", "p"}}, "0123456789",
         [](CApiTest &t) {
             char buf[6];
             std::memset(buf, '#', sizeof(buf));
             // Ten characters do not fit in 5 bytes: "0123" and a NUL are written. The result 11
             // is the size the whole text needs with its NUL, so the caller can try again with
             // that much.
             const int r = getHardwareCustomParameters(t.config, "p", buf, 5);
             return json{r, std::string(buf, 6)};
         },
         {11, std::string("0123\0#", 6)}},
        {"TextNullRefused", "", nullptr, nullptr,
         [](CApiTest &t) { return json(getControlSoftwareBuildDate(t.info, nullptr, 10)); }, -1},
        {"TextWithoutRoomRefused", "", nullptr, nullptr,
         [](CApiTest &t) {
             char buf[1] = {'#'};
             // With size 0 there is no room even for the NUL, so the call is refused before
             // anything is sent and the byte stays as it was.
             const int r = getName(t.config, buf, 0);
             return json{r, buf[0]};
         },
         {-1, '#'}},
        {"Names", "rob1.RobotConfig.getTcpForceSensorNames", json::object(), {"a", "bb"},
         [](CApiTest &t) {
             // Four buffers for two names: the entry behind the second name becomes NULL, and that
             // is where names() stops.
             Buffers list(4, 8);
             const int r = getTcpForceSensorNames(t.config, list.pointers.data(), 4, 8);
             return json{r, list.names()};
         },
         {0, {"a", "bb"}}},
        {"NamesEmpty", "rob1.MotionControl.pathBufferList", json::object(), json::array(),
         [](CApiTest &t) {
             Buffers list(2, 8);
             const int r = pathBufferList(t.motion, list.pointers.data(), 2, 8);
             // With no names the very first entry becomes NULL, so the pointer to that buffer is
             // gone from the list. A caller that needs it again has to keep its own copy.
             return json{r, list.pointers[0] == nullptr};
         },
         {0, true}},
        {"NamesCutReportTheirNumber", "rob1.RobotState.getJointUniqueIds", json::object(), {"abcdef", "x", "y"},
         [](CApiTest &t) {
             Buffers list(3, 4);
             // Size 4 holds three characters and the NUL, so "abcdef" becomes "abc". Each name has
             // a buffer, yet the result is 3 and not 0, because one of them was cut.
             const int r = getJointUniqueIds(t.state, list.pointers.data(), 3, 4);
             return json{r, list.names()};
         },
         {3, {"abc", "x", "y"}}},
        {"NamesOnePerBuffer", "rob1.RobotState.getJointUniqueIds", json::object(), {"J1", "J2", "J3", "J4", "J5", "J6"},
         [](CApiTest &t) {
             Buffers list(6, 8);
             // The list closes at index 6, one past the count, so a caller has to provide count +
             // 1 entries. A pointer that is not null is put there to show that the function itself
             // writes the NULL.
             list.pointers[6] = list.storage[0].data();  // the closing entry, to be overwritten
             const int r = getJointUniqueIds(t.state, list.pointers.data(), 6, 8);
             json names = json::array();
             // Reads the buffers directly, so the names are checked apart from what happened to
             // the list of pointers.
             for (const auto &buffer : list.storage) {
                 names.push_back(std::string(buffer.c_str()));
             }
             return json{r, names, list.pointers[6] == nullptr};
         },
         {0, {"J1", "J2", "J3", "J4", "J5", "J6"}, true}},
        {"NamesWithoutBuffers", "rob1.MotionControl.pathBufferList", json::object(), {"a"},
         [](CApiTest &t) {
             char unused[1] = {'#'};
             char *list[1] = {unused};
             // Count 0 still closes the list: the one entry becomes NULL, its buffer is not
             // touched, and the result is the number of names waiting.
             const int r = pathBufferList(t.motion, list, 0, 8);
             return json{r, list[0] == nullptr, unused[0]};
         },
         {1, true, '#'}},
        {"NamesWithoutRoomRefused", "", nullptr, nullptr,
         [](CApiTest &t) {
             char buffer[1] = {'#'};
             char *list[2] = {buffer, nullptr};
             // Refused for the size alone; neither the buffer nor the closing entry changes.
             const int r = getJointUniqueIds(t.state, list, 1, 0);
             return json{r, buffer[0], list[1] == nullptr};
         },
         {-1, '#', true}},
        {"NamesLeftOutReportTheirNumber", "rob1.RobotConfig.getBaseForceSensorNames", json::object(), {"a", "b", "c"},
         [](CApiTest &t) {
             Buffers list(2, 8);
             // The first two of three names are delivered whole, and the result 3 tells the caller
             // how many buffers to bring next time.
             const int r = getBaseForceSensorNames(t.config, list.pointers.data(), 2, 8);
             return json{r, list.names()};
         },
         {3, {"a", "b"}}},
        {"NamesNullRefused", "", nullptr, nullptr,
         [](CApiTest &t) { return json(getJointUniqueIds(t.state, nullptr, 4, 8)); }, -1},
        {"RowsWithStatus", "rob1.RobotAlgorithm.inverseKinematicsAll", {{"pose", kPoseJson}},
         {{kSix, kPoseJson}, -2},
         [](CApiTest &t) {
             std::vector<double> a(7, 9), b(7, 9);
             // The table has no count; its NULL entry tells the function how many rows it may
             // fill.
             double *rows[3] = {a.data(), b.data(), nullptr};
             const int r = inverseKinematicsAll(t.algorithm, kPose, rows);
             // Each row has a seventh element that must stay 9. The return value is the status in
             // the answer, -2, and the rows are written even though it is negative.
             return json{r, a, b};
         },
         {-2, {1, 2, 3, 4, 5, 6, 9}, {0.5, -1, 2, 3.25, 4, -5, 9}}},
        {"RowsOfJointVectors", "rob1.MotionControl.getFuturePathPointsJoint", json::object(),
         {{1, 2, 3, 4, 5, 6, 7}, {8, 9}},
         [](CApiTest &t) {
             // Three rows are offered and two answered. The second has two numbers and is not
             // filled up with zeros, so its other five places stay -1, and the third row is not
             // touched. The caller cannot see from the result how many rows or numbers came.
             std::vector<double> a(ZORV_C_MAX_JOINTS, -1), b(ZORV_C_MAX_JOINTS, -1), c(ZORV_C_MAX_JOINTS, -1);
             double *rows[4] = {a.data(), b.data(), c.data(), nullptr};
             const int r = getFuturePathPointsJoint(t.motion, rows);
             return json{r, a, b, c};
         },
         {0, {1, 2, 3, 4, 5, 6, 7}, {8, 9, -1, -1, -1, -1, -1}, std::vector<double>(7, -1)}},
        {"RowsIntoAnEmptyTableWriteNothing", "rob1.MotionControl.getFuturePathPointsJoint", json::object(), {{1, 2}},
         [](CApiTest &t) {
             // A table that ends at once has room for no row, so the single row answered is one
             // too many and gives -14.
             double *rows[1] = {nullptr};
             return json(getFuturePathPointsJoint(t.motion, rows));
         },
         -14},
        {"MoreRowsThanTheTableWriteNothing", "rob1.RobotAlgorithm.pathMovej",
         {{"q1", kPoseJson}, {"r1", 0.5}, {"q2", kSix}, {"r2", 0.25}, {"d", 0.125}}, {kSix, kSix, kSix},
         [](CApiTest &t) {
             const double six[6] = {1, 2, 3, 4, 5, 6};
             std::vector<double> a(6, 9), b(6, 9);
             // Three rows are answered for a table of two. Writing the first two would look like a
             // complete path, so nothing is written.
             double *rows[3] = {a.data(), b.data(), nullptr};
             const int r = pathMovej(t.algorithm, kPose, 0.5, six, 0.25, 0.125, rows);
             return json{r, rpc_errorCode(t.client), a, b};
         },
         {-14, -14, std::vector<double>(6, 9), std::vector<double>(6, 9)}},
        {"RowLongerThanTheMaximumWritesNothing", "rob1.RobotAlgorithm.inverseToolKinematicsAll", {{"pose", kPoseJson}},
         {{kSix, {1, 2, 3, 4, 5, 6, 7, 8}}, 0},
         [](CApiTest &t) {
             // The second row answered has eight numbers, one above the maximum of seven. The
             // first row would fit, but it is not written either.
             std::vector<double> a(8, 9), b(8, 9);
             double *rows[3] = {a.data(), b.data(), nullptr};
             const int r = inverseToolKinematicsAll(t.algorithm, kPose, rows);
             return json{r, a, b};
         },
         {-14, std::vector<double>(8, 9), std::vector<double>(8, 9)}},
        {"IntListBounded", "RegisterControl.modbusGetSignalTypes", json::object(), {4, 5, 6},
         [](CApiTest &t) {
             int out[3] = {0, 0, -1};
             // Room for two of three numbers: 4 and 5 are written, and the result is the full
             // number, 3.
             const int r = modbusGetSignalTypes(t.registers, out, 2);
             return json{r, std::vector<int>(out, out + 3)};
         },
         {3, {4, 5, -1}}},
        {"CharListBounded", "RegisterControl.getVecChar", {{"key", "k"}, {"default_value", {100, 101, 102, 0}}},
         {48, 49, 50, 51, 52, 53, 54, 55, 56, 57},
         [](CApiTest &t) {
             char out[7];
             std::memset(out, '#', sizeof(out));
             // The 4 is the length of the default and the 6 the room in the output. The default is
             // sent as 100, 101, 102, 0, with its NUL and without "ghij". Of the ten characters
             // answered six are written with no NUL behind them, and the result is 10.
             const int r = getVecChar(t.registers, "k", "def\0ghij", out, 4, 6);
             return json{r, std::string(out, 7)};
         },
         {10, "012345#"}},
        {"DynamicModelRecord", "rob1.ForceControl.getDynamicModel", json::object(),
         {kSix, kPoseJson, {7, 8, 9, 10, 11, 12}},
         [](CApiTest &t) {
             // The record is returned by value. The answer is a plain list, so its order alone
             // decides which six numbers become m, d and k.
             const DynamicModelC c = getDynamicModel(t.force);
             return json{doubles(c.m, 6), doubles(c.d, 6), doubles(c.k, 6)};
         },
         {kSix, kPoseJson, {7, 8, 9, 10, 11, 12}}},
        {"PayloadRecordShortVectorsStayZero", "rob1.RobotConfig.getPayload", json::object(),
         {2.5, {1, 2, 3}, {4, 5}, {6, 7, 8, 9, 10, 11, 12}},
         [](CApiTest &t) {
             const PayloadC c = getPayload(t.config);
             // Inside a record a wrong length is no failure: aom gets two numbers and a zero, and
             // the seventh number of inertia is dropped.
             return json{c.m, doubles(c.cog, 3), doubles(c.aom, 3), doubles(c.inertia, 6)};
         },
         {2.5, {1, 2, 3}, {4, 5, 0}, {6, 7, 8, 9, 10, 11}}},
        {"CalibrationRecord", "rob1.RobotAlgorithm.calibrateTcpForceSensor2",
         {{"forces", {kSix}}, {"poses", {kPoseJson}}}, {kSix, {7, 8, 9}, 10.5, kPoseJson, 11.5},
         [](CApiTest &t) {
             const double six[6] = {1, 2, 3, 4, 5, 6};
             // Each array is followed by its number of rows of six, so 1 means that six doubles
             // are read.
             const TcpForceCalibrationC c = calibrateTcpForceSensor2(t.algorithm, six, 1, kPose, 1);
             // Taken in the order of the answer; its fifth part, 11.5, is not among the values
             // read here.
             return json{doubles(c.force_offset, 6), doubles(c.com, 3), c.mass, doubles(c.sensor_pose, 6)};
         },
         {kSix, {7, 8, 9}, 10.5, kPoseJson}},
        {"KinematicsRowsInTheirOrder", "rob1.RobotConfig.getKinematicsParam", {{"real", true}},
         {{"alpha", {5, 5, 5, 5, 5, 5}}, {"d", {3, 3, 3, 3, 3, 3}}, {"theta", {1, 1, 1, 1, 1, 1}},
          {"beta", {2, 2, 2, 2, 2, 2}}, {"a", {4, 4, 4, 4, 4, 4}}},
         [](CApiTest &t) {
             KinematicsParamC *k = getKinematicsParam(t.config, true);
             // After a failure there is no record to read. The null put out here makes the
             // comparison fail where reading on would crash.
             if (k == nullptr) {
                 return json(nullptr);
             }
             // The rows go by their keys: the answer lists them in another order, and each holds
             // its own number, from 1 for theta to 5 for alpha.
             json rows = {doubles(k->theta, 6), doubles(k->beta, 6), doubles(k->d, 6), doubles(k->a, 6),
                          doubles(k->alpha, 6)};
             // The record is newly allocated for the caller, who releases it with free.
             std::free(k);
             return rows;
         },
         {{1, 1, 1, 1, 1, 1}, {2, 2, 2, 2, 2, 2}, {3, 3, 3, 3, 3, 3}, {4, 4, 4, 4, 4, 4}, {5, 5, 5, 5, 5, 5}}},
        {"KinematicsMissingRowStaysZero", "rob1.RobotConfig.getKinematicsCompensate", {{"ref_temperature", 20.5}},
         {{"theta_comp", {1, 1, 1, 1, 1, 1}}},
         [](CApiTest &t) {
             KinematicsParamC *k = getKinematicsCompensate(t.config, 20.5);
             if (k == nullptr) {
                 return json(nullptr);
             }
             // The key theta_comp fills the field theta. The answer has no other key, so alpha
             // stays zero and the call still succeeds.
             json rows = {doubles(k->theta, 6), doubles(k->alpha, 6)};
             std::free(k);
             return rows;
         },
         {{1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0}}},
        {"KinematicsForeignKeyFails", "rob1.RobotConfig.getKinematicsCompensate", json::object(),
         {{"theta_comp", {1, 1, 1, 1, 1, 1}}, {"theta", {1, 1, 1, 1, 1, 1}}},
         [](CApiTest &t) {
             // Here theta is a key this method does not know, since its rows end in _comp. One
             // such key fails the whole call, even beside a valid row.
             KinematicsParamC *k = getKinematicsCompensate(t.config, 20.5);
             const json result = {k == nullptr, rpc_errorCode(t.client)};
             // The pointer is expected to be null, which free accepts. Calling it anyway avoids a
             // leak if the call succeeds by mistake.
             std::free(k);
             return result;
         },
         {true, -14}},
        {"KinematicsShortRowFails", "rob1.RobotConfig.getKinematicsParam", json::object(),
         {{"theta", {1, 1, 1, 1, 1}}},
         [](CApiTest &t) {
             // A row that is there must have all six numbers. Five give -14 and no record, whereas
             // a row left out stays zero.
             KinematicsParamC *k = getKinematicsParam(t.config, false);
             const json result = {k == nullptr, rpc_errorCode(t.client)};
             std::free(k);
             return result;
         },
         {true, -14}},
        {"NewAllocationOfTheName", "rob1.MotionControl.getWorkObjectHold", json::object(), {"wobj", kSix},
         [](CApiTest &t) {
             char *a = getWorkObjectHold(t.motion);
             char *b = getWorkObjectHold(t.motion);
             // Compared while both texts are still allocated; after a free, the second call could
             // get the same address again. Each result is the caller's own to free.
             const json result = {std::string(a), std::string(b), a != b};
             std::free(a);
             std::free(b);
             return result;
         },
         {"wobj", "wobj", true}},
        {"NumberOfAPair", "rob1.RobotConfig.getFirmwareUpdateProcess", json::object(), {"flashing", 0.75},
         [](CApiTest &t) { return json(getFirmwareUpdateProcess(t.config)); }, 0.75},
        {"PlanContextCut", "RuntimeMachine.getPlanContext", {{"tid", 2}}, {2, 42, std::string(150, 'c')},
         [](CApiTest &t) {
             PlanContextC c;
             // Fills the record with marks, so that the end of the comment has to be written by
             // the call and is not there by chance.
             std::memset(&c, '#', sizeof(c));
             const int r = getPlanContext(t.runtime, 2, &c);
             // The field holds 100 bytes, so the 150 characters are cut to 99 and a NUL. Reading
             // all 100 by length checks that final byte.
             return json{r, c.tid, c.lineno, std::string(c.comment, 100)};
         },
         {0, 2, 42, std::string(99, 'c') + std::string(1, '\0')}},
        {"PlanContextEmpty", "RuntimeMachine.getAdvancePlanContext", {{"tid", 1}}, {1, 7, ""},
         [](CApiTest &t) {
             PlanContextC c;
             std::memset(&c, '#', sizeof(c));
             const int r = getAdvancePlanContext(t.runtime, 1, &c);
             // Every byte of the field has to be zero, not just the first: the unused rest is
             // cleared too.
             return json{r, std::string(c.comment, 100) == std::string(100, '\0')};
         },
         {0, true}},
        {"ExecutionStatus", "RuntimeMachine.getExecutionStatus", json::object(), {"setTcpOffset", "FINISHED"},
         [](CApiTest &t) {
             char out[200];
             std::memset(out, '#', sizeof(out));
             const int r = getExecutionStatus(t.runtime, out);
             // The buffer is two fields of 100 bytes, with the second text starting at offset 100.
             // The last byte of the second field is zero, so the marks behind the short text were
             // cleared.
             return json{r, std::string(out), std::string(out + 100), out[199] == '\0'};
         },
         {0, "setTcpOffset", "FINISHED", true}},
        {"ExecutionStatusWithItsInt", "RuntimeMachine.getExecutionStatus1", json::object(), {"a", "b", 77},
         [](CApiTest &t) {
             char out[205];
             std::memset(out, '#', sizeof(out));
             const int r = getExecutionStatus1(t.runtime, out);
             int32_t code = 0;
             // The number lies in the four bytes behind the two texts. It is copied out because a
             // char array need not be aligned for an int. Byte 204 is the guard.
             std::memcpy(&code, out + 200, sizeof(code));
             return json{r, std::string(out), std::string(out + 100), code, out[204]};
         },
         {0, "a", "b", 77, '#'}},
        {"MessagesCut", "rob1.Trace.peek", {{"num", 1}, {"last_time", 5}},
         {message(std::string(99, 's'), {"1234567", "12345678"}), message("second", {})},
         [](CApiTest &t) {
             // Eight bytes are used per argument, the NUL included: "1234567" just fits, and
             // "12345678" is cut to the same seven characters.
             char arg0[9], arg1[9];
             std::memset(arg0, '#', sizeof(arg0));
             std::memset(arg1, '#', sizeof(arg1));
             char *args[2] = {arg0, arg1};
             RobotMsgC msgs[2];
             std::memset(msgs, 0, sizeof(msgs));
             msgs[0].args = args;
             // The call has to leave this field alone. The odd value shows that it is neither set
             // to the number of arguments nor taken as a limit on them, as both are still
             // delivered.
             msgs[0].args_count = -3;
             msgs[1].code = -9;
             // Two messages are answered but only one was asked for, so the second record keeps
             // its -9.
             const int r = peek(t.trace, 1, 5, msgs);
             return json{r,       msgs[0].timestamp,       msgs[0].level,  msgs[0].code, std::string(msgs[0].source),
                         std::string(arg0), std::string(arg1), msgs[0].args_count, msgs[1].code};
         },
         {0, 17, 2, 42, std::string(99, 's'), "1234567", "1234567", -3, -9}},
        {"MessageSourceOfHundredCut", "rob1.Trace.peek", json::object(), {message(std::string(100, 's'), {})},
         [](CApiTest &t) {
             RobotMsgC msg;
             std::memset(&msg, 0, sizeof(msg));
             const int r = peek(t.trace, 3, 0, &msg);
             // A source of 100 characters is one too long for its field and loses its last one,
             // where the 99 of the row above arrive whole.
             return json{r, std::string(msg.source).size()};
         },
         {0, 99}},
        {"MessagesIntoNull", "rob1.Trace.peek", json::object(), {message("x", {})},
         [](CApiTest &t) { return json(peek(t.trace, 3, 0, nullptr)); }, 0},
        {"NoFormInC", "", nullptr, nullptr,
         [](CApiTest &t) {
             double out[6] = {-1};
             // These functions have nothing to call on the controller: they answer 6 for any
             // arguments, even for a null handle, which others refuse with -1. The output is not
             // written.
             const int r = getVecDouble(t.registers, nullptr, nullptr, out);
             return json{r, out[0], modbusGetSignalNames(nullptr, nullptr), setVecInt32(t.registers, "k", nullptr)};
         },
         {6, -1, 6, 6}},
        {"AbortUnderItsOwnName", "RuntimeMachine.abort", json::object(), 0,
         [](CApiTest &t) { return json(abort1(t.runtime)); }, 0},
    };
}

// Each row is a test of its own with its own controller and login, so an answer scripted for one
// row cannot reach another.
class CApiRows : public CApiTest, public ::testing::WithParamInterface<Row>
{
};

TEST_P(CApiRows, CallRequestAnswerOutput)
{
    const Row &row = GetParam();
    if (!row.method.empty()) {
        // Scripted before the call, since a method without an answer fails with -10.
        service.on(row.method, RpcReply::withResult(row.answer));
    }
    // Connecting and logging in have already made requests, so the row is judged by what is added
    // from here on.
    const size_t before = sent();
    const json output = row.call(*this);
    if (row.method.empty()) {
        EXPECT_EQ(sent(), before) << "a refused call sent a request";
    } else {
        // Stops the test here if nothing was sent; otherwise the last request would be one from
        // the login, and the checks below would describe the wrong call.
        ASSERT_GT(sent(), before) << "no request";
        const json request = lastRequest();
        // A missing key is read as an empty text or an empty object, so a malformed request fails
        // a check and does not throw.
        EXPECT_EQ(request.value("method", ""), row.method);
        EXPECT_TRUE(contains(request.value("params", json::object()), row.params));
    }
    // Unlike the parameters, the output has to match completely, guard elements included.
    EXPECT_EQ(output, row.output);
}

// GoogleTest accepts only letters, digits and underscores in these names, and they have to be
// unique within one table, so every shape has to keep to that.
std::string rowName(const ::testing::TestParamInfo<Row> &info)
{
    return info.param.shape;
}

// The prefixes keep the two tables apart in the test names, so either one can be run alone with a
// filter.
INSTANTIATE_TEST_SUITE_P(Arguments, CApiRows, ::testing::ValuesIn(inputRows()), rowName);
INSTANTIATE_TEST_SUITE_P(Results, CApiRows, ::testing::ValuesIn(outputRows()), rowName);

}  // namespace
}  // namespace c_api_test
