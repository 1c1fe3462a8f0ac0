#pragma once

#include <spdlog/spdlog.h>

namespace kovo::nuvra {

// The program's log: standard error, one line each, "2006/01/02 15:04:05 text"
// in local time. Nothing secret is ever written to it.
spdlog::logger& log();

}  // namespace kovo::nuvra
