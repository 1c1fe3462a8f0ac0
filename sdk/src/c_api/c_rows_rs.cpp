// rs_ functions that hand their arguments to one legacy operation, one row
// each. The argument machinery and the plain shapes come from
// c_rows_begin.h; the shapes for legacy records and outputs are below.
//
//   ZORV_RS(result, c_name, operation, (shape, name), ...)
//   ZORV_RS_FIX(result, c_name, operation(fixed arguments))
//
// define the exported C function c_name taking the context handle and the C
// parameters of each shape; it calls operation on the context's interface
// and returns through `result` (rs_context.h: Same, Zero, NonZero, True).
//
// Shapes besides those of c_rows_begin.h:
//   rec(T)      const T *, the record (null: 1002)
//   out(T)      T *, the record written (null: 1002)
//   outd outb outi   double *, bool *, int * written (null: 1002)
//   eout(E)     int * written as the enumeration E (null: 1002)
//   arr arrout  const double *, double *, handed on as they are
//   cstr        const char *, handed on as it is
//   u8          uint8_t

#include "c_api/rs_context.h"

#include "c_api/c_rows_begin.h"

// Exported here: the rows stand outside the namespace where rs_c.h declares
// the functions.
#define ZORV_RS(R, cname, op, ...)                                                                             \
    extern "C" ZORV_SDK_EXPORT int cname(::zorv_robot_namespace::RsHandle rshd ZORV_C_EACH_(PARAM, __VA_ARGS__))              \
    {                                                                                                          \
        return ::kovo::c_api::rs::call<::kovo::c_api::rs::R>(rshd, [&](::kovo::c_api::rs::Context &c) {       \
            return c.service().op(ZORV_C_NOFIRST_(~ ZORV_C_EACH_(ARG, __VA_ARGS__)));                          \
        });                                                                                                    \
    }

// Serves the rows whose operation takes constants. The text given as expression is pasted behind
// c.service(), so rs_move_pause becomes
// c.service().rootServiceRobotMoveControl(::zorv_robot_namespace::RobotMovePause). The exported
// function has no parameter but the handle and the lambda captures nothing, so the fixed arguments
// must be constants with names that resolve at global scope. R stays a choice of the row:
// rs_project_stop and rs_set_client_status_stop both call robotServiceSetRobotVrixStop(1), the
// first through NonZero, the second through Same.
#define ZORV_RS_FIX(R, cname, expression)                                                                        \
    extern "C" ZORV_SDK_EXPORT int cname(::zorv_robot_namespace::RsHandle rshd)                                                  \
    {                                                                                                            \
        return ::kovo::c_api::rs::call<::kovo::c_api::rs::R>(                                                   \
            rshd, [](::kovo::c_api::rs::Context &c) { return c.service().expression; });                         \
    }

