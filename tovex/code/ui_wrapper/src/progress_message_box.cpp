/*
 * Shows a job's progress and puts the display back to empty between jobs. start() resets and then
 * runs the animation, the setters update percentage and description, and slotFinished or
 * slotFailed swap the animation for a status mark. Hiding the box resets it again. Event filters
 * tie it to its surroundings: the scroll buttons follow the description's scroll bar, and the
 * frame follows the owner window. Work that depends on styling or layout is put off to the next
 * event loop pass.
 */
#include "progress_message_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QMutexLocker>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

#include "frameless_widget.h"
#include "skin.h"
#include "ui_progress_message_box.h"

using kovo::tovex::Skin;

namespace {

constexpr int kScrollRepeatMs = 50;
const char* const kIconProperty = "qproperty-icon";

} // namespace

ProgressMessageBox::ProgressMessageBox(QWidget* parent) : QWidget(parent), ui_(new Ui::ProgressMessageBox)
{
    ui_->setupUi(this);
    if (parent) {
        owner_ = parent;
        parent->installEventFilter(this);
    }

    frame_ = FramelessWidget::wrap(this, QString(), true);
    setMinimumSize(780, 540);

    Skin::setPropertyPlus("qproperty", QStringLiteral("pbn_0"), ui_->pbn_exit, false);
    Skin::setPropertyPlus("qproperty", QStringLiteral("frm_settings"), ui_->frm_description, false);

    movie_ = new QMovie(this);
    movieLabel_ = new QLabel(this);
    auto* iconLayout = new QHBoxLayout(ui_->pbn_tips_icon);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    iconLayout->addWidget(movieLabel_);
    movieLabel_->setMovie(movie_);
    movieLabel_->hide();

    // The style sheet names the animation through the button's window file
    // path; it is known once the button has been polished.
    QTimer::singleShot(0, this, [this] {
        QPushButton* icon = ui_->pbn_tips_icon;
        icon->ensurePolished();
        movie_->setFileName(icon->windowFilePath());
        movie_->setScaledSize(icon->iconSize());
        movieLabel_->setFixedSize(icon->iconSize());
        // The button's own size hint knows nothing of the label inside it.
        icon->setMinimumSize(icon->iconSize());
        // A job started before the animation was known runs it from now on.
        if (!movieLabel_->isHidden()) {
            // isHidden() reads the label's own hide flag, so it tells whether a job has started
            // even while the box around it is not on screen yet.
            movie_->start();
        }
    });

    ui_->txb_description->verticalScrollBar()->installEventFilter(this);

    const struct
    {
        QPushButton* button;
        const char* icon;
        int steps;
    } scrollButtons[] = {
        {ui_->pbn_txb_description_up, "up", -1},
        {ui_->pbn_txb_description_down, "down", 1},
    };
    for (const auto& b : scrollButtons) {
        b.button->setFlat(true);
        b.button->setAutoRepeat(true);
        b.button->setAutoRepeatInterval(kScrollRepeatMs);
        Skin::setPropertyPlus(kIconProperty, QString::fromLatin1(b.icon), b.button, false);
        // Stays hidden until eventFilter sees the description's scroll bar appear.
        b.button->hide();
        // pressed comes again with every repetition while held.
        const int steps = b.steps;
        // steps is captured by value because the button table is gone once the constructor
        // returns.
        connect(b.button, &QPushButton::pressed, this, [this, steps] { scrollDescription(steps); });
    }

    ui_->txb_description->setReadOnly(true);
    connect(ui_->pbn_exit, &QPushButton::clicked, this, &QWidget::close);
}

ProgressMessageBox::~ProgressMessageBox()
{
    delete ui_;
}

FramelessWidget* ProgressMessageBox::frame() const
{
    return frame_;
}

void ProgressMessageBox::start(const QString& title)
{
    // Has to come first: reset() hides the label and stops the movie that the next lines turn on.
    reset(title);
    movieLabel_->show();
    movie_->start();
    show();
}

