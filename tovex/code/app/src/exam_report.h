#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace kovo {
namespace tovex {

class TestItemInterface;

// Reads a value that only one kind of item knows (its getter), given that
// item. Called only when the item exists and has run (status not NoTest); an
// empty reader gives an empty text.
using ItemReader = std::function<QString(TestItemInterface* item)>;

// The item getters the report needs, by the item that holds them.
struct ExamReportReaders
{
    ItemReader controlSoftwareVersion;    // item 1
    ItemReader oemVersion;                // item 1
    ItemReader pluginInfo;                // item 2
    ItemReader controlBoxTime;            // item 5: time and zone, one blank between
    ItemReader robotInfo;                 // item 11: type(serial)
    ItemReader controlBoxInfo;            // item 11: type(serial)
    ItemReader serialRobotDetails;        // item 11
    ItemReader serialControlBoxDetails;   // item 11
    ItemReader jointsModelType;           // item 12
    ItemReader robotFirmwareVersion;      // item 12
    ItemReader controlBoxFirmwareVersion; // item 12
    ItemReader versionRobotDetails;       // item 12
    ItemReader versionControlBoxDetails;  // item 12
};

// The plain-text exam reports the home page saves: UTF-8 without a byte-order
// mark, CR LF line ends, first line "TOVEX-REPORT". Robot and control-box
// reports go to "./report", the combined one to "./report/robot_and_control"
// (relative to the working directory). Texts are translated in the home
// page's context. Runs on the GUI thread while no exam is in progress.
class ExamReport
{
    // The texts belong to the home page, which saves the reports.
    Q_DECLARE_TR_FUNCTIONS(kovo::tovex::HomeForm)

public:
    // Numbered like TestObject.
    enum Kind
    {
        Combined = 0,
        RobotReport = 1,
        ControlBoxReport = 2,
    };

    struct Outcome
    {
        bool ok = false;
        QString path;  // as built, e.g. "./report/re_rob_X_20240101120000000.txt"
        QString error; // the text shown when !ok
    };

    // `items` in id order; the id lists of the test objects Robot and Controller.
    ExamReport(QList<TestItemInterface*> items, QList<int> robotIds, QList<int> controllerIds, QString username,
               ExamReportReaders readers);

    // The clock for file names and the local-time header line (tests fix it).
    void setClock(std::function<QDateTime()> clock);

    // The report kinds due for a test-object text, in the order they are
    // written; an unknown text gives none.
    static QList<Kind> kindsFor(const QString& testObject);

    // Writes one report. The file appears whole or not at all: a failed open
    // or write (no permission, full disk) leaves no file and gives !ok with
    // the text to show.
    Outcome write(Kind kind) const;

    // Writes the reports due for the test object in the settings and shows
    // each outcome: a toast naming the file, or a critical message box over
    // `parent`. A failed report does not stop the others.
    QList<Outcome> save(QWidget* parent) const;

    // The serial in an item's "type(serial)" text, restricted to characters
    // that are safe in a file name (letters, digits, "-", "_", "."; others
    // become "_"); `unknown` when there is none.
    static QString serialFrom(const QString& info, const QString& unknown);

    // The whole text of a report, as written.
    QByteArray text(Kind kind, const QDateTime& now) const;

private:
    TestItemInterface* item(int id) const;
    // The item exists and has run.
    TestItemInterface* itemThatRan(int id) const;
    QString read(const ItemReader& reader, TestItemInterface* item) const;
    QList<int> idSet(Kind kind) const;
    QString filePath(Kind kind, const QDateTime& now) const;
    QString header(const QDateTime& now) const;
    QString overview(Kind kind) const;
    QString details(Kind kind) const;

    QList<TestItemInterface*> items_;
    QList<int> robotIds_;
    QList<int> controllerIds_;
    QString username_;
    ExamReportReaders readers_;
    std::function<QDateTime()> clock_;
};

} // namespace tovex
} // namespace kovo
