#pragma once

#include <QLabel>

// A one-line label of plain text that shows its whole text where it fits
// and otherwise elides it in the middle ("GEAR_…RIVE_V2"), keeping both ends;
// while elided, hovering it shows the whole text as a tooltip (an own
// tooltip, when set, wins). text() is always the whole text. A layout may
// make it narrower than its text.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // The text as drawn at the current width.
    QString shownText() const;
    // The text does not fit the current width.
    bool isElided() const;

    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textArea() const;
};
