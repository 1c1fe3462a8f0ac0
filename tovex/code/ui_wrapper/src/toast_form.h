#pragma once

#include <QWidget>

class QTimer;

namespace Ui {
class ToastForm;
}

namespace kovo {
namespace tovex {

// A short-lived notification strip near the top of its parent (or of the
// screen under the cursor). Toasts on show are stacked one below the other in
// one process-wide list; when one hides, those below it move up. A toast
// deletes itself once closed.
class ToastForm : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(Type type_ READ type WRITE setType)

public:
    enum Type
    {
        NoIcon = 0,
        Information = 1,
        Warning = 2,
        Error = 3,
        Successed = 4,
    };
    Q_ENUM(Type)

    ~ToastForm() override;

    // Creates and shows one toast that closes itself `msec` ms after it was
    // shown. `parent` may be null.
    static void showToast(const Type& type, const QString& text, int msec, QWidget* parent);

    Type type() const;
    // Also sets the dynamic property "type" (0 to 4) the style sheets read.
    void setType(Type type);

signals:
    // Emitted after each hiding, once the toasts below have moved up.
    void sigHid();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    explicit ToastForm(QWidget* parent);

    // Width the toast is centred on; false when there is none (no parent and
    // no screen under the cursor).
    bool referenceWidth(int* width) const;
    // Sizes the toast to its whole text: one line as wide as the text, or,
    // where that is wider than the reference width, lines of that width.
    void fitText();
    // Takes the toast out of the list and moves the ones after it up.
    void leaveStack();

    Ui::ToastForm* ui_;
    Type type_ = Information;
    QTimer* closeTimer_ = nullptr;
};

} // namespace tovex
} // namespace kovo
