/*
 * Declares the operations on axis groups, coordinate frames and synchronised motion, split into a
 * public object and the record it forwards to. Groups, axes, frames and sync points are identified
 * by strings or numbers given with each call, and these classes declare no table of them, so a
 * caller has to keep the names it used.
 */
#pragma once

#include <memory>
#include <string>

#include "proxies/record.h"
#include "zorv_sdk/interface/sync_move.h"

namespace kovo {
namespace jsonrpc_client {

/// Record behind one SyncMove object: one proxy per remote operation, each
/// defined by a row in sync_move_impl.cpp.
class SyncMoveImpl : public NamedRecord
{
public:
    // This name belongs to the record. It is separate from the name parameter of the operations
    // below, which is sent as an argument of the single call.
    SyncMoveImpl(const std::string &name, const ClientRef &client, bool mock);

    int axisGroupAdd(const std::string &name, const std::vector<double> &pose, const std::string &ref_frame);
    int axisGroupAddAxis(const std::string &group_name, const std::string &name, const std::string &parent, const std::vector<double> &pose);
    int axisGroupDelete(const std::string &name);
    std::vector<double> axisGroupGetActualPositions(const std::string &group_name);
    int axisGroupGetAxisIndex(const std::string &name);
    std::string axisGroupGetAxisName(int index);
    std::vector<double> axisGroupGetTargetPositions(const std::string &group_name);
    // The parameters a and v have the same type, so the compiler does not notice if a caller or a
    // row exchanges them; axisGroupSpeedJoint has the same trait with a and t.
    int axisGroupMoveJoint(const std::string &group_name, const std::vector<double> &q, double a, double v);
    int axisGroupOffsetPositions(const std::string &group_name, const std::vector<double> &offset);
    int axisGroupSpeedJoint(const std::string &group_name, const std::vector<double> &qd, double a, double t);
    int axisGroupUpdateAxis(const std::string &name, const std::vector<double> &pose);
    int frameAdd(const std::string &name, const std::vector<double> &pose, const std::string &ref_name);
    int frameAttach(const std::string &child, const std::string &parent);
    std::vector<double> frameConvertPose(const std::vector<double> &pose, const std::string &from_frame, const std::string &to_frame);
    int frameDelete(const std::string &name);
    int frameDeleteAll();
    bool frameExist(const std::string &name);
    std::vector<std::string> frameGetChildren(const std::string &name);
    std::string frameGetParent(const std::string &name);
    std::vector<double> frameGetPose(const std::string &name, const std::string &rel_frame, const std::string &ref_frame);
    int frameMove(const std::string &name, const std::vector<double> &pose, const std::string &ref_name);
    bool isSyncMoveOn();
    int syncMoveOff(const std::string &syncident);
    // The set holds each task name once and in no particular order: passing {"T1", "T1"} gives one
    // element.
    int syncMoveOn(const std::string &syncident, const std::unordered_set<std::string> &taskset);
    int syncMoveResume();
    bool syncMoveSegment(int id);
    int syncMoveSuspend();
    int syncMoveUndo();
    int waitSyncTasks(const std::string &syncident, const std::unordered_set<std::string> &taskset);
};

/// The SyncMove object that the library hands out: owns its record.
class SyncMove1 : public common_interface::SyncMove
{
public:
    SyncMove1(const std::string &name, const ClientRef &client, bool mock);
    // Runs also when the object is deleted through a SyncMove pointer, as the base destructor is
    // virtual.
    ~SyncMove1() override;
};

}  // namespace jsonrpc_client
}  // namespace kovo
