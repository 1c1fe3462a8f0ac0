/*
 * Checks that Settings reads and writes config/tovex.ini as agreed: defaults without a file, no
 * write for an unchanged value, hand edits seen at the next call, and access for the owner alone.
 * The keys that can be set are listed once in accessors(), and the tests named after a rule run
 * once for each of its rows. init() gives every run an empty workspace and a known umask, so no
 * run depends on a file another has left. The account keys are tested by writing the file by hand.
 */
#include <QFileInfo>
#include <QSettings>
#include <QtTest>

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <vector>

#include "settings.h"
#include "test_support.h"

using kovo::tovex::Settings;
using tovex_test::TempWorkspace;

namespace {

// One row per key: how to read and write it, its default and another value.
struct Accessor
{
    // Names the row in the test output.
    const char* name;
    // A key without a group, such as "mainwindow_size", is stored under [General].
    const char* key; // as written in the file (group/key)
    // What the getter gives when the key is absent.
    QVariant fallback;
    // Has to differ from the fallback: setting an equal value writes nothing, and the tests that
    // look for the key would fail.
    QVariant other;
    // The getters and setters have different types, QString or QSize; going through QVariant lets
    // one test body serve them all.
    std::function<QVariant()> get;
    std::function<void(const QVariant&)> set;
};

// Builds the row of a text setting. The getter and setter passed in are copied into the lambdas,
// which do the conversion between QString and QVariant.
template <typename Get, typename Set>
Accessor text(const char* name, const char* key, const char* fallback, const char* other, Get get, Set set)
{
    return {name, key, QString::fromUtf8(fallback), QString::fromUtf8(other),
            [get] { return QVariant(get()); }, [set](const QVariant& v) { set(v.toString()); }};
}

const std::vector<Accessor>& accessors()
{
    // Static, so the list is built once at the first call and the references and row names handed
    // out stay valid.
    static const std::vector<Accessor> rows = {
        text("ip address", "connection/ip_address", "192.168.1.1", "10.0.0.7", &Settings::getIpAddress,
             &Settings::setIpAddress),
        text("io master", "connection/ip_address_io_auto_test_local", "192.168.1.1", "10.0.0.8",
             &Settings::getIpAddressIoAutoTestMaster, &Settings::setIpAddressIoAutoTestMaster),
        text("io slave", "connection/ip_address_io_auto_test_target", "192.168.1.1", "10.0.0.9",
             &Settings::getIpAddressIoAutoTestSlave, &Settings::setIpAddressIoAutoTestSlave),
        text("io plc", "connection/ip_address_io_auto_test_plc", "192.168.22.88", "10.0.0.10",
             &Settings::getIpAddressIoAutoTestPlc, &Settings::setIpAddressIoAutoTestPlc),
        text("language", "system/language", "zh_CN", "de", &Settings::getLanguage, &Settings::setLanguage),
        text("test object", "system/test_object", "Robot and Controller", "Robot", &Settings::getTestObject,
             &Settings::setTestObject),
        text("themes", "system/themes", "orange", "blue", &Settings::getThemes, &Settings::setThemes),
        {"window size", "mainwindow_size", QSize(1024, 768), QSize(1280, 720),
         [] { return QVariant(Settings::getWindowSize()); },
         [](const QVariant& v) { Settings::setWindowSize(v.toSize()); }},
    };
    return rows;
}

// Relative to the workspace; TempWorkspace::file() turns it into the path to open.
const QString kIni = QStringLiteral("config/tovex.ini");

// Permission bits of the file in octal; empty when it is missing.
QString modeOf(const QString& path)
{
    struct stat st {};
    // The mask drops the file type bits: st_mode 0100600 becomes 0600, shown as "600". A missing
    // file gives an empty text, which matches no expected mode.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? QString::number(st.st_mode & 07777, 8) : QString();
}

} // namespace

class SettingsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempWorkspace> ws_;
    // The mask the process had before init(), put back in cleanup().
    mode_t umask_ = 0;

    void addAccessorRows()
    {
        // The column holds an index into accessors(), since Accessor itself is not declared as a
        // type Qt Test can store.
        QTest::addColumn<int>("row");
        for (size_t i = 0; i < accessors().size(); ++i) {
            QTest::newRow(accessors()[i].name) << static_cast<int>(i);
        }
    }

