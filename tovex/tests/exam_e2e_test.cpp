// The whole program against a fake controller with a healthy robot that has
// its web pendant installed and no wired pendant: log in, run an exam of
// "Robot and Controller" to its end with the real main window, check every
// item's status and save the reports.
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "exam_app_support.h"
#include "relmo/relmo.h"
#include "test_item_interface.h"
#include "widget_test_support.h"

using namespace kovo::tovex;
using Status = TestItemInterface::TestStatus;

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
    fake_controller::Controller controller(tovex_test::healthyRobot("127.0.5.1"));
    Settings::setIpAddress(QString::fromStdString(controller.address()));
    Settings::setTestObject(QStringLiteral("Robot and Controller"));

    tovex_test::ExamApp app;
    QVERIFY(app.logIn(QStringLiteral("Li Lei")));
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
}

QTEST_MAIN(ExamE2eTest)
#include "exam_e2e_test.moc"
