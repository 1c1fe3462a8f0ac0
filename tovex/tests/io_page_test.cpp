// The IO exam page as an operator uses it, against fake controllers whose IO
// is wired: connecting the robots, what Start refuses, whole exams in both
// set-ups with their reports (compared byte for byte with golden files),
// Return during an exam (also when the exam ends while Return asks), and
// pictures of the page after a run in each skin (TOVEX_SCREENSHOT_DIR/io)
// for a person to look at.

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

#include <memory>

#include "build_info.h"
#include "io_auto_test_cell.h"
#include "io_auto_test_form.h"
#include "io_test_support.h"
#include "item_test_support.h"
#include "robot_info.h"
#include "settings.h"
#include "skin.h"
#include "test_support.h"
#include "widget_test_support.h"

using fake_controller::IoGroup;
using kovo::tovex::IoAutoTestCell;
using kovo::tovex::IoAutoTestForm;
using kovo::tovex::RobotInfo;
using kovo::tovex::Settings;
using kovo::tovex::Skin;
using kovo::zorv_sdk::Relmo;
using namespace tovex_test;

namespace {

// Upper bound, in milliseconds, on the polling in waitForFinish(). A whole exam has to fit in it,
// so a test in which points run into their timeout must set the network timeout low enough.
constexpr int kExamLimitMs = 30000;

// The time the page's clock gives in these tests. reportPath() and reportRefusals() spell the same
// moment out as 20240506070809123 in file names, so a change here has to be made there and in any
// golden file that shows it.
const QDateTime kNow(QDate(2024, 5, 6), QTime(7, 8, 9, 123));

// Reads a golden report and puts the revision of this build in place of its marker, so the files
// need no change when the revision does. Nothing else is adjusted: line endings and text encoding
// count in the comparison.
QByteArray golden(const QString& name)
{
    QByteArray bytes = readAll(QStringLiteral(TOVEX_TEST_IO_REPORTS "/") + name);
    bytes.replace("@REVISION@", kovo::tovex::kTovexRevision);
    return bytes;
}

// The page on the main connection (not connected, carrying a RobotInfo) in
// a work folder with the description fixtures; the address editors point
// at the master and the slave.
class Page
{
public:
    Page(const fake_controller::Controller& masterController, const fake_controller::Controller* slaveController)
    {
        QVERIFY(installDescriptions(ws));
        // The form is given no address directly, only the connection, so the settings must hold
        // the addresses before the form is built below. Without a slave its setting is left alone.
        Settings::setIpAddressIoAutoTestMaster(QString::fromStdString(masterController.address()));
        if (slaveController) {
            Settings::setIpAddressIoAutoTestSlave(QString::fromStdString(slaveController->address()));
        }
        // The connection gets a plain pointer to the member info. That holds because info is
        // declared before master and so outlives it.
        attachRobotInfo(*master, &info);
        master->getRpcClient()->setRequestTimeout(kMainRequestTimeoutMs);
        form = std::make_unique<IoAutoTestForm>(master);
        // A fixed clock makes report names and contents repeatable; with the real time neither
        // reportPath() nor the golden files could match.
        form->setClock([] { return kNow; });
        form->resize(919, 620);
    }

