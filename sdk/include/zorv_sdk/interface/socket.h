#pragma once

#include "zorv_sdk/interface/types.h"

namespace kovo {
namespace jsonrpc_client {
class SocketImpl;
}  // namespace jsonrpc_client

namespace common_interface {

/// Socket commands carried out by the controller.
///
/// Handed out by ZorvApi::getSocket as a shared object, usable while its
/// RpcClient lives. Every operation is one remote call named
/// "Socket.<operation>", with the arguments as named parameters. A failed call
/// throws ZorvException; in exception-free mode it returns the mock value of
/// its result type and leaves the code in RpcClient::errorCode. A copy shares
/// the record of its source and never owns it.
class ZORV_SDK_EXPORT Socket
{
public:
    Socket();
    Socket(const Socket &other);
    Socket &operator=(const Socket &other);
    virtual ~Socket();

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

protected:
    jsonrpc_client::SocketImpl *d_;
};

}  // namespace common_interface
}  // namespace kovo
