// Links the shared library, not the internal archive: everything used here
// must be exported.

#include <gtest/gtest.h>

#include "zorv_sdk/legacy/service_interface.h"

using namespace zorv_robot_namespace;

TEST(LegacyExports, ReachableThroughSharedLibrary)
{
    EXPECT_EQ(ServiceInterface::getErrDescByCode(ResultFailed), "Failed.");
    Ori ori{0, 0, 0, 0};
    ServiceInterface::initOriDataType(ori);
    EXPECT_EQ(ori.w, 1.0);

    ServiceInterface service;
    // Nothing listens on port 5 of the loopback address.
    EXPECT_EQ(service.robotServiceLogin("127.0.0.1", 1, "user", "secret"), ResultSocketConnectFailed);
    EXPECT_EQ(service.robotServiceJointMove(static_cast<const double *>(nullptr), false), ResultParamError);
    const double q[6] = {};
    EXPECT_EQ(service.robotServiceJointMove(q, false), ResultSocketDisconnect);  // not logged in
    EXPECT_EQ(service.robotServiceSetGlobalBlendRadius(0.5F), 0);
}
