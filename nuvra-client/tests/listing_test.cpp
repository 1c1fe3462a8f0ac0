// "get": the paged listing, its printed form and its failures.
#include <gmock/gmock.h>

#include "handler/getfilelist.h"
#include "program.h"

namespace kovo::nuvra::test {
namespace {

using ::testing::HasSubstr;
using ojson = nlohmann::ordered_json;

// Builds the same entries on each call, so a test can call it again for the names it expects.
// Entry 7 has id 1007, name re_robot_07.txt and size 107.
std::vector<ojson> reports(int count) {
    std::vector<ojson> files;
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "re_robot_%02d.txt", i);
        files.push_back({{"fileId", std::to_string(1000 + i)}, {"fileName", name}, {"fileSize", 100 + i}});
    }
    return files;
}

// Returns the first header whose name matches in exact case, or an empty string when there is
// none.
std::string headerValue(const testing::HttpResponse& response, const std::string& name) {
    for (const auto& [n, v] : response.headers) {
        if (n == name) return v;
    }
    return {};
}

class ListingTest : public DriveTest {};

TEST_F(ListingTest, OnePagePrintsExactly) {
    // The file size is 2^53 + 1, which a double cannot hold: passing through floating point would
    // print 9007199254740992. The name and path carry <, & and > to exercise the escaping in the
    // printed form.
    ojson full = {{"thumbnail", "t"},  // out of order on the wire, printed in order
                  {"contentType", "text/plain"},
                  {"createTime", "2024-06-01T08:00:00Z"},
                  {"creator", "u1"},
                  {"fileExtension", "txt"},
                  {"fileId", "42"},
                  {"fileName", "检测 <a&b>.txt"},
                  {"filePath", "/检测 <a&b>.txt"},
                  {"fileSize", 9007199254740993LL},
                  {"fileType", "file"},
                  {"icon", ""},
                  {"modifier", "u2"},
                  {"modifyTime", "2024-06-02T08:00:00Z"},
                  {"parentId", "123"},
                  {"spaceId", "20240601"},
                  {"properties", {{"nested", true}}}};  // not part of an entry: left out
    // The second entry separates absent from empty: its null icon is left out of the output, while
    // the empty icon of the first entry and the size 0 are printed.
    drive.setFiles({full, {{"fileName", "b.txt"}, {"fileSize", 0}, {"icon", nullptr}}});

    auto args = std::vector<std::string>{"get"};
    for (const auto& a : account("123")) args.push_back(a);
    const auto result = run(args);
    ASSERT_EQ(result.exitStatus, 0) << result.err;

    const auto pages = drive.exchangesTo("/v1.0/drive/spaces/", "GET");
    ASSERT_EQ(pages.size(), 1u);
    // The length and the request id belong to this one response, so the expected text takes them
    // from the recorded exchange.
    const auto& response = pages[0].response;
    const std::string expected = R"(pages{{
   "headers": {
      "content-length": ")" + headerValue(response, "content-length") +
                                 R"(",
      "content-type": "application/json;charset=utf-8",
      "x-acs-request-id": ")" + headerValue(response, "x-acs-request-id") +
                                 R"("
   },
   "body": {
      "files": [
         {
            "contentType": "text/plain",
            "createTime": "2024-06-01T08:00:00Z",
            "creator": "u1",
            "fileExtension": "txt",
            "fileId": "42",
            "fileName": "检测 \u003ca\u0026b\u003e.txt",
            "filePath": "/检测 \u003ca\u0026b\u003e.txt",
            "fileSize": 9007199254740993,
            "fileType": "file",
            "icon": "",
            "modifier": "u2",
            "modifyTime": "2024-06-02T08:00:00Z",
            "parentId": "123",
            "spaceId": "20240601",
            "thumbnail": "t"
         },
         {
            "fileName": "b.txt",
            "fileSize": 0
         }
      ]
   }
}}
)";
    EXPECT_EQ(result.out, expected);
    EXPECT_EQ(result.err, "");
    // Reading the output back gives the names with their original characters, so the escaping
    // loses nothing.
    EXPECT_EQ(listedFileNames(result.out), (std::vector<std::string>{"检测 <a&b>.txt", "b.txt"}));
}

TEST_F(ListingTest, ThreePagesFollowTheContinuationTokens) {
    // 45 entries at 20 a page make pages of 20, 20 and 5.
    drive.setFiles(reports(45));
    auto args = std::vector<std::string>{"get"};
    for (const auto& a : account("123")) args.push_back(a);
    // A surplus argument must change neither the requests nor the exit status.
    args.push_back("ignored-positional");
    const auto result = run(args);
    ASSERT_EQ(result.exitStatus, 0) << result.err;

    const auto pages = drive.exchangesTo("/v1.0/drive/spaces/" + drive.account().spaceId + "/files", "GET");
    ASSERT_EQ(pages.size(), 3u);
    // Starts empty because the first request has no earlier page to continue from.
    std::string previousToken;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const auto& q = pages[i].request;
        EXPECT_EQ(q.queryValue("unionId"), drive.account().unionId);
        EXPECT_EQ(q.queryValue("parentId"), "123");
        EXPECT_EQ(q.queryValue("maxResults"), "20");
        EXPECT_EQ(q.queryValue("orderType"), "createTimeAsc");
        EXPECT_EQ(q.queryValue("nextToken"), previousToken) << "page " << i;
        EXPECT_FALSE(q.header("x-acs-dingtalk-access-token").empty());
        // Taken from the recorded response and compared with the next request, which ties each
        // page to the one before. A missing token reads as empty.
        previousToken = nlohmann::json::parse(pages[i].response.body).value("nextToken", "");
    }
    // The last response carried no token, so the listing stopped because it was complete.
    EXPECT_EQ(previousToken, "");

    // One line end, at the end; the pages between one pair of braces.
    EXPECT_EQ(result.out.rfind("pages{{", 0), 0u);
    EXPECT_EQ(result.out.substr(result.out.size() - 3), "}}\n");
    std::vector<std::string> names;
    for (const auto& f : reports(45)) names.push_back(f["fileName"]);
    // Comparing the full list shows that no entry is lost, repeated or reordered where pages meet.
    EXPECT_EQ(listedFileNames(result.out), names);
    std::size_t separators = 0;
    // Counts the joints between pages; three pages have two.
    for (auto at = result.out.find("\n}, {\n"); at != std::string::npos; at = result.out.find("\n}, {\n", at + 1)) {
        ++separators;
    }
    EXPECT_EQ(separators, 2u);
}

