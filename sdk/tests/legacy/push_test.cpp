// The real-time handlers fed by topic frames: joint status, road point, end
// speed, step number, robot messages, IO bits and safety modes; the push
// switch; the log print callback.

#include <atomic>
#include <cmath>
#include <limits>

#include "legacy_fixture.h"
#include "zorv_sdk/math/robot_math.h"

namespace {

using namespace legacy_test;
using zorv_test::Collector;

constexpr double kPi = kovo::robot_math::kPi;

struct Event
{
    int type;
    int code;
    std::string content;
};

// One instance serves as the user argument of the registered functions below, so each handler
// casts it back and adds what it got to its own collector. The tests wait on a collector until a
// given number of items has arrived and then read copies of them.
struct Pushes
{
    Collector<std::vector<JointStatus>> joints;
    Collector<wayPoint_S> roads;
    Collector<double> speeds;
    Collector<int> steps;
    Collector<Event> events;
};

// The array is copied into a vector inside the call, so a test can look at the entries later
// without relying on the pointer after the callback returned.
void onJoints(const JointStatus *status, int size, void *arg)
{
    static_cast<Pushes *>(arg)->joints.add(std::vector<JointStatus>(status, status + size));
}
void onRoad(const wayPoint_S *w, void *arg)
{
    static_cast<Pushes *>(arg)->roads.add(*w);
}
void onSpeed(double speed, void *arg)
{
    static_cast<Pushes *>(arg)->speeds.add(speed);
}
void onStep(int step, void *arg)
{
    static_cast<Pushes *>(arg)->steps.add(step);
}
void onEvent(const RobotEventInfo *e, void *arg)
{
    // The content goes into a std::string here, which keeps the text after the event record of the
    // caller is gone.
    static_cast<Pushes *>(arg)->events.add(Event{e->eventType, e->eventCode, e->eventContent});
}

std::vector<double> six(double a, double b = 0, double c = 0, double d = 0, double e = 0, double f = 0)
{
    return {a, b, c, d, e, f};
}

// Gives each test a logged-in interface with all five functions registered and a controller that
// sends no frames by itself. What arrives in the collectors therefore comes from the frames a test
// sends, which is what makes exact counts possible.
class LegacyPushTest : public LegacyTest
{
protected:
    // The controller's own output is switched off before the login, so no frame of its own can get
    // into the counts. The TCP offset is also set first; the road point test counts on it when it
    // expects the flange 0.1 below the TCP.
    void SetUp() override
    {
        LegacyTest::SetUp();
        fake_controller::RtdeFaults faults;
        faults.pushOutputs = false;  // frames come from the test only
        controller->rtde().setFaults(faults);
        controller->setTcpOffset(six(0, 0, 0.1));
        login(false);
        // A channel is looked up by the name of one field of its topic. The frames below put this
        // number first, so it decides which handler gets the rest.
        stateChanel = controller->chanelOf("R1_robot_mode");
        messageChanel = controller->chanelOf("R1_message");
        ioChanel = controller->chanelOf("R1_standard_digital_input_bits");
        safetyChanel = controller->chanelOf("R1_safety_mode");
        service.robotServiceRegisterRealTimeJointStatusCallback(onJoints, &pushes);
        service.robotServiceRegisterRealTimeRoadPointCallback(onRoad, &pushes);
        service.robotServiceRegisterRealTimeEndSpeedCallback(onSpeed, &pushes);
        service.robotServiceRegisterMovepStepNumNotifyCallback(onStep, &pushes);
        service.robotServiceRegisterRobotEventInfoCallback(onEvent, &pushes);
    }

    // A state frame: mode, then the ten vectors in the topic's order.
    json stateFrame(const std::string &mode, const std::vector<double> &q, const std::vector<double> &current,
                    const std::vector<double> &targetQ, const std::vector<double> &targetQd,
                    const std::vector<double> &temperature, const std::vector<double> &tcpPose,
                    const std::vector<double> &qd, const std::vector<double> &voltage,
                    const std::vector<double> &targetCurrent, const std::vector<double> &tcpSpeed)
    {
        // The values are positional: the channel, the mode and ten vectors. The vectors all have
        // the same type, so two swapped arguments compile and only show up as wrong readings.
        return json::array({stateChanel, mode, q, current, targetQ, targetQd, temperature, tcpPose, qd, voltage,
                            targetCurrent, tcpSpeed});
    }

