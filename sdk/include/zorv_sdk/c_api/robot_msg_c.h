/* The robot message record shared by the plain-C layers (C99). */
#ifndef ZORV_SDK_C_API_ROBOT_MSG_C_H
#define ZORV_SDK_C_API_ROBOT_MSG_C_H

#include <stdint.h>

/* One robot message (136 bytes).
 *
 * rtde_popRobotMsgVector allocates args itself: args_count arrays of 100
 * bytes, each argument cut to 99 bytes; args is null without arguments.
 *
 * peek (rpc_c.h) fills records whose args the caller provides: args[j] is a
 * buffer of at least 8 bytes that receives argument j cut to 7 bytes; a null
 * args, or a null args[j], ends the arguments written for that record.
 * peek leaves args_count as it was. */
typedef struct RobotMsgC
{
    uint64_t timestamp;
    int32_t level;      /* TraceLevel value */
    int32_t code;
    char source[100];   /* cut to 99 bytes */
    char **args;
    int32_t args_count;
} RobotMsgC;

#endif /* ZORV_SDK_C_API_ROBOT_MSG_C_H */
