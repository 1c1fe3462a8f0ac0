/*
 * Takes a ProgressMessageBox through the life of a job, from start through progress and
 * description text to success or failure, then closing and the next job. Each test gets a fresh
 * workspace, window and box from init, and cleanup takes them down again. The style sheet is
 * installed once before the first box, because the status icons and the spinner's file and size
 * come from it. Widgets are looked up by object name, so the tests read what the operator would
 * see. Effects that depend on layout or styling arrive later through the event loop and are polled
 * with the QTRY macros.
 */
#include <QApplication>
#include <QLabel>
#include <QMovie>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QtTest>

#include <memory>

#include "frameless_widget.h"
#include "progress_message_box.h"
#include "skin.h"
#include "test_support.h"

using kovo::tovex::Skin;

// Runs from the tovex executable's folder, so that the staged default skin
// names the status animation.
class ProgressBoxTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<tovex_test::TempWorkspace> ws_;
    std::unique_ptr<QWidget> window_;
    // Not owned here: the test deletes only the window, and init points this at a new box each
    // time.
    ProgressMessageBox* box_ = nullptr;

    template <typename T>
    T* child(const char* name) const
    {
        // Gives null when no child has this name and type. The helpers below use the result
        // directly, so the names must match the form's.
        return box_->findChild<T*>(QLatin1String(name));
    }
    QString percent() const { return child<QLabel>("lbl_progress_val")->text(); }
    // Reads the dynamic property that holds the status picture's name; an unset property gives an
    // empty string, which stands for no status.
    QString iconState() const { return child<QPushButton>("pbn_tips_icon")->property("qproperty-icon").toString(); }
    QMovie* movie() const { return box_->findChild<QMovie*>(); }
    QScrollBar* bar() const { return child<QTextBrowser>("txb_description")->verticalScrollBar(); }
    // The title label belongs to the surrounding frame and not to the box, so the search starts
    // there.
    QString title() const { return box_->frame()->findChild<QLabel*>(QStringLiteral("lbl_title"))->text(); }

