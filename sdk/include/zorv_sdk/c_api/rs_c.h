/* Plain-C access to the legacy flat robot interface (C99).
 *
 * A program creates contexts with rs_create_context; each context owns one
 * legacy interface object (ServiceInterface) and is named by a 16-bit
 * handle, which every rs_ function takes first. At most 32 contexts exist at
 * a time. rs_login connects and logs a context in; the other functions make
 * the interface's operations available, most of them unchanged.
 *
 * Conventions of every function here:
 * - Results are int codes: 0 success; the legacy result codes that the
 *   operation gives (RobotErrorCode, 30000 not supported, 21104, 21007, -1);
 *   and the codes of this layer:
 *     1001  no further context can be created (32 exist)
 *     1002  the handle names no context, or a required record or output
 *           pointer is null
 *     1003  an argument is out of the range the function accepts
 *     1004  the function cannot complete from a callback of its own
 *           context (rs_login, rs_robot_startup; see the callbacks below)
 * - Records, and outputs of one value, are passed by address; a null one
 *   gives 1002 without a call. Arrays (six joint angles, the other arrays of
 *   doubles, the six JointStatus records of rs_get_joint_status) are handed
 *   to the operation as they are, and a null one gets the operation's own
 *   answer: 10002 from most (rs_move_joint, rs_forward_kin,
 *   rs_get_realtime_force_data, ...), -1 from rs_get_joint_status and
 *   rs_set_waypoint_to_canbus; rs_add_waypoint returns 0 whatever it got and
 *   rs_set_reduce_para reads nothing. The rows of
 *   rs_append_offline_track_waypoint and rs_set_waypoints_to_canbus are read
 *   here: null rows with a count above 0 give 1002.
 * - Nothing is thrown. A controller failure becomes its legacy result code
 *   (its text goes to standard error).
 * - bool is one byte; enumerations cross as their int values.
 * - Calls on different contexts are independent; destroying a context while
 *   another thread is inside a call on it is safe: the context goes when that
 *   call ends.
 * - Callbacks run on the context's real-time thread (the log callback on the
 *   thread that made the RPC call); a callback may call rs_ functions, also on
 *   its own context, and may destroy contexts.
 *   - Except rs_login and rs_robot_startup on their own context, from a
 *     callback of any kind: they return 1004 at once and leave the running
 *     login and its real-time data as they were. A login sets up the
 *     real-time topics anew, which needs the context's real-time thread, the
 *     very thread that a real-time or event callback holds; the start-up
 *     waits for robot modes that only that thread brings; and a log line may
 *     come from inside a request that holds the RPC link, which a login
 *     connects anew. Every other rs_ function completes there; a blocking
 *     move then holds back the context's further callbacks until it ends.
 * - Destroying a context (rs_destory_context, or rs_uninitialize for each
 *   context) ends its callbacks, of every kind: none starts after.
 *   - Called from outside the context's own callbacks, it returns only once
 *     none of them runs any more; the arg of each may be freed then. A
 *     callback must therefore not wait for the thread that destroys its
 *     context.
 *   - Called from inside one of them, it returns at once, and no further
 *     callback of the context runs, not even for the rest of the same update.
 *   - It never waits in a circle: a destroy that would wait for a callback
 *     which itself waits, directly or through others, for a callback running
 *     on the caller's thread returns at once instead. So two callbacks that
 *     destroy each other's context both return; the one that did not wait
 *     must leave the other context's arg alone until that callback ended.
 *
 * The login user name and password come from the environment settings
 * ZORV_RS_USER and ZORV_RS_PASSWORD (both default to "ZORV01").
 *
 * From C++ the records and enumerations are those of
 * zorv_sdk/legacy/legacy_types.h and the functions are declared in
 * zorv_robot_namespace. */
#ifndef ZORV_SDK_C_API_RS_C_H
#define ZORV_SDK_C_API_RS_C_H

#include <stdbool.h>
#include <stdint.h>

#include "zorv_sdk/global.h"

#ifdef __cplusplus

#include "zorv_sdk/legacy/legacy_types.h"
#include "zorv_sdk/legacy/service_interface.h"

#define ZORV_RS_BEGIN              \
    namespace zorv_robot_namespace { \
    extern "C" {
#define ZORV_RS_END \
    }               \
    }

ZORV_RS_BEGIN
typedef JointRangeOfMotion::Range JointRangeOfMotionRange;
ZORV_RS_END

#else /* C: the same records and values as legacy_types.h */

typedef enum RobotErrorCode {
    ResultSuccess = 0,
    ResultBase = 10000,
    ResultFailed = 10001,
    ResultParamError = 10002,
    ResultSocketConnectFailed = 10003,
    ResultSocketDisconnect = 10004,
    ResultCreateRequestFailed = 10005,
    ResultInternalVariableError = 10006,
    ResultRequestTimeout = 10007,
    ResultSendRequestError = 10008,
    ResultResponseNull = 10009,
    ResultResolveResponseFailed = 10010,
    ResultForwardKinFailed = 10011,
    ResultInverseKinFailed = 10012,
    ResultToolCalibrationError = 10013,
    ResultToolCalibrationParamError = 10014,
    ResultCoordCalibrationError = 10015,
    ResultBaseToUserError = 10016,
    ResultUserToBaseError = 10017,
    ResultMotionVariableError = 10018,
    ResultMotionRequestError = 10019,
    ResultMotionCreateRequestError = 10020,
    ResultMoveInterruptedByEvent = 10021,
    ResultWaypointVectorLength = 10022,
    ResultResponseHasError = 10023,
    ResultRealRobotMissing = 10024,
    ResultSlowStopError = 11025,
    ResultFastStopError = 11026,
    ResultPauseError = 11027,
    ResultContinueError = 11028
} RobotErrorCode;

