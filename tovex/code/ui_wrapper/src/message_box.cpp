/*
 * Builds a modal message dialog, sizes it to its text and reports which button ended it. The
 * static calls log their text and go through showBox, which creates and fills a box, waits in
 * runWindowModal and reads the clicked button before the box is deleted. Filling has an order: the
 * buttons must exist before a default can be chosen among them. Showing the box fits the text area
 * to its document, and the resize that follows re-centres the window. A click stores the button,
 * tells listeners and ends the dialog through done(), bypassing the empty reject().
 */
#include "message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDebug>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QTimer>

#include "dialog_loop.h"
#include "skin.h"
#include "ui_message_box.h"
#include "utils.h"

using kovo::tovex::Skin;
using kovo::tovex::Utils;

namespace {

constexpr int kMaxTextSide = 500;
// Width in pixels taken off the text limit while the vertical scroll bar is permanently on: 500
// leaves 482.
constexpr int kScrollBarAllowance = 18;
constexpr int kShadowRadius = 17;
const char* const kIconProperty = "qproperty-border-image";

struct ButtonText
{
    QMessageBox::StandardButton button;
    const char* text;
};

// QT_TRANSLATE_NOOP only marks the texts for extraction; setStandardButtons translates them with
// tr(), so the context given here must stay equal to the class name. A button without a row would
// keep the text Qt gave it.
const ButtonText kButtonTexts[] = {
    {QMessageBox::Ok, QT_TRANSLATE_NOOP("MessageBox", "OK")},
    {QMessageBox::Save, QT_TRANSLATE_NOOP("MessageBox", "Save")},
    {QMessageBox::SaveAll, QT_TRANSLATE_NOOP("MessageBox", "SaveAll")},
    {QMessageBox::Open, QT_TRANSLATE_NOOP("MessageBox", "Open")},
    {QMessageBox::Yes, QT_TRANSLATE_NOOP("MessageBox", "Yes")},
    {QMessageBox::YesToAll, QT_TRANSLATE_NOOP("MessageBox", "YesToAll")},
    {QMessageBox::No, QT_TRANSLATE_NOOP("MessageBox", "No")},
    {QMessageBox::NoToAll, QT_TRANSLATE_NOOP("MessageBox", "NoToAll")},
    {QMessageBox::Abort, QT_TRANSLATE_NOOP("MessageBox", "Abort")},
    {QMessageBox::Retry, QT_TRANSLATE_NOOP("MessageBox", "Retry")},
    {QMessageBox::Ignore, QT_TRANSLATE_NOOP("MessageBox", "Ignore")},
    {QMessageBox::Close, QT_TRANSLATE_NOOP("MessageBox", "Close")},
    {QMessageBox::Cancel, QT_TRANSLATE_NOOP("MessageBox", "Cancel")},
    {QMessageBox::Discard, QT_TRANSLATE_NOOP("MessageBox", "Discard")},
    {QMessageBox::Help, QT_TRANSLATE_NOOP("MessageBox", "Help")},
    {QMessageBox::Apply, QT_TRANSLATE_NOOP("MessageBox", "Apply")},
    {QMessageBox::Reset, QT_TRANSLATE_NOOP("MessageBox", "Reset")},
    {QMessageBox::RestoreDefaults, QT_TRANSLATE_NOOP("MessageBox", "RestoreDefaults")},
};

struct IconLook
{
    MessageBox::Icon icon;
    QSize size;
    const char* value;
};

// An icon without a row, such as NoIcon, makes setIcon hide the picture label. Style sheet
// selectors have to match these values.
const IconLook kIconLooks[] = {
    {MessageBox::Information, QSize(22, 22), "info"},
    {MessageBox::Warning, QSize(22, 22), "warning"},
    {MessageBox::Critical, QSize(22, 22), "fatal"},
    {MessageBox::Question, QSize(22, 22), "question"},
    {MessageBox::Shutdown, QSize(22, 26), "off"},
};

} // namespace

