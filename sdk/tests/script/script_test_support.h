#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <string>
#include <utility>
#include <vector>

#include "zorv_sdk/common/log.h"

namespace script_test {

using Ms = std::chrono::milliseconds;
constexpr Ms kWait{5000};

/// The end marker of a script and of a batch of replies.
inline const std::string M = "\r\n\r\n";

/// A variable update as the controller writes it.
inline std::string update(const std::string &name, const std::string &valueJson)
{
    return R"({"event":"updateVariable","name":")" + name + R"(","value":)" + valueJson + "}";
}

/// Every log line a client wrote.
class LogCapture
{
public:
    struct Line
    {
        int level;
        std::string file;
        std::string text;
    };

    kovo::LogHandler handler()
    {
        return [this](int level, const char *file, int, const std::string &text) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back({level, file, text});
        };
    }

    std::vector<Line> lines() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }

    /// Lines at level whose text begins with prefix.
    int count(int level, const std::string &prefix) const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        int n = 0;
        for (const auto &line : lines_) {
            if (line.level == level && line.text.compare(0, prefix.size(), prefix) == 0) {
                ++n;
            }
        }
        return n;
    }

    std::string dump() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::string text;
        for (const auto &line : lines_) {
            text += "[" + std::to_string(line.level) + "] " + line.file + ": " + line.text + "\n";
        }
        return text;
    }

    void clear()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

/// Strings handed to callbacks, from any thread, with bounded waits.
class Recorder
{
public:
    void add(std::string entry)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        entries_.push_back(std::move(entry));
        changed_.notify_all();
    }

    std::vector<std::string> entries() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return entries_;
    }

    std::size_t size() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return entries_.size();
    }

    bool waitFor(std::size_t count, Ms timeout = kWait) const
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return entries_.size() >= count; });
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::string> entries_;
};

/// Polls cond until it holds or timeout passes.
inline bool eventually(const std::function<bool()> &cond, Ms timeout = kWait)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!cond()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(Ms(1));
    }
    return true;
}

}  // namespace script_test
