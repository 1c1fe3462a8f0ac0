// Exam item 3 against the fake controller's HTTP service: one row per answer
// of the health address, the address of the settings, and a service that
// never answers.

#include <QElapsedTimer>
#include <QtTest>

#include <chrono>

#include "controller_http.h"
#include "exam_test_support.h"
#include "item_test_support.h"
#include "wireless_test_item.h"

using fake_controller::Controller;
using fake_controller::ControllerOptions;
using fake_controller::HttpAnswer;
using kovo::tovex::Settings;
using kovo::tovex::TestItemInterface;
using kovo::tovex::WirelessTestItem;
using namespace tovex_test;
using namespace std::chrono_literals;

namespace {

// Used both to register the answer and to check the request's target, so a query or a trailing
// slash added by the item would fail the comparison.
constexpr char kHealth[] = "/api/health";

// A controller with no other service than its web pendant's.
ControllerOptions webOnly(int n)
{
    // The number becomes the last part of a loopback address: 170 gives 127.0.4.170. It must fit
    // in one octet and differ between tests, which keeps their controllers apart.
    ControllerOptions o;
    o.address = "127.0.4." + std::to_string(n);
    // With these services off, an item that asked for more than the web service would find nothing
    // to talk to.
    o.withRpc = o.withRtde = o.withScript = false;
    o.withHttp = true;
    return o;
}

} // namespace

// Makes HttpAnswer known to Qt's meta-type system, so that it can be a column and be fetched
// again. The macro specialises a Qt template and therefore stands outside the unnamed namespace
// and above its first use.
Q_DECLARE_METATYPE(HttpAnswer)

class WirelessTestItemTest : public QObject
{
    Q_OBJECT

private slots:
    // The rows fix the order of judgement: first the HTTP status, then whether the body parses,
    // then the member "success". Each of the three failures has its own tip, and all of them are
    // warnings.
    void outcomes_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<HttpAnswer>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("tip");

