// Remote operations of RobotState, one ZORV_PROXY row each (see rows_begin.h).

#include "proxies/robot_state_impl.h"

#define ZORV_ROWS_OF RobotState
#include "proxies/rows_begin.h"

#include "proxies/rows_end.h"
