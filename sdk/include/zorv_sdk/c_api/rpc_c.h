/* Plain-C access to the controller's RPC service and its interface classes
 * (C99).
 *
 * A program makes a client with rpc_create_client, connects and logs it in,
 * and takes interface pointers from it (rpc_getMath, rpc_getRobotInterface
 * and the robot_ functions). Every other function takes such a pointer
 * first and bears the name of the interface operation it calls; the
 * controller computes every operation, Math included.
 *
 * Conventions of every function here:
 * - Pointers are checked. A client pointer is valid from rpc_create_client to
 *   rpc_destroy_client. An interface pointer is borrowed from its client: the
 *   controller-wide ones (Math, SystemInfo, RuntimeMachine, RegisterControl,
 *   Socket, Serial) live as long as the client; a RobotInterface or
 *   AxisInterface, and the objects reached from a RobotInterface, until the
 *   client's next rpc_logout or rpc_login. A null, unknown or expired pointer
 *   makes the call fail without a request.
 * - Nothing is thrown. A failed call returns the failure's SDK error code
 *   (int results, negative: -1 not connected or a bad pointer, -2 not logged
 *   in, -4 busy, -6 time-out, -9 to -14 the controller refused or answered
 *   badly, ...), or 0, 0.0, false, a null pointer or a zeroed record, and the
 *   calling thread keeps the code for rpc_errorCode. A client from
 *   rpc_create_client starts in exception-free mode: a failed remote call then
 *   answers with the mock value of its result (0, true, six zeros, "str") as
 *   if it had succeeded, and only rpc_errorCode tells. Every interface
 *   operation clears the thread's code first, so rpc_errorCode right after it
 *   is 0 exactly when it succeeded.
 * - Arrays in are read with fixed counts: poses, joint vectors, frames and
 *   other 6-vectors 6 doubles; positions, rotation vectors, rpy, cog, com, aom
 *   and gravity 3; quaternions (w, x, y, z) 4; inertia 9. "rows" are poses of
 *   6 doubles one after the other, followed by their count. "flags" are 6
 *   bools. String lists are NULL-terminated; a null list is an empty one.
 * - Output pointers are checked: a null one, a buffer size of 0 or a
 *   negative count returns -1 without a request, and rpc_errorCode then
 *   gives -1.
 *   Every output array has a fixed count, stated beside its function, and
 *   nothing is ever written past it:
 *   - results of Math and RobotAlgorithm (6 doubles, or 3 or 4 where
 *     stated) receive the first values of the answer, with zeros where the
 *     controller sent fewer;
 *   - outputs of 6 doubles (poses and other 6-vectors) or 3 (gravity)
 *     receive the answer's values, with zeros where it holds fewer;
 *   - joint vectors receive one value per joint, at most ZORV_C_MAX_JOINTS:
 *     the caller's array holds that many.
 *   An answer with more values than the output holds fails with -14 and
 *   writes nothing. After a failed call in exception-free mode the output
 *   holds the mock at its own count: zeros (six for a joint vector).
 * - Texts out take the buffer and its size in bytes: the text and its NUL are
 *   written and 0 is returned; a text that does not fit is cut to size - 1
 *   bytes (still NUL-terminated) and the size it needs is returned.
 * - Name lists out: count is the number of name buffers, each of size bytes,
 *   that list[0], ..., list[count - 1] point to; the names go into them in
 *   order. The interface functions below then set the entry after the last
 *   name written to NULL, so their list holds count + 1 pointers, and return
 *   0, or, when names had to be left out or cut, the number of names the
 *   controller sent. rpc_getRobotNames and rpc_getAxisNames add no NULL.
 * - "rows" out (double **): the caller's table of row pointers ends at its
 *   NULL entry; row i receives result row i, one value per joint (at most
 *   ZORV_C_MAX_JOINTS: each row holds that many). More rows than the table
 *   holds, or a longer row, fail with -14 and write nothing; a failed call in
 *   exception-free mode writes no row.
 * - Memory handed out (getWorkObjectHold, getKinematicsParam,
 *   getKinematicsCompensate) is released with free().
 * - bool is one byte; enumerations cross as their int values. */
#ifndef ZORV_SDK_C_API_RPC_C_H
#define ZORV_SDK_C_API_RPC_C_H

#include <stdbool.h>
#include <stdint.h>

#include "zorv_sdk/c_api/robot_msg_c.h"
#include "zorv_sdk/global.h"

/* The most joints of a robot: an array for a joint vector, or a row of joint
 * values, holds this many values. */
#define ZORV_C_MAX_JOINTS 7

/* ---- Records ---------------------------------------------------------- */

typedef struct DynamicModelC
{
    double m[6];
    double d[6];
    double k[6];
} DynamicModelC;

typedef struct PayloadC
{
    double m;
    double cog[3];
    double aom[3];
    double inertia[6];
} PayloadC;

/* The four parts of a force-sensor calibration, in the controller's order. */
typedef struct TcpForceCalibrationC
{
    double force_offset[6];
    double com[3];
    double mass;
    double sensor_pose[6];
} TcpForceCalibrationC;

/* Rows theta, beta, d, a, alpha (or theta_comp ... alpha_comp). */
typedef struct KinematicsParamC
{
    double theta[6];
    double beta[6];
    double d[6];
    double a[6];
    double alpha[6];
} KinematicsParamC;

typedef struct CircleParametersC
{
    double pose_via[6];
    double pose_to[6];
    double a;
    double v;
    double blend_radius;
    double duration;
    double helix;
    double spiral;
    double direction;
    int loop_times;
} CircleParametersC;

typedef struct SpiralParametersC
{
    double frame[6];
    int plane;
    double angle;
    double spiral;
    double helix;
} SpiralParametersC;

typedef struct EnvelopingC
{
    int shape;          /* 1 Cube (6 ep_args), 2 Column (5), 3 Stl (none) */
    double ep_args[6];
    char stl_path[104]; /* NUL-terminated; read up to the end of the record */
} EnvelopingC;

typedef struct TrajConfigC
{
    const EnvelopingC *envelopings; /* only the first record is read */
    int move_axis;                  /* PayloadIdentifyMoveAxis value */
    double init_joint[7];
    double lower_joint_bound[7];
    double upper_joint_bound[7];
    double max_velocity;
    double max_acceleration;
} TrajConfigC;

typedef struct SafetyLimitsC
{
    float power;
    float momentum;
    float stop_time;
    float stop_distance;
    float reserved1; /* kept by the SDK, not sent */
    float reserved2;
    float tcp_speed;
    float elbow_speed;
    float tcp_force;
    float elbow_force;
    float qmin[7];
    float qmax[7];
    float qdmax[7];
    float joint_torque[7];
    float tool_orientation[3];
    float tool_deviation;
    float planes[8][4];
    int32_t restrict_elbow[8];
} SafetyLimitsC;

typedef struct SafetyParametersC
{
    uint32_t crc32;
    SafetyLimitsC params[2];
    struct
    {
        float plane[4];
        int32_t restrict_elbow;
    } trigger_planes[8];
    struct
    {
        float orig[6];
        float size[3];
        int32_t restrict_elbow;
    } cubic[10];
    float tools[3][4];
    float tool_inclination;
    float tool_azimuth;
    float safety_home[7];
    uint32_t safety_input_emergency_stop;
    uint32_t safety_input_safeguard_stop;
    uint32_t safety_input_safeguard_reset;
    uint32_t safety_input_auto_safeguard_stop;
    uint32_t safety_input_auto_safeguard_reset;
    uint32_t safety_input_three_position_switch;
    uint32_t safety_input_operational_mode;
    uint32_t safety_input_reduced_mode;
    uint32_t safety_input_handguide;
    uint32_t safety_output_safe_home;
    uint32_t safety_output_reduced_mode;
    uint32_t safety_output_not_reduced_mode;
    uint32_t safety_output_emergency_stop;
    uint32_t safety_output_robot_moving;
    uint32_t safety_output_robot_steady;
    uint32_t safety_output_robot_not_stopping;
    uint32_t safety_output_not_emergency_stop;
    uint32_t safety_output_safetyguard_stop;
    int32_t tp_3pe_for_handguide;
    int32_t allow_manual_high_speed;
} SafetyParametersC;

/* Written by getPlanContext and getAdvancePlanContext. */
typedef struct PlanContextC
{
    int tid;
    int lineno;
    char comment[100]; /* cut to 99 bytes */
} PlanContextC;

/* Log lines: level 0 "Critical" to 5 "BackTrace", the source file name and
 * line, the message (valid during the call). Events: 1 when the connection
 * was closed or lost. Both run on the thread whose call logs or notices. */
typedef void (*RpcLogHandlerC)(int level, const char *file, int line, const char *message);
typedef void (*RpcEventHandlerC)(int event);

/* ---- Handle types --------------------------------------------------------
 * Opaque in C. From C++ the functions are declared in
 * kovo::common_interface, beside the classes they serve. */
