// Remote operations of Math, one ZORV_PROXY row each (see rows_begin.h).

#include "proxies/math_impl.h"

// Turns a table of signatures into the proxy methods that MathImpl declares; no geometry is
// computed here. This macro tells the rows which class they belong to, so it has to be defined
// before the first row expands. Each row gives the result type, the operation, its parenthesised
// parameter list, and then a quoted key before each argument. The keys are the names under which
// the arguments are sent, so changing one changes the request, while the C++ name beside it is
// local.
#define ZORV_ROWS_OF Math
#include "proxies/rows_begin.h"

// The result type has its own parentheses because the preprocessor splits macro arguments at
// commas outside parentheses: bare, std::tuple<std::vector<double>, int> would arrive as two
// arguments and shift the rest. Comma-free types need none. A row's signature must match
// math_impl.h, its result type needs a ZORV_RESULT_TYPE line in record.cpp, and its parameter
// types need ZORV_PARAM_TYPE lines in param_writers.cpp; without those instantiations the program
// does not link.
ZORV_PROXY((std::tuple<std::vector<double>, int>), calculateCircleFourthPoint, (const std::vector<double> &p1, const std::vector<double> &p2, const std::vector<double> &p3, int mode), "p1", p1, "p2", p2, "p3", p3, "mode", mode)
ZORV_PROXY((std::tuple<std::vector<double>, int>), calibrateCoordinate, (const std::vector<std::vector<double>> &poses, int type), "poses", poses, "type", type)
ZORV_PROXY(std::vector<double>, deltaPoseAdd, (const std::vector<double> &pose_a_in_b, const std::vector<double> &v_in_b), "pose_a_in_b", pose_a_in_b, "v_in_b", v_in_b)
ZORV_PROXY(std::vector<double>, deltaPoseTrans, (const std::vector<double> &pose_a_in_b, const std::vector<double> &ft_in_a), "pose_a_in_b", pose_a_in_b, "ft_in_a", ft_in_a)
ZORV_PROXY(std::vector<double>, forceTrans, (const std::vector<double> &pose_a_in_b, const std::vector<double> &force_in_a), "pose_a_in_b", pose_a_in_b, "force_in_a", force_in_a)
ZORV_PROXY(std::vector<double>, getDeltaPoseBySensorDistance, (const std::vector<double> &distances, double position, double radius, double track_scale), "distances", distances, "position", position, "radius", radius, "track_scale", track_scale)
ZORV_PROXY(std::vector<double>, interpolatePose, (const std::vector<double> &p1, const std::vector<double> &p2, double alpha), "p1", p1, "p2", p2, "alpha", alpha)
ZORV_PROXY(std::vector<double>, poseAdd, (const std::vector<double> &p1, const std::vector<double> &p2), "p1", p1, "p2", p2)
ZORV_PROXY(double, poseAngleDistance, (const std::vector<double> &p1, const std::vector<double> &p2), "p1", p1, "p2", p2)
ZORV_PROXY(double, poseDistance, (const std::vector<double> &p1, const std::vector<double> &p2), "p1", p1, "p2", p2)
ZORV_PROXY(bool, poseEqual, (const std::vector<double> &p1, const std::vector<double> &p2, double eps), "p1", p1, "p2", p2, "eps", eps)
ZORV_PROXY(std::vector<double>, poseInverse, (const std::vector<double> &pose), "pose", pose)
ZORV_PROXY(std::vector<double>, poseRotation, (const std::vector<double> &pose, const std::vector<double> &rotv), "pose", pose, "rotv", rotv)
ZORV_PROXY(std::vector<double>, poseSub, (const std::vector<double> &p1, const std::vector<double> &p2), "p1", p1, "p2", p2)
ZORV_PROXY(std::vector<double>, poseTrans, (const std::vector<double> &pose_from, const std::vector<double> &pose_from_to), "pose_from", pose_from, "pose_from_to", pose_from_to)
ZORV_PROXY(std::vector<double>, poseTransInv, (const std::vector<double> &pose_from, const std::vector<double> &pose_to_from), "pose_from", pose_from, "pose_to_from", pose_to_from)
ZORV_PROXY(std::vector<double>, quaternionToRpy, (const std::vector<double> &quant), "quant", quant)
ZORV_PROXY(std::vector<double>, rpyToQuaternion, (const std::vector<double> &rpy), "rpy", rpy)
ZORV_PROXY((std::tuple<std::vector<double>, int>), tcpOffsetIdentify, (const std::vector<std::vector<double>> &poses), "poses", poses)
ZORV_PROXY(std::vector<double>, transferRefFrame, (const std::vector<double> &F_b_a_old, const std::array<double, 3> &V_in_a, int type), "F_b_a_old", F_b_a_old, "V_in_a", V_in_a, "type", type)

#include "proxies/rows_end.h"
