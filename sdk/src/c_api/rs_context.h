#pragma once

// The contexts of the rs_ functions (rs_c.h) and the one call path they all
// take: look the handle up, run the legacy operation, turn what escapes it
// into a result code. Nothing here is exported.

#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "c_api/c_convert.h"
#include "legacy/service_impl.h"
#include "zorv_sdk/c_api/rs_c.h"

namespace kovo {
namespace c_api {
namespace rs {

using zorv_robot_namespace::RsHandle;

/// At most this many contexts live at a time.
constexpr size_t kContextLimit = 32;

/// Result codes of this layer.
constexpr int kNoFreeContext = 1001;
constexpr int kNoContext = 1002;  ///< also a null record pointer
constexpr int kOutOfRange = 1003;
constexpr int kInOwnCallback = 1004;  ///< cannot complete from a callback of its own context

/// Environment settings holding the login of rs_login, and their default.
constexpr const char *kUserVariable = "ZORV_RS_USER";
constexpr const char *kPasswordVariable = "ZORV_RS_PASSWORD";
constexpr const char *kDefaultLogin = "ZORV01";

/// Lets the callbacks of one context run only while the context lives. All
/// gates share one lock, so that a close can see which thread waits for
/// which gate.
class CallbackGate
{
public:
    /// False once the gate is closed: the callback must not run.
    bool enter();
    void leave();
    /// Closes the gate: no callback starts after. Then waits until none runs,
    /// unless that wait could close a circle: the calling thread runs one of
    /// them itself, or one of them waits (through further gates) for a
    /// callback that runs on the calling thread. Such a close returns at once.
    void close();
    /// For the tests: how many threads wait in close() for this gate.
    size_t closers() const;

private:
    bool closed_ = false;
    std::vector<std::thread::id> running_;  // one entry per running callback

    // Whether a wait of `self` for this gate could close a circle.
    bool waitWouldReach(std::thread::id self) const;
};

using legacy::Slot;

/// One context: its legacy interface and what this layer keeps beside it.
/// Every callback of the interface reaches the caller's function through this
/// record and its gate.
class Context
{
public:
    Context();
    /// The interface goes first: its callbacks reach this record.
    ~Context();

    Context(const Context &) = delete;
    Context &operator=(const Context &) = delete;

    ServiceInterface &service() { return *service_; }

    /// Coordinate system of rs_move_line_to and rs_move_joint_to.
    zorv_robot_namespace::CoordCalibrateByJointAngleAndTool userCoordinate() const;
    void setUserCoordinate(const zorv_robot_namespace::CoordCalibrateByJointAngleAndTool &coord);
    /// Back to the base frame; the method and the tool stay.
    void setBaseCoordinate();

    /// The callbacks, registered with the interface as it does it: each
    /// function below passes a null function on to it unchanged.
    int setJointStatusCallback(zorv_robot_namespace::RealTimeJointStatusCallback function, void *arg);
    int setRoadPointCallback(zorv_robot_namespace::RealTimeRoadPointCallback function, void *arg);
    int setEndSpeedCallback(zorv_robot_namespace::RealTimeEndSpeedCallback function, void *arg);
    int setMovepStepCallback(zorv_robot_namespace::RobotMovepStepNumCallback function, void *arg);
    int setLogCallback(zorv_robot_namespace::RobotLogPrintCallback function, void *arg);
    /// Hands robot events to function as RobotEventInfoC records (null: none).
    int setEventCallback(zorv_robot_namespace::RobotEventCallbackC function, void *arg);

    /// No callback of this context starts after; see CallbackGate::close.
    void closeCallbacks() { gate_->close(); }
    /// The gate of the callbacks; it outlives the context while one runs.
    std::shared_ptr<CallbackGate> gate() const { return gate_; }

    /// Names this context, never another, for as long as the process runs.
    uint64_t token() const { return token_; }

private:
    // The user data of every callback registered with the interface is the
    // token, looked up at each call: a context destroyed by then is not
    // found, and one whose gate is closed calls nothing.
    void *tokenArg() const { return reinterpret_cast<void *>(static_cast<uintptr_t>(token_)); }
    template <class F>
    int setCallback(Slot<F> Context::*slot, F function, void *arg, F relay,
                    int (ServiceInterface::*registration)(F, void *));
    // Calls the function of `slot` with the arguments and the caller's user
    // data, inside the gate of the token's context.
    template <class F, class... A>
    static void relay(void *token, Slot<F> Context::*slot, A... args);

