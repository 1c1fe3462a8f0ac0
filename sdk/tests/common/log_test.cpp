/*
 * Checks how a log statement travels from a temporary Log to its handler, and what the default
 * handler prints. Get fixes the level, file and line, the stream operators gather text, and a
 * flush or the end of the statement passes the gathered text on. Most tests swap in a LogCapture
 * to record the calls, while those for the default handler capture stderr instead. The last test
 * covers the exception type that carries a code beside its message.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "common/log_macros.h"
#include "zorv_sdk/common/log.h"
#include "zorv_sdk/common/zorv_exception.h"
#include "zorv_test_support.h"

namespace {

using kovo::Log;
using kovo::LogHandler;

using zorv_test::LogCapture;

TEST(Log, StatementReachesHandlerOnceWithItsContext)
{
    LogCapture rec;
    Log(rec.handler()).Get(3, kovo::fileName("dir/sub/link.h"), 12) << "a" << 'b' << "c";
    ASSERT_EQ(rec.lines().size(), 1u);
    EXPECT_EQ(rec.lines()[0].level, 3);
    EXPECT_EQ(rec.lines()[0].file, "link.h");
    EXPECT_EQ(rec.lines()[0].line, 12);
    EXPECT_EQ(rec.lines()[0].message, "abc");
}

// Text is what triggers a call: neither the end of the statement nor a flush reports an empty
// buffer.
TEST(Log, EmptyStatementCallsNothing)
{
    LogCapture rec;
    { Log(rec.handler()).Get(1, "f", 1); }
    { Log(rec.handler()).Get(1, "f", 1) << "" << std::flush; }
    EXPECT_TRUE(rec.lines().empty());
}

TEST(Log, ExplicitFlushSplitsTheLine)
{
    LogCapture rec;
    // std::endl adds its newline before flushing, so the newline belongs to the first message.
    // "third" has no flush and goes out when the temporary is destroyed.
    Log(rec.handler()).Get(2, "f.cpp", 7) << "first " << 1 << std::endl << "second" << std::flush << "third";
    ASSERT_EQ(rec.lines().size(), 3u);
    EXPECT_EQ(rec.lines()[0].message, "first 1\n");
    EXPECT_EQ(rec.lines()[1].message, "second");
    EXPECT_EQ(rec.lines()[2].message, "third");
    for (const auto &l : rec.lines()) {
        EXPECT_EQ(l.level, 2);
        EXPECT_EQ(l.file, "f.cpp");
        EXPECT_EQ(l.line, 7);
    }
}

TEST(Log, MacroTagsThisFileAndLine)
{
    LogCapture rec;
    LogHandler h = rec.handler();
    // The macro must stay on the very next line; anything put between the two makes the expected
    // number wrong.
    const int line = __LINE__ + 1;
    ZORV_LOG(h, kovo::kLogWarning) << "value " << 42;
    ASSERT_EQ(rec.lines().size(), 1u);
    EXPECT_EQ(rec.lines()[0].file, "log_test.cpp");
    EXPECT_EQ(rec.lines()[0].line, line);
    EXPECT_EQ(rec.lines()[0].message, "value 42");
}

TEST(Log, EmptyHandlerPrintsThroughDefault)
{
    // Without a handler the text goes to stderr, and the closing newline comes from the default
    // handler, not from the statement.
    testing::internal::CaptureStderr();
    Log(LogHandler()).Get(kovo::kLogInfo, kovo::fileName("dir/sub/link.h"), 12) << "abc";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[Info] [link.h:12] abc\n");

    LogHandler copy = kovo::GetDefaultLogHandler();
    ASSERT_TRUE(copy);
    testing::internal::CaptureStderr();
    copy(kovo::kLogBackTrace, "x.cpp", 3, "m");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[BackTrace] [x.cpp:3] m\n");
}

// Levels 0 to 5 print a name; a value outside that range prints as its number and is neither
// rejected nor clamped.
TEST(Log, DefaultHandlerLevelNamesAndOutOfRange)
{
    const struct
    {
        int level;
        const char *expected;
    } cases[] = {
        {0, "[Critical] [f.c:9] m\n"}, {1, "[Error] [f.c:9] m\n"},   {2, "[Warning] [f.c:9] m\n"},
        {3, "[Info] [f.c:9] m\n"},     {4, "[Debug] [f.c:9] m\n"},   {5, "[BackTrace] [f.c:9] m\n"},
        {6, "[6] [f.c:9] m\n"},        {-1, "[-1] [f.c:9] m\n"},     {1000000, "[1000000] [f.c:9] m\n"},
    };
    for (const auto &c : cases) {
        // Capture starts and ends within each pass, so every case sees just its own output.
        testing::internal::CaptureStderr();
        kovo::defaultLogHandler(c.level, "f.c", 9, "m");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected) << "level " << c.level;
    }
}

TEST(Log, FileName)
{
    // Only a forward slash separates: the result is what follows the last one, hence empty for
    // "dir/" and the whole input for a path with backslashes.
    const struct
    {
        const char *path;
        const char *expected;
    } cases[] = {
        {"dir/name", "name"}, {"name", "name"},     {"dir/", ""},
        {"/a/b/c.cpp", "c.cpp"}, {"a\\b\\c.cpp", "a\\b\\c.cpp"}, {"", ""},
    };
    for (const auto &c : cases) {
        EXPECT_STREQ(kovo::fileName(c.path), c.expected) << c.path;
    }
}

TEST(Log, ThrowingHandlerDoesNotEscapeOrRepeat)
{
    int calls = 0;
    LogHandler h = [&](int, const char *, int, const std::string &) {
        ++calls;
        throw std::runtime_error("handler failed");
    };
    // Delivery happens while the temporary is being destroyed, where an escaping exception would
    // normally end the program, so Log has to swallow it. One call shows that the failed text is
    // not offered again.
    EXPECT_NO_THROW(Log(h).Get(1, "f", 1) << "text");
    EXPECT_EQ(calls, 1);
}

TEST(ZorvException, CodeAndMessage)
{
    using kovo::common_interface::ZorvException;
    ZorvException plain(-7, "M");
    EXPECT_EQ(plain.code(), -7);
    EXPECT_STREQ(plain.what(), "M");

    // With three arguments the two texts are joined by a hyphen.
    ZorvException prefixed(-10, "P", "T");
    EXPECT_EQ(prefixed.code(), -10);
    EXPECT_STREQ(prefixed.what(), "P-T");

    ZorvException copy(prefixed);
    EXPECT_EQ(copy.code(), -10);
    EXPECT_STREQ(copy.what(), "P-T");

    // Caught through the base class, the message must still come from what().
    try {
        throw ZorvException(-1, "RPC client has not connected");
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), "RPC client has not connected");
    }
}

}  // namespace
