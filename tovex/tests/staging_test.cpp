/*
 * Loads the staged skins and translations through Skin and LanguagesManager and fails when a
 * picture, font, selector or text is absent. One test searches the sheet as plain text; others
 * apply it to the application and examine what widgets draw, down to the measured contrast of a
 * link in the About window. The skin tests call Skin::setSkin first, since "qss:" and "img:"
 * resolve to the chosen skin. The application sheet is shared state, so cleanup() clears it
 * between tests.
 */
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QImageReader>
#include <QLabel>
#include <QMap>
#include <QMovie>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

#include "about_form.h"
#include "languages_manager.h"
#include "settings.h"
#include "skin.h"
#include "test_support.h"
#include "widget_test_support.h"

using kovo::tovex::AboutForm;
using kovo::tovex::LanguagesManager;
using kovo::tovex::Settings;
using kovo::tovex::Skin;

// Runs from the tovex executable's folder: checks that the build staged the
// skins and translations where the program looks for them, and that the
// skins style what the pages rely on.
class StagingTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<tovex_test::TempWorkspace> ws_;

    // The contrast ratio of two colours, from their relative luminance.
    static double contrast(const QColor& a, const QColor& b)
    {
        // Colour channels are stored gamma-encoded, so each is made linear before weighting. The
        // weights add up to 1, which puts black at 0 and white at 1.
        const auto luminance = [](const QColor& c) {
            const auto linear = [](double v) {
                // The curve has a straight piece near black and a power law above it.
                return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
        };
        const double la = luminance(a);
        const double lb = luminance(b);
        // Lighter over darker, so the order of the arguments does not matter and the result is at
        // least 1. Black and white give (1 + 0.05) / (0 + 0.05) = 21; the 0.05 also keeps black
        // from causing a division by zero.
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    }

    // Gives the sheet as written, without applying it. Skin::setSkin must have run, or the prefix
    // does not lead to the skin under test.
    static QString styleText()
    {
        return QString::fromUtf8(tovex_test::readAll(QStringLiteral("qss:style.qss")));
    }

private slots:
    void init() { ws_ = std::make_unique<tovex_test::TempWorkspace>(); }
    void cleanup()
    {
        qApp->setStyleSheet(QString());
        ws_.reset();
    }

    // linksReadable_data() reuses these rows, so a skin added here is covered by both tests.
    void skins_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::newRow("qdarkstyle") << "qdarkstyle";
        QTest::newRow("blue_style") << "blue_style";
    }

    void skins()
    {
        QFETCH(QString, skin);
        Skin::setSkin(skin);

        const QString qss = styleText();
        QVERIFY(!qss.isEmpty());
        // The character is refused anywhere in the sheet, even inside a comment.
        QVERIFY2(!qss.contains(QLatin1Char('@')), "a palette colour was left unfilled");

        // Every picture the sheet names is there and readable.
        const QRegularExpression url(QStringLiteral("url\\(([^)]+)\\)"));
        int pictures = 0;
        // The capture takes all that stands between the brackets, quotes included, so the sheet
        // must name its pictures unquoted for the reader to find them.
        for (auto it = url.globalMatch(qss); it.hasNext(); ++pictures) {
            const QString file = it.next().captured(1);
            QImageReader reader(file);
            // Checks that the content is a readable image format, which a mere existence check
            // would miss. The message names the picture.
            QVERIFY2(reader.canRead(), qPrintable(file));
        }
        // Keeps the loop from passing without work, for instance if the sheet's notation changed
        // and the pattern matched nothing.
        QVERIFY(pictures > 20);

        QMovie refresh(QStringLiteral("img:refresh.gif"));
        QVERIFY(refresh.isValid());
        // A still picture would be valid too, but would not move.
        QVERIFY(refresh.frameCount() > 1);
        QVERIFY(qss.contains(QStringLiteral("qproperty-windowFilePath: \"img:refresh.gif\"")));

        // The family has to be the one the sheet asks for below, since Qt replaces an unknown
        // family without reporting an error.
        QVERIFY(QFontDatabase::applicationFontFamilies(0).contains(QStringLiteral("DejaVu Sans")));
        // Chinese falls back to a font of the system that has its glyphs
        // (scripts/setup.sh installs it).
        QVERIFY(qss.contains(QStringLiteral("font-family: \"DejaVu Sans\", \"WenQuanYi Micro Hei\";")));
        QVERIFY(QFontDatabase().families(QFontDatabase::SimplifiedChinese).contains(QStringLiteral("WenQuanYi Micro Hei")));

        // The states the pages show through dynamic properties.
        const QStringList selectors = {
            "[test_status=\"no_test\"]", "[test_status=\"testing\"]", "[test_status=\"pass_test\"]",
            "[test_status=\"warning\"]", "[test_status=\"NG\"]",
            "[io_test_status=\"no_test\"]", "[io_test_status=\"pass_test\"]", "[io_test_status=\"NG\"]",
            "[uploaded=\"true\"]", "[uploaded=\"false\"]",
            "[qproperty=\"pbn_0\"]", "[qproperty=\"pbn_6\"]", "[qproperty=\"pbn_8\"]", "[qproperty=\"pbn_10\"]",
            "[qproperty=\"pbn_set_apply_18\"]", "[qproperty=\"frm_settings\"]",
            "[qproperty=\"unknown\"]", "[qproperty=\"success\"]", "[qproperty=\"warning\"]", "[qproperty=\"fault\"]",
            "[qproperty-border-image=\"info\"]", "[qproperty-border-image=\"warning\"]",
            "[qproperty-border-image=\"fatal\"]", "[qproperty-border-image=\"question\"]",
            "[qproperty-border-image=\"off\"]",
            "[qproperty-icon=\"unfinished\"]", "[qproperty-icon=\"finished_red\"]", "[qproperty-icon=\"up\"]",
            "[qproperty-icon=\"down\"]",
            "[type=\"1\"]", "[type=\"2\"]", "[type=\"3\"]", "[type=\"4\"]",
        };
        for (const QString& s : selectors) {
            // A plain text search, so spacing and quotes must match the sheet exactly. It proves
            // that the selector occurs, not that its rule draws anything;
            // skinDrawsPropertyStates() checks that for two of the properties.
            QVERIFY2(qss.contains(s), qPrintable(s));
        }
    }

    void skinDrawsPropertyStates()
    {
        Skin::setSkin(QStringLiteral("qdarkstyle"));
        Skin::setStyleSheet(qApp, QStringLiteral("qss:style.qss"));
        QVERIFY(!qApp->styleSheet().isEmpty());

        // Message box icon: a picture only once the kind is set.
        QWidget box;
        box.setObjectName(QStringLiteral("MessageBox"));
        QLabel* pic = new QLabel(&box);
        pic->setObjectName(QStringLiteral("lbl_pic"));
        pic->setGeometry(0, 0, 22, 22);
        box.resize(40, 40);
        box.show();
        // Taken from the same label at the same size, so a difference afterwards comes from the
        // property alone.
        const QImage before = pic->grab().toImage();
        Skin::setPropertyPlus("qproperty-border-image", QStringLiteral("fatal"), pic, false);
        const QImage after = pic->grab().toImage();
        QVERIFY(after != before);

        // Progress box icon button: the icon comes with the property.
        QPushButton button;
        button.setFlat(true);
        Skin::setPropertyPlus("qproperty-icon", QStringLiteral("up"), &button, false);
        // Qt puts off polishing until a widget is shown, and this button is not shown, so
        // polishing is requested before the icon is read.
        button.ensurePolished();
        QVERIFY(!button.icon().isNull());
    }

    // The About window's web link stands out from the window's background
    // in each skin (contrast ratio at least 3, as for large text).
    void linksReadable_data() { skins_data(); }
    void linksReadable()
    {
        QFETCH(QString, skin);
        Skin::setSkin(skin);
        // Comes before the form is built, because a rich text link takes its colour from the
        // palette when the text is set.
        Skin::setStyleSheet(qApp, QStringLiteral("qss:style.qss"));
        AboutForm about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        // The label's position is read next, so the layouts must have come to rest.
        QVERIFY(tovex_test::settleLayouts() >= 0);
        auto* web = about.findChild<QLabel*>(QStringLiteral("lbl_web"));
        // Grabs from the window and not from the label alone, so the pixels have the window's real
        // background behind them. mapTo() turns the label's origin into window coordinates.
        const QImage image = about.grab(QRect(web->mapTo(&about, QPoint()), web->size())).toImage();
        // Two pixels in from the corner, taken as plain background.
        const QColor background = about.grab().toImage().pixelColor(2, 2);
        // The colour drawn most after the background is the link's.
        QMap<QRgb, int> counts;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) != background) {
                    // A colour seen for the first time starts at zero. Smoothed letter edges
                    // spread over many blends, while the pure link colour piles up under one key.
                    ++counts[image.pixel(x, y)];
                }
            }
        }
        QVERIFY(!counts.isEmpty());
        // Dereferencing a QMap iterator gives the value, so this compares the counts, and key()
        // then yields the colour. The map must not be empty, hence the check before it.
        const QRgb link = std::max_element(counts.begin(), counts.end()).key();
        // Makes sure that the measured colour is the link's and not that of some other drawing in
        // the label.
        QCOMPARE(QColor(link), QApplication::palette().color(QPalette::Link));
        const double ratio = contrast(QColor(link), background);
        QVERIFY2(ratio >= 3.0, qPrintable(QStringLiteral("%1 on %2: %3").arg(QColor(link).name(), background.name())
                                              .arg(ratio)));
    }

    void translations()
    {
        // Stored before the manager is created, which then has to come up in this language without
        // a further call.
        Settings::setLanguage(QStringLiteral("zh_CN"));
        LanguagesManager manager;
        QVERIFY(manager.getLangPacks().contains(QStringLiteral("en")));
        QVERIFY(manager.getLangPacks().contains(QStringLiteral("zh_CN")));
        QCOMPARE(manager.getCurrentLanguage(), QStringLiteral("zh_CN"));
        QCOMPARE(QCoreApplication::translate("MessageBox", "OK"), QStringLiteral("确定"));

        // Qt's own texts come in the same language: standard buttons and the
        // file table's headers.
        QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
        QFileSystemModel files;
        QCOMPARE(files.headerData(0, Qt::Horizontal).toString(), QStringLiteral("名称"));
    }
};

QTEST_MAIN(StagingTest)
#include "staging_test.moc"
