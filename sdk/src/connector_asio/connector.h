#pragma once

#include <string>

#include "rpc/client_connector.h"
#include "zorv_sdk/common/log.h"

namespace kovo {
namespace zorv_sdk {

/// The controller link under the RPC client: one stream connection carrying
/// one SOF frame per request and per reply. Failures of Send are thrown as
/// ZorvException (-1 to -7); connect returns -8.
class Connector : public jsonrpc_client::IClientConnector
{
public:
    ~Connector() override = default;

    std::string Send(const std::string &request) override = 0;
    /// An empty handler is ignored.
    virtual void setLogHandler(LogHandler handler) = 0;
    /// An empty handler clears it; returns 0.
    virtual int setEventHandler(EventHandler handler) = 0;
    /// 0, or -8 when the connection cannot be made.
    virtual int connect(const std::string &host, int port) = 0;
    /// Probes the connection without consuming any byte.
    virtual bool hasConnected() = 0;
    virtual int login(const std::string &user, const std::string &password) = 0;
    virtual bool hasLogined() = 0;
    /// Milliseconds; 0 and negative values are ignored. Returns 0.
    virtual int setRequestTimeout(int milliseconds) = 0;
    virtual int getRequestTimeout() = 0;
    virtual int logout() = 0;
    /// 0, or -1 when cancelling the socket's operations failed.
    virtual int disconnect() = 0;
    /// While set, requests pass without login.
    virtual void forceLogined(bool forced) = 0;
    virtual LogHandler getLogHandler() = 0;
};

}  // namespace zorv_sdk
}  // namespace kovo