private slots:
    // Qt Test calls this before each test function and, where there are rows, before each row.
    void init()
    {
        // With this mask a file made in the ordinary way gets 0644, so the check for "600" cannot
        // pass just because the caller's umask is strict.
        umask_ = ::umask(022); // files readable by all unless made otherwise
        ws_ = std::make_unique<TempWorkspace>();
    }
    // Runs after a failed test too, so the umask does not stay changed for the next one.
    void cleanup()
    {
        ws_.reset();
        ::umask(umask_);
    }

    void defaultsWithoutFile_data() { addAccessorRows(); }
    void defaultsWithoutFile()
    {
        QFETCH(int, row);
        const Accessor& a = accessors()[row];
        QCOMPARE(a.get(), a.fallback);
        QVERIFY2(!QFile::exists(ws_->file(kIni)), "reading must not create the file");
    }

    void settingTheDefaultWritesNothing_data() { addAccessorRows(); }
    void settingTheDefaultWritesNothing()
    {
        QFETCH(int, row);
        const Accessor& a = accessors()[row];
        // The key is absent and reads as its default, so this is no change and nothing is stored.
        a.set(a.fallback);
        QVERIFY(!QFile::exists(ws_->file(kIni)));
    }

    void changedValueIsWrittenAndRead_data() { addAccessorRows(); }
    void changedValueIsWrittenAndRead()
    {
        QFETCH(int, row);
        const Accessor& a = accessors()[row];
        a.set(a.other);
        QCOMPARE(a.get(), a.other);
        // Reads the file without going through Settings, so a wrong key name shows even when
        // getter and setter agree on it.
        QSettings raw(ws_->file(kIni), QSettings::IniFormat);
        QVERIFY(raw.contains(QLatin1String(a.key)));
        a.set(a.fallback); // back to the default is a change too
        QCOMPARE(a.get(), a.fallback);
    }

    void sameValueLeavesFileUntouched_data() { addAccessorRows(); }
    void sameValueLeavesFileUntouched()
    {
        QFETCH(int, row);
        const Accessor& a = accessors()[row];
        // Puts the value into the file first; the second call below then has nothing to change.
        a.set(a.other);
        // A rewrite by the store would drop this comment line.
        const QByteArray marked = tovex_test::readAll(ws_->file(kIni)) + "; hand note\n";
        QVERIFY(tovex_test::writeAll(ws_->file(kIni), marked));
        a.set(a.other);
        QCOMPARE(tovex_test::readAll(ws_->file(kIni)), marked);
    }

    // The file holds the drive account and the robot password: after each
    // write only its owner may read it, whether tovex made it or found it
    // readable by all (an older tovex, a file made by hand), and every key
    // stays as it was.
    void fileIsReadableByItsOwnerAlone_data() { addAccessorRows(); }
    void fileIsReadableByItsOwnerAlone()
    {
        QFETCH(int, row);
        const Accessor& a = accessors()[row];
        const QString file = ws_->file(kIni);
        // Counts the open descriptors of this process through Linux's /proc. QDir::System is
        // needed to list links to pipes and sockets. The listing's own descriptor is in both
        // counts, so it cancels out.
        const auto openFiles = [] {
            return QDir(QStringLiteral("/proc/self/fd"))
                .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                .size();
        };
        const int opened = openFiles();
        a.set(a.other);
        // The file did not exist before, so its mode comes from the write itself.
        QCOMPARE(modeOf(file), QStringLiteral("600"));
        // A write must not leave a descriptor open.
        QCOMPARE(openFiles(), opened);

        const QByteArray accounts = "[drive]\napp_key=k\napp_secret=s3cret\nunion_id=u\nfolder_id=123\n"
                                    "[robot]\nuser=exam\npassword=0123456789\n";
        QVERIFY(tovex_test::writeAll(file, accounts));
        // The first write has already made the file private, and new content need not change its
        // mode, so it is opened up explicitly here.
        QVERIFY(::chmod(QFile::encodeName(file).constData(), 0644) == 0);
        // The new content lacks this row's key, so the value is a change again and a write does
        // take place.
        a.set(a.other);
        QCOMPARE(modeOf(file), QStringLiteral("600"));
        QCOMPARE(a.get(), a.other);
        QCOMPARE(Settings::getDriveAppKey(), QStringLiteral("k"));
        QCOMPARE(Settings::getDriveAppSecret(), QStringLiteral("s3cret"));
        QCOMPARE(Settings::getDriveUnionId(), QStringLiteral("u"));
        QCOMPARE(Settings::getDriveFolderId(), QStringLiteral("123"));
        QCOMPARE(Settings::getRobotUser(), QStringLiteral("exam"));
        QCOMPARE(Settings::getRobotPassword(), QStringLiteral("0123456789"));
        // Four drive keys, two robot keys and the row's own make 7: nothing is lost in the rewrite
        // and nothing added.
        QCOMPARE(QSettings(file, QSettings::IniFormat).allKeys().size(), 7);
    }

    void handEditedFileIsSeen()
    {
        // Reading once before the file exists makes sure that a value seen earlier is not kept.
        QCOMPARE(Settings::getIpAddress(), QStringLiteral("192.168.1.1"));
        QVERIFY(tovex_test::writeAll(ws_->file(kIni),
                                     "[connection]\nip_address=10.1.2.3\n[system]\nthemes=blue\n"
                                     "[General]\nmainwindow_size=@Size(800 600)\n"));
        // The window size is given in the form QSettings uses for a QSize, "@Size(800 600)".
        QCOMPARE(Settings::getIpAddress(), QStringLiteral("10.1.2.3"));
        QCOMPARE(Settings::getThemes(), QStringLiteral("blue"));
        QCOMPARE(Settings::getWindowSize(), QSize(800, 600));
        QCOMPARE(Settings::getLanguage(), QStringLiteral("zh_CN")); // absent key: default

        // A second edit while the program runs is seen by the next call.
        QVERIFY(tovex_test::writeAll(ws_->file(kIni), "[connection]\nip_address=172.16.254.200\n"));
        QCOMPARE(Settings::getIpAddress(), QStringLiteral("172.16.254.200"));
        // The second edit left out the themes, so the getter is back at the default instead of
        // keeping "blue".
        QCOMPARE(Settings::getThemes(), QStringLiteral("orange"));
    }

    void windowSizeWithOtherHeightIsWritten()
    {
        Settings::setWindowSize(QSize(1280, 720));
        // The width is the same on purpose: a comparison by width alone would take this for no
        // change and keep 720.
        Settings::setWindowSize(QSize(1280, 800));
        QCOMPARE(Settings::getWindowSize(), QSize(1280, 800));
        // The key without a group lands in the general section.
        const QByteArray raw = tovex_test::readAll(ws_->file(kIni));
        QVERIFY2(raw.contains("[General]\nmainwindow_size=@Size(1280 800)"), raw.constData());
    }

    void unreadableWindowSizeGivesDefault()
    {
        QVERIFY(tovex_test::writeAll(ws_->file(kIni), "[General]\nmainwindow_size=big\n"));
        // "big" does not convert to a size; the getter gives the default rather than an invalid
        // QSize.
        QCOMPARE(Settings::getWindowSize(), QSize(1024, 768));
    }

    void textIsStoredAsUtf8()
    {
        const QString name = QStringLiteral("机器人与控制柜");
        Settings::setTestObject(name);
        QCOMPARE(Settings::getTestObject(), name);
        // Looks at the raw bytes, because reading back through Settings would also succeed if the
        // text were stored as escape sequences.
        QVERIFY(tovex_test::readAll(ws_->file(kIni)).contains(name.toUtf8()));
    }

    // The drive account is read only: nothing of it is built in.
    void driveAccount()
    {
        QCOMPARE(Settings::getDriveAppKey(), QString());
        QCOMPARE(Settings::getDriveAppSecret(), QString());
        QCOMPARE(Settings::getDriveUnionId(), QString());
        QCOMPARE(Settings::getDriveFolderId(), QString());
        // Unlike the four account values, the probe address has a default.
        QCOMPARE(Settings::getNetworkProbeUrl(), QStringLiteral("http://example.com/"));
        // Asking for absent values must not create the file.
        QVERIFY(!QFileInfo::exists(ws_->file(kIni)));

        QVERIFY(tovex_test::writeAll(ws_->file(kIni), "[drive]\napp_key=k\napp_secret=s\nunion_id=u\n"
                                                       "folder_id=123\nnetwork_probe_url=http://probe/\n"));
        QCOMPARE(Settings::getDriveAppKey(), QStringLiteral("k"));
        QCOMPARE(Settings::getDriveAppSecret(), QStringLiteral("s"));
        QCOMPARE(Settings::getDriveUnionId(), QStringLiteral("u"));
        QCOMPARE(Settings::getDriveFolderId(), QStringLiteral("123"));
        QCOMPARE(Settings::getNetworkProbeUrl(), QStringLiteral("http://probe/"));
    }

    // So is the robot account: no user and no password until one is set.
    void robotAccount()
    {
        // Absent values come back as empty strings, with no default account behind them.
        QCOMPARE(Settings::getRobotUser(), QString());
        QCOMPARE(Settings::getRobotPassword(), QString());
        QVERIFY(!QFileInfo::exists(ws_->file(kIni)));

        QVERIFY(tovex_test::writeAll(ws_->file(kIni), "[robot]\nuser=exam\npassword=0123456789\n"));
        QCOMPARE(Settings::getRobotUser(), QStringLiteral("exam"));
        // The leading zero has to survive, so the password is handled as text and not as a number.
        QCOMPARE(Settings::getRobotPassword(), QStringLiteral("0123456789"));
    }
};

QTEST_MAIN(SettingsTest)
#include "settings_test.moc"
