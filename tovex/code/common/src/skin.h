#pragma once

#include <QString>
#include <QVariant>

class QApplication;
class QWidget;

namespace kovo {
namespace tovex {

// Skins: one folder per skin under "resources", looked up first below the
// application root and then below the working directory. Style sheets select
// on dynamic properties ("test_status", "qproperty", ...) that pages set
// through setPropertyPlus.
class Skin
{
public:
    // Points the file prefixes "qss", "img", "icon" and "svg" at the skin's
    // folders and replaces the application fonts by the skin's "*.ttf" files.
    static void setSkin(const QString& name);

    // Loads a style sheet file (plain or prefixed path, e.g. "qss:style.qss").
    // A file that cannot be opened leaves the current style sheet in force.
    // For the application the sheet also gives the colour of links in rich
    // text, as the text colour of a label named "skin_link"; it applies to
    // texts set afterwards.
    static void setStyleSheet(QApplication* app, const QString& file);
    static void setStyleSheet(QWidget* widget, const QString& file);

    // Sets the dynamic property `name` (when not empty) on `widget` and
    // re-polishes it, and with `recursive` all of its descendants too, so that
    // rules selecting on the property take effect at once.
    static void setPropertyPlus(const char* name, const QVariant& value, QWidget* widget, bool recursive = false);
};

} // namespace tovex
} // namespace kovo
