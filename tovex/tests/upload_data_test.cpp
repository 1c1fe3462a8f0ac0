// The upload tasks against a stand-in for nuvra-client that lies beside the
// test (its application directory) and records how it was started.
#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <csignal>
#include <memory>

#include <sys/types.h>

#include "test_support.h"
#include "upload_data.h"
#include "upload_test_support.h"

using kovo::tovex::TaskScheduler;
using kovo::tovex::TaskWorker;
using kovo::tovex::UploadData;
using tovex_test::DriveAccount;
using tovex_test::ProbeServer;
using tovex_test::TempWorkspace;
using tovex_test::ThreadLog;
using tovex_test::UploadEvents;

namespace {

// Shaped like a real account; made up.
const DriveAccount kAccount{QStringLiteral("dingqwertyuiopasdfgh"),
                            QStringLiteral("Zx9-Qw8_Er7Ty6Ui5Op4As3Df2Gh1Jk0Lz9Xc8Vb7Nm6-Qa5Ws4Ed3Rf2Tg1Yh0_Uj"),
                            QStringLiteral("a1B2c3D4e5F6g7H8i9J0k1L2m3N"), QStringLiteral("123456789012")};

// One run of the stand-in, as it recorded itself.
struct Run
{
    // The whole list is compared in uploadStartsTheProgram and listingReadsTheNames, so an added,
    // missing or reordered option fails there.
    QStringList args;
    QVariantMap env;
    QString cwd;
    // Comes from the record's file name. processGone() must not be given the default 0: kill(0, 0)
    // addresses the caller's own process group and would succeed.
    qint64 pid = 0;
};

// The stand-in's steering variables for one test, removed afterwards.
class StandIn
{
public:
    StandIn() { qputenv("STAND_IN_RECORD", dir_.path().toUtf8()); }
    ~StandIn()
    {
        // Each name passed to set() has to be in this list, because the tests share one process: a
        // STAND_IN_END of 1 left behind would make the uploads of later tests fail. The variables
        // are removed, not put back to what they were before.
        for (const char* name : {"STAND_IN_RECORD", "STAND_IN_STDOUT", "STAND_IN_STDERR", "STAND_IN_SLEEP_MS",
                                 "STAND_IN_END", "NUVRA_APP_KEY", "NUVRA_APP_SECRET"}) {
            qunsetenv(name);
        }
    }
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    void set(const char* name, const QByteArray& value) { qputenv(name, value); }

    // Reads the folder anew on each call, so tests can poll it until a process has recorded
    // itself. The order is that of the file names, not of the starts: 10000.json sorts before
    // 9999.json.
    QList<Run> runs() const
    {
        QList<Run> out;
        for (const QFileInfo& file : QDir(dir_.path()).entryInfoList({QStringLiteral("*.json")}, QDir::Files)) {
            // Content that does not parse yields an empty object, so such a run still counts and
            // has its pid, but no arguments, environment or folder.
            const QJsonObject o = QJsonDocument::fromJson(tovex_test::readAll(file.filePath())).object();
            Run run;
            for (const QJsonValue& a : o.value(QStringLiteral("args")).toArray()) {
                run.args << a.toString();
            }
            run.env = o.value(QStringLiteral("env")).toObject().toVariantMap();
            run.cwd = o.value(QStringLiteral("cwd")).toString();
            // The record is named after the process: 4711.json gives 4711.
            run.pid = file.baseName().toLongLong();
            out << run;
        }
        return out;
    }

private:
    // Destroyed after the destructor's body, so the variable pointing to the folder is gone before
    // the folder and its records are.
    QTemporaryDir dir_;
};

// UploadData finds the program at this same path by itself; the scheduler tests pass it in
// explicitly.
QString standIn()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/nuvra-client");
}

// Signal 0 delivers nothing and only checks that the process exists. A child that has ended but
// has not been waited for still exists, so true for a child means that it was also reaped.
bool processGone(qint64 pid)
{
    return ::kill(pid_t(pid), 0) != 0;
}

} // namespace

