#pragma once

#include <string>

#include "jsonrpc/client_connector.h"
#include "jsonrpc/common.h"
#include "jsonrpc/result.h"

namespace jsonrpccxx {

/// Sends JSON-RPC requests with named parameters through a connector and
/// checks the replies. Keeps no state between calls; any number of threads
/// may call at once (the connector serialises what it must).
class JsonRpcClient
{
public:
    JsonRpcClient(IClientConnector &connector, version v);
    virtual ~JsonRpcClient() = default;

    /// One call: builds the request, sends it and returns the reply's
    /// "result". Throws JsonRpcException for an error reply or a reply that
    /// fails the checks, the JSON library's exception when the request cannot
    /// be written (a string that is not UTF-8), and whatever Send throws.
    json CallMethodNamed(const std::string &id, const std::string &name, const named_parameter &params = {});

    template <typename T>
    T CallMethodNamed(const std::string &id, const std::string &name, const named_parameter &params = {})
    {
        return readResult<T>(CallMethodNamed(id, name, params));
    }

    /// The request text: compact JSON with the members "id", "jsonrpc",
    /// "method" and, only when there are parameters, "params", every object's
    /// members in ascending byte order.
    static std::string BuildRequest(const std::string &id, const std::string &name, const named_parameter &params);

    /// Checks a reply text and returns its "result"; throws JsonRpcException.
    static json CheckReply(const std::string &reply);
    /// The same checks of a reply already parsed, after the parse step.
    static json CheckReplyValue(json value);

protected:
    IClientConnector &connector_;
    version version_;
};

}  // namespace jsonrpccxx
