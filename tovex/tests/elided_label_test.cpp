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
        host.show();
        resize(width);
    }

    void resize(int width)
    {
        host.resize(width, 30);
        QCoreApplication::processEvents();
    }

    QWidget host;
    ElidedLabel* label = nullptr;
};

// The picture of a plain label showing `text`, of the label's size, frame,
// margin and alignment.
QImage plainPicture(const ElidedLabel* label, const QString& text)
{
    QLabel plain;
    plain.setTextFormat(Qt::PlainText);
    plain.setText(text);
    plain.setFrameShape(label->frameShape());
    plain.setMargin(label->margin());
    plain.setAlignment(label->alignment());
    plain.resize(label->size());
    return plain.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage picture(ElidedLabel* label)
{
    return label->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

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
        QCOMPARE(picture(row.label), plainPicture(row.label, kText));
        QVERIFY(!tovex_test::hoverShows(row.label, kText));
        QVERIFY(!QToolTip::isVisible());
        // Text that looks like markup is shown as it is.
        row.label->setText(QStringLiteral("<b>GEAR</b>"));
        QCOMPARE(picture(row.label), plainPicture(row.label, QStringLiteral("<b>GEAR</b>")));
    }

    void elidedInTheMiddleWhereNot()
    {
        Row row(400);
        const int full = row.label->fontMetrics().horizontalAdvance(kText);
        row.resize(full / 2);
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
        QCOMPARE(picture(row.label), plainPicture(row.label, shown));

        // Wide enough again: the whole text, no tooltip.
        row.resize(full);
        QVERIFY(!row.label->isElided());
        QVERIFY(!tovex_test::hoverShows(row.label, kText));
    }

    // The frame and the margin take their room from the text.
    void frameAndMargin()
    {
        Row row(400);
        const int full = row.label->fontMetrics().horizontalAdvance(kText);
        row.resize(full + 4);
        QVERIFY(!row.label->isElided());
        row.label->setFrameShape(QFrame::Box);
        row.label->setMargin(6);
        QVERIFY(row.label->isElided());
        const QString shown = row.label->shownText();
        QVERIFY(row.label->fontMetrics().horizontalAdvance(shown) <= row.label->contentsRect().width() - 12);
        QCOMPARE(picture(row.label), plainPicture(row.label, shown));

        // As narrow as a row can make it, it still shows the ellipsis.
        row.resize(1);
        QCOMPARE(row.label->shownText(), QString(QChar(0x2026)));
        QCOMPARE(picture(row.label), plainPicture(row.label, QString(QChar(0x2026))));
    }

    // Hovering a label that shows its whole text shows what its parent
    // would; an elided one shows its own text instead.
    void parentTooltipOnlyWhereTheTextFits()
    {
        Row row(400);
        row.host.setToolTip(QStringLiteral("row"));
        QVERIFY(tovex_test::hoverShows(row.label, QStringLiteral("row")));
        row.resize(40);
        QVERIFY(tovex_test::hoverShows(row.label, kText));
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
