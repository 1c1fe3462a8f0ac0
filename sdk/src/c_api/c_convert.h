#pragma once

// What every plain-C layer of the SDK shares: the thread's last error, the
// values a C function answers when it cannot make its call, the one place
// where exceptions stop, the registry that checks handles, and the converters
// between C memory and the interface's C++ types. Nothing here is exported.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <unordered_set>
#include <utility>
#include <vector>

#include "zorv_sdk/c_api/robot_msg_c.h"
#include "zorv_sdk/c_api/rpc_c.h"
#include "zorv_sdk/common/records.h"
#include "zorv_sdk/common/zorv_exception.h"

namespace kovo {
namespace c_api {

namespace ec = common_interface::error_code;

// ---------------------------------------------------------------------------
// Failures

/// Stores the code as the calling thread's last error (what rpc_errorCode and
/// RpcClient::errorCode read).
void setLastError(int code);

/// A handle or required pointer argument that is null, unknown or expired:
/// the call fails with -1 before anything is sent.
struct BadPointer
{
};

/// An answer with more values than the caller's array holds: the call fails
/// with -14 and nothing is written.
struct AnswerTooLong
{
};

/// Whether the remote call just made failed, so that its answer is the mock
/// value (operation() clears the thread's last error before the call).
bool callFailed();

/// What a C function of result type R answers when it fails with `code`:
/// signed integers the code itself, everything else its zero value (false,
/// 0.0, a null pointer, a zeroed record).
template <class R>
R failed(int code)
{
    if constexpr (std::is_integral<R>::value && std::is_signed<R>::value) {
        return static_cast<R>(code);
    } else {
        return R{};
    }
}

/// Runs f and keeps every exception on this side: a ZorvException gives its
/// code, a bad pointer -1, anything else `otherCode` (a malformed answer);
/// each is stored as the thread's last error.
template <class R, class F>
R guarded(F &&f, int otherCode = ec::kParseError) noexcept
{
    int code = otherCode;
    try {
        return f();
    } catch (const common_interface::ZorvException &e) {
        code = e.code();
    } catch (const BadPointer &) {
        code = ec::kNotConnected;
    } catch (const AnswerTooLong &) {
        code = ec::kParseError;
    } catch (...) {
    }
    setLastError(code);
    return failed<R>(code);
}

/// p itself, or BadPointer for null.
template <class T>
T *required(T *p)
{
    if (p == nullptr) {
        throw BadPointer();
    }
    return p;
}

// ---------------------------------------------------------------------------
// Handles
//
// Every pointer handed to a C caller is registered here, so that a call can
// tell a live object from a stale or foreign one and keep it alive while it
// runs. Owners (clients) are held by the registry from their creation to
// their release; objects lent out by an owner are tracked weakly and count
// as live only while their owner is registered and they themselves exist.

class Registry
{
public:
    static Registry &instance();

