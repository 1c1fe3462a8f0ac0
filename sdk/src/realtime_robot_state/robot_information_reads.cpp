// The cache's remote reads: what the topics do not carry, read over RPC at
// login, at power-on, on robot type changes and on entering Running. The
// controller is asked without the cache's lock and each value is stored
// under it as it comes, so that a slow or silent controller never keeps the
// getters of other threads waiting.

#include <algorithm>

#include <QtDebug>

#include "realtime_robot_state/state_lock.h"
#include "relmo/realtime_robot_state.h"
#include "zorv_sdk/common/zorv_exception.h"

namespace kovo {
namespace zorv_sdk {

using common_interface::RobotConfig;
using common_interface::RobotInterface;
using common_interface::RobotManage;
using common_interface::RobotModeType;
using common_interface::ZorvException;

namespace {

// In milliseconds. updateModbusSignalNames sets it for its one call only, so the client's other
// requests keep their owner's time-out.
constexpr int kModbusNamesTimeoutMs = 2000;

// Ends a read whose session ended: nothing more of it is stored.
struct SessionEnded
{
};

// Runs f when it goes out of scope.
template <class F>
struct AtExit
{
    F f;
    // Runs during unwinding too, and a destructor is noexcept by default: an f that throws would
    // end the program.
    ~AtExit() { f(); }
};

// The result has to be kept in a named variable, as a discarded one would run f at once. It is
// built directly in that variable, so f runs a single time.
template <class F>
AtExit<F> atExit(F f)
{
    return AtExit<F>{std::move(f)};
}

// Empty pieces are kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty piece,
// not an empty list. The delimiter must not be empty, as find would then match at the same place
// again and again.
std::vector<std::string> splitString(const std::string &text, const std::string &delimiter)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    // For "1,2" the first turn finds the comma at 1, stores "1" and moves start to 2. The next
    // search fails, and the rest from 2 on, "2", becomes the last piece.
    for (size_t found; (found = text.find(delimiter, start)) != std::string::npos;
         start = found + delimiter.size()) {
        pieces.push_back(text.substr(start, found - start));
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// Decides whether readLoginInformation goes on to the power-on values of a robot. A mode not named
// here leaves those values as they were stored before.
bool poweredMode(RobotModeType mode)
{
    return mode == RobotModeType::Idle || mode == RobotModeType::Running || mode == RobotModeType::PowerOn ||
           mode == RobotModeType::BrakeReleasing || mode == RobotModeType::Maintaince;
}

// Reads through one part of the named robot (its configuration, its
// management): nothing when the robot or the part is missing, and a failure
// of the controller is logged after `failure`.
template <class Part, class Read>
void readRobotPart(RpcClient &rpc, const std::string &name, std::shared_ptr<Part> (RobotInterface::*part)(),
                   const char *failure, Read read)
{
    // Only these two kinds of exception stop here; others pass on to the caller. SessionEnded has
    // no base class, so it needs a handler of its own.
    try {
        auto robot = rpc.getRobotInterface(name);
        if (!robot) {
            return;
        }
        auto found = ((*robot).*part)();
        if (!found) {
            return;
        }
        read(*found);
    } catch (const ZorvException &e) {
        qDebug().noquote().nospace() << failure << e.what();
    } catch (const SessionEnded &) {
        // Read in a session that ended: dropped.
    }
}

// An owed reconnect read is tried again at most this often: a controller
// that keeps failing it is not asked 50 times a second.
constexpr std::chrono::seconds kRereadInterval{1};

}  // namespace

// Callers write the remote call as the argument, so the controller has answered before this
// function is entered and takes the lock. T and V are deduced apart, which lets a value convert to
// the type of its field.
template <class T, class V>
void RealtimeRobotState::store(SessionTag tag, size_t index, T RobotStateRecord::*field, V &&value)
{
    StateLock lock(*this);
    // Checked under the same hold of the lock as the write below, so no other holder of the lock
    // can get in between the two.
    if (!current(tag)) {
        throw SessionEnded();
    }
    records[index].*field = std::forward<V>(value);
}

// The copy is made before the lock is released, so the caller may use it without the lock.
template <class T>
T RealtimeRobotState::stored(size_t index, T RobotStateRecord::*field)
{
    StateLock lock(*this);
    return records[index].*field;
}

// Throws std::out_of_range when the index has no name, also for a negative one, which becomes a
// huge size_t. robotToRead is the variant that answers -1 instead.
std::string RealtimeRobotState::nameAt(int index)
{
    StateLock lock(*this);
    return robot_names.at(static_cast<size_t>(index));
}

// Turns a caller's index into one that has both a record and a name; -1 asks for the robot at
// robot_index. Index and name are taken under one lock, so they belong to the same list. On -1 as
// the result, name is left untouched.
int RealtimeRobotState::robotToRead(int index, std::string &name)
{
    StateLock lock(*this);
    if (index == -1) {
        index = robot_index;
    }
    // robot_index passes the same test: with two names and a robot_index of 2, a call with -1
    // returns -1.
    if (index < 0 || index >= kMaxRobots || index >= static_cast<int>(robot_names.size())) {
        return -1;
    }
    name = robot_names[static_cast<size_t>(index)];
    return index;
}

// Returns 0 also when the session ended on the way. Other exceptions reach the caller, after
// endLoginRead has counted the read as failed.
int RealtimeRobotState::updateRobotInformationOnLogin()
{
    // Taken before the first remote call, so that every value is checked against the session the
    // read began in, not the one running when the answer comes.
    const SessionTag tag = callerTag();
    uint64_t started = 0;
    {
        std::lock_guard<std::mutex> lock(reread_mutex);
        // login_reads counts the reads now running, while login_read_starts numbers them and only
        // grows. The numbers tell later whether a read started before or after a reconnect.
        ++login_reads;
        started = ++login_read_starts;
    }
    bool read = false;
    // Captures by reference, so it sees what read holds at the end, not now. A failed login read
    // passes false for reconnect and so creates no debt of its own.
    const auto end = atExit([&] { endLoginRead(started, read, false, 0); });
    try {
        readLoginInformation(tag);
        read = true;
    } catch (const SessionEnded &) {
        // What it read is of a session that ended.
    }
    return 0;
}

// Reads the login information again after a reconnect, or leaves it owed when another login read
// is running. Failures are logged and stay owed for retryOwedReread; standard exceptions do not
// reach the caller.
void RealtimeRobotState::rereadOnReconnect(SessionTag tag)
{
    uint64_t change = 0;
    uint64_t started = 0;
    {
        std::lock_guard<std::mutex> lock(reread_mutex);
        // The number of the last read started so far; only a read with a higher number saw the
        // controller after the change. With five reads started, change is 5 and the read begun
        // below is number 6, which pays it.
        change = login_read_starts;
        if (login_reads > 0) {
            owe(change);  // the running reads started before the change
            return;
        }
        ++login_reads;
        started = ++login_read_starts;
    }
    // Ended on every way out, also by what is no standard exception: a read
    // left running would keep every later reconnect read waiting.
    bool read = false;
    // On failure this owes the change again. If read 6 fails for change 5, a later read needs only
    // a number above 5, unless a newer change was owed meanwhile.
    const auto end = atExit([&] { endLoginRead(started, read, true, change); });
    try {
        readLoginInformation(tag);
        read = true;
    } catch (const SessionEnded &) {
        // Owed still, to the next session's login read, which pays it.
    } catch (const std::exception &e) {
        qWarning().noquote() << "Read robot information FAILED:" << e.what();
    }
}

// Call with reread_mutex held: it is not taken here, and a std::mutex must not be locked twice by
// one thread. With change 6 owed while read 6 fails for change 5, owed_after stays 6 and read 7 is
// needed.
void RealtimeRobotState::owe(uint64_t change)
{
    // A debt owed already stays owed to a read after its own change as well:
    // a failing read may report an earlier change than one owed meanwhile.
    owed_after = reread_owed ? std::max(owed_after, change) : change;
    reread_owed = true;
}

// Closes what the start of a read opened, so it must run exactly once for each increment of
// login_reads; otherwise rereadDue would stay false or come true too early.
void RealtimeRobotState::endLoginRead(uint64_t started, bool read, bool reconnect, uint64_t change)
{
    std::lock_guard<std::mutex> lock(reread_mutex);
    --login_reads;
    if (read) {
        // The comparison is strict. If read 5 was running when change 5 was owed, its success
        // proves nothing about the time after the change, and the debt stays.
        if (started > owed_after) {
            reread_owed = false;
        }
        return;
    }
    if (reconnect) {
        owe(change);
    }
    // Any failed read moves the next retry back, a plain login read included, as it may have
    // failed for the same reason.
    reread_after = std::chrono::steady_clock::now() + kRereadInterval;
}

// Only a snapshot, as the mutex is released on return. A read that starts right afterwards is
// noticed by rereadOnReconnect, which looks at login_reads again and then owes instead of reading.
bool RealtimeRobotState::rereadDue()
{
    std::lock_guard<std::mutex> lock(reread_mutex);
    return reread_owed && login_reads == 0 && std::chrono::steady_clock::now() >= reread_after;
}

void RealtimeRobotState::retryOwedReread(SessionTag tag)
{
    // Unless paid meanwhile; a frame of a session that ended reads nothing.
    if (rereadDue()) {
        rereadOnReconnect(tag);
    }
}

bool RealtimeRobotState::linksUp()
{
    return rtde_client->hasConnected() && rpc_client->hasConnected();
}

// Failures to get the names or the runtime state go to the caller and make the whole read fail. A
// failure at one robot is kept to that robot, and the loop goes on with the next.
void RealtimeRobotState::readLoginInformation(SessionTag tag)
{
    const std::vector<std::string> names = rpc_client->getRobotNames();
    {
        // store() writes fields of a record only, so for members of the cache itself the lock and
        // the session check are written out.
        StateLock lock(*this);
        if (!current(tag)) {
            throw SessionEnded();
        }
        robot_names = names;
    }
    const common_interface::RuntimeState runtime = rpc_client->getRuntimeMachine()->getStatus();
    {
        StateLock lock(*this);
        if (!current(tag)) {
            throw SessionEnded();
        }
        program_runtime_state = runtime;
    }

    // Robots beyond the fourth have no record: nothing is read for them.
    const size_t robots = std::min(names.size(), static_cast<size_t>(kMaxRobots));
    // Walks the local list, not robot_names, so that index and name stay paired without the lock,
    // even if the shared list is replaced meanwhile.
    for (size_t i = 0; i < robots; ++i) {
        using R = RobotStateRecord;
        // The first call that fails skips the rest of this robot's fields, which keep their
        // earlier values; those stored before it stay new.
        try {
            auto robot = rpc_client->getRobotInterface(names[i]);
            auto state = robot->getRobotState();
            auto config = robot->getRobotConfig();
            auto manage = robot->getRobotManage();
            auto io = robot->getIoControl();
            store(tag, i, &R::dof, config->getDof());
            store(tag, i, &R::real_dh_param, config->getKinematicsParam(true));
            store(tag, i, &R::theory_dh_param, config->getKinematicsParam(false));
            store(tag, i, &R::operational_mode, manage->getOperationalMode());
            store(tag, i, &R::link_mode_enabled, manage->isLinkModeEnabled());
            store(tag, i, &R::freedrive_enabled, manage->isFreedriveEnabled());
            store(tag, i, &R::robot_type, config->getRobotType());
            store(tag, i, &R::robot_sub_type, config->getRobotSubType());
            store(tag, i, &R::control_box_type, config->getControlBoxType());
            store(tag, i, &R::master_board_unique_id, state->getMasterBoardUniqueId());
            store(tag, i, &R::slave_board_unique_id, state->getSlaveBoardUniqueId());
            store(tag, i, &R::master_board_firmware_version, state->getMasterBoardFirmwareVersion());
            store(tag, i, &R::master_board_hardware_version, state->getMasterBoardHardwareVersion());
            store(tag, i, &R::slave_board_firmware_version, state->getSlaveBoardFirmwareVersion());
            store(tag, i, &R::slave_board_hardware_version, state->getSlaveBoardHardwareVersion());
            store(tag, i, &R::slow_down_level, state->getSlowDownLevel());
            store(tag, i, &R::standard_digital_input_num, io->getStandardDigitalInputNum());
            store(tag, i, &R::configurable_digital_input_num, io->getConfigurableDigitalInputNum());
            store(tag, i, &R::standard_digital_output_num, io->getStandardDigitalOutputNum());
            store(tag, i, &R::configurable_digital_output_num, io->getConfigurableDigitalOutputNum());
            store(tag, i, &R::standard_analog_input_num, io->getStandardAnalogInputNum());
            store(tag, i, &R::standard_analog_output_num, io->getStandardAnalogOutputNum());
            store(tag, i, &R::static_link_input_num, io->getStaticLinkInputNum());
            store(tag, i, &R::static_link_output_num, io->getStaticLinkOutputNum());
            store(tag, i, &R::tcp_max_speeds, config->getTcpMaxSpeeds());
            store(tag, i, &R::tcp_max_accelerations, config->getTcpMaxAccelerations());
            store(tag, i, &R::tool_digital_output_num, io->getToolDigitalOutputNum());
            store(tag, i, &R::tool_digital_input_num, io->getToolDigitalInputNum());
            store(tag, i, &R::tool_analog_input_num, io->getToolAnalogInputNum());
            store(tag, i, &R::tool_analog_output_num, io->getToolAnalogOutputNum());
            store(tag, i, &R::robot_mode, state->getRobotModeType());
            store(tag, i, &R::safety_mode, state->getSafetyModeType());
            // Has to be stored before the power-on read below, which takes it from the record to
            // decide whether to ask for the joints' model types.
            store(tag, i, &R::hardware_interface_version,
                  config->getHardwareCustomParameters("hardware_interface_version"));
            store(tag, i, &R::handle_io_status, io->getHandleIoStatus());
        } catch (const SessionEnded &) {
            // Without this handler the catch-all below would swallow the end of the session, and
            // the loop would go on asking for the next robot.
            throw;
        } catch (const ZorvException &e) {
            qDebug().noquote() << e.what();
        } catch (...) {
        }
        // Taken from the record, so if the reads above failed before the mode, the mode stored
        // last decides.
        if (poweredMode(stored(i, &R::robot_mode))) {
            readPowerOnInformation(tag, i, names[i]);
        }
    }
}

int RealtimeRobotState::updateRobotInformationOnPoweron(int index)
{
    return updateRobotInformationOnPoweron(index, callerTag());
}

// For callers that already hold a tag; index may be -1 for the current robot. An index without a
// robot reads nothing and still gives 0.
int RealtimeRobotState::updateRobotInformationOnPoweron(int index, SessionTag tag)
{
    std::string name;
    index = robotToRead(index, name);
    if (index >= 0) {
        try {
            readPowerOnInformation(tag, static_cast<size_t>(index), name);
        } catch (const SessionEnded &) {
        }
    }
    return 0;
}

// Expects an index that is already checked. Lets only SessionEnded out, so that
// readLoginInformation stops as a whole, while other failures end just this robot's read and leave
// the remaining fields as they were.
void RealtimeRobotState::readPowerOnInformation(SessionTag tag, size_t i, const std::string &name)
{
    using R = RobotStateRecord;
    try {
        auto robot = rpc_client->getRobotInterface(name);
        auto state = robot->getRobotState();
        auto config = robot->getRobotConfig();
        store(tag, i, &R::dof, config->getDof());
        store(tag, i, &R::theory_dh_param, config->getKinematicsParam(false));
        store(tag, i, &R::real_dh_param, config->getKinematicsParam(true));
        store(tag, i, &R::joint_unique_ids, state->getJointUniqueIds());
        store(tag, i, &R::tool_unique_id, state->getToolUniqueId());
        store(tag, i, &R::joint_firmware_versions, state->getJointFirmwareVersions());
        store(tag, i, &R::joint_hardware_versions, state->getJointHardwareVersions());
        store(tag, i, &R::joint_max_positions, config->getJointMaxPositions());
        store(tag, i, &R::joint_min_positions, config->getJointMinPositions());
        store(tag, i, &R::joint_max_speeds, config->getJointMaxSpeeds());
        store(tag, i, &R::joint_max_accelerations, config->getJointMaxAccelerations());
        store(tag, i, &R::tool_firmware_version, state->getToolFirmwareVersion());
        store(tag, i, &R::tool_hardware_version, state->getToolHardwareVersion());
        store(tag, i, &R::pedestal_unique_id, state->getPedestalUniqueId());
        store(tag, i, &R::pedestal_firmware_version, state->getPedestalFirmwareVersion());
        store(tag, i, &R::pedestal_hardware_version, state->getPedestalHardwareVersion());
        store(tag, i, &R::gravity, config->getGravity());
        // Older hardware interfaces do not know the joints' model types.
        const std::string version = stored(i, &R::hardware_interface_version);
        // An empty version counts like "LEGACY": joints_model_type is then neither asked for nor
        // changed.
        if (!version.empty() && version != "LEGACY") {
            const std::string text = config->getHardwareCustomParameters("joints_model_type_str");
            // The empty text is handled apart because splitString would turn it into a list with
            // one empty name.
            store(tag, i, &R::joints_model_type, text.empty() ? std::vector<std::string>() : splitString(text, ","));
        }
    } catch (const SessionEnded &) {
        throw;
    } catch (const ZorvException &e) {
        qDebug().noquote() << e.what();
    } catch (...) {
    }
}

int RealtimeRobotState::updateHDParamOnRobotTypeChanged(int index)
{
    return updateHDParamOnRobotTypeChanged(index, callerTag());
}

// Reads again only the degrees of freedom and the two sets of kinematics parameters. Every failure
// ends here without a log entry, a session's end included, and what was stored before it stays.
int RealtimeRobotState::updateHDParamOnRobotTypeChanged(int index, SessionTag tag)
{
    std::string name;
    index = robotToRead(index, name);
    if (index < 0) {
        return 0;
    }
    const auto i = static_cast<size_t>(index);
    try {
        auto config = rpc_client->getRobotInterface(name)->getRobotConfig();
        store(tag, i, &RobotStateRecord::dof, config->getDof());
        store(tag, i, &RobotStateRecord::real_dh_param, config->getKinematicsParam(true));
        store(tag, i, &RobotStateRecord::theory_dh_param, config->getKinematicsParam(false));
    } catch (...) {
    }
    return 0;
}

int RealtimeRobotState::updateGravity(int index)
{
    return updateGravity(index, callerTag());
}

// Unlike the reads that go through robotToRead, this one does not take -1 for the current robot: a
// negative index returns without asking.
int RealtimeRobotState::updateGravity(int index, SessionTag tag)
{
    if (index < 0 || index >= kMaxRobots) {
        return 0;
    }
    readRobotPart(*rpc_client, nameAt(index), &RobotInterface::getRobotConfig, "get gravity error: ",
                  [&](RobotConfig &config) {
                      store(tag, static_cast<size_t>(index), &RobotStateRecord::gravity, config.getGravity());
                  });
    return 0;
}

int RealtimeRobotState::updateOperationMode(int index)
{
    if (index < 0 || index >= kMaxRobots) {
        return 0;
    }
    // Taken ahead of the remote call; inside the lambda it would name the session at the time of
    // the answer, and the check in store() would lose its point.
    const SessionTag tag = callerTag();
    readRobotPart(*rpc_client, nameAt(index), &RobotInterface::getRobotManage, "get operation mode error:",
                  [&](RobotManage &manage) {
                      store(tag, static_cast<size_t>(index), &RobotStateRecord::operational_mode,
                            manage.getOperationalMode());
                  });
    return 0;
}

int RealtimeRobotState::updateIsLinkModeEnabled(int index)
{
    if (index < 0 || index >= kMaxRobots) {
        return 0;
    }
    const SessionTag tag = callerTag();
    // The lambda runs inside the try block of readRobotPart, which is where a SessionEnded thrown
    // by store() is caught.
    readRobotPart(*rpc_client, nameAt(index), &RobotInterface::getRobotManage, "get link mode error:",
                  [&](RobotManage &manage) {
                      store(tag, static_cast<size_t>(index), &RobotStateRecord::link_mode_enabled,
                            manage.isLinkModeEnabled());
                  });
    return 0;
}

void RealtimeRobotState::updateModbusSignalNames()
{
    StateLock lock(*this);
    // Without a login the names known so far are kept, not cleared.
    if (!rpc_client->hasLogined()) {
        return;
    }
    // The names take the controller longer than most reads; whatever time-out
    // the client's owner uses is put back afterwards, also after a failure.
    struct RestoreTimeout
    {
        RpcClient &rpc;
        int milliseconds;
        // The value to put back is read when restore is built, so restore has to stand before the
        // call that sets the new time-out.
        ~RestoreTimeout() { rpc.setRequestTimeout(milliseconds); }
    } restore{*rpc_client, rpc_client->getRequestTimeout()};
    rpc_client->setRequestTimeout(kModbusNamesTimeoutMs);
    try {
        // Assigned only once the call has returned, so a failed request leaves the old names in
        // place.
        modbus_signal_names = rpc_client->getRegisterControl()->modbusGetSignalNames();
    } catch (const ZorvException &e) {
        qDebug().noquote() << e.what();
    }
}

// Sorts the whole list, so it need not be in order beforehand. A name already present is added a
// second time.
void RealtimeRobotState::addModbusSignalName(const std::string &name)
{
    StateLock lock(*this);
    modbus_signal_names.push_back(name);
    std::sort(modbus_signal_names.begin(), modbus_signal_names.end());
}

void RealtimeRobotState::removeModbusSignalName(const std::string &name)
{
    StateLock lock(*this);
    // A linear search, as the list is stored in the order the controller gave until a name is
    // added. Only the first match goes, and an unknown name changes nothing.
    auto found = std::find(modbus_signal_names.begin(), modbus_signal_names.end(), name);
    if (found != modbus_signal_names.end()) {
        modbus_signal_names.erase(found);
    }
}

}  // namespace zorv_sdk
}  // namespace kovo
