// Remote operations of Socket, one ZORV_PROXY row each (see rows_begin.h).

#include "proxies/socket_impl.h"

#define ZORV_ROWS_OF Socket
#include "proxies/rows_begin.h"

#include "proxies/rows_end.h"