#ifdef __cplusplus
namespace kovo {
namespace zorv_sdk {
class RpcClient;
}  // namespace zorv_sdk
namespace common_interface {
class Math;
class SystemInfo;
class RuntimeMachine;
class RegisterControl;
class Socket;
class Serial;
class RobotInterface;
class AxisInterface;
class SyncMove;
class Trace;
class RobotConfig;
class MotionControl;
class ForceControl;
class IoControl;
class RobotAlgorithm;
class RobotManage;
class RobotState;
using zorv_sdk::RpcClient;
}  // namespace common_interface
}  // namespace kovo
#define ZORV_C_BEGIN               \
    namespace kovo {               \
    namespace common_interface { \
    extern "C" {
#define ZORV_C_END                 \
    }              \
    }              \
    }
#else
typedef struct RpcClient RpcClient;
typedef struct Math Math;
typedef struct SystemInfo SystemInfo;
typedef struct RuntimeMachine RuntimeMachine;
typedef struct RegisterControl RegisterControl;
typedef struct Socket Socket;
typedef struct Serial Serial;
typedef struct RobotInterface RobotInterface;
typedef struct AxisInterface AxisInterface;
typedef struct SyncMove SyncMove;
typedef struct Trace Trace;
typedef struct RobotConfig RobotConfig;
typedef struct MotionControl MotionControl;
typedef struct ForceControl ForceControl;
typedef struct IoControl IoControl;
typedef struct RobotAlgorithm RobotAlgorithm;
typedef struct RobotManage RobotManage;
typedef struct RobotState RobotState;
#define ZORV_C_BEGIN
#define ZORV_C_END
#endif

/* ---- Client and interface pointers ------------------------------------- */
ZORV_C_BEGIN

/* A new client in exception-free mode (the argument is not used); null when
 * it cannot be made. */
ZORV_SDK_EXPORT RpcClient *rpc_create_client(int mode);
/* Logs out, disconnects and frees the client; null is ignored. A call running
 * on it meanwhile on another thread ends first. */
ZORV_SDK_EXPORT void rpc_destroy_client(RpcClient *client);
/* ip: a numeric IPv4 address (an empty text with port 0: the local socket).
 * 0, or -8 connect failed, -6/-7 the version query failed, -15 the
 * controller's interface version differs, -99999 other failures. */
ZORV_SDK_EXPORT int rpc_connect(RpcClient *client, const char *ip, int port);
ZORV_SDK_EXPORT int rpc_disconnect(RpcClient *client);
ZORV_SDK_EXPORT bool rpc_hasConnected(RpcClient *client);
/* Logs in and learns the robot and axis names. */
ZORV_SDK_EXPORT int rpc_login(RpcClient *client, const char *user, const char *password);
/* Forgets the robots (their pointers expire); the connection stays. */
ZORV_SDK_EXPORT int rpc_logout(RpcClient *client);
ZORV_SDK_EXPORT bool rpc_hasLogined(RpcClient *client);
ZORV_SDK_EXPORT int rpc_setRequestTimeout(RpcClient *client, int timeout);
/* Replaces the log handler; null restores the default one (standard error). */
ZORV_SDK_EXPORT void rpc_setLogHandler(RpcClient *client, RpcLogHandlerC handler);
/* Replaces the event handler; null removes it. */
ZORV_SDK_EXPORT int rpc_setEventHandler(RpcClient *client, RpcEventHandlerC handler);
/* false: a failed remote call returns its error code instead of a mock value. */
ZORV_SDK_EXPORT int rpc_set_exception_free(RpcClient *client, bool enable);
/* The calling thread's last error code (0 until a call on it failed). */
ZORV_SDK_EXPORT int rpc_errorCode(RpcClient *client);
/* Asks the controller to shut down (when logged in). */
ZORV_SDK_EXPORT int rpc_shutdown(RpcClient *client);

ZORV_SDK_EXPORT Math *rpc_getMath(RpcClient *client);
ZORV_SDK_EXPORT SystemInfo *rpc_getSystemInfo(RpcClient *client);
ZORV_SDK_EXPORT RuntimeMachine *rpc_getRuntimeMachine(RpcClient *client);
ZORV_SDK_EXPORT RegisterControl *rpc_getRegisterControl(RpcClient *client);
ZORV_SDK_EXPORT Socket *rpc_getSocket(RpcClient *client);
ZORV_SDK_EXPORT Serial *rpc_getSerial(RpcClient *client);

/* The number of robot (axis) names learnt at login; the count buffers of
 * size bytes that names[0..count-1] point to receive the first count names in
 * order, cut to size - 1 bytes. No NULL entry is added. names null with count
 * 0 asks for the number alone (size is not read then); otherwise a null
 * names, a negative count or a size below 1 is refused (-1, also for
 * rpc_errorCode), as for every output. */
ZORV_SDK_EXPORT int rpc_getRobotNames(RpcClient *client, char **names, int count, int size);
ZORV_SDK_EXPORT int rpc_getAxisNames(RpcClient *client, char **names, int count, int size);
/* Null for a name the client does not know. */
ZORV_SDK_EXPORT RobotInterface *rpc_getRobotInterface(RpcClient *client, const char *name);
ZORV_SDK_EXPORT AxisInterface *rpc_getAxisInterface(RpcClient *client, const char *name);
/* The robot's, else the axis's of that name, else null. */
ZORV_SDK_EXPORT SyncMove *rpc_getSyncMove(RpcClient *client, const char *name);
ZORV_SDK_EXPORT Trace *rpc_getTrace(RpcClient *client, const char *name);

ZORV_SDK_EXPORT RobotConfig *robot_getRobotConfig(RobotInterface *robot);
ZORV_SDK_EXPORT MotionControl *robot_getMotionControl(RobotInterface *robot);
ZORV_SDK_EXPORT ForceControl *robot_getForceControl(RobotInterface *robot);
ZORV_SDK_EXPORT IoControl *robot_getIoControl(RobotInterface *robot);
ZORV_SDK_EXPORT SyncMove *robot_getSyncMove(RobotInterface *robot);
ZORV_SDK_EXPORT RobotAlgorithm *robot_getRobotAlgorithm(RobotInterface *robot);
ZORV_SDK_EXPORT RobotManage *robot_getRobotManage(RobotInterface *robot);
ZORV_SDK_EXPORT RobotState *robot_getRobotState(RobotInterface *robot);
ZORV_SDK_EXPORT Trace *robot_getTrace(RobotInterface *robot);

ZORV_C_END

/* ---- Interface operations ------------------------------------------------ */
ZORV_C_BEGIN

/* Math: results of 6 doubles (quaternionToRpy 3, rpyToQuaternion 4,
 * tcpOffsetIdentify 3) into result; 0, or the status of the answer. */
ZORV_SDK_EXPORT int poseAdd(Math *self, const double *p1, const double *p2, double *result);
ZORV_SDK_EXPORT int poseSub(Math *self, const double *p1, const double *p2, double *result);
ZORV_SDK_EXPORT int interpolatePose(Math *self, const double *p1, const double *p2, double alpha, double *result);
ZORV_SDK_EXPORT int poseTrans(Math *self, const double *pose_from, const double *pose_from_to, double *result);
ZORV_SDK_EXPORT int poseTransInv(Math *self, const double *pose_from, const double *pose_to_from, double *result);
ZORV_SDK_EXPORT int poseInverse(Math *self, const double *pose, double *result);
ZORV_SDK_EXPORT double poseDistance(Math *self, const double *p1, const double *p2);
ZORV_SDK_EXPORT double poseAngleDistance(Math *self, const double *p1, const double *p2);
ZORV_SDK_EXPORT bool poseEqual(Math *self, const double *p1, const double *p2, double eps);
/* F_b_a_old: 9 doubles; V_in_a: 3. */
ZORV_SDK_EXPORT int transferRefFrame(Math *self, const double *F_b_a_old, const double *V_in_a, int type, double *result);
ZORV_SDK_EXPORT int poseRotation(Math *self, const double *pose, const double *rotv, double *result);
ZORV_SDK_EXPORT int rpyToQuaternion(Math *self, const double *rpy, double *result);
ZORV_SDK_EXPORT int quaternionToRpy(Math *self, const double *quant, double *result);
ZORV_SDK_EXPORT int tcpOffsetIdentify(Math *self, const double *poses, int count, double *result);
ZORV_SDK_EXPORT int calibrateCoordinate(Math *self, const double *poses, int count, int type, double *result);
ZORV_SDK_EXPORT int calculateCircleFourthPoint(Math *self, const double *p1, const double *p2, const double *p3, int mode,
                                               double *result);
ZORV_SDK_EXPORT int forceTrans(Math *self, const double *pose_a_in_b, const double *force_in_a, double *result);
/* distances: 3 doubles. */
ZORV_SDK_EXPORT int getDeltaPoseBySensorDistance(Math *self, const double *distances, double position, double radius,
                                                 double track_scale, double *result);
ZORV_SDK_EXPORT int deltaPoseTrans(Math *self, const double *pose_a_in_b, const double *ft_in_a, double *result);
/* v_in_b: 3 doubles. */
ZORV_SDK_EXPORT int deltaPoseAdd(Math *self, const double *pose_a_in_b, const double *v_in_b, double *result);

/* Serial and Socket: the controller's int. */
ZORV_SDK_EXPORT int serialOpen(Serial *self, const char *device, int baud, float stop_bits, int even,
                               const char *serial_name);
ZORV_SDK_EXPORT int serialClose(Serial *self, const char *serial_name);
ZORV_SDK_EXPORT int serialReadByte(Serial *self, const char *variable, const char *serial_name);
ZORV_SDK_EXPORT int serialReadByteList(Serial *self, int number, const char *variable, const char *serial_name);
ZORV_SDK_EXPORT int serialReadString(Serial *self, const char *variable, const char *serial_name, const char *prefix,
                                     const char *suffix, bool interpret_escape);
