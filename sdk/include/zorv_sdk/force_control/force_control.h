#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "zorv_sdk/common/enums.h"
#include "zorv_sdk/global.h"

namespace kovo {
namespace zorv_sdk {

class RpcClient;
class RtdeClient;

/// Spiral of a guided move: the tool first moves to a point `radius` away
/// from the current TCP pose (its centre), then spirals through
/// direction x turns x 2 pi. The layout is the C record's (48 bytes).
struct SpiralParams
{
    double turns = 0.0;
    double direction = -1.0;
    int32_t plane = 0;
    double spiral = 0.0;
    double helix = 0.0;
    double radius = 0.0;
};

/// Zig-zag of a guided move: `cycles` periods along the main axis over a
/// total of `advance`, swinging sideways along `lateral_axis` (1 to 3 the
/// positions x, y, z by `amplitude`; 4 to 6 the rotations by
/// `rot_amplitude`). The layout is the C record's (48 bytes).
struct ZigzagParams
{
    double cycles = 0.0;
    double amplitude = 0.0;
    int32_t lateral_axis = 1;
    double advance = 0.0;
    double rot_amplitude = 0.0;
    uint8_t reserved[8] = {};
};

/// Runs force-controlled tasks on the first robot of an RPC client: touch
/// (move compliantly until a target force is felt), constant force, insertion
/// along a tool axis and search for a hole, the last two optionally with a
/// guided move. A task start configures the controller and returns at once;
/// a monitor thread then watches the time, the travel and the measured force
/// (read from the real-time channel) and reports the outcome as a state:
///
///    1 target force reached (touch)       -1 travelled farther than `distance` (touch)
///    2 moved deeper than `depth` (insert)  -3 a force limit was passed (insert)
///    3 moved 0.005 along the axis (search)  4 the controller's motion ended (constant force)
/// -100 time-out                             0 no outcome yet
///
/// The state is reset to 0 by every task start. The state callback runs on
/// the monitor thread, without locks held, about every millisecond while the
/// state is not 0, until fcExit; it may call any operation, including
/// destroying the component. Controller failures pass out of the operations
/// as ZorvException; the monitor and guided-move threads report theirs on
/// standard error and go on. Progress lines go to standard output.
class ZORV_SDK_EXPORT ForceControl
{
public:
    struct TouchParams
    {
        int frame_type = 4;  ///< TaskFrameType, TOOL_FORCE
        std::vector<double> feature = std::vector<double>(6, 0.0);
        std::vector<bool> compliance = std::vector<bool>(6, true);
        std::vector<double> wrench = std::vector<double>(6, 0.0);  ///< target force and torque
        std::vector<double> env_stiff = std::vector<double>(6, 0.0);
        std::vector<double> stiff_scale = std::vector<double>(6, 0.5);
        std::vector<double> limits = std::vector<double>(6, 0.1);
        double distance = 0.0;  ///< largest travel from the start pose
        double timeout = 1000.0;  ///< milliseconds
    };

    struct ConstantParams
    {
        int frame_type = 3;  ///< TaskFrameType, MOTION_FORCE
        std::vector<double> feature = std::vector<double>(6, 0.0);
        std::vector<bool> compliance = std::vector<bool>(6, true);
        std::vector<double> wrench = std::vector<double>(6, 0.0);
        std::vector<double> env_stiff = std::vector<double>(6, 0.0);  ///< used when the tool is in contact
        std::vector<double> damp_scale = std::vector<double>(6, 0.5);
        std::vector<double> stiff_scale = std::vector<double>(6, 0.5);
        std::vector<double> limits{1.0, 1.0, 1.0, 0.2, 0.2, 0.2};  ///< not used
        double timeout = 5000.0;  ///< milliseconds
    };

