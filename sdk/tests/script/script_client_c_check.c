/* Compiled as C: the plain C header must stand on its own. */
#include "zorv_sdk/script/script_client_c.h"

int zorv_script_c_header_check(void);

int zorv_script_c_header_check(void)
{
    ScriptClient *client = createScriptClient(5);
    if (client == 0) {
        return -1;
    }
    destroyScriptClient(client);
    destroyScriptClient(0);
    return 0;
}
