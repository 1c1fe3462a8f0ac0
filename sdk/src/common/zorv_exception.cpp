/*
 * Carries an error code with a message assembled at construction, so what() only hands out stored
 * text.
 */
#include "zorv_sdk/common/zorv_exception.h"

namespace kovo {
namespace common_interface {

ZorvException::ZorvException(int code, const std::string &message)
    : code_(code), message_(message)
{
}

// The dash goes in even when prefix is empty: "" and "x" give "-x".
ZorvException::ZorvException(int code, const std::string &prefix, const std::string &text)
    : code_(code), message_(prefix + "-" + text)
{
}

ZorvException::ZorvException(const ZorvException &other) = default;
ZorvException &ZorvException::operator=(const ZorvException &other) = default;
ZorvException::~ZorvException() = default;

const char *ZorvException::what() const noexcept
{
    // Points into this object's own string, so it must not be used after the exception is
    // destroyed or assigned to.
    return message_.c_str();
}

}  // namespace common_interface
}  // namespace kovo
