#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <QObject>

#include "relmo/meta_types.h"
#include "relmo/relmo_global.h"
#include "zorv_sdk/common/enums.h"
#include "zorv_sdk/rpc/rpc_client.h"
#include "zorv_sdk/rtde/rtde_client.h"

namespace kovo {
namespace zorv_sdk {

/// Mass, centre of gravity, aom, inertia.
using Payload = std::tuple<double, std::vector<double>, std::vector<double>, std::vector<double>>;

using DhParam = std::unordered_map<std::string, std::vector<double>>;

/// The last known state of one robot. Written by the real-time topics, the
/// remote reads and Relmo's robot messages; read through RealtimeRobotState.
struct RobotStateRecord
{
    std::string robot_type;
    std::string robot_sub_type;
    std::string control_box_type;
    int dof = 6;
    Payload payload{0.0, std::vector<double>(3, 0.0), std::vector<double>(3, 0.0), std::vector<double>(9, 0.0)};
    std::vector<double> joint_positions = std::vector<double>(6, 0.0);
    std::vector<double> joint_currents = std::vector<double>(6, 0.0);
    std::vector<double> tcp_pose = std::vector<double>(6, 0.0);
    std::vector<double> tcp_speed = std::vector<double>(6, 0.0);
    std::vector<double> tool_pose = std::vector<double>(6, 0.0);
    std::vector<double> tcp_force = std::vector<double>(6, 0.0);
    std::vector<double> tcp_force_sensor = std::vector<double>(6, 0.0);
    std::vector<double> joint_voltages = std::vector<double>(6, 0.0);
    std::vector<double> joint_temperatures = std::vector<double>(6, 0.0);
    std::vector<common_interface::JointStateType> joint_states =
        std::vector<common_interface::JointStateType>(6, common_interface::JointStateType::Idle);
    common_interface::RobotModeType robot_mode = common_interface::RobotModeType::NoController;
    common_interface::SafetyModeType safety_mode = common_interface::SafetyModeType::Normal;
    common_interface::OperationalModeType operational_mode = common_interface::OperationalModeType::Disabled;
    bool link_mode_enabled = false;
    bool freedrive_enabled = false;
    double main_voltage = 0.0;
    double robot_voltage = 0.0;
    double robot_current = 0.0;
    double control_box_temperature = 0.0;
    double control_box_humidity = 0.0;
    int collision_level = 0;
    int slow_down_level = 0;
    std::string tool_unique_id;
    std::string master_board_unique_id;
    std::string slave_board_unique_id;
    std::string pedestal_unique_id;
    std::vector<std::string> joint_unique_ids;
    std::string hardware_interface_version;
    std::vector<int> joint_firmware_versions;
    std::vector<int> joint_hardware_versions;
    int tool_firmware_version = 0;
    int tool_hardware_version = 0;
    int master_board_firmware_version = 0;
    int master_board_hardware_version = 0;
    int slave_board_firmware_version = 0;
    int slave_board_hardware_version = 0;
    int pedestal_firmware_version = 0;
    int pedestal_hardware_version = 0;
    int standard_digital_input_num = 0;
    int tool_digital_input_num = 0;
    int configurable_digital_input_num = 0;
    int standard_digital_output_num = 0;
    int tool_digital_output_num = 0;
    int configurable_digital_output_num = 0;
    int standard_analog_input_num = 0;
    int tool_analog_input_num = 0;
    int standard_analog_output_num = 0;
    int tool_analog_output_num = 0;
    int static_link_input_num = 0;
    int static_link_output_num = 0;
    DhParam real_dh_param;
    DhParam theory_dh_param;
    std::vector<bool> standard_digital_inputs = std::vector<bool>(64, false);
    std::vector<bool> tool_digital_inputs = std::vector<bool>(64, false);
    std::vector<bool> configurable_digital_inputs = std::vector<bool>(64, false);
    std::vector<bool> static_link_inputs = std::vector<bool>(64, false);
    std::vector<bool> standard_digital_outputs = std::vector<bool>(64, false);
    std::vector<bool> tool_digital_outputs = std::vector<bool>(64, false);
    std::vector<bool> configurable_digital_outputs = std::vector<bool>(64, false);
    std::vector<bool> static_link_outputs = std::vector<bool>(64, false);
    std::vector<double> standard_analog_inputs;
    std::vector<double> tool_analog_inputs;
    std::vector<double> standard_analog_outputs;
    std::vector<double> tool_analog_outputs;
    std::vector<std::string> joints_model_type;
    std::vector<double> joint_max_positions = std::vector<double>(6, 0.0);
    std::vector<double> joint_min_positions = std::vector<double>(6, 0.0);
    std::vector<double> joint_max_speeds = std::vector<double>(6, 0.0);
    std::vector<double> joint_max_accelerations = std::vector<double>(6, 0.0);
    std::vector<double> tcp_max_speeds = std::vector<double>(6, 0.0);
    std::vector<double> tcp_max_accelerations = std::vector<double>(6, 0.0);
    std::vector<double> gravity{0.0, 0.0, -9.81};
    bool simulation_enabled = false;
    double speed_fraction = 0.0;
    uint32_t handle_io_status = 0;
    std::vector<int> enc_tick_count;
};

class Relmo;

/// The latest known state of the robots of one controller (up to four),
/// filled by three real-time topics, by remote reads at login, power-on and
/// type changes, and by Relmo from robot messages. Getters return copies and
/// never call the controller; most answer for the selected robot and return
/// a fixed default when none is selected.
///
/// Owned through std::shared_ptr (its real-time callbacks hold it only
/// weakly and ignore frames once it is gone). The change signals are emitted
/// on the real-time client's polling thread after the cache's lock is
/// released, so receivers may call the getters.
class RELMO_EXPORT RealtimeRobotState : public QObject, public std::enable_shared_from_this<RealtimeRobotState>
{
    Q_OBJECT

public:
    RealtimeRobotState(std::shared_ptr<RpcClient> rpc, std::shared_ptr<RtdeClient> rtde);
    /// Logs the shared clients out and disconnects them. An RPC client that
    /// only the cache still holds does so as it goes, once the calls under
    /// way on its interface objects have ended (see RpcClient); a copy of
    /// that RpcClient made elsewhere shares its connection, which then stays
    /// until the copy goes.
    ~RealtimeRobotState() override;

