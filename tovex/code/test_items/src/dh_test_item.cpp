/*
 * Compares the controller's theoretical DH parameters with its real ones, joint by joint, and
 * fails the item when a set is unusable, when nothing differs or when a judged difference is too
 * large. `test` stores each set under `mutex_` as soon as it has it; the table and the report text
 * work from those stored sets. The completeness check must come before the subtraction and the
 * limit check, because both index the sets without testing again. The form redraws on a queued
 * status change or when another of the three buttons is clicked.
 */
#include "dh_test_item.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDebug>
#include <QLabel>
#include <QMutexLocker>
#include <QStringList>
#include <QTableWidget>

#include <cmath>

#include "relmo/relmo.h"
#include "test_item_frame.h"
#include "ui_dh_test_item.h"
#include "zorv_sdk/common/zorv_exception.h"
#include "zorv_sdk/interface/robot_config.h"

namespace kovo {
namespace tovex {

using common_interface::ZorvException;

namespace {

// Table rows, top to bottom.
const std::vector<std::string>& rowNames()
{
    // The position in this list is the table row `updateTable` writes to, so the order must match
    // the form's row labels. `complete` and the subtraction in `test` use the same names.
    static const std::vector<std::string> names = {"theta", "beta", "d", "a", "alpha"};
    return names;
}

// The parameters whose differences are judged; "beta" is not.
const std::vector<std::string>& testedNames()
{
    // "beta" still has to be present, is subtracted and shown, and counts in `isAllZero`; it just
    // has no limit.
    static const std::vector<std::string> names = {"theta", "d", "a", "alpha"};
    return names;
}

// "theta" stands for the whole set. Without it the count is 0, which makes `updateTable` leave the
// cells alone.
std::size_t jointCount(const DHTestItem::DHMap& set)
{
    const auto theta = set.find("theta");
    return theta != set.end() ? theta->second.size() : 0;
}

// Every parameter has a value for each of the first `joints` joints.
bool complete(const DHTestItem::DHMap& set, std::size_t joints)
{
    // More values than `joints` are accepted; the extra ones are not compared.
    for (const std::string& name : rowNames()) {
        const auto values = set.find(name);
        if (values == set.end() || values->second.size() < joints) {
            return false;
        }
    }
    return true;
}

} // namespace

DHTestItem::DHTestItem(int id, QWidget* parent) : TestItemInterface(id, parent), ui(new Ui::DHTestItem)
{
    ui->setupUi(this);
    setName(tr("The DH parameter compensation value has been written and meets the specifications"));
    setTitle(tr("DH parameter"));
    init();
}

DHTestItem::~DHTestItem()
{
    delete ui;
}

void DHTestItem::init()
{
    QTableWidget* table = ui->tbw_dh;
    table->setFixedHeight(TestItemFrame::tableHeight(table));
    lbl_tbw_dh_param_top_left_ =
        TestItemFrame::setUpTable(table, QStringLiteral("/"), QStringLiteral("lbl_tbw_dh_param_top_left_"));
    TestItemFrame::centreCells(table);

    btngrp_dh_ = new QButtonGroup(this);
    // With one button checked at a time, `updateTable` can derive the set to show from the buttons
    // alone.
    btngrp_dh_->setExclusive(true);
    btngrp_dh_->addButton(ui->pbn_theory);
    btngrp_dh_->addButton(ui->pbn_fact);
    btngrp_dh_->addButton(ui->pbn_errors);
    connect(btngrp_dh_, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &DHTestItem::onBtngrpDHBtnClicked);

    connect(this, &TestItemInterface::sigStatusChanged, this, &DHTestItem::onStatusChanged, Qt::QueuedConnection);
    reset();
    updateUi();
    TestItemFrame::showHeader(this, ui->lbl_title, ui->frm_status, ui->lbl_status);
}

void DHTestItem::showEvent(QShowEvent* event)
{
    TestItemFrame::fitCorner(lbl_tbw_dh_param_top_left_, ui->tbw_dh);
    TestItemInterface::showEvent(event);
}

void DHTestItem::reset()
{
    TestItemFrame::reset(this, {mutex_, tips_}, [this] {
        real_.clear();
        theory_.clear();
        errors_.clear();
    });
}

void DHTestItem::updateUi()
{
    // Called before the lock is taken, because `updateTable` locks the same non-recursive mutex.
    updateTable();
    QMutexLocker locker(&mutex_);
    TestItemFrame::showTips(ui->frm_tips, ui->lbl_tips, tips_);
}

void DHTestItem::onBtngrpDHBtnClicked(QAbstractButton* button)
{
    Q_UNUSED(button)
    updateTable();
}

void DHTestItem::updateTable()
{
    DHMap set;
    {
        QMutexLocker locker(&mutex_);
        // Theory is the fallback when neither of the other two buttons is checked. The copy lets
        // the cells be filled without holding the lock.
        set = ui->pbn_fact->isChecked() ? real_ : ui->pbn_errors->isChecked() ? errors_ : theory_;
    }
    const std::size_t joints = jointCount(set);
    if (joints == 0) {
        return; // the cells keep what they showed
    }
    QTableWidget* table = ui->tbw_dh;
    // Stops at the smaller of the table's columns and the joints. With 6 joints and 7 columns, the
    // last column keeps its earlier text.
    for (int column = 0; column < table->columnCount() && std::size_t(column) < joints; ++column) {
        for (int row = 0; row < int(rowNames().size()); ++row) {
            const auto values = set.find(rowNames()[std::size_t(row)]);
            const bool known = values != set.end() && std::size_t(column) < values->second.size();
            // Every cell reached here must already have an item, since `item` returns null for one
            // that has none.
            table->item(row, column)->setText(known ? QString::number(values->second[std::size_t(column)], 'g', 6)
                                                    : QString());
        }
    }
}

void DHTestItem::onStatusChanged(TestStatus old_status, TestStatus new_status)
{
    Q_UNUSED(old_status)
    TestItemFrame::showStatus(ui->frm_status, ui->lbl_status, new_status);
    updateUi();
}

void DHTestItem::fault(const QString& msg)
{
    TestItemFrame::conclude(this, NG, QtWarningMsg, msg, tr("Tips: ") + msg + QStringLiteral("\r\n") + infoText(),
                            {mutex_, tips_});
}

void DHTestItem::success()
{
    TestItemFrame::pass(this, infoText());
}

QString DHTestItem::dhMapText(DHMap set)
{
    QStringList parts;
    for (const auto& entry : set) {
        QStringList values;
        for (double v : entry.second) {
            values << QString::number(v, 'f', 2);
        }
        parts << QStringLiteral("\"%1\": {").arg(QString::fromStdString(entry.first)) +
                     values.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    return QStringLiteral("{\r\n") + parts.join(QStringLiteral(",\r\n")) + QStringLiteral("\r\n}");
}

QString DHTestItem::infoText() const
{
    // One lock covers all three sets. `fault` and `success` call this, so neither may be called
    // with the mutex held.
    QMutexLocker locker(&mutex_);
    return tr("Theory:") + QLatin1Char(' ') + dhMapText(theory_) + QStringLiteral(",\r\n") + tr("Fact:") +
           QLatin1Char(' ') + dhMapText(real_) + QStringLiteral(",\r\n") + tr("Errors:") + QLatin1Char(' ') +
           dhMapText(errors_);
}

// Values up to 1e-6 in size count as zero. An empty set is all zero too, which gives NG when
// "theta" is missing from the theory and no differences were formed.
bool DHTestItem::isAllZero(DHMap set)
{
    for (const auto& entry : set) {
        for (double v : entry.second) {
            if (std::fabs(v) > 1e-6) {
                return false;
            }
        }
    }
    return true;
}

// Returns true when a difference is too large, and has then already concluded the item through
// `fault`. Both sets must hold the tested names for each joint of `theory`.
bool DHTestItem::dhErrorsInfosIsFalse(const DHMap& theory, const DHMap& errors)
{
    const std::size_t joints = jointCount(theory);
    for (std::size_t i = 0; i < joints; ++i) {
        qInfo() << "i:" << i;
        // The joint's values are logged before they are judged, so the log also holds those of the
        // joint that fails.
        for (const std::string& name : testedNames()) {
            qInfo() << "errors" << name.c_str() << ":" << errors.at(name)[i];
            qInfo() << "theory" << name.c_str() << ":" << theory.at(name)[i];
        }
        for (const std::string& name : testedNames()) {
            const double t = theory.at(name)[i];
            const double e = errors.at(name)[i];
            // A tenth of the theoretical value, or 0.1 where that is zero. For a theory of -0.4
            // the limit is 0.04, so a difference of -0.05 fails and 0.03 passes.
            const double limit = t == 0.0 ? 0.1 : std::fabs(0.1 * t);
            if (std::fabs(e) > limit) {
                // Joints are counted from 1 in the message. The first excess ends the check, so
                // one parameter is named.
                fault(tr("Joint %1, Errors DH parameters %2 is failed!").arg(i + 1).arg(QString::fromStdString(name)));
                return true;
            }
        }
    }
    return false;
}

void DHTestItem::clearResults()
{
    reset();
    // A run without values leaves the cells as they were; between exams
    // nothing of an earlier one stays.
    TestItemFrame::clearCells(ui->tbw_dh);
}

TestItemInterface::TestStatus DHTestItem::test(std::shared_ptr<zorv_sdk::Relmo> relmo)
{
    qDebug() << "Start test:" << id() << name();
    reset();
    setStatus(Testing);
    try {
        if (!relmo->hasLogined()) {
            fault(tr("Robot not login."));
            return status();
        }
        const auto config = relmo->getRobotConfig();
        const DHMap theory = config->getKinematicsParam(false);
        {
            QMutexLocker locker(&mutex_);
            // Stored before the second request, so if that one throws, the text of the fault still
            // shows the theory.
            theory_ = theory;
        }
        const DHMap real = config->getKinematicsParam(true);
        {
            QMutexLocker locker(&mutex_);
            real_ = real;
        }
        if (theory.empty() || real.empty()) {
            fault(tr("The DH parameter obtained is empty."));
            return status();
        }
        const std::size_t joints = jointCount(theory);
        // Sets that lack a parameter or a joint's value cannot be compared.
        if (joints > 0 && (!complete(theory, joints) || !complete(real, joints))) {
            fault(tr("The DH parameter obtained is incomplete."));
            return status();
        }
        DHMap errors;
        for (std::size_t i = 0; i < joints; ++i) {
            for (const std::string& name : rowNames()) {
                // Real minus theory: 0.41 against 0.40 gives 0.01. `operator[]` creates each list
                // on the first joint, and the joint order keeps index and joint aligned.
                errors[name].push_back(real.at(name)[i] - theory.at(name)[i]);
            }
        }
        {
            QMutexLocker locker(&mutex_);
            // Stored before the verdicts, because their text includes the differences.
            errors_ = errors;
        }

        if (isAllZero(real)) {
            fault(tr("Real DH parameters is all zeros!"));
        } else if (isAllZero(theory)) {
            fault(tr("Theory DH parameters is all zeros!"));
        } else if (isAllZero(errors)) {
            // Real equal to theory means that no compensation is in effect, so a perfect match is
            // NG here.
            fault(tr("Errors DH parameters is all zeros!"));
        } else if (!dhErrorsInfosIsFalse(theory, errors)) {
            // No other branch is needed: on true, the check has already set NG.
            success();
        }
    } catch (const ZorvException& e) {
        fault(QString::fromUtf8(e.what()));
    }
    return status();
}

} // namespace tovex
} // namespace kovo
