// The elided label: the whole text where it fits; otherwise the text elided
// in the middle, drawn so, and whole on hover.
#include <QApplication>
#include <QHBoxLayout>
#include <QToolTip>
#include <QtTest>

#include "elided_label.h"
#include "widget_test_support.h"

namespace {

const QString kText = QStringLiteral("GEAR_LEADER_DRIVE_V2");

// A label in a row of `width` pixels, shown.
struct Row
{
    explicit Row(int width)
    {
        auto* layout = new QHBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        label = new ElidedLabel(&host);
        label->setAlignment(Qt::AlignCenter);
        label->setText(kText);
        layout->addWidget(label);
        host.resize(width, 30);
        host.show();
        QCoreApplication::processEvents();
    }

    QWidget host;
    ElidedLabel* label = nullptr;
};

} // namespace

class ElidedLabelTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QToolTip::hideText(); }

    void wholeTextWhereItFits()
    {
        Row row(400);
        QVERIFY(!row.label->isElided());
        QCOMPARE(row.label->shownText(), kText);
        QVERIFY(!tovex_test::hoverShows(row.label, kText));
        QVERIFY(!QToolTip::isVisible());
    }

    void elidedInTheMiddleWhereNot()
    {
        const int full = QFontMetrics(QApplication::font()).horizontalAdvance(kText);
        Row row(full / 2);
        // The row may make it narrower than its text.
        QCOMPARE(row.label->width(), full / 2);
        QVERIFY(row.label->isElided());
        const QString shown = row.label->shownText();
        QVERIFY(row.label->fontMetrics().horizontalAdvance(shown) <= row.label->width());
        QVERIFY2(shown.startsWith(QStringLiteral("GE")) && shown.endsWith(QStringLiteral("V2")) &&
                     shown.contains(QChar(0x2026)),
                 qPrintable(shown));
        QCOMPARE(row.label->text(), kText);
        QVERIFY(tovex_test::hoverShows(row.label, kText));

        // It draws what it shows, as a label of that text would.
        QLabel plain(shown);
        plain.setAlignment(Qt::AlignCenter);
        plain.resize(row.label->size());
        QCOMPARE(row.label->grab().toImage().convertToFormat(QImage::Format_ARGB32),
                 plain.grab().toImage().convertToFormat(QImage::Format_ARGB32));

        // Wide enough again: the whole text, no tooltip.
        row.host.resize(full + 20, 30);
        QCoreApplication::processEvents();
        QVERIFY(!row.label->isElided());
        QVERIFY(!tovex_test::hoverShows(row.label, kText));
    }

    void ownTooltipWins()
    {
        Row row(40);
        row.label->setToolTip(QStringLiteral("own"));
        QVERIFY(row.label->isElided());
        QVERIFY(tovex_test::hoverShows(row.label, QStringLiteral("own")));
    }
};

QTEST_MAIN(ElidedLabelTest)
#include "elided_label_test.moc"
