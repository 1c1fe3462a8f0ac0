// The reading side of the script channel without sockets: batches, object
// cuts, start repair, the rendering of values and the callbacks.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "script/script_reply.h"
#include "script_test_support.h"
#include "zorv_test_support.h"

namespace kovo {
namespace zorv_sdk {
namespace {

using script_test::M;
using script_test::update;
using zorv_test::LogCapture;
using Transport = ScriptReplyReader::Transport;

// Cuts the closing brace off an update so that a later chunk can go on with its number:
// update("v", "12") then ends in "value":12, and the chunk "3}\r\n" makes it 123. An empty text
// comes back empty, because size() - 1 wraps to npos and substr clamps the count.
std::string withoutLast(const std::string &text)
{
    return text.substr(0, text.size() - 1);
}

// Each pair holds JSON text and the script text expected for it. Arrays and objects both render in
// braces, so [] and {} give the same result. nlohmann::json keeps object keys sorted by byte
// value, which is why "A" comes before "a" and "z" whatever the input order. 18446744073709551615
// is the largest unsigned 64-bit number and would lose digits if it went through a double.
TEST(ValueToScriptText, RendersEachJsonKind)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"b":null,"a":[1,2.5,"x"]})", R"({a = {1,2.5,"x"},b = nil})"},
        {R"([1,{"k":true}])", R"({1,{k = true}})"},
        {R"("abc")", R"("abc")"},
        {R"("q\"uote\\ \n")", R"("q\"uote\\ \n")"},
        {R"("é")", "\"\xC3\xA9\""},
        {"[]", "{}"},
        {"{}", "{}"},
        {"null", "nil"},
        {"false", "false"},
        {"-17", "-17"},
        {"18446744073709551615", "18446744073709551615"},
        {"0.1", "0.1"},
        {"1e300", "1e+300"},
        {R"({"z":1,"A":2,"a":3})", "{A = 2,a = 3,z = 1}"},
    };
    for (const auto &c : cases) {
        // The whole table shares one EXPECT line, so the trace is what names the failing input.
        SCOPED_TRACE(c.first);
        EXPECT_EQ(valueToScriptText(nlohmann::json::parse(c.first)), c.second);
    }
}

// One row: chunks as the socket delivers them, and what reaches the
// callbacks. Entries read "update name=value", "error data", "error2 data|traceback".
struct ReplyCase
{
    const char *name;
    Transport transport;
    // Each string is passed to one feed() call, so the places where a case splits its text are
    // part of what it tests.
    std::vector<std::string> chunks;
    std::vector<std::string> expected;
    // The exact number of "Parse json string |" warnings, so an unexpected extra one fails the
    // case too.
    int warnings;
    // Entries already delivered before the last chunk.
    std::size_t beforeLast = 0;
    // With both error callbacks set, the expected entries show only "error2"; a case turns this
    // off to see scriptError called.
    bool withError2 = true;
    bool withError = true;
};

// GoogleTest prints a parameter through this operator; without it a failure would show the raw
// bytes of the struct.
std::ostream &operator<<(std::ostream &out, const ReplyCase &c)
{
    return out << c.name;
}

class ReplyBatches : public ::testing::TestWithParam<ReplyCase>
{
};

// Records every callback as text in one list, so the comparison at the end checks order as well as
// content.
TEST_P(ReplyBatches, DeliverWhatTheBatchHolds)
{
    const ReplyCase &c = GetParam();
    LogCapture log;
    LogHandler handler = log.handler();
    ScriptReplyReader reader(c.transport, handler);
    std::vector<std::string> got;
    reader.variableUpdate = [&](const std::string &name, const std::string &value) {
        got.push_back("update " + name + "=" + value);
        // The entry is recorded before the throw, so the list shows that the callback ran. The
        // "boom" case then expects the next update to arrive all the same, at the cost of one
        // warning.
        if (name == "boom") {
            throw std::runtime_error("callback failed");
        }
    };
    if (c.withError) {
        reader.scriptError = [&](const std::string &data) { got.push_back("error " + data); };
    }
    if (c.withError2) {
        reader.scriptError2 = [&](const std::string &data, const std::string &traceback) {
            got.push_back("error2 " + data + "|" + traceback);
        };
    }

    for (std::size_t i = 0; i < c.chunks.size(); ++i) {
        // Shows which chunk completed a batch. In FourByteChunkTcp the second chunk already
        // delivers, so one entry is expected here; the same chunks on the local socket deliver
        // nothing until the third.
        if (i + 1 == c.chunks.size()) {
            EXPECT_EQ(got.size(), c.beforeLast) << "delivered before the last chunk";
        }
        reader.feed(c.chunks[i].data(), c.chunks[i].size());
    }
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(log.count(kLogWarning, "Parse json string |"), c.warnings) << log.dump();
    // Every case has to end with a completed batch, as leftover text in the reader fails it even
    // when the callbacks match.
    EXPECT_EQ(reader.pendingSize(), 0u);
}