/* str: its bytes without the closing NUL are sent. */
ZORV_SDK_EXPORT int serialSendAllString(Serial *self, bool is_check, const char *str, const char *serial_name);
ZORV_SDK_EXPORT int serialSendByte(Serial *self, char value, const char *serial_name);
ZORV_SDK_EXPORT int serialSendInt(Serial *self, int value, const char *serial_name);
ZORV_SDK_EXPORT int serialSendLine(Serial *self, const char *str, const char *serial_name);
ZORV_SDK_EXPORT int serialSendString(Serial *self, const char *str, const char *serial_name);

ZORV_SDK_EXPORT int socketOpen(Socket *self, const char *address, int port, const char *socket_name);
ZORV_SDK_EXPORT int socketClose(Socket *self, const char *socket_name);
ZORV_SDK_EXPORT int socketReadAllString(Socket *self, const char *variable, const char *socket_name);
ZORV_SDK_EXPORT int socketReadAsciiFloat(Socket *self, int number, const char *variable, const char *socket_name);
ZORV_SDK_EXPORT int socketReadBinaryInteger(Socket *self, int number, const char *variable, const char *socket_name);
ZORV_SDK_EXPORT int socketReadByteList(Socket *self, int number, const char *variable, const char *socket_name);
ZORV_SDK_EXPORT int socketReadString(Socket *self, const char *variable, const char *socket_name, const char *prefix,
                                     const char *suffix, bool interpret_escape);
ZORV_SDK_EXPORT int socketSendAllString(Socket *self, bool is_check, const char *str, const char *socket_name);
ZORV_SDK_EXPORT int socketSendByte(Socket *self, char value, const char *socket_name);
ZORV_SDK_EXPORT int socketSendInt(Socket *self, int value, const char *socket_name);
ZORV_SDK_EXPORT int socketSendLine(Socket *self, const char *str, const char *socket_name);
ZORV_SDK_EXPORT int socketSendString(Socket *self, const char *str, const char *socket_name);

/* SyncMove. taskset: NULL-terminated; equal names count once. */
ZORV_SDK_EXPORT int syncMoveOn(SyncMove *self, const char *syncident, const char **taskset);
ZORV_SDK_EXPORT int waitSyncTasks(SyncMove *self, const char *syncident, const char **taskset);
ZORV_SDK_EXPORT int syncMoveOff(SyncMove *self, const char *syncident);
ZORV_SDK_EXPORT bool syncMoveSegment(SyncMove *self, int id);
ZORV_SDK_EXPORT int syncMoveUndo(SyncMove *self);
ZORV_SDK_EXPORT int syncMoveSuspend(SyncMove *self);
ZORV_SDK_EXPORT int syncMoveResume(SyncMove *self);
ZORV_SDK_EXPORT bool isSyncMoveOn(SyncMove *self);

/* SystemInfo. */
ZORV_SDK_EXPORT int getControlSoftwareVersionCode(SystemInfo *self);
ZORV_SDK_EXPORT int getInterfaceVersionCode(SystemInfo *self);
ZORV_SDK_EXPORT uint64_t getControlSystemTime(SystemInfo *self);
ZORV_SDK_EXPORT int getControlSoftwareFullVersion(SystemInfo *self, char *buf, int size);
ZORV_SDK_EXPORT int getControlSoftwareBuildDate(SystemInfo *self, char *buf, int size);
ZORV_SDK_EXPORT int getControlSoftwareVersionHash(SystemInfo *self, char *buf, int size);

/* Trace. alarm1 calls Trace::alarm (alarm is a function of the C library);
 * args: NULL-terminated. */
ZORV_SDK_EXPORT int alarm1(Trace *self, int level, int code, const char **args);
ZORV_SDK_EXPORT int popup(Trace *self, int level, const char *title, const char *msg, int mode);
ZORV_SDK_EXPORT int textmsg(Trace *self, const char *msg);
ZORV_SDK_EXPORT int notify(Trace *self, const char *msg);
/* At most num messages into msgs[0..], in the controller's order (see
 * RobotMsgC for the arguments); 0, and nothing written for a null msgs. */
ZORV_SDK_EXPORT int peek(Trace *self, uint64_t num, uint64_t last_time, RobotMsgC *msgs);

/* ForceControl. type: TaskFrameType value. */
ZORV_SDK_EXPORT int fcEnable(ForceControl *self);
ZORV_SDK_EXPORT int fcDisable(ForceControl *self);
ZORV_SDK_EXPORT bool isFcEnabled(ForceControl *self);
ZORV_SDK_EXPORT int setTargetForce(ForceControl *self, const double *feature, const bool *compliance, const double *wrench,
                                   const double *limits, int type);
ZORV_SDK_EXPORT int setDynamicModel(ForceControl *self, const double *m, const double *d, const double *k);
ZORV_SDK_EXPORT DynamicModelC getDynamicModel(ForceControl *self);
ZORV_SDK_EXPORT int setDynamicModelContact(ForceControl *self, const double *env_stiff, const double *damp_scale,
                                           const double *stiff_scale);
ZORV_SDK_EXPORT int setCondForce(ForceControl *self, const double *min, const double *max, bool outside, double timeout);
ZORV_SDK_EXPORT int setCondOrient(ForceControl *self, const double *frame, double max_angle, double max_rot, bool outside,
                                  double timeout);
ZORV_SDK_EXPORT int setCondPlane(ForceControl *self, const double *plane, double timeout);
ZORV_SDK_EXPORT int setCondCylinder(ForceControl *self, const double *axis, double radius, bool outside, double timeout);
ZORV_SDK_EXPORT int setCondSphere(ForceControl *self, const double *center, double radius, bool outside, double timeout);
ZORV_SDK_EXPORT int setCondTcpSpeed(ForceControl *self, const double *min, const double *max, bool outside,
                                    double timeout);
ZORV_SDK_EXPORT int setCondDistance(ForceControl *self, double distance, double timeout);
ZORV_SDK_EXPORT int setCondAdvanced(ForceControl *self, const char *type, const double *args, double timeout);
ZORV_SDK_EXPORT int setCondActive(ForceControl *self);
ZORV_SDK_EXPORT bool isCondFullfiled(ForceControl *self);
ZORV_SDK_EXPORT int setSupvForce(ForceControl *self, const double *min, const double *max);
ZORV_SDK_EXPORT int setSupvOrient(ForceControl *self, const double *frame, double max_angle, double max_rot,
                                  bool outside);
ZORV_SDK_EXPORT int setSupvPosBox(ForceControl *self, const double *frame, const double *box);
ZORV_SDK_EXPORT int setSupvPosCylinder(ForceControl *self, const double *frame, const double *cylinder);
ZORV_SDK_EXPORT int setSupvPosSphere(ForceControl *self, const double *frame, const double *sphere);
ZORV_SDK_EXPORT int setSupvReoriSpeed(ForceControl *self, const double *speed_limit, bool outside, double timeout);
ZORV_SDK_EXPORT int setSupvTcpSpeed(ForceControl *self, const double *speed_limit, bool outside, double timeout);
ZORV_SDK_EXPORT int setLpFilter(ForceControl *self, const double *cutoff_freq);
ZORV_SDK_EXPORT int resetLpFilter(ForceControl *self);
ZORV_SDK_EXPORT int speedChangeEnable(ForceControl *self, double ref_force);
ZORV_SDK_EXPORT int speedChangeDisable(ForceControl *self);
ZORV_SDK_EXPORT int speedChangeTune(ForceControl *self, int speed_levels, double speed_ratio_min);
ZORV_SDK_EXPORT int setDamping(ForceControl *self, const double *damping, double ramp_time);
ZORV_SDK_EXPORT int resetDamping(ForceControl *self);
ZORV_SDK_EXPORT int softFloatEnable(ForceControl *self);
ZORV_SDK_EXPORT int softFloatDisable(ForceControl *self);
ZORV_SDK_EXPORT bool isSoftFloatEnabled(ForceControl *self);
ZORV_SDK_EXPORT int setSoftFloatParams(ForceControl *self, bool joint_space, const bool *select, const double *stiff_percent,
                                       const double *stiff_damp_ratio, const double *force_threshold,
                                       const double *force_limit);
ZORV_SDK_EXPORT int toolContact(ForceControl *self, const bool *direction);

/* IoControl. action: StandardInputAction value; runstate:
 * StandardOutputRunState value; the bit sets have bit i for point i. */
