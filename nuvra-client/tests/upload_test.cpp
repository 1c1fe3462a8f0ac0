// "upload": token, upload information, the signed object put and the file
// registration, end to end against the fake drive, and each way it can fail.
#include <fstream>

#include <gmock/gmock.h>

#include "program.h"

namespace kovo::nuvra::test {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;
using Script = testing::FakeDrive::Script;
namespace fs = std::filesystem;

// Each test gets its own drive and its own directory, because gtest builds a new fixture object
// per test. Whatever happens within one test adds up, though: a second run sees the files, grants
// and exchanges the first one left behind.
class UploadTest : public DriveTest {
protected:
    // Writes a repeating run of the letters a to w, so byte 23 is "a" again. As 23 shares no
    // factor with a power of two, blocks of such a size start on different letters (byte 4096 is
    // "c"), and swapped or repeated blocks change the digest. The stream closes on return, so
    // callers can read the whole file at once; a size of 0 leaves an empty file, and an existing
    // file of that name is overwritten.
    std::string makeFile(const std::string& name, std::size_t size) {
        const fs::path path = dir_ / name;
        std::ofstream out(path, std::ios::binary);
        for (std::size_t i = 0; i < size; ++i) out.put(static_cast<char>('a' + i % 23));
        return path.string();
    }
    // The default parent has to stay "123": the end-to-end test spells it out in the expected
    // upload information path and in the registration body.
    std::vector<std::string> uploadArgs(const std::string& path, const std::string& parent = "123") const {
        std::vector<std::string> args = {"upload", "-f", path};
        for (const auto& a : account(parent)) args.push_back(a);
        return args;
    }
    // "METHOD path" of every request the drive saw, in order.
    std::vector<std::string> requestLines() const {
        // Uses the path without its query, so the expected lines stay short; tests that care about
        // the query or the raw encoding look at request.query or request.target instead.
        std::vector<std::string> lines;
        for (const auto& e : drive.exchanges()) lines.push_back(e.request.method + " " + e.request.path);
        return lines;
    }
    // The bare path is where files are registered (POST) and listed (GET). With a "/" appended it
    // selects the upload information requests, which carry the parent id as the next segment.
    std::string filesPath() const { return "/v1.0/drive/spaces/" + drive.account().spaceId + "/files"; }

