#pragma once

#include <QMutex>
#include <QString>

#include "test_item_interface.h"

namespace Ui {
class BluetoothTestItem;
}

namespace kovo {
namespace tovex {

// Exam item 19: the Bluetooth service of the control box's operating system
// is switched off, as the controller reports it ("bluetooth_status").
class BluetoothTestItem : public TestItemInterface
{
    Q_OBJECT

public:
    BluetoothTestItem(int id, QWidget* parent = nullptr);
    ~BluetoothTestItem() override;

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

    Ui::BluetoothTestItem* ui;
    // Guards `tips_`: written on the exam thread, shown on the GUI thread.
    mutable QMutex mutex_;
    QString tips_;
};

} // namespace tovex
} // namespace kovo
