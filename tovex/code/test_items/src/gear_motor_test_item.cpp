/*
 * Reads the motor types, gear types and torque coefficients the controller holds, compares them
 * with the type tables and the robot description, and shows them per joint in three table rows.
 * `test` clears the last run, stops with a warning on the LEGACY interface, and otherwise leaves
 * the work to getInfo, which gathers findings and closes with one verdict. The lists are stored
 * under mutex_ as they are read. A queued status signal makes the form copy and redraw them, and
 * updateTable colours the coefficients by the same judged rule getInfo uses.
 */
#include "gear_motor_test_item.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMutexLocker>
#include <QTableWidget>

#include <cmath>

#include "elided_label.h"
#include "relmo/relmo.h"
#include "robot_info.h"
#include "skin.h"
#include "test_item_frame.h"
#include "ui_gear_motor_test_item.h"
#include "zorv_sdk/common/zorv_exception.h"

namespace kovo {
namespace tovex {

using common_interface::ZorvException;

namespace {

constexpr int kJoints = 6;
// The three row numbers must stay consecutive and in this order: initTable creates its cells by
// counting from kMotorRow to kCoeRow.
constexpr int kMotorRow = 0;
constexpr int kGearRow = 1;
constexpr int kCoeRow = 2;
// Compared after "joint_" is removed and before the table lookup, so being listed in the type
// table does not make an undefined name acceptable.
const QString kMotorUndefined = QStringLiteral("MOTOR_UNDEFINED");
const QString kGearUndefined = QStringLiteral("GEAR_UNDEFINED");

// The type tables are the same in every description.
const RobotInfo& typeTables()
{
    // Built on the first call. updateTable and getInfo may reach it from different threads; C++
    // guarantees that a local static is initialised once even then.
    static const RobotInfo tables;
    return tables;
}

// The controller's list: the whole text trimmed, cut at every comma (empty
// parts kept, parts not trimmed).
QStringList parts(const QString& text)
{
    return text.trimmed().split(QLatin1Char(','));
}

QString number(double value)
{
    return QString::number(value, 'g', 6);
}

// {"J1": "a", "J2": "b"}
template <typename List, typename Text>
QString jointText(const List& list, Text text)
{
    QStringList entries;
    int position = 0;
    for (const auto& element : list) {
        entries << QStringLiteral("\"J%1\": \"%2\"").arg(++position).arg(text(element));
    }
    return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
}

// "fault" beyond 20 % of the expected value, "warning" for a difference
// above 0.05, else "success". Written so that a NaN on either side (every
// comparison with it is false) ends in "fault", never in "success".
QString judged(double value, double expected)
{
    // With 2 expected the tolerance is 0.4: 2.5 is a fault, 2.3 a warning and 2.04 a success.
    // Below an expected 0.25 the 20 % bound is tighter than 0.05, so the result there is success
    // or fault and never a warning; with 0 expected, only 0 passes.
    const double d = std::fabs(value - expected);
    if (!(d <= 0.2 * expected)) {
        return QStringLiteral("fault");
    }
    if (value != expected && d > 0.05) {
        return QStringLiteral("warning");
    }
    return QStringLiteral("success");
}

QLabel* cellLabel(QTableWidget* table, int row, int column)
{
    QWidget* cell = table->cellWidget(row, column);
    return cell ? cell->findChild<QLabel*>() : nullptr;
}

void showCell(QLabel* label, const QString& text, const QString& state)
{
    label->setText(text);
    Skin::setPropertyPlus("qproperty", state, label, false);
}

} // namespace

GearMotorTestItem::GearMotorTestItem(int id, QWidget* parent)
    : TestItemInterface(id, parent), ui(new Ui::GearMotorTestItem)
{
    ui->setupUi(this);
    setName(tr("Gear and motor have been written and comply with specifications"));
    setTitle(tr("Gear/Motor"));
    init();
}

GearMotorTestItem::~GearMotorTestItem()
{
    delete ui;
}

void GearMotorTestItem::init()
{
    // Queued, so the slot runs in this widget's thread whichever thread changes the status.
    connect(this, &TestItemInterface::sigStatusChanged, this, &GearMotorTestItem::onStatusChanged,
            Qt::QueuedConnection);
    // The cells must exist before updateUi, which finds its labels through them.
    initTable();
    reset();
    updateUi();
    TestItemFrame::showHeader(this, ui->lbl_title, ui->frm_status, ui->lbl_status);
}

void GearMotorTestItem::initTable()
{
    QTableWidget* table = ui->tbw_joint_info;
    table->setFixedHeight(TestItemFrame::tableHeight(table));
    lbl_tbw_joint_info_top_left_ =
        TestItemFrame::setUpTable(table, tr("Joint Number"), QStringLiteral("lbl_tbw_joint_info_top_left"));

    for (int row = kMotorRow; row <= kCoeRow; ++row) {
        for (int column = 0; column < kJoints; ++column) {
            table->setItem(row, column, new QTableWidgetItem);
            auto* frame = new QFrame(table);
            auto* layout = new QHBoxLayout(frame);
            layout->setSpacing(0);
            layout->setContentsMargins(0, 0, 0, 0);
            // A type name longer than its column is elided, whole in its tooltip.
            auto* label = new ElidedLabel(frame);
            label->setObjectName(QStringLiteral("lbl_info"));
            label->setAlignment(Qt::AlignCenter);
            layout->addWidget(label);
            Skin::setPropertyPlus("qproperty", QStringLiteral("unknown"), label, false);
            // The table takes ownership of the frame, and the frame owns its layout and label, so
            // none of them is deleted by hand. setItem above hands over its item the same way.
            table->setCellWidget(row, column, frame);
        }
    }
}

void GearMotorTestItem::showEvent(QShowEvent* event)
{
    TestItemFrame::fitCorner(lbl_tbw_joint_info_top_left_, ui->tbw_joint_info);
    TestItemInterface::showEvent(event);
}

void GearMotorTestItem::reset()
{
    // robot_info_ is left out, as `test` assigns it anew at the start of a run.
    TestItemFrame::reset(this, {mutex_, tips_}, [this] {
        motor_types_.clear();
        gear_types_.clear();
        joints_constant_.clear();
        torque_coe_.clear();
    });
}

void GearMotorTestItem::updateUi()
{
    // Must stay ahead of the locker: updateTable takes mutex_ itself, and locking it twice in one
    // thread would deadlock.
    updateTable();
    QMutexLocker locker(&mutex_);
    TestItemFrame::showTips(ui->frm_tips, ui->lbl_tips, tips_);
}

void GearMotorTestItem::updateTable()
{
    // Copies are taken under a short lock so that drawing, with its translations and style
    // changes, does not hold up a running test.
    QStringList motors;
    QStringList gears;
    std::vector<double> constants;
    std::vector<double> expected;
    {
        QMutexLocker locker(&mutex_);
        motors = motor_types_;
        gears = gear_types_;
        constants = joints_constant_;
        expected = torque_coe_;
    }
    QTableWidget* table = ui->tbw_joint_info;

    const auto typeRow = [&](int row, const QStringList& names, const QMap<int, QString>& known,
                             const QString& undefined) {
        for (int column = 0; column < kJoints; ++column) {
            QLabel* label = cellLabel(table, row, column);
            if (!label) {
                continue;
            }
            // An empty list means nothing has been read and gives a neutral "--". The "--" names
            // getInfo stores for a missing parameter take the other branch and go through the
            // lookup like any name.
            if (names.isEmpty()) {
                showCell(label, tr("--"), QStringLiteral("unknown"));
                label->setAlignment(Qt::AlignCenter);
            } else if (column < names.size()) {
                const QString& name = names.at(column);
                const bool good = name != undefined && known.values().contains(name);
                showCell(label, QCoreApplication::translate("QObject", name.toUtf8().constData(), "device"),
                         good ? QStringLiteral("success") : QStringLiteral("warning"));
            }
        }
    };
    typeRow(kMotorRow, motors, typeTables().getMotorTypes(), kMotorUndefined);
    typeRow(kGearRow, gears, typeTables().getGearTypes(), kGearUndefined);

    if (expected.empty()) {
        return; // nothing to judge against: the row keeps what it showed
    }
    for (int column = 0; column < kJoints; ++column) {
        QLabel* label = cellLabel(table, kCoeRow, column);
        if (!label) {
            continue;
        }
        if (constants.empty()) {
            showCell(label, tr("--"), QStringLiteral("unknown"));
        } else if (std::size_t(column) < constants.size()) {
            const double value = constants[std::size_t(column)];
            // A coefficient without an expected value is not judged.
            showCell(label, number(value),
                     std::size_t(column) < expected.size() ? judged(value, expected[std::size_t(column)])
                                                            : QStringLiteral("unknown"));
        }
    }
}

void GearMotorTestItem::onStatusChanged(TestStatus old_status, TestStatus new_status)
{
    Q_UNUSED(old_status)
    TestItemFrame::showStatus(ui->frm_status, ui->lbl_status, new_status);
    updateUi();
}

void GearMotorTestItem::fault(const QString& msg)
{
    // infoText finishes, and frees mutex_, before conclude receives it; neither this method nor
    // warning may be called with mutex_ held.
    TestItemFrame::conclude(this, NG, QtWarningMsg, msg, tr("Tips: ") + msg + QStringLiteral("\r\n") + infoText(),
                            {mutex_, tips_});
}

void GearMotorTestItem::warning(const QString& msg)
{
    TestItemFrame::conclude(this, Warning, QtWarningMsg, msg, tr("Tips: ") + msg + QStringLiteral("\r\n") + infoText(),
                            {mutex_, tips_});
}

QString GearMotorTestItem::infoText() const
{
    QMutexLocker locker(&mutex_);
    const auto asText = [](const QString& s) { return s; };
    return tr("Motor:") + QLatin1Char(' ') + jointText(motor_types_, asText) + QStringLiteral(",\r\n") + tr("Gear:") +
           QLatin1Char(' ') + jointText(gear_types_, asText) + QStringLiteral(",\r\n") + tr("Torque Coe:") +
           QLatin1Char(' ') + jointText(joints_constant_, number);
}

void GearMotorTestItem::clearResults()
{
    reset();
    // A run without expected coefficients leaves their row as it was;
    // between exams nothing of an earlier one stays.
    for (int column = 0; column < kJoints; ++column) {
        // Only the coefficient row is blanked here: updateTable draws "--" in the type rows when
        // their lists are empty, but skips this row without expected values.
        if (QLabel* label = cellLabel(ui->tbw_joint_info, kCoeRow, column)) {
            showCell(label, QString(), QStringLiteral("unknown"));
        }
    }
}

TestItemInterface::TestStatus GearMotorTestItem::test(std::shared_ptr<zorv_sdk::Relmo> relmo)
{
    qDebug() << "Start test:" << id() << name();
    reset();
    setStatus(Testing);
    {
        QMutexLocker locker(&mutex_);
        // Fetched anew for the robot of this run and possibly null. The item does not own it: the
        // destructor deletes only ui.
        robot_info_ = TestItemFrame::robotInfo(relmo);
    }
    try {
        // Decided before getInfo, so on this interface no type or coefficient is asked for and the
        // info text has empty lists.
        if (TestItemFrame::customParameter(relmo, "hardware_interface_version") == QLatin1String("LEGACY")) {
            warning(tr("The old protocol robotic arm cannot read the gear/motor parameters"));
            return status();
        }
        getInfo(relmo);
    } catch (const ZorvException& e) {
        fault(QString::fromUtf8(e.what()));
    }
    return status();
}

// Collects all findings first and reports once at the end, so one run can name several problems in
// a single message. The verdict is left in the status; the return value is true in all cases.
bool GearMotorTestItem::getInfo(std::shared_ptr<zorv_sdk::Relmo> relmo)
{
    QString faultText;
    QString warningText;
    bool ng = false;
    bool warn = false;

    RobotInfo* info = nullptr;
    {
        QMutexLocker locker(&mutex_);
        info = robot_info_;
    }

    // One list of type names: undefined names fail, unknown ones warn.
    const auto readTypes = [&](const char* key, QStringList& out, const QMap<int, QString>* known,
                               const QString& undefinedName, const QString& missing, const char* unknownLog,
                               const QString& unknown, const QString& undefinedText) {
        const QString text = TestItemFrame::customParameter(relmo, key);
        QStringList names;
        if (text.isEmpty()) {
            for (int i = 0; i < kJoints; ++i) {
                names << QStringLiteral("--");
            }
            ng = true;
            faultText += missing + QStringLiteral("\r\n");
        } else {
            bool undefined = false;
            for (QString name : parts(text)) {
                // "joint_GEAR_UNDEFINED" becomes "GEAR_UNDEFINED" here; without this step the
                // comparison with undefinedName would miss it.
                name.remove(QStringLiteral("joint_"));
                names << name;
                if (name == undefinedName) {
                    ng = true;
                    undefined = true;
                } else if (known && !known->values().contains(name)) {
                    warn = true;
                    qDebug().noquote() << unknownLog << name;
                    warningText += unknown + QStringLiteral(": ") + name + QStringLiteral("\r\n");
                }
            }
            // Added once after the loop, however many joints are undefined; unknown names get a
            // line each.
            if (undefined) {
                faultText += undefinedText;
            }
        }
        // `out` refers to a member that the form reads, so the lock is taken for the assignment;
        // the query above ran without it.
        QMutexLocker locker(&mutex_);
        out = names;
    };

    std::vector<double> expected;
    try {
        readTypes("motor_type", motor_types_, &typeTables().getMotorTypes(), kMotorUndefined,
                  tr("No motor related information obtained"), "Unknown motor type: ", tr("Unknown motor type"),
                  tr("Motor Undefined."));
        // Without a description every gear name passes here; the missing
        // description is reported with the coefficients below.
        readTypes("gear_type", gear_types_, info ? &info->getGearTypes() : nullptr, kGearUndefined,
                  tr("No gear related information obtained"), "Unknown gear type: ", tr("Unknown gear type"),
                  tr("Gear Undefined."));

        const QString constants = TestItemFrame::customParameter(relmo, "joints_constant");
        // Coefficients of a description not read in this exam are not the
        // robot's: nothing is judged against them.
        const bool described = info && info->hasRobotDescription();
        if (described) {
            // getTorqueCoe needs both type lists, so the two readTypes calls have to come first.
            // The lock is released before the lookup and taken again to store its result.
            QStringList gears;
            QStringList motors;
            {
                QMutexLocker locker(&mutex_);
                gears = gear_types_;
                motors = motor_types_;
            }
            expected = info->getTorqueCoe(gears, motors);
            QMutexLocker locker(&mutex_);
            torque_coe_ = expected;
        }
        QStringList errors;
        QStringList differences;
        // The order of cases matters: without expected values the controller's coefficients cannot
        // be judged, so they are neither parsed nor stored, and the outcome is at best a warning.
        if (!described) {
            warn = true;
            warningText += tr("The torque coefficients cannot be checked: the robot description was not read.");
        } else if (expected.empty()) {
            // The check cannot be made: that is no pass.
            warn = true;
            warningText += tr("The torque coefficients cannot be checked: the robot description gives none for "
                              "these joints.");
        } else if (constants.isEmpty()) {
            warn = true;
            warningText += tr("The KOVO version does not support this test item. The minimum supported versions are "
                              "0.31.0-alpha.100 and 0.29.2-beta.10.");
        } else {
            std::vector<double> values;
            const QStringList list = parts(constants);
            for (int i = 0; i < list.size(); ++i) {
                bool ok = false;
                double v = list.at(i).trimmed().toDouble(&ok);
                if (!ok || std::isnan(v)) {
                    // A part that is no number counts as 0: with 2 expected, the difference of 2
                    // exceeds the tolerance of 0.4, so the joint is reported as a fault.
                    v = 0.0; // not a number
                }
                // Stored before the range check, so values beyond the expected list still appear
                // in the info text.
                values.push_back(v);
                if (std::size_t(i) >= expected.size()) {
                    continue; // no expected value for this position
                }
                const QString state = judged(v, expected[std::size_t(i)]);
                if (state == QLatin1String("fault")) {
                    errors << QString::number(i + 1);
                } else if (state == QLatin1String("warning")) {
                    differences << QString::number(i + 1);
                }
            }
            QMutexLocker locker(&mutex_);
            joints_constant_ = values;
        }

        const QString differenceText =
            tr("The torque coefficients for joints %1 are different from those in the robot configuration file.")
                .arg(differences.join(QLatin1Char(',')));
        const QString errorText =
            tr("The torque coefficient error of joint %1 is more than 20%.").arg(errors.join(QLatin1Char(',')));
        QStringList coefficients;
        for (double e : expected) {
            coefficients << number(e);
        }
        const QString descriptionText = tr("The torque coefficients in the configuration file are") +
                                        QStringLiteral(" {") + coefficients.join(QLatin1Char(',')) +
                                        QLatin1Char('}');
        // With 2 expected for two joints and 2.5 and 2.3 read, joint 1 is an error and joint 2 a
        // difference: both sentences go into the fault text, and no separate warning is added for
        // the second.
        if (!errors.isEmpty()) {
            faultText += errorText + (differences.isEmpty() ? QString() : differenceText) + descriptionText +
                         QStringLiteral("\r\n");
            ng = true;
        } else if (!differences.isEmpty()) {
            warningText += differenceText + descriptionText;
            warn = true;
        }
    } catch (const ZorvException& e) {
        qWarning().noquote() << "Get hardware custom parameters failed:" << e.what();
        // Findings gathered before the exception are kept, with this text added after them, and
        // lists already stored still show.
        ng = true;
        faultText += QStringLiteral("Get hardware custom parameters failed: %1").arg(QString::fromUtf8(e.what()));
    }

    // A fault outranks a warning, and warningText is not reported then. Each branch calls
    // infoText, which locks mutex_, so the lockers above sit in inner scopes that have ended by
    // now.
    if (ng) {
        fault(faultText);
    } else if (warn) {
        warning(warningText);
    } else {
        TestItemFrame::pass(this, infoText());
    }
    return true;
}

} // namespace tovex
} // namespace kovo
