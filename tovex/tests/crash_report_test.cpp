// Crash reports: the build stamp, trimming the report folder, and a real
// SIGSEGV in a death test that must leave a report and the folder trimmed.
#include <gtest/gtest.h>

#include <csignal>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "crash_report.h"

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

// `count` files, oldest first, named old00 .. old<count-1>.
void makeOldReports(const fs::path& dir, int count)
{
    const auto base = fs::file_time_type::clock::now() - std::chrono::hours(24);
    for (int i = 0; i < count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "old%02d", i);
        std::ofstream(dir / name) << "old report\n";
        fs::last_write_time(dir / name, base + std::chrono::minutes(i));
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

void armAndCrash(const std::string& dir)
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
    crashHere();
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

TEST(CrashReportsDeathTest, SegfaultWritesReportAndKeepsThirty)
{
    // Forked without exec, so the child sees the folder this test made.
    GTEST_FLAG_SET(death_test_style, "fast");
    TempDir dir;
    makeOldReports(dir.path(), 35);
    const std::string folder = dir.path().string() + "/";
    EXPECT_EXIT(armAndCrash(folder), ::testing::KilledBySignal(SIGSEGV), "Stack trace");

    const auto left = names(dir.path());
    ASSERT_EQ(left.size(), crash_reporter::kMaxReports);
    EXPECT_EQ(std::count(left.begin(), left.end(), "old05"), 0); // the six oldest went
    EXPECT_EQ(std::count(left.begin(), left.end(), "old06"), 1);
    // The new report is named by the local time and holds the trace.
    std::string report;
    for (const auto& name : left) {
        if (name.rfind("old", 0) != 0) {
            EXPECT_EQ(name.size(), 14u) << name;
            report = readFile(dir.path() / name);
        }
    }
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report.rfind("Tovex: v1.2.1+", 0), 0u) << report.substr(0, 80);
    EXPECT_NE(report.find("Stack trace"), std::string::npos);
    EXPECT_NE(report.find("crashHere"), std::string::npos) << report;
}

TEST(CrashReportsDeathTest, AbortIsReportedToo)
{
    // Forked without exec, so the child sees the folder this test made.
    GTEST_FLAG_SET(death_test_style, "fast");
    TempDir dir;
    const std::string folder = dir.path().string() + "/";
    EXPECT_EXIT(
        {
            crashReportDir() = folder;
            crash_reporter::arm();
            std::abort();
        },
        ::testing::KilledBySignal(SIGABRT), "Stack trace");
    EXPECT_EQ(names(dir.path()).size(), 1u);
}
