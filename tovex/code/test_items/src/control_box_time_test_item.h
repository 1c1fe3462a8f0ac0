#pragma once

#include <QDateTime>
#include <QMutex>
#include <QString>

#include <functional>

#include "test_item_interface.h"

namespace Ui {
class ControlBoxTimeTestItem;
}

namespace kovo {
namespace tovex {

// Exam item 5: the control box's clock (custom parameter "date") is less
// than 2 s away from the workstation's clock and in the workstation's time
// zone. The local time it compared with is the exam report's time.
class ControlBoxTimeTestItem : public TestItemInterface
{
    Q_OBJECT

public:
    ControlBoxTimeTestItem(int id, QWidget* parent = nullptr);
    ~ControlBoxTimeTestItem() override;

    TestStatus test(std::shared_ptr<zorv_sdk::Relmo> relmo) override;
    void clearResults() override;

    // The local time and zone of the last comparison, one blank between.
    QString getLocalTime() const;

    // The workstation's clock (tests fix it); the local current time when unset.
    void setClock(std::function<QDateTime()> clock);

private slots:
    void onStatusChanged(TestStatus old_status, TestStatus new_status);

private:
    void init();
    void reset();
    void updateUi();
    void fault(const QString& msg);
    void success();
    QString infoText() const;

    Ui::ControlBoxTimeTestItem* ui;
    mutable QMutex mutex_; // guards the texts below and the clock
    QString tips_;
    QString control_box_time_;
    QString control_box_zone_;
    QString local_time_;
    QString local_zone_;
    std::function<QDateTime()> clock_;
};

} // namespace tovex
} // namespace kovo