// Gives back its argument without the parentheses around it. Shapes that carry a type, such as
// rec(T), use up their own parentheses for T, so the parameter name arrives in a second pair.
// Their expansion ends in this macro's bare name, which the preprocessor then joins with that
// pair: ZORV_C_IN_rec(Pos)(pos) becomes const ::zorv_robot_namespace::Pos *ZORV_RS_NAME_(pos), and
// that ends in *pos.
#define ZORV_RS_NAME_(n) n
// Turns a caller's pointer into a reference to what it points at. The expansion lands in the
// argument list inside the lambda given to call, so the null check happens there and before the
// operation is entered: with one null among several records the operation does not run at all.
#define ZORV_RS_DEREF_(n) ::kovo::c_api::rs::deref(n)
// Takes the type, not the name, and leaves ZORV_RS_NAME_ open for the name that follows. T is
// written bare in the rows and gets its namespace here, because the rows expand at global scope; a
// type from another namespace needs a shape of its own. A new shape needs an IN macro for the C
// parameter, a CV macro for the argument, and an #undef of both at the end.
#define ZORV_C_IN_rec(T) const ::zorv_robot_namespace::T *ZORV_RS_NAME_
// T is accepted but not used: it has to be consumed so that the name in the next parentheses
// reaches ZORV_RS_DEREF_. Thus (rec(Ori), ori) becomes deref(ori). The record's type still matters
// for the call, since several operations are overloaded: robotServiceSetMoveRelativeParam takes
// one record for rs_set_relative_offset_on_base and two for rs_set_relative_offset_on_user.
#define ZORV_C_CV_rec(T) ZORV_RS_DEREF_
// Differs from rec by the missing const, which lets the operation write through the pointer and
// shows a C caller which records are results. In rs_base_to_user four records go in and the last
// two, a Pos and an Ori, come out.
#define ZORV_C_IN_out(T) ::zorv_robot_namespace::T *ZORV_RS_NAME_
// Same expansion as for rec; the constness of the pointer decides what the reference permits. The
// operation works on the caller's own record with no temporary in between, so what the record
// holds after a failed call depends on how far the operation got. Functions that must leave the
// output alone on failure are written by hand, as rs_inverse_kin_closed_form is, which copies its
// list out only when the result is 0.
#define ZORV_C_CV_out(T) ZORV_RS_DEREF_
// The type is fixed here, so the single pair of parentheses carries the name itself and no helper
// has to pick it up later: (outd, acc) gives double *acc. It is meant for one number; an array of
// them goes through arrout, although both look the same in the C signature.
#define ZORV_C_IN_outd(n) double *n
// Passes the double by reference. In rs_get_force_control_mode_explore_force_param both force and
// distance are resolved this way before the operation starts, so a caller cannot pass null for the
// one it does not want.
#define ZORV_C_CV_outd(n) ZORV_RS_DEREF_(n)
// A real bool pointer, not an int one. One bool is written, so a caller who casts the address of
// an int would have the remaining bytes of that int left as they were.
#define ZORV_C_IN_outb(n) bool *n
// Hands the operation the caller's bool itself. For rs_get_login_status the answer travels this
// way and not in the returned int, which tells how the call went.
#define ZORV_C_CV_outb(n) ZORV_RS_DEREF_(n)
// For operations that write a plain int, such as the grade of rs_get_collision_class. Where the
// operation writes an enumeration use eout: the C signature is the same int *, but an int does not
// bind to a reference to an enumeration.
#define ZORV_C_IN_outi(n) int *n
// The int reaches the caller exactly as the operation stored it, with no conversion or range check
// in between.
#define ZORV_C_CV_outi(n) ZORV_RS_DEREF_(n)
// E is dropped from the C signature: the caller sees an int * and receives the enumeration's
// number. E is named in the row all the same, because the CV macro of this shape needs it to
// choose the wrapper; the two expansions come from the same text, eout(RobotState) for example,
// and so cannot disagree.
#define ZORV_C_IN_eout(E) int *ZORV_RS_NAME_
// Ends in a type name, so the parentheses that follow construct a temporary from the pointer:
// (eout(RobotState), state) gives EnumOut<::zorv_robot_namespace::RobotState>(state). The
// temporary lives until the end of the full expression, hence until the operation has returned.
// The characters <:: are read as < and :: since C++11; earlier rules took <: for an opening
// bracket.
#define ZORV_C_CV_eout(E) ::kovo::c_api::rs::EnumOut<::zorv_robot_namespace::E>
// An array parameter carries no length: the C type is a bare pointer, so the caller must supply as
// many values as the operation reads. Only where a row has a count next to it, as
// rs_set_reduce_para does, does the caller state the number.
#define ZORV_C_IN_arr(n) const double *n
// No deref here, since that would pass the first double in place of the array. The 1002 of the
// record shapes is therefore not produced by this one: a null pointer reaches the operation as
// null, and the operation decides what it means. With overloaded operations the plain pointer also
// helps to choose the form, as in rs_move_joint, where it stands first, and rs_move_joint_ex,
// where a profile record precedes it.
#define ZORV_C_CV_arr(n) n
// Lacks the const of arr, because the operation fills the array. The caller provides the room, and
// no capacity is passed along, unlike in the list functions such as rs_get_board_io_config, which
// take a capacity and report a count.
#define ZORV_C_IN_arrout(n) double *n
// Passes the pointer itself, so the operation can write several values through it.
// rs_user_coord_calibrate has three such arrays side by side with the same type; the compiler
// cannot notice a swap, so their order in the row must match the operation's parameters.
#define ZORV_C_CV_arrout(n) n
// Used for the file names. The text remains the caller's memory and has to stay valid until the
// exported function returns.
#define ZORV_C_IN_cstr(n) const char *n
// Neither checks for null nor builds a string, so a null file name is left to the operation. The
// pointer type also selects the overload: robotServiceOfflineTrackWaypointAppend gets a name from
// rs_append_offline_track_file, but a vector of waypoints from rs_append_offline_track_waypoint.
#define ZORV_C_CV_cstr(n) n
// The narrow type is part of the C signature. A larger int is reduced modulo 256 when the caller
// passes it through the prototype, before any code here sees it: 257 arrives as 1, the same
// command that rs_project_stop sends.
#define ZORV_C_IN_u8(n) uint8_t n
// Forwards the byte unchecked, so 0 to 255 can all reach the operation. rs_set_robot_vrix_stop is
// the open form of the rows that fix this argument to 0, 1 or 2.
#define ZORV_C_CV_u8(n) n

