// The report page and its table: recognising report files, the lazy rows,
// the drive listing, deleting, and upload runs through a stand-in for
// nuvra-client placed beside this test.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

#include "lazy_table_widget.h"
#include "progress_message_box.h"
#include "report_form.h"
#include "upload_data.h"
#include "upload_test_support.h"
#include "widget_test_support.h"

using namespace kovo::tovex;
using tovex_test::TempWorkspace;

namespace {

// Made-up account data, which init writes together with the probe server's address.
const tovex_test::DriveAccount kAccount{QStringLiteral("dingqwertyuiopasdfgh"), QStringLiteral("made-up-secret"),
                                        QStringLiteral("a1B2c3D4e5F6g7H8i9J0k1L2m3N"), QStringLiteral("123456789012")};

void writeReport(const QString& path, const QByteArray& firstLine = "TOVEX-REPORT")
{
    // The lines end in CR LF, so a reader has to cope with the carriage return after the first
    // line. A failing check leaves only this helper, and the calling test goes on.
    QVERIFY(tovex_test::writeAll(path, firstLine + "\r\nbody\r\n"));
}

// The stand-in's steering variables, removed afterwards.
class StandIn
{
public:
    // Sets the process environment, which child processes inherit, so an object of this class has
    // to exist before a page starts its first run.
    explicit StandIn(const QByteArray& stdoutText = QByteArray(), const QByteArray& end = "0")
    {
        qputenv("STAND_IN_RECORD", dir_.path().toUtf8());
        qputenv("STAND_IN_STDOUT", stdoutText);
        qputenv("STAND_IN_END", end);
    }
    ~StandIn()
    {
        // The sleep variable is set by single tests and not by the constructor, but it is cleared
        // here too; left behind, it would slow down the runs of later tests.
        for (const char* name : {"STAND_IN_RECORD", "STAND_IN_STDOUT", "STAND_IN_END", "STAND_IN_SLEEP_MS"}) {
            qunsetenv(name);
        }
    }
    // Copies would share the one environment, and the first to go would clear it for the other.
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    // Runs whose arguments begin with "upload".
    int uploads() const
    {
        int n = 0;
        // Each run leaves one record file. Listings leave theirs as well, so the content decides
        // which count.
        for (const QFileInfo& file : QDir(dir_.path()).entryInfoList({QStringLiteral("*.json")}, QDir::Files)) {
            n += tovex_test::readAll(file.filePath()).contains("\"upload\"") ? 1 : 0;
        }
        return n;
    }

    // Ends the runs that are still going, so that their tasks need not be
    // waited for.
    void killRuns() const
    {
        // A record file is named after the process id of its run, which gives the id to signal.
        for (const QFileInfo& file : QDir(dir_.path()).entryInfoList({QStringLiteral("*.json")}, QDir::Files)) {
            ::kill(static_cast<pid_t>(file.baseName().toLongLong()), SIGKILL);
        }
    }

private:
    // New for each object and removed with it, so the counts start at zero in each test.
    QTemporaryDir dir_;
};

QStringList boxLines(ProgressMessageBox* box)
{
    // Empty lines are dropped, so the line positions used in the tests count only lines with text.
    return box->findChild<QTextBrowser*>()->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QPushButton* exitButton(ProgressMessageBox* box)
{
    return box->findChild<QPushButton*>(QStringLiteral("pbn_exit"));
}

// Every field of every entry, one line each.
QStringList described(const QList<ReportData>& reports)
{
    // Compared as text, so a failing comparison prints the entry that differs instead of a bare
    // mismatch.
    QStringList lines;
    for (const ReportData& r : reports) {
        lines << QStringLiteral("%1 status %2 task %3 retries %4")
                     .arg(r.filePath)
                     .arg(r.uploadStatus)
                     .arg(r.taskId)
                     .arg(r.retryCount);
    }
    return lines;
}

// Rows of the table that are selected.
QList<int> selectedRows(LazyTableWidget* table)
{
    // Takes rows that are selected across all their columns. Numbers are positions in the visible
    // part, so they shift when the table is scrolled.
    QList<int> rows;
    for (const QModelIndex& index : table->table()->selectionModel()->selectedRows()) {
        rows << index.row();
    }
    return rows;
}

QStringList shownNames(LazyTableWidget* table)
{
    // Covers only the rows that exist in the table widget, a window on the list, and not all of
    // its reports.
    QStringList names;
    for (int row = 0; row < table->table()->rowCount(); ++row) {
        names << table->table()->item(row, 0)->text();
    }
    return names;
}

} // namespace

class ReportPageTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempWorkspace> ws_;
    std::unique_ptr<tovex_test::ProbeServer> probe_;

    // Files written to this folder are the ones the page lists.
    QString report(const QString& name) const { return ws_->file(QStringLiteral("report/") + name); }

private slots:
    void init()
    {
        ws_ = std::make_unique<TempWorkspace>();
        // The server has to be up before the account is written, since its address is known only
        // then.
        probe_ = std::make_unique<tovex_test::ProbeServer>();
        kAccount.write(probe_->url());
        // Creates the report folder and, below it, a subfolder whose files must not turn up in the
        // page's list.
        QDir().mkpath(ws_->file(QStringLiteral("report/robot_and_control")));
    }
    void cleanup()
    {
        probe_.reset();
        ws_.reset();
    }

