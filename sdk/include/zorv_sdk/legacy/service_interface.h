#pragma once

// The legacy flat robot interface: one object stands for one controller,
// reached on its RPC channel (base port + 4) and its real-time channel (base
// port + 10), and keeps a set of move settings of its own.
//
// Every operation reports its outcome as an int result code (0 success,
// zorv_robot_namespace::RobotErrorCode and the codes beside it) and throws
// nothing, unless its description says that a controller failure
// (kovo::common_interface::ZorvException) passes to the caller. A failure of
// the controller link is written to standard error and turned into a result
// code; the interface's own diagnostics go to standard output.
//
// Operations that reach the robot need a successful robotServiceLogin; before
// it they answer 10004 (not logged in).

#include <memory>
#include <string>
#include <vector>

#include "zorv_sdk/global.h"
#include "zorv_sdk/legacy/legacy_types.h"

namespace kovo {
namespace zorv_sdk {
class RpcClient;
class RtdeClient;
}  // namespace zorv_sdk
}  // namespace kovo

namespace zorv_robot_namespace {

extern "C" {
/// States of the six joints, at the real-time state rate (50 Hz). The array
/// is valid during the call only.
typedef void (*RealTimeJointStatusCallback)(const JointStatus *jointStatus, int size, void *arg);
/// The current flange waypoint; valid during the call only.
typedef void (*RealTimeRoadPointCallback)(const wayPoint_S *wayPoint, void *arg);
/// Speed of the tool centre point, metres per second.
typedef void (*RealTimeEndSpeedCallback)(double speed, void *arg);
/// A robot event; valid during the call only.
typedef void (*RobotEventCallback)(const RobotEventInfo *eventInfo, void *arg);
/// Step number notification (always 0), once per state update.
typedef void (*RobotMovepStepNumCallback)(int step, void *arg);
/// One log line of the RPC link.
typedef void (*RobotLogPrintCallback)(LOG_LEVEL level, const char *text, void *arg);
}

}  // namespace zorv_robot_namespace

/// The legacy flat robot interface. Not copyable: the object is the only
/// owner of its implementation record.
///
/// Callbacks run on the real-time client's polling thread, one at a time and
/// without any lock of this object held, so a callback may call back into
/// the object (even destroy it). The log callback runs on the thread that
/// made the RPC call.
class ZORV_SDK_EXPORT ServiceInterface
{
public:
    ServiceInterface();
    /// Drops this object's references to its two clients; a client handed
    /// out by getRpcClient or getRtdeClient lives on with its other holders.
    ~ServiceInterface();

    ServiceInterface(const ServiceInterface &) = delete;
    ServiceInterface &operator=(const ServiceInterface &) = delete;

    // ---- Result codes and record initialisers -------------------------------

    /// Text of a result code; empty for a code outside the table.
    static std::string getErrDescByCode(zorv_robot_namespace::RobotErrorCode code);

    static void initPosDataType(zorv_robot_namespace::Pos &pos);
    static void initOriDataType(zorv_robot_namespace::Ori &ori);
    static void initMoveRelativeDataType(zorv_robot_namespace::MoveRelative &relative);
    /// Zeroes the joint angles only.
    static void initWayPointDataType(zorv_robot_namespace::wayPoint_S &wayPoint);
    static void initToolInEndDescDataType(zorv_robot_namespace::ToolInEndDesc &tool);
    static void initCoordCalibrateByJointAngleAndToolDataType(
        zorv_robot_namespace::CoordCalibrateByJointAngleAndTool &coord);
    static void initToolInertiaDataType(zorv_robot_namespace::ToolInertia &inertia);
    static void initToolDynamicsParamDataType(zorv_robot_namespace::ToolDynamicsParam &param);

    // ---- Connection and login ---------------------------------------------------

