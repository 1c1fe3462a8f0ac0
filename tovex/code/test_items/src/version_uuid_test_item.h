#pragma once

#include <QMap>
#include <QMutex>
#include <QString>
#include <QVector>

#include <string>
#include <utility>
#include <vector>

#include "test_item_interface.h"

class QLabel;
class QTableWidget;

namespace Ui {
class VersionUUIDTestItem;
}

namespace kovo {
namespace tovex {

// Exam item 12: firmware, hardware and boot versions and the unique ids of
// the six joints, the tool and the base of the arm and of the control box's
// master and slave boards have been written: as many of each as the item's
// tables have columns. Shown in two tables; the exam report takes the
// joints model type, the firmware rows and a dump of all values.
class VersionUUIDTestItem : public TestItemInterface
{
    Q_OBJECT

public:
    // Values per key ("firmware", "hardware", "uuid", "boot"), in that order.
    using VersionMap = std::vector<std::pair<std::string, std::vector<std::string>>>;

    VersionUUIDTestItem(int id, QWidget* parent = nullptr);
    ~VersionUUIDTestItem() override;

    TestStatus test(std::shared_ptr<zorv_sdk::Relmo> relmo) override;
    void clearResults() override;

    // For the exam reports (GUI thread, after a run).
    QString getJointsModelType() const;
    QString getRobotFirmwareVersion() const;
    QString getControlBoxFirmwareVersion() const;
    QString getRobotDetails() const;
    QString getControlBoxDetails() const;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void onStatusChanged(TestStatus old_status, TestStatus new_status);

private:
    // The values one table shows, copied under the lock.
    struct TableValues
    {
        QVector<int> firmware;
        QVector<int> hardware;
        QVector<std::string> uuids;
        QVector<int> boot;
        QString version;
        QString firmwareInfo;
        bool hasFirmwareConfig = false;
        QString slaveMcu;
    };

    void init();
    void initTable(QTableWidget* table, QLabel*& corner, const char* corner_name, const QString& corner_text);
    void reset();
    void updateUi();
    void fault(const QString& msg);
    void success();
    QString infoText() const;

    void readControlSoftwareVersion(const std::shared_ptr<zorv_sdk::Relmo>& relmo);
    void getBootInterfaceVersionInfo(const std::shared_ptr<zorv_sdk::Relmo>& relmo);
    bool getJointVersionInfo(const std::shared_ptr<zorv_sdk::Relmo>& relmo);
    bool getInterfaceBoardVersionInfo(const std::shared_ptr<zorv_sdk::Relmo>& relmo);
    static QMap<QString, int> convertJsonStringToMap(const QString& json);

    void updateJointVersionTable();
    void updateControlBoxVersionTable();
    void fillTable(QTableWidget* table, const TableValues& values);
    TableValues jointValues() const;
    TableValues boardValues() const;
    static VersionMap versionMap(const TableValues& values, int columns);
    static QString versionMapToString(const VersionMap& map);
    static QString firmwareRow(const QTableWidget* table);

    Ui::VersionUUIDTestItem* ui;
    QLabel* lbl_tbw_joint_top_left_ = nullptr;
    QLabel* lbl_tbw_control_box_top_left_ = nullptr;

    // Guards everything below: `test` writes on the exam thread, the tables
    // and the report getters read on the GUI thread.
    mutable QMutex mutex_;
    QString tips_;
    QVector<int> joint_firmware_versions_;
    QVector<int> joint_hardware_versions_;
    QVector<std::string> joint_uuids_;
    QVector<int> interface_board_firmware_versions_;
    QVector<int> interface_board_hardware_versions_;
    QVector<std::string> interface_board_uuids_;
    QString firmware_version_info_;
    QString control_software_version_;
    QVector<int> boot_joint_versions_;
    QVector<int> boot_interface_board_versions_;
    bool has_firmware_config_ = false;
    QString slave_mcu_;
    QString joints_model_type_;
};

} // namespace tovex
} // namespace kovo
