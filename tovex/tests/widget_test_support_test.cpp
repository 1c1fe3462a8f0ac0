// The tests' wait for a settled layout: a change deep in a shown window
// reaches the window's top one level per pass of the event queue, and the
// wait runs every level; a layout that never stops asking is reported.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

#include <functional>
#include <utility>

#include "widget_test_support.h"

namespace {

// Each level as tall as its content: a label under six such levels.
struct Nested
{
    Nested()
    {
        QWidget* parent = &top;
        for (int level = 0; level < 6; ++level) {
            auto* layout = new QVBoxLayout(parent);
            layout->setContentsMargins(0, 0, 0, 0);
            auto* child = new QWidget(parent);
            child->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            layout->addWidget(child);
            layout->addStretch();
            parent = child;
        }
        auto* layout = new QVBoxLayout(parent);
        layout->setContentsMargins(0, 0, 0, 0);
        label = new QLabel(QStringLiteral("Pass Test"), parent);
        layout->addWidget(label);
        top.resize(300, 400);
        top.show();
    }

    QWidget top;
    QLabel* label = nullptr;
};

// Three times the label's font size.
void enlarge(QLabel* label)
{
    QFont bigger = label->font();
    bigger.setPixelSize(3 * QFontInfo(bigger).pixelSize());
    label->setFont(bigger);
}

// Runs `then` once, queued, after the watched widget's first resize: as a
// page that re-centres or refits itself after its layout moved it.
class AfterResize : public QObject
{
public:
    explicit AfterResize(std::function<void()> then) : then_(std::move(then)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && then_) {
            QTimer::singleShot(0, this, std::exchange(then_, nullptr));
        }
        return false;
    }

private:
    std::function<void()> then_;
};

// Asks for its layout again each time it is laid out.
class Restless : public QWidget
{
protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest) {
            QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
        }
        return QWidget::event(event);
    }
};

} // namespace

class WidgetTestSupportTest : public QObject
{
    Q_OBJECT

private slots:
    void settlesEveryLevel()
    {
        Nested page;
        QVERIFY(QTest::qWaitForWindowExposed(&page.top));
        QVERIFY(tovex_test::settleLayouts() >= 0);
        QCOMPARE(page.label->height(), page.label->sizeHint().height());

        enlarge(page.label);
        // One pass lays out the label's own level only: it stays cut.
        QCoreApplication::processEvents();
        QVERIFY(page.label->height() < page.label->sizeHint().height());

        QVERIFY(tovex_test::settleLayouts() > 0);
        QCOMPARE(page.label->height(), page.label->sizeHint().height());
        QCOMPARE(tovex_test::settleLayouts(), 0);
    }

    // A change made by a queued call asks for its layout only in the pass
    // after the call.
    void settlesAfterAQueuedChange()
    {
        Nested page;
        QVERIFY(QTest::qWaitForWindowExposed(&page.top));
        QVERIFY(tovex_test::settleLayouts() >= 0);
        QTimer::singleShot(0, page.label, [label = page.label] { enlarge(label); });
        QVERIFY(tovex_test::settleLayouts() > 0);
        QCOMPARE(page.label->height(), page.label->sizeHint().height());
    }

    // The same when the last request of a change queues the next change.
    void settlesAfterAChangeTheLayoutQueued()
    {
        Nested page;
        QVERIFY(QTest::qWaitForWindowExposed(&page.top));
        QVERIFY(tovex_test::settleLayouts() >= 0);
        // The outermost level is the last one the change reaches.
        AfterResize again([label = page.label] { enlarge(label); });
        page.top.findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly)->installEventFilter(&again);
        enlarge(page.label);
        const int first = page.label->sizeHint().height();
        QVERIFY(tovex_test::settleLayouts() > 0);
        QVERIFY(page.label->sizeHint().height() > first);
        QCOMPARE(page.label->height(), page.label->sizeHint().height());
    }

    // A resize that comes from the window system.
    void settlesAfterTheWindowSystemResizes()
    {
        Nested page;
        QVERIFY(QTest::qWaitForWindowExposed(&page.top));
        QVERIFY(tovex_test::settleLayouts() >= 0);
        page.top.windowHandle()->resize(320, 420);
        QVERIFY(tovex_test::settleLayouts() >= 0);
        QCOMPARE(page.top.size(), QSize(320, 420));
    }

    void endlessRequestsAreReported()
    {
        Restless restless;
        restless.show();
        QVERIFY(QTest::qWaitForWindowExposed(&restless));
        QCoreApplication::postEvent(&restless, new QEvent(QEvent::LayoutRequest));
        QCOMPARE(tovex_test::settleLayouts(), -1);
    }
};

QTEST_MAIN(WidgetTestSupportTest)
#include "widget_test_support_test.moc"
