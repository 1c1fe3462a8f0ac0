/*
 * Drives a robot over two links: a UDP socket that exchanges fixed-size state and command structs,
 * and an RPC client for modes, power and ordinary moves. Making a Robot sets up the socket, sends
 * a first keep-alive and logs in over RPC; a failed RPC step throws, while socket trouble shows
 * later as failed sends and receives. read() switches the controller to servo mode 4 and sets
 * running_ once states arrive. control() works only while running_ is set, so a read() must come
 * before each control(), which clears it and restores servo mode 0 when it ends.
 */
#include "zorv_sdk/research_interface/robot.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <sstream>
#include <thread>

#include "common/line_output.h"
#include "common/settings.h"
#include "zorv_sdk/common/zorv_exception.h"
#include "zorv_sdk/interface/enum_text.h"
#include "zorv_sdk/rpc/rpc_client.h"

namespace kovo {
namespace research_interface {

using common_interface::RobotInterface;
using common_interface::RobotModeType;
using common_interface::SafetyModeType;
using common_interface::ZorvException;
using zorv_sdk::errorLine;
using zorv_sdk::progressLine;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

constexpr int kRpcPort = 30004;
// The structs travel as raw memory, so both ends must agree on their layout; a change to a field
// changes the wire format.
constexpr size_t kStateSize = sizeof(RobotState);
constexpr size_t kCommandSize = sizeof(RobotCommand);
// The longest wait of one receiveState call.
constexpr auto kReceiveWait = 20ms;
// The pause between two queries in the waiting loops. Their limits are counted in these pauses, so
// changing it changes those time-outs.
constexpr auto kPoll = 50ms;

// The research login: settings, so that no password is built in.
constexpr const char *kUserVariable = "ZORV_RESEARCH_USER";
constexpr const char *kPasswordVariable = "ZORV_RESEARCH_PASSWORD";
constexpr const char *kDefaultUser = "research_control";
constexpr const char *kDefaultPassword = "1";

// The state carries its modes as plain numbers; the casts let the enumeration texts be used.
std::string modesText(const RobotState &state)
{
    return "robot error , ModeType: " + common_interface::toString(static_cast<RobotModeType>(state.robot_mode)) +
           " SafetyModeType: " + common_interface::toString(static_cast<SafetyModeType>(state.safety_mode));
}

// The socket descriptor, closed with its owner.
struct Socket
{
    int fd = -1;
    ~Socket() { reset(); }
    // May be called repeatedly, since fd is -1 afterwards. Descriptor 0 is valid and is closed
    // too.
    void reset()
    {
        if (fd >= 0) {
            ::close(fd);
        }
        fd = -1;
    }
};

}  // namespace

class Robot::Impl
{
public:
    // Throws when the RPC link cannot be used; the socket already opened is then closed by its own
    // destructor.
    Impl(const std::string &host, int port);

    /// 0 received, -1 socket invalid or wait error, -2 time-out, -3 socket
    /// not readable, -4 wrong length. The line of a received state is
    /// written at once, or left to printState when `later`.
    int receiveState(RobotState &state, bool later = false);
    void printState(const RobotState &state);
    int sendCommand(const RobotCommand &command);
    int sendKeepAlive();
    int startResearchControl();
    int stopResearchControl();
    int setServoPeriod(int period);
    int resetJointFunc();
    // Waits for a motion to appear and then to end. Returns -1 when none appears.
    int waitExecDone();
    RobotModeType robotMode();
    SafetyModeType safetyMode();
    std::shared_ptr<RobotInterface> robot();

