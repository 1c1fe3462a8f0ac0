#pragma once

#include "zorv_sdk/interface/types.h"

namespace kovo {
namespace jsonrpc_client {
class RobotManageImpl;
}  // namespace jsonrpc_client

namespace common_interface {

/// Power, brakes, freedrive, back drive, hand guiding, simulation, operational
/// mode and recording of one robot.
///
/// Handed out by RobotInterface::getRobotManage as a shared object, usable
/// while its RpcClient lives. Every operation is one remote call named
/// "<robot>.RobotManage.<operation>", with the arguments as named parameters. A
/// failed call throws ZorvException; in exception-free mode it returns the mock
/// value of its result type and leaves the code in RpcClient::errorCode. A copy
/// shares the record of its source and never owns it.
class ZORV_SDK_EXPORT RobotManage
{
public:
    RobotManage();
    RobotManage(const RobotManage &other);
    RobotManage &operator=(const RobotManage &other);
    virtual ~RobotManage();

    int backdrive(bool enable);
    int exitHandguideMode();
    int freedrive(bool enable);
    int generateDiagnoseFile(const std::string &reason);
    std::vector<double> getHandguideFeature();
    std::vector<int> getHandguideFreeAxes();
    int getHandguideStatus();
    int getHandguideTrigger();
    OperationalModeType getOperationalMode();
    RobotControlModeType getRobotControlMode();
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
    int setOperationalMode(OperationalModeType mode);
    int setSim(bool enable);
    int setUnlockProtectiveStop();
    int startRecord(const std::string &file_name);
    int startRecordCache(const std::string &name);
    int startup();
    int stopRecord();
    int stopRecordCache();

protected:
    jsonrpc_client::RobotManageImpl *d_;
};

}  // namespace common_interface
}  // namespace kovo