typedef enum LOG_LEVEL {
    LOG_LEVEL_INFO = 0,
    LOG_LEVEL_DEBUG = 1,
    LOG_LEVEL_WARNING = 2,
    LOG_LEVEL_ERROR = 3,
    LOG_LEVEL_CRITICAL = 4
} LOG_LEVEL;

typedef enum RobotIoType {
    RobotControllerDI = 0,
    RobotControllerDO = 1,
    RobotControllerAI = 2,
    RobotControllerAO = 3,
    RobotUserDI = 4,
    RobotUserDO = 5,
    RobotUserAI = 6,
    RobotUserAO = 7,
    RobotToolDI = 8,
    RobotToolDO = 9,
    RobotToolAI = 10,
    RobotToolAO = 11
} RobotIoType;

typedef enum ToolPowerType { TOOL_POWER_0V = 0, TOOL_POWER_12V = 1, TOOL_POWER_24V = 2 } ToolPowerType;
typedef enum ToolIOType { TOOL_IO_IN = 0, TOOL_IO_OUT = 1 } ToolIOType;
typedef enum ToolDigitalIOAddr {
    TOOL_DIGITAL_IO_0 = 0,
    TOOL_DIGITAL_IO_1 = 1,
    TOOL_DIGITAL_IO_2 = 2,
    TOOL_DIGITAL_IO_3 = 3
} ToolDigitalIOAddr;
typedef enum IO_STATUS { IO_STATUS_ON = 0, IO_STATUS_OFF = 1 } IO_STATUS;

typedef enum move_track { TRACK_LINES = 3, TRACK_JOINT_SPLINE = 10, TRACK_ARC = 11, TRACK_CIRCLE = 12 } move_track;

typedef enum teach_mode {
    TEACH_JOINT1 = 1,
    TEACH_JOINT2 = 2,
    TEACH_JOINT3 = 3,
    TEACH_JOINT4 = 4,
    TEACH_JOINT5 = 5,
    TEACH_JOINT6 = 6,
    TEACH_MOV_X = 7,
    TEACH_MOV_Y = 8,
    TEACH_MOV_Z = 9,
    TEACH_ROT_X = 10,
    TEACH_ROT_Y = 11,
    TEACH_ROT_Z = 12
} teach_mode;

typedef enum RobotControlCommand {
    RobotReleaseBrake = 0,
    RobotBrakeAndStop = 1,
    ForceControlDisable = 4,
    ForceControlEnable = 5,
    FreedriveEnable = 21,
    FreedriveDisable = 22,
    RobotPowerOff = 36,
    CollisionStopTypeTwo = 40,
    CollisionStopTypeZero = 41
} RobotControlCommand;

typedef enum ROBOT_SERVICE_STATE {
    ROBOT_SERVICE_IDLE = 0,
    ROBOT_SERVICE_BOOTING = 1,
    ROBOT_SERVICE_RUNNING = 2,
    ROBOT_SERVICE_POWER_OFF = 4,
    ROBOT_SERVICE_NO_CONTROLLER = 7
} ROBOT_SERVICE_STATE;

typedef enum RobotWorkMode { RobotModeSimulator = 0, RobotModeReal = 1 } RobotWorkMode;

/* State of the runtime program (rs_get_robot_state). Values only: in C the
 * name RobotState is the interface handle of rpc_c.h. */
enum { RobotStopped = 0, RobotRunning = 1, RobotPaused = 2 };

typedef struct Pos
{
    double x;
    double y;
    double z;
} Pos;

/* Unit quaternion, scalar part first. */
typedef struct Ori
{
    double w;
    double x;
    double y;
    double z;
} Ori;

/* Radians; the rotation is Rz(yaw)*Ry(pitch)*Rx(roll). */
typedef struct Rpy
{
    double roll;
    double pitch;
    double yaw;
} Rpy;

/* A robot pose with the joint angles that reach it (112 bytes). */
typedef struct wayPoint_S
{
    Pos position;          /* flange position in the base frame */
    Ori orientation;       /* flange orientation in the base frame */
    double jointAngles[6]; /* joint 1 first */
    unsigned char tail[8]; /* never read or written by the SDK */
} wayPoint_S;

/* A tool frame in the flange frame. */
typedef struct ToolInEndDesc
{
    Pos position;
    Ori orientation;
} ToolInEndDesc;

typedef struct ToolInertia
{
    double inertia[6];
} ToolInertia;

typedef struct ToolDynamicsParam
{
    double payloadCentreX; /* centre of gravity in the flange frame */
    double payloadCentreY;
    double payloadCentreZ;
    double payloadMass; /* kilograms */
    ToolInertia toolInertia;
} ToolDynamicsParam;

/* A coordinate system given by three taught robot positions. */
typedef struct CoordCalibrateByJointAngleAndTool
{
    int coordinateType;    /* 0 base, 1 end, 2 user frame from the three sets */
    int calibrationMethod; /* 0 to 8 */
    double jointAngleSets[3][6];
    ToolInEndDesc tool;    /* tool used when the points were taught */
} CoordCalibrateByJointAngleAndTool;

