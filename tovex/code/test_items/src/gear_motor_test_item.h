#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>

#include <vector>

#include "test_item_interface.h"

class QLabel;

namespace Ui {
class GearMotorTestItem;
}

namespace kovo {
namespace tovex {

class RobotInfo;

// Exam item 13: the controller holds a gear type, a motor type and a torque
// coefficient per joint ("gear_type", "motor_type", "joints_constant"), the
// types are known ones and the coefficients agree with the robot
// description. The joint table colours each cell by its check.
class GearMotorTestItem : public TestItemInterface
{
    Q_OBJECT

public:
    GearMotorTestItem(int id, QWidget* parent = nullptr);
    ~GearMotorTestItem() override;

    TestStatus test(std::shared_ptr<zorv_sdk::Relmo> relmo) override;
    void clearResults() override;

    // The examination proper; ends in fault, warning or a pass. True.
    bool getInfo(std::shared_ptr<zorv_sdk::Relmo> relmo);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void onStatusChanged(TestStatus old_status, TestStatus new_status);

private:
    void init();
    void initTable();
    void reset();
    void updateUi();
    void updateTable();
    void fault(const QString& msg);
    void warning(const QString& msg);
    QString infoText() const;

    Ui::GearMotorTestItem* ui;
    QLabel* lbl_tbw_joint_info_top_left_ = nullptr;

    // Guards the members below: `test` writes on the exam thread, the table
    // reads on the GUI thread.
    mutable QMutex mutex_;
    QString tips_;
    RobotInfo* robot_info_ = nullptr; // not owned; the description of the last run
    QStringList motor_types_;
    QStringList gear_types_;
    std::vector<double> joints_constant_;
    std::vector<double> torque_coe_;
};

} // namespace tovex
} // namespace kovo
