#pragma once

#include "zorv_sdk/interface/types.h"

namespace kovo {
namespace jsonrpc_client {
class SerialImpl;
}  // namespace jsonrpc_client

namespace common_interface {

/// Serial-port commands carried out by the controller.
///
/// Handed out by ZorvApi::getSerial as a shared object, usable while its
/// RpcClient lives. Every operation is one remote call named
/// "Serial.<operation>", with the arguments as named parameters. A failed call
/// throws ZorvException; in exception-free mode it returns the mock value of
/// its result type and leaves the code in RpcClient::errorCode. A copy shares
/// the record of its source and never owns it.
class ZORV_SDK_EXPORT Serial
{
public:
    Serial();
    Serial(const Serial &other);
    Serial &operator=(const Serial &other);
    virtual ~Serial();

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

protected:
    jsonrpc_client::SerialImpl *d_;
};

}  // namespace common_interface
}  // namespace kovo
