#pragma once

// Types that the public interface classes take and return.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "zorv_sdk/common/enums.h"
#include "zorv_sdk/common/records.h"
#include "zorv_sdk/common/zorv_exception.h"
#include "zorv_sdk/global.h"
#include "zorv_sdk/interface/enum_text.h"
