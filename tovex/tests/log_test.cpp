/*
 * Tests the logging chain: Qt's message functions feed LogManager, and a Logger's writer thread
 * hands finished lines to a file and to a slot on the receiver's thread. Many cases share the
 * LogManager singleton and one sink, so they call settle() before counting lines, and a case that
 * changes the log path sets it back. Others build a Logger or FileDestination of their own, and
 * two run a child process, because they look at a process's first or last lines. A line holds the
 * level in columns 0 to 4, the time in 6 to 28 and the rest from 30.
 */
#include <QDateTime>
#include <QProcess>
#include <QSet>
#include <QRegularExpression>
#include <QThread>
#include <QtTest>

#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "log_manager.h"
#include "logger.h"
#include "test_support.h"

using kovo::tovex::LogManager;
using namespace kovo::tovex::logkit;
using tovex_test::TempWorkspace;

// Stands in for the log page: records what reaches its slot and where.
class Sink : public QObject
{
    Q_OBJECT
public:
    // The three lists grow together: the same index in each describes the same line.
    QStringList lines;
    QList<int> levels;
    QList<QThread*> threads;

public slots:
    // FunctorDestination is given this slot as text through SLOT(), so a changed name or signature
    // still compiles but is no longer found at run time.
    void slotWriteLog(const QString& message, int level)
    {
        lines << message;
        levels << level;
        threads << QThread::currentThread();
    }
};

namespace {

// 512 * 1024 bytes, the size at which the application's log file is expected to rotate.
constexpr qint64 kMaxSize = 524288;

void emitMessage(QtMsgType type, const char* file, int line, const QString& text)
{
    // A logger built by hand lets a test choose the file and line, which qInfo and its kind take
    // from the place of the call.
    QMessageLogger logger(file, line, "function");
    switch (type) {
    case QtDebugMsg: logger.debug("%s", qUtf8Printable(text)); break;
    case QtInfoMsg: logger.info("%s", qUtf8Printable(text)); break;
    case QtWarningMsg: logger.warning("%s", qUtf8Printable(text)); break;
    case QtCriticalMsg: logger.critical("%s", qUtf8Printable(text)); break;
    // A fatal message would end the test process; the child program covers that case.
    case QtFatalMsg: break;
    }
}

QStringList fileLines(const QString& path)
{
    QStringList lines = QString::fromUtf8(tovex_test::readAll(path)).split(QLatin1Char('\n'));
    // Each line ends in a newline, so "a\nb\n" splits into "a", "b" and an empty text, which is
    // dropped here.
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

} // namespace

class LogTest : public QObject
{
    Q_OBJECT

private:
    // One folder for the whole run, not one per case, so cases that need files of their own use
    // separate subfolders.
    TempWorkspace ws_;
    Sink sink_;

    // Waits for the writer thread only. Lines meant for the sink may then still be queued as
    // events for this thread.
    bool drain() { return Logger::instance().waitForDone(5000); }

    // Lets every line logged so far reach the sink, then forgets them.
    void settle()
    {
        // The order matters: first the writer hands over its last lines, then the event loop
        // delivers them, then they are forgotten. Otherwise a late line would be counted by the
        // next check.
        QVERIFY(drain());
        QCoreApplication::processEvents();
        sink_.lines.clear();
        sink_.levels.clear();
        sink_.threads.clear();
    }

    // Runs the child to its end; gives what it wrote to standard output.
    QByteArray runChild(const QString& path, const QString& mode, bool crashes, const QString& locale = QString())
    {
        QProcess child;
        child.setWorkingDirectory(ws_.path());
        if (!locale.isEmpty()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // LC_ALL overrides LANG and the other LC_ variables, so it alone sets the child's
            // locale.
            env.insert(QStringLiteral("LC_ALL"), locale);
            child.setProcessEnvironment(env);
        }
        child.start(QStringLiteral(TOVEX_LOG_EXIT_CHILD), {path, mode});
        // The wait reads both pipes as they fill.
        const bool finished = child.waitForFinished(60000);
        const QByteArray out = child.readAllStandardOutput();
        const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
        // QVERIFY contains a plain return, which a function returning a QByteArray cannot have,
        // hence the lambda. A failure therefore does not stop the caller, which has to ask
        // currentTestFailed().
        [&] {
            QVERIFY(finished);
            // A fatal message aborts the process, which QProcess reports as a crash; the exit code
            // then means nothing and is not checked.
            QVERIFY2(child.exitStatus() == (crashes ? QProcess::CrashExit : QProcess::NormalExit), qPrintable(errors));
            QVERIFY2(crashes || child.exitCode() == 0, qPrintable(errors));
        }();
        return out;
    }

