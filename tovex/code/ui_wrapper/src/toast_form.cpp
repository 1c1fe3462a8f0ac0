#include "toast_form.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QScreen>
#include <QTimer>

#include "skin.h"
#include "ui_toast_form.h"

namespace kovo {
namespace tovex {

namespace {

constexpr int kDefaultMsec = 2500;
constexpr int kTopOffset = 30;
constexpr int kGap = 10;

// Toasts on show, in the order they were shown; shared by all toasts of the
// process.
QList<ToastForm*>& shownToasts()
{
    static QList<ToastForm*> list;
    return list;
}

QMutex& shownToastsMutex()
{
    static QMutex mutex;
    return mutex;
}

} // namespace

ToastForm::ToastForm(QWidget* parent) : QWidget(parent), ui_(new Ui::ToastForm)
{
    ui_->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    // Nothing refers to a toast once it closed; without a parent it would
    // otherwise stay allocated until the program ends.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowMinimizeButtonHint);

    closeTimer_ = new QTimer(this);
    closeTimer_->setSingleShot(true);
    closeTimer_->setInterval(kDefaultMsec);
    connect(closeTimer_, &QTimer::timeout, this, &QWidget::close);

    Skin::setPropertyPlus("type", 1, this, false);
    hide();
}

ToastForm::~ToastForm()
{
    // A toast destroyed while on show (its parent went away) must not stay
    // in the list.
    leaveStack();
    delete ui_;
}

void ToastForm::showToast(const Type& type, const QString& text, int msec, QWidget* parent)
{
    auto* toast = new ToastForm(parent);
    toast->setType(type);

    toast->ui_->lbl_text->setText(text);
    toast->fitText();

    int refWidth = 0;
    if (toast->referenceWidth(&refWidth)) {
        toast->move(int((refWidth - toast->width()) / 2.0), toast->height());
    }

    toast->closeTimer_->setInterval(msec);
    toast->show();
}

void ToastForm::fitText()
{
    // adjustSize() would cap a window at two thirds of the screen's width
    // and cut the text (a report's file name) there.
    QSize size = sizeHint();
    int refWidth = 0;
    if (referenceWidth(&refWidth) && size.width() > refWidth) {
        ui_->lbl_text->setWordWrap(true);
        size = QSize(refWidth, heightForWidth(refWidth));
    }
    resize(size.expandedTo(minimumSize()).boundedTo(maximumSize()));
}

ToastForm::Type ToastForm::type() const
{
    return type_;
}

void ToastForm::setType(Type type)
{
    type_ = type;
    Skin::setPropertyPlus("type", int(type), this, false);
}

bool ToastForm::referenceWidth(int* width) const
{
    if (QWidget* parent = parentWidget()) {
        *width = parent->width();
        return true;
    }
    if (QScreen* screen = QGuiApplication::screenAt(QCursor::pos())) {
        *width = screen->availableGeometry().width();
        return true;
    }
    return false;
}

void ToastForm::showEvent(QShowEvent* e)
{
    {
        QMutexLocker lock(&shownToastsMutex());
        QList<ToastForm*>& list = shownToasts();
        int y = kTopOffset;
        for (const ToastForm* other : list) {
            y += other->height() + kGap;
        }
        list.append(this);

        int refWidth = 0;
        if (referenceWidth(&refWidth)) {
            // A child moves in its parent's coordinates, a window in global
            // ones: both are what move() takes.
            move(int((refWidth - width()) / 2.0), y);
        }
    }
    closeTimer_->start();
    QWidget::showEvent(e);
}

void ToastForm::hideEvent(QHideEvent* e)
{
    leaveStack();
    QWidget::hideEvent(e);
    emit sigHid();
}

void ToastForm::leaveStack()
{
    QMutexLocker lock(&shownToastsMutex());
    QList<ToastForm*>& list = shownToasts();
    const int index = list.indexOf(this);
    if (index < 0) {
        return;
    }
    list.removeAt(index);
    for (int i = index; i < list.size(); ++i) {
        ToastForm* below = list.at(i);
        below->move(below->x(), below->y() - kGap - height());
    }
}

} // namespace tovex
} // namespace kovo
