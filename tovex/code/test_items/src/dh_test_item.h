#pragma once

#include <QMutex>
#include <QString>

#include <string>
#include <unordered_map>
#include <vector>

#include "test_item_interface.h"

class QAbstractButton;
class QButtonGroup;
class QLabel;

namespace Ui {
class DHTestItem;
}

namespace kovo {
namespace tovex {

// Exam item 14: the controller holds compensated kinematic (DH) parameters
// that stay within a tenth of the theoretical ones. The table shows the
// theoretical, the real or the difference set, by the checked button.
class DHTestItem : public TestItemInterface
{
    Q_OBJECT

public:
    // Per parameter name ("theta", "d", "a", "alpha", "beta") one value per joint.
    using DHMap = std::unordered_map<std::string, std::vector<double>>;

    DHTestItem(int id, QWidget* parent = nullptr);
    ~DHTestItem() override;

    TestStatus test(std::shared_ptr<zorv_sdk::Relmo> relmo) override;
    void clearResults() override;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void onStatusChanged(TestStatus old_status, TestStatus new_status);
    void onBtngrpDHBtnClicked(QAbstractButton* button);

private:
    void init();
    void reset();
    void updateUi();
    void updateTable();
    void fault(const QString& msg);
    void success();
    QString infoText() const;
    bool dhErrorsInfosIsFalse(const DHMap& theory, const DHMap& errors);
    static bool isAllZero(DHMap set);
    static QString dhMapText(DHMap set);

    Ui::DHTestItem* ui;
    QButtonGroup* btngrp_dh_ = nullptr;
    QLabel* lbl_tbw_dh_param_top_left_ = nullptr;

    mutable QMutex mutex_; // guards the sets and tips_
    QString tips_;
    DHMap theory_;
    DHMap real_;
    DHMap errors_;
};

} // namespace tovex
} // namespace kovo
