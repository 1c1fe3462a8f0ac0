// The tool flange's IO and power supply, and the safety configuration.

#include <cstdlib>

#include "legacy/service_impl.h"

using namespace zorv_robot_namespace;
using namespace kovo::legacy;

namespace {

// The index in this table is the address. Keep each name at nine characters with the number in the
// last two, because robotServiceGetToolIoStatus cuts the address out of that place instead of
// searching here.
const char *const kToolDigitalNames[] = {"T_DI/O_00", "T_DI/O_01", "T_DI/O_02", "T_DI/O_03"};

// The supply as the facade knows it: volts.
constexpr int kVolts12 = 12;
constexpr int kVolts24 = 24;

int toolAddressOfName(const std::string &name)
{
    for (int address = 0; address < 4; ++address)
        if (name == kToolDigitalNames[address])
            return address;
    return 0;  // any other name acts on the first point
}

}  // namespace

// Types other than 12 V and 24 V are sent as 0 volts, which makes 0 the value for switching the
// supply off.
int ServiceInterface::robotServiceSetToolPowerVoltageType(ToolPowerType type)
{
    const int volts = type == TOOL_POWER_12V ? kVolts12 : type == TOOL_POWER_24V ? kVolts24 : 0;
    return guarded([&] { return requireRobot(*impl)->getIoControl()->setToolVoltageOutputDomain(volts); });
}

int ServiceInterface::robotServiceGetToolPowerVoltageType(ToolPowerType &type)
{
    return guarded([&] {
        const int volts = requireRobot(*impl)->getIoControl()->getToolVoltageOutputDomain();
        // The reverse of the setter's mapping. A voltage other than 12 or 24 is reported as
        // TOOL_POWER_0V, so the enum cannot show an unexpected value;
        // robotServiceGetToolPowerVoltageStatus returns the number itself.
        type = volts == kVolts12 ? TOOL_POWER_12V : volts == kVolts24 ? TOOL_POWER_24V : TOOL_POWER_0V;
        return static_cast<int>(ResultSuccess);
    });
}

// Reads the same setting as robotServiceGetToolPowerVoltageType, but as a number: a 24 V supply
// gives 24.0. The argument keeps its old value if the request fails.
int ServiceInterface::robotServiceGetToolPowerVoltageStatus(double &voltage)
{
    return guarded([&] {
        voltage = requireRobot(*impl)->getIoControl()->getToolVoltageOutputDomain();
        return static_cast<int>(ResultSuccess);
    });
}

int ServiceInterface::robotServiceSetToolPowerTypeAndDigitalIOType(ToolPowerType type, ToolIOType io0,
                                                                   ToolIOType io1, ToolIOType io2, ToolIOType io3)
{
    // The power type is read back, not applied: this operation sets the
    // directions only.
    robotServiceGetToolPowerVoltageType(type);
    // Each of these calls has its own guarded, so a failure at one point does not keep the next
    // from being set.
    robotServiceSetToolDigitalIOType(TOOL_DIGITAL_IO_0, io0);
    robotServiceSetToolDigitalIOType(TOOL_DIGITAL_IO_1, io1);
    robotServiceSetToolDigitalIOType(TOOL_DIGITAL_IO_2, io2);
    robotServiceSetToolDigitalIOType(TOOL_DIGITAL_IO_3, io3);
    // Returned whatever the four calls answered, so this code does not mean that the directions
    // were left alone. A caller who needs the outcome sets the points one by one.
    return kResultUnsupported;
}

int ServiceInterface::robotServiceSetToolDigitalIOType(ToolDigitalIOAddr address, ToolIOType type)
{
    return guarded([&] {
        // A type other than TOOL_IO_IN makes the point an output.
        requireRobot(*impl)->getIoControl()->setToolIoInput(address, type == TOOL_IO_IN);
        return static_cast<int>(ResultSuccess);
    });
}

int ServiceInterface::robotServiceSetToolDOStatus(ToolDigitalIOAddr address, IO_STATUS status)
{
    return guarded([&] { return requireRobot(*impl)->getIoControl()->setToolDigitalOutput(address, status == 0); });
}

// Translates the name and hands over to the overload by address, so "T_DI/O_02" acts on point 2.
// The cast is needed to select that overload.
int ServiceInterface::robotServiceSetToolDOStatus(std::string name, IO_STATUS status)
{
    return robotServiceSetToolDOStatus(static_cast<ToolDigitalIOAddr>(toolAddressOfName(name)), status);
}

