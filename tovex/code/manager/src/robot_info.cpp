/*
 * Reads the TOML description files of a robot and its control box into the fields of RobotInfo.
 * Both setters take the same path: locate finds the file, followLinks resolves link files,
 * readToml parses, and small readers turn nodes into values, with defaults for missing or mistyped
 * ones. setRobotType then opens one more file per joint and collects the friction rows that
 * getTorqueCoe searches later, so it has to run before getTorqueCoe. Each setter lowers its
 * "described" flag first and raises it only at the end, so an early return leaves it false.
 */
#include "robot_info.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include <toml++/toml.h>

#include "utils.h"

namespace kovo {
namespace tovex {

namespace {

// Each name serves three times: as the section looked up in the control box file, as the key in
// io_configures_ and as the label when the file gives none.
const char* const kIoSections[] = {"StandardDI", "StandardDO", "ToolDIO", "ConfigurableDI",
                                   "ConfigurableDO", "StandardAI", "StandardAO", "ToolAI",
                                   "ToolAO", "LinkDI", "LinkDO"};

// Largest integer a double holds exactly.
constexpr std::int64_t kExactDoubleLimit = std::int64_t(1) << 53;

// Value reading rules of the description files: a missing value or one of
// another type reads as the default.

int intCode(const toml::node* node)
{
    // Integers and whole floating-point values pass when they fit an int, and booleans give 1 or
    // 0. So 3.0 reads as 3, while 3.5, NaN and 5000000000 all read as 0.
    if (!node) {
        return 0;
    }
    if (const auto* v = node->as_integer()) {
        const std::int64_t x = v->get();
        return x >= std::numeric_limits<int>::min() && x <= std::numeric_limits<int>::max() ? int(x) : 0;
    }
    if (const auto* v = node->as_floating_point()) {
        const double d = v->get();
        // The finite test and the range test below must both hold before the cast, because
        // converting a double outside the range of int is undefined behaviour.
        const bool whole = std::isfinite(d) && d == std::trunc(d);
        return whole && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max() ? int(d) : 0;
    }
    if (const auto* v = node->as_boolean()) {
        return v->get() ? 1 : 0;
    }
    return 0;
}

double number(const toml::node* node)
{
    if (!node) {
        return 0.0;
    }
    if (const auto* v = node->as_floating_point()) {
        return v->get();
    }
    if (const auto* v = node->as_integer()) {
        const std::int64_t x = v->get();
        // An integer beyond 2^53 could change its value in a double, so it reads as 0.0 instead of
        // as a rounded number.
        return x >= -kExactDoubleLimit && x <= kExactDoubleLimit ? double(x) : 0.0;
    }
    return 0.0;
}

bool flag(const toml::node* node)
{
    if (!node) {
        return false;
    }
    if (const auto* v = node->as_boolean()) {
        return v->get();
    }
    // Files may write a flag as 0 or 1; any integer but 0 counts as true. A floating-point value
    // or a string gives false.
    if (const auto* v = node->as_integer()) {
        return v->get() != 0;
    }
    return false;
}

std::string text(const toml::node* node)
{
    const auto* v = node ? node->as_string() : nullptr;
    return v ? v->get() : std::string();
}

std::vector<std::string> textArray(const toml::node* node)
{
    std::vector<std::string> out;
    if (const auto* array = node ? node->as_array() : nullptr) {
        for (const toml::node& element : *array) {
            // Elements that are not strings are skipped, so the result can be shorter than the
            // array and later entries move up.
            if (const auto* v = element.as_string()) {
                out.push_back(v->get());
            }
        }
    }
    return out;
}

std::vector<double> numberArray(const toml::node* node)
{
    std::vector<double> out;
    if (const auto* array = node ? node->as_array() : nullptr) {
        for (const toml::node& element : *array) {
            if (const auto* i = element.as_integer()) {
                out.push_back(double(i->get()));
            } else if (const auto* f = element.as_floating_point()) {
                out.push_back(f->get());
            } else {
                // An element that is no number still takes its place as 0.0, so that the values
                // behind it keep their index.
                out.push_back(0.0);
            }
        }
    }
    return out;
}

// Integer elements cut to their low 32 bits; other elements skipped.
std::vector<int> intArray(const toml::node* node)
{
    std::vector<int> out;
    if (const auto* array = node ? node->as_array() : nullptr) {
        for (const toml::node& element : *array) {
            if (const auto* v = element.as_integer()) {
                // The step through the unsigned type drops the high bits in a defined way:
                // 4294967297, which is 2^32 + 1, reads as 1.
                out.push_back(int(std::int32_t(std::uint32_t(v->get()))));
            }
        }
    }
    return out;
}

// A member of a table; a node that is no table reads like an empty one.
const toml::node* member(const toml::node* table, const char* key)
{
    const auto* t = table ? table->as_table() : nullptr;
    return t ? t->get(key) : nullptr;
}

template <typename T>
void fit(std::vector<T>& list, int size, T fill)
{
    // Cuts a list that is too long and pads one that is too short: {5, 6} with size 4 and fill 1
    // becomes {5, 6, 1, 1}. The size must not be negative, since the cast would turn it into a
    // huge count; ioGroup calls this only after checking its number of points.
    list.resize(std::size_t(size), fill);
}

// A description file of one type and the folder it was found in.
struct Located
{
    QString path; // "<base>/zorv_description/config/<type>.conf"
    QString dir;  // "<base>/zorv_description/config/"
};

std::optional<Located> locate(const QString& type)
{
    const auto pathUnder = [&type](const QString& base) {
        return QStringLiteral("%1/zorv_description/config/%2.conf").arg(base, type);
    };
    // A description below the working directory wins over the one shipped below the application
    // root. The base is kept with the path, so that links and joint files are then looked up in
    // the same folder.
    QString base = Utils::getCurrentPath();
    QString path = pathUnder(base);
    if (!QFileInfo::exists(path)) {
        base = Utils::getAppRootPath();
        path = pathUnder(base);
        if (!QFileInfo::exists(path)) {
            qWarning().noquote() << "Cannot find Robot model configuration file for" << type
                                 << ", please make sure" << path << "exist.";
            return std::nullopt;
        }
    }
    return Located{path, base + QStringLiteral("/zorv_description/config/")};
}

// Whether `path` names something inside the description folder `dir`.
bool inside(const QString& dir, const QString& path)
{
    // Cleaning resolves ".." parts before the comparison. The added "/" keeps a sibling such as
    // "config2" from passing as part of "config", and it also means that the folder itself does
    // not count as inside.
    return QDir::cleanPath(path).startsWith(QDir::cleanPath(dir) + QLatin1Char('/'));
}

// Follows link files from `path`: while the file's first line (as read, line
// end included) names an entry of `dir`, that entry stands for it. Gives the
// file to read, or an empty text when a link leads out of `dir` or back to
// a file already visited.
QString followLinks(const QString& dir, QString path)
{
    QSet<QString> visited;
    for (;;) {
        visited.insert(QDir::cleanPath(path));
        QByteArray name;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            // Only the first line matters. A link file holds the bare name of another entry
            // without a line end, for example "base.conf"; an ordinary description starts with a
            // line that names no existing entry.
            name = file.readLine();
            file.close();
        } else {
            qDebug().noquote() << file.errorString();
        }
        // An empty file, or one that cannot be opened, ends the chain here; readToml then meets
        // the same path and reports the outcome.
        if (name.isEmpty()) {
            return path;
        }
        const QString next = QDir(dir).filePath(QString::fromUtf8(name));
        if (!QFileInfo::exists(next)) {
            return path;
        }
        // filePath returns an absolute name unchanged and keeps ".." parts, so the target is
        // checked before it is opened.
        if (!inside(dir, next)) {
            qWarning().noquote() << "Description link" << path << "leads out of" << dir << "- not followed";
            return QString();
        }
        // Without this check two files that name each other would keep the loop running forever.
        // Cleaned paths are compared, so different spellings of one path count as the same.
        if (visited.contains(QDir::cleanPath(next))) {
            qWarning().noquote() << "Description link" << path << "leads back to" << next << "- not followed";
            return QString();
        }
        path = next;
    }
}

// The two failures are kept apart because setRobotType skips a joint whose file does not open, but
// gives up the whole load on a syntax error.
enum class ReadResult
{
    Ok,
    NotOpened,
    SyntaxError,
};

ReadResult readToml(const QString& path, const char* failureText, toml::table& document)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << file.errorString();
        return ReadResult::NotOpened;
    }
    // The round trip through QString replaces malformed UTF-8 with replacement characters, so the
    // parser gets well-formed input.
    QByteArray bytes = QString::fromUtf8(file.readAll()).toUtf8();
    // The text ends at the first NUL byte, and whatever follows it is ignored.
    const int nul = bytes.indexOf('\0');
    if (nul >= 0) {
        bytes.truncate(nul);
    }
    try {
        document = toml::parse(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    } catch (const toml::parse_error& e) {
        const std::string_view description = e.description();
        qCritical().noquote() << QString::fromUtf8(failureText) + QLatin1Char('\n') +
                                     QString::fromUtf8(description.data(), int(description.size())) +
                                     QLatin1Char('\n');
        return ReadResult::SyntaxError;
    }
    return ReadResult::Ok;
}

// Locates, follows and parses the description file of `type`; the path read
// and its folder on success.
std::optional<Located> loadDescription(const QString& type, const char* failureText, toml::table& document)
{
    // The document is filled only when every step succeeds; the setters return before touching
    // their data fields when this gives nothing.
    const std::optional<Located> located = locate(type);
    if (!located) {
        return std::nullopt;
    }
    // Only the name after the last "/" is looked up in the folder; a name
    // that is not plain ASCII does not pass unchanged.
    const QString name = located->path.mid(located->path.lastIndexOf(QLatin1Char('/')) + 1);
    const QString path = followLinks(located->dir, located->dir + QString::fromUtf8(name.toLatin1()));
    if (path.isEmpty() || readToml(path, failureText, document) != ReadResult::Ok) {
        return std::nullopt;
    }
    // The path is the file really read, after any links, while the folder stays the one that
    // locate chose. setRobotType builds the joint paths from that folder.
    return Located{path, located->dir};
}

IoConfigure ioGroup(const toml::node* section, const char* sectionName)
{
    // A null section is fine: each member then reads as missing, and the group comes back with the
    // section name as its label and 0 points.
    IoConfigure group;
    const toml::node* label = member(section, "label");
    // Only a label that is a string replaces the section name; an empty string is kept as the
    // label.
    group.label = label && label->is_string() ? text(label) : std::string(sectionName);
    group.num = intCode(member(section, "num"));
    group.function_lock = flag(member(section, "function_lock"));
    if (group.num <= 0) {
        return group;
    }
    // The limit is tested before any list is built, so a wrong number in the file cannot cause
    // huge allocations. The group keeps the claimed number while its lists stay empty, so readers
    // have to go by the list sizes.
    if (group.num > RobotInfo::kMaxIoPoints) {
        qWarning().noquote() << "IO group" << sectionName << "claims" << group.num << "points, more than"
                             << RobotInfo::kMaxIoPoints << "- no points read";
        return group;
    }
    const toml::node* names = member(section, "name");
    // An array gives the names as they stand and is not fitted to the number of points. A single
    // string is a prefix: "DI" with 3 points gives "DI[0]", "DI[1]" and "DI[2]".
    if (names && names->is_array()) {
        group.names = textArray(names);
    } else if (names && names->is_string()) {
        const std::string prefix = text(names);
        for (int i = 0; i < group.num; ++i) {
            group.names.push_back(prefix + "[" + std::to_string(i) + "]");
        }
    }
    group.sequence = intArray(member(section, "sequence"));
    // A sequence of the wrong length is dropped as a whole, not padded, and the points keep their
    // natural order: 4 points give 0, 1, 2, 3.
    if (int(group.sequence.size()) != group.num) {
        group.sequence.clear();
        for (int i = 0; i < group.num; ++i) {
            group.sequence.push_back(i);
        }
    }
    // From here on each list is brought to exactly one entry per point, so one index serves them
    // all. Points the file leaves out get 0, except for a type of 1 and a maximum of 10.0.
    group.function = intArray(member(section, "function"));
    fit(group.function, group.num, 0);
    group.safety_function = intArray(member(section, "safety_function"));
    fit(group.safety_function, group.num, 0);
    group.safety_function_fixed = intArray(member(section, "safety_function_fixed"));
    fit(group.safety_function_fixed, group.num, 0);
    group.type = intArray(member(section, "type"));
    fit(group.type, group.num, 1);
    group.min = numberArray(member(section, "min"));
    fit(group.min, group.num, 0.0);
    group.max = numberArray(member(section, "max"));
    fit(group.max, group.num, 10.0);
    return group;
}

} // namespace

