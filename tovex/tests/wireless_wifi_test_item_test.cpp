// Exam item 8 against the fake controller's HTTP service: the gates before
// the request, each answer of the wireless configuration, and the SSID rule
// (format first, then the fourth segment, then the third). The network's
// pass phrase in the answers never reaches the log, the tips or the details.

#include <QElapsedTimer>
#include <QtTest>

#include <chrono>

#include "controller_http.h"
#include "exam_test_support.h"
#include "item_test_support.h"
#include "wireless_wifi_test_item.h"

using fake_controller::Controller;
using fake_controller::ControllerOptions;
using fake_controller::HttpAnswer;
using fake_controller::RpcReply;
using kovo::tovex::RobotInfo;
using kovo::tovex::Settings;
using kovo::tovex::TestItemInterface;
using kovo::tovex::WirelessWifiTestItem;
using nlohmann::json;
using namespace tovex_test;
using namespace std::chrono_literals;

namespace {

// The tests register the answer and count the requests under this same path.
constexpr char kConfigPath[] = "/api/network/get-wireless-config";
// A text that occurs nowhere else, so finding it in the log or the details can only mean that it
// came from the controller's answer.
constexpr char kSecret[] = "wifi-secret-Xq9";
// Four parts joined by hyphens: the fixed word, one or more letters or digits, then twice exactly
// four. The expected tip quotes this pattern, so it must match the item's own text to the
// character.
const QString kPattern = QStringLiteral("^Deziz-[A-Za-z0-9]+-[A-Za-z0-9]{4}-[A-Za-z0-9]{4}$");

// What the item finds before it asks the controller.
enum Setup
{
    // outcomes() turns these values into the state before the run. The table stores them as int,
    // which spares the enum a meta-type declaration.
    Ready,        // item 3 passed, a control box with a wireless card described
    WebWarning,   // item 3 ended in a warning
    NoWebItem,    // item 3 not linked
    NoDescription, // no RobotInfo on the Relmo
    NotRead,      // a RobotInfo without a control box read
    NoCard,       // a control box without a wireless card described
    HostName,     // the settings hold a host name
};

// Both parameters are JSON values so that a row can send a wrong type, such as 42 for the SSID or
// the text "true" for success. The pass phrase is put in twice, directly in data and inside the
// list of wlans, so that hiding just the outer one is not enough.
json config(const json& ssid, const json& success = true)
{
    return json{{"success", success},
                {"code", 0},
                {"message", "ok"},
                {"data",
                 {{"ssid", ssid},
                  {"passwd", kSecret},
                  {"status", "running"},
                  {"wlans", json::array({{{"name", "wlan0"}, {"passwd", kSecret}}})}}}};
}

// The controller's answers: the serial number "CBS1-ABCDWXYZ" of the
// control box, the newer interface, and `answer` for the configuration.
TuneController answers(HttpAnswer answer, std::function<void(Controller&)> more = {})
{
    // The returned function owns copies of both arguments, as it is called long after this one
    // returns. `more` runs last and so can replace what the lines before it have set.
    return [answer, more](Controller& c) {
        c.setCustomParameter("hardware_interface_version", "ROBOT_DRIVER");
        // The rule compares the end of this serial: ABCD for the third segment of the SSID and
        // WXYZ for the fourth. The robot's serial below ends in 1111 and 2222, so a mix-up of the
        // two cannot pass unnoticed.
        c.setCustomParameter("get_cb_serial", "CBS1-ABCDWXYZ");
        c.setCustomParameter("get_robot_serial", "ZR5-11112222");
        c.http().on(kConfigPath, answer);
        // Most rows give no extra step, and calling an empty std::function throws.
        if (more) {
            more(c);
        }
    };
}

// A well-formed answer that differs from the others in its SSID alone; with the default serial,
// the name decides the outcome.
TuneController ssid(const char* name)
{
    return answers(HttpAnswer::json(config(name)));
}

// Replaces the default serial. The lambda keeps the bare pointer, so the serial must be a literal
// or something else that outlives the table.
TuneController cbSerial(const char* serial, const char* name)
{
    return answers(HttpAnswer::json(config(name)),
                   [serial](Controller& c) { c.setCustomParameter("get_cb_serial", serial); });
}

} // namespace

