// The fake controller program run as a person runs it: a scenario that uses
// every documented member reaches real SDK clients, SIGTERM ends the program,
// and a member of the wrong type ends it with an error that names it.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "connector_asio/connector_asio.h"
#include "connector_rtde_uds/connector_rtde_uds.h"
#include "connector_script_uds/connector_script_uds.h"
#include "rtde/rtde_internal.h"
#include "zorv_sdk/common/zorv_exception.h"
#include "zorv_sdk/rpc/rpc_client.h"
#include "zorv_sdk/rtde/rtde_client.h"
#include "zorv_sdk/script/script_client.h"
#include "zorv_test_support.h"

// posix_spawn() takes the child's environment as an argument, and POSIX leaves it to the program
// to declare this variable.
extern char **environ;

namespace {

using namespace std::chrono_literals;
using kovo::common_interface::RobotModeType;
using kovo::common_interface::ZorvException;
using kovo::zorv_sdk::InputParser;
using kovo::zorv_sdk::RpcClient;
using kovo::zorv_sdk::RtdeClient;
using kovo::zorv_sdk::RtdeInternalAccess;
using kovo::zorv_sdk::ScriptClient;
using nlohmann::json;
using zorv_test::contains;
using zorv_test::kWait;

/// A fresh folder for the scenario file and the sockets, removed at the end.
class TempDir
{
public:
    // mkdtemp() creates the folder and writes its unique ending over the six X characters in
    // place, so the pattern has to be a writable string.
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "fake_controller_XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    // Only builds the path, as a string ready for JSON and file streams; nothing is created.
    std::string operator/(const std::string &name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

/// The program running (on a scenario file when one is given); its output
/// lines are read as they come. Killed at the end when still running.
class Program
{
public:
    // Gives the child /dev/null as input and a pipe each for output and errors, then leaves both
    // read ends to the reader thread.
    explicit Program(const std::string &scenarioPath = "")
    {
        int out[2], err[2];
        // O_CLOEXEC keeps the pipe's own descriptors out of this child and other children. The
        // copies made by adddup2 as 1 and 2 do not carry the flag, so those are what the program
        // writes to.
        if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipes";
            // No child and no reader exist here: pid_ stays -1 and reader_ is not joinable, so the
            // destructor has nothing to do.
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        const std::string program = FAKE_CONTROLLER_PATH;
        // Without a scenario path the second entry is already the closing null, so the program
        // sees no argument at all.
        char *argv[] = {const_cast<char *>(program.c_str()),
                        scenarioPath.empty() ? nullptr : const_cast<char *>(scenarioPath.c_str()), nullptr};
        if (::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) {
            pid_ = -1;
            ADD_FAILURE() << "cannot start " << program;
        }
        // The two closes after this drop the parent's write ends. If they stayed open, the reader
        // would not get end of stream when the child exits, and the join in the destructor would
        // hang.
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(err[1]);
        // The thread gets the read ends by value and closes them itself. It also starts after a
        // failed spawn, where it meets end of stream at once.
        reader_ = std::thread([this, o = out[0], e = err[0]] { read(o, e); });
    }

    ~Program()
    {
        // A child already reaped by waitForExit() must not be signalled, since its number may
        // belong to another process by then. The kill comes before the join because the reader
        // ends only when the child's ends of the pipes are closed.
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (reader_.joinable()) {
            reader_.join();
        }
    }

    /// Waits until standard output holds a line matching the pattern; its
    /// groups, or none when it never came.
    std::smatch waitForLine(const std::string &pattern, std::chrono::milliseconds timeout = kWait)
    {
        const std::regex re(pattern);
        std::smatch match;
        std::unique_lock<std::mutex> lock(mutex_);
        // Each wake searches from the first line again, so a line printed before the call is found
        // too and lines can be awaited in any order.
        changed_.wait_for(lock, timeout, [&] {
            for (const auto &line : lines_) {
                // The pattern must cover the whole line. For example, R"(rtde: tcp on
                // 127\.0\.0\.1:\d+)" does not match a line with more text after the port.
                if (std::regex_match(line, match, re)) {
                    return true;
                }
            }
            return false;
        });
        return match;
    }

    /// Waits up to the time-out for the program to end and for all it wrote
    /// to be read; its exit status, or -1 when it is still running or was
    /// ended by a signal.
    int waitForExit(std::chrono::milliseconds timeout = kWait)
    {
        int status = 0;
        // WNOHANG returns 0 while the child runs, and the call that returns pid_ also reaps it and
        // fills status. Wait for the exit once per program, as a reaped child cannot be waited for
        // again; terminate() counts as that once.
        ended_ = zorv_test::eventually([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }, timeout);
        if (!ended_) {
            return -1;
        }
        std::unique_lock<std::mutex> lock(mutex_);
        // The exit can be seen before the reader has emptied the pipes. Without this wait,
        // errors() could miss the last message.
        changed_.wait_for(lock, timeout, [&] { return drained_; });
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Zero is possible only if the program handles SIGTERM and exits by itself; death by the
    // signal gives -1.
    int terminate(std::chrono::milliseconds timeout = kWait)
    {
        ::kill(pid_, SIGTERM);
        return waitForExit(timeout);
    }

    // Complete only after waitForExit(), as the reader may still be adding to it before that.
    std::string errors() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return err_;
    }
    // Holds finished lines only; text without a closing newline stays in the reader's pending
    // buffer.
    std::string output() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::string text;
        for (const auto &line : lines_) {
            text += line + "\n";
        }
        return text;
    }

private:
    // Serves both pipes from one poll, so the program cannot stall on a full error pipe while only
    // its output is being read, or the other way round. Ends when both streams have ended.
    void read(int out, int err)
    {
        pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
        std::string pending;
        while (fds[0].fd >= 0 || fds[1].fd >= 0) {
            if (::poll(fds, 2, -1) < 0) {
                continue;
            }
            for (auto &fd : fds) {
                // A hang-up can arrive without POLLIN, and the read that finds the end of stream
                // must still happen then.
                if (fd.fd < 0 || !(fd.revents & (POLLIN | POLLHUP | POLLERR))) {
                    continue;
                }
                char buffer[4096];
                const ssize_t n = ::read(fd.fd, buffer, sizeof buffer);
                if (n <= 0) {
                    ::close(fd.fd);
                    // poll() skips negative descriptors, so the other stream goes on alone; two of
                    // them end the loop.
                    fd.fd = -1;
                    continue;
                }
                std::lock_guard<std::mutex> lock(mutex_);
                if (fd.fd == out) {
                    pending.append(buffer, static_cast<size_t>(n));
                    // One read can hold several lines or a part of one: "a\nb\nc" adds "a" and "b"
                    // and keeps "c" until its newline comes.
                    for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
                        lines_.push_back(pending.substr(0, end));
                    }
                } else {
                    err_.append(buffer, static_cast<size_t>(n));
                }
                changed_.notify_all();
            }
        }
        std::lock_guard<std::mutex> lock(mutex_);
        drained_ = true;
        changed_.notify_all();
    }

