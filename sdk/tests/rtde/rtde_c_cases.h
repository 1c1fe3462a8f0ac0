#ifndef RTDE_C_CASES_H
#define RTDE_C_CASES_H

#include "zorv_sdk/rtde/rtde_c.h"

#ifdef __cplusplus
extern "C" {
#endif

int c_null_arguments(void);
int c_pops(InputParserHandle parser);
int c_pushes(OutputBuilderHandle builder);
/* Connects, logs in and registers the topics with a client made by
   rtde_create_client; destroys it and gives NULL when a step fails. */
RtdeClientHandle c_client_start(RtdeClientHandle client, const char *host, int port);
int c_client_stop(RtdeClientHandle client);
int c_frames_seen(void);
int c_last_value(void);

#ifdef __cplusplus
}
#endif

#endif