int ServiceInterface::robotServiceSetToolDOPulse(int address, double value, int duration)
{
    return guarded([&] {
        return requireRobot(*impl)->getIoControl()->setToolDigitalOutputPulse(address, value == 0.0,
                                                                               static_cast<double>(duration));
    });
}

int ServiceInterface::robotServiceSetToolDOPulse(std::string name, double value, int duration)
{
    return robotServiceSetToolDOPulse(toolAddressOfName(name), value, duration);
}

int ServiceInterface::robotServiceGetToolIoStatus(std::string name, double &value)
{
    // The length test guarantees that the two characters at positions 7 and 8 exist. The text
    // before them is not compared with the name table.
    if (name.size() != 9)
        return ResultParamError;
    // "T_DI/O_03" yields "03" and so address 3; atoi reads decimal despite the leading zero and
    // gives 0 for text that is not a number.
    const int address = std::atoi(name.substr(7, 2).c_str());
    return guarded([&] {
        value = requireRobot(*impl)->getIoControl()->getToolDigitalInput(address) ? 1.0 : 0.0;
        return static_cast<int>(ResultSuccess);
    });
}

// Entries are appended and the list is not cleared, so a caller who polls with the same vector
// must empty it first.
int ServiceInterface::robotServiceGetAllToolDigitalIOStatus(std::vector<RobotIoDesc> &statuses)
{
    return guarded([&] {
        auto io = requireRobot(*impl)->getIoControl();
        for (int address = 0; address < 4; ++address) {
            // The direction is asked for at each call, because robotServiceSetToolDigitalIOType
            // can change it at any time.
            const int type = io->isToolIoInput(address) ? RobotToolDI : RobotToolDO;
            const std::string name = "T_DI/O_0" + std::to_string(address);
            // The zero matters: if the nested read fails, value is not written and the entry still
            // gets a defined 0.0.
            double value = 0.0;
            robotServiceGetToolIoStatus(name, value);
            statuses.push_back(ioEntry(type, name, address, value));
        }
        return static_cast<int>(ResultSuccess);
    });
}

int ServiceInterface::robotServiceGetAllToolAIStatus(std::vector<RobotIoDesc> &statuses)
{
    return guarded([&] {
        auto io = requireRobot(*impl)->getIoControl();
        // The tool has two analog inputs, T_AI_00 and T_AI_01. As with the digital list, entries
        // are appended; if the second read fails, the first entry remains.
        for (int address = 0; address < 2; ++address) {
            const double value = io->getToolAnalogInput(address);
            statuses.push_back(ioEntry(RobotToolAI, "T_AI_0" + std::to_string(address), address, value));
        }
        return static_cast<int>(ResultSuccess);
    });
}

int ServiceInterface::robotServiceGetRobotSafetyConfig(RobotSafetyConfig &)
{
    return kResultUnsupported;
}

int ServiceInterface::robotServiceSetRobotSafetyConfig(const RobotSafetyConfig &config)
{
    return guarded([&]() -> int {
        auto robot = requireRobot(*impl);
        kovo::common_interface::RobotSafetyParameterRange range;
        range.tp_3pe_for_handguide = 0;  // every value zero
        // The limits go into the first parameter set alone; the other fields of range keep their
        // initial values.
        auto &limits = range.params[0];
        // Speeds are appended in the order of the configuration, so the place in qdmax is the
        // joint number.
        for (uint16_t speed : config.jointSpeedLimits)
            limits.qdmax.push_back(static_cast<float>(speed));
        limits.tcp_speed = static_cast<float>(config.tcpSpeedLimit);
        limits.tcp_force = static_cast<float>(config.tcpForceLimit);
        limits.momentum = static_cast<float>(config.momentumLimit);
        limits.power = static_cast<float>(config.powerLimit);
        // Both settings are sent whatever the controller says to the first;
        // its first refusal is reported, not hidden.
        const int confirmed = robot->getRobotConfig()->confirmSafetyParameters(range);
        // Modes 0 to 2 are passed on, while 3 or more gives ResultParamError without a call. The
        // safety parameters have been sent by then, so this error does not mean that nothing
        // changed.
        const int mode = config.operationalMode > 2
                             ? static_cast<int>(ResultParamError)
                             : robot->getRobotManage()->setOperationalMode(
                                   static_cast<kovo::common_interface::OperationalModeType>(config.operationalMode));
        // If both steps fail, the caller sees the code of the first. The mode's code shows when
        // the parameters were accepted.
        return confirmed != 0 ? confirmed : mode;
    });
}

int ServiceInterface::robotServiceGetVrixSafetyStatus(VrixSafetyStatus &)
{
    return kResultUnsupported;
}