RobotInfo::RobotInfo()
{
    // Turns the numeric codes of the joint files into the texts that getTorqueCoe compares with
    // its arguments. A code without an entry falls back to the text of GEAR_UNDEFINED, so that
    // entry has to stay.
    gear_types_ = {
        {GEAR_UNDEFINED, QStringLiteral("GEAR_UNDEFINED")},
        {GEAR_LEADER_DRIVE, QStringLiteral("GEAR_LEADER_DRIVE")},
        {GEAR_LEADER_DRIVE_V2, QStringLiteral("GEAR_LEADER_DRIVE_V2")},
        {GEAR_BORUI, QStringLiteral("GEAR_BORUI")},
        {GEAR_BORUI_V2, QStringLiteral("GEAR_BORUI_V2")},
        {GEAR_SHIMPO, QStringLiteral("GEAR_SHIMPO")},
        {GEAR_LAIFUAL, QStringLiteral("GEAR_LAIFUAL")},
        {GEAR_HAOZHI, QStringLiteral("GEAR_HAOZHI")},
        {GEAR_CHAIFU_RV, QStringLiteral("GEAR_CHAIFU_RV")},
        {GEAR_HD, QStringLiteral("GEAR_HD")},
        {GEAR_MANDOLIN, QStringLiteral("GEAR_MANDOLIN")},
        {GEAR_GUOMAO, QStringLiteral("GEAR_GUOMAO")},
        {GEAR_CRRC, QStringLiteral("GEAR_CRRC")},
        {GEAR_JIYA, QStringLiteral("GEAR_JIYA")},
        {GEAR_TC, QStringLiteral("GEAR_TC")},
    };
    // Works like the gear table, with MOTOR_UNDEFINED as the fallback.
    motor_types_ = {
        {MOTOR_UNDEFINED, QStringLiteral("MOTOR_UNDEFINED")},
        {MOTOR_EMOTOR, QStringLiteral("MOTOR_EMOTOR")},
        {MOTOR_ZORV, QStringLiteral("MOTOR_ZORV")},
        {MOTOR_ZORV_V2, QStringLiteral("MOTOR_ZORV_V2")},
        {MOTOR_CHAIFU, QStringLiteral("MOTOR_CHAIFU")},
    };
}

