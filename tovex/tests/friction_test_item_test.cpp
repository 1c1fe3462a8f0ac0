// Exam item 15 against the fake controller and the description fixtures
// (ZR5_A: maximum torques 150, 150, 56, 28, 28, 28; coefficients 0.12, 0.12,
// 0.09, 0.06, 0.06, 0.06 for the controller's gear and motor types). Each
// joint's model value is its "Fc" (= "Fs", every other term 0), so a joint
// passes while 0.5 x torque > Fc x coefficient (0.85 for "joint_N25").

#include <QHeaderView>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

#include <cmath>
#include <limits>
#include <map>

#include <nlohmann/json.hpp>

#include "exam_test_support.h"
#include "friction_test_item.h"
#include "item_test_support.h"

using fake_controller::Controller;
using fake_controller::RpcReply;
using kovo::tovex::FrictionTestItem;
using kovo::tovex::RobotInfo;
using kovo::tovex::TestItemInterface;
using nlohmann::json;
using namespace tovex_test;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One joint's 17 members, the model value `fc`.
json joint(double fc, const json& changes = json::object())
{
    // nlohmann::json keeps object keys sorted by default, capitals before small letters, so dump()
    // writes the members in this order however they are entered. "Vs" is 1 because 0 would make
    // the model 0/0 at speed 0, as the "zero Vs at zero speed" row of limit_data() shows.
    json j{{"Fc", fc},       {"Fs", fc},      {"Ft1", 0}, {"Ft2", 0},  {"Ft3", 0},
           {"Fv0", 0},        {"Fv1", 0},      {"Fv2", 0}, {"Fv3", 0},  {"Vs", 1},
           {"c1", 0},         {"c2", 0},       {"constant", 0.5},       {"frac", 0.25},
           {"miu", 1},        {"mode", 1},     {"pre_friction", 0.0123456}};
    // update() overwrites a member that exists and adds one that does not: {"c2": 0.5} leaves the
    // count at 17, while {"zeta": 5} raises it to 18.
    j.update(changes);
    return j;
}

// Six joints at 100 (all within limits), some replaced (index from 0).
std::string joints(const std::map<int, json>& changes = {}, int count = 6)
{
    // Keys in `changes` count from 0 but the tips count joints from 1, so key 3 is "joint 4". A
    // key at or beyond `count` has no effect. The default of 100 passes even on the tightest
    // joints, 4 to 6: 0.5 x 28 = 14 against 100 x 0.06 = 6.
    json all = json::array();
    for (int i = 0; i < count; ++i) {
        const auto found = changes.find(i);
        all.push_back(found != changes.end() ? found->second : joint(100));
    }
    return all.dump();
}

TuneController params(const std::string& text, const char* models = "M1,M1,M2,M3,M3,M3")
{
    // The answers are applied later, when the test function calls the lambda. `text` is copied
    // into it, but `models` is kept as a bare pointer, so it must outlive the data row: a string
    // literal does, the c_str() of a temporary would not.
    return [text, models](Controller& c) {
        // Set here so that a row about another protocol has to overwrite it after calling
        // params(); the other way round, this line would undo the row's change.
        c.setCustomParameter("hardware_interface_version", "ROBOT_DRIVER");
        c.setCustomParameter("joints_model_type_str", models);
        c.setCustomParameter("joint_friction_params", text);
    };
}

// How the row of one run is set up around the controller.
enum Setup
{
    // Rows carry these as int, and outcomes() turns them into steps. The three setups after
    // NoDescription start from a good ZR5_A load and then change what the RobotInfo holds.
    Described,     // the ZR5_A description attached
    NoDescription, // no RobotInfo on the Relmo
    NotRead,       // ZR5_A loaded, then a load that failed: nothing read for this robot
    ThreeJoints,   // a description of three joints read
    ThreeCoefficients, // the description's current coefficients cover three joints only
    NotLoggedIn,
};

