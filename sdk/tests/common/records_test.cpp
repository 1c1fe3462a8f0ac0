/*
 * Checks the JSON form of the record types in both directions. Reading a RobotMsg is tolerant: it
 * takes keys in a fixed order, stops at the first one it cannot use, keeps what it had read and
 * marks the message with code -1 without throwing. Writing is checked on exact text for the motion
 * and payload records, and on key counts, defaults and single values for the safety parameters.
 * The types plug into the JSON library's own conversions, so plain assignment and get reach them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "zorv_sdk/common/records.h"

namespace {

using nlohmann::json;
using namespace kovo::common_interface;

// Gives every field a recognisable old value, so a test can tell a field the reader left alone
// from one it wrote. The old code 222 should never survive: a good read replaces it and a failed
// one sets -1.
RobotMsg prefilled()
{
    RobotMsg m;
    m.timestamp = 111;
    m.level = TraceLevel::DEBUG;
    m.code = 222;
    m.source = "old";
    m.args = {"old"};
    return m;
}

// One input and the full state expected after reading it into prefilled().
struct MsgCase
{
    const char *what;
    const char *input;
    uint64_t timestamp;
    TraceLevel level;
    int code;
    std::string source;
    std::vector<std::string> args;
};

// The rows show the reading order: level, timestamp, code, source, args. With a bad timestamp the
// level is already new while source is still old; with a missing level nothing but code changes.
// args is replaced as a whole or not at all, so ["a",1] leaves the old list. A failure after code
// was read still ends with -1, as in the row without args.
TEST(RobotMsgJson, ReadStopsAtFirstBadKey)
{
    const std::vector<std::string> old = {"old"};
    const MsgCase cases[] = {
        {"complete", R"({"timestamp":1700000000123,"level":"WARNING","code":30042,"source":"joint","args":["3","80"]})",
         1700000000123u, TraceLevel::WARNING, 30042, "joint", {"3", "80"}},
        {"extra keys ignored", R"({"timestamp":5,"level":"INFO","code":2,"source":"s","args":[],"x":1})",
         5, TraceLevel::INFO, 2, "s", {}},
        {"unknown level reads FATAL, not a failure",
         R"({"timestamp":5,"level":"NOTICE","code":7,"source":"s","args":["a"]})", 5, TraceLevel::FATAL, 7, "s",
         {"a"}},
        {"no args", R"({"timestamp":5,"level":"ERROR","code":7,"source":"s"})", 5, TraceLevel::ERROR, -1, "s", old},
        {"source a number", R"({"timestamp":5,"level":"ERROR","code":7,"source":9,"args":[]})", 5,
         TraceLevel::ERROR, -1, "old", old},
        {"timestamp a string", R"({"timestamp":"5","level":"INFO","code":7,"source":"s","args":[]})", 111,
         TraceLevel::INFO, -1, "old", old},
        {"code a bool", R"({"timestamp":5,"level":"INFO","code":true,"source":"s","args":[]})", 5,
         TraceLevel::INFO, -1, "old", old},
        {"args element not a string", R"({"timestamp":5,"level":"INFO","code":7,"source":"s","args":["a",1]})", 5,
         TraceLevel::INFO, -1, "s", old},
        {"no level", R"({"timestamp":5,"code":7,"source":"s","args":[]})", 111, TraceLevel::DEBUG, -1, "old", old},
        {"not an object", R"([7])", 111, TraceLevel::DEBUG, -1, "old", old},
        {"null", R"(null)", 111, TraceLevel::DEBUG, -1, "old", old},
    };
    for (const auto &c : cases) {
        RobotMsg m = prefilled();
        // Called directly on an existing object, because get would start from a fresh one and hide
        // which fields were left untouched.
        EXPECT_NO_THROW(from_json(json::parse(c.input), m)) << c.what;
        EXPECT_EQ(m.timestamp, c.timestamp) << c.what;
        EXPECT_EQ(m.level, c.level) << c.what;
        EXPECT_EQ(m.code, c.code) << c.what;
        EXPECT_EQ(m.source, c.source) << c.what;
        EXPECT_EQ(m.args, c.args) << c.what;
    }
}

// An element that cannot be read stays in the list as a message with code -1, so positions and
// count match the input. The third element still gets its level, which is read before the missing
// timestamp stops it.
TEST(RobotMsgJson, ListResultKeepsUnreadableElements)
{
    const json list = json::parse(
        R"([{"timestamp":1,"level":"INFO","code":10001,"source":"j","args":["2"]}, 7, {"level":"ERROR"}])");
    const auto msgs = list.get<std::vector<RobotMsg>>();
    ASSERT_EQ(msgs.size(), 3u);
    EXPECT_EQ(msgs[0].code, 10001);
    EXPECT_EQ(msgs[0].args, std::vector<std::string>{"2"});
    EXPECT_EQ(msgs[1].code, -1);
    EXPECT_EQ(msgs[2].code, -1);
    EXPECT_EQ(msgs[2].level, TraceLevel::ERROR);
}

// The dump lists keys in alphabetical order, whatever order the fields are set in. It also shows
// the number type: a floating value of 2 prints as 2.0, while the integers loop_times and plane
// print without a fraction.
TEST(RecordJson, WrittenKeys)
{
    CircleParameters circle;
    circle.pose_via = {1, 2};
    circle.pose_to = {3};
    circle.a = 1.5;
    circle.v = 0.25;
    circle.blend_radius = 0;
    circle.duration = 2;
    circle.helix = 0;
    circle.spiral = 0;
    circle.direction = 1;
    circle.loop_times = 3;

    SpiralParameters spiral;
    spiral.frame = {0.5};
    spiral.plane = 2;
    spiral.angle = 0.5;
    spiral.spiral = 0.01;
    spiral.helix = 0;

    VibrationRecalibrationParameter vib;
    vib.mass = 2;
    vib.cog = {0, 0, 0.1};
    // The inner empty list must survive as [], so the number of points is kept.
    vib.points = {{1, 2}, {}};

    WObjectData wobj;
    wobj.remote_tool = true;
    wobj.attach_frame = "base";
    wobj.user_coord = {1};

    TrajConfig traj;
    traj.move_axis = PayloadIdentifyMoveAxis::Joint_4_5_6;
    // Copied before the shape is added, so traj keeps its empty list and both forms can be
    // compared.
    TrajConfig trajWithShape = traj;
    Enveloping env;
    env.shape = EnvelopingShape::Column;
    env.ep_args = {0.1};
    env.stl_path = "a.stl";
    trajWithShape.envelopings = {env};

    const struct
    {
        const char *what;
        // Converted when the table is built; a later change to a record would not show here.
        json written;
        const char *expected;
    } cases[] = {
        {"CircleParameters", circle,
         R"({"a":1.5,"blend_radius":0.0,"direction":1.0,"duration":2.0,"helix":0.0,"loop_times":3,)"
         R"("pose_to":[3.0],"pose_via":[1.0,2.0],"spiral":0.0,"v":0.25})"},
        {"SpiralParameters", spiral, R"({"angle":0.5,"frame":[0.5],"helix":0.0,"plane":2,"spiral":0.01})"},
        {"VibrationRecalibrationParameter", vib,
         R"({"cog":[0.0,0.0,0.1],"inertia":[],"mass":2.0,"points":[[1.0,2.0],[]],"stiff_param":[],"stiff_section":[]})"},
        {"WObjectData", wobj, R"({"attach_frame":"base","obj_coord":[],"remote_tool":true,"user_coord":[1.0]})"},
        {"TrajConfig without envelopings", traj,
         R"({"envelopings":[],"init_joint":[],"lower_joint_bound":[],"max_acceleration":[],"max_velocity":[],)"
         R"("move_axis":"Joint_4_5_6","upper_joint_bound":[]})"},
        {"TrajConfig with one enveloping", trajWithShape,
         R"({"envelopings":[{"ep_args":[0.1],"shape":"Column","stl_path":"a.stl"}],"init_joint":[],)"
         R"("lower_joint_bound":[],"max_acceleration":[],"max_velocity":[],"move_axis":"Joint_4_5_6",)"
         R"("upper_joint_bound":[]})"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.written.dump(), c.expected) << c.what;
    }
}

// A default record still writes its complete set of keys, with empty lists and zeros in place of
// absent values. tp_3pe_for_handguide is the one checked here that starts at 1.
TEST(RecordJson, DefaultSafetyParameters)
{
    const json j = RobotSafetyParameterRange();
    EXPECT_EQ(j.size(), 28u);
    EXPECT_EQ(j.at("tp_3pe_for_handguide"), 1);
    EXPECT_EQ(j.at("allow_manual_high_speed"), 0);
    EXPECT_EQ(j.at("crc32"), 0);
    EXPECT_EQ(j.at("safety_home"), json::array());
    EXPECT_EQ(j.at("safety_output_safetyguard_stop"), 0);
    EXPECT_EQ(j.at("safety_input_three_position_switch"), 0);

    // JSON numbers compare by value across integer and floating types, so these checks fix the
    // values but not how they would print.
    const json fourZeros = {0.0, 0.0, 0.0, 0.0};
    ASSERT_EQ(j.at("params").size(), 2u);
    for (const auto &p : j.at("params")) {
        EXPECT_EQ(p.size(), 16u);  // no keys for the two unsent fields
        EXPECT_EQ(p.at("qmin"), json::array());
        EXPECT_EQ(p.at("joint_torque"), json::array());
        EXPECT_EQ(p.at("tool_orientation"), json({0.0, 0.0, 0.0}));
        ASSERT_EQ(p.at("planes").size(), 8u);
        for (const auto &plane : p.at("planes")) {
            EXPECT_EQ(plane, fourZeros);
        }
        EXPECT_EQ(p.at("restrict_elbow"), json({0, 0, 0, 0, 0, 0, 0, 0}));
    }
    ASSERT_EQ(j.at("trigger_planes").size(), 8u);
    // The library turns a list of pairs that start with a string into an object, so this is one
    // object with two keys. Index 7 is the last of the eight planes.
    EXPECT_EQ(j.at("trigger_planes")[7], json({{"plane", fourZeros}, {"restrict_elbow", 0}}));
    ASSERT_EQ(j.at("cubic").size(), 10u);
    EXPECT_EQ(j.at("cubic")[9],
              json({{"orig", {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}}, {"size", {0.0, 0.0, 0.0}}, {"restrict_elbow", 0}}));
    EXPECT_EQ(j.at("tools"), json({fourZeros, fourZeros, fourZeros}));
}

TEST(RecordJson, SafetyParametersValues)
{
    RobotSafetyParameterRange r;
    // Taken before any change, to show that setting the two unsent fields leaves the JSON as it
    // was.
    const json before = r;
    r.params[0].unsent_1 = 5;
    r.params[1].unsent_2 = -3;
    EXPECT_EQ(json(r), before);

    // 0.1 has no exact binary form, so the float widens to about 0.1000000015. The other fractions
    // used here, such as 1.5 and 0.5, are exact and can be compared with plain decimals.
    r.tool_inclination = 0.1F;
    r.params[1].qdmax = {1.5F, 2.0F};
    r.params[0].planes[7][3] = 4.0F;
    r.params[0].restrict_elbow[2] = 1;
    r.trigger_planes[1].restrict_elbow = 1;
    r.cubic[0].size[2] = 0.5F;
    r.tools[2][0] = 9.0F;
    // All 32 bits set must come out as 4294967295; passing through a signed 32-bit integer would
    // turn it into -1.
    r.crc32 = 0xFFFFFFFFu;
    r.safety_output_robot_moving = 3;
    const json j = r;
    // A float travels as its own value widened, not as the decimal it came from.
    EXPECT_EQ(j.at("tool_inclination").get<double>(), static_cast<double>(0.1F));
    EXPECT_NE(j.at("tool_inclination").get<double>(), 0.1);
    EXPECT_EQ(j.at("params")[1].at("qdmax"), json({1.5, 2.0}));
    EXPECT_EQ(j.at("params")[0].at("planes")[7][3], 4.0);
    EXPECT_EQ(j.at("params")[0].at("restrict_elbow")[2], 1);
    EXPECT_EQ(j.at("trigger_planes")[1].at("restrict_elbow"), 1);
    EXPECT_EQ(j.at("cubic")[0].at("size")[2], 0.5);
    EXPECT_EQ(j.at("tools")[2][0], 9.0);
    EXPECT_EQ(j.at("crc32"), 4294967295u);
    EXPECT_EQ(j.at("safety_output_robot_moving"), 3);
}

}  // namespace
