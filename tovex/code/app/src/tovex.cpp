/*
 * Builds the main window around one shared Relmo: the constructor creates the connection object,
 * then the pages, then the exam items, which it hands to the home and details pages. setExamMode
 * decides which navigation buttons show and which page opens. Robot and safety mode reports arrive
 * on whatever thread emits them; they are filtered by the selected robot and by repetition, then
 * logged, and safety changes are also passed to the window's thread as a toast. The destructor
 * undoes this in a fixed order, because the exam thread uses the items and the robot description
 * until it is joined.
 */
#include "tovex.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>
#include <QPushButton>
#include <QThread>
#include <QVariant>

#include <atomic>

#include "about_form.h"
#include "bluetooth_test_item.h"
#include "connect_test_item.h"
#include "control_box_time_test_item.h"
#include "cpu_performance_test_item.h"
#include "details_form.h"
#include "dh_test_item.h"
#include "enable_collision_detection_test_item.h"
#include "friction_test_item.h"
#include "gear_motor_test_item.h"
#include "home_form.h"
#include "io_auto_test_form.h"
#include "log_form.h"
#include "marlu_conflict_test_item.h"
#include "power_on_test_item.h"
#include "release_brakes_test_item.h"
#include "relmo/relmo.h"
#include "relmo_helper.h"
#include "report_form.h"
#include "robot_info.h"
#include "robot_pose_test_item.h"
#include "robot_type_test_item.h"
#include "rt_kernel_test_item.h"
#include "serial_number_test_item.h"
#include "setting_form.h"
#include "settings.h"
#include "test_item_interface.h"
#include "toast_form.h"
#include "ui_tovex.h"
#include "utils.h"
#include "version_uuid_test_item.h"
#include "wired_marlu_test_item.h"
#include "wireless_test_item.h"
#include "wireless_wifi_test_item.h"
#include "zorv_sdk/rpc/rpc_client.h"

