/*
 * Drives a message box through its real event loop and compares what it returns, shows and allows.
 * The static calls block until the box ends, so a test first arms a polling timer with
 * onBoxShown(); the timer finds the visible box, notes what the test wants to know and then clicks
 * or deletes, which lets the blocked call return. Tests that only need an instance build it on the
 * stack, show it without blocking if at all, and reach its widgets by type or object name. The
 * application's style sheet is shared state between tests, so it is reset after each one.
 */
#include <QApplication>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QtTest>

#include <functional>

#include "message_box.h"
#include "widget_test_support.h"

using tovex_test::MessageBoxAnswerer;

namespace {

// Looks the button box up by type, so it relies on the message box holding one. The result is null
// if there is none, and the callers use it unchecked.
QDialogButtonBox* buttonsOf(MessageBox* box)
{
    return box->findChild<QDialogButtonBox*>();
}

QTextBrowser* textOf(MessageBox* box)
{
    return box->findChild<QTextBrowser*>(QStringLiteral("txb_content"));
}

// A dialog with a parent is still a top-level window, so this finds parented and parentless boxes
// alike. Hidden boxes are skipped, and null means that none is up yet.
MessageBox* visibleBox()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<MessageBox*>(w); box && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

// Runs `act` on the first message box that shows up, from inside its loop.
void onBoxShown(std::function<void(MessageBox*)> act)
{
    // The timer has to outlive this function, because the box does not exist yet when it is armed.
    // It has no parent and frees itself on the first hit; until then it looks again every 5 ms.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (MessageBox* box = visibleBox()) {
            // Stopping first keeps a second tick from running the action again if the action
            // processes events itself. The timer is deleted later, not at once, because this
            // lambda and its copy of the action belong to the timer's connection and are still
            // running.
            timer->stop();
            timer->deleteLater();
            act(box);
        }
    });
    timer->start();
}

} // namespace

class MessageBoxTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and every data row. The style sheet is
    // application-wide and would change the boxes of later tests; the flush frees timers whose
    // deleteLater() has not been handled yet.
    void cleanup()
    {
        qApp->setStyleSheet(QString());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void staticCallsReturnTheClickedButton_data()
    {
        // The kind is an index into the array of calls in the test body: 0 question, 1 warning, 2
        // critical, 3 information. The answer is both the button that gets clicked and the value
        // the call must return.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("icon");

        const int yesNo = QMessageBox::Yes | QMessageBox::No;
        QTest::newRow("question yes") << 0 << yesNo << int(QMessageBox::Yes) << "question";
        QTest::newRow("question no") << 0 << yesNo << int(QMessageBox::No) << "question";
        QTest::newRow("warning ok") << 1 << int(QMessageBox::Ok) << int(QMessageBox::Ok) << "warning";
        QTest::newRow("critical retry") << 2 << int(QMessageBox::Retry | QMessageBox::Abort) << int(QMessageBox::Retry)
                                        << "fatal";
        QTest::newRow("information ok") << 3 << int(QMessageBox::Ok) << int(QMessageBox::Ok) << "info";
        // No buttons at all still gives one "OK" button.
        QTest::newRow("no buttons") << 3 << int(QMessageBox::NoButton) << int(QMessageBox::Ok) << "info";
    }

    void staticCallsReturnTheClickedButton()
    {
        QFETCH(int, kind);
        QFETCH(int, buttons);
        QFETCH(int, answer);
        QFETCH(QString, icon);

        QWidget parent;
        parent.resize(400, 300);
        parent.show();

        QString seenIcon;
        QStringList seenButtons;
        // The lambda may hold references to the locals because it runs while the static call below
        // still blocks in this same function. It must be armed before that call, or nothing would
        // ever end the wait.
        onBoxShown([&](MessageBox* box) {
            // The icon is identified by a property of the picture label, not by its pixels. The
            // critical row, for instance, expects the value "fatal".
            seenIcon = box->findChild<QLabel*>(QStringLiteral("lbl_pic"))->property("qproperty-border-image").toString();
            for (QAbstractButton* b : buttonsOf(box)->buttons()) {
                seenButtons << b->text();
            }
            // The cast works because QMessageBox and QDialogButtonBox give their standard buttons
            // the same values. The click comes last, since it ends the box's loop.
            buttonsOf(box)->button(QDialogButtonBox::StandardButton(answer))->click();
        });

        using Call = QMessageBox::StandardButton (*)(QWidget*, const QString&, const QString&,
                                                     QMessageBox::StandardButtons, QMessageBox::StandardButton);
        // The order must match the kind column of the data function, as the row's number picks the
        // entry.
        const Call calls[] = {&MessageBox::question, &MessageBox::warning, &MessageBox::critical,
                              &MessageBox::information};
        const auto result = calls[kind](&parent, QStringLiteral("Title"), QStringLiteral("Some text"),
                                        QMessageBox::StandardButtons(buttons), QMessageBox::NoButton);
        QCOMPARE(int(result), answer);
        QCOMPARE(seenIcon, icon);
        if (buttons == QMessageBox::NoButton) {
            QCOMPARE(seenButtons, QStringList{QStringLiteral("OK")});
        }
    }

    // Pins the captions, which are written without spaces: the SaveAll button reads "SaveAll" and
    // not "Save All". Each button is looked up by its standard value, so the order in which the
    // platform lays them out does not matter.
    void buttonTexts()
    {
        MessageBox box;
        box.setStandardButtons(QMessageBox::SaveAll | QMessageBox::RestoreDefaults | QMessageBox::YesToAll
                               | QMessageBox::Ok | QMessageBox::Cancel);
        const struct
        {
            QDialogButtonBox::StandardButton button;
            const char* text;
        } expected[] = {
            {QDialogButtonBox::SaveAll, "SaveAll"},
            {QDialogButtonBox::RestoreDefaults, "RestoreDefaults"},
            {QDialogButtonBox::YesToAll, "YesToAll"},
            {QDialogButtonBox::Ok, "OK"},
            {QDialogButtonBox::Cancel, "Cancel"},
        };
        for (const auto& e : expected) {
            QCOMPARE(buttonsOf(&box)->button(e.button)->text(), QString::fromLatin1(e.text));
        }
        // A null button maps to NoButton, so the result of clickedButton() can be passed on even
        // before anything was clicked.
        QCOMPARE(box.standardButton(nullptr), QMessageBox::NoButton);
    }

    void escapeAndCloseLeaveTheDialogOpen()
    {
        bool stillOpenAfterEscape = false;
        bool stillOpenAfterClose = false;
        // Visibility is noted right after each attempt, inside the loop, because the box is gone
        // once the static call returns. The click on No is what finally ends the wait, and the
        // result No shows that neither attempt supplied an answer.
        onBoxShown([&](MessageBox* box) {
            QTest::keyClick(box, Qt::Key_Escape);
            stillOpenAfterEscape = box->isVisible();
            box->close();
            stillOpenAfterClose = box->isVisible();
            buttonsOf(box)->button(QDialogButtonBox::No)->click();
        });
        const auto result = MessageBox::question(nullptr, QStringLiteral("Q"), QStringLiteral("Sure?"),
                                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
        QVERIFY(stillOpenAfterEscape);
        QVERIFY(stillOpenAfterClose);
        QCOMPARE(result, QMessageBox::No);
    }

    void parentDestroyedWhileOpenEndsTheWait()
    {
        // The parent lives on the heap because the lambda deletes it in the middle of the call. A
        // parent on the stack would be destroyed a second time at the end of the function.
        auto* parent = new QWidget;
        parent->resize(400, 300);
        parent->show();
        // The box goes with its parent: the call must return, not wait on.
        onBoxShown([parent](MessageBox*) { delete parent; });
        QCOMPARE(MessageBox::warning(parent, QStringLiteral("W"), QStringLiteral("gone")), QMessageBox::NoButton);
    }

    void instanceReportsTheButtonBeforeItCloses()
    {
        MessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setDefaultButton(QMessageBox::Apply); // not in the box: ignored
        QPushButton* yes = buttonsOf(&box)->button(QDialogButtonBox::Yes);
        // Yes must still be the default after the second call; had Apply been accepted or had it
        // cleared the setting, this would fail.
        QVERIFY(yes->isDefault());
        QVERIFY(!box.clickedButton());

        // Both slots run directly inside click(), so the list is complete when that returns. The
        // order matters to callers: whoever listens to finished() can already ask which button was
        // clicked.
        QStringList order;
        connect(&box, &MessageBox::buttonClicked, this, [&](QAbstractButton* b) {
            order << QStringLiteral("clicked");
            QCOMPARE(b, static_cast<QAbstractButton*>(yes));
        });
        connect(&box, &QDialog::finished, this, [&] { order << QStringLiteral("finished"); });
        box.show();
        yes->click();

        QCOMPARE(order, (QStringList{"clicked", "finished"}));
        QCOMPARE(box.clickedButton(), static_cast<QAbstractButton*>(yes));
        QCOMPARE(box.standardButton(box.clickedButton()), QMessageBox::Yes);
        // The dialog result is the button's own value, 16384 for Yes, and not QDialog::Accepted,
        // which is 1. Code that compares the result with Accepted would therefore miss it.
        QCOMPARE(box.result(), int(QMessageBox::Yes));
        QVERIFY(!box.isVisible());
    }

    void iconKinds_data()
    {
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QSize>("size");
        QTest::newRow("information") << int(MessageBox::Information) << "info" << QSize(22, 22);
        QTest::newRow("warning") << int(MessageBox::Warning) << "warning" << QSize(22, 22);
        QTest::newRow("critical") << int(MessageBox::Critical) << "fatal" << QSize(22, 22);
        QTest::newRow("question") << int(MessageBox::Question) << "question" << QSize(22, 22);
        // This is the one picture that is not square, so its label has to change size with the
        // icon.
        QTest::newRow("shutdown") << int(MessageBox::Shutdown) << "off" << QSize(22, 26);
    }

    void iconKinds()
    {
        QFETCH(int, icon);
        QFETCH(QString, value);
        QFETCH(QSize, size);
        MessageBox box;
        box.setIcon(MessageBox::Icon(icon));
        QLabel* pic = box.findChild<QLabel*>(QStringLiteral("lbl_pic"));
        QCOMPARE(pic->property("qproperty-border-image").toString(), value);
        QCOMPARE(pic->size(), size);
        // The box is never shown here, so isVisible() would be false in any case. isHidden() tells
        // whether the label itself was hidden explicitly.
        QVERIFY(!pic->isHidden());

        // Taking the icon away only hides the label; the property keeps the last icon's value,
        // which is why it is compared with the same value again.
        box.setIcon(MessageBox::NoIcon);
        QVERIFY(pic->isHidden());
        QCOMPARE(pic->property("qproperty-border-image").toString(), value);
    }

    void textAreaFitsTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wraps");
        QTest::addColumn<bool>("scrolls");

        // The sentence is 50 characters long with its trailing space. Four of them make 200
        // characters, too wide for one line but short enough to show whole; eighty make 4000,
        // which exceeds the height limit as well.
        const QString sentence = QStringLiteral("The exam report was written to the report folder. ");
        QTest::newRow("short line") << QStringLiteral("Saved.") << false << false;
        QTest::newRow("long line wraps") << sentence.repeated(4) << true << false;
        QTest::newRow("long text scrolls") << sentence.repeated(80) << true << true;
    }

    void textAreaFitsTheText()
    {
        QFETCH(QString, text);
        QFETCH(bool, wraps);
        QFETCH(bool, scrolls);

        // The offscreen platform's primary screen: 800 x 600, so the text area
        // may take at most 400 x 450.
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(800, 600));

        MessageBox box;
        box.setStandardButtons(QMessageBox::Ok);
        box.setText(text);
        box.show();
        QTextBrowser* txb = textOf(&box);

        // The limits are half the screen's width (800 / 2 = 400) and three quarters of its height
        // (600 * 3 / 4 = 450). The lower bound of 35 keeps a single short line from collapsing the
        // area.
        QVERIFY(txb->width() <= 400);
        QVERIFY(txb->height() >= 35);
        QVERIFY(txb->height() <= 450);
        QCOMPARE(txb->lineWrapMode(), wraps ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
        // The bar is either forced on or forced off, never automatic. With the bar off, text that
        // did not fit would be cut without a sign, so the check of the scroll range further down
        // matters.
        QCOMPARE(txb->verticalScrollBarPolicy(), scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        // Unwrapped text makes the area as wide as the document, cut to whole pixels. Once the
        // text wraps, the area takes the full permitted width instead of shrinking to the longest
        // line.
        if (!wraps) {
            QCOMPARE(txb->width(), int(txb->document()->size().width()));
        } else {
            QCOMPARE(txb->width(), 400);
        }
        if (scrolls) {
            QCOMPARE(txb->height(), 450);
        } else {
            // Everything is shown without scrolling.
            QCOMPARE(txb->verticalScrollBar()->maximum(), 0);
        }
        box.done(0);
    }

    void translucentOnlyWithAStyleSheet()
    {
        {
            MessageBox box;
            QVERIFY(!box.testAttribute(Qt::WA_TranslucentBackground));
        }
        // The sheet has to be in place before the second box is constructed, as the attribute is
        // checked straight after construction. The first box lives in its own scope, so it is gone
        // before the sheet changes.
        qApp->setStyleSheet(QStringLiteral("QDialog { background: transparent; }"));
        MessageBox box;
        QVERIFY(box.testAttribute(Qt::WA_TranslucentBackground));
    }

    void dragsWithTheLeftButtonOnly_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("moves");
        QTest::newRow("left") << int(Qt::LeftButton) << true;
        QTest::newRow("right") << int(Qt::RightButton) << false;
    }

    void dragsWithTheLeftButtonOnly()
    {
        QFETCH(int, button);
        QFETCH(bool, moves);

        MessageBox box;
        box.setText(QStringLiteral("drag me"));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(tovex_test::settleLayouts() >= 0); // and the re-centring after each resize
        // The start position is taken only after the layouts have settled. A late re-centring
        // would otherwise move the box and be mistaken for a drag.
        const QPoint start = box.pos();

        const auto b = Qt::MouseButton(button);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), box.mapToGlobal(QPoint(10, 10)), b, b, {});
        QApplication::sendEvent(&box, &press);
        // In a move event the changed button is NoButton and the held one appears only in the set
        // of pressed buttons. A handler must look at that set to recognise a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(30, 25), box.mapToGlobal(QPoint(30, 25)), Qt::NoButton, b, {});
        QApplication::sendEvent(&box, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(30, 25), box.mapToGlobal(QPoint(30, 25)), b,
                            Qt::NoButton, {});
        QApplication::sendEvent(&box, &release);

        // The pointer went from (10, 10) to (30, 25), so a left drag shifts the box by (20, 15).
        // The right button leaves it where it was.
        QCOMPARE(box.pos(), moves ? start + QPoint(20, 15) : start);

        // Released: further moves do nothing.
        QMouseEvent after(QEvent::MouseMove, QPointF(50, 50), box.mapToGlobal(QPoint(50, 50)), Qt::NoButton,
                          Qt::NoButton, {});
        // The reference position is read again because the left row has moved the box by now. The
        // event that follows has no button pressed, so a drag state left over from the press would
        // show up as a shift.
        const QPoint before = box.pos();
        QApplication::sendEvent(&box, &after);
        QCOMPARE(box.pos(), before);
        box.done(0);
    }
};

QTEST_MAIN(MessageBoxTest)
#include "message_box_test.moc"
