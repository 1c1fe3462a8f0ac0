/*
 * Keeps a column of checkable buttons and a scroll area in step, in both directions. Position ties
 * them together: the item added at position n has button id n, layout index n and entry n in
 * items_ and offsets_. A click sets the scroll bar from offsets_, and a scroll looks up the button
 * from the bar's value. Resized items and a changed test object both go through one timer to
 * relayout(), which recomputes offsets_ and scrolls back to the checked item.
 */
#include "details_form.h"

#include <QButtonGroup>
#include <QDebug>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

#include "settings.h"
#include "ui_details_form.h"

namespace kovo {
namespace tovex {

namespace {

constexpr int kRelayoutMs = 200;
constexpr int kNavButtonWidth = 240;
constexpr int kNavButtonHeight = 56;

} // namespace

DetailsForm::DetailsForm(std::shared_ptr<zorv_sdk::Relmo> relmo, QWidget* parent)
    : QWidget(parent), ui_(new Ui::DetailsForm), relmo_(std::move(relmo))
{
    ui_->setupUi(this);
    init();
}

DetailsForm::~DetailsForm()
{
    qDebug() << Q_FUNC_INFO << "start";
    delete ui_;
    qDebug() << Q_FUNC_INFO << "end";
}

void DetailsForm::init()
{
    navGroup_ = new QButtonGroup(this);
    navGroup_->setExclusive(true);
    connect(navGroup_, &QButtonGroup::idClicked, this, &DetailsForm::onBtngrpNavBtnClicked);

    QScrollBar* bar = ui_->sca_details->verticalScrollBar();
    // While the slider is held the checked button stays as it is; the release handler below
    // catches up with the final value.
    connect(bar, &QScrollBar::sliderPressed, this, [this] { sliderHeld_ = true; });
    connect(bar, &QScrollBar::valueChanged, this, [this](int value) {
        if (!sliderHeld_ && !programmaticScroll_) {
            syncNavButton(value);
        }
    });
    connect(bar, &QScrollBar::sliderReleased, this, [this, bar] {
        sliderHeld_ = false;
        if (!programmaticScroll_) {
            syncNavButton(bar->value());
        }
    });

    ui_->sca_details->viewport()->installEventFilter(this);

    relayoutTimer_ = new QTimer(this);
    relayoutTimer_->setInterval(kRelayoutMs);
    connect(relayoutTimer_, &QTimer::timeout, this, &DetailsForm::relayout);
}

void DetailsForm::addTestItem(TestItemInterface* item)
{
    // Taken before the button is added, so it is the new item's position in the group, both
    // layouts and both lists.
    const int n = navGroup_->buttons().size();
    auto* button = new QPushButton(tr(item->title().toUtf8().constData()), this);
    button->setFixedSize(kNavButtonWidth, kNavButtonHeight);
    button->setCheckable(true);
    ui_->vly_nav->insertWidget(n, button);
    navGroup_->addButton(button, n);
    if (n == 0) {
        button->setChecked(true);
    }

    ui_->vly_details->insertWidget(n, item);
    int offset = 0;
    if (n > 0) {
        QLayoutItem* above = ui_->vly_details->itemAt(n - 1);
        const int height = above && above->widget() ? above->widget()->height() : 0;
        // A first value from the current height of the item above: offset 310, height 200 and
        // spacing 10 give 520. relayout() replaces it when sizes change.
        offset = height + ui_->vly_details->spacing() + offsets_.value(n - 1);
    }
    offsets_.insert(n, offset);
    items_.insert(n, item);
    // A change in this item's height shifts the offsets of those below it.
    item->installEventFilter(this);
}

void DetailsForm::setRobotTestItems(const QList<int>& ids)
{
    if (robotIds_ != ids) {
        robotIds_ = ids;
    }
}

void DetailsForm::setControllerTestItems(const QList<int>& ids)
{
    if (controllerIds_ != ids) {
        controllerIds_ = ids;
    }
}

bool DetailsForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        const bool isItem =
            std::any_of(items_.cbegin(), items_.cend(), [watched](const QObject* item) { return item == watched; });
        if (isItem) {
            auto* resize = static_cast<QResizeEvent*>(event);
            if (resize->size() != resize->oldSize()) {
                startRelayout();
            }
        } else if (watched == ui_->sca_details->viewport()) {
            ui_->wd_details->setFixedWidth(ui_->sca_details->viewport()->width());
        }
    }
    // The filter only observes: the base returns false, so the watched widgets still get their
    // events.
    return QWidget::eventFilter(watched, event);
}