namespace kovo {
namespace tovex {

namespace {

// Limits how long a request can block its thread, and so how long shutdown may have to wait for a
// call under way.
constexpr int kRpcTimeoutMs = 2000;
constexpr int kSafetyToastMs = 2500;

// Indexed by mode + 1, because the modes start at -1: entry 0 is mode -1 and the last entry is
// mode 11. A new name must go in the place its enum value gives it. The second string of each pair
// is the translation disambiguation.
const char* const kRobotModeNames[][2] = {
    QT_TRANSLATE_NOOP3("kovo::tovex::Tovex", "NoController", "RobotModeType"),
    QT_TRANSLATE_NOOP3("kovo::tovex::Tovex", "Disconnected", "RobotModeType"),
    QT_TRANSLATE_NOOP3("kovo::tovex::Tovex", "ConfirmSafety", "RobotModeType"),
    QT_TRANSLATE_NOOP3("kovo::tovex::Tovex", "Booting", "RobotModeType"),
    QT_TRANSLATE_NOOP3("kovo::tovex::Tovex", "PowerOff", "RobotModeType"),
    QT_TRANSLATE_NOOP3("kovo::tovex::Tovex", "PowerOn", "RobotModeType"),
    QT_TRANSLATE_NOOP3("kovo::tovex::Tovex", "Idle", "RobotModeType"),
    QT_TRANSLATE_NOOP3("kovo::tovex::Tovex", "BrakeReleasing", "RobotModeType"),
    QT_TRANSLATE_NOOP3("kovo::tovex::Tovex", "BackDrive", "RobotModeType"),
    QT_TRANSLATE_NOOP3("kovo::tovex::Tovex", "Running", "RobotModeType"),
    QT_TRANSLATE_NOOP3("kovo::tovex::Tovex", "Maintaince", "RobotModeType"),
    QT_TRANSLATE_NOOP3("kovo::tovex::Tovex", "Error", "RobotModeType"),
    QT_TRANSLATE_NOOP3("kovo::tovex::Tovex", "PowerOffing", "RobotModeType"),
};
const char* const kRobotModeUndefined[2] = QT_TRANSLATE_NOOP3("kovo::tovex::Tovex", "Undefined", "RobotModeType");

// Indexed by the mode itself, from 0 to 9. Entry 0 also serves for values outside the table.
const char* const kSafetyModeNames[][2] = {
    QT_TRANSLATE_NOOP3("kovo::tovex::Tovex", "Undefined", "SafetyModeType"),
    QT_TRANSLATE_NOOP3("kovo::tovex::Tovex", "Normal", "SafetyModeType"),
    QT_TRANSLATE_NOOP3("kovo::tovex::Tovex", "ReducedMode", "SafetyModeType"),
    QT_TRANSLATE_NOOP3("kovo::tovex::Tovex", "Recovery", "SafetyModeType"),
    QT_TRANSLATE_NOOP3("kovo::tovex::Tovex", "Violation", "SafetyModeType"),
    QT_TRANSLATE_NOOP3("kovo::tovex::Tovex", "ProtectiveStop", "SafetyModeType"),
    QT_TRANSLATE_NOOP3("kovo::tovex::Tovex", "SafeguardStop", "SafetyModeType"),
    QT_TRANSLATE_NOOP3("kovo::tovex::Tovex", "SystemEmergencyStop", "SafetyModeType"),
    QT_TRANSLATE_NOOP3("kovo::tovex::Tovex", "RobotEmergencyStop", "SafetyModeType"),
    QT_TRANSLATE_NOOP3("kovo::tovex::Tovex", "Fault", "SafetyModeType"),
};
// Only marked for translation here; the lookup happens when the text is built, so it follows the
// language in use at that moment.
const char* const kRestartBoard =
    QT_TRANSLATE_NOOP("kovo::tovex::Tovex", "Please restart interface board before continuing with the operation.");
const char* const kUnlockStop =
    QT_TRANSLATE_NOOP("kovo::tovex::Tovex", "Please unlock protective stop before continuing with the operation.");

// The last modes reported, shared by every thread the signals arrive on.
std::atomic<int> lastRobotMode{-1};
// Starts at 0, the Undefined entry, so a first report of 0 counts as no change. lastRobotMode
// starts at -1 with the same effect for NoController.
std::atomic<int> lastSafetyMode{0};

// A reader of one getter of one kind of item, for the exam report.
template <class Item>
ItemReader reader(QString (Item::*getter)() const)
{
    // The cast gives null for a null item or one of another class, and the reader then returns an
    // empty string, so it can be called on an item of a different kind.
    return [getter](TestItemInterface* item) {
        auto* typed = qobject_cast<Item*>(item);
        return typed ? (typed->*getter)() : QString();
    };
}

// The context must be the same string as in the marking macros, and the disambiguation must match
// too; otherwise the lookup misses and the source text comes back untranslated.
QString translated(const char* text, const char* disambiguation = nullptr)
{
    return QCoreApplication::translate("kovo::tovex::Tovex", text, disambiguation);
}

} // namespace

Tovex::Tovex(QWidget* parent) : QMainWindow(parent), ui_(new Ui::Tovex)
{
    // Both lists hold 1, 7 and 16, the items whose pass lets others run. Dropping one of them from
    // a list would leave its dependants skipped in a full run.
    robotTestItems_ = {1, 7, 10, 11, 12, 13, 14, 15, 16, 17};
    controllerTestItems_ = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 18, 19};

    ui_->setupUi(this);
    QThread::currentThread()->setObjectName(QStringLiteral("Tovex"));
    qRegisterMetaType<Tovex::ExamMode>("ExamMode");

    relmo_ = std::make_shared<zorv_sdk::Relmo>();
    auto* robotInfo = new RobotInfo();
    // The description travels with the Relmo as a plain integer address, so code that holds the
    // Relmo can reach it. A property does not own what it points to; the destructor frees it.
    relmo_->setProperty("robot_info", QVariant::fromValue<quint64>(reinterpret_cast<quintptr>(robotInfo)));
    relmo_->getRpcClient()->setRequestTimeout(kRpcTimeoutMs);

    // Direct connections run both mode slots on the emitting thread. The slots therefore must not
    // touch widgets, and the last modes they share are atomic.
    connect(relmo_.get(), &zorv_sdk::Relmo::robotModeChanged, this, &Tovex::onRobotModeChanged, Qt::DirectConnection);
    connect(relmo_.get(), &zorv_sdk::Relmo::safetyModeChanged, this, &Tovex::onSafetyModeChanged,
            Qt::DirectConnection);

