#include "skin.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QStyle>
#include <QTextStream>
#include <QWidget>

#include "utils.h"

namespace kovo {
namespace tovex {

namespace {

struct Prefix
{
    const char* prefix;
    const char* subFolder; // inside the skin folder; empty for the folder itself
};

constexpr Prefix kPrefixes[] = {
    {"qss", ""},
    {"img", "/images"},
    {"icon", "/icons"},
    {"svg", "/svg"},
};

// Loads `file` onto an application or a widget. A file that cannot be
// opened leaves the target's style sheet as it is.
template <typename Target>
void applyStyleSheet(Target* target, const QString& file)
{
    QFile f(file);
    if (!target || !f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return;
    }
    QTextStream in(&f);
    in.setCodec("UTF-8");
    const QString text = in.readAll();
    // Empty first, so that every widget is styled afresh.
    target->setStyleSheet(QString());
    target->setStyleSheet(text);
}

void repolish(QWidget* widget)
{
    QStyle* style = widget->style();
    style->unpolish(widget);
    style->polish(widget);
    widget->update();
}

} // namespace

void Skin::setSkin(const QString& name)
{
    const QStringList bases = {
        Utils::getAppRootPath() + QStringLiteral("/resources/") + name,
        Utils::getCurrentPath() + QStringLiteral("/resources/") + name,
    };
    for (const Prefix& p : kPrefixes) {
        QStringList paths;
        for (const QString& base : bases) {
            paths << base + QLatin1String(p.subFolder);
        }
        QDir::setSearchPaths(QLatin1String(p.prefix), paths);
    }

    QFontDatabase::removeAllApplicationFonts();
    for (const QString& base : bases) {
        const QDir fonts(base + QStringLiteral("/fonts"));
        for (const QFileInfo& font : fonts.entryInfoList({QStringLiteral("*.ttf")}, QDir::Files)) {
            QFontDatabase::addApplicationFont(font.absoluteFilePath());
        }
    }
}

void Skin::setStyleSheet(QApplication* app, const QString& file)
{
    applyStyleSheet(app, file);
}

void Skin::setStyleSheet(QWidget* widget, const QString& file)
{
    applyStyleSheet(widget, file);
}

void Skin::setPropertyPlus(const char* name, const QVariant& value, QWidget* widget, bool recursive)
{
    if (!widget) {
        return;
    }
    // An empty name only re-polishes (used after an object name changed).
    if (name && *name) {
        widget->setProperty(name, value);
    }
    repolish(widget);
    if (recursive) {
        for (QWidget* child : widget->findChildren<QWidget*>()) {
            repolish(child);
        }
    }
}

} // namespace tovex
} // namespace kovo
