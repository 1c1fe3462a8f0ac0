// Exam item 1 against the fake controller: one row per way the connect can
// end, then the frame's behaviour across runs.

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <functional>

#include "connect_test_item.h"
#include "exam_test_support.h"
#include "item_test_support.h"

using fake_controller::Controller;
using fake_controller::ControllerOptions;
using fake_controller::ProbePort;
using fake_controller::RpcReply;
using kovo::tovex::ConnectTestItem;
using kovo::tovex::Settings;
using kovo::tovex::TestItemInterface;
using namespace tovex_test;

namespace {

using TuneOptions = std::function<void(ControllerOptions&)>;
using TuneController = std::function<void(Controller&)>;

// Written into the configuration and later searched for in the captured log. It must be a text
// that could not turn up there by chance.
const QString kPassword = QStringLiteral("s3cr3t-pw!");

// Counts exact matches, so a robot's method needs its prefix, as in "rob1.RobotManage.poweroff".
// The list is held in a local so that both iterators come from the same container.
int callCount(const Controller& controller, const std::string& method)
{
    const auto calls = controller.calls();
    return int(std::count(calls.begin(), calls.end(), method));
}

} // namespace

// Qt Test keeps column values in QVariant, which needs these function types declared. The macro
// specializes a Qt template and so has to stand at global scope, before the first use.
Q_DECLARE_METATYPE(TuneOptions)
Q_DECLARE_METATYPE(TuneController)

class ConnectTestItemTest : public QObject
{
    Q_OBJECT

private slots:
    // Builds the table of endings. A row changes the controller in up to two places: options
    // before it is constructed, such as which ports listen, and answers afterwards, such as what a
    // call returns.
    void outcomes_data()
    {
        // The number becomes the last part of the loopback address, 127.0.3.n. Rows use 10 to 19
        // and runs() uses 20 and 21, so each controller can have port 30000 on an address of its
        // own.
        QTest::addColumn<int>("n");
        QTest::addColumn<TuneOptions>("options");
        QTest::addColumn<TuneController>("answers");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("version"); // the form's KOVO version, "" when hidden
        QTest::addColumn<QString>("oem");     // the form's OEM version
        QTest::addColumn<QString>("details");

        // Functions that do nothing, so outcomes() can call both columns without testing for an
        // empty one.
        const TuneOptions asIs = [](ControllerOptions&) {};
        const TuneController plain = [](Controller&) {};
        const QString ok = QStringLiteral("IP: 127.0.3.%1, Port: 30000.");

        QTest::newRow("pass") << 10 << asIs << plain << int(TestItemInterface::PassTest) << "" << "0.33.0-rc.5"
                              << "No OEM" << ok.arg(10) + "\r\nSetup env version: 2.3.1.";
        // An empty setup environment version is not an error: its line is left out of the details
        // and the item still passes.
        QTest::newRow("pass, OEM and no setup env")
            << 11 << asIs
            << TuneController([](Controller& c) {
                   c.setCustomParameter("oem_version", "OEM-7");
                   c.setCustomParameter("setup_env_version", "");
               })
            << int(TestItemInterface::PassTest) << "" << "0.33.0-rc.5" << "OEM-7" << ok.arg(11);
        QTest::newRow("pass, version from code and hash")
            << 12 << asIs
            << TuneController([](Controller& c) {
                   // With the full version call unknown, the item builds the text from the version
                   // code and the hash. 31002 / 1000 is 31 with remainder 2, which gives v0.31.2.
                   c.rpc().on("SystemInfo.getControlSoftwareFullVersion", RpcReply::withError(-32601, "Method not found"));
                   c.rpc().on("SystemInfo.getControlSoftwareVersionCode", RpcReply::withResult(31002));
               })
            << int(TestItemInterface::PassTest) << "" << "v0.31.2+5f1c0a7" << "No OEM"
            << ok.arg(12) + "\r\nSetup env version: 2.3.1.";
        // The address line stays in the details even though no connection came about; failures put
        // their tip in front of it.
        QTest::newRow("probe port refused")
            << 13 << TuneOptions([](ControllerOptions& o) { o.withProbe = false; }) << plain
            << int(TestItemInterface::NG) << "zorv_control not started: Connection refused." << "" << "No OEM"
            << "Tips: zorv_control not started: Connection refused.\r\n" + ok.arg(13);
        QTest::newRow("interface version differs")
            << 14 << TuneOptions([](ControllerOptions&) {})
            << TuneController([](Controller& c) { c.rpc().setVersionCode(1026000); })
            << int(TestItemInterface::NG) << "SDK version unmatch." << "" << "No OEM"
            << "Tips: SDK version unmatch.\r\n" + ok.arg(14);
        // Here the probe port answers and the base port does not, so the message must name port
        // 30000 instead of the control program.
        QTest::newRow("base port refused")
            << 15 << TuneOptions([](ControllerOptions& o) { o.withRpc = false; }) << plain
            << int(TestItemInterface::NG) << "Failed to connecet to port 30000. Please check port again." << ""
            << "No OEM" << "Tips: Failed to connecet to port 30000. Please check port again.\r\n" + ok.arg(15);
        QTest::newRow("login fails")
            << 16 << asIs
            << TuneController([](Controller& c) { c.rpc().on("getRobotNames", RpcReply::withError(-32000, "not ready")); })
            << int(TestItemInterface::NG) << "Login failed!" << "" << "No OEM" << "Tips: Login failed!\r\n" + ok.arg(16);
        // The one failure without a message: the item ends in NG, and both the tip and the details
        // stay empty.
        QTest::newRow("no robot to select")
            << 17 << TuneOptions([](ControllerOptions& o) { o.robots = {}; }) << plain << int(TestItemInterface::NG)
            << "" << "" << "No OEM" << "";
        QTest::newRow("custom parameter read fails")
            << 18 << asIs
            << TuneController([](Controller& c) {
                   // The expected tip joins method, code and message. The double dash is the
                   // separator followed by the minus sign of -32000.
                   c.setCustomParameterReply("setup_env_version", RpcReply::withError(-32000, "parameters locked"));
               })
            << int(TestItemInterface::NG)
            << "rob1.RobotConfig.getHardwareCustomParameters--32000: parameters locked" << "" << "No OEM"
            << "Tips: rob1.RobotConfig.getHardwareCustomParameters--32000: parameters locked\r\n" + ok.arg(18);
        // Slow (30 s): the probe port never answers.
        QTest::newRow("slow: probe port silent")
            << 19 << TuneOptions([](ControllerOptions& o) { o.probeMode = ProbePort::Mode::Silent; }) << plain
            << int(TestItemInterface::NG) << "zorv_control not started: Socket operation timed out." << ""
            << "No OEM" << "Tips: zorv_control not started: Socket operation timed out.\r\n" + ok.arg(19);
    }