    // Pages come first: createTestItems adds its items to the home and details pages and would
    // find null pointers otherwise.
    createPages();
    createTestItems();
}

Tovex::~Tovex()
{
    qDebug() << "kovo::tovex::Tovex::~Tovex" << "start";
    // Saved only in the normal state, so that a maximized or full-screen size does not replace the
    // size the user chose.
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
        Settings::setWindowSize(size());
    }
    // The About window has no parent, so the window's own child cleanup would not free it.
    aboutForm_->deleteLater();
    // No mode slot may run on another thread once the window goes.
    relmo_->disconnect(this);
    // The exam thread uses the items and the description: stop it (the home
    // page joins it) before anything it uses is freed.
    delete homeForm_;
    homeForm_ = nullptr;
    // Deleting a child widget by hand removes it from its parent, so the base class does not
    // delete it a second time.
    delete ioAutoTestForm_;
    ioAutoTestForm_ = nullptr;
    delete ui_;
    // The address is cleared before the object is freed, because other holders of the shared Relmo
    // may outlive this window and would otherwise read a dangling address.
    const quint64 address = relmo_->property("robot_info").toULongLong();
    if (address != 0) {
        relmo_->setProperty("robot_info", QVariant::fromValue<quint64>(0));
        delete reinterpret_cast<RobotInfo*>(static_cast<quintptr>(address));
    }
    qDebug() << "kovo::tovex::Tovex::~Tovex" << "end";
}

void Tovex::createPages()
{
    setWindowTitle(tr("Tovex"));
    navGroup_ = new QButtonGroup(this);
    navGroup_->setExclusive(true);
    connect(navGroup_, &QButtonGroup::idClicked, this, &Tovex::onBtngrpNavBtnClicked);

    homeForm_ = new HomeForm(relmo_, this);
    detailsForm_ = new DetailsForm(relmo_, this);
    ioAutoTestForm_ = new IoAutoTestForm(relmo_, this);
    connect(this, &Tovex::sigChangeExamMode, ioAutoTestForm_, &IoAutoTestForm::onReturned);
    auto* robotRun = new QWidget(this);
    logForm_ = new LogForm(this);
    settingForm_ = new SettingForm(this);
    reportForm_ = new ReportForm(this);

    // The row number is both the stack index and the button id, and it must equal the Page enum.
    // Row 3, for instance, is the robot run page and has to stay RobotRunPage.
    const struct
    {
        QWidget* page;
        QAbstractButton* button;
    } pages[] = {
        {homeForm_, ui_->pbn_home},     {detailsForm_, ui_->pbn_details}, {ioAutoTestForm_, ui_->pbn_io_auto_test},
        {robotRun, ui_->pbn_robot_run}, {logForm_, ui_->pbn_log},         {settingForm_, ui_->pbn_setting},
        {reportForm_, ui_->pbn_view_report},
    };
    for (int id = 0; id < static_cast<int>(std::size(pages)); ++id) {
        // Inserting at the row number puts these pages ahead of any the stack already holds, which
        // keeps index and id equal.
        ui_->stk_views->insertWidget(id, pages[id].page);
        navGroup_->addButton(pages[id].button, id);
    }

    // Fills the details page for the item before showing it, then checks the button so that the
    // navigation agrees with the page on view.
    connect(homeForm_, &HomeForm::sigGotoDetails, this, [this](int id) {
        detailsForm_->onGotoDetails(id);
        ui_->stk_views->setCurrentIndex(DetailsPage);
        ui_->pbn_details->setChecked(true);
    });
    connect(homeForm_, &HomeForm::sigTestObjectChanged, detailsForm_, &DetailsForm::onTestObjectChanged);
    // "Return" powers the robot off and closes the connection: not while
    // the exam thread drives the robot.
    connect(homeForm_, &HomeForm::sigTestingChanged, ui_->pbn_change_exam_mode,
            [this](bool testing) { ui_->pbn_change_exam_mode->setEnabled(!testing); });
    // A change of test object in the settings goes to both pages, so they keep showing the same
    // selection.
    connect(settingForm_, &SettingForm::sigTestObjectChanged, homeForm_, &HomeForm::onTestObjectChanged);
    connect(settingForm_, &SettingForm::sigTestObjectChanged, detailsForm_, &DetailsForm::onTestObjectChanged);

    aboutForm_ = new AboutForm();
    aboutForm_->hide();
    // Hides only the button; the page stays in the stack under its index.
    ui_->pbn_setting->hide();
}