/* Offset of relative moves. */
typedef struct MoveRelative
{
    bool enabled;
    float positionOffset[3]; /* metres */
    Ori orientationOffset;
} MoveRelative;

/* One limit per joint (rad/s or rad/s^2). */
typedef struct JointVelcAccParam
{
    double values[6];
} JointVelcAccParam;

#pragma pack(push, 1)
/* State of one joint; arrays of it have no gaps (34 bytes per joint). */
typedef struct JointStatus
{
    int32_t current;       /* mA */
    int32_t speed;         /* degrees per second */
    float position;        /* radians */
    float voltage;
    float temperature;
    int32_t targetCurrent; /* mA */
    float targetSpeed;     /* degrees per second */
    float targetPosition;  /* radians */
    int16_t errorCode;
} JointStatus;

/* Diagnosis of the robot (18 bytes); only the named fields are written. */
typedef struct RobotDiagnosis
{
    unsigned char reserved1;
    float robotCurrent;
    float robotVoltage;
    unsigned char armPowered;
    signed char controlBoxTemperature;
    unsigned char reserved2[2];
    unsigned char robotEmergencyStop;
    unsigned char systemEmergencyStop;
    unsigned char reserved3;
    unsigned char freeDriveEnabled;
    unsigned char brakeReleased;
} RobotDiagnosis;
#pragma pack(pop)

/* One input or output of the control box or the tool. */
typedef struct RobotIoDesc
{
    char ioId[32];
    int ioType; /* RobotIoType */
    char ioName[32];
    int ioAddress;
    double ioValue;
} RobotIoDesc;

typedef struct RobotSafetyConfig
{
    uint16_t jointSpeedLimits[6];
    uint32_t tcpSpeedLimit;
    uint32_t tcpForceLimit;
    uint32_t momentumLimit;
    uint32_t powerLimit;
    unsigned char reserved;
    unsigned char operationalMode; /* 0, 1 or 2 */
} RobotSafetyConfig;

/* A move profile for rs_move_joint_ex and rs_move_line_ex. */
typedef struct MoveProfile_t
{
    double jointMaxAcc[6];
    double jointMaxVelc[6];
    double endMaxLineAcc;
    double endMaxLineVelc;
    MoveRelative relativeMove; /* its enabled flag is not read */
    CoordCalibrateByJointAngleAndTool userCoord;
    double blendRadius;
    ToolInEndDesc toolInEnd;
} MoveProfile_t;

/* Range of motion of one joint (rs_set_robot_joint_motion_range). */
typedef struct JointRangeOfMotionRange
{
    double minValue;
    double maxValue;
} JointRangeOfMotionRange;

/* Versions of one board, as decimal texts. */
typedef struct RobotBoardVersion
{
    char hardwareVersion[8];
    char firmwareVersion[16];
} RobotBoardVersion;

/* Device information of the robot (217 bytes). */
typedef struct RobotDevInfo
{
    unsigned char infoType;
    char reserved[32];
    char numberText[16];
    RobotBoardVersion jointVersions[6];
    RobotBoardVersion toolVersion;
} RobotDevInfo;

/* Never filled by the SDK. */
typedef struct RobotGravityComponent
{
    double values[3];
} RobotGravityComponent;

/* Records that the SDK only stores and returns whole. */
typedef struct RobotRecongnitionParam
{
    unsigned char data[258];
} RobotRecongnitionParam;

typedef struct RobotBaseParameters
{
    double data[142];
} RobotBaseParameters;

typedef struct RegulateSpeedModeParamConfig_t
{
    double reserved1[2];
    double speedReference; /* the one value the SDK reads */
    double reserved2[11];
} RegulateSpeedModeParamConfig_t;

typedef struct RobotJointsParameter
{
    double data[21];
} RobotJointsParameter;

/* Never read or written by the SDK. */
typedef struct VrixSafetyStatus
{
    int values[8];
} VrixSafetyStatus;

/* Callbacks of the real-time push. The records are valid during the call. */
typedef void (*RealTimeJointStatusCallback)(const JointStatus *jointStatus, int size, void *arg);
typedef void (*RealTimeRoadPointCallback)(const wayPoint_S *wayPoint, void *arg);
typedef void (*RealTimeEndSpeedCallback)(double speed, void *arg);
typedef void (*RobotMovepStepNumCallback)(int step, void *arg);
typedef void (*RobotLogPrintCallback)(LOG_LEVEL level, const char *text, void *arg);

#define ZORV_RS_BEGIN
#define ZORV_RS_END

#endif /* __cplusplus */

ZORV_RS_BEGIN

/* ---- Records of this layer ----------------------------------------------- */

/* A context handle. */
typedef uint16_t RsHandle;

/* A robot event as rs_setcallback_robot_event hands it over; eventContent is
 * valid during the call. */
typedef struct RobotEventInfoC
{
    int eventType;
    int eventCode;
    const char *eventContent;
} RobotEventInfoC;
typedef void (*RobotEventCallbackC)(const RobotEventInfoC *eventInfo, void *arg);

/* Points taught for a tool calibration (rs_tool_calibration). */
typedef struct ToolCalibrationPoints
{
    int positionPointCount; /* 0 to 4 */
    wayPoint_S positionPoints[4];
    int orientationPointCount; /* 0 to 3 */
    wayPoint_S orientationPoints[3];
    int orientationMethod; /* ToolKinematicsOriCalibrateMathod value */
} ToolCalibrationPoints;