RobotInfo::~RobotInfo() = default;

bool RobotInfo::setRobotType(const QString& type)
{
    constexpr char kFailure[] = "Parsing Robot config file failed:";
    // Lowered before anything can fail, so that no early return leaves the mark of an earlier load
    // standing.
    robot_described_ = false;
    toml::table document;
    bool complete = true;
    const std::optional<Located> file = loadDescription(type, kFailure, document);
    if (!file) {
        return false;
    }

    if (const toml::node* joint = document.get("Joint")) {
        const std::vector<std::string> files = textArray(member(joint, "joint"));
        const std::size_t n = files.size();
        // These lists are indexed by the joint's place in the file list, and they get their size
        // before the loop so that a skipped joint does not shift the others.
        torque_max_.resize(n, 0.0);
        v_max_.resize(n, 0.0);
        friction_param_limits_.resize(n);
        // Once emptied, the list is filled with 0.0 by the next getTorqueCoe call, so no
        // coefficient of the previous robot carries over.
        current_torque_coe_.clear();
        joint_names_.clear();

        for (std::size_t i = 0; i < n; ++i) {
            const QString name = QString::fromStdString(files[i]);
            // The name is added before any check, so joint_names_ has an entry for skipped joints
            // too and stays in step with the other lists. "j1.conf" becomes "j1".
            joint_names_ << QString(name).remove(QStringLiteral(".conf"));
            const QString start = file->dir + name;
            // followLinks checks only the targets of links, not the path it starts from, so a
            // joint name with ".." parts has to be caught here.
            if (!inside(file->dir, start)) {
                qWarning().noquote() << "Joint description" << name << "lies outside" << file->dir << "- skipped";
                complete = false;
                continue;
            }
            const QString path = followLinks(file->dir, start);
            if (path.isEmpty()) {
                complete = false;
                continue;
            }
            toml::table jointDocument;
            const ReadResult read = readToml(path, kFailure, jointDocument);
            // One unreadable joint does not stop the others from loading, but the call returns
            // false in the end.
            if (read == ReadResult::NotOpened) {
                complete = false;
                continue;
            }
            if (read == ReadResult::SyntaxError) {
                // Leaves at once, with the joints read so far still in the fields and
                // robot_described_ false.
                return false;
            }
            torque_max_[i] = number(jointDocument.get("torque_max"));
            v_max_[i] = number(jointDocument.get("v_max"));

            std::vector<FrictionParamLimit>& rows = friction_param_limits_[i];
            const toml::array* limits = jointDocument.get_as<toml::array>("FrictionParamLimits");
            // Starts from fresh rows, and from none when the joint has no such array, so nothing
            // remains from an earlier load.
            rows.assign(limits ? limits->size() : 0, FrictionParamLimit{});
            for (std::size_t j = 0; j < rows.size(); ++j) {
                const toml::node* row = limits->get(j);
                // A row that is no table, or that lacks the key, reads as code 0; a code the map
                // does not know gives the undefined text.
                rows[j].gear_type = gear_types_.value(intCode(member(row, "gear_type")),
                                                      gear_types_.value(GEAR_UNDEFINED));
                rows[j].motor_type = motor_types_.value(intCode(member(row, "motor_type")),
                                                        motor_types_.value(MOTOR_UNDEFINED));
                // Rounds to two decimals by way of text: 0.1267 becomes "0.13" and then 0.13.
                rows[j].torque_constant =
                    QString::number(number(member(row, "torque_constant")), 'f', 2).toDouble();
            }
        }
        // Has to follow the loop, because the robot's own list replaces all the speeds taken from
        // the joint files, not single entries.
        if (const toml::node* speeds = member(joint, "v_joint_override")) {
            v_max_ = numberArray(speeds);
        }
        qInfo().noquote() << "Load 'Joint' configuration from" << file->path;
    } else {
        qInfo().noquote() << "No 'Joint' configuration found in" << file->path;
    }

    if (const toml::node* box = document.get("ControlBox")) {
        control_box_integrated_ = flag(member(box, "integrated"));
        qInfo() << "integrated:" << control_box_integrated_;
    }

    if (const toml::node* firmware = document.get("Firmware")) {
        has_firmware_config_ = true;
        slave_mcu_ = QString::fromStdString(text(member(firmware, "slave_mcu")));
    } else {
        // Resets both fields, so that a robot without this section does not keep the firmware data
        // of the one before.
        has_firmware_config_ = false;
        slave_mcu_.clear();
    }
    // False when at least one joint was skipped, even though the other data was loaded.
    robot_described_ = complete;
    return complete;
}

