// The login form, the log page, the About window and the setting page, driven
// as an operator drives them.
#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include "about_form.h"
#include "log_form.h"
#include "login_form.h"
#include "setting_form.h"
#include "settings.h"
#include "test_support.h"
#include "widget_test_support.h"

using namespace kovo::tovex;

// Drives real widgets and then reads back what an operator would see: button states, texts, stored
// settings and emitted signals. The slots share no members, so they can run in any order; a slot
// ending in _data fills the rows for the slot it is named after. Widgets are looked up by object
// name through child(), so renaming one in a form breaks the test at run time and not at compile
// time. Where a gesture is hard to synthesize, such as dragging a scroll bar or letting a timer
// run out, the signal is raised by hand.
class AppFormsTest : public QObject
{
    Q_OBJECT

private slots:
    void loginEnterNeedsNameAndMode();
    void loginEmitsTypedNameAndMode_data();
    void loginEmitsTypedNameAndMode();
    void loginShowStartsEmpty();

    void logRowsAreCutAtFixedPositions();
    void logKeepsAtMost1000Rows();
    void logFollowsNewestUnlessHeld();

    void aboutTexts();
    void aboutCloses();

    void settingShowSelectsStoredObject();
    void settingSaveAsksFirst();

private:
    // On the indicator: a radio button takes clicks on its indicator and text only.
    static void clickRadio(QRadioButton* button)
    {
        // Without a position mouseClick() aims at the centre of the widget. In a button stretched
        // by its layout that point can lie to the right of the text, where the click would check
        // nothing.
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
    }

    template <class T>
    static T* child(QWidget* w, const char* name)
    {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        // QVERIFY returns from a void function and so cannot be used here. Aborting with the
        // missing name lets callers use the result without a null check.
        if (!c) {
            qFatal("no child %s", name);
        }
        return c;
    }
};

// Walks through the combinations in turn: nothing given, mode without name, both, name removed
// again, and a name made of blanks.
void AppFormsTest::loginEnterNeedsNameAndMode()
{
    LoginForm form;
    form.show();
    auto* enter = child<QPushButton>(&form, "pbn_enter");
    auto* name = child<QLineEdit>(&form, "le_username");
    QVERIFY(!enter->isEnabled());
    clickRadio(child<QRadioButton>(&form, "rdo_live"));
    QVERIFY(!enter->isEnabled());
    QTest::keyClicks(name, QStringLiteral("A"));
    QVERIFY(enter->isEnabled());
    // clear() is a change by program, which QLineEdit reports through textChanged() but not
    // through textEdited(). The button has to follow this kind of change as well.
    name->clear();
    QVERIFY(!enter->isEnabled());
    // Blanks are a name.
    QTest::keyClicks(name, QStringLiteral("  "));
    QVERIFY(enter->isEnabled());
    QCOMPARE(form.windowTitle(), QStringLiteral("Exam Login"));
    QCOMPARE(child<QLabel>(&form, "lbl_version")->text(), QStringLiteral("1.2.1"));
    QCOMPARE(enter->property("qproperty").toString(), QStringLiteral("pbn_6"));
    // The number is labelled: "Version:" just before it, on its row.
    auto* label = child<QLabel>(&form, "lbl");
    QCOMPARE(label->text(), QStringLiteral("Version:"));
    QVERIFY(label->isVisible());
    // Geometry read before the layouts have run would be stale, so the positions below are taken
    // after settling. A negative result fails the test.
    QVERIFY(tovex_test::settleLayouts() >= 0);
    // The two labels may have different parents, so both boxes are brought into the form's
    // coordinates before they are compared.
    const QRect labelBox(label->mapTo(&form, QPoint()), label->size());
    const QRect numberBox(child<QLabel>(&form, "lbl_version")->mapTo(&form, QPoint()),
                          child<QLabel>(&form, "lbl_version")->size());
    QCOMPARE(labelBox.center().y(), numberBox.center().y());
    QVERIFY(labelBox.right() < numberBox.left());
    // QRect::right() is the last column inside the box. A label at x 10 with width 50 ends at 59,
    // so a number starting at 60 gives a difference of 1, and 29, the largest accepted, leaves 28
    // free pixels.
    QVERIFY(numberBox.left() - labelBox.right() < 30);
}

