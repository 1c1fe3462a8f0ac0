#pragma once

#include <string>

#include "zorv_sdk/common/log.h"
#include "zorv_sdk/global.h"
#include "zorv_sdk/zorv_api.h"

namespace kovo {
namespace zorv_sdk {

/// A program's connection to one controller's RPC service. Copies are
/// handles on the same connection; the last one to go logs out and
/// disconnects. Any number of threads may share one client: remote calls
/// run one at a time, and a caller that waits more than 100 ms for its turn
/// gets ZorvException -4.
///
/// The interface objects it hands out may be kept past it, but they work only
/// while it lives: afterwards each call fails with ZorvException -1 "RPC
/// client has not connected" (in exception-free mode: the mock value, and -1
/// as the thread's last error). The last handle lets the calls of those
/// objects that are under way on other threads end first (each within its
/// request time-out) before it closes the link.
class ZORV_SDK_EXPORT RpcClient : public common_interface::ZorvApi
{
public:
    /// The argument is not used.
    explicit RpcClient(int mode = 0);
    RpcClient(const RpcClient &other);
    RpcClient &operator=(const RpcClient &other);
    ~RpcClient() override;

    /// Connects over TCP (host: a numeric IPv4 address), or to the
    /// controller's local socket "/run/kovo/rpc.socket" for an empty host with
    /// port 0, and checks the controller's interface version. Returns 0 (also
    /// when already connected with a checked version); -8 connect failed;
    /// -6 the controller lacks the version query; -7 the query failed;
    /// -99999 it failed otherwise; -15 the controller's major interface
    /// version differs (the link is closed again). A host text that is not an
    /// address throws asio's system_error.
    int connect(const std::string &host, int port);
    /// 0, or -1 when the socket's operations could not be cancelled.
    int disconnect();
    /// Probes the connection (without consuming data); false after a loss,
    /// which is reported once to the event handler with 1.
    bool hasConnected() const;
    /// Logs in and learns the robot and axis names. Returns 0, or -2 (nothing
    /// sent) for a user name or password holding a line feed. A refused login
    /// is logged ("login failed"). Throws ZorvException when the robot names
    /// cannot be read (outside exception-free mode).
    int login(const std::string &user, const std::string &password);
    /// Forgets the robot names and objects; sends nothing. Returns 0.
    int logout();
    bool hasLogined();
    /// Milliseconds (default 100); values of 0 or less are ignored. Returns 0.
    int setRequestTimeout(int milliseconds);
    /// The request time-out in milliseconds, so that a caller that needs
    /// another one for a while can put it back.
    int getRequestTimeout() const;
    /// Called with 1 when the connection is closed or lost. Returns 0.
    int setEventHandler(EventHandler handler);
    /// An empty handler is ignored.
    void setLogHandler(LogHandler handler);
    /// While set, failed remote calls return mock values and store their code
    /// as the thread's last error instead of throwing. Returns 0.
    int setExceptionFree(bool enable);
    /// The calling thread's last error code (0 when no call on it failed).
    int errorCode() const;
    /// Asks the controller to shut down (only when logged in). Returns 0;
    /// throws the link's ZorvException.
    int shutdown();
    /// Switches the controller's own RPC logging (only when logged in).
    /// Returns 0; throws the link's ZorvException.
    int enableServerRpcLogging(bool enable);

private:
    void release();
};

}  // namespace zorv_sdk
}  // namespace kovo

extern "C" {
/// A new client (the argument is passed to its constructor).
ZORV_SDK_EXPORT kovo::zorv_sdk::RpcClient *createRpcClient(int mode);
/// Destroys a client made by createRpcClient; null is ignored.
ZORV_SDK_EXPORT void destroyRpcClient(kovo::zorv_sdk::RpcClient *client);
}
