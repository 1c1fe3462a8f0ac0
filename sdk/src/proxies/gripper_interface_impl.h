/*
 * Declares the gripper object and its record, which differ from a named interface in that no
 * gripper is fixed at construction. The constructors take just a client and a mock flag, and the
 * record derives from ControllerRecord. The gripper is chosen per call through the name argument,
 * so one object can address several grippers in turn.
 */
#pragma once

#include <memory>
#include <string>

#include "proxies/record.h"
#include "zorv_sdk/interface/gripper_interface.h"

namespace kovo {
namespace jsonrpc_client {

/// Record behind one GripperInterface object: one proxy per remote operation, each
/// defined by a row in gripper_interface_impl.cpp.
class GripperInterfaceImpl : public ControllerRecord
{
public:
    GripperInterfaceImpl(const ClientRef &client, bool mock);

    // Both arguments are strings, so the order matters: name first, then model.
    int gripperAdd(const std::string &name, const std::string &model);
    int gripperConnect(const std::string &name, const std::string &device_name);
    int gripperDelete(const std::string &name);
    int gripperDisconnect(const std::string &name);
    int gripperEnable(const std::string &name, bool enable);
    double gripperGetAngle(const std::string &name);
    double gripperGetForce(const std::string &name);
    std::string gripperGetHardwareVersion(const std::string &name);
    bool gripperGetMotionState(const std::string &name);
    std::vector<double> gripperGetMountPose(const std::string &name);
    std::vector<std::string> gripperGetNames();
    bool gripperGetObjectDetection(const std::string &name);
    double gripperGetPosition(const std::string &name);
    double gripperGetRVelocity(const std::string &name);
    std::string gripperGetSoftwareVersion(const std::string &name);
    int gripperGetStatusCode(const std::string &name);
    std::vector<std::string> gripperGetSupportedModels();
    double gripperGetTemperature(const std::string &name);
    double gripperGetTorque(const std::string &name);
    double gripperGetVelocity(const std::string &name);
    double gripperGetVoltage(const std::string &name);
    int gripperGetWorkMode(const std::string &name);
    bool gripperIsConnected(const std::string &name);
    bool gripperIsEnabled(const std::string &name);
    int gripperMove(const std::string &name);
    int gripperRename(const std::string &name, const std::string &new_name);
    int gripperResetSlaveId(const std::string &name, int slave_id);
    // The one method here that returns two results: a list of strings and an int, read as
    // std::get<0> and std::get<1>. It takes no gripper name, and model comes before device_name.
    std::tuple<std::vector<std::string>, int> gripperScanDevices(const std::string &model, const std::string &device_name);
    int gripperSetAngle(const std::string &name, double angle);
    int gripperSetForce(const std::string &name, double force);
    int gripperSetMountPose(const std::string &name, const std::vector<double> &pose, bool enable_collision);
    int gripperSetPosition(const std::string &name, double position);
    // A percent value, as are those of gripperSetTorque and gripperSetVelocity, while
    // gripperSetForce, gripperSetAngle and gripperSetPosition carry no percent in their parameter
    // names.
    int gripperSetRVelocity(const std::string &name, double r_velocity_percent);
    int gripperSetTorque(const std::string &name, double torque_percent);
    int gripperSetVelocity(const std::string &name, double velocity_percent);
    int gripperSetWorkMode(const std::string &name, int work_mode);
    int gripperStop(const std::string &name);
};

/// The GripperInterface object that the library hands out: owns its record.
class GripperInterface1 : public common_interface::GripperInterface
{
public:
    GripperInterface1(const ClientRef &client, bool mock);
    // Overrides the base destructor, so deletion through a GripperInterface pointer reaches it.
    ~GripperInterface1() override;
};

}  // namespace jsonrpc_client
}  // namespace kovo