ZORV_SDK_EXPORT int getStandardDigitalInputNum(IoControl *self);
ZORV_SDK_EXPORT int getToolDigitalInputNum(IoControl *self);
ZORV_SDK_EXPORT int getConfigurableDigitalInputNum(IoControl *self);
ZORV_SDK_EXPORT int getStandardDigitalOutputNum(IoControl *self);
ZORV_SDK_EXPORT int getToolDigitalOutputNum(IoControl *self);
ZORV_SDK_EXPORT int getConfigurableDigitalOutputNum(IoControl *self);
ZORV_SDK_EXPORT int getStandardAnalogInputNum(IoControl *self);
ZORV_SDK_EXPORT int getToolAnalogInputNum(IoControl *self);
ZORV_SDK_EXPORT int getStandardAnalogOutputNum(IoControl *self);
ZORV_SDK_EXPORT int getToolAnalogOutputNum(IoControl *self);
ZORV_SDK_EXPORT int getStaticLinkInputNum(IoControl *self);
ZORV_SDK_EXPORT int getStaticLinkOutputNum(IoControl *self);
ZORV_SDK_EXPORT int setDigitalInputActionDefault(IoControl *self);
ZORV_SDK_EXPORT int setDigitalOutputRunstateDefault(IoControl *self);
ZORV_SDK_EXPORT int getToolVoltageOutputDomain(IoControl *self);
ZORV_SDK_EXPORT int getEncDecoderType(IoControl *self);
ZORV_SDK_EXPORT int getEncTickCount(IoControl *self);
ZORV_SDK_EXPORT uint32_t getStandardDigitalInputs(IoControl *self);
ZORV_SDK_EXPORT uint32_t getToolDigitalInputs(IoControl *self);
ZORV_SDK_EXPORT uint32_t getConfigurableDigitalInputs(IoControl *self);
ZORV_SDK_EXPORT uint32_t getStandardDigitalOutputs(IoControl *self);
ZORV_SDK_EXPORT uint32_t getToolDigitalOutputs(IoControl *self);
ZORV_SDK_EXPORT uint32_t getConfigurableDigitalOutputs(IoControl *self);
ZORV_SDK_EXPORT uint32_t getStaticLinkInputs(IoControl *self);
ZORV_SDK_EXPORT uint32_t getStaticLinkOutputs(IoControl *self);
ZORV_SDK_EXPORT bool hasEncoderSensor(IoControl *self);
ZORV_SDK_EXPORT bool getToolButtonStatus(IoControl *self);
ZORV_SDK_EXPORT bool isToolIoInput(IoControl *self, int index);
ZORV_SDK_EXPORT bool getStandardDigitalInput(IoControl *self, int index);
ZORV_SDK_EXPORT bool getToolDigitalInput(IoControl *self, int index);
ZORV_SDK_EXPORT bool getConfigurableDigitalInput(IoControl *self, int index);
ZORV_SDK_EXPORT bool getStandardDigitalOutput(IoControl *self, int index);
ZORV_SDK_EXPORT bool getToolDigitalOutput(IoControl *self, int index);
ZORV_SDK_EXPORT bool getConfigurableDigitalOutput(IoControl *self, int index);
ZORV_SDK_EXPORT double getStandardAnalogInput(IoControl *self, int index);
ZORV_SDK_EXPORT double getToolAnalogInput(IoControl *self, int index);
ZORV_SDK_EXPORT double getStandardAnalogOutput(IoControl *self, int index);
ZORV_SDK_EXPORT double getToolAnalogOutput(IoControl *self, int index);
ZORV_SDK_EXPORT int getStandardDigitalInputAction(IoControl *self, int index);
ZORV_SDK_EXPORT int getToolDigitalInputAction(IoControl *self, int index);
ZORV_SDK_EXPORT int getConfigurableDigitalInputAction(IoControl *self, int index);
ZORV_SDK_EXPORT int getStandardDigitalOutputRunstate(IoControl *self, int index);
ZORV_SDK_EXPORT int getToolDigitalOutputRunstate(IoControl *self, int index);
ZORV_SDK_EXPORT int getConfigurableDigitalOutputRunstate(IoControl *self, int index);
ZORV_SDK_EXPORT int getStandardAnalogOutputRunstate(IoControl *self, int index);
ZORV_SDK_EXPORT int getToolAnalogOutputRunstate(IoControl *self, int index);
ZORV_SDK_EXPORT int getStandardAnalogInputDomain(IoControl *self, int index);
ZORV_SDK_EXPORT int getToolAnalogInputDomain(IoControl *self, int index);
ZORV_SDK_EXPORT int getStandardAnalogOutputDomain(IoControl *self, int index);
ZORV_SDK_EXPORT int getToolAnalogOutputDomain(IoControl *self, int index);
ZORV_SDK_EXPORT int setToolVoltageOutputDomain(IoControl *self, int domain);
ZORV_SDK_EXPORT int setEncTickCount(IoControl *self, int tick);
ZORV_SDK_EXPORT int unwindEncDeltaTickCount(IoControl *self, int delta_count);
ZORV_SDK_EXPORT int setStandardDigitalInputAction(IoControl *self, int index, int action);
ZORV_SDK_EXPORT int setToolDigitalInputAction(IoControl *self, int index, int action);
ZORV_SDK_EXPORT int setConfigurableDigitalInputAction(IoControl *self, int index, int action);
ZORV_SDK_EXPORT int setStandardDigitalOutputRunstate(IoControl *self, int index, int runstate);
ZORV_SDK_EXPORT int setToolDigitalOutputRunstate(IoControl *self, int index, int runstate);
ZORV_SDK_EXPORT int setConfigurableDigitalOutputRunstate(IoControl *self, int index, int runstate);
ZORV_SDK_EXPORT int setStandardAnalogOutputRunstate(IoControl *self, int index, int runstate);
ZORV_SDK_EXPORT int setToolAnalogOutputRunstate(IoControl *self, int index, int runstate);
ZORV_SDK_EXPORT int setStandardAnalogInputDomain(IoControl *self, int index, int domain);
ZORV_SDK_EXPORT int setToolAnalogInputDomain(IoControl *self, int index, int domain);
ZORV_SDK_EXPORT int setStandardAnalogOutputDomain(IoControl *self, int index, int domain);
ZORV_SDK_EXPORT int setToolAnalogOutputDomain(IoControl *self, int index, int domain);
ZORV_SDK_EXPORT int setEncDecoderType(IoControl *self, int type, int range_id);
ZORV_SDK_EXPORT int setToolIoInput(IoControl *self, int index, bool input);
ZORV_SDK_EXPORT int setStandardDigitalOutput(IoControl *self, int index, bool value);
ZORV_SDK_EXPORT int setToolDigitalOutput(IoControl *self, int index, bool value);
ZORV_SDK_EXPORT int setConfigurableDigitalOutput(IoControl *self, int index, bool value);
ZORV_SDK_EXPORT int setStandardDigitalOutputPulse(IoControl *self, int index, bool value, double duration);
ZORV_SDK_EXPORT int setToolDigitalOutputPulse(IoControl *self, int index, bool value, double duration);
ZORV_SDK_EXPORT int setConfigurableDigitalOutputPulse(IoControl *self, int index, bool value, double duration);
ZORV_SDK_EXPORT int setStandardAnalogOutput(IoControl *self, int index, double value);
ZORV_SDK_EXPORT int setToolAnalogOutput(IoControl *self, int index, double value);

/* MotionControl. */
ZORV_SDK_EXPORT int pathOffsetEnable(MotionControl *self);
ZORV_SDK_EXPORT int pathOffsetDisable(MotionControl *self);
ZORV_SDK_EXPORT int jointOffsetEnable(MotionControl *self);
ZORV_SDK_EXPORT int jointOffsetDisable(MotionControl *self);
ZORV_SDK_EXPORT int getTrajectoryQueueSize(MotionControl *self);
ZORV_SDK_EXPORT int getQueueSize(MotionControl *self);
ZORV_SDK_EXPORT int getExecId(MotionControl *self);
ZORV_SDK_EXPORT int getServoModeSelect(MotionControl *self);
ZORV_SDK_EXPORT int weaveEnd(MotionControl *self);
ZORV_SDK_EXPORT int startMove(MotionControl *self);
ZORV_SDK_EXPORT int clearPath(MotionControl *self);
ZORV_SDK_EXPORT int restoPath(MotionControl *self);
ZORV_SDK_EXPORT int getLookAheadSize(MotionControl *self);
ZORV_SDK_EXPORT double getEqradius(MotionControl *self);
ZORV_SDK_EXPORT double getSpeedFraction(MotionControl *self);
ZORV_SDK_EXPORT double getProgress(MotionControl *self);
ZORV_SDK_EXPORT bool isSpeedFractionCritical(MotionControl *self);
ZORV_SDK_EXPORT bool isBlending(MotionControl *self);
ZORV_SDK_EXPORT bool isServoModeEnabled(MotionControl *self);
ZORV_SDK_EXPORT int setEqradius(MotionControl *self, double eqradius);
ZORV_SDK_EXPORT int setSpeedFraction(MotionControl *self, double fraction);
ZORV_SDK_EXPORT int stopJoint(MotionControl *self, double acc);
ZORV_SDK_EXPORT int resumeStopJoint(MotionControl *self, double acc);
ZORV_SDK_EXPORT int setFuturePointSamplePeriod(MotionControl *self, double sample_time);
ZORV_SDK_EXPORT int stopLine(MotionControl *self, double acc, double acc_rot);
ZORV_SDK_EXPORT int resumeStopLine(MotionControl *self, double acc, double acc_rot);
ZORV_SDK_EXPORT int pathOffsetLimits(MotionControl *self, double v, double a);
ZORV_SDK_EXPORT int setServoModeSelect(MotionControl *self, int mode);
ZORV_SDK_EXPORT int setCirclePathMode(MotionControl *self, int mode);
ZORV_SDK_EXPORT int pathOffsetCoordinate(MotionControl *self, int ref_coord);
ZORV_SDK_EXPORT int setLookAheadSize(MotionControl *self, int size);
ZORV_SDK_EXPORT int getConveyorTrackNextItem(MotionControl *self, int encoder_id);
ZORV_SDK_EXPORT int conveyorTrackClearItems(MotionControl *self, int encoder_id);
ZORV_SDK_EXPORT double getDuration(MotionControl *self, int id);
ZORV_SDK_EXPORT double getMotionLeftTime(MotionControl *self, int id);
ZORV_SDK_EXPORT bool isConveyorTrackSync(MotionControl *self, int encoder_id);
ZORV_SDK_EXPORT bool isConveyorTrackExceed(MotionControl *self, int encoder_id);
ZORV_SDK_EXPORT bool hasItemOnConveyorToTrack(MotionControl *self, int encoder_id);
ZORV_SDK_EXPORT bool conveyorTrackSwitch(MotionControl *self, int encoder_id);
ZORV_SDK_EXPORT int speedFractionCritical(MotionControl *self, bool enable);
ZORV_SDK_EXPORT int setServoMode(MotionControl *self, bool enable);
ZORV_SDK_EXPORT int storePath(MotionControl *self, bool keep_sync);
ZORV_SDK_EXPORT int stopMove(MotionControl *self, bool quick, bool all_tasks);
ZORV_SDK_EXPORT int conveyorTrackStop(MotionControl *self, int encoder_id, double a);
ZORV_SDK_EXPORT int setConveyorTrackEncoder(MotionControl *self, int encoder_id, int tick_per_meter);
ZORV_SDK_EXPORT int setConveyorTrackLimit(MotionControl *self, int encoder_id, double limit);
ZORV_SDK_EXPORT int setConveyorTrackStartWindow(MotionControl *self, int encoder_id, double window_min,
                                                double window_max);