    // For tests that need a state update to happen but don't care about its values. Only the TCP
    // speed can be chosen.
    json simpleState(const std::vector<double> &tcpSpeed = six(0))
    {
        const auto z = six(0);
        return stateFrame("Running", z, z, z, z, z, z, z, z, z, tcpSpeed);
    }

    // A failed ASSERT leaves just this function; the test body goes on and usually fails at its
    // next wait.
    void send(const json &frame) { ASSERT_TRUE(controller->rtde().sendPayload(frame)); }

    int stateChanel = -1, messageChanel = -1, ioChanel = -1, safetyChanel = -1;
    Pushes pushes;
};

TEST_F(LegacyPushTest, StateFrameInLegacyUnits)
{
    // The values are picked so that wrong rounding, a wrong unit or a mixed-up vector changes a
    // result: the actual and target vectors differ, and several currents lie just off a whole
    // milliampere.
    send(stateFrame("Running", six(0.1, -0.2, 0.3, 0.4, 0.5, 0.6),      // actual q
                    six(1.9999, -0.0015, 0.0005, 2.0, 0, 0),             // actual current (A)
                    six(1.1, 1.2, 1.3, 1.4, 1.5, 1.6),                    // target q
                    six(0.5, -1.0, 0, 0, 0, 0),                           // target qd (rad/s)
                    six(30.5, 31, 32, 33, 34, 35),                        // temperatures
                    six(0.1, 0.2, 0.3, 0, 0, kPi / 2),                   // TCP pose
                    six(1.0, -1.0, 0.01, 0, 0, 0),                        // actual qd (rad/s)
                    six(0.048, 0.0481, 0, 0, 0, 0),                       // voltage
                    six(0.5, -0.25, 0, 0, 0, 0),                          // target current (A)
                    six(3.0, 4.0, 12.0, 9.0, 9.0, 9.0)));                 // TCP speed
    ASSERT_TRUE(pushes.steps.waitFor(1));
    ASSERT_TRUE(pushes.joints.waitFor(1));
    const auto joints = pushes.joints.all()[0];
    ASSERT_EQ(joints.size(), 6u);
    // 1.9999 A is 1999.9 mA; rounding would give 2000.
    EXPECT_EQ(copyOf(joints[0].current), 1999);  // mA, truncated
    // -0.0015 A is -1.5 mA. Cutting toward zero gives -1, where rounding down would give -2.
    EXPECT_EQ(copyOf(joints[1].current), -1);    // toward zero
    EXPECT_EQ(copyOf(joints[2].current), 0);
    EXPECT_EQ(copyOf(joints[0].speed), 57);  // 57.29... degrees per second
    EXPECT_EQ(copyOf(joints[1].speed), -57);
    // 0.01 rad/s is about 0.57 degrees per second, which is cut to 0.
    EXPECT_EQ(copyOf(joints[2].speed), 0);
    EXPECT_FLOAT_EQ(copyOf(joints[1].position), -0.2F);
    // The frame's 0.048 comes out multiplied by 1000.
    EXPECT_FLOAT_EQ(copyOf(joints[0].voltage), 48.0F);
    EXPECT_FLOAT_EQ(copyOf(joints[0].temperature), 30.5F);
    EXPECT_EQ(copyOf(joints[0].targetCurrent), 500);
    EXPECT_EQ(copyOf(joints[1].targetCurrent), -250);
    // Unlike the actual speed, the target speed keeps its fraction: 0.5 rad/s reads about 28.65
    // and is not cut to 28.
    EXPECT_FLOAT_EQ(copyOf(joints[0].targetSpeed), static_cast<float>(0.5 * 180.0 / kPi));
    EXPECT_FLOAT_EQ(copyOf(joints[5].targetPosition), 1.6F);
    EXPECT_EQ(copyOf(joints[3].errorCode), 0);

    // The flange: the TCP pose without the TCP offset (0.1 along the tool's z).
    ASSERT_TRUE(pushes.roads.waitFor(1));
    const wayPoint_S road = pushes.roads.all()[0];
    EXPECT_NEAR(road.position.x, 0.1, 1e-12);
    EXPECT_NEAR(road.position.y, 0.2, 1e-12);
    // The pose is turned about z only, so the tool's z is the base's z and the offset comes
    // straight off the height: 0.3 - 0.1 = 0.2.
    EXPECT_NEAR(road.position.z, 0.2, 1e-12);
    // A quarter turn about z is the quaternion with w = cos(45°) and z = sin(45°), both the square
    // root of 0.5.
    EXPECT_NEAR(road.orientation.w, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(road.orientation.z, std::sqrt(0.5), 1e-12);
    // The waypoint carries the actual joint angles of the frame, not the target ones, which start
    // at 1.1.
    EXPECT_EQ(vec(road.jointAngles), six(0.1, -0.2, 0.3, 0.4, 0.5, 0.6));

    ASSERT_TRUE(pushes.speeds.waitFor(1));
    // The length of the linear part alone: sqrt(9 + 16 + 144) = 13. The three rotational values of
    // 9 would raise it if they were counted.
    EXPECT_DOUBLE_EQ(pushes.speeds.all()[0], 13.0);
    EXPECT_EQ(pushes.steps.all()[0], 0);

    // A speed that is not a number reads 0.
    send(simpleState({std::numeric_limits<double>::quiet_NaN(), 0, 0, 0, 0, 0}));
    ASSERT_TRUE(pushes.speeds.waitFor(2));
    // NaN compares unequal to everything, so this also shows that the NaN was replaced and not
    // passed on.
    EXPECT_EQ(pushes.speeds.all()[1], 0.0);
}

// The step number is the barrier here. It comes for each state frame whatever the switch says, and
// the other counts are read right after waiting for it, so the test relies on it being the last
// delivery of an update. Moving it ahead of the other pushes in the handler would make these
// counts unreliable.
TEST_F(LegacyPushTest, OneSwitchForThreePushesStepNumberAlways)
{
    // Switching off through the road point setter silences joint status and end speed too, as the
    // three setters share one switch.
    EXPECT_EQ(service.robotServiceSetRealTimeRoadPointPush(false), 0);
    send(simpleState());
    send(simpleState());
    ASSERT_TRUE(pushes.steps.waitFor(2));
    EXPECT_EQ(pushes.joints.size(), 0u);
    EXPECT_EQ(pushes.roads.size(), 0u);
    EXPECT_EQ(pushes.speeds.size(), 0u);

    // Switched on again through a different setter, the end speed's, and all three pushes return.
    EXPECT_EQ(service.robotServiceSetRealTimeEndSpeedPush(true), 0);
    send(simpleState());
    ASSERT_TRUE(pushes.steps.waitFor(3));
    // One and not three: the two frames sent while the switch was off are not delivered later.
    EXPECT_EQ(pushes.joints.size(), 1u);
    EXPECT_EQ(pushes.roads.size(), 1u);
    EXPECT_EQ(pushes.speeds.size(), 1u);

    // A null joint status function switches all three off, and keeps the slot.
    EXPECT_EQ(service.robotServiceRegisterRealTimeJointStatusCallback(nullptr, nullptr), 0);
    send(simpleState());
    ASSERT_TRUE(pushes.steps.waitFor(4));
    EXPECT_EQ(pushes.joints.size(), 1u);
    EXPECT_EQ(pushes.speeds.size(), 1u);
    // Nothing is registered again here, so the second joint status below must come from the
    // function that was kept.
    EXPECT_EQ(service.robotServiceSetRealTimeJointStatusPush(true), 0);
    send(simpleState());
    ASSERT_TRUE(pushes.steps.waitFor(5));
    EXPECT_EQ(pushes.joints.size(), 2u);

    // A null step function changes nothing.
    EXPECT_EQ(service.robotServiceRegisterMovepStepNumNotifyCallback(nullptr, nullptr), 0);
    send(simpleState());
    ASSERT_TRUE(pushes.steps.waitFor(6));
    // Six state frames gave six step numbers, the last of them after the null registration, so
    // onStep stayed in place.
    EXPECT_EQ(pushes.steps.all(), std::vector<int>(6, 0));
}

TEST_F(LegacyPushTest, ShortVectorsReadAsZeros)
{
    // The frame still has its ten vectors, but they are empty or hold one value. Handlers must not
    // index six entries without looking at the size.
    send(stateFrame("Running", {0.5}, {}, {}, {}, {}, {0.1}, {}, {}, {}, {3.0}));
    ASSERT_TRUE(pushes.joints.waitFor(1));
    EXPECT_FLOAT_EQ(copyOf(pushes.joints.all()[0][0].position), 0.5F);
    // Joint 6 has no entry in the one-element vector, yet the array still has all joints and this
    // one reads 0.
    EXPECT_EQ(copyOf(pushes.joints.all()[0][5].position), 0.0F);
    ASSERT_TRUE(pushes.speeds.waitFor(1));
    // With the missing parts taken as 0, the speed is sqrt(3 * 3) = 3.
    EXPECT_EQ(pushes.speeds.all()[0], 3.0);
}

// One entry of a message frame. The code selects the event type and the text, and args are the
// strings put into that text.
json message(int code, std::vector<std::string> args)
{
    return json{{"timestamp", 1}, {"level", "ERROR"}, {"code", code}, {"source", "rob1"}, {"args", args}};
}

TEST_F(LegacyPushTest, RobotMessagesBecomeEvents)
{
    // Five messages travel in a single frame and must give five events in the same order.
    send(json::array({messageChanel,
                      json::array({message(30014, {"3"}), message(30042, {"2", "80", "dropped"}),
                                   message(10022, {"5"}), message(30113, {}), message(10000, {"x"})})}));
    ASSERT_TRUE(pushes.events.waitFor(5));
    const auto events = pushes.events.all();
    EXPECT_EQ(events[0].type, 2123);
    // The controller's own code is kept in the event, while the type is the legacy number it maps
    // to.
    EXPECT_EQ(events[0].code, 30014);
    EXPECT_EQ(events[0].content, "Protective Stop: Collision detected by joint 3");
    EXPECT_EQ(events[1].type, 2105);
    // The first two arguments, 2 and 80, fill the text; the third does not appear in it.
    EXPECT_EQ(events[1].content, "Joint 2 temperature too high(>80\xE2\x84\x83)");
    EXPECT_EQ(events[2].type, 2123);
    EXPECT_EQ(events[2].content, "joint5 error: collision");
    // A message with no arguments still gives an event, here with the general type 10000.
    EXPECT_EQ(events[3].type, 10000);
    EXPECT_EQ(events[4].type, 10000);
    EXPECT_EQ(events[4].content, "Max error code");

    // Removing the function silences the events.
    EXPECT_EQ(service.robotServiceRegisterRobotEventInfoCallback(nullptr, nullptr), 0);
    send(json::array({messageChanel, json::array({message(30014, {"1"})})}));
    // An event that must not come can't be waited for. The state frame sent behind the message
    // brings a step number, and once that has arrived the message has had its turn.
    send(simpleState());
    ASSERT_TRUE(pushes.steps.waitFor(1));
    EXPECT_EQ(pushes.events.size(), 5u);
}

// Each update is compared with the one before, bit by bit, and a changed bit becomes one event.
// The address is 36 plus the bit number in both words; the event type tells the words apart, 38
// for the first and 39 for the second.
TEST_F(LegacyPushTest, DigitalBitsBecomeEvents)
{
    // The first update reports every set bit.
    send(json::array({ioChanel, 0x5, 0}));
    ASSERT_TRUE(pushes.events.waitFor(2));
    // Two changes at once: bit 0 of the first word goes from 1 to 0, and bit 63 of the second is
    // set. Bit 2 stays set and gives nothing. The top bit also checks that the whole 64-bit word
    // survives the way from the frame to the handler.
    send(json::array({ioChanel, 0x4, uint64_t(1) << 63}));
    ASSERT_TRUE(pushes.events.waitFor(4));
    send(json::array({ioChanel, 0x4, 0}));
    ASSERT_TRUE(pushes.events.waitFor(5));
    const auto events = pushes.events.all();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].type, 38);
    // 0x5 has bits 0 and 2 set, hence addresses 36 and 38, lowest bit first.
    EXPECT_EQ(events[0].content, "{\"addr\":36,\"status\":1}");
    EXPECT_EQ(events[1].content, "{\"addr\":38,\"status\":1}");
    EXPECT_EQ(events[2].type, 38);
    // Within one update the changes of the first word come before those of the second.
    EXPECT_EQ(events[2].content, "{\"addr\":36,\"status\":0}");
    EXPECT_EQ(events[3].type, 39);
    // Bit 63 gives 36 + 63 = 99.
    EXPECT_EQ(events[3].content, "{\"addr\":99,\"status\":1}");
    EXPECT_EQ(events[4].type, 39);
    EXPECT_EQ(events[4].content, "{\"addr\":99,\"status\":0}");
    EXPECT_EQ(events[4].code, 0);
}

