// Exam item 11 against the fake controller: one row per serial answer pair,
// robot mode and kind of control box.

#include <QtTest>

#include "item_test_support.h"
#include "serial_number_test_item.h"

using fake_controller::ControllerOptions;
using fake_controller::RpcReply;
using kovo::tovex::RobotInfo;
using kovo::tovex::SerialNumberTestItem;
using kovo::tovex::TestItemInterface;
using namespace tovex_test;

namespace {

// Checks how SerialNumberTestItem judges the serial numbers of the robot and its control box,
// which have a tip, an info text and a details text each. The tests set the fake controller's
// answers and, where the kind of box matters, a robot description in the rig's workspace; then
// they run the item and compare its status, labels and frames. outcomes() covers the combinations,
// the two tests with a slow type read cover results that reach the form late, and the last two
// cover the joined texts and the errors that concern neither part alone.
const char* const kRobotSerial = "ZR5B0-2024-0001";
// Also the serial the fake controller gives when a test sets none: warningStandsInTheTexts()
// expects it without setting "get_cb_serial".
const char* const kBoxSerial = "CBS1-2024-0001";

// Box kinds of the rows.
enum Box
{
    NoDescription = 0, // no RobotInfo attached
    Cabinet = 1,       // the fixture robot: a control box of its own
    Integrated = 2,    // a robot description with the control box inside
    CabinetNoType = 3, // a control box of its own whose type cannot be read
    // As above, but with the box inside the robot: here the failed type read is no error, and the
    // info text lacks the type.
    IntegratedNoType = 4,
};

} // namespace

class SerialNumberTestItemTest : public QObject
{
    Q_OBJECT

private slots:
    void outcomes_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("robotSerial");
        QTest::addColumn<QString>("boxSerial");
        // Holds a Box value as int, which is why the rows cast it.
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("robotTips");
        QTest::addColumn<QString>("boxTips");
        QTest::addColumn<QString>("robotInfo");
        // Expected even where the box gets no tip: an integrated box shows its info without being
        // judged.
        QTest::addColumn<QString>("boxInfo");

        const int pass = TestItemInterface::PassTest;
        const int warn = TestItemInterface::Warning;
        const int ng = TestItemInterface::NG;
        const QString rs = kRobotSerial;
        const QString bs = kBoxSerial;
        // The info texts have the form type(serial), here "zr5_B0(ZR5B0-2024-0001)".
        const QString robot = QStringLiteral("zr5_B0(%1)").arg(rs);
        const QString box = QStringLiteral("cb_s1(%1)").arg(bs);
        // A fixed prefix, then the error as method, "-", code, ": " and message; code -32000 gives
        // the double hyphen.
        const QString typeError = QStringLiteral("Get control type error: rob1.RobotConfig.getControlBoxType--32000: no type");

