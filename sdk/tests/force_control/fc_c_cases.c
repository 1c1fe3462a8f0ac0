/*
 * Drives the force-control C functions from plain C, so that a C compiler lays out the records and
 * makes the calls. The layout part is a constant table of sizes and offsets, handed out by
 * pointer. The cases zero a record on the stack, set the fields they need and pass the called
 * function's result back unchanged. The bad-record cases start from a good record and spoil one
 * thing, with the row number picking both the expected text and the record, so the table and the
 * switch must change together.
 */
#include "fc_c_cases.h"

#include <math.h>
#include <string.h>

/* sizeof counts the padding at the end of a record too, so a row also catches a change there. */
#define ROW_SIZE(record) {#record, sizeof(record)}
/* The literals join at compile time: ROW(TouchParamsC, wrench) is named "TouchParamsC.wrench", the
   form in which the test looks it up. */
#define ROW(record, field) {#record "." #field, offsetof(record, field)}

/* The test looks rows up by name and compares the number of rows, so order is free, but a new
   field needs a row here and an entry in the test's map. */
static const FcLayoutRow kRows[] = {
    ROW_SIZE(SpiralParams), ROW(SpiralParams, turns), ROW(SpiralParams, direction), ROW(SpiralParams, plane),
    ROW(SpiralParams, spiral), ROW(SpiralParams, helix), ROW(SpiralParams, radius),
    ROW_SIZE(ZigzagParams), ROW(ZigzagParams, cycles), ROW(ZigzagParams, amplitude),
    ROW(ZigzagParams, lateral_axis), ROW(ZigzagParams, advance), ROW(ZigzagParams, rot_amplitude),
    ROW(ZigzagParams, reserved),
    ROW_SIZE(TouchParamsC), ROW(TouchParamsC, frame_type), ROW(TouchParamsC, feature),
    ROW(TouchParamsC, compliance), ROW(TouchParamsC, wrench), ROW(TouchParamsC, env_stiff),
    ROW(TouchParamsC, stiff_scale), ROW(TouchParamsC, limits), ROW(TouchParamsC, distance),
    ROW(TouchParamsC, timeout),
    ROW_SIZE(ConstantParamsC), ROW(ConstantParamsC, frame_type), ROW(ConstantParamsC, feature),
    ROW(ConstantParamsC, compliance), ROW(ConstantParamsC, wrench), ROW(ConstantParamsC, env_stiff),
    ROW(ConstantParamsC, damp_scale), ROW(ConstantParamsC, stiff_scale), ROW(ConstantParamsC, limits),
    ROW(ConstantParamsC, timeout),
    ROW_SIZE(InsertParamsC), ROW(InsertParamsC, axis), ROW(InsertParamsC, spare), ROW(InsertParamsC, limit),
    ROW(InsertParamsC, time), ROW(InsertParamsC, pattern), ROW(InsertParamsC, force_limits),
    ROW(InsertParamsC, depth), ROW(InsertParamsC, force), ROW(InsertParamsC, damp_scale),
    ROW(InsertParamsC, stiff_scale), ROW(InsertParamsC, spiral), ROW(InsertParamsC, zigzag),
    ROW_SIZE(SearchParamsC), ROW(SearchParamsC, axis), ROW(SearchParamsC, spare), ROW(SearchParamsC, limit),
    ROW(SearchParamsC, timeout), ROW(SearchParamsC, pattern), ROW(SearchParamsC, force_limit),
    ROW(SearchParamsC, force), ROW(SearchParamsC, damp_scale), ROW(SearchParamsC, stiff_scale),
    ROW(SearchParamsC, spiral), ROW(SearchParamsC, zigzag),
};

/* The rows have static storage: the caller neither frees nor outlives them. count is written
   without a check and must not be null. */
const FcLayoutRow *fc_c_layout(size_t *count)
{
    *count = sizeof(kRows) / sizeof(kRows[0]);
    return kRows;
}

/* Writes exactly six values, so the array must hold at least six. */
static void fill(double *values, double value)
{
    int i;
    for (i = 0; i < 6; ++i)
        values[i] = value;
}

