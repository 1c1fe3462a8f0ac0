/*
 * Checks collision detection against what the control box's protocol calls for: a new protocol box
 * must have it enabled with a valid threshold, an old one must have it disabled. `test` reads the
 * parameters and stores protocol and threshold before it concludes, since `fault` and `success`
 * build their texts from the stored values. The form shows the threshold shortened to fit its
 * label and fits it again on each resize. That resize can happen in the middle of an update, so
 * the mutex is released before widgets are changed.
 */
#include "enable_collision_detection_test_item.h"

#include <QDebug>
#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMutexLocker>

#include "relmo/realtime_robot_state.h"
#include "relmo/relmo.h"
#include "test_item_frame.h"
#include "ui_enable_collision_detection_test_item.h"
#include "utils.h"
#include "zorv_sdk/common/zorv_exception.h"

namespace kovo {
namespace tovex {

using common_interface::ZorvException;

namespace {

// Height limit, in lines, handed to the eliding of the threshold text.
constexpr int kThresholdLines = 10;

} // namespace

EnableCollisionDetectionTestItem::EnableCollisionDetectionTestItem(int id, QWidget* parent)
    : TestItemInterface(id, parent), ui(new Ui::EnableCollisionDetectionTestItem)
{
    ui->setupUi(this);
    setName(tr("Enable collision detection, write threshold to base and compliant with specifications"));
    setTitle(tr("Collision detection"));
    init();
}

EnableCollisionDetectionTestItem::~EnableCollisionDetectionTestItem()
{
    delete ui;
}

void EnableCollisionDetectionTestItem::init()
{
    connect(this, &TestItemInterface::sigStatusChanged, this, &EnableCollisionDetectionTestItem::onStatusChanged,
            Qt::QueuedConnection);
    reset();
    updateUi();
    TestItemFrame::showHeader(this, ui->lbl_title, ui->frm_status, ui->lbl_status);
    // Lets `eventFilter` see the label's resize events, without which the shortened text would
    // stay fitted to the old width.
    ui->lbl_collision_threshold->installEventFilter(this);
}

void EnableCollisionDetectionTestItem::reset()
{
    TestItemFrame::reset(this, {mutex_, tips_}, [this] { collision_threshold_.clear(); });
}

// Starts from the stored full text and not from the label's, so a label that grows gets back what
// was cut. The lock ends before `setText`, which may itself cause a resize and another call.
void EnableCollisionDetectionTestItem::fitThreshold()
{
    QString threshold;
    {
        QMutexLocker locker(&mutex_);
        threshold = collision_threshold_;
    }
    ui->lbl_collision_threshold->setText(
        Utils::getElidedText(ui->lbl_collision_threshold, kThresholdLines, threshold));
}

void EnableCollisionDetectionTestItem::updateUi()
{
    // Copies first: showing a row resizes the threshold label, whose
    // re-fit takes the lock again.
    QString tips;
    bool threshold = false;
    {
        QMutexLocker locker(&mutex_);
        tips = tips_;
        threshold = !collision_threshold_.isEmpty();
    }
    // The text is fitted before its row is shown or hidden; if showing the row resizes the label,
    // the filter fits it again.
    fitThreshold();
    ui->wd_collision_threshold->setVisible(threshold);
    TestItemFrame::showTips(ui->frm_tips, ui->lbl_tips, tips);
}

bool EnableCollisionDetectionTestItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->lbl_collision_threshold && event->type() == QEvent::Resize) {
        fitThreshold();
    }
    // The resize is only observed: it goes on to the base class like the other events.
    return TestItemInterface::eventFilter(watched, event);
}

void EnableCollisionDetectionTestItem::onStatusChanged(TestStatus old_status, TestStatus new_status)
{
    Q_UNUSED(old_status)
    TestItemFrame::showStatus(ui->frm_status, ui->lbl_status, new_status);
    updateUi();
}

// Takes the lock itself, which is why `fault` and `success` copy the protocol flag in a block of
// its own and call this afterwards.
QString EnableCollisionDetectionTestItem::thresholdLine() const
{
    QMutexLocker locker(&mutex_);
    return tr("Collision threshold: %1.").arg(collision_threshold_);
}

void EnableCollisionDetectionTestItem::fault(const QString& msg)
{
    bool new_protocol = false;
    {
        QMutexLocker locker(&mutex_);
        new_protocol = new_protocol_;
    }
    QString details = tr("Tips:") + QLatin1Char(' ') + msg;
    // The threshold is quoted for new protocol boxes only, as it plays no part in the verdict on
    // old ones.
    if (new_protocol) {
        details += QStringLiteral("\r\n") + thresholdLine();
    }
    TestItemFrame::conclude(this, NG, QtDebugMsg, msg, details, {mutex_, tips_});
}