// Each row pairs a radio button with the number its mode must have, which pins the numeric values
// of the enum to 0 through 3.
void AppFormsTest::loginEmitsTypedNameAndMode_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<int>("mode");
    QTest::newRow("factory") << "rdo_factory" << 0;
    QTest::newRow("live") << "rdo_live" << 1;
    QTest::newRow("io") << "rdo_io_auto_test" << 2;
    QTest::newRow("run") << "rdo_robot_run_test" << 3;
}

void AppFormsTest::loginEmitsTypedNameAndMode()
{
    QFETCH(QString, radio);
    QFETCH(int, mode);
    LoginForm form;
    form.show();
    // The spy records from its construction onwards, so it has to exist before the click on Enter.
    QSignalSpy spy(&form, &LoginForm::sigLogin);
    // The blanks at both ends show that the name is passed on as typed, without trimming.
    QTest::keyClicks(child<QLineEdit>(&form, "le_username"), QStringLiteral(" Li Lei "));
    clickRadio(form.findChild<QRadioButton*>(radio));
    QTest::mouseClick(child<QPushButton>(&form, "pbn_enter"), Qt::LeftButton);
    // The reads of at(0) below rely on this count, which also rules out a second emission for one
    // click.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral(" Li Lei "));
    QCOMPARE(int(spy.at(0).at(1).value<Tovex::ExamMode>()), mode);
    QVERIFY(!form.isVisible());
}

// Logs in once to leave a name and a mode behind, then shows the same form again and expects both
// to be gone.
void AppFormsTest::loginShowStartsEmpty()
{
    LoginForm form;
    form.show();
    QTest::keyClicks(child<QLineEdit>(&form, "le_username"), QStringLiteral("Han"));
    clickRadio(child<QRadioButton>(&form, "rdo_factory"));
    QTest::mouseClick(child<QPushButton>(&form, "pbn_enter"), Qt::LeftButton);
    // The click on Enter has hidden the form, so this show() delivers a new show event. On a form
    // still visible it would deliver none and nothing would be reset.
    form.show();
    QVERIFY(child<QLineEdit>(&form, "le_username")->text().isEmpty());
    // An exclusive button group does not let its checked button be unchecked directly, so a plain
    // setChecked(false) in the reset would leave the old mode selected and fail here.
    for (QRadioButton* button : form.findChildren<QRadioButton*>()) {
        QVERIFY2(!button->isChecked(), qPrintable(button->objectName()));
    }
    QVERIFY(!child<QPushButton>(&form, "pbn_enter")->isEnabled());
    // The group still works after the reset.
    clickRadio(child<QRadioButton>(&form, "rdo_robot_run_test"));
    QTest::keyClicks(child<QLineEdit>(&form, "le_username"), QStringLiteral("x"));
    QVERIFY(child<QPushButton>(&form, "pbn_enter")->isEnabled());
}

void AppFormsTest::logRowsAreCutAtFixedPositions()
{
    LogForm page;
    auto* table = child<QTableWidget>(&page, "tbw_record");
    // The cuts go by position, not by blanks: characters 0 to 4 are the level, 6 to 28 the time
    // stamp, and the message starts at 30. That is why "INFO " keeps its padding blank, while the
    // blanks at 5 and 29 are dropped.
    page.slotWriteLog(QStringLiteral("INFO  2024-03-05 09:07:03.123 main.cpp:12 started"), 2);
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("INFO "));
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("2024-03-05 09:07:03.123"));
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("main.cpp:12 started"));
    QCOMPARE(table->item(0, 2)->toolTip(), QStringLiteral("main.cpp:12 started"));
}