/* Solutions of rs_inverse_kin_closed_form. */
typedef struct IkSolutions
{
    wayPoint_S solutions[8];
    int solutionCount;
} IkSolutions;

/* ---- Contexts and login ----------------------------------------------------- */

/* 0; nothing else (no call is needed before the first context). */
ZORV_SDK_EXPORT int rs_initialize(void);
/* Destroys every context (waiting for callbacks as rs_destory_context
 * does); 0. Handles continue from where they were. It waits as well for the
 * callbacks that still run of contexts ended before: one that another thread
 * is ending, or one that a callback of its own destroyed. Called from outside
 * the callbacks, it thus returns once no callback runs of any context that
 * existed when it was called, and every arg may be freed then. */
ZORV_SDK_EXPORT int rs_uninitialize(void);
/* Creates a context and writes its handle: 0; 1001 when 32 exist (the output
 * is left as it was); 1002 for a null output. Handles count up from 0 and
 * wrap after 65535, skipping the handles of living contexts. */
ZORV_SDK_EXPORT int rs_create_context(RsHandle *rshd);
/* 0; 1002 when no context has the handle. Returns once no callback of the
 * context runs, or at once from inside one of them (see the conventions
 * above). */
ZORV_SDK_EXPORT int rs_destory_context(RsHandle rshd);
/* Connects and logs in on both channels (RPC at port + 4, real time at
 * port + 10; addr a numeric IPv4 address) with the configured user name and
 * password. 0; 10003 a link or login failed; 10024 no robot; -1 a real-time
 * topic could not be set up; 1004 called from a callback of this context. */
ZORV_SDK_EXPORT int rs_login(RsHandle rshd, const char *addr, int port);
ZORV_SDK_EXPORT int rs_logout(RsHandle rshd);
/* Whether the context is logged in; 0. */
ZORV_SDK_EXPORT int rs_get_login_status(RsHandle rshd, bool *status);
/* Kept for compatibility: each does nothing. */
ZORV_SDK_EXPORT void print_plan(const MoveProfile_t *profile);
ZORV_SDK_EXPORT void print_move_relative_offset(const MoveRelative *relative);
ZORV_SDK_EXPORT void print_waypoint(const wayPoint_S *wayPoint);
ZORV_SDK_EXPORT void print_tool_dynamics(const ToolDynamicsParam *tool);

/* ---- Real-time push and events ------------------------------------------------ */

/* A null function switches the three pushes off (joint status, road point,
 * end speed) and keeps the callback. */
ZORV_SDK_EXPORT int rs_setcallback_realtime_roadpoint(RsHandle rshd, RealTimeRoadPointCallback function, void *arg);
ZORV_SDK_EXPORT int rs_setcallback_realtime_joint_status(RsHandle rshd, RealTimeJointStatusCallback function,
                                                         void *arg);
ZORV_SDK_EXPORT int rs_setcallback_realtime_end_speed(RsHandle rshd, RealTimeEndSpeedCallback function, void *arg);
/* A null function removes the callback. */
ZORV_SDK_EXPORT int rs_setcallback_robot_event(RsHandle rshd, RobotEventCallbackC function, void *arg);
/* 10002 for a null function. */
ZORV_SDK_EXPORT int rs_setcallback_robot_loginfo(RsHandle rshd, RobotLogPrintCallback function, void *arg);
ZORV_SDK_EXPORT int rs_setcallback_movep_step_num(RsHandle rshd, RobotMovepStepNumCallback function, void *arg);
/* One switch for the three pushes. */
ZORV_SDK_EXPORT int rs_enable_push_realtime_roadpoint(RsHandle rshd, bool enable);
ZORV_SDK_EXPORT int rs_enable_push_realtime_joint_status(RsHandle rshd, bool enable);
ZORV_SDK_EXPORT int rs_enable_push_realtime_end_speed(RsHandle rshd, bool enable);

/* ---- Move profile and global waypoints ---------------------------------------- */

/* Joint limits 25, end line limits 3, no waypoints, blend radius 0, no
 * relative offset, identity tool. 0. */
ZORV_SDK_EXPORT int rs_init_global_move_profile(RsHandle rshd);
/* Limits out of range give 10002. */
ZORV_SDK_EXPORT int rs_set_global_joint_maxacc(RsHandle rshd, const JointVelcAccParam *acc);
ZORV_SDK_EXPORT int rs_set_global_joint_maxvelc(RsHandle rshd, const JointVelcAccParam *velc);
ZORV_SDK_EXPORT int rs_get_global_joint_maxacc(RsHandle rshd, JointVelcAccParam *acc);
ZORV_SDK_EXPORT int rs_get_global_joint_maxvelc(RsHandle rshd, JointVelcAccParam *velc);
ZORV_SDK_EXPORT int rs_set_global_end_max_line_acc(RsHandle rshd, double acc);
ZORV_SDK_EXPORT int rs_set_global_end_max_line_velc(RsHandle rshd, double velc);
ZORV_SDK_EXPORT int rs_set_global_end_max_angle_acc(RsHandle rshd, double acc);
ZORV_SDK_EXPORT int rs_set_global_end_max_angle_velc(RsHandle rshd, double velc);
ZORV_SDK_EXPORT int rs_get_global_end_max_line_acc(RsHandle rshd, double *acc);
ZORV_SDK_EXPORT int rs_get_global_end_max_line_velc(RsHandle rshd, double *velc);
ZORV_SDK_EXPORT int rs_get_global_end_max_angle_acc(RsHandle rshd, double *acc);
ZORV_SDK_EXPORT int rs_get_global_end_max_angle_velc(RsHandle rshd, double *velc);
ZORV_SDK_EXPORT int rs_remove_all_waypoint(RsHandle rshd);
/* Appends the waypoint of six joint angles; 0. */
ZORV_SDK_EXPORT int rs_add_waypoint(RsHandle rshd, const double *jointAngle);
/* 1003 unless 0 < radius <= 0.05; else 0 (the interface itself keeps only
 * radii of at least 0.001). */
