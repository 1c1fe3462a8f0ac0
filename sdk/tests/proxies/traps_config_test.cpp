// The traps among the operations of RobotConfig, RobotState, RobotManage and
// Trace: odd keys, unsigned values above the signed range, records, maps and
// texts that must go out whole, enumerations by name, tuple and message
// results, and the bool queries that answer true when they fail.

#include <functional>
#include <limits>

#include "proxies/robot_interface_impl.h"
#include "traps_support.h"
#include "zorv_sdk/interface/robot_interface.h"

namespace facade_test {
namespace {

using namespace kovo::common_interface;
using fake_controller::RpcReply;
using nlohmann::json;
using Vec = std::vector<double>;
using Map = std::unordered_map<std::string, Vec>;

// Drives the RobotConfig, RobotState, RobotManage and Trace handles of "rob1" and checks both
// directions of a call: the request that goes out and the C++ value built from the reply. The
// first test sends a table of cases through runTraps. The second switches the client to
// exception-free mode, scripts one bad reply at a time, makes the call and then reads errorCode.
// The reply has to be in place before the call, and the code is read before the next call is made.
// The last test needs none of this state: it builds a mock robot directly with a null client.
class ConfigTraps : public TrapTest
{
protected:
    void SetUp() override
    {
        // Has to run first, because the next line already uses client_, which this class takes
        // from its base.
        TrapTest::SetUp();
        // Only a local handle: the tests keep the four interfaces obtained from it, not the robot
        // itself.
        auto robot = client_.getRobotInterface("rob1");
        // A fatal failure here leaves SetUp before a getter is called through a null pointer, and
        // GoogleTest then does not run the test body at all.
        ASSERT_NE(robot, nullptr);
        config_ = robot->getRobotConfig();
        state_ = robot->getRobotState();
        manage_ = robot->getRobotManage();
        trace_ = robot->getTrace();
    }