    Socket socket;
    sockaddr_in peer{};
    // True once peer holds a parsed address. Until then receiveState drops every datagram.
    bool peerKnown = false;
    std::shared_ptr<zorv_sdk::RpcClient> rpc;
    // The servo period for research control, applied by startResearchControl. It is kept apart
    // from the 5000 that ordinary moves and the stop use.
    int controlPeriod = 5000;

private:
    void setUpSocket(const std::string &host, int port);
    void connectRpc(const std::string &host);
};

Robot::Impl::Impl(const std::string &host, int port) : rpc(std::make_shared<zorv_sdk::RpcClient>())
{
    setUpSocket(host, port);
    // Sent before the RPC login. Its result is not needed here: a socket that failed to open makes
    // it return -1.
    sendKeepAlive();
    connectRpc(host);
}

// Leaves fd at -1 when a required step fails, and the send and receive calls then return -1.
// Nothing is thrown, so the constructor goes on to the RPC link.
void Robot::Impl::setUpSocket(const std::string &host, int port)
{
    socket.fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket.fd < 0) {
        errorLine("Failed to create socket");
        return;
    }
    // Non-blocking, so that recvfrom cannot hang after poll reported data that is gone by then.
    // All waiting is left to poll.
    const int flags = ::fcntl(socket.fd, F_GETFL, 0);
    if (flags < 0 || ::fcntl(socket.fd, F_SETFL, flags | O_NONBLOCK) < 0) {
        errorLine("Failed to set socket to non-blocking mode");
        socket.reset();
        return;
    }
    const int one = 1;
    if (::setsockopt(socket.fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one)) < 0) {
        errorLine("Failed to set socket reuse option");
        socket.reset();
        return;
    }
    // A small buffer limits how many old states can queue up while the caller is busy.
    const int buffer = 4096;
    if (::setsockopt(socket.fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof(buffer)) < 0) {
        errorLine("setsockopt SO_RCVBUF failed");
        socket.reset();
        return;
    }
    timeval sendTimeout{0, 100};
    if (::setsockopt(socket.fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof(sendTimeout)) < 0) {
        // Not fatal: the socket is kept without the time-out.
        errorLine("Failed to set send timeout");
    }
    peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<uint16_t>(port));
    // Takes a numeric IPv4 address only; a host name fails here.
    if (::inet_pton(AF_INET, host.c_str(), &peer.sin_addr) != 1) {
        errorLine("Invalid address/ Address not supported");
        return;
    }
    peerKnown = true;
    // Connecting a UDP socket sends nothing. It fixes the destination, which lets sendCommand use
    // send() without an address.
    if (::connect(socket.fd, reinterpret_cast<const sockaddr *>(&peer), sizeof(peer)) < 0) {
        errorLine("Connection Failed");
    }
}

// Without a working RPC link nothing of research control can work: the
// Robot is not made.
void Robot::Impl::connectRpc(const std::string &host)
{
    const std::string where = host + ":" + std::to_string(kRpcPort);
    // The time every later request of the interface is given, from the
    // first one on: the version query and the login too.
    rpc->setRequestTimeout(1000);
    int result;
    try {
        result = rpc->connect(host, kRpcPort);
    } catch (const std::exception &e) {
        // Other exceptions are turned into a ZorvException, so callers have one type to catch,
        // with the address in its text.
        throw ZorvException(common_interface::error_code::kConnectFailed,
                            "research_interface::Robot: RPC connect to " + where + " failed: " + e.what());
    }
    if (result != 0) {
        throw ZorvException(result, "research_interface::Robot: RPC connect to " + where + " failed with code " +
                                        std::to_string(result));
    }

    // The link takes any login text; a controller that refused it answers no
    // request of the link, so the name query that ends the login fails.
    const std::string user = zorv_sdk::setting(kUserVariable, kDefaultUser);
    // The start of both login error texts; the password is not part of it.
    const std::string refused = "research_interface::Robot: RPC login to " + where + " as " + user;
    try {
        result = rpc->login(user, zorv_sdk::setting(kPasswordVariable, kDefaultPassword));
    } catch (const ZorvException &e) {
        throw ZorvException(e.code(), refused + " failed: " + e.what());
    }
    // Both are checked, since a result of 0 alone does not show that the client counts as logged
    // in. The error then carries kNotLogined in place of the 0.
    if (result != 0 || !rpc->hasLogined()) {
        throw ZorvException(result != 0 ? result : common_interface::error_code::kNotLogined,
                            refused + " was refused");
    }
    if (rpc->getRobotNames().empty()) {
        throw ZorvException(common_interface::error_code::kNotConnected,
                            "research_interface::Robot: the controller at " + where + " names no robot");
    }
}

