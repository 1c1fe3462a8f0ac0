#pragma once

#include <memory>

#include "zorv_sdk/interface/force_control.h"
#include "zorv_sdk/interface/io_control.h"
#include "zorv_sdk/interface/motion_control.h"
#include "zorv_sdk/interface/robot_algorithm.h"
#include "zorv_sdk/interface/robot_config.h"
#include "zorv_sdk/interface/robot_manage.h"
#include "zorv_sdk/interface/robot_state.h"
#include "zorv_sdk/interface/sync_move.h"
#include "zorv_sdk/interface/trace.h"

namespace kovo {
namespace jsonrpc_client {
class RobotInterfaceImpl;
}  // namespace jsonrpc_client

namespace common_interface {

/// One robot of the controller, handed out by ZorvApi::getRobotInterface.
///
/// Hands out the robot's nine area objects. They are made together with this
/// object at login, and every getter returns the same object on each call;
/// no getter makes a remote call. The objects are usable while their
/// RpcClient lives, also after this object is gone. A copy shares the record
/// of its source and never owns it.
class ZORV_SDK_EXPORT RobotInterface
{
public:
    RobotInterface();
    RobotInterface(const RobotInterface &other);
    RobotInterface &operator=(const RobotInterface &other);
    virtual ~RobotInterface();

    std::shared_ptr<RobotConfig> getRobotConfig();
    std::shared_ptr<MotionControl> getMotionControl();
    std::shared_ptr<ForceControl> getForceControl();
    std::shared_ptr<IoControl> getIoControl();
    std::shared_ptr<SyncMove> getSyncMove();
    std::shared_ptr<RobotAlgorithm> getRobotAlgorithm();
    std::shared_ptr<RobotManage> getRobotManage();
    std::shared_ptr<RobotState> getRobotState();
    std::shared_ptr<Trace> getTrace();

protected:
    jsonrpc_client::RobotInterfaceImpl *d_;
};

}  // namespace common_interface
}  // namespace kovo
