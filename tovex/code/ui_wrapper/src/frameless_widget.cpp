/*
 * Keeps a frame and the widget inside it in step, in both visibility and lifetime. The event
 * filter on the central widget turns its show, hide and deferred deletion into the same calls on
 * the frame, and its destroyed signal covers a direct delete. The two property setters store a
 * flag, request a repaint and emit; the connected slots then adapt the form, while painting,
 * dragging and showing read the flags directly. Replacing or destroying the central widget must
 * first cut the filter and the connections, or the frame would follow the old widget.
 */
#include "frameless_widget.h"

#include <QApplication>
#include <QCursor>
#include <QDebug>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "skin.h"
#include "ui_frameless_widget.h"

using kovo::tovex::Skin;

namespace {

constexpr int kShadowRings = 10;
constexpr int kPanelRadius = 19;
constexpr int kVeilAlpha = 127;

// The 19px here matches kPanelRadius, so the panel's corners follow the curve of the painted
// shadow; change them together.
const char* const kCentralRounded =
    "QFrame#frm_central{    border-top-left-radius: 19px;    border-top-right-radius: 19px;}";
const char* const kCentralSquare = "QFrame#frm_central{    border-top-left-radius: 0;    border-top-right-radius: 0;}";

} // namespace

FramelessWidget::FramelessWidget(QWidget* parent) : QWidget(parent), ui_(new Ui::FramelessWidget)
{
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // The setters reach the form through these connections. Neither slot runs during construction,
    // so the form's initial state holds until a setter is called.
    connect(this, &FramelessWidget::sig_has_title_bar_changed, this, &FramelessWidget::slotHasTitleBarChanged);
    connect(this, &FramelessWidget::sig_has_mask_layer_changed, this, &FramelessWidget::slotHasMaskLayerChanged);
}

FramelessWidget::~FramelessWidget()
{
    // The filter and connections go first, so that the deletion below can't call back into a frame
    // that is being destroyed. ui_ must outlive this block, because centralWidget() and the layout
    // are reached through it.
    if (QWidget* central = centralWidget()) {
        central->removeEventFilter(this);
        disconnect(central, nullptr, this, nullptr);
        ui_->gly_central->removeWidget(central);
        // Destroyed here rather than among the children: the base class may
        // still hide it, and its hide handling may reach back to this frame.
        delete central;
    }
    delete ui_;
}

FramelessWidget* FramelessWidget::wrap(QWidget* widget, const QString& title, bool hasMaskLayer)
{
    // The parent has to be read before setCentralWidget, which moves the widget into the frame's
    // panel and so changes its parent.
    auto* frame = new FramelessWidget(widget ? widget->parentWidget() : nullptr);
    frame->setCentralWidget(widget);
    frame->ui_->lbl_title->setText(title);
    // Both setters are called even for false: their signals make the slots bring the form into
    // line with the flags, for instance collapsing the spacers when there is no mask layer.
    frame->set_has_title_bar(true);
    frame->set_has_mask_layer(hasMaskLayer);
    if (widget) {
        frame->setWindowTitle(QString::fromLatin1(widget->metaObject()->className()));
    }
    return frame;
}

QWidget* FramelessWidget::centralWidget() const
{
    QLayoutItem* item = ui_->gly_central->itemAtPosition(0, 0);
    return item ? item->widget() : nullptr;
}

void FramelessWidget::detachCentral(QWidget* widget)
{
    // With the filter still installed, hide() would hide the frame too and the deferred deletion
    // would take the frame along; with the connection still in place, destroyed would do the same.
    // Both must go before the calls that follow.
    widget->removeEventFilter(this);
    disconnect(widget, nullptr, this, nullptr);
    widget->hide();
    widget->deleteLater();
    ui_->gly_central->removeWidget(widget);
    widget->setParent(nullptr);
}

void FramelessWidget::setCentralWidget(QWidget* widget)
{
    if (!widget) {
        return;
    }
    ui_->frm_right_drawer->hide();

    QWidget* old = centralWidget();
    if (old && old != widget) {
        detachCentral(old);
    }
    // Passing the current central widget again keeps it in place. Its filter and the unique
    // connection below are then renewed without doubling.
    if (old != widget) {
        ui_->gly_central->addWidget(widget, 0, 0);
    }

    setObjectName(QStringLiteral("frmless_") + widget->objectName());
    Skin::setPropertyPlus("", QVariant(), this, false);

    widget->installEventFilter(this);
    // A central widget deleted directly sends no event: the frame goes too.
    connect(widget, &QObject::destroyed, this, &QObject::deleteLater, Qt::UniqueConnection);
}

void FramelessWidget::setTitle(const QString& title)
{
    ui_->lbl_title->setText(title);
}

bool FramelessWidget::has_title_bar() const
{
    return hasTitleBar_;
}

