// Wall time of a whole exam of "Robot and Controller": the real main window
// (offscreen unless a platform is given) against the fake controller's
// healthy robot, from the press on "Start Test" until the button is enabled
// again. Its baseline is the sum of the fixed waits the exam prescribes: the
// power-on item's 5 s settle and the exam manager's 1 ms pause before each
// of the 19 items. The excess over it is what the program, the link and the
// fake robot's mode changes cost.
//   bench_exam [rounds]   (default 5)
#include <QApplication>
#include <QLoggingCategory>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "exam_app_support.h"
#include "log_manager.h"
#include "test_item_interface.h"

using namespace kovo::tovex;

namespace {

constexpr int kItems = 19;
constexpr int kPauseBeforeItemMs = 1;
constexpr int kPowerOnSettleMs = 5000;
constexpr int kFixedWaitsMs = kPowerOnSettleMs + kItems * kPauseBeforeItemMs;
constexpr int kExamTimeoutMs = 120000;

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // The program's own log would bury the figures.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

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
        std::printf("round %d: %lld ms\n", round + 1, elapsed);
        times.push_back(elapsed);
    }
    std::sort(times.begin(), times.end());
    const qint64 median = times[times.size() / 2];
    std::printf("exam wall time (median of %d): %lld ms; fixed waits: %d ms (power-on settle %d ms, %d pauses of "
                "%d ms)\n",
                rounds, median, kFixedWaitsMs, kPowerOnSettleMs, kItems, kPauseBeforeItemMs);
    std::printf("ratio %.3f, excess %lld ms (the fake robot takes %lld ms per mode change)\n",
                double(median) / kFixedWaitsMs, median - kFixedWaitsMs,
                static_cast<long long>(options.modeDelay.count()));
    return 0;
}
