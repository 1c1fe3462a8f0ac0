// The whole program against a fake controller with a healthy robot that has
// its web pendant installed and no wired pendant: log in, run an exam of
// "Robot and Controller" to its end with the real main window, check every
// item's status and save the reports. A second exam meets a robot that
// refuses to power on: the descriptions read by the first are not this
// exam's, so the Wi-Fi item does not judge the card. Then the controller
// goes away and a third exam stops at the connection: nothing of the first
// may show in its pages or reports.
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

#include "exam_app_support.h"
#include "relmo/relmo.h"
#include "test_item_interface.h"
#include "widget_test_support.h"

using namespace kovo::tovex;
using Status = TestItemInterface::TestStatus;

namespace {

// What an item's form shows: its visible labels and its table cells.
QStringList shownTexts(QWidget* item)
{
    QStringList out;
    for (QLabel* label : item->findChildren<QLabel*>()) {
        if (label->isVisibleTo(item)) {
            out << label->objectName() + QLatin1Char('=') + label->text();
        }
    }
    for (QTableWidget* table : item->findChildren<QTableWidget*>()) {
        for (int row = 0; row < table->rowCount(); ++row) {
            for (int column = 0; column < table->columnCount(); ++column) {
                if (QTableWidgetItem* cell = table->item(row, column)) {
                    out << QStringLiteral("%1[%2,%3]=%4").arg(table->objectName()).arg(row).arg(column).arg(cell->text());
                }
            }
        }
    }
    return out;
}

// Presses "Save report" and gives the text of every report file written.
QStringList saveReports(tovex_test::ExamApp& app, const tovex_test::TempWorkspace& ws)
{
    auto* save = app.window->homeForm()->findChild<QPushButton*>(QStringLiteral("pbn_save_report"));
    QDir(ws.file(QStringLiteral("report"))).removeRecursively();
    tovex_test::MessageBoxAnswerer answerer(QMessageBox::Ok);
    QTest::mouseClick(save, Qt::LeftButton);
    QStringList texts;
    for (const QString& folder : {QStringLiteral("report"), QStringLiteral("report/robot_and_control")}) {
        const QDir dir(ws.file(folder));
        for (const QString& name : dir.entryList({QStringLiteral("re_*.txt")}, QDir::Files)) {
            texts << QString::fromUtf8(tovex_test::readAll(dir.filePath(name)));
        }
    }
    return texts;
}

} // namespace

class ExamE2eTest : public QObject
{
    Q_OBJECT

private slots:
    void robotAndControllerExam();
};