ZORV_SDK_EXPORT int rs_set_blend_radius(RsHandle rshd, double radius);
/* 1003 unless 1 <= times <= 1000; else 0. */
ZORV_SDK_EXPORT int rs_set_circular_loop_times(RsHandle rshd, int times);
/* The offset of later waypoint moves, in the base frame or in a user frame. */
ZORV_SDK_EXPORT int rs_set_relative_offset_on_base(RsHandle rshd, const MoveRelative *relative);
ZORV_SDK_EXPORT int rs_set_relative_offset_on_user(RsHandle rshd, const MoveRelative *relative,
                                                   const CoordCalibrateByJointAngleAndTool *userCoord);
ZORV_SDK_EXPORT int rs_set_no_arrival_ahead(RsHandle rshd);
ZORV_SDK_EXPORT int rs_set_arrival_ahead_distance(RsHandle rshd, double distance);
ZORV_SDK_EXPORT int rs_set_arrival_ahead_time(RsHandle rshd, double second);
ZORV_SDK_EXPORT int rs_set_arrival_ahead_blend(RsHandle rshd, double distance);
ZORV_SDK_EXPORT int rs_set_teach_coord(RsHandle rshd, const CoordCalibrateByJointAngleAndTool *teachCoord);
ZORV_SDK_EXPORT int rs_set_track_playback_cycle(RsHandle rshd, double second);

/* ---- Moves ---------------------------------------------------------------------- */

/* Joint or line move to six joint angles (block: wait for the arrival). */
ZORV_SDK_EXPORT int rs_move_joint(RsHandle rshd, const double *jointAngle, bool isBlock);
ZORV_SDK_EXPORT int rs_move_joint_ex(RsHandle rshd, const MoveProfile_t *profile, const double *jointAngle,
                                     bool isBlock);
ZORV_SDK_EXPORT int rs_move_line(RsHandle rshd, const double *jointAngle, bool isBlock);
ZORV_SDK_EXPORT int rs_move_line_ex(RsHandle rshd, const MoveProfile_t *profile, const double *jointAngle,
                                    bool isBlock);
ZORV_SDK_EXPORT int rs_follow_mode_move_joint(RsHandle rshd, const double *jointAngle);
/* Along the global waypoints; subMoveMode a move_track value. */
ZORV_SDK_EXPORT int rs_move_track(RsHandle rshd, int subMoveMode, bool isBlock);
/* Line or joint move that brings the tool end to the position, keeping the
 * orientation, in the context's coordinate system (rs_set_user_coord,
 * rs_set_base_coord; the base frame at first). */
ZORV_SDK_EXPORT int rs_move_line_to(RsHandle rshd, const Pos *target, const ToolInEndDesc *tool, bool isBlock);
ZORV_SDK_EXPORT int rs_move_joint_to(RsHandle rshd, const Pos *target, const ToolInEndDesc *tool, bool isBlock);
/* 1002 for a null record; else copies it as the context's coordinate
 * system. 0. */
ZORV_SDK_EXPORT int rs_set_user_coord(RsHandle rshd, const CoordCalibrateByJointAngleAndTool *userCoord);
/* The base frame again (the method and tool of the record stay). 0. */
ZORV_SDK_EXPORT int rs_set_base_coord(RsHandle rshd);
ZORV_SDK_EXPORT int rs_move_rotate_to_waypoint(RsHandle rshd, const wayPoint_S *targetWayPoint, bool isBlock);
/* rotateAxis: 3 doubles in the frame; angle in radians. */
ZORV_SDK_EXPORT int rs_move_rotate(RsHandle rshd, const CoordCalibrateByJointAngleAndTool *userCoord,
                                   const double *rotateAxis, double rotateAngle, bool isBlock);
ZORV_SDK_EXPORT int rs_get_rotate_target_waypiont(RsHandle rshd, const wayPoint_S *originateWayPoint,
                                                  const double *rotateAxis, double rotateAngle,
                                                  wayPoint_S *targetWayPoint);
ZORV_SDK_EXPORT int rs_get_rotateaxis_user_to_Base(RsHandle rshd, const Ori *oriUser, const double *rotateAxisOnUserCoord,
                                                   double *rotateAxisOnBaseCoord);
/* Jog: mode a teach_mode value. */
ZORV_SDK_EXPORT int rs_teach_move_start(RsHandle rshd, int mode, bool direction);
ZORV_SDK_EXPORT int rs_teach_move_stop(RsHandle rshd);
ZORV_SDK_EXPORT int rs_move_stop(RsHandle rshd);
ZORV_SDK_EXPORT int rs_move_fast_stop(RsHandle rshd);
ZORV_SDK_EXPORT int rs_move_pause(RsHandle rshd);
ZORV_SDK_EXPORT int rs_move_continue(RsHandle rshd);

