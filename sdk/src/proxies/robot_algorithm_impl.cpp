// Remote operations of RobotAlgorithm, one ZORV_PROXY row each (see rows_begin.h).

#include "proxies/robot_algorithm_impl.h"

// Defines the bodies of the robot algorithm proxies, such as kinematics, dynamics, calibration,
// path sampling and payload identification, none of which is computed here. Each row supplies a
// result type, an operation name, a parameter list and the key and argument pairs, and the row
// macro turns them into a method that runs through Record::call. The class the rows belong to is
// chosen by ZORV_ROWS_OF, which therefore has to be defined before rows_begin.h is included, and
// the rows must stay between that include and rows_end.h.
#define ZORV_ROWS_OF RobotAlgorithm
#include "proxies/rows_begin.h"

// A result type with a comma, such as a tuple, stands in parentheses, or the preprocessor would
// split it into two macro arguments; int and nested vectors need none. After the parameter list
// come pairs of key and argument, and a row with () has no pairs. For a robot named "arm",
// forwardKinematics sends "arm.<class>.forwardKinematics" with the one parameter "q". Keys are
// part of the remote protocol: traj_config goes out as "TrajConfig", so renaming a C++ parameter
// must leave its key alone. The types must match the header's declaration, or the definition does
// not compile.
ZORV_PROXY((std::tuple<std::vector<double>, int>), calcJacobian, (const std::vector<double> &q, bool base_or_end), "q", q, "base_or_end", base_or_end)
ZORV_PROXY((std::tuple<std::vector<std::vector<double>>, int>), calibVibrationParams, (const std::vector<std::vector<double>> &q, const std::vector<std::vector<double>> &qd, const std::vector<std::vector<double>> &target_q, const std::vector<std::vector<double>> &target_qd, const std::vector<std::vector<double>> &target_qdd, const std::vector<double> &tool_offset), "q", q, "qd", qd, "target_q", target_q, "target_qd", target_qd, "target_qdd", target_qdd, "tool_offset", tool_offset)
ZORV_PROXY((std::tuple<std::vector<std::vector<double>>, int>), calibVibrationParams1, (const std::string &record_cache_name, const std::vector<double> &tool_offset), "record_cache_name", record_cache_name, "tool_offset", tool_offset)
ZORV_PROXY((std::tuple<std::vector<double>, int>), calibWorkpieceCoordinatePara, (const std::vector<std::vector<double>> &q, int type), "q", q, "type", type)
ZORV_PROXY((std::tuple<std::vector<double>, std::vector<double>, double, std::vector<double>>), calibrateTcpForceSensor, (const std::vector<std::vector<double>> &forces, const std::vector<std::vector<double>> &poses), "forces", forces, "poses", poses)
ZORV_PROXY((std::tuple<std::vector<double>, std::vector<double>, double, std::vector<double>, double>), calibrateTcpForceSensor2, (const std::vector<std::vector<double>> &forces, const std::vector<std::vector<double>> &poses), "forces", forces, "poses", poses)
ZORV_PROXY((std::tuple<std::vector<double>, int>), calibrateTcpForceSensor3, (const std::vector<std::vector<double>> &forces, const std::vector<std::vector<double>> &poses, const double &mass, const std::vector<double> &cog), "forces", forces, "poses", poses, "mass", mass, "cog", cog)
ZORV_PROXY((std::tuple<std::vector<double>, int>), forwardDynamics, (const std::vector<double> &q, const std::vector<double> &torqs), "q", q, "torqs", torqs)
ZORV_PROXY((std::tuple<std::vector<double>, int>), forwardDynamics1, (const std::vector<double> &q, const std::vector<double> &torqs, const std::vector<double> &tcp_offset), "q", q, "torqs", torqs, "tcp_offset", tcp_offset)
ZORV_PROXY((std::tuple<std::vector<double>, int>), forwardKinematics, (const std::vector<double> &q), "q", q)
ZORV_PROXY((std::tuple<std::vector<double>, int>), forwardKinematics1, (const std::vector<double> &q, const std::vector<double> &tcp_offset), "q", q, "tcp_offset", tcp_offset)
ZORV_PROXY((std::tuple<std::vector<std::vector<double>>, int>), forwardKinematicsAll, (const std::vector<double> &q), "q", q)
ZORV_PROXY((std::tuple<std::vector<double>, int>), forwardToolKinematics, (const std::vector<double> &q), "q", q)
ZORV_PROXY(bool, frictionModelIdentify, (const std::vector<std::vector<double>> &q, const std::vector<std::vector<double>> &qd, const std::vector<std::vector<double>> &qdd, const std::vector<std::vector<double>> &temp), "q", q, "qd", qd, "qdd", qdd, "temp", temp)
ZORV_PROXY(int, generatePayloadIdentifyTraj, (const std::string &name, const TrajConfig &traj_config), "name", name, "TrajConfig", traj_config)
ZORV_PROXY((std::tuple<double, std::vector<double>, std::vector<double>, std::vector<double>>), getPayloadIdentifyResult, ())
ZORV_PROXY((std::tuple<std::vector<double>, int>), inverseKinematics, (const std::vector<double> &qnear, const std::vector<double> &pose), "qnear", qnear, "pose", pose)
ZORV_PROXY((std::tuple<std::vector<double>, int>), inverseKinematics1, (const std::vector<double> &qnear, const std::vector<double> &pose, const std::vector<double> &tcp_offset), "qnear", qnear, "pose", pose, "tcp_offset", tcp_offset)
ZORV_PROXY((std::tuple<std::vector<std::vector<double>>, int>), inverseKinematicsAll, (const std::vector<double> &pose), "pose", pose)
ZORV_PROXY((std::tuple<std::vector<std::vector<double>>, int>), inverseKinematicsAll1, (const std::vector<double> &pose, const std::vector<double> &tcp_offset), "pose", pose, "tcp_offset", tcp_offset)
ZORV_PROXY((std::tuple<std::vector<double>, int>), inverseToolKinematics, (const std::vector<double> &qnear, const std::vector<double> &pose), "qnear", qnear, "pose", pose)
ZORV_PROXY((std::tuple<std::vector<std::vector<double>>, int>), inverseToolKinematicsAll, (const std::vector<double> &pose), "pose", pose)
ZORV_PROXY(int, needVibrationRecalib, (const VibrationRecalibrationParameter &param1, const VibrationRecalibrationParameter &param2, double threshold), "param1", param1, "param2", param2, "threshold", threshold)
ZORV_PROXY(std::vector<std::vector<double>>, pathBlend3Points, (int type, const std::vector<double> &q_start, const std::vector<double> &q_via, const std::vector<double> &q_to, double r, double d), "type", type, "q_start", q_start, "q_via", q_via, "q_to", q_to, "r", r, "d", d)
ZORV_PROXY(std::vector<std::vector<double>>, pathMoveS, (const std::vector<std::vector<double>> &qs, double d), "qs", qs, "d", d)
ZORV_PROXY(std::vector<std::vector<double>>, pathMovej, (const std::vector<double> &q1, double r1, const std::vector<double> &q2, double r2, double d), "q1", q1, "r1", r1, "q2", q2, "r2", r2, "d", d)
ZORV_PROXY(int, payloadCalculateFinished, ())
ZORV_PROXY(int, payloadIdentify, (const std::string &data_no_payload, const std::string &data_with_payload), "data_no_payload", data_no_payload, "data_with_payload", data_with_payload)
ZORV_PROXY(int, payloadIdentify1, (const std::string &file_name), "file_name", file_name)
ZORV_PROXY(int, payloadIdentifyTrajGenFinished, ())
ZORV_PROXY(int, validatePath, (int type, const std::vector<double> &start, double r1, const std::vector<double> &end, double r2, double d), "type", type, "start", start, "r1", r1, "end", end, "r2", r2, "d", d)

#include "proxies/rows_end.h"
