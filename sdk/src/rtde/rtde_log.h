#pragma once

#include <mutex>
#include <string>

#include "zorv_sdk/common/log.h"

namespace kovo {
namespace zorv_sdk {

/// The log handler of one real-time connector, settable while its polling
/// thread logs, and the source file name its records carry.
class RtdeLogSink
{
public:
    explicit RtdeLogSink(const char *file) : file_(file) {}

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
    const char *file() const { return file_; }

private:
    mutable std::mutex mutex_;
    LogHandler handler_;
    const char *file_;
};

}  // namespace zorv_sdk
}  // namespace kovo

// One log record through a connector's sink, named after the connector's file.
#define RTDE_LOG(sink, level) ::kovo::Log((sink).get()).Get((level), (sink).file(), __LINE__)
