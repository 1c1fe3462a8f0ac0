// The proxy pattern behind every remote operation, compiled once for each
// result type of the interface so that the files of rows stay light.

#include "proxies/record.h"

#include <nlohmann/json.hpp>

#include "proxies/mock_values.h"
#include "rpc/json_rpc_client.h"
#include "rpc/request_id.h"
#include "zorv_sdk/interface/types.h"

namespace kovo {
namespace jsonrpc_client {

std::string (*requestIdMaker)() = &makeRequestId;

namespace {

jsonrpccxx::named_parameter namedParams(Params params)
{
    jsonrpccxx::named_parameter named;
    for (const Param &param : params) {
        param.write(named[param.key()]);
    }
    return named;
}

template <class R, class Record>
R remoteCall(const Record &record, JsonRpcClient *client, bool mock, const char *op, Params params)
{
    if (mock) {
        return defaultValue<R>();
    }
    const jsonrpccxx::named_parameter named = namedParams(params);
    const std::string method = record.methodName(op);
    const std::string id = requestIdMaker();
    return client->call<R>(id, method, named);
}

}  // namespace

NamedRecord::NamedRecord(const char *className, const std::string &name, JsonRpcClient *client, bool mock)
    : client_(client), name_(name), mock_(mock), className_(className)
{
}

std::string NamedRecord::methodName(const char *op) const
{
    std::string method;
    method.reserve(name_.size() + 32);
    method += name_;
    method += '.';
    method += className_;
    method += '.';
    method += op;
    return method;
}

template <class R>
R NamedRecord::call(const char *op, Params params) const
{
    return remoteCall<R>(*this, client_, mock_, op, params);
}

ControllerRecord::ControllerRecord(const char *className, JsonRpcClient *client, bool mock)
    : client_(client), mock_(mock), className_(className)
{
}

std::string ControllerRecord::methodName(const char *op) const
{
    std::string method(className_);
    method += '.';
    method += op;
    return method;
}

template <class R>
R ControllerRecord::call(const char *op, Params params) const
{
    return remoteCall<R>(*this, client_, mock_, op, params);
}

// The result types of the interface's remote operations.
#define ZORV_RESULT_TYPE(...)                                                  \
    template __VA_ARGS__ NamedRecord::call<__VA_ARGS__>(const char *, Params) const; \
    template __VA_ARGS__ ControllerRecord::call<__VA_ARGS__>(const char *, Params) const;
ZORV_RESULT_TYPE(bool)
ZORV_RESULT_TYPE(short)
ZORV_RESULT_TYPE(int)
ZORV_RESULT_TYPE(unsigned int)
ZORV_RESULT_TYPE(uint64_t)
ZORV_RESULT_TYPE(float)
ZORV_RESULT_TYPE(double)
ZORV_RESULT_TYPE(std::string)
ZORV_RESULT_TYPE(common_interface::AxisModeType)
ZORV_RESULT_TYPE(common_interface::OperationalModeType)
ZORV_RESULT_TYPE(common_interface::RobotControlModeType)
ZORV_RESULT_TYPE(common_interface::RobotModeType)
ZORV_RESULT_TYPE(common_interface::RuntimeState)
ZORV_RESULT_TYPE(common_interface::SafeguedStopType)
ZORV_RESULT_TYPE(common_interface::SafetyModeType)
ZORV_RESULT_TYPE(common_interface::StandardInputAction)
ZORV_RESULT_TYPE(common_interface::StandardOutputRunState)
ZORV_RESULT_TYPE(std::vector<char>)
ZORV_RESULT_TYPE(std::vector<int>)
ZORV_RESULT_TYPE(std::vector<float>)
ZORV_RESULT_TYPE(std::vector<double>)
ZORV_RESULT_TYPE(std::vector<std::string>)
ZORV_RESULT_TYPE(std::vector<std::vector<double>>)
ZORV_RESULT_TYPE(std::vector<common_interface::JointServoModeType>)
ZORV_RESULT_TYPE(std::vector<common_interface::JointStateType>)
ZORV_RESULT_TYPE(std::vector<common_interface::RobotMsg>)
ZORV_RESULT_TYPE(std::unordered_map<std::string, std::vector<double>>)
ZORV_RESULT_TYPE(std::tuple<int, int, std::string>)
ZORV_RESULT_TYPE(std::tuple<double, std::vector<double>, std::vector<double>, std::vector<double>>)
ZORV_RESULT_TYPE(std::tuple<std::string, double>)
ZORV_RESULT_TYPE(std::tuple<std::string, std::string>)
ZORV_RESULT_TYPE(std::tuple<std::string, std::string, int>)
ZORV_RESULT_TYPE(std::tuple<std::string, std::vector<double>>)
ZORV_RESULT_TYPE(std::tuple<std::vector<double>, int>)
ZORV_RESULT_TYPE(std::tuple<std::vector<double>, std::vector<double>, double, std::vector<double>>)
ZORV_RESULT_TYPE(std::tuple<std::vector<double>, std::vector<double>, double, std::vector<double>, double>)
ZORV_RESULT_TYPE(std::tuple<std::vector<double>, std::vector<double>, std::vector<double>>)
ZORV_RESULT_TYPE(std::tuple<std::vector<std::string>, int>)
ZORV_RESULT_TYPE(std::tuple<std::vector<std::vector<double>>, int>)
#undef ZORV_RESULT_TYPE

}  // namespace jsonrpc_client
}  // namespace kovo
