// Remote operations of AxisInterface, one ZORV_PROXY row each (see rows_begin.h).

#include "proxies/axis_interface_impl.h"

#define ZORV_ROWS_OF AxisInterface
#include "proxies/rows_begin.h"

// Return type and parameters must match the declaration in the header. moveExtJoint(100, 10, 20,
// 0) pairs pos with 100, v with 10, a with 20 and duration with 0.
ZORV_PROXY(int, clearAxisError, ())
ZORV_PROXY(int, enableExtAxis, ())
ZORV_PROXY(int, followAnotherAxis, (const std::string &target_name, double phase, double err), "target_name", target_name, "phase", phase, "err", err)
ZORV_PROXY(AxisModeType, getAxisModeType, ())
ZORV_PROXY(int, getErrorCode, ())
ZORV_PROXY(double, getExtAxisAcceleration, ())
ZORV_PROXY(double, getExtAxisBusCurrent, ())
ZORV_PROXY(double, getExtAxisBusVoltage, ())
ZORV_PROXY(double, getExtAxisCurrent, ())
ZORV_PROXY(double, getExtAxisMaxAcceleration, ())
ZORV_PROXY(double, getExtAxisMaxPosition, ())
ZORV_PROXY(double, getExtAxisMaxVelocity, ())
ZORV_PROXY(std::vector<double>, getExtAxisMountingPose, ())
ZORV_PROXY(std::vector<double>, getExtAxisPose, ())
ZORV_PROXY(double, getExtAxisPosition, ())
ZORV_PROXY(double, getExtAxisTemperature, ())
ZORV_PROXY(int, getExtAxisType, ())
ZORV_PROXY(double, getExtAxisVelocity, ())
ZORV_PROXY(double, getExtMinPosition, ())
ZORV_PROXY(int, moveExtJoint, (double pos, double v, double a, double duration), "pos", pos, "v", v, "a", a, "duration", duration)
ZORV_PROXY(int, poweroffExtAxis, ())
ZORV_PROXY(int, poweronExtAxis, ())
ZORV_PROXY(int, setExtAxisMountingPose, (const std::vector<double> &pose), "pose", pose)
ZORV_PROXY(int, speedExtJoint, (double v, double a, double duration), "v", v, "a", a, "duration", duration)
ZORV_PROXY(int, stopExtJoint, (double a), "a", a)
ZORV_PROXY(int, stopFollowAnotherAxis, ())

#include "proxies/rows_end.h"
