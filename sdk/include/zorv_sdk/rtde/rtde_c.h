/* Plain-C access to the real-time data exchange client (C99).
 *
 * Handles are pointers to the C++ objects. A client handle lives from
 * rtde_create_client to rtde_destroy_client; parser and builder handles exist
 * only during one subscriber or publish callback, and the pop and push
 * functions are called only there. A null handle or pointer argument gives -1
 * (false for bool results, the empty value for the value pops). Memory these
 * functions hand out is released with free(). A pop of a value of the wrong
 * type ends the subscriber callback: the client logs it, so a C subscriber
 * keeps no resource across its pops. */
#ifndef ZORV_SDK_RTDE_RTDE_C_H
#define ZORV_SDK_RTDE_RTDE_C_H

#include <stdbool.h>
#include <stdint.h>

#include "zorv_sdk/c_api/robot_msg_c.h"
#include "zorv_sdk/global.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct RtdeClientOpaque *RtdeClientHandle;
typedef struct InputParserOpaque *InputParserHandle;
typedef struct OutputBuilderOpaque *OutputBuilderHandle;

/* A topic for rtde_pushRtdeRecipe. */
typedef struct RtdeRecipeC
{
    bool to_server;
    int32_t chanel;
    double frequency;
    int32_t trigger;
    const char **segments; /* segment_count variable names */
    int32_t segment_count;
} RtdeRecipeC;

typedef struct RobotMsgListC
{
    RobotMsgC *messages;
    int32_t count;
} RobotMsgListC;

typedef void (*RtdeLogHandlerC)(int level, const char *file, int line, const char *message);
typedef void (*RtdeSubscribeCallbackC)(InputParserHandle parser);
typedef void (*RtdePublishCallbackC)(OutputBuilderHandle builder);

/* Client. Mode 0 TCP, 1 local socket, other values UDP. */
ZORV_SDK_EXPORT RtdeClientHandle rtde_create_client(int mode);
ZORV_SDK_EXPORT void rtde_destroy_client(RtdeClientHandle client);
/* The message pointer is valid only during the call. */
ZORV_SDK_EXPORT void rtde_setLogHandler(RtdeClientHandle client, RtdeLogHandlerC handler);
/* 0 connected, 1 already connected, -1 failure (a bad host or bad connect
 * information included: those are logged here). */
ZORV_SDK_EXPORT int rtde_connect(RtdeClientHandle client, const char *host, int port);
ZORV_SDK_EXPORT bool rtde_hasConnected(RtdeClientHandle client);
ZORV_SDK_EXPORT int rtde_login(RtdeClientHandle client, const char *user, const char *password);
ZORV_SDK_EXPORT bool rtde_hasLogined(RtdeClientHandle client);
ZORV_SDK_EXPORT int rtde_logout(RtdeClientHandle client);
ZORV_SDK_EXPORT int rtde_disconnect(RtdeClientHandle client);
ZORV_SDK_EXPORT int rtde_getProtocolVersion(RtdeClientHandle client);
/* names: variable names separated by commas, taken as they are. */
ZORV_SDK_EXPORT int rtde_setTopic(RtdeClientHandle client, bool to_server, const char *names, double frequency,
                                  int chanel);
ZORV_SDK_EXPORT int rtde_removeTopic(RtdeClientHandle client, bool to_server, int chanel);
ZORV_SDK_EXPORT int rtde_subscribe(RtdeClientHandle client, int chanel, RtdeSubscribeCallbackC callback);
/* -1 also when the callback's pushes could not be sent. */
ZORV_SDK_EXPORT int rtde_publish(RtdeClientHandle client, int chanel, RtdePublishCallbackC callback);

/* Pushes: 0, or -1 (null builder or pointer, count below 1). */
ZORV_SDK_EXPORT int rtde_pushInt(OutputBuilderHandle builder, int value);
ZORV_SDK_EXPORT int rtde_pushDouble(OutputBuilderHandle builder, double value);
ZORV_SDK_EXPORT int rtde_pushVectorDouble(OutputBuilderHandle builder, const double *values, int count);
ZORV_SDK_EXPORT int rtde_pushTupleIntBool(OutputBuilderHandle builder, int value, bool flag);
ZORV_SDK_EXPORT int rtde_pushInt16(OutputBuilderHandle builder, int16_t value);
ZORV_SDK_EXPORT int rtde_pushVectorInt16(OutputBuilderHandle builder, const int16_t *values, int count);
ZORV_SDK_EXPORT int rtde_pushVectorInt(OutputBuilderHandle builder, const int *values, int count);
ZORV_SDK_EXPORT int rtde_pushString(OutputBuilderHandle builder, const char *value);
ZORV_SDK_EXPORT int rtde_pushChar(OutputBuilderHandle builder, char value);
ZORV_SDK_EXPORT int rtde_pushRtdeRecipe(OutputBuilderHandle builder, const RtdeRecipeC *recipe);

/* Pops returning the value (enumerations as their int values). */
ZORV_SDK_EXPORT bool rtde_popBool(InputParserHandle parser);
ZORV_SDK_EXPORT int rtde_popInt32(InputParserHandle parser);
ZORV_SDK_EXPORT int64_t rtde_popInt64(InputParserHandle parser);
ZORV_SDK_EXPORT int16_t rtde_popInt16(InputParserHandle parser);
ZORV_SDK_EXPORT double rtde_popDouble(InputParserHandle parser);
ZORV_SDK_EXPORT char rtde_popChar(InputParserHandle parser);
ZORV_SDK_EXPORT int rtde_popRobotModeType(InputParserHandle parser);
ZORV_SDK_EXPORT int rtde_popOperationalModeType(InputParserHandle parser);
ZORV_SDK_EXPORT int rtde_popSafetyModeType(InputParserHandle parser);
ZORV_SDK_EXPORT int rtde_popRuntimeState(InputParserHandle parser);
/* The first joint's state; -1 for an empty list. */
ZORV_SDK_EXPORT int rtde_popVectorJointStateType(InputParserHandle parser);

/* Pops filling caller memory: -1 (nothing popped) for a null pointer or a
 * size below 1. The lists return their length n and copy at most capacity
 * elements. */
ZORV_SDK_EXPORT int rtde_popVectorInt(InputParserHandle parser, int *values, int capacity);
ZORV_SDK_EXPORT int rtde_popVectorInt16(InputParserHandle parser, int16_t *values, int capacity);
ZORV_SDK_EXPORT int rtde_popVectorDouble(InputParserHandle parser, double *values, int capacity);
/* n rows in a table of n row pointers, each row `columns` doubles, all
 * allocated here; -2 more than max_rows rows; -3 a row of another length
 * (nothing is kept). */
ZORV_SDK_EXPORT int rtde_popVectorVectorDouble(InputParserHandle parser, double ***rows, int max_rows, int columns);
/* n messages; -2 out of memory (nothing is kept). */
ZORV_SDK_EXPORT int rtde_popRobotMsgVector(InputParserHandle parser, RobotMsgListC *list);
/* 13 doubles: mass, 3 centre of gravity, 3 aom, 6 inertia. 0, or -2 when the
 * lists are not 3, 3 and 6 long (only the mass is written). */
ZORV_SDK_EXPORT int rtde_popPayload(InputParserHandle parser, double *payload);

#ifdef __cplusplus
}
#endif

#endif /* ZORV_SDK_RTDE_RTDE_C_H */
