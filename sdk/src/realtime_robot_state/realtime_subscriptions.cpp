// The three state topics of the cache and their callbacks.

#include <limits>
#include <stdexcept>

#include <QString>
#include <QtDebug>

#include "realtime_robot_state/state_lock.h"
#include "relmo/callback_scope.h"
#include "relmo/realtime_robot_state.h"

namespace kovo {
namespace zorv_sdk {

using common_interface::RobotModeType;
using common_interface::SafetyModeType;

namespace {

// Per-robot names, "%1" standing for the robot number (index + 1), in the
// order the callbacks read them.
const char *const kStateNames[] = {
    "R%1_is_simulation_enabled", "R%1_target_speed_fraction", "R%1_actual_payload",   "R%1_actual_q",
    "R%1_actual_current",        "R%1_robot_mode",            "R%1_safety_mode",      "R%1_actual_TCP_pose",
    "R%1_actual_TCP_speed",      "R%1_actual_tool_pose",      "R%1_handle_status",    "R%1_actual_TCP_force",
    "R%1_actual_TCP_force_sensor", "R%1_enc_tick_count",
};
const char *const kPowerNames[] = {
    "R%1_actual_joint_voltage", "R%1_joint_temperatures",   "R%1_joint_mode",
    "R%1_actual_main_voltage",  "R%1_actual_robot_voltage", "R%1_actual_robot_current",
};
const char *const kIoNames[] = {
    "R%1_collision_level",
    "R%1_masterboard_temperature",
    "R%1_controlbox_humidity",
    "R%1_standard_digital_input_bits",
    "R%1_tool_digital_input_bits",
    "R%1_configurable_digital_input_bits",
    "R%1_link_digital_input_bits",
    "R%1_standard_digital_output_bits",
    "R%1_tool_digital_output_bits",
    "R%1_configurable_digital_output_bits",
    "R%1_link_digital_output_bits",
    "R%1_standard_analog_input_values",
    "R%1_tool_analog_input_values",
    "R%1_standard_analog_output_values",
    "R%1_tool_analog_output_values",
};

template <size_t N>
std::vector<std::string> topicNames(std::vector<std::string> names, const char *const (&perRobot)[N], int robots)
{
    for (int r = 1; r <= robots; ++r) {
        for (const char *name : perRobot) {
            names.push_back(QString::fromLatin1(name).arg(r).toStdString());
        }
    }
    return names;
}

std::vector<bool> bitsToBools(uint64_t word, int bits)
{
    std::vector<bool> list(static_cast<size_t>(bits));
    for (int k = 0; k < bits; ++k) {
        list[static_cast<size_t>(k)] = ((word >> k) & 1U) != 0;
    }
    return list;
}

// Reads each robot's block of a frame into its record (read(i, record)); a
// fifth robot's block is read past into a spare: the cache keeps four.
template <size_t N, class Read>
void eachRobotBlock(std::array<RobotStateRecord, N> &records, int robots, Read read)
{
    for (int i = 0; i < robots; ++i) {
        RobotStateRecord spare;
        read(i, i < static_cast<int>(N) ? records[static_cast<size_t>(i)] : spare);
    }
}

std::vector<bool> bits64(InputParser &parser)
{
    return bitsToBools(static_cast<uint64_t>(parser.popInt64()), 64);
}

std::vector<bool> bits32(InputParser &parser)
{
    return bitsToBools(static_cast<uint32_t>(parser.popInt32()), 32);
}

// The callback of one topic, bound to the cache (weakly) and to the robot count.
std::function<void(InputParser &)> bind(std::weak_ptr<RealtimeRobotState> cache, int robots,
                                        void (RealtimeRobotState::*callback)(InputParser &, int))
{
    return [cache = std::move(cache), robots, callback](InputParser &parser) {
        relmo_detail::CallbackScope scope;
        if (auto self = cache.lock()) {
            ((*self).*callback)(parser, robots);
        }
    };
}

}  // namespace

int RealtimeRobotState::configSubscribe()
{
    int robots = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        robots = static_cast<int>(robot_names.size());
    }
    const std::weak_ptr<RealtimeRobotState> self = weak_from_this();

