/*
 * Drives one client through a controller session as a chain of checks, where each step relies on
 * the ones before it. The first unmet check skips the rest and goes to the shared cleanup at the
 * end.
 */
#include "c_api_session.h"

#include <stddef.h>

#include "zorv_sdk/c_api/rpc_c.h"

/* The enclosing function must have an int `result` and a `done` label; __LINE__ gives the line of
   the use. */
#define CHECK(condition)      \
    do {                      \
        if (!(condition)) {   \
            result = __LINE__; \
            goto done;        \
        }                     \
    } while (0)

int c_session(const char *host, int port, double *joints, char *name, int name_size)
{
    int result = 0;
    char first[32];
    char *robots[1];
    RobotInterface *robot;
    RobotState *state;
    MotionControl *motion;
    RobotConfig *config;
    double target[6];
    int i;
    RpcClient *client = rpc_create_client(0);

    robots[0] = first;
    CHECK(client != NULL);
    CHECK(rpc_setRequestTimeout(client, 5000) == 0);
    CHECK(rpc_connect(client, host, port) == 0);
    CHECK(rpc_login(client, "user", "secret") == 0);
    CHECK(rpc_getRobotNames(client, robots, 1, (int)sizeof first) == 1);
    robot = rpc_getRobotInterface(client, first);
    CHECK(robot != NULL);
    state = robot_getRobotState(robot);
    motion = robot_getMotionControl(robot);
    config = robot_getRobotConfig(robot);
    CHECK(state != NULL && motion != NULL && config != NULL);
    CHECK(getJointPositions(state, joints) == 0);
    CHECK(rpc_errorCode(client) == 0);
    CHECK(getName(config, name, name_size) == 0);
    /* The caller's array may be longer; the move target holds six values. */
    for (i = 0; i < 6; ++i) {
        target[i] = joints[i];
    }
    /* Only the last joint moves: 0.5 becomes 0.6. */
    target[5] += 0.1;
    CHECK(moveJoint(motion, target, 1.0, 0.5, 0.0, 0.0) == 0);
    CHECK(rpc_errorCode(client) == 0);
    CHECK(rpc_logout(client) == 0);
    /* Logged out but still connected, the same read must now fail. */
    CHECK(getJointPositions(state, joints) == -1);
    CHECK(rpc_disconnect(client) == 0);

done:
    rpc_destroy_client(client);
    return result;
}
