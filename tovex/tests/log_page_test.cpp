// The log page in a long session, fed while another page is shown, in both
// skins and both languages: it holds the newest 1000 lines, shows the newest
// in view, and its level and time columns fit what they hold exactly as a
// table that measures every row fits them. A line costs the page the same
// measuring whether it holds 10 rows or 1000.
#include <QHeaderView>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTranslator>
#include <QtTest>

#include "log_form.h"
#include "log_manager.h"
#include "skin.h"
#include "widget_test_support.h"

using namespace kovo::tovex;

namespace {

constexpr int kLines = 1500;
// The first lines are wider than any logger line, in every font (CJK
// characters are wide in monospaced fonts too); the very first is the widest.
constexpr int kWideLines = 500;
// Lines that reach the page before its window is first shown.
constexpr int kLinesBeforeShow = 10;

QString logLine(int i)
{
    static const char* const kLevels[] = {"DEBUG", "INFO ", "WARN ", "ERROR"};
    if (i < kWideLines) {
        const int wide = i == 0 ? 5 : 3;
        return QString(wide, QChar(0x8B66)).leftJustified(5) + QLatin1Char(' ') +
               QString(wide * 4, QChar(0x65F6)).leftJustified(23) + QStringLiteral(" x.cpp:1 line %1").arg(i);
    }
    return QStringLiteral("%1 2024-03-05 09:07:%2.123 x.cpp:1 line %3")
        .arg(QLatin1String(kLevels[i % 4]))
        .arg(i % 60, 2, 10, QLatin1Char('0'))
        .arg(i);
}

void applySkin(const QString& skin)
{
    if (skin.isEmpty()) {
        qApp->setStyleSheet(QString());
    } else {
        Skin::setSkin(skin);
        Skin::setStyleSheet(qApp, QStringLiteral("qss:style.qss"));
    }
}

QList<int> widths(const QTableWidget* table) { return {table->columnWidth(0), table->columnWidth(1)}; }

// The widths that the toolkit's own fitting, over every row, gives the same
// rows in the same style.
QList<int> fittedWidths(const QTableWidget* table)
{
    QTableWidget reference(table->rowCount(), table->columnCount());
    reference.setObjectName(table->objectName());
    reference.setShowGrid(table->showGrid());
    reference.horizontalHeader()->setVisible(false);
    reference.verticalHeader()->setVisible(false);
    for (int column = 0; column < table->columnCount(); ++column) {
        reference.setHorizontalHeaderItem(column, table->horizontalHeaderItem(column)->clone());
        for (int row = 0; row < table->rowCount(); ++row) {
            reference.setItem(row, column, table->item(row, column)->clone());
        }
    }
    reference.ensurePolished();
    QHeaderView* header = reference.horizontalHeader();
    header->setResizeContentsPrecision(-1);
    header->resizeSections(QHeaderView::ResizeToContents);
    return widths(&reference);
}

class CountingDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        ++calls;
        return QStyledItemDelegate::sizeHint(option, index);
    }
    mutable int calls = 0;
};

// The main window's arrangement: the log page behind the home page.
struct Pages
{
    Pages()
    {
        stack.resize(1000, 600);
        stack.addWidget(new QWidget(&stack));
        page = new LogForm(&stack);
        stack.addWidget(page);
        table = page->findChild<QTableWidget*>(QStringLiteral("tbw_record"));
    }
    QStackedWidget stack;
    LogForm* page;
    QTableWidget* table;
};

} // namespace

class LogPageTest : public QObject
{
    Q_OBJECT

private slots:
    // The page gets the test's lines only: the program's own messages (the
    // toolkit's warnings among them) keep to the default output.
    void initTestCase()
    {
        LogManager::instance();
        qInstallMessageHandler(nullptr);
    }

    void cleanup() { qApp->setStyleSheet(QString()); }

