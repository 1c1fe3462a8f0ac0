// The report page of a station that keeps its reports: the real main window
// (offscreen unless a platform is given) showing its report page over report
// folders of growing size, made from the report fixtures and named as tovex
// names them (an exam every 72 minutes, a robot and a control-box report
// each). For each size:
//   floor     the folder listing alone: the names of its plain files, as
//             the folder gives them (what any look at the folder costs)
//   saved     a report written into the folder, until the page's list ends
//             with it (through the folder watcher)
//   listing   a drive listing that names every report, applied to the page
// Each figure is the median of its rounds; the growth from one size to the
// next shows whether a cost follows the folder or its square. The program
// logs as it does by default; the figures go to standard error, the
// program's own echo to standard output.
//   bench_reports [sizes...]   (default 1000 10000 50000)
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileSystemWatcher>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "lazy_table_widget.h"
#include "log_manager.h"
#include "report_form.h"
#include "test_support.h"
#include "tovex.h"
#include "upload_data.h"

using namespace kovo::tovex;

namespace {

constexpr int kRounds = 5;
constexpr int kExamEveryMinutes = 72;
constexpr int kWaitMs = 600000;
// A write raises more than one change of the folder; the next round starts
// once they have been handled.
constexpr int kSettleMs = 500;

double medianMs(std::vector<qint64> nanoseconds)
{
    std::sort(nanoseconds.begin(), nanoseconds.end());
    return nanoseconds[nanoseconds.size() / 2] / 1e6;
}

QString reportName(bool robot, const QDateTime& time)
{
    return QStringLiteral("re_%1_%2.txt")
        .arg(robot ? QStringLiteral("rob_SN-R01") : QStringLiteral("box_SN-C02"),
             time.toString(QStringLiteral("yyyyMMddhhmmsszzz")));
}

QDateTime examTime(int exam)
{
    return QDateTime(QDate(2023, 1, 1), QTime(8, 0)).addSecs(qint64(exam) * kExamEveryMinutes * 60);
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

struct Figures
{
    int size = 0;
    double floorMs = 0;
    double savedMs = 0;
    double listingMs = 0;
};

qint64 listFolder(const QString& folder)
{
    QElapsedTimer timer;
    timer.start();
    QStringList names;
    for (QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot); it.hasNext();) {
        it.next();
        names << it.fileName();
    }
    return timer.nsecsElapsed();
}

bool measure(int size, const QByteArray& robot, const QByteArray& box, Figures* out)
{
    tovex_test::TempWorkspace ws;
    const QString folder = ws.file(QStringLiteral("report"));
    QDir().mkpath(folder);
    for (int i = 0; i < size; ++i) {
        const bool isRobot = i % 2 == 0;
        if (!writeFile(folder + QLatin1Char('/') + reportName(isRobot, examTime(i / 2)), isRobot ? robot : box)) {
            std::fprintf(stderr, "bench_reports: cannot write the reports\n");
            return false;
        }
    }
    // No drive: the page's listing is refused at once and leaves the rows
    // as they are.
    QSettings(QStringLiteral("./config/tovex.ini"), QSettings::IniFormat)
        .setValue(QStringLiteral("drive/network_probe_url"), QStringLiteral("http://127.0.0.1:1/"));

    Tovex window;
    ReportForm* page = window.reportForm();
    LazyTableWidget* table = page->table();
    page->uploader()->isNetworkAccess();
    window.setExamMode(Tovex::FactoryMode);
    window.show();
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("pbn_view_report")), Qt::LeftButton);
    if (!QTest::qWaitFor([table, size] { return table->reports().size() == size && !table->isListingPending(); },
                         kWaitMs) ||
        !page->isVisible()) {
        std::fprintf(stderr, "bench_reports: the page did not list %d reports\n", size);
        return false;
    }
    auto* watcher = page->findChild<QFileSystemWatcher*>();

    std::vector<qint64> floor;
    std::vector<qint64> saved;
    std::vector<qint64> listing;
    for (int round = 0; round < kRounds; ++round) {
        floor.push_back(listFolder(folder));

        // The page's own handler is connected first and so has run when
        // this one looks at the page; the shown page's scroll range grows
        // with the list.
        const QString path = folder + QLatin1Char('/') + reportName(true, examTime(size + round));
        const int range = table->scrollBar()->maximum();
        QEventLoop loop;
        QElapsedTimer timer;
        qint64 reached = -1;
        const auto seen = QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, &loop, [&] {
            if (reached < 0 && table->scrollBar()->maximum() > range) {
                reached = timer.nsecsElapsed();
                loop.quit();
            }
        });
        QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
        timer.start();
        if (!writeFile(path, robot)) {
            return false;
        }
        loop.exec();
        QObject::disconnect(seen);
        if (reached < 0 || table->reports().last().filePath != path) {
            std::fprintf(stderr, "bench_reports: the saved report did not reach the end of the page's list\n");
            return false;
        }
        saved.push_back(reached);
        QTest::qWait(kSettleMs);

        QStringList names;
        for (const ReportData& report : table->reports()) {
            names << QFileInfo(report.filePath).fileName();
        }
        timer.start();
        table->onUploadedFilenamesFinished(names);
        listing.push_back(timer.nsecsElapsed());
        for (const ReportData& report : table->reports()) {
            if (report.uploadStatus != ReportData::kUploaded) {
                std::fprintf(stderr, "bench_reports: the listing was not applied to %s\n",
                             qPrintable(report.filePath));
                return false;
            }
        }
        std::fprintf(stderr, "  %6d reports, round %d: floor %8.1f ms, saved %8.1f ms, listing %8.1f ms\n", size,
                     round + 1, floor.back() / 1e6, saved.back() / 1e6, listing.back() / 1e6);
    }
    out->size = size;
    out->floorMs = medianMs(floor);
    out->savedMs = medianMs(saved);
    out->listingMs = medianMs(listing);
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // The program's log file goes where the reports go.
    QTemporaryDir logDir;
    LogManager::instance()->setLogFilePath(logDir.filePath(QStringLiteral("tovex.log")));

    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        sizes.push_back(std::max(1, std::atoi(argv[i])));
    }
    if (sizes.empty()) {
        sizes = {1000, 10000, 50000};
    }
    const QByteArray robot = tovex_test::readAll(QStringLiteral(TOVEX_TEST_REPORTS "/robot.txt"));
    const QByteArray box = tovex_test::readAll(QStringLiteral(TOVEX_TEST_REPORTS "/control_box.txt"));
    if (!robot.startsWith("TOVEX-REPORT") || !box.startsWith("TOVEX-REPORT")) {
        std::fprintf(stderr, "bench_reports: cannot read the report fixtures\n");
        return 1;
    }

    std::vector<Figures> all;
    for (int size : sizes) {
        Figures figures;
        if (!measure(size, robot, box, &figures)) {
            return 1;
        }
        all.push_back(figures);
        std::fprintf(stderr, "%6d reports (median of %d): floor %.1f ms, saved report %.1f ms, drive listing %.1f ms; "
                     "bound 4 x floor + 250 ms = %.1f ms\n",
                     size, kRounds, figures.floorMs, figures.savedMs, figures.listingMs, 4 * figures.floorMs + 250);
    }
    for (size_t i = 1; i < all.size(); ++i) {
        const Figures& a = all[i - 1];
        const Figures& b = all[i];
        std::fprintf(stderr, "growth from %d to %d reports (%.1f times the reports): floor %.1fx, saved report %.1fx, "
                     "drive listing %.1fx\n",
                     a.size, b.size, double(b.size) / a.size, b.floorMs / a.floorMs, b.savedMs / a.savedMs,
                     b.listingMs / a.listingMs);
    }
    return 0;
}
