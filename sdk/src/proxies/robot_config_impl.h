/*
 * Gives client code typed reads and writes of one robot's configuration, such as limits, payload,
 * tool offset, force sensors and safety parameters. The values stay on the controller: a setter
 * sends one request and a getter sends another, so nothing is cached here and two getters called
 * in a row do not form one snapshot. What the record does hold is the client reference, mock flag
 * and name prefix it got at construction. RobotConfig1 is the handle given to users and owns the
 * record.
 */
#pragma once

#include <memory>
#include <string>

#include "proxies/record.h"
#include "zorv_sdk/interface/robot_config.h"

namespace kovo {
namespace jsonrpc_client {

/// Record behind one RobotConfig object: one proxy per remote operation, each
/// defined by a row in robot_config_impl.cpp.
class RobotConfigImpl : public NamedRecord
{
public:
    // The robot's name goes into the method prefix and not into the arguments, which is why none
    // of the methods below asks for it.
    RobotConfigImpl(const std::string &name, const ClientRef &client, bool mock);

    int attachRobotBaseTo(const std::string &frame);
    // The two vectors have the same type, so a swapped cog and inertial compile; the mass comes
    // first.
    int attachWeldingGun(double m, const std::vector<double> &cog, const std::vector<double> &inertial);
    // The checksum comes from a remote call and is not computed locally. Keep the result unsigned:
    // a sum such as 4000000000 would turn into -294967296 in a 32-bit int.
    uint32_t calcSafetyParametersCheckSum(const common_interface::RobotSafetyParameterRange &parameters);
    int confirmSafetyParameters(const common_interface::RobotSafetyParameterRange &parameters);
    int disableAxisGroup();
    int enableAxisGroup(const std::string &group_name);
    int enableEndCollisionCheck(bool enable);
    int firmwareUpdate(const std::string &fw);
    std::vector<double> getBaseForceOffset();
    std::vector<std::string> getBaseForceSensorNames();
    int getCollisionLevel();
    int getCollisionStopType();
    std::vector<double> getCollisionThreshold();
    std::string getControlBoxType();
    double getCycletime();
    double getDefaultJointAcc();
    double getDefaultJointSpeed();
    double getDefaultToolAcc();
    double getDefaultToolSpeed();
    int getDof();
    // Progress is asked for by this separate call; firmwareUpdate itself answers only an int.
    std::tuple<std::string, double> getFirmwareUpdateProcess();
    std::vector<double> getFreedriveDamp();
    std::vector<double> getGravity();
    std::vector<double> getHandguidDamp();
    std::string getHardwareCustomParameters(const std::string &param);
    std::vector<double> getHomePosition();
    std::vector<double> getJointMaxAccelerations();
    std::vector<double> getJointMaxPositions();
    std::vector<double> getJointMaxSpeeds();
    std::vector<double> getJointMinPositions();
    // Look entries up by key, because an unordered_map gives no fixed order. The result has the
    // type that setKinematicsCompensate takes.
    std::unordered_map<std::string, std::vector<double>> getKinematicsCompensate(double ref_temperature);
    std::unordered_map<std::string, std::vector<double>> getKinematicsParam(bool real);
    // The getLimit methods are remote operations of their own, not aliases of
    // getJointMaxAccelerations and its neighbours.
    std::vector<double> getLimitJointMaxAccelerations();
    std::vector<double> getLimitJointMaxPositions();
    std::vector<double> getLimitJointMaxSpeeds();
    std::vector<double> getLimitJointMinPositions();
    double getLimitTcpMaxSpeed();
    std::vector<double> getMountingPose();
    std::string getName();
    // The tuple has the types of setPayload's arguments in the same order: one double, then three
    // vectors.
    std::tuple<double, std::vector<double>, std::vector<double>, std::vector<double>> getPayload();
    std::string getRobotBaseParent();
    int getRobotEmergencyStopSource();
    std::string getRobotSubType();
    std::string getRobotType();
    int getSafeguardStopSource();
    common_interface::SafeguedStopType getSafeguardStopType();
    uint32_t getSafetyParametersCheckSum();
    std::string getSelectedTcpForceSensorName();
    double getSlowDownFraction(int level);
    std::vector<double> getTcpForceOffset();
    std::vector<std::string> getTcpForceSensorNames();
    std::vector<double> getTcpForceSensorPose();
    std::vector<double> getTcpMaxAccelerations();
    std::vector<double> getTcpMaxSpeeds();
    std::vector<double> getTcpOffset();
    bool hasBaseForceSensor();
    bool hasTcpForceSensor();
    bool isEndCollisionCheckEnabled();
    // This is the name of a sensor; the robot's name was already fixed by the constructor.
    int selectBaseForceSensor(const std::string &name);
    int selectTcpForceSensor(const std::string &name);
    int setBaseForceOffset(const std::vector<double> &force_offset);
    int setCollisionLevel(int level);
    int setCollisionStopType(int type);
    int setCollisionThreshold(const std::vector<double> &threshold);
    int setFreedriveDamp(const std::vector<double> &damp);
    int setGravity(const std::vector<double> &gravity);
    int setHandguidDamp(const std::vector<double> &damp);
    int setHardwareCustomParameters(const std::string &param);
    int setHomePosition(const std::vector<double> &positions);
    int setKinematicsCompensate(const std::unordered_map<std::string, std::vector<double>> &param);
    int setMountingPose(const std::vector<double> &pose);
    // Three vectors of one type follow the mass, so only their order tells cog, aom and inertia
    // apart at the call.
    int setPayload(double m, const std::vector<double> &cog, const std::vector<double> &aom, const std::vector<double> &inertia);
    int setPersistentParameters(const std::string &param);
    int setRobotZero();
    // Level comes before fraction, and swapped arguments still convert: setSlowDownFraction(0.5,
    // 1) would send level 0 and fraction 1.0.
    int setSlowDownFraction(int level, double fraction);
    int setTcpForceOffset(const std::vector<double> &force_offset);
    int setTcpForceSensorPose(const std::vector<double> &sensor_pose);
    int setTcpOffset(const std::vector<double> &offset);
    int setToolInertial(double m, const std::vector<double> &com, const std::vector<double> &inertial);
    int setWorkObjectData(const common_interface::WObjectData &wobj);
    bool toolSpaceInRange(const std::vector<double> &pose);
};

/// The RobotConfig object that the library hands out: owns its record.
class RobotConfig1 : public common_interface::RobotConfig
{
public:
    // Several objects may be made for one robot; they share the client's anchor, but each has its
    // own record.
    RobotConfig1(const std::string &name, const ClientRef &client, bool mock);
    // Ends the ownership of the record; the shared client anchor lives on while others still hold
    // it.
    ~RobotConfig1() override;
};

}  // namespace jsonrpc_client
}  // namespace kovo
