// The JSON forms of the records declared in records.h.

#include "zorv_sdk/common/records.h"

#include <utility>

#include <nlohmann/json.hpp>

namespace kovo {
namespace common_interface {

// Fills msg member by member in a fixed order and stops at the first one that is absent, of the
// wrong type or not convertible. Members read before that keep their new values and later ones
// keep what msg held on entry, so a caller has to look at code before using the rest. With
// {"level": "INFO", "timestamp": 5, "code": "x"}, level and timestamp are stored, code fails
// is_number, source and args stay untouched, and code ends as -1. JSON errors do not leave this
// function.
void from_json(const nlohmann::json &j, RobotMsg &msg)
{
    using json = nlohmann::json;
    // Reads the member under key into out when it exists and passes the type
    // check (none: any type); false, leaving out as it is, otherwise.
    const auto read = [&j](const char *key, bool (json::*isType)() const noexcept, auto &out) {
        const auto it = j.find(key);  // end() for anything but an object
        // The end() test has to come first, because the type check dereferences the iterator.
        // isType is a pointer to a member function of json, hence the .* call on the found value.
        if (it == j.end() || (isType != nullptr && !((*it).*isType)())) {
            return false;
        }
        // The type check covers just the outer value, so this conversion can still throw, and the
        // try block below turns that into a failed read.
        it->get_to(out);
        return true;
    };
    try {
        // The && chain fixes the reading order and skips the remaining reads after a failure.
        // Level is read without a type check because its table conversion accepts any JSON value;
        // the key itself must still be there.
        if (read("level", nullptr, msg.level) &&  // an unknown name reads as FATAL
            read("timestamp", &json::is_number, msg.timestamp) && read("code", &json::is_number, msg.code) &&
            read("source", &json::is_string, msg.source) &&
            read("args", &json::is_array, msg.args)) {  // throws on an element that is not a string
            return;
        }
    } catch (const json::exception &) {
    }
    // Reached both when a read returned false and when a conversion threw. It overwrites a code
    // that was already read, for example when code is good but source is missing.
    msg.code = -1;
}

// The writers from here on share one form. A braced list whose entries are all pairs starting with
// a string becomes a JSON object, so an entry without a leading string key would turn the whole
// result into an array. The object is complete before it is assigned: what j held is replaced, and
// an exception while building leaves j as it was. The order of the entries has no effect on the
// output, since nlohmann::json keeps its keys sorted.
void to_json(nlohmann::json &j, const CircleParameters &p)
{
    j = nlohmann::json{{"pose_via", p.pose_via}, {"pose_to", p.pose_to},   {"a", p.a},
                       {"v", p.v},               {"blend_radius", p.blend_radius},
                       {"duration", p.duration}, {"helix", p.helix},       {"spiral", p.spiral},
                       {"direction", p.direction}, {"loop_times", p.loop_times}};
}

void to_json(nlohmann::json &j, const SpiralParameters &p)
{
    j = nlohmann::json{
        {"frame", p.frame}, {"plane", p.plane}, {"angle", p.angle}, {"spiral", p.spiral}, {"helix", p.helix}};
}

void to_json(nlohmann::json &j, const Enveloping &e)
{
    // The shape goes out as its name from the table in enums.cpp, such as "Cube", not as a number.
    // The other two members are written whatever the shape is.
    j = nlohmann::json{{"shape", e.shape}, {"ep_args", e.ep_args}, {"stl_path", e.stl_path}};
}

void to_json(nlohmann::json &j, const TrajConfig &t)
{
    // Starts as an explicit array so that a configuration without envelopings gives [] and not
    // null, which is what a default-constructed value would stay when the loop adds nothing.
    nlohmann::json envelopings = nlohmann::json::array();
    for (const auto &e : t.envelopings) {
        // Converts the element through the Enveloping writer above, which lookup finds in this
        // namespace.
        envelopings.push_back(e);
    }
    // The finished array is moved in to spare a deep copy, so envelopings must not be used after
    // this statement.
    j = nlohmann::json{{"envelopings", std::move(envelopings)},
                       {"move_axis", t.move_axis},
                       {"init_joint", t.init_joint},
                       {"upper_joint_bound", t.upper_joint_bound},
                       {"lower_joint_bound", t.lower_joint_bound},
                       {"max_velocity", t.max_velocity},
                       {"max_acceleration", t.max_acceleration}};
}

void to_json(nlohmann::json &j, const VibrationRecalibrationParameter &v)
{
    j = nlohmann::json{{"mass", v.mass},
                       {"cog", v.cog},
                       {"inertia", v.inertia},
                       {"points", v.points},
                       {"stiff_section", v.stiff_section},
                       {"stiff_param", v.stiff_param}};
}

void to_json(nlohmann::json &j, const WObjectData &w)
{
    j = nlohmann::json{{"remote_tool", w.remote_tool},
                       {"attach_frame", w.attach_frame},
                       {"user_coord", w.user_coord},
                       {"obj_coord", w.obj_coord}};
}

// A class nested in RobotSafetyParameterRange still has common_interface as its associated
// namespace, so the library finds this free function, and the two after it, without any
// qualification. They must stay in this namespace for that to work.
void to_json(nlohmann::json &j, const RobotSafetyParameterRange::Params &p)
{
    // unsent_1 and unsent_2 have no key.
    j = nlohmann::json{{"power", p.power},
                       {"momentum", p.momentum},
                       {"stop_time", p.stop_time},
                       {"stop_distance", p.stop_distance},
                       {"tcp_speed", p.tcp_speed},
                       {"elbow_speed", p.elbow_speed},
                       {"tcp_force", p.tcp_force},
                       {"elbow_force", p.elbow_force},
                       {"qmin", p.qmin},
                       {"qmax", p.qmax},
                       {"qdmax", p.qdmax},
                       {"joint_torque", p.joint_torque},
                       {"tool_orientation", p.tool_orientation},
                       {"tool_deviation", p.tool_deviation},
                       {"planes", p.planes},
                       {"restrict_elbow", p.restrict_elbow}};
}

void to_json(nlohmann::json &j, const RobotSafetyParameterRange::TriggerPlane &t)
{
    j = nlohmann::json{{"plane", t.plane}, {"restrict_elbow", t.restrict_elbow}};
}

void to_json(nlohmann::json &j, const RobotSafetyParameterRange::CubicZone &c)
{
    j = nlohmann::json{{"orig", c.orig}, {"size", c.size}, {"restrict_elbow", c.restrict_elbow}};
}

void to_json(nlohmann::json &j, const RobotSafetyParameterRange &r)
{
    // Members of class type are converted by their own writers, so a key added to one of those
    // shows up inside this object without a change here. The crc32 value is copied as the record
    // holds it; nothing here computes it or compares it with the other members.
    j = nlohmann::json{{"crc32", r.crc32},
                       {"params", r.params},
                       {"trigger_planes", r.trigger_planes},
                       {"cubic", r.cubic},
                       {"tools", r.tools},
                       {"tool_inclination", r.tool_inclination},
                       {"tool_azimuth", r.tool_azimuth},
                       {"safety_home", r.safety_home},
                       {"safety_input_emergency_stop", r.safety_input_emergency_stop},
                       {"safety_input_safeguard_stop", r.safety_input_safeguard_stop},
                       {"safety_input_safeguard_reset", r.safety_input_safeguard_reset},
                       {"safety_input_auto_safeguard_stop", r.safety_input_auto_safeguard_stop},
                       {"safety_input_auto_safeguard_reset", r.safety_input_auto_safeguard_reset},
                       {"safety_input_three_position_switch", r.safety_input_three_position_switch},
                       {"safety_input_operational_mode", r.safety_input_operational_mode},
                       {"safety_input_reduced_mode", r.safety_input_reduced_mode},
                       {"safety_input_handguide", r.safety_input_handguide},
                       {"safety_output_emergency_stop", r.safety_output_emergency_stop},
                       {"safety_output_not_emergency_stop", r.safety_output_not_emergency_stop},
                       {"safety_output_robot_moving", r.safety_output_robot_moving},
                       {"safety_output_robot_steady", r.safety_output_robot_steady},
                       {"safety_output_reduced_mode", r.safety_output_reduced_mode},
                       {"safety_output_not_reduced_mode", r.safety_output_not_reduced_mode},
                       {"safety_output_safe_home", r.safety_output_safe_home},
                       {"safety_output_robot_not_stopping", r.safety_output_robot_not_stopping},
                       {"safety_output_safetyguard_stop", r.safety_output_safetyguard_stop},
                       {"tp_3pe_for_handguide", r.tp_3pe_for_handguide},
                       {"allow_manual_high_speed", r.allow_manual_high_speed}};
}

}  // namespace common_interface
}  // namespace kovo
