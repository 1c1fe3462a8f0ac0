#pragma once

#include <QMutex>
#include <QString>

#include "test_item_interface.h"

namespace Ui {
class EnableCollisionDetectionTestItem;
}

namespace kovo {
namespace tovex {

// Exam item 10: the collision detection settings fit the controller's
// hardware interface. On the newer interface ("ROBOT_DRIVER") detection is
// enabled and a valid threshold set (three positive numbers per joint) is
// written to the base; on the older one detection is disabled.
class EnableCollisionDetectionTestItem : public TestItemInterface
{
    Q_OBJECT

public:
    EnableCollisionDetectionTestItem(int id, QWidget* parent = nullptr);
    ~EnableCollisionDetectionTestItem() override;

    TestStatus test(std::shared_ptr<zorv_sdk::Relmo> relmo) override;
    void clearResults() override;

    // Re-fits the threshold text when its label is resized; consumes nothing.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Whether `json` is a JSON array of dof * 3 numbers, each above 0.
    static bool validateCollisionThreshold(const QString& json, int dof);

private slots:
    void onStatusChanged(TestStatus old_status, TestStatus new_status);

private:
    void init();
    void reset();
    void updateUi();
    void fitThreshold();
    void fault(const QString& msg);
    void warning(const QString& msg);
    void success();
    QString thresholdLine() const;

    Ui::EnableCollisionDetectionTestItem* ui;
    // Guards the members below: `test` writes them on the exam thread, the
    // form reads them on the GUI thread.
    mutable QMutex mutex_;
    QString tips_;
    bool new_protocol_ = false;
    QString collision_threshold_;
};

} // namespace tovex
} // namespace kovo