    // GoogleTest builds a new fixture object for each TEST_F, so these handles are fetched afresh
    // and nothing stored here passes from one test to the next.
    std::shared_ptr<RobotConfig> config_;
    std::shared_ptr<RobotState> state_;
    std::shared_ptr<RobotManage> manage_;
    std::shared_ptr<Trace> trace_;
};

// The lambdas in the table capture the locals by reference and run only inside runTraps, so the
// records and limits have to be declared before the table and must live until runTraps returns.
// The last row goes through client_ instead of a fixture handle, because it needs the trace of
// "axis1" and not that of the robot.
TEST_F(ConfigTraps, RequestsAndResults)
{
    // Only three members are set, the others keep their defaults. The expected params are made
    // from this same object through its JSON conversion, so the two rows that use it check the key
    // "parameters" and that the record goes out whole; they do not spell out the member names by
    // hand.
    RobotSafetyParameterRange safety;
    // Larger than 2147483647, the top of a signed 32-bit int. Squeezed into one it would become
    // 4000000000 - 4294967296 = -294967296, and the fragment "crc32":4000000000 would not be found
    // in the request.
    safety.crc32 = 4000000000u;
    // Both numbers are exact in binary, so widening them from float to double adds no stray
    // digits.
    safety.safety_home = {0.5F, -1.0F};
    safety.tp_3pe_for_handguide = 0;

    const WObjectData emptyWobj;  // empty frame name and lists: every member still goes out

    // 2^63 + 5 = 9223372036854775813. The 1 is made a uint64_t before the shift, since shifting a
    // plain int by 63 places is undefined. Taken as a signed 64-bit number the value would turn
    // into -9223372036854775803.
    const uint64_t above63 = (uint64_t(1) << 63) + 5;
    // 2^64 - 1 has the same bits as a signed 64-bit -1, and nlohmann compares an unsigned with a
    // signed integer after a cast to signed, so as JSON values the two count as equal. The text
    // fragment in the first peek row is what tells them apart.
    const uint64_t top = std::numeric_limits<uint64_t>::max();

    // The columns are a label, the full method name, the scripted result, the call with its
    // checks, the expected params (null for none) and a fragment of the raw request text, or
    // nullptr. The fragment matters where JSON equality is too lenient: 20 and 20.0 compare equal,
    // so only the text shows that the temperature went out as 20.0. Its keys stand in alphabetical
    // order, as nlohmann's default object sorts them. Enumerators without a name go out under a
    // fallback and raise no error: mode 7 as "Disabled", level 9 as "FATAL".
    const TrapCase cases[] = {
        // RobotConfig
        {"safety set whole under one key, checksum above the largest int",
         "rob1.RobotConfig.calcSafetyParametersCheckSum", 4294967295u,
         [&] { EXPECT_EQ(config_->calcSafetyParametersCheckSum(safety), 4294967295u); },
         {{"parameters", safety}}, "\"crc32\":4000000000"},
        {"confirming sends the same key", "rob1.RobotConfig.confirmSafetyParameters", 0,
         [&] { EXPECT_EQ(config_->confirmSafetyParameters(safety), 0); }, {{"parameters", safety}}, nullptr},
        {"stored checksum read unsigned", "rob1.RobotConfig.getSafetyParametersCheckSum", 3000000001u,
         [&] { EXPECT_EQ(config_->getSafetyParametersCheckSum(), 3000000001u); }, nullptr, nullptr},
        {"welding gun: three keys, each its own argument", "rob1.RobotConfig.attachWeldingGun", 0,
         [&] { config_->attachWeldingGun(2.5, {0, 0, 0.1}, {1, 2, 3, 4, 5, 6}); },
         json::parse(R"({"m":2.5,"cog":[0,0,0.1],"inertial":[1,2,3,4,5,6]})"), nullptr},
        {"flag false stays false", "rob1.RobotConfig.enableEndCollisionCheck", 0,
         [&] { config_->enableEndCollisionCheck(false); }, {{"enable", false}}, nullptr},
        {"DH set: flag true, map from an object", "rob1.RobotConfig.getKinematicsParam",
         json::parse(R"({"a":[0,-0.4],"alpha":[1.57,0],"beta":[]})"),
         [&] {
             // The parentheses around the braced Map keep its commas from splitting the macro's
             // arguments. The order of the keys does not matter to unordered_map equality, but
             // each list must match element by element. "beta" shows that an empty array arrives
             // as an empty list under its key and not as a missing entry.
             EXPECT_EQ(config_->getKinematicsParam(true), (Map{{"a", {0, -0.4}}, {"alpha", {1.57, 0}}, {"beta", {}}}));
         },
         {{"real", true}}, nullptr},
        {"compensation at a reference temperature", "rob1.RobotConfig.getKinematicsCompensate", json::object(),
         [&] { EXPECT_TRUE(config_->getKinematicsCompensate(20.0).empty()); }, {{"ref_temperature", 20.0}},
         "\"ref_temperature\":20.0"},
        {"update progress as a pair", "rob1.RobotConfig.getFirmwareUpdateProcess", json::array({"flashing", 0.75}),
         [&] { EXPECT_EQ(config_->getFirmwareUpdateProcess(), std::make_tuple(std::string("flashing"), 0.75)); },
         nullptr, nullptr},
        {"payload in the order setPayload sends it", "rob1.RobotConfig.getPayload",
         json::parse(R"([2.5,[0,0,0.1],[1,2,3],[0.1,0.2,0.3,0,0,0]])"),
         [&] {
             // The members are told apart by position alone. The lists [0,0,0.1] and [1,2,3] have
             // the same type and length, so a swap would still convert without error; it shows
             // only because their values differ. Exact comparison works because the text 0.1 and
             // the literal 0.1 give the same double.
             EXPECT_EQ(config_->getPayload(),
                       std::make_tuple(2.5, Vec{0, 0, 0.1}, Vec{1, 2, 3}, Vec{0.1, 0.2, 0.3, 0, 0, 0}));
         },
         nullptr, nullptr},
        {"stop type by its own spelling", "rob1.RobotConfig.getSafeguardStopType", "SafeguedStopOperational",
         [&] { EXPECT_EQ(config_->getSafeguardStopType(), SafeguedStopType::SafeguedStopOperational); }, nullptr,
         nullptr},
        {"hardware parameter by name, text reply", "rob1.RobotConfig.getHardwareCustomParameters", "<no support>",
         [&] { EXPECT_EQ(config_->getHardwareCustomParameters("get_robot_serial"), "<no support>"); },
         {{"param", "get_robot_serial"}}, nullptr},
        {"negative level unchecked", "rob1.RobotConfig.getSlowDownFraction", 0.5,
         [&] { EXPECT_EQ(config_->getSlowDownFraction(-1), 0.5); }, {{"level", -1}}, nullptr},
        {"payload: four keys, an empty list still present", "rob1.RobotConfig.setPayload", 0,
         [&] { config_->setPayload(2.5, {0, 0, 0.1}, {}, {0.1, 0.2}); },
         json::parse(R"({"m":2.5,"cog":[0,0,0.1],"aom":[],"inertia":[0.1,0.2]})"), nullptr},
        {"tool inertia: com and inertial, not cog and inertia", "rob1.RobotConfig.setToolInertial", 0,
         [&] { config_->setToolInertial(1.0, {0, 0, 0.05}, {1, 1, 1}); },
         json::parse(R"({"m":1.0,"com":[0,0,0.05],"inertial":[1,1,1]})"), nullptr},
        {"empty compensation map is an empty object", "rob1.RobotConfig.setKinematicsCompensate", 0,
         [&] { config_->setKinematicsCompensate({}); }, {{"param", json::object()}}, "\"param\":{}"},
        {"compensation map: one member per entry", "rob1.RobotConfig.setKinematicsCompensate", 0,
         [&] { config_->setKinematicsCompensate({{"a", {0.001}}, {"d", {}}}); },
         json::parse(R"({"param":{"a":[0.001],"d":[]}})"), nullptr},
        {"empty work object: all four members", "rob1.RobotConfig.setWorkObjectData", 0,
         [&] { config_->setWorkObjectData(emptyWobj); },
         json::parse(R"({"wobj":{"remote_tool":false,"attach_frame":"","user_coord":[],"obj_coord":[]}})"), nullptr},
        {"persistent parameters: JSON text stays a string", "rob1.RobotConfig.setPersistentParameters", 0,
         [&] { config_->setPersistentParameters(R"({"collision_level":3})"); },
         {{"param", R"({"collision_level":3})"}}, nullptr},
        {"custom parameter text that is no JSON goes out as it is", "rob1.RobotConfig.setHardwareCustomParameters", 0,
         [&] { config_->setHardwareCustomParameters("cpu_freq_mode={"); }, {{"param", "cpu_freq_mode={"}}, nullptr},
        {"slow-down: level then fraction", "rob1.RobotConfig.setSlowDownFraction", 0,
         [&] { config_->setSlowDownFraction(2, 0.25); }, {{"level", 2}, {"fraction", 0.25}}, nullptr},
        {"stop type is a plain int under type", "rob1.RobotConfig.setCollisionStopType", 0,
         [&] { config_->setCollisionStopType(3); }, {{"type", 3}}, nullptr},
        {"seven offsets, no length check", "rob1.RobotConfig.setTcpOffset", 0,
         [&] { config_->setTcpOffset({1, 2, 3, 4, 5, 6, 7}); }, {{"offset", {1, 2, 3, 4, 5, 6, 7}}}, nullptr},
        {"guiding damp under its short spelling", "rob1.RobotConfig.setHandguidDamp", 0,
         [&] { config_->setHandguidDamp({0.5}); }, {{"damp", {0.5}}}, nullptr},
        {"range query answers false", "rob1.RobotConfig.toolSpaceInRange", false,
         [&] { EXPECT_FALSE(config_->toolSpaceInRange({0.4, 0, 0.3, 0, 0, 0})); }, {{"pose", {0.4, 0, 0.3, 0, 0, 0}}},
         nullptr},

        // RobotState
        {"history steps", "rob1.RobotState.getJointPositionsHistory", json::array({0.1, 0.2}),
         [&] { EXPECT_EQ(state_->getJointPositionsHistory(10), (Vec{0.1, 0.2})); }, {{"steps", 10}}, nullptr},
        {"sensor status by name", "rob1.RobotState.getTcpForceSensorStatus", false,
         [&] { EXPECT_FALSE(state_->getTcpForceSensorStatus("ft_tcp")); }, {{"name", "ft_tcp"}}, nullptr},
        {"servo modes by name", "rob1.RobotState.getJointServoMode", json::array({"Position", "Torque", "Unknown"}),
         [&] {
             // The order of the reply is kept, so each result can be matched to its name by index.
             // "Unknown" is sent as a name of its own here and is expected as an ordinary entry,
             // not as a sign of failure.
             EXPECT_EQ(state_->getJointServoMode(),
                       (std::vector<JointServoModeType>{JointServoModeType::Position, JointServoModeType::Torque,
                                                        JointServoModeType::Unknown}));
         },
         nullptr, nullptr},
        {"joint states by name", "rob1.RobotState.getJointState", json::array({"Running", "Fault"}),
         [&] {
             // Two different names are used so that a conversion giving the same enumerator for
             // any text would fail on at least one of them.
             EXPECT_EQ(state_->getJointState(), (std::vector<JointStateType>{JointStateType::Running,
                                                                             JointStateType::Fault}));
         },
         nullptr, nullptr},
        {"robot mode by name", "rob1.RobotState.getRobotModeType", "Running",
         [&] { EXPECT_EQ(state_->getRobotModeType(), RobotModeType::Running); }, nullptr, nullptr},
        {"safety mode by name", "rob1.RobotState.getSafetyModeType", "ProtectiveStop",
         [&] { EXPECT_EQ(state_->getSafetyModeType(), SafetyModeType::ProtectiveStop); }, nullptr, nullptr},

        // RobotManage
        {"operational mode by name", "rob1.RobotManage.setOperationalMode", 0,
         [&] { manage_->setOperationalMode(OperationalModeType::Manual); }, {{"mode", "Manual"}}, nullptr},
        {"operational mode outside its table", "rob1.RobotManage.setOperationalMode", 0,
         [&] { manage_->setOperationalMode(static_cast<OperationalModeType>(7)); }, {{"mode", "Disabled"}}, nullptr},
        {"hand guiding: integer axes and feature", "rob1.RobotManage.handguideMode", 0,
         [&] { manage_->handguideMode({1, 0, 1}, {0.5, -0.5}); },
         json::parse(R"({"freeAxes":[1,0,1],"feature":[0.5,-0.5]})"), "\"freeAxes\":[1,0,1]"},
        {"hand-guiding parameters: empty lists still present", "rob1.RobotManage.setHandguideParams", 0,
         [&] { manage_->setHandguideParams({}, {}); }, {{"freeAxes", json::array()}, {"feature", json::array()}},
         nullptr},
        {"operational mode read by name", "rob1.RobotManage.getOperationalMode", "Manual",
         [&] { EXPECT_EQ(manage_->getOperationalMode(), OperationalModeType::Manual); }, nullptr, nullptr},
        {"control mode read by name", "rob1.RobotManage.getRobotControlMode", "Freedrive",
         [&] { EXPECT_EQ(manage_->getRobotControlMode(), RobotControlModeType::Freedrive); }, nullptr, nullptr},
        {"recording under file_name", "rob1.RobotManage.startRecord", 0, [&] { manage_->startRecord("a.rec"); },
         {{"file_name", "a.rec"}}, nullptr},
        {"power on without params", "rob1.RobotManage.poweron", 0, [&] { EXPECT_EQ(manage_->poweron(), 0); },
         nullptr, nullptr},

        // Trace
        {"peek: both values above 2^63, unsigned", "rob1.Trace.peek", json::array(),
         [&] { EXPECT_TRUE(trace_->peek(top, above63).empty()); }, {{"num", top}, {"last_time", above63}},
         "\"last_time\":9223372036854775813,\"num\":18446744073709551615"},
        {"peek: unreadable messages come back with code -1, the rest whole", "rob1.Trace.peek",
         json::parse(R"([
             {"level":"ERROR","timestamp":18446744073709551614,"code":41,"source":"joint","args":["3"]},
             {"level":"INFO","code":2,"source":"s","args":[]},
             {"level":2,"timestamp":5,"code":3,"source":"s","args":[]},
             "not a message",
             {"level":"DEBUG","timestamp":6,"code":4,"source":"s","args":[1]}
         ])"),
         [&] {
             // Each reply element yields one entry at the same index, readable or not, so the
             // checks below go by position. A bad element does not make the call fail: the caller
             // has to look at the code of each entry.
             const std::vector<RobotMsg> msgs = trace_->peek(5, 0);
             // Fatal, because the indexing below would run past the end if unreadable messages
             // were dropped instead of replaced. It leaves only this lambda, not the whole test.
             ASSERT_EQ(msgs.size(), 5u);
             // 2^64 - 2. Read as a signed number it would be -2, and passed through a double it
             // would round up to 2^64.
             EXPECT_EQ(msgs[0].timestamp, 18446744073709551614ull);
             EXPECT_EQ(msgs[0].level, TraceLevel::ERROR);
             EXPECT_EQ(msgs[0].code, 41);
             EXPECT_EQ(msgs[0].source, "joint");
             // The argument is the text "3" and stays text. The last element of the reply has the
             // number 1 in the same place, and that makes it unreadable.
             EXPECT_EQ(msgs[0].args, std::vector<std::string>{"3"});
             // For the entries that could not be read only the code is checked, so nothing here
             // settles what their other fields hold.
             EXPECT_EQ(msgs[1].code, -1);  // no timestamp
             EXPECT_EQ(msgs[2].level, TraceLevel::FATAL);  // a level by number is no name: not a failure
             EXPECT_EQ(msgs[2].code, 3);
             EXPECT_EQ(msgs[3].code, -1);  // not an object
             EXPECT_EQ(msgs[4].code, -1);  // an argument that is not text
         },
         {{"num", 5}, {"last_time", 0}}, nullptr},
        {"peek: a result that is no array fails", "rob1.Trace.peek",
         json::parse(R"({"level":"INFO","timestamp":1,"code":0,"source":"s","args":[]})"),
         [&] { expectFailure([&] { trace_->peek(1, 0); }, -14); }, {{"num", 1}, {"last_time", 0}}, nullptr},
        {"popup: level by name, mode a number", "rob1.Trace.popup", 0,
         [&] { trace_->popup(TraceLevel::WARNING, "Gripper", "closed", 1); },
         {{"level", "WARNING"}, {"title", "Gripper"}, {"msg", "closed"}, {"mode", 1}}, nullptr},
        {"popup: level outside its table", "rob1.Trace.popup", 0,
         [&] { trace_->popup(static_cast<TraceLevel>(9), "", "", 0); },
         {{"level", "FATAL"}, {"title", ""}, {"msg", ""}, {"mode", 0}}, nullptr},
        {"an axis's trace under the axis name", "axis1.Trace.textmsg", 4,
         [&] { EXPECT_EQ(client_.getTrace("axis1")->textmsg("homed"), 4); }, {{"msg", "homed"}}, nullptr},
    };

