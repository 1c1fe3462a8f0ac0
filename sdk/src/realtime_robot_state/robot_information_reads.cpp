// The cache's remote reads: what the topics do not carry, read over RPC at
// login, at power-on, on robot type changes and on entering Running. Each has
// a form for callers that already hold the cache's lock (the 50 Hz callback)
// and a public one that takes it for the whole read.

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

std::vector<std::string> splitString(const std::string &text, const std::string &delimiter)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t found; (found = text.find(delimiter, start)) != std::string::npos;
         start = found + delimiter.size()) {
        pieces.push_back(text.substr(start, found - start));
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

bool poweredMode(RobotModeType mode)
{
    return mode == RobotModeType::Idle || mode == RobotModeType::Running || mode == RobotModeType::PowerOn ||
           mode == RobotModeType::BrakeReleasing || mode == RobotModeType::Maintaince;
}

// The robot a read is for: index -1 stands for the selected one; -1 when
// that robot has no name or no record.
int robotToRead(int index, int selected, size_t names, int records)
{
    if (index == -1) {
        index = selected;
    }
    return index >= 0 && index < records && index < static_cast<int>(names) ? index : -1;
}

// Reads through one part of the named robot (its configuration, its
// management): nothing when the robot or the part is missing, and a failure
// of the controller is logged after `failure`.
template <class Part, class Read>
void readRobotPart(RpcClient &rpc, const std::string &name, std::shared_ptr<Part> (RobotInterface::*part)(),
                   const char *failure, Read read)
{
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
    }
}

}  // namespace

int RealtimeRobotState::updateRobotInformationOnLogin()
{
    StateLock lock(*this);
    updateRobotInformationOnLoginLocked();
    return 0;
}

void RealtimeRobotState::updateRobotInformationOnLoginLocked()
{
    robot_names = rpc_client->getRobotNames();
    program_runtime_state = rpc_client->getRuntimeMachine()->getStatus();

    // Robots beyond the fourth have no record: nothing is read for them.
    const size_t robots = std::min(robot_names.size(), static_cast<size_t>(kMaxRobots));
    for (size_t i = 0; i < robots; ++i) {
        RobotStateRecord &r = records[i];
        try {
            auto robot = rpc_client->getRobotInterface(robot_names[i]);
            auto state = robot->getRobotState();
            auto config = robot->getRobotConfig();
            auto manage = robot->getRobotManage();
            auto io = robot->getIoControl();
            r.dof = config->getDof();
            r.real_dh_param = config->getKinematicsParam(true);
            r.theory_dh_param = config->getKinematicsParam(false);
            r.operational_mode = manage->getOperationalMode();
            r.link_mode_enabled = manage->isLinkModeEnabled();
            r.freedrive_enabled = manage->isFreedriveEnabled();
            r.robot_type = config->getRobotType();
            r.robot_sub_type = config->getRobotSubType();
            r.control_box_type = config->getControlBoxType();
            r.master_board_unique_id = state->getMasterBoardUniqueId();
            r.slave_board_unique_id = state->getSlaveBoardUniqueId();
            r.master_board_firmware_version = state->getMasterBoardFirmwareVersion();
            r.master_board_hardware_version = state->getMasterBoardHardwareVersion();
            r.slave_board_firmware_version = state->getSlaveBoardFirmwareVersion();
            r.slave_board_hardware_version = state->getSlaveBoardHardwareVersion();
            r.slow_down_level = state->getSlowDownLevel();
            r.standard_digital_input_num = io->getStandardDigitalInputNum();
            r.configurable_digital_input_num = io->getConfigurableDigitalInputNum();
            r.standard_digital_output_num = io->getStandardDigitalOutputNum();
            r.configurable_digital_output_num = io->getConfigurableDigitalOutputNum();
            r.standard_analog_input_num = io->getStandardAnalogInputNum();
            r.standard_analog_output_num = io->getStandardAnalogOutputNum();
            r.static_link_input_num = io->getStaticLinkInputNum();
            r.static_link_output_num = io->getStaticLinkOutputNum();
            r.tcp_max_speeds = config->getTcpMaxSpeeds();
            r.tcp_max_accelerations = config->getTcpMaxAccelerations();
            r.tool_digital_output_num = io->getToolDigitalOutputNum();
            r.tool_digital_input_num = io->getToolDigitalInputNum();
            r.tool_analog_input_num = io->getToolAnalogInputNum();
            r.tool_analog_output_num = io->getToolAnalogOutputNum();
            r.robot_mode = state->getRobotModeType();
            r.safety_mode = state->getSafetyModeType();
            r.hardware_interface_version = config->getHardwareCustomParameters("hardware_interface_version");
            r.handle_io_status = io->getHandleIoStatus();
        } catch (const ZorvException &e) {
            qDebug().noquote() << e.what();
        } catch (...) {
        }
        if (poweredMode(r.robot_mode)) {
            updateRobotInformationOnPoweronLocked(static_cast<int>(i));
        }
    }
}

int RealtimeRobotState::updateRobotInformationOnPoweron(int index)
{
    StateLock lock(*this);
    updateRobotInformationOnPoweronLocked(index);
    return 0;
}

