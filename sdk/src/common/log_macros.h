#pragma once

#include "zorv_sdk/common/log.h"

// One log line on a client's handler, tagged with this source file and line:
//   ZORV_LOG(handler_, kovo::kLogInfo) << "text " << value;
#define ZORV_LOG(handler, level) ::kovo::Log(handler).Get((level), ::kovo::fileName(__FILE__), __LINE__)
