/*
 * Simulates the I/O cables between two controllers, or from one controller back to itself. Each
 * end keeps the output levels written to it, and its inputs are worked out from its peer's outputs
 * unless a stuck fault overrides them. A write comes in through the answer function that start
 * registers, is checked and stored, and publish then sends the inputs and outputs of every end as
 * topic values. Levels, faults and write counts share one mutex, which publish and inputLevel
 * expect to be held. Rigs build the controllers first, then the wiring, then apply a scenario's
 * faults.
 */
#include "io_wiring.h"

#include <cstdint>
#include <stdexcept>

#include "scenario.h"

namespace fake_controller {

using nlohmann::json;

namespace {

const std::string kIoControl = ".IoControl.";

struct Operation
{
    const char *name;
    IoGroup group;
};

// The calls that answer recognises; other IoControl calls are left unanswered by the wiring.
const Operation kOperations[] = {
    {"setStandardDigitalOutput", IoGroup::StandardDigital},
    {"setConfigurableDigitalOutput", IoGroup::ConfigurableDigital},
    {"setStandardAnalogOutput", IoGroup::StandardAnalog},
};

// The topic variables of a group, without the robot's "R1_".
struct Topics
{
    IoGroup group;
    const char *inputs;
    const char *outputs;
};

// start sizes the outputs from this table and publish walks it, so a group without a row would
// have no stored outputs and the at() lookups would throw.
const Topics kTopics[] = {
    {IoGroup::StandardDigital, "standard_digital_input_bits", "standard_digital_output_bits"},
    {IoGroup::ConfigurableDigital, "configurable_digital_input_bits", "configurable_digital_output_bits"},
    {IoGroup::StandardAnalog, "standard_analog_input_values", "standard_analog_output_values"},
};

int channels(IoGroup group)
{
    return group == IoGroup::StandardAnalog ? IoWiring::kAnalogChannels : IoWiring::kDigitalChannels;
}

bool digital(IoGroup group)
{
    return group != IoGroup::StandardAnalog;
}

// Bit i of the word is level i; the word goes out as the signed 64-bit
// number the topic carries.
json bits(const std::vector<double> &levels)
{
    uint64_t word = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        // Any level other than zero sets its bit: levels 1, 0, 1 give 5. The 1 is widened before
        // the shift because shifting a plain int is undefined from bit 32 on.
        if (levels[i] != 0.0) {
            word |= uint64_t(1) << i;
        }
    }
    return json(static_cast<int64_t>(word));
}

RpcReply invalidParams(const std::string &why)
{
    // -32602 is the JSON-RPC code for invalid parameters.
    return RpcReply::withError(-32602, "Invalid params: " + why);
}

}  // namespace

IoWiring::IoWiring(Controller &a, Controller &b)
{
    // Compared by address: endOf finds an end by its controller's address, so the same controller
    // twice could not be told apart.
    if (&a == &b) {
        throw std::logic_error("fake io wiring: a pair needs two controllers");
    }
    ends_.resize(2);
    ends_[0].controller = &a;
    ends_[0].peer = 1;
    ends_[1].controller = &b;
    ends_[1].peer = 0;
    start();
}

IoWiring::IoWiring(Controller &loopback)
{
    ends_.resize(1);
    ends_[0].controller = &loopback;
    // The only end is its own peer, so its outputs come back as its own inputs.
    ends_[0].peer = 0;
    start();
}

IoWiring::~IoWiring()
{
    for (End &end : ends_) {
        // The registered functions capture this object and must not stay with the controllers
        // after it is gone.
        end.controller->removeAnswer(end.answer);
    }
}

// Prepares all ends before any answer is registered, so a write cannot arrive while an output list
// still lacks its size or the first values are unpublished.
void IoWiring::start()
{
    for (End &e : ends_) {
        if (e.controller->robots().empty()) {
            throw std::logic_error("fake io wiring: the controller has no robot");
        }
        // Only the first robot of a controller is wired; calls naming another one do not match the
        // prefix in answer.
        e.robot = e.controller->robots().front();
        for (const Topics &topics : kTopics) {
            e.outputs[topics.group].assign(static_cast<size_t>(channels(topics.group)), 0.0);
        }
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        publish();
    }
    for (size_t end = 0; end < ends_.size(); ++end) {
        // The function keeps the index of its end, and the returned handle is stored for the
        // destructor.
        ends_[end].answer = ends_[end].controller->addAnswer(
            [this, end](const std::string &method, const json &params) { return answer(end, method, params); });
    }
}

// Throws for a controller that is not part of this wiring, so callers can use the result as an
// index unchecked.
size_t IoWiring::endOf(const Controller &controller) const
{
    for (size_t i = 0; i < ends_.size(); ++i) {
        if (ends_[i].controller == &controller) {
            return i;
        }
    }
    throw std::logic_error("fake io wiring: the controller is not wired here");
}