/* ---- Offline track and streaming ------------------------------------------------- */

ZORV_SDK_EXPORT int rs_clear_offline_track(RsHandle rshd);
/* count rows of six joint angles, each appended with its flange pose; 1003
 * for a count outside 0 to 3000 (nothing is appended). */
ZORV_SDK_EXPORT int rs_append_offline_track_waypoint(RsHandle rshd, const double *jointAngles, int count);
/* One line per waypoint: up to six joint angles. */
ZORV_SDK_EXPORT int rs_append_offline_track_file(RsHandle rshd, const char *fileName);
ZORV_SDK_EXPORT int rs_startup_offline_track(RsHandle rshd);
ZORV_SDK_EXPORT int rs_stop_offline_track(RsHandle rshd);
/* Not offered by this SDK (30000). */
ZORV_SDK_EXPORT int rs_startup_excit_traj_track(RsHandle rshd, const char *trackFile, int8_t type, int8_t subtype);
/* Not offered by this SDK: 1 (also for a handle without context); results
 * receives at most capacity values, count their number, on success only. */
ZORV_SDK_EXPORT int rs_get_dynidentify_results(RsHandle rshd, int *results, int capacity, int *count);
ZORV_SDK_EXPORT int rs_enter_tcp2canbus_mode(RsHandle rshd);
ZORV_SDK_EXPORT int rs_leave_tcp2canbus_mode(RsHandle rshd);
/* Streams one position (six joint angles). */
ZORV_SDK_EXPORT int rs_set_waypoint_to_canbus(RsHandle rshd, const double *jointAngle);
/* Streams count rows of six joint angles; 1003 for a negative count. */
ZORV_SDK_EXPORT int rs_set_waypoints_to_canbus(RsHandle rshd, const double *jointAngles, int count);
ZORV_SDK_EXPORT int rs_set_reduce_para(RsHandle rshd, double value, const double *values, int count);

/* ---- Kinematics and coordinates --------------------------------------------------- */

/* The flange pose of six joint angles. */
ZORV_SDK_EXPORT int rs_forward_kin(RsHandle rshd, const double *jointAngle, wayPoint_S *wayPoint);
/* The waypoint of a tool pose near six reference joint angles. */
ZORV_SDK_EXPORT int rs_inverse_kin(RsHandle rshd, const double *jointAngle, const Pos *pos, const Ori *ori,
                                   wayPoint_S *wayPoint);
/* Every solution: at most 8 are copied and counted. */
ZORV_SDK_EXPORT int rs_inverse_kin_closed_form(RsHandle rshd, const Pos *pos, const Ori *ori, IkSolutions *ikSolutions);
ZORV_SDK_EXPORT int rs_rpy_to_quaternion(RsHandle rshd, const Rpy *rpy, Ori *ori);
ZORV_SDK_EXPORT int rs_quaternion_to_rpy(RsHandle rshd, const Ori *ori, Rpy *rpy);
/* The TCP offset from the taught points; 1003 for a count outside 0 to 4
 * (positions) or 0 to 3 (orientations). */
ZORV_SDK_EXPORT int rs_tool_calibration(RsHandle rshd, const ToolCalibrationPoints *points, ToolInEndDesc *toolInEnd);
ZORV_SDK_EXPORT int rs_check_user_coord(RsHandle rshd, const CoordCalibrateByJointAngleAndTool *userCoord);
/* Writes the base origin in the user frame (3), the base rotation in the
 * user frame (9) and the user origin in the base frame (3). */
ZORV_SDK_EXPORT int rs_user_coord_calibrate(RsHandle rshd, const CoordCalibrateByJointAngleAndTool *userCoord,
                                            double *bInWPos, double *bInWOri, double *wInBPos);
ZORV_SDK_EXPORT int rs_base_to_user(RsHandle rshd, const Pos *flangePositionOnBase, const Ori *flangeOrientationOnBase,
                                    const CoordCalibrateByJointAngleAndTool *userCoord, const ToolInEndDesc *toolInEnd,
                                    Pos *toolEndPositionOnUser, Ori *toolEndOrientationOnUser);
ZORV_SDK_EXPORT int rs_user_to_base(RsHandle rshd, const Pos *toolEndPositionOnUser, const Ori *toolEndOrientationOnUser,
                                    const CoordCalibrateByJointAngleAndTool *userCoord, const ToolInEndDesc *toolInEnd,
                                    Pos *flangePositionOnBase, Ori *flangeOrientationOnBase);
ZORV_SDK_EXPORT int rs_base_to_base_additional_tool(RsHandle rshd, const Pos *flangePositionOnBase,
                                                    const Ori *flangeOrientationOnBase, const ToolInEndDesc *toolInEnd,
                                                    Pos *toolEndPositionOnBase, Ori *toolEndOrientationOnBase);
ZORV_SDK_EXPORT int rs_get_target_waypoint_by_position(RsHandle rshd, const wayPoint_S *sourceWayPoint,
                                                       const CoordCalibrateByJointAngleAndTool *userCoord,
                                                       const Pos *toolEndPosition, const ToolInEndDesc *toolInEnd,
                                                       wayPoint_S *targetWayPoint);

