#pragma once

#include <QMutex>
#include <QString>

#include "test_item_interface.h"

namespace Ui {
class ConnectTestItem;
}

namespace kovo {
namespace tovex {

// Exam item 1, the gate of the exam: the controller's control program
// answers on its probe port, the shared Relmo connects on the base port,
// logs in with the configured robot account and selects robot 0; the
// controller software, OEM and setup-environment versions are read. After
// a pass the Relmo stays connected for the items that follow.
class ConnectTestItem : public TestItemInterface
{
    Q_OBJECT

public:
    ConnectTestItem(int id, QWidget* parent = nullptr);
    ~ConnectTestItem() override;

    TestStatus test(std::shared_ptr<zorv_sdk::Relmo> relmo) override;
    void clearResults() override;

    // Values of the last run, for the exam report.
    QString getControlSoftwareVersion() const;
    QString getOemVersion() const;

private slots:
    void onStatusChanged(TestStatus old_status, TestStatus new_status);

private:
    void init();
    void reset();
    void updateUi();
    void fault(const QString& msg);
    void success();
    QString infoText() const;

    Ui::ConnectTestItem* ui;
    // Guards the texts below: `test` writes them on the exam thread, the
    // form and the report read them on the GUI thread.
    mutable QMutex mutex_;
    QString tips_;
    QString robot_ip_;
    QString control_software_version_;
    QString oem_version_;
    QString setup_env_version_;
};

} // namespace tovex
} // namespace kovo