void DetailsForm::startRelayout()
{
    // A running timer is not restarted, so a burst of requests gets one relayout, 200 ms after the
    // first.
    if (!relayoutTimer_->isActive()) {
        relayoutTimer_->start();
    }
}

void DetailsForm::relayout()
{
    // The timer repeats until stopped, and startRelayout() starts a new wait only once it is
    // inactive.
    relayoutTimer_->stop();
    const int spacing = ui_->vly_details->spacing();
    for (int i = 1; i < offsets_.size(); ++i) {
        QLayoutItem* above = ui_->vly_details->itemAt(i - 1);
        QWidget* widget = above ? above->widget() : nullptr;
        // A hidden item takes up neither height nor spacing: with heights 300, 200 (hidden) and
        // spacing 10 the offsets are 0, 310, 310.
        offsets_[i] = offsets_[i - 1] + (widget && !widget->isHidden() ? widget->height() + spacing : 0);
    }
    if (QAbstractButton* checked = navGroup_->checkedButton()) {
        onBtngrpNavBtnClicked(navGroup_->id(checked));
    }
}

void DetailsForm::onBtngrpNavBtnClicked(int id)
{
    qDebug() << Q_FUNC_INFO << id << offsets_.value(id);
    // setValue() emits valueChanged before it returns. Without the flag, a bar stopped by its
    // maximum would check an earlier button than the one clicked.
    programmaticScroll_ = true;
    ui_->sca_details->verticalScrollBar()->setValue(offsets_.value(id));
    programmaticScroll_ = false;
}

void DetailsForm::syncNavButton(int value)
{
    if (offsets_.isEmpty()) {
        if (QAbstractButton* first = navGroup_->button(0)) {
            first->setChecked(true);
        }
        return;
    }
    // The button of the last item whose offset is at most the value.
    const auto above = std::find_if(offsets_.cbegin(), offsets_.cend(), [value](int offset) { return offset > value; });
    // With offsets 0, 310, 520 and value 400 the first larger offset is at 2, so button 1 is
    // checked. This needs offsets that never decrease; of equal ones the last wins.
    const int i = int(above - offsets_.cbegin());
    if (QAbstractButton* button = navGroup_->button(i > 0 ? i - 1 : 0)) {
        button->setChecked(true);
    }
}

void DetailsForm::onGotoDetails(int id)
{
    int position = -1;
    for (int i = 0; i < items_.size(); ++i) {
        if (items_.at(i) && items_.at(i)->id() == id) {
            position = i;
        }
    }
    if (QAbstractButton* button = navGroup_->button(position)) {
        qDebug() << Q_FUNC_INFO << id << button;
        // setChecked() would not emit idClicked, which does the scrolling. An unknown id leaves
        // position at -1, which no button has.
        button->click();
    }
}

void DetailsForm::onTestObjectChanged()
{
    const QString object = Settings::getTestObject();
    // Null together with known means that every item is shown; an unknown object leaves the
    // visibility untouched.
    const QList<int>* ids = nullptr;
    bool known = true;
    if (object == QString::fromStdString(testObjectToString(Robot))) {
        ids = &robotIds_;
    } else if (object == QString::fromStdString(testObjectToString(Controller))) {
        ids = &controllerIds_;
    } else if (object != QString::fromStdString(testObjectToString(RobotAndController))) {
        known = false;
    }
    if (known) {
        const QList<QAbstractButton*> buttons = navGroup_->buttons();
        for (QAbstractButton* button : buttons) {
            const int i = navGroup_->id(button);
            const bool shown = ids == nullptr || ids->contains(i + 1);
            button->setVisible(shown);
            if (QLayoutItem* entry = ui_->vly_details->itemAt(i)) {
                if (QWidget* widget = entry->widget()) {
                    widget->setVisible(shown);
                }
            }
        }
    }
    // Hiding or showing items moves the offsets of those below, so the relayout is requested here
    // and not left to a resize event.
    startRelayout();
}

} // namespace tovex
} // namespace kovo
