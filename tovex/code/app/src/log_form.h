#pragma once

#include <QMap>
#include <QString>
#include <QWidget>

#include <array>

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onReturnTimeout();

    // Columns 0 and 1 fit their contents. The header would fit them by
    // measuring every row for each new line, shown or not; the page keeps
    // the widths of the cells it holds and measures only those that come and
    // go, and all of them again when the table is restyled (a new skin).
    void countRow(int row, int delta);
    void fitColumns();
    void remeasure();

    Ui::LogForm* ui_;
    QTimer* returnTimer_;
    bool scrollHold_ = false;
    std::array<QMap<int, int>, 2> widths_; // per fitted column: width -> cells
    bool widthsStale_ = false;
};

} // namespace tovex
} // namespace kovo
