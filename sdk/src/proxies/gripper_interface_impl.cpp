// Remote operations of GripperInterface, one ZORV_PROXY row each (see rows_begin.h).

#include "proxies/gripper_interface_impl.h"

#define ZORV_ROWS_OF GripperInterface
#include "proxies/rows_begin.h"

#include "proxies/rows_end.h"
