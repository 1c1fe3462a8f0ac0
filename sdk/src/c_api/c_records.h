#pragma once

// Converters between the C records of rpc_c.h and the interface's records,
// tuples and maps, and the output rules that write them.

#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "c_api/c_convert.h"
#include "zorv_sdk/c_api/rpc_c.h"
#include "zorv_sdk/common/records.h"

namespace kovo {
namespace c_api {

using Vector = std::vector<double>;
using KinematicsMap = std::unordered_map<std::string, std::vector<double>>;

// Answers -> C. Every copy takes at most what the answer holds; the rest of
// a record stays zero.
DynamicModelC dynamicModelToC(const std::tuple<Vector, Vector, Vector> &value);
PayloadC payloadToC(const std::tuple<double, Vector, Vector, Vector> &value);
TcpForceCalibrationC tcpForceCalibrationToC(const std::tuple<Vector, Vector, double, Vector> &value);
TcpForceCalibrationC tcpForceCalibrationToC(const std::tuple<Vector, Vector, double, Vector, double> &value);
/// A new record (malloc); std::invalid_argument "Invalid key or value size in
/// the map." for an entry that is not one of the five rows with six values
/// (nothing is then kept).
KinematicsParamC *kinematicsParamToC(const KinematicsMap &map);
KinematicsParamC *kinematicsCompensateToC(const KinematicsMap &map);
/// The name of a (name, pose) answer in a new allocation (malloc).
char *workObjectNameToC(const std::tuple<std::string, Vector> &value);
/// The number of a (text, number) answer.
double progressToC(const std::tuple<std::string, double> &value);

// C -> records. The pointers are required.
common_interface::CircleParameters circleParametersFromC(const CircleParametersC *c);
common_interface::SpiralParameters spiralParametersFromC(const SpiralParametersC *c);
common_interface::Enveloping envelopingFromC(const EnvelopingC *c);
common_interface::TrajConfig trajConfigFromC(const TrajConfigC *c);
common_interface::RobotSafetyParameterRange safetyParametersFromC(const SafetyParametersC *c);

/// Either calibration answer into a TcpForceCalibrationC.
struct TcpForceCalibration
{
    using CType = TcpForceCalibrationC;
    static bool accepts() { return true; }
    template <class V>
    static CType write(const V &value)
    {
        return tcpForceCalibrationToC(value);
    }
};

/// A plan context (tid, line, comment) into a PlanContextC.
struct PlanContext
{
    using CType = int;
    static bool accepts(PlanContextC *out) { return out != nullptr; }
    static int write(const std::tuple<int, int, std::string> &value, PlanContextC *out);
};

/// An execution status into 200 bytes (two texts of 100), or 204 with its int.
struct ExecutionStatus
{
    using CType = int;
    static bool accepts(char *out) { return out != nullptr; }
    static int write(const std::tuple<std::string, std::string> &value, char *out);
    static int write(const std::tuple<std::string, std::string, int> &value, char *out);
};

}  // namespace c_api
}  // namespace kovo
