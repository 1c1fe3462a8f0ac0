/*
 * Declares the force control object and its record, whose methods cover the dynamic model, sensor
 * limits, conditions, supervision, soft float and speed changes. The name, client and mock flag
 * come in through the constructor, so no method takes a name. Vectors are passed by const
 * reference and results come back by value, which leaves a caller with its own copy.
 */
#pragma once

#include <memory>
#include <string>

#include "proxies/record.h"
#include "zorv_sdk/interface/force_control.h"

namespace kovo {
namespace jsonrpc_client {

/// Record behind one ForceControl object: one proxy per remote operation, each
/// defined by a row in force_control_impl.cpp.
class ForceControlImpl : public NamedRecord
{
public:
    ForceControlImpl(const std::string &name, const ClientRef &client, bool mock);

    // Takes the same three vectors as setDynamicModel1, in the same order, but returns three
    // vectors where that method returns an int. Read them by position with std::get or structured
    // bindings, since all three have one type and a mix-up still compiles.
    std::tuple<std::vector<double>, std::vector<double>, std::vector<double>> fcCalDynamicModel(const std::vector<double> &env_stiff, const std::vector<double> &damp_scale, const std::vector<double> &stiff_scale);
    int fcDisable();
    int fcEnable();
    int fcSetSensorLimits(const std::vector<double> &limits);
    int fcSetSensorThresholds(const std::vector<double> &thresholds);
    std::vector<double> getActualJointPositionsHistory(int steps);
    std::tuple<std::vector<double>, std::vector<double>, std::vector<double>> getDynamicModel();
    std::vector<double> getFcSensorLimits();
    std::vector<double> getFcSensorThresholds();
    bool isCondFullfiled();
    bool isFcEnabled();
    bool isSoftFloatEnabled();
    int resetDamping();
    int resetLpFilter();
    int setCondActive();
    int setCondAdvanced(const std::string &type, const std::vector<double> &args, double timeout);
    int setCondCylinder(const std::vector<double> &axis, double radius, bool outside, double timeout);
    int setCondDistance(double distance, double timeout);
    // min and max have the same type, so swapping them compiles without a warning. The same holds
    // for setCondTcpSpeed and setSupvForce.
    int setCondForce(const std::vector<double> &min, const std::vector<double> &max, bool outside, double timeout);
    int setCondOrient(const std::vector<double> &frame, double max_angle, double max_rot, bool outside, double timeout);
    int setCondPlane(const std::vector<double> &plane, double timeout);
    int setCondSphere(const std::vector<double> &center, double radius, bool outside, double timeout);
    int setCondTcpSpeed(const std::vector<double> &min, const std::vector<double> &max, bool outside, double timeout);
    int setDamping(const std::vector<double> &damping, double ramp_time);
    // Takes three vectors, the same number and type that getDynamicModel returns in its tuple.
    int setDynamicModel(const std::vector<double> &m, const std::vector<double> &d, const std::vector<double> &k);
    int setDynamicModel1(const std::vector<double> &env_stiff, const std::vector<double> &damp_scale, const std::vector<double> &stiff_scale);
    int setDynamicModelContact(const std::vector<double> &env_stiff, const std::vector<double> &damp_scale, const std::vector<double> &stiff_scale);
    // No env_stiff here or in setDynamicModelSearch, so damp_scale is the first argument, whereas
    // in setDynamicModelContact it is the second.
    int setDynamicModelInsert(const std::vector<double> &damp_scale, const std::vector<double> &stiff_scale);
    int setDynamicModelSearch(const std::vector<double> &damp_scale, const std::vector<double> &stiff_scale);
    int setLpFilter(const std::vector<double> &cutoff_freq);
    // select is a std::vector<bool>, a packed type whose elements are not addressable as bool. The
    // four vectors after it share one type, so only their order tells them apart.
    int setSoftFloatParams(bool joint_space, const std::vector<bool> &select, const std::vector<double> &stiff_percent, const std::vector<double> &stiff_damp_ratio, const std::vector<double> &force_threshold, const std::vector<double> &force_limit);
    int setSupvForce(const std::vector<double> &min, const std::vector<double> &max);
    int setSupvOrient(const std::vector<double> &frame, double max_angle, double max_rot, bool outside);
    int setSupvPosBox(const std::vector<double> &frame, const std::vector<double> &box);
    int setSupvPosCylinder(const std::vector<double> &frame, const std::vector<double> &cylinder);
    int setSupvPosSphere(const std::vector<double> &frame, const std::vector<double> &sphere);
    // This and setSupvTcpSpeed take a timeout, which the force, orientation and position
    // supervision setters do not.
    int setSupvReoriSpeed(const std::vector<double> &speed_limit, bool outside, double timeout);
    int setSupvTcpSpeed(const std::vector<double> &speed_limit, bool outside, double timeout);
    int setTargetForce(const std::vector<double> &feature, const std::vector<bool> &compliance, const std::vector<double> &wrench, const std::vector<double> &limits, common_interface::TaskFrameType type);
    int softFloatDisable();
    int softFloatEnable();
    int speedChangeDisable();
    int speedChangeEnable(double ref_force);
    int speedChangeTune(int speed_levels, double speed_ratio_min);
    int toolContact(const std::vector<bool> &direction);
};

/// The ForceControl object that the library hands out: owns its record.
class ForceControl1 : public common_interface::ForceControl
{
public:
    ForceControl1(const std::string &name, const ClientRef &client, bool mock);
    ~ForceControl1() override;
};

}  // namespace jsonrpc_client
}  // namespace kovo
