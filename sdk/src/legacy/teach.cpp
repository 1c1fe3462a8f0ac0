// Teach moves (jogs), stops and control of the runtime program.

#include "legacy/service_impl.h"
#include "zorv_sdk/math/robot_math.h"

using namespace zorv_robot_namespace;
using namespace kovo::legacy;
namespace rm = kovo::robot_math;

namespace {

// Passed as the time argument of both speed commands, so a jog has an upper limit even if no stop
// follows. robotServiceTeachStop normally ends it sooner.
constexpr double kJogTime = 100.0;

// The rotation (position zero) that turns a jog of the teach coordinate
// system into the base frame; six zeros when there is none.
std::vector<double> teachRotation(const ServiceInterface::Impl::RobotPtr &robot,
                                  const CoordCalibrateByJointAngleAndTool &teach)
{
    std::vector<double> u(6, 0.0);
    if (teach.coordinateType == 1) {
        // Type 1 jogs along the tool's axes. The pose is read when the jog starts, so the
        // direction is not updated if the tool turns during the motion.
        u = padded(robot->getRobotState()->getTcpPose());
    } else if (teach.coordinateType == 2) {
        const auto set = [&teach](int i) { return std::vector<double>(teach.jointAngleSets[i], teach.jointAngleSets[i] + 6); };
        // For methods 0 to 2 the second taught set leads, so sets 0, 1, 2 are passed as 1, 0, 2.
        // Other methods keep the taught order. The order matters because calibrateCoordinate
        // receives the points by place.
        const bool secondFirst = teach.calibrationMethod >= 0 && teach.calibrationMethod <= 2;
        const std::vector<std::vector<double>> points =
            secondFirst ? std::vector<std::vector<double>>{set(1), set(0), set(2)}
                        : std::vector<std::vector<double>>{set(0), set(1), set(2)};
        rm::calibrateCoordinate(points, teach.calibrationMethod, u);
    } else {
        return u;
    }
    // The position must go because poseTrans would add it to the velocity: an origin at x = 0.5
    // would turn a 0.1 jog into 0.6.
    u[0] = u[1] = u[2] = 0.0;
    return u;
}

// Stops the motion by the kind of the last move.
int stopByMoveKind(const ServiceInterface::Impl &d, kovo::common_interface::MotionControl &motion)
{
    // The kind is shared state written when a move starts: 1 means a Cartesian move, which needs a
    // line stop, and other values get a joint stop.
    return d.lastMoveKind == 1 ? motion.stopLine(d.endMaxLineAcc, 0.0) : motion.stopJoint(d.endMaxAngleAcc);
}

}  // namespace

int ServiceInterface::robotServiceTeachStart(teach_mode mode, bool positive)
{
    return guarded([&] {
        auto robot = requireRobot(*impl);
        Impl &d = *impl;
        std::vector<double> speed(6, 0.0);
        const double sign = positive ? 1.0 : -1.0;
        // The mode doubles as an index, so the enum values must stay consecutive, with
        // TEACH_JOINT1 at 1 and TEACH_MOV_X at 7. Joint 3 fills speed[2], and TEACH_ROT_Z, at 12,
        // fills speed[5].
        if (mode >= TEACH_JOINT1 && mode <= TEACH_JOINT6) {
            speed[mode - 1] = sign * d.jointMaxVelc[mode - 1];
            d.lastMoveKind = 0;
        } else if (mode >= TEACH_MOV_X && mode <= TEACH_ROT_Z) {
            speed[mode - 7] = sign * (mode <= TEACH_MOV_Z ? d.endMaxLineVelc : d.endMaxAngleVelc);
            d.lastMoveKind = 1;
        }

        // Joint jogs have no frame to turn, and type 0 already is the base frame, so both keep the
        // speed computed above.
        if (d.teachCoordinate.coordinateType != 0 && d.lastMoveKind == 1) {
            const auto u = teachRotation(robot, d.teachCoordinate);
            if (mode >= TEACH_MOV_X && mode <= TEACH_MOV_Z) {
                speed.assign(6, 0.0);
                speed[mode - 7] = sign * d.endMaxLineVelc;
                speed = rm::poseTrans(u, speed);
                // poseTrans returns a full pose, whose last three values are the frame's rotation.
                // Left in place, they would be sent as an angular velocity.
                speed[3] = speed[4] = speed[5] = 0.0;
            } else if (mode >= TEACH_ROT_X && mode <= TEACH_ROT_Z) {
                // The rotation axis, turned like a translation.
                speed.assign(6, 0.0);
                // The axis goes into the first three slots, because these are what poseTrans
                // rotates; TEACH_ROT_X, at 10, gives index 0. The result is then moved back to the
                // angular half.
                speed[mode - 10] = sign * d.endMaxAngleVelc;
                speed = rm::poseTrans(u, speed);
                speed = {0.0, 0.0, 0.0, speed[0], speed[1], speed[2]};
            }
        }

        auto motion = robot->getMotionControl();
        return d.lastMoveKind == 0 ? motion->speedJoint(speed, d.endMaxAngleAcc, kJogTime)
                                   : motion->speedLine(speed, d.endMaxLineAcc, kJogTime);
    });
}

int ServiceInterface::robotServiceTeachStop()
{
    return guarded([&] { return stopByMoveKind(*impl, *requireRobot(*impl)->getMotionControl()); });
}

int ServiceInterface::rootServiceRobotMoveControl(RobotMoveControlCommand command)
{
    // Checked first because the last branch below treats whatever is neither stop nor pause as
    // resume.
    if (command != RobotMoveStop && command != RobotMovePause && command != RobotMoveContinue)
        return ResultParamError;
    return guarded([&] {
        auto runtime = impl->rpcClient->getRuntimeMachine();
        if (command == RobotMoveStop)
            return runtime->stop();
        return command == RobotMovePause ? runtime->pause() : runtime->resume();
    });
}

namespace {

// A running program is ended (abort or stop); otherwise the motion stops.
int stop(ServiceInterface::Impl &d, bool fast)
{
    // Looked up before the status is read, so a missing robot is reported the same way whether or
    // not a program runs.
    auto robot = requireRobot(d);
    auto runtime = d.rpcClient->getRuntimeMachine();
    if (runtime->getStatus() == kovo::common_interface::RuntimeState::Running)
        return fast ? runtime->abort() : runtime->stop();
    return stopByMoveKind(d, *robot->getMotionControl());
}

}  // namespace

int ServiceInterface::robotMoveFastStop()
{
    // Before any call: a thread waiting for arrival leaves at its next poll.
    impl->fastStopRequested = true;
    return guarded([&] { return stop(*impl, true); });
}

// Unlike robotMoveFastStop, this leaves fastStopRequested alone, so a thread waiting for arrival
// is not released through that flag.
int ServiceInterface::robotMoveStop()
{
    return guarded([&] { return stop(*impl, false); });
}
