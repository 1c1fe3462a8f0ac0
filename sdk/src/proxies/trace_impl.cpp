// Remote operations of Trace, one ZORV_PROXY row each (see rows_begin.h).

#include "proxies/trace_impl.h"

#define ZORV_ROWS_OF Trace
#include "proxies/rows_begin.h"

ZORV_PROXY(int, alarm, (TraceLevel level, int code, const std::vector<std::string> &args), "level", level, "code", code, "args", args)

#include "proxies/rows_end.h"