// The interface of the first robot the controller names. The names are asked for again at each
// call, so loops keep the part they need, such as the motion control, instead of calling this
// every time.
std::shared_ptr<RobotInterface> Robot::Impl::robot()
{
    const auto names = rpc->getRobotNames();
    return rpc->getRobotInterface(names.empty() ? std::string() : names.front());
}

RobotModeType Robot::Impl::robotMode()
{
    return robot()->getRobotState()->getRobotModeType();
}

SafetyModeType Robot::Impl::safetyMode()
{
    return robot()->getRobotState()->getSafetyModeType();
}

// Sends the struct as one datagram. Returns 0 only when all of it was taken, otherwise -1; there
// is no retry.
int Robot::Impl::sendCommand(const RobotCommand &command)
{
    if (socket.fd < 0) {
        errorLine("Socket not initialized");
        return -1;
    }
    const ssize_t sent = ::send(socket.fd, &command, kCommandSize, MSG_NOSIGNAL);
    return sent == static_cast<ssize_t>(kCommandSize) ? 0 : -1;
}

// A command with every byte zero, so its command field is 0, where control() sends 1. read() also
// uses it to prompt the controller after a failed receive or a state with an error.
int Robot::Impl::sendKeepAlive()
{
    RobotCommand keepAlive;
    std::memset(&keepAlive, 0, sizeof(keepAlive));
    return sendCommand(keepAlive);
}

// Waits for one valid state from the controller. The caller's state is written only on success;
// control() relies on this to go on with the previous one.
int Robot::Impl::receiveState(RobotState &state, bool later)
{
    if (socket.fd < 0) {
        errorLine("Socket not initialized");
        return -1;
    }
    // Fixed once, before the loop: datagrams from others and interrupted reads use up the same 20
    // ms and cannot prolong the wait.
    const auto deadline = Clock::now() + kReceiveWait;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd p{socket.fd, POLLIN, 0};
        // Once the time is used up this polls with 0, which still picks up a datagram that is
        // already there.
        const int ready = ::poll(&p, 1, static_cast<int>(std::max<int64_t>(0, left.count())));
        if (ready < 0) {
            errorLine(std::string("Select error: ") + std::strerror(errno));
            return -1;
        }
        if (ready == 0) {
            errorLine("Timeout");
            return -2;
        }
        if (!(p.revents & POLLIN)) {
            errorLine("Socket not ready");
            return -3;
        }
        // One byte more than a state: a longer datagram is seen as longer.
        uint8_t buffer[kStateSize + 1];
        sockaddr_in from{};
        socklen_t fromLength = sizeof(from);
        // MSG_TRUNC makes n the datagram's real length even when it is longer than the buffer, so
        // the length check below sees the true size.
        const ssize_t n = ::recvfrom(socket.fd, buffer, sizeof(buffer), MSG_TRUNC,
                                     reinterpret_cast<sockaddr *>(&from), &fromLength);
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
                // Nothing was taken, so it waits again for what is left of the time.
                continue;
            }
            errorLine(std::string("Receive error: ") + std::strerror(errno));
            return -1;
        }
        // Only the controller may steer the robot.
        if (!peerKnown || fromLength < sizeof(sockaddr_in) || from.sin_family != AF_INET ||
            from.sin_addr.s_addr != peer.sin_addr.s_addr || from.sin_port != peer.sin_port) {
            errorLine("Recieved a datagram from a stranger, dropped");
            continue;
        }
        // Checked after the sender, so only a datagram from the controller can end the call with
        // -4.
        if (static_cast<size_t>(n) != kStateSize) {
            progressLine("Recieved RobotState failed: " + std::to_string(n));
            return -4;
        }
        std::memcpy(&state, buffer, kStateSize);
        if (!later) {
            printState(state);
        }
        return 0;
    }
}

// Writes the id and the seven joint values, as in "Recieved RobotState: 12 0.1,0.2,...".
void Robot::Impl::printState(const RobotState &state)
{
    std::ostringstream text;
    text << "Recieved RobotState: " << state.id << " ";
    for (size_t i = 0; i < 7; ++i) {
        text << (i ? "," : "") << state.q[i];
    }
    progressLine(text.str());
}

