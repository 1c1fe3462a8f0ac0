/* The rtde_ C functions as a C99 program uses them. Each case returns 0 when
 * every check holds, else the line of the first failed check. */
#define _POSIX_C_SOURCE 200809L

#include "rtde_c_cases.h"

#include <stdlib.h>
#include <string.h>

/* Exercises the rtde_ interface from plain C: null refusals, pops, pushes, and one client's life
   from connect to logout. CHECK leaves the function it stands in with a line number, so it fits
   only functions that return int and pass with 0. The pop and push cases work through a handle the
   caller prepared, and the order of their calls must match the caller's data. The client case is
   split in two so that its caller can watch the traffic in between: c_client_start registers
   callbacks that write static counters, c_frames_seen and c_last_value read them, and
   c_client_stop ends the session. */
#define CHECK(condition)      \
    do {                      \
        if (!(condition))     \
            return __LINE__;  \
    } while (0)

/* Works in two passes. The null handle comes first, then a live client with one null pointer per
   call, so that a refusal in the second pass can only come from the argument and not from the
   handle. */
int c_null_arguments(void)
{
    int buffer[2];
    double payload[13];
    double **rows = NULL;
    RobotMsgListC list;
    RtdeRecipeC recipe;
    const char *names[1] = {NULL};

    CHECK(rtde_connect(NULL, "127.0.0.1", 1) == -1);
    CHECK(rtde_login(NULL, "u", "p") == -1);
    CHECK(rtde_setTopic(NULL, false, "a", 1.0, 0) == -1);
    CHECK(rtde_removeTopic(NULL, false, 0) == -1);
    CHECK(rtde_subscribe(NULL, 0, NULL) == -1);
    CHECK(rtde_publish(NULL, 0, NULL) == -1);
    CHECK(rtde_logout(NULL) == -1);
    CHECK(rtde_disconnect(NULL) == -1);
    CHECK(rtde_getProtocolVersion(NULL) == -1);
    CHECK(!rtde_hasConnected(NULL));
    CHECK(!rtde_hasLogined(NULL));
    /* These two return nothing to compare; coming back from them is the check. */
    rtde_setLogHandler(NULL, NULL);
    rtde_destroy_client(NULL);

    CHECK(rtde_pushInt(NULL, 1) == -1);
    CHECK(rtde_pushDouble(NULL, 1.0) == -1);
    CHECK(rtde_pushString(NULL, "x") == -1);
    CHECK(rtde_pushVectorDouble(NULL, payload, 1) == -1);
    CHECK(rtde_pushRtdeRecipe(NULL, NULL) == -1);

    /* The pops that return the value itself have no error code, so a null handle reads as 0 or
       false, just like a stored zero. Those that fill a buffer report -1. */
    CHECK(rtde_popBool(NULL) == false);
    CHECK(rtde_popInt32(NULL) == 0);
    CHECK(rtde_popInt64(NULL) == 0);
    CHECK(rtde_popDouble(NULL) == 0.0);
    CHECK(rtde_popRobotModeType(NULL) == 0);
    CHECK(rtde_popVectorJointStateType(NULL) == -1);
    CHECK(rtde_popVectorInt(NULL, buffer, 2) == -1);
    CHECK(rtde_popVectorVectorDouble(NULL, &rows, 1, 1) == -1);
    CHECK(rtde_popRobotMsgVector(NULL, &list) == -1);
    CHECK(rtde_popPayload(NULL, payload) == -1);

    {
        /* The client is not connected at any point here, so no controller is needed. */
        RtdeClientHandle client = rtde_create_client(0);
        CHECK(client != NULL);
        CHECK(rtde_connect(client, NULL, 1) == -1);
        CHECK(rtde_login(client, NULL, "p") == -1);
        CHECK(rtde_login(client, "u", NULL) == -1);
        CHECK(rtde_setTopic(client, false, NULL, 1.0, 0) == -1);
        CHECK(rtde_subscribe(client, 0, NULL) == -1);
        CHECK(rtde_publish(client, 0, NULL) == -1);
        /* A host that is no address is an error, not an exception into C. */
        CHECK(rtde_connect(client, "no.such.host", 1) == -1);
        rtde_destroy_client(client);
    }
    (void)recipe;
    (void)names;
    return 0;
}

