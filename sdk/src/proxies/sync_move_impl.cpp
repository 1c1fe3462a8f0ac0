// Remote operations of SyncMove, one ZORV_PROXY row each (see rows_begin.h).

#include "proxies/sync_move_impl.h"

#define ZORV_ROWS_OF SyncMove
#include "proxies/rows_begin.h"

#include "proxies/rows_end.h"
