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

    /// An empty handler is ignored.
    void set(LogHandler handler)
    {
        if (!handler)
            return;
        std::lock_guard<std::mutex> lock(mutex_);
        handler_ = std::move(handler);
    }
    LogHandler get() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return handler_;
    }

private:
    mutable std::mutex mutex_;
    LogHandler handler_;
};

}  // namespace zorv_sdk
}  // namespace kovo

// One log record through a connector's sink, tagged with the file and line
// of the statement that writes it.
#define RTDE_LOG(sink, level) ::kovo::Log((sink).get()).Get((level), ::kovo::fileName(__FILE__), __LINE__)
