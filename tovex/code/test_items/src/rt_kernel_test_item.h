#pragma once

#include <QMutex>
#include <QString>

#include "test_item_interface.h"

namespace Ui {
class RTKernelTestItem;
}

namespace kovo {
namespace tovex {

// Exam item 6: the control box's operating system runs a real-time kernel,
// as the controller reports it ("is_rt_kernel"). Controller software older
// than 0.29.5-rc.7 cannot tell and ends the item with a warning.
class RTKernelTestItem : public TestItemInterface
{
    Q_OBJECT

public:
    RTKernelTestItem(int id, QWidget* parent = nullptr);
    ~RTKernelTestItem() override;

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

    Ui::RTKernelTestItem* ui;
    // Guards `tips_`: written on the exam thread, shown on the GUI thread.
    mutable QMutex mutex_;
    QString tips_;
};

} // namespace tovex
} // namespace kovo