    // -1 while no child was started, which keeps the destructor from signalling anything.
    pid_t pid_ = -1;
    // Set when waitForExit() has reaped the child.
    bool ended_ = false;
    bool drained_ = false;  // both output streams read to their end
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
    std::string err_;
    std::thread reader_;
};

std::string writeScenario(const TempDir &dir, const json &scenario)
{
    const std::string path = dir / "scenario.json";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a program is started on it.
    std::ofstream(path) << scenario.dump(2);
    return path;
}

// One combination of transports to run the whole test with.
struct Variant
{
    // "tcp", "udp" or "uds"; it goes into the scenario as it is and is matched in the program's
    // output.
    const char *rtdeTransport;
    bool scriptOnSocket;
};

// GoogleTest finds this function by the argument's type and uses it to show the parameter instead
// of its raw bytes.
void PrintTo(const Variant &variant, std::ostream *out)
{
    *out << variant.rtdeTransport << (variant.scriptOnSocket ? ", script on a socket" : ", script on an address");
}

class EveryMember : public ::testing::TestWithParam<Variant>
{
protected:
    // Both paths are set through functions that name no client, so they would carry over into
    // later tests and point into a removed folder. The destructor runs even when a failed ASSERT
    // has left the test early.
    ~EveryMember() override
    {
        kovo::zorv_sdk::setRpcLocalSocketPath("/run/kovo/rpc.socket");
        kovo::zorv_sdk::ConnectorScriptUds::setSocketPathForTesting("");
    }

