#pragma once

#include <memory>
#include <string>

#include "proxies/record.h"
#include "zorv_sdk/interface/trace.h"

namespace kovo {
namespace jsonrpc_client {

/// Record behind one Trace object: one proxy per remote operation, each
/// defined by a row in trace_impl.cpp.
class TraceImpl : public NamedRecord
{
public:
    TraceImpl(const std::string &name, const ClientRef &client, bool mock);

    int alarm(common_interface::TraceLevel level, int code, const std::vector<std::string> &args);
    int notify(const std::string &msg);
    std::vector<common_interface::RobotMsg> peek(uint64_t num, uint64_t last_time);
    int popup(common_interface::TraceLevel level, const std::string &title, const std::string &msg, int mode);
    int textmsg(const std::string &msg);
};

/// The Trace object that the library hands out: owns its record.
class Trace1 : public common_interface::Trace
{
public:
    Trace1(const std::string &name, const ClientRef &client, bool mock);
    ~Trace1() override;
};

}  // namespace jsonrpc_client
}  // namespace kovo
