#pragma once

#include <cstddef>
#include <string>

namespace kovo {
namespace tovex {

// "yyyy-m-d hh:mm:ss" from the compiler's __DATE__ ("Mar  5 2024") and
// __TIME__ ("09:07:03"): date numbers without leading zeros, time as given.
std::string buildTimeStamp(const char* date, const char* time);

// The folder crash reports go to ("./log/.crash/" once start-up has set it),
// ending with "/". Empty until set.
std::string& crashReportDir();

// Crash reports: a reporter thread waits for a crash or for the end of the
// program. The fatal-signal handler only copies the signal's processor
// context, wakes the reporter through a pipe and waits on another pipe, all
// async-signal-safe calls; the reporter unwinds the crashed thread's stack
// from that context, prints it to standard error and writes it into a new
// report file. Then the crashing thread ends the process with its signal.
// The handler runs on an alternate stack of the crashed thread, so that a
// stack overflow is reported too: the arming thread gets one from arm(),
// every thread started later gets its own as it starts, whichever library
// starts it (this file takes pthread_create's place in the process).
namespace crash_reporter {

// Reports kept in the folder after a new one is written.
constexpr std::size_t kMaxReports = 30;

// Starts the reporter thread (std::system_error when it cannot be started)
// and installs the handlers for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT,
// and a terminate handler that aborts. Arming twice does nothing.
void arm();

// Tells the reporter that the program ends normally and joins it; the
// handlers go back to their defaults.
void disarm();

// Runs on the reporter thread only: the crashed thread's trace, skipping
// `skip` first frames, to standard error and to a report file named by the
// local time ("%Y%m%d%H%M%S") in crashReportDir(). Before writing, the oldest
// reports are removed so that at most kMaxReports - 1 older ones remain. A
// report that cannot be written whole is removed again, with a line on
// standard error that says why.
void writeCrashReport(int skip);

// Removes the oldest regular files (by last write time) of `dir` until fewer
// than `keep` remain. A missing folder or an unreadable entry is skipped.
void trimReports(const std::string& dir, std::size_t keep);

} // namespace crash_reporter

} // namespace tovex
} // namespace kovo
