/*
 * Declares the client side of the Math interface in two layers: a record that knows the
 * connection, the mock flag and the method prefix, and an outer object that creates the record and
 * deletes it again. Operations rest on Record::call, which returns a default value in mock mode
 * and otherwise sends the named arguments to the controller. The results come back by value, so
 * they stay usable after the object is gone.
 */
#pragma once

#include <memory>
#include <string>

#include "proxies/record.h"
#include "zorv_sdk/interface/math.h"

namespace kovo {
namespace jsonrpc_client {

/// Record behind one Math object: one proxy per remote operation, each
/// defined by a row in math_impl.cpp.
class MathImpl : public ControllerRecord
{
public:
    // ControllerRecord turns the class name into the prefix "Math.", so poseAdd is requested as
    // "Math.poseAdd" with no robot name in front.
    MathImpl(const ClientRef &client, bool mock);

    // In mock mode the result is six zeros paired with 0, whatever the arguments are.
    std::tuple<std::vector<double>, int> calculateCircleFourthPoint(const std::vector<double> &p1, const std::vector<double> &p2, const std::vector<double> &p3, int mode);
    std::tuple<std::vector<double>, int> calibrateCoordinate(const std::vector<std::vector<double>> &poses, int type);
    std::vector<double> deltaPoseAdd(const std::vector<double> &pose_a_in_b, const std::vector<double> &v_in_b);
    std::vector<double> deltaPoseTrans(const std::vector<double> &pose_a_in_b, const std::vector<double> &ft_in_a);
    std::vector<double> forceTrans(const std::vector<double> &pose_a_in_b, const std::vector<double> &force_in_a);
    std::vector<double> getDeltaPoseBySensorDistance(const std::vector<double> &distances, double position, double radius, double track_scale);
    std::vector<double> interpolatePose(const std::vector<double> &p1, const std::vector<double> &p2, double alpha);
    std::vector<double> poseAdd(const std::vector<double> &p1, const std::vector<double> &p2);
    double poseAngleDistance(const std::vector<double> &p1, const std::vector<double> &p2);
    double poseDistance(const std::vector<double> &p1, const std::vector<double> &p2);
    bool poseEqual(const std::vector<double> &p1, const std::vector<double> &p2, double eps);
    std::vector<double> poseInverse(const std::vector<double> &pose);
    std::vector<double> poseRotation(const std::vector<double> &pose, const std::vector<double> &rotv);
    std::vector<double> poseSub(const std::vector<double> &p1, const std::vector<double> &p2);
    std::vector<double> poseTrans(const std::vector<double> &pose_from, const std::vector<double> &pose_from_to);
    std::vector<double> poseTransInv(const std::vector<double> &pose_from, const std::vector<double> &pose_to_from);
    std::vector<double> quaternionToRpy(const std::vector<double> &quant);
    std::vector<double> rpyToQuaternion(const std::vector<double> &rpy);
    std::tuple<std::vector<double>, int> tcpOffsetIdentify(const std::vector<std::vector<double>> &poses);
    // std::array fixes V_in_a at three elements at compile time, and it is a different type from
    // std::vector<double>, with its own instantiation in param_writers.cpp.
    std::vector<double> transferRefFrame(const std::vector<double> &F_b_a_old, const std::array<double, 3> &V_in_a, int type);
};

/// The Math object that the library hands out: owns its record.
class Math1 : public common_interface::Math
{
public:
    // Allocates a MathImpl and keeps it in d_, which this class inherits from the interface class.
    Math1(const ClientRef &client, bool mock);
    // Deletes the record, so a pointer to it must not be used after this object ends.
    ~Math1() override;
};

}  // namespace jsonrpc_client
}  // namespace kovo
