/*
 * Checks the Utils helpers that break and shorten text for a label, centre windows, work out paths
 * and open a folder in the file manager. Where a test has a slot of the same name ending in _data,
 * Qt Test runs it once for each row filled in there. initTestCase must load the font before the
 * text tests, because the label, the generated text and the checks all measure with font_. Tests
 * that change the environment or the working directory keep the earlier value and put it back for
 * those that follow.
 */
#include <QCursor>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QtTest>

#include <memory>

#include "test_support.h"
#include "utils.h"

using kovo::tovex::Utils;
using tovex_test::TempWorkspace;

class UtilsTest : public QObject
{
    Q_OBJECT

private:
    // A label whose usable width (contents width - 10) is `limit` pixels.
    std::unique_ptr<QLabel> labelWithLimit(int limit)
    {
        // The label must use font_ too, since the tests measure the result with that font. With
        // zero margins the contents width is the fixed width: a limit of 200 needs a label 210
        // pixels wide.
        auto label = std::make_unique<QLabel>();
        label->setFont(font_);
        label->setContentsMargins(0, 0, 0, 0);
        label->setFixedWidth(limit + 10);
        return label;
    }

    // Digits all have the same advance in the test font: a text needing
    // exactly `lines` lines of the greedy break.
    QString textNeedingLines(int lines, int limit) const
    {
        // perLine becomes the smallest number of digits whose width reaches the limit. If a digit
        // were 8 pixels wide, a limit of 200 would give 25, and three lines would need 2 * 25 + 12
        // = 62 digits. The last line is left half full, so it is neither empty nor at the limit;
        // qMax keeps one digit in it when perLine is 1.
        const QFontMetrics fm(font_);
        int perLine = 1;
        while (fm.horizontalAdvance(QString(perLine, QLatin1Char('0'))) < limit) {
            ++perLine;
        }
        const int length = (lines - 1) * perLine + qMax(1, perLine / 2);
        QString text;
        for (int i = 0; i < length; ++i) {
            // The digits cycle instead of repeating one, so a piece taken from the wrong place
            // does not match the start or end of the text unless it is off by a multiple of ten.
            text += QChar('0' + i % 10);
        }
        return text;
    }

