#pragma once

#include <string>
#include <vector>

namespace kovo {
namespace common_interface {

/// One real-time topic: direction, chanel, rate and the variable names in the
/// order of the values in its frames.
struct RtdeRecipe
{
    bool to_server = false;             ///< true: input topic (program to controller)
    int chanel = 0;                     ///< 0 to 99 per direction; 100 carries recipes
    double frequency = 0.0;             ///< frames per second
    int trigger = 0;
    std::vector<std::string> segments;  ///< variable names
};

/// State of one gripper, as the real-time channel reports it.
struct GripperStatus
{
    std::string name;
    bool is_connected = false;
    bool is_enabled = false;
    double position = 0.0;
    double velocity = 0.0;
    double force = 0.0;
    double angle = 0.0;
    double r_velocity = 0.0;
    double torque = 0.0;
    bool object_detection = false;
    bool motion_state = false;
    double voltage = 0.0;
    double temperature = 0.0;
    int status_code = 0;
};

}  // namespace common_interface
}  // namespace kovo
