// Remote operations of ForceControl, one ZORV_PROXY row each (see rows_begin.h).

#include "proxies/force_control_impl.h"

#define ZORV_ROWS_OF ForceControl
#include "proxies/rows_begin.h"

#include "proxies/rows_end.h"