    // Removed together with its files when the test ends, so tests never need to delete what
    // makeFile wrote.
    TempDir dir_;
};

// One successful upload. The name becomes part of the gtest test name, so it must be unique in the
// suite and hold only letters, digits and underscores.
struct UploadCase {
    const char* name;
    std::string fileName;
    std::size_t size;
    Script script;
};

// gtest finds this by argument-dependent lookup and uses it to describe the parameter; without it
// a failure would show the struct as raw bytes.
void PrintTo(const UploadCase& c, std::ostream* os) { *os << c.name; }

class UploadEndToEnd : public UploadTest, public ::testing::WithParamInterface<UploadCase> {};

// Follows one upload through all four requests and checks that they agree: the digest and size
// announced in the second are those of the object stored by the third, and the key granted in the
// second is the one registered in the fourth.
TEST_P(UploadEndToEnd, PutsSignedObjectAndRegistersIt) {
    const UploadCase& c = GetParam();
    drive.setScript(c.script);
    const std::string path = makeFile(c.fileName, c.size);
    // Computed by the system's md5sum rather than by the program, so a mistake in the program's
    // own digest cannot confirm itself.
    const std::string md5 = md5sumOf(path);

    const auto result = run(uploadArgs(path));
    // Stops the test here on failure, since the checks below index into grants and exchanges that
    // a failed run may not have produced.
    ASSERT_EQ(result.exitStatus, 0) << result.out << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_THAT(result.err, MatchesRegex("[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} .*\n"));
    // The message repeats the path just as it was given to -f, and the space before the line break
    // is part of it.
    EXPECT_THAT(result.err, ::testing::EndsWith("上传文件: " + path + " 成功! \n"));

    const auto grants = drive.grants();
    ASSERT_EQ(grants.size(), 1u);
    const auto& grant = grants[0];
    // The order matters: the put needs the grant from the upload information, and the registration
    // needs the object to be there. The storage host is an address here, so the bucket is the
    // first path segment; StorageHostByName covers the other form.
    EXPECT_EQ(requestLines(), (std::vector<std::string>{
                                  "POST /v1.0/oauth2/accessToken",
                                  "GET " + filesPath() + "/123/uploadInfos",
                                  "PUT /" + grant.bucket + "/" + grant.objectKey,
                                  "POST " + filesPath(),
                              }));
    const auto exchanges = drive.exchanges();
    for (const auto& e : exchanges) EXPECT_EQ(e.response.status, 200) << e.request.path << "\n" << e.response.body;

    const auto& info = exchanges[1].request;
    // Compared as an ordered list, so a reordered, missing or extra parameter fails. The values
    // are in decoded form: a name with "&x=y" in it comes back as one value only if the program
    // encoded it.
    EXPECT_EQ(info.query, (std::vector<std::pair<std::string, std::string>>{
                              {"unionId", drive.account().unionId},
                              {"fileName", c.fileName},
                              {"fileSize", std::to_string(c.size)},
                              {"md5", md5},
                              {"addConflictPolicy", "overwrite"},
                          }));
    EXPECT_EQ(exchanges[2].request.header("x-oss-security-token"), grant.securityToken);

    const auto objects = drive.objects();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].md5Hex, md5);
    EXPECT_EQ(objects[0].size, c.size);

    // Parsed before comparing, so member order and spacing in the body are free, but an additional
    // or missing member is not. The mediaId is the granted object key, which ties the registration
    // to the object just put.
    EXPECT_EQ(nlohmann::json::parse(exchanges[3].request.body),
              (nlohmann::json{{"addConflictPolicy", "overwrite"},
                              {"fileName", c.fileName},
                              {"fileType", "file"},
                              {"mediaId", grant.objectKey},
                              {"parentId", "123"},
                              {"unionId", drive.account().unionId}}));
    ASSERT_EQ(drive.files().size(), 1u);
    EXPECT_EQ(drive.files()[0]["fileName"], c.fileName);
}

// Sets the key under which the drive tells the program to store the object; the other script
// fields keep their defaults.
Script objectKey(const std::string& key) {
    Script s;
    s.objectKey = key;
    return s;
}
// Appends text to the security token the drive grants. The token travels in a header field, where
// a trailing line break would end the field early, so the case using it checks that the put still
// succeeds with the header equal to the granted token.
Script tokenSuffix(const std::string& suffix) {
    Script s;
    s.securityTokenSuffix = suffix;
    return s;
}

// The empty file checks that a put without a body is still signed, sent and registered. With 8193
// bytes, any power-of-two buffer from 2 to 8192 bytes is left with a last piece of one byte. The
// file name and the object key in that case both hold characters that would split or alter a
// request address if sent as they are.
INSTANTIATE_TEST_SUITE_P(
    Nuvra, UploadEndToEnd,
    ::testing::Values(UploadCase{"Report", "re_robot_ZR20240601.txt", 20000, {}},
                      UploadCase{"EmptyFile", "empty.txt", 0, {}},
                      UploadCase{"NamesNeedEncoding", "检测 报告 #1+2&x=y.txt", 8193,
                                 objectKey("dingdrive/a b+c/报告?.txt")},
                      UploadCase{"SecurityTokenWithLineEnd", "r.txt", 10, tokenSuffix(" \r\n\t\n")}),
    [](const auto& info) { return info.param.name; });

// One way the upload stops. Failures at the storage step give status 255 and one line on standard
// output; the others give status 1, nothing on standard output, and the error with the usage text
// on standard error.
struct UploadFailure {
    const char* name;
    Script script;
    int status;
    std::string outPrefix;  // standard output starts with it ("" for empty output)
    std::string errHas;     // standard error contains it
    std::size_t requests;   // how many requests reached the drive
};

void PrintTo(const UploadFailure& c, std::ostream* os) { *os << c.name; }

class UploadFailureTest : public UploadTest, public ::testing::WithParamInterface<UploadFailure> {};

