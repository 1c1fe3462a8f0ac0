/*
 * Declares both halves of the robot management calls: the handed-out object, whose public methods
 * forward through d_, and the record, whose methods pass the operation name and named parameters
 * to call. The bodies are generated by ZORV_PROXY, which quotes the method name, so renaming a
 * method here also changes the remote method that is asked for.
 */
#pragma once

#include <memory>
#include <string>

#include "proxies/record.h"
#include "zorv_sdk/interface/robot_manage.h"

namespace kovo {
namespace jsonrpc_client {

/// Record behind one RobotManage object: one proxy per remote operation, each
/// defined by a row in robot_manage_impl.cpp.
class RobotManageImpl : public NamedRecord
{
public:
    // Takes a name besides the client, unlike records based on ControllerRecord such as
    // RuntimeMachineImpl.
    RobotManageImpl(const std::string &name, const ClientRef &client, bool mock);

    int backdrive(bool enable);
    int exitHandguideMode();
    int freedrive(bool enable);
    int generateDiagnoseFile(const std::string &reason);
    std::vector<double> getHandguideFeature();
    std::vector<int> getHandguideFreeAxes();
    int getHandguideStatus();
    int getHandguideTrigger();
    // The enum types are qualified because the using-directive for common_interface comes only
    // with rows_begin.h, which the row files include after this header.
    common_interface::OperationalModeType getOperationalMode();
    common_interface::RobotControlModeType getRobotControlMode();
    int handguideMode(const std::vector<int> &freeAxes, const std::vector<double> &feature);
    bool isBackdriveEnabled();
    bool isFreedriveEnabled();
    bool isHandguideEnabled();
    bool isLinkModeEnabled();
    bool isSimulationEnabled();
    int lockRobotBrake();
    int pauseRecord(bool pause);
    int pauseRecordCache(bool pause);
    int poweroff();
    int poweron();
    int recordCacheFree(const std::string &name);
    int releaseRobotBrake();
    int restartInterfaceBoard();
    int setHandguideParams(const std::vector<int> &freeAxes, const std::vector<double> &feature);
    int setLinkModeEnable(bool enable);
    int setOperationalMode(common_interface::OperationalModeType mode);
    int setSim(bool enable);
    int setUnlockProtectiveStop();
    int startRecord(const std::string &file_name);
    int startRecordCache(const std::string &name);
    int startup();
    int stopRecord();
    int stopRecordCache();
};

/// The RobotManage object that the library hands out: owns its record.
class RobotManage1 : public common_interface::RobotManage
{
public:
    RobotManage1(const std::string &name, const ClientRef &client, bool mock);
    // Overrides the interface's virtual destructor, so deletion through a RobotManage pointer also
    // ends this object.
    ~RobotManage1() override;
};

}  // namespace jsonrpc_client
}  // namespace kovo
