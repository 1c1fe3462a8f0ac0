// Links the shared library, not the internal archive: everything used here
// must be exported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zorv_sdk/common/error_stack.h"
#include "zorv_sdk/common/log.h"
#include "zorv_sdk/common/zorv_exception.h"

TEST(CommonExports, ReachableThroughSharedLibrary)
{
    EXPECT_EQ(kovo::error_stack::codeCompose(1, 2, 3), 1020003);
    EXPECT_EQ(kovo::error_stack::mod(1020003), 20003);
    EXPECT_STREQ(kovo::fileName("a/b.cpp"), "b.cpp");
    EXPECT_TRUE(kovo::GetDefaultLogHandler());

    std::vector<std::string> lines;
    kovo::Log([&](int, const char *, int, const std::string &m) { lines.push_back(m); }).Get(3, "f", 1) << "x";
    EXPECT_EQ(lines, std::vector<std::string>{"x"});

    try {
        throw kovo::common_interface::ZorvException(-5, "P", "T");
    } catch (const kovo::common_interface::ZorvException &e) {
        EXPECT_EQ(e.code(), -5);
        EXPECT_STREQ(e.what(), "P-T");
    }
}
