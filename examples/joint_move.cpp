// Connects to a controller, logs in, reads the joint positions of its first
// robot and moves the last joint by 0.1 rad.
//
//   joint_move_cpp <host> <port> [user]
//
// <host> is the controller's IPv4 address or a name that resolves to one;
// <port> its RPC port (the base port + 4, normally 30004). The password is
// read from the environment variable ZORV_PASSWORD, so that it does not show
// in the process list.

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include <zorv_sdk/rpc/rpc_client.h>

namespace {

// The client takes only a numeric IPv4 address: a host name is looked up
// here. Empty when the host has no IPv4 address.
std::string ipv4Address(const char *host)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (const int result = getaddrinfo(host, nullptr, &hints, &found); result != 0) {
        std::fprintf(stderr, "cannot find an IPv4 address for %s: %s\n", host, gai_strerror(result));
        return {};
    }
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in *>(found->ai_addr)->sin_addr, text, sizeof text);
    freeaddrinfo(found);
    return text;
}

int run(const std::string &host, int port, const std::string &user, const char *password)
{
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

    // Failed calls throw kovo::common_interface::ZorvException.
    auto robot = client.getRobotInterface(robots.front());
    std::vector<double> q = robot->getRobotState()->getJointPositions();
    std::printf("%s joints:", robots.front().c_str());
    for (double value : q) {
        std::printf(" %g", value);
    }
    std::printf("\n");
    if (q.empty()) {
        std::fprintf(stderr, "the robot reported no joints\n");
        return 1;
    }
    q.back() += 0.1;
    // Acceleration 1 rad/s^2, speed 0.5 rad/s, no blending, no fixed duration.
    const int result = robot->getMotionControl()->moveJoint(q, 1.0, 0.5, 0.0, 0.0);
    std::printf("moveJoint: %d\n", result);

    client.logout();
    client.disconnect();
    return result == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <host> <port> [user]\n", argv[0]);
        return 2;
    }
    char *end = nullptr;
    const long port = std::strtol(argv[2], &end, 10);
    if (*argv[2] == '\0' || *end != '\0' || port < 1 || port > 65535) {
        std::fprintf(stderr, "%s: the port must be a number from 1 to 65535, not %s\n", argv[0], argv[2]);
        return 2;
    }
    const std::string host = ipv4Address(argv[1]);
    if (host.empty()) {
        return 1;
    }
    try {
        return run(host, static_cast<int>(port), argc > 3 ? argv[3] : "user", std::getenv("ZORV_PASSWORD"));
    } catch (const kovo::common_interface::ZorvException &e) {
        std::fprintf(stderr, "%s (code %d)\n", e.what(), e.code());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 1;
}
