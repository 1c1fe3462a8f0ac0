/*
 * Keeps robot state in memory and answers getters from it without a remote call. A mutex guards
 * the shared state: one record per robot index, the robot names and the program's values;
 * robot_index picks the record that the getters read, and without a selection they return fixed
 * fallbacks. Writers pass a session tag to writeRecord, which refuses them once that session is
 * over. The change signal in reset goes through runUnlocked and emitChange, so that receivers run
 * outside the lock and can learn the session of the change from changeTag.
 */
#include "relmo/realtime_robot_state.h"

#include <QtDebug>

#include "realtime_robot_state/state_lock.h"
#include "relmo/callback_scope.h"
#include "zorv_sdk/math/robot_math.h"

namespace kovo {
namespace zorv_sdk {

using common_interface::JointServoModeType;
using common_interface::OperationalModeType;
using common_interface::RobotModeType;
using common_interface::RuntimeState;
using common_interface::SafetyInputAction;
using common_interface::SafetyModeType;
using common_interface::SafetyOutputRunState;
using common_interface::StandardInputAction;
using common_interface::StandardOutputRunState;

namespace {

// Fallback of the DH getters while no robot is selected. It has all five keys with six zeros each,
// so a caller can index any key and joint without first testing for an empty map.
DhParam zeroDhParam()
{
    DhParam param;
    for (const char *key : {"a", "d", "alpha", "theta", "beta"}) {
        param[key] = std::vector<double>(6, 0.0);
    }
    return param;
}

// Reads one element, or gives the fallback for an index outside the list. The sign is tested
// before the cast, since -1 as size_t would be a huge number. With six elements, index 5 is the
// last one read and index 6 gives the fallback.
template <class T>
T elementOr(const std::vector<T> &list, int index, T fallback)
{
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : fallback;
}

// The vector<bool> counterpart of elementOr. An index outside the list reads as false, so a caller
// cannot tell a missing bit from one that is off.
bool bitOr(const std::vector<bool> &list, int index)
{
    return index >= 0 && static_cast<size_t>(index) < list.size() && list[static_cast<size_t>(index)];
}

// Writes one warning per call and does not suppress repeats, so a caller that polls such an
// operation fills the log.
void notCompleted(const char *text)
{
    qWarning().noquote() << text;
}

}  // namespace

// Either client may be null as far as this constructor is concerned; the destructor tests for it.
// The pointers are shared, so the clients can outlive this object.
RealtimeRobotState::RealtimeRobotState(std::shared_ptr<RpcClient> rpc, std::shared_ptr<RtdeClient> rtde)
    : rpc_client(std::move(rpc)), rtde_client(std::move(rtde))
{
    // Qt needs the type registered under this name to carry it as a signal argument through a
    // queued connection.
    qRegisterMetaType<RuntimeState>("RuntimeState");
}

// Closes the RTDE client first, then the RPC client if somebody else holds it too, and at the end
// gives up both pointers.
RealtimeRobotState::~RealtimeRobotState()
{
    // Nothing else reaches the cache any more: its callbacks hold it weakly.
    // The clients are closed without the lock, as their event handlers run
    // inside these calls.
    if (rtde_client) {
        // The logout must come first, as it needs the connection that the next line closes.
        rtde_client->logout();
        rtde_client->disconnect();
    }
    // An RPC client held by the cache alone is closed by its own end below,
    // once the calls under way on its interface objects have ended (a
    // disconnect here would cut them off); later ones are refused.
    if (rpc_client.use_count() > 1) {
        // Reached only when another owner exists: the cache's own pointer accounts for a count of
        // 1, and a null pointer has a count of 0, so this test also covers the null case.
        rpc_client->logout();
        rpc_client->disconnect();
    }
    qDebug().noquote() << "~RealtimeRobotState()";
    // Hands over both clients explicitly instead of leaving them to the destruction of the
    // members, as the last reference may end here.
    relmo_detail::releaseOutsideCallbacks(std::move(rtde_client), std::move(rpc_client));
}

// Runs f at once if this thread does not hold the state lock, and otherwise queues it on
// after_unlock. Since f may run after the caller's frame is gone, it must capture local values by
// copy. Signals go through here because a receiver that calls a getter under the lock would block
// on a mutex its own thread holds.
void RealtimeRobotState::runUnlocked(std::function<void()> f)
{
    // The owner is atomic since it is read here without the lock. Another thread's id, or none,
    // means that this thread is not inside the lock.
    if (lock_owner.load() == std::this_thread::get_id()) {
        after_unlock.push_back(std::move(f));  // the lock is ours: no other thread touches the list
        return;
    }
    f();
}

// Applies write to one robot's record, provided the tag's session is still the current one. The
// result reports only the session: false means the tag is out of date, while an index outside 0 to
// kMaxRobots - 1 skips the write and still returns true. The function write runs under the lock,
// so it must not call the public getters.
bool RealtimeRobotState::writeRecord(int index, SessionTag tag, const std::function<void(RobotStateRecord &)> &write)
{
    StateLock lock(*this);
    // Tested after the lock is taken, so that a session which ended while this thread was waiting
    // is noticed.
    if (!current(tag)) {
        return false;
    }
    if (index >= 0 && index < kMaxRobots) {
        write(records[static_cast<size_t>(index)]);
    }
    return true;
}

// Reads the mode of the robot at the given index, whichever robot is selected. An index out of
// range gives NoController, while getRobotModeType gives Disconnected when nothing is selected.
RobotModeType RealtimeRobotState::recordRobotMode(int index)
{
    StateLock lock(*this);
    return index >= 0 && index < kMaxRobots ? records[static_cast<size_t>(index)].robot_mode
                                            : RobotModeType::NoController;
}

// ---------------------------------------------------------------------------
// Sessions

RealtimeRobotState::SessionTag RealtimeRobotState::reportTag() const
{
    // The session value as it stands. Between sessions its low bit is 0, and current refuses such
    // a tag, even after the next session has begun.
    return session.load();
}

// A tag for changes that the caller makes itself. The low bit is forced on, so it is accepted
// between sessions too: with session at 4 the tag is 5, which matches now and remains valid when
// beginSession turns 4 into 5.
RealtimeRobotState::SessionTag RealtimeRobotState::callerTag() const
{
    return session.load() | 1;
}

// The low bit of a tag marks it as usable and the remaining bits number the session. With session
// at 5, tag 5 passes, tag 4 fails on its low bit, and tag 3 fails because its number is 1 and not
// 2. Whether the session itself is open is not tested.
bool RealtimeRobotState::current(SessionTag tag) const
{
    return (tag & 1) != 0 && (session.load() >> 1) == (tag >> 1);
}

// Sets the open bit and leaves the number alone, so a second call changes nothing: 4 becomes 5,
// and 5 stays 5.
void RealtimeRobotState::beginSession()
{
    session.fetch_or(1);
}

// Closes the session and moves on to the next number, which makes all earlier tags out of date.
// Both 5 and 4 become 6: the number advances even if no session was open, so that tags from
// callerTag expire as well. Returns whether a session was open.
bool RealtimeRobotState::endSession()
{
    SessionTag now = session.load();
    // A failed exchange reloads now, and the new value is worked out again from it. After the
    // loop, now is exactly the value that was replaced, so of several threads ending the same
    // session only one gets true.
    while (!session.compare_exchange_weak(now, (now | 1) + 1)) {
    }
    return (now & 1) != 0;
}

namespace {

// The tag of the change this thread emits.
thread_local const uint64_t *emittedChangeTag = nullptr;

}  // namespace

// Inside a receiver that emitChange calls directly, this is the tag of the change being delivered;
// elsewhere it is the caller's own tag. A receiver on a queued connection runs after the emission
// is over and so does not see the emission's tag.
RealtimeRobotState::SessionTag RealtimeRobotState::changeTag() const
{
    return emittedChangeTag != nullptr ? *emittedChangeTag : callerTag();
}

// Runs the emission with its tag visible to changeTag on this thread. The thread-local pointer
// refers to the parameter tag, which lives until the function returns, and changeTag hands out a
// copy and not the pointer.
void RealtimeRobotState::emitChange(SessionTag tag, const std::function<void()> &emission)
{
    // Puts the previous pointer back at the end, also when a receiver throws. This makes emissions
    // nest: if a receiver of one change causes a second one, the first tag is in force again once
    // the second is delivered.
    struct Restore
    {
        const uint64_t *previous;
        ~Restore() { emittedChangeTag = previous; }
    } restore{emittedChangeTag};
    // Must come after restore is built, which has by then saved the outer value.
    emittedChangeTag = &tag;
    emission();
}

// Common path of the record getters: takes the lock, picks the selected robot's record and returns
// what read extracts, by value, so no reference into the record leaves the lock. The function read
// must not call another getter, since std::mutex cannot be locked twice by one thread.
template <class T, class F>
T RealtimeRobotState::fromRecord(T fallback, F read) const
{
    std::lock_guard<std::mutex> lock(mutex);
    // The lower bound catches the -1 that reset leaves. The upper one is needed because
    // selectRobot checks the index against the number of names and not against kMaxRobots.
    if (robot_index < 0 || robot_index >= kMaxRobots) {
        return fallback;
    }
    return read(records[static_cast<size_t>(robot_index)]);
}

// ---------------------------------------------------------------------------
// Selection

int RealtimeRobotState::selectRobot(int index)
{
    // The lock covers the whole selection, so name and index change together for readers. Success
    // is 0, including when nothing had to change, and a refused index returns -1 with the old
    // selection kept.
    StateLock lock(*this);
    const int count = static_cast<int>(robot_names.size());
    // With an empty name list count is 0, so index 0 is refused too; a robot can be selected only
    // after its name has arrived.
    if (index < 0 || index >= count) {
        qWarning().noquote().nospace() << "Relmo select robot of " << index << " out of range(0, " << count << ")";
        return -1;
    }
    const std::string &name = robot_names[static_cast<size_t>(index)];
    if (robot_name == name) {
        return 0;
    }
    // Stored before the index is compared, so a robot that has a new name at the same index gets
    // its name updated without a logged index change.
    robot_name = name;
    if (index == robot_index) {
        return 0;
    }
    qDebug().noquote().nospace() << "Robot index changed from " << robot_index << " to " << index;
    robot_index = index;
    return 0;
}

// Drops the selection and sets the program state to Stopped. The records, the robot names and the
// Modbus lists stay as they are; the record getters return their fallbacks until selectRobot is
// called again.
void RealtimeRobotState::reset()
{
    StateLock lock(*this);
    robot_name.clear();
    if (robot_index != -1) {
        qDebug().noquote() << "Reset robot index.";
        robot_index = -1;
    }
    // The signal is sent only on a real change, so a second reset in a row stays silent.
    if (program_runtime_state != RuntimeState::Stopped) {
        // Set before the signal goes out, so that a receiver asking getRuntimeState already gets
        // Stopped.
        program_runtime_state = RuntimeState::Stopped;
        // The caller's change, also when it comes from a receiver of a frame's.
        runUnlocked([this, tag = callerTag()] {
            // The tag was captured when the change was made, not when this runs, so a session that
            // ends in between does not alter what receivers learn from changeTag.
            emitChange(tag, [this] { emit runtimeStateChanged(RuntimeState::Stopped); });
        });
    }
}

// ---------------------------------------------------------------------------
// Getters

std::vector<std::string> RealtimeRobotState::getRobotNames()
{
    // This getter and the five after it read values kept once for the whole cache, so they work
    // without a selected robot. The copy is made while the lock is held, and the caller owns it.
    std::lock_guard<std::mutex> lock(mutex);
    return robot_names;
}

int RealtimeRobotState::getLineNumber()
{
    std::lock_guard<std::mutex> lock(mutex);
    return line_number;
}

int RealtimeRobotState::getThreadID()
{
    std::lock_guard<std::mutex> lock(mutex);
    return thread_id;
}

RuntimeState RealtimeRobotState::getRuntimeState()
{
    // A single state for the program, not one per robot; reset forces it to Stopped.
    std::lock_guard<std::mutex> lock(mutex);
    return program_runtime_state;
}

std::vector<std::string> RealtimeRobotState::getModbusSignalNames()
{
    // Names, values and errors are three separate lists, and each getter locks for itself. An
    // update between two calls can give lists of different lengths, so callers should check sizes
    // before pairing them by index.
    std::lock_guard<std::mutex> lock(mutex);
    return modbus_signal_names;
}

std::vector<int> RealtimeRobotState::getModbusSignalValues()
{
    std::lock_guard<std::mutex> lock(mutex);
    return modbus_signal_values;
}

std::vector<int> RealtimeRobotState::getModbusSignalErrors()
{
    std::lock_guard<std::mutex> lock(mutex);
    return modbus_signal_errors;
}

// One row per getter of the selected robot's record: result type, name,
// field, value when no robot is selected.
#define RELMO_RECORD_GETTER(T, name, field, fallback)                                             \
    T RealtimeRobotState::name()                                                                  \
    {                                                                                             \
        return fromRecord<T>(fallback, [](const RobotStateRecord &r) { return r.field; });        \
    }
// Same body for getters that the class declares const. The fallback is an argument of fromRecord
// and is therefore evaluated on every call, before the lock is taken, even if a robot is selected.
#define RELMO_RECORD_GETTER_CONST(T, name, field, fallback)                                       \
    T RealtimeRobotState::name() const                                                            \
    {                                                                                             \
        return fromRecord<T>(fallback, [](const RobotStateRecord &r) { return r.field; });        \
    }
// Element getters: element `index` of a list field.
#define RELMO_ELEMENT_GETTER(T, name, field, fallback)                                              \
    T RealtimeRobotState::name(int index)                                                           \
    {                                                                                               \
        return fromRecord<T>(fallback, [index](const RobotStateRecord &r) { return elementOr<T>(r.field, index, fallback); }); \
    }
// No robot selected and an index outside the list both give false, through fromRecord and bitOr
// respectively.
#define RELMO_BIT_GETTER(name, field)                                                               \
    bool RealtimeRobotState::name(int index)                                                        \
    {                                                                                               \
        return fromRecord<bool>(false, [index](const RobotStateRecord &r) { return bitOr(r.field, index); }); \
    }

using Doubles = std::vector<double>;
using Ints = std::vector<int>;
using Strings = std::vector<std::string>;

// Each fallback is what callers see before a selection, so it should be harmless to use, such as 6
// joints here or an empty list. Commas in a fallback must be inside parentheses: the gravity row
// wraps its braces for this reason, because braces alone do not keep the preprocessor from
// splitting the argument.
RELMO_RECORD_GETTER(int, getDof, dof, 6)
RELMO_RECORD_GETTER(bool, isSimulationEnabled, simulation_enabled, false)
RELMO_RECORD_GETTER(double, getSpeedFraction, speed_fraction, 0.0)
RELMO_RECORD_GETTER(std::string, getRobotType, robot_type, "unkown")
RELMO_RECORD_GETTER(std::string, getRobotSubType, robot_sub_type, "unkown")
RELMO_RECORD_GETTER(std::string, getControlBoxType, control_box_type, "unkown")
RELMO_RECORD_GETTER(OperationalModeType, getOperationalMode, operational_mode, OperationalModeType::Disabled)
RELMO_RECORD_GETTER_CONST(bool, isLinkModeEnabled, link_mode_enabled, false)
RELMO_RECORD_GETTER_CONST(bool, isFreedriveEnabled, freedrive_enabled, false)
RELMO_RECORD_GETTER_CONST(int, getSlowDownLevel, slow_down_level, 0)
RELMO_RECORD_GETTER(RobotModeType, getRobotModeType, robot_mode, RobotModeType::Disconnected)
RELMO_RECORD_GETTER(SafetyModeType, getSafetyModeType, safety_mode, SafetyModeType::Undefined)
RELMO_RECORD_GETTER(Doubles, getTcpPose, tcp_pose, Doubles())
RELMO_RECORD_GETTER(Doubles, getToolPose, tool_pose, Doubles())
RELMO_RECORD_GETTER(Doubles, getTcpSpeed, tcp_speed, Doubles())
RELMO_RECORD_GETTER(Doubles, getTcpForce, tcp_force, Doubles())
RELMO_RECORD_GETTER(Doubles, getTcpForceSensor, tcp_force_sensor, Doubles())
RELMO_RECORD_GETTER(std::vector<common_interface::JointStateType>, getJointState, joint_states,
                    std::vector<common_interface::JointStateType>())
RELMO_RECORD_GETTER(Payload, getPayload, payload, Payload(0.0, Doubles(), Doubles(), Doubles()))
RELMO_RECORD_GETTER(Doubles, getJointPositions, joint_positions, Doubles())
RELMO_RECORD_GETTER(Doubles, getJointCurrents, joint_currents, Doubles())
RELMO_RECORD_GETTER(Doubles, getJointVoltages, joint_voltages, Doubles())
RELMO_RECORD_GETTER(Doubles, getJointTemperatures, joint_temperatures, Doubles())
RELMO_RECORD_GETTER(Ints, getJointFirmwareVersions, joint_firmware_versions, Ints())
RELMO_RECORD_GETTER(Ints, getJointHardwareVersions, joint_hardware_versions, Ints())
RELMO_RECORD_GETTER(std::string, getToolUniqueId, tool_unique_id, std::string())
RELMO_RECORD_GETTER(std::string, getMasterBoardUniqueId, master_board_unique_id, std::string())
RELMO_RECORD_GETTER(std::string, getSlaveBoardUniqueId, slave_board_unique_id, std::string())
RELMO_RECORD_GETTER(std::string, getPedestalUniqueId, pedestal_unique_id, std::string())
RELMO_RECORD_GETTER(Strings, getJointUniqueIds, joint_unique_ids, Strings())
RELMO_ELEMENT_GETTER(int, getEncTickCount, enc_tick_count, 0)
RELMO_RECORD_GETTER(std::string, getHardwareInterfaceVersion, hardware_interface_version, std::string())
RELMO_RECORD_GETTER(int, getMasterBoardFirmwareVersion, master_board_firmware_version, 0)
RELMO_RECORD_GETTER(int, getMasterBoardHardwareVersion, master_board_hardware_version, 0)
RELMO_RECORD_GETTER(int, getSlaveBoardFirmwareVersion, slave_board_firmware_version, 0)
RELMO_RECORD_GETTER(int, getSlaveBoardHardwareVersion, slave_board_hardware_version, 0)
RELMO_RECORD_GETTER(int, getToolFirmwareVersion, tool_firmware_version, 0)
RELMO_RECORD_GETTER(int, getToolHardwareVersion, tool_hardware_version, 0)
RELMO_RECORD_GETTER(int, getPedestalFirmwareVersion, pedestal_firmware_version, 0)
RELMO_RECORD_GETTER(int, getPedestalHardwareVersion, pedestal_hardware_version, 0)
RELMO_RECORD_GETTER(Doubles, getJointMaxPositions, joint_max_positions, Doubles())
RELMO_RECORD_GETTER(Doubles, getJointMinPositions, joint_min_positions, Doubles())
RELMO_RECORD_GETTER(Doubles, getJointMaxSpeeds, joint_max_speeds, Doubles())
RELMO_RECORD_GETTER(Doubles, getJointMaxAccelerations, joint_max_accelerations, Doubles())
RELMO_RECORD_GETTER(Doubles, getTcpMaxSpeeds, tcp_max_speeds, Doubles())
RELMO_RECORD_GETTER(Doubles, getTcpMaxAccelerations, tcp_max_accelerations, Doubles())
RELMO_RECORD_GETTER(double, getControlBoxTemperature, control_box_temperature, 0.0)
RELMO_RECORD_GETTER(double, getControlBoxHumidity, control_box_humidity, 0.0)
RELMO_RECORD_GETTER(double, getMainVoltage, main_voltage, 0.0)
RELMO_RECORD_GETTER(double, getMainCurrent, robot_current, 0.0)
RELMO_RECORD_GETTER(int, getCollisionLevel, collision_level, 0)
RELMO_RECORD_GETTER(double, getRobotVoltage, robot_voltage, 0.0)
RELMO_RECORD_GETTER(double, getRobotCurrent, robot_current, 0.0)
RELMO_RECORD_GETTER(unsigned int, getHandleIoStatus, handle_io_status, 0U)
RELMO_RECORD_GETTER(int, getStandardDigitalInputNum, standard_digital_input_num, 0)
RELMO_RECORD_GETTER(int, getToolDigitalInputNum, tool_digital_input_num, 0)
RELMO_RECORD_GETTER(int, getConfigurableDigitalInputNum, configurable_digital_input_num, 0)
RELMO_RECORD_GETTER(int, getStandardDigitalOutputNum, standard_digital_output_num, 0)
RELMO_RECORD_GETTER(int, getToolDigitalOutputNum, tool_digital_output_num, 0)
RELMO_RECORD_GETTER(int, getConfigurableDigitalOutputNum, configurable_digital_output_num, 0)
RELMO_RECORD_GETTER(int, getStandardAnalogInputNum, standard_analog_input_num, 0)
RELMO_RECORD_GETTER(int, getToolAnalogInputNum, tool_analog_input_num, 0)
RELMO_RECORD_GETTER(int, getStandardAnalogOutputNum, standard_analog_output_num, 0)
RELMO_RECORD_GETTER(int, getToolAnalogOutputNum, tool_analog_output_num, 0)
RELMO_RECORD_GETTER(int, getStaticLinkInputNum, static_link_input_num, 0)
RELMO_RECORD_GETTER(int, getStaticLinkOutputNum, static_link_output_num, 0)
RELMO_BIT_GETTER(getStandardDigitalInput, standard_digital_inputs)
RELMO_BIT_GETTER(getToolDigitalInput, tool_digital_inputs)
RELMO_BIT_GETTER(getConfigurableDigitalInput, configurable_digital_inputs)
RELMO_BIT_GETTER(getStandardDigitalOutput, standard_digital_outputs)
RELMO_BIT_GETTER(getToolDigitalOutput, tool_digital_outputs)
RELMO_BIT_GETTER(getConfigurableDigitalOutput, configurable_digital_outputs)
RELMO_BIT_GETTER(getStaticLinkInput, static_link_inputs)
RELMO_BIT_GETTER(getStaticLinkOutput, static_link_outputs)
RELMO_ELEMENT_GETTER(double, getStandardAnalogInput, standard_analog_inputs, 0.0)
RELMO_ELEMENT_GETTER(double, getToolAnalogInput, tool_analog_inputs, 0.0)
RELMO_ELEMENT_GETTER(double, getStandardAnalogOutput, standard_analog_outputs, 0.0)
RELMO_ELEMENT_GETTER(double, getToolAnalogOutput, tool_analog_outputs, 0.0)
RELMO_RECORD_GETTER(Doubles, getGravity, gravity, (Doubles{0.0, 0.0, -9.81}))
RELMO_RECORD_GETTER(DhParam, getRealDHParam, real_dh_param, zeroDhParam())
RELMO_RECORD_GETTER(DhParam, getTheoryDHParam, theory_dh_param, zeroDhParam())
RELMO_RECORD_GETTER(Strings, getJointsModelType, joints_model_type, Strings())

#undef RELMO_RECORD_GETTER
#undef RELMO_RECORD_GETTER_CONST
#undef RELMO_ELEMENT_GETTER
#undef RELMO_BIT_GETTER

std::vector<double> RealtimeRobotState::getTcpForce(const std::vector<double> &tcp_offset)
{
    // Unlike getTcpForce without arguments, this overload converts the stored force with a tool
    // offset given by the caller; the offset is not stored.
    std::vector<double> force;
    {
        // The lock lasts only for the copy. The calculation below works on local data, so it does
        // not hold up the threads that update the records.
        std::lock_guard<std::mutex> lock(mutex);
        if (robot_index < 0 || robot_index >= kMaxRobots) {
            // Without a selected robot the result is an empty list and not six zeros, so callers
            // must check the size before reading components.
            return force;
        }
        force = records[static_cast<size_t>(robot_index)].tcp_force;
    }
    // The inverse of the offset is applied, not the offset itself; leaving out poseInverse would
    // turn the force the opposite way.
    return robot_math::rotateWrench(robot_math::poseInverse(tcp_offset), force);
}

// ---------------------------------------------------------------------------
// Operations not available yet: one row each, result and warning text.

#define RELMO_NOT_COMPLETED(T, signature, value, text) \
    T RealtimeRobotState::signature                    \
    {                                                  \
        notCompleted(text);                            \
        return value;                                  \
    }

// These rows neither take the lock nor look at the selected robot or the arguments. The result is
// a placeholder and not a reading, and the setters' -1 means that nothing was set. The signature
// may contain commas because its own parentheses protect them, and its parameters are unnamed as
// the body does not use them.
RELMO_NOT_COMPLETED(Doubles, getElbowPosistion(), Doubles(6, 0.0),
                    "RealtimeRobotState::getElbowPosistion is not yet completed. ")
RELMO_NOT_COMPLETED(Doubles, getElbowVelocity(), Doubles(6, 0.0),
                    "RealtimeRobotState::getElbowVelocity is not yet completed. ")
RELMO_NOT_COMPLETED(Doubles, getBaseForce(), Doubles(6, 0.0), "RealtimeRobotState::getBaseForce is not yet completed. ")
RELMO_NOT_COMPLETED(Doubles, getTcpTargetPose(), Doubles(6, 0.0),
                    "RealtimeRobotState::getTcpTargetPose is not yet completed. ")
RELMO_NOT_COMPLETED(Doubles, getTcpTargetSpeed(), Doubles(6, 0.0),
                    "RealtimeRobotState::getTcpTargetSpeed is not yet completed. ")
RELMO_NOT_COMPLETED(Doubles, getTcpTargetForce(), Doubles(6, 0.0),
                    "RealtimeRobotState::getTcpTargetForce is not yet completed. ")
RELMO_NOT_COMPLETED(std::vector<JointServoModeType>, getJointServoMode(),
                    std::vector<JointServoModeType>(6, JointServoModeType::Unknown),
                    "RealtimeRobotState::getJointServoMode is not yet completed. ")
RELMO_NOT_COMPLETED(Doubles, getJointSpeeds(), Doubles(6, 0.0),
                    "RealtimeRobotState::getJointSpeeds is not yet completed. ")
RELMO_NOT_COMPLETED(Doubles, getJointAccelerations(), Doubles(6, 0.0),
                    "RealtimeRobotState::getJointAccelerations is not yet completed. ")
RELMO_NOT_COMPLETED(Doubles, getJointTorqueSensors(), Doubles(6, 0.0),
                    "RealtimeRobotState::getJointTorqueSensors is not yet completed. ")
RELMO_NOT_COMPLETED(Doubles, getBaseForceSensor(), Doubles(6, 0.0),
                    "RealtimeRobotState::getBaseForceSensor is not yet completed. ")
RELMO_NOT_COMPLETED(Doubles, getTcpForceSensors(), Doubles(6, 0.0),
                    "RealtimeRobotState::getTcpForceSensors is not yet completed. ")
RELMO_NOT_COMPLETED(Doubles, getJointTargetPositions(), Doubles(6, 0.0),
                    "RealtimeRobotState::getJointTargetPositions is not yet completed. ")
RELMO_NOT_COMPLETED(Doubles, getJointTargetSpeeds(), Doubles(6, 0.0),
                    "RealtimeRobotState::getJointTargetSpeeds is not yet completed. ")
RELMO_NOT_COMPLETED(Doubles, getJointTargetAccelerations(), Doubles(6, 0.0),
                    "RealtimeRobotState::getJointTargetAccelerations is not yet completed. ")
RELMO_NOT_COMPLETED(Doubles, getJointTargetTorques(), Doubles(6, 0.0),
                    "RealtimeRobotState::getJointTargetTorques is not yet completed. ")
RELMO_NOT_COMPLETED(Doubles, getJointTargetCurrents(), Doubles(6, 0.0),
                    "RealtimeRobotState::getJointTargetCurrents is not yet completed. ")
RELMO_NOT_COMPLETED(SafetyInputAction, getConfigurableInputAction(int), SafetyInputAction::Default,
                    "RealtimeRobotState::getConfigurableInputAction is not yet completed. ")
RELMO_NOT_COMPLETED(SafetyOutputRunState, getConfigurableOutputRunstate(int), SafetyOutputRunState::None,
                    "RealtimeRobotState::getConfigurableOutputRunstate is not yet completed. ")
RELMO_NOT_COMPLETED(StandardInputAction, getStandardDigitalInputAction(int), StandardInputAction::Default,
                    "RealtimeRobotState::getStandardDigitalInputAction is not yet completed. ")
RELMO_NOT_COMPLETED(StandardInputAction, getToolDigitalInputAction(int), StandardInputAction::Default,
                    "RealtimeRobotState::getToolDigitalInputAction is not yet completed. ")
RELMO_NOT_COMPLETED(StandardInputAction, getConfigurableDigitalInputAction(int), StandardInputAction::Default,
                    "RealtimeRobotState::getConfigurableDigitalInputAction is not yet completed. ")
RELMO_NOT_COMPLETED(int, setToolDigitalOutputRunstate(int, StandardOutputRunState), -1,
                    "RealtimeRobotState::setToolDigitalOutputRunstate is not yet completed. ")
RELMO_NOT_COMPLETED(int, setConfigurableDigitalOutputRunstate(int, StandardOutputRunState), -1,
                    "RealtimeRobotState::setConfigurableDigitalOutputRunstate is not yet completed. ")
RELMO_NOT_COMPLETED(StandardOutputRunState, getStandardDigitalOutputRunstate(int), StandardOutputRunState::None,
                    "RealtimeRobotState::getStandardDigitalOutputRunstate is not yet completed. ")
RELMO_NOT_COMPLETED(StandardOutputRunState, getToolDigitalOutputRunstate(int), StandardOutputRunState::None,
                    "RealtimeRobotState::getToolDigitalOutputRunstate is not yet completed. ")
RELMO_NOT_COMPLETED(StandardOutputRunState, getConfigurableDigitalOutputRunstate(int), StandardOutputRunState::None,
                    "RealtimeRobotState::getConfigurableDigitalOutputRunstate is not yet completed. ")
RELMO_NOT_COMPLETED(int, setToolAnalogOutputRunstate(int, StandardOutputRunState), -1,
                    "RealtimeRobotState::setToolAnalogOutputRunstate is not yet completed. ")
RELMO_NOT_COMPLETED(StandardOutputRunState, getStandardAnalogOutputRunstate(int), StandardOutputRunState::None,
                    "RealtimeRobotState::getStandardAnalogOutputRunstate is not yet completed. ")
RELMO_NOT_COMPLETED(StandardOutputRunState, getToolAnalogOutputRunstate(int), StandardOutputRunState::None,
                    "RealtimeRobotState::getToolAnalogOutputRunstate is not yet completed. ")
RELMO_NOT_COMPLETED(int, setToolAnalogInputDomain(int, int), -1,
                    "RealtimeRobotState::setToolAnalogInputDomainis not yet completed. ")
RELMO_NOT_COMPLETED(int, getStandardAnalogInputDomain(int), -1,
                    "RealtimeRobotState::getStandardAnalogInputDomain not yet completed. ")
RELMO_NOT_COMPLETED(int, getToolAnalogInputDomain(int), -1,
                    "RealtimeRobotState::getToolAnalogInputDomain not yet completed. ")
RELMO_NOT_COMPLETED(int, setToolAnalogOutputDomain(int, int), -1,
                    "RealtimeRobotState::setToolAnalogOutputDomain not yet completed. ")
RELMO_NOT_COMPLETED(int, getStandardAnalogOutputDomain(int), -1,
                    "RealtimeRobotState::getStandardAnalogOutputDomain not yet completed. ")
RELMO_NOT_COMPLETED(int, getToolAnalogOutputDomain(int), -1,
                    "RealtimeRobotState::getToolAnalogOutputDomain not yet completed. ")
RELMO_NOT_COMPLETED(int, setToolDigitalOutput(int, bool), -1,
                    "RealtimeRobotState::setToolDigitalOutput not yet completed. ")
RELMO_NOT_COMPLETED(int, setConfigurableDigitalOutput(int, bool), -1,
                    "RealtimeRobotState::setConfigurableDigitalOutput not yet completed. ")
RELMO_NOT_COMPLETED(int, setToolAnalogOutput(int, double), -1,
                    "RealtimeRobotState::setToolAnalogOutput not yet completed. ")

#undef RELMO_NOT_COMPLETED

}  // namespace zorv_sdk
}  // namespace kovo
