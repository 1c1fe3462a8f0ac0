// Exam item 10 against the fake controller: one row per way the item ends
// on either hardware interface, the threshold rule's boundaries, and the
// threshold row re-fitted when the item is resized.

#include <QLabel>
#include <QtTest>

#include "enable_collision_detection_test_item.h"
#include "exam_test_support.h"
#include "item_test_support.h"
#include "test_item_frame.h"

using fake_controller::Controller;
using fake_controller::RpcReply;
using kovo::tovex::EnableCollisionDetectionTestItem;
using kovo::tovex::TestItemInterface;
using namespace tovex_test;

namespace {

// n positive thresholds, optionally with one element replaced.
std::string thresholds(int n, const std::string& replaced = std::string())
{
    // Element i is 10 + i with ".5" appended, so thresholds(3) gives "[10.5, 11.5, 12.5]". The
    // replacement goes in at index 4 and therefore has no effect when n is below 5.
    std::string text = "[";
    for (int i = 0; i < n; ++i) {
        text += i > 0 ? ", " : "";
        // The plus binds tighter than the conditional, so ".5" belongs to the generated number
        // alone and the replacement goes in exactly as given, quotes included.
        text += i == 4 && !replaced.empty() ? replaced : std::to_string(10 + i) + ".5";
    }
    return text + "]";
}

// Returns a function to be run later on a controller. The threshold text is copied into it, but
// enabled and interface are kept as pointers, so pass string literals for those two.
TuneController answers(const char* enabled, const char* interface, const std::string& threshold)
{
    return [=](Controller& c) {
        c.setCustomParameter("collision_detect_enable", enabled);
        c.setCustomParameter("hardware_interface_version", interface);
        c.setCustomParameter("base_func.collision_threshold", threshold);
    };
}

} // namespace

// Crosses three controller parameters, the enable flag, the hardware interface and the threshold
// text, and checks how the item weighs them. On the new interface the flag must be "true" and the
// thresholds valid; on the old one the flag must be "false" and the thresholds are shown without
// being judged. outcomes() runs one row at a width where nothing is cut, while refit() uses an
// overlong text to test the cutting itself.
class CollisionDetectionTestItemTest : public QObject
{
    Q_OBJECT

private slots:
    void outcomes_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("login");
        QTest::addColumn<TuneController>("answers");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("details");
        QTest::addColumn<QString>("threshold"); // the row's text, "" when hidden

        const QString newOk = QStringLiteral("The new protocol control box has collision detection enabled.");
        const QString oldOk = QStringLiteral("The old protocol control box has not enabled collision detection.");
        const QString notEnabled = QStringLiteral("The new protocol control box has not enabled collision detection.");
        const QString notWritten = QStringLiteral("The collision detection threshold is not written to the base.");
        const QString oldEnabled = QStringLiteral("The old protocol control box has collision detection enabled.");
        const QString tooOld = QStringLiteral(
            "The KOVO version does not support this test item. The minimum supported versions are 0.31.0-alpha.115 "
            "and 0.29.2-beta.19.");
        // The threshold line as it is appended to the details, including the line break that
        // separates it from the message before it.
        const auto line = [](const std::string& t) {
            return QStringLiteral("\r\nCollision threshold: %1.").arg(QString::fromStdString(t));
        };
        const auto tips = [](const QString& t) { return QStringLiteral("Tips: ") + t; };
        const int pass = TestItemInterface::PassTest;
        const int warn = TestItemInterface::Warning;
        const int ng = TestItemInterface::NG;
        // Eighteen is three numbers for each of six joints, the count the item expects unless a
        // row changes the number of joints.
        const std::string valid = thresholds(18);
        const QString v = QString::fromStdString(valid);