    // Looks a widget up by object name and type. Both must match the form exactly: otherwise the
    // result is null, and the callers use it without a check.
    template <class T>
    T* child(const char* name)
    {
        return form->findChild<T*>(QLatin1String(name));
    }
    QString text(const char* label) { return child<QLabel>(label)->text(); }
    // The click is delivered directly, so the button's slot has run when this returns, including
    // any message box it waits for. Whatever answers such a box must therefore be set up before
    // the click.
    void click(const char* button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
    // Index of the visible page of the stack: 0 is the set-up page with the connect buttons, 1 the
    // running or finished exam.
    int view() { return child<QStackedWidget>("stk")->currentIndex(); }

    // Collects the exam cells that would show if the form were on screen. The form is hidden for
    // most of a test, so isVisible() would be false for every cell; isVisibleTo() ignores the
    // hidden form itself.
    QList<IoAutoTestCell*> cells()
    {
        QList<IoAutoTestCell*> out;
        for (IoAutoTestCell* cell : form->findChildren<IoAutoTestCell*>()) {
            if (cell->isVisibleTo(form.get())) {
                out << cell;
            }
        }
        return out;
    }

    // Waits until the status label says Finished, and returns false if the limit passes first. A
    // failed exam also ends as Finished; whether it passed is told by the result box and the
    // cells.
    bool waitForFinish()
    {
        QElapsedTimer timer;
        timer.start();
        while (text("lbl_test_status") != QLatin1String("Finished") && timer.elapsed() < kExamLimitMs) {
            // qWait() runs the event loop, which lets the exam's timers and replies proceed; a
            // plain sleep would stall the page.
            QTest::qWait(20);
        }
        // The label is read once more, so an exam that ends during the last wait still counts.
        return text("lbl_test_status") == QLatin1String("Finished");
    }

    // Expected report path in the work folder. The serial is given as it appears in the file name,
    // for example CB_7_X for the serial number CB/7 X.
    QString reportPath(const QString& serial) const
    {
        return ws.file(QStringLiteral("io_report/re_io_box_%1_20240506070809123.txt").arg(serial));
    }

    // The page in both skins, saved for a person to look at.
    void shoot(const QString& name)
    {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // The skin belongs to the whole application, so blue_style, the last one here, stays in
        // force after the pictures are taken.
        for (const QString& skin : {QStringLiteral("qdarkstyle"), QStringLiteral("blue_style")}) {
            Skin::setSkin(skin);
            // Both skins load the same path, so the choice of sheet rests on the setSkin() call,
            // which has to come first.
            Skin::setStyleSheet(qApp, QStringLiteral("qss:style.qss"));
            QVERIFY(!qApp->styleSheet().isEmpty());
            // A new style sheet changes sizes and margins. The layouts must settle before the
            // grab, or the picture would show the page halfway.
            QVERIFY(tovex_test::settleLayouts() >= 0);
            const QImage image = form->grab().toImage();
            const QString dir = QStringLiteral(TOVEX_SCREENSHOT_DIR "/io");
            QVERIFY(QDir().mkpath(dir));
            QVERIFY(image.save(QStringLiteral("%1/%2_%3.png").arg(dir, name, skin)));
            // A cheap check that something was drawn: the scan stops at the third distinct colour,
            // usually after few pixels. A picture with one or two colours, such as a bare
            // background with a frame, counts as blank.
            QSet<QRgb> colours;
            for (int y = 0; y < image.height() && colours.size() < 3; ++y) {
                for (int x = 0; x < image.width() && colours.size() < 3; ++x) {
                    colours.insert(image.pixel(x, y));
                }
            }
            QVERIFY2(colours.size() > 2, qPrintable(name + QStringLiteral(" is blank in ") + skin));
        }
        // Hidden again, so the rest of the test runs as before; cells() works either way.
        form->hide();
    }

    // The order of these members matters, as they are destroyed in reverse: first the form, then
    // the connection it shares, then the RobotInfo the connection points to, and the work folder
    // last.
    TempWorkspace ws;
    RobotInfo info;
    std::shared_ptr<Relmo> master = std::make_shared<Relmo>();
    std::unique_ptr<IoAutoTestForm> form;
};

} // namespace

// QtTest runs each private slot as a test, in order of declaration. Each test builds its own
// controllers and page, so none depends on the exam of another, but the skin is shared through the
// application.
class IoPageTest : public QObject
{
    Q_OBJECT

private slots:
    // The pages are shown first with a skin in force, as in the program.
    void initTestCase()
    {
        // initTestCase() runs once before the tests, and if it fails QtTest runs none of them.
        Skin::setSkin(QStringLiteral("qdarkstyle"));
        Skin::setStyleSheet(qApp, QStringLiteral("qss:style.qss"));
        QVERIFY(!qApp->styleSheet().isEmpty());
    }

