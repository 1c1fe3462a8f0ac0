// The script channel client against the fake controller's script service,
// over TCP and over the local socket.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "connector_script_tcp/connector_script_tcp.h"
#include "connector_script_uds/connector_script_uds.h"
#include "script_service.h"
#include "script_test_support.h"
#include "silent_listener.h"
#include "zorv_sdk/script/script_client.h"
#include "zorv_sdk/script/script_client_c.h"
#include "zorv_test_support.h"

// The definition sits in script_client_c_check.c, which is compiled as C, so its symbol carries no
// C++ name mangling. Without extern "C" here the linker would look for a mangled name and find
// nothing. CFunctions at the end of this file calls it.
extern "C" int zorv_script_c_header_check(void);

namespace kovo {
namespace zorv_sdk {
namespace {

using fake_controller::ScriptService;
using script_test::M;
using script_test::Ms;
using script_test::update;
using zorv_test::Collector;
using zorv_test::eventually;
using zorv_test::kWait;
using zorv_test::LogCapture;

// The parameter of the ScriptChannel suite. It decides which address the service listens on, which
// number the ScriptClient is built with and which table of expected texts applies.
enum class Kind { Tcp, Local };

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Kind. It serves failure messages, where a space is allowed.
void PrintTo(Kind kind, std::ostream *out)
{
    *out << (kind == Kind::Tcp ? "TCP" : "local socket");
}

// Builds the suffix of the test names. GoogleTest accepts letters, digits and underscores there,
// so the "local socket" text of PrintTo could not be used.
std::string kindName(const ::testing::TestParamInfo<Kind> &info)
{
    return info.param == Kind::Tcp ? "Tcp" : "Local";
}

std::string uniqueSocketPath()
{
    // The process id keeps test programs that run side by side apart, and the counter keeps the
    // tests of one process apart. In process 123 the first two paths end in 123_0.sock and
    // 123_1.sock.
    static std::atomic<int> counter{0};
    return "/tmp/zorv_script_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + ".sock";
}

/// A file removed when the test ends.
class TempFile
{
public:
    // Creates the file under a fresh name and fills it before returning, so a test can hand path()
    // to the client at once. The object must outlive every send that reads the file.
    explicit TempFile(const std::string &content)
    {
        // mkstemp overwrites the six X characters in place, which needs a writable array and not a
        // pointer to a literal. For the same reason path_ is copied from it after the call.
        char name[] = "/tmp/zorv_script_file_XXXXXX";
        int fd = ::mkstemp(name);
        path_ = name;
        ::close(fd);
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // whole content is in the file when the constructor ends. The string's own length is used,
        // so zero bytes are written too.
        std::ofstream(path_, std::ios::binary) << content;
    }
    ~TempFile() { std::remove(path_.c_str()); }
    const std::string &path() const { return path_; }

private:
    std::string path_;
};

/// Whether the process holds a descriptor of the file at path.
bool isOpen(const std::string &path)
{
    // Each entry in this directory is a symbolic link from a descriptor number to the file it has
    // open. The comparison is by text, so the path must be absolute and spelled as the kernel
    // resolves it.
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        // A descriptor may be closed between the listing and the look at its link. This overload
        // then returns an empty path, which matches nothing, where the other overload would throw.
        std::error_code ignored;
        if (std::filesystem::read_symlink(entry.path(), ignored) == path) {
            return true;
        }
    }
    return false;
}

// Counts the processor time of all threads in the process. A receive thread that spins therefore
// shows up even while the calling test thread sleeps.
double processCpuMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    // Seconds and nanoseconds both become milliseconds: 2 s and 500000000 ns give 2000 + 0.5e9 /
    // 1e6 = 2500.0.
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

// Texts that differ between the transports.
struct Texts
{
    const char *alreadyConnected;
    // Only the beginning of the line, since the reason that follows varies. The same holds for the
    // login time-out, the failed receive and the failed write.
    const char *connectFailed;
    const char *loginTimeout;
    const char *recvFailed;
    // Complete lines, compared for equality in SendsNeedConnectionAndLogin, which walks its
    // operations by the same index. The order of the three entries is therefore part of the
    // contract, here and in notLogined.
    const char *notConnected[3];  // send, sendString, sendFile
    const char *notLogined[3];
    // Indexed by Row::writeText in FailedWriteTearsDownLink: 0 for send, 1 for sendString, 2 for
    // sendFile.
    const char *writeFailed[3];
    // Used for a file that cannot be read. The test appends "cannot read ", the path and the
    // system's reason to get the full line.
    const char *sendFileFailed;
};

// The initialisers are positional and must follow the order of the fields. The wording is uneven,
// such as "RTDE" in the login time-out or the first notLogined entry without "Tcp", and has to
// match what the transport logs, so a text can change here only together with the transport.
const Texts kTcpTexts = {
    "SCRIPT client already connected",
    "SCRIPT client connected FAILED: ",
    "RTDE client login TIMEOUT: ",
    "Script Tcp client recv package failed: ",
    {"SCRIPT Tcp client send FAILED: not connected", "SCRIPT Tcp client send FAILED: not connected",
     "SCRIPT Tcp client send FAILED: not connected"},
    {"SCRIPT client send FAILED: not logined", "SCRIPT Tcp client send FAILED: not logined",
     "SCRIPT Tcp client send FAILED: not logined"},
    {"SCRIPT Tcp client write FAILED: ", "SCRIPT Tcp client write FAILED: ", "SCRIPT Tcp client write FAILED: "},
    "SCRIPT Tcp client send FAILED: ",
};

// The sendFile entries lack the "Uds" that the send and sendString entries have. This is why the
// tables hold one text per operation and not one per transport.
const Texts kLocalTexts = {
    "RTDE client already connected",
    "Connect to ",
    "Script Uds client login TIMEOUT: ",
    "Script Uds client recv package failed: ",
    {"SCRIPT Uds client send FAILED: not connected", "SCRIPT Uds client send FAILED: not connected",
     "SCRIPT client send FAILED: not connected"},
    {"SCRIPT Uds client send FAILED: not logined", "SCRIPT Uds client send FAILED: not logined",
     "SCRIPT client send FAILED: not logined"},
    {"SCRIPT Uds client write FAILED: ", "SCRIPT Uds client write FAILED: ", "SCRIPT client write FAILED: "},
    "SCRIPT client send FAILED: ",
};

// Runs every TEST_P once per transport. SetUp starts a service and builds a client whose log
// lines, events and variable updates land in the three collectors; the test then connects, usually
// through connectAndLogin, and compares the collectors and the service's record with what it
// expects.
class ScriptChannel : public ::testing::TestWithParam<Kind>
{
protected:
    void SetUp() override
    {
        if (local()) {
            path_ = uniqueSocketPath();
            fake_ = std::make_unique<ScriptService>(path_);
            // The path is a static setting of the transport, shared by the whole process. It is
            // set before the client is built, so that the client and the service use the same
            // socket.
            ConnectorScriptUds::setSocketPathForTesting(path_);
        } else {
            fake_ = std::make_unique<ScriptService>();
        }
        // The number picks the transport: 0 is TCP and 1 is the local socket. Other numbers give a
        // client without a connector, as UnknownTransportHasNoConnector shows with 2.
        client_ = std::make_unique<ScriptClient>(local() ? 1 : 0);
        client_->setLogHandler(log_.handler());
        // Events are kept as decimal text, so event 1 is compared as "1" throughout the tests.
        client_->setEventHandler([this](int event) { events_.add(std::to_string(event)); });
        client_->subscribeVariableUpdate(
            [this](const std::string &name, const std::string &value) { updates_.add(name + "=" + value); });
    }