// The details of a pass with all six joints at 100.
QString allAt100()
{
    // Both arrays are indexed by table row, so an entry inserted in one needs its partner in the
    // other and a new loop bound. The order is the sorted key order that joint() produces.
    const char* names[] = {"Fc", "Fs", "Ft1", "Ft2", "Ft3", "Fv0", "Fv1", "Fv2", "Fv3",
                           "Vs", "c1", "c2", "constant", "frac", "miu", "mode", "pre_friction"};
    // The last value is the rounded form of the 0.0123456 set in joint(); the others print as they
    // were entered.
    const char* values[] = {"100", "100", "0", "0", "0", "0", "0", "0", "0",
                            "1", "0", "0", "0.5", "0.25", "1", "1", "0.01235"};
    QStringList lines;
    for (int r = 0; r < 17; ++r) {
        QStringList parts;
        for (int c = 1; c <= 6; ++c) {
            parts << QStringLiteral("\"J%1\": \"%2\"").arg(c).arg(QLatin1String(values[r]));
        }
        // The arg() overload with two strings fills both markers in one pass, so the joined cells
        // are not searched for markers themselves.
        lines << QStringLiteral("%1: {%2}").arg(QLatin1String(names[r]), parts.join(QStringLiteral(", ")));
    }
    // The separator stands between lines and not after the last one: 17 lines give 16 separators,
    // the number outcomes() counts for a pass.
    return lines.join(QStringLiteral(",\r\n"));
}

} // namespace

// Qt Test runs the private slots in order and feeds a slot such as outcomes() from the one named
// outcomes_data(), once per row. limit() and model() call the check function directly; the others
// run the whole item, mostly against a controller prepared by params(). Each of those runs builds
// its own rig, so no state passes between rows through the members of this class.
class FrictionTestItemTest : public QObject
{
    Q_OBJECT

private slots:
    // The limit check alone, at its boundaries.
    void limit_data()
    {
        QTest::addColumn<double>("threshold");
        QTest::addColumn<double>("fc");
        QTest::addColumn<double>("vs");
        QTest::addColumn<double>("speed");
        QTest::addColumn<double>("torque");
        QTest::addColumn<double>("coefficient");
        QTest::addColumn<int>("result");

        // With Fc = Fs and the other terms 0 the model is simply fc at any speed from 0 up, so the
        // rows can be worked out by hand: 0.5 x 100 = 50 against 99 x 0.5 = 49.5 passes, 100 x 0.5
        // = 50 is a tie and fails.
        QTest::newRow("below") << 0.5 << 99.0 << 1.0 << 1.0 << 100.0 << 0.5 << 0;
        QTest::newRow("equal is not compliant") << 0.5 << 100.0 << 1.0 << 1.0 << 100.0 << 0.5 << -1;
        QTest::newRow("above") << 0.5 << 101.0 << 1.0 << 1.0 << 100.0 << 0.5 << -1;
        // The threshold scales the torque, not the model: 0.85 x 100 = 85 against 169 x 0.5 =
        // 84.5.
        QTest::newRow("85 %") << 0.85 << 169.0 << 1.0 << 1.0 << 100.0 << 0.5 << 0;
        // Vs 0 at speed 0 makes the model 0/0: not a number, not compliant.
        QTest::newRow("zero Vs at zero speed") << 0.5 << 1.0 << 0.0 << 0.0 << 100.0 << 0.5 << -1;
        // Here 1/0 is infinite and its negative exponential is 0, so the model stays at fc = 1 and
        // the joint passes: 50 against 0.5.
        QTest::newRow("zero Vs at speed") << 0.5 << 1.0 << 0.0 << 1.0 << 100.0 << 0.5 << 0;
        // The same numbers would pass at speed 1, so it is the sign of the speed alone that fails
        // this row.
        QTest::newRow("negative speed") << 0.5 << 1.0 << 1.0 << -1.0 << 100.0 << 0.5 << -1;
        // A comparison with NaN is false, so the check has to be written so that "not proven below
        // the limit" ends in -1. A test for "above the limit" alone would let this row and the
        // next one through.
        QTest::newRow("no coefficient") << 0.5 << 1.0 << 1.0 << 1.0 << 100.0 << kNaN << -1;
        QTest::newRow("no torque limit") << 0.5 << 1.0 << 1.0 << 1.0 << kNaN << 0.5 << -1;
        // An infinite limit must be turned down on purpose: by plain comparison infinity is
        // greater than 0.5 and the joint would pass.
        QTest::newRow("infinite torque limit") << 0.5 << 1.0 << 1.0 << 1.0 << kInf << 0.5 << -1;
    }

