#pragma once

// Progress and error lines of the force-control component and its guided
// moves.

#include <sstream>
#include <string>
#include <vector>

#include "common/line_output.h"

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

}  // namespace zorv_sdk
}  // namespace kovo
