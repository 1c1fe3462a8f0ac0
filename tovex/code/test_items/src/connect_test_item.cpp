/*
 * Checks that the robot can be reached and logged in to, and collects its software versions. A run
 * goes through fixed stages: a plain TCP probe, the SDK connection, login, robot selection and the
 * version queries; the first failing stage ends it with its own message. Address and versions are
 * kept under the mutex, since the exam thread writes them while the GUI and the version getters
 * read them. On success the SDK session is left logged in.
 */
#include "connect_test_item.h"

#include <QDateTime>
#include <QDebug>
#include <QMutexLocker>
#include <QTcpSocket>

#include <atomic>

#include "relmo/relmo.h"
#include "relmo_helper.h"
#include "settings.h"
#include "test_item_frame.h"
#include "ui_connect_test_item.h"
#include "zorv_sdk/common/zorv_exception.h"
#include "zorv_sdk/interface/system_info.h"

namespace kovo {
namespace tovex {

using common_interface::ZorvException;

namespace {

// Probed ahead of the SDK connection so that a control program that is not running gets its own
// message, apart from a failure on the base port.
constexpr quint16 kProbePort = 50000;
constexpr int kProbeTimeoutMs = 30000;
constexpr int kBasePort = 30000;
constexpr int kConnectWaitMs = 25000;
constexpr int kVersionMismatch = common_interface::error_code::kVersionMismatch;

// What the connect callback reports. Shared with the callback, which may
// arrive after the wait has given up.
struct ConnectState
{
    std::atomic<int> result{0};
    // Set after result, so a reader that sees done as true also sees the final result; until then
    // the 0 in result means nothing.
    std::atomic<bool> done{false};
};

QString now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}

} // namespace

ConnectTestItem::ConnectTestItem(int id, QWidget* parent) : TestItemInterface(id, parent), ui(new Ui::ConnectTestItem)
{
    ui->setupUi(this);
    setName(tr("Connection successful"));
    setTitle(tr("Connect"));
    init();
}

ConnectTestItem::~ConnectTestItem()
{
    delete ui;
}

// Returns a copy made under the lock. It is empty until a run has read the versions, and again
// once the next run or clearResults resets the item.
QString ConnectTestItem::getControlSoftwareVersion() const
{
    QMutexLocker locker(&mutex_);
    return control_software_version_;
}

QString ConnectTestItem::getOemVersion() const
{
    QMutexLocker locker(&mutex_);
    return oem_version_;
}

void ConnectTestItem::init()
{
    // Queued so that the widgets are updated on the GUI thread although the status changes on the
    // exam thread, and so that updateUi never locks mutex_ while the emitting code still holds it.
    connect(this, &TestItemInterface::sigStatusChanged, this, &ConnectTestItem::onStatusChanged,
            Qt::QueuedConnection);
    reset();
    updateUi();
    TestItemFrame::showHeader(this, ui->lbl_title, ui->frm_status, ui->lbl_status);
}

void ConnectTestItem::reset()
{
    // The versions and the address go together with the tips; otherwise a run that fails early
    // would show values of the run before.
    TestItemFrame::reset(this, {mutex_, tips_}, [this] {
        robot_ip_.clear();
        control_software_version_.clear();
        oem_version_.clear();
        setup_env_version_.clear();
    });
}

void ConnectTestItem::updateUi()
{
    QMutexLocker locker(&mutex_);
    TestItemFrame::showTips(ui->frm_tips, ui->lbl_tips, tips_);
    ui->lbl_ip->setText(robot_ip_);
    ui->frm_ip->setVisible(!robot_ip_.isEmpty());
    ui->lbl_kovo_version->setText(control_software_version_);
    ui->wd_kovo_version->setVisible(!control_software_version_.isEmpty());
    ui->lbl_oem_version->setText(oem_version_.isEmpty() ? tr("No OEM") : oem_version_);
    // Follows the control software version, not the OEM text: an empty OEM version is a valid
    // answer, shown as "No OEM", but only once the versions have been read.
    ui->wd_oem_version->setVisible(!control_software_version_.isEmpty());
    ui->lbl_setup_env_version->setText(setup_env_version_);
    ui->frm_setup_env_version->setVisible(!setup_env_version_.isEmpty());
}

void ConnectTestItem::onStatusChanged(TestStatus old_status, TestStatus new_status)
{
    Q_UNUSED(old_status)
    qDebug() << Q_FUNC_INFO;
    TestItemFrame::showStatus(ui->frm_status, ui->lbl_status, new_status);
    updateUi();
}

void ConnectTestItem::fault(const QString& msg)
{
    // infoText locks and releases mutex_ while the arguments are built, before the same mutex is
    // handed on for storing the tips. Do not call this with mutex_ held.
    TestItemFrame::conclude(this, NG, QtWarningMsg, msg, tr("Tips: ") + msg + QStringLiteral("\r\n") + infoText(),
                            {mutex_, tips_});
}

void ConnectTestItem::success()
{
    TestItemFrame::pass(this, infoText());
}

// Uses whatever the run has gathered so far: a failure before the version queries gives only the
// address line, since the setup version is still empty.
QString ConnectTestItem::infoText() const
{
    QMutexLocker locker(&mutex_);
    QString text = tr("IP: %1, Port: %2.").arg(robot_ip_).arg(kBasePort);
    if (!setup_env_version_.isEmpty()) {
        text += QStringLiteral("\r\n") + tr("Setup env version: %1.").arg(setup_env_version_);
    }
    return text;
}

void ConnectTestItem::clearResults()
{
    reset();
}

// Blocks for as long as the probe and the connection take, each with its own limit of 30 s and 25
// s, so it must not run on the GUI thread.
TestItemInterface::TestStatus ConnectTestItem::test(std::shared_ptr<zorv_sdk::Relmo> relmo)
{
    qDebug() << "Start test:" << id() << name();
    reset();
    setStatus(Testing);

    // Held until the end of the run: the control program sees one client
    // for as long as the exam item runs.
    QTcpSocket probe;
    try {
        const QString ip = Settings::getIpAddress();
        {
            // The lock ends with this block because fault and success lock the same mutex again
            // through infoText.
            QMutexLocker locker(&mutex_);
            robot_ip_ = ip;
        }

        // An existing login is dropped first, so that the result speaks for a new connection and
        // not for one made earlier.
        if (relmo->hasLogined()) {
            qDebug() << "Currently connected, run disconnectRobot.";
            RelmoHelper::disconnectRobot(relmo);
        }
        qInfo().noquote().nospace() << "Connected to " << ip << ":" << kBasePort;

        probe.abort();
        qDebug().noquote() << QStringLiteral("Connect %1:%2, start time: ").arg(ip).arg(kProbePort) + now();
        probe.connectToHost(ip, kProbePort, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
        if (!probe.waitForConnected(kProbeTimeoutMs)) {
            fault(tr("zorv_control not started: %1.").arg(probe.errorString()));
            return status();
        }
        qDebug().noquote() << QStringLiteral("Connect %1:%2, end time: ").arg(ip).arg(kProbePort) + now();

        auto state = std::make_shared<ConnectState>();
        // The callback holds its own reference to the state, so it can still write there after
        // this method has returned.
        relmo->nonblock_connect2(ip, kBasePort, [state](int result) {
            state->result = result;
            state->done = true;
        });
        TestItemFrame::waitFor(kConnectWaitMs, [&state] { return state->done.load(); });
        // The SDK's own connection state decides. The callback's result only selects the message,
        // and only if it has arrived: a version mismatch is named, while a timeout or another code
        // is reported as a port failure.
        if (!relmo->hasConnected()) {
            fault(state->done && state->result == kVersionMismatch
                      ? tr("SDK version unmatch.")
                      : tr("Failed to connecet to port %1. Please check port again.").arg(kBasePort));
            return status();
        }

        if (relmo->login(Settings::getRobotUser(), Settings::getRobotPassword()) != 0) {
            fault(tr("Login failed!"));
            return status();
        }
        if (!RelmoHelper::selectRobot(relmo, 0)) {
            fault(QString());
            return status();
        }

        QString version;
        // A controller may fail the full version query; catching that here lets the run go on with
        // the version code and hash. With the text 0.31.0 and the hash ab12 this gives
        // 0.31.0+ab12. An exception from these fallback calls reaches the outer handler and fails
        // the item.
        try {
            version = QString::fromStdString(relmo->getSystemInfo()->getControlSoftwareFullVersion());
        } catch (const ZorvException& e) {
            qDebug() << "getControlSoftwareFullVersion:" << e.what();
            const auto info = relmo->getSystemInfo();
            const int code = info->getControlSoftwareVersionCode();
            version = TestItemFrame::packedVersionText(code) + QLatin1Char('+') +
                      QString::fromStdString(info->getControlSoftwareVersionHash());
        }
        // Both queries are made before the lock is taken, so a slow controller does not stall the
        // GUI thread in updateUi.
        const QString oem = TestItemFrame::customParameter(relmo, "oem_version");
        const QString setup = TestItemFrame::customParameter(relmo, "setup_env_version");
        {
            // All three are stored together and before success, whose text includes the setup
            // version and whose status change makes the GUI show them. The block must close first,
            // as infoText locks the mutex again.
            QMutexLocker locker(&mutex_);
            control_software_version_ = version;
            oem_version_ = oem;
            setup_env_version_ = setup;
        }
        success();
    } catch (const ZorvException& e) {
        fault(QString::fromUtf8(e.what()));
    }
    return status();
}

} // namespace tovex
} // namespace kovo
