/*
 * Asks the plugin service on the control box over TCP which plugins it has and keeps the answer as
 * one line of text. A run on the exam thread connects, sends one request, takes the JSON reply and
 * stores the text under mutex_; the queued status signal then lets the GUI thread show it. Trouble
 * with the connection or the reply ends in Warning, while an exception from the controller
 * interface ends in NG. The mutex must be free when fault, warning or success is called, because
 * infoText locks it.
 */
#include "wired_marlu_test_item.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMutexLocker>
#include <QStringList>
#include <QTcpSocket>

#include "relmo/relmo.h"
#include "settings.h"
#include "test_item_frame.h"
#include "ui_wired_marlu_test_item.h"
#include "zorv_sdk/common/zorv_exception.h"
#include "zorv_sdk/interface/robot_config.h"

namespace kovo {
namespace tovex {

using common_interface::ZorvException;

namespace {

constexpr quint16 kPluginPort = 29999;
// This wait and the one for the reply follow each other, so a silent service can hold the exam
// thread for up to about 60 seconds.
constexpr int kConnectTimeoutMs = 30000;
constexpr int kReplyTimeoutMs = 30000;
constexpr char kRequest[] = "list plugins";
// The control box whose software has no plugin port.
constexpr char kNoPluginsControlBox[] = "cb_LumaBench";

} // namespace

WiredMarluTestItem::WiredMarluTestItem(int id, QWidget* parent)
    : TestItemInterface(id, parent), ui(new Ui::WiredMarluTestItem)
{
    ui->setupUi(this);
    setName(tr("WiredMarlu is already running"));
    setTitle(tr("WiredMarlu"));
    init();
}

WiredMarluTestItem::~WiredMarluTestItem()
{
    delete ui;
}

QString WiredMarluTestItem::getPluginInfo() const
{
    QMutexLocker locker(&mutex_);
    return plugin_info_;
}

void WiredMarluTestItem::init()
{
    // The slot changes widgets, so it is queued to the GUI thread even when a run sets the status
    // on the exam thread.
    connect(this, &TestItemInterface::sigStatusChanged, this, &WiredMarluTestItem::onStatusChanged,
            Qt::QueuedConnection);
    reset();
    updateUi();
    TestItemFrame::showHeader(this, ui->lbl_title, ui->frm_status, ui->lbl_status);
}

void WiredMarluTestItem::reset()
{
    TestItemFrame::reset(this, {mutex_, tips_}, [this] { plugin_info_.clear(); });
}

void WiredMarluTestItem::updateUi()
{
    // Held to the end of the method so that text and tips belong together; infoText and
    // getPluginInfo must not be called from here, as they lock too.
    QMutexLocker locker(&mutex_);
    ui->lbl_plugin_info->setText(plugin_info_);
    // The text is empty only between a reset and a usable reply, so the frame stays hidden after a
    // warning as well.
    ui->frm_info->setVisible(!plugin_info_.isEmpty());
    TestItemFrame::showTips(ui->frm_tips, ui->lbl_tips, tips_);
}

void WiredMarluTestItem::onStatusChanged(TestStatus old_status, TestStatus new_status)
{
    Q_UNUSED(old_status)
    TestItemFrame::showStatus(ui->frm_status, ui->lbl_status, new_status);
    updateUi();
}

QString WiredMarluTestItem::infoText() const
{
    QMutexLocker locker(&mutex_);
    return tr("Plugin info: %1").arg(plugin_info_);
}

void WiredMarluTestItem::fault(const QString& msg)
{
    TestItemFrame::conclude(this, NG, QtDebugMsg, msg, tr("Tips: ") + msg + QStringLiteral("\r\n") + infoText(),
                            {mutex_, tips_});
}

void WiredMarluTestItem::warning(const QString& msg)
{
    // Differs from fault only in the status passed on.
    TestItemFrame::conclude(this, Warning, QtDebugMsg, msg, tr("Tips: ") + msg + QStringLiteral("\r\n") + infoText(),
                            {mutex_, tips_});
}

void WiredMarluTestItem::success()
{
    TestItemFrame::pass(this, infoText());
}

void WiredMarluTestItem::clearResults()
{
    reset();
}

TestItemInterface::TestStatus WiredMarluTestItem::test(std::shared_ptr<zorv_sdk::Relmo> relmo)
{
    qDebug() << "Start test:" << id() << name();
    reset();
    setStatus(Testing);
    try {
        const QString type = QString::fromStdString(relmo->getRobotConfig()->getControlBoxType());
        qDebug().noquote() << "controlbox type:" << type;
        // Decided before any connection is tried, which spares these boxes the connect timeout.
        if (type == QLatin1String(kNoPluginsControlBox)) {
            warning(tr("R/OR/BQE/BQN controlbox not support WiredMarluTestItem."));
            return status();
        }

        // Local to the run, so it lives on the exam thread and is closed on every return. The
        // waitFor calls below block and need no event loop.
        QTcpSocket socket;
        socket.connectToHost(Settings::getIpAddress(), kPluginPort, QIODevice::ReadWrite,
                             QAbstractSocket::AnyIPProtocol);
        if (!socket.waitForConnected(kConnectTimeoutMs)) {
            qDebug().noquote() << "Failed to connect: " + socket.errorString();
            warning(tr("Failed to connect: ") + socket.errorString());
            return status();
        }
        // The size of the array counts the closing zero, which is not sent: 13 - 1 = 12 bytes.
        socket.write(kRequest, qint64(sizeof(kRequest) - 1));
        socket.flush();
        if (!socket.waitForReadyRead(kReplyTimeoutMs)) {
            qDebug().noquote() << "Failed to receive response:" << socket.errorString();
            warning(tr("Failed to receive response. "));
            return status();
        }
        // What has arrived is the answer: the service writes it at once.
        const QByteArray bytes = socket.readAll();
        qDebug().noquote() << "--->" << QString::fromUtf8(bytes);

        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
        // IllegalValue passes because a reply that is plain text counts as having no plugins.
        // Other errors, such as an object without its closing brace, end in a warning.
        if (error.error != QJsonParseError::NoError && error.error != QJsonParseError::IllegalValue) {
            qDebug().noquote() << "Error parsing JSON: " + error.errorString();
            warning(tr("Error parsing json"));
            return status();
        }
        // Not JSON at all, or no object: no plugins.
        QStringList plugins;
        // Empty for a null document or an array, so the loop adds nothing and the text becomes "No
        // Plugin".
        const QJsonObject object = document.object();
        for (auto plugin = object.constBegin(); plugin != object.constEnd(); ++plugin) {
            // {"abc": "1.0"} gives abc:1.0; a value that is not a string leaves nothing after the
            // colon.
            plugins << plugin.key() + QLatin1Char(':') + plugin.value().toString();
        }
        {
            // The block releases the lock before success, which builds its text through infoText.
            QMutexLocker locker(&mutex_);
            plugin_info_ = plugins.isEmpty() ? tr("No Plugin") : plugins.join(QStringLiteral(", "));
        }
        success();
    } catch (const ZorvException& e) {
        // Socket errors do not throw and were handled above, so this is reached for failures of
        // the controller interface.
        fault(QString::fromUtf8(e.what()));
    }
    return status();
}

} // namespace tovex
} // namespace kovo
