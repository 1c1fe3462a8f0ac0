// Exam item 13 against the fake controller: type names and coefficients
// against the description fixtures, one row per branch and boundary; the
// table's cell states are written u(nknown), s(uccess), w(arning), f(ault),
// six per row (motor, gear, coefficient).

#include <QLabel>
#include <QTableWidget>
#include <QtTest>


#include "gear_motor_test_item.h"
#include "item_test_support.h"

using fake_controller::Controller;
using fake_controller::RpcReply;
using kovo::tovex::GearMotorTestItem;
using kovo::tovex::RobotInfo;
using kovo::tovex::TestItemInterface;
using namespace tovex_test;

namespace {

// The description a row runs against.
enum Description
{
    // Rows carry these as int, and outcomes() maps them to a robot type. None has to stay distinct
    // from the rest, as it is the one value that skips attaching a RobotInfo.
    None = 0,     // no RobotInfo attached
    Fixture = 1,  // ZR5_A: 0.12, 0.12, 0.09, 0.06, 0.06, 0.06 for GEAR_LEADER_DRIVE and MOTOR_ZORV
    Bounds = 2,   // GM_T: 10, 0.5, 0.5, 1, 1, 1
    FiveJoints = 3,
    NaNBound = 4, // GM_N: 10, 0.5, nan, 1, 1, 1
    NotRead = 5,  // ZR5_A loaded, then a load that failed: nothing read for this robot
};

QByteArray joint(double constant)
{
    // number() writes 10.0 as "10" and 0.5 as "0.5". The gear and motor numbers are the same in
    // every file written here, so the files differ only in the constant.
    return "[[FrictionParamLimits]]\ngear_type = 100\nmotor_type = 200\ntorque_constant = " +
           QByteArray::number(constant) + "\n";
}

// Builds three robots from one list of joint files. It returns false at the first write that
// fails, so the caller can stop before a missing file looks like a result of the item.
bool writeBounds(const TempWorkspace& ws)
{
    const double constants[] = {10.0, 0.5, 0.5, 1.0, 1.0, 1.0};
    QByteArray list;
    for (int i = 0; i < 6; ++i) {
        const QByteArray name = "gm_j" + QByteArray::number(i + 1) + ".conf";
        if (!writeAll(ws.file(QStringLiteral("zorv_description/config/") + QString::fromUtf8(name)), joint(constants[i]))) {
            return false;
        }
        // Collects the quoted names with commas between them, ready to be placed inside the
        // brackets of a joint list.
        list += (i ? ", \"" : "\"") + name + "\"";
    }
    QByteArray withNaN = list;
    // Works on a copy, because GM_T and GM_5 still need the list with the third joint unchanged.
    withNaN.replace("gm_j3.conf", "gm_nan.conf");
    return writeAll(ws.file(QStringLiteral("zorv_description/config/GM_T.conf")), "[Joint]\njoint = [" + list + "]\n") &&
           writeAll(ws.file(QStringLiteral("zorv_description/config/GM_5.conf")),
                    "[Joint]\njoint = [" + list.left(list.lastIndexOf(',')) + "]\n") &&
           writeAll(ws.file(QStringLiteral("zorv_description/config/gm_nan.conf")),
                    "[[FrictionParamLimits]]\ngear_type = 100\nmotor_type = 200\ntorque_constant = nan\n") &&
           writeAll(ws.file(QStringLiteral("zorv_description/config/GM_N.conf")), "[Joint]\njoint = [" + withNaN + "]\n");
}

QString cellStates(QWidget& item)
{
    auto* table = item.findChild<QTableWidget*>(QStringLiteral("tbw_joint_info"));
    QString states;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 6; ++column) {
            auto* label = table->cellWidget(row, column)->findChild<QLabel*>(QStringLiteral("lbl_info"));
            // The first letter is enough, as the four states start with different ones. A label
            // without the property adds nothing, so the string comes out short and the comparison
            // fails.
            states += label->property("qproperty").toString().left(1);
        }
        // A blank between rows only, which gives 20 characters: three groups of six and two
        // blanks.
        states += row < 2 ? QStringLiteral(" ") : QString();
    }
    return states;
}

QString cellText(QWidget& item, int row, int column)
{
    auto* table = item.findChild<QTableWidget*>(QStringLiteral("tbw_joint_info"));
    // Takes a label in the cell by type alone, without the name that cellStates() uses.
    return table->cellWidget(row, column)->findChild<QLabel*>()->text();
}

