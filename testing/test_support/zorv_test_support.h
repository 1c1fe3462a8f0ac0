#pragma once

// Helpers shared by the SDK tests. Every wait is bounded.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "zorv_sdk/common/log.h"

namespace zorv_test {

using namespace std::chrono_literals;

/// How long a wait that should succeed may take before the test fails.
constexpr std::chrono::milliseconds kWait{5000};

inline bool startsWith(const std::string &text, const std::string &prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

inline bool contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

/// Polls the condition until it holds or the time runs out; looks once more
/// at the end so that a slow last step still counts.
inline bool eventually(const std::function<bool()> &condition, std::chrono::milliseconds timeout = kWait)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(1ms);
    }
    return condition();
}

/// Runs f on a thread of its own and waits at most `timeout` for it. False
/// when it has not finished: a hang, for which the test fails (the thread is
/// left behind, as nothing can end it).
inline bool finishesWithin(std::function<void()> f, std::chrono::milliseconds timeout = kWait)
{
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread([f = std::move(f), done] {
        f();
        done->set_value();
    }).detach();
    return finished.wait_for(timeout) == std::future_status::ready;
}

/// Line `line` (from 1) of the one source file called `name` under `root`;
/// empty when there is no such file or line.
inline std::string sourceLine(const std::string &root, const std::string &name, int line)
{
    for (const auto &entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().filename() == name) {
            std::ifstream in(entry.path());
            std::string text;
            for (int n = 1; std::getline(in, text); ++n) {
                if (n == line) {
                    return text;
                }
            }
            return {};
        }
    }
    return {};
}

/// Values handed over from any thread, with bounded waits.
template <class T>
class Collector
{
public:
    void add(T value)
    {
        // Notified under the lock: a waiter that wakes may destroy the
        // collector as soon as it can take the lock.
        std::lock_guard<std::mutex> lock(mutex_);
        values_.push_back(std::move(value));
        changed_.notify_all();
    }

    std::vector<T> all() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return values_;
    }

    std::size_t size() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return values_.size();
    }

    void clear()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        values_.clear();
    }

    /// Waits until at least count values came.
    bool waitFor(std::size_t count, std::chrono::milliseconds timeout = kWait) const
    {
        return waitUntil([&](const std::vector<T> &values) { return values.size() >= count; }, timeout);
    }

protected:
    /// Runs f on the values while holding the lock.
    template <class F>
    auto locked(F f) const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return f(values_);
    }

    /// Waits until done(values) holds.
    template <class F>
    bool waitUntil(F done, std::chrono::milliseconds timeout) const
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return done(values_); });
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<T> values_;
};

struct LogLine
{
    int level;
    std::string file;
    int line;
    std::string message;
};

using LogMatch = std::function<bool(const LogLine &)>;

inline LogMatch startingWith(const std::string &prefix)
{
    return [prefix](const LogLine &l) { return startsWith(l.message, prefix); };
}

inline LogMatch containing(const std::string &part)
{
    return [part](const LogLine &l) { return contains(l.message, part); };
}

/// Every line a client logs, from any thread. Lines are matched by the
/// start of their message or by any test on the whole line.
class LogCapture : public Collector<LogLine>
{
public:
    kovo::LogHandler handler()
    {
        return [this](int level, const char *file, int line, const std::string &message) {
            add({level, file, line, message});
        };
    }

    std::vector<LogLine> lines() const { return all(); }

    int count(const LogMatch &match) const
    {
        return locked([&](const std::vector<LogLine> &lines) { return countIn(lines, match); });
    }
    int count(const std::string &prefix) const { return count(startingWith(prefix)); }
    int count(int level, const std::string &prefix) const
    {
        return count([&](const LogLine &l) { return l.level == level && startsWith(l.message, prefix); });
    }

    /// The first matching line; level -1 and empty texts when none.
    LogLine find(const LogMatch &match) const
    {
        return locked([&](const std::vector<LogLine> &lines) {
            for (const auto &line : lines) {
                if (match(line)) {
                    return line;
                }
            }
            return LogLine{-1, "", 0, ""};
        });
    }
    LogLine find(const std::string &prefix) const { return find(startingWith(prefix)); }

    /// Waits until a line matches.
    bool waitFor(const LogMatch &match, std::chrono::milliseconds timeout = kWait) const
    {
        return waitUntil([&](const std::vector<LogLine> &lines) { return countIn(lines, match) > 0; }, timeout);
    }
    bool waitFor(const std::string &prefix, std::chrono::milliseconds timeout = kWait) const
    {
        return waitFor(startingWith(prefix), timeout);
    }

    /// All lines, for failure messages.
    std::string dump() const
    {
        return locked([](const std::vector<LogLine> &lines) {
            std::string text;
            for (const auto &line : lines) {
                text += "[" + std::to_string(line.level) + "] " + line.file + ": " + line.message + "\n";
            }
            return text;
        });
    }

private:
    static int countIn(const std::vector<LogLine> &lines, const LogMatch &match)
    {
        int n = 0;
        for (const auto &line : lines) {
            n += match(line) ? 1 : 0;
        }
        return n;
    }
};

}  // namespace zorv_test
