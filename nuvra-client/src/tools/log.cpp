/*
 * Builds one stderr logger on the first call and hands the same object to each later caller.
 */
#include "tools/log.h"

#include <spdlog/sinks/stdout_sinks.h>

namespace kovo::nuvra {

spdlog::logger& log() {
    static const std::shared_ptr<spdlog::logger> logger = [] {
        // The _st sink takes no lock, so one thread at a time may log.
        auto sink = std::make_shared<spdlog::sinks::stderr_sink_st>();
        auto made = std::make_shared<spdlog::logger>("nuvra", sink);
        made->set_pattern("%Y/%m/%d %H:%M:%S %v", spdlog::pattern_time_type::local);
        made->set_level(spdlog::level::info);
        made->flush_on(spdlog::level::info);
        return made;
    }();
    return *logger;
}

}  // namespace kovo::nuvra