// Events depend on the change from the previous mode, not just on the new one. Leaving ReducedMode
// gives a release event before the event of the mode entered, so a single frame can give two.
TEST_F(LegacyPushTest, SafetyModesBecomeEvents)
{
    const auto safety = [&](const char *mode) { send(json::array({safetyChanel, mode})); };
    safety("ReducedMode");
    ASSERT_TRUE(pushes.events.waitFor(1));
    safety("ReducedMode");  // unchanged: nothing
    // Two events from this frame, the release of the reduced mode and the emergency stop, which
    // brings the total from 1 to 3.
    safety("RobotEmergencyStop");
    ASSERT_TRUE(pushes.events.waitFor(3));
    // Set to 0 so that the -1 checked below must have been written after this point.
    ServiceInterfaceAccess::impl(service).interruptMarker = 0;
    safety("Fault");  // no event for Fault, but the marker
    // Fault gives no event to wait for, so a state frame follows it and its step number shows that
    // the mode has been handled.
    send(simpleState());
    ASSERT_TRUE(pushes.steps.waitFor(1));
    EXPECT_EQ(pushes.events.size(), 3u);
    EXPECT_EQ(ServiceInterfaceAccess::impl(service).interruptMarker, -1);
    safety("SystemEmergencyStop");
    ASSERT_TRUE(pushes.events.waitFor(4));
    const auto events = pushes.events.all();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].type, 34);
    EXPECT_EQ(events[0].code, 12);
    EXPECT_EQ(events[0].content, "Enter reduce mode.");
    EXPECT_EQ(events[1].type, 34);
    EXPECT_EQ(events[1].code, 13);
    EXPECT_EQ(events[1].content, "Release reduce mode.");
    EXPECT_EQ(events[2].type, 2403);
    EXPECT_EQ(events[2].code, 13);  // the record of the release event
    EXPECT_EQ(events[2].content, "Robot Emergency stop.");
    EXPECT_EQ(events[3].type, 2402);
    // The code 13 seen in the earlier update is not carried into this one.
    EXPECT_EQ(events[3].code, 0);
    EXPECT_EQ(events[3].content, "System Emergency stop.");
}

