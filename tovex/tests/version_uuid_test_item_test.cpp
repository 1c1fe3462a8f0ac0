// Exam item 12 against the fake controller: the outcomes, the boot row by
// controller version and boot answer, the control-box table's extras, the
// long ids and what a failed run leaves of an earlier one.

#include <QTableWidget>
#include <QtTest>

#include <functional>

#include "item_test_support.h"
#include "version_uuid_test_item.h"

using fake_controller::Controller;
using fake_controller::RpcReply;
using kovo::tovex::RobotInfo;
using kovo::tovex::TestItemInterface;
using kovo::tovex::VersionUUIDTestItem;
using namespace tovex_test;

namespace {

using TuneController = std::function<void(Controller&)>;

// Tests replace the answer to this call to choose the controller version, or to make the call
// fail.
const char* const kFullVersion = "SystemInfo.getControlSoftwareFullVersion";

// Looks a table up by its object name in the form. The result is null if there is none, and the
// callers use it unchecked, so the names must match the form.
QTableWidget* table(QWidget& item, const char* name)
{
    return item.findChild<QTableWidget*>(QLatin1String(name));
}

QString cell(QWidget& item, const char* name, int row, int column)
{
    QTableWidgetItem* i = table(item, name)->item(row, column);
    return i ? i->text() : QStringLiteral("<none>");
}

// All three lists get seven entries, so they still agree with each other. With the tool and the
// pedestal added each has nine, and it is the required size of 8 that is missed.
void sevenJoints(Controller& c)
{
    c.rpc().on("rob1.RobotState.getJointFirmwareVersions", RpcReply::withResult({1, 2, 3, 4, 5, 6, 7}));
    c.rpc().on("rob1.RobotState.getJointHardwareVersions", RpcReply::withResult({1, 2, 3, 4, 5, 6, 7}));
    c.rpc().on("rob1.RobotState.getJointUniqueIds", RpcReply::withResult({"a", "b", "c", "d", "e", "f", "g"}));
}

// What the model's robot gives with the boot row shown.
const QString kRobotMap = QStringLiteral(
    "{\r\n"
    "\"firmware\": {v0.0.201, v0.0.202, v0.0.203, v0.0.204, v0.0.205, v0.0.206, v0.0.105, v0.0.107},\r\n"
    "\"hardware\": {v0.0.301, v0.0.302, v0.0.303, v0.0.304, v0.0.305, v0.0.306, v0.0.106, v0.0.108},\r\n"
    "\"uuid\": {J1, J2, J3, J4, J5, J6, TL-0001, PD-0001},\r\n"
    "\"boot\": {v1.2.3, v1.2.3, v1.2.3, v1.2.3, v1.2.3, v1.2.3, v1.2.4, v1.2.5}\r\n"
    "}");
// The first value in each line belongs to the master board and the second to the slave board, the
// same order as the columns of the control-box table.
const QString kBoxMap = QStringLiteral(
    "{\r\n"
    "\"firmware\": {v0.0.101, v0.0.103},\r\n"
    "\"hardware\": {v0.0.102, v0.0.104},\r\n"
    "\"uuid\": {MB-0001, SB-0001},\r\n"
    "\"boot\": {v1.3.0, v1.3.1}\r\n"
    "}");
// The form a map takes when it has no rows: before a read has completed, and again after a failed
// run.
const QString kEmptyMap = QStringLiteral("{\r\n\r\n}");

} // namespace

// Lets QTest carry the std::function in a data column. It has to stand at global scope, before the
// test class uses the type.
Q_DECLARE_METATYPE(TuneController)

class VersionUUIDTestItemTest : public QObject
{
    Q_OBJECT

private slots:
    void outcomes_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<TuneController>("answers");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("logged"); // a log line that ends so

        const int pass = TestItemInterface::PassTest;
        const int ng = TestItemInterface::NG;
        const QString failed = QStringLiteral("Get hardware custom parameters failed: ");

