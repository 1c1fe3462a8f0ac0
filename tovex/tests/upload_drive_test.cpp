// The upload tasks end to end: the real nuvra-client beside the program,
// talking to the fake drive.
#include <QCoreApplication>
#include <QtTest>

#include <memory>

#include "fake_drive.h"
#include "test_support.h"
#include "upload_data.h"
#include "upload_test_support.h"

using kovo::tovex::UploadData;
using tovex_test::DriveAccount;
using tovex_test::ProbeServer;
using tovex_test::TempWorkspace;
using tovex_test::ThreadLog;
using tovex_test::UploadEvents;

namespace {

QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

// Qt Test runs these slots in the order they are declared, and all of them share the single drive_
// member. uploadThenList expects exactly one object on the drive, so a test that uploads
// successfully must not be placed before it.
class UploadDriveTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Nothing between nuvra-client and the loopback drive.
        for (const char* name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "NUVRA_APP_KEY",
                                 "NUVRA_APP_SECRET"}) {
            qunsetenv(name);
        }
        // Set for the whole process before any test builds an UploadData, because a child process
        // inherits the environment as it is when it starts.
        qputenv("NUVRA_OPENAPI_ENDPOINT", QByteArray::fromStdString(drive_.openApiEndpoint()));
        qputenv("NUVRA_CA_FILE", QByteArray::fromStdString(drive_.caFile()));
        qputenv("NUVRA_SPACE_ID", QByteArray::fromStdString(drive_.account().spaceId));
    }

    void uploadThenList()
    {
        TempWorkspace ws;
        ProbeServer probe;
        const auto& a = drive_.account();
        const DriveAccount account{fromStd(a.appKey), fromStd(a.appSecret), fromStd(a.unionId),
                                   QStringLiteral("240601000001")};
        // The settings file names this run's probe address, whose port changes with each
        // ProbeServer, so it is written after the server listens and before UploadData is built.
        account.write(probe.url());
        const QByteArray report = "TOVEX-REPORT\r\nExam username: op\r\n";
        QVERIFY(tovex_test::writeAll(ws.file(QStringLiteral("report/re_rob_SN1_20240102030405067.txt")), report));

        ThreadLog log;
        UploadData upload;
        QVERIFY(upload.isNetworkAccess());
        // Connected before the first task starts, so no finish signal can come unrecorded.
        UploadEvents events(&upload);
        // A path relative to the working directory, which nuvra-client shares.
        QCOMPARE(upload.uploadDingDing(QStringLiteral("./report/re_rob_SN1_20240102030405067.txt")), 1);
        QVERIFY(events.waitFor(1, 60000));
        QCOMPARE(events.events, QStringList{"upload 1 ok"});

        const auto objects = drive_.objects();
        QCOMPARE(objects.size(), std::size_t(1));
        // The drive is asked for the size in bytes, so a line ending changed on the way ("\r\n" to
        // "\n") would show up here.
        QCOMPARE(objects[0].size, std::uint64_t(report.size()));

        // Uploads and listings draw their ids from one sequence: the upload got 1, so the listing
        // gets 2. The wait below also asks for 2, but that is the total of recorded events, the
        // upload's included.
        QCOMPARE(upload.getUploadedFilenames(), 2);
        QVERIFY(events.waitFor(2, 60000));
        QCOMPARE(events.events.last(), QStringLiteral("listing [re_rob_SN1_20240102030405067.txt]"));

        // The secret reached the drive through the environment, and no log line.
        QVERIFY(!drive_.issuedAccessTokens().empty());
        // The token check above comes first because a log without the secret proves little unless
        // the drive was really asked to authenticate.
        for (const ThreadLog::Line& line : log.lines()) {
            QVERIFY2(!line.text.contains(account.appSecret), qPrintable(line.text));
        }
    }

    // A secret the drive refuses: the upload fails with nuvra-client's status.
    void wrongSecret()
    {
        TempWorkspace ws;
        ProbeServer probe;
        const auto& a = drive_.account();
        const DriveAccount account{fromStd(a.appKey), QStringLiteral("not-the-secret"), fromStd(a.unionId),
                                   QStringLiteral("240601000001")};
        account.write(probe.url());
        QVERIFY(tovex_test::writeAll(ws.file(QStringLiteral("report/r.txt")), "TOVEX-REPORT\r\n"));

        UploadData upload;
        // The probe must succeed here, so that the failure below comes from the refused secret and
        // not from a missing network.
        QVERIFY(upload.isNetworkAccess());
        UploadEvents events(&upload);
        const int id = upload.uploadDingDing(QStringLiteral("report/r.txt"));
        // A failed upload reports twice, first the error text and then the finish signal with
        // false, so the wait is for two events. The comparison below checks their order too.
        QVERIFY(events.waitFor(2, 60000));
        QCOMPARE(events.events, (QStringList{"error: Process execution failed with exit code: 1",
                                             QStringLiteral("upload %1 failed").arg(id)}));
    }

private:
    kovo::testing::FakeDrive drive_;
};

QTEST_MAIN(UploadDriveTest)
#include "upload_drive_test.moc"