bool FramelessWidget::has_mask_layer() const
{
    return hasMaskLayer_;
}

void FramelessWidget::set_has_title_bar(bool has_title_bar)
{
    // The flag must be stored before the signal, since the connected slot reads it rather than
    // receiving a value.
    hasTitleBar_ = has_title_bar;
    update();
    emit sig_has_title_bar_changed();
}

void FramelessWidget::set_has_mask_layer(bool has_mask_layer)
{
    hasMaskLayer_ = has_mask_layer;
    update();
    emit sig_has_mask_layer_changed();
}

void FramelessWidget::slotHasTitleBarChanged()
{
    ui_->frm_nav->setVisible(hasTitleBar_);
    ui_->frm_central->setStyleSheet(QString::fromLatin1(hasTitleBar_ ? kCentralSquare : kCentralRounded));
}

void FramelessWidget::slotHasMaskLayerChanged()
{
    // Expanding spacers on the four sides share the free room and so centre the panel; at size 0
    // with an Ignored policy they leave the room to the panel.
    if (hasMaskLayer_) {
        ui_->hsp_left->changeSize(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        ui_->hsp_right->changeSize(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        ui_->vsp_top->changeSize(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
        ui_->vsp_bottom->changeSize(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    } else {
        for (QSpacerItem* spacer : {ui_->hsp_left, ui_->hsp_right, ui_->vsp_top, ui_->vsp_bottom}) {
            spacer->changeSize(0, 0, QSizePolicy::Ignored, QSizePolicy::Ignored);
        }
    }
    // changeSize alone doesn't make the layout recalculate, so it is invalidated here.
    ui_->gly_center->invalidate();
}

bool FramelessWidget::eventFilter(QObject* watched, QEvent* event)
{
    // The ToParent events come from explicit show and hide calls on the widget, even while the
    // frame itself is hidden. Hiding the frame sends the widget no HideToParent, so the two don't
    // trigger each other in a loop. The event is passed on, so the widget still handles its own
    // deletion.
    if (watched == centralWidget()) {
        switch (event->type()) {
        case QEvent::ShowToParent:
            show();
            break;
        case QEvent::HideToParent:
            hide();
            break;
        case QEvent::DeferredDelete:
            deleteLater();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FramelessWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        dragging_ = true;
        pressPos_ = event->pos();
    }
    QWidget::mousePressEvent(event);
}

void FramelessWidget::mouseReleaseEvent(QMouseEvent* event)
{
    dragging_ = false;
    event->ignore();
}

void FramelessWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!hasMaskLayer_ && dragging_) {
        // Positions are relative to the frame, so pressPos_ needs no update. Grabbed at (30,10)
        // with the frame at (200,100), a cursor now at (35,12) moves the frame to (205,102), which
        // puts the cursor back at (30,10).
        move(pos() + event->pos() - pressPos_);
    }
    QWidget::mouseMoveEvent(event);
}

void FramelessWidget::paintEvent(QPaintEvent* event)
{
    if (qApp->styleSheet().isEmpty()) {
        qWarning() << "Style is empty!";
        QWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (hasMaskLayer_) {
        const QColor veil(0, 0, 0, kVeilAlpha);
        painter.setPen(veil);
        painter.setBrush(veil);
        painter.drawRect(rect());
    } else {
        painter.setBrush(Qt::NoBrush);
        for (int k = 0; k < kShadowRings; ++k) {
            // Rings run from the inside out while fading: the first is inset by 10 with alpha
            // 0.15, the last by 1 with alpha 0.015.
            const int inset = kShadowRings - k;
            QColor color(Qt::black);
            color.setAlphaF((1.0 - k / 10.0) * 0.15);
            painter.setPen(color);
            painter.drawRoundedRect(QRect(inset, inset, width() - 2 * inset, height() - 2 * inset), kPanelRadius,
                                    kPanelRadius);
        }
    }
    painter.end();
    QWidget::paintEvent(event);
}

void FramelessWidget::showEvent(QShowEvent* event)
{
    // The area to cover is measured again at every show. Without a parent the screen under the
    // cursor is used, less the room reserved by the system; if no screen is found there, the
    // window goes full screen.
    if (hasMaskLayer_) {
        if (QWidget* parent = parentWidget()) {
            // The frame is a window: place it over the parent in global
            // coordinates, whatever the parent is.
            setFixedSize(parent->size());
            setGeometry(QRect(parent->mapToGlobal(QPoint(0, 0)), parent->size()));
        } else if (QScreen* screen = QGuiApplication::screenAt(QCursor::pos())) {
            setFixedSize(screen->availableSize());
            setGeometry(screen->availableGeometry());
        } else {
            setWindowState(windowState() | Qt::WindowFullScreen);
        }
    }
    QWidget::showEvent(event);
}

void FramelessWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
}
