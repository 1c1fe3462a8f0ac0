// Drives the C99 cases of rtde_c_cases.c: pops and pushes over handles made
// here, and a client against the fake controller.

#include <gtest/gtest.h>

#include "rtde/rtde_connector.h"
#include "rtde/rtde_internal.h"
#include "rtde_c_cases.h"
#include "rtde_service.h"
#include "zorv_test_support.h"

namespace {

using kovo::zorv_sdk::InputParser;
using kovo::zorv_sdk::OutputBuilder;
using kovo::zorv_sdk::RtdeInternalAccess;
using nlohmann::json;

// Runs the C cases under gtest and supplies what they need from C++: a parser over a JSON array, a
// builder that writes into a local message, and a fake controller on the local host. The handles
// passed to C are addresses of C++ objects, cast, so those objects have to outlive the call. A
// result other than 0 is a line number in the C file. The JSON in the pop and push cases must stay
// in step with the order of calls there. The last case calls the C functions directly to check how
// topic names are split.
TEST(RtdeC, NullHandlesAndPointersAreRefused)
{
    EXPECT_EQ(c_null_arguments(), 0) << "failed at the line of rtde_c_cases.c above";
}

TEST(RtdeC, Pops)
{
    // The source and the first argument are longer than the 99 characters that c_pops expects
    // back, so both cuts are exercised.
    const json message = {{"level", "WARNING"}, {"timestamp", 17}, {"code", 42}, {"source", std::string(150, 's')},
                          {"args", {std::string(120, 'a'), "b"}}};
    const json six = json::array({1, 2, 3, 4, 5, 6});
    auto record = std::make_shared<InputParser::Impl>();
    // The leading 5 is not among the popped values: the first pop in c_pops already gets the five
    // doubles.
    record->value = json::array({5,
                                 {1, 2, 3, 4, 5},
                                 {7},
                                 {six, six, six},
                                 {six, six, {1, 2, 3, 4, 5}},
                                 json::array(),
                                 {{1, 2}, {3, 4}},
                                 json::array(),
                                 {message},
                                 {1.5, {0, 0}, {0, 0, 0}, {0, 0, 0, 0, 0, 0}},
                                 {2.5, {2, 3, 4}, {5, 6, 7}, {8, 9, 10, 11, 12, 13}},
                                 "Running",
                                 {"Idle", "Fault"},
                                 json::array(),
                                 {1, -2},
                                 true,
                                 -5,
                                 3.5,
                                 65,
                                 40000});
    record->valid = true;
    InputParser parser = RtdeInternalAccess::makeParser(record);
    EXPECT_EQ(c_pops(reinterpret_cast<InputParserHandle>(&parser)), 0) << "failed at the line of rtde_c_cases.c above";
}

TEST(RtdeC, Pushes)
{
    json message = json::array({3});
    OutputBuilder builder;
    // The builder appends to this message, so it must be attached before the first push. The 3 is
    // already in place and stays in front.
    RtdeInternalAccess::record(builder).message = &message;
    ASSERT_EQ(c_pushes(reinterpret_cast<OutputBuilderHandle>(&builder)), 0);
    // Ten pushes succeed and add ten values after the 3; the six refused ones leave no trace. The
    // recipe's keys come out in alphabetical order because json keeps its objects sorted.
    EXPECT_EQ(message.dump(), R"([3,1,2.5,[0.5,1.5],[3,true],-3,[1,-1],[7],"text",65,)"
                              R"({"chanel":7,"frequency":50.0,"segments":["a","b"],"to_server":true,"trigger":0}])");
}

TEST(RtdeC, ClientAgainstTheFakeController)
{
    fake_controller::RtdeServiceOptions options;
    // These are the names that c_client_start registers. None begins with a blank, which is why
    // its attempt with a blank after the comma has to fail.
    options.inputs = {{"in_a", 0}};
    options.outputs = {{"out_q", 0}, {"out_flag", 1}};
    fake_controller::RtdeService service(options);
    // Set before the client exists, so even the first frame carries 21 and the check on the last
    // value does not depend on timing.
    service.setValue("out_q", 21);
    RtdeClientHandle client = rtde_create_client(0);
    ASSERT_NE(client, nullptr);
    // Room for a busy machine: a send waits 100 ms for the polling thread.
    kovo::zorv_sdk::RtdeConnector &connector =
        RtdeInternalAccess::connector(*reinterpret_cast<kovo::zorv_sdk::RtdeClient *>(client));
    // Both waits must be raised before c_client_start, which does the login and the first sends.
    connector.timings.sendWait = zorv_test::kWait;
    connector.timings.loginWait = zorv_test::kWait;
    client = c_client_start(client, "127.0.0.1", service.port());
    ASSERT_NE(client, nullptr);
    EXPECT_TRUE(zorv_test::eventually([] { return c_frames_seen() > 0; }));
    EXPECT_EQ(c_last_value(), 21);
    // Chanel 5's topic is already removed by now; the message was published before that.
    ASSERT_TRUE(service.waitForInputs(5, 1, std::chrono::milliseconds(2000)));
    // The chanel number leads, followed by the two values that onPublish pushes.
    EXPECT_EQ(service.inputs(5)[0].dump(), R"([5,11,"c"])");
    // Three is the number of topic calls that succeed in c_client_start: two registrations and one
    // removal.
    ASSERT_TRUE(service.waitForRecipes(3, std::chrono::milliseconds(2000)));
    EXPECT_EQ(service.recipes()[0]["segments"], json::array({"out_q", "out_flag"}));
    EXPECT_EQ(c_client_stop(client), 0);
}

// The names string is cut at every comma; empty pieces are empty names and
// blanks stay part of a name.
TEST(RtdeC, SetTopicCutsTheNamesAtEveryComma)
{
    fake_controller::RtdeServiceOptions options;
    // Offering the empty name and the one with a leading blank lets such topics be accepted, so
    // that the names recorded by the service can be compared.
    options.outputs = {{"", 0}, {"a", 1}, {" b", 2}};
    fake_controller::RtdeService service(options);
    RtdeClientHandle client = rtde_create_client(0);
    ASSERT_NE(client, nullptr);
    ASSERT_EQ(rtde_connect(client, "127.0.0.1", service.port()), 0);
    ASSERT_EQ(rtde_login(client, "u", "p"), 0);
    const struct
    {
        const char *names;
        json segments;
    } cases[] = {
        {"", json::array({""})},
        {"a,", json::array({"a", ""})},
        {",a", json::array({"", "a"})},
        {"a, b", json::array({"a", " b"})},
        {",", json::array({"", ""})},
    };
    // The index doubles as the chanel, so each case registers its own and gets that number back.
    // Recipes are recorded in the same order, so entry i belongs to case i: "a," on chanel 1 gives
    // "a" and an empty name.
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        SCOPED_TRACE(cases[i].names);
        EXPECT_EQ(rtde_setTopic(client, false, cases[i].names, 1.0, static_cast<int>(i)), static_cast<int>(i));
        // Has to stop the test on failure, as the next line indexes the recipe it waits for.
        ASSERT_TRUE(service.waitForRecipes(i + 1, std::chrono::milliseconds(2000)));
        EXPECT_EQ(service.recipes()[i]["segments"], cases[i].segments);
    }
    // Destroys the client while it is still logged in and connected, without the steps of
    // c_client_stop.
    rtde_destroy_client(client);
}

}  // namespace