private slots:
    void initTestCase()
    {
        // The skin is chosen before the sheet is loaded. The check below stops the run early if
        // nothing was loaded, since the icon and spinner tests would otherwise fail for no visible
        // reason.
        Skin::setSkin(QStringLiteral("qdarkstyle"));
        Skin::setStyleSheet(qApp, QStringLiteral("qss:style.qss"));
        QVERIFY(!qApp->styleSheet().isEmpty());
    }

    void init()
    {
        ws_ = std::make_unique<tovex_test::TempWorkspace>();
        window_ = std::make_unique<QWidget>();
        window_->setGeometry(20, 20, 1000, 700);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        box_ = new ProgressMessageBox(window_.get());
    }

    void cleanup()
    {
        // The window goes first, then objects waiting in deleteLater, which need this explicit
        // delivery because no event loop runs here. The workspace goes last, so that its files
        // outlive the widgets.
        window_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ws_.reset();
    }

    void animationComesFromTheStyleSheet()
    {
        // A job started at once, before the style sheet's animation is known.
        box_->start(QStringLiteral("Uploading"));
        // The skin's animation, however the movie spells its path.
        const QString gif = QFileInfo(QStringLiteral("img:refresh.gif")).canonicalFilePath();
        QVERIFY(!gif.isEmpty());
        // Polled because the file name is set only after the sheet has been applied; the job has
        // to pick up the animation although it started earlier.
        QTRY_COMPARE(QFileInfo(movie()->fileName()).canonicalFilePath(), gif);
        QVERIFY(movie()->isValid());
        const QSize iconSize = child<QPushButton>("pbn_tips_icon")->iconSize();
        QCOMPARE(iconSize, QSize(48, 48));
        QCOMPARE(movie()->scaledSize(), iconSize);
        QCOMPARE(movie()->state(), QMovie::Running);
        box_->slotFinished();
        QCOMPARE(movie()->state(), QMovie::NotRunning);
    }

    void wrappedInAVeilOverTheWindow()
    {
        FramelessWidget* frame = box_->frame();
        QCOMPARE(frame->objectName(), QStringLiteral("frmless_ProgressMessageBox"));
        QVERIFY(frame->has_mask_layer());
        QVERIFY(!frame->isVisible());

        box_->start(QStringLiteral("Uploading"));
        QVERIFY(frame->isVisible());
        QCOMPARE(title(), QStringLiteral("Uploading"));
        // The frame is placed in screen coordinates, so the window's own origin is mapped before
        // comparing.
        QCOMPARE(frame->geometry(), QRect(window_->mapToGlobal(QPoint(0, 0)), window_->size()));
        QVERIFY(box_->width() >= 780 && box_->height() >= 540);

        // The veil follows the window.
        window_->resize(1100, 760);
        // Compared without waiting, so the veil has to follow within the resize itself.
        QCOMPARE(frame->size(), QSize(1100, 760));
    }

    void progressIsClamped_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("shown");
        QTest::newRow("below") << -5 << 0;
        QTest::newRow("inside") << 42 << 42;
        QTest::newRow("above") << 150 << 100;
    }

    void progressIsClamped()
    {
        QFETCH(int, value);
        QFETCH(int, shown);
        QProgressBar* prb = child<QProgressBar>("prb");
        // A start value that differs from 0, 42 and 100, so the bar really changes in each row. No
        // valueChanged may be seen even so: for -5 the bar goes from 7 to 0 in silence.
        prb->setValue(7);
        QSignalSpy changed(prb, &QProgressBar::valueChanged);
        box_->setProgressValue(value);
        QCOMPARE(percent(), QStringLiteral("%1%").arg(shown));
        QCOMPARE(prb->value(), shown);
        QCOMPARE(changed.count(), 0);
    }

    void endStates_data()
    {
        QTest::addColumn<bool>("finished");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("icon");
        QTest::newRow("finished") << true << "Finished" << "finished_red";
        QTest::newRow("failed") << false << "Failed" << "unfinished";
    }

    void endStates()
    {
        QFETCH(bool, finished);
        QFETCH(QString, text);
        QFETCH(QString, icon);
        box_->start(QStringLiteral("Job"));
        // Starting a job clears the status name, so the one read after the end comes from this
        // job.
        QCOMPARE(iconState(), QString());
        box_->setProgressValue(60);
        finished ? box_->slotFinished() : box_->slotFailed();
        QCOMPARE(percent(), text);
        QCOMPARE(iconState(), icon);
        QCOMPARE(movie()->state(), QMovie::NotRunning);
        // The skin has a picture for the state.
        QVERIFY(!child<QPushButton>("pbn_tips_icon")->icon().isNull());
    }

    // The status button as drawn, without the spinner that lies over it.
    QImage drawnStatusIcon() const
    {
        // Returns an image, so Qt Test does not run it as a test although it stands among the
        // private slots.
        QPushButton* icon = child<QPushButton>("pbn_tips_icon");
        QPixmap shot(icon->size());
        // Without the fill, untouched pixels would hold arbitrary data and two equal pictures
        // could compare as different.
        shot.fill(Qt::transparent);
        // Render draws child widgets by default; passing only the background flag leaves them out.
        icon->render(&shot, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        return shot.toImage();
    }

    void nextJobShowsNoOldStatus_data()
    {
        QTest::addColumn<bool>("finished");
        QTest::newRow("after a finished job") << true;
        QTest::newRow("after a failed job") << false;
    }

    void nextJobShowsNoOldStatus()
    {
        QFETCH(bool, finished);
        box_->start(QStringLiteral("First"));
        QVERIFY(QTest::qWaitForWindowExposed(box_->frame()));
        // Laid out once the style sheet's animation is known.
        QTRY_VERIFY(!movie()->fileName().isEmpty());
        // Delivers pending layout requests, so that the reference picture is taken at the button's
        // final size.
        QCoreApplication::sendPostedEvents();
        const QImage empty = drawnStatusIcon();
        finished ? box_->slotFinished() : box_->slotFailed();
        // Proves that the status is really drawn; otherwise the equal pictures below would show
        // nothing.
        QVERIFY(drawnStatusIcon() != empty);

        box_->start(QStringLiteral("Second"));
        QCOMPARE(drawnStatusIcon(), empty);

        // The second way to clear the status: closing the box, with no new start in between.
        finished ? box_->slotFinished() : box_->slotFailed();
        child<QPushButton>("pbn_exit")->click();
        QCOMPARE(drawnStatusIcon(), empty);
    }

    void descriptionKeepsTheEndInView()
    {
        box_->start(QStringLiteral("Job"));
        QPushButton* up = child<QPushButton>("pbn_txb_description_up");
        QPushButton* down = child<QPushButton>("pbn_txb_description_down");
        QVERIFY(!up->isVisible() && !down->isVisible());

        for (int i = 0; i < 200; ++i) {
            box_->appendDescription(QStringLiteral("line %1").arg(i));
        }
        QTRY_VERIFY(bar()->maximum() > 0 && bar()->value() == bar()->maximum());
        // The scroll buttons come with the scroll bar.
        QTRY_VERIFY(up->isVisible() && down->isVisible());

        // Scrolled back to the top, the view still has to jump to the end with the next line.
        bar()->setValue(0);
        box_->appendDescription(QStringLiteral("one more"));
        QTRY_COMPARE(bar()->value(), bar()->maximum());

        box_->setDescription(QStringLiteral("short"));
        QTRY_VERIFY(!up->isVisible() && !down->isVisible());
        QCOMPARE(child<QTextBrowser>("txb_description")->toPlainText(), QStringLiteral("short"));
    }

    void holdingAScrollButtonRepeats()
    {
        box_->start(QStringLiteral("Job"));
        for (int i = 0; i < 200; ++i) {
            box_->appendDescription(QStringLiteral("line %1").arg(i));
        }
        QPushButton* down = child<QPushButton>("pbn_txb_description_down");
        QTRY_VERIFY(down->isVisible());
        QCOMPARE(down->autoRepeatInterval(), 50);
        bar()->setValue(0);

        QTest::mousePress(down, Qt::LeftButton);
        // The first step comes with the press itself; the further ones come while the button is
        // held, after its initial repeat delay.
        QCOMPARE(bar()->value(), bar()->singleStep());
        QTRY_VERIFY(bar()->value() >= 4 * bar()->singleStep());
        QTest::mouseRelease(down, Qt::LeftButton);

        QPushButton* up = child<QPushButton>("pbn_txb_description_up");
        bar()->setValue(0);
        up->click();
        QCOMPARE(bar()->value(), 0); // kept within the range
    }

    void exitClosesAndResets()
    {
        box_->start(QStringLiteral("Job"));
        box_->setProgressValue(80);
        box_->appendDescription(QStringLiteral("uploaded re_1.txt"));
        QSignalSpy closed(box_, &ProgressMessageBox::sigClosed);

        child<QPushButton>("pbn_exit")->click();
        QCOMPARE(closed.count(), 1);
        QVERIFY(!box_->isVisible());
        QVERIFY(!box_->frame()->isVisible());
        QCOMPARE(title(), QStringLiteral("Tips"));
        QCOMPARE(percent(), QStringLiteral("0%"));
        QVERIFY(child<QTextBrowser>("txb_description")->toPlainText().isEmpty());

        box_->start(QStringLiteral("Next"));
        QVERIFY(box_->frame()->isVisible());
        QCOMPARE(title(), QStringLiteral("Next"));
        QVERIFY(child<QTextBrowser>("txb_description")->toPlainText().isEmpty());
        // Starting again sends no second closed signal.
        QCOMPARE(closed.count(), 1);
    }
};

// The fixture shows widgets, so the generated main has to create a full QApplication.
QTEST_MAIN(ProgressBoxTest)
#include "progress_box_test.moc"
