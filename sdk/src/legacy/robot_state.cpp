// Payload and tool, work mode, collision class, and the legacy state records.

#include <algorithm>
#include <cstring>
#include <iostream>
#include <thread>

#include "legacy/service_impl.h"

using namespace zorv_robot_namespace;
using namespace kovo::legacy;
using kovo::common_interface::RobotModeType;
using kovo::common_interface::SafetyModeType;

namespace {

// A decimal text in a fixed field: cut to leave a terminating zero, the
// rest of the field zeroed.
template <size_t N>
void putText(char (&field)[N], const std::string &text)
{
    // Zeroing first means the copy needs no terminator of its own. With a field of 4, "12345" is
    // stored as "123" and a zero, and "7" is followed by three zeros.
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// Element i of a list; 0 beyond its end.
double element(const std::vector<double> &values, int i)
{
    // The size is cast so that two signed numbers are compared. The index must not be negative.
    return i < static_cast<int>(values.size()) ? values[i] : 0.0;
}

}  // namespace

int ServiceInterface::robotServiceSetToolDynamicsParam(const ToolDynamicsParam &param)
{
    // Stored before anything is sent, so robotServiceGetToolDynamicsParam returns these values
    // even if the controller cannot be reached.
    impl->toolDynamics = param;
    return guarded([&] {
        const auto &i = param.toolInertia.inertia;
        // The controller's own return code goes back to the caller; guarded only replaces it when
        // something throws, such as requireRobot before a login.
        return requireRobot(*impl)->getRobotConfig()->setPayload(
            param.payloadMass, {param.payloadCentreX, param.payloadCentreY, param.payloadCentreZ}, {0.0, 0.0, 0.0},
            {i[0], i[1], i[2], i[3], i[4], i[5]});
    });
}

int ServiceInterface::robotServiceSetNoneToolDynamicsParam()
{
    // The stored copy stays as it is, so the getter still returns the parameters of the last set
    // call.
    return guarded([&] {
        return requireRobot(*impl)->getRobotConfig()->setToolInertial(0.0, {0.0, 0.0, 0.0},
                                                                      std::vector<double>(6, 0.0));
    });
}

int ServiceInterface::robotServiceGetToolDynamicsParam(ToolDynamicsParam &param)
{
    // Answered from the copy without a request, so it works before a login and gives zeros until
    // something was set.
    param = impl->toolDynamics;
    return ResultSuccess;
}

int ServiceInterface::robotServiceSetToolKinematicsParam(const ToolInEndDesc &tool)
{
    // The return type is spelled out because the lambda returns both an enumerator and a plain -1,
    // which cannot be deduced to one type.
    return guarded([&]() -> int {
        auto robot = requireRobot(*impl);
        robot->getRobotConfig()->setTcpOffset(poseOf(tool));
        // Reached only if the call above did not throw; after an exception the copy keeps the
        // previous tool.
        impl->toolKinematics = tool;
        // The offset counts once the controller reports the command finished.
        auto runtime = impl->rpcClient->getRuntimeMachine();
        // Seven readings with 5 ms after each, so an unconfirmed offset costs about 35 ms plus the
        // time of the requests.
        for (int attempt = 0; attempt < 7; ++attempt) {
            const auto status = runtime->getExecutionStatus();
            // Both parts must match: the state alone could belong to another command that has
            // finished.
            if (std::get<0>(status) == "setTcpOffset" && std::get<1>(status) == "FINISHED")
                return ResultSuccess;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Not confirmed in time. The offset was already sent and the copy updated, so this result
        // does not prove that the old offset still applies.
        return -1;
    });
}

int ServiceInterface::robotServiceSetNoneToolKinematicsParam()
{
    // Six zeros put the tool centre point on the flange. Unlike the setter above, this does not
    // wait for the command to finish and leaves the stored copy alone.
    return guarded([&] { return requireRobot(*impl)->getRobotConfig()->setTcpOffset(std::vector<double>(6, 0.0)); });
}

int ServiceInterface::robotServiceGetToolKinematicsParam(ToolInEndDesc &tool)
{
    // The tool last passed to robotServiceSetToolKinematicsParam, not a reading from the
    // controller.
    tool = impl->toolKinematics;
    return ResultSuccess;
}

int ServiceInterface::robotServiceGetRobotWorkMode(RobotWorkMode &mode)
{
    return guarded([&] {
        mode = requireRobot(*impl)->getRobotManage()->isSimulationEnabled() ? RobotModeSimulator : RobotModeReal;
        return static_cast<int>(ResultSuccess);
    });
}

int ServiceInterface::robotServiceSetRobotWorkMode(RobotWorkMode mode)
{
    // Any other value is accepted without effect: no request is sent and the mode stays as it was.
    if (mode != RobotModeSimulator && mode != RobotModeReal)
        return ResultSuccess;
    return guarded([&] {
        requireRobot(*impl)->getRobotManage()->setSim(mode == RobotModeSimulator);
        return static_cast<int>(ResultSuccess);
    });
}

int ServiceInterface::robotServiceGetRobotCollisionCurrentService(int &collisionLevel)
{
    return guarded([&] {
        // The reading also refreshes the stored copy. If the request throws, neither the copy nor
        // the caller's variable changes.
        impl->collisionLevel = requireRobot(*impl)->getRobotConfig()->getCollisionLevel();
        collisionLevel = impl->collisionLevel;
        return static_cast<int>(ResultSuccess);
    });
}

int ServiceInterface::robotServiceSetRobotCollisionClass(int level)
{
    // The copy takes the level before the request, whether or not the request succeeds.
    impl->collisionLevel = level;
    return guarded([&] {
        requireRobot(*impl)->getRobotConfig()->setCollisionLevel(level);
        return static_cast<int>(ResultSuccess);
    });
}

int ServiceInterface::robotServiceSetRobotCollisionClass(int level, CollisionMode mode)
{
    // Levels 0 to 31 pass; 32 is refused here, before the copy or the controller is touched.
    if (level < 0 || level > 31)
        return ResultFailed;
    impl->collisionLevel = level;
    return guarded([&] {
        auto config = requireRobot(*impl)->getRobotConfig();
        config->setCollisionLevel(level);
        // Every mode other than CollisionModeStopType2 is sent as stop type 1. The caller gets the
        // code of this second request.
        return config->setCollisionStopType(mode == CollisionModeStopType2 ? 2 : 1);
    });
}

int ServiceInterface::robotServiceCollisionRecover()
{
    return guarded([&] { return requireRobot(*impl)->getRobotManage()->setUnlockProtectiveStop(); });
}

int ServiceInterface::robotServiceGetRobotDevInfoService(RobotDevInfo &info)
{
    return guarded([&] {
        auto state = requireRobot(*impl)->getRobotState();
        // All four version readings come before the first write to info, so a failed request
        // leaves the caller's record whole.
        const auto firmware = state->getJointFirmwareVersions();
        const auto hardware = state->getJointHardwareVersions();
        const int toolFirmware = state->getToolFirmwareVersion();
        const int toolHardware = state->getToolHardwareVersion();
        info.infoType = 0;
        putText(info.numberText, "0");
        // The record has six joint slots whatever the controller reports; a joint missing from a
        // list gets the text "0".
        for (int j = 0; j < 6; ++j) {
            putText(info.jointVersions[j].hardwareVersion,
                    std::to_string(j < static_cast<int>(hardware.size()) ? hardware[j] : 0));
            putText(info.jointVersions[j].firmwareVersion,
                    std::to_string(j < static_cast<int>(firmware.size()) ? firmware[j] : 0));
        }
        putText(info.toolVersion.hardwareVersion, std::to_string(toolHardware));
        putText(info.toolVersion.firmwareVersion, std::to_string(toolFirmware));
        return static_cast<int>(ResultSuccess);
    });
}

int ServiceInterface::robotServiceGetRobotIoConfigService(PACKED &config)
{
    return guarded([&]() -> int {
        auto robot = requireRobot(*impl);
        // The wiring type comes as text and becomes 0 for PNP or 1 for NPN. Any other text ends
        // the call before config is written.
        const std::string mode = robot->getRobotConfig()->getHardwareCustomParameters("ifacebrd_func.io_mode");
        if (mode == "PNP")
            config.ioMode = 0;
        else if (mode == "NPN")
            config.ioMode = 1;
        else
            return ResultFailed;
        auto io = robot->getIoControl();
        // ioMode is already set at this point, so an exception in one of the counts leaves the
        // record partly updated.
        config.analogInputCount = io->getStandardAnalogInputNum();
        config.analogOutputCount = io->getStandardAnalogOutputNum();
        config.digitalInputCount = io->getStandardDigitalInputNum();
        config.digitalOutputCount = io->getStandardDigitalOutputNum();
        return ResultSuccess;
    });
}

int ServiceInterface::robotServiceGetRobotCurrentState(RobotState &state)
{
    return guarded([&] {
        // The state is asked from the runtime machine through the RPC client, so requireRobot is
        // not involved. The cast lets the cases use plain numbers.
        switch (static_cast<int>(impl->rpcClient->getRuntimeMachine()->getStatus())) {
        case 0:  // Running
        case 1:  // Retracting
        case 2:  // Pausing
        case 4:
            state = RobotRunning;
            break;
        // Transitions are folded into the three legacy states: pausing still counts as running,
        // while stopping counts as paused until the program has stopped.
        case 3:  // Paused
        case 5:  // Stopping
            state = RobotPaused;
            break;
        case 6:  // Stopped
        case 7:  // Aborting
            state = RobotStopped;
            break;
        // An unlisted status leaves the caller's variable alone and still returns success, so set
        // it before the call.
        default:
            break;
        }
        return static_cast<int>(ResultSuccess);
    });
}

int ServiceInterface::robotServiceGetMacCommunicationStatus(bool &ok)
{
    ok = true;
    return ResultSuccess;
}

int ServiceInterface::robotServiceGetIsRealRobotExist(bool &exist)
{
    return guarded([&] {
        // Only the mode Disconnected counts as no arm; an arm that is connected but not running is
        // still reported as present.
        exist = requireRobot(*impl)->getRobotState()->getRobotModeType() != RobotModeType::Disconnected;
        return static_cast<int>(ResultSuccess);
    });
}

int ServiceInterface::robotServiceGetJoint6Rotate360EnableFlag(bool &enabled)
{
    // Index 5 is the sixth joint. The answer rests on the range stored by
    // robotServiceSetJointRangeOfMotion, compared exactly: -180 to 180 gives true, -175 to 175
    // gives false, and so do the initial zeros.
    enabled = impl->jointRangeMin[5] == -180.0 && impl->jointRangeMax[5] == 180.0;
    return ResultSuccess;
}

int ServiceInterface::robotServiceGetRobotJointStatus(JointStatus *status, int count)
{
    // Checked outside guarded, because writing through a null pointer raises no exception that it
    // could catch.
    if (!status)
        return -1;
    return guarded([&] {
        auto state = requireRobot(*impl)->getRobotState();
        // The eight lists are fetched before the loop, so a link failure cannot leave the array
        // half filled.
        const auto current = state->getJointCurrents();
        const auto speed = state->getJointSpeeds();
        const auto position = state->getJointPositions();
        const auto voltage = state->getJointVoltages();
        const auto temperature = state->getJointTemperatures();
        const auto targetCurrent = state->getJointTargetCurrents();
        const auto targetSpeed = state->getJointTargetSpeeds();
        const auto targetPosition = state->getJointTargetPositions();
        // The array must have room for count entries. Entries beyond the controller's joints are
        // filled with zeros, and a count of 0 or less writes nothing.
        for (int i = 0; i < count; ++i) {
            // Written field by field: errorCode keeps its value.
            JointStatus &s = status[i];
            // The cast drops the fraction towards zero: 1.9 becomes 1 and -1.9 becomes -1. The
            // same holds for speed and targetCurrent.
            s.current = static_cast<int32_t>(element(current, i));
            s.speed = static_cast<int32_t>(element(speed, i));
            s.position = static_cast<float>(element(position, i));
            s.voltage = static_cast<float>(element(voltage, i));
            s.temperature = static_cast<float>(element(temperature, i));
            s.targetCurrent = static_cast<int32_t>(element(targetCurrent, i));
            s.targetSpeed = static_cast<float>(element(targetSpeed, i));
            s.targetPosition = static_cast<float>(element(targetPosition, i));
        }
        return static_cast<int>(ResultSuccess);
    });
}

int ServiceInterface::robotServiceGetRobotDiagnosisInfo(RobotDiagnosis &diagnosis)
{
    return guarded([&] {
        auto robot = requireRobot(*impl);
        auto state = robot->getRobotState();
        // Fields are written as the readings arrive, so after a failure the earlier ones are new
        // and the later ones old.
        diagnosis.robotCurrent = static_cast<float>(state->getRobotCurrent());
        diagnosis.robotVoltage = static_cast<float>(state->getRobotVoltage());
        diagnosis.controlBoxTemperature = static_cast<signed char>(state->getControlBoxTemperature());
        diagnosis.freeDriveEnabled = robot->getRobotManage()->isFreedriveEnabled() ? 1 : 0;
        // Read once for both flags, so they describe the same moment and at most one of them is 1.
        const SafetyModeType safety = state->getSafetyModeType();
        diagnosis.robotEmergencyStop = safety == SafetyModeType::RobotEmergencyStop ? 1 : 0;
        diagnosis.systemEmergencyStop = safety == SafetyModeType::SystemEmergencyStop ? 1 : 0;
        const RobotModeType mode = state->getRobotModeType();
        // The brake modes are a subset of the power modes: during BrakeReleasing the arm counts as
        // powered with its brake not yet released, and in Running both flags are 1.
        diagnosis.armPowered = mode == RobotModeType::PowerOn || mode == RobotModeType::Idle ||
                                       mode == RobotModeType::BrakeReleasing || mode == RobotModeType::BackDrive ||
                                       mode == RobotModeType::Running
                                   ? 1
                                   : 0;
        diagnosis.brakeReleased = mode == RobotModeType::BackDrive || mode == RobotModeType::Running ? 1 : 0;
        return static_cast<int>(ResultSuccess);
    });
}

int ServiceInterface::robotServiceGetJointAngleInfo(JointParam &jointParam)
{
    return guarded([&] {
        // Padding guarantees six values, so the loop stays in bounds even if the controller sends
        // a shorter list.
        const auto q = padded(requireRobot(*impl)->getRobotState()->getJointPositions());
        for (int i = 0; i < 6; ++i)
            jointParam.jointAngles[i] = q[i];
        return static_cast<int>(ResultSuccess);
    });
}

int ServiceInterface::robotServiceGetCurrentWaypointInfo(wayPoint_S &wayPoint)
{
    JointParam joints{};
    // Every failure of the reading is turned into one result here, and wayPoint is not touched;
    // the original cause was already printed by guarded.
    if (robotServiceGetJointAngleInfo(joints) != ResultSuccess) {
        std::cout << "get joint angle error!" << std::endl;
        return ResultInternalVariableError;
    }
    // The waypoint is computed by forward kinematics from the joints just read, and that call's
    // result is passed on.
    return robotServiceRobotFk(joints.jointAngles, 6, wayPoint);
}

int ServiceInterface::robotServerGetToolForceSensorData(ForceSensorData &data)
{
    return guarded([&] {
        const auto values = padded(requireRobot(*impl)->getRobotState()->getTcpForceSensors());
        for (int i = 0; i < 6; ++i)
            data.values[i] = values[i];
        return static_cast<int>(ResultSuccess);
    });
}

int ServiceInterface::robotServiceSetJointRangeOfMotion(const JointRangeOfMotion &range)
{
    // The range is kept only in this record and not sent to the controller. The getter below and
    // the joint 6 flag read it.
    for (int i = 0; i < 6; ++i) {
        impl->jointRangeMin[i] = range.range[i].minValue;
        impl->jointRangeMax[i] = range.range[i].maxValue;
    }
    return ResultSuccess;
}

int ServiceInterface::robotServiceGetJointRangeOfMotion(JointRangeOfMotion &range)
{
    for (int i = 0; i < 6; ++i) {
        range.range[i].minValue = impl->jointRangeMin[i];
        range.range[i].maxValue = impl->jointRangeMax[i];
    }
    return ResultSuccess;
}

int ServiceInterface::robotServiceGetJointPositionLimit(JointRangeOfMotion &range)
{
    // These are the controller's own limits, in contrast to the range stored by the caller. Both
    // lists are fetched before range is written.
    return guarded([&] {
        auto config = requireRobot(*impl)->getRobotConfig();
        const auto minima = padded(config->getJointMinPositions());
        const auto maxima = padded(config->getJointMaxPositions());
        for (int i = 0; i < 6; ++i) {
            range.range[i].minValue = minima[i];
            range.range[i].maxValue = maxima[i];
        }
        return static_cast<int>(ResultSuccess);
    });
}

int ServiceInterface::robotServiceSetRobotVrixPause(unsigned char command)
{
    // 1 pauses and 2 resumes; anything else returns -1 without a request.
    if (command != 1 && command != 2)
        return -1;
    return guarded([&] {
        auto runtime = impl->rpcClient->getRuntimeMachine();
        return command == 1 ? runtime->pause() : runtime->resume();
    });
}

int ServiceInterface::robotServiceSetRobotVrixStop(unsigned char command)
{
    if (command != 1 && command != 2)
        return -1;
    return guarded([&] {
        auto runtime = impl->rpcClient->getRuntimeMachine();
        // Here 2 starts the program and 1 stops it, so the lower number is again the one that
        // halts.
        return command == 2 ? runtime->start() : runtime->stop();
    });
}

int ServiceInterface::robotServiceSetEnableForceTeachWhenProjectIsRunning(bool)
{
    // This and the next three operations send nothing and read no argument; the fixed code tells
    // the caller that nothing was done.
    return kResultUnsupported;
}

int ServiceInterface::robotServiceGetRobotGravityComponent(RobotGravityComponent &)
{
    // The caller's record is not written, so its contents mean nothing new after this call.
    return kResultUnsupported;
}

int ServiceInterface::robotServiceJointPosRecover(bool)
{
    return kResultUnsupported;
}

int ServiceInterface::robotServiceSetRobotAtOriginPose()
{
    return kResultUnsupported;
}

int ServiceInterface::robotServiceSetRobotMaxACC(int)
{
    // From here to the safeguard reset, success only says that the call was accepted: no request
    // is sent and no state changes.
    return ResultSuccess;
}

int ServiceInterface::robotServiceSetRobotProjectStartup()
{
    return ResultSuccess;
}

int ServiceInterface::robotServiceSetRobotProjectStop()
{
    return ResultSuccess;
}

int ServiceInterface::robotServiceSetRobotVrixError(const unsigned char *, int)
{
    return ResultSuccess;
}

int ServiceInterface::robotServiceClearSystemEmergencyStop(unsigned char)
{
    // No emergency stop is cleared by this result; read robotServiceGetRobotDiagnosisInfo for the
    // actual state.
    return ResultSuccess;
}

int ServiceInterface::robotServiceClearReducedModeError(unsigned char)
{
    return ResultSuccess;
}

int ServiceInterface::robotServiceRobotSafetyguardResetSucc(unsigned char)
{
    return ResultSuccess;
}

bool ServiceInterface::robotServiceEnterRobotReduceMode()
{
    // The bool carries no result code; false says that the mode was not entered.
    return false;
}

bool ServiceInterface::robotServiceExitRobotReduceMode()
{
    return false;
}
