#pragma once

#include "zorv_sdk/interface/types.h"

namespace kovo {
namespace jsonrpc_client {
class AxisInterfaceImpl;
}  // namespace jsonrpc_client

namespace common_interface {

/// One extra axis: power, motion, limits and state.
///
/// Handed out by ZorvApi::getAxisInterface as a shared object, usable while its
/// RpcClient lives. Every operation is one remote call named
/// "<axis>.AxisInterface.<operation>", with the arguments as named parameters.
/// A failed call throws ZorvException; in exception-free mode it returns the
/// mock value of its result type and leaves the code in RpcClient::errorCode. A
/// copy shares the record of its source and never owns it.
class ZORV_SDK_EXPORT AxisInterface
{
public:
    AxisInterface();
    AxisInterface(const AxisInterface &other);
    AxisInterface &operator=(const AxisInterface &other);
    virtual ~AxisInterface();

    int clearAxisError();
    int enableExtAxis();
    int followAnotherAxis(const std::string &target_name, double phase, double err);
    AxisModeType getAxisModeType();
    int getErrorCode();
    double getExtAxisAcceleration();
    double getExtAxisBusCurrent();
    double getExtAxisBusVoltage();
    double getExtAxisCurrent();
    double getExtAxisMaxAcceleration();
    double getExtAxisMaxPosition();
    double getExtAxisMaxVelocity();
    std::vector<double> getExtAxisMountingPose();
    std::vector<double> getExtAxisPose();
    double getExtAxisPosition();
    double getExtAxisTemperature();
    int getExtAxisType();
    double getExtAxisVelocity();
    double getExtMinPosition();
    int moveExtJoint(double pos, double v, double a, double duration);
    int poweroffExtAxis();
    int poweronExtAxis();
    int setExtAxisMountingPose(const std::vector<double> &pose);
    int speedExtJoint(double v, double a, double duration);
    int stopExtJoint(double a);
    int stopFollowAnotherAxis();

protected:
    jsonrpc_client::AxisInterfaceImpl *d_;
};

}  // namespace common_interface
}  // namespace kovo
