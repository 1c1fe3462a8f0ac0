#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <condition_variable>

#include <asio/error_code.hpp>
#include <asio/generic/stream_protocol.hpp>
#include <asio/io_context.hpp>
#include <nlohmann/json.hpp>

#include "connector_asio/connector.h"
#include "connector_asio/reply_reader.h"

namespace kovo {
namespace zorv_sdk {

/// The controller's local RPC socket, used when connect gets an empty host and
/// port 0. Tests point it elsewhere; not part of the library's interface.
std::string rpcLocalSocketPath();
void setRpcLocalSocketPath(const std::string &path);

/// The link: TCP (IPv4, numeric addresses only) or a local stream socket,
/// opened through asio. It has no thread of its own: the thread that sends a
/// request writes it and waits for the socket itself until the reply with
/// the request's id, a failure, or the request time-out.
///
/// Threads: requests are serialised by the request lock (a caller waits at
/// most 100 ms, else -4). Only the lock's holder reads and writes the
/// socket. A disconnect or a failed probe from another thread while a
/// request runs marks the link closed and wakes the waiting request, which
/// then ends with -7 and releases the socket.
class ConnectorAsio : public Connector
{
public:
    using Socket = asio::generic::stream_protocol::socket;

    ConnectorAsio();
    ~ConnectorAsio() override;

    ConnectorAsio(const ConnectorAsio &) = delete;
    ConnectorAsio &operator=(const ConnectorAsio &) = delete;

    std::string Send(const std::string &request) override;
    void setLogHandler(LogHandler handler) override;
    int setEventHandler(EventHandler handler) override;
    /// An empty host with port 0 selects the local socket (rpcLocalSocketPath).
    /// A host that is not a numeric address throws asio's system_error. A
    /// TCP connect that gets no answer gives up after kSocketTimeoutMs (-8).
    int connect(const std::string &host, int port) override;
    bool hasConnected() override;
    /// 0; -2 (nothing sent) when the user name or the password holds a line
    /// feed, which would shift the login text's fields.
    int login(const std::string &user, const std::string &password) override;
    bool hasLogined() override;
    int setRequestTimeout(int milliseconds) override;
    int getRequestTimeout() override;
    int logout() override;
    int disconnect() override;
    void forceLogined(bool forced) override;
    LogHandler getLogHandler() override;
    /// The reply that the last Send on this thread returned, as parsed for
    /// its id check; false when there is none (a control text's reply).
    bool takeParsedReply(nlohmann::json &reply) override;

    /// Socket time-outs set at connect; the TCP connect and the write of a
    /// request are also bounded by the send time-out.
    static constexpr int kSocketTimeoutMs = 10000;

private:
    class RequestLock;

    // A timed lock built on a plain mutex and a condition variable, so that
    // thread checkers see every hand-over.
    class TimedMutex
    {
    public:
        void lock();
        bool try_lock_for(std::chrono::milliseconds wait);
        void unlock();

    private:
        std::mutex mutex_;
        std::condition_variable released_;
        bool locked_ = false;
    };

    // Send's work under the request lock; `lost` tells whether the link was
    // closed on the way, so that Send reports it once the lock is released.
    std::string sendLocked(const std::string &request, bool &lost);
    std::string request(const std::string &text, int timeoutMs, Socket &socket);

    enum class Wait { Ready, TimedOut, Woken };
    // Waits until `fd` (-1: none) is ready for `events`, the deadline passes,
    // or another thread wakes the link.
    Wait waitFor(int fd, short events, std::chrono::steady_clock::time_point deadline);
    void wake();
    void drainWake();
    [[noreturn]] void failSend(const asio::error_code &error);

    // Marks the link closed. With the request lock the socket is cancelled,
    // closed and released; without it a running request is woken, ends and
    // its thread releases the socket. False when the link was already closed.
    bool shutDown(bool haveLock, asio::error_code &cancelError);
    // disconnect's work once the lock question is settled; `lost` is set
    // when this call closed the link and event 1 is owed. Never calls the
    // event handler: that happens only once no lock is held.
    int disconnectWith(bool haveLock, bool &lost);
    // Inside a request: closes the link and leaves the event to Send.
    void closeDuringRequest();
    // Whether the caller reports a loss itself; false (and the request on
    // this thread reports it) when the lock was only re-entered.
    bool owesEvent(const RequestLock &lock, bool lost);
    // With the request lock: releases a socket left behind by a close that
    // happened without the lock.
    void releaseClosedSocket();
    // Cancels, closes and forgets the socket, if any; the cancel's error. The
    // caller holds linkMutex_.
    asio::error_code dropSocket();

    void notify(int event);
    std::string lastRequest() const;
    void setLastRequest(const std::string &request);
    std::string readFailed(const std::string &request, const asio::error_code &error) const;

    TimedMutex requestMutex_;
    std::atomic<std::thread::id> owner_{};  // thread holding requestMutex_

    mutable std::mutex linkMutex_;  // socket_ and ioContext_ pointers, and closing the socket
    std::shared_ptr<asio::io_context> ioContext_;  // what the socket is made on; never run
    std::shared_ptr<Socket> socket_;
    bool local_ = false;

    mutable std::mutex handlerMutex_;
    LogHandler logHandler_;
    EventHandler eventHandler_;

    mutable std::mutex lastRequestMutex_;
    std::string lastRequest_;

    // Used only by the thread that holds the request lock.
    ReplyReader reader_;
    std::array<uint8_t, 10240> recvBuffer_;
    std::vector<uint8_t> frame_;  // the request's frame, reused
    bool eventDue_ = false;       // the link was closed during the request

    const int wakeFd_;  // an eventfd that ends a request's wait
    std::atomic<bool> woken_{false};

    std::atomic<bool> connected_{false};
    std::atomic<bool> logined_{false};
    std::atomic<bool> forced_{false};
    std::atomic<int> requestTimeout_{100};
};

}  // namespace zorv_sdk
}  // namespace kovo