    void outcomes()
    {
        QFETCH(int, n);
        QFETCH(TuneOptions, options);
        QFETCH(TuneController, answers);
        QFETCH(int, status);
        QFETCH(QString, tip);
        QFETCH(QString, version);
        QFETCH(QString, oem);
        QFETCH(QString, details);

        TempWorkspace ws;
        auto o = itemOptions(n);
        // Options shape the controller's construction and must be applied before it; answers need
        // the finished object and come after.
        options(o);
        Controller controller(o);
        answers(controller);
        Settings::setIpAddress(QString::fromStdString(controller.address()));
        // The configuration must be on disk before the item runs, with the address of this row's
        // controller in it.
        QVERIFY(writeAll(ws.file(QStringLiteral("config/tovex.ini")),
                         "[connection]\nip_address=" + QByteArray::fromStdString(controller.address()) +
                             "\n[robot]\nuser=exam\npassword=" + kPassword.toUtf8() + "\n"));
        // Capturing starts before the item is built, so the search for the password covers
        // construction as well as the run.
        ThreadLog log;
        ConnectTestItem item(1);
        auto relmo = std::make_shared<kovo::zorv_sdk::Relmo>();
        QCOMPARE(int(runItem(item, relmo)), status);
        // The result handed back by the run and the status the item keeps must agree.
        QCOMPARE(int(item.status()), status);
        QCOMPARE(labelText(item, "lbl_tips"), tip);
        QCOMPARE(shown(item, "frm_tips"), !tip.isEmpty());
        QCOMPARE(item.details(), details);
        QCOMPARE(labelText(item, "lbl_ip"), QString::fromStdString(controller.address()));
        QVERIFY(shown(item, "frm_ip"));
        QCOMPARE(shown(item, "wd_kovo_version"), !version.isEmpty());
        // The OEM row follows the control version, not its own text: after a failure the label
        // reads "No OEM" but is hidden.
        QCOMPARE(shown(item, "wd_oem_version"), !version.isEmpty());
        QCOMPARE(labelText(item, "lbl_kovo_version"), version);
        QCOMPARE(item.getControlSoftwareVersion(), version);
        QCOMPARE(labelText(item, "lbl_oem_version"), oem);
        // "No OEM" is display text. The getter reports a missing OEM version as an empty string,
        // so callers need not know the wording.
        QCOMPARE(item.getOemVersion(), oem == QLatin1String("No OEM") ? QString() : oem);
        if (status == TestItemInterface::PassTest) {
            // The connection object belongs to the caller, and a pass leaves it logged in after
            // the item has finished.
            QVERIFY(relmo->hasLogined());
        }
        // The probe saw the item, and only when it was reachable.
        if (o.withProbe && o.probeMode == ProbePort::Mode::Accept) {
            // The controller may count the connection slightly after the client sees it
            // established, so the check waits. Exactly one means the item does not probe twice.
            QTRY_COMPARE(controller.probe().connections(), std::size_t(1));
        }
        // The password is a secret: no log line carries it.
        QCOMPARE(log.count(kPassword), 0);
        QCOMPARE(log.find(QStringLiteral("Connected to %1:30000").arg(labelText(item, "lbl_ip"))).type, QtInfoMsg);
    }

