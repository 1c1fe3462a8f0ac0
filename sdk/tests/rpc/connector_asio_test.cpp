// The controller link against the fake controller: its error codes and
// messages, concurrency, late and split replies, login and the local socket.

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <future>
#include <system_error>
#include <thread>

#include <asio/ip/tcp.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/socket_util.h"
#include "connector_asio/connector_asio.h"
#include "connector_asio/login_text.h"
#include "connector_asio/reply_reader.h"
#include "rpc_frames.h"
#include "rpc_service.h"
#include "silent_listener.h"
#include "zorv_sdk/common/zorv_exception.h"
#include "zorv_test_support.h"

namespace {

using fake_controller::ReplyId;
using fake_controller::RpcReply;
using fake_controller::RpcService;
using fake_controller::RpcServiceOptions;
using kovo::common_interface::ZorvException;
using kovo::zorv_sdk::ConnectorAsio;
using namespace zorv_test;

// The text is joined by hand, in a fixed order and without blanks, because several messages quote
// the request exactly. The id is not escaped, so it must not hold quotes or backslashes.
std::string request(const std::string &id, const std::string &method = "m")
{
    return R"({"id":")" + id + R"(","jsonrpc":"2.0","method":")" + method + R"("})";
}

// Compared with what Send returns character by character, so the keys stand in the order in which
// the service writes them, which for nlohmann json is alphabetical.
std::string resultReply(const std::string &id, int result)
{
    return R"({"id":")" + id + R"(","jsonrpc":"2.0","result":)" + std::to_string(result) + "}";
}

// Lets a test look at code and text of the exception after the call. Exceptions of other types
// pass through. ADD_FAILURE marks the test as failed without leaving the function, which FAIL
// could not do here because a value has to be returned.
ZorvException sendFailure(ConnectorAsio &link, const std::string &text)
{
    try {
        link.Send(text);
    } catch (const ZorvException &e) {
        return e;
    }
    ADD_FAILURE() << "no exception";
    return ZorvException(0, "");
}

// A TCP port on which nothing listens.
uint16_t closedPort()
{
    asio::io_context io;
    // Port 0 lets the system pick a free port. The acceptor is closed when the function returns,
    // so a later connection to that port is refused.
    asio::ip::tcp::acceptor acceptor(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    return acceptor.local_endpoint().port();
}

// A service and a link in one process. The tests tell the service through once() and on() how to
// answer, send through the link, and then compare the reply or exception with what the service
// received, what was logged into capture and which events came. The derived fixtures only pass
// other service options.
class Link : public ::testing::Test
{
protected:
    explicit Link(RpcServiceOptions options = RpcServiceOptions()) : service(options)
    {
        // Both handlers are in place before the first connect, so that no line or event of a
        // connection is missed.
        link.setLogHandler(capture.handler());
        link.setEventHandler([this](int event) { events.add(event); });
        // Room for a slow machine (or a sanitizer); the cases that wait for a
        // time-out set the default of 100 ms again.
        link.setRequestTimeout(1000);
    }

    // Connects and marks the link as logged in without sending a login, so service.received()
    // counts only the requests of the test itself. It can be called again after a disconnect.
    void open()
    {
        ASSERT_EQ(link.connect("127.0.0.1", service.port()), 0);
        link.forceLogined(true);
    }

    // The order of the members matters: link is declared last and so destroyed first, while the
    // capture and events its handlers write to still exist.
    LogCapture capture;
    Collector<int> events;
    RpcService service;
    ConnectorAsio link;
};

TEST_F(Link, NotConnectedThenNotLoggedIn)
{
    ZorvException e = sendFailure(link, request("a"));
    EXPECT_EQ(e.code(), -1);
    EXPECT_STREQ(e.what(), "RPC client has not connected");

    ASSERT_EQ(link.connect("127.0.0.1", service.port()), 0);
    EXPECT_EQ(capture.find(containing("Connect to 127.0.0.1:" + std::to_string(service.port()))).level, kovo::kLogInfo);
    // The connection is checked before the login: the same request failed with -1 above and fails
    // with -2 now.
    e = sendFailure(link, request("a"));
    EXPECT_EQ(e.code(), -2);
    EXPECT_STREQ(e.what(), "RPC client has not logined");

    link.forceLogined(true);
    service.on("m", RpcReply::withResult(1));
    EXPECT_EQ(link.Send(request("b")), resultReply("b", 1));
    link.forceLogined(false);
    EXPECT_EQ(sendFailure(link, request("c")).code(), -2);
    // Only request b got through. The refused ones were stopped in the link and never reached the
    // service.
    EXPECT_EQ(service.received().size(), 1u);
}

TEST_F(Link, ConnectFailures)
{
    const uint16_t port = closedPort();
    EXPECT_EQ(link.connect("127.0.0.1", port), -8);
    const std::string line = capture.find(containing("Connect to 127.0.0.1:" + std::to_string(port) + " FAILED: ")).message;
    EXPECT_FALSE(line.empty());
    EXPECT_EQ(capture.find(containing("FAILED: ")).level, kovo::kLogError);

    EXPECT_EQ(link.connect("::1", service.port()), -8);  // the socket is IPv4
    // A text that is no address is reported by an exception, unlike a failed connection, which
    // gives a code. The empty host is no address either, since it selects the local socket only
    // together with port 0.
    EXPECT_THROW(link.connect("abc", service.port()), std::system_error);
    EXPECT_THROW(link.connect("", service.port()), std::system_error);
    EXPECT_EQ(sendFailure(link, request("a")).code(), -1);
}

// Nothing answers the connection request: the connect ends after the
// socket's time-out, not after the kernel's minutes of retries, and leaves
// no request behind. A disconnect meanwhile finds nothing to close.
TEST_F(Link, ConnectToAnAddressThatNeverAnswersTimesOut)
{
    const SilentListener silent;
    // The helper connects and, while that is still waiting, calls disconnect from outside.
    // seenWaiting confirms that the two really overlapped, without which the disconnect result
    // would prove little.
    const SilentConnect outcome = silent.connectAndDisconnect(link);
    ASSERT_TRUE(outcome.ended) << "still connecting";
    EXPECT_TRUE(outcome.seenWaiting);
    EXPECT_EQ(outcome.connect, -8);
    EXPECT_EQ(outcome.disconnect, 0);
    const LogLine line =
        capture.find("Connect to 127.0.0.1:" + std::to_string(silent.port()) + " FAILED: Connection timed out");
    EXPECT_EQ(line.level, kovo::kLogError) << capture.dump();
    EXPECT_EQ(silent.attempts(), 0);
    EXPECT_EQ(sendFailure(link, request("a")).code(), -1);
    // The event tells of the loss of an open link. This one was never open, so none is sent.
    EXPECT_EQ(events.size(), 0u);

    // The failed attempt must leave the link usable: the same object connects to a listening
    // service.
    ASSERT_EQ(link.connect("127.0.0.1", service.port()), 0);
}

// A port outside 1 to 65535 is refused, never cut to 16 bits (which would
// reach the service at port + 65536).
TEST_F(Link, PortOutsideTheRangeIsRefused)
{
    // The last two values have the low 16 bits of the real port. With a service at 40000 they are
    // 105536 and -25536, and both would become 40000 when cut.
    for (const int port : {0, -1, 65536, int(service.port()) + 65536, int(service.port()) - 65536}) {
        SCOPED_TRACE(port);
        EXPECT_EQ(link.connect("127.0.0.1", port), -8);
        EXPECT_EQ(capture.find(containing("Connect to 127.0.0.1:" + std::to_string(port) + " FAILED: port " +
                                          std::to_string(port) + " is outside 1 to 65535"))
                      .level,
                  kovo::kLogError);
    }
    // No connection was accepted, so the refusal came before any socket work that reached the
    // service.
    EXPECT_EQ(service.connections(), 0u);
    EXPECT_EQ(sendFailure(link, request("a")).code(), -1);
}

TEST_F(Link, BusyWhileAnotherThreadHoldsTheLink)
{
    open();
    // Well above the 600 ms of the slow reply, so the first request holds the link and still
    // succeeds.
    link.setRequestTimeout(2000);
    service.once("m", RpcReply::withResult(1));
    service.on("m", RpcReply::withResult(2));
    RpcReply slow = RpcReply::withResult(1);
    slow.delay = std::chrono::milliseconds(600);
    service.once("slow", slow);

    // The launch policy forces a second thread. A deferred call would not start before get(), and
    // the link would never be busy.
    auto first = std::async(std::launch::async, [&] { return link.Send(request("first", "slow")); });
    // Once the service has the request, the other thread is sure to be inside Send and waiting.
    ASSERT_TRUE(service.waitForRequests(1, 2s));
    const ZorvException e = sendFailure(link, request("second"));
    EXPECT_EQ(e.code(), -4);
    // The message names the request that holds the link, not the one that was turned away.
    EXPECT_EQ(std::string(e.what()), "RPC client is busy(" + request("first", "slow") + ")");
    EXPECT_EQ(first.get(), resultReply("first", 1));
    EXPECT_EQ(service.received().size(), 1u);
}

TEST_F(Link, LateReplyIsDroppedByTheNextRequest)
{
    open();
    link.setRequestTimeout(100);
    RpcReply late = RpcReply::withResult(1);
    // Past the limit of 100 ms, so the request fails while its reply is still to come on the same
    // connection.
    late.delay = std::chrono::milliseconds(250);
    service.once("m", late);
    service.once("m", RpcReply::withResult(2));

    const ZorvException e = sendFailure(link, request("late"));
    EXPECT_EQ(e.code(), -6);
    const std::string what = e.what();
    // The measured time at the end differs from run to run, so only the text before it and the
    // unit after it are compared.
    EXPECT_TRUE(startsWith(what, "RPC request timeout. request: " + request("late") + " timer ec:Success time: "))
        << what;
    EXPECT_TRUE(what.size() > 3 && what.substr(what.size() - 3) == " ms") << what;

    link.setRequestTimeout(2000);
    // The reply to "late" arrives first on this connection. Its id does not fit, so it is dropped
    // and reading goes on until the reply with result 2 arrives.
    EXPECT_EQ(link.Send(request("next")), resultReply("next", 2));
    EXPECT_EQ(capture.find(containing("JsonRPC id unmatch request: ")).message,
              "JsonRPC id unmatch request: " + request("next") + " reply: " + resultReply("late", 1));
    EXPECT_EQ(capture.find(containing("JsonRPC id unmatch")).level, kovo::kLogDebug);
}

TEST_F(Link, RepliesWithAnotherIdAreDropped)
{
    open();
    link.setRequestTimeout(100);
    struct Case
    {
        const char *what;
        ReplyId id;
    };
    for (const Case c : {Case{"null id", ReplyId::Null}, Case{"wrong id", ReplyId::Wrong}}) {
        RpcReply reply = RpcReply::withResult(1);
        reply.id = c.id;
        service.once("m", reply);
        // A dropped reply does not end the request. It goes on waiting for a fitting one and fails
        // only when the 100 ms are over.
        EXPECT_EQ(sendFailure(link, request(c.what)).code(), -6) << c.what;
    }
    // Without "id" the reply is taken.
    RpcReply missing = RpcReply::withResult(1);
    missing.id = ReplyId::Missing;
    service.once("m", missing);
    link.setRequestTimeout(2000);
    // The reply is returned as it came. No id is added to it.
    EXPECT_EQ(link.Send(request("x")), R"({"jsonrpc":"2.0","result":1})");
}

TEST_F(Link, SplitMergedAndNoisyReplies)
{
    open();
    link.setRequestTimeout(3000);
    const std::string big(30000, 'x');  // spans several reads of the receive buffer
    struct Case
    {
        const char *what;
        RpcReply reply;
    };
    std::vector<Case> cases;
    {
        RpcReply r = RpcReply::withResult(1);
        r.splitEvery = 3;  // the header too arrives in pieces
        cases.push_back({"split every 3 bytes", r});
    }
    {
        RpcReply r = RpcReply::withResult(big);
        cases.push_back({"larger than the receive buffer", r});
    }
    {
        RpcReply r = RpcReply::withResult(1);
        // Both stale frames can come in with the wanted one, so the reader has to go on through
        // what it already holds instead of waiting for the socket.
        r.framesBefore = {resultReply("stale-1", 7), resultReply("stale-2", 8)};
        cases.push_back({"stale replies in the same read", r});
    }
    {
        RpcReply r = RpcReply::withResult(1);
        r.bytesBefore = "garbage\x01\x02SO";
        // These bytes can still lie in the stream when the next case starts, so its stale frame
        // may have noise in front of it as well.
        r.bytesAfter = "trailing";
        cases.push_back({"garbage around the frame", r});
    }
    {
        RpcReply r = RpcReply::withResult(1);
        r.framesBefore = {resultReply("stale", 7)};
        r.splitEvery = 11;
        cases.push_back({"stale reply and split", r});
    }
    int n = 0;
    for (auto &c : cases) {
        service.once("m", c.reply);
        // A new id for each case keeps the reply of one from being taken for another, as all of
        // them share the connection.
        const std::string id = "req-" + std::to_string(n++);
        const nlohmann::json reply = nlohmann::json::parse(link.Send(request(id)));
        EXPECT_EQ(reply["id"], id) << c.what;
        EXPECT_EQ(reply["result"], c.reply.result) << c.what;
    }
    // At least one reply has to need a further read, or the split cases would not have tested
    // anything.
    EXPECT_TRUE(capture.count(containing("Read more ...")) > 0);
}

TEST_F(Link, EndOfStreamDuringARequest)
{
    open();
    link.setRequestTimeout(100);
    service.once("m", RpcReply::closeConnection());
    // The end of the stream does not fail the request at once: it runs into its time-out, code -6,
    // and the link still counts as open, so no event has come yet.
    EXPECT_EQ(sendFailure(link, request("a")).code(), -6);
    EXPECT_TRUE(events.all().empty());

    // It is this probe that notices the end of the stream. It closes the link, which sends the
    // event, clears the login and makes the next request fail with -1.
    EXPECT_FALSE(link.hasConnected());
    EXPECT_EQ(capture.find(containing("Check connection with server FAILED: ")).message,
              "Check connection with server FAILED: End of file");
    ASSERT_TRUE(events.waitFor(1));
    EXPECT_EQ(events.all(), std::vector<int>{1});
    EXPECT_FALSE(link.hasLogined());
    EXPECT_EQ(sendFailure(link, request("b")).code(), -1);
}

TEST_F(Link, ResetDuringARequestClosesTheLink)
{
    open();
    service.once("m", RpcReply::resetConnection());
    const ZorvException e = sendFailure(link, request("a"));
    // A reset is an error of the read itself, so unlike the orderly end of a stream it ends the
    // request with -7 and closes the link without any probe.
    EXPECT_EQ(e.code(), -7);
    EXPECT_STREQ(e.what(), "RPC client recv package failed: Connection reset by peer");
    // Compared without waiting, since the event is sent before Send throws.
    EXPECT_EQ(events.all(), std::vector<int>{1});
    EXPECT_TRUE(capture.count(containing("RPC client disconnected.")) > 0);
    EXPECT_EQ(sendFailure(link, request("b")).code(), -1);
}

TEST_F(Link, ProbeLeavesPendingBytesInTheStream)
{
    open();
    link.setRequestTimeout(100);
    // The first request times out; its reply arrives while nobody reads.
    RpcReply late = RpcReply::withResult(5);
    late.delay = std::chrono::milliseconds(200);
    service.once("m", late);
    // The second request is given no answer of its own, so only the late reply to the first can
    // satisfy it.
    service.once("m", RpcReply::noReply());
    EXPECT_EQ(sendFailure(link, request("same")).code(), -6);
    // Waits until the service has written the late reply, so that the probe finds bytes in the
    // stream.
    ASSERT_TRUE(service.waitForReplies(1, 2s));

    EXPECT_TRUE(link.hasConnected());
    // The same request again: its id matches the waiting reply, which must
    // still be whole.
    link.setRequestTimeout(2000);
    // The probe may look at the waiting bytes but not take any: a frame that had lost even its
    // first byte could not be read here, and the request would time out.
    EXPECT_EQ(link.Send(request("same")), resultReply("same", 5));
}

TEST_F(Link, DisconnectFromAnotherThreadEndsTheRequest)
{
    open();
    // Long enough that an early end can come only from the disconnect, not from the time-out.
    link.setRequestTimeout(5000);
    service.once("m", RpcReply::noReply());
    auto running = std::async(std::launch::async, [&] { return sendFailure(link, request("a")); });
    ASSERT_TRUE(service.waitForRequests(1, 2s));

    EXPECT_EQ(link.disconnect(), 0);
    const ZorvException e = running.get();
    EXPECT_EQ(e.code(), -7);
    // The waiting read is cancelled rather than failed by the peer, which is why this text differs
    // from the one after a reset.
    EXPECT_EQ(std::string(e.what()), "RPC read failed. request: " + request("a") + " error: Operation aborted.");
    // The disconnect and the broken request both see the link go down, yet only one event may be
    // sent.
    EXPECT_EQ(events.all(), std::vector<int>{1});
    EXPECT_FALSE(link.hasConnected());
    EXPECT_EQ(sendFailure(link, request("b")).code(), -1);

    // The link can be opened again.
    open();
    service.once("m", RpcReply::withResult(3));
    EXPECT_EQ(link.Send(request("c")), resultReply("c", 3));
}

TEST_F(Link, FailedProbeFromAnotherThreadEndsTheRequest)
{
    open();
    link.setRequestTimeout(5000);
    service.once("m", RpcReply::noReply());
    auto running = std::async(std::launch::async, [&] { return sendFailure(link, request("a")); });
    ASSERT_TRUE(service.waitForRequests(1, 2s));
    service.closeConnections();

    // The peer's end of stream may take a moment to reach the socket.
    bool connected = true;
    // The number of probes is bounded, so a link that never notices the end fails the test instead
    // of hanging it.
    for (int i = 0; i < 50 && connected; ++i) {
        connected = link.hasConnected();
    }
    EXPECT_FALSE(connected);
    // Alone the request would have waited out its 5 s and failed with -6. The probe closed the
    // link under it, which gives -7.
    EXPECT_EQ(running.get().code(), -7);
    EXPECT_EQ(events.all(), std::vector<int>{1});
}

TEST_F(Link, DisconnectAndLogout)
{
    EXPECT_EQ(link.disconnect(), 0);  // closed: nothing happens
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_TRUE(events.all().empty());

    open();
    EXPECT_EQ(link.login("u", "p"), 0);
    EXPECT_TRUE(link.hasLogined());
    // Logging out ends only the login. The connection stays open, as the event of the disconnect
    // further down shows.
    EXPECT_EQ(link.logout(), 0);
    EXPECT_FALSE(link.hasLogined());
    EXPECT_EQ(capture.find(containing("RPC Client logout")).level, kovo::kLogInfo);

    EXPECT_EQ(link.disconnect(), 0);
    EXPECT_EQ(capture.find(containing("RPC client disconnected.")).level, kovo::kLogInfo);
    EXPECT_EQ(events.all(), std::vector<int>{1});
    EXPECT_FALSE(link.hasConnected());
    EXPECT_EQ(link.disconnect(), 0);
    // A second disconnect finds the link closed and sends no second event.
    EXPECT_EQ(events.all().size(), 1u);
}

TEST_F(Link, RequestTimeoutIgnoresValuesBelowOne)
{
    open();
    link.setRequestTimeout(1000);
    // The call returns 0 although the value is ignored, so only the slow request below shows which
    // limit is in force. It would fail if an ignored value brought back the default.
    EXPECT_EQ(link.setRequestTimeout(0), 0);
    EXPECT_EQ(link.setRequestTimeout(-5), 0);
    RpcReply slow = RpcReply::withResult(1);
    slow.delay = std::chrono::milliseconds(200);  // over the default of 100 ms
    service.once("m", slow);
    EXPECT_EQ(link.Send(request("a")), resultReply("a", 1));
}

TEST_F(Link, ControlTextReplies)
{
    open();
    // Control texts are not JSON and carry no id. Their reply is plain text that repeats the first
    // line and adds the outcome.
    EXPECT_EQ(link.Send("__enable_server_logging__\ntrue"), "__enable_server_logging__\nOK");
    EXPECT_EQ(link.Send("__tp_shutdown__"), "__tp_shutdown__\nOK");
    // A JSON reply with an id during a control text belongs to nobody.
    link.setRequestTimeout(100);
    service.once("__tp_shutdown__", RpcReply::withResult(1));
    EXPECT_EQ(sendFailure(link, "__tp_shutdown__").code(), -6);
}

// The request's "id" as the JSON value it is, however the request text
// writes it: a reply is taken only when its "id" equals it.
TEST(ReplyIds, MatchedByValue)
{
    struct Case
    {
        const char *request;
        const char *taken;    // reply text that is taken
        const char *dropped;  // reply text that is dropped
    };
    // The raw strings hand the escapes to the JSON parser untouched. There the escape for code
    // point 61 becomes a plain a, and the one for e9 the two bytes c3 a9. Numbers compare by
    // value, so 7 fits 7.0 but not the text "7".
    const Case cases[] = {
        {R"({"id":"a","jsonrpc":"2.0","method":"m"})", R"({"id":"a","result":1})", R"({"id":"b","result":1})"},
        {R"({"id":"a\"b","jsonrpc":"2.0","method":"m"})", R"({"id":"a\"b","result":1})", R"({"id":"a","result":1})"},
        {R"({"id":"\u0061","method":"m"})", R"({"id":"a","result":1})", R"({"id":"\\u0061","result":1})"},
        {R"({"id":"\u00e9"})", "{\"id\":\"\xc3\xa9\",\"result\":1}", R"({"id":"e","result":1})"},
        {R"({"id" : "a"})", R"({"id":"a","result":1})", R"({"id":" a","result":1})"},
        {R"({"id":7,"method":"m"})", R"({"id":7.0,"result":1})", R"({"id":"7","result":1})"},
        {R"({"method":"m","id":"z"})", R"({"id":"z","result":1})", R"({"id":null,"result":1})"},
    };
    const kovo::LogHandler quiet = [](int, const char *, int, const std::string &) {};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.request);
        const std::string request = c.request;
        for (const bool take : {true, false}) {
            // A new reader for each reply, so that nothing left from a dropped one can affect the
            // next. begin() takes the id from the request and so has to come before feed().
            kovo::zorv_sdk::ReplyReader reader;
            reader.begin(request);
            const std::string frame = fake_controller::rpcFrame(take ? c.taken : c.dropped);
            reader.feed(reinterpret_cast<const uint8_t *>(frame.data()), frame.size(), quiet);
            std::string reply;
            EXPECT_EQ(reader.takeReply(reply), take) << (take ? c.taken : c.dropped);
        }
    }
}

