// Remote operations of Math, one ZORV_PROXY row each (see rows_begin.h).

#include "proxies/math_impl.h"

#define ZORV_ROWS_OF Math
#include "proxies/rows_begin.h"

#include "proxies/rows_end.h"
