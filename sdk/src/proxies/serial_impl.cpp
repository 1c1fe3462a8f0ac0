// Remote operations of Serial, one ZORV_PROXY row each (see rows_begin.h).

#include "proxies/serial_impl.h"

// The macros paste this name with Impl, so each row defines a member of SerialImpl and one of
// Serial. It must follow serial_impl.h, which declares those classes, and precede rows_begin.h,
// which stops the build with an error when it is not set.
#define ZORV_ROWS_OF Serial
#include "proxies/rows_begin.h"

// The keys are the parameter names sent with the request. As an example of the expansion,
// serialReadString has five pairs, which count as 10 macro arguments; ZORV_PROXY_PARAMS_10 takes
// the first pair and leaves eight arguments to ZORV_PROXY_PARAMS_8, and so on down to 2.
ZORV_PROXY(int, serialClose, (const std::string &serial_name), "serial_name", serial_name)
ZORV_PROXY(int, serialOpen, (const std::string &device, int baud, float stop_bits, int even, const std::string &serial_name), "device", device, "baud", baud, "stop_bits", stop_bits, "even", even, "serial_name", serial_name)
ZORV_PROXY(int, serialReadByte, (const std::string &variable, const std::string &serial_name), "variable", variable, "serial_name", serial_name)
ZORV_PROXY(int, serialReadByteList, (int number, const std::string &variable, const std::string &serial_name), "number", number, "variable", variable, "serial_name", serial_name)
ZORV_PROXY(int, serialReadString, (const std::string &variable, const std::string &serial_name, const std::string &prefix, const std::string &suffix, bool interpret_escape), "variable", variable, "serial_name", serial_name, "prefix", prefix, "suffix", suffix, "interpret_escape", interpret_escape)
ZORV_PROXY(int, serialSendAllString, (bool is_check, const std::vector<char> &str, const std::string &serial_name), "is_check", is_check, "str", str, "serial_name", serial_name)
ZORV_PROXY(int, serialSendByte, (char value, const std::string &serial_name), "value", value, "serial_name", serial_name)
ZORV_PROXY(int, serialSendInt, (int value, const std::string &serial_name), "value", value, "serial_name", serial_name)
ZORV_PROXY(int, serialSendLine, (const std::string &str, const std::string &serial_name), "str", str, "serial_name", serial_name)
ZORV_PROXY(int, serialSendString, (const std::string &str, const std::string &serial_name), "str", str, "serial_name", serial_name)

#include "proxies/rows_end.h"