void ExamE2eTest::robotAndControllerExam()
{
    tovex_test::TempWorkspace ws;
    QVERIFY(tovex_test::installDescriptions(ws.path(), QStringLiteral(TOVEX_TEST_DESCRIPTIONS "/config")));
    auto controller = std::make_unique<fake_controller::Controller>(tovex_test::healthyRobot("127.0.5.1"));
    Settings::setIpAddress(QString::fromStdString(controller->address()));
    Settings::setTestObject(QStringLiteral("Robot and Controller"));

    tovex_test::ExamApp app;
    QVERIFY(app.logIn(QStringLiteral("Li Lei")));
    QList<QStringList> pristine;
    for (TestItemInterface* item : app.window->testItems()) {
        pristine << shownTexts(item);
    }
    QCOMPARE(app.window->findChild<QLabel*>(QStringLiteral("lbl_username"))->text(), QStringLiteral("Li Lei"));
    const qint64 elapsed = app.runExam(180000);
    QVERIFY2(elapsed >= 0, "the exam did not end in time");
    qInfo("exam took %lld ms", elapsed);

    // Each item and the status it must reach with this healthy robot: every
    // item passes but the wired pendant's, which is not installed (a
    // warning; the pendants do not conflict).
    const QList<QPair<int, Status>> expected = {
        {1, TestItemInterface::PassTest},  {2, TestItemInterface::Warning},  {3, TestItemInterface::PassTest},
        {4, TestItemInterface::PassTest},  {5, TestItemInterface::PassTest}, {6, TestItemInterface::PassTest},
        {7, TestItemInterface::PassTest},  {8, TestItemInterface::PassTest}, {9, TestItemInterface::PassTest},
        {10, TestItemInterface::PassTest}, {11, TestItemInterface::PassTest}, {12, TestItemInterface::PassTest},
        {13, TestItemInterface::PassTest}, {14, TestItemInterface::PassTest}, {15, TestItemInterface::PassTest},
        {16, TestItemInterface::PassTest}, {17, TestItemInterface::PassTest}, {18, TestItemInterface::PassTest},
        {19, TestItemInterface::PassTest},
    };
    QCOMPARE(app.window->testItems().size(), 19);
    QStringList wrong;
    for (const auto& row : expected) {
        TestItemInterface* item = app.window->testItems().at(row.first - 1);
        QCOMPARE(item->id(), row.first);
        if (item->status() != row.second) {
            wrong << QStringLiteral("item %1 (%2): %3, expected %4; %5")
                         .arg(row.first)
                         .arg(item->title(), TestItemInterface::statusText(item->status()),
                              TestItemInterface::statusText(row.second), item->details().left(300));
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    // The exam ends with the robot powered off and disconnected.
    QVERIFY(!app.window->relmo()->hasConnected());

    // Saving writes the robot and the control-box report and the combined one.
    auto* save = app.window->homeForm()->findChild<QPushButton*>(QStringLiteral("pbn_save_report"));
    QVERIFY(save->isEnabled());
    {
        tovex_test::MessageBoxAnswerer answerer(QMessageBox::Ok);
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY2(answerer.seen().isEmpty(), qPrintable(answerer.texts().join('\n')));
    }
    const QDir reports(ws.file(QStringLiteral("report")));
    const QStringList robot = reports.entryList({QStringLiteral("re_rob_*.txt")}, QDir::Files);
    const QStringList box = reports.entryList({QStringLiteral("re_box_*.txt")}, QDir::Files);
    const QStringList combined =
        QDir(ws.file(QStringLiteral("report/robot_and_control"))).entryList({QStringLiteral("re_*.txt")}, QDir::Files);
    QCOMPARE(robot.size(), 1);
    QCOMPARE(box.size(), 1);
    QCOMPARE(combined.size(), 1);
    for (const QString& path : {reports.filePath(robot.first()), reports.filePath(box.first()),
                                ws.file(QStringLiteral("report/robot_and_control/")) + combined.first()}) {
        QVERIFY2(tovex_test::readAll(path).startsWith("TOVEX-REPORT"), qPrintable(path));
    }
    QVERIFY(tovex_test::readAll(reports.filePath(robot.first())).contains("Li Lei"));

    // What the first exam found, item by item (2 to 17 need the robot).
    QStringList found;
    for (int id = 2; id <= 17; ++id) {
        const QString details = app.window->testItems().at(id - 1)->details();
        if (!details.isEmpty()) {
            found << details;
        }
    }
    QVERIFY(found.size() >= 10);
    const QString robotInfo = QStringLiteral("zr5_B0(ZR5B0-2024-0001)");
    const QString boxSerial = QStringLiteral("CBS1X724010001");
    const QStringList first = saveReports(app, ws);
    QCOMPARE(first.size(), 3);
    QVERIFY(first.join(QString()).contains(robotInfo));

    // The robot refuses to power on: item 8 ends without a finding on the card.
    controller->rpc().on("rob1.RobotManage.poweron", fake_controller::RpcReply::withResult(7));
    QVERIFY(app.runExam(120000) >= 0);
    QCOMPARE(app.window->testItems().at(6)->details(), QStringLiteral("Tips: Power on error [7]"));
    TestItemInterface* wifi = app.window->testItems().at(7);
    QCOMPARE(wifi->status(), TestItemInterface::Warning);
    const QString notRead =
        QStringLiteral("The control box description was not read, so its wireless network card was not checked.");
    QVERIFY2(wifi->details().startsWith(QStringLiteral("Tips: ") + notRead), qPrintable(wifi->details()));
    const QStringList refused = saveReports(app, ws);
    QCOMPARE(refused.size(), 3);
    QVERIFY(refused.join(QString()).contains(notRead));
    for (const QString& report : refused) {
        QVERIFY(!report.contains(QStringLiteral("does not have an integrated wireless network card")));
    }

    // The controller is gone: the third exam stops at the connection.
    controller.reset();
    QVERIFY(app.runExam(60000) >= 0);
    QCOMPARE(app.window->testItems().at(0)->status(), TestItemInterface::NG);
    for (int id = 2; id <= 17; ++id) {
        TestItemInterface* item = app.window->testItems().at(id - 1);
        QCOMPARE(item->status(), TestItemInterface::NoTest);
        QCOMPARE(item->details(), QString());
        QCOMPARE(shownTexts(item), pristine.at(id - 1));
    }
    const QStringList second = saveReports(app, ws);
    QCOMPARE(second.size(), 3);
    for (const QString& report : second) {
        QVERIFY(report.contains(QStringLiteral("Robot type: Missing robot serial number\r\n")));
        QVERIFY(!report.contains(robotInfo));
        QVERIFY(!report.contains(boxSerial));
        for (const QString& details : found) {
            QVERIFY2(!report.contains(details), qPrintable(details));
        }
    }

    // The items the second exam ran drop their results the same way.
    for (int id : {1, 18, 19}) {
        TestItemInterface* item = app.window->testItems().at(id - 1);
        QVERIFY(!item->details().isEmpty());
        item->clearResults();
        QCOMPARE(item->status(), TestItemInterface::NoTest);
        QCOMPARE(item->details(), QString());
        QTRY_COMPARE(shownTexts(item), pristine.at(id - 1));
    }
}

QTEST_MAIN(ExamE2eTest)
#include "exam_e2e_test.moc"
