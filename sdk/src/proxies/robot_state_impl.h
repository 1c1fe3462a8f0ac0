/*
 * Declares the remote readings of one robot in two layers: the public RobotState methods forward
 * through d_ to the record, and the record hands the operation name to call. The generated bodies
 * keep no value between calls, so each reading goes through call again, and two getters called one
 * after the other may describe different moments.
 */
#pragma once

#include <memory>
#include <string>

#include "proxies/record.h"
#include "zorv_sdk/interface/robot_state.h"

namespace kovo {
namespace jsonrpc_client {

/// Record behind one RobotState object: one proxy per remote operation, each
/// defined by a row in robot_state_impl.cpp.
class RobotStateImpl : public NamedRecord
{
public:
    RobotStateImpl(const std::string &name, const ClientRef &client, bool mock);

    // An operation without arguments has a row that ends at its empty signature. The pair count is
    // then 0, ZORV_PROXY_PARAMS_0 expands to nothing, and call receives an empty parameter list.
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
    // Besides getTcpForceSensorStatus, the one operation here that takes an argument. One
    // key/argument pair counts as 2 macro arguments, so ZORV_PROXY_PARAMS_2 builds a single named
    // parameter from it.
    std::vector<double> getJointPositionsHistory(int steps);
    // This result type contains no comma, so it can stand in a row without parentheses.
    std::vector<common_interface::JointServoModeType> getJointServoMode();
    std::vector<double> getJointSpeeds();
    std::vector<common_interface::JointStateType> getJointState();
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
    common_interface::RobotModeType getRobotModeType();
    double getRobotVoltage();
    common_interface::SafetyModeType getSafetyModeType();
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
};

/// The RobotState object that the library hands out: owns its record.
class RobotState1 : public common_interface::RobotState
{
public:
    RobotState1(const std::string &name, const ClientRef &client, bool mock);
    // The base destructor is virtual, so owners may delete this object through a RobotState
    // pointer.
    ~RobotState1() override;
};

}  // namespace jsonrpc_client
}  // namespace kovo