    void TearDown() override
    {
        // The client must go first. Destroying it can still raise an event and write log lines,
        // and the collectors its handlers refer to are declared after client_, so they would
        // already be gone if the client were left to the fixture's destructor.
        client_.reset();
        fake_.reset();
        // The setting is static and would otherwise carry this test's path into later tests of the
        // same process.
        ConnectorScriptUds::setSocketPathForTesting("");
    }

    bool local() const { return GetParam() == Kind::Local; }
    const Texts &texts() const { return local() ? kLocalTexts : kTcpTexts; }

    // The local transport ignores address and port: give it ones that lead
    // nowhere.
    int connect() { return local() ? client_->connect("127.0.0.254", 1) : client_->connect("127.0.0.1", fake_->port()); }

    // Returns void because the ASSERT macros need that. A failed ASSERT here leaves only this
    // helper, and the calling test carries on.
    void connectAndLogin()
    {
        ASSERT_EQ(connect(), 0) << log_.dump();
        const char *start = "Start zorv_script recv polling...";
        // Taken before the login, because the thread may write its line before login returns and
        // the log may hold the lines of earlier logins. The wait below is for one more than this
        // count.
        const auto starts = log_.count(kLogInfo, start);
        ASSERT_EQ(client_->login("user", "password"), 0) << log_.dump();
        // Login returns as the receive thread starts; its start line follows
        // and must not land in a test's own window of log lines.
        ASSERT_TRUE(eventually([&] { return log_.count(kLogInfo, start) > starts; })) << log_.dump();
    }

    // The receive thread pauses after the link is gone or after logout; a
    // login before that pause times out by design.
    void waitForPause(int pauses)
    {
        // Counts the pause lines since the log was last cleared, not since the call. A test that
        // clears the log after each round can therefore pass 1 every time.
        ASSERT_TRUE(eventually([&] { return log_.count(kLogInfo, "Pause zorv_script recv polling...") >= pauses; }))
            << log_.dump();
    }

    // Gives a test the bare transport without a ScriptClient around it, which exposes counters
    // such as readsStarted() and chunksReceived(). The caller owns it, and it should be declared
    // after the collectors its handlers use, so that it is destroyed before them.
    std::unique_ptr<ConnectorScriptStream> makeConnector()
    {
        if (local()) {
            return std::make_unique<ConnectorScriptUds>();
        }
        return std::make_unique<ConnectorScriptTcp>();
    }

    int connectConnector(ConnectorScriptStream &connector)
    {
        // A local socket has no port, so 0 merely fills the parameter.
        return local() ? connector.connect(path_, 0) : connector.connect("127.0.0.1", fake_->port());
    }

    // Stays empty under TCP, where the service is reached through its port.
    std::string path_;
    std::unique_ptr<ScriptService> fake_;
    std::unique_ptr<ScriptClient> client_;
    LogCapture log_;
    Collector<std::string> events_;
    Collector<std::string> updates_;
};

TEST_P(ScriptChannel, ConnectTwiceThenDisconnectOnce)
{
    ASSERT_EQ(connect(), 0) << log_.dump();
    EXPECT_TRUE(client_->hasConnected());
    EXPECT_FALSE(client_->hasLogined());

    // The result 1 is neither success nor failure: the client was already connected and keeps its
    // link.
    EXPECT_EQ(connect(), 1);
    EXPECT_EQ(log_.count(kLogWarning, texts().alreadyConnected), 1) << log_.dump();
    // The service accepts on its own time, so the test waits for the first connection before it
    // counts. The count of 1 then shows that the second connect opened nothing.
    ASSERT_TRUE(fake_->waitForConnections(1, kWait));
    EXPECT_EQ(fake_->connectionCount(), 1);

    EXPECT_EQ(client_->disconnect(), 0);
    EXPECT_FALSE(client_->hasConnected());
    // Event 1 is raised for a disconnect the program asked for as well, not just for a lost link.
    EXPECT_EQ(events_.all(), std::vector<std::string>{"1"});
    // Both transports are expected to write this line with "Tcp" in it, so it is not part of the
    // Texts tables.
    EXPECT_EQ(log_.count(kLogInfo, "SCRIPT Tcp client disconnected."), 1);
    EXPECT_TRUE(fake_->waitForClosed(1, kWait));

    // Not connected: nothing to do, nothing reported.
    log_.clear();
    EXPECT_EQ(client_->disconnect(), 0);
    EXPECT_TRUE(log_.lines().empty());
    EXPECT_EQ(events_.size(), 1u);
}

TEST_P(ScriptChannel, RefusedConnectLeavesClientDown)
{
    fake_->refuseConnections();
    EXPECT_EQ(connect(), -1);
    EXPECT_FALSE(client_->hasConnected());
    EXPECT_EQ(log_.count(kLogError, texts().connectFailed), 1) << log_.dump();
    // The local entry in the table is only "Connect to ", which says little, so the path and the
    // failure are checked here as well.
    if (local()) {
        EXPECT_EQ(log_.count(kLogError, "Connect to " + path_ + " FAILED: "), 1) << log_.dump();
    }
    EXPECT_EQ(client_->login("user", "password"), -1);
    // An event marks the end of a link. No link came up here, so none is due.
    EXPECT_EQ(events_.size(), 0u);
}

TEST_P(ScriptChannel, LoginBeforeConnectFailsSilently)
{
    EXPECT_EQ(client_->login("user", "password"), -1);
    EXPECT_FALSE(client_->hasLogined());
    EXPECT_TRUE(log_.lines().empty()) << log_.dump();
}

TEST_P(ScriptChannel, SecondLoginTimesOutWhileReadingGoesOn)
{
    connectAndLogin();
    EXPECT_EQ(log_.count(kLogInfo, local() ? "Script Uds Client login" : "Script Client login"), 1);

    // The receive thread is busy reading and takes no new login until it has paused, so this call
    // runs into its time-out. The earlier login stays valid.
    EXPECT_EQ(client_->login("user", "password"), -1);
    EXPECT_EQ(log_.count(kLogError, texts().loginTimeout), 1) << log_.dump();
    EXPECT_TRUE(client_->hasLogined());

    // A reply that arrives after the failed login shows that the receive thread was not disturbed
    // by it.
    ASSERT_TRUE(fake_->sendReply(update("v", "3") + M));
    ASSERT_TRUE(updates_.waitFor(1));
    EXPECT_EQ(updates_.all(), std::vector<std::string>{"v=3"});
    // The channel carries no login message.
    EXPECT_EQ(fake_->received(), "");
}

TEST_P(ScriptChannel, SendOperationsWriteExactBytes)
{
    connectAndLogin();

    std::string fileContent(1300, '\0');
    // The factor 7 shares no divisor with 256, so each run of 256 bytes holds every byte value
    // once. Neighbours differ by 7 modulo 256, so the end marker cannot occur. The 1300 bytes are
    // two pieces of 512 and a rest of 276.
    for (std::size_t i = 0; i < fileContent.size(); ++i) {
        fileContent[i] = static_cast<char>(i * 7 % 256);
    }
    TempFile file(fileContent);
    TempFile fileWithMarker("ab" + M + "cd");
    TempFile fileEndingWithMarker("abc" + M);
    // The number that follows is the index of the first marker found: 1 for "a", marker, "b", and
    // 2 for the file that starts with "ab".
    const std::string refusal = "Script send fail! The script contains '\\r\\n\\r\\n' at index [";

    struct Row
    {
        const char *name;
        std::function<int()> op;
        std::string wire;     // bytes expected on the wire
        int result;
        std::string refused;  // expected refusal line, if any
    };
    ScriptClient &c = *client_;
    // A marker is tolerated only when the first one found is also the end of the text. In "abc"
    // plus marker it starts at 3 and 3 + 4 is the size 7, so the text goes out with a second
    // marker behind it. In "x" with two markers the first starts at 1 and ends at 5 of 9 bytes, so
    // the script is refused. The explicit length 6 keeps the leading zero byte in the string.
    const std::vector<Row> rows = {
        {"empty text", [&] { return c.sendString(""); }, M, 0, ""},
        {"marker inside", [&] { return c.sendString("a" + M + "b"); }, "", -1, refusal + "1]\n"},
        {"marker at the end", [&] { return c.sendString("abc" + M); }, "abc" + M + M, 0, ""},
        {"two markers at the end", [&] { return c.sendString("x" + M + M); }, "", -1, refusal + "1]\n"},
        {"bytes unchanged", [&] { return c.sendString(std::string("\0\x01\xff\r\nz", 6)); },
         std::string("\0\x01\xff\r\nz", 6) + M, 0, ""},
        {"writer", [&] { return c.send("foo", [](ScriptWriter &w) { w.print("x = 1"); return 0; }); },
         "def foo() \nx = 1\nend\n" + M, 0, ""},
        {"writer keeps markers",
         [&] {
             // Text from a writer is not searched for markers. write adds its bytes as they are
             // and print adds a line end, so print("") yields the newline before "end". The two
             // reserved calls leave no trace on the wire and return the writer for chaining.
             return c.send("f", [](ScriptWriter &w) {
                 w.write("a\r\n\r\nb", 6).reserved1().reserved6().print("");
                 return 0;
             });
         },
         "def f() \na\r\n\r\nb\nend\n" + M, 0, ""},
        {"file of 1300 bytes", [&] { return c.sendFile(file.path()); }, fileContent + M, 0, ""},
        {"file with marker inside", [&] { return c.sendFile(fileWithMarker.path()); }, "", -1, refusal + "2]\n"},
        {"file ending with marker", [&] { return c.sendFile(fileEndingWithMarker.path()); }, "abc" + M + M, 0, ""},
    };

    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Both records are emptied for each row, so that the byte comparison and the index 0 into
        // the log lines concern this row alone.
        fake_->clearReceived();
        log_.clear();
        EXPECT_EQ(row.op(), row.result);
        // A sentinel script shows that nothing else was written before it.
        ASSERT_EQ(client_->sendString("#"), 0);
        // For the empty text the wire holds a marker, "#" and a marker, 9 bytes in all. For a
        // refused row only the 5 bytes of the sentinel remain.
        const std::string expected = row.wire + "#" + M;
        ASSERT_TRUE(fake_->waitForBytes(expected.size(), kWait));
        EXPECT_EQ(fake_->received(), expected);
        if (!row.refused.empty()) {
            ASSERT_EQ(log_.lines().size(), 1u) << log_.dump();
            EXPECT_EQ(log_.lines()[0].level, kLogError);
            EXPECT_EQ(log_.lines()[0].message, row.refused);
        } else {
            EXPECT_TRUE(log_.lines().empty()) << log_.dump();
        }
    }

