/*
 * Gives client code typed access to one robot's input and output signals: a call goes out as a
 * remote request and the reply comes back as the C++ result. The method picks the group of signals
 * and the index picks one within it, so an index has meaning only together with its group. The
 * sole data member is a pointer to a record shared among copies. Counts, values, domains and
 * actions come from separate requests, so several of them read in a row are not one snapshot of
 * the controller.
 */
#pragma once

#include "zorv_sdk/interface/types.h"

namespace kovo {
namespace jsonrpc_client {
// A forward declaration is enough for the pointer member below and keeps the JSON-RPC client's own
// headers out of code that includes this one.
class IoControlImpl;
}  // namespace jsonrpc_client

namespace common_interface {

/// Standard, configurable, tool and static-link inputs and outputs, their
/// actions and run states, and encoders of one robot.
///
/// Handed out by RobotInterface::getIoControl as a shared object, usable while
/// its RpcClient lives. Every operation is one remote call named
/// "<robot>.IoControl.<operation>", with the arguments as named parameters. A
/// failed call throws ZorvException; in exception-free mode it returns the mock
/// value of its result type and leaves the code in RpcClient::errorCode. A copy
/// shares the record of its source and never owns it.
class ZORV_SDK_EXPORT IoControl
{
public:
    // Takes neither a client nor a robot name, so constructing an object does not choose a robot;
    // obtain working objects from the getter named above.
    IoControl();
    IoControl(const IoControl &other);
    IoControl &operator=(const IoControl &other);
    // Only the destructor is virtual. An operation redeclared in a derived class hides the one
    // here, and calls through an IoControl pointer still reach this class.
    virtual ~IoControl();

    // A bool has no spare value to signal failure, so in exception-free mode read
    // RpcClient::errorCode before acting on the result.
    bool getConfigurableDigitalInput(int index);
    StandardInputAction getConfigurableDigitalInputAction(int index);
    int getConfigurableDigitalInputNum();
    // One request returns a whole 32-bit word, while polling eight inputs by index takes eight
    // requests whose answers may belong to different moments.
    uint32_t getConfigurableDigitalInputs();
    bool getConfigurableDigitalOutput(int index);
    int getConfigurableDigitalOutputNum();
    StandardOutputRunState getConfigurableDigitalOutputRunstate(int index);
    uint32_t getConfigurableDigitalOutputs();
    int getEncDecoderType();
    // Subtract two readings in a 64-bit type: 2000000000 - (-2000000000) is 4000000000, above the
    // int maximum of 2147483647.
    int getEncTickCount();
    uint32_t getHandleIoStatus();
    int getHandleType();
    double getStandardAnalogInput(int index);
    int getStandardAnalogInputDomain(int index);
    int getStandardAnalogInputNum();
    double getStandardAnalogOutput(int index);
    int getStandardAnalogOutputDomain(int index);
    int getStandardAnalogOutputNum();
    StandardOutputRunState getStandardAnalogOutputRunstate(int index);
    bool getStandardDigitalInput(int index);
    StandardInputAction getStandardDigitalInputAction(int index);
    int getStandardDigitalInputNum();
    uint32_t getStandardDigitalInputs();
    bool getStandardDigitalOutput(int index);
    int getStandardDigitalOutputNum();
    StandardOutputRunState getStandardDigitalOutputRunstate(int index);
    uint32_t getStandardDigitalOutputs();
    // Static links offer just a count and a word for each direction; this class has no access by
    // index and no setter for them.
    int getStaticLinkInputNum();
    uint32_t getStaticLinkInputs();
    int getStaticLinkOutputNum();
    uint32_t getStaticLinkOutputs();
    double getToolAnalogInput(int index);
    int getToolAnalogInputDomain(int index);
    int getToolAnalogInputNum();
    double getToolAnalogOutput(int index);
    int getToolAnalogOutputDomain(int index);
    int getToolAnalogOutputNum();
    StandardOutputRunState getToolAnalogOutputRunstate(int index);
    bool getToolButtonStatus();
    bool getToolDigitalInput(int index);
    StandardInputAction getToolDigitalInputAction(int index);
    int getToolDigitalInputNum();
    uint32_t getToolDigitalInputs();
    bool getToolDigitalOutput(int index);
    int getToolDigitalOutputNum();
    StandardOutputRunState getToolDigitalOutputRunstate(int index);
    uint32_t getToolDigitalOutputs();
    int getToolVoltageOutputDomain();
    bool hasEncoderSensor();
    bool isToolIoInput(int index);
    int setAnalogOutputAfterEStopDefault();
    int setConfigurableDigitalInputAction(int index, StandardInputAction action);
    int setConfigurableDigitalOutput(int index, bool value);
    int setConfigurableDigitalOutputAfterEStop(int index, bool value);
    // Argument order matters because the compiler converts silently: (3, 0.5, true) would pass
    // value true and duration 1.0.
    int setConfigurableDigitalOutputPulse(int index, bool value, double duration);
    int setConfigurableDigitalOutputRunstate(int index, StandardOutputRunState runstate);
    // Takes no index, so it cannot be limited to one input; use the setters with an action
    // argument for that.
    int setDigitalInputActionDefault();
    int setDigitalOutputAfterEStopDefault();
    int setDigitalOutputRunstateDefault();
    int setEncDecoderType(int type, int range_id);
    int setEncTickCount(int tick);
    int setStandardAnalogInputDomain(int index, int domain);
    int setStandardAnalogOutput(int index, double value);
    // The values for after an emergency stop have setters but no getters here, so a caller who
    // needs them later must remember them.
    int setStandardAnalogOutputAfterEStop(int index, double value);
    int setStandardAnalogOutputDomain(int index, int domain);
    int setStandardAnalogOutputRunstate(int index, StandardOutputRunState runstate);
    int setStandardDigitalInputAction(int index, StandardInputAction action);
    int setStandardDigitalOutput(int index, bool value);
    int setStandardDigitalOutputAfterEStop(int index, bool value);
    int setStandardDigitalOutputPulse(int index, bool value, double duration);
    int setStandardDigitalOutputRunstate(int index, StandardOutputRunState runstate);
    int setToolAnalogInputDomain(int index, int domain);
    int setToolAnalogOutput(int index, double value);
    int setToolAnalogOutputDomain(int index, int domain);
    int setToolAnalogOutputRunstate(int index, StandardOutputRunState runstate);
    int setToolDigitalInputAction(int index, StandardInputAction action);
    int setToolDigitalOutput(int index, bool value);
    int setToolDigitalOutputPulse(int index, bool value, double duration);
    int setToolDigitalOutputRunstate(int index, StandardOutputRunState runstate);
    int setToolIoInput(int index, bool input);
    int setToolVoltageOutputDomain(int domain);
    int unwindEncDeltaTickCount(int delta_count);

protected:
    // Part of the exported class's binary layout: adding a data member changes the object size
    // that already built client programs rely on.
    jsonrpc_client::IoControlImpl *d_;
};

}  // namespace common_interface
}  // namespace kovo
