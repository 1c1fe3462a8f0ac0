// The special members of the public interface classes: each is a handle on a
// record that some derived object owns, so copying copies the pointer and
// destroying frees nothing.

#include "zorv_sdk/interface/axis_interface.h"
#include "zorv_sdk/interface/gripper_interface.h"
#include "zorv_sdk/interface/math.h"
#include "zorv_sdk/interface/register_control.h"
#include "zorv_sdk/interface/robot_interface.h"
#include "zorv_sdk/interface/runtime_machine.h"
#include "zorv_sdk/interface/serial.h"
#include "zorv_sdk/interface/socket.h"
#include "zorv_sdk/interface/system_info.h"

namespace kovo {
namespace common_interface {

#define ZORV_HANDLE_CLASS(Class)                   \
    Class::Class() : d_(nullptr) {}                \
    Class::Class(const Class &other) : d_(other.d_) {} \
    Class &Class::operator=(const Class &other)    \
    {                                              \
        d_ = other.d_;                             \
        return *this;                              \
    }                                              \
    Class::~Class() = default;

ZORV_HANDLE_CLASS(AxisInterface)
ZORV_HANDLE_CLASS(ForceControl)
ZORV_HANDLE_CLASS(GripperInterface)
ZORV_HANDLE_CLASS(IoControl)
ZORV_HANDLE_CLASS(Math)
ZORV_HANDLE_CLASS(MotionControl)
ZORV_HANDLE_CLASS(RegisterControl)
ZORV_HANDLE_CLASS(RobotAlgorithm)
ZORV_HANDLE_CLASS(RobotConfig)
ZORV_HANDLE_CLASS(RobotInterface)
ZORV_HANDLE_CLASS(RobotManage)
ZORV_HANDLE_CLASS(RobotState)
ZORV_HANDLE_CLASS(RuntimeMachine)
ZORV_HANDLE_CLASS(Serial)
ZORV_HANDLE_CLASS(Socket)
ZORV_HANDLE_CLASS(SyncMove)
ZORV_HANDLE_CLASS(SystemInfo)
ZORV_HANDLE_CLASS(Trace)
#undef ZORV_HANDLE_CLASS

}  // namespace common_interface
}  // namespace kovo
