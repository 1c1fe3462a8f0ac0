#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

#include "exam_report.h"
#include "test_item_interface.h"

class IPAddress;
class QLabel;
class QMutex;
class QPushButton;

namespace Ui {
class HomeForm;
}

namespace kovo {
namespace zorv_sdk {
class Relmo;
}

namespace tovex {

class TestManager;

// The exam page: the controller's address, the test object, start, progress
// and counts per status, one table row per item (status, Details, Manual),
// and saving the report. Owns the TestManager that runs the exam on its own
// thread; everything here runs on the GUI thread.
class HomeForm : public QWidget
{
    Q_OBJECT

public:
    HomeForm(std::shared_ptr<zorv_sdk::Relmo> relmo, QWidget* parent = nullptr);
    ~HomeForm() override;

    // Adds the item's table row and hands it to the test manager. Items come
    // in ascending id order from 1, so row r shows the item with id r + 1.
    void addTestItem(TestItemInterface* item);
    // The first item with that id; nullptr when there is none.
    TestItemInterface* getTestItem(int id);
    void setRobotTestItems(const QList<int>& ids);
    void setControllerTestItems(const QList<int>& ids);
    // 0 (factory) hides the "Manual" column, 1 (live) shows it.
    void setExamMode(int mode);
    // The operator logged in; an exam's report names the one of its start.
    void setUsername(const QString& username);
    // The item getters the saved report reads.
    void setReportReaders(const ExamReportReaders& readers);
    // Items back to NoTest without anything of earlier runs, counts,
    // progress and visible rows for the stored test object. The overall
    // status is left as it is. Refused (logged) while an exam runs: the
    // exam thread writes the items then.
    void resetTest();
    // Selects the combo entry with exactly this text (none when no entry
    // has it) without storing anything or emitting.
    void updateSelectTestObject(QString text);

signals:
    void sigGotoDetails(int id);
    void sigTestObjectChanged();
    // An exam started (true) or ended (false).
    void sigTestingChanged(bool testing);

public slots:
    // Resets the page for the stored test object; ignored while an exam
    // runs (the next start resets it anyway).
    void onTestObjectChanged();

private slots:
    void on_pbn_start_test_clicked();
    void on_pbn_save_report_clicked();
    void on_cmb_test_object_currentIndexChanged(int index);
    void onGlobalTestStatusChanged(TestItemInterface::TestStatus global_test_status);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void addRow(TestItemInterface* item);
    void countStatusChange(TestItemInterface::TestStatus old_status, TestItemInterface::TestStatus new_status);
    QLabel* countLabel(TestItemInterface::TestStatus status) const;
    void showProgress(int done);

    Ui::HomeForm* ui_;
    IPAddress* ipAddress_ = nullptr;
    std::shared_ptr<zorv_sdk::Relmo> relmo_;
    QList<TestItemInterface*> items_;
    TestManager* testManager_ = nullptr;
    QMutex* countMutex_ = nullptr;
    QString username_;     // the operator logged in
    QString examUsername_; // the operator logged in when the last exam started
    QList<int> robotIds_;
    QList<int> controllerIds_;
    int total_ = 0;
    bool testing_ = false; // between the exam's start and its end status
    QList<QPushButton*> manualButtons_;
    ExamReportReaders readers_;
    // An exam (or a single item) has run to its end: there is a report to save.
    bool examEnded_ = false;
};

} // namespace tovex
} // namespace kovo
