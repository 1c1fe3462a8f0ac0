/* Cases of the fc C functions written in C99, run from fc_c_test.cpp. */
#ifndef FC_C_CASES_H
#define FC_C_CASES_H

#include <stddef.h>

#include "zorv_sdk/force_control/force_control_c.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One size ("TouchParamsC") or field offset ("TouchParamsC.wrench") as a C
 * compiler lays the records out. */
typedef struct FcLayoutRow
{
    const char *name;
    size_t value;
} FcLayoutRow;

/* The rows; their count in *count. */
const FcLayoutRow *fc_c_layout(size_t *count);

/* A touch on y (wrench -10, limits 0.1, compliance bytes 0, 2, 0, 1, 0, 255,
 * distance 1, time-out 5000) started from C: fcTouch's result. */
int fc_c_touch(ForceControlHandle fc);
/* A search on z without guided move (pattern 0): fcSearch's result. */
int fc_c_search(ForceControlHandle fc);
/* getTaskForce of a POINT_FORCE frame with a null result: its result. */
int fc_c_task_force_null(ForceControlHandle fc);
/* getTaskForce of a FRAME_FORCE frame at the zero feature into six values. */
int fc_c_task_force(ForceControlHandle fc, double *result);

/* A task record started from C with one field wrong; row 0 up to the count
 * of fc_c_bad_record_count(). The start's result; *field the text that the
 * refusal must name. */
size_t fc_c_bad_record_count(void);
int fc_c_bad_record(ForceControlHandle fc, size_t row, const char **field);

#ifdef __cplusplus
}
#endif

#endif