    void longSessionWhileHidden_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<QString>("nextSkin");
        QTest::addColumn<QString>("language");
        for (const char* language : {"en", "zh_CN"}) {
            const auto row = [language](const char* name) {
                return QStringLiteral("%1/%2").arg(QLatin1String(name), QLatin1String(language)).toUtf8();
            };
            QTest::newRow(row("plain, then qdarkstyle").constData()) << "" << "qdarkstyle" << language;
            QTest::newRow(row("qdarkstyle, then blue_style").constData()) << "qdarkstyle" << "blue_style" << language;
            QTest::newRow(row("blue_style, then plain").constData()) << "blue_style" << "" << language;
        }
    }

    void longSessionWhileHidden()
    {
        QFETCH(QString, skin);
        QFETCH(QString, nextSkin);
        QFETCH(QString, language);
        QTranslator translator;
        if (language != QLatin1String("en")) {
            QVERIFY(translator.load(QStringLiteral(TOVEX_TEST_TRANSLATIONS "/tovex_%1.qm").arg(language)));
            QCoreApplication::installTranslator(&translator);
        }
        // As at start-up: the skin first, then the window, which gets lines
        // before it is first shown.
        applySkin(skin);
        Pages pages;
        LogForm* page = pages.page;
        QTableWidget* table = pages.table;

        int line = 0;
        for (; line < kLinesBeforeShow; ++line) {
            page->slotWriteLog(logLine(line), 1);
        }
        QCOMPARE(widths(table), fittedWidths(table));
        pages.stack.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pages.stack));
        QVERIFY(!page->isVisible());
        QCOMPARE(widths(table), fittedWidths(table));

        // Another skin while no line comes; back again, and a line that
        // comes before the page's own turn; the other skin for the rest.
        applySkin(nextSkin);
        QCoreApplication::processEvents();
        QCOMPARE(widths(table), fittedWidths(table));
        applySkin(skin);
        page->slotWriteLog(logLine(line++), 1);
        QCOMPARE(widths(table), fittedWidths(table));
        applySkin(nextSkin);
        QCoreApplication::processEvents();

        // The wide lines leave one by one; the columns narrow when the last goes.
        for (; line < kLines; ++line) {
            page->slotWriteLog(logLine(line), 1);
            if (line % 100 == 99) {
                QCOMPARE(widths(table), fittedWidths(table));
            }
        }
        QVERIFY(!page->isVisible());
        QCOMPARE(table->rowCount(), LogForm::kMaxRows);
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("x.cpp:1 line %1").arg(kLines - LogForm::kMaxRows));
        const QList<int> fitted = widths(table);
        for (int column = 0; column < 2; ++column) {
            const int text = QFontMetrics(table->font()).horizontalAdvance(table->item(0, column)->text());
            QVERIFY2(fitted.at(column) > text, qPrintable(QString::number(column)));
        }

        // Shown: the newest line last and in view, the columns as they were,
        // the message column taking the rest.
        pages.stack.setCurrentWidget(page);
        QVERIFY(tovex_test::settleLayouts() >= 0);
        QTableWidgetItem* newest = table->item(LogForm::kMaxRows - 1, 2);
        QCOMPARE(newest->text(), QStringLiteral("x.cpp:1 line %1").arg(kLines - 1));
        QScrollBar* bar = table->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(table->viewport()->rect().contains(table->visualItemRect(newest)));
        QCOMPARE(widths(table), fitted);
        QCOMPARE(fitted.at(0) + fitted.at(1) + table->columnWidth(2), table->viewport()->width());

        QCoreApplication::removeTranslator(&translator);
    }

    // Counted in measurements of a cell, not in time: a line at the row
    // limit costs what a line costs at 10 rows, plus the row it removes.
    void lineCostDoesNotGrowWithTheRows()
    {
        applySkin(QStringLiteral("qdarkstyle"));
        Pages pages;
        auto* counter = new CountingDelegate(pages.table);
        pages.table->setItemDelegate(counter);
        pages.stack.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pages.stack));
        int line = 0;
        const auto costOfALine = [&] {
            counter->calls = 0;
            pages.page->slotWriteLog(logLine(kWideLines + line++), 1);
            QCoreApplication::processEvents();
            return counter->calls;
        };
        for (int i = 0; i < 10; ++i) {
            costOfALine();
        }
        // The skin changes once: after it, lines cost what they did.
        applySkin(QStringLiteral("blue_style"));
        QCoreApplication::processEvents();
        const int few = costOfALine();
        QVERIFY(few > 0);
        while (pages.table->rowCount() < LogForm::kMaxRows) {
            costOfALine();
        }
        QVERIFY2(costOfALine() <= few + 2, "hidden");
        pages.stack.setCurrentWidget(pages.page);
        QVERIFY(tovex_test::settleLayouts() >= 0);
        QVERIFY2(costOfALine() <= few + 2, "shown");
    }
};

QTEST_MAIN(LogPageTest)
#include "log_page_test.moc"
