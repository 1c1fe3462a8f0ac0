#pragma once

#include <QMutex>
#include <QString>

#include "test_item_interface.h"

namespace Ui {
class WirelessTestItem;
}

namespace kovo {
namespace tovex {

// Exam item 3: the web pendant software answers on the controller: its
// health address ("http://<address>:8090/api/health", the address of the
// settings) says "success". Uses neither the SDK nor the Relmo.
class WirelessTestItem : public TestItemInterface
{
    Q_OBJECT

public:
    WirelessTestItem(int id, QWidget* parent = nullptr);
    ~WirelessTestItem() override;

    TestStatus test(std::shared_ptr<zorv_sdk::Relmo> relmo) override;
    void clearResults() override;

private slots:
    void onStatusChanged(TestStatus old_status, TestStatus new_status);

private:
    void init();
    void reset();
    void updateUi();
    void warning(const QString& msg);
    void success();

    Ui::WirelessTestItem* ui;
    // Guards `tips_`: written on the exam thread, shown on the GUI thread.
    mutable QMutex mutex_;
    QString tips_;
};

} // namespace tovex
} // namespace kovo
