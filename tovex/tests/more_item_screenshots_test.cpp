// One picture of each pendant, kernel, Wi-Fi, Bluetooth, CPU, collision,
// friction and brake item after a run (its form with the badge and the rows
// it shows) and of its badge alone, in each skin, saved into the build tree
// (TOVEX_SCREENSHOT_DIR/items) for a person to look at; each is checked not
// to be blank.

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLayout>
#include <QSet>
#include <QTranslator>
#include <QtTest>

#include <memory>

#include "bluetooth_test_item.h"
#include "cpu_performance_test_item.h"
#include "enable_collision_detection_test_item.h"
#include "exam_test_support.h"
#include "friction_test_item.h"
#include "marlu_conflict_test_item.h"
#include "more_items_test_support.h"
#include "release_brakes_test_item.h"
#include "rt_kernel_test_item.h"
#include "skin.h"
#include "utils.h"
#include "wired_marlu_test_item.h"
#include "wireless_test_item.h"
#include "wireless_wifi_test_item.h"

using fake_controller::Controller;
using fake_controller::ControllerOptions;
using fake_controller::HttpAnswer;
using fake_controller::PluginReply;
using kovo::tovex::Skin;
using kovo::tovex::TestItemInterface;
using namespace tovex_test;

// Each test sets the fake controller's answers, runs an item and compares its status before taking
// the picture. A picture named "_ng" or "_warning" thus shows an item that really ended that way.
// The number given to the rig also picks its address, so each test has its own.
class MoreItemScreenshotsTest : public QObject
{
    Q_OBJECT

private:
    static void fit(QWidget& item, int width)
    {
        // One pass is not enough: a new width can rewrap texts, which changes the height the
        // layout asks for, and the layout has to be activated again to notice. The height comes
        // from heightForWidth() where the layout supports it, and is never less than the minimum
        // size hint.
        for (int pass = 0; pass < 3; ++pass) {
            item.layout()->activate();
            const int height = item.hasHeightForWidth() ? item.heightForWidth(width) : item.sizeHint().height();
            item.resize(width, std::max(height, item.minimumSizeHint().height()));
            QCoreApplication::processEvents();
        }
    }

    // Writes the image and checks that something was drawn. A failing QVERIFY returns only from
    // this helper, so the test is marked as failed but shoot() goes on with the next picture.
    static void save(const QString& name, const QImage& image)
    {
        const QString dir = QStringLiteral(TOVEX_SCREENSHOT_DIR "/items");
        QVERIFY(QDir().mkpath(dir));
        QVERIFY(image.save(QStringLiteral("%1/%2.png").arg(dir, name)));
        QSet<QRgb> colours;
        // Counts distinct colours and stops at the third, so a normal picture costs only part of a
        // scan. A plain background with a one-colour frame has two colours and still counts as
        // blank.
        for (int y = 0; y < image.height() && colours.size() < 3; ++y) {
            for (int x = 0; x < image.width() && colours.size() < 3; ++x) {
                colours.insert(image.pixel(x, y));
            }
        }
        QVERIFY2(colours.size() > 2, qPrintable(name + QStringLiteral(" is blank")));
    }

    // The item and its badge in both skins.
    static void shoot(const QString& name, TestItemInterface& item, int width)
    {
        item.show();
        QVERIFY(QTest::qWaitForWindowExposed(&item));
        for (const QString& skin : {QStringLiteral("qdarkstyle"), QStringLiteral("blue_style")}) {
            // The skin is chosen before the style sheet is loaded. The item is fitted only
            // afterwards, since a sheet can change fonts and margins and with them the size the
            // item needs.
            Skin::setSkin(skin);
            Skin::setStyleSheet(qApp, QStringLiteral("qss:style.qss"));
            QVERIFY(!qApp->styleSheet().isEmpty());
            fit(item, width);
            // The skin ends the file name, so the two skins do not overwrite each other:
            // "rt_kernel_pass" gives rt_kernel_pass_qdarkstyle.png and, for the badge,
            // rt_kernel_pass_badge_qdarkstyle.png.
            save(QStringLiteral("%1_%2").arg(name, skin), item.grab().toImage());
            auto* badge = item.findChild<QFrame*>(QStringLiteral("frm_status"));
            QVERIFY(badge);
            save(QStringLiteral("%1_badge_%2").arg(name, skin), badge->grab().toImage());
        }
        item.hide();
    }

