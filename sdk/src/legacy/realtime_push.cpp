// The real-time handlers and the registration of the callbacks they call.
// Each handler reads its frame and updates the record's state under
// callbackMutex, then calls the callbacks with no lock held. A callback may
// destroy the interface: the record is gone then, and the handler calls
// nothing more, whatever its update still holds.

#include <cmath>
#include <iostream>

#include "legacy/service_impl.h"
#include "zorv_sdk/common/error_stack.h"
#include "zorv_sdk/math/robot_math.h"

using namespace zorv_robot_namespace;
using namespace kovo::legacy;
using kovo::common_interface::RobotModeType;
using kovo::common_interface::SafetyModeType;
using kovo::common_interface::ZorvException;

namespace {

// Turns controller frames into stored state and user callbacks. The state handler converts joint
// data, derives the flange pose and the end speed, and feeds the periodic pushes; the message, IO
// and safety handlers build lists of events that go to one event function. Function and argument
// are copied together under callbackMutex and called after it is released, with a shared gate
// telling whether an earlier call ended the interface. The registration functions below fill those
// slots under the same mutex, and a single pushEnabled flag governs the joint, road point and
// speed pushes.
constexpr double kRadToDeg = 180.0 / kovo::robot_math::kPi;

// Event types that the interface raises itself.
constexpr int kEventReducedMode = 34;
constexpr int kEventDigitalInput = 38;
constexpr int kEventDigitalOutput = 39;
constexpr int kEventSystemEmergencyStop = 2402;
constexpr int kEventRobotEmergencyStop = 2403;
constexpr int kReducedModeEntered = 12;
constexpr int kReducedModeLeft = 13;

int modeValue(RobotModeType mode)
{
    return static_cast<int>(mode);
}

// Events of one IO update: one per changed bit.
void bitEvents(uint64_t before, uint64_t now, int type, std::vector<RobotEventInfo> &events)
{
    // Going from binary 0101 to 0110, bits 0 and 1 differ and bit 2 does not: the result is
    // address 36 with status 0, then address 37 with status 1.
    for (int i = 0; i < 64; ++i) {
        // The one must be 64 bits wide; shifting a plain int by 32 or more is undefined.
        const uint64_t bit = uint64_t(1) << i;
        if ((before & bit) == (now & bit))
            continue;
        RobotEventInfo event{type, 0, ""};
        event.eventContent =
            "{\"addr\":" + std::to_string(i + 36) + ",\"status\":" + ((now & bit) ? "1" : "0") + "}";
        events.push_back(std::move(event));
    }
}

// Hands the events of one update to the event function, one call each
// through `call`, until a call ends the interface.
template <class Call>
void deliver(HandlerGate &gate, const std::vector<RobotEventInfo> &events, Call &&call)
{
    for (const auto &event : events) {
        // Checked before each event, because the previous call may have destroyed the interface.
        if (gate.closed())
            return;
        call(event);
    }
}

}  // namespace

namespace kovo {
namespace legacy {

// Levels without a case of their own come out as debug.
LOG_LEVEL logLevelOf(int sdkLevel)
{
    switch (sdkLevel) {
    case kovo::kLogCritical:
        return LOG_LEVEL_CRITICAL;
    case kovo::kLogError:
        return LOG_LEVEL_ERROR;
    case kovo::kLogWarning:
        return LOG_LEVEL_WARNING;
    case kovo::kLogInfo:
        return LOG_LEVEL_INFO;
    default:
        return LOG_LEVEL_DEBUG;
    }
}

}  // namespace legacy
}  // namespace kovo

