#pragma once

#include <QString>

class QWidget;

namespace kovo {
namespace tovex {

// Small helpers shared by pages and services. No state.
class Utils
{
public:
    // Fits `text` into the width of `widget` on at most `maxLines` lines joined
    // by "\r\n". When lines had to be dropped, the start and the end of the
    // text stay visible and the gap is marked by "...". `maxLines` 0 gives "".
    static QString getElidedText(QWidget* widget, int maxLines, QString text);

    // The folder above the executable's folder, cleaned (no trailing "/").
    // Skins, translations and description files are found from here.
    static QString getAppRootPath();

    // The process's working directory; everything the program writes lies
    // below it.
    static QString getCurrentPath();

    // The working directory the program runs in: $TOVEX_WS, or ~/tovex_ws
    // when that variable is unset or empty.
    static QString getWorkspacePath();

    // Centres `widget` over `parent` (or its parent widget); without any,
    // over the available area of the screen under the mouse cursor.
    static void moveToCenter(QWidget* widget, QWidget* parent = nullptr);

    // Opens the desktop's file manager on `path` (a folder) or on the folder
    // holding it (a file). Detached; a failure to start is not reported.
    static void showInExplorer(const QString& path);

    // `text` made fit to be part of a file name: every character but ASCII
    // letters, digits, "-", "_" and "." becomes "_", so that text from a
    // controller can neither leave the report folder nor break the name.
    static QString safeFileNamePart(const QString& text);

    // Creates `path` with all missing parents and makes it the current
    // directory. Failures are not reported.
    static void setWorkingDirectory(const QString& path);
};

} // namespace tovex
} // namespace kovo
