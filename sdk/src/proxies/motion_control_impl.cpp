// Remote operations of MotionControl, one ZORV_PROXY row each (see rows_begin.h).

#include "proxies/motion_control_impl.h"

#define ZORV_ROWS_OF MotionControl
#include "proxies/rows_begin.h"

#include "proxies/rows_end.h"