    // Each service gets a loopback address of its own, so one that ignored its setting would not
    // be found where the test looks for it. Port 0 leaves the choice to the system, and the test
    // reads the number from the program's output.
    json scenario() const
    {
        // In these initializer lists, a list made up only of pairs that start with a string
        // becomes a JSON object, and other lists such as the six joint values become arrays.
        json rtde = {{"transport", GetParam().rtdeTransport},
                     {"values", {{"R1_robot_mode", "Running"}, {"R1_actual_q", {1, 2, 3, 4, 5, 6}}}}};
        if (std::string(GetParam().rtdeTransport) == "uds") {
            rtde["socket_path"] = dir / "rtde.socket";
        } else {
            rtde["address"] = "127.0.0.2";
            rtde["port"] = 0;
        }
        json script = GetParam().scriptOnSocket ? json{{"socket_path", dir / "script.socket"}}
                                                : json{{"address", "127.0.0.3"}, {"port", 0}};
        // The values here are the ones the test expects back: version 26005 shows up as 0.26.5 in
        // the client's log, and delay_ms sets the shortest time the joint positions may take.
        return {{"rpc",
                 {{"address", "127.0.0.4"},
                  {"port", 0},
                  {"socket", dir / "rpc.socket"},
                  {"version", 26005},
                  {"robots", {"rob1", "rob2"}},
                  {"axes", {"ax1"}},
                  {"user", "operator"},
                  {"password", "secret"},
                  {"methods",
                   {{"rob1.RobotState.getJointPositions", {{"result", {0.5, 0, 0, 0, 0, -0.5}}, {"delay_ms", 300}}},
                    {"rob1.RobotManage.poweron", {{"error", {{"code", -32000}, {"message", "busy"}}}}}}}}},
                {"rtde", rtde},
                {"script", script}};
    }