        QTest::newRow("both written") << 100 << "Idle" << rs << bs << int(Cabinet) << pass << "" << "" << robot << box;
        QTest::newRow("running robot") << 101 << "Running" << rs << bs << int(NoDescription) << pass << "" << ""
                                       << robot << box;
        // With the power off an empty robot serial is no fault: the robot gets neither tip nor
        // info, and the box alone decides.
        QTest::newRow("robot off: not judged") << 102 << "PowerOff" << "" << bs << int(Cabinet) << pass << "" << ""
                                               << "" << box;
        // A warning for the robot does not end the item: the box is still read, and its good
        // result does not lift the status back to a pass.
        QTest::newRow("robot of an old type, then a good box")
            << 103 << "Idle" << "<no support>" << bs << int(Cabinet) << warn << "zr5_B0(Old type)" << "" << "" << box;
        // A missing robot serial does end it: the box info stays empty although the box has a good
        // serial.
        QTest::newRow("robot serial missing") << 104 << "Idle" << "" << bs << int(Cabinet) << ng
                                              << "Missing robot serial number" << "" << "" << "";
        // The robot's info stays when the box fails, and the box shows its type with empty
        // brackets.
        QTest::newRow("box serial missing") << 105 << "Idle" << rs << "" << int(Cabinet) << ng << ""
                                            << "Missing control box serial number" << robot << "cb_s1()";
        QTest::newRow("box of an old type") << 106 << "Idle" << rs << "<no support>" << int(Cabinet) << warn << ""
                                            << "cb_s1(Old type)" << robot << "cb_s1(<no support>)";
        // Both tips have to appear together; the second warning must not replace the first.
        QTest::newRow("both of an old type")
            << 107 << "Idle" << "<no support>" << "<no support>" << int(Cabinet) << warn << "zr5_B0(Old type)"
            << "cb_s1(Old type)" << "" << "cb_s1(<no support>)";
        // The same empty box serial that is NG for a box of its own passes for an integrated one.
        QTest::newRow("integrated box without serial") << 108 << "Idle" << rs << "" << int(Integrated) << pass << ""
                                                       << "" << robot << "cb_s1()";
        // The robot has a good serial here and still shows no info, so with the power off its
        // serial is left out of the result, not merely accepted.
        QTest::newRow("integrated box without serial, robot off")
            << 109 << "PowerOff" << rs << "" << int(Integrated) << pass << "" << "" << "" << "cb_s1()";
        QTest::newRow("integrated box of an old type") << 110 << "Idle" << rs << "<no support>" << int(Integrated)
                                                       << pass << "" << "" << robot << "cb_s1(<no support>)";
        // "<no support>" is matched by case. In capitals it counts as an ordinary serial and
        // appears in the info as it is.
        QTest::newRow("marker in capitals is a serial")
            << 111 << "Idle" << "<NO SUPPORT>" << bs << int(Cabinet) << pass << "" << "" << "zr5_B0(<NO SUPPORT>)"
            << box;
        // For a box of its own an unreadable type is NG, and the box info stays empty though its
        // serial is good.
        QTest::newRow("box type unreadable") << 112 << "Idle" << rs << bs << int(CabinetNoType) << ng << ""
                                             << typeError << robot << "";
        // The type part is empty, which leaves "(CBS1-2024-0001)".
        QTest::newRow("box type unreadable, integrated")
            << 113 << "Idle" << rs << bs << int(IntegratedNoType) << pass << "" << "" << robot << "(" + bs + ")";
        // The modes in which the robot is judged, and one between them in which it is not.
        QTest::newRow("powered on: judged") << 118 << "PowerOn" << "" << bs << int(Cabinet) << ng
                                            << "Missing robot serial number" << "" << "" << "";
        QTest::newRow("maintenance: judged") << 119 << "Maintaince" << "" << bs << int(Cabinet) << ng
                                             << "Missing robot serial number" << "" << "" << "";
        // The robot serial is as empty as in the two rows above; the mode alone turns the NG into
        // a pass.
        QTest::newRow("releasing brakes: not judged") << 120 << "BrakeReleasing" << "" << bs << int(Cabinet) << pass
                                                      << "" << "" << "" << box;
    }

    void outcomes()
    {
        QFETCH(int, n);
        QFETCH(QString, mode);
        QFETCH(QString, robotSerial);
        QFETCH(QString, boxSerial);
        QFETCH(int, box);
        QFETCH(int, status);
        QFETCH(QString, robotTips);
        QFETCH(QString, boxTips);
        QFETCH(QString, robotInfo);
        QFETCH(QString, boxInfo);

        ItemRig rig(n, [&mode](ControllerOptions& o) { o.initialMode = mode.toStdString(); });
        rig.controller().setCustomParameter("get_robot_serial", robotSerial.toStdString());
        rig.controller().setCustomParameter("get_cb_serial", boxSerial.toStdString());
        auto relmo = rig.relmo();
        QVERIFY(relmo);
        // Replaces the controller's normal answer to the type read with an error, before the item
        // runs.
        if (box == CabinetNoType || box == IntegratedNoType) {
            rig.controller().rpc().on("rob1.RobotConfig.getControlBoxType", RpcReply::withError(-32000, "no type"));
        }
        // Without a RobotInfo the item has no description to tell it whether the box is
        // integrated.
        if (box != NoDescription) {
            RobotInfo* info = rig.withDescriptions();
            QVERIFY(info);
            // Written for the rows with a box of its own too. What tells the kinds apart is the
            // robot type chosen below: ZR5_I has this entry, ZR5_A is the plain robot.
            QVERIFY(writeAll(rig.workspace().file(QStringLiteral("zorv_description/config/ZR5_I.conf")),
                             "[ControlBox]\nintegrated = true\n"));
            const bool integrated = box == Integrated || box == IntegratedNoType;
            QVERIFY(info->setRobotType(integrated ? QStringLiteral("ZR5_I") : QStringLiteral("ZR5_A")));
        }

        SerialNumberTestItem item(11);
        QCOMPARE(int(runItem(item, relmo)), status);
        QCOMPARE(labelText(item, "lbl_robot_tips"), robotTips);
        // A frame is visible exactly when its label has text, so an old tip or an empty frame
        // would show up here.
        QCOMPARE(shown(item, "frm_robot_tips"), !robotTips.isEmpty());
        QCOMPARE(labelText(item, "lbl_control_tips"), boxTips);
        QCOMPARE(shown(item, "frm_control_tips"), !boxTips.isEmpty());
        QCOMPARE(item.getRobotInfo(), robotInfo);
        QCOMPARE(labelText(item, "lbl_robot_info"), robotInfo);
        QCOMPARE(shown(item, "frm_robot_info"), !robotInfo.isEmpty());
        QCOMPARE(item.getControlBoxInfo(), boxInfo);
        QCOMPARE(labelText(item, "lbl_control_info"), boxInfo);
        // The general tips are for errors that concern neither serial, such as a missing login, so
        // they stay hidden in these rows.
        QVERIFY(!shown(item, "frm_tips"));
    }

    // Robot and control box give a verdict each; the control box's comes
    // after the form has shown the robot's (its type read is slow), with the
    // same status: the form shows it all the same.
    void secondVerdictOfTheSameStatus_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("robotSerial");
        QTest::addColumn<QString>("boxSerial");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("boxTips");
        QTest::newRow("both pass") << 116 << kRobotSerial << kBoxSerial << int(TestItemInterface::PassTest) << "";
        QTest::newRow("both old") << 117 << "<no support>" << "<no support>" << int(TestItemInterface::Warning)
                                  << "cb_s1(Old type)";
    }

    // No RobotInfo is attached, and the box is then judged like one of its own: "both old" expects
    // a tip for it. A form that refreshed itself on a change of status alone would miss the second
    // result here, since robot and box end with the same one.
    void secondVerdictOfTheSameStatus()
    {
        QFETCH(int, n);
        QFETCH(QString, robotSerial);
        QFETCH(QString, boxSerial);
        QFETCH(int, status);
        QFETCH(QString, boxTips);
        ItemRig rig(n);
        auto relmo = rig.relmo();
        QVERIFY(relmo);
        rig.controller().setCustomParameter("get_robot_serial", robotSerial.toStdString());
        rig.controller().setCustomParameter("get_cb_serial", boxSerial.toStdString());
        RpcReply slowType = RpcReply::withResult("cb_s1");
        // Long enough for the form to show the robot's result first, and well below the 2000 ms of
        // kRpcTimeoutMs. A delay beyond the request time-out would turn the type read into an
        // error and test something else.
        slowType.delay = std::chrono::milliseconds(60);
        rig.controller().rpc().on("rob1.RobotConfig.getControlBoxType", slowType);
        SerialNumberTestItem item(11);
        QCOMPARE(int(runItem(item, relmo)), status);
        QCOMPARE(labelText(item, "lbl_control_tips"), boxTips);
        QCOMPARE(shown(item, "frm_control_tips"), !boxTips.isEmpty());
        // With both old this is "cb_s1(<no support>)": the marker is shown in place of the serial.
        QCOMPARE(labelText(item, "lbl_control_info"), QStringLiteral("cb_s1(%1)").arg(boxSerial));
        QVERIFY(shown(item, "frm_control_info"));
    }

    // An integrated control box gives no verdict of its own: its details
    // come after the form has shown the robot's verdict (its type read is
    // slow), and the form shows them all the same.
    void integratedBoxAfterTheRobotsVerdict_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("boxSerial");
        QTest::newRow("old type") << 118 << "<no support>";
        QTest::newRow("no serial") << 119 << "";
    }

    // The robot's good serial gives the one verdict. The description has to be set up before the
    // item runs, or the box would be judged as one of its own and "<no support>" would give a
    // warning.
    void integratedBoxAfterTheRobotsVerdict()
    {
        QFETCH(int, n);
        QFETCH(QString, boxSerial);
        ItemRig rig(n);
        auto relmo = rig.relmo();
        QVERIFY(relmo);
        rig.controller().setCustomParameter("get_robot_serial", kRobotSerial);
        rig.controller().setCustomParameter("get_cb_serial", boxSerial.toStdString());
        RpcReply slowType = RpcReply::withResult("cb_s1");
        slowType.delay = std::chrono::milliseconds(60);
        rig.controller().rpc().on("rob1.RobotConfig.getControlBoxType", slowType);
        RobotInfo* info = rig.withDescriptions();
        QVERIFY(info);
        QVERIFY(writeAll(rig.workspace().file(QStringLiteral("zorv_description/config/ZR5_I.conf")),
                         "[ControlBox]\nintegrated = true\n"));
        QVERIFY(info->setRobotType(QStringLiteral("ZR5_I")));
        SerialNumberTestItem item(11);
        QCOMPARE(runItem(item, relmo), TestItemInterface::PassTest);
        // Without a serial this is "cb_s1()", which is not empty, so the frame is expected to
        // show.
        QCOMPARE(labelText(item, "lbl_control_info"), QStringLiteral("cb_s1(%1)").arg(boxSerial));
        QVERIFY(shown(item, "frm_control_info"));
        // An integrated box of an old type gets no tip, unlike one of its own.
        QVERIFY(!shown(item, "frm_control_tips"));
    }

    // An old robot with a good control box: its warning stands, and the
    // details and report texts carry its tip.
    void warningStandsInTheTexts()
    {
        ItemRig rig(114);
        rig.controller().setCustomParameter("get_robot_serial", "<no support>");
        SerialNumberTestItem item(11);
        QCOMPARE(runItem(item, rig.relmo()), TestItemInterface::Warning);
        // The tips come first, then a line break and the two infos. The old robot has no info, so
        // nothing stands between "Robot: " and the comma.
        QCOMPARE(item.details(), QStringLiteral("Robot tips: zr5_B0(Old type)\r\nRobot: , Controlbox: cb_s1(%1)")
                                     .arg(QLatin1String(kBoxSerial)));
        QCOMPARE(item.getRobotDetails(), QStringLiteral("Robot tips: zr5_B0(Old type)\r\nRobot: "));
        // The robot's tip must not leak into the control box's part.
        QCOMPARE(item.getControlBoxDetails(), QStringLiteral("Controlbox: cb_s1(%1)").arg(QLatin1String(kBoxSerial)));
    }

    // Runs one item three times, with NG, a warning and NG again, so it also shows that a new run
    // replaces the general tip of the one before.
    void generalTips()
    {
        ItemRig rig(115);
        SerialNumberTestItem item(11);
        QCOMPARE(labelText(item, "lbl_title"), QStringLiteral("11. The correct serial number has been written"));
        QCOMPARE(runItem(item, std::make_shared<kovo::zorv_sdk::Relmo>()), TestItemInterface::NG);
        QCOMPARE(labelText(item, "lbl_tips"), QStringLiteral("Robot not login."));
        QCOMPARE(item.details(), QStringLiteral("Tips: Robot not login.\r\nRobot: , Controlbox: "));

        // The old protocol: a warning whatever the serials are.
        rig.controller().setCustomParameter("hardware_interface_version", "LEGACY");
        // Judged on its own, an empty robot serial would be NG. The warning below shows that the
        // protocol is looked at first.
        rig.controller().setCustomParameter("get_robot_serial", "");
        QCOMPARE(runItem(item, rig.relmo()), TestItemInterface::Warning);
        const QString legacy = QStringLiteral(
            "The old protocol robotic arm obtaining the serial numbers are not supported.\r\n"
            "Old protocol robot cannot be shipped without a prototype customization application!");
        QCOMPARE(labelText(item, "lbl_tips"), legacy);
        QCOMPARE(item.getRobotDetails(), QStringLiteral("Tips: ") + legacy + QStringLiteral("\r\nRobot: "));
        // With the old protocol the item stops before asking for the serials.
        QCOMPARE(rig.controller().customParameterReads("get_robot_serial"), 0);

        // Back to the new protocol, or the run would end at the warning again and never reach the
        // refused read.
        rig.controller().setCustomParameter("hardware_interface_version", "ROBOT_DRIVER");
        rig.controller().setCustomParameterReply("get_cb_serial", RpcReply::withError(-32000, "no serials"));
        QCOMPARE(runItem(item, rig.relmo()), TestItemInterface::NG);
        QCOMPARE(labelText(item, "lbl_tips"),
                 QStringLiteral("rob1.RobotConfig.getHardwareCustomParameters--32000: no serials"));
        // The robot serial is still empty from the run before, yet there is no tip about it: a
        // failed read of the box serial ends the item before the robot is judged.
        QVERIFY(!shown(item, "frm_robot_tips"));
    }
};

QTEST_MAIN(SerialNumberTestItemTest)
#include "serial_number_test_item_test.moc"
