/*
 * Carries the steps that the exam items share, from clearing a result to showing it. A run goes
 * through `reset`, the controller reads and version gates, and then `conclude` or `pass`; the
 * status these set is what later brings the item to `showStatus` and `showTips`. The texts belong
 * to the item and come in by reference with their mutex, so nothing is kept here between calls.
 * Locks are held only while the texts change and are released before the item's details and status
 * are set.
 */
#include "test_item_frame.h"

#include <QBoxLayout>
#include <QCollator>
#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QTableWidget>
#include <QThread>
#include <QVariant>

#include "relmo/relmo.h"
#include "robot_info.h"
#include "skin.h"
#include "zorv_sdk/interface/robot_config.h"

namespace kovo {
namespace tovex {

namespace {

// Upper bound for one round of event handling in `waitFor`, so a steady flow of events cannot hold
// off the next poll for long.
constexpr int kEventSliceMs = 100;
constexpr int kTableRowHeight = 29;
constexpr int kTableFrameHeight = 35;

// Splits a version text into runs of digits and runs of other characters.
QStringList versionParts(const QString& text)
{
    // "0.29.5-rc.7" becomes "0", ".", "29", ".", "5", "-rc.", "7". No part is ever empty, which is
    // why the first character of a part can be read without a check.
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
    // Leading zeros carry no value, but one digit is kept so that "000" ends as "0" and not as an
    // empty text.
    while (a.size() > 1 && a.at(0) == QLatin1Char('0')) {
        a.remove(0, 1);
    }
    while (b.size() > 1 && b.at(0) == QLatin1Char('0')) {
        b.remove(0, 1);
    }
    // Without leading zeros the longer run is the larger number, as 10 against 9; at equal length
    // the order of the characters is the order of the values. Nothing is converted to an integer,
    // so nothing can overflow.
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    return a.compare(b);
}

// Logs "<item's class>::<operation>" at debug level.
void logOperation(const TestItemInterface* item, const char* operation)
{
    // The meta-object gives the class of the actual item, so a shared helper still logs under the
    // name of the item that called it.
    qDebug().noquote() << QLatin1String(item->metaObject()->className()) + QLatin1String("::") +
                              QLatin1String(operation);
}

} // namespace

void TestItemFrame::reset(TestItemInterface* item, Tips tips, const std::function<void()>& clear)
{
    {
        QMutexLocker locker(&tips.mutex);
        tips.text.clear();
        if (clear) {
            clear();
        }
    }
    // Done after the lock is released: a slot that runs directly on the status change and takes
    // the same mutex would otherwise hang.
    item->setDetails(QString());
    item->setStatus(TestItemInterface::NoTest);
}

void TestItemFrame::conclude(TestItemInterface* item, TestItemInterface::TestStatus status, QtMsgType level,
                             const QString& msg, const QString& details, Tips tips)
{
    logOperation(item, status == TestItemInterface::Warning ? "warning" : "fault");
    if (!msg.isEmpty()) {
        // Only QtWarningMsg is told apart; any other level is logged as debug.
        if (level == QtWarningMsg) {
            qWarning().noquote() << msg;
        } else {
            qDebug().noquote() << msg;
        }
        {
            QMutexLocker locker(&tips.mutex);
            tips.text = msg;
        }
        item->setDetails(details);
    }
    item->setStatus(status);
}

void TestItemFrame::pass(TestItemInterface* item)
{
    logOperation(item, "success");
    item->setStatus(TestItemInterface::PassTest);
}

void TestItemFrame::pass(TestItemInterface* item, const QString& details)
{
    logOperation(item, "success");
    item->setDetails(details);
    item->setStatus(TestItemInterface::PassTest);
}

void TestItemFrame::pass(TestItemInterface* item, const QString& text, Tips tips)
{
    logOperation(item, "success");
    {
        QMutexLocker locker(&tips.mutex);
        tips.text = text;
    }
    item->setDetails(text);
    item->setStatus(TestItemInterface::PassTest);
}

void TestItemFrame::showHeader(TestItemInterface* item, QLabel* lbl_title, QFrame* frm_status, QLabel* lbl_status)
{
    // A title longer than the room beside the badge goes on in a second
    // line instead of running under the badge. The title takes all the room
    // the badge leaves, also where its form fixed its width (a wrapped label
    // would otherwise ask for less, break lines that fit and leave the room
    // to the badge; the spacer between them only pushed the badge to the
    // right), and the badge keeps its size at the top.
    lbl_title->setWordWrap(true);
    QSizePolicy policy = lbl_title->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Preferred);
    lbl_title->setSizePolicy(policy);
    // The cast gives null when the parent's layout is not a box layout; the title then still
    // wraps, but spacers and badge are left as they are.
    if (auto* row = qobject_cast<QBoxLayout*>(lbl_title->parentWidget()->layout())) {
        for (int i = 0; i < row->count(); ++i) {
            if (QSpacerItem* spacer = row->itemAt(i)->spacerItem()) {
                spacer->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
            }
        }
        // A stretch above the default of 0 hands the title the width that the collapsed spacers
        // gave up.
        row->setStretchFactor(lbl_title, 1);
        row->setAlignment(frm_status, Qt::AlignTop);
    }
    lbl_title->setText(QString::number(item->id()) + QStringLiteral(". ") + item->name());
    showStatus(frm_status, lbl_status, item->status());
}

int TestItemFrame::tableHeight(const QTableWidget* table)
{
    // Three rows give 3 * 29 + 35 = 122.
    return table->rowCount() * kTableRowHeight + kTableFrameHeight;
}

QLabel* TestItemFrame::setUpTable(QTableWidget* table, const QString& corner_text, const QString& corner_name)
{
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The table is the label's parent and deletes it, so callers may keep the pointer but must not
    // free it. The label gets no size here; `fitCorner` does that once the headers have theirs.
    auto* corner = new QLabel(corner_text, table);
    corner->setObjectName(corner_name);
    corner->setAlignment(Qt::AlignCenter);
    corner->move(1, 1);
    return corner;
}

void TestItemFrame::centreCells(QTableWidget* table)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            auto* cell = new QTableWidgetItem;
            cell->setTextAlignment(Qt::AlignCenter);
            // The table takes ownership of the new item and deletes one that was already in the
            // cell, so pointers to earlier items are no longer valid after this.
            table->setItem(row, column, cell);
        }
    }
}