/* ---- Start-up, power and robot control ---------------------------------------------- */

/* Payload, collision class, power-on, brake release, the wait for Running;
 * state receives a ROBOT_SERVICE_STATE value. 1004 called from a callback of
 * this context. */
ZORV_SDK_EXPORT int rs_robot_startup(RsHandle rshd, const ToolDynamicsParam *tool, uint8_t collisionClass,
                                     bool readPose, bool staticCollisionDetect, int boardMaxAcc, int *state);
ZORV_SDK_EXPORT int rs_robot_shutdown(RsHandle rshd);
/* command a RobotControlCommand value. */
ZORV_SDK_EXPORT int rs_robot_control(RsHandle rshd, int command);
/* 1 when no context has the handle or the interface answers true, else 0
 * (the interface keeps no reduced mode of its own: 0). */
ZORV_SDK_EXPORT int rs_enter_reduce_mode(RsHandle rshd);
ZORV_SDK_EXPORT int rs_exit_reduce_mode(RsHandle rshd);
/* The program command 0 (start-up) or 1 (stop): 1 when no context has the
 * handle or the command failed, else 0. The interface knows no command 0, so
 * rs_project_startup answers 1; rs_set_client_status_run starts a program. */
ZORV_SDK_EXPORT int rs_project_startup(RsHandle rshd);
ZORV_SDK_EXPORT int rs_project_stop(RsHandle rshd);
/* Pause, resume, stop and start the controller's program. */
ZORV_SDK_EXPORT int rs_set_client_status_pause(RsHandle rshd);
ZORV_SDK_EXPORT int rs_set_client_status_continue(RsHandle rshd);
ZORV_SDK_EXPORT int rs_set_client_status_stop(RsHandle rshd);
ZORV_SDK_EXPORT int rs_set_client_status_run(RsHandle rshd);
/* 2 starts, 1 stops the program; -1 for another command. */
ZORV_SDK_EXPORT int rs_set_robot_vrix_stop(RsHandle rshd, uint8_t command);

/* ---- Tool, work mode and state ---------------------------------------------------------- */

ZORV_SDK_EXPORT int rs_set_none_tool_dynamics_param(RsHandle rshd);
ZORV_SDK_EXPORT int rs_set_tool_dynamics_param(RsHandle rshd, const ToolDynamicsParam *tool);
ZORV_SDK_EXPORT int rs_get_tool_dynamics_param(RsHandle rshd, ToolDynamicsParam *tool);
ZORV_SDK_EXPORT int rs_set_none_tool_kinematics_param(RsHandle rshd);
ZORV_SDK_EXPORT int rs_set_tool_kinematics_param(RsHandle rshd, const ToolInEndDesc *tool);
ZORV_SDK_EXPORT int rs_set_tool_end_param(RsHandle rshd, const ToolInEndDesc *tool);
ZORV_SDK_EXPORT int rs_get_tool_kinematics_param(RsHandle rshd, ToolInEndDesc *tool);
/* mode a RobotWorkMode value. */
ZORV_SDK_EXPORT int rs_set_work_mode(RsHandle rshd, int mode);
ZORV_SDK_EXPORT int rs_get_work_mode(RsHandle rshd, int *mode);
ZORV_SDK_EXPORT int rs_get_gravity_component(RsHandle rshd, RobotGravityComponent *gravity);
ZORV_SDK_EXPORT int rs_set_collision_class(RsHandle rshd, int grade);
/* The class with the stop mode in bit 5 and above: grade | (mode << 5). */
ZORV_SDK_EXPORT int rs_set_collision_class2(RsHandle rshd, int grade, int mode);
ZORV_SDK_EXPORT int rs_get_collision_class(RsHandle rshd, int *grade);
ZORV_SDK_EXPORT int rs_collision_recover(RsHandle rshd);
/* state: RobotStopped, RobotRunning or RobotPaused. */
ZORV_SDK_EXPORT int rs_get_robot_state(RsHandle rshd, int *state);
ZORV_SDK_EXPORT int rs_get_device_info(RsHandle rshd, RobotDevInfo *dev);
ZORV_SDK_EXPORT int rs_is_have_real_robot(RsHandle rshd, bool *exist);
ZORV_SDK_EXPORT int rs_get_current_waypoint(RsHandle rshd, wayPoint_S *wayPoint);
ZORV_SDK_EXPORT int rs_get_diagnosis_info(RsHandle rshd, RobotDiagnosis *diagnosis);
ZORV_SDK_EXPORT int rs_get_socket_status(RsHandle rshd, bool *connected);
/* status: an array of six records. */
ZORV_SDK_EXPORT int rs_get_joint_status(RsHandle rshd, JointStatus *status);
/* The speed of the tool centre point (m/s) of the last real-time state
 * update, the one rs_setcallback_realtime_end_speed receives (0 before the
 * first): written, and 0 returned, once the robot answered the diagnosis
 * queries (rs_get_diagnosis_info); their failure otherwise, with speed
 * untouched. */
ZORV_SDK_EXPORT int rs_get_robot_end_speed(RsHandle rshd, float *speed);
/* The six joints' range of motion (ranges: six records). */
ZORV_SDK_EXPORT int rs_set_robot_joint_motion_range(RsHandle rshd, const JointRangeOfMotionRange *ranges, bool enable);
/* Text of a result code, empty for a code without text; the handle is not
 * looked at. Valid until the library is unloaded. */
