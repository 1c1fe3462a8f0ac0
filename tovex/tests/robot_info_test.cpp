/*
 * Checks how RobotInfo loads robot and control-box descriptions: a test writes small .conf files
 * into a temporary workspace, loads them by type name and compares the getters and log lines with
 * expected values. Helpers at the top build the files, and LogCapture swaps in its own Qt message
 * handler while log lines matter. Several tests load one type after another into the same
 * RobotInfo, because what a later load keeps from an earlier one is part of the check, so the
 * order of their calls matters. Unlike the workspaces, the application root is shared between
 * tests and is cleared of descriptions before each one.
 */
#include <QDir>
#include <QDirIterator>
#include <QtTest>

#include <cmath>

#include "robot_info.h"
#include "test_support.h"
#include "utils.h"

using kovo::tovex::IoConfigure;
using kovo::tovex::RobotInfo;
using kovo::tovex::Utils;
using tovex_test::TempWorkspace;

namespace {

// Collects the log lines of its lifetime.
class LogCapture
{
public:
    // The target list is set before the handler goes in, so the first message already has a place
    // to go. The earlier handler is kept for the destructor and gets nothing in between, as
    // messages are not passed on to it.
    LogCapture()
    {
        lines_ = &lines;
        previous_ = qInstallMessageHandler(&LogCapture::handler);
    }
    // Puts the earlier handler back before dropping the pointer. This also runs when a failed
    // QVERIFY or QCOMPARE returns from the test early, so no handler is left writing into a dead
    // list.
    ~LogCapture()
    {
        qInstallMessageHandler(previous_);
        lines_ = nullptr;
    }
    // A copy would put the earlier handler back a second time and would not receive messages
    // itself, since lines_ points at the first object's list.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The type must match exactly, while the text need only contain the part. Asking for a warning
    // does not find the same text logged as critical.
    bool contains(QtMsgType type, const QString& part) const
    {
        for (const auto& line : lines) {
            if (line.first == type && line.second.contains(part)) {
                return true;
            }
        }
        return false;
    }

    QList<QPair<QtMsgType, QString>> lines;

private:
    static void handler(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (lines_) {
            lines_->append({type, message});
        }
    }

    // A Qt message handler is a plain function with no context argument, so it reaches the list
    // through a static. There is one such pointer, so captures must not overlap: the end of an
    // inner one sets it to null, and the outer one would collect nothing more.
    static inline QList<QPair<QtMsgType, QString>>* lines_ = nullptr;
    QtMessageHandler previous_ = nullptr;
};

// The tests rely on the same folder layout below the working directory and below the application
// root, so a fallback case differs from a normal one in the base alone.
QString configDir(const QString& base)
{
    return base + QStringLiteral("/zorv_description/config");
}

// Writes description files below `base` (the working directory or the
// application root).
void put(const QString& base, const QString& name, const QByteArray& content)
{
    // QVERIFY returns from this helper alone. A failed write marks the test as failed, but the
    // calling test runs on without the file, so the first reported failure is the one to look at.
    QVERIFY(tovex_test::writeAll(configDir(base) + QLatin1Char('/') + name, content));
}

void copyFixtures(const QString& base)
{
    // The macro has to be a string literal, since it is joined with "/config" at compile time. The
    // iterator does not descend into sub-folders, and the copies get the files' contents under the
    // same names.
    QDirIterator it(QStringLiteral(TOVEX_TEST_DESCRIPTIONS "/config"), QDir::Files);
    while (it.hasNext()) {
        it.next();
        put(base, it.fileName(), tovex_test::readAll(it.filePath()));
    }
}

// Being a call, its parentheses keep the commas of the list from splitting the arguments of
// QCOMPARE. Vectors are compared with ==, so their elements must match exactly, whereas QCOMPARE
// allows a small tolerance for two single doubles.
std::vector<double> doubles(std::initializer_list<double> values)
{
    return std::vector<double>(values);
}

// A robot with one joint file per given body.
void putRobot(const QString& base, const QString& type, const QList<QByteArray>& joints,
              const QByteArray& extra = QByteArray())
{
    // Joint files are numbered from 1 and listed in the same order. Two bodies for type R1 give
    // R1_j1.conf and R1_j2.conf and the line: joint = ["R1_j1.conf", "R1_j2.conf"].
    QByteArray list;
    for (int i = 0; i < joints.size(); ++i) {
        const QByteArray name = type.toUtf8() + "_j" + QByteArray::number(i + 1) + ".conf";
        list += (i ? ", \"" : "\"") + name + "\"";
        put(base, QString::fromUtf8(name), joints[i]);
    }
    // The extra text follows the joint line directly, so keys at its start still belong to [Joint]
    // until it opens a section of its own. The v_joint_override case in robotFileSections depends
    // on this.
    put(base, type + QStringLiteral(".conf"), "[Joint]\njoint = [" + list + "]\n" + extra);
}

// Numbers are written with one decimal, so 10 becomes 10.0 and is read as a float, and a value
// such as 0.12 would be rounded to 0.1.
QByteArray jointFile(double torque, double speed)
{
    return "torque_max = " + QByteArray::number(torque, 'f', 1) + "\nv_max = " + QByteArray::number(speed, 'f', 1) +
           "\n";
}

} // namespace

class RobotInfoTest : public QObject
{
    Q_OBJECT

private:
    QString appRoot() const { return Utils::getAppRootPath(); }

private slots:
    // Qt Test runs this before each test function and each data row. A description left below the
    // application root by one test would otherwise be found as a fallback by a later one that
    // expects a type to be absent.
    void init() { QDir(appRoot() + QStringLiteral("/zorv_description")).removeRecursively(); }
    // No init() follows the last test, so its leftovers are removed here.
    void cleanupTestCase() { init(); }