TEST(LoginText, DigestDigitsAndSettings)
{
    for (const std::string password : {"", "p", "a longer password \xc3\xa9"}) {
        const std::string digest = kovo::zorv_sdk::loginDigest(password);
        // The length counts bytes, not characters: the digest of "p" has 71 digits, and the
        // accented letter of the last password adds two.
        EXPECT_EQ(digest.size(), password.size() + 70);
        EXPECT_EQ(digest.find_first_not_of("012345678"), std::string::npos);
        // The service works out its own digest, so the link is not just compared with itself.
        EXPECT_EQ(digest, RpcService::expectedDigest(password));
    }
    EXPECT_EQ(kovo::zorv_sdk::loginText("u", "p"),
              "__login__\nu\n" + kovo::zorv_sdk::loginDigest("p") + "\n0.26.0\n");

    const std::string before = kovo::zorv_sdk::loginDigest("p");
    ASSERT_EQ(setenv(kovo::zorv_sdk::kLoginHeadVariable, "\xff", 1), 0);
    // The two substr calls together are the old digest from position 20 on. The variable thus
    // replaces the first 20 digits by a single 8 and leaves the rest alone: the 71 digits for "p"
    // become 52.
    EXPECT_EQ(kovo::zorv_sdk::loginDigest("p"), "8" + before.substr(20, 1) + before.substr(21));
    // Left set, the variable would change the digests of later tests in this process.
    unsetenv(kovo::zorv_sdk::kLoginHeadVariable);
}

