// Remote operations of AxisInterface, one ZORV_PROXY row each (see rows_begin.h).

#include "proxies/axis_interface_impl.h"

#define ZORV_ROWS_OF AxisInterface
#include "proxies/rows_begin.h"

#include "proxies/rows_end.h"
