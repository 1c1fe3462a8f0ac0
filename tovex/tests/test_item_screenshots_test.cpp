// One picture of each exam item (its badge and its form after a run) in each
// skin, saved into the build tree (TOVEX_SCREENSHOT_DIR/items) for a person
// to look at; each is checked not to be blank.

#include <QApplication>
#include <QTranslator>
#include <QtTest>

#include <functional>
#include <memory>

#include "connect_test_item.h"
#include "control_box_time_test_item.h"
#include "dh_test_item.h"
#include "gear_motor_test_item.h"
#include "item_screenshot_support.h"
#include "item_test_support.h"
#include "power_on_test_item.h"
#include "robot_pose_test_item.h"
#include "robot_type_test_item.h"
#include "serial_number_test_item.h"
#include "version_uuid_test_item.h"
#include "utils.h"

using fake_controller::Controller;
using kovo::tovex::Settings;
using kovo::tovex::TestItemInterface;
using namespace tovex_test;

// Runs exam items against a fake controller and takes a picture of the outcome. A slot starts an
// ItemRig, shapes the answers of its controller so that the item must end in a chosen status, lets
// runItem do the run and then calls shoot. QCOMPARE leaves the slot on a mismatch, so an item with
// an unexpected status is not pictured. Rig, item and answers are locals of their slot.
class TestItemScreenshotsTest : public QObject
{
    Q_OBJECT

private:
    // The item in both skins.
    static void shoot(const QString& name, TestItemInterface& item, int width)
    {
        shootItem(name, item, width, false);
    }

private slots:
    void connectItem()
    {
        ItemRig rig(240);
        rig.controller().setCustomParameter("oem_version", "OEM-7");
        kovo::tovex::ConnectTestItem item(1);
        auto relmo = std::make_shared<kovo::zorv_sdk::Relmo>();
        QCOMPARE(runItem(item, relmo), TestItemInterface::PassTest);
        shoot(QStringLiteral("connect_pass"), item, 420);

        // The passing run has used this client already; it is closed so that the second run has to
        // connect again, to the address set next.
        relmo->disconnectFromServer();
        // The rig numbers in this class go from 240 to 242, and 241 turns up as the last part of
        // this address; a new slot should not take it.
        Settings::setIpAddress(QStringLiteral("127.0.3.241"));
        QCOMPARE(runItem(item, relmo), TestItemInterface::NG);
        shoot(QStringLiteral("connect_ng"), item, 420);
    }

    void controlBoxTimeItem()
    {
        ItemRig rig(242);
        // Both the offset of minus 3.5 s and the zone are set here, so the NG below does not tell
        // which of them decides.
        rig.controller().setClock(std::chrono::milliseconds(-3500), "Asia/Shanghai");
        kovo::tovex::ControlBoxTimeTestItem item(5);
        QCOMPARE(runItem(item, rig.relmo()), TestItemInterface::NG);
        shoot(QStringLiteral("control_box_time_ng"), item, 560);
    }

    // Waits the item's 5 s settle.
    void powerOnItem()
    {
        // The robot starts in PowerOff so that there is something to switch on; the answer 7 to
        // that call then has to end the item in NG.
        ItemRig rig(243, [](fake_controller::ControllerOptions& o) { o.initialMode = "PowerOff"; });
        rig.controller().rpc().on("rob1.RobotManage.poweron", fake_controller::RpcReply::withResult(7));
        QVERIFY(rig.withDescriptions());
        kovo::tovex::PowerOnTestItem item(7);
        QCOMPARE(runItem(item, rig.relmo()), TestItemInterface::NG);
        shoot(QStringLiteral("power_on_ng"), item, 480);
    }

    void robotTypeItem()
    {
        ItemRig rig(244);
        rig.controller().setCustomParameter("robot_type_source", "CONFIG");
        rig.controller().setCustomParameter("hardware_interface_version", "LEGACY");
        kovo::tovex::RobotTypeTestItem item(9);
        QCOMPARE(runItem(item, rig.relmo()), TestItemInterface::Warning);
        shoot(QStringLiteral("robot_type_warning"), item, 520);
    }

    void serialNumberItem()
    {
        ItemRig rig(245);
        // The unsupported answer comes back as an ordinary string, not as a failed call, and must
        // give a warning instead of NG.
        rig.controller().setCustomParameter("get_cb_serial", "<no support>");
        kovo::tovex::SerialNumberTestItem item(11);
        QCOMPARE(runItem(item, rig.relmo()), TestItemInterface::Warning);
        shoot(QStringLiteral("serial_number_warning"), item, 460);
    }