    // Options for the tests with pendant items: the controller also serves HTTP and plugins, and
    // its plugin reply is raw JSON that names two plugins with their versions.
    static TuneOptions pendants(int n)
    {
        return onBlock4(n, [](ControllerOptions& o) {
            o.withHttp = true;
            o.withPlugins = true;
            o.pluginReply = PluginReply::raw(R"({"zorv_marlu": "1.8.2", "io_panel": "0.4.0"})");
        });
    }

private slots:
    void kernelCpuBluetooth()
    {
        ItemRig rig(230, onBlock4(230));
        // The parameters must be set before the items run. They are chosen for three different
        // outcomes on one rig: the kernel passes, "powersave" makes the CPU item NG, and an empty
        // Bluetooth status gives a warning.
        rig.controller().setCustomParameter("is_rt_kernel", "true");
        rig.controller().setCustomParameter("cpu_freq_mode", "powersave");
        rig.controller().setCustomParameter("bluetooth_status", "");
        auto relmo = rig.relmo();
        QVERIFY(relmo);
        kovo::tovex::RTKernelTestItem kernel(6);
        QCOMPARE(runItem(kernel, relmo), TestItemInterface::PassTest);
        shoot(QStringLiteral("rt_kernel_pass"), kernel, 520);
        kovo::tovex::CpuPerformanceTestItem cpu(18);
        QCOMPARE(runItem(cpu, relmo), TestItemInterface::NG);
        shoot(QStringLiteral("cpu_performance_ng"), cpu, 820);
        kovo::tovex::BluetoothTestItem bluetooth(19);
        QCOMPARE(runItem(bluetooth, relmo), TestItemInterface::Warning);
        shoot(QStringLiteral("bluetooth_warning"), bluetooth, 620);
    }

    void collision()
    {
        ItemRig rig(231, onBlock4(231));
        rig.controller().setCustomParameter("collision_detect_enable", "false");
        rig.controller().setCustomParameter("hardware_interface_version", "ROBOT_DRIVER");
        // Builds a JSON list of 18 numbers, from 20.5 for i = 0 to 37.5 for i = 17. The separator
        // goes in front of each entry but the first, so no comma is left at the end.
        std::string thresholds = "[";
        for (int i = 0; i < 18; ++i) {
            thresholds += (i ? ", " : "") + std::to_string(20 + i) + ".5";
        }
        rig.controller().setCustomParameter("base_func.collision_threshold", thresholds + "]");
        auto relmo = rig.relmo();
        QVERIFY(relmo);
        kovo::tovex::EnableCollisionDetectionTestItem item(10);
        item.resize(613, 253);
        QCOMPARE(runItem(item, relmo), TestItemInterface::NG);
        shoot(QStringLiteral("collision_detection_ng"), item, 613);
    }

    void brakes()
    {
        ItemRig rig(232, onBlock4(232));
        // The startup call is answered with the result 5, and the item is expected to end as NG.
        rig.controller().rpc().on("rob1.RobotManage.startup", fake_controller::RpcReply::withResult(5));
        auto relmo = rig.relmo();
        QVERIFY(relmo);
        kovo::tovex::ReleaseBrakesTestItem item(16);
        QCOMPARE(runItem(item, relmo), TestItemInterface::NG);
        shoot(QStringLiteral("release_brakes_ng"), item, 420);
    }

    void friction()
    {
        ItemRig rig(233, onBlock4(233));
        rig.controller().setCustomParameter("hardware_interface_version", "ROBOT_DRIVER");
        // Builds one JSON object for each of six joints. Fc and Fs run from 90 for the first joint
        // to 95 for the last, so the rows can be told apart in the picture. Only the third joint
        // (j == 2) has a c2 of 0.5; for the others it is 0.
        std::string joints = "[";
        for (int j = 0; j < 6; ++j) {
            joints += std::string(j ? ", " : "") + R"({"Fc": )" + std::to_string(90 + j) + R"(, "Fs": )" +
                      std::to_string(90 + j) +
                      R"(, "Ft1": 0.012, "Ft2": 0.0031, "Ft3": 0, "Fv0": 0.5, "Fv1": 1.25, "Fv2": 0, "Fv3": 0,)"
                      R"( "Vs": 0.02, "c1": 0, "c2": )" + (j == 2 ? "0.5" : "0") +
                      R"(, "constant": 0.5, "frac": 0.25, "miu": 1.5, "mode": 1, "pre_friction": 0.0123})";
        }
        rig.controller().setCustomParameter("joint_friction_params", joints + "]");
        auto relmo = rig.relmo();
        QVERIFY(relmo);
        auto* info = rig.withDescriptions();
        // The robot type is set on the description object directly, as no item that would do it
        // runs here. A false result stops the test before the picture.
        QVERIFY(info && info->setRobotType(QStringLiteral("ZR5_A")));
        kovo::tovex::FrictionTestItem item(15);
        QCOMPARE(runItem(item, relmo), TestItemInterface::Warning);
        shoot(QStringLiteral("friction_warning"), item, 760);
    }