// outcomes_data() describes the state before the run, the controller's answer and the expected
// end; outcomes() builds that state, runs the item once and also searches its log for the pass
// phrase. slowHang() and stopDuringTheAnswer() repeat the passing set-up by hand, since they need
// their own timing and, for the stop, their own thread.
class WirelessWifiTestItemTest : public QObject
{
    Q_OBJECT

private slots:
    // The requests column says how far the item got: 0 when something ended the run before the
    // configuration was asked for, 1 otherwise. An SSID is expected wherever a name was read, also
    // when it is refused.
    void outcomes_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("setup");
        QTest::addColumn<TuneController>("answers");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("ssid");   // the form's SSID row, "" when hidden
        QTest::addColumn<int>("requests");   // HTTP requests the controller saw

        const int pass = TestItemInterface::PassTest;
        const int warn = TestItemInterface::Warning;
        const int ng = TestItemInterface::NG;
        const QString third = QStringLiteral(
            "The WIFI name does not comply with the specifications. The third segment does not match the production "
            "date (year and month) of the control cabinet.");
        const QString fourth = QStringLiteral(
            "The WIFI name does not comply with the specifications. The fourth segment does not match the last 4 "
            "digits of the control cabinet serial number.");
        // Both values go into a single arg() call, which fills the places in one go. Chained calls
        // would look for place markers in the text already inserted.
        const auto format = [](const QString& name) {
            return QStringLiteral("The format of the WIFI name does not comply with the specifications.Format: %1, "
                                  "Name: %2.")
                .arg(kPattern, name);
        };
        const QString hostapd = QStringLiteral(
            "Failed to retrieve WIFI information, possibly because the (ARM: /etc/hostapd-5g.conf, "
            "/etc/hostapd-2.4g.conf; x86: /etc/create_ap.conf) file does not exist, causing hostapd/create_ap to fail "
            "in proper configuration and startup.");
        const QString noData = QStringLiteral("Data field is missing or invalid.");
        const QString network = QStringLiteral("Network error.");

