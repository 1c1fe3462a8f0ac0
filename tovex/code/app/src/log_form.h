#pragma once

#include <QString>
#include <QWidget>

class QTimer;

namespace Ui {
class LogForm;
}

namespace kovo {
namespace tovex {

// The most recent log lines (at most 1000), fed live by the logger. Follows
// the newest line unless the operator holds the scroll bar away from the
// bottom; 30 s after such a release it follows again.
class LogForm : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxRows = 1000;
    static constexpr int kReturnMs = 30000;

    explicit LogForm(QWidget* parent = nullptr);
    ~LogForm() override;

public slots:
    // One logger line: level (characters 0-4), time (6-28), message (30-).
    void slotWriteLog(QString message, int level);

private:
    void onReturnTimeout();

    Ui::LogForm* ui_;
    QTimer* returnTimer_;
    bool scrollHold_ = false;
};

} // namespace tovex
} // namespace kovo