    struct InsertParams
    {
        int axis = 3;  ///< 1 to 6: x, y, z, rx, ry, rz
        double spare = 0.0;  ///< not used
        double limit = 0.01;  ///< limit of every direction
        double time = 1000.0;  ///< time-out in milliseconds, also the time base of the guided move
        int pattern = 0;  ///< guided move: 0 none, 1 speed line, 2 line to depth, 3 spiral, 4 zig-zag
        std::vector<double> force_limits = std::vector<double>(6, 0.0);  ///< 0: not watched
        double depth = 0.01;
        double force = 10.0;  ///< pressing force along the axis
        std::vector<double> damp_scale = std::vector<double>(6, 0.5);
        std::vector<double> stiff_scale = std::vector<double>(6, 0.5);
        SpiralParams spiral;
        ZigzagParams zigzag;
    };

    struct SearchParams
    {
        int axis = 3;  ///< 1 to 6
        double spare = 0.0;  ///< not used
        double limit = 0.1;  ///< not used: every direction gets 0.1
        double timeout = 1000.0;  ///< milliseconds
        int pattern = 0;  ///< guided move: 3 spiral, 4 zig-zag, others none
        double force_limit = 10.0;  ///< kept with the task; not watched
        double force = 1.0;  ///< pressing force along the axis
        std::vector<double> damp_scale = std::vector<double>(6, 0.5);
        std::vector<double> stiff_scale = std::vector<double>(6, 0.5);
        SpiralParams spiral;
        ZigzagParams zigzag;
    };

    /// Starts the monitor thread and, when a real-time client is given
    /// (connected and logged in), subscribes to the TCP pose, speed, force
    /// and force-sensor values at 40 Hz on chanel 1 (or the one it gets).
    /// Either client may be null. A subscription that fails (no free chanel,
    /// the client not connected or not logged in) is reported on standard
    /// error; touch, insertion and search then refuse to start.
    ForceControl(std::shared_ptr<RpcClient> rpc, std::shared_ptr<RtdeClient> rtde);
    /// Stops and joins the monitor thread and the guided-move worker and
    /// removes the real-time topic (unless the client has dropped it since,
    /// as a disconnect does); does not end a running task on the controller
    /// (see fcExit).
    ~ForceControl();

    ForceControl(const ForceControl &) = delete;
    ForceControl &operator=(const ForceControl &) = delete;

    /// Each task start returns 0 when the task runs; -1 without RPC client,
    /// without a robot (not logged in), for a record that does not hold
    /// together (a vector that is not six values, a time-out that is not
    /// finite, an axis or, with pattern 4, a zig-zag lateral axis outside 1 to
    /// 6: the field is named on standard error and nothing is sent), and for
    /// a touch, insertion or search whose component failed to subscribe to
    /// the real-time values; otherwise the first non-zero result of a
    /// controller call.
    int fcTouch(const TouchParams &params);
    int fcConstant(const ConstantParams &params);
    int fcInsert(const InsertParams &params);
    int fcSearch(const SearchParams &params);

    /// Blocks until the task has an outcome and returns the state; returns
    /// at once (with the state, 0 when none) when no task is active or fcExit
    /// ends it meanwhile. A constant-force task ends with 4 once the
    /// controller's motion (the running one, or else the next) has ended.
    int fcWaitCondition();

    /// Ends the task: waits for the guided move's commands, stops the robot
    /// when it moves, disables force control. Once it returns, the state
    /// callback is not running (unless fcExit was called from it) and is not
    /// called until the next task starts. Returns -1 without RPC client or
    /// robot, the result of fcDisable, or 0 when force control was off.
    int fcExit();

    /// Replaces the state callback.
    void registerStateCallBack(std::function<void(int)> callback);

    /// The measured TCP force in the task frame of that type and feature
    /// (6 values); six zeros without RPC client. A POINT_FORCE frame asks the
    /// controller for the TCP pose. Throws std::invalid_argument for a
    /// feature that is not 6 values, std::runtime_error for POINT_FORCE
    /// without a robot, and the controller's ZorvException.
    std::vector<double> getTaskForce(const common_interface::TaskFrameType &type, const std::vector<double> &feature);

    class Impl;

private:
    std::shared_ptr<Impl> d_;
};

}  // namespace zorv_sdk
}  // namespace kovo
