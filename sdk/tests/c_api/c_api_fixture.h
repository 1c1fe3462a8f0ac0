#pragma once

// A fake controller with the robot rob1 and the axis axis1, a C client logged
// in to it, and every interface pointer the client lends.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "rpc_service.h"
#include "zorv_sdk/c_api/rpc_c.h"

namespace c_api_test {

using namespace kovo::common_interface;
using fake_controller::RpcReply;
using nlohmann::json;

// Log lines of the clients under test are not needed here.
inline void quiet(int, const char *, int, const char *)
{
}

/// A new client that waits long enough for a loaded test machine and does
/// not log.
inline RpcClient *newClient()
{
    RpcClient *client = rpc_create_client(0);
    if (client != nullptr) {
        rpc_setLogHandler(client, &quiet);
        rpc_setRequestTimeout(client, 5000);
    }
    return client;
}

class CApiTest : public ::testing::Test
{
public:
    static fake_controller::RpcServiceOptions options()
    {
        fake_controller::RpcServiceOptions o;
        o.robots = {"rob1"};
        o.axes = {"axis1"};
        return o;
    }

    void SetUp() override
    {
        client = newClient();
        ASSERT_NE(client, nullptr);
        ASSERT_EQ(rpc_connect(client, "127.0.0.1", service.port()), 0);
        ASSERT_EQ(rpc_login(client, "user", "secret"), 0);
        math = rpc_getMath(client);
        info = rpc_getSystemInfo(client);
        runtime = rpc_getRuntimeMachine(client);
        registers = rpc_getRegisterControl(client);
        socket = rpc_getSocket(client);
        serial = rpc_getSerial(client);
        robot = rpc_getRobotInterface(client, "rob1");
        ASSERT_NE(robot, nullptr);
        config = robot_getRobotConfig(robot);
        motion = robot_getMotionControl(robot);
        force = robot_getForceControl(robot);
        io = robot_getIoControl(robot);
        sync = robot_getSyncMove(robot);
        algorithm = robot_getRobotAlgorithm(robot);
        manage = robot_getRobotManage(robot);
        state = robot_getRobotState(robot);
        trace = robot_getTrace(robot);
    }

    void TearDown() override { rpc_destroy_client(client); }

    size_t sent() const { return service.received().size(); }

    /// The last request the controller received.
    json lastRequest() const
    {
        const auto all = service.received();
        return all.empty() ? json() : json::parse(all.back());
    }

    fake_controller::RpcService service{options()};
    RpcClient *client = nullptr;
    Math *math = nullptr;
    SystemInfo *info = nullptr;
    RuntimeMachine *runtime = nullptr;
    RegisterControl *registers = nullptr;
    Socket *socket = nullptr;
    Serial *serial = nullptr;
    RobotInterface *robot = nullptr;
    RobotConfig *config = nullptr;
    MotionControl *motion = nullptr;
    ForceControl *force = nullptr;
    IoControl *io = nullptr;
    SyncMove *sync = nullptr;
    RobotAlgorithm *algorithm = nullptr;
    RobotManage *manage = nullptr;
    RobotState *state = nullptr;
    Trace *trace = nullptr;
};

/// Doubles as JSON, for comparing C output with one expression.
inline json doubles(const double *values, size_t n)
{
    return json(std::vector<double>(values, values + n));
}

}  // namespace c_api_test
