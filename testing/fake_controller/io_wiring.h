#pragma once

// Cables between the IO of fake controllers, for the input/output exam: two
// control boxes wired output to input, or one box whose outputs a PLC copies
// back to its inputs.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "controller.h"

namespace fake_controller {

/// The IO groups a wiring carries. Each output of a group drives the input of
/// the same group and number on the other end.
enum class IoGroup { StandardDigital, ConfigurableDigital, StandardAnalog };

/// The IO of the first robot of each controller, wired:
/// - a pair (two controllers): every output of one drives the input of the
///   same group and number of the other, both ways;
/// - a loopback (one controller): its outputs come back on its own inputs of
///   the same group and number, as a PLC that copies them.
///
/// Outputs are set over RPC: "<robot>.IoControl.setStandardDigitalOutput" and
/// "setConfigurableDigitalOutput" (params "index" 0 to 63, "value" bool),
/// "setStandardAnalogOutput" ("index" 0 to kAnalogChannels - 1, "value" a
/// number); each answers 0, and a bad index or value -32602. The levels show
/// on the real-time topics of the first robot: the driven inputs on
/// "R1_standard_digital_input_bits" and "R1_configurable_digital_input_bits"
/// (bit i is input i) and "R1_standard_analog_input_values" (one number per
/// channel), the outputs themselves on the matching "_output_" topics. An
/// input can be stuck at a level whatever drives it (a broken input or
/// cable).
///
/// Thread-safe. The controllers must outlive the wiring; once its
/// destructor returns, they answer the IO operations as without it.
class IoWiring
{
public:
    static constexpr int kDigitalChannels = 64;
    static constexpr int kAnalogChannels = 8;

    /// Two controllers wired both ways.
    IoWiring(Controller &a, Controller &b);
    /// One controller wired back to itself.
    explicit IoWiring(Controller &loopback);
    ~IoWiring();

    IoWiring(const IoWiring &) = delete;
    IoWiring &operator=(const IoWiring &) = delete;

    /// The digital input `index` of `controller`'s group reads `level` from
    /// now on, whatever drives it.
    void setStuckBit(Controller &controller, IoGroup group, int index, bool level);
    /// The analog input `index` of `controller` reads `value` from now on.
    void setStuckValue(Controller &controller, int index, double value);
    /// Every input follows its cable again.
    void clearStuck();

    /// The output level last set on `controller` (false / 0.0 before any).
    bool digitalOutput(const Controller &controller, IoGroup group, int index) const;
    double analogOutput(const Controller &controller, int index) const;
    /// Output operations `controller` has answered.
    int outputWrites(const Controller &controller) const;

private:
    struct End
    {
        Controller *controller = nullptr;
        std::string robot;  // the first robot's name
        int answer = -1;    // id of the controller's further answer
        int peer = 0;       // the end whose inputs this end's outputs drive
        std::map<IoGroup, std::vector<double>> outputs;
        std::map<std::tuple<IoGroup, int>, double> stuck;
        int writes = 0;
    };

    void start();
    std::optional<RpcReply> answer(size_t end, const std::string &method, const nlohmann::json &params);
    size_t endOf(const Controller &controller) const;
    double inputLevel(size_t end, IoGroup group, int index) const;  // under mutex_
    void publish();  // under mutex_

    mutable std::mutex mutex_;
    std::vector<End> ends_;
};

/// Controllers and their wiring, released wiring first: a wired pair
/// (master and slave) or a master in loopback (a PLC on its IO).
struct IoRig
{
    /// The slave's options absent: the master alone, in loopback.
    IoRig(const ControllerOptions &master, const std::optional<ControllerOptions> &slave);

    std::unique_ptr<Controller> master;
    std::unique_ptr<Controller> slave;  ///< null in loopback
    std::unique_ptr<IoWiring> wiring;

    /// Scenario form: {"master": controller form, "slave": controller form
    /// (absent: loopback), "stuck": [{"side": "master" or "slave", "group":
    /// "standard_digital", "configurable_digital" or "standard_analog",
    /// "index": n, "level": true/false (digital) or a number (analog)}]}.
    /// A side's controller form (ControllerOptions::fromJson) also takes
    /// "control_box_type", the answer to RobotConfig.getControlBoxType. A
    /// member of the wrong type throws ScenarioError naming it.
    static std::unique_ptr<IoRig> fromJson(const nlohmann::json &value);
};

}  // namespace fake_controller
