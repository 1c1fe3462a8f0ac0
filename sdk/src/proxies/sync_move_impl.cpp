// Remote operations of SyncMove, one ZORV_PROXY row each (see rows_begin.h).

#include "proxies/sync_move_impl.h"

// Makes the rows define members of SyncMoveImpl and SyncMove. A row whose signature differs from
// the one in sync_move_impl.h does not compile, because a member function can only be defined
// outside its class if it was declared there with the same parameters.
#define ZORV_ROWS_OF SyncMove
#include "proxies/rows_begin.h"

// The order of the pairs matters, not just the keys, because the public method forwards its
// arguments to the record by position. In axisGroupMoveJoint both a and v are doubles: listing the
// "v" pair before the "a" pair would still compile, but the record would then receive v as its a
// and send the two values swapped. Rows with an empty signature, such as frameDeleteAll, have no
// pairs at all; __VA_OPT__ then drops the comma in front of the counter's numbers, so the count
// comes out as 0 instead of being shifted by an empty argument.
ZORV_PROXY(int, axisGroupAdd, (const std::string &name, const std::vector<double> &pose, const std::string &ref_frame), "name", name, "pose", pose, "ref_frame", ref_frame)
ZORV_PROXY(int, axisGroupAddAxis, (const std::string &group_name, const std::string &name, const std::string &parent, const std::vector<double> &pose), "group_name", group_name, "name", name, "parent", parent, "pose", pose)
ZORV_PROXY(int, axisGroupDelete, (const std::string &name), "name", name)
ZORV_PROXY(std::vector<double>, axisGroupGetActualPositions, (const std::string &group_name), "group_name", group_name)
ZORV_PROXY(int, axisGroupGetAxisIndex, (const std::string &name), "name", name)
ZORV_PROXY(std::string, axisGroupGetAxisName, (int index), "index", index)
ZORV_PROXY(std::vector<double>, axisGroupGetTargetPositions, (const std::string &group_name), "group_name", group_name)
ZORV_PROXY(int, axisGroupMoveJoint, (const std::string &group_name, const std::vector<double> &q, double a, double v), "group_name", group_name, "q", q, "a", a, "v", v)
ZORV_PROXY(int, axisGroupOffsetPositions, (const std::string &group_name, const std::vector<double> &offset), "group_name", group_name, "offset", offset)
ZORV_PROXY(int, axisGroupSpeedJoint, (const std::string &group_name, const std::vector<double> &qd, double a, double t), "group_name", group_name, "qd", qd, "a", a, "t", t)
ZORV_PROXY(int, axisGroupUpdateAxis, (const std::string &name, const std::vector<double> &pose), "name", name, "pose", pose)
ZORV_PROXY(int, frameAdd, (const std::string &name, const std::vector<double> &pose, const std::string &ref_name), "name", name, "pose", pose, "ref_name", ref_name)
ZORV_PROXY(int, frameAttach, (const std::string &child, const std::string &parent), "child", child, "parent", parent)
ZORV_PROXY(std::vector<double>, frameConvertPose, (const std::vector<double> &pose, const std::string &from_frame, const std::string &to_frame), "pose", pose, "from_frame", from_frame, "to_frame", to_frame)
ZORV_PROXY(int, frameDelete, (const std::string &name), "name", name)
ZORV_PROXY(int, frameDeleteAll, ())
ZORV_PROXY(bool, frameExist, (const std::string &name), "name", name)
ZORV_PROXY(std::vector<std::string>, frameGetChildren, (const std::string &name), "name", name)
ZORV_PROXY(std::string, frameGetParent, (const std::string &name), "name", name)
ZORV_PROXY(std::vector<double>, frameGetPose, (const std::string &name, const std::string &rel_frame, const std::string &ref_frame), "name", name, "rel_frame", rel_frame, "ref_frame", ref_frame)
ZORV_PROXY(int, frameMove, (const std::string &name, const std::vector<double> &pose, const std::string &ref_name), "name", name, "pose", pose, "ref_name", ref_name)
ZORV_PROXY(bool, isSyncMoveOn, ())
ZORV_PROXY(int, syncMoveOff, (const std::string &syncident), "syncident", syncident)
ZORV_PROXY(int, syncMoveOn, (const std::string &syncident, const std::unordered_set<std::string> &taskset), "syncident", syncident, "taskset", taskset)
ZORV_PROXY(int, syncMoveResume, ())
ZORV_PROXY(bool, syncMoveSegment, (int id), "id", id)
ZORV_PROXY(int, syncMoveSuspend, ())
ZORV_PROXY(int, syncMoveUndo, ())
ZORV_PROXY(int, waitSyncTasks, (const std::string &syncident, const std::unordered_set<std::string> &taskset), "syncident", syncident, "taskset", taskset)

#include "proxies/rows_end.h"
