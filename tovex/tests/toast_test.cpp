#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include "toast_form.h"
#include "widget_test_support.h"

using kovo::tovex::ToastForm;

namespace {

constexpr int kLong = 60000; // longer than any test: closed by hand

QList<ToastForm*> toastsOf(QWidget* parent)
{
    return parent->findChildren<ToastForm*>(QString(), Qt::FindDirectChildrenOnly);
}

ToastForm* parentlessToast(const QString& text)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* toast = qobject_cast<ToastForm*>(w);
        if (toast && toast->findChild<QLabel*>(QStringLiteral("lbl_text"))->text() == text) {
            return toast;
        }
    }
    return nullptr;
}

} // namespace

class ToastTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        qApp->setStyleSheet(QString());
        // No toast may stay on show: the stack is shared by the whole process.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* toast = qobject_cast<ToastForm*>(w)) {
                toast->close();
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void stacksAndMovesUp()
    {
        QWidget parent;
        parent.resize(600, 400);
        parent.show();

        ToastForm::showToast(ToastForm::Warning, QStringLiteral("first"), kLong, &parent);
        ToastForm::showToast(ToastForm::Successed, QStringLiteral("second"), kLong, &parent);
        ToastForm::showToast(ToastForm::Error, QStringLiteral("third, a little longer"), kLong, &parent);

        const QList<ToastForm*> toasts = toastsOf(&parent);
        QCOMPARE(toasts.size(), 3);
        const int ys[] = {30, 80, 130};
        for (int i = 0; i < 3; ++i) {
            ToastForm* t = toasts[i];
            QVERIFY(t->isVisible());
            QCOMPARE(t->height(), 40);
            QCOMPARE(t->pos(), QPoint((600 - t->width()) / 2, ys[i]));
        }
        QCOMPARE(toasts[0]->property("type").toInt(), int(ToastForm::Warning));
        QCOMPARE(toasts[2]->type(), ToastForm::Error);

        // When the first hides, the others have moved up before sigHid.
        QPointer<ToastForm> first = toasts[0];
        const QPoint second = toasts[1]->pos();
        const QPoint third = toasts[2]->pos();
        QList<QPoint> atSignal;
        connect(first, &ToastForm::sigHid, this, [&] { atSignal << toasts[1]->pos() << toasts[2]->pos(); });
        QSignalSpy hid(first.data(), &ToastForm::sigHid);
        first->close();

        QCOMPARE(hid.count(), 1);
        const QPoint up(0, 40 + 10);
        QCOMPARE(atSignal, (QList<QPoint>{second - up, third - up}));
        QCOMPARE(toasts[1]->pos(), second - up);
        QCOMPARE(toasts[2]->pos(), third - up);

        // A closed toast goes away; a new one goes below the remaining two.
        QTRY_VERIFY(first.isNull());
        ToastForm::showToast(ToastForm::Information, QStringLiteral("fourth"), kLong, &parent);
        QCOMPARE(toastsOf(&parent).last()->y(), 130);
    }

    void closesByItselfAfterItsTime()
    {
        QWidget parent;
        parent.resize(600, 400);
        parent.show();
        // Started before the toast's own timer, so that no time spent
        // between the two counts against the toast.
        QElapsedTimer clock;
        clock.start();
        ToastForm::showToast(ToastForm::Information, QStringLiteral("short"), 150, &parent);
        ToastForm::showToast(ToastForm::Information, QStringLiteral("long"), kLong, &parent);
        QPointer<ToastForm> shortOne = toastsOf(&parent).at(0);
        QPointer<ToastForm> longOne = toastsOf(&parent).at(1);

        QSignalSpy hid(shortOne.data(), &ToastForm::sigHid);
        // Another toast closing meanwhile does not restart the timer.
        longOne->close();
        QVERIFY(hid.wait(5000));
        QVERIFY(clock.elapsed() >= 140);
        QCOMPARE(hid.count(), 1);
        QTRY_VERIFY(shortOne.isNull());
        QTRY_VERIFY(longOne.isNull());
    }

    void withoutParentCentresOnTheScreen()
    {
        const QRect available = QGuiApplication::screenAt(QCursor::pos())->availableGeometry();
        ToastForm::showToast(ToastForm::Warning, QStringLiteral("safety"), kLong, nullptr);
        ToastForm::showToast(ToastForm::Warning, QStringLiteral("safety 2"), kLong, nullptr);
        ToastForm* a = parentlessToast(QStringLiteral("safety"));
        ToastForm* b = parentlessToast(QStringLiteral("safety 2"));
        QVERIFY(a && b);
        QVERIFY(a->isWindow());
        QCOMPARE(a->pos(), QPoint((available.width() - a->width()) / 2, 30));
        QCOMPARE(b->pos(), QPoint((available.width() - b->width()) / 2, 80));

        // Parentless toasts are deleted once closed, so they don't pile up.
        QPointer<ToastForm> gone = a;
        a->close();
        QTRY_VERIFY(gone.isNull());
        QCOMPARE(b->y(), 30);
    }

    // A report's toast names its file in full: on one line as wide as the
    // text where the screen has room (also beyond the two thirds of the
    // screen that a window is sized to by default, and with the border and
    // the font of a style sheet), else in lines as wide as the screen.
    void showsTheWholeText_data()
    {
        QTest::addColumn<double>("screens"); // the text's width in screen widths
        QTest::addColumn<QString>("styleSheet");
        QTest::newRow("short") << 0.3 << QString();
        QTest::newRow("beyond two thirds of the screen") << 0.8 << QString();
        QTest::newRow("in a style sheet's border and font")
            << 0.9 << QStringLiteral("QWidget#ToastForm { border: 12px solid gray; } QLabel#lbl_text { font-size: 20px; }");
        QTest::newRow("wider than the screen") << 1.5 << QString();
    }
    void showsTheWholeText()
    {
        QFETCH(double, screens);
        QFETCH(QString, styleSheet);
        qApp->setStyleSheet(styleSheet);
        const QRect available = QGuiApplication::screenAt(QCursor::pos())->availableGeometry();
        // As the toast's text is drawn.
        QLabel probe;
        probe.setObjectName(QStringLiteral("lbl_text"));
        probe.ensurePolished();
        const QFontMetrics metrics = probe.fontMetrics();
        QString text = screens < 0.5 ? QStringLiteral("re_rob_1.txt")
                                     : QStringLiteral("re_ZR5B0-2024-0001_CBS1X724010001_20261217203952087.txt");
        while (metrics.horizontalAdvance(QStringLiteral("exam ") + text) <= screens * available.width()) {
            text.prepend(QStringLiteral("exam "));
        }

        ToastForm::showToast(ToastForm::Successed, text, kLong, nullptr);
        ToastForm* toast = parentlessToast(text);
        QVERIFY(toast);
        auto* label = toast->findChild<QLabel*>(QStringLiteral("lbl_text"));
        QVERIFY(tovex_test::settleLayouts() >= 0);
        const QString cut = tovex_test::cutText(label, toast);
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
        QVERIFY(toast->x() >= 0);
        QVERIFY(toast->x() + toast->width() <= available.width());
        if (screens < 1.0) {
            // One line, as wide as the text.
            QVERIFY(label->width() <= metrics.horizontalAdvance(text) + 4);
            QCOMPARE(toast->height(), 40);
        } else {
            QCOMPARE(toast->width(), available.width());
            QVERIFY(label->height() >= 2 * metrics.lineSpacing());
            QVERIFY(toast->height() <= 70);
        }
        qApp->setStyleSheet(QString());
    }

    void destroyedWhileShown()
    {
        auto* parent = new QWidget;
        parent->resize(600, 400);
        parent->show();
        ToastForm::showToast(ToastForm::Information, QStringLiteral("goes with parent"), kLong, parent);
        ToastForm::showToast(ToastForm::Information, QStringLiteral("deleted directly"), kLong, parent);
        delete toastsOf(parent).at(1);
        delete parent;

        // The stack holds no dangling toast: the next one starts at the top.
        QWidget other;
        other.resize(600, 400);
        other.show();
        ToastForm::showToast(ToastForm::Information, QStringLiteral("next"), kLong, &other);
        QCOMPARE(toastsOf(&other).at(0)->y(), 30);
    }
};

QTEST_MAIN(ToastTest)
#include "toast_test.moc"