    // An empty writer throws and writes nothing.
    fake_->clearReceived();
    // Calling an empty std::function throws bad_function_call, and send lets it through to the
    // caller, as it does with an exception thrown by the writer itself.
    EXPECT_THROW(client_->send("f", nullptr), std::bad_function_call);
    EXPECT_THROW(client_->send("f", [](ScriptWriter &) -> int { throw std::runtime_error("writer"); }),
                 std::runtime_error);
    ASSERT_EQ(client_->sendString("#"), 0);
    // The 5 bytes are "#" and the four-byte marker. Had either throwing writer left its "def f()"
    // line behind, the comparison below would find it in front.
    ASSERT_TRUE(fake_->waitForBytes(5, kWait));
    EXPECT_EQ(fake_->received(), "#" + M);
    EXPECT_EQ(fake_->scripts(), std::vector<std::string>{"#"});
}

TEST_P(ScriptChannel, SendFileSendsNothingOfAFileItCannotRead)
{
    connectAndLogin();
    // One byte past a whole piece of 512: the last read is short.
    const std::string script = "x = 1\n" + std::string(506, '#') + "\n";
    // The size is 6 + 506 + 1 = 513 bytes.
    TempFile readable(script);
    TempFile empty("");
    const std::string missing = "/nonexistent/zorv/script.txt";
    // Linux lets a folder be opened for reading and reports EISDIR only at the read. This row
    // therefore covers a failure after a successful open, while the missing file covers a failed
    // open.
    const std::string folder = "/tmp";
    // Takes the wording from the system for the error number, so the expected line does not depend
    // on how the platform phrases it.
    auto reason = [](int error) { return std::error_code(error, std::system_category()).message(); };

    struct Row
    {
        const char *name;
        std::string path;
        int result;
        std::string wire;   // bytes expected on the wire
        std::string error;  // expected error line, if any
    };
    const std::string failed = std::string(texts().sendFileFailed) + "cannot read ";
    const std::vector<Row> rows = {
        {"missing file", missing, -1, "", failed + missing + ": " + reason(ENOENT)},
        {"folder", folder, -1, "", failed + folder + ": " + reason(EISDIR)},
        {"readable file", readable.path(), 0, script + M, ""},
        {"empty file", empty.path(), 0, M, ""},
    };

    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        fake_->clearReceived();
        log_.clear();
        EXPECT_EQ(client_->sendFile(row.path), row.result);
        // Holds for the failing rows too: the descriptor has to be closed on every way out of
        // sendFile.
        EXPECT_FALSE(isOpen(row.path));
        if (row.error.empty()) {
            EXPECT_TRUE(log_.lines().empty()) << log_.dump();
        } else {
            ASSERT_EQ(log_.lines().size(), 1u) << log_.dump();
            EXPECT_EQ(log_.lines()[0].level, kLogError);
            EXPECT_EQ(log_.lines()[0].message, row.error);
        }
        // The link stays up and usable; a sentinel script shows that
        // nothing else was written before it.
        EXPECT_TRUE(client_->hasConnected());
        EXPECT_TRUE(client_->hasLogined());
        ASSERT_EQ(client_->sendString("#"), 0);
        const std::string expected = row.wire + "#" + M;
        ASSERT_TRUE(fake_->waitForBytes(expected.size(), kWait));
        EXPECT_EQ(fake_->received(), expected);
    }
    EXPECT_EQ(events_.size(), 0u);
}

TEST_P(ScriptChannel, SendsNeedConnectionAndLogin)
{
    // The order must be that of the arrays in Texts. The file does not exist on purpose: the
    // connection and login are checked before it is opened, otherwise the line would speak of a
    // file that cannot be read.
    const std::vector<std::function<int()>> ops = {
        [&] { return client_->send("f", [](ScriptWriter &) { return 0; }); },
        [&] { return client_->sendString("x"); },
        [&] { return client_->sendFile("/nonexistent"); },
    };
    // Each operation refuses with its own error line.
    auto expectRefused = [&](const char *const *expected) {
        for (std::size_t i = 0; i < ops.size(); ++i) {
            SCOPED_TRACE(i);
            log_.clear();
            EXPECT_EQ(ops[i](), -1);
            // Exactly one line, so an operation must stop at the first condition that fails and
            // not report a second.
            ASSERT_EQ(log_.lines().size(), 1u);
            EXPECT_EQ(log_.lines()[0].level, kLogError);
            EXPECT_EQ(log_.lines()[0].message, expected[i]);
        }
    };
    expectRefused(texts().notConnected);
    ASSERT_EQ(connect(), 0);
    expectRefused(texts().notLogined);
    EXPECT_EQ(fake_->received(), "");
}