    // Belongs to the fixture, so it outlives the Program in the test body and the folder goes
    // after the program has ended.
    TempDir dir;
};

// Starts one program and meets it with four clients in turn, each connecting to the address or
// path that the program printed.
TEST_P(EveryMember, EachServiceAnswersARealClientAndSigtermEndsTheProgram)
{
    Program program(writeScenario(dir, scenario()));
    const bool udsRtde = std::string(GetParam().rtdeTransport) == "uds";
    // Group 1 is the port the system chose, group 2 the path of the local socket.
    const auto rpcLine = program.waitForLine(R"(rpc: listening on 127\.0\.0\.4:(\d+) and (.*))");
    // For "udp" the pattern becomes "rtde: udp on 127\.0\.0\.2:(\d+)". Group 1 is a path with
    // "uds" and a port otherwise.
    const auto rtdeLine = program.waitForLine(udsRtde ? "rtde: uds on (.*)"
                                                      : std::string("rtde: ") + GetParam().rtdeTransport +
                                                            R"( on 127\.0\.0\.2:(\d+))");
    const auto scriptLine = program.waitForLine(GetParam().scriptOnSocket ? "script: listening on (.*)"
                                                                          : R"(script: listening on 127\.0\.0\.3:(\d+))");
    // Stops here when a line is missing, because the std::stoi calls below would throw on an empty
    // group.
    ASSERT_FALSE(rpcLine.empty() || rtdeLine.empty() || scriptLine.empty())
        << "out:\n" << program.output() << "err:\n" << program.errors();

    // RPC over TCP: version, login, robots and axes, a delayed result, an error.
    zorv_test::LogCapture rpcLog;
    RpcClient rpc;
    rpc.setLogHandler(rpcLog.handler());
    // Has to leave room for the 300 ms by which the scenario delays the joint positions.
    rpc.setRequestTimeout(3000);
    ASSERT_EQ(rpc.connect("127.0.0.4", std::stoi(rpcLine[1])), 0);
    EXPECT_GT(rpcLog.count(zorv_test::containing("SERVER INTERFACE VERSION: 0.26.5")), 0) << rpcLog.dump();
    ASSERT_EQ(rpc.login("operator", "secret"), 0);
    EXPECT_EQ(rpcLog.count(zorv_test::containing("login failed")), 0);
    EXPECT_EQ(rpc.getRobotNames(), (std::vector<std::string>{"rob1", "rob2"}));
    EXPECT_EQ(rpc.getAxisNames(), std::vector<std::string>{"ax1"});
    // Taken before the request is sent, so the measured time cannot come out shorter than the real
    // delay.
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(rpc.getRobotInterface("rob1")->getRobotState()->getJointPositions(),
              (std::vector<double>{0.5, 0, 0, 0, 0, -0.5}));
    EXPECT_GE(std::chrono::steady_clock::now() - asked, 300ms) << "the reply came before its delay";
    try {
        // The scenario answers this method with an error, which the client must throw; reaching
        // the next line is the failure.
        rpc.getRobotInterface("rob1")->getRobotManage()->poweron();
        ADD_FAILURE() << "no error";
    } catch (const ZorvException &e) {
        // The text carries the method's name, the scenario's code -32000 and its message "busy".
        EXPECT_STREQ(e.what(), "rob1.RobotManage.poweron--32000: busy");
    }

    // RPC on the local socket, with a refused password.
    EXPECT_EQ(rpcLine[2], dir / "rpc.socket");
    // Has to come before connect(), which is given no path. The fixture's destructor sets it back.
    kovo::zorv_sdk::setRpcLocalSocketPath(rpcLine[2]);
    zorv_test::LogCapture localLog;
    RpcClient local;
    local.setLogHandler(localLog.handler());
    local.setRequestTimeout(3000);
    ASSERT_EQ(local.connect("", 0), 0);
    // The result is not checked; the refusal is looked for in the client's log.
    local.login("operator", "wrong");
    EXPECT_GT(localLog.count(zorv_test::containing("login failed")), 0) << localLog.dump();

    // RTDE: the scenario's values in pushed frames.
    zorv_test::LogCapture rtdeLog;
    zorv_test::Collector<std::pair<RobotModeType, std::vector<double>>> frames;
    // The client's mode number follows the transport: 0 for tcp, 1 for uds, 2 for udp.
    RtdeClient rtde(udsRtde ? 1 : std::string(GetParam().rtdeTransport) == "tcp" ? 0 : 2);
    rtde.setLogHandler(rtdeLog.handler());
    if (udsRtde) {
        EXPECT_EQ(rtdeLine[1], dir / "rtde.socket");
        // The cast is unchecked and holds only for a client made with mode 1, so it stays inside
        // this branch. The path must be set before connect().
        static_cast<kovo::zorv_sdk::AsioUds &>(RtdeInternalAccess::connector(rtde)).setSocketPath(rtdeLine[1]);
    }
    // With uds, group 1 is a path that std::stoi cannot read, hence the choice.
    ASSERT_EQ(rtde.connect("127.0.0.2", udsRtde ? 0 : std::stoi(rtdeLine[1])), 0) << rtdeLog.dump();
    ASSERT_EQ(rtde.login("u", "p"), 0);
    const int chanel = rtde.setTopic(false, {"R1_robot_mode", "R1_actual_q"}, 50, 0);
    ASSERT_EQ(chanel, 0) << rtdeLog.dump();
    rtde.subscribe(chanel, [&](InputParser &p) {
        // Values come off a frame in the order of the names given to setTopic(), so the mode has
        // to be popped before the joints.
        const auto mode = p.popRobotModeType();
        frames.add({mode, p.popVectorDouble()});
    });
    // Fatal on purpose: the checks below index the first frame, which must exist.
    ASSERT_TRUE(frames.waitFor(1)) << rtdeLog.dump();
    EXPECT_EQ(frames.all()[0].first, RobotModeType::Running);
    EXPECT_EQ(frames.all()[0].second, (std::vector<double>{1, 2, 3, 4, 5, 6}));

    // Script channel: on the address or the socket path of the scenario.
    ScriptClient script(GetParam().scriptOnSocket ? 1 : 0);
    if (GetParam().scriptOnSocket) {
        EXPECT_EQ(scriptLine[1], dir / "script.socket");
        // Static on the connector class rather than set on this client, so it must come before
        // connect() and is undone by the fixture.
        kovo::zorv_sdk::ConnectorScriptUds::setSocketPathForTesting(scriptLine[1]);
    }
    ASSERT_EQ(script.connect("127.0.0.3", GetParam().scriptOnSocket ? 0 : std::stoi(scriptLine[1])), 0);
    EXPECT_EQ(script.login("", ""), 0);
    // The text ends with the marker that closes a script. The test checks that it is sent and that
    // the connection stays up, not for a reply.
    EXPECT_EQ(script.sendString("textmsg(\"hello\")\r\n\r\n"), 0);
    EXPECT_TRUE(script.hasConnected());

    // SIGTERM ends it, with every client still connected.
    EXPECT_EQ(program.terminate(), 0) << program.errors();
}

// Three of the six combinations, chosen so that each transport and both kinds of script endpoint
// occur at least once.
INSTANTIATE_TEST_SUITE_P(Transports, EveryMember,
                         ::testing::Values(Variant{"tcp", true}, Variant{"udp", false}, Variant{"uds", true}),
                         [](const ::testing::TestParamInfo<Variant> &info) {
                             // Gives readable test names such as tcp_ScriptSocket in place of an
                             // index.
                             return std::string(info.param.rtdeTransport) +
                                    (info.param.scriptOnSocket ? "_ScriptSocket" : "_ScriptAddress");
                         });

TEST(Program, WithoutAScenarioEveryServiceStartsOnItsDefaults)
{
    // No path is passed, so the program starts without a scenario argument.
    Program program;
    EXPECT_FALSE(program.waitForLine(R"(rpc: listening on 127\.0\.0\.1:\d+)").empty()) << program.errors();
    EXPECT_FALSE(program.waitForLine(R"(rtde: tcp on 127\.0\.0\.1:\d+)").empty());
    EXPECT_FALSE(program.waitForLine(R"(script: listening on 127\.0\.0\.1:\d+)").empty());
    EXPECT_EQ(program.terminate(), 0);
}

// Two controllers wired for the IO exam on 127.0.6.1 and 127.0.6.2: an
// output set on one shows on the other's inputs, a stuck input keeps its level.
TEST(Program, IoWiringMemberWiresTwoControllers)
{
    TempDir dir;
    // The extra pair of braces around the stuck entry makes it an array holding one object. That
    // entry holds configurable input 2 of the slave high, although the test sets no configurable
    // output.
    const json scenario = {
        {"io_wiring",
         {{"master", {{"address", "127.0.6.1"}, {"control_box_type", "CB_S1"}}},
          {"slave", {{"address", "127.0.6.2"}}},
          {"stuck", {{{"side", "slave"}, {"group", "configurable_digital"}, {"index", 2}, {"level", true}}}}}}};
    Program program(writeScenario(dir, scenario));
    // Waits until the program reports both controllers before connecting. The ports used below
    // follow from the base port 30000: RPC on 30004 and RTDE on 30010.
    ASSERT_FALSE(program.waitForLine(R"(io_wiring: master 127\.0\.6\.1 base port 30000, slave 127\.0\.6\.2 base port 30000)")
                     .empty())
        << program.output() << program.errors();

    RpcClient rpc;
    rpc.setRequestTimeout(3000);
    ASSERT_EQ(rpc.connect("127.0.6.1", 30004), 0);
    ASSERT_EQ(rpc.login("u", "p"), 0);
    const auto robot = rpc.getRobotInterface("rob1");
    EXPECT_EQ(robot->getRobotConfig()->getControlBoxType(), "CB_S1");
    // Outputs are set on the master before the slave's topic is opened, so the first frame can
    // already be held against them.
    EXPECT_EQ(robot->getIoControl()->setStandardDigitalOutput(5, true), 0);
    EXPECT_EQ(robot->getIoControl()->setStandardAnalogOutput(1, 9.0), 0);

    RtdeClient rtde(0);
    ASSERT_EQ(rtde.connect("127.0.6.2", 30010), 0);
    ASSERT_EQ(rtde.login("u", "p"), 0);
    const int chanel = rtde.setTopic(
        false, {"R1_standard_digital_input_bits", "R1_configurable_digital_input_bits", "R1_standard_analog_input_values"},
        50, 0);
    ASSERT_GE(chanel, 0);
    zorv_test::Collector<std::tuple<int64_t, int64_t, std::vector<double>>> frames;
    rtde.subscribe(chanel, [&](InputParser &p) {
        // Two bit fields and then the analog values, in the order of the topic's names.
        const int64_t standard = p.popInt64();
        const int64_t configurable = p.popInt64();
        frames.add({standard, configurable, p.popVectorDouble()});
    });
    ASSERT_TRUE(frames.waitFor(1));
    const auto frame = frames.all()[0];
    // Output 5 on the master is bit 5 here, so the value is 32. Comparing the whole number also
    // proves that the other standard inputs are low.
    EXPECT_EQ(std::get<0>(frame), int64_t(1) << 5);
    // The stuck input alone: bit 2, so the value is 4.
    EXPECT_EQ(std::get<1>(frame), int64_t(1) << 2);
    // The size is checked first because the next line reads element 1.
    ASSERT_GE(std::get<2>(frame).size(), 2u);
    EXPECT_EQ(std::get<2>(frame)[1], 9.0);
    EXPECT_EQ(program.terminate(), 0) << program.errors();
}

// The IO exam scenarios beside the program start as they are (moved to
// addresses of this test's own).
TEST(Program, ShippedIoScenariosStart)
{
    for (const char *name : {"io_pair.json", "io_plc.json"}) {
        SCOPED_TRACE(name);
        std::ifstream file(std::string(FAKE_CONTROLLER_SCENARIOS) + "/" + name);
        // Throws when the file is missing or not valid JSON, which fails the test.
        json scenario = json::parse(file);
        scenario["io_wiring"]["master"]["address"] = "127.0.6.4";
        // operator[] would add a missing slave to the scenario and so change what is being tested,
        // so its presence is checked first.
        if (scenario["io_wiring"].contains("slave")) {
            scenario["io_wiring"]["slave"]["address"] = "127.0.6.5";
        }
        // A fresh folder for each file, declared before the program so that it is removed after
        // the program has gone. Both rounds use the same addresses, so the first program must have
        // ended before the second starts.
        TempDir dir;
        Program program(writeScenario(dir, scenario));
        EXPECT_FALSE(program.waitForLine(R"(io_wiring: master 127\.0\.6\.4 base port 30000, (slave 127\.0\.6\.5 base port 30000|loopback))")
                         .empty())
            << program.errors();
        EXPECT_EQ(program.terminate(), 0) << program.errors();
    }
}

// The shipped healthy robot, moved to an address of the test's own, with an
// RPC client logged in to it.
class ShippedHealthyRobot : public ::testing::Test
{
protected:
    // A failed ASSERT only leaves this function, so tests call it inside ASSERT_NO_FATAL_FAILURE
    // to stop as well.
    void start(const std::string &address)
    {
        std::ifstream file(std::string(FAKE_CONTROLLER_SCENARIOS) + "/healthy_robot.json");
        scenario = json::parse(file);
        scenario["controller"]["address"] = address;
        program = std::make_unique<Program>(writeScenario(dir, scenario));
        ASSERT_FALSE(program->waitForLine("controller: " + std::regex_replace(address, std::regex("\\."), "\\.") +
                                          " base port 30000")
                         .empty())
            << program->errors();
        rpc.setRequestTimeout(3000);
        ASSERT_EQ(rpc.connect(address, 30004), 0);
        ASSERT_EQ(rpc.login("tester", "any"), 0);
    }

