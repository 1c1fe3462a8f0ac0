/*
 * Checks a frame that wraps itself around an existing widget, taking its place under the old
 * parent and following its visibility and lifetime. The tests mostly act on the wrapped widget or
 * send synthetic mouse events, then look at the frame's geometry, child widgets and grabbed
 * pixels. They share a host window and the application style sheet, both set up before each test
 * and torn down after it. Deletions may be deferred, so the tests poll through the event loop
 * before expecting a pointer to be null.
 */
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "frameless_widget.h"
#include "widget_test_support.h"

namespace {

// Searches the whole child tree, so nested frames are found too. The result is null when no name
// matches, and callers dereference it unchecked.
QFrame* frameOf(FramelessWidget* f, const char* name)
{
    return f->findChild<QFrame*>(QLatin1String(name));
}

// Delivers the event synchronously, so its effect can be checked on return. The global position is
// computed from where the widget is now, which matters once a drag has moved it.
void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, {});
    QApplication::sendEvent(w, &e);
}

} // namespace

class FramelessWidgetTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QWidget> host_;

private slots:
    // Runs before each test and each data row. The style sheet has to be non-empty for the frame
    // to paint its own background, as warnsWithoutStyleSheet() shows.
    void init()
    {
        qApp->setStyleSheet(QStringLiteral("QFrame#frm_central { background: #202020; }"));
        host_ = std::make_unique<QWidget>();
        host_->setGeometry(40, 30, 640, 480);
        host_->show();
        QVERIFY(QTest::qWaitForWindowExposed(host_.get()));
    }

    void cleanup()
    {
        host_.reset();
        // Objects given to deleteLater() are destroyed here, before the next test starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qApp->setStyleSheet(QString());
    }

    void followsItsCentralWidget()
    {
        auto* panel = new QWidget(host_.get());
        panel->setObjectName(QStringLiteral("Panel"));
        panel->setMinimumSize(200, 120);
        panel->hide();
        // Wrapping swaps parents: the frame goes under the host and the panel moves inside
        // frm_central. The panel is hidden at this point, so the frame has to stay hidden as well.
        FramelessWidget* frame = FramelessWidget::wrap(panel, QStringLiteral("Tips"), true);

        QCOMPARE(frame->parentWidget(), host_.get());
        QCOMPARE(frame->objectName(), QStringLiteral("frmless_Panel"));
        QCOMPARE(frame->windowTitle(), QStringLiteral("QWidget"));
        QCOMPARE(panel->parentWidget(), static_cast<QWidget*>(frameOf(frame, "frm_central")));
        QVERIFY(!frame->isVisible());

        // Only the panel is shown or hidden from here on; the frame has to follow by itself.
        panel->show();
        QVERIFY(frame->isVisible());
        QVERIFY(panel->isVisible());
        // The veil covers the whole of the former parent...
        QCOMPARE(frame->geometry(), QRect(host_->mapToGlobal(QPoint(0, 0)), host_->size()));
        // ...with the panel and its title bar in the middle.
        QVERIFY(tovex_test::settleLayouts() >= 0);
        QVERIFY(frameOf(frame, "frm_nav")->isVisible());
        QCOMPARE(frame->findChild<QLabel*>(QStringLiteral("lbl_title"))->text(), QStringLiteral("Tips"));
        const QRect panelRect = frameOf(frame, "frm_frameless")->geometry();
        // One pixel of slack, because QRect::center() rounds to whole pixels and the two sizes may
        // differ in parity.
        QVERIFY(qAbs(panelRect.center().x() - frame->rect().center().x()) <= 1);
        QVERIFY(qAbs(panelRect.center().y() - frame->rect().center().y()) <= 1);
        QVERIFY(!frameOf(frame, "frm_right_drawer")->isVisible());

        panel->hide();
        QVERIFY(!frame->isVisible());
        panel->show();
        QVERIFY(frame->isVisible());

        // The frame goes with its central widget, however that is deleted.
        QPointer<FramelessWidget> guard = frame;
        panel->deleteLater();
        // Keeps the event loop running, which deleteLater() needs, until the QPointer clears
        // itself.
        QTRY_VERIFY(guard.isNull());

        auto* other = new QWidget(host_.get());
        QPointer<FramelessWidget> second = FramelessWidget::wrap(other, QString(), false);
        // Immediate deletion, this time of a widget that was never shown.
        delete other;
        QTRY_VERIFY(second.isNull());
    }

    void replacingTheCentralWidget()
    {
        auto* first = new QWidget(host_.get());
        first->setObjectName(QStringLiteral("First"));
        FramelessWidget* frame = FramelessWidget::wrap(first, QString(), false);
        QPointer<QWidget> old = first;

        auto* second = new QWidget;
        second->setObjectName(QStringLiteral("Second"));
        frame->setCentralWidget(second);
        frame->setCentralWidget(nullptr); // ignored
        QCOMPARE(frame->centralWidget(), second);
        QCOMPARE(frame->objectName(), QStringLiteral("frmless_Second"));
        // The replaced widget is still alive here, merely without a parent, and goes once the
        // event loop runs. Code holding a pointer to it must not rely on it after the replacement.
        QVERIFY(old);
        QVERIFY(!old->parent());
        QTRY_VERIFY(old.isNull());

        // The detached widget no longer drives the frame.
        second->show();
        QVERIFY(frame->isVisible());
    }

    void dragging_data()
    {
        QTest::addColumn<bool>("mask");
        // Kept as an int in the table and cast back to Qt::MouseButton in dragging().
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("moves");
        QTest::newRow("floating, left") << false << int(Qt::LeftButton) << true;
        QTest::newRow("floating, right") << false << int(Qt::RightButton) << false;
        QTest::newRow("mask layer, left") << true << int(Qt::LeftButton) << false;
    }

    void dragging()
    {
        QFETCH(bool, mask);
        QFETCH(int, button);
        QFETCH(bool, moves);

        auto* panel = new QWidget(host_.get());
        panel->setMinimumSize(200, 120);
        FramelessWidget* frame = FramelessWidget::wrap(panel, QString(), mask);
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        const QPoint start = frame->pos();

        const auto b = Qt::MouseButton(button);
        sendMouse(frame, QEvent::MouseButtonPress, {5, 5}, b, b);
        // A move names no changed button and reports the held one in the last argument. From (5,
        // 5) to (25, 15) the frame should travel by (20, 10).
        sendMouse(frame, QEvent::MouseMove, {25, 15}, Qt::NoButton, b);
        // Once the frame has moved, the same local point maps further along on screen, so the
        // release itself must not shift the frame again.
        sendMouse(frame, QEvent::MouseButtonRelease, {25, 15}, b, Qt::NoButton);
        QCOMPARE(frame->pos(), moves ? start + QPoint(20, 10) : start);

        const QPoint released = frame->pos();
        // With the button up, a move must leave the frame where it was dropped.
        sendMouse(frame, QEvent::MouseMove, {60, 60}, Qt::NoButton, Qt::NoButton);
        QCOMPARE(frame->pos(), released);
    }

    void titleBar()
    {
        FramelessWidget frame;
        QSignalSpy changed(&frame, &FramelessWidget::sig_has_title_bar_changed);
        frame.set_has_title_bar(false);
        // The repeated value emits again, so the count is two here and three after the property
        // write below.
        frame.set_has_title_bar(false);
        QCOMPARE(changed.count(), 2);
        // The frame is never shown, so isVisible() would be false either way; isHidden() reflects
        // the explicit state.
        QVERIFY(frameOf(&frame, "frm_nav")->isHidden());
        // Without a title bar the central area forms the top edge and takes the rounded corners;
        // with one, they become square.
        QVERIFY(frameOf(&frame, "frm_central")->styleSheet().contains(QStringLiteral("border-top-left-radius: 19px")));

        QVERIFY(frame.setProperty("has_title_bar", true));
        QVERIFY(!frameOf(&frame, "frm_nav")->isHidden());
        QVERIFY(frameOf(&frame, "frm_central")->styleSheet().contains(QStringLiteral("border-top-left-radius: 0")));
        QCOMPARE(changed.count(), 3);
    }

    void paintsVeilOrShadow()
    {
        auto* panel = new QWidget(host_.get());
        panel->setMinimumSize(200, 120);
        FramelessWidget* frame = FramelessWidget::wrap(panel, QString(), true);
        panel->show();
        // The veil: translucent black over the whole frame.
        const QImage veil = frame->grab().toImage();
        // Sampled near the corner, well away from the centred panel.
        QCOMPARE(veil.pixelColor(1, 1), QColor(0, 0, 0, 127));

        frame->set_has_mask_layer(false);
        const QImage shadow = frame->grab(QRect(0, 0, 30, 30)).toImage();
        QVERIFY(shadow.pixelColor(0, 0).alpha() == 0);
        bool shaded = false;
        // Looks down column 15 for a trace of shadow near the top edge. One non-transparent pixel
        // in rows 1 to 10 is enough, so the exact gradient is left open.
        for (int k = 1; k <= 10 && !shaded; ++k) {
            shaded = shadow.pixelColor(15, k).alpha() > 0;
        }
        QVERIFY(shaded);
    }

    void warnsWithoutStyleSheet()
    {
        // Undoes the style sheet from init() to reach the branch that warns.
        qApp->setStyleSheet(QString());
        auto* panel = new QWidget(host_.get());
        FramelessWidget* frame = FramelessWidget::wrap(panel, QString(), true);
        panel->show();
        // Has to be registered before the grab that triggers the warning. The test also fails if
        // the message never comes.
        QTest::ignoreMessage(QtWarningMsg, "Style is empty!");
        const QImage image = frame->grab().toImage();
        // Nothing of its own is drawn: no veil.
        QVERIFY(image.pixelColor(1, 1) != QColor(0, 0, 0, 127));
    }
};

QTEST_MAIN(FramelessWidgetTest)
#include "frameless_widget_test.moc"