    // A complete robot-robot exam in which everything passes: connect both, start, wait, save,
    // return, disconnect. The box count at the end shows that only the exam result opened a
    // message box.
    void robotRobotExamPassesAndSavesItsReport()
    {
        // The numbers given to ioRig() and ioOptions() are used once each in this file, which
        // keeps the tests' controllers apart. 56 is left out on purpose, because connectFailures()
        // needs an address without a listener.
        auto rig = ioRig(50, 51);
        setControlBoxType(*rig->master, "CB_M2");
        setControlBoxType(*rig->slave, "CB_M2");
        // The slave's box is the one examined; its serial number is no safe file name.
        rig->slave->setCustomParameter("get_cb_serial", "CB/7 X");
        Page page(*rig->master, rig->slave.get());
        // A name outside ASCII, so the byte comparison also covers how the report encodes text.
        page.form->setUsername(QStringLiteral("张三"));
        MessageBoxAnswerer answerer;

        page.click("pbn_connect_master");
        QCOMPARE(page.text("lbl_type_master"), QStringLiteral("CB_M2"));
        QCOMPARE(page.child<QPushButton>("pbn_connect_master")->text(), QStringLiteral("Disconnect"));
        page.click("pbn_connect_slave");
        QCOMPARE(page.text("lbl_type_slave"), QStringLiteral("CB_M2"));
        QCOMPARE(page.child<QPushButton>("pbn_connect_slave")->text(), QStringLiteral("Disconnect"));
        // Two boxes of the same type are accepted without a message;
        // differentControlBoxesRefused() shows the other case.
        QVERIFY2(answerer.seen().isEmpty(), qPrintable(answerer.texts().join(QLatin1Char('|'))));
        page.shoot(QStringLiteral("robot_robot_connected"));

        page.click("pbn_start_test");
        QCOMPARE(page.view(), 1);
        // The eight points are two safety and six general ones, and their cells exist as soon as
        // the click returns, before the exam has had time to proceed.
        QCOMPARE(page.text("lbl_ios_total"), QStringLiteral("8"));
        QCOMPARE(page.child<QWidget>("frm_safety")->findChildren<IoAutoTestCell*>().size(), 2);
        QCOMPARE(page.child<QWidget>("frm_general")->findChildren<IoAutoTestCell*>().size(), 6);
        QVERIFY(!page.child<QPushButton>("pbn_save_report")->isEnabled());
        QVERIFY(page.waitForFinish());
        QCOMPARE(page.text("lbl_io_test_cnt"), QStringLiteral("8"));
        QVERIFY(page.child<QPushButton>("pbn_save_report")->isEnabled());
        // The label can say Finished before the result box has been recorded, so the text is
        // polled. Comparing the whole list also proves that no other box came up.
        QTRY_COMPARE(answerer.texts(), QStringList{QStringLiteral("IO test success.")});
        for (IoAutoTestCell* cell : page.cells()) {
            // Status 1 is a passed point; a successful exam must leave no cell in another state.
            QCOMPARE(cell->getStatus(), 1);
        }

        page.click("pbn_save_report");
        // The slash and the space of the serial number CB/7 X have each become an underscore in
        // the file name.
        QCOMPARE(readAll(page.reportPath(QStringLiteral("CB_7_X"))), golden(QStringLiteral("robot_robot.txt")));
        page.shoot(QStringLiteral("robot_robot_passed"));

        // With the exam finished, Return leaves at once and asks nothing.
        page.click("pbn_return");
        QCOMPARE(page.view(), 0);
        // The cells need not be gone when the click returns, so the check keeps the event loop
        // running until they are.
        QTRY_VERIFY(page.form->findChildren<IoAutoTestCell*>().isEmpty());

        page.click("pbn_connect_slave");
        QCOMPARE(page.text("lbl_type_slave"), QStringLiteral("Disconnected"));
        QCOMPARE(page.child<QPushButton>("pbn_connect_slave")->text(), QStringLiteral("Connect"));
        // Still just the result box: saving, returning and disconnecting added none.
        QCOMPARE(answerer.seen().size(), 1);
    }

