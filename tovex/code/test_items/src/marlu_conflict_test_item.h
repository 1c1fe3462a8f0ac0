#pragma once

#include <QMutex>
#include <QString>

#include "test_item_interface.h"

namespace Ui {
class MarluConflictTestItem;
}

namespace kovo {
namespace tovex {

// Exam item 4: exactly one pendant program runs on the controller. Judged
// from the statuses the wired (item 2) and web (item 3) pendant items ended
// in; talks to no controller itself.
class MarluConflictTestItem : public TestItemInterface
{
    Q_OBJECT

public:
    MarluConflictTestItem(int id, QWidget* parent = nullptr);
    ~MarluConflictTestItem() override;

    // The two items whose statuses are judged; not owned.
    void setWiredMarluTestItem(TestItemInterface* item) { wired_marlu_test_item_ = item; }
    void setWebMarluTestItem(TestItemInterface* item) { web_marlu_test_item_ = item; }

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

    Ui::MarluConflictTestItem* ui;
    TestItemInterface* wired_marlu_test_item_ = nullptr;
    TestItemInterface* web_marlu_test_item_ = nullptr;
    // Guards `tips_`: written on the exam thread, shown on the GUI thread.
    mutable QMutex mutex_;
    QString tips_;
};

} // namespace tovex
} // namespace kovo