/* The parser holds [5, <the values c_pops_values() describes>]. */
int c_pops(InputParserHandle p)
{
    /* The -1 fill marks the slots that a pop leaves alone. */
    double d[5] = {0, 0, -1, -1, -1};
    int n[4] = {0, 0, 0, 0};
    int16_t s[2] = {0, 0};
    double **rows = NULL;
    RobotMsgListC list;
    double payload[13];
    int i;

    /* 1: five doubles into room for two */
    CHECK(rtde_popVectorDouble(p, d, 2) == 5);
    /* The result is the full length, 5, although only two values were copied. A caller has to
       compare it with its own room before reading; d[2] still holds -1. */
    CHECK(d[0] == 1.0 && d[1] == 2.0 && d[2] == -1);
    /* 2: [7]; no room is refused and leaves the value */
    CHECK(rtde_popVectorDouble(p, d, 0) == -1);
    /* Gets [7] only because the refused pop before it did not move on. Had it done so, this would
       meet the three rows of value 3. */
    CHECK(rtde_popVectorInt(p, n, 4) == 1 && n[0] == 7);
    /* 3: three rows of six, at most two rows */
    CHECK(rtde_popVectorVectorDouble(p, &rows, 2, 6) == -2);
    /* 4: rows of 6, 6 and 5 */
    CHECK(rtde_popVectorVectorDouble(p, &rows, 3, 6) == -3);
    /* 5: no rows: a table for none */
    rows = NULL;
    /* Both refused tables above were used up, unlike the value refused for no room: had value 3
       stayed, the call with room for three rows would have returned 3 instead of -3. Clearing rows
       first makes the check below prove that this call stored a table. */
    CHECK(rtde_popVectorVectorDouble(p, &rows, 3, 6) == 0);
    CHECK(rows != NULL);
    free(rows);
    /* 6: [[1,2],[3,4]] */
    CHECK(rtde_popVectorVectorDouble(p, &rows, 2, 2) == 2);
    CHECK(rows[0][0] == 1.0 && rows[0][1] == 2.0 && rows[1][0] == 3.0 && rows[1][1] == 4.0);
    /* The caller owns each row and the table as separate blocks. The rows go first, as their
       pointers live in the table. */
    free(rows[0]);
    free(rows[1]);
    free(rows);
    /* 7: no messages */
    list.messages = (RobotMsgC *)&list;
    /* The list starts with a wrong pointer and count, so the check after the pop fails unless an
       empty array overwrites both. */
    list.count = 9;
    CHECK(rtde_popRobotMsgVector(p, &list) == 0);
    CHECK(list.messages == NULL && list.count == 0);
    /* 8: one message with a 150-byte source and two arguments */
    CHECK(rtde_popRobotMsgVector(p, &list) == 1);
    CHECK(list.count == 1);
    CHECK(list.messages[0].code == 42 && list.messages[0].level == 2 && list.messages[0].timestamp == 17);
    /* Long text is cut, not refused: the 150-byte source and the 120-byte first argument both end
       up 99 characters long. */
    CHECK(strlen(list.messages[0].source) == 99);
    CHECK(list.messages[0].args_count == 2);
    CHECK(strcmp(list.messages[0].args[1], "b") == 0);
    CHECK(strlen(list.messages[0].args[0]) == 99);
    for (i = 0; i < list.messages[0].args_count; ++i)
        free(list.messages[0].args[i]);
    /* Ownership runs three deep: argument strings, then their pointer array, then the message
       array. The source needs no free of its own. */
    free(list.messages[0].args);
    free(list.messages);
    /* 9: a centre of gravity of two values: only the mass */
    for (i = 0; i < 13; ++i)
        payload[i] = -1;
    CHECK(rtde_popPayload(p, payload) == -2);
    /* The mass is written before the short centre of gravity is noticed, so a failed call can
       leave payload partly changed. */
    CHECK(payload[0] == 1.5 && payload[1] == -1 && payload[12] == -1);
    /* 10: a whole payload */
    CHECK(rtde_popPayload(p, payload) == 0);
    /* Slot 0 is the mass, 2.5. From slot 1 on the formula gives i + 1, so payload[1] is 2 and
       payload[12] is 13. Halves are exact in a double, so == is sound. */
    for (i = 0; i < 13; ++i)
        CHECK(payload[i] == 2.5 + i - (i > 0 ? 1.5 : 0.0));
    /* 11 to 13: enumerations */
    CHECK(rtde_popRobotModeType(p) == 8);
    CHECK(rtde_popVectorJointStateType(p) == 2);
    /* An empty list gives -1, the same result as a null handle. */
    CHECK(rtde_popVectorJointStateType(p) == -1);
    /* 14 to 19: plain values */
    CHECK(rtde_popVectorInt16(p, s, 2) == 2 && s[0] == 1 && s[1] == -2);
    CHECK(rtde_popBool(p) == true);
    CHECK(rtde_popInt64(p) == -5);
    CHECK(rtde_popDouble(p) == 3.5);
    CHECK(rtde_popChar(p) == 'A');
    /* The stored 40000 does not fit 16 bits and wraps: 40000 - 65536 = -25536. */
    CHECK(rtde_popInt16(p) == (int16_t)-25536);
    /* past the end */
    CHECK(rtde_popInt32(p) == 0);
    return 0;
}

/* The caller compares the finished message afterwards, so a refused push must also append nothing.
   Adding, dropping or moving a successful push changes the text expected there. */