class LinkLogin : public Link
{
protected:
    // Static because it is called to make the argument of the Link constructor, before there is an
    // object.
    static RpcServiceOptions withUser()
    {
        RpcServiceOptions options;
        options.user = "operator";
        options.password = "secret";
        return options;
    }
    LinkLogin() : Link(withUser()) {}
};

TEST_F(LinkLogin, AcceptedAndRefused)
{
    // Returns 0 although nothing was sent, so the result alone does not tell of a login.
    // hasLogined() does.
    EXPECT_EQ(link.login("operator", "secret"), 0);  // not connected: nothing sent
    EXPECT_FALSE(link.hasLogined());
    EXPECT_EQ(service.connections(), 0u);

    ASSERT_EQ(link.connect("127.0.0.1", service.port()), 0);
    EXPECT_EQ(link.login("operator", "secret"), 0);
    EXPECT_TRUE(link.hasLogined());
    EXPECT_FALSE(capture.count(containing("login failed")) > 0);
    ASSERT_EQ(service.received().size(), 1u);
    EXPECT_EQ(service.received()[0],
              "__login__\noperator\n" + RpcService::expectedDigest("secret") + "\n0.26.0\n");

    EXPECT_EQ(link.login("operator", "wrong"), 0);
    // A refusal by the controller changes neither the result nor this flag, it shows only as a
    // warning in the log. Whoever needs certainty has to send a request after the login.
    EXPECT_TRUE(link.hasLogined());
    EXPECT_EQ(capture.find(containing("login failed")).level, kovo::kLogWarning);
    EXPECT_EQ(capture.find(containing("RPC Client login")).level, kovo::kLogInfo);
}

