// Typed calls over the link against the fake controller: the request on the
// wire, the reply checks and code mapping, result conversion, exception-free
// mode and the thread's last error.

#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "connector_asio/connector_asio.h"
#include "proxies/mock_values.h"  // the tuple sample
#include "rpc/json_rpc_client.h"
#include "rpc/request_id.h"
#include "rpc_service.h"
#include "zorv_sdk/common/zorv_exception.h"
#include "zorv_test_support.h"

namespace {

using fake_controller::RpcReply;
using fake_controller::RpcService;
using kovo::common_interface::ZorvException;
using kovo::jsonrpc_client::JsonRpcClient;
using kovo::jsonrpc_client::makeRequestId;
using nlohmann::json;
using namespace zorv_test;

class TypedCall : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before connecting, so that the handler is already in place for whatever the connect
        // logs.
        link.setLogHandler(capture.handler());
        // Room for a busy machine: replies that come are waited for.
        link.setRequestTimeout(5000);
        // A fatal failure here makes the framework skip the test body, so no test runs on a link
        // that did not connect.
        ASSERT_EQ(link.connect("127.0.0.1", service.port()), 0);
        link.forceLogined(true);
    }

    // Runs a call that must fail; returns the exception.
    ZorvException failure(const std::function<void()> &call)
    {
        // Only ZorvException is caught. An exception of another type leaves the helper and fails
        // the test in the framework.
        try {
            call();
        } catch (const ZorvException &e) {
            return e;
        }
        // ASSERT_* and FAIL cannot be used in a function that returns a value, so the failure is
        // recorded and a code of 0 with an empty text is returned; the caller's own checks then
        // run on that.
        ADD_FAILURE() << "no exception";
        return ZorvException(0, "");
    }

    // Members are destroyed in reverse order: the client goes before the link it was built on, and
    // the link before the service it talks to and the capture its log handler came from. Keep this
    // order when adding members.
    LogCapture capture;
    RpcService service;
    kovo::zorv_sdk::ConnectorAsio link;
    JsonRpcClient client{link, jsonrpccxx::version::v2};
};

TEST_F(TypedCall, RequestOnTheWire)
{
    service.on("m", RpcReply::withResult(0));
    const std::string id = makeRequestId();
    jsonrpccxx::named_parameter params;
    params["speed"] = 0.5;
    params["pose"] = std::vector<double>{0.1, 0, 0, 0, 0, 1};
    params["acc"] = 1.0;
    client.call<int>(id, "m", params);
    client.call<int>(id, "m", {});
    const auto received = service.received();
    ASSERT_EQ(received.size(), 2u);
    // The expected text has its keys sorted, not in the order they were set: "acc" comes before
    // "speed" although it was added last. The zeros of the pose read 0.0 because the vector holds
    // doubles.
    EXPECT_EQ(received[0], R"({"id":")" + id +
                               R"(","jsonrpc":"2.0","method":"m","params":{"acc":1.0,"pose":[0.1,0.0,0.0,0.0,0.0,1.0],"speed":0.5}})");
    // Empty parameters leave the "params" field out altogether; it is not sent as {} or null.
    EXPECT_EQ(received[1], R"({"id":")" + id + R"(","jsonrpc":"2.0","method":"m"})");
}