    static void onJointStatus(const zorv_robot_namespace::JointStatus *status, int size, void *token);
    static void onRoadPoint(const zorv_robot_namespace::wayPoint_S *wayPoint, void *token);
    static void onEndSpeed(double speed, void *token);
    static void onMovepStep(int step, void *token);
    static void onLog(zorv_robot_namespace::LOG_LEVEL level, const char *text, void *token);
    static void onEvent(const zorv_robot_namespace::RobotEventInfo *info, void *token);

    const uint64_t token_;
    std::unique_ptr<ServiceInterface> service_;
    // Shared with a running callback, which may outlive the context.
    const std::shared_ptr<CallbackGate> gate_ = std::make_shared<CallbackGate>();
    mutable std::mutex mutex_;
    zorv_robot_namespace::CoordCalibrateByJointAngleAndTool userCoordinate_{};
    bool userCoordinateSet_ = false;
    Slot<zorv_robot_namespace::RealTimeJointStatusCallback> jointStatus_;
    Slot<zorv_robot_namespace::RealTimeRoadPointCallback> roadPoint_;
    Slot<zorv_robot_namespace::RealTimeEndSpeedCallback> endSpeed_;
    Slot<zorv_robot_namespace::RobotMovepStepNumCallback> movepStep_;
    Slot<zorv_robot_namespace::RobotLogPrintCallback> log_;
    Slot<zorv_robot_namespace::RobotEventCallbackC> event_;
};

/// The context of a handle, kept alive for the caller; null when no context
/// has the handle.
std::shared_ptr<Context> findContext(RsHandle handle);
/// The living context of a token, kept alive for the caller; null once it
/// was destroyed.
std::shared_ptr<Context> findContextByToken(uint64_t token);

/// For the tests: the handle counter.
struct RegistryAccess
{
    static void setCounter(uint16_t value);
};

// ---------------------------------------------------------------------------
// Arguments

/// The record behind a pointer; 1002 for null.
template <class T>
T &deref(T *p)
{
    return *required(p);
}

/// An int output read and written as an enumeration (both are int-sized);
/// written back when the call ends, whether or not the operation wrote it.
template <class E>
class EnumOut
{
    static_assert(std::is_enum<E>::value && sizeof(E) == sizeof(int), "an int-sized enumeration");

public:
    explicit EnumOut(int *out) : out_(required(out)) { std::memcpy(&value_, out_, sizeof(int)); }
    ~EnumOut() { std::memcpy(out_, &value_, sizeof(int)); }
    EnumOut(const EnumOut &) = delete;
    EnumOut &operator=(const EnumOut &) = delete;
    operator E &() { return value_; }

private:
    int *out_;
    E value_;
};

// ---------------------------------------------------------------------------
// Results: what a function returns for the operation's answer, for a handle
// without context and for a failure that escaped the operation.

/// The operation's int unchanged.
struct Same
{
    static constexpr int kNoContext = rs::kNoContext;
    static int of(int result) { return result; }
    static int failed(int code) { return code; }
};

/// 0 whatever the operation answered (also for one that answers nothing).
struct Zero
{
    static constexpr int kNoContext = rs::kNoContext;
    template <class... R>
    static int of(const R &...)
    {
        return 0;
    }
    static int failed(int code) { return code; }
};

/// 1 when the operation did not answer 0, or no context has the handle.
struct NonZero
{
    static constexpr int kNoContext = 1;
    static int of(int result) { return result != 0 ? 1 : 0; }
    static int failed(int) { return 1; }
};

/// 1 when the operation answered true, or no context has the handle.
struct True
{
    static constexpr int kNoContext = 1;
    static int of(bool result) { return result ? 1 : 0; }
    static int failed(int) { return 1; }
};

/// Looks the handle up and runs f on its context; f's answer goes through
/// Result. Nothing escapes: a null record gives 1002, a controller failure
/// its legacy result code (its text on standard error), anything else 10001.
template <class Result = Same, class F>
int call(RsHandle handle, F &&f) noexcept
{
    try {
        const std::shared_ptr<Context> context = findContext(handle);
        if (!context) {
            return Result::kNoContext;
        }
        if constexpr (std::is_void<decltype(f(*context))>::value) {
            f(*context);
            return Result::of();
        } else {
            return Result::of(f(*context));
        }
    } catch (const BadPointer &) {
        return Result::failed(kNoContext);
    } catch (const common_interface::ZorvException &e) {
        return Result::failed(legacy::reportException(e));
    } catch (const std::exception &e) {
        return Result::failed(legacy::reportOther(e.what()));
    } catch (...) {
        return Result::failed(legacy::reportOther("unknown exception"));
    }
}

}  // namespace rs
}  // namespace c_api
}  // namespace kovo