    int chanel = rtde_client->setTopic(false, topicNames({"runtime_state", "runtime_context"}, kStateNames, robots),
                                       50, 0);
    if (rtde_client->subscribe(chanel, bind(self, robots, &RealtimeRobotState::onRealtimeStateUpdate)) != 0) {
        qCritical().noquote() << "Subscribe to realtime state FAILED";
    }
    chanel = rtde_client->setTopic(false, topicNames({}, kPowerNames, robots), 1, 1);
    rtde_client->subscribe(chanel, bind(self, robots, &RealtimeRobotState::onJointPowerUpdate));
    chanel = rtde_client->setTopic(false, topicNames({"modbus_signals", "modbus_signals_errors"}, kIoNames, robots),
                                   10, 2);
    rtde_client->subscribe(chanel, bind(self, robots, &RealtimeRobotState::onIoUpdate));
    return 0;
}

int RealtimeRobotState::startTrackRecord(
    const std::function<void(const std::vector<double> &, const std::vector<double> &)> &callback, double period)
{
    // Frames of 50 Hz, truncated; what an int cannot hold is refused.
    const double ticks = period * 50;
    const bool valid = ticks >= 0 && ticks < static_cast<double>(std::numeric_limits<int>::max()) + 1.0;
    if (!valid) {
        qWarning().noquote() << "Track record period refused:" << period;
    }
    std::lock_guard<std::mutex> lock(mutex);
    track_record_ticks = valid ? static_cast<int>(ticks) : 0;
    track_record_counter = 0;
    track_record_callback = callback;
    return 0;
}

int RealtimeRobotState::stopTrackRecord()
{
    std::lock_guard<std::mutex> lock(mutex);
    track_record_ticks = 0;
    track_record_counter = 0;
    track_record_callback = nullptr;
    return 0;
}

void RealtimeRobotState::onRealtimeStateUpdate(InputParser &parser, int robots)
{
    // The frame's values are stored whatever the session; what it starts and
    // the changes it tells belong to the session it came in.
    const SessionTag tag = reportTag();
    StateLock lock(*this);
    const common_interface::RuntimeState state = parser.popRuntimeState();
    if (state != program_runtime_state) {
        program_runtime_state = state;
        runUnlocked([this, tag, state] { emitChange(tag, [&] { emit runtimeStateChanged(state); }); });
    }
    const std::vector<int> context = parser.popVectorInt();
    if (context.size() > 1) {
        thread_id = context[0];
        line_number = context[1];
    }

    bool rereadQueued = false;
    eachRobotBlock(records, robots, [&](int i, RobotStateRecord &r) {
        r.simulation_enabled = parser.popBool();
        r.speed_fraction = parser.popDouble();
        r.payload = parser.popPayload();
        r.joint_positions = parser.popVectorDouble();
        r.joint_currents = parser.popVectorDouble();
        RobotModeType mode = parser.popRobotModeType();
        SafetyModeType safety = parser.popSafetyModeType();
        r.tcp_pose = parser.popVectorDouble();
        r.tcp_speed = parser.popVectorDouble();
        r.tool_pose = parser.popVectorDouble();
        r.handle_io_status = static_cast<uint32_t>(parser.popInt32());
        r.tcp_force = parser.popVectorDouble();
        r.tcp_force_sensor = parser.popVectorDouble();
        r.enc_tick_count = parser.popVectorInt();
        if (i >= kMaxRobots) {
            return;
        }

        if (!linksUp()) {
            mode = RobotModeType::NoController;
            safety = SafetyModeType::Undefined;
        }
        if (safety != r.safety_mode) {
            r.safety_mode = safety;
            runUnlocked([this, tag, i, safety] { emitChange(tag, [&] { emit safetyModeChanged(i, safety); }); });
        }
        if (mode == r.robot_mode) {
            return;
        }
        // The reads a change starts ask the controller after the lock is
        // released, so that getters never wait for it; the mode is stored
        // after them (their own read of it is older), and so a read that
        // fails is not started again by the next frame: it is owed, and the
        // frames try it again now and then. One login read reads every robot:
        // a frame starts it once. A frame whose session ended before its
        // reads were done neither stores nor tells its mode: the end was
        // reported meanwhile. Nor does a frame start reads once its session
        // ended.
        const RobotModeType old = r.robot_mode;
        const bool gravity = mode == RobotModeType::Running;
        const bool reread = old == RobotModeType::Disconnected && mode != RobotModeType::Disconnected;
        const bool powerOn = old == RobotModeType::PowerOn && mode == RobotModeType::Idle;
        const bool login = reread && !rereadQueued;
        rereadQueued = rereadQueued || reread;
        runUnlocked([this, tag, i, mode, gravity, login, powerOn] {
            if ((gravity || login || powerOn) && current(tag)) {
                try {
                    if (gravity) {
                        updateGravity(i, tag);
                    }
                } catch (const std::out_of_range &) {
                    // The robot is no longer among the names: nothing to read.
                }
                if (login) {
                    rereadOnReconnect(tag);
                } else if (powerOn) {
                    updateRobotInformationOnPoweron(i, tag);
                }
                if (!current(tag)) {
                    return;
                }
            }
            {
                StateLock lock(*this);
                records[static_cast<size_t>(i)].robot_mode = mode;
            }
            emitChange(tag, [&] { emit robotModeChanged(i, mode); });
        });
    });
    if (!rereadQueued && rereadDue()) {
        // Like every read a frame starts, a retry holds the delivery of all
        // topics until it ends: each robot's reads end at their first call
        // that gets no answer, after one request time-out, and the next
        // robot is read. One call that never answers thus holds delivery for
        // a time-out per robot (four with four robots), and once more for
        // each powered robot's power-on read that makes it too.
        runUnlocked([this, tag] { retryOwedReread(tag); });
    }

    if (track_record_ticks != 0) {
        ++track_record_counter;
        if (track_record_counter == track_record_ticks && track_record_callback) {
            track_record_counter = 0;
            const RobotStateRecord &r =
                records[static_cast<size_t>(robot_index >= 0 && robot_index < kMaxRobots ? robot_index : 0)];
            runUnlocked([callback = track_record_callback, q = r.joint_positions, pose = r.tcp_pose] {
                callback(q, pose);
            });
        }
    }
}

void RealtimeRobotState::onJointPowerUpdate(InputParser &parser, int robots)
{
    StateLock lock(*this);
    eachRobotBlock(records, robots, [&](int, RobotStateRecord &r) {
        r.joint_voltages = parser.popVectorDouble();
        r.joint_temperatures = parser.popVectorDouble();
        r.joint_states = parser.popVectorJointStateType();
        r.main_voltage = parser.popDouble();
        r.robot_voltage = parser.popDouble();
        r.robot_current = parser.popDouble();
    });
}

void RealtimeRobotState::onIoUpdate(InputParser &parser, int robots)
{
    StateLock lock(*this);
    modbus_signal_values = parser.popVectorInt();
    modbus_signal_errors = parser.popVectorInt();
    eachRobotBlock(records, robots, [&](int, RobotStateRecord &r) {
        r.collision_level = parser.popInt32();
        r.control_box_temperature = parser.popDouble();
        r.control_box_humidity = parser.popDouble();
        r.standard_digital_inputs = bits64(parser);
        r.tool_digital_inputs = bits64(parser);
        r.configurable_digital_inputs = bits64(parser);
        r.static_link_inputs = bits32(parser);
        r.standard_digital_outputs = bits64(parser);
        r.tool_digital_outputs = bits64(parser);
        r.configurable_digital_outputs = bits64(parser);
        r.static_link_outputs = bits32(parser);
        r.standard_analog_inputs = parser.popVectorDouble();
        r.tool_analog_inputs = parser.popVectorDouble();
        r.standard_analog_outputs = parser.popVectorDouble();
        r.tool_analog_outputs = parser.popVectorDouble();
    });
}

}  // namespace zorv_sdk
}  // namespace kovo