    runTraps(cases);
}

// The bool queries answer true when they fail in exception-free mode, and
// peek its six placeholder messages: a caller that forgets the error code
// sees a robot that is powered, in range and colliding.
TEST_F(ConfigTraps, FailedQueriesAnswerTheMockValueInExceptionFreeMode)
{
    // Lets the failing queries below return a value that can be compared. The table test leaves
    // the mode alone and wraps its failing call in expectFailure instead.
    client_.setExceptionFree(true);
    const struct
    {
        // Used twice in the loop: as the method the error reply is scripted for, and as the one
        // the request has to name.
        const char *method;
        // Each lambda has a type of its own; std::function gives them a common one so that they
        // fit into one array.
        std::function<bool()> query;
    } queries[] = {
        {"rob1.RobotConfig.toolSpaceInRange", [&] { return config_->toolSpaceInRange({}); }},
        {"rob1.RobotConfig.hasTcpForceSensor", [&] { return config_->hasTcpForceSensor(); }},
        {"rob1.RobotState.isPowerOn", [&] { return state_->isPowerOn(); }},
        {"rob1.RobotState.isCollisionOccurred", [&] { return state_->isCollisionOccurred(); }},
        {"rob1.RobotState.isWithinSafetyLimits", [&] { return state_->isWithinSafetyLimits(); }},
        {"rob1.RobotManage.isFreedriveEnabled", [&] { return manage_->isFreedriveEnabled(); }},
    };
    for (const auto &q : queries) {
        // Adds the method name to the failure messages of this pass. Without it, a failure in one
        // of the six passes would point at the same lines as the others.
        SCOPED_TRACE(q.method);
        // Scripted before the query, which is answered from it. JSON-RPC leaves -32000 to the
        // server for its own errors; the client does not hand that number on but reports -13.
        service_.once(q.method, RpcReply::withError(-32000, "not ready"));
        // The reply carries an error and no result, so this true can only come from the client's
        // own mock value.
        EXPECT_TRUE(q.query());
        // The only sign that the true above is no real answer, so callers in this mode have to
        // read it after each query.
        EXPECT_EQ(client_.errorCode(), -13);
        // Comparing a json value with a C string compares the characters, not the pointers.
        EXPECT_EQ(lastRequest()["method"], q.method);
    }

    // The request itself succeeds here, but a text cannot be read as a list of messages, hence -14
    // below and not the -13 of an error reply. Bad elements inside a proper array are treated more
    // mildly: the table test expects them as entries with code -1.
    service_.once("rob1.Trace.peek", RpcReply::withResult("no list"));
    const std::vector<RobotMsg> msgs = trace_->peek(1, 0);
    EXPECT_EQ(client_.errorCode(), -14);
    // Six entries come back although only one was asked for: the placeholder list does not follow
    // the num argument.
    ASSERT_EQ(msgs.size(), 6u);
    // The placeholders look like ordinary messages with a level and a source, so a caller who
    // prints them without reading errorCode shows made-up entries.
    for (const RobotMsg &m : msgs) {
        EXPECT_EQ(m.level, TraceLevel::INFO);
        EXPECT_EQ(m.source, "src");
    }
}

// A mock robot answers from its own values and needs no client at all.
TEST(ConfigMockRecords, AnswerWithoutAClient)
{
    // A plain TEST without the fixture, so no client or scripted service stands behind it. A
    // getter that tried to send a request would have only the null pointer to send it through.
    kovo::jsonrpc_client::RobotInterface1 robot("robot1", nullptr, true);
    // Vec(6, 0.0) is six zeros, whereas Vec{6, 0.0} would be the two numbers 6 and 0. All three
    // lists have six members here, while the scripted payload in the table has 3, 3 and 6, so list
    // lengths must not be learnt from the mock.
    EXPECT_EQ(robot.getRobotConfig()->getPayload(), std::make_tuple(0.0, Vec(6, 0.0), Vec(6, 0.0), Vec(6, 0.0)));
    EXPECT_EQ(robot.getRobotConfig()->getSafeguardStopType(), SafeguedStopType::None);
    // A pose of one number is answered with true as well, the same value the failed query gives in
    // exception-free mode.
    EXPECT_TRUE(robot.getRobotConfig()->toolSpaceInRange({1.0}));
    EXPECT_TRUE(robot.getRobotState()->isPowerOn());
    EXPECT_EQ(robot.getRobotManage()->poweron(), 0);
    // The mock mode is Automatic and not Disabled, the name a mode outside its table is sent
    // under: the mock value and that fallback are separate choices.
    EXPECT_EQ(robot.getRobotManage()->getOperationalMode(), OperationalModeType::Automatic);
    EXPECT_EQ(robot.getRobotManage()->getRobotControlMode(), RobotControlModeType::Unknown);
    // The same count as after a failed peek in exception-free mode.
    EXPECT_EQ(robot.getTrace()->peek(1, 0).size(), 6u);
}

}  // namespace
}  // namespace facade_test
