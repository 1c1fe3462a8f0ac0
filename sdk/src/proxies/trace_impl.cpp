// Remote operations of Trace, one ZORV_PROXY row each (see rows_begin.h).

#include "proxies/trace_impl.h"

#define ZORV_ROWS_OF Trace
#include "proxies/rows_begin.h"

// TraceLevel and RobotMsg can stand unqualified because rows_begin.h opens namespace kovo with a
// using-directive for common_interface. trace_impl.h has no such directive and must qualify them.
ZORV_PROXY(int, alarm, (TraceLevel level, int code, const std::vector<std::string> &args), "level", level, "code", code, "args", args)
ZORV_PROXY(int, notify, (const std::string &msg), "msg", msg)
ZORV_PROXY(std::vector<RobotMsg>, peek, (uint64_t num, uint64_t last_time), "num", num, "last_time", last_time)
ZORV_PROXY(int, popup, (TraceLevel level, const std::string &title, const std::string &msg, int mode), "level", level, "title", title, "msg", msg, "mode", mode)
ZORV_PROXY(int, textmsg, (const std::string &msg), "msg", msg)

#include "proxies/rows_end.h"