// Spelled out this is {"event":"updateVariable","name":"v","value":3}. The cases cut it by
// position: substr(1) loses the brace, substr(2) the quote as well, and the first ten characters
// end just inside the event's value.
const std::string kV3 = update("v", "3");

// The values after the expected entries are warnings, beforeLast, withError2 and withError, in
// that order; "0, 0, false, true" thus leaves only scriptError set. The names become part of the
// test names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplyBatches,
    ::testing::Values(
        ReplyCase{"OneUpdateTcp", Transport::Tcp, {kV3 + M}, {"update v=3"}, 0},
        ReplyCase{"OneUpdateLocal", Transport::Local, {kV3 + M}, {"update v=3"}, 0},
        ReplyCase{"NestedValue", Transport::Tcp, {update("v", R"([1,{"k":true}])") + M}, {"update v={1,{k = true}}"}, 0},
        ReplyCase{"StringValueKeepsQuotes", Transport::Tcp, {update("s", R"("abc")") + M}, {R"(update s="abc")"}, 0},
        ReplyCase{"MissingValueIsNil", Transport::Tcp, {R"({"event":"updateVariable","name":"v"})" + M}, {"update v=nil"}, 0},
        // Two objects in one batch: the local socket hands over only the first.
        ReplyCase{"TwoUpdatesTcp", Transport::Tcp, {kV3 + M + update("w", "4") + M}, {"update v=3", "update w=4"}, 0},
        ReplyCase{"TwoUpdatesLocal", Transport::Local, {kV3 + M + update("w", "4") + M}, {"update v=3"}, 0},
        ReplyCase{"LocalOneUpdatePerBatch", Transport::Local, {kV3 + " " + update("w", "4") + M, update("x", "5") + M},
                  {"update v=3", "update x=5"}, 0, 1},
        // The update's slot is taken before its name is read: a bad name uses
        // it up too.
        ReplyCase{"LocalBadNameUsesUpTheBatch", Transport::Local,
                  {R"({"event":"updateVariable","name":5,"value":1})" + std::string(" ") + update("w", "4") + M}, {}, 1},
        ReplyCase{"OtherWhitespaceCuts", Transport::Tcp, {kV3 + "\t\n" + update("w", "4") + "\v\f " + update("x", "1") + M},
                  {"update v=3", "update w=4", "update x=1"}, 0},
        // Completion looks at the chunk just read.
        ReplyCase{"ThreeReadsLastTwoMarkerBytes", Transport::Tcp,
                  {kV3.substr(0, 10), kV3.substr(10) + "\r\n", "\r\n"}, {"update v=3"}, 0},
        ReplyCase{"ThreeReadsLastTwoMarkerBytesLocal", Transport::Local,
                  {kV3.substr(0, 10), kV3.substr(10) + "\r\n", "\r\n"}, {"update v=3"}, 0},
        ReplyCase{"MarkerSplitThreeOne", Transport::Tcp, {kV3 + "\r\n\r", "\n"}, {"update v=3"}, 0},
        // A chunk of exactly four bytes ends a TCP batch; the local socket
        // waits for the marker.
        ReplyCase{"FourByteChunkTcp", Transport::Tcp, {withoutLast(update("v", "12")), "3}\r\n", "\r\n"},
                  {"update v=123"}, 1, 1},
        ReplyCase{"FourByteChunkLocal", Transport::Local, {withoutLast(update("v", "12")), "3}\r\n", "\r\n"},
                  {"update v=123"}, 0},
        ReplyCase{"MarkerOnly", Transport::Tcp, {M}, {}, 1},
        ReplyCase{"SpaceAfterBrace", Transport::Tcp, {R"({ "event":"updateVariable","name":"v","value":1})" + M}, {}, 1},
        ReplyCase{"LostBrace", Transport::Tcp, {kV3.substr(1) + M}, {"update v=3"}, 0},
        ReplyCase{"LostBraceAndQuote", Transport::Tcp, {kV3.substr(2) + M}, {"update v=3"}, 0},
        // A string holding "} {" is cut there; both halves fail.
        ReplyCase{"BraceSpaceBraceInString", Transport::Tcp, {update("s", R"("a} {b")") + M}, {}, 2},
        ReplyCase{"NumericName", Transport::Tcp, {R"({"event":"updateVariable","name":5,"value":1})" + M}, {}, 1},
        ReplyCase{"NotUtf8", Transport::Tcp, {update("s", "\"\xFF\"") + M}, {}, 1},
        ReplyCase{"OtherEventIgnored", Transport::Tcp, {R"({"event":"hello","data":1})" + M}, {}, 0},
        ReplyCase{"ErrorOnlyFirstCallback", Transport::Tcp, {R"({"event":"error","data":"abc"})" + M},
                  {R"(error "abc")"}, 0, 0, false, true},
        ReplyCase{"ErrorBothCallbacks", Transport::Tcp, {R"({"event":"error","data":"abc"})" + M},
                  {R"(error2 "abc"|)"}, 0},
        ReplyCase{"ErrorWithTraceback", Transport::Local,
                  {R"({"event":"error","data":{"line":3},"traceback":["f","g"]})" + M},
                  {R"(error2 {"line":3}|["f","g"])"}, 0},
        ReplyCase{"ErrorWithoutData", Transport::Tcp, {R"({"event":"error"})" + M}, {"error null"}, 0, 0, false, true},
        ReplyCase{"ThrowingCallbackThenNext", Transport::Tcp, {update("boom", "1") + " " + update("w", "2") + M},
                  {"update boom=1", "update w=2"}, 1},
        ReplyCase{"ErrorAfterUpdateLocal", Transport::Local,
                  {kV3 + "\n" + R"({"event":"error","data":1})" + M}, {"update v=3", "error2 1|"}, 0}),
    [](const ::testing::TestParamInfo<ReplyCase> &info) { return std::string(info.param.name); });