// A message is the method name, a dash, the JSON-RPC code and the text. With method "m" and code
// -32600 this gives "m--32600: Bad", where the second dash is the minus sign.
TEST_F(TypedCall, FailuresMapToSdkCodesAndMessages)
{
    // Malformed replies are reported as -32603, which is why their rows expect the same SDK code,
    // -12, as a genuine -32603 from the controller.
    const std::string badError =
        "-32603: invalid error response: \"code\" (negative number) and \"message\" (string) are required";
    const std::string badReply = "-32603: invalid server response: neither \"result\" nor \"error\" fields found";
    struct Case
    {
        RpcReply reply;
        int code;
        std::string message;  // the start of the message
    };
    // -32100 lies just outside the server range of -32000 to -32099 and still maps to -13. Error
    // data is appended whenever the field is present, even as null. An error given as a plain
    // string is taken as the message of a -32603, and an error wins over a result beside it.
    // Without an "id" an error is still accepted, but a lone result is not. The last row nests 65
    // levels: the reply, its error and 63 arrays.
    const std::vector<Case> cases = {
        {RpcReply::withError(-32600, "Bad"), -9, "m--32600: Bad"},
        {RpcReply::withError(-32601, "Bad"), -10, "m--32601: Bad"},
        {RpcReply::withError(-32602, "Bad"), -11, "m--32602: Bad"},
        {RpcReply::withError(-32603, "Bad"), -12, "m--32603: Bad"},
        {RpcReply::withError(-32000, "Bad"), -13, "m--32000: Bad"},
        {RpcReply::withError(-32099, "Bad"), -13, "m--32099: Bad"},
        {RpcReply::withError(-32700, "Bad"), -14, "m--32700: Bad"},
        {RpcReply::withError(-32100, "Bad"), -13, "m--32100: Bad"},
        {RpcReply::withError(-32000, "Bad", nullptr), -13, "m--32000: Bad, data: null"},
        {RpcReply::withError(-32000, "Bad", json{{"k", 1}}), -13, R"(m--32000: Bad, data: {"k":1})"},
        // Replies without "id" are taken by the link and checked here.
        {RpcReply::rawText(R"({"error":{"code":5,"message":"x"}})"), -12, "m-" + badError},
        {RpcReply::rawText(R"({"error":{"code":-5.0,"message":"x"}})"), -12, "m-" + badError},
        {RpcReply::rawText(R"({"error":{"code":"-5","message":"x"}})"), -12, "m-" + badError},
        {RpcReply::rawText(R"({"error":"boom"})"), -12, "m--32603: boom"},
        {RpcReply::rawText(R"({"result":1,"error":{"code":-32602,"message":"P"}})"), -11, "m--32602: P"},
        {RpcReply::rawText("[]"), -12, "m-" + badReply},
        {RpcReply::rawText("7"), -12, "m-" + badReply},
        {RpcReply::rawText(R"({"result":1})"), -12, "m-" + badReply},
        // A reply that is not JSON fails the link's id check.
        {RpcReply::rawText(R"({"id":"a","res)"), -14, "m-[json.exception.parse_error"},
        // So does one nested deeper than 64 levels (reply, error, data).
        {RpcReply::rawText(R"({"error":{"code":-1,"message":"M","data":)" + std::string(63, '[') +
                           std::string(63, ']') + "}}"),
         -14, "m-[json.exception.parse_error.101] parse error: nesting deeper than 64 levels"},
    };
    for (const auto &c : cases) {
        // One reply is queued per call, so each row meets its own answer and leaves nothing behind
        // for the next.
        service.once("m", c.reply);
        const ZorvException e = failure([&] { client.call<int>(makeRequestId(), "m", {}); });
        EXPECT_EQ(e.code(), c.code) << c.message;
        EXPECT_TRUE(startsWith(e.what(), c.message)) << e.what();
        // The stored last error must agree with the code of the exception just caught.
        EXPECT_EQ(JsonRpcClient::errorCode(), c.code) << c.message;
    }
    // The link is still usable after every one of them.
    service.once("m", RpcReply::withResult(3));
    EXPECT_EQ(client.call<int>(makeRequestId(), "m", {}), 3);
}

TEST_F(TypedCall, ResultConversions)
{
    using Call = std::function<std::string()>;
    // The sample only carries the result type; its value is never used. So as(int()) and as(0u)
    // differ in type alone, and each row can hold its typed call behind the same Call signature.
    auto as = [this](auto sample) {
        return Call([this, sample] {
            using T = decltype(sample);
            // The converted value goes back to JSON so that results of all types compare as text.
            // A float widens to double on the way, hence the long digits expected for 3.4e38.
            return json(client.call<T>(makeRequestId(), "m", {})).dump();
        });
    };
    struct Case
    {
        json result;
        Call call;
        std::string expected;  // compact JSON of the converted value, or "-14"
    };
    using Tuple = std::tuple<std::vector<double>, int>;
    // Range is judged after the fraction is cut: 2147483647.9 still fits an int and -0.9 becomes
    // 0u, but 2147483648.0 and -1.0 fail. Booleans convert to int, unsigned and float, yet not to
    // double or uint64_t. One bad element fails a whole vector; a tuple ignores extra elements but
    // not missing ones. The char rows count on a signed char. json::array keeps a list an array,
    // while json{{"k", {1, 2}}} becomes an object because its only element is a pair that starts
    // with a string.
    const std::vector<Case> cases = {
        {true, as(int()), "1"},
        {2.7, as(int()), "2"},
        {-2.7, as(short()), "-2"},
        {nullptr, as(int()), "-14"},
        {"5", as(int()), "-14"},
        {true, as(double()), "-14"},
        {true, as(uint64_t()), "-14"},
        {json::array({1, 2.5}), as(std::vector<double>()), "[1.0,2.5]"},
        {json::array({1, "x"}), as(std::vector<double>()), "-14"},
        {5, as(std::string()), "-14"},
        {json::array({json::array({1.0}), 3, "extra"}), as(Tuple()), "[[1.0],3]"},
        {json::array({json::array({1.0})}), as(Tuple()), "-14"},
        {json{{"k", {1, 2}}}, as(std::unordered_map<std::string, std::vector<double>>()), R"({"k":[1.0,2.0]})"},
        // A number that fits the type is read (a fraction cut toward zero);
        // one beyond either end of its range cannot be read as it.
        {4294967297u, as(int()), "-14"},
        {-1e300, as(int()), "-14"},
        {2147483647, as(int()), "2147483647"},
        {2147483648u, as(int()), "-14"},
        {-2147483648LL, as(int()), "-2147483648"},
        {-2147483649LL, as(int()), "-14"},
        {2147483647.9, as(int()), "2147483647"},
        {2147483648.0, as(int()), "-14"},
        {-2147483648.9, as(int()), "-2147483648"},
        {-2147483649.0, as(int()), "-14"},
        {32767, as(short()), "32767"},
        {32768, as(short()), "-14"},
        {-32768.5, as(short()), "-32768"},
        {-32769, as(short()), "-14"},
        {4294967295u, as(0u), "4294967295"},
        {4294967296u, as(0u), "-14"},
        {-0.9, as(0u), "0"},
        {-1, as(0u), "-14"},
        {-1.0, as(0u), "-14"},
        {true, as(0u), "1"},
        {18446744073709551615u, as(uint64_t()), "18446744073709551615"},
        {18446744073709551615.0, as(uint64_t()), "-14"},  // 2^64 as a double
        {-1, as(uint64_t()), "-14"},
        {-0.5, as(uint64_t()), "0"},
        {3.4e38, as(float()), "3.3999999521443642e+38"},
        {3.4028234663852886e38, as(float()), "3.4028234663852886e+38"},  // the largest float
        {-3.5e38, as(float()), "-14"},
        {1e39, as(float()), "-14"},
        {false, as(float()), "0.0"},
        {json::array({1, 2.9, -3}), as(std::vector<int>()), "[1,2,-3]"},
        {json::array({1, 4294967296u}), as(std::vector<int>()), "-14"},
        {json::array({1, "x"}), as(std::vector<int>()), "-14"},
        {json::array({127, -128}), as(std::vector<char>()), "[127,-128]"},
        {json::array({128}), as(std::vector<char>()), "-14"},
        {json::array({1e39}), as(std::vector<float>()), "-14"},
        {json::array({json::array({1.0}), 1e10}), as(Tuple()), "-14"},
        {json::array({json::array({1.0}), 2.5}), as(Tuple()), "[[1.0],2]"},
        {json::array({5, 6, "r"}), as(std::tuple<int, int, std::string>()), R"([5,6,"r"])"},
        {json::array({5, 1e10, "r"}), as(std::tuple<int, int, std::string>()), "-14"},
    };
    for (const auto &c : cases) {
        service.once("m", RpcReply::withResult(c.result));
        std::string got;
        try {
            got = c.call();
        } catch (const ZorvException &e) {
            // A failed row yields its code as text, so one comparison below serves both successes
            // and failures.
            got = std::to_string(e.code());
            EXPECT_TRUE(startsWith(e.what(), "m-[json.exception.")) << e.what();
        }
        EXPECT_EQ(got, c.expected) << c.result.dump();
    }
    // The failure of a number out of range names the number and the range.
    const std::vector<std::pair<json, Call>> outOfRange = {{4294967297u, as(int())}, {1e39, as(float())}};
    const std::vector<std::string> texts = {
        "m-[json.exception.out_of_range.406] number overflow: 4294967297 is outside -2147483648 to 2147483647",
        "m-[json.exception.out_of_range.406] number overflow: 1e+39 is outside -3.40282347e+38 to 3.40282347e+38"};
    for (size_t i = 0; i < outOfRange.size(); ++i) {
        service.once("m", RpcReply::withResult(outOfRange[i].first));
        // The temporary exception lives until the comparison is done, so the pointer from what()
        // stays valid, and the std::string on the other side makes it compare contents.
        EXPECT_EQ(failure([&] { outOfRange[i].second(); }).what(), texts[i]);
    }
}

TEST_F(TypedCall, InvalidUtf8ParameterFailsBeforeSending)
{
    // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 cannot continue one, so the request cannot be
    // turned into text. No reply is queued, as the service must receive nothing.
    const ZorvException e = failure([&] { client.call<int>(makeRequestId(), "m", {{"s", "\xc3\x28"}}); });
    EXPECT_EQ(e.code(), -14);
    EXPECT_TRUE(startsWith(e.what(), "m-[json.exception.type_error.316]")) << e.what();
    EXPECT_TRUE(service.received().empty());
}

TEST_F(TypedCall, LinkFailurePassesWithoutPrefix)
{
    service.once("m", RpcReply::noReply());
    // Shortened so that the missing reply costs 100 ms and not the five seconds of SetUp. The link
    // belongs to this test alone, so the value need not be restored.
    link.setRequestTimeout(100);
    const ZorvException e = failure([&] { client.call<int>(makeRequestId(), "m", {}); });
    // The link's own code and text arrive unchanged: there is no "m-" in front, unlike the
    // failures found in a reply.
    EXPECT_EQ(e.code(), -6);
    EXPECT_TRUE(startsWith(e.what(), "RPC request timeout. request: {")) << e.what();
    EXPECT_EQ(JsonRpcClient::errorCode(), -6);
}

TEST_F(TypedCall, ExceptionFreeModeReturnsMockValues)
{
    client.setExceptionFree(true);
    // Stands for the three calls below, each of which fails and returns the mock value of its
    // type: true, 0 and six zeros.
    service.on("m", RpcReply::withError(-32601, "Method not found"));
    EXPECT_TRUE(client.call<bool>(makeRequestId(), "m", {}));
    EXPECT_EQ(client.call<int>(makeRequestId(), "m", {}), 0);
    EXPECT_EQ(client.call<std::vector<double>>(makeRequestId(), "m", {}), std::vector<double>(6, 0.0));
    // The code is stored even though nothing was thrown; in this mode it is how a caller tells a
    // mock 0 from a real one.
    EXPECT_EQ(JsonRpcClient::errorCode(), -10);

    // Success leaves the last error as it was; a link failure is stored too.
    service.on("m", RpcReply::withResult(7));
    EXPECT_EQ(client.call<int>(makeRequestId(), "m", {}), 7);
    EXPECT_EQ(JsonRpcClient::errorCode(), -10);
    // Takes precedence over the standing reply of 7 for one call, so the 0 below can only be the
    // mock value.
    service.once("m", RpcReply::noReply());
    link.setRequestTimeout(100);
    EXPECT_EQ(client.call<int>(makeRequestId(), "m", {}), 0);
    EXPECT_EQ(JsonRpcClient::errorCode(), -6);
    // Restored because the calls that follow expect replies and must not time out on a slow
    // machine.
    link.setRequestTimeout(5000);

    // callOrThrow ignores the mode.
    service.once("m", RpcReply::withError(-32000, "x"));
    EXPECT_EQ(failure([&] { client.callOrThrow<int>(makeRequestId(), "m", {}); }).code(), -13);

    // The mode can be switched back on the same client, after which call throws again.
    client.setExceptionFree(false);
    service.once("m", RpcReply::withError(-32602, "x"));
    EXPECT_EQ(failure([&] { client.call<int>(makeRequestId(), "m", {}); }).code(), -11);
}

TEST_F(TypedCall, LastErrorBelongsToTheThread)
{
    service.on("m", RpcReply::withError(-32601, "Method not found"));
    EXPECT_THROW(client.call<int>(makeRequestId(), "m", {}), ZorvException);
    ASSERT_EQ(JsonRpcClient::errorCode(), -10);

    // Both start at 1, a value no check expects, so a thread that failed to assign them could not
    // pass.
    int fresh = 1;
    int afterFailure = 1;
    std::thread other([&] {
        fresh = JsonRpcClient::errorCode();
        // An exception that left the thread function would end the whole process, so the expected
        // one is swallowed here; only the stored code matters.
        try {
            // 0xFF never occurs in UTF-8, so this call fails with -14 before sending, a code
            // different from the -10 held by the main thread.
            client.call<int>(makeRequestId(), "x", {{"bad", "\xff"}});
        } catch (const ZorvException &) {
        }
        afterFailure = JsonRpcClient::errorCode();
    });
    // Joined before the results are read, so the plain ints need no lock.
    other.join();
    EXPECT_EQ(fresh, 0);
    EXPECT_EQ(afterFailure, -14);
    // The -14 of the other thread has not replaced the -10 stored here.
    EXPECT_EQ(JsonRpcClient::errorCode(), -10);
}

}  // namespace
