/*
 * Lets the user choose the test object and stores the choice once it is confirmed. Each time the
 * page is shown it selects the stored value and disables Save, which a later change of the
 * selection enables. Saving turns the selected row back into the object's untranslated name,
 * stores that and then announces the change.
 */
#include "setting_form.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSignalBlocker>

#include "message_box.h"
#include "settings.h"
#include "skin.h"
#include "test_item_interface.h"
#include "ui_setting_form.h"

namespace kovo {
namespace tovex {

SettingForm::SettingForm(QWidget* parent) : QWidget(parent), ui_(new Ui::SettingForm)
{
    ui_->setupUi(this);
    // on_pbn_save_clicked casts the row number to TestObject, so this order must match the values
    // of the enum.
    for (const TestObject object : {RobotAndController, Robot, Controller}) {
        ui_->cmb_test_object->addItem(
            QCoreApplication::translate("QObject", testObjectToString(object).c_str(), "test_item"));
    }
    Skin::setPropertyPlus("qproperty", QStringLiteral("pbn_set_apply_18"), ui_->pbn_save);
}

SettingForm::~SettingForm()
{
    qDebug() << "kovo::tovex::SettingForm::~SettingForm";
    delete ui_;
}

void SettingForm::updateSelectTestObject(QString name)
{
    const QString text = QCoreApplication::translate("QObject", name.toUtf8().constData());
    qDebug() << "kovo::tovex::SettingForm::updateSelectTestObject" << text;
    // Without the blocker, selecting the stored entry would run the index slot and enable Save
    // though the user changed nothing.
    const QSignalBlocker blocker(ui_->cmb_test_object);
    ui_->cmb_test_object->setCurrentIndex(
        ui_->cmb_test_object->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void SettingForm::on_cmb_test_object_currentIndexChanged(int /*index*/)
{
    ui_->pbn_save->setEnabled(true);
}

void SettingForm::on_pbn_save_clicked()
{
    const QMessageBox::StandardButton answer =
        MessageBox::question(this, tr("Confirm"), tr("Do you want to save it ?"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    if (answer != QMessageBox::Yes) {
        return;
    }
    ui_->pbn_save->setEnabled(false);
    const int index = ui_->cmb_test_object->currentIndex();
    // Stored before the signal, so a receiver that reads the settings gets the new value.
    Settings::setTestObject(QString::fromStdString(testObjectToString(static_cast<TestObject>(index))));
    emit sigTestObjectChanged();
}

void SettingForm::showEvent(QShowEvent* event)
{
    ui_->pbn_save->setEnabled(false);
    updateSelectTestObject(Settings::getTestObject());
    QWidget::showEvent(event);
}

} // namespace tovex
} // namespace kovo
