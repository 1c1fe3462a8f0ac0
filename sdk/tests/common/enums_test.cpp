/*
 * Pins down how the SDK's enums convert to and from JSON through nlohmann::json. Two table-driven
 * tests cover each direction separately: readAs and writeAs turn an enum into a plain int at the
 * edge, so rows for different enum types can share one array and one loop. A third test sends enum
 * values through a write and a read with expectRoundTrips, and the last two cover aliased names
 * and enums nested in lists and objects. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "zorv_sdk/common/enums.h"

namespace {

using nlohmann::json;
using namespace kovo::common_interface;

// Returns the enum as an int so that ReadCase needs no template parameter. The conversion is
// chosen by E, while the signature stays the same for each instantiation.
template <typename E>
int readAs(const json &j)
{
    return static_cast<int>(j.get<E>());
}

// The cast does not check that value belongs to E, which lets the write table pass numbers with no
// enumerator, such as 99 for RobotModeType.
template <typename E>
json writeAs(int value)
{
    return json(static_cast<E>(value));
}

struct ReadCase
{
    const char *what;
    // Holds one instantiation of readAs, so the enum type is fixed per row while the array element
    // type stays uniform.
    std::function<int(const json &)> read;
    // Held as json rather than text, so a row can supply a number, null, bool, object or array as
    // well as a string.
    json input;
    int expected;
};

TEST(EnumJson, ReadByExactNameElseFirstRow)
{
    // A read matches the whole string exactly, including case and spaces; anything else gives the
    // enum's first row instead of an error. That fallback need not be 0: RobotModeType gives -1
    // and EnvelopingShape gives 1. Numbers are not taken as enum values, so 5 read as
    // RobotModeType gives -1. TraceLevel "ERROR" is 1, so the 0 expected for "ERROR " and for an
    // array holding "ERROR" shows that neither is trimmed or unwrapped. Changing the spelling of a
    // name changes which JSON is accepted.
    const ReadCase cases[] = {
        {"JointStateType Idle", readAs<JointStateType>, "Idle", 2},
        {"JointStateType other case", readAs<JointStateType>, "IDLE", 0},
        {"JointStateType other case", readAs<JointStateType>, "idle", 0},
        {"RobotModeType number 5", readAs<RobotModeType>, 5, -1},
        {"SafetyModeType number 5", readAs<SafetyModeType>, 5, 0},
        {"AxisModeType empty", readAs<AxisModeType>, "", -1},
        {"AxisModeType null", readAs<AxisModeType>, nullptr, -1},
        {"AxisModeType object", readAs<AxisModeType>, json::object({{"Running", 4}}), -1},
        {"TraceLevel empty", readAs<TraceLevel>, "", 0},
        {"TraceLevel null", readAs<TraceLevel>, nullptr, 0},
        {"TraceLevel object", readAs<TraceLevel>, json::object(), 0},
        {"TraceLevel array of name", readAs<TraceLevel>, json::array({"ERROR"}), 0},
        {"TraceLevel bool", readAs<TraceLevel>, true, 0},
        {"TraceLevel NaN", readAs<TraceLevel>, std::nan(""), 0},
        {"TraceLevel trailing space", readAs<TraceLevel>, "ERROR ", 0},
        {"JointStateType given RobotModeType's PowerOff", readAs<JointStateType>, "PowerOff", 0},
        {"RobotModeType given JointStateType's Poweroff", readAs<RobotModeType>, "Poweroff", -1},
        {"RobotModeType Maintaince", readAs<RobotModeType>, "Maintaince", 9},
        {"RobotModeType Maintenance", readAs<RobotModeType>, "Maintenance", -1},
        {"StandardOutputRunState alias 8", readAs<StandardOutputRunState>, "RobotEmergencyStop", 8},
        {"StandardOutputRunState alias 9", readAs<StandardOutputRunState>, "SystemEmergencyStop", 9},
        {"StandardOutputRunState first 8", readAs<StandardOutputRunState>, "InternalEmergencyStop", 8},
        {"StandardOutputRunState first 9", readAs<StandardOutputRunState>, "ExternalEmergencyStop", 9},
        {"SafeguedStopType misspelt name", readAs<SafeguedStopType>, "SafeguedStop3PE", 2},
        {"SafeguedStopType corrected spelling", readAs<SafeguedStopType>, "SafeguardStop3PE", 0},
        {"StandardInputAction xSlowDown2", readAs<StandardInputAction>, "xSlowDown2", 16},
        {"StandardInputAction UnlockProtectiveStop", readAs<StandardInputAction>, "UnlockProtectiveStop", 19},
        {"EnvelopingShape unknown", readAs<EnvelopingShape>, "Sphere", 1},
        {"PayloadIdentifyMoveAxis", readAs<PayloadIdentifyMoveAxis>, "Joint_4_5_6", 3},
        {"TaskFrameType POINT_FORCE", readAs<TaskFrameType>, "POINT_FORCE", 1},
    };
    for (const auto &c : cases) {
        // A marker that no row expects: if the read throws, got keeps 12345 and the comparison
        // below fails too, rather than passing on a leftover 0.
        int got = 12345;
        EXPECT_NO_THROW(got = c.read(c.input)) << c.what;
        // The dumped input tells apart rows that share a label, such as the two "other case" rows.
        // NaN dumps as null, so there only the label identifies the row.
        EXPECT_EQ(got, c.expected) << c.what << " from " << c.input.dump();
    }
}

struct WriteCase
{
    const char *what;
    std::function<json(int)> write;
    // An int rather than an enum, so that gaps and out-of-range numbers can be listed.
    int value;
    const char *expected;
};

TEST(EnumJson, WriteFirstRowOfValueElseFirstName)
{
    // Where two names share a value, the earlier one is written: 8 gives "InternalEmergencyStop",
    // although "RobotEmergencyStop" also reads as 8. A value without a name is written as the
    // first name, so RuntimeState 4 comes out as "Running" and cannot be told from a real Running.
    const WriteCase cases[] = {
        {"StandardOutputRunState 8", writeAs<StandardOutputRunState>, 8, "InternalEmergencyStop"},
        {"StandardOutputRunState 9", writeAs<StandardOutputRunState>, 9, "ExternalEmergencyStop"},
        {"RuntimeState gap 4", writeAs<RuntimeState>, 4, "Running"},
        {"AxisModeType gap 3", writeAs<AxisModeType>, 3, "NoController"},
        {"JointStateType gap 1", writeAs<JointStateType>, 1, "Poweroff"},
        {"TaskFrameType 1", writeAs<TaskFrameType>, 1, "POINT_FORCE"},
        {"TaskFrameType 2", writeAs<TaskFrameType>, 2, "FRAME_FORCE"},
        {"EnvelopingShape 0", writeAs<EnvelopingShape>, 0, "Cube"},
        {"RobotModeType 99", writeAs<RobotModeType>, 99, "NoController"},
        {"JointServoModeType 100", writeAs<JointServoModeType>, 100, "Unknown"},
        {"RobotControlModeType -5", writeAs<RobotControlModeType>, -5, "Unknown"},
        {"SafeguedStopType 7", writeAs<SafeguedStopType>, 7, "None"},
        {"StandardOutputRunState 17", writeAs<StandardOutputRunState>, 17, "None"},
        {"StandardInputAction 20", writeAs<StandardInputAction>, 20, "Default"},
        {"OperationalModeType 3", writeAs<OperationalModeType>, 3, "Disabled"},
        {"SafetyModeType -1", writeAs<SafetyModeType>, -1, "Undefined"},
        {"TraceLevel 5", writeAs<TraceLevel>, 5, "FATAL"},
        {"PayloadIdentifyMoveAxis 4", writeAs<PayloadIdentifyMoveAxis>, 4, "Joint_2_6"},
        {"OperationalModeType 2", writeAs<OperationalModeType>, 2, "Manual"},
        {"TraceLevel 1", writeAs<TraceLevel>, 1, "ERROR"},
    };
    for (const auto &c : cases) {
        // Compares json with json, so the result must be a string and not merely print alike.
        EXPECT_EQ(c.write(c.value), json(c.expected)) << c.what;
    }
}

// Every listed value survives a write and a read, and its written name reads
// back to it; the two aliased values of StandardOutputRunState keep their
// value but come back under the first name.
template <typename E>
void expectRoundTrips(const char *what, std::vector<E> values)
{
    for (E v : values) {
        const json written = v;
        // ASSERT leaves only this helper, skipping the remaining values of one enum; the calling
        // test goes on to the next enum.
        ASSERT_TRUE(written.is_string()) << what;
        // Catches a value missing from the name table: it would be written as the first name and
        // read back as the first value, which differs from v.
        EXPECT_EQ(written.get<E>(), v) << what << " " << written.dump();
        // Writing the value again must give the same text, so the name settles after one write.
        EXPECT_EQ(json(written.get<E>()), written) << what;
    }
}

TEST(EnumJson, RoundTripOfEveryValue)
{
    expectRoundTrips<RobotModeType>("RobotModeType", {RobotModeType::NoController, RobotModeType::Disconnected,
        RobotModeType::ConfirmSafety, RobotModeType::Booting, RobotModeType::PowerOff, RobotModeType::PowerOn,
        RobotModeType::Idle, RobotModeType::BrakeReleasing, RobotModeType::BackDrive, RobotModeType::Running,
        RobotModeType::Maintaince, RobotModeType::Error, RobotModeType::PowerOffing});
    expectRoundTrips<SafetyModeType>("SafetyModeType", {SafetyModeType::Undefined, SafetyModeType::Normal,
        SafetyModeType::ReducedMode, SafetyModeType::Recovery, SafetyModeType::Violation,
        SafetyModeType::ProtectiveStop, SafetyModeType::SafeguardStop, SafetyModeType::SystemEmergencyStop,
        SafetyModeType::RobotEmergencyStop, SafetyModeType::Fault});
    expectRoundTrips<RuntimeState>("RuntimeState", {RuntimeState::Running, RuntimeState::Retracting,
        RuntimeState::Pausing, RuntimeState::Paused, RuntimeState::Stopping, RuntimeState::Stopped,
        RuntimeState::Aborting});
    expectRoundTrips<OperationalModeType>("OperationalModeType", {OperationalModeType::Disabled,
        OperationalModeType::Automatic, OperationalModeType::Manual});
    expectRoundTrips<JointStateType>("JointStateType", {JointStateType::Poweroff, JointStateType::Idle,
        JointStateType::Fault, JointStateType::Running, JointStateType::Bootload});
    expectRoundTrips<JointServoModeType>("JointServoModeType", {JointServoModeType::Unknown,
        JointServoModeType::Open, JointServoModeType::Current, JointServoModeType::Velocity,
        JointServoModeType::Position, JointServoModeType::Torque});
    expectRoundTrips<RobotControlModeType>("RobotControlModeType", {RobotControlModeType::Unknown,
        RobotControlModeType::Position, RobotControlModeType::Speed, RobotControlModeType::Servo,
        RobotControlModeType::Freedrive, RobotControlModeType::Force, RobotControlModeType::Torque,
        RobotControlModeType::Collision});
    expectRoundTrips<AxisModeType>("AxisModeType", {AxisModeType::NoController, AxisModeType::Disconnected,
        AxisModeType::PowerOff, AxisModeType::BrakeReleasing, AxisModeType::Running, AxisModeType::Fault});
    expectRoundTrips<SafeguedStopType>("SafeguedStopType", {SafeguedStopType::None,
        SafeguedStopType::SafeguedStopIOInput, SafeguedStopType::SafeguedStop3PE,
        SafeguedStopType::SafeguedStopOperational});
    expectRoundTrips<TraceLevel>("TraceLevel", {TraceLevel::FATAL, TraceLevel::ERROR, TraceLevel::WARNING,
        TraceLevel::INFO, TraceLevel::DEBUG});
    expectRoundTrips<TaskFrameType>("TaskFrameType", {TaskFrameType::NONE, TaskFrameType::POINT_FORCE,
        TaskFrameType::FRAME_FORCE, TaskFrameType::MOTION_FORCE, TaskFrameType::TOOL_FORCE});
    // Built by casting a number range instead of naming enumerators, so each of 0 to 19 must have
    // its own row. The write table covers the other side of the bound, where 20 falls back to
    // "Default". Extend both when adding an action.
    std::vector<StandardInputAction> actions;
    for (int v = 0; v <= 19; ++v) {
        actions.push_back(static_cast<StandardInputAction>(v));
    }
    expectRoundTrips<StandardInputAction>("StandardInputAction", actions);
    std::vector<StandardOutputRunState> states;
    // The range includes 8 and 9, the values with two names each. They still pass because the
    // check starts from the value, and the first name reads back to the same number.
    for (int v = 0; v <= 16; ++v) {
        states.push_back(static_cast<StandardOutputRunState>(v));
    }
    expectRoundTrips<StandardOutputRunState>("StandardOutputRunState", states);
    expectRoundTrips<EnvelopingShape>("EnvelopingShape", {EnvelopingShape::Cube, EnvelopingShape::Column,
        EnvelopingShape::Stl});
    expectRoundTrips<PayloadIdentifyMoveAxis>("PayloadIdentifyMoveAxis", {PayloadIdentifyMoveAxis::Joint_2_6,
        PayloadIdentifyMoveAxis::Joint_3_6, PayloadIdentifyMoveAxis::Joint_4_6,
        PayloadIdentifyMoveAxis::Joint_4_5_6});
}

TEST(EnumJson, AliasRoundTripKeepsValueChangesName)
{
    // The enum obtained by get is converted straight back to json, so read holds the rewritten
    // name, not the input text.
    const json read = json("RobotEmergencyStop").get<StandardOutputRunState>();
    EXPECT_EQ(read, json("InternalEmergencyStop"));
    EXPECT_EQ(json("SystemEmergencyStop").get<StandardOutputRunState>(),
              StandardOutputRunState::ExternalEmergencyStop);
}

TEST(EnumJson, ListsAndParameterObjectsUseTheNames)
{
    // As a JSON-RPC result list and as a named parameter.
    const auto states = json::parse(R"(["Idle","Running",3,"Bootload"])").get<std::vector<JointStateType>>();
    // The number 3 matches no name and becomes Poweroff, the first row. An unrecognised element
    // neither throws nor shortens the list, so the other elements keep their positions.
    EXPECT_EQ(states, (std::vector<JointStateType>{JointStateType::Idle, JointStateType::Running,
                                                    JointStateType::Poweroff, JointStateType::Bootload}));
    const json params = {{"mode", OperationalModeType::Manual}, {"level", TraceLevel::WARNING}};
    // The default json object keeps its keys sorted, so "level" is printed before "mode" although
    // it was inserted second.
    EXPECT_EQ(params.dump(), R"({"level":"WARNING","mode":"Manual"})");
}

}  // namespace
