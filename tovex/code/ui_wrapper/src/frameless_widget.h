#pragma once

#include <QPoint>
#include <QWidget>

namespace Ui {
class FramelessWidget;
}

// A frameless window that wraps one widget (its central widget) in a rounded
// panel with an optional title bar. Without mask layer it floats with a soft
// shadow and can be dragged; with one it covers its parent (or the screen
// under the cursor) with a dark veil and centres the panel. The frame shows
// and hides with its central widget, and goes when it is destroyed.
class FramelessWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool has_title_bar READ has_title_bar WRITE set_has_title_bar NOTIFY sig_has_title_bar_changed)
    Q_PROPERTY(bool has_mask_layer READ has_mask_layer WRITE set_has_mask_layer NOTIFY sig_has_mask_layer_changed)

public:
    explicit FramelessWidget(QWidget* parent = nullptr);
    ~FramelessWidget() override;

    // Wraps `widget` in a new frame, a child of the widget's parent, with a
    // title bar showing `title`.
    static FramelessWidget* wrap(QWidget* widget, const QString& title, bool hasMaskLayer);

    // Puts `widget` in the panel; a previous central widget is detached and
    // deleted later. Null does nothing.
    void setCentralWidget(QWidget* widget);
    QWidget* centralWidget() const;
    void setTitle(const QString& title);

    bool has_title_bar() const;
    bool has_mask_layer() const;

signals:
    void sig_has_title_bar_changed();
    void sig_has_mask_layer_changed();

public slots:
    // Both emit their signal even when the value did not change.
    void set_has_title_bar(bool has_title_bar);
    void set_has_mask_layer(bool has_mask_layer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void slotHasTitleBarChanged();
    void slotHasMaskLayerChanged();

private:
    void detachCentral(QWidget* widget);

    Ui::FramelessWidget* ui_;
    bool dragging_ = false;
    QPoint pressPos_;
    bool hasTitleBar_ = false;
    bool hasMaskLayer_ = false;
};
