#pragma once

#include <QSize>
#include <QString>

namespace kovo {
namespace tovex {

// The settings file "./config/tovex.ini", relative to the working directory.
// Every call opens the file afresh, so a change made by hand is seen at the
// next call. Getters never write; a setter writes only when the value differs
// from what the matching getter returns (an absent key reads as its default).
class Settings
{
public:
    static QString getIpAddress();
    static void setIpAddress(const QString& ip);

    static QString getIpAddressIoAutoTestMaster();
    static void setIpAddressIoAutoTestMaster(const QString& ip);

    static QString getIpAddressIoAutoTestSlave();
    static void setIpAddressIoAutoTestSlave(const QString& ip);

    static QString getIpAddressIoAutoTestPlc();
    static void setIpAddressIoAutoTestPlc(const QString& ip);

    // Language code of the interface, e.g. "zh_CN".
    static QString getLanguage();
    static void setLanguage(const QString& language);

    // "Robot and Controller", "Robot" or "Controller".
    static QString getTestObject();
    static void setTestObject(const QString& testObject);

    // "orange" selects the skin "qdarkstyle", anything else "blue_style".
    static QString getThemes();
    static void setThemes(const QString& themes);

    // The cloud-drive account of the report upload (application key and
    // secret, union id of the uploading user, id of the target folder):
    // deployment values, empty when not set.
    static QString getDriveAppKey();
    static QString getDriveAppSecret();
    static QString getDriveUnionId();
    static QString getDriveFolderId();

    // The robot account the exam and the IO auto test log in with: deployment
    // values, empty when not set. The password is a secret: never log it.
    static QString getRobotUser();
    static QString getRobotPassword();

    // Plain-HTTP address of a public web server; the upload's network check
    // sends it a HEAD request.
    static QString getNetworkProbeUrl();

    // Size of the main window; 1024 x 768 when absent or unreadable.
    static QSize getWindowSize();
    static void setWindowSize(const QSize& size);
};

} // namespace tovex
} // namespace kovo
