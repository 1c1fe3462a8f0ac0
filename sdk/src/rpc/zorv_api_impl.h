#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "rpc/client_anchor.h"
#include "rpc/client_connector.h"
#include "rpc/json_rpc_client.h"

namespace kovo {
namespace common_interface {
class Math;
class Socket;
class Serial;
class SystemInfo;
class RuntimeMachine;
class RegisterControl;
class GripperInterface;
class RobotInterface;
class AxisInterface;
class SyncMove;
class Trace;
}  // namespace common_interface

namespace zorv_sdk {
class Connector;
}  // namespace zorv_sdk

namespace jsonrpc_client {

/// The record behind an RpcClient (and its ZorvApi): owns the link, the
/// typed call layer over it, the controller-wide interface objects, and the
/// robot and axis objects learnt at login. The objects reach the call layer
/// through the record's anchor, which they share: they outlive the record
/// as shells whose calls fail as on a closed link.
///
/// Lock order: mutex_ first, then the link's request lock (the name update
/// holds mutex_ across its two remote calls).
class ZorvApiImpl final : public CallOwner
{
public:
    ZorvApiImpl(std::shared_ptr<IClientConnector> connector, bool mock);
    ~ZorvApiImpl();

    /// The record counts one share for each handle and one for each call
    /// running on it; release frees a record made with new at the last one.
    void hold() override;
    void release() override;

    ZorvApiImpl(const ZorvApiImpl &) = delete;
    ZorvApiImpl &operator=(const ZorvApiImpl &) = delete;

    /// The link, which is always a zorv_sdk::Connector.
    zorv_sdk::Connector &link();
    JsonRpcClient &client() { return client_; }
    /// What the record's interface objects hold of it.
    const std::shared_ptr<ClientAnchor> &anchor() const { return anchor_; }
    /// The connection's mode, for the calls and for the objects' refusals.
    int setExceptionFree(bool enable);

    std::shared_ptr<common_interface::Math> getMath() { return math_; }
    std::shared_ptr<common_interface::Socket> getSocket() { return socket_; }
    std::shared_ptr<common_interface::Serial> getSerial() { return serial_; }
    std::shared_ptr<common_interface::SystemInfo> getSystemInfo() { return systemInfo_; }
    std::shared_ptr<common_interface::RuntimeMachine> getRuntimeMachine() { return runtimeMachine_; }
    std::shared_ptr<common_interface::RegisterControl> getRegisterControl() { return registerControl_; }
    std::shared_ptr<common_interface::GripperInterface> getGripperInterface() { return gripperInterface_; }

    std::vector<std::string> getRobotNames();
    std::vector<std::string> getAxisNames();
    /// Throws ZorvException -1 "No candidate robot names" for an unknown name,
    /// unless the connection is exception-free (then an empty pointer).
    std::shared_ptr<common_interface::RobotInterface> getRobotInterface(const std::string &name);
    /// An empty pointer for an unknown name. A mock record answers every
    /// name with one mock axis named "axis1".
    std::shared_ptr<common_interface::AxisInterface> getAxisInterface(const std::string &name);
    /// The robot's object of that name, else the extra axis's, else empty.
    std::shared_ptr<common_interface::SyncMove> getSyncMove(const std::string &name);
    std::shared_ptr<common_interface::Trace> getTrace(const std::string &name);

    /// The login's name update: asks the controller for its robot and axis
    /// names and makes their objects. 0, or -1 when a failure was noted
    /// (exception-free mode, or the axis names). Throws ZorvException for a
    /// failure to read the robot names outside exception-free mode.
    int updateNames();
    /// Forgets the robot names and objects; the axes stay.
    void forgetRobots();

    /// Handles (RpcClient copies) sharing this record; the first time it
    /// reaches 0 the link is closed for good.
    std::atomic<int> handles{1};
    /// Set once, by the handle whose release closes the link.
    std::atomic<bool> closing{false};
    /// Set when the controller's interface version was accepted on the
    /// current connection; connect returns early only then.
    std::atomic<bool> versionAccepted{false};

private:
    std::shared_ptr<common_interface::RobotInterface> makeRobotInterface(const std::string &name);
    std::shared_ptr<common_interface::AxisInterface> makeAxisInterface(const std::string &name);

    std::shared_ptr<IClientConnector> connector_;
    JsonRpcClient client_;
    const std::shared_ptr<ClientAnchor> anchor_;
    bool mock_;
    std::vector<std::string> robotNames_;
    std::vector<std::string> axisNames_;
    std::shared_ptr<common_interface::Math> math_;
    std::shared_ptr<common_interface::Socket> socket_;
    std::shared_ptr<common_interface::Serial> serial_;
    std::shared_ptr<common_interface::SystemInfo> systemInfo_;
    std::shared_ptr<common_interface::RuntimeMachine> runtimeMachine_;
    std::shared_ptr<common_interface::RegisterControl> registerControl_;
    std::shared_ptr<common_interface::GripperInterface> gripperInterface_;
    std::map<std::string, std::shared_ptr<common_interface::RobotInterface>> robots_;
    std::map<std::string, std::shared_ptr<common_interface::AxisInterface>> axes_;
    std::shared_ptr<common_interface::AxisInterface> mockAxis_;
    std::mutex mutex_;
    std::atomic<int> shares_{1};
};

}  // namespace jsonrpc_client
}  // namespace kovo
