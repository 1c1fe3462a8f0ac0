// The upload's file functions and the checks on what the drive hands back.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "handler/object_storage.h"
#include "program.h"
#include "tools/text.h"
#include "tools/tools.h"

namespace kovo::nuvra::test {
namespace {

namespace fs = std::filesystem;

// Repeatable test data. Since i * 131 repeats every 256 bytes and a digest block is a multiple of
// that, the i / 977 term is what makes blocks differ: byte 0 is 0, while byte 8192 is 8. Without
// it a block read twice or out of order would leave the digest unchanged.
std::string bytes(std::size_t size) {
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>((i * 131 + i / 977) & 0xff);
    return data;
}

void writeFile(const fs::path& path, const std::string& data) {
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the caller reads the file.
    std::ofstream(path, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
}

// Empty, just under, exactly and just over one digest block, and several.
class Md5SumTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(Md5SumTest, EqualsMd5sum) {
    TempDir dir;
    const auto path = dir / "data.bin";
    writeFile(path, bytes(GetParam()));
    std::string hex;
    // The result holds a value on failure, so false means success.
    ASSERT_FALSE(tools::Md5Sum(path.string(), hex));
    EXPECT_EQ(hex, md5sumOf(path));
    EXPECT_EQ(tools::FileSize(path.string()), static_cast<std::int64_t>(GetParam()));
}

// Size 0 ends on the first, empty read. Exactly one block needs a second read that returns 0 to
// learn that the file has ended, and 3 * 8192 + 17 ends on a partial block after three full ones.
INSTANTIATE_TEST_SUITE_P(Sizes, Md5SumTest,
                         ::testing::Values(0, 1, tools::kMd5BlockSize - 1, tools::kMd5BlockSize,
                                           tools::kMd5BlockSize + 1, 3 * tools::kMd5BlockSize + 17));

// A pipe hands its bytes over in the pieces they were written in, so single
// reads come back short; the digest must still cover every byte in order.
TEST(Md5Sum, ShortReadsStillCoverEveryByte) {
    TempDir dir;
    const auto fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string data = bytes(3 * tools::kMd5BlockSize + 100);
    // The pipe's bytes can be read just once, so the expected digest is taken from a regular file
    // with the same data.
    writeFile(dir / "copy.bin", data);

    // Opening a pipe for reading waits until someone opens it for writing, and the other way
    // round, so the two ends need two threads.
    std::thread writer([&] {
        std::FILE* out = std::fopen(fifo.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        // 24676 bytes in pieces of 1000 make 25 writes, the last of 676; no piece boundary falls
        // on a block boundary before the end.
        for (std::size_t at = 0; at < data.size(); at += 1000) {
            std::fwrite(data.data() + at, 1, std::min<std::size_t>(1000, data.size() - at), out);
            // Without the flush stdio would gather the pieces into larger writes. The pause gives
            // the reader time to drain the pipe, so that its reads do come back short.
            std::fflush(out);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Closing the last write end is what the reader sees as the end of the file; left open,
        // the digest would wait for more.
        std::fclose(out);
    });
    std::string hex;
    const auto err = tools::Md5Sum(fifo.string(), hex);
    // Joined before any assertion: a failed ASSERT returns from the test, and destroying a thread
    // that is still joinable ends the whole process.
    writer.join();
    ASSERT_FALSE(err);
    EXPECT_EQ(hex, md5sumOf(dir / "copy.bin"));
}

TEST(Md5Sum, MissingFileGivesTheOpenError) {
    std::string hex;
    const auto err = tools::Md5Sum("/nonexistent/nuvra/report.txt", hex);
    ASSERT_TRUE(err);
    // The message carries the path and the system's own wording, which is the English one in the
    // default C locale.
    EXPECT_EQ(err->text, "open /nonexistent/nuvra/report.txt: No such file or directory");
    EXPECT_EQ(tools::FileSize("/nonexistent/nuvra/report.txt"), 0);
}

TEST(GetFileName, SplitsAfterTheLastSeparator) {
    struct Case {
        std::string path, dir, name;
    };
    // In each row dir and name put together give the path back unchanged. A separator takes
    // precedence over the drive rule, so "C:\" splits after the backslash, while "C:re_4.txt" has
    // none and splits after the colon.
    const Case cases[] = {
        {"C:\\tovex_ws\\report\\re_robot_1.txt", "C:\\tovex_ws\\report\\", "re_robot_1.txt"},
        {"report/robot_and_control/re_1.txt", "report/robot_and_control/", "re_1.txt"},
        {"C:/ws\\mixed/re_2.txt", "C:/ws\\mixed/", "re_2.txt"},
        {"re_3.txt", "", "re_3.txt"},
        {"C:re_4.txt", "C:", "re_4.txt"},
        {"report/", "report/", ""},
        {"C:\\", "C:\\", ""},
    };
    for (const auto& c : cases) {
        const auto [dir, name] = tools::GetFileName(c.path);
        EXPECT_EQ(dir, c.dir) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
    }
}

TEST(BucketName, FollowsTheStorageRule) {
    // Lengths are tested on both sides of the limits: 3 and 63 pass, 2 and 64 fail. The other
    // failing rows each bring in a character or a position that is not allowed.
    const std::pair<std::string, bool> cases[] = {
        {"abc", true},         {"zorv-reports-01", true}, {std::string(63, 'a'), true},
        {"ab", false},         {std::string(64, 'a'), false}, {"Abc", false},
        {"abc-", false},       {"-abc", false},           {"a_b", false},
        {"a.b", false},        {"", false},               {"abc/..", false},
    };
    for (const auto& [bucket, ok] : cases) {
        // The check hands back something that tests true when it objects, hence the negation.
        EXPECT_EQ(!objectstorage::checkBucketName(bucket), ok) << bucket;
    }
}

// The drive's endPoint becomes the host of a URL: nothing else may ride along.
TEST(HostAndPort, AcceptsOnlyAHostWithAnOptionalPort) {
    // The port rows sit at the edges: empty, 0, 65536 and a non-digit. Most of the other refused
    // rows carry a character that would end the host or change its meaning inside a URL, such as
    // "/", "@", "?", "#" or a line break.
    const std::pair<std::string, bool> cases[] = {
        {"oss-cn-hangzhou.example.com", true},
        {"127.0.0.1:8443", true},
        {"[::1]:443", true},
        {"localhost", true},
        {"", false},
        {"host:", false},
        {"host:0", false},
        {"host:65536", false},
        {"host:44x", false},
        {"evil.example/x", false},
        {"user@evil.example", false},
        {"evil.example?x=1", false},
        {"evil.example#frag", false},
        {"evil.example\r\nX-Injected: 1", false},
        {"-bad.example", false},
        {"a..b", false},
        {"[::1", false},
        {"https://host", false},
    };
    for (const auto& [text, ok] : cases) EXPECT_EQ(tools::isHostAndPort(text), ok) << text;
    // The port is left out of the decision, with or without one.
    EXPECT_TRUE(tools::isIpLiteralHost("127.0.0.1:443"));
    EXPECT_TRUE(tools::isIpLiteralHost("[::1]"));
    EXPECT_FALSE(tools::isIpLiteralHost("oss.example.com:443"));
}

TEST(PercentEncode, KeepsOnlyUnreservedCharacters) {
    // "+" has to be encoded, because form decoding would read it as a blank; the blank itself
    // becomes %20.
    EXPECT_EQ(tools::percentEncode("a b+c/d~e_f.g-h?&=%"), "a%20b%2Bc%2Fd~e_f.g-h%3F%26%3D%25");
    // Each character is three UTF-8 bytes, encoded one by one with upper-case digits.
    EXPECT_EQ(tools::percentEncode("报告"), "%E6%8A%A5%E5%91%8A");
    EXPECT_EQ(tools::percentEncode("dir/a b", true), "dir/a%20b");
}

// Well-formed UTF-8 at the edges of each sequence form; the literal form
// keeps a well-formed sequence and escapes each byte of a broken one.
TEST(Utf8, WellFormedSequencesOnly) {
    struct Case {
        std::string text;
        bool utf8;
        std::string quoted;  // between the quotes
    };
    const Case cases[] = {
        {"", true, ""},
        {"a\x7e", true, "a~"},
        {"\x80", false, "\\x80"},                         // a continuation byte alone
        {"\xc1\xbf", false, "\\xc1\\xbf"},                // overlong
        {"\xc2\x80", true, "\xc2\x80"},
        {"\xdf\xbf", true, "\xdf\xbf"},
        {"\xc2", false, "\\xc2"},                         // cut short
        {"\xc2\x41", false, "\\xc2A"},
        {"\xe0\x9f\xbf", false, "\\xe0\\x9f\\xbf"},       // overlong
        {"\xe0\xa0\x80", true, "\xe0\xa0\x80"},
        {"\xe1\x80\x80", true, "\xe1\x80\x80"},
        {"\xe6\x8a\xa5", true, "报"},
        {"\xe6\x8a", false, "\\xe6\\x8a"},
        {"\xe6\x8a\x41", false, "\\xe6\\x8aA"},
        {"\xe6\xc0\xa5", false, "\\xe6\\xc0\\xa5"},
        {"\xed\x9f\xbf", true, "\xed\x9f\xbf"},
        {"\xed\xa0\x80", false, "\\xed\\xa0\\x80"},       // a surrogate
        {"\xef\xbf\xbf", true, "\xef\xbf\xbf"},
        {"\xf0\x8f\xbf\xbf", false, "\\xf0\\x8f\\xbf\\xbf"},  // overlong
        {"\xf0\x90\x80\x80", true, "\xf0\x90\x80\x80"},
        {"\xf1\x80\x80\x80", true, "\xf1\x80\x80\x80"},
        {"\xf3\xbf\xbf\xbf", true, "\xf3\xbf\xbf\xbf"},
        {"\xf1\x80\x80\x41", false, "\\xf1\\x80\\x80A"},
        {"\xf4\x8f\xbf\xbf", true, "\xf4\x8f\xbf\xbf"},
        {"\xf4\x90\x80\x80", false, "\\xf4\\x90\\x80\\x80"},  // past U+10FFFF
        {"\xf5\x80\x80\x80", false, "\\xf5\\x80\\x80\\x80"},
        {"\xff", false, "\\xff"},
        {"re_x\xe9.txt \x7f", false, "re_x\\xe9.txt \\x7f"},
    };
    // No row holds a quote, a backslash or a byte below 0x20: JSON refuses those bare in a string
    // whatever their encoding, and the comparison with the parser would no longer be about UTF-8.
    for (const auto& c : cases) {
        // Doubles as the failure message, since the raw bytes of a broken row may not print.
        const std::string shown = tools::quote(c.text);
        EXPECT_EQ(tools::isUtf8(c.text), c.utf8) << shown;
        EXPECT_EQ(shown, "\"" + c.quoted + "\"");
        // The reference: the JSON library's own check.
        EXPECT_EQ(nlohmann::json::parse("\"" + c.text + "\"", nullptr, false).is_discarded(), !c.utf8) << shown;
    }
    // Only the bytes of the text count, not those after it.
    const std::string_view cut = std::string_view("a\xc2\x80").substr(0, 2);
    // A check that looked past the view would find 0x80 there and take the pair for a complete
    // sequence.
    EXPECT_FALSE(tools::isUtf8(cut));
    EXPECT_EQ(tools::quote(cut), "\"a\\xc2\"");
    EXPECT_TRUE(tools::isUtf8(std::string_view("ab\xff").substr(0, 2)));
}

}  // namespace
}  // namespace kovo::nuvra::test