void Tovex::createTestItems()
{
    // The ids are a contract with TestManager, which gates on 1, 7 and 16 and takes the last id as
    // the progress total. The list below must stay in id order, since items run in the order they
    // are added and a gate has to run before what it guards.
    auto* connect = new ConnectTestItem(1);
    auto* wired = new WiredMarluTestItem(2);
    auto* web = new WirelessTestItem(3);
    auto* conflict = new MarluConflictTestItem(4);
    // The conflict item gets the same objects that run as 2 and 3, not new ones, and both come
    // before it in the run.
    conflict->setWiredMarluTestItem(wired);
    conflict->setWebMarluTestItem(web);
    auto* wifi = new WirelessWifiTestItem(8);
    // The WiFi item is linked to item 3 in the same way; being number 8, it also runs later.
    wifi->setWebMarluTestItem(web);
    const QList<TestItemInterface*> items = {
        connect,
        wired,
        web,
        conflict,
        new ControlBoxTimeTestItem(5),
        new RTKernelTestItem(6),
        new PowerOnTestItem(7),
        wifi,
        new RobotTypeTestItem(9),
        new EnableCollisionDetectionTestItem(10),
        new SerialNumberTestItem(11),
        new VersionUUIDTestItem(12),
        new GearMotorTestItem(13),
        new DHTestItem(14),
        new FrictionTestItem(15),
        new ReleaseBrakesTestItem(16),
        new RobotPoseTestItem(17),
        new CpuPerformanceTestItem(18),
        new BluetoothTestItem(19),
    };
    // Both pages and items_ hold the same pointers, so a result stored in an item is seen by each
    // of them.
    for (TestItemInterface* item : items) {
        homeForm_->addTestItem(item);
        detailsForm_->addTestItem(item);
        items_.append(item);
    }

    ExamReportReaders readers;
    // Each reader is bound to one item class and gives an empty string for others, so the report
    // code needs no knowledge of the concrete classes.
    readers.controlSoftwareVersion = reader(&ConnectTestItem::getControlSoftwareVersion);
    readers.oemVersion = reader(&ConnectTestItem::getOemVersion);
    readers.pluginInfo = reader(&WiredMarluTestItem::getPluginInfo);
    readers.controlBoxTime = reader(&ControlBoxTimeTestItem::getLocalTime);
    readers.robotInfo = reader(&SerialNumberTestItem::getRobotInfo);
    readers.controlBoxInfo = reader(&SerialNumberTestItem::getControlBoxInfo);
    readers.serialRobotDetails = reader(&SerialNumberTestItem::getRobotDetails);
    readers.serialControlBoxDetails = reader(&SerialNumberTestItem::getControlBoxDetails);
    readers.jointsModelType = reader(&VersionUUIDTestItem::getJointsModelType);
    readers.robotFirmwareVersion = reader(&VersionUUIDTestItem::getRobotFirmwareVersion);
    readers.controlBoxFirmwareVersion = reader(&VersionUUIDTestItem::getControlBoxFirmwareVersion);
    readers.versionRobotDetails = reader(&VersionUUIDTestItem::getRobotDetails);
    readers.versionControlBoxDetails = reader(&VersionUUIDTestItem::getControlBoxDetails);
    homeForm_->setReportReaders(readers);

    // The id lists are set on both pages before onTestObjectChanged is called, so the call finds
    // them in place.
    homeForm_->setRobotTestItems(robotTestItems_);
    homeForm_->setControllerTestItems(controllerTestItems_);
    detailsForm_->setRobotTestItems(robotTestItems_);
    detailsForm_->setControllerTestItems(controllerTestItems_);
    homeForm_->onTestObjectChanged();
    detailsForm_->onTestObjectChanged();
}

void Tovex::setUsername(QString name)
{
    ui_->lbl_username->setText(name);
    homeForm_->setUsername(name);
    ioAutoTestForm_->setUsername(name);
}

void Tovex::setExamMode(int mode)
{
    // examMode_ starts at -1, so the first call with FactoryMode, which is 0, is not taken for a
    // repeat.
    if (mode == examMode_) {
        return;
    }
    examMode_ = mode;
    QAbstractButton* const exam[] = {ui_->pbn_home, ui_->pbn_details};
    switch (mode) {
    case FactoryMode:
    case LiveMode:
        // Factory and live exams show the same buttons and page; they differ only in the mode
        // passed to the home page.
        for (QAbstractButton* button : exam) {
            button->show();
        }
        ui_->pbn_io_auto_test->hide();
        ui_->pbn_robot_run->hide();
        ui_->pbn_log->show();
        // Called directly because idClicked is emitted for user clicks, not for a button checked
        // from code.
        onBtngrpNavBtnClicked(HomePage);
        homeForm_->setExamMode(mode);
        break;
    case IoAutoTestMode:
        for (QAbstractButton* button : exam) {
            button->hide();
        }
        ui_->pbn_io_auto_test->show();
        ui_->pbn_robot_run->hide();
        ui_->pbn_log->show();
        onBtngrpNavBtnClicked(IoAutoTestPage);
        break;
    case RobotRunMode:
        for (QAbstractButton* button : exam) {
            button->hide();
        }
        ui_->pbn_io_auto_test->hide();
        ui_->pbn_robot_run->show();
        ui_->pbn_log->show();
        onBtngrpNavBtnClicked(RobotRunPage);
        break;
    // An unknown mode is remembered, but buttons and page stay as they were.
    default:
        break;
    }
}