        // The first number goes to ItemRig, and none is used twice in this file: the rows here
        // take 130 to 136, passDetails 137, bootRow 138 to 151 and the later tests 152 to 158.
        QTest::newRow("complete") << 130 << TuneController([](Controller&) {}) << pass << "" << "";
        QTest::newRow("seven joints") << 131 << TuneController(sevenJoints) << ng
                                      << "Incorrect joint information obtained." << ", need size =8";
        QTest::newRow("joint lists of different lengths")
            << 132
            << TuneController([](Controller& c) {
                   // Five ids plus those of the tool and the pedestal make 7, while the firmware
                   // and hardware lists keep 6 + 2 = 8.
                   c.rpc().on("rob1.RobotState.getJointUniqueIds", RpcReply::withResult({"a", "b", "c", "d", "e"}));
               })
            << ng << "Incorrect joint information obtained."
            << "firmware_versions.size =8, hardware_versions.size =8, uuids.size =7, need size =8";
        QTest::newRow("joint read fails")
            << 133
            << TuneController([](Controller& c) {
                   // A failed call shows up in the tip as the prefix, the method name, "--", the
                   // error code and the message.
                   c.rpc().on("rob1.RobotState.getPedestalUniqueId", RpcReply::withError(-32000, "no base"));
               })
            << ng << failed + "rob1.RobotState.getPedestalUniqueId--32000: no base" << "";
        QTest::newRow("board read fails")
            << 134
            << TuneController([](Controller& c) {
                   // Here the joints have already been read when the board call fails, so this is
                   // the one failing row whose robot data stays in the report.
                   c.rpc().on("rob1.RobotState.getSlaveBoardHardwareVersion", RpcReply::withError(-32000, "no board"));
               })
            << ng << failed + "rob1.RobotState.getSlaveBoardHardwareVersion--32000: no board" << "";
        // A controller that does not know this call still passes; the version only decides on
        // extras such as the boot row. -32601 is JSON-RPC's code for an unknown method.
        QTest::newRow("no full version call")
            << 135
            << TuneController([](Controller& c) { c.rpc().on(kFullVersion, RpcReply::withError(-32601, "Method not found")); })
            << pass << "" << "";
        QTest::newRow("joints model type unreadable")
            << 136
            << TuneController([](Controller& c) {
                   // The joints' model types are not required either: failing to read them gives
                   // neither a failure nor a tip.
                   c.setCustomParameterReply("joints_model_type_str", RpcReply::withError(-32000, "no types"));
               })
            << pass << "" << "";
    }

    void outcomes()
    {
        QFETCH(int, n);
        QFETCH(TuneController, answers);
        QFETCH(int, status);
        QFETCH(QString, tip);
        QFETCH(QString, logged);

        ItemRig rig(n);
        auto relmo = rig.relmo();
        QVERIFY(relmo);
        // The row's replies replace the model's own before the item runs; replies it does not name
        // stay as they were.
        answers(rig.controller());
        ThreadLog log;
        VersionUUIDTestItem item(12);
        QCOMPARE(int(runItem(item, relmo)), status);
        QCOMPARE(labelText(item, "lbl_tips"), tip);
        // The tip's frame is visible exactly when there is a tip, so a pass must leave it hidden.
        QCOMPARE(shown(item, "frm_tips"), !tip.isEmpty());
        if (!logged.isEmpty()) {
            bool found = false;
            for (const auto& line : log.lines()) {
                // Only the end is compared, so a row may give just the part of the line it is
                // about, as "seven joints" does with ", need size =8".
                found = found || line.text.endsWith(logged);
            }
            QVERIFY2(found, qPrintable(logged));
        }
        if (status == TestItemInterface::PassTest) {
            QCOMPARE(cell(item, "tbw_joint_version", 0, 0), QStringLiteral("v0.0.201"));
            QCOMPARE(cell(item, "tbw_control_box", 2, 1), QStringLiteral("SB-0001"));
        } else {
            // Only what this run read completely is in the form and the report.
            const bool jointsRead = tip.contains(QLatin1String("Board"));
            // A tip naming a Board call means the joints were complete before the failure.
            // Otherwise the getter gives eight empty cells, which print as seven separators
            // between braces.
            QCOMPARE(item.getRobotFirmwareVersion(), jointsRead ? QStringLiteral("{v0.0.201, v0.0.202, v0.0.203, v0.0.204, "
                                                                                "v0.0.205, v0.0.206, v0.0.105, v0.0.107}")
                                                                : QStringLiteral("{, , , , , , , }"));
            QCOMPARE(item.getControlBoxFirmwareVersion(), QStringLiteral("{, }"));
            // The tip comes first, then both maps. The control-box map is empty in every failing
            // row, because no such run got all of the board data.
            QCOMPARE(item.details(), QStringLiteral("Tips: ") + tip + QStringLiteral("\r\nRobot: ") +
                                         (jointsRead ? kRobotMap : kEmptyMap) + QStringLiteral(",\r\nContorBox: ") +
                                         kEmptyMap);
        }
    }

    void passDetails()
    {
        ItemRig rig(137);
        VersionUUIDTestItem item(12);
        QCOMPARE(runItem(item, rig.relmo()), TestItemInterface::PassTest);
        QCOMPARE(item.details(), QStringLiteral("Robot: ") + kRobotMap + QStringLiteral(",\r\nContorBox: ") + kBoxMap);
        QCOMPARE(item.getRobotDetails(), QStringLiteral("Robot: ") + kRobotMap);
        QCOMPARE(item.getControlBoxDetails(), QStringLiteral("ContorBox: ") + kBoxMap);
        // One entry for each of the six joints; the tool and the pedestal, columns 6 and 7 of the
        // table, have no model type here.
        QCOMPARE(item.getJointsModelType(), QStringLiteral("M1,M1,M2,M3,M3,M3"));
        QCOMPARE(item.getRobotFirmwareVersion(),
                 QStringLiteral("{v0.0.201, v0.0.202, v0.0.203, v0.0.204, v0.0.205, v0.0.206, v0.0.105, v0.0.107}"));
        QCOMPARE(item.getControlBoxFirmwareVersion(), QStringLiteral("{v0.0.101, v0.0.103}"));
        // Rows 0 to 3 hold firmware, hardware, uuid and boot. Row 1, column 7 is therefore the
        // pedestal's hardware version, and row 3, column 6 in the next line the tool's boot
        // version.
        QCOMPARE(cell(item, "tbw_joint_version", 1, 7), QStringLiteral("v0.0.108"));
        QCOMPARE(cell(item, "tbw_joint_version", 3, 6), QStringLiteral("v1.2.4"));
        QCOMPARE(cell(item, "tbw_control_box", 3, 0), QStringLiteral("v1.3.0"));

        // A second run repeats nothing.
        QCOMPARE(runItem(item, rig.relmo()), TestItemInterface::PassTest);
        QCOMPARE(item.getRobotDetails(), QStringLiteral("Robot: ") + kRobotMap);
    }

    void bootRow_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("boot");       // "-": the model's answer
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("joint1");     // boot text of joint 1 and of the tool
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("logged");

        const QString model = QStringLiteral("-");
        // There is no single minimum version. 0.29.5-rc.8 shows the row, yet the later
        // 0.31.0-alpha.1 and 0.32.0-alpha.50 do not, so each release line has its own starting
        // point. For 0.31.0 it lies after beta.3 and no later than rc.11, and for 0.32.0 after
        // alpha.50 and no later than alpha.71.
        QTest::newRow("0.30.2") << 138 << "0.30.2" << model << "" << true << "v1.2.3" << "v1.2.4" << "";
        QTest::newRow("0.29.5-rc.8 (from)") << 139 << "0.29.5-rc.8" << model << "" << true << "v1.2.3" << "v1.2.4" << "";
        QTest::newRow("0.29.5-rc.7") << 140 << "0.29.5-rc.7" << model << "" << false << "" << "" << "";
        QTest::newRow("0.31.0-alpha.1 (below)") << 141 << "0.31.0-alpha.1" << model << "" << false << "" << "" << "";
        QTest::newRow("0.31.0-beta.3") << 142 << "0.31.0-beta.3" << model << "" << false << "" << "" << "";
        QTest::newRow("0.31.0-rc.11") << 143 << "0.31.0-rc.11" << model << "" << true << "v1.2.3" << "v1.2.4" << "";
        QTest::newRow("0.32.0-alpha.50") << 144 << "0.32.0-alpha.50" << model << "" << false << "" << "" << "";
        QTest::newRow("0.32.0-alpha.71") << 145 << "0.32.0-alpha.71" << model << "" << true << "v1.2.3" << "v1.2.4" << "";
        QTest::newRow("no version") << 146 << "" << model << "" << false << "" << "" << "";
        // An answer that cannot be parsed does not hide the row; its cells fall back to v0.0.0.
        QTest::newRow("not JSON") << 147 << "0.30.2" << "joint1=1002003" << "" << true << "v0.0.0" << "v0.0.0"
                                  << "Invalid json string: joint1=1002003";
        // Valid JSON, but without the named keys the cells are filled from, so they show v0.0.0 as
        // well, and no log line is expected.
        QTest::newRow("JSON array") << 148 << "0.30.2" << "[\"1002003\"]" << "" << true << "v0.0.0" << "v0.0.0" << "";
        // An empty answer hides the row even though this controller version has it, unlike an
        // answer that is present but unusable.
        QTest::newRow("empty") << 149 << "0.30.2" << "" << "" << false << "" << "" << "boot_version is empty.";
        // Values must be JSON strings, so the bare number for joint1 becomes v0.0.0 and is logged.
        // The string "2000001" splits into millions, thousands and the rest: 2, 0 and 1, shown as
        // v2.0.1.
        QTest::newRow("a number, not a text")
            << 150 << "0.30.2" << R"({"joint1": 1002003, "tool": "2000001"})" << "" << true << "v0.0.0" << "v2.0.1"
            << "Convert failed! key： joint1 ，value： 1002003";
        // The old protocol overrides the version check: 0.30.2 would otherwise show the row.
        QTest::newRow("old protocol") << 151 << "0.30.2" << model << "LEGACY" << false << "" << ""
                                      << "legacy cannot get boot_version";
    }

    void bootRow()
    {
        QFETCH(int, n);
        QFETCH(QString, version);
        QFETCH(QString, boot);
        QFETCH(QString, protocol);
        QFETCH(bool, shown);
        QFETCH(QString, joint1);
        QFETCH(QString, tool);
        QFETCH(QString, logged);

        ItemRig rig(n);
        auto relmo = rig.relmo();
        QVERIFY(relmo);
        rig.controller().rpc().on(kFullVersion, RpcReply::withResult(version.toStdString()));
        // An empty string is an answer under test here, so "-" is the mark for leaving the model's
        // own value. For the protocol below, an empty string is that mark.
        if (boot != QLatin1String("-")) {
            rig.controller().setCustomParameter("boot_version", boot.toStdString());
        }
        if (!protocol.isEmpty()) {
            rig.controller().setCustomParameter("hardware_interface_version", protocol.toStdString());
        }
        ThreadLog log;
        VersionUUIDTestItem item(12);
        // Every row has to pass, whatever the boot answer is: the boot versions are an extra and
        // do not decide the outcome.
        QCOMPARE(runItem(item, relmo), TestItemInterface::PassTest);
        // Both tables and the report must agree: the row is shown in all of them or in none.
        QCOMPARE(table(item, "tbw_joint_version")->isRowHidden(3), !shown);
        QCOMPARE(table(item, "tbw_control_box")->isRowHidden(3), !shown);
        QCOMPARE(item.getRobotDetails().contains(QLatin1String("\"boot\"")), shown);
        if (shown) {
            QCOMPARE(cell(item, "tbw_joint_version", 3, 0), joint1);
            QCOMPARE(cell(item, "tbw_joint_version", 3, 6), tool);
        }
        if (!logged.isEmpty()) {
            // find() gives a line with empty text when nothing matches, so text that is not empty
            // means the message was logged.
            QVERIFY2(!log.find(logged).text.isEmpty(), qPrintable(logged));
        }
    }

    // The master board's cell carries the firmware text; the map and the
    // report's firmware line keep the plain version first.
    void firmwareText()
    {
        ItemRig rig(152);
        rig.controller().setCustomParameter("extract_frimware_version_info", "abc");
        VersionUUIDTestItem item(12);
        QCOMPARE(runItem(item, rig.relmo()), TestItemInterface::PassTest);
        // The text is joined to the master board's version with a dash. The getter below returns
        // it in that form too, while the map in the details keeps the plain v0.0.101.
        QCOMPARE(cell(item, "tbw_control_box", 0, 0), QStringLiteral("v0.0.101-abc"));
        QCOMPARE(item.getControlBoxFirmwareVersion(), QStringLiteral("{v0.0.101-abc, v0.0.103}"));
        QVERIFY(item.getControlBoxDetails().contains(QLatin1String("\"firmware\": {v0.0.101, v0.0.103}")));
    }

    // From 0.31.0-alpha.163 on, a firmware table without slave text hides
    // the slave column; the report still lists both cells.
    void slaveColumn_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("firmware"); // the robot description's table
        QTest::addColumn<bool>("hidden");
        // Hiding takes three things at once: a new enough version, a firmware table and no slave
        // text in it. Each of the other rows breaks exactly one of them; the last does so with
        // alpha.162, one below the limit.
        QTest::newRow("no slave text") << 153 << "0.31.0-alpha.163" << "[Firmware]\n" << true;
        QTest::newRow("slave text") << 154 << "0.31.0-alpha.163" << "[Firmware]\nslave_mcu = \"gd32f4\"\n" << false;
        QTest::newRow("no firmware table") << 155 << "0.33.0-rc.5" << "" << false;
        QTest::newRow("older controller") << 156 << "0.31.0-alpha.162" << "[Firmware]\n" << false;
    }

    void slaveColumn()
    {
        QFETCH(int, n);
        QFETCH(QString, version);
        QFETCH(QString, firmware);
        QFETCH(bool, hidden);
        ItemRig rig(n);
        rig.controller().rpc().on(kFullVersion, RpcReply::withResult(version.toStdString()));
        RobotInfo* info = rig.withDescriptions();
        QVERIFY(info);
        // The file is named after the robot type and is in place before setRobotType selects that
        // type.
        QVERIFY(writeAll(rig.workspace().file(QStringLiteral("zorv_description/config/ZR5_F.conf")), firmware.toUtf8()));
        QVERIFY(info->setRobotType(QStringLiteral("ZR5_F")));
        VersionUUIDTestItem item(12);
        QCOMPARE(runItem(item, rig.relmo()), TestItemInterface::PassTest);
        QCOMPARE(table(item, "tbw_control_box")->isColumnHidden(1), hidden);
        // Hiding the column changes only what is displayed; the slave board's v0.0.103 is still in
        // its cell and in the report.
        QCOMPARE(item.getControlBoxFirmwareVersion(), QStringLiteral("{v0.0.101, v0.0.103}"));
    }

    void longIds()
    {
        ItemRig rig(157);
        const std::string id36 = "0123456789abcdef0123456789abcdefWXYZ";
        // The three long cases are 36, 15 and 16 characters. The 16 are split into 8 + 8 and the
        // 15 stay whole. The 36 break after 8, 16 and 24, and the last 12 stay together, so the
        // form shows four lines.
        rig.controller().rpc().on("rob1.RobotState.getJointUniqueIds",
                                  RpcReply::withResult({id36, "0123456789abcde", "0123456789abcdef", "J4", "J5", "J6"}));
        VersionUUIDTestItem item(12);
        QCOMPARE(runItem(item, rig.relmo()), TestItemInterface::PassTest);
        QCOMPARE(cell(item, "tbw_joint_version", 2, 0), QStringLiteral("01234567\n89abcdef\n01234567\n89abcdefWXYZ"));
        QCOMPARE(cell(item, "tbw_joint_version", 2, 1), QStringLiteral("0123456789abcde"));
        QCOMPARE(cell(item, "tbw_joint_version", 2, 2), QStringLiteral("01234567\n89abcdef"));
        // The line breaks belong to the table cell only; the report has to carry each id unbroken,
        // so that it can be searched for or copied.
        QVERIFY(item.getRobotDetails().contains(
            QLatin1String("\"uuid\": {0123456789abcdef0123456789abcdefWXYZ, 0123456789abcde, 0123456789abcdef,")));
    }

    // A run that fails leaves nothing of the robot examined before it.
    void failedRunAfterAPass()
    {
        ItemRig rig(158);
        // Gives the first run a suffixed firmware text as well, so that leftovers of this extra
        // would also be noticed after the failure.
        rig.controller().setCustomParameter("extract_frimware_version_info", "abc");
        VersionUUIDTestItem item(12);
        // These are the values before any run. The failing run below has to bring the item back to
        // exactly these.
        QCOMPARE(item.getRobotFirmwareVersion(), QStringLiteral("{, , , , , , , }"));
        QCOMPARE(item.getControlBoxFirmwareVersion(), QStringLiteral("{, }"));
        // The boot row is visible in a fresh form; it is a run that hides it.
        QVERIFY(!table(item, "tbw_joint_version")->isRowHidden(3));
        QCOMPARE(runItem(item, rig.relmo()), TestItemInterface::PassTest);

        // The replies change on the same controller and the same item is used again, so anything
        // left over can only come from the run that passed.
        sevenJoints(rig.controller());
        QCOMPARE(runItem(item, rig.relmo()), TestItemInterface::NG);
        QCOMPARE(item.getRobotFirmwareVersion(), QStringLiteral("{, , , , , , , }"));
        QCOMPARE(item.getControlBoxFirmwareVersion(), QStringLiteral("{, }"));
        QCOMPARE(item.getRobotDetails(), QStringLiteral("Robot: ") + kEmptyMap);
        QCOMPARE(item.getControlBoxDetails(), QStringLiteral("ContorBox: ") + kEmptyMap);
        QCOMPARE(cell(item, "tbw_joint_version", 2, 0), QString());
        QCOMPARE(cell(item, "tbw_control_box", 0, 0), QString());
    }
};

QTEST_MAIN(VersionUUIDTestItemTest)
#include "version_uuid_test_item_test.moc"
