// Request texts, reply checks, error-code mapping and request ids, without a
// connection.

#include <cmath>
#include <functional>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "jsonrpc/client.h"
#include "rpc/default_value.h"
#include "rpc/json_rpc_client.h"
#include "rpc/request_id.h"

namespace {

using jsonrpccxx::json;
using jsonrpccxx::JsonRpcClient;
using jsonrpccxx::JsonRpcException;

// Fixed, so that a request text can be compared byte for byte. It has the shape wellFormedId()
// asks for: 18 characters with hyphens at index 8 and 13.
const std::string kId = "abcdefgh-ijkl-mnop";

TEST(JsonRpcRequest, GoldenTexts)
{
    struct Case
    {
        const char *what;
        jsonrpccxx::named_parameter params;
        std::string text;
    };
    // Filled in the order speed, pose, acc, while the expected text has acc, pose, speed. The
    // integer 2 is written without a fraction and the double 1.0 keeps one, so the value's type in
    // the map shows in the text.
    jsonrpccxx::named_parameter inserted;
    inserted["speed"] = 1.0;
    inserted["pose"] = json::array({1.0, 2.5, 0.0, 0.0, 0.0, -3.0});
    inserted["acc"] = 2;
    // The UTF-8 case joins three literals: a raw string does not process \x escapes, so the two
    // bytes c3 a9 need an ordinary literal between the raw parts. The raw parts hold the escapes
    // as the reader of the request sees them, for example a backslash and an n for the line feed.
    const std::vector<Case> cases = {
        {"no params member without parameters", {}, R"({"id":"abcdefgh-ijkl-mnop","jsonrpc":"2.0","method":"m"})"},
        {"params sorted by name whatever the insertion order", inserted,
         R"({"id":"abcdefgh-ijkl-mnop","jsonrpc":"2.0","method":"m","params":{"acc":2,"pose":[1.0,2.5,0.0,0.0,0.0,-3.0],"speed":1.0}})"},
        {"nested objects sorted too", {{"rec", json{{"z", 1}, {"a", true}}}},
         R"({"id":"abcdefgh-ijkl-mnop","jsonrpc":"2.0","method":"m","params":{"rec":{"a":true,"z":1}}})"},
        {"UTF-8 unchanged, quote, backslash and control characters escaped", {{"s", "\xc3\xa9\"\\\n\x01"}},
         R"({"id":"abcdefgh-ijkl-mnop","jsonrpc":"2.0","method":"m","params":{"s":")"
         "\xc3\xa9"
         R"(\"\\\n\u0001"}})"},
        {"non-finite doubles as null, whole doubles keep a fraction", {{"a", NAN}, {"b", 1.0}, {"c", 0.1}},
         R"({"id":"abcdefgh-ijkl-mnop","jsonrpc":"2.0","method":"m","params":{"a":null,"b":1.0,"c":0.1}})"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(JsonRpcClient::BuildRequest(kId, "m", c.params), c.text) << c.what;
    }
}

TEST(JsonRpcRequest, InvalidUtf8CannotBeWritten)
{
    // The bytes ff and fe occur nowhere in valid UTF-8. The library's error passes through
    // BuildRequest to the caller, so no damaged text is returned.
    EXPECT_THROW(JsonRpcClient::BuildRequest(kId, "m", {{"s", "\xff\xfe"}}), json::type_error);
}

