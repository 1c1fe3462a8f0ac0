// The log page after a long session, fed while another page is shown, in
// both skins and both languages: it holds the newest 1000 lines, shows the
// newest in view, and its level and time columns fit what they hold exactly
// as a table that measures every row fits them.
#include <QHeaderView>
#include <QScrollBar>
#include <QStackedWidget>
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

QString logLine(int i)
{
    static const char* const kLevels[] = {"DEBUG", "INFO ", "WARN ", "ERROR"};
    return QStringLiteral("%1 2024-03-05 09:07:%2.123 x.cpp:1 line %3")
        .arg(QLatin1String(kLevels[i % 4]))
        .arg(i % 60, 2, 10, QLatin1Char('0'))
        .arg(i);
}

// Wider than any logger line in every font, monospaced ones too: the early
// lines hold the widest cells, and the columns must narrow once they go.
QString wideLine(int i)
{
    return QString(5, QChar(0x8B66)) + QLatin1Char(' ') + QString(23, QChar(0x65F6)) +
           QStringLiteral(" x.cpp:1 wide %1").arg(i);
}

// The column widths that the toolkit's own fitting gives the same rows.
QList<int> fittedWidths(QTableWidget* table)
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
    return {header->sectionSize(0), header->sectionSize(1)};
}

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
        QTest::addColumn<QString>("language");
        for (const char* language : {"en", "zh_CN"}) {
            QTest::newRow(qPrintable(QStringLiteral("plain/%1").arg(QLatin1String(language))))
                << QString() << language;
            for (const char* skin : {"qdarkstyle", "blue_style"}) {
                QTest::newRow(qPrintable(QStringLiteral("%1/%2").arg(QLatin1String(skin), QLatin1String(language))))
                    << skin << language;
            }
        }
    }

    void longSessionWhileHidden()
    {
        QFETCH(QString, skin);
        QFETCH(QString, language);
        QTranslator translator;
        if (language != QLatin1String("en")) {
            QVERIFY(translator.load(QStringLiteral(TOVEX_TEST_TRANSLATIONS "/tovex_%1.qm").arg(language)));
            QCoreApplication::installTranslator(&translator);
        }

        QStackedWidget stack;
        stack.resize(1000, 600);
        auto* home = new QWidget(&stack);
        auto* page = new LogForm(&stack);
        stack.addWidget(home);
        stack.addWidget(page);
        stack.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stack));
        auto* table = page->findChild<QTableWidget*>(QStringLiteral("tbw_record"));
        QVERIFY(table);

        for (int i = 0; i < kLines; ++i) {
            page->slotWriteLog(i < kLines / 3 ? wideLine(i) : logLine(i), 1);
            if (i == LogForm::kMaxRows - 1) {
                // The skin arrives with 1000 lines held: the rows measured
                // before it leave after it.
                QCOMPARE(QList<int>({table->columnWidth(0), table->columnWidth(1)}), fittedWidths(table));
                if (!skin.isEmpty()) {
                    Skin::setSkin(skin);
                    Skin::setStyleSheet(qApp, QStringLiteral("qss:style.qss"));
                    QVERIFY(!qApp->styleSheet().isEmpty());
                    QCoreApplication::processEvents();
                    QCOMPARE(QList<int>({table->columnWidth(0), table->columnWidth(1)}), fittedWidths(table));
                }
            }
        }
        QVERIFY(!page->isVisible());
        QCOMPARE(table->rowCount(), LogForm::kMaxRows);
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("x.cpp:1 line %1").arg(kLines - LogForm::kMaxRows));
        const QList<int> widths = {table->columnWidth(0), table->columnWidth(1)};
        QCOMPARE(widths, fittedWidths(table));
        for (int column = 0; column < 2; ++column) {
            QVERIFY(widths.at(column) >= QFontMetrics(table->font()).horizontalAdvance(table->item(0, column)->text()));
        }

        // Shown: the newest line last and in view, the columns as they were.
        stack.setCurrentWidget(page);
        QVERIFY(tovex_test::settleLayouts() >= 0);
        QTableWidgetItem* newest = table->item(LogForm::kMaxRows - 1, 2);
        QCOMPARE(newest->text(), QStringLiteral("x.cpp:1 line %1").arg(kLines - 1));
        QScrollBar* bar = table->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(table->viewport()->rect().contains(table->visualItemRect(newest)));
        QCOMPARE(QList<int>({table->columnWidth(0), table->columnWidth(1)}), widths);

        QCoreApplication::removeTranslator(&translator);
    }
};

QTEST_MAIN(LogPageTest)
#include "log_page_test.moc"