// The request count shows where the program stopped: 1 is the token, 2 adds the upload
// information, 3 the put, 4 the registration. The request that fails is counted too.
TEST_P(UploadFailureTest, StopsWithItsStatusAndMessage) {
    const UploadFailure& c = GetParam();
    drive.setScript(c.script);
    const auto result = run(uploadArgs(makeFile("report.txt", 1000)));
    EXPECT_EQ(result.exitStatus, c.status);
    if (c.outPrefix.empty()) {
        EXPECT_EQ(result.out, "");
    } else {
        // rfind with position 0 can match only at the start, so this is a prefix check; a result
        // of npos means the prefix is missing.
        EXPECT_EQ(result.out.rfind(c.outPrefix, 0), 0u) << result.out;
        EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1) << result.out;
    }
    // An empty errHas is contained in any text, so rows that leave it empty check standard output
    // alone.
    EXPECT_THAT(result.err, HasSubstr(c.errHas));
    if (c.status == 1) {
        EXPECT_THAT(result.err, HasSubstr("Usage: nuvra-client upload"));
    }
    EXPECT_EQ(drive.exchanges().size(), c.requests);
}

// Lets a table row change one field of a default Script inside an expression. It takes a plain
// function pointer, so the lambdas passed to it must not capture anything.
Script with(void (*set)(Script&)) {
    Script s;
    set(s);
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Nuvra, UploadFailureTest,
    ::testing::Values(
        UploadFailure{"TokenRefused", with([](Script& s) { s.tokenUnauthorized = true; }), 1, "",
                      "Error: 获取accesstoken失败，不能为空或获取失败: \"HTTP 401 Unauthorized: scripted: token refused\"", 1},
        UploadFailure{"BucketTooShort", with([](Script& s) { s.bucket = "ab"; }), kStorageFailureStatus,
                      "Error1: bucket name \"ab\" is invalid", "", 2},
        UploadFailure{"BucketUpperCase", with([](Script& s) { s.bucket = "Reports"; }), kStorageFailureStatus,
                      "Error1: bucket name \"Reports\" is invalid", "", 2},
        UploadFailure{"BucketEndsWithDash", with([](Script& s) { s.bucket = "reports-"; }), kStorageFailureStatus,
                      "Error1: bucket name \"reports-\" is invalid", "", 2},
        UploadFailure{"EndpointWithPath", with([](Script& s) { s.endPoint = "127.0.0.1/steal?x="; }),
                      kStorageFailureStatus, "Error: invalid storage endpoint \"https://127.0.0.1/steal?x=\"", "", 2},
        UploadFailure{"EndpointWithUser", with([](Script& s) { s.endPoint = "me@127.0.0.1"; }),
                      kStorageFailureStatus, "Error: invalid storage endpoint", "", 2},
        UploadFailure{"PutForbidden", with([](Script& s) { s.putForbidden = true; }), kStorageFailureStatus,
                      "Error2: HTTP 403 AccessDenied: scripted: the put is forbidden", "", 3},
        UploadFailure{"RegistrationFails", with([](Script& s) { s.registrationFails = true; }), 1, "",
                      "Error: 添加元数据信息失败: \"HTTP 500 InternalError: scripted: registration failed\"", 4}),
    [](const auto& info) { return info.param.name; });

// Makes one kind of answer, chosen by name, larger by the given number of bytes. With untilClose
// the answer has no known length in advance, so the client has to count what it receives instead
// of relying on an announced size.
Script padded(const char* answer, std::size_t bytes, bool untilClose = false) {
    Script s;
    s.paddedAnswer = answer;
    s.paddingBytes = bytes;
    s.paddedUntilClose = untilClose;
    return s;
}

// Nests one kind of answer to the given depth. The tests use 64, which must be read, and 65, which
// must be refused, so both sides of the bound are covered.
Script nested(const char* answer, std::size_t levels) {
    Script s;
    s.nestedAnswer = answer;
    s.nestedLevels = levels;
    return s;
}

// Answers a real service should never give: a clear error, never a crash.
struct BrokenAnswer {
    const char* name;
    Script script;
    // Either "get" or "upload"; the test treats anything other than "get" as an upload.
    const char* command;
    std::string out;     // the whole of standard output
    std::string errHas;  // standard error contains it
};

void PrintTo(const BrokenAnswer& c, std::ostream* os) { *os << c.name; }

class BrokenAnswerTest : public UploadTest, public ::testing::WithParamInterface<BrokenAnswer> {};