TEST_P(ScriptChannel, FailedWriteTearsDownLink)
{
    // While the receive thread sits in a callback it cannot notice the
    // reset, so the write is the first to meet it.
    std::promise<void> entered;
    std::promise<void> release;
    // The callback captures this variable by reference, so it waits on whatever future the current
    // round has stored here.
    std::shared_future<void> released = release.get_future().share();
    // A promise accepts one value, and a second set_value would throw on the receive thread. The
    // test resets the flag between rounds only while that thread is paused.
    bool enteredOnce = false;
    client_->subscribeVariableUpdate([&](const std::string &, const std::string &) {
        if (!enteredOnce) {
            enteredOnce = true;
            entered.set_value();
            released.wait();
        }
    });

    const std::string big(1 << 20, 's');
    TempFile bigFile(big);
    struct Row
    {
        const char *name;
        std::function<int()> op;
        int writeText;  // index into the texts
        // Events expected from the failing call itself. The table asks for one from sendFile and
        // for none from send and sendString.
        int events;
    };
    const std::vector<Row> rows = {
        {"send", [&] { return client_->send("f", [&](ScriptWriter &w) { w.print(big); return 0; }); }, 0, 0},
        {"sendString", [&] { return client_->sendString(big); }, 1, 0},
        {"sendFile", [&] { return client_->sendFile(bigFile.path()); }, 2, 1},
    };

    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row &row = rows[i];
        SCOPED_TRACE(row.name);
        // Promises and their futures serve once, so each round gets new ones before its connection
        // exists and the callback can run.
        entered = std::promise<void>();
        release = std::promise<void>();
        released = release.get_future().share();
        enteredOnce = false;
        // The collector spans all rounds, so each round compares the increase and not the total.
        const std::size_t eventsBefore = events_.size();

        ASSERT_EQ(connect(), 0) << log_.dump();
        ASSERT_EQ(client_->login("user", "password"), 0) << log_.dump();
        // The service counts connections over the whole test: round 0 waits for 1, round 2 for 3.
        ASSERT_TRUE(fake_->waitForConnections(static_cast<int>(i) + 1, kWait));
        ASSERT_TRUE(fake_->sendReply(update("v", "1") + M));
        // The reset may follow only once the receive thread is known to sit in the callback.
        // Otherwise that thread could notice the lost link before the write does.
        ASSERT_EQ(entered.get_future().wait_for(kWait), std::future_status::ready);
        fake_->resetClient();

        EXPECT_EQ(row.op(), -1);
        EXPECT_EQ(log_.count(kLogError, texts().writeFailed[row.writeText]), 1) << log_.dump();
        // The receive thread is still blocked at this point, so the state and the events seen here
        // come from the failed write alone. They must be checked before release is set.
        EXPECT_FALSE(client_->hasConnected());
        EXPECT_EQ(events_.size() - eventsBefore, static_cast<std::size_t>(row.events));

        release.set_value();
        // The receive thread finds the socket closed and clears the login.
        EXPECT_TRUE(eventually([&] { return !client_->hasLogined(); }));
        // The next round's login would time out if the receive thread had not paused yet. Clearing
        // the log afterwards lets the counts of 1 hold again in that round.
        waitForPause(1);
        log_.clear();
    }
}

TEST_P(ScriptChannel, ProbeDuringStalledWriteLeavesTheWriteIntact)
{
    connectAndLogin();
    fake_->stopReading();
    // More than the client's send buffer (at most twice the host's largest
    // socket buffer) and the service's fixed receive buffer (2 MiB) take.
    std::size_t largestBuffer = 4 << 20;
    // If the file cannot be opened, the extraction leaves the variable untouched and the 4 MiB
    // default stands.
    std::ifstream("/proc/sys/net/core/wmem_max") >> largestBuffer;
    // With a limit of 212992 the text is 425984 + 4194304 = 4620288 bytes. The buffers take at
    // most 425984 + 2097152 = 2523136, so about 2 MiB are left over and the write has to stall.
    const std::string big(2 * largestBuffer + (4 << 20), 'w');
    // The launch policy forces a thread of its own. A deferred task would not start before get(),
    // and the probes below would meet no write at all.
    auto result = std::async(std::launch::async, [&] { return client_->sendString(big); });
    for (int i = 0; i < 200; ++i) {
        EXPECT_TRUE(client_->hasConnected());
        std::this_thread::sleep_for(Ms(1));
    }
    // Looks without waiting. If the write had already finished, the probes above would not have
    // overlapped it and the test would prove nothing.
    EXPECT_EQ(result.wait_for(Ms(0)), std::future_status::timeout) << "the write should still be stalled";
    fake_->resumeReading();
    ASSERT_EQ(result.wait_for(Ms(30000)), std::future_status::ready);  // slow only under a sanitizer
    EXPECT_EQ(result.get(), 0) << log_.dump();
    ASSERT_TRUE(fake_->waitForScripts(1, kWait));
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print several megabytes on a mismatch.
    EXPECT_TRUE(fake_->received() == big + M);
    EXPECT_EQ(events_.size(), 0u);
}

TEST_P(ScriptChannel, ProbeTakesNothingFromTheReplyStream)
{
    ASSERT_EQ(connect(), 0);
    ASSERT_TRUE(fake_->waitForConnections(1, kWait));
    ASSERT_TRUE(fake_->sendReply(update("abc", "[1,2]") + M));
    // Nobody is logged in, so the reply sits unread in the socket while the probes run. A probe
    // that consumed even one byte would damage the reply, which shows later as a missing update or
    // a parse warning.
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(client_->hasConnected());
    }
    ASSERT_EQ(client_->login("user", "password"), 0);
    ASSERT_TRUE(updates_.waitFor(1));
    // The list was sent as [1,2] and is delivered as {1,2}: square brackets become braces on the
    // way to the callback.
    EXPECT_EQ(updates_.all(), std::vector<std::string>{"abc={1,2}"});
    EXPECT_EQ(log_.count(kLogWarning, "Parse json string"), 0) << log_.dump();
}

// Nobody reads, so reply bytes wait in the socket; the probe still sees the
// peer go, at once.
TEST_P(ScriptChannel, ProbeSeesTheEndBehindUnreadReplies)
{
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset" : "closed");
        // It is 0 in the first round and 1 in the second. As each round adds one connection and
        // one event, it serves as the base for both waits.
        const int before = fake_->connectionCount();
        ASSERT_EQ(connect(), 0);
        ASSERT_TRUE(fake_->waitForConnections(before + 1, kWait));
        ASSERT_TRUE(fake_->sendReply(update("v", "1") + M));
        EXPECT_TRUE(client_->hasConnected());
        if (reset) {
            fake_->resetClient();
        } else {
            fake_->closeClient();
        }
        EXPECT_TRUE(eventually([&] { return !client_->hasConnected(); }, Ms(2000)));
        EXPECT_FALSE(client_->hasLogined());
        ASSERT_TRUE(events_.waitFor(before + 1));
    }
    EXPECT_EQ(events_.all(), (std::vector<std::string>{"1", "1"}));
}

// How the peer goes away, and whether the client was reading at the time.
struct Loss
{
    const char *name;
    // Chooses between resetClient(), which breaks the link off, and closeClient(), which ends it
    // in order.
    bool reset;
    // Without a login no read is under way, so the loss stays unnoticed until somebody asks
    // hasConnected().
    bool loggedIn;
};