ZORV_SDK_EXPORT int setConveyorTrackSensorOffset(MotionControl *self, int encoder_id, double offset);
ZORV_SDK_EXPORT int setConveyorTrackSyncSeparation(MotionControl *self, int encoder_id, double distance, double time);
ZORV_SDK_EXPORT int setConveyorTrackCompensate(MotionControl *self, int encoder_id, double comp);
ZORV_SDK_EXPORT int pathOffsetSet(MotionControl *self, const double *offset, int type);
ZORV_SDK_EXPORT int jointOffsetSet(MotionControl *self, const double *offset, int type);
ZORV_SDK_EXPORT int setWorkObjectHold(MotionControl *self, const char *module_name, const double *mounting_pose);
/* The name of the held work object, in a new allocation (free() it). */
ZORV_SDK_EXPORT char *getWorkObjectHold(MotionControl *self);
/* q: one value per joint, at most ZORV_C_MAX_JOINTS. */
ZORV_SDK_EXPORT int getPauseJointPositions(MotionControl *self, double *q);
ZORV_SDK_EXPORT int servoJoint(MotionControl *self, const double *q, double a, double v, double t, double lookahead_time,
                               double gain);
ZORV_SDK_EXPORT int servoCartesian(MotionControl *self, const double *pose, double a, double v, double t,
                                   double lookahead_time, double gain);
ZORV_SDK_EXPORT int servoJointWithAxes(MotionControl *self, const double *q, const double *extq, double a, double v,
                                       double t, double lookahead_time, double gain);
ZORV_SDK_EXPORT int servoCartesianWithAxes(MotionControl *self, const double *pose, const double *extq, double a,
                                           double v, double t, double lookahead_time, double gain);
ZORV_SDK_EXPORT int trackJoint(MotionControl *self, const double *q, double t, double smooth_scale, double delay_sacle);
ZORV_SDK_EXPORT int trackCartesian(MotionControl *self, const double *pose, double t, double smooth_scale,
                                   double delay_sacle);
ZORV_SDK_EXPORT int followJoint(MotionControl *self, const double *q);
ZORV_SDK_EXPORT int followLine(MotionControl *self, const double *pose);
ZORV_SDK_EXPORT int speedJoint(MotionControl *self, const double *qd, double a, double t);
ZORV_SDK_EXPORT int resumeSpeedJoint(MotionControl *self, const double *qd, double a, double t);
ZORV_SDK_EXPORT int speedLine(MotionControl *self, const double *xd, double a, double t);
ZORV_SDK_EXPORT int resumeSpeedLine(MotionControl *self, const double *xd, double a, double t);
ZORV_SDK_EXPORT int moveSpline(MotionControl *self, const double *q, double a, double v, double duration);
ZORV_SDK_EXPORT int moveJoint(MotionControl *self, const double *q, double a, double v, double blend_radius,
                              double duration);
ZORV_SDK_EXPORT int resumeMoveJoint(MotionControl *self, const double *q, double a, double v, double duration);
ZORV_SDK_EXPORT int moveLine(MotionControl *self, const double *pose, double a, double v, double blend_radius,
                             double duration);
ZORV_SDK_EXPORT int moveProcess(MotionControl *self, const double *pose, double a, double v, double blend_radius);
ZORV_SDK_EXPORT int resumeMoveLine(MotionControl *self, const double *pose, double a, double v, double duration);
ZORV_SDK_EXPORT int moveCircle(MotionControl *self, const double *via_pose, const double *end_pose, double a, double v,
                               double blend_radius, double duration);
ZORV_SDK_EXPORT int moveCircle2(MotionControl *self, const CircleParametersC *param);
ZORV_SDK_EXPORT int moveSpiral(MotionControl *self, const SpiralParametersC *param, double blend_radius, double v,
                               double a, double t);
ZORV_SDK_EXPORT int pathBufferAlloc(MotionControl *self, const char *name, int type, int size);
ZORV_SDK_EXPORT int pathBufferAppend(MotionControl *self, const char *name, const double *waypoints, int count);
/* a, v: 6 doubles each. */
ZORV_SDK_EXPORT int pathBufferEval(MotionControl *self, const char *name, const double *a, const double *v, double t);
ZORV_SDK_EXPORT bool pathBufferValid(MotionControl *self, const char *name);
ZORV_SDK_EXPORT int pathBufferFree(MotionControl *self, const char *name);
ZORV_SDK_EXPORT int movePathBuffer(MotionControl *self, const char *name);
/* list: count buffers and the closing NULL. */
ZORV_SDK_EXPORT int pathBufferList(MotionControl *self, char **list, int count, int size);
ZORV_SDK_EXPORT int moveIntersection(MotionControl *self, const double *poses, int count, double a, double v,
                                     double main_pipe_radius, double sub_pipe_radius, double normal_distance,
                                     double normal_alpha);
ZORV_SDK_EXPORT int weaveStart(MotionControl *self, const char *params);
/* rows: a NULL-terminated table of rows of ZORV_C_MAX_JOINTS doubles. */
ZORV_SDK_EXPORT int getFuturePathPointsJoint(MotionControl *self, double **rows);
ZORV_SDK_EXPORT int conveyorTrackCircle(MotionControl *self, int encoder_id, const double *center, bool rotate_tool);
ZORV_SDK_EXPORT int conveyorTrackLine(MotionControl *self, int encoder_id, const double *direction);
ZORV_SDK_EXPORT int conveyorTrackCreatItem(MotionControl *self, int encoder_id, int item_id, const double *offset);

/* RobotAlgorithm. The (result, status) operations return the status.
 * result: 6 doubles. solutions, points: a NULL-terminated table of rows of
 * ZORV_C_MAX_JOINTS doubles. */
ZORV_SDK_EXPORT int payloadCalculateFinished(RobotAlgorithm *self);
ZORV_SDK_EXPORT int payloadIdentifyTrajGenFinished(RobotAlgorithm *self);
ZORV_SDK_EXPORT int payloadIdentify(RobotAlgorithm *self, const char *data_no_payload, const char *data_with_payload);
ZORV_SDK_EXPORT int payloadIdentify1(RobotAlgorithm *self, const char *file_name);
ZORV_SDK_EXPORT TcpForceCalibrationC calibrateTcpForceSensor(RobotAlgorithm *self, const double *forces, int forces_count,
                                                             const double *poses, int poses_count);
/* The fifth part of the answer has no field. */
ZORV_SDK_EXPORT TcpForceCalibrationC calibrateTcpForceSensor2(RobotAlgorithm *self, const double *forces,
                                                              int forces_count, const double *poses, int poses_count);
ZORV_SDK_EXPORT PayloadC getPayloadIdentifyResult(RobotAlgorithm *self);
ZORV_SDK_EXPORT int generatePayloadIdentifyTraj(RobotAlgorithm *self, const char *name, const TrajConfigC *traj);
ZORV_SDK_EXPORT bool frictionModelIdentify(RobotAlgorithm *self, const double *q, int q_count, const double *qd,
                                           int qd_count, const double *qdd, int qdd_count, const double *temp,
                                           int temp_count);
ZORV_SDK_EXPORT int calibWorkpieceCoordinatePara(RobotAlgorithm *self, const double *q, int count, int type,
                                                 double *result);
ZORV_SDK_EXPORT int forwardDynamics(RobotAlgorithm *self, const double *q, const double *torqs, double *result);
ZORV_SDK_EXPORT int forwardDynamics1(RobotAlgorithm *self, const double *q, const double *torqs,
                                     const double *tcp_offset, double *result);
