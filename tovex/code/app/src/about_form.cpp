#include "about_form.h"

#include <QDebug>

#include "build_info.h"
#include "skin.h"
#include "ui_about_form.h"

namespace kovo {
namespace tovex {

namespace {

// The controller interface version the linked SDK speaks.
constexpr char kSdkInterfaceVersion[] = "0.26.0";
constexpr int kFirstYear = 2024;

} // namespace

AboutForm::AboutForm(QWidget* parent) : QWidget(parent), ui_(new Ui::AboutForm)
{
    ui_->setupUi(this);
    setWindowTitle(tr("About"));
    Skin::setPropertyPlus("qproperty", QStringLiteral("pbn_0"), ui_->pbn_close);
    ui_->lbl_version->setText(
        tr("Version: %1+%2").arg(QString::fromLatin1(kTovexVersion), QString::fromLatin1(kTovexRevision)));
    ui_->lbl_interface_version->setText(tr("SDK Version: %1").arg(QString::fromLatin1(kSdkInterfaceVersion)));
    // Both macros are fixed when this source is compiled, so rebuilding only other sources leaves
    // the shown date as it was.
    ui_->lbl_build_date->setText(tr("Build on %1 %2").arg(QStringLiteral(__DATE__), QStringLiteral(__TIME__)));
    ui_->lbl_copyright->setText(tr("Copyright (C) %1 Kovo Robotics Co., Ltd. All rights reserved.")
                                    .arg(copyrightYears(QDate::currentDate())));
    ui_->lbl_web->setText(QStringLiteral("<a href=\"https://www.kovo-robotics.example\">www.kovo-robotics.example</a>"));
}

AboutForm::~AboutForm()
{
    qDebug() << "kovo::tovex::AboutForm::~AboutForm";
    // The Ui object is not a QObject child, so nothing else frees it.
    delete ui_;
}

QString AboutForm::copyrightYears(const QDate& today)
{
    // A clock set before the first year must not turn the range around: 2023 and 2024 both give
    // "2024", 2026 gives "2024 - 2026".
    if (today.year() <= kFirstYear) {
        return QString::number(kFirstYear);
    }
    return QString::number(kFirstYear) + QStringLiteral(" - ") + QString::number(today.year());
}

} // namespace tovex
} // namespace kovo
