#ifndef RTDE_C_CASES_H
#define RTDE_C_CASES_H

#include "zorv_sdk/rtde/rtde_c.h"

#ifdef __cplusplus
extern "C" {
#endif

int c_null_arguments(void);
int c_pops(InputParserHandle parser);
int c_pushes(OutputBuilderHandle builder);
RtdeClientHandle c_client_start(const char *host, int port);
int c_client_stop(RtdeClientHandle client);
int c_frames_seen(void);
int c_last_value(void);

#ifdef __cplusplus
}
#endif

#endif