TEST_F(LinkLogin, LineFeedInNameOrPasswordIsRejected)
{
    ASSERT_EQ(link.connect("127.0.0.1", service.port()), 0);
    // Line feeds separate the fields of the login text, so one inside a name or password would
    // shift the fields after it. The link rejects both before anything is sent.
    EXPECT_EQ(link.login("operator\nx", "secret"), -2);
    EXPECT_EQ(link.login("operator", "sec\nret"), -2);
    EXPECT_FALSE(link.hasLogined());
    EXPECT_EQ(capture.find(containing("must not contain a line feed")).level, kovo::kLogError);
    EXPECT_TRUE(service.received().empty());
}

TEST_F(LinkLogin, DigestNeverQuoted)
{
    ASSERT_EQ(link.connect("127.0.0.1", service.port()), 0);
    const std::string digest = RpcService::expectedDigest("secret");
    // The form in which messages may quote a login: the line with the digest is replaced, the
    // others stay readable.
    const std::string redacted = "__login__\noperator\n***\n0.26.0\n";

    // A login whose reply is late: the time-out message is logged.
    link.setRequestTimeout(100);
    RpcReply late = RpcReply::rawText("__login__\nSUCCEED");
    late.delay = std::chrono::milliseconds(600);
    service.once("__login__", late);
    // The time-out does not leave login as an exception. It is logged, and the call still returns
    // 0.
    EXPECT_EQ(link.login("operator", "secret"), 0);
    const std::string line = capture.find(containing("login Send exception: ")).message;
    EXPECT_TRUE(startsWith(line, "login Send exception: RPC request timeout. request: " + redacted)) << line;

    // A login whose reply takes its time holds the link; a request from
    // another thread quotes it in its busy message. A fresh connection, so
    // that the late reply above cannot answer this login.
    ASSERT_EQ(link.disconnect(), 0);
    ASSERT_EQ(link.connect("127.0.0.1", service.port()), 0);
    RpcReply slow = RpcReply::rawText("__login__\nSUCCEED");
    slow.delay = std::chrono::milliseconds(800);
    service.once("__login__", slow);
    link.setRequestTimeout(3000);
    auto login = std::async(std::launch::async, [&] { link.login("operator", "secret"); });
    // The count runs over both connections: the login that timed out was the first request, this
    // one is the second. Once it has arrived the link is held for up to 800 ms.
    ASSERT_TRUE(service.waitForRequests(2, 2s));
    const ZorvException busy = sendFailure(link, request("b"));
    login.get();
    EXPECT_EQ(busy.code(), -4);
    EXPECT_EQ(std::string(busy.what()), "RPC client is busy(" + redacted + ")");
    // Goes through the lines of both logins, at every level, as the digest could also slip into a
    // debug line.
    for (const auto &l : capture.lines()) {
        EXPECT_FALSE(contains(l.message, digest)) << l.message;
    }
}