void AppFormsTest::logKeepsAtMost1000Rows()
{
    LogForm page;
    auto* table = child<QTableWidget>(&page, "tbw_record");
    for (int i = 0; i < 1001; ++i) {
        page.slotWriteLog(QStringLiteral("DEBUG 2024-03-05 09:07:03.123 x.cpp:1 line %1").arg(i), 1);
    }
    QCOMPARE(table->rowCount(), 1000);
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("x.cpp:1 line 1"));
    QCOMPARE(table->item(999, 2)->text(), QStringLiteral("x.cpp:1 line 1000"));
}

void AppFormsTest::logFollowsNewestUnlessHeld()
{
    LogForm page;
    page.resize(600, 300);
    page.show();
    // The scroll bar has no useful range until the window is exposed and the table laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto* table = child<QTableWidget>(&page, "tbw_record");
    QScrollBar* bar = table->verticalScrollBar();
    for (int i = 0; i < 200; ++i) {
        page.slotWriteLog(QStringLiteral("DEBUG 2024-03-05 09:07:03.123 x.cpp:1 line %1").arg(i), 1);
    }
    QTRY_COMPARE(bar->value(), bar->maximum());

    // Held away from the bottom: new lines leave the view where it is.
    emit bar->sliderPressed();
    // The value must change between press and release, because the position at release decides:
    // away from the bottom the return timer starts, at the bottom it does not.
    bar->setValue(10);
    emit bar->sliderReleased();
    // The search gives no name, so a second QTimer added to the page could be the one found here.
    auto* timer = page.findChild<QTimer*>();
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 30000);
    page.slotWriteLog(QStringLiteral("DEBUG 2024-03-05 09:07:03.123 x.cpp:1 late"), 1);
    // Gives a scroll queued by the new row the chance to happen. Without it the value could still
    // be 10 simply because nothing had run yet.
    QCoreApplication::processEvents();
    QCOMPARE(bar->value(), 10);

    // The return timer brings the newest line back.
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
    // The timeout was raised by hand to avoid waiting 30 seconds. Raising the signal does not stop
    // a QTimer, so an inactive timer shows that the page's own handler stopped it.
    QVERIFY(!timer->isActive());
    QTRY_COMPARE(bar->value(), bar->maximum());

    // Released at the bottom: follows at once.
    emit bar->sliderPressed();
    bar->setValue(bar->maximum());
    emit bar->sliderReleased();
    QVERIFY(!timer->isActive());
    // Kept so that the wait below can see the range grow. Comparing value and maximum right after
    // the write would pass on the old range.
    const int bottom = bar->maximum();
    page.slotWriteLog(QStringLiteral("DEBUG 2024-03-05 09:07:03.123 x.cpp:1 again"), 1);
    // The bar's range grows once the view has laid out the new row.
    QTRY_VERIFY(bar->maximum() > bottom);
    QCOMPARE(bar->value(), bar->maximum());
}

