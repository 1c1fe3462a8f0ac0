/*
 * Reads the versions and unique ids of the arm and the control box from the controller, checks
 * that each set is complete and shows them in two tables. A run collects the values in stages on
 * the exam thread and stores them under mutex_; fault or success then ends it. The queued status
 * signal brings the GUI thread to updateUi, which copies the values under the same lock and fills
 * the tables from the copies. Version, boot and slave board data only decide which rows and
 * columns show. The mutex is not recursive, so it must be free before any helper that locks it is
 * called.
 */
#include "version_uuid_test_item.h"

#include <QDebug>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLabel>
#include <QMetaType>
#include <QMutexLocker>
#include <QTableWidget>

#include <algorithm>

#include "relmo/relmo.h"
#include "robot_info.h"
#include "test_item_frame.h"
#include "ui_version_uuid_test_item.h"
#include "zorv_sdk/common/zorv_exception.h"
#include "zorv_sdk/interface/robot_state.h"
#include "zorv_sdk/interface/system_info.h"

namespace kovo {
namespace tovex {

using common_interface::ZorvException;

namespace {

// Columns of the two tables: joints 1 to 6, tool, base; master and slave board.
constexpr int kJointColumns = 8;
constexpr int kBoardColumns = 2;
// Rows 0 to 2 hold firmware, hardware and unique id; this fourth one is hidden when there are no
// boot versions to show.
constexpr int kBootRow = 3;
// From this controller version on, the slave board column follows the
// robot description's firmware table.
const QString kSlaveColumnVersion = QStringLiteral("0.31.0-alpha.163");

// The controller versions that keep boot versions.
bool bootKept(const QString& version)
{
    // Two bounded ranges and one open end. The version is empty when the controller did not report
    // one, and the last condition keeps that empty text away from the comparison.
    return TestItemFrame::isInRange(version, QStringLiteral("0.29.5-rc.8"), QStringLiteral("0.31.0-alpha.1")) ||
           TestItemFrame::isInRange(version, QStringLiteral("0.31.0-rc.11"), QStringLiteral("0.32.0-alpha.1")) ||
           (!version.isEmpty() && TestItemFrame::compareVersions(version, QStringLiteral("0.32.0-alpha.71")) >= 0);
}

// Long ids on lines of 8, the last line taking the rest (8 to 15).
QString brokenUuid(const std::string& uuid)
{
    QString text = QString::fromStdString(uuid);
    const int length = text.size();
    if (length >= 16) {
        // Each break already inserted shifts the text by one, hence the k - 1. With 24 characters
        // the breaks go in at 8 and 17, giving 8, 8 and 8; with 20 there is a single break at 8,
        // leaving lines of 8 and 12.
        for (int k = 1; k <= length / 8 - 1; ++k) {
            text.insert(k * 8 + (k - 1), QLatin1Char('\n'));
        }
    }
    return text;
}

void setCell(QTableWidget* table, int row, int column, const QString& text)
{
    // No item is created here, so a text shows only in cells that already have one.
    if (QTableWidgetItem* item = table->item(row, column)) {
        item->setText(text);
    }
}

QString joined(const QVector<int>& values)
{
    QStringList parts;
    for (int v : values) {
        parts << QString::number(v);
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace

VersionUUIDTestItem::VersionUUIDTestItem(int id, QWidget* parent)
    : TestItemInterface(id, parent), ui(new Ui::VersionUUIDTestItem)
{
    // Creates the widgets that init works on, so it has to come before that call.
    ui->setupUi(this);
    qRegisterMetaType<QVector<int>>("QVector<int>");
    setName(tr("Version information/UUID written and compliant with specifications"));
    setTitle(tr("Version/UUID"));
    init();
}

VersionUUIDTestItem::~VersionUUIDTestItem()
{
    // Frees only the structure that holds the pointers; the widgets in it are children of this
    // item and go with it.
    delete ui;
}

QString VersionUUIDTestItem::getJointsModelType() const
{
    QMutexLocker locker(&mutex_);
    return joints_model_type_;
}

QString VersionUUIDTestItem::firmwareRow(const QTableWidget* table)
{
    QStringList cells;
    for (int column = 0; column < table->columnCount(); ++column) {
        // Takes the text as the table shows it, including anything appended to the first control
        // box cell, so the result depends on updateUi having run. A cell without an item adds an
        // empty text, which keeps the later columns in their places.
        const QTableWidgetItem* item = table->item(0, column);
        cells << (item ? item->text() : QString());
    }
    return QLatin1Char('{') + cells.join(QStringLiteral(", ")) + QLatin1Char('}');
}

QString VersionUUIDTestItem::getRobotFirmwareVersion() const
{
    return firmwareRow(ui->tbw_joint_version);
}

QString VersionUUIDTestItem::getControlBoxFirmwareVersion() const
{
    return firmwareRow(ui->tbw_control_box);
}

QString VersionUUIDTestItem::getRobotDetails() const
{
    // jointValues returns a copy made under the lock, so the formatting runs without holding up
    // the exam thread.
    return tr("Robot:") + QLatin1Char(' ') + versionMapToString(versionMap(jointValues(), kJointColumns));
}

QString VersionUUIDTestItem::getControlBoxDetails() const
{
    return tr("ContorBox:") + QLatin1Char(' ') + versionMapToString(versionMap(boardValues(), kBoardColumns));
}

void VersionUUIDTestItem::initTable(QTableWidget* table, QLabel*& corner, const char* corner_name,
                                    const QString& corner_text)
{
    table->setMinimumHeight(TestItemFrame::tableHeight(table));
    // corner is a reference to the member, because showEvent needs the label again to fit it to
    // the final header width.
    corner = TestItemFrame::setUpTable(table, corner_text, QLatin1String(corner_name));
    TestItemFrame::centreCells(table);
    for (int row = 0; row < table->rowCount(); ++row) {
        if (QTableWidgetItem* header = table->verticalHeaderItem(row)) {
            header->setTextAlignment(Qt::AlignCenter);
        }
    }
    table->setCurrentCell(-1, -1); // no cell stands out
}

void VersionUUIDTestItem::init()
{
    initTable(ui->tbw_joint_version, lbl_tbw_joint_top_left_, "lbl_tbw_joint_top_left_", tr("Robot"));
    initTable(ui->tbw_control_box, lbl_tbw_control_box_top_left_, "lbl_tbw_control_box_top_left_", tr("Control"));
    // setStatus is called on the exam thread during a run, while the slot touches widgets. The
    // queued connection moves the call to the GUI thread; it relies on the status type that the
    // base constructor registers.
    connect(this, &TestItemInterface::sigStatusChanged, this, &VersionUUIDTestItem::onStatusChanged,
            Qt::QueuedConnection);
    reset();
    updateUi();
    TestItemFrame::showHeader(this, ui->lbl_title, ui->frm_status, ui->lbl_status);
}

void VersionUUIDTestItem::reset()
{
    TestItemFrame::reset(this, {mutex_, tips_}, [this] {
        // Nothing of an earlier robot may reach this run's form or report.
        joint_firmware_versions_.clear();
        joint_hardware_versions_.clear();
        joint_uuids_.clear();
        interface_board_firmware_versions_.clear();
        interface_board_hardware_versions_.clear();
        interface_board_uuids_.clear();
        firmware_version_info_.clear();
        // A version left from another controller would decide on the boot row and the slave column
        // of the next one if reading the new version fails.
        control_software_version_.clear();
        boot_joint_versions_.clear();
        boot_interface_board_versions_.clear();
        // False together with an empty slave_mcu_ keeps the slave board column visible, which is
        // also the state when no robot information is available.
        has_firmware_config_ = false;
        slave_mcu_.clear();
        joints_model_type_.clear();
    });
}

void VersionUUIDTestItem::updateUi()
{
    {
        // The block ends the lock before the table updates, because jointValues and boardValues
        // lock the same mutex and would otherwise deadlock.
        QMutexLocker locker(&mutex_);
        TestItemFrame::showTips(ui->frm_tips, ui->lbl_tips, tips_);
    }
    updateJointVersionTable();
    updateControlBoxVersionTable();
}

void VersionUUIDTestItem::onStatusChanged(TestStatus old_status, TestStatus new_status)
{
    Q_UNUSED(old_status)
    TestItemFrame::showStatus(ui->frm_status, ui->lbl_status, new_status);
    if (new_status == Testing) {
        // Replaces the text showStatus was asked to show with this class's own translation of the
        // word.
        ui->lbl_status->setText(tr("Testing"));
    }
    // The call is queued, so the values read here are those stored at delivery, which may be newer
    // than the status passed in.
    updateUi();
}

void VersionUUIDTestItem::showEvent(QShowEvent* event)
{
    QHeaderView* joints = ui->tbw_joint_version->verticalHeader();
    QHeaderView* boards = ui->tbw_control_box->verticalHeader();
    // Both row headers get the width of the wider one, so that the columns of the two tables start
    // at the same position.
    const int width = std::max(joints->width(), boards->width());
    joints->setMinimumWidth(width);
    boards->setMinimumWidth(width);
    // The corner labels cover the area beside the row headers, so they are fitted after the header
    // widths are set.
    TestItemFrame::fitCorner(lbl_tbw_joint_top_left_, ui->tbw_joint_version);
    TestItemFrame::fitCorner(lbl_tbw_control_box_top_left_, ui->tbw_control_box);
    TestItemInterface::showEvent(event);
}

void VersionUUIDTestItem::fault(const QString& msg)
{
    // infoText locks mutex_ twice, so no caller may hold it. The dump after the message shows what
    // had been read up to the failure; a set that is still incomplete appears in it as empty
    // braces.
    TestItemFrame::conclude(this, NG, QtWarningMsg, msg, tr("Tips: ") + msg + QStringLiteral("\r\n") + infoText(),
                            {mutex_, tips_});
}

void VersionUUIDTestItem::success()
{
    TestItemFrame::pass(this, infoText());
}

QString VersionUUIDTestItem::infoText() const
{
    // Joins the same two dumps that getRobotDetails and getControlBoxDetails return singly. The
    // lock is released between them, which does no harm on the exam thread since that is where a
    // run writes the values.
    return tr("Robot:") + QLatin1Char(' ') + versionMapToString(versionMap(jointValues(), kJointColumns)) +
           QStringLiteral(",\r\n") + tr("ContorBox:") + QLatin1Char(' ') +
           versionMapToString(versionMap(boardValues(), kBoardColumns));
}

VersionUUIDTestItem::TableValues VersionUUIDTestItem::jointValues() const
{
    QMutexLocker locker(&mutex_);
    // The initialisers follow the field order of TableValues, so a new field has to be added in
    // the same place here and in boardValues. Joints have no firmware info, hence the empty text.
    return TableValues{joint_firmware_versions_, joint_hardware_versions_, joint_uuids_, boot_joint_versions_,
                       control_software_version_, QString(), has_firmware_config_, slave_mcu_};
}

VersionUUIDTestItem::TableValues VersionUUIDTestItem::boardValues() const
{
    QMutexLocker locker(&mutex_);
    return TableValues{interface_board_firmware_versions_, interface_board_hardware_versions_, interface_board_uuids_,
                       boot_interface_board_versions_,     control_software_version_,         firmware_version_info_,
                       has_firmware_config_,               slave_mcu_};
}

VersionUUIDTestItem::VersionMap VersionUUIDTestItem::versionMap(const TableValues& values, int columns)
{
    VersionMap map;
    // All three lists are indexed up to columns below, so one of another length gives an empty map
    // instead of a partial one.
    if (values.firmware.size() != columns || values.hardware.size() != columns || values.uuids.size() != columns) {
        return map;
    }
    std::vector<std::string> firmware;
    std::vector<std::string> hardware;
    std::vector<std::string> uuids;
    for (int i = 0; i < columns; ++i) {
        firmware.push_back(TestItemFrame::packedVersionText(values.firmware[i]).toStdString());
        hardware.push_back(TestItemFrame::packedVersionText(values.hardware[i]).toStdString());
        uuids.push_back(values.uuids[i]);
    }
    map.emplace_back("firmware", firmware);
    map.emplace_back("hardware", hardware);
    map.emplace_back("uuid", uuids);
    // The boot list is built from the degrees of freedom and not from the table: six joints plus
    // tool and base make the 8 entries needed, while seven joints would make 9 and the key would
    // be left out.
    if (bootKept(values.version) && values.boot.size() == values.uuids.size()) {
        std::vector<std::string> boot;
        for (int v : values.boot) {
            boot.push_back(TestItemFrame::packedVersionText(v).toStdString());
        }
        map.emplace_back("boot", boot);
    }
    return map;
}

QString VersionUUIDTestItem::versionMapToString(const VersionMap& map)
{
    QStringList parts;
    for (const auto& entry : map) {
        QStringList values;
        for (const std::string& v : entry.second) {
            values << QString::fromStdString(v);
        }
        // Only the key passes through arg; the values are appended afterwards, so a percent sign
        // in an id is not taken for a placeholder. A firmware list of a and b becomes "firmware":
        // {a, b}.
        parts << QStringLiteral("\"%1\": {").arg(QString::fromStdString(entry.first)) +
                     values.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    // An empty map still gives both braces with an empty line between them. Lists stand in braces
    // too, so the text is for reading and cannot be parsed as JSON.
    return QStringLiteral("{\r\n") + parts.join(QStringLiteral(",\r\n")) + QStringLiteral("\r\n}");
}

void VersionUUIDTestItem::fillTable(QTableWidget* table, const TableValues& values)
{
    const int columns = table->columnCount();
    // The same completeness rule as in versionMap, measured against the table's own column count;
    // it also guards the indexing below.
    if (values.firmware.size() != columns || values.hardware.size() != columns || values.uuids.size() != columns) {
        // No complete set: no value of an earlier run stays in the cells.
        for (int row = 0; row < table->rowCount(); ++row) {
            for (int column = 0; column < columns; ++column) {
                setCell(table, row, column, QString());
            }
        }
        return;
    }
    for (int i = 0; i < columns; ++i) {
        setCell(table, 0, i, TestItemFrame::packedVersionText(values.firmware[i]));
        setCell(table, 1, i, TestItemFrame::packedVersionText(values.hardware[i]));
        setCell(table, 2, i, brokenUuid(values.uuids[i]));
    }
    // Ids of 16 characters or more now take several lines, so the row height has to follow the new
    // text.
    table->resizeRowToContents(2);
    // The same condition as in versionMap, so the table shows a boot row exactly when the dump of
    // the same values has a boot entry.
    const bool boot = bootKept(values.version) && values.boot.size() == values.uuids.size();
    if (boot) {
        for (int i = 0; i < columns; ++i) {
            setCell(table, kBootRow, i, TestItemFrame::packedVersionText(values.boot[i]));
        }
    }
    table->setRowHidden(kBootRow, !boot);
}

void VersionUUIDTestItem::updateJointVersionTable()
{
    fillTable(ui->tbw_joint_version, jointValues());
}

void VersionUUIDTestItem::updateControlBoxVersionTable()
{
    // One copy serves both the column decision and the cells, so a run writing meanwhile cannot
    // mix two states.
    const TableValues values = boardValues();
    QTableWidget* table = ui->tbw_control_box;
    const bool complete = values.firmware.size() == kBoardColumns && values.hardware.size() == kBoardColumns &&
                          values.uuids.size() == kBoardColumns;
    if (complete && !values.version.isEmpty() &&
        TestItemFrame::compareVersions(values.version, kSlaveColumnVersion) >= 0) {
        // Hidden only when a firmware table exists and names no slave controller. Without such a
        // table, or with a slave named in it, the column is shown.
        table->setColumnHidden(1, values.hasFirmwareConfig && values.slaveMcu.isEmpty());
    }
    fillTable(table, values);
    if (!values.firmwareInfo.isEmpty() && !values.firmware.isEmpty()) {
        // Has to follow fillTable, which writes the plain version into this cell. With the info
        // text x the cell reads as the version followed by -x; the dumps from versionMap stay
        // without this suffix.
        setCell(table, 0, 0,
                TestItemFrame::packedVersionText(values.firmware[0]) + QLatin1Char('-') + values.firmwareInfo);
    }
}

QMap<QString, int> VersionUUIDTestItem::convertJsonStringToMap(const QString& json)
{
    QMap<QString, int> map;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    if (document.isNull()) {
        qDebug().noquote() << "Invalid json string:" << json;
        return map;
    }
    const QJsonObject object = document.object(); // empty for an array
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool ok = false;
        // toString gives an empty text for anything but a JSON string, so numbers must arrive
        // quoted: from {"joint1": "5", "tool": 7} only joint1 is kept. Skipped keys later read as
        // 0 through the default of value().
        const int value = it.value().toString().toInt(&ok);
        if (!ok) {
            qDebug().noquote() << QStringLiteral("Convert failed! key：") << it.key() << QStringLiteral("，value：")
                               << it.value().toVariant().toString();
            continue;
        }
        map.insert(it.key(), value);
    }
    return map;
}

void VersionUUIDTestItem::getBootInterfaceVersionInfo(const std::shared_ptr<zorv_sdk::Relmo>& relmo)
{
    try {
        // Leaving early here or below keeps both boot lists empty; their size then differs from
        // that of the ids and the boot row stays hidden.
        if (TestItemFrame::customParameter(relmo, "hardware_interface_version") == QLatin1String("LEGACY")) {
            qDebug() << "legacy cannot get boot_version";
            return;
        }
        const QString text = TestItemFrame::customParameter(relmo, "boot_version");
        if (text.isEmpty()) {
            qDebug() << "boot_version is empty.";
            return;
        }
        const QMap<QString, int> map = convertJsonStringToMap(text);
        // Needed only for the number of joints, which decides how many jointN keys are looked up.
        const auto state = relmo->getRealTimeState();
        QVector<int> joints;
        for (int i = 1; i <= state->getDof(); ++i) {
            joints << map.value(QStringLiteral("joint%1").arg(i), 0);
        }
        // The order has to match the table columns: the joints first, then tool and base. A key
        // the controller did not send counts as 0 and keeps its column.
        joints << map.value(QStringLiteral("tool"), 0) << map.value(QStringLiteral("base"), 0);
        const QVector<int> boards = {map.value(QStringLiteral("master_board"), 0),
                                     map.value(QStringLiteral("slave_board"), 0)};
        {
            // The controller calls and the parsing are done by now, so the GUI thread waits only
            // for two assignments, and it sees both lists change together.
            QMutexLocker locker(&mutex_);
            boot_joint_versions_ = joints;
            boot_interface_board_versions_ = boards;
        }
        qDebug().noquote() << "boot_joint_versions_ :" << joined(joints) << ", boot_interface_board_versions_ :"
                           << joined(boards);
    } catch (const ZorvException& e) {
        // Boot versions are optional: the failure is logged and the run goes on to the checks that
        // decide the result.
        qDebug() << "getHardwareCustomParameters boot_version catch:" << e.what();
    }
}

bool VersionUUIDTestItem::getJointVersionInfo(const std::shared_ptr<zorv_sdk::Relmo>& relmo)
{
    try {
        const auto state = relmo->getRobotState();
        const std::vector<int> jointFirmware = state->getJointFirmwareVersions();
        QVector<int> firmware(jointFirmware.begin(), jointFirmware.end());
        // Tool and base follow the joints in all three lists, so that one index means the same
        // part in each and matches the table column.
        firmware << state->getToolFirmwareVersion() << state->getPedestalFirmwareVersion();
        const std::vector<int> jointHardware = state->getJointHardwareVersions();
        QVector<int> hardware(jointHardware.begin(), jointHardware.end());
        hardware << state->getToolHardwareVersion() << state->getPedestalHardwareVersion();
        const std::vector<std::string> jointUuids = state->getJointUniqueIds();
        QVector<std::string> uuids(jointUuids.begin(), jointUuids.end());
        uuids << state->getToolUniqueId() << state->getPedestalUniqueId();
        {
            // Stored before the size check, and in a block of its own, because fault below locks
            // the mutex again through infoText.
            QMutexLocker locker(&mutex_);
            joint_firmware_versions_ = firmware;
            joint_hardware_versions_ = hardware;
            joint_uuids_ = uuids;
        }
        // Six joints plus tool and base make 8. A robot reporting seven joints would give 9
        // entries in each list and fail here, although the lists agree with each other.
        if (uuids.size() == firmware.size() && uuids.size() == hardware.size() && uuids.size() == kJointColumns) {
            return true;
        }
        qDebug().nospace() << "firmware_versions.size =" << firmware.size()
                           << ", hardware_versions.size =" << hardware.size() << ", uuids.size =" << uuids.size()
                           << ", need size =" << kJointColumns;
        fault(tr("Incorrect joint information obtained."));
        return false;
    } catch (const ZorvException& e) {
        fault(tr("Get hardware custom parameters failed: %1").arg(QString::fromUtf8(e.what())));
        return false;
    }
}

bool VersionUUIDTestItem::getInterfaceBoardVersionInfo(const std::shared_ptr<zorv_sdk::Relmo>& relmo)
{
    try {
        const auto state = relmo->getRobotState();
        // Master before slave in each list, which is the column order of the control box table.
        const QVector<int> firmware = {state->getMasterBoardFirmwareVersion(), state->getSlaveBoardFirmwareVersion()};
        const QVector<int> hardware = {state->getMasterBoardHardwareVersion(), state->getSlaveBoardHardwareVersion()};
        const QVector<std::string> uuids = {state->getMasterBoardUniqueId(), state->getSlaveBoardUniqueId()};
        {
            QMutexLocker locker(&mutex_);
            interface_board_firmware_versions_ = firmware;
            interface_board_hardware_versions_ = hardware;
            interface_board_uuids_ = uuids;
        }
        // Called with the mutex free, since it takes the lock itself. If this read fails, the
        // version stored at the start of the run stays.
        readControlSoftwareVersion(relmo);
        if (uuids.size() == firmware.size() && uuids.size() == hardware.size() && uuids.size() == kBoardColumns) {
            // Read before locking, so the GUI thread does not wait on a call to the controller. An
            // exception here ends the item through the handler below.
            const QString info = TestItemFrame::customParameter(relmo, "extract_frimware_version_info");
            QMutexLocker locker(&mutex_);
            firmware_version_info_ = info;
            return true;
        }
        qDebug().nospace() << "firmware_versions.size =" << firmware.size()
                           << ", hardware_versions.size =" << hardware.size() << ", uuids.size =" << uuids.size()
                           << ", need size =" << kBoardColumns;
        fault(tr("Incorrect control box information obtained."));
        return false;
    } catch (const ZorvException& e) {
        fault(tr("Get hardware custom parameters failed: %1").arg(QString::fromUtf8(e.what())));
        return false;
    }
}

void VersionUUIDTestItem::readControlSoftwareVersion(const std::shared_ptr<zorv_sdk::Relmo>& relmo)
{
    // Older controllers lack the call: the version only decides which rows
    // show, so the run goes on without it.
    try {
        const QString version = QString::fromStdString(relmo->getSystemInfo()->getControlSoftwareFullVersion());
        // Locked only after the call has returned; if it throws, the stored version is left
        // untouched.
        QMutexLocker locker(&mutex_);
        control_software_version_ = version;
    } catch (const ZorvException& e) {
        qDebug() << "getControlSoftwareFullVersion catch:" << e.what();
    }
}

void VersionUUIDTestItem::clearResults()
{
    reset();
}

TestItemInterface::TestStatus VersionUUIDTestItem::test(std::shared_ptr<zorv_sdk::Relmo> relmo)
{
    qDebug() << "Start test:" << id() << name();
    // Clearing comes before Testing is set, so that the update this status triggers does not show
    // values of the previous run.
    reset();
    setStatus(Testing);
    try {
        // The version and boot reads handle their own ZorvException, so neither can end the run.
        // They come first so that a later failure message can already include boot versions.
        readControlSoftwareVersion(relmo);
        getBootInterfaceVersionInfo(relmo);
        // A null result is accepted: the two fields then keep the defaults set by reset.
        if (RobotInfo* info = TestItemFrame::robotInfo(relmo)) {
            QMutexLocker locker(&mutex_);
            has_firmware_config_ = info->hasFirmwareConfig();
            slave_mcu_ = info->getSlaveMcu();
        }
        // Only for the report: a controller without it does not stop the item.
        try {
            const QString type = TestItemFrame::customParameter(relmo, "joints_model_type_str");
            QMutexLocker locker(&mutex_);
            joints_model_type_ = type;
        } catch (const ZorvException& e) {
            qDebug() << "joints_model_type_str catch:" << e.what();
        }
        // On false, fault has already been called inside the helper, so the board stage is skipped
        // and the status is returned as it stands.
        if (!getJointVersionInfo(relmo)) {
            return status();
        }
        if (getInterfaceBoardVersionInfo(relmo)) {
            // Reached only after both stages returned true; a failed board stage has reported its
            // own fault.
            success();
        }
    } catch (const ZorvException& e) {
        // Locks taken in the try block are released before the handler runs, so fault can lock the
        // mutex again.
        fault(QString::fromUtf8(e.what()));
    }
    return status();
}

} // namespace tovex
} // namespace kovo