    /// Connects and logs in on both channels (RPC at port + 4, real time at
    /// port + 10, host a numeric IPv4 address) and subscribes the real-time
    /// topics. 0; 10003 the RPC link or login failed, or the real-time link
    /// or login failed; -1 a real-time topic could not be set up; 10024 the
    /// controller names no robot; else the code of the link failure.
    int robotServiceLogin(const char *host, int port, const char *userName, const char *password);
    /// The same, then the robot type and the kinematics compensation values
    /// (alpha, a, d, theta) as DH groups; the outputs are written on 0 only.
    int robotServiceLogin(const char *host, int port, const char *userName, const char *password,
                          zorv_robot_namespace::RobotType &robotType, zorv_robot_namespace::RobotDhPara &dhPara);
    /// Logs out of both channels; the connections stay open. The real-time
    /// client's result, or the code of a link failure.
    int robotServiceLogout();
    /// Whether the RPC client is logged in; unchanged on a link failure.
    void robotServiceGetConnectStatus(bool &connected);
    /// The legacy robot type learnt at login (-1 before one matched).
    zorv_robot_namespace::RobotType getRobotType();
    /// Powers the robot on and starts it up (up to 10 attempts, 1 s apart).
    /// 0 when the robot reached Idle and was started; otherwise the last
    /// result of the controller, or 10001 when it answered 0 but never
    /// reached Idle; or the code of a link failure.
    int robotServiceRobotHandShake(bool reportProgress = true);

    // ---- Real-time push and events ---------------------------------------------

    /// One switch for the joint status, road point and end speed pushes. 0.
    int robotServiceSetRealTimeJointStatusPush(bool enable);
    int robotServiceSetRealTimeRoadPointPush(bool enable);
    int robotServiceSetRealTimeEndSpeedPush(bool enable);
    /// A null function switches the three pushes off and keeps the callback. 0.
    int robotServiceRegisterRealTimeJointStatusCallback(zorv_robot_namespace::RealTimeJointStatusCallback function,
                                                        void *arg);
    int robotServiceRegisterRealTimeRoadPointCallback(zorv_robot_namespace::RealTimeRoadPointCallback function,
                                                      void *arg);
    int robotServiceRegisterRealTimeEndSpeedCallback(zorv_robot_namespace::RealTimeEndSpeedCallback function,
                                                     void *arg);
    /// A null function removes the callback. 0.
    int robotServiceRegisterRobotEventInfoCallback(zorv_robot_namespace::RobotEventCallback function, void *arg);
    /// A null function changes nothing. 0.
    int robotServiceRegisterMovepStepNumNotifyCallback(zorv_robot_namespace::RobotMovepStepNumCallback function,
                                                       void *arg);
    /// Routes the RPC client's log lines to the function. 0; 10002 for null.
    int robotServiceRegisterLogPrintCallback(zorv_robot_namespace::RobotLogPrintCallback function, void *arg);

    // ---- Move profile and global waypoints ------------------------------------

