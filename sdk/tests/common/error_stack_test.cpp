/*
 * Pins the error code table from four sides: the exact text of chosen codes, the fallback for
 * codes without a row, the arithmetic that builds and splits codes, and the filling of {} slots.
 * The lookup matches a code as it stands, so a composed code has to pass through mod before it
 * finds its text. The row with code -1 closes the table, and its text is also what unlisted codes
 * read.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "zorv_sdk/common/error_stack.h"

namespace {

namespace es = kovo::error_stack;

TEST(ErrorStack, TemplatesByteForByte)
{
    // Characters outside ASCII are spelled as UTF-8 bytes, so the comparison does not depend on
    // the encoding of this source. In the 30092 row the doubled backslash yields a backslash and
    // the letter n, not a line break.
    const struct
    {
        int code;
        const char *expected;
    } cases[] = {
        {0, "Debug message {}"},
        {1, "Popup title: {}, msg: {}, mode: {}"},
        {2, "{}"},
        {40, " ICM server status changed to {}"},
        {60006, "Lost package from joint  {}"},
        {10041, "joint{} error: The joint is in bootloader mode. Retry firmware update. "},
        {30428, "Conveyor{}: item{} inside the start window that can be tracked "},
        {30005, "Protective Stop: Danger of clamping between the Robot\xE2\x80\x99s lower arm and tool."},
        {30022, "Robot approaching singularity \xE2\x80\x93 Acceleration threshold failed."},
        {30042, "Joint {} temperature too high(>{}\xE2\x84\x83)"},
        {30092, "Cannot resume from joint position [{}].\\nToo far away from paused point [{}]."},
        {30307, "Slow down level changed to {}({}%)"},
        {10001, "joint{} error: over current"},
        {60080, "Teach pendant enabled status changed to {}"},
        {-1, "Max error code"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(std::string(es::errorCodeMessage(c.code)), c.expected) << c.code;
    }
}

TEST(ErrorStack, UnlistedCodesReadMaxErrorCode)
{
    // Mixes gaps between rows, negative codes, both int limits and 1010001, a composed code that
    // has not gone through mod.
    for (int code : {6, 17, 103, 10045, 30113, 30202, 40008, 60010, 60081, -1, -2, 1010001, INT_MIN, INT_MAX}) {
        EXPECT_STREQ(es::errorCodeMessage(code), "Max error code") << code;
    }
}

TEST(ErrorStack, TableShape)
{
    ASSERT_EQ(es::kErrorCodeCount, 317u);
    EXPECT_EQ(es::kErrorCodeTable[316].code, -1);
    std::set<int> codes;
    // Stops one row short, because the closing -1 row would break both the ascending order and the
    // lower bound of 0.
    for (std::size_t i = 0; i + 1 < es::kErrorCodeCount; ++i) {
        const auto &e = es::kErrorCodeTable[i];
        EXPECT_TRUE(codes.insert(e.code).second) << "duplicate " << e.code;
        if (i > 0) {
            EXPECT_LT(es::kErrorCodeTable[i - 1].code, e.code);
        }
        // Groups 0 to 6; the rows themselves are pinned by the golden list.
        EXPECT_GE(e.code, 0);
        // Integer division yields the group: 60080 / 10000 is 6, while 70000 would fail.
        EXPECT_LE(e.code / 10000, 6);
        // The lookup hands out the table's own constant.
        EXPECT_EQ(es::errorCodeMessage(e.code), e.message) << e.code;
    }
    EXPECT_EQ(*codes.begin(), 0);
    EXPECT_EQ(*codes.rbegin(), 60080);
}

TEST(ErrorStack, SharedTemplates)
{
    // Two codes may share one text, so a message cannot be mapped back to a single code.
    const std::pair<int, int> pairs[] = {{13, 14}, {20, 21}, {30412, 30413}, {60072, 60078},
                                         {30060, 30104}, {30063, 30105}};
    for (const auto &p : pairs) {
        EXPECT_STREQ(es::errorCodeMessage(p.first), es::errorCodeMessage(p.second)) << p.first << " " << p.second;
    }
    EXPECT_STREQ(es::errorCodeMessage(30104), "Failed to backdrive because the robot safety mode is in system emergency stop");
    EXPECT_STREQ(es::errorCodeMessage(30105), "Switch sim mode failed because the robot safety mode is in violation");
}

TEST(ErrorStack, ComposedCodes)
{
    // The parts weigh 1000000, 10000 and 1. mod keeps the remainder below 1000000 together with
    // its sign, so -1010001 becomes -10001, which has no row.
    const int composed = es::codeCompose(1, 1, 1);
    EXPECT_EQ(composed, 1000000 + 10001);
    EXPECT_STREQ(es::errorCodeMessage(composed), "Max error code");
    EXPECT_EQ(es::mod(composed), 10001);
    EXPECT_STREQ(es::errorCodeMessage(es::mod(composed)), "joint{} error: over current");
    EXPECT_EQ(es::mod(-composed), -10001);
    EXPECT_STREQ(es::errorCodeMessage(es::mod(-composed)), "Max error code");

    // 2000, 6, 80 composes to 2000060080, still under the int limit of 2147483647. 5, 99, 9999
    // leaves 999999, the largest remainder mod can give.
    const struct
    {
        int a, b, c;
    } round[] = {{0, 0, 0}, {7, 3, 42}, {2000, 6, 80}, {5, 99, 9999}};
    for (const auto &r : round) {
        EXPECT_EQ(es::mod(es::codeCompose(r.a, r.b, r.c)), r.b * 10000 + r.c) << r.a << " " << r.b << " " << r.c;
    }
}

TEST(ErrorStack, FillingPlaceholders)
{
    // Each argument replaces the first {} in the text built so far, even one brought in by an
    // earlier argument: after "a{}" goes in, "b" lands inside it and makes "ab". Surplus arguments
    // are dropped and unfilled slots stay in the text.
    const struct
    {
        int code;
        std::vector<std::string> args;
        const char *expected;
    } cases[] = {
        {30042, {"3", "80"}, "Joint 3 temperature too high(>80\xE2\x84\x83)"},
        {30042, {"3"}, "Joint 3 temperature too high(>{}\xE2\x84\x83)"},
        {10, {"a", "b"}, "Modbus signal a created."},
        {2, {"whole text"}, "whole text"},
        {2, {}, "{}"},
        {2, {""}, ""},
        {1, {"a{}", "b", "c", "d"}, "Popup title: ab, msg: c, mode: d"},
        {4, {"x"}, "Invalid arguments."},
        {40, {"up"}, " ICM server status changed to up"},
        {-1, {"x"}, "Max error code"},
        {123456, {"x"}, "Max error code"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(es::errorCodeMessage(c.code, c.args), c.expected) << c.code;
    }
}

}  // namespace