class LocalSocket : public Link
{
protected:
    static std::string path()
    {
        // The process id keeps test runs that go on at the same time from sharing a socket file.
        return std::string(::testing::TempDir()) + "zorv-rpc-" + std::to_string(::getpid()) + ".socket";
    }
    static RpcServiceOptions withSocket()
    {
        RpcServiceOptions options;
        options.socketPath = path();
        return options;
    }
    // The base is built first, so the service has its socket before the path is set. The path
    // belongs to the whole process and not to one link, hence the destructor that puts the usual
    // one back for later tests.
    LocalSocket() : Link(withSocket()) { kovo::zorv_sdk::setRpcLocalSocketPath(path()); }
    ~LocalSocket() override { kovo::zorv_sdk::setRpcLocalSocketPath("/run/kovo/rpc.socket"); }
};

TEST_F(LocalSocket, EmptyHostAndPortZeroUseTheLocalSocket)
{
    ASSERT_EQ(link.connect("", 0), 0);
    EXPECT_EQ(capture.find(containing("Connect to " + path())).level, kovo::kLogInfo);
    link.forceLogined(true);
    service.once("m", RpcReply::withResult(4));
    EXPECT_EQ(link.Send(request("a")), resultReply("a", 4));
    EXPECT_TRUE(link.hasConnected());
    EXPECT_EQ(link.disconnect(), 0);

    kovo::zorv_sdk::setRpcLocalSocketPath(path() + ".missing");
    // The new path counts from the next connect on. A missing socket file gives the same code as a
    // refused TCP connection.
    EXPECT_EQ(link.connect("", 0), -8);
}

