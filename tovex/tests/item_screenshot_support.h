#pragma once

// What the item screenshot tests share: an item shown in each skin at a
// given width, its picture (and its badge's) saved into the build tree
// (TOVEX_SCREENSHOT_DIR/items) for a person to look at, each checked not to
// be blank.

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QImage>
#include <QLayout>
#include <QSet>
#include <QString>
#include <QtTest>

#include <algorithm>

#include "skin.h"
#include "test_item_interface.h"
#include "widget_test_support.h"

namespace tovex_test {

// Gives the item the height its rows take at that width (wrapped texts
// included), once the layout work that a change of skin posted has run.
inline bool fitItem(QWidget& item, int width)
{
    for (int pass = 0; pass < 3; ++pass) {
        if (settleLayouts() < 0) {
            return false;
        }
        item.layout()->activate();
        const int height = item.hasHeightForWidth() ? item.heightForWidth(width) : item.sizeHint().height();
        item.resize(width, std::max(height, item.minimumSizeHint().height()));
    }
    return settleLayouts() >= 0;
}

// Saves the picture as <name>.png and checks that it is not blank (three
// colours at least).
inline void saveShot(const QString& name, const QImage& image)
{
    const QString dir = QStringLiteral(TOVEX_SCREENSHOT_DIR "/items");
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(image.save(QStringLiteral("%1/%2.png").arg(dir, name)));
    QSet<QRgb> colours;
    for (int y = 0; y < image.height() && colours.size() < 3; ++y) {
        for (int x = 0; x < image.width() && colours.size() < 3; ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    QVERIFY2(colours.size() > 2, qPrintable(name + QStringLiteral(" is blank")));
}

// Shows the item in both skins and saves its picture as <name>_<skin>; with
// `badge`, its badge alone too, as <name>_badge_<skin>.
inline void shootItem(const QString& name, kovo::tovex::TestItemInterface& item, int width, bool badge)
{
    item.show();
    QVERIFY(QTest::qWaitForWindowExposed(&item));
    for (const QString& skin : {QStringLiteral("qdarkstyle"), QStringLiteral("blue_style")}) {
        kovo::tovex::Skin::setSkin(skin);
        kovo::tovex::Skin::setStyleSheet(qApp, QStringLiteral("qss:style.qss"));
        QVERIFY(!qApp->styleSheet().isEmpty());
        QVERIFY(fitItem(item, width));
        saveShot(QStringLiteral("%1_%2").arg(name, skin), item.grab().toImage());
        if (badge) {
            auto* frame = item.findChild<QFrame*>(QStringLiteral("frm_status"));
            QVERIFY(frame);
            saveShot(QStringLiteral("%1_badge_%2").arg(name, skin), frame->grab().toImage());
        }
    }
    item.hide();
}

} // namespace tovex_test