// The callback throws for code 13, which both events of the second frame carry. The calls are 1
// for entering the reduced mode, 2 for its release, which throws, and 3 for the emergency stop.
// Reaching 3 proves that an exception ends neither the handler nor the rest of the update.
TEST_F(LegacyPushTest, SafetyHandlerSurvivesAThrowingCallback)
{
    // A lambda passed as a plain function pointer can't capture, so the counter is static. It is
    // reset because a static keeps its value when the test is repeated in the same process.
    static std::atomic<int> calls{0};
    calls = 0;
    service.robotServiceRegisterRobotEventInfoCallback(
        [](const RobotEventInfo *e, void *) {
            ++calls;
            if (e->eventCode == 13)
                throw std::runtime_error("boom");
        },
        nullptr);
    // The capture has to start before the frames go out, since the line is printed while they are
    // handled.
    testing::internal::CaptureStdout();
    send(json::array({safetyChanel, "ReducedMode"}));
    send(json::array({safetyChanel, "RobotEmergencyStop"}));
    ASSERT_TRUE(zorv_test::eventually([&] { return calls == 3; }));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Exception in callback: boom\n"), std::string::npos) << out;
}

TEST_F(LegacyPushTest, CallbackMayCallBackIntoTheInterface)
{
    struct Context
    {
        ServiceInterface *service;
        std::atomic<int> calls{0};
    } context{&service};
    service.robotServiceRegisterMovepStepNumNotifyCallback(
        [](int, void *arg) {
            auto *c = static_cast<Context *>(arg);
            // Registration takes the handlers' lock: no deadlock.
            c->service->robotServiceSetRealTimeJointStatusPush(true);
            c->service->robotServiceRegisterRobotEventInfoCallback(nullptr, nullptr);
            ++c->calls;
        },
        &context);
    send(simpleState());
    // If a call into the interface blocked on a lock held during delivery, the count would stay 0
    // and this wait would run out.
    ASSERT_TRUE(zorv_test::eventually([&] { return context.calls == 1; }));
}

