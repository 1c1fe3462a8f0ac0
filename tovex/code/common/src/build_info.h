#pragma once

namespace kovo {
namespace tovex {

// The program version, e.g. "1.2.1".
extern const char kTovexVersion[];
// Seven hexadecimal digits of the source revision the program was built from.
extern const char kTovexRevision[];

} // namespace tovex
} // namespace kovo
