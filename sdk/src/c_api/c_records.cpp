/*
 * Converts between the interface's C++ values and C records whose layouts are pinned at compile
 * time. Results that fit a record return by value, zeroed first and then filled; kinematics tables
 * and work object names go to the C heap and belong to the caller, who frees them. In the other
 * direction a record pointer is checked for null and its contents are copied, so the result keeps
 * no pointer into the caller's memory. Errors leave as exceptions, which must be caught before
 * they reach a C caller.
 */
#include "c_api/c_records.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace kovo {
namespace c_api {

// The C records are part of the library's interface: their layouts are fixed.
static_assert(sizeof(RobotMsgC) == 136 && offsetof(RobotMsgC, source) == 16 && offsetof(RobotMsgC, args) == 120,
              "RobotMsgC layout");
static_assert(sizeof(DynamicModelC) == 144 && offsetof(DynamicModelC, d) == 48 && offsetof(DynamicModelC, k) == 96,
              "DynamicModelC layout");
// The offsets match the copies in payloadToC(): m takes 8 bytes, cog and aom 24 each and inertia
// 48, which ends at 104.
static_assert(sizeof(PayloadC) == 104 && offsetof(PayloadC, cog) == 8 && offsetof(PayloadC, aom) == 32 &&
                  offsetof(PayloadC, inertia) == 56,
              "PayloadC layout");
static_assert(sizeof(TcpForceCalibrationC) == 128 && offsetof(TcpForceCalibrationC, com) == 48 &&
                  offsetof(TcpForceCalibrationC, mass) == 72 && offsetof(TcpForceCalibrationC, sensor_pose) == 80,
              "TcpForceCalibrationC layout");
static_assert(sizeof(KinematicsParamC) == 240 && offsetof(KinematicsParamC, beta) == 48 &&
                  offsetof(KinematicsParamC, d) == 96 && offsetof(KinematicsParamC, a) == 144 &&
                  offsetof(KinematicsParamC, alpha) == 192,
              "KinematicsParamC layout");
static_assert(sizeof(CircleParametersC) == 160 && offsetof(CircleParametersC, pose_to) == 48 &&
                  offsetof(CircleParametersC, a) == 96 && offsetof(CircleParametersC, direction) == 144 &&
                  offsetof(CircleParametersC, loop_times) == 152,
              "CircleParametersC layout");
static_assert(sizeof(SpiralParametersC) == 80 && offsetof(SpiralParametersC, plane) == 48 &&
                  offsetof(SpiralParametersC, angle) == 56 && offsetof(SpiralParametersC, helix) == 72,
              "SpiralParametersC layout");
static_assert(sizeof(EnvelopingC) == 160 && offsetof(EnvelopingC, ep_args) == 8 &&
                  offsetof(EnvelopingC, stl_path) == 56,
              "EnvelopingC layout");
// The first 8 bytes hold the envelopings pointer, and each run of seven doubles takes 56 bytes:
// 16, 72, 128, 184.
static_assert(sizeof(TrajConfigC) == 200 && offsetof(TrajConfigC, move_axis) == 8 &&
                  offsetof(TrajConfigC, init_joint) == 16 && offsetof(TrajConfigC, lower_joint_bound) == 72 &&
                  offsetof(TrajConfigC, upper_joint_bound) == 128 && offsetof(TrajConfigC, max_velocity) == 184 &&
                  offsetof(TrajConfigC, max_acceleration) == 192,
              "TrajConfigC layout");
// The joint arrays hold seven floats, 28 bytes each, which gives the steps 40, 68, 96, 124, 152;
// eight planes of 16 bytes run from 168 to 296.
static_assert(sizeof(SafetyLimitsC) == 328 && offsetof(SafetyLimitsC, reserved1) == 16 &&
                  offsetof(SafetyLimitsC, tcp_speed) == 24 && offsetof(SafetyLimitsC, qmin) == 40 &&
                  offsetof(SafetyLimitsC, qmax) == 68 && offsetof(SafetyLimitsC, qdmax) == 96 &&
                  offsetof(SafetyLimitsC, joint_torque) == 124 && offsetof(SafetyLimitsC, tool_orientation) == 152 &&
                  offsetof(SafetyLimitsC, tool_deviation) == 164 && offsetof(SafetyLimitsC, planes) == 168 &&
                  offsetof(SafetyLimitsC, restrict_elbow) == 296,
              "SafetyLimitsC layout");
// Two limit sets of 328 bytes run from 4 to 660, eight trigger planes of 20 bytes to 820, ten
// cubics of 40 to 1220 and three tools of 16 to 1268. A size change in SafetyLimitsC therefore
// moves every field after params.
static_assert(sizeof(SafetyParametersC) == 1384 && offsetof(SafetyParametersC, params) == 4 &&
                  offsetof(SafetyParametersC, trigger_planes) == 660 && offsetof(SafetyParametersC, cubic) == 820 &&
                  offsetof(SafetyParametersC, tools) == 1220 && offsetof(SafetyParametersC, tool_inclination) == 1268 &&
                  offsetof(SafetyParametersC, tool_azimuth) == 1272 &&
                  offsetof(SafetyParametersC, safety_home) == 1276 &&
                  offsetof(SafetyParametersC, safety_input_emergency_stop) == 1304 &&
                  offsetof(SafetyParametersC, allow_manual_high_speed) == 1380,
              "SafetyParametersC layout");
static_assert(sizeof(PlanContextC) == 108 && offsetof(PlanContextC, comment) == 8, "PlanContextC layout");

namespace {

// At most n values of from into to.
void copyInto(const Vector &from, double *to, size_t n)
{
    // A short answer leaves the rest of `to` as it was; the callers here pass zeroed records, so
    // missing values read as 0.
    std::copy_n(from.begin(), std::min(n, from.size()), to);
}

template <size_t N>
std::vector<float> floats(const float (&values)[N])
{
    return std::vector<float>(values, values + N);
}

template <size_t N, class T>
std::array<T, N> array(const T (&values)[N])
{
    std::array<T, N> result{};
    std::copy_n(values, N, result.begin());
    return result;
}

// Pairs with the calloc() in kinematicsToC(); delete must not be used on that memory.
struct Free
{
    void operator()(void *p) const { std::free(p); }
};

// One map into a new record, row i from the entry named names[i].
KinematicsParamC *kinematicsToC(const KinematicsMap &map, const char *const (&names)[5])
{
    // calloc() zeroes the record, so a name missing from the map leaves its row at 0 and an empty
    // map gives an all-zero record. The guard frees it if a later check throws.
    std::unique_ptr<KinematicsParamC, Free> record(static_cast<KinematicsParamC *>(std::calloc(1, sizeof(KinematicsParamC))));
    if (!record) {
        throw std::bad_alloc();
    }
    // Must stay in the same order as both name tables, because the position of a name is the row
    // it fills: "d" is names[2] and so lands in rows[2], which is record->d.
    double *rows[5] = {record->theta, record->beta, record->d, record->a, record->alpha};
    for (const auto &entry : map) {
        const auto name = std::find_if(std::begin(names), std::end(names),
                                       [&](const char *n) { return entry.first == n; });
        // One unknown name or a row without exactly six values rejects the whole map; nothing
        // partly filled gets out.
        if (name == std::end(names) || entry.second.size() != 6) {
            throw std::invalid_argument("Invalid key or value size in the map.");
        }
        std::copy_n(entry.second.begin(), 6, rows[name - std::begin(names)]);
    }
    return record.release();
}

}  // namespace

DynamicModelC dynamicModelToC(const std::tuple<Vector, Vector, Vector> &value)
{
    DynamicModelC c{};
    copyInto(std::get<0>(value), c.m, 6);
    copyInto(std::get<1>(value), c.d, 6);
    copyInto(std::get<2>(value), c.k, 6);
    return c;
}

PayloadC payloadToC(const std::tuple<double, Vector, Vector, Vector> &value)
{
    PayloadC c{};
    c.m = std::get<0>(value);
    copyInto(std::get<1>(value), c.cog, 3);
    copyInto(std::get<2>(value), c.aom, 3);
    copyInto(std::get<3>(value), c.inertia, 6);
    return c;
}

TcpForceCalibrationC tcpForceCalibrationToC(const std::tuple<Vector, Vector, double, Vector> &value)
{
    TcpForceCalibrationC c{};
    copyInto(std::get<0>(value), c.force_offset, 6);
    copyInto(std::get<1>(value), c.com, 3);
    c.mass = std::get<2>(value);
    copyInto(std::get<3>(value), c.sensor_pose, 6);
    return c;
}

// The record has no field for the fifth value, so it is dropped and the four-value overload does
// the rest.
TcpForceCalibrationC tcpForceCalibrationToC(const std::tuple<Vector, Vector, double, Vector, double> &value)
{
    return tcpForceCalibrationToC(
        std::make_tuple(std::get<0>(value), std::get<1>(value), std::get<2>(value), std::get<3>(value)));
}

KinematicsParamC *kinematicsParamToC(const KinematicsMap &map)
{
    static const char *const names[5] = {"theta", "beta", "d", "a", "alpha"};
    return kinematicsToC(map, names);
}

// Fills the same five rows as kinematicsParamToC(), but from keys that end in _comp; a plain
// "theta" is an unknown name here and throws.
KinematicsParamC *kinematicsCompensateToC(const KinematicsMap &map)
{
    static const char *const names[5] = {"theta_comp", "beta_comp", "d_comp", "a_comp", "alpha_comp"};
    return kinematicsToC(map, names);
}

char *workObjectNameToC(const std::tuple<std::string, Vector> &value)
{
    const std::string &name = std::get<0>(value);
    // The extra byte is for the NUL that c_str() supplies, so an empty name gives a one-byte empty
    // string, not null. The vector of the tuple is not handed on.
    auto *copy = static_cast<char *>(std::malloc(name.size() + 1));
    if (copy == nullptr) {
        throw std::bad_alloc();
    }
    std::memcpy(copy, name.c_str(), name.size() + 1);
    return copy;
}

double progressToC(const std::tuple<std::string, double> &value)
{
    return std::get<1>(value);
}

common_interface::CircleParameters circleParametersFromC(const CircleParametersC *c)
{
    // Has to come before any field is read. The poses are arrays inside the record, so the null
    // test in arrayToVector() cannot fail for them.
    required(c);
    common_interface::CircleParameters p;
    p.pose_via = arrayToVector(c->pose_via, 6);
    p.pose_to = arrayToVector(c->pose_to, 6);
    p.a = c->a;
    p.v = c->v;
    p.blend_radius = c->blend_radius;
    p.duration = c->duration;
    p.helix = c->helix;
    p.spiral = c->spiral;
    p.direction = c->direction;
    p.loop_times = c->loop_times;
    return p;
}

common_interface::SpiralParameters spiralParametersFromC(const SpiralParametersC *c)
{
    required(c);
    common_interface::SpiralParameters p;
    p.frame = arrayToVector(c->frame, 6);
    p.plane = c->plane;
    p.angle = c->angle;
    p.spiral = c->spiral;
    p.helix = c->helix;
    return p;
}

common_interface::Enveloping envelopingFromC(const EnvelopingC *c)
{
    required(c);
    common_interface::Enveloping e;
    e.shape = static_cast<common_interface::EnvelopingShape>(c->shape);
    // Any shape other than 1 or 2 leaves ep_args as constructed; the path is copied for every
    // shape.
    if (c->shape == 1) {  // Cube: six values and three zeros
        e.ep_args = arrayToVector(c->ep_args, 6);
        e.ep_args.resize(9, 0.0);
    } else if (c->shape == 2) {  // Column
        e.ep_args = arrayToVector(c->ep_args, 5);
    }
    // Never past the record, whether or not the text ends in it.
    e.stl_path.assign(c->stl_path, strnlen(c->stl_path, sizeof(c->stl_path)));
    return e;
}

common_interface::TrajConfig trajConfigFromC(const TrajConfigC *c)
{
    required(c);
    common_interface::TrajConfig t;
    // Exactly one enveloping is read through the record's pointer. A null pointer there throws
    // BadPointer and so refuses the whole configuration.
    t.envelopings.push_back(envelopingFromC(c->envelopings));
    t.move_axis = static_cast<common_interface::PayloadIdentifyMoveAxis>(c->move_axis);
    t.init_joint = arrayToVector(c->init_joint, 7);
    t.lower_joint_bound = arrayToVector(c->lower_joint_bound, 7);
    t.upper_joint_bound = arrayToVector(c->upper_joint_bound, 7);
    t.max_velocity = {c->max_velocity};
    t.max_acceleration = {c->max_acceleration};
    return t;
}

common_interface::RobotSafetyParameterRange safetyParametersFromC(const SafetyParametersC *c)
{
    required(c);
    common_interface::RobotSafetyParameterRange r;
    // Passed on as given; it is neither computed nor compared here.
    r.crc32 = c->crc32;
    // The literal loop bounds in this function (2, 8, 10 and 3) must not exceed the array lengths
    // on either side.
    for (size_t i = 0; i < 2; ++i) {
        const SafetyLimitsC &from = c->params[i];
        auto &to = r.params[i];
        to.power = from.power;
        to.momentum = from.momentum;
        to.stop_time = from.stop_time;
        to.stop_distance = from.stop_distance;
        to.unsent_1 = from.reserved1;
        to.unsent_2 = from.reserved2;
        to.tcp_speed = from.tcp_speed;
        to.elbow_speed = from.elbow_speed;
        to.tcp_force = from.tcp_force;
        to.elbow_force = from.elbow_force;
        to.qmin = floats(from.qmin);
        to.qmax = floats(from.qmax);
        to.qdmax = floats(from.qdmax);
        to.joint_torque = floats(from.joint_torque);
        to.tool_orientation = array(from.tool_orientation);
        to.tool_deviation = from.tool_deviation;
        for (size_t p = 0; p < 8; ++p) {
            // planes is two-dimensional, so planes[p] is itself an array and array() can deduce
            // its length.
            to.planes[p] = array(from.planes[p]);
        }
        to.restrict_elbow = array(from.restrict_elbow);
    }
    for (size_t i = 0; i < 8; ++i) {
        r.trigger_planes[i].plane = array(c->trigger_planes[i].plane);
        r.trigger_planes[i].restrict_elbow = c->trigger_planes[i].restrict_elbow;
    }
    for (size_t i = 0; i < 10; ++i) {
        r.cubic[i].orig = array(c->cubic[i].orig);
        r.cubic[i].size = array(c->cubic[i].size);
        r.cubic[i].restrict_elbow = c->cubic[i].restrict_elbow;
    }
    for (size_t i = 0; i < 3; ++i) {
        r.tools[i] = array(c->tools[i]);
    }
    r.tool_inclination = c->tool_inclination;
    r.tool_azimuth = c->tool_azimuth;
    r.safety_home = floats(c->safety_home);
    // From here on each field is copied to its namesake one by one; a field added to the record
    // stays out of the result until it gets a line of its own.
    r.safety_input_emergency_stop = c->safety_input_emergency_stop;
    r.safety_input_safeguard_stop = c->safety_input_safeguard_stop;
    r.safety_input_safeguard_reset = c->safety_input_safeguard_reset;
    r.safety_input_auto_safeguard_stop = c->safety_input_auto_safeguard_stop;
    r.safety_input_auto_safeguard_reset = c->safety_input_auto_safeguard_reset;
    r.safety_input_three_position_switch = c->safety_input_three_position_switch;
    r.safety_input_operational_mode = c->safety_input_operational_mode;
    r.safety_input_reduced_mode = c->safety_input_reduced_mode;
    r.safety_input_handguide = c->safety_input_handguide;
    r.safety_output_safe_home = c->safety_output_safe_home;
    r.safety_output_reduced_mode = c->safety_output_reduced_mode;
    r.safety_output_not_reduced_mode = c->safety_output_not_reduced_mode;
    r.safety_output_emergency_stop = c->safety_output_emergency_stop;
    r.safety_output_robot_moving = c->safety_output_robot_moving;
    r.safety_output_robot_steady = c->safety_output_robot_steady;
    r.safety_output_robot_not_stopping = c->safety_output_robot_not_stopping;
    r.safety_output_not_emergency_stop = c->safety_output_not_emergency_stop;
    r.safety_output_safetyguard_stop = c->safety_output_safetyguard_stop;
    r.tp_3pe_for_handguide = c->tp_3pe_for_handguide;
    r.allow_manual_high_speed = c->allow_manual_high_speed;
    return r;
}

int PlanContext::write(const std::tuple<int, int, std::string> &value, PlanContextC *out)
{
    out->tid = std::get<0>(value);
    out->lineno = std::get<1>(value);
    // Up to 99 bytes of text, then zeros to the end of the 100-byte field; a longer text is cut
    // and the result is still 0.
    textToField(std::get<2>(value), out->comment, sizeof(out->comment));
    return 0;
}

int ExecutionStatus::write(const std::tuple<std::string, std::string> &value, char *out)
{
    // out must have at least 200 bytes: the first text fills bytes 0 to 99, the second 100 to 199,
    // each cut to 99 bytes and padded with zeros.
    textToField(std::get<0>(value), out, 100);
    textToField(std::get<1>(value), out + 100, 100);
    return 0;
}

int ExecutionStatus::write(const std::tuple<std::string, std::string, int> &value, char *out)
{
    write(std::make_tuple(std::get<0>(value), std::get<1>(value)), out);
    const int32_t code = std::get<2>(value);
    // The code takes bytes 200 to 203 in the machine's byte order, so out needs 204 bytes for this
    // overload. memcpy() is used because a char buffer need not be aligned for an int32_t.
    std::memcpy(out + 200, &code, sizeof(code));
    return 0;
}

}  // namespace c_api
}  // namespace kovo
