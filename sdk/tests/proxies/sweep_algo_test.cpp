// Every remote operation of ForceControl, GripperInterface, RobotAlgorithm,
// Math and RuntimeMachine against the fake controller: each reaches it under
// its own name, with the prefix of its object, and its scripted result comes
// back converted.

#include "sweep_support.h"
#include "zorv_sdk/interface/force_control.h"
#include "zorv_sdk/interface/gripper_interface.h"
#include "zorv_sdk/interface/math.h"
#include "zorv_sdk/interface/robot_algorithm.h"
#include "zorv_sdk/interface/robot_interface.h"
#include "zorv_sdk/interface/runtime_machine.h"

namespace {

using namespace kovo::common_interface;

class AlgoSweep : public sweep::SweepTest
{
};

TEST_F(AlgoSweep, ForceControl)
{
    auto fc = target(robot()->getForceControl(), "rob1.ForceControl.");
    SWEEP(fc, ForceControl, fcCalDynamicModel);
    SWEEP(fc, ForceControl, fcDisable);
    SWEEP(fc, ForceControl, fcEnable);
    SWEEP(fc, ForceControl, fcSetSensorLimits);
    SWEEP(fc, ForceControl, fcSetSensorThresholds);
    SWEEP(fc, ForceControl, getActualJointPositionsHistory);
    SWEEP(fc, ForceControl, getDynamicModel);
    SWEEP(fc, ForceControl, getFcSensorLimits);
    SWEEP(fc, ForceControl, getFcSensorThresholds);
    SWEEP(fc, ForceControl, isCondFullfiled);
    SWEEP(fc, ForceControl, isFcEnabled);
    SWEEP(fc, ForceControl, isSoftFloatEnabled);
    SWEEP(fc, ForceControl, resetDamping);
    SWEEP(fc, ForceControl, resetLpFilter);
    SWEEP(fc, ForceControl, setCondActive);
    SWEEP(fc, ForceControl, setCondAdvanced);
    SWEEP(fc, ForceControl, setCondCylinder);
    SWEEP(fc, ForceControl, setCondDistance);
    SWEEP(fc, ForceControl, setCondForce);
    SWEEP(fc, ForceControl, setCondOrient);
    SWEEP(fc, ForceControl, setCondPlane);
    SWEEP(fc, ForceControl, setCondSphere);
    SWEEP(fc, ForceControl, setCondTcpSpeed);
    SWEEP(fc, ForceControl, setDamping);
    SWEEP(fc, ForceControl, setDynamicModel);
    SWEEP(fc, ForceControl, setDynamicModel1);
    SWEEP(fc, ForceControl, setDynamicModelContact);
    SWEEP(fc, ForceControl, setDynamicModelInsert);
    SWEEP(fc, ForceControl, setDynamicModelSearch);
    SWEEP(fc, ForceControl, setLpFilter);
    SWEEP(fc, ForceControl, setSoftFloatParams);
    SWEEP(fc, ForceControl, setSupvForce);
    SWEEP(fc, ForceControl, setSupvOrient);
    SWEEP(fc, ForceControl, setSupvPosBox);
    SWEEP(fc, ForceControl, setSupvPosCylinder);
    SWEEP(fc, ForceControl, setSupvPosSphere);
    SWEEP(fc, ForceControl, setSupvReoriSpeed);
    SWEEP(fc, ForceControl, setSupvTcpSpeed);
    SWEEP(fc, ForceControl, setTargetForce);
    SWEEP(fc, ForceControl, softFloatDisable);
    SWEEP(fc, ForceControl, softFloatEnable);
    SWEEP(fc, ForceControl, speedChangeDisable);
    SWEEP(fc, ForceControl, speedChangeEnable);
    SWEEP(fc, ForceControl, speedChangeTune);
    SWEEP(fc, ForceControl, toolContact);
}

TEST_F(AlgoSweep, GripperInterface)
{
    auto gi = target(client_.getGripperInterface(), "GripperInterface.");
    SWEEP(gi, GripperInterface, gripperAdd);
    SWEEP(gi, GripperInterface, gripperConnect);
    SWEEP(gi, GripperInterface, gripperDelete);
    SWEEP(gi, GripperInterface, gripperDisconnect);
    SWEEP(gi, GripperInterface, gripperEnable);
    SWEEP(gi, GripperInterface, gripperGetAngle);
    SWEEP(gi, GripperInterface, gripperGetForce);
    SWEEP(gi, GripperInterface, gripperGetHardwareVersion);
    SWEEP(gi, GripperInterface, gripperGetMotionState);
    SWEEP(gi, GripperInterface, gripperGetMountPose);
    SWEEP(gi, GripperInterface, gripperGetNames);
    SWEEP(gi, GripperInterface, gripperGetObjectDetection);
    SWEEP(gi, GripperInterface, gripperGetPosition);
    SWEEP(gi, GripperInterface, gripperGetRVelocity);
    SWEEP(gi, GripperInterface, gripperGetSoftwareVersion);
    SWEEP(gi, GripperInterface, gripperGetStatusCode);
    SWEEP(gi, GripperInterface, gripperGetSupportedModels);
    SWEEP(gi, GripperInterface, gripperGetTemperature);
    SWEEP(gi, GripperInterface, gripperGetTorque);
    SWEEP(gi, GripperInterface, gripperGetVelocity);
    SWEEP(gi, GripperInterface, gripperGetVoltage);
    SWEEP(gi, GripperInterface, gripperGetWorkMode);
    SWEEP(gi, GripperInterface, gripperIsConnected);
    SWEEP(gi, GripperInterface, gripperIsEnabled);
    SWEEP(gi, GripperInterface, gripperMove);
    SWEEP(gi, GripperInterface, gripperRename);
    SWEEP(gi, GripperInterface, gripperResetSlaveId);
    SWEEP(gi, GripperInterface, gripperScanDevices);
    SWEEP(gi, GripperInterface, gripperSetAngle);
    SWEEP(gi, GripperInterface, gripperSetForce);
    SWEEP(gi, GripperInterface, gripperSetMountPose);
    SWEEP(gi, GripperInterface, gripperSetPosition);
    SWEEP(gi, GripperInterface, gripperSetRVelocity);
    SWEEP(gi, GripperInterface, gripperSetTorque);
    SWEEP(gi, GripperInterface, gripperSetVelocity);
    SWEEP(gi, GripperInterface, gripperSetWorkMode);
    SWEEP(gi, GripperInterface, gripperStop);
}

TEST_F(AlgoSweep, RobotAlgorithm)
{
    auto ra = target(robot()->getRobotAlgorithm(), "rob1.RobotAlgorithm.");
    SWEEP(ra, RobotAlgorithm, calcJacobian);
    SWEEP(ra, RobotAlgorithm, calibVibrationParams);
    SWEEP(ra, RobotAlgorithm, calibVibrationParams1);
    SWEEP(ra, RobotAlgorithm, calibWorkpieceCoordinatePara);
    SWEEP(ra, RobotAlgorithm, calibrateTcpForceSensor);
    SWEEP(ra, RobotAlgorithm, calibrateTcpForceSensor2);
    SWEEP(ra, RobotAlgorithm, calibrateTcpForceSensor3);
    SWEEP(ra, RobotAlgorithm, forwardDynamics);
    SWEEP(ra, RobotAlgorithm, forwardDynamics1);
    SWEEP(ra, RobotAlgorithm, forwardKinematics);
    SWEEP(ra, RobotAlgorithm, forwardKinematics1);
    SWEEP(ra, RobotAlgorithm, forwardKinematicsAll);
    SWEEP(ra, RobotAlgorithm, forwardToolKinematics);
    SWEEP(ra, RobotAlgorithm, frictionModelIdentify);
    SWEEP(ra, RobotAlgorithm, generatePayloadIdentifyTraj);
    SWEEP(ra, RobotAlgorithm, getPayloadIdentifyResult);
    SWEEP(ra, RobotAlgorithm, inverseKinematics);
    SWEEP(ra, RobotAlgorithm, inverseKinematics1);
    SWEEP(ra, RobotAlgorithm, inverseKinematicsAll);
    SWEEP(ra, RobotAlgorithm, inverseKinematicsAll1);
    SWEEP(ra, RobotAlgorithm, inverseToolKinematics);
    SWEEP(ra, RobotAlgorithm, inverseToolKinematicsAll);
    SWEEP(ra, RobotAlgorithm, needVibrationRecalib);
    SWEEP(ra, RobotAlgorithm, pathBlend3Points);
    SWEEP(ra, RobotAlgorithm, pathMoveS);
    SWEEP(ra, RobotAlgorithm, pathMovej);
    SWEEP(ra, RobotAlgorithm, payloadCalculateFinished);
    SWEEP(ra, RobotAlgorithm, payloadIdentify);
    SWEEP(ra, RobotAlgorithm, payloadIdentify1);
    SWEEP(ra, RobotAlgorithm, payloadIdentifyTrajGenFinished);
    SWEEP(ra, RobotAlgorithm, validatePath);
}

TEST_F(AlgoSweep, Math)
{
    auto math = target(client_.getMath(), "Math.");
    SWEEP(math, Math, calculateCircleFourthPoint);
    SWEEP(math, Math, calibrateCoordinate);
    SWEEP(math, Math, deltaPoseAdd);
    SWEEP(math, Math, deltaPoseTrans);
    SWEEP(math, Math, forceTrans);
    SWEEP(math, Math, getDeltaPoseBySensorDistance);
    SWEEP(math, Math, interpolatePose);
    SWEEP(math, Math, poseAdd);
    SWEEP(math, Math, poseAngleDistance);
    SWEEP(math, Math, poseDistance);
    SWEEP(math, Math, poseEqual);
    SWEEP(math, Math, poseInverse);
    SWEEP(math, Math, poseRotation);
    SWEEP(math, Math, poseSub);
    SWEEP(math, Math, poseTrans);
    SWEEP(math, Math, poseTransInv);
    SWEEP(math, Math, quaternionToRpy);
    SWEEP(math, Math, rpyToQuaternion);
    SWEEP(math, Math, tcpOffsetIdentify);
    SWEEP(math, Math, transferRefFrame);
}

TEST_F(AlgoSweep, RuntimeMachine)
{
    auto rm = target(client_.getRuntimeMachine(), "RuntimeMachine.");
    SWEEP(rm, RuntimeMachine, abort);
    SWEEP(rm, RuntimeMachine, arbitraryResume);
    SWEEP(rm, RuntimeMachine, clearBreakPoints);
    SWEEP(rm, RuntimeMachine, clearPreloadPrograms);
    SWEEP(rm, RuntimeMachine, deleteTask);
    SWEEP(rm, RuntimeMachine, detachTask);
    SWEEP(rm, RuntimeMachine, enterCritical);
    SWEEP(rm, RuntimeMachine, exitCritical);
    SWEEP(rm, RuntimeMachine, getAdvancePlanContext);
    SWEEP(rm, RuntimeMachine, getAdvancePtr);
    SWEEP(rm, RuntimeMachine, getExecutionStatus);
    SWEEP(rm, RuntimeMachine, getExecutionStatus1);
    SWEEP(rm, RuntimeMachine, getInterpPtr);
    SWEEP(rm, RuntimeMachine, getMainPtr);
    SWEEP(rm, RuntimeMachine, getPlanContext);
    SWEEP(rm, RuntimeMachine, getPreloadProgram);
    SWEEP(rm, RuntimeMachine, getRuntimeState);
    SWEEP(rm, RuntimeMachine, getStatus);
    SWEEP(rm, RuntimeMachine, getTaskQueueSize);
    SWEEP(rm, RuntimeMachine, getTimer);
    SWEEP(rm, RuntimeMachine, getTriggInterrupts);
    SWEEP(rm, RuntimeMachine, gotoLine);
    SWEEP(rm, RuntimeMachine, isTaskAlive);
    SWEEP(rm, RuntimeMachine, loadProgram);
    SWEEP(rm, RuntimeMachine, newTask);
    SWEEP(rm, RuntimeMachine, nop);
    SWEEP(rm, RuntimeMachine, pause);
    SWEEP(rm, RuntimeMachine, preloadProgram);
    SWEEP(rm, RuntimeMachine, removeBreakPoint);
    SWEEP(rm, RuntimeMachine, resume);
    SWEEP(rm, RuntimeMachine, runProgram);
    SWEEP(rm, RuntimeMachine, setBreakPoint);
    SWEEP(rm, RuntimeMachine, setLabel);
    SWEEP(rm, RuntimeMachine, setPlanContext);
    SWEEP(rm, RuntimeMachine, setResumeWait);
    SWEEP(rm, RuntimeMachine, start);
    SWEEP(rm, RuntimeMachine, step);
    SWEEP(rm, RuntimeMachine, stop);
    SWEEP(rm, RuntimeMachine, switchTask);
    SWEEP(rm, RuntimeMachine, timerDelete);
    SWEEP(rm, RuntimeMachine, timerReset);
    SWEEP(rm, RuntimeMachine, timerStart);
    SWEEP(rm, RuntimeMachine, timerStop);
    SWEEP(rm, RuntimeMachine, triggBegin);
    SWEEP(rm, RuntimeMachine, triggEnd);
    SWEEP(rm, RuntimeMachine, triggInterrupt);
}

}  // namespace
