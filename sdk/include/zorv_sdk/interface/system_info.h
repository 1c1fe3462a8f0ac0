#pragma once

#include "zorv_sdk/interface/types.h"

namespace kovo {
namespace jsonrpc_client {
class SystemInfoImpl;
}  // namespace jsonrpc_client

namespace common_interface {

/// Controller software and interface versions, build date and system time.
///
/// Handed out by ZorvApi::getSystemInfo as a shared object, usable while its
/// RpcClient lives. Every operation is one remote call named
/// "SystemInfo.<operation>", with the arguments as named parameters. A failed
/// call throws ZorvException; in exception-free mode it returns the mock value
/// of its result type and leaves the code in RpcClient::errorCode. A copy
/// shares the record of its source and never owns it.
class ZORV_SDK_EXPORT SystemInfo
{
public:
    SystemInfo();
    SystemInfo(const SystemInfo &other);
    SystemInfo &operator=(const SystemInfo &other);
    virtual ~SystemInfo();

    std::string getControlSoftwareBuildDate();
    std::string getControlSoftwareFullVersion();
    int getControlSoftwareVersionCode();
    std::string getControlSoftwareVersionHash();
    uint64_t getControlSystemTime();
    int getInterfaceVersionCode();

protected:
    jsonrpc_client::SystemInfoImpl *d_;
};

}  // namespace common_interface
}  // namespace kovo