    QFont font_;

private slots:
    void initTestCase()
    {
        // The font comes from a file, so the measurements do not depend on the fonts installed on
        // the machine. addApplicationFont returns -1 on failure. The size is set in pixels to keep
        // it independent of the screen's resolution.
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(TOVEX_TEST_FONT));
        QVERIFY(id >= 0);
        font_ = QFont(QFontDatabase::applicationFontFamilies(id).value(0));
        font_.setPixelSize(14);
    }

    void elidedText_data()
    {
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<int>("linesNeeded"); // 0: a text that fits one line
        QTest::addColumn<int>("expectedLines");
        QTest::addColumn<bool>("elided");

        // In each row the expected count is the smaller of the lines allowed and the lines needed,
        // with a fitting text needing one. Text is elided where more lines are needed than
        // allowed, except for zero lines, which give an empty result.
        QTest::newRow("zero lines") << 0 << 3 << 0 << false;
        QTest::newRow("one line, text fits") << 1 << 0 << 1 << false;
        QTest::newRow("one line, text too long") << 1 << 3 << 1 << true;
        QTest::newRow("ten lines, three needed") << 10 << 3 << 3 << false;
        QTest::newRow("three lines, three needed") << 3 << 3 << 3 << false;
        QTest::newRow("two lines, five needed") << 2 << 5 << 2 << true;
        QTest::newRow("four lines, seven needed") << 4 << 7 << 4 << true;
    }

    void elidedText()
    {
        QFETCH(int, maxLines);
        QFETCH(int, linesNeeded);
        QFETCH(int, expectedLines);
        QFETCH(bool, elided);

        const int limit = 200;
        auto label = labelWithLimit(limit);
        const QFontMetrics fm(font_);
        const QString text = linesNeeded == 0 ? QStringLiteral("short text") : textNeedingLines(linesNeeded, limit);

        const QString result = Utils::getElidedText(label.get(), maxLines, text);
        // Checked before the split, because splitting an empty string still gives one empty line
        // and the count could not be 0.
        if (expectedLines == 0) {
            QCOMPARE(result, QString());
            return;
        }
        const QStringList lines = result.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), expectedLines);

        // A single line is shortened in the middle with the one character U+2026, so both its
        // first and last characters survive. Several lines use three plain dots at the start of
        // the last line instead.
        if (maxLines == 1) {
            if (!elided) {
                QCOMPARE(result, text);
            } else {
                QVERIFY(result.contains(QChar(0x2026)));
                QVERIFY(fm.horizontalAdvance(result) <= limit);
                QCOMPARE(result.front(), text.front());
                QCOMPARE(result.back(), text.back());
            }
            return;
        }

        // Each full line ends with the character that reached the limit.
        for (int i = 0; i < lines.size() - 1; ++i) {
            // Together these two checks pin the break: the line reaches the limit, and without its
            // last character it would not.
            QVERIFY2(fm.horizontalAdvance(lines[i]) >= limit, qPrintable(lines[i]));
            QVERIFY2(fm.horizontalAdvance(lines[i].chopped(1)) < limit, qPrintable(lines[i]));
        }
        if (!elided) {
            QVERIFY(!result.contains(QStringLiteral("...")));
            // Joining the lines must give back the text exactly, so no character was lost or
            // doubled at a break.
            QCOMPARE(lines.join(QString()), text);
            return;
        }
        // The first lines are the start of the text, the last line its end.
        const QString head = lines.mid(0, lines.size() - 1).join(QString());
        QVERIFY(text.startsWith(head));
        const QString last = lines.last();
        QVERIFY(last.startsWith(QStringLiteral("...")));
        // More than the three dots must remain, otherwise the endsWith check below would pass on
        // an empty string.
        QVERIFY(last.size() > 3);
        QVERIFY(text.endsWith(last.mid(3)));
        // The last line has to stay strictly below the limit, while a shortened single line may be
        // exactly as wide.
        QVERIFY(fm.horizontalAdvance(last) < limit);
    }

    void elidedTextInNarrowWidget()
    {
        // "..." alone already reaches the limit: the result still ends.
        auto label = labelWithLimit(2);
        // With a limit of 2 pixels one letter already fills the first line, and no character of
        // the tail fits behind the dots. The loop that shortens the tail must stop there, leaving
        // "a" and "...".
        const QString result = Utils::getElidedText(label.get(), 2, QStringLiteral("abcdefgh"));
        const QStringList lines = result.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.first(), QStringLiteral("a"));
        QCOMPARE(lines.last(), QStringLiteral("..."));
    }

    void moveToCenterOverParent_data()
    {
        QTest::addColumn<QSize>("parentSize");
        QTest::addColumn<QSize>("widgetSize");
        QTest::addColumn<bool>("viaParentWidget");
        QTest::addColumn<QPoint>("offset");

        // The offset is half the size difference: (1000 - 400) / 2 = 300 and (800 - 300) / 2 =
        // 250. Integer division cuts toward zero, so 601 / 2 is also 300, and for a widget larger
        // than its parent -101 / 2 is -50, not -51.
        QTest::newRow("dialog over larger parent") << QSize(1000, 800) << QSize(400, 300) << false << QPoint(300, 250);
        QTest::newRow("odd difference rounds down") << QSize(1001, 801) << QSize(400, 300) << false << QPoint(300, 250);
        QTest::newRow("larger than parent rounds toward zero") << QSize(300, 200) << QSize(401, 301) << false
                                                                << QPoint(-50, -50);
        QTest::newRow("parent taken from the widget") << QSize(1000, 800) << QSize(400, 300) << true << QPoint(300, 250);
    }

    void moveToCenterOverParent()
    {
        QFETCH(QSize, parentSize);
        QFETCH(QSize, widgetSize);
        QFETCH(bool, viaParentWidget);
        QFETCH(QPoint, offset);

        QWidget parent;
        parent.setGeometry(QRect(QPoint(120, 70), parentSize));
        // Qt::Window keeps the dialog a top-level window even when it has a parent, so pos() is in
        // screen coordinates in both cases.
        QWidget* dialog = new QWidget(viaParentWidget ? &parent : nullptr, Qt::Window);
        // A parent widget deletes its children, so the unique_ptr takes the dialog only where no
        // parent owns it.
        std::unique_ptr<QWidget> ownedDialog(viaParentWidget ? nullptr : dialog);
        dialog->resize(widgetSize);

        Utils::moveToCenter(dialog, viaParentWidget ? nullptr : &parent);
        // The parent stands at (120, 70) and not at the origin, so a result that leaves out the
        // parent's position fails. The second check repeats the first without relying on
        // mapToGlobal.
        QCOMPARE(dialog->pos(), parent.mapToGlobal(offset));
        QCOMPARE(dialog->pos(), QPoint(120, 70) + offset);
    }

    void moveToCenterOnScreen()
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        const QRect geometry = screen->geometry();
        const QRect available = screen->availableGeometry();

        QWidget dialog;
        dialog.resize(400, 300);
        dialog.move(7, 9);

        QCursor::setPos(-100000, -100000);
        Utils::moveToCenter(&dialog, nullptr);
        QCOMPARE(dialog.pos(), QPoint(7, 9)); // no screen under the cursor: not moved

        QCursor::setPos(geometry.center());
        // Some platforms ignore setPos, and then the position below could not be predicted. The
        // check without a screen has already run by this point.
        if (QCursor::pos() != geometry.center()) {
            QSKIP("this platform cannot place the cursor");
        }
        Utils::moveToCenter(&dialog, nullptr);
        // The origin comes from the full screen and the size from the area left free by panels. On
        // a 1920 x 1080 screen at (0, 0) with 1040 usable rows this gives x = (1920 - 400) / 2 =
        // 760 and y = (1040 - 300) / 2 = 370.
        QCOMPARE(dialog.pos(), QPoint(geometry.x() + (available.width() - 400) / 2,
                                      geometry.y() + (available.height() - 300) / 2));
    }

    void appRootIsParentOfExecutableFolder()
    {
        const QString root = Utils::getAppRootPath();
        QVERIFY(!root.endsWith(QLatin1Char('/')));
        // An executable in /opt/x/bin gives /opt/x. Comparing QDir objects overlooks a trailing
        // slash, so that is checked on the string above.
        QCOMPARE(QDir(root), QFileInfo(QCoreApplication::applicationDirPath()).dir());
    }

    void workspacePath_data()
    {
        QTest::addColumn<QByteArray>("env");
        QTest::addColumn<QString>("expected");
        // The trailing slash is dropped. The other two rows differ only in that QByteArray("") is
        // empty but not null, while QByteArray() is null and stands for an unset variable; both
        // fall back to the home directory.
        QTest::newRow("from TOVEX_WS") << QByteArray("/tmp/some/ws/") << QStringLiteral("/tmp/some/ws");
        QTest::newRow("empty TOVEX_WS") << QByteArray("") << QDir::homePath() + QStringLiteral("/tovex_ws");
        QTest::newRow("unset") << QByteArray() << QDir::homePath() + QStringLiteral("/tovex_ws");
    }

    void workspacePath()
    {
        QFETCH(QByteArray, env);
        QFETCH(QString, expected);
        const QByteArray saved = qgetenv("TOVEX_WS");
        if (env.isNull()) {
            qunsetenv("TOVEX_WS");
        } else {
            qputenv("TOVEX_WS", env);
        }
        const QString path = Utils::getWorkspacePath();
        // Restored before the comparison, since a failing QCOMPARE returns from the function at
        // once. The null test keeps an unset variable apart from an empty one.
        if (saved.isNull()) {
            qunsetenv("TOVEX_WS");
        } else {
            qputenv("TOVEX_WS", saved);
        }
        QCOMPARE(path, expected);
    }

    void setWorkingDirectoryCreatesMissingParents()
    {
        QTemporaryDir tmp;
        const QString previous = QDir::currentPath();
        const QString target = tmp.path() + QStringLiteral("/a/b/tovex_ws");
        Utils::setWorkingDirectory(target);
        const QString now = Utils::getCurrentPath();
        // The process leaves the temporary directory before any check can return and before tmp
        // removes it.
        QDir::setCurrent(previous);
        QVERIFY(QFileInfo(target).isDir());
        // Canonical paths are compared because the temporary directory may be reached through a
        // symbolic link, which the current path shows resolved.
        QCOMPARE(QFileInfo(now).canonicalFilePath(), QFileInfo(target).canonicalFilePath());
    }

    void showInExplorer_data()
    {
        QTest::addColumn<bool>("isFile");
        QTest::newRow("file opens its folder") << true;
        QTest::newRow("folder opens itself") << false;
    }

    void showInExplorer()
    {
        QFETCH(bool, isFile);
        QTemporaryDir tmp;
        // A stand-in file manager that records its arguments.
        const QString bin = tmp.path() + QStringLiteral("/bin");
        const QString record = tmp.path() + QStringLiteral("/args.txt");
        // The script writes one argument per line to a side file and then renames it. The record
        // therefore appears only when complete, and waiting for it to exist is enough.
        QVERIFY(tovex_test::writeAll(bin + QStringLiteral("/xdg-open"),
                                     "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"" + record.toUtf8()
                                         + "\"\n"));
        QFile::setPermissions(bin + QStringLiteral("/xdg-open"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const QByteArray savedPath = qgetenv("PATH");
        // The script's folder goes first in PATH, so it is found ahead of an installed xdg-open.
        qputenv("PATH", bin.toUtf8() + ':' + savedPath);

        // The space in the name checks that the path is passed as one argument; split in two, it
        // would be recorded on two lines.
        const QString folder = tmp.path() + QStringLiteral("/reports dir");
        QVERIFY(QDir().mkpath(folder));
        const QString report = folder + QStringLiteral("/re_1.txt");
        QVERIFY(tovex_test::writeAll(report, "TOVEX-REPORT\n"));

        Utils::showInExplorer(isFile ? report : folder);
        qputenv("PATH", savedPath);

        // The file manager runs as a separate process, so its record is polled for up to ten
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
        QCOMPARE(QString::fromUtf8(tovex_test::readAll(record)), folder + QLatin1Char('\n'));
    }
};

QTEST_MAIN(UtilsTest)
#include "utils_test.moc"