// ---- Connection and real-time push ----------------------------------------------

ZORV_RS(Same, rs_logout, robotServiceLogout)
ZORV_RS(Zero, rs_get_login_status, robotServiceGetConnectStatus, (outb, status))
ZORV_RS(Same, rs_enable_push_realtime_roadpoint, robotServiceSetRealTimeRoadPointPush, (bool, enable))
ZORV_RS(Same, rs_enable_push_realtime_joint_status, robotServiceSetRealTimeJointStatusPush, (bool, enable))
ZORV_RS(Same, rs_enable_push_realtime_end_speed, robotServiceSetRealTimeEndSpeedPush, (bool, enable))

// ---- Move profile and global waypoints ----------------------------------------------

ZORV_RS(Zero, rs_init_global_move_profile, robotServiceInitGlobalMoveProfile)
ZORV_RS(Same, rs_set_global_joint_maxacc, robotServiceSetGlobalMoveJointMaxAcc, (rec(JointVelcAccParam), acc))
ZORV_RS(Same, rs_set_global_joint_maxvelc, robotServiceSetGlobalMoveJointMaxVelc, (rec(JointVelcAccParam), velc))
ZORV_RS(Zero, rs_get_global_joint_maxacc, robotServiceGetGlobalMoveJointMaxAcc, (out(JointVelcAccParam), acc))
ZORV_RS(Zero, rs_get_global_joint_maxvelc, robotServiceGetGlobalMoveJointMaxVelc, (out(JointVelcAccParam), velc))
ZORV_RS(Same, rs_set_global_end_max_line_acc, robotServiceSetGlobalMoveEndMaxLineAcc, (dbl, acc))
ZORV_RS(Same, rs_set_global_end_max_line_velc, robotServiceSetGlobalMoveEndMaxLineVelc, (dbl, velc))
ZORV_RS(Same, rs_set_global_end_max_angle_acc, robotServiceSetGlobalMoveEndMaxAngleAcc, (dbl, acc))
ZORV_RS(Same, rs_set_global_end_max_angle_velc, robotServiceSetGlobalMoveEndMaxAngleVelc, (dbl, velc))
ZORV_RS(Zero, rs_get_global_end_max_line_acc, robotServiceGetGlobalMoveEndMaxLineAcc, (outd, acc))
ZORV_RS(Zero, rs_get_global_end_max_line_velc, robotServiceGetGlobalMoveEndMaxLineVelc, (outd, velc))
ZORV_RS(Zero, rs_get_global_end_max_angle_acc, robotServiceGetGlobalMoveEndMaxAngleAcc, (outd, acc))
ZORV_RS(Zero, rs_get_global_end_max_angle_velc, robotServiceGetGlobalMoveEndMaxAngleVelc, (outd, velc))
ZORV_RS(Zero, rs_remove_all_waypoint, robotServiceClearGlobalWayPointVector)
ZORV_RS(Zero, rs_add_waypoint, robotServiceAddGlobalWayPoint, (arr, jointAngle))
ZORV_RS(Same, rs_set_relative_offset_on_base, robotServiceSetMoveRelativeParam, (rec(MoveRelative), relative))
ZORV_RS(Same, rs_set_relative_offset_on_user, robotServiceSetMoveRelativeParam, (rec(MoveRelative), relative),
        (rec(CoordCalibrateByJointAngleAndTool), userCoord))
