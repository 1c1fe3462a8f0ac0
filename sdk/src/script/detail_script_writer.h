#pragma once

#include <sstream>
#include <string>

#include "zorv_sdk/script/script_writer.h"

namespace kovo {
namespace zorv_sdk {
namespace detail {

/// The writer of ScriptClient::send: builds one function definition,
/// "def <name>() \n" ... "end\n".
class ScriptWriter final : public zorv_sdk::ScriptWriter
{
public:
    explicit ScriptWriter(const std::string &name);

    zorv_sdk::ScriptWriter &write(const char *data, std::streamsize length) override;
    zorv_sdk::ScriptWriter &print(const std::string &line) override;
    zorv_sdk::ScriptWriter &reserved1() override { return *this; }
    zorv_sdk::ScriptWriter &reserved2() override { return *this; }
    zorv_sdk::ScriptWriter &reserved3() override { return *this; }
    zorv_sdk::ScriptWriter &reserved4() override { return *this; }
    zorv_sdk::ScriptWriter &reserved5() override { return *this; }
    zorv_sdk::ScriptWriter &reserved6() override { return *this; }
    zorv_sdk::ScriptWriter &end() override;

    /// Closes the function with end() and returns the whole text.
    std::string str();

private:
    std::ostringstream text_;
};

}  // namespace detail
}  // namespace zorv_sdk
}  // namespace kovo
