#include "zorv_sdk/common/log.h"

#include <cstdio>
#include <cstring>

namespace kovo {

namespace {

constexpr const char *kLevelNames[] = {"Critical", "Error", "Warning", "Info", "Debug", "BackTrace"};
constexpr int kLevelCount = static_cast<int>(sizeof(kLevelNames) / sizeof(kLevelNames[0]));

// Built on first use, so that a log line written while other statics of the
// library are being constructed still finds it.
const LogHandler &defaultHandlerObject()
{
    static const LogHandler handler = defaultLogHandler;
    return handler;
}

}  // namespace

void defaultLogHandler(int level, const char *file, int line, const std::string &message)
{
    if (file == nullptr) {
        file = "";
    }
    if (level >= 0 && level < kLevelCount) {
        std::fprintf(stderr, "[%s] [%s:%d] %s\n", kLevelNames[level], file, line, message.c_str());
    } else {
        // Only six names exist; show any other level by its number.
        std::fprintf(stderr, "[%d] [%s:%d] %s\n", level, file, line, message.c_str());
    }
    std::fflush(stderr);
}

LogHandler GetDefaultLogHandler()
{
    return defaultHandlerObject();
}

const char *fileName(const char *path)
{
    if (path == nullptr) {
        return "";
    }
    const char *slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

LogBuf::LogBuf(const LogHandler &handler) : handler_(handler)
{
}

LogBuf::~LogBuf() = default;

void LogBuf::setContext(int level, const char *file, int line)
{
    level_ = level;
    file_ = file ? file : "";
    line_ = line;
}

int LogBuf::overflow(int c)
{
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        sync();
    } else {
        text_.push_back(traits_type::to_char_type(c));
    }
    return c;
}

int LogBuf::sync()
{
    if (!text_.empty()) {
        // Empty the text before the call, so a throwing handler cannot make
        // the same line reach it twice.
        std::string line;
        line.swap(text_);
        if (handler_) {
            handler_(level_, file_, line_, line);
        }
    }
    return 0;
}

Log::Log(const LogHandler &handler)
    : buf_(new LogBuf(handler ? handler : GetDefaultLogHandler())), stream_(buf_)
{
}

Log::~Log()
{
    stream_.flush();
    stream_.rdbuf(nullptr);
    delete buf_;
}

std::ostream &Log::Get(int level, const char *file, int line)
{
    buf_->setContext(level, file, line);
    return stream_;
}

}  // namespace kovo
