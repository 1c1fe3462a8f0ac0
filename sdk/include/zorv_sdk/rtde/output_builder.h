#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "zorv_sdk/global.h"
#include "zorv_sdk/rtde/rtde_recipe.h"

namespace kovo {
namespace zorv_sdk {

struct RtdeInternalAccess;

/// Write cursor over one outgoing real-time message. publish hands its
/// callback one bound to the message; each push writes the next value (the
/// chanel is value 0) and returns the builder, so pushes chain. A builder made
/// with the public constructor is bound to no message and ignores pushes.
///
/// Copies share one record; a builder handed to a callback is valid only
/// during that call.
class ZORV_SDK_EXPORT OutputBuilder
{
public:
    OutputBuilder();
    ~OutputBuilder();
    OutputBuilder(const OutputBuilder &other);
    OutputBuilder &operator=(const OutputBuilder &other);

    OutputBuilder &push(int value);
    OutputBuilder &push(double value);
    OutputBuilder &push(const std::vector<double> &value);
    OutputBuilder &push(const std::tuple<int, bool> &value);
    OutputBuilder &push(int16_t &value);
    OutputBuilder &push(const std::vector<int16_t> &value);
    OutputBuilder &push(const std::vector<int> &value);
    OutputBuilder &push(const std::string &value);
    /// Written as the signed 8-bit number of the character (-128 to 127).
    OutputBuilder &push(char value);
    OutputBuilder &push(const common_interface::RtdeRecipe &value);

    class Impl;

private:
    friend struct RtdeInternalAccess;
    std::shared_ptr<Impl> d_;
};

}  // namespace zorv_sdk
}  // namespace kovo