        const int warn = TestItemInterface::Warning;
        // Braces around pairs that begin with a text make a JSON object, here {"success": true}.
        QTest::newRow("healthy") << 170 << HttpAnswer::json({{"success", true}}) << int(TestItemInterface::PassTest)
                                 << "";
        QTest::newRow("healthy among other members")
            << 171 << HttpAnswer::json({{"code", 0}, {"success", true}, {"data", nullptr}})
            << int(TestItemInterface::PassTest) << "";
        // Only the JSON value true passes. The text "true" here and the number 1 below are
        // refused, so the item must not convert the value.
        QTest::newRow("success as text") << 172 << HttpAnswer::json({{"success", "true"}}) << warn << "Data error";
        QTest::newRow("success false") << 173 << HttpAnswer::json({{"success", false}}) << warn << "Data error";
        QTest::newRow("success as number") << 174 << HttpAnswer::json({{"success", 1}}) << warn << "Data error";
        // Spelled out because empty braces would make a JSON null instead of an empty object.
        QTest::newRow("empty object") << 175 << HttpAnswer::json(nlohmann::json::object()) << warn << "Data error";
        // A single value in braces becomes the array [true]. It parses, so it is a data error and
        // not a parse error, and looking up a member in it must not bring the item down.
        QTest::newRow("an array") << 176 << HttpAnswer::json({true}) << warn << "Data error";
        // A reply of status 200 with nothing in it counts as unreadable JSON, not as missing data.
        QTest::newRow("empty body") << 177 << HttpAnswer::text("") << warn << "Error parsing json";
        QTest::newRow("not JSON") << 178 << HttpAnswer::text("OK") << warn << "Error parsing json";
        // The body alone would pass, so the warning proves that the status is looked at first.
        QTest::newRow("404 whatever the body") << 179 << HttpAnswer::json({{"success", true}}, 404) << warn
                                               << "Network error.";
        QTest::newRow("503") << 180 << HttpAnswer::text("starting", 503) << warn << "Network error.";
        // The delay is a field of the answer, so a lambda called on the spot builds the value
        // inside the row.
        QTest::newRow("answer after a while") << 181 << [] {
            auto a = HttpAnswer::json({{"success", true}});
            a.delay = 500ms;
            return a;
        }() << int(TestItemInterface::PassTest) << "";
    }

    // The item gets a default-made Relmo that was never connected, so what it finds out has to
    // come over HTTP from the address in the settings.
    void outcomes()
    {
        QFETCH(int, n);
        QFETCH(HttpAnswer, answer);
        QFETCH(int, status);
        QFETCH(QString, tip);

        TempWorkspace ws;
        Controller controller(webOnly(n));
        controller.http().on(kHealth, answer);
        Settings::setIpAddress(QString::fromStdString(controller.address()));
        WirelessTestItem item(3);
        checkRun(item, std::make_shared<kovo::zorv_sdk::Relmo>(), status, tip);
        QCOMPARE(item.details(), tip.isEmpty() ? QString() : QStringLiteral("Tips: ") + tip);
        // One plain GET of the health address, nothing of the item's own.
        const auto requests = controller.http().requests();
        // Exactly one request, also in the rows that fail: the item does not try again after a 404
        // or a body it cannot read.
        QCOMPARE(requests.size(), std::size_t(1));
        QCOMPARE(requests[0].method, std::string("GET"));
        QCOMPARE(requests[0].target, std::string(kHealth));
        QCOMPARE(requests[0].body, std::string());
        // The header names are looked up in lower case. A GET without a body has no content to
        // describe, so this header must be missing.
        QCOMPARE(requests[0].headers.count("content-type"), std::size_t(0));
        QCOMPARE(requests[0].headers.at("host"), controller.address() + ":8090");
    }

    // Nothing listens, or the settings hold something else than an IPv4
    // address: the item never builds a URL from it.
    void unreachable_data()
    {
        // The result is the same for all rows, a network error. The flag tells whether the address
        // itself is acceptable, which unreachable() checks apart from the run.
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("ipv4");
        // A well-formed address without a controller: the one in unreachable() has 183, not 182.
        QTest::newRow("nothing listens") << "127.0.4.182" << true;
        QTest::newRow("a host name") << "localhost" << false;
        QTest::newRow("a path") << "127.0.4.183:8090/api/reboot?x=" << false;
        // In a URL the part before the @ is a user name and the host is what follows, again the
        // decoy's address.
        QTest::newRow("a user part") << "evil@127.0.4.183" << false;
        QTest::newRow("short form") << "127.1" << false;
        QTest::newRow("IPv6") << "::1" << false;
        QTest::newRow("empty") << "" << false;
    }

    // The decoy listens at the address hidden in two of the rows. A URL built from such a text
    // would reach it and leave a request there, whatever the item reports.
    void unreachable()
    {
        QFETCH(QString, address);
        QFETCH(bool, ipv4);
        TempWorkspace ws;
        Controller decoy(webOnly(183));
        Settings::setIpAddress(address);
        WirelessTestItem item(3);
        QCOMPARE(runItem(item, std::make_shared<kovo::zorv_sdk::Relmo>()), TestItemInterface::Warning);
        QCOMPARE(labelText(item, "lbl_tips"), QStringLiteral("Network error."));
        QCOMPARE(decoy.http().requests().size(), std::size_t(0));
        // A refused text gives an empty address, which is how a caller can tell it from a usable
        // one.
        QCOMPARE(kovo::tovex::ControllerHttp::controllerAddress(), ipv4 ? address : QString());
    }

    void addresses()
    {
        // Blanks around an address are dropped, but leading zeros make it invalid: some parsers
        // take 001 as octal, so such a text has no single meaning.
        TempWorkspace ws;
        Settings::setIpAddress(QStringLiteral(" 192.168.1.20 "));
        QCOMPARE(kovo::tovex::ControllerHttp::controllerAddress(), QStringLiteral("192.168.1.20"));
        Settings::setIpAddress(QStringLiteral("192.168.001.20"));
        QCOMPARE(kovo::tovex::ControllerHttp::controllerAddress(), QString());
    }

    // Slow (the item's bound, 10 s): the service takes the request and
    // never answers; the item ends within its bound.
    void slowHang()
    {
        TempWorkspace ws;
        Controller controller(webOnly(184));
        controller.http().on(kHealth, HttpAnswer::hanging());
        Settings::setIpAddress(QString::fromStdString(controller.address()));
        WirelessTestItem item(3);
        QElapsedTimer timer;
        timer.start();
        // The third argument, 30 s, is well above the item's bound, so it is the item that ends
        // the wait and not the test.
        QCOMPARE(runItem(item, std::make_shared<kovo::zorv_sdk::Relmo>(), 30000), TestItemInterface::Warning);
        // Timers may fire slightly early, hence the 100 ms. With a bound of 10 s the run has to
        // take between 9.9 and 15 s: an early end would mean that the item failed for another
        // reason.
        QVERIFY(timer.elapsed() >= kovo::tovex::ControllerHttp::kTimeoutMs - 100);
        QVERIFY(timer.elapsed() < kovo::tovex::ControllerHttp::kTimeoutMs + 5000);
        QCOMPARE(labelText(item, "lbl_tips"), QStringLiteral("Network error."));
        // One request even after the timeout; a second try would also double the time.
        QCOMPARE(controller.http().requests().size(), std::size_t(1));
    }

    // A stop ends the wait at once, also when the exam's shut-down quits the
    // thread's event loop, which ends the item's own loop too: the answer
    // that had not come is no answer, and the stopped item is not judged. A
    // loop that quits without a stop has no answer either.
    void stopRequest_data()
    {
        // The three rows separate the two signals. The case with neither is left out, as it would
        // be an ordinary late answer.
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("stop");
        QTest::addColumn<bool>("quit");
        QTest::newRow("asked to stop") << 185 << true << false;
        QTest::newRow("asked to stop, its event loop told to quit") << 186 << true << true;
        QTest::newRow("its event loop told to quit") << 187 << false << true;
    }

    // Starts the item in a thread of its own, waits until its request has arrived, then sends the
    // row's signals and measures how long the thread still needs.
    void stopRequest()
    {
        QFETCH(int, n);
        QFETCH(bool, stop);
        QFETCH(bool, quit);
        TempWorkspace ws;
        Controller controller(webOnly(n));
        auto late = HttpAnswer::json({{"success", true}});
        // Longer than the 2 s allowed below, so a run that ends in time cannot have waited for the
        // answer.
        late.delay = 3s;
        controller.http().on(kHealth, late);
        Settings::setIpAddress(QString::fromStdString(controller.address()));
        WirelessTestItem item(3);
        TestItemInterface::TestStatus result = TestItemInterface::Testing;
        // Called directly with no Relmo. The result is written in the other thread and read after
        // wait(), which makes the access safe without a lock.
        std::unique_ptr<QThread> thread(QThread::create([&] { result = item.test(nullptr); }));
        thread->start();
        // Without this the signals could come before the request, and the test would no longer
        // cover an item that is waiting for its answer.
        QVERIFY(controller.http().waitForRequests(1, 5s));
        ThreadLog log;
        QElapsedTimer timer;
        timer.start();
        // The stop is requested before the quit: in the other order the item's loop could end
        // while no stop is set yet, and the run would be judged as in the third row.
        if (stop) {
            thread->requestInterruption();
        }
        if (quit) {
            thread->quit();
        }
        QVERIFY(thread->wait(5000));
        QVERIFY(timer.elapsed() < 2000);
        // An interrupted reply has an empty body, and an empty body of a finished reply is a parse
        // error (see "empty body" above). The item must notice the interruption before it parses.
        QCOMPARE(log.count("Error parsing json"), 0);
        QCoreApplication::processEvents(); // the queued status changes
        if (stop) {
            // A stopped run is no verdict on the controller: NoTest, with no tip and empty
            // details, and the log says why.
            QCOMPARE(result, TestItemInterface::NoTest);
            QCOMPARE(log.find("Error:").text, QStringLiteral("Error: stopped"));
            QCOMPARE(log.count("Network error."), 0);
            QVERIFY(!shown(item, "frm_tips"));
            QCOMPARE(item.details(), QString());
        } else {
            // With the loop ended but no stop requested, the missing answer is judged like a
            // failed connection.
            QCOMPARE(result, TestItemInterface::Warning);
            QCOMPARE(labelText(item, "lbl_tips"), QStringLiteral("Network error."));
        }
    }

    // Looks at a new item that has not run. The item must be made after MarkedTranslations, or its
    // texts would not carry their contexts.
    void form()
    {
        MarkedTranslations marked;
        WirelessTestItem item(3);
        QCOMPARE(item.name(), QStringLiteral("<kovo::tovex::WirelessTestItem:WebMarlu is already running>"));
        QCOMPARE(item.title(), QStringLiteral("<kovo::tovex::WirelessTestItem:WebMarlu>"));
        QCOMPARE(labelText(item, "lbl_tips_title"), QStringLiteral("<WirelessTestItem:Tips:>"));
        QVERIFY(!shown(item, "frm_tips"));
    }
};

// Runs the private slots; those named with _data are called for their tables and are not tests
// themselves.
QTEST_MAIN(WirelessTestItemTest)
#include "wireless_test_item_test.moc"
