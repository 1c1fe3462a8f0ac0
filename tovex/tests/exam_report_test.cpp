/*
 * Runs ExamReport over nineteen fake exam items and compares the files, paths, toasts and message
 * boxes it produces with exact expected values. Constant reader texts, a constant clock and the
 * UTC zone make every byte and file name predictable. Report paths are relative, so a case that
 * writes creates its TempWorkspace before anything else. Items belong to an Exam that has to
 * outlive the report pointing at them. Toasts are top-level windows shared by the whole process,
 * so they are closed after each case to keep them out of the next one.
 */
#include <QApplication>
#include <QPushButton>
#include <QDir>
#include <QLabel>
#include <QtTest>

#include <csignal>
#include <memory>
#include <vector>

#include <sys/resource.h>

#include "build_info.h"
#include "exam_report.h"
#include "exam_test_support.h"
#include "settings.h"
#include "test_support.h"
#include "toast_form.h"
#include "widget_test_support.h"

using kovo::tovex::ExamReport;
using kovo::tovex::ExamReportReaders;
using kovo::tovex::Settings;
using kovo::tovex::TestItemInterface;
using kovo::tovex::ToastForm;
using tovex_test::FakeItem;
using tovex_test::TempWorkspace;

namespace {

// The two id sets overlap: 1, 7, 10, 11, 12 and 16 belong to both. Together they cover 1 to 19,
// which is why a combined report counts 19 items while the robot report counts 10.
const QList<int> kRobotIds = {1, 7, 10, 11, 12, 13, 14, 15, 16, 17};
const QList<int> kControllerIds = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 18, 19};
// No zone is given, so this is local time; initTestCase() makes that UTC before a report is
// written.
const QDateTime kNow(QDate(2024, 1, 2), QTime(3, 4, 5, 67));
// The same moment as kNow in file-name form: date, time, then milliseconds padded to three digits,
// so 67 ms ends the stamp as 067.
const QString kStamp = QStringLiteral("20240102030405067");

// The 19 items of an exam, all NoTest, with plain names and no details.
struct Exam
{
    Exam()
    {
        // Ids are pushed in ascending order without gaps; operator[] and the status table in
        // runExam() both depend on id N sitting at index N - 1.
        for (int id = 1; id <= 19; ++id) {
            items.push_back(std::make_unique<FakeItem>(id, QStringLiteral("Check %1").arg(id)));
        }
    }

    QList<TestItemInterface*> list() const
    {
        // Hands out borrowed pointers. The Exam keeps ownership, so it is declared before the
        // ExamReport in each case and is destroyed after it.
        QList<TestItemInterface*> out;
        for (const auto& i : items) {
            out << i.get();
        }
        return out;
    }

    // Takes the item id, not a position: exam[11] is items[10]. The range is not checked, so
    // callers pass 1 to 19.
    FakeItem& operator[](int id) { return *items[id - 1]; }

    std::vector<std::unique_ptr<FakeItem>> items;
};

// Every getter gives a text of its own.
ExamReportReaders readers()
{
    // The inner lambda captures the pointer and not the characters, which works because the
    // callers pass string literals, and these live as long as the program.
    const auto fixed = [](const char* text) {
        return [text](TestItemInterface*) { return QString::fromUtf8(text); };
    };
    ExamReportReaders r;
    r.controlSoftwareVersion = fixed("0.26.0-rc.1");
    r.oemVersion = fixed("oem-7");
    r.pluginInfo = fixed("pendant 2.1");
    r.controlBoxTime = fixed("2024-05-06 07:08:09 Asia/Shanghai");
    // The part in parentheses ends up in file names. SN-R01 passes unchanged, while SN/C 02 below
    // has a slash and a space that become underscores, giving SN_C_02.
    r.robotInfo = fixed("ZR5(SN-R01)");
    r.controlBoxInfo = fixed("CB_S1(SN/C 02)");
    r.serialRobotDetails = fixed("Robot: ZR5(SN-R01)");
    r.serialControlBoxDetails = fixed("Controlbox: CB_S1(SN/C 02)");
    r.jointsModelType = fixed("J3,J3,J2");
    r.robotFirmwareVersion = fixed("{1, 2}");
    r.controlBoxFirmwareVersion = fixed("{3}");
    r.versionRobotDetails = fixed("Robot: {j}");
    r.versionControlBoxDetails = fixed("ContorBox: {c}");
    return r;
}

