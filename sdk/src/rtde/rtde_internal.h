#pragma once

// Records behind the real-time client's public classes, and the one door
// through which the SDK's own code (and its tests) reach them.

#include <memory>

#include <nlohmann/json.hpp>

#include "zorv_sdk/rtde/input_parser.h"
#include "zorv_sdk/rtde/output_builder.h"
#include "zorv_sdk/rtde/rtde_client.h"

namespace kovo {
namespace zorv_sdk {

class RtdeConnector;

class InputParser::Impl
{
public:
    /// The element the next pop reads, or null when none is left.
    const nlohmann::json *next()
    {
        if (!valid || index < 0 || static_cast<size_t>(index) >= value.size())
            return nullptr;
        return &value[static_cast<size_t>(index++)];
    }

    nlohmann::json value;  // the whole received array, chanel included
    bool valid = false;
    int index = 1;
};

class OutputBuilder::Impl
{
public:
    int index = 1;
    nlohmann::json *message = nullptr;  // not owned
};

struct RtdeInternalAccess
{
    static InputParser makeParser(std::shared_ptr<InputParser::Impl> record) { return InputParser(std::move(record)); }
    static OutputBuilder::Impl &record(OutputBuilder &builder) { return *builder.d_; }
    static const std::shared_ptr<InputParser::Impl> &record(const InputParser &parser) { return parser.d_; }
    /// The connector behind a client, for tests that tune its timings.
    static RtdeConnector &connector(RtdeClient &client);
};

}  // namespace zorv_sdk
}  // namespace kovo
