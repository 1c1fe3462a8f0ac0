// Remote operations of RobotConfig, one ZORV_PROXY row each (see rows_begin.h).

#include "proxies/robot_config_impl.h"

#define ZORV_ROWS_OF RobotConfig
#include "proxies/rows_begin.h"

#include "proxies/rows_end.h"
