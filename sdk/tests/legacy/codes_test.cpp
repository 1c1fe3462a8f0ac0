// Result codes and their texts, the translation of SDK errors and of
// controller message codes, record layouts and initialisers.

#include <cstring>

#include <gtest/gtest.h>

#include "legacy/service_impl.h"
#include "zorv_sdk/legacy/service_interface.h"

namespace {

using namespace zorv_robot_namespace;

// Tables of inputs and expected results drive the first three tests, and each failure prints the
// input that broke, so a bad row can be found without a debugger. The last two tests work on raw
// memory instead: they fill records with known bytes, let the library act on them, and read single
// members or byte ranges back. No test logs in or talks to a controller, and none shares state
// with another, so they may run in any order.
TEST(LegacyCodes, TextsOfTheResultCodes)
{
    const struct
    {
        int code;
        const char *text;
    } rows[] = {
        {0, "Success."},
        {10000, "Error number base value."},
        {10001, "Failed."},
        {10002, "Parameter error."},
        {10003, "Socket connect failed."},
        {10004, "Socket disconnect."},
        {10007, "Request timeout."},
        {10011, "forward kin failed."},
        {10012, "inverse kin failed."},
        {10018, "Motion-related variable error."},
        {10021, "The movement was interrupted by the event."},
        {10024, "Real robotic arm does not exist."},
        {11025, "call slowStop return error."},
        {11028, "call continue return error."},
        // Outside the table.
        {10025, ""},
        {11024, ""},
        {30000, ""},
        {-1, ""},
    };
    for (const auto &row : rows)
        EXPECT_EQ(ServiceInterface::getErrDescByCode(static_cast<RobotErrorCode>(row.code)), row.text) << row.code;
}

TEST(LegacyCodes, SdkErrorsBecomeResultCodes)
{
    // Several errors share one result, so the translation cannot be reversed: -1 and -2 both give
    // 10004, and -99999 gives the same 10008 as -4.
    const std::pair<int, int> rows[] = {
        {-1, 10004}, {-2, 10004}, {-3, 10003}, {-4, 10008}, {-5, 10008}, {-6, 10007},
        {-7, 10010}, {-8, 10008}, {-9, 10008}, {-13, 10008}, {-15, 10008}, {-99999, 10008},
    };
    for (const auto &row : rows)
        EXPECT_EQ(kovo::legacy::resultOfSdkError(row.first), row.second) << row.first;
}

TEST(LegacyCodes, ControllerCodesBecomeEventTypes)
{
    // Inside a range the event type is the code minus a constant: 10001 - 7899 = 2102 and 10022 -
    // 7899 = 2123. The next range starts at 20001 with 17800, then 20008 with 17707 and 20015 with
    // 17610. Codes just outside, such as 10023 and 20019, fall back to 10000.
    const std::pair<int, int> rows[] = {
        // The four offset ranges and their edges.
        {10000, 10000}, {10001, 2102}, {10022, 2123}, {10023, 10000},
        {20001, 2201}, {20007, 2207}, {20008, 2301}, {20014, 2307}, {20015, 2405}, {20018, 2408}, {20019, 10000},
        // The table.
        {30001, 2213}, {30002, 2402}, {30009, 2402}, {30022, 16}, {30024, 1004}, {30092, 46}, {30096, 1003},
        {30100, 2600}, {30101, 3401}, {30304, 26}, {30310, 1300}, {30406, 1109}, {30430, 17}, {30432, 3000},
        // Unlisted codes of the block, and beyond it.
        {30113, 10000}, {30433, 10000}, {30000, 10000}, {40000, 10000}, {-5, 10000},
    };
    for (const auto &row : rows)
        EXPECT_EQ(kovo::legacy::eventTypeOf(row.first), row.second) << row.first;
}

TEST(LegacyCodes, JointStatusArraysHaveNoGaps)
{
    JointStatus joints[2];
    std::memset(joints, 0, sizeof(joints));
    joints[1].position = 1.5F;
    const auto *bytes = reinterpret_cast<const unsigned char *>(joints);
    float read;
    // One record takes 34 bytes and its position starts at byte 8, so the second position is at 34
    // + 8 = 42. Padding each record to 36 would move it to 44. The bytes are copied because 42 is
    // not a multiple of four, and reading a float through a pointer there would be misaligned.
    std::memcpy(&read, bytes + 42, sizeof(read));
    EXPECT_EQ(read, 1.5F);
    EXPECT_EQ(sizeof(joints), 68u);
}

TEST(LegacyCodes, Initialisers)
{
    wayPoint_S w;
    // A non-zero fill makes a member that was zeroed differ from one that was left alone.
    std::memset(&w, 0x5a, sizeof(w));
    const wayPoint_S before = w;
    ServiceInterface::initWayPointDataType(w);
    for (double q : w.jointAngles)
        EXPECT_EQ(q, 0.0);
    EXPECT_EQ(std::memcmp(&w, &before, offsetof(wayPoint_S, jointAngles)), 0);  // position and orientation kept
    EXPECT_EQ(std::memcmp(w.tail, before.tail, sizeof(w.tail)), 0);

    MoveRelative relative;
    std::memset(&relative, 0x5a, sizeof(relative));
    ServiceInterface::initMoveRelativeDataType(relative);
    EXPECT_FALSE(relative.enabled);
    EXPECT_EQ(relative.positionOffset[2], 0.0F);
    EXPECT_EQ(relative.orientationOffset.w, 1.0);
    EXPECT_EQ(relative.orientationOffset.z, 0.0);

    CoordCalibrateByJointAngleAndTool coord;
    std::memset(&coord, 0x5a, sizeof(coord));
    ServiceInterface::initCoordCalibrateByJointAngleAndToolDataType(coord);
    EXPECT_EQ(coord.coordinateType, 0);
    EXPECT_EQ(coord.calibrationMethod, 0);
    EXPECT_EQ(coord.jointAngleSets[2][5], 0.0);
    EXPECT_EQ(coord.tool.orientation.w, 1.0);
    EXPECT_EQ(coord.tool.position.x, 0.0);

    // All zeros is no rotation, so w = 1 afterwards can only come from the call.
    Ori ori{0, 0, 0, 0};
    ServiceInterface::initOriDataType(ori);
    EXPECT_EQ(ori.w, 1.0);
    ToolDynamicsParam dynamics;
    std::memset(&dynamics, 0x5a, sizeof(dynamics));
    ServiceInterface::initToolDynamicsParamDataType(dynamics);
    EXPECT_EQ(dynamics.payloadMass, 0.0);
    EXPECT_EQ(dynamics.toolInertia.inertia[5], 0.0);
}

}  // namespace
