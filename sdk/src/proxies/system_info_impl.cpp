// Remote operations of SystemInfo, one ZORV_PROXY row each (see rows_begin.h).

#include "proxies/system_info_impl.h"

#define ZORV_ROWS_OF SystemInfo
#include "proxies/rows_begin.h"

ZORV_PROXY(std::string, getControlSoftwareBuildDate, ())
ZORV_PROXY(std::string, getControlSoftwareFullVersion, ())
ZORV_PROXY(int, getControlSoftwareVersionCode, ())
ZORV_PROXY(std::string, getControlSoftwareVersionHash, ())
ZORV_PROXY(uint64_t, getControlSystemTime, ())
ZORV_PROXY(int, getInterfaceVersionCode, ())

#include "proxies/rows_end.h"