int Robot::Impl::setServoPeriod(int period)
{
    return robot()->getRobotConfig()->setHardwareCustomParameters("set_servo_period = " + std::to_string(period));
}

// Sets all six gains to zero; movej does this before an ordinary move.
int Robot::Impl::resetJointFunc()
{
    return robot()->getRobotConfig()->setHardwareCustomParameters("[joint_func] \n vff_gain=[0, 0, 0, 0, 0, 0] \n");
}

// An id of -1 means that nothing is executing. A motion just started may not show at once, so the
// first loop gives it 6 pauses of 50 ms, 300 ms in all, to appear. The second loop has no limit
// and lasts as long as the motion does.
int Robot::Impl::waitExecDone()
{
    const auto motion = robot()->getMotionControl();
    int id = motion->getExecId();
    for (int reads = 0; id == -1; ++reads) {
        if (reads == 6) {
            return -1;
        }
        std::this_thread::sleep_for(kPoll);
        id = motion->getExecId();
    }
    while (id != -1) {
        std::this_thread::sleep_for(kPoll);
        id = motion->getExecId();
    }
    return 0;
}

// Asks for servo mode 4 and waits until the controller reports it, for at most 201 pauses of 50
// ms, about 10 seconds. On -1 the period is left unchanged and the caller must not start the
// exchange.
int Robot::Impl::startResearchControl()
{
    const auto motion = robot()->getMotionControl();
    motion->setServoModeSelect(4);
    rpc->setRequestTimeout(1000);
    for (int waits = 0; motion->getServoModeSelect() != 4; ++waits) {
        if (waits == 201) {
            return -1;
        }
        std::this_thread::sleep_for(kPoll);
    }
    // Set only once the mode is active, with the value chosen through setControlPeriod.
    setServoPeriod(controlPeriod);
    progressLine("startResearchControl " + std::to_string(motion->getServoModeSelect()));
    return 0;
}

// Sets the period back to 5000 before leaving the mode. It does not wait for the mode to change;
// movej checks for that itself.
int Robot::Impl::stopResearchControl()
{
    setServoPeriod(5000);
    robot()->getMotionControl()->setServoModeSelect(0);
    return 0;
}

// ---------------------------------------------------------------------------

Robot::Robot(const std::string &host, int port) : impl_(std::make_unique<Impl>(host, port))
{
}

Robot::~Robot() = default;

// Accepts 1000 or 5000 and returns -1 for any other value, keeping the old one. It is only stored,
// so it takes effect at the next read(), not in a running exchange.
int Robot::setControlPeriod(int period)
{
    if (period != 1000 && period != 5000) {
        return -1;
    }
    impl_->controlPeriod = period;
    return 0;
}

// Brings the robot to Running. An emergency stop or a fault returns -1 before anything is switched
// on. Only a robot in PowerOff is powered on; in any other mode the call just waits.
int Robot::startup()
{
    impl_->rpc->setRequestTimeout(1000);
    const SafetyModeType safety = impl_->safetyMode();
    if (safety == SafetyModeType::SystemEmergencyStop || safety == SafetyModeType::RobotEmergencyStop ||
        safety == SafetyModeType::Fault) {
        progressLine("Robot Safety Mode Is Error : " + common_interface::toString(safety));
        return -1;
    }
    if (impl_->robotMode() == RobotModeType::PowerOff) {
        impl_->setServoPeriod(5000);
        std::this_thread::sleep_for(500ms);
        progressLine("Robot Is PowerOn...");
        const auto manage = impl_->robot()->getRobotManage();
        manage->poweron();
        manage->startup();
    }
    // A robot already running passes at once. Otherwise the wait lasts at most 301 pauses of 50
    // ms, about 15 seconds. The outcome is judged here, by the mode reached, not by the results of
    // the power-on calls.
    for (int waits = 0; impl_->robotMode() != RobotModeType::Running; ++waits) {
        if (waits == 301) {
            progressLine("StartUp TimeOut ");
            return -1;
        }
        std::this_thread::sleep_for(kPoll);
    }
    return 0;
}

