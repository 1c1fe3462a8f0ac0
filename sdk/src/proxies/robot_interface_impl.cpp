/*
 * Builds the set of area objects that belong to one robot and hands them out. Creating a
 * RobotInterface1 creates its record, which makes the area objects at once from the same name,
 * client and mock flag; the getters then only share what already exists. The public getters reach
 * the record through d_, so that pointer has to be set before the first getter runs and stay valid
 * until the destructor.
 */
#include "proxies/robot_interface_impl.h"

#include "proxies/force_control_impl.h"
#include "proxies/io_control_impl.h"
#include "proxies/motion_control_impl.h"
#include "proxies/robot_algorithm_impl.h"
#include "proxies/robot_config_impl.h"
#include "proxies/robot_manage_impl.h"
#include "proxies/robot_state_impl.h"
#include "proxies/sync_move_impl.h"
#include "proxies/trace_impl.h"

namespace kovo {
namespace jsonrpc_client {

// No area object is made lazily, so the getters need no null test or lock to create one. If one
// construction throws, those already made are released.
RobotInterfaceImpl::RobotInterfaceImpl(const std::string &name, const ClientRef &client, bool mock)
    : robotConfig_(std::make_shared<RobotConfig1>(name, client, mock)),
      motionControl_(std::make_shared<MotionControl1>(name, client, mock)),
      forceControl_(std::make_shared<ForceControl1>(name, client, mock)),
      ioControl_(std::make_shared<IoControl1>(name, client, mock)),
      syncMove_(std::make_shared<SyncMove1>(name, client, mock)),
      robotAlgorithm_(std::make_shared<RobotAlgorithm1>(name, client, mock)),
      robotManage_(std::make_shared<RobotManage1>(name, client, mock)),
      robotState_(std::make_shared<RobotState1>(name, client, mock)),
      trace_(std::make_shared<Trace1>(name, client, mock))
{
}

// Works on d_, which the base class declares, because the public getters are members of that base.
RobotInterface1::RobotInterface1(const std::string &name, const ClientRef &client, bool mock)
{
    // The getters use d_ without testing it, so a constructed object must have its record here.
    d_ = new RobotInterfaceImpl(name, client, mock);
}

RobotInterface1::~RobotInterface1()
{
    // Drops only the record's shares: an area object that a caller still holds outlives the robot
    // object.
    delete d_;
}

}  // namespace jsonrpc_client

// Each getter of the record hands out its member; the public getter forwards.
#define ZORV_ROBOT_GETTER(Class, getter, member)                                                 \
    std::shared_ptr<common_interface::Class> jsonrpc_client::RobotInterfaceImpl::getter()        \
    {                                                                                            \
        return member;                                                                           \
    }                                                                                            \
    std::shared_ptr<common_interface::Class> common_interface::RobotInterface::getter()          \
    {                                                                                            \
        return d_->getter();                                                                     \
    }

// Each row defines two functions, so getRobotConfig on the interface calls the record's
// getRobotConfig, which returns a copy of the shared pointer; repeated calls give the same object.
// The rows sit directly in kovo because it encloses both namespaces they define members of.
ZORV_ROBOT_GETTER(RobotConfig, getRobotConfig, robotConfig_)
ZORV_ROBOT_GETTER(MotionControl, getMotionControl, motionControl_)
ZORV_ROBOT_GETTER(ForceControl, getForceControl, forceControl_)
ZORV_ROBOT_GETTER(IoControl, getIoControl, ioControl_)
ZORV_ROBOT_GETTER(SyncMove, getSyncMove, syncMove_)
ZORV_ROBOT_GETTER(RobotAlgorithm, getRobotAlgorithm, robotAlgorithm_)
ZORV_ROBOT_GETTER(RobotManage, getRobotManage, robotManage_)
ZORV_ROBOT_GETTER(RobotState, getRobotState, robotState_)
ZORV_ROBOT_GETTER(Trace, getTrace, trace_)
#undef ZORV_ROBOT_GETTER

}  // namespace kovo
