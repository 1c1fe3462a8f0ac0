#pragma once

/* Plain C entry points for the script channel client. From C the client is
 * an opaque handle; from C++ it is kovo::zorv_sdk::ScriptClient. */

#include "zorv_sdk/global.h"

#ifdef __cplusplus
namespace kovo {
namespace zorv_sdk {
class ScriptClient;
}  // namespace zorv_sdk
}  // namespace kovo
#define ZORV_SCRIPT_CLIENT ::kovo::zorv_sdk::ScriptClient
extern "C" {
#else
typedef struct ScriptClient ScriptClient;
#define ZORV_SCRIPT_CLIENT ScriptClient
#endif

/* A new client of the given transport (0 TCP, 1 local socket); release it
 * with destroyScriptClient. */
ZORV_SDK_EXPORT ZORV_SCRIPT_CLIENT *createScriptClient(int type);

/* Deletes the client; a null pointer does nothing. */
ZORV_SDK_EXPORT void destroyScriptClient(ZORV_SCRIPT_CLIENT *client);

#ifdef __cplusplus
}
#endif

#undef ZORV_SCRIPT_CLIENT
