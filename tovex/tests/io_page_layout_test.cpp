// The IO exam page without robots: its points from control-box description
// fixtures, its cells, its widget tree and initial settings, the per-point
// time-out, and what Start refuses or does without connected robots.

#include <QComboBox>
#include <QDoubleValidator>
#include <QFrame>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

#include <memory>

#include "flow_layout.h"
#include "io_auto_test_cell.h"
#include "io_auto_test_form.h"
#include "ip_address.h"
#include "item_test_support.h"
#include "relmo/relmo.h"
#include "robot_info.h"
#include "settings.h"
#include "test_support.h"
#include "tovex.h"
#include "widget_test_support.h"

using kovo::tovex::Io;
using kovo::tovex::IoAutoTestCell;
using kovo::tovex::IoAutoTestForm;
using kovo::tovex::IoTestStatus;
using kovo::tovex::RobotInfo;
using kovo::tovex::Settings;
using kovo::zorv_sdk::Relmo;
using namespace tovex_test;

namespace {

// One point as the tests compare them.
QString shown(const std::shared_ptr<Io>& io)
{
    // Puts each property in one line, so a failed comparison shows which differs: "AI[1] 1/0/in #1
    // s2" is an analog (1) standard (0) input at index 1 with signal type 2. The name goes in
    // first, and later arg() calls would replace a %-number inside it, so fixture names must not
    // contain one.
    return QStringLiteral("%1 %2/%3/%4 #%5 s%6")
        .arg(io->getName())
        .arg(int(io->getIoType()))
        .arg(int(io->getInterfaceType()))
        .arg(io->isInput() ? QStringLiteral("in") : QStringLiteral("out"))
        .arg(io->getIndex())
        .arg(io->getSignalType());
}

// Keeps the order of the list, so comparing two results also checks the order of the points.
QStringList shown(const QList<std::shared_ptr<Io>>& ios)
{
    QStringList out;
    for (const auto& io : ios) {
        out << shown(io);
    }
    return out;
}

// `prefix` has to contain %1, and numbering starts at 0: "DI[%1]" with 16 gives DI[0] to DI[15].
QStringList names(const QString& prefix, int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i) {
        out << prefix.arg(i);
    }
    return out;
}

// A page whose master (not connected) carries a RobotInfo, in a work folder
// with the description fixtures.
struct Page
{
    // The descriptions and the RobotInfo are in place before the form is built. No control-box
    // type is set yet; tests that need points call load().
    Page()
    {
        QVERIFY(installDescriptions(ws));
        attachRobotInfo(*master, &info);
        form = std::make_unique<IoAutoTestForm>(master);
    }

    // Loads the description of `type` and rebuilds the page's list.
    void load(const QString& type)
    {
        // The type is also the name of the description file: "CB_BAD" reads
        // zorv_description/config/CB_BAD.conf in the work folder. Setting it does not rebuild the
        // list, so the reload must follow.
        info.setControlboxType(type);
        form->loadIosFromRobotConfig();
    }

    template <class T>
    T* child(const char* name)
    {
        return form->findChild<T*>(QLatin1String(name));
    }

    // The order is part of the set-up. The master keeps only the address of `info`, so `info` is
    // declared before it and destroyed after it. The form goes first and the work folder last.
    TempWorkspace ws;
    RobotInfo info;
    std::shared_ptr<Relmo> master = std::make_shared<Relmo>();
    std::unique_ptr<IoAutoTestForm> form;
};

} // namespace

class IoPageLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void pointsOfEverySection()
    {
        Page page;
        page.load(QStringLiteral("CB_S1"));
        IoAutoTestForm& form = *page.form;
        // Reduces a selection to its names, in list order. An empty result stands both for a
        // section without points and for a combination the description does not offer.
        const auto filter = [&form](Io::IoType type, Io::InterfaceType interface, bool input) {
            QStringList out;
            for (const auto& io : form.filterIos(type, interface, input)) {
                out << io->getName();
            }
            return out;
        };
        QCOMPARE(filter(Io::Digital, Io::Standard, true), names(QStringLiteral("DI[%1]"), 16));
        QCOMPARE(filter(Io::Digital, Io::Standard, false), names(QStringLiteral("DO[%1]"), 16));
        QCOMPARE(filter(Io::Digital, Io::Configurable, true), names(QStringLiteral("CI[%1]"), 8));
        QCOMPARE(filter(Io::Digital, Io::Configurable, false), names(QStringLiteral("CO[%1]"), 8));
        // The four tool points are listed as inputs only, so asking for tool outputs gives
        // nothing.
        QCOMPARE(filter(Io::Digital, Io::Tool, true), names(QStringLiteral("TIO%1"), 4));
        QVERIFY(filter(Io::Digital, Io::Tool, false).isEmpty());
        QVERIFY(filter(Io::Digital, Io::Link, true).isEmpty());
        QCOMPARE(filter(Io::Analog, Io::Tool, true), names(QStringLiteral("TAI[%1]"), 2));
        QVERIFY(filter(Io::Analog, Io::Tool, false).isEmpty());

        // Indexes are positions, from 0 in every section; analog points carry
        // their signal type.
        QCOMPARE(shown(form.filterIos(Io::Analog, Io::Standard, true)),
                 (QStringList{QStringLiteral("AI[0] 1/0/in #0 s1"), QStringLiteral("AI[1] 1/0/in #1 s2")}));
        QCOMPARE(shown(form.filterIos(Io::Analog, Io::Standard, false)),
                 (QStringList{QStringLiteral("AO[0] 1/0/out #0 s1"), QStringLiteral("AO[1] 1/0/out #1 s2")}));
        QCOMPARE(shown(form.filterIos(Io::Digital, Io::Standard, false)).first(), QStringLiteral("DO[0] 0/0/out #0 s1"));
        QCOMPARE(shown(form.filterIos(Io::Analog, Io::Tool, true)).first(), QStringLiteral("TAI[0] 1/1/in #0 s1"));

        // A second build gives the same list.
        page.load(QStringLiteral("CB_S1"));
        // The rebuild has to replace the old list. If it appended to it, there would be 32 points
        // here and not 16.
        QCOMPARE(form.filterIos(Io::Digital, Io::Standard, true).size(), 16);
    }

    void malformedSectionAddsNothing()
    {
        Page page;
        // Each section is a different case: three points announced but two names given, one name
        // for two points, a list of the right length without types, and a section of zero points.
        // Only the first is refused, and it is refused whole: A and B are not added either.
        QVERIFY(writeAll(page.ws.file(QStringLiteral("zorv_description/config/CB_BAD.conf")),
                         "[StandardDI]\nnum = 3\nname = [\"A\", \"B\"]\n"
                         "[StandardDO]\nnum = 2\nname = \"DO\"\n"
                         "[StandardAI]\nnum = 1\nname = [\"X\"]\n"
                         "[ConfigurableDI]\nnum = 0\n"));
        // Created before the load, so that the error message written during it is caught.
        ThreadLog log;
        page.load(QStringLiteral("CB_BAD"));
        QCOMPARE(log.count(QStringLiteral("Digital input IO configuration format error !")), 1);
        QVERIFY(page.form->filterIos(Io::Digital, Io::Standard, true).isEmpty());
        // The section after the refused one is still read, and a single string is accepted as the
        // name of both points.
        QCOMPARE(page.form->filterIos(Io::Digital, Io::Standard, false).size(), 2);
        // No "type" entries: a voltage point.
        QCOMPARE(shown(page.form->filterIos(Io::Analog, Io::Standard, true)), QStringList{QStringLiteral("X 1/0/in #0 s1")});
    }

    void noDescriptionNoPoints()
    {
        Page page;
        page.load(QStringLiteral("CB_S1"));
        // The points are loaded first, so there is something to lose. With the address set to 0
        // the page has no RobotInfo, and the reload must empty the list and not keep the points of
        // the earlier control box.
        page.master->setProperty("robot_info", QVariant::fromValue<quint64>(0));
        page.form->loadIosFromRobotConfig();
        QVERIFY(page.form->filterIos(Io::Digital, Io::Standard, true).isEmpty());
    }

    void cellShowsItsPointAndStatus()
    {
        IoAutoTestCell cell(std::make_shared<Io>(QStringLiteral("DI[3]"), Io::Digital, Io::Standard, true, 3, 1),
                            nullptr);
        auto* title = cell.findChild<QLabel*>(QStringLiteral("lbl_title"));
        auto* lamp = cell.findChild<QLabel*>(QStringLiteral("lbl_status"));
        QVERIFY(title && lamp);
        QCOMPARE(title->text(), QStringLiteral("DI[3]"));
        QCOMPARE(title->alignment(), Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(lamp->size(), QSize(20, 20));
        QCOMPARE(cell.getStatus(), 0);
        QCOMPARE(lamp->property("io_test_status").toString(), QStringLiteral("no_test"));

        const struct
        {
            int status;
            const char* lamp;
        } rows[] = {{2, "NG"}, {1, "pass_test"}, {0, "no_test"}, {7, "no_test"}};
        // Status and lamp are checked apart: 7 is kept as given and returned by getStatus(), while
        // the lamp shows no_test for a value it does not know.
        for (const auto& row : rows) {
            cell.setStatus(row.status);
            QCOMPARE(cell.getStatus(), row.status);
            QCOMPARE(lamp->property("io_test_status").toString(), QLatin1String(row.lamp));
        }

        ThreadLog log;
        // Without a point the cell logs the fact and builds no labels, but it stays usable:
        // setStatus() must work without a lamp and still keep the value.
        IoAutoTestCell empty(nullptr, nullptr);
        QCOMPARE(log.count(QStringLiteral("io is null.")), 1);
        QVERIFY(empty.findChildren<QLabel*>().isEmpty());
        QVERIFY(!empty.getIo());
        empty.setStatus(2);
        QCOMPARE(empty.getStatus(), 2);

        QCOMPARE(kovo::tovex::ioTestStatusToString(IoTestStatus::NoTest), std::string("No Test"));
        QCOMPARE(kovo::tovex::ioTestStatusToString(IoTestStatus::Pass), std::string("Pass Test"));
        QCOMPARE(kovo::tovex::ioTestStatusToString(IoTestStatus::NG), std::string("NG"));
        // A value outside the enumeration reads as "No Test", so a report line never ends up
        // without a text.
        QCOMPARE(kovo::tovex::ioTestStatusToString(static_cast<IoTestStatus>(9)), std::string("No Test"));
    }

    // A cell held by shared pointers and by its Qt parent is destroyed once,
    // whichever lets go first.
    void sharedCellDestroyedOnce()
    {
        auto parent = std::make_unique<QWidget>();
        auto io = std::make_shared<Io>(QStringLiteral("DO0"), Io::Digital, Io::Standard, false, 0, 1);
        auto first = IoAutoTestCell::create(io, parent.get());
        QPointer<IoAutoTestCell> watch(first.get());
        // First order: the Qt parent deletes its child while `first` still refers to it. QPointer
        // turns null at once, and the reset that follows must not delete the cell a second time.
        parent.reset();
        QVERIFY(watch.isNull());
        first.reset(); // nothing left to delete

        auto parent2 = std::make_unique<QWidget>();
        auto second = IoAutoTestCell::create(io, parent2.get());
        QPointer<IoAutoTestCell> watch2(second.get());
        second.reset();
        // Second order: the last shared pointer goes while the parent lives. The check runs the
        // event loop, so a deletion that is only scheduled also counts.
        QTRY_VERIFY(watch2.isNull());
        // The dead cell must also be gone from its parent's children, or the parent would delete
        // it again at the end of the test.
        QVERIFY(parent2->findChildren<IoAutoTestCell*>().isEmpty());
    }

    void widgetTreeAndInitialSettings()
    {
        Page page;
        IoAutoTestForm& form = *page.form;
        QCOMPARE(form.objectName(), QStringLiteral("IoAutoTestForm"));
        const struct
        {
            const char* name;
            const char* kind;
        } widgets[] = {
            {"stk", "QStackedWidget"},       {"wd_config", "QWidget"},       {"wd_ios", "QWidget"},
            {"label_2", "QLabel"},           {"cmb_test_io", "QComboBox"},   {"pbn_start_test", "QPushButton"},
            {"frm_12", "QFrame"},            {"frm_plc", "QFrame"},          {"ip_address_master", "IPAddress"},
            {"ip_address_slave", "IPAddress"}, {"ip_address_plc", "IPAddress"}, {"lbl_type_master", "QLabel"},
            {"lbl_type_slave", "QLabel"},    {"lbl_type_plc", "QLabel"},     {"pbn_connect_master", "QPushButton"},
            {"pbn_connect_slave", "QPushButton"}, {"pbn_connect_plc", "QPushButton"},
            {"le_network_timeout", "QLineEdit"}, {"le_voltage_deviation", "QLineEdit"},
            {"le_current_deviation", "QLineEdit"}, {"lbl_no_test", "QLabel"}, {"lbl_pass_test", "QLabel"},
            {"lbl_ng", "QLabel"},            {"pbn_return", "QPushButton"},  {"pbn_save_report", "QPushButton"},
            {"frm_safety", "QFrame"},        {"frm_general", "QFrame"},      {"lbl_test_status", "QLabel"},
            {"prb_test", "QProgressBar"},    {"lbl_io_test_cnt", "QLabel"},  {"lbl_ios_total", "QLabel"},
        };
        for (const auto& w : widgets) {
            // Searched as a plain QWidget, so a wrong type is reported by the class comparison
            // below and not as a missing widget. That comparison is exact: a subclass would fail
            // too.
            QWidget* found = form.findChild<QWidget*>(QLatin1String(w.name));
            QVERIFY2(found, w.name);
            QCOMPARE(found->metaObject()->className(), w.kind);
        }

        auto* combo = page.child<QComboBox>("cmb_test_io");
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(0), QStringLiteral("Robot-Robot test IO"));
        QCOMPARE(combo->itemText(1), QStringLiteral("Robot-PLC test IO"));
        QCOMPARE(page.child<QStackedWidget>("stk")->currentIndex(), 0);
        // isHidden() is used because the page is never shown. isVisible() would be false for every
        // widget here, while isHidden() tells whether this frame itself was hidden.
        QVERIFY(page.child<QFrame>("frm_plc")->isHidden());
        QVERIFY(!page.child<QFrame>("frm_12")->isHidden());
        QVERIFY(!page.child<QPushButton>("pbn_connect_plc")->isEnabled());
        QCOMPARE(page.child<QLabel>("lbl_type_master")->text(), QStringLiteral("Disconnected"));
        QCOMPARE(page.child<QLineEdit>("le_network_timeout")->text(), QStringLiteral("30"));
        QVERIFY(page.child<QLabel>("label_2")->wordWrap());
        QVERIFY(page.child<QLabel>("label_2")->text().contains(QStringLiteral("problems.\n\nAfter connecting")));
        QVERIFY(!page.child<QProgressBar>("prb_test")->isTextVisible());
        QCOMPARE(page.child<QProgressBar>("prb_test")->maximumHeight(), 20);
        for (const char* name : {"pbn_connect_master", "pbn_connect_slave", "pbn_connect_plc", "pbn_start_test",
                                 "pbn_return", "pbn_save_report"}) {
            QCOMPARE(page.child<QPushButton>(name)->property("qproperty").toString(), QStringLiteral("pbn_0"));
        }
        const struct
        {
            const char* name;
            const char* status;
        } lamps[] = {{"lbl_no_test", "no_test"}, {"lbl_pass_test", "pass_test"}, {"lbl_ng", "NG"}};
        for (const auto& lamp : lamps) {
            auto* label = page.child<QLabel>(lamp.name);
            QCOMPARE(label->property("io_test_status").toString(), QLatin1String(lamp.status));
            QVERIFY(label->text().isEmpty());
            // Equal minimum and maximum sizes fix the legend's lamps at the size the cells' lamps
            // have, and with no text only the style property tells them apart.
            QCOMPARE(label->minimumSize(), QSize(20, 20));
            QCOMPARE(label->maximumSize(), QSize(20, 20));
        }

        // Whole seconds from 0 to 65535; deviations from 0.01 to 1.0 with up
        // to ten decimals.
        const auto state = [&page](const char* name, QString text) {
            int at = 0;
            return page.child<QLineEdit>(name)->validator()->validate(text, at);
        };
        QCOMPARE(state("le_network_timeout", QStringLiteral("65535")), QValidator::Acceptable);
        QCOMPARE(state("le_network_timeout", QStringLiteral("0")), QValidator::Acceptable);
        // Only "not acceptable" is asked for, since a validator may call a number out of range
        // either intermediate or invalid. Text that can never become a whole number in range, such
        // as "1.5" or "-1", must be invalid, so it cannot even be typed.
        QVERIFY(state("le_network_timeout", QStringLiteral("65536")) != QValidator::Acceptable);
        QCOMPARE(state("le_network_timeout", QStringLiteral("1.5")), QValidator::Invalid);
        QCOMPARE(state("le_network_timeout", QStringLiteral("-1")), QValidator::Invalid);
        for (const char* deviation : {"le_voltage_deviation", "le_current_deviation"}) {
            QCOMPARE(state(deviation, QStringLiteral("0.01")), QValidator::Acceptable);
            QCOMPARE(state(deviation, QStringLiteral("0.1234567891")), QValidator::Acceptable);
            QCOMPARE(state(deviation, QStringLiteral("1.0")), QValidator::Acceptable);
            // Eleven decimals, one more than allowed. The value itself is in range, so the digit
            // limit alone refuses it.
            QCOMPARE(state(deviation, QStringLiteral("0.12345678912")), QValidator::Invalid);
            QVERIFY(state(deviation, QStringLiteral("0.001")) != QValidator::Acceptable);
            QVERIFY(state(deviation, QStringLiteral("1.5")) != QValidator::Acceptable);
            // This equals 0.1 and would be in range; it is refused because the field takes plain
            // decimal notation only.
            QCOMPARE(state(deviation, QStringLiteral("1e-1")), QValidator::Invalid);
        }
    }

    void addressesKeptInSettings()
    {
        TempWorkspace ws;
        // Stored before the form is built, because the constructor fills the fields from the
        // settings. The slave address is left out on purpose, to show the default.
        Settings::setIpAddressIoAutoTestMaster(QStringLiteral("127.0.6.200"));
        Settings::setIpAddressIoAutoTestPlc(QStringLiteral("10.0.0.7"));
        IoAutoTestForm form(std::make_shared<Relmo>());
        QCOMPARE(form.findChild<IPAddress*>(QStringLiteral("ip_address_master"))->getIP(),
                 QStringLiteral("127.0.6.200"));
        QCOMPARE(form.findChild<IPAddress*>(QStringLiteral("ip_address_slave"))->getIP(), QStringLiteral("192.168.1.1"));
        QCOMPARE(form.findChild<IPAddress*>(QStringLiteral("ip_address_plc"))->getIP(), QStringLiteral("10.0.0.7"));
        // A change in the field reaches the settings at once, without a connect or a save.
        form.findChild<IPAddress*>(QStringLiteral("ip_address_slave"))->setIP(QStringLiteral("127.0.6.201"));
        QCOMPARE(Settings::getIpAddressIoAutoTestSlave(), QStringLiteral("127.0.6.201"));
    }

    void setUpChoiceSwitchesFrames()
    {
        Page page;
        auto* combo = page.child<QComboBox>("cmb_test_io");
        // The frames have to swap both ways: the first change hides what the page shows at the
        // start, and the way back must bring it up again.
        combo->setCurrentIndex(1);
        QVERIFY(page.child<QFrame>("frm_12")->isHidden());
        QVERIFY(!page.child<QFrame>("frm_plc")->isHidden());
        combo->setCurrentIndex(0);
        QVERIFY(!page.child<QFrame>("frm_12")->isHidden());
        QVERIFY(page.child<QFrame>("frm_plc")->isHidden());
    }

    void timeoutPerPoint_data()
    {
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("ms");
        // The field's seconds cover the whole exam and are shared out among its points: 30 × 1000
        // / 8 = 3750.
        QTest::newRow("30 s, 8 points") << QStringLiteral("30") << 8 << 3750;
        // 1000 / 3 is cut to 333, so three points take 999 ms and never more than the second that
        // was entered.
        QTest::newRow("truncated") << QStringLiteral("1") << 3 << 333;
        // The largest value the field accepts, given to a single point: 65535 × 1000 still fits in
        // a 32-bit int.
        QTest::newRow("largest") << QStringLiteral("65535") << 1 << 65535000;
        // Zero points must give 0 and not a division by zero. Text that is not a number also ends
        // as 0.
        QTest::newRow("no points") << QStringLiteral("30") << 0 << 0;
        QTest::newRow("empty field") << QString() << 4 << 0;
        QTest::newRow("no number") << QStringLiteral("abc") << 4 << 0;
    }
    void timeoutPerPoint()
    {
        QFETCH(QString, seconds);
        QFETCH(int, points);
        QFETCH(int, ms);
        QCOMPARE(IoAutoTestForm::timeoutPerIoMs(seconds, points), ms);
    }

    // Robot-robot needs both robots connected, logged in and of one type.
    void robotRobotStartRefusedWithoutRobots()
    {
        Page page;
        // Must exist before the click, as the message box would otherwise wait for an operator and
        // block the test.
        MessageBoxAnswerer answerer;
        QTest::mouseClick(page.child<QPushButton>("pbn_start_test"), Qt::LeftButton);
        QCOMPARE(answerer.texts(),
                 QStringList{QStringLiteral("After connecting the master and slave robots, and the two control box "
                                            "must be of the same type, the test can be carried out.")});
        QCOMPARE(answerer.seen().first().title, QStringLiteral("Tips"));
        QCOMPARE(page.child<QStackedWidget>("stk")->currentIndex(), 0);
        // The refusal comes before anything is built: the page stays on its settings view and no
        // cell has been created.
        QVERIFY(page.form->findChildren<IoAutoTestCell*>().isEmpty());
    }

    // Robot-PLC checks nothing: a start without any point shows an empty
    // exam that never finishes, until Return.
    void plcStartWithoutPoints()
    {
        Page page;
        // Whether or not the empty run has ended yet, Return goes back.
        MessageBoxAnswerer answerer(QMessageBox::Yes);
        page.child<QComboBox>("cmb_test_io")->setCurrentIndex(1);
        QTest::mouseClick(page.child<QPushButton>("pbn_start_test"), Qt::LeftButton);
        // The switch to the exam view happens within the click, so nothing has to be waited for.
        // The totals are 0 because load() was never called and the page has no points.
        QCOMPARE(page.child<QStackedWidget>("stk")->currentIndex(), 1);
        QCOMPARE(page.child<QLabel>("lbl_test_status")->text(), QStringLiteral("Testing"));
        QCOMPARE(page.child<QLabel>("lbl_ios_total")->text(), QStringLiteral("0"));
        QCOMPARE(page.child<QLabel>("lbl_io_test_cnt")->text(), QStringLiteral("0"));
        QVERIFY(!page.child<QPushButton>("pbn_save_report")->isEnabled());
        QTest::mouseClick(page.child<QPushButton>("pbn_return"), Qt::LeftButton);
        QCOMPARE(page.child<QStackedWidget>("stk")->currentIndex(), 0);
    }

    // The main window hosts the page as its page 2, with the operator's name
    // and a stop on leaving the exam mode.
    void hostedByTheMainWindow()
    {
        TempWorkspace ws;
        kovo::tovex::Tovex window;
        IoAutoTestForm* form = window.ioAutoTestForm();
        QVERIFY(form);
        auto* views = window.findChild<QStackedWidget*>(QStringLiteral("stk_views"));
        // The enumerator is used as an index into the stack, so the order in which the window adds
        // its pages has to match it.
        QCOMPARE(views->widget(kovo::tovex::Tovex::IoAutoTestPage), form);
        window.setExamMode(kovo::tovex::Tovex::IoAutoTestMode);
        QCOMPARE(views->currentIndex(), int(kovo::tovex::Tovex::IoAutoTestPage));

        MessageBoxAnswerer answerer(QMessageBox::Yes);
        // Robot-PLC is chosen because it starts without connected robots, which is enough to get
        // the page into its exam view. That view is checked first, or the return to index 0 below
        // would prove nothing.
        form->findChild<QComboBox*>(QStringLiteral("cmb_test_io"))->setCurrentIndex(1);
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("pbn_start_test")), Qt::LeftButton);
        auto* stk = form->findChild<QStackedWidget*>(QStringLiteral("stk"));
        QCOMPARE(stk->currentIndex(), 1);
        window.on_pbn_change_exam_mode_clicked();
        QCOMPARE(stk->currentIndex(), 0);
        // Leaving the exam mode stops the run without asking, unlike Return, which may ask first.
        // The answerer is there so that an unexpected box is recorded here and does not block the
        // test.
        QVERIFY(answerer.seen().isEmpty());
    }
};

QTEST_MAIN(IoPageLayoutTest)
#include "io_page_layout_test.moc"
