/*
 * Finds the language packs on disk and installs those of one language as Qt translators. The
 * constructor fills the table of known codes, scans the translations folder and then loads the
 * saved language; that order matters, because loadLangPack accepts only codes the scan has found.
 * A switch removes the old translators, installs the new ones, sets the default locale and saves
 * the language actually in use.
 */
#include "languages_manager.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTranslator>

#include <algorithm>

#include "settings.h"

namespace kovo {
namespace tovex {

namespace {

// Files with this prefix are held back and installed after the others of the same language.
const QString kPendantPackPrefix = QStringLiteral("zorv_marlu");
const QString kFallbackLanguage = QStringLiteral("en");

// Only the end of the name counts: "zorv_marlu_de.qm" is a pack of "de", and "zorv_marlu_zh_cn.qm"
// is not one of "zh_CN" because case matters.
bool isPackOf(const QString& file, const QString& code)
{
    return file.endsWith(code + QStringLiteral(".qm"), Qt::CaseSensitive);
}

// The application folder, moved into ../translations when that exists.
bool translationsDir(QDir* dir)
{
    *dir = QDir(QCoreApplication::applicationDirPath());
    return dir->cd(QStringLiteral("../translations"));
}

// The application does not take ownership of an installed translator, so the caller must keep the
// returned pointer for as long as the texts are needed. A file that fails to load gives nullptr
// and is not installed.
std::shared_ptr<QTranslator> install(const QString& file, const QString& folder)
{
    auto translator = std::make_shared<QTranslator>();
    if (!translator->load(file, folder)) {
        return nullptr;
    }
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

} // namespace

LanguagesManager::LanguagesManager()
{
    // Native names are kept as data only.
    languages_ = {
        {QStringLiteral("ar"), QStringLiteral("العربية")},
        {QStringLiteral("bg"), QStringLiteral("Български")},
        {QStringLiteral("ca"), QStringLiteral("Català")},
        {QStringLiteral("cs"), QStringLiteral("Čeština")},
        {QStringLiteral("da"), QStringLiteral("Dansk")},
        {QStringLiteral("de"), QStringLiteral("deutsch")},
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("es"), QStringLiteral("Español")},
        {QStringLiteral("fi"), QStringLiteral("Suomi")},
        {QStringLiteral("fr"), QStringLiteral("Français")},
        {QStringLiteral("gd"), QStringLiteral("Gàidhlig na h-Alba")},
        {QStringLiteral("he"), QStringLiteral("עברית")},
        {QStringLiteral("hu"), QStringLiteral("Magyar")},
        {QStringLiteral("it"), QStringLiteral("Testo italiano")},
        {QStringLiteral("ja"), QStringLiteral("にっぽん")},
        {QStringLiteral("ko"), QStringLiteral("한국어")},
        {QStringLiteral("lv"), QStringLiteral("Latviešu (Leto)")},
        {QStringLiteral("pl"), QStringLiteral("Polski")},
        {QStringLiteral("ru"), QStringLiteral("Русский язык (Россия)")},
        {QStringLiteral("sk"), QStringLiteral("Slovenčina")},
        {QStringLiteral("uk"), QStringLiteral("Українська")},
        {QStringLiteral("zh_CN"), QStringLiteral("中文 (简体)")},
        {QStringLiteral("zh_TW"), QStringLiteral("中文 (繁體)")},
    };
    refreshLocalLangPack();
    // If the saved code has no pack on disk, the call returns false and installs nothing.
    loadLangPack(Settings::getLanguage());
}

LanguagesManager::~LanguagesManager() = default;

bool LanguagesManager::loadLangPack(const QString& code)
{
    // False also means that the language is already loaded, so it is not by itself a sign of an
    // error.
    if (!localPacks_.contains(code) || code == currentLanguage_) {
        return false;
    }

    QDir dir;
    const bool entered = translationsDir(&dir);
    const QStringList entries = dir.entryList();
    // The folder is read again because it may have changed since the scan. If the packs of "de"
    // have gone meanwhile, the language becomes "en" and the call still returns true.
    currentLanguage_ = (entered && hasTranslation(entries, code)) ? code : kFallbackLanguage;

    // Translators are taken out of the application before the list lets go of them, since clearing
    // it may destroy them.
    for (const auto& translator : translators_) {
        QCoreApplication::removeTranslator(translator.get());
    }
    translators_.clear();

    QString pendantPack;
    for (const QString& entry : entries) {
        if (!isPackOf(entry, currentLanguage_)) {
            continue;
        }
        if (entry.startsWith(kPendantPackPrefix, Qt::CaseSensitive)) {
            // Keeps one file only; if several match, the last in the listing is used.
            pendantPack = entry;
            continue;
        }
        if (auto translator = install(entry, dir.absolutePath())) {
            translators_.push_back(std::move(translator));
        }
    }
    // Installed last, so asked first: the pendant software's texts win.
    if (!pendantPack.isEmpty()) {
        if (auto translator = install(pendantPack, dir.absolutePath())) {
            translators_.push_back(std::move(translator));
        }
    }

    // Numbers, sizes and dates that widgets write follow the interface.
    QLocale::setDefault(QLocale(currentLanguage_));

    // Saves the language in use, which after a fallback is "en" and not the requested code.
    Settings::setLanguage(currentLanguage_);
    return true;
}

QString LanguagesManager::getCurrentLanguage() const
{
    return currentLanguage_;
}

QStringList LanguagesManager::getLangPacks() const
{
    // The set has no useful order of its own, so the codes are sorted to give callers a stable
    // list.
    QStringList codes(localPacks_.begin(), localPacks_.end());
    std::sort(codes.begin(), codes.end());
    return codes;
}

void LanguagesManager::refreshLocalLangPack()
{
    // Cleared first, so packs deleted since the last scan disappear. Without a translations folder
    // the set stays empty and loadLangPack refuses every code.
    localPacks_.clear();
    QDir dir;
    if (!translationsDir(&dir)) {
        return;
    }
    for (const QString& file : dir.entryList(QDir::Files)) {
        QString code;
        if (isLanguagePack(file, code)) {
            // Several files of one language add its code once.
            localPacks_.insert(code);
        }
    }
}

bool LanguagesManager::isLanguagePack(const QString& file) const
{
    QString code;
    return isLanguagePack(file, code);
}

bool LanguagesManager::isLanguagePack(const QString& file, QString& code) const
{
    // Tries each known code and stops at the first match. With no match, code keeps the value the
    // caller passed in.
    for (auto it = languages_.cbegin(); it != languages_.cend(); ++it) {
        if (isPackOf(file, it.key())) {
            code = it.key();
            return true;
        }
    }
    return false;
}

bool LanguagesManager::hasTranslation(const QStringList& files, const QString& code) const
{
    // An empty file list gives false, which leads loadLangPack to the fallback language.
    return std::any_of(files.cbegin(), files.cend(), [&](const QString& f) { return isPackOf(f, code); });
}

} // namespace tovex
} // namespace kovo
