/*
 * Measures the text against the area inside frame and margin, and leaves painting to QLabel while
 * it fits. The same comparison decides whether the middle is cut out when painting and whether the
 * tooltip appears, so the two agree.
 */
#include "elided_label.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

QRect ElidedLabel::textArea() const
{
    return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

QString ElidedLabel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, textArea().width());
}

bool ElidedLabel::isElided() const
{
    return shownText() != text();
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Room for the ellipsis; the height of the text.
    const QSize full = QLabel::minimumSizeHint();
    // What frame, margins and margin() take: a label 120 wide with a text area of 110 adds 10 to
    // the ellipsis.
    const int frame = width() - textArea().width();
    return {fontMetrics().horizontalAdvance(QChar(0x2026)) + qMax(frame, 0), full.height()};
}

bool ElidedLabel::event(QEvent* event)
{
    // With a tooltip of its own the event goes on to QLabel, which shows that one.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && isElided()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(event);
}

void ElidedLabel::paintEvent(QPaintEvent* event)
{
    if (!isElided()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, textArea(), QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shownText(), foregroundRole());
}