ZORV_RS(Same, rs_set_no_arrival_ahead, robotServiceSetNoArrivalAhead)
ZORV_RS(Same, rs_set_arrival_ahead_distance, robotServiceSetArrivalAheadDistanceMode, (dbl, distance))
ZORV_RS(Same, rs_set_arrival_ahead_time, robotServiceSetArrivalAheadTimeMode, (dbl, second))
ZORV_RS(Same, rs_set_arrival_ahead_blend, robotServiceSetArrivalAheadBlendDistanceMode, (dbl, distance))
ZORV_RS(Same, rs_set_teach_coord, robotServiceSetTeachCoordinateSystem,
        (rec(CoordCalibrateByJointAngleAndTool), teachCoord))
ZORV_RS(Same, rs_set_track_playback_cycle, robotServiceSetTrackPlaybackCycle, (dbl, second))

// ---- Moves --------------------------------------------------------------------------------

ZORV_RS(Same, rs_move_joint, robotServiceJointMove, (arr, jointAngle), (bool, isBlock))
ZORV_RS(Same, rs_move_joint_ex, robotServiceJointMove, (rec(MoveProfile_t), profile), (arr, jointAngle),
        (bool, isBlock))
ZORV_RS(Same, rs_move_line, robotServiceLineMove, (arr, jointAngle), (bool, isBlock))
ZORV_RS(Same, rs_move_line_ex, robotServiceLineMove, (rec(MoveProfile_t), profile), (arr, jointAngle),
        (bool, isBlock))
ZORV_RS(Same, rs_follow_mode_move_joint, robotServiceFollowModeJointMove, (arr, jointAngle))
ZORV_RS(Same, rs_move_track, robotServiceTrackMove, (enm, subMoveMode), (bool, isBlock))
ZORV_RS(Same, rs_move_rotate_to_waypoint, robotServiceRotateMoveToWaypoint, (rec(wayPoint_S), targetWayPoint),
        (bool, isBlock))
ZORV_RS(Same, rs_move_rotate, robotServiceRotateMove, (rec(CoordCalibrateByJointAngleAndTool), userCoord),
        (arr, rotateAxis), (dbl, rotateAngle), (bool, isBlock))
ZORV_RS(Same, rs_get_rotate_target_waypiont, robotServiceGetRotateTargetWaypiont, (rec(wayPoint_S), originateWayPoint),
        (arr, rotateAxis), (dbl, rotateAngle), (out(wayPoint_S), targetWayPoint))
ZORV_RS(Same, rs_get_rotateaxis_user_to_Base, robotServiceGetRotateAxisUserToBase, (rec(Ori), oriUser),
        (arr, rotateAxisOnUserCoord), (arrout, rotateAxisOnBaseCoord))
ZORV_RS(Same, rs_teach_move_start, robotServiceTeachStart, (enm, mode), (bool, direction))
ZORV_RS(Same, rs_teach_move_stop, robotServiceTeachStop)
ZORV_RS(Same, rs_move_stop, robotMoveStop)
ZORV_RS(Same, rs_move_fast_stop, robotMoveFastStop)
ZORV_RS_FIX(Same, rs_move_pause, rootServiceRobotMoveControl(::zorv_robot_namespace::RobotMovePause))
ZORV_RS_FIX(Same, rs_move_continue, rootServiceRobotMoveControl(::zorv_robot_namespace::RobotMoveContinue))

// ---- Offline track and streaming ------------------------------------------------------------

ZORV_RS(Same, rs_clear_offline_track, robotServiceOfflineTrackWaypointClear)
ZORV_RS(Same, rs_append_offline_track_file, robotServiceOfflineTrackWaypointAppend, (cstr, fileName))
ZORV_RS_FIX(Same, rs_startup_offline_track, robotServiceOfflineTrackMoveStartup(true))
ZORV_RS(Same, rs_stop_offline_track, robotServiceOfflineTrackMoveStop)
ZORV_RS(Same, rs_enter_tcp2canbus_mode, robotServiceEnterTcp2CanbusMode)
ZORV_RS(Same, rs_leave_tcp2canbus_mode, robotServiceLeaveTcp2CanbusMode)
ZORV_RS(Same, rs_set_waypoint_to_canbus, robotServiceSetRobotPosData2Canbus, (arr, jointAngle))
ZORV_RS(Same, rs_set_reduce_para, robotSetReducePara, (dbl, value), (arr, values), (int, count))

