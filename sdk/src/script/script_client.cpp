/*
 * Gives callers one script client over two interchangeable transports, picked by a number at
 * construction, plus a pair of C functions to create and destroy it. Calls on the client pass
 * through Impl to the transport, which keeps the connection, login and callback state. Only
 * connect does more than forward, because the local transport needs a different target. A client
 * whose type matches neither transport still exists, but reports false or -1.
 */
#include "zorv_sdk/script/script_client.h"

#include "connector_script_tcp/connector_script_tcp.h"
#include "connector_script_uds/connector_script_uds.h"
#include "zorv_sdk/script/script_client_c.h"

namespace kovo {
namespace zorv_sdk {

struct ScriptClient::Impl
{
    explicit Impl(int transport) : type(transport)
    {
        // Types other than 0 and 1 leave connector null, so users of it test it first.
        if (type == 0) {
            connector = std::make_shared<ConnectorScriptTcp>();
        } else if (type == 1) {
            connector = std::make_shared<ConnectorScriptUds>();
        }
    }

    int connect(const std::string &ip, int port)
    {
        if (!connector) {
            return -1;
        }
        // Type 1 ignores the caller's ip and port.
        if (type == 0) {
            return connector->connect(ip, port);
        }
        // The controller's local socket has a fixed path.
        return connector->connect(ConnectorScriptUds::socketPath(), 0);
    }

    // Shared, so that the transport can outlive the client when letGo has to defer freeing it.
    std::shared_ptr<ConnectorScript> connector;
    int type;
};

ScriptClient::ScriptClient(int type) : d_(std::make_unique<Impl>(type))
{
}

ScriptClient::~ScriptClient()
{
    if (d_->connector) {
        // The event handler that the disconnect calls may call this client:
        // it finds the link closed, and a connect fails.
        d_->connector->beginClose();
        d_->connector->logout();
        d_->connector->disconnect();
        // May be destroyed from the transport's own event handler.
        auto connector = std::move(d_->connector);
        // The by-value parameter takes over this last local share, so the transport stays alive
        // while letGo runs. On the receive thread it is kept until that thread ends, as a thread
        // cannot join itself.
        connector->letGo(std::move(connector));
    }
}

void ScriptClient::setLogHandler(LogHandler handler)
{
    // Without a transport the handler is dropped, and the void return gives no sign of it.
    if (d_->connector) {
        d_->connector->setLogHandler(std::move(handler));
    }
}

int ScriptClient::connect(const std::string &ip, int port)
{
    return d_->connect(ip, port);
}

bool ScriptClient::hasConnected() const
{
    // Constness stops at the pointer, so this const method can call the transport's non-const
    // hasConnected().
    return d_->connector ? d_->connector->hasConnected() : false;
}

int ScriptClient::login(const std::string &user, const std::string &password)
{
    return d_->connector ? d_->connector->login(user, password) : -1;
}

bool ScriptClient::hasLogined()
{
    return d_->connector ? d_->connector->hasLogined() : false;
}

int ScriptClient::logout()
{
    return d_->connector ? d_->connector->logout() : -1;
}

int ScriptClient::disconnect()
{
    return d_->connector ? d_->connector->disconnect() : -1;
}

int ScriptClient::sendFile(const std::string &path)
{
    return d_->connector ? d_->connector->sendFile(path) : -1;
}

int ScriptClient::sendString(const std::string &script)
{
    return d_->connector ? d_->connector->sendString(script) : -1;
}

int ScriptClient::send(const std::string &name, std::function<int(ScriptWriter &)> writer)
{
    // With no transport the writer is never run.
    return d_->connector ? d_->connector->send(name, std::move(writer)) : -1;
}

int ScriptClient::subscribeVariableUpdate(std::function<void(const std::string &, const std::string &)> callback)
{
    return d_->connector ? d_->connector->subscribeVariableUpdate(std::move(callback)) : -1;
}

int ScriptClient::subscribeScriptError2(std::function<void(const std::string &, const std::string &)> callback)
{
    return d_->connector ? d_->connector->subscribeScriptError2(std::move(callback)) : -1;
}

int ScriptClient::subscribeScriptError(std::function<void(const std::string &)> callback)
{
    return d_->connector ? d_->connector->subscribeScriptError(std::move(callback)) : -1;
}

int ScriptClient::setEventHandler(std::function<void(int)> handler)
{
    return d_->connector ? d_->connector->setEventHandler(std::move(handler)) : -1;
}

}  // namespace zorv_sdk
}  // namespace kovo

extern "C" {

kovo::zorv_sdk::ScriptClient *createScriptClient(int type)
{
    // The caller owns the result and releases it with destroyScriptClient. An unknown type still
    // gives a non-null client.
    return new kovo::zorv_sdk::ScriptClient(type);
}

void destroyScriptClient(kovo::zorv_sdk::ScriptClient *client)
{
    // Null is accepted; otherwise the destructor logs out and disconnects first.
    delete client;
}

}  // extern "C"
