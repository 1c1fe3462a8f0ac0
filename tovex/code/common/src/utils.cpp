/*
 * Fits text to a widget's width, works out the folders the program uses, places windows, opens a
 * file manager and prepares text for file names. The functions keep nothing between calls. What
 * they share is the process's working directory: setWorkingDirectory changes it and getCurrentPath
 * reads it, so a path fetched before the change still names the old folder.
 */
#include "utils.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStringList>
#include <QWidget>

namespace kovo {
namespace tovex {

namespace {

constexpr int kElideMargin = 10;
const QString kEllipsis = QStringLiteral("...");

} // namespace

QString Utils::getElidedText(QWidget* widget, int maxLines, QString text)
{
    if (maxLines <= 0 || !widget) {
        return QString();
    }
    const QFontMetrics fm(widget->font());
    const int limit = widget->contentsRect().width() - kElideMargin;
    if (maxLines == 1) {
        return fm.elidedText(text, Qt::ElideMiddle, limit);
    }

    // Greedy break, character by character: a line ends with the character
    // that makes it reach the limit. Surrogate pairs stay together.
    QStringList lines;
    QString line;
    for (int i = 0; i < text.size(); ++i) {
        line += text.at(i);
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            line += text.at(++i);
        }
        // The test follows the append, so a line holds at least one character even when the limit
        // is zero or negative. With characters 30 wide and a limit of 100, the fourth one closes
        // the line at 120.
        if (fm.horizontalAdvance(line) >= limit) {
            lines << line;
            line.clear();
        }
    }
    if (!line.isEmpty()) {
        lines << line;
    }

    bool removed = false;
    // Dropping the second-last line each time keeps the first lines and the last one: five lines
    // with maxLines 2 lose the fourth, the third and the second. maxLines is at least 2 here, so
    // the index stays valid.
    while (lines.size() > maxLines) {
        lines.removeAt(lines.size() - 2);
        removed = true;
    }
    if (removed) {
        QString& last = lines.last();
        last.prepend(kEllipsis);
        // The marker itself takes room, so characters go from just behind it until the line fits.
        // This keeps the end of the text, and the size test stops at the bare marker.
        while (fm.horizontalAdvance(last) >= limit && last.size() > kEllipsis.size()) {
            const int n = (last.at(kEllipsis.size()).isHighSurrogate() && last.size() > kEllipsis.size() + 1) ? 2 : 1;
            last.remove(kEllipsis.size(), n);
        }
    }
    return lines.join(QStringLiteral("\r\n"));
}

QString Utils::getAppRootPath()
{
    // An executable in "/opt/app/bin" gives "/opt/app".
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../"));
}

QString Utils::getCurrentPath()
{
    return QDir::currentPath();
}

QString Utils::getWorkspacePath()
{
    const QString ws = qEnvironmentVariable("TOVEX_WS");
    if (!ws.isEmpty()) {
        return QDir::cleanPath(ws);
    }
    return QDir::cleanPath(QDir::homePath() + QStringLiteral("/tovex_ws"));
}

void Utils::moveToCenter(QWidget* widget, QWidget* parent)
{
    if (!widget) {
        return;
    }
    if (!parent) {
        parent = widget->parentWidget();
    }
    if (parent) {
        const QPoint local((parent->width() - widget->width()) / 2,
                           (parent->height() - widget->height()) / 2);
        widget->move(parent->mapToGlobal(local));
        return;
    }
    const QPoint cursor = QCursor::pos();
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect geometry = screen->geometry();
        if (!geometry.contains(cursor)) {
            continue;
        }
        const QSize available = screen->availableSize();
        widget->move(geometry.x() + (available.width() - widget->width()) / 2,
                     geometry.y() + (available.height() - widget->height()) / 2);
    }
}

void Utils::showInExplorer(const QString& path)
{
    // The desktop's file managers take no "select this file" argument in
    // common, so a file opens the folder that holds it.
    const QFileInfo info(path);
    // A path that does not exist is no folder either, so its parent is opened.
    const QString folder = info.isDir() ? path : info.absolutePath();
    QProcess::startDetached(QStringLiteral("xdg-open"), {QDir::toNativeSeparators(folder)});
}

QString Utils::safeFileNamePart(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        const ushort u = c.unicode();
        const bool safe = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' ||
                          u == '_' || u == '.';
        // One UTF-16 unit is replaced by one "_", so the length stays the same and a surrogate
        // pair becomes "__".
        if (!safe) {
            c = QLatin1Char('_');
        }
    }
    return out;
}

void Utils::setWorkingDirectory(const QString& path)
{
    // The folder has to exist before it can become the current one.
    QDir().mkpath(path);
    QDir::setCurrent(path);
}

} // namespace tovex
} // namespace kovo
