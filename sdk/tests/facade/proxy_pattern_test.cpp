// The proxy pattern on the wire: remote method names, how each argument type
// is written, how results are read, and the SystemInfo and Trace operations.

#include <cmath>
#include <limits>

#include "facade_fixture.h"
#include "proxies/axis_interface_impl.h"
#include "proxies/gripper_interface_impl.h"
#include "proxies/math_impl.h"
#include "proxies/robot_algorithm_impl.h"
#include "proxies/robot_config_impl.h"
#include "proxies/sync_move_impl.h"
#include "proxies/system_info_impl.h"
#include "proxies/trace_impl.h"
#include "zorv_sdk/interface/robot_interface.h"

namespace facade_test {
namespace {

using namespace kovo::common_interface;
using namespace kovo::jsonrpc_client;
using fake_controller::RpcReply;
using nlohmann::json;
using Vec = std::vector<double>;

// The records have no client and are not mocks, which is enough because methodName only joins
// text. Records of a robot or an axis give three parts, such as robot1.RobotConfig.getTcpOffset;
// Math, GripperInterface and SystemInfo take no name and give two.
TEST(MethodNames, PrefixOfEachRecordKind)
{
    const struct
    {
        // Held as a string of its own, since the record that produced it is a temporary and is
        // gone once the row is built.
        std::string actual;
        const char *expected;
    } cases[] = {
        {RobotConfigImpl("robot1", nullptr, false).methodName("getTcpOffset"), "robot1.RobotConfig.getTcpOffset"},
        {SyncMoveImpl("robot1", nullptr, false).methodName("frameExist"), "robot1.SyncMove.frameExist"},
        {SyncMoveImpl("axis1", nullptr, false).methodName("frameExist"), "axis1.SyncMove.frameExist"},
        {AxisInterfaceImpl("axis1", nullptr, false).methodName("getAxisModeType"),
         "axis1.AxisInterface.getAxisModeType"},
        {TraceImpl("axis1", nullptr, false).methodName("alarm"), "axis1.Trace.alarm"},
        {RobotAlgorithmImpl("robot1", nullptr, false).methodName("forwardKinematics1"),
         "robot1.RobotAlgorithm.forwardKinematics1"},
        {MathImpl(nullptr, false).methodName("poseAdd"), "Math.poseAdd"},
        {GripperInterfaceImpl(nullptr, false).methodName("gripperMove"), "GripperInterface.gripperMove"},
        {SystemInfoImpl(nullptr, false).methodName("getInterfaceVersionCode"), "SystemInfo.getInterfaceVersionCode"},
        // The name is used as given.
        {RobotConfigImpl("", nullptr, false).methodName("getTcpOffset"), ".RobotConfig.getTcpOffset"},
    };
    // The last row has an empty name, and its dot remains: the result starts with ".RobotConfig"
    // and is not shortened to two parts.
    for (const auto &c : cases) {
        EXPECT_EQ(c.actual, c.expected);
    }
}

using ProxyPattern = ControllerTest;

TEST_F(ProxyPattern, RemoteNamesOfRobotAxisAndControllerObjects)
{
    // The three replies differ (2, 3 and 26001), so an answer taken from the wrong object would be
    // noticed by its value as well as by its method name.
    service_.on("rob2.Trace.alarm", RpcReply::withResult(2));
    service_.on("axis1.Trace.alarm", RpcReply::withResult(3));
    service_.on("SystemInfo.getInterfaceVersionCode", RpcReply::withResult(26001));

    EXPECT_EQ(client_.getRobotInterface("rob2")->getTrace()->alarm(TraceLevel::INFO, 1, {}), 2);
    EXPECT_EQ(lastRequest()["method"], "rob2.Trace.alarm");

    // An axis's own Trace, reached through the client by the axis name.
    EXPECT_EQ(client_.getTrace("axis1")->alarm(TraceLevel::INFO, 1, {}), 3);
    EXPECT_EQ(lastRequest()["method"], "axis1.Trace.alarm");

    EXPECT_EQ(client_.getSystemInfo()->getInterfaceVersionCode(), 26001);
    EXPECT_EQ(lastRequest()["method"], "SystemInfo.getInterfaceVersionCode");
    // A call without arguments leaves the key out altogether; it does not send an empty object.
    EXPECT_FALSE(lastRequest().contains("params"));
}

TEST_F(ProxyPattern, ArgumentsAreWrittenInTheirJsonForms)
{
    ProbeRecord probe("rob1", client_.calls(), false);
    // One reply serves all the rows. It is read as int, and its value does not matter, but without
    // it the calls would fail as unknown methods and throw.
    service_.on("rob1.Probe.op", RpcReply::withResult(0));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    // One list is filled and one is empty, so the record row below also shows that an empty list
    // is written as [] and not dropped.
    WObjectData wobj;
    wobj.remote_tool = true;
    wobj.attach_frame = "table";
    wobj.user_coord = {1.0};
    wobj.obj_coord = {};

    // Each row pairs one argument type with the JSON expected for it. The lambdas capture by
    // reference, so the probe, the special numbers and the record above must live until the loop
    // has run.
    const struct
    {
        const char *what;
        // Wrapped in a function so that the request is sent inside the loop, directly before the
        // last request is read; calling while the table is built would leave just the final one to
        // look at.
        std::function<void()> call;
        // The less obvious values: the byte 0xE9 is 233, and as a signed character 233 - 256 =
        // -23; 0xFF gives -1 in the same way. 9223372036854775813 is 2^63 + 5, which no signed
        // 64-bit number can hold. JSON has no NaN or infinity, so both become null, also inside a
        // list. 42 has no row in TraceLevel and takes its first name, FATAL. The string set has a
        // single element because the order of a larger one would not be fixed.
        json expected;
    } cases[] = {
        {"char as a signed number", [&] { probe.invoke<int>("op", {{"v", '\xE9'}}); }, -23},
        {"char 0xFF", [&] { probe.invoke<int>("op", {{"v", '\xFF'}}); }, -1},
        {"list of chars as numbers", [&] { probe.invoke<int>("op", {{"v", std::vector<char>{'\xE9', 'a'}}}); },
         json::array({-23, 97})},
        {"float widened", [&] { probe.invoke<int>("op", {{"v", 0.1f}}); }, static_cast<double>(0.1f)},
        {"NaN as null", [&] { probe.invoke<int>("op", {{"v", nan}}); }, nullptr},
        {"infinity as null", [&] { probe.invoke<int>("op", {{"v", -inf}}); }, nullptr},
        {"float NaN as null", [&] { probe.invoke<int>("op", {{"v", std::numeric_limits<float>::quiet_NaN()}}); },
         nullptr},
        {"NaN inside a list", [&] { probe.invoke<int>("op", {{"v", Vec{1.5, nan}}}); }, json::array({1.5, nullptr})},
        {"list of lists", [&] { probe.invoke<int>("op", {{"v", std::vector<Vec>{{1.0}, {}}}}); },
         json::array({json::array({1.0}), json::array()})},
        {"empty list", [&] { probe.invoke<int>("op", {{"v", Vec{}}}); }, json::array()},
        {"uint64 above 2^63", [&] { probe.invoke<int>("op", {{"v", uint64_t(9223372036854775813ull)}}); },
         uint64_t(9223372036854775813ull)},
        {"int16", [&] { probe.invoke<int>("op", {{"v", int16_t(-5)}}); }, -5},
        {"list of uint8", [&] { probe.invoke<int>("op", {{"v", std::vector<uint8_t>{0, 255}}}); },
         json::array({0, 255})},
        {"list of bools", [&] { probe.invoke<int>("op", {{"v", std::vector<bool>{true, false}}}); },
         json::array({true, false})},
        {"three doubles", [&] { probe.invoke<int>("op", {{"v", std::array<double, 3>{1, 2, 3}}}); },
         json::array({1.0, 2.0, 3.0})},
        {"string set", [&] { probe.invoke<int>("op", {{"v", std::unordered_set<std::string>{"t1"}}}); },
         json::array({"t1"})},
        {"map of lists", [&] { probe.invoke<int>("op", {{"v", std::unordered_map<std::string, Vec>{{"a", {2.0}}}}}); },
         json::object({{"a", json::array({2.0})}})},
        {"enumeration by name", [&] { probe.invoke<int>("op", {{"v", TraceLevel::WARNING}}); }, "WARNING"},
        {"enumeration outside its table", [&] { probe.invoke<int>("op", {{"v", static_cast<TraceLevel>(42)}}); },
         "FATAL"},
        {"record as an object", [&] { probe.invoke<int>("op", {{"v", wobj}}); },
         json::object({{"remote_tool", true},
                       {"attach_frame", "table"},
                       {"user_coord", json::array({1.0})},
                       {"obj_coord", json::array()}})},
        {"text outside ASCII", [&] { probe.invoke<int>("op", {{"v", std::string("\xC3\xA9t\xC3\xA9")}}); },
         "\xC3\xA9t\xC3\xA9"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.call();
        // Parsed from what the controller received, so the check covers the whole way through the
        // client and not just the conversion.
        const json request = lastRequest();
        EXPECT_EQ(request["method"], "rob1.Probe.op");
        // The complete params object is compared, so an additional parameter would fail as well.
        EXPECT_EQ(request["params"], json::object({{"v", c.expected}}));
    }
    // Widened floats and non-ASCII text as the controller reads them.
    probe.invoke<int>("op", {{"v", 0.1f}});
    // The raw text is searched because a parsed number no longer shows its digits. 0.1f is not
    // exactly 0.1, and widened to double it is written as 0.10000000149011612.
    EXPECT_NE(lastRequestText().find("0.10000000149011612"), std::string::npos) << lastRequestText();
    probe.invoke<int>("op", {{"v", std::string("\xC3\xA9")}});
    // Parsing would turn an escaped character and a raw one into the same string; the text shows
    // that the two UTF-8 bytes travel unescaped.
    EXPECT_NE(lastRequestText().find("\"\xC3\xA9\""), std::string::npos) << lastRequestText();
}

TEST_F(ProxyPattern, ParametersGoOutSortedByKey)
{
    ProbeRecord probe("rob1", client_.calls(), false);
    service_.on("rob1.Probe.ik", RpcReply::withResult(0));
    // The arguments are given as qnear, pose, a and must leave as a, pose, qnear. This too needs
    // the raw text: a parsed json object sorts its keys itself and would hide the order that was
    // sent.
    probe.invoke<int>("ik", {{"qnear", Vec{1.0}}, {"pose", Vec{2.0}}, {"a", 3}});
    EXPECT_EQ(lastRequestText().find("\"params\":{\"a\":3,\"pose\":[2.0],\"qnear\":[1.0]}") != std::string::npos,
              true)
        << lastRequestText();
}

TEST_F(ProxyPattern, InvalidUtf8FailsBeforeAnythingIsSent)
{
    ProbeRecord probe("rob1", client_.calls(), false);
    // Taken before the failing call, so the later count shows whether a request got out.
    const size_t before = sent();
    try {
        // In UTF-8 the byte 0xE9 opens a three-byte sequence, and alone it is incomplete, so the
        // text cannot be written as JSON. No reply is scripted for "op" yet: had the request gone
        // out, the code would be -10 and not -14.
        probe.invoke<int>("op", {{"name", std::string("\xE9")}});
        FAIL() << "no exception";
    } catch (const ZorvException &e) {
        EXPECT_EQ(e.code(), -14);
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix and leaves the rest of the message open.
        EXPECT_EQ(std::string(e.what()).rfind("rob1.Probe.op-", 0), 0u) << e.what();
    }
    EXPECT_EQ(client_.errorCode(), -14);
    EXPECT_EQ(sent(), before);

    // The same byte in a list of characters is a number and goes out.
    service_.on("rob1.Probe.op", RpcReply::withResult(0));
    // Written as [-23], since a list of characters is sent as numbers and has no encoding to
    // violate.
    EXPECT_EQ(probe.invoke<int>("op", {{"str", std::vector<char>{'\xE9'}}}), 0);
    EXPECT_EQ(sent(), before + 1);
}

TEST_F(ProxyPattern, ResultsAreReadAsTheirTypes)
{
    ProbeRecord probe("rob1", client_.calls(), false);
    // Has one element more than the tuple it is read into. The surplus "extra" is ignored, while
    // pair1 on the next line has one too few and fails.
    service_.on("rob1.Probe.pair3", RpcReply::withResult(json::array({json::array({1.0, 2.0}), 3, "extra"})));
    service_.on("rob1.Probe.pair1", RpcReply::withResult(json::array({json::array({1.0})})));
    service_.on("rob1.Probe.map", RpcReply::withResult(json::object({{"d", json::array({0.5, 1.5})}})));
    service_.on("rob1.Probe.mode", RpcReply::withResult("Idle"));
    // Differs from a valid name only in its first letter, which shows that names are matched with
    // regard to case.
    service_.on("rob1.Probe.badMode", RpcReply::withResult("idle"));
    service_.on("rob1.Probe.states", RpcReply::withResult(json::array({"Fault", "Running"})));
    service_.on("rob1.Probe.plan", RpcReply::withResult(json::array({1, 2, "main"})));
    service_.on("rob1.Probe.chars", RpcReply::withResult(json::array({-23, 97})));

    // The extra brackets keep the comma between the template arguments from splitting the macro's
    // arguments.
    EXPECT_EQ((probe.invoke<std::tuple<Vec, int>>("pair3")), std::make_tuple(Vec{1.0, 2.0}, 3));
    EXPECT_EQ((probe.invoke<std::unordered_map<std::string, Vec>>("map")),
              (std::unordered_map<std::string, Vec>{{"d", {0.5, 1.5}}}));
    EXPECT_EQ((probe.invoke<std::tuple<int, int, std::string>>("plan")), std::make_tuple(1, 2, std::string("main")));
    // The reverse of the writing rule: -23 comes back as the byte 0xE9, and 97 as 'a'.
    EXPECT_EQ(probe.invoke<std::vector<char>>("chars"), (std::vector<char>{'\xE9', 'a'}));
    EXPECT_EQ(probe.invoke<std::vector<JointStateType>>("states"),
              (std::vector<JointStateType>{JointStateType::Fault, JointStateType::Running}));
    EXPECT_EQ(probe.invoke<RobotModeType>("mode"), RobotModeType::Idle);

    // A name outside the table reads as the first entry, and is no failure.
    const int lastError = client_.errorCode();
    EXPECT_EQ(probe.invoke<RobotModeType>("badMode"), RobotModeType::NoController);
    EXPECT_EQ(client_.errorCode(), lastError);

    // A pair from a one-element array is a local failure.
    try {
        // The second element is missing, and a tuple is not filled up with defaults: the read
        // fails locally even though the controller answered.
        probe.invoke<std::tuple<Vec, int>>("pair1");
        FAIL() << "no exception";
    } catch (const ZorvException &e) {
        EXPECT_EQ(e.code(), -14);
    }
    EXPECT_EQ(client_.errorCode(), -14);
}

TEST_F(ProxyPattern, SystemInfoOperations)
{
    // Lies 615 below the largest unsigned 64-bit number. It does not fit a signed 64-bit integer,
    // and a double would round it, as neighbouring doubles are 2048 apart at this size. It arrives
    // unchanged only if it stays unsigned all the way.
    const uint64_t time = 18446744073709551000ull;
    service_.on("SystemInfo.getControlSoftwareBuildDate", RpcReply::withResult("2024-05-06"));
    service_.on("SystemInfo.getControlSoftwareFullVersion", RpcReply::withResult("0.31.0-rc.4+3f2a"));
    service_.on("SystemInfo.getControlSoftwareVersionCode", RpcReply::withResult(31000));
    service_.on("SystemInfo.getControlSoftwareVersionHash", RpcReply::withResult("3f2a9c"));
    service_.on("SystemInfo.getControlSystemTime", RpcReply::withResult(time));
    service_.on("SystemInfo.getInterfaceVersionCode", RpcReply::withResult(26000));

    auto info = client_.getSystemInfo();
    // The fixture's login has already sent requests, so the six calls are found by their offset
    // from this count.
    const size_t before = sent();
    EXPECT_EQ(info->getControlSoftwareBuildDate(), "2024-05-06");
    EXPECT_EQ(info->getControlSoftwareFullVersion(), "0.31.0-rc.4+3f2a");
    EXPECT_EQ(info->getControlSoftwareVersionCode(), 31000);
    EXPECT_EQ(info->getControlSoftwareVersionHash(), "3f2a9c");
    EXPECT_EQ(info->getControlSystemTime(), time);
    EXPECT_EQ(info->getInterfaceVersionCode(), 26000);

    const auto requests = service_.received();
    // Must hold before the loop, which reads up to index before + 5.
    ASSERT_EQ(requests.size(), before + 6);
    // In the order of the calls above; request number i is matched with name number i.
    const char *names[] = {"getControlSoftwareBuildDate", "getControlSoftwareFullVersion",
                           "getControlSoftwareVersionCode", "getControlSoftwareVersionHash",
                           "getControlSystemTime", "getInterfaceVersionCode"};
    for (size_t i = 0; i < 6; ++i) {
        const json request = json::parse(requests[before + i]);
        EXPECT_EQ(request["method"], std::string("SystemInfo.") + names[i]);
        EXPECT_FALSE(request.contains("params"));
        // The id is a string of 18 characters. Only its length is checked, as its content is drawn
        // anew for a request.
        EXPECT_EQ(request["id"].get<std::string>().size(), 18u);
    }
}

TEST_F(ProxyPattern, SystemInfoFailuresCarryTheMethodName)
{
    // An error sent by the controller surfaces as code -13 whatever its own number is; the -32000
    // survives only in the message text.
    service_.on("SystemInfo.getControlSoftwareFullVersion", RpcReply::withError(-32000, "busy"));
    try {
        client_.getSystemInfo()->getControlSoftwareFullVersion();
        FAIL() << "no exception";
    } catch (const ZorvException &e) {
        EXPECT_EQ(e.code(), -13);
        // The two dashes have different roles: the first separates the method name from the error,
        // and the second is the minus sign of -32000.
        EXPECT_STREQ(e.what(), "SystemInfo.getControlSoftwareFullVersion--32000: busy");
    }
    EXPECT_EQ(client_.errorCode(), -13);

    service_.on("SystemInfo.getControlSystemTime", RpcReply::withResult(true));  // not a number for uint64
    client_.setExceptionFree(true);
    // With exceptions off, the unreadable reply gives the mock value of the type, 0, which is also
    // a possible real answer. The last error on the next line is what tells them apart.
    EXPECT_EQ(client_.getSystemInfo()->getControlSystemTime(), 0u);
    EXPECT_EQ(client_.errorCode(), -14);
}

TEST_F(ProxyPattern, AlarmSendsLevelByNameCodeAndArgs)
{
    service_.on("rob1.Trace.alarm", RpcReply::withResult(0));
    auto trace = client_.getRobotInterface("rob1")->getTrace();

    EXPECT_EQ(trace->alarm(TraceLevel::WARNING, 5, {}), 0);
    EXPECT_EQ(lastRequest()["method"], "rob1.Trace.alarm");
    // An empty argument list is still sent, as []. Both sides are parsed, so the order of the keys
    // plays no part here.
    EXPECT_EQ(lastRequest()["params"], json::parse(R"({"args":[],"code":5,"level":"WARNING"})"));

    // The negative code and the empty string must pass through as they are. The result is not
    // looked at, because this call is about the request.
    trace->alarm(TraceLevel::DEBUG, -3, {"a", ""});
    EXPECT_EQ(lastRequest()["params"], json::parse(R"({"args":["a",""],"code":-3,"level":"DEBUG"})"));
}

TEST(MockRecords, SystemInfoAndTraceAnswerWithoutAClient)
{
    // No client at all: a mock record must not touch it.
    SystemInfoImpl info(nullptr, true);
    // The null client makes the test strict: there is nothing to send with, so the answers can
    // come from the mock values alone. Text gives str with its quotation marks, and numbers give
    // 0.
    EXPECT_EQ(info.getControlSoftwareBuildDate(), "\"str\"");
    EXPECT_EQ(info.getControlSoftwareFullVersion(), "\"str\"");
    EXPECT_EQ(info.getControlSoftwareVersionCode(), 0);
    EXPECT_EQ(info.getControlSoftwareVersionHash(), "\"str\"");
    EXPECT_EQ(info.getControlSystemTime(), 0u);
    EXPECT_EQ(info.getInterfaceVersionCode(), 0);
    // The level, code and argument have no influence on a mock's answer, which is 0 even for an
    // error.
    EXPECT_EQ(TraceImpl("rob1", nullptr, true).alarm(TraceLevel::ERROR, 1, {"x"}), 0);
}

}  // namespace
}  // namespace facade_test
