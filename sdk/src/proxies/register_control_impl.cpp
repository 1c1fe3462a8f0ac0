// Remote operations of RegisterControl, one ZORV_PROXY row each (see rows_begin.h).

#include "proxies/register_control_impl.h"

#define ZORV_ROWS_OF RegisterControl
#include "proxies/rows_begin.h"

#include "proxies/rows_end.h"
