/*
 * Takes the exam page from connecting the robots to writing the report. connectRobot connects and
 * logs in one robot, selectRobot then waits for its control-box type and, for the master, rebuilds
 * ios; a start turns part of ios into ioCells and hands them to the worker, whose progress signal
 * ends in onTestProgressChanged. The progress total, the verdict and the report are all taken from
 * ioCells, which is emptied when the stacked widget goes back to page 0, so a report can only
 * cover a run still on display. Long waits serve events on the GUI thread, so other slots of the
 * page can run while one is still waiting.
 */
#include "io_auto_test_form.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QDoubleValidator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QIntValidator>
#include <QLayout>
#include <QLocale>
#include <QMessageBox>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QThread>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <exception>
#include <tuple>

#include "build_info.h"
#include "dialog_loop.h"
#include "flow_layout.h"
#include "io_auto_test_cell.h"
#include "io_auto_test_thread.h"
#include "message_box.h"
#include "relmo/relmo.h"
#include "relmo_helper.h"
#include "robot_info.h"
#include "settings.h"
#include "skin.h"
#include "toast_form.h"
#include "ui_io_auto_test_form.h"
#include "utils.h"
#include "zorv_sdk/common/zorv_exception.h"

namespace kovo {
namespace tovex {

using common_interface::RobotModeType;
using common_interface::ZorvException;
using zorv_sdk::Relmo;

namespace {

constexpr int kPort = 30000;
constexpr int kConnectWaitMs = 10000;
constexpr int kEventSliceMs = 100;
// With kRecheckMs these two bound selectRobot: up to five pauses for the mode and three for the
// type, so about 8 seconds plus the time of the calls themselves.
constexpr int kModeChecks = 5;
constexpr int kTypeReads = 3;
constexpr int kRecheckMs = 1000;
constexpr int kToastMs = 2500;

// A relative path: it resolves against the process's working directory, not the folder of the
// program.
const QString kReportFolder = QStringLiteral("./io_report");
const QString kCrLf = QStringLiteral("\r\n");

// One round of a wait: this thread's pending events, then a short pause so
// that a long wait does not keep a processor busy.
void serveEvents()
{
    // The slice caps one round, so a steady stream of events cannot keep waitFor from looking at
    // its deadline. AllEvents includes user input, so clicks and edits are handled in the middle
    // of a wait.
    QCoreApplication::processEvents(QEventLoop::AllEvents, kEventSliceMs);
    QThread::msleep(1);
}

// Serves events until `done` holds or `ms` have passed; whether it held.
bool waitFor(int ms, const std::function<bool()>& done)
{
    // The condition is tested before the clock: if it already holds, no event is served, and even
    // a wait of 0 ms tests it once. The deadline is only checked between rounds, so a wait can
    // overrun by a slice, or by more if an event handler takes long.
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() >= ms) {
            return false;
        }
        serveEvents();
    }
    return true;
}

// A wait whose condition never holds, so it runs for its full time while the page keeps
// responding.
void pause(int ms)
{
    waitFor(ms, [] { return false; });
}

// The result of a connection attempt, shared with the thread that connects:
// an attempt that ends after the page gave up on it changes nothing.
struct ConnectAttempt
{
    std::atomic<int> result{0};
    std::atomic<bool> done{false};
};

// The word of a status as the summary shows it.
QString statusWord(IoTestStatus status)
{
    return QCoreApplication::translate("QObject", ioTestStatusToString(status).c_str(), "test_item");
}

} // namespace

// In the body, `master` means the parameter, which has been moved from and is empty; code that
// needs the connection belongs in a method such as init(), where the name means the member.
IoAutoTestForm::IoAutoTestForm(std::shared_ptr<Relmo> master, QWidget* parent)
    : QWidget(parent), ui(new Ui::IoAutoTestForm), master(std::move(master)),
      clock([] { return QDateTime::currentDateTime(); })
{
    // The on_<widget>_<signal> slots are connected by name in here, so renaming a widget or such a
    // slot cuts the link without a compile error.
    ui->setupUi(this);
    worker = new IoAutoTestThread();
    // Being an automatic connection, a signal emitted on another thread is queued to the GUI
    // thread, where the slot may touch widgets.
    connect(worker, &IoAutoTestThread::sigProgressChanged, this, &IoAutoTestForm::onTestProgressChanged);
    init();
}

