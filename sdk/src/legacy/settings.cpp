// Joint data, speed settings, cached records, versions, the two clients,
// and the operations this SDK no longer supports.

#include <cmath>

#include "connector_asio/login_text.h"
#include "legacy/service_impl.h"

using namespace zorv_robot_namespace;
using namespace kovo::legacy;

namespace {

// Element i of a list, truncated toward zero; 0 beyond its end.
template <class T>
int32_t truncated(const std::vector<T> &values, int i)
{
    // The size is compared as int so that it matches the signed index. The cast drops the
    // fraction, so 2.9 gives 2 and -2.9 gives -2. An empty list gives 0 for every i the loop below
    // passes in.
    return i < static_cast<int>(values.size()) ? static_cast<int32_t>(values[i]) : 0;
}

}  // namespace

// Fills one record for each of the first count joints from the robot's state and configuration.
// The caller owns the array and must provide at least count elements, since the loop writes
// data[0] to data[count - 1] without any other bound. A count above the robot's joint number is
// accepted: the extra records are filled with zeros, because the lists end before them.
int ServiceInterface::robotServiceGetJointCommonData(JointCommonData *data, int count)
{
    if (!data)
        return -1;
    // A zero or negative count is answered before the robot is looked up, so nothing is written.
    // The same code is also returned after a complete fill, so a caller has to check its own count
    // to tell the two apart.
    if (count <= 0)
        return kResultUnsupported;
    const int result = guarded([&] {
        auto robot = requireRobot(*impl);
        auto state = robot->getRobotState();
        // State supplies the measured and target values, configuration the limits. Both handles
        // are taken once and reused, while the lists behind them are fetched inside the loop.
        auto config = robot->getRobotConfig();
        // Every list is asked anew for every joint.
        for (int i = 0; i < count; ++i) {
            JointCommonData &d = data[i];
            // The fraction is dropped before the value is narrowed to 16 bits, so a current of 1.8
            // is stored as 1 and one of 0.4 as 0.
            d.current = static_cast<int16_t>(truncated(state->getJointCurrents(), i));
            d.temperature = static_cast<int16_t>(truncated(state->getJointTemperatures(), i));
            // The list is kept in a local so that the bounds test and the read use the same
            // answer. Two separate requests could return lists of different length.
            const auto servo = state->getJointServoMode();
            d.servoMode = static_cast<int16_t>(i < static_cast<int>(servo.size()) ? static_cast<int>(servo[i]) : 0);
            d.targetCurrent = truncated(state->getJointTargetCurrents(), i);
            d.targetSpeed = truncated(state->getJointTargetSpeeds(), i);
            d.targetPosition = truncated(state->getJointTargetPositions(), i);
            d.maxSpeed = static_cast<int16_t>(truncated(config->getJointMaxSpeeds(), i));
            d.maxAcceleration = static_cast<int16_t>(truncated(config->getJointMaxAccelerations(), i));
            // Position limits go through the same truncation as the other values, so a limit of
            // -3.05 is stored as -3 and one of 3.05 as 3. Code that needs the fraction has to read
            // the configuration itself.
            d.minPosition = truncated(config->getJointMinPositions(), i);
            d.maxPosition = truncated(config->getJointMaxPositions(), i);
        }
        return static_cast<int>(ResultSuccess);
    });
    // A finished fill is reported as kResultUnsupported, so that code does not mean the array was
    // left untouched. Other codes come unchanged from guarded, and then some records may be filled
    // and later ones not.
    return result == ResultSuccess ? kResultUnsupported : result;
}

// Copies six force sensor values into the caller's array, which must have room for six doubles. A
// null pointer is refused before the robot is asked.
int ServiceInterface::robotServiceGetRealtimeForceData(double *forces)
{
    if (!forces)
        return ResultParamError;
    // The loop below reads indexes 0 to 5 without a size test, so it depends on padded returning
    // at least six values.
    const auto values = padded(requireRobot(*impl)->getRobotState()->getTcpForceSensors());
    for (int i = 0; i < 6; ++i)
        forces[i] = values[i];
    return ResultSuccess;
}

