// Robot messages: each message of an "R1_message" frame becomes a text, a
// Relmo signal and, for the state messages, a write into the state cache.

#include <QCoreApplication>
#include <QStringList>
#include <QtDebug>

#include "relmo/relmo_private.h"
#include "zorv_sdk/common/zorv_exception.h"

namespace kovo {
namespace zorv_sdk {

using common_interface::OperationalModeType;
using common_interface::RobotModeType;
using common_interface::RobotMsg;
using common_interface::SafetyModeType;
using common_interface::TraceLevel;
using common_interface::ZorvException;

namespace {

// The lookup result that marks a code as having no text of its own. robotMessageCallback compares
// the whole text with it.
const QString kUnlisted = QStringLiteral("Max error code");

// The level number the signals carry: 0 debug, 1 warning, 2 error, 3 fatal and 4 info. The number
// does not follow severity throughout, so receivers cannot treat a higher one as worse.
int signalLevel(TraceLevel level)
{
    switch (level) {
    case TraceLevel::FATAL:
        return 3;
    case TraceLevel::ERROR:
        return 2;
    case TraceLevel::WARNING:
        return 1;
    case TraceLevel::INFO:
        return 4;
    case TraceLevel::DEBUG:
        return 0;
    }
    // A value outside the listed levels is reported as info.
    return 4;
}

QString text(const std::string &utf8)
{
    // The bytes are read as UTF-8.
    return QString::fromStdString(utf8);
}

// An argument, or the fallback when the message carries fewer.
QString arg(const RobotMsg &msg, size_t i, const QString &fallback = QString())
{
    return i < msg.args.size() ? text(msg.args[i]) : fallback;
}

// The argument as a decimal number. A missing argument or a text that is not wholly a number gives
// 0, so callers check the argument count first and cannot tell a bad number from a real 0.
int argInt(const RobotMsg &msg, size_t i)
{
    return arg(msg, i).toInt(nullptr, 10);
}

// Fills the template's "%N" marks in one pass: the k-th argument replaces
// every mark of the k-th lowest number; marks without an argument stay. An
// argument's own text is never searched for marks.
QString fillTemplate(const QString &pattern, const QStringList &args)
{
    // Reads the mark at i: returns its number and sets length to the characters it takes, or
    // returns -1 and leaves length alone. At most two digits count, so "%7" gives 7 with length 2,
    // and "%123" gives 12 with length 3, followed by a plain "3".
    auto markAt = [&pattern](int i, int &length) {
        if (pattern[i] != QLatin1Char('%') || i + 1 >= pattern.size() || !pattern[i + 1].isDigit()) {
            return -1;
        }
        int number = pattern[i + 1].digitValue();
        length = 2;
        if (i + 2 < pattern.size() && pattern[i + 2].isDigit()) {
            number = number * 10 + pattern[i + 2].digitValue();
            length = 3;
        }
        return number;
    };
    // First pass: the distinct mark numbers. "%0" is left out and stays in the text as it is.
    QList<int> numbers;
    for (int i = 0, length = 0; i < pattern.size(); ++i) {
        const int number = markAt(i, length);
        if (number > 0 && !numbers.contains(number)) {
            numbers.append(number);
        }
    }
    // Sorting turns a mark's number into an argument position, so gaps in the numbering do not
    // matter. "%3 at %1, %3" with the arguments a and b has the numbers 1 and 3, and becomes "b at
    // a, b".
    std::sort(numbers.begin(), numbers.end());
    QString out;
    for (int i = 0, length = 0; i < pattern.size(); ++i) {
        const int number = markAt(i, length);
        const int position = number > 0 ? numbers.indexOf(number) : -1;
        if (position >= 0 && position < args.size()) {
            out += args[position];
            // Skips the rest of the mark; the loop's own step accounts for one character.
            i += length - 1;
        } else {
            // For a mark without an argument only the "%" is copied here; its digits follow as
            // ordinary characters in the next rounds.
            out += pattern[i];
        }
    }
    return out;
}

// The readable text of a message. The arguments are translated first, so an argument that is
// itself a known phrase appears in the user's language; the signals that pass arguments directly
// use the raw text instead.
QString messageText(const RobotMsg &msg, const QString &pattern, bool unlisted)
{
    QStringList args;
    for (const std::string &a : msg.args) {
        args << QCoreApplication::translate("QObject", a.c_str());
    }
    if (unlisted) {
        // Code 77 with the arguments a and b gives "Unknown error(77). args: {a, b}" when
        // untranslated. The arguments are joined on after the code is filled in, so a "%1" inside
        // one of them is left alone.
        return QObject::tr("Unknown error(%1). args: {").arg(msg.code) + args.join(QStringLiteral(", ")) +
               QLatin1Char('}');
    }
    return fillTemplate(pattern, args);
}

// The enumeration value whose text (see error_code_text.h) equals the
// argument, trying the values in order; the fallback when none does.
template <class E>
E modeFromText(const QString &wanted, std::initializer_list<E> values, E fallback)
{
    // The comparison is exact, including case.
    for (E value : values) {
        if (wanted == text(common_interface::toString(value))) {
            return value;
        }
    }
    return fallback;
}

// The standard conversion for integers: leading blanks, a sign, digits.
// False for a text that does not start with a number or leaves the int range.
bool parseInt(const std::string &text, int &value)
{
    // std::stoi throws both for a missing number and for one out of range, and value then keeps
    // what it had. Text after the digits is ignored: "12abc" gives 12, where argInt would give 0.
    try {
        value = std::stoi(text, nullptr, 10);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

}  // namespace

// Handles the parser's messages in order: first the signals of a message's code, then, for state
// codes, the record write and its change signal. Each step reports through ok whether the session
// is still current, and a false one drops the rest of the list. Codes without a text are still
// dispatched; the exception for them comes after the loop.
void Relmo::Private::robotMessageCallback(InputParser &parser)
{
    // The messages belong to the session they came in: nothing of them acts
    // once its end was reported (also by a receiver of one of them, or
    // during a read one of them started), nor when they came after it.
    const SessionTag tag = state->reportTag();
    const std::vector<RobotMsg> messages = parser.popRobotMsgVector();
    bool unlistedInList = false;

    std::vector<std::string> names;
    for (const RobotMsg &msg : messages) {
        // Checked again for each message, because some branches below, such as the PROFINET ones,
        // do work without reporting through ok whether the session survived it.
        if (!state->current(tag)) {
            return;
        }
        const QString pattern = lookupErrorCodeMsg(msg.code);
        const bool unlisted = pattern == kUnlisted;
        // Only remembered here, so that one unlisted code does not keep the later messages from
        // being dispatched.
        unlistedInList = unlistedInList || unlisted;
        const int level = signalLevel(msg.level);
        const QStringList parts = text(msg.source).split(QLatin1Char(':'));
        const QString title = parts.first();
        QString message = messageText(msg, pattern, unlisted);

        // A script's message names its line after the colon; what follows it
        // in the list is dispatched as usual.
        if (parts.size() >= 2) {
            const int line = parts[1].toInt(nullptr, 10);
            if (!robotSignal(tag, [&](Relmo *relmo) { emit relmo->scriptError(line, message); })) {
                return;
            }
            // The message's code is not looked at: a script message causes no other signal and no
            // state write.
            continue;
        }

        int index;
        {
            // Copied under the lock and used after it: a receiver may call back into the
            // selection, and this mutex cannot be locked twice by one thread. The copy is renewed
            // for each message because a receiver may have changed the selection.
            std::lock_guard<std::mutex> lock(selection);
            names = robotNames;
            index = robotIndexValue;
        }
        // The title decides the robot, and the selected one stands in when no name matches. With
        // the names "a" and "b" and index 0 selected, the title "b" gives 1 and the title "x"
        // gives 0. With no selection the index may stay -1.
        for (size_t i = 0; i < names.size(); ++i) {
            if (text(names[i]) == title) {
                index = static_cast<int>(i);
                break;
            }
        }
        // Guards the rereads further down, which are made for indexes 0 to 3 only.
        const bool hasRecord = index >= 0 && index < 4;
        const size_t argc = msg.args.size();

        // Dispatch by code. A code that reads arguments it did not get emits
        // nothing.
        bool ok = true;
        switch (msg.code) {
        case 1:
            if (argc >= 3) {
                // Three signals in a fixed order: the popup, the message as text and the message
                // as a whole. The text is the raw second argument, not the filled template. Each
                // && keeps the later ones from going out once a receiver has ended the session.
                ok = robotSignal(tag, [&](Relmo *relmo) {
                         emit relmo->popup(index, level, arg(msg, 0), arg(msg, 1), argInt(msg, 2));
                     }) &&
                     robotSignal(tag, [&](Relmo *relmo) {
                         emit relmo->robotMessageRecieved(index, title, level, 1, arg(msg, 1));
                     }) &&
                     robotSignal(tag, [&](Relmo *relmo) { emit relmo->robotMessageRecieved(index, title, level, msg); });
            }
            break;
        case 2:
            if (argc >= 1) {
                ok = robotSignal(tag, [&](Relmo *relmo) { emit relmo->popupDismiss(arg(msg, 0)); });
            }
            break;
        case 3:
            if (argc >= 1) {
                ok = robotSignal(tag, [&](Relmo *relmo) { emit relmo->systemHalt(arg(msg, 0)); });
            }
            break;
        case 10:
            if (argc >= 1) {
                // The signal precedes the change of the cache, so a receiver does not find the new
                // name there yet. If a receiver ends the session, the name is not added at all.
                ok = robotSignal(tag, [&](Relmo *relmo) { emit relmo->modbusSignalCreated(arg(msg, 0)); });
                if (ok) {
                    state->addModbusSignalName(msg.args[0]);
                }
            }
            break;
        case 11:
            if (argc >= 1) {
                // The name is still in the cache while the receivers run, and is taken out
                // afterwards.
                ok = robotSignal(tag, [&](Relmo *relmo) { emit relmo->modbusSignalRemoved(arg(msg, 0)); });
                if (ok) {
                    state->removeModbusSignalName(msg.args[0]);
                }
            }
            break;
        case 12:
            // Consumed silently. Without this case the code would reach the default branch and be
            // reported as a general message.
            break;
        case 13:
            if (argc >= 4) {
                ok = robotSignal(tag, [&](Relmo *relmo) {
                    emit relmo->runtimeContextUpdated(argInt(msg, 0), argInt(msg, 1), argInt(msg, 2), arg(msg, 3));
                });
            }
            break;
        case 14:
            if (argc >= 4) {
                ok = robotSignal(tag, [&](Relmo *relmo) {
                    emit relmo->interpContextUpdated(argInt(msg, 0), argInt(msg, 1), argInt(msg, 2), arg(msg, 3));
                });
            }
            break;
        case 16:
            if (argc >= 1) {
                ok = robotSignal(tag, [&](Relmo *relmo) { emit relmo->taskDeleted(argInt(msg, 0)); });
            }
            break;
        case 30:
            // Gets the raw arguments and has no result, so ok stays true.
            pnValueChanged(msg.args);
            break;
        case 31:
            if (argc >= 1) {
                // Only the exact text "true" counts as connected.
                const bool connected = msg.args[0] == "true";
                pnServerConnected = connected;
                qDebug().noquote() << "pn_server connected changed:" << connected;
                if (connected) {
                    // The tag ties the loader to this session.
                    startPnLoader(tag);
                }
            }
            break;
        case 32:
            if (argc >= 1) {
                ok = robotSignal(tag, [&](Relmo *relmo) { emit relmo->pnioDeviceChanged(arg(msg, 0)); });
            }
            break;
        case 33:
            if (argc >= 3) {
                ok = robotSignal(tag, [&](Relmo *relmo) {
                    emit relmo->pnioNetworkChanged(arg(msg, 0), arg(msg, 1), arg(msg, 2));
                });
            }
            break;
        case 40:
            if (argc >= 1) {
                const bool connected = msg.args[0] == "Connected";
                // Stored before the signal, so a receiver that asks for the state gets the new
                // value.
                icmConnected = connected;
                ok = robotSignal(tag, [&](Relmo *relmo) { emit relmo->icmStatusChanged(connected); });
            }
            break;
        case 60080:
            if (argc >= 1) {
                ok = robotSignal(tag, [&](Relmo *relmo) {
                    emit relmo->teachPendantEnabledChanged(msg.args[0] == "true");
                });
            }
            break;
        default: {
            // Added before the inner switch so that the popup and the general message both carry
            // it: code 30031 with the text "moved" reads "[30031] moved".
            message = QStringLiteral("[%1] %2").arg(msg.code).arg(message);
            switch (msg.code) {
            case 30031:
                ok = robotSignal(tag, [&](Relmo *relmo) { emit relmo->jointMovedDuringPoweroff(index); });
                break;
            case 30419:
                ok = robotSignal(tag, [&](Relmo *relmo) { emit relmo->robotToolSensorChanged(index, arg(msg, 0)); });
                break;
            case 30420:
                ok = robotSignal(tag, [&](Relmo *relmo) { emit relmo->robotToolSensorRemoved(index); });
                break;
            case 30432:
                // Without an argument only this status signal is left out; the general message
                // signals below still go out.
                if (argc >= 1) {
                    ok = robotSignal(tag, [&](Relmo *relmo) {
                        emit relmo->robotToolSensorStatusChanged(index, msg.args[0] == "true");
                    });
                }
                break;
            case 30014:
                ok = robotSignal(tag, [&](Relmo *relmo) {
                    emit relmo->robotCollisionOccurred(index, arg(msg, 0, QStringLiteral("0")));
                });
                break;
            case 15:
                ok = robotSignal(tag, [&](Relmo *relmo) { emit relmo->programLoaded(index, arg(msg, 0)); });
                break;
            default:
                // This tests the enumeration's own value, not the number from signalLevel, so the
                // two must not be swapped.
                if (static_cast<int>(msg.level) < 3) {
                    ok = robotSignal(tag, [&](Relmo *relmo) { emit relmo->popup(index, level, title, message, 0); });
                }
                break;
            }
            // Every code of the default branch ends with these two signals, whether or not it has
            // one of its own above.
            ok = ok &&
                 robotSignal(tag, [&](Relmo *relmo) {
                     emit relmo->robotMessageRecieved(index, title, level, msg.code, message);
                 }) &&
                 robotSignal(tag, [&](Relmo *relmo) { emit relmo->robotMessageRecieved(index, title, level, msg); });
            break;
        }
        }
        if (!ok) {
            // Nothing may be written into the cache once a receiver has ended the session or
            // destroyed the Relmo.
            return;
        }

        // State updates by code.
        if (argc < 1) {
            // The state codes carry their new value as the first argument; without one there is
            // nothing to write.
            continue;
        }
        const QString first = arg(msg, 0);
        switch (msg.code) {
        case 30083: {
            const bool freedrive = first == QLatin1String("true");
            // Written first and signalled second, so a receiver that reads the record sees the new
            // value. The other state codes keep this order too.
            ok = state->writeRecord(index, tag, [&](RobotStateRecord &r) { r.freedrive_enabled = freedrive; }) &&
                 robotSignal(tag, [&](Relmo *relmo) { emit relmo->freedriveEnabled(index, freedrive); });
            break;
        }
        case 30027: {
            const OperationalModeType mode = modeFromText(
                first, {OperationalModeType::Disabled, OperationalModeType::Automatic, OperationalModeType::Manual},
                OperationalModeType::Disabled);
            ok = state->writeRecord(index, tag, [&](RobotStateRecord &r) { r.operational_mode = mode; }) &&
                 robotSignal(tag, [&](Relmo *relmo) { emit relmo->operationalModeChanged(index, mode); });
            break;
        }
        case 30039: {
            SafetyModeType mode = modeFromText(
                first,
                {SafetyModeType::Undefined, SafetyModeType::Normal, SafetyModeType::ReducedMode,
                 SafetyModeType::Recovery, SafetyModeType::Violation, SafetyModeType::ProtectiveStop,
                 SafetyModeType::SafeguardStop, SafetyModeType::SystemEmergencyStop,
                 SafetyModeType::RobotEmergencyStop, SafetyModeType::Fault},
                SafetyModeType::Undefined);
            // With either link down, the reported mode is not passed on: "Normal" is then stored
            // and signalled as Undefined.
            if (!rtde->hasConnected() || !rpc->hasConnected()) {
                mode = SafetyModeType::Undefined;
            }
            ok = state->writeRecord(index, tag, [&](RobotStateRecord &r) { r.safety_mode = mode; }) &&
                 robotSignal(tag, [&](Relmo *relmo) { emit relmo->safetyModeChanged(index, mode); });
            break;
        }
        case 30045: {
            RobotModeType mode = modeFromText(
                first,
                {RobotModeType::NoController, RobotModeType::Disconnected, RobotModeType::ConfirmSafety,
                 RobotModeType::Booting, RobotModeType::PowerOff, RobotModeType::PowerOn, RobotModeType::Idle,
                 RobotModeType::BrakeReleasing, RobotModeType::BackDrive, RobotModeType::Running,
                 RobotModeType::Maintaince, RobotModeType::Error, RobotModeType::PowerOffing},
                RobotModeType::NoController);
            if (hasRecord) {
                if (mode == RobotModeType::Running) {
                    // Done at every report of Running, not only when the mode changes to it.
                    state->updateGravity(index, tag);
                }
                // Must be read before the write below: afterwards old and new mode would be equal
                // and neither transition would be seen. PowerOn followed by Idle takes the second
                // branch; Disconnected followed by Idle takes the first one only.
                const RobotModeType old = state->recordRobotMode(index);
                if (old == RobotModeType::Disconnected && mode != RobotModeType::Disconnected) {
                    state->rereadOnReconnect(tag);  // logs its own failure: the list goes on
                } else if (old == RobotModeType::PowerOn && mode == RobotModeType::Idle) {
                    state->updateRobotInformationOnPoweron(index, tag);
                }
            }
            // Replaced only after the transitions were judged, so those go by the mode the
            // controller reported.
            if (!rtde->hasConnected() || !rpc->hasConnected()) {
                mode = RobotModeType::NoController;
            }
            ok = state->writeRecord(index, tag, [&](RobotStateRecord &r) { r.robot_mode = mode; }) &&
                 robotSignal(tag, [&](Relmo *relmo) { emit relmo->robotModeChanged(index, mode); });
            break;
        }
        case 30200:
            if (argc >= 2) {
                // Type and subtype are written in one step, so a message with only one of them
                // changes nothing.
                ok = state->writeRecord(index, tag, [&](RobotStateRecord &r) {
                    r.robot_type = msg.args[0];
                    r.robot_sub_type = msg.args[1];
                });
                if (ok && hasRecord) {
                    // Comes after the write, once the record holds the new type, and before the
                    // signal, so receivers run after this update.
                    state->updateHDParamOnRobotTypeChanged(index, tag);
                }
                ok = ok && robotSignal(tag, [&](Relmo *relmo) { emit relmo->robotTypeChanged(first, arg(msg, 1)); });
            }
            break;
        case 30201:
            // Any other text is ignored and does not count as false, so the record keeps its
            // value.
            if (first == QLatin1String("true") || first == QLatin1String("false")) {
                const bool enabled = first == QLatin1String("true");
                ok = state->writeRecord(index, tag, [&](RobotStateRecord &r) { r.link_mode_enabled = enabled; }) &&
                     robotSignal(tag, [&](Relmo *relmo) { emit relmo->linkModeChanged(index, enabled); });
            }
            break;
        case 30307: {
            int slowDown = 0;
            // parseInt rather than argInt, which would turn a bad text into level 0 and store it.
            if (!parseInt(msg.args[0], slowDown)) {
                // One bad number must not cost the rest of the list.
                qWarning().noquote() << "Slow down level is not a number:" << first;
                break;
            }
            ok = state->writeRecord(index, tag, [&](RobotStateRecord &r) { r.slow_down_level = slowDown; }) &&
                 robotSignal(tag, [&](Relmo *relmo) { emit relmo->slowDownChanged(index, slowDown); });
            break;
        }
        default:
            break;
        }
        if (!ok) {
            return;
        }
    }

    // Reached only when the whole list was handled; a session that ended on the way returns
    // without the exception.
    if (unlistedInList) {
        throw ZorvException(-8, "Max error code");
    }
}

}  // namespace zorv_sdk
}  // namespace kovo
