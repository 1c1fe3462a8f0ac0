/*
 * Declares the client side of motion control for one named robot, split into a record of typed
 * operations and an outer object that owns the record. The record adds no fields of its own: name,
 * connection and mock flag go to its base classes, so paths, buffers and conveyor items have no
 * copy here. Many operations take several numbers of the same type in a row, and the compiler
 * cannot notice when two are swapped, so the parameter order of each declaration matters.
 */
#pragma once

#include <memory>
#include <string>

#include "proxies/record.h"
#include "zorv_sdk/interface/motion_control.h"

namespace kovo {
namespace jsonrpc_client {

/// Record behind one MotionControl object: one proxy per remote operation, each
/// defined by a row in motion_control_impl.cpp.
class MotionControlImpl : public NamedRecord
{
public:
    // The name leads the method prefix: with "rob1" it is "rob1.MotionControl.", and moveJoint
    // becomes "rob1.MotionControl.moveJoint". Two records with different names can share one
    // client.
    MotionControlImpl(const std::string &name, const ClientRef &client, bool mock);

    int clearPath();
    int conveyorTrackCircle(int encoder_id, const std::vector<double> &center, bool rotate_tool);
    int conveyorTrackClearItems(int encoder_id);
    int conveyorTrackCreatItem(int encoder_id, int item_id, const std::vector<double> &offset);
    int conveyorTrackLine(int encoder_id, const std::vector<double> &direction);
    int conveyorTrackStop(int encoder_id, double a);
    // Returns a bool, while the other operations whose names begin with conveyorTrack return an
    // int, so a comparison with 0 means something different here.
    bool conveyorTrackSwitch(int encoder_id);
    int disableJointSoftServo();
    int disbaleVibrationSuppress();
    int enableJointSoftServo(const std::vector<double> &stiffness);
    int enableVibrationSuppress(const std::vector<double> &omega, const std::vector<double> &zeta, int level);
    int followJoint(const std::vector<double> &q);
    int followLine(const std::vector<double> &pose);
    int getConveyorTrackNextItem(int encoder_id);
    // A result type has to be among the ZORV_RESULT_TYPE lines of record.cpp; std::vector<int> is.
    // An operation with a new result type needs a line there and a mock value.
    std::vector<int> getConveyorTrackQueue(int encoder_id);
    double getDuration(int id);
    double getEqradius();
    int getExecId();
    std::vector<std::vector<double>> getFuturePathPointsJoint();
    int getLookAheadSize();
    double getMotionLeftTime(int id);
    std::vector<double> getPauseJointPositions();
    double getProgress();
    int getQueueSize();
    int getResumeMode();
    int getServoModeSelect();
    double getSpeedFraction();
    double getTcpMaxLinearVelocity();
    int getTrajectoryQueueSize();
    // The mock value for this result type is "str" with six zeros.
    std::tuple<std::string, std::vector<double>> getWorkObjectHold();
    bool hasItemOnConveyorToTrack(int encoder_id);
    bool isBlending();
    bool isConveyorTrackExceed(int encoder_id);
    bool isConveyorTrackSync(int encoder_id);
    bool isJointSoftServoEnabled();
    bool isServoModeEnabled();
    bool isSpeedFractionCritical();
    bool isSupportedTimeOptimal();
    bool isTimeOptimalEnabled();
    int jointOffsetDisable();
    int jointOffsetEnable();
    int jointOffsetSet(const std::vector<double> &offset, int type);
    // The two poses have the same type, as do the four numbers after them, so a swap within either
    // group still compiles. The numbers run a, v, blend_radius, duration.
    int moveCircle(const std::vector<double> &via_pose, const std::vector<double> &end_pose, double a, double v, double blend_radius, double duration);
    // Takes one record instead of separate numbers. param_writers.cpp writes CircleParameters
    // through the JSON library's conversion, so it travels as one parameter; a new record type
    // would need its own ZORV_PARAM_TYPE line there.
    int moveCircle2(const common_interface::CircleParameters &param);
    // The first six parameters are those of moveCircle in the same order, with the group name and
    // extq added at the end. The joint and line versions follow the same pattern.
    int moveCircleWithAxisGroup(const std::vector<double> &via_pose, const std::vector<double> &end_pose, double a, double v, double blend_radius, double duration, const std::string &group_name, const std::vector<double> &extq);
    int moveIntersection(const std::vector<std::vector<double>> &poses, double a, double v, double main_pipe_radius, double sub_pipe_radius, double normal_distance, double normal_alpha);
    int moveJoint(const std::vector<double> &q, double a, double v, double blend_radius, double duration);
    int moveJointWithAxisGroup(const std::vector<double> &q, double a, double v, double blend_radius, double duration, const std::string &group_name, const std::vector<double> &extq);
    int moveLine(const std::vector<double> &pose, double a, double v, double blend_radius, double duration);
    int moveLineWithAxisGroup(const std::vector<double> &pose, double a, double v, double blend_radius, double duration, const std::string &group_name, const std::vector<double> &extq);
    int movePathBuffer(const std::string &name);
    int moveProcess(const std::vector<double> &pose, double a, double v, double blend_radius);
    // Here blend_radius comes first and v stands before a, the reverse of moveJoint and moveLine.
    // Arguments copied from one of those calls would compile and land in the wrong places.
    int moveSpiral(const common_interface::SpiralParameters &param, double blend_radius, double v, double a, double t);
    // There is no blend_radius, so the fourth argument is the duration. In moveJoint(q, 1.0, 0.5,
    // 0.02, 0) the 0.02 is a blend radius; in fourth place here it would be a duration.
    int moveSpline(const std::vector<double> &q, double a, double v, double duration);
    // The pathBuffer operations and movePathBuffer are linked only by the name string. The record
    // keeps no list of names, so a caller has to pass the same text each time.
    int pathBufferAlloc(const std::string &name, int type, int size);
    int pathBufferAppend(const std::string &name, const std::vector<std::vector<double>> &waypoints);
    // Here a and v are lists, whereas the move operations take them as single numbers.
    int pathBufferEval(const std::string &name, const std::vector<double> &a, const std::vector<double> &v, double t);
    int pathBufferFilter(const std::string &name, int order, double fd, double fs);
    int pathBufferFree(const std::string &name);
    std::vector<std::string> pathBufferList();
    bool pathBufferValid(const std::string &name);
    int pathOffsetCoordinate(int ref_coord);
    int pathOffsetDisable();
    int pathOffsetEnable();
    // v comes before a, as in moveSpiral.
    int pathOffsetLimits(double v, double a);
    int pathOffsetSet(const std::vector<double> &offset, int type);
    int pathOffsetSupv(const std::vector<double> &min, const std::vector<double> &max, int strategy);
    int resetTcpMaxLinearVelocity();
    int restoPath();
    // Has no blend_radius, unlike moveJoint: the fourth argument is the duration.
    int resumeMoveJoint(const std::vector<double> &q, double a, double v, double duration);
    int resumeMoveLine(const std::vector<double> &pose, double a, double v, double duration);
    int resumeSpeedJoint(const std::vector<double> &qd, double a, double t);
    int resumeSpeedLine(const std::vector<double> &xd, double a, double t);
    int resumeStopJoint(double acc);
    int resumeStopLine(double acc, double acc_rot);
    int servoCartesian(const std::vector<double> &pose, double a, double v, double t, double lookahead_time, double gain);
    // extq is the second parameter here but the last one in servoCartesianWithAxisGroup. Both it
    // and pose are lists of numbers, so exchanging them compiles.
    int servoCartesianWithAxes(const std::vector<double> &pose, const std::vector<double> &extq, double a, double v, double t, double lookahead_time, double gain);
    int servoCartesianWithAxisGroup(const std::vector<double> &pose, double a, double v, double t, double lookahead_time, double gain, const std::string &group_name, const std::vector<double> &extq);
    int servoJoint(const std::vector<double> &q, double a, double v, double t, double lookahead_time, double gain);
    int servoJointWithAxes(const std::vector<double> &q, const std::vector<double> &extq, double a, double v, double t, double lookahead_time, double gain);
    int servoJointWithAxisGroup(const std::vector<double> &q, double a, double v, double t, double lookahead_time, double gain, const std::string &group_name, const std::vector<double> &extq);
    int setCirclePathMode(int mode);
    int setConveyorTrackCompensate(int encoder_id, double comp);
    int setConveyorTrackEncoder(int encoder_id, int tick_per_meter);
    int setConveyorTrackLimit(int encoder_id, double limit);
    int setConveyorTrackSensorOffset(int encoder_id, double offset);
    int setConveyorTrackStartWindow(int encoder_id, double window_min, double window_max);
    int setConveyorTrackSyncSeparation(int encoder_id, double distance, double time);
    int setEndPath();
    int setEqradius(double eqradius);
    int setFuturePointSamplePeriod(double sample_time);
    int setLookAheadSize(int size);
    // The last four lists share one type and follow each other directly, in the order qdmax,
    // qddmax, vmax, amax; only their position tells them apart in a call.
    int setResumeStartPoint(const std::vector<double> &q, int move_type, double blend_radius, const std::vector<double> &qdmax, const std::vector<double> &qddmax, const std::vector<double> &vmax, const std::vector<double> &amax);
    int setServoMode(bool enable);
    int setServoModeSelect(int mode);
    int setSpeedFraction(double fraction);
    int setTcpMaxLinearVelocity(double v);
    int setTimeOptimalEnable(bool enable);
    int setWorkObjectHold(const std::string &module_name, const std::vector<double> &mounting_pose);
    int speedFractionCritical(bool enable);
    int speedJoint(const std::vector<double> &qd, double a, double t);
    int speedLine(const std::vector<double> &xd, double a, double t);
    int startMove();
    int stopJoint(double acc);
    int stopLine(double acc, double acc_rot);
    // Two adjacent flags: stopMove(true, false) sets quick and leaves all_tasks off.
    int stopMove(bool quick, bool all_tasks);
    int storePath(bool keep_sync);
    int trackCartesian(const std::vector<double> &pose, double t, double smooth_scale, double delay_sacle);
    int trackJoint(const std::vector<double> &q, double t, double smooth_scale, double delay_sacle);
    int weaveEnd();
    // A std::string parameter is written as one JSON string. Even if the text is itself JSON, it
    // is sent as quoted text and not as a nested object; weaveUpdateParameters takes the same kind
    // of argument.
    int weaveStart(const std::string &params);
    int weaveUpdateParameters(const std::string &params);
};

/// The MotionControl object that the library hands out: owns its record.
class MotionControl1 : public common_interface::MotionControl
{
public:
    // Allocates the MotionControlImpl, passing on all three arguments, and stores it in the
    // inherited d_.
    MotionControl1(const std::string &name, const ClientRef &client, bool mock);
    // Deletes that record; each object has its own, so others for the same robot are unaffected.
    ~MotionControl1() override;
};

}  // namespace jsonrpc_client
}  // namespace kovo