bool RobotInfo::setControlboxType(const QString& type)
{
    control_box_described_ = false;
    toml::table document;
    const std::optional<Located> file = loadDescription(type, "Parsing control box config file failed:", document);
    if (!file) {
        return false;
    }

    // Cleared only once the file has been parsed, so a failed load leaves the earlier groups in
    // place with control_box_described_ false.
    io_configures_.clear();
    for (const char* section : kIoSections) {
        // Every listed section gets an entry, with 0 points when the file does not have it, so
        // lookups by these names find a group after a successful load.
        io_configures_[section] = ioGroup(document.get(section), section);
    }

    if (const toml::node* wifi = document.get("WiFi")) {
        // The key has to be spelled in the files exactly as it is here; any other spelling reads
        // as false.
        wnic_intergated_ = flag(member(wifi, "wnic_intergated"));
        qInfo().noquote() << "Load 'WiFi' configuration from" << file->path;
        qInfo() << "wnic_intergated_:" << wnic_intergated_;
    } else {
        qInfo().noquote() << "No 'WiFi' configuration found in" << file->path;
    }
    control_box_described_ = true;
    return true;
}

void RobotInfo::clear()
{
    // Resets what the two setters load. The gear and motor tables stay, since the constructor
    // fills them and the next setRobotType needs them.
    robot_described_ = false;
    control_box_described_ = false;
    v_max_.clear();
    friction_param_limits_.clear();
    current_torque_coe_.clear();
    torque_max_.clear();
    joint_names_.clear();
    control_box_integrated_ = false;
    has_firmware_config_ = false;
    slave_mcu_.clear();
    wnic_intergated_ = false;
    io_configures_.clear();
}

