#pragma once

// Helpers shared by the real-time client tests: a log recorder with bounded
// waits, and a bounded wait on any condition.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "zorv_sdk/common/log.h"

namespace rtde_test {

using namespace std::chrono_literals;

struct LogLine
{
    int level;
    std::string file;
    std::string message;
};

class LogRecorder
{
public:
    kovo::LogHandler handler()
    {
        return [this](int level, const char *file, int, const std::string &message) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                lines_.push_back({level, file, message});
            }
            changed_.notify_all();
        };
    }

    /// Lines whose message starts with the prefix.
    int count(const std::string &prefix) const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return countLocked(prefix);
    }

    /// The first line starting with the prefix (empty message when none).
    LogLine find(const std::string &prefix) const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto &line : lines_)
            if (line.message.compare(0, prefix.size(), prefix) == 0)
                return line;
        return {-1, "", ""};
    }

    bool waitFor(const std::string &prefix, std::chrono::milliseconds timeout = 3000ms, int times = 1) const
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return countLocked(prefix) >= times; });
    }

    std::vector<LogLine> lines() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }

    void clear()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.clear();
    }

private:
    int countLocked(const std::string &prefix) const
    {
        int n = 0;
        for (const auto &line : lines_)
            n += line.message.compare(0, prefix.size(), prefix) == 0;
        return n;
    }

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<LogLine> lines_;
};

/// Polls a condition every few milliseconds until it holds or time runs out.
inline bool eventually(const std::function<bool()> &condition, std::chrono::milliseconds timeout = 3000ms)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(2ms);
    }
    return condition();
}

}  // namespace rtde_test