// The type lists as the details print them when the controller gives its default answers, used for
// the passing run in detailsAndCells().
const QString kMotors = QStringLiteral("{\"J1\": \"MOTOR_ZORV\", \"J2\": \"MOTOR_ZORV\", \"J3\": \"MOTOR_ZORV\", "
                                       "\"J4\": \"MOTOR_ZORV\", \"J5\": \"MOTOR_ZORV\", \"J6\": \"MOTOR_ZORV\"}");
const QString kGears = QStringLiteral(
    "{\"J1\": \"GEAR_LEADER_DRIVE\", \"J2\": \"GEAR_LEADER_DRIVE\", \"J3\": \"GEAR_LEADER_DRIVE\", "
    "\"J4\": \"GEAR_LEADER_DRIVE\", \"J5\": \"GEAR_LEADER_DRIVE\", \"J6\": \"GEAR_LEADER_DRIVE\"}");

} // namespace

class GearMotorTestItemTest : public QObject
{
    Q_OBJECT

private:
    // Kept out of the private slots, because Qt Test would otherwise run it as a test of its own.
    static void addColumns()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("description");
        QTest::addColumn<TuneController>("answers");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("cells");
    }

    static TuneController constants(const char* text)
    {
        // Keeps only the pointer, so the text must outlive the data row, as a string literal does.
        return [text](Controller& c) { c.setCustomParameter("joints_constant", text); };
    }