// The request text is the JSON library's compact dump of the request object,
// byte for byte, and fails as that dump fails, whatever the id, method and
// keys hold.
TEST(JsonRpcRequest, TextIsTheDumpOfTheRequestObject)
{
    // Builds the expected text the slow way, through a json object, whose keys the library keeps
    // sorted. The params member is left out when there are no parameters, the same rule as in the
    // golden texts.
    const auto reference = [](const std::string &id, const std::string &method,
                              const jsonrpccxx::named_parameter &params) {
        json request = {{"id", id}, {"jsonrpc", "2.0"}, {"method", method}};
        if (!params.empty()) {
            request["params"] = json(params);
        }
        return request.dump();
    };
    // Turns a returned text or a thrown exception into one string, so that a single comparison
    // covers both. A failure therefore has to match in its message too, which names the offending
    // byte.
    const auto outcome = [](const std::function<std::string()> &write) {
        try {
            return write();
        } catch (const std::exception &e) {
            return std::string("threw: ") + e.what();
        }
    };
    // Covers the empty text, characters with short escapes, control characters, two-byte and
    // three-byte UTF-8, a byte that is never valid, a lead byte cut off at the end, and a slash,
    // which needs no escape.
    const std::vector<std::string> texts = {"", "plain", "q\"uote", "back\\slash", "line\nfeed", "\x01\x1f\x7f",
                                            "\xc3\xa9\xe2\x84\x83", "bad \xff here", "cut \xc3", "/slash"};
    for (const auto &text : texts) {
        // Puts the text in one place at a time, so that a mismatch points at the id (0), the
        // method (1), a key and an array element (2), or a value and a nested key (3). Cases 0 and
        // 1 leave the parameters empty and so cover the short form as well.
        for (const int where : {0, 1, 2, 3}) {
            const std::string id = where == 0 ? text : kId;
            const std::string method = where == 1 ? text : "rob1.M.op";
            jsonrpccxx::named_parameter params;
            if (where == 2) {
                params[text] = 1;
                params["z"] = json::array({text});
            } else if (where == 3) {
                params["a"] = text;
                params["b"] = json{{text, text}};
            }
            // Some texts are not valid UTF-8, and a plain dump would throw here, outside
            // outcome(). The replace handler avoids that, and the ASCII-only output keeps the
            // trace readable.
            SCOPED_TRACE(std::to_string(where) + " " + json(text).dump(-1, ' ', true, json::error_handler_t::replace));
            EXPECT_EQ(outcome([&] { return JsonRpcClient::BuildRequest(id, method, params); }),
                      outcome([&] { return reference(id, method, params); }));
        }
    }
}