class StalledPeer : public Link
{
protected:
    static RpcServiceOptions stalled()
    {
        RpcServiceOptions options;
        // The service accepts the connection but leaves the requests unread, so the socket buffers
        // fill up and a large write comes to a halt.
        options.readRequests = false;
        return options;
    }
    StalledPeer() : Link(stalled()) {}
};

TEST_F(StalledPeer, WriteThatCannotFinishClosesTheLink)
{
    open();
    link.setRequestTimeout(300);
    // 32 MiB is meant to exceed what the buffers of both ends take in. A small request would fit
    // into them and the send would succeed.
    const std::string huge = R"({"id":"big","jsonrpc":"2.0","method":"m","params":{"s":")" +
                             std::string(32 * 1024 * 1024, 'x') + "\"}}";
    const ZorvException e = sendFailure(link, huge);
    EXPECT_EQ(e.code(), -5);
    EXPECT_STREQ(e.what(), "RPC send failed: Connection timed out");
    EXPECT_EQ(events.all(), std::vector<int>{1});
    // Part of the frame may already be in the stream, and a further request would be read as its
    // continuation. The link is therefore closed and not used again.
    EXPECT_EQ(sendFailure(link, request("b")).code(), -1);
}

// The bounded connect the three TCP links share, on a socket of its own.
class ConnectWithin : public ::testing::Test
{
protected:
    ~ConnectWithin() override { ::close(fd); }