TEST_P(BrokenAnswerTest, FailsWithAClearError) {
    const BrokenAnswer& c = GetParam();
    // Gives the listing one entry, so that a row spoiling a file member, such as fileSize sent as
    // text, has something to spoil.
    drive.setFiles({{{"fileName", "a.txt"}, {"fileSize", 1}}});
    drive.setScript(c.script);
    // Compared as a std::string because == on two char pointers would compare addresses. The file
    // is made only for the upload branch.
    std::vector<std::string> args = std::string(c.command) == "get"
                                        ? std::vector<std::string>{"get"}
                                        : std::vector<std::string>{"upload", "-f", makeFile("r.txt", 10)};
    for (const auto& a : account("123")) args.push_back(a);
    const auto result = run(args);
    EXPECT_EQ(result.exitStatus, 1) << result.out << result.err;
    EXPECT_EQ(result.out, c.out);
    // First and last occurrence being equal means there is at most one. Each row's errHas contains
    // "Error: ", so together with the next check there is exactly one.
    EXPECT_EQ(result.err.find("Error: "), result.err.rfind("Error: ")) << "one error line";
    EXPECT_THAT(result.err, HasSubstr(c.errHas));
}

// A failed listing puts the quoted reason on standard output and a fixed headline on standard
// error, while token and upload information failures leave standard output empty. The padding of 8
// << 20 is 8388608 bytes, twice the bound of 4194304.
INSTANTIATE_TEST_SUITE_P(
    Nuvra, BrokenAnswerTest,
    ::testing::Values(
        BrokenAnswer{"TokenConnectionDropped", with([](Script& s) { s.dropTokenRequest = true; }), "get", "",
                     "Error: 获取accesstoken失败，不能为空或获取失败: \""},
        BrokenAnswer{"ListingNotJson", with([](Script& s) { s.listingNotJson = true; }), "get",
                     "\"invalid answer to GET /v1.0/drive/spaces/20240601/files: not a JSON object\"\n",
                     "Error: 获取文件列表失败"},
        BrokenAnswer{"ListingSizeAsText", with([](Script& s) { s.listingSizeAsText = true; }), "get",
                     "\"invalid listing answer: file member fileSize has the wrong type\"\n", "Error: 获取文件列表失败"},
        BrokenAnswer{"UploadInfoWithoutGrant", with([](Script& s) { s.uploadInfoWithoutGrant = true; }), "upload",
                     "", "Error: invalid upload information: no stsUploadInfo in the answer"},
        // Answers past the bound are refused, not held.
        BrokenAnswer{"TokenTooLarge", padded("token", 8 << 20), "get", "",
                     "Error: 获取accesstoken失败，不能为空或获取失败: \"the answer is larger than 4194304 bytes\""},
        BrokenAnswer{"ListingTooLarge", padded("listing", 8 << 20), "get",
                     "\"the answer is larger than 4194304 bytes\"\n", "Error: 获取文件列表失败"},
        BrokenAnswer{"UploadInfoTooLarge", padded("uploadInfo", 8 << 20), "upload", "",
                     "Error: the answer is larger than 4194304 bytes"},
        BrokenAnswer{"ListingOfUnknownLengthTooLarge", padded("listing", 8 << 20, true), "get",
                     "\"the answer is larger than 4194304 bytes\"\n", "Error: 获取文件列表失败"},
        // Nesting past the bound is refused before it is built: copying it
        // would overflow the stack.
        BrokenAnswer{"TokenNestedTooDeep", nested("token", 65), "get", "",
                     "Error: 获取accesstoken失败，不能为空或获取失败: \"invalid answer to POST /v1.0/oauth2/accessToken: "
                     "nested deeper than 64 levels\""},
        BrokenAnswer{"ListingNestedTooDeep", nested("listing", 1000000), "get",
                     "\"invalid answer to GET /v1.0/drive/spaces/20240601/files: nested deeper than 64 levels\"\n",
                     "Error: 获取文件列表失败"}),
    [](const auto& info) { return info.param.name; });