ZORV_SDK_EXPORT int forwardKinematics(RobotAlgorithm *self, const double *q, double *result);
ZORV_SDK_EXPORT int forwardKinematics1(RobotAlgorithm *self, const double *q, const double *tcp_offset, double *result);
ZORV_SDK_EXPORT int forwardToolKinematics(RobotAlgorithm *self, const double *q, double *result);
ZORV_SDK_EXPORT int inverseKinematics(RobotAlgorithm *self, const double *qnear, const double *pose, double *result);
ZORV_SDK_EXPORT int inverseKinematics1(RobotAlgorithm *self, const double *qnear, const double *pose,
                                       const double *tcp_offset, double *result);
ZORV_SDK_EXPORT int inverseToolKinematics(RobotAlgorithm *self, const double *qnear, const double *pose, double *result);
ZORV_SDK_EXPORT int inverseKinematicsAll(RobotAlgorithm *self, const double *pose, double **solutions);
ZORV_SDK_EXPORT int inverseKinematicsAll1(RobotAlgorithm *self, const double *pose, const double *tcp_offset,
                                          double **solutions);
ZORV_SDK_EXPORT int inverseToolKinematicsAll(RobotAlgorithm *self, const double *pose, double **solutions);
ZORV_SDK_EXPORT int pathMovej(RobotAlgorithm *self, const double *q1, double r1, const double *q2, double r2, double d,
                              double **points);
ZORV_SDK_EXPORT int pathBlend3Points(RobotAlgorithm *self, int type, const double *q_start, const double *q_via,
                                     const double *q_to, double r, double d, double **points);
/* The first six values of the Jacobian. */
ZORV_SDK_EXPORT int calcJacobian(RobotAlgorithm *self, const double *q, bool base_or_end, double *result);

/* RobotConfig. */
ZORV_SDK_EXPORT int getDof(RobotConfig *self);
ZORV_SDK_EXPORT int getCollisionLevel(RobotConfig *self);
ZORV_SDK_EXPORT int getCollisionStopType(RobotConfig *self);
ZORV_SDK_EXPORT int setRobotZero(RobotConfig *self);
ZORV_SDK_EXPORT int getSafeguardStopSource(RobotConfig *self);
ZORV_SDK_EXPORT double getCycletime(RobotConfig *self);
ZORV_SDK_EXPORT double getDefaultToolAcc(RobotConfig *self);
ZORV_SDK_EXPORT double getDefaultToolSpeed(RobotConfig *self);
ZORV_SDK_EXPORT double getDefaultJointAcc(RobotConfig *self);
ZORV_SDK_EXPORT double getDefaultJointSpeed(RobotConfig *self);
ZORV_SDK_EXPORT double getLimitTcpMaxSpeed(RobotConfig *self);
ZORV_SDK_EXPORT bool hasTcpForceSensor(RobotConfig *self);
ZORV_SDK_EXPORT bool hasBaseForceSensor(RobotConfig *self);
ZORV_SDK_EXPORT uint32_t getSafetyParametersCheckSum(RobotConfig *self);
/* SafeguedStopType value. */
ZORV_SDK_EXPORT int getSafeguardStopType(RobotConfig *self);
ZORV_SDK_EXPORT int setCollisionLevel(RobotConfig *self, int level);
ZORV_SDK_EXPORT int setCollisionStopType(RobotConfig *self, int type);
ZORV_SDK_EXPORT double getSlowDownFraction(RobotConfig *self, int level);
ZORV_SDK_EXPORT int setSlowDownFraction(RobotConfig *self, int level, double fraction);
ZORV_SDK_EXPORT int selectTcpForceSensor(RobotConfig *self, const char *name);
ZORV_SDK_EXPORT int selectBaseForceSensor(RobotConfig *self, const char *name);
ZORV_SDK_EXPORT int setPersistentParameters(RobotConfig *self, const char *param);
ZORV_SDK_EXPORT int setHardwareCustomParameters(RobotConfig *self, const char *param);
ZORV_SDK_EXPORT int firmwareUpdate(RobotConfig *self, const char *fw);
ZORV_SDK_EXPORT int setMountingPose(RobotConfig *self, const double *pose);
ZORV_SDK_EXPORT int setHomePosition(RobotConfig *self, const double *positions);
ZORV_SDK_EXPORT int setFreedriveDamp(RobotConfig *self, const double *damp);
ZORV_SDK_EXPORT int setTcpForceOffset(RobotConfig *self, const double *force_offset);
ZORV_SDK_EXPORT int setBaseForceOffset(RobotConfig *self, const double *force_offset);
ZORV_SDK_EXPORT int setTcpOffset(RobotConfig *self, const double *offset);
ZORV_SDK_EXPORT int setTcpForceSensorPose(RobotConfig *self, const double *sensor_pose);
ZORV_SDK_EXPORT bool toolSpaceInRange(RobotConfig *self, const double *pose);
/* out: 6 doubles. */
ZORV_SDK_EXPORT int getMountingPose(RobotConfig *self, double *out);
ZORV_SDK_EXPORT int getFreedriveDamp(RobotConfig *self, double *out);
ZORV_SDK_EXPORT int getTcpForceOffset(RobotConfig *self, double *out);
ZORV_SDK_EXPORT int getBaseForceOffset(RobotConfig *self, double *out);
ZORV_SDK_EXPORT int getTcpOffset(RobotConfig *self, double *out);
ZORV_SDK_EXPORT int getTcpForceSensorPose(RobotConfig *self, double *out);
ZORV_SDK_EXPORT int getTcpMaxSpeeds(RobotConfig *self, double *out);
ZORV_SDK_EXPORT int getTcpMaxAccelerations(RobotConfig *self, double *out);
/* out: 3 doubles. */
ZORV_SDK_EXPORT int getGravity(RobotConfig *self, double *out);
/* out: one value per joint, at most ZORV_C_MAX_JOINTS. */
ZORV_SDK_EXPORT int getHomePosition(RobotConfig *self, double *out);
ZORV_SDK_EXPORT int getJointMaxPositions(RobotConfig *self, double *out);
ZORV_SDK_EXPORT int getJointMinPositions(RobotConfig *self, double *out);
ZORV_SDK_EXPORT int getJointMaxSpeeds(RobotConfig *self, double *out);
ZORV_SDK_EXPORT int getJointMaxAccelerations(RobotConfig *self, double *out);
ZORV_SDK_EXPORT int getLimitJointMaxPositions(RobotConfig *self, double *out);
ZORV_SDK_EXPORT int getLimitJointMinPositions(RobotConfig *self, double *out);
ZORV_SDK_EXPORT int getLimitJointMaxSpeeds(RobotConfig *self, double *out);
ZORV_SDK_EXPORT int getLimitJointMaxAccelerations(RobotConfig *self, double *out);
/* Texts. */
ZORV_SDK_EXPORT int getName(RobotConfig *self, char *buf, int size);
ZORV_SDK_EXPORT int getRobotType(RobotConfig *self, char *buf, int size);
ZORV_SDK_EXPORT int getRobotSubType(RobotConfig *self, char *buf, int size);
ZORV_SDK_EXPORT int getControlBoxType(RobotConfig *self, char *buf, int size);
ZORV_SDK_EXPORT int getHardwareCustomParameters(RobotConfig *self, const char *param, char *buf, int size);
/* list: count buffers and the closing NULL. */
ZORV_SDK_EXPORT int getTcpForceSensorNames(RobotConfig *self, char **list, int count, int size);
ZORV_SDK_EXPORT int getBaseForceSensorNames(RobotConfig *self, char **list, int count, int size);
/* gravity, cog, aom, com: 3 doubles; inertia, inertial: 9. */
ZORV_SDK_EXPORT int setGravity(RobotConfig *self, const double *gravity);
ZORV_SDK_EXPORT int setPayload(RobotConfig *self, double m, const double *cog, const double *aom, const double *inertia);
ZORV_SDK_EXPORT PayloadC getPayload(RobotConfig *self);
ZORV_SDK_EXPORT int setToolInertial(RobotConfig *self, double m, const double *com, const double *inertial);
/* The progress number of the controller's answer. */
ZORV_SDK_EXPORT double getFirmwareUpdateProcess(RobotConfig *self);
/* A new record (free() it); null when the call failed or the controller's
 * map held another key or a row of another length than six. */
ZORV_SDK_EXPORT KinematicsParamC *getKinematicsParam(RobotConfig *self, bool real);
ZORV_SDK_EXPORT KinematicsParamC *getKinematicsCompensate(RobotConfig *self, double ref_temperature);
ZORV_SDK_EXPORT int confirmSafetyParameters(RobotConfig *self, const SafetyParametersC *parameters);
ZORV_SDK_EXPORT uint32_t calcSafetyParametersCheckSum(RobotConfig *self, const SafetyParametersC *parameters);

/* RobotManage. mode: OperationalModeType value. freeAxes: 6 ints, or null
 * for none. */
