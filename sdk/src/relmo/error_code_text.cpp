#include "relmo/error_code_text.h"

#include <mutex>

#include <QCoreApplication>
#include <QMap>

#include <nlohmann/json.hpp>

#include "zorv_sdk/common/error_stack.h"

namespace kovo {
namespace zorv_sdk {

namespace {

// The code table of the library, shared by every Relmo: filled by each
// construction, read by lookups on any thread.
std::mutex &tableMutex()
{
    static std::mutex mutex;
    return mutex;
}

QMap<int, QString> &errorCodeMsgMap()
{
    static QMap<int, QString> map;
    return map;
}

// "{}" marks become "%1", "%2", ... in order; nothing else changes.
QByteArray numberedPlaceholders(const char *text)
{
    QByteArray out;
    int next = 1;
    for (const char *p = text; *p != '\0'; ++p) {
        if (p[0] == '{' && p[1] == '}') {
            out += '%';
            out += QByteArray::number(next++);
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

}  // namespace

void buildErrorMessageTable()
{
    // Translated outside the lock: a translator is the application's code.
    QMap<int, QString> texts;
    for (const auto &row : error_stack::kErrorCodeTable) {
        texts[row.code] = trErrorCode(numberedPlaceholders(row.message).constData());
    }
    std::lock_guard<std::mutex> lock(tableMutex());
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        errorCodeMsgMap()[it.key()] = it.value();
    }
}

QString trErrorCode(const char *text)
{
    return QCoreApplication::translate("ErrorCode", text);
}

QString lookupErrorCodeMsg(int code)
{
    {
        std::lock_guard<std::mutex> lock(tableMutex());
        auto found = errorCodeMsgMap().constFind(code);
        if (found != errorCodeMsgMap().cend()) {
            return found.value();
        }
    }
    return QString::fromUtf8(error_stack::errorCodeMessage(code));
}

}  // namespace zorv_sdk

namespace common_interface {

std::string toString(OperationalModeType mode)
{
    const nlohmann::json name = mode;
    // "Unkown" is the controller's own spelling.
    return std::string("OperationalModeType.") + (name.get<OperationalModeType>() == mode ? name.get<std::string>()
                                                                                          : "Unkown");
}

}  // namespace common_interface
}  // namespace kovo
