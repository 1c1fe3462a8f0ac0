/*
 * Sends one call over the connector and turns whatever goes wrong into a ZorvException with an SDK
 * code. The header's call templates go through roundTrip and, from their catch block, into
 * throwFailure. The last error is kept per thread, so calls running at once do not overwrite each
 * other's code; a call that succeeds leaves the old value in place.
 */
#include "rpc/json_rpc_client.h"

#include <exception>

#include "zorv_sdk/common/zorv_exception.h"

namespace kovo {
namespace jsonrpc_client {

using common_interface::ZorvException;
namespace ec = common_interface::error_code;

namespace {

thread_local int lastErrorCode = 0;

}  // namespace

int sdkCodeOf(int jsonRpcCode)
{
    // For example -32601 gives kMethodNotFound, while -32050 falls through to the default.
    switch (jsonRpcCode) {
    case jsonrpccxx::invalid_request:
        return ec::kInvalidRequest;
    case jsonrpccxx::method_not_found:
        return ec::kMethodNotFound;
    case jsonrpccxx::invalid_params:
        return ec::kInvalidParams;
    case jsonrpccxx::internal_error:
        return ec::kInternalError;
    case jsonrpccxx::parse_error:
        return ec::kParseError;
    default:
        // The server range, and any code of the controller's own.
        return ec::kServerError;
    }
}

JsonRpcClient::JsonRpcClient(IClientConnector &connector, jsonrpccxx::version v, CallOwner *owner)
    : jsonrpccxx::JsonRpcClient(connector, v), sdkConnector_(connector), owner_(owner)
{
}

JsonRpcClient::~JsonRpcClient() = default;

nlohmann::json JsonRpcClient::roundTrip(const std::string &id, const std::string &method,
                                        const jsonrpccxx::named_parameter &params)
{
    const std::string reply = sdkConnector_.Send(BuildRequest(id, method, params));
    nlohmann::json parsed;
    // Must follow the Send on the same thread, as the parsed value belongs to that thread's last
    // Send. When there is none, the text is parsed below.
    if (sdkConnector_.takeParsedReply(parsed)) {
        return CheckReplyValue(std::move(parsed));
    }
    return CheckReply(reply);
}

int JsonRpcClient::setExceptionFree(bool enable)
{
    sdkConnector_.exceptionFree = enable;
    return 0;
}

bool JsonRpcClient::exceptionFree() const
{
    return sdkConnector_.exceptionFree;
}

int JsonRpcClient::errorCode()
{
    return lastErrorCode;
}

void JsonRpcClient::setErrorCode(int code)
{
    lastErrorCode = code;
}

void JsonRpcClient::throwFailure(const std::string &method)
{
    std::string text;
    try {
        // Rethrows the exception in flight to sort it by type; with none in flight this would end
        // the program. The first matching handler wins, so the specific types stand before
        // std::exception.
        throw;
    } catch (const jsonrpccxx::JsonRpcException &e) {
        lastErrorCode = sdkCodeOf(e.Code());
        text = e.what();
    } catch (const ZorvException &e) {
        // The link's own failures pass on unchanged.
        lastErrorCode = e.code();
        throw;
    } catch (const std::exception &e) {
        lastErrorCode = ec::kParseError;
        text = e.what();
    } catch (...) {
        lastErrorCode = ec::kParseError;
        text = "Unkown exception";
    }
    throw ZorvException(lastErrorCode, method, text);
}

}  // namespace jsonrpc_client
}  // namespace kovo
