#pragma once

#include <QDate>
#include <QString>
#include <QWidget>

namespace Ui {
class AboutForm;
}

namespace kovo {
namespace tovex {

// The program's version, the SDK interface version it speaks, its build date
// and the maker's notice, in a window of its own. Texts are set once, at
// construction.
class AboutForm : public QWidget
{
    Q_OBJECT

public:
    explicit AboutForm(QWidget* parent = nullptr);
    ~AboutForm() override;

    // The notice's years: the first year alone while `today` is in it,
    // otherwise "first - current".
    static QString copyrightYears(const QDate& today);

private:
    Ui::AboutForm* ui_;
};

} // namespace tovex
} // namespace kovo