// Leaves the controller's own frames on, unlike LegacyPushTest, so callbacks come without the test
// sending anything.
class LegacyCallbackTest : public LegacyTest
{
};

TEST_F(LegacyCallbackTest, CallbackMayDestroyTheInterface)
{
    struct Context
    {
        ServiceInterface *service;
        std::atomic<bool> deleting{false};
        std::atomic<bool> done{false};
    };
    auto *doomed = new ServiceInterface();
    Context context{doomed, {false}, {false}};
    ASSERT_EQ(doomed->robotServiceLogin(controller->address().c_str(), controller->basePort(), "u", "p"), 0);
    // Read before the callback is registered, because from then on the interface may be destroyed
    // at any moment and the count may already have risen.
    const int before = controller->rtde().disconnects();
    doomed->robotServiceRegisterRealTimeJointStatusCallback(
        [](const JointStatus *, int, void *arg) {
            auto *c = static_cast<Context *>(arg);
            // The exchange lets one call through. A further call while the destruction runs must
            // not delete the interface a second time.
            if (c->deleting.exchange(true))
                return;
            delete c->service;
            c->done = true;  // the last touch of the context
        },
        &context);
    // The pushed state frames reach the callback.
    ASSERT_TRUE(zorv_test::eventually([&] { return context.done.load(); }));
    // The real-time connection of the destroyed interface ends.
    ASSERT_TRUE(controller->rtde().waitForDisconnects(before + 1, zorv_test::kWait));
}

