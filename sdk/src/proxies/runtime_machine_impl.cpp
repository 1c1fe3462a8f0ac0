// Remote operations of RuntimeMachine, one ZORV_PROXY row each (see rows_begin.h).

#include "proxies/runtime_machine_impl.h"

#define ZORV_ROWS_OF RuntimeMachine
#include "proxies/rows_begin.h"

#include "proxies/rows_end.h"