int fc_c_touch(ForceControlHandle fc)
{
    /* The bytes 2 and 255 are there because a flag counts as set for values other than 1 too. */
    static const uint8_t compliance[6] = {0, 2, 0, 1, 0, 255};
    TouchParamsC p;
    /* Fields left unset below, such as feature and env_stiff, go out as zeros instead of stack
       contents. */
    memset(&p, 0, sizeof(p));
    p.frame_type = 2; /* FRAME_FORCE */
    fill(p.wrench, 0.0);
    p.wrench[1] = -10.0;
    fill(p.stiff_scale, 0.25);
    fill(p.limits, 0.1);
    memcpy(p.compliance, compliance, sizeof(compliance));
    p.distance = 1.0;
    p.timeout = 5000.0;
    return fcTouch(fc, &p);
}

int fc_c_search(ForceControlHandle fc)
{
    SearchParamsC p;
    memset(&p, 0, sizeof(p));
    p.axis = 3;
    p.timeout = 5000.0;
    p.pattern = 0;
    p.force = 1.5;
    fill(p.damp_scale, 0.5);
    fill(p.stiff_scale, 0.5);
    /* lateral_axis stays 0 here, which would be refused if pattern were 4. */
    p.zigzag.cycles = 2.0; /* not used without the pattern */
    return fcSearch(fc, &p);
}

int fc_c_task_force_null(ForceControlHandle fc)
{
    /* The feature is a proper one, so the null result is the only reason to refuse. */
    const double feature[6] = {0, 0, 1, 0, 0, 0};
    return getTaskForce(fc, 1, feature, NULL);
}

int fc_c_task_force(ForceControlHandle fc, double *result)
{
    const double feature[6] = {0, 0, 0, 0, 0, 0};
    return getTaskForce(fc, 2, feature, result);
}

static void good_touch(TouchParamsC *p)
{
    memset(p, 0, sizeof(*p));
    fill(p->limits, 0.1);
    p->timeout = 1000.0;
}

static void good_constant(ConstantParamsC *p)
{
    memset(p, 0, sizeof(*p));
    p->timeout = 1000.0;
}

static void good_insert(InsertParamsC *p)
{
    memset(p, 0, sizeof(*p));
    /* The zero left by memset is no axis; without this the start would complain about the axis and
       not about the row's own fault. */
    p->axis = 3;
    p->time = 1000.0;
    p->zigzag.lateral_axis = 1;
}

static void good_search(SearchParamsC *p)
{
    memset(p, 0, sizeof(*p));
    p->axis = 3;
    p->timeout = 1000.0;
    p->zigzag.lateral_axis = 1;
}

/* A zig-zag that is used, with the lateral axis given. */
static void use_zigzag(int32_t *pattern, ZigzagParams *zigzag, int32_t lateral_axis)
{
    *pattern = 4;
    /* Pattern 4 selects the zig-zag; with another pattern a wrong lateral axis would go unnoticed. */
    zigzag->cycles = 1.0;
    zigzag->lateral_axis = lateral_axis;
}

/* Indexed by row. The test puts "ForceControl::" in front and searches the error output for the
   result. */
static const char *const kBadFields[] = {
    "fcTouch: timeout nan",
    "fcTouch: timeout inf",
    "fcConstant: timeout -inf",
    "fcInsert: time nan",
    "fcInsert: zigzag.lateral_axis 0 is outside 1 to 6",
    "fcSearch: timeout inf",
    "fcSearch: zigzag.lateral_axis 7 is outside 1 to 6",
};

size_t fc_c_bad_record_count(void)
{
    return sizeof(kBadFields) / sizeof(kBadFields[0]);
}

/* row must be below fc_c_bad_record_count(), since it indexes the table directly. */
int fc_c_bad_record(ForceControlHandle fc, size_t row, const char **field)
{
    TouchParamsC touch;
    ConstantParamsC constant;
    InsertParamsC insert;
    SearchParamsC search;
    *field = kBadFields[row];
    switch (row) {
    case 0:
    case 1:
        good_touch(&touch);
        touch.timeout = row == 0 ? NAN : INFINITY;
        return fcTouch(fc, &touch);
    case 2:
        good_constant(&constant);
        constant.timeout = -INFINITY;
        return fcConstant(fc, &constant);
    case 3:
    case 4:
        good_insert(&insert);
        if (row == 3)
            insert.time = NAN;
        else
            use_zigzag(&insert.pattern, &insert.zigzag, 0);
        return fcInsert(fc, &insert);
    /* Rows 5 and 6; a row added to the table needs its own case, or it would run as row 6. */
    default:
        good_search(&search);
        if (row == 5)
            search.timeout = INFINITY;
        else
            use_zigzag(&search.pattern, &search.zigzag, 7);
        return fcSearch(fc, &search);
    }
}