IoAutoTestForm::~IoAutoTestForm()
{
    qDebug() << Q_FUNC_INFO << "start";
    // The worker has no Qt parent and is deleted by hand, first, while the widgets its progress
    // slot writes to still exist.
    delete worker;
    delete ui;
    qDebug() << Q_FUNC_INFO << "end";
}

void IoAutoTestForm::init()
{
    for (QWidget* button : {ui->pbn_connect_master, ui->pbn_connect_slave, ui->pbn_connect_plc, ui->pbn_start_test,
                            ui->pbn_return, ui->pbn_save_report}) {
        Skin::setPropertyPlus("qproperty", QStringLiteral("pbn_0"), button);
    }

    // A validator lets unfinished input stand: an empty field is possible, and timeoutPerIoMs
    // turns it into 0.
    ui->le_network_timeout->setValidator(new QIntValidator(0, 65535, ui->le_network_timeout));
    for (QLineEdit* edit : {ui->le_voltage_deviation, ui->le_current_deviation}) {
        auto* validator = new QDoubleValidator(0.01, 1.0, 10, edit);
        // The text is read back as a C-locale number.
        validator->setLocale(QLocale::c());
        // Shuts out exponents such as 1e-1, which the default notation would accept.
        validator->setNotation(QDoubleValidator::StandardNotation);
        edit->setValidator(validator);
    }

    // Each edit goes to Settings as it happens, not at connect time, so an address is kept even if
    // no connection is tried.
    connect(ui->ip_address_master, &IPAddress::ipChanged, this,
            [](const QString& ip) { Settings::setIpAddressIoAutoTestMaster(ip); });
    connect(ui->ip_address_slave, &IPAddress::ipChanged, this,
            [](const QString& ip) { Settings::setIpAddressIoAutoTestSlave(ip); });
    connect(ui->ip_address_plc, &IPAddress::ipChanged, this,
            [](const QString& ip) { Settings::setIpAddressIoAutoTestPlc(ip); });
    ui->ip_address_master->setIP(Settings::getIpAddressIoAutoTestMaster());
    ui->ip_address_slave->setIP(Settings::getIpAddressIoAutoTestSlave());
    ui->ip_address_plc->setIP(Settings::getIpAddressIoAutoTestPlc());

    // The legend labels carry the same property values as the lamps of the cells, so the same
    // style rules can colour both.
    ui->lbl_no_test->setProperty("io_test_status", QStringLiteral("no_test"));
    ui->lbl_pass_test->setProperty("io_test_status", QStringLiteral("pass_test"));
    ui->lbl_ng->setProperty("io_test_status", QStringLiteral("NG"));

    ui->stk->setCurrentIndex(0);
    // The starting layout has to match index 0 of cmb_test_io, the robot-robot set-up, as
    // on_cmb_test_io_currentIndexChanged would show it.
    ui->frm_plc->hide();
    ui->pbn_connect_plc->setEnabled(false);
}

void IoAutoTestForm::setUsername(QString name)
{
    username = std::move(name);
}

void IoAutoTestForm::setClock(std::function<QDateTime()> newClock)
{
    // Must not be an empty function: clock() is called unchecked at each start and each save.
    clock = std::move(newClock);
}

// ---------------------------------------------------------------------------
// IO list