void ProgressMessageBox::reset(const QString& title)
{
    frame_->setTitle(title);
    setProgressValue(0);

    {
        QMutexLocker lock(&descriptionLock_);
        ui_->txb_description->clear();
    }

    // Empty, not null: a style sheet selector never matches a null text, and
    // the rule for "" is what replaces the previous job's mark.
    Skin::setPropertyPlus(kIconProperty, QStringLiteral(""), ui_->pbn_tips_icon, false);
    stopMovie();
}

void ProgressMessageBox::setProgressValue(int value)
{
    // 130 becomes 100 and -5 becomes 0, so label, bar and progress_ agree on one value.
    value = qBound(0, value, 100);
    ui_->lbl_progress_val->setText(QStringLiteral("%1%").arg(value));
    {
        const QSignalBlocker block(ui_->prb);
        ui_->prb->setValue(value);
    }
    progress_ = value;
}

void ProgressMessageBox::setDescription(QString text)
{
    QMutexLocker lock(&descriptionLock_);
    ui_->txb_description->setPlainText(text);
}

void ProgressMessageBox::appendDescription(QString text)
{
    {
        QMutexLocker lock(&descriptionLock_);
        ui_->txb_description->append(text);
    }
    // The scroll waits one event loop pass so that the bar's range can take in the new paragraph.
    // It jumps to the end even if the user had scrolled up.
    QTimer::singleShot(0, this, [this] {
        QScrollBar* bar = ui_->txb_description->verticalScrollBar();
        if (bar->value() != bar->maximum()) {
            bar->setValue(bar->maximum());
        }
    });
}

void ProgressMessageBox::slotFinished()
{
    stopMovie();
    Skin::setPropertyPlus(kIconProperty, QStringLiteral("finished_red"), ui_->pbn_tips_icon, false);
    // The word replaces the percentage until setProgressValue writes the label again; bar and
    // progress_ keep their last value.
    ui_->lbl_progress_val->setText(tr("Finished"));
}

void ProgressMessageBox::slotFailed()
{
    stopMovie();
    Skin::setPropertyPlus(kIconProperty, QStringLiteral("unfinished"), ui_->pbn_tips_icon, false);
    ui_->lbl_progress_val->setText(tr("Failed"));
}

void ProgressMessageBox::stopMovie()
{
    // A stopped movie leaves its last frame in the label, so the label is hidden too and no longer
    // covers the button's icon.
    movieLabel_->hide();
    movie_->stop();
}

void ProgressMessageBox::scrollDescription(int steps)
{
    QScrollBar* bar = ui_->txb_description->verticalScrollBar();
    // At value 10 with a single step of 20, steps = -1 asks for -10 and is clamped to a minimum of
    // 0.
    bar->setValue(qBound(bar->minimum(), bar->value() + steps * bar->singleStep(), bar->maximum()));
}

void ProgressMessageBox::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // QWidget::close() hides the widget after this handler, so listeners still find the job's
    // content; hideEvent clears it afterwards.
    emit sigClosed();
}

void ProgressMessageBox::hideEvent(QHideEvent* event)
{
    reset(tr("Tips"));
    QWidget::hideEvent(event);
}

bool ProgressMessageBox::eventFilter(QObject* watched, QEvent* event)
{
    QScrollBar* bar = ui_->txb_description->verticalScrollBar();
    if (watched == bar) {
        if (event->type() == QEvent::Show) {
            ui_->pbn_txb_description_up->show();
            ui_->pbn_txb_description_down->show();
        } else if (event->type() == QEvent::Hide) {
            ui_->pbn_txb_description_up->hide();
            ui_->pbn_txb_description_down->hide();
        }
    } else if (watched == owner_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        // The box sits in its frame's veil: the veil follows the window.
        if (frame_->isVisible() && frame_->has_mask_layer()) {
            // The fixed size is changed first, since setGeometry could not leave the old one.
            // mapToGlobal gives the corner of the owner's client area, so the owner's title bar
            // stays uncovered.
            frame_->setFixedSize(owner_->size());
            frame_->setGeometry(QRect(owner_->mapToGlobal(QPoint(0, 0)), owner_->size()));
        }
    }
    return QWidget::eventFilter(watched, event);
}