    // A PLC copies the master's outputs back; one input is stuck low, and
    // with no voltage deviation left no voltage input passes.
    void plcExamFailsItsBrokenPoints()
    {
        auto rig = ioRig(52);
        setControlBoxType(*rig->master, "CB_M2");
        rig->wiring->setStuckBit(*rig->master, IoGroup::StandardDigital, 1, false);
        Page page(*rig->master, nullptr);
        page.form->setUsername(QStringLiteral("operator"));
        MessageBoxAnswerer answerer;

        // Entry 1 is the robot-PLC set-up, which needs no slave; the other exams here keep the
        // default, robot-robot.
        page.child<QComboBox>("cmb_test_io")->setCurrentIndex(1);
        // Failing points use up their waiting time, so a short timeout keeps the exam within
        // kExamLimitMs.
        page.child<QLineEdit>("le_network_timeout")->setText(QStringLiteral("8"));
        page.child<QLineEdit>("le_voltage_deviation")->clear();
        page.click("pbn_connect_master");
        QCOMPARE(page.text("lbl_type_master"), QStringLiteral("CB_M2"));
        page.click("pbn_start_test");
        // Another operator logs in during the run: the report (golden file)
        // names the one who started it.
        page.form->setUsername(QStringLiteral("QA2"));
        QVERIFY(page.waitForFinish());
        QTRY_COMPARE(answerer.texts(), QStringList{QStringLiteral("IO test failed!")});
        QCOMPARE(answerer.seen().first().title, QStringLiteral("Warning"));

        page.click("pbn_save_report");
        // This serial number is not set by the test but comes with the fake controller. Its
        // hyphens are kept in the file name.
        QCOMPARE(readAll(page.reportPath(QStringLiteral("CBS1-2024-0001"))), golden(QStringLiteral("robot_plc.txt")));
        page.shoot(QStringLiteral("robot_plc_failed"));
    }

    // Different types are refused twice: with a message when the second robot connects, and again
    // at Start, which stays on the set-up page.
    void differentControlBoxesRefused()
    {
        auto rig = ioRig(53, 54);
        setControlBoxType(*rig->master, "CB_M2");
        setControlBoxType(*rig->slave, "CB_S1");
        Page page(*rig->master, rig->slave.get());
        MessageBoxAnswerer answerer;
        page.click("pbn_connect_master");
        page.click("pbn_connect_slave");
        QCOMPARE(page.text("lbl_type_slave"), QStringLiteral("CB_S1"));
        QCOMPARE(answerer.texts(), QStringList{QStringLiteral(
                                       "The two control boxes are of different types and cannot be tested automatically.")});
        page.click("pbn_start_test");
        QCOMPARE(answerer.seen().size(), 2);
        // Only the beginning is compared, so the rest of the hint may be reworded freely.
        QVERIFY(answerer.texts().last().startsWith(QStringLiteral("After connecting the master and slave robots")));
        QCOMPARE(page.view(), 0);
    }

    // A robot whose login fails is disconnected again.
    void failedLoginDisconnects()
    {
        fake_controller::Controller controller(ioOptions(55));
        // The login ends by reading the robot names.
        controller.rpc().on("getRobotNames", fake_controller::RpcReply::withError(-32000, "refused"));
        Page page(controller, nullptr);
        MessageBoxAnswerer answerer;
        page.click("pbn_connect_master");
        QCOMPARE(answerer.texts(), QStringList{QStringLiteral("Login failed!")});
        QCOMPARE(answerer.seen().first().title, QStringLiteral("Prompt"));
        QCOMPARE(page.child<QPushButton>("pbn_connect_master")->text(), QStringLiteral("Connect"));
        QCOMPARE(page.text("lbl_type_master"), QStringLiteral("Disconnected"));
        // The form works on this same connection object, so the check covers the connection itself
        // and not just the button and label.
        QVERIFY(!page.master->hasConnected());
    }