void ServiceInterface::Impl::onState(kovo::zorv_sdk::InputParser &parser)
{
    // Outlives the record, which a callback may end.
    const std::shared_ptr<HandlerGate> liveGate = gate;
    // Decided under the lock but acted on after it, so the controller calls of a reload do not
    // hold up other users of callbackMutex.
    bool reload = false;
    JointStatus joints[6];
    wayPoint_S road{};
    double speed = 0.0;
    Slot<RealTimeJointStatusCallback> jointSlot;
    Slot<RealTimeRoadPointCallback> roadSlot;
    Slot<RealTimeEndSpeedCallback> speedSlot;
    Slot<RobotMovepStepNumCallback> stepSlot;
    bool push;
    {
        std::lock_guard<std::mutex> lock(callbackMutex);
        const int mode = modeValue(parser.popRobotModeType());
        if (mode != lastRobotMode) {
            // Compared before lastRobotMode is overwritten. Just the step from PowerOn to Idle
            // reloads the kinematics; Running to Idle does not. The start-up in power.cpp polls
            // the value stored here.
            reload = lastRobotMode == modeValue(RobotModeType::PowerOn) && mode == modeValue(RobotModeType::Idle);
            lastRobotMode = mode;
        }
        // The pops follow the field order of the frame. The ten vectors share one type, so
        // swapping two lines would still compile and silently exchange their meaning. padded is
        // applied because the loop below indexes six entries whatever the frame delivered.
        const auto q = padded(parser.popVectorDouble());
        const auto current = padded(parser.popVectorDouble());
        const auto targetQ = padded(parser.popVectorDouble());
        const auto targetQd = padded(parser.popVectorDouble());
        const auto temperature = padded(parser.popVectorDouble());
        const auto tcpPose = padded(parser.popVectorDouble());
        const auto qd = padded(parser.popVectorDouble());
        const auto voltage = padded(parser.popVectorDouble());
        const auto targetCurrent = padded(parser.popVectorDouble());
        const auto tcpSpeed = padded(parser.popVectorDouble());

        for (int i = 0; i < 6; ++i) {
            JointStatus &j = joints[i];
            // The integer fields are cut toward zero: a current of 1.2345 becomes 1234, and a
            // speed of 0.5 rad/s, about 28.65 degrees, becomes 28. The float targetSpeed keeps its
            // fraction, and positions are passed on without conversion to degrees.
            j.current = static_cast<int32_t>(current[i] * 1000.0);
            j.speed = static_cast<int32_t>(qd[i] * kRadToDeg);
            j.position = static_cast<float>(q[i]);
            j.voltage = static_cast<float>(voltage[i] * 1000.0);
            j.temperature = static_cast<float>(temperature[i]);
            j.targetCurrent = static_cast<int32_t>(targetCurrent[i] * 1000.0);
            j.targetSpeed = static_cast<float>(targetQd[i] * kRadToDeg);
            j.targetPosition = static_cast<float>(targetQ[i]);
            j.errorCode = 0;
        }

        // The TCP pose is the flange pose followed by the tool offset, so appending the inverse
        // offset gives the flange back. With an offset of 0.1 along z and no rotation, the flange
        // lies 0.1 behind the TCP on the tool's z axis. currentTcpOffset runs with callbackMutex
        // held and so must not lock it again.
        const auto flange =
            kovo::robot_math::poseTrans(tcpPose, kovo::robot_math::poseInverse(currentTcpOffset()));
        splitPose(flange, road.position, road.orientation);
        for (int i = 0; i < 6; ++i)
            road.jointAngles[i] = q[i];

        // Length of the linear part alone; the rotational components are left out. Speeds of 0.3,
        // 0.4 and 0 give 0.5, and a NaN is reported as 0.
        speed = std::sqrt(tcpSpeed[0] * tcpSpeed[0] + tcpSpeed[1] * tcpSpeed[1] + tcpSpeed[2] * tcpSpeed[2]);
        if (std::isnan(speed))
            speed = 0.0;
        endSpeed = speed;

        // Copied while locked, so a registration on another thread cannot pair a new function with
        // an old argument.
        push = pushEnabled;
        jointSlot = jointStatusCallback;
        roadSlot = roadPointCallback;
        speedSlot = endSpeedCallback;
        stepSlot = movepStepCallback;
    }

    // Must come before the first callback, since robot() and loadKinematics use the record that a
    // callback may destroy. A ZorvException is printed and the pushes still go out.
    if (reload) {
        try {
            if (auto r = robot())
                loadKinematics(r);
        } catch (const ZorvException &e) {
            std::cerr << e.what() << std::endl;
        }
    }
    // No callback of this frame has run yet, so this first call has no gate check. The array, like
    // the road point below, is a local of this handler: a callback that needs the data later must
    // copy it.
    if (push && jointSlot.function)
        jointSlot.function(joints, 6, jointSlot.arg);
    if (push && roadSlot.function && !liveGate->closed())
        roadSlot.function(&road, roadSlot.arg);
    if (push && speedSlot.function && !liveGate->closed())
        speedSlot.function(speed, speedSlot.arg);
    // Does not depend on pushEnabled: a registered step function is called for every state frame,
    // with 0 as the step.
    if (stepSlot.function && !liveGate->closed())
        stepSlot.function(0, stepSlot.arg);
}

