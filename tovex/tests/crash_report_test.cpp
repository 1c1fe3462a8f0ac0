// Crash reports: the build stamp, trimming the report folder, and real
// crashes in death tests, one row each: every one leaves a whole report (the
// folder trimmed) or, where the report cannot be written, no file at all;
// the trace is on standard error either way.
#include <gtest/gtest.h>

#include <QThread>

#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>

#include <csignal>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "crash_report.h"
#include "relmo/relmo.h"

namespace fs = std::filesystem;
using namespace kovo::tovex;

namespace {

class TempDir
{
public:
    TempDir()
    {
        std::string pattern = (fs::temp_directory_path() / "tovex_crash_XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        path_ = ::mkdtemp(buffer.data());
    }
    ~TempDir()
    {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string oldName(int i)
{
    char name[16];
    std::snprintf(name, sizeof name, "old%02d", i);
    return name;
}

// `count` files, oldest first, named old00 .. old<count-1>.
void makeOldReports(const fs::path& dir, int count)
{
    const auto base = fs::file_time_type::clock::now() - std::chrono::hours(24);
    for (int i = 0; i < count; ++i) {
        std::ofstream(dir / oldName(i)) << "old report\n";
        fs::last_write_time(dir / oldName(i), base + std::chrono::minutes(i));
    }
}

std::vector<std::string> names(const fs::path& dir)
{
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        out.push_back(entry.path().filename().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

__attribute__((noinline)) void crashHere()
{
    // A volatile store through a pointer read from a volatile: the optimiser
    // can neither drop the store nor know the pointer is null (a store
    // through a known null pointer is undefined, and may go).
    volatile int* volatile nowhere = nullptr;
    *nowhere = 42;
}

// Never true: keeps the recursion below from being seen as endless.
volatile int gNeverDepth = -1;

// 4 KiB a frame, and work after the call, so no frame can be dropped.
__attribute__((noinline)) int overflowStack(int depth)
{
    volatile char frame[4096];
    frame[0] = static_cast<char>(depth);
    if (depth == gNeverDepth) {
        return 0;
    }
    return overflowStack(depth + 1) + frame[0];
}

void overflowHere()
{
    overflowStack(0);
}

void overflowOnStdThread()
{
    std::thread([] { overflowStack(0); }).join();
}

void overflowOnQThread()
{
    QThread* thread = QThread::create([] { overflowStack(0); });
    thread->start();
    thread->wait();
}

// A thread that the robot wrapper starts in its own library: its connect
// worker, which calls back when the connection is refused (nothing listens
// on port 1).
void overflowOnRelmoThread()
{
    auto relmo = std::make_shared<kovo::zorv_sdk::Relmo>();
    relmo->nonblock_connect(QStringLiteral("127.0.0.1"), 1, [](bool) { overflowStack(0); });
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The report names of the local times from a little before now to ten
// minutes on, each a link to a device where every write fails for want of
// space: the child's report will take one of these names.
void linkReportNamesToFullDevice(const fs::path& dir)
{
    const std::time_t now = std::time(nullptr);
    for (std::time_t t = now - 2; t <= now + 600; ++t) {
        std::tm local;
        ::localtime_r(&t, &local);
        char name[32];
        std::strftime(name, sizeof name, "%Y%m%d%H%M%S", &local);
        fs::create_symlink("/dev/full", dir / name);
    }
}

void armAndCrash(const std::string& dir, void (*crash)())
{
    crashReportDir() = dir;
    crash_reporter::arm();
    // Other threads keep running while the crashed one is reported.
    std::thread busy([] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    busy.detach();
    crash();
}

// What a thread saw of its alternate signal stack: while its code ran, and
// once that code had ended (from a thread-local object's destructor, which
// runs after the thread's first frame has returned).
struct AltStackSeen
{
    bool on = false;
    void* sp = nullptr;
    bool offAtEnd = false;
};

struct EndWatch
{
    AltStackSeen* seen = nullptr;
    ~EndWatch()
    {
        if (seen) {
            stack_t now;
            ::sigaltstack(nullptr, &now);
            seen->offAtEnd = (now.ss_flags & SS_DISABLE) != 0;
        }
    }
};

thread_local EndWatch endWatch;

void lookAtAltStack(AltStackSeen& seen)
{
    stack_t now;
    ::sigaltstack(nullptr, &now);
    seen.on = now.ss_flags == 0 && now.ss_size > 0;
    seen.sp = now.ss_sp;
    endWatch.seen = &seen;
}

struct CrashCase
{
    const char* name;
    void (*crash)();
    int signal;
    int oldReports;      // reports in the folder before the crash
    bool fullDevice;     // the report's name leads to /dev/full
    const char* stderrText; // a regular expression standard error must match
    const char* frame;   // a function the report names; null: not checked
};

std::ostream& operator<<(std::ostream& out, const CrashCase& c)
{
    return out << c.name;
}

} // namespace

TEST(BuildTimeStamp, DateNumbersUnpaddedTimeAsCompiled)
{
    EXPECT_EQ(buildTimeStamp("Mar  5 2024", "09:07:03"), "2024-3-5 09:07:03");
    EXPECT_EQ(buildTimeStamp("Sep  1 2026", "09:05:07"), "2026-9-1 09:05:07");
    EXPECT_EQ(buildTimeStamp("Dec 31 2025", "23:59:59"), "2025-12-31 23:59:59");
    EXPECT_EQ(buildTimeStamp("Jan 10 2025", "00:00:00"), "2025-1-10 00:00:00");
}

TEST(CrashReports, TrimKeepsFewerThanTheLimit)
{
    TempDir dir;
    makeOldReports(dir.path(), 35);
    fs::create_directory(dir.path() / "sub"); // folders are not reports
    crash_reporter::trimReports(dir.path().string(), crash_reporter::kMaxReports);
    const auto left = names(dir.path());
    ASSERT_EQ(left.size(), 29u + 1u);
    EXPECT_EQ(left.front(), "old06"); // the six oldest went
    EXPECT_EQ(left.back(), "sub");

    // A missing folder is left alone (and not created).
    crash_reporter::trimReports((dir.path() / "missing").string(), 30);
    EXPECT_FALSE(fs::exists(dir.path() / "missing"));
}

TEST(CrashReports, ArmAndDisarmWithoutCrash)
{
    crash_reporter::arm();
    crash_reporter::arm();
    crash_reporter::disarm();
    crash_reporter::disarm();
    crash_reporter::arm();
    crash_reporter::disarm();
}

TEST(CrashReports, EveryThreadHasItsOwnAlternateStackWhileItRuns)
{
    AltStackSeen first;
    AltStackSeen second;
    std::thread([&first] { lookAtAltStack(first); }).join();
    std::thread([&second] { lookAtAltStack(second); }).join();
    EXPECT_TRUE(first.on);
    EXPECT_TRUE(second.on);
    EXPECT_TRUE(first.offAtEnd);
    EXPECT_TRUE(second.offAtEnd);
    stack_t mine;
    ::sigaltstack(nullptr, &mine);
    EXPECT_NE(first.sp, mine.ss_sp);
}

TEST(CrashReports, AThreadThatCannotStartGivesTheLibrarysError)
{
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    const auto library = reinterpret_cast<Create>(::dlsym(RTLD_NEXT, "pthread_create"));
    ASSERT_NE(library, nullptr);
    pthread_attr_t attr;
    ASSERT_EQ(::pthread_attr_init(&attr), 0);
    ASSERT_EQ(::pthread_attr_setstacksize(&attr, std::size_t(1) << 60), 0); // no room for such a stack
    const auto nothing = [](void*) -> void* { return nullptr; };
    pthread_t thread;
    const int expected = library(&thread, &attr, nothing, nullptr);
    EXPECT_NE(expected, 0);
    EXPECT_EQ(::pthread_create(&thread, &attr, nothing, nullptr), expected);
    ::pthread_attr_destroy(&attr);
}

class CrashReportsDeathTest : public ::testing::TestWithParam<CrashCase>
{
};

TEST_P(CrashReportsDeathTest, ReportWholeOrNone)
{
    const CrashCase& c = GetParam();
    // Forked without exec, so the child sees the folder this test made.
    GTEST_FLAG_SET(death_test_style, "fast");
    TempDir dir;
    makeOldReports(dir.path(), c.oldReports);
    if (c.fullDevice) {
        linkReportNamesToFullDevice(dir.path());
    }
    const std::size_t before = names(dir.path()).size();
    const std::string folder = dir.path().string() + "/";
    EXPECT_EXIT(armAndCrash(folder, c.crash), ::testing::KilledBySignal(c.signal), c.stderrText);

    std::vector<std::string> reports; // regular files that are no old report
    std::size_t old = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("old", 0) == 0) {
            ++old;
        } else if (entry.is_regular_file()) {
            reports.push_back(name);
        }
    }
    if (c.fullDevice) {
        // The name the report took is gone; nothing else changed.
        EXPECT_TRUE(reports.empty());
        EXPECT_EQ(names(dir.path()).size(), before - 1);
        EXPECT_EQ(old, std::size_t(c.oldReports));
        return;
    }
    // The folder keeps the limit, the oldest going first, and the new report
    // is named by the local time and holds the trace.
    const std::size_t kept = std::min<std::size_t>(std::size_t(c.oldReports), crash_reporter::kMaxReports - 1);
    EXPECT_EQ(old, kept);
    if (kept > 0) {
        const int oldest = c.oldReports - int(kept);
        EXPECT_TRUE(fs::exists(dir.path() / oldName(oldest)));
        EXPECT_TRUE(oldest == 0 || !fs::exists(dir.path() / oldName(oldest - 1)));
    }
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports.front().size(), 14u) << reports.front();
    const std::string report = readFile(dir.path() / reports.front());
    EXPECT_EQ(report.rfind("Tovex: v1.2.1+", 0), 0u) << report.substr(0, 80);
    EXPECT_NE(report.find("Stack trace"), std::string::npos);
    EXPECT_EQ(report.substr(report.size() - 2), "\n\n"); // the trace's last line, then an end of line
    if (c.frame) {
        EXPECT_NE(report.find(c.frame), std::string::npos) << report;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CrashReportsDeathTest,
    ::testing::Values(CrashCase{"SegfaultKeepsThirty", crashHere, SIGSEGV, 35, false, "Stack trace", "crashHere"},
                      CrashCase{"Abort", std::abort, SIGABRT, 0, false, "Stack trace", nullptr},
                      CrashCase{"StackOverflowOnTheMainThread", overflowHere, SIGSEGV, 0, false, "Stack trace",
                                "overflowStack"},
                      CrashCase{"StackOverflowOnAStdThread", overflowOnStdThread, SIGSEGV, 0, false, "Stack trace",
                                "overflowStack"},
                      CrashCase{"StackOverflowOnAQThread", overflowOnQThread, SIGSEGV, 0, false, "Stack trace",
                                "overflowStack"},
                      CrashCase{"StackOverflowOnARelmoThread", overflowOnRelmoThread, SIGSEGV, 0, false,
                                "Stack trace", "overflowStack"},
                      CrashCase{"WritingFails", crashHere, SIGSEGV, 3, true,
                                "Stack trace.*Crash report .* not written: No space left on device", nullptr}),
    [](const ::testing::TestParamInfo<CrashCase>& info) { return std::string(info.param.name); });
