#pragma once

// Records, enumerations and result codes of the legacy flat robot interface
// (ServiceInterface). The records are plain aggregates that C callers pass
// by address: their layouts are fixed and checked below. Lengths are in
// metres, angles in radians, unless a field says otherwise.

#include <cstddef>
#include <cstdint>
#include <string>

namespace zorv_robot_namespace {

// ---- Result codes -----------------------------------------------------------

/// Results of the legacy operations; ServiceInterface::getErrDescByCode gives
/// the text of each.
enum RobotErrorCode : int {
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
    ResultContinueError = 11028,
};

/// Results without a text.
/// An operation or track type that is kept only for compatibility.
constexpr int kResultUnsupported = 30000;
/// Inverse kinematics failed while applying a relative offset.
constexpr int kResultOffsetIkFailed = 21104;
/// A track does not start at the robot's position.
constexpr int kResultTrackStartMismatch = 21007;

// ---- Enumerations (plain ints) ---------------------------------------------
// Every enumeration is fixed to int: callers (the C layer among them) pass
// any int, and a value outside the listed ones must stay a defined value for
// the operations to answer it.

/// Legacy robot type codes, named after the controller's robot type names
/// ("-" written as "_").
enum RobotType : int {
    robot_zorv_k6 = 0,
    robot_zorv_k8 = 1,
    robot_zorv_k21 = 2,
    robot_K4R = 3,
    robot_zorv_k4 = 4,
    robot_K6R = 5,
    robot_zorv_k6M = 6,
    robot_K21R = 7,
    robot_zorv_k27 = 8,
    robot_zorv_k31 = 9,
    robot_zorv_k31WG = 10,
    robot_zorv_V4 = 11,
    robot_zorv_V7 = 12,
    robot_zorv_P23D = 20,
    robot_zorv_k23 = 21,
    robot_K29 = 22,
    robot_zorv_W7 = 23,
    robot_zorv_k6_UOW = 24,
    robot_zorv_k31M_2011 = 25,
    robot_zorv_k21_JN12 = 26,
    robot_zorv_k31_DXM = 27,
    robot_zorv_kR21 = 50,
    robot_zorv_kR31 = 51,
    robot_zorv_kR8 = 52,
    robot_zorv_k36 = 53,
    robot_zorv_k38 = 54,
    robot_zorv_k46 = 55,
    robot_zorv_k21_YH = 56,
    robot_zorv_kR36 = 57,
    robot_zorv_k21M = 58,
    robot_zorv_kR31M_32 = 59,
    robot_zorv_kR31_W1 = 60,
    robot_zorv_kR36_21 = 61,
    robot_K4_P = 62,
    robot_zorv_k6P_45 = 63,
    robot_K8_P = 64,
    robot_K21_P = 65,
    robot_K23_P = 66,
    robot_K27_P = 67,
    robot_KR8_P = 68,
    robot_zorv_k6QZ = 501,
    robot_zorv_k8_41 = 502,
    robot_K6E_14 = 503,
    robot_K31_2611 = 901,
    robot_K31_2761_E = 902,
};

/// Level of a line handed to the log print callback.
enum LOG_LEVEL : int {
    LOG_LEVEL_INFO = 0,
    LOG_LEVEL_DEBUG = 1,
    LOG_LEVEL_WARNING = 2,
    LOG_LEVEL_ERROR = 3,
    LOG_LEVEL_CRITICAL = 4,
};

/// Kind of an input or output point.
enum RobotIoType : int {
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
    RobotToolAO = 11,  ///< accepted, never produced
};

/// Tool supply voltage.
enum ToolPowerType : int {
    TOOL_POWER_0V = 0,
    TOOL_POWER_12V = 1,
    TOOL_POWER_24V = 2,
};

/// Direction of a tool digital point: 0 input, any other value output.
enum ToolIOType : int {
    TOOL_IO_IN = 0,
    TOOL_IO_OUT = 1,
};

/// The four tool digital points.
enum ToolDigitalIOAddr : int {
    TOOL_DIGITAL_IO_0 = 0,
    TOOL_DIGITAL_IO_1 = 1,
    TOOL_DIGITAL_IO_2 = 2,
    TOOL_DIGITAL_IO_3 = 3,
};

/// Level of a tool output: 0 drives it on, any other value off.
enum IO_STATUS : int {
    IO_STATUS_ON = 0,
    IO_STATUS_OFF = 1,
};

/// Board firmware update command; accepted and ignored.
enum update_board_firmware_cmd : int {
    UPDATE_BOARD_FIRMWARE_DEFAULT = 0,
};

/// Track kinds of ServiceInterface::robotServiceTrackMove.
enum move_track : int {
    TRACK_LINES = 3,         ///< one straight line to each global waypoint in turn
    TRACK_JOINT_SPLINE = 10, ///< joint-space spline through the global waypoints
    TRACK_ARC = 11,          ///< arc from the first waypoint through the second to the third
    TRACK_CIRCLE = 12,       ///< full circles through the three waypoints
};

/// Jog of ServiceInterface::robotServiceTeachStart.
enum teach_mode : int {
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
    TEACH_ROT_Z = 12,
};

/// Control of the controller's runtime program.
enum RobotMoveControlCommand : int {
    RobotMoveStop = 0,
    RobotMovePause = 1,
    RobotMoveContinue = 2,
};

/// Legacy robot control commands; the values with an effect.
enum RobotControlCommand : int {
    RobotReleaseBrake = 0,
    RobotBrakeAndStop = 1,
    ForceControlDisable = 4,
    ForceControlEnable = 5,
    FreedriveEnable = 21,
    FreedriveDisable = 22,
    RobotPowerOff = 36,
    CollisionStopTypeTwo = 40,
    CollisionStopTypeZero = 41,
};

/// Robot state reported by the start-up.
enum ROBOT_SERVICE_STATE : int {
    ROBOT_SERVICE_IDLE = 0,
    ROBOT_SERVICE_BOOTING = 1,
    ROBOT_SERVICE_RUNNING = 2,
    ROBOT_SERVICE_POWER_OFF = 4,
    ROBOT_SERVICE_NO_CONTROLLER = 7,
};

/// 0 simulation, 1 the real robot.
enum RobotWorkMode : int {
    RobotModeSimulator = 0,
    RobotModeReal = 1,
};

/// 1 stops on a collision with stop type 2, any other value with stop type 1.
enum CollisionMode : int {
    CollisionModeStopType1 = 0,
    CollisionModeStopType2 = 1,
};

/// State of the controller's runtime program.
enum RobotState : int {
    RobotStopped = 0,
    RobotRunning = 1,
    RobotPaused = 2,
};

/// Taken by the compatibility operations only; no value has a meaning.
enum MoveModeType : int {
    MoveModeNone = 0,
};

/// Taken by the compatibility operations only; no value has a meaning.
enum Robot_Dyn_identify_traj : int {
    RobotDynIdentifyTrajNone = 0,
};

/// Accepted by the tool calibration and not read.
enum ToolKinematicsOriCalibrateMathod : int {
    ToolKinematicsOriCalibrateDefault = 0,
};

/// Taken by the compatibility operations only.
enum POSITION_ORIENTATION_TYPE : int {
    POSITION_ORIENTATION_DEFAULT = 0,
};

// ---- Records ----------------------------------------------------------------

struct Pos
{
    double x;
    double y;
    double z;
};

/// Unit quaternion, scalar part first.
struct Ori
{
    double w;
    double x;
    double y;
    double z;
};

/// Radians; the rotation is Rz(yaw)*Ry(pitch)*Rx(roll).
struct Rpy
{
    double roll;
    double pitch;
    double yaw;
};

/// A robot pose with the joint angles that reach it.
struct wayPoint_S
{
    Pos position;           ///< flange position in the base frame
    Ori orientation;        ///< flange orientation in the base frame
    double jointAngles[6];  ///< joint 1 first
    unsigned char tail[8];  ///< never read or written by the SDK
};

/// A tool frame in the flange frame.
struct ToolInEndDesc
{
    Pos position;
    Ori orientation;
};

/// Payload inertia, six values.
struct ToolInertia
{
    double inertia[6];
};

struct ToolDynamicsParam
{
    double payloadCentreX;  ///< centre of gravity in the flange frame
    double payloadCentreY;
    double payloadCentreZ;
    double payloadMass;     ///< kilograms
    ToolInertia toolInertia;
};

/// A coordinate system given by three taught robot positions.
struct CoordCalibrateByJointAngleAndTool
{
    /// 0 base, 1 end (relative to the current end pose), 2 user frame from the
    /// three joint-angle sets.
    int coordinateType;
    /// How the three taught points define the axes, 0 to 8.
    int calibrationMethod;
    /// Three joint-angle sets; the flange positions they reach are the points.
    double jointAngleSets[3][6];
    /// Tool used when the points were taught.
    ToolInEndDesc tool;
};

/// Offset of relative moves.
struct MoveRelative
{
    bool enabled;
    float positionOffset[3];  ///< metres
    Ori orientationOffset;
};

/// One limit per joint (rad/s or rad/s^2).
struct JointVelcAccParam
{
    double values[6];
};

#pragma pack(push, 1)
/// State of one joint; arrays of it have no gaps (34 bytes per joint).
struct JointStatus
{
    int32_t current;         ///< mA
    int32_t speed;           ///< degrees per second
    float position;          ///< radians
    float voltage;
    float temperature;
    int32_t targetCurrent;   ///< mA
    float targetSpeed;       ///< degrees per second
    float targetPosition;    ///< radians
    int16_t errorCode;
};

/// Per-joint data; the unnamed bytes are never written.
struct JointCommonData
{
    int16_t current;
    int16_t temperature;
    int16_t servoMode;
    unsigned char reserved1[4];
    int32_t targetCurrent;
    int32_t targetSpeed;
    int32_t targetPosition;
    unsigned char reserved2[2];
    int16_t maxSpeed;
    int16_t maxAcceleration;
    int32_t minPosition;
    int32_t maxPosition;
    unsigned char reserved3[24];
};

/// Diagnosis of the robot; only the named fields are written.
struct RobotDiagnosis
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
};
#pragma pack(pop)

