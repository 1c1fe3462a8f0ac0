/*
 * Builds plain-text exam reports from the test items and saves one file for each kind that the
 * stored test object calls for. save() picks the kinds, write() fixes the time and the path, and
 * text() joins header, overview and details into the bytes to be written. Values that only
 * particular items hold come through the reader callbacks; the header and the file name ask for
 * them only when the item has run. The kind decides which ids the overview counts, while the
 * header is the same for all kinds. Items are read at the moment of writing, so they must still be
 * alive then.
 */
#include "exam_report.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>
#include <QTimeZone>

#include "build_info.h"
#include "message_box.h"
#include "settings.h"
#include "test_item_interface.h"
#include "toast_form.h"
#include "utils.h"

namespace kovo {
namespace tovex {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kReportFolder = QStringLiteral("./report");
const QString kCombinedFolder = QStringLiteral("./report/robot_and_control");
constexpr int kToastMs = 2500;

// These must equal what the items return from id(). If one matches no item, the header treats its
// source as a test that has not run.
constexpr int kConnectId = 1;
constexpr int kWiredMarluId = 2;
constexpr int kControlBoxTimeId = 5;
constexpr int kSerialNumberId = 11;
constexpr int kVersionUuidId = 12;

// A short write is retried; the next attempt then fails with the cause.
bool writeWhole(QSaveFile& file, const QByteArray& bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        // Zero counts as a failure too, since a write that makes no progress would keep the loop
        // going forever.
        if (n <= 0) {
            return false;
        }
        done += n;
    }
    return true;
}

} // namespace

ExamReport::ExamReport(QList<TestItemInterface*> items, QList<int> robotIds, QList<int> controllerIds,
                       QString username, ExamReportReaders readers)
    : items_(std::move(items)),
      robotIds_(std::move(robotIds)),
      controllerIds_(std::move(controllerIds)),
      username_(std::move(username)),
      readers_(std::move(readers)),
      clock_([] { return QDateTime::currentDateTime(); })
{
}

// Replaces the source of the time used for the file name and for the header's fallback time. The
// function must be callable, as write() calls it without a check.
void ExamReport::setClock(std::function<QDateTime()> clock)
{
    clock_ = std::move(clock);
}

// The order here is the order in which save() writes the files. An unknown test object gives an
// empty list, so nothing is written.
QList<ExamReport::Kind> ExamReport::kindsFor(const QString& testObject)
{
    if (testObject == QString::fromStdString(testObjectToString(RobotAndController))) {
        return {RobotReport, ControlBoxReport, Combined};
    }
    if (testObject == QString::fromStdString(testObjectToString(Robot))) {
        return {RobotReport};
    }
    if (testObject == QString::fromStdString(testObjectToString(Controller))) {
        return {ControlBoxReport};
    }
    return {};
}

QString ExamReport::serialFrom(const QString& info, const QString& unknown)
{
    QString serial = info;
    // The serial is taken from between the first "(" and the closing ")": "AB(123)" has size 7 and
    // the bracket at 2, so mid(3, 3) gives "123". A lone ")" at the end is just cut off, and text
    // without one is used whole.
    if (info.endsWith(QLatin1Char(')'))) {
        const int open = info.indexOf(QLatin1Char('('));
        serial = open < 0 ? info.chopped(1) : info.mid(open + 1, info.size() - open - 2);
    }
    // Empty brackets, as in "AB()", also end up with the placeholder.
    return serial.isEmpty() ? unknown : Utils::safeFileNamePart(serial);
}

TestItemInterface* ExamReport::item(int id) const
{
    for (TestItemInterface* i : items_) {
        if (i && i->id() == id) {
            return i;
        }
    }
    return nullptr;
}

// Only NoTest counts as not run; an item that is still testing, or that ended in NG or a warning,
// is returned.
TestItemInterface* ExamReport::itemThatRan(int id) const
{
    TestItemInterface* i = item(id);
    return i && i->status() != TestItemInterface::NoTest ? i : nullptr;
}

QString ExamReport::read(const ItemReader& reader, TestItemInterface* item) const
{
    // Calling an empty std::function would throw, so a reader that was not set gives blank text
    // instead.
    return reader ? reader(item) : QString();
}

QList<int> ExamReport::idSet(Kind kind) const
{
    switch (kind) {
    case RobotReport:
        return robotIds_;
    case ControlBoxReport:
        return controllerIds_;
    case Combined:
        break;
    }
    // Robot ids come first, then the controller ids not yet in the list: {1, 2, 11} and {1, 5, 11}
    // give {1, 2, 11, 5}. An id in both sets must appear once, as overview() uses the list's size
    // as its total.
    QList<int> all = robotIds_;
    for (int id : controllerIds_) {
        if (!all.contains(id)) {
            all << id;
        }
    }
    return all;
}