    void limit()
    {
        QFETCH(double, threshold);
        QFETCH(double, fc);
        QFETCH(double, vs);
        QFETCH(double, speed);
        QFETCH(double, torque);
        QFETCH(double, coefficient);
        QFETCH(int, result);
        const std::array<double, 3> t{0, 0, 0};
        // Fc and Fs come first and Vs is the seventh entry; the last is the exponent applied to
        // |speed / Vs|. The arrays are positional, so swapping two entries compiles and silently
        // tests another model.
        const std::array<double, 8> p{fc, fc, 0, 0, 0, 0, vs, 1};
        QCOMPARE(kovo::tovex::check_vtfriction_para_valid(threshold, t, p, speed, torque, coefficient), result);
    }

    // The whole model at one point: each term once.
    void model()
    {
        // v = 4: 1 + (3 - 1) e^-(|4/2|^1) + 0.5 + 0.25*4 - 0.125*16 + 0.0625*64 + (1 + 45*0.5 + 45^-3*2) * 2
        const double v = 4;
        // The terms are written out separately from the function under test, which gives about
        // 51.77. A wrong sign, power or factor in any one term moves the result far more than the
        // tolerance used below.
        const double value = 1 + 2 * std::exp(-2.0) + 0.5 + 1 - 2 + 4 + (1 + 22.5 + 2 * std::pow(45.0, -3)) * 2;
        const std::array<double, 3> t{1, 0.5, 2};
        const std::array<double, 8> p{1, 3, 0.5, 0.25, 0.125, 0.0625, 2, 1};
        // With threshold 1 and coefficient 2 the limit is passed while torque > value x 2, about
        // 103.54. Trying 1e-9 above and 1e-9 below pins the model from both sides, although the
        // function returns only 0 or -1.
        QCOMPARE(kovo::tovex::check_vtfriction_para_valid(1, t, p, v, value * 2 + 1e-9, 2), 0);
        QCOMPARE(kovo::tovex::check_vtfriction_para_valid(1, t, p, v, value * 2 - 1e-9, 2), -1);
    }

