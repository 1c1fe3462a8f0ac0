// Logs from several threads and then ends, for the log tests: every line
// logged before the end must be in the log file once the process is gone.
//   tovex_log_exit_child <log file> exit|fatal|burst
//     exit   returns from main right after the last line
//     fatal  ends with a fatal message while another thread keeps logging
//     burst  16 threads log their first line at the same moment, then it
//            returns (the first use of date and locale code in a process)
#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "log_manager.h"
#include "logger.h"

namespace {

constexpr int kThreads = 4;
constexpr int kLinesPerThread = 375;

// A slow disk: the writer falls well behind the threads that log.
class SlowDestination : public kovo::tovex::logkit::Destination
{
public:
    void write(const QString&, kovo::tovex::logkit::Level) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        return 2;
    }
    QCoreApplication app(argc, argv);
    kovo::tovex::LogManager::instance()->setLogFilePath(QString::fromLocal8Bit(argv[1]));
    kovo::tovex::logkit::Logger::instance().addDestination(std::make_shared<SlowDestination>());

    std::vector<std::thread> threads;
    if (std::strcmp(argv[2], "burst") == 0) {
        constexpr int kBurst = 16;
        std::atomic<int> ready{0};
        for (int t = 0; t < kBurst; ++t) {
            threads.emplace_back([t, &ready] {
                ++ready;
                while (ready.load() < kBurst) {
                    std::this_thread::yield();
                }
                qInfo("b%02d", t);
            });
        }
        for (std::thread& t : threads) {
            t.join();
        }
        return 0;
    }
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLinesPerThread; ++i) {
                qInfo("t%d-%03d", t, i);
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }

    if (std::strcmp(argv[2], "fatal") == 0) {
        // Still logging when the process ends; never joined.
        std::thread([] {
            for (;;) {
                qDebug("noise");
            }
        }).detach();
        qFatal("the end");
    }
    qInfo("last line");
    return 0;
}