    // Collects the messages of the file's lines; gives the first line whose
    // level and time columns are not whole, or an empty text.
    static QString readMessages(const QString& path, QSet<QString>* messages)
    {
        for (const QString& line : fileLines(path)) {
            const QDateTime stamp = QDateTime::fromString(line.mid(6, 23), QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
            // The stamp is tested first, so a line cut off within its date is reported before at()
            // reads past its end.
            if (!stamp.isValid() || line.at(5) != QLatin1Char(' ') || line.at(29) != QLatin1Char(' ')) {
                return line;
            }
            // The first space from column 30 on ends the location: of "x.cpp:1 last line" the set
            // gets "last line".
            messages->insert(line.mid(line.indexOf(QLatin1Char(' '), 30) + 1));
        }
        return QString();
    }

private slots:
    void initTestCase()
    {
        // An empty path selects the default file, log/tovex.log below the working directory.
        LogManager::instance()->setLogFilePath(QString());
        LogManager::instance()->setLogForm(&sink_);
    }

    void cleanupTestCase()
    {
        // Later messages (from the test framework) must not reach a dead sink.
        qInstallMessageHandler(nullptr);
    }

    void defaultFileIsBelowWorkingDirectory()
    {
        QCOMPARE(LogManager::instance()->logFilePath(), ws_.file(QStringLiteral("log/tovex.log")));
        qInfo("first line");
        QVERIFY(drain());
        QVERIFY(fileLines(ws_.file(QStringLiteral("log/tovex.log"))).last().endsWith(QStringLiteral("first line")));
    }

    void lineFormatAndColumns_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("levelText");
        QTest::addColumn<int>("level");
        QTest::newRow("debug") << int(QtDebugMsg) << "DEBUG" << int(Level::Debug);
        QTest::newRow("info") << int(QtInfoMsg) << "INFO " << int(Level::Info);
        // Level names are padded to five characters, so the time starts in the same column for
        // each level.
        QTest::newRow("warning") << int(QtWarningMsg) << "WARN " << int(Level::Warn);
        QTest::newRow("critical") << int(QtCriticalMsg) << "ERROR" << int(Level::Error);
    }

