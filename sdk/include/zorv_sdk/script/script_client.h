#pragma once

#include <functional>
#include <memory>
#include <string>

#include "zorv_sdk/common/log.h"
#include "zorv_sdk/global.h"
#include "zorv_sdk/script/script_writer.h"

namespace kovo {
namespace zorv_sdk {

/// Client of the controller's script channel: sends programs in the
/// controller's script language, each ended by "\r\n\r\n", and hands the
/// controller's variable updates and script errors to the subscribed
/// callbacks on the client's receive thread.
///
/// Operations return int status codes (0 success, negative failure) and
/// report details through the log handler. They throw only for a TCP
/// address that is not a numeric IPv4 or IPv6 address, a socket option that
/// cannot be set, a failed close after a failed write, and an empty writer
/// callback given to send().
///
/// Threads. Each client has one receive thread; while the client is logged
/// in it reads, and the variable-update and script-error callbacks run on
/// it, one after the other; no reply is read while one of them runs. The
/// event handler runs on the thread that finds the link closed or lost, with
/// no lock of the client held: the program's own thread in disconnect(),
/// hasConnected(), connect(), login(), a sendFile() whose write fails, and
/// the destruction; the receive thread when a read fails. The log handler
/// runs on whichever thread logs the line.
///
/// Calling back into the client from a callback or handler on the receive
/// thread: every operation works there. The sends write on the calling
/// thread and need nothing of the receive thread; disconnect, connect and
/// login make a new session as anywhere, login answering at once (0 when
/// connected) and the reading starting once the callback has returned; the
/// client may be destroyed there, and is freed once the callback has
/// returned, nothing of it running after. A handler called by the
/// destruction finds the link closed, and a connect there fails.
class ZORV_SDK_EXPORT ScriptClient
{
public:
    /// type 0: TCP; 1: the local stream socket "/run/kovo/script.socket".
    /// Any other type makes a client without a transport, whose int
    /// operations all return -1.
    explicit ScriptClient(int type = 0);
    /// Logs out and disconnects.
    ~ScriptClient();

    ScriptClient(const ScriptClient &) = delete;
    ScriptClient &operator=(const ScriptClient &) = delete;

    /// An empty handler keeps the previous one (the default handler at first).
    /// The handler runs on the thread that logs: the caller's, or the
    /// receive thread.
    void setLogHandler(LogHandler handler);

    /// Connects to ip (numeric IPv4 or IPv6) and port over TCP; the local
    /// socket transport ignores both. Returns 0 connected, 1 already
    /// connected, -1 failed.
    int connect(const std::string &ip, int port);
    /// Whether the link is up; finding it closed or broken tears it down and
    /// reports event 1. Consumes nothing of the reply stream.
    bool hasConnected() const;

    /// Starts receiving; the channel has no login message, so user and
    /// password are not used. Returns 0, or -1 when not connected or when the
    /// receive thread did not start within one second.
    int login(const std::string &user, const std::string &password);
    bool hasLogined();
    /// Stops receiving after the read in progress; returns 0.
    int logout();
    /// Closes the link and reports event 1; 0 when not connected. -1 when
    /// cancelling the socket's operations failed.
    int disconnect();

    /// Sends the content of the file at path. Returns 0 when written, -1
    /// otherwise; a file that cannot be read, or a text holding "\r\n\r\n"
    /// anywhere but at its end, is refused and nothing is sent.
    int sendFile(const std::string &path);
    /// Sends script unchanged; same rules as sendFile.
    int sendString(const std::string &script);
    /// Sends "def <name>() " with a line end, what writer writes, then "end"
    /// with a line end. Returns 0 when written, -1 otherwise.
    int send(const std::string &name, std::function<int(ScriptWriter &)> writer);

    /// Each subscription replaces the stored callback of its kind (an empty
    /// one switches the delivery off); subscribe before login. The callbacks
    /// run on the receive thread. Return 0.
    int subscribeVariableUpdate(std::function<void(const std::string &name, const std::string &value)> callback);
    int subscribeScriptError2(std::function<void(const std::string &data, const std::string &traceback)> callback);
    int subscribeScriptError(std::function<void(const std::string &data)> callback);

    /// Called with 1 each time the link is found closed or lost, on the
    /// thread that found it (see the class comment); returns 0.
    int setEventHandler(std::function<void(int)> handler);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace zorv_sdk
}  // namespace kovo