    // Kept after the start so that a test can compare answers with what the file says.
    json scenario;
    // Declared before program, so on destruction the program ends first and the folder is removed
    // after it.
    TempDir dir;
    std::unique_ptr<Program> program;
    RpcClient rpc;
};

// As tovex's run command, demo and end-to-end test start it: custom
// parameters written as JSON in the scenario are answered with their JSON
// text, texts as they are.
TEST_F(ShippedHealthyRobot, AnswersItsParameters)
{
    ASSERT_NO_FATAL_FAILURE(start("127.0.11.5"));
    auto config = rpc.getRobotInterface("rob1")->getRobotConfig();
    EXPECT_EQ(config->getHardwareCustomParameters("hardware_interface_version"), "ROBOT_DRIVER");
    const json threshold = json::parse(config->getHardwareCustomParameters("base_func.collision_threshold"));
    // Compared as parsed JSON, so spacing and the order of keys in the answer do not matter.
    EXPECT_EQ(threshold, scenario["controller"]["custom_parameters"]["base_func.collision_threshold"]);
    EXPECT_EQ(json::parse(config->getHardwareCustomParameters("joint_friction_params")).size(), 6u);
    EXPECT_EQ(program->terminate(), 0) << program->errors();
}

// As the SDK's examples meet it: its joints are read, moved, and shown on the
// real-time topic; a target of the wrong length is refused and moves nothing.
TEST_F(ShippedHealthyRobot, MovesItsJoints)
{
    ASSERT_NO_FATAL_FAILURE(start("127.0.11.6"));
    auto robot = rpc.getRobotInterface("rob1");
    EXPECT_EQ(robot->getRobotState()->getJointPositions(), std::vector<double>(6, 0.0));
    const std::vector<double> target{0.1, -0.2, 0.3, -0.4, 0.5, -0.6};
    EXPECT_EQ(robot->getMotionControl()->moveJoint(target, 1.0, 0.5, 0.0, 0.0), 0);
    // Read back without waiting, so the joints must be at the target by the time moveJoint() has
    // been answered.
    EXPECT_EQ(robot->getRobotState()->getJointPositions(), target);
    // Five and seven joints; six with one that is not a number (sent as null).
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const std::vector<double> &wrong :
         {std::vector<double>(5, 1.0), std::vector<double>(7, 1.0), std::vector<double>{1, 1, 1, 1, 1, nan}}) {
        try {
            robot->getMotionControl()->moveJoint(wrong, 1.0, 0.5, 0.0, 0.0);
            ADD_FAILURE() << wrong.size() << " joints accepted";
        } catch (const ZorvException &e) {
            EXPECT_EQ(e.code(), -11);
        }
    }
    // The earlier target must still stand after all three refusals.
    EXPECT_EQ(robot->getRobotState()->getJointPositions(), target);