    void lineFormatAndColumns()
    {
        QFETCH(int, type);
        QFETCH(QString, levelText);
        QFETCH(int, level);

        settle();
        const QDateTime before = QDateTime::currentDateTime();
        // A full path goes in, but only the file name and the line number may show up in the
        // location.
        emitMessage(QtMsgType(type), "/src/tovex/code/app/src/home_form.cpp", 412, QStringLiteral("Zeile ü 1"));
        QVERIFY(drain());
        // The sink is called through this thread's event loop, so the check has to keep events
        // running while it waits.
        QTRY_COMPARE_WITH_TIMEOUT(sink_.lines.size(), 1, 5000);

        const QString line = sink_.lines.first();
        QCOMPARE(sink_.levels.first(), level);
        QCOMPARE(line.left(5), levelText);
        QCOMPARE(line.at(5), QLatin1Char(' '));
        const QDateTime stamp = QDateTime::fromString(line.mid(6, 23), QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
        QVERIFY2(stamp.isValid(), qPrintable(line));
        // A minute leaves room for a slow machine, yet a stamp in another time zone would be off
        // by far more.
        QVERIFY(qAbs(before.msecsTo(stamp)) < 60000);
        QCOMPARE(line.at(29), QLatin1Char(' '));
        QCOMPARE(line.mid(30), QStringLiteral("home_form.cpp:412 Zeile ü 1"));

        // The file gets the same line, as UTF-8.
        QCOMPARE(fileLines(LogManager::instance()->logFilePath()).last(), line);
    }

    void messageWithoutContextShowsEmptyLocation()
    {
        settle();
        emitMessage(QtInfoMsg, nullptr, 0, QStringLiteral("no context"));
        QTRY_COMPARE_WITH_TIMEOUT(sink_.lines.size(), 1, 5000);
        // With a null file name nothing stands before the colon, and the line number is 0.
        QCOMPARE(sink_.lines.first().mid(30), QStringLiteral(":0 no context"));
    }

    void echoToStandardOutput()
    {
        const QString capture = ws_.file(QStringLiteral("stdout.txt"));
        // Without this flush, test output still in the buffer would land in the capture file.
        std::fflush(stdout);
        // Keeps the real standard output open on a second descriptor while freopen points stdout
        // at the file; dup2 puts it back afterwards.
        const int saved = ::dup(STDOUT_FILENO);
        QVERIFY(std::freopen(qPrintable(capture), "w", stdout));
        // No drain follows, so the echo must be out by the time the call returns instead of
        // waiting for the writer thread.
        emitMessage(QtWarningMsg, "/build/tovex/log_form.cpp", 7, QStringLiteral("echo text"));
        std::fflush(stdout);
        ::dup2(saved, STDOUT_FILENO);
        ::close(saved);

        const QString echoed = QString::fromLocal8Bit(tovex_test::readAll(capture));
        // The echo has no level column: it starts with the time, followed by the location and the
        // text.
        const QRegularExpression format(
            QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} log_form\\.cpp:7 echo text\\n$"));
        QVERIFY2(format.match(echoed).hasMatch(), qPrintable(echoed));
    }

    void linesFromOtherThreadsReachTheFormInOrder()
    {
        settle();
        constexpr int kPerThread = 150;
        auto producer = [](char name) {
            for (int i = 0; i < kPerThread; ++i) {
                qDebug("%c-%03d", name, i);
            }
        };
        std::thread a(producer, 'a');
        std::thread b(producer, 'b');
        a.join();
        b.join();
        QTRY_COMPARE_WITH_TIMEOUT(sink_.lines.size(), 2 * kPerThread, 10000);

        for (QThread* t : sink_.threads) {
            // The slot must run on the receiver's thread, not on the logging or the writer thread,
            // since a real form touches widgets there.
            QCOMPARE(t, QThread::currentThread());
        }
        for (char name : {'a', 'b'}) {
            // Lines of a and b may interleave in any way; only the order within each thread is
            // fixed, so each letter is counted separately.
            int expected = 0;
            for (const QString& line : sink_.lines) {
                // The message itself has no spaces, so what follows the last space is the whole
                // message, such as "a-007".
                const QString msg = line.mid(line.lastIndexOf(QLatin1Char(' ')) + 1);
                if (msg.startsWith(QLatin1Char(name))) {
                    QCOMPARE(msg, QStringLiteral("%1-%2").arg(name).arg(expected++, 3, 10, QLatin1Char('0')));
                }
            }
            QCOMPARE(expected, kPerThread);
        }
    }

    void rotationAtHalfMebibyte()
    {
        // A log left by an earlier run, just below the limit: it is
        // appended to, and the line that passes the limit opens a new file.
        const QString path = ws_.file(QStringLiteral("rot/log/tovex.log"));
        // 524288 - 200 + 1 gives 524089 bytes. Each line below adds about 148 with its columns,
        // location and newline: the first ends near 524237, under the limit, and the second would
        // reach about 524385.
        const QByteArray earlier = QByteArray(kMaxSize - 200, 'x') + '\n';
        QVERIFY(tovex_test::writeAll(path, earlier));
        LogManager::instance()->setLogFilePath(path);

        qInfo("%s", QByteArray(100, 'a').constData()); // still below
        QVERIFY(drain());
        QVERIFY(!QFile::exists(path + QStringLiteral(".1")));
        QVERIFY(tovex_test::readAll(path).startsWith(earlier));

        qInfo("%s", QByteArray(100, 'b').constData()); // passes 524288
        QVERIFY(drain());
        QVERIFY(tovex_test::readAll(path + QStringLiteral(".1")).startsWith(earlier));
        // Rotation comes before the write, so the line that would pass the limit is the only one
        // in the new file.
        const QStringList fresh = fileLines(path);
        QCOMPARE(fresh.size(), 1);
        QVERIFY(fresh.first().endsWith(QString(100, QLatin1Char('b'))));

        LogManager::instance()->setLogFilePath(QString());
    }

    void pathWithoutSeparatorLogsNoFile()
    {
        // A path without a folder part turns the file off; the sink and the echo still get the
        // line.
        LogManager::instance()->setLogFilePath(QStringLiteral("plain.log"));
        settle();
        qInfo("only echoed");
        QTRY_COMPARE_WITH_TIMEOUT(sink_.lines.size(), 1, 5000);
        QVERIFY(!QFile::exists(ws_.file(QStringLiteral("plain.log"))));
        LogManager::instance()->setLogFilePath(QString());
    }

    void rotationShiftsOldFiles_data()
    {
        QTest::addColumn<int>("oldFiles");
        QTest::newRow("none") << 0;
        QTest::newRow("two") << 2;
        QTest::newRow("four") << 4;
        QTest::newRow("five, oldest dropped") << 5;
    }

    void rotationShiftsOldFiles()
    {
        QFETCH(int, oldFiles);
        // Each row gets its own folder, because the workspace is shared and numbered files of an
        // earlier row would be counted.
        const QString path = ws_.file(QStringLiteral("shift_%1/app.log").arg(oldFiles));
        for (int n = 1; n <= oldFiles; ++n) {
            QVERIFY(tovex_test::writeAll(path + QLatin1Char('.') + QString::number(n), "old " + QByteArray::number(n)));
        }
        QVERIFY(tovex_test::writeAll(path, "current\n"));

        // Limit 20 bytes, at most five old files. The 8 bytes already in the file count towards
        // the limit.
        FileDestination file(path, RotationPolicy{true, 20, 5});
        file.write(QStringLiteral("0123456789abcdef"), Level::Info); // 8 + 16 > 20

        QCOMPARE(tovex_test::readAll(path), QByteArray("0123456789abcdef\n"));
        QCOMPARE(tovex_test::readAll(path + QStringLiteral(".1")), QByteArray("current\n"));
        // Old file n moves to n + 1. With five old files, 1 to 4 become 2 to 5 and the former
        // fifth is gone.
        for (int n = 1; n <= qMin(oldFiles, 4); ++n) {
            QCOMPARE(tovex_test::readAll(path + QLatin1Char('.') + QString::number(n + 1)),
                     "old " + QByteArray::number(n));
        }
        // The rotated current file adds one: two old files become three, five stay five. The loop
        // runs to 6 to show that no sixth file appears.
        const int kept = qMin(oldFiles + 1, 5);
        for (int n = 1; n <= 6; ++n) {
            QCOMPARE(QFile::exists(path + QLatin1Char('.') + QString::number(n)), n <= kept);
        }
    }

    void manyRotationsKeepFiveNewestFirst()
    {
        const QString path = ws_.file(QStringLiteral("many/app.log"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        {
            FileDestination file(path, RotationPolicy{true, 25, 5});
            for (int i = 0; i < 40; ++i) {
                file.write(QStringLiteral("line-%1").arg(i, 2, 10, QLatin1Char('0')), Level::Info);
            }
        }
        QVERIFY(!QFile::exists(path + QStringLiteral(".6")));
        // Oldest to newest, the kept files hold one unbroken run of lines.
        QStringList all;
        for (int n = 5; n >= 1; --n) {
            const QStringList part = fileLines(path + QLatin1Char('.') + QString::number(n));
            QVERIFY2(!part.isEmpty(), qPrintable(QString::number(n)));
            all << part;
        }
        all << fileLines(path);
        QCOMPARE(all.last(), QStringLiteral("line-39"));
        const int first = all.first().mid(5).toInt();
        // Above 0 means that the oldest lines were really dropped; with the numbers above it is
        // 24.
        QVERIFY(first > 0);
        for (int i = 0; i < all.size(); ++i) {
            QCOMPARE(all[i], QStringLiteral("line-%1").arg(first + i, 2, 10, QLatin1Char('0')));
        }
    }

    void unopenedFileIsNeverRotated()
    {
        // A folder in the file's place cannot be opened: the destination
        // stays silent and never moves the folder away as an old log.
        const QString path = ws_.file(QStringLiteral("taken/app.log"));
        QVERIFY(QDir().mkpath(path));
        {
            FileDestination file(path, RotationPolicy{true, 20, 5});
            // 16 characters each against a limit of 20: if these writes were counted, the second
            // one would already rotate.
            for (int i = 0; i < 5; ++i) {
                file.write(QStringLiteral("0123456789abcdef"), Level::Info);
            }
        }
        QVERIFY(QFileInfo(path).isDir());
        QVERIFY(!QFile::exists(path + QStringLiteral(".1")));
    }

    void destroyedReceiverGetsNothing()
    {
        auto receiver = std::make_unique<Sink>();
        auto logger = std::make_unique<Logger>();
        logger->setLoggingLevel(Level::Trace);
        logger->addDestination(std::make_shared<FunctorDestination>(receiver.get(), SLOT(slotWriteLog(QString, int))));

        logger->write(Level::Info, QStringLiteral("delivered"));
        QVERIFY(logger->waitForDone(5000));
        QTRY_COMPARE_WITH_TIMEOUT(receiver->lines.size(), 1, 5000);

        // The logger outlives its receiver and still has the destination. The rest of the case
        // passes by ending without a call into the dead object.
        receiver.reset();
        logger->write(Level::Info, QStringLiteral("nobody listens"));
        QVERIFY(logger->waitForDone(5000));
        QCoreApplication::processEvents();
    }

    void stopWritesOutTheQueueThenEveryLineAtOnce()
    {
        // Records the text of every line; the last line of the test stops
        // the logger and logs once more, from the writer thread itself.
        class Recorder : public Destination
        {
        public:
            Logger* logger = nullptr;
            // The writer thread adds texts while the test thread may read them through taken().
            std::mutex mutex;
            QStringList texts;
            void write(const QString& line, Level) override
            {
                bool last = false;
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    // Logger::write adds no location, so the text starts right at column 30.
                    texts << line.mid(30);
                    last = texts.last() == QLatin1String("line 199");
                }
                // Outside the lock on purpose: once the logger is stopped, write() can come
                // straight back into this method on the same thread, and std::mutex must not be
                // locked twice by one thread.
                if (last) {
                    // Called on the writer thread, so stop() must not wait there for that same
                    // thread to end.
                    logger->stop();
                    logger->write(Level::Info, QStringLiteral("from the writer"));
                }
            }
            QStringList taken()
            {
                std::lock_guard<std::mutex> lock(mutex);
                return texts;
            }
        };
        auto recorder = std::make_shared<Recorder>();
        Logger logger;
        recorder->logger = &logger;
        logger.addDestination(recorder);
        QStringList expected;
        for (int i = 0; i < 200; ++i) {
            expected << QStringLiteral("line %1").arg(i);
            logger.write(Level::Info, expected.last());
        }
        expected << QStringLiteral("from the writer");

        // Returns only when the queue is written out, including the line the writer itself adds,
        // so the texts can be compared without waiting.
        logger.stop();
        QCOMPARE(recorder->taken(), expected);
        logger.write(Level::Info, QStringLiteral("after the stop"));
        // After the stop a line is written before write() returns; no queue is left to wait for.
        QCOMPARE(recorder->taken().last(), QStringLiteral("after the stop"));
        logger.stop(); // again: nothing left to do
    }

    // A child process logs from several threads faster than its (slow)
    // writer can follow, then ends: by returning from main, or by a fatal
    // message while another thread is still logging. Every line is there,
    // and whole.
    void linesLoggedBeforeTheEndReachTheFile_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("return from main") << "exit";
        QTest::newRow("fatal message") << "fatal";
    }

    void linesLoggedBeforeTheEndReachTheFile()
    {
        QFETCH(QString, mode);
        const QString path = ws_.file(QStringLiteral("child/%1.log").arg(mode));
        const bool fatal = mode == QLatin1String("fatal");
        runChild(path, mode, fatal);
        // The checks inside runChild failed but could not end this function; going on would only
        // add follow-up errors.
        if (QTest::currentTestFailed()) {
            return;
        }

        // A set, as the order between threads is open and the endless "noise" lines of the fatal
        // mode shrink to one entry.
        QSet<QString> messages;
        const QString malformed = readMessages(path, &messages);
        QVERIFY2(malformed.isEmpty(), qPrintable(malformed));
        // 4 threads with 375 lines each, the same numbers as kThreads and kLinesPerThread in the
        // child program; they have to change together.
        for (int t = 0; t < 4; ++t) {
            for (int i = 0; i < 375; ++i) {
                const QString message = QStringLiteral("t%1-%2").arg(t).arg(i, 3, 10, QLatin1Char('0'));
                QVERIFY2(messages.contains(message), qPrintable(message + QStringLiteral(" is missing")));
            }
        }
        QVERIFY(messages.contains(fatal ? QStringLiteral("the end") : QStringLiteral("last line")));
    }

    // The time columns hold ASCII digits whatever the system's locale (a
    // locale with other digits here), also in the first lines of a process,
    // which many threads log at once.
    void linesCarryTheirTimeInAnyLocale()
    {
        const QString path = ws_.file(QStringLiteral("burst/tovex.log"));
        const QByteArray echo = runChild(path, QStringLiteral("burst"), false, QStringLiteral("ar_EG.UTF-8"));
        if (QTest::currentTestFailed()) {
            return;
        }
        QSet<QString> messages;
        const QString malformed = readMessages(path, &messages);
        QVERIFY2(malformed.isEmpty(), qPrintable(malformed));
        // The 16 threads log b00 to b15. Since the set drops duplicates, 16 entries mean that each
        // line arrived intact.
        QCOMPARE(messages.size(), 16);

        // Trimming removes the final newline, which would otherwise give an empty 17th entry.
        const QList<QByteArray> echoed = echo.trimmed().split('\n');
        QCOMPARE(echoed.size(), 16);
        for (const QByteArray& line : echoed) {
            // The time opens an echoed line, so its first 23 bytes are the stamp; fromString
            // rejects digits that are not ASCII.
            const QDateTime stamp = QDateTime::fromString(QString::fromLatin1(line.left(23)),
                                                          QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
            QVERIFY2(stamp.isValid(), line.constData());
        }
    }

    void thresholdDropsLowerLevels()
    {
        // Declared before the logger, so it is destroyed after it.
        Sink receiver;
        Logger logger;
        logger.setLoggingLevel(Level::Warn);
        logger.addDestination(std::make_shared<FunctorDestination>(&receiver, SLOT(slotWriteLog(QString, int))));
        logger.write(Level::Info, QStringLiteral("dropped"));
        logger.write(Level::Error, QStringLiteral("kept"));
        QVERIFY(logger.waitForDone(5000));
        // The error was logged after the info line, so its arriving alone shows that the info line
        // was dropped and is not merely late.
        QTRY_COMPARE_WITH_TIMEOUT(receiver.lines.size(), 1, 5000);
        QVERIFY(receiver.lines.first().startsWith(QStringLiteral("ERROR ")));
    }
};

QTEST_MAIN(LogTest)
#include "log_test.moc"
