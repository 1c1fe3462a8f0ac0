#pragma once

// Progress and error lines of the force-control component and its guided
// moves: written whole, so that lines of different threads do not mix.

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace kovo {
namespace zorv_sdk {

/// The values in the stream's general format (six significant digits).
inline std::string joinValues(const std::vector<double> &values, const char *separator)
{
    std::ostringstream text;
    for (size_t i = 0; i < values.size(); ++i) {
        text << (i ? separator : "") << values[i];
    }
    return text.str();
}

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
