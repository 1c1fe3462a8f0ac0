// Connects to a controller, logs in, reads the joint positions of its first
// robot and moves the last joint by 0.1 rad.
//
//   joint_move_cpp <host> <port> [user]
//
// The password is read from the environment variable ZORV_PASSWORD, so that
// it does not show in the process list.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <zorv_sdk/rpc/rpc_client.h>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <host> <port> [user]\n", argv[0]);
        return 2;
    }
    const std::string host = argv[1];
    const int port = std::atoi(argv[2]);
    const std::string user = argc > 3 ? argv[3] : "user";
    const char *password = std::getenv("ZORV_PASSWORD");

    kovo::zorv_sdk::RpcClient client;
    client.setRequestTimeout(1000);  // milliseconds per call: room for a busy controller
    if (const int result = client.connect(host, port); result != 0) {
        std::fprintf(stderr, "connect failed: %d\n", result);
        return 1;
    }
    if (const int result = client.login(user, password ? password : ""); result != 0) {
        std::fprintf(stderr, "login failed: %d\n", result);
        return 1;
    }
    const std::vector<std::string> robots = client.getRobotNames();
    if (robots.empty()) {
        std::fprintf(stderr, "the controller has no robot\n");
        return 1;
    }

    try {
        // Failed calls throw kovo::common_interface::ZorvException.
        auto robot = client.getRobotInterface(robots.front());
        std::vector<double> q = robot->getRobotState()->getJointPositions();
        std::printf("%s joints:", robots.front().c_str());
        for (double value : q) {
            std::printf(" %g", value);
        }
        std::printf("\n");
        if (q.empty()) {
            return 1;
        }
        q.back() += 0.1;
        // Acceleration 1 rad/s^2, speed 0.5 rad/s, no blending, no fixed duration.
        const int result = robot->getMotionControl()->moveJoint(q, 1.0, 0.5, 0.0, 0.0);
        std::printf("moveJoint: %d\n", result);
    } catch (const kovo::common_interface::ZorvException &e) {
        std::fprintf(stderr, "%s (code %d)\n", e.what(), e.code());
        return 1;
    }

    client.logout();
    client.disconnect();
    return 0;
}
