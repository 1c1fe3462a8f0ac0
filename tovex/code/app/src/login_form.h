#pragma once

#include <QString>
#include <QWidget>

#include "tovex.h"

class QButtonGroup;

namespace Ui {
class LoginForm;
}

namespace kovo {
namespace tovex {

// The first window: the operator's name and the exam mode. Enter is
// available only with a name (any characters, blanks too) and a mode; it
// closes the form and emits both. Every show starts empty.
class LoginForm : public QWidget
{
    Q_OBJECT

public:
    explicit LoginForm(QWidget* parent = nullptr);
    ~LoginForm() override;

signals:
    void sigLogin(QString name, kovo::tovex::Tovex::ExamMode mode);

public slots:
    void onBtngrpModeBtnClicked(int id);
    void on_le_username_textChanged(QString text);
    void on_pbn_enter_clicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void updateEnter();

    Ui::LoginForm* ui_;
    QButtonGroup* modeGroup_;
};

} // namespace tovex
} // namespace kovo