TEST(JsonRpcReply, Checks)
{
    // Expected for an error object whose code or message breaks the rule. By the table a code of
    // -5.0 is refused like 5 or "-5": it must be a negative integer, not merely a negative number.
    const std::string badError =
        "invalid error response: \"code\" (negative number) and \"message\" (string) are required";
    const std::string badReply = "invalid server response: neither \"result\" nor \"error\" fields found";
    struct Case
    {
        std::string reply;
        json result;       // when no error is expected
        int code;          // 0: success expected
        // The text reads "code: message", followed by ", data: " and the compact dump when the
        // error has a data member, even a null one.
        std::string what;  // the exception's text, or its start when `prefixOnly`
        // Set for parse errors whose remaining text is the JSON library's own account of the
        // position and the token.
        bool prefixOnly = false;
    };
    // The reply and its error are levels 1 and 2; the data adds the rest.
    const auto nestedData = [](int levels) { return std::string(levels - 2, '[') + std::string(levels - 2, ']'); };
    // The data is pasted in unquoted and must be JSON text itself. With nestedData(64) it has 62
    // brackets, which together with the reply and its error make the 64 levels still accepted;
    // nestedData(65) is the first refused.
    const auto withData = [](const std::string &data) {
        return R"({"id":"x","error":{"code":-1,"message":"M","data":)" + data + "}}";
    };
    // The rows also fix which member wins: an error object is thrown even beside a result, while
    // an error of null or 7 is ignored when a result is there. An id must be present but may be
    // null, and without it a result is not accepted.
    const std::vector<Case> cases = {
        {withData(nestedData(64)), nullptr, -1, "-1: M, data: " + nestedData(64)},
        {withData(nestedData(65)), nullptr, -32700,
         "-32700: invalid JSON response from server: [json.exception.parse_error.101] parse error: nesting deeper "
         "than 64 levels"},
        // Deep enough to overflow the stack when the data is copied into the error.
        {withData(nestedData(1000000)), nullptr, -32700,
         "-32700: invalid JSON response from server: [json.exception.parse_error.101] parse error: nesting deeper "
         "than 64 levels"},
        {R"({"id":"x","result":5})", 5, 0, ""},
        {R"({"id":"x","result":null})", nullptr, 0, ""},
        {R"({"id":null,"result":[1,2]} )", json::array({1, 2}), 0, ""},
        {R"({"id":"x","result":1,"error":null})", 1, 0, ""},
        {R"({"id":"x","result":1,"error":7})", 1, 0, ""},
        {R"({"id":"x","result":1,"error":{"code":-32601,"message":"M"}})", nullptr, -32601, "-32601: M"},
        {R"({"id":"x","error":{"code":-32000,"message":"M","data":null}})", nullptr, -32000, "-32000: M, data: null"},
        {R"({"id":"x","error":{"code":-1,"message":"M","data":{"b":[1]}}})", nullptr, -1, R"(-1: M, data: {"b":[1]})"},
        {R"({"id":"x","error":{"code":5,"message":"M"}})", nullptr, -32603, "-32603: " + badError},
        {R"({"id":"x","error":{"code":-5.0,"message":"M"}})", nullptr, -32603, "-32603: " + badError},
        {R"({"id":"x","error":{"code":"-5","message":"M"}})", nullptr, -32603, "-32603: " + badError},
        {R"({"id":"x","error":{"code":-5}})", nullptr, -32603, "-32603: " + badError},
        {R"({"id":"x","error":{"code":-5,"message":3}})", nullptr, -32603, "-32603: " + badError},
        {R"({"id":"x","error":"boom"})", nullptr, -32603, "-32603: boom"},
        {"[]", nullptr, -32603, "-32603: " + badReply},
        {"7", nullptr, -32603, "-32603: " + badReply},
        {"null", nullptr, -32603, "-32603: " + badReply},
        {R"({"result":1})", nullptr, -32603, "-32603: " + badReply},
        {R"({"id":"x"})", nullptr, -32603, "-32603: " + badReply},
        {R"({"id":"x","res)", nullptr, -32700, "-32700: invalid JSON response from server: ", true},
        {R"({"id":"x","result":1} x)", nullptr, -32700, "-32700: invalid JSON response from server: ", true},
        {R"(/*c*/{"id":"x","result":1})", nullptr, -32700, "-32700: invalid JSON response from server: ", true},
    };
    for (const auto &c : cases) {
        // Cut short because the reply with a million levels is about two million characters long.
        SCOPED_TRACE(c.reply.substr(0, 200));
        if (c.code == 0) {
            EXPECT_EQ(JsonRpcClient::CheckReply(c.reply), c.result);
            continue;
        }
        try {
            JsonRpcClient::CheckReply(c.reply);
            ADD_FAILURE() << "no exception";
        } catch (const JsonRpcException &e) {
            EXPECT_EQ(e.Code(), c.code);
            if (c.prefixOnly) {
                // Compares strings of equal length instead of testing a condition, so that a
                // failure prints both texts.
                EXPECT_EQ(std::string(e.what()).substr(0, c.what.size()), c.what);
            } else {
                EXPECT_EQ(std::string(e.what()), c.what);
            }
        }
    }
}

TEST(JsonRpcReply, ErrorCodesMapToSdkCodes)
{
    // The four codes from -32600 to -32603 and the parse error -32700 have SDK codes of their own.
    // The others here share -13, whether inside the server range (-32000 to -32099) or outside it,
    // as -32100 and -1 are.
    const std::vector<std::pair<int, int>> cases = {
        {-32600, -9},  {-32601, -10}, {-32602, -11}, {-32603, -12}, {-32000, -13},
        {-32099, -13}, {-32050, -13}, {-32700, -14}, {-32100, -13}, {-1, -13},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(kovo::jsonrpc_client::sdkCodeOf(c.first), c.second) << c.first;
    }
}