    /// Joint limits 25, end line limits 3, no waypoints, blend radius 0, no
    /// relative offset, identity tool. 0.
    int robotServiceInitGlobalMoveProfile();
    /// Each joint in (0, 167.55178272438084] rad/s^2: stored, 0; else 10002.
    int robotServiceSetGlobalMoveJointMaxAcc(const zorv_robot_namespace::JointVelcAccParam &acc);
    /// Each joint in (0, 8.726820792896847] rad/s: stored, 0; else 10002.
    int robotServiceSetGlobalMoveJointMaxVelc(const zorv_robot_namespace::JointVelcAccParam &velc);
    void robotServiceGetGlobalMoveJointMaxAcc(zorv_robot_namespace::JointVelcAccParam &acc);
    void robotServiceGetGlobalMoveJointMaxVelc(zorv_robot_namespace::JointVelcAccParam &velc);
    /// (0, 80.01] m/s^2: 0; else 10002.
    int robotServiceSetGlobalMoveEndMaxLineAcc(double acc);
    /// (0, 5.01] m/s: 0; else 10002.
    int robotServiceSetGlobalMoveEndMaxLineVelc(double velc);
    /// (0, 34.90675957281179] rad/s^2: 0; else 10002.
    int robotServiceSetGlobalMoveEndMaxAngleAcc(double acc);
    /// (0, 3.141767186514992] rad/s: 0; else 10002.
    int robotServiceSetGlobalMoveEndMaxAngleVelc(double velc);
    void robotServiceGetGlobalMoveEndMaxLineAcc(double &acc);
    void robotServiceGetGlobalMoveEndMaxLineVelc(double &velc);
    void robotServiceGetGlobalMoveEndMaxAngleAcc(double &acc);
    void robotServiceGetGlobalMoveEndMaxAngleVelc(double &velc);
    /// A value in (0, 1) is stored, any other stores 1. 0.
    int robotServiceSetJerkAccRatio(double ratio);
    int robotServiceSetAngleJerkAccRatio(double ratio);
    void robotServiceGetJerkAccRatio(double &ratio);
    void robotServiceGetAngleJerkAccRatio(double &ratio);
    void robotServiceClearGlobalWayPointVector();
    /// Appends a copy. 0.
    int robotServiceAddGlobalWayPoint(const zorv_robot_namespace::wayPoint_S &wayPoint);
    /// Appends the waypoint of six joint angles (forward kinematics of the
    /// controller). 0; 10001 kinematics failed; 10002 a null array; or the
    /// code of a link failure.
    int robotServiceAddGlobalWayPoint(const double *jointAngle);
    void robotServiceGetGlobalWayPointVector(std::vector<zorv_robot_namespace::wayPoint_S> &wayPointVector);
    float robotServiceGetGlobalBlendRadius();
    /// [0.001, 1] metres: 0; else 10018.
    int robotServiceSetGlobalBlendRadius(float value);
    double robotServiceGetTrackPlaybackCycle();
    int robotServiceSetTrackPlaybackCycle(double second);
    int robotServiceGetGlobalCircularLoopTimes();
    void robotServiceSetGlobalCircularLoopTimes(int times);
    /// The offset of later waypoint moves, in the base frame. 0.
    int robotServiceSetMoveRelativeParam(const zorv_robot_namespace::MoveRelative &relative);
    /// The offset of later waypoint moves and the frame it is given in. 0.
    int robotServiceSetMoveRelativeParam(const zorv_robot_namespace::MoveRelative &relative,
                                         const zorv_robot_namespace::CoordCalibrateByJointAngleAndTool &coord);
    int robotServiceSetNoArrivalAhead();
    int robotServiceSetArrivalAheadDistanceMode(double distance);
    int robotServiceSetArrivalAheadTimeMode(double second);
    /// Sets the blend radius; its result.
    int robotServiceSetArrivalAheadBlendDistanceMode(double distance);
    int robotServiceSetTeachCoordinateSystem(const zorv_robot_namespace::CoordCalibrateByJointAngleAndTool &coord);

    // ---- Joint and line moves -------------------------------------------------
    //
    // Results: 0; 10001 the controller refused the move; 10011 forward
    // kinematics failed; 21104 inverse kinematics failed (relative offset,
    // profile, or the arrival of a blocking line move with profile); 10002 a
    // null array; 10007 a blocking move that did not arrive within the
    // arrival bound; -1 a robot event ended the wait; or the code of a link
    // failure.