TEST_F(ListingTest, UnwritableOutputFails) {
    drive.setFiles(reports(3));
    auto args = std::vector<std::string>{"get"};
    for (const auto& a : account("123")) args.push_back(a);
    // Output goes to /dev/full, a Linux device that refuses each write with "no space left". The
    // drive answers normally, so the failure comes from writing alone and still has to reach the
    // exit status.
    const auto result = runNuvra(args, driveEnv(), "/dev/full");
    EXPECT_EQ(result.exitStatus, 1) << result.err;
    EXPECT_THAT(result.err, HasSubstr("Error: 获取文件列表失败"));
    expectNoSecrets(result);
}

TEST_F(ListingTest, EmptyParentAsksForTheRoot) {
    // An empty parent is sent as "0"; any other value goes through as given.
    const std::pair<std::string, std::string> cases[] = {{"", "0"}, {"123", "123"}};
    for (const auto& [given, sent] : cases) {
        // The drive's record grows over both rounds, so the new request is found by comparing with
        // the count before the run.
        const std::size_t before = drive.exchangesTo("/v1.0/drive/", "GET").size();
        auto args = std::vector<std::string>{"get"};
        for (const auto& a : account(given)) args.push_back(a);
        const auto result = run(args);
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        const auto pages = drive.exchangesTo("/v1.0/drive/", "GET");
        ASSERT_EQ(pages.size(), before + 1);
        EXPECT_EQ(pages.back().request.queryValue("parentId"), sent) << "given " << given;
    }
}

// One scripted failure of the drive and what the user sees of it. Standard output is compared as a
// whole, standard error by a fragment.
struct ListingFailure {
    const char* name;
    testing::FakeDrive::Script script;
    std::string out;     // the whole of standard output
    std::string errHas;  // standard error contains
};

void PrintTo(const ListingFailure& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds just the parameter; TestWithParam would bring in a second testing::Test
// base next to the one from DriveTest.
class ListingFailureTest : public DriveTest, public ::testing::WithParamInterface<ListingFailure> {};

TEST_P(ListingFailureTest, ReportsAndPrintsNoListing) {
    // More than one page of entries, so that there is a second page that can fail.
    drive.setFiles(reports(45));
    drive.setScript(GetParam().script);
    auto args = std::vector<std::string>{"get"};
    for (const auto& a : account("0")) args.push_back(a);
    const auto result = run(args);
    EXPECT_EQ(result.exitStatus, 1);
    // In the second-page case the entries of the first page have already arrived, and still none
    // of them may be printed.
    EXPECT_EQ(result.out, GetParam().out);
    EXPECT_EQ(result.err.rfind("Error: ", 0), 0u) << result.err;
    EXPECT_THAT(result.err, HasSubstr(GetParam().errHas));
    EXPECT_THAT(result.err, HasSubstr("Usage: nuvra-client get"));
}

testing::FakeDrive::Script tokenRefused() {
    testing::FakeDrive::Script s;
    s.tokenUnauthorized = true;
    return s;
}
testing::FakeDrive::Script secondPageFails() {
    testing::FakeDrive::Script s;
    s.failListingPage = 1;
    return s;
}

// The third value is the full standard output. A refused token leaves it empty, while a failed
// page puts the quoted error there and a general message on standard error.
INSTANTIATE_TEST_SUITE_P(
    Nuvra, ListingFailureTest,
    ::testing::Values(
        ListingFailure{"TokenRefused", tokenRefused(), "",
                       "获取accesstoken失败，不能为空或获取失败: \"HTTP 401 Unauthorized: scripted: token refused\""},
        ListingFailure{"SecondPageFails", secondPageFails(),
                       "\"HTTP 500 InternalError: scripted: listing page failed\"\n", "获取文件列表失败"}),
    [](const auto& info) { return info.param.name; });

TEST_F(ListingTest, EndlessContinuationStopsAtThePageLimit) {
    testing::FakeDrive::Script s;
    // Without a limit in the program this run would not end, since the drive offers another token
    // after each page.
    s.endlessListing = true;
    drive.setScript(s);
    auto args = std::vector<std::string>{"get"};
    for (const auto& a : account("0")) args.push_back(a);
    const auto result = run(args);
    EXPECT_EQ(result.exitStatus, 1);
    // Built from the constant, so the test follows a change of the limit.
    EXPECT_EQ(result.out, "\"listing stopped after " + std::to_string(getfilelist::kMaxPages) +
                              " pages: the drive keeps handing out a nextToken\"\n");
    EXPECT_THAT(result.err, HasSubstr("Error: 获取文件列表失败"));
    // Exactly the limit: the last allowed page is still requested, and no request follows it.
    EXPECT_EQ(drive.exchangesTo("/v1.0/drive/", "GET").size(), static_cast<std::size_t>(getfilelist::kMaxPages));
}

}  // namespace
}  // namespace kovo::nuvra::test
