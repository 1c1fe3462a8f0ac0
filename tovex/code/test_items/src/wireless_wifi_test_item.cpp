/*
 * Checks the name of the controller's wireless network against the serial number of its cabinet.
 * The run in test is a chain of gates, each ending it with its own verdict: the web pendant item,
 * the control box description, the built-in card, the robot's parameters, the HTTP answer, the
 * protocol and at last the name itself. parseJson stores the SSID that checkSsid then compares
 * with serial_tail_, so both must be filled in before. The members are shared with the form under
 * mutex_, which fault, warning and success take again through infoText, so no caller may hold it
 * when calling them.
 */
#include "wireless_wifi_test_item.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QStringList>

#include "controller_http.h"
#include "relmo/realtime_robot_state.h"
#include "relmo/relmo.h"
#include "robot_info.h"
#include "test_item_frame.h"
#include "ui_wireless_wifi_test_item.h"
#include "zorv_sdk/common/zorv_exception.h"

namespace kovo {
namespace tovex {

using common_interface::ZorvException;

namespace {

// The "%1" is still in place when test hands this over; ControllerHttp::get receives the pattern,
// not a finished URL.
constexpr char kWirelessConfigUrl[] = "http://%1:8090/api/network/get-wireless-config";
constexpr char kSsidPattern[] = "^Deziz-[A-Za-z0-9]+-[A-Za-z0-9]{4}-[A-Za-z0-9]{4}$";
// Robots whose own serial number names the cabinet (the control box is
// built into them); every other robot's control box has its own.
constexpr char kOwnCabinetRobots[] = "zorv_OR";
// Two segments of kSegment characters side by side. The three numbers belong together with the
// "{4}" in kSsidPattern: change one alone and the halves overlap, leave a gap or never equal a
// segment.
constexpr int kSerialTail = 8;
constexpr int kSegment = 4;
// The member that carries the network's pass phrase.
constexpr char kSecret[] = "passwd";

// The value with every pass phrase member left out, at any depth.
QJsonValue withoutSecrets(const QJsonValue& value)
{
    // Works on copies, so the caller's answer keeps its pass phrase.
    // {"data":{"ssid":"A","passwd":"x"}} becomes {"data":{"ssid":"A"}}; only members named exactly
    // kSecret are dropped, and a value under another name stays.
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        object.remove(QLatin1String(kSecret));
        for (auto member = object.begin(); member != object.end(); ++member) {
            *member = withoutSecrets(*member);
        }
        return object;
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (auto element = array.begin(); element != array.end(); ++element) {
            *element = withoutSecrets(*element);
        }
        return array;
    }
    return value;
}

QString loggable(const QJsonValue& value)
{
    // Strips first and turns into text afterwards. A value that is neither object nor array comes
    // out as "{}", because toObject gives an empty object for it.
    const QJsonValue clean = withoutSecrets(value);
    const QJsonDocument document = clean.isArray() ? QJsonDocument(clean.toArray()) : QJsonDocument(clean.toObject());
    return QString::fromUtf8(document.toJson(QJsonDocument::Compact));
}

} // namespace

WirelessWifiTestItem::WirelessWifiTestItem(int id, QWidget* parent)
    : TestItemInterface(id, parent), ui(new Ui::WirelessWifiTestItem)
{
    ui->setupUi(this);
    setName(tr("Wireless network compliance"));
    setTitle(tr("WIFI"));
    init();
}

WirelessWifiTestItem::~WirelessWifiTestItem()
{
    delete ui;
}

void WirelessWifiTestItem::init()
{
    // Changes made on the exam thread still arrive queued.
    connect(this, &TestItemInterface::sigStatusChanged, this, &WirelessWifiTestItem::onStatusChanged);
    reset();
    updateUi();
    TestItemFrame::showHeader(this, ui->lbl_title, ui->frm_status, ui->lbl_status);
}

void WirelessWifiTestItem::reset()
{
    // The SSID has to go too: a run that ends before the request still appends infoText to its
    // tips, and would otherwise report the network of the previous run.
    TestItemFrame::reset(this, {mutex_, tips_}, [this] {
        wnic_integrated_ = false;
        new_protocol_ = false;
        serial_tail_.clear();
        ssid_.clear();
    });
}

void WirelessWifiTestItem::updateUi()
{
    QMutexLocker locker(&mutex_);
    ui->lbl_ssid->setText(ssid_);
    // Without an SSID, as after reset or a failed request, the whole row is hidden rather than
    // shown blank.
    ui->wd_ssid->setVisible(!ssid_.isEmpty());
    TestItemFrame::showTips(ui->frm_tips, ui->lbl_tips, tips_);
}

void WirelessWifiTestItem::onStatusChanged(TestStatus old_status, TestStatus new_status)
{
    Q_UNUSED(old_status)
    TestItemFrame::showStatus(ui->frm_status, ui->lbl_status, new_status);
    updateUi();
}

QString WirelessWifiTestItem::infoText() const
{
    QMutexLocker locker(&mutex_);
    return tr("SSID: %1.").arg(ssid_);
}

void WirelessWifiTestItem::fault(const QString& msg)
{
    // infoText locks and releases mutex_ while the arguments are built, before conclude is entered
    // with the same mutex.
    TestItemFrame::conclude(this, NG, QtWarningMsg, msg, tr("Tips: ") + msg + QStringLiteral("\r\n") + infoText(),
                            {mutex_, tips_});
}

void WirelessWifiTestItem::warning(const QString& msg)
{
    TestItemFrame::conclude(this, Warning, QtWarningMsg, msg, tr("Tips: ") + msg + QStringLiteral("\r\n") + infoText(),
                            {mutex_, tips_});
}

void WirelessWifiTestItem::success()
{
    TestItemFrame::pass(this, infoText());
}

bool WirelessWifiTestItem::parseJson(const QJsonObject& reply)
{
    qDebug().noquote() << loggable(reply);
    // Only the JSON boolean true counts; a 1 or the text "true" is a failure. An answer that was a
    // JSON array arrives here as an empty object and fails as well.
    if (reply.isEmpty() || reply.value(QLatin1String("success")) != QJsonValue(true)) {
        fault(tr("Failed to retrieve WIFI information, possibly because the %1 file does not exist, causing %2 to "
                 "fail in proper configuration and startup.")
                  .arg(QStringLiteral("(ARM: /etc/hostapd-5g.conf, /etc/hostapd-2.4g.conf; x86: /etc/create_ap.conf)"),
                       QStringLiteral("hostapd/create_ap")));
        return false;
    }
    const QJsonObject data = reply.value(QLatin1String("data")).toObject();
    if (data.isEmpty()) {
        fault(tr("Data field is missing or invalid."));
        return false;
    }
    // A missing or non-text member gives an empty SSID and still returns true; under the new
    // protocol checkSsid then rejects it for its format.
    const QString ssid = data.value(QLatin1String("ssid")).toString();
    // Locked only now, after the last fault of this method, since fault takes the same
    // non-recursive mutex through infoText.
    QMutexLocker locker(&mutex_);
    ssid_ = ssid;
    return true;
}

bool WirelessWifiTestItem::checkSsid(const QString& ssid)
{
    // The whole name: "$" alone would let a final line break through.
    const QRegularExpression rule{QLatin1String(kSsidPattern)};
    // "Deziz-A-2405-0017" followed by a line feed still matches, but the match covers 17 of its 18
    // characters, so the length test turns it down.
    const QRegularExpressionMatch match = rule.match(ssid);
    if (!match.hasMatch() || match.capturedLength() != ssid.size()) {
        fault(tr("The format of the WIFI name does not comply with the specifications.") +
              tr("Format: %1, Name: %2.").arg(QLatin1String(kSsidPattern), ssid));
        return false;
    }
    // The rule allows no hyphen inside a segment, so a name that got here splits into exactly four
    // parts, with indexes 0 to 3.
    const QStringList segments = ssid.split(QLatin1Char('-'));
    QString tail;
    {
        // Copied out in a block of its own so that the lock is gone before fault or warning asks
        // for it again.
        QMutexLocker locker(&mutex_);
        tail = serial_tail_;
    }
    // With the tail "24050017" the fourth segment must be "0017" and the third "2405". A wrong
    // number is an NG and is tested first; a wrong date alone gives only a warning. An empty
    // serial number matches nothing and ends here.
    if (segments.value(3) != tail.right(kSegment)) {
        fault(tr("The WIFI name does not comply with the specifications. The fourth segment does not match the last "
                 "4 digits of the control cabinet serial number."));
        return false;
    }
    if (segments.value(2) != tail.left(kSegment)) {
        warning(tr("The WIFI name does not comply with the specifications. The third segment does not match the "
                   "production date (year and month) of the control cabinet."));
        return false;
    }
    return true;
}

void WirelessWifiTestItem::clearResults()
{
    reset();
}

TestItemInterface::TestStatus WirelessWifiTestItem::test(std::shared_ptr<zorv_sdk::Relmo> relmo)
{
    qDebug() << "Start test:" << id() << name();
    reset();
    setStatus(Testing);

    if (!web_marlu_test_item_) {
        fault(tr("Failed to obtain WebMarlu test items.") +
              QStringLiteral("web_marlu_test_item_ = %1").arg(QString::number(quintptr(web_marlu_test_item_), 16)));
        return status();
    }
    // Reads the status that item has at this moment, so it must have run earlier in the exam; one
    // not yet run stops this check with a warning.
    if (web_marlu_test_item_->status() != PassTest) {
        warning(tr("Neither WebMarlu is running."));
        return status();
    }
    // Without the control box's description in this exam (a power-on that
    // failed or never ran) the card is not judged: nothing says it is missing.
    RobotInfo* info = TestItemFrame::robotInfo(relmo);
    if (!info || !info->hasControlBoxDescription()) {
        warning(tr("The control box description was not read, so its wireless network card was not checked."));
        return status();
    }
    const bool wnic = info->isWnicIntegrated();
    {
        QMutexLocker locker(&mutex_);
        wnic_integrated_ = wnic;
    }
    if (!wnic) {
        warning(tr("The control box does not have an integrated wireless network card."));
        return status();
    }

    // A local copy lets the protocol decision after the request do without the lock.
    bool new_protocol = false;
    try {
        new_protocol = TestItemFrame::customParameter(relmo, "hardware_interface_version") ==
                       QLatin1String("ROBOT_DRIVER");
        // A type such as "zorv_OR7" starts with kOwnCabinetRobots and takes the robot's own serial
        // number; other types take the control box's.
        const QString type = QString::fromStdString(relmo->getRealTimeState()->getRobotType());
        const QString serial = TestItemFrame::customParameter(
            relmo, type.startsWith(QLatin1String(kOwnCabinetRobots)) ? "get_robot_serial" : "get_cb_serial");
        QMutexLocker locker(&mutex_);
        new_protocol_ = new_protocol;
        // A serial number shorter than eight characters is kept whole, as right gives the entire
        // text then.
        serial_tail_ = serial.right(kSerialTail);
    } catch (const ZorvException& e) {
        // The locker of the try block is already destroyed here, so fault can take mutex_ for its
        // text.
        fault(QString::fromUtf8(e.what()));
        return status();
    }

    const ControllerHttp::Reply reply = ControllerHttp::get(QLatin1String(kWirelessConfigUrl));
    if (!reply.ok) {
        qDebug().noquote() << "Error:" << reply.error;
        if (reply.stopped) {
            reset(); // the exam is being stopped: no answer, nothing to judge
        } else {
            warning(tr("Network error."));
        }
        return status();
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(reply.body, &error);
    if (error.error != QJsonParseError::NoError) {
        // Not logged: the text may hold the pass phrase where it cannot be
        // told apart.
        qDebug().noquote() << QStringLiteral("Response: (%1 bytes, not JSON)").arg(reply.body.size());
        qDebug().noquote() << "Error parsing json: " + error.errorString();
        fault(tr("Error parsing json"));
        return status();
    }
    qDebug().noquote() << "Response:" << loggable(document.isArray() ? QJsonValue(document.array())
                                                                      : QJsonValue(document.object()));
    // Comes before the protocol test so that the warning for an old protocol can already name the
    // SSID that was found.
    if (!parseJson(document.object())) {
        return status();
    }
    if (!new_protocol) {
        warning(tr("The old protocol does not support Wi-Fi name detection."));
        return status();
    }
    QString ssid;
    {
        QMutexLocker locker(&mutex_);
        ssid = ssid_;
    }
    if (!checkSsid(ssid)) {
        return status();
    }
    success();
    return status();
}

} // namespace tovex
} // namespace kovo
