#pragma once

// The SDK types that relmo's signals carry, known to Qt's meta-type system so
// that the signals can be queued across threads. Relmo's constructor
// registers them under their plain and their qualified names.

#include <QMetaType>

#include "zorv_sdk/common/enums.h"
#include "zorv_sdk/common/records.h"

Q_DECLARE_METATYPE(kovo::common_interface::OperationalModeType)
Q_DECLARE_METATYPE(kovo::common_interface::RobotModeType)
Q_DECLARE_METATYPE(kovo::common_interface::SafetyModeType)
Q_DECLARE_METATYPE(kovo::common_interface::RuntimeState)
Q_DECLARE_METATYPE(kovo::common_interface::RobotMsg)
