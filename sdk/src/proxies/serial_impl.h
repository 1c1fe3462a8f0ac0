#pragma once

#include <memory>
#include <string>

#include "proxies/record.h"
#include "zorv_sdk/interface/serial.h"

namespace kovo {
namespace jsonrpc_client {

/// Record behind one Serial object: one proxy per remote operation, each
/// defined by a row in serial_impl.cpp.
class SerialImpl : public ControllerRecord
{
public:
    SerialImpl(const ClientRef &client, bool mock);

    int serialClose(const std::string &serial_name);
    int serialOpen(const std::string &device, int baud, float stop_bits, int even, const std::string &serial_name);
    int serialReadByte(const std::string &variable, const std::string &serial_name);
    int serialReadByteList(int number, const std::string &variable, const std::string &serial_name);
    int serialReadString(const std::string &variable, const std::string &serial_name, const std::string &prefix, const std::string &suffix, bool interpret_escape);
    int serialSendAllString(bool is_check, const std::vector<char> &str, const std::string &serial_name);
    int serialSendByte(char value, const std::string &serial_name);
    int serialSendInt(int value, const std::string &serial_name);
    int serialSendLine(const std::string &str, const std::string &serial_name);
    int serialSendString(const std::string &str, const std::string &serial_name);
};

/// The Serial object that the library hands out: owns its record.
class Serial1 : public common_interface::Serial
{
public:
    Serial1(const ClientRef &client, bool mock);
    ~Serial1() override;
};

}  // namespace jsonrpc_client
}  // namespace kovo
