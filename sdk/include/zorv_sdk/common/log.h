#pragma once

#include <functional>
#include <ostream>
#include <streambuf>
#include <string>

#include "zorv_sdk/global.h"

namespace kovo {

/// Receives every log line of an SDK client: level (0 "Critical" .. 5
/// "BackTrace"), source file name, source line and the message. May be
/// called from several threads at once.
using LogHandler = std::function<void(int level, const char *file, int line, const std::string &message)>;

/// Receives connection events of an SDK client; 1 means the connection was
/// closed or lost.
using EventHandler = std::function<void(int event)>;

/// Log levels.
constexpr int kLogCritical = 0;
constexpr int kLogError = 1;
constexpr int kLogWarning = 2;
constexpr int kLogInfo = 3;
constexpr int kLogDebug = 4;
constexpr int kLogBackTrace = 5;

/// Prints "[level] [file:line] message\n" to standard error and flushes it.
ZORV_SDK_EXPORT void defaultLogHandler(int level, const char *file, int line, const std::string &message);

/// A copy of the library-wide default handler.
ZORV_SDK_EXPORT LogHandler GetDefaultLogHandler();

/// The part of a path after its last "/" (the whole path when it has none).
ZORV_SDK_EXPORT const char *fileName(const char *path);

/// Stream buffer of one log statement: collects characters and hands the
/// text to the handler on every flush.
class ZORV_SDK_EXPORT LogBuf : public std::streambuf
{
public:
    explicit LogBuf(const LogHandler &handler);
    ~LogBuf() override;

    void setContext(int level, const char *file, int line);

protected:
    int overflow(int c) override;
    int sync() override;

private:
    std::string text_;
    int level_ = 0;
    LogHandler handler_;
    const char *file_ = "";
    int line_ = 0;
};

/// One log statement: Log(handler).Get(level, file, line) << ...; the line
/// reaches the handler when the statement ends (or at an explicit flush).
class ZORV_SDK_EXPORT Log
{
public:
    /// An empty handler means the default handler.
    explicit Log(const LogHandler &handler);
    virtual ~Log();

    Log(const Log &) = delete;
    Log &operator=(const Log &) = delete;

    std::ostream &Get(int level, const char *file, int line);

private:
    LogBuf *buf_;
    std::ostream stream_;
};

}  // namespace kovo
