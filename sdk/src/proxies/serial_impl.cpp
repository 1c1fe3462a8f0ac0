// Remote operations of Serial, one ZORV_PROXY row each (see rows_begin.h).

#include "proxies/serial_impl.h"

#define ZORV_ROWS_OF Serial
#include "proxies/rows_begin.h"

#include "proxies/rows_end.h"