ZORV_SDK_EXPORT int poweron(RobotManage *self);
ZORV_SDK_EXPORT int startup(RobotManage *self);
ZORV_SDK_EXPORT int poweroff(RobotManage *self);
ZORV_SDK_EXPORT int exitHandguideMode(RobotManage *self);
ZORV_SDK_EXPORT int getHandguideStatus(RobotManage *self);
ZORV_SDK_EXPORT int getHandguideTrigger(RobotManage *self);
ZORV_SDK_EXPORT int setUnlockProtectiveStop(RobotManage *self);
ZORV_SDK_EXPORT int stopRecord(RobotManage *self);
ZORV_SDK_EXPORT int restartInterfaceBoard(RobotManage *self);
ZORV_SDK_EXPORT bool isHandguideEnabled(RobotManage *self);
ZORV_SDK_EXPORT bool isSimulationEnabled(RobotManage *self);
ZORV_SDK_EXPORT bool isFreedriveEnabled(RobotManage *self);
ZORV_SDK_EXPORT bool isBackdriveEnabled(RobotManage *self);
ZORV_SDK_EXPORT bool isLinkModeEnabled(RobotManage *self);
ZORV_SDK_EXPORT int getOperationalMode(RobotManage *self);
ZORV_SDK_EXPORT int getRobotControlMode(RobotManage *self);
ZORV_SDK_EXPORT int backdrive(RobotManage *self, bool enable);
ZORV_SDK_EXPORT int freedrive(RobotManage *self, bool enable);
ZORV_SDK_EXPORT int setSim(RobotManage *self, bool enable);
ZORV_SDK_EXPORT int setLinkModeEnable(RobotManage *self, bool enable);
ZORV_SDK_EXPORT int pauseRecord(RobotManage *self, bool pause);
ZORV_SDK_EXPORT int setOperationalMode(RobotManage *self, int mode);
ZORV_SDK_EXPORT int startRecord(RobotManage *self, const char *file_name);
ZORV_SDK_EXPORT int handguideMode(RobotManage *self, const int *freeAxes, const double *feature);

/* RobotState. */
ZORV_SDK_EXPORT int getRobotModeType(RobotState *self);
ZORV_SDK_EXPORT int getSafetyModeType(RobotState *self);
ZORV_SDK_EXPORT bool isPowerOn(RobotState *self);
ZORV_SDK_EXPORT bool isSteady(RobotState *self);
ZORV_SDK_EXPORT bool isCollisionOccurred(RobotState *self);
ZORV_SDK_EXPORT bool isWithinSafetyLimits(RobotState *self);
ZORV_SDK_EXPORT int getMasterBoardFirmwareVersion(RobotState *self);
ZORV_SDK_EXPORT int getMasterBoardHardwareVersion(RobotState *self);
ZORV_SDK_EXPORT int getSlaveBoardFirmwareVersion(RobotState *self);
ZORV_SDK_EXPORT int getSlaveBoardHardwareVersion(RobotState *self);
ZORV_SDK_EXPORT int getToolFirmwareVersion(RobotState *self);
ZORV_SDK_EXPORT int getToolHardwareVersion(RobotState *self);
ZORV_SDK_EXPORT int getToolCommMode(RobotState *self);
ZORV_SDK_EXPORT int getPedestalFirmwareVersion(RobotState *self);
ZORV_SDK_EXPORT int getPedestalHardwareVersion(RobotState *self);
ZORV_SDK_EXPORT int getSlowDownLevel(RobotState *self);
ZORV_SDK_EXPORT double getControlBoxTemperature(RobotState *self);
ZORV_SDK_EXPORT double getControlBoxHumidity(RobotState *self);
ZORV_SDK_EXPORT double getMainVoltage(RobotState *self);
ZORV_SDK_EXPORT double getMainCurrent(RobotState *self);
ZORV_SDK_EXPORT double getRobotVoltage(RobotState *self);
ZORV_SDK_EXPORT double getRobotCurrent(RobotState *self);
/* out: 6 doubles. */
ZORV_SDK_EXPORT int getTcpPose(RobotState *self, double *out);
ZORV_SDK_EXPORT int getActualTcpOffset(RobotState *self, double *out);
ZORV_SDK_EXPORT int getTargetTcpPose(RobotState *self, double *out);
ZORV_SDK_EXPORT int getToolPose(RobotState *self, double *out);
ZORV_SDK_EXPORT int getTcpSpeed(RobotState *self, double *out);
ZORV_SDK_EXPORT int getTcpForce(RobotState *self, double *out);
ZORV_SDK_EXPORT int getElbowPosistion(RobotState *self, double *out);
ZORV_SDK_EXPORT int getElbowVelocity(RobotState *self, double *out);
ZORV_SDK_EXPORT int getBaseForce(RobotState *self, double *out);
ZORV_SDK_EXPORT int getTcpTargetPose(RobotState *self, double *out);
ZORV_SDK_EXPORT int getTcpTargetSpeed(RobotState *self, double *out);
ZORV_SDK_EXPORT int getTcpTargetForce(RobotState *self, double *out);
ZORV_SDK_EXPORT int getBaseForceSensor(RobotState *self, double *out);
ZORV_SDK_EXPORT int getTcpForceSensors(RobotState *self, double *out);
/* out, q: one value per joint, at most ZORV_C_MAX_JOINTS. */
ZORV_SDK_EXPORT int getJointPositions(RobotState *self, double *out);
ZORV_SDK_EXPORT int getJointSpeeds(RobotState *self, double *out);
ZORV_SDK_EXPORT int getJointAccelerations(RobotState *self, double *out);
ZORV_SDK_EXPORT int getJointTorqueSensors(RobotState *self, double *out);
ZORV_SDK_EXPORT int getJointContactTorques(RobotState *self, double *out);
ZORV_SDK_EXPORT int getJointCurrents(RobotState *self, double *out);
ZORV_SDK_EXPORT int getJointVoltages(RobotState *self, double *out);
ZORV_SDK_EXPORT int getJointTemperatures(RobotState *self, double *out);
ZORV_SDK_EXPORT int getJointTargetPositions(RobotState *self, double *out);
ZORV_SDK_EXPORT int getJointTargetSpeeds(RobotState *self, double *out);
ZORV_SDK_EXPORT int getJointTargetAccelerations(RobotState *self, double *out);
ZORV_SDK_EXPORT int getJointTargetTorques(RobotState *self, double *out);
ZORV_SDK_EXPORT int getJointTargetCurrents(RobotState *self, double *out);
ZORV_SDK_EXPORT int getJointPositionsHistory(RobotState *self, int steps, double *q);
/* One int per joint, at most ZORV_C_MAX_JOINTS (JointStateType,
 * JointServoModeType values). */
ZORV_SDK_EXPORT int getJointFirmwareVersions(RobotState *self, int *versions);
ZORV_SDK_EXPORT int getJointHardwareVersions(RobotState *self, int *versions);
ZORV_SDK_EXPORT int getJointState(RobotState *self, int *states);
ZORV_SDK_EXPORT int getJointServoMode(RobotState *self, int *modes);
ZORV_SDK_EXPORT int getMasterBoardUniqueId(RobotState *self, char *buf, int size);
ZORV_SDK_EXPORT int getSlaveBoardUniqueId(RobotState *self, char *buf, int size);
ZORV_SDK_EXPORT int getToolUniqueId(RobotState *self, char *buf, int size);
ZORV_SDK_EXPORT int getPedestalUniqueId(RobotState *self, char *buf, int size);
/* list: count buffers and the closing NULL. */
ZORV_SDK_EXPORT int getJointUniqueIds(RobotState *self, char **list, int count, int size);

/* RegisterControl. */
ZORV_SDK_EXPORT bool getBoolInput(RegisterControl *self, uint32_t address);
ZORV_SDK_EXPORT int setBoolInput(RegisterControl *self, uint32_t address, bool value);
ZORV_SDK_EXPORT int getInt32Input(RegisterControl *self, uint32_t address);
ZORV_SDK_EXPORT int setInt32Input(RegisterControl *self, uint32_t address, int value);
ZORV_SDK_EXPORT float getFloatInput(RegisterControl *self, uint32_t address);
ZORV_SDK_EXPORT int setFloatInput(RegisterControl *self, uint32_t address, float value);
ZORV_SDK_EXPORT double getDoubleInput(RegisterControl *self, uint32_t address);
ZORV_SDK_EXPORT int setDoubleInput(RegisterControl *self, uint32_t address, double value);
ZORV_SDK_EXPORT bool getBoolOutput(RegisterControl *self, uint32_t address);
ZORV_SDK_EXPORT int setBoolOutput(RegisterControl *self, uint32_t address, bool value);
ZORV_SDK_EXPORT int getInt32Output(RegisterControl *self, uint32_t address);
ZORV_SDK_EXPORT int setInt32Output(RegisterControl *self, uint32_t address, int value);
ZORV_SDK_EXPORT float getFloatOutput(RegisterControl *self, uint32_t address);
ZORV_SDK_EXPORT int setFloatOutput(RegisterControl *self, uint32_t address, float value);
ZORV_SDK_EXPORT double getDoubleOutput(RegisterControl *self, uint32_t address);
ZORV_SDK_EXPORT int setDoubleOutput(RegisterControl *self, uint32_t address, double value);
ZORV_SDK_EXPORT int16_t getInt16Register(RegisterControl *self, uint32_t address);
ZORV_SDK_EXPORT int setInt16Register(RegisterControl *self, uint32_t address, int16_t value);
ZORV_SDK_EXPORT bool variableUpdated(RegisterControl *self, const char *key, uint64_t since);
ZORV_SDK_EXPORT bool hasNamedVariable(RegisterControl *self, const char *key);
ZORV_SDK_EXPORT int getNamedVariableType(RegisterControl *self, const char *key, char *out, int size);
ZORV_SDK_EXPORT bool getBool(RegisterControl *self, const char *key, bool default_value);
ZORV_SDK_EXPORT int getInt32(RegisterControl *self, const char *key, int default_value);
ZORV_SDK_EXPORT float getFloat(RegisterControl *self, const char *key, float default_value);
ZORV_SDK_EXPORT double getDouble(RegisterControl *self, const char *key, double default_value);
ZORV_SDK_EXPORT int getString(RegisterControl *self, const char *key, const char *default_value, char *out, int size);
/* The first len bytes of default_value are the default. At most size bytes
 * of the value go to out (no NUL added); returns the value's length in
 * bytes, or -1 for a null out. */
