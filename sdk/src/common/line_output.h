#pragma once

// Progress and error lines on the standard streams: written whole and
// flushed, so that lines of different threads do not mix.

#include <cstdio>
#include <string>

namespace kovo {
namespace zorv_sdk {

inline void writeLine(std::FILE *stream, const std::string &line)
{
    const std::string whole = line + "\n";
    std::fwrite(whole.data(), 1, whole.size(), stream);
    std::fflush(stream);
}

inline void progressLine(const std::string &line)
{
    writeLine(stdout, line);
}

inline void errorLine(const std::string &line)
{
    writeLine(stderr, line);
}

}  // namespace zorv_sdk
}  // namespace kovo
