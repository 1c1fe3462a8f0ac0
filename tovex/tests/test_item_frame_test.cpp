// The pieces the exam items are built from: badge, tips row, version
// comparison, packed versions, the attached description, custom parameter
// reads and the waits of a running item.

#include <QFrame>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QLabel>
#include <QThread>
#include <QtTest>

#include <memory>

#include "exam_test_support.h"
#include "item_test_support.h"
#include "test_item_frame.h"
#include "widget_test_support.h"
#include "zorv_sdk/common/zorv_exception.h"

using fake_controller::RpcReply;
using kovo::common_interface::ZorvException;
using kovo::tovex::RobotInfo;
using kovo::tovex::TestItemFrame;
using kovo::tovex::TestItemInterface;
using namespace tovex_test;

// Calls the static helpers of TestItemFrame on small hand-built widgets and plain values, so no
// real item form is needed. Only customParameters() talks to a controller, the one that ItemRig
// provides.
class TestItemFrameTest : public QObject
{
    Q_OBJECT

private slots:
    // The property is the fixed word that style sheets match on, and the text is what the user
    // reads; "pass_test" and "Pass Test" show that they differ.
    void badge_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("text");
        QTest::newRow("no test") << 0 << "no_test" << "No Test";
        QTest::newRow("testing") << 1 << "testing" << "Testing";
        QTest::newRow("pass") << 2 << "pass_test" << "Pass Test";
        QTest::newRow("warning") << 3 << "warning" << "Warning";
        QTest::newRow("NG") << 4 << "NG" << "NG";
        // Outside the table: the property stays, the text says so.
        QTest::newRow("5") << 5 << "warning" << "Unknown";
        QTest::newRow("-1") << -1 << "warning" << "Unknown";
    }

    void badge()
    {
        QFETCH(int, status);
        QFETCH(QString, property);
        QFETCH(QString, text);
        QWidget host;
        auto* frm_status = new QFrame(&host);
        auto* layout = new QHBoxLayout(frm_status);
        auto* lbl_icon = new QLabel(frm_status);
        auto* lbl_status = new QLabel(frm_status);
        layout->addWidget(lbl_icon);
        layout->addWidget(lbl_status);
        // Gives the badge a known earlier state. Rows 0 to 4 must replace it, while 5 and -1 must
        // leave the property at "warning" and change the text alone.
        TestItemFrame::showStatus(frm_status, lbl_status, TestItemInterface::Warning);

        TestItemFrame::showStatus(frm_status, lbl_status, TestItemInterface::TestStatus(status));
        QCOMPARE(frm_status->property("test_status").toString(), property);
        QCOMPARE(lbl_status->text(), text);
    }

    void tipsRow()
    {
        QWidget host;
        auto* frm_tips = new QFrame(&host);
        auto* lbl_tips = new QLabel(frm_tips);
        TestItemFrame::showTips(frm_tips, lbl_tips, QStringLiteral("Robot not login."));
        // The host is not shown, so isVisible() would be false in both cases. isVisibleTo() tells
        // whether the row would appear together with its host.
        QVERIFY(frm_tips->isVisibleTo(&host));
        QCOMPARE(lbl_tips->text(), QStringLiteral("Robot not login."));
        // An empty text hides the whole row and also clears the label, so no old tip is left
        // behind.
        TestItemFrame::showTips(frm_tips, lbl_tips, QString());
        QVERIFY(!frm_tips->isVisibleTo(&host));
        QCOMPARE(lbl_tips->text(), QString());
    }

    // The header row: the title takes the room beside the badge and wraps
    // there, also where the form fixed the title's width; the badge keeps
    // its size at the top.
    void header_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fixedWidth");
        const QString longName =
            QStringLiteral("Enable collision detection, write threshold to base and compliant with specifications");
        QTest::newRow("short") << QStringLiteral("Power on successful") << false;
        QTest::newRow("long") << longName << false;
        QTest::newRow("short, fixed width") << QStringLiteral("Power on successful") << true;
        QTest::newRow("long, fixed width") << longName << true;
    }
    void header()
    {
        QFETCH(QString, name);
        QFETCH(bool, fixedWidth);
        // As the item forms lay the row out.
        QWidget host;
        auto* column = new QVBoxLayout(&host);
        // The row gets the width the host has, as in the details page.
        column->setSizeConstraint(QLayout::SetNoConstraint);
        auto* frm_title = new QFrame(&host);
        column->addWidget(frm_title);
        column->addStretch();
        auto* row = new QHBoxLayout(frm_title);
        row->setContentsMargins(0, 0, 0, 0);
        auto* lbl_title = new QLabel(frm_title);
        if (fixedWidth) {
            // With this policy the label would stay as wide as its size hint, so the header has to
            // lift it before a long title can wrap.
            lbl_title->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        }
        row->addWidget(lbl_title);
        // An expanding spacer competes with the title for free width, yet the title is expected to
        // reach the badge.
        row->addItem(new QSpacerItem(357, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        auto* frm_status = new QFrame(frm_title);
        auto* badgeRow = new QHBoxLayout(frm_status);
        badgeRow->setContentsMargins(12, 6, 12, 6);
        auto* lbl_icon = new QLabel(frm_status);
        lbl_icon->setFixedSize(10, 10);
        auto* lbl_status = new QLabel(frm_status);
        badgeRow->addWidget(lbl_icon);
        badgeRow->addWidget(lbl_status);
        row->addWidget(frm_status);

        FakeItem item(10, name);
        // Filled in before the host has its final size, so the wrapping must also follow the later
        // resize.
        TestItemFrame::showHeader(&item, lbl_title, frm_status, lbl_status);
        host.resize(460, 200);
        host.show();
        // A wrapped label's height depends on its width, so the geometry is final only once the
        // layouts have settled.
        QVERIFY(settleLayouts() >= 0);

        // The row must be held to the host's width instead of being widened by a long title. With
        // side margins of 9, for example, it is 460 - 18 = 442.
        QCOMPARE(frm_title->width(), 460 - 2 * column->contentsMargins().left());
        QCOMPARE(lbl_title->text(), QStringLiteral("10. ") + name);
        const QString cut = cutText(lbl_title, &host);
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
        QVERIFY(!lbl_title->geometry().intersects(frm_status->geometry()));
        // right() is the last pixel inside the label, hence the extra 1: a title at x 0 with width
        // 300 ends at 299, and a badge at 306 leaves a gap of 6. A layout may report a negative
        // spacing, which counts as 0 here.
        QVERIFY(frm_status->x() - lbl_title->geometry().right() - 1 <= qMax(row->spacing(), 0));
        // The badge is neither stretched to the height of a wrapped title nor squeezed by its
        // width.
        QCOMPARE(frm_status->size(), frm_status->sizeHint());
        QCOMPARE(frm_status->y(), 0);
    }

    // The order is the sign expected for version against other: 1 for newer, -1 for older, 0 for
    // equal.
    void versions_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("order");
        // Compared as text, "10" would come before "5"; as numbers, 10 is greater.
        QTest::newRow("numbers by value") << "0.29.10" << "0.29.5-rc.7" << 1;
        QTest::newRow("older patch") << "0.29.4" << "0.29.5-rc.7" << -1;
        // Unlike in semantic versioning, the release counts as older than its own release
        // candidate, because the shorter text is a prefix of the longer one. The gates below build
        // on this.
        QTest::newRow("release is a prefix") << "0.29.5" << "0.29.5-rc.7" << -1;
        QTest::newRow("equal") << "0.31.0-rc.11" << "0.31.0-rc.11" << 0;
        QTest::newRow("alpha before beta") << "0.31.0-alpha.200" << "0.31.0-beta.1" << -1;
        QTest::newRow("beta before rc") << "0.31.0-beta.3" << "0.31.0-rc.11" << -1;
        QTest::newRow("pre-release number") << "0.32.0-alpha.71" << "0.32.0-alpha.8" << 1;
        QTest::newRow("minor") << "0.30.2" << "0.29.5-rc.8" << 1;
        QTest::newRow("leading zeros") << "0.029.5" << "0.29.5" << 0;
        // The last part has 21 digits, more than a 64-bit integer can hold, so the comparison must
        // not depend on converting it to one.
        QTest::newRow("long numbers") << "0.29.123456789012345678901" << "0.29.99" << 1;
        QTest::newRow("empty") << "" << "0.29.5" << -1;
    }

    void versions()
    {
        QFETCH(QString, version);
        QFETCH(QString, other);
        QFETCH(int, order);
        QCOMPARE(TestItemFrame::compareVersions(version, other), order);
        // Swapping the arguments must flip the sign. As exact values are compared, the result has
        // to be -1, 0 or 1 and not just any negative or positive number.
        QCOMPARE(TestItemFrame::compareVersions(other, version), -order);
    }

    void versionGates()
    {
        const QString minimum = QStringLiteral("0.29.5-rc.7");
        QVERIFY(!TestItemFrame::isBelow(QStringLiteral("0.29.10"), minimum));
        QVERIFY(TestItemFrame::isBelow(QStringLiteral("0.29.4"), minimum));
        // Follows from the prefix rule: plain 0.29.5 ranks before 0.29.5-rc.7 and so falls below
        // the minimum.
        QVERIFY(TestItemFrame::isBelow(QStringLiteral("0.29.5"), minimum));
        QVERIFY(!TestItemFrame::isBelow(minimum, minimum));
        QVERIFY(!TestItemFrame::isBelow(QString(), minimum)); // no version: no gate

        const QString from = QStringLiteral("0.31.0-rc.11");
        const QString below = QStringLiteral("0.32.0-alpha.1");
        // The range includes its lower end and excludes its upper one, as the check of the upper
        // bound itself shows.
        QVERIFY(TestItemFrame::isInRange(from, from, below));
        QVERIFY(TestItemFrame::isInRange(QStringLiteral("0.31.2"), from, below));
        QVERIFY(!TestItemFrame::isInRange(below, from, below));
        QVERIFY(!TestItemFrame::isInRange(QStringLiteral("0.31.0-beta.3"), from, below));
        // An empty version is outside the range although it is not below a minimum either, so
        // neither check fires when the version is unknown.
        QVERIFY(!TestItemFrame::isInRange(QString(), from, below));
    }

    void packedVersions_data()
    {
        QTest::addColumn<int>("packed");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "v0.0.0";
        // Patch and minor take three decimal digits each: 1002003 is 1 * 1000000 + 2 * 1000 + 3.
        QTest::newRow("1.2.3") << 1002003 << "v1.2.3";
        QTest::newRow("0.31.2") << 31002 << "v0.31.2";
        // The major part is cut to three digits as well: 1234005006 / 1000000 is 1234, of which
        // 234 remains.
        QTest::newRow("above a thousand majors") << 1234005006 << "v234.5.6";
    }

    void packedVersions()
    {
        QFETCH(int, packed);
        QFETCH(QString, text);
        QCOMPARE(TestItemFrame::packedVersionText(packed), text);
    }

    void attachedDescription()
    {
        // A null robot is accepted and simply has no description.
        QVERIFY(!TestItemFrame::robotInfo(nullptr));
        auto relmo = std::make_shared<kovo::zorv_sdk::Relmo>();
        QVERIFY(!TestItemFrame::robotInfo(relmo));
        RobotInfo info;
        attachRobotInfo(*relmo, &info);
        // Compares addresses, so the description is attached by pointer and not copied. It must
        // therefore outlive its use through relmo.
        QCOMPARE(TestItemFrame::robotInfo(relmo), &info);
        // Attaching null detaches. This also comes before info goes out of scope, which happens
        // before relmo is released.
        attachRobotInfo(*relmo, nullptr);
        QVERIFY(!TestItemFrame::robotInfo(relmo));
    }

    void customParameters()
    {
        ItemRig rig(1);
        auto relmo = rig.relmo();
        QVERIFY(relmo);
        // These two bytes are the UTF-8 form of U+03A9, so the read has to decode UTF-8 to match
        // the expected text.
        rig.controller().setCustomParameter("oem_version", "\xce\xa9-OEM");
        QCOMPARE(TestItemFrame::customParameter(relmo, "oem_version"), QStringLiteral("\u03a9-OEM"));
        // An unknown key gives an empty string, whereas the failed request below throws.
        QCOMPARE(TestItemFrame::customParameter(relmo, "no_such_key"), QString());
        rig.controller().setCustomParameterReply("oem_version", RpcReply::withError(-32000, "no parameters"));
        try {
            TestItemFrame::customParameter(relmo, "oem_version");
            // Reached only if the call returned normally.
            QFAIL("no exception");
        } catch (const ZorvException& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(QLatin1String("no parameters")), e.what());
        }
        // One successful read and one failed read. Both reached the controller, so the first value
        // was not served again from a cache.
        QCOMPARE(rig.controller().customParameterReads("oem_version"), 2);
    }

    void waits()
    {
        QElapsedTimer timer;
        timer.start();
        // A condition that already holds ends the wait at once, far within the limit of 5000 ms.
        QVERIFY(TestItemFrame::waitFor(5000, [] { return true; }));
        QVERIFY(timer.elapsed() < 1000);

        int polls = 0;
        timer.restart();
        // The counter goes up on each poll and is not below zero, so the wait runs into its time
        // limit and reports false.
        QVERIFY(!TestItemFrame::waitFor(300, [&polls] { return ++polls < 0; }));
        QVERIFY(timer.elapsed() >= 300);
        // At least three polls in 300 ms show that the condition is checked repeatedly, not just
        // at the start and the end.
        QVERIFY(polls > 2);

        // This thread's events run while waiting.
        bool fired = false;
        // The timer can fire only if waitFor() handles events, since this thread does nothing else
        // meanwhile.
        QTimer::singleShot(50, [&fired] { fired = true; });
        QVERIFY(TestItemFrame::waitFor(5000, [&fired] { return fired; }));

        // A thread that is asked to stop stops waiting.
        bool result = true;
        std::unique_ptr<QThread> thread(
            QThread::create([&result] { result = TestItemFrame::waitFor(60000, [] { return false; }, 10); }));
        thread->start();
        // Gives the thread time to get into its wait before the interruption is requested.
        QThread::msleep(50);
        timer.restart();
        // This merely sets a flag in the thread, so waitFor() has to look at it between polls;
        // otherwise the wait would last its full 60 seconds.
        thread->requestInterruption();
        QVERIFY(thread->wait(5000));
        QVERIFY(timer.elapsed() < 2000);
        // Read after the thread has ended, so there is no race. It started as true, so false can
        // only have come from waitFor().
        QVERIFY(!result);
    }
};

QTEST_MAIN(TestItemFrameTest)
#include "test_item_frame_test.moc"
