// The names and keys the wire depends on, as golden lists: every row of every
// enumeration's name table, every key of every record, and every row of the
// robot message code table.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "zorv_sdk/common/enums.h"
#include "zorv_sdk/common/error_stack.h"
#include "zorv_sdk/common/records.h"

namespace {

using nlohmann::json;
using namespace kovo::common_interface;

using Rows = std::vector<std::pair<int, std::string>>;

// The table holds exactly these rows in this order: each name reads as its
// value, each value writes the name of the first row that holds it, and a
// value of no row writes the first row's name.
template <typename E>
void expectNameTable(const char *what, const Rows &rows)
{
    // The helper is shared by all the tables, so the enumeration's name is attached to each
    // failure below; the row or value printed alone would not say which table it belongs to.
    SCOPED_TRACE(what);
    // Values already met while walking the rows. Two rows may hold one value, and then only the
    // first decides what is written. In StandardOutputRunState 8 stands first beside
    // "InternalEmergencyStop" and later beside "RobotEmergencyStop": both names must read as 8,
    // but the write check runs for the first row and is skipped for the second.
    std::set<int> listed;
    for (const auto &row : rows) {
        // Reading is checked for repeated values too, so the second name of a value stays readable
        // even though it is not written.
        EXPECT_EQ(static_cast<int>(json(row.second).get<E>()), row.first) << row.second;
        if (listed.insert(row.first).second) {
            EXPECT_EQ(json(static_cast<E>(row.first)), json(row.second)) << row.first;
        }
    }
    // The sweep starts below the lowest listed value (-1) and ends far above the highest (19), so
    // it meets the gaps inside a table as well as both its ends. A row added to an enumeration
    // with a new value in this range fails here until it is listed, because it writes its own name
    // instead of the first row's. A new value above 70 needs a wider range.
    for (int value = -5; value <= 70; ++value) {
        if (listed.count(value) == 0) {
            // The expected fallback comes from the front of the list, so a list must hold at least
            // one row.
            EXPECT_EQ(json(static_cast<E>(value)), json(rows.front().second)) << "no row holds " << value;
        }
    }
}

// The order of rows carries meaning in two places: the first row is the fallback for unknown
// values, and the earlier of two rows with one value is the one written. Elsewhere the order does
// not change a result, so a list need not run by number.
TEST(WireNames, EnumerationNameTables)
{
    expectNameTable<RobotModeType>("RobotModeType", {
        {-1, "NoController"}, {0, "Disconnected"}, {1, "ConfirmSafety"}, {2, "Booting"}, {3, "PowerOff"},
        {4, "PowerOn"}, {5, "Idle"}, {6, "BrakeReleasing"}, {7, "BackDrive"}, {8, "Running"}, {9, "Maintaince"},
        {10, "Error"}, {11, "PowerOffing"}
    });
    expectNameTable<SafetyModeType>("SafetyModeType", {
        {0, "Undefined"}, {1, "Normal"}, {2, "ReducedMode"}, {3, "Recovery"}, {4, "Violation"},
        {5, "ProtectiveStop"}, {6, "SafeguardStop"}, {7, "SystemEmergencyStop"}, {8, "RobotEmergencyStop"},
        {9, "Fault"}
    });
    // No row holds 4, so the sweep expects 4 to be written as "Running", the name of the first
    // row.
    expectNameTable<RuntimeState>("RuntimeState", {
        {0, "Running"}, {1, "Retracting"}, {2, "Pausing"}, {3, "Paused"}, {5, "Stopping"}, {6, "Stopped"},
        {7, "Aborting"}
    });
    expectNameTable<OperationalModeType>("OperationalModeType", {
        {0, "Disabled"}, {1, "Automatic"}, {2, "Manual"}
    });
    expectNameTable<JointStateType>("JointStateType", {
        {0, "Poweroff"}, {2, "Idle"}, {3, "Fault"}, {4, "Running"}, {5, "Bootload"}
    });
    expectNameTable<JointServoModeType>("JointServoModeType", {
        {-1, "Unknown"}, {0, "Open"}, {1, "Current"}, {2, "Velocity"}, {3, "Position"}, {4, "Torque"}
    });
    expectNameTable<RobotControlModeType>("RobotControlModeType", {
        {0, "Unknown"}, {1, "Position"}, {2, "Speed"}, {3, "Servo"}, {4, "Freedrive"}, {5, "Force"}, {6, "Torque"},
        {7, "Collision"}
    });
    // The gap at 3 falls back to "NoController", which stands for -1: written and read back, a 3
    // becomes -1.
    expectNameTable<AxisModeType>("AxisModeType", {
        {-1, "NoController"}, {0, "Disconnected"}, {1, "PowerOff"}, {2, "BrakeReleasing"}, {4, "Running"},
        {5, "Fault"}
    });
    expectNameTable<SafeguedStopType>("SafeguedStopType", {
        {0, "None"}, {1, "SafeguedStopIOInput"}, {2, "SafeguedStop3PE"}, {3, "SafeguedStopOperational"}
    });
    expectNameTable<TraceLevel>("TraceLevel", {
        {0, "FATAL"}, {1, "ERROR"}, {2, "WARNING"}, {3, "INFO"}, {4, "DEBUG"}
    });
    expectNameTable<TaskFrameType>("TaskFrameType", {
        {0, "NONE"}, {2, "FRAME_FORCE"}, {1, "POINT_FORCE"}, {3, "MOTION_FORCE"}, {4, "TOOL_FORCE"}
    });
    // The values 0 to 19 appear once each, in mixed order. Only the place of "Default" at the
    // front matters, since 20 and above, and negative values, are written as it.
    expectNameTable<StandardInputAction>("StandardInputAction", {
        {0, "Default"}, {1, "Handguide"}, {7, "PowerOn"}, {3, "StartProgram"}, {4, "StopProgram"},
        {5, "PauseProgram"}, {9, "ResumeProgram"}, {10, "SlowDown1"}, {11, "SlowDown2"}, {15, "xSlowDown1"},
        {16, "xSlowDown2"}, {12, "SafeStop"}, {13, "RunningGuard"}, {8, "PowerOff"}, {14, "MoveToFirstPoint"},
        {6, "PopupDismiss"}, {2, "GoHome"}, {17, "ConveyorTrack"}, {18, "xConveyorTrack"},
        {19, "UnlockProtectiveStop"}
    });
    // Both 8 and 9 have two names. Moving "RobotEmergencyStop" ahead of "InternalEmergencyStop"
    // would leave reading as it is but change what goes out for 8.
    expectNameTable<StandardOutputRunState>("StandardOutputRunState", {
        {0, "None"}, {6, "Handguiding"}, {7, "PowerOn"}, {1, "StopLow"}, {2, "StopHigh"}, {3, "RunningHigh"},
        {4, "PausedHigh"}, {5, "AtHome"}, {8, "InternalEmergencyStop"}, {9, "ExternalEmergencyStop"},
        {8, "RobotEmergencyStop"}, {9, "SystemEmergencyStop"}, {10, "SystemError"}, {11, "NotSystemError"},
        {12, "RobotOperable"}, {13, "OperationalMode"}, {14, "SafeguardStop"}, {15, "ProtectiveStop"},
        {16, "ProgramAborted"}
    });
    // Numbering starts at 1, so a zero value has no row and is written as "Cube", the same text as
    // value 1.
    expectNameTable<EnvelopingShape>("EnvelopingShape", {
        {1, "Cube"}, {2, "Column"}, {3, "Stl"}
    });
    expectNameTable<PayloadIdentifyMoveAxis>("PayloadIdentifyMoveAxis", {
        {0, "Joint_2_6"}, {1, "Joint_3_6"}, {2, "Joint_4_6"}, {3, "Joint_4_5_6"}
    });
}

// Collecting into a set drops the order, so the comparisons below test membership in both
// directions: an extra key fails just as a missing one does.
std::set<std::string> keysOf(const json &object)
{
    std::set<std::string> keys;
    for (const auto &item : object.items()) {
        keys.insert(item.key());
    }
    return keys;
}

TEST(WireNames, RecordKeys)
{
    using Keys = std::set<std::string>;
    // Default-built records are enough, because keys are compared and values are not. It also
    // means that a key must be written even while its value is empty or zero.
    EXPECT_EQ(keysOf(json(CircleParameters())), (Keys{"pose_via", "pose_to", "a", "v", "blend_radius", "duration",
                                                      "helix", "spiral", "direction", "loop_times"}));
    EXPECT_EQ(keysOf(json(SpiralParameters())), (Keys{"frame", "plane", "angle", "spiral", "helix"}));
    EXPECT_EQ(keysOf(json(Enveloping())), (Keys{"shape", "ep_args", "stl_path"}));
    TrajConfig traj;
    // One element is needed so that the nested record can be looked at; with an empty list, at(0)
    // below would throw.
    traj.envelopings.resize(1);
    const json trajJson = traj;
    EXPECT_EQ(keysOf(trajJson), (Keys{"envelopings", "move_axis", "init_joint", "upper_joint_bound",
                                      "lower_joint_bound", "max_velocity", "max_acceleration"}));
    EXPECT_EQ(keysOf(trajJson.at("envelopings").at(0)), (Keys{"shape", "ep_args", "stl_path"}));
    EXPECT_EQ(keysOf(json(VibrationRecalibrationParameter())),
              (Keys{"mass", "cog", "inertia", "points", "stiff_section", "stiff_param"}));
    EXPECT_EQ(keysOf(json(WObjectData())), (Keys{"remote_tool", "attach_frame", "user_coord", "obj_coord"}));

    const json safety = RobotSafetyParameterRange();
    EXPECT_EQ(keysOf(safety),
              (Keys{"crc32", "params", "trigger_planes", "cubic", "tools", "tool_inclination", "tool_azimuth",
                    "safety_home", "safety_input_emergency_stop", "safety_input_safeguard_stop",
                    "safety_input_safeguard_reset", "safety_input_auto_safeguard_stop",
                    "safety_input_auto_safeguard_reset", "safety_input_three_position_switch",
                    "safety_input_operational_mode", "safety_input_reduced_mode", "safety_input_handguide",
                    "safety_output_emergency_stop", "safety_output_not_emergency_stop", "safety_output_robot_moving",
                    "safety_output_robot_steady", "safety_output_reduced_mode", "safety_output_not_reduced_mode",
                    "safety_output_safe_home", "safety_output_robot_not_stopping", "safety_output_safetyguard_stop",
                    "tp_3pe_for_handguide", "allow_manual_high_speed"}));
    // The nested records are checked element by element, since a key renamed inside one would not
    // show in the outer key set.
    for (const auto &params : safety.at("params")) {
        EXPECT_EQ(keysOf(params), (Keys{"power", "momentum", "stop_time", "stop_distance", "tcp_speed", "elbow_speed",
                                        "tcp_force", "elbow_force", "qmin", "qmax", "qdmax", "joint_torque",
                                        "tool_orientation", "tool_deviation", "planes", "restrict_elbow"}));
    }
    for (const auto &plane : safety.at("trigger_planes")) {
        EXPECT_EQ(keysOf(plane), (Keys{"plane", "restrict_elbow"}));
    }
    for (const auto &zone : safety.at("cubic")) {
        EXPECT_EQ(keysOf(zone), (Keys{"orig", "size", "restrict_elbow"}));
    }

    // A robot message is read by these keys: with all of them the read
    // succeeds, without any one of them it fails.
    const json message = {{"timestamp", 5}, {"level", "INFO"}, {"code", 7}, {"source", "s"}, {"args", {"a"}}};
    // The code 7 is chosen to differ from -1, which marks a failed read below, so the two outcomes
    // cannot be confused.
    EXPECT_EQ(message.get<RobotMsg>().code, 7);
    for (const auto &item : message.items()) {
        // The key is erased from a fresh copy, which leaves the object being walked intact and
        // makes sure that exactly one key is absent in each round.
        json without = message;
        without.erase(item.key());
        // A failed read is reported through the value, as code -1, and not by an exception.
        EXPECT_EQ(without.get<RobotMsg>().code, -1) << "without " << item.key();
    }
}

// Every row of the code table, byte for byte and in order, and no other.
TEST(WireNames, RobotMessageCodeTable)
{
    namespace es = kovo::error_stack;
    std::ifstream in(ZORV_ERROR_CODES);
    // Stops here with the path in the message; parsing a stream that did not open would throw a
    // parse error that says nothing about the file.
    ASSERT_TRUE(in) << ZORV_ERROR_CODES;
    const json golden = json::parse(in);
    // Equal sizes must be settled before the loop, because the index runs over the golden list and
    // is used on the table as well. A longer golden list would read past the table's end.
    ASSERT_EQ(golden.size(), es::kErrorCodeCount);
    for (std::size_t i = 0; i < golden.size(); ++i) {
        const int code = golden[i].at(0).get<int>();
        const std::string text = golden[i].at(1).get<std::string>();
        EXPECT_EQ(es::kErrorCodeTable[i].code, code) << "row " << i;
        EXPECT_EQ(std::string(es::kErrorCodeTable[i].message), text) << "row " << i << ", code " << code;
        // The lookup by code is tested apart from the row itself. A code listed twice with
        // different texts would fail here, since one lookup can return just one of them.
        EXPECT_EQ(std::string(es::errorCodeMessage(code)), text) << code;
    }
}

}  // namespace
