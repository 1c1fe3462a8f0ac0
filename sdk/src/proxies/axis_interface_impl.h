/*
 * Declares the axis object and the record that carries its remote calls. The axis name, the client
 * and the mock flag are given once, at construction, so the calls below take no name for the axis
 * they act on. Two getters return further interface objects through shared pointers, while the
 * other methods return plain values.
 */
#pragma once

#include <memory>
#include <string>

#include "proxies/record.h"
#include "zorv_sdk/interface/axis_interface.h"
#include "zorv_sdk/interface/sync_move.h"
#include "zorv_sdk/interface/trace.h"

namespace kovo {
namespace jsonrpc_client {

/// Record behind one AxisInterface object: one proxy per remote operation, each
/// defined by a row in axis_interface_impl.cpp.
class AxisInterfaceImpl : public NamedRecord
{
public:
    AxisInterfaceImpl(const std::string &name, const ClientRef &client, bool mock);

    // Returned by value as a shared_ptr, so a caller's copy shares ownership of the object.
    std::shared_ptr<common_interface::SyncMove> getSyncMove();
    std::shared_ptr<common_interface::Trace> getTrace();

    int clearAxisError();
    int enableExtAxis();
    // The name here is that of the other axis.
    int followAnotherAxis(const std::string &target_name, double phase, double err);
    common_interface::AxisModeType getAxisModeType();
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
    // Unlike moveExtJoint there is no position, so the first argument is v.
    int speedExtJoint(double v, double a, double duration);
    int stopExtJoint(double a);
    int stopFollowAnotherAxis();

private:
    std::shared_ptr<common_interface::SyncMove> syncMove_;
    std::shared_ptr<common_interface::Trace> trace_;
};

/// The AxisInterface object that the library hands out: owns its record.
class AxisInterface1 : public common_interface::AxisInterface
{
public:
    AxisInterface1(const std::string &name, const ClientRef &client, bool mock);
    // Virtual through the base, so deleting by an AxisInterface pointer runs this destructor.
    ~AxisInterface1() override;

    /// The record, owned by this object.
    AxisInterfaceImpl *getImpl();
};

}  // namespace jsonrpc_client
}  // namespace kovo