// ---- Kinematics and coordinates -------------------------------------------------------------

ZORV_RS(Same, rs_inverse_kin, robotServiceRobotIk, (arr, jointAngle), (rec(Pos), pos), (rec(Ori), ori),
        (out(wayPoint_S), wayPoint))
ZORV_RS(Same, rs_rpy_to_quaternion, RPYToQuaternion, (rec(Rpy), rpy), (out(Ori), ori))
ZORV_RS(Same, rs_quaternion_to_rpy, quaternionToRPY, (rec(Ori), ori), (out(Rpy), rpy))
ZORV_RS(Same, rs_check_user_coord, robotServiceCheckUserCoordinate, (rec(CoordCalibrateByJointAngleAndTool), userCoord))
ZORV_RS(Same, rs_user_coord_calibrate, robotServiceUserCoordinateCalibration,
        (rec(CoordCalibrateByJointAngleAndTool), userCoord), (arrout, bInWPos), (arrout, bInWOri), (arrout, wInBPos))
ZORV_RS(Same, rs_base_to_user, baseToUserCoordinate, (rec(Pos), flangePositionOnBase), (rec(Ori), flangeOrientationOnBase),
        (rec(CoordCalibrateByJointAngleAndTool), userCoord), (rec(ToolInEndDesc), toolInEnd),
        (out(Pos), toolEndPositionOnUser), (out(Ori), toolEndOrientationOnUser))
ZORV_RS(Same, rs_user_to_base, userToBaseCoordinate, (rec(Pos), toolEndPositionOnUser), (rec(Ori), toolEndOrientationOnUser),
        (rec(CoordCalibrateByJointAngleAndTool), userCoord), (rec(ToolInEndDesc), toolInEnd),
        (out(Pos), flangePositionOnBase), (out(Ori), flangeOrientationOnBase))
ZORV_RS(Same, rs_base_to_base_additional_tool, baseToBaseAdditionalTool, (rec(Pos), flangePositionOnBase),
        (rec(Ori), flangeOrientationOnBase), (rec(ToolInEndDesc), toolInEnd), (out(Pos), toolEndPositionOnBase),
        (out(Ori), toolEndOrientationOnBase))
ZORV_RS(Same, rs_get_target_waypoint_by_position, getTargetWaypointByPosition, (rec(wayPoint_S), sourceWayPoint),
        (rec(CoordCalibrateByJointAngleAndTool), userCoord), (rec(Pos), toolEndPosition),
        (rec(ToolInEndDesc), toolInEnd), (out(wayPoint_S), targetWayPoint))

// ---- Start-up, power and robot control -------------------------------------------------------

ZORV_RS_FIX(Same, rs_robot_shutdown, robotServiceRobotShutdown(true))
ZORV_RS(Same, rs_robot_control, rootServiceRobotControl, (enm, command))
ZORV_RS(True, rs_enter_reduce_mode, robotServiceEnterRobotReduceMode)
ZORV_RS(True, rs_exit_reduce_mode, robotServiceExitRobotReduceMode)
ZORV_RS_FIX(NonZero, rs_project_startup, robotServiceSetRobotVrixStop(0))
ZORV_RS_FIX(NonZero, rs_project_stop, robotServiceSetRobotVrixStop(1))
ZORV_RS_FIX(Same, rs_set_client_status_pause, robotServiceSetRobotVrixPause(1))
ZORV_RS_FIX(Same, rs_set_client_status_continue, robotServiceSetRobotVrixPause(2))
ZORV_RS_FIX(Same, rs_set_client_status_stop, robotServiceSetRobotVrixStop(1))
ZORV_RS_FIX(Same, rs_set_client_status_run, robotServiceSetRobotVrixStop(2))
ZORV_RS(Same, rs_set_robot_vrix_stop, robotServiceSetRobotVrixStop, (u8, command))