// Handles a robot's output calls for one end. An empty optional says the method is not one of
// them; a known call with bad parameters gets an error reply and changes nothing.
std::optional<RpcReply> IoWiring::answer(size_t end, const std::string &method, const json &params)
{
    const std::string prefix = ends_[end].robot + kIoControl;
    if (method.compare(0, prefix.size(), prefix) != 0) {
        return std::nullopt;
    }
    const std::string name = method.substr(prefix.size());
    for (const Operation &operation : kOperations) {
        if (name != operation.name) {
            continue;
        }
        // The order matters: reading a missing key of a const json object with [] is undefined, so
        // contains has to come first. A number such as 1.0 is not an integer here and is refused.
        if (!params.is_object() || !params.contains("index") || !params["index"].is_number_integer()) {
            return invalidParams("\"index\" must be an integer");
        }
        const int64_t index = params["index"].get<int64_t>();
        if (index < 0 || index >= channels(operation.group)) {
            return invalidParams("no output " + std::to_string(index));
        }
        // A missing "value" becomes null, which fails both type checks. Digital outputs take true
        // or false only, not 1 or 0; analog ones take whole numbers too.
        const json value = params.value("value", json());
        const bool fits = digital(operation.group) ? value.is_boolean() : value.is_number();
        if (!fits) {
            return invalidParams(std::string("\"value\" must be ") + (digital(operation.group) ? "a bool" : "a number"));
        }
        std::lock_guard<std::mutex> lock(mutex_);
        End &e = ends_[end];
        e.outputs[operation.group][static_cast<size_t>(index)] =
            digital(operation.group) ? (value.get<bool>() ? 1.0 : 0.0) : value.get<double>();
        // Counts accepted writes, including those that leave the level as it was.
        ++e.writes;
        // Runs with mutex_ still held, so topics go out in the order of the writes. Nothing called
        // from here may enter a method that locks mutex_ again.
        publish();
        return RpcReply::withResult(0);
    }
    return std::nullopt;
}

// Needs mutex_ held and an index within the group. A stuck level wins over whatever the cable
// carries.
double IoWiring::inputLevel(size_t end, IoGroup group, int index) const
{
    const End &e = ends_[end];
    auto stuck = e.stuck.find({group, index});
    if (stuck != e.stuck.end()) {
        return stuck->second;
    }
    // Cables are symmetric: the end this end drives drives this end.
    return ends_[static_cast<size_t>(e.peer)].outputs.at(group)[static_cast<size_t>(index)];
}

void IoWiring::publish()
{
    // All ends are sent again, since one write changes an output here and an input at the peer.
    for (size_t end = 0; end < ends_.size(); ++end) {
        const End &e = ends_[end];
        for (const Topics &topics : kTopics) {
            std::vector<double> inputs(static_cast<size_t>(channels(topics.group)));
            for (int i = 0; i < channels(topics.group); ++i) {
                inputs[static_cast<size_t>(i)] = inputLevel(end, topics.group, i);
            }
            const std::vector<double> &outputs = e.outputs.at(topics.group);
            const bool isDigital = digital(topics.group);
            // A digital group goes out as one number with a bit per channel, an analog group as a
            // list of values.
            e.controller->setTopicValue(std::string("R1_") + topics.inputs, isDigital ? bits(inputs) : json(inputs));
            e.controller->setTopicValue(std::string("R1_") + topics.outputs, isDigital ? bits(outputs) : json(outputs));
        }
    }
}

void IoWiring::setStuckBit(Controller &controller, IoGroup group, int index, bool level)
{
    // Checked before locking, so a refused call changes nothing; analog inputs have their own
    // method below.
    if (!digital(group) || index < 0 || index >= kDigitalChannels) {
        throw std::invalid_argument("fake io wiring: no digital input " + std::to_string(index));
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the input is pinned. The peer's output keeps its true level, and a second fault on the
    // same input replaces the first.
    ends_[endOf(controller)].stuck[{group, index}] = level ? 1.0 : 0.0;
    publish();
}

void IoWiring::setStuckValue(Controller &controller, int index, double value)
{
    if (index < 0 || index >= kAnalogChannels) {
        throw std::invalid_argument("fake io wiring: no analog input " + std::to_string(index));
    }
    std::lock_guard<std::mutex> lock(mutex_);
    ends_[endOf(controller)].stuck[{IoGroup::StandardAnalog, index}] = value;
    publish();
}

void IoWiring::clearStuck()
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (End &end : ends_) {
        // Inputs follow the cables again at once, because the outputs were kept up to date during
        // the fault.
        end.stuck.clear();
    }
    publish();
}

bool IoWiring::digitalOutput(const Controller &controller, IoGroup group, int index) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto &levels = ends_[endOf(controller)].outputs.at(group);
    // An index out of range reads as false, whereas a controller that is not wired here throws in
    // endOf.
    return index >= 0 && index < static_cast<int>(levels.size()) && levels[static_cast<size_t>(index)] != 0.0;
}

