/* Plain-C access to the force-control component (C99).
 *
 * The component is made through the C++ class interface
 * (kovo::zorv_sdk::ForceControl); these functions take a pointer to it
 * first, neither test nor keep it. Vectors are arrays of six doubles, flags
 * six bytes (non-zero is true). The records have the platform's natural
 * alignment; their sizes and offsets are part of the interface. Controller
 * failures pass out as the C++ exceptions of the component. */
#ifndef ZORV_SDK_FORCE_CONTROL_FORCE_CONTROL_C_H
#define ZORV_SDK_FORCE_CONTROL_FORCE_CONTROL_C_H

#include <stdint.h>

#include "zorv_sdk/global.h"

#ifdef __cplusplus
namespace kovo {
namespace zorv_sdk {
class ForceControl;
}  // namespace zorv_sdk
}  // namespace kovo
typedef kovo::zorv_sdk::ForceControl *ForceControlHandle;
extern "C" {
#else
typedef struct ForceControlOpaque *ForceControlHandle;
#endif

/* Guided spiral (48 bytes). */
typedef struct SpiralParams
{
    double turns;
    double direction;
    int32_t plane;
    double spiral;
    double helix;
    double radius;
} SpiralParams;

/* Guided zig-zag (48 bytes). */
typedef struct ZigzagParams
{
    double cycles;
    double amplitude;
    int32_t lateral_axis; /* 1 to 6 */
    double advance;
    double rot_amplitude;
    uint8_t reserved[8];
} ZigzagParams;

/* 272 bytes. */
typedef struct TouchParamsC
{
    int32_t frame_type; /* TaskFrameType value */
    double feature[6];
    uint8_t compliance[6];
    double wrench[6];
    double env_stiff[6];
    double stiff_scale[6];
    double limits[6];
    double distance;
    double timeout; /* milliseconds */
} TouchParamsC;

/* 312 bytes. */
typedef struct ConstantParamsC
{
    int32_t frame_type;
    double feature[6];
    uint8_t compliance[6];
    double wrench[6];
    double env_stiff[6];
    double damp_scale[6];
    double stiff_scale[6];
    double limits[6];
    double timeout;
} ConstantParamsC;

/* 296 bytes. */
typedef struct InsertParamsC
{
    int32_t axis; /* 1 to 6 */
    double spare;
    double limit;
    double time; /* milliseconds */
    int32_t pattern;
    double force_limits[6];
    double depth;
    double force;
    double damp_scale[6];
    double stiff_scale[6];
    SpiralParams spiral;
    ZigzagParams zigzag;
} InsertParamsC;

/* 248 bytes. */
typedef struct SearchParamsC
{
    int32_t axis;
    double spare;
    double limit;
    double timeout;
    int32_t pattern;
    double force_limit;
    double force;
    double damp_scale[6];
    double stiff_scale[6];
    SpiralParams spiral;
    ZigzagParams zigzag;
} SearchParamsC;

/* The component's operations of the same names; every field of a record is
 * taken, none keeps a default. A time-out that is not finite, or with pattern
 * 4 a zig-zag lateral axis outside 1 to 6, gives -1 with nothing sent. */
ZORV_SDK_EXPORT int fcTouch(ForceControlHandle fc, const TouchParamsC *params);
ZORV_SDK_EXPORT int fcConstant(ForceControlHandle fc, const ConstantParamsC *params);
ZORV_SDK_EXPORT int fcInsert(ForceControlHandle fc, const InsertParamsC *params);
ZORV_SDK_EXPORT int fcSearch(ForceControlHandle fc, const SearchParamsC *params);
ZORV_SDK_EXPORT int fcWaitCondition(ForceControlHandle fc);
ZORV_SDK_EXPORT int fcExit(ForceControlHandle fc);
/* Writes the six values of the task force into result and returns 0; -1 and
 * nothing done for a null result. */
ZORV_SDK_EXPORT int getTaskForce(ForceControlHandle fc, int type, const double *feature, double *result);

#ifdef __cplusplus
}
#endif

#endif /* ZORV_SDK_FORCE_CONTROL_FORCE_CONTROL_C_H */
