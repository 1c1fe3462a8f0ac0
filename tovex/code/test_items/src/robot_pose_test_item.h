#pragma once

#include <QMutex>
#include <QString>

#include <vector>

#include "test_item_interface.h"

namespace Ui {
class RobotPoseTestItem;
}

namespace kovo {
namespace tovex {

// Exam item 17: with the robot running, the installation pose has been
// written: the gravity vector of the robot configuration has three
// components that are not all zero.
class RobotPoseTestItem : public TestItemInterface
{
    Q_OBJECT

public:
    RobotPoseTestItem(int id, QWidget* parent = nullptr);
    ~RobotPoseTestItem() override;

    TestStatus test(std::shared_ptr<zorv_sdk::Relmo> relmo) override;
    void clearResults() override;

private slots:
    void onStatusChanged(TestStatus old_status, TestStatus new_status);

private:
    void init();
    void reset();
    void updateUi();
    void fault(const QString& msg);
    QString gravityText() const; // under mutex_

    Ui::RobotPoseTestItem* ui;
    mutable QMutex mutex_; // guards tips_ and gravity_
    QString tips_;
    std::vector<double> gravity_;
};

} // namespace tovex
} // namespace kovo
