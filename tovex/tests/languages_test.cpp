/*
 * Checks which translation packs LanguagesManager installs for a stored language, how it switches,
 * and what it falls back to when packs disappear. Each case lays out fixture packs, stores a
 * language and only then builds the manager, which lists the packs and picks its language while it
 * is constructed. The result is read back by translating probe texts that differ from pack to
 * pack, so the answers show which packs are installed and which one takes precedence. Translators
 * and the default locale belong to the whole process, so cleanup has to undo them between cases.
 */
#include <QCoreApplication>
#include <QLocale>
#include <QtTest>

#include <memory>

#include "languages_manager.h"
#include "settings.h"
#include "test_support.h"
#include "utils.h"

using kovo::tovex::LanguagesManager;
using kovo::tovex::Settings;
using kovo::tovex::Utils;
using tovex_test::TempWorkspace;

namespace {

// Compiled fixture packs: a ("who" -> "a", "only_a" -> "A"), b ("who" -> "b",
// "only_b" -> "B"), m ("who" -> "m").
QByteArray pack(const QString& fixture)
{
    return tovex_test::readAll(QStringLiteral(TOVEX_TEST_PACKS "/pack_%1.qm").arg(fixture));
}

QString fixtureText(const char* text)
{
    // Qt returns the source text when no installed translator knows it, so "only_a" coming back as
    // "only_a" means pack a is not installed.
    return QCoreApplication::translate("Fixture", text);
}

QString translationsDir()
{
    return Utils::getAppRootPath() + QStringLiteral("/translations");
}

} // namespace

class LanguagesTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempWorkspace> ws_;
    std::unique_ptr<LanguagesManager> manager_;
    // Files a case writes outside the translations folder; cleanup deletes them even when the case
    // failed halfway.
    QStringList extraFiles_;

    // files: "name=fixture" (a .qm pack) or a plain name (an empty file).
    void layOut(const QStringList& files)
    {
        QVERIFY(QDir().mkpath(translationsDir()));
        for (const QString& f : files) {
            const QString name = f.section(QLatin1Char('='), 0, 0);
            const QString fixture = f.section(QLatin1Char('='), 1, 1);
            // "tovex_de.qm=a" splits into that name and fixture a; "readme.txt" has no second
            // section, so it gets the bytes "not a pack".
            const QByteArray content = fixture.isEmpty() ? QByteArray("not a pack") : pack(fixture);
            QVERIFY(!content.isEmpty());
            QVERIFY(tovex_test::writeAll(translationsDir() + QLatin1Char('/') + name, content));
        }
    }

    void start(const QString& storedLanguage)
    {
        // Must come before the construction, where the stored language is read.
        Settings::setLanguage(storedLanguage);
        manager_ = std::make_unique<LanguagesManager>();
    }