    /// Joint move to the waypoint's joint angles (shifted by the relative
    /// offset when it is enabled); block waits for the end of the motion.
    int robotServiceJointMove(const zorv_robot_namespace::wayPoint_S &wayPoint, bool block);
    int robotServiceJointMove(const double *jointAngle, bool block);
    /// Joint move with the profile's limits, blend radius, tool and offset;
    /// they stay in force for later moves.
    int robotServiceJointMove(const zorv_robot_namespace::MoveProfile_t &profile, const double *jointAngle,
                              bool block);
    /// The controller's result, unchanged.
    int robotServiceFollowModeJointMove(const double *jointAngle);
    /// Straight-line move to the flange pose of the waypoint's joint angles.
    int robotServiceLineMove(const zorv_robot_namespace::wayPoint_S &wayPoint, bool block);
    int robotServiceLineMove(const double *jointAngle, bool block);
    int robotServiceLineMove(const zorv_robot_namespace::MoveProfile_t &profile, const double *jointAngle, bool block);
    /// Waits for the motion just sent to end: 0; -1 a robot event or a safety
    /// change came before the motion started; 10007 it did not end within the
    /// arrival bound.
    int waitarrive();
    /// Waits for a motion to start and to end, polling every 50 ms. 0; 10007
    /// time-out (milliseconds; 0 or less: the arrival bound); 10018 no motion
    /// started.
    int robotWaitMotionFinish(int timeoutMs);

    // ---- Tracks -------------------------------------------------------------------

    /// Moves along the global waypoints. 0; 30000 an unknown type or an empty
    /// list (lines, spline); 10002 not three waypoints (arc, circle) or three
    /// points on one line (circle); 21007 the robot does not stand at the first
    /// waypoint; 21104 its joint angles could not be found; 10001 a refused
    /// line; the controller's result of a refused spline or circle; or as the
    /// moves.
    int robotServiceTrackMove(zorv_robot_namespace::move_track subMoveMode, bool block);
    /// Appends the waypoints of a joint path (kind 0, start and end joint
    /// angles) or of a straight line (kind 1, start and end poses) sampled
    /// every step (metres; 0 or less: 0.001). 0; 10002 a null array.
    int robotServiceGetTrackAtResolutionLength(int kind, double step, const double *start, const double *end,
                                               std::vector<zorv_robot_namespace::wayPoint_S> &points);

    // ---- Rotate, relative and target-position moves ------------------------------

    /// Turns the tool about the axis (in the frame) by the angle, keeping the
    /// TCP position. Unblocked: the controller's result; blocked: that of the
    /// arrival wait.
    int robotServiceRotateMove(const zorv_robot_namespace::CoordCalibrateByJointAngleAndTool &frame,
                               const double *rotateAxis, double angle, bool block);
    int robotServiceRotateMoveToWaypoint(const zorv_robot_namespace::wayPoint_S &wayPoint, bool block);
    /// Copies start and writes angle and axis into its orientation (w, then
    /// x, y, z). 0.
    int robotServiceGetRotateTargetWaypiont(const zorv_robot_namespace::wayPoint_S &start, const double *rotateAxis,
                                            double angle, zorv_robot_namespace::wayPoint_S &target);
    /// The axis turned by the (normalised) orientation. 0.
    int robotServiceGetRotateAxisUserToBase(const zorv_robot_namespace::Ori &ori, const double *userAxis,
                                            double *baseAxis);
    /// The current pose shifted by the offset (through the controller's path
    /// offset). 0; 10001 a refused path offset; 10019 a refused move; 21104
    /// the arrival's joint angles could not be found.
    int robotMoveLineToTargetPositionByRelative(const zorv_robot_namespace::CoordCalibrateByJointAngleAndTool &frame,
                                                const zorv_robot_namespace::MoveRelative &relative, bool block);
    int robotMoveJointToTargetPositionByRelative(const zorv_robot_namespace::CoordCalibrateByJointAngleAndTool &frame,
                                                 const zorv_robot_namespace::MoveRelative &relative, bool block);
    /// The waypoint that brings the tool end to the position with the current
    /// orientation. A link failure while reading the current pose throws
    /// ZorvException.
    int getJointAngleByTargetPositionKeepCurrentOri(
        const zorv_robot_namespace::CoordCalibrateByJointAngleAndTool &frame,
        const zorv_robot_namespace::Pos &position, const zorv_robot_namespace::ToolInEndDesc &tool,
        zorv_robot_namespace::wayPoint_S &wayPoint);
    /// The same, writing only the six joint angles (on 0).
    int getJointAngleByTargetPositionKeepCurrentOri(
        const zorv_robot_namespace::CoordCalibrateByJointAngleAndTool &frame,
        const zorv_robot_namespace::Pos &position, const zorv_robot_namespace::ToolInEndDesc &tool,
        double *jointAngle);
    int robotMoveLineToTargetPosition(const zorv_robot_namespace::CoordCalibrateByJointAngleAndTool &frame,
                                      const zorv_robot_namespace::Pos &position,
                                      const zorv_robot_namespace::ToolInEndDesc &tool, bool block);
    int robotMoveJointToTargetPosition(const zorv_robot_namespace::CoordCalibrateByJointAngleAndTool &frame,
                                       const zorv_robot_namespace::Pos &position,
                                       const zorv_robot_namespace::ToolInEndDesc &tool, bool block);

