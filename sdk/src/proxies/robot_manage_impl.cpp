// Remote operations of RobotManage, one ZORV_PROXY row each (see rows_begin.h).

#include "proxies/robot_manage_impl.h"

// Defines the proxies that switch a robot's power, brakes, operating and hand-guiding modes, and
// that start, pause and stop recordings. Each row becomes one RobotManage method that forwards to
// the controller through Record::call; no mode or recording state is kept here, so the status rows
// ask the controller anew.
#define ZORV_ROWS_OF RobotManage
#include "proxies/rows_begin.h"

// A row gives result type, operation, parameter list, then key and argument pairs. On a robot
// named "arm", freedrive(true) sends "arm.<class>.freedrive" with "enable" set to true. Keys keep
// their exact spelling, such as "freeAxes" beside "file_name". handguideMode and
// setHandguideParams take identical parameters, so only the operation name separates them.
ZORV_PROXY(int, backdrive, (bool enable), "enable", enable)
ZORV_PROXY(int, exitHandguideMode, ())
ZORV_PROXY(int, freedrive, (bool enable), "enable", enable)
ZORV_PROXY(int, generateDiagnoseFile, (const std::string &reason), "reason", reason)
ZORV_PROXY(std::vector<double>, getHandguideFeature, ())
ZORV_PROXY(std::vector<int>, getHandguideFreeAxes, ())
ZORV_PROXY(int, getHandguideStatus, ())
ZORV_PROXY(int, getHandguideTrigger, ())
ZORV_PROXY(OperationalModeType, getOperationalMode, ())
ZORV_PROXY(RobotControlModeType, getRobotControlMode, ())
ZORV_PROXY(int, handguideMode, (const std::vector<int> &freeAxes, const std::vector<double> &feature), "freeAxes", freeAxes, "feature", feature)
ZORV_PROXY(bool, isBackdriveEnabled, ())
ZORV_PROXY(bool, isFreedriveEnabled, ())
ZORV_PROXY(bool, isHandguideEnabled, ())
ZORV_PROXY(bool, isLinkModeEnabled, ())
ZORV_PROXY(bool, isSimulationEnabled, ())
ZORV_PROXY(int, lockRobotBrake, ())
ZORV_PROXY(int, pauseRecord, (bool pause), "pause", pause)
ZORV_PROXY(int, pauseRecordCache, (bool pause), "pause", pause)
ZORV_PROXY(int, poweroff, ())
ZORV_PROXY(int, poweron, ())
ZORV_PROXY(int, recordCacheFree, (const std::string &name), "name", name)
ZORV_PROXY(int, releaseRobotBrake, ())
ZORV_PROXY(int, restartInterfaceBoard, ())
ZORV_PROXY(int, setHandguideParams, (const std::vector<int> &freeAxes, const std::vector<double> &feature), "freeAxes", freeAxes, "feature", feature)
ZORV_PROXY(int, setLinkModeEnable, (bool enable), "enable", enable)
ZORV_PROXY(int, setOperationalMode, (OperationalModeType mode), "mode", mode)
ZORV_PROXY(int, setSim, (bool enable), "enable", enable)
ZORV_PROXY(int, setUnlockProtectiveStop, ())
ZORV_PROXY(int, startRecord, (const std::string &file_name), "file_name", file_name)
ZORV_PROXY(int, startRecordCache, (const std::string &name), "name", name)
ZORV_PROXY(int, startup, ())
ZORV_PROXY(int, stopRecord, ())
ZORV_PROXY(int, stopRecordCache, ())

#include "proxies/rows_end.h"
