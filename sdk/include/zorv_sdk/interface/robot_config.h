/*
 * Gives client code typed access to one robot's configuration, with settings sent as plain
 * numbers, vectors, strings and maps and read back by separate calls. Many settings come as a
 * getter and setter with matching types, so a change is typically a read, an edit and a write.
 * That sequence is three steps and not one atomic operation, and another client may write in
 * between. In exception-free mode the error code must be checked after the read, or a mock value
 * could be written back as configuration.
 */
#pragma once

#include "zorv_sdk/interface/types.h"

namespace kovo {
namespace jsonrpc_client {
// Left incomplete here because the class holds only a pointer to it; code that includes this
// header cannot reach into the record.
class RobotConfigImpl;
}  // namespace jsonrpc_client

namespace common_interface {

/// Robot type, limits, payload, tool offset, mounting, force sensors, collision
/// and safety parameters of one robot.
///
/// Handed out by RobotInterface::getRobotConfig as a shared object, usable
/// while its RpcClient lives. Every operation is one remote call named
/// "<robot>.RobotConfig.<operation>", with the arguments as named parameters. A
/// failed call throws ZorvException; in exception-free mode it returns the mock
/// value of its result type and leaves the code in RpcClient::errorCode. A copy
/// shares the record of its source and never owns it.
class ZORV_SDK_EXPORT RobotConfig
{
public:
    RobotConfig();
    RobotConfig(const RobotConfig &other);
    RobotConfig &operator=(const RobotConfig &other);
    // Virtual, so deleting a derived object through a RobotConfig pointer is well defined; the
    // operations themselves are not virtual and cannot be overridden.
    virtual ~RobotConfig();

    int attachRobotBaseTo(const std::string &frame);
    // The two vectors have the same type, so the compiler does not notice when they are swapped.
    int attachWeldingGun(double m, const std::vector<double> &cog, const std::vector<double> &inertial);
    // Takes the same record as confirmSafetyParameters and returns the same type as
    // getSafetyParametersCheckSum, so the two sums can be compared directly.
    uint32_t calcSafetyParametersCheckSum(const RobotSafetyParameterRange &parameters);
    int confirmSafetyParameters(const RobotSafetyParameterRange &parameters);
    // Takes no group name, unlike enableAxisGroup, so the caller cannot choose which group it
    // applies to.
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
    // firmwareUpdate returns only an int; the text and number here come from a request of their
    // own and must be fetched again for newer values.
    std::tuple<std::string, double> getFirmwareUpdateProcess();
    std::vector<double> getFreedriveDamp();
    std::vector<double> getGravity();
    std::vector<double> getHandguidDamp();
    std::string getHardwareCustomParameters(const std::string &param);
    std::vector<double> getHomePosition();
    std::vector<double> getJointMaxAccelerations();
    // Positions have a maximum and a minimum, fetched by two calls, while speeds and accelerations
    // have a maximum only. Neither these limits nor the getLimit values have an individual setter
    // in this class.
    std::vector<double> getJointMaxPositions();
    std::vector<double> getJointMaxSpeeds();
    std::vector<double> getJointMinPositions();
    std::unordered_map<std::string, std::vector<double>> getKinematicsCompensate(double ref_temperature);
    // The map is unordered, so look entries up by key and do not rely on the order of iteration.
    std::unordered_map<std::string, std::vector<double>> getKinematicsParam(bool real);
    std::vector<double> getLimitJointMaxAccelerations();
    std::vector<double> getLimitJointMaxPositions();
    std::vector<double> getLimitJointMaxSpeeds();
    std::vector<double> getLimitJointMinPositions();
    double getLimitTcpMaxSpeed();
    std::vector<double> getMountingPose();
    std::string getName();
    // Elements are read by position: the double first, then three vectors. This matches the
    // argument types of setPayload, but the vectors share one type, so mixing them up still
    // compiles.
    std::tuple<double, std::vector<double>, std::vector<double>, std::vector<double>> getPayload();
    std::string getRobotBaseParent();
    int getRobotEmergencyStopSource();
    std::string getRobotSubType();
    std::string getRobotType();
    int getSafeguardStopSource();
    SafeguedStopType getSafeguardStopType();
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
    int selectBaseForceSensor(const std::string &name);
    // Sensors are chosen by name. The current choice can be read back with
    // getSelectedTcpForceSensorName; the base sensor has no such getter here.
    int selectTcpForceSensor(const std::string &name);
    int setBaseForceOffset(const std::vector<double> &force_offset);
    int setCollisionLevel(int level);
    int setCollisionStopType(int type);
    // The vector type carries no length, so the signature does not enforce an element count; the
    // same holds for the other vector setters.
    int setCollisionThreshold(const std::vector<double> &threshold);
    int setFreedriveDamp(const std::vector<double> &damp);
    int setGravity(const std::vector<double> &gravity);
    int setHandguidDamp(const std::vector<double> &damp);
    int setHardwareCustomParameters(const std::string &param);
    int setHomePosition(const std::vector<double> &positions);
    int setKinematicsCompensate(const std::unordered_map<std::string, std::vector<double>> &param);
    int setMountingPose(const std::vector<double> &pose);
    int setPayload(double m, const std::vector<double> &cog, const std::vector<double> &aom, const std::vector<double> &inertia);
    int setPersistentParameters(const std::string &param);
    int setRobotZero();
    // Keep the order of arguments: (0.5, 1) compiles, but becomes level 0 with fraction 1.0.
    int setSlowDownFraction(int level, double fraction);
    int setTcpForceOffset(const std::vector<double> &force_offset);
    int setTcpForceSensorPose(const std::vector<double> &sensor_pose);
    int setTcpOffset(const std::vector<double> &offset);
    int setToolInertial(double m, const std::vector<double> &com, const std::vector<double> &inertial);
    int setWorkObjectData(const WObjectData &wobj);
    // In exception-free mode a failed call also yields a bool, so check the error code before
    // treating the result as an answer about the pose.
    bool toolSpaceInRange(const std::vector<double> &pose);

protected:
    // Protected, so derived classes can use the record, but they must not delete it because other
    // copies may still point to it.
    jsonrpc_client::RobotConfigImpl *d_;
};

}  // namespace common_interface
}  // namespace kovo
