#include "zorv_sdk/common/error_stack.h"

namespace kovo {
namespace error_stack {

int codeCompose(int a, int b, int c)
{
    // Wide arithmetic, so an out-of-range result wraps instead of overflowing.
    const int64_t composed = static_cast<int64_t>(a) * 1000000 + static_cast<int64_t>(b) * 10000 + c;
    return static_cast<int>(static_cast<uint32_t>(composed));
}

int mod(int code)
{
    return code % 1000000;
}

}  // namespace error_stack
}  // namespace kovo
