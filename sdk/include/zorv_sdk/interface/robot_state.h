#pragma once

#include "zorv_sdk/interface/types.h"

namespace kovo {
namespace jsonrpc_client {
class RobotStateImpl;
}  // namespace jsonrpc_client

namespace common_interface {

/// Robot, joint, tool, board and control-box state of one robot.
///
/// Handed out by RobotInterface::getRobotState as a shared object, usable while
/// its RpcClient lives. Every operation is one remote call named
/// "<robot>.RobotState.<operation>", with the arguments as named parameters. A
/// failed call throws ZorvException; in exception-free mode it returns the mock
/// value of its result type and leaves the code in RpcClient::errorCode. A copy
/// shares the record of its source and never owns it.
class ZORV_SDK_EXPORT RobotState
{
public:
    RobotState();
    RobotState(const RobotState &other);
    RobotState &operator=(const RobotState &other);
    virtual ~RobotState();

    std::vector<double> getActualTcpOffset();
    std::vector<double> getBaseForce();
    std::vector<double> getBaseForceSensor();
    double getControlBoxHumidity();
    double getControlBoxTemperature();
    std::vector<double> getElbowPosistion();
    std::vector<double> getElbowVelocity();
    std::vector<double> getJointAccelerations();
    std::vector<double> getJointContactTorques();
    std::vector<double> getJointCurrents();
    std::vector<int> getJointFirmwareVersions();
    std::vector<int> getJointHardwareVersions();
    std::vector<double> getJointPositions();
    std::vector<double> getJointPositionsHistory(int steps);
    std::vector<JointServoModeType> getJointServoMode();
    std::vector<double> getJointSpeeds();
    std::vector<JointStateType> getJointState();
    std::vector<double> getJointTargetAccelerations();
    std::vector<double> getJointTargetCurrents();
    std::vector<double> getJointTargetPositions();
    std::vector<double> getJointTargetSpeeds();
    std::vector<double> getJointTargetTorques();
    std::vector<double> getJointTemperatures();
    std::vector<double> getJointTorqueSensors();
    std::vector<std::string> getJointUniqueIds();
    std::vector<double> getJointVoltages();
    double getMainCurrent();
    double getMainVoltage();
    int getMasterBoardFirmwareVersion();
    int getMasterBoardHardwareVersion();
    std::string getMasterBoardUniqueId();
    int getPedestalFirmwareVersion();
    int getPedestalHardwareVersion();
    std::string getPedestalUniqueId();
    double getRobotCurrent();
    RobotModeType getRobotModeType();
    double getRobotVoltage();
    SafetyModeType getSafetyModeType();
    int getSlaveBoardFirmwareVersion();
    int getSlaveBoardHardwareVersion();
    std::string getSlaveBoardUniqueId();
    int getSlowDownLevel();
    std::vector<double> getTargetTcpPose();
    std::vector<double> getTcpForce();
    bool getTcpForceSensorStatus(const std::string &name);
    std::vector<double> getTcpForceSensors();
    std::vector<double> getTcpPose();
    std::vector<double> getTcpSpeed();
    std::vector<double> getTcpTargetForce();
    std::vector<double> getTcpTargetPose();
    std::vector<double> getTcpTargetSpeed();
    int getToolCommMode();
    int getToolFirmwareVersion();
    int getToolHardwareVersion();
    std::vector<double> getToolPose();
    std::string getToolUniqueId();
    bool isCollisionOccurred();
    bool isPowerOn();
    bool isSteady();
    bool isTeachPendantEnabled();
    bool isToolFlangeEnabled();
    bool isWithinSafetyLimits();

protected:
    jsonrpc_client::RobotStateImpl *d_;
};

}  // namespace common_interface
}  // namespace kovo