    // ---- Kinematics and coordinate conversions ----------------------------------

    /// Inverse kinematics of the tool pose near the reference joint angles
    /// (six): the controller's code; the waypoint is written unless the link
    /// failed.
    int robotServiceRobotIk(const double *referenceJointAngle, const zorv_robot_namespace::Pos &position,
                            const zorv_robot_namespace::Ori &ori, zorv_robot_namespace::wayPoint_S &wayPoint);
    /// The user frame of a coordinate system (coordinateType 2). 0; 10002
    /// another type; 10011 kinematics failed; 10015 no frame.
    int calculate_Feature_Poses(const zorv_robot_namespace::CoordCalibrateByJointAngleAndTool &coord,
                                std::vector<double> &userFrame);
    /// A flange pose in the base frame with the tool, in the coordinate system.
    int baseToUserCoordinate(const zorv_robot_namespace::Pos &flangePosition,
                             const zorv_robot_namespace::Ori &flangeOri,
                             const zorv_robot_namespace::CoordCalibrateByJointAngleAndTool &coord,
                             const zorv_robot_namespace::ToolInEndDesc &tool,
                             zorv_robot_namespace::Pos &userPosition, zorv_robot_namespace::Ori &userOri);
    /// A tool-end pose in the coordinate system, as the flange pose in the base.
    int userToBaseCoordinate(const zorv_robot_namespace::Pos &userPosition, const zorv_robot_namespace::Ori &userOri,
                             const zorv_robot_namespace::CoordCalibrateByJointAngleAndTool &coord,
                             const zorv_robot_namespace::ToolInEndDesc &tool,
                             zorv_robot_namespace::Pos &flangePosition, zorv_robot_namespace::Ori &flangeOri);
    /// The waypoint that brings the tool end to the target position keeping
    /// the source's orientation: the inverse kinematics result; 10002 a frame
    /// type other than 0 and 2.
    int getTargetWaypointByPosition(const zorv_robot_namespace::wayPoint_S &source,
                                    const zorv_robot_namespace::CoordCalibrateByJointAngleAndTool &coord,
                                    const zorv_robot_namespace::Pos &toolEndPosition,
                                    const zorv_robot_namespace::ToolInEndDesc &tool,
                                    zorv_robot_namespace::wayPoint_S &target);
    /// Appends a fourth point of the circle through three points (the middle
    /// of the arc from p3 back to p1); false, nothing appended, for points on
    /// one line.
    bool circleFourthPoint(const std::vector<double> &p1, const std::vector<double> &p2,
                           const std::vector<double> &p3, std::vector<double> &p4);
    /// Quaternion of a rotation matrix (nine values, row by row). 0.
    int robotServiceOriMatrixToQuaternion(const double *matrix, zorv_robot_namespace::Ori &ori);
    static int quaternionToRPY(const zorv_robot_namespace::Ori &ori, zorv_robot_namespace::Rpy &rpy);
    static int RPYToQuaternion(const zorv_robot_namespace::Rpy &rpy, zorv_robot_namespace::Ori &ori);

    struct Impl;

private:
    friend struct ServiceInterfaceAccess;
    std::unique_ptr<Impl> impl;
};
