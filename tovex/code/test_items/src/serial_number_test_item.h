#pragma once

#include <QMutex>
#include <QString>

#include "test_item_interface.h"

namespace Ui {
class SerialNumberTestItem;
}

namespace kovo {
namespace tovex {

// Exam item 11: the robot's and the control box's serial numbers have been
// written ("get_robot_serial", "get_cb_serial"). Robot and control box are
// judged apart, each with tips of its own; a control box built into the
// robot needs no serial of its own. The worst verdict of a run stands.
class SerialNumberTestItem : public TestItemInterface
{
    Q_OBJECT

public:
    // Where a message goes.
    enum SerialType
    {
        General = 0,
        Robot = 1,
        ControlBox = 2,
    };

    SerialNumberTestItem(int id, QWidget* parent = nullptr);
    ~SerialNumberTestItem() override;

    TestStatus test(std::shared_ptr<zorv_sdk::Relmo> relmo) override;
    void clearResults() override;

    // For the exam reports: "<type>(<serial>)" of robot and control box, and
    // the details of each report.
    QString getRobotInfo() const;
    QString getControlBoxInfo() const;
    QString getRobotDetails() const;
    QString getControlBoxDetails() const;

private slots:
    void onStatusChanged(TestStatus old_status, TestStatus new_status);

private:
    void init();
    void reset();
    void updateUi();
    void fault(SerialType type, const QString& msg);
    void warning(SerialType type, const QString& msg);
    void success();
    void keep(SerialType type, const QString& msg, bool fault);
    void settle(TestStatus status);
    QString getDetails() const;
    QString generalPart() const;      // under mutex_
    QString robotPart() const;        // under mutex_
    QString controlBoxPart() const;   // under mutex_

    Ui::SerialNumberTestItem* ui;
    mutable QMutex mutex_; // guards the texts below
    QString tips_;
    QString robot_tips_;
    QString control_box_tips_;
    QString robot_info_;
    QString control_box_info_;
    bool integrated_ = false; // kept across runs
};

} // namespace tovex
} // namespace kovo