void AppFormsTest::aboutTexts()
{
    AboutForm about;
    QCOMPARE(about.windowTitle(), QStringLiteral("About"));
    const QString version = child<QLabel>(&about, "lbl_version")->text();
    // The commit part varies from build to build, so its shape is checked: seven lower-case
    // hexadecimal digits after the plus sign.
    QVERIFY2(QRegularExpression(QStringLiteral("^Version: 1\\.2\\.1\\+[0-9a-f]{7}$")).match(version).hasMatch(),
             qPrintable(version));
    QCOMPARE(child<QLabel>(&about, "lbl_interface_version")->text(), QStringLiteral("SDK Version: 0.26.0"));
    const QString built = child<QLabel>(&about, "lbl_build_date")->text();
    // The shape of __DATE__ and __TIME__, where a day below 10 is padded with a blank. "Build on
    // Mar  5 2024 09:07:03" matches through the blank in [ 0-9].
    QVERIFY2(QRegularExpression(QStringLiteral("^Build on [A-Z][a-z]{2} [ 0-9]\\d \\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                 .match(built)
                 .hasMatch(),
             qPrintable(built));
    QCOMPARE(child<QPushButton>(&about, "pbn_close")->property("qproperty").toString(), QStringLiteral("pbn_0"));
    QVERIFY(child<QLabel>(&about, "lbl_copyright")->text().contains(AboutForm::copyrightYears(QDate::currentDate())));

    // Fixed dates cover both forms whatever today is: the first year stands alone, a later one
    // gives a range.
    QCOMPARE(AboutForm::copyrightYears(QDate(2024, 6, 1)), QStringLiteral("2024"));
    QCOMPARE(AboutForm::copyrightYears(QDate(2026, 1, 1)), QStringLiteral("2024 - 2026"));
}

void AppFormsTest::aboutCloses()
{
    AboutForm about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QTest::mouseClick(child<QPushButton>(&about, "pbn_close"), Qt::LeftButton);
    QVERIFY(!about.isVisible());
    // The window lives on the stack and is used again, so closing may hide it but must not delete
    // it.
    about.show();
    QVERIFY(about.isVisible());
}

void AppFormsTest::settingShowSelectsStoredObject()
{
    // Declared first, so that it is in place before settings are written and is destroyed after
    // the page.
    tovex_test::TempWorkspace ws;
    Settings::setTestObject(QStringLiteral("Robot"));
    SettingForm page;
    auto* combo = child<QComboBox>(&page, "cmb_test_object");
    auto* save = child<QPushButton>(&page, "pbn_save");
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->itemText(0), QStringLiteral("Robot and Controller"));
    page.show();
    // The entries are "Robot and Controller", "Robot" and "Controller" at 0, 1 and 2, so the
    // stored "Robot" selects 1. Save stays off because this selection came from showing the page,
    // not from a choice.
    QCOMPARE(combo->currentIndex(), 1);
    QVERIFY(!save->isEnabled());
    QCOMPARE(save->property("qproperty").toString(), QStringLiteral("pbn_set_apply_18"));
    // Choosing any entry, the same one too, enables Save.
    emit combo->currentIndexChanged(1);
    // The signal was emitted by hand because setCurrentIndex(1) on an entry already current emits
    // nothing.
    QVERIFY(save->isEnabled());
    // A stored name no entry has selects none.
    page.hide();
    // The page is hidden while the setting changes, so the next show() is a real one and reads the
    // stored name again.
    Settings::setTestObject(QStringLiteral("Nothing"));
    page.show();
    QCOMPARE(combo->currentIndex(), -1);
    QVERIFY(!save->isEnabled());
}

void AppFormsTest::settingSaveAsksFirst()
{
    tovex_test::TempWorkspace ws;
    Settings::setTestObject(QStringLiteral("Robot and Controller"));
    SettingForm page;
    page.show();
    QSignalSpy changed(&page, &SettingForm::sigTestObjectChanged);
    auto* combo = child<QComboBox>(&page, "cmb_test_object");
    auto* save = child<QPushButton>(&page, "pbn_save");
    combo->setCurrentIndex(2);

    {
        // mouseClick() does not return before the slot it triggers has, so whatever answers the
        // question must be in place before the click.
        tovex_test::MessageBoxAnswerer answerer(QMessageBox::No);
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(answerer.seen().at(0).text, QStringLiteral("Do you want to save it ?"));
    }
    // Declining leaves the stored name alone and sends no signal, but the choice and the enabled
    // Save button remain, so the operator can try again.
    QCOMPARE(Settings::getTestObject(), QStringLiteral("Robot and Controller"));
    QCOMPARE(changed.count(), 0);
    QVERIFY(save->isEnabled());
    QCOMPARE(combo->currentIndex(), 2);

    {
        tovex_test::MessageBoxAnswerer answerer(QMessageBox::Yes);
        QTest::mouseClick(save, Qt::LeftButton);
    }
    QCOMPARE(Settings::getTestObject(), QStringLiteral("Controller"));
    QCOMPARE(changed.count(), 1);
    // Once stored, the choice is no longer pending and Save goes off until the next one.
    QVERIFY(!save->isEnabled());
}

QTEST_MAIN(AppFormsTest)
#include "app_forms_test.moc"