void IoAutoTestForm::loadIosFromRobotConfig()
{
    // Emptied before anything can fail, so without a master or its RobotInfo the list ends up
    // empty rather than stale. Cells built earlier keep their points through their own shared
    // pointers.
    ios.clear();
    const quint64 address = master ? master->property("robot_info").toULongLong() : 0;
    if (address == 0) {
        return;
    }
    // The property carries a plain address, so nothing here owns the RobotInfo or can tell whether
    // it still exists; whoever sets the property has to keep the object alive or set it to 0.
    const auto* info = reinterpret_cast<const RobotInfo*>(static_cast<quintptr>(address));
    const auto sections = info->getIoConfigures();

    // The row order becomes the order of ios. Indices restart at 0 in each section, so a point is
    // identified by type, interface, direction and index together, not by index alone.
    static const struct
    {
        const char* section;
        Io::IoType ioType;
        Io::InterfaceType interfaceType;
        bool isInput;
    } kSections[] = {
        {"StandardDI", Io::Digital, Io::Standard, true},      {"ToolDIO", Io::Digital, Io::Tool, true},
        {"ConfigurableDI", Io::Digital, Io::Configurable, true}, {"LinkDI", Io::Digital, Io::Link, true},
        {"StandardDO", Io::Digital, Io::Standard, false},     {"ConfigurableDO", Io::Digital, Io::Configurable, false},
        {"LinkDO", Io::Digital, Io::Link, false},             {"StandardAI", Io::Analog, Io::Standard, true},
        {"ToolAI", Io::Analog, Io::Tool, true},               {"StandardAO", Io::Analog, Io::Standard, false},
        {"ToolAO", Io::Analog, Io::Tool, false},
    };
    for (const auto& row : kSections) {
        const auto found = sections.find(row.section);
        if (found == sections.end()) {
            continue;
        }
        const IoConfigure& section = found->second;
        const int n = section.num;
        // A section whose lists disagree with its count is dropped whole, while the others still
        // load. With num 8 and 7 names, for instance, the loop below would read past the end of
        // names.
        if (n != static_cast<int>(section.names.size()) || n != static_cast<int>(section.function.size())) {
            qWarning() << "Digital input IO configuration format error !";
            continue;
        }
        for (int i = 0; i < n; ++i) {
            const size_t at = static_cast<size_t>(i);
            // RobotInfo fills "type" up to num entries; 1 (voltage) should it not.
            const int signalType = at < section.type.size() ? section.type[at] : 1;
            ios.append(std::make_shared<Io>(QString::fromStdString(section.names[at]), row.ioType, row.interfaceType,
                                            row.isInput, i, signalType));
        }
    }
}