// A callback that destroys the interface ends the delivery of the update
// that called it, however much of it is left.
class LegacyDestroyingCallbackTest : public LegacyTest
{
protected:
    // Shared by the callbacks and the test. It belongs to the fixture and not to the interface, so
    // it can still be read after the interface is gone.
    struct Seen
    {
        ServiceInterface *service;
        std::atomic<int> calls{0};
    };

    // Called for each delivery: the first destroys the interface.
    static void destroyOnFirst(void *arg)
    {
        auto *s = static_cast<Seen *>(arg);
        // The count rises before the delete, so it is already 1 while the destructor runs. Later
        // deliveries are only counted, which lets a test report them as a wrong number instead of
        // deleting twice.
        if (s->calls++ == 0)
            delete s->service;
    }

    void SetUp() override
    {
        LegacyTest::SetUp();
        fake_controller::RtdeFaults faults;
        faults.pushOutputs = false;  // frames come from the test only
        controller->rtde().setFaults(faults);
        // A separate interface on the heap, since the callback deletes it; the fixture's own
        // service could not be destroyed that way.
        seen.service = new ServiceInterface();
        ASSERT_EQ(seen.service->robotServiceLogin(controller->address().c_str(), controller->basePort(), "u", "p"),
                  0);
        // The shared pointer is copied while the interface still exists. After the callback its
        // impl can no longer be asked for it.
        gate = ServiceInterfaceAccess::impl(*seen.service).gate;
    }
    void TearDown() override
    {
        if (seen.calls == 0)
            delete seen.service;  // no callback came to do it
        LegacyTest::TearDown();
    }

    // Sends the frame and waits until its update was handled.
    void update(const json &frame)
    {
        ASSERT_TRUE(controller->rtde().sendPayload(frame));
        // The count becomes 1 before the delete has finished, so this wait alone doesn't show that
        // the handler is done. Closing the gate afterwards does, and makes the count final for the
        // check in the test.
        ASSERT_TRUE(zorv_test::eventually([&] { return seen.calls > 0; }));
        gate->close();  // returns once the handler left
    }

    Seen seen;
    std::shared_ptr<kovo::legacy::HandlerGate> gate;  // outlives the interface
};

TEST_F(LegacyDestroyingCallbackTest, EventsOfTheUpdateAfterIt)
{
    seen.service->robotServiceRegisterRobotEventInfoCallback(
        [](const RobotEventInfo *, void *arg) { destroyOnFirst(arg); }, &seen);
    // Three bits are set, two in the first word and one in the second, so this first update has
    // three events to deliver. Only the one that destroys the interface may arrive.
    update(json::array({controller->chanelOf("R1_standard_digital_input_bits"), 0x3, 0x1}));
    EXPECT_EQ(seen.calls, 1);
}