QString ExamReport::filePath(Kind kind, const QDateTime& now) const
{
    QString robotSerial = QStringLiteral("unknown_robot");
    QString boxSerial = QStringLiteral("unknown_control");
    // Without a serial number test both placeholders stay, so the report still gets a usable name.
    if (TestItemInterface* serials = itemThatRan(kSerialNumberId)) {
        robotSerial = serialFrom(read(readers_.robotInfo, serials), robotSerial);
        boxSerial = serialFrom(read(readers_.controlBoxInfo, serials), boxSerial);
    }
    QString folder = kReportFolder;
    QString who;
    switch (kind) {
    case RobotReport:
        who = QStringLiteral("rob_") + robotSerial;
        break;
    case ControlBoxReport:
        who = QStringLiteral("box_") + boxSerial;
        break;
    case Combined:
        folder = kCombinedFolder;
        who = robotSerial + QLatin1Char('_') + boxSerial;
        break;
    }
    // A robot report for serial 123 becomes "./report/re_rob_123_" plus the time down to
    // milliseconds and ".txt". Passing all values in one arg() call keeps a "%2" inside a serial
    // from being replaced.
    return QStringLiteral("%1/re_%2_%3%4")
        .arg(folder, who, now.toString(QStringLiteral("yyyyMMddhhmmsszzz")), QStringLiteral(".txt"));
}

QString ExamReport::header(const QDateTime& now) const
{
    QString out = QStringLiteral("TOVEX-REPORT") + kCrLf;
    out += tr("Exam username: %1\r\n").arg(username_);

    QString time;
    // The control box's own time is preferred; the local time with its zone id stands in only when
    // that test has not run.
    if (TestItemInterface* clock = itemThatRan(kControlBoxTimeId)) {
        time = read(readers_.controlBoxTime, clock);
    } else {
        time = now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")) + QLatin1Char(' ') +
               QString::fromUtf8(QTimeZone::systemTimeZoneId());
    }
    out += tr("Report generation time: %1\r\n").arg(time);

    TestItemInterface* serials = itemThatRan(kSerialNumberId);
    out += tr("Robot type: %1\r\n")
               .arg(serials ? read(readers_.robotInfo, serials) : tr("Missing robot serial number"));
    out += tr("Control box type: %1\r\n")
               .arg(serials ? read(readers_.controlBoxInfo, serials) : tr("Missing control box serial number"));
    out += tr("Tovex version: %1+%2\r\n").arg(QLatin1String(kTovexVersion), QLatin1String(kTovexRevision));

    // Unlike the two serial lines above, which show a text for the missing value, the lines from
    // here on are left out when their item has not run.
    if (TestItemInterface* connect = itemThatRan(kConnectId)) {
        out += tr("KOVO version: %1\r\n").arg(read(readers_.controlSoftwareVersion, connect));
        out += tr("OEM version: %1\r\n").arg(read(readers_.oemVersion, connect));
    }
    if (TestItemInterface* pendant = itemThatRan(kWiredMarluId)) {
        out += tr("Plugins version: %1\r\n").arg(read(readers_.pluginInfo, pendant));
    }
    if (TestItemInterface* versions = itemThatRan(kVersionUuidId)) {
        out += tr("Joints model_type info: %1\r\n").arg(read(readers_.jointsModelType, versions));
        out += tr("Robot firmware version: %1\r\n").arg(read(readers_.robotFirmwareVersion, versions));
        out += tr("Control box firmware version: %1\r\n").arg(read(readers_.controlBoxFirmwareVersion, versions));
    }
    out += kCrLf;
    return out;
}

QString ExamReport::overview(Kind kind) const
{
    const QList<int> ids = idSet(kind);
    int pass = 0;
    int warning = 0;
    int ng = 0;
    int noTest = 0;
    QString lines;
    for (TestItemInterface* i : items_) {
        if (!i || !ids.contains(i->id())) {
            continue;
        }
        switch (i->status()) {
        case TestItemInterface::PassTest:
            ++pass;
            break;
        case TestItemInterface::Warning:
            ++warning;
            break;
        case TestItemInterface::NG:
            ++ng;
            break;
        case TestItemInterface::NoTest:
            ++noTest;
            break;
        // An item still testing gets a line but no count, so the four counts can add up to less
        // than the total.
        case TestItemInterface::Testing:
            break;
        }
        lines += QStringLiteral("%1. %2 %3\r\n")
                     .arg(QString::number(i->id()), i->name(), TestItemInterface::statusText(i->status()));
    }
    const auto count = [](TestItemInterface::TestStatus status, int n) {
        return TestItemInterface::statusText(status) + QLatin1Char(' ') + QString::number(n);
    };
    // The total is the number of ids in the set, not of the items found for them.
    QString out = tr("Overview of exam results") + QStringLiteral(": ") + tr("All") + QLatin1Char(' ') +
                  QString::number(ids.size()) + QStringLiteral(", ") + count(TestItemInterface::PassTest, pass) +
                  QStringLiteral(", ") + count(TestItemInterface::Warning, warning) + QStringLiteral(", ") +
                  count(TestItemInterface::NG, ng) + QStringLiteral(", ") +
                  count(TestItemInterface::NoTest, noTest) + QStringLiteral(".\r\n");
    return out + lines + kCrLf;
}

