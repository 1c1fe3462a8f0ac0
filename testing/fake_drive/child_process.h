#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace kovo::testing {

struct ChildResult {
    bool started = false;
    bool timedOut = false;
    int exitStatus = -1;  // 0 to 255 for a normal exit
    int signal = 0;       // the signal that ended it, 0 when it exited
    std::string out;
    std::string err;
    long maxRssKiB = 0;   // peak resident memory of the child
    double seconds = 0;   // wall time
};

struct ChildOptions {
    // Variables added to (or replacing those of) this process's environment.
    std::vector<std::string> setEnv;  // "NAME=value"
    // Variables removed from it; entries ending in "*" remove a prefix.
    std::vector<std::string> unsetEnv;
    std::chrono::milliseconds timeout{30000};
    // When set, standard output goes to this file (opened for writing) and
    // is not collected.
    std::string stdoutPath;
};

// Runs `program` with `args` (no shell), collects both output streams and
// waits at most the time-out, after which the child is killed.
ChildResult runChild(const std::string& program, const std::vector<std::string>& args,
                     const ChildOptions& options = {});

}  // namespace kovo::testing
