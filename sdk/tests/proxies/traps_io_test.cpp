// The operations of IoControl, RegisterControl, Socket and Serial whose
// parameters or results are easy to get wrong: odd keys, unsigned widths,
// characters as numbers, widened floats, enumerations by name, bit masks.

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "traps_support.h"
#include "zorv_sdk/interface/io_control.h"
#include "zorv_sdk/interface/register_control.h"
#include "zorv_sdk/interface/robot_interface.h"
#include "zorv_sdk/interface/serial.h"
#include "zorv_sdk/interface/socket.h"
#include "zorv_sdk/zorv_api.h"

namespace {

using namespace kovo::common_interface;
using nlohmann::json;

using IoTraps = facade_test::TrapTest;

// Calls the IoControl of "rob1" and the client's RegisterControl, Socket and Serial, and compares
// the requests that go out and the values that come back with a table of rows. The handles are
// fetched and checked first, then the table is built from lambdas that refer to them, and runTraps
// works through it at the end. IoTraps is only another name for the shared fixture and adds no
// state of its own, so what the rows need is local to this one test.
TEST_F(IoTraps, RequestsAndResultsOfTheTrickyRows)
{
    // The robot handle is a temporary that ends with this statement; only the IoControl handle is
    // kept.
    const auto io = client_.getRobotInterface("rob1")->getIoControl();
    // This handle and the next two come from the client and not from a robot, so their methods are
    // expected without a prefix, as in "RegisterControl.setFloat" or "Socket.socketOpen". Where
    // such a call concerns a robot, as in modbusSetOutputRunstate, the robot's name travels inside
    // the params under robot_name.
    const auto reg = client_.getRegisterControl();
    const auto sock = client_.getSocket();
    const auto ser = client_.getSerial();
    // Fatal, so that no lambda in the table can call through a null handle. The four are tested in
    // one expression, so a failure does not say which of them was missing.
    ASSERT_TRUE(io && reg && sock && ser);

    // The rows need run states by number, because a number can have two names or none. Value 8
    // goes out as "InternalEmergencyStop", yet the reply "RobotEmergencyStop" is also read as 8,
    // so a name that was read need not be the name that is written back. Value 99 has no name and
    // goes out as "None", with no error for the caller.
    const auto runstate = [](int v) { return static_cast<StandardOutputRunState>(v); };
    // Used for 42 and 99, which have no name and go out as "Default". A caller who casts a wrong
    // number therefore asks for the default action and is not told. Actions that do have a name
    // are written as enumerators in the rows.
    const auto action = [](int v) { return static_cast<StandardInputAction>(v); };
    // 4294967295, which a signed 32-bit int would turn into -1. The fragment in the setBoolInput
    // row looks for the ten digits in the request text.
    const uint32_t maxAddress = std::numeric_limits<uint32_t>::max();
    // 18446744073709551615, or 2^64 - 1. A double cannot hold it and would round it to 2^64, and a
    // signed 64-bit integer would make it -1, which nlohmann even counts as equal to the unsigned
    // value. The row therefore also checks the digits in the text.
    const uint64_t maxSince = std::numeric_limits<uint64_t>::max();

    // A row holds a label, the method, the scripted result, the call, the expected params (null
    // for none) and a fragment of the request text, or nullptr. Chars travel as signed numbers, so
    // bytes that are not valid UTF-8 never have to fit into a JSON string: '\xFF' goes out as 255
    // - 256 = -1 and '\xE9' as 233 - 256 = -23, and -23 is read back as '\xE9'. Modbus data bytes
    // and bit offsets are unsigned: 255 stays 255, and 200 does not become -56. An empty list is
    // written json::array(), since empty braces would not make an array.
    const facade_test::TrapCase cases[] = {
        // IoControl
        {"tool IO direction goes under input, not value", "rob1.IoControl.setToolIoInput", 0,
         [&] { io->setToolIoInput(1, true); }, {{"index", 1}, {"input", true}}, nullptr},
        {"tool voltage: domain alone", "rob1.IoControl.setToolVoltageOutputDomain", 0,
         [&] { io->setToolVoltageOutputDomain(24); }, {{"domain", 24}}, nullptr},
        {"standard pulse", "rob1.IoControl.setStandardDigitalOutputPulse", 0,
         [&] { io->setStandardDigitalOutputPulse(3, true, 0.5); },
         {{"index", 3}, {"value", true}, {"duration", 0.5}}, nullptr},
        {"configurable pulse, negative index and duration unchanged",
         "rob1.IoControl.setConfigurableDigitalOutputPulse", 0,
         [&] { io->setConfigurableDigitalOutputPulse(-1, false, -0.25); },
         {{"index", -1}, {"value", false}, {"duration", -0.25}}, nullptr},
        {"tool pulse", "rob1.IoControl.setToolDigitalOutputPulse", 0,
         [&] { io->setToolDigitalOutputPulse(0, true, 2.0); },
         {{"index", 0}, {"value", true}, {"duration", 2.0}}, nullptr},
        {"run state 8 by its first name", "rob1.IoControl.setStandardDigitalOutputRunstate", 0,
         [&] { io->setStandardDigitalOutputRunstate(1, runstate(8)); },
         {{"index", 1}, {"runstate", "InternalEmergencyStop"}}, nullptr},
        {"run state 9 by its first name", "rob1.IoControl.setToolAnalogOutputRunstate", 0,
         [&] { io->setToolAnalogOutputRunstate(0, runstate(9)); },
         {{"index", 0}, {"runstate", "ExternalEmergencyStop"}}, nullptr},
        {"run state outside the table", "rob1.IoControl.setConfigurableDigitalOutputRunstate", 0,
         [&] { io->setConfigurableDigitalOutputRunstate(2, runstate(99)); },
         {{"index", 2}, {"runstate", "None"}}, nullptr},
        {"input action outside the table", "rob1.IoControl.setToolDigitalInputAction", 0,
         [&] { io->setToolDigitalInputAction(0, action(42)); }, {{"index", 0}, {"action", "Default"}}, nullptr},
        {"input action by name", "rob1.IoControl.setStandardDigitalInputAction", 0,
         [&] { io->setStandardDigitalInputAction(4, StandardInputAction::PowerOn); },
         {{"index", 4}, {"action", "PowerOn"}}, nullptr},
        {"encoder keys", "rob1.IoControl.setEncDecoderType", 0, [&] { io->setEncDecoderType(3, 7); },
         {{"type", 3}, {"range_id", 7}}, nullptr},
        {"tick delta", "rob1.IoControl.unwindEncDeltaTickCount", 0, [&] { io->unwindEncDeltaTickCount(-5); },
         {{"delta_count", -5}}, nullptr},
        {"a return to defaults carries no params", "rob1.IoControl.setDigitalOutputRunstateDefault", 4,
         [&] { EXPECT_EQ(io->setDigitalOutputRunstateDefault(), 4); }, nullptr, nullptr},
        {"input mask with bit 31 set", "rob1.IoControl.getStandardDigitalInputs", 2147483649u,
         [&] { EXPECT_EQ(io->getStandardDigitalInputs(), 2147483649u); }, nullptr, nullptr},
        {"input action read by name", "rob1.IoControl.getToolDigitalInputAction", "ResumeProgram",
         [&] { EXPECT_EQ(io->getToolDigitalInputAction(1), StandardInputAction::ResumeProgram); },
         {{"index", 1}}, nullptr},
        {"run state read by its second name", "rob1.IoControl.getStandardAnalogOutputRunstate",
         "RobotEmergencyStop", [&] { EXPECT_EQ(io->getStandardAnalogOutputRunstate(0), runstate(8)); },
         {{"index", 0}}, nullptr},

        // RegisterControl
        {"bit offset as a number", "RegisterControl.getInt16RegisterBit", true,
         [&] { EXPECT_TRUE(reg->getInt16RegisterBit(7, 15)); }, {{"address", 7}, {"bit_offset", 15}},
         "\"bit_offset\":15"},
        {"bit offset above 127", "RegisterControl.setInt16RegisterBit", 0,
         [&] { reg->setInt16RegisterBit(0, 200, true); }, {{"address", 0}, {"bit_offset", 200}, {"value", true}},
         "\"bit_offset\":200"},
        {"largest address, never negative", "RegisterControl.setBoolInput", 0,
         [&] { reg->setBoolInput(maxAddress, true); }, {{"address", maxAddress}, {"value", true}},
         "\"address\":4294967295"},
        {"16-bit register value -1", "RegisterControl.setInt16Register", 0, [&] { reg->setInt16Register(1, -1); },
         {{"address", 1}, {"value", -1}}, nullptr},
        {"16-bit register read negative", "RegisterControl.getInt16Register", -2,
         [&] { EXPECT_EQ(reg->getInt16Register(3), -2); }, {{"address", 3}}, nullptr},
        {"largest Modbus output value", "RegisterControl.modbusSetOutputSignal", 0,
         [&] { reg->modbusSetOutputSignal("sig", 65535); }, {{"signal_name", "sig"}, {"value", 65535}},
         "\"value\":65535"},
        {"since above 2^63", "RegisterControl.variableUpdated", false,
         [&] { EXPECT_FALSE(reg->variableUpdated("v", maxSince)); }, {{"key", "v"}, {"since", maxSince}},
         "\"since\":18446744073709551615"},
        {"chars as signed numbers", "RegisterControl.setVecChar", 0,
         [&] { reg->setVecChar("k", {'A', 'B', '\xFF'}); }, {{"key", "k"}, {"value", {65, 66, -1}}}, nullptr},
        {"empty char default, chars read from numbers", "RegisterControl.getVecChar", json::array({-23, 97}),
         [&] { EXPECT_EQ(reg->getVecChar("k", {}), (std::vector<char>{'\xE9', 'a'})); },
         {{"key", "k"}, {"default_value", json::array()}}, nullptr},
        {"custom command: IP in capitals, bytes as numbers", "RegisterControl.modbusSendCustomCommand", 0,
         [&] { reg->modbusSendCustomCommand("10.0.0.2", 1, 16, {1, 255}); },
         {{"IP", "10.0.0.2"}, {"slave_number", 1}, {"function_code", 16}, {"data", {1, 255}}}, nullptr},
        {"custom command without data", "RegisterControl.modbusSendCustomCommand", 0,
         [&] { reg->modbusSendCustomCommand("", 0, 3, {}); },
         {{"IP", ""}, {"slave_number", 0}, {"function_code", 3}, {"data", json::array()}}, nullptr},
        {"add signal: device under device_info", "RegisterControl.modbusAddSignal", 0,
         [&] { reg->modbusAddSignal("dev", 2, 100, 3, "sig", true); },
         {{"device_info", "dev"},
          {"slave_number", 2},
          {"signal_address", 100},
          {"signal_type", 3},
          {"signal_name", "sig"},
          {"sequential_mode", true}},
         nullptr},
        {"float widened", "RegisterControl.setFloat", 0, [&] { reg->setFloat("k", 0.1F); },
         {{"key", "k"}, {"value", static_cast<double>(0.1F)}}, "0.10000000149011612"},
        {"float elements widened", "RegisterControl.setVecFloat", 0, [&] { reg->setVecFloat("k", {0.1F, 2.5F}); },
         {{"key", "k"}, {"value", {static_cast<double>(0.1F), 2.5}}}, nullptr},
        {"float register widened", "RegisterControl.setFloatOutput", 0, [&] { reg->setFloatOutput(2, 0.1F); },
         {{"address", 2}, {"value", static_cast<double>(0.1F)}}, "0.10000000149011612"},
        {"float read back", "RegisterControl.getFloat", 0.25, [&] { EXPECT_EQ(reg->getFloat("k", 0.1F), 0.25F); },
         {{"key", "k"}, {"default_value", static_cast<double>(0.1F)}}, nullptr},
        {"Modbus run state 9 by its first name", "RegisterControl.modbusSetOutputRunstate", 0,
         [&] { reg->modbusSetOutputRunstate("rob1", "sig", runstate(9)); },
         {{"robot_name", "rob1"}, {"signal_name", "sig"}, {"runstate", "ExternalEmergencyStop"}}, nullptr},
        {"Modbus input action outside the table", "RegisterControl.modbusSetDigitalInputAction", 0,
         [&] { reg->modbusSetDigitalInputAction("rob1", "sig", action(99)); },
         {{"robot_name", "rob1"}, {"signal_name", "sig"}, {"action", "Default"}}, nullptr},
        {"watchdog action a plain number", "RegisterControl.setWatchDog", 0,
         [&] { reg->setWatchDog("k", 0.5, 2); }, {{"key", "k"}, {"timeout", 0.5}, {"action", 2}}, nullptr},
        {"bool read with its default", "RegisterControl.getBool", false,
         [&] { EXPECT_FALSE(reg->getBool("flag", false)); }, {{"key", "flag"}, {"default_value", false}}, nullptr},
        {"empty key sent as it is", "RegisterControl.setString", 0, [&] { reg->setString("", "\xC3\xA9"); },
         {{"key", ""}, {"value", "\xC3\xA9"}}, nullptr},
        {"no params for the Modbus lists", "RegisterControl.modbusGetSignalNames", json::array({"a", "b"}),
         [&] { EXPECT_EQ(reg->modbusGetSignalNames(), (std::vector<std::string>{"a", "b"})); }, nullptr,
         nullptr},

        // Socket and Serial
        {"socket byte 0xFF", "Socket.socketSendByte", 0, [&] { sock->socketSendByte('\xFF', "s"); },
         {{"value", -1}, {"socket_name", "s"}}, nullptr},
        {"serial byte A", "Serial.serialSendByte", 0, [&] { ser->serialSendByte('A', "p"); },
         {{"value", 65}, {"serial_name", "p"}}, nullptr},
        {"socket chars as numbers", "Socket.socketSendAllString", 0,
         [&] { sock->socketSendAllString(true, {'A', 'B'}, "s"); },
         {{"is_check", true}, {"str", {65, 66}}, {"socket_name", "s"}}, nullptr},
        {"socket byte that is no UTF-8", "Socket.socketSendAllString", 0,
         [&] { sock->socketSendAllString(false, {'\xE9'}, "s"); },
         {{"is_check", false}, {"str", json::array({-23})}, {"socket_name", "s"}}, nullptr},
        {"serial empty list", "Serial.serialSendAllString", 0, [&] { ser->serialSendAllString(false, {}, "p"); },
         {{"is_check", false}, {"str", json::array()}, {"serial_name", "p"}}, nullptr},
        {"stop bits 1.5", "Serial.serialOpen", 0, [&] { ser->serialOpen("/dev/ttyS0", 115200, 1.5F, 1, "p"); },
         {{"device", "/dev/ttyS0"}, {"baud", 115200}, {"stop_bits", 1.5}, {"even", 1}, {"serial_name", "p"}},
         "\"stop_bits\":1.5"},
        {"stop bits 1 as a floating number", "Serial.serialOpen", 0,
         [&] { ser->serialOpen("/dev/ttyS1", 9600, 1.0F, 0, "q"); },
         {{"device", "/dev/ttyS1"}, {"baud", 9600}, {"stop_bits", 1.0}, {"even", 0}, {"serial_name", "q"}},
         "\"stop_bits\":1.0"},
        {"port outside 0..65535 unchanged", "Socket.socketOpen", 0,
         [&] { sock->socketOpen("10.0.0.9", 70000, "s"); },
         {{"address", "10.0.0.9"}, {"port", 70000}, {"socket_name", "s"}}, nullptr},
        {"connected flag read", "Socket.socketHasConnected", false,
         [&] { EXPECT_FALSE(sock->socketHasConnected("s")); }, {{"socket_name", "s"}}, nullptr},
    };

    // Floats are widened to double before they go out, so 0.1F appears as 0.10000000149011612. The
    // expected values cast 0.1F for that reason: the literal 0.1 is a different double and would
    // not match, while 0.25, 1.5 and 2.5 are exact in both types. The rows also show that some
    // arguments are passed on without a range check, among them port 70000, index -1 and a
    // duration of -0.25, so a caller gets no local error for them. The scripted input mask
    // 2147483649 is 2^31 + 1, with bits 31 and 0 set, and must not come back negative.
    runTraps(cases);
}

}  // namespace