    void connectFailures()
    {
        // Nobody listens at 127.0.6.56.
        auto options = ioOptions(57);
        fake_controller::Controller other(options);
        // A version code the page does not accept. The connection is then refused although a
        // controller is listening.
        other.rpc().setVersionCode(1026000);
        const struct
        {
            const char* address;
            // The boxes expected, in order. A version mismatch gives two: its own message, then
            // the general one that a silent address gives alone.
            QStringList texts;
        } rows[] = {
            {"127.0.6.56", {QStringLiteral("Failed to connecet to port 30000. Please check port again.")}},
            {"127.0.6.57",
             {QStringLiteral("SDK version unmatch."),
              QStringLiteral("Failed to connecet to port 30000. Please check port again.")}},
        };
        for (const auto& row : rows) {
            // A fresh work folder for each row, and a form on a bare connection: these attempts
            // fail before a RobotInfo is needed.
            TempWorkspace ws;
            Settings::setIpAddressIoAutoTestMaster(QLatin1String(row.address));
            IoAutoTestForm form(std::make_shared<Relmo>());
            MessageBoxAnswerer answerer;
            auto* button = form.findChild<QPushButton*>(QStringLiteral("pbn_connect_master"));
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(answerer.texts(), row.texts);
            QCOMPARE(button->text(), QStringLiteral("Connect"));
        }
    }

    // Read three times a second apart, then given up.
    void missingControlBoxType()
    {
        fake_controller::Controller controller(ioOptions(58));
        setControlBoxType(controller, "");
        Page page(controller, nullptr);
        MessageBoxAnswerer answerer;
        page.click("pbn_connect_master");
        // The retries happen inside the click, so the message can be compared straight away. It
        // comes once, not once per read.
        QCOMPARE(answerer.texts(), QStringList{QStringLiteral("Get control box type error.")});
        QCOMPARE(page.text("lbl_type_master"), QStringLiteral("Disconnected"));
        // Unlike a failed login, a missing type leaves the connection up: the button offers
        // Disconnect while the type label keeps its text.
        QCOMPARE(page.child<QPushButton>("pbn_connect_master")->text(), QStringLiteral("Disconnect"));
    }

    // Return asks while an exam runs: No goes on, Yes stops it; leaving the
    // exam mode stops it without asking.
    void returnDuringAnExam()
    {
        auto rig = ioRig(59, 60);
        setControlBoxType(*rig->master, "CB_M2");
        setControlBoxType(*rig->slave, "CB_M2");
        // The first point's input never comes: each wait lasts 2 s.
        rig->wiring->setStuckBit(*rig->master, IoGroup::ConfigurableDigital, 0, false);
        Page page(*rig->master, rig->slave.get());
        // 16 gives the waits of 2 s and, in runEndingWhileReturnAsks(), 240 gives 30 s: with these
        // eight points, an eighth of the timeout for each. The wait must be long enough for Return
        // to be clicked during the first point.
        page.child<QLineEdit>("le_network_timeout")->setText(QStringLiteral("16"));
        MessageBoxAnswerer answerer(QMessageBox::No);
        page.click("pbn_connect_master");
        page.click("pbn_connect_slave");

        page.click("pbn_start_test");
        page.click("pbn_return");
        QCOMPARE(answerer.texts(), QStringList{QStringLiteral(
                                       "It is currently being tested. Returning will abort the test. Are you sure?")});
        QCOMPARE(answerer.seen().first().title, QStringLiteral("Tips"));
        // After No the exam page stays and the run goes on, so the next click on Return has to ask
        // again.
        QCOMPARE(page.view(), 1);
        answerer.setAnswer(QMessageBox::Yes);
        page.click("pbn_return");
        QCOMPARE(page.view(), 0);
        QTRY_VERIFY(page.form->findChildren<IoAutoTestCell*>().isEmpty());
        // The stuck first point may or may not have timed out while the two questions were
        // handled, so zero or one tested point is right. More would mean that the exam ran on
        // after Yes.
        QVERIFY(page.text("lbl_io_test_cnt") == QLatin1String("0") || page.text("lbl_io_test_cnt") == QLatin1String("1"));

        // Starting again on the same form shows that an aborted run leaves nothing that blocks the
        // next one.
        page.click("pbn_start_test");
        QCOMPARE(page.view(), 1);
        const int asked = answerer.seen().size();
        // Called directly, as when the operator leaves the exam mode. The number of boxes must not
        // grow, since this way out does not ask.
        page.form->onReturned();
        QCOMPARE(page.view(), 0);
        QCOMPARE(answerer.seen().size(), asked);
        QTRY_VERIFY(page.form->findChildren<IoAutoTestCell*>().isEmpty());
    }