// Converts the percentage to the fraction the motion control expects, so 50 is sent as 0.5 and 100
// as 1.0. This is the same fraction that robotServiceEnableRegulateSpeedMode sets, so the later of
// the two calls decides the value.
int ServiceInterface::robotServiceScriptRunSetSpeedLimitPercent(double percent)
{
    return guarded([&] {
        requireRobot(*impl)->getMotionControl()->setSpeedFraction(percent / 100.0);
        return static_cast<int>(ResultSuccess);
    });
}

// Enabling computes a speed fraction once, from the state at the moment of the call; nothing here
// follows later speed changes. Call robotServiceSetRegulateSpeedModeParam first, because the
// reference comes from the record it stores.
int ServiceInterface::robotServiceEnableRegulateSpeedMode(bool enable)
{
    // Switching off sends nothing to the robot, so the fraction set earlier stays in force. To
    // return to full speed, a caller sets 100 through robotServiceScriptRunSetSpeedLimitPercent.
    if (!enable)
        return ResultSuccess;
    return guarded([&]() -> int {
        auto robot = requireRobot(*impl);
        const double reference = impl->regulateSpeedParam.speedReference;
        // The first joint alone stands for the speed of the arm; the other joints have no
        // influence on the fraction.
        const double speed = padded(robot->getRobotState()->getJointSpeeds())[0];
        // Without a reference (0: never set) there is no fraction to set.
        if (speed > reference || !(reference > 0.0))
            return ResultParamError;
        // The test above keeps the quotient at 1 or below and rules out a division by zero. Joint
        // speed 0.5 with reference 2.0 sets 0.25, while speed 3.0 with the same reference is
        // refused. Writing the test as !(reference > 0.0) also refuses a NaN reference.
        robot->getMotionControl()->setSpeedFraction(speed / reference);
        return ResultSuccess;
    });
}

// Keeps the record in impl without contacting the robot, so it works before a connection exists.
// It lasts as long as impl and is replaced whole by the next call.
int ServiceInterface::robotServiceSetRobotRecognitionParam(const RobotRecongnitionParam &param)
{
    impl->recognitionParam = param;
    return ResultSuccess;
}

// The unnamed int argument has no effect: one record is held, and it is returned for any number
// passed.
int ServiceInterface::robotServiceGetRobotRecognitionParam(int, RobotRecongnitionParam &param)
{
    param = impl->recognitionParam;
    return ResultSuccess;
}

int ServiceInterface::robotServiceSetSeamTrackingParameters(const SeamTracking &param)
{
    impl->seamTracking = param;
    return ResultSuccess;
}

int ServiceInterface::robotServiceGetSeamTrackingParameters(SeamTracking &param)
{
    param = impl->seamTracking;
    return ResultSuccess;
}

// The record is stored even though the answer is kResultUnsupported, and
// robotServiceGetRobotBaseParameters returns it afterwards. This differs from the macro-generated
// operations below, where the same code means that nothing happened.
int ServiceInterface::robotServiceSetRobotBaseParameters(const RobotBaseParameters &param)
{
    impl->baseParameters = param;
    return kResultUnsupported;
}

int ServiceInterface::robotServiceGetRobotBaseParameters(RobotBaseParameters &param)
{
    param = impl->baseParameters;
    return ResultSuccess;
}

// Unlike the other cached records, this one is used inside this class:
// robotServiceEnableRegulateSpeedMode divides by its speedReference. Storing a new value does not
// change a fraction already set; the mode has to be enabled again.
int ServiceInterface::robotServiceSetRegulateSpeedModeParam(const RegulateSpeedModeParamConfig_t &param)
{
    impl->regulateSpeedParam = param;
    return ResultSuccess;
}

int ServiceInterface::robotServiceGetRegulateSpeedModeParam(RegulateSpeedModeParamConfig_t &param)
{
    param = impl->regulateSpeedParam;
    return ResultSuccess;
}

int ServiceInterface::robotServiceSetRobotJointsParameter(const RobotJointsParameter &param)
{
    impl->jointsParameter = param;
    return ResultSuccess;
}

int ServiceInterface::robotServiceGetRobotJointsParameter(RobotJointsParameter &param)
{
    param = impl->jointsParameter;
    return ResultSuccess;
}