// Large answers below the bound are still read whole.
TEST_F(UploadTest, AnswersBelowTheBoundAreRead) {
    // 3 << 20 is 3145728 bytes, under the bound of 4194304 with room for the answer itself.
    drive.setScript(padded("uploadInfo", 3 << 20));
    EXPECT_EQ(run(uploadArgs(makeFile("report.txt", 10))).exitStatus, 0);
    // Replaces the script but not the drive's contents, so the listing shows the file uploaded
    // just above; the last check depends on that order.
    drive.setScript(padded("listing", 3 << 20));
    auto args = std::vector<std::string>{"get"};
    for (const auto& a : account("123")) args.push_back(a);
    const auto listed = run(args);
    EXPECT_EQ(listed.exitStatus, 0) << listed.err;
    EXPECT_EQ(listedFileNames(listed.out), std::vector<std::string>{"report.txt"});
}

// An answer nested right up to the bound is read as usual.
TEST_F(UploadTest, AnswerNestedAtTheBoundIsRead) {
    drive.setScript(nested("uploadInfo", 64));
    const auto result = run(uploadArgs(makeFile("report.txt", 10)));
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(drive.files().size(), 1u);
}

// The object is put before the file is registered, and a failed registration does not undo the
// put: one object stays in storage while the drive lists no file.
TEST_F(UploadTest, RegistrationFailureLeavesThePutObject) {
    Script s;
    s.registrationFails = true;
    drive.setScript(s);
    const auto result = run(uploadArgs(makeFile("report.txt", 10)));
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(drive.objects().size(), 1u);
    EXPECT_TRUE(drive.files().empty());
}

// A token answer that cannot be used stops the command before any drive
// request; a token that would add header fields to those requests is refused.
TEST_F(UploadTest, UnusableTokenAnswerStopsAtOnce) {
    // The answer is sent in place of the drive's normal token answer; errHas is the part of the
    // message after the common "invalid access token answer: ".
    struct Case {
        const char* name;
        nlohmann::ordered_json answer;
        std::string errHas;
    };
    const Case cases[] = {
        {"no token", {{"expireIn", 7200}}, "no accessToken"},
        {"null token", {{"accessToken", nullptr}}, "no accessToken"},
        {"line break", {{"accessToken", "abc\r\nX-Injected: 1"}}, "accessToken holds a control character"},
        {"tab", {{"accessToken", "abc\tdef"}}, "accessToken holds a control character"},
        {"delete", {{"accessToken", "abc\x7f"}}, "accessToken holds a control character"},
    };
    const std::string path = makeFile("report.txt", 10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Script s;
        s.tokenAnswer = c.answer;
        drive.setScript(s);
        // The cases share one drive, whose exchanges add up, so each case counts from where the
        // previous one ended.
        const std::size_t before = drive.exchanges().size();
        const auto result = run(uploadArgs(path));
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_THAT(result.err, HasSubstr("Error: 获取accesstoken失败，不能为空或获取失败: \"invalid access token answer: " +
                                          c.errHas + "\""));
        // The message names the problem without repeating the token, so nothing of its text
        // reaches the terminal or a log.
        EXPECT_THAT(result.err, Not(HasSubstr("X-Injected")));
        EXPECT_EQ(drive.exchanges().size(), before + 1) << "only the token request";
    }
}