    RtdeClient rtde(0);
    ASSERT_EQ(rtde.connect("127.0.11.6", 30010), 0);
    ASSERT_EQ(rtde.login("u", "p"), 0);
    // The second robot's variable: the scenario has one robot only.
    zorv_test::Collector<std::pair<std::vector<double>, std::vector<double>>> frames;
    const int chanel = rtde.setTopic(false, {"R1_actual_q", "R2_actual_q"}, 50, 0);
    ASSERT_EQ(chanel, 0);
    rtde.subscribe(chanel, [&](InputParser &p) {
        auto first = p.popVectorDouble();
        // The first robot's joints were popped into a variable before this, which keeps the pair
        // in topic order.
        frames.add({first, p.popVectorDouble()});
    });
    ASSERT_TRUE(frames.waitFor(1));
    EXPECT_EQ(frames.all()[0].first, target);
    // A variable of a robot that the scenario lacks does not make setTopic() fail; it reads as six
    // zeros.
    EXPECT_EQ(frames.all()[0].second, std::vector<double>(6, 0.0));
    EXPECT_EQ(program->terminate(), 0) << program->errors();
}

TEST(Program, WrongTypedMemberEndsItNamingTheMember)
{
    // A scenario text and the part of the error output it must cause. The part may stop early, as
    // in "rtde.transport: must be", where the rest of the message is left open.
    struct Case
    {
        const char *scenario;
        const char *member;
    };
    // Besides wrong types, the table has missing members, a port above 65535, a slave named in a
    // wiring without one, and input index 64, which does not exist.
    const Case cases[] = {
        {R"({"rtde": {"values": [["R1_robot_mode", "Running"]]}})", "rtde.values: must be an object"},
        {R"({"rtde": {"port": "30010"}})", "rtde.port: must be an integer from 0 to 65535"},
        {R"({"rtde": {"port": 70000}})", "rtde.port: must be an integer from 0 to 65535, not 70000"},
        {R"({"rtde": {"transport": "serial"}})", "rtde.transport: must be"},
        {R"({"rpc": {"port": "30004"}})", "rpc.port: must be an integer"},
        {R"({"rpc": {"robots": "rob1"}})", "rpc.robots: must be a list of strings"},
        {R"({"rpc": {"methods": {"rob1.RobotManage.poweron": {"delay_ms": "50"}}}})",
         R"(rpc.methods."rob1.RobotManage.poweron".delay_ms: must be an integer)"},
        {R"({"rpc": {"methods": {"a.b": {"error": {"code": -1, "message": 5}}}}})",
         R"(rpc.methods."a.b".error.message: must be a string)"},
        {R"({"rpc": {"methods": {"a.b": {"error": {"message": "busy"}}}}})", R"(rpc.methods."a.b".error.code: is missing)"},
        {R"({"rpc": {"methods": {"a.b": 7}}})", R"(rpc.methods."a.b": must be an object)"},
        {R"({"script": {"socket_path": 1}})", "script.socket_path: must be a string"},
        {R"({"script": []})", "script: must be an object"},
        {R"({"controller": {"address": "127.0.11.6", "custom_parameters": ["date"]}})",
         "controller.custom_parameters: must be an object"},
        {R"([{"rpc": {}}])", "the scenario must be a JSON object"},
        {R"({"io_wiring": {}})", "io_wiring.master: is missing"},
        {R"({"io_wiring": {"master": {"address": "127.0.6.3"}, "stuck": [{"side": "slave", "group": "standard_digital", "index": 1, "level": true}]}})",
         R"(io_wiring.stuck[0].side: must be "master", not "slave")"},
        {R"({"io_wiring": {"master": {"address": "127.0.6.3"}, "stuck": [{"side": "master", "group": "tool", "index": 1, "level": true}]}})",
         R"(io_wiring.stuck[0].group: must be)"},
        {R"({"io_wiring": {"master": {"address": "127.0.6.3"}, "stuck": [{"side": "master", "group": "standard_digital", "index": 64, "level": true}]}})",
         R"(io_wiring.stuck[0].index: fake io wiring: no digital input 64)"},
        {R"({"io_wiring": {"master": {"address": "127.0.6.3", "control_box_type": 7}}})",
         R"(io_wiring.master.control_box_type: must be a string)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.scenario);
        TempDir dir;
        const std::string path = dir / "scenario.json";
        // Written as raw text: writeScenario() takes a JSON value and would turn this string into
        // a quoted JSON string.
        std::ofstream(path) << c.scenario;
        Program program(path);
        // Also waits for the error output to be read to its end, so the next check sees the full
        // message. A program that accepted the scenario would still be running and give -1, and
        // the destructor would then kill it.
        EXPECT_EQ(program.waitForExit(), 2);
        EXPECT_TRUE(contains(program.errors(), c.member)) << program.errors();
    }
}

}  // namespace