// The command, data and length arguments are unnamed and unused. The caller receives the return
// value of firmwareUpdate, or what guarded gives on failure.
int ServiceInterface::robotServiceUpdateRobotBoardFirmware(update_board_firmware_cmd, const void *, uint16_t)
{
    return guarded([&] { return requireRobot(*impl)->getRobotConfig()->firmwareUpdate(""); });
}

int ServiceInterface::robotServiceGetBoardFirmwareUpdateResultService(bool &result)
{
    return guarded([&] {
        result = requireRobot(*impl)->getRobotConfig()->firmwareUpdate("") != 0;
        return static_cast<int>(ResultSuccess);
    });
}

int ServiceInterface::robotServiceGetRobotEthernetDeviceName(std::string &)
{
    return ResultSuccess;
}

// Turns the controller's numeric version code into plain decimal text, so a code of 1203 becomes
// "1203" without dots. The question goes to the RPC client directly and needs no robot to be
// selected.
int ServiceInterface::robotServiceGetServerVersionInfo(std::string &version)
{
    version = std::to_string(impl->rpcClient->getSystemInfo()->getControlSoftwareVersionCode());
    return ResultSuccess;
}

// This is the SDK's own interface version, a constant that needs no connection. For the
// controller's version use robotServiceGetServerVersionInfo.
std::string ServiceInterface::getVersion()
{
    return kovo::zorv_sdk::kInterfaceVersion;
}

// Hands out the client this class itself uses, not a second one, so calls made on it act on the
// same session. The shared pointer keeps the client alive even after this object is gone.
std::shared_ptr<kovo::zorv_sdk::RpcClient> ServiceInterface::getRpcClient()
{
    return impl->rpcClient;
}

std::shared_ptr<kovo::zorv_sdk::RtdeClient> ServiceInterface::getRtdeClient()
{
    return impl->rtdeClient;
}

// ---- Not supported: 30000, nothing read or written ----------------------------

#define ZORV_LEGACY_UNSUPPORTED(signature)       \
    int ServiceInterface::signature              \
    {                                            \
        return kResultUnsupported;               \
    }