TEST_P(ScriptChannel, LostLinkIsReportedOnceAndReadingStops)
{
    const std::vector<Loss> losses = {
        {"closed while reading", false, true},
        {"reset while reading", true, true},
        {"closed while idle", false, false},
        {"reset while idle", true, false},
    };
    // The service lives through all four cases and counts on, so the expected number has to grow
    // along with it.
    int connections = 0;
    for (const auto &loss : losses) {
        SCOPED_TRACE(loss.name);
        // The log and the events are declared before the connector and so outlive it, as its
        // handlers refer to them until it is destroyed.
        LogCapture log;
        Collector<std::string> events;
        auto connector = makeConnector();
        connector->setLogHandler(log.handler());
        connector->setEventHandler([&](int event) { events.add(std::to_string(event)); });
        ASSERT_EQ(connectConnector(*connector), 0);
        ASSERT_TRUE(fake_->waitForConnections(++connections, kWait));
        if (loss.loggedIn) {
            ASSERT_EQ(connector->login("", ""), 0);
        }

        if (loss.reset) {
            fake_->resetClient();
        } else {
            fake_->closeClient();
        }
        if (loss.loggedIn) {
            // The receive thread notices by itself.
            // The event comes first, then the line.
            ASSERT_TRUE(events.waitFor(1)) << log.dump();
            EXPECT_TRUE(eventually([&] { return log.count(kLogError, texts().recvFailed) == 1; })) << log.dump();
            EXPECT_FALSE(connector->hasConnected());
        } else {
            // The next probe notices.
            EXPECT_TRUE(eventually([&] { return !connector->hasConnected(); }));
        }
        EXPECT_FALSE(connector->hasLogined());

        // No read is started again and no processor time is burnt.
        const auto reads = connector->readsStarted();
        const double cpuBefore = processCpuMs();
        std::this_thread::sleep_for(Ms(300));
        const double cpuUsed = processCpuMs() - cpuBefore;
        EXPECT_EQ(connector->readsStarted(), reads);
        // Half of the 300 ms slept. One thread spinning on the dead socket would use close to the
        // whole 300 ms, while threads that wait use next to nothing.
        EXPECT_LT(cpuUsed, 150.0);

        EXPECT_FALSE(connector->hasConnected());
        // The link is already gone, so the disconnect succeeds without raising a second event; the
        // next line still finds one.
        EXPECT_EQ(connector->disconnect(), 0);
        EXPECT_EQ(events.all(), std::vector<std::string>{"1"});
    }
}

// Sessions the program ends right after their login: the read that the
// receive thread starts for the login is no failed read when the disconnect
// gets there first. The race is narrow: many rounds make a run meet it.
TEST_P(ScriptChannel, QuickSessionsEndWithoutAFailedRead)
{
    constexpr int kRounds = 1000;
    LogCapture log;
    for (int round = 0; round < kRounds; ++round) {
        // A transport of its own each round: no session waits for the pause
        // of the one before.
        auto connector = makeConnector();
        // One log serves all rounds, so a single failed read in any of them is found at the end.
        connector->setLogHandler(log.handler());
        ASSERT_EQ(connectConnector(*connector), 0) << "round " << round;
        ASSERT_EQ(connector->login("", ""), 0) << "round " << round;
        ASSERT_EQ(connector->disconnect(), 0) << "round " << round;
    }
    const auto isError = [](const zorv_test::LogLine &line) { return line.level == kLogError; };
    EXPECT_EQ(log.count(isError), 0) << log.find(isError).message;
}

TEST_P(ScriptChannel, RepliesCutAtAwkwardPlaces)
{
    LogCapture log;
    Collector<std::string> got;
    auto connector = makeConnector();
    connector->setLogHandler(log.handler());
    connector->subscribeVariableUpdate(
        [&](const std::string &name, const std::string &value) { got.add(name + "=" + value); });
    connector->subscribeScriptError2(
        [&](const std::string &data, const std::string &traceback) { got.add("error " + data + "|" + traceback); });
    ASSERT_EQ(connectConnector(*connector), 0);
    ASSERT_EQ(connector->login("", ""), 0);
    ASSERT_TRUE(fake_->waitForConnections(1, kWait));

    const std::string v3 = update("v", "3");
    const std::string v12 = update("v", "12");
    struct Row
    {
        const char *name;
        std::vector<std::string> writes;
        std::vector<std::string> tcp;
        std::vector<std::string> local;
        // How many parse warnings the row may cause. The numbers differ between the transports
        // only where the last marker arrives after a four-byte chunk.
        int tcpWarnings;
        int localWarnings;
    };
    // The cuts fall inside the marker, inside a number and inside the reply text. In the four-byte
    // row "12" arrives first and "3}" follows, so the value must be 123 and not 12. With two
    // updates in one batch TCP delivers both and the local socket only the first. The texts of an
    // error keep their JSON quotes.
    const std::vector<Row> rows = {
        {"marker split in halves", {v3 + "\r\n", "\r\n"}, {"v=3"}, {"v=3"}, 0, 0},
        {"three reads, two marker bytes last", {v3.substr(0, 9), v3.substr(9) + "\r\n", "\r\n"}, {"v=3"}, {"v=3"}, 0, 0},
        {"three-byte final chunk", {v3 + "\r", "\n\r\n"}, {"v=3"}, {"v=3"}, 0, 0},
        {"four-byte final chunk", {v12.substr(0, v12.size() - 1), "3}\r\n", "\r\n"}, {"v=123"}, {"v=123"}, 1, 0},
        {"lost leading brace", {v3.substr(1) + M}, {"v=3"}, {"v=3"}, 0, 0},
        {"two updates in a batch", {v3 + " " + update("w", "4") + M}, {"v=3", "w=4"}, {"v=3"}, 0, 0},
        {"error, then an update",
         {R"({"event":"error","data":"bad","traceback":"t"})" + std::string("\n"), update("x", "[1]") + M},
         {R"(error "bad"|"t")", "x={1}"},
         {R"(error "bad"|"t")", "x={1}"},
         0,
         0},
    };

    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const std::size_t before = got.size();
        log.clear();
        for (const auto &write : row.writes) {
            // One write, one read: wait until the client handled it.
            const auto chunks = connector->chunksReceived();
            ASSERT_TRUE(fake_->sendReply(write));
            // Waiting for each chunk keeps the kernel from merging two writes into one read, which
            // would undo the cut the row is about.
            ASSERT_TRUE(eventually([&] { return connector->chunksReceived() == chunks + 1; }));
        }
        const auto &expected = local() ? row.local : row.tcp;
        // One copy supplies both iterators below. Two calls of all() might return two different
        // containers.
        auto all = got.all();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), expected);
        EXPECT_EQ(log.count(kLogWarning, "Parse json string"), local() ? row.localWarnings : row.tcpWarnings)
            << log.dump();
    }
    // The connector goes while logged in, with a read pending.
}

