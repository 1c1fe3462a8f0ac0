// Links the shared library, not the internal archive: the rs_ functions a C
// program calls must be exported.

#include <gtest/gtest.h>

#include "zorv_sdk/c_api/rs_c.h"

using namespace zorv_robot_namespace;

TEST(RsExports, ReachableThroughSharedLibrary)
{
    EXPECT_EQ(rs_initialize(), 0);
    RsHandle handle = 7;
    ASSERT_EQ(rs_create_context(&handle), 0);
    EXPECT_EQ(handle, 0);
    testing::internal::CaptureStderr();
    // Nothing listens on ports 5 and 11 of the loopback address.
    EXPECT_EQ(rs_login(handle, "127.0.0.1", 1), ResultSocketConnectFailed);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(rs_set_blend_radius(handle, 0.5), 1003);
    EXPECT_STREQ(rs_get_error_information_by_errcode(handle, ResultFailed), "Failed.");
    print_waypoint(nullptr);
    EXPECT_EQ(rs_destory_context(handle), 0);
    EXPECT_EQ(rs_enter_reduce_mode(handle), 1);
    EXPECT_EQ(rs_uninitialize(), 0);
}