    void reportFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("firstLine");
        QTest::addColumn<int>("type");
        // The types are 1 for a robot, 2 for a control box and 0 for another report, while -1
        // means that the file is no report. Blanks around the first line are ignored.
        QTest::newRow("robot, blanks around magic") << "re_rob_A1.txt" << QByteArray("  TOVEX-REPORT \t") << 1;
        QTest::newRow("control box") << "re_box_B2.txt" << QByteArray("TOVEX-REPORT") << 2;
        QTest::newRow("other report") << "re_X.txt" << QByteArray("TOVEX-REPORT") << 0;
        // The first line has to be the magic and nothing else; a line that only begins with it
        // does not count.
        QTest::newRow("magic and more") << "re_rob_A1.txt" << QByteArray("TOVEX-REPORT v2") << -1;
        // Prefix and extension are matched with their case, as this row and the next show.
        QTest::newRow("upper-case prefix") << "RE_rob_A1.txt" << QByteArray("TOVEX-REPORT") << -1;
        QTest::newRow("upper-case extension") << "re_rob_A1.TXT" << QByteArray("TOVEX-REPORT") << -1;
        QTest::newRow("no magic") << "re_rob_A1.txt" << QByteArray("hello") << -1;
    }
    void reportFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, firstLine);
        QFETCH(int, type);
        writeReport(report(name), firstLine);
        // The two functions have to agree: a type other than -1 exactly when the file is
        // recognised.
        QCOMPARE(isReportFile(report(name)), type != -1);
        QCOMPARE(getReportType(report(name)), type);
        // A file that does not exist is simply no report.
        QVERIFY(!isReportFile(report(QStringLiteral("re_missing.txt"))));
    }

    void lazyRowsAndWheel()
    {
        LazyTableWidget table(nullptr);
        table.resize(600, 400);
        table.show();
        QList<ReportData> reports;
        for (int i = 1; i <= 5; ++i) {
            ReportData data;
            // The number is padded to two digits, so 1 gives re_01 and the names sort in number
            // order.
            data.filePath = QStringLiteral("/r/re_%1.txt").arg(i, 2, 10, QLatin1Char('0'));
            reports << data;
        }
        table.setReports(reports);
        // Ten rows fit at most. Five reports make only five rows, and nothing is left to scroll.
        QCOMPARE(table.visibleRows(), 10);
        QCOMPARE(table.table()->rowCount(), 5);
        QVERIFY(table.scrollBar()->isHidden());
        // The name is shown without folder and extension.
        QCOMPARE(table.table()->item(0, 0)->text(), QStringLiteral("re_01"));
        // An entry fetched for a path the list lacks is appended and shown.
        const ReportData added = table.getReportData(QStringLiteral("/r/re_x.txt"));
        QCOMPARE(described({added}), QStringList{QStringLiteral("/r/re_x.txt status 2 task -1 retries 0")});
        QCOMPARE(shownNames(&table).last(), QStringLiteral("re_x"));
        // Found again, not appended twice, and written at its own place.
        ReportData again = table.getReportData(QStringLiteral("/r/re_x.txt"));
        again.taskId = 3;
        QVERIFY(table.updateReportData(again));
        // From the fifth entry on there are exactly two, so the second fetch added nothing and the
        // update changed only its own entry.
        QCOMPARE(described(table.reports()).mid(4),
                 (QStringList{QStringLiteral("/r/re_05.txt status 2 task -1 retries 0"),
                              QStringLiteral("/r/re_x.txt status 2 task 3 retries 0")}));

        for (int i = 6; i <= 25; ++i) {
            ReportData data;
            data.filePath = QStringLiteral("/r/re_%1.txt").arg(i, 2, 10, QLatin1Char('0'));
            reports << data;
        }
        // Replaces the whole list. The entry for re_x was never in the local list, so it is gone
        // and 25 remain.
        table.setReports(reports);
        // 25 reports less the 10 visible rows leave 15 as the last start position.
        QCOMPARE(table.scrollBar()->maximum(), 15);
        QVERIFY(!table.scrollBar()->isHidden());
        QCOMPARE(table.table()->rowCount(), 10);
        // One notch of a common wheel, 120 units downwards, which moves the table by a full page
        // of ten rows.
        QWheelEvent down(QPointF(10, 10), table.mapToGlobal(QPoint(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&table, &down);
        QCOMPARE(table.scrollBar()->value(), 10);
        QCOMPARE(shownNames(&table).first(), QStringLiteral("re_11"));
        QCOMPARE(shownNames(&table).last(), QStringLiteral("re_20"));
        QCoreApplication::sendEvent(&table, &down);
        // A second page would start at 20, but the position stops at 15, so the last page is full
        // and overlaps the one before.
        QCOMPARE(table.scrollBar()->value(), 15);
        // The row's item carries the report it shows.
        QCOMPARE(table.table()->item(0, 2)->data(Qt::UserRole).value<ReportData>().filePath,
                 QStringLiteral("/r/re_16.txt"));
    }

    void listingFilterAndEntries()
    {
        LazyTableWidget table(nullptr);
        table.resize(600, 400);
        table.show();
        QList<ReportData> reports;
        for (const char* name : {"re_rob_A1.txt", "re_box_B1.txt"}) {
            ReportData data;
            data.filePath = report(QString::fromLatin1(name));
            reports << data;
        }
        table.setReports(reports);
        table.setStatusFilter(ReportData::kNotUploaded);
        // Entries begin as not uploaded, so this filter shows both at first.
        QCOMPARE(table.table()->rowCount(), 2);
        table.onUploadedFilenamesFinished({QStringLiteral("re_rob_A1.txt"), QStringLiteral("other.txt")});
        // The filter is applied again as soon as the listing arrives, so the report found on the
        // drive leaves the view.
        QCOMPARE(shownNames(&table), QStringList{QStringLiteral("re_box_B1")});
        auto* status = table.table()->cellWidget(0, 1)->findChild<QLabel*>(QStringLiteral("lbl_upload_status"));
        QCOMPARE(status->text(), QStringLiteral("Not uploaded"));
        table.setStatusFilter(ReportData::kUploaded);
        QCOMPARE(shownNames(&table), QStringList{QStringLiteral("re_rob_A1")});
        auto* icon = table.table()->cellWidget(0, 1)->findChild<QLabel*>(QStringLiteral("lbl_upload_status_icon"));
        // The icon carries the state as a property, which a style sheet can select on.
        QCOMPARE(icon->property("uploaded").toBool(), true);

        // Entries are handed out as copies and written back by path.
        ReportData copy = table.getReportData(report(QStringLiteral("re_rob_A1.txt")));
        copy.taskId = 7;
        // Changing the copy must not reach the list before it is written back.
        QCOMPARE(table.getReportData(report(QStringLiteral("re_rob_A1.txt"))).taskId, -1);
        QVERIFY(table.updateReportData(copy));
        QCOMPARE(table.getReportData(report(QStringLiteral("re_rob_A1.txt"))).taskId, 7);

        // At 1000 entries a new one pushes the first out; every entry is
        // still found and written at its own place.
        QList<ReportData> many;
        for (int i = 0; i < LazyTableWidget::kMaxReports; ++i) {
            ReportData data;
            data.filePath = QStringLiteral("/r/re_%1.txt").arg(i);
            // The task number repeats the index, so an entry found at a wrong place gives itself
            // away.
            data.taskId = i;
            many << data;
        }
        table.setReports(many);
        // The list is full, so adding this entry drops re_0 and moves the others up by one place.
        QCOMPARE(table.getReportData(QStringLiteral("/r/new.txt")).taskId, -1);
        QList<ReportData> after = table.reports();
        QCOMPARE(after.size(), LazyTableWidget::kMaxReports);
        QCOMPARE(after.first().filePath, QStringLiteral("/r/re_1.txt"));
        QCOMPARE(after.last().filePath, QStringLiteral("/r/new.txt"));
        QVERIFY(!table.findReportData(QStringLiteral("/r/re_0.txt")));
        // This entry now stands at 499. A lookup that still used the old positions would return
        // 501.
        QCOMPARE(table.getReportData(QStringLiteral("/r/re_500.txt")).taskId, 500);
        ReportData last = table.getReportData(QStringLiteral("/r/new.txt"));
        last.taskId = 5000;
        QVERIFY(table.updateReportData(last));
        after = table.reports();
        QCOMPARE(after.size(), LazyTableWidget::kMaxReports);
        QCOMPARE(after.last().taskId, 5000);
        // The neighbour still has 999, so the write went to the last place and not to the one
        // before it.
        QCOMPARE(after.at(after.size() - 2).taskId, LazyTableWidget::kMaxReports - 1);
        ReportData gone;
        gone.filePath = QStringLiteral("/r/re_0.txt");
        // Updating never adds: an entry that has been pushed out is refused and the size stays the
        // same.
        QVERIFY(!table.updateReportData(gone));
        QCOMPARE(table.reports().size(), LazyTableWidget::kMaxReports);

        // Of two entries with one path, the first is the one found.
        QList<ReportData> twice{many.at(1), many.at(2), many.at(1)};
        // Marks the later duplicate, so a lookup that took it would return 99 instead of 1.
        twice[2].taskId = 99;
        table.setReports(twice);
        QCOMPARE(table.getReportData(many.at(1).filePath).taskId, 1);
        QCOMPARE(table.findReportData(many.at(1).filePath)->taskId, 1);
    }

    // Only the names of the listing count, exactly as written; a report
    // that the listing no longer names is not uploaded any more.
    void listingMarksExactlyTheNamedReports()
    {
        LazyTableWidget table(nullptr);
        // The first two differ only in their folder, and the listing holds bare file names, so
        // both are marked by the same name. The third differs from the first only in case and must
        // not match.
        const QStringList paths{QStringLiteral("/r/re_rob_A1.txt"), QStringLiteral("/s/re_rob_A1.txt"),
                                QStringLiteral("/r/re_rob_a1.txt"), QStringLiteral("/r/re_box_B1.txt"),
                                QStringLiteral("/r/re_box_B2.txt"), QStringLiteral("/r/re_box_B3.txt")};
        QList<ReportData> reports;
        for (const QString& path : paths) {
            ReportData data;
            data.filePath = path;
            // All begin as uploaded, so each one that ends as not uploaded was really reset by the
            // listing.
            data.uploadStatus = ReportData::kUploaded;
            reports << data;
        }
        table.setReports(reports);
        // Names that must mark nothing: one in the wrong case, one without its extension, one with
        // its folder and one that no report has. The repeated name has to do no harm.
        table.onUploadedFilenamesFinished({QStringLiteral("re_rob_A1.txt"), QStringLiteral("RE_BOX_B1.txt"),
                                           QStringLiteral("re_box_B2"), QStringLiteral("/r/re_box_B3.txt"),
                                           QStringLiteral("re_rob_A1.txt"), QStringLiteral("re_other.txt")});
        QList<int> states;
        for (const ReportData& data : table.reports()) {
            states << data.uploadStatus;
        }
        const int up = ReportData::kUploaded;
        const int not_up = ReportData::kNotUploaded;
        QCOMPARE(states, (QList<int>{up, up, not_up, not_up, not_up, not_up}));
        // An empty listing is a valid answer, saying that the drive holds nothing, and it resets
        // the reports that were marked.
        table.onUploadedFilenamesFinished({});
        QCOMPARE(table.reports().first().uploadStatus, not_up);
    }

    // The highlight stays with the report it was given to, whatever row
    // shows that report now.
    void selectionFollowsItsReport()
    {
        LazyTableWidget table(nullptr);
        table.resize(600, 400);
        table.show();
        // The click below aims at a row's place on screen, which is settled only once the table is
        // shown.
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QList<ReportData> reports;
        for (int i = 1; i <= 25; ++i) {
            ReportData data;
            data.filePath = QStringLiteral("/r/re_%1.txt").arg(i, 2, 10, QLatin1Char('0'));
            reports << data;
        }
        table.setReports(reports);
        QTableWidget* rows = table.table();
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier,
                          rows->visualRect(rows->model()->index(3, 0)).center());
        QCOMPARE(selectedRows(&table), QList<int>{3});
        QCOMPARE(rows->item(3, 0)->text(), QStringLiteral("re_04"));

        table.scrollBar()->setValue(2);
        // The report is at index 3, and with the view starting at 2 it appears in row 1.
        QCOMPARE(selectedRows(&table), QList<int>{1});
        QCOMPARE(rows->item(1, 0)->text(), QStringLiteral("re_04"));
        QWheelEvent down(QPointF(10, 10), table.mapToGlobal(QPoint(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&table, &down);
        QCOMPARE(table.scrollBar()->value(), 12);
        // The wheel moves the start from 2 to 12, so index 3 lies outside the view. No row may
        // then stay highlighted, and none may stay current.
        QCOMPARE(selectedRows(&table), QList<int>{});
        QVERIFY(!rows->currentIndex().isValid());
        // A new list with the report elsewhere: it is found there.
        reports.move(3, 20);
        table.setReports(reports);
        // The new list keeps the scroll position of 12, so the report, now at index 20, is shown
        // in row 8.
        QCOMPARE(selectedRows(&table), QList<int>{8});
        QCOMPARE(rows->item(8, 0)->text(), QStringLiteral("re_04"));
        table.scrollBar()->setValue(0);
        QCOMPARE(selectedRows(&table), QList<int>{});

        // Once the operator takes the highlight away, no row gets it back.
        table.scrollBar()->setValue(12);
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          rows->visualRect(rows->model()->index(8, 0)).center());
        QCOMPARE(selectedRows(&table), QList<int>{});
        // The report moves to row 9 and would be highlighted there if its selection were still
        // remembered.
        table.scrollBar()->setValue(11);
        QCOMPARE(selectedRows(&table), QList<int>{});
    }

    void pageListsReportFolder()
    {
        writeReport(report(QStringLiteral("re_rob_A1.txt")));
        writeReport(report(QStringLiteral("re_box_B1.txt")));
        // Has the right first line but not the prefix, so the first scan leaves it out.
        writeReport(report(QStringLiteral("notes.txt")));
        writeReport(report(QStringLiteral("robot_and_control/re_rob_A1_re_box_B1.txt")));
        // The text the listing run prints: one JSON object per file on the drive.
        StandIn stand("{\"fileName\": \"re_rob_A1.txt\"}");
        ReportForm page;
        page.resize(900, 500);
        page.show();
        // Two of the four files: notes.txt fails by its name and the last one lies in a subfolder.
        QTRY_COMPARE(page.table()->reports().size(), 2);
        // The drive is listed as the page opens, before any network check.
        QTRY_COMPARE(page.table()->getReportData(report(QStringLiteral("re_rob_A1.txt"))).uploadStatus,
                     ReportData::kUploaded);
        // Not uploaded is also the state before a listing arrives, so the next check means
        // something only once the listing is done.
        QTRY_VERIFY(!page.table()->isListingPending());
        QCOMPARE(page.table()->getReportData(report(QStringLiteral("re_box_B1.txt"))).uploadStatus,
                 ReportData::kNotUploaded);

        // After a change every file of the folder counts, at the end of the
        // list; a deleted one disappears.
        writeReport(report(QStringLiteral("zz_any.log")), "not a report");
        // Now notes.txt comes in together with the new file, although neither passes as a report,
        // which makes four.
        QTRY_COMPARE(page.table()->reports().size(), 4);
        QCOMPARE(page.table()->reports().at(2).filePath, report(QStringLiteral("notes.txt")));
        QCOMPARE(page.table()->reports().at(3).filePath, report(QStringLiteral("zz_any.log")));
        // The entry at index 1 is re_rob_A1, which keeps the state it got from the drive through
        // the rescan.
        QCOMPARE(page.table()->reports().at(1).uploadStatus, ReportData::kUploaded);
        QVERIFY(QFile::remove(report(QStringLiteral("re_box_B1.txt"))));
        QTRY_COMPARE(page.table()->reports().size(), 3);
    }

    // After a change the list holds the entries whose files remain, in
    // their order and with their state, then the new files in the folder's
    // order.
    void folderChangeKeepsOrderAndState()
    {
        QStringList names;
        for (int i = 0; i < 12; ++i) {
            names << QStringLiteral("re_rob_%1.txt").arg(i, 2, 10, QLatin1Char('0'));
            writeReport(report(names.last()));
        }
        StandIn stand;
        ReportForm page;
        // A listing that arrived later would overwrite the states set below, so the first one has
        // to be over.
        QTRY_VERIFY(page.table()->reports().size() == names.size() && !page.table()->isListingPending());
        // The page's order need not be the folder's.
        QList<ReportData> before;
        // Entries are built in reverse order of name, and each gets its own task number, so
        // neither a lost order nor swapped states can go unnoticed.
        for (int i = names.size() - 1; i >= 0; --i) {
            ReportData data;
            data.filePath = report(names.at(i));
            data.uploadStatus = i % 2 == 0 ? ReportData::kUploaded : ReportData::kNotUploaded;
            data.taskId = 100 + i;
            data.retryCount = i % 4;
            before << data;
        }
        page.table()->setReports(before);

        // By name the first, one from the middle and the last, so that gaps at both ends and
        // inside the list are covered. Nine entries remain and six new ones follow.
        const QStringList removed{names.at(0), names.at(5), names.at(11)};
        QList<ReportData> expected;
        for (const ReportData& data : before) {
            if (!removed.contains(QFileInfo(data.filePath).fileName())) {
                expected << data;
            }
        }
        // New files by name, case ignored; any file counts.
        for (const char* name : {"a_note.log", "B_note.log", "re_rob_05a.txt", "re_rob_99.txt", "RE_X.txt", "zz.txt"}) {
            ReportData data;
            data.filePath = report(QString::fromLatin1(name));
            expected << data;
        }
        for (const QString& name : removed) {
            QVERIFY(QFile::remove(report(name)));
        }
        // Written in another order than expected, so that the order of creation cannot pass for
        // the order of names.
        for (const char* name : {"re_rob_99.txt", "a_note.log", "zz.txt", "RE_X.txt", "B_note.log", "re_rob_05a.txt"}) {
            writeReport(report(QString::fromLatin1(name)), "not a report");
        }
        // Polled because removing and writing many files may reach the page as several changes.
        QTRY_COMPARE(described(page.table()->reports()), described(expected));
        // A report of a change that changed nothing has to leave order and state alone.
        page.onReportDirectoryChanged(QString());
        QCOMPARE(described(page.table()->reports()), described(expected));
    }

    void deleteAllAsksFirst()
    {
        writeReport(report(QStringLiteral("re_rob_A1.txt")));
        writeReport(report(QStringLiteral("re_box_B1.txt")));
        StandIn stand("{\"fileName\": \"re_rob_A1.txt\"}");
        ReportForm page;
        QVERIFY(page.uploader()->isNetworkAccess());
        page.show();
        QTRY_COMPARE(page.table()->reports().size(), 2);
        // Asks for another listing, now that the network is known to be reachable; the states must
        // be settled before deleting.
        QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("pbn_refresh")), Qt::LeftButton);
        QTRY_VERIFY(!page.table()->isListingPending());
        auto* button = page.findChild<QPushButton*>(QStringLiteral("pbn_delete_all"));
        QCOMPARE(button->property("qproperty").toString(), QStringLiteral("pbn_8"));
        {
            // The answerer stands ready before the click, because the question holds up the click
            // until somebody answers it.
            tovex_test::MessageBoxAnswerer answerer(QMessageBox::No);
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(answerer.seen().size(), 1);
        }
        QVERIFY(QFile::exists(report(QStringLiteral("re_rob_A1.txt"))));
        {
            tovex_test::MessageBoxAnswerer answerer(QMessageBox::Yes);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QVERIFY(!QFile::exists(report(QStringLiteral("re_rob_A1.txt"))));
        // Despite its name the button deletes only what is on the drive; the report that is not
        // uploaded keeps its file.
        QVERIFY(QFile::exists(report(QStringLiteral("re_box_B1.txt"))));
        // Checked without waiting, so the entry has to leave the list along with its file and not
        // with a later folder scan.
        QCOMPARE(page.table()->reports().size(), 1);
        // Nothing uploaded: nothing asked, nothing deleted.
        tovex_test::MessageBoxAnswerer answerer(QMessageBox::Yes);
        QTest::mouseClick(button, Qt::LeftButton);
        // The question itself is skipped when no report qualifies; an answer of Yes would have
        // been ready.
        QCOMPARE(answerer.seen().size(), 0);
        QVERIFY(QFile::exists(report(QStringLiteral("re_box_B1.txt"))));
    }

    void uploadRunAllSucceed()
    {
        for (const char* name : {"re_rob_A1.txt", "re_rob_A2.txt", "re_box_B1.txt"}) {
            writeReport(report(QString::fromLatin1(name)));
        }
        StandIn stand;
        QWidget window;
        window.resize(1000, 700);
        ReportForm page(&window);
        QVERIFY(page.uploader()->isNetworkAccess());
        window.show();
        // A click during the first scan could miss reports, so both the scan and its listing have
        // to be over.
        QTRY_VERIFY(page.table()->reports().size() == 3 && !page.table()->isListingPending());
        // The run uploads every report, whatever the filter shows.
        page.table()->setStatusFilter(ReportData::kUploaded);
        QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("pbn_complete_all")), Qt::LeftButton);
        ProgressMessageBox* box = page.progressBox();
        // The exit button appears only when the run has ended, which makes it the sign to wait
        // for. The limit is generous because each upload is a process of its own.
        QTRY_VERIFY_WITH_TIMEOUT(exitButton(box)->isVisible(), 30000);
        const QStringList lines = boxLines(box);
        QCOMPARE(lines.value(0), QStringLiteral("Fetching data from DingTalk Drive"));
        QVERIFY(lines.value(1).startsWith(QStringLiteral("Upload all missing reports")));
        // The counter follows the order in which uploads finish, which is not fixed, so only the
        // beginning of each line is compared.
        for (int i = 1; i <= 3; ++i) {
            QVERIFY2(lines.value(1 + i).startsWith(QStringLiteral("Upload complete(%1/3): ").arg(i)),
                     qPrintable(lines.join('\n')));
        }
        // Two opening lines and three results come first, which puts the summary at position 5.
        QCOMPARE(lines.value(5), QStringLiteral("Total: 3, Uploaded: 3, Failed: 0."));
        QCOMPARE(lines.value(6), QStringLiteral("Successfully uploaded all missing reports to DingTalk Drive."));
        QCOMPARE(box->findChild<QProgressBar*>()->value(), 100);
        QCOMPARE(stand.uploads(), 3);
        // A finished run has to stop its timer, or the time-out would strike after the run was
        // over.
        QVERIFY(!page.timeoutTimer()->isActive());
        for (const ReportData& data : page.table()->reports()) {
            QCOMPARE(data.uploadStatus, ReportData::kUploaded);
        }
    }

    // Every result of a long run reaches its own report.
    void uploadRunOverManyReports()
    {
        constexpr int kReports = 40;
        constexpr int kOnDrive = 10;
        QByteArray listing;
        for (int i = 0; i < kReports; ++i) {
            const QString name = QStringLiteral("re_rob_%1.txt").arg(i, 2, 10, QLatin1Char('0'));
            writeReport(report(name));
            // 40 / 10 is 4, so every fourth report is on the drive: numbers 0, 4, 8 and so on up
            // to 36.
            if (i % (kReports / kOnDrive) == 0) {
                listing += "{\"fileName\": \"" + name.toUtf8() + "\"}\n";
            }
        }
        StandIn stand(listing);
        QWidget window;
        window.resize(1000, 700);
        ReportForm page(&window);
        QVERIFY(page.uploader()->isNetworkAccess());
        window.show();
        QTRY_COMPARE(page.table()->reports().size(), kReports);
        // The listing of the first scan may have come before the network check.
        QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("pbn_refresh")), Qt::LeftButton);
        QTRY_VERIFY(!page.table()->isListingPending());
        int onDrive = 0;
        for (const ReportData& data : page.table()->reports()) {
            onDrive += data.uploadStatus == ReportData::kUploaded ? 1 : 0;
        }
        // Confirms the start state: ten reports must be left out of the run, and thirty remain to
        // be uploaded.
        QCOMPARE(onDrive, kOnDrive);
        QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("pbn_complete_all")), Qt::LeftButton);
        ProgressMessageBox* box = page.progressBox();
        QTRY_VERIFY_WITH_TIMEOUT(exitButton(box)->isVisible(), 60000);
        const QStringList lines = boxLines(box);
        constexpr int kUploads = kReports - kOnDrive;
        // The summary stands at position 32, after two opening lines and thirty results.
        QCOMPARE(lines.value(2 + kUploads), QStringLiteral("Total: %1, Uploaded: %1, Failed: 0.").arg(kUploads));
        QSet<QString> completed;
        for (int i = 1; i <= kUploads; ++i) {
            const QString prefix = QStringLiteral("Upload complete(%1/%2): ").arg(i).arg(kUploads);
            QVERIFY2(lines.value(1 + i).startsWith(prefix), qPrintable(lines.join('\n')));
            // What follows the counter is the report's path. A set of thirty shows that no report
            // was announced twice.
            completed.insert(lines.value(1 + i).mid(prefix.size()));
        }
        QCOMPARE(completed.size(), kUploads);
        // One run for each missing report: nothing on the drive was sent again and nothing was
        // tried twice.
        QCOMPARE(stand.uploads(), kUploads);
        for (const ReportData& data : page.table()->reports()) {
            QCOMPARE(data.uploadStatus, ReportData::kUploaded);
            // The task number is given back once the result is in, so a late result can no longer
            // match the entry.
            QCOMPARE(data.taskId, -1);
        }
    }

    // Each failed report is followed by the reason its last attempt gave.
    void uploadRunFailingReportTriedFourTimes_data()
    {
        QTest::addColumn<QByteArray>("end");
        QTest::addColumn<QString>("reason");
        QTest::newRow("exit code") << QByteArray("3") << QStringLiteral("Process execution failed with exit code: 3");
        // A crash has no usable exit code, so the message gives the exit status, where Qt's value
        // for a crash is 1.
        QTest::newRow("crash") << QByteArray("crash") << QStringLiteral("Process execution failed with exit status: 1");
    }
    void uploadRunFailingReportTriedFourTimes()
    {
        QFETCH(QByteArray, end);
        QFETCH(QString, reason);
        writeReport(report(QStringLiteral("re_rob_A1.txt")));
        writeReport(report(QStringLiteral("re_rob_A2.txt")));
        StandIn stand(QByteArray(), end);
        QWidget window;
        ReportForm page(&window);
        QVERIFY(page.uploader()->isNetworkAccess());
        window.show();
        QTRY_VERIFY(page.table()->reports().size() == 2 && !page.table()->isListingPending());
        QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("pbn_complete_all")), Qt::LeftButton);
        ProgressMessageBox* box = page.progressBox();
        QTRY_VERIFY_WITH_TIMEOUT(exitButton(box)->isVisible(), 30000);
        const QStringList lines = boxLines(box);
        // The reports fail in either order.
        const QString a1 = report(QStringLiteral("re_rob_A1.txt"));
        const QString a2 = report(QStringLiteral("re_rob_A2.txt"));
        // Uploads may overlap, so the test reads which report failed first and builds the expected
        // lines from that.
        const bool a1First = lines.value(2).endsWith(QStringLiteral("A1.txt"));
        QCOMPARE(lines.mid(2, 4), (QStringList{QStringLiteral("Upload failed(1/2): ") + (a1First ? a1 : a2), reason,
                                               QStringLiteral("Upload failed(2/2): ") + (a1First ? a2 : a1), reason}));
        QCOMPARE(lines.value(6), QStringLiteral("Total: 2, Uploaded: 0, Failed: 2."));
        // Two opening lines, two for each failed report and the summary; the retries in between
        // leave no line in the box.
        QCOMPARE(lines.size(), 7);
        // The bar counts finished reports and not successful ones, so it reaches 100 even when all
        // of them fail.
        QCOMPARE(box->findChild<QProgressBar*>()->value(), 100);
        // Two reports with four attempts each.
        QCOMPARE(stand.uploads(), 8);
        for (const ReportData& data : page.table()->reports()) {
            QCOMPARE(data.uploadStatus, ReportData::kNotUploaded);
            QCOMPARE(data.taskId, -1);
        }
    }

    // A result whose report has left the list, or has come back as a new
    // entry, counts for nothing; the run then ends at its time-out.
    void uploadResultOfALostReport_data()
    {
        QTest::addColumn<bool>("comesBack");
        QTest::newRow("removed") << false;
        QTest::newRow("new entry") << true;
    }
    void uploadResultOfALostReport()
    {
        QFETCH(bool, comesBack);
        const QString a1 = report(QStringLiteral("re_rob_A1.txt"));
        const QString a2 = report(QStringLiteral("re_rob_A2.txt"));
        writeReport(a1);
        writeReport(a2);
        StandIn stand;
        QWidget window;
        ReportForm page(&window);
        QVERIFY(page.uploader()->isNetworkAccess());
        window.show();
        QTRY_VERIFY(page.table()->reports().size() == 2 && !page.table()->isListingPending());
        // The uploads never end by themselves: the results below are the
        // only ones.
        qputenv("STAND_IN_SLEEP_MS", "60000");
        QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("pbn_complete_all")), Qt::LeftButton);
        // Both runs have to be recorded as started, so that both entries hold a task number when
        // they are read.
        QTRY_COMPARE(stand.uploads(), 2);
        const ReportData first = page.table()->getReportData(a1);
        const ReportData second = page.table()->getReportData(a2);
        QVERIFY(first.taskId != -1 && second.taskId != -1);
        // Same path as the first report but no task number, so the old result cannot be matched to
        // it.
        ReportData fresh;
        fresh.filePath = a1;
        page.table()->setReports(comesBack ? QList<ReportData>{fresh, second} : QList<ReportData>{second});
        // The results are sent in place of the sleeping runs. The first belongs to the lost entry
        // and has to be ignored.
        emit page.uploader()->sigUploadDingDingFinished(first.taskId, true);
        emit page.uploader()->sigUploadDingDingFinished(second.taskId, true);
        ProgressMessageBox* box = page.progressBox();
        // The second result is counted as number one, so the ignored one did not move the counter.
        QTRY_COMPARE(boxLines(box).value(2), QStringLiteral("Upload complete(1/2): ") + a2);
        QCOMPARE(boxLines(box).size(), 3);
        // One of two results is still missing, so the run has to stay open.
        QVERIFY(!exitButton(box)->isVisible());
        QCOMPARE(page.table()->findReportData(a1).has_value(), comesBack);
        if (comesBack) {
            QCOMPARE(described({*page.table()->findReportData(a1)}), described({fresh}));
        }
        // Called by name, because timeout is a private signal of QTimer that other classes cannot
        // emit.
        QMetaObject::invokeMethod(page.timeoutTimer(), "timeout", Qt::DirectConnection);
        // The lost report counts neither as uploaded nor as failed; only the total still includes
        // it.
        QCOMPARE(boxLines(box).value(3), QStringLiteral("Total: 2, Uploaded: 1, Failed: 0."));
        stand.killRuns();
    }

    // Without a network the run ends at once and says why.
    void uploadRunWithoutNetwork()
    {
        writeReport(report(QStringLiteral("re_rob_A1.txt")));
        StandIn stand;
        // Nobody listens at the probe address any more.
        const QString deadProbe = probe_->url();
        probe_.reset();
        kAccount.write(deadProbe);
        QWidget window;
        ReportForm page(&window);
        window.show();
        QTRY_VERIFY(page.table()->reports().size() == 1 && !page.table()->isListingPending());
        QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("pbn_complete_all")), Qt::LeftButton);
        ProgressMessageBox* box = page.progressBox();
        QTRY_VERIFY_WITH_TIMEOUT(exitButton(box)->isVisible(), 30000);
        const QStringList told{QStringLiteral("Fetching data from DingTalk Drive"),
                               QStringLiteral("Network access failed. Upload cancelled.")};
        // Exactly these two lines: the run stops at the network check and writes no summary.
        QCOMPARE(boxLines(box), told);
        QCOMPARE(box->findChild<QLabel*>(QStringLiteral("lbl_progress_val"))->text(), QStringLiteral("Failed"));
        // The run has ended: the operator can close the box and try again.
        QTest::mouseClick(exitButton(box), Qt::LeftButton);
        QTRY_VERIFY(!box->isVisible());
        QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("pbn_complete_all")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(exitButton(box)->isVisible(), 30000);
        // The same two lines again and not four, so the box was emptied between the runs.
        QCOMPARE(boxLines(box), told);
        QCOMPARE(stand.uploads(), 0);
    }

    void uploadRunNothingToDo()
    {
        StandIn stand;
        QWidget window;
        ReportForm page(&window);
        QVERIFY(page.uploader()->isNetworkAccess());
        window.show();
        QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("pbn_complete_all")), Qt::LeftButton);
        ProgressMessageBox* box = page.progressBox();
        QTRY_VERIFY_WITH_TIMEOUT(exitButton(box)->isVisible(), 30000);
        const QStringList lines = boxLines(box);
        // With no reports the run still goes through to its summary, at position 2 right after the
        // opening lines, and counts as a success.
        QCOMPARE(lines.value(2), QStringLiteral("Total: 0, Uploaded: 0, Failed: 0."));
        QCOMPARE(lines.value(3), QStringLiteral("Successfully uploaded all missing reports to DingTalk Drive."));
        QCOMPARE(stand.uploads(), 0);
    }

    void stuckUploadTimesOut()
    {
        writeReport(report(QStringLiteral("re_rob_A1.txt")));
        StandIn stand;
        QWidget window;
        ReportForm page(&window);
        QVERIFY(page.uploader()->isNetworkAccess());
        window.show();
        QTRY_VERIFY(page.table()->reports().size() == 1 && !page.table()->isListingPending());
        // Set only after the listing is done, so that the delay applies to the upload and does not
        // hold up the first scan.
        qputenv("STAND_IN_SLEEP_MS", "60000");
        QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("pbn_complete_all")), Qt::LeftButton);
        QTRY_COMPARE(stand.uploads(), 1);
        // The run armed its time-out; let it fire now.
        QVERIFY(page.timeoutTimer()->isActive());
        // Five minutes in milliseconds, far too long to sit out, so the signal is called directly.
        QCOMPARE(page.timeoutTimer()->interval(), 300000);
        QMetaObject::invokeMethod(page.timeoutTimer(), "timeout", Qt::DirectConnection);
        ProgressMessageBox* box = page.progressBox();
        // The end of the run is handled within that direct call, so nothing has to be polled here.
        QVERIFY(exitButton(box)->isVisible());
        const QStringList lines = boxLines(box);
        // An upload that is still running at the time-out is not counted as failed.
        QCOMPARE(lines.value(2), QStringLiteral("Total: 1, Uploaded: 0, Failed: 0."));
        QVERIFY(lines.value(3).startsWith(QStringLiteral("Upload to DingTalk Drive timed out.")));
        // The window is free again: the box closes and a new run can start.
        QTest::mouseClick(exitButton(box), Qt::LeftButton);
        QTRY_VERIFY(!box->isVisible());
    }
};

QTEST_MAIN(ReportPageTest)
#include "report_page_test.moc"
