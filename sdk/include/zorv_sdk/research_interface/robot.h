#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "zorv_sdk/global.h"

namespace kovo {
namespace research_interface {

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "The research datagrams are little-endian and are taken byte for byte"
#endif

#pragma pack(push, 1)

/// The controller's state datagram (980 bytes), byte for byte as received.
/// The unnamed parts are passed on as they came.
struct RobotState
{
    uint64_t id;          ///< echoed in the command that answers this state
    uint8_t reserved0[4];
    int32_t robot_mode;   ///< RobotModeType value
    int32_t safety_mode;  ///< SafetyModeType value
    int32_t error;        ///< non-zero: the controller reports an error
    uint8_t reserved1[116];
    double q[7];          ///< joint positions
    uint8_t reserved2[784];
};

/// The command datagram (229 bytes). A keep-alive is all zeros.
struct RobotCommand
{
    uint64_t id;       ///< id of the state answered
    int32_t command;   ///< 1 joint positions, 0 keep-alive
    double q[7];       ///< target joint positions
    uint8_t reserved[160];
    uint8_t motion_finished;
};

#pragma pack(pop)

static_assert(sizeof(RobotState) == 980, "RobotState is 980 bytes");
static_assert(sizeof(RobotCommand) == 229, "RobotCommand is 229 bytes");

/// What a control callback answers: target joint positions and whether the
/// motion is finished.
struct JointPositions
{
    std::array<double, 7> q{};
    bool motion_finished = false;
};

/// Direct joint control of the controller's first robot: the controller sends
/// one state datagram per servo period over UDP, a callback answers each with
/// joint positions. The RPC link (port 30004, the research login) brings the
/// robot up and switches the controller into research control and back.
/// Everything runs on the caller's thread; use one Robot from one thread at
/// a time. Progress goes to standard output, errors to standard error.
///
/// The research login is read from the environment: ZORV_RESEARCH_USER
/// (default "research_control") and ZORV_RESEARCH_PASSWORD (default "1").
class ZORV_SDK_EXPORT Robot
{
public:
    /// Opens the UDP socket towards host (dotted IPv4) and port, sends one
    /// keep-alive, then connects and logs in over RPC. Socket set-up failures
    /// are reported and leave the socket unusable ("Socket not initialized"
    /// later). Throws common_interface::ZorvException when the RPC connect or
    /// login fails.
    Robot(const std::string &host, int port);
    /// Logs out and disconnects the RPC link; closes the socket.
    ~Robot();

    Robot(const Robot &) = delete;
    Robot &operator=(const Robot &) = delete;

    /// Brings the robot to Running (powering it on when it is off), waiting
    /// about 15 s at most. 0, or -1 for a safety fault or the time-out.
    int startup();
    /// The servo period of research control: 1000 or 5000 (0); anything else
    /// -1, unchanged.
    int setControlPeriod(int period);
    /// An ordinary joint move to the first six positions, out of research
    /// control; waits for it to end. 0, or -1 when the servo mode cannot be
    /// reset.
    int movej(const JointPositions &positions);
    /// Switches research control on and hands received states to the
    /// callback. Returns after the first state that reports no error (control
    /// stays on); when the callback returns false (control off); after 20
    /// failed receives or 10 states with an error (control off).
    void read(std::function<bool(const RobotState &)> callback);
    /// The control loop, after a read: each round receives a state (the
    /// previous one is used again when none came), calls the callback with it
    /// and the seconds since the previous round, and sends its joint positions
    /// with the state's id. Ends when the callback reports the motion finished
    /// (unless keep_running) or a state reports an error; then switches
    /// research control off. The flag and the value before keep_running are
    /// not used.
    void control(std::function<JointPositions(const RobotState &, double)> callback, bool unused_flag,
                 double unused_value, bool keep_running);

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
    bool running_ = false;
};

}  // namespace research_interface
}  // namespace kovo
