// Stands in for nuvra-client. Steered by its environment:
//   STAND_IN_RECORD   folder where each run writes <pid>.json with its
//                     arguments ("args"), its NUVRA_* variables ("env") and
//                     its working directory ("cwd")
//   STAND_IN_STDOUT   text written to standard output
//   STAND_IN_STDERR   text written to standard error
//   STAND_IN_SLEEP_MS milliseconds to wait before ending
//   STAND_IN_END      "crash" to die by a signal, else the exit status (0)
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

extern char** environ;

namespace {

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

int main(int argc, char** argv) {
    const std::string record = env("STAND_IN_RECORD");
    if (!record.empty()) {
        nlohmann::json run;
        run["args"] = nlohmann::json::array();
        for (int i = 1; i < argc; ++i) run["args"].push_back(argv[i]);
        run["env"] = nlohmann::json::object();
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const auto eq = entry.find('=');
            if (entry.rfind("NUVRA_", 0) == 0 && eq != std::string::npos) {
                run["env"][entry.substr(0, eq)] = entry.substr(eq + 1);
            }
        }
        run["cwd"] = std::filesystem::current_path().string();
        const auto path = std::filesystem::path(record) / (std::to_string(::getpid()) + ".json");
        std::ofstream(path.string() + ".part") << run.dump();
        std::filesystem::rename(path.string() + ".part", path);
    }
    std::cout << env("STAND_IN_STDOUT") << std::flush;
    std::cerr << env("STAND_IN_STDERR") << std::flush;

    const std::string sleep = env("STAND_IN_SLEEP_MS");
    if (!sleep.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(sleep)));

    const std::string end = env("STAND_IN_END");
    if (end == "crash") {
        std::raise(SIGKILL);
    }
    return end.empty() ? 0 : std::atoi(end.c_str());
}
