#pragma once

#include <QMutex>
#include <QPointer>
#include <QWidget>

class FramelessWidget;
class QLabel;
class QMovie;

namespace Ui {
class ProgressMessageBox;
}

// Progress of a longer job shown over the whole program window: animated
// status icon, percentage, progress bar, a description filled line by line,
// and an Exit button. The box wraps itself in a FramelessWidget with a mask
// layer; showing or hiding the box shows or hides that frame. Hiding resets
// it, so every job starts empty.
class ProgressMessageBox : public QWidget
{
    Q_OBJECT

public:
    // `parent` is the program's top-level window.
    explicit ProgressMessageBox(QWidget* parent = nullptr);
    ~ProgressMessageBox() override;

    // Resets the display with `title`, starts the animation and shows the box.
    void start(const QString& title);
    // Empty display: 0 %, no description, no status icon, no animation.
    void reset(const QString& title);

    FramelessWidget* frame() const;

signals:
    void sigClosed();

public slots:
    // Clamped to 0 to 100; the bar emits no signal.
    void setProgressValue(int value);
    void setDescription(QString text);
    // Appends a paragraph and keeps the end in view.
    void appendDescription(QString text);
    void slotFinished();
    void slotFailed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void stopMovie();
    void scrollDescription(int steps);

    Ui::ProgressMessageBox* ui_;
    QMovie* movie_ = nullptr;
    QLabel* movieLabel_ = nullptr;
    FramelessWidget* frame_ = nullptr;
    QPointer<QWidget> owner_;
    int progress_ = 0;
    QMutex descriptionLock_;
};