QString ExamReport::details(Kind kind) const
{
    QString out = tr("Details:\r\n");
    for (TestItemInterface* i : items_) {
        if (!i) {
            continue;
        }
        // Stays in place for the combined report, which takes each item's own details without
        // filtering by id. The single kinds may replace it below.
        QString text = i->details();
        if (kind == RobotReport) {
            if (!robotIds_.contains(i->id())) {
                continue;
            }
            // This item and the version item cover both robot and control box, so a single report
            // takes just its own half from a reader.
            if (i->id() == kSerialNumberId) {
                text = read(readers_.serialRobotDetails, i);
            } else if (i->id() == kVersionUuidId) {
                text = read(readers_.versionRobotDetails, i);
            }
        } else if (kind == ControlBoxReport) {
            if (!controllerIds_.contains(i->id())) {
                continue;
            }
            if (i->id() == kSerialNumberId) {
                text = read(readers_.serialControlBoxDetails, i);
            } else if (i->id() == kVersionUuidId) {
                text = read(readers_.versionControlBoxDetails, i);
            }
        }
        out += QStringLiteral("%1. %2\r\n").arg(QString::number(i->id()), i->name());
        out += text + kCrLf;
        out += QStringLiteral("---") + kCrLf;
    }
    return out;
}

QByteArray ExamReport::text(Kind kind, const QDateTime& now) const
{
    return (header(now) + overview(kind) + details(kind)).toUtf8();
}

ExamReport::Outcome ExamReport::write(Kind kind) const
{
    // Read once, so that the time in the file name and the one in the header cannot differ.
    const QDateTime now = clock_();
    Outcome outcome;
    outcome.path = filePath(kind, now);
    // The combined folder lies inside the report folder, so this one call creates both. It has to
    // come before open(), as QSaveFile creates no folders; if it fails, open() reports the error.
    QDir().mkpath(kCombinedFolder);

    // Written beside the target and renamed over it at the end, so that a
    // failed write never leaves a partial report that the report page lists.
    // Unbuffered, so that a failed write reports its cause at once.
    QSaveFile file(outcome.path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        outcome.error = tr("Report '%1' open failed: %2")
                            .arg(outcome.path, QCoreApplication::translate("QIODevice", file.errorString().toUtf8()));
        return outcome;
    }
    const QByteArray bytes = text(kind, now);
    // commit() is reached only after all bytes are written, and the report appears under its final
    // name only when it succeeds.
    if (!writeWhole(file, bytes) || !file.commit()) {
        outcome.error = tr("Report '%1' write failed: %2")
                            .arg(outcome.path, QCoreApplication::translate("QIODevice", file.errorString().toUtf8()));
        // Drops the temporary file, after the error text has been taken.
        file.cancelWriting();
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}

QList<ExamReport::Outcome> ExamReport::save(QWidget* parent) const
{
    QList<Outcome> outcomes;
    for (Kind kind : kindsFor(Settings::getTestObject())) {
        const Outcome outcome = write(kind);
        outcomes << outcome;
        if (!outcome.ok) {
            MessageBox::critical(parent, tr("Tips"), outcome.error, QMessageBox::Ok, QMessageBox::NoButton);
            // One failed kind does not stop the others; its outcome is already in the returned
            // list.
            continue;
        }
        // The macro only marks the texts for extraction. Its context must stay the same as in the
        // translate() call below, or the lookup finds no translation and shows the source text.
        const char* message = kind == RobotReport        ? QT_TRANSLATE_NOOP("kovo::tovex::HomeForm",
                                                                      "The tovex file has been generated")
                              : kind == ControlBoxReport ? QT_TRANSLATE_NOOP("kovo::tovex::HomeForm",
                                                                             "The controller exam file has been generated")
                                                         : QT_TRANSLATE_NOOP("kovo::tovex::HomeForm",
                                                                             "The robot and controller exam file has been generated");
        ToastForm::showToast(ToastForm::Successed,
                             QCoreApplication::translate("kovo::tovex::HomeForm", message) + QStringLiteral(": ") + QFileInfo(outcome.path).fileName(), kToastMs,
                             nullptr);
    }
    return outcomes;
}

} // namespace tovex
} // namespace kovo