int c_pushes(OutputBuilderHandle b)
{
    const double d[2] = {0.5, 1.5};
    const int16_t s[2] = {1, -1};
    const int n[1] = {7};
    const char *segments[2] = {"a", "b"};
    const char *badSegments[1] = {NULL};
    RtdeRecipeC recipe = {true, 7, 50.0, 0, segments, 2};

    CHECK(rtde_pushInt(b, 1) == 0);
    CHECK(rtde_pushDouble(b, 2.5) == 0);
    CHECK(rtde_pushVectorDouble(b, d, 2) == 0);
    CHECK(rtde_pushVectorDouble(b, d, 0) == -1);
    CHECK(rtde_pushVectorDouble(b, NULL, 2) == -1);
    CHECK(rtde_pushTupleIntBool(b, 3, true) == 0);
    CHECK(rtde_pushInt16(b, -3) == 0);
    CHECK(rtde_pushVectorInt16(b, s, 2) == 0);
    CHECK(rtde_pushVectorInt(b, n, 1) == 0);
    CHECK(rtde_pushVectorInt(b, n, 0) == -1);
    CHECK(rtde_pushString(b, "text") == 0);
    CHECK(rtde_pushString(b, NULL) == -1);
    /* Travels as the number 65, not as a string. */
    CHECK(rtde_pushChar(b, 'A') == 0);
    CHECK(rtde_pushRtdeRecipe(b, &recipe) == 0);
    recipe.segments = badSegments;
    recipe.segment_count = 1;
    /* One null name refuses the whole recipe. */
    CHECK(rtde_pushRtdeRecipe(b, &recipe) == -1);
    recipe.segments = NULL;
    /* The count is still 1 here, so a null array is refused while names are claimed. */
    CHECK(rtde_pushRtdeRecipe(b, &recipe) == -1);
    return 0;
}

/* Written on the polling thread, read on the test's: the compiler's atomic
   builtins, as C99 has no atomics of its own. */
static int framesSeen = 0;
/* These statics last for the whole process and are not reset between clients. */
static int lastValue = 0;
static int logLines = 0;

static void onFrame(InputParserHandle p)
{
    /* The value is stored before the frame is counted. A reader that sees a count above 0
       therefore finds a value from a delivered frame, not the initial 0; swapping the two lines
       would break that. */
    __atomic_store_n(&lastValue, rtde_popInt32(p), __ATOMIC_SEQ_CST);
    __atomic_fetch_add(&framesSeen, 1, __ATOMIC_SEQ_CST);
}

static void onPublish(OutputBuilderHandle b)
{
    rtde_pushInt(b, 11);
    rtde_pushString(b, "c");
}

static void onLog(int level, const char *file, int line, const char *message)
{
    (void)level;
    (void)line;
    if (file && message && message[0] != '\0')
        __atomic_fetch_add(&logLines, 1, __ATOMIC_SEQ_CST);
}

int c_frames_seen(void)
{
    return __atomic_load_n(&framesSeen, __ATOMIC_SEQ_CST);
}

/* Meaningful only once c_frames_seen() is above 0. */
int c_last_value(void)
{
    return __atomic_load_n(&lastValue, __ATOMIC_SEQ_CST);
}

/* The caller makes the client so that it can adjust it before connecting. On failure the handle
   passed in is destroyed, so only the returned one may be used afterwards. */
RtdeClientHandle c_client_start(RtdeClientHandle client, const char *host, int port)
{
    if (!client)
        return NULL;
    /* Set before connecting, because the check after login wants at least one line logged by then. */
    rtde_setLogHandler(client, onLog);
    /* The || chain stops at the first step that fails, so login is tried only on a confirmed
       connection. */
    if (rtde_connect(client, host, port) != 0 || !rtde_hasConnected(client) || rtde_getProtocolVersion(client) != 1 ||
        rtde_login(client, "u", "p") != 0 || !rtde_hasLogined(client) ||
        __atomic_load_n(&logLines, __ATOMIC_SEQ_CST) == 0) {
        rtde_destroy_client(client);
        return NULL;
    }
    /* The names are cut at every comma and kept as they are. */
    if (rtde_setTopic(client, false, "out_q, out_flag", 10.0, 0) != -1 ||
        rtde_setTopic(client, false, "out_q,out_flag", 100.0, 0) != 0 ||
        rtde_setTopic(client, true, "in_a", 0.0, 5) != 5 ||
        rtde_subscribe(client, 0, onFrame) != 0 || rtde_publish(client, 5, onPublish) != 0 ||
        rtde_removeTopic(client, true, 5) != 0) {
        rtde_destroy_client(client);
        return NULL;
    }
    return client;
}

/* Logs out before disconnecting and checks the matching flag after each step. When it returns 0
   the handle is gone. */
int c_client_stop(RtdeClientHandle client)
{
    CHECK(rtde_logout(client) == 0);
    CHECK(!rtde_hasLogined(client));
    CHECK(rtde_disconnect(client) == 0);
    CHECK(!rtde_hasConnected(client));
    rtde_destroy_client(client);
    return 0;
}
