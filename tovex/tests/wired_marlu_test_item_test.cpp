// Exam item 2 against the fake controller's plugin port: one row per answer
// the port can give, the control box without it, and the address taken from
// the settings.

#include <QtTest>

#include <chrono>

#include "exam_test_support.h"
#include "item_test_support.h"
#include "wired_marlu_test_item.h"

using fake_controller::Controller;
using fake_controller::ControllerOptions;
using fake_controller::PluginReply;
using fake_controller::RpcReply;
using kovo::tovex::Settings;
using kovo::tovex::TestItemInterface;
using kovo::tovex::WiredMarluTestItem;
using namespace tovex_test;
using namespace std::chrono_literals;

namespace {

// Builds the option setter that a row passes to onBlock4(): it switches the controller's plugin
// port on and sets what the port answers. A row that leaves it out, such as "refused", gets a
// controller where nothing listens there.
TuneOptions withPlugins(PluginReply reply)
{
    // The reply is captured by value because the function object runs later, when the rig is
    // built, and the parameter is gone by then.
    return [reply](ControllerOptions& o) {
        o.withPlugins = true;
        o.pluginReply = reply;
    };
}

} // namespace

// The table in outcomes_data() feeds outcomes(), which runs the item once per row and compares
// status, tip, list, details and traffic. The remaining slots cover what a row cannot express: two
// controllers at once, two runs of one item, and the untouched form. The address in Settings is
// shared by the whole process, so a test that needs another one has to set it before its run.
class WiredMarluTestItemTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row has its own n, from which its controller is set up, so a new row needs a number
    // that no other test here uses (164 to 166 belong to the slots below).
    void outcomes_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<TuneOptions>("options");
        QTest::addColumn<TuneController>("answers");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("plugins"); // the list, "" when the row stays hidden
        QTest::addColumn<int>("connections"); // to the plugin port; -1: there is none

        // A function that does nothing, so that outcomes() can call the column without asking
        // whether the row changes the controller.
        const TuneController plain = [](Controller&) {};
        // Kept as int because the status column is int and QTest compares the type of a streamed
        // value with its column; the bare enumerator would not match. Rows that use NG cast it in
        // place for the same reason.
        const int pass = TestItemInterface::PassTest;
        const int warn = TestItemInterface::Warning;

        // The reply names b before a and the expected list has a first, so the order comes from
        // the names and not from the reply.
        QTest::newRow("two plugins, by name") << 150 << withPlugins(PluginReply::raw(R"({"b": "1.0", "a": "2.1"})"))
                                              << plain << pass << "" << "a:2.1, b:1.0" << 1;
        // A version that is not text leaves its place empty ("a:") but keeps the plugin in the
        // list, and the run still passes.
        QTest::newRow("a number for a version") << 151 << withPlugins(PluginReply::raw(R"({"a": 2, "c": "0.1"})"))
                                                << plain << pass << "" << "a:, c:0.1" << 1;
        QTest::newRow("no plugins") << 152 << withPlugins(PluginReply::raw("{}")) << plain << pass << ""
                                    << "No Plugin" << 1;
        // Text that is no JSON counts as an empty list and passes, while the broken objects
        // further down end in a warning.
        QTest::newRow("plain text") << 153 << withPlugins(PluginReply::raw("no plugins here")) << plain << pass << ""
                                    << "No Plugin" << 1;
        QTest::newRow("blank") << 154 << withPlugins(PluginReply::raw(" \n")) << plain << pass << "" << "No Plugin"
                               << 1;
        // This is valid JSON but no object, so the name inside it is not taken for a plugin.
        QTest::newRow("an array") << 155 << withPlugins(PluginReply::raw(R"(["zorv_marlu"])")) << plain << pass << ""
                                  << "No Plugin" << 1;
        QTest::newRow("cut off at the single read")
            << 156
            << withPlugins([] {
                   // The first 12 characters are {"zorv_marlu without the closing quote, so that
                   // part alone cannot be parsed. The rest follows a second later, and the
                   // expected parse error shows that the item does not wait for it.
                   auto reply = PluginReply::raw(R"({"zorv_marlu": "1.8.2", "io_panel": "0.4.0"})");
                   reply.firstPart = 12;
                   reply.restAfter = 1000ms;
                   return reply;
               }())
            << plain << warn << "Error parsing json" << "" << 1;
        QTest::newRow("text after the object") << 157 << withPlugins(PluginReply::raw(R"({"a": "1"} x)")) << plain
                                               << warn << "Error parsing json" << "" << 1;
        // The blank at the end belongs to the expected tip. A closed connection and a silent port
        // give the same text; they differ in how long the run takes.
        QTest::newRow("closed unanswered") << 158 << withPlugins(PluginReply::close()) << plain << warn
                                           << "Failed to receive response. " << "" << 1;
        // No plugin options here, hence no port to count connections on: -1 makes outcomes() skip
        // both the count and the request check.
        QTest::newRow("refused") << 159 << onBlock4(159) << plain << warn << "Failed to connect: Connection refused"
                                 << "" << -1;
        // The port is open and would answer with an empty list, which is a pass. The warning
        // together with 0 connections proves that the control box type is judged before the item
        // connects.
        QTest::newRow("control box without the port")
            << 160 << withPlugins(PluginReply::raw("{}"))
            << TuneController([](Controller& c) {
                   c.rpc().on("rob1.RobotConfig.getControlBoxType", RpcReply::withResult("cb_LumaBench"));
               })
            << warn << "R/OR/BQE/BQN controlbox not support WiredMarluTestItem." << "" << 0;
        // A failed read of the type is NG, not a warning. In the tip the first hyphen separates
        // the method from the code and the second is the minus sign of -32000.
        QTest::newRow("control box type unreadable")
            << 161 << withPlugins(PluginReply::raw("{}"))
            << TuneController([](Controller& c) {
                   c.rpc().on("rob1.RobotConfig.getControlBoxType", RpcReply::withError(-32000, "busy"));
               })
            << int(TestItemInterface::NG) << "rob1.RobotConfig.getControlBoxType--32000: busy" << "" << 0;
        QTest::newRow("answer after a while")
            << 162
            << withPlugins([] {
                   // Half a second of silence must not be taken for a missing answer; compare the
                   // silent row, where the item gives up in the end.
                   auto reply = PluginReply::raw(R"({"zorv_marlu": "1.8.2"})");
                   reply.delay = 500ms;
                   return reply;
               }())
            << plain << pass << "" << "zorv_marlu:1.8.2" << 1;
        // Slow (30 s): the port takes the request and never answers.
        QTest::newRow("slow: silent") << 163 << withPlugins(PluginReply::silent()) << plain << warn
                                      << "Failed to receive response. " << "" << 1;
    }

    // Runs one row: the controller is tuned before the Relmo is made and the item is run, so the
    // changed answers are in place for both.
    void outcomes()
    {
        QFETCH(int, n);
        QFETCH(TuneOptions, options);
        QFETCH(TuneController, answers);
        QFETCH(int, status);
        QFETCH(QString, tip);
        QFETCH(QString, plugins);
        QFETCH(int, connections);

        ItemRig rig(n, onBlock4(n, options));
        answers(rig.controller());
        auto relmo = rig.relmo();
        QVERIFY(relmo);
        WiredMarluTestItem item(2);
        checkRun(item, relmo, status, tip);
        QCOMPARE(item.getPluginInfo(), plugins);
        QCOMPARE(labelText(item, "lbl_plugin_info"), plugins);
        // The frame follows the list alone. "No Plugin" is a text like the others and shows it; a
        // run that ends in a tip leaves the list empty and hides it.
        QCOMPARE(shown(item, "frm_info"), !plugins.isEmpty());
        // The details carry this line even when the list is empty: a parse error gives "Tips:
        // Error parsing json", a line break, then "Plugin info: " with nothing behind it.
        const QString info = QStringLiteral("Plugin info: ") + plugins;
        QCOMPARE(item.details(), tip.isEmpty() ? info : QStringLiteral("Tips: ") + tip + QStringLiteral("\r\n") + info);
        if (connections >= 0) {
            QCOMPARE(int(rig.controller().plugins().connections()), connections);
        }
        // The request is the 12 bytes, nothing more.
        if (connections > 0) {
            // Waiting for the close first makes sure the whole request has arrived; comparing
            // earlier could see a part of it or nothing.
            QVERIFY(rig.controller().plugins().waitForClosed(1, 5s));
            QCOMPARE(rig.controller().plugins().requests(), std::vector<std::string>{"list plugins"});
        }
    }

    // The port asked is the one at the address of the settings, not the one
    // the Relmo is connected to.
    void settingsAddress()
    {
        // The two controllers answer with different names, "here" and "there", so the list itself
        // tells which port was asked.
        ItemRig rig(164, onBlock4(164, withPlugins(PluginReply::raw(R"({"here": "1"})"))));
        auto relmo = rig.relmo();
        QVERIFY(relmo);
        ControllerOptions other;
        other.address = "127.0.4.165";
        // The second controller offers the plugin port and none of these three services, so the
        // item can get nothing but the list from it.
        other.withRpc = other.withRtde = other.withScript = false;
        other.withPlugins = true;
        other.pluginReply = PluginReply::raw(R"({"there": "2"})");
        Controller elsewhere(other);
        // Set after the Relmo is made and before the run: the Relmo stays with the first
        // controller while the settings already name the second.
        Settings::setIpAddress(QStringLiteral("127.0.4.165"));
        WiredMarluTestItem item(2);
        QCOMPARE(runItem(item, relmo), TestItemInterface::PassTest);
        QCOMPARE(item.getPluginInfo(), QStringLiteral("there:2"));
        // The list alone would not reveal an extra connection to the first controller, so that one
        // is ruled out here.
        QCOMPARE(int(rig.controller().plugins().connections()), 0);
    }

    // A second run forgets the list of the first.
    void runs()
    {
        ItemRig rig(166, onBlock4(166, withPlugins(PluginReply::raw(R"({"a": "1"})"))));
        auto relmo = rig.relmo();
        QVERIFY(relmo);
        WiredMarluTestItem item(2);
        QCOMPARE(runItem(item, relmo), TestItemInterface::PassTest);
        QCOMPARE(item.getPluginInfo(), QStringLiteral("a:1"));
        // The same item runs again while the controller now closes without an answer. A list kept
        // from the first run would show up as "a:1" in the checks below.
        rig.controller().plugins().setReply(PluginReply::close());
        QCOMPARE(runItem(item, relmo), TestItemInterface::Warning);
        QCOMPARE(item.getPluginInfo(), QString());
        QVERIFY(!shown(item, "frm_info"));
        QCOMPARE(item.details(), QStringLiteral("Tips: Failed to receive response. \r\nPlugin info: "));
    }

    void form()
    {
        // Has to exist before the item, whose texts are then wrapped as <context:source text>.
        // That makes an untranslated text, or one under a wrong context, visible.
        MarkedTranslations marked;
        WiredMarluTestItem item(2);
        // Name and title are looked up under the qualified class name, the labels below under the
        // bare one. Translations are found by context, so changing either one loses them.
        QCOMPARE(item.name(), QStringLiteral("<kovo::tovex::WiredMarluTestItem:WiredMarlu is already running>"));
        QCOMPARE(item.title(), QStringLiteral("<kovo::tovex::WiredMarluTestItem:WiredMarlu>"));
        QCOMPARE(labelText(item, "lbl"), QStringLiteral("<WiredMarluTestItem:Plugins version:>"));
        QCOMPARE(labelText(item, "lbl_tips_title"), QStringLiteral("<WiredMarluTestItem:Tips:>"));
        // Before a run there is neither a list nor a tip, so both frames start hidden.
        QVERIFY(!shown(item, "frm_info"));
        QVERIFY(!shown(item, "frm_tips"));
    }
};

// Provides main() with the application object that the item's widgets need. The moc file is
// included below it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(WiredMarluTestItemTest)
#include "wired_marlu_test_item_test.moc"