    /// Takes shared ownership of an owner; its address is its handle.
    void adopt(std::shared_ptr<void> owner, const std::type_info &type);
    /// Ends an owner's registration and forgets what it lent out. The owner
    /// is returned so that the caller drops it outside the registry's lock;
    /// empty for an unknown handle.
    std::shared_ptr<void> release(const void *handle, const std::type_info &type);
    /// Registers an object lent out by a registered owner.
    void lend(std::shared_ptr<void> object, const std::type_info &type, const void *owner);
    /// The object behind a handle of that type, and what keeps it usable (its
    /// owner); both empty when the handle is not live.
    std::pair<std::shared_ptr<void>, std::shared_ptr<void>> find(const void *handle, const std::type_info &type);

private:
    Registry() = default;
    struct State;
    State &state();
};

/// A live handle's object, kept alive (with its owner) for one call.
template <class T>
class Borrowed
{
public:
    Borrowed(std::shared_ptr<T> object, std::shared_ptr<void> keeper)
        : object_(std::move(object)), keeper_(std::move(keeper))
    {
    }
    T &operator*() const { return *object_; }
    T *operator->() const { return object_.get(); }
    /// The handle of the owner that lent the object (the object's own handle
    /// when it is an owner).
    const void *owner() const { return keeper_ ? keeper_.get() : object_.get(); }

private:
    std::shared_ptr<T> object_;
    std::shared_ptr<void> keeper_;
};

/// Registers an owner and gives its handle.
template <class T>
T *adopt(std::shared_ptr<T> owner)
{
    T *handle = owner.get();
    Registry::instance().adopt(std::move(owner), typeid(T));
    return handle;
}

/// Unregisters an owner; the caller drops the result (outside any lock).
template <class T>
std::shared_ptr<T> release(T *handle)
{
    return std::static_pointer_cast<T>(Registry::instance().release(handle, typeid(T)));
}

/// Registers an object of an owner and gives its handle; null stays null.
template <class T>
T *lend(std::shared_ptr<T> object, const void *owner)
{
    T *handle = object.get();
    if (handle != nullptr) {
        Registry::instance().lend(std::move(object), typeid(T), owner);
    }
    return handle;
}

/// The live object behind a handle, or BadPointer.
template <class T>
Borrowed<T> borrow(const T *handle)
{
    auto found = Registry::instance().find(handle, typeid(T));
    if (!found.first) {
        throw BadPointer();
    }
    return Borrowed<T>(std::static_pointer_cast<T>(found.first), std::move(found.second));
}

// ---------------------------------------------------------------------------
// Arguments in (C memory -> C++ values). Required pointers that are null
// throw BadPointer.

std::string text(const char *s);
std::vector<double> arrayToVector(const double *values, int count);
/// rows × columns doubles, row after row; a negative row count is refused.
std::vector<std::vector<double>> arrayToMatrix(const double *values, int rows, int columns);
std::array<double, 3> arrayToArray3(const double *values);
/// Byte i non-zero: entry i true.
std::vector<bool> arrayToBoolVector(const bool *flags, int count);
/// A null pointer gives an empty list.
std::vector<int> arrayToIntVector(const int *values, int count);
/// NULL-terminated; a null list gives an empty one.
std::vector<std::string> stringListToVector(const char **list);
std::unordered_set<std::string> stringListToSet(const char **list);
/// The bytes of a text without its closing NUL.
std::vector<char> textToChars(const char *s);
/// The first len bytes (a negative len is refused).
template <class Byte>
std::vector<Byte> bytesToVector(const Byte *data, int len)
{
    if (len < 0 || (len > 0 && data == nullptr)) {
        throw BadPointer();
    }
    return std::vector<Byte>(data, data + len);
}

/// An int for any enumeration parameter.
struct EnumArg
{
    int value;
    template <class E, class = std::enable_if_t<std::is_enum<E>::value>>
    operator E() const
    {
        return static_cast<E>(value);
    }
};

// ---------------------------------------------------------------------------
// Results out (C++ values -> C memory)

/// Copies the text and a NUL, cut to fit size bytes. 0 when it fitted, else
/// the size it needs.
int textToC(const std::string &value, char *buf, int size);
/// The most values a joint vector or a row of joint values may hold.
constexpr size_t kMaxJoints = ZORV_C_MAX_JOINTS;

/// Copies at most the first n values of `from` into `to` (n of them: zeros
/// where `from` is shorter).
void fixedToC(const std::vector<double> &from, double *to, size_t n);
/// Every element, each cast to Out; AnswerTooLong (nothing written) for more
/// than `room` elements.
template <class Out, class In>
void wholeToC(const std::vector<In> &from, Out *to, size_t room)
{
    if (from.size() > room) {
        throw AnswerTooLong();
    }
    for (size_t i = 0; i < from.size(); ++i) {
        to[i] = static_cast<Out>(from[i]);
    }
}
/// Names into the first count buffers (size bytes each), then NULL into the
/// entry after the last name written. 0, or the number of names when any was
/// left out or cut.
int stringsToC(const std::vector<std::string> &names, char **list, int count, int size);
/// Row i whole into rows[i]. The caller's table ends at its NULL entry;
/// AnswerTooLong (nothing written) for more rows than it holds or a row of
/// more than kMaxJoints values.
void rowsToC(const std::vector<std::vector<double>> &from, double **rows);
/// At most `count` records, each message's arguments into the buffers of its
/// record's args (8 bytes each), up to a NULL entry.
void robotMsgsToC(const std::vector<common_interface::RobotMsg> &messages, RobotMsgC *records, size_t count);
/// Copies a text into a fixed field of n bytes: at most n - 1 bytes, then
/// zeros up to the end of the field.
void textToField(const std::string &value, char *field, size_t n);

// ---------------------------------------------------------------------------
// One C call on a handle
//
// run<Out>(self, call, outputs...) checks the caller's output pointers (a
// refused one gives -1, also as the thread's last error, before anything is
// sent), borrows the object behind self, calls `call` on it and hands its
// result to Out::write together with the output pointers. Every other
// failure ends in guarded().

template <class Out, class T, class Call, class... Outputs>
typename Out::CType run(T *self, Call &&call, Outputs... outputs) noexcept
{
    using R = typename Out::CType;
    if (!Out::accepts(outputs...)) {
        setLastError(ec::kNotConnected);
        return failed<R>(ec::kNotConnected);
    }
    return guarded<R>([&]() -> R {
        const Borrowed<T> object = borrow(self);
        return Out::write(call(*object), outputs...);
    });
}

/// run() for a remote operation: the thread's last error is cleared first, so
/// that after the call it tells whether this call failed (a mock value looks
/// like an answer).
template <class Out, class T, class Call, class... Outputs>
typename Out::CType operation(T *self, Call &&call, Outputs... outputs) noexcept
{
    setLastError(0);
    return run<Out>(self, std::forward<Call>(call), outputs...);
}

/// The result itself as C type C (enumerations as their int).
template <class C>
struct Value
{
    using CType = C;
    static bool accepts() { return true; }
    template <class V>
    static C write(const V &value)
    {
        return static_cast<C>(value);
    }
};

/// N doubles into result; 0, or the status of a (vector, int) answer.
template <size_t N>
struct Fixed
{
    using CType = int;
    static bool accepts(double *result) { return result != nullptr; }
    static int write(const std::vector<double> &value, double *result)
    {
        fixedToC(value, result, N);
        return 0;
    }
    static int write(const std::tuple<std::vector<double>, int> &value, double *result)
    {
        fixedToC(std::get<0>(value), result, N);
        return std::get<1>(value);
    }
};

/// Exactly N doubles into out: the answer's, zeros where it holds fewer; a
/// longer answer is refused. A failed call's mock fills the N as well. 0.
template <size_t N>
struct Exact
{
    using CType = int;
    static bool accepts(double *out) { return out != nullptr; }
    static int write(const std::vector<double> &value, double *out)
    {
        if (value.size() > N && !callFailed()) {
            throw AnswerTooLong();
        }
        fixedToC(value, out, N);
        return 0;
    }
};

/// One value per joint into out (E: double, or int for ints and
/// enumerations), at most kMaxJoints of them; 0.
template <class E>
struct Joints
{
    using CType = int;
    static bool accepts(E *out) { return out != nullptr; }
    template <class V>
    static int write(const std::vector<V> &value, E *out)
    {
        wholeToC(value, out, kMaxJoints);
        return 0;
    }
};

/// At most count elements into out; the number the answer held.
template <class E>
struct List
{
    using CType = int;
    static bool accepts(E *out, int count) { return out != nullptr && count >= 0; }
    template <class V>
    static int write(const std::vector<V> &value, E *out, int count)
    {
        const size_t n = std::min(value.size(), static_cast<size_t>(count));
        for (size_t i = 0; i < n; ++i) {
            out[i] = static_cast<E>(value[i]);
        }
        return static_cast<int>(value.size());
    }
};

/// A text into a buffer of size bytes (textToC).
struct Text
{
    using CType = int;
    static bool accepts(char *buf, int size) { return buf != nullptr && size > 0; }
    static int write(const std::string &value, char *buf, int size) { return textToC(value, buf, size); }
};

/// Names into count buffers of size bytes (stringsToC).
struct Names
{
    using CType = int;
    static bool accepts(char **list, int count, int size) { return list != nullptr && count >= 0 && size > 0; }
    static int write(const std::vector<std::string> &value, char **list, int count, int size)
    {
        return stringsToC(value, list, count, size);
    }
};

/// Rows into the caller's row pointers (rowsToC); 0, or the status of a
/// (rows, int) answer. A failed call's mock writes no row.
struct Rows
{
    using CType = int;
    static bool accepts(double **rows) { return rows != nullptr; }
    static int write(const std::vector<std::vector<double>> &value, double **rows)
    {
        if (!callFailed()) {
            rowsToC(value, rows);
        }
        return 0;
    }
    static int write(const std::tuple<std::vector<std::vector<double>>, int> &value, double **rows)
    {
        if (!callFailed()) {
            rowsToC(std::get<0>(value), rows);
        }
        return std::get<1>(value);
    }
};

/// The answer through a converter function into C type C.
template <class C, auto Convert>
struct Converted
{
    using CType = C;
    static bool accepts() { return true; }
    template <class V>
    static C write(const V &value)
    {
        return Convert(value);
    }
};

}  // namespace c_api
}  // namespace kovo