    void outcomes_data()
    {
        // The number given to the rig. Every rig in this class has its own: 133 to 135 and 141 to
        // 149 are in modelNames_data() and 140 is in passDetails(), so a new row should take a
        // free one.
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("setup");
        QTest::addColumn<TuneController>("answers");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("cell"); // the table's Fc of joint 1 ("" when the table stays empty)

        const int pass = TestItemInterface::PassTest;
        const int warn = TestItemInterface::Warning;
        const int ng = TestItemInterface::NG;
        const QString dofText = QStringLiteral("The number of friction data does not match the number of joint Dof.");

        // An empty tip goes with a pass; outcomes() then looks at the start of the details instead
        // of a "Tips: " line.
        QTest::newRow("all within limits") << 110 << int(Described) << params(joints()) << pass << "" << "100";
        QTest::newRow("joint 4 out") << 111 << int(Described) << params(joints({{3, joint(300)}})) << ng
                                     << "Friction data for joint 4 is not compliant" << "100";
        // Faults and the c1/c2 remark share one tip, and the worse status wins. Joint 2: 700 x
        // 0.12 = 84 against 75; joint 4: 300 x 0.06 = 18 against 14. Joint 3 is within its limit
        // and appears only for its c2.
        QTest::newRow("joints 2 and 4 out, c2 on joint 3")
            << 112 << int(Described)
            << params(joints({{1, joint(700)}, {2, joint(100, {{"c2", 0.5}})}, {3, joint(300)}})) << ng
            << "Friction data for joint 2, 4 is not compliant, and the c1 and c2 of joint 3 are not all 0" << "100";
        QTest::newRow("c1 on joint 6") << 113 << int(Described) << params(joints({{5, joint(100, {{"c1", 0.1}})}}))
                                       << warn << "The c1 and c2 of joint 6 are not all 0" << "100";
        // 0.5 x 150 = 75 = 625 x 0.12 exactly.
        QTest::newRow("at the limit") << 114 << int(Described) << params(joints({{0, joint(625)}})) << ng
                                      << "Friction data for joint 1 is not compliant" << "625";
        // 624.9 x 0.12 = 74.988, just under 75.
        QTest::newRow("just below the limit") << 115 << int(Described) << params(joints({{0, joint(624.9)}})) << pass
                                              << "" << "624.9";
        // 300 fails on joint 4 at 50 % but not here: 0.85 x 28 = 23.8 against 18. The suffix "_B"
        // shows that the name only has to begin with "joint_N25".
        QTest::newRow("joint_N25 at 85 %")
            << 116 << int(Described) << params(joints({{3, joint(300)}}), "M1,M1,M2,joint_N25_B,M3,M3") << pass << ""
            << "100";
        // 400 x 0.06 = 24 against 23.8, so the higher threshold is still a limit.
        QTest::newRow("joint_N25 beyond 85 %")
            << 117 << int(Described) << params(joints({{3, joint(400)}}), "M1,M1,M2,joint_N25_B,M3,M3") << ng
            << "Friction data for joint 4 is not compliant" << "100";
        // Joint 2 at 85 %: 0.85 x 150 = 127.5 = 1062.5 x 0.12 exactly.
        QTest::newRow("joint_N25 exactly at 85 %")
            << 136 << int(Described) << params(joints({{1, joint(1062.5)}}), "M1,joint_N25_B,M2,M3,M3,M3") << ng
            << "Friction data for joint 2 is not compliant" << "100";
        // 1062.4 x 0.12 = 127.488, just under 127.5.
        QTest::newRow("joint_N25 just under 85 %")
            << 137 << int(Described) << params(joints({{1, joint(1062.4)}}), "M1,joint_N25_B,M2,M3,M3,M3") << pass
            << "" << "100";
        // The name must begin with "joint_N25", and in this case of letters. Here and in the next
        // row the 50 % threshold stays in force, so 18 against 14 fails.
        QTest::newRow("joint_N25 not at the start")
            << 118 << int(Described) << params(joints({{3, joint(300)}}), "M1,M1,M2,xjoint_N25,M3,M3") << ng
            << "Friction data for joint 4 is not compliant" << "100";
        QTest::newRow("JOINT_N25 in capitals")
            << 119 << int(Described) << params(joints({{3, joint(300)}}), "M1,M1,M2,JOINT_N25,M3,M3") << ng
            << "Friction data for joint 4 is not compliant" << "100";
        // Limits only from a description read in this exam; the values are
        // shown all the same.
        const QString notRead = QStringLiteral(
            "The robot description was not read, so the friction data were not checked against the joint limits.");
        // Joint 4 is over its limit on purpose: a check against ZR5_A values would end in NG, so
        // Warning proves that no joint was judged.
        QTest::newRow("no description") << 120 << int(NoDescription) << params(joints({{3, joint(300)}})) << warn
                                        << notRead << "100";
        // The good ZR5_A load comes first, so this row also shows that its limits are not used
        // once a later load has failed.
        QTest::newRow("description not read") << 138 << int(NotRead) << params(joints({{3, joint(300)}})) << warn
                                              << notRead << "100";
        QTest::newRow("description of three joints")
            << 139 << int(ThreeJoints) << params(joints()) << ng
            << "Friction data for joint 1 is not compliant, The joint_max_velocity size:3 or joint_max_torque "
               "size:3 is less than array size:6"
            << "100";
        // Joints without a coefficient fail and are not skipped, in line with the "no coefficient"
        // row of limit_data(); joints 1 to 3 are still judged and pass.
        QTest::newRow("coefficients for three joints")
            << 121 << int(ThreeCoefficients) << params(joints()) << ng
            << "Friction data for joint 4, 5, 6 is not compliant" << "100";
        QTest::newRow("old protocol")
            << 122 << int(Described)
            << TuneController([](Controller& c) {
                   // Must come before the next line, since params() sets this same parameter to
                   // "ROBOT_DRIVER".
                   params(joints())(c);
                   c.setCustomParameter("hardware_interface_version", "LEGACY");
               })
            << warn << "The old protocol robotic arm cannot read the friction parameters" << "";
        QTest::newRow("not JSON") << 123 << int(Described) << params("[{\"Fc\": 1}") << ng
                                  << "Json error: unterminated array." << "";
        QTest::newRow("empty") << 124 << int(Described) << params("") << ng << "Json error: illegal value." << "";
        // Valid JSON that is not an array of six gets the text about the joint count, not a JSON
        // error; the two rows after it reach the same text with five joints and with none.
        QTest::newRow("an object") << 125 << int(Described) << params("{\"Fc\": 1}") << ng << dofText << "";
        QTest::newRow("five joints") << 126 << int(Described) << params(joints({}, 5)) << ng << dofText << "";
        QTest::newRow("empty array") << 127 << int(Described) << params("[]") << ng << dofText << "";
        QTest::newRow("16 members") << 128 << int(Described)
                                    << params(joints({{0, [] {
                                                           // A lambda called on the spot, because erase() needs
                                                           // a named object and the row is a single expression.
                                                           // Dropping "frac" leaves 16 members on joint 1,
                                                           // which is an error, whereas an extra member on
                                                           // joint 2 is accepted in the next row.
                                                           json j = joint(100);
                                                           j.erase("frac");
                                                           return j;
                                                       }()}}))
                                    << ng << "Friction data numbers is error." << "";
        // Members beyond the table on a later joint are left out of it.
        QTest::newRow("18 members on joint 2")
            << 129 << int(Described) << params(joints({{1, joint(100, {{"zeta", 5}})}})) << pass << "" << "100";
        // Other names fill the rows in their own order; the named reads find 0.
        QTest::newRow("other member names")
            << 130 << int(Described) << params(joints({{0, [] {
                                                           json j = json::object();
                                                           for (int i = 0; i < 17; ++i) {
                                                               // Gives "a" = 1 to "q" = 17. The count is right, so
                                                               // the table takes the values by position and its
                                                               // "Fc" row shows 1. Looked up by name, Fc, c1 and
                                                               // the others are missing and read 0, hence a pass
                                                               // without any remark.
                                                               j[std::string(1, char('a' + i))] = i + 1;
                                                           }
                                                           return j;
                                                       }()}}))
            << pass << "" << "1";
        QTest::newRow("not logged in") << 131 << int(NotLoggedIn) << params(joints()) << ng << "Robot not login."
                                       << "";
        QTest::newRow("read refused")
            << 132 << int(Described)
            << TuneController([](Controller& c) {
                   // The usual answers first, then one parameter made to fail, so the refusal of
                   // this read is the only difference from a passing run.
                   params(joints())(c);
                   c.setCustomParameterReply("joint_friction_params", RpcReply::withError(-32000, "busy"));
               })
            << ng << refusedRead("busy") << "";
    }