/// A robot event. The callback receives it for the duration of the call only.
struct RobotEventInfo
{
    int eventType;
    int eventCode;
    std::string eventContent;
};

/// Kinematics parameters, one value per joint in each group.
struct RobotDhPara
{
    double reserved[6];  ///< never written by the SDK
    double alpha[6];
    double a[6];
    double d[6];
    double theta[6];
};

/// One input or output of the control box or the tool.
struct RobotIoDesc
{
    char ioId[32];
    int ioType;  ///< RobotIoType
    char ioName[32];
    int ioAddress;
    double ioValue;
};

struct RobotSafetyConfig
{
    uint16_t jointSpeedLimits[6];
    uint32_t tcpSpeedLimit;
    uint32_t tcpForceLimit;
    uint32_t momentumLimit;
    uint32_t powerLimit;
    unsigned char reserved;
    unsigned char operationalMode;  ///< 0, 1 or 2
};

/// A move profile for the profile overloads of the joint and line moves.
struct MoveProfile_t
{
    double jointMaxAcc[6];
    double jointMaxVelc[6];
    double endMaxLineAcc;
    double endMaxLineVelc;
    MoveRelative relativeMove;  ///< its enabled flag is not read
    CoordCalibrateByJointAngleAndTool userCoord;
    double blendRadius;
    ToolInEndDesc toolInEnd;
};

