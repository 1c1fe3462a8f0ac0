/*
 * Arranges items in left-to-right rows with one pass, doLayout: setGeometry runs it to move the
 * items, heightForWidth to measure them. Sharing the pass makes the height reported for a width
 * match the one used at that width. items_ owns its entries until takeAt hands one out, and the
 * spacing setters invalidate the layout so that Qt asks again.
 */
#include "flow_layout.h"

#include <QWidget>

namespace kovo {
namespace tovex {

FlowLayout::FlowLayout(QWidget* parent, int margin, int hSpacing, int vSpacing)
    : QLayout(parent), hSpace_(hSpacing), vSpace_(vSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
}

FlowLayout::~FlowLayout()
{
    // takeAt returns null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void FlowLayout::addItem(QLayoutItem* item)
{
    items_.append(item);
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int FlowLayout::count() const
{
    return items_.size();
}

QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

// Takes the largest width and the largest height separately, then adds the margins: items of 80x20
// and 30x50 with margins of 5 give 90x60.
QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem* item : items_) {
        size = size.expandedTo(item->minimumSize());
    }
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    doLayout(rect, false);
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return doLayout(QRect(0, 0, width, 0), true);
}

int FlowLayout::h_space() const
{
    return hSpace_;
}

int FlowLayout::v_space() const
{
    return vSpace_;
}

void FlowLayout::set_h_space(int h_space)
{
    hSpace_ = h_space;
    invalidate();
    emit sig_h_space_changed();
}

void FlowLayout::set_v_space(int v_space)
{
    vSpace_ = v_space;
    invalidate();
    emit sig_v_space_changed();
}

int FlowLayout::spacingFor(int stored, QStyle::PixelMetric metric, Qt::Orientation orientation, QWidget* item) const
{
    if (stored >= 0) {
        return stored;
    }
    // -1 stands for no answer yet; a parent that gives none leaves the choice to the item's style.
    int space = -1;
    QObject* p = parent();
    if (p && p->isWidgetType()) {
        auto* pw = static_cast<QWidget*>(p);
        space = pw->style()->pixelMetric(metric, nullptr, pw);
    } else if (p) {
        space = static_cast<QLayout*>(p)->spacing();
    }
    if (space == -1) {
        // Items without a widget (spacers, nested layouts) get no space.
        space = item ? item->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, orientation) : 0;
    }
    return space;
}

int FlowLayout::doLayout(const QRect& rect, bool testOnly) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
    // The geometric right edge: an item that ends exactly there still fits.
    const int rightEdge = area.x() + area.width();
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;

    for (QLayoutItem* item : items_) {
        QWidget* wid = item->widget();
        if (wid && wid->isHidden()) {
            continue;
        }
        const int spaceX = spacingFor(hSpace_, QStyle::PM_LayoutHorizontalSpacing, Qt::Horizontal, wid);
        const int spaceY = spacingFor(vSpace_, QStyle::PM_LayoutVerticalSpacing, Qt::Vertical, wid);
        const QSize hint = item->sizeHint();

        int nextX = x + hint.width() + spaceX;
        // The trailing gap doesn't count against the edge. With no margins, width 100, gap 10 and
        // items 45 wide, the second ends at 100 and stays; the third would end at 155 and wraps.
        // While rowHeight is 0 nothing wraps, so an item wider than the area still gets placed.
        if (nextX - spaceX > rightEdge && rowHeight > 0) {
            x = area.x();
            y = y + rowHeight + spaceY;
            nextX = x + hint.width() + spaceX;
            rowHeight = 0;
        }
        if (!testOnly) {
            item->setGeometry(QRect(QPoint(x, y), hint));
        }
        x = nextX;
        rowHeight = qMax(rowHeight, hint.height());
    }
    // y began below the top margin, so just the bottom one is missing from the sum.
    return y + rowHeight - rect.y() + m.bottom();
}

} // namespace tovex
} // namespace kovo
