#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include <asio/generic/stream_protocol.hpp>
#include <asio/io_context.hpp>

#include "script/connector_script.h"
#include "script/script_reply.h"

namespace kovo {
namespace zorv_sdk {

/// What the TCP and local-socket transports share: everything but connect.
/// The derived transport opens and connects the socket of a fresh link
/// (newLink) inside its connect, with mutex() held, and then calls
/// setConnected().
class ConnectorScriptStream : public ConnectorScript, public std::enable_shared_from_this<ConnectorScriptStream>
{
public:
    /// The texts and settings in which the two transports differ.
    struct Profile
    {
        bool tcp;
        const char *loginDone;
        const char *loginTimeout;
        const char *logout;
        const char *disconnectFailed;
        const char *recvFailed;
        // Per send operation: not connected, not logged in, write failed.
        struct SendTexts
        {
            const char *notConnected;
            const char *notLogined;
            const char *writeFailed;
        };
        SendTexts send;
        SendTexts sendString;
        SendTexts sendFile;
        /// Longest wait for a stalled write to make progress; -1 for none.
        int sendTimeoutMs;
    };

    ~ConnectorScriptStream() override;

    void setLogHandler(LogHandler handler) override;
    bool hasConnected() override;
    int login(const std::string &user, const std::string &password) override;
    bool hasLogined() override;
    int logout() override;
    int disconnect() override;
    int sendFile(const std::string &path) override;
    int sendString(const std::string &script) override;
    int send(const std::string &name, std::function<int(ScriptWriter &)> writer) override;
    int subscribeVariableUpdate(VariableUpdateCallback callback) override;
    int subscribeScriptError2(ScriptError2Callback callback) override;
    int subscribeScriptError(ScriptErrorCallback callback) override;
    int setEventHandler(std::function<void(int)> handler) override;
    void beginClose() override { abandoned_ = true; }
    void letGo(std::shared_ptr<ConnectorScript> self) override;

    /// For tests: reads started, and chunks received and fully handled
    /// (callbacks included), so far.
    std::uint64_t readsStarted() const { return readsStarted_; }
    std::uint64_t chunksReceived() const { return chunksReceived_; }
    std::uint64_t bytesReceived() const { return bytesReceived_; }

protected:
    using Socket = asio::generic::stream_protocol::socket;

    /// Send buffer both transports ask for, so a long script goes out in
    /// few writes.
    static constexpr int kSendBufferSize = 10485760;

    /// One connection: its event loop and its socket (destroyed first).
    struct Link
    {
        explicit Link(std::uint64_t n) : number(n) {}
        const std::uint64_t number;  // counts the connections of this transport
        asio::io_context context;
        Socket socket{context};
    };

    explicit ConnectorScriptStream(const Profile &profile);

    std::recursive_mutex &mutex() { return mutex_; }
    const LogHandler &logHandler() const { return logHandler_; }
    /// Closes and releases the current link and installs a fresh one.
    std::shared_ptr<Link> newLink();
    void setConnected() { connected_ = true; }
    /// A share of this transport for the length of an operation that calls
    /// the event handler and goes on afterwards (empty when the transport is
    /// not owned through a shared pointer).
    std::shared_ptr<ConnectorScriptStream> keepAlive() { return weak_from_this().lock(); }
    /// The owner has let go: an operation that called the event handler
    /// stops there.
    bool abandoned() const { return abandoned_; }
    /// Connect's first step: probes the link, then takes `lock` on mutex().
    /// 1 (the warning logged) when the link is up, -1 when the owner is
    /// going or let go of the transport meanwhile, 0 to go on.
    int beginConnect(const char *warning, std::unique_lock<std::recursive_mutex> &lock);

private:
    std::shared_ptr<Link> currentLink();
    void recvPolling();
    void readSession();
    int doRead(const std::shared_ptr<Link> &link);
    void onReceive(Link *link, const std::error_code &error, std::size_t bytes);
    /// Connected and logged in; otherwise logs the operation's refusal.
    bool readyToSend(const Profile::SendTexts &texts);
    // Writes the script; `lost` is set when a failed write closed the link.
    int sendText(const std::string &text, const Profile::SendTexts &texts, bool checkMarker, bool &lost);
    bool onReceiveThread() const { return std::this_thread::get_id() == threadId_; }
    // Calls the event handler with 1, with no lock held; nothing of the
    // transport may be used after it by an operation that holds no share.
    void reportLoss();
    std::error_code writeAll(Socket &socket, const std::string &bytes);

    const Profile profile_;

    std::recursive_mutex mutex_;
    std::condition_variable_any wakeup_;
    // Guards link_ and the socket calls made outside the receive thread's
    // event loop (cancel, close, starting a read, the probe). Short holds only.
    std::mutex linkMutex_;
    std::shared_ptr<Link> link_;
    std::uint64_t links_ = 0;  // under linkMutex_
    std::thread thread_;
    std::thread::id threadId_;
    // Set by letGo on the receive thread: the thread frees the transport as
    // it ends.
    std::shared_ptr<ConnectorScript> retired_;
    std::atomic<bool> abandoned_{false};  // the owner is going, or gone
    LogHandler logHandler_;
    std::atomic<bool> running_{true};
    std::atomic<bool> connected_{false};
    std::atomic<bool> logined_{false};
    std::atomic<bool> polling_{false};

    // Receive thread only: the link on which a read is pending.
    std::shared_ptr<Link> readingLink_;
    std::array<char, 65536> readBuffer_{};
    ScriptReplyReader reader_;
    std::uint64_t readerLink_ = 0;  // number of the link whose bytes the reader holds
    std::mutex handlerMutex_;
    std::function<void(int)> eventHandler_;

    std::atomic<std::uint64_t> readsStarted_{0};
    std::atomic<std::uint64_t> chunksReceived_{0};
    std::atomic<std::uint64_t> bytesReceived_{0};
};

}  // namespace zorv_sdk
}  // namespace kovo
