#pragma once

#include <QList>
#include <QWidget>

#include <memory>

#include "test_item_interface.h"

class QButtonGroup;
class QTimer;

namespace Ui {
class DetailsForm;
}

namespace kovo {
namespace zorv_sdk {
class Relmo;
}

namespace tovex {

// The items' own detail views, one below the other in a scroll area, beside
// a column of navigation buttons, one per item. A button scrolls its item to
// the top; scrolling checks the button of the item at the top. Shows only the
// items of the stored test object. Items come in ascending id order from 1,
// so position i stands for the item with id i + 1.
class DetailsForm : public QWidget
{
    Q_OBJECT

public:
    DetailsForm(std::shared_ptr<zorv_sdk::Relmo> relmo, QWidget* parent = nullptr);
    ~DetailsForm() override;

    void addTestItem(TestItemInterface* item);
    // Take effect at the next onTestObjectChanged.
    void setRobotTestItems(const QList<int>& ids);
    void setControllerTestItems(const QList<int>& ids);

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // Selects the item with that id, as its button would.
    void onGotoDetails(int id);
    void onTestObjectChanged();

private slots:
    void onBtngrpNavBtnClicked(int id);

private:
    void init();
    void syncNavButton(int value);
    void relayout();
    void startRelayout();

    Ui::DetailsForm* ui_;
    std::shared_ptr<zorv_sdk::Relmo> relmo_;
    QButtonGroup* navGroup_ = nullptr;
    QList<TestItemInterface*> items_;
    QList<int> offsets_; // scroll value that brings the item at the same position to the top
    QTimer* relayoutTimer_ = nullptr;
    bool programmaticScroll_ = false;
    bool sliderHeld_ = false;
    QList<int> robotIds_;
    QList<int> controllerIds_;
};

} // namespace tovex
} // namespace kovo