// ---- Tool, work mode and state -------------------------------------------------------------------

ZORV_RS(Same, rs_set_none_tool_dynamics_param, robotServiceSetNoneToolDynamicsParam)
ZORV_RS(Same, rs_set_tool_dynamics_param, robotServiceSetToolDynamicsParam, (rec(ToolDynamicsParam), tool))
ZORV_RS(Same, rs_get_tool_dynamics_param, robotServiceGetToolDynamicsParam, (out(ToolDynamicsParam), tool))
ZORV_RS(Same, rs_set_none_tool_kinematics_param, robotServiceSetNoneToolKinematicsParam)
ZORV_RS(Same, rs_set_tool_kinematics_param, robotServiceSetToolKinematicsParam, (rec(ToolInEndDesc), tool))
ZORV_RS(Same, rs_set_tool_end_param, robotServiceSetToolKinematicsParam, (rec(ToolInEndDesc), tool))
ZORV_RS(Same, rs_get_tool_kinematics_param, robotServiceGetToolKinematicsParam, (out(ToolInEndDesc), tool))
ZORV_RS(Same, rs_set_work_mode, robotServiceSetRobotWorkMode, (enm, mode))
ZORV_RS(Same, rs_get_work_mode, robotServiceGetRobotWorkMode, (eout(RobotWorkMode), mode))
ZORV_RS(Same, rs_get_gravity_component, robotServiceGetRobotGravityComponent, (out(RobotGravityComponent), gravity))
ZORV_RS(Same, rs_set_collision_class, robotServiceSetRobotCollisionClass, (int, grade))
ZORV_RS(Same, rs_get_collision_class, robotServiceGetRobotCollisionCurrentService, (outi, grade))
ZORV_RS(Same, rs_collision_recover, robotServiceCollisionRecover)
ZORV_RS(Same, rs_get_robot_state, robotServiceGetRobotCurrentState, (eout(RobotState), state))
ZORV_RS(Same, rs_get_device_info, robotServiceGetRobotDevInfoService, (out(RobotDevInfo), dev))
ZORV_RS(Same, rs_is_have_real_robot, robotServiceGetIsRealRobotExist, (outb, exist))
ZORV_RS(Same, rs_get_current_waypoint, robotServiceGetCurrentWaypointInfo, (out(wayPoint_S), wayPoint))
ZORV_RS(Same, rs_get_diagnosis_info, robotServiceGetRobotDiagnosisInfo, (out(RobotDiagnosis), diagnosis))
ZORV_RS(Same, rs_get_socket_status, robotServiceGetMacCommunicationStatus, (outb, connected))

// ---- Board IO, tool IO and safety ---------------------------------------------------------------

ZORV_RS(Same, rs_is_online_mode, robotServiceIsOnlineMode, (outb, online))
ZORV_RS(Same, rs_is_online_master_mode, robotServiceIsOnlineMasterMode, (outb, master))
ZORV_RS(Same, rs_set_board_io_status_by_name, robotServiceSetBoardIOStatus, (enm, ioType), (str, name), (dbl, value))
ZORV_RS(Same, rs_get_board_io_status_by_name, robotServiceGetBoardIOStatus, (enm, ioType), (str, name), (outd, value))
ZORV_RS(Same, rs_set_board_io_status_by_addr, robotServiceSetBoardIOStatus, (enm, ioType), (int, addr), (dbl, value))
ZORV_RS(Same, rs_get_board_io_status_by_addr, robotServiceGetBoardIOStatus, (enm, ioType), (int, addr), (outd, value))
ZORV_RS(Same, rs_set_tool_power_type, robotServiceSetToolPowerVoltageType, (enm, type))
ZORV_RS(Same, rs_get_tool_power_type, robotServiceGetToolPowerVoltageType, (eout(ToolPowerType), type))
ZORV_RS(Same, rs_set_tool_io_type, robotServiceSetToolDigitalIOType, (enm, addr), (enm, type))
ZORV_RS(Same, rs_get_tool_power_voltage, robotServiceGetToolPowerVoltageStatus, (outd, voltage))
ZORV_RS(Same, rs_get_tool_io_status, robotServiceGetToolIoStatus, (str, name), (outd, value))
ZORV_RS(Same, rs_set_tool_do_status, robotServiceSetToolDOStatus, (str, name), (enm, status))
ZORV_RS(Same, rs_get_robot_safety_config, robotServiceGetRobotSafetyConfig, (out(RobotSafetyConfig), config))
ZORV_RS(Same, rs_set_robot_safety_config, robotServiceSetRobotSafetyConfig, (rec(RobotSafetyConfig), config))
ZORV_RS(Same, rs_get_robot_safety_status, robotServiceGetVrixSafetyStatus, (out(VrixSafetyStatus), status))

