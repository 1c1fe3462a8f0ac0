#pragma once

// The C records of the force-control functions turned into the component's
// records. Every field is set from the C record; none keeps its default.

#include "zorv_sdk/force_control/force_control.h"
#include "zorv_sdk/force_control/force_control_c.h"

namespace kovo {
namespace zorv_sdk {

SpiralParams spiralParamsFromC(const ::SpiralParams &c);
ZigzagParams zigzagParamsFromC(const ::ZigzagParams &c);
ForceControl::TouchParams touchParamsFromC(const TouchParamsC &c);
ForceControl::ConstantParams constantParamsFromC(const ConstantParamsC &c);
ForceControl::InsertParams insertParamsFromC(const InsertParamsC &c);
ForceControl::SearchParams searchParamsFromC(const SearchParamsC &c);

}  // namespace zorv_sdk
}  // namespace kovo