void RealtimeRobotState::updateRobotInformationOnPoweronLocked(int index)
{
    index = robotToRead(index, robot_index, robot_names.size(), kMaxRobots);
    if (index < 0) {
        return;
    }
    RobotStateRecord &r = records[static_cast<size_t>(index)];
    try {
        auto robot = rpc_client->getRobotInterface(robot_names[static_cast<size_t>(index)]);
        auto state = robot->getRobotState();
        auto config = robot->getRobotConfig();
        r.dof = config->getDof();
        r.theory_dh_param = config->getKinematicsParam(false);
        r.real_dh_param = config->getKinematicsParam(true);
        r.joint_unique_ids = state->getJointUniqueIds();
        r.tool_unique_id = state->getToolUniqueId();
        r.joint_firmware_versions = state->getJointFirmwareVersions();
        r.joint_hardware_versions = state->getJointHardwareVersions();
        r.joint_max_positions = config->getJointMaxPositions();
        r.joint_min_positions = config->getJointMinPositions();
        r.joint_max_speeds = config->getJointMaxSpeeds();
        r.joint_max_accelerations = config->getJointMaxAccelerations();
        r.tool_firmware_version = state->getToolFirmwareVersion();
        r.tool_hardware_version = state->getToolHardwareVersion();
        r.pedestal_unique_id = state->getPedestalUniqueId();
        r.pedestal_firmware_version = state->getPedestalFirmwareVersion();
        r.pedestal_hardware_version = state->getPedestalHardwareVersion();
        r.gravity = config->getGravity();
        // Older hardware interfaces do not know the joints' model types.
        if (!r.hardware_interface_version.empty() && r.hardware_interface_version != "LEGACY") {
            const std::string text = config->getHardwareCustomParameters("joints_model_type_str");
            r.joints_model_type = text.empty() ? std::vector<std::string>() : splitString(text, ",");
        }
    } catch (const ZorvException &e) {
        qDebug().noquote() << e.what();
    } catch (...) {
    }
}

int RealtimeRobotState::updateHDParamOnRobotTypeChanged(int index)
{
    StateLock lock(*this);
    index = robotToRead(index, robot_index, robot_names.size(), kMaxRobots);
    if (index < 0) {
        return 0;
    }
    RobotStateRecord &r = records[static_cast<size_t>(index)];
    try {
        auto config = rpc_client->getRobotInterface(robot_names[static_cast<size_t>(index)])->getRobotConfig();
        r.dof = config->getDof();
        r.real_dh_param = config->getKinematicsParam(true);
        r.theory_dh_param = config->getKinematicsParam(false);
    } catch (...) {
    }
    return 0;
}

int RealtimeRobotState::updateGravity(int index)
{
    StateLock lock(*this);
    updateGravityLocked(index);
    return 0;
}

void RealtimeRobotState::updateGravityLocked(int index)
{
    if (index < 0 || index >= kMaxRobots) {
        return;
    }
    RobotStateRecord &r = records[static_cast<size_t>(index)];
    readRobotPart(*rpc_client, robot_names.at(static_cast<size_t>(index)), &RobotInterface::getRobotConfig,
                  "get gravity error: ", [&](RobotConfig &config) { r.gravity = config.getGravity(); });
}

int RealtimeRobotState::updateOperationMode(int index)
{
    StateLock lock(*this);
    if (index < 0 || index >= kMaxRobots) {
        return 0;
    }
    RobotStateRecord &r = records[static_cast<size_t>(index)];
    readRobotPart(*rpc_client, robot_names.at(static_cast<size_t>(index)), &RobotInterface::getRobotManage,
                  "get operation mode error:", [&](RobotManage &manage) {
                      const auto mode = manage.getOperationalMode();
                      if (mode != r.operational_mode) {
                          r.operational_mode = mode;
                      }
                  });
    return 0;
}

int RealtimeRobotState::updateIsLinkModeEnabled(int index)
{
    StateLock lock(*this);
    if (index < 0 || index >= kMaxRobots) {
        return 0;
    }
    RobotStateRecord &r = records[static_cast<size_t>(index)];
    readRobotPart(*rpc_client, robot_names.at(static_cast<size_t>(index)), &RobotInterface::getRobotManage,
                  "get link mode error:", [&](RobotManage &manage) { r.link_mode_enabled = manage.isLinkModeEnabled(); });
    return 0;
}

void RealtimeRobotState::updateModbusSignalNames()
{
    StateLock lock(*this);
    if (!rpc_client->hasLogined()) {
        return;
    }
    // The read runs with the request time-out the client's owner has set:
    // the client cannot tell it, so it could not be put back afterwards.
    try {
        modbus_signal_names = rpc_client->getRegisterControl()->modbusGetSignalNames();
    } catch (const ZorvException &e) {
        qDebug().noquote() << e.what();
    }
}

void RealtimeRobotState::addModbusSignalName(const std::string &name)
{
    StateLock lock(*this);
    modbus_signal_names.push_back(name);
    std::sort(modbus_signal_names.begin(), modbus_signal_names.end());
}

void RealtimeRobotState::removeModbusSignalName(const std::string &name)
{
    StateLock lock(*this);
    auto found = std::find(modbus_signal_names.begin(), modbus_signal_names.end(), name);
    if (found != modbus_signal_names.end()) {
        modbus_signal_names.erase(found);
    }
}

}  // namespace zorv_sdk
}  // namespace kovo
