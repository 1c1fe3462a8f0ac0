/*
 * Reads both serial numbers and the type names from the controller, judges the robot first and the
 * control box second, and builds the texts that the form and the reports show. Both parts share
 * one status, so `settle`, `success` and the early returns in `test` together decide which verdict
 * is left at the end. The texts are written by the running test and read by the form and the
 * getters, all under `mutex_`. Every writer releases that lock before it calls `fault`, `warning`
 * or `success`, since these take it again.
 */
#include "serial_number_test_item.h"

#include <QDebug>
#include <QMutexLocker>

#include "relmo/relmo.h"
#include "robot_info.h"
#include "test_item_frame.h"
#include "ui_serial_number_test_item.h"
#include "zorv_sdk/common/zorv_exception.h"
#include "zorv_sdk/interface/robot_config.h"

namespace kovo {
namespace tovex {

using common_interface::RobotModeType;
using common_interface::ZorvException;

namespace {

// The serial number answer of a device of an old type, which has none.
const QString kNoSupport = QStringLiteral("<no support>");

// The modes in which a robot serial is expected. In any other mode a missing serial is no fault:
// the robot gives no verdict and its info stays empty.
bool robotJudged(RobotModeType mode)
{
    return mode == RobotModeType::PowerOn || mode == RobotModeType::Idle || mode == RobotModeType::Running ||
           mode == RobotModeType::Maintaince;
}

} // namespace

SerialNumberTestItem::SerialNumberTestItem(int id, QWidget* parent)
    : TestItemInterface(id, parent), ui(new Ui::SerialNumberTestItem)
{
    ui->setupUi(this);
    setName(tr("The correct serial number has been written"));
    setTitle(tr("Serial number"));
    init();
}

SerialNumberTestItem::~SerialNumberTestItem()
{
    delete ui;
}

QString SerialNumberTestItem::getRobotInfo() const
{
    QMutexLocker locker(&mutex_);
    return robot_info_;
}

QString SerialNumberTestItem::getControlBoxInfo() const
{
    QMutexLocker locker(&mutex_);
    return control_box_info_;
}

// The three part builders read members without locking, because their callers already hold
// `mutex_` and a second lock on it would hang the thread. Each returns either nothing or a whole
// line with its line end, so they can be joined without separators.
QString SerialNumberTestItem::generalPart() const
{
    return tips_.isEmpty() ? QString() : tr("Tips") + QStringLiteral(": ") + tips_ + QStringLiteral("\r\n");
}

QString SerialNumberTestItem::robotPart() const
{
    return robot_tips_.isEmpty() ? QString()
                                 : tr("Robot tips") + QStringLiteral(": ") + robot_tips_ + QStringLiteral("\r\n");
}

QString SerialNumberTestItem::controlBoxPart() const
{
    return control_box_tips_.isEmpty()
               ? QString()
               : tr("Controlbox tips") + QStringLiteral(": ") + control_box_tips_ + QStringLiteral("\r\n");
}

QString SerialNumberTestItem::getDetails() const
{
    QMutexLocker locker(&mutex_);
    // The two values go in with one `arg` call, which replaces both markers in a single pass; a
    // "%2" inside the robot's text would stay as it is. With "A_B(12)" and "C(34)" the last line
    // reads "Robot: A_B(12), Controlbox: C(34)" before translation.
    return generalPart() + robotPart() + controlBoxPart() +
           tr("Robot: %1, Controlbox: %2").arg(robot_info_, control_box_info_);
}

QString SerialNumberTestItem::getRobotDetails() const
{
    QMutexLocker locker(&mutex_);
    return generalPart() + robotPart() + tr("Robot: %1").arg(robot_info_);
}

QString SerialNumberTestItem::getControlBoxDetails() const
{
    QMutexLocker locker(&mutex_);
    return generalPart() + controlBoxPart() + tr("Controlbox: %1").arg(control_box_info_);
}

void SerialNumberTestItem::init()
{
    connect(this, &TestItemInterface::sigStatusChanged, this, &SerialNumberTestItem::onStatusChanged,
            Qt::QueuedConnection);
    reset();
    updateUi();
    TestItemFrame::showHeader(this, ui->lbl_title, ui->frm_status, ui->lbl_status);
}

void SerialNumberTestItem::reset()
{
    // The lambda runs while the frame holds `mutex_`, so it must not lock. It leaves `integrated_`
    // alone: a later run without a robot description falls back on the last known value.
    TestItemFrame::reset(this, {mutex_, tips_}, [this] {
        robot_tips_.clear();
        control_box_tips_.clear();
        robot_info_.clear();
        control_box_info_.clear();
    });
}

void SerialNumberTestItem::updateUi()
{
    // One lock covers all five texts, so the form cannot mix texts from before and after a write.
    QMutexLocker locker(&mutex_);
    TestItemFrame::showTips(ui->frm_tips, ui->lbl_tips, tips_);
    TestItemFrame::showTips(ui->frm_robot_tips, ui->lbl_robot_tips, robot_tips_);
    TestItemFrame::showTips(ui->frm_robot_info, ui->lbl_robot_info, robot_info_);
    TestItemFrame::showTips(ui->frm_control_tips, ui->lbl_control_tips, control_box_tips_);
    TestItemFrame::showTips(ui->frm_control_info, ui->lbl_control_info, control_box_info_);
}

void SerialNumberTestItem::onStatusChanged(TestStatus old_status, TestStatus new_status)
{
    Q_UNUSED(old_status)
    TestItemFrame::showStatus(ui->frm_status, ui->lbl_status, new_status);
    updateUi();
}

// Stores a message in the tips of its part and leaves the other parts' tips untouched. An empty
// message keeps the earlier tips. `fault` changes nothing but the wording of a log line.
void SerialNumberTestItem::keep(SerialType type, const QString& msg, bool fault)
{
    if (msg.isEmpty()) {
        return;
    }
    qWarning().noquote() << msg;
    QMutexLocker locker(&mutex_);
    switch (type) {
    case Robot:
        robot_tips_ = msg;
        break;
    case ControlBox:
        control_box_tips_ = msg;
        break;
    default:
        qDebug().noquote() << (fault ? "unknown type:" : "unknown type") << msg;
        tips_ = msg;
        break;
    }
}

void SerialNumberTestItem::settle(TestStatus status)
{
    // Robot and control box each give a verdict: a second one with the same
    // status emits no change, so the form is refreshed by hand.
    if (this->status() == status) {
        // `settle` runs on the thread of the test, so the refresh is posted to the item's own
        // thread. With the item as context, the call is dropped if the item is destroyed first.
        QMetaObject::invokeMethod(this, [this] { updateUi(); }, Qt::QueuedConnection);
    }
    setStatus(status);
}

void SerialNumberTestItem::fault(SerialType type, const QString& msg)
{
    qDebug() << "kovo::tovex::SerialNumberTestItem::fault";
    // The order matters: `keep` stores the tips, `getDetails` reads them back, and the status goes
    // last so that whoever reacts to it finds both in place.
    keep(type, msg, true);
    setDetails(getDetails());
    settle(NG);
}

void SerialNumberTestItem::warning(SerialType type, const QString& msg)
{
    qDebug() << "kovo::tovex::SerialNumberTestItem::warning";
    keep(type, msg, false);
    setDetails(getDetails());
    // Sets Warning whatever the status was, so a pass given by the robot is lowered by a warning
    // of the control box. An NG cannot be overwritten this way, because `test` returns after each
    // `fault`.
    settle(Warning);
}

void SerialNumberTestItem::success()
{
    qDebug() << "kovo::tovex::SerialNumberTestItem::success";
    setDetails(getDetails());
    // A warning given earlier in the run (the robot's part) stands.
    settle(status() == Warning ? Warning : PassTest);
}

void SerialNumberTestItem::clearResults()
{
    reset();
}

TestItemInterface::TestStatus SerialNumberTestItem::test(std::shared_ptr<zorv_sdk::Relmo> relmo)
{
    qDebug() << "Start test:" << id() << name();
    reset();
    setStatus(Testing);
    try {
        if (!relmo->hasLogined()) {
            fault(General, tr("Robot not login."));
            return status();
        }
        // Decided before any serial is asked for; this answer ends the run with a warning for the
        // item as a whole, and neither part is judged.
        if (TestItemFrame::customParameter(relmo, "hardware_interface_version") == QLatin1String("LEGACY")) {
            warning(General,
                    tr("The old protocol robotic arm obtaining the serial numbers are not supported.") +
                        QStringLiteral("\r\n") +
                        tr("Old protocol robot cannot be shipped without a prototype customization application!"));
            return status();
        }
        // Both serials are read before either is judged. If one of the reads throws, the outer
        // handler reports it as a general fault, not as one of the robot or the box.
        const QString robotSerial = TestItemFrame::customParameter(relmo, "get_robot_serial");
        const QString boxSerial = TestItemFrame::customParameter(relmo, "get_cb_serial");

        QString fullType;
        // Has a handler of its own so that a failed type read shows up in the robot's tips instead
        // of the general ones.
        try {
            const auto state = relmo->getRealTimeState();
            const QString subType = QString::fromStdString(state->getRobotSubType());
            fullType = QString::fromStdString(state->getRobotType());
            // Type "A" with sub type "B" gives "A_B"; without a sub type it stays "A", with no
            // trailing underscore.
            if (!subType.isEmpty()) {
                fullType += QLatin1Char('_') + subType;
            }
            qDebug().noquote() << "robot type:" << fullType << "sub type:" << subType;
        } catch (const ZorvException& e) {
            qWarning().noquote() << "Get robot type error: " << e.what();
            fault(Robot, tr("Get robot type error: %1").arg(QString::fromUtf8(e.what())));
            return status();
        }

        // Becomes true once a part has given a verdict. If it is still false at the end, no part
        // had anything to judge and the item passes.
        bool verdict = false;
        if (robotJudged(relmo->getRealTimeState()->getRobotModeType())) {
            if (robotSerial.isEmpty()) {
                // Ends the run before the control box is looked at, so the box's info and tips
                // stay empty as `reset` left them.
                fault(Robot, tr("Missing robot serial number"));
                return status();
            }
            verdict = true;
            if (robotSerial == kNoSupport) {
                warning(Robot, QStringLiteral("%1(%2)").arg(fullType, tr("Old type")));
            } else {
                {
                    // The inner block ends the lock before `success`, which locks `mutex_` again
                    // through `getDetails`.
                    QMutexLocker locker(&mutex_);
                    robot_info_ = QStringLiteral("%1(%2)").arg(fullType, robotSerial);
                }
                success();
            }
        } else {
            QMutexLocker locker(&mutex_);
            robot_info_.clear();
        }

        bool integrated = false;
        {
            QMutexLocker locker(&mutex_);
            // Without a robot description `integrated_` keeps its value. The local copy lets the
            // rest of the run use it without the lock.
            if (RobotInfo* info = TestItemFrame::robotInfo(relmo)) {
                integrated_ = info->isControlBoxIntegrated();
            }
            integrated = integrated_;
        }
        QString boxType;
        try {
            boxType = QString::fromStdString(relmo->getRobotConfig()->getControlBoxType());
        } catch (const ZorvException& e) {
            // For an integrated box a failed type read is tolerated: `boxType` stays empty and the
            // run goes on. For a separate box it is a fault.
            if (!integrated) {
                qWarning().noquote() << "Get contorl type error: " << e.what();
                fault(ControlBox, tr("Get control type error: %1").arg(QString::fromUtf8(e.what())));
                return status();
            }
        }
        {
            QMutexLocker locker(&mutex_);
            // Stored before the box is judged, so that the details of a fault or warning below
            // already carry the type and whatever serial was read.
            control_box_info_ = QStringLiteral("%1(%2)").arg(boxType, boxSerial);
        }
        // The form may show the robot's verdict already, and an integrated
        // control box may give none: it shows the box's details all the same.
        QMetaObject::invokeMethod(this, [this] { updateUi(); }, Qt::QueuedConnection);
        if (boxSerial.isEmpty()) {
            if (!integrated) {
                fault(ControlBox, tr("Missing control box serial number"));
                return status();
            }
        } else if (boxSerial == kNoSupport) {
            // An integrated box without a serial of its own stays silent here, as it does for an
            // empty answer, and the robot's verdict stands.
            if (!integrated) {
                verdict = true;
                warning(ControlBox, QStringLiteral("%1(%2)").arg(boxType, tr("Old type")));
            }
        } else {
            verdict = true;
            success();
        }
        // Reached with false when the robot's mode was not judged and an integrated box had no
        // serial to show.
        if (!verdict) {
            success();
        }
    } catch (const ZorvException& e) {
        fault(General, QString::fromUtf8(e.what()));
    }
    return status();
}

} // namespace tovex
} // namespace kovo