private slots:
    void outcomes_data()
    {
        addColumns();
        const int pass = TestItemInterface::PassTest;
        const int warn = TestItemInterface::Warning;
        const int ng = TestItemInterface::NG;
        // Changes nothing, for rows that want the controller's default answers.
        const TuneController model = [](Controller&) {};
        // Ends without a line break. Rows that end in NG append "\\r\\n" themselves, while the
        // Warning rows use it as it is.
        const QString bounds = QStringLiteral("The torque coefficients in the configuration file are {10,0.5,0.5,1,1,1}");
        const QString differ =
            QStringLiteral("The torque coefficients for joints %1 are different from those in the robot configuration file.");
        // Only %1 is a marker here: the "%" after 20 is not followed by a digit, so arg() leaves
        // it alone.
        const QString error = QStringLiteral("The torque coefficient error of joint %1 is more than 20%.");
        const QString noCheck = QStringLiteral(
            "The torque coefficients cannot be checked: the robot description gives none for these joints.");
        const QString notRead =
            QStringLiteral("The torque coefficients cannot be checked: the robot description was not read.");

        // Type names, against the fixture robot.
        QTest::newRow("all written") << 160 << int(Fixture) << model << pass << "" << "ssssss ssssss ssssss";
        QTest::newRow("old protocol")
            << 161 << int(Fixture)
            << TuneController([](Controller& c) { c.setCustomParameter("hardware_interface_version", "LEGACY"); })
            << warn << "The old protocol robotic arm cannot read the gear/motor parameters" << "uuuuuu uuuuuu uuuuuu";
        // One missing type has two effects. The motor row becomes a warning, and without a motor
        // the description yields 0 for each joint, so the controller's coefficients are compared
        // with 0 and all six are faults.
        QTest::newRow("no motor types")
            << 162 << int(Fixture) << TuneController([](Controller& c) { c.setCustomParameter("motor_type", ""); })
            << ng
            << "No motor related information obtained\r\n" + error.arg("1,2,3,4,5,6") +
                   "The torque coefficients in the configuration file are {0,0,0,0,0,0}\r\n"
            << "wwwwww ssssss ffffff";
        // The "joint_" prefix is accepted, as joints 4 to 6 pass with it. For joints 1 to 3 the
        // bound falls to 0, so the fault sits in the coefficient row while the gear row itself
        // only warns.
        QTest::newRow("three undefined gears")
            << 163 << int(Fixture)
            << TuneController([](Controller& c) {
                   c.setCustomParameter("gear_type", "joint_GEAR_UNDEFINED,joint_GEAR_UNDEFINED,joint_GEAR_UNDEFINED,"
                                                     "joint_GEAR_LEADER_DRIVE,joint_GEAR_LEADER_DRIVE,"
                                                     "joint_GEAR_LEADER_DRIVE");
               })
            << ng
            << "Gear Undefined." + error.arg("1,2,3") +
                   "The torque coefficients in the configuration file are {0,0,0,0.06,0.06,0.06}\r\n"
            << "ssssss wwwsss fffsss";
        // The same effect limited to one joint: the bound of joint 3 is 0, and the others keep
        // 0.12 and 0.06.
        QTest::newRow("undefined motor")
            << 164 << int(Fixture)
            << TuneController([](Controller& c) {
                   c.setCustomParameter("motor_type", "MOTOR_ZORV,MOTOR_ZORV,MOTOR_UNDEFINED,MOTOR_ZORV,MOTOR_ZORV,MOTOR_ZORV");
               })
            << ng
            << "Motor Undefined." + error.arg("3") +
                   "The torque coefficients in the configuration file are {0.12,0.12,0,0.06,0.06,0.06}\r\n"
            << "sswsss ssssss ssfsss";
        // The prefix goes but the blank after the comma stays, so the second name is " MOTOR_ZORV"
        // and unknown; this explains the two blanks in the tip. Two names fill two cells and leave
        // four unknown. The adjacent literals join to "swuuuu ssssss uuuuuu".
        QTest::newRow("names after a comma and a blank, no description")
            << 165 << int(None)
            << TuneController([](Controller& c) { c.setCustomParameter("motor_type", "joint_MOTOR_ZORV, joint_MOTOR_ZORV"); })
            << warn << "Unknown motor type:  MOTOR_ZORV\r\n" + notRead << "sw" "uuuu ssssss uuuuuu";
        // The type names can be judged without a description, so two rows succeed; the
        // coefficients stay unknown and are not counted as faults.
        QTest::newRow("no description attached") << 166 << int(None) << model << warn << notRead << "ssssss ssssss uuuuuu";
        QTest::newRow("description not read") << 185 << int(NotRead) << model << warn << notRead
                                              << "ssssss ssssss uuuuuu";
        // Five bounds for six joints leave the whole coefficient row unjudged, not just the sixth
        // cell.
        QTest::newRow("description of five joints") << 167 << int(FiveJoints) << model << warn << noCheck
                                                    << "ssssss ssssss uuuuuu";
        // Motors are read before gears, so the motor remark and its two cells remain when the gear
        // read fails. The error text follows the remark without a separator.
        QTest::newRow("gear read fails")
            << 168 << int(Fixture)
            << TuneController([](Controller& c) {
                   c.setCustomParameter("motor_type", "MOTOR_UNDEFINED,MOTOR_ZORV");
                   c.setCustomParameterReply("gear_type", RpcReply::withError(-32000, "no gears"));
               })
            << ng
            << "Motor Undefined.Get hardware custom parameters failed: "
               "rob1.RobotConfig.getHardwareCustomParameters--32000: no gears"
            << "wsuuuu uuuuuu uuuuuu";
        // The protocol is asked for first, so a failure there leaves all the cells unknown.
        QTest::newRow("protocol read fails")
            << 169 << int(Fixture)
            << TuneController([](Controller& c) {
                   c.setCustomParameterReply("hardware_interface_version", RpcReply::withError(-32000, "no protocol"));
               })
            << ng << "rob1.RobotConfig.getHardwareCustomParameters--32000: no protocol" << "uuuuuu uuuuuu uuuuuu";

        // Coefficients against GM_T: 10, 0.5, 0.5, 1, 1, 1.
        QTest::newRow("coefficients as described") << 170 << int(Bounds) << constants("10,0.5,0.5,1,1,1") << pass
                                                   << "" << "ssssss ssssss ssssss";
        // |12.0 - 10| = 2 is exactly 20 % of 10 and still a difference, not an error; 12.01 in the
        // next row is 2.01 off and becomes one.
        QTest::newRow("10: 12.0 is exactly 20 % off")
            << 171 << int(Bounds) << constants("12.0,0.5,0.5,1,1,1") << warn << differ.arg("1") + bounds
            << "ssssss ssssss wsssss";
        QTest::newRow("10: 12.01") << 172 << int(Bounds) << constants("12.01,0.5,0.5,1,1,1") << ng
                                   << error.arg("1") + bounds + "\r\n" << "ssssss ssssss fsssss";
        // 0.04 off is 8 % and passes, so small differences are tolerated. The blanks around the
        // number do no harm, unlike those in the type names.
        QTest::newRow("0.5: 0.54") << 173 << int(Bounds) << constants("10, 0.54 ,0.5,1,1,1") << pass << ""
                                   << "ssssss ssssss ssssss";
        // 0.06 off, or 12 %: past the tolerance but within 20 %.
        QTest::newRow("0.5: 0.56") << 174 << int(Bounds) << constants("10,0.56,0.5,1,1,1") << warn
                                   << differ.arg("2") + bounds << "ssssss ssssss swssss";
        // 0.11 off, or 22 %, so past the 20 % limit.
        QTest::newRow("0.5: 0.61") << 175 << int(Bounds) << constants("10,0.61,0.5,1,1,1") << ng
                                   << error.arg("2") + bounds + "\r\n" << "ssssss ssssss sfssss";
        // 10.06 is also 0.06 off, only 0.6 % of 10, and still a difference: the lower limit is
        // absolute and the upper one relative. Joints 2 and 3 are 22 % and 40 % off. A joint is
        // listed under errors or under differences, not both, and errors come first.
        QTest::newRow("errors and a difference")
            << 176 << int(Bounds) << constants("10.06,0.61,0.7,1,1,1") << ng
            << error.arg("2,3") + differ.arg("1") + bounds + "\r\n" << "ssssss ssssss wffsss";
        // 0 against 0.5 is 100 % off, so unreadable text ends as an error and not as a skipped
        // joint.
        QTest::newRow("not a number reads 0") << 177 << int(Bounds) << constants("10,0.5,abc,1,1,1") << ng
                                              << error.arg("3") + bounds + "\r\n" << "ssssss ssssss ssfsss";
        // A NaN never passes: read from the controller it is not a number
        // (0), given by the description every comparison with it fails.
        QTest::newRow("nan reads 0") << 181 << int(Bounds) << constants("10,0.5,nan,1,1,1") << ng
                                     << error.arg("3") + bounds + "\r\n" << "ssssss ssssss ssfsss";
        // A fault whether it counts as 0 or as infinity, since both are more than 20 % from 0.5.
        QTest::newRow("inf") << 182 << int(Bounds) << constants("10,0.5,inf,1,1,1") << ng
                             << error.arg("3") + bounds + "\r\n" << "ssssss ssssss ssfsss";
        // The controller's 0.5 is an ordinary value here. The bound is NaN, so the check must
        // treat a failed comparison as a fault; testing only for "more than 20 % off" would let
        // the joint pass.
        QTest::newRow("description says nan")
            << 183 << int(NaNBound) << constants("10,0.5,0.5,1,1,1") << ng
            << error.arg("3") + "The torque coefficients in the configuration file are {10,0.5,nan,1,1,1}\r\n"
            << "ssssss ssssss ssfsss";
        QTest::newRow("a seventh value is not judged") << 178 << int(Bounds) << constants("10,0.5,0.5,1,1,1,99") << pass
                                                       << "" << "ssssss ssssss ssssss";
        // An empty answer is a Warning about the version, unlike an empty motor_type, which ends
        // in NG. The type rows are judged as usual.
        QTest::newRow("unsupported (empty)")
            << 179 << int(Bounds) << constants("") << warn
            << "The KOVO version does not support this test item. The minimum supported versions are "
               "0.31.0-alpha.100 and 0.29.2-beta.10."
            << "ssssss ssssss uuuuuu";
    }

    void outcomes()
    {
        QFETCH(int, n);
        QFETCH(int, description);
        QFETCH(TuneController, answers);
        QFETCH(int, status);
        QFETCH(QString, tip);
        QFETCH(QString, cells);

        ItemRig rig(n);
        // Made before the row's answers are set, so the failures and odd values below meet the
        // item's run and not the setup of the relmo.
        auto relmo = rig.relmo();
        QVERIFY(relmo);
        if (description != None) {
            RobotInfo* info = rig.withDescriptions();
            QVERIFY(info);
            // Written for each row that has a description, whichever robot it loads, and before
            // setRobotType() looks for the files.
            QVERIFY(writeBounds(rig.workspace()));
            // FiveJoints and NotRead both end at GM_5. For NotRead the failing load below follows,
            // and its tip differs from the five-joint one, so the row shows that the five joints
            // loaded first no longer count.
            const QString type = description == Fixture    ? QStringLiteral("ZR5_A")
                                 : description == Bounds   ? QStringLiteral("GM_T")
                                 : description == NaNBound ? QStringLiteral("GM_N")
                                                           : QStringLiteral("GM_5");
            QVERIFY(info->setRobotType(type));
            if (description == NotRead) {
                QVERIFY(!info->setRobotType(QStringLiteral("ZR5_Z")));
            }
        }
        answers(rig.controller());

        GearMotorTestItem item(13);
        checkRun(item, relmo, status, tip);
        // Checked besides the tip, because the cells show which joint and which kind of value led
        // to the status.
        QCOMPARE(cellStates(item), cells);
    }

    // "nan" from the controller is not a number: it reads, shows and is
    // reported as 0.
    void nanReadsAsZero()
    {
        ItemRig rig(184);
        RobotInfo* info = rig.withDescriptions();
        QVERIFY(info && info->setRobotType(QStringLiteral("ZR5_A")));
        // The other values equal the ZR5_A bounds, so the NG comes from joint 3 alone: 0 against
        // 0.09.
        rig.controller().setCustomParameter("joints_constant", "0.12,0.12,nan,0.06,0.06,0.06");
        GearMotorTestItem item(13);
        QCOMPARE(runItem(item, rig.relmo()), TestItemInterface::NG);
        QCOMPARE(cellText(item, 2, 2), QStringLiteral("0"));
        // The coefficient list closes the details, so comparing the end avoids repeating the tip
        // and the type lists.
        QVERIFY(item.details().endsWith(QStringLiteral(
            "Torque Coe: {\"J1\": \"0.12\", \"J2\": \"0.12\", \"J3\": \"0\", \"J4\": \"0.06\", \"J5\": \"0.06\", "
            "\"J6\": \"0.06\"}")));
    }

    void detailsAndCells()
    {
        ItemRig rig(180);
        RobotInfo* info = rig.withDescriptions();
        QVERIFY(info && info->setRobotType(QStringLiteral("ZR5_A")));
        GearMotorTestItem item(13);
        QCOMPARE(labelText(item, "lbl_title"),
                 QStringLiteral("13. Gear and motor have been written and comply with specifications"));
        // The state before any run: nothing judged, "--" in the type rows and no text in the
        // coefficient row.
        QCOMPARE(cellStates(item), QStringLiteral("uuuuuu uuuuuu uuuuuu"));
        QCOMPARE(cellText(item, 0, 0), QStringLiteral("--"));
        QCOMPARE(cellText(item, 2, 0), QString());

        QCOMPARE(runItem(item, rig.relmo()), TestItemInterface::PassTest);
        const QString coefficients = QStringLiteral(
            "{\"J1\": \"0.12\", \"J2\": \"0.12\", \"J3\": \"0.09\", \"J4\": \"0.06\", \"J5\": \"0.06\", \"J6\": \"0.06\"}");
        QCOMPARE(item.details(), QStringLiteral("Motor: ") + kMotors + QStringLiteral(",\r\nGear: ") + kGears +
                                     QStringLiteral(",\r\nTorque Coe: ") + coefficients);
        QCOMPARE(cellText(item, 0, 5), QStringLiteral("MOTOR_ZORV"));
        QCOMPARE(cellText(item, 1, 0), QStringLiteral("GEAR_LEADER_DRIVE"));
        QCOMPARE(cellText(item, 2, 2), QStringLiteral("0.09"));

        // The old protocol: the type rows go back to "--", the coefficient
        // row keeps what it showed; the details list nothing.
        rig.controller().setCustomParameter("hardware_interface_version", "LEGACY");
        // The same item runs a second time, so this also shows what a run clears and what it
        // leaves from the one before.
        QCOMPARE(runItem(item, rig.relmo()), TestItemInterface::Warning);
        QCOMPARE(cellText(item, 0, 0), QStringLiteral("--"));
        QCOMPARE(cellText(item, 2, 2), QStringLiteral("0.09"));
        QCOMPARE(item.details(), QStringLiteral("Tips: The old protocol robotic arm cannot read the gear/motor "
                                                "parameters\r\nMotor: {},\r\nGear: {},\r\nTorque Coe: {}"));
        // Still 1 after two runs: the second ended at the protocol check, before it asked for the
        // types.
        QCOMPARE(rig.controller().customParameterReads("motor_type"), 1);
    }
};

// Supplies main() with an application object for the widgets; the .moc file below is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(GearMotorTestItemTest)
#include "gear_motor_test_item_test.moc"