TEST_P(ScriptChannel, LogoutLetsThePendingReadFinishAndLoginResumes)
{
    // connectAndLogin waits until the read is started, so the logout below
    // leaves it pending.
    connectAndLogin();
    EXPECT_EQ(client_->logout(), 0);
    EXPECT_FALSE(client_->hasLogined());
    EXPECT_EQ(log_.count(kLogInfo, local() ? "Script Uds Client logout" : "Script Tcp Client logout"), 1);

    // The receive thread may still be short of its wait when the logout
    // lands: it then pauses first and the pending read completes after the
    // next login. Either way the reply is delivered once, before later ones.
    ASSERT_TRUE(fake_->sendReply(update("a", "1") + M));
    waitForPause(1);

    ASSERT_EQ(client_->login("user", "password"), 0) << log_.dump();
    // Delivered before the next reply is sent: one read may take both, and
    // the local socket hands on only the first update of what it reads.
    ASSERT_TRUE(updates_.waitFor(1));
    ASSERT_TRUE(fake_->sendReply(update("b", "2") + M));
    ASSERT_TRUE(updates_.waitFor(2));
    ASSERT_TRUE(fake_->sendReply(update("c", "3") + M));
    ASSERT_TRUE(updates_.waitFor(3));
    EXPECT_EQ(updates_.all(), (std::vector<std::string>{"a=1", "b=2", "c=3"}));
}

TEST_P(ScriptChannel, ReconnectAfterLostLink)
{
    connectAndLogin();
    fake_->closeClient();
    ASSERT_TRUE(events_.waitFor(1));
    // Seeing the event is not enough: the receive thread pauses a little later, and a login before
    // that would time out.
    waitForPause(1);

    ASSERT_EQ(connect(), 0) << log_.dump();
    ASSERT_TRUE(fake_->waitForConnections(2, kWait));
    ASSERT_EQ(client_->login("user", "password"), 0) << log_.dump();
    ASSERT_TRUE(fake_->sendReply(update("v", "true") + M));
    ASSERT_TRUE(updates_.waitFor(1));
    EXPECT_EQ(updates_.all(), std::vector<std::string>{"v=true"});
    EXPECT_EQ(client_->sendString("after"), 0);
    ASSERT_TRUE(fake_->waitForScripts(1, kWait));
    EXPECT_EQ(fake_->scripts(), std::vector<std::string>{"after"});
    // Still the one event of the lost link. The new connection and login raise none.
    EXPECT_EQ(events_.size(), 1u);
}

// The event handler may call back into its client: reconnect, disconnect or
// destroy it, on the program's thread or on the receive thread.
TEST_P(ScriptChannel, EventHandlerCallsBackIntoTheClient)
{
    // The trigger also decides the thread the handler runs on: the one that calls disconnect, the
    // receive thread, or the one that calls hasConnected.
    enum class Trigger { ProgramDisconnects, LostWhileReading, ProbeFindsItLost };
    enum class Action { Reconnect, Disconnect, Destroy };
    client_.reset();
    int connections = 0;
    for (const Trigger trigger : {Trigger::ProgramDisconnects, Trigger::LostWhileReading, Trigger::ProbeFindsItLost}) {
        for (const Action action : {Action::Reconnect, Action::Disconnect, Action::Destroy}) {
            SCOPED_TRACE("trigger " + std::to_string(int(trigger)) + ", action " + std::to_string(int(action)));
            LogCapture log;
            // Held by a plain pointer because the handler itself may destroy the client, which an
            // owner such as unique_ptr would then do a second time.
            ScriptClient *client = createScriptClient(local() ? 1 : 0);
            client->setLogHandler(log.handler());
            Collector<int> results;  // what the handler's own calls returned
            Collector<std::string> updates;
            client->subscribeVariableUpdate(
                [&](const std::string &name, const std::string &value) { updates.add(name + "=" + value); });
            auto connectIt = [&] { return local() ? client->connect("", 0) : client->connect("127.0.0.1", fake_->port()); };
            client->setEventHandler([&](int) {
                if (action == Action::Reconnect) {
                    results.add(connectIt());
                    results.add(client->login("u", "p"));
                } else if (action == Action::Disconnect) {
                    results.add(client->disconnect());
                } else {
                    destroyScriptClient(client);
                    // Tells the cleanup at the end of the round that the client is gone. The
                    // result is added last, so a test that sees it knows the destruction has
                    // finished.
                    client = nullptr;
                    results.add(0);
                }
            });
            ASSERT_EQ(connectIt(), 0) << log.dump();
            ASSERT_TRUE(fake_->waitForConnections(++connections, kWait));
            // In the probe case nobody may be reading, or the receive thread could find the loss
            // before the probe does.
            if (trigger != Trigger::ProbeFindsItLost) {
                ASSERT_EQ(client->login("u", "p"), 0);
            }

            // A handler that is called while the client holds a lock, or that waits for its own
            // thread, would block for good. The time limit turns that into a failed test.
            ASSERT_TRUE(zorv_test::finishesWithin([&] {
                if (trigger == Trigger::ProgramDisconnects) {
                    EXPECT_EQ(client->disconnect(), 0);
                } else if (trigger == Trigger::LostWhileReading) {
                    fake_->closeClient();
                } else {
                    fake_->closeClient();
                    // The results are looked at first, because after the handler has destroyed the
                    // client the pointer is null and must not be used for another probe.
                    EXPECT_TRUE(eventually([&] { return results.size() > 0 || !client->hasConnected(); }));
                }
            })) << "hangs";
            // Reconnecting adds two results, one for connect and one for login; the other actions
            // add one.
            ASSERT_TRUE(results.waitFor(action == Action::Reconnect ? 2 : 1)) << log.dump();
            for (int result : results.all()) {
                EXPECT_EQ(result, 0) << log.dump();
            }
            if (action == Action::Reconnect) {
                ASSERT_TRUE(fake_->waitForConnections(++connections, kWait));
                // Reading on the new connection.
                ASSERT_TRUE(fake_->sendReply(update("v", "1") + M));
                EXPECT_TRUE(updates.waitFor(1)) << log.dump();
            }
            if (client) {
                // Destroying a connected client raises an event. With the handler still in place
                // it would run its action again in the middle of the destruction.
                client->setEventHandler(nullptr);
                destroyScriptClient(client);
            }
        }
    }
}

// The destruction's event reaches a handler that calls into the client being
// destroyed: it answers as on a closed link and starts nothing new.
TEST_P(ScriptChannel, HandlerCallsIntoItsClientWhileItIsDestroyed)
{
    client_.reset();
    ScriptClient *client = createScriptClient(local() ? 1 : 0);
    client->setLogHandler(log_.handler());
    Collector<std::string> inHandler;
    // Each answer is recorded in call order, so the list compared below also shows that the link
    // already counted as closed when the event arrived.
    client->setEventHandler([&](int event) {
        inHandler.add("event " + std::to_string(event));
        inHandler.add(client->hasConnected() ? "connected" : "closed");
        const int connected = local() ? client->connect("", 0) : client->connect("127.0.0.1", fake_->port());
        inHandler.add("connect " + std::to_string(connected));
        inHandler.add("login " + std::to_string(client->login("u", "p")));
        inHandler.add("send " + std::to_string(client->sendString("x")));
    });
    ASSERT_EQ(local() ? client->connect("", 0) : client->connect("127.0.0.1", fake_->port()), 0) << log_.dump();
    ASSERT_EQ(client->login("u", "p"), 0);
    ASSERT_TRUE(fake_->waitForConnections(1, kWait));

    // Leaves only the lines of the destruction for the check of their order at the end.
    log_.clear();
    ASSERT_TRUE(zorv_test::finishesWithin([&] { destroyScriptClient(client); })) << "hangs";
    EXPECT_EQ(inHandler.all(),
              (std::vector<std::string>{"event 1", "closed", "connect -1", "login -1", "send -1"}));
    EXPECT_TRUE(fake_->waitForClosed(1, kWait));
    EXPECT_EQ(fake_->connectionCount(), 1);
    EXPECT_EQ(fake_->received(), "");
    // Logged out, then disconnected.
    const std::string logout = local() ? "Script Uds Client logout" : "Script Tcp Client logout";
    std::vector<std::string> teardown;
    // Other lines may be in the log as well, such as those of the handler's refused calls. Only
    // the two whose order matters are picked out.
    for (const auto &line : log_.lines()) {
        if (line.message == logout || line.message == "SCRIPT Tcp client disconnected.") {
            teardown.push_back(line.message);
        }
    }
    EXPECT_EQ(teardown, (std::vector<std::string>{logout, "SCRIPT Tcp client disconnected."}));
}

