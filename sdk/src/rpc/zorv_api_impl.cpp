/*
 * Holds what the handles of one client share: the connector, the call layer, the anchor, the
 * interface objects and the tables of robots and axes by name. The fixed objects are made with the
 * record; updateNames fills the tables and forgetRobots empties the robot side, both under the
 * mutex that the name getters also take. The record deletes itself when its last share is
 * released, so a record that is released must come from new.
 */
#include "rpc/zorv_api_impl.h"

#include "connector_asio/connector.h"
#include "proxies/axis_interface_impl.h"
#include "proxies/gripper_interface_impl.h"
#include "proxies/math_impl.h"
#include "proxies/register_control_impl.h"
#include "proxies/robot_interface_impl.h"
#include "proxies/runtime_machine_impl.h"
#include "proxies/serial_impl.h"
#include "proxies/socket_impl.h"
#include "proxies/system_info_impl.h"
#include "rpc/request_id.h"
#include "zorv_sdk/common/zorv_exception.h"

namespace kovo {
namespace jsonrpc_client {

using common_interface::ZorvException;

namespace {

// One name list through the kit's call (no code mapping, no last error).
std::vector<std::string> readNames(JsonRpcClient &client, const char *method)
{
    // Throws on an error reply and also when the result is not a list of strings; updateNames
    // handles both.
    return client.CallMethodNamed(makeRequestId(), method).get<std::vector<std::string>>();
}

// The exception being handled, as the name update raises it.
ZorvException nameUpdateError(const char *method)
{
    // Works only while an exception is being handled, as it rethrows that one to learn its type. A
    // JSON-RPC code is kept as sent: -32601 stays -32601 here, where sdkCodeOf would map it.
    try {
        throw;
    } catch (const jsonrpccxx::JsonRpcException &e) {
        return ZorvException(e.Code(), method, e.what());
    } catch (const std::exception &e) {
        return ZorvException(common_interface::error_code::kNotConnected, method, e.what());
    } catch (...) {
        return ZorvException(common_interface::error_code::kNotConnected, method, "Unkown exception");
    }
}

}  // namespace

// Each step needs the one before: the client refers to the connector, the anchor to the client,
// and the interface objects share the anchor. The client gets this record as its owner, so a
// running call holds a share of it.
ZorvApiImpl::ZorvApiImpl(std::shared_ptr<IClientConnector> connector, bool mock)
    : connector_(std::move(connector)),
      client_(*connector_, jsonrpccxx::version::v2, this),
      anchor_(std::make_shared<ClientAnchor>(client_)),
      mock_(mock),
      math_(std::make_shared<Math1>(anchor_, mock_)),
      socket_(std::make_shared<Socket1>(anchor_, mock_)),
      serial_(std::make_shared<Serial1>(anchor_, mock_)),
      systemInfo_(std::make_shared<SystemInfo1>(anchor_, mock_)),
      runtimeMachine_(std::make_shared<RuntimeMachine1>(anchor_, mock_)),
      registerControl_(std::make_shared<RegisterControl1>(anchor_, mock_)),
      gripperInterface_(std::make_shared<GripperInterface1>(anchor_, mock_))
{
}

ZorvApiImpl::~ZorvApiImpl()
{
    // Closed already when the last handle went; a record that had none (made
    // by itself) closes here, before its fields go.
    anchor_->close();
}

int ZorvApiImpl::setExceptionFree(bool enable)
{
    // Two copies of the flag are kept in step: the anchor's decides how a refused call answers,
    // the connector's how a call that was let through fails.
    anchor_->exceptionFree = enable;
    return client_.setExceptionFree(enable);
}

void ZorvApiImpl::hold()
{
    // Relaxed order is enough because the caller must already be keeping the record alive; the
    // count alone never makes a dead record usable again.
    shares_.fetch_add(1, std::memory_order_relaxed);
}

void ZorvApiImpl::release()
{
    // fetch_sub returns the count before the subtraction, so 1 means this was the last share. The
    // acquire-release order makes the other holders' writes visible before the delete. Nothing may
    // touch the record after its own release.
    if (shares_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete this;
    }
}

zorv_sdk::Connector &ZorvApiImpl::link()
{
    // The cast is unchecked: call this only on a record whose connector really is a
    // zorv_sdk::Connector.
    return static_cast<zorv_sdk::Connector &>(*connector_);
}

std::vector<std::string> ZorvApiImpl::getRobotNames()
{
    // The list is copied under the lock, so a later login or logout does not change what the
    // caller got.
    std::lock_guard<std::mutex> lock(mutex_);
    return robotNames_;
}

std::vector<std::string> ZorvApiImpl::getAxisNames()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return axisNames_;
}

std::shared_ptr<common_interface::RobotInterface> ZorvApiImpl::getRobotInterface(const std::string &name)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = robots_.find(name);
    if (it != robots_.end()) {
        return it->second;
    }
    // An unknown name, or any name while the table is empty, gives null in exception-free mode and
    // throws otherwise.
    if (client_.exceptionFree()) {
        return nullptr;
    }
    throw ZorvException(common_interface::error_code::kNotConnected, "No candidate robot names");
}

