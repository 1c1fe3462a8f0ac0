/*
 * Gives C callers access to the force control component: the extern "C" functions copy a
 * fixed-layout record field by field into the C++ parameter type and call the method on the
 * handle. Static assertions pin sizes and offsets, so a changed record stops the build before a
 * caller could read fields at wrong places. Handles, records and the feature array are used
 * without a null test, so callers must pass valid pointers.
 */
#include "zorv_sdk/force_control/force_control_c.h"

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

#include "force_control/force_control_c_convert.h"

namespace kovo {
namespace zorv_sdk {

// The record layouts are part of the C interface: any change fails the build.
#define ZORV_FC_FIELD(record, field, offset) \
    static_assert(offsetof(record, field) == (offset), #record "." #field " moved")

// The leading :: selects the C record; the same name without it is the C++ type of this namespace.
// offsetof is only dependable for standard-layout types, and the size also catches a field
// appended at the end.
static_assert(std::is_standard_layout<::SpiralParams>::value && sizeof(::SpiralParams) == 48, "SpiralParams size");
ZORV_FC_FIELD(::SpiralParams, turns, 0);
ZORV_FC_FIELD(::SpiralParams, direction, 8);
ZORV_FC_FIELD(::SpiralParams, plane, 16);
ZORV_FC_FIELD(::SpiralParams, spiral, 24);
ZORV_FC_FIELD(::SpiralParams, helix, 32);
ZORV_FC_FIELD(::SpiralParams, radius, 40);

static_assert(std::is_standard_layout<::ZigzagParams>::value && sizeof(::ZigzagParams) == 48, "ZigzagParams size");
ZORV_FC_FIELD(::ZigzagParams, cycles, 0);
ZORV_FC_FIELD(::ZigzagParams, amplitude, 8);
ZORV_FC_FIELD(::ZigzagParams, lateral_axis, 16);
ZORV_FC_FIELD(::ZigzagParams, advance, 24);
ZORV_FC_FIELD(::ZigzagParams, rot_amplitude, 32);
ZORV_FC_FIELD(::ZigzagParams, reserved, 40);

// The C++ blocks keep the C layout.
static_assert(std::is_standard_layout<SpiralParams>::value && sizeof(SpiralParams) == 48, "C++ SpiralParams size");
// The size and these two offsets are pinned for the C++ type; the converters below still copy by
// name and do not rely on equal layouts.
ZORV_FC_FIELD(SpiralParams, plane, 16);
ZORV_FC_FIELD(SpiralParams, radius, 40);
static_assert(std::is_standard_layout<ZigzagParams>::value && sizeof(ZigzagParams) == 48, "C++ ZigzagParams size");
ZORV_FC_FIELD(ZigzagParams, lateral_axis, 16);
ZORV_FC_FIELD(ZigzagParams, reserved, 40);

// The two task records start alike, and so do the two guided-move records;
// the guided ones also end alike from their damping scales on.
#define ZORV_FC_TASK_HEAD(record)                \
    ZORV_FC_FIELD(record, frame_type, 0);        \
    ZORV_FC_FIELD(record, feature, 8);           \
    ZORV_FC_FIELD(record, compliance, 56);       \
    ZORV_FC_FIELD(record, wrench, 64);           \
    ZORV_FC_FIELD(record, env_stiff, 112)
// Offsets 24 and 40 are left out because the records differ there: insertion has time and
// force_limits, search has timeout and force_limit.
#define ZORV_FC_GUIDED_HEAD(record)              \
    ZORV_FC_FIELD(record, axis, 0);              \
    ZORV_FC_FIELD(record, spare, 8);             \
    ZORV_FC_FIELD(record, limit, 16);            \
    ZORV_FC_FIELD(record, pattern, 32)
// 48 is the size of six doubles and also of each guided-move block. For insertion, 104 puts the
// fields at 104, 152, 200 and 248, and 248 + 48 gives the record size of 296.
#define ZORV_FC_GUIDED_TAIL(record, damp_scale_at)                  \
    ZORV_FC_FIELD(record, damp_scale, (damp_scale_at));             \
    ZORV_FC_FIELD(record, stiff_scale, (damp_scale_at) + 48);       \
    ZORV_FC_FIELD(record, spiral, (damp_scale_at) + 96);            \
    ZORV_FC_FIELD(record, zigzag, (damp_scale_at) + 144)

// The six compliance bytes end at 62 and wrench starts at 64, so two bytes of padding lie between
// them.
static_assert(sizeof(TouchParamsC) == 272, "TouchParamsC size");
ZORV_FC_TASK_HEAD(TouchParamsC);
ZORV_FC_FIELD(TouchParamsC, stiff_scale, 160);
ZORV_FC_FIELD(TouchParamsC, limits, 208);
ZORV_FC_FIELD(TouchParamsC, distance, 256);
ZORV_FC_FIELD(TouchParamsC, timeout, 264);

// damp_scale sits where a touch record has stiff_scale, which moves stiff_scale and limits 48
// bytes further on.
static_assert(sizeof(ConstantParamsC) == 312, "ConstantParamsC size");
ZORV_FC_TASK_HEAD(ConstantParamsC);
ZORV_FC_FIELD(ConstantParamsC, damp_scale, 160);
ZORV_FC_FIELD(ConstantParamsC, stiff_scale, 208);
ZORV_FC_FIELD(ConstantParamsC, limits, 256);
ZORV_FC_FIELD(ConstantParamsC, timeout, 304);

static_assert(sizeof(InsertParamsC) == 296, "InsertParamsC size");
ZORV_FC_GUIDED_HEAD(InsertParamsC);
ZORV_FC_FIELD(InsertParamsC, time, 24);
ZORV_FC_FIELD(InsertParamsC, force_limits, 40);
ZORV_FC_FIELD(InsertParamsC, depth, 88);
ZORV_FC_FIELD(InsertParamsC, force, 96);
ZORV_FC_GUIDED_TAIL(InsertParamsC, 104);

// force_limit is a single value where insertion has six, and there is no depth, so the tail starts
// at 56 instead of 104.
static_assert(sizeof(SearchParamsC) == 248, "SearchParamsC size");
ZORV_FC_GUIDED_HEAD(SearchParamsC);
ZORV_FC_FIELD(SearchParamsC, timeout, 24);
ZORV_FC_FIELD(SearchParamsC, force_limit, 40);
ZORV_FC_FIELD(SearchParamsC, force, 48);
ZORV_FC_GUIDED_TAIL(SearchParamsC, 56);

#undef ZORV_FC_GUIDED_TAIL
#undef ZORV_FC_GUIDED_HEAD
#undef ZORV_FC_TASK_HEAD
#undef ZORV_FC_FIELD

namespace {

// Taking a reference to an array of exactly 6 makes any other length a build error, so the vectors
// pass the size checks in ForceControl.
std::vector<double> six(const double (&values)[6])
{
    return std::vector<double>(values, values + 6);
}

// Any non-zero byte counts as true: 1, 0, 2 become true, false, true.
std::vector<bool> flags(const uint8_t (&bytes)[6])
{
    std::vector<bool> out(6);
    for (size_t i = 0; i < 6; ++i) {
        out[i] = bytes[i] != 0;
    }
    return out;
}

}  // namespace

// Copies by name between two distinct types, so a new field has to be added here as well as to
// both records.
SpiralParams spiralParamsFromC(const ::SpiralParams &c)
{
    SpiralParams p;
    p.turns = c.turns;
    p.direction = c.direction;
    p.plane = c.plane;
    p.spiral = c.spiral;
    p.helix = c.helix;
    p.radius = c.radius;
    return p;
}

ZigzagParams zigzagParamsFromC(const ::ZigzagParams &c)
{
    ZigzagParams p;
    p.cycles = c.cycles;
    p.amplitude = c.amplitude;
    p.lateral_axis = c.lateral_axis;
    p.advance = c.advance;
    p.rot_amplitude = c.rot_amplitude;
    // An array cannot be assigned, hence memcpy; the bytes are carried over without being
    // interpreted.
    std::memcpy(p.reserved, c.reserved, sizeof(p.reserved));
    return p;
}

namespace {

// The fields the touch and constant-force records share.
template <class Params, class CRecord>
Params taskParamsFromC(const CRecord &c)
{
    // Sets only the shared fields. distance for a touch and damp_scale for constant force are left
    // to the callers of this template.
    Params p;
    p.frame_type = c.frame_type;
    p.feature = six(c.feature);
    p.compliance = flags(c.compliance);
    p.wrench = six(c.wrench);
    p.env_stiff = six(c.env_stiff);
    p.stiff_scale = six(c.stiff_scale);
    p.limits = six(c.limits);
    p.timeout = c.timeout;
    return p;
}

// The fields the insert and search records share.
template <class Params, class CRecord>
Params guidedParamsFromC(const CRecord &c)
{
    // The caller still has to set time, force_limits and depth for an insertion, or timeout and
    // force_limit for a search. Access by name matters, since force lies at 96 in one record and
    // at 48 in the other.
    Params p;
    p.axis = c.axis;
    p.spare = c.spare;
    p.limit = c.limit;
    p.pattern = c.pattern;
    p.force = c.force;
    p.damp_scale = six(c.damp_scale);
    p.stiff_scale = six(c.stiff_scale);
    p.spiral = spiralParamsFromC(c.spiral);
    p.zigzag = zigzagParamsFromC(c.zigzag);
    return p;
}

}  // namespace

ForceControl::TouchParams touchParamsFromC(const TouchParamsC &c)
{
    auto p = taskParamsFromC<ForceControl::TouchParams>(c);
    p.distance = c.distance;
    return p;
}

ForceControl::ConstantParams constantParamsFromC(const ConstantParamsC &c)
{
    auto p = taskParamsFromC<ForceControl::ConstantParams>(c);
    p.damp_scale = six(c.damp_scale);
    return p;
}

ForceControl::InsertParams insertParamsFromC(const InsertParamsC &c)
{
    auto p = guidedParamsFromC<ForceControl::InsertParams>(c);
    p.time = c.time;
    p.force_limits = six(c.force_limits);
    p.depth = c.depth;
    return p;
}

ForceControl::SearchParams searchParamsFromC(const SearchParamsC &c)
{
    auto p = guidedParamsFromC<ForceControl::SearchParams>(c);
    p.timeout = c.timeout;
    p.force_limit = c.force_limit;
    return p;
}

}  // namespace zorv_sdk
}  // namespace kovo

using namespace kovo::zorv_sdk;

extern "C" {

// The record is copied before the call, so the caller may reuse or free it after the return. This
// holds for the other start functions too.
int fcTouch(ForceControlHandle fc, const TouchParamsC *params)
{
    return fc->fcTouch(touchParamsFromC(*params));
}

int fcConstant(ForceControlHandle fc, const ConstantParamsC *params)
{
    return fc->fcConstant(constantParamsFromC(*params));
}

int fcInsert(ForceControlHandle fc, const InsertParamsC *params)
{
    return fc->fcInsert(insertParamsFromC(*params));
}

int fcSearch(ForceControlHandle fc, const SearchParamsC *params)
{
    return fc->fcSearch(searchParamsFromC(*params));
}

// Blocks the calling thread until the task has an outcome or is no longer active.
int fcWaitCondition(ForceControlHandle fc)
{
    return fc->fcWaitCondition();
}

int fcExit(ForceControlHandle fc)
{
    return fc->fcExit();
}

// feature must point to six doubles. A null result gives -1 before anything is computed.
int getTaskForce(ForceControlHandle fc, int type, const double *feature, double *result)
{
    if (!result) {
        return -1;
    }
    const auto force = fc->getTaskForce(static_cast<kovo::common_interface::TaskFrameType>(type),
                                        std::vector<double>(feature, feature + 6));
    // Writes as many values as the method returned, so result needs room for all of them; without
    // an RPC client these are six zeros.
    for (size_t i = 0; i < force.size(); ++i) {
        result[i] = force[i];
    }
    return 0;
}

}  // extern "C"
