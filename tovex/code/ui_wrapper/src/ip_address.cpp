/*
 * Edits an IPv4 address in four line edits, moving the focus between them as the user types. Field
 * edits run through textChanged, which rebuilds ip_ from the four texts and emits ipChanged; getIP
 * returns that stored string without reading the fields. setIP fills the fields and so passes
 * through the same slot, while the two check functions work on a given string alone.
 */
#include "ip_address.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

// What a field accepts while typing: 0 to 255 in one to three digits, a
// three-digit value below 200 starting with "1".
const QString kFieldPattern = QStringLiteral("(2[0-5]{2}|2[0-4][0-9]|1?[0-9]{1,2})");
const QString kOctetPattern = QStringLiteral("(2[0-4]\\d|25[0-5]|[01]?\\d\\d?)");
const QString kAddressPattern = QStringLiteral("(") + kOctetPattern + QStringLiteral("\\.){3}") + kOctetPattern;
const QString kMaskPattern =
    QStringLiteral("^((128|192)|2(24|4[08]|5[245]))(.(0|(128|192)|2((24)|(4[08])|(5[245])))){3}$");

bool matchesWhole(const QString& pattern, const QString& text)
{
    // Anchoring demands that the whole text match: "1234" fails as an octet although its first
    // three digits would pass.
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
    return re.match(text).hasMatch();
}

} // namespace

IPAddress::IPAddress(QWidget* parent) : QFrame(parent)
{
    auto* validator = new QRegularExpressionValidator(QRegularExpression(kFieldPattern), this);

    for (QLabel*& dot : dots_) {
        dot = new QLabel(QStringLiteral("."), this);
        dot->setAlignment(Qt::AlignCenter);
    }
    // Creation order sets the focus order that focusNextPrevChild follows, and setIP finds the
    // fields by the names txtIP1 to txtIP4 given here.
    for (int i = 0; i < 4; ++i) {
        QLineEdit* field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("txtIP%1").arg(i + 1));
        field->setAlignment(Qt::AlignCenter);
        field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        field->setValidator(validator);
        field->installEventFilter(this);
        connect(field, &QLineEdit::textChanged, this, &IPAddress::textChanged);
        connect(field, &QLineEdit::returnPressed, this, &IPAddress::returnPressed);
        fields_[i] = field;
    }

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < 4; ++i) {
        layout->addWidget(fields_[i]);
        if (i < 3) {
            layout->addWidget(dots_[i]);
        }
    }
}

QString IPAddress::getIP() const
{
    return ip_;
}

// Replaces the stored string alone: the fields keep their text, no signal is sent, and the next
// edit overwrites it.
void IPAddress::setIpText(const QString& ip)
{
    if (ip_ != ip) {
        ip_ = ip;
    }
}

QSize IPAddress::sizeHint() const
{
    return QSize(250, 20);
}

QSize IPAddress::minimumSizeHint() const
{
    return QSize(30, 10);
}

bool IPAddress::isField(QObject* object) const
{
    for (QLineEdit* field : fields_) {
        if (field == object) {
            return true;
        }
    }
    return false;
}

bool IPAddress::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && isField(watched)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A dot steps forward, and backspace in an empty field steps back. The key isn't consumed,
        // so it still reaches the field it was sent to.
        if (key->text() == QLatin1String(".")) {
            // The field itself then refuses the dot through its validator.
            focusNextPrevChild(true);
        } else if (key->key() == Qt::Key_Backspace && static_cast<QLineEdit*>(watched)->text().isEmpty()) {
            focusNextPrevChild(false);
        }
    }
    return QFrame::eventFilter(watched, event);
}

void IPAddress::textChanged(const QString& text)
{
    // Three digits from 100 to 255 complete a field, so the focus moves on; shorter values wait
    // for a dot or Tab.
    if (text.size() == 3) {
        const int value = text.toInt();
        if (value >= 100 && value <= 255) {
            focusNextPrevChild(true);
        }
    }
    QStringList parts;
    for (QLineEdit* field : fields_) {
        parts << QString::number(field->text().toUInt(nullptr, 10));
    }
    ip_ = parts.join(QLatin1Char('.'));
    emit ipChanged(ip_);
}

void IPAddress::setIP(QString ip)
{
    // Empty parts are kept so that "10..0.1" still counts four; its second part then fails the
    // octet pattern and clears that field. Text without exactly four parts changes nothing.
    const QStringList parts = ip.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.size() != 4) {
        return;
    }
    bool changed = false;
    for (int i = 0; i < 4; ++i) {
        QLineEdit* field = findChild<QLineEdit*>(QStringLiteral("txtIP%1").arg(i + 1));
        if (!field) {
            continue;
        }
        const QString& part = parts.at(i);
        if (matchesWhole(kOctetPattern, part)) {
            if (part != field->text()) {
                // setText runs textChanged at once, so one call can emit ipChanged several times,
                // with partly updated addresses in between.
                field->setText(part);
                changed = true;
            }
        } else {
            field->clear();
            changed = true;
        }
    }
    // Overwrites what textChanged stored with the raw field texts, so leading zeros stay and a
    // cleared field leaves an empty part.
    if (changed) {
        ip_ = QStringLiteral("%1.%2.%3.%4")
                  .arg(fields_[0]->text(), fields_[1]->text(), fields_[2]->text(), fields_[3]->text());
    }
}

void IPAddress::clear()
{
    for (QLineEdit* field : fields_) {
        field->clear();
    }
    fields_[0]->setFocus();
}

bool IPAddress::checkIP(QString ip_string)
{
    return matchesWhole(kAddressPattern, ip_string);
}

bool IPAddress::checkSubnetMasks(QString ip_string)
{
    // The mask pattern carries its own anchors, so it doesn't go through matchesWhole.
    return QRegularExpression(kMaskPattern).match(ip_string).hasMatch();
}
