#include "robot_type_test_item.h"

#include <QDebug>
#include <QMutexLocker>

#include "relmo/relmo.h"
#include "test_item_frame.h"
#include "ui_robot_type_test_item.h"
#include "zorv_sdk/common/zorv_exception.h"

namespace kovo {
namespace tovex {

using common_interface::ZorvException;

RobotTypeTestItem::RobotTypeTestItem(int id, QWidget* parent)
    : TestItemInterface(id, parent), ui(new Ui::RobotTypeTestItem)
{
    ui->setupUi(this);
    setName(tr("Forces the validation of the specified robot type"));
    setTitle(tr("Robot type"));
    init();
}

RobotTypeTestItem::~RobotTypeTestItem()
{
    delete ui;
}

void RobotTypeTestItem::init()
{
    connect(this, &TestItemInterface::sigStatusChanged, this, &RobotTypeTestItem::onStatusChanged,
            Qt::QueuedConnection);
    {
        QMutexLocker locker(&mutex_);
        tips_.clear();
    }
    setDetails(QString());
    setStatus(NoTest);
    updateUi();
    ui->lbl_title->setText(QString::number(id()) + QStringLiteral(". ") + name());
    TestItemFrame::showStatus(ui->frm_status, ui->lbl_status, status());
}

void RobotTypeTestItem::updateUi()
{
    QMutexLocker locker(&mutex_);
    TestItemFrame::showTips(ui->frm_tips, ui->lbl_tips, tips_);
}

void RobotTypeTestItem::onStatusChanged(TestStatus old_status, TestStatus new_status)
{
    Q_UNUSED(old_status)
    TestItemFrame::showStatus(ui->frm_status, ui->lbl_status, new_status);
    updateUi();
}

void RobotTypeTestItem::fault(const QString& msg)
{
    qDebug() << "kovo::tovex::RobotTypeTestItem::fault";
    if (!msg.isEmpty()) {
        qDebug().noquote() << msg;
        {
            QMutexLocker locker(&mutex_);
            tips_ = msg;
        }
        setDetails(tr("Tips:") + QLatin1Char(' ') + msg);
    }
    setStatus(NG);
}

void RobotTypeTestItem::warning(const QString& msg)
{
    qDebug() << "kovo::tovex::RobotTypeTestItem::warning";
    if (!msg.isEmpty()) {
        qDebug().noquote() << msg;
        {
            QMutexLocker locker(&mutex_);
            tips_ = msg;
        }
        setDetails(tr("Tips:") + QLatin1Char(' ') + msg);
    }
    setStatus(Warning);
}

void RobotTypeTestItem::success()
{
    qDebug() << "kovo::tovex::RobotTypeTestItem::success";
    const QString text = tr("The robot type is not mandatory.");
    {
        QMutexLocker locker(&mutex_);
        tips_ = text;
    }
    setDetails(text);
    setStatus(PassTest);
}

TestItemInterface::TestStatus RobotTypeTestItem::test(std::shared_ptr<zorv_sdk::Relmo> relmo)
{
    qDebug() << "Start test:" << id() << name();
    {
        QMutexLocker locker(&mutex_);
        tips_.clear();
    }
    setDetails(QString());
    setStatus(NoTest);
    setStatus(Testing);
    try {
        if (!relmo->hasLogined()) {
            fault(tr("Robot login failed."));
            return status();
        }
        const QString source = TestItemFrame::customParameter(relmo, "robot_type_source");
        qDebug().noquote() << "get_control_robot_type_source:" << source;
        if (source == QLatin1String("CONFIG")) {
            if (TestItemFrame::customParameter(relmo, "hardware_interface_version") == QLatin1String("ROBOT_DRIVER")) {
                fault(tr("The new protocol cannot mandate a robot type!"));
            } else {
                warning(tr("The old protocol robot and specifies the type of robot!"));
            }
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
