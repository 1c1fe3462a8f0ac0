#pragma once

#include <QMutex>
#include <QString>

#include "test_item_interface.h"

namespace Ui {
class RobotTypeTestItem;
}

namespace kovo {
namespace tovex {

// Exam item 9: the controller does not force the robot type by
// configuration ("robot_type_source" "CONFIG"); a forced type is an error on
// the new robot protocol ("ROBOT_DRIVER") and a warning on the old one.
class RobotTypeTestItem : public TestItemInterface
{
    Q_OBJECT

public:
    RobotTypeTestItem(int id, QWidget* parent = nullptr);
    ~RobotTypeTestItem() override;

    TestStatus test(std::shared_ptr<zorv_sdk::Relmo> relmo) override;
    void clearResults() override;

private slots:
    void onStatusChanged(TestStatus old_status, TestStatus new_status);

private:
    void init();
    void reset();
    void updateUi();
    void fault(const QString& msg);
    void warning(const QString& msg);
    void success();

    Ui::RobotTypeTestItem* ui;
    mutable QMutex mutex_; // guards tips_
    QString tips_;
};

} // namespace tovex
} // namespace kovo