// An ordinary joint move, run by the controller itself. It needs servo mode 0, so a mode left from
// research control is ended first, retrying for about 10 seconds before giving up with -1.
int Robot::movej(const JointPositions &positions)
{
    impl_->rpc->setRequestTimeout(1000);
    impl_->resetJointFunc();
    const auto motion = impl_->robot()->getMotionControl();
    if (motion->getServoModeSelect() != 0) {
        for (int waits = 0; motion->setServoModeSelect(0) != 0; ++waits) {
            if (waits == 201) {
                return -1;
            }
            std::this_thread::sleep_for(kPoll);
        }
    }
    impl_->setServoPeriod(5000);
    // Only the first six joint values are used, although the research structs carry seven.
    motion->moveJoint(std::vector<double>(positions.q.begin(), positions.q.begin() + 6), 2.0, 1.0, 0.0, 0.0);
    impl_->waitExecDone();
    return 0;
}

// Starts research control and hands states to the callback. A false from the callback ends
// research control. A true on a state without error returns with the mode still on and running_
// set, which is what control() needs to take over.
void Robot::read(std::function<bool(const RobotState &)> callback)
{
    if (!callback || impl_->startResearchControl() != 0) {
        return;
    }
    RobotState state;
    std::memset(&state, 0, sizeof(state));
    int failures = 0;
    int errors = 0;
    for (;;) {
        if (impl_->receiveState(state) != 0) {
            // Counts failures over the whole call, not in a row: 20 are answered with a keep-alive
            // and the next one ends the read.
            if (failures < 20) {
                ++failures;
                impl_->sendKeepAlive();
                continue;
            }
            errorLine("Failed to communicate with reserach_control thread, please check reserach_control thread!");
            impl_->stopResearchControl();
            return;
        }
        running_ = true;
        if (!callback(state)) {
            running_ = false;
            impl_->stopResearchControl();
            return;
        }
        if (state.error == 0) {
            return;
        }
        // States with an error are tolerated 10 times, each one having gone to the callback; the
        // eleventh ends the read.
        if (errors < 10) {
            ++errors;
            impl_->sendKeepAlive();
            continue;
        }
        errorLine(modesText(state));
        running_ = false;
        impl_->stopResearchControl();
        return;
    }
}

// The exchange loop: receive a state, ask the callback for the next positions, send them as a
// command. The two unnamed parameters are not used. With keep_running a finished motion does not
// end the loop; a state with an error does.
void Robot::control(std::function<JointPositions(const RobotState &, double)> callback, bool, double,
                    bool keep_running)
{
    if (!callback || !running_) {
        return;
    }
    errorLine("control start.");
    RobotState state;
    // Should the very first receive fail, the callback gets this all-zero state.
    std::memset(&state, 0, sizeof(state));
    auto t0 = Clock::now();
    for (;;) {
        // On a failure the previous state serves again. The state's line is
        // written once its command is out: the controller waits for that.
        const bool received = impl_->receiveState(state, true) == 0;
        const auto t = Clock::now();
        // The measured time since the previous round, in seconds, so a late or missing state shows
        // as a larger step. The first value covers only the wait for the first state.
        const double dt = std::chrono::duration<double>(t - t0).count();
        t0 = t;
        const JointPositions p = callback(state, dt);
        RobotCommand command;
        std::memset(&command, 0, sizeof(command));
        // Repeats the id of the state the command answers; after a failed receive that is the
        // previous id again.
        command.id = state.id;
        command.command = 1;
        for (size_t i = 0; i < 7; ++i) {
            command.q[i] = p.q[i];
        }
        command.motion_finished = p.motion_finished ? 1 : 0;
        // Sent before the checks below, so the controller still gets the last positions and the
        // motion_finished mark.
        impl_->sendCommand(command);
        if (received) {
            impl_->printState(state);
        }
        if (p.motion_finished && !keep_running) {
            errorLine("move finished.");
            break;
        }
        if (state.error != 0) {
            errorLine(modesText(state));
            break;
        }
    }
    errorLine("control exit.");
    // A further control() returns at once until read() has set this again.
    running_ = false;
    impl_->stopResearchControl();
}

}  // namespace research_interface
}  // namespace kovo
