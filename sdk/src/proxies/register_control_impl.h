/*
 * Gives client code typed access to the controller's registers, named variables and Modbus
 * signals, which live behind a remote link. A method call turns its arguments into named
 * parameters and goes through Record::call, so no register value is kept on this side and a
 * repeated read is a new request. The only state is what Record holds: the client reference, the
 * mock flag and the method prefix. RegisterControl1 is the object users see, and it needs its
 * record for as long as it lives.
 */
#pragma once

#include <memory>
#include <string>

#include "proxies/record.h"
#include "zorv_sdk/interface/register_control.h"

namespace kovo {
namespace jsonrpc_client {

/// Record behind one RegisterControl object: one proxy per remote operation, each
/// defined by a row in register_control_impl.cpp.
class RegisterControlImpl : public ControllerRecord
{
public:
    // Takes no robot name, because ControllerRecord builds the prefix from the class alone; two
    // records on one client therefore reach the same remote methods. The client may be null only
    // together with the mock flag.
    RegisterControlImpl(const ClientRef &client, bool mock);

    int addInt32RegEncoder(int encoder_id, int range_id, const std::string &key);
    int addModbusEncoder(int encoder_id, int range_id, const std::string &signal_name);
    int clearNamedVariable(const std::string &key);
    int deleteVirtualEncoder(int encoder_id);
    // A mock object answers the mock value of bool, not default_value, because a mock call reads
    // none of its arguments. The same holds for the other getters with a default.
    bool getBool(const std::string &key, bool default_value);
    // The address is unsigned, so a negative argument wraps before the call: -1 is sent as
    // 4294967295.
    bool getBoolInput(uint32_t address);
    bool getBoolOutput(uint32_t address);
    double getDouble(const std::string &key, double default_value);
    double getDoubleInput(uint32_t address);
    double getDoubleOutput(uint32_t address);
    float getFloat(const std::string &key, float default_value);
    float getFloatInput(uint32_t address);
    float getFloatOutput(uint32_t address);
    int16_t getInt16Register(uint32_t address);
    // An int16_t has 16 bits, so offsets 0 to 15 name a bit, while the uint8_t parameter can also
    // carry 16 to 255.
    bool getInt16RegisterBit(uint32_t address, uint8_t bit_offset);
    int getInt32(const std::string &key, int default_value);
    int getInt32Input(uint32_t address);
    int getInt32Output(uint32_t address);
    int getModbusDeviceStatus(const std::string &device_name);
    std::string getNamedVariableType(const std::string &key);
    std::string getString(const std::string &key, const std::string &default_value);
    std::vector<char> getVecChar(const std::string &key, const std::vector<char> &default_value);
    std::vector<double> getVecDouble(const std::string &key, const std::vector<double> &default_value);
    std::vector<float> getVecFloat(const std::string &key, const std::vector<float> &default_value);
    std::vector<int> getVecInt32(const std::string &key, const std::vector<int> &default_value);
    int getWatchDogAction(const std::string &key);
    int getWatchDogTimeout(const std::string &key);
    bool hasNamedVariable(const std::string &key);
    // Three int parameters stand side by side here, so swapping slave_number, signal_address and
    // signal_type still compiles; keep the order in step with the interface.
    int modbusAddSignal(const std::string &device_info, int slave_number, int signal_address, int signal_type, const std::string &signal_name, bool sequential_mode);
    int modbusDeleteAllSignals();
    int modbusDeleteSignal(const std::string &signal_name);
    int modbusGetSignalError(const std::string &signal_name);
    std::vector<int> modbusGetSignalErrors();
    int modbusGetSignalIndex(const std::string &signal_name);
    std::vector<std::string> modbusGetSignalNames();
    int modbusGetSignalStatus(const std::string &signal_name);
    std::vector<int> modbusGetSignalTypes();
    std::vector<int> modbusGetSignalValues();
    int modbusSendCustomCommand(const std::string &IP, int slave_number, int function_code, const std::vector<uint8_t> &data);
    // The record's prefix holds no robot name, so the robot has to travel as an argument here,
    // unlike in the classes built on NamedRecord.
    int modbusSetDigitalInputAction(const std::string &robot_name, const std::string &signal_name, common_interface::StandardInputAction action);
    int modbusSetOutputRunstate(const std::string &robot_name, const std::string &signal_name, common_interface::StandardOutputRunState runstate);
    // The value is narrowed to 16 bits at the call, before anything is sent: 70000 arrives as
    // 4464, which is 70000 - 65536.
    int modbusSetOutputSignal(const std::string &signal_name, uint16_t value);
    int modbusSetOutputSignalPulse(const std::string &signal_name, uint16_t value, double duration);
    int modbusSetOutputSignalWithTimeout(const std::string &signal_name, uint16_t value, double timeout);
    int modbusSetSignalUpdateFrequency(const std::string &signal_name, int update_frequency);
    int setBool(const std::string &key, bool value);
    int setBoolInput(uint32_t address, bool value);
    int setBoolOutput(uint32_t address, bool value);
    int setDouble(const std::string &key, double value);
    int setDoubleInput(uint32_t address, double value);
    int setDoubleOutput(uint32_t address, double value);
    int setFloat(const std::string &key, float value);
    int setFloatInput(uint32_t address, float value);
    int setFloatOutput(uint32_t address, float value);
    // The register value is signed: a raw word of 40000 has to be written as -25536, which is
    // 40000 - 65536.
    int setInt16Register(uint32_t address, int16_t value);
    int setInt16RegisterBit(uint32_t address, uint8_t bit_offset, bool value);
    int setInt32(const std::string &key, int value);
    int setInt32Input(uint32_t address, int value);
    int setInt32Output(uint32_t address, int value);
    int setString(const std::string &key, const std::string &value);
    int setVecChar(const std::string &key, const std::vector<char> &value);
    int setVecDouble(const std::string &key, const std::vector<double> &value);
    int setVecFloat(const std::string &key, const std::vector<float> &value);
    int setVecInt32(const std::string &key, const std::vector<int> &value);
    // The timeout goes in as a double while getWatchDogTimeout answers an int, so a value such as
    // 0.5 cannot be read back as written.
    int setWatchDog(const std::string &key, double timeout, int action);
    bool variableUpdated(const std::string &key, uint64_t since);
};

/// The RegisterControl object that the library hands out: owns its record.
class RegisterControl1 : public common_interface::RegisterControl
{
public:
    // Hands the same client and mock flag on to the record, so the choice between mock and remote
    // is fixed for the object's whole life.
    RegisterControl1(const ClientRef &client, bool mock);
    // The override shows that the interface's destructor is virtual, so deleting through a
    // RegisterControl pointer also ends up here, where the record's ownership ends.
    ~RegisterControl1() override;
};

}  // namespace jsonrpc_client
}  // namespace kovo
