// The proxy pattern behind every remote operation, compiled once for each
// result type of the interface so that the files of rows stay light.

#include "proxies/record.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "proxies/mock_values.h"
#include "rpc/client_anchor.h"
#include "rpc/json_rpc_client.h"
#include "rpc/request_id.h"
#include "zorv_sdk/interface/types.h"

namespace kovo {
namespace jsonrpc_client {

// Called through a pointer so that another maker can be put in, such as one that returns fixed
// ids. It must not be null when a request is made, and as a plain global it should be changed only
// while no other thread is making calls.
std::string (*requestIdMaker)() = &makeRequestId;

namespace {

jsonrpccxx::named_parameter namedParams(Params params)
{
    jsonrpccxx::named_parameter named;
    for (const Param &param : params) {
        // Indexing the map inserts an empty value under the key, and write() then fills it in
        // place. If two parameters had the same key, the later one would replace the earlier.
        param.write(named[param.key()]);
    }
    return named;
}

}  // namespace

Record::Record(std::string prefix, ClientRef client, bool mock)
    : client_(std::move(client)), mock_(mock), prefix_(std::move(prefix))
{
}

// The prefix already ends in a dot, so "Math." and "poseAdd" join without a separator.
std::string Record::methodName(const char *op) const
{
    return prefix_ + op;
}

template <class R>
R Record::call(const char *op, Params params) const
{
    // Tested first, so that mock mode builds no parameters, takes no request id and does not touch
    // the client.
    if (mock_) {
        return defaultValue<R>();
    }
    const jsonrpccxx::named_parameter named = namedParams(params);
    const std::string method = methodName(op);
    const std::string id = requestIdMaker();
    // A named local, so it lasts until the function returns and spans the whole request; an
    // unnamed temporary would end at this line.
    const ClientAnchor::Call call(client_);
    if (JsonRpcClient *client = call.client()) {
        return client->call<R>(id, method, named);
    }
    // The caller then receives the same default as in mock mode, so the return value alone does
    // not show that no request was sent.
    call.refuse();
    return defaultValue<R>();
}

// Builds "<name>.<Class>.", for example "rob1" and "MotionControl" into "rob1.MotionControl.".
NamedRecord::NamedRecord(const char *className, const std::string &name, ClientRef client, bool mock)
    : Record(name + '.' + className + '.', std::move(client), mock)
{
}

ControllerRecord::ControllerRecord(const char *className, ClientRef client, bool mock)
    : Record(std::string(className) + '.', std::move(client), mock)
{
}

// The result types of the interface's remote operations.
#define ZORV_RESULT_TYPE(...) template __VA_ARGS__ Record::call<__VA_ARGS__>(const char *, Params) const;
// The body of call() is visible only in this file, so each result type has to be instantiated here
// or its callers will not link. The macro is variadic because tuple types contain commas.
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
