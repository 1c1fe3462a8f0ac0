// Remote operations of Socket, one ZORV_PROXY row each (see rows_begin.h).

#include "proxies/socket_impl.h"

// Selects SocketImpl and Socket as the classes that the rows below define members of. The name
// holds up to rows_end.h, so the rows must stay between the two includes.
#define ZORV_ROWS_OF Socket
#include "proxies/rows_begin.h"

// For socketOpen, three pairs count as 6, which gives call the list {"address", address}, {"port",
// port}, {"socket_name", socket_name} and gives the public method d_->socketOpen(address, port,
// socket_name). The counter has room for eight pairs, or 16 macro arguments; with a ninth pair one
// of the row's own arguments would land in the count's place and the expansion would fail.
ZORV_PROXY(int, socketClose, (const std::string &socket_name), "socket_name", socket_name)
ZORV_PROXY(bool, socketHasConnected, (const std::string &socket_name), "socket_name", socket_name)
ZORV_PROXY(int, socketOpen, (const std::string &address, int port, const std::string &socket_name), "address", address, "port", port, "socket_name", socket_name)
ZORV_PROXY(int, socketReadAllString, (const std::string &variable, const std::string &socket_name), "variable", variable, "socket_name", socket_name)
ZORV_PROXY(int, socketReadAsciiFloat, (int number, const std::string &variable, const std::string &socket_name), "number", number, "variable", variable, "socket_name", socket_name)
ZORV_PROXY(int, socketReadBinaryInteger, (int number, const std::string &variable, const std::string &socket_name), "number", number, "variable", variable, "socket_name", socket_name)
ZORV_PROXY(int, socketReadByteList, (int number, const std::string &variable, const std::string &socket_name), "number", number, "variable", variable, "socket_name", socket_name)
ZORV_PROXY(int, socketReadString, (const std::string &variable, const std::string &socket_name, const std::string &prefix, const std::string &suffix, bool interpret_escape), "variable", variable, "socket_name", socket_name, "prefix", prefix, "suffix", suffix, "interpret_escape", interpret_escape)
ZORV_PROXY(int, socketSendAllString, (bool is_check, const std::vector<char> &str, const std::string &socket_name), "is_check", is_check, "str", str, "socket_name", socket_name)
ZORV_PROXY(int, socketSendByte, (char value, const std::string &socket_name), "value", value, "socket_name", socket_name)
ZORV_PROXY(int, socketSendInt, (int value, const std::string &socket_name), "value", value, "socket_name", socket_name)
ZORV_PROXY(int, socketSendLine, (const std::string &str, const std::string &socket_name), "str", str, "socket_name", socket_name)
ZORV_PROXY(int, socketSendString, (const std::string &str, const std::string &socket_name), "str", str, "socket_name", socket_name)

#include "proxies/rows_end.h"