    void typeTables()
    {
        // Nothing is loaded here: the type tables are there from construction, while the values
        // that come from description files start out empty or false.
        RobotInfo info;
        QCOMPARE(info.getGearTypes().size(), 15);
        QCOMPARE(info.getGearTypes().value(1200), QStringLiteral("GEAR_TC"));
        QCOMPARE(info.getGearTypes().value(101), QStringLiteral("GEAR_LEADER_DRIVE_V2"));
        // Comparing the whole key list, in ascending order, also catches an added or dropped code.
        // The extra parentheses keep its commas out of the macro's argument list.
        QCOMPARE(info.getMotorTypes().keys(), (QList<int>{0, 100, 200, 201, 300}));
        QCOMPARE(info.getMotorTypes().value(201), QStringLiteral("MOTOR_ZORV_V2"));
        QVERIFY(info.getVMax().empty());
        QVERIFY(info.getIoConfigures().empty());
        QVERIFY(!info.isControlBoxIntegrated() && !info.hasFirmwareConfig() && !info.isWnicIntegrated());
    }

    // The shipped descriptions of one robot type and one control box.
    void shippedDescriptions()
    {
        TempWorkspace ws;
        copyFixtures(ws.path());
        RobotInfo info;
        QVERIFY(info.setRobotType(QStringLiteral("ZR5_A")));
        // A joint's name is its file name without .conf. Names may repeat, as joints of the same
        // build share one file, so a name does not identify a joint; its position does.
        QCOMPARE(info.getJointNames(),
                 (QStringList{"zr5_joint_large", "zr5_joint_large", "zr5_joint_medium", "zr5_joint_small",
                              "zr5_joint_small", "zr5_joint_small"}));
        QCOMPARE(info.getTorqueMax(), doubles({150, 150, 56, 28, 28, 28}));
        QCOMPARE(info.getVMax(), doubles({3.14, 3.14, 3.14, 3.92, 3.92, 3.92}));
        QVERIFY(!info.isControlBoxIntegrated());
        QVERIFY(info.hasFirmwareConfig());
        QCOMPARE(info.getSlaveMcu(), QStringLiteral("gd32f4"));

        const QStringList gears = {"GEAR_HD", "GEAR_LEADER_DRIVE", "GEAR_BORUI", "GEAR_LEADER_DRIVE",
                                   "GEAR_LEADER_DRIVE", "GEAR_LEADER_DRIVE"};
        const QStringList motors = {"MOTOR_ZORV_V2", "MOTOR_ZORV", "MOTOR_EMOTOR", "MOTOR_ZORV", "MOTOR_ZORV",
                                    "MOTOR_CHAIFU"};
        // Gear and motor are matched together, joint by joint. Joints 4 to 6 share one file and
        // one gear, and the motor alone makes the difference between 0.06 and 0.0.
        QCOMPARE(info.getTorqueCoe(gears, motors), doubles({0.12, 0.12, 0.09, 0.06, 0.06, 0.0}));
        // The result of the last lookup is kept in the object and can be read again without the
        // type lists.
        QCOMPARE(info.getCurrentTorqueCoe(), doubles({0.12, 0.12, 0.09, 0.06, 0.06, 0.0}));

        // The second control-box file is a link to the first.
        for (const QString& type : {QStringLiteral("CB_S1"), QStringLiteral("CB_S1_V2")}) {
            RobotInfo box;
            QVERIFY(box.setControlboxType(type));
            // Held as a local so that the references taken from it below stay valid to the end of
            // the loop body.
            const auto groups = box.getIoConfigures();
            QCOMPARE(groups.size(), std::size_t(11));
            QVERIFY(box.isWnicIntegrated());
            const IoConfigure& di = groups.at("StandardDI");
            QCOMPARE(di.label, std::string("Standard digital inputs"));
            QCOMPARE(di.num, 16);
            QCOMPARE(di.names.size(), std::size_t(16));
            // A count of 16 gives indexes 0 to 15, so this is the last name.
            QCOMPARE(di.names[15], std::string("DI[15]"));
            QCOMPARE(groups.at("ToolDIO").names[3], std::string("TIO3"));
            QVERIFY(groups.at("ToolDIO").function_lock);
            QCOMPARE(groups.at("ConfigurableDI").safety_function, (std::vector<int>{3, 3, 0, 0, 0, 0, 0, 0}));
            QCOMPARE(groups.at("StandardAI").type, (std::vector<int>{1, 2}));
            QCOMPARE(groups.at("StandardAI").max, doubles({10, 20}));
            QCOMPARE(groups.at("ToolAI").sequence, (std::vector<int>{1, 0}));
            // A group without points still has its entry in the map, so at() finds it instead of
            // throwing.
            QCOMPARE(groups.at("LinkDO").label, std::string("LinkDO"));
            QCOMPARE(groups.at("LinkDO").num, 0);
        }
    }

    // Not in the working directory: the application root's folder is used,
    // for the joint files too.
    void applicationRootFallback()
    {
        TempWorkspace ws;
        // Written below the application root alone, so the first load has to fall back to it for
        // R1.conf.
        putRobot(appRoot(), QStringLiteral("R1"), {jointFile(10, 1), jointFile(20, 2)});
        // A joint file of the same name in the working directory is not used.
        put(ws.path(), QStringLiteral("R1_j1.conf"), jointFile(99, 9));
        RobotInfo info;
        info.setRobotType(QStringLiteral("R1"));
        QCOMPARE(info.getTorqueMax(), doubles({10, 20}));

        // The working directory wins when both have the type.
        putRobot(ws.path(), QStringLiteral("R1"), {jointFile(30, 3)});
        info.setRobotType(QStringLiteral("R1"));
        QCOMPARE(info.getTorqueMax(), doubles({30}));
    }

