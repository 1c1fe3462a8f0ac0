#pragma once

// JSON text and CBOR from a peer, read with a bound on nesting.
//
// The JSON library's CBOR reader descends once per nesting level, and
// dumping, copying or comparing a value recurse the same way, so a value
// nested some thousands of levels deep ends the process on a stack overflow.
// These readers stop before opening an array or object below the bound.

#include <cstddef>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace kovo {
namespace zorv_sdk {
namespace bounded_json {

using json = nlohmann::json;

/// Builds the value as the library's own readers do, and ends the read
/// where an array or object would open deeper than `maxDepth` (the
/// outermost one is level 1).
class DomBuilder
{
public:
    DomBuilder(json &result, int maxDepth, bool allowExceptions)
        : dom_(result, allowExceptions), maxDepth_(maxDepth)
    {
    }

    bool null() { return dom_.null(); }
    bool boolean(bool value) { return dom_.boolean(value); }
    bool number_integer(json::number_integer_t value) { return dom_.number_integer(value); }
    bool number_unsigned(json::number_unsigned_t value) { return dom_.number_unsigned(value); }
    bool number_float(json::number_float_t value, const std::string &text) { return dom_.number_float(value, text); }
    bool string(std::string &value) { return dom_.string(value); }
    bool binary(json::binary_t &value) { return dom_.binary(value); }
    bool key(std::string &value) { return dom_.key(value); }
    bool start_object(std::size_t size) { return open() && dom_.start_object(size); }
    bool start_array(std::size_t size) { return open() && dom_.start_array(size); }
    bool end_object() { return close() && dom_.end_object(); }
    bool end_array() { return close() && dom_.end_array(); }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string &token, const Exception &error)
    {
        return dom_.parse_error(position, token, error);
    }

private:
    bool open()
    {
        if (depth_ >= maxDepth_) {
            return false;
        }
        ++depth_;
        return true;
    }
    bool close()
    {
        --depth_;
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<json> dom_;
    int maxDepth_;
    int depth_ = 0;
};

/// The parse error that a value nested deeper than `maxDepth` raises.
inline json::parse_error tooDeepError(int maxDepth)
{
    return json::parse_error::create(101, 0, "nesting deeper than " + std::to_string(maxDepth) + " levels", nullptr);
}

/// One JSON text (comments not allowed, nothing but whitespace after it).
/// Text that is not JSON raises the library's parse error, as its own parse
/// does; so does nesting deeper than `maxDepth`.
template <typename Iterator>
json parse(Iterator first, Iterator last, int maxDepth)
{
    json result;
    DomBuilder builder(result, maxDepth, true);
    if (!json::sax_parse(std::move(first), std::move(last), &builder, json::input_format_t::json, true, false)) {
        throw tooDeepError(maxDepth);  // the only failure that does not throw by itself
    }
    return result;
}

inline json parse(const std::string &text, int maxDepth)
{
    return parse(text.begin(), text.end(), maxDepth);
}

/// One complete CBOR item with nothing after it, tags refused. Any failure,
/// nesting deeper than `maxDepth` included, gives a discarded value.
template <typename Iterator>
json fromCbor(Iterator first, Iterator last, int maxDepth)
{
    json result;
    DomBuilder builder(result, maxDepth, false);
    if (!json::sax_parse(std::move(first), std::move(last), &builder, json::input_format_t::cbor, true)) {
        return json(json::value_t::discarded);
    }
    return result;
}

}  // namespace bounded_json
}  // namespace zorv_sdk
}  // namespace kovo