// The marker alone holds no object, so the start repair puts {" in front of it and parsing fails.
// The warning has to quote the text after that repair, with its line breaks unescaped.
TEST(ReplyReader, WarningShowsTheRepairedText)
{
    LogCapture log;
    LogHandler handler = log.handler();
    ScriptReplyReader reader(Transport::Tcp, handler);
    reader.feed(M.data(), M.size());
    auto lines = log.lines();
    // An ASSERT, because the checks below index the first line.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, kLogWarning);
    EXPECT_EQ(lines[0].file, "script_reply.cpp");
    // rfind with position 0 tests for a prefix, which leaves the parser's own wording after
    // "FAILED:" open.
    EXPECT_EQ(lines[0].message.rfind("Parse json string |{\"\r\n\r\n| FAILED:", 0), 0u) << lines[0].message;
}

// The reader is given a limit of 100 bytes. The first 60 bytes fit, the second 60 would make 120,
// and by the end 300 bytes have come without a marker.
TEST(ReplyReader, TextWithoutMarkerIsBoundedAndReadingRecovers)
{
    LogCapture log;
    LogHandler handler = log.handler();
    ScriptReplyReader reader(Transport::Tcp, handler, 100);
    std::vector<std::string> got;
    reader.variableUpdate = [&](const std::string &name, const std::string &value) { got.push_back(name + value); };

    const std::string garbage(60, 'x');
    for (int i = 0; i < 5; ++i) {
        reader.feed(garbage.data(), garbage.size());
        // Checked after each chunk, since the limit must hold all the way and not just at the end.
        EXPECT_LE(reader.pendingSize(), 100u);
    }
    // One report for the whole oversized batch, although more chunks follow after the limit is
    // passed.
    EXPECT_EQ(log.count(kLogError, "Script reply exceeds 100 bytes"), 1) << log.dump();

    // The end of the oversized batch is dropped with it; the next batch is
    // handled as usual.
    const std::string end = "xx" + M;
    reader.feed(end.data(), end.size());
    const std::string next = kV3 + M;
    reader.feed(next.data(), next.size());
    EXPECT_EQ(got, std::vector<std::string>{"v3"});
    // Dropped text must not reach the parser, or its failure would be logged as well.
    EXPECT_EQ(log.count(kLogWarning, "Parse json string"), 0) << log.dump();
}

// Handling 200000 nested arrays with one call per level could exhaust the stack, so such a batch
// has to end in a warning and no callback.
TEST(ReplyReader, DeepNestingIsRefusedNotFatal)
{
    LogCapture log;
    LogHandler handler = log.handler();
    ScriptReplyReader reader(Transport::Tcp, handler);
    std::vector<std::string> got;
    reader.variableUpdate = [&](const std::string &, const std::string &value) { got.push_back(value); };
    reader.scriptError2 = [&](const std::string &data, const std::string &) { got.push_back(data); };

    const int deep = 200000;
    // Both fields are nested deeply in both batches, so the update path and the error path each
    // meet the problem; one warning per batch makes two.
    for (const std::string &event : {std::string("updateVariable"), std::string("error")}) {
        std::string text = R"({"event":")" + event + R"(","name":"v","value":)" + std::string(deep, '[') +
                           std::string(deep, ']') + R"(,"data":)" + std::string(deep, '[') + std::string(deep, ']') +
                           "}" + M;
        reader.feed(text.data(), text.size());
    }
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(log.count(kLogWarning, "Parse json string |"), 2);

    // A nesting of 100 levels must still pass, which shows that the reader goes on working and
    // that the refusal is not too strict. Each pair of square brackets becomes a pair of braces.
    const std::string fine = update("v", std::string(100, '[') + std::string(100, ']')) + M;
    reader.feed(fine.data(), fine.size());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], std::string(100, '{') + std::string(100, '}'));
}

}  // namespace
}  // namespace zorv_sdk
}  // namespace kovo