double IoWiring::analogOutput(const Controller &controller, int index) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto &levels = ends_[endOf(controller)].outputs.at(IoGroup::StandardAnalog);
    return index >= 0 && index < static_cast<int>(levels.size()) ? levels[static_cast<size_t>(index)] : 0.0;
}

int IoWiring::outputWrites(const Controller &controller) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return ends_[endOf(controller)].writes;
}

// ---------------------------------------------------------------------------
// Rigs

IoRig::IoRig(const ControllerOptions &masterOptions, const std::optional<ControllerOptions> &slaveOptions)
{
    // The controllers must exist before the wiring, which registers its answers with them and
    // keeps their addresses.
    master = std::make_unique<Controller>(masterOptions);
    if (slaveOptions) {
        slave = std::make_unique<Controller>(*slaveOptions);
        wiring = std::make_unique<IoWiring>(*master, *slave);
    } else {
        // Without a slave, the master's outputs are looped back to its own inputs.
        wiring = std::make_unique<IoWiring>(*master);
    }
}

// Reads the options of both sides before building anything, so an error there starts no
// controller. Then come the control box types and last the stuck faults, which need the finished
// wiring.
std::unique_ptr<IoRig> IoRig::fromJson(const json &value)
{
    using scenario::member;
    // A missing side gives an empty optional; what to do about it is decided below, where only the
    // master is required.
    const auto side = [&value](const std::string &name) -> std::optional<json> {
        if (!value.contains(name)) {
            return std::nullopt;
        }
        return scenario::object(value.at(name), name);
    };
    const std::optional<json> masterForm = side("master");
    if (!masterForm) {
        throw ScenarioError("master", "is missing");
    }
    const std::optional<json> slaveForm = side("slave");
    std::optional<ControllerOptions> slaveOptions;
    if (slaveForm) {
        slaveOptions = ControllerOptions::fromJson(*slaveForm);
    }
    auto rig = std::make_unique<IoRig>(ControllerOptions::fromJson(*masterForm), slaveOptions);

    // Asking for the slave of a rig without one is an error, and the message then offers "master"
    // alone.
    const auto controllerOf = [&rig](const std::string &name, const std::string &where) -> Controller & {
        if (name == "master") {
            return *rig->master;
        }
        if (name == "slave" && rig->slave) {
            return *rig->slave;
        }
        throw ScenarioError(where, "must be \"master\"" + std::string(rig->slave ? " or \"slave\"" : "") +
                                       ", not \"" + name + "\"");
    };
    for (const std::string name : {"master", "slave"}) {
        const std::optional<json> form = name == "master" ? masterForm : slaveForm;
        if (!form) {
            continue;
        }
        try {
            const std::string type = member(*form, "control_box_type", std::string());
            // Without a type, no reply is scripted and the controller's own answer stands.
            if (!type.empty()) {
                Controller &controller = controllerOf(name, name);
                controller.rpc().on(controller.robots().front() + ".RobotConfig.getControlBoxType",
                                    RpcReply::withResult(type));
            }
        } catch (const ScenarioError &e) {
            throw e.under(name);
        }
    }

    // A missing list counts as empty, so the loop below does not run.
    const json stuck = value.contains("stuck") ? value.at("stuck") : json::array();
    if (!stuck.is_array()) {
        throw ScenarioError("stuck", "must be a list, not " + scenario::shown(stuck));
    }
    for (size_t i = 0; i < stuck.size(); ++i) {
        const std::string where = "stuck[" + std::to_string(i) + "]";
        try {
            const json &fault = scenario::object(stuck[i], "");
            Controller &controller = controllerOf(scenario::required<std::string>(fault, "side"), "side");
            const std::string group = scenario::required<std::string>(fault, "group");
            const int index = scenario::required<int>(fault, "index");
            // Kept as raw json because the type it must have depends on the group; a missing level
            // becomes null and is refused as no number for an analog input.
            const json level = fault.value("level", json());
            if (group == "standard_analog") {
                if (!level.is_number()) {
                    throw ScenarioError("level", "must be a number, not " + scenario::shown(level));
                }
                rig->wiring->setStuckValue(controller, index, level.get<double>());
            } else if (group == "standard_digital" || group == "configurable_digital") {
                rig->wiring->setStuckBit(controller,
                                         group == "standard_digital" ? IoGroup::StandardDigital
                                                                     : IoGroup::ConfigurableDigital,
                                         index, scenario::as<bool>(level, "level"));
            } else {
                throw ScenarioError("group", "must be \"standard_digital\", \"configurable_digital\" or "
                                             "\"standard_analog\", not \"" + group + "\"");
            }
        } catch (const ScenarioError &e) {
            throw e.under(where);
        } catch (const std::invalid_argument &e) {
            // The group is already known to fit here, so what the stuck setters refuse is the
            // index: a bad one in the third entry is reported at "stuck[2].index".
            throw ScenarioError(where + ".index", e.what());
        }
    }
    return rig;
}

}  // namespace fake_controller
