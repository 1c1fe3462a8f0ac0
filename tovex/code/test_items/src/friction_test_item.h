#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

#include "test_item_interface.h"

class QLabel;

namespace Ui {
class FrictionTestItem;
}

namespace kovo {
namespace tovex {

// Whether one joint's friction stays within its limit: the friction model at
// `speed` (rad/s), scaled by the torque coefficient, must stay strictly below
// `threshold` x `torque_limit`. `t` holds Ft1 to Ft3, `p` Fc, Fs, Fv0 to
// Fv3, Vs and miu. 0 when it does, -1 when not, and also when any input or
// the model's value is not a finite number (a zero Vs at zero speed, a
// missing coefficient).
int check_vtfriction_para_valid(double threshold, const std::array<double, 3>& t, const std::array<double, 8>& p,
                                double speed, double torque_limit, double torque_coefficient);

// Exam item 15: the joint friction parameters the controller holds
// ("joint_friction_params", one JSON object of 17 numbers per joint) are
// written and keep every joint's friction at half its maximum speed below a
// share of its maximum torque (half, or 85 % for "joint_N25" joints). The
// limits come from the robot description; non-zero c1 or c2 terms turn a
// pass into a warning.
class FrictionTestItem : public TestItemInterface
{
    Q_OBJECT

public:
    FrictionTestItem(int id, QWidget* parent = nullptr);
    ~FrictionTestItem() override;

    TestStatus test(std::shared_ptr<zorv_sdk::Relmo> relmo) override;
    void clearResults() override;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void onStatusChanged(TestStatus old_status, TestStatus new_status);

private:
    using Rows = QVector<QStringList>; // per table row, one text per joint

    void init();
    void reset();
    void updateUi();
    void fault(const QString& msg);
    void warning(const QString& msg);
    void success();
    QString infoText() const;
    static QString frictionRowText(const Rows& rows, int row);
    void setFrictionData(const Rows& rows);

    Ui::FrictionTestItem* ui;
    QLabel* lbl_tbw_friction_top_left_ = nullptr;
    // Guards the texts below: `test` writes them on the exam thread, the
    // form reads them on the GUI thread.
    mutable QMutex mutex_;
    QString tips_;
    Rows friction_data_;
};

} // namespace tovex
} // namespace kovo
