// The details page as an operator uses it: navigation buttons scroll their
// item to the top, scrolling checks the button of the item at the top, the
// home page's Details requests select an item, and the test object decides
// which items show.

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>

#include <memory>
#include <vector>

#include "details_form.h"
#include "exam_test_support.h"
#include "relmo/relmo.h"
#include "settings.h"
#include "test_support.h"

using kovo::tovex::DetailsForm;
using kovo::tovex::Settings;
using kovo::zorv_sdk::Relmo;
using namespace tovex_test;

namespace {

constexpr int kWaitMs = 3000;
constexpr int kItemHeight = 180;
constexpr int kTopMargin = 15;
const QList<int> kRobotIds = {1, 7, 10, 11, 12, 13, 14, 15, 16, 17};
const QList<int> kControllerIds = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 18, 19};

// The page as the main window sets it up, shown on the offscreen screen.
struct Page
{
    Page()
    {
        form = std::make_unique<DetailsForm>(std::make_shared<Relmo>());
        for (int id = 1; id <= 19; ++id) {
            auto* item = new FakeItem(id, QStringLiteral("Check %1").arg(id));
            item->setFixedHeight(kItemHeight);
            items << item;
            form->addTestItem(item);
        }
        form->setRobotTestItems(kRobotIds);
        form->setControllerTestItems(kControllerIds);
        form->onTestObjectChanged();
        form->resize(1000, 700);
        form->show();
    }

    QScrollArea* area() const { return form->findChild<QScrollArea*>(QStringLiteral("sca_details")); }
    QScrollBar* bar() const { return area()->verticalScrollBar(); }
    QList<QPushButton*> buttons() const
    {
        return form->findChild<QWidget*>(QStringLiteral("frm_pbns"))->findChildren<QPushButton*>();
    }
    QPushButton* button(int id) const
    {
        for (QPushButton* b : buttons()) {
            if (b->text() == QStringLiteral("Item %1").arg(id)) {
                return b;
            }
        }
        return nullptr;
    }
    // The id of the checked button; 0 when none is checked.
    int checkedId() const
    {
        for (QPushButton* b : buttons()) {
            if (b->isChecked()) {
                return b->text().mid(5).toInt();
            }
        }
        return 0;
    }
    // Where the item's top edge lies in the visible area.
    int topInView(int id) const
    {
        return items[id - 1]->mapToGlobal(QPoint(0, 0)).y() - area()->viewport()->mapToGlobal(QPoint(0, 0)).y();
    }
    // The id of the last shown item whose top is at or above the top of the visible area's content.
    int itemAtTop() const
    {
        int found = 1;
        for (int id = 1; id <= 19; ++id) {
            if (!items[id - 1]->isHidden() && items[id - 1]->y() - kTopMargin <= bar()->value()) {
                found = id;
            }
        }
        return found;
    }

    bool relayoutPending() const
    {
        for (QTimer* timer : form->findChildren<QTimer*>()) {
            if (timer->isActive()) {
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<DetailsForm> form;
    QList<FakeItem*> items; // owned by the page
};

// A wheel turned over the widget, as the window system delivers it (a
// spontaneous event travels up to the parent that scrolls).
void wheel(QWidget* widget, int steps)
{
    const QPoint at = widget->rect().center();
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120 * steps), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(widget, &event); // sendEvent would make it a synthetic one again
}

} // namespace

class DetailsFormTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { ws_ = std::make_unique<TempWorkspace>(); }
    void cleanup() { ws_.reset(); }

    void oneButtonPerItem()
    {
        Page page;
        const QList<QPushButton*> buttons = page.buttons();
        QCOMPARE(buttons.size(), 19);
        for (QPushButton* b : buttons) {
            QCOMPARE(b->size(), QSize(240, 56));
            QVERIFY(b->isCheckable());
        }
        QCOMPARE(page.checkedId(), 1);
        for (FakeItem* item : page.items) {
            QVERIFY(page.form->findChild<QWidget*>(QStringLiteral("wd_details"))->isAncestorOf(item));
        }
    }

    void buttonScrollsItsItemToTheTop()
    {
        Page page;
        QTest::mouseClick(page.button(3), Qt::LeftButton);
        QVERIFY(page.button(3)->isChecked());
        // The offsets follow the laid-out heights a moment after showing.
        QTRY_COMPARE_WITH_TIMEOUT(page.topInView(3), kTopMargin, kWaitMs);
        QVERIFY(page.button(3)->isChecked());

        // The last item cannot reach the top: the bar stops at its end and
        // the clicked button stays checked.
        QTest::mouseClick(page.button(19), Qt::LeftButton);
        QCOMPARE(page.bar()->value(), page.bar()->maximum());
        QVERIFY(page.topInView(19) > kTopMargin);
        QCOMPARE(page.checkedId(), 19);
    }

