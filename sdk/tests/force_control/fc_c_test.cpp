// The fc C functions: the record layouts a C compiler sees, the converters,
// and the functions driving the component against the fake controller.

#include <cstring>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "fc_c_cases.h"
#include "force_control/force_control_c_convert.h"
#include "force_fixture.h"

namespace {

using force_test::ForceTest;
using force_test::json;
using force_test::kZero;
using force_test::Six;
using namespace kovo::zorv_sdk;

// Looks up each row the C side reports in a map written by hand, so neither side is computed from
// the other. In TouchParamsC, for example, the six doubles of feature run from 8 to 56, the six
// compliance bytes end at 62, and wrench starts at 64 after two bytes of padding.
TEST(FcRecords, CLayoutIsTheInterfaces)
{
    // Sizes and offsets of the C interface, written out independently.
    const std::map<std::string, size_t> expected = {
        {"SpiralParams", 48}, {"SpiralParams.turns", 0}, {"SpiralParams.direction", 8},
        {"SpiralParams.plane", 16}, {"SpiralParams.spiral", 24}, {"SpiralParams.helix", 32},
        {"SpiralParams.radius", 40},
        {"ZigzagParams", 48}, {"ZigzagParams.cycles", 0}, {"ZigzagParams.amplitude", 8},
        {"ZigzagParams.lateral_axis", 16}, {"ZigzagParams.advance", 24}, {"ZigzagParams.rot_amplitude", 32},
        {"ZigzagParams.reserved", 40},
        {"TouchParamsC", 272}, {"TouchParamsC.frame_type", 0}, {"TouchParamsC.feature", 8},
        {"TouchParamsC.compliance", 56}, {"TouchParamsC.wrench", 64}, {"TouchParamsC.env_stiff", 112},
        {"TouchParamsC.stiff_scale", 160}, {"TouchParamsC.limits", 208}, {"TouchParamsC.distance", 256},
        {"TouchParamsC.timeout", 264},
        {"ConstantParamsC", 312}, {"ConstantParamsC.frame_type", 0}, {"ConstantParamsC.feature", 8},
        {"ConstantParamsC.compliance", 56}, {"ConstantParamsC.wrench", 64}, {"ConstantParamsC.env_stiff", 112},
        {"ConstantParamsC.damp_scale", 160}, {"ConstantParamsC.stiff_scale", 208}, {"ConstantParamsC.limits", 256},
        {"ConstantParamsC.timeout", 304},
        {"InsertParamsC", 296}, {"InsertParamsC.axis", 0}, {"InsertParamsC.spare", 8}, {"InsertParamsC.limit", 16},
        {"InsertParamsC.time", 24}, {"InsertParamsC.pattern", 32}, {"InsertParamsC.force_limits", 40},
        {"InsertParamsC.depth", 88}, {"InsertParamsC.force", 96}, {"InsertParamsC.damp_scale", 104},
        {"InsertParamsC.stiff_scale", 152}, {"InsertParamsC.spiral", 200}, {"InsertParamsC.zigzag", 248},
        {"SearchParamsC", 248}, {"SearchParamsC.axis", 0}, {"SearchParamsC.spare", 8}, {"SearchParamsC.limit", 16},
        {"SearchParamsC.timeout", 24}, {"SearchParamsC.pattern", 32}, {"SearchParamsC.force_limit", 40},
        {"SearchParamsC.force", 48}, {"SearchParamsC.damp_scale", 56}, {"SearchParamsC.stiff_scale", 104},
        {"SearchParamsC.spiral", 152}, {"SearchParamsC.zigzag", 200},
    };
    size_t count = 0;
    const FcLayoutRow *rows = fc_c_layout(&count);
    // The loop below only walks the reported rows. Equal counts are what shows that no expected
    // entry was left out.
    ASSERT_EQ(count, expected.size());
    for (size_t i = 0; i < count; ++i) {
        const auto it = expected.find(rows[i].name);
        // Has to stop the test here, because the next line dereferences the iterator.
        ASSERT_NE(it, expected.end()) << rows[i].name;
        EXPECT_EQ(rows[i].value, it->second) << rows[i].name;
    }
}

// Fills C records with values that differ from field to field, converts them and compares one by
// one, so that a swapped or forgotten field shows. The second record is all zeros for the opposite
// reason: it shows a field that kept its C++ default.
TEST(FcRecords, ConvertersTakeEveryField)
{
    TouchParamsC touch;
    std::memset(&touch, 0, sizeof(touch));
    touch.frame_type = 1;
    // Nonzero bytes other than 1 must still become true: 2 and 255 give the same flag as 1.
    const uint8_t flags[6] = {0, 2, 0, 1, 0, 255};
    std::memcpy(touch.compliance, flags, 6);
    for (int i = 0; i < 6; ++i) {
        // The arrays start at 1, 10, 20, 30 and 40, so both a mixed-up array and a shifted index
        // change the result: wrench[2] is 12 and nothing else is.
        touch.feature[i] = 1 + i;
        touch.wrench[i] = 10 + i;
        touch.env_stiff[i] = 20 + i;
        touch.stiff_scale[i] = 30 + i;
        touch.limits[i] = 40 + i;
    }
    touch.distance = 0.25;
    touch.timeout = 750;
    const ForceControl::TouchParams t = touchParamsFromC(touch);
    EXPECT_EQ(t.frame_type, 1);
    EXPECT_EQ(t.compliance, (std::vector<bool>{false, true, false, true, false, true}));
    EXPECT_EQ(t.feature, (Six{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(t.wrench, (Six{10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(t.env_stiff, (Six{20, 21, 22, 23, 24, 25}));
    EXPECT_EQ(t.stiff_scale, (Six{30, 31, 32, 33, 34, 35}));
    EXPECT_EQ(t.limits, (Six{40, 41, 42, 43, 44, 45}));
    EXPECT_EQ(t.distance, 0.25);
    EXPECT_EQ(t.timeout, 750);

    ConstantParamsC constant;
    std::memset(&constant, 0, sizeof(constant));  // zeros replace every default
    const ForceControl::ConstantParams c = constantParamsFromC(constant);
    EXPECT_EQ(c.frame_type, 0);
    EXPECT_EQ(c.compliance, std::vector<bool>(6, false));
    EXPECT_EQ(c.damp_scale, kZero);
    EXPECT_EQ(c.stiff_scale, kZero);
    EXPECT_EQ(c.limits, kZero);
    EXPECT_EQ(c.timeout, 0);

    InsertParamsC insert;
    std::memset(&insert, 0, sizeof(insert));
    insert.axis = 2;
    insert.spare = 1;
    insert.limit = 0.5;
    insert.time = 900;
    insert.pattern = 4;
    // Each array gets one nonzero value at its own index (5, 0 and 1), enough to tell the three
    // apart and to show the order within them.
    insert.force_limits[5] = 3;
    insert.depth = 0.02;
    insert.force = 12;
    insert.damp_scale[0] = 0.7;
    insert.stiff_scale[1] = 0.8;
    // The leading :: picks the C record; the using directive above also brings in the C++ type of
    // the same name. The values follow the order of the fields: turns 1, direction 2, plane 3,
    // spiral 4, helix 5, radius 6.
    insert.spiral = ::SpiralParams{1, 2, 3, 4, 5, 6};
    insert.zigzag.cycles = 7;
    insert.zigzag.amplitude = 8;
    insert.zigzag.lateral_axis = 5;
    insert.zigzag.advance = 9;
    insert.zigzag.rot_amplitude = 10;
    const ForceControl::InsertParams in = insertParamsFromC(insert);
    EXPECT_EQ(in.axis, 2);
    EXPECT_EQ(in.spare, 1);
    EXPECT_EQ(in.limit, 0.5);
    EXPECT_EQ(in.time, 900);
    EXPECT_EQ(in.pattern, 4);
    EXPECT_EQ(in.force_limits, (Six{0, 0, 0, 0, 0, 3}));
    EXPECT_EQ(in.depth, 0.02);
    EXPECT_EQ(in.force, 12);
    EXPECT_EQ(in.damp_scale, (Six{0.7, 0, 0, 0, 0, 0}));
    EXPECT_EQ(in.stiff_scale, (Six{0, 0.8, 0, 0, 0, 0}));
    EXPECT_EQ(in.spiral.turns, 1);
    EXPECT_EQ(in.spiral.direction, 2);
    EXPECT_EQ(in.spiral.plane, 3);
    EXPECT_EQ(in.spiral.spiral, 4);
    EXPECT_EQ(in.spiral.helix, 5);
    EXPECT_EQ(in.spiral.radius, 6);
    EXPECT_EQ(in.zigzag.cycles, 7);
    EXPECT_EQ(in.zigzag.amplitude, 8);
    EXPECT_EQ(in.zigzag.lateral_axis, 5);
    EXPECT_EQ(in.zigzag.advance, 9);
    EXPECT_EQ(in.zigzag.rot_amplitude, 10);

    SearchParamsC search;
    std::memset(&search, 0, sizeof(search));
    search.axis = 6;
    search.limit = 0.3;
    search.timeout = 400;
    search.pattern = 3;
    search.force_limit = 11;
    search.force = 2;
    search.spiral.direction = 1;
    search.zigzag.lateral_axis = 3;
    const ForceControl::SearchParams s = searchParamsFromC(search);
    EXPECT_EQ(s.axis, 6);
    EXPECT_EQ(s.limit, 0.3);
    EXPECT_EQ(s.timeout, 400);
    EXPECT_EQ(s.pattern, 3);
    EXPECT_EQ(s.force_limit, 11);
    EXPECT_EQ(s.force, 2);
    EXPECT_EQ(s.damp_scale, kZero);
    EXPECT_EQ(s.spiral.direction, 1);
    EXPECT_EQ(s.zigzag.lateral_axis, 3);
}

// Runs a touch and then a search through the C functions on one component, and checks what reached
// the fake controller. The recorded calls add up over the test, so the search's target is the
// second setTargetForce.
TEST_F(ForceTest, CFunctionsDriveTheComponent)
{
    ASSERT_EQ(fc_c_touch(fc_.get()), 0);
    const auto target = calls("ForceControl", "setTargetForce");
    ASSERT_EQ(target.size(), 1u);
    EXPECT_EQ(target[0]["compliance"], json({false, true, false, true, false, true}));
    EXPECT_EQ(target[0]["wrench"], json({0, -10, 0, 0, 0, 0}));
    EXPECT_EQ(target[0]["type"], "FRAME_FORCE");
    EXPECT_EQ(calls("ForceControl", "setDynamicModelContact")[0]["stiff_scale"], json(Six(6, 0.25)));

    // On y, -11 goes beyond the target of -10, which is what ends the wait with 1.
    scene_.setForce({0, -11, -30, 0, 0, 0});  // z is not compliant: no trigger there
    EXPECT_EQ(fcWaitCondition(fc_.get()), 1);
    EXPECT_EQ(fcExit(fc_.get()), 0);

    ASSERT_EQ(fc_c_search(fc_.get()), 0);
    // Axis 3 with force 1.5 is sent as -1.5 at index 2: the press is against the axis.
    EXPECT_EQ(calls("ForceControl", "setTargetForce")[1]["wrench"], json({0, 0, -1.5, 0, 0, 0}));
    EXPECT_EQ(fcExit(fc_.get()), 0);
    EXPECT_TRUE(calls("MotionControl", "moveLine").empty());  // no guided move
}

// Walks the rows by the count the C side gives, so a new row there is tested without a change
// here. For each it checks the result, the text and that the controller received nothing.
TEST_F(ForceTest, CBadRecordsAreRefusedBeforeAnythingIsSent)
{
    for (size_t row = 0; row < fc_c_bad_record_count(); ++row) {
        const size_t before = rpcService_.received().size();
        const char *field = "";
        // Started anew in each round, so the text found below belongs to this row alone.
        testing::internal::CaptureStderr();
        EXPECT_EQ(fc_c_bad_record(fc_.get(), row, &field), -1) << field;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(std::string("ForceControl::") + field), std::string::npos) << err;
        EXPECT_NE(err.find("; task not started"), std::string::npos) << err;
        EXPECT_EQ(rpcService_.received().size(), before) << field;
    }
}

TEST_F(ForceTest, CTaskForce)
{
    // Setting up the fixture may already have sent requests, so only the difference counts.
    const size_t before = rpcService_.received().size();
    EXPECT_EQ(fc_c_task_force_null(fc_.get()), -1);
    EXPECT_EQ(rpcService_.received().size(), before);  // nothing asked

    // Filled with 9 so that a value the call leaves unwritten shows up in the comparison.
    double result[6] = {9, 9, 9, 9, 9, 9};
    EXPECT_EQ(fc_c_task_force(fc_.get(), result), 0);
    // At the zero feature the frame is the base frame, so the measured values come back unturned,
    // with the fixture's marker last.
    EXPECT_EQ(Six(result, result + 6), (Six{0, 0, 0, 0, 0, kMarker}));
}

}  // namespace
