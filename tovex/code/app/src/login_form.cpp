/*
 * Collects a user name and one exam mode and hands both on through sigLogin. Each edit of the name
 * and each click on a mode runs updateEnter, which enables the button only when both are present.
 * That condition is what lets on_pbn_enter_clicked use the checked id without testing it.
 * showEvent clears both inputs, so the form can be shown again for another login.
 */
#include "login_form.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDebug>

#include "build_info.h"
#include "skin.h"
#include "ui_login_form.h"
#include "utils.h"

namespace kovo {
namespace tovex {

LoginForm::LoginForm(QWidget* parent)
    : QWidget(parent), ui_(new Ui::LoginForm), modeGroup_(new QButtonGroup(this))
{
    ui_->setupUi(this);
    setWindowTitle(tr("Exam Login"));
    modeGroup_->setExclusive(true);
    // The button ids are the ExamMode values themselves, so checkedId can be cast straight back to
    // the mode.
    modeGroup_->addButton(ui_->rdo_factory, Tovex::FactoryMode);
    modeGroup_->addButton(ui_->rdo_live, Tovex::LiveMode);
    modeGroup_->addButton(ui_->rdo_io_auto_test, Tovex::IoAutoTestMode);
    modeGroup_->addButton(ui_->rdo_robot_run_test, Tovex::RobotRunMode);
    connect(modeGroup_, &QButtonGroup::idClicked, this, &LoginForm::onBtngrpModeBtnClicked);
    ui_->lbl_version->setText(QString::fromLatin1(kTovexVersion));
    Skin::setPropertyPlus("qproperty", QStringLiteral("pbn_6"), ui_->pbn_enter);
}

LoginForm::~LoginForm()
{
    qDebug() << Q_FUNC_INFO;
    delete ui_;
}

void LoginForm::onBtngrpModeBtnClicked(int /*id*/)
{
    updateEnter();
}

void LoginForm::on_le_username_textChanged(QString /*text*/)
{
    updateEnter();
}

void LoginForm::updateEnter()
{
    ui_->pbn_enter->setEnabled(!ui_->le_username->text().isEmpty() && modeGroup_->checkedButton() != nullptr);
}

void LoginForm::on_pbn_enter_clicked()
{
    const QString name = ui_->le_username->text();
    const int mode = modeGroup_->checkedId();
    close();
    emit sigLogin(name, static_cast<Tovex::ExamMode>(mode));
}

void LoginForm::showEvent(QShowEvent* event)
{
    ui_->le_username->clear();
    if (QAbstractButton* checked = modeGroup_->checkedButton()) {
        // An exclusive group keeps its last checked button checked.
        const int id = modeGroup_->id(checked);
        modeGroup_->removeButton(checked);
        checked->setChecked(false);
        modeGroup_->addButton(checked, id);
    }
    // Clearing a field that is already empty sends no textChanged, so updateEnter cannot be relied
    // on to disable the button here.
    ui_->pbn_enter->setEnabled(false);
    QWidget::showEvent(event);
    Utils::moveToCenter(this);
}

} // namespace tovex
} // namespace kovo