TEST_F(LegacyDestroyingCallbackTest, PushesOfTheStateUpdateAfterIt)
{
    // All four pushes of a state update lead to the same function, so the test holds whichever of
    // them comes first: the remaining three must be dropped.
    ServiceInterface &s = *seen.service;
    s.robotServiceRegisterRealTimeJointStatusCallback([](const JointStatus *, int, void *arg) { destroyOnFirst(arg); },
                                                      &seen);
    s.robotServiceRegisterRealTimeRoadPointCallback([](const wayPoint_S *, void *arg) { destroyOnFirst(arg); }, &seen);
    s.robotServiceRegisterRealTimeEndSpeedCallback([](double, void *arg) { destroyOnFirst(arg); }, &seen);
    s.robotServiceRegisterMovepStepNumNotifyCallback([](int, void *arg) { destroyOnFirst(arg); }, &seen);
    const json z = six(0);
    update(json::array({controller->chanelOf("R1_robot_mode"), "Running", z, z, z, z, z, z, z, z, z, z}));
    EXPECT_EQ(seen.calls, 1);
}

// A login (either form) or a start-up from one of the interface's own
// callbacks, of any kind, cannot complete there: it is refused with 10008 at
// once, sends nothing, and the running login's data goes on.
struct OwnCallbackCase
{
    const char *name;
    enum Kind { JointStatus, Event, Log } kind;
    const char *mode;  // the robot's mode
    int (*call)(ServiceInterface &service, LegacyController &controller);
};

// GoogleTest finds this by argument lookup and prints the row's name in its messages; without it
// the row would be shown as raw bytes.
void PrintTo(const OwnCallbackCase &row, std::ostream *os)
{
    *os << row.name;
}

int loginAgain(ServiceInterface &service, LegacyController &controller)
{
    return service.robotServiceLogin(controller.address().c_str(), controller.basePort(), "u", "p");
}

int loginAgainWithOutputs(ServiceInterface &service, LegacyController &controller)
{
    RobotType type = robot_K29;
    RobotDhPara dh{};
    return service.robotServiceLogin(controller.address().c_str(), controller.basePort(), "u", "p", type, dh);
}

// The controller is not used; the parameter is there to fit the function pointer in
// OwnCallbackCase.
int startUp(ServiceInterface &service, LegacyController &)
{
    ROBOT_SERVICE_STATE state = ROBOT_SERVICE_IDLE;
    return service.rootServiceRobotStartup(ToolDynamicsParam{}, 6, true, true, 3, state, true);
}

class LegacyOwnCallbackTest : public LegacyTest, public ::testing::WithParamInterface<OwnCallbackCase>
{
protected:
    // Marks that no result has been stored yet. It must differ from anything the calls may return,
    // 0 and 10008 included, as the test waits for the value to change.
    static constexpr int kNotCalled = -12345;

    // No login here: the test has to set the mode and register its callbacks first.
    void SetUp() override
    {
        LegacyTest::SetUp();
        seen.service = &service;
        seen.controller = controller.get();
        seen.row = &GetParam();
    }

    struct Seen
    {
        ServiceInterface *service = nullptr;
        LegacyController *controller = nullptr;
        const OwnCallbackCase *row = nullptr;
        std::atomic<bool> called{false};
        std::atomic<int> result{kNotCalled};
        std::atomic<int> joints{0};
    };

    // The first callback of the row's kind makes the row's call.
    static void once(void *arg)
    {
        auto *s = static_cast<Seen *>(arg);
        // The flag is set before the call, so a callback that comes while the call is running,
        // such as another log line, doesn't start a second one. The result is stored after the
        // call returned, so waiting for it also waits for the call.
        if (!s->called.exchange(true))
            s->result = s->row->call(*s->service, *s->controller);
    }

    Seen seen;  // outlives the interface (TearDown)
};

