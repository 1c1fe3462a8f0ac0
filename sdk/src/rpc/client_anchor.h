#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace kovo {
namespace jsonrpc_client {

class JsonRpcClient;

/// How the interface objects of one client reach its call layer. The client
/// record and every object it makes share it, so it outlives the record for
/// as long as the program holds an object. Once the client closes it, an
/// object's call is refused as on a closed link instead of reaching the
/// freed record; the calls already under way end first.
class ClientAnchor
{
public:
    explicit ClientAnchor(JsonRpcClient &client);

    ClientAnchor(const ClientAnchor &) = delete;
    ClientAnchor &operator=(const ClientAnchor &) = delete;

    /// One remote call of an interface object: while it lives, the client
    /// stays open to it. Made on the calling thread, for the call's length.
    class Call
    {
    public:
        /// `anchor` may be null (an object made without a client).
        explicit Call(const std::shared_ptr<ClientAnchor> &anchor);
        ~Call();
        Call(const Call &) = delete;
        Call &operator=(const Call &) = delete;

        /// The call layer, or null when the call is refused.
        JsonRpcClient *client() const { return client_; }
        /// For a refused call: stores -1 as the thread's last error and
        /// throws the closed link's ZorvException, unless the client was
        /// exception-free (then the caller answers the mock value).
        void refuse() const;

    private:
        friend class ClientAnchor;
        // A copy: a handler called back inside the call may let go of the
        // object, and with it of the last other hold on the anchor.
        std::shared_ptr<ClientAnchor> anchor_;
        JsonRpcClient *client_ = nullptr;
        const Call *outer_ = nullptr;  // the thread's call under way around this one
    };

    /// Refuses every call from now on, then waits for the calls under way on
    /// other threads (each ends by its reply or its time-out). Calls of the
    /// calling thread (a handler called back inside one) are not waited for.
    void close();

    /// The connection's exception-free flag, as the client sets it; kept
    /// here so that a refused call still answers in the client's mode.
    std::atomic<bool> exceptionFree{false};

private:
    // A call ends: one fewer under way, told to a close that waits.
    void leave();

    JsonRpcClient *const client_;
    std::atomic<bool> closed_{false};
    std::atomic<int> running_{0};  // calls let through and not yet ended
    std::mutex mutex_;
    std::condition_variable ended_;  // a call ended after the close
};

}  // namespace jsonrpc_client
}  // namespace kovo