void ServiceInterface::Impl::onMessage(kovo::zorv_sdk::InputParser &parser)
{
    const std::shared_ptr<HandlerGate> liveGate = gate;
    std::vector<RobotEventInfo> events;
    Slot<RobotEventCallback> slot;
    {
        std::lock_guard<std::mutex> lock(callbackMutex);
        for (const auto &msg : parser.popRobotMsgVector()) {
            interruptMarker = -1;
            // One event per message, in the order of the frame, with a type derived from the code
            // and a text built from the code and its arguments.
            events.push_back(RobotEventInfo{eventTypeOf(msg.code), msg.code,
                                            kovo::error_stack::errorCodeMessage(msg.code, msg.args)});
        }
        slot = robotEventCallback;
    }
    if (!slot.function)
        return;
    deliver(*liveGate, events, [&slot](const RobotEventInfo &event) { slot.function(&event, slot.arg); });
}

void ServiceInterface::Impl::onIo(kovo::zorv_sdk::InputParser &parser)
{
    const std::shared_ptr<HandlerGate> liveGate = gate;
    std::vector<RobotEventInfo> events;
    Slot<RobotEventCallback> slot;
    {
        std::lock_guard<std::mutex> lock(callbackMutex);
        // Unsigned, so that bit 63 is treated like the other bits.
        const auto inputs = static_cast<uint64_t>(parser.popInt64());
        const auto outputs = static_cast<uint64_t>(parser.popInt64());
        bitEvents(lastDigitalInputs, inputs, kEventDigitalInput, events);
        // Stored even when no event function is registered, so one that is registered later hears
        // of changes from then on and not of older ones.
        lastDigitalInputs = inputs;
        bitEvents(lastDigitalOutputs, outputs, kEventDigitalOutput, events);
        lastDigitalOutputs = outputs;
        slot = robotEventCallback;
    }
    if (!slot.function)
        return;
    deliver(*liveGate, events, [&slot](const RobotEventInfo &event) { slot.function(&event, slot.arg); });
}

void ServiceInterface::Impl::onSafety(kovo::zorv_sdk::InputParser &parser)
{
    const std::shared_ptr<HandlerGate> liveGate = gate;
    std::vector<RobotEventInfo> events;
    Slot<RobotEventCallback> slot;
    {
        std::lock_guard<std::mutex> lock(callbackMutex);
        const int mode = static_cast<int>(parser.popSafetyModeType());
        // A repeated mode produces nothing, so events mark changes. The return also releases the
        // lock.
        if (mode == lastSafetyMode)
            return;
        interruptMarker = -1;
        // One record serves both events of an update, so an emergency stop
        // that follows a release keeps the release's code.
        RobotEventInfo event{1000, 0, ""};
        // Leaving and entering are tested separately, so one change can give two events:
        // ReducedMode to RobotEmergencyStop yields type 34 with code 13, then type 2403.
        if (lastSafetyMode == static_cast<int>(SafetyModeType::ReducedMode) &&
            mode != static_cast<int>(SafetyModeType::ReducedMode)) {
            event.eventType = kEventReducedMode;
            event.eventCode = kReducedModeLeft;
            event.eventContent = "Release reduce mode.";
            events.push_back(event);
        }
        if (mode == static_cast<int>(SafetyModeType::ReducedMode)) {
            event.eventType = kEventReducedMode;
            event.eventCode = kReducedModeEntered;
            event.eventContent = "Enter reduce mode.";
            events.push_back(event);
        } else if (mode == static_cast<int>(SafetyModeType::RobotEmergencyStop)) {
            event.eventType = kEventRobotEmergencyStop;
            event.eventContent = "Robot Emergency stop.";
            events.push_back(event);
        } else if (mode == static_cast<int>(SafetyModeType::SystemEmergencyStop)) {
            event.eventType = kEventSystemEmergencyStop;
            event.eventContent = "System Emergency stop.";
            events.push_back(event);
        }
        // Set for changes that raise no event too; otherwise the next comparison would start from
        // an outdated mode.
        lastSafetyMode = mode;
        slot = robotEventCallback;
    }
    if (!slot.function)
        return;
    deliver(*liveGate, events, [&slot](const RobotEventInfo &event) {
        // Caught per event, so a callback that throws does not keep the remaining events from
        // being delivered.
        try {
            slot.function(&event, slot.arg);
        } catch (const std::exception &e) {
            std::cout << "Exception in callback: " << e.what() << std::endl;
        } catch (...) {
            std::cout << "Unknown exception in callback" << std::endl;
        }
    });
}

