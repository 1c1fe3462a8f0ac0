// Every remote operation of RobotConfig, RobotState, RobotManage and Trace
// against the fake controller: each reaches it under its own name and its
// scripted result comes back converted.

#include "sweep_support.h"

namespace {

using namespace kovo::common_interface;

// The body is empty because everything used here, such as target(), robot() and client_, comes
// from sweep::SweepTest. The class still matters, since its name becomes the test suite name.
// GoogleTest builds a new fixture object for each TEST_F, so fixture members changed in one test
// do not carry over to the next. All tests of one suite must use the same fixture class, so a
// sweep file linked into the same program needs a fixture name of its own.
class ConfigSweep : public sweep::SweepTest
{
};

// One Target serves the whole run of rob1 checks, and a second one is built inline at the end for
// rob2. The rob2 line repeats a single operation, getDof, because what changes there is the robot
// part of the name, not the list of operations.
TEST_F(ConfigSweep, RobotConfig)
{
    // target() pairs the proxy object with the text expected in front of each method name, so the
    // two arguments must describe the same object. The prefix has to end in a dot:
    // "rob1.RobotConfig." followed by getDof gives "rob1.RobotConfig.getDof", while without the
    // dot the two parts would run together.
    auto rc = target(robot()->getRobotConfig(), "rob1.RobotConfig.");
    // Each row hands SWEEP the target, the interface type and the bare method name. The list is
    // written by hand in alphabetical order, so a new operation needs its own row, and the sorting
    // makes a gap easy to spot against a sorted list of the interface.
    SWEEP(rc, RobotConfig, attachRobotBaseTo);
    SWEEP(rc, RobotConfig, attachWeldingGun);
    // This is a different operation from getSafetyParametersCheckSum further down. The two names
    // differ only in their first word, so both rows are needed to tell a proxy method that
    // forwards to the other one.
    SWEEP(rc, RobotConfig, calcSafetyParametersCheckSum);
    SWEEP(rc, RobotConfig, confirmSafetyParameters);
    SWEEP(rc, RobotConfig, disableAxisGroup);
    SWEEP(rc, RobotConfig, enableAxisGroup);
    SWEEP(rc, RobotConfig, enableEndCollisionCheck);
    SWEEP(rc, RobotConfig, firmwareUpdate);
    SWEEP(rc, RobotConfig, getBaseForceOffset);
    SWEEP(rc, RobotConfig, getBaseForceSensorNames);
    SWEEP(rc, RobotConfig, getCollisionLevel);
    SWEEP(rc, RobotConfig, getCollisionStopType);
    SWEEP(rc, RobotConfig, getCollisionThreshold);
    SWEEP(rc, RobotConfig, getControlBoxType);
    SWEEP(rc, RobotConfig, getCycletime);
    SWEEP(rc, RobotConfig, getDefaultJointAcc);
    SWEEP(rc, RobotConfig, getDefaultJointSpeed);
    SWEEP(rc, RobotConfig, getDefaultToolAcc);
    SWEEP(rc, RobotConfig, getDefaultToolSpeed);
    SWEEP(rc, RobotConfig, getDof);
    SWEEP(rc, RobotConfig, getFirmwareUpdateProcess);
    SWEEP(rc, RobotConfig, getFreedriveDamp);
    SWEEP(rc, RobotConfig, getGravity);
    // The name is spelled exactly as in setHandguidDamp below. Since the method name is also the
    // remote name, altering a letter here alone would no longer match the interface.
    SWEEP(rc, RobotConfig, getHandguidDamp);
    SWEEP(rc, RobotConfig, getHardwareCustomParameters);
    SWEEP(rc, RobotConfig, getHomePosition);
    SWEEP(rc, RobotConfig, getJointMaxAccelerations);
    SWEEP(rc, RobotConfig, getJointMaxPositions);
    SWEEP(rc, RobotConfig, getJointMaxSpeeds);
    SWEEP(rc, RobotConfig, getJointMinPositions);
    SWEEP(rc, RobotConfig, getKinematicsCompensate);
    SWEEP(rc, RobotConfig, getKinematicsParam);
    // These four getLimit rows have counterparts without the word Limit, for example
    // getLimitJointMaxSpeeds and getJointMaxSpeeds. They are separate remote operations, so
    // neither set of rows stands in for the other.
    SWEEP(rc, RobotConfig, getLimitJointMaxAccelerations);
    SWEEP(rc, RobotConfig, getLimitJointMaxPositions);
    SWEEP(rc, RobotConfig, getLimitJointMaxSpeeds);
    SWEEP(rc, RobotConfig, getLimitJointMinPositions);
    SWEEP(rc, RobotConfig, getLimitTcpMaxSpeed);
    SWEEP(rc, RobotConfig, getMountingPose);
    SWEEP(rc, RobotConfig, getName);
    SWEEP(rc, RobotConfig, getPayload);
    SWEEP(rc, RobotConfig, getRobotBaseParent);
    SWEEP(rc, RobotConfig, getRobotEmergencyStopSource);
    SWEEP(rc, RobotConfig, getRobotSubType);
    SWEEP(rc, RobotConfig, getRobotType);
    SWEEP(rc, RobotConfig, getSafeguardStopSource);
    SWEEP(rc, RobotConfig, getSafeguardStopType);
    SWEEP(rc, RobotConfig, getSafetyParametersCheckSum);
    SWEEP(rc, RobotConfig, getSelectedTcpForceSensorName);
    SWEEP(rc, RobotConfig, getSlowDownFraction);
    SWEEP(rc, RobotConfig, getTcpForceOffset);
    SWEEP(rc, RobotConfig, getTcpForceSensorNames);
    SWEEP(rc, RobotConfig, getTcpForceSensorPose);
    SWEEP(rc, RobotConfig, getTcpMaxAccelerations);
    SWEEP(rc, RobotConfig, getTcpMaxSpeeds);
    SWEEP(rc, RobotConfig, getTcpOffset);
    SWEEP(rc, RobotConfig, hasBaseForceSensor);
    SWEEP(rc, RobotConfig, hasTcpForceSensor);
    SWEEP(rc, RobotConfig, isEndCollisionCheckEnabled);
    SWEEP(rc, RobotConfig, selectBaseForceSensor);
    SWEEP(rc, RobotConfig, selectTcpForceSensor);
    // The setters start here, after the select pair, and are not placed next to their getters. No
    // row relies on a value set by an earlier one: getBaseForceOffset, for example, is swept long
    // before setBaseForceOffset.
    SWEEP(rc, RobotConfig, setBaseForceOffset);
    SWEEP(rc, RobotConfig, setCollisionLevel);
    SWEEP(rc, RobotConfig, setCollisionStopType);
    SWEEP(rc, RobotConfig, setCollisionThreshold);
    SWEEP(rc, RobotConfig, setFreedriveDamp);
    SWEEP(rc, RobotConfig, setGravity);
    SWEEP(rc, RobotConfig, setHandguidDamp);
    SWEEP(rc, RobotConfig, setHardwareCustomParameters);
    SWEEP(rc, RobotConfig, setHomePosition);
    SWEEP(rc, RobotConfig, setKinematicsCompensate);
    SWEEP(rc, RobotConfig, setMountingPose);
    SWEEP(rc, RobotConfig, setPayload);
    SWEEP(rc, RobotConfig, setPersistentParameters);
    SWEEP(rc, RobotConfig, setRobotZero);
    SWEEP(rc, RobotConfig, setSlowDownFraction);
    SWEEP(rc, RobotConfig, setTcpForceOffset);
    SWEEP(rc, RobotConfig, setTcpForceSensorPose);
    SWEEP(rc, RobotConfig, setTcpOffset);
    SWEEP(rc, RobotConfig, setToolInertial);
    SWEEP(rc, RobotConfig, setWorkObjectData);
    SWEEP(rc, RobotConfig, toolSpaceInRange);

    // Another robot's object carries that robot's name.
    SWEEP(target(client_.getRobotInterface("rob2")->getRobotConfig(), "rob2.RobotConfig."), RobotConfig, getDof);
}

// The test has the same shape as the RobotConfig one, with a Target for rob1 and one row per
// operation, 62 in all. The names here begin with get or is, so the sweep is mostly about results
// coming back.
TEST_F(ConfigSweep, RobotState)
{
    // The prefix must name the interface that the getter returns. With "rob1.RobotConfig." left
    // over from a copied line, the expected names would belong to another interface.
    auto rs = target(robot()->getRobotState(), "rob1.RobotState.");
    SWEEP(rs, RobotState, getActualTcpOffset);
    SWEEP(rs, RobotState, getBaseForce);
    SWEEP(rs, RobotState, getBaseForceSensor);
    SWEEP(rs, RobotState, getControlBoxHumidity);
    SWEEP(rs, RobotState, getControlBoxTemperature);
    // The spelling is the interface's own and goes into the expected name as it stands,
    // "rob1.RobotState.getElbowPosistion".
    SWEEP(rs, RobotState, getElbowPosistion);
    SWEEP(rs, RobotState, getElbowVelocity);
    SWEEP(rs, RobotState, getJointAccelerations);
    SWEEP(rs, RobotState, getJointContactTorques);
    SWEEP(rs, RobotState, getJointCurrents);
    SWEEP(rs, RobotState, getJointFirmwareVersions);
    SWEEP(rs, RobotState, getJointHardwareVersions);
    SWEEP(rs, RobotState, getJointPositions);
    SWEEP(rs, RobotState, getJointPositionsHistory);
    SWEEP(rs, RobotState, getJointServoMode);
    SWEEP(rs, RobotState, getJointSpeeds);
    SWEEP(rs, RobotState, getJointState);
    SWEEP(rs, RobotState, getJointTargetAccelerations);
    SWEEP(rs, RobotState, getJointTargetCurrents);
    SWEEP(rs, RobotState, getJointTargetPositions);
    SWEEP(rs, RobotState, getJointTargetSpeeds);
    SWEEP(rs, RobotState, getJointTargetTorques);
    SWEEP(rs, RobotState, getJointTemperatures);
    SWEEP(rs, RobotState, getJointTorqueSensors);
    SWEEP(rs, RobotState, getJointUniqueIds);
    SWEEP(rs, RobotState, getJointVoltages);
    SWEEP(rs, RobotState, getMainCurrent);
    SWEEP(rs, RobotState, getMainVoltage);
    SWEEP(rs, RobotState, getMasterBoardFirmwareVersion);
    SWEEP(rs, RobotState, getMasterBoardHardwareVersion);
    SWEEP(rs, RobotState, getMasterBoardUniqueId);
    SWEEP(rs, RobotState, getPedestalFirmwareVersion);
    SWEEP(rs, RobotState, getPedestalHardwareVersion);
    SWEEP(rs, RobotState, getPedestalUniqueId);
    SWEEP(rs, RobotState, getRobotCurrent);
    SWEEP(rs, RobotState, getRobotModeType);
    SWEEP(rs, RobotState, getRobotVoltage);
    SWEEP(rs, RobotState, getSafetyModeType);
    SWEEP(rs, RobotState, getSlaveBoardFirmwareVersion);
    SWEEP(rs, RobotState, getSlaveBoardHardwareVersion);
    SWEEP(rs, RobotState, getSlaveBoardUniqueId);
    SWEEP(rs, RobotState, getSlowDownLevel);
    // getTargetTcpPose and getTcpTargetPose, seven rows below, are two operations whose names hold
    // the same words in a different order. Keep both rows, because dropping one as a duplicate
    // would leave that operation unchecked.
    SWEEP(rs, RobotState, getTargetTcpPose);
    SWEEP(rs, RobotState, getTcpForce);
    SWEEP(rs, RobotState, getTcpForceSensorStatus);
    SWEEP(rs, RobotState, getTcpForceSensors);
    SWEEP(rs, RobotState, getTcpPose);
    SWEEP(rs, RobotState, getTcpSpeed);
    SWEEP(rs, RobotState, getTcpTargetForce);
    SWEEP(rs, RobotState, getTcpTargetPose);
    SWEEP(rs, RobotState, getTcpTargetSpeed);
    SWEEP(rs, RobotState, getToolCommMode);
    SWEEP(rs, RobotState, getToolFirmwareVersion);
    SWEEP(rs, RobotState, getToolHardwareVersion);
    SWEEP(rs, RobotState, getToolPose);
    SWEEP(rs, RobotState, getToolUniqueId);
    SWEEP(rs, RobotState, isCollisionOccurred);
    SWEEP(rs, RobotState, isPowerOn);
    SWEEP(rs, RobotState, isSteady);
    SWEEP(rs, RobotState, isTeachPendantEnabled);
    SWEEP(rs, RobotState, isToolFlangeEnabled);
    SWEEP(rs, RobotState, isWithinSafetyLimits);
}

// Calls such as poweroff, startup and releaseRobotBrake are made here one after another with no
// regard to robot state. That works because the other end is the fake controller, which answers
// from a script, so this list must not be pointed at a real robot.
TEST_F(ConfigSweep, RobotManage)
{
    auto rm = target(robot()->getRobotManage(), "rob1.RobotManage.");
    SWEEP(rm, RobotManage, backdrive);
    SWEEP(rm, RobotManage, exitHandguideMode);
    SWEEP(rm, RobotManage, freedrive);
    SWEEP(rm, RobotManage, generateDiagnoseFile);
    SWEEP(rm, RobotManage, getHandguideFeature);
    SWEEP(rm, RobotManage, getHandguideFreeAxes);
    SWEEP(rm, RobotManage, getHandguideStatus);
    SWEEP(rm, RobotManage, getHandguideTrigger);
    SWEEP(rm, RobotManage, getOperationalMode);
    SWEEP(rm, RobotManage, getRobotControlMode);
    SWEEP(rm, RobotManage, handguideMode);
    SWEEP(rm, RobotManage, isBackdriveEnabled);
    SWEEP(rm, RobotManage, isFreedriveEnabled);
    SWEEP(rm, RobotManage, isHandguideEnabled);
    SWEEP(rm, RobotManage, isLinkModeEnabled);
    SWEEP(rm, RobotManage, isSimulationEnabled);
    SWEEP(rm, RobotManage, lockRobotBrake);
    // Several names here are the beginning of another: pauseRecord and pauseRecordCache,
    // startRecord and startRecordCache, stopRecord and stopRecordCache. The whole name has to be
    // compared, since a match on the first letters would accept the wrong one of a pair.
    SWEEP(rm, RobotManage, pauseRecord);
    SWEEP(rm, RobotManage, pauseRecordCache);
    // poweroff comes before poweron only because of the alphabetical order. The rows are not a
    // power cycle and can be moved without changing what they check.
    SWEEP(rm, RobotManage, poweroff);
    SWEEP(rm, RobotManage, poweron);
    SWEEP(rm, RobotManage, recordCacheFree);
    SWEEP(rm, RobotManage, releaseRobotBrake);
    SWEEP(rm, RobotManage, restartInterfaceBoard);
    SWEEP(rm, RobotManage, setHandguideParams);
    SWEEP(rm, RobotManage, setLinkModeEnable);
    SWEEP(rm, RobotManage, setOperationalMode);
    SWEEP(rm, RobotManage, setSim);
    SWEEP(rm, RobotManage, setUnlockProtectiveStop);
    SWEEP(rm, RobotManage, startRecord);
    SWEEP(rm, RobotManage, startRecordCache);
    SWEEP(rm, RobotManage, startup);
    SWEEP(rm, RobotManage, stopRecord);
    SWEEP(rm, RobotManage, stopRecordCache);
}

// Trace objects are reached in two ways, through a robot and directly from the client by axis
// name. Running the same five operations on both gives ten checks and shows that the owner's name
// ends up in the remote name.
TEST_F(ConfigSweep, TraceOfRobotAndAxis)
{
    // The element type is written out because auto cannot declare an array. Each entry keeps its
    // object and prefix together, so the loop cannot combine the robot's Trace with the axis
    // prefix. Another owner needs just one more entry.
    const sweep::Target<Trace> traces[] = {target(robot()->getTrace(), "rob1.Trace."),
                                           target(client_.getTrace("axis1"), "axis1.Trace.")};
    // The reference avoids copying a Target on each pass. The first pass expects names such as
    // "rob1.Trace.alarm" and the second "axis1.Trace.alarm", with the rows themselves unchanged.
    for (const auto &tr : traces) {
        SWEEP(tr, Trace, alarm);
        SWEEP(tr, Trace, notify);
        SWEEP(tr, Trace, peek);
        SWEEP(tr, Trace, popup);
        SWEEP(tr, Trace, textmsg);
    }
}

}  // namespace
