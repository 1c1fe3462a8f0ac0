/* Connects to a controller, logs in, reads the joint positions of its first
 * robot and moves the last joint by 0.1 rad, through the C functions.
 *
 *   joint_move_c <host> <port> [user]
 *
 * The password is read from the environment variable ZORV_PASSWORD, so that
 * it does not show in the process list. */

#include <stdio.h>
#include <stdlib.h>

#include <zorv_sdk/c_api/rpc_c.h>

int main(int argc, char **argv)
{
    RpcClient *client;
    RobotInterface *robot;
    char name[64];
    char *names[1];
    double q[6];
    const char *password = getenv("ZORV_PASSWORD");
    int result;
    int status = 1;
    int i;

    if (argc < 3) {
        fprintf(stderr, "usage: %s <host> <port> [user]\n", argv[0]);
        return 2;
    }
    client = rpc_create_client(0);
    if (client == NULL) {
        return 1;
    }
    rpc_setRequestTimeout(client, 1000); /* milliseconds per call: room for a busy controller */
    result = rpc_connect(client, argv[1], atoi(argv[2]));
    if (result != 0) {
        fprintf(stderr, "connect failed: %d\n", result);
        goto done;
    }
    result = rpc_login(client, argc > 3 ? argv[3] : "user", password ? password : "");
    if (result != 0) {
        fprintf(stderr, "login failed: %d\n", result);
        goto done;
    }
    names[0] = name;
    if (rpc_getRobotNames(client, names, 1, (int)sizeof name) < 1) {
        fprintf(stderr, "the controller has no robot\n");
        goto done;
    }
    robot = rpc_getRobotInterface(client, name);

    /* The client does not throw: after each call rpc_errorCode is 0, or the
     * code of its failure. A six-joint robot is assumed. */
    if (getJointPositions(robot_getRobotState(robot), q) != 0 || rpc_errorCode(client) != 0) {
        fprintf(stderr, "getJointPositions failed: %d\n", rpc_errorCode(client));
        goto done;
    }
    printf("%s joints:", name);
    for (i = 0; i < 6; ++i) {
        printf(" %g", q[i]);
    }
    printf("\n");

    q[5] += 0.1;
    /* Acceleration 1 rad/s^2, speed 0.5 rad/s, no blending, no fixed duration. */
    result = moveJoint(robot_getMotionControl(robot), q, 1.0, 0.5, 0.0, 0.0);
    if (rpc_errorCode(client) != 0) {
        fprintf(stderr, "moveJoint failed: %d\n", rpc_errorCode(client));
        goto done;
    }
    printf("moveJoint: %d\n", result);
    status = 0;
    rpc_logout(client);
    rpc_disconnect(client);

done:
    rpc_destroy_client(client);
    return status;
}
