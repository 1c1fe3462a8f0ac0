// Remote operations of RobotAlgorithm, one ZORV_PROXY row each (see rows_begin.h).

#include "proxies/robot_algorithm_impl.h"

#define ZORV_ROWS_OF RobotAlgorithm
#include "proxies/rows_begin.h"

#include "proxies/rows_end.h"
