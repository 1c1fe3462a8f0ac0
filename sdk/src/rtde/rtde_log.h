#pragma once

#include <mutex>
#include <string>

#include "zorv_sdk/common/log.h"

namespace kovo {
namespace zorv_sdk {

/// The log handler of one real-time connector, settable while its polling
/// thread logs.
class RtdeLogSink
{
public:

    /// An empty handler is ignored, and so is any after silence().
    void set(LogHandler handler)
    {
        if (!handler)
            return;
        std::lock_guard<std::mutex> lock(mutex_);
        if (!silenced_)
            handler_ = std::move(handler);
    }
    /// From now on lines go nowhere (not even to the default handler): the
    /// client they would report for is gone.
    void silence()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        silenced_ = true;
        handler_ = [](int, const char *, int, const std::string &) {};
    }
    LogHandler get() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return handler_;
    }

private:
    mutable std::mutex mutex_;
    LogHandler handler_;
    bool silenced_ = false;
};

}  // namespace zorv_sdk
}  // namespace kovo

// One log record through a connector's sink, tagged with the file and line
// of the statement that writes it.
#define RTDE_LOG(sink, level) ::kovo::Log((sink).get()).Get((level), ::kovo::fileName(__FILE__), __LINE__)
