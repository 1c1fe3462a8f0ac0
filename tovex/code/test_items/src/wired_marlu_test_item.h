#pragma once

#include <QMutex>
#include <QString>

#include "test_item_interface.h"

namespace Ui {
class WiredMarluTestItem;
}

namespace kovo {
namespace tovex {

// Exam item 2: the wired pendant software runs on the control box. Its
// plugin port (29999 on the controller address of the settings) is asked
// "list plugins"; the names and versions it answers are kept for the form
// and the exam report. One control-box type cannot answer and ends the item
// with a warning before any connection.
class WiredMarluTestItem : public TestItemInterface
{
    Q_OBJECT

public:
    WiredMarluTestItem(int id, QWidget* parent = nullptr);
    ~WiredMarluTestItem() override;

    TestStatus test(std::shared_ptr<zorv_sdk::Relmo> relmo) override;
    void clearResults() override;

    // "name:version" of each plugin, joined by ", "; "No Plugin" when the
    // answer named none; empty when the last run got no answer.
    QString getPluginInfo() const;

private slots:
    void onStatusChanged(TestStatus old_status, TestStatus new_status);

private:
    void init();
    void reset();
    void updateUi();
    void fault(const QString& msg);
    void warning(const QString& msg);
    void success();
    QString infoText() const;

    Ui::WiredMarluTestItem* ui;
    // Guards the texts below: `test` writes them on the exam thread, the
    // form and the report read them on the GUI thread.
    mutable QMutex mutex_;
    QString tips_;
    QString plugin_info_;
};

} // namespace tovex
} // namespace kovo