// An exam that ran with every outcome represented.
void runExam(Exam& exam)
{
    using S = TestItemInterface;
    // Indexed by id - 1. For the robot ids this gives seven passes (1, 7, 10, 11, 12, 14, 16), one
    // warning (13), one NoTest (15) and one item still Testing (17).
    const S::TestStatus statuses[19] = {S::PassTest, S::PassTest, S::Warning,  S::PassTest, S::PassTest,
                                        S::NG,       S::PassTest, S::PassTest, S::PassTest, S::PassTest,
                                        S::PassTest, S::PassTest, S::Warning,  S::PassTest, S::NoTest,
                                        S::PassTest, S::Testing,  S::PassTest, S::NoTest};
    for (int id = 1; id <= 19; ++id) {
        exam[id].setStatus(statuses[id - 1]);
        exam[id].setDetails(QStringLiteral("detail %1").arg(id));
    }
    exam[3].setName(QStringLiteral("无线连接正常"));
    // A detail with its own line break, in the same CR LF form that separates the lines of a
    // report.
    exam[6].setDetails(QStringLiteral("line one\r\nline two"));
    exam[11].setDetails(QStringLiteral("serial item details"));
    exam[12].setDetails(QStringLiteral("version item details"));
    // Items 15 and 19 are the two NoTest ones, so they carry no details, as if they had not run.
    exam[15].setDetails(QString());
    exam[19].setDetails(QString());
}

QByteArray golden(const QString& name)
{
    // The macro has to be a string literal, since it is joined with "/" by literal concatenation.
    // The stored reports hold a placeholder for the revision because that value changes with the
    // build; replacing it here lets the rest be compared byte for byte.
    QByteArray bytes = tovex_test::readAll(QStringLiteral(TOVEX_TEST_REPORTS "/") + name);
    bytes.replace("@REVISION@", kovo::tovex::kTovexRevision);
    return bytes;
}

QStringList reportFiles()
{
    // The order is part of the result: first the files directly in "report", then those of the
    // subfolder, each group in QDir's default name order. So re_box_ comes before re_rob_, and a
    // combined report comes last. A folder that does not exist adds nothing.
    QStringList out;
    for (const QString& folder : {QStringLiteral("report"), QStringLiteral("report/robot_and_control")}) {
        for (const QString& name : QDir(folder).entryList(QDir::Files)) {
            out << folder + QLatin1Char('/') + name;
        }
    }
    return out;
}

QStringList toastTexts()
{
    // Hidden toasts are skipped. Qt gives no order for top-level widgets, so a caller expecting
    // several texts has to sort them before comparing.
    QStringList out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* toast = qobject_cast<ToastForm*>(w); toast && toast->isVisible()) {
            out << toast->findChild<QLabel*>(QStringLiteral("lbl_text"))->text();
        }
    }
    return out;
}

// Lets writes beyond `bytes` fail the way a full disk does (EFBIG) while it lives.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // The signal is ignored before the limit drops. By default SIGXFSZ ends the process; once
        // ignored, the write call returns an error that the code under test can report.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        // Just the soft limit is lowered. The hard limit stays, so the destructor may raise the
        // soft one again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // Undone in reverse order: were the handler restored first, a write in between could still
        // hit the limit and end the process.
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

} // namespace

class ExamReportTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The local-time header line ends with the zone's identifier.
        qputenv("TZ", "UTC");
        // qputenv() changes just the environment; tzset() makes the C library read TZ again, in
        // case it has already cached another zone.
        tzset();
    }

    void cleanup()
    {
        // A toast left open by one case would be counted by toastTexts() in the next.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<ToastForm*>(w)) {
                w->close();
            }
        }
        // No event loop runs between cases, so deletions that were posted for later are carried
        // out here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void goldenReports_data()
    {
        // The kind travels as int, which QTest can store without registering the enum as a
        // metatype; the test casts it back.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("golden");
        QTest::newRow("robot") << int(ExamReport::RobotReport) << "./report/re_rob_SN-R01_" + kStamp + ".txt"
                               << "robot.txt";
        QTest::newRow("control box") << int(ExamReport::ControlBoxReport)
                                     << "./report/re_box_SN_C_02_" + kStamp + ".txt" << "control_box.txt";
        QTest::newRow("combined") << int(ExamReport::Combined)
                                  << "./report/robot_and_control/re_SN-R01_SN_C_02_" + kStamp + ".txt"
                                  << "combined.txt";
    }

    void goldenReports()
    {
        QFETCH(int, kind);
        QFETCH(QString, path);
        QFETCH(QString, golden);
        TempWorkspace ws;
        Exam exam;
        runExam(exam);
        ExamReport report(exam.list(), kRobotIds, kControllerIds, QStringLiteral("张工"), readers());
        // The clock supplies both the time in the header and the stamp in the file name, so it is
        // set before write().
        report.setClock([] { return kNow; });

        const ExamReport::Outcome outcome = report.write(ExamReport::Kind(kind));
        QVERIFY2(outcome.ok, qPrintable(outcome.error));
        QCOMPARE(outcome.path, path);
        // Exactly one file may appear. cleanPath() drops the leading "./", which reportFiles()
        // does not produce.
        QCOMPARE(reportFiles(), QStringList{QDir::cleanPath(path)});
        // The fetched variable golden hides the helper of that name, hence the "::". Raw bytes are
        // compared, so line ends and encoding count too.
        QCOMPARE(tovex_test::readAll(path), ::golden(golden));
        // Both folders exist whatever the kind.
        QVERIFY(QFileInfo(QStringLiteral("report/robot_and_control")).isDir());
    }

    // Before any exam: nothing ran, so no item lines, unknown serials and the
    // local time.
    void reportBeforeAnyExam()
    {
        // The readers do supply serials here, yet the names say unknown: what decides is that the
        // items are still NoTest, not that a text is lacking.
        TempWorkspace ws;
        Exam exam;
        ExamReport report(exam.list(), kRobotIds, kControllerIds, QStringLiteral("op"), readers());
        report.setClock([] { return kNow; });

        const ExamReport::Outcome outcome = report.write(ExamReport::Combined);
        QVERIFY2(outcome.ok, qPrintable(outcome.error));
        QCOMPARE(outcome.path, "./report/robot_and_control/re_unknown_robot_unknown_control_" + kStamp + ".txt");
        const QStringList lines = QString::fromUtf8(tovex_test::readAll(outcome.path)).split(QStringLiteral("\r\n"));
        const QStringList head = {
            QStringLiteral("TOVEX-REPORT"),
            QStringLiteral("Exam username: op"),
            QStringLiteral("Report generation time: 2024-01-02 03:04:05.067 UTC"),
            QStringLiteral("Robot type: Missing robot serial number"),
            QStringLiteral("Control box type: Missing control box serial number"),
            QStringLiteral("Tovex version: 1.2.1+") + QLatin1String(kovo::tovex::kTovexRevision),
            QString(),
            QStringLiteral("Overview of exam results: All 19, Pass Test 0, Warning 0, NG 0, No Test 19."),
            QStringLiteral("1. Check 1 No Test"),
        };
        QCOMPARE(lines.mid(0, head.size()), head);
        // One separator line for each item, including items that did not run.
        QCOMPARE(lines.count(QStringLiteral("---")), 19);
        QCOMPARE(lines.last(), QString()); // the file ends with CR LF

        // The same ExamReport writes the other kinds as well. The clock stands still, so the stamp
        // is unchanged and the names differ by kind alone.
        const QString robotPath = report.write(ExamReport::RobotReport).path;
        QCOMPARE(robotPath, "./report/re_rob_unknown_robot_" + kStamp + ".txt");
        QCOMPARE(report.write(ExamReport::ControlBoxReport).path, "./report/re_box_unknown_control_" + kStamp + ".txt");
        const QString robot = QString::fromUtf8(tovex_test::readAll(robotPath));
        QVERIFY(robot.contains(QStringLiteral("All 10, Pass Test 0, Warning 0, NG 0, No Test 10.\r\n")));
        QCOMPARE(robot.count(QStringLiteral("\r\n---\r\n")), 10);
    }

    // A "Robot" exam: items 2 and 5 are not among its items and did not
    // run, so the header has no plugin line and shows the local time.
    void robotExamHeader()
    {
        TempWorkspace ws;
        Exam exam;
        // Items outside the robot set keep NoTest. The expected overview counts ten passes and no
        // NoTest, which shows that these others are left out of the totals.
        for (int id : kRobotIds) {
            exam[id].setStatus(TestItemInterface::PassTest);
        }
        ExamReport report(exam.list(), kRobotIds, kControllerIds, QStringLiteral("op"), readers());
        report.setClock([] { return kNow; });

        const ExamReport::Outcome outcome = report.write(ExamReport::RobotReport);
        QVERIFY2(outcome.ok, qPrintable(outcome.error));
        const QStringList lines = QString::fromUtf8(tovex_test::readAll(outcome.path)).split(QStringLiteral("\r\n"));
        const QStringList head = {
            QStringLiteral("TOVEX-REPORT"),
            QStringLiteral("Exam username: op"),
            QStringLiteral("Report generation time: 2024-01-02 03:04:05.067 UTC"),
            QStringLiteral("Robot type: ZR5(SN-R01)"),
            QStringLiteral("Control box type: CB_S1(SN/C 02)"),
            QStringLiteral("Tovex version: 1.2.1+") + QLatin1String(kovo::tovex::kTovexRevision),
            QStringLiteral("KOVO version: 0.26.0-rc.1"),
            QStringLiteral("OEM version: oem-7"),
            QStringLiteral("Joints model_type info: J3,J3,J2"),
            QStringLiteral("Robot firmware version: {1, 2}"),
            QStringLiteral("Control box firmware version: {3}"),
            QString(),
            QStringLiteral("Overview of exam results: All 10, Pass Test 10, Warning 0, NG 0, No Test 0."),
        };
        // Compares just the leading lines; the item section that follows is checked byte for byte
        // by goldenReports().
        QCOMPARE(lines.mid(0, head.size()), head);
    }

    void serials_data()
    {
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("serial");
        // A text ending in ")" loses that character and whatever precedes its first "(", so
        // "A(B(C))" gives "B(C)" and then "B_C_". Without a ")" at the end the whole text is used:
        // "T(x)y" becomes "T_x_y".
        QTest::newRow("type(serial)") << "ZR5(SN1)" << "SN1";
        QTest::newRow("no parentheses") << "SN2" << "SN2";
        QTest::newRow("closing only") << "SN3)" << "SN3";
        QTest::newRow("empty") << "" << "unknown";
        QTest::newRow("empty parentheses") << "ZR5()" << "unknown";
        QTest::newRow("nested") << "A(B(C))" << "B_C_";
        QTest::newRow("not at the end") << "T(x)y" << "T_x_y";
        // Dots survive and slashes do not, so the result is one path component: "../../etc/passwd"
        // turns into ".._.._etc_passwd".
        QTest::newRow("path climbing") << "T(../../etc/passwd)" << ".._.._etc_passwd";
        QTest::newRow("separators and specials") << "T(a\\b:c*d?e\"f<g>|h i)" << "a_b_c_d_e_f_g__h_i";
        // Each character is replaced by itself and runs are not merged, so CR LF gives two
        // underscores. The three Chinese characters below give three, not one for each UTF-8 byte.
        QTest::newRow("line end") << "T(a\r\nb)" << "a__b";
        QTest::newRow("non-ascii") << "T(序列号)" << "___";
    }

    void serials()
    {
        QFETCH(QString, info);
        QFETCH(QString, serial);
        // The second argument is the fallback for a serial that comes out empty, as with "" and
        // "ZR5()".
        QCOMPARE(ExamReport::serialFrom(info, QStringLiteral("unknown")), serial);
    }

    // A hostile serial from the controller stays a plain name inside "./report".
    void hostileSerialStaysInTheReportFolder()
    {
        TempWorkspace ws;
        Exam exam;
        // Item 11 having run is enough for the robot text to be used; the other readers keep their
        // defaults.
        exam[11].setStatus(TestItemInterface::PassTest);
        ExamReportReaders r;
        r.robotInfo = [](TestItemInterface*) { return QStringLiteral("ZR5(/../../escaped)"); };
        ExamReport report(exam.list(), kRobotIds, kControllerIds, QStringLiteral("op"), r);
        report.setClock([] { return kNow; });
        const ExamReport::Outcome outcome = report.write(ExamReport::RobotReport);
        QVERIFY2(outcome.ok, qPrintable(outcome.error));
        // The serial "/../../escaped" becomes "_.._.._escaped", and its first underscore follows
        // the one of "re_rob_", hence the double underscore.
        QCOMPARE(outcome.path, "./report/re_rob__.._.._escaped_" + kStamp + ".txt");
        QCOMPARE(reportFiles(), QStringList{QDir::cleanPath(outcome.path)});
    }

    void textsAreTranslatedInTheHomePageContext()
    {
        Exam exam;
        runExam(exam);
        ExamReport report(exam.list(), kRobotIds, kControllerIds, QStringLiteral("op"), readers());
        // Installed after the report is constructed, so the marks show that translation happens
        // when text() runs. No file is written, so no workspace is needed.
        tovex_test::MarkedTranslations marked;
        const QStringList lines = QString::fromUtf8(report.text(ExamReport::RobotReport, kNow)).split("\r\n");
        QCOMPARE(lines[0], QStringLiteral("TOVEX-REPORT"));
        // The closing ">" is missing here and opens the next line instead, because the translated
        // source text itself ends with the line break.
        QCOMPARE(lines[1], QStringLiteral("<kovo::tovex::HomeForm:Exam username: op"));
        QVERIFY(lines[2].startsWith(QStringLiteral("><kovo::tovex::HomeForm:Report generation time: ")));
        // The four counts add up to 9 of 10: item 17 is still Testing, which none of the four
        // covers.
        QVERIFY(lines.contains(QStringLiteral("<kovo::tovex::HomeForm:Overview of exam results>: "
                                              "<kovo::tovex::HomeForm:All> 10, <QObject/test_item:Pass Test> 7, "
                                              "<QObject/test_item:Warning> 1, <QObject/test_item:NG> 0, "
                                              "<QObject/test_item:No Test> 1.")));
        // The item name carries no mark, since it is data set by the test; just the status word is
        // translated.
        QVERIFY(lines.contains(QStringLiteral("13. Check 13 <QObject/test_item:Warning>")));
        QVERIFY(lines.contains(QStringLiteral("<kovo::tovex::HomeForm:Details:")));
    }

    void saveWritesTheReportsOfTheTestObject_data()
    {
        QTest::addColumn<QString>("testObject");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("toasts");
        // Written without "./" to match reportFiles(), and listed below in its order, not in the
        // order the reports are made.
        const QString rob = "report/re_rob_SN-R01_" + kStamp + ".txt";
        const QString box = "report/re_box_SN_C_02_" + kStamp + ".txt";
        const QString both = "report/robot_and_control/re_SN-R01_SN_C_02_" + kStamp + ".txt";
        const QString robToast = "The tovex file has been generated: " + QFileInfo(rob).fileName();
        const QString boxToast = "The controller exam file has been generated: " + QFileInfo(box).fileName();
        const QString bothToast = "The robot and controller exam file has been generated: " + QFileInfo(both).fileName();
        QTest::newRow("robot and controller") << "Robot and Controller" << QStringList{box, rob, both}
                                              << QStringList{robToast, boxToast, bothToast};
        QTest::newRow("robot") << "Robot" << QStringList{rob} << QStringList{robToast};
        QTest::newRow("controller") << "Controller" << QStringList{box} << QStringList{boxToast};
        QTest::newRow("unknown object") << "Arm" << QStringList{} << QStringList{};
    }

    void saveWritesTheReportsOfTheTestObject()
    {
        QFETCH(QString, testObject);
        QFETCH(QStringList, files);
        QFETCH(QStringList, toasts);
        TempWorkspace ws;
        Settings::setTestObject(testObject);
        Exam exam;
        runExam(exam);
        ExamReport report(exam.list(), kRobotIds, kControllerIds, QStringLiteral("op"), readers());
        report.setClock([] { return kNow; });

        // Created before save(), so that an unexpected message box is answered and recorded
        // instead of waiting for a user.
        tovex_test::MessageBoxAnswerer answerer;
        const QList<ExamReport::Outcome> outcomes = report.save(nullptr);
        QCOMPARE(outcomes.size(), files.size());
        QCOMPARE(reportFiles(), files);
        QStringList shown = toastTexts();
        // Both lists are sorted because the order of the toast windows is not defined.
        shown.sort();
        toasts.sort();
        QCOMPARE(shown, toasts);
        QVERIFY(answerer.seen().isEmpty());
    }

    // The report folder cannot be made: each report fails with a message box,
    // no toast, and the later reports are still attempted.
    void openFailureIsShown()
    {
        TempWorkspace ws;
        // A plain file takes the name "report", so no folder of that name can be created.
        QVERIFY(tovex_test::writeAll(QStringLiteral("report"), "not a folder"));
        Settings::setTestObject(QStringLiteral("Robot and Controller"));
        Exam exam;
        ExamReport report(exam.list(), kRobotIds, kControllerIds, QStringLiteral("op"), readers());
        report.setClock([] { return kNow; });

        tovex_test::MessageBoxAnswerer answerer;
        const QList<ExamReport::Outcome> outcomes = report.save(nullptr);
        QCOMPARE(outcomes.size(), 3);
        QCOMPARE(answerer.seen().size(), 3);
        // Boxes and outcomes are matched by index, so each failure has to be shown in the order
        // the reports were attempted.
        for (int i = 0; i < 3; ++i) {
            QVERIFY(!outcomes[i].ok);
            QCOMPARE(answerer.seen()[i].title, QStringLiteral("Tips"));
            QVERIFY2(answerer.seen()[i].text.startsWith("Report '" + outcomes[i].path + "' open failed: "),
                     qPrintable(answerer.seen()[i].text));
        }
        // The robot report is tried first, although the control box file sorts before it in a
        // listing.
        QVERIFY(outcomes[0].path.startsWith(QStringLiteral("./report/re_rob_unknown_robot_")));
        QVERIFY(toastTexts().isEmpty());
    }

    // A write that fails half-way (here: the file-size limit, as on a full
    // disk) is a failure, and leaves no partial report behind.
    void writeFailureIsShownAndLeavesNoFile()
    {
        TempWorkspace ws;
        Settings::setTestObject(QStringLiteral("Robot"));
        Exam exam;
        runExam(exam);
        ExamReport report(exam.list(), kRobotIds, kControllerIds, QStringLiteral("op"), readers());
        report.setClock([] { return kNow; });

        tovex_test::MessageBoxAnswerer answerer;
        QList<ExamReport::Outcome> outcomes;
        {
            // The limit holds for the whole process, test log included, so the block ends it right
            // after save(). One hundred bytes is less than the report, so writing starts and then
            // fails.
            FileSizeLimit limit(100);
            outcomes = report.save(nullptr);
        }
        QCOMPARE(outcomes.size(), 1);
        QVERIFY(!outcomes[0].ok);
        QCOMPARE(answerer.seen().size(), 1);
        QVERIFY2(answerer.seen()[0].text.startsWith("Report '" + outcomes[0].path + "' write failed: "),
                 qPrintable(answerer.seen()[0].text));
        QVERIFY(toastTexts().isEmpty());
        // The folder itself may remain; what must not be there is a file with part of a report.
        QCOMPARE(QDir(QStringLiteral("report")).entryList(QDir::Files), QStringList());

        // Without the limit the same report is written.
        const ExamReport::Outcome again = report.write(ExamReport::RobotReport);
        QVERIFY2(again.ok, qPrintable(again.error));
        // Fourteen bytes are the 12 of the title plus CR LF.
        QCOMPARE(tovex_test::readAll(again.path).left(14), QByteArray("TOVEX-REPORT\r\n"));
    }
};

// Supplies main() with a QApplication, which the toasts and message boxes need.
QTEST_MAIN(ExamReportTest)
#include "exam_report_test.moc"