    // The run ends while Return's question is open: the question closes
    // unanswered and the results stay, also when the operator, after the
    // result box, would still have answered Yes.
    void runEndingWhileReturnAsks()
    {
        auto rig = ioRig(62, 63);
        setControlBoxType(*rig->master, "CB_M2");
        setControlBoxType(*rig->slave, "CB_M2");
        // The first point waits for its input (30 s at most) until the
        // question is open.
        rig->wiring->setStuckBit(*rig->master, IoGroup::ConfigurableDigital, 0, false);
        Page page(*rig->master, rig->slave.get());
        page.child<QLineEdit>("le_network_timeout")->setText(QStringLiteral("240"));
        {
            // This answerer lives only while the robots connect. If it stayed, it would answer
            // Return's question itself and the timer below could not hold it open.
            MessageBoxAnswerer answerer;
            page.click("pbn_connect_master");
            page.click("pbn_connect_slave");
            QVERIFY2(answerer.seen().isEmpty(), qPrintable(answerer.texts().join(QLatin1Char('|'))));
        }
        page.click("pbn_start_test");

        const QString question = QStringLiteral("It is currently being tested. Returning will abort the test. Are you sure?");
        bool released = false;
        QStringList results;
        // Plays the operator while click("pbn_return") is held up by the question: the timer keeps
        // firing in the question's own event loop and acts on whichever boxes are visible.
        QTimer operatorHand;
        operatorHand.setInterval(5);
        QObject::connect(&operatorHand, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<MessageBox*>(w);
                if (!box || !box->isVisible()) {
                    continue;
                }
                const QString text = box->findChild<QTextBrowser*>(QStringLiteral("txb_content"))->toPlainText();
                auto* buttons = box->findChild<QDialogButtonBox*>();
                if (text != question) {
                    // Any box other than the question is taken for a result; it is recorded and
                    // confirmed, as the operator would do.
                    results << text;
                    buttons->button(QDialogButtonBox::Ok)->click();
                } else if (!released) {
                    QCOMPARE(box->findChild<QLabel*>(QStringLiteral("lbl_title_text"))->text(), QStringLiteral("Tips"));
                    QCOMPARE(box->findChild<QLabel*>(QStringLiteral("lbl_pic"))->property("qproperty-border-image"),
                             QVariant(QStringLiteral("info")));
                    // Freeing the input only now guarantees that the question is open when the
                    // exam goes on and ends.
                    rig->wiring->clearStuck();
                    // From here on the question is left alone until a result has been seen, so it
                    // cannot be answered too early.
                    released = true;
                } else if (!results.isEmpty()) {
                    // Reached only if the question is still visible after the result box: the late
                    // Yes, which must not discard the results.
                    buttons->button(QDialogButtonBox::Yes)->click();
                }
            }
        });
        operatorHand.start();
        // Returns when the question has closed, by itself or through the late Yes.
        page.click("pbn_return");
        operatorHand.stop();

