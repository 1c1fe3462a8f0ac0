#pragma once

#include <memory>
#include <string>

#include "proxies/record.h"
#include "zorv_sdk/interface/socket.h"

namespace kovo {
namespace jsonrpc_client {

/// Record behind one Socket object: one proxy per remote operation, each
/// defined by a row in socket_impl.cpp.
class SocketImpl : public ControllerRecord
{
public:
    SocketImpl(const ClientRef &client, bool mock);

    int socketClose(const std::string &socket_name);
    bool socketHasConnected(const std::string &socket_name);
    int socketOpen(const std::string &address, int port, const std::string &socket_name);
    int socketReadAllString(const std::string &variable, const std::string &socket_name);
    int socketReadAsciiFloat(int number, const std::string &variable, const std::string &socket_name);
    int socketReadBinaryInteger(int number, const std::string &variable, const std::string &socket_name);
    int socketReadByteList(int number, const std::string &variable, const std::string &socket_name);
    int socketReadString(const std::string &variable, const std::string &socket_name, const std::string &prefix, const std::string &suffix, bool interpret_escape);
    int socketSendAllString(bool is_check, const std::vector<char> &str, const std::string &socket_name);
    int socketSendByte(char value, const std::string &socket_name);
    int socketSendInt(int value, const std::string &socket_name);
    int socketSendLine(const std::string &str, const std::string &socket_name);
    int socketSendString(const std::string &str, const std::string &socket_name);
};

/// The Socket object that the library hands out: owns its record.
class Socket1 : public common_interface::Socket
{
public:
    Socket1(const ClientRef &client, bool mock);
    ~Socket1() override;
};

}  // namespace jsonrpc_client
}  // namespace kovo
