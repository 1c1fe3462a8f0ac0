#pragma once

#include <QJsonObject>
#include <QMutex>
#include <QString>

#include "test_item_interface.h"

namespace Ui {
class WirelessWifiTestItem;
}

namespace kovo {
namespace tovex {

// Exam item 8: the wireless network of a control box with a built-in card
// follows the naming rule "Deziz-<name>-<yymm>-<nnnn>", whose last two
// segments come from the cabinet's serial number. The web pendant's HTTP
// service is asked for the wireless configuration, only once the web
// pendant item (item 3) has passed. The network's pass phrase in that
// answer is never logged, shown or reported.
class WirelessWifiTestItem : public TestItemInterface
{
    Q_OBJECT

public:
    WirelessWifiTestItem(int id, QWidget* parent = nullptr);
    ~WirelessWifiTestItem() override;

    // Item 3, whose status gates this one; not owned.
    void setWebMarluTestItem(TestItemInterface* item) { web_marlu_test_item_ = item; }

    TestStatus test(std::shared_ptr<zorv_sdk::Relmo> relmo) override;
    void clearResults() override;

    // Takes the SSID out of the controller's answer; false (after fault)
    // when the answer reports no running access point.
    bool parseJson(const QJsonObject& reply);
    // Applies the naming rule to `ssid`; false (after fault or warning) when
    // it is broken.
    bool checkSsid(const QString& ssid);

private slots:
    void onStatusChanged(TestStatus old_status, TestStatus new_status);

private:
    void init();
    void reset();
    void updateUi();
    void fault(const QString& msg);
    void warning(const QString& msg);
    void success();
    QString infoText() const;

    Ui::WirelessWifiTestItem* ui;
    TestItemInterface* web_marlu_test_item_ = nullptr;
    // Guards the members below: `test` writes them on the exam thread, the
    // form reads them on the GUI thread.
    mutable QMutex mutex_;
    QString tips_;
    bool wnic_integrated_ = false;
    bool new_protocol_ = false;
    QString serial_tail_;
    QString ssid_;
};

} // namespace tovex
} // namespace kovo
