#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QTranslator;

namespace kovo {
namespace tovex {

// Chooses the interface language and installs its translation packs. A pack
// is a file in "<application root>/translations" whose name ends with a
// language code and ".qm" (case-sensitive), e.g. tovex_zh_CN.qm. Packs whose
// name begins with "zorv_marlu" are loaded last, and only the last of them in
// name order.
class LanguagesManager
{
public:
    // Finds the local packs and loads the language stored in the settings.
    LanguagesManager();
    LanguagesManager(const LanguagesManager&) = default;
    LanguagesManager(LanguagesManager&&) = default;
    LanguagesManager& operator=(const LanguagesManager&) = default;
    LanguagesManager& operator=(LanguagesManager&&) = default;
    ~LanguagesManager();

    // Installs every pack of `code` in place of the packs loaded before,
    // makes the language the default locale (how widgets write numbers,
    // sizes and dates) and stores the code in the settings. False, with nothing changed, when the
    // code has no local pack or is already the current language. When the
    // packs vanished meanwhile, English is loaded instead.
    bool loadLangPack(const QString& code);

    // The code whose packs are installed; empty before the first load.
    QString getCurrentLanguage() const;

    // Codes with at least one local pack, ascending.
    QStringList getLangPacks() const;

private:
    void refreshLocalLangPack();
    bool isLanguagePack(const QString& file) const;
    bool isLanguagePack(const QString& file, QString& code) const;
    bool hasTranslation(const QStringList& files, const QString& code) const;

    QSet<QString> localPacks_;
    QString currentLanguage_;
    // Owned; shared between copies. A translator leaves the application when
    // its last holder goes.
    std::vector<std::shared_ptr<QTranslator>> translators_;
    QMap<QString, QString> languages_;
};

} // namespace tovex
} // namespace kovo
