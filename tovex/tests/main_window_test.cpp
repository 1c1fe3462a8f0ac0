// The main window: pages, navigation, exam modes, "Return", the mode texts
// and toasts (against a fake controller), and what the window keeps when it
// goes.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

#include "about_form.h"
#include "details_form.h"
#include "home_form.h"
#include "log_form.h"
#include "relmo/relmo.h"
#include "report_form.h"
#include "robot_test_support.h"
#include "setting_form.h"
#include "settings.h"
#include "test_support.h"
#include "tovex.h"
#include "widget_test_support.h"

using namespace kovo::tovex;
using kovo::common_interface::RobotModeType;
using kovo::common_interface::SafetyModeType;

namespace {

// The result follows the fixed order of this name list, not the layout on screen, so expected
// lists must use the same order to compare equal. Each name must belong to a button in the window,
// because the lookup result is used directly.
QStringList shownButtons(Tovex& window)
{
    QStringList shown;
    for (const char* name : {"pbn_home", "pbn_details", "pbn_io_auto_test", "pbn_robot_run", "pbn_log",
                             "pbn_setting", "pbn_view_report"}) {
        // isHidden() asks whether the button itself was hidden, so the answer is also right while
        // the window has not been shown. isVisible() would be false for every button then.
        if (!window.findChild<QAbstractButton*>(QString::fromLatin1(name))->isHidden()) {
            shown << QString::fromLatin1(name);
        }
    }
    return shown;
}

QStackedWidget* views(Tovex& window)
{
    return window.findChild<QStackedWidget*>(QStringLiteral("stk_views"));
}

} // namespace

// Each test builds its own Tovex as a local, so the window is already destroyed, and has saved
// what it keeps, when cleanup() runs. Tests reach the widgets by object name and act on them by
// clicks, by direct slot calls or through the relmo object of the window.
class MainWindowTest : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that init() and cleanup() can replace it around each test function and
    // each data row.
    std::unique_ptr<tovex_test::TempWorkspace> ws_;