    RealtimeRobotState(const RealtimeRobotState &) = delete;
    RealtimeRobotState &operator=(const RealtimeRobotState &) = delete;

    // --- Selection -----------------------------------------------------------
    /// 0, or -1 (with a warning) for an index outside the robot names.
    int selectRobot(int index);
    /// Forgets the selection; a runtime state other than Stopped becomes
    /// Stopped (with runtimeStateChanged).
    void reset();

    // --- Controller-wide values ------------------------------------------------
    std::vector<std::string> getRobotNames();
    int getLineNumber();
    int getThreadID();
    common_interface::RuntimeState getRuntimeState();
    std::vector<std::string> getModbusSignalNames();
    std::vector<int> getModbusSignalValues();
    std::vector<int> getModbusSignalErrors();

    // --- Values of the selected robot (defaults when none is selected) -------
    int getDof();
    bool isSimulationEnabled();
    double getSpeedFraction();
    std::string getRobotType();
    std::string getRobotSubType();
    std::string getControlBoxType();
    common_interface::OperationalModeType getOperationalMode();
    bool isLinkModeEnabled() const;
    bool isFreedriveEnabled() const;
    int getSlowDownLevel() const;
    common_interface::RobotModeType getRobotModeType();
    common_interface::SafetyModeType getSafetyModeType();
    std::vector<double> getTcpPose();
    std::vector<double> getToolPose();
    std::vector<double> getTcpSpeed();
    std::vector<double> getTcpForce();
    std::vector<double> getTcpForceSensor();
    std::vector<common_interface::JointStateType> getJointState();
    Payload getPayload();
    std::vector<double> getJointPositions();
    std::vector<double> getJointCurrents();
    std::vector<double> getJointVoltages();
    std::vector<double> getJointTemperatures();
    std::vector<int> getJointFirmwareVersions();
    std::vector<int> getJointHardwareVersions();
    std::string getToolUniqueId();
    std::string getMasterBoardUniqueId();
    std::string getSlaveBoardUniqueId();
    std::string getPedestalUniqueId();
    std::vector<std::string> getJointUniqueIds();
    int getEncTickCount(int joint);
    std::string getHardwareInterfaceVersion();
    int getMasterBoardFirmwareVersion();
    int getMasterBoardHardwareVersion();
    int getSlaveBoardFirmwareVersion();
    int getSlaveBoardHardwareVersion();
    int getToolFirmwareVersion();
    int getToolHardwareVersion();
    int getPedestalFirmwareVersion();
    int getPedestalHardwareVersion();
    std::vector<double> getJointMaxPositions();
    std::vector<double> getJointMinPositions();
    std::vector<double> getJointMaxSpeeds();
    std::vector<double> getJointMaxAccelerations();
    std::vector<double> getTcpMaxSpeeds();
    std::vector<double> getTcpMaxAccelerations();
    double getControlBoxTemperature();
    double getControlBoxHumidity();
    double getMainVoltage();
    /// The robot current: the record keeps no separate main current.
    double getMainCurrent();
    int getCollisionLevel();
    double getRobotVoltage();
    double getRobotCurrent();
    unsigned int getHandleIoStatus();
    int getStandardDigitalInputNum();
    int getToolDigitalInputNum();
    int getConfigurableDigitalInputNum();
    int getStandardDigitalOutputNum();
    int getToolDigitalOutputNum();
    int getConfigurableDigitalOutputNum();
    int getStandardAnalogInputNum();
    int getToolAnalogInputNum();
    int getStandardAnalogOutputNum();
    int getToolAnalogOutputNum();
    int getStaticLinkInputNum();
    int getStaticLinkOutputNum();
    /// Element getters: false or 0.0 for an element index outside the list.
    bool getStandardDigitalInput(int index);
    bool getToolDigitalInput(int index);
    bool getConfigurableDigitalInput(int index);
    bool getStandardDigitalOutput(int index);
    bool getToolDigitalOutput(int index);
    bool getConfigurableDigitalOutput(int index);
    bool getStaticLinkInput(int index);
    bool getStaticLinkOutput(int index);
    double getStandardAnalogInput(int index);
    double getToolAnalogInput(int index);
    double getStandardAnalogOutput(int index);
    double getToolAnalogOutput(int index);
    std::vector<double> getGravity();
    /// Keys "a", "d", "alpha", "theta", "beta" with six zeros each when no
    /// robot is selected.
    DhParam getRealDHParam();
    DhParam getTheoryDHParam();
    std::vector<std::string> getJointsModelType();

