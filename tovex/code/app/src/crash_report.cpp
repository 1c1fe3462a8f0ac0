#include "crash_report.h"

#define BACKWARD_HAS_DW 1
#define BACKWARD_HAS_LIBUNWIND 1
#include <backward.hpp>

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "build_info.h"

namespace kovo {
namespace tovex {

std::string buildTimeStamp(const char* date, const char* time)
{
    static const char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    char month[4] = {};
    int day = 0;
    int year = 0;
    if (!date || std::sscanf(date, "%3s %d %d", month, &day, &year) != 3) {
        return std::string(time ? time : "");
    }
    const char* found = std::strstr(kMonths, month);
    const int monthNumber = found ? static_cast<int>(found - kMonths) / 3 + 1 : 0;
    return std::to_string(year) + "-" + std::to_string(monthNumber) + "-" + std::to_string(day) + " " +
           (time ? time : "");
}

std::string& crashReportDir()
{
    static std::string dir;
    return dir;
}

namespace crash_reporter {
namespace {

enum Status : int
{
    Running = 0,
    Crashed = 1,
    NormalExit = 2,
    Ending = 3,
    Disarmed = 4,
};

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr std::size_t kFrames = 32;
constexpr std::size_t kAltStackSize = 64 * 1024;

// Everything the handler touches is plain memory or a lock-free atomic,
// prepared before any handler is installed.
struct State
{
    std::atomic<int> status{Disarmed};
    ucontext_t context;
    void* errorAddress = nullptr;
    long crashedThread = 0;
    long reporterThread = 0;
    int skip = 0;
    int wakePipe[2] = {-1, -1}; // handler or shut-down -> reporter
    int donePipe[2] = {-1, -1}; // reporter -> crashed thread
    struct sigaction previous[sizeof(kSignals) / sizeof(kSignals[0])];
    std::terminate_handler previousTerminate = nullptr;
    std::thread reporter;
    std::vector<char> altStack;
};

State& state()
{
    static State s;
    return s;
}

static_assert(std::atomic<int>::is_always_lock_free, "the handler needs a lock-free status");

long currentThread()
{
    return static_cast<long>(::syscall(SYS_gettid));
}

void writeByte(int fd)
{
    const char byte = 1;
    while (::write(fd, &byte, 1) < 0 && errno == EINTR) {
    }
}

bool readByte(int fd)
{
    char byte = 0;
    for (;;) {
        const ssize_t n = ::read(fd, &byte, 1);
        if (n >= 0) {
            return n == 1;
        }
        if (errno != EINTR) {
            return false;
        }
    }
}

// Ends the process with `signo` as if no handler had been installed: the
// signal stays blocked while the handler runs and is delivered on return.
void endWithSignal(int signo)
{
    struct sigaction dfl;
    std::memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(signo, &dfl, nullptr);
    ::raise(signo);
}

// Async-signal-safe only: memcpy, atomics, syscall, read, write, nanosleep,
// sigaction, raise.
void onFatalSignal(int signo, siginfo_t* info, void* context)
{
    State& s = state();
    const long self = currentThread();
    int expected = Running;
    if (self != s.reporterThread && s.status.compare_exchange_strong(expected, Crashed)) {
        std::memcpy(&s.context, context, sizeof(ucontext_t));
        s.errorAddress = info ? info->si_addr : nullptr;
        s.crashedThread = self;
        s.skip = 0;
        writeByte(s.wakePipe[1]);
        readByte(s.donePipe[0]);
    } else if (expected == Crashed && self != s.reporterThread) {
        // Another thread is being reported: let the report finish first
        // (bounded, in case the reporter itself is stuck).
        struct timespec pause = {0, 10 * 1000 * 1000};
        for (int i = 0; i < 1000 && s.status.load() == Crashed; ++i) {
            ::nanosleep(&pause, nullptr);
        }
    }
    endWithSignal(signo);
}

void onTerminate()
{
    // An exception nobody caught (or a pure virtual call): abort, which the
    // SIGABRT handler reports from the aborting thread's context.
    std::abort();
}

void reporterMain()
{
    State& s = state();
    s.reporterThread = currentThread();
    readByte(s.wakePipe[0]);
    if (s.status.load() == Crashed) {
        writeCrashReport(s.skip);
    }
    s.status.store(Ending);
    writeByte(s.donePipe[1]);
}

void closePipe(int (&fds)[2])
{
    for (int& fd : fds) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
}

// An alternate stack for the fatal-signal handler on the calling thread,
// which a stack overflow would otherwise leave without one (the kernel keeps
// the setting per thread). Given up before its memory goes.
class ThreadAltStack
{
public:
    ThreadAltStack() : memory_(new (std::nothrow) char[kAltStackSize])
    {
        if (!memory_) {
            return;
        }
        stack_t alt;
        std::memset(&alt, 0, sizeof alt);
        alt.ss_sp = memory_.get();
        alt.ss_size = kAltStackSize;
        if (::sigaltstack(&alt, nullptr) != 0) {
            memory_.reset();
        }
    }
    ~ThreadAltStack()
    {
        if (!memory_) {
            return;
        }
        stack_t off;
        std::memset(&off, 0, sizeof off);
        off.ss_flags = SS_DISABLE;
        ::sigaltstack(&off, nullptr);
    }
    ThreadAltStack(const ThreadAltStack&) = delete;
    ThreadAltStack& operator=(const ThreadAltStack&) = delete;

private:
    std::unique_ptr<char[]> memory_;
};

struct ThreadStart
{
    void* (*routine)(void*);
    void* arg;
};

// A thread's first frame: its alternate stack lives as long as the thread
// runs (also through pthread_exit and cancellation, which unwind this frame).
void* startWithAltStack(void* start)
{
    const std::unique_ptr<ThreadStart> own(static_cast<ThreadStart*>(start));
    const ThreadAltStack alt;
    return own->routine(own->arg);
}

// The unwinder's context stands for the crashed thread; its id is printed.
std::vector<backward::ResolvedTrace> resolveCrashedTrace(int skip)
{
    State& s = state();
    backward::StackTrace trace;
    trace.load_here(kFrames + static_cast<std::size_t>(skip), &s.context, s.errorAddress);
    trace.skip_n_firsts(static_cast<std::size_t>(skip));
    backward::TraceResolver resolver;
    resolver.load_stacktrace(trace);
    std::vector<backward::ResolvedTrace> resolved;
    for (std::size_t i = trace.size(); i > 0; --i) {
        resolved.push_back(resolver.resolve(trace[i - 1]));
    }
    return resolved;
}

} // namespace

void arm()
{
    State& s = state();
    if (s.status.load() != Disarmed) {
        return;
    }
    if (::pipe2(s.wakePipe, O_CLOEXEC) != 0 || ::pipe2(s.donePipe, O_CLOEXEC) != 0) {
        const int error = errno;
        closePipe(s.wakePipe);
        closePipe(s.donePipe);
        throw std::system_error(error, std::generic_category(), "crash reporter pipes");
    }
    s.status.store(Running);
    try {
        s.reporter = std::thread(reporterMain);
    } catch (...) {
        s.status.store(Disarmed);
        closePipe(s.wakePipe);
        closePipe(s.donePipe);
        throw;
    }

    // A stack overflow leaves no stack for the handler: give it its own (the
    // threads started later get theirs as they start).
    s.altStack.assign(kAltStackSize, 0);
    stack_t alt;
    std::memset(&alt, 0, sizeof alt);
    alt.ss_sp = s.altStack.data();
    alt.ss_size = s.altStack.size();
    ::sigaltstack(&alt, nullptr);

    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i) {
        ::sigaction(kSignals[i], &action, &s.previous[i]);
    }
    s.previousTerminate = std::set_terminate(onTerminate);
}

void disarm()
{
    State& s = state();
    int expected = Running;
    if (!s.status.compare_exchange_strong(expected, NormalExit)) {
        return;
    }
    for (std::size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i) {
        ::sigaction(kSignals[i], &s.previous[i], nullptr);
    }
    std::set_terminate(s.previousTerminate);
    writeByte(s.wakePipe[1]);
    if (s.reporter.joinable()) {
        s.reporter.join();
    }
    closePipe(s.wakePipe);
    closePipe(s.donePipe);
    s.status.store(Disarmed);
}

void trimReports(const std::string& dir, std::size_t keep)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (dir.empty() || !fs::is_directory(dir, ec)) {
        return;
    }
    std::vector<std::pair<fs::file_time_type, fs::path>> reports;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code entryError;
        if (!it->is_regular_file(entryError)) {
            continue;
        }
        const auto written = it->last_write_time(entryError);
        if (!entryError) {
            reports.emplace_back(written, it->path());
        }
    }
    std::sort(reports.begin(), reports.end());
    for (std::size_t i = 0; i < reports.size() && reports.size() - i >= keep; ++i) {
        fs::remove(reports[i].second, ec);
    }
}

