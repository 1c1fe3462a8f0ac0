/*
 * Reads the process environment anew on each call and falls back to the caller's default, for
 * numbers also when the text is not a complete decimal number within the given bounds.
 */
#include "common/settings.h"

#include <cerrno>
#include <cstdlib>

namespace kovo {
namespace zorv_sdk {

std::string setting(const char *name, const char *fallback)
{
    const char *value = std::getenv(name);
    // A variable that is set but empty yields an empty string, not the fallback; numberSetting
    // below treats that case as unset.
    return value ? value : fallback;
}

long numberSetting(const char *name, long fallback, long least, long most)
{
    const char *value = std::getenv(name);
    if (!value || !*value)
        return fallback;
    char *end = nullptr;
    // strtol reports overflow through errno and leaves it alone on success, so a value left from
    // an earlier call would make a good number look bad.
    errno = 0;
    const long number = std::strtol(value, &end, 10);
    // The whole text must be used up: "12ab" stops at the a and gives the fallback. With bounds 1
    // and 100, "100" is accepted and "101" gives the fallback instead of being cut to 100.
    if (errno != 0 || *end != '\0' || number < least || number > most)
        return fallback;
    return number;
}

}  // namespace zorv_sdk
}  // namespace kovo