        // The SSID rule.
        QTest::newRow("rule kept") << 190 << int(Ready) << ssid("Deziz-X7-ABCD-WXYZ") << pass << ""
                                   << "Deziz-X7-ABCD-WXYZ" << 1;
        // ABCE against ABCD from the serial: a wrong third segment is a warning, while a wrong
        // fourth one in the next row is NG.
        QTest::newRow("third segment differs") << 191 << int(Ready) << ssid("Deziz-X7-ABCE-WXYZ") << warn << third
                                               << "Deziz-X7-ABCE-WXYZ" << 1;
        QTest::newRow("fourth segment differs") << 192 << int(Ready) << ssid("Deziz-X7-ABCD-WXYA") << ng << fourth
                                                << "Deziz-X7-ABCD-WXYA" << 1;
        // The two faults differ in severity, so the order matters: reporting the third segment
        // first would turn this NG into a warning.
        QTest::newRow("both differ: the fourth first") << 193 << int(Ready) << ssid("Deziz-X7-ABCE-WXYA") << ng
                                                       << fourth << "Deziz-X7-ABCE-WXYA" << 1;
        // The pattern allows small letters, so the format is fine, but the comparison with the
        // serial tells abcd and wxyz from ABCD and WXYZ.
        QTest::newRow("segments in other case") << 194 << int(Ready) << ssid("Deziz-X7-abcd-wxyz") << ng << fourth
                                                << "Deziz-X7-abcd-wxyz" << 1;
        // Each name breaks the pattern in one place: first word, its capital, a third part of
        // three, an empty second part, a fifth part, an underscore, a line break at the end. The
        // last is the subtle one: in Perl-style patterns $ also matches before a final line break,
        // so a plain search would accept it.
        for (const char* name : {"cobot-X7-ABCD-WXYZ", "deziz-X7-ABCD-WXYZ", "Deziz-X7-ABC-WXYZ", "Deziz--ABCD-WXYZ",
                                 "Deziz-X7-ABCD-WXYZ-1", "Deziz-X_7-ABCD-WXYZ", "Deziz-X7-ABCD-WXYZ\n"}) {
            // Counts on through the loop, so the seven names take 195 to 201. An eighth would take
            // 202, the number of the next row.
            static int next = 195;
            QTest::addRow("format: %s", name) << next++ << int(Ready) << ssid(name) << ng
                                              << format(QString::fromUtf8(name)) << QString::fromUtf8(name) << 1;
        }
        // The shortest second part that the pattern accepts.
        QTest::newRow("a name of one letter") << 202 << int(Ready) << ssid("Deziz-X-ABCD-WXYZ") << pass << ""
                                              << "Deziz-X-ABCD-WXYZ" << 1;
        // A serial shorter than four characters matches nothing, not even when the segment is the
        // serial filled up with a zero.
        QTest::newRow("serial of three characters") << 203 << int(Ready) << cbSerial("XYZ", "Deziz-X7-0XYZ-0XYZ") << ng
                                                    << fourth << "Deziz-X7-0XYZ-0XYZ" << 1;
        // An empty serial must not count as agreeing with whatever the name holds.
        QTest::newRow("no serial") << 204 << int(Ready) << cbSerial("", "Deziz-X7-ABCD-WXYZ") << ng << fourth
                                   << "Deziz-X7-ABCD-WXYZ" << 1;
        // Four characters are enough, and here they serve both segments. This fits a third segment
        // taken as the first four of the last eight characters: ABCD from CBS1-ABCDWXYZ, and WXYZ
        // from a serial that has no more than that.
        QTest::newRow("serial of four characters") << 205 << int(Ready) << cbSerial("WXYZ", "Deziz-X7-WXYZ-WXYZ")
                                                   << pass << "" << "Deziz-X7-WXYZ-WXYZ" << 1;
        // Robots of the zorv_OR family carry the cabinet's serial number.
        QTest::newRow("robot's serial for zorv_OR")
            << 206 << int(Ready)
            << answers(HttpAnswer::json(config("Deziz-X7-1111-2222")),
                       [](Controller& c) {
                           c.rpc().on("rob1.RobotConfig.getRobotType", RpcReply::withResult("zorv_OR5"));
                       })
            << pass << "" << "Deziz-X7-1111-2222" << 1;
        // The family name must stand at the start of the type. Here it comes after an x, so the
        // control box's serial counts, and 2222 is compared with WXYZ.
        QTest::newRow("control box serial for other robots")
            << 207 << int(Ready)
            << answers(HttpAnswer::json(config("Deziz-X7-1111-2222")),
                       [](Controller& c) {
                           c.rpc().on("rob1.RobotConfig.getRobotType", RpcReply::withResult("xzorv_OR5"));
                       })
            << ng << fourth << "Deziz-X7-1111-2222" << 1;

