// Payload receipt without sockets: decoding, chanel lookup, the log records of
// every failure per transport, and subscribers that throw or are removed
// while they run.

#include <atomic>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "rtde/payload_dispatcher.h"
#include "zorv_sdk/common/zorv_exception.h"
#include "zorv_test_support.h"

namespace {

using kovo::zorv_sdk::InputParser;
using kovo::zorv_sdk::PayloadDispatcher;
using kovo::zorv_sdk::RtdeLogSink;
using kovo::zorv_sdk::RtdeTransportKind;
using nlohmann::json;
using zorv_test::LogCapture;

// Hands payload bytes directly to a PayloadDispatcher and checks the return code, which
// subscribers ran and what was logged. A test builds a Dispatch, subscribes callbacks by chanel
// number, feeds an array whose first element is the chanel, and reads the captured records.
// Payloads are CBOR from json::to_cbor or JSON text turned into bytes here; text goes through the
// fallback taken when CBOR decoding fails. The DispatchByTransport tests run once per transport
// because wording and login handling differ, while the later tests pick one transport for
// counting, removal during a call, and parser lifetime.
std::vector<uint8_t> bytes(const std::string &text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Member order matters: the dispatcher's constructor is given the sink, so log and sink are
// declared first. Destruction runs in reverse, so the dispatcher goes away before the sink and the
// log it reports to.
struct Dispatch
{
    explicit Dispatch(RtdeTransportKind kind) : dispatcher(kind, sink)
    {
        sink.set(log.handler());
    }
    // Returns what onPayload returns: 0 also covers payloads that are dropped without counting as
    // an error, so tests check the log or a flag besides the result.
    int feed(const std::vector<uint8_t> &payload, bool loggedIn = true)
    {
        return dispatcher.onPayload(payload.data(), payload.size(), loggedIn);
    }
    LogCapture log;
    RtdeLogSink sink;
    PayloadDispatcher dispatcher;
};

class DispatchByTransport : public ::testing::TestWithParam<RtdeTransportKind>
{
protected:
    // UDP has its own prefix, while TCP and UDS share "RTDE ". Records such as "RTDE unknown
    // error: " read the same on all three, so their expectations are written out without this
    // helper.
    std::string prefix() const { return GetParam() == RtdeTransportKind::Udp ? "RTDE UDP " : "RTDE "; }
};

TEST_P(DispatchByTransport, CborAndJsonTextReachTheSubscriber)
{
    Dispatch d(GetParam());
    std::vector<double> seen;
    // The two subscribers write to one vector, and chanel 2 adds 100 so that the values show who
    // ran: [2.9, 1] arrives as 101.
    d.dispatcher.subscribe(7, [&](InputParser &p) { seen.push_back(p.popDouble()); });
    d.dispatcher.subscribe(2, [&](InputParser &p) { seen.push_back(100 + p.popDouble()); });
    EXPECT_EQ(d.feed(json::to_cbor(json::array({7, 1.5}))), 0);
    EXPECT_EQ(d.feed(bytes("[7,2.5]")), 0);
    // The leading space is byte 0x20, which alone is a complete CBOR integer. The bytes after it
    // make the CBOR reading fail, so the text reading still gets its turn.
    EXPECT_EQ(d.feed(bytes(" [2.9, 1] ")), 0);  // chanel 2.9 is chanel 2
    EXPECT_EQ(seen, (std::vector<double>{1.5, 2.5, 101}));
    // Falling back from CBOR to text must leave no record when the text is good.
    EXPECT_TRUE(d.log.lines().empty());
}

TEST_P(DispatchByTransport, FailuresAreLoggedAndDropped)
{
    // One bad payload and its expected trace. Parse and type errors return -1 and dump the bytes;
    // the unknown error returns -1 without a dump; an object is logged but returns 0.
    struct Case
    {
        const char *name;
        std::vector<uint8_t> payload;
        std::string first;  // the first log record begins with this
        int result;
        bool dumped;
    } cases[] = {
        {"not cbor nor json", bytes("abc"), prefix() + "parse_error: ", -1, true},
        {"an object", bytes(R"({"a":1})"), "Json str is not array: \"{\"a\":1}\"", 0, false},
        {"an empty array", json::to_cbor(json::array()), prefix() + "type_error: ", -1, true},
        {"a text chanel", json::to_cbor(json::array({"abc", 1})), prefix() + "type_error: ", -1, true},
        {"text that is not utf-8", json::to_cbor(json::array({7, "x"})), prefix() + "type_error: ", -1, true},
        {"a chanel beyond int", json::to_cbor(json::array({1e300})), "RTDE unknown error: ", -1, false},
        {"cbor with a tag", {0xC1, 0x82, 0x07, 0x01}, prefix() + "parse_error: ", -1, true},
        {"cbor with bytes after it", {0x82, 0x07, 0x01, 0x00}, prefix() + "parse_error: ", -1, true},
    };
    // Patches by position, so this entry must stay at index 4. The CBOR bytes 82 07 61 78 become
    // 82 07 61 FF: the framing is still valid, which is why a type_error is expected and not a
    // parse_error.
    cases[4].payload.back() = 0xFF;  // the text "x" becomes the byte 0xFF
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Dispatch d(GetParam());
        bool called = false;
        // Several bad payloads do carry chanel 7, such as the tagged C1 82 07 01, so the flag
        // staying false shows a rejection and not a missing subscriber.
        d.dispatcher.subscribe(7, [&](InputParser &) { called = true; });
        EXPECT_EQ(d.feed(c.payload), c.result);
        EXPECT_FALSE(called);
        auto lines = d.log.lines();
        // Must be fatal, since lines[0] is read next.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].message.compare(0, c.first.size(), c.first), 0) << lines[0].message;
        EXPECT_EQ(lines[0].level, kovo::kLogError);
        EXPECT_EQ(lines[0].file, "payload_dispatcher.cpp");
        EXPECT_EQ(d.log.count("len: "), c.dumped ? 1 : 0);
    }
}

// [7, x] where x holds `levels - 1` containers one inside the other, so the
// whole payload nests `levels` deep.
json nestedPayload(int levels, bool objects)
{
    // Starts from a scalar, and each turn wraps it once. With levels 3 and objects the result is
    // [7,{"a":{"a":1}}], the outer array being the third level.
    json inner = 1;
    for (int i = 1; i < levels; ++i)
        inner = objects ? json{{"a", inner}} : json::array({inner});
    return json::array({7, inner});
}

TEST_P(DispatchByTransport, NestingIsBoundedInBothCodings)
{
    // The table and the expected message spell out 8 and 9, so a changed bound stops the test here
    // instead of failing case by case.
    ASSERT_EQ(PayloadDispatcher::kMaxPayloadDepth, 8);
    const json message = {{"args", json::array({"x"})}, {"code", 1}};
    const json robotMessages = json::array({7, json::array({message})});
    // Gives 1 + 20 * 3 = 61 containers but a depth of only 4, so a check that counted containers
    // without subtracting closed ones would refuse it.
    json siblings = json::array({7});  // more containers than the bound, none inside another
    for (int i = 0; i < 20; ++i)
        siblings.push_back(json::array({json::object({{"a", json::array({i})}})}));
    struct Case
    {
        const char *name;
        std::vector<uint8_t> payload;
        bool delivered;
    } cases[] = {
        {"cbor arrays at the limit", json::to_cbor(nestedPayload(8, false)), true},
        {"cbor arrays one deeper", json::to_cbor(nestedPayload(9, false)), false},
        {"cbor objects at the limit", json::to_cbor(nestedPayload(8, true)), true},
        {"cbor objects one deeper", json::to_cbor(nestedPayload(9, true)), false},
        {"json arrays at the limit", bytes(nestedPayload(8, false).dump()), true},
        {"json arrays one deeper", bytes(nestedPayload(9, false).dump()), false},
        {"json objects one deeper", bytes(nestedPayload(9, true).dump()), false},
        // The deepest value a pop reads: robot messages with their arguments.
        {"robot messages", json::to_cbor(robotMessages), true},
        {"cbor siblings", json::to_cbor(siblings), true},
        {"json siblings", bytes(siblings.dump()), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Dispatch d(GetParam());
        bool called = false;
        d.dispatcher.subscribe(7, [&](InputParser &) { called = true; });
        // Too much nesting is an error for the caller (-1), unlike an unknown chanel, which
        // returns 0.
        EXPECT_EQ(d.feed(c.payload), c.delivered ? 0 : -1);
        EXPECT_EQ(called, c.delivered);
        if (c.delivered) {
            EXPECT_TRUE(d.log.lines().empty());
            continue;
        }
        // CBOR too deep falls back to JSON text, which the bytes are not.
        const auto lines = d.log.lines();
        // A refusal leaves exactly two records, the parse error and then the byte dump; both are
        // indexed below.
        ASSERT_EQ(lines.size(), 2U);
        EXPECT_EQ(lines[0].message.rfind(prefix() + "parse_error: ", 0), 0U) << lines[0].message;
        // The text payloads start with '[', while to_cbor starts these two-element arrays with
        // 0x82. Only text reports the nesting message, because for CBOR the logged error is that
        // of the failed text fallback.
        const bool jsonText = c.payload[0] == '[';
        EXPECT_EQ(lines[0].message.find("nesting deeper than 8 levels") != std::string::npos, jsonText)
            << lines[0].message;
        EXPECT_EQ(lines[1].message.rfind("len: " + std::to_string(c.payload.size()) + " data: ", 0), 0U);
    }
}

TEST_P(DispatchByTransport, PayloadDumpShowsPrintableBytes)
{
    Dispatch d(GetParam());
    // Neither CBOR nor text, so it gets dumped. 0x00 and 0xC3 are outside printable ASCII and show
    // as '-', 0x41 shows as 'A'.
    d.feed({0x00, 0x41, 0xC3});
    EXPECT_EQ(d.log.count("len: 3 data: -A-"), 1);
    d.feed(bytes("abc"));
    EXPECT_EQ(d.log.count("len: 3 data: abc"), 1);
}

TEST_P(DispatchByTransport, UnknownChanel)
{
    Dispatch d(GetParam());
    // A well-formed payload nobody listens to is logged, yet returns 0.
    EXPECT_EQ(d.feed(json::to_cbor(json::array({3, true}))), 0);
    // TCP adds the decoded payload as quoted JSON; UDP and UDS name just the chanel.
    const std::string expected = GetParam() == RtdeTransportKind::Tcp ? "Cannot find chanel 3: \"[3,true]\""
                                                                      : "Cannot find chanel 3";
    ASSERT_EQ(d.log.lines().size(), 1U);
    EXPECT_EQ(d.log.lines()[0].message, expected);

    d.dispatcher.subscribe(3, nullptr);  // an empty subscriber counts as none
    EXPECT_EQ(d.feed(json::to_cbor(json::array({3, true}))), 0);
    // Counts both feeds, the one before and the one after the empty subscriber. The shared
    // beginning of the message matches on each transport.
    EXPECT_EQ(d.log.count("Cannot find chanel 3"), 2);
}

TEST_P(DispatchByTransport, ThrowingSubscribersNeverStopTheDispatch)
{
    struct Case
    {
        const char *name;
        std::function<void(InputParser &)> subscriber;
        // Looked for anywhere in the first record, not just at its start, so the type_error case
        // needs no transport prefix.
        const char *first;
        bool dumped;
    } cases[] = {
        {"zorv exception", [](InputParser &) { throw kovo::common_interface::ZorvException(-14, "Max error code"); },
         "RTDE user throw: Max error code", true},
        {"pop of the wrong type", [](InputParser &p) { p.popInt32(); }, "type_error: ", true},
        {"standard exception", [](InputParser &) { throw std::runtime_error("boom"); }, "RTDE unknown error: boom",
         false},
        {"not a standard exception", [](InputParser &) { throw 42; }, "RTDE unknown error: ", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Dispatch d(GetParam());
        d.dispatcher.subscribe(1, c.subscriber);
        // The element is text so that popInt32 raises a type_error; the other subscribers throw
        // without reading it.
        EXPECT_EQ(d.feed(json::to_cbor(json::array({1, "text"}))), -1);
        const auto line = d.log.lines().at(0).message;
        EXPECT_NE(line.find(c.first), std::string::npos) << line;
        EXPECT_EQ(d.log.count("len: "), c.dumped ? 1 : 0);

        // The same dispatcher must still accept a subscriber and deliver to it after the throw.
        int next = 0;
        d.dispatcher.subscribe(1, [&](InputParser &p) { next = p.popInt32(); });
        EXPECT_EQ(d.feed(json::to_cbor(json::array({1, 9}))), 0);
        EXPECT_EQ(next, 9);
    }
}

TEST_P(DispatchByTransport, PayloadsWhileLoggedOut)
{
    Dispatch d(GetParam());
    int calls = 0;
    d.dispatcher.subscribe(5, [&](InputParser &) { ++calls; });
    d.feed(json::to_cbor(json::array({5})), false);
    // Only TCP drops in the dispatch; the other transports decide earlier.
    EXPECT_EQ(calls, GetParam() == RtdeTransportKind::Tcp ? 0 : 1);
    // The drop on TCP is silent as well.
    EXPECT_TRUE(d.log.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Transports, DispatchByTransport,
                         ::testing::Values(RtdeTransportKind::Tcp, RtdeTransportKind::Udp, RtdeTransportKind::Uds),
                         [](const auto &info) {
                             // Becomes the suffix of the test name, as in UnknownChanel/Tcp, so it
                             // must be unique and made of characters allowed there.
                             return info.param == RtdeTransportKind::Tcp   ? std::string("Tcp")
                                    : info.param == RtdeTransportKind::Udp ? std::string("Udp")
                                                                           : std::string("Uds");
                         });

// Pairs are chanel and payload count. takeCounts reports a chanel only when its window ran whole
// from one take to the next, then starts a new window; a subscribe or cutWindows in between makes
// that window go unreported.
TEST(PayloadDispatcher, ReceiveCountsOnTcp)
{
    using Counts = std::vector<std::pair<int, int>>;
    Dispatch d(RtdeTransportKind::Tcp);
    auto feed = [&](int frames) {
        for (int i = 0; i < frames; ++i)
            d.feed(json::to_cbor(json::array({1})));
    };
    d.dispatcher.subscribe(1, [](InputParser &) {});
    feed(2);
    EXPECT_EQ(d.dispatcher.takeCounts(), Counts()) << "the window that the subscribe began";
    feed(3);
    EXPECT_EQ(d.dispatcher.takeCounts(), (Counts{{1, 3}}));
    // A whole window without payloads is reported as zero, not left out.
    EXPECT_EQ(d.dispatcher.takeCounts(), (Counts{{1, 0}}));
    feed(1);
    // One payload comes before and one after this subscribe, and neither is reported at the next
    // take.
    d.dispatcher.subscribe(1, [](InputParser &) {});  // a new subscriber starts the count anew
    feed(1);
    EXPECT_EQ(d.dispatcher.takeCounts(), Counts());
    feed(4);
    d.dispatcher.cutWindows();
    EXPECT_EQ(d.dispatcher.takeCounts(), Counts()) << "a window that a pause cut";
    feed(5);
    EXPECT_EQ(d.dispatcher.takeCounts(), (Counts{{1, 5}}));
    // Removing its own chanel from inside the callback must neither deadlock nor upset the
    // counting that follows the call.
    d.dispatcher.subscribe(2, [&](InputParser &) { d.dispatcher.remove(2); });
    d.feed(json::to_cbor(json::array({2})));  // counted nowhere once its chanel is gone
    d.dispatcher.takeCounts();
    d.dispatcher.remove(1);
    EXPECT_TRUE(d.dispatcher.takeCounts().empty());
}

// The promises fix the order: the callback is entered, the chanel is removed, the test drops its
// marker, and only then may the callback go on. A remove that waited for running callbacks would
// hang here, since release is set after it.
TEST(PayloadDispatcher, SubscriberRemovedWhileItRunsFinishesItsCall)
{
    Dispatch d(RtdeTransportKind::Tcp);
    std::promise<void> entered;
    std::promise<void> release;
    // A shared future can be copied, which the lambda needs to be stored in a std::function; a
    // plain future can only be moved.
    auto released = release.get_future().share();
    auto marker = std::make_shared<int>(7);
    std::atomic<int> seen{0};
    d.dispatcher.subscribe(1, [&, marker, released](InputParser &) {
        entered.set_value();
        released.wait();
        seen = *marker;  // the callable and what it holds are still alive
    });
    std::thread polling([&] { d.feed(json::to_cbor(json::array({1}))); });
    entered.get_future().wait();
    d.dispatcher.remove(1);
    // Leaves the copy captured by the lambda as the owner of the 7, so reading it proves the
    // callable outlived its removal.
    marker.reset();
    release.set_value();
    polling.join();
    EXPECT_EQ(seen, 7);
    // The removal holds for later payloads: no subscriber is found, which is logged but returns 0.
    EXPECT_EQ(d.feed(json::to_cbor(json::array({1}))), 0);
    EXPECT_EQ(d.log.count("Cannot find chanel 1"), 1);
}

TEST(PayloadDispatcher, ParserKeptBySubscriberIsNotOverwritten)
{
    Dispatch d(RtdeTransportKind::Udp);
    std::vector<InputParser> kept;
    // Copies of a parser share one record, so this works only if the dispatcher gives each payload
    // a record of its own. With a reused record, both kept parsers would see the second payload.
    d.dispatcher.subscribe(1, [&](InputParser &p) { kept.push_back(p); });
    d.feed(json::to_cbor(json::array({1, 10})));
    d.feed(json::to_cbor(json::array({1, 20})));
    ASSERT_EQ(kept.size(), 2U);
    EXPECT_EQ(kept[0].popInt32(), 10);
    EXPECT_EQ(kept[1].popInt32(), 20);
}

}  // namespace
