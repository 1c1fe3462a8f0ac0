#include "skin.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QPalette>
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

// Loads `file` onto an application or a widget; false, and the target's
// style sheet left as it is, when the file cannot be opened.
template <typename Target>
bool applyStyleSheet(Target* target, const QString& file)
{
    QFile f(file);
    if (!target || !f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return false;
    }
    QTextStream in(&f);
    in.setCodec("UTF-8");
    const QString text = in.readAll();
    // Empty first, so that every widget is styled afresh.
    target->setStyleSheet(QString());
    target->setStyleSheet(text);
    return true;
}

// Qt draws the links of rich text in the application palette's link colour,
// fixed when the text is set, and no style sheet property reaches it: the
// sheet names it as the text colour of a label called "skin_link" (a sheet
// without that rule gives links the text colour of its labels).
void applyLinkColour()
{
    QLabel probe;
    probe.setObjectName(QStringLiteral("skin_link"));
    probe.ensurePolished();
    const QColor colour = probe.palette().color(QPalette::WindowText);
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Link, colour);
    palette.setColor(QPalette::LinkVisited, colour);
    QApplication::setPalette(palette);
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
    if (applyStyleSheet(app, file)) {
        applyLinkColour();
    }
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
