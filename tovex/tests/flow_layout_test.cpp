/*
 * Exercises a wrapping layout without showing a window: fixed-size frames go into a host widget,
 * setGeometry() is called directly, and the resulting positions and heights are compared with
 * exact numbers. A data table covers the wrapping rules, while the other tests cover heights for
 * shrinking widths, index bounds and the spacing properties. Each test builds its own host and
 * layout, so no state passes between them.
 */
#include <QFrame>
#include <QSignalSpy>
#include <QtTest>

#include "flow_layout.h"

using kovo::tovex::FlowLayout;

Q_DECLARE_METATYPE(QList<QSize>)
Q_DECLARE_METATYPE(QList<QPoint>)

namespace {

// Adds one frame per size and returns them in insertion order, so callers can match positions by
// index. The host owns the frames; the list only borrows them.
QList<QFrame*> addItems(QWidget* host, FlowLayout* layout, const QList<QSize>& sizes)
{
    QList<QFrame*> frames;
    for (const QSize& s : sizes) {
        auto* f = new QFrame(host);
        f->setFixedSize(s);
        layout->addWidget(f);
        frames << f;
    }
    return frames;
}

} // namespace

class FlowLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void wraps_data()
    {
        QTest::addColumn<int>("margin");
        QTest::addColumn<QList<QSize>>("sizes");
        QTest::addColumn<int>("hidden"); // index of a hidden item, or -1
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<QPoint>>("positions"); // of the shown items
        QTest::addColumn<int>("height");

        const QSize cell(100, 30);
        // With a spacing of 5, two cells end at 205 but a third would end at 310, past 250. It
        // opens a row at y = 30 + 5 = 35, for a height of 65.
        QTest::newRow("third wraps") << 0 << QList<QSize>{cell, cell, cell} << -1 << 250
                                     << QList<QPoint>{{0, 0}, {105, 0}, {0, 35}} << 65;
        // Exact fit: 3 * 100 + 2 * 5 = 310, so an item ending right at the width must not wrap.
        QTest::newRow("all in one row") << 0 << QList<QSize>{cell, cell, cell} << -1 << 310
                                        << QList<QPoint>{{0, 0}, {105, 0}, {210, 0}} << 30;
        QTest::newRow("hidden leaves no gap") << 0 << QList<QSize>{cell, cell, cell} << 1 << 250
                                              << QList<QPoint>{{0, 0}, {105, 0}} << 30;
        // An item wider than the layout must not wrap when it comes first, or an empty row would
        // precede it.
        QTest::newRow("too wide stays in first row") << 0 << QList<QSize>{{300, 30}, cell} << -1 << 250
                                                     << QList<QPoint>{{0, 0}, {0, 35}} << 65;
        QTest::newRow("row height is the tallest") << 0 << QList<QSize>{{100, 50}, cell, cell} << -1 << 250
                                                   << QList<QPoint>{{0, 0}, {105, 0}, {0, 55}} << 85;
        // Margins narrow the usable span to 10..240 and count in the height: 10 + 30 + 5 + 30 + 10
        // = 85.
        QTest::newRow("margins") << 10 << QList<QSize>{cell, cell, cell} << -1 << 250
                                 << QList<QPoint>{{10, 10}, {115, 10}, {10, 45}} << 85;
    }

    void wraps()
    {
        QFETCH(int, margin);
        QFETCH(QList<QSize>, sizes);
        QFETCH(int, hidden);
        QFETCH(int, width);
        QFETCH(QList<QPoint>, positions);
        QFETCH(int, height);

        QWidget host;
        auto* layout = new FlowLayout(&host, margin, 5, 5);
        QCOMPARE(host.layout(), static_cast<QLayout*>(layout));
        QList<QFrame*> frames = addItems(&host, layout, sizes);
        if (hidden >= 0) {
            // Leaves the local list only; the layout still holds the item and has to skip it.
            frames.takeAt(hidden)->hide();
        }
        layout->setGeometry(QRect(0, 0, width, 500));

        QList<QPoint> actual;
        for (QFrame* f : frames) {
            actual << f->pos();
        }
        QCOMPARE(actual, positions);
        QCOMPARE(layout->heightForWidth(width), height);
    }

    void heightFollowsWidth()
    {
        QWidget host;
        auto* layout = new FlowLayout(&host, 0, 5, 5);
        addItems(&host, layout, {{100, 30}, {100, 30}, {100, 30}, {100, 30}});
        QVERIFY(layout->hasHeightForWidth());
        int previous = 0;
        // The rows hold 4, 3, 2, 1 and 1 items at most, giving heights 30, 65, 65, 135 and 135.
        // Equal neighbours are why the check below is not strict.
        for (int width : {500, 400, 300, 200, 100}) {
            const int h = layout->heightForWidth(width);
            QVERIFY2(h >= previous, qPrintable(QStringLiteral("width %1").arg(width)));
            previous = h;
        }
        QCOMPARE(layout->heightForWidth(100), 4 * 30 + 3 * 5);
        // Minimum: the largest item plus the margins.
        QCOMPARE(layout->minimumSize(), QSize(100, 30));
        QCOMPARE(layout->sizeHint(), layout->minimumSize());
        QCOMPARE(layout->expandingDirections(), Qt::Orientations());
    }

    void itemAccessOutOfRange()
    {
        QWidget host;
        auto* layout = new FlowLayout(&host, 0, 5, 5);
        addItems(&host, layout, {{10, 10}, {10, 10}});
        QVERIFY(!layout->itemAt(-1));
        QVERIFY(!layout->itemAt(2));
        QVERIFY(!layout->takeAt(2));
        QVERIFY(!layout->takeAt(-1));
        QCOMPARE(layout->count(), 2);
        // A taken item belongs to the caller. Deleting it leaves the frame alone, since the host
        // owns that.
        QLayoutItem* taken = layout->takeAt(0);
        QVERIFY(taken);
        QCOMPARE(layout->count(), 1);
        delete taken;
    }

    void spacingSetters()
    {
        QWidget host;
        auto* layout = new FlowLayout(&host, 0, 5, 5);
        QSignalSpy h(layout, &FlowLayout::sig_h_space_changed);
        QSignalSpy v(layout, &FlowLayout::sig_v_space_changed);
        layout->set_h_space(5);
        // Setting the value already in force still emits, hence two signals.
        layout->set_h_space(5);
        QCOMPARE(h.count(), 2);
        QVERIFY(layout->setProperty("v_space", 12));
        QCOMPARE(v.count(), 1);
        QCOMPARE(layout->property("v_space").toInt(), 12);

        // The new spacing takes effect at the next layout.
        QList<QFrame*> frames = addItems(&host, layout, {{100, 30}, {100, 30}});
        layout->set_h_space(20);
        layout->setGeometry(QRect(0, 0, 400, 100));
        QCOMPARE(frames[1]->pos(), QPoint(120, 0));
        // 100 + 20 + 100 = 220 no longer fits in 150, so the second frame drops to y = 30 + 12 =
        // 42.
        layout->setGeometry(QRect(0, 0, 150, 100));
        QCOMPARE(frames[1]->pos(), QPoint(0, 42));
    }
};

QTEST_MAIN(FlowLayoutTest)
#include "flow_layout_test.moc"
