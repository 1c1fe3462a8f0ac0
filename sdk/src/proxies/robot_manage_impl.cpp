// Remote operations of RobotManage, one ZORV_PROXY row each (see rows_begin.h).

#include "proxies/robot_manage_impl.h"

#define ZORV_ROWS_OF RobotManage
#include "proxies/rows_begin.h"

#include "proxies/rows_end.h"