void Tovex::restoreWindowSize()
{
    // Resizing is skipped unless the window is in its normal state, matching the condition under
    // which the destructor saves the size.
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
        resize(Settings::getWindowSize());
    }
}

bool Tovex::powerOffRobot()
{
    return RelmoHelper::powerOffRobot(relmo_);
}

bool Tovex::disconnectRobot()
{
    return RelmoHelper::disconnectRobot(relmo_);
}

QString Tovex::robotModeText(int mode)
{
    QString name;
    // Mode 7 gives index 8, "BackDrive". Mode 12 gives index 13, past the end, and the text
    // becomes "Undefined 12", so an unexpected value can still be read in the log.
    const int index = mode + 1;
    if (index >= 0 && index < static_cast<int>(std::size(kRobotModeNames))) {
        name = translated(kRobotModeNames[index][0], "RobotModeType");
    } else {
        name = translated(kRobotModeUndefined[0], "RobotModeType") + QLatin1Char(' ') + QString::number(mode);
    }
    return tr("Robot mode changed:") + name;
}

QString Tovex::safetyModeText(int mode)
{
    // A value outside 0 to 9 uses entry 0, "Undefined", without the number.
    const bool known = mode >= 0 && mode < static_cast<int>(std::size(kSafetyModeNames));
    QString text = tr("Safety mode changed:") + translated(kSafetyModeNames[known ? mode : 0][0], "SafetyModeType");
    // In the table above, 4 is Violation and 9 is Fault, which ask for a board restart; 5 is
    // ProtectiveStop, which asks for an unlock.
    if (mode == 4 || mode == 9) {
        text += QStringLiteral(": ") + translated(kRestartBoard);
    } else if (mode == 5) {
        text += QStringLiteral(": ") + translated(kUnlockStop);
    }
    return text;
}

void Tovex::onRobotModeChanged(int robot_index, common_interface::RobotModeType mode)
{
    // With no robot selected (-1) a report from any index is accepted, unlike in
    // onSafetyModeChanged.
    const int selected = relmo_->getRobotIndex();
    if (selected != -1 && selected != robot_index) {
        return;
    }
    const int value = static_cast<int>(mode);
    // Storing and comparing happen in one atomic step, so two threads that report the same new
    // mode cannot both log it.
    if (lastRobotMode.exchange(value) == value) {
        return;
    }
    qDebug() << robotModeText(value);
}

void Tovex::onSafetyModeChanged(int robot_index, common_interface::SafetyModeType mode)
{
    const int value = static_cast<int>(mode);
    qDebug() << "Safety mode type: " << value << ", Select robot index: " << robot_index;
    const int selected = relmo_->getRobotIndex();
    // No robot selected: the index -1 of a disconnect matches the empty
    // selection but names no robot, and its mode is no news.
    if (selected == -1 || selected != robot_index) {
        qDebug() << "Select robot index error: " << selected;
        return;
    }
    // Done after the index check, so a report from another robot does not overwrite the last mode
    // of the selected one.
    if (lastSafetyMode.exchange(value) == value) {
        return;
    }
    const QString text = safetyModeText(value);
    qDebug() << text;
    // Runs the toast on the window's thread, as widgets require. The text is captured by value
    // because this slot may have returned by then, and a call still queued when the window is
    // destroyed is dropped.
    QMetaObject::invokeMethod(this, [text]() { ToastForm::showToast(ToastForm::Warning, text, kSafetyToastMs, nullptr); });
}

void Tovex::on_pbn_change_exam_mode_clicked()
{
    // The disconnect comes before the signal, so receivers such as the IO page's onReturned run
    // after it.
    disconnectRobot();
    hide();
    emit sigChangeExamMode();
}

void Tovex::on_pbn_about_clicked()
{
    aboutForm_->show();
}

void Tovex::onBtngrpNavBtnClicked(int id)
{
    // Serves both user clicks and setExamMode; an id without a button changes nothing.
    QAbstractButton* button = navGroup_->button(id);
    if (!button) {
        return;
    }
    button->setChecked(true);
    ui_->stk_views->setCurrentIndex(id);
}

void Tovex::showEvent(QShowEvent* event)
{
    // Happens at each show, so the window is centred again when it comes back after being hidden
    // by "Return".
    QMainWindow::showEvent(event);
    Utils::moveToCenter(this);
}

} // namespace tovex
} // namespace kovo
