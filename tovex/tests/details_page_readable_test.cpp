// The details page as an operator reads it after an exam of a healthy robot,
// at the main window's default size, in both languages and both skins: every
// label of every item shows its whole text (an elided one gives it whole on
// hover), and each item's title takes the room beside its status badge and
// wraps there, never running under the badge. Pictures of the
// page at each item go to TOVEX_SCREENSHOT_DIR/details
// (<language>_<skin>_<id>.png) for a person to look at.
#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <memory>

#include "details_form.h"
#include "exam_app_support.h"
#include "languages_manager.h"
#include "skin.h"
#include "test_item_interface.h"
#include "widget_test_support.h"

using namespace kovo::tovex;

namespace {

// The most room a title may leave between itself and the badge: the
// layout's spacing.
constexpr int kMostGap = 12;

void applySkin(const QString& skin)
{
    Skin::setSkin(skin);
    Skin::setStyleSheet(qApp, QStringLiteral("qss:style.qss"));
}

// What an item shows that cannot be read.
QStringList unreadable(TestItemInterface* item)
{
    QStringList out;
    // Hovering runs events, which may replace cell widgets (and their labels).
    QList<QPointer<QLabel>> labels;
    for (QLabel* label : item->findChildren<QLabel*>()) {
        labels << label;
    }
    for (QLabel* label : qAsConst(labels)) {
        if (!label || !label->isVisibleTo(item)) {
            continue;
        }
        const QString cut = tovex_test::cutText(label, item);
        if (!cut.isEmpty()) {
            out << QStringLiteral("item %1: %2").arg(item->id()).arg(cut);
        }
    }
    // The title takes the room beside the badge (breaking no line that
    // fits) and wraps there, never under the badge; the badge keeps its
    // size.
    auto* title = item->findChild<QLabel*>(QStringLiteral("lbl_title"));
    auto* badge = item->findChild<QFrame*>(QStringLiteral("frm_status"));
    if (!title || !badge) {
        out << QStringLiteral("item %1: no title or no badge").arg(item->id());
        return out;
    }
    const QRect titleArea(title->mapTo(item, QPoint()), title->size());
    const QRect badgeArea(badge->mapTo(item, QPoint()), badge->size());
    if (titleArea.intersects(badgeArea)) {
        out << QStringLiteral("item %1: the title runs under the badge").arg(item->id());
    } else if (badgeArea.left() - titleArea.right() > kMostGap) {
        out << QStringLiteral("item %1: the title leaves %2 px beside the badge")
                   .arg(item->id())
                   .arg(badgeArea.left() - titleArea.right());
    }
    if (badge->size() != badge->sizeHint()) {
        out << QStringLiteral("item %1: the badge is %2 x %3 px")
                   .arg(item->id())
                   .arg(badge->width())
                   .arg(badge->height());
    }
    return out;
}

} // namespace

class DetailsPageReadableTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<tovex_test::TempWorkspace> ws_;
    std::unique_ptr<LanguagesManager> languages_;

private slots:
    void initTestCase()
    {
        ws_ = std::make_unique<tovex_test::TempWorkspace>();
        QVERIFY(tovex_test::installDescriptions(ws_->path(), QStringLiteral(TOVEX_TEST_DESCRIPTIONS "/config")));
        Settings::setTestObject(QStringLiteral("Robot and Controller"));
        languages_ = std::make_unique<LanguagesManager>();
    }

    void cleanupTestCase()
    {
        languages_.reset();
        ws_.reset();
    }

    void afterAnExam_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("address");
        QTest::newRow("en") << "en" << "127.0.5.20";
        QTest::newRow("zh_CN") << "zh_CN" << "127.0.5.21";
    }

    void afterAnExam()
    {
        QFETCH(QString, language);
        QFETCH(QString, address);
        languages_->loadLangPack(language);
        QCOMPARE(languages_->getCurrentLanguage(), language);
        applySkin(QStringLiteral("qdarkstyle"));
        fake_controller::Controller controller(tovex_test::healthyRobot(address.toStdString()));
        Settings::setIpAddress(address);

        tovex_test::ExamApp app;
        QVERIFY(app.logIn(QStringLiteral("Li Lei")));
        QCOMPARE(app.window->size(), QSize(1024, 768));
        QVERIFY2(app.runExam(120000) >= 0, "the exam did not end in time");
        app.window->onBtngrpNavBtnClicked(Tovex::DetailsPage);
        DetailsForm* details = app.window->detailsForm();
        auto* relayout = details->findChild<QTimer*>();
        QVERIFY(relayout);

        const QString folder = QStringLiteral(TOVEX_SCREENSHOT_DIR "/details");
        QVERIFY(QDir().mkpath(folder));
        int examined = 0;
        for (const QString& skin : {QStringLiteral("qdarkstyle"), QStringLiteral("blue_style")}) {
            applySkin(skin);
            // The new fonts and borders reach the page through posted layout
            // requests; once they ran, the page follows its items' new heights.
            QVERIFY(tovex_test::settleLayouts() >= 0);
            QTRY_VERIFY(!relayout->isActive());
            QStringList wrong;
            for (TestItemInterface* item : app.window->testItems()) {
                QVERIFY(item->isVisible());
                QVERIFY(item->status() != TestItemInterface::NoTest);
                wrong << unreadable(item);
                ++examined;

                details->onGotoDetails(item->id());
                QVERIFY(app.window->grab().save(
                    QStringLiteral("%1/%2_%3_%4.png").arg(folder, language, skin).arg(item->id())));
            }
            QVERIFY2(wrong.isEmpty(), qPrintable(skin + QLatin1Char('\n') + wrong.join(QLatin1Char('\n'))));
        }
        QCOMPARE(examined, 2 * 19);
    }
};

QTEST_MAIN(DetailsPageReadableTest)
#include "details_page_readable_test.moc"
