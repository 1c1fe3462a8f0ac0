#pragma once

#include <QString>
#include <QWidget>

namespace Ui {
class SettingForm;
}

namespace kovo {
namespace tovex {

// The test object of the exam (robot and control box, robot, control box),
// stored in the settings after a confirmation.
class SettingForm : public QWidget
{
    Q_OBJECT

public:
    explicit SettingForm(QWidget* parent = nullptr);
    ~SettingForm() override;

    // Selects the entry whose text is the plain translation of `name`
    // (none when no entry has it), without enabling Save.
    void updateSelectTestObject(QString name);

signals:
    void sigTestObjectChanged();

private slots:
    void on_cmb_test_object_currentIndexChanged(int index);
    void on_pbn_save_clicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Ui::SettingForm* ui_;
};

} // namespace tovex
} // namespace kovo
