// rs_ contexts: handles, the limit of 32, clean-up, the login with the
// configured user name and password, and contexts destroyed while they are
// in use.

#include <atomic>
#include <functional>
#include <thread>

#include "controller.h"
#include "rs_fixture.h"

namespace {

using namespace rs_test;
using fake_controller::RpcService;

class RsContextTest : public RsTest
{
};

TEST_F(RsContextTest, HandlesCountUpAndAreNeverHandedOutTwice)
{
    EXPECT_EQ(rs_initialize(), 0);
    EXPECT_EQ(create(), 0);
    EXPECT_EQ(create(), 1);
    EXPECT_EQ(rs_destory_context(0), 0);
    EXPECT_EQ(rs_destory_context(0), 1002);
    EXPECT_EQ(rs_logout(0), 1002) << "a destroyed handle names nothing";
    EXPECT_EQ(create(), 2) << "the counter goes on";

    EXPECT_EQ(rs_uninitialize(), 0);
    for (RsHandle gone : {1, 2}) {
        EXPECT_EQ(rs_logout(gone), 1002);
        EXPECT_EQ(rs_destory_context(gone), 1002);
    }
    EXPECT_EQ(create(), 3) << "handles continue after a clean-up";
    EXPECT_EQ(rs_logout(77), 1002) << "a handle never created";
    EXPECT_EQ(rs_create_context(nullptr), 1002);
}

TEST_F(RsContextTest, AtMostThirtyTwoContexts)
{
    std::vector<RsHandle> handles;
    for (int i = 0; i < 32; ++i)
        handles.push_back(create());
    RsHandle untouched = 4242;
    EXPECT_EQ(rs_create_context(&untouched), 1001);
    EXPECT_EQ(untouched, 4242);
    EXPECT_EQ(rs_create_context(&untouched), 1001) << "a refusal takes no handle";

    EXPECT_EQ(rs_destory_context(handles[7]), 0);
    RsHandle next = 0;
    EXPECT_EQ(rs_create_context(&next), 0);
    EXPECT_EQ(next, 32);
    EXPECT_EQ(rs_create_context(&untouched), 1001);
}

TEST_F(RsContextTest, AWrappedCounterSkipsTheHandlesOfLivingContexts)
{
    ASSERT_EQ(create(), 0);
    ASSERT_EQ(create(), 1);
    kovo::c_api::rs::RegistryAccess::setCounter(65534);
    ASSERT_EQ(create(), 65534);
    ASSERT_EQ(create(), 65535);
    ASSERT_EQ(create(), 2) << "0 and 1 are alive";
    ASSERT_EQ(create(), 3);

    // Each handle still names the context it was given for.
    bool status = true;
    EXPECT_EQ(rs_set_circular_loop_times(0, 5), 0);
    EXPECT_EQ(rs_set_circular_loop_times(2, 7), 0);
    EXPECT_EQ(service(0).robotServiceGetGlobalCircularLoopTimes(), 5);
    EXPECT_EQ(service(2).robotServiceGetGlobalCircularLoopTimes(), 7);
    EXPECT_EQ(rs_get_login_status(65535, &status), 0);
    EXPECT_FALSE(status);
}

TEST_F(RsContextTest, LoginUsesTheConfiguredUserAndPassword)
{
    const struct
    {
        const char *user;      // ZORV_RS_USER, null: not set
        const char *password;  // ZORV_RS_PASSWORD
        std::string sentUser;
        std::string sentPassword;
    } rows[] = {
        {nullptr, nullptr, "ZORV01", "ZORV01"},
        {"operator", "s3cret!", "operator", "s3cret!"},
        {nullptr, "other", "ZORV01", "other"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.sentUser + "/" + row.sentPassword);
        ScopedEnv user("ZORV_RS_USER", row.user);
        ScopedEnv password("ZORV_RS_PASSWORD", row.password);
        const RsHandle handle = create();
        bool status = true;
        EXPECT_EQ(rs_get_login_status(handle, &status), 0);
        EXPECT_FALSE(status);

        ASSERT_EQ(rs_login(handle, controller->address().c_str(), controller->basePort()), 0);
        EXPECT_EQ(rs_get_login_status(handle, &status), 0);
        EXPECT_TRUE(status);
        const std::string login =
            "__login__\n" + row.sentUser + "\n" + RpcService::expectedDigest(row.sentPassword) + "\n";
        const auto received = controller->rpc().received();
        EXPECT_NE(std::find_if(received.begin(), received.end(),
                               [&](const std::string &p) { return zorv_test::startsWith(p, login); }),
                  received.end());

        EXPECT_EQ(rs_logout(handle), 0);
        EXPECT_EQ(rs_get_login_status(handle, &status), 0);
        EXPECT_FALSE(status);
        EXPECT_EQ(rs_destory_context(handle), 0);
    }
}

TEST_F(RsContextTest, LoginFailures)
{
    const RsHandle handle = create();
    testing::internal::CaptureStderr();
    EXPECT_EQ(rs_login(handle, controller->address().c_str(), controller->basePort() + 1000), 10003)
        << "nothing listens there";
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(rs_login(handle, nullptr, controller->basePort()), 10002);
    EXPECT_EQ(rs_login(4321, controller->address().c_str(), controller->basePort()), 1002);
    bool status = true;
    EXPECT_EQ(rs_get_login_status(handle, nullptr), 1002);
    EXPECT_EQ(rs_get_login_status(handle, &status), 0);
    EXPECT_FALSE(status);
}

TEST_F(RsContextTest, ContextsAreIndependent)
{
    const RsHandle a = loggedIn();
    const RsHandle b = create();
    bool status = false;
    EXPECT_EQ(rs_get_login_status(a, &status), 0);
    EXPECT_TRUE(status);
    EXPECT_EQ(rs_get_login_status(b, &status), 0);
    EXPECT_FALSE(status);
    EXPECT_EQ(rs_set_circular_loop_times(b, 9), 0);
    EXPECT_EQ(service(a).robotServiceGetGlobalCircularLoopTimes(), 0);
}

// The whole fake controller with its defaults, as the `fake_controller`
// program runs it, takes an rs_ login as well, and its real-time data
// arrives. A robot that is running has its kinematics read at login too.
TEST_F(RsContextTest, LoginAgainstTheWholeFakeController)
{
    for (const std::string mode : {"", "Running"}) {
        SCOPED_TRACE(mode.empty() ? "defaults" : mode);
        std::unique_ptr<fake_controller::Controller> whole;
        for (int k = 0; k < 254 && !whole; ++k) {
            fake_controller::ControllerOptions options;
            options.address = "127.0.12." + std::to_string((addressHint() - 1 + k) % 254 + 1);
            if (!mode.empty())
                options.initialMode = mode;
            try {
                whole = std::make_unique<fake_controller::Controller>(options);
            } catch (const std::exception &) {
                // taken by another copy of this test: the next address
            }
        }
        ASSERT_TRUE(whole);
        const RsHandle handle = create();
        ASSERT_EQ(rs_login(handle, whole->address().c_str(), whole->basePort()), 0);
        bool status = false;
        EXPECT_EQ(rs_get_login_status(handle, &status), 0);
        EXPECT_TRUE(status);
        std::atomic<int> updates{0};
        ASSERT_EQ(rs_setcallback_realtime_joint_status(
                      handle, [](const JointStatus *, int, void *arg) { ++*static_cast<std::atomic<int> *>(arg); },
                      &updates),
                  0);
        EXPECT_TRUE(zorv_test::eventually([&] { return updates >= 3; }));
        EXPECT_EQ(rs_destory_context(handle), 0);  // before the controller and `updates` go
    }
}

// A joint-status callback that logs its own context in again, or starts its
// robot up, is refused with 1004; the running login keeps its data coming,
// and the same login from the program's thread still works.
TEST_F(RsContextTest, LoginFromItsOwnCallbackIsRefusedAndTheDataGoesOn)
{
    const RsHandle handle = loggedIn();
    struct Seen
    {
        RsHandle handle;
        std::string address;
        int port;
        std::atomic<int> calls{0};
        std::atomic<int> login{-12345};
        std::atomic<int> startup{-12345};
    } seen{handle, controller->address(), controller->basePort()};
    ASSERT_EQ(rs_setcallback_realtime_joint_status(
                  handle,
                  [](const JointStatus *, int, void *arg) {
                      auto *s = static_cast<Seen *>(arg);
                      if (s->calls++ == 0) {
                          const ToolDynamicsParam tool{};
                          int state = 0;
                          s->startup = rs_robot_startup(s->handle, &tool, 6, true, true, 3, &state);
                          s->login = rs_login(s->handle, s->address.c_str(), s->port);
                      }
                  },
                  &seen),
              0);
    ASSERT_TRUE(zorv_test::eventually([&] { return seen.login != -12345; }));
    EXPECT_EQ(seen.login, 1004);
    EXPECT_EQ(seen.startup, 1004);
    const int refused = seen.calls;
    EXPECT_TRUE(zorv_test::eventually([&] { return seen.calls >= refused + 5; })) << "the data stopped";
    bool status = false;
    EXPECT_EQ(rs_get_login_status(handle, &status), 0);
    EXPECT_TRUE(status);

    EXPECT_EQ(rs_login(handle, controller->address().c_str(), controller->basePort()), 0);
    const int again = seen.calls;
    EXPECT_TRUE(zorv_test::eventually([&] { return seen.calls >= again + 5; }));
    EXPECT_EQ(rs_destory_context(handle), 0);  // before `seen` goes
}

// A context destroyed while another thread waits in a blocking move on it: the
// destruction returns at once, the handle is gone, and the context goes when
// the move's call ends.
TEST_F(RsContextTest, DestroyedWhileACallRunsOnIt)
{
    const RsHandle handle = loggedIn(true);
    controller->setMotionPolls(-1);  // never arrives
    std::atomic<int> result{-12345};
    std::thread mover([&] {
        const double target[6] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
        result = rs_move_joint(handle, target, true);
    });
    ASSERT_TRUE(zorv_test::eventually([&] { return !calls("MotionControl.moveJoint").empty(); }));
    EXPECT_EQ(rs_destory_context(handle), 0);
    EXPECT_EQ(rs_logout(handle), 1002);
    mover.join();
    EXPECT_EQ(result, 10007) << "the wait ran to its bound";
}

// A logout from another thread while a blocking move waits: the move ends
// with the code of its failed poll, not as arrived.
TEST_F(RsContextTest, LogoutDuringABlockingMove)
{
    const RsHandle handle = loggedIn(true);
    controller->setMotionPolls(-1);  // never arrives
    kovo::legacy::timing.arrivalBound = 20s;  // only the logout ends the wait
    std::atomic<int> result{-12345};
    std::thread mover([&] {
        const double target[6] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
        result = rs_move_joint(handle, target, true);
    });
    EXPECT_TRUE(zorv_test::eventually([&] { return calls("MotionControl.getExecId").size() >= 3; }));
    EXPECT_EQ(rs_logout(handle), 0);
    mover.join();
    EXPECT_EQ(result, 10004);
}

// A robot event callback that destroys its own context while the update that
// raised the event holds more: nothing further reaches the callback.
struct UpdateOfTwoEvents
{
    const char *name;
    int skip;  // events of earlier frames, before the callback destroys
    std::function<std::vector<json>(LegacyController &)> frames;
};

void PrintTo(const UpdateOfTwoEvents &update, std::ostream *out)
{
    *out << update.name;
}

class RsEventUpdateTest : public RsTest, public ::testing::WithParamInterface<UpdateOfTwoEvents>
{
};

TEST_P(RsEventUpdateTest, CallbackMayDestroyItsContext)
{
    fake_controller::RtdeFaults faults;
    faults.pushOutputs = false;  // frames come from the test only
    controller->rtde().setFaults(faults);
    const RsHandle handle = loggedIn();
    struct Seen
    {
        RsHandle handle;
        std::atomic<int> skip;
        std::atomic<int> calls{0};
        std::atomic<int> destroyed{-1};
    } seen{handle, {GetParam().skip}};
    ASSERT_EQ(rs_setcallback_robot_event(
                  handle,
                  [](const RobotEventInfoC *, void *arg) {
                      auto *s = static_cast<Seen *>(arg);
                      if (s->skip > 0) {
                          --s->skip;
                          return;
                      }
                      ++s->calls;
                      if (s->destroyed == -1)
                          s->destroyed = rs_destory_context(s->handle);
                  },
                  &seen),
              0);
    // Outlives the context: closing it waits until the update is handled.
    const std::shared_ptr<kovo::legacy::HandlerGate> gate = ServiceInterfaceAccess::impl(service(handle)).gate;
    ASSERT_TRUE(controller->rtde().sendPayloads(GetParam().frames(*controller)));
    ASSERT_TRUE(zorv_test::eventually([&] { return seen.destroyed != -1; }));
    gate->close();
    EXPECT_EQ(seen.destroyed, 0);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(rs_logout(handle), 1002);
}

json robotMessage(int code)
{
    return {{"timestamp", 1}, {"level", "ERROR"}, {"code", code}, {"source", "rob1"}, {"args", {"1"}}};
}

INSTANTIATE_TEST_SUITE_P(
    Updates, RsEventUpdateTest,
    ::testing::Values(
        UpdateOfTwoEvents{"TwoInputBits", 0,
                          [](LegacyController &c) {
                              return std::vector<json>{
                                  json::array({c.chanelOf("R1_standard_digital_input_bits"), 0x3, 0})};
                          }},
        UpdateOfTwoEvents{"TwoMessages", 0,
                          [](LegacyController &c) {
                              return std::vector<json>{json::array(
                                  {c.chanelOf("R1_message"), json::array({robotMessage(30014), robotMessage(30113)})})};
                          }},
        UpdateOfTwoEvents{"ReducedModeToEmergencyStop", 1,
                          [](LegacyController &c) {
                              const int safety = c.chanelOf("R1_safety_mode");
                              return std::vector<json>{json::array({safety, "ReducedMode"}),
                                                       json::array({safety, "RobotEmergencyStop"})};
                          }}),
    [](const ::testing::TestParamInfo<UpdateOfTwoEvents> &info) { return std::string(info.param.name); });

}  // namespace
