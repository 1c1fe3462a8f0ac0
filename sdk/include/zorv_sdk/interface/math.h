#pragma once

#include "zorv_sdk/interface/types.h"

namespace kovo {
namespace jsonrpc_client {
class MathImpl;
}  // namespace jsonrpc_client

namespace common_interface {

/// Pose, rotation and frame arithmetic computed by the controller.
///
/// Handed out by ZorvApi::getMath as a shared object, usable while its
/// RpcClient lives. Every operation is one remote call named
/// "Math.<operation>", with the arguments as named parameters. A failed call
/// throws ZorvException; in exception-free mode it returns the mock value of
/// its result type and leaves the code in RpcClient::errorCode. A copy shares
/// the record of its source and never owns it.
class ZORV_SDK_EXPORT Math
{
public:
    Math();
    Math(const Math &other);
    Math &operator=(const Math &other);
    virtual ~Math();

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
    std::vector<double> transferRefFrame(const std::vector<double> &F_b_a_old, const std::array<double, 3> &V_in_a, int type);

protected:
    jsonrpc_client::MathImpl *d_;
};

}  // namespace common_interface
}  // namespace kovo