QList<std::shared_ptr<Io>> IoAutoTestForm::filterIos(int ioType, int interfaceType, bool isInput)
{
    // The result shares the points with ios instead of copying them. Values that match no
    // enumerator simply give an empty list.
    QList<std::shared_ptr<Io>> out;
    for (const auto& io : ios) {
        if (io->getIoType() == ioType && io->getInterfaceType() == interfaceType && io->isInput() == isInput) {
            out.append(io);
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// Robots

void IoAutoTestForm::on_pbn_connect_master_clicked()
{
    connectMasterRobot();
}

void IoAutoTestForm::on_pbn_connect_slave_clicked()
{
    connectSlaveRobot();
}

void IoAutoTestForm::connectMasterRobot()
{
    connectRobot(true);
}

void IoAutoTestForm::connectSlaveRobot()
{
    connectRobot(false);
}

// Works as a toggle: a connected robot is disconnected, any other is connected, logged in and
// passed to selectRobot. The slave object is made on demand and dropped after a disconnect or a
// refused login; a failed connection keeps it, and the next press uses it again. The master object
// belongs to the rest of the program too and is never reset here.
void IoAutoTestForm::connectRobot(bool isMaster)
{
    QPushButton* button = isMaster ? ui->pbn_connect_master : ui->pbn_connect_slave;
    // Presses during the waits below do nothing.
    const QSignalBlocker blocker(button);
    // Read once, because the operator can still edit the field while the waits below serve events.
    const QString address = (isMaster ? ui->ip_address_master : ui->ip_address_slave)->getIP();
    const QString where = address + QLatin1Char(':') + QString::number(kPort);
    if (!isMaster && !slave) {
        slave = std::make_shared<Relmo>();
    }
    // This copy keeps the connection object alive until the method returns, even after release()
    // has reset slave.
    const std::shared_ptr<Relmo> robot = isMaster ? master : slave;
    if (!robot) {
        return;
    }
    const auto release = [this, isMaster] {
        if (!isMaster) {
            slave.reset();
        }
    };

    try {
        // The direction comes from the connection itself, not from the text on the button.
        if (robot->hasConnected()) {
            qInfo().noquote() << "Disconnected from " + where;
            if (robot->disconnectFromServer() != 0) {
                qWarning().noquote() << "Disconnect from " + where + " FAILED";
            } else {
                selectRobot(isMaster, -1);
            }
            button->setText(tr("Connect"));
            release();
            return;
        }

        qInfo().noquote() << "Connected to " + where;
        button->setText(tr("Connecting"));
        auto attempt = std::make_shared<ConnectAttempt>();
        robot->nonblock_connect2(address, kPort, [attempt](int result) {
            // The order matters: the waiting side reads result only after it has seen done, so
            // result has to be in place by then.
            attempt->result = result;
            attempt->done = true;
        });
        // The return value is not needed: a time-out and a refused connection both show in
        // hasConnected() below.
        waitFor(kConnectWaitMs, [&attempt] { return attempt->done.load(); });
        // This message does not end the attempt; if the robot is not connected either, the general
        // failure message follows it.
        if (attempt->done && attempt->result == -15) {
            MessageBox::warning(this, tr("Prompt"), tr("SDK version unmatch."), QMessageBox::Ok, QMessageBox::NoButton);
        }
        if (!robot->hasConnected()) {
            button->setText(tr("Connect"));
            MessageBox::warning(this, tr("Prompt"),
                                tr("Failed to connecet to port %1. Please check port again.").arg(kPort),
                                QMessageBox::Ok, QMessageBox::NoButton);
            return;
        }
        if (robot->login(Settings::getRobotUser(), Settings::getRobotPassword()) != 0) {
            MessageBox::warning(this, tr("Prompt"), tr("Login failed!"), QMessageBox::Ok, QMessageBox::NoButton);
            // A robot that refused the login is of no use connected.
            robot->disconnectFromServer();
            button->setText(tr("Connect"));
            release();
            return;
        }
        selectRobot(isMaster, 0);
    } catch (const std::exception& e) {
        // Also reached by exceptions from login and from the reads in selectRobot, not just from
        // the connection attempt.
        qCritical() << e.what();
        button->setText(tr("Connect"));
        MessageBox::warning(this, tr("Prompt"), tr("Failed to connecet to ip %1. Please check ip address again.").arg(address),
                            QMessageBox::Ok, QMessageBox::NoButton);
    }
}

void IoAutoTestForm::selectMasterRobot(int index)
{
    selectRobot(true, index);
}

void IoAutoTestForm::selectSlaveRobot(int index)
{
    selectRobot(false, index);
}

// Index -1 only resets the button and the type label and leaves the robot alone. Any other index
// expects a connected, logged-in robot and ends, if its type can be read, with the label set, the
// master's IO list rebuilt and the two types compared.
void IoAutoTestForm::selectRobot(bool isMaster, int index)
{
    QPushButton* button = isMaster ? ui->pbn_connect_master : ui->pbn_connect_slave;
    QLabel* typeLabel = isMaster ? ui->lbl_type_master : ui->lbl_type_slave;
    if (index == -1) {
        button->setText(tr("Connect"));
        typeLabel->setText(tr("Disconnected"));
        return;
    }
    const std::shared_ptr<Relmo> robot = isMaster ? master : slave;
    if (!robot) {
        return;
    }
    button->setText(tr("Disconnect"));
    robot->selectRobot(index);

    // The same state object is asked again after each pause, so the loop relies on it being kept
    // up to date elsewhere. The mode is no condition: after five vain checks, or without a state,
    // the type is read all the same.
    if (const auto state = robot->getRealTimeState()) {
        RobotModeType mode = state->getRobotModeType();
        qDebug() << "get robot state : " << static_cast<int>(mode);
        for (int i = 0; i < kModeChecks && mode == RobotModeType::Disconnected; ++i) {
            pause(kRecheckMs);
            mode = state->getRobotModeType();
            qDebug() << "check robot state : " << static_cast<int>(mode);
        }
    }

    QString type;
    // The pause comes before each read, the first included, so this takes at least one second and
    // at most about three. A missing configuration counts as a failed read, and the first
    // non-empty type ends the loop.
    for (int i = 0; i < kTypeReads && type.isEmpty(); ++i) {
        pause(kRecheckMs);
        if (const auto config = robot->getRobotConfig()) {
            type = QString::fromStdString(config->getControlBoxType());
        }
    }
    qInfo().noquote() << "Controlbox type is " + type;
    // The robot stays connected here; the type label and the IO list keep what they held before.
    if (type.isEmpty()) {
        MessageBox::warning(this, tr("Warning"), tr("Get control box type error."), QMessageBox::Ok,
                            QMessageBox::NoButton);
        return;
    }
    if (isMaster) {
        // The type goes into the RobotInfo before the IO list is read from that same object; keep
        // this order.
        const quint64 address = master->property("robot_info").toULongLong();
        if (address != 0) {
            reinterpret_cast<RobotInfo*>(static_cast<quintptr>(address))->setControlboxType(type);
        }
        loadIosFromRobotConfig();
    }
    // The label is the page's only record of the type: the comparison below and the check at the
    // start of a run both read its text, so it must be set first.
    typeLabel->setText(type);
    checkWhetherTheTwoControlBoxesAreOfTheSameType();
}

bool IoAutoTestForm::bothRobotsReady() const
{
    // The pointer tests have to come first: slave is null until its first connect press and again
    // after a disconnect.
    return slave && master && master->hasConnected() && master->hasLogined() && slave->hasConnected() &&
           slave->hasLogined();
}

void IoAutoTestForm::checkWhetherTheTwoControlBoxesAreOfTheSameType()
{
    // Silent until both robots are ready, so the warning appears when the second one has its type.
    // It only informs; on_pbn_start_test_clicked does the refusing.
    try {
        if (!bothRobotsReady()) {
            return;
        }
        if (ui->lbl_type_master->text() != ui->lbl_type_slave->text()) {
            qDebug().noquote() << "master_type:" + ui->lbl_type_master->text() +
                                      "slave_type:" + ui->lbl_type_slave->text();
            MessageBox::warning(this, tr("Tips"),
                                tr("The two control boxes are of different types and cannot be tested automatically."),
                                QMessageBox::Ok, QMessageBox::NoButton);
        }
    } catch (const ZorvException& e) {
        qDebug() << e.what();
    }
}

void IoAutoTestForm::on_cmb_test_io_currentIndexChanged(int index)
{
    // Other values, such as the -1 of a combo box without a selection, leave the frames as they
    // are.
    if (index == 0) {
        ui->frm_12->show();
        ui->frm_plc->hide();
    } else if (index == 1) {
        ui->frm_12->hide();
        ui->frm_plc->show();
    }
}

// ---------------------------------------------------------------------------
// The exam

void IoAutoTestForm::on_le_voltage_deviation_textChanged(const QString& arg1)
{
    // Runs at each keystroke, so the worker sees unfinished values as well: clearing the field
    // hands it 0, and typing 0.05 hands it 0 until the last digit is in.
    worker->setVoltageDeviation(arg1.toDouble());
}

void IoAutoTestForm::on_le_current_deviation_textChanged(const QString& arg1)
{
    worker->setCurrentDeviation(arg1.toDouble());
}

int IoAutoTestForm::timeoutPerIoMs(const QString& seconds, int points)
{
    if (points <= 0) {
        return 0;
    }
    // For example, "10" with 3 points gives 10000 / 3 = 3333.33, cut to 3333 ms. Rounding down
    // keeps the sum of the shares within the budget.
    const double ms = std::trunc(seconds.toDouble() * 1000.0 / points);
    if (!(ms >= 0.0)) {
        return 0;
    }
    // Converting a double beyond the range of int is undefined, so large values, infinity
    // included, are capped before the cast.
    return ms >= double(INT_MAX) ? INT_MAX : static_cast<int>(ms);
}

// The check for a matching pair applies to the robot-robot set-up only. The cells are built before
// anything else because the progress maximum, the total and the time-out per point all depend on
// their number.
void IoAutoTestForm::on_pbn_start_test_clicked()
{
    const int setUp = ui->cmb_test_io->currentIndex();
    if (setUp == 0) {
        if (!bothRobotsReady() || ui->lbl_type_master->text() != ui->lbl_type_slave->text()) {
            MessageBox::information(this, tr("Tips"),
                                    tr("After connecting the master and slave robots, and the two control box must be "
                                       "of the same type, the test can be carried out."),
                                    QMessageBox::Ok, QMessageBox::NoButton);
            return;
        }
    } else if (setUp != 1) {
        return;
    }

    createIoCells();
    const int n = ioCells.size();
    ui->lbl_test_status->setText(tr("Testing"));
    ui->prb_test->setValue(0);
    ui->prb_test->setMaximum(n);
    ui->lbl_io_test_cnt->setText(QStringLiteral("0"));
    ui->lbl_ios_total->setText(QString::number(n));
    // Stays off until onTestProgressChanged has seen the last point, so an aborted run cannot be
    // saved.
    ui->pbn_save_report->setEnabled(false);
    // Fixed at the start and printed in the report; the report's file name takes the time of
    // saving instead.
    testStartTime = clock().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    // The report names whoever started the run.
    testUsername = username;
    ui->stk->setCurrentIndex(1);

    // Everything the progress slot uses is set up by now; the worker starts last because its first
    // signal may come at once.
    const int timeout = timeoutPerIoMs(ui->le_network_timeout->text(), n);
    if (setUp == 0) {
        worker->startRobotTest(ioCells, master, slave, timeout);
    } else {
        worker->startPlcTest(ioCells, master, timeout);
    }
}

// Cells are made for configurable and standard points only; tool and link points stay in ios
// without a cell. The group order here, safety before general, is also the order of the point
// lines in the report.
void IoAutoTestForm::createIoCells()
{
    ioCells.clear();
    // Any real width replaces this start value. Without cells it is never used, as the last loop
    // then has nothing to visit.
    int width = INT_MIN;
    const auto addGroups = [this, &width](QWidget* area, std::initializer_list<std::tuple<int, int, bool>> groups) {
        FlowLayout* layout = resetFlowLayout(area);
        for (const auto& group : groups) {
            for (const auto& io : filterIos(std::get<0>(group), std::get<1>(group), std::get<2>(group))) {
                auto cell = IoAutoTestCell::create(io, this);
                width = std::max(width, cell->width());
                ioCells.append(cell);
                layout->addWidget(cell.get());
            }
        }
    };
    addGroups(ui->frm_safety, {{Io::Digital, Io::Configurable, true}, {Io::Digital, Io::Configurable, false}});
    addGroups(ui->frm_general, {{Io::Analog, Io::Standard, true},
                                {Io::Analog, Io::Standard, false},
                                {Io::Digital, Io::Standard, true},
                                {Io::Digital, Io::Standard, false}});
    // The widest cell of both areas sets the minimum for all, so that the columns line up; this
    // needs a second pass, since the maximum is known only after the last cell.
    for (const auto& cell : ioCells) {
        cell->setMinimumWidth(width);
    }
}

// Returns an empty FlowLayout on the widget, whatever was there before. A widget holds one layout
// at a time, so one of another kind has to be deleted before the new one can be installed.
FlowLayout* IoAutoTestForm::resetFlowLayout(QWidget* widget)
{
    auto* layout = qobject_cast<FlowLayout*>(widget->layout());
    if (!layout) {
        delete widget->layout();
        layout = new FlowLayout(widget, 0, 5, 5);
    }
    layout->setContentsMargins(0, 0, 0, 0);

    // takeAt hands the item over to the caller, so each one is deleted here. A nested layout is
    // its own item: it is emptied first and then goes with `delete item`. The lambda is held in a
    // std::function so that it can call itself.
    const std::function<void(QLayout*)> empty = [&empty](QLayout* from) {
        while (QLayoutItem* item = from->takeAt(0)) {
            if (QLayout* nested = item->layout()) {
                empty(nested);
            }
            if (QWidget* content = item->widget()) {
                // Leaving the layout does not hide a widget, and a cell may live on until its
                // deferred deletion; without this it would stay visible at its old place.
                content->hide();
                // A cell goes with its last holder; anything else now.
                if (!qobject_cast<IoAutoTestCell*>(content)) {
                    delete content;
                }
            }
            delete item;
        }
    };
    empty(layout);
    return layout;
}

// The value is the number of points done, and the run is over when it equals the number of cells.
// A late signal after the return to page 0 meets an empty ioCells, so a count above 0 only updates
// the display and raises no verdict.
void IoAutoTestForm::onTestProgressChanged(int value)
{
    ui->prb_test->setValue(value);
    ui->lbl_io_test_cnt->setText(QString::number(value));
    if (value != ioCells.size()) {
        return;
    }
    ui->lbl_test_status->setText(tr("Finished"));
    ui->pbn_save_report->setEnabled(true);
    bool failed = false;
    for (const auto& cell : ioCells) {
        // Only NG counts as a failure; a point still at NoTest does not turn the verdict.
        failed = failed || cell->getStatus() == int(IoTestStatus::NG);
    }
    // A return question asked during the run no longer applies: closed
    // unanswered, it discards nothing.
    if (returnQuestion) {
        returnQuestion->done(QDialog::Rejected);
    }
    if (failed) {
        MessageBox::warning(this, tr("Warning"), tr("IO test failed!"), QMessageBox::Ok, QMessageBox::NoButton);
    } else {
        MessageBox::information(this, tr("Tips"), tr("IO test success."), QMessageBox::Ok, QMessageBox::NoButton);
    }
}

void IoAutoTestForm::on_pbn_return_clicked()
{
    if (worker->isRunning()) {
        const QString text = tr("It is currently being tested. Returning will abort the test. Are you sure?");
        qInfo().noquote() << QStringLiteral("MessageBox Information: ") + text;
        auto* box = new MessageBox(this);
        box->setIcon(MessageBox::Information);
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box->setTitle(tr("Tips"));
        box->setText(text);
        // The end of the run closes the question (onTestProgressChanged).
        returnQuestion = box;
        // On false, neither the box nor the page is touched again.
        if (!runWindowModal(box)) {
            return;
        }
        const QMessageBox::StandardButton answer = box->standardButton(box->clickedButton());
        // Once the event loop has deleted the box, the QPointer returnQuestion becomes null by
        // itself.
        box->deleteLater();
        // Anything but an explicit Yes keeps the page, so the results of a run that ended in the
        // meantime remain available for saving.
        if (answer != QMessageBox::Yes) {
            return;
        }
        // Stopped before the page changes, because the change to page 0 drops the cells the worker
        // is testing.
        worker->stop();
    }
    ui->stk->setCurrentIndex(0);
}

void IoAutoTestForm::onReturned()
{
    worker->stop();
    ui->stk->setCurrentIndex(0);
}

// The one place where leaving the results discards them, for both ways back. The signal comes only
// on a real change, so setting page 0 while it is showing does nothing. Clearing ioCells first is
// fine: cells are deleted later by the event loop, so the layouts still hold valid widgets while
// they are emptied.
void IoAutoTestForm::on_stk_currentChanged(int arg1)
{
    if (arg1 != 0) {
        return;
    }
    ioCells.clear();
    resetFlowLayout(ui->frm_safety);
    resetFlowLayout(ui->frm_general);
}

// ---------------------------------------------------------------------------
// The report

void IoAutoTestForm::on_pbn_save_report_clicked()
{
    // Robot-robot examines the slave's control box, robot-PLC the master's.
    const std::shared_ptr<Relmo> tested = ui->cmb_test_io->currentIndex() == 0 ? slave : master;
    // A refusal writes nothing and leaves the results on the page, so saving can be tried again.
    const auto refuse = [this](const QString& why) {
        MessageBox::warning(this, tr("Tips"), tr("The IO exam report was not saved: %1").arg(why), QMessageBox::Ok,
                            QMessageBox::NoButton);
    };
    if (!tested) {
        refuse(tr("the tested robot is not connected."));
        return;
    }

    QString serial;
    try {
        const auto config = tested->getRobotConfig();
        if (!config) {
            refuse(tr("the tested robot is not connected."));
            return;
        }
        // Tested before the serial number is asked for, so such a control box gets its own
        // message.
        if (config->getHardwareCustomParameters("hardware_interface_version") == "LEGACY") {
            qDebug() << "The old protocol robotic arm obtaining the serial numbers are not supported.";
            refuse(tr("the serial number of a control box on the old protocol cannot be read."));
            return;
        }
        serial = QString::fromStdString(config->getHardwareCustomParameters("get_cb_serial"));
    } catch (const ZorvException& e) {
        qDebug() << e.what();
        refuse(tr("the control box serial number could not be read (%1).").arg(QString::fromUtf8(e.what())));
        return;
    }

    // The serial number comes from the device and may hold characters a file name cannot, hence
    // safeFileNamePart. Passing all parts in one arg() call fills the placeholders in a single
    // pass, so a percent sign inside a part is not taken for a placeholder. Milliseconds keep the
    // names of successive saves apart.
    const QString path = QStringLiteral("%1/re_io_%2_%3%4")
                             .arg(kReportFolder, QStringLiteral("box_") + Utils::safeFileNamePart(serial),
                                  clock().toString(QStringLiteral("yyyyMMddhhmmsszzz")), QStringLiteral(".txt"));
    // The result is not checked: a folder that could not be made shows up as the open error below.
    QDir().mkpath(kReportFolder);

    QString text = QStringLiteral("TOVEX-REPORT") + kCrLf;
    text += tr("Exam username: %1\r\n").arg(testUsername);
    text += tr("Report generation time: %1\r\n").arg(testStartTime);
    // An empty serial number does not stop the report; a note takes the place of type and number.
    if (serial.isEmpty()) {
        text += tr("Control box type: %1\r\n").arg(tr("Missing control box serial number"));
    } else {
        text += tr("Control box type: %1(%2)\r\n").arg(RelmoHelper::getRobotFullType(tested), serial);
    }
    text += tr("Tovex version: %1+%2\r\n").arg(QLatin1String(kTovexVersion), QLatin1String(kTovexRevision));
    text += kCrLf;

    // Indexed by the value of IoTestStatus. A status outside 0 to 2 enters no count but is still
    // part of "All": with 32 cells, one of them holding 7, the three counts add up to 31.
    int counts[3] = {0, 0, 0};
    for (const auto& cell : ioCells) {
        const int status = cell->getStatus();
        if (status >= 0 && status <= 2) {
            ++counts[status];
        }
    }
    const auto count = [&counts](IoTestStatus status) {
        return statusWord(status) + QLatin1Char(' ') + QString::number(counts[int(status)]);
    };
    text += tr("Overview of IO exam results") + QStringLiteral(": ") + tr("All") + QLatin1Char(' ') +
            QString::number(ioCells.size()) + QStringLiteral(", ") + count(IoTestStatus::Pass) +
            QStringLiteral(", ") + count(IoTestStatus::NG) + QStringLiteral(", ") + count(IoTestStatus::NoTest) +
            QStringLiteral(".\r\n");
    for (const auto& cell : ioCells) {
        const std::shared_ptr<Io> io = cell->getIo();
        // The status words here stay English whatever the interface language, unlike the
        // translated ones of the summary, and an unknown status reads "No Test". A cell without a
        // point gives a line with an empty name.
        text += QStringLiteral("%1 %2\r\n")
                    .arg(io ? io->getName() : QString(),
                         QString::fromStdString(ioTestStatusToString(static_cast<IoTestStatus>(cell->getStatus()))));
    }

    // Written beside the target and renamed over it at the end: a failed
    // write leaves no partial report.
    QSaveFile file(path);
    // No Text flag, so the line ends already in the string are written unchanged.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        MessageBox::critical(this, tr("Tips"),
                             tr("Report '%1' open failed: %2")
                                 .arg(path, QCoreApplication::translate("QIODevice", file.errorString().toUtf8())),
                             QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }
    const QByteArray bytes = text.toUtf8();
    // A short write counts as a failure, and commit() is then not tried. Only a successful
    // commit() puts the report under its final name.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        // Fetched before cancelWriting(), so the message describes the original failure.
        const QString error = QCoreApplication::translate("QIODevice", file.errorString().toUtf8());
        file.cancelWriting();
        MessageBox::critical(this, tr("Tips"), tr("Report '%1' write failed: %2").arg(path, error), QMessageBox::Ok,
                             QMessageBox::NoButton);
        return;
    }
    ToastForm::showToast(ToastForm::Successed,
                         tr("The IO exam file has been generated") + QStringLiteral(": ") +
                             QFileInfo(path).fileName(),
                         kToastMs, nullptr);
}

} // namespace tovex
} // namespace kovo