    asio::error_code connectTo(uint16_t port, int milliseconds)
    {
        // Zeroed first, so the unused bytes of the address are defined. Port and address go in in
        // network byte order.
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(port);
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return kovo::zorv_sdk::connectWithin(fd, reinterpret_cast<sockaddr *>(&at), sizeof(at), milliseconds);
    }
    bool blocking() const { return (::fcntl(fd, F_GETFL) & O_NONBLOCK) == 0; }
    // Asks the kernel for the state of the connection, which tells a dropped attempt from one that
    // still goes on. Gives -1 when the query fails.
    int tcpState() const
    {
        tcp_info info{};
        socklen_t length = sizeof(info);
        return ::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &length) == 0 ? info.tcpi_state : -1;
    }

    // A new socket for another attempt within one test. The old descriptor is closed first, so the
    // destructor has only the current one to close.
    void reopen()
    {
        ::close(fd);
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
    }

    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
};

// Once the time is up the attempt is dropped (the kernel would otherwise go
// on asking, and connect the socket minutes later) and the socket is
// blocking again, as the links' blocking reads and writes expect.
TEST_F(ConnectWithin, GivesUpOnAnAddressThatNeverAnswers)
{
    const SilentListener silent;
    EXPECT_EQ(connectTo(silent.port(), 50), asio::error::timed_out);
    // An attempt still under way would show as TCP_SYN_SENT here.
    EXPECT_EQ(tcpState(), TCP_CLOSE);
    EXPECT_TRUE(blocking());
}