    void outcomes()
    {
        QFETCH(int, n);
        QFETCH(int, setup);
        QFETCH(TuneController, answers);
        QFETCH(int, status);
        QFETCH(QString, tip);
        QFETCH(QString, cell);

        ItemRig rig(n, onBlock4(n));
        // Set before the relmo is made, because the login reads parameters too; modelNames() has
        // to subtract such a read.
        answers(rig.controller());
        auto relmo = rig.relmo(setup != NotLoggedIn);
        QVERIFY(relmo);
        // These two setups go without a RobotInfo; the others load ZR5_A first and build on that.
        if (setup != NoDescription && setup != NotLoggedIn) {
            RobotInfo* info = rig.withDescriptions();
            QVERIFY(info);
            QVERIFY(info->setRobotType(QStringLiteral("ZR5_A")));
            if (setup == NotRead) {
                // The load has to fail for the setup to mean anything, so a ZR5_Z that could be
                // read would stop the test here and not give a misleading result later.
                QVERIFY(!info->setRobotType(QStringLiteral("ZR5_Z")));
            }
            if (setup == ThreeJoints) {
                // The file must be in the workspace before setRobotType() looks for it. Naming one
                // joint file three times is enough, as only the number of joints matters to this
                // row.
                QVERIFY(writeAll(rig.workspace().file(QStringLiteral("zorv_description/config/ZR3.conf")),
                                 "[Joint]\njoint = [\"zr5_joint_small.conf\", \"zr5_joint_small.conf\", "
                                 "\"zr5_joint_small.conf\"]\n"));
                QVERIFY(info->setRobotType(QStringLiteral("ZR3")));
            }
            if (setup == ThreeCoefficients) {
                const QStringList gears{"GEAR_LEADER_DRIVE", "GEAR_LEADER_DRIVE", "GEAR_LEADER_DRIVE"};
                const QStringList motors{"MOTOR_ZORV", "MOTOR_ZORV", "MOTOR_ZORV"};
                // The call is made for what it leaves in the RobotInfo; the size check confirms
                // that three coefficients, and not six, were found.
                QCOMPARE(info->getTorqueCoe(gears, motors).size(), std::size_t(3));
            }
        }
        FrictionTestItem item(15);
        // Connected before the run, as a spy records only what is emitted after it was created.
        QSignalSpy spy(&item, &TestItemInterface::sigStatusChanged);
        checkRun(item, relmo, status, tip);
        auto* table = item.findChild<QTableWidget*>(QStringLiteral("tbw_friction"));
        QVERIFY(table);
        // The cell has an item even when nothing was read; its text is then empty.
        QCOMPARE(table->item(0, 0)->text(), cell);
        if (setup == NoDescription || setup == NotRead) {
            // Column 3 is joint 4, which these rows set to 300.
            QCOMPARE(table->item(0, 3)->text(), QStringLiteral("300")); // every joint shown, none judged
        }
        if (status == TestItemInterface::PassTest) {
            // 17 rows are joined by 16 separators. The row with 18 members goes through here as
            // well, so its extra member must not add a line.
            QCOMPARE(item.details().count(QStringLiteral(",\r\n")), 16);
            QVERIFY(item.details().startsWith(QLatin1String("Fc: {\"J1\": \"") + cell + QLatin1String("\", \"J2\": ")));
        } else {
            // When the run does not pass, the tip comes first in the details, on a line of its
            // own.
            QVERIFY(item.details().startsWith(QStringLiteral("Tips: ") + tip + QStringLiteral("\r\n")));
        }
        // A failing size check passes through Warning on its way to NG.
        if (setup == ThreeJoints) {
            QCOMPARE(spy.count(), 3);
            // Indices count from 0: the second argument of the second signal, the step before the
            // final NG.
            QCOMPARE(spy.at(1).at(1).value<TestItemInterface::TestStatus>(), TestItemInterface::Warning);
        }
    }

