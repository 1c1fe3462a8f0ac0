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

#include <cstdint>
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
///
/// Except robotServiceLogin (either form) and rootServiceRobotStartup, from a
/// callback of any kind of this object: they return 10008 at once and leave
/// the running login and its real-time data as they were. A login sets up the
/// real-time topics anew, which needs the polling thread, the very thread
/// that a real-time or event callback holds; the start-up waits for robot
/// modes that only that thread brings; and a log line may come from inside a
/// request that holds the RPC link, which a login connects anew. No other
/// operation waits for the polling thread; a blocking move called there holds
/// back the further callbacks until it ends, and no event can interrupt its
/// wait there (it ends with the controller's motion, or at its time bound).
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
    /// controller names no robot; 10008 called from a callback of this object
    /// (see above); else the code of the link failure.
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
    /// arrival bound; or the code of a poll that failed (a lost link, a
    /// logout, a request time-out), after which the robot may still move.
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

    // ---- Teach moves, stops and program control -----------------------------------
    //
    // Results: the controller's result of its last call, unchanged, or the
    // code of a link failure.

    /// Jogs one joint (modes 1 to 6) or along or about one axis (7 to 12) at
    /// the profile's speed until a stop; in the teach coordinate system when
    /// one is set.
    int robotServiceTeachStart(zorv_robot_namespace::teach_mode mode, bool positive);
    int robotServiceTeachStop();
    /// Stops, pauses or resumes the controller's runtime program; 10002 for
    /// another command (nothing is sent).
    int rootServiceRobotMoveControl(zorv_robot_namespace::RobotMoveControlCommand command);
    /// Aborts a running program or stops the motion; also ends a wait for
    /// arrival in another thread.
    int robotMoveFastStop();
    int robotMoveStop();

    // ---- Offline track, streaming and move groups -------------------------------------

    /// Appends copies to the offline track. 0.
    int robotServiceOfflineTrackWaypointAppend(const std::vector<zorv_robot_namespace::wayPoint_S> &wayPoints);
    /// Appends the waypoints of a text file (one line each: up to six joint
    /// angles, each but the last followed by one separator). 0; 10002 the file
    /// cannot be opened; 10001 it has no line.
    int robotServiceOfflineTrackWaypointAppend(const char *fileName);
    /// Empties the offline track and frees the controller's path buffer. 0.
    int robotServiceOfflineTrackWaypointClear();
    /// Sends the offline track as the path buffer "rec" and plays it. 0;
    /// 10007 the controller did not accept the buffer within the wait bound.
    int robotServiceOfflineTrackMoveStartup(bool unused);
    int robotServiceOfflineTrackMoveStop();
    int robotServiceEnterTcp2CanbusMode();
    int robotServiceLeaveTcp2CanbusMode();
    /// Streams one position (servo joint): the controller's result; -1 for
    /// a null array.
    int robotServiceSetRobotPosData2Canbus(const double *jointAngle);
    /// Streams the waypoints in turn until one is refused or the streaming
    /// mode is left (after at least one). 0 or the refusal.
    int robotServiceSetRobotPosData2Canbus(const std::vector<zorv_robot_namespace::wayPoint_S> &wayPoints);
    /// Ends the controller's move group. 0; a link failure throws ZorvException.
    int setEndOfMoveGroup();
    /// Waits until the runtime's main pointer reaches its advance pointer. 0;
    /// 10007 when it did not within the wait bound.
    int waitMoveGroupFinished();
    int robotSetReducePara(double value, const double *values, int count);
    int startMoveGroup(zorv_robot_namespace::MoveModeType mode, bool flag, int count);
    /// Not offered: 30000.
    int startupOfflineExcitTrajService(const char *fileName, zorv_robot_namespace::Robot_Dyn_identify_traj traj,
                                       int count, bool flag);
    int getDynIdentifyResultsService(std::vector<int> &results);

    // ---- Kinematics and coordinate conversions ----------------------------------

    /// Flange pose of six joint angles, from the kinematics parameters read at
    /// login (no controller request). 0; 10002 a count other than 6; 10011.
    int robotServiceRobotFk(const double *jointAngle, int count, zorv_robot_namespace::wayPoint_S &wayPoint);
    /// Count 0: the TCP pose; 1 to 6: the frame after that many joints; no
    /// compensation. 0; 10002 a count outside 0 to 6; 10011.
    int robotServiceRobotFk(const double *jointAngle, int count, bool unused, double unusedValue,
                            zorv_robot_namespace::wayPoint_S &wayPoint);
    /// Inverse kinematics of the tool pose near the reference joint angles
    /// (six): the controller's code; the waypoint is written unless the link
    /// failed.
    int robotServiceRobotIk(const double *referenceJointAngle, const zorv_robot_namespace::Pos &position,
                            const zorv_robot_namespace::Ori &ori, zorv_robot_namespace::wayPoint_S &wayPoint);
    /// Every inverse kinematics solution of the tool pose: the controller's code.
    int robotServiceRobotIk(const zorv_robot_namespace::Pos &position, const zorv_robot_namespace::Ori &ori,
                            std::vector<zorv_robot_namespace::wayPoint_S> &wayPoints);
    /// The TCP offset identified by the controller from up to 32 taught
    /// flange poses: its code. Link failures throw ZorvException; more than
    /// 32 waypoints throw std::out_of_range.
    int robotServiceToolCalibration(const std::vector<zorv_robot_namespace::wayPoint_S> &wayPoints, char method,
                                    zorv_robot_namespace::ToolInEndDesc &tool);
    /// The same from orientation waypoints (at most six) paired with as many
    /// position waypoints.
    int robotServiceToolCalibration(const std::vector<zorv_robot_namespace::wayPoint_S> &positions,
                                    const std::vector<zorv_robot_namespace::wayPoint_S> &orientations,
                                    zorv_robot_namespace::ToolKinematicsOriCalibrateMathod method,
                                    zorv_robot_namespace::ToolInEndDesc &tool);
    /// The user frame of a coordinate system (coordinateType 2). 0; 10002
    /// another type; 10011 kinematics failed; 10015 no frame.
    int calculate_Feature_Poses(const zorv_robot_namespace::CoordCalibrateByJointAngleAndTool &coord,
                                std::vector<double> &userFrame);
    int robotServiceCheckUserCoordinate(const zorv_robot_namespace::CoordCalibrateByJointAngleAndTool &coord);
    /// The user frame's origin in the base frame (3), and the base frame's
    /// origin (3) and rotation matrix (9) in the user frame; written on 0.
    int robotServiceUserCoordinateCalibration(const zorv_robot_namespace::CoordCalibrateByJointAngleAndTool &coord,
                                              double *baseOriginInUser, double *baseRotationInUser,
                                              double *userOriginInBase);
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
    /// The tool-end pose of a flange pose. 0.
    int baseToBaseAdditionalTool(const zorv_robot_namespace::Pos &flangePosition,
                                 const zorv_robot_namespace::Ori &flangeOri,
                                 const zorv_robot_namespace::ToolInEndDesc &tool,
                                 zorv_robot_namespace::Pos &toolEndPosition, zorv_robot_namespace::Ori &toolEndOri);
    /// A point of a user frame in the base frame (the controller composes the
    /// poses): the user frame's result. Link failures throw ZorvException.
    int userCoordPointToBasePoint(const zorv_robot_namespace::Pos &userPoint,
                                  const zorv_robot_namespace::CoordCalibrateByJointAngleAndTool &coord,
                                  zorv_robot_namespace::Pos &basePoint);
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
    /// The tool's orientation of a flange orientation. 0.
    static int endOrientation2ToolOrientation(const zorv_robot_namespace::Ori &toolInFlange,
                                              const zorv_robot_namespace::Ori &flangeOri,
                                              zorv_robot_namespace::Ori &toolOri);
    /// The flange's orientation of a tool orientation. 0.
    static int toolOrientation2EndOrientation(const zorv_robot_namespace::Ori &toolInFlange,
                                              const zorv_robot_namespace::Ori &toolOri,
                                              zorv_robot_namespace::Ori &flangeOri);
    /// The pose B * A (the second argument first). 0.
    int poseTrans(const zorv_robot_namespace::PositionAndQuaternion &a,
                  const zorv_robot_namespace::PositionAndQuaternion &b,
                  zorv_robot_namespace::PositionAndQuaternion &result);
    int poseInv(const zorv_robot_namespace::PositionAndQuaternion &pose,
                zorv_robot_namespace::PositionAndQuaternion &result);

    // ---- Start-up, shutdown, power and brakes -------------------------------------

    /// Sets payload and collision class, powers the arm on, releases its
    /// brakes and waits for Running (about 30 s at most), resets the move
    /// profile and reports the robot mode. 0; 10001; 10008 called from a
    /// callback of this object (see above); or a link failure's code.
    int rootServiceRobotStartup(const zorv_robot_namespace::ToolDynamicsParam &payload, unsigned char collisionClass,
                                bool readPose, bool staticCollisionDetect, int boardMaxAcc,
                                zorv_robot_namespace::ROBOT_SERVICE_STATE &state, bool autoSync);
    /// Stops the program and powers off; with wait, until PowerOff (10 s at
    /// most). 0; 10001 the robot did not reach PowerOff; a link failure's code.
    int robotServiceRobotShutdown(bool wait = true);
    /// The controller's result of the power call.
    int robotServicePowerControl(bool on);
    int robotServiceReleaseBrake();
    /// 0 for a known command, -1 for another.
    int rootServiceRobotControl(zorv_robot_namespace::RobotControlCommand command);

    // ---- Tool parameters, work mode and state queries -------------------------------

    int robotServiceSetToolDynamicsParam(const zorv_robot_namespace::ToolDynamicsParam &param);
    int robotServiceSetNoneToolDynamicsParam();
    int robotServiceGetToolDynamicsParam(zorv_robot_namespace::ToolDynamicsParam &param);
    /// 0 when the controller confirms the TCP offset, -1 otherwise.
    int robotServiceSetToolKinematicsParam(const zorv_robot_namespace::ToolInEndDesc &tool);
    int robotServiceSetNoneToolKinematicsParam();
    int robotServiceGetToolKinematicsParam(zorv_robot_namespace::ToolInEndDesc &tool);
    int robotServiceGetRobotWorkMode(zorv_robot_namespace::RobotWorkMode &mode);
    int robotServiceSetRobotWorkMode(zorv_robot_namespace::RobotWorkMode mode);
    int robotServiceGetRobotCollisionCurrentService(int &collisionLevel);
    int robotServiceSetRobotCollisionClass(int level);
    /// 10001 for a level outside 0 to 31; else the stop type call's result.
    int robotServiceSetRobotCollisionClass(int level, zorv_robot_namespace::CollisionMode mode);
    int robotServiceCollisionRecover();
    int robotServiceGetRobotDevInfoService(zorv_robot_namespace::RobotDevInfo &info);
    /// 10001 for an IO mode other than "PNP" and "NPN".
    int robotServiceGetRobotIoConfigService(zorv_robot_namespace::PACKED &config);
    int robotServiceGetRobotCurrentState(zorv_robot_namespace::RobotState &state);
    int robotServiceGetMacCommunicationStatus(bool &ok);
    int robotServiceGetIsRealRobotExist(bool &exist);
    int robotServiceGetJoint6Rotate360EnableFlag(bool &enabled);
    /// -1 for a null array.
    int robotServiceGetRobotJointStatus(zorv_robot_namespace::JointStatus *status, int count);
    int robotServiceGetRobotDiagnosisInfo(zorv_robot_namespace::RobotDiagnosis &diagnosis);
    int robotServiceGetJointAngleInfo(zorv_robot_namespace::JointParam &jointParam);
    /// 10006 when the joint angles cannot be read.
    int robotServiceGetCurrentWaypointInfo(zorv_robot_namespace::wayPoint_S &wayPoint);
    int robotServerGetToolForceSensorData(zorv_robot_namespace::ForceSensorData &data);
    int robotServiceSetJointRangeOfMotion(const zorv_robot_namespace::JointRangeOfMotion &range);
    int robotServiceGetJointRangeOfMotion(zorv_robot_namespace::JointRangeOfMotion &range);
    int robotServiceGetJointPositionLimit(zorv_robot_namespace::JointRangeOfMotion &range);
    /// 1 pauses, 2 resumes the program: the controller's result; -1 otherwise.
    int robotServiceSetRobotVrixPause(unsigned char command);
    /// 2 starts, 1 stops the program: the controller's result; -1 otherwise.
    int robotServiceSetRobotVrixStop(unsigned char command);
    // Kept for compatibility; they touch nothing.
    int robotServiceSetEnableForceTeachWhenProjectIsRunning(bool enable);
    int robotServiceGetRobotGravityComponent(zorv_robot_namespace::RobotGravityComponent &component);
    int robotServiceJointPosRecover(bool enable);
    int robotServiceSetRobotAtOriginPose();
    int robotServiceSetRobotMaxACC(int acc);
    int robotServiceSetRobotProjectStartup();
    int robotServiceSetRobotProjectStop();
    int robotServiceSetRobotVrixError(const unsigned char *data, int length);
    int robotServiceClearSystemEmergencyStop(unsigned char value);
    int robotServiceClearReducedModeError(unsigned char value);
    int robotServiceRobotSafetyguardResetSucc(unsigned char value);
    bool robotServiceEnterRobotReduceMode();
    bool robotServiceExitRobotReduceMode();

    // ---- Board IO --------------------------------------------------------------------
    //
    // Types (RobotIoType) 0, 1 and 4 to 7; the others give 10002.

    /// Appends every IO of the types with name and address (value -1). 0;
    /// 10002 when a type was not supported (the others are still listed).
    int robotServiceGetBoardIOConfig(const std::vector<zorv_robot_namespace::RobotIoType> &types,
                                     std::vector<zorv_robot_namespace::RobotIoDesc> &configs);
    /// The same with each IO's current value.
    int robotServiceGetBoardIOStatus(std::vector<zorv_robot_namespace::RobotIoType> types,
                                     std::vector<zorv_robot_namespace::RobotIoDesc> &statuses);
    /// One IO by its legacy name ("SI00", "U_DI_07", "VO1", ...). 10002 for a
    /// name that fits no row of its type.
    int robotServiceGetBoardIOStatus(zorv_robot_namespace::RobotIoType type, std::string name, double &value);
    /// One IO by its legacy address. 10002 beyond the IO of the type.
    int robotServiceGetBoardIOStatus(zorv_robot_namespace::RobotIoType type, int address, double &value);
    /// Sets a user digital (type 5) or analog (type 7) output.
    int robotServiceSetBoardIOStatus(zorv_robot_namespace::RobotIoType type, std::string name, double value);
    int robotServiceSetBoardIOStatus(zorv_robot_namespace::RobotIoType type, int address, double value);
    /// Pulses a user digital output (type 5).
    int robotServiceSetBoardIOPulse(zorv_robot_namespace::RobotIoType type, std::string name, double value,
                                    int duration);
    int robotServiceSetBoardIOPulse(zorv_robot_namespace::RobotIoType type, int address, double value, int duration);
    /// Link input CI00; false when it cannot be read.
    int robotServiceIsOnlineMode(bool &online);
    /// Link input CI01; true when it cannot be read.
    int robotServiceIsOnlineMasterMode(bool &master);

    // ---- Tool IO, tool power and safety --------------------------------------------

    int robotServiceSetToolPowerVoltageType(zorv_robot_namespace::ToolPowerType type);
    int robotServiceGetToolPowerVoltageType(zorv_robot_namespace::ToolPowerType &type);
    int robotServiceGetToolPowerVoltageStatus(double &voltage);
    /// Sets the four directions; 30000 in every case.
    int robotServiceSetToolPowerTypeAndDigitalIOType(zorv_robot_namespace::ToolPowerType type,
                                                     zorv_robot_namespace::ToolIOType io0,
                                                     zorv_robot_namespace::ToolIOType io1,
                                                     zorv_robot_namespace::ToolIOType io2,
                                                     zorv_robot_namespace::ToolIOType io3);
    int robotServiceSetToolDigitalIOType(zorv_robot_namespace::ToolDigitalIOAddr address,
                                         zorv_robot_namespace::ToolIOType type);
    int robotServiceSetToolDOStatus(zorv_robot_namespace::ToolDigitalIOAddr address,
                                    zorv_robot_namespace::IO_STATUS status);
    /// "T_DI/O_00" to "T_DI/O_03"; any other name acts on address 0.
    int robotServiceSetToolDOStatus(std::string name, zorv_robot_namespace::IO_STATUS status);
    int robotServiceSetToolDOPulse(int address, double value, int duration);
    int robotServiceSetToolDOPulse(std::string name, double value, int duration);
    /// 10002 for a name that is not nine characters long.
    int robotServiceGetToolIoStatus(std::string name, double &value);
    int robotServiceGetAllToolDigitalIOStatus(std::vector<zorv_robot_namespace::RobotIoDesc> &statuses);
    int robotServiceGetAllToolAIStatus(std::vector<zorv_robot_namespace::RobotIoDesc> &statuses);
    /// Not offered: 30000.
    int robotServiceGetRobotSafetyConfig(zorv_robot_namespace::RobotSafetyConfig &config);
    /// Confirms the limits and sets the operational mode. 0; the controller's
    /// refusal; 10002 an operational mode other than 0, 1, 2.
    int robotServiceSetRobotSafetyConfig(const zorv_robot_namespace::RobotSafetyConfig &config);
    int robotServiceGetVrixSafetyStatus(zorv_robot_namespace::VrixSafetyStatus &status);

    // ---- Joint data, settings and clients -----------------------------------------------

    /// Fills count records; -1 for a null array, else 30000.
    int robotServiceGetJointCommonData(zorv_robot_namespace::JointCommonData *data, int count);
    /// The six TCP force sensor values. Link failures throw ZorvException.
    int robotServiceGetRealtimeForceData(double *forces);
    int robotServiceScriptRunSetSpeedLimitPercent(double percent);
    /// 10002 when the first joint moves faster than the speed reference.
    int robotServiceEnableRegulateSpeedMode(bool enable);
    int robotServiceSetRobotRecognitionParam(const zorv_robot_namespace::RobotRecongnitionParam &param);
    int robotServiceGetRobotRecognitionParam(int unused, zorv_robot_namespace::RobotRecongnitionParam &param);
    int robotServiceSetSeamTrackingParameters(const zorv_robot_namespace::SeamTracking &param);
    int robotServiceGetSeamTrackingParameters(zorv_robot_namespace::SeamTracking &param);
    /// Stores the record; 30000.
    int robotServiceSetRobotBaseParameters(const zorv_robot_namespace::RobotBaseParameters &param);
    int robotServiceGetRobotBaseParameters(zorv_robot_namespace::RobotBaseParameters &param);
    int robotServiceSetRegulateSpeedModeParam(const zorv_robot_namespace::RegulateSpeedModeParamConfig_t &param);
    int robotServiceGetRegulateSpeedModeParam(zorv_robot_namespace::RegulateSpeedModeParamConfig_t &param);
    int robotServiceSetRobotJointsParameter(const zorv_robot_namespace::RobotJointsParameter &param);
    int robotServiceGetRobotJointsParameter(zorv_robot_namespace::RobotJointsParameter &param);
    int robotServiceUpdateRobotBoardFirmware(zorv_robot_namespace::update_board_firmware_cmd command,
                                             const void *data, uint16_t length);
    /// Sends the firmware update request; the flag is true when the controller
    /// answers other than 0.
    int robotServiceGetBoardFirmwareUpdateResultService(bool &result);
    int robotServiceGetRobotEthernetDeviceName(std::string &name);
    /// The controller's software version code as decimal text. Link failures
    /// throw ZorvException.
    int robotServiceGetServerVersionInfo(std::string &version);
    /// "0.26.0".
    std::string getVersion();
    std::shared_ptr<kovo::zorv_sdk::RpcClient> getRpcClient();
    std::shared_ptr<kovo::zorv_sdk::RtdeClient> getRtdeClient();

    // ---- Not supported by this SDK: 30000, arguments untouched -------------------------

    int robotServiceSetConveyorEncoderReset();
    int robotServiceSetConveyorStartup();
    int robotServiceSetConveyorStop();
    int robotServiceSetConveyorDir(int dir);
    int robotServiceSetConveyorVelc(double velc);
    int robotServiceSetEncoderValPerMeter(const unsigned int &value);
    int robotServiceSetStartWindowUpstream(double value);
    int robotServiceSetStartWindowDownstream(double value);
    int robotServiceSetConveyorTrackDownstream(double value);
    int robotServiceAppendObject2ConveyorTrackQueue(const zorv_robot_namespace::Pos &position,
                                                    const zorv_robot_namespace::Ori &ori, unsigned int timestamp);
    int robotServiceEnableConveyorTrack();
    int robotServiceGetConveyorEncoderVal(int &value);
    int robotServiceSetRobotConveyorTrackMaxVelc(double value);
    int robotServiceSetRobotConveyorTrackMaxAcc(double value);
    int robotServiceSetRobotConveyorSystemDelay(double value);
    int robotServiceSetJointParam_CurrentIP(int joint, uint16_t value);
    int robotServiceSetJointParam_CurrentII(int joint, uint16_t value);
    int robotServiceSetJointParam_CurrentID(int joint, uint16_t value);
    int robotServiceSetJointParam_SpeedP(int joint, uint16_t value);
    int robotServiceSetJointParam_SpeedI(int joint, uint16_t value);
    int robotServiceSetJointParam_SpeedD(int joint, uint16_t value);
    int robotServiceSetJointParam_SpeedDS(int joint, uint16_t value);
    int robotServiceSetJointParam_PosP(int joint, uint16_t value);
    int robotServiceSetJointParam_PosI(int joint, uint16_t value);
    int robotServiceSetJointParam_PosD(int joint, uint16_t value);
    int robotServiceSetJointParam_PosDS(int joint, uint16_t value);
    int robotServiceJointSaveDataFlash(int joint);
    int robotServiceSetRobotJointOffset(zorv_robot_namespace::RobotJointOffset &offset);
    int robotServiceRefreshRobotArmParamter();
    int robotServiceGetForceControlModeAdmittancePatam(zorv_robot_namespace::AdmittancePatam_t &param);
    int robotServiceSetForceControlModeAdmittancePatam(const zorv_robot_namespace::AdmittancePatam_t &param);
    int robotServiceGetForceControlModeExploreForceParam(double &force, double &distance);
    int robotServiceSetForceControlModeExploreForceParam(double force, double distance);
    int robotServicEnableForceControlModeService(bool enable);
    int robotServiceEnableForceControlPlan(bool enable);
    int robotServiceSetForceDeviation(const double *values);
    int robotServiceSetForceMaxValue(const double *values);
    int robotServiceSetForceControlStiffness(const double *values);
    int robotServiceSetForceControlDamp(const double *values);
    int robotServiceSetForceControlMass(const double *values);
    int robotServiceForceControlCalibrationZero();
    int parseFileAsRoadpointCollection(const char *fileName, zorv_robot_namespace::POSITION_ORIENTATION_TYPE type,
                                       const double *referenceJointAngle,
                                       const zorv_robot_namespace::ToolInEndDesc &tool,
                                       std::vector<zorv_robot_namespace::wayPoint_S> &wayPoints);
    int parsePoseListeAsRoadpointCollection(const double *referenceJointAngle,
                                            const zorv_robot_namespace::ToolInEndDesc &tool,
                                            std::vector<zorv_robot_namespace::PositionAndQuaternion> &poses,
                                            std::vector<zorv_robot_namespace::wayPoint_S> &wayPoints);
    int parseRoadPointFileAndCacheResult(const char *fileName, const double *referenceJointAngle,
                                         const zorv_robot_namespace::ToolInEndDesc &tool,
                                         zorv_robot_namespace::wayPoint_S &wayPoint);
    int HandlePosesFromFile(const char *fileName, const double *referenceJointAngle,
                            const zorv_robot_namespace::ToolInEndDesc &tool,
                            std::vector<zorv_robot_namespace::wayPoint_S> &wayPoints);
    int tarselRoadPointHandle(const char *fileName, const double *referenceJointAngle,
                              const zorv_robot_namespace::ToolInEndDesc &tool, zorv_robot_namespace::wayPoint_S &wayPoint);
    int moveCacheTrack();
    int moveTarselTrack();
    int robotServiceSetRobotCameraCalib(const zorv_robot_namespace::ToolInEndDesc &tool);
    int robotServiceSetRobotTool(const zorv_robot_namespace::ToolInEndDesc &tool);
    int robotServiceSetWeaveMoveParameters(const zorv_robot_namespace::WeaveMove &weave);

    struct Impl;

private:
    friend struct ServiceInterfaceAccess;
    std::unique_ptr<Impl> impl;
};
