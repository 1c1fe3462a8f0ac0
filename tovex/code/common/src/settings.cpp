#include "settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>

namespace kovo {
namespace tovex {

namespace {

const QString kFile = QStringLiteral("./config/tovex.ini");

struct TextKey
{
    const char* key;
    const char* fallback;
};

constexpr TextKey kIpAddress{"connection/ip_address", "192.168.1.1"};
constexpr TextKey kIpMaster{"connection/ip_address_io_auto_test_local", "192.168.1.1"};
constexpr TextKey kIpSlave{"connection/ip_address_io_auto_test_target", "192.168.1.1"};
constexpr TextKey kIpPlc{"connection/ip_address_io_auto_test_plc", "192.168.22.88"};
constexpr TextKey kLanguage{"system/language", "zh_CN"};
// Name of test object 0 in the exam engine's table.
constexpr TextKey kTestObject{"system/test_object", "Robot and Controller"};
constexpr TextKey kThemes{"system/themes", "orange"};
// The drive account is a deployment's own; nothing of it is built in.
constexpr TextKey kDriveAppKey{"drive/app_key", ""};
constexpr TextKey kDriveAppSecret{"drive/app_secret", ""};
constexpr TextKey kDriveUnionId{"drive/union_id", ""};
constexpr TextKey kDriveFolderId{"drive/folder_id", ""};
// The robot account is a deployment's own too.
constexpr TextKey kRobotUser{"robot/user", ""};
constexpr TextKey kRobotPassword{"robot/password", ""};
constexpr TextKey kNetworkProbeUrl{"drive/network_probe_url", "http://example.com/"};

constexpr char kWindowSizeKey[] = "mainwindow_size";
const QSize kDefaultWindowSize(1024, 768);

// One store per operation: it is released (and a change written back) when
// the operation ends.
class Store
{
public:
    Store() : settings_(kFile, QSettings::IniFormat) { settings_.setIniCodec("UTF-8"); }
    QSettings* operator->() { return &settings_; }

private:
    QSettings settings_;
};

// The file holds the drive account and the robot password: only its owner
// may read it. Set before each write, since the store writes the new file
// with the mode of the one it replaces, and makes a first one readable by all.
void keepPrivate()
{
    if (QFileInfo::exists(kFile)) {
        QFile::setPermissions(kFile, QFile::ReadOwner | QFile::WriteOwner);
        return;
    }
    QDir().mkpath(QFileInfo(kFile).absolutePath());
    const int fd = ::open(QFile::encodeName(kFile).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
    }
}

void writeValue(const char* key, const QVariant& value)
{
    keepPrivate();
    Store()->setValue(QLatin1String(key), value);
}

QString readText(const TextKey& k)
{
    return Store()->value(QLatin1String(k.key), QString::fromUtf8(k.fallback)).toString();
}

void writeText(const TextKey& k, const QString& value)
{
    if (readText(k) == value) {
        return;
    }
    writeValue(k.key, value);
}

} // namespace

QString Settings::getIpAddress() { return readText(kIpAddress); }
void Settings::setIpAddress(const QString& ip) { writeText(kIpAddress, ip); }

QString Settings::getIpAddressIoAutoTestMaster() { return readText(kIpMaster); }
void Settings::setIpAddressIoAutoTestMaster(const QString& ip) { writeText(kIpMaster, ip); }

QString Settings::getIpAddressIoAutoTestSlave() { return readText(kIpSlave); }
void Settings::setIpAddressIoAutoTestSlave(const QString& ip) { writeText(kIpSlave, ip); }

QString Settings::getIpAddressIoAutoTestPlc() { return readText(kIpPlc); }
void Settings::setIpAddressIoAutoTestPlc(const QString& ip) { writeText(kIpPlc, ip); }

QString Settings::getLanguage() { return readText(kLanguage); }
void Settings::setLanguage(const QString& language) { writeText(kLanguage, language); }

QString Settings::getTestObject() { return readText(kTestObject); }
void Settings::setTestObject(const QString& testObject) { writeText(kTestObject, testObject); }

QString Settings::getThemes() { return readText(kThemes); }
void Settings::setThemes(const QString& themes) { writeText(kThemes, themes); }

QString Settings::getDriveAppKey() { return readText(kDriveAppKey); }
QString Settings::getDriveAppSecret() { return readText(kDriveAppSecret); }
QString Settings::getDriveUnionId() { return readText(kDriveUnionId); }
QString Settings::getDriveFolderId() { return readText(kDriveFolderId); }
QString Settings::getRobotUser() { return readText(kRobotUser); }
QString Settings::getRobotPassword() { return readText(kRobotPassword); }
QString Settings::getNetworkProbeUrl() { return readText(kNetworkProbeUrl); }

QSize Settings::getWindowSize()
{
    const QSize size = Store()->value(QLatin1String(kWindowSizeKey), kDefaultWindowSize).toSize();
    // A hand-edited value that is no size must not shrink the window to nothing.
    return size.isValid() ? size : kDefaultWindowSize;
}

void Settings::setWindowSize(const QSize& size)
{
    if (getWindowSize() == size) {
        return;
    }
    writeValue(kWindowSizeKey, size);
}

} // namespace tovex
} // namespace kovo