MessageBox::MessageBox(QWidget* parent) : QDialog(parent), ui_(new Ui::MessageBox)
{
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // With a style sheet the sheet draws the panel and paintEvent the shadow
    // around it; without one the plain dialog background stays.
    if (!qApp->styleSheet().isEmpty()) {
        setAttribute(Qt::WA_TranslucentBackground);
    }

    // The limit is half the screen's width and three quarters of its height, each capped at 500:
    // an 800 x 600 screen gives 400 x 450, a 1920 x 1080 one gives 500 x 500. Without a screen the
    // cap alone applies.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect g = screen->geometry();
        textSizeLimit_ = QSize(qMin(kMaxTextSide, int(g.width() / 2.0)), qMin(kMaxTextSide, int(g.height() * 3.0 / 4.0)));
    } else {
        textSizeLimit_ = QSize(kMaxTextSide, kMaxTextSide);
    }

    buttonBox_ = new QDialogButtonBox(this);
    buttonBox_->setCenterButtons(style()->styleHint(QStyle::SH_MessageBox_CenterButtons, nullptr, this));
    ui_->buttonAreaLayout_2->addWidget(buttonBox_);
    connect(buttonBox_, &QDialogButtonBox::clicked, this, &MessageBox::slotButtonGroupBoxClicked);
}

MessageBox::~MessageBox()
{
    delete ui_;
}