// Names as an older tool or a memory stick leaves them (Latin-1), and broken
// UTF-8: sent, each would reach the drive as another name, and two of them
// as one, the second replacing the first. Each is refused before anything is
// sent; its UTF-8 twin uploads as any other name.
TEST_F(UploadTest, NameThatIsNotUtf8IsRefusedBeforeAnythingIsSent) {
    // A file that is already there, compared at the end to show that no refused upload replaced or
    // changed it.
    const nlohmann::ordered_json kept = {{"fileName", "kept.txt"}, {"fileSize", 5}, {"parentId", "123"}};
    drive.setFiles({kept});
    struct Case {
        std::string name;
        std::size_t size;
        std::string shown;  // as the message quotes it
    };
    // The names are raw bytes. The first two differ in a single byte and have different sizes, so
    // they stand for two different files that a lossy conversion would merge.
    const Case cases[] = {
        {"re_x\xe9.txt", 43, "re_x\\xe9.txt"},
        {"re_x\xe8.txt", 17, "re_x\\xe8.txt"},
        {"报告\xe6\x8a.txt", 10, "报告\\xe6\\x8a.txt"},  // cut short
        {"re_\xed\xa0\x80.txt", 10, "re_\\xed\\xa0\\x80.txt"},  // a surrogate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        const std::string path = makeFile(c.name, c.size);
        const auto result = run(uploadArgs(path));
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_EQ(result.out, "");
        // Appending an empty name to the directory yields its path with a trailing slash, so the
        // expected text is the full path with just the bad bytes written as \x escapes.
        const std::string quoted = "\"" + (dir_ / "").string() + c.shown + "\"";
        EXPECT_EQ(result.err.rfind("Error: cannot upload " + quoted + ": its name is not valid UTF-8, and the drive "
                                   "keeps UTF-8 names only\n", 0), 0u) << result.err;
        // dump() throws on a string that is not valid UTF-8, which makes it a check that the
        // message itself holds none of the raw bytes.
        EXPECT_NO_THROW(nlohmann::json(result.err).dump()) << "standard error is UTF-8";
        // Not even the token is requested, unlike a missing file, which is noticed only after it.
        EXPECT_TRUE(drive.exchanges().empty()) << requestLines().size() << " requests";
    }
    EXPECT_EQ(drive.files(), std::vector<nlohmann::ordered_json>{kept});
    EXPECT_TRUE(drive.objects().empty());

    // The bytes c3 a9 are the UTF-8 form of the character that Latin-1 writes as e9, so this is
    // the first refused name, now with the same size of 43 and accepted.
    const std::string twin = "re_x\xc3\xa9.txt";
    const auto result = run(uploadArgs(makeFile(twin, 43)));
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const auto files = drive.files();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0], kept);
    EXPECT_EQ(files[1]["fileName"], twin);
    EXPECT_EQ(files[1]["fileSize"], 43);
}

// The registration carries each text exactly as the upload information asked
// for it, or it is not sent: a folder id that is not UTF-8 would otherwise
// file the upload in another folder.
TEST_F(UploadTest, RegistrationBodyIsSentExactlyOrNotAtAll) {
    // Percent-encoding can carry the byte e9 in the path of the upload information request, but a
    // JSON text cannot hold it, so the refusal comes only when the registration body is built.
    const auto result = run(uploadArgs(makeFile("report.txt", 10), "12\xe9"));
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_THAT(result.err, HasSubstr("Error: 添加元数据信息失败: \"cannot send POST " + filesPath() +
                                      ": its body holds a text that is not valid UTF-8\""));
    EXPECT_TRUE(drive.exchangesTo(filesPath(), "POST").empty());
    EXPECT_TRUE(drive.files().empty());
}

// Fixes the order of steps: the token is fetched before the file is opened, so a wrong path still
// costs one request, but no upload information is asked for.
TEST_F(UploadTest, MissingFileStopsAfterTheToken) {
    const std::string path = (dir_ / "no such report.txt").string();
    const auto result = run(uploadArgs(path));
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err.rfind("Error: open " + path + ": No such file or directory\n", 0), 0u) << result.err;
    EXPECT_EQ(requestLines(), (std::vector<std::string>{"POST /v1.0/oauth2/accessToken"}));
}

TEST_F(UploadTest, EmptyParentIsSentAsItIs) {
    const auto result = run(uploadArgs(makeFile("report.txt", 10), ""));
    // The drive refuses an empty folder id; the request went out with it.
    EXPECT_EQ(result.exitStatus, 1);
    const auto info = drive.exchangesTo(filesPath() + "/", "GET");
    ASSERT_EQ(info.size(), 1u);
    // The empty id leaves two slashes in a row. The raw target is checked, since it shows the
    // address as it was sent.
    EXPECT_THAT(info[0].request.target, HasSubstr("/files//uploadInfos?"));
    EXPECT_THAT(result.err, HasSubstr("Error: HTTP 400 InvalidParameter"));
    EXPECT_TRUE(drive.objects().empty());
}