TEST_P(ScriptChannel, ReplyCutShortByALostLinkIsNotGluedToTheNextOne)
{
    LogCapture log;
    Collector<std::string> got;
    auto connector = makeConnector();
    connector->setLogHandler(log.handler());
    connector->subscribeVariableUpdate(
        [&](const std::string &name, const std::string &value) { got.add(name + "=" + value); });
    ASSERT_EQ(connectConnector(*connector), 0);
    ASSERT_EQ(connector->login("", ""), 0);
    ASSERT_TRUE(fake_->waitForConnections(1, kWait));
    // Half a reply, without its end marker, then the link goes.
    ASSERT_TRUE(fake_->sendReply(update("half", "1")));
    ASSERT_TRUE(eventually([&] { return connector->chunksReceived() == 1; }));
    fake_->closeClient();
    ASSERT_TRUE(eventually([&] { return !connector->hasConnected(); }));
    // The second login needs the receive thread to have paused, and the log is not cleared, so
    // this is the first pause line of the test.
    ASSERT_TRUE(eventually([&] { return log.count(kLogInfo, "Pause zorv_script recv polling...") == 1; }));

    ASSERT_EQ(connectConnector(*connector), 0) << log.dump();
    ASSERT_EQ(connector->login("", ""), 0) << log.dump();
    ASSERT_TRUE(fake_->waitForConnections(2, kWait));
    ASSERT_TRUE(fake_->sendReply(update("whole", "2") + M));
    ASSERT_TRUE(got.waitFor(1)) << log.dump();
    // If the unfinished text had been kept, "half" would stand in front of the new reply, and it
    // would be delivered too or spoil the parsing.
    EXPECT_EQ(got.all(), std::vector<std::string>{"whole=2"});
    EXPECT_EQ(log.count(kLogWarning, "Parse json string"), 0) << log.dump();
}

// Each record's file and line are those of the statement that wrote it,
// whether in the transport's own code or in the code the transports share.
TEST_P(ScriptChannel, LogRecordsPointAtTheStatementThatWroteThem)
{
    connectAndLogin();
    // This call and the next few each provoke a record from a different place: a warning, an
    // error, a parse warning from the reply code and the lines of the teardown.
    EXPECT_EQ(connect(), 1);
    EXPECT_EQ(client_->sendString("a\r\n\r\nb"), -1);
    ASSERT_TRUE(fake_->sendReply(std::string("{\"event\":") + M));  // cut short: a parse warning
    EXPECT_TRUE(log_.waitFor("Parse json string"));
    client_->logout();
    client_->disconnect();

    std::set<std::string> files;
    for (const auto &line : log_.lines()) {
        files.insert(line.file);
        // Looks up the recorded line in the source tree and expects "LOG(" in it. A helper that
        // logs on behalf of its caller would fail here if it recorded another line than that of
        // the statement.
        const std::string statement = zorv_test::sourceLine(ZORV_SDK_SOURCE_DIR, line.file, line.line);
        EXPECT_NE(statement.find("LOG("), std::string::npos)
            << line.file << ":" << line.line << " is not a log statement: \"" << statement << "\" for "
            << line.message;
    }
    EXPECT_EQ(files.count("connector_script_stream.cpp"), 1u);
    EXPECT_EQ(files.count("script_reply.cpp"), 1u);
    // The local transport logs at least one line from its own file. Under TCP that file must not
    // appear at all.
    EXPECT_EQ(files.count("connector_script_uds.cpp"), local() ? 1u : 0u);
}

TEST_P(ScriptChannel, CallbacksMaySendFromTheReceiveThread)
{
    // The callback runs on the receive thread, so sendString must not wait for that thread or for
    // a lock held during delivery.
    client_->subscribeVariableUpdate(
        [this](const std::string &name, const std::string &value) { client_->sendString("ack " + name + value); });
    client_->subscribeScriptError([this](const std::string &data) { client_->sendString("err " + data); });
    connectAndLogin();
    // Both messages travel in one batch and are answered in order. The JSON null reaches the
    // callback as nil, so name and value give "ack vnil".
    ASSERT_TRUE(fake_->sendReply(update("v", "null") + " " + R"({"event":"error","data":[1]})" + M));
    ASSERT_TRUE(fake_->waitForScripts(2, kWait));
    EXPECT_EQ(fake_->scripts(), (std::vector<std::string>{"ack vnil", "err [1]"}));
}

TEST_P(ScriptChannel, ServiceAnswersEachScriptWhenAsked)
{
    // Runs for each complete script the service receives and returns the reply to send. Only
    // "ping" gets an update.
    fake_->onScript([](const std::string &script) { return script == "ping" ? update("pong", "{}") + M : ""; });
    connectAndLogin();
    ASSERT_EQ(client_->sendString("quiet"), 0);
    ASSERT_EQ(client_->sendString("ping"), 0);
    ASSERT_TRUE(updates_.waitFor(1));
    EXPECT_EQ(updates_.all(), std::vector<std::string>{"pong={}"});
    EXPECT_EQ(fake_->scripts(), (std::vector<std::string>{"quiet", "ping"}));
}

TEST_P(ScriptChannel, ConcurrentSendsNeverInterleave)
{
    connectAndLogin();
    constexpr int kThreads = 4;
    constexpr int kEach = 25;
    std::set<std::string> sent;
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kEach; ++i) {
            // Each text is a single repeated letter with a length of its own: thread 2 at step 7
            // sends 20207 times 'c'. Steps stay below 25 and threads lie 100 apart, so no two
            // lengths are equal, and a mixed or cut script would match none.
            sent.insert(std::string(20000 + t * 100 + i, static_cast<char>('a' + t)));
        }
    }
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop goes on changing t while the
        // threads run.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                if (client_->sendString(std::string(20000 + t * 100 + i, static_cast<char>('a' + t))) != 0) {
                    ++failures;
                }
            }
        });
    }
    for (auto &thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures, 0);
    ASSERT_TRUE(fake_->waitForScripts(kThreads * kEach, kWait));
    const auto scripts = fake_->scripts();
    // The order among threads is open, so sets are compared. The wait for 100 scripts above makes
    // sure that all have arrived.
    EXPECT_EQ(std::set<std::string>(scripts.begin(), scripts.end()), sent);
}

// Yields names such as Transports/ScriptChannel.ReconnectAfterLostLink/Tcp, which can be used to
// filter a run.
INSTANTIATE_TEST_SUITE_P(Transports, ScriptChannel, ::testing::Values(Kind::Tcp, Kind::Local), kindName);

TEST(ScriptClientTcp, AddressMustBeNumeric)
{
    ScriptService fake;
    LogCapture log;
    ScriptClient client(0);
    client.setLogHandler(log.handler());
    // A host name is reported by an exception, unlike a refused connection, which returns -1. The
    // client can still be connected afterwards.
    EXPECT_THROW(client.connect("localhost", fake.port()), std::system_error);
    EXPECT_FALSE(client.hasConnected());
    EXPECT_EQ(client.connect("127.0.0.1", fake.port()), 0);
}

