// The tool's IO and power supply, and the safety configuration.

#include <cstring>

#include "legacy_fixture.h"

namespace {

using namespace legacy_test;

using LegacyToolIoTest = LoggedInTest;

// The fake controller keeps the voltage it was last sent, so the setter is judged by that stored
// number and the getters by a number the test plants there.
TEST_F(LegacyToolIoTest, PowerSupply)
{
    // The second number is the voltage the controller must end up with. The last row casts a value
    // that the other rows do not use, and it has to go out as 0 volts.
    const std::pair<ToolPowerType, int> rows[] = {
        {TOOL_POWER_12V, 12}, {TOOL_POWER_24V, 24}, {TOOL_POWER_0V, 0}, {static_cast<ToolPowerType>(7), 0}};
    for (const auto &row : rows) {
        EXPECT_EQ(service.robotServiceSetToolPowerVoltageType(row.first), 0);
        EXPECT_EQ(controller->toolIo().voltage, row.second);
    }
    service.robotServiceSetToolPowerVoltageType(TOOL_POWER_24V);
    // Starts at a different type from the expected one, so the check below passes only if the call
    // writes its output.
    ToolPowerType type = TOOL_POWER_0V;
    EXPECT_EQ(service.robotServiceGetToolPowerVoltageType(type), 0);
    EXPECT_EQ(type, TOOL_POWER_24V);
    // A domain the legacy types do not know reads as no supply; the status
    // is the configured value.
    auto tool = controller->toolIo();
    // Only the voltage changes in the copy. The other tool settings go back as they were.
    tool.voltage = 5;
    controller->setToolIo(tool);
    EXPECT_EQ(service.robotServiceGetToolPowerVoltageType(type), 0);
    EXPECT_EQ(type, TOOL_POWER_0V);
    double voltage = 0;
    EXPECT_EQ(service.robotServiceGetToolPowerVoltageStatus(voltage), 0);
    EXPECT_EQ(voltage, 5.0);

    // Power type and directions: the directions are set, the result is 30000.
    EXPECT_EQ(service.robotServiceSetToolPowerTypeAndDigitalIOType(TOOL_POWER_12V, TOOL_IO_IN, TOOL_IO_OUT, TOOL_IO_OUT,
                                                                   static_cast<ToolIOType>(5)),
              30000);
    // Each argument sets one point in order: TOOL_IO_IN gives true and TOOL_IO_OUT false. The cast
    // value 5 in the last place counts as an output.
    EXPECT_EQ(controller->toolIo().isInput, (std::vector<bool>{true, false, false, false}));
    // TOOL_POWER_12V would have left 12 here. The 5 planted above shows that the power argument is
    // not applied by this call.
    EXPECT_EQ(controller->toolIo().voltage, 5);  // the supply stays
    // The scripted reply serves one call only, and its code 3 must reach the caller unchanged.
    controller->rpc().once(method("IoControl.setToolVoltageOutputDomain"), RpcReply::withResult(3));
    EXPECT_EQ(service.robotServiceSetToolPowerVoltageType(TOOL_POWER_12V), 3);
}

// Outputs can be chosen by address or by name, and both ways must reach the same points of the
// fake controller.
TEST_F(LegacyToolIoTest, DigitalOutputsByAddressAndName)
{
    EXPECT_EQ(service.robotServiceSetToolDOStatus(TOOL_DIGITAL_IO_2, IO_STATUS_ON), 0);  // 0 drives it on
    EXPECT_EQ(controller->toolIo().outputs[2], true);
    EXPECT_EQ(service.robotServiceSetToolDOStatus(std::string("T_DI/O_02"), IO_STATUS_OFF), 0);
    EXPECT_EQ(controller->toolIo().outputs[2], false);
    EXPECT_EQ(service.robotServiceSetToolDOStatus(std::string("T_DI/O_03"), IO_STATUS_ON), 0);
    EXPECT_EQ(controller->toolIo().outputs[3], true);
    // Any other name acts on the first point.
    EXPECT_EQ(service.robotServiceSetToolDOStatus(std::string("T_DO_2"), IO_STATUS_ON), 0);
    // Point 0 was switched on by the unknown name, point 1 was never addressed, point 2 is still
    // off from above and point 3 is still on. The 2 at the end of T_DO_2 is therefore not read as
    // an address.
    EXPECT_EQ(controller->toolIo().outputs, (std::vector<bool>{true, false, false, true}));

    // The name T_DI/O_01 becomes index 1 and the duration 300 is passed on without scaling. The
    // value is inverted on the way, as for the plain outputs: 0.0 is sent as true and 1.0 as
    // false.
    EXPECT_EQ(service.robotServiceSetToolDOPulse(std::string("T_DI/O_01"), 0.0, 300), 0);
    json pulse = calls("IoControl.setToolDigitalOutputPulse").back();
    EXPECT_EQ(pulse.at("index"), 1);
    EXPECT_EQ(pulse.at("value"), true);  // 0.0 pulses on
    EXPECT_EQ(pulse.at("duration"), 300.0);
    EXPECT_EQ(service.robotServiceSetToolDOPulse(3, 1.0, 20), 0);
    pulse = calls("IoControl.setToolDigitalOutputPulse").back();
    EXPECT_EQ(pulse.at("index"), 3);
    EXPECT_EQ(pulse.at("value"), false);
    // An unknown name falls back to index 0 here too, instead of being refused.
    EXPECT_EQ(service.robotServiceSetToolDOPulse(std::string("nothing"), 1.0, 20), 0);
    EXPECT_EQ(calls("IoControl.setToolDigitalOutputPulse").back().at("index"), 0);

    // Directions.
    EXPECT_EQ(service.robotServiceSetToolDigitalIOType(TOOL_DIGITAL_IO_1, TOOL_IO_OUT), 0);
    // Setting the point to output and then back to input makes both directions visible as a
    // change.
    EXPECT_FALSE(controller->toolIo().isInput[1]);
    EXPECT_EQ(service.robotServiceSetToolDigitalIOType(TOOL_DIGITAL_IO_1, TOOL_IO_IN), 0);
    EXPECT_TRUE(controller->toolIo().isInput[1]);
    controller->rpc().once(method("IoControl.setToolIoInput"), RpcReply::withResult(9));
    // The controller answers 9 and the caller still gets 0, so a refused direction cannot be
    // noticed from this result.
    EXPECT_EQ(service.robotServiceSetToolDigitalIOType(TOOL_DIGITAL_IO_1, TOOL_IO_IN), 0);  // not looked at
}

TEST_F(LegacyToolIoTest, ReadingToolIo)
{
    auto tool = controller->toolIo();
    // Levels and directions differ on purpose: point 1 is high but an output, point 2 is low but
    // an input. An entry that took its value from the direction would fail below.
    tool.inputs = {true, true, false, true};
    tool.isInput = {true, false, true, false};
    tool.analogInputs = {1.25, 2.5};
    controller->setToolIo(tool);

    // 9 is neither of the two levels, so it shows whether the call wrote the value.
    double value = 9;
    EXPECT_EQ(service.robotServiceGetToolIoStatus(std::string("T_DI/O_03"), value), 0);
    EXPECT_EQ(value, 1.0);
    value = 9;
    // The name needs both digits. Reading refuses an unknown name and leaves the value alone,
    // whereas the output setters above fall back to the first point.
    EXPECT_EQ(service.robotServiceGetToolIoStatus(std::string("T_DI/O_3"), value), 10002);
    EXPECT_EQ(value, 9.0);

    // One entry is already in the list, so the four points must follow it and the size becomes 5.
    std::vector<RobotIoDesc> list(1);
    EXPECT_EQ(service.robotServiceGetAllToolDigitalIOStatus(list), 0);
    ASSERT_EQ(list.size(), 5u);  // appended
    for (int a = 0; a < 4; ++a) {
        // The entry already present takes place 0, which puts point a at 1 + a.
        const RobotIoDesc &d = list[1 + a];
        EXPECT_EQ(d.ioAddress, a);
        EXPECT_EQ(d.ioType, tool.isInput[a] ? RobotToolDI : RobotToolDO);
        EXPECT_EQ(std::string(d.ioName), "T_DI/O_0" + std::to_string(a));
        EXPECT_EQ(d.ioValue, tool.inputs[a] ? 1.0 : 0.0);  // the input level, whatever the direction
    }

    // Reading appends, so the list has to be emptied before the sizes below mean anything.
    list.clear();
    EXPECT_EQ(service.robotServiceGetAllToolAIStatus(list), 0);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_STREQ(list[1].ioName, "T_AI_01");
    EXPECT_EQ(list[1].ioType, RobotToolAI);
    EXPECT_EQ(list[1].ioValue, 2.5);

    // A failing read keeps 0.0 and the list goes on; a failing direction query
    // ends the list with its code.
    controller->rpc().once(method("IoControl.getToolDigitalInput"), RpcReply::withError(-32000, "x"));
    list.clear();
    EXPECT_EQ(service.robotServiceGetAllToolDigitalIOStatus(list), 0);
    ASSERT_EQ(list.size(), 4u);
    // The single error hits the read of point 0. Its planted level is high, so 0.0 here comes from
    // the failure, while point 1 is read normally again.
    EXPECT_EQ(list[0].ioValue, 0.0);
    EXPECT_EQ(list[1].ioValue, 1.0);
    // Queued replies are used in order: point 0 learns that it is an input, then point 1 gets the
    // error. Point 0 is already in the list by then and stays there, and point 1 is not added.
    controller->rpc().once(method("IoControl.isToolIoInput"), RpcReply::withResult(true));
    controller->rpc().once(method("IoControl.isToolIoInput"), RpcReply::withError(-32000, "x"));
    list.clear();
    EXPECT_EQ(service.robotServiceGetAllToolDigitalIOStatus(list), 10008);
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(LegacyToolIoTest, SafetyConfiguration)
{
    RobotSafetyConfig config;
    // Clears the fields that are not set below, so nothing undefined is sent.
    std::memset(&config, 0, sizeof(config));
    // Six different limits, 100 to 105, make a swapped or repeated joint visible.
    for (int i = 0; i < 6; ++i)
        config.jointSpeedLimits[i] = static_cast<uint16_t>(100 + i);
    config.tcpSpeedLimit = 1500;
    config.tcpForceLimit = 150;
    config.momentumLimit = 25;
    config.powerLimit = 300;
    // Mode 2 must go out under the name Manual, which is checked after the limits.
    config.operationalMode = 2;
    EXPECT_EQ(service.robotServiceSetRobotSafetyConfig(config), 0);
    const json params = calls("RobotConfig.confirmSafetyParameters").at(0).at("parameters");
    const json first = params.at("params")[0];
    EXPECT_EQ(first.at("qdmax"), (std::vector<double>{100, 101, 102, 103, 104, 105}));
    EXPECT_EQ(first.at("tcp_speed"), 1500.0);
    EXPECT_EQ(first.at("tcp_force"), 150.0);
    EXPECT_EQ(first.at("momentum"), 25.0);
    EXPECT_EQ(first.at("power"), 300.0);
    // Only the first parameter set carries the limits. The second is sent along with no joint
    // speeds and zero power.
    const json second = params.at("params")[1];
    EXPECT_TRUE(second.at("qdmax").empty());
    EXPECT_EQ(second.at("power"), 0.0);
    EXPECT_EQ(params.at("tp_3pe_for_handguide"), 0);
    EXPECT_EQ(calls("RobotManage.setOperationalMode").at(0).at("mode"), "Manual");

    // Both are sent whatever the controller answers; its first refusal is
    // reported.
    controller->rpc().once(method("RobotConfig.confirmSafetyParameters"), RpcReply::withResult(-5));
    EXPECT_EQ(service.robotServiceSetRobotSafetyConfig(config), -5);
    EXPECT_EQ(calls("RobotManage.setOperationalMode").size(), 2u);
    controller->rpc().once(method("RobotManage.setOperationalMode"), RpcReply::withResult(2));
    EXPECT_EQ(service.robotServiceSetRobotSafetyConfig(config), 2);
    controller->rpc().once(method("RobotConfig.confirmSafetyParameters"), RpcReply::withResult(-5));
    controller->rpc().once(method("RobotManage.setOperationalMode"), RpcReply::withResult(2));
    // Both calls are refused, and the code of the limits wins because they are sent first.
    EXPECT_EQ(service.robotServiceSetRobotSafetyConfig(config), -5);
    // Four settings so far sent the mode four times, also in the two cases where the limits had
    // been refused.
    EXPECT_EQ(calls("RobotManage.setOperationalMode").size(), 4u);
    // A mode without a meaning is not sent; the limits are.
    config.operationalMode = 3;
    EXPECT_EQ(service.robotServiceSetRobotSafetyConfig(config), 10002);
    // The fifth setting adds one call for the limits and none for the mode, so an error code here
    // does not mean that nothing was changed.
    EXPECT_EQ(calls("RobotConfig.confirmSafetyParameters").size(), 5u);
    EXPECT_EQ(calls("RobotManage.setOperationalMode").size(), 4u);

    RobotSafetyConfig untouched = config;
    // The getter answers 30000 and does not fill the struct, so the caller keeps the 1500 it
    // passed in.
    EXPECT_EQ(service.robotServiceGetRobotSafetyConfig(untouched), 30000);
    EXPECT_EQ(untouched.tcpSpeedLimit, 1500u);
    VrixSafetyStatus status{{4}};
    EXPECT_EQ(service.robotServiceGetVrixSafetyStatus(status), 30000);
    EXPECT_EQ(status.values[0], 4);
}

}  // namespace
