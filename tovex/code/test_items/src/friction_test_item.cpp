/*
 * Judges the friction parameters a controller reports for its joints and shows them in a table.
 * `test` gathers speed, torque and coefficient limits from the robot description, parses the JSON
 * text, stores the formatted values through setFrictionData and, when a description was read, puts
 * joints through check_vtfriction_para_valid. It ends in fault, warning or success, which add
 * infoText to the outcome. The status signal arrives queued at onStatusChanged, where updateUi
 * copies the stored texts into the cells. Both threads reach tips_ and friction_data_ under
 * mutex_, and a run has to start with reset.
 */
#include "friction_test_item.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLabel>
#include <QMutexLocker>
#include <QShowEvent>
#include <QTableWidgetItem>

#include <cmath>
#include <limits>
#include <vector>

#include "relmo/realtime_robot_state.h"
#include "relmo/relmo.h"
#include "robot_info.h"
#include "test_item_frame.h"
#include "ui_friction_test_item.h"
#include "zorv_sdk/common/zorv_exception.h"
#include "zorv_sdk/interface/system_info.h"

namespace kovo {
namespace tovex {

using common_interface::ZorvException;

namespace {

// The members of one joint's parameters in ascending order of their
// characters: the table's rows (the form carries the same header texts).
constexpr const char* kRowNames[] = {"Fc",  "Fs", "Ft1", "Ft2",      "Ft3",  "Fv0", "Fv1",  "Fv2",         "Fv3",
                                     "Vs",  "c1", "c2",  "constant", "frac", "miu", "mode", "pre_friction"};
constexpr int kRows = int(sizeof(kRowNames) / sizeof(kRowNames[0]));
constexpr int kColumns = 6;

// Where a joint's friction is checked: half its maximum speed.
constexpr double kSpeedShare = 0.5;
constexpr double kTorqueShare = 0.5;
constexpr double kTorqueShareN25 = 0.85;

// "joint_MOTOR_ZORV,joint_MOTOR_ZORV,..." -> "MOTOR_ZORV", "MOTOR_ZORV", ...
QStringList typeNames(const QString& text)
{
    // Empty parts are kept so that a name's position stays its joint's: "joint_A,,joint_B" gives
    // "A", "", "B". An empty text gives a list of one empty name, not an empty list.
    QStringList names = text.trimmed().split(QLatin1Char(','));
    for (QString& name : names) {
        name.remove(QStringLiteral("joint_"));
    }
    return names;
}

// Controller software that names its joint models; older and some
// pre-release versions do not, and the description's joint names stand in.
bool namesJointModels(const QString& version)
{
    if (version.isEmpty()) {
        return false;
    }
    // Three separate spans count, the first of them open-ended. A version between them, such as
    // 0.32.0-alpha.50, belongs to none and yields false.
    return TestItemFrame::compareVersions(version, QStringLiteral("0.32.0-alpha.119")) >= 0 ||
           TestItemFrame::isInRange(version, QStringLiteral("0.31.0-rc.27"), QStringLiteral("0.32.0-alpha.1")) ||
           TestItemFrame::isInRange(version, QStringLiteral("0.29.5-rc.21"), QStringLiteral("0.31.0-alpha.1"));
}

QString joined(const QStringList& joints)
{
    return joints.join(QStringLiteral(", "));
}

QString numbers(const std::array<double, 8>& values)
{
    QStringList texts;
    for (const double value : values) {
        texts << QString::number(value);
    }
    return texts.join(QLatin1Char(' '));
}

} // namespace

int check_vtfriction_para_valid(double threshold, const std::array<double, 3>& t, const std::array<double, 8>& p,
                                double speed, double torque_limit, double torque_coefficient)
{
    const double v = speed;
    // For a positive p[7] the exponential fades the step from p[0] to p[1] out as speed grows: at
    // v equal to p[6] it is exp(-1), about 0.368, so Fc 10 and Fs 14 contribute 10 + 4 * 0.368,
    // about 11.47. The quadratic term uses |v| * v and so changes sign with v. A negative speed
    // makes sqrt NaN, which the finiteness test below turns into -1.
    const double value = p[0] + (p[1] - p[0]) * std::exp(-std::pow(std::fabs(v / p[6]), p[7])) + p[2] + p[3] * v -
                         p[4] * std::fabs(v) * v + p[5] * v * v * v +
                         (t[0] + 45 * t[1] + t[2] * std::pow(45.0, -3)) * std::sqrt(v);
    // Worked case: threshold 0.5 and torque_limit 100 give a limit of 50. A value of 20 with
    // coefficient 2 loads 40 and passes; a value of 25 loads exactly 50 and fails, because the
    // limit itself is out of bounds.
    const double limit = threshold * torque_limit;
    const double load = value * torque_coefficient;
    // A NaN would fail the comparison below by itself, but an infinite limit would let every
    // finite load through, so both sides have to be finite.
    if (!std::isfinite(limit) || !std::isfinite(load)) {
        return -1;
    }
    return limit > load ? 0 : -1;
}

FrictionTestItem::FrictionTestItem(int id, QWidget* parent)
    : TestItemInterface(id, parent), ui(new Ui::FrictionTestItem)
{
    ui->setupUi(this);
    setName(tr("Friction parameters have been written and conform to specifications"));
    setTitle(tr("Friction"));
    init();
}

FrictionTestItem::~FrictionTestItem()
{
    delete ui;
}

void FrictionTestItem::init()
{
    QTableWidget* table = ui->tbw_friction;
    table->setFixedHeight(TestItemFrame::tableHeight(table));
    lbl_tbw_friction_top_left_ =
        TestItemFrame::setUpTable(table, tr("Friction"), QStringLiteral("lbl_tbw_friction_top_left_"));
    TestItemFrame::centreCells(table);
    // Nothing to pick in the table: no cell stands out as the current one.
    table->setCurrentCell(-1, -1);

    // Queued, so that a status set by `test` on the exam thread is handled later in this widget's
    // own thread; a direct call would touch widgets from the wrong thread.
    connect(this, &TestItemInterface::sigStatusChanged, this, &FrictionTestItem::onStatusChanged,
            Qt::QueuedConnection);
    reset();
    updateUi();
    TestItemFrame::showHeader(this, ui->lbl_title, ui->frm_status, ui->lbl_status);
}

void FrictionTestItem::showEvent(QShowEvent* event)
{
    TestItemFrame::fitCorner(lbl_tbw_friction_top_left_, ui->tbw_friction);
    TestItemInterface::showEvent(event);
}

void FrictionTestItem::reset()
{
    TestItemFrame::reset(this, {mutex_, tips_}, [this] { friction_data_.clear(); });
}

void FrictionTestItem::setFrictionData(const Rows& rows)
{
    QMutexLocker locker(&mutex_);
    friction_data_ = rows;
}

void FrictionTestItem::updateUi()
{
    // Held to the end, tips included. The mutex is not recursive, so this must not be called by
    // code that already holds mutex_.
    QMutexLocker locker(&mutex_);
    QTableWidget* table = ui->tbw_friction;
    for (int row = 0; row < friction_data_.size(); ++row) {
        const QStringList& texts = friction_data_.at(row);
        for (int column = 0; column < texts.size() && column < kColumns; ++column) {
            if (QTableWidgetItem* cell = table->item(row, column)) {
                cell->setText(texts.at(column));
            }
        }
    }
    TestItemFrame::showTips(ui->frm_tips, ui->lbl_tips, tips_);
}

void FrictionTestItem::onStatusChanged(TestStatus old_status, TestStatus new_status)
{
    Q_UNUSED(old_status)
    TestItemFrame::showStatus(ui->frm_status, ui->lbl_status, new_status);
    updateUi();
}

// Joint numbers count from 1: the texts 1.2 and 3 become {"J1": "1.2", "J2": "3"}. A row outside
// `rows` gives {} instead of an out-of-range access.
QString FrictionTestItem::frictionRowText(const Rows& rows, int row)
{
    if (row < 0 || row >= rows.size()) {
        return QStringLiteral("{}");
    }
    QStringList parts;
    const QStringList& texts = rows.at(row);
    for (int column = 0; column < texts.size(); ++column) {
        parts << QStringLiteral("\"J%1\": \"%2\"").arg(column + 1).arg(texts.at(column));
    }
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

// Builds one line per stored row, such as Fc: {"J1": "1.2"}, and an empty text when nothing has
// been stored. It locks mutex_ itself, so callers must have released it.
QString FrictionTestItem::infoText() const
{
    QMutexLocker locker(&mutex_);
    QStringList lines;
    for (int row = 0; row < friction_data_.size(); ++row) {
        const QString header = row < kRows ? QLatin1String(kRowNames[row]) : QString();
        lines << header + QStringLiteral(": ") + frictionRowText(friction_data_, row);
    }
    return lines.join(QStringLiteral(",\r\n"));
}

void FrictionTestItem::fault(const QString& msg)
{
    // infoText is evaluated, and its lock released, before conclude starts and receives the same
    // mutex.
    TestItemFrame::conclude(this, NG, QtDebugMsg, msg, tr("Tips: ") + msg + QStringLiteral("\r\n") + infoText(),
                            {mutex_, tips_});
}

void FrictionTestItem::warning(const QString& msg)
{
    TestItemFrame::conclude(this, Warning, QtDebugMsg, msg, tr("Tips: ") + msg + QStringLiteral("\r\n") + infoText(),
                            {mutex_, tips_});
}

void FrictionTestItem::success()
{
    TestItemFrame::pass(this, infoText());
}

void FrictionTestItem::clearResults()
{
    reset();
    // A run without values leaves the cells as they were; between exams
    // nothing of an earlier one stays.
    TestItemFrame::clearCells(ui->tbw_friction);
}

TestItemInterface::TestStatus FrictionTestItem::test(std::shared_ptr<zorv_sdk::Relmo> relmo)
{
    qDebug() << "Start test:" << id() << name();
    // Old rows have to go first: an early exit, such as a missing login, would otherwise attach
    // them to its message through infoText.
    reset();
    setStatus(Testing);
    try {
        if (!relmo->hasLogined()) {
            fault(tr("Robot not login."));
            return status();
        }
        const QString version = QString::fromStdString(relmo->getSystemInfo()->getControlSoftwareFullVersion());

        // The joints' limits, from the description of the robot under exam.
        std::vector<double> coefficients;
        std::vector<double> max_speeds;
        std::vector<double> max_torques;
        RobotInfo* info = TestItemFrame::robotInfo(relmo);
        // Without the description read in this exam there are no limits to
        // judge by: the values are shown, not judged.
        const bool described = info && info->hasRobotDescription();
        if (info) {
            // Coefficients the description already holds take precedence; only when it has none
            // are they looked up by motor and gear names, with "joint_" stripped by typeNames.
            coefficients = info->getCurrentTorqueCoe();
            if (coefficients.empty()) {
                const QStringList motors = typeNames(TestItemFrame::customParameter(relmo, "motor_type"));
                const QStringList gears = typeNames(TestItemFrame::customParameter(relmo, "gear_type"));
                coefficients = info->getTorqueCoe(gears, motors);
            }
            max_speeds = info->getVMax();
            max_torques = info->getTorqueMax();
        }

        const int dof = relmo->getRealTimeState()->getDof();
        QStringList models;
        if (namesJointModels(version)) {
            models = TestItemFrame::customParameter(relmo, "joints_model_type_str").split(QLatin1Char(','));
            qDebug() << "real joints_model_type_str:" << models;
        }
        // Also taken when the controller was not asked, since the list is then empty, and when it
        // answered with an empty text: for six joints, sizes 0 and 1 both lead here.
        if (models.size() != dof && info) {
            models = info->getJointNames();
            qDebug() << "config joints_model_type_str:" << models;
        }

        if (TestItemFrame::customParameter(relmo, "hardware_interface_version") == QLatin1String("LEGACY")) {
            warning(tr("The old protocol robotic arm cannot read the friction parameters"));
            return status();
        }

        const QString parameters = TestItemFrame::customParameter(relmo, "joint_friction_params");
        qDebug().noquote() << "joint_friction_params:" << parameters;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(parameters.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError) {
            fault(tr("Json error: %1.").arg(error.errorString()));
            return status();
        }
        // Valid JSON that is not an array gives an empty array here, which the count check below
        // rejects for a robot with joints.
        const QJsonArray joints = document.array();
        // Every row gets one blank text per joint, so the indexing rows[row][j] further down stays
        // in range. Storing the blanks at once also wipes earlier numbers from those cells if a
        // check below fails.
        Rows rows(kRows, QStringList());
        for (QStringList& row : rows) {
            for (int j = 0; j < joints.size(); ++j) {
                row << QString();
            }
        }
        setFrictionData(rows);

        if (joints.size() != dof) {
            fault(tr("The number of friction data does not match the number of joint Dof."));
            return status();
        }
        // An empty array has no first joint: its member count reads as 0.
        const int members = joints.isEmpty() ? 0 : joints.first().toObject().size();
        if (members != kRows) {
            qDebug() << "friction data numbers:" << members << "table rows:" << kRows;
            fault(tr("Friction data numbers is error."));
            return status();
        }

        QStringList not_compliant;
        QStringList nonzero_c;
        QString size_message;
        const auto count = std::size_t(joints.size());
        for (int j = 0; j < joints.size(); ++j) {
            const QJsonObject joint = joints.at(j).toObject();
            bool marked = false;
            int row = 0;
            // Iteration follows the sorted keys, so with the full set of members `row` runs along
            // kRowNames: "Fc" lands in row 0 and "pre_friction" in row 16.
            for (auto member = joint.constBegin(); member != joint.constEnd(); ++member, ++row) {
                const double value = member.value().toDouble();
                // Only the table's rows are shown; members beyond them are not.
                if (row < kRows) {
                    rows[row][j] = QString::number(value, 'g', 4);
                }
                if ((member.key() == QLatin1String("c1") || member.key() == QLatin1String("c2")) && value != 0) {
                    marked = true;
                }
            }
            // Stored after each joint, so a message raised inside the loop or by an exception
            // carries the values read so far.
            setFrictionData(rows);
            if (!described) {
                continue;
            }

            // A joint without a model name is held to the stricter share.
            const double threshold =
                models.value(j).startsWith(QLatin1String("joint_N25")) ? kTorqueShareN25 : kTorqueShare;
            // Values are fetched by name here, independent of the table order, and a missing name
            // reads as 0. The order inside t and p is fixed by check_vtfriction_para_valid, which
            // reads them by index.
            const auto number = [&joint](const char* name) { return joint.value(QLatin1String(name)).toDouble(); };
            const std::array<double, 3> t{number("Ft1"), number("Ft2"), number("Ft3")};
            const std::array<double, 8> p{number("Fc"),  number("Fs"),  number("Fv0"), number("Fv1"),
                                          number("Fv2"), number("Fv3"), number("Vs"),  number("miu")};

            // Both lists are indexed with j below, so they must cover all joints. Their sizes do
            // not change in the loop, so a shortfall, say 5 speeds for 6 joints, shows at the
            // first joint and ends the loop there.
            if (max_speeds.size() < count || max_torques.size() < count) {
                size_message =
                    tr("The joint_max_velocity size:%1 or joint_max_torque size:%2 is less than array size:%3")
                        .arg(max_speeds.size())
                        .arg(max_torques.size())
                        .arg(count);
                warning(size_message);
                not_compliant << QString::number(j + 1);
                break;
            }
            // Without its coefficient a joint's limit cannot be checked.
            double coefficient = std::numeric_limits<double>::quiet_NaN();
            // A coefficient left as NaN makes check_vtfriction_para_valid return -1, so the joint
            // is listed as not compliant and not passed over.
            if (std::size_t(j) < coefficients.size()) {
                coefficient = coefficients[std::size_t(j)];
            } else {
                qWarning() << "No torque coefficient for joint" << j + 1;
            }
            const double speed = max_speeds[std::size_t(j)] * kSpeedShare;
            const double torque_limit = max_torques[std::size_t(j)];
            qDebug().noquote() << "check_vtfriction_para_valid param:" << threshold << t[0] << t[1] << t[2]
                               << numbers(p) << speed << torque_limit << coefficient;
            if (check_vtfriction_para_valid(threshold, t, p, speed, torque_limit, coefficient) != 0) {
                not_compliant << QString::number(j + 1);
            }
            if (marked) {
                nonzero_c << QString::number(j + 1);
            }
        }

        // This case comes first because without a description no joint was checked and the list of
        // failing joints is empty, which would otherwise read as a pass.
        if (!described) {
            warning(tr("The robot description was not read, so the friction data were not checked against the joint "
                       "limits."));
        } else if (!not_compliant.isEmpty() && !size_message.isEmpty()) {
            fault(tr("Friction data for joint %1 is not compliant").arg(joined(not_compliant)) +
                  QStringLiteral(", ") + size_message);
        } else if (!not_compliant.isEmpty()) {
            QString message = tr("Friction data for joint %1 is not compliant").arg(joined(not_compliant));
            if (!nonzero_c.isEmpty()) {
                message += QStringLiteral(", ") +
                           tr("and the c1 and c2 of joint %1 are not all 0").arg(joined(nonzero_c));
            }
            fault(message);
        } else if (!nonzero_c.isEmpty()) {
            warning(tr("The c1 and c2 of joint %1 are not all 0").arg(joined(nonzero_c)));
        } else {
            success();
        }
    } catch (const ZorvException& e) {
        fault(QString::fromUtf8(e.what()));
    }
    return status();
}

} // namespace tovex
} // namespace kovo
