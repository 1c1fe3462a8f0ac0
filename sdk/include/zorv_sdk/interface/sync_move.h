#pragma once

#include "zorv_sdk/interface/types.h"

namespace kovo {
namespace jsonrpc_client {
class SyncMoveImpl;
}  // namespace jsonrpc_client

namespace common_interface {

/// Synchronised motion, frames and axis groups of one robot or extra axis.
///
/// Handed out by RobotInterface::getSyncMove and ZorvApi::getSyncMove as a
/// shared object, usable while its RpcClient lives. Every operation is one
/// remote call named "<robot or axis>.SyncMove.<operation>", with the arguments
/// as named parameters. A failed call throws ZorvException; in exception-free
/// mode it returns the mock value of its result type and leaves the code in
/// RpcClient::errorCode. A copy shares the record of its source and never owns
/// it.
class ZORV_SDK_EXPORT SyncMove
{
public:
    SyncMove();
    SyncMove(const SyncMove &other);
    SyncMove &operator=(const SyncMove &other);
    virtual ~SyncMove();

    int axisGroupAdd(const std::string &name, const std::vector<double> &pose, const std::string &ref_frame);
    int axisGroupAddAxis(const std::string &group_name, const std::string &name, const std::string &parent, const std::vector<double> &pose);
    int axisGroupDelete(const std::string &name);
    std::vector<double> axisGroupGetActualPositions(const std::string &group_name);
    int axisGroupGetAxisIndex(const std::string &name);
    std::string axisGroupGetAxisName(int index);
    std::vector<double> axisGroupGetTargetPositions(const std::string &group_name);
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
    int syncMoveOn(const std::string &syncident, const std::unordered_set<std::string> &taskset);
    int syncMoveResume();
    bool syncMoveSegment(int id);
    int syncMoveSuspend();
    int syncMoveUndo();
    int waitSyncTasks(const std::string &syncident, const std::unordered_set<std::string> &taskset);

protected:
    jsonrpc_client::SyncMoveImpl *d_;
};

}  // namespace common_interface
}  // namespace kovo
