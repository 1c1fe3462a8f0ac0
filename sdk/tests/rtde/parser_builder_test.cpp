// InputParser pops and OutputBuilder pushes: the conversion of each element
// type, the empty values past the end, and what raises.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "rtde/rtde_internal.h"

namespace {

using kovo::common_interface::GripperStatus;
using kovo::common_interface::JointStateType;
using kovo::common_interface::OperationalModeType;
using kovo::common_interface::RobotModeType;
using kovo::common_interface::RuntimeState;
using kovo::common_interface::SafetyModeType;
using kovo::zorv_sdk::InputParser;
using kovo::zorv_sdk::OutputBuilder;
using kovo::zorv_sdk::RtdeInternalAccess;
using nlohmann::json;

// A parser over [5, values...], as the dispatch makes it.
InputParser parserOver(const json &values)
{
    // The read position is left at its default of 1, past the chanel in element 0, so the first
    // pop returns the first of the given values.
    auto record = std::make_shared<InputParser::Impl>();
    record->value = json::array({5});
    // Appends element by element, so a nested array stays a single element and is consumed by a
    // single pop.
    for (const auto &v : values)
        record->value.push_back(v);
    record->valid = true;
    return RtdeInternalAccess::makeParser(record);
}

int indexOf(const InputParser &parser)
{
    // The position counts the chanel too: it is 1 before any pop and equals the array size once
    // all values are read.
    return RtdeInternalAccess::record(parser)->index;
}

TEST(InputParser, PopsConvertAndStopAtTheEnd)
{
    InputParser p = parserOver(json::array({true, 3}));
    EXPECT_TRUE(p.popBool());
    EXPECT_EQ(p.popInt32(), 3);
    // Past the end, a pop gives the empty value and leaves the position at 3, the size of
    // [5,true,3].
    EXPECT_EQ(p.popInt32(), 0);
    EXPECT_EQ(indexOf(p), 3);
}

TEST(InputParser, EveryPopOverNoValuesGivesItsEmptyValue)
{
    // Covers a record that holds just the chanel and a default-constructed parser; both must act
    // as if no values were left, without raising.
    for (InputParser p : {parserOver(json::array()), InputParser()}) {
        EXPECT_FALSE(p.popBool());
        EXPECT_EQ(p.popInt32(), 0);
        EXPECT_EQ(p.popInt64(), 0);
        EXPECT_EQ(p.popInt16(), 0);
        EXPECT_EQ(p.popDouble(), 0.0);
        EXPECT_EQ(p.popChar(), '\0');
        EXPECT_TRUE(p.popVectorInt().empty());
        EXPECT_TRUE(p.popVectorInt16().empty());
        EXPECT_TRUE(p.popVectorDouble().empty());
        EXPECT_TRUE(p.popVectorVectorDouble().empty());
        EXPECT_TRUE(p.popVectorJointStateType().empty());
        EXPECT_EQ(p.popRobotModeType(), RobotModeType::Disconnected);
        EXPECT_EQ(p.popOperationalModeType(), OperationalModeType::Disabled);
        EXPECT_EQ(p.popSafetyModeType(), SafetyModeType::Undefined);
        // The fallback here is Running, so a reader cannot tell a missing element from a
        // controller that reports Running.
        EXPECT_EQ(p.popRuntimeState(), RuntimeState::Running);
        EXPECT_TRUE(p.popRobotMsgVector().empty());
        EXPECT_TRUE(p.popGripperStatusVector().empty());
        auto payload = p.popPayload();
        EXPECT_EQ(std::get<0>(payload), 0.0);
        EXPECT_TRUE(std::get<3>(payload).empty());
        // None of the pops above may move the position when there is nothing to read.
        EXPECT_EQ(indexOf(p), 1);
    }
}

TEST(InputParser, IntegerPopsTakeNumbersAndTruncate)
{
    // Fractions are cut toward zero, so -2.9 gives -2, and true counts as 1. Integers too large
    // for the target keep their low bits: 70000 is 4464 as int16_t and 112 as char.
    struct Case
    {
        json element;
        int int32;
        int16_t int16;
        char character;
    } cases[] = {
        {2.9, 2, 2, 2},
        {-2.9, -2, -2, -2},
        {true, 1, 1, 1},
        {70000, 70000, static_cast<int16_t>(70000), static_cast<char>(70000)},
        {-1, -1, -1, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.element.dump());
        // The element is repeated because each pop consumes one.
        InputParser p = parserOver(json::array({c.element, c.element, c.element}));
        EXPECT_EQ(p.popInt32(), c.int32);
        EXPECT_EQ(p.popInt16(), c.int16);
        EXPECT_EQ(p.popChar(), c.character);
    }
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the value survives only if
    // integers are not read by way of double. The float 1e15 is exact and converts as a whole
    // number.
    InputParser big = parserOver(json::array({9007199254740993LL, 1e15}));
    EXPECT_EQ(big.popInt64(), 9007199254740993LL);
    EXPECT_EQ(big.popInt64(), 1000000000000000LL);
}

// Type checks differ between pops: popInt64 refuses a boolean that popInt32 takes as 1, and
// popBool refuses the number 1. An error inside a list, as in [1,"x"], raises for the whole list.
TEST(InputParser, WrongTypesRaiseTheLibraryErrorAndStillConsume)
{
    struct Case
    {
        const char *name;
        json element;
        std::function<void(InputParser &)> pop;
        // A fragment of the JSON library's own error text, searched within what(), so the error
        // code in front of it does not matter.
        const char *message;
    } cases[] = {
        {"bool from number", 1, [](InputParser &p) { p.popBool(); }, "type must be boolean, but is number"},
        {"int from string", "x", [](InputParser &p) { p.popInt32(); }, "type must be number, but is string"},
        {"int64 from bool", true, [](InputParser &p) { p.popInt64(); }, "type must be number, but is boolean"},
        {"vector int from number", 7, [](InputParser &p) { p.popVectorInt(); }, "type must be array, but is number"},
        {"vector int with a string", json::array({1, "x"}), [](InputParser &p) { p.popVectorInt(); },
         "type must be number, but is string"},
        {"joint states from object", json::object(), [](InputParser &p) { p.popVectorJointStateType(); },
         "type must be array, but is object"},
        {"messages from string", "m", [](InputParser &p) { p.popRobotMsgVector(); }, "type must be array, but is string"},
        {"grippers from null", nullptr, [](InputParser &p) { p.popGripperStatusVector(); },
         "type must be array, but is null"},
        {"payload from number", 1, [](InputParser &p) { p.popPayload(); }, "type must be array, but is number"},
        {"payload with a text mass", json::array({"m", {0, 0, 0}, {0, 0, 0}, {0, 0, 0, 0, 0, 0}}),
         [](InputParser &p) { p.popPayload(); }, "type must be number, but is string"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The 42 behind the bad element shows afterwards where the parser stands.
        InputParser p = parserOver(json::array({c.element, 42}));
        try {
            c.pop(p);
            // Reached only when the pop returned normally. An exception of another type is not
            // caught below and fails the test too.
            ADD_FAILURE() << "no error";
        } catch (const json::type_error &e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // The position must move on before the conversion can throw; otherwise a subscriber that
        // catches the error would meet the same element again.
        EXPECT_EQ(p.popInt32(), 42) << "the failed element counts as read";
    }
}

TEST(InputParser, DoublesNeverRaise)
{
    InputParser p = parserOver(json::array({nullptr, "1.5", true, 2, json::array({1, "x", nullptr}), 7,
                                            json::array({json::array({1.5}), 3, json::array()})}));
    // Null, the text "1.5" and true each give NaN: text is not parsed as a number, and a boolean
    // is no number here although popInt32 accepts it.
    EXPECT_TRUE(std::isnan(p.popDouble()));
    EXPECT_TRUE(std::isnan(p.popDouble()));
    EXPECT_TRUE(std::isnan(p.popDouble()));
    EXPECT_EQ(p.popDouble(), 2.0);
    auto list = p.popVectorDouble();
    ASSERT_EQ(list.size(), 3U);
    EXPECT_EQ(list[0], 1.0);
    // Bad entries become NaN in place, so the list keeps its length and the good values keep their
    // positions.
    EXPECT_TRUE(std::isnan(list[1]));
    EXPECT_TRUE(std::isnan(list[2]));
    // The element is the number 7. popVectorInt raises for the same input, while this pop gives an
    // empty list.
    EXPECT_TRUE(p.popVectorDouble().empty());
    auto rows = p.popVectorVectorDouble();
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0], std::vector<double>{1.5});
    // The second row is the number 3, not an array. It turns into an empty row, so the later rows
    // keep their index.
    EXPECT_TRUE(rows[1].empty());
    EXPECT_TRUE(rows[2].empty());
}

TEST(InputParser, FloatsOutsideTheIntegerRangeAreRefusedNotConverted)
{
    // Converting such a float to an integer is undefined in C++, so the pop must check the range
    // before the cast. An integer that is merely too wide is narrowed instead, as with 70000
    // above.
    InputParser p = parserOver(json::array({1e300, -1e300, 1e300}));
    EXPECT_THROW(p.popInt32(), json::out_of_range);
    EXPECT_THROW(p.popInt16(), json::out_of_range);
    EXPECT_THROW(p.popInt64(), json::out_of_range);
}

TEST(InputParser, EnumerationsReadByName)
{
    InputParser p = parserOver(json::array({"Running", "Nonsense", 8, "Manual", "ProtectiveStop", "Paused",
                                            json::array({"Idle", "Bogus", 3, "Running"})}));
    EXPECT_EQ(p.popRobotModeType(), RobotModeType::Running);
    // An unknown name and, on the next line, the number 8 both read as NoController without
    // raising. That differs from Disconnected, which is given when no element is left.
    EXPECT_EQ(p.popRobotModeType(), RobotModeType::NoController);
    EXPECT_EQ(p.popRobotModeType(), RobotModeType::NoController);
    EXPECT_EQ(p.popOperationalModeType(), OperationalModeType::Manual);
    EXPECT_EQ(p.popSafetyModeType(), SafetyModeType::ProtectiveStop);
    EXPECT_EQ(p.popRuntimeState(), RuntimeState::Paused);
    // "Bogus" and 3 become Poweroff in place, so the result still has one entry per joint in the
    // original order.
    EXPECT_EQ(p.popVectorJointStateType(), (std::vector<JointStateType>{JointStateType::Idle, JointStateType::Poweroff,
                                                                         JointStateType::Poweroff,
                                                                         JointStateType::Running}));
}

TEST(InputParser, RobotMessagesAndPayload)
{
    const json message = {{"level", "WARNING"}, {"timestamp", 17}, {"code", 42}, {"source", "R1"}, {"args", {"a", "b"}}};
    // Has no code, source or args, to show that missing members do not discard those present.
    const json partial = {{"level", "INFO"}, {"timestamp", 5}};
    InputParser p = parserOver(json::array({json::array({message, partial, 3}),
                                            json::array({1.5, {0, 0, 0.1}, {0, 0, 0}, {0, 0, 0, 0, 0, 0}}),
                                            json::array({1.5, {0, 0, 0.1}})}));
    auto messages = p.popRobotMsgVector();
    ASSERT_EQ(messages.size(), 3U);
    EXPECT_EQ(messages[0].code, 42);
    EXPECT_EQ(messages[0].timestamp, 17U);
    EXPECT_EQ(messages[0].source, "R1");
    EXPECT_EQ(messages[0].args, (std::vector<std::string>{"a", "b"}));
    // A missing code reads as -1, while the timestamp of the same message is still taken.
    EXPECT_EQ(messages[1].code, -1);
    EXPECT_EQ(messages[1].timestamp, 5U);
    // The third entry is the number 3. It yields a default message instead of an error, so the
    // list length still matches the payload.
    EXPECT_EQ(messages[2].code, -1);

    auto payload = p.popPayload();
    EXPECT_EQ(std::get<0>(payload), 1.5);
    EXPECT_EQ(std::get<1>(payload), (std::vector<double>{0, 0, 0.1}));
    EXPECT_EQ(std::get<3>(payload).size(), 6U);
    // The third payload array has two members instead of four. The missing one raises
    // out_of_range, while a member of the wrong type raises type_error.
    EXPECT_THROW(p.popPayload(), json::out_of_range);
}

TEST(InputParser, GripperReadingStopsAtTheFirstBadMember)
{
    // The first gripper lacks is_enabled, the second entry is no object, and the third has the
    // full set. Members are read in a fixed order regardless of their order in the JSON, and a
    // missing one ends the reading of that gripper without raising.
    InputParser p = parserOver(json::array({json::array({{{"name", "g1"}, {"is_connected", true}, {"position", 2.0}},
                                                         7,
                                                         {{"name", "g2"}, {"is_connected", false},
                                                          {"is_enabled", true}, {"position", 1.5},
                                                          {"velocity", 0.5}, {"force", 3}, {"angle", 0},
                                                          {"r_velocity", 0}, {"torque", 0},
                                                          {"object_detection", true}, {"motion_state", false},
                                                          {"voltage", 24}, {"temperature", 30},
                                                          {"status_code", 9}}})}));
    auto grippers = p.popGripperStatusVector();
    ASSERT_EQ(grippers.size(), 3U);
    EXPECT_EQ(grippers[0].name, "g1");
    EXPECT_TRUE(grippers[0].is_connected);
    EXPECT_EQ(grippers[0].position, 0.0) << "is_enabled is missing, so reading stopped before position";
    // The number 7 gives a default entry, and reading goes on with the next gripper.
    EXPECT_EQ(grippers[1].name, "");
    EXPECT_EQ(grippers[2].status_code, 9);
    // The JSON holds the integer 3, which a floating-point member accepts.
    EXPECT_EQ(grippers[2].force, 3.0);
    EXPECT_TRUE(grippers[2].object_detection);
}

TEST(InputParser, CopiesShareOneRecord)
{
    InputParser a = parserOver(json::array({1, 2}));
    InputParser b;
    b = a;
    EXPECT_EQ(a.popInt32(), 1);
    // The pop on a moved the shared position, so b continues with 2 instead of starting again at
    // 1.
    EXPECT_EQ(b.popInt32(), 2);
    a = a;
    InputParser c(b);
    // The copy takes over the position as well. Both values have been read through a and b, so c
    // is at the end and gets 0.
    EXPECT_EQ(c.popInt32(), 0);
}

TEST(OutputBuilder, PushesWriteTheNextElements)
{
    // Element 0 stands for what is already in the message; pushes append after it and leave it
    // alone.
    json message = json::array({4});
    OutputBuilder builder;
    // The builder holds a plain pointer to the message and writes through it, so the message must
    // outlive the pushes.
    RtdeInternalAccess::record(builder).message = &message;
    int16_t small = -3;
    kovo::common_interface::RtdeRecipe recipe;
    recipe.to_server = true;
    recipe.chanel = 7;
    recipe.frequency = 50;
    recipe.segments = {"a", "b"};
    // Each push returns the builder, so calls can be chained, and adds one element: a vector or
    // tuple becomes a nested array, not several elements.
    builder.push(1).push(2.5).push(std::vector<double>{0.5, 1.5}).push(std::make_tuple(3, true)).push(small);
    builder.push(std::vector<int16_t>{1, -1}).push(std::vector<int>{7}).push(std::string("text"));
    // Characters are written as numbers: 'A' gives 65, and 0xE9 gives 233 - 256 = -23 where char
    // is signed, which the expected text relies on.
    builder.push('A').push(static_cast<char>(0xE9)).push(recipe);
    // A named variable passed to push keeps its value.
    EXPECT_EQ(small, -3);
    // Object keys come out in alphabetical order, not in the order the recipe was filled. The
    // trigger was never set above and is still written, as 0.
    EXPECT_EQ(message.dump(), R"([4,1,2.5,[0.5,1.5],[3,true],-3,[1,-1],[7],"text",65,-23,)"
                              R"({"chanel":7,"frequency":50.0,"segments":["a","b"],"to_server":true,"trigger":0}])");
    // The number kinds must survive: 2.5 stays a float and 1 an integer, since the receiver may
    // tell them apart.
    EXPECT_TRUE(message[2].is_number_float());
    EXPECT_TRUE(message[1].is_number_integer());
}

TEST(OutputBuilder, UnboundBuilderAndCopies)
{
    OutputBuilder lone;
    lone.push(1).push(std::string("x"));  // bound to nothing: ignored

    json message = json::array({1});
    OutputBuilder a;
    // Bound before the copy, so b takes over the same target.
    RtdeInternalAccess::record(a).message = &message;
    OutputBuilder b;
    b = a;
    a.push(1);
    b.push(2);
    // Both builders append to the one message in call order: 1 from a, then 2 from b, behind the
    // leading 1.
    EXPECT_EQ(message, json::array({1, 1, 2}));
}

}  // namespace