    void missingDescriptionChangesNothing()
    {
        TempWorkspace ws;
        // This load gives the values that the failed loads below must leave alone: torque 10 and
        // the integrated flag.
        putRobot(ws.path(), QStringLiteral("R1"), {jointFile(10, 1)}, "[ControlBox]\nintegrated = true\n");
        RobotInfo info;
        info.setRobotType(QStringLiteral("R1"));
        // Started after the good load, so the lines found below come from the failed ones.
        LogCapture log;
        QVERIFY(!info.setRobotType(QStringLiteral("R9")));
        QVERIFY(!info.setControlboxType(QStringLiteral("B9")));
        QCOMPARE(info.getTorqueMax(), doubles({10}));
        QVERIFY(info.isControlBoxIntegrated());
        QVERIFY(log.contains(QtWarningMsg, QStringLiteral("Cannot find Robot model configuration file for R9")));
        // The warning names the full path tried in the application root, which tells a user where
        // a description may be placed.
        QVERIFY(log.contains(QtWarningMsg, appRoot() + QStringLiteral("/zorv_description/config/R9.conf")));
        QVERIFY(log.contains(QtWarningMsg, QStringLiteral("Cannot find Robot model configuration file for B9")));

        // Only a plain ASCII type name is looked up unchanged.
        putRobot(ws.path(), QStringLiteral("RÄ"), {jointFile(50, 5)});
        info.setRobotType(QStringLiteral("RÄ"));
        QCOMPARE(info.getTorqueMax(), doubles({10}));
    }

    // What a robot file resolves to, by its content and the folder's other files.
    void linkFiles_data()
    {
        QTest::addColumn<QByteArray>("robot");        // content of R.conf
        QTest::addColumn<QStringList>("others");      // "name=content" in the folder
        QTest::addColumn<QStringList>("outside");     // "name=content" next to the folder
        // Values in the rows must have exactly the column's type, so torques are written 5.0 and
        // not 5. A torque of -1 cannot be mistaken for a loaded one, as the files here give 5.
        QTest::addColumn<double>("torque");           // joint 1's torque after the load; -1: nothing loaded
        QTest::addColumn<QString>("log");             // a warning or critical line expected

        const QString real = QStringLiteral("real.conf=[Joint]\njoint = [\"j.conf\"]\n");
        QTest::newRow("plain file") << QByteArray("[Joint]\njoint = [\"j.conf\"]\n") << QStringList{}
                                    << QStringList{} << 5.0 << QString();
        // A file that holds nothing but another file's name acts as a link to it, and the target
        // is then read as the robot file.
        QTest::newRow("bare name") << QByteArray("real.conf") << QStringList{real} << QStringList{} << 5.0
                                   << QString();
        // The name has to be the whole content. With a line end after it the text is not taken as
        // a link but parsed as a description, which fails.
        QTest::newRow("name and line end") << QByteArray("real.conf\n") << QStringList{real} << QStringList{}
                                           << -1.0 << "Parsing Robot config file failed:\n";
        QTest::newRow("chain of two") << QByteArray("mid.conf") << QStringList{"mid.conf=real.conf", real}
                                      << QStringList{} << 5.0 << QString();
        // The target lies in sub/, but its joint entry j.conf is found in the config folder
        // itself: joint names are resolved from there and not from the folder of the link's
        // target.
        QTest::newRow("sub-folder") << QByteArray("sub/real.conf")
                                    << QStringList{"sub/real.conf=[Joint]\njoint = [\"j.conf\"]\n"}
                                    << QStringList{} << 5.0 << QString();
        // With no file of that name the content is treated as a description, so the log shows a
        // parse error and not a link warning.
        QTest::newRow("name of nothing") << QByteArray("gone.conf") << QStringList{} << QStringList{} << -1.0
                                         << "Parsing Robot config file failed:\n";
        QTest::newRow("out by ..") << QByteArray("../outside.conf") << QStringList{}
                                   << QStringList{"outside.conf=[Joint]\njoint = [\"j.conf\"]\n"} << -1.0
                                   << "leads out of";
        // The temporary path is not known while the rows are built, so the test puts it in place
        // of @OUTSIDE@.
        QTest::newRow("out by absolute path") << QByteArray("@OUTSIDE@/outside.conf") << QStringList{}
                                              << QStringList{"outside.conf=[Joint]\njoint = [\"j.conf\"]\n"}
                                              << -1.0 << "leads out of";
        QTest::newRow("self loop") << QByteArray("R.conf") << QStringList{} << QStringList{} << -1.0
                                   << "leads back to";
        // R.conf leads to a.conf, that to b.conf, and that back to a.conf. The loop does not
        // include the starting file, so comparing with R.conf alone would not detect it.
        QTest::newRow("loop of two") << QByteArray("a.conf") << QStringList{"a.conf=b.conf", "b.conf=a.conf"}
                                     << QStringList{} << -1.0 << "leads back to";
    }