QMessageBox::StandardButton MessageBox::critical(QWidget* parent, const QString& title, const QString& text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton)
{
    qCritical().noquote() << QStringLiteral("MessageBox Critical: ") + text;
    return showBox(parent, Critical, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton MessageBox::information(QWidget* parent, const QString& title, const QString& text,
                                                    QMessageBox::StandardButtons buttons,
                                                    QMessageBox::StandardButton defaultButton)
{
    qInfo().noquote() << QStringLiteral("MessageBox Information: ") + text;
    return showBox(parent, Information, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton MessageBox::question(QWidget* parent, const QString& title, const QString& text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton)
{
    qInfo().noquote() << QStringLiteral("MessageBox Question: ") + text;
    return showBox(parent, Question, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton MessageBox::warning(QWidget* parent, const QString& title, const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton)
{
    qWarning().noquote() << QStringLiteral("MessageBox Warning: ") + text;
    return showBox(parent, Warning, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton MessageBox::showBox(QWidget* parent, Icon icon, const QString& title,
                                                const QString& text, QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton)
{
    auto* box = new MessageBox(parent);
    box->setIcon(icon);
    box->setStandardButtons(buttons);
    box->setDefaultButton(defaultButton);
    box->setTitle(title);
    box->setText(text);

    // On false the box is not touched again, neither read nor deleted here, and the caller gets
    // NoButton. Callers must therefore handle a value that was not among their buttons.
    if (!runWindowModal(box)) {
        return QMessageBox::NoButton;
    }
    const QMessageBox::StandardButton result = box->standardButton(box->clickedButton());
    box->deleteLater();
    return result;
}

void MessageBox::setIcon(Icon icon)
{
    for (const IconLook& look : kIconLooks) {
        if (look.icon == icon) {
            ui_->lbl_pic->setFixedSize(look.size);
            ui_->lbl_pic->show();
            Skin::setPropertyPlus(kIconProperty, QString::fromLatin1(look.value), ui_->lbl_pic, false);
            return;
        }
    }
    ui_->lbl_pic->hide();
}

void MessageBox::setStandardButtons(QMessageBox::StandardButtons buttons)
{
    // Both Qt enums give the same button the same number, which is what lets the flags pass
    // through int; the cast back in standardButton relies on it too.
    buttonBox_->setStandardButtons(QDialogButtonBox::StandardButtons(int(buttons)));
    for (const ButtonText& entry : kButtonTexts) {
        if (QPushButton* b = buttonBox_->button(QDialogButtonBox::StandardButton(entry.button))) {
            b->setText(tr(entry.text));
        }
    }
}

void MessageBox::setDefaultButton(QMessageBox::StandardButton button)
{
    QPushButton* b = buttonBox_->button(QDialogButtonBox::StandardButton(button));
    // NoButton, the default argument of the static calls, finds no button and ends here, as does a
    // button the box lacks.
    if (!b) {
        return;
    }
    b->setDefault(true);
    b->setFocus();
}

void MessageBox::setTitle(const QString& title)
{
    ui_->lbl_title_text->setText(title);
}

void MessageBox::setText(const QString& text)
{
    ui_->txb_content->setText(text);
}

QAbstractButton* MessageBox::clickedButton() const
{
    return clickedButton_;
}

QMessageBox::StandardButton MessageBox::standardButton(QAbstractButton* button) const
{
    return QMessageBox::StandardButton(int(buttonBox_->standardButton(button)));
}

// QDialog's close handling calls this and ignores the close request if the dialog is still visible
// afterwards, so an empty body is enough to keep the box open.
void MessageBox::reject()
{
}

bool MessageBox::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        const auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() == Qt::LeftButton) {
            dragging_ = true;
            pressPos_ = me->pos();
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        dragging_ = false;
        break;
    case QEvent::MouseMove:
        if (dragging_) {
            // Positions are relative to the box, so after each move the grabbed point is under the
            // cursor again and the difference is just the new step: pressed at (10, 10), now at
            // (15, 12), the box moves by (5, 2).
            move(pos() + static_cast<QMouseEvent*>(e)->pos() - pressPos_);
        }
        break;
    case QEvent::Resize:
        // Centring moves the window, so it waits until this resize has been handled. With the box
        // as context the call is dropped if the box is gone by then.
        QTimer::singleShot(0, this, [this] { Utils::moveToCenter(this); });
        break;
    default:
        break;
    }
    return QDialog::event(e);
}

void MessageBox::paintEvent(QPaintEvent* e)
{
    if (!qApp->styleSheet().isEmpty()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        static constexpr int kAlpha[] = {160, 120, 80, 40, 0};
        // The outlines run from the inside out and fade: i = 0 lies 5 pixels in with alpha 160, i
        // = 4 lies 1 pixel in with alpha 0. The loop count must match the length of kAlpha.
        for (int i = 0; i < 5; ++i) {
            const int k = 5 - i;
            QColor color(Qt::gray);
            color.setAlpha(kAlpha[i]);
            painter.setPen(color);
            painter.drawRoundedRect(QRect(k, k, width() - 2 * k, height() - 2 * k), kShadowRadius, kShadowRadius);
        }
    }
    QDialog::paintEvent(e);
}

void MessageBox::showEvent(QShowEvent* e)
{
    fitText();
    // A box without buttons could not be closed by the user, since reject() does nothing, so it
    // gets an OK button.
    if (buttonBox_->buttons().isEmpty()) {
        buttonBox_->addButton(QDialogButtonBox::Ok)->setText(tr("OK"));
    }
    QDialog::showEvent(e);
}

void MessageBox::slotButtonGroupBoxClicked(QAbstractButton* button)
{
    // Stored before the signal so that a slot connected to buttonClicked can already ask
    // clickedButton().
    clickedButton_ = button;
    emit buttonClicked(button);
    const int code = standardButton(button);
    // NoButton is 0, which done() would report as QDialog::Rejected; a button without a standard
    // code therefore ends with 1, the value of Accepted. Ok ends with its own number, 1024.
    done(code == QMessageBox::NoButton ? 1 : code);
}

void MessageBox::fitText()
{
    QTextBrowser* txb = ui_->txb_content;
    QTextDocument* doc = txb->document();

    const int docWidth = int(doc->size().width());
    int widthLimit = textSizeLimit_.width();
    if (txb->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) {
        widthLimit -= kScrollBarAllowance;
    }

    if (docWidth < widthLimit) {
        txb->setFixedWidth(docWidth);
        txb->setLineWrapMode(QTextEdit::NoWrap);
    } else {
        txb->setFixedWidth(widthLimit);
        txb->setLineWrapMode(QTextEdit::WidgetWidth);
        // A hidden text browser re-wraps only once it gets its resize event:
        // measure at the width it is about to have.
        doc->setTextWidth(widthLimit);
    }

    int height = qMax(int(doc->size().height()), minTextHeight_);
    // With a limit of 450, a document 20 high gets the minimum of 35 and no bar, while one 600
    // high is cut to 450 and scrolls.
    if (height >= textSizeLimit_.height()) {
        height = textSizeLimit_.height();
        txb->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    } else {
        txb->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    txb->setFixedHeight(height);
    adjustSize();
}
