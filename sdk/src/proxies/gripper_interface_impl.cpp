// Remote operations of GripperInterface, one ZORV_PROXY row each (see rows_begin.h).

#include "proxies/gripper_interface_impl.h"

// Defines the gripper record's remote calls as macro rows. One record serves many grippers, so
// most rows begin with a "name" key that selects the gripper. The exceptions are gripperGetNames
// and gripperGetSupportedModels, which take nothing, and gripperScanDevices, which takes a model
// and a device name instead. ZORV_ROWS_OF is set before rows_begin.h is read, and the rows stay
// between that include and rows_end.h.
#define ZORV_ROWS_OF GripperInterface
#include "proxies/rows_begin.h"

// The quoted key and the C++ argument after it are separate macro arguments, so renaming a
// parameter does not change its key. gripperSetForce("g1", 20.0) pairs name with "g1" and force
// with 20.0. A return type that contains a comma needs its own parentheses, as in the
// gripperScanDevices row: the preprocessor does not treat angle brackets as grouping, so a bare
// std::tuple<A, int> would be split into two macro arguments and shift everything after it. Types
// with a single template argument, such as std::vector<double>, need none.
ZORV_PROXY(int, gripperAdd, (const std::string &name, const std::string &model), "name", name, "model", model)
ZORV_PROXY(int, gripperConnect, (const std::string &name, const std::string &device_name), "name", name, "device_name", device_name)
ZORV_PROXY(int, gripperDelete, (const std::string &name), "name", name)
ZORV_PROXY(int, gripperDisconnect, (const std::string &name), "name", name)
ZORV_PROXY(int, gripperEnable, (const std::string &name, bool enable), "name", name, "enable", enable)
ZORV_PROXY(double, gripperGetAngle, (const std::string &name), "name", name)
ZORV_PROXY(double, gripperGetForce, (const std::string &name), "name", name)
ZORV_PROXY(std::string, gripperGetHardwareVersion, (const std::string &name), "name", name)
ZORV_PROXY(bool, gripperGetMotionState, (const std::string &name), "name", name)
ZORV_PROXY(std::vector<double>, gripperGetMountPose, (const std::string &name), "name", name)
ZORV_PROXY(std::vector<std::string>, gripperGetNames, ())
ZORV_PROXY(bool, gripperGetObjectDetection, (const std::string &name), "name", name)
ZORV_PROXY(double, gripperGetPosition, (const std::string &name), "name", name)
ZORV_PROXY(double, gripperGetRVelocity, (const std::string &name), "name", name)
ZORV_PROXY(std::string, gripperGetSoftwareVersion, (const std::string &name), "name", name)
ZORV_PROXY(int, gripperGetStatusCode, (const std::string &name), "name", name)
ZORV_PROXY(std::vector<std::string>, gripperGetSupportedModels, ())
ZORV_PROXY(double, gripperGetTemperature, (const std::string &name), "name", name)
ZORV_PROXY(double, gripperGetTorque, (const std::string &name), "name", name)
ZORV_PROXY(double, gripperGetVelocity, (const std::string &name), "name", name)
ZORV_PROXY(double, gripperGetVoltage, (const std::string &name), "name", name)
ZORV_PROXY(int, gripperGetWorkMode, (const std::string &name), "name", name)
ZORV_PROXY(bool, gripperIsConnected, (const std::string &name), "name", name)
ZORV_PROXY(bool, gripperIsEnabled, (const std::string &name), "name", name)
ZORV_PROXY(int, gripperMove, (const std::string &name), "name", name)
ZORV_PROXY(int, gripperRename, (const std::string &name, const std::string &new_name), "name", name, "new_name", new_name)
ZORV_PROXY(int, gripperResetSlaveId, (const std::string &name, int slave_id), "name", name, "slave_id", slave_id)
ZORV_PROXY((std::tuple<std::vector<std::string>, int>), gripperScanDevices, (const std::string &model, const std::string &device_name), "model", model, "device_name", device_name)
ZORV_PROXY(int, gripperSetAngle, (const std::string &name, double angle), "name", name, "angle", angle)
ZORV_PROXY(int, gripperSetForce, (const std::string &name, double force), "name", name, "force", force)
ZORV_PROXY(int, gripperSetMountPose, (const std::string &name, const std::vector<double> &pose, bool enable_collision), "name", name, "pose", pose, "enable_collision", enable_collision)
ZORV_PROXY(int, gripperSetPosition, (const std::string &name, double position), "name", name, "position", position)
ZORV_PROXY(int, gripperSetRVelocity, (const std::string &name, double r_velocity_percent), "name", name, "r_velocity_percent", r_velocity_percent)
ZORV_PROXY(int, gripperSetTorque, (const std::string &name, double torque_percent), "name", name, "torque_percent", torque_percent)
ZORV_PROXY(int, gripperSetVelocity, (const std::string &name, double velocity_percent), "name", name, "velocity_percent", velocity_percent)
ZORV_PROXY(int, gripperSetWorkMode, (const std::string &name, int work_mode), "name", name, "work_mode", work_mode)
ZORV_PROXY(int, gripperStop, (const std::string &name), "name", name)

#include "proxies/rows_end.h"
