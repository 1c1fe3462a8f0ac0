// Every remote operation of MotionControl, SyncMove, AxisInterface and
// SystemInfo against the fake controller: each reaches it under its own name
// and its scripted result comes back converted.

#include "sweep_support.h"

namespace {

using namespace kovo::common_interface;

// An empty fixture is enough, as the client, the robot helper and target() are inherited. The name
// groups these tests as MotionSweep, which is also the text to use in a GoogleTest filter, for
// example MotionSweep.SyncMoveOfRobotAndAxis.
class MotionSweep : public sweep::SweepTest
{
};

// SystemInfo is obtained from the client and belongs to no robot, so one target and six rows cover
// it with no second owner to try.
TEST_F(MotionSweep, SystemInfo)
{
    // The expected names start directly with the interface, as in
    // "SystemInfo.getControlSystemTime".
    auto si = target(client_.getSystemInfo(), "SystemInfo.");
    SWEEP(si, SystemInfo, getControlSoftwareBuildDate);
    SWEEP(si, SystemInfo, getControlSoftwareFullVersion);
    SWEEP(si, SystemInfo, getControlSoftwareVersionCode);
    SWEEP(si, SystemInfo, getControlSoftwareVersionHash);
    SWEEP(si, SystemInfo, getControlSystemTime);
    SWEEP(si, SystemInfo, getInterfaceVersionCode);
}

// This is the longest list, with 112 operations. Motion commands are called without a preceding
// poweron or servo setup and without waiting for a move to end, because each row checks one call
// and its answer, not the behaviour of an arm.
TEST_F(MotionSweep, MotionControl)
{
    // A MotionControl object belongs to one robot, so its name leads the prefix and moveLine is
    // expected as "rob1.MotionControl.moveLine".
    auto mc = target(robot()->getMotionControl(), "rob1.MotionControl.");
    SWEEP(mc, MotionControl, clearPath);
    SWEEP(mc, MotionControl, conveyorTrackCircle);
    SWEEP(mc, MotionControl, conveyorTrackClearItems);
    SWEEP(mc, MotionControl, conveyorTrackCreatItem);
    SWEEP(mc, MotionControl, conveyorTrackLine);
    SWEEP(mc, MotionControl, conveyorTrackStop);
    SWEEP(mc, MotionControl, conveyorTrackSwitch);
    SWEEP(mc, MotionControl, disableJointSoftServo);
    // The method name doubles as the remote name, so it has to stay letter for letter as the
    // interface declares it. The same holds for conveyorTrackCreatItem above and restoPath below.
    SWEEP(mc, MotionControl, disbaleVibrationSuppress);
    SWEEP(mc, MotionControl, enableJointSoftServo);
    SWEEP(mc, MotionControl, enableVibrationSuppress);
    SWEEP(mc, MotionControl, followJoint);
    SWEEP(mc, MotionControl, followLine);
    SWEEP(mc, MotionControl, getConveyorTrackNextItem);
    SWEEP(mc, MotionControl, getConveyorTrackQueue);
    SWEEP(mc, MotionControl, getDuration);
    SWEEP(mc, MotionControl, getEqradius);
    SWEEP(mc, MotionControl, getExecId);
    SWEEP(mc, MotionControl, getFuturePathPointsJoint);
    SWEEP(mc, MotionControl, getLookAheadSize);
    SWEEP(mc, MotionControl, getMotionLeftTime);
    SWEEP(mc, MotionControl, getPauseJointPositions);
    SWEEP(mc, MotionControl, getProgress);
    SWEEP(mc, MotionControl, getQueueSize);
    SWEEP(mc, MotionControl, getResumeMode);
    SWEEP(mc, MotionControl, getServoModeSelect);
    SWEEP(mc, MotionControl, getSpeedFraction);
    SWEEP(mc, MotionControl, getTcpMaxLinearVelocity);
    SWEEP(mc, MotionControl, getTrajectoryQueueSize);
    SWEEP(mc, MotionControl, getWorkObjectHold);
    SWEEP(mc, MotionControl, hasItemOnConveyorToTrack);
    SWEEP(mc, MotionControl, isBlending);
    SWEEP(mc, MotionControl, isConveyorTrackExceed);
    SWEEP(mc, MotionControl, isConveyorTrackSync);
    SWEEP(mc, MotionControl, isJointSoftServoEnabled);
    // isServoModeEnabled, getServoModeSelect, setServoMode and setServoModeSelect are four
    // separate operations with similar names. Sweeping one of the setters does not cover the
    // other.
    SWEEP(mc, MotionControl, isServoModeEnabled);
    SWEEP(mc, MotionControl, isSpeedFractionCritical);
    SWEEP(mc, MotionControl, isSupportedTimeOptimal);
    SWEEP(mc, MotionControl, isTimeOptimalEnabled);
    SWEEP(mc, MotionControl, jointOffsetDisable);
    SWEEP(mc, MotionControl, jointOffsetEnable);
    SWEEP(mc, MotionControl, jointOffsetSet);
    // moveCircle and moveCircle2 are distinct remote names, as is moveCircleWithAxisGroup. The
    // shorter name begins both longer ones, so only a comparison of the full name tells them
    // apart.
    SWEEP(mc, MotionControl, moveCircle);
    SWEEP(mc, MotionControl, moveCircle2);
    SWEEP(mc, MotionControl, moveCircleWithAxisGroup);
    SWEEP(mc, MotionControl, moveIntersection);
    SWEEP(mc, MotionControl, moveJoint);
    SWEEP(mc, MotionControl, moveJointWithAxisGroup);
    SWEEP(mc, MotionControl, moveLine);
    SWEEP(mc, MotionControl, moveLineWithAxisGroup);
    SWEEP(mc, MotionControl, movePathBuffer);
    SWEEP(mc, MotionControl, moveProcess);
    SWEEP(mc, MotionControl, moveSpiral);
    SWEEP(mc, MotionControl, moveSpline);
    // The buffer operations follow the alphabet and not a working sequence: movePathBuffer is
    // called before pathBufferAlloc, and pathBufferFree before pathBufferValid. No row needs a
    // buffer left behind by another.
    SWEEP(mc, MotionControl, pathBufferAlloc);
    SWEEP(mc, MotionControl, pathBufferAppend);
    SWEEP(mc, MotionControl, pathBufferEval);
    SWEEP(mc, MotionControl, pathBufferFilter);
    SWEEP(mc, MotionControl, pathBufferFree);
    SWEEP(mc, MotionControl, pathBufferList);
    SWEEP(mc, MotionControl, pathBufferValid);
    SWEEP(mc, MotionControl, pathOffsetCoordinate);
    SWEEP(mc, MotionControl, pathOffsetDisable);
    SWEEP(mc, MotionControl, pathOffsetEnable);
    SWEEP(mc, MotionControl, pathOffsetLimits);
    SWEEP(mc, MotionControl, pathOffsetSet);
    SWEEP(mc, MotionControl, pathOffsetSupv);
    SWEEP(mc, MotionControl, resetTcpMaxLinearVelocity);
    SWEEP(mc, MotionControl, restoPath);
    SWEEP(mc, MotionControl, resumeMoveJoint);
    SWEEP(mc, MotionControl, resumeMoveLine);
    SWEEP(mc, MotionControl, resumeSpeedJoint);
    SWEEP(mc, MotionControl, resumeSpeedLine);
    SWEEP(mc, MotionControl, resumeStopJoint);
    SWEEP(mc, MotionControl, resumeStopLine);
    // Servo calls come in three forms for both the Cartesian and the joint case: plain, WithAxes
    // and WithAxisGroup. All six names are needed, since each form is a remote operation in its
    // own right.
    SWEEP(mc, MotionControl, servoCartesian);
    SWEEP(mc, MotionControl, servoCartesianWithAxes);
    SWEEP(mc, MotionControl, servoCartesianWithAxisGroup);
    SWEEP(mc, MotionControl, servoJoint);
    SWEEP(mc, MotionControl, servoJointWithAxes);
    SWEEP(mc, MotionControl, servoJointWithAxisGroup);
    SWEEP(mc, MotionControl, setCirclePathMode);
    SWEEP(mc, MotionControl, setConveyorTrackCompensate);
    SWEEP(mc, MotionControl, setConveyorTrackEncoder);
    SWEEP(mc, MotionControl, setConveyorTrackLimit);
    SWEEP(mc, MotionControl, setConveyorTrackSensorOffset);
    SWEEP(mc, MotionControl, setConveyorTrackStartWindow);
    SWEEP(mc, MotionControl, setConveyorTrackSyncSeparation);
    SWEEP(mc, MotionControl, setEndPath);
    SWEEP(mc, MotionControl, setEqradius);
    SWEEP(mc, MotionControl, setFuturePointSamplePeriod);
    SWEEP(mc, MotionControl, setLookAheadSize);
    SWEEP(mc, MotionControl, setResumeStartPoint);
    SWEEP(mc, MotionControl, setServoMode);
    SWEEP(mc, MotionControl, setServoModeSelect);
    SWEEP(mc, MotionControl, setSpeedFraction);
    SWEEP(mc, MotionControl, setTcpMaxLinearVelocity);
    SWEEP(mc, MotionControl, setTimeOptimalEnable);
    SWEEP(mc, MotionControl, setWorkObjectHold);
    // speedFractionCritical has no set in its name and is easily confused with
    // isSpeedFractionCritical, which is swept above. One prefix word separates the two remote
    // names.
    SWEEP(mc, MotionControl, speedFractionCritical);
    SWEEP(mc, MotionControl, speedJoint);
    SWEEP(mc, MotionControl, speedLine);
    SWEEP(mc, MotionControl, startMove);
    SWEEP(mc, MotionControl, stopJoint);
    SWEEP(mc, MotionControl, stopLine);
    SWEEP(mc, MotionControl, stopMove);
    SWEEP(mc, MotionControl, storePath);
    SWEEP(mc, MotionControl, trackCartesian);
    SWEEP(mc, MotionControl, trackJoint);
    SWEEP(mc, MotionControl, weaveEnd);
    SWEEP(mc, MotionControl, weaveStart);
    SWEEP(mc, MotionControl, weaveUpdateParameters);
}

// A robot's SyncMove and an extra axis's own one differ only in the prefix.
TEST_F(MotionSweep, SyncMoveOfRobotAndAxis)
{
    // The lambda keeps a single list of 29 operations for all owners, so a new SyncMove operation
    // is added once. Capturing this makes the fixture's members reachable from the body. A fatal
    // GoogleTest assertion placed directly in the body would return from the lambda only, and the
    // calls for the remaining owners would still run.
    const auto all = [this](const sweep::Target<SyncMove> &sm) {
        // The same rows run once per owner, so a source position alone would not tell which pass
        // failed. SCOPED_TRACE adds the prefix to failure messages until the lambda returns, and
        // it must stay ahead of the rows to cover them.
        SCOPED_TRACE(sm.prefix);
        SWEEP(sm, SyncMove, axisGroupAdd);
        SWEEP(sm, SyncMove, axisGroupAddAxis);
        SWEEP(sm, SyncMove, axisGroupDelete);
        SWEEP(sm, SyncMove, axisGroupGetActualPositions);
        SWEEP(sm, SyncMove, axisGroupGetAxisIndex);
        SWEEP(sm, SyncMove, axisGroupGetAxisName);
        SWEEP(sm, SyncMove, axisGroupGetTargetPositions);
        SWEEP(sm, SyncMove, axisGroupMoveJoint);
        SWEEP(sm, SyncMove, axisGroupOffsetPositions);
        SWEEP(sm, SyncMove, axisGroupSpeedJoint);
        SWEEP(sm, SyncMove, axisGroupUpdateAxis);
        SWEEP(sm, SyncMove, frameAdd);
        SWEEP(sm, SyncMove, frameAttach);
        SWEEP(sm, SyncMove, frameConvertPose);
        SWEEP(sm, SyncMove, frameDelete);
        SWEEP(sm, SyncMove, frameDeleteAll);
        SWEEP(sm, SyncMove, frameExist);
        SWEEP(sm, SyncMove, frameGetChildren);
        SWEEP(sm, SyncMove, frameGetParent);
        SWEEP(sm, SyncMove, frameGetPose);
        SWEEP(sm, SyncMove, frameMove);
        SWEEP(sm, SyncMove, isSyncMoveOn);
        SWEEP(sm, SyncMove, syncMoveOff);
        SWEEP(sm, SyncMove, syncMoveOn);
        SWEEP(sm, SyncMove, syncMoveResume);
        SWEEP(sm, SyncMove, syncMoveSegment);
        SWEEP(sm, SyncMove, syncMoveSuspend);
        SWEEP(sm, SyncMove, syncMoveUndo);
        SWEEP(sm, SyncMove, waitSyncTasks);
    };
    // Three calls with 29 rows each make 87 checks. This one takes the object from the robot
    // interface, the route that the robot-owned objects in the other tests use.
    all(target(robot()->getSyncMove(), "rob1.SyncMove."));
    // Here a robot's SyncMove is requested from the client by name, without going through a robot
    // interface. The string passed in and the start of the prefix must be the same name.
    all(target(client_.getSyncMove("rob2"), "rob2.SyncMove."));
    // The same client call accepts an axis name, and the expected names then begin with "axis1.",
    // for example "axis1.SyncMove.frameAdd".
    all(target(client_.getSyncMove("axis1"), "axis1.SyncMove."));
}

// The 26 rows use one axis only. Calls such as moveExtJoint and poweroffExtAxis are made in
// alphabetical order with no power-on first, which suits a scripted controller and not a real
// axis.
TEST_F(MotionSweep, AxisInterface)
{
    // The axis name appears twice, once to pick the object and once in the prefix, and both must
    // be changed together.
    auto ax = target(client_.getAxisInterface("axis1"), "axis1.AxisInterface.");
    SWEEP(ax, AxisInterface, clearAxisError);
    SWEEP(ax, AxisInterface, enableExtAxis);
    SWEEP(ax, AxisInterface, followAnotherAxis);
    SWEEP(ax, AxisInterface, getAxisModeType);
    SWEEP(ax, AxisInterface, getErrorCode);
    SWEEP(ax, AxisInterface, getExtAxisAcceleration);
    SWEEP(ax, AxisInterface, getExtAxisBusCurrent);
    SWEEP(ax, AxisInterface, getExtAxisBusVoltage);
    SWEEP(ax, AxisInterface, getExtAxisCurrent);
    SWEEP(ax, AxisInterface, getExtAxisMaxAcceleration);
    SWEEP(ax, AxisInterface, getExtAxisMaxPosition);
    SWEEP(ax, AxisInterface, getExtAxisMaxVelocity);
    SWEEP(ax, AxisInterface, getExtAxisMountingPose);
    SWEEP(ax, AxisInterface, getExtAxisPose);
    SWEEP(ax, AxisInterface, getExtAxisPosition);
    SWEEP(ax, AxisInterface, getExtAxisTemperature);
    SWEEP(ax, AxisInterface, getExtAxisType);
    SWEEP(ax, AxisInterface, getExtAxisVelocity);
    // This name has no Axis in it, unlike getExtAxisMaxPosition above, and it goes into the
    // expected name as "axis1.AxisInterface.getExtMinPosition". Making it match its neighbours
    // would ask for a different operation.
    SWEEP(ax, AxisInterface, getExtMinPosition);
    SWEEP(ax, AxisInterface, moveExtJoint);
    SWEEP(ax, AxisInterface, poweroffExtAxis);
    SWEEP(ax, AxisInterface, poweronExtAxis);
    SWEEP(ax, AxisInterface, setExtAxisMountingPose);
    SWEEP(ax, AxisInterface, speedExtJoint);
    SWEEP(ax, AxisInterface, stopExtJoint);
    // This is separate from followAnotherAxis near the top. It does not depend on that earlier
    // call having started anything.
    SWEEP(ax, AxisInterface, stopFollowAnotherAxis);
}

}  // namespace