TEST_F(UploadTest, ParentIdIsEncodedInThePath) {
    const std::string parent = "报告 a/b?c%d#e";
    const auto result = run(uploadArgs(makeFile("report.txt", 10), parent));
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const auto info = drive.exchangesTo(filesPath() + "/", "GET");
    ASSERT_EQ(info.size(), 1u);
    const std::string& target = info[0].request.target;
    // Cutting at the first "?" is right only because the one inside the id is sent as %3F.
    // Likewise "/" becomes %2F and "%" becomes %25, so the id stays a single segment and decodes
    // back to the same text.
    EXPECT_EQ(target.substr(0, target.find('?')), filesPath() + "/%E6%8A%A5%E5%91%8A%20a%2Fb%3Fc%25d%23e/uploadInfos");
    ASSERT_EQ(drive.files().size(), 1u);
    // The registration carries the id in JSON, where it must appear without percent-encoding.
    EXPECT_EQ(drive.files()[0]["parentId"], parent);
}

// A storage host given by name takes the bucket as its first label.
TEST_F(UploadTest, StorageHostByName) {
    Script s;
    // Same server and port as before, but reached by name rather than by address, which is what
    // switches the form of the put address.
    s.endPoint = "localhost:" + std::to_string(drive.port());
    drive.setScript(s);
    const auto result = run(uploadArgs(makeFile("report.txt", 1000)));
    ASSERT_EQ(result.exitStatus, 0) << result.out << result.err;
    const auto puts = drive.exchangesTo("/", "PUT");
    ASSERT_EQ(puts.size(), 1u);
    const auto grant = drive.grants().at(0);
    // The bucket has moved from the path into the host, so the path checked next is the object key
    // alone.
    EXPECT_EQ(puts[0].request.header("host"), grant.bucket + ".localhost:" + std::to_string(drive.port()));
    EXPECT_EQ(puts[0].request.path, "/" + grant.objectKey);
    EXPECT_EQ(drive.objects().size(), 1u);
    EXPECT_EQ(drive.files().size(), 1u);
}