// The flag is shared with the road point and end speed switches below, so switching one of them
// off stops all three pushes, and switching one on enables every registered one.
int ServiceInterface::robotServiceSetRealTimeJointStatusPush(bool enable)
{
    impl->pushEnabled = enable;
    return ResultSuccess;
}

int ServiceInterface::robotServiceSetRealTimeRoadPointPush(bool enable)
{
    impl->pushEnabled = enable;
    return ResultSuccess;
}

int ServiceInterface::robotServiceSetRealTimeEndSpeedPush(bool enable)
{
    impl->pushEnabled = enable;
    return ResultSuccess;
}

namespace {

// A non-null function fills the slot; a null one switches the pushes off.
template <class F>
int registerPush(ServiceInterface::Impl &d, Slot<F> &slot, F function, void *arg)
{
    // Registering does not switch the pushes on. A null function leaves the old slot filled, so
    // enabling the pushes again resumes calls to the earlier function, and in the meantime the
    // other two pushes are silent as well.
    std::lock_guard<std::mutex> lock(d.callbackMutex);
    if (function)
        slot = Slot<F>{function, arg};
    else
        d.pushEnabled = false;
    return ResultSuccess;
}

}  // namespace

int ServiceInterface::robotServiceRegisterRealTimeJointStatusCallback(RealTimeJointStatusCallback function, void *arg)
{
    return registerPush(*impl, impl->jointStatusCallback, function, arg);
}

int ServiceInterface::robotServiceRegisterRealTimeRoadPointCallback(RealTimeRoadPointCallback function, void *arg)
{
    return registerPush(*impl, impl->roadPointCallback, function, arg);
}

int ServiceInterface::robotServiceRegisterRealTimeEndSpeedCallback(RealTimeEndSpeedCallback function, void *arg)
{
    return registerPush(*impl, impl->endSpeedCallback, function, arg);
}

int ServiceInterface::robotServiceRegisterRobotEventInfoCallback(RobotEventCallback function, void *arg)
{
    std::lock_guard<std::mutex> lock(impl->callbackMutex);
    // Null really removes the event function here. The old argument stays behind, but the handlers
    // test the function alone.
    if (function)
        impl->robotEventCallback = Slot<RobotEventCallback>{function, arg};
    else
        impl->robotEventCallback.function = nullptr;
    return ResultSuccess;
}

int ServiceInterface::robotServiceRegisterMovepStepNumNotifyCallback(RobotMovepStepNumCallback function, void *arg)
{
    std::lock_guard<std::mutex> lock(impl->callbackMutex);
    // Null is ignored, so a step function can be replaced but not removed this way.
    if (function)
        impl->movepStepCallback = Slot<RobotMovepStepNumCallback>{function, arg};
    return ResultSuccess;
}

int ServiceInterface::robotServiceRegisterLogPrintCallback(RobotLogPrintCallback function, void *arg)
{
    if (!function)
        return ResultParamError;
    return guarded([&] {
        // The handler owns copies of the function and argument and a share of the thread record,
        // so it does not reach through impl when a message arrives.
        const std::shared_ptr<CallbackThreads> threads = impl->callbackThreads;
        impl->rpcClient->setLogHandler(
            [function, arg, threads](int level, const char *, int, const std::string &message) {
                // Lives until the user function returns, marking this thread as being inside a
                // callback for that time.
                const CallbackThreads::Inside inside(*threads);
                function(logLevelOf(level), message.c_str(), arg);
            });
        return static_cast<int>(ResultSuccess);
    });
}