    void linkFiles()
    {
        QFETCH(QByteArray, robot);
        QFETCH(QStringList, others);
        QFETCH(QStringList, outside);
        QFETCH(double, torque);
        QFETCH(QString, log);
        TempWorkspace ws;
        const QString base = ws.path();
        // The parent of the config folder, which is where "../outside.conf" leads. Its target is a
        // valid description, so an empty result means that it was refused and not that it could
        // not be read.
        const QString outsideDir = base + QStringLiteral("/zorv_description");
        robot.replace("@OUTSIDE@", outsideDir.toUtf8());
        put(base, QStringLiteral("R.conf"), robot);
        put(base, QStringLiteral("j.conf"), "torque_max = 5.0\n");
        for (const QString& entry : others) {
            // Splits at the first '=' and keeps later ones: "real.conf=[Joint]\njoint = [...]"
            // gives the name real.conf and a content that still has its own '='.
            put(base, entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1).toUtf8());
        }
        for (const QString& entry : outside) {
            QVERIFY(tovex_test::writeAll(outsideDir + QLatin1Char('/') + entry.section(QLatin1Char('='), 0, 0),
                                         entry.section(QLatin1Char('='), 1).toUtf8()));
        }

        RobotInfo info;
        LogCapture capture;
        // The return value is not checked, as the rows cover both loads that work and loads that
        // fail.
        info.setRobotType(QStringLiteral("R"));
        if (torque < 0) {
            // The object is new for each row, so an empty list means that nothing was loaded.
            QVERIFY(info.getTorqueMax().empty());
        } else {
            QCOMPARE(info.getTorqueMax(), doubles({torque}));
        }
        if (!log.isEmpty()) {
            // Both levels are accepted, since the table gives a text but no level.
            QVERIFY2(capture.contains(QtWarningMsg, log) || capture.contains(QtCriticalMsg, log), qPrintable(log));
        }
    }

    // Joint files named by the robot file stay inside the folder too, and may
    // themselves be links.
    void jointFilesInsideTheFolder()
    {
        TempWorkspace ws;
        const QString base = ws.path();
        // The file exists and holds 9.0, so the 0 expected below shows that it was refused rather
        // than not found.
        QVERIFY(tovex_test::writeAll(base + QStringLiteral("/zorv_description/escaped.conf"), "torque_max = 9.0\n"));
        put(base, QStringLiteral("j2.conf"), "torque_max = 2.0\n");
        put(base, QStringLiteral("j3.conf"), "j2.conf");
        put(base, QStringLiteral("R.conf"), "[Joint]\njoint = [\"../escaped.conf\", \"j2.conf\", \"j3.conf\"]\n");
        RobotInfo info;
        LogCapture log;
        QVERIFY(!info.setRobotType(QStringLiteral("R"))); // one joint is missing
        // A refused joint keeps its place with 0, so the later ones stay at their own positions.
        // The last 2 is read through j3.conf, which links to j2.conf.
        QCOMPARE(info.getTorqueMax(), doubles({0, 2, 2}));
        // The suffix alone is dropped: the path part stays in "../escaped", and a link keeps its
        // own name, j3, not its target's.
        QCOMPARE(info.getJointNames(), (QStringList{"../escaped", "j2", "j3"}));
        QVERIFY(log.contains(QtWarningMsg, QStringLiteral("lies outside")));
    }

    void robotValueCoercion()
    {
        TempWorkspace ws;
        const QString base = ws.path();
        // The 5 in the joint list is no file name and is left out, giving two joints instead of
        // three. The number 1 counts as true for integrated, while 7 is no text, so slave_mcu
        // stays empty although the firmware section is noted as present.
        put(base, QStringLiteral("R.conf"),
            "[Joint]\njoint = [\"a.conf\", 5, \"b.conf\"]\n"
            "[ControlBox]\nintegrated = 1\n"
            "[Firmware]\nslave_mcu = 7\n");
        // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, and reads as 0. The
        // -2^53 in b.conf is exact and is kept.
        put(base, QStringLiteral("a.conf"),
            "torque_max = 3\nv_max = 9007199254740993\n"
            "FrictionParamLimits = [\n"
            "  { gear_type = 999, motor_type = true, torque_constant = 1.234 },\n"
            "  { gear_type = 100.0, motor_type = 300, torque_constant = 1 },\n"
            "  { gear_type = 100.5, motor_type = 201.0, torque_constant = \"x\" },\n"
            "  { gear_type = 4294967396, motor_type = 1e300, torque_constant = 2.005 },\n"
            "  \"not a table\",\n"
            "]\n");
        put(base, QStringLiteral("b.conf"), "torque_max = \"big\"\nv_max = -9007199254740992\n");
        RobotInfo info;
        info.setRobotType(QStringLiteral("R"));

        QCOMPARE(info.getJointNames(), (QStringList{"a", "b"}));
        QCOMPARE(info.getTorqueMax(), doubles({3.0, 0.0}));
        QCOMPARE(info.getVMax(), doubles({0.0, -9007199254740992.0}));
        QVERIFY(info.isControlBoxIntegrated());
        QVERIFY(info.hasFirmwareConfig());
        QCOMPARE(info.getSlaveMcu(), QString());

        // Rows in file order: the table's names and two-decimal constants.
        const auto coe = [&info](const char* gear, const char* motor) {
            // The robot has two joints, so two pairs are passed. The rows stand in the first
            // joint's file, hence front().
            return info.getTorqueCoe({QString::fromUtf8(gear), QStringLiteral("GEAR_UNDEFINED")},
                                     {QString::fromUtf8(motor), QStringLiteral("MOTOR_UNDEFINED")})
                .front();
        };
        // Gear 999 has no entry in the type table and is matched under the undefined name, as is
        // the motor given as true. The first row therefore answers this pair, with 1.234 rounded
        // to 1.23.
        QCOMPARE(coe("GEAR_UNDEFINED", "MOTOR_UNDEFINED"), 1.23);
        QCOMPARE(coe("GEAR_LEADER_DRIVE", "MOTOR_CHAIFU"), 1.0);
        // A pair without a match would keep the 1.0 of the call before, so 0.0 proves that the
        // third row was found: 201.0 counts as 201, and the text "x" as a constant of 0. This
        // depends on the order of the calls.
        QCOMPARE(coe("GEAR_UNDEFINED", "MOTOR_ZORV_V2"), 0.0);
    }

    void robotFileSections()
    {
        TempWorkspace ws;
        const QString base = ws.path();
        RobotInfo info;

        // Seven joints with their speeds overridden by four numbers.
        putRobot(base, QStringLiteral("R7"),
                 {jointFile(1, 1), jointFile(2, 1), jointFile(3, 1), jointFile(4, 1), jointFile(5, 1),
                  jointFile(6, 1), jointFile(7, 1)},
                 "v_joint_override = [1, 2.5, \"x\", 4]\n[ControlBox]\nintegrated = true\n[Firmware]\nslave_mcu = "
                 "\"m\"\n");
        info.setRobotType(QStringLiteral("R7"));
        QCOMPARE(info.getTorqueMax().size(), std::size_t(7));
        // The override replaces the speeds as a whole: four entries for seven joints, with 0 in
        // the place of the text. The speed list can thus be shorter than the torque list.
        QCOMPARE(info.getVMax(), doubles({1, 2.5, 0, 4}));
        QVERIFY(info.isControlBoxIntegrated());
        QCOMPARE(info.getSlaveMcu(), QStringLiteral("m"));

        // Six joints, no ControlBox, no Firmware: every per-joint list has six
        // entries, integrated stays, the firmware description goes.
        putRobot(base, QStringLiteral("R6"),
                 {jointFile(1, 1), jointFile(2, 1), jointFile(3, 1), jointFile(4, 1), jointFile(5, 1),
                  jointFile(6, 1)});
        info.setRobotType(QStringLiteral("R6"));
        QCOMPARE(info.getTorqueMax().size(), std::size_t(6));
        // R6 has no override, so its speeds come from the joint files again and none of the four
        // earlier numbers limits the list.
        QCOMPARE(info.getVMax().size(), std::size_t(6));
        QCOMPARE(info.getJointNames().size(), 6);
        QVERIFY(info.isControlBoxIntegrated());
        QVERIFY(!info.hasFirmwareConfig());
        QCOMPARE(info.getSlaveMcu(), QString());

        // No Joint key: the joint data stays.
        put(base, QStringLiteral("RX.conf"), "[ControlBox]\nintegrated = false\n");
        LogCapture log;
        info.setRobotType(QStringLiteral("RX"));
        // The six entries are those of R6. The other sections of RX are still read, which is why
        // integrated turns false.
        QCOMPARE(info.getTorqueMax().size(), std::size_t(6));
        QVERIFY(!info.isControlBoxIntegrated());
        QVERIFY(log.contains(QtInfoMsg, QStringLiteral("No 'Joint' configuration found in")));

        // A Joint key holding a number empties the per-joint lists.
        put(base, QStringLiteral("RN.conf"), "Joint = 5\n");
        info.setRobotType(QStringLiteral("RN"));
        QVERIFY(info.getTorqueMax().empty());
        QVERIFY(info.getVMax().empty());
        QVERIFY(info.getJointNames().isEmpty());
    }

    void syntaxErrors()
    {
        TempWorkspace ws;
        const QString base = ws.path();
        RobotInfo info;
        // Torques 1 and 2 are the earlier values that show up again in the partial load below.
        putRobot(base, QStringLiteral("R"), {jointFile(1, 1), jointFile(2, 2)},
                 "[ControlBox]\nintegrated = true\n");
        info.setRobotType(QStringLiteral("R"));

        // A broken robot file changes nothing.
        put(base, QStringLiteral("B.conf"), "[Joint\n");
        LogCapture log;
        QVERIFY(!info.setRobotType(QStringLiteral("B")));
        QCOMPARE(info.getTorqueMax(), doubles({1, 2}));
        QVERIFY(log.contains(QtCriticalMsg, QStringLiteral("Parsing Robot config file failed:\n")));

        // A broken second joint ends the load: the first joint is read, the
        // later sections are not.
        put(base, QStringLiteral("J.conf"), "[Joint]\njoint = [\"j1.conf\", \"bad.conf\", \"j3.conf\"]\n"
                                            "[ControlBox]\nintegrated = false\n");
        put(base, QStringLiteral("j1.conf"), jointFile(7, 7));
        put(base, QStringLiteral("bad.conf"), "torque_max = = 1\n");
        put(base, QStringLiteral("j3.conf"), jointFile(9, 9));
        QVERIFY(!info.setRobotType(QStringLiteral("J")));
        // The 7 comes from j1.conf, the 2 is left from the load of R, and the 0 is the third place
        // added when the list grew from two to three. The 9 of j3.conf does not appear, as reading
        // stopped at bad.conf.
        QCOMPARE(info.getTorqueMax(), doubles({7, 2, 0}));
        QVERIFY(info.isControlBoxIntegrated());

        // A joint file that does not open is skipped; a NUL ends the text.
        put(base, QStringLiteral("K.conf"), QByteArray("[Joint]\njoint = [\"none.conf\", \"j1.conf\"]\n\0garbage", 49));
        QVERIFY(!info.setRobotType(QStringLiteral("K")));
        // The first 7 is left from the load of J, as none.conf gave no value; the second is read
        // from j1.conf.
        QCOMPARE(info.getTorqueMax(), doubles({7, 7}));
    }

    void torqueConstants()
    {
        TempWorkspace ws;
        const QString base = ws.path();
        // Both rows fit the same gear and motor and differ in the constant, so the result tells
        // which one was used.
        const QByteArray twoRows = "[[FrictionParamLimits]]\ngear_type = 100\nmotor_type = 200\ntorque_constant = 0.5\n"
                                   "[[FrictionParamLimits]]\ngear_type = 100\nmotor_type = 200\ntorque_constant = 0.7\n";
        putRobot(base, QStringLiteral("R"), {twoRows, twoRows, twoRows, twoRows, twoRows, twoRows});
        RobotInfo info;
        info.setRobotType(QStringLiteral("R"));
        QStringList gears;
        QStringList motors;
        for (int i = 0; i < 6; ++i) {
            gears << QStringLiteral("GEAR_LEADER_DRIVE");
            motors << QStringLiteral("MOTOR_ZORV");
        }

        // Different lengths: empty, nothing kept.
        QVERIFY(info.getTorqueCoe(gears, motors.mid(0, 5)).empty());
        QVERIFY(info.getCurrentTorqueCoe().empty());
        // The first matching row wins.
        QCOMPARE(info.getTorqueCoe(gears, motors), std::vector<double>(6, 0.5));
        // A joint without a match keeps the earlier value; names compare exactly.
        QStringList other = motors;
        // One letter case differs in the third joint. The 0.5 expected for it comes from the
        // lookup just before, not from a match.
        other[2] = QStringLiteral("motor_zorv");
        QCOMPARE(info.getTorqueCoe(gears, other), std::vector<double>(6, 0.5));
        // More joints asked than described: warning, empty, but kept at 7 entries.
        LogCapture log;
        QVERIFY(info.getTorqueCoe(gears + QStringList{"G"}, motors + QStringList{"M"}).empty());
        // The kept list takes the size that was asked for, even though the call returned nothing.
        // Its size alone does not tell whether the last lookup worked.
        QCOMPARE(info.getCurrentTorqueCoe().size(), std::size_t(7));
        QVERIFY(log.contains(QtWarningMsg, QStringLiteral("less than required size:")));
    }

    void ioGroups()
    {
        TempWorkspace ws;
        const QString base = ws.path();
        // Gives a count and a name alone, so the other values checked for this group are defaults.
        // A single text as name is extended to one name per point, with the index in brackets.
        put(base, QStringLiteral("B1.conf"), "[StandardDI]\nnum = 2\nname = \"DI\"\n");
        RobotInfo info;
        info.setControlboxType(QStringLiteral("B1"));
        auto groups = info.getIoConfigures();
        QCOMPARE(groups.size(), std::size_t(11));
        const IoConfigure& di = groups.at("StandardDI");
        QCOMPARE(di.label, std::string("StandardDI"));
        QCOMPARE(di.names, (std::vector<std::string>{"DI[0]", "DI[1]"}));
        QCOMPARE(di.sequence, (std::vector<int>{0, 1}));
        QCOMPARE(di.function, (std::vector<int>{0, 0}));
        QCOMPARE(di.safety_function, (std::vector<int>{0, 0}));
        QCOMPARE(di.safety_function_fixed, (std::vector<int>{0, 0}));
        QCOMPARE(di.type, (std::vector<int>{1, 1}));
        QCOMPARE(di.min, doubles({0, 0}));
        QCOMPARE(di.max, doubles({10, 10}));
        // These sections are not in the file. They get entries with their own key as label and no
        // points, so users can look up a group without testing for it first.
        for (const char* section : {"StandardDO", "ToolDIO", "ConfigurableDI", "ConfigurableDO", "StandardAI",
                                    "StandardAO", "ToolAI", "ToolAO", "LinkDI", "LinkDO"}) {
            const IoConfigure& g = groups.at(section);
            QCOMPARE(g.label, std::string(section));
            QCOMPARE(g.num, 0);
            QVERIFY(g.names.empty() && g.sequence.empty() && g.type.empty() && g.max.empty());
        }
        QVERIFY(!info.isWnicIntegrated());
    }

    void ioGroupArrays_data()
    {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<int>("num");
        QTest::addColumn<int>("names");
        QTest::addColumn<std::vector<int>>("sequence");
        QTest::addColumn<std::vector<int>>("function");
        QTest::addColumn<std::vector<double>>("min");

        // A list of names is taken as it is: two names for three points are neither filled up nor
        // refused, so names may be shorter than num.
        QTest::newRow("short name list") << QByteArray("num = 3\nname = [\"a\", \"b\"]\n") << 3 << 2
                                         << std::vector<int>{0, 1, 2} << std::vector<int>{0, 0, 0}
                                         << doubles({0, 0, 0});
        // Four entries do not fit three points, so the whole sequence is replaced by the default
        // order 0, 1, 2 and not cut to the first three.
        QTest::newRow("sequence too long") << QByteArray("num = 3\nname = \"P\"\nsequence = [3, 2, 1, 0]\n") << 3
                                           << 3 << std::vector<int>{0, 1, 2} << std::vector<int>{0, 0, 0}
                                           << doubles({0, 0, 0});
        QTest::newRow("own sequence") << QByteArray("num = 3\nname = \"P\"\nsequence = [2, 0, 1]\n") << 3 << 3
                                      << std::vector<int>{2, 0, 1} << std::vector<int>{0, 0, 0}
                                      << doubles({0, 0, 0});
        // The text is dropped and later numbers move up: [1, "x", 2] becomes 1, 2, and a 0 fills
        // the third place. Positions after a bad entry thus shift.
        QTest::newRow("function with a text") << QByteArray("num = 3\nname = \"P\"\nfunction = [1, \"x\", 2]\n")
                                              << 3 << 3 << std::vector<int>{0, 1, 2} << std::vector<int>{1, 2, 0}
                                              << doubles({0, 0, 0});
        // 4294967297 is 2^32 + 1 and becomes 1 when cut to 32 bits. The 5 is a third value for two
        // points and is dropped.
        QTest::newRow("function cut to 32 bits")
            << QByteArray("num = 2\nname = \"P\"\nfunction = [4294967297, -1, 5]\n") << 2 << 2
            << std::vector<int>{0, 1} << std::vector<int>{1, -1} << doubles({0, 0});
        QTest::newRow("min with a text") << QByteArray("num = 2\nname = \"P\"\nmin = [1, \"x\"]\n") << 2 << 2
                                         << std::vector<int>{0, 1} << std::vector<int>{0, 0} << doubles({1, 0});
        // The count is kept as written, but no points are made from it.
        QTest::newRow("negative count") << QByteArray("num = -1\nname = \"P\"\n") << -1 << 0 << std::vector<int>{}
                                        << std::vector<int>{} << doubles({});
        // A number is neither a text nor a list, so there are no names, while the other arrays
        // still get their two entries.
        QTest::newRow("name of no kind") << QByteArray("num = 2\nname = 5\n") << 2 << 0 << std::vector<int>{0, 1}
                                         << std::vector<int>{0, 0} << doubles({0, 0});
        // The test returns early for 1024 and checks sizes instead, so the empty vectors here are
        // placeholders that are not compared.
        QTest::newRow("count at the bound") << QByteArray("num = 1024\nname = \"P\"\n") << 1024 << 1024
                                            << std::vector<int>{} << std::vector<int>{} << doubles({});
        // An absurd count gets no points: the group does not match its count
        // and so is reported as malformed by its users.
        QTest::newRow("count beyond the bound") << QByteArray("num = 2000000000\nname = \"P\"\n") << 2000000000 << 0
                                                << std::vector<int>{} << std::vector<int>{} << doubles({});
        QTest::newRow("float count") << QByteArray("num = 2.0\nname = \"P\"\n") << 2 << 2 << std::vector<int>{0, 1}
                                     << std::vector<int>{0, 0} << doubles({0, 0});
        // The integer-code rule at its edges: a boolean is 0 or 1, an integer
        // outside the 32-bit range reads as 0.
        QTest::newRow("boolean count") << QByteArray("num = true\nname = \"P\"\n") << 1 << 1 << std::vector<int>{0}
                                       << std::vector<int>{0} << doubles({0});
        QTest::newRow("largest 32-bit count") << QByteArray("num = 2147483647\nname = \"P\"\n") << 2147483647 << 0
                                              << std::vector<int>{} << std::vector<int>{} << doubles({});
        QTest::newRow("count past 32 bits") << QByteArray("num = 2147483648\nname = \"P\"\n") << 0 << 0
                                            << std::vector<int>{} << std::vector<int>{} << doubles({});
        // Cutting to 32 bits would give 2. A count reads as 0 instead, unlike the function entries
        // above, where the value is cut.
        QTest::newRow("count of 2^32 + 2") << QByteArray("num = 4294967298\nname = \"P\"\n") << 0 << 0
                                           << std::vector<int>{} << std::vector<int>{} << doubles({});
        // Written as a subtraction because 2147483648 does not fit an int: the plain negative
        // literal would have a wider type than the column.
        QTest::newRow("lowest 32-bit count") << QByteArray("num = -2147483648\nname = \"P\"\n") << (-2147483647 - 1)
                                             << 0 << std::vector<int>{} << std::vector<int>{} << doubles({});
        QTest::newRow("count below 32 bits") << QByteArray("num = -2147483649\nname = \"P\"\n") << 0 << 0
                                             << std::vector<int>{} << std::vector<int>{} << doubles({});
        // An empty section makes the test write "ToolAI = 3" in place of a table.
        QTest::newRow("not a table") << QByteArray("") << 0 << 0 << std::vector<int>{} << std::vector<int>{}
                                     << doubles({});
    }

    void ioGroupArrays()
    {
        QFETCH(QByteArray, section);
        QFETCH(int, num);
        QFETCH(int, names);
        QFETCH(std::vector<int>, sequence);
        QFETCH(std::vector<int>, function);
        QFETCH(std::vector<double>, min);
        TempWorkspace ws;
        put(ws.path(), QStringLiteral("B.conf"),
            section.isEmpty() ? QByteArray("ToolAI = 3\n") : "[ToolAI]\n" + section);
        RobotInfo info;
        LogCapture log;
        info.setControlboxType(QStringLiteral("B"));
        // Copied out, so the group does not depend on how long the returned map lives.
        const IoConfigure g = info.getIoConfigures().at("ToolAI");
        QCOMPARE(g.label, std::string("ToolAI"));
        QCOMPARE(g.num, num);
        QCOMPARE(int(g.names.size()), names);
        // Compares the last name, P[1023], and one array size instead of whole vectors. A changed
        // bound needs this number and the matching row changed too.
        if (num == 1024) {
            QCOMPARE(g.names.back(), std::string("P[1023]"));
            QCOMPARE(g.max.size(), std::size_t(1024));
            return;
        }
        QCOMPARE(g.sequence, sequence);
        QCOMPARE(g.function, function);
        QCOMPARE(g.min, min);
        // These arrays have no columns of their own. Their size follows the expected function
        // array, and their entries are the defaults 1 and 10.
        QCOMPARE(g.safety_function.size(), function.size());
        QCOMPARE(g.type, std::vector<int>(function.size(), 1));
        QCOMPARE(g.max, std::vector<double>(function.size(), 10.0));
        if (num > RobotInfo::kMaxIoPoints) {
            QVERIFY(log.contains(QtWarningMsg, QStringLiteral("claims %1 points").arg(num)));
        }
    }

    // Whether each description was read: set by a load that read it whole,
    // dropped by one that did not and by clear, which forgets the values too.
    void whatWasRead()
    {
        TempWorkspace ws;
        const QString base = ws.path();
        copyFixtures(base);
        putRobot(base, QStringLiteral("RI"), {jointFile(10, 1)}, "[ControlBox]\nintegrated = true\n");
        put(base, QStringLiteral("K.conf"), "[Joint]\njoint = [\"none.conf\", \"zr5_joint_small.conf\"]\n");
        put(base, QStringLiteral("E.conf"), "[StandardDI\n");
        RobotInfo info;
        // The pair is robot first, control box second. Reading both each time shows that a load of
        // one kind leaves the other's flag alone.
        const auto read = [&info] {
            return qMakePair(info.hasRobotDescription(), info.hasControlBoxDescription());
        };
        QCOMPARE(read(), qMakePair(false, false));
        QVERIFY(info.setRobotType(QStringLiteral("ZR5_A")));
        QCOMPARE(read(), qMakePair(true, false));
        QVERIFY(info.setControlboxType(QStringLiteral("CB_S1")));
        QCOMPARE(read(), qMakePair(true, true));
        // The flag is dropped here although missingDescriptionChangesNothing shows that the values
        // stay, so values being present does not mean that the last load worked.
        QVERIFY(!info.setRobotType(QStringLiteral("R9"))); // no such file
        QCOMPARE(read(), qMakePair(false, true));
        QVERIFY(info.setRobotType(QStringLiteral("RI")));
        QVERIFY(!info.setRobotType(QStringLiteral("K"))); // a joint file missing
        QCOMPARE(read(), qMakePair(false, true));
        QVERIFY(!info.setControlboxType(QStringLiteral("E"))); // a syntax error
        QCOMPARE(read(), qMakePair(false, false));
        QVERIFY(!info.setControlboxType(QStringLiteral("B9"))); // no such file
        QCOMPARE(read(), qMakePair(false, false));

        // Both loads are repeated so that clear has something to remove. RI is used because its
        // integrated flag is true, whereas ZR5_A's is false.
        QVERIFY(info.setRobotType(QStringLiteral("RI")) && info.setControlboxType(QStringLiteral("CB_S1")));
        QVERIFY(info.isControlBoxIntegrated() && info.isWnicIntegrated());
        // RI describes one joint, so one pair is passed. The call is made for its side effect: it
        // fills the kept list.
        info.getTorqueCoe({QStringLiteral("GEAR_UNDEFINED")}, {QStringLiteral("MOTOR_UNDEFINED")});
        QVERIFY(!info.getCurrentTorqueCoe().empty());
        info.clear();
        QCOMPARE(read(), qMakePair(false, false));
        QVERIFY(info.getJointNames().isEmpty() && info.getTorqueMax().empty() && info.getVMax().empty());
        // Checked before the lookup on the next line, since a refused lookup can leave entries in
        // the kept list, as torqueConstants shows.
        QVERIFY(info.getCurrentTorqueCoe().empty());
        QVERIFY(info.getTorqueCoe({QStringLiteral("GEAR_UNDEFINED")}, {QStringLiteral("MOTOR_UNDEFINED")}).empty());
        QVERIFY(info.getIoConfigures().empty());
        QVERIFY(!info.isControlBoxIntegrated() && !info.isWnicIntegrated());
        // The type tables do not come from a description, so clear must leave them in place.
        QCOMPARE(info.getGearTypes().size(), 15);
        QCOMPARE(info.getMotorTypes().size(), 5);

        // RI has no Firmware section, so the clearing of firmware data needs a second round with a
        // robot that has one.
        QVERIFY(info.setRobotType(QStringLiteral("ZR5_A")));
        QVERIFY(info.hasFirmwareConfig() && !info.getSlaveMcu().isEmpty());
        info.clear();
        QVERIFY(!info.hasFirmwareConfig() && info.getSlaveMcu().isEmpty());
    }

    void controlBoxReloads()
    {
        TempWorkspace ws;
        const QString base = ws.path();
        // The key is spelled here as the loader reads it; with another spelling the flag would not
        // be set.
        put(base, QStringLiteral("W.conf"), "[StandardDO]\nnum = 1\nname = \"DO\"\n[WiFi]\nwnic_intergated = true\n");
        put(base, QStringLiteral("N.conf"), "[StandardDI]\nnum = 1\nname = \"DI\"\n");
        put(base, QStringLiteral("E.conf"), "[StandardDI\n");
        RobotInfo info;
        info.setControlboxType(QStringLiteral("W"));
        QVERIFY(info.isWnicIntegrated());

        // Without WiFi the flag stays; the groups are rebuilt as a whole.
        info.setControlboxType(QStringLiteral("N"));
        QVERIFY(info.isWnicIntegrated());
        QCOMPARE(info.getIoConfigures().at("StandardDI").num, 1);
        // W gave this group one point. The 0 shows that groups not named in N.conf are reset, not
        // carried over.
        QCOMPARE(info.getIoConfigures().at("StandardDO").num, 0);

        // A syntax error keeps the previous groups.
        LogCapture log;
        info.setControlboxType(QStringLiteral("E"));
        QCOMPARE(info.getIoConfigures().at("StandardDI").num, 1);
        QVERIFY(log.contains(QtCriticalMsg, QStringLiteral("Parsing control box config file failed:\n")));
    }
};

// The test class is declared in a .cpp file, so the moc output has to be included below it; its
// slots could not be found and run otherwise.
QTEST_MAIN(RobotInfoTest)
#include "robot_info_test.moc"
