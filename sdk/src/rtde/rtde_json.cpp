#include "rtde/rtde_json.h"

namespace kovo {
namespace zorv_sdk {
namespace rtde_json {

namespace {

void checkText(const std::string &text)
{
    for (unsigned char c : text) {
        if (c >= 0x80) {
            // Only texts with non-ASCII bytes can fail; the library's own
            // serialiser decides, so its message is the one logged.
            (void)json(text).dump();
            return;
        }
    }
}

}  // namespace

void checkUtf8(const json &value)
{
    switch (value.type()) {
    case json::value_t::string:
        checkText(value.get_ref<const std::string &>());
        break;
    case json::value_t::array:
        for (const auto &element : value)
            checkUtf8(element);
        break;
    case json::value_t::object:
        for (auto it = value.begin(); it != value.end(); ++it) {
            checkText(it.key());
            checkUtf8(it.value());
        }
        break;
    default:
        break;
    }
}

}  // namespace rtde_json
}  // namespace zorv_sdk
}  // namespace kovo