    /// The TCP force of the selected robot in the orientation of a tool
    /// offset (pose): force and torque rotated by the offset's inverse
    /// rotation. Empty when no robot is selected.
    std::vector<double> getTcpForce(const std::vector<double> &tcp_offset);

    // --- Not available yet: each logs a warning and returns a fixed value ------
    std::vector<double> getElbowPosistion();
    std::vector<double> getElbowVelocity();
    std::vector<double> getBaseForce();
    std::vector<double> getTcpTargetPose();
    std::vector<double> getTcpTargetSpeed();
    std::vector<double> getTcpTargetForce();
    std::vector<common_interface::JointServoModeType> getJointServoMode();
    std::vector<double> getJointSpeeds();
    std::vector<double> getJointAccelerations();
    std::vector<double> getJointTorqueSensors();
    std::vector<double> getBaseForceSensor();
    std::vector<double> getTcpForceSensors();
    std::vector<double> getJointTargetPositions();
    std::vector<double> getJointTargetSpeeds();
    std::vector<double> getJointTargetAccelerations();
    std::vector<double> getJointTargetTorques();
    std::vector<double> getJointTargetCurrents();
    common_interface::SafetyInputAction getConfigurableInputAction(int index);
    common_interface::SafetyOutputRunState getConfigurableOutputRunstate(int index);
    common_interface::StandardInputAction getStandardDigitalInputAction(int index);
    common_interface::StandardInputAction getToolDigitalInputAction(int index);
    common_interface::StandardInputAction getConfigurableDigitalInputAction(int index);
    int setToolDigitalOutputRunstate(int index, common_interface::StandardOutputRunState runstate);
    int setConfigurableDigitalOutputRunstate(int index, common_interface::StandardOutputRunState runstate);
    common_interface::StandardOutputRunState getStandardDigitalOutputRunstate(int index);
    common_interface::StandardOutputRunState getToolDigitalOutputRunstate(int index);
    common_interface::StandardOutputRunState getConfigurableDigitalOutputRunstate(int index);
    int setToolAnalogOutputRunstate(int index, common_interface::StandardOutputRunState runstate);
    common_interface::StandardOutputRunState getStandardAnalogOutputRunstate(int index);
    common_interface::StandardOutputRunState getToolAnalogOutputRunstate(int index);
    int setToolAnalogInputDomain(int index, int domain);
    int getStandardAnalogInputDomain(int index);
    int getToolAnalogInputDomain(int index);
    int setToolAnalogOutputDomain(int index, int domain);
    int getStandardAnalogOutputDomain(int index);
    int getToolAnalogOutputDomain(int index);
    int setToolDigitalOutput(int index, bool value);
    int setConfigurableDigitalOutput(int index, bool value);
    int setToolAnalogOutput(int index, double value);

