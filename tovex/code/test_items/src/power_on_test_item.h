#pragma once

#include <QMutex>
#include <QString>

#include "test_item_interface.h"

namespace Ui {
class PowerOnTestItem;
}

namespace kovo {
namespace tovex {

// Exam item 7, the gate of the robot checks: brings the robot to PowerOff,
// powers it on and waits for Idle; then loads the robot and control-box
// descriptions of the robot under test into the attached RobotInfo, which
// later items read. A run first forgets what an earlier one loaded. A
// description that cannot be loaded is logged; the item passes all the same.
class PowerOnTestItem : public TestItemInterface
{
    Q_OBJECT

public:
    PowerOnTestItem(int id, QWidget* parent = nullptr);
    ~PowerOnTestItem() override;

    TestStatus test(std::shared_ptr<zorv_sdk::Relmo> relmo) override;
    void clearResults() override;

private slots:
    void onStatusChanged(TestStatus old_status, TestStatus new_status);

private:
    void init();
    void reset();
    void updateUi();
    void fault(const QString& msg);
    void success();

    Ui::PowerOnTestItem* ui;
    mutable QMutex mutex_; // guards tips_
    QString tips_;
};

} // namespace tovex
} // namespace kovo
