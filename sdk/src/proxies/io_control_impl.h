/*
 * Declares the I/O object and its record, whose methods are grouped by channel family: standard,
 * configurable, tool and static link, plus the encoder and the handle. Within a family, a getter
 * with an index reads one channel, a getter ending in Num gives a count, and a plural digital
 * getter returns the whole group as one 32-bit word. Input channels are configured with a
 * StandardInputAction and outputs with a StandardOutputRunState. The name is given at
 * construction, so calls carry at most a channel index and values.
 */
#pragma once

#include <memory>
#include <string>

#include "proxies/record.h"
#include "zorv_sdk/interface/io_control.h"

namespace kovo {
namespace jsonrpc_client {

/// Record behind one IoControl object: one proxy per remote operation, each
/// defined by a row in io_control_impl.cpp.
class IoControlImpl : public NamedRecord
{
public:
    IoControlImpl(const std::string &name, const ClientRef &client, bool mock);

    bool getConfigurableDigitalInput(int index);
    common_interface::StandardInputAction getConfigurableDigitalInputAction(int index);
    int getConfigurableDigitalInputNum();
    // Returns the group in one call, so a caller that needs several inputs need not make one call
    // per index. A uint32_t has room for at most 32 channels.
    uint32_t getConfigurableDigitalInputs();
    bool getConfigurableDigitalOutput(int index);
    int getConfigurableDigitalOutputNum();
    common_interface::StandardOutputRunState getConfigurableDigitalOutputRunstate(int index);
    uint32_t getConfigurableDigitalOutputs();
    // Returns a single int, although setEncDecoderType takes both a type and a range_id, so the
    // range does not come back from this call.
    int getEncDecoderType();
    int getEncTickCount();
    uint32_t getHandleIoStatus();
    int getHandleType();
    double getStandardAnalogInput(int index);
    int getStandardAnalogInputDomain(int index);
    int getStandardAnalogInputNum();
    double getStandardAnalogOutput(int index);
    int getStandardAnalogOutputDomain(int index);
    int getStandardAnalogOutputNum();
    common_interface::StandardOutputRunState getStandardAnalogOutputRunstate(int index);
    bool getStandardDigitalInput(int index);
    common_interface::StandardInputAction getStandardDigitalInputAction(int index);
    int getStandardDigitalInputNum();
    uint32_t getStandardDigitalInputs();
    bool getStandardDigitalOutput(int index);
    int getStandardDigitalOutputNum();
    common_interface::StandardOutputRunState getStandardDigitalOutputRunstate(int index);
    uint32_t getStandardDigitalOutputs();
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
    common_interface::StandardOutputRunState getToolAnalogOutputRunstate(int index);
    bool getToolButtonStatus();
    bool getToolDigitalInput(int index);
    common_interface::StandardInputAction getToolDigitalInputAction(int index);
    int getToolDigitalInputNum();
    uint32_t getToolDigitalInputs();
    bool getToolDigitalOutput(int index);
    int getToolDigitalOutputNum();
    common_interface::StandardOutputRunState getToolDigitalOutputRunstate(int index);
    uint32_t getToolDigitalOutputs();
    // Takes no index, unlike the analog domain getters, and setToolVoltageOutputDomain likewise
    // takes just the domain.
    int getToolVoltageOutputDomain();
    bool hasEncoderSensor();
    bool isToolIoInput(int index);
    // Has no index or value, in contrast to setStandardAnalogOutputAfterEStop, which sets one
    // channel to a given value.
    int setAnalogOutputAfterEStopDefault();
    int setConfigurableDigitalInputAction(int index, common_interface::StandardInputAction action);
    int setConfigurableDigitalOutput(int index, bool value);
    int setConfigurableDigitalOutputAfterEStop(int index, bool value);
    // value comes before duration, and C++ converts silently between bool and double. A swapped
    // call such as (3, 0.5, true) compiles and passes value true and duration 1.0.
    int setConfigurableDigitalOutputPulse(int index, bool value, double duration);
    int setConfigurableDigitalOutputRunstate(int index, common_interface::StandardOutputRunState runstate);
    int setDigitalInputActionDefault();
    int setDigitalOutputAfterEStopDefault();
    int setDigitalOutputRunstateDefault();
    int setEncDecoderType(int type, int range_id);
    int setEncTickCount(int tick);
    int setStandardAnalogInputDomain(int index, int domain);
    // The value is a double here and a bool in setStandardDigitalOutput. Passing 0.5 to the
    // digital setter compiles and becomes true.
    int setStandardAnalogOutput(int index, double value);
    int setStandardAnalogOutputAfterEStop(int index, double value);
    int setStandardAnalogOutputDomain(int index, int domain);
    int setStandardAnalogOutputRunstate(int index, common_interface::StandardOutputRunState runstate);
    int setStandardDigitalInputAction(int index, common_interface::StandardInputAction action);
    int setStandardDigitalOutput(int index, bool value);
    int setStandardDigitalOutputAfterEStop(int index, bool value);
    int setStandardDigitalOutputPulse(int index, bool value, double duration);
    int setStandardDigitalOutputRunstate(int index, common_interface::StandardOutputRunState runstate);
    int setToolAnalogInputDomain(int index, int domain);
    int setToolAnalogOutput(int index, double value);
    int setToolAnalogOutputDomain(int index, int domain);
    int setToolAnalogOutputRunstate(int index, common_interface::StandardOutputRunState runstate);
    int setToolDigitalInputAction(int index, common_interface::StandardInputAction action);
    int setToolDigitalOutput(int index, bool value);
    int setToolDigitalOutputPulse(int index, bool value, double duration);
    int setToolDigitalOutputRunstate(int index, common_interface::StandardOutputRunState runstate);
    // Sets per index the flag that isToolIoInput reads.
    int setToolIoInput(int index, bool input);
    int setToolVoltageOutputDomain(int domain);
    // The result and the status of the setters above share the type int, so the return type does
    // not tell a count from a code.
    int unwindEncDeltaTickCount(int delta_count);
};

/// The IoControl object that the library hands out: owns its record.
class IoControl1 : public common_interface::IoControl
{
public:
    IoControl1(const std::string &name, const ClientRef &client, bool mock);
    ~IoControl1() override;
};

}  // namespace jsonrpc_client
}  // namespace kovo