// A peer lost or gone silent in the middle: a clear failure, in bounded time,
// and nothing registered.
TEST_F(UploadTest, LostAndSilentPeers) {
    // One case per way a peer can fail; the file size is part of it, because a put can break off
    // midway only if the body is longer than the point where the drive stops.
    struct Case {
        const char* name;
        Script script;
        std::size_t size;
        int status;
        std::string outPrefix;
        std::string errHas;
    };
    Script stallToken, stallPut, dropPut;
    // The two put limits lie below the file sizes of their rows: 100 against 1000, and 64 << 10
    // (65536) against 4 << 20 (4194304).
    stallToken.stallTokenRequest = true;
    stallPut.stallPutAfter = 100;
    dropPut.dropPutAfter = 64 << 10;
    const Case cases[] = {
        {"token never answered", stallToken, 10, 1, "", "获取accesstoken失败，不能为空或获取失败: \"Timeout was reached"},
        {"put never answered", stallPut, 1000, kStorageFailureStatus, "Error2: Timeout was reached", ""},
        {"put connection lost", dropPut, 4 << 20, kStorageFailureStatus, "Error2: ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        drive.setScript(c.script);
        const std::size_t before = drive.exchanges().size();
        // A limit of one second keeps the stalled cases short and far below the 120 seconds after
        // which runNuvra would report the child as timed out.
        const auto result = run(uploadArgs(makeFile("report.txt", c.size)), {"NUVRA_TIMEOUT_SECONDS=1"});
        EXPECT_EQ(result.exitStatus, c.status) << result.out << result.err;
        EXPECT_EQ(result.out.rfind(c.outPrefix, 0), 0u) << result.out;
        EXPECT_THAT(result.err, HasSubstr(c.errHas));
        EXPECT_TRUE(drive.objects().empty());
        // Looks only at the exchanges of this case; none of them may be a registration, as no
        // object was stored.
        for (std::size_t i = before; i < drive.exchanges().size(); ++i) {
            EXPECT_FALSE(drive.exchanges()[i].request.method == "POST" && drive.exchanges()[i].request.path == filesPath());
        }
    }
}

// Callers can keep the key and secret off the command line; an option given
// still wins over the environment.
TEST_F(UploadTest, KeyAndSecretFromTheEnvironment) {
    const auto& a = drive.account();
    const std::string path = makeFile("report.txt", 10);
    const auto fromEnv = run({"upload", "-f", path, "-u", a.unionId, "-p", "123"},
                             {"NUVRA_APP_KEY=" + a.appKey, "NUVRA_APP_SECRET=" + a.appSecret});
    EXPECT_EQ(fromEnv.exitStatus, 0) << fromEnv.err;
    // uploadArgs passes the right key and secret as options, so this succeeds only if they
    // override the wrong ones in the environment.
    const auto optionWins = run(uploadArgs(path), {"NUVRA_APP_KEY=wrong", "NUVRA_APP_SECRET=wrong"});
    EXPECT_EQ(optionWins.exitStatus, 0) << optionWins.err;
    // Mixes the sources: the key comes from the environment and the secret from the option. The
    // drive's refusal shows that each is looked up on its own.
    const auto wrong = run({"upload", "-f", path, "-u", a.unionId, "-p", "123", "-s", "not-the-secret"},
                           {"NUVRA_APP_KEY=" + a.appKey});
    EXPECT_EQ(wrong.exitStatus, 1);
    EXPECT_THAT(wrong.err, HasSubstr("HTTP 400 invalidClientIdOrSecret"));
}

// Where the drive is and whom to trust come from settings that default to
// the real service: https only, the peer always verified.
TEST_F(UploadTest, TransportSettings) {
    const std::string path = makeFile("report.txt", 10);
    const std::string http = "http://127.0.0.1:" + std::to_string(drive.port());
    struct Case {
        const char* name;
        std::vector<std::string> env;
        std::string errHas;
    };
    // Every row sets a space id, since a missing one can stop the program before it contacts the
    // drive. The first leaves out NUVRA_CA_FILE, so the drive's certificate has no known issuer.
    // The expected quotes carry a backslash because the reason is itself printed inside quotes.
    const Case cases[] = {
        {"untrusted peer", {"NUVRA_OPENAPI_ENDPOINT=" + drive.openApiEndpoint(), "NUVRA_SPACE_ID=1"}, "SSL"},
        {"plain http", {"NUVRA_OPENAPI_ENDPOINT=" + http, "NUVRA_CA_FILE=" + drive.caFile(), "NUVRA_SPACE_ID=1"},
         "invalid open-interface address \\\"" + http + "\\\""},
        {"address with a path",
         {"NUVRA_OPENAPI_ENDPOINT=" + drive.openApiEndpoint() + "/x", "NUVRA_CA_FILE=" + drive.caFile(),
          "NUVRA_SPACE_ID=1"},
         "invalid open-interface address"},
    };
    for (const auto& c : cases) {
        // Calls runNuvra directly because run() would add the working endpoint and certificate
        // settings; the check for secrets that run() makes therefore has to be repeated by hand.
        const auto result = runNuvra(uploadArgs(path), c.env);
        expectNoSecrets(result);
        EXPECT_EQ(result.exitStatus, 1) << c.name;
        EXPECT_THAT(result.err, HasSubstr("获取accesstoken失败")) << c.name;
        EXPECT_THAT(result.err, HasSubstr(c.errHas)) << c.name;
    }
    // Checked once after all rows: none of them got as far as receiving a token.
    EXPECT_TRUE(drive.issuedAccessTokens().empty());
}

TEST_F(UploadTest, SpaceIdFromTheDeployment) {
    // NUVRA_BUILT_IN_SPACE_ID is fixed when the tests are compiled. A build that has one does not
    // need the setting, so the missing-id error can be expected only where it is empty.
    if (std::string(NUVRA_BUILT_IN_SPACE_ID).empty()) {
        const auto result = runNuvra(uploadArgs(makeFile("report.txt", 10)),
                                     {"NUVRA_OPENAPI_ENDPOINT=" + drive.openApiEndpoint(), "NUVRA_CA_FILE=" + drive.caFile()});
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_THAT(result.err, HasSubstr("Error: the drive space id is not set"));
        // The missing id is noticed before the token request, so nothing is sent.
        EXPECT_TRUE(drive.exchanges().empty());
    }
    // The environment's space id is the one in the request paths.
    const auto result = run({"get", "-k", drive.account().appKey, "-s", drive.account().appSecret, "-u",
                             drive.account().unionId});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(drive.exchangesTo(filesPath(), "GET").size(), 1u);
}

}  // namespace
}  // namespace kovo::nuvra::test