ZORV_SDK_EXPORT int getVecChar(RegisterControl *self, const char *key, const char *default_value, char *out, int len,
                               int size);
ZORV_SDK_EXPORT int setBool(RegisterControl *self, const char *key, bool value);
ZORV_SDK_EXPORT int setInt32(RegisterControl *self, const char *key, int value);
ZORV_SDK_EXPORT int setFloat(RegisterControl *self, const char *key, float value);
ZORV_SDK_EXPORT int setDouble(RegisterControl *self, const char *key, double value);
ZORV_SDK_EXPORT int setString(RegisterControl *self, const char *key, const char *value);
/* The first len bytes of value. */
ZORV_SDK_EXPORT int setVecChar(RegisterControl *self, const char *key, const char *value, int len);
ZORV_SDK_EXPORT int clearNamedVariable(RegisterControl *self, const char *key);
ZORV_SDK_EXPORT int setWatchDog(RegisterControl *self, const char *key, double timeout, int action);
ZORV_SDK_EXPORT int getWatchDogAction(RegisterControl *self, const char *key);
ZORV_SDK_EXPORT int getWatchDogTimeout(RegisterControl *self, const char *key);
ZORV_SDK_EXPORT int modbusAddSignal(RegisterControl *self, const char *device_info, int slave_number, int signal_address,
                                    int signal_type, const char *signal_name, bool sequential_mode);
ZORV_SDK_EXPORT int modbusDeleteSignal(RegisterControl *self, const char *signal_name);
ZORV_SDK_EXPORT int modbusDeleteAllSignals(RegisterControl *self);
ZORV_SDK_EXPORT int modbusGetSignalStatus(RegisterControl *self, const char *signal_name);
ZORV_SDK_EXPORT int modbusGetSignalIndex(RegisterControl *self, const char *signal_name);
ZORV_SDK_EXPORT int modbusGetSignalError(RegisterControl *self, const char *signal_name);
/* At most count values into out; returns how many the controller sent, or
 * -1 for a null out. */
ZORV_SDK_EXPORT int modbusGetSignalTypes(RegisterControl *self, int *out, int count);
ZORV_SDK_EXPORT int modbusGetSignalValues(RegisterControl *self, int *out, int count);
ZORV_SDK_EXPORT int modbusGetSignalErrors(RegisterControl *self, int *out, int count);
ZORV_SDK_EXPORT int modbusSetDigitalInputAction(RegisterControl *self, const char *robot_name, const char *signal_name,
                                                int action);
ZORV_SDK_EXPORT int modbusSetOutputRunstate(RegisterControl *self, const char *robot_name, const char *signal_name,
                                            int runstate);
ZORV_SDK_EXPORT int modbusSetOutputSignal(RegisterControl *self, const char *signal_name, uint16_t value);
ZORV_SDK_EXPORT int modbusSetOutputSignalPulse(RegisterControl *self, const char *signal_name, uint16_t value,
                                               double duration);
ZORV_SDK_EXPORT int modbusSetSignalUpdateFrequency(RegisterControl *self, const char *signal_name,
                                                   int update_frequency);
ZORV_SDK_EXPORT int getModbusDeviceStatus(RegisterControl *self, const char *device_name);
/* The first len bytes of data. */
ZORV_SDK_EXPORT int modbusSendCustomCommand(RegisterControl *self, const char *IP, int slave_number, int function_code,
                                            const uint8_t *data, int len);
/* Not supported through C: they read nothing, call nothing and return 6. */
ZORV_SDK_EXPORT int getVecInt32(RegisterControl *self, const char *key, const int *default_value, int *out);
ZORV_SDK_EXPORT int getVecFloat(RegisterControl *self, const char *key, const float *default_value, float *out);
ZORV_SDK_EXPORT int getVecDouble(RegisterControl *self, const char *key, const double *default_value, double *out);
ZORV_SDK_EXPORT int setVecInt32(RegisterControl *self, const char *key, const int *value);
ZORV_SDK_EXPORT int setVecFloat(RegisterControl *self, const char *key, const float *value);
ZORV_SDK_EXPORT int setVecDouble(RegisterControl *self, const char *key, const double *value);
ZORV_SDK_EXPORT int modbusGetSignalNames(RegisterControl *self, char **names);

/* RuntimeMachine. abort1 calls RuntimeMachine::abort; pause1 calls
 * RuntimeMachine::pause (abort and pause are functions of the C library).
 * getStatus, getRuntimeState: RuntimeState value. */
ZORV_SDK_EXPORT int newTask(RuntimeMachine *self, bool daemon);
ZORV_SDK_EXPORT int deleteTask(RuntimeMachine *self, int tid);
ZORV_SDK_EXPORT int detachTask(RuntimeMachine *self, int tid);
ZORV_SDK_EXPORT bool isTaskAlive(RuntimeMachine *self, int tid);
ZORV_SDK_EXPORT int switchTask(RuntimeMachine *self, int tid);
ZORV_SDK_EXPORT int nop(RuntimeMachine *self);
ZORV_SDK_EXPORT int setLabel(RuntimeMachine *self, int tid, const char *lineno);
ZORV_SDK_EXPORT int setPlanContext(RuntimeMachine *self, int tid, int lineno, const char *comment);
ZORV_SDK_EXPORT int gotoLine(RuntimeMachine *self, int lineno);
ZORV_SDK_EXPORT int getAdvancePtr(RuntimeMachine *self, int tid);
ZORV_SDK_EXPORT int getMainPtr(RuntimeMachine *self, int tid);
ZORV_SDK_EXPORT int getInterpPtr(RuntimeMachine *self, int tid);
ZORV_SDK_EXPORT int loadProgram(RuntimeMachine *self, const char *program);
ZORV_SDK_EXPORT int runProgram(RuntimeMachine *self);
ZORV_SDK_EXPORT int start(RuntimeMachine *self);
ZORV_SDK_EXPORT int stop(RuntimeMachine *self);
ZORV_SDK_EXPORT int pause1(RuntimeMachine *self);
ZORV_SDK_EXPORT int step(RuntimeMachine *self);
ZORV_SDK_EXPORT int resume(RuntimeMachine *self);
ZORV_SDK_EXPORT int abort1(RuntimeMachine *self);
ZORV_SDK_EXPORT int setResumeWait(RuntimeMachine *self, bool wait);
ZORV_SDK_EXPORT int getStatus(RuntimeMachine *self);
ZORV_SDK_EXPORT int getRuntimeState(RuntimeMachine *self);
ZORV_SDK_EXPORT int setBreakPoint(RuntimeMachine *self, int lineno);
ZORV_SDK_EXPORT int removeBreakPoint(RuntimeMachine *self, int lineno);
ZORV_SDK_EXPORT int clearBreakPoints(RuntimeMachine *self);
ZORV_SDK_EXPORT int timerStart(RuntimeMachine *self, const char *name);
ZORV_SDK_EXPORT int timerStop(RuntimeMachine *self, const char *name);
ZORV_SDK_EXPORT int timerReset(RuntimeMachine *self, const char *name);
ZORV_SDK_EXPORT int timerDelete(RuntimeMachine *self, const char *name);
ZORV_SDK_EXPORT double getTimer(RuntimeMachine *self, const char *name);
ZORV_SDK_EXPORT int triggBegin(RuntimeMachine *self, double distance, double delay);
ZORV_SDK_EXPORT int triggInterrupt(RuntimeMachine *self, double distance, double delay);
ZORV_SDK_EXPORT int triggEnd(RuntimeMachine *self);
ZORV_SDK_EXPORT int getPlanContext(RuntimeMachine *self, int tid, PlanContextC *out);
ZORV_SDK_EXPORT int getAdvancePlanContext(RuntimeMachine *self, int tid, PlanContextC *out);
/* 200 bytes: the command name in 0..99, its status in 100..199, each cut to
 * 99 bytes and NUL-terminated. */
ZORV_SDK_EXPORT int getExecutionStatus(RuntimeMachine *self, char *out);
/* 204 bytes: as getExecutionStatus, then the int of the answer at byte 200. */
ZORV_SDK_EXPORT int getExecutionStatus1(RuntimeMachine *self, char *out);
/* At most count values; returns how many the controller sent, or -1. */
ZORV_SDK_EXPORT int getTriggInterrupts(RuntimeMachine *self, int *out, int count);

ZORV_C_END

#undef ZORV_C_BEGIN
#undef ZORV_C_END

#endif /* ZORV_SDK_C_API_RPC_C_H */
