#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <string>
#include <unordered_map>
#include <vector>

namespace kovo {
namespace tovex {

// Gear codes of the joint description files.
enum GearType
{
    GEAR_UNDEFINED = 0,
    GEAR_LEADER_DRIVE = 100,
    GEAR_LEADER_DRIVE_V2 = 101,
    GEAR_BORUI = 200,
    GEAR_BORUI_V2 = 201,
    GEAR_SHIMPO = 300,
    GEAR_LAIFUAL = 400,
    GEAR_HAOZHI = 500,
    GEAR_CHAIFU_RV = 600,
    GEAR_HD = 700,
    GEAR_MANDOLIN = 800,
    GEAR_GUOMAO = 900,
    GEAR_CRRC = 1000,
    GEAR_JIYA = 1100,
    GEAR_TC = 1200,
};

// Motor codes of the joint description files.
enum MotorType
{
    MOTOR_UNDEFINED = 0,
    MOTOR_EMOTOR = 100,
    MOTOR_ZORV = 200,
    MOTOR_ZORV_V2 = 201,
    MOTOR_CHAIFU = 300,
};

// One row of a joint's torque-constant table.
struct FrictionParamLimit
{
    QString gear_type;  // a name of the gear type table
    QString motor_type; // a name of the motor type table
    double torque_constant = 0.0; // rounded to two decimals
};

// One IO point group of the control-box description.
struct IoConfigure
{
    std::string label;
    int num = 0; // number of points
    std::vector<std::string> names;
    std::vector<int> sequence;
    std::vector<int> function;
    std::vector<int> safety_function;
    std::vector<int> safety_function_fixed;
    bool function_lock = false;
    std::vector<int> type; // signal kind per point: 1 voltage, 2 current
    std::vector<double> min;
    std::vector<double> max;
};

// What the description files say about the robot type and the control-box
// type under examination. The files are TOML documents named
// "<type>.conf" in "zorv_description/config/", looked up under the working
// directory first, then under the application root. A file whose whole
// content is the bare name of another file of that folder stands for it.
// Problems are logged, never thrown; a failed load leaves what it could not
// read as it was, and says so through hasRobotDescription and
// hasControlBoxDescription. No lock: loads and reads must not overlap.
class RobotInfo
{
public:
    // Largest point count accepted for one IO group; a group claiming more
    // gets no points (its names then do not match its count).
    static constexpr int kMaxIoPoints = 1024;

    RobotInfo();
    ~RobotInfo();
    RobotInfo(const RobotInfo&) = delete;
    RobotInfo& operator=(const RobotInfo&) = delete;

    // Loads the robot description of `type` (type and sub-type joined by
    // "_") and its joint description files. False when the description or
    // one of its joint files could not be read.
    bool setRobotType(const QString& type);
    // Loads the control-box description of `type`: IO groups and Wi-Fi card.
    // False when the description could not be read.
    bool setControlboxType(const QString& type);
    // Forgets both descriptions: back to the state after construction.
    void clear();

    // The last load of that description read it whole; false before any
    // load and after clear. While false, its values are not the robot's.
    bool hasRobotDescription() const { return robot_described_; }
    bool hasControlBoxDescription() const { return control_box_described_; }

    // Picks per joint the torque constant of the first table row whose gear
    // and motor names equal the given ones (one name per joint, joint 1
    // first) and keeps the result as the current constants. Lists of
    // different length, or more joints asked than described, give an empty
    // result.
    std::vector<double> getTorqueCoe(const QStringList& gear_types, const QStringList& motor_types);
    std::vector<double> getCurrentTorqueCoe() const { return current_torque_coe_; }
    std::vector<double> getTorqueMax() const { return torque_max_; }
    std::vector<double> getVMax() const { return v_max_; }
    // The joint files' names without ".conf", joint 1 first.
    QStringList getJointNames() const { return joint_names_; }
    bool isControlBoxIntegrated() const { return control_box_integrated_; }
    bool hasFirmwareConfig() const { return has_firmware_config_; }
    QString getSlaveMcu() const { return slave_mcu_; }

    const QMap<int, QString>& getGearTypes() const { return gear_types_; }
    const QMap<int, QString>& getMotorTypes() const { return motor_types_; }

    // The eleven groups by section name ("StandardDI", ... "LinkDO"); empty
    // before the first successful load.
    std::unordered_map<std::string, IoConfigure> getIoConfigures() const { return io_configures_; }
    bool isWnicIntegrated() const { return wnic_intergated_; }

private:
    QMap<int, QString> gear_types_;
    QMap<int, QString> motor_types_;
    bool robot_described_ = false;
    bool control_box_described_ = false;
    std::vector<double> v_max_;
    std::vector<std::vector<FrictionParamLimit>> friction_param_limits_;
    std::vector<double> current_torque_coe_;
    std::vector<double> torque_max_;
    QStringList joint_names_;
    bool control_box_integrated_ = false;
    bool has_firmware_config_ = false;
    QString slave_mcu_;
    bool wnic_intergated_ = false;
    std::unordered_map<std::string, IoConfigure> io_configures_;
};

} // namespace tovex
} // namespace kovo