bool wellFormedId(const std::string &id)
{
    // The length is tested first, since the indexes 8 and 13 and the loop's skipped positions rely
    // on it.
    if (id.size() != 18 || id[8] != '-' || id[13] != '-') {
        return false;
    }
    for (size_t i = 0; i < id.size(); ++i) {
        // The cast matters because std::isalnum is undefined for a negative char.
        if (i != 8 && i != 13 && !std::isalnum(static_cast<unsigned char>(id[i]))) {
            return false;
        }
    }
    return true;
}

// Values built in a program rather than parsed: whole numbers that are kept
// signed, also where they are not negative, meet the same range test.
TEST(JsonRpcResult, SignedWholeNumbersMeetTheRangeOfTheType)
{
    // The sample only supplies the type. An int64 put into json stays a signed number, whereas the
    // parser stores a non-negative one as unsigned. Only out_of_range counts as a refusal; another
    // exception would fail the test.
    const auto reads = [](auto sample, std::int64_t number) {
        try {
            jsonrpccxx::readResult<decltype(sample)>(json(number));
            return true;
        } catch (const json::out_of_range &) {
            return false;
        }
    };
    // Pairs the largest value of a type with the next one: 2147483647 fits an int and 2147483648
    // does not. For uint64 the largest int64 is as far as this helper can go.
    EXPECT_TRUE(reads(int(), 2147483647));
    EXPECT_FALSE(reads(int(), 2147483648));
    EXPECT_TRUE(reads(0u, 0));
    EXPECT_TRUE(reads(0u, 4294967295));
    EXPECT_FALSE(reads(0u, 4294967296));
    EXPECT_FALSE(reads(0u, -1));
    EXPECT_TRUE(reads(std::uint64_t(), 9223372036854775807));
}

TEST(RequestId, WellFormedAndDistinctAcrossThreads)
{
    constexpr int kThreads = 4;
    constexpr int kEach = 2000;
    // Sized before the threads start, so that a thread appends only to its own list and no lock is
    // needed. The lists are read after the joins.
    std::vector<std::vector<std::string>> ids(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&ids, t] {
            for (int i = 0; i < kEach; ++i) {
                ids[t].push_back(kovo::jsonrpc_client::makeRequestId());
            }
        });
    }
    for (auto &thread : threads) {
        thread.join();
    }
    std::set<std::string> distinct;
    std::set<char> seen;
    for (const auto &list : ids) {
        for (const auto &id : list) {
            ASSERT_TRUE(wellFormedId(id)) << id;
            distinct.insert(id);
            seen.insert(id.begin(), id.end());
        }
    }
    // A set drops duplicates, so 4 * 2000 = 8000 entries mean that no id came twice.
    EXPECT_EQ(distinct.size(), size_t(kThreads * kEach));
    // The 8000 ids hold 16 characters each besides the hyphens, 128000 in total, so with an even
    // draw a character of the alphabet is practically certain to turn up.
    EXPECT_EQ(seen.size(), size_t(63));  // the 62 characters of the alphabet and "-"
}

TEST(MockValue, ShapesOfTheIrregularTypes)
{
    using namespace kovo::jsonrpc_client;
    // The quotes are part of the value, which is five characters long. The vectors repeat their
    // element's default six times, and the map has one entry made of the defaults of its key and
    // value types.
    EXPECT_EQ(defaultValue<std::string>(), "\"str\"");
    EXPECT_TRUE(defaultValue<bool>());
    EXPECT_EQ(defaultValue<std::vector<std::string>>(), std::vector<std::string>(6, "\"str\""));
    const auto map = defaultValue<std::unordered_map<std::string, std::vector<double>>>();
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.at("\"str\""), std::vector<double>(6, 0.0));
}

}  // namespace
