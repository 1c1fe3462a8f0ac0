/*
 * Records what a client logs and signals, so that a test can look at it afterwards or wait for it.
 * The two handlers append on whatever thread calls them, and the readers return copies taken under
 * the same mutex, so nothing they hand out changes later. Both handlers wake the condition
 * variable that the wait for events sleeps on.
 */
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "zorv_sdk/common/log.h"

namespace rpc_test {

using namespace std::chrono_literals;

/// Collects the log lines and events of a client; safe from any thread.
class Capture
{
public:
    struct Line
    {
        int level;
        std::string file;
        std::string text;
    };

    // The handler keeps a pointer to this object, so the Capture must outlive every copy of it.
    kovo::LogHandler logHandler()
    {
        return [this](int level, const char *file, int, const std::string &text) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back({level, file, text});
            changed_.notify_all();
        };
    }

    kovo::EventHandler eventHandler()
    {
        return [this](int event) {
            std::lock_guard<std::mutex> lock(mutex_);
            events_.push_back(event);
            changed_.notify_all();
        };
    }

    std::vector<Line> lines() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }

    std::vector<int> events() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return events_;
    }

    /// The first line whose text contains `part`; an empty text when none.
    std::string find(const std::string &part) const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto &line : lines_) {
            if (line.text.find(part) != std::string::npos) {
                return line.text;
            }
        }
        return {};
    }

    // The first matching line decides; -1 means that none matched.
    int levelOf(const std::string &part) const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto &line : lines_) {
            if (line.text.find(part) != std::string::npos) {
                return line.level;
            }
        }
        return -1;
    }

    bool anyContains(const std::string &part) const { return !find(part).empty(); }

    // Counts all events since construction, as nothing clears them: after two events, wait for 3
    // to see one more. False on timeout.
    bool waitForEvents(size_t count, std::chrono::milliseconds timeout = 2s) const
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return events_.size() >= count; });
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Line> lines_;
    std::vector<int> events_;
};

inline bool contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

// A text shorter than the prefix compares unequal and does not throw.
inline bool startsWith(const std::string &text, const std::string &prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace rpc_test
