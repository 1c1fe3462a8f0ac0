// Constructors of the records and of the proxy classes that own them.

#include "proxies/axis_interface_impl.h"
#include "proxies/force_control_impl.h"
#include "proxies/gripper_interface_impl.h"
#include "proxies/io_control_impl.h"
#include "proxies/math_impl.h"
#include "proxies/motion_control_impl.h"
#include "proxies/register_control_impl.h"
#include "proxies/robot_algorithm_impl.h"
#include "proxies/robot_config_impl.h"
#include "proxies/robot_manage_impl.h"
#include "proxies/robot_state_impl.h"
#include "proxies/runtime_machine_impl.h"
#include "proxies/serial_impl.h"
#include "proxies/socket_impl.h"
#include "proxies/sync_move_impl.h"
#include "proxies/system_info_impl.h"
#include "proxies/trace_impl.h"

namespace kovo {
namespace jsonrpc_client {

// Bound to a robot or an axis: methods "<name>.<Class>.<operation>".
#define ZORV_NAMED_PROXY(Class)                                                           \
    Class##Impl::Class##Impl(const std::string &name, const ClientRef &client, bool mock) \
        : NamedRecord(#Class, name, client, mock)                                         \
    {                                                                                     \
    }                                                                                     \
    Class##1::Class##1(const std::string &name, const ClientRef &client, bool mock)       \
    {                                                                                     \
        d_ = new Class##Impl(name, client, mock);                                         \
    }                                                                                     \
    Class##1::~Class##1()                                                                 \
    {                                                                                     \
        delete d_;                                                                        \
    }

// Bound to the controller: methods "<Class>.<operation>".
#define ZORV_CONTROLLER_PROXY(Class)                             \
    Class##Impl::Class##Impl(const ClientRef &client, bool mock) \
        : ControllerRecord(#Class, client, mock)                 \
    {                                                            \
    }                                                            \
    Class##1::Class##1(const ClientRef &client, bool mock)       \
    {                                                            \
        d_ = new Class##Impl(client, mock);                      \
    }                                                            \
    Class##1::~Class##1()                                        \
    {                                                            \
        delete d_;                                               \
    }

// Each row expands to three definitions: the record's constructor, the proxy's constructor that
// allocates the record, and the destructor that deletes it. The argument is both quoted and
// pasted, so IoControl yields IoControlImpl, IoControl1 and the "IoControl" in the method names. A
// class belongs in this list if its constructors take a name, and in the next list if they do not;
// in the wrong list the definitions would not match the declarations and would fail to compile.
ZORV_NAMED_PROXY(ForceControl)
ZORV_NAMED_PROXY(IoControl)
ZORV_NAMED_PROXY(MotionControl)
ZORV_NAMED_PROXY(RobotAlgorithm)
ZORV_NAMED_PROXY(RobotConfig)
ZORV_NAMED_PROXY(RobotManage)
ZORV_NAMED_PROXY(RobotState)
ZORV_NAMED_PROXY(SyncMove)
ZORV_NAMED_PROXY(Trace)

ZORV_CONTROLLER_PROXY(GripperInterface)
ZORV_CONTROLLER_PROXY(Math)
ZORV_CONTROLLER_PROXY(RegisterControl)
ZORV_CONTROLLER_PROXY(RuntimeMachine)
ZORV_CONTROLLER_PROXY(Serial)
ZORV_CONTROLLER_PROXY(Socket)
ZORV_CONTROLLER_PROXY(SystemInfo)

#undef ZORV_NAMED_PROXY
#undef ZORV_CONTROLLER_PROXY

// An extra axis's record also makes the axis's own SyncMove and Trace.
AxisInterfaceImpl::AxisInterfaceImpl(const std::string &name, const ClientRef &client, bool mock)
    : NamedRecord("AxisInterface", name, client, mock),
      syncMove_(std::make_shared<SyncMove1>(name, client, mock)),
      trace_(std::make_shared<Trace1>(name, client, mock))
{
}

// Hands out the same SyncMove on each call, made when the axis record was built. The shared
// pointer keeps it alive for a caller even after the axis object is destroyed.
std::shared_ptr<common_interface::SyncMove> AxisInterfaceImpl::getSyncMove()
{
    return syncMove_;
}

// Works as getSyncMove() does. The Trace was built with the axis's name, so for an axis "ext1" its
// methods begin with "ext1.Trace.".
std::shared_ptr<common_interface::Trace> AxisInterfaceImpl::getTrace()
{
    return trace_;
}

// Written by hand because the record's constructor also creates two further proxies, which
// ZORV_NAMED_PROXY does not provide for. If that constructor throws, new frees the memory and this
// object's destructor does not run.
AxisInterface1::AxisInterface1(const std::string &name, const ClientRef &client, bool mock)
{
    d_ = new AxisInterfaceImpl(name, client, mock);
}

// Deleting the record also drops its hold on the SyncMove and the Trace; they are destroyed with
// it unless a caller still shares them.
AxisInterface1::~AxisInterface1()
{
    delete d_;
}

// The pointer is borrowed: the proxy still owns the record, so the caller must not delete it or
// keep it beyond the proxy's life.
AxisInterfaceImpl *AxisInterface1::getImpl()
{
    return d_;
}

}  // namespace jsonrpc_client
}  // namespace kovo
