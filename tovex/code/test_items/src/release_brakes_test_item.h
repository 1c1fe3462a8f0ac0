#pragma once

#include <QMutex>
#include <QString>

#include "test_item_interface.h"

namespace Ui {
class ReleaseBrakesTestItem;
}

namespace kovo {
namespace tovex {

// Exam item 16: the robot starts up. The controller is asked to release the
// brakes; the robot must be seen releasing them within a second and running
// within 20 seconds after that. A pass leaves the robot running (the exam
// powers it off when it ends).
class ReleaseBrakesTestItem : public TestItemInterface
{
    Q_OBJECT

public:
    ReleaseBrakesTestItem(int id, QWidget* parent = nullptr);
    ~ReleaseBrakesTestItem() override;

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

    Ui::ReleaseBrakesTestItem* ui;
    // Guards `tips_`: written on the exam thread, shown on the GUI thread.
    mutable QMutex mutex_;
    QString tips_;
};

} // namespace tovex
} // namespace kovo
