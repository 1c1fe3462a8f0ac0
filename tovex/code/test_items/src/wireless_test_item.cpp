/*
 * Asks the controller's health address once and turns the answer into a pass or a warning; no
 * outcome here is an NG. The run goes through reset, Testing and one ControllerHttp::get, then
 * success or warning, while a request cut short by stopping the exam goes back to reset instead.
 * Status changes reach the form through onStatusChanged, which redraws the status and the tips, so
 * test itself touches no widget. The text shared between the two sides is tips_, under mutex_.
 */
#include "wireless_test_item.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMutexLocker>

#include "controller_http.h"
#include "test_item_frame.h"
#include "ui_wireless_test_item.h"

namespace kovo {
namespace tovex {

namespace {

constexpr char kHealthUrl[] = "http://%1:8090/api/health";

} // namespace

WirelessTestItem::WirelessTestItem(int id, QWidget* parent)
    : TestItemInterface(id, parent), ui(new Ui::WirelessTestItem)
{
    ui->setupUi(this);
    setName(tr("WebMarlu is already running"));
    setTitle(tr("WebMarlu"));
    init();
}

WirelessTestItem::~WirelessTestItem()
{
    delete ui;
}

void WirelessTestItem::init()
{
    // Queued even for changes made on the form's own thread, so init draws the first state itself
    // with updateUi and showHeader instead of waiting for the slot.
    connect(this, &TestItemInterface::sigStatusChanged, this, &WirelessTestItem::onStatusChanged,
            Qt::QueuedConnection);
    reset();
    updateUi();
    TestItemFrame::showHeader(this, ui->lbl_title, ui->frm_status, ui->lbl_status);
}

void WirelessTestItem::reset()
{
    TestItemFrame::reset(this, {mutex_, tips_});
}

void WirelessTestItem::updateUi()
{
    QMutexLocker locker(&mutex_);
    TestItemFrame::showTips(ui->frm_tips, ui->lbl_tips, tips_);
}

void WirelessTestItem::onStatusChanged(TestStatus old_status, TestStatus new_status)
{
    Q_UNUSED(old_status)
    TestItemFrame::showStatus(ui->frm_status, ui->lbl_status, new_status);
    updateUi();
}

void WirelessTestItem::warning(const QString& msg)
{
    TestItemFrame::conclude(this, Warning, QtWarningMsg, msg, tr("Tips: ") + msg, {mutex_, tips_});
}

void WirelessTestItem::success()
{
    TestItemFrame::pass(this);
}

void WirelessTestItem::clearResults()
{
    reset();
}

TestItemInterface::TestStatus WirelessTestItem::test(std::shared_ptr<zorv_sdk::Relmo> relmo)
{
    Q_UNUSED(relmo)
    qDebug() << "Start test:" << id() << name();
    reset();
    setStatus(Testing);

    const ControllerHttp::Reply reply = ControllerHttp::get(QLatin1String(kHealthUrl));
    if (!reply.ok) {
        qDebug().noquote() << "Error:" << reply.error;
        if (reply.stopped) {
            reset(); // the exam is being stopped: no answer, nothing to judge
        } else {
            warning(tr("Network error."));
        }
        return status();
    }
    qDebug().noquote() << "Response:" << QString::fromUtf8(reply.body);
    QJsonParseError error;
    // A text that is not JSON gives an empty object, so the parse error is looked at first to tell
    // it from valid JSON without "success".
    const QJsonObject answer = QJsonDocument::fromJson(reply.body, &error).object();
    if (error.error != QJsonParseError::NoError) {
        qDebug().noquote() << "Error parsing json: " + error.errorString();
        warning(tr("Error parsing json"));
    } else if (answer.value(QLatin1String("success")) == QJsonValue(true)) {
        success();
    } else {
        warning(tr("Data error"));
    }
    return status();
}

} // namespace tovex
} // namespace kovo