    // The details and the table of a pass, cell by cell.
    void passDetails()
    {
        ItemRig rig(140, onBlock4(140));
        params(joints())(rig.controller());
        auto relmo = rig.relmo();
        QVERIFY(relmo);
        RobotInfo* info = rig.withDescriptions();
        QVERIFY(info && info->setRobotType(QStringLiteral("ZR5_A")));
        FrictionTestItem item(15);
        QCOMPARE(runItem(item, relmo), TestItemInterface::PassTest);
        // Compares the complete text, where outcomes() looks only at its start and its number of
        // lines.
        QCOMPARE(item.details(), allAt100());
        auto* table = item.findChild<QTableWidget*>(QStringLiteral("tbw_friction"));
        // Last row and last column, pre_friction of joint 6, to show that the table is filled to
        // its end and rounds as the details do.
        QCOMPARE(table->item(16, 5)->text(), QStringLiteral("0.01235"));
        QCOMPARE(table->item(9, 2)->text(), QStringLiteral("1"));
        // The coefficients came from the controller's gear and motor types.
        QCOMPARE(rig.controller().customParameterReads("motor_type"), 1);
        QCOMPARE(rig.controller().customParameterReads("gear_type"), 1);
    }

    // Which controller software names the joint models itself; the others
    // take the description's joint names (so "joint_N25" from the
    // controller counts only where it is read).
    void modelNames_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("read");