        // The answer.
        QTest::newRow("success false, valid SSID") << 208 << int(Ready)
                                                   << answers(HttpAnswer::json(config("Deziz-X7-ABCD-WXYZ", false)))
                                                   << ng << hostapd << "" << 1;
        // As with the health address, the text "true" is not the value true.
        QTest::newRow("success as text") << 209 << int(Ready)
                                         << answers(HttpAnswer::json(config("Deziz-X7-ABCD-WXYZ", "true"))) << ng
                                         << hostapd << "" << 1;
        // A missing "success" is treated like a false one.
        QTest::newRow("empty object") << 210 << int(Ready) << answers(HttpAnswer::json(json::object())) << ng
                                      << hostapd << "" << 1;
        QTest::newRow("an array") << 211 << int(Ready) << answers(HttpAnswer::json(json::array({config("x")}))) << ng
                                  << hostapd << "" << 1;
        QTest::newRow("no data") << 212 << int(Ready) << answers(HttpAnswer::json({{"success", true}})) << ng << noData
                                 << "" << 1;
        // An empty object is reported like a missing one; it does not get as far as the check of
        // the name.
        QTest::newRow("empty data") << 213 << int(Ready)
                                    << answers(HttpAnswer::json({{"success", true}, {"data", json::object()}})) << ng
                                    << noData << "" << 1;
        QTest::newRow("data as text") << 214 << int(Ready)
                                      << answers(HttpAnswer::json({{"success", true}, {"data", "ssid"}})) << ng
                                      << noData << "" << 1;
        // A number is read as an empty name, which fails the pattern. The tip therefore ends in
        // "Name: ." and the SSID row stays hidden.
        QTest::newRow("SSID not text") << 215 << int(Ready) << answers(HttpAnswer::json(config(42))) << ng
                                       << format(QString()) << "" << 1;
        // The text breaks off after the pass phrase with both braces open, so it cannot be parsed
        // and no member can be picked out and masked. Logging such a body as it came would expose
        // the phrase, which outcomes() checks.
        QTest::newRow("not JSON, pass phrase inside")
            << 216 << int(Ready)
            << answers(HttpAnswer::text(std::string(R"({"success": true, "data": {"passwd": ")") + kSecret + "\""))
            << ng << "Error parsing json" << "" << 1;
        // The status counts before the body. This is a warning, as the controller could not be
        // asked, and not NG.
        QTest::newRow("404") << 217 << int(Ready) << answers(HttpAnswer::json(config("Deziz-X7-ABCD-WXYZ"), 404))
                             << warn << network << "" << 1;
        // The name is correct and shown and the request was made, yet the run ends in a warning:
        // the interface version limits the verdict, not the query.
        QTest::newRow("old protocol")
            << 218 << int(Ready)
            << answers(HttpAnswer::json(config("Deziz-X7-ABCD-WXYZ")),
                       [](Controller& c) { c.setCustomParameter("hardware_interface_version", "LEGACY"); })
            << warn << "The old protocol does not support Wi-Fi name detection." << "Deziz-X7-ABCD-WXYZ" << 1;
        QTest::newRow("answer after a while") << 219 << int(Ready) << answers([] {
            auto a = HttpAnswer::json(config("Deziz-X7-ABCD-WXYZ"));
            a.delay = 500ms;
            return a;
        }()) << pass << "" << "Deziz-X7-ABCD-WXYZ" << 1;
        // With 0 requests expected, the serial has to be read before the configuration. A run that
        // cannot compare does not ask for the name.
        QTest::newRow("serial unreadable")
            << 220 << int(Ready)
            << answers(HttpAnswer::json(config("Deziz-X7-ABCD-WXYZ")),
                       [](Controller& c) {
                           c.setCustomParameterReply("get_cb_serial", RpcReply::withError(-32000, "busy"));
                       })
            << ng << refusedRead("busy") << "" << 0;

