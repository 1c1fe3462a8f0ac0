#pragma once

#include <functional>
#include <memory>
#include <string>

#include "zorv_sdk/common/log.h"
#include "zorv_sdk/script/script_writer.h"

namespace kovo {
namespace zorv_sdk {

/// One transport of the script channel: its socket, its event loop, its
/// receive thread and the subscribers' callbacks.
class ConnectorScript
{
public:
    virtual ~ConnectorScript() = default;

    virtual void setLogHandler(LogHandler handler) = 0;
    virtual int connect(const std::string &address, int port) = 0;
    virtual bool hasConnected() = 0;
    virtual int login(const std::string &user, const std::string &password) = 0;
    virtual bool hasLogined() = 0;
    virtual int logout() = 0;
    virtual int disconnect() = 0;
    virtual int sendFile(const std::string &path) = 0;
    virtual int sendString(const std::string &script) = 0;
    virtual int send(const std::string &name, std::function<int(ScriptWriter &)> writer) = 0;
    virtual int subscribeVariableUpdate(
        std::function<void(const std::string &name, const std::string &value)> callback) = 0;
    virtual int subscribeScriptError2(
        std::function<void(const std::string &data, const std::string &traceback)> callback) = 0;
    virtual int subscribeScriptError(std::function<void(const std::string &data)> callback) = 0;
    virtual int setEventHandler(std::function<void(int)> handler) = 0;

    /// The owner is going: from now on nothing new starts (connect fails),
    /// while the owner's teardown closes the link.
    virtual void beginClose() {}
    /// The owner lets go of the transport (`self`, its last share but for
    /// any operation running), possibly from inside one of the transport's
    /// own callbacks; the transport then lives on until that callback is over.
    virtual void letGo(std::shared_ptr<ConnectorScript> self) { self.reset(); }
};

}  // namespace zorv_sdk
}  // namespace kovo
