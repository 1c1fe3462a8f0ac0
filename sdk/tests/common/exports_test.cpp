// Links the shared library, not the internal archive: everything used here
// must be exported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "zorv_sdk/common/error_stack.h"
#include "zorv_sdk/common/log.h"
#include "zorv_sdk/common/records.h"
#include "zorv_sdk/common/zorv_exception.h"

// A function that the library defines but does not export stops this binary from linking, so the
// expectations need only one simple call for each entry point.
TEST(CommonExports, ReachableThroughSharedLibrary)
{
    EXPECT_EQ(kovo::error_stack::codeCompose(1, 2, 3), 1020003);
    EXPECT_EQ(kovo::error_stack::mod(1020003), 20003);
    EXPECT_STREQ(kovo::fileName("a/b.cpp"), "b.cpp");
    EXPECT_TRUE(kovo::GetDefaultLogHandler());

    std::vector<std::string> lines;
    // The temporary Log dies at the end of this statement and hands over its text then, so lines
    // is filled before the next check.
    kovo::Log([&](int, const char *, int, const std::string &m) { lines.push_back(m); }).Get(3, "f", 1) << "x";
    EXPECT_EQ(lines, std::vector<std::string>{"x"});

    try {
        throw kovo::common_interface::ZorvException(-5, "P", "T");
    } catch (const kovo::common_interface::ZorvException &e) {
        EXPECT_EQ(e.code(), -5);
        EXPECT_STREQ(e.what(), "P-T");
    }
}

TEST(CommonExports, JsonHooksReachableThroughSharedLibrary)
{
    using namespace kovo::common_interface;
    using nlohmann::json;
    EXPECT_EQ(json(TraceLevel::INFO), "INFO");
    EXPECT_EQ(json("Paused").get<RuntimeState>(), RuntimeState::Paused);
    EXPECT_EQ(json(WObjectData{}).size(), 4u);
    // The input needs all five keys, since a missing one would leave code at -1 instead of 7.
    EXPECT_EQ(json::parse(R"({"level":"ERROR","timestamp":1,"code":7,"source":"s","args":[]})").get<RobotMsg>().code,
              7);
}