        // The gates before the request.
        QTest::newRow("web pendant warned") << 221 << int(WebWarning) << ssid("Deziz-X7-ABCD-WXYZ") << warn
                                            << "Neither WebMarlu is running." << "" << 0;
        // The 0 at the end of the tip is the item pointer that was not set. This is NG, while an
        // item 3 that merely warned gives a warning.
        QTest::newRow("web pendant item missing")
            << 222 << int(NoWebItem) << ssid("Deziz-X7-ABCD-WXYZ") << ng
            << "Failed to obtain WebMarlu test items.web_marlu_test_item_ = 0" << "" << 0;
        // A card is judged only from a description read in this exam.
        const QString noCard = QStringLiteral("The control box does not have an integrated wireless network card.");
        const QString notRead =
            QStringLiteral("The control box description was not read, so its wireless network card was not checked.");
        QTest::newRow("no description attached") << 223 << int(NoDescription) << ssid("Deziz-X7-ABCD-WXYZ") << warn
                                                 << notRead << "" << 0;
        QTest::newRow("control box description not read") << 224 << int(NotRead) << ssid("Deziz-X7-ABCD-WXYZ")
                                                           << warn << notRead << "" << 0;
        QTest::newRow("control box without a card") << 227 << int(NoCard) << ssid("Deziz-X7-ABCD-WXYZ") << warn
                                                    << noCard << "" << 0;
        // The name is not looked up, although localhost would resolve. The run ends as if the
        // network had failed, with no request made.
        QTest::newRow("host name in the settings") << 225 << int(HostName) << ssid("Deziz-X7-ABCD-WXYZ") << warn
                                                   << network << "" << 0;
    }

    // Builds the row's state from a passing one by leaving out or changing a single thing, so a
    // failure points to the gate the row is about.
    void outcomes()
    {
        QFETCH(int, n);
        QFETCH(int, setup);
        QFETCH(TuneController, answers);
        QFETCH(int, status);
        QFETCH(QString, tip);
        QFETCH(QString, ssid);
        QFETCH(int, requests);

        // The HTTP service is off unless switched on here; the RPC side is needed as well, for the
        // serials and the robot type.
        ItemRig rig(n, onBlock4(n, [](ControllerOptions& o) { o.withHttp = true; }));
        answers(rig.controller());
        auto relmo = rig.relmo();
        QVERIFY(relmo);
        // Three stages: no description at all, one attached without a control box type, and one
        // with a type. CB_M2 is the type without a wireless card, CB_S1 the one with it.
        if (setup != NoDescription) {
            RobotInfo* info = rig.withDescriptions();
            QVERIFY(info);
            if (setup != NotRead) {
                QVERIFY(info->setControlboxType(setup == NoCard ? QStringLiteral("CB_M2") : QStringLiteral("CB_S1")));
            }
        }
        // Changed after the Relmo is made, so the item's HTTP address is affected and the Relmo is
        // not.
        if (setup == HostName) {
            Settings::setIpAddress(QStringLiteral("localhost"));
        }
        // Plays item 3 with a fixed status. It is declared before the item under test and so
        // destroyed after it, which keeps the pointer valid for the item's whole life.
        FakeItem web(3, QStringLiteral("web"));
        web.setStatus(setup == WebWarning ? TestItemInterface::Warning : TestItemInterface::PassTest);
        WirelessWifiTestItem item(8);
        if (setup != NoWebItem) {
            item.setWebMarluTestItem(&web);
        }
        // Connecting and describing the robot may read this parameter too, so the check below
        // compares with the count from here and not with zero.
        const int interfaceReads = rig.controller().customParameterReads("hardware_interface_version");

        ThreadLog log;
        checkRun(item, relmo, status, tip);
        QCOMPARE(labelText(item, "lbl_ssid"), ssid);
        // The row follows the name and not the verdict: a refused name is shown, an unread one is
        // not.
        QCOMPARE(shown(item, "wd_ssid"), !ssid.isEmpty());
        // This line is there even without a name, as "SSID: ."; with a tip it comes second, after
        // a line break.
        const QString info = QStringLiteral("SSID: %1.").arg(ssid);
        QCOMPARE(item.details(), tip.isEmpty() ? info : QStringLiteral("Tips: ") + tip + QStringLiteral("\r\n") + info);
        QCOMPARE(int(rig.controller().http().requestCount(kConfigPath)), requests);
        // The host name row is the exception with one read: its address is refused after the
        // interface version was asked for, whereas the other gates end the run earlier.
        if (setup != Ready) {
            // Nothing is read from the controller before the gates.
            QCOMPARE(rig.controller().customParameterReads("hardware_interface_version"),
                     interfaceReads + (setup == HostName ? 1 : 0));
        }
        QCOMPARE(log.count(QLatin1String(kSecret)), 0);
        QVERIFY(!item.details().contains(QLatin1String(kSecret)));
        // Guards the search above against passing for nothing: an item that logged no answer could
        // not leak the phrase either. Rows that end in a warning are left out, since the 404 among
        // them has no answer to show.
        if (requests > 0 && status != TestItemInterface::Warning) {
            QVERIFY(log.count(QStringLiteral("Response:")) > 0);
        }
    }

    // Slow (the item's bound, 10 s): the service takes the request and
    // never answers; the item ends within its bound.
    void slowHang()
    {
        // The gates have to be open here, with a card described and item 3 passed, or the run
        // would end at once without a request.
        ItemRig rig(226, onBlock4(226, [](ControllerOptions& o) { o.withHttp = true; }));
        answers(HttpAnswer::hanging())(rig.controller());
        auto relmo = rig.relmo();
        QVERIFY(relmo);
        RobotInfo* info = rig.withDescriptions();
        QVERIFY(info && info->setControlboxType(QStringLiteral("CB_S1")));
        FakeItem web(3, QStringLiteral("web"));
        web.setStatus(TestItemInterface::PassTest);
        WirelessWifiTestItem item(8);
        item.setWebMarluTestItem(&web);
        QElapsedTimer timer;
        timer.start();
        // The limit of 30 s leaves the item's own 10 s room to run out first.
        QCOMPARE(runItem(item, relmo, 30000), TestItemInterface::Warning);
        // The lower limit proves that the item really waited; a closed gate would end in a warning
        // too, but within moments.
        QVERIFY(timer.elapsed() >= kovo::tovex::ControllerHttp::kTimeoutMs - 100);
        QVERIFY(timer.elapsed() < kovo::tovex::ControllerHttp::kTimeoutMs + 5000);
        QCOMPARE(labelText(item, "lbl_tips"), QStringLiteral("Network error."));
    }

    // The exam's shut-down while the answer is on its way: it asks the
    // thread to stop and quits its event loop, which ends the item's own
    // loop too. No answer came, and the stopped item is not judged.
    void stopDuringTheAnswer()
    {
        // The same open gates as in slowHang(), but the item runs in a thread of its own so that
        // this one can stop it in mid-request.
        ItemRig rig(229, onBlock4(229, [](ControllerOptions& o) { o.withHttp = true; }));
        // Judged, this name would give a warning: WXYZ fits the serial, but 2222 is not ABCD.
        // NoTest below can therefore not be mistaken for a verdict on it.
        auto late = HttpAnswer::json(config("Deziz-ZR5-2222-WXYZ"));
        late.delay = 3s;
        answers(late)(rig.controller());
        auto relmo = rig.relmo();
        QVERIFY(relmo);
        RobotInfo* info = rig.withDescriptions();
        QVERIFY(info && info->setControlboxType(QStringLiteral("CB_S1")));
        FakeItem web(3, QStringLiteral("web"));
        web.setStatus(TestItemInterface::PassTest);
        WirelessWifiTestItem item(8);
        item.setWebMarluTestItem(&web);
        TestItemInterface::TestStatus result = TestItemInterface::Testing;
        std::unique_ptr<QThread> thread(QThread::create([&] { result = item.test(relmo); }));
        thread->start();
        // The stop must fall between request and answer. The answer takes 3 s, which leaves time
        // for the two calls below.
        QVERIFY(rig.controller().http().waitForRequests(1, 5s));
        ThreadLog log;
        // First the stop, then the quit: an item woken by the quit must already find the stop set,
        // or it would take the missing answer for a network error.
        thread->requestInterruption();
        thread->quit();
        QVERIFY(thread->wait(5000));
        QCOMPARE(result, TestItemInterface::NoTest);
        // Neither the empty body of the broken-off reply nor its error may be reported, as the
        // controller did nothing wrong.
        QCOMPARE(log.count("Error parsing json"), 0);
        QCOMPARE(log.count("Network error."), 0);
        QCoreApplication::processEvents(); // the queued status changes
        QVERIFY(!shown(item, "frm_tips"));
    }

    // As for the other items, the translations are marked before the item is made, and the frame
    // for the tips and the SSID row are hidden until a run fills them.
    void form()
    {
        MarkedTranslations marked;
        WirelessWifiTestItem item(8);
        QCOMPARE(item.name(), QStringLiteral("<kovo::tovex::WirelessWifiTestItem:Wireless network compliance>"));
        QCOMPARE(item.title(), QStringLiteral("<kovo::tovex::WirelessWifiTestItem:WIFI>"));
        QCOMPARE(labelText(item, "lbl"), QStringLiteral("<WirelessWifiTestItem:SSID:>"));
        QCOMPARE(labelText(item, "lbl_tips_title"), QStringLiteral("<WirelessWifiTestItem:Tips:>"));
        QVERIFY(!shown(item, "wd_ssid"));
        QVERIFY(!shown(item, "frm_tips"));
    }
};

// The items are widgets, so the tests need a display platform; Qt's offscreen one will do where
// there is no screen.
QTEST_MAIN(WirelessWifiTestItemTest)
#include "wireless_wifi_test_item_test.moc"
