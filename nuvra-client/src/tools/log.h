#pragma once

#include <spdlog/spdlog.h>

namespace kovo::nuvra {

// The program's log: standard error, one line each, "yyyy/mm/dd hh:mm:ss text"
// in local time. Nothing secret is ever written to it.
spdlog::logger& log();

}  // namespace kovo::nuvra
