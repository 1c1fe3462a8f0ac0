#pragma once

#include <string>

#include "jsonrpc/client.h"
#include "rpc/client_connector.h"
#include "rpc/default_value.h"
#include "zorv_sdk/common/zorv_exception.h"

namespace kovo {
namespace jsonrpc_client {

/// Maps a JSON-RPC error code to an SDK error code: the standard codes to
/// -9 .. -14, the server range -32099 .. -32000 and every other code the
/// controller sends to -13.
int sdkCodeOf(int jsonRpcCode);

/// What a call keeps alive while it runs: the last handle on the client may
/// go from an event handler called back inside the call.
class CallOwner
{
public:
    virtual void hold() = 0;
    /// May free the owner.
    virtual void release() = 0;

protected:
    ~CallOwner() = default;
};

/// The typed call layer of one connection. Keeps no state between calls;
/// every thread may call at once.
class JsonRpcClient : public jsonrpccxx::JsonRpcClient
{
public:
    /// `owner` (optional) is held for the length of every call.
    JsonRpcClient(IClientConnector &connector, jsonrpccxx::version v, CallOwner *owner = nullptr);
    ~JsonRpcClient() override;

    /// Calls `method` with the named parameters and returns the reply's
    /// "result" as T. A failure stores its SDK code as the calling thread's
    /// last error and throws ZorvException (the link's own failures, -1 to
    /// -7, unchanged; every other failure with the method name as prefix),
    /// or, in exception-free mode, returns defaultValue<T>().
    template <typename T>
    T call(const std::string &id, const std::string &method, const jsonrpccxx::named_parameter &params)
    {
        const Hold hold(owner_);
        try {
            return callOrThrow<T>(id, method, params);
        } catch (const common_interface::ZorvException &) {
            if (!sdkConnector_.exceptionFree) {
                throw;
            }
        }
        return defaultValue<T>();
    }

    /// As call, but always throws on failure, whatever the connection's
    /// exception-free flag (used where a mock value would hide a failure).
    template <typename T>
    T callOrThrow(const std::string &id, const std::string &method, const jsonrpccxx::named_parameter &params)
    {
        const Hold hold(owner_);
        try {
            return jsonrpccxx::readResult<T>(roundTrip(id, method, params));
        } catch (...) {
            throwFailure(method);
        }
    }

    /// Sets the connection's exception-free flag; returns 0.
    int setExceptionFree(bool enable);
    bool exceptionFree() const;

    /// The calling thread's last error (0 until a call on it fails).
    static int errorCode();
    /// Sets it (the C layers report their own refusals there too).
    static void setErrorCode(int code);

private:
    // The kit's call: the request out, the reply's "result" back; the reply
    // is parsed once, by the link when it already did so.
    nlohmann::json roundTrip(const std::string &id, const std::string &method,
                             const jsonrpccxx::named_parameter &params);

    struct Hold
    {
        explicit Hold(CallOwner *o) : owner(o)
        {
            if (owner) {
                owner->hold();
            }
        }
        ~Hold()
        {
            if (owner) {
                owner->release();
            }
        }
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;
        CallOwner *owner;
    };

    // Called inside a catch block: stores the SDK code of the exception being
    // handled and throws the matching ZorvException.
    [[noreturn]] void throwFailure(const std::string &method);

    IClientConnector &sdkConnector_;
    CallOwner *owner_;
};

}  // namespace jsonrpc_client
}  // namespace kovo
