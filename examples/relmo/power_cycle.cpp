// Connects relmo to a controller, shows its first robot, powers the robot on
// and off again, and waits for each mode through relmo's Qt signal.
//
//   power_cycle <address> [base port] [user]
//
// <address> is the controller's IPv4 address; the base port (default 30000)
// gives the RPC, real-time and script ports. The password is read from the
// environment variable ZORV_PASSWORD.

#include <arpa/inet.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <string>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <relmo/relmo.h>

namespace {

using kovo::common_interface::RobotModeType;
using kovo::zorv_sdk::Relmo;

// Runs the command and then the event loop until the selected robot reports
// the mode; false when the command fails or ten seconds pass first. The
// signal is connected before the command, so that no change is missed.
bool reachMode(Relmo &relmo, const std::function<int()> &command, RobotModeType wanted)
{
    QEventLoop loop;
    bool reached = false;
    QObject::connect(&relmo, &Relmo::robotModeChanged, &loop, [&](int robot, RobotModeType mode) {
        if (robot == relmo.getRobotIndex() && mode == wanted) {
            reached = true;
            loop.quit();
        }
    });
    if (const int result = command(); result != 0) {
        std::fprintf(stderr, "the controller refused: %d\n", result);
        return false;
    }
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    return reached;
}

int run(Relmo &relmo, const QString &host, int basePort, const QString &user, const char *password)
{
    if (const int result = relmo.connect(host, basePort); result != 0) {
        std::fprintf(stderr, "connect failed: %d\n", result);
        return 1;
    }
    if (const int result = relmo.login(user, QString::fromUtf8(password ? password : "")); result != 0) {
        std::fprintf(stderr, "login failed: %d\n", result);
        return 1;
    }
    if (relmo.getRobotNames().empty() || relmo.selectRobot(0) != 0) {
        std::fprintf(stderr, "the controller has no robot\n");
        return 1;
    }
    // What login read about the robot, from relmo's state cache.
    const auto state = relmo.getRealTimeState();
    std::printf("%s: %s %s, %d joints\n", qPrintable(relmo.getRobotName()), state->getRobotType().c_str(),
                state->getRobotSubType().c_str(), state->getDof());

    // Failed calls throw kovo::common_interface::ZorvException.
    const auto manage = relmo.getRobotManage();
    if (!reachMode(relmo, [&] { return manage->poweron(); }, RobotModeType::Idle)) {
        std::fprintf(stderr, "the robot did not reach Idle\n");
        return 1;
    }
    std::printf("powered on: Idle\n");
    if (!reachMode(relmo, [&] { return manage->poweroff(); }, RobotModeType::PowerOff)) {
        std::fprintf(stderr, "the robot did not reach PowerOff\n");
        return 1;
    }
    std::printf("powered off: PowerOff\n");
    relmo.disconnectFromServer();
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <address> [base port] [user]\n", argv[0]);
        return 2;
    }
    int basePort = 30000;
    if (argc > 2) {
        char *end = nullptr;
        const long port = std::strtol(argv[2], &end, 10);
        if (*argv[2] == '\0' || *end != '\0' || port < 1 || port > 65535 - 10) {
            std::fprintf(stderr, "%s: the base port must be a number from 1 to 65525, not %s\n", argv[0], argv[2]);
            return 2;
        }
        basePort = static_cast<int>(port);
    }
    // relmo connects to addresses only; joint_move.cpp shows how to look up a name.
    in_addr parsed{};
    if (inet_pton(AF_INET, argv[1], &parsed) != 1) {
        std::fprintf(stderr, "%s: give the controller's IPv4 address (such as 192.168.1.10), not %s\n", argv[0],
                     argv[1]);
        return 2;
    }
    Relmo relmo;
    try {
        return run(relmo, QString::fromLatin1(argv[1]), basePort, QString::fromLocal8Bit(argc > 3 ? argv[3] : "user"),
                   std::getenv("ZORV_PASSWORD"));
    } catch (const kovo::common_interface::ZorvException &e) {
        std::fprintf(stderr, "%s (code %d)\n", e.what(), e.code());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 1;
}