    void versionUuidItem()
    {
        ItemRig rig(246);
        rig.controller().setCustomParameter("extract_frimware_version_info", "abc");
        // One id has 36 characters and the other five have two, so a single run covers a long
        // value beside short ones.
        rig.controller().rpc().on("rob1.RobotState.getJointUniqueIds",
                                  fake_controller::RpcReply::withResult({"0123456789abcdef0123456789abcdefWXYZ", "J2",
                                                                         "J3", "J4", "J5", "J6"}));
        kovo::tovex::VersionUUIDTestItem item(12);
        QCOMPARE(runItem(item, rig.relmo()), TestItemInterface::PassTest);
        shoot(QStringLiteral("version_uuid_pass"), item, 876);
    }

    void gearMotorItem()
    {
        ItemRig rig(247);
        auto* info = rig.withDescriptions();
        QVERIFY(info && info->setRobotType(QStringLiteral("ZR5_A")));
        rig.controller().setCustomParameter("gear_type", "joint_GEAR_LEADER_DRIVE,joint_GEAR_LEADER_DRIVE,"
                                                         "joint_GEAR_UNDEFINED,joint_GEAR_LEADER_DRIVE,"
                                                         "joint_GEAR_LEADER_DRIVE,joint_GEAR_LEADER_DRIVE");
        rig.controller().setCustomParameter("joints_constant", "0.12,0.18,0.09,0.06,0.12,0.06");
        kovo::tovex::GearMotorTestItem item(13);
        QCOMPARE(runItem(item, rig.relmo()), TestItemInterface::NG);
        shoot(QStringLiteral("gear_motor_ng"), item, 1100);
    }

    void robotPoseItem()
    {
        // Nothing in this slot powers the robot on or releases its brakes, so the fake controller
        // starts in Running.
        ItemRig rig(248, [](fake_controller::ControllerOptions& o) { o.initialMode = "Running"; });
        kovo::tovex::RobotPoseTestItem item(17);
        QCOMPARE(runItem(item, rig.relmo()), TestItemInterface::PassTest);
        shoot(QStringLiteral("robot_pose_pass"), item, 684);
    }

    void dhItem()
    {
        ItemRig rig(249);
        nlohmann::json real = {{"a", {0.0, -0.45, -0.35, 0.0, 0.0, 0.0}},
                               {"d", {0.12, 0.0, 0.0, 0.11, 0.1, 0.09}},
                               {"alpha", {0.0, -1.5708, 0.0, 0.0, -1.5708, 1.5708}},
                               {"theta", {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
                               {"beta", {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}}};
        rig.controller().setKinematics(true, real);
        kovo::tovex::DHTestItem item(14);
        QCOMPARE(runItem(item, rig.relmo()), TestItemInterface::NG);
        shoot(QStringLiteral("dh_ng"), item, 800);
    }

    // The items' texts in the Chinese pack that the build stages.
    void chineseTexts()
    {
        QTranslator pack;
        QVERIFY(pack.load(kovo::tovex::Utils::getAppRootPath() + QStringLiteral("/translations/tovex_zh_CN.qm")));
        QCoreApplication::installTranslator(&pack);
        ItemRig rig(250);
        rig.controller().setCustomParameter("get_robot_serial", "<no support>");
        // The item is made after the pack is installed, so that texts fetched in its constructor
        // can be translated as well.
        kovo::tovex::SerialNumberTestItem item(11);
        // The nine escaped bytes are three UTF-8 characters of three bytes each, so the comparison
        // does not depend on the encoding the compiler assumes for this file.
        QCOMPARE(item.title(), QString::fromUtf8("\xe5\xba\x8f\xe5\x88\x97\xe5\x8f\xb7")); // 序列号
        QCOMPARE(runItem(item, rig.relmo()), TestItemInterface::Warning);
        shoot(QStringLiteral("serial_number_zh_CN"), item, 460);
        // installTranslator keeps a pointer to pack without owning it, so pack is taken out before
        // it goes out of scope; when a check fails first, the destructor of QTranslator does the
        // same.
        QCoreApplication::removeTranslator(&pack);
    }
};

QTEST_MAIN(TestItemScreenshotsTest)
#include "test_item_screenshots_test.moc"