TEST_P(LegacyOwnCallbackTest, IsRefusedAtOnceAndTheDataGoesOn)
{
    const OwnCallbackCase &row = GetParam();
    controller->setRobotMode(row.mode);
    // Registered in all rows, as the count of joint statuses is what shows that the data goes on.
    // It makes the row's call only in the joint status rows.
    service.robotServiceRegisterRealTimeJointStatusCallback(
        [](const JointStatus *, int, void *arg) {
            auto *s = static_cast<Seen *>(arg);
            ++s->joints;
            if (s->row->kind == OwnCallbackCase::JointStatus)
                once(arg);
        },
        &seen);
    if (row.kind == OwnCallbackCase::Event) {
        // Queued before the login, with a code that turns into an event, so the callback has
        // something to fire on.
        controller->queueMessages(json::array({message(30014, {"3"})}));
        service.robotServiceRegisterRobotEventInfoCallback([](const RobotEventInfo *, void *arg) { once(arg); },
                                                           &seen);
    }
    if (row.kind == OwnCallbackCase::Log)  // its first line comes from inside the login below
        service.robotServiceRegisterLogPrintCallback([](LOG_LEVEL, const char *, void *arg) { once(arg); }, &seen);

    // Must succeed in the log row too, where the refused login is made from within this one.
    ASSERT_EQ(loginAgain(service, *controller), 0);
    ASSERT_TRUE(zorv_test::eventually([&] { return seen.result != kNotCalled; }));
    EXPECT_EQ(seen.result, 10008);
    // The count at the time of the refusal. Five more joint statuses after it show that the
    // running connection was not torn down.
    const int refused = seen.joints;
    EXPECT_TRUE(zorv_test::eventually([&] { return seen.joints >= refused + 5; })) << "the data stopped";
    EXPECT_TRUE(calls("RobotConfig.setPayload").empty());
    // Together with the payload check this shows that the start-up was refused before it sent any
    // command.
    EXPECT_TRUE(calls("RobotManage.poweron").empty());
    // Outside the callbacks a login works as before, also on the thread that ran one (the log line's).
    EXPECT_EQ(loginAgain(service, *controller), 0);
}

// The start-up row begins with the robot powered off, a state in which the absence of a poweron
// call means something.
const OwnCallbackCase kOwnCallbackCases[] = {
    {"LoginFromJointStatus", OwnCallbackCase::JointStatus, "Running", loginAgain},
    {"LoginWithOutputsFromEvent", OwnCallbackCase::Event, "Running", loginAgainWithOutputs},
    {"LoginFromLogLine", OwnCallbackCase::Log, "Running", loginAgain},
    {"StartupFromJointStatus", OwnCallbackCase::JointStatus, "PowerOff", startUp},
};

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, LegacyOwnCallbackTest, ::testing::ValuesIn(kOwnCallbackCases),
                         [](const ::testing::TestParamInfo<OwnCallbackCase> &info) { return info.param.name; });

TEST(LegacyLogLevel, EverySdkLevelHasItsLegacyLevel)
{
    // SDK: 0 critical, 1 error, 2 warning, 3 information, 4 debug, 5 back-trace.
    // Legacy: 0 information, 1 debug, 2 warning, 3 error, 4 critical.
    const std::pair<int, int> rows[] = {{0, 4}, {1, 3}, {2, 2}, {3, 0}, {4, 1}, {5, 1}, {6, 1}, {-1, 1}};
    for (const auto &row : rows)
        EXPECT_EQ(static_cast<int>(kovo::legacy::logLevelOf(row.first)), row.second) << "SDK level " << row.first;
}

TEST_F(LegacyPushTest, LogPrintCallbackGetsTheRpcLinesWithLegacyLevels)
{
    struct Line
    {
        LOG_LEVEL level;
        std::string text;
    };
    // Declared before the interface so that it is destroyed after it; log lines written while the
    // interface goes away still find their collector.
    Collector<Line> lines;
    // The fixture's service has logged in already. A new interface is needed to have the callback
    // in place before the login's first line.
    ServiceInterface s;
    // A null function is an error here, whereas the joint status, step number and event
    // registrations accept it and return 0.
    EXPECT_EQ(s.robotServiceRegisterLogPrintCallback(nullptr, nullptr), 10002);
    EXPECT_EQ(s.robotServiceRegisterLogPrintCallback(
                  [](LOG_LEVEL level, const char *text, void *arg) {
                      static_cast<Collector<Line> *>(arg)->add(Line{level, text});
                  },
                  &lines),
              0);
    ASSERT_EQ(s.robotServiceLogin(controller->address().c_str(), controller->basePort(), "u", "p"), 0);
    bool found = false;
    // There is no wait: the version line must have been delivered by the time the login returns.
    for (const auto &line : lines.all()) {
        if (line.text.find("SDK INTERFACE VERSION") != std::string::npos) {
            found = true;
            EXPECT_EQ(line.level, LOG_LEVEL_INFO);
        }
    }
    EXPECT_TRUE(found);
}

}  // namespace
