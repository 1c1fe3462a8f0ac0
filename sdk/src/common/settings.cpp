#include "common/settings.h"

#include <cstdlib>

namespace kovo {
namespace zorv_sdk {

std::string setting(const char *name, const char *fallback)
{
    const char *value = std::getenv(name);
    return value ? value : fallback;
}

}  // namespace zorv_sdk
}  // namespace kovo