struct PositionAndQuaternion
{
    Pos position;
    Ori orientation;
};

struct JointParam
{
    double jointAngles[6];
};

struct ForceSensorData
{
    double values[6];
};

/// Range of motion of the six joints.
struct JointRangeOfMotion
{
    bool enable;
    struct Range
    {
        double minValue;
        double maxValue;
    } range[6];
};

/// Input/output configuration of the control box.
struct PACKED
{
    unsigned char ioMode;  ///< 0 PNP, 1 NPN
    unsigned char reserved[7];
    int64_t digitalInputCount;
    int64_t digitalOutputCount;
    int64_t analogInputCount;
    int64_t analogOutputCount;
};

/// Versions of one board, as decimal texts.
struct RobotBoardVersion
{
    char hardwareVersion[8];
    char firmwareVersion[16];
};

/// Device information of the robot.
struct RobotDevInfo
{
    unsigned char infoType;
    char reserved[32];
    char numberText[16];
    RobotBoardVersion jointVersions[6];
    RobotBoardVersion toolVersion;
};

/// Never filled by the SDK.
struct RobotGravityComponent
{
    double values[3];
};

// Records that the SDK only stores and returns whole.
struct RobotRecongnitionParam
{
    unsigned char data[258];
};

struct SeamTracking
{
    double data[36];
};

struct RobotBaseParameters
{
    double data[142];
};

struct RegulateSpeedModeParamConfig_t
{
    double reserved1[2];
    double speedReference;  ///< the one value the SDK reads
    double reserved2[11];
};

struct RobotJointsParameter
{
    double data[21];
};

// Records of operations that the SDK keeps for compatibility only; it never
// reads or writes them.
struct VrixSafetyStatus
{
    int values[8];
};

struct WeaveMove
{
    double values[8];
};

struct AdmittancePatam_t
{
    double values[6];
};

struct RobotJointOffset
{
    double values[6];
};

// ---- Layout checks ----------------------------------------------------------

static_assert(sizeof(Pos) == 24, "Pos layout");
static_assert(sizeof(Ori) == 32, "Ori layout");
static_assert(sizeof(Rpy) == 24, "Rpy layout");
static_assert(sizeof(wayPoint_S) == 112 && offsetof(wayPoint_S, orientation) == 24 &&
                  offsetof(wayPoint_S, jointAngles) == 56,
              "wayPoint_S layout");
static_assert(sizeof(ToolInEndDesc) == 56, "ToolInEndDesc layout");
static_assert(sizeof(ToolInertia) == 48, "ToolInertia layout");
static_assert(sizeof(ToolDynamicsParam) == 80 && offsetof(ToolDynamicsParam, toolInertia) == 32,
              "ToolDynamicsParam layout");