std::shared_ptr<common_interface::AxisInterface> ZorvApiImpl::getAxisInterface(const std::string &name)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (mock_) {
        // A mock record ignores the name: every name gets the same axis, made on the first
        // request.
        if (!mockAxis_) {
            mockAxis_ = makeAxisInterface("axis1");
        }
        return mockAxis_;
    }
    const auto it = axes_.find(name);
    return it != axes_.end() ? it->second : nullptr;
}

std::shared_ptr<common_interface::SyncMove> ZorvApiImpl::getSyncMove(const std::string &name)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Robots are searched first, so a name found in both tables gives the robot's object.
    const auto robot = robots_.find(name);
    if (robot != robots_.end()) {
        return robot->second->getSyncMove();
    }
    const auto axis = axes_.find(name);
    if (axis != axes_.end()) {
        // The downcast holds because axes_ is filled only through makeAxisInterface, which makes
        // AxisInterface1 objects.
        return static_cast<AxisInterface1 &>(*axis->second).getImpl()->getSyncMove();
    }
    return nullptr;
}

std::shared_ptr<common_interface::Trace> ZorvApiImpl::getTrace(const std::string &name)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto robot = robots_.find(name);
    if (robot != robots_.end()) {
        return robot->second->getTrace();
    }
    const auto axis = axes_.find(name);
    if (axis != axes_.end()) {
        return static_cast<AxisInterface1 &>(*axis->second).getImpl()->getTrace();
    }
    return nullptr;
}

int ZorvApiImpl::updateNames()
{
    // Held across both remote queries, so getters on other threads wait until the tables are
    // filled.
    std::lock_guard<std::mutex> lock(mutex_);
    bool failed = false;
    try {
        // If the query throws, the assignment does not happen and robotNames_ keeps its earlier
        // list.
        robotNames_ = readNames(client_, "getRobotNames");
        for (const auto &name : robotNames_) {
            // A repeated login puts a new object under the same name; a program that still holds
            // the old one keeps it alive.
            robots_[name] = makeRobotInterface(name);
        }
    } catch (...) {
        if (!client_.exceptionFree()) {
            // Leaves before the axis query; in exception-free mode the axes are still tried.
            throw nameUpdateError("getRobotNames");
        }
        failed = true;
    }
    try {
        axisNames_ = readNames(client_, "getAxisNames");
        for (const auto &name : axisNames_) {
            axes_[name] = makeAxisInterface(name);
        }
    } catch (...) {
        // A failed axis query does not throw in either mode and shows only as the -1 result.
        failed = true;
    }
    return failed ? -1 : 0;
}

void ZorvApiImpl::forgetRobots()
{
    std::lock_guard<std::mutex> lock(mutex_);
    robotNames_.clear();
    // Drops the table's hold only; robot objects the program still has live on and make their
    // calls through the anchor.
    robots_.clear();
}

std::shared_ptr<common_interface::RobotInterface> ZorvApiImpl::makeRobotInterface(const std::string &name)
{
    return std::make_shared<RobotInterface1>(name, anchor_, mock_);
}

std::shared_ptr<common_interface::AxisInterface> ZorvApiImpl::makeAxisInterface(const std::string &name)
{
    return std::make_shared<AxisInterface1>(name, anchor_, mock_);
}

}  // namespace jsonrpc_client
}  // namespace kovo
