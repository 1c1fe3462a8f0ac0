#pragma once

#include <QDialog>
#include <QMessageBox>
#include <QPoint>
#include <QSize>

class QAbstractButton;
class QDialogButtonBox;

namespace Ui {
class MessageBox;
}

// tovex's own modal message dialog: frameless, draggable, re-centred on every
// size change, closed only through one of its buttons (Escape and the
// window's close request are ignored). The icon is a dynamic property of
// lbl_pic that the style sheets turn into a picture.
class MessageBox : public QDialog
{
    Q_OBJECT

public:
    enum Icon
    {
        NoIcon = 0,
        Information = 1,
        Warning = 2,
        Critical = 3,
        Question = 4,
        Shutdown = 5,
    };
    Q_ENUM(Icon)

    explicit MessageBox(QWidget* parent = nullptr);
    ~MessageBox() override;

    // Each logs the text, shows a box window-modal, waits for it in a local
    // event loop and returns the standard button the user clicked.
    static QMessageBox::StandardButton critical(QWidget* parent, const QString& title, const QString& text,
                                                QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton information(QWidget* parent, const QString& title, const QString& text,
                                                   QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                   QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton question(QWidget* parent, const QString& title, const QString& text,
                                                QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
                                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton warning(QWidget* parent, const QString& title, const QString& text,
                                               QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                               QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    void setIcon(Icon icon);
    // Replaces the buttons; each gets its own (translated) text.
    void setStandardButtons(QMessageBox::StandardButtons buttons);
    // Makes `button` the default and focused button when the box has it.
    void setDefaultButton(QMessageBox::StandardButton button);
    void setTitle(const QString& title);
    // Plain or rich text, as the text browser detects it.
    void setText(const QString& text);

    // The button that ended the dialog; null before.
    QAbstractButton* clickedButton() const;
    // NoButton for a button that is not in the box.
    QMessageBox::StandardButton standardButton(QAbstractButton* button) const;

signals:
    // Emitted before the dialog closes.
    void buttonClicked(QAbstractButton* button);

public slots:
    // Does nothing: only a button ends the dialog.
    void reject() override;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;

private slots:
    void slotButtonGroupBoxClicked(QAbstractButton* button);

private:
    static QMessageBox::StandardButton showBox(QWidget* parent, Icon icon, const QString& title,
                                               const QString& text, QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton);
    void fitText();

    Ui::MessageBox* ui_;
    bool dragging_ = false;
    QPoint pressPos_;
    QDialogButtonBox* buttonBox_ = nullptr;
    QSize textSizeLimit_;
    int minTextHeight_ = 35;
    QAbstractButton* clickedButton_ = nullptr;
};
