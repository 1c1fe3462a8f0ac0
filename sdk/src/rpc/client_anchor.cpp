#include "rpc/client_anchor.h"

#include "rpc/json_rpc_client.h"
#include "zorv_sdk/common/zorv_exception.h"

namespace kovo {
namespace jsonrpc_client {

namespace ec = common_interface::error_code;

namespace {

// The calls under way on this thread, innermost first.
thread_local const ClientAnchor::Call *innermost = nullptr;

// What the link answers a call on a closed link.
constexpr const char *kNotConnectedText = "RPC client has not connected";

}  // namespace

ClientAnchor::ClientAnchor(JsonRpcClient &client) : client_(&client) {}

// The count and the flag pair up with close() in one total order: either the
// call sees the flag and turns back, or the close sees the call and waits.
ClientAnchor::Call::Call(const std::shared_ptr<ClientAnchor> &anchor) : anchor_(anchor)
{
    if (!anchor_) {
        return;
    }
    anchor_->running_.fetch_add(1);
    if (anchor_->closed_.load()) {
        anchor_->leave();
        return;
    }
    client_ = anchor_->client_;
    outer_ = innermost;
    innermost = this;
}

ClientAnchor::Call::~Call()
{
    if (client_ == nullptr) {
        return;
    }
    innermost = outer_;
    anchor_->leave();
}

void ClientAnchor::Call::refuse() const
{
    JsonRpcClient::setErrorCode(ec::kNotConnected);
    if (!anchor_ || !anchor_->exceptionFree) {
        throw common_interface::ZorvException(ec::kNotConnected, kNotConnectedText);
    }
}

void ClientAnchor::leave()
{
    running_.fetch_sub(1);
    if (closed_.load()) {
        std::lock_guard<std::mutex> lock(mutex_);
        ended_.notify_all();
    }
}

void ClientAnchor::close()
{
    closed_.store(true);
    int own = 0;
    for (const Call *call = innermost; call != nullptr; call = call->outer_) {
        own += call->anchor_.get() == this ? 1 : 0;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    ended_.wait(lock, [&] { return running_.load() <= own; });
}

}  // namespace jsonrpc_client
}  // namespace kovo
