/*
 * Writes small skin folders below resources/ in the application root or the working directory,
 * switches to them with Skin::setSkin and checks the outcome through search prefixes, loaded
 * fonts, the application palette and grabbed pixels. In the tests that use skin folders the order
 * matters: files are placed first, then the skin is chosen, and then a sheet is loaded by a name
 * such as "qss:style.qss", which resolves to the chosen skin. The remaining tests set a sheet by
 * hand and watch how Skin::setPropertyPlus restyles widgets. The application style sheet and
 * folders below the application root outlast a single test, so cleanup() resets both.
 */
#include <QApplication>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QtTest>

#include <memory>

#include "skin.h"
#include "test_support.h"
#include "utils.h"

using kovo::tovex::Skin;
using kovo::tovex::Utils;
using tovex_test::TempWorkspace;

namespace {

// What each search prefix finds, as a path inside the skin folder.
struct PrefixFile
{
    // Without the colon, which lookupOrder() adds when it builds the name to open.
    const char* prefix;
    // Used twice: place() writes to this whole path, while the lookup takes the file name alone.
    // "images/refresh.gif" is thus opened as "img:refresh.gif", which works only if the prefix
    // points into the subfolder.
    const char* inSkin;
};
constexpr PrefixFile kPrefixFiles[] = {
    {"qss", "style.qss"},
    {"img", "images/refresh.gif"},
    {"icon", "icons/up.png"},
    {"svg", "svg/arrow.svg"},
};

// Renders the widget and samples its middle pixel, so a test sees the colour really painted. The
// middle is worked out from the image, not the widget, and so holds on a scaled display too. A
// plain 40 x 40 frame is sampled at (20, 20).
QColor centre(QWidget* w)
{
    const QImage image = w->grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

class SkinTest : public QObject
{
    Q_OBJECT

private:
    // Qt Test runs all test functions on one object, so the workspace is held by pointer to be
    // replaced for each of them.
    std::unique_ptr<TempWorkspace> ws_;
    // Skins that have files below the application root, each name once, for cleanup() to delete.
    QStringList appRootSkins_;

    // Creates resources/<skin>/<file> below the application root or the
    // working directory, holding `content`.
    void place(bool appRoot, const QString& skin, const QString& file, const QByteArray& content)
    {
        const QString base = appRoot ? Utils::getAppRootPath() : Utils::getCurrentPath();
        QVERIFY(tovex_test::writeAll(base + QStringLiteral("/resources/") + skin + QLatin1Char('/') + file, content));
        // A skin may get several files, as lookup_skin gets four, but its folder needs removing
        // once.
        if (appRoot && !appRootSkins_.contains(skin)) {
            appRootSkins_ << skin;
        }
    }

    void placeFont(bool appRoot, const QString& skin)
    {
        // Copies a real font, since the font database must accept the file before it reports any
        // family for it.
        place(appRoot, skin, QStringLiteral("fonts/skin_font.ttf"), tovex_test::readAll(QStringLiteral(TOVEX_TEST_FONT)));
    }

private slots:
    void init() { ws_ = std::make_unique<TempWorkspace>(); }
    void cleanup()
    {
        for (const QString& skin : appRootSkins_) {
            // A folder left here would win over the working directory in a later test that uses
            // the same skin name.
            QDir(Utils::getAppRootPath() + QStringLiteral("/resources/") + skin).removeRecursively();
        }
        appRootSkins_.clear();
        qApp->setStyleSheet(QString());
        ws_.reset();
    }

    // In the last row each file exists twice with different contents, so the text that is read
    // tells which folder won.
    void lookupOrder_data()
    {
        QTest::addColumn<bool>("inAppRoot");
        QTest::addColumn<bool>("inWorkDir");
        QTest::newRow("only below the working directory") << false << true;
        QTest::newRow("only below the application root") << true << false;
        QTest::newRow("both: application root wins") << true << true;
    }

    void lookupOrder()
    {
        QFETCH(bool, inAppRoot);
        QFETCH(bool, inWorkDir);
        const QString skin = QStringLiteral("lookup_skin");
        for (const PrefixFile& pf : kPrefixFiles) {
            if (inAppRoot) {
                place(true, skin, QLatin1String(pf.inSkin), "app root");
            }
            if (inWorkDir) {
                place(false, skin, QLatin1String(pf.inSkin), "work dir");
            }
        }
        // Both folders are complete by the time the skin is chosen.
        Skin::setSkin(skin);
        for (const PrefixFile& pf : kPrefixFiles) {
            // Drops the subfolder: "svg/arrow.svg" becomes "svg:arrow.svg".
            const QString name = QLatin1String(pf.prefix) + QLatin1Char(':') + QFileInfo(QLatin1String(pf.inSkin)).fileName();
            QCOMPARE(tovex_test::readAll(name), QByteArray(inAppRoot ? "app root" : "work dir"));
        }
    }

    // Follows the fonts by id. Qt hands out ids from 0 and reuses freed ones, and an id without a
    // font has an empty family list. "first" has a font in both roots, so it takes ids 0 and 1;
    // "second" has none, so both must be empty after the switch. This relies on no other
    // application font being loaded at the start.
    void secondSkinSwitchesPrefixesAndFonts()
    {
        place(false, QStringLiteral("first"), QStringLiteral("style.qss"), "first");
        placeFont(false, QStringLiteral("first"));
        placeFont(true, QStringLiteral("first")); // fonts of both folders are loaded
        place(false, QStringLiteral("second"), QStringLiteral("style.qss"), "second");

        Skin::setSkin(QStringLiteral("first"));
        QCOMPARE(tovex_test::readAll(QStringLiteral("qss:style.qss")), QByteArray("first"));
        QVERIFY(!QFontDatabase::applicationFontFamilies(0).isEmpty());
        QVERIFY(!QFontDatabase::applicationFontFamilies(1).isEmpty());

        Skin::setSkin(QStringLiteral("second"));
        QCOMPARE(tovex_test::readAll(QStringLiteral("qss:style.qss")), QByteArray("second"));
        QVERIFY(QFontDatabase::applicationFontFamilies(0).isEmpty());
        QVERIFY(QFontDatabase::applicationFontFamilies(1).isEmpty());

        // Back again: the fonts are loaded once, not added up.
        Skin::setSkin(QStringLiteral("first"));
        Skin::setSkin(QStringLiteral("first"));
        QVERIFY(!QFontDatabase::applicationFontFamilies(1).isEmpty());
        // Had the repeated call kept the old pair and added another, ids 2 and 3 would be filled
        // as well.
        QVERIFY(QFontDatabase::applicationFontFamilies(2).isEmpty());
    }

    void styleSheetLoading()
    {
        place(false, QStringLiteral("sheets"), QStringLiteral("style.qss"), "QLabel { color: #123456; }\n");
        Skin::setSkin(QStringLiteral("sheets"));

        // A known sheet goes in first, so that a missing file which wrongly cleared the style
        // would show up.
        qApp->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
        Skin::setStyleSheet(qApp, QStringLiteral("qss:missing.qss"));
        QCOMPARE(qApp->styleSheet(), QStringLiteral("QLabel { color: red; }"));

        Skin::setStyleSheet(qApp, QStringLiteral("qss:style.qss"));
        QCOMPARE(qApp->styleSheet(), QStringLiteral("QLabel { color: #123456; }\n"));

        QWidget widget;
        // Here the file is given by path instead of prefix, and the target is one widget instead
        // of the application.
        Skin::setStyleSheet(&widget, ws_->file(QStringLiteral("resources/sheets/style.qss")));
        QCOMPARE(widget.styleSheet(), QStringLiteral("QLabel { color: #123456; }\n"));
        Skin::setStyleSheet(&widget, QStringLiteral("qss:missing.qss"));
        QCOMPARE(widget.styleSheet(), QStringLiteral("QLabel { color: #123456; }\n"));
    }

    // Links of rich text take the sheet's "skin_link" colour, else the
    // colour the sheet gives labels; a sheet that cannot be read changes
    // nothing. Only texts set afterwards follow.
    void linkColourFromTheSheet()
    {
        place(false, QStringLiteral("links"), QStringLiteral("style.qss"),
              "QLabel { color: #123456; }\nQLabel#skin_link { color: #f08a24; }\n");
        place(false, QStringLiteral("plain"), QStringLiteral("style.qss"), "QLabel { color: #123456; }\n");
        // Fetches the palette afresh at each call, because loading a sheet may have replaced it.
        // Visited links are included so that they cannot keep an older colour.
        const auto links = [] {
            const QPalette palette = QApplication::palette();
            return QStringList{palette.color(QPalette::Link).name(), palette.color(QPalette::LinkVisited).name()};
        };

        Skin::setSkin(QStringLiteral("links"));
        Skin::setStyleSheet(qApp, QStringLiteral("qss:style.qss"));
        QCOMPARE(links(), (QStringList{QStringLiteral("#f08a24"), QStringLiteral("#f08a24")}));
        // Green is set directly on the application, past Skin. The palette must stay at #f08a24,
        // which shows that the failed load did not pick up colours from the sheet in force.
        qApp->setStyleSheet(QStringLiteral("QLabel#skin_link { color: #00ff00; }"));
        Skin::setStyleSheet(qApp, QStringLiteral("qss:missing.qss"));
        QCOMPARE(links(), (QStringList{QStringLiteral("#f08a24"), QStringLiteral("#f08a24")}));
        // Restores the good sheet before the label is made, as the label's text takes its link
        // colour when it is set.
        Skin::setStyleSheet(qApp, QStringLiteral("qss:style.qss"));
        // Eight wide letters give plenty of strokes, so some pixels carry the pure colour and not
        // just a blend with the background.
        QLabel label(QStringLiteral("<a href=\"https://example.com\">WWWWWWWW</a>"));
        label.show();
        bool drawn = false;
        const QImage image = label.grab().toImage();
        for (int y = 0; y < image.height() && !drawn; ++y) {
            for (int x = 0; x < image.width() && !drawn; ++x) {
                drawn = image.pixelColor(x, y) == QColor(0xf0, 0x8a, 0x24);
            }
        }
        QVERIFY(drawn);

        // This sheet has no skin_link rule, so the links fall back to #123456 from the QLabel
        // rule.
        Skin::setSkin(QStringLiteral("plain"));
        Skin::setStyleSheet(qApp, QStringLiteral("qss:style.qss"));
        QCOMPARE(links(), (QStringList{QStringLiteral("#123456"), QStringLiteral("#123456")}));
        // A widget's own sheet leaves the links alone.
        QWidget widget;
        // The "links" sheet would turn the palette to #f08a24 if a widget's sheet counted.
        Skin::setStyleSheet(&widget, ws_->file(QStringLiteral("resources/links/style.qss")));
        QCOMPARE(links(), (QStringList{QStringLiteral("#123456"), QStringLiteral("#123456")}));
    }

    void repolishAfterPropertyChange_data()
    {
        QTest::addColumn<bool>("recursive");
        QTest::newRow("recursive: the child follows") << true;
        QTest::newRow("not recursive: the child keeps its look") << false;
    }

    // Qt matches property selectors when a widget is polished, so a new value shows only after a
    // repolish. The last rule ties the icon's colour to its parent's property, which is what tells
    // a recursive repolish from a plain one.
    void repolishAfterPropertyChange()
    {
        QFETCH(bool, recursive);
        qApp->setStyleSheet(QStringLiteral(
            "QFrame#frm_status { background-color: rgb(0, 0, 0); }"
            "QFrame#frm_status[test_status=\"pass_test\"] { background-color: rgb(0, 0, 255); }"
            "QLabel#lbl_icon { background-color: rgb(255, 0, 0); }"
            "QFrame#frm_status[test_status=\"pass_test\"] QLabel#lbl_icon { background-color: rgb(0, 255, 0); }"));

        QFrame badge;
        badge.setObjectName(QStringLiteral("frm_status"));
        badge.resize(100, 40);
        QLabel* icon = new QLabel(&badge);
        icon->setObjectName(QStringLiteral("lbl_icon"));
        // Covers x 10 to 29, which leaves (80, 20) on the badge clear for sampling the badge's own
        // background.
        icon->setGeometry(10, 10, 20, 20);
        Skin::setPropertyPlus("test_status", QStringLiteral("no_test"), &badge, true);
        badge.show();
        QCOMPARE(centre(icon), QColor(255, 0, 0));
        QCOMPARE(badge.grab().toImage().pixelColor(80, 20), QColor(0, 0, 0));

        Skin::setPropertyPlus("test_status", QStringLiteral("pass_test"), &badge, recursive);
        QCOMPARE(badge.property("test_status").toString(), QStringLiteral("pass_test"));
        QVERIFY(!icon->property("test_status").isValid()); // set on the given widget only
        QCOMPARE(badge.grab().toImage().pixelColor(80, 20), QColor(0, 0, 255));
        // Without recursion the icon keeps the red it was last polished with, although the green
        // rule now matches.
        QCOMPARE(centre(icon), recursive ? QColor(0, 255, 0) : QColor(255, 0, 0));

        // The same value again changes nothing.
        Skin::setPropertyPlus("test_status", QStringLiteral("pass_test"), &badge, recursive);
        QCOMPARE(centre(icon), recursive ? QColor(0, 255, 0) : QColor(255, 0, 0));
    }

    void emptyNameOnlyRepolishes()
    {
        qApp->setStyleSheet(QStringLiteral("QFrame#frmless_Box { background-color: rgb(0, 128, 0); }"
                                           "QFrame { background-color: rgb(128, 0, 0); }"));
        QFrame frame;
        frame.resize(40, 40);
        frame.show();
        QCOMPARE(centre(&frame), QColor(128, 0, 0));
        // Compared with its own start value and not with zero, so properties that styling adds by
        // itself do not matter.
        const int dynamicBefore = frame.dynamicPropertyNames().size();

        // The frame is already polished, so the new name takes effect through the repolish below.
        // Green then wins although its rule comes first in the sheet, because an id selector
        // outranks a type selector.
        frame.setObjectName(QStringLiteral("frmless_Box"));
        Skin::setPropertyPlus("", QVariant(), &frame, false);
        QCOMPARE(centre(&frame), QColor(0, 128, 0));
        QCOMPARE(frame.dynamicPropertyNames().size(), dynamicBefore);
    }
};

QTEST_MAIN(SkinTest)
#include "skin_test.moc"