std::vector<double> RobotInfo::getTorqueCoe(const QStringList& gear_types, const QStringList& motor_types)
{
    // The lists are read in pairs, one gear and one motor per joint, so different lengths give an
    // empty result.
    if (gear_types.size() != motor_types.size()) {
        return {};
    }
    const std::size_t n = std::size_t(gear_types.size());
    current_torque_coe_.resize(n, 0.0);
    // Guards the indexing below: limits for 6 joints and a request for 7 give an empty result,
    // while a request for fewer joints than were loaded is fine.
    if (friction_param_limits_.size() < n) {
        qWarning() << "friction_param_limits_ size:" << friction_param_limits_.size()
                   << " ,less than required size:" << n;
        return {};
    }
    for (std::size_t i = 0; i < n; ++i) {
        for (const FrictionParamLimit& row : friction_param_limits_[i]) {
            // Both texts must match exactly, in the spelling of the two tables, such as "GEAR_HD"
            // with "MOTOR_ZORV". The first matching row wins, so the order of rows in the joint
            // file matters when a pair occurs twice.
            if (row.gear_type == gear_types[int(i)] && row.motor_type == motor_types[int(i)]) {
                current_torque_coe_[i] = row.torque_constant;
                break;
            }
        }
    }
    return current_torque_coe_;
}

} // namespace tovex
} // namespace kovo
