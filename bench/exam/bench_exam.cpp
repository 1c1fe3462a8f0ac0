// Wall time of whole exams of "Robot and Controller", one after another in one
// session as an operator runs them: the real main window (offscreen unless a
// platform is given) against the fake controller's healthy robot, from the
// press on "Start Test" until the button is enabled again. The program logs
// as it does by default: every level to the log file, standard output and the
// log page, which is fed while the home page is shown. Its baseline is the
// sum of the fixed waits the exam prescribes: the power-on item's 5 s settle
// and the exam manager's 1 ms pause before each of the 19 items. The excess
// over it is what the program, the link and the fake robot's mode changes
// cost; later rounds against the first show whether a session slows down.
// The figures go to standard error, the program's own echo to standard output.
//   bench_exam [--warnings-only] [rounds]   (default 10 rounds)
//   --warnings-only   debug and info lines switched off (not how tovex runs)
#include <QApplication>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "exam_app_support.h"
#include "log_form.h"
#include "log_manager.h"
#include "test_item_interface.h"

using namespace kovo::tovex;

namespace {

constexpr int kItems = 19;
constexpr int kPauseBeforeItemMs = 1;
constexpr int kPowerOnSettleMs = 5000;
constexpr int kFixedWaitsMs = kPowerOnSettleMs + kItems * kPauseBeforeItemMs;
constexpr int kExamTimeoutMs = 120000;
constexpr int kDefaultRounds = 10;

qint64 median(std::vector<qint64> times)
{
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    int rounds = kDefaultRounds;
    bool warningsOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--warnings-only") == 0) {
            warningsOnly = true;
        } else if (std::atoi(argv[i]) > 0) {
            rounds = std::atoi(argv[i]);
        } else {
            std::fprintf(stderr, "usage: bench_exam [--warnings-only] [rounds]\n");
            return 2;
        }
    }
    if (warningsOnly) {
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
    }

    tovex_test::TempWorkspace ws;
    if (!tovex_test::installDescriptions(ws.path(), QStringLiteral(TOVEX_TEST_DESCRIPTIONS "/config"))) {
        std::fprintf(stderr, "bench_exam: cannot install the description files\n");
        return 1;
    }
    LogManager::instance()->setLogFilePath(QString());
    const auto options = tovex_test::healthyRobot("127.0.11.20");
    fake_controller::Controller controller(options);
    Settings::setIpAddress(QString::fromStdString(controller.address()));
    Settings::setTestObject(QStringLiteral("Robot and Controller"));

    tovex_test::ExamApp exam;
    if (!exam.logIn(QStringLiteral("bench"))) {
        std::fprintf(stderr, "bench_exam: login failed\n");
        return 1;
    }
    if (!exam.window->homeForm()->isVisible() || exam.window->logForm()->isVisible()) {
        std::fprintf(stderr, "bench_exam: the home page is not the page shown\n");
        return 1;
    }
    const auto* logRows = exam.window->logForm()->findChild<QTableWidget*>(QStringLiteral("tbw_record"));
    if (logRows == nullptr) {
        std::fprintf(stderr, "bench_exam: the log page has no table\n");
        return 1;
    }

    std::fprintf(stderr, "fixed waits: %d ms (power-on settle %d ms, %d pauses of %d ms); the fake robot takes %lld ms "
                 "per mode change; %s\n",
                 kFixedWaitsMs, kPowerOnSettleMs, kItems, kPauseBeforeItemMs,
                 static_cast<long long>(options.modeDelay.count()),
                 warningsOnly ? "debug and info lines off" : "the program's own logging");
    std::vector<qint64> times;
    for (int round = 0; round < rounds; ++round) {
        const qint64 elapsed = exam.runExam(kExamTimeoutMs);
        if (elapsed < 0) {
            std::fprintf(stderr, "bench_exam: the exam did not end within %d ms\n", kExamTimeoutMs);
            return 1;
        }
        // An exam that fails early would look fast: every item but the
        // missing wired pendant must pass.
        for (const TestItemInterface* item : exam.window->testItems()) {
            const auto expected = item->id() == 2 ? TestItemInterface::Warning : TestItemInterface::PassTest;
            if (item->status() != expected) {
                std::fprintf(stderr, "bench_exam: item %d ended %s: %s\n", item->id(),
                             qPrintable(TestItemInterface::statusText(item->status())),
                             qPrintable(item->details().left(200)));
                return 1;
            }
        }
        std::fprintf(stderr, "round %d: %lld ms, excess %lld ms, log page %d rows\n", round + 1, elapsed,
                     elapsed - kFixedWaitsMs, logRows->rowCount());
        times.push_back(elapsed);
    }

    const qint64 first = times.front();
    const auto largest = std::max_element(times.begin(), times.end());
    std::fprintf(stderr, "round 1: %lld ms, excess %lld ms\n", first, first - kFixedWaitsMs);
    // The later half: a session that slows down has reached its pace there.
    if (rounds > 1) {
        const int from = rounds / 2 + 1;
        const qint64 later = median(std::vector<qint64>(times.begin() + (from - 1), times.end()));
        std::fprintf(stderr, "rounds %d to %d: median %lld ms, %.3f of round 1\n", from, rounds, later,
                     double(later) / first);
    }
    std::fprintf(stderr, "largest excess: %lld ms (round %d)\n", *largest - kFixedWaitsMs,
                 int(largest - times.begin()) + 1);
    return 0;
}
