#pragma once

#include "zorv_sdk/interface/types.h"

namespace kovo {
namespace jsonrpc_client {
class TraceImpl;
}  // namespace jsonrpc_client

namespace common_interface {

/// Robot messages of one robot or extra axis: alarm, text message,
/// notification, pop-up and reading recent messages.
///
/// Handed out by RobotInterface::getTrace and ZorvApi::getTrace as a shared
/// object, usable while its RpcClient lives. Every operation is one remote call
/// named "<robot or axis>.Trace.<operation>", with the arguments as named
/// parameters. A failed call throws ZorvException; in exception-free mode it
/// returns the mock value of its result type and leaves the code in
/// RpcClient::errorCode. A copy shares the record of its source and never owns
/// it.
class ZORV_SDK_EXPORT Trace
{
public:
    Trace();
    Trace(const Trace &other);
    Trace &operator=(const Trace &other);
    virtual ~Trace();

    int alarm(TraceLevel level, int code, const std::vector<std::string> &args);
    int notify(const std::string &msg);
    std::vector<RobotMsg> peek(uint64_t num, uint64_t last_time);
    int popup(TraceLevel level, const std::string &title, const std::string &msg, int mode);
    int textmsg(const std::string &msg);

protected:
    jsonrpc_client::TraceImpl *d_;
};

}  // namespace common_interface
}  // namespace kovo