        // alpha.119 is read and alpha.50 is not. That order holds for numbers but not for text,
        // where "50" sorts after "119", so the last part of a version must be compared as a
        // number.
        QTest::newRow("0.32.0-alpha.200") << 141 << "0.32.0-alpha.200" << true;
        QTest::newRow("0.32.0-alpha.119") << 142 << "0.32.0-alpha.119" << true;
        QTest::newRow("0.32.0-alpha.50") << 143 << "0.32.0-alpha.50" << false;
        QTest::newRow("0.32.0-alpha.1") << 144 << "0.32.0-alpha.1" << false;
        QTest::newRow("0.31.0-rc.30") << 145 << "0.31.0-rc.30" << true;
        // rc.27 and rc.26, like rc.21 and rc.20 of 0.29.5 below, are neighbours on either side of
        // a boundary; moving that boundary by one breaks one of the two rows.
        QTest::newRow("0.31.0-rc.27") << 146 << "0.31.0-rc.27" << true;
        QTest::newRow("0.31.0-rc.26") << 147 << "0.31.0-rc.26" << false;
        QTest::newRow("0.29.5-rc.21") << 148 << "0.29.5-rc.21" << true;
        QTest::newRow("0.29.5-rc.20") << 149 << "0.29.5-rc.20" << false;
        QTest::newRow("0.31.0-alpha.1") << 133 << "0.31.0-alpha.1" << false;
        // 0.30.9 is read although the later 0.31.0-alpha.1 is not, so one minimum version for all
        // cannot replace the rule per release line.
        QTest::newRow("0.30.9") << 134 << "0.30.9" << true;
        QTest::newRow("no version") << 135 << "" << false;
    }

    void modelNames()
    {
        QFETCH(int, n);
        QFETCH(QString, version);
        QFETCH(bool, read);

        ItemRig rig(n, onBlock4(n));
        setVersion(rig.controller(), version.toStdString());
        // Joint 4 at 300 makes the source of the name visible in the result: with "joint_N25_B"
        // from the controller 23.8 against 18 passes, with the description's name 14 against 18
        // fails.
        params(joints({{3, joint(300)}}), "M1,M1,M2,joint_N25_B,M3,M3")(rig.controller());
        auto relmo = rig.relmo();
        QVERIFY(relmo);
        RobotInfo* info = rig.withDescriptions();
        QVERIFY(info && info->setRobotType(QStringLiteral("ZR5_A")));
        const int before = rig.controller().customParameterReads("joints_model_type_str"); // the login's
        FrictionTestItem item(15);
        QCOMPARE(runItem(item, relmo), read ? TestItemInterface::PassTest : TestItemInterface::NG);
        // The login reads the same parameter, so only the difference tells whether the run itself
        // asked for it.
        QCOMPARE(rig.controller().customParameterReads("joints_model_type_str") - before, read ? 1 : 0);
    }

    void form()
    {
        // Must exist before the item is built, since the texts are translated during construction.
        // It shows each translated text as <context:text>.
        MarkedTranslations marked;
        FrictionTestItem item(15);
        item.show();
        // The sizes compared below are settled by the layout once the window is shown.
        QVERIFY(QTest::qWaitForWindowExposed(&item));
        // The title is looked up under the full class name and the labels under the short one. Qt
        // finds a translation by context and text together, so changing either context loses the
        // existing translations.
        QCOMPARE(item.title(), QStringLiteral("<kovo::tovex::FrictionTestItem:Friction>"));
        QCOMPARE(labelText(item, "lbl"), QStringLiteral("<FrictionTestItem:Tips:>"));
        QCOMPARE(labelText(item, "lbl_tbw_friction_top_left_"),
                 QStringLiteral("<kovo::tovex::FrictionTestItem:Friction>"));
        auto* table = item.findChild<QTableWidget*>(QStringLiteral("tbw_friction"));
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 17);
        QCOMPARE(table->columnCount(), 6);
        // 17 x 29 = 493, plus 35 makes 528. A change in the number of rows has to change the
        // height with it.
        QCOMPARE(table->height(), 17 * 29 + 35);
        QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("<FrictionTestItem:Joint 1>"));
        // Without marks, because the member names are not translated.
        QCOMPARE(table->verticalHeaderItem(16)->text(), QStringLiteral("pre_friction"));
        QCOMPARE(table->item(3, 3)->textAlignment(), int(Qt::AlignCenter));
        auto* corner = item.findChild<QLabel*>(QStringLiteral("lbl_tbw_friction_top_left_"));
        // The label fills the corner between the two headers, so its size follows theirs.
        QCOMPARE(corner->size(), QSize(table->verticalHeader()->width(), table->horizontalHeader()->height()));
        QVERIFY(!shown(item, "frm_tips"));
    }
};

// Supplies main() with an application object for the widgets. The .moc file has to be included
// below because the Q_OBJECT class is defined in this .cpp file and not in a header.
QTEST_MAIN(FrictionTestItemTest)
#include "friction_test_item_test.moc"
