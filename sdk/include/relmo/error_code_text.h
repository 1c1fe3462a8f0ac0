#pragma once

// Texts of the controller's robot message codes, in the user's language, and
// the text forms of the mode enumerations that robot messages carry.

#include <string>

#include <QString>

#include "relmo/relmo_global.h"
#include "zorv_sdk/common/enums.h"
#include "zorv_sdk/interface/enum_text.h"

namespace kovo {
namespace zorv_sdk {

/// Fills the library's code table from the SDK's robot message table: each
/// "{}" becomes "%1", "%2", ... in order, and the result is translated in
/// the context "ErrorCode" with the translators installed now. Every Relmo
/// constructor calls it, so the texts follow the latest translator.
RELMO_EXPORT void buildErrorMessageTable();

/// QCoreApplication::translate("ErrorCode", text).
RELMO_EXPORT QString trErrorCode(const char *text);

/// The (translated) template of a code, with "%1" style placeholders; for a
/// code outside the table the SDK's own text, "Max error code".
RELMO_EXPORT QString lookupErrorCodeMsg(int code);

}  // namespace zorv_sdk

namespace common_interface {

/// "OperationalModeType." followed by the value's name ("OperationalModeType.Manual");
/// "OperationalModeType.Unkown" for a value without a name. The forms of
/// RobotModeType and SafetyModeType come with the SDK (enum_text.h).
RELMO_EXPORT std::string toString(OperationalModeType mode);

}  // namespace common_interface
}  // namespace kovo