private slots:
    void init() { ws_ = std::make_unique<tovex_test::TempWorkspace>(); }
    void cleanup()
    {
        // Toasts are closed here so that none is left over for the next test, which may look for
        // toast texts or expect none.
        tovex_test::closeToasts();
        ws_.reset();
    }

    void pagesInOrder()
    {
        Tovex window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Tovex"));
        QStackedWidget* stack = views(window);
        QCOMPARE(stack->count(), 7);
        QCOMPARE(stack->widget(Tovex::HomePage), window.homeForm());
        QCOMPARE(stack->widget(Tovex::DetailsPage), window.detailsForm());
        QCOMPARE(stack->widget(Tovex::LogPage), window.logForm());
        QCOMPARE(stack->widget(Tovex::SettingPage), window.settingForm());
        QCOMPARE(stack->widget(Tovex::ReportPage), window.reportForm());
        // A widget without a parent is a top-level window of its own: the about form is not a page
        // of the stack and opens beside the main window.
        QVERIFY(window.aboutForm()->parent() == nullptr);
        QVERIFY(!window.aboutForm()->isVisible());
        QVERIFY(window.findChild<QAbstractButton*>(QStringLiteral("pbn_setting"))->isHidden());
        // The property holds a number that must not be 0 while the window lives;
        // sizeKeptUnlessMaximised() checks that it is 0 once the window is gone.
        QVERIFY(window.relmo()->property("robot_info").toULongLong() != 0);
        QCOMPARE(QThread::currentThread()->objectName(), QStringLiteral("Tovex"));

        QTest::mouseClick(window.findChild<QAbstractButton*>(QStringLiteral("pbn_about")), Qt::LeftButton);
        QVERIFY(window.aboutForm()->isVisible());
        window.aboutForm()->close();

        // A Details request from the home page opens that item's details.
        emit window.homeForm()->sigGotoDetails(1);
        QCOMPARE(stack->currentIndex(), int(Tovex::DetailsPage));
        QVERIFY(window.findChild<QAbstractButton*>(QStringLiteral("pbn_details"))->isChecked());
        // No page has the id 42, so the click must be ignored and the details page stays current.
        window.onBtngrpNavBtnClicked(42);
        QCOMPARE(stack->currentIndex(), int(Tovex::DetailsPage));
    }

    // The page column serves twice, as index in the stack and as id in the button group, so both
    // numberings have to stay equal. The io row, for example, expects stack index 2 and a checked
    // button with id 2.
    void examModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<int>("page");
        const QStringList exam{"pbn_home", "pbn_details", "pbn_log", "pbn_view_report"};
        QTest::newRow("factory") << 0 << exam << 0;
        QTest::newRow("live") << 1 << exam << 0;
        QTest::newRow("io") << 2 << QStringList{"pbn_io_auto_test", "pbn_log", "pbn_view_report"} << 2;
        QTest::newRow("run") << 3 << QStringList{"pbn_robot_run", "pbn_log", "pbn_view_report"} << 3;
    }
    void examModes()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, buttons);
        QFETCH(int, page);
        Tovex window;
        window.setUsername(QStringLiteral("Li Lei"));
        window.setExamMode(mode);
        window.show();
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lbl_username"))->text(), QStringLiteral("Li Lei"));
        QCOMPARE(shownButtons(window), buttons);
        QCOMPARE(views(window)->currentIndex(), page);
        QVERIFY(window.findChild<QButtonGroup*>()->button(page)->isChecked());

        // The same mode again leaves the page shown; another mode moves on.
        window.onBtngrpNavBtnClicked(Tovex::LogPage);
        window.setExamMode(mode);
        QCOMPARE(views(window)->currentIndex(), int(Tovex::LogPage));
        // The remainder wraps the last mode to the first: 3 becomes 0, the others move up by one.
        // Going from 0 to 1 shows the same buttons and the same start page, yet it still has to
        // leave the log page.
        window.setExamMode((mode + 1) % 4);
        QVERIFY(views(window)->currentIndex() != int(Tovex::LogPage));
        // An unknown mode changes nothing on the screen.
        const QStringList before = shownButtons(window);
        window.setExamMode(9);
        QCOMPARE(shownButtons(window), before);
        // The unknown number is stored all the same, so examMode() can return a value that has no
        // buttons or page of its own.
        QCOMPARE(window.examMode(), 9);
    }

    void returnHidesAndSignals()
    {
        Tovex window;
        window.setExamMode(Tovex::FactoryMode);
        window.show();
        // The spy has to be connected before the click, since it records only signals emitted
        // after its creation.
        QSignalSpy spy(&window, &Tovex::sigChangeExamMode);
        QTest::mouseClick(window.findChild<QAbstractButton*>(QStringLiteral("pbn_change_exam_mode")), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QVERIFY(!window.isVisible());
    }

    // "Return" powers the robot off and disconnects it: not while an exam
    // drives the robot. Here the exam finds no controller and soon ends.
    void returnWaitsForTheExam()
    {
        // A loopback address keeps the connection attempt on this machine.
        Settings::setIpAddress(QStringLiteral("127.0.2.51")); // no controller there
        Settings::setTestObject(QStringLiteral("Robot and Controller"));
        Tovex window;
        window.setExamMode(Tovex::FactoryMode);
        window.show();
        auto* back = window.findChild<QAbstractButton*>(QStringLiteral("pbn_change_exam_mode"));
        auto* start = window.homeForm()->findChild<QAbstractButton*>(QStringLiteral("pbn_start_test"));
        QSignalSpy spy(&window, &Tovex::sigChangeExamMode);
        QTest::mouseClick(start, Qt::LeftButton);
        // Nothing waits between the click and this check, so the button must already be disabled
        // when the click handler of the start button returns.
        QVERIFY(!back->isEnabled());
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(spy.count(), 0);
        QVERIFY(window.isVisible());
        // The start button being enabled again marks the end of the exam. The macro keeps the
        // event loop running while it polls, for up to 60 seconds, and the Return button must be
        // enabled by the same moment.
        QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled(), 60000);
        QVERIFY(back->isEnabled());
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
    }

    // An exam's reports name the operator who ran it, also when another one
    // logged in before they were saved. Here the exam finds no controller
    // and soon ends.
    void reportsNameTheOperatorOfTheExam()
    {
        Settings::setIpAddress(QStringLiteral("127.0.2.52")); // no controller there
        Settings::setTestObject(QStringLiteral("Robot and Controller"));
        Tovex window;
        // Logged in as main() hands over from the login form.
        const auto logIn = [&window](const QString& name) {
            window.setUsername(name);
            window.setExamMode(Tovex::FactoryMode);
            window.show();
        };
        logIn(QStringLiteral("QA"));
        auto* start = window.homeForm()->findChild<QAbstractButton*>(QStringLiteral("pbn_start_test"));
        QTest::mouseClick(start, Qt::LeftButton);
        // Proves that the exam has begun. Without this check the wait below would succeed at once
        // if the click had started nothing.
        QVERIFY(!start->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled(), 60000);

        QTest::mouseClick(window.findChild<QAbstractButton*>(QStringLiteral("pbn_change_exam_mode")), Qt::LeftButton);
        QVERIFY(!window.isVisible());
        logIn(QStringLiteral("QA2"));
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lbl_username"))->text(), QStringLiteral("QA2"));
        // Saving happens after the second login, so the label already reads QA2 while the reports
        // must still carry QA, the name at the time of the exam.
        QTest::mouseClick(window.homeForm()->findChild<QAbstractButton*>(QStringLiteral("pbn_save_report")),
                          Qt::LeftButton);

        QStringList reports;
        for (const QString& folder : {QStringLiteral("report"), QStringLiteral("report/robot_and_control")}) {
            // entryList() returns bare file names and does not descend into subfolders, so the
            // folder is put in front and no report is counted twice.
            for (const QString& name : QDir(folder).entryList({QStringLiteral("re_*.txt")}, QDir::Files)) {
                reports << folder + QLatin1Char('/') + name;
            }
        }
        // The count also keeps the loop below from passing on an empty list.
        QCOMPARE(reports.size(), 3);
        for (const QString& report : reports) {
            const QByteArray text = tovex_test::readAll(report);
            // The line end after the name matters: "QA2" also begins with "QA", so a shorter
            // prefix would accept a report with the wrong operator.
            QVERIFY2(text.startsWith("TOVEX-REPORT\r\nExam username: QA\r\n"), qPrintable(report));
        }
    }

    void modeTexts()
    {
        QCOMPARE(Tovex::robotModeText(-1), QStringLiteral("Robot mode changed:NoController"));
        QCOMPARE(Tovex::robotModeText(3), QStringLiteral("Robot mode changed:PowerOff"));
        QCOMPARE(Tovex::robotModeText(11), QStringLiteral("Robot mode changed:PowerOffing"));
        // An unknown robot mode keeps its number in the text, while an unknown safety mode,
        // checked below, gives plain "Undefined".
        QCOMPARE(Tovex::robotModeText(42), QStringLiteral("Robot mode changed:Undefined 42"));
        QCOMPARE(Tovex::safetyModeText(1), QStringLiteral("Safety mode changed:Normal"));
        QCOMPARE(Tovex::safetyModeText(5), QStringLiteral("Safety mode changed:ProtectiveStop: Please unlock "
                                                          "protective stop before continuing with the operation."));
        QCOMPARE(Tovex::safetyModeText(9), QStringLiteral("Safety mode changed:Fault: Please restart interface board "
                                                          "before continuing with the operation."));
        QCOMPARE(Tovex::safetyModeText(42), QStringLiteral("Safety mode changed:Undefined"));
    }

    void modeSignalsWithoutRobot()
    {
        Tovex window;
        tovex_test::ThreadLog log;
        // The starting values produce nothing.
        window.onRobotModeChanged(0, RobotModeType(-1));
        QCOMPARE(log.count(QStringLiteral("Robot mode changed:")), 0);
        window.onRobotModeChanged(0, RobotModeType::PowerOff);
        QCOMPARE(log.count(QStringLiteral("Robot mode changed:PowerOff")), 1);
        window.onRobotModeChanged(0, RobotModeType::PowerOff);
        // The total is still 1: a repeated mode is not logged again, only a change is.
        QCOMPARE(log.count(QStringLiteral("Robot mode changed:")), 1);
        // A safety change before any robot is selected is only noted, also
        // for the index -1 that equals the empty selection.
        window.onSafetyModeChanged(0, SafetyModeType::ProtectiveStop);
        window.onSafetyModeChanged(-1, SafetyModeType::Fault);
        QCOMPARE(log.count(QStringLiteral("Select robot index error: ")), 2);
        QCOMPARE(log.count(QStringLiteral("Safety mode changed:")), 0);
        QVERIFY(tovex_test::toastTexts().isEmpty());
    }

    // The selected robot's safety changes are shown; the disconnect at the
    // end of every exam (robot index -1, mode Undefined) is not.
    void safetyToastOnlyForTheSelectedRobot()
    {
        fake_controller::Controller controller(tovex_test::robotOptions(50));
        Tovex window;
        const auto relmo = window.relmo();
        QCOMPARE(relmo->connect(tovex_test::robotAddress(controller), controller.basePort()), 0);
        QCOMPARE(relmo->login(QStringLiteral("user"), QStringLiteral("password")), 0);
        // The selection is what makes the safety change below appear as a toast; without a
        // selected robot it would only be logged as an index error, as in
        // modeSignalsWithoutRobot().
        QCOMPARE(relmo->selectRobot(0), 0);
        controller.setSafetyMode(0, "ProtectiveStop");
        // The change comes from the controller over the connection, so the toast is awaited, not
        // expected at once.
        QTRY_VERIFY(tovex_test::toastTexts().contains(Tovex::safetyModeText(5)));

        // Started after the ProtectiveStop change, so that the count of 0 below concerns the
        // disconnect alone.
        tovex_test::ThreadLog log;
        QCOMPARE(relmo->disconnectFromServer(), 0);
        // Read without waiting: the mode change caused by the disconnect must have been handled
        // before disconnectFromServer() returned.
        QCOMPARE(log.count(QStringLiteral("Select robot index error: ")), 1);
        QCOMPARE(log.count(QStringLiteral("Safety mode changed:")), 0);
        QVERIFY(!tovex_test::toastTexts().contains(Tovex::safetyModeText(0)));
    }

    void sizeKeptUnlessMaximised()
    {
        // Declared outside the block so that the object outlives the window and its property can
        // still be read afterwards.
        std::shared_ptr<kovo::zorv_sdk::Relmo> relmo;
        {
            Tovex window;
            relmo = window.relmo();
            window.restoreWindowSize();
            // No size has been saved yet in this test, so the default of 1024 by 768 applies.
            QCOMPARE(window.size(), QSize(1024, 768));
            window.resize(1100, 800);
        }
        // Leaving the block destroyed the window, and that is what stored the size.
        QCOMPARE(Settings::getWindowSize(), QSize(1100, 800));
        // The description went with the window.
        QCOMPARE(relmo->property("robot_info").toULongLong(), 0ull);
        {
            Tovex window;
            window.showMaximized();
            // Lets the pending events of the maximising be handled before the window is destroyed.
            QCoreApplication::processEvents();
        }
        // The size from the first window must survive, since a maximised window does not overwrite
        // it.
        QCOMPARE(Settings::getWindowSize(), QSize(1100, 800));
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