// ---- Parameters and compatibility ----------------------------------------------------------------

ZORV_RS(Same, rs_set_robot_recognition_param, robotServiceSetRobotRecognitionParam,
        (rec(RobotRecongnitionParam), param))
ZORV_RS(Same, rs_get_robot_recognition_param, robotServiceGetRobotRecognitionParam, (int, unused),
        (out(RobotRecongnitionParam), param))
ZORV_RS(Same, rs_set_robot_base_parameters, robotServiceSetRobotBaseParameters, (rec(RobotBaseParameters), param))
ZORV_RS(Same, rs_get_robot_base_parameters, robotServiceGetRobotBaseParameters, (out(RobotBaseParameters), param))
ZORV_RS(Same, rs_set_robot_joints_parameter, robotServiceSetRobotJointsParameter, (rec(RobotJointsParameter), param))
ZORV_RS(Same, rs_get_robot_joints_parameter, robotServiceGetRobotJointsParameter, (out(RobotJointsParameter), param))
ZORV_RS(Same, rs_get_robot_refresh_robot_arm_paramter, robotServiceRefreshRobotArmParamter)
ZORV_RS(Same, rs_set_regulate_speed_param, robotServiceSetRegulateSpeedModeParam,
        (rec(RegulateSpeedModeParamConfig_t), param))
ZORV_RS(Same, rs_get_regulate_speed_param, robotServiceGetRegulateSpeedModeParam,
        (out(RegulateSpeedModeParamConfig_t), param))
ZORV_RS(Same, rs_enable_regulate_speed_mode, robotServiceEnableRegulateSpeedMode, (bool, enable))
ZORV_RS(Same, rs_get_force_control_mode_explore_force_param, robotServiceGetForceControlModeExploreForceParam,
        (outd, force), (outd, distance))
ZORV_RS(Same, rs_set_force_control_mode_explore_force_param, robotServiceSetForceControlModeExploreForceParam,
        (dbl, force), (dbl, distance))
ZORV_RS(Same, rs_enable_force_control_mode, robotServicEnableForceControlModeService, (bool, enable))
ZORV_RS(Same, rs_get_realtime_force_data, robotServiceGetRealtimeForceData, (arrout, forces))
ZORV_RS(Same, rs_parse_roadpoint_file_and_cache_result, parseRoadPointFileAndCacheResult, (cstr, fileName),
        (arr, referenceJointAngle), (rec(ToolInEndDesc), toolInEnd), (out(wayPoint_S), wayPoint))
ZORV_RS(Same, rs_move_cached_track, moveCacheTrack)

#undef ZORV_RS
#undef ZORV_RS_FIX
#undef ZORV_RS_NAME_
#undef ZORV_RS_DEREF_
#undef ZORV_C_IN_rec
#undef ZORV_C_CV_rec
#undef ZORV_C_IN_out
#undef ZORV_C_CV_out
#undef ZORV_C_IN_outd
#undef ZORV_C_CV_outd
#undef ZORV_C_IN_outb
#undef ZORV_C_CV_outb
#undef ZORV_C_IN_outi
#undef ZORV_C_CV_outi
#undef ZORV_C_IN_eout
#undef ZORV_C_CV_eout
#undef ZORV_C_IN_arr
#undef ZORV_C_CV_arr
#undef ZORV_C_IN_arrout
#undef ZORV_C_CV_arrout
#undef ZORV_C_IN_cstr
#undef ZORV_C_CV_cstr
#undef ZORV_C_IN_u8
#undef ZORV_C_CV_u8

#include "c_api/c_rows_end.h"