    // --- Real-time topics ---------------------------------------------------
    /// Requests the three state topics (50 Hz, 1 Hz, 10 Hz) for the robots
    /// known now and subscribes their callbacks. 0.
    int configSubscribe();
    /// Calls the callback with the joint positions and the TCP pose of the
    /// selected robot (robot 0 when none) every period seconds, counted in
    /// 50 Hz frames; a period below 0.02 s means off. A period that is not a
    /// number, negative or beyond what the frame counter holds is refused
    /// with a warning: off as well. The callback runs on the polling thread. 0.
    int startTrackRecord(const std::function<void(const std::vector<double> &, const std::vector<double> &)> &callback,
                         double period);
    int stopTrackRecord();

    // --- Remote reads (each catches its own failures, see the source) --------
    /// Robot names, runtime state and the information of every robot; a
    /// failed runtime state read throws the SDK's ZorvException. 0.
    /// The remote reads run without the cache's lock: getters answer meanwhile.
    int updateRobotInformationOnLogin();
    /// index -1: the selected robot. 0.
    int updateRobotInformationOnPoweron(int index);
    int updateHDParamOnRobotTypeChanged(int index);
    /// std::out_of_range for an index 0 to 3 beyond the robot names. 0.
    int updateGravity(int index);
    int updateOperationMode(int index);
    int updateIsLinkModeEnabled(int index);
    /// Reads with a request time-out of 2000 ms; the client's own is put
    /// back afterwards.
    void updateModbusSignalNames();
    void addModbusSignalName(const std::string &name);
    void removeModbusSignalName(const std::string &name);

signals:
    void interfaceBoardVersionInfoUpdated(int robot_index);
    void jointVersionInfoUpdated(int robot_index);
    void runtimeStateChanged(kovo::common_interface::RuntimeState state);
    void safetyModeChanged(int robot_index, kovo::common_interface::SafetyModeType mode);
    void robotModeChanged(int robot_index, kovo::common_interface::RobotModeType mode);

private:
    friend class Relmo;
    class StateLock;

    static constexpr int kMaxRobots = 4;

    // --- Sessions ---------------------------------------------------------------
    // A session of the links runs from a login to the report of its end (a
    // lost link, a disconnect). Work takes a tag when it starts or is queued
    // and acts only while the tag is current, so that nothing of a session
    // acts once its end was reported, nor in the next session. What the
    // robots report (a frame, a robot message, the reads and changes they
    // start) takes the session as it is: between an end and the next login
    // its tag is never current. The caller's own changes and reads take a tag
    // that stays current until the next end.
    using SessionTag = uint64_t;
    SessionTag reportTag() const;
    SessionTag callerTag() const;
    bool current(SessionTag tag) const;
    void beginSession();
    /// True when it ended a session that lasted.
    bool endSession();
    /// The tag of the change this thread emits: that of the frame that made
    /// it (see emitChange), else the caller's.
    SessionTag changeTag() const;
    /// Emits a change with its tag, which changeTag tells meanwhile.
    static void emitChange(SessionTag tag, const std::function<void()> &emission);

    /// Runs f now, or, when this thread holds the lock, right after it
    /// releases it (in order with the other postponed actions).
    void runUnlocked(std::function<void()> f);
    /// Writes one robot's record under the lock (indexes 0 to 3 only) while
    /// the tag is current; false once it is not.
    bool writeRecord(int index, SessionTag tag, const std::function<void(RobotStateRecord &)> &write);
    common_interface::RobotModeType recordRobotMode(int index);

