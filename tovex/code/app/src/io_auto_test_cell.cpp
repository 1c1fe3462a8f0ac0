/*
 * Shows one I/O point as its name beside a small lamp whose style follows the test status. The
 * cell shares ownership of the Io it displays, and create() ties the widget to a shared pointer
 * while a Qt parent may own it too.
 */
#include "io_auto_test_cell.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

#include "skin.h"

namespace kovo {
namespace tovex {

namespace {

constexpr int kLampSize = 20;

// The values the style property takes; an unknown status looks untested.
const char* lampState(int status)
{
    switch (status) {
    case int(IoTestStatus::Pass):
        return "pass_test";
    case int(IoTestStatus::NG):
        return "NG";
    default:
        return "no_test";
    }
}

} // namespace

Io::Io(QString name, IoType ioType, InterfaceType interfaceType, bool isInput, int index, int signalType)
    : name_(std::move(name)),
      ioType_(ioType),
      interfaceType_(interfaceType),
      isInput_(isInput),
      index_(index),
      signalType_(signalType)
{
}

std::string ioTestStatusToString(IoTestStatus status)
{
    static const struct
    {
        IoTestStatus status;
        const char* text;
    } kTexts[] = {
        {IoTestStatus::NoTest, "No Test"},
        {IoTestStatus::Pass, "Pass Test"},
        {IoTestStatus::NG, "NG"},
    };
    for (const auto& row : kTexts) {
        if (row.status == status) {
            return row.text;
        }
    }
    // An unknown status falls back to the first row, so NoTest must stay there.
    return kTexts[0].text;
}

IoAutoTestCell::IoAutoTestCell(std::shared_ptr<Io> io, QWidget* parent) : QWidget(parent), io_(std::move(io))
{
    if (!io_) {
        // Without an Io the cell stays empty, as initUi reads the name from it.
        qDebug() << Q_FUNC_INFO << "io is null.";
        return;
    }
    initUi();
}

IoAutoTestCell::~IoAutoTestCell() = default;

std::shared_ptr<IoAutoTestCell> IoAutoTestCell::create(std::shared_ptr<Io> io, QWidget* parent)
{
    auto* cell = new IoAutoTestCell(std::move(io), parent);
    // The parent may delete the cell before the last shared pointer goes. The QPointer is null by
    // then, which prevents a second delete, and the raw argument is ignored because it may dangle.
    // Otherwise deleteLater leaves the deletion to the event loop.
    return std::shared_ptr<IoAutoTestCell>(cell, [alive = QPointer<IoAutoTestCell>(cell)](IoAutoTestCell*) {
        if (alive) {
            alive->deleteLater();
        }
    });
}

void IoAutoTestCell::initUi()
{
    lbl_title = new QLabel(this);
    lbl_title->setObjectName(QStringLiteral("lbl_title"));
    lbl_title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl_title->setText(io_->getName());

    lbl_status = new QLabel(this);
    lbl_status->setObjectName(QStringLiteral("lbl_status"));
    lbl_status->setFixedSize(kLampSize, kLampSize);
    lbl_status->setProperty("io_test_status", QStringLiteral("no_test"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    layout->addWidget(lbl_title);
    layout->addWidget(lbl_status);
}

void IoAutoTestCell::setStatus(int status)
{
    status_ = status;
    // The lamp is missing when the cell was built without an Io; the status is still kept.
    if (lbl_status) {
        Skin::setPropertyPlus("io_test_status", QString::fromLatin1(lampState(status)), lbl_status);
    }
}

} // namespace tovex
} // namespace kovo