ZORV_SDK_EXPORT const char *rs_get_error_information_by_errcode(RsHandle rshd, int code);

/* ---- Board IO, tool IO and safety ----------------------------------------------------- */

ZORV_SDK_EXPORT int rs_is_online_mode(RsHandle rshd, bool *online);
ZORV_SDK_EXPORT int rs_is_online_master_mode(RsHandle rshd, bool *master);
/* Every IO of the type (a RobotIoType value): configs receives at most
 * capacity records, count their number; both on success only. */
ZORV_SDK_EXPORT int rs_get_board_io_config(RsHandle rshd, int ioType, RobotIoDesc *configs, int capacity, int *count);
ZORV_SDK_EXPORT int rs_set_board_io_status_by_name(RsHandle rshd, int ioType, const char *name, double value);
ZORV_SDK_EXPORT int rs_get_board_io_status_by_name(RsHandle rshd, int ioType, const char *name, double *value);
ZORV_SDK_EXPORT int rs_set_board_io_status_by_addr(RsHandle rshd, int ioType, int addr, double value);
ZORV_SDK_EXPORT int rs_get_board_io_status_by_addr(RsHandle rshd, int ioType, int addr, double *value);
/* type a ToolPowerType value. */
ZORV_SDK_EXPORT int rs_set_tool_power_type(RsHandle rshd, int type);
ZORV_SDK_EXPORT int rs_get_tool_power_type(RsHandle rshd, int *type);
/* addr a ToolDigitalIOAddr, type a ToolIOType value. */
ZORV_SDK_EXPORT int rs_set_tool_io_type(RsHandle rshd, int addr, int type);
ZORV_SDK_EXPORT int rs_get_tool_power_voltage(RsHandle rshd, double *voltage);
/* name "T_DI/O_00" to "T_DI/O_03", "T_AI_00", ... */
ZORV_SDK_EXPORT int rs_get_tool_io_status(RsHandle rshd, const char *name, double *value);
/* status an IO_STATUS value. */
ZORV_SDK_EXPORT int rs_set_tool_do_status(RsHandle rshd, const char *name, int status);
ZORV_SDK_EXPORT int rs_get_robot_safety_config(RsHandle rshd, RobotSafetyConfig *config);
ZORV_SDK_EXPORT int rs_set_robot_safety_config(RsHandle rshd, const RobotSafetyConfig *config);
ZORV_SDK_EXPORT int rs_get_robot_safety_status(RsHandle rshd, VrixSafetyStatus *status);

/* ---- Parameters and compatibility ----------------------------------------------------- */

ZORV_SDK_EXPORT int rs_set_robot_recognition_param(RsHandle rshd, const RobotRecongnitionParam *param);
ZORV_SDK_EXPORT int rs_get_robot_recognition_param(RsHandle rshd, int unused, RobotRecongnitionParam *param);
ZORV_SDK_EXPORT int rs_set_robot_base_parameters(RsHandle rshd, const RobotBaseParameters *param);
ZORV_SDK_EXPORT int rs_get_robot_base_parameters(RsHandle rshd, RobotBaseParameters *param);
ZORV_SDK_EXPORT int rs_set_robot_joints_parameter(RsHandle rshd, const RobotJointsParameter *param);
ZORV_SDK_EXPORT int rs_get_robot_joints_parameter(RsHandle rshd, RobotJointsParameter *param);
ZORV_SDK_EXPORT int rs_get_robot_refresh_robot_arm_paramter(RsHandle rshd);
ZORV_SDK_EXPORT int rs_set_regulate_speed_param(RsHandle rshd, const RegulateSpeedModeParamConfig_t *param);
ZORV_SDK_EXPORT int rs_get_regulate_speed_param(RsHandle rshd, RegulateSpeedModeParamConfig_t *param);
ZORV_SDK_EXPORT int rs_enable_regulate_speed_mode(RsHandle rshd, bool enable);
ZORV_SDK_EXPORT int rs_get_force_control_mode_explore_force_param(RsHandle rshd, double *force, double *distance);
ZORV_SDK_EXPORT int rs_set_force_control_mode_explore_force_param(RsHandle rshd, double force, double distance);
ZORV_SDK_EXPORT int rs_enable_force_control_mode(RsHandle rshd, bool enable);
/* The six TCP force sensor values. */
ZORV_SDK_EXPORT int rs_get_realtime_force_data(RsHandle rshd, double *forces);
/* Waypoints of a pose file: on success at most capacity of them go into
 * wayPoints and their number into count. */
ZORV_SDK_EXPORT int rs_parse_file_as_roadpoint_collection(RsHandle rshd, const char *fileName, int poseType,
                                                          const double *referenceJointAngle,
                                                          const ToolInEndDesc *toolInEnd, wayPoint_S *wayPoints,
                                                          int capacity, int *count);
ZORV_SDK_EXPORT int rs_parse_roadpoint_file_and_cache_result(RsHandle rshd, const char *fileName,
                                                             const double *referenceJointAngle,
                                                             const ToolInEndDesc *toolInEnd, wayPoint_S *wayPoint);
ZORV_SDK_EXPORT int rs_move_cached_track(RsHandle rshd);

ZORV_RS_END

#undef ZORV_RS_BEGIN
#undef ZORV_RS_END

#endif /* ZORV_SDK_C_API_RS_C_H */