void EnableCollisionDetectionTestItem::warning(const QString& msg)
{
    TestItemFrame::conclude(this, Warning, QtDebugMsg, msg, tr("Tips:") + QLatin1Char(' ') + msg,
                            {mutex_, tips_});
}

void EnableCollisionDetectionTestItem::success()
{
    bool new_protocol = false;
    {
        QMutexLocker locker(&mutex_);
        new_protocol = new_protocol_;
    }
    const QString text = new_protocol ? tr("The new protocol control box has collision detection enabled.") +
                                            QStringLiteral("\r\n") + thresholdLine()
                                      : tr("The old protocol control box has not enabled collision detection.");
    TestItemFrame::pass(this, text, {mutex_, tips_});
}

// Accepts a JSON array of exactly three positive numbers per joint, so 18 for 6 joints. An empty
// text fails as a parse error, and the reason for a refusal goes to the log only.
bool EnableCollisionDetectionTestItem::validateCollisionThreshold(const QString& json, int dof)
{
    qDebug().noquote() << "kovo::tovex::EnableCollisionDetectionTestItem::validateCollisionThreshold" << json;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        qDebug().noquote() << "JSON parse error:" << error.errorString();
        return false;
    }
    if (!document.isArray()) {
        qDebug() << "JSON is not array.";
        return false;
    }
    QVector<double> values;
    for (const QJsonValue& value : document.array()) {
        // Whole numbers such as 5 pass this test as well; a number in quotes does not and rejects
        // the entire array.
        if (!value.isDouble()) {
            qDebug() << "Non-double value found in the array.";
            return false;
        }
        values.append(value.toDouble());
    }
    if (values.size() != dof * 3) {
        qDebug() << "Array length does not match dof * 3. Expected:" << dof * 3 << ", Actual:" << values.size();
        return false;
    }
    for (const double value : values) {
        // Zero is refused like a negative value, so one unset entry makes the threshold invalid.
        if (!(value > 0)) {
            qDebug() << "Invalid value found:" << value;
            return false;
        }
    }
    qDebug() << "Collision threshold is valid.";
    return true;
}

void EnableCollisionDetectionTestItem::clearResults()
{
    reset();
}

TestItemInterface::TestStatus EnableCollisionDetectionTestItem::test(std::shared_ptr<zorv_sdk::Relmo> relmo)
{
    qDebug() << "Start test:" << id() << name();
    reset();
    setStatus(Testing);
    try {
        if (!relmo->hasLogined()) {
            fault(tr("Robot login failed."));
            return status();
        }
        const QString enabled = TestItemFrame::customParameter(relmo, "collision_detect_enable");
        // An empty answer is taken as a version without this parameter: a warning, given before
        // the others are requested.
        if (enabled.isEmpty()) {
            warning(tr("The KOVO version does not support this test item. The minimum supported versions are "
                       "0.31.0-alpha.115 and 0.29.2-beta.19."));
            return status();
        }
        const QString interface = TestItemFrame::customParameter(relmo, "hardware_interface_version");
        const QString threshold = TestItemFrame::customParameter(relmo, "base_func.collision_threshold");
        // Exactly this text means the new protocol; another or an empty one is handled as the old.
        const bool new_protocol = interface == QLatin1String("ROBOT_DRIVER");
        {
            QMutexLocker locker(&mutex_);
            collision_threshold_ = threshold;
            new_protocol_ = new_protocol;
        }

        if (new_protocol) {
            QString message;
            bool failed = false;
            // Anything but the exact text "true" counts as not enabled.
            if (enabled != QLatin1String("true")) {
                message = tr("The new protocol control box has not enabled collision detection.");
                failed = true;
            }
            const int dof = relmo->getRealTimeState()->getDof();
            // Checked even when detection is off, so that one run can report both problems, each
            // on its own line.
            const bool valid = validateCollisionThreshold(threshold, dof);
            if (!valid) {
                if (!message.isEmpty()) {
                    message += QStringLiteral("\r\n");
                }
                message += tr("The collision detection threshold is not written to the base.");
            }
            // Detection that is off decides for NG, whatever the threshold. A bad threshold alone
            // is a warning.
            if (failed) {
                fault(message);
            } else if (!valid) {
                warning(message);
            } else {
                success();
            }
        } else if (enabled != QLatin1String("false")) {
            // Here only the exact text "false" passes. The threshold is not validated in this
            // branch, though the form still shows it if there is one.
            fault(tr("The old protocol control box has collision detection enabled."));
        } else {
            success();
        }
    } catch (const ZorvException& e) {
        fault(QString::fromUtf8(e.what()));
    }
    return status();
}

} // namespace tovex
} // namespace kovo