    // The remote reads ask the controller without the lock and store each
    // value under it, so that getters never wait for the controller. A store
    // whose tag is no longer current ends the read.
    template <class T, class V>
    void store(SessionTag tag, size_t index, T RobotStateRecord::*field, V &&value);
    template <class T>
    T stored(size_t index, T RobotStateRecord::*field);
    /// The name of robot `index` (0 to 3); std::out_of_range beyond the names.
    std::string nameAt(int index);
    /// Index -1 stands for the selected robot: the index and the name of the
    /// robot to read, or -1 when it has no name or no record.
    int robotToRead(int index, std::string &name);
    void readLoginInformation(SessionTag tag);
    void readPowerOnInformation(SessionTag tag, size_t index, const std::string &name);
    // The reads of the public operations of the same names, for work of a
    // session: they end once its tag is no longer current.
    int updateRobotInformationOnPoweron(int index, SessionTag tag);
    int updateHDParamOnRobotTypeChanged(int index, SessionTag tag);
    int updateGravity(int index, SessionTag tag);
    /// The login read started by a robot leaving Disconnected: skipped while
    /// another one runs (that one reads every robot too); a failure is logged.
    /// One that fails, or gives way to one that started before the robot
    /// left Disconnected (it may have read the robot already), is owed until
    /// a login read that started later succeeds; only frames of a session
    /// that lasts try it again.
    void rereadOnReconnect(SessionTag tag);
    /// An owed read may be tried again: a second after the last failure,
    /// with no login read running. Cheap enough for every frame.
    bool rereadDue();
    /// The owed read, when it is still due. It runs on the polling thread
    /// and holds the delivery of every topic until it ends: up to a request
    /// time-out for each robot it reads (a robot's reads end at the first
    /// call that gets no answer), not one time-out in all.
    void retryOwedReread(SessionTag tag);
    /// Counts a login read as ended. One that read pays an owed read that
    /// arose before it started; a reconnect read that failed is owed
    /// (`change`: the starts before the robot left Disconnected).
    void endLoginRead(uint64_t started, bool read, bool reconnect, uint64_t change);
    /// A reconnect read is owed: paid only by a read started after `change`.
    void owe(uint64_t change);  // under reread_mutex
    bool linksUp();

    void onRealtimeStateUpdate(InputParser &parser, int robots);
    void onJointPowerUpdate(InputParser &parser, int robots);
    void onIoUpdate(InputParser &parser, int robots);

    template <class T, class F>
    T fromRecord(T fallback, F read) const;

    std::shared_ptr<RpcClient> rpc_client;
    std::shared_ptr<RtdeClient> rtde_client;
    mutable std::mutex mutex;
    std::vector<std::string> robot_names;
    std::string robot_name;
    int robot_index = -1;
    int thread_id = -1;
    int line_number = -1;
    common_interface::RuntimeState program_runtime_state = common_interface::RuntimeState::Stopped;
    std::vector<int> modbus_signal_values;
    std::vector<int> modbus_signal_errors;
    std::vector<std::string> modbus_signal_names;
    std::array<RobotStateRecord, kMaxRobots> records;
    std::function<void(const std::vector<double> &, const std::vector<double> &)> track_record_callback;
    int track_record_ticks = 0;
    int track_record_counter = 0;

    std::atomic<std::thread::id> lock_owner{};         // the thread that holds `mutex` through a StateLock
    std::vector<std::function<void()>> after_unlock;  // postponed actions, under `mutex`
    std::atomic<SessionTag> session{1};                // the session's number * 2, + 1 while it lasts
    // Login reads, under reread_mutex: how many run and how many started,
    // whether a reconnect read is owed (paid only by a read started after
    // `owed_after` starts), and from when on an owed one may be tried again.
    std::mutex reread_mutex;
    int login_reads = 0;
    uint64_t login_read_starts = 0;
    bool reread_owed = false;
    uint64_t owed_after = 0;
    std::chrono::steady_clock::time_point reread_after;
};

}  // namespace zorv_sdk
}  // namespace kovo
