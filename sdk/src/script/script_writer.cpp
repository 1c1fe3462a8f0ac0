/*
 * Builds the text of one script function in a stream: the constructor writes the def line, write
 * and print append the body and return the writer for chaining, and str adds the closing end
 * before it hands the text out.
 */
#include "script/detail_script_writer.h"

namespace kovo {
namespace zorv_sdk {

ScriptWriter::~ScriptWriter() = default;

namespace detail {

ScriptWriter::ScriptWriter(const std::string &name)
{
    text_ << "def " << name << "() \n";
}

zorv_sdk::ScriptWriter &ScriptWriter::write(const char *data, std::streamsize length)
{
    text_.write(data, length);
    return *this;
}

zorv_sdk::ScriptWriter &ScriptWriter::print(const std::string &line)
{
    text_ << line << '\n';
    return *this;
}

zorv_sdk::ScriptWriter &ScriptWriter::end()
{
    text_ << "end\n";
    return *this;
}

std::string ScriptWriter::str()
{
    end();
    return text_.str();
}

}  // namespace detail
}  // namespace zorv_sdk
}  // namespace kovo