// Tests the upload code at three levels: the parsing of a listing, the scheduler with its tasks,
// and UploadData with its network check on top. Each test gets a new workspace, a local probe and
// settings that point to it. UploadEvents turns the signals of an UploadData into short texts such
// as "upload 1 ok", so one list comparison checks both their content and their order. Requests
// return at once with a task id, or -1 when refused, and their results come later through the
// event loop.
class UploadDataTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempWorkspace> ws_;
    std::unique_ptr<ProbeServer> probe_;

    // An UploadData whose network check has passed against a local probe.
    std::unique_ptr<UploadData> onlineUpload()
    {
        // Uploads are refused until this check has passed, so it is made here. QVERIFY cannot be
        // used in a function that returns a value; a failed check gives null instead, and callers
        // must test the pointer.
        auto upload = std::make_unique<UploadData>();
        if (!upload->isNetworkAccess()) {
            return nullptr;
        }
        return upload;
    }

private slots:
    // Runs before each test and each data row. The probe has to exist before its address can go
    // into the settings, and writing them again undoes the closed ports that some tests put there.
    void init()
    {
        ws_ = std::make_unique<TempWorkspace>();
        probe_ = std::make_unique<ProbeServer>();
        kAccount.write(probe_->url());
    }

    void cleanup()
    {
        probe_.reset();
        ws_.reset();
    }

    void listedFileNames_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("no braces") << QByteArray("Error: nothing\n") << QStringList{};
        QTest::newRow("flat objects in order")
            << QByteArray("{\"fileName\": \"b.txt\"} {\"id\": 2, \"fileName\": \"a.txt\"}") << QStringList{"b.txt", "a.txt"};
        // The outer object has a fileName too, but its braces enclose others, so "outer" must not
        // appear.
        QTest::newRow("only the innermost objects")
            << QByteArray("{\n  \"files\": [\n    {\"fileName\": \"re_1.txt\", \"fileSize\": 3},\n"
                          "    {\"fileName\": \"re_2.txt\"}\n  ],\n  \"fileName\": \"outer\"\n}")
            << QStringList{"re_1.txt", "re_2.txt"};
        // The number and the null are dropped, not turned into "5" or an empty name.
        QTest::newRow("name not a text") << QByteArray("{\"fileName\": 5}{\"fileName\": null}{\"fileName\": \"x\"}")
                                         << QStringList{"x"};
        // A bad object does not end the scan; the one after it is still read.
        QTest::newRow("unparsable skipped") << QByteArray("{not json}{\"fileName\": \"y\"}") << QStringList{"y"};
        QTest::newRow("duplicates stay") << QByteArray("{\"fileName\":\"d\"}{\"fileName\":\"d\"}")
                                         << QStringList{"d", "d"};
        QTest::newRow("utf-8 names") << QByteArray("{\"fileName\": \"报告.txt\"}") << QStringList{"报告.txt"};
    }

    void listedFileNames()
    {
        QFETCH(QByteArray, output);
        QFETCH(QStringList, names);
        QCOMPARE(TaskWorker::extractFileNames(output), names);
    }

    void unparsableBraceIsLogged()
    {
        // Must exist before the call, to catch what the call logs.
        ThreadLog log;
        TaskWorker::extractFileNames("{oops}");
        QCOMPARE(log.find(QStringLiteral("Failed to parse JSON document: {oops}")).type, QtWarningMsg);
    }

    // Refused requests start no process.
    void refusals()
    {
        StandIn stand;
        UploadData upload;
        UploadEvents events(&upload);
        // The network has not been checked yet either, but the error is about the path: that test
        // comes first. Both errors are compared without a wait, so they have to be sent before the
        // call returns.
        QCOMPARE(upload.uploadDingDing(QString()), -1);
        // The probe is running, yet the upload is refused: uploadDingDing() does not make the
        // check itself, it needs an earlier isNetworkAccess() that passed.
        QCOMPARE(upload.uploadDingDing(QStringLiteral("report/a.txt")), -1);
        QCOMPARE(events.events, (QStringList{"error: Filepath is empty.", "error: Network access failed."}));

        // With the network known to be there, an empty path is still refused.
        QVERIFY(upload.isNetworkAccess());
        QCOMPARE(upload.uploadDingDing(QString()), -1);
        QCOMPARE(events.events.last(), QStringLiteral("error: Filepath is empty."));
        QVERIFY(stand.runs().isEmpty());
    }

    void networkCheckIsCached()
    {
        UploadData upload;
        QVERIFY(upload.isNetworkAccess());
        QVERIFY(upload.isNetworkAccess());
        // Two calls, one request: the second answer came from the cache.
        QCOMPARE(probe_->requests, QStringList{"HEAD"});

        // A probe that cannot be reached: false, and false again from the cache.
        QTcpServer closed;
        // Port 0 lets the system choose a free port. Once the server is closed nothing listens
        // there, so a connection is refused quickly instead of timing out.
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 port = closed.serverPort();
        closed.close();
        kAccount.write(QStringLiteral("http://127.0.0.1:%1/").arg(port));
        // A new object, since the first one already holds a cached true.
        UploadData unreachable;
        ThreadLog log;
        QVERIFY(!unreachable.isNetworkAccess());
        QVERIFY(!unreachable.isNetworkAccess());
        QCOMPARE(log.find(QStringLiteral("Network request error: ")).type, QtWarningMsg);
        QCOMPARE(unreachable.uploadDingDing(QStringLiteral("report/a.txt")), -1);
    }

    // The probe's wait ends before its answer (the thread's event loops told
    // to quit, as when the program quits): that is no answer, and the network
    // is not taken as reachable.
    void probeCutShortIsNoAnswer()
    {
        QTcpServer silent; // takes the request, never answers
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        kAccount.write(QStringLiteral("http://127.0.0.1:%1/").arg(silent.serverPort()));
        ThreadLog log;
        // Starts as true so that the final check fails if the thread never stores a result.
        bool access = true;
        std::unique_ptr<QThread> thread(QThread::create([&] {
            UploadData upload;
            access = upload.isNetworkAccess();
        }));
        thread->start();
        // The connection shows that the check is under way, so quit() meets it while it waits for
        // the answer.
        QVERIFY(silent.waitForNewConnection(5000));
        thread->quit();
        // Also makes it valid to read access here, and to destroy the QThread, which must not be
        // running by then.
        QVERIFY(thread->wait(5000));
        QVERIFY(!access);
        QCOMPARE(log.count(QStringLiteral("Network reply finished.")), 0);
        QCOMPARE(log.find(QStringLiteral("Network request error: ")).type, QtWarningMsg);
    }

    // The report page lists the drive as it opens, before any upload run has
    // checked the network; once a check has failed, listings are refused too.
    void listingBeforeAnyNetworkCheck()
    {
        StandIn stand;
        stand.set("STAND_IN_STDOUT", "{\"fileName\": \"re_a.txt\"}");
        UploadData upload;
        UploadEvents events(&upload);
        // The result is the task id, 1 for the first request of an UploadData.
        QCOMPARE(upload.getUploadedFilenames(), 1);
        QVERIFY(events.waitFor(1));
        QCOMPARE(events.events, QStringList{"listing [re_a.txt]"});

        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 port = closed.serverPort();
        closed.close();
        kAccount.write(QStringLiteral("http://127.0.0.1:%1/").arg(port));
        // The listing left no cached answer behind, so this call really tries the closed port.
        QVERIFY(!upload.isNetworkAccess());
        QCOMPARE(upload.getUploadedFilenames(), -1);
        QCOMPARE(events.events.last(), QStringLiteral("error: Network access failed."));
        // Still the one run of the first listing: the refused one started nothing.
        QCOMPARE(stand.runs().size(), 1);
    }

    // The program beside tovex gets the file and the account on its command
    // line, the key and the secret only in its environment, and tovex's
    // working directory. Nothing logs the secret.
    void uploadStartsTheProgram()
    {
        StandIn stand;
        // The account comes from the settings, not from what tovex inherited.
        stand.set("NUVRA_APP_KEY", "inherited-key");
        // Both values differ from kAccount, so the comparisons below can pass only if the child's
        // environment was overwritten.
        stand.set("NUVRA_APP_SECRET", "inherited-secret");
        ThreadLog log;
        auto upload = onlineUpload();
        QVERIFY(upload);
        UploadEvents events(upload.get());

        const int id = upload->uploadDingDing(QStringLiteral("report/re_rob_X_1.txt"));
        QCOMPARE(id, 1);
        QVERIFY(events.waitFor(1));
        QCOMPARE(events.events, QStringList{"upload 1 ok"});

        const QList<Run> runs = stand.runs();
        QCOMPARE(runs.size(), 1);
        // The file's path is handed on as given, relative, and so depends on the working directory
        // checked below. Comparing the full list also proves that neither key nor secret is among
        // the arguments.
        QCOMPARE(runs[0].args, (QStringList{"upload", "-f", "report/re_rob_X_1.txt", "-u", kAccount.unionId, "-p",
                                            kAccount.folderId}));
        QCOMPARE(runs[0].env.value(QStringLiteral("NUVRA_APP_KEY")).toString(), kAccount.appKey);
        QCOMPARE(runs[0].env.value(QStringLiteral("NUVRA_APP_SECRET")).toString(), kAccount.appSecret);
        // Canonical on both sides, because a temporary folder may be reached through a symbolic
        // link.
        QCOMPARE(QDir(runs[0].cwd).canonicalPath(), QDir(ws_->path()).canonicalPath());

        const ThreadLog::Line started = log.find(QStringLiteral("Task id: 1 , Command:"));
        QVERIFY(started.text.contains(standIn()));
        QCOMPARE(started.thread, QStringLiteral("TaskThread_1"));
        for (const ThreadLog::Line& line : log.lines()) {
            QVERIFY2(!line.text.contains(kAccount.appSecret), qPrintable(line.text));
        }
    }

    void listingReadsTheNames()
    {
        StandIn stand;
        // A plain line comes before the JSON, and the objects sit inside an outer one: the names
        // have to be found within mixed output.
        stand.set("STAND_IN_STDOUT", "listing folder 123\n{\n  \"files\": [\n    {\"fileName\": \"re_a.txt\"},\n"
                                     "    {\"fileName\": \"re_b.txt\", \"fileSize\": 2}\n  ]\n}\n");
        auto upload = onlineUpload();
        QVERIFY(upload);
        UploadEvents events(upload.get());
        QCOMPARE(upload->getUploadedFilenames(), 1);
        QVERIFY(events.waitFor(1));
        QCOMPARE(events.events, QStringList{"listing [re_a.txt,re_b.txt]"});
        // value(0) gives an empty Run if nothing was recorded, so the test then fails on the
        // comparison instead of reading past the end of the list.
        QCOMPARE(stand.runs().value(0).args, (QStringList{"get", "-u", kAccount.unionId, "-p", kAccount.folderId}));
    }

    // A failed task: the error text first, then the end of that request.
    void failedTasks_data()
    {
        QTest::addColumn<bool>("listing");
        QTest::addColumn<QByteArray>("end");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("upload exits 1") << false << QByteArray("1")
                                        << QStringList{"error: Process execution failed with exit code: 1",
                                                       "upload 1 failed"};
        QTest::newRow("upload exits 255") << false << QByteArray("255")
                                          << QStringList{"error: Process execution failed with exit code: 255",
                                                         "upload 1 failed"};
        // A crash is reported by its exit status, where 1 is QProcess::CrashExit, not by an exit
        // code.
        QTest::newRow("upload crashes") << false << QByteArray("crash")
                                        << QStringList{"error: Process execution failed with exit status: 1",
                                                       "upload 1 failed"};
        // A failed listing still ends with a listing signal, with no names in it.
        QTest::newRow("listing exits 1") << true << QByteArray("1")
                                         << QStringList{"error: Process execution failed with exit code: 1",
                                                        "listing []"};
        QTest::newRow("listing crashes") << true << QByteArray("crash")
                                         << QStringList{"error: Process execution failed with exit status: 1",
                                                        "listing []"};
    }

    void failedTasks()
    {
        QFETCH(bool, listing);
        QFETCH(QByteArray, end);
        QFETCH(QStringList, events);
        StandIn stand;
        stand.set("STAND_IN_END", end);
        // Printed even by a run that fails; the expected "listing []" shows that the output of a
        // failed process is not used.
        stand.set("STAND_IN_STDOUT", "{\"fileName\": \"never.txt\"}");
        auto upload = onlineUpload();
        QVERIFY(upload);
        UploadEvents seen(upload.get());
        QCOMPARE(listing ? upload->getUploadedFilenames() : upload->uploadDingDing(QStringLiteral("r.txt")), 1);
        QVERIFY(seen.waitFor(2));
        QCOMPARE(seen.events, events);
    }

    // A receiver may start the next request from inside the signal.
    void nextRequestFromTheReceiver()
    {
        StandIn stand;
        auto upload = onlineUpload();
        QVERIFY(upload);
        UploadEvents events(upload.get());
        QList<int> ids;
        connect(upload.get(), &UploadData::sigUploadDingDingFinished, upload.get(),
                [&](int id, bool) {
                    // Without this condition each finished upload would start another, without
                    // end.
                    if (id == 1) {
                        ids << upload->uploadDingDing(QStringLiteral("second.txt"));
                    }
                },
                Qt::DirectConnection);
        QCOMPARE(upload->uploadDingDing(QStringLiteral("first.txt")), 1);
        QVERIFY(events.waitFor(2));
        QCOMPARE(ids, QList<int>{2});
        QCOMPARE(events.events, (QStringList{"upload 1 ok", "upload 2 ok"}));
    }

    void schedulerIdsAndThreads()
    {
        StandIn stand;
        TaskScheduler scheduler;
        QSignalSpy finished(&scheduler, &TaskScheduler::sigTaskFinished);
        QSignalSpy started(&scheduler, &TaskScheduler::sigTaskStarted);
        ThreadLog log;
        QList<int> ids;
        for (int i = 0; i < 3; ++i) {
            // The first argument is the kind of task, 2 for an upload, and the last is the time
            // limit in milliseconds.
            ids << scheduler.addTask(2, standIn(), {QStringLiteral("get")}, 10000);
        }
        QCOMPARE(ids, (QList<int>{1, 2, 3}));
        QVERIFY(QTest::qWaitFor([&] { return finished.count() == 3; }, 30000));
        QCOMPARE(started.count(), 3);
        // The space and comma after the number keep 3 from matching an id such as 30.
        QCOMPARE(log.find(QStringLiteral("Task id: 3 ,")).thread, QStringLiteral("TaskThread_3"));
        // An upload task's result is empty.
        QVERIFY(!finished[0][1].value<QVariant>().isValid());
    }

    void programThatCannotStart()
    {
        TaskScheduler scheduler;
        QSignalSpy errors(&scheduler, &TaskScheduler::sigTaskError);
        // The workspace has no such file, so the start itself fails. The task still gets an id,
        // and the error carries it.
        const int id = scheduler.addTask(2, ws_->file(QStringLiteral("no-such-program")), {}, 10000);
        QVERIFY(errors.wait(10000));
        QCOMPARE(errors[0][0].toInt(), id);
        QVERIFY2(errors[0][1].toString().startsWith(QStringLiteral("Failed to start process: ")),
                 qPrintable(errors[0][1].toString()));
    }

    // Time-out: reported at once, and the process is killed.
    void processThatHangs()
    {
        StandIn stand;
        // Longer than all the waits below together, about 20 seconds, so the process can only
        // disappear in time by being killed.
        stand.set("STAND_IN_SLEEP_MS", "60000");
        TaskScheduler scheduler;
        QSignalSpy errors(&scheduler, &TaskScheduler::sigTaskError);
        scheduler.addTask(2, standIn(), {}, 1500);
        QVERIFY(errors.wait(10000));
        QCOMPARE(errors[0][1].toString(), QStringLiteral("Process execution timeout or error."));
        QVERIFY(QTest::qWaitFor([&] { return stand.runs().size() == 1; }, 5000));
        const qint64 pid = stand.runs()[0].pid;
        // Polled, because the error may arrive before the killed process is gone.
        QVERIFY(QTest::qWaitFor([pid] { return processGone(pid); }, 5000));
    }

    // The scheduler goes while a task runs: no result arrives afterwards and
    // nothing is left running.
    void schedulerDestroyedWhileRunning()
    {
        StandIn stand;
        // Keeps the task running when the scheduler is destroyed, right after the record appears.
        stand.set("STAND_IN_SLEEP_MS", "300");
        auto scheduler = std::make_unique<TaskScheduler>();
        int results = 0;
        connect(scheduler.get(), &TaskScheduler::sigTaskFinished, this, [&results] { ++results; });
        scheduler->addTask(2, standIn(), {}, 10000);
        QVERIFY(QTest::qWaitFor([&] { return stand.runs().size() == 1; }, 5000));
        scheduler.reset();
        // Runs the event loop, so that a result still queued would be delivered and counted.
        QTest::qWait(50);
        QCOMPARE(results, 0);
        // Checked once, without polling: destroying the scheduler has to see the process ended,
        // though its sleep is longer than the wait above.
        QVERIFY(processGone(stand.runs()[0].pid));
    }
};

// Creates the application object that applicationDirPath(), and so standIn(), needs.
QTEST_MAIN(UploadDataTest)
#include "upload_data_test.moc"
