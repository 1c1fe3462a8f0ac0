#pragma once

#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "relmo/realtime_robot_state.h"

namespace kovo {
namespace zorv_sdk {

// Holds the cache's lock and marks this thread as its holder. Whatever was
// postponed while it was held (signals, a user's track-record callback, a
// lost-connection report) runs right after the lock is released, on this
// thread and in order, so that nothing outside the cache runs under its lock.
class RealtimeRobotState::StateLock
{
public:
    explicit StateLock(RealtimeRobotState &state) : state_(state)
    {
        state_.mutex.lock();
        state_.lock_owner = std::this_thread::get_id();
    }

    ~StateLock()
    {
        std::vector<std::function<void()>> actions;
        actions.swap(state_.after_unlock);
        state_.lock_owner = std::thread::id();
        state_.mutex.unlock();
        for (auto &action : actions) {
            try {
                action();
            } catch (...) {
                // A postponed action has nobody to report to; the others still run.
            }
        }
    }

    StateLock(const StateLock &) = delete;
    StateLock &operator=(const StateLock &) = delete;

private:
    RealtimeRobotState &state_;
};

}  // namespace zorv_sdk
}  // namespace kovo