static_assert(sizeof(CoordCalibrateByJointAngleAndTool) == 208 &&
                  offsetof(CoordCalibrateByJointAngleAndTool, jointAngleSets) == 8 &&
                  offsetof(CoordCalibrateByJointAngleAndTool, tool) == 152,
              "CoordCalibrateByJointAngleAndTool layout");
static_assert(sizeof(MoveRelative) == 48 && offsetof(MoveRelative, positionOffset) == 4 &&
                  offsetof(MoveRelative, orientationOffset) == 16,
              "MoveRelative layout");
static_assert(sizeof(JointVelcAccParam) == 48, "JointVelcAccParam layout");
static_assert(sizeof(JointStatus) == 34 && offsetof(JointStatus, position) == 8 &&
                  offsetof(JointStatus, targetCurrent) == 20 && offsetof(JointStatus, errorCode) == 32,
              "JointStatus layout");
static_assert(sizeof(JointCommonData) == 60 && offsetof(JointCommonData, targetCurrent) == 10 &&
                  offsetof(JointCommonData, maxSpeed) == 24 && offsetof(JointCommonData, minPosition) == 28 &&
                  offsetof(JointCommonData, maxPosition) == 32,
              "JointCommonData layout");
static_assert(offsetof(RobotDiagnosis, robotCurrent) == 1 && offsetof(RobotDiagnosis, robotVoltage) == 5 &&
                  offsetof(RobotDiagnosis, armPowered) == 9 && offsetof(RobotDiagnosis, controlBoxTemperature) == 10 &&
                  offsetof(RobotDiagnosis, robotEmergencyStop) == 13 &&
                  offsetof(RobotDiagnosis, systemEmergencyStop) == 14 &&
                  offsetof(RobotDiagnosis, freeDriveEnabled) == 16 && offsetof(RobotDiagnosis, brakeReleased) == 17,
              "RobotDiagnosis layout");
static_assert(sizeof(RobotDhPara) == 240 && offsetof(RobotDhPara, alpha) == 48, "RobotDhPara layout");
static_assert(sizeof(RobotIoDesc) == 80 && offsetof(RobotIoDesc, ioType) == 32 && offsetof(RobotIoDesc, ioName) == 36 &&
                  offsetof(RobotIoDesc, ioAddress) == 68 && offsetof(RobotIoDesc, ioValue) == 72,
              "RobotIoDesc layout");
static_assert(offsetof(RobotSafetyConfig, tcpSpeedLimit) == 12 && offsetof(RobotSafetyConfig, powerLimit) == 24 &&
                  offsetof(RobotSafetyConfig, operationalMode) == 29,
              "RobotSafetyConfig layout");
static_assert(sizeof(MoveProfile_t) == 432 && offsetof(MoveProfile_t, endMaxLineAcc) == 96 &&
                  offsetof(MoveProfile_t, relativeMove) == 112 && offsetof(MoveProfile_t, userCoord) == 160 &&
                  offsetof(MoveProfile_t, blendRadius) == 368 && offsetof(MoveProfile_t, toolInEnd) == 376,
              "MoveProfile_t layout");
static_assert(sizeof(PositionAndQuaternion) == 56, "PositionAndQuaternion layout");
static_assert(sizeof(JointParam) == 48, "JointParam layout");
static_assert(sizeof(ForceSensorData) == 48, "ForceSensorData layout");
static_assert(sizeof(JointRangeOfMotion) == 104 && offsetof(JointRangeOfMotion, range) == 8,
              "JointRangeOfMotion layout");
static_assert(sizeof(PACKED) == 40 && offsetof(PACKED, digitalInputCount) == 8 &&
                  offsetof(PACKED, analogOutputCount) == 32,
              "PACKED layout");
static_assert(sizeof(RobotDevInfo) == 217 && offsetof(RobotDevInfo, numberText) == 33 &&
                  offsetof(RobotDevInfo, jointVersions) == 49 && offsetof(RobotDevInfo, toolVersion) == 193,
              "RobotDevInfo layout");
static_assert(sizeof(RobotRecongnitionParam) == 258, "RobotRecongnitionParam size");
static_assert(sizeof(SeamTracking) == 288, "SeamTracking size");
static_assert(sizeof(RobotBaseParameters) == 1136, "RobotBaseParameters size");
static_assert(sizeof(RegulateSpeedModeParamConfig_t) == 112 &&
                  offsetof(RegulateSpeedModeParamConfig_t, speedReference) == 16,
              "RegulateSpeedModeParamConfig_t layout");
static_assert(sizeof(RobotJointsParameter) == 168, "RobotJointsParameter size");

}  // namespace zorv_robot_namespace
