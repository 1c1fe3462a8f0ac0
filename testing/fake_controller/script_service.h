#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fake_controller {

/// The controller's script channel, as a test double. A client sends script
/// text, each script ended by "\r\n\r\n"; the service records every byte it
/// receives and the scripts cut at that marker, and writes back whatever
/// reply bytes a test hands it, cut into writes as the test chooses.
///
/// It listens on TCP 127.0.0.1 (port 0, see port()) or on a local stream
/// socket, and is accepting before the constructor returns. Several clients
/// may connect one after the other; replies and fault commands go to the most
/// recently accepted connection that is still open.
class ScriptService
{
public:
    using Ms = std::chrono::milliseconds;

    /// TCP on 127.0.0.1, port chosen by the system.
    ScriptService();
    /// TCP on the given IPv4 address and port (0: chosen by the system).
    ScriptService(const std::string &address, std::uint16_t port);
    /// Local stream socket at path; an old file there is removed first and
    /// the file is removed again by the destructor.
    explicit ScriptService(const std::string &socketPath);
    ~ScriptService();

    ScriptService(const ScriptService &) = delete;
    ScriptService &operator=(const ScriptService &) = delete;

    /// TCP port (0 for a local socket).
    std::uint16_t port() const { return port_; }
    /// Path of the local socket (empty for TCP).
    const std::string &socketPath() const { return path_; }

    /// Connections accepted so far.
    int connectionCount() const;
    bool waitForConnections(int count, Ms timeout) const;
    /// Waits until count connections have ended (closed by the peer or
    /// reset by resetClient).
    bool waitForClosed(int count, Ms timeout) const;

    /// Every byte received, over all connections, in arrival order.
    std::string received() const;
    /// The scripts received, each without its end marker, in arrival order.
    std::vector<std::string> scripts() const;
    bool waitForBytes(std::size_t count, Ms timeout) const;
    bool waitForScripts(std::size_t count, Ms timeout) const;
    /// Forgets what was received so far.
    void clearReceived();

    /// Called on the service thread for every complete script; a non-empty
    /// result is written back on the same connection as one write.
    void onScript(std::function<std::string(const std::string &script)> handler);

    /// The current connection is the most recently accepted one still open;
    /// when there is none yet, the calls below wait up to 5 s for one.
    ///
    /// Writes each element as one write to the current connection (with TCP
    /// no-delay on, so each write leaves at once). False when there is no
    /// open connection or a write fails.
    bool sendReply(const std::vector<std::string> &writes);
    bool sendReply(const std::string &bytes);

    /// Orderly close of the current connection (the client reads end of
    /// stream).
    void closeClient();
    /// Abortive close of the current connection (the client sees a reset).
    void resetClient();
    /// Stops reading from every connection, so that a client's writes back
    /// up; resumeReading() reads on.
    void stopReading();
    void resumeReading();
    /// Closes the listening socket: later connects are refused.
    void refuseConnections();

private:
    struct Connection;

    void listenTcp(const std::string &host, std::uint16_t port);
    void listenLocal();
    void start();
    void run();
    void acceptOne();
    void readFrom(const std::shared_ptr<Connection> &connection);
    /// Counts the connection as ended (once) and closes it.
    void endConnection(const std::shared_ptr<Connection> &connection, bool abortive);
    std::shared_ptr<Connection> current() const;
    void runOnServiceThread(std::function<void()> command);
    void wake();

    bool local_ = false;
    std::uint16_t port_ = 0;
    std::string path_;
    int listenFd_ = -1;
    int wakeFd_ = -1;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::shared_ptr<Connection>> connections_;
    std::deque<std::function<void()>> commands_;
    std::function<std::string(const std::string &)> scriptHandler_;
    std::string received_;
    std::vector<std::string> scripts_;
    int accepted_ = 0;
    int closed_ = 0;
    bool reading_ = true;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace fake_controller