    void wheelChecksTheItemAtTheTop()
    {
        Page page;
        QTest::mouseClick(page.button(1), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(page.topInView(1), kTopMargin, kWaitMs);

        // Over an item, as a person scrolls, and over the empty area.
        wheel(page.items[0], 1);
        QVERIFY(page.bar()->value() > 0);
        QVERIFY(page.bar()->value() < kItemHeight); // between the first two offsets
        QCOMPARE(page.checkedId(), 1);
        for (int i = 0; i < 6; ++i) {
            wheel(page.area()->viewport(), 2);
        }
        QVERIFY(page.itemAtTop() > 1);
        QCOMPARE(page.checkedId(), page.itemAtTop());

        // While the slider is held the buttons stay; on release they catch up.
        const int before = page.checkedId();
        emit page.bar()->sliderPressed();
        page.bar()->setValue(page.bar()->maximum());
        QCOMPARE(page.checkedId(), before);
        emit page.bar()->sliderReleased();
        QCOMPARE(page.checkedId(), page.itemAtTop());
    }

    void detailsRequestSelectsTheItem()
    {
        Page page;
        page.form->onGotoDetails(12);
        QCOMPARE(page.checkedId(), 12);
        QTRY_COMPARE_WITH_TIMEOUT(page.topInView(12), kTopMargin, kWaitMs);
        page.form->onGotoDetails(99);
        QCOMPARE(page.checkedId(), 12);
    }

    void testObjectDecidesWhatShows()
    {
        Page page;
        QTRY_COMPARE_WITH_TIMEOUT(page.topInView(1), kTopMargin, kWaitMs);

        // The lists alone change nothing until the next change of test object.
        page.form->setRobotTestItems({1, 7});
        QVERIFY(!page.button(10)->isHidden());
        page.form->setRobotTestItems(kRobotIds);

        Settings::setTestObject(QStringLiteral("Robot"));
        {
            ThreadLog relayouts;
            page.form->onTestObjectChanged();
            for (int id = 1; id <= 19; ++id) {
                QCOMPARE(page.button(id)->isHidden(), !kRobotIds.contains(id));
                QCOMPARE(page.items[id - 1]->isHidden(), !kRobotIds.contains(id));
            }
            // The offsets follow the new visibility a moment later.
            QTRY_COMPARE_WITH_TIMEOUT(relayouts.count("onBtngrpNavBtnClicked"), 1, kWaitMs);
        }
        QTest::mouseClick(page.button(10), Qt::LeftButton);
        QCOMPARE(page.topInView(10), kTopMargin);

        // Hidden items add no height: the items before 7 share its offset,
        // and the shown one of them is checked.
        page.bar()->setValue(page.items[6]->y() - kTopMargin);
        QCOMPARE(page.checkedId(), 7);

        Settings::setTestObject(QStringLiteral("Controller"));
        page.form->onTestObjectChanged();
        for (int id = 1; id <= 19; ++id) {
            QCOMPARE(page.button(id)->isHidden(), !kControllerIds.contains(id));
        }

        // An unknown text changes no visibility but still follows the layout.
        Settings::setTestObject(QStringLiteral("Robots"));
        ThreadLog log;
        page.form->onTestObjectChanged();
        QVERIFY(page.button(2)->isVisible());
        QVERIFY(page.button(13)->isHidden());
        QTRY_COMPARE_WITH_TIMEOUT(log.count("onBtngrpNavBtnClicked"), 1, kWaitMs);
    }

    void resizedItemsAreFollowedOnce()
    {
        Page page;
        QTest::mouseClick(page.button(8), Qt::LeftButton);
        QCOMPARE(page.topInView(8), kTopMargin);
        // Whatever showing the page asked for is done.
        QTRY_VERIFY_WITH_TIMEOUT(!page.relayoutPending(), kWaitMs);

        ThreadLog log;
        page.items[1]->setFixedHeight(kItemHeight + 60);
        page.items[2]->setFixedHeight(kItemHeight + 40);
        QCoreApplication::processEvents();
        page.items[3]->setFixedHeight(kItemHeight + 20);
        QTRY_COMPARE_WITH_TIMEOUT(log.count("onBtngrpNavBtnClicked"), 1, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!page.relayoutPending(), kWaitMs);
        QCOMPARE(log.count("onBtngrpNavBtnClicked"), 1);
        QCOMPARE(page.topInView(8), kTopMargin);
        QCOMPARE(page.checkedId(), 8);
    }

private:
    std::unique_ptr<TempWorkspace> ws_;
};

QTEST_MAIN(DetailsFormTest)
#include "details_form_test.moc"
