// Remote operations of IoControl, one ZORV_PROXY row each (see rows_begin.h).

#include "proxies/io_control_impl.h"

#define ZORV_ROWS_OF IoControl
#include "proxies/rows_begin.h"

#include "proxies/rows_end.h"
