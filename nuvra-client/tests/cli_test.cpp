// The command line: help, parse errors and their exit statuses, and the
// placeholder commands. None of these reach the drive.
#include <gmock/gmock.h>

#include "program.h"

namespace kovo::nuvra::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// One run of the program. With status 0 standard error must be empty, otherwise standard output
// must be, so a row fills just the list that fits its status.
struct CliCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::vector<std::string> outHas;  // standard output contains each
    std::vector<std::string> errHas;  // standard error contains each
};

// GoogleTest finds this by argument-dependent lookup and names the case in its messages; it has to
// stay in the namespace of the type.
void PrintTo(const CliCase& c, std::ostream* os) { *os << c.name; }

class CliTest : public ::testing::TestWithParam<CliCase> {};

TEST_P(CliTest, StatusAndOutput) {
    const CliCase& c = GetParam();
    // The program runs once per case, and the checks below all look at that one result.
    const auto result = runNuvra(c.args);
    // Both streams are added to the message, because a wrong status alone does not tell what the
    // program printed.
    EXPECT_EQ(result.exitStatus, c.status) << result.out << result.err;
    for (const auto& text : c.outHas) EXPECT_THAT(result.out, HasSubstr(text));
    for (const auto& text : c.errHas) EXPECT_THAT(result.err, HasSubstr(text));
    if (c.status == 0) {
        EXPECT_EQ(result.err, "");
    } else {
        // An error line, then the usage of the command that failed.
        EXPECT_EQ(result.err.rfind("Error: ", 0), 0u) << result.err;
        // Usage that follows an error belongs to standard error, so piped output stays empty on
        // failure.
        EXPECT_EQ(result.out, "");
    }
}

// Names feed the generator at the end, so they must be unique and made of letters, digits or
// underscores. RootToggleOnly and RootOptionIsLocal belong together: "-t" is accepted before any
// command and refused after "get".
INSTANTIATE_TEST_SUITE_P(
    Nuvra, CliTest,
    ::testing::Values(
        CliCase{"NoArguments", {}, 0, {"用来管理钉盘上的文件.", "Usage: nuvra-client", "upload", "Upload file to nuvra"}, {}},
        CliCase{"HelpCommand", {"help"}, 0, {"Usage: nuvra-client", "获取信息"}, {}},
        CliCase{"HelpOfUpload", {"help", "upload"}, 0, {"上传文件到钉盘中:", "--filepath", "指定需要上传文件路径"}, {}},
        CliCase{"DashHelpOfGet", {"get", "--help"}, 0, {"获取信息:", "--appKey", "-k", "指定父目录ID"}, {}},
        CliCase{"ShortHelpOfCreate", {"config", "create", "-h"}, 0, {"创建配置文件需要执行nuvra-client config create.", "--user"}, {}},
        CliCase{"RootToggleOnly", {"-t"}, 0, {"Usage: nuvra-client"}, {}},
        CliCase{"UnknownCommand", {"frobnicate"}, 1, {}, {"frobnicate", "Usage: nuvra-client"}},
        CliCase{"HelpOfUnknownCommand", {"help", "config", "frobnicate"}, 1, {}, {"unknown command \"frobnicate\"", "Usage: nuvra-client help"}},
        CliCase{"UnknownOption", {"get", "--bogus", "x"}, 1, {}, {"--bogus", "Usage: nuvra-client get"}},
        CliCase{"ParentWithoutValue", {"get", "-p"}, 1, {}, {"parentId", "Usage: nuvra-client get"}},
        CliCase{"FileWithoutValue", {"upload", "-k", "key", "-f"}, 1, {}, {"filepath", "Usage: nuvra-client upload"}},
        CliCase{"UserWithoutValue", {"config", "create", "--user"}, 1, {}, {"user", "Usage: nuvra-client config create"}},
        CliCase{"RootOptionIsLocal", {"get", "-t"}, 1, {}, {"-t", "Usage: nuvra-client get"}}),
    [](const auto& info) { return info.param.name; });

// A secret never shows, not even in the list of arguments a parse error did
// not expect (an option given before its command is one of them).
TEST(CliSecrets, ParseErrorsNeverEchoThem) {
    // Distinctive enough that finding it in the output means an argument was echoed, not that some
    // usage text happens to contain it.
    const std::string secret = "S3cret-value";
    // Covers the long and short options, with the value as a separate argument, after "=" or
    // attached, and placed before or after the command. Where the options follow their command,
    // "--bogus" is what brings about the parse error.
    const std::vector<std::vector<std::string>> cases = {
        {"--appSecret", secret, "get"},
        {"-s", secret, "upload"},
        {"--appSecret=" + secret, "get"},
        {"-s" + secret, "get"},
        {"get", "-u", "me", "--bogus", "--appSecret=" + secret, "-s" + secret},
        {"--password", secret, "config", "create"},
        {"config", "create", "-p" + secret, "--password=" + secret, "--bogus", "x"},
    };
    for (const auto& args : cases) {
        const auto result = runNuvra(args);
        SCOPED_TRACE(::testing::PrintToString(args));
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_EQ(result.err.rfind("Error: ", 0), 0u) << result.err;
        // The streams are joined so that one check covers both.
        EXPECT_THAT(result.out + result.err, Not(HasSubstr(secret))) << result.err;
    }
    // What was not expected is still named.
    EXPECT_THAT(runNuvra({"--appSecret", secret, "get"}).err, HasSubstr("--appSecret"));
}

// Unlike CliCase this holds the full output, so an extra blank or line end fails the test.
struct ConfigCase {
    const char* name;
    std::vector<std::string> args;
    std::string out;  // the whole of standard output
};

void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.name; }

class ConfigTest : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(ConfigTest, PrintsExactly) {
    const auto result = runNuvra(GetParam().args);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, GetParam().out);
    EXPECT_EQ(result.err, "");
    // The comparison above covers this for a correct row; this line also catches a row whose
    // expected text itself contains the password.
    EXPECT_THAT(result.out, Not(HasSubstr("hunter2")));
}

// The expected lists hold the positional arguments alone, in order and in quoted form: options and
// their values are gone, and the inner quotes of the second argument come back escaped. The
// password is given once as a separate argument and once after "=".
INSTANTIATE_TEST_SUITE_P(
    Nuvra, ConfigTest,
    ::testing::Values(
        ConfigCase{"Config", {"config"}, "config called\n"},
        ConfigCase{"CreateWithoutArguments", {"config", "create"}, "args{}\n"},
        ConfigCase{"CreateKeepsPasswordOut",
                   {"config", "create", "-p", "hunter2", "first", "second \"arg\"", "--user", "me"},
                   "args{\"first\", \"second \\\"arg\\\"\"}\n"},
        ConfigCase{"CreateLongPassword", {"config", "create", "--password=hunter2", "x"}, "args{\"x\"}\n"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kovo::nuvra::test