// A signal that comes while the connect waits is no failure of it.
TEST_F(ConnectWithin, WaitsOnThroughSignals)
{
    struct sigaction ignore = {};
    // A handler that does nothing, not SIG_IGN: an ignored signal would not interrupt the wait.
    // The flags are zero, so the system is not asked to restart calls.
    ignore.sa_handler = [](int) {};  // runs, so that the wait is interrupted
    struct sigaction before = {};
    ASSERT_EQ(::sigaction(SIGUSR1, &ignore, &before), 0);
    const SilentListener silent;
    std::atomic<bool> done{false};
    asio::error_code result;
    std::thread connecting([&] {
        result = connectTo(silent.port(), 300);
        // Set after the result is stored. The result itself is read only after join().
        done = true;
    });
    // With a signal about every millisecond a wait of 300 ms is interrupted many times. The thread
    // is joined only after the loop, so its handle stays valid for the signals.
    while (!done) {
        ::pthread_kill(connecting.native_handle(), SIGUSR1);
        std::this_thread::sleep_for(1ms);
    }
    connecting.join();
    ::sigaction(SIGUSR1, &before, nullptr);
    // An interruption handed on as an error would show here as another code, long before the 300
    // ms were over.
    EXPECT_EQ(result, asio::error::timed_out) << result.message();
}

TEST_F(ConnectWithin, ConnectsOrFailsAtOnceAsTheServerAnswers)
{
    // The limit of a minute is there to be missed: the refusal has to end the wait by itself, and
    // a call that sat it out would stand out by its duration.
    EXPECT_EQ(connectTo(closedPort(), 60000), asio::error::connection_refused);
    EXPECT_TRUE(blocking());

    asio::io_context io;
    asio::ip::tcp::acceptor acceptor(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    reopen();
    // Nobody calls accept, and nobody needs to: the kernel completes the connection for a
    // listening socket on its own.
    EXPECT_EQ(connectTo(acceptor.local_endpoint().port(), 60000), asio::error_code());
    EXPECT_EQ(tcpState(), TCP_ESTABLISHED);
    EXPECT_TRUE(blocking());
}

}  // namespace
