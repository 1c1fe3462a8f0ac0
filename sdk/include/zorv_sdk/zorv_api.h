#pragma once

#include <memory>
#include <string>
#include <vector>

#include "zorv_sdk/global.h"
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
namespace jsonrpc_client {
class ZorvApiImpl;
}  // namespace jsonrpc_client

namespace common_interface {

/// One client's view of the controller: the controller-wide interface
/// objects, and the robots and extra axes learnt at login, by name. A handle
/// on a record that RpcClient owns; copies share the record.
class ZORV_SDK_EXPORT ZorvApi
{
public:
    ZorvApi();
    ZorvApi(const ZorvApi &other);
    ZorvApi &operator=(const ZorvApi &other);
    virtual ~ZorvApi();

    /// Controller-wide objects: the same object on every call.
    std::shared_ptr<Math> getMath();
    std::shared_ptr<SystemInfo> getSystemInfo();
    std::shared_ptr<RuntimeMachine> getRuntimeMachine();
    std::shared_ptr<RegisterControl> getRegisterControl();
    std::shared_ptr<Socket> getSocket();
    std::shared_ptr<Serial> getSerial();
    std::shared_ptr<GripperInterface> getGripperInterface();

    /// The robot names learnt at the last login (empty after logout).
    std::vector<std::string> getRobotNames();
    /// The object made for that robot at the last login. Throws
    /// ZorvException -1 "No candidate robot names" for a name the client does
    /// not hold (an empty pointer in exception-free mode).
    std::shared_ptr<RobotInterface> getRobotInterface(const std::string &name);
    /// The extra-axis names learnt at the last login.
    std::vector<std::string> getAxisNames();
    /// The object made for that axis at the last login, or an empty pointer.
    std::shared_ptr<AxisInterface> getAxisInterface(const std::string &name);
    /// The SyncMove of the robot of that name (the one its RobotInterface
    /// hands out), else of the extra axis of that name, else an empty pointer.
    std::shared_ptr<SyncMove> getSyncMove(const std::string &name);
    /// The Trace of the robot of that name, else of the extra axis of that
    /// name, else an empty pointer.
    std::shared_ptr<Trace> getTrace(const std::string &name);

protected:
    jsonrpc_client::ZorvApiImpl *d_ = nullptr;
};

}  // namespace common_interface
}  // namespace kovo