    void pendantsAndWifi()
    {
        ItemRig rig(234, pendants(234));
        rig.controller().setCustomParameter("hardware_interface_version", "ROBOT_DRIVER");
        rig.controller().setCustomParameter("get_cb_serial", "CBS1-2401WXYZ");
        // The network name carries 2402 where the control box serial above has 2401, while both
        // end in WXYZ. The Wi-Fi item is expected to answer this pair with a warning.
        rig.controller().http().on(
            "/api/network/get-wireless-config",
            HttpAnswer::json({{"success", true}, {"data", {{"ssid", "Deziz-X7-2402-WXYZ"}, {"passwd", "x"}}}}));
        auto relmo = rig.relmo();
        QVERIFY(relmo);
        auto* info = rig.withDescriptions();
        QVERIFY(info && info->setControlboxType(QStringLiteral("CB_S1")));

        kovo::tovex::WiredMarluTestItem wired(2);
        QCOMPARE(runItem(wired, relmo), TestItemInterface::PassTest);
        shoot(QStringLiteral("wired_marlu_pass"), wired, 433);
        kovo::tovex::WirelessTestItem web(3);
        QCOMPARE(runItem(web, relmo), TestItemInterface::PassTest);
        shoot(QStringLiteral("wireless_pass"), web, 365);
        kovo::tovex::MarluConflictTestItem conflict(4);
        // The conflict item works from the two pendant items, so both have to run first; here both
        // passed and the outcome is a warning. They are declared earlier in the function and so
        // outlive the items that point to them.
        conflict.setWiredMarluTestItem(&wired);
        conflict.setWebMarluTestItem(&web);
        QCOMPARE(runItem(conflict, relmo), TestItemInterface::Warning);
        shoot(QStringLiteral("marlu_conflict_warning"), conflict, 422);
        kovo::tovex::WirelessWifiTestItem wifi(8);
        wifi.setWebMarluTestItem(&web);
        QCOMPARE(runItem(wifi, relmo), TestItemInterface::Warning);
        shoot(QStringLiteral("wireless_wifi_warning"), wifi, 420);
    }

    // The items' texts in the Chinese pack that the build stages.
    void chineseTexts()
    {
        QTranslator pack;
        QVERIFY(pack.load(kovo::tovex::Utils::getAppRootPath() + QStringLiteral("/translations/tovex_zh_CN.qm")));
        // The pack is installed before any item is constructed, so texts that are translated in a
        // constructor come out in Chinese too. It is also declared before the items and therefore
        // outlives them.
        QCoreApplication::installTranslator(&pack);
        ItemRig rig(235, pendants(235));
        rig.controller().setCustomParameter("hardware_interface_version", "ROBOT_DRIVER");
        rig.controller().setCustomParameter("get_cb_serial", "CBS1-2401WXYZ");
        rig.controller().http().on("/api/network/get-wireless-config",
                                   HttpAnswer::json({{"success", true}, {"data", {{"ssid", "Deziz-X7-2401-WXYA"}}}}));
        auto relmo = rig.relmo();
        QVERIFY(relmo);
        auto* info = rig.withDescriptions();
        QVERIFY(info && info->setControlboxType(QStringLiteral("CB_S1")));
        kovo::tovex::WirelessTestItem web(3);
        QCOMPARE(runItem(web, relmo), TestItemInterface::PassTest);
        kovo::tovex::WirelessWifiTestItem wifi(8);
        QCOMPARE(wifi.title(), QStringLiteral("WIFI"));
        wifi.setWebMarluTestItem(&web);
        QCOMPARE(runItem(wifi, relmo), TestItemInterface::NG);
        shoot(QStringLiteral("wireless_wifi_zh_CN"), wifi, 420);
        kovo::tovex::FrictionTestItem friction(15);
        // The expected title is spelled as UTF-8 bytes, three for each of its three characters, so
        // the comparison does not depend on the encoding the compiler assumes for the source.
        QCOMPARE(friction.title(), QString::fromUtf8("\xe6\x91\xa9\xe6\x93\xa6\xe5\x8a\x9b")); // 摩擦力
        // Unlike friction(), this test sets neither joint_friction_params nor a robot type, and
        // the run is expected to end as NG instead of with a warning.
        QCOMPARE(runItem(friction, relmo), TestItemInterface::NG);
        shoot(QStringLiteral("friction_zh_CN"), friction, 760);
        // Without this, the pack would stay in use until the end of the function. If a check
        // returns early, the translator's destructor takes it out of the application.
        QCoreApplication::removeTranslator(&pack);
    }
};

QTEST_MAIN(MoreItemScreenshotsTest)
#include "more_item_screenshots_test.moc"
