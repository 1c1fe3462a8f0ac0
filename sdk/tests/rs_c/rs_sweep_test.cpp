// Every rs_ function of the header that takes a handle, called with arguments
// made from its parameter types (the list is generated from the header, so a
// function added there is swept too):
// - with a handle that names no context it answers 1002 (or 1 where it says
//   so) and touches none of the caller's memory;
// - on a living context with every record pointer null it answers 1002 and
//   does not crash.
// Beside them: the records as a C99 program lays them out, and a session
// written in C99.

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <type_traits>

#include "controller.h"
#include "rs_c_session.h"
#include "rs_fixture.h"
#include "rs_layout_list.h"

namespace {

using namespace rs_test;

// Memory every pointer argument points into: large enough for any record or
// array a function reads or writes.
struct Memory
{
    explicit Memory(unsigned char fill) { std::memset(bytes, fill, sizeof(bytes)); }
    alignas(16) unsigned char bytes[1 << 16];
};

template <class T>
constexpr bool isRecordPointer()
{
    if constexpr (std::is_pointer<T>::value) {
        return std::is_class<std::remove_cv_t<std::remove_pointer_t<T>>>::value;
    } else {
        return false;
    }
}

// The argument of one parameter: zero for a scalar, null for a callback, null
// for a record when nullRecords, else a pointer into memory.
template <class T>
T argument(Memory &memory, bool nullRecords)
{
    if constexpr (std::is_pointer<T>::value) {
        using P = std::remove_cv_t<std::remove_pointer_t<T>>;
        if constexpr (std::is_function<P>::value) {
            return nullptr;
        } else {
            if (nullRecords && std::is_class<P>::value)
                return nullptr;
            return reinterpret_cast<T>(memory.bytes);
        }
    } else {
        return T{};
    }
}

struct Swept
{
    const char *name;
    std::function<int(RsHandle, Memory &, bool)> call;
    bool takesRecord;
};

template <class... A>
Swept swept(const char *name, int (*function)(RsHandle, A...))
{
    return {name,
            [function](RsHandle handle, [[maybe_unused]] Memory &memory, [[maybe_unused]] bool nullRecords) {
                return function(handle, argument<A>(memory, nullRecords)...);
            },
            (isRecordPointer<A>() || ...)};
}

const std::vector<Swept> &allFunctions()
{
    static const std::vector<Swept> all = {
#define RS_SWEEP(name) swept(#name, &name),
#include "rs_functions.inc"
#undef RS_SWEEP
    };
    return all;
}

// Functions that answer 1, not 1002, for a handle without context.
const std::set<std::string> kOneWithoutContext = {"rs_enter_reduce_mode", "rs_exit_reduce_mode",
                                                  "rs_project_startup", "rs_project_stop",
                                                  "rs_get_dynidentify_results"};

class RsSweepTest : public RsTest
{
};

TEST_F(RsSweepTest, AHandleWithoutContextTouchesNothing)
{
    ASSERT_GE(allFunctions().size(), 150u);
    create();  // handle 0 exists; 1 and 65535 do not
    for (const RsHandle handle : {RsHandle{1}, RsHandle{65535}}) {
        for (const Swept &f : allFunctions()) {
            SCOPED_TRACE(f.name);
            Memory memory(0xA5);
            const int expected = kOneWithoutContext.count(f.name) ? 1 : 1002;
            EXPECT_EQ(f.call(handle, memory, false), expected);
            const Memory untouched(0xA5);
            EXPECT_EQ(std::memcmp(memory.bytes, untouched.bytes, sizeof(memory.bytes)), 0);
        }
    }
}

TEST_F(RsSweepTest, NullRecordsOnALivingContext)
{
    // They answer without a controller: the context is not logged in.
    const std::map<std::string, int> exceptions = {
        {"rs_get_joint_status", -1},        // an array, checked by the interface
        {"rs_get_board_io_config", 10004},  // no records asked for (capacity 0)
    };
    const RsHandle handle = create();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::vector<std::string> failures;
    for (const Swept &f : allFunctions()) {
        if (std::string(f.name) == "rs_login" || std::string(f.name) == "rs_destory_context")
            continue;  // an address that is an empty text; the end of the context
        Memory memory(0);
        const int result = f.call(handle, memory, true);
        const auto exception = exceptions.find(f.name);
        if (exception != exceptions.end()) {
            if (result != exception->second)
                failures.push_back(std::string(f.name) + " " + std::to_string(result));
        } else if (f.takesRecord && result != 1002) {
            failures.push_back(std::string(f.name) + " " + std::to_string(result));
        }
    }
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
    bool status = true;
    EXPECT_EQ(rs_get_login_status(handle, &status), 0) << "the context lives on";
}

// The robot of the shipped scenario, as a program of the legacy C functions
// meets it: logged in, it starts up (payload, collision class, power, brakes)
// to Running, and every request any rs_ function sends then gets an answer:
// none is a method the fake does not know.
TEST_F(RsSweepTest, TheShippedHealthyRobotAnswersEveryFunction)
{
    std::ifstream file(std::string(FAKE_CONTROLLER_SCENARIOS) + "/healthy_robot.json");
    const json scenario = json::parse(file);
    std::unique_ptr<fake_controller::Controller> controllerOnItsAddress;
    for (int k = 0; k < 254 && !controllerOnItsAddress; ++k) {
        json options = scenario.at("controller");
        options["address"] = "127.0.12." + std::to_string((addressHint() - 1 + k) % 254 + 1);
        try {
            controllerOnItsAddress =
                std::make_unique<fake_controller::Controller>(fake_controller::ControllerOptions::fromJson(options));
        } catch (const std::exception &) {
            // taken by another copy of this test: the next address
        }
    }
    ASSERT_TRUE(controllerOnItsAddress);
    fake_controller::Controller &healthy = *controllerOnItsAddress;
    const RsHandle handle = create();
    ASSERT_EQ(rs_login(handle, healthy.address().c_str(), healthy.basePort()), 0);
    // The start-up reads the robot mode that the real-time updates bring.
    ASSERT_TRUE(zorv_test::eventually([&] {
        auto &d = ServiceInterfaceAccess::impl(service(handle));
        std::lock_guard<std::mutex> lock(d.callbackMutex);
        return d.lastRobotMode != -1;
    }));
    ToolDynamicsParam tool{};
    tool.payloadMass = 1.5;
    int state = -1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(rs_robot_startup(handle, &tool, 6, true, true, 1000, &state), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Robot mode is Running\n");
    EXPECT_EQ(state, ROBOT_SERVICE_RUNNING);
    EXPECT_EQ(healthy.robotMode(0), "Running");
    EXPECT_TRUE(healthy.rpc().unknownMethods().empty()) << ::testing::PrintToString(healthy.rpc().unknownMethods());

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    for (const Swept &f : allFunctions()) {
        const std::string name = f.name;
        if (name == "rs_login" || name == "rs_logout" || name == "rs_destory_context")
            continue;
        Memory memory(0);
        f.call(handle, memory, false);
    }
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(healthy.rpc().unknownMethods().empty()) << ::testing::PrintToString(healthy.rpc().unknownMethods());
    bool status = false;
    EXPECT_EQ(rs_get_login_status(handle, &status), 0);
    EXPECT_TRUE(status);
    EXPECT_EQ(rs_logout(handle), 0);
}

TEST(RsHeaderTest, RecordsAsCLaysThemOut)
{
#define RS_CXX_SIZE(type) sizeof(type),
#define RS_CXX_OFFSET(type, member) offsetof(type, member),
    const size_t expected[] = {RS_C_LAYOUT(RS_CXX_SIZE, RS_CXX_OFFSET)};
    ASSERT_EQ(rs_c_layout_count, sizeof(expected) / sizeof(expected[0]));
    for (size_t i = 0; i < rs_c_layout_count; ++i)
        EXPECT_EQ(rs_c_layout[i], expected[i]) << "entry " << i;
    // The offsets the records are known by.
    EXPECT_EQ(offsetof(ToolCalibrationPoints, orientationPointCount), 456u);
    EXPECT_EQ(offsetof(ToolCalibrationPoints, orientationMethod), 800u);
    EXPECT_EQ(offsetof(IkSolutions, solutionCount), 896u);
    EXPECT_EQ(sizeof(JointRangeOfMotionRange), 16u);

    const int values[] = {
        ResultRealRobotMissing, ResultContinueError, LOG_LEVEL_CRITICAL, RobotToolAO, TOOL_POWER_24V, TOOL_IO_OUT,
        TOOL_DIGITAL_IO_3, IO_STATUS_OFF, TRACK_LINES, TRACK_CIRCLE, TEACH_ROT_Z, CollisionStopTypeZero,
        RobotPowerOff, ROBOT_SERVICE_NO_CONTROLLER, RobotModeReal, RobotPaused,
    };
    ASSERT_EQ(rs_c_value_count, sizeof(values) / sizeof(values[0]));
    for (size_t i = 0; i < rs_c_value_count; ++i)
        EXPECT_EQ(rs_c_values[i], values[i]) << "entry " << i;
}

TEST_F(RsSweepTest, ASessionWrittenInC)
{
    controller->setJoints({0.1, 0.2, 0.3, 0.0, 0.0, 0.4});
    double joints[6] = {};
    EXPECT_EQ(rs_c_session(controller->address().c_str(), controller->basePort(), joints), 0);
    EXPECT_DOUBLE_EQ(joints[5], 0.4);
    EXPECT_EQ(calls("MotionControl.moveJoint").size(), 1u);
}

}  // namespace