// A port outside 1 to 65535 is refused, never cut to 16 bits (which would
// reach the service at port + 65536).
TEST(ScriptClientTcp, PortOutsideTheRangeIsRefused)
{
    ScriptService fake;
    LogCapture log;
    ScriptClient client(0);
    client.setLogHandler(log.handler());
    // The last entry would reach the running service if it were cut to 16 bits: with port 40000 it
    // is 105536, whose low 16 bits are 40000 again.
    for (const int port : {0, -1, 65536, int(fake.port()) + 65536}) {
        SCOPED_TRACE(port);
        EXPECT_EQ(client.connect("127.0.0.1", port), -1);
        EXPECT_EQ(log.count(kLogError, "SCRIPT client connected FAILED: port " + std::to_string(port) +
                                           " is outside 1 to 65535"),
                  1)
            << log.dump();
    }
    EXPECT_FALSE(client.hasConnected());
    EXPECT_EQ(fake.connectionCount(), 0);
}

TEST(ScriptClientTcp, NothingListeningFails)
{
    // The service ends with the inner block, which leaves a port number that was just in use and
    // that nobody listens on.
    int port;
    {
        ScriptService fake;
        port = fake.port();
    }
    LogCapture log;
    ScriptClient client(0);
    client.setLogHandler(log.handler());
    EXPECT_EQ(client.connect("127.0.0.1", port), -1);
    EXPECT_FALSE(client.hasConnected());
    EXPECT_EQ(log.count(kLogError, "SCRIPT client connected FAILED: "), 1) << log.dump();
}

// Nothing answers the connection request: the connect ends after the
// socket's time-out, not after the kernel's minutes of retries, and leaves
// no request behind. A disconnect meanwhile waits for it and finds nothing
// to close.
TEST(ScriptClientTcp, ConnectToAnAddressThatNeverAnswersTimesOut)
{
    const zorv_test::SilentListener silent;
    LogCapture log;
    Collector<int> events;
    ScriptClient client(0);
    client.setLogHandler(log.handler());
    client.setEventHandler([&](int event) { events.add(event); });
    // Runs the connect and a disconnect against the silent address and gathers what both returned,
    // whether the connect was seen waiting, and whether it came to an end.
    const zorv_test::SilentConnect outcome = silent.connectAndDisconnect(client);
    ASSERT_TRUE(outcome.ended) << "still connecting";
    EXPECT_TRUE(outcome.seenWaiting);
    EXPECT_EQ(outcome.connect, -1);
    EXPECT_EQ(outcome.disconnect, 0);
    EXPECT_EQ(log.count(kLogError, "SCRIPT client connected FAILED: Connection timed out"), 1) << log.dump();
    EXPECT_EQ(silent.attempts(), 0);
    EXPECT_FALSE(client.hasConnected());
    EXPECT_EQ(events.size(), 0U);

    ScriptService fake;
    EXPECT_EQ(client.connect("127.0.0.1", fake.port()), 0);
}

TEST(ScriptClientTcp, ConnectsOverIpv6)
{
    int listener = ::socket(AF_INET6, SOCK_STREAM, 0);
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    // The port is left at zero, so the kernel picks a free one. A machine without IPv6 fails in
    // one of these calls, which skips the test and does not fail it.
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0 ||
        ::listen(listener, 1) != 0) {
        if (listener >= 0) {
            ::close(listener);
        }
        GTEST_SKIP() << "no IPv6 loopback here";
    }
    // Reads back the port the kernel chose, in network byte order, hence the ntohs below.
    socklen_t length = sizeof(address);
    ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length);
    {
        // Nobody calls accept: the kernel completes the connection from the listener's queue,
        // which is enough for connect. The block destroys the client before the listener is
        // closed.
        LogCapture log;
        ScriptClient client(0);
        client.setLogHandler(log.handler());
        EXPECT_EQ(client.connect("::1", ntohs(address.sin6_port)), 0) << log.dump();
    }
    ::close(listener);
}

TEST(ScriptClientTcp, ReplyWithoutMarkerIsBounded)
{
    LogCapture log;
    Collector<std::string> got;
    ScriptService fake;
    ConnectorScriptTcp connector;
    connector.setLogHandler(log.handler());
    connector.subscribeVariableUpdate([&](const std::string &name, const std::string &) { got.add(name); });
    ASSERT_EQ(connector.connect("127.0.0.1", fake.port()), 0);
    ASSERT_EQ(connector.login("", ""), 0);
    ASSERT_TRUE(fake.waitForConnections(1, kWait));

    // The limit is 16777216 bytes, so one more MiB makes 17825792, sent as 17 writes of 1 MiB with
    // no marker in them.
    const std::size_t total = ScriptReplyReader::kMaxPendingText + (1u << 20);
    const std::vector<std::string> writes(total / (1u << 20), std::string(1u << 20, 'x'));
    ASSERT_TRUE(fake.sendReply(writes));
    // All bytes must still be read although the text is too long, otherwise the service's write
    // would stall and later replies would not come through.
    ASSERT_TRUE(eventually([&] { return connector.bytesReceived() == total; }, Ms(20000)));
    EXPECT_EQ(log.count(kLogError, "Script reply exceeds 16777216 bytes"), 1) << log.dump();

    // The end of the oversized reply goes with it; the next batch arrives.
    ASSERT_TRUE(fake.sendReply("xx" + M));
    // Two letters and the four bytes of the marker make 6. Waiting here lets the oversized reply
    // end before the next one is sent.
    ASSERT_TRUE(eventually([&] { return connector.bytesReceived() == total + 6; }));
    ASSERT_TRUE(fake.sendReply(update("after", "1") + M));
    ASSERT_TRUE(got.waitFor(1));
    EXPECT_EQ(got.all(), std::vector<std::string>{"after"});
    EXPECT_EQ(log.count(kLogWarning, "Parse json string"), 0);
}

TEST(ScriptClient, UnknownTransportHasNoConnector)
{
    // No transport belongs to 2, yet the object can be created and called: each call answers -1 or
    // false.
    ScriptClient client(2);
    client.setLogHandler([](int, const char *, int, const std::string &) { FAIL() << "nothing to log"; });
    EXPECT_EQ(client.connect("127.0.0.1", 1), -1);
    EXPECT_FALSE(client.hasConnected());
    EXPECT_EQ(client.login("u", "p"), -1);
    EXPECT_FALSE(client.hasLogined());
    EXPECT_EQ(client.logout(), -1);
    EXPECT_EQ(client.disconnect(), -1);
    EXPECT_EQ(client.sendString("x"), -1);
    EXPECT_EQ(client.sendFile("x"), -1);
    // The empty writer is not called without a connector, so this returns -1 where a logged-in
    // client throws bad_function_call.
    EXPECT_EQ(client.send("x", nullptr), -1);
    EXPECT_EQ(client.subscribeVariableUpdate(nullptr), -1);
    EXPECT_EQ(client.subscribeScriptError(nullptr), -1);
    EXPECT_EQ(client.subscribeScriptError2(nullptr), -1);
    EXPECT_EQ(client.setEventHandler(nullptr), -1);
}

TEST(ScriptClient, CFunctions)
{
    ScriptClient *client = createScriptClient(2);
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->connect("127.0.0.1", 1), -1);
    destroyScriptClient(client);
    // A null pointer is accepted and does nothing, as with delete.
    destroyScriptClient(nullptr);
    // The C code creates a client with 5, also a number other than 0 and 1, and returns -1 if it
    // gets a null pointer.
    EXPECT_EQ(zorv_script_c_header_check(), 0);
}

}  // namespace
}  // namespace zorv_sdk
}  // namespace kovo
