/*
 * Passes each getter on to the record behind d_, which does the locking and the lookup. d_ is not
 * checked here, so it must point to a live record whenever a getter is called. The special members
 * leave the record's counts alone; RpcClient keeps those.
 */
#include "zorv_sdk/zorv_api.h"

#include "rpc/zorv_api_impl.h"

namespace kovo {
namespace common_interface {

ZorvApi::ZorvApi() = default;
// Copies the pointer without counting it; RpcClient's copy constructor then adds the handle and
// the share.
ZorvApi::ZorvApi(const ZorvApi &other) = default;
// Overwrites d_, so RpcClient gives up its old record before calling this.
ZorvApi &ZorvApi::operator=(const ZorvApi &other) = default;
ZorvApi::~ZorvApi() = default;

std::shared_ptr<Math> ZorvApi::getMath()
{
    return d_->getMath();
}

std::shared_ptr<SystemInfo> ZorvApi::getSystemInfo()
{
    return d_->getSystemInfo();
}

std::shared_ptr<RuntimeMachine> ZorvApi::getRuntimeMachine()
{
    return d_->getRuntimeMachine();
}

std::shared_ptr<RegisterControl> ZorvApi::getRegisterControl()
{
    return d_->getRegisterControl();
}

std::shared_ptr<Socket> ZorvApi::getSocket()
{
    return d_->getSocket();
}

std::shared_ptr<Serial> ZorvApi::getSerial()
{
    return d_->getSerial();
}

std::shared_ptr<GripperInterface> ZorvApi::getGripperInterface()
{
    return d_->getGripperInterface();
}

std::vector<std::string> ZorvApi::getRobotNames()
{
    return d_->getRobotNames();
}

std::shared_ptr<RobotInterface> ZorvApi::getRobotInterface(const std::string &name)
{
    return d_->getRobotInterface(name);
}

std::vector<std::string> ZorvApi::getAxisNames()
{
    return d_->getAxisNames();
}

std::shared_ptr<AxisInterface> ZorvApi::getAxisInterface(const std::string &name)
{
    return d_->getAxisInterface(name);
}

std::shared_ptr<SyncMove> ZorvApi::getSyncMove(const std::string &name)
{
    return d_->getSyncMove(name);
}

std::shared_ptr<Trace> ZorvApi::getTrace(const std::string &name)
{
    return d_->getTrace(name);
}

}  // namespace common_interface
}  // namespace kovo
