#include "rtde/rtde_internal.h"

namespace kovo {
namespace zorv_sdk {

using nlohmann::json;

namespace {

void write(OutputBuilder::Impl &record, json value)
{
    if (!record.message)
        return;  // a builder of its own, bound to no message
    (*record.message)[static_cast<size_t>(record.index)] = std::move(value);
    ++record.index;
}

}  // namespace

OutputBuilder::OutputBuilder() : d_(std::make_shared<Impl>()) {}
OutputBuilder::~OutputBuilder() = default;
OutputBuilder::OutputBuilder(const OutputBuilder &other) = default;
OutputBuilder &OutputBuilder::operator=(const OutputBuilder &other) = default;

OutputBuilder &OutputBuilder::push(int value)
{
    write(*d_, value);
    return *this;
}

OutputBuilder &OutputBuilder::push(double value)
{
    write(*d_, value);
    return *this;
}

OutputBuilder &OutputBuilder::push(const std::vector<double> &value)
{
    write(*d_, value);
    return *this;
}

OutputBuilder &OutputBuilder::push(const std::tuple<int, bool> &value)
{
    write(*d_, json::array({std::get<0>(value), std::get<1>(value)}));
    return *this;
}

OutputBuilder &OutputBuilder::push(int16_t &value)
{
    write(*d_, static_cast<int>(value));
    return *this;
}

OutputBuilder &OutputBuilder::push(const std::vector<int16_t> &value)
{
    write(*d_, value);
    return *this;
}

OutputBuilder &OutputBuilder::push(const std::vector<int> &value)
{
    write(*d_, value);
    return *this;
}

OutputBuilder &OutputBuilder::push(const std::string &value)
{
    write(*d_, value);
    return *this;
}

OutputBuilder &OutputBuilder::push(char value)
{
    write(*d_, static_cast<int>(static_cast<signed char>(value)));
    return *this;
}

OutputBuilder &OutputBuilder::push(const common_interface::RtdeRecipe &value)
{
    json recipe;  // keys in ascending order: chanel, frequency, segments, to_server, trigger
    recipe["chanel"] = value.chanel;
    recipe["frequency"] = value.frequency;
    recipe["segments"] = value.segments;
    recipe["to_server"] = value.to_server;
    recipe["trigger"] = value.trigger;
    write(*d_, std::move(recipe));
    return *this;
}

}  // namespace zorv_sdk
}  // namespace kovo
