#pragma once

#include <QMutex>
#include <QString>

#include "test_item_interface.h"

namespace Ui {
class CpuPerformanceTestItem;
}

namespace kovo {
namespace tovex {

// Exam item 18: the CPU frequency governor of the control box's operating
// system is "performance", as the controller reports it ("cpu_freq_mode").
// Controller software older than the newest release it knows of is noted in
// the log; the note does not change the result.
class CpuPerformanceTestItem : public TestItemInterface
{
    Q_OBJECT

public:
    CpuPerformanceTestItem(int id, QWidget* parent = nullptr);
    ~CpuPerformanceTestItem() override;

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

    Ui::CpuPerformanceTestItem* ui;
    // Guards `tips_`: written on the exam thread, shown on the GUI thread.
    mutable QMutex mutex_;
    QString tips_;
};

} // namespace tovex
} // namespace kovo
