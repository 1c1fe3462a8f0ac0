#pragma once

#include <ios>
#include <string>

#include "zorv_sdk/global.h"

namespace kovo {
namespace zorv_sdk {

/// Text builder handed to the callback of ScriptClient::send. What the
/// callback writes becomes the body of one script function; every operation
/// returns the writer itself so that calls can be chained.
class ZORV_SDK_EXPORT ScriptWriter
{
public:
    virtual ~ScriptWriter();

    /// Appends length bytes at data unchanged.
    virtual ScriptWriter &write(const char *data, std::streamsize length) = 0;
    /// Appends the line and a line end.
    virtual ScriptWriter &print(const std::string &line) = 0;

    /// Reserved for later use; the writer of ScriptClient::send does nothing
    /// in them.
    virtual ScriptWriter &reserved1() = 0;
    virtual ScriptWriter &reserved2() = 0;
    virtual ScriptWriter &reserved3() = 0;
    virtual ScriptWriter &reserved4() = 0;
    virtual ScriptWriter &reserved5() = 0;
    virtual ScriptWriter &reserved6() = 0;

    /// Appends "end" and a line end, closing the function.
    virtual ScriptWriter &end() = 0;
};

}  // namespace zorv_sdk
}  // namespace kovo
