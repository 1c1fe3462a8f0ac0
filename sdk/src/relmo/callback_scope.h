#pragma once

// The SDK clients must not be destroyed on a thread that is inside one of
// their own callbacks: the polling thread would free the client it runs in,
// the script receive thread would join itself, an RPC event handler would
// free the link that called it. Every callback relmo gives an SDK client
// opens a CallbackScope; a last reference dropped inside one is handed to the
// releaser thread, which lets it go once that thread has left the scope.

#include <memory>
#include <utility>
#include <vector>

namespace kovo {
namespace zorv_sdk {
namespace relmo_detail {

class CallbackScope
{
public:
    CallbackScope();
    ~CallbackScope();
    CallbackScope(const CallbackScope &) = delete;
    CallbackScope &operator=(const CallbackScope &) = delete;

    /// True while the calling thread is inside a scope.
    static bool active();
};

/// Lets the references go in order: at once outside a scope, otherwise on
/// the releaser thread after the calling thread has left its scope.
void releaseOutsideCallbacks(std::vector<std::shared_ptr<void>> held);

/// The same for references moved in one by one. A braced list would copy
/// them, and its copies would let go only after the call, last one first.
template <typename... T>
void releaseOutsideCallbacks(std::shared_ptr<T> &&...held)
{
    std::vector<std::shared_ptr<void>> all;
    all.reserve(sizeof...(held));
    (all.push_back(std::move(held)), ...);
    releaseOutsideCallbacks(std::move(all));
}

}  // namespace relmo_detail
}  // namespace zorv_sdk
}  // namespace kovo