void TestItemFrame::clearCells(QTableWidget* table)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            // A cell that was never given an item returns null and is skipped. Items are emptied,
            // not removed, which keeps their centred alignment.
            if (QTableWidgetItem* cell = table->item(row, column)) {
                cell->setText(QString());
            }
        }
    }
}

void TestItemFrame::fitCorner(QLabel* corner, const QTableWidget* table)
{
    // Takes the header sizes as they are at this moment, so it has to be called again when the
    // headers change.
    corner->setFixedSize(table->verticalHeader()->width(), table->horizontalHeader()->height());
}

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
    // An empty value would take the badge out of the known styles; skipping it keeps the last one,
    // while the label text has already changed.
    if (!value.isEmpty()) {
        Skin::setPropertyPlus("test_status", value, frm_status, true);
    }
}

void TestItemFrame::showTips(QWidget* frm_tips, QLabel* lbl_tips, const QString& tips)
{
    lbl_tips->setText(tips);
    frm_tips->setVisible(!tips.isEmpty());
}

// Walks both versions part by part and lets the first difference decide. For 0.29.5-rc.10 against
// 0.29.5-rc.7 the first six parts are equal, then 10 against 7 gives 1.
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
        // A collator may call two different texts equal. The plain comparison then decides, so
        // that 0 is left for texts that are the same.
        if (order == 0 && !numbers) {
            order = a.at(i).compare(b.at(i));
        }
        if (order != 0) {
            return order < 0 ? -1 : 1;
        }
    }
    // All shared parts are equal, so the version with parts left over is the newer one: 0.31.0 has
    // five parts and 0.31.0-alpha.129 has seven, which gives -1.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool TestItemFrame::isBelow(const QString& version, const QString& minimum)
{
    // An unknown, empty version is not reported as too old, so a gate built on this lets it
    // through.
    return !version.isEmpty() && compareVersions(version, minimum) < 0;
}

bool TestItemFrame::isInRange(const QString& version, const QString& from, const QString& below)
{
    return !version.isEmpty() && compareVersions(version, from) >= 0 && compareVersions(version, below) < 0;
}

QString TestItemFrame::packedVersionText(int packed)
{
    // 1002003 gives 1, then 1002 % 1000 = 2, then 3, so "v1.2.3".
    return QStringLiteral("v%1.%2.%3").arg(packed / 1000000 % 1000).arg(packed / 1000 % 1000).arg(packed % 1000);
}

RobotInfo* TestItemFrame::robotInfo(const std::shared_ptr<zorv_sdk::Relmo>& relmo)
{
    if (!relmo) {
        return nullptr;
    }
    // The property holds a plain address as a number. A property that was never set converts to 0
    // and so gives nullptr. Nothing here keeps the object alive, so the pointer is good only as
    // long as its owner keeps it.
    const quint64 address = relmo->property("robot_info").toULongLong();
    return address != 0 ? reinterpret_cast<RobotInfo*>(quintptr(address)) : nullptr;
}

QString TestItemFrame::customParameter(const std::shared_ptr<zorv_sdk::Relmo>& relmo, const char* key)
{
    // `relmo` is used without a null check, unlike in `robotInfo`; the caller must pass a valid
    // one.
    return QString::fromStdString(relmo->getRobotConfig()->getHardwareCustomParameters(key));
}

bool TestItemFrame::waitFor(int timeout_ms, const std::function<bool()>& done, int pause_ms)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so one that already holds returns true even with a
    // timeout of 0.
    while (!done()) {
        if (timer.elapsed() >= timeout_ms || stopRequested()) {
            // One last look, since the condition may have come true after the previous poll.
            return done();
        }
        // Runs slots and queued calls of this thread in the middle of the caller's `test`, so a
        // condition can depend on state they set, and they must cope with a run in progress. The
        // time limit is checked between polls only, so a wait can overrun it by one slice and one
        // pause.
        QCoreApplication::processEvents(QEventLoop::AllEvents, kEventSliceMs);
        // A negative pause cast to unsigned would become an enormous sleep, so it is raised to 0
        // first.
        QThread::msleep(static_cast<unsigned long>(std::max(pause_ms, 0)));
    }
    return true;
}

bool TestItemFrame::stopRequested()
{
    // The request only sets a flag on the thread. A run stops at the points where this is asked,
    // such as the loop in `waitFor`.
    QThread* thread = QThread::currentThread();
    return thread != nullptr && thread->isInterruptionRequested();
}

} // namespace tovex
} // namespace kovo