// Parameters are listed by type without names because the shared body uses none of them; output
// references keep the value the caller put in. Commas are fine inside the parentheses of a
// signature, but one outside them would split it into two macro arguments. Every signature here
// must return int and match its declaration in the class.
ZORV_LEGACY_UNSUPPORTED(robotServiceSetConveyorEncoderReset())
ZORV_LEGACY_UNSUPPORTED(robotServiceSetConveyorStartup())
ZORV_LEGACY_UNSUPPORTED(robotServiceSetConveyorStop())
ZORV_LEGACY_UNSUPPORTED(robotServiceSetConveyorDir(int))
ZORV_LEGACY_UNSUPPORTED(robotServiceSetConveyorVelc(double))
ZORV_LEGACY_UNSUPPORTED(robotServiceSetEncoderValPerMeter(const unsigned int &))
ZORV_LEGACY_UNSUPPORTED(robotServiceSetStartWindowUpstream(double))
ZORV_LEGACY_UNSUPPORTED(robotServiceSetStartWindowDownstream(double))
ZORV_LEGACY_UNSUPPORTED(robotServiceSetConveyorTrackDownstream(double))
ZORV_LEGACY_UNSUPPORTED(robotServiceAppendObject2ConveyorTrackQueue(const Pos &, const Ori &, unsigned int))
ZORV_LEGACY_UNSUPPORTED(robotServiceEnableConveyorTrack())
ZORV_LEGACY_UNSUPPORTED(robotServiceGetConveyorEncoderVal(int &))
ZORV_LEGACY_UNSUPPORTED(robotServiceSetRobotConveyorTrackMaxVelc(double))
ZORV_LEGACY_UNSUPPORTED(robotServiceSetRobotConveyorTrackMaxAcc(double))
ZORV_LEGACY_UNSUPPORTED(robotServiceSetRobotConveyorSystemDelay(double))
ZORV_LEGACY_UNSUPPORTED(robotServiceSetJointParam_CurrentIP(int, uint16_t))
ZORV_LEGACY_UNSUPPORTED(robotServiceSetJointParam_CurrentII(int, uint16_t))
ZORV_LEGACY_UNSUPPORTED(robotServiceSetJointParam_CurrentID(int, uint16_t))
ZORV_LEGACY_UNSUPPORTED(robotServiceSetJointParam_SpeedP(int, uint16_t))
ZORV_LEGACY_UNSUPPORTED(robotServiceSetJointParam_SpeedI(int, uint16_t))
ZORV_LEGACY_UNSUPPORTED(robotServiceSetJointParam_SpeedD(int, uint16_t))
ZORV_LEGACY_UNSUPPORTED(robotServiceSetJointParam_SpeedDS(int, uint16_t))
ZORV_LEGACY_UNSUPPORTED(robotServiceSetJointParam_PosP(int, uint16_t))
ZORV_LEGACY_UNSUPPORTED(robotServiceSetJointParam_PosI(int, uint16_t))
ZORV_LEGACY_UNSUPPORTED(robotServiceSetJointParam_PosD(int, uint16_t))
ZORV_LEGACY_UNSUPPORTED(robotServiceSetJointParam_PosDS(int, uint16_t))
ZORV_LEGACY_UNSUPPORTED(robotServiceJointSaveDataFlash(int))
ZORV_LEGACY_UNSUPPORTED(robotServiceSetRobotJointOffset(RobotJointOffset &))
ZORV_LEGACY_UNSUPPORTED(robotServiceRefreshRobotArmParamter())
ZORV_LEGACY_UNSUPPORTED(robotServiceGetForceControlModeAdmittancePatam(AdmittancePatam_t &))
ZORV_LEGACY_UNSUPPORTED(robotServiceSetForceControlModeAdmittancePatam(const AdmittancePatam_t &))
ZORV_LEGACY_UNSUPPORTED(robotServiceGetForceControlModeExploreForceParam(double &, double &))
ZORV_LEGACY_UNSUPPORTED(robotServiceSetForceControlModeExploreForceParam(double, double))
ZORV_LEGACY_UNSUPPORTED(robotServicEnableForceControlModeService(bool))
ZORV_LEGACY_UNSUPPORTED(robotServiceEnableForceControlPlan(bool))
ZORV_LEGACY_UNSUPPORTED(robotServiceSetForceDeviation(const double *))
ZORV_LEGACY_UNSUPPORTED(robotServiceSetForceMaxValue(const double *))
ZORV_LEGACY_UNSUPPORTED(robotServiceSetForceControlStiffness(const double *))
ZORV_LEGACY_UNSUPPORTED(robotServiceSetForceControlDamp(const double *))
ZORV_LEGACY_UNSUPPORTED(robotServiceSetForceControlMass(const double *))
ZORV_LEGACY_UNSUPPORTED(robotServiceForceControlCalibrationZero())
ZORV_LEGACY_UNSUPPORTED(parseFileAsRoadpointCollection(const char *, POSITION_ORIENTATION_TYPE, const double *,
                                                       const ToolInEndDesc &, std::vector<wayPoint_S> &))
ZORV_LEGACY_UNSUPPORTED(parsePoseListeAsRoadpointCollection(const double *, const ToolInEndDesc &,
                                                            std::vector<PositionAndQuaternion> &,
                                                            std::vector<wayPoint_S> &))
ZORV_LEGACY_UNSUPPORTED(parseRoadPointFileAndCacheResult(const char *, const double *, const ToolInEndDesc &,
                                                         wayPoint_S &))
ZORV_LEGACY_UNSUPPORTED(HandlePosesFromFile(const char *, const double *, const ToolInEndDesc &,
                                            std::vector<wayPoint_S> &))
ZORV_LEGACY_UNSUPPORTED(tarselRoadPointHandle(const char *, const double *, const ToolInEndDesc &, wayPoint_S &))
ZORV_LEGACY_UNSUPPORTED(moveCacheTrack())
ZORV_LEGACY_UNSUPPORTED(moveTarselTrack())
ZORV_LEGACY_UNSUPPORTED(robotServiceSetRobotCameraCalib(const ToolInEndDesc &))
ZORV_LEGACY_UNSUPPORTED(robotServiceSetRobotTool(const ToolInEndDesc &))
ZORV_LEGACY_UNSUPPORTED(robotServiceSetWeaveMoveParameters(const WeaveMove &))

#undef ZORV_LEGACY_UNSUPPORTED
