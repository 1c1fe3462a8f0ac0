// Mock values of every result type: what defaultValue gives, what a mock
// record answers without sending anything, and what a failed call answers in
// exception-free mode.

#include <cmath>
#include <tuple>

#include "facade_fixture.h"
#include "proxies/mock_values.h"
#include "zorv_sdk/interface/types.h"

namespace facade_test {
namespace {

using namespace kovo::common_interface;
using kovo::jsonrpc_client::defaultValue;
using Vec = std::vector<double>;

// The quotation marks are part of the text, which makes it five characters long. Bare strings,
// strings in a six-element list and map keys use this form, while strings inside the tuples are a
// plain str without quotes.
const std::string kMock = "\"str\"";

// Runs `check` once per result type of the interface with its mock value.
template <class Check>
void forEachResultType(Check &&check)
{
    // The fields are timestamp, level, code, source and args, in that order. It is compared
    // through same(), as a robot message has no operator==.
    const RobotMsg placeholder{0, TraceLevel::INFO, 0, "src", {}};
    // The type of each argument selects the result type under test, so the spelling of a literal
    // matters: 0 asks for int, 0u for unsigned int, and 0.0f for float where 0.0 asks for double.
    check(true);
    check(short(0));
    check(0);
    check(0u);
    check(uint64_t(0));
    check(0.0f);
    check(0.0);
    check(kMock);
    check(AxisModeType::NoController);
    // Enumeration values are spelled out one by one because no rule of "first row" or "zero"
    // covers them: here it is Automatic (1) and not Disabled (0), and RuntimeState below gives
    // Stopped (6).
    check(OperationalModeType::Automatic);
    check(RobotControlModeType::Unknown);
    check(RobotModeType::NoController);
    check(RuntimeState::Stopped);
    check(SafeguedStopType::None);
    check(SafetyModeType::Undefined);
    check(StandardInputAction::Default);
    check(StandardOutputRunState::None);
    // Round brackets give a count and a fill value, so six zero characters. Braces would build a
    // list of two elements instead.
    check(std::vector<char>(6, '\0'));
    check(std::vector<int>(6, 0));
    check(std::vector<float>(6, 0.0f));
    check(Vec(6, 0.0));
    check(std::vector<std::string>(6, kMock));
    check(std::vector<Vec>(6, Vec(6, 0.0)));
    check(std::vector<JointServoModeType>(6, JointServoModeType::Unknown));
    check(std::vector<JointStateType>(6, JointStateType::Idle));
    check(std::vector<RobotMsg>(6, placeholder));
    check(std::unordered_map<std::string, Vec>{{kMock, Vec(6, 0.0)}});
    // The text is wrapped in std::string because make_tuple would otherwise keep a const char*,
    // and the result type asked for would be a different one.
    check(std::make_tuple(0, 0, std::string("str")));
    check(std::make_tuple(0.0, Vec(6, 0.0), Vec(6, 0.0), Vec(6, 0.0)));
    check(std::make_tuple(std::string("str"), 0.0));
    check(std::make_tuple(std::string("str"), std::string("str")));
    // The number in this tuple is 1, where the other integers in the tuples are 0.
    check(std::make_tuple(std::string("str"), std::string("str"), 1));
    check(std::make_tuple(std::string("str"), Vec(6, 0.0)));
    check(std::make_tuple(Vec(6, 0.0), 0));
    check(std::make_tuple(Vec(6, 0.0), Vec(6, 0.0), 0.0, Vec(6, 0.0)));
    // The three lists differ in length: 6, 3 and 2.
    check(std::make_tuple(Vec(6, 0.0), Vec(3, 0.0), 0.0, Vec(2, 0.0), 0.0));
    check(std::make_tuple(Vec(6, 0.0), Vec(6, 0.0), Vec(6, 0.0)));
    check(std::make_tuple(std::vector<std::string>{"str"}, 0));
    check(std::make_tuple(std::vector<Vec>(6, Vec(6, 0.0)), 0));
}

TEST(MockValues, EveryResultTypeHasItsFixedValue)
{
    int types = 0;
    // The lambda is generic, so one body serves all the types. Its parameter is a const reference,
    // and the decay strips that off: for kMock the type becomes std::string.
    forEachResultType([&](const auto &expected) {
        using R = std::decay_t<decltype(expected)>;
        ++types;
        // Numbers follow the order of the check calls, counted from 1, so "#8" points to the kMock
        // line.
        SCOPED_TRACE(::testing::Message() << "result type #" << types);
        EXPECT_TRUE(same(defaultValue<R>(), expected));
    });
    // Guards the list itself: a row added to or removed from forEachResultType has to be matched
    // here.
    EXPECT_EQ(types, 39);
}

TEST(MockValues, ShapesOfTheIrregularTuples)
{
    const auto sensor2 = defaultValue<std::tuple<Vec, Vec, double, Vec, double>>();
    EXPECT_EQ(std::get<0>(sensor2).size(), 6u);
    EXPECT_EQ(std::get<1>(sensor2).size(), 3u);
    EXPECT_EQ(std::get<3>(sensor2).size(), 2u);
    // The expected tuple holds C strings, and tuple comparison goes element by element, so they
    // are compared as text with the std::string elements.
    EXPECT_EQ((defaultValue<std::tuple<std::string, std::string, int>>()), std::make_tuple("str", "str", 1));
    EXPECT_EQ((defaultValue<std::tuple<std::vector<std::string>, int>>()),
              std::make_tuple(std::vector<std::string>{"str"}, 0));
}

TEST(MockValues, EachCallGivesANewValue)
{
    auto list = defaultValue<Vec>();
    list[0] = 7.0;
    list.push_back(1.0);
    // The changed list now holds 7, 0, 0, 0, 0, 0, 1, while a second request must again give six
    // zeros.
    EXPECT_EQ(defaultValue<Vec>(), Vec(6, 0.0));

    auto map = defaultValue<std::unordered_map<std::string, Vec>>();
    map.clear();
    EXPECT_EQ((defaultValue<std::unordered_map<std::string, Vec>>().size()), 1u);
}

TEST(EnumerationTexts, NamesAndFallbacks)
{
    // The last two rows lie one step outside the range at either end, 12 above PowerOffing (11)
    // and -2 below NoController (-1). The fallback differs from the wire form: JSON writes 12 as
    // "NoController", while toString gives a text of its own.
    const std::pair<RobotModeType, const char *> robotModes[] = {
        {RobotModeType::NoController, "RobotModeType.NoController"},
        {RobotModeType::Disconnected, "RobotModeType.Disconnected"},
        {RobotModeType::ConfirmSafety, "RobotModeType.ConfirmSafety"},
        {RobotModeType::Booting, "RobotModeType.Booting"},
        {RobotModeType::PowerOff, "RobotModeType.PowerOff"},
        {RobotModeType::PowerOn, "RobotModeType.PowerOn"},
        {RobotModeType::Idle, "RobotModeType.Idle"},
        {RobotModeType::BrakeReleasing, "RobotModeType.BrakeReleasing"},
        {RobotModeType::BackDrive, "RobotModeType.BackDrive"},
        {RobotModeType::Running, "RobotModeType.Running"},
        {RobotModeType::Maintaince, "RobotModeType.Maintaince"},
        {RobotModeType::Error, "RobotModeType.Error"},
        {RobotModeType::PowerOffing, "RobotModeType.PowerOffing"},
        {static_cast<RobotModeType>(12), "RobotModeType.Unkown"},
        {static_cast<RobotModeType>(-2), "RobotModeType.Unkown"},
    };
    for (const auto &[mode, text] : robotModes) {
        EXPECT_EQ(toString(mode), text);
    }

    // Here the range is 0 to 9, so 10 and -1 are the nearest values outside it.
    const std::pair<SafetyModeType, const char *> safetyModes[] = {
        {SafetyModeType::Undefined, "SafetyModeType.Undefined"},
        {SafetyModeType::Normal, "SafetyModeType.Normal"},
        {SafetyModeType::ReducedMode, "SafetyModeType.ReducedMode"},
        {SafetyModeType::Recovery, "SafetyModeType.Recovery"},
        {SafetyModeType::Violation, "SafetyModeType.Violation"},
        {SafetyModeType::ProtectiveStop, "SafetyModeType.ProtectiveStop"},
        {SafetyModeType::SafeguardStop, "SafetyModeType.SafeguardStop"},
        {SafetyModeType::SystemEmergencyStop, "SafetyModeType.SystemEmergencyStop"},
        {SafetyModeType::RobotEmergencyStop, "SafetyModeType.RobotEmergencyStop"},
        {SafetyModeType::Fault, "SafetyModeType.Fault"},
        {static_cast<SafetyModeType>(10), "SafetyModeType.Unkown"},
        {static_cast<SafetyModeType>(-1), "SafetyModeType.Unkown"},
    };
    for (const auto &[mode, text] : safetyModes) {
        EXPECT_EQ(toString(mode), text);
    }
}

using MockAnswers = ControllerTest;

// A mock record answers at once: nothing is sent, no id drawn, and the
// thread's last error keeps the code of the failure before.
TEST_F(MockAnswers, MockRecordSendsNothingForAnyResultType)
{
    // Fails on purpose to leave a known last error behind; a mock call that reset or replaced it
    // would then show.
    EXPECT_THROW(client_.getSystemInfo()->getControlSoftwareBuildDate(), ZorvException);  // unscripted: -10
    ASSERT_EQ(client_.errorCode(), -10);
    // Taken after the failing call, like the id counter on the next line, so that both measure the
    // mock calls alone.
    const size_t before = sent();
    IdDraws draws;

    // The mock gets a working client, so a request could really go out if the mock flag were
    // ignored; a null client would not test that.
    ProbeRecord mock("rob1", client_.calls(), true);
    forEachResultType([&](const auto &expected) {
        using R = std::decay_t<decltype(expected)>;
        // Parameters are passed as well, to show that they do not cause a request either.
        EXPECT_TRUE(same(mock.invoke<R>("anything", {{"value", 2.5}}), expected));
    });

    EXPECT_EQ(draws.drawn(), 0);
    EXPECT_EQ(sent(), before);
    EXPECT_EQ(client_.errorCode(), -10);
}

// In exception-free mode every failed call answers its type's mock value and
// leaves the failure's code as the thread's last error.
TEST_F(MockAnswers, ExceptionFreeFailuresAnswerTheMockValue)
{
    ASSERT_EQ(client_.setExceptionFree(true), 0);
    // Not a mock this time: the calls really go out, and the mock values appear as the answers to
    // failures.
    ProbeRecord probe("rob1", client_.calls(), false);
    service_.on("rob1.Probe.wrongShape", fake_controller::RpcReply::withResult(nlohmann::json::object({{"x", 1}})));
    // Counting starts before the loop. The object swaps the global id maker for a counting one and
    // puts it back when the test ends.
    IdDraws draws;
    int calls = 0;
    forEachResultType([&](const auto &expected) {
        using R = std::decay_t<decltype(expected)>;
        ++calls;
        SCOPED_TRACE(::testing::Message() << "result type #" << calls);
        // No reply is scripted for this name, so the controller's refusal comes back as -10 for
        // whatever type is asked.
        EXPECT_TRUE(same(probe.invoke<R>("unknownMethod"), expected));
        EXPECT_EQ(client_.errorCode(), -10);
    });
    // One id per failed call, 39 in all. The comparison has to stand before the calls below, which
    // draw further ids without raising `calls`.
    EXPECT_EQ(draws.drawn(), calls);

    // A reply that cannot be read as the result type: -14, still no throw.
    EXPECT_EQ(probe.invoke<Vec>("wrongShape"), Vec(6, 0.0));
    EXPECT_EQ(client_.errorCode(), -14);
    EXPECT_EQ(probe.invoke<std::string>("unknownMethod"), kMock);
    // The later failure replaces the -14 left by the one before it.
    EXPECT_EQ(client_.errorCode(), -10);
}

}  // namespace
}  // namespace facade_test
