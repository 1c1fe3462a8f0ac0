/* The records whose layout C and C++ must agree on: sizes and the offsets
 * that pin their members. Expanded once in C and once in C++. */
#ifndef RS_LAYOUT_LIST_H
#define RS_LAYOUT_LIST_H

/* An X-macro over the shared records. The caller passes two macros, RS_SIZE taking a type and
   RS_OFFSET taking a type and a member, and the list applies them one after another without
   separators. Each must therefore expand to something complete, such as a statement with its own
   semicolon or an initializer with its own comma. Both languages expand the same entries, so
   neither side can miss one. Equal sizes can hide members that moved within a record, which is why
   some records also pin offsets. Every line but the last needs its trailing backslash. */
#define RS_C_LAYOUT(RS_SIZE, RS_OFFSET) \
    RS_SIZE(RsHandle) \
    RS_SIZE(Pos) \
    RS_SIZE(Ori) \
    RS_SIZE(Rpy) \
    RS_SIZE(wayPoint_S) \
    RS_OFFSET(wayPoint_S, jointAngles) \
    RS_SIZE(ToolInEndDesc) \
    RS_SIZE(ToolDynamicsParam) \
    RS_OFFSET(ToolDynamicsParam, toolInertia) \
    RS_SIZE(CoordCalibrateByJointAngleAndTool) \
    RS_OFFSET(CoordCalibrateByJointAngleAndTool, tool) \
    RS_SIZE(MoveRelative) \
    RS_OFFSET(MoveRelative, orientationOffset) \
    RS_SIZE(JointVelcAccParam) \
    RS_SIZE(JointStatus) \
    RS_OFFSET(JointStatus, errorCode) \
    RS_SIZE(RobotDiagnosis) \
    RS_OFFSET(RobotDiagnosis, brakeReleased) \
    RS_SIZE(RobotIoDesc) \
    RS_OFFSET(RobotIoDesc, ioValue) \
    RS_SIZE(RobotSafetyConfig) \
    RS_OFFSET(RobotSafetyConfig, operationalMode) \
    RS_SIZE(MoveProfile_t) \
    RS_OFFSET(MoveProfile_t, userCoord) \
    RS_OFFSET(MoveProfile_t, toolInEnd) \
    RS_SIZE(JointRangeOfMotionRange) \
    RS_SIZE(RobotDevInfo) \
    RS_OFFSET(RobotDevInfo, toolVersion) \
    RS_SIZE(RobotGravityComponent) \
    RS_SIZE(RobotRecongnitionParam) \
    RS_SIZE(RobotBaseParameters) \
    RS_SIZE(RegulateSpeedModeParamConfig_t) \
    RS_OFFSET(RegulateSpeedModeParamConfig_t, speedReference) \
    RS_SIZE(RobotJointsParameter) \
    RS_SIZE(VrixSafetyStatus) \
    RS_SIZE(RobotEventInfoC) \
    RS_OFFSET(RobotEventInfoC, eventContent) \
    RS_SIZE(ToolCalibrationPoints) \
    RS_OFFSET(ToolCalibrationPoints, orientationPointCount) \
    RS_OFFSET(ToolCalibrationPoints, orientationPoints) \
    RS_OFFSET(ToolCalibrationPoints, orientationMethod) \
    RS_SIZE(IkSolutions) \
    RS_OFFSET(IkSolutions, solutionCount)

#endif
