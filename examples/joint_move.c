/* Connects to a controller, logs in, reads the joint positions of its first
 * robot and moves its last joint by 0.1 rad, through the C functions. A
 * joint vector read from the controller holds one value per joint, one
 * handed to it six values: on a robot of more joints the sixth is moved.
 *
 *   joint_move_c <host> <port> [user]
 *
 * <host> is the controller's IPv4 address or a name that resolves to one;
 * <port> its RPC port (the base port + 4, normally 30004). The password is
 * read from the environment variable ZORV_PASSWORD, so that it does not show
 * in the process list. */

#define _POSIX_C_SOURCE 200112L /* getaddrinfo in strict C99 */

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>

#include <zorv_sdk/c_api/rpc_c.h>

/* The client takes only a numeric IPv4 address: a host name is looked up
 * here. 0, or -1 when the host has no IPv4 address. */
static int ipv4_address(const char *host, char *text, socklen_t size)
{
    struct addrinfo hints;
    struct addrinfo *found = NULL;
    int result;

    memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    result = getaddrinfo(host, NULL, &hints, &found);
    if (result != 0) {
        fprintf(stderr, "cannot find an IPv4 address for %s: %s\n", host, gai_strerror(result));
        return -1;
    }
    result = inet_ntop(AF_INET, &((const struct sockaddr_in *)(const void *)found->ai_addr)->sin_addr, text, size)
                     ? 0
                     : -1;
    freeaddrinfo(found);
    return result;
}

int main(int argc, char **argv)
{
    RpcClient *client;
    RobotInterface *robot;
    char host[INET_ADDRSTRLEN];
    char name[64];
    char *names[1];
    double q[ZORV_C_MAX_JOINTS] = {0}; /* joint vectors read hold this many */
    const int sent = 6;                /* values of a joint vector handed in */
    const char *password = getenv("ZORV_PASSWORD");
    char *end;
    long port;
    int joints;
    int moved;
    int result;
    int status = 1;
    int i;

    if (argc < 3) {
        fprintf(stderr, "usage: %s <host> <port> [user]\n", argv[0]);
        return 2;
    }
    port = strtol(argv[2], &end, 10);
    if (*argv[2] == '\0' || *end != '\0' || port < 1 || port > 65535) {
        fprintf(stderr, "%s: the port must be a number from 1 to 65535, not %s\n", argv[0], argv[2]);
        return 2;
    }
    if (ipv4_address(argv[1], host, sizeof host) != 0) {
        return 1;
    }
    client = rpc_create_client(0);
    if (client == NULL) {
        return 1;
    }
    rpc_setRequestTimeout(client, 1000); /* milliseconds per call: room for a busy controller */
    result = rpc_connect(client, host, (int)port);
    if (result != 0) {
        fprintf(stderr, "connect failed: %d\n", result);
        goto done;
    }
    result = rpc_login(client, argc > 3 ? argv[3] : "user", password ? password : "");
    if (result != 0) {
        fprintf(stderr, "login failed: %d\n", result);
        goto done;
    }
    /* The first robot's name is enough. */
    name[0] = '\0';
    names[0] = name;
    result = rpc_getRobotNames(client, names, 1, (int)sizeof name);
    if (result < 0) {
        fprintf(stderr, "getRobotNames failed: %d\n", result);
        goto done;
    }
    if (result < 1 || name[0] == '\0') {
        fprintf(stderr, "the controller has no robot\n");
        goto done;
    }
    robot = rpc_getRobotInterface(client, name);

    /* The client does not throw: after each call rpc_errorCode is 0, or the
     * code of its failure. */
    joints = getDof(robot_getRobotConfig(robot));
    if (rpc_errorCode(client) != 0) {
        fprintf(stderr, "getDof failed: %d\n", rpc_errorCode(client));
        goto done;
    }
    /* getJointPositions writes one value per joint, at most ZORV_C_MAX_JOINTS. */
    if (joints < 1 || joints > ZORV_C_MAX_JOINTS) {
        fprintf(stderr, "%s has %d joints; getJointPositions writes at most %d values\n", name, joints,
                ZORV_C_MAX_JOINTS);
        goto done;
    }
    if (getJointPositions(robot_getRobotState(robot), q) != 0 || rpc_errorCode(client) != 0) {
        fprintf(stderr, "getJointPositions failed: %d\n", rpc_errorCode(client));
        goto done;
    }
    printf("%s joints:", name);
    for (i = 0; i < joints; ++i) {
        printf(" %g", q[i]);
    }
    printf("\n");

    /* moveJoint reads six values, q[0] to q[5]: the joint moved is the last
     * of those. */
    moved = (joints < sent ? joints : sent) - 1;
    q[moved] += 0.1;
    /* Acceleration 1 rad/s^2, speed 0.5 rad/s, no blending, no fixed duration. */
    result = moveJoint(robot_getMotionControl(robot), q, 1.0, 0.5, 0.0, 0.0);
    if (rpc_errorCode(client) != 0) {
        fprintf(stderr, "moveJoint failed: %d\n", rpc_errorCode(client));
        goto done;
    }
    printf("moveJoint: %d\n", result);
    status = result == 0 ? 0 : 1;
    rpc_logout(client);
    rpc_disconnect(client);

done:
    rpc_destroy_client(client);
    return status;
}
