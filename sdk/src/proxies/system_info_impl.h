#pragma once

#include <memory>
#include <string>

#include "proxies/record.h"
#include "zorv_sdk/interface/system_info.h"

namespace kovo {
namespace jsonrpc_client {

/// Record behind one SystemInfo object: one proxy per remote operation, each
/// defined by a row in system_info_impl.cpp.
class SystemInfoImpl : public ControllerRecord
{
public:
    SystemInfoImpl(const ClientRef &client, bool mock);

    std::string getControlSoftwareBuildDate();
    std::string getControlSoftwareFullVersion();
    int getControlSoftwareVersionCode();
    std::string getControlSoftwareVersionHash();
    uint64_t getControlSystemTime();
    int getInterfaceVersionCode();
};

/// The SystemInfo object that the library hands out: owns its record.
class SystemInfo1 : public common_interface::SystemInfo
{
public:
    SystemInfo1(const ClientRef &client, bool mock);
    ~SystemInfo1() override;
};

}  // namespace jsonrpc_client
}  // namespace kovo