        // Proves that the question did appear, so the checks below speak of the intended case and
        // not of an exam that ended earlier.
        QVERIFY(released);
        QCOMPARE(results, QStringList{QStringLiteral("IO test success.")});
        QCOMPARE(page.view(), 1);
        QCOMPARE(page.text("lbl_test_status"), QStringLiteral("Finished"));
        QVERIFY(page.child<QPushButton>("pbn_save_report")->isEnabled());
        // All eight cells are still there, whereas a Return that went through would have removed
        // them.
        QCOMPARE(page.cells().size(), 8);
        // No question left behind, on screen or in memory.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(page.form->findChildren<MessageBox*>().isEmpty());
    }

    // The report is not written without the tested robot's serial number,
    // and the operator is told why; an unwritable folder is reported too.
    void reportRefusals()
    {
        fake_controller::Controller controller(ioOptions(61));
        setControlBoxType(controller, "CB_M2");
        Page page(controller, nullptr);
        MessageBoxAnswerer answerer;
        // Calls the slot by name, so a report can be asked for without an exam and whatever the
        // state of the save button. The call is direct, and the message can be checked right after
        // it.
        const auto save = [&page] {
            QVERIFY(QMetaObject::invokeMethod(page.form.get(), "on_pbn_save_report_clicked"));
        };
        save(); // robot-robot: no slave connection
        QCOMPARE(answerer.texts().last(),
                 QStringLiteral("The IO exam report was not saved: the tested robot is not connected."));

        // The set-up decides whose serial number is read: the slave's for robot-robot, the
        // master's for robot-PLC. The next refusal therefore concerns the master.
        page.child<QComboBox>("cmb_test_io")->setCurrentIndex(1);
        save(); // robot-PLC: the master is not connected
        QVERIFY(answerer.texts().last().startsWith(
            QStringLiteral("The IO exam report was not saved: the control box serial number could not be read (")));

        page.click("pbn_connect_master");
        // Changed after connecting, so the old protocol is met only when the report is saved.
        controller.setCustomParameter("hardware_interface_version", "LEGACY");
        save();
        QCOMPARE(answerer.texts().last(), QStringLiteral("The IO exam report was not saved: the serial number of a "
                                                         "control box on the old protocol cannot be read."));
        // Back to a version that can give a serial number, so that the next save fails on the
        // reply alone.
        controller.setCustomParameter("hardware_interface_version", "2.1.0");
        controller.setCustomParameterReply("get_cb_serial", fake_controller::RpcReply::withError(-32000, "busy"));
        save();
        QVERIFY(answerer.texts().last().contains(QStringLiteral("busy")));
        // None of the refused saves has created the report folder.
        QVERIFY(!QFileInfo::exists(page.ws.file(QStringLiteral("io_report"))));

        controller.setCustomParameter("get_cb_serial", "");
        // A plain file under the folder's name keeps the folder from being created, so opening the
        // report fails on any platform, whatever rights the user has.
        QVERIFY(writeAll(page.ws.file(QStringLiteral("io_report")), "a file in the folder's place"));
        save();
        QCOMPARE(answerer.seen().last().title, QStringLiteral("Tips"));
        // The two underscores in a row are where the empty serial number went.
        QVERIFY(answerer.texts().last().startsWith(
            QStringLiteral("Report './io_report/re_io_box__20240506070809123.txt' open failed: ")));
        // One box for each of the five saves so far; connecting the master added none.
        QCOMPARE(answerer.seen().size(), 5);

        // With an empty serial number the report is written all the same.
        QVERIFY(QFile::remove(page.ws.file(QStringLiteral("io_report"))));
        // With the file out of the way, the save creates the folder itself.
        save();
        const QByteArray report = readAll(page.ws.file(QStringLiteral("io_report/re_io_box__20240506070809123.txt")));
        QVERIFY(report.contains("Control box type: Missing control box serial number\r\n"));
        // No exam has run, so the generation time is empty and all counts below are 0, although
        // the file name carries the clock's time.
        QVERIFY(report.contains("Report generation time: \r\n"));
        QVERIFY(report.endsWith("Overview of IO exam results: All 0, Pass Test 0, NG 0, No Test 0.\r\n"));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(IoPageTest)
#include "io_page_test.moc"
