/*
 * Renders widgets to images and audits the texts they draw, running each test function once per
 * pairing of skin and language. The global data table supplies the pairing and init() applies it
 * to the application before the test function builds its widget, so construction already sees the
 * right texts and style. The test function then waits until the layout work has run out, grabs the
 * widget and hands image and widget to saveAndCheck(). That helper stores the image first, then
 * walks the widget tree with shownTexts() and asks missingGlyphs() about the texts found there.
 * The workspace and the language manager are shared by the whole run: they are created once before
 * the first test and released after the last.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRawFont>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <memory>

#include "combo_box.h"
#include "file_dialog.h"
#include "flow_layout.h"
#include "frameless_widget.h"
#include "ip_address.h"
#include "languages_manager.h"
#include "message_box.h"
#include "progress_message_box.h"
#include "settings.h"
#include "skin.h"
#include "test_support.h"
#include "toast_form.h"
#include "widget_test_support.h"

using kovo::tovex::FlowLayout;
using kovo::tovex::LanguagesManager;
using kovo::tovex::Settings;
using kovo::tovex::Skin;
using kovo::tovex::ToastForm;

namespace {

// Texts a caller would hand in, per language (callers pass translated texts).
struct CallerTexts
{
    // callerTexts() fills these by position, so a new or moved field needs the same change in both
    // of its lists. testObjects packs several combo box items into one string, separated by '|'.
    QString toast, testObjects, progressTitle, uploaded, panelTitle, panelText;
};

// Any language other than zh_CN gets the English set. The Chinese set must stay free of Latin
// letters, because saveAndCheck() rejects them in texts that are not marked as data.
CallerTexts callerTexts(const QString& language)
{
    if (language == QLatin1String("zh_CN")) {
        return {QStringLiteral("机器人报告已生成"), QStringLiteral("机器人和控制柜|机器人|控制柜"),
                QStringLiteral("正在上传报告"), QStringLiteral("已上传"), QStringLiteral("面板"),
                QStringLiteral("浮动面板")};
    }
    return {QStringLiteral("The robot report was written"), QStringLiteral("Robot and Controller|Robot|Controller"),
            QStringLiteral("Uploading reports"), QStringLiteral("Uploaded"), QStringLiteral("Panel"),
            QStringLiteral("A floating panel")};
}

// A text that a widget draws. Data (file names, addresses, what the user
// typed) may be in any script; everything else is the program's own text.
struct Shown
{
    // Supplies the fonts for the glyph check and the object name for the failure message.
    QWidget* widget;
    QString text;
    // True exempts the text from the "no Latin letters in Chinese" check; the glyph check still
    // applies to it.
    bool data;
};

// Walks `root` and its descendants and picks the texts by widget class, so a widget of a class not
// handled below contributes nothing. Entries may be empty; saveAndCheck() skips those.
QList<Shown> shownTexts(QWidget* root)
{
    QList<Shown> out;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // findChildren() leaves out the object it is called on, and the root can itself be a widget
    // with text.
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        // isVisibleTo() asks whether the widget would show if `root` were shown, so explicitly
        // hidden parts are skipped even when the window itself is not on screen.
        if (w != root && !w->isVisibleTo(root)) {
            continue;
        }
        // A test sets this dynamic property on labels or buttons whose text is the same in every
        // language, as flowLayout() does. Unset, it reads as false.
        const bool marked = w->property("data").toBool();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            out.append({w, label->text(), marked});
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            out.append({w, button->text(), marked});
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // A line edit yields two entries: its content is what a user typed, while the
            // placeholder is the program's own text and has to be translated.
            out.append({w, edit->text(), true});
            out.append({w, edit->placeholderText(), false});
        } else if (auto* text = qobject_cast<QTextEdit*>(w)) {
            // Covers QTextBrowser too, which derives from QTextEdit. The content counts as data,
            // so an untranslated sentence in it is not caught here.
            out.append({w, text->toPlainText(), true});
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // Only the current item is looked at; the other items of the list are not checked.
            out.append({w, combo->currentText(), true});
        } else if (auto* bar = qobject_cast<QProgressBar*>(w)) {
            // A bar with its text switched off draws none, so an empty string stands in for it.
            out.append({w, bar->isTextVisible() ? bar->text() : QString(), false});
        } else if (auto* view = qobject_cast<QTableView*>(w)) {
            // Rows and columns are counted below the view's root index, because a tree-shaped
            // model such as a file system has its shown entries under a directory and not at the
            // top level.
            QAbstractItemModel* model = view->model();
            for (int c = 0; c < model->columnCount(view->rootIndex()); ++c) {
                if (!view->isColumnHidden(c)) {
                    out.append({w, model->headerData(c, Qt::Horizontal).toString(), false});
                }
                for (int r = 0; r < model->rowCount(view->rootIndex()); ++r) {
                    out.append({w, model->index(r, c, view->rootIndex()).data().toString(), true});
                }
            }
        }
    }
    return out;
}

// Characters of `text` that none of the fonts the widget asks for can draw:
// they would come out as boxes, or in whatever font the system picks.
QString missingGlyphs(QWidget* widget, const QString& text)
{
    // The widget's font may name a list of families or just one, in which case the list can be
    // empty and the single family is used.
    QStringList families = widget->font().families();
    if (families.isEmpty()) {
        families << widget->font().family();
    }
    QList<QRawFont> fonts;
    const QFontDatabase database;
    for (const QString& family : families) {
        // A QFont made for a family that is not installed resolves to a substitute, whose glyphs
        // would then hide a missing one. With no family installed, `fonts` stays empty and each
        // character that is not skipped below counts as missing.
        if (database.hasFamily(family)) {
            fonts << QRawFont::fromFont(QFont(family));
        }
    }
    QString missing;
    // Works on whole code points, so a character stored as a surrogate pair is looked up once and
    // not as two halves.
    for (const uint c : text.toUcs4()) {
        // Spaces, tabs and line breaks need no glyph.
        if (QChar::isSpace(c) || QChar::category(c) == QChar::Other_Control) {
            continue;
        }
        // One capable family is enough, since Qt takes a glyph from the next family in the list
        // when an earlier one lacks it.
        const bool drawn = std::any_of(fonts.cbegin(), fonts.cend(),
                                       [c](const QRawFont& font) { return font.supportsCharacter(c); });
        if (!drawn) {
            missing += QString::fromUcs4(&c, 1);
        }
    }
    return missing;
}

} // namespace

// Takes one picture of each reusable widget in both skins and both languages,
// saves it into the build tree (TOVEX_SCREENSHOT_DIR, as
// <skin>_<language>_<widget>.png) for a person to look at, and checks that
// none came out blank, that the skin's fonts can draw every character shown,
// and that the Chinese pictures show no English.
class WidgetScreenshotsTest : public QObject
{
    Q_OBJECT

private:
    // Declared before languages_, so that even without cleanupTestCase() the language manager is
    // destroyed first.
    std::unique_ptr<tovex_test::TempWorkspace> ws_;
    std::unique_ptr<LanguagesManager> languages_;

    static QString language()
    {
        // Reads the current row of the global table, so this works only while a test function is
        // running.
        QFETCH_GLOBAL(QString, language);
        return language;
    }

    static CallerTexts texts() { return callerTexts(language()); }

    // `image` may show more than `drawn`: only the texts below `drawn` are checked, so a backdrop
    // painted behind it is ignored. A failed check returns from this helper alone; the calling
    // test function still runs its remaining lines.
    static void saveAndCheck(const QString& name, const QImage& image, QWidget* drawn)
    {
        QFETCH_GLOBAL(QString, skin);
        QFETCH_GLOBAL(QString, language);
        // For example "blue_style_en_toast". `name` must differ between pictures, or a later one
        // overwrites an earlier one.
        const QString file = QStringLiteral("%1_%2_%3").arg(skin, language, name);
        QVERIFY(!image.isNull());
        QVERIFY(QDir().mkpath(QStringLiteral(TOVEX_SCREENSHOT_DIR)));
        // Saved before the content checks, so the picture is there to look at when one of them
        // fails.
        QVERIFY(image.save(QStringLiteral(TOVEX_SCREENSHOT_DIR "/%1.png").arg(file)));

        // Stops at the second distinct colour, so a normal picture costs a few pixels and only a
        // one-coloured one is read in full.
        QSet<QRgb> colours;
        for (int y = 0; y < image.height() && colours.size() < 2; ++y) {
            for (int x = 0; x < image.width() && colours.size() < 2; ++x) {
                colours.insert(image.pixel(x, y));
            }
        }
        QVERIFY2(colours.size() > 1, qPrintable(file + QStringLiteral(" is blank")));

        const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
        int shown = 0;
        for (const Shown& s : shownTexts(drawn)) {
            if (s.text.isEmpty()) {
                continue;
            }
            ++shown;
            const QString where = file + QLatin1Char(' ') + s.widget->objectName() + QStringLiteral(": ") + s.text;
            const QString missing = missingGlyphs(s.widget, s.text);
            QVERIFY2(missing.isEmpty(), qPrintable(where + QStringLiteral(" (no glyph for ") + missing + ')'));
            if (language == QLatin1String("zh_CN") && !s.data) {
                QVERIFY2(!s.text.contains(latin), qPrintable(where + QStringLiteral(" is not translated")));
            }
        }
        // Without this, a walk that found no text at all would pass the checks above without
        // testing anything.
        QVERIFY2(shown > 0, qPrintable(file + QStringLiteral(" shows no text")));
    }

    // The caller owns the host; widgets parented to it are deleted with it.
    static std::unique_ptr<QWidget> host(const QSize& size)
    {
        auto w = std::make_unique<QWidget>();
        w->resize(size);
        return w;
    }

    // `context` and `text` together are the lookup key. translate() returns the source text when
    // there is no entry, so a missing Chinese translation turns up as Latin letters in
    // saveAndCheck().
    static QString translated(const char* context, const char* text)
    {
        return QCoreApplication::translate(context, text);
    }

private slots:
    // Two skins times two languages give four global rows, with tags such as "qdarkstyle zh_CN".
    // The column names must match those in the QFETCH_GLOBAL calls.
    void initTestCase_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<QString>("language");
        for (const char* skin : {"qdarkstyle", "blue_style"}) {
            for (const char* language : {"zh_CN", "en"}) {
                QTest::addRow("%s %s", skin, language) << skin << language;
            }
        }
    }

    // Checks the defaults before init() changes skin and language for the first time.
    void initTestCase()
    {
        ws_ = std::make_unique<tovex_test::TempWorkspace>();
        // What a fresh installation starts with.
        QCOMPARE(Settings::getThemes(), QStringLiteral("orange"));
        QCOMPARE(Settings::getLanguage(), QStringLiteral("zh_CN"));
        languages_ = std::make_unique<LanguagesManager>();
        QCOMPARE(languages_->getCurrentLanguage(), QStringLiteral("zh_CN"));
    }

    // QtTest calls this before each test function and data row, so no test depends on the skin or
    // language the previous one left behind.
    void init()
    {
        QFETCH_GLOBAL(QString, skin);
        QFETCH_GLOBAL(QString, language);
        languages_->loadLangPack(language);
        QCOMPARE(languages_->getCurrentLanguage(), language);
        Skin::setSkin(skin);
        // The path names no skin, so the skin has to be chosen first. The check that follows
        // catches a style sheet that came out empty, with which the pictures would show unstyled
        // widgets.
        Skin::setStyleSheet(qApp, QStringLiteral("qss:style.qss"));
        QVERIFY(!qApp->styleSheet().isEmpty());
    }

    // The test runner does not return to an event loop between functions, so objects waiting in
    // deleteLater() are destroyed here instead of lingering into the next test.
    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void cleanupTestCase()
    {
        languages_.reset();
        ws_.reset();
    }

    void messageBox()
    {
        MessageBox box;
        box.setIcon(MessageBox::Question);
        box.setTitle(translated("FileDialog", "Confirm"));
        box.setText(translated("FileDialog", "Are you sure to overwrite the existing file"));
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // show() returns at once, whereas exec() would block in its own event loop before the
        // picture could be taken.
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // settleLayouts() returns the number of layout requests it saw, or -1 when they never ran
        // out; zero is a valid result.
        QVERIFY(tovex_test::settleLayouts() >= 0);
        // The skin's style leaves the whole line visible.
        auto* text = box.findChild<QTextBrowser*>(QStringLiteral("txb_content"));
        QVERIFY(text->viewport()->width() >= int(text->document()->idealWidth()));
        saveAndCheck(QStringLiteral("message_box"), box.grab().toImage(), &box);
        box.done(0);
    }

    void messageBoxButtons()
    {
        MessageBox box;
        box.setIcon(MessageBox::Warning);
        box.setTitle(translated("FileDialog", "Warning"));
        box.setText(translated("FileDialog", "Operation not supported."));
        // Seven standard buttons at once, so that the label of each goes through the translation
        // and glyph checks.
        box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel | QMessageBox::Apply
                               | QMessageBox::Reset | QMessageBox::RestoreDefaults | QMessageBox::Help);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(tovex_test::settleLayouts() >= 0);
        saveAndCheck(QStringLiteral("message_box_buttons"), box.grab().toImage(), &box);
        box.done(0);
    }

    void toast()
    {
        auto parent = host({500, 120});
        parent->show();
        ToastForm::showToast(ToastForm::Successed, texts().toast, 60000, parent.get());
        // The toast is looked up among the children of the host it was given.
        ToastForm* toast = parent->findChild<ToastForm*>();
        QVERIFY(toast);
        QVERIFY(tovex_test::settleLayouts() >= 0);
        saveAndCheck(QStringLiteral("toast"), toast->grab().toImage(), toast);
        toast->close();
    }

    void ipAddress()
    {
        auto w = host({260, 40});
        auto* layout = new QVBoxLayout(w.get());
        auto* editor = new IPAddress(w.get());
        layout->addWidget(editor);
        editor->setIP(QStringLiteral("192.168.1.10"));
        w->show();
        QVERIFY(tovex_test::settleLayouts() >= 0);
        saveAndCheck(QStringLiteral("ip_address"), w->grab().toImage(), w.get());
    }

    void flowLayout()
    {
        auto w = host({360, 160});
        auto* layout = new FlowLayout(w.get(), 5, 5, 5);
        for (int i = 1; i <= 9; ++i) {
            // Signal names, the same in every language.
            auto* cell = new QPushButton(QStringLiteral("DI %1").arg(i), w.get());
            // "DI" has Latin letters, which would fail the Chinese check if the text were not
            // marked as data.
            cell->setProperty("data", true);
            // Nine cells of width 100 need at least 900 pixels, far more than the 360 of the host,
            // so the layout has to wrap.
            cell->setFixedSize(100, 32);
            // Mixes the three states: cells 3, 6 and 9 get "NG", 1, 5 and 7 "pass_test", and 2, 4
            // and 8 "no_test". Set before the widget is shown, so style rules that select on the
            // property see it when first applied.
            cell->setProperty("io_test_status", i % 3 == 0 ? "NG" : (i % 2 ? "pass_test" : "no_test"));
            layout->addWidget(cell);
        }
        w->show();
        QVERIFY(tovex_test::settleLayouts() >= 0);
        saveAndCheck(QStringLiteral("flow_layout"), w->grab().toImage(), w.get());
    }

    void comboBox()
    {
        auto w = host({240, 50});
        auto* layout = new QVBoxLayout(w.get());
        auto* combo = new ComboBox(w.get());
        // Three items, of which the first is current and therefore the one in the picture.
        combo->addItems(texts().testObjects.split(QLatin1Char('|')));
        layout->addWidget(combo);
        w->show();
        QVERIFY(tovex_test::settleLayouts() >= 0);
        saveAndCheck(QStringLiteral("combo_box"), w->grab().toImage(), w.get());
    }

    void fileDialog()
    {
        // Declared before the host, so the dialog is destroyed first and the directory is removed
        // after it.
        QTemporaryDir tmp;
        const QString dir = tmp.path();
        QVERIFY(QDir(dir).mkdir(QStringLiteral("robot_and_control")));
        QVERIFY(tovex_test::writeAll(dir + QStringLiteral("/re_robot_001.txt"), "TOVEX-REPORT\n"));
        QVERIFY(tovex_test::writeAll(dir + QStringLiteral("/re_controller_001.txt"), "TOVEX-REPORT\n"));

        auto parent = host({1000, 700});
        parent->show();
        auto* dialog = new FileDialog(parent.get());
        dialog->findChild<QLabel*>(QStringLiteral("lbl_title"))->setText(translated("FileDialog", "Save"));
        dialog->setDirectory(dir);
        dialog->setNameFilters({QStringLiteral("*.txt"), QStringLiteral("*")});
        dialog->show();
        auto* table = dialog->findChild<QTableView*>(QStringLiteral("tbv_file"));
        // Keeps the event loop running until the model has delivered its rows: one folder and two
        // files.
        QTRY_COMPARE(table->model()->rowCount(table->rootIndex()), 3);
        // Sizes and dates in the interface's language, whatever the system's.
        for (int row = 0; row < 3; ++row) {
            // shownTexts() reports table cells as data, so saveAndCheck() would let Latin letters
            // through here; these two columns are checked separately. In English the condition is
            // true at once.
            for (int column : {1, 3}) {
                const QString shown = table->model()->index(row, column, table->rootIndex()).data().toString();
                QVERIFY2(language() != QLatin1String("zh_CN") || !shown.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))),
                         qPrintable(shown));
            }
        }
        QVERIFY(tovex_test::settleLayouts() >= 0);
        // The parent shows through the veil, as on screen.
        QPixmap shot = parent->grab();
        // The temporary painter ends with this statement, which has to happen before `shot` is
        // converted to an image.
        QPainter(&shot).drawPixmap(0, 0, dialog->grab());
        saveAndCheck(QStringLiteral("file_dialog"), shot.toImage(), dialog);
    }

    // These rows multiply with the global ones, so the test runs eight times. Each state has its
    // own file name, so neither overwrites the other.
    void progressMessageBox_data()
    {
        QTest::addColumn<bool>("finished");
        QTest::newRow("running") << false;
        QTest::newRow("finished") << true;
    }

    void progressMessageBox()
    {
        QFETCH(bool, finished);
        auto window = host({1000, 700});
        window->show();
        auto* box = new ProgressMessageBox(window.get());
        box->start(texts().progressTitle);
        box->setProgressValue(45);
        for (int i = 1; i <= 12; ++i) {
            // Pads the number to three digits: i = 7 gives "re_robot_007.txt". The Latin letters
            // pass in Chinese because the content of a text browser counts as data.
            box->appendDescription(texts().uploaded + QStringLiteral(" re_robot_%1.txt").arg(i, 3, 10, QLatin1Char('0')));
        }
        if (finished) {
            box->slotFinished();
        }
        // The skin's animation is known, the box laid out and the description
        // scrolled to its end.
        QTRY_VERIFY(!box->findChild<QMovie*>()->fileName().isEmpty());
        QVERIFY(tovex_test::settleLayouts() >= 0);
        QScrollBar* bar = box->frame()->findChild<QTextBrowser*>(QStringLiteral("txb_description"))->verticalScrollBar();
        // Retries because the scroll bar may reach its end only in a later pass of the event loop.
        QTRY_COMPARE(bar->value(), bar->maximum());
        QPixmap shot = window->grab();
        // The frame is grabbed separately and painted over the window's picture, and only the
        // frame's texts are checked.
        QPainter(&shot).drawPixmap(0, 0, box->frame()->grab());
        saveAndCheck(finished ? QStringLiteral("progress_message_box_finished") : QStringLiteral("progress_message_box"),
                     shot.toImage(), box->frame());
    }

    // Each kind of control that the pages disable looks different when
    // disabled: buttons of every style name, fields, and "Return" in the
    // main window's header, where an exam disables it.
    void disabledControls()
    {
        auto w = host({760, 130});
        auto* layout = new QVBoxLayout(w.get());
        auto* header = new QFrame(w.get());
        // The object names here and below are what style sheet rules can select on, so the button
        // is styled as it is in the real header.
        header->setObjectName(QStringLiteral("frm_nav"));
        auto* headerRow = new QHBoxLayout(header);
        auto* back = new QToolButton(header);
        back->setObjectName(QStringLiteral("pbn_change_exam_mode"));
        back->setText(translated("Tovex", "Return"));
        headerRow->addStretch();
        headerRow->addWidget(back);
        layout->addWidget(header);

        auto* row = new QHBoxLayout();
        layout->addLayout(row);
        // Collects what the loop at the end disables one by one; a control added to the layout but
        // not to this list is only drawn.
        QList<QWidget*> controls{back};
        const struct
        {
            const char* style;
            const char* context;
            const char* text;
        } buttons[] = {
            {"", "HomeForm", "Start Test"},
            {"pbn_0", "IoAutoTestForm", "Connect"},
            {"pbn_6", "HomeForm", "Save report"},
            {"pbn_8", "ReportForm", "Delete all uploaded reports"},
            {"pbn_10", "kovo::tovex::HomeForm", "Manual"},
            {"pbn_set_apply_18", "SettingForm", "Save"},
        };
        for (const auto& b : buttons) {
            auto* button = new QPushButton(translated(b.context, b.text), w.get());
            button->setObjectName(QString::fromLatin1(b.style));
            // The first entry has an empty name and stands for a plain button without a style
            // name.
            if (*b.style) {
                Skin::setPropertyPlus("qproperty", QString::fromLatin1(b.style), button);
            }
            row->addWidget(button);
            controls << button;
        }
        auto* edit = new QLineEdit(QStringLiteral("127"), w.get());
        auto* combo = new ComboBox(w.get());
        combo->addItems(texts().testObjects.split(QLatin1Char('|')));
        row->addWidget(edit);
        row->addWidget(combo);
        controls << edit << combo;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY(tovex_test::settleLayouts() >= 0);

        // Gathers the offenders first, so that one run names them all instead of stopping at the
        // first.
        QStringList alike;
        for (QWidget* control : controls) {
            // Pictures the control before and after disabling it; equal pixels mean a user could
            // not tell the two states apart. The controls stay disabled, so the picture saved at
            // the end shows them that way.
            const QImage enabled = control->grab().toImage();
            control->setEnabled(false);
            if (control->grab().toImage() == enabled) {
                alike << control->objectName() + QLatin1Char(' ') + control->metaObject()->className();
            }
        }
        QVERIFY2(alike.isEmpty(), qPrintable(QStringLiteral("look enabled when disabled: ") + alike.join(", ")));
        saveAndCheck(QStringLiteral("disabled_controls"), w->grab().toImage(), w.get());
    }

    void framelessWidget()
    {
        auto parent = host({400, 300});
        auto* panel = new QLabel(texts().panelText, parent.get());
        panel->setAlignment(Qt::AlignCenter);
        panel->setMinimumSize(260, 140);
        // wrap() returns the frame around the panel, and the picture and the text walk start from
        // that frame rather than from the panel.
        FramelessWidget* frame = FramelessWidget::wrap(panel, texts().panelTitle, false);
        panel->show();
        QVERIFY(tovex_test::settleLayouts() >= 0);
        saveAndCheck(QStringLiteral("frameless_widget"), frame->grab().toImage(), frame);
    }
};

// Supplies main() with the application object that widgets need. The class with Q_OBJECT is
// defined in a .cpp file, so its moc file has to be included after it.
QTEST_MAIN(WidgetScreenshotsTest)
#include "widget_screenshots_test.moc"
