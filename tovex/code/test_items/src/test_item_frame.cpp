#include "test_item_frame.h"

#include <QCollator>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QThread>
#include <QVariant>

#include "relmo/relmo.h"
#include "robot_info.h"
#include "skin.h"
#include "zorv_sdk/interface/robot_config.h"

namespace kovo {
namespace tovex {

namespace {

constexpr int kEventSliceMs = 100;

// Splits a version text into runs of digits and runs of other characters.
QStringList versionParts(const QString& text)
{
    QStringList parts;
    for (const QChar c : text) {
        const bool digit = c.isDigit();
        if (parts.isEmpty() || parts.last().at(0).isDigit() != digit) {
            parts.append(QString(c));
        } else {
            parts.last().append(c);
        }
    }
    return parts;
}

// Two runs of digits by value, without limit on their length.
int compareNumbers(QString a, QString b)
{
    while (a.size() > 1 && a.at(0) == QLatin1Char('0')) {
        a.remove(0, 1);
    }
    while (b.size() > 1 && b.at(0) == QLatin1Char('0')) {
        b.remove(0, 1);
    }
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    return a.compare(b);
}

} // namespace

QString TestItemFrame::badgeValue(TestItemInterface::TestStatus status)
{
    switch (status) {
    case TestItemInterface::NoTest:
        return QStringLiteral("no_test");
    case TestItemInterface::Testing:
        return QStringLiteral("testing");
    case TestItemInterface::PassTest:
        return QStringLiteral("pass_test");
    case TestItemInterface::Warning:
        return QStringLiteral("warning");
    case TestItemInterface::NG:
        return QStringLiteral("NG");
    }
    return QString();
}

void TestItemFrame::showStatus(QFrame* frm_status, QLabel* lbl_status, TestItemInterface::TestStatus status)
{
    lbl_status->setText(TestItemInterface::statusText(status));
    const QString value = badgeValue(status);
    if (!value.isEmpty()) {
        Skin::setPropertyPlus("test_status", value, frm_status, true);
    }
}

void TestItemFrame::showTips(QWidget* frm_tips, QLabel* lbl_tips, const QString& tips)
{
    lbl_tips->setText(tips);
    frm_tips->setVisible(!tips.isEmpty());
}

int TestItemFrame::compareVersions(const QString& version, const QString& other)
{
    // The platform's collator cannot be relied on for numeric order, so
    // only the text between the numbers goes through it.
    QCollator collator{QLocale()};
    const QStringList a = versionParts(version);
    const QStringList b = versionParts(other);
    for (int i = 0; i < a.size() && i < b.size(); ++i) {
        const bool numbers = a.at(i).at(0).isDigit() && b.at(i).at(0).isDigit();
        int order = numbers ? compareNumbers(a.at(i), b.at(i)) : collator.compare(a.at(i), b.at(i));
        if (order == 0 && !numbers) {
            order = a.at(i).compare(b.at(i));
        }
        if (order != 0) {
            return order < 0 ? -1 : 1;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool TestItemFrame::isBelow(const QString& version, const QString& minimum)
{
    return !version.isEmpty() && compareVersions(version, minimum) < 0;
}

bool TestItemFrame::isInRange(const QString& version, const QString& from, const QString& below)
{
    return !version.isEmpty() && compareVersions(version, from) >= 0 && compareVersions(version, below) < 0;
}

QString TestItemFrame::packedVersionText(int packed)
{
    return QStringLiteral("v%1.%2.%3").arg(packed / 1000000 % 1000).arg(packed / 1000 % 1000).arg(packed % 1000);
}

RobotInfo* TestItemFrame::robotInfo(const std::shared_ptr<zorv_sdk::Relmo>& relmo)
{
    if (!relmo) {
        return nullptr;
    }
    const quint64 address = relmo->property("robot_info").toULongLong();
    return address != 0 ? reinterpret_cast<RobotInfo*>(quintptr(address)) : nullptr;
}

QString TestItemFrame::customParameter(const std::shared_ptr<zorv_sdk::Relmo>& relmo, const char* key)
{
    return QString::fromStdString(relmo->getRobotConfig()->getHardwareCustomParameters(key));
}

bool TestItemFrame::waitFor(int timeout_ms, const std::function<bool()>& done, int pause_ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() >= timeout_ms || stopRequested()) {
            return done();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, kEventSliceMs);
        QThread::msleep(static_cast<unsigned long>(std::max(pause_ms, 0)));
    }
    return true;
}

bool TestItemFrame::stopRequested()
{
    QThread* thread = QThread::currentThread();
    return thread != nullptr && thread->isInterruptionRequested();
}

} // namespace tovex
} // namespace kovo