        QTest::newRow("new, enabled, valid") << 60 << true << answers("true", "ROBOT_DRIVER", valid) << pass
                                             << newOk + line(valid) << newOk + line(valid) << v;
        // The loop below has eight rows and takes 73 to 80, clear of the numbers 60 to 72 used by
        // the other rows.
        int next = 73;
        // Each of these breaks the threshold rule in one way: wrong count, a value not above zero,
        // a wrong type, or text that does not parse. With detection enabled they all end in
        // Warning, not NG.
        for (const auto& bad : {std::pair<const char*, std::string>{"17 numbers", thresholds(17)},
                                {"19 numbers", thresholds(19)},
                                {"a zero", thresholds(18, "0")},
                                {"a negative", thresholds(18, "-0.5")},
                                {"a number as text", thresholds(18, "\"12.5\"")},
                                {"an object", "{\"j1\": [1, 2, 3]}"},
                                {"not JSON", "[1.5, 2.5"},
                                {"empty", ""}}) {
            // The raw text is displayed even when it is invalid; the empty one leaves the row
            // hidden.
            const QString t = QString::fromStdString(bad.second);
            QTest::addRow("new, enabled, %s", bad.first)
                << next++ << true << answers("true", "ROBOT_DRIVER", bad.second)
                << warn << notWritten << tips(notWritten) << t;
        }
        // Valid thresholds do not rescue a disabled flag, but they are still added to the details.
        QTest::newRow("new, not enabled, valid") << 62 << true << answers("false", "ROBOT_DRIVER", valid) << ng
                                                 << notEnabled << tips(notEnabled) + line(valid) << v;
        // With both faults present NG outranks Warning, and the two messages are joined by a line
        // break.
        QTest::newRow("new, not enabled, invalid")
            << 63 << true << answers("false", "ROBOT_DRIVER", thresholds(3)) << ng
            << notEnabled + "\r\n" + notWritten << tips(notEnabled + "\r\n" + notWritten) + line(thresholds(3))
            << QString::fromStdString(thresholds(3));
        QTest::newRow("new, capital True") << 64 << true << answers("True", "ROBOT_DRIVER", valid) << ng << notEnabled
                                           << tips(notEnabled) + line(valid) << v;
        // On the old interface the expectation is reversed. "[1]" would fail the threshold rule,
        // yet the item passes and shows it.
        QTest::newRow("old, disabled") << 65 << true << answers("false", "LEGACY", "[1]") << pass << oldOk << oldOk
                                       << "[1]";
        QTest::newRow("old, enabled") << 66 << true << answers("true", "LEGACY", valid) << ng << oldEnabled
                                      << tips(oldEnabled) << v;
        // An interface text other than the new one counts as old, and here a flag other than
        // "false" counts as enabled, so "no" ends in NG.
        QTest::newRow("old, other text") << 67 << true << answers("no", "2.1.0", "") << ng << oldEnabled
                                         << tips(oldEnabled) << "";
        // An empty flag is decided first: the item reports the version as too old and shows no
        // thresholds, although valid ones are available.
        QTest::newRow("too old") << 68 << true << answers("", "ROBOT_DRIVER", valid) << warn << tooOld << tips(tooOld)
                                 << "";
        QTest::newRow("not logged in") << 69 << false << answers("true", "ROBOT_DRIVER", valid) << ng
                                       << "Robot login failed." << "Tips: Robot login failed." << "";
        QTest::newRow("threshold read refused")
            << 70 << true
            << TuneController([](Controller& c) {
                   c.setCustomParameter("collision_detect_enable", "true");
                   c.setCustomParameter("hardware_interface_version", "ROBOT_DRIVER");
                   c.setCustomParameterReply("base_func.collision_threshold", RpcReply::withError(-32000, "busy"));
               })
            << ng << refusedRead("busy") << tips(refusedRead("busy")) << "";
        // The joint count comes from the robot: seven joints want 21 numbers.
        QTest::newRow("seven joints, 21 numbers")
            << 71 << true
            << TuneController([=](Controller& c) {
                   // Seven joints raise the expected count to 3 * 7 = 21, so the next row's 18
                   // numbers, valid for six joints, become a Warning.
                   c.rpc().on("rob1.RobotConfig.getDof", RpcReply::withResult(7));
                   answers("true", "ROBOT_DRIVER", thresholds(21))(c);
               })
            << pass << newOk + line(thresholds(21)) << newOk + line(thresholds(21))
            << QString::fromStdString(thresholds(21));
        QTest::newRow("seven joints, 18 numbers")
            << 72 << true
            << TuneController([=](Controller& c) {
                   c.rpc().on("rob1.RobotConfig.getDof", RpcReply::withResult(7));
                   answers("true", "ROBOT_DRIVER", valid)(c);
               })
            << warn << notWritten << tips(notWritten) << v;
    }

    void outcomes()
    {
        QFETCH(int, n);
        QFETCH(bool, login);
        // This local variable hides the free function answers() for the rest of the slot; the call
        // below runs the row's function.
        QFETCH(TuneController, answers);
        QFETCH(int, status);
        QFETCH(QString, tip);
        QFETCH(QString, details);
        QFETCH(QString, threshold);

        ItemRig rig(n, onBlock4(n));
        answers(rig.controller());
        auto relmo = rig.relmo(login);
        QVERIFY(relmo);
        EnableCollisionDetectionTestItem item(10);
        // Wide enough for every threshold text of the table on one line.
        item.resize(1800, 300);
        item.show();
        // The text is fitted to the label's width, which is not reliable before the window has
        // been laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&item));
        checkRun(item, relmo, status, tip);
        QCOMPARE(item.details(), details);
        QCOMPARE(shown(item, "wd_collision_threshold"), !threshold.isEmpty());
        QCOMPARE(labelText(item, "lbl_collision_threshold"), threshold);
    }

    // A long threshold text is cut to ten lines of the label's width, and
    // fitted again when the item is resized.
    void refit()
    {
        ItemRig rig(89, onBlock4(89));
        // 600 numbers from 100.25 to 699.25 make about 4800 characters, far more than ten lines
        // hold. The count is also wrong for the robot, hence the Warning below.
        std::string many = "[";
        for (int i = 0; i < 600; ++i) {
            many += (i > 0 ? ", " : "") + std::to_string(100 + i) + ".25";
        }
        many += "]";
        answers("true", "ROBOT_DRIVER", many)(rig.controller());
        auto relmo = rig.relmo();
        QVERIFY(relmo);
        EnableCollisionDetectionTestItem item(10);
        item.resize(613, 253);
        item.show();
        QVERIFY(QTest::qWaitForWindowExposed(&item));
        QCOMPARE(runItem(item, relmo), TestItemInterface::Warning);
        auto* label = item.findChild<QLabel*>(QStringLiteral("lbl_collision_threshold"));
        QVERIFY(label);
        // Showing the row lays it out: the text settles at the label's width.
        QTRY_VERIFY(label->text().endsWith(QLatin1String("699.25]")));
        const QString narrow = label->text();
        QVERIFY(narrow.contains(QLatin1String("...")));
        // Nine line breaks separate ten lines. The cut is made in the middle, as both the first
        // and the last number survive.
        QCOMPARE(narrow.count(QStringLiteral("\r\n")), 9);
        QVERIFY(narrow.startsWith(QLatin1String("[100.25, ")));

        item.resize(1400, 253);
        // The new fit may come after the resize returns, so the wait is for a text that differs
        // from the old one and is complete again.
        QTRY_VERIFY(label->text() != narrow && label->text().endsWith(QLatin1String("699.25]")));
        QCOMPARE(label->text().count(QStringLiteral("\r\n")), 9);
        // The limit is still ten lines, but wider lines hold more, so fewer numbers are left out.
        QVERIFY(label->text().size() > narrow.size());
        QCOMPARE(item.details(), QStringLiteral("Tips: The collision detection threshold is not written to the base."));
    }

    void form()
    {
        MarkedTranslations marked;
        EnableCollisionDetectionTestItem item(10);
        QCOMPARE(item.title(), QStringLiteral("<kovo::tovex::EnableCollisionDetectionTestItem:Collision detection>"));
        QCOMPARE(labelText(item, "lbl_collision_threshold_title"),
                 QStringLiteral("<EnableCollisionDetectionTestItem:Collision threshold: >"));
        QCOMPARE(labelText(item, "lbl_tips_title"), QStringLiteral("<EnableCollisionDetectionTestItem:Tips:>"));
        QVERIFY(!shown(item, "frm_tips"));
        // Before a run there is no threshold text, so its row starts hidden along with the tips.
        QVERIFY(!shown(item, "wd_collision_threshold"));
    }
};

QTEST_MAIN(CollisionDetectionTestItemTest)
#include "collision_detection_test_item_test.moc"