private slots:
    void initTestCase() { QVERIFY(!pack(QStringLiteral("a")).isEmpty()); }

    void init()
    {
        ws_ = std::make_unique<TempWorkspace>();
        // Leftovers of a run that ended before its cleanup would be listed as packs.
        QDir(translationsDir()).removeRecursively();
    }

    void cleanup()
    {
        // Destroying the manager takes its translators out, which the last check here relies on.
        manager_.reset();
        QDir(translationsDir()).removeRecursively();
        for (const QString& f : extraFiles_) {
            QFile::remove(f);
        }
        extraFiles_.clear();
        QLocale::setDefault(QLocale::system());
        ws_.reset();
        QCOMPARE(fixtureText("who"), QStringLiteral("who")); // nothing stays installed
    }

    void selection_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("packs");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("translated"); // fixtureText("who"), fixtureText("only_a"), fixtureText("only_b")

        // Qt asks the translator installed last first, so m answers "who"; A and B show that the
        // other two packs are installed as well.
        QTest::newRow("all packs of the language, pendant pack last")
            << QStringList{"tovex_zh_CN.qm=a", "qt_zh_CN.qm=b", "zorv_marlu_zh_CN.qm=m"} << "zh_CN"
            << QStringList{"zh_CN"} << "zh_CN" << QStringList{"m", "A", "B"};
        QTest::newRow("later pack in name order answers first")
            << QStringList{"qt_de.qm=a", "tovex_de.qm=b"} << "de" << QStringList{"de"} << "de"
            << QStringList{"b", "A", "B"};
        // Of several zorv_marlu packs just the last by name is installed, so "only_a" stays
        // untranslated.
        QTest::newRow("only the last pendant pack")
            << QStringList{"zorv_marlu_a_de.qm=a", "zorv_marlu_b_de.qm=b"} << "de" << QStringList{"de"} << "de"
            << QStringList{"b", "only_a", "B"};
        QTest::newRow("other languages' packs stay out")
            << QStringList{"tovex_de.qm=a", "tovex_fr.qm=b", "readme.txt"} << "fr" << QStringList{"de", "fr"} << "fr"
            << QStringList{"b", "only_a", "B"};
        QTest::newRow("suffix is case-sensitive")
            << QStringList{"tovex_ZH_CN.qm=a"} << "zh_CN" << QStringList{} << "" << QStringList{"who", "only_a", "only_b"};
        // The constructor does not fall back to another language: de is listed but not loaded.
        QTest::newRow("stored language without a pack")
            << QStringList{"tovex_de.qm=a"} << "fr" << QStringList{"de"} << "" << QStringList{"who", "only_a", "only_b"};
    }

    void selection()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, stored);
        QFETCH(QStringList, packs);
        QFETCH(QString, current);
        QFETCH(QStringList, translated);

        layOut(files);
        start(stored);
        QCOMPARE(manager_->getLangPacks(), packs);
        QCOMPARE(manager_->getCurrentLanguage(), current);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((QStringList{fixtureText("who"), fixtureText("only_a"), fixtureText("only_b")}), translated);
        QCOMPARE(Settings::getLanguage(), stored);
    }

    void noTranslationsFolder()
    {
        start(QStringLiteral("zh_CN"));
        QVERIFY(manager_->getLangPacks().isEmpty());
        QCOMPARE(manager_->getCurrentLanguage(), QString());
        // Neither storing the language in start() nor a manager without packs leaves a settings
        // file behind.
        QVERIFY(!QFile::exists(ws_->file(QStringLiteral("config/tovex.ini"))));
    }

    void loadRules()
    {
        layOut({"tovex_de.qm=a", "tovex_fr.qm=b"});
        start(QStringLiteral("de"));
        QCOMPARE(manager_->getCurrentLanguage(), QStringLiteral("de"));
        // Widgets write numbers and dates the interface's way.
        QCOMPARE(QLocale().name(), QStringLiteral("de_DE"));

        QVERIFY(!manager_->loadLangPack(QStringLiteral("de"))); // already current
        QCOMPARE(fixtureText("who"), QStringLiteral("a"));
        QVERIFY(!manager_->loadLangPack(QStringLiteral("xx"))); // not in the table
        QVERIFY(!manager_->loadLangPack(QStringLiteral("it"))); // no local pack
        QCOMPARE(manager_->getCurrentLanguage(), QStringLiteral("de"));

        QVERIFY(manager_->loadLangPack(QStringLiteral("fr")));
        QCOMPARE(manager_->getCurrentLanguage(), QStringLiteral("fr"));
        QCOMPARE(fixtureText("who"), QStringLiteral("b"));
        QCOMPARE(fixtureText("only_a"), QStringLiteral("only_a")); // de packs removed
        QCOMPARE(QLocale().name(), QStringLiteral("fr_FR"));
        QCOMPARE(Settings::getLanguage(), QStringLiteral("fr"));
        // The new language is in the file on disk by the time loadLangPack returns.
        QVERIFY(tovex_test::readAll(ws_->file(QStringLiteral("config/tovex.ini"))).contains("language=fr"));
    }

    void vanishedPackFallsBackToEnglish()
    {
        layOut({"tovex_de.qm=a", "tovex_en.qm=b"});
        // No pack exists for "it", so nothing is loaded, but the manager has listed de and en
        // before the file is removed.
        start(QStringLiteral("it"));
        QCOMPARE(manager_->getCurrentLanguage(), QString());

        QVERIFY(QFile::remove(translationsDir() + QStringLiteral("/tovex_de.qm")));
        // True although the de pack is gone: English was loaded in its place, and "en" is what
        // gets stored.
        QVERIFY(manager_->loadLangPack(QStringLiteral("de")));
        QCOMPARE(manager_->getCurrentLanguage(), QStringLiteral("en"));
        QCOMPARE(fixtureText("who"), QStringLiteral("b"));
        QCOMPARE(Settings::getLanguage(), QStringLiteral("en"));
    }

    void vanishedFolderScansApplicationFolder()
    {
        layOut({"tovex_de.qm=a"});
        start(QStringLiteral("it"));
        QVERIFY(QDir(translationsDir()).removeRecursively());
        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/tovex_en.qm");
        // Noted before the write, so that a failing check below still leaves the file to cleanup.
        extraFiles_ << beside;
        QVERIFY(tovex_test::writeAll(beside, pack(QStringLiteral("b"))));

        QVERIFY(manager_->loadLangPack(QStringLiteral("de")));
        QCOMPARE(manager_->getCurrentLanguage(), QStringLiteral("en"));
        QCOMPARE(fixtureText("who"), QStringLiteral("b"));
    }
};

QTEST_MAIN(LanguagesTest)
#include "languages_test.moc"