    // The frame across runs: the form after construction, the status changes
    // a first and a second run emit, and what a failed run leaves of a pass.
    void runs()
    {
        ItemRig rig(20);
        QVERIFY(writeAll(rig.workspace().file(QStringLiteral("config/tovex.ini")),
                         "[connection]\nip_address=127.0.3.20\n"));
        ConnectTestItem item(1);
        QCOMPARE(labelText(item, "lbl_title"), QStringLiteral("1. Connection successful"));
        QCOMPARE(item.title(), QStringLiteral("Connect"));
        QCOMPARE(labelText(item, "lbl_status"), QStringLiteral("No Test"));
        QCOMPARE(item.findChild<QWidget*>(QStringLiteral("frm_status"))->property("test_status").toString(),
                 QStringLiteral("no_test"));
        // A new item has nothing to report, so the rows that a run fills start hidden.
        for (const char* row : {"frm_tips", "frm_ip", "wd_kovo_version", "wd_oem_version", "frm_setup_env_version"}) {
            QVERIFY2(!shown(item, row), row);
        }

        // Created after the item, so the count covers the run and not the construction.
        QSignalSpy spy(&item, &TestItemInterface::sigStatusChanged);
        auto relmo = std::make_shared<kovo::zorv_sdk::Relmo>();
        QCOMPARE(runItem(item, relmo), TestItemInterface::PassTest);
        QCOMPARE(spy.count(), 2); // Testing, PassTest: the reset of a fresh item changes nothing
        QCOMPARE(item.findChild<QWidget*>(QStringLiteral("frm_status"))->property("test_status").toString(),
                 QStringLiteral("pass_test"));
        QCOMPARE(labelText(item, "lbl_status"), QStringLiteral("Pass Test"));
        QVERIFY(shown(item, "frm_setup_env_version"));
        QCOMPARE(labelText(item, "lbl_setup_env_version"), QStringLiteral("2.3.1"));

        // A second run while logged in powers off and disconnects first.
        QVERIFY(relmo->hasLogined());
        // Remembered so that the second run can be checked to have opened exactly one new
        // connection rather than reusing the old one.
        const std::size_t connections = rig.controller().rpc().connections();
        spy.clear();
        QCOMPARE(runItem(item, relmo), TestItemInterface::PassTest);
        QCOMPARE(spy.count(), 3); // NoTest, Testing, PassTest
        // One call in total: the first run found no login and had nothing to power off, so this
        // one belongs to the second run.
        QCOMPARE(callCount(rig.controller(), "rob1.RobotManage.poweroff"), 1);
        QCOMPARE(rig.controller().rpc().connections(), connections + 1);

        // Another address where nothing listens: only the address and the
        // tip remain of the pass.
        relmo->disconnectFromServer();
        // The same item is run again with a changed file, which shows that the address is read at
        // each run and not kept from construction.
        QVERIFY(writeAll(rig.workspace().file(QStringLiteral("config/tovex.ini")),
                         "[connection]\nip_address=127.0.3.21\n"));
        QCOMPARE(runItem(item, relmo), TestItemInterface::NG);
        QCOMPARE(labelText(item, "lbl_ip"), QStringLiteral("127.0.3.21"));
        QVERIFY(shown(item, "frm_ip"));
        QVERIFY(shown(item, "frm_tips"));
        // These rows were visible after the pass; a failed run must hide them, or the operator
        // would see versions of another controller.
        for (const char* row : {"wd_kovo_version", "wd_oem_version", "frm_setup_env_version"}) {
            QVERIFY2(!shown(item, row), row);
        }
        // The stored version is cleared too, so code asking the item after a failure does not get
        // the value of the earlier pass.
        QCOMPARE(item.getControlSoftwareVersion(), QString());
        QCOMPARE(item.findChild<QWidget*>(QStringLiteral("frm_status"))->property("test_status").toString(),
                 QStringLiteral("NG"));
    }

    // The item's texts go through translation: its own in its class's
    // context, the form's in the form's.
    void translationContexts()
    {
        // Must be in place before the item is built. The marks show context and source text, so a
        // string looked up in the wrong context fails even if its wording is right.
        MarkedTranslations marked;
        ConnectTestItem item(1);
        QCOMPARE(item.name(), QStringLiteral("<kovo::tovex::ConnectTestItem:Connection successful>"));
        QCOMPARE(item.title(), QStringLiteral("<kovo::tovex::ConnectTestItem:Connect>"));
        QCOMPARE(labelText(item, "lbl_kovo_version_title"), QStringLiteral("<ConnectTestItem:KOVO version:>"));
        QCOMPARE(labelText(item, "lbl_tips_title"), QStringLiteral("<ConnectTestItem:Tips:>"));
        // The status text has a context of its own, which is neither the item's class nor its
        // form.
        QCOMPARE(labelText(item, "lbl_status"), QStringLiteral("<QObject/test_item:No Test>"));
    }
};

QTEST_MAIN(ConnectTestItemTest)
#include "connect_test_item_test.moc"
