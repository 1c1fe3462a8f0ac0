// Every remote operation of IoControl, RegisterControl, Socket and Serial
// against the fake controller: each reaches it under its own name and its
// scripted result comes back converted.

#include "sweep_support.h"
#include "zorv_sdk/interface/io_control.h"
#include "zorv_sdk/interface/register_control.h"
#include "zorv_sdk/interface/robot_interface.h"
#include "zorv_sdk/interface/serial.h"
#include "zorv_sdk/interface/socket.h"

namespace {

using namespace kovo::common_interface;

// The derived class adds no members and serves to give these tests the suite name IoSweep. Shared
// setup belongs in sweep::SweepTest, while anything needed only by the I/O tests can go here.
// GoogleTest creates a separate object for each test, so the four tests can run alone or in any
// order.
class IoSweep : public sweep::SweepTest
{
};

// The rows cover 82 operations on rob1, and one of them, getToolButtonStatus, is repeated on rob2.
// One repeat is enough to show that the robot name follows the object, because the rob1 rows
// already cover the method names.
TEST_F(IoSweep, IoControl)
{
    // The robot name is the first part of the prefix because this object is obtained from a robot.
    // The expected name for the first row is "rob1.IoControl.getConfigurableDigitalInput".
    auto io = target(robot()->getIoControl(), "rob1.IoControl.");
    // The first four names share one stem and differ only in the ending: nothing, Action, Num or a
    // plural s. Such near twins are easily swapped when a proxy method is copied, which is why
    // each has a row even though they look repetitive.
    SWEEP(io, IoControl, getConfigurableDigitalInput);
    SWEEP(io, IoControl, getConfigurableDigitalInputAction);
    SWEEP(io, IoControl, getConfigurableDigitalInputNum);
    SWEEP(io, IoControl, getConfigurableDigitalInputs);
    SWEEP(io, IoControl, getConfigurableDigitalOutput);
    SWEEP(io, IoControl, getConfigurableDigitalOutputNum);
    SWEEP(io, IoControl, getConfigurableDigitalOutputRunstate);
    SWEEP(io, IoControl, getConfigurableDigitalOutputs);
    SWEEP(io, IoControl, getEncDecoderType);
    SWEEP(io, IoControl, getEncTickCount);
    SWEEP(io, IoControl, getHandleIoStatus);
    SWEEP(io, IoControl, getHandleType);
    // The analog names do not mirror each other fully: the output side has a Runstate getter and
    // the input side has none. Check the interface before adding a row by analogy with its
    // neighbours.
    SWEEP(io, IoControl, getStandardAnalogInput);
    SWEEP(io, IoControl, getStandardAnalogInputDomain);
    SWEEP(io, IoControl, getStandardAnalogInputNum);
    SWEEP(io, IoControl, getStandardAnalogOutput);
    SWEEP(io, IoControl, getStandardAnalogOutputDomain);
    SWEEP(io, IoControl, getStandardAnalogOutputNum);
    SWEEP(io, IoControl, getStandardAnalogOutputRunstate);
    SWEEP(io, IoControl, getStandardDigitalInput);
    SWEEP(io, IoControl, getStandardDigitalInputAction);
    SWEEP(io, IoControl, getStandardDigitalInputNum);
    SWEEP(io, IoControl, getStandardDigitalInputs);
    SWEEP(io, IoControl, getStandardDigitalOutput);
    SWEEP(io, IoControl, getStandardDigitalOutputNum);
    SWEEP(io, IoControl, getStandardDigitalOutputRunstate);
    SWEEP(io, IoControl, getStandardDigitalOutputs);
    // Static link operations appear in this list only as getters, so there are no matching rows in
    // the set block below.
    SWEEP(io, IoControl, getStaticLinkInputNum);
    SWEEP(io, IoControl, getStaticLinkInputs);
    SWEEP(io, IoControl, getStaticLinkOutputNum);
    SWEEP(io, IoControl, getStaticLinkOutputs);
    SWEEP(io, IoControl, getToolAnalogInput);
    SWEEP(io, IoControl, getToolAnalogInputDomain);
    SWEEP(io, IoControl, getToolAnalogInputNum);
    SWEEP(io, IoControl, getToolAnalogOutput);
    SWEEP(io, IoControl, getToolAnalogOutputDomain);
    SWEEP(io, IoControl, getToolAnalogOutputNum);
    SWEEP(io, IoControl, getToolAnalogOutputRunstate);
    SWEEP(io, IoControl, getToolButtonStatus);
    SWEEP(io, IoControl, getToolDigitalInput);
    SWEEP(io, IoControl, getToolDigitalInputAction);
    SWEEP(io, IoControl, getToolDigitalInputNum);
    SWEEP(io, IoControl, getToolDigitalInputs);
    SWEEP(io, IoControl, getToolDigitalOutput);
    SWEEP(io, IoControl, getToolDigitalOutputNum);
    SWEEP(io, IoControl, getToolDigitalOutputRunstate);
    SWEEP(io, IoControl, getToolDigitalOutputs);
    SWEEP(io, IoControl, getToolVoltageOutputDomain);
    SWEEP(io, IoControl, hasEncoderSensor);
    // isToolIoInput is paired with setToolIoInput near the end. The two rows are independent, and
    // the value read here does not come from that setter.
    SWEEP(io, IoControl, isToolIoInput);
    // Three setters in this block end in Default: this one, setDigitalInputActionDefault and
    // setDigitalOutputAfterEStopDefault, followed by setDigitalOutputRunstateDefault as the
    // fourth. Their names carry no Standard, Configurable or Tool part, so they are separate
    // operations and not variants of one group's setter.
    SWEEP(io, IoControl, setAnalogOutputAfterEStopDefault);
    SWEEP(io, IoControl, setConfigurableDigitalInputAction);
    // The configurable and standard digital outputs each have four setters: the plain one,
    // AfterEStop, Pulse and Runstate. The tool digital output has three, without AfterEStop, so
    // its shorter run of rows is not an omission from the pattern.
    SWEEP(io, IoControl, setConfigurableDigitalOutput);
    SWEEP(io, IoControl, setConfigurableDigitalOutputAfterEStop);
    SWEEP(io, IoControl, setConfigurableDigitalOutputPulse);
    SWEEP(io, IoControl, setConfigurableDigitalOutputRunstate);
    SWEEP(io, IoControl, setDigitalInputActionDefault);
    SWEEP(io, IoControl, setDigitalOutputAfterEStopDefault);
    SWEEP(io, IoControl, setDigitalOutputRunstateDefault);
    SWEEP(io, IoControl, setEncDecoderType);
    SWEEP(io, IoControl, setEncTickCount);
    SWEEP(io, IoControl, setStandardAnalogInputDomain);
    SWEEP(io, IoControl, setStandardAnalogOutput);
    SWEEP(io, IoControl, setStandardAnalogOutputAfterEStop);
    SWEEP(io, IoControl, setStandardAnalogOutputDomain);
    SWEEP(io, IoControl, setStandardAnalogOutputRunstate);
    SWEEP(io, IoControl, setStandardDigitalInputAction);
    SWEEP(io, IoControl, setStandardDigitalOutput);
    SWEEP(io, IoControl, setStandardDigitalOutputAfterEStop);
    SWEEP(io, IoControl, setStandardDigitalOutputPulse);
    SWEEP(io, IoControl, setStandardDigitalOutputRunstate);
    SWEEP(io, IoControl, setToolAnalogInputDomain);
    SWEEP(io, IoControl, setToolAnalogOutput);
    SWEEP(io, IoControl, setToolAnalogOutputDomain);
    SWEEP(io, IoControl, setToolAnalogOutputRunstate);
    SWEEP(io, IoControl, setToolDigitalInputAction);
    SWEEP(io, IoControl, setToolDigitalOutput);
    SWEEP(io, IoControl, setToolDigitalOutputPulse);
    SWEEP(io, IoControl, setToolDigitalOutputRunstate);
    SWEEP(io, IoControl, setToolIoInput);
    SWEEP(io, IoControl, setToolVoltageOutputDomain);
    SWEEP(io, IoControl, unwindEncDeltaTickCount);

    // Another robot's object carries that robot's name.
    SWEEP(target(client_.getRobotInterface("rob2")->getIoControl(), "rob2.IoControl."), IoControl,
          getToolButtonStatus);
}

// Getters and setters are swept as separate blocks and never as a round trip. A result comes from
// the fake's script and not from a value stored by an earlier row, so getBool can run long before
// setBool.
TEST_F(IoSweep, RegisterControl)
{
    // This object comes straight from the client and not from a robot, so the prefix has no owner
    // part. The first row expects "RegisterControl.addInt32RegEncoder", and adding "rob1." in
    // front would make every name in this test wrong.
    auto reg = target(client_.getRegisterControl(), "RegisterControl.");
    SWEEP(reg, RegisterControl, addInt32RegEncoder);
    SWEEP(reg, RegisterControl, addModbusEncoder);
    SWEEP(reg, RegisterControl, clearNamedVariable);
    SWEEP(reg, RegisterControl, deleteVirtualEncoder);
    // Bool, Double, Float and Int32 each have a plain, an Input and an Output getter, which makes
    // twelve rows. Int16 has a Register and a RegisterBit form instead, and String and the four
    // Vec types have the plain form alone. That gives 19 getters, matched one for one by the 19
    // setters from setBool to setVecInt32.
    SWEEP(reg, RegisterControl, getBool);
    SWEEP(reg, RegisterControl, getBoolInput);
    SWEEP(reg, RegisterControl, getBoolOutput);
    SWEEP(reg, RegisterControl, getDouble);
    SWEEP(reg, RegisterControl, getDoubleInput);
    SWEEP(reg, RegisterControl, getDoubleOutput);
    SWEEP(reg, RegisterControl, getFloat);
    SWEEP(reg, RegisterControl, getFloatInput);
    SWEEP(reg, RegisterControl, getFloatOutput);
    SWEEP(reg, RegisterControl, getInt16Register);
    SWEEP(reg, RegisterControl, getInt16RegisterBit);
    SWEEP(reg, RegisterControl, getInt32);
    SWEEP(reg, RegisterControl, getInt32Input);
    SWEEP(reg, RegisterControl, getInt32Output);
    SWEEP(reg, RegisterControl, getModbusDeviceStatus);
    SWEEP(reg, RegisterControl, getNamedVariableType);
    SWEEP(reg, RegisterControl, getString);
    SWEEP(reg, RegisterControl, getVecChar);
    SWEEP(reg, RegisterControl, getVecDouble);
    SWEEP(reg, RegisterControl, getVecFloat);
    SWEEP(reg, RegisterControl, getVecInt32);
    // The watchdog has two getters, for action and timeout, but a single setter, setWatchDog, so
    // these rows do not pair up with the set block.
    SWEEP(reg, RegisterControl, getWatchDogAction);
    SWEEP(reg, RegisterControl, getWatchDogTimeout);
    SWEEP(reg, RegisterControl, hasNamedVariable);
    SWEEP(reg, RegisterControl, modbusAddSignal);
    SWEEP(reg, RegisterControl, modbusDeleteAllSignals);
    SWEEP(reg, RegisterControl, modbusDeleteSignal);
    // modbusGetSignalError and modbusGetSignalErrors differ by one letter and are two operations.
    // Both rows must stay.
    SWEEP(reg, RegisterControl, modbusGetSignalError);
    SWEEP(reg, RegisterControl, modbusGetSignalErrors);
    SWEEP(reg, RegisterControl, modbusGetSignalIndex);
    SWEEP(reg, RegisterControl, modbusGetSignalNames);
    SWEEP(reg, RegisterControl, modbusGetSignalStatus);
    SWEEP(reg, RegisterControl, modbusGetSignalTypes);
    SWEEP(reg, RegisterControl, modbusGetSignalValues);
    SWEEP(reg, RegisterControl, modbusSendCustomCommand);
    SWEEP(reg, RegisterControl, modbusSetDigitalInputAction);
    SWEEP(reg, RegisterControl, modbusSetOutputRunstate);
    // The plain, Pulse and WithTimeout forms are three remote names and not overloads of one, so
    // each has its own row.
    SWEEP(reg, RegisterControl, modbusSetOutputSignal);
    SWEEP(reg, RegisterControl, modbusSetOutputSignalPulse);
    SWEEP(reg, RegisterControl, modbusSetOutputSignalWithTimeout);
    SWEEP(reg, RegisterControl, modbusSetSignalUpdateFrequency);
    SWEEP(reg, RegisterControl, setBool);
    SWEEP(reg, RegisterControl, setBoolInput);
    SWEEP(reg, RegisterControl, setBoolOutput);
    SWEEP(reg, RegisterControl, setDouble);
    SWEEP(reg, RegisterControl, setDoubleInput);
    SWEEP(reg, RegisterControl, setDoubleOutput);
    SWEEP(reg, RegisterControl, setFloat);
    SWEEP(reg, RegisterControl, setFloatInput);
    SWEEP(reg, RegisterControl, setFloatOutput);
    SWEEP(reg, RegisterControl, setInt16Register);
    SWEEP(reg, RegisterControl, setInt16RegisterBit);
    SWEEP(reg, RegisterControl, setInt32);
    SWEEP(reg, RegisterControl, setInt32Input);
    SWEEP(reg, RegisterControl, setInt32Output);
    SWEEP(reg, RegisterControl, setString);
    SWEEP(reg, RegisterControl, setVecChar);
    SWEEP(reg, RegisterControl, setVecDouble);
    SWEEP(reg, RegisterControl, setVecFloat);
    SWEEP(reg, RegisterControl, setVecInt32);
    SWEEP(reg, RegisterControl, setWatchDog);
    SWEEP(reg, RegisterControl, variableUpdated);
}

// No connection is opened for these calls. The sweep starts with socketClose and reaches
// socketOpen two rows later, which works because the fake answers each call from its script
// without a real peer.
TEST_F(IoSweep, Socket)
{
    // The prefix is the bare interface name, as for RegisterControl. The method names repeat the
    // word in lower case, so the full name is "Socket.socketOpen", and neither part can be
    // dropped.
    auto sock = target(client_.getSocket(), "Socket.");
    SWEEP(sock, Socket, socketClose);
    SWEEP(sock, Socket, socketHasConnected);
    SWEEP(sock, Socket, socketOpen);
    SWEEP(sock, Socket, socketReadAllString);
    SWEEP(sock, Socket, socketReadAsciiFloat);
    SWEEP(sock, Socket, socketReadBinaryInteger);
    SWEEP(sock, Socket, socketReadByteList);
    SWEEP(sock, Socket, socketReadString);
    SWEEP(sock, Socket, socketSendAllString);
    SWEEP(sock, Socket, socketSendByte);
    SWEEP(sock, Socket, socketSendInt);
    SWEEP(sock, Socket, socketSendLine);
    SWEEP(sock, Socket, socketSendString);
}

// Nine of the ten operations have a Socket counterpart with the same ending, such as serialOpen
// and socketOpen. serialReadByte is the extra one, while Socket alone has HasConnected,
// ReadAllString, ReadAsciiFloat and ReadBinaryInteger. A row copied from one test to the other
// therefore needs checking against the interface.
TEST_F(IoSweep, Serial)
{
    // The interface name here keeps a proxy that forwards to the Socket side from passing, since
    // "Serial." and "Socket." lead to different expected names.
    auto ser = target(client_.getSerial(), "Serial.");
    SWEEP(ser, Serial, serialClose);
    SWEEP(ser, Serial, serialOpen);
    SWEEP(ser, Serial, serialReadByte);
    SWEEP(ser, Serial, serialReadByteList);
    SWEEP(ser, Serial, serialReadString);
    SWEEP(ser, Serial, serialSendAllString);
    SWEEP(ser, Serial, serialSendByte);
    SWEEP(ser, Serial, serialSendInt);
    SWEEP(ser, Serial, serialSendLine);
    SWEEP(ser, Serial, serialSendString);
}

}  // namespace
