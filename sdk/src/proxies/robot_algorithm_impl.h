/*
 * Lets client code ask a robot's controller for kinematics, dynamics, calibration, path and
 * payload results as if they were local functions. A call on RobotAlgorithmImpl packs its
 * arguments by name, sends them under the robot's own method prefix and waits for a typed answer,
 * so it costs a round trip on the link. No result is stored between calls, and the record's state
 * is just the client reference, mock flag and prefix set at construction. RobotAlgorithm1 is the
 * user's handle and owns that record.
 */
#pragma once

#include <memory>
#include <string>

#include "proxies/record.h"
#include "zorv_sdk/interface/robot_algorithm.h"

namespace kovo {
namespace jsonrpc_client {

/// Record behind one RobotAlgorithm object: one proxy per remote operation, each
/// defined by a row in robot_algorithm_impl.cpp.
class RobotAlgorithmImpl : public NamedRecord
{
public:
    // The name becomes the first part of the remote method names, so records for two robots can
    // share one client and still reach different robots.
    RobotAlgorithmImpl(const std::string &name, const ClientRef &client, bool mock);

    // A Jacobian is a matrix, yet the tuple carries it as one flat vector, so picking out an entry
    // takes the row length and the storage order.
    std::tuple<std::vector<double>, int> calcJacobian(const std::vector<double> &q, bool base_or_end);
    // The proxy pattern has no step that compares the lengths of these lists; the caller has to
    // keep the sample series matched.
    std::tuple<std::vector<std::vector<double>>, int> calibVibrationParams(const std::vector<std::vector<double>> &q, const std::vector<std::vector<double>> &qd, const std::vector<std::vector<double>> &target_q, const std::vector<std::vector<double>> &target_qd, const std::vector<std::vector<double>> &target_qdd, const std::vector<double> &tool_offset);
    // Sends the name of a record cache instead of the samples, so the request stays small. The
    // trailing 1 is part of the remote name, which is built from the operation name alone and
    // could not tell overloads apart.
    std::tuple<std::vector<std::vector<double>>, int> calibVibrationParams1(const std::string &record_cache_name, const std::vector<double> &tool_offset);
    std::tuple<std::vector<double>, int> calibWorkpieceCoordinatePara(const std::vector<std::vector<double>> &q, int type);
    std::tuple<std::vector<double>, std::vector<double>, double, std::vector<double>> calibrateTcpForceSensor(const std::vector<std::vector<double>> &forces, const std::vector<std::vector<double>> &poses);
    // The first four tuple elements have the same types as in calibrateTcpForceSensor; one more
    // double follows, at index 4.
    std::tuple<std::vector<double>, std::vector<double>, double, std::vector<double>, double> calibrateTcpForceSensor2(const std::vector<std::vector<double>> &forces, const std::vector<std::vector<double>> &poses);
    // Taking mass by reference is fine for the parameter list, which keeps only addresses until
    // the call has been sent; the caller's value must outlive the call.
    std::tuple<std::vector<double>, int> calibrateTcpForceSensor3(const std::vector<std::vector<double>> &forces, const std::vector<std::vector<double>> &poses, const double &mass, const std::vector<double> &cog);
    std::tuple<std::vector<double>, int> forwardDynamics(const std::vector<double> &q, const std::vector<double> &torqs);
    std::tuple<std::vector<double>, int> forwardDynamics1(const std::vector<double> &q, const std::vector<double> &torqs, const std::vector<double> &tcp_offset);
    std::tuple<std::vector<double>, int> forwardKinematics(const std::vector<double> &q);
    std::tuple<std::vector<double>, int> forwardKinematics1(const std::vector<double> &q, const std::vector<double> &tcp_offset);
    std::tuple<std::vector<std::vector<double>>, int> forwardKinematicsAll(const std::vector<double> &q);
    std::tuple<std::vector<double>, int> forwardToolKinematics(const std::vector<double> &q);
    bool frictionModelIdentify(const std::vector<std::vector<double>> &q, const std::vector<std::vector<double>> &qd, const std::vector<std::vector<double>> &qdd, const std::vector<std::vector<double>> &temp);
    int generatePayloadIdentifyTraj(const std::string &name, const common_interface::TrajConfig &traj_config);
    std::tuple<double, std::vector<double>, std::vector<double>, std::vector<double>> getPayloadIdentifyResult();
    // Both arguments are plain vectors of double, so a swapped qnear and pose compile; the joint
    // guess comes first, then the pose.
    std::tuple<std::vector<double>, int> inverseKinematics(const std::vector<double> &qnear, const std::vector<double> &pose);
    std::tuple<std::vector<double>, int> inverseKinematics1(const std::vector<double> &qnear, const std::vector<double> &pose, const std::vector<double> &tcp_offset);
    std::tuple<std::vector<std::vector<double>>, int> inverseKinematicsAll(const std::vector<double> &pose);
    std::tuple<std::vector<std::vector<double>>, int> inverseKinematicsAll1(const std::vector<double> &pose, const std::vector<double> &tcp_offset);
    std::tuple<std::vector<double>, int> inverseToolKinematics(const std::vector<double> &qnear, const std::vector<double> &pose);
    std::tuple<std::vector<std::vector<double>>, int> inverseToolKinematicsAll(const std::vector<double> &pose);
    int needVibrationRecalib(const common_interface::VibrationRecalibrationParameter &param1, const common_interface::VibrationRecalibrationParameter &param2, double threshold);
    // The path methods return bare points with no int beside them, unlike the kinematics methods.
    std::vector<std::vector<double>> pathBlend3Points(int type, const std::vector<double> &q_start, const std::vector<double> &q_via, const std::vector<double> &q_to, double r, double d);
    std::vector<std::vector<double>> pathMoveS(const std::vector<std::vector<double>> &qs, double d);
    std::vector<std::vector<double>> pathMovej(const std::vector<double> &q1, double r1, const std::vector<double> &q2, double r2, double d);
    int payloadCalculateFinished();
    int payloadIdentify(const std::string &data_no_payload, const std::string &data_with_payload);
    int payloadIdentify1(const std::string &file_name);
    int payloadIdentifyTrajGenFinished();
    // Start, r1, end, r2 and d follow the same order as q1, r1, q2, r2 and d in pathMovej.
    int validatePath(int type, const std::vector<double> &start, double r1, const std::vector<double> &end, double r2, double d);
};

/// The RobotAlgorithm object that the library hands out: owns its record.
class RobotAlgorithm1 : public common_interface::RobotAlgorithm
{
public:
    // The name, client and mock flag are fixed here; working with another robot takes another
    // object.
    RobotAlgorithm1(const std::string &name, const ClientRef &client, bool mock);
    ~RobotAlgorithm1() override;
};

}  // namespace jsonrpc_client
}  // namespace kovo
