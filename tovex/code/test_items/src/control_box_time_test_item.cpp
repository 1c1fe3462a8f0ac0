/*
 * Compares the clock and time zone the controller reports with the workstation's and concludes the
 * item as passed or NG. `test` clears the old texts, reads and splits the box's date text, stores
 * both readings under `mutex_` and only then judges them, so that the text of a verdict can quote
 * them. Status changes reach the form through a queued signal, whose slot repaints it from the
 * stored texts. Methods that lock `mutex_` themselves must not be called with it held, since this
 * QMutex is not recursive.
 */
#include "control_box_time_test_item.h"

#include <QDebug>
#include <QMutexLocker>
#include <QTimeZone>

#include <cstdlib>

#include "relmo/relmo.h"
#include "test_item_frame.h"
#include "ui_control_box_time_test_item.h"
#include "zorv_sdk/common/zorv_exception.h"

namespace kovo {
namespace tovex {

using common_interface::ZorvException;

namespace {

// Used both to parse the box's text and to write the two times. The milliseconds are part of the
// match: "10:20:30" without ".123" does not parse and ends in NG.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz");
// A difference fails once its whole seconds reach this number: 2000 ms gives 2 and fails, in
// either direction.
constexpr qint64 kLimitSeconds = 2;

} // namespace

ControlBoxTimeTestItem::ControlBoxTimeTestItem(int id, QWidget* parent)
    : TestItemInterface(id, parent), ui(new Ui::ControlBoxTimeTestItem)
{
    ui->setupUi(this);
    setName(tr("Control box time is accurate"));
    setTitle(tr("Controlbox time"));
    init();
}

ControlBoxTimeTestItem::~ControlBoxTimeTestItem()
{
    delete ui;
}

// Time and zone are joined under one lock, so they belong to the same run. After `reset` both are
// empty and the result is a single blank.
QString ControlBoxTimeTestItem::getLocalTime() const
{
    QMutexLocker locker(&mutex_);
    return local_time_ + QLatin1Char(' ') + local_zone_;
}

void ControlBoxTimeTestItem::setClock(std::function<QDateTime()> clock)
{
    QMutexLocker locker(&mutex_);
    clock_ = std::move(clock);
}

void ControlBoxTimeTestItem::init()
{
    // Queued, so the slot touches the widgets from the form's own event loop, whichever thread set
    // the status.
    connect(this, &TestItemInterface::sigStatusChanged, this, &ControlBoxTimeTestItem::onStatusChanged,
            Qt::QueuedConnection);
    reset();
    updateUi();
    TestItemFrame::showHeader(this, ui->lbl_title, ui->frm_status, ui->lbl_status);
}

void ControlBoxTimeTestItem::reset()
{
    TestItemFrame::reset(this, {mutex_, tips_}, [this] {
        control_box_time_.clear();
        control_box_zone_.clear();
        local_time_.clear();
        local_zone_.clear();
    });
}

void ControlBoxTimeTestItem::updateUi()
{
    QMutexLocker locker(&mutex_);
    TestItemFrame::showTips(ui->frm_tips, ui->lbl_tips, tips_);
    ui->lbl_control_box_time->setText(control_box_time_);
    ui->lbl_control_box_time_zone->setText(control_box_zone_);
    ui->frm_control_box_time->setVisible(!control_box_time_.isEmpty());
    ui->lbl_local_time->setText(local_time_);
    ui->lbl_local_time_zone->setText(local_zone_);
    ui->frm_local_time->setVisible(!local_time_.isEmpty());
    // The common frame shows only with both times. An unparsable box time is stored as empty text,
    // which hides it.
    ui->frm_info->setVisible(!control_box_time_.isEmpty() && !local_time_.isEmpty());
}

void ControlBoxTimeTestItem::onStatusChanged(TestStatus old_status, TestStatus new_status)
{
    Q_UNUSED(old_status)
    qDebug() << Q_FUNC_INFO;
    TestItemFrame::showStatus(ui->frm_status, ui->lbl_status, new_status);
    updateUi();
}

void ControlBoxTimeTestItem::fault(const QString& msg)
{
    // `infoText` has locked and released the mutex by the time `conclude` receives it.
    TestItemFrame::conclude(this, NG, QtDebugMsg, msg, tr("Tips: ") + msg + QStringLiteral("\r\n") + infoText(),
                            {mutex_, tips_});
}

void ControlBoxTimeTestItem::success()
{
    TestItemFrame::pass(this, infoText());
}

QString ControlBoxTimeTestItem::infoText() const
{
    // The two-argument `arg` fills both places in one pass, so a "%2" inside the box's text would
    // not be replaced.
    QMutexLocker locker(&mutex_);
    return tr("Control box time: %1, Local time: %2")
        .arg(control_box_time_ + QLatin1Char(' ') + control_box_zone_, local_time_ + QLatin1Char(' ') + local_zone_);
}

void ControlBoxTimeTestItem::clearResults()
{
    reset();
}

TestItemInterface::TestStatus ControlBoxTimeTestItem::test(std::shared_ptr<zorv_sdk::Relmo> relmo)
{
    qDebug() << "Start test:" << id() << name();
    // Clearing comes before the status change, so the repaint that change queues does not find the
    // previous run's times.
    reset();
    setStatus(Testing);
    try {
        if (!relmo->hasLogined()) {
            fault(tr("Robot login failed."));
            return status();
        }
        const QString date = TestItemFrame::customParameter(relmo, "date");
        qDebug().noquote() << "get_control_box_time:" << date;

        // "<date> <time> <zone>": the zone follows the last blank.
        const int blank = date.lastIndexOf(QLatin1Char(' '));
        // "<date> 10:20:30.123 UTC" gives "<date> 10:20:30.123" and "UTC". Without a blank both
        // parts are the whole text.
        const QString timeText = blank < 0 ? date : date.left(blank);
        const QString zone = blank < 0 ? date : date.mid(blank + 1);
        const QDateTime boxTime = QDateTime::fromString(timeText, kTimeFormat);

        std::function<QDateTime()> clock;
        {
            QMutexLocker locker(&mutex_);
            // Copied under the lock but called outside it, so a clock that takes its time, or
            // calls `getLocalTime`, cannot block on the mutex.
            clock = clock_;
        }
        // Read after the box's answer has arrived, so the time that answer took counts towards the
        // difference.
        const QDateTime localTime = clock ? clock() : QDateTime::currentDateTime();
        const QString localZone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
        {
            QMutexLocker locker(&mutex_);
            control_box_zone_ = zone;
            local_zone_ = localZone;
            control_box_time_ = boxTime.isValid() ? boxTime.toString(kTimeFormat) : QString();
            local_time_ = localTime.toString(kTimeFormat);
        }

        if (!boxTime.isValid()) {
            fault(tr("Control box time is invalid."));
            return status();
        }
        // Whole seconds, cut toward zero: 1.999 s apart is within the limit.
        if (std::llabs(boxTime.msecsTo(localTime) / 1000) >= kLimitSeconds) {
            fault(tr("The time difference between the control box and the local time is greater than 2 seconds."));
            return status();
        }
        if (zone == QLatin1String("CST")) {
            // One abbreviation for several zones: it cannot be compared.
            qInfo().noquote() << tr("Time zone CST is not unique.");
        } else if (zone != localZone) {
            // Reached only when the clocks agree. The names are compared as exact text.
            fault(tr("The time zone of the control box is different from the local time zone."));
            return status();
        }
        success();
    } catch (const ZorvException& e) {
        fault(QString::fromUtf8(e.what()));
    }
    return status();
}

} // namespace tovex
} // namespace kovo
