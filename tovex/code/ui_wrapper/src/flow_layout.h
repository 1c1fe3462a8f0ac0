#pragma once

#include <QLayout>
#include <QList>
#include <QStyle>

namespace kovo {
namespace tovex {

// Places items left to right and starts a new row when the next one would
// pass the right edge; the height follows the width. A negative spacing lets
// the parent (or the style) suggest it.
class FlowLayout : public QLayout
{
    Q_OBJECT
    Q_PROPERTY(int h_space READ h_space WRITE set_h_space NOTIFY sig_h_space_changed)
    Q_PROPERTY(int v_space READ v_space WRITE set_v_space NOTIFY sig_v_space_changed)

public:
    // Installs the layout on `parent` with `margin` on all four sides.
    FlowLayout(QWidget* parent, int margin, int hSpacing, int vSpacing);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect& rect) override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

    int h_space() const;
    int v_space() const;

signals:
    void sig_h_space_changed();
    void sig_v_space_changed();

public slots:
    // Both emit their signal even when the value did not change.
    void set_h_space(int h_space);
    void set_v_space(int v_space);

private:
    // Lays the items out in `rect` (or only measures) and returns the height
    // used.
    int doLayout(const QRect& rect, bool testOnly) const;
    int spacingFor(int stored, QStyle::PixelMetric metric, Qt::Orientation orientation, QWidget* item) const;

    QList<QLayoutItem*> items_;
    int hSpace_;
    int vSpace_;
};

} // namespace tovex
} // namespace kovo
