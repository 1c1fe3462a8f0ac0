#pragma once

// Records of the SDK interface and their JSON forms. A robot message is
// only read from JSON; the parameter records are only written, each as one
// object with every key present whatever its value.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "zorv_sdk/common/enums.h"
#include "zorv_sdk/global.h"

namespace kovo {
namespace common_interface {

/// One robot message: a code of the message table, the texts that fill its
/// template, its severity and its source.
struct RobotMsg
{
    uint64_t timestamp = 0;
    TraceLevel level = TraceLevel::FATAL;
    int32_t code = 0;
    std::string source;
    std::vector<std::string> args;
};

struct CircleParameters
{
    std::vector<double> pose_via;
    std::vector<double> pose_to;
    double a = 0.0;
    double v = 0.0;
    double blend_radius = 0.0;
    double duration = 0.0;
    double helix = 0.0;
    double spiral = 0.0;
    double direction = 0.0;
    int32_t loop_times = 0;
};

struct SpiralParameters
{
    std::vector<double> frame;
    int32_t plane = 0;
    double angle = 0.0;
    double spiral = 0.0;
    double helix = 0.0;
};

struct Enveloping
{
    EnvelopingShape shape = EnvelopingShape::Cube;
    std::vector<double> ep_args;
    std::string stl_path;
};

struct TrajConfig
{
    std::vector<Enveloping> envelopings;
    PayloadIdentifyMoveAxis move_axis = PayloadIdentifyMoveAxis::Joint_2_6;
    std::vector<double> init_joint;
    std::vector<double> upper_joint_bound;
    std::vector<double> lower_joint_bound;
    std::vector<double> max_velocity;
    std::vector<double> max_acceleration;
};

struct VibrationRecalibrationParameter
{
    double mass = 0.0;
    std::vector<double> cog;
    std::vector<double> inertia;
    std::vector<std::vector<double>> points;
    std::vector<std::vector<double>> stiff_section;
    std::vector<std::vector<double>> stiff_param;
};

struct WObjectData
{
    bool remote_tool = false;
    std::string attach_frame;
    std::vector<double> user_coord;
    std::vector<double> obj_coord;
};

/// The safety parameter set. Everything starts at zero or empty, except
/// tp_3pe_for_handguide, which starts at 1.
struct RobotSafetyParameterRange
{
    /// One safety limit set; the record holds two.
    struct Params
    {
        float power = 0.0F;
        float momentum = 0.0F;
        float stop_time = 0.0F;
        float stop_distance = 0.0F;
        float unsent_1 = 0.0F;  // kept and copied, never sent
        float unsent_2 = 0.0F;  // kept and copied, never sent
        float tcp_speed = 0.0F;
        float elbow_speed = 0.0F;
        float tcp_force = 0.0F;
        float elbow_force = 0.0F;
        std::vector<float> qmin;
        std::vector<float> qmax;
        std::vector<float> qdmax;
        std::vector<float> joint_torque;
        std::array<float, 3> tool_orientation{};
        float tool_deviation = 0.0F;
        std::array<std::array<float, 4>, 8> planes{};
        std::array<int32_t, 8> restrict_elbow{};
    };

    struct TriggerPlane
    {
        std::array<float, 4> plane{};
        int32_t restrict_elbow = 0;
    };

    struct CubicZone
    {
        std::array<float, 6> orig{};
        std::array<float, 3> size{};
        int32_t restrict_elbow = 0;
    };

    RobotSafetyParameterRange() = default;

    uint32_t crc32 = 0;
    std::array<Params, 2> params{};
    std::array<TriggerPlane, 8> trigger_planes{};
    std::array<CubicZone, 10> cubic{};
    std::array<std::array<float, 4>, 3> tools{};
    float tool_inclination = 0.0F;
    float tool_azimuth = 0.0F;
    std::vector<float> safety_home;
    uint32_t safety_input_emergency_stop = 0;
    uint32_t safety_input_safeguard_stop = 0;
    uint32_t safety_input_safeguard_reset = 0;
    uint32_t safety_input_auto_safeguard_stop = 0;
    uint32_t safety_input_auto_safeguard_reset = 0;
    uint32_t safety_input_three_position_switch = 0;
    uint32_t safety_input_operational_mode = 0;
    uint32_t safety_input_reduced_mode = 0;
    uint32_t safety_input_handguide = 0;
    uint32_t safety_output_emergency_stop = 0;
    uint32_t safety_output_not_emergency_stop = 0;
    uint32_t safety_output_robot_moving = 0;
    uint32_t safety_output_robot_steady = 0;
    uint32_t safety_output_reduced_mode = 0;
    uint32_t safety_output_not_reduced_mode = 0;
    uint32_t safety_output_safe_home = 0;
    uint32_t safety_output_robot_not_stopping = 0;
    uint32_t safety_output_safetyguard_stop = 0;
    int32_t tp_3pe_for_handguide = 1;
    int32_t allow_manual_high_speed = 0;
};

/// Reads the keys in the order level, timestamp, code, source, args. Never
/// throws: a message that is not an object, lacks a key or holds a value of
/// another type stops at that key and gets code -1; fields read before keep
/// their new values, later ones keep theirs.
ZORV_SDK_EXPORT void from_json(const nlohmann::json &j, RobotMsg &msg);

/// Writers of the parameter records.
ZORV_SDK_EXPORT void to_json(nlohmann::json &j, const CircleParameters &p);
ZORV_SDK_EXPORT void to_json(nlohmann::json &j, const SpiralParameters &p);
ZORV_SDK_EXPORT void to_json(nlohmann::json &j, const Enveloping &e);
ZORV_SDK_EXPORT void to_json(nlohmann::json &j, const TrajConfig &t);
ZORV_SDK_EXPORT void to_json(nlohmann::json &j, const VibrationRecalibrationParameter &v);
ZORV_SDK_EXPORT void to_json(nlohmann::json &j, const WObjectData &w);
ZORV_SDK_EXPORT void to_json(nlohmann::json &j, const RobotSafetyParameterRange::Params &p);
ZORV_SDK_EXPORT void to_json(nlohmann::json &j, const RobotSafetyParameterRange::TriggerPlane &t);
ZORV_SDK_EXPORT void to_json(nlohmann::json &j, const RobotSafetyParameterRange::CubicZone &c);
ZORV_SDK_EXPORT void to_json(nlohmann::json &j, const RobotSafetyParameterRange &r);

}  // namespace common_interface
}  // namespace kovo