void writeCrashReport(int skip)
{
    State& s = state();
    const std::vector<backward::ResolvedTrace> trace = resolveCrashedTrace(skip);
    const std::size_t thread = s.crashedThread == static_cast<long>(::getpid()) ? 0 : s.crashedThread;

    backward::Printer printer;
    printer.address = true;
    printer.print(trace.begin(), trace.end(), stderr, thread);
    std::fflush(stderr);

    const std::string& dir = crashReportDir();
    trimReports(dir, kMaxReports);

    char name[32] = {};
    const time_t now = ::time(nullptr);
    struct tm local;
    ::localtime_r(&now, &local);
    std::strftime(name, sizeof name, "%Y%m%d%H%M%S", &local);
    const std::string path = dir + name;
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (!out) {
        return;
    }
    std::fprintf(out, "Tovex: v%s+%s\n", kTovexVersion, kTovexRevision);
    printer.print(trace.begin(), trace.end(), out, thread);
    std::fputc('\n', out);
    const bool written = std::ferror(out) == 0;
    if (std::fclose(out) != 0 || !written) {
        // A report cut short (a full disk) would pass for one and push a
        // whole one out of the folder.
        const int error = errno;
        std::remove(path.c_str());
        std::fprintf(stderr, "Crash report %s not written: %s\n", path.c_str(), std::strerror(error));
    }
}

} // namespace crash_reporter

} // namespace tovex
} // namespace kovo

// Every thread of the process starts through here, whichever library starts
// it (Qt, the SDK, the standard library): it gets its alternate stack before
// any of its own code runs. The C library's function does the rest.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*routine)(void*), void* arg)
{
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto next = reinterpret_cast<Create>(::dlsym(RTLD_NEXT, "pthread_create"));
    if (!next) {
        return EAGAIN;
    }
    using kovo::tovex::crash_reporter::ThreadStart;
    std::unique_ptr<ThreadStart> start(new (std::nothrow) ThreadStart{routine, arg});
    if (!start) {
        return EAGAIN;
    }
    const int result = next(thread, attr, kovo::tovex::crash_reporter::startWithAltStack, start.get());
    if (result == 0) {
        start.release(); // the new thread's now
    }
    return result;
}
